// The tolerance relation readers, called by name through the binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::DataRecord;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class LeaderOffset : public HostTest {
 protected:
  int rel(Id e) { return module().call<exp::GT3REL>(kModel, e, found, offset, err); }
  // An annotation carrying record 1 with these 64-bit values (and a first integer).
  Id annotated(std::vector<double> values) {
    minihost::model::Model& m = host().model();
    const Id e = m.create(minihost::model::type::kAnnotation, 1);
    m.writeRecord(e, rel::kRecordLeaderOffset, DataRecord{{7}, {}, std::move(values), {}});
    return e;
  }
  std::int32_t found = -1, err = -1;
  double offset = -1;
};

TEST_F(LeaderOffset, TheFirstValueBeyondTheLengthTolerance) {
  const double tolerance = host().model().tolerances[1];
  struct Case {
    const char* what;
    std::vector<double> values;
    std::int32_t found;
    double offset;
  };
  const Case cases[] = {
      {"an offset", {0.5}, 1, 0.5},
      {"a negative offset", {-0.5}, 1, -0.5},
      {"exactly the length tolerance", {tolerance}, 0, 0.0},
      {"within the tolerance", {-tolerance / 2}, 0, 0.0},
      {"a position of several values: the first", {2.5, 3.0, 4.0}, 1, 2.5},
      {"no 64-bit value", {}, 0, 0.0},
  };
  for (const Case& c : cases) {
    markLedger();
    ASSERT_EQ(rel(annotated(c.values)), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(offset, c.offset) << c.what;
    expectBalanced(c.what);
  }
  const Id plain = host().model().create(minihost::model::type::kAnnotation, 1);
  ASSERT_EQ(rel(plain), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(LeaderOffset, ErrorsTakeTheCommonSelectionButThePoolItsOwn) {
  EXPECT_EQ(rel(0), 1);
  EXPECT_EQ(err, 3);  // no such element: 3 passes the standard set

  host().faults().failCall("gmuppl", 1, 1706);
  EXPECT_EQ(rel(annotated({0.5})), 1);
  EXPECT_EQ(err, 1706);  // the pool selection passes its code unchanged
  EXPECT_EQ(log().last("asilerr"), nullptr);
}

TEST_F(LeaderOffset, FaultSweep) {
  const Id e = annotated({0.5, 1.0});
  for (std::int32_t code : {9999, 198}) {
    sweepFaults(host(), {.routine = "gt3rel",
                         .call = [&](std::int32_t& er) {
                           return module().call<exp::GT3REL>(kModel, e, found, offset, er);
                         },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t er) {
                               EXPECT_EQ(status, 1) << p;
                               const std::int32_t mapped = code == 198 ? 36 : 18100;
                               EXPECT_EQ(er, p.service == "gmuppl" ? code : mapped) << p;
                               EXPECT_EQ(found, 0) << p;
                             },
                         .code = code});
  }
}

}  // namespace
}  // namespace gdt::test
