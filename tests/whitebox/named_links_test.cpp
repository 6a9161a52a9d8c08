// gt3elwp: the detach of one set from a named object.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "definition/definition.hpp"
#include "frame/routines.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
namespace type = minihost::model::type;
constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kFirstR = 401;

class DetachOneSet : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  void SetUp() override {
    HostTest::SetUp();
    set = fx::addSet(m());
    object = fx::addNamedObject(m(), "PART_A");
    other = fx::addNamedObject(m(), "PART_B");
    for (Id& e : elements) e = m().create(type::kPlane, 0);
  }
  // Attaches `obj` to the set with `ids` (through the set writer).
  void attach(Id obj, const std::vector<Id>& ids) {
    std::int32_t e = 0;
    ASSERT_EQ(
        gt3wstw(kModel, obj, set, stackOf(host(), ids), static_cast<std::int32_t>(ids.size()), e),
        0);
  }
  std::vector<Id> linked(std::int32_t r) {
    std::vector<Id> out;
    for (minihost::model::LinkId l : m().linksOfClass(m().statusElement(set), r))
      out.push_back(m().findLink(l)->target);
    return out;
  }

  Id set = 0, object = 0, other = 0;
  Id elements[4] = {};
  std::int32_t err = -1;
};

TEST_F(DetachOneSet, OnlyTheObjectsLinksAndRecordGo) {
  attach(object, {elements[0], elements[1]});
  attach(other, {elements[2]});
  const Id status = m().statusElement(set);
  // Links of other classes between and after those of R stay.
  m().link(status, 7, elements[3]);
  m().link(status, kFirstR, elements[3]);
  m().link(status, 7, elements[0]);
  markLedger();
  ASSERT_EQ(gt3elwp(kModel, object, set, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(linked(kFirstR).empty());
  EXPECT_EQ(m().record(status, kFirstR), nullptr);
  EXPECT_EQ(linked(kFirstR + 1), std::vector<Id>{elements[2]});
  EXPECT_NE(m().record(status, kFirstR + 1), nullptr);
  EXPECT_EQ(linked(7), (std::vector<Id>{elements[3], elements[0]}));
  EXPECT_EQ(std::string(ec().name, 8), "gt3elwp ");
  expectBalanced();
}

TEST_F(DetachOneSet, NothingAttached) {
  struct Case {
    const char* what;
    bool statusElement;
    bool record;  // PART_B's attachment, with no link
  };
  const Case cases[] = {
      {"no status element", false, false},
      {"a status element without links or records", true, false},
      {"another object's record only", true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.statusElement) m().statusElementOrNew(set);
    if (c.record) attach(other, {});
    markModel();
    ASSERT_EQ(gt3elwp(kModel, object, set, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectModelUnchanged(c.what);
  }
}

TEST_F(DetachOneSet, TheRecordGoesWhenTheStatusElementHoldsNoLink) {
  attach(object, {});
  const Id status = m().statusElement(set);
  ASSERT_NE(m().record(status, kFirstR), nullptr);
  markLedger();
  ASSERT_EQ(gt3elwp(kModel, object, set, err), 0);  // the walk's end on its first step (954)
  EXPECT_EQ(err, 0);
  EXPECT_EQ(m().record(status, kFirstR), nullptr);
  expectBalanced();
}

TEST_F(DetachOneSet, AFailedFirstStepOfTheWalkKeepsTheRecord) {
  attach(object, {elements[0]});
  const Id status = m().statusElement(set);
  host().faults().failCall("t3glesc", 1, 9999);
  EXPECT_EQ(gt3elwp(kModel, object, set, err), 1);
  EXPECT_EQ(err, 9999);
  EXPECT_NE(m().record(status, kFirstR), nullptr) << "the record stays with its links";
  EXPECT_EQ(linked(kFirstR), std::vector<Id>{elements[0]});
}

// Two links and the record go, once everything is read. A failed run leaves the model as it was;
// a deletion the host refused after another went stops them, and the record stays with the links
// left, an attachment still; one that failed after its work is followed by the rest.
TEST_F(DetachOneSet, FaultSweep) {
  const auto reset = [&] { attach(object, {elements[0], elements[1]}); };
  reset();
  attach(other, {elements[2]});
  const auto refusedAfterOneWent = [](const FaultPoint& p) {
    return !p.afterWork && ((p.service == "gmldel" && p.k == 2) || p.service == "gmddel");
  };
  sweepFaults(host(), {.routine = "gt3elwp",
                       .call = [&](std::int32_t& e) { return gt3elwp(kModel, object, set, e); },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(e, 9999) << p;  // every code passes unchanged
                             // PART_B's attachment is never touched.
                             EXPECT_EQ(linked(kFirstR + 1), std::vector<Id>{elements[2]}) << p;
                             if (!refusedAfterOneWent(p)) return;
                             EXPECT_NE(m().record(m().statusElement(set), kFirstR), nullptr) << p;
                             const std::vector<Id> left = linked(kFirstR);
                             EXPECT_EQ(left, p.service == "gmldel" ? std::vector<Id>{elements[1]}
                                                                   : std::vector<Id>{})
                                 << p;
                           },
                       .reset = reset,
                       .writes = true,
                       .stands =
                           [](const FaultPoint& p) {
                             return p.afterWork && (p.service == "gmldel" || p.service == "gmddel");
                           },
                       .keeps = refusedAfterOneWent,
                       .afterWork = true});
}

}  // namespace
}  // namespace gdt::test
