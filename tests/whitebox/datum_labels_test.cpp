// t3grtgv: the number a datum target's label carries after its datum's letters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "definition/definition.hpp"
#include "gdt/numbering.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class TargetLabel : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // Target 1 of an owner whose datum carries `datum`; its main annotation reads `label`
  // (nullptr: none).
  void target(const char* datum, const char* label) {
    owner = fx::addOwner(m(), kind::kSing, {});
    fx::addDatum(m(), owner, kBaseDatum, datum);
    const Id point = m().create(minihost::model::type::kPoint, 1);
    satellite = fx::addDatumTarget(m(), owner, 111, 1, point, {});
    annotation = 0;
    if (label) {
      annotation = fx::addMainAnnotation(m(), owner, targetNumber(111, 1));
      ASSERT_TRUE(fx::setAnnotationText(m(), annotation, label));
    }
  }
  Id owner = 0, satellite = 0, annotation = 0;
};

TEST_F(TargetLabel, ReadsTheNumberAfterTheDatumLetters) {
  struct Case {
    const char* datum;
    const char* label;
    std::int32_t number;
    Code code;
  };
  const Case cases[] = {
      {"A", "A7", 7, 0},
      {"A", "A12", 12, 0},
      {"AB", "AB7", 7, 0},
      {"A1", "A17", 7, 0},
      {"A1", "A1 ", 0, 18100},
      {"", "7", 7, 0},
      {"", "12", 12, 0},
      {"ABC", "AB3", 3, 0},
      {"A", "A**", 0, 18100},
      {"AB", "AB*", 0, 18100},
      {"A", "", 0, 18100},
      {"A", "A1*", 0, 18100},
      // The drafting generator's: the whole datum label, "_" after a digit, the number.
      {"ABC", "ABC7", 7, 0},
      {"A1", "A1_7", 7, 0},
      {"A1", "A1_12", 12, 0},
      {"A_B", "A_B7", 7, 0},
      {"A1", "A1_", 0, 18100},
      // A label no longer than its datum's whole label reads after the datum letters.
      {"AB1", "AB1", 1, 0},
  };
  for (const Case& c : cases) {
    for (bool fromSatellite : {true, false}) {
      const std::string what = std::string(c.datum) + " / " + c.label +
                               (fromSatellite ? " from the satellite" : " from the annotation");
      SCOPED_TRACE(what);
      target(c.datum, c.label);
      std::int32_t shown = -1, number = -1, err = -1;
      markLedger();
      const int status =
          t3grtgv(kModel, fromSatellite ? satellite : annotation, shown, number, err);
      EXPECT_EQ(status, c.code ? 1 : 0);
      EXPECT_EQ(err, c.code);
      EXPECT_EQ(shown, annotation);
      EXPECT_EQ(number, c.number);
      if (c.code) {
        ASSERT_NE(log().last("asftier"), nullptr);
        EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
      }
      expectBalanced();
    }
  }
}

TEST_F(TargetLabel, ASatelliteWithoutAnnotationHasNoNumber) {
  target("A", nullptr);
  std::int32_t shown = -1, number = -1, err = -1;
  EXPECT_EQ(t3grtgv(kModel, satellite, shown, number, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(number, 0);
  // Nothing to read: element 0 is refused by the host, its code passed on.
  EXPECT_EQ(t3grtgv(kModel, 0, shown, number, err), 1);
  EXPECT_NE(err, 0);
}

TEST_F(TargetLabel, FaultSweep) {
  target("AB", "AB7");
  for (Id element : {satellite, annotation}) {
    SCOPED_TRACE(element);
    std::int32_t shown = 0, number = 0;
    sweepFaults(host(), {.routine = "t3grtgv", .call = [&](std::int32_t& e) {
                           return t3grtgv(kModel, element, shown, number, e);
                         }});
  }
}

}  // namespace
}  // namespace gdt::test
