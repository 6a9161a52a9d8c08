// The solid-up-to-date test of the definition checks, run inside each check's frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "definition/checks.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using frame::Frame;
using frame::Spec;
using frame::spec;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;
constexpr Code kSolidMustBeUpdated = 18150;

// A definition check as far as its first test, handing the codes of girijf and gbutst on
// unchanged and mapping those of the component reads.
int checkFirstTest(Spec s, Element owner, std::int32_t& err) {
  Frame f(s, err);
  if (const int stop = definition::solidsUpToDate(f, kModel, owner))
    return stop == definition::kSolidCallFailed ? f.pass() : f.fail();
  return f.done();
}

// The four checks that make the test, each with its own particulars.
const Spec kChecks[] = {spec("gt3vrf"), spec("gt3vtf"), spec("gt3vtd"), spec("gt3vtp")};

class SolidState : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // An owner whose components (key 0) are `items`.
  Id ownerOf(const std::vector<Id>& items) {
    const Id owner = m().create(minihost::model::type::kTolerancing, 1);
    m().setComponents(owner, 0, items);
    return owner;
  }
  std::int32_t err = -1;
};

TEST_F(SolidState, StopsOnlyWhereASolidBehindAFaceMustBeUpdated) {
  const fx::BoxPart box = fx::addBoxPart(host());
  const fx::BoxPart stale = fx::addStaleBox(host());
  const Id plane = m().create(minihost::model::type::kPlane, 0);
  const Id point = m().create(minihost::model::type::kPoint, 0);
  struct Case {
    const char* what;
    Id owner;
    Code code;                 // 0: the check goes on
    std::int32_t solidsAsked;  // girijf and gbutst calls
  };
  const Case cases[] = {
      {"the box: its solid is up to date", box.owner, 0, 1},
      {"the stale box", stale.owner, kSolidMustBeUpdated, 1},
      {"components that are not faces", ownerOf({plane, point}), 0, 0},
      {"faces of the box, then of the stale box", ownerOf({box.top, plane, stale.top}),
       kSolidMustBeUpdated, 2},
      {"the stale box's face after one of the box", ownerOf({stale.bottom, box.top}),
       kSolidMustBeUpdated, 1},
      {"no components", ownerOf({}), 0, 0},
  };
  for (const Spec& s : kChecks) {
    for (const Case& c : cases) {
      const std::string what = std::string(s.entry->entry) + ": " + c.what;
      log().clear();
      markLedger();
      EXPECT_EQ(checkFirstTest(s, c.owner, err), c.code != 0 ? 1 : 0) << what;
      EXPECT_EQ(err, c.code) << what;
      EXPECT_EQ(log().count("girijf"), c.solidsAsked) << what;
      EXPECT_EQ(log().count("gbutst"), c.solidsAsked) << what;
      expectBalanced(what.c_str());  // the component list freed on both exits
      if (c.code != 0) {
        const auto* report = log().last("asftier");
        ASSERT_NE(report, nullptr) << what;
        EXPECT_EQ(report->message.substr(0, 6), "AUCUN ") << what;
        ASSERT_NE(log().last("asilerr"), nullptr) << what;
        EXPECT_EQ(log().last("asilerr")->code, 0) << what << ": after calls that succeeded";
      }
    }
  }
}

TEST_F(SolidState, FaultSweep) {
  const fx::BoxPart box = fx::addBoxPart(host());
  const fx::BoxPart stale = fx::addStaleBox(host());
  const Id plane = m().create(minihost::model::type::kPlane, 0);
  struct Case {
    const char* what;
    Id owner;
    bool stops;  // the list is freed by the exit 18150 takes, not by the test
  };
  const Case cases[] = {
      {"the box", box.owner, false},
      {"a plane, the box's face, the stale box's face", ownerOf({plane, box.top, stale.top}), true},
  };
  for (std::int32_t code : {9999, 7})
    for (const Spec& s : kChecks)
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(s.entry->entry) + ", " + c.what + ", code " +
                     std::to_string(code));
        sweepFaults(host(), {.routine = std::string(s.entry->entry),
                             .call = [&](std::int32_t& e) { return checkFirstTest(s, c.owner, e); },
                             .check =
                                 [&](const FaultPoint& p, int status, std::int32_t e) {
                                   EXPECT_EQ(status, 1) << p;
                                   // A failed release in the exit gives the check's default
                                   // code; any other failed call goes through the check's own
                                   // selection: 7 passes, anything else becomes 18100.
                                   if (c.stops && p.service == "gusend") {
                                     EXPECT_EQ(e, s.routine->defaultCode) << p;
                                   } else if (p.service == "girijf" || p.service == "gbutst") {
                                     EXPECT_EQ(e, code) << p << ": told apart, unchanged";
                                   } else {
                                     EXPECT_EQ(e, code == 7 ? 7 : 18100) << p;
                                   }
                                 },
                             .code = code});
      }
}

}  // namespace
}  // namespace gdt::test
