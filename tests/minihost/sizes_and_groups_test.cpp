// The sibling's nominal sizes (t3gxdim), size-tolerance groups (gt3qdt) and the walk of a set's
// tolerancing elements (gt3sss), with the fixtures and model state behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;

// --- Nominal sizes -----------------------------------------------------------------------------

class NominalSizes : public ::testing::Test, public HostFixture {
 protected:
  // The tests below expect this part to have a hole of diameter 20 and two sides 100 apart, so
  // changing the fixture's dimensions changes their expected sizes too.
  fx::HolePart part = fx::addHolePart(host);

  // A host plane element through `z` on the z axis, with normal (0, 0, nz).
  Id planeAt(double z, double nz) {
    return fx::addPlaneElement(m, fx::planeFrame({0, 0, z}, {0, 0, nz}));
  }

  // Every field starts at a value that the expected answers do not contain, except the word, which
  // ask() fills in. An output the service leaves unwritten therefore shows up in a comparison.
  struct Answer {
    int status = -1;
    std::int32_t word = 0;
    double size1 = -1, size2 = -1;
    std::int32_t err = 0;
  };
  // Asks for one element (mode 1) or a pair (mode 2) and gathers all the outputs. The word goes
  // both in and out: a success replaces the 77 with -1, 0 or 1, and a failure has to hand the 77
  // back.
  Answer ask(std::int32_t mode, Id a, Id b = 0, std::int32_t word = 77) {
    Answer r;
    r.word = word;
    const std::int32_t pair[2] = {a, b};
    // Starts at -1 rather than 0, so the zeros expected after a failure prove that the service
    // wrote them.
    double sizes[2] = {-1, -1};
    r.status = t3gxdim(kModel, mode, pair, 0, 0, r.word, sizes, r.err);
    r.size1 = sizes[0];
    r.size2 = sizes[1];
    return r;
  }
};

// The word tells the two kinds of size apart: -1 for the hole and for planes that face each other,
// 1 for planes that face away from each other. Both sizes come out equal, since a size taken from
// geometry is a single value.
TEST_F(NominalSizes, CylindersGiveTheirDiameterAndPairsOfFacingPlanesTheirWidth) {
  // The plane at z = 0 looks up and the one at z = 10 looks down, so the normals meet in the gap
  // between them: width 10, word -1.
  const Id slotLow = planeAt(0, 1), slotHigh = planeAt(10, -1);
  // Here the plane at z = 0 looks down and the one at z = 4 looks up, so the normals point apart:
  // width 4, word 1.
  const Id tabLow = planeAt(0, -1), tabHigh = planeAt(4, 1);
  struct Case {
    const char* what;
    std::int32_t mode;
    Id a, b;
    double size;
    std::int32_t sign;
  };
  // Some pairs are given high plane first or with the sides swapped. The size stays positive and
  // the word stays the same, so neither may depend on the order of the two ids.
  const Case cases[] = {
      {"the hole's face", 1, part.holeFace, 0, 20.0, -1},
      {"a SING over the hole", 1, part.holeOwner, 0, 20.0, -1},
      {"a TTRS over the two sides", 1, part.width, 0, 100.0, 1},
      {"the two side owners", 2, part.sideOwner, part.oppositeOwner, 100.0, 1},
      {"the two side faces, the other way round", 2, part.oppositeFace, part.sideFace, 100.0, 1},
      {"planes facing each other (a slot)", 2, slotLow, slotHigh, 10.0, -1},
      {"planes facing away (a tab)", 2, tabHigh, tabLow, 4.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer r = ask(c.mode, c.a, c.b);
    // ASSERT leaves the whole test at the first case that fails, so later cases are not run then.
    // The trace names the case.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(r.size1, c.size, 1e-9);
    EXPECT_NEAR(r.size2, c.size, 1e-9);
    EXPECT_EQ(r.word, c.sign);
  }
}

// A size set on the model is looked up before geometry is measured. The order is the element's own
// setting, then the one on its face, then the measured size.
TEST_F(NominalSizes, AFixturesSizeComesFirstAndGoesWithItsElement) {
  // The hole measures 20 with word -1. Both limits and the word are set to something else, so an
  // answer that still came from geometry would fail on each of them.
  ASSERT_TRUE(m.setNominalSize(part.holeOwner, 19.5, 20.5, 1));
  ASSERT_TRUE(m.setNominalSize(part.sideOwner, 3.0, 4.0, 0));
  Answer r = ask(1, part.holeOwner);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.size1, 19.5);
  EXPECT_EQ(r.size2, 20.5);
  EXPECT_EQ(r.word, 1);
  r = ask(1, part.sideOwner);  // a plane has no size of its own
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.size1, 3.0);
  EXPECT_EQ(r.word, 0);

  // Set on a face, the size answers for a SING over it too; the SING's own comes first.
  ASSERT_TRUE(m.setNominalSize(part.oppositeFace, 5.0, 6.0, -1));
  // The owner has no setting of its own yet, so the one on the face beneath it answers, with its
  // word -1 as well.
  r = ask(1, part.oppositeOwner);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.size2, 6.0);
  EXPECT_EQ(r.word, -1);
  // Now both the face (5 to 6) and its owner (7) have a setting. Reading 7 shows that the owner's
  // is found first.
  ASSERT_TRUE(m.setNominalSize(part.oppositeOwner, 7.0, 7.0, 1));
  EXPECT_EQ(ask(1, part.oppositeOwner).size1, 7.0);

  // Erasing an element drops its setting with it, and neither an erased id nor 0 can be given a
  // new one.
  ASSERT_TRUE(m.erase(part.sideOwner));
  EXPECT_EQ(m.nominalSizeOverride(part.sideOwner), nullptr);
  EXPECT_FALSE(m.setNominalSize(part.sideOwner, 1.0, 1.0, 1));
  EXPECT_FALSE(m.setNominalSize(0, 1.0, 1.0, 1));
}

// Two codes are told apart here: kNoElement where an id needed by the mode is 0, unknown or
// erased, and kBadArgument where the elements are live but have no size or the mode is not 1 or 2.
TEST_F(NominalSizes, WhatHasNoSizeFailsWithAHostCodeKeepingTheWordAndZeroSizes) {
  const Id erased = planeAt(0, 1);
  m.erase(erased);
  // The normal (0, 1, -1) leans 45 degrees away from that of the plane at z = 0. It points partly
  // towards that plane, but without parallel planes there is no single width.
  const Id tilted = fx::addPlaneElement(m, fx::planeFrame({0, 0, 5}, {0, 1, -1}));
  // Its normal is opposite to that of the plane it is paired with, as in a slot or tab, but both
  // lie at z = 0. The distance is 0, which is refused rather than given as a size of 0.
  const Id coincident = planeAt(0, -1);
  const Id low = planeAt(0, 1);
  struct Case {
    const char* what;
    std::int32_t mode;
    Id a, b;
    std::int32_t code;
  };
  const Case cases[] = {
      {"a plane face", 1, part.sideFace, 0, code::kBadArgument},
      {"a TTRS over a hole and a plane", 1, part.ttrs, 0, code::kBadArgument},
      {"a hole and a plane", 2, part.holeOwner, part.sideOwner, code::kBadArgument},
      {"planes facing the same way", 2, low, planeAt(3, 1), code::kBadArgument},
      {"planes that are not parallel", 2, low, tilted, code::kBadArgument},
      {"planes at no distance", 2, low, coincident, code::kBadArgument},
      {"the solid", 1, part.solid, 0, code::kBadArgument},
      {"element 0", 1, 0, 0, code::kNoElement},
      {"an unknown element", 1, m.lastId() + 5, 0, code::kNoElement},
      {"an erased element", 1, erased, 0, code::kNoElement},
      {"a pair without its second", 2, low, 0, code::kNoElement},
      {"a pair with an erased second", 2, low, erased, code::kNoElement},
      {"mode 3", 3, part.holeFace, 0, code::kBadArgument},
      {"mode 0", 0, part.holeFace, 0, code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer r = ask(c.mode, c.a, c.b, 77);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.word, 77);
    // The zero sizes are checked for the two known modes only. For modes 0 and 3 the test fixes
    // the status, the code and the kept word, and leaves the sizes open.
    if (c.mode == 1 || c.mode == 2) {
      EXPECT_EQ(r.size1, 0.0);
      EXPECT_EQ(r.size2, 0.0);
    }
  }
  // Null pointers are answered with a code instead of being read or written through, first for the
  // ids and then for the sizes. The last call has sound arguments apart from its model number.
  std::int32_t word = 0;
  double sizes[2] = {};
  EXPECT_EQ(t3gxdim(kModel, 1, nullptr, 0, 0, word, sizes, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  const std::int32_t one = part.holeFace;
  EXPECT_EQ(t3gxdim(kModel, 1, &one, 0, 0, word, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(t3gxdim(kModel + 1, 1, &one, 0, 0, word, sizes, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

// --- Size-tolerance groups ---------------------------------------------------------------------

class SizeGroups : public ::testing::Test, public HostFixture {
 protected:
  // Members are initialised in the order they are declared, and each satellite needs the owner's
  // id, so the owner has to stay first.
  Id owner = fx::addOwner(m, gdt::kind::kSing, {});
  Id leader = fx::addSatellite(m, owner, 1401);
  Id first = fx::addSatellite(m, owner, 1411);
  Id second = fx::addSatellite(m, owner, 1421);
  Id loner = fx::addSatellite(m, owner, 1431);

  // The flag is 0 for an element in no group, 1 for the leader and 2 for a member. Only a member
  // has a related element, its leader, and only a leader has a count above 0.
  struct Group {
    std::int32_t flag = -1, related = -1, count = -1;
    std::vector<Id> members;
  };
  Group groupOf(Id e) {
    Group g;
    std::int32_t stack = -1;
    EXPECT_EQ(gt3qdt(kModel, e, g.flag, g.related, stack, g.count, err), 0);
    // A stack of 0 means there is no list to fetch, as for a member or an element in no group. The
    // members then stay empty.
    if (stack != 0) g.members = takeStackThroughServices(stack);
    return g;
  }
};

TEST_F(SizeGroups, TheLeaderGetsItsMembersAndAMemberItsLeader) {
  // The members are given against their order of creation. Getting {second, first} back shows that
  // the list keeps the order given and is not sorted by id.
  ASSERT_TRUE(fx::addSizeGroup(m, leader, {second, first}));
  Group g = groupOf(leader);
  EXPECT_EQ(g.flag, 1);
  EXPECT_EQ(g.related, 0);
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(g.members, (std::vector<Id>{second, first}));
  for (Id member : {first, second}) {
    g = groupOf(member);
    EXPECT_EQ(g.flag, 2);
    EXPECT_EQ(g.related, leader);
    EXPECT_EQ(g.count, 0);
    EXPECT_TRUE(g.members.empty());
  }
  g = groupOf(loner);
  EXPECT_EQ(g.flag, 0);
  EXPECT_EQ(g.related, 0);
  EXPECT_EQ(g.count, 0);
}

TEST_F(SizeGroups, AMemberLeavesWithItsLinkOrItsErasureAndTheLastTakesTheGroup) {
  ASSERT_TRUE(fx::addSizeGroup(m, leader, {first, second}));
  // Erasing a member also takes away the leader's link to it, so the count falls from 2 to 1 while
  // the group itself goes on.
  ASSERT_TRUE(m.erase(first));
  Group g = groupOf(leader);
  EXPECT_EQ(g.count, 1);
  EXPECT_EQ(g.members, std::vector<Id>{second});
  // The erase engine deletes the leader's class-88 link to the member it erases.
  for (model::LinkId l : m.linksOfClass(leader, gdt::rel::kLinkPartnerToSatellite).vector())
    m.removeLink(l);
  // A group exists only through its links. With the last one removed the leader leads nothing, and
  // the second satellite, though still live, is in no group.
  EXPECT_EQ(groupOf(leader).flag, 0);
  EXPECT_EQ(groupOf(second).flag, 0);
}

// Each case breaks one rule: leader and members are live, no member is named twice or is its own
// leader, and no element belongs to two groups in any role.
TEST_F(SizeGroups, TheFixtureRefusesWhatIsNoNewGroup) {
  const Id erased = fx::addSatellite(m, owner, 1441);
  m.erase(erased);
  // The last four cases need this group: the leader already leads it and the first satellite is
  // already its member.
  ASSERT_TRUE(fx::addSizeGroup(m, leader, {first}));
  const Id other = fx::addSatellite(m, owner, 1451);
  struct Case {
    const char* what;
    Id leader;
    std::vector<Id> members;
  };
  const Case cases[] = {
      {"an erased leader", erased, {second}},
      {"an erased member", other, {second, erased}},
      {"a member given twice", other, {second, second}},
      {"the leader among its members", other, {other}},
      {"a leader that leads already", leader, {second}},
      {"a leader that is a member", first, {second}},
      {"a member of another group", other, {first}},
      {"a member that leads another group", other, {leader}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counts the links before the attempt, because a refusal must come before anything is written.
    // With {second, erased}, linking members one by one until the erased one is met would leave a
    // link to the second satellite behind.
    const std::size_t links = m.linksTo(second).size() + m.linksTo(other).size();
    EXPECT_FALSE(fx::addSizeGroup(m, c.leader, c.members));
    EXPECT_EQ(m.linksTo(second).size() + m.linksTo(other).size(), links);
  }
}

TEST_F(SizeGroups, AnElementThatIsNotLiveFailsWithTheHostCode) {
  const Id erased = fx::addSatellite(m, owner, 1441);
  m.erase(erased);
  for (Id e : {0, erased, m.lastId() + 3}) {
    // The outputs start at 5, so the zeros found afterwards were written by the failing call.
    std::int32_t flag = 5, related = 5, stack = 5, count = 5;
    EXPECT_EQ(gt3qdt(kModel, e, flag, related, stack, count, err), 1);
    EXPECT_EQ(err, code::kNoElement);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(stack, 0);
  }
}

// --- The walk of a set's tolerancing elements --------------------------------------------------

class SetWalk : public ::testing::Test, public HostFixture {
 protected:
  // The ids rise in the order of these declarations: sing1, ttr1, outside, sing2, prof. The
  // expected walks below are written in that order, so moving a declaration changes them.
  Id sing1 = fx::addOwner(m, gdt::kind::kSing, {});
  Id ttr1 = fx::addOwner(m, gdt::kind::kTtr1, {});
  Id outside = fx::addOwner(m, gdt::kind::kSing, {});
  Id sing2 = fx::addOwner(m, gdt::kind::kSing, {});
  Id prof = fx::addOwner(m, gdt::kind::kProf, {});
  // A point in the set that is not a tolerancing element, so no walk may return it.
  Id plain = m.create(model::type::kPoint, 1);
  // The elements are listed out of id order on purpose, so a walk in the order of this list would
  // not pass as one in id order.
  fx::ToleranceSet set = fx::addToleranceSet(m, 100, {}, {prof, sing1, sing2, ttr1, plain});
  fx::ToleranceSet other = fx::addToleranceSet(m, 100, {}, {outside});

  // The whole walk from `cursor`, each call's done word checked.
  std::vector<Id> walk(Id s, std::int32_t kind, Id cursor = 0) {
    std::vector<Id> out;
    // Twenty calls are far more than the sets here need, at most five including the closing one. A
    // walk that keeps returning elements ends in a failure instead of hanging the test.
    for (int guard = 0; guard < 20; ++guard) {
      std::int32_t found = -1, done = -1;
      EXPECT_EQ(gt3sss(kModel, s, kind, cursor, found, done, err), 0);
      if (done == 1) {
        // The call that says done carries no element. The last element comes from the call before
        // it, with done still 0.
        EXPECT_EQ(found, 0);
        return out;
      }
      EXPECT_EQ(done, 0);
      out.push_back(found);
      cursor = found;
    }
    ADD_FAILURE() << "the walk does not end";
    return out;
  }
};

TEST_F(SetWalk, TheElementsOfAKindComeInIdOrder) {
  // Kind 0 takes tolerancing elements of all kinds. The set was filled as prof, sing1, sing2,
  // ttr1, and prof comes last here because it has the highest id.
  EXPECT_EQ(walk(set.set, 0), (std::vector<Id>{sing1, ttr1, sing2, prof}));
  EXPECT_EQ(walk(set.set, gdt::kind::kSing), (std::vector<Id>{sing1, sing2}));
  EXPECT_EQ(walk(set.set, gdt::kind::kTtr1), std::vector<Id>{ttr1});
  EXPECT_EQ(walk(set.set, gdt::kind::kTtrs), std::vector<Id>{});
  EXPECT_EQ(walk(set.set, 0, ttr1), (std::vector<Id>{sing2, prof}));
  // The cursor does not have to be of the kind asked for: starting behind ttr1, the walk of SING
  // elements passes over sing1 and finds sing2.
  EXPECT_EQ(walk(set.set, gdt::kind::kSing, ttr1), std::vector<Id>{sing2});
  EXPECT_EQ(walk(other.set, 0), std::vector<Id>{outside});
}

TEST_F(SetWalk, ErasedAndMovedElementsLeaveTheWalk) {
  m.erase(ttr1);
  ASSERT_TRUE(m.setOwningSet(sing1, other.set));
  EXPECT_EQ(walk(set.set, 0), (std::vector<Id>{sing2, prof}));
  // The moved element joined this set last but comes first, since its id is lower than that of the
  // element already there.
  EXPECT_EQ(walk(other.set, gdt::kind::kSing), (std::vector<Id>{sing1, outside}));
  // The cursor is only an id to go past, so a caller may erase the element it has just been given
  // and still go on.
  EXPECT_EQ(walk(set.set, 0, ttr1), (std::vector<Id>{sing2, prof}));  // an erased cursor
  // An owning set of 0 takes the element out of its set without putting it into another. With
  // sing1 moved away earlier, no SING is left.
  ASSERT_TRUE(m.setOwningSet(sing2, 0));
  EXPECT_EQ(walk(set.set, gdt::kind::kSing), std::vector<Id>{});
}

// An id that is not live gives kNoElement. A live element that is no set gives kBadArgument, as do
// a kind or a cursor below 0.
TEST_F(SetWalk, ASetThatIsNotLiveOrABadWordFails) {
  const Id erasedSet = fx::addToleranceSet(m, 100, {}, {}).set;
  m.erase(erasedSet);
  struct Case {
    const char* what;
    Id set;
    std::int32_t kind;
    Id cursor;
    std::int32_t code;
  };
  const Case cases[] = {
      {"set 0", 0, 0, 0, code::kNoElement},
      {"an erased set", erasedSet, 0, 0, code::kNoElement},
      {"an element that is no set", sing1, 0, 0, code::kBadArgument},
      {"a kind below 0", set.set, -1, 0, code::kBadArgument},
      {"a cursor below 0", set.set, 0, -4, code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The found word is expected back as 0, so a caller that misses the status does not take a
    // leftover id for an element. The done word is not checked here.
    std::int32_t found = 9, done = 9;
    EXPECT_EQ(gt3sss(kModel, c.set, c.kind, c.cursor, found, done, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(found, 0);
  }
}

TEST_F(SetWalk, AnErasedSetTakesItsWalkWithIt) {
  m.erase(set.set);
  // The set's elements may join another set, and only that one's walk has them.
  ASSERT_TRUE(m.setOwningSet(sing1, other.set));
  EXPECT_EQ(walk(other.set, 0), (std::vector<Id>{sing1, outside}));
  // Asked directly, the model answers 0 for an erased set, as it does at the end of a walk, while
  // the service gt3sss turns the same set into an error.
  EXPECT_EQ(m.nextOfSet(set.set, 0, 0), 0);
}

}  // namespace
}  // namespace minihost
