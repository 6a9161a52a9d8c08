// Calls the sibling's services of the definition checks directly: removing an association,
// rating datum targets, the element related to an owner and the RelationCode of two elements.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;

// The box with a hole: its faces by outward normal, and a SING over each of the two faces
// normal to x.
struct ChecksFixture : HoledBoxFixture {
  // An id left at 0 means the loop below found no face with that normal, and 0 is an id the
  // services refuse with kNoElement.
  Id plusX = 0, minusX = 0, plusY = 0;
  Id singPlusX = 0, singMinusX = 0;

  ChecksFixture() {
    // The hole's cylinder is skipped by its kind before its direction is read, since that
    // direction is no outward normal. For the plane faces, a unit normal along an axis has one
    // component of 1 or -1 and two of 0, so a threshold of 0.5 separates the sides without
    // comparing doubles for equality.
    for (Id f : solid.faces) {
      const auto feature = kernel.feature(f).value;
      if (feature.kind != geometry::SurfaceKind::Plane) continue;
      if (feature.direction.x > 0.5) plusX = f;
      if (feature.direction.x < -0.5) minusX = f;
      if (feature.direction.y > 0.5) plusY = f;
    }
    // The SINGs come after the loop because they take the ids it found.
    singPlusX = association({plusX});
    singMinusX = association({minusX});
  }

  // Gives the element's own stored answers for writing, so a test can set what a service should
  // return. The element is dereferenced without a null check, so it must be live.
  model::SiblingAnswers& answers(Id e) { return m.find(e)->sibling().answers; }

  // Makes an id that once named a live element, which tests a different path from an id that was
  // never given out. EXPECT is used because gtest's ASSERT macros return without a value and so
  // don't compile in a function that returns an Id.
  Id erasedPoint() {
    const Id e = m.create(model::type::kPoint, 1);
    EXPECT_TRUE(m.erase(e));
    return e;
  }
};

// The leading `::` is needed: inside minihost, plain `testing` finds minihost::testing, not
// gtest's namespace.
class SiblingChecks : public ::testing::Test, public ChecksFixture {};

TEST(SiblingChecksRegistry, TheFourServicesAreLive) {
  for (const char* name : {"gt3esa", "t3gvptg", "t3gxstp", "t3grta2"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gt3esa ------------------------------------------------------------------------------------

TEST_F(SiblingChecks, RemovingAnAssociationLeavesNothingOfIt) {
  const Id set = testing::addSet(m);
  // The set is made its own owning set before the snapshot is taken, so this counts as part of the
  // state that must come back after the removal.
  ASSERT_TRUE(m.setOwningSet(set, set));
  // Taken with the set in place but before the association exists. Comparing with it at the end
  // therefore covers whatever is added from here on, including the point that the test itself
  // creates and erases.
  const testing::ModelSnapshot before = testing::snapshot(m);
  const auto ledger = host.ledger();
  // A TTR3 over the two SINGs in the set's walk, with counters, a datum satellite, a datum
  // target linked from it and a link another element holds to it.
  const Id a = testing::addOwner(m, gdt::kind::kTtr3, {singPlusX, singMinusX}, set, 2);
  ASSERT_TRUE(m.setOwningSet(a, set));
  m.find(a)->sibling().versionLevel = 4;
  testing::addDatum(m, a, gdt::kBaseDatum, "A");
  const Id point = m.create(model::type::kPoint, 1);
  testing::addDatumTarget(m, a, 111, 1, point, {});
  // The link runs from the top face, which survives, to the association. If the removal cleared
  // only what the association itself holds, this link would stay on the face and show up in the
  // snapshot comparison.
  ASSERT_NE(m.link(top, 7, a), 0);
  m.erase(point);  // the target goes first; its mark went with it

  // Both outputs start at -1, so the 0 checked in `word` must have been written by the call.
  std::int32_t word = -1, stack = -1;
  ASSERT_EQ(gt3esa(mh, a, 1, 0, word, stack, err), 0) << err;
  EXPECT_EQ(word, 0);
  // The returned stack is taken before the ledgers are compared, because the ledger counts the
  // stacks the host holds and this one would still be in it.
  EXPECT_EQ(takeStack(host, stack), Ids{});
  EXPECT_EQ(m.find(a), nullptr);
  // The SINGs were only referenced by the removed association, so they must outlive it.
  EXPECT_NE(m.find(singPlusX), nullptr);
  EXPECT_NE(m.find(singMinusX), nullptr);
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
  Id found = -1;
  std::int32_t done = 0;
  // A walk started at 0 asks for the first element of the set. `found` starts at -1, so the 0
  // below shows that the removed association is no longer listed.
  ASSERT_EQ(gt3sss(mh, set, 0, 0, found, done, err), 0);
  EXPECT_EQ(found, 0);
}

// Sets three state words by hand, removes one association over the three faces and compares the
// words. Only a word of 2 on a face with no other association goes back to 0: plusY goes from 2 to
// 0, plusX keeps its 2 because singPlusX still holds it, and top keeps its 1 because that is not
// the writer's value.
TEST_F(SiblingChecks, RemovingGivesBackTheStateWordOfAnElementLeftInNoAssociation) {
  // A SING over three faces: one only in it, one also under the SING over +x, one whose word
  // the association writer did not set.
  const Id removed = association({plusY, plusX, top});
  struct Case {
    const char* what;
    Id face;
    std::int32_t before, after;
  } const cases[] = {
      {"in no association any more", plusY, 2, 0},
      {"still in another association", plusX, 2, 2},
      {"a word other than the writer's", top, 1, 1},
  };
  // The words are set after the association was built, so the values in the table replace whatever
  // building it left there.
  for (const Case& c : cases) ASSERT_TRUE(m.setStateWord(c.face, c.before));
  std::int32_t word = -1, stack = -1;
  ASSERT_EQ(gt3esa(mh, removed, 1, 0, word, stack, err), 0) << err;
  EXPECT_EQ(takeStack(host, stack), Ids{});
  for (const Case& c : cases) EXPECT_EQ(m.stateWord(c.face), c.after) << c.what;
}

// Each row spoils one argument of an otherwise valid call. The last two rows pass the live TTR3,
// so only the mode or the flag can be the cause of the refusal.
TEST_F(SiblingChecks, RemovingRefusesWhatIsNoLiveAssociation) {
  const Id a = association(gdt::kind::kTtr3, {singPlusX, singMinusX});
  const Id other = m.create(model::type::kTolerancing, 7);  // no AssociationKind
  struct Case {
    const char* what;
    Id element;
    std::int32_t mode, flag, code;
  } const cases[] = {
      {"element 0", 0, 1, 0, code::kNoElement},
      {"an erased element", erasedPoint(), 1, 0, code::kNoElement},
      {"a face", top, 1, 0, code::kBadArgument},
      {"a tolerancing element of no AssociationKind", other, 1, 0, code::kBadArgument},
      {"mode 2", a, 2, 0, code::kBadArgument},
      {"flag 1", a, 1, 1, code::kBadArgument},
  };
  // The snapshot has to follow the table, because filling the table runs erasedPoint(), which
  // creates and erases an element.
  const testing::ModelSnapshot before = testing::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    // A fresh `e` per row keeps the code of one refusal from passing as that of the next. The
    // outputs start at -1, so the zeros below prove that a refused call still clears them.
    std::int32_t word = -1, stack = -1, e = 0;
    EXPECT_EQ(gt3esa(mh, c.element, c.mode, c.flag, word, stack, e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(stack, 0) << c.what;
    EXPECT_EQ(word, 0) << c.what;
  }
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
  // The association is still live after the refusals above, so the unknown model number is the
  // only thing wrong with this call.
  std::int32_t word = 0, stack = 0, e = 0;
  EXPECT_EQ(gt3esa(Host::kModel + 99, a, 1, 0, word, stack, e), 1);
  EXPECT_EQ(e, code::kBadModel);
}

// --- t3gvptg -----------------------------------------------------------------------------------

TEST_F(SiblingChecks, TargetsAreRatedThreeTwoOne) {
  Ids points;
  for (int i = 0; i < 3; ++i) points.push_back(m.create(model::type::kPoint, 1));
  const Id gone = erasedPoint();
  // A rating of 1 needs 14 minus the frame subtype in distinct live targets: three for 11, two for
  // 12, one for 13. The same point three times counts once, and two live points with an erased one
  // count as two, so both rate 0 on frame 11.
  struct Case {
    const char* what;
    Ids targets;
    std::int32_t frame, expected;
  } const cases[] = {
      {"three on a plane frame", points, 11, 1},
      {"two on a plane frame", {points[0], points[1]}, 11, 0},
      {"the same point three times on a plane frame", {points[0], points[0], points[0]}, 11, 0},
      {"two and an erased one on a plane frame", {points[0], points[1], gone}, 11, 0},
      {"two on a line frame", {points[0], points[1]}, 12, 1},
      {"one on a line frame", {points[2]}, 12, 0},
      {"one on a point frame", {points[2]}, 13, 1},
      {"an erased one on a point frame", {gone}, 13, 0},
      {"none on a point frame", {}, 13, 0},
  };
  const double geometry[3] = {0.0, 0.0, 0.0};
  for (const Case& c : cases) {
    // These three modes must agree on each row; mode 1 is refused, as a later test shows.
    for (std::int32_t mode : {0, 2, 3}) {
      // A new stack is built for each mode because takeStack below uses it up.
      const std::int32_t s = stackOf(c.targets);
      const std::int32_t n = static_cast<std::int32_t>(c.targets.size());
      // -7 is not a rating the table expects, so a result the service forgot to write can't match
      // a row.
      std::int32_t result = -7;
      ASSERT_EQ(t3gvptg(mh, 0, s, n, 1, c.frame, mode, geometry, result, geometry, err), 0)
          << c.what;
      EXPECT_EQ(result, c.expected) << c.what << ", mode " << mode;
      EXPECT_EQ(takeStack(host, s), c.targets) << c.what;  // the stack is only read
    }
  }
}

TEST_F(SiblingChecks, AFixturesRatingOfTheFirstTargetHolds) {
  const Id p = m.create(model::type::kPoint, 1), q = m.create(model::type::kPoint, 1);
  // An answer counts when it is stored on the element under that element's own id. This one is
  // valid for p, while the next is stored on q under p's id and must be ignored.
  answers(p).targetRating[p] = -1;
  answers(q).targetRating[p] = 5;  // keyed by another element: not this one's answer
  const double g = 0.0;
  // Frame 11 needs three distinct targets, and these lists hold one and two, so the computed
  // rating would be 0 for both. The -1 can only come from the answer stored on p, the first
  // target.
  for (const Ids& targets : {Ids{p}, Ids{p, q, q}}) {
    const std::int32_t s = stackOf(targets);
    std::int32_t result = 0;
    ASSERT_EQ(
        t3gvptg(mh, 0, s, static_cast<std::int32_t>(targets.size()), 0, 11, 0, &g, result, &g, err),
        0);
    EXPECT_EQ(result, -1);
    host.freeStack(s);
  }
  // With q first and alone on a point frame, the computed rating is 1. A 5 here would mean that
  // the entry stored under p's id had been used.
  const std::int32_t s = stackOf({q});
  std::int32_t result = -5;
  ASSERT_EQ(t3gvptg(mh, 0, s, 1, 0, 13, 0, &g, result, &g, err), 0);
  EXPECT_EQ(result, 1);
  host.freeStack(s);
}

TEST_F(SiblingChecks, RatingRefusesABadStackCountOrWord) {
  const Id p = m.create(model::type::kPoint, 1);
  const std::int32_t good = stackOf({p});
  // Nothing is pushed on this stack, so the count of 0 in its row fits it and the item size of 8
  // bytes is left as the reason for refusal.
  const std::int32_t wide = host.newStack(8);
  const double g = 0.0;
  struct Case {
    const char* what;
    std::int32_t stack, count, frame, mode;
  } const cases[] = {
      {"a count above the stack's", good, 2, 13, 0},
      {"a count below the stack's", good, 0, 13, 0},
      {"stack 0", 0, 0, 13, 0},
      {"a freed stack", good + 1000, 1, 13, 0},
      {"an 8-byte stack", wide, 0, 13, 0},
      {"frame subtype 10", good, 1, 10, 0},
      {"frame subtype 14", good, 1, 14, 0},
      {"rating mode 1", good, 1, 13, 1},
  };
  // The geometry arguments are valid in each row, and `result` starts at -7, so the 0 checked
  // below shows that a refusal also resets the rating.
  for (const Case& c : cases) {
    std::int32_t result = -7, e = 0;
    EXPECT_EQ(t3gvptg(mh, 0, c.stack, c.count, 0, c.frame, c.mode, &g, result, &g, e), 1) << c.what;
    EXPECT_EQ(e, code::kBadArgument) << c.what;
    EXPECT_EQ(result, 0) << c.what;
  }
  // The same stack went through several refused calls and must still hold its one item, so a
  // refusal neither frees nor empties it.
  EXPECT_EQ(takeStack(host, good), Ids{p});
  host.freeStack(wide);
}

// --- t3gxstp -----------------------------------------------------------------------------------

TEST_F(SiblingChecks, TheRelatedElementIsTheTtrsOverTheOwner) {
  // The TTR1 is made first and covers the same two SINGs. An answer that took whichever
  // association lies over the owner could return it, so the expected TTRS shows that the kind is
  // what decides.
  const Id ttr1 = association(gdt::kind::kTtr1, {singPlusX, singMinusX});
  const Id ttrs = association(gdt::kind::kTtrs, {singPlusX, singMinusX});
  const Id lone = association({plusY});
  struct Case {
    const char* what;
    Id owner, expected;
  } const cases[] = {
      {"the first side", singPlusX, ttrs},
      {"the second side", singMinusX, ttrs},
      {"an owner in no TTRS", lone, 0},
      {"the TTRS itself", ttrs, 0},
      {"a TTR1", ttr1, 0},
  };
  for (const Case& c : cases) {
    std::int32_t w = -1, related = -1, w2 = -1, w3 = -1;
    ASSERT_EQ(t3gxstp(mh, c.owner, 1, w, related, w2, w3, err), 0) << c.what;
    EXPECT_EQ(related, c.expected) << c.what;
    // The OR of the three words is 0 only when each of them is 0. They start at -1, so one left
    // unwritten makes the check fail.
    EXPECT_EQ(w | w2 | w3, 0) << c.what;
  }
}

TEST_F(SiblingChecks, AFixturesRelatedElementHoldsWhileLive) {
  // This TTRS is what the service would compute for singPlusX, which makes it visible that the
  // stored answer below wins over it.
  association(gdt::kind::kTtrs, {singPlusX, singMinusX});
  const Id given = association({plusY});
  const Id gone = erasedPoint();
  const Id lone = association({top});
  answers(singPlusX).relatedElement[singPlusX] = given;
  // The stored element is no longer live, so the answer is dropped. `lone` is in no TTRS either,
  // which leaves 0.
  answers(lone).relatedElement[lone] = gone;
  std::int32_t w = 0, related = 0, w2 = 0, w3 = 0;
  ASSERT_EQ(t3gxstp(mh, singPlusX, 1, w, related, w2, w3, err), 0);
  EXPECT_EQ(related, given);
  ASSERT_EQ(t3gxstp(mh, lone, 1, w, related, w2, w3, err), 0);
  EXPECT_EQ(related, 0);
}

// The first two rows have a bad owner with a valid mode and the last two a live owner with a bad
// mode, which keeps the two error codes apart.
TEST_F(SiblingChecks, TheRelatedElementRefusesBadInput) {
  struct Case {
    const char* what;
    Id owner;
    std::int32_t mode, code;
  } const cases[] = {
      {"element 0", 0, 1, code::kNoElement},
      {"an erased element", erasedPoint(), 1, code::kNoElement},
      {"mode -1", singPlusX, -1, code::kBadArgument},
      {"mode 2", singPlusX, 2, code::kBadArgument},
  };
  for (const Case& c : cases) {
    std::int32_t w = -1, related = -1, w2 = -1, w3 = -1, e = 0;
    EXPECT_EQ(t3gxstp(mh, c.owner, c.mode, w, related, w2, w3, e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(related, 0) << c.what;
  }
}

// --- t3grta2 -----------------------------------------------------------------------------------

TEST_F(SiblingChecks, TheRelationCodeIsTheClassesThenTheirRelation) {
  const Id singCylinder = association({cylinder});
  const Id point = m.create(model::type::kPoint, 1);
  // The first two digits are the classes of the elements, the smaller first, and the third is
  // their relation. Two planes give 22 and then 2 for facing away, 3 for perpendicular or 1 for a
  // face with itself. The hole and the top give 233 in both orders, because the digits are sorted
  // and not taken in call order. An element without a class makes the whole code 0.
  struct Case {
    const char* what;
    Id a, b;
    std::int32_t expected;
  } const cases[] = {
      {"two faces facing away", plusX, minusX, 222},
      {"their SINGs", singPlusX, singMinusX, 222},
      {"two perpendicular faces", plusX, plusY, 223},
      {"a face and itself", plusX, plusX, 221},
      {"the hole and the top, either way", cylinder, top, 233},
      {"the top and the hole", top, cylinder, 233},
      {"the hole's SING and a side face", singCylinder, plusX, 232},
      {"an element of no class", point, plusX, 0},
  };
  for (const Case& c : cases) {
    std::int32_t w = -1, relation = -1, w1 = -1, w2 = -1;
    ASSERT_EQ(t3grta2(mh, c.a, c.b, w, relation, w1, w2, err), 0) << c.what << ": " << err;
    EXPECT_EQ(relation, c.expected) << c.what;
    EXPECT_EQ(w | w1 | w2, 0) << c.what;
  }
}

TEST_F(SiblingChecks, AFixturesRelationCodeHoldsForTheUnorderedPair) {
  // The answer is stored on the element with the larger id, under the pair with the smaller id
  // first. Sorting here is needed because nothing in this test fixes which of the two faces got
  // the lower id.
  const Id low = std::min(plusX, plusY), high = std::max(plusX, plusY);
  answers(high).relationCode[{low, high}] = 150;
  // Both argument orders must find the one stored entry. The computed code for these perpendicular
  // faces is 223, so 150 can't come from the geometry.
  for (const auto& [a, b] : {std::pair{low, high}, std::pair{high, low}}) {
    std::int32_t w = 0, relation = 0, w1 = 0, w2 = 0;
    ASSERT_EQ(t3grta2(mh, a, b, w, relation, w1, w2, err), 0);
    EXPECT_EQ(relation, 150);
  }
  // A pair without a stored answer still gets its computed code, even though plusX takes part in
  // the pair above.
  std::int32_t w = 0, relation = 0, w1 = 0, w2 = 0;
  ASSERT_EQ(t3grta2(mh, plusX, minusX, w, relation, w1, w2, err), 0);
  EXPECT_EQ(relation, 222);
}

TEST_F(SiblingChecks, TheRelationCodeRefusesAnElementThatIsNotLive) {
  const Id gone = erasedPoint();
  // One pair is bad in its first element and the other in its second, so a check of only one
  // argument would fail here.
  for (const auto& [a, b] : {std::pair{Id{0}, plusX}, std::pair{plusX, gone}}) {
    std::int32_t w = -1, relation = -1, w1 = -1, w2 = -1, e = 0;
    EXPECT_EQ(t3grta2(mh, a, b, w, relation, w1, w2, e), 1);
    EXPECT_EQ(e, code::kNoElement);
    EXPECT_EQ(relation, 0);
  }
}

// --- The fixtures ------------------------------------------------------------------------------

// The tolerancing elements of a set as the set walk gives them.
Ids walkOf(std::int32_t mh, Id set) {
  Ids out;
  std::int32_t e = 0;
  // The last element found is handed back as the position to go on from, starting with 0 for the
  // beginning of the set. The loop ends on the done word or on a found id of 0. `found` is reset
  // to 0 in each turn, so a failed call that writes nothing also ends it.
  for (Id at = 0;;) {
    Id found = 0;
    std::int32_t done = 0;
    EXPECT_EQ(gt3sss(mh, set, 0, at, found, done, e), 0) << e;
    if (done != 0 || found == 0) break;
    out.push_back(found);
    at = found;
  }
  return out;
}

class CheckFixtures : public ::testing::Test {
 protected:
  Host host;
  // This reference is bound while the members are initialised, so `host` has to stay declared
  // above it.
  model::Model& m = host.model();
  const std::int32_t mh = Host::kModel;
  std::int32_t err = 0;
};

TEST_F(CheckFixtures, ASlotIsTwoParallelFacesUnderATtrs) {
  const testing::SlotFixture s = testing::addSlot(host);
  std::int32_t w = 0, relation = 0, w1 = 0, w2 = 0;
  ASSERT_EQ(t3grta2(mh, s.faceA, s.faceB, w, relation, w1, w2, err), 0);
  EXPECT_EQ(relation, 222);
  // The slot's TTRS lies directly over the faces, with no SINGs between, so asking for either face
  // must lead straight to the owner.
  for (Id face : {s.faceA, s.faceB}) {
    Id related = 0;
    std::int32_t w3 = 0;
    ASSERT_EQ(t3gxstp(mh, face, 1, w, related, w1, w3, err), 0);
    EXPECT_EQ(related, s.owner);
  }
  EXPECT_EQ(m.pointedSet(s.owner), (Ids{s.faceA, s.faceB}));
  std::int32_t cls = 0, kase = 0, flag = 0, code = 0, work = 0, count = 0;
  ASSERT_EQ(gt3rc1(mh, s.owner, cls, kase, flag, code, work, count, err), 0);
  // Class 2 and case 2 agree with the relation code 222 read for the two faces, and the count of 2
  // is the number of faces under the owner.
  EXPECT_EQ((std::vector<std::int32_t>{cls, kase, flag, code, count}),
            (std::vector<std::int32_t>{2, 2, 0, 222, 2}));
  EXPECT_EQ(m.find(s.owner)->sibling().counters.relation, 222);
  std::int32_t sign = 0;
  double sizes[2] = {};
  // The owner alone is passed with a count of 1, and the service takes both faces from it. The
  // width between them is 60.
  ASSERT_EQ(t3gxdim(mh, 1, &s.owner, 0, 0, sign, sizes, err), 0);
  EXPECT_DOUBLE_EQ(sizes[0], 60.0);
  EXPECT_EQ(sign, 1);  // the faces face away from each other
  Id set = 0;
  ASSERT_EQ(gmares(mh, s.owner, set, err), 0);
  EXPECT_EQ(set, s.part);
  // The set found for the owner is passed back in and must return itself, because a set is its own
  // owning set.
  ASSERT_EQ(gt3qpe(mh, set, set, err), 0);
  EXPECT_EQ(set, s.part);
  EXPECT_EQ(walkOf(mh, s.part), Ids{s.owner});
}

TEST_F(CheckFixtures, ASlotJoinsTheSetItIsGiven) {
  const Id given = testing::addSet(m);
  const testing::SlotFixture s = testing::addSlot(host, given);
  // The part and the owner both belong to the given set, yet the walk below lists the owner alone,
  // as it gives only tolerancing elements.
  for (Id e : {s.part, s.owner}) {
    Id set = 0;
    ASSERT_EQ(gt3qpe(mh, e, set, err), 0);
    EXPECT_EQ(set, given);
  }
  EXPECT_EQ(walkOf(mh, given), Ids{s.owner});
}

TEST_F(CheckFixtures, ADatumReferenceFrameHasLabelledDatumsWithThreeTwoOneTargets) {
  const testing::DatumFrameFixture d = testing::addDatumReferenceFrame(host);
  const char* labels[] = {"A", "B", "C"};
  const double g = 0.0;
  for (std::size_t i = 0; i < 3; ++i) {
    const Id owner = d.owners[i];
    // One index drives the three numberings: datum i has target subtype 111 + i, frame subtype 11
    // + i and 3 - i targets. For i = 1 that is 112, 12 and two targets.
    const std::int32_t subtype = 111 + static_cast<std::int32_t>(i);
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(m.pointedSet(owner), Ids{d.faces[i]});
    std::int32_t cls = 0, kase = 0, flag = 0, code = 0, work = 0, count = 0;
    ASSERT_EQ(gt3rc1(mh, owner, cls, kase, flag, code, work, count, err), 0);
    EXPECT_EQ(cls, 2);
    EXPECT_EQ(m.find(owner)->sibling().counters.classWord, 2);
    // The labelled datum.
    std::int32_t list = 0;
    ASSERT_EQ(gt3rts(mh, owner, 1, 10, 1, count, list, err), 0);
    EXPECT_EQ(takeStack(host, list), Ids{d.datums[i]});
    const model::DataRecord* datum = m.record(owner, gdt::kBaseDatum);
    ASSERT_NE(datum, nullptr);
    ASSERT_EQ(datum->texts.size(), 1u);
    // The label is a field of eight characters padded with blanks, so "A" is compared as one
    // letter and seven blanks. The length is given explicitly, so no terminating zero is relied
    // on.
    EXPECT_EQ(std::string(datum->texts[0].data(), 8), std::string(labels[i]) + "       ");
    // The targets, of the subtype of frame 11 + i, linked in order.
    ASSERT_EQ(gt3rts(mh, owner, 1, subtype, 0, count, list, err), 0);
    EXPECT_EQ(count, static_cast<std::int32_t>(3 - i));
    ASSERT_EQ(d.targets[i].size(), 3 - i);
    // Target numbers start at 1 and the fixture's vector at 0, hence the j - 1 below.
    for (std::int32_t j = 1; j <= count; ++j) {
      Id target = 0;
      std::int32_t link = 0;
      ASSERT_EQ(t3grcsa(mh, owner, gdt::rel::targetGeometry(gdt::targetNumber(subtype, j)), 0, 1,
                        &target, &link, err),
                0);
      EXPECT_EQ(target, d.targets[i][static_cast<std::size_t>(j - 1)]);
      EXPECT_TRUE(m.hasMark(target, gdt::rel::kMarkDatumTarget));
      const std::vector<double>& at = m.find(target)->geometry();
      ASSERT_EQ(at.size(), 3u);
      // The sum below is the target's offset from the face's point, projected on the face's
      // normal. It is the signed distance to the plane, so 0 means that the target lies on the
      // datum's face.
      const geometry::PlaneFace face = host.geometry().plane(d.faces[i]).value;
      EXPECT_NEAR((at[0] - face.point.x) * face.normal.x + (at[1] - face.point.y) * face.normal.y +
                      (at[2] - face.point.z) * face.normal.z,
                  0.0, 1e-9);
    }
    // Enough for their frame, not for the one above it.
    const std::int32_t stack = gdt::test::stackOf(host, d.targets[i]);
    std::int32_t result = -7;
    ASSERT_EQ(
        t3gvptg(mh, 0, stack, count, 0, 11 + static_cast<std::int32_t>(i), 0, &g, result, &g, err),
        0);
    EXPECT_EQ(result, 1);
    // The frame one subtype lower needs one target more than this datum has: for i = 1, two
    // targets on frame 11 rate 0. The first datum is left out because it would ask for frame 10,
    // which the service refuses.
    if (i > 0) {
      ASSERT_EQ(t3gvptg(mh, 0, stack, count, 0, 10 + static_cast<std::int32_t>(i), 0, &g, result,
                        &g, err),
                0);
      EXPECT_EQ(result, 0);
    }
    host.freeStack(stack);
  }
  // Three mutually perpendicular planes.
  for (const auto& [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
    std::int32_t w = 0, relation = 0, w1 = 0, w2 = 0;
    ASSERT_EQ(t3grta2(mh, d.owners[a], d.owners[b], w, relation, w1, w2, err), 0);
    EXPECT_EQ(relation, 223);
  }
  // The walk must give the owners in the order of the array, not merely the same three.
  EXPECT_EQ(walkOf(mh, d.part.set), (Ids{d.owners.begin(), d.owners.end()}));
}

// The setters return false when either the element that holds the answer or the element named in
// it is not live. Otherwise the answer is stored where the services look for it.
TEST_F(CheckFixtures, TheAnswerSettersKeyOnTheirElement) {
  const Id p = m.create(model::type::kPoint, 1), q = m.create(model::type::kPoint, 1);
  const Id gone = m.create(model::type::kPoint, 1);
  m.erase(gone);
  EXPECT_TRUE(testing::setTargetRating(m, p, -1));
  EXPECT_TRUE(testing::setRelatedElement(m, p, q));
  // The pair is given as q, p, but the entry is found on q under {p, q}, so the setter puts the
  // smaller id first. Without that, the service would not find it.
  EXPECT_TRUE(testing::setRelationCode(m, q, p, 150));
  EXPECT_FALSE(testing::setTargetRating(m, gone, 1));
  EXPECT_FALSE(testing::setRelatedElement(m, p, gone));
  EXPECT_FALSE(testing::setRelationCode(m, p, gone, 1));
  const auto& answers = m.find(p)->sibling().answers;
  EXPECT_EQ(answers.targetRating.at(p), -1);
  EXPECT_EQ(answers.relatedElement.at(p), q);
  EXPECT_EQ(m.find(q)->sibling().answers.relationCode.at({p, q}), 150);
  std::int32_t w = 0, relation = 0, w1 = 0, w2 = 0;
  // Two points have no class, so the computed code would be 0 and the 150 must be the stored one.
  ASSERT_EQ(t3grta2(Host::kModel, p, q, w, relation, w1, w2, err), 0);
  EXPECT_EQ(relation, 150);
}

}  // namespace
}  // namespace minihost::svc
