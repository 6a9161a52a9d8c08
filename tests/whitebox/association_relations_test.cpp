// The connected elements of a set, which only the module calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/testing/fixtures.hpp"
#include "records/records.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr std::int32_t kModel = minihost::Host::kModel;

class ConnectedElements : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // The outputs start at -1, so values left unwritten cannot pass for an answer. The count must
  // agree with the number of ids on the stack, which is taken over before the balance check.
  std::vector<Id> connectedTo(Id e) {
    std::int32_t count = -1, stack = -1, err = -1;
    markLedger();
    EXPECT_EQ(gt3rspa(kModel, e, count, stack, err), 0);
    EXPECT_EQ(err, 0);
    std::vector<Id> ids = takeIds(host(), stack);
    EXPECT_EQ(count, static_cast<std::int32_t>(ids.size()));
    expectBalanced();
    return ids;
  }
};

TEST_F(ConnectedElements, LinkedElementsOfConnectedSubtypes) {
  const Id set = fx::addSet(m());
  const Id point = m().create(minihost::model::type::kPoint, 1);
  const Id ttr3 = fx::addOwner(m(), kind::kTtr3, {point}, set);
  const Id ttr1 = fx::addOwner(m(), kind::kTtr1, {point, ttr3}, set);
  fx::addOwner(m(), kind::kTtr2, {ttr3}, set);  // 23 and 22 are not connected
  fx::addOwner(m(), kind::kTtr1, {}, set);      // connected but linked to nothing
  // The element asked about comes first in its own answer. ttr1 follows because its PointedSet
  // holds ttr3.
  EXPECT_EQ(connectedTo(ttr3), (std::vector<Id>{ttr3, ttr1}));
}

// The stack grows during a single pass over the set, and an element joins if it is linked to one
// already there. From sing, ttrs joins first and then late through ttrs, although late has no
// direct link to sing.
TEST_F(ConnectedElements, OneWalkInTheOrderOfTheSet) {
  const Id set = fx::addSet(m());
  const Id face = m().create(minihost::model::type::kFace, 0);
  const Id sing = fx::addOwner(m(), kind::kSing, {face}, set);
  // A pattern made before the TTRS it is linked to: met before its target joined, not taken.
  const Id early = fx::addOwner(m(), kind::kPatt, {}, set);
  const Id ttrs = fx::addOwner(m(), kind::kTtrs, {sing}, set);
  // The link is added afterwards so that early keeps its place before ttrs in the set. A second
  // pass would find ttrs on the stack and wrongly take early too.
  ASSERT_TRUE(m().setPointedSet(early, {ttrs}));
  const Id late = fx::addOwner(m(), kind::kPatt, {ttrs}, set);
  // Sharing the face with sing is not enough; the link must lead to an element on the stack.
  const Id other = fx::addOwner(m(), kind::kTtrs, {face}, set);  // not linked to the stack
  (void)other;
  EXPECT_EQ(connectedTo(sing), (std::vector<Id>{sing, ttrs, late}));

  // An element in no set stands alone.
  const Id alone = fx::addOwner(m(), kind::kSing, {face});
  EXPECT_EQ(connectedTo(alone), (std::vector<Id>{alone}));
}

// The set holds one element linked to nothing and one linked to ttr3, so the sweep fails calls
// made for both sorts.
TEST_F(ConnectedElements, FaultSweep) {
  const Id set = fx::addSet(m());
  const Id point = m().create(minihost::model::type::kPoint, 1);
  const Id ttr3 = fx::addOwner(m(), kind::kTtr3, {point}, set);
  fx::addOwner(m(), kind::kTtr1, {}, set);
  fx::addOwner(m(), kind::kTtr1, {point, ttr3}, set);
  // Kept outside the lambdas because the check and the handed list read what the latest call
  // wrote.
  std::int32_t count = -1, stack = -1;
  for (std::int32_t code : {9999, 36, 3}) {
    sweepFaults(host(),
                {.routine = "gt3rspa",
                 .call = [&](std::int32_t& er) { return gt3rspa(kModel, ttr3, count, stack, er); },
                 .check =
                     [&](const FaultPoint& p, int status, std::int32_t er) {
                       // A failure of this service is not passed on: the call still succeeds, so
                       // the checks for an error code and zeroed outputs do not apply.
                       if (p.service == "gmlesc") {
                         // Dropped: the walk of that element ends.
                         EXPECT_EQ(status, 0) << p;
                         EXPECT_EQ(er, 0) << p;
                         return;
                       }
                       EXPECT_EQ(status, 1) << p;
                       // Only 9999 is turned into 18100; codes 36 and 3 reach the caller
                       // unchanged.
                       EXPECT_EQ(er, code == 9999 ? 18100 : code) << p;
                       EXPECT_EQ(count, 0) << p;
                       // After a failure the caller gets handle 0 and has nothing to free, even if
                       // the routine had already begun to fill a stack.
                       EXPECT_EQ(stack, 0) << p << ": released";
                     },
                 .code = code,
                 .handed =
                     [&] {
                       return Handed{{stack}, {}, {}};
                     },
                 .afterWork = code == 9999});
  }
}

}  // namespace
}  // namespace gdt::test
