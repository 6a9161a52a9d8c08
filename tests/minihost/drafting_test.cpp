// The host drafting groups and the geometry relation: the model's groups, gyregp, asrcbeg, and
// the fixtures that build groups, application groups, dimension annotations and name labels.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;

class DraftingGroups : public ::testing::Test, public HostFixture {
 protected:
  // Created for each test after HostFixture has made the model. The loner stays out of the groups
  // unless a test puts it in, which shows that an operation does not reach beyond its group.
  Id a = fx::addOtherAnnotation(m);
  Id b = fx::addOtherAnnotation(m);
  Id c = fx::addOtherAnnotation(m);
  Id loner = fx::addOtherAnnotation(m);

  // The members of a group as the model walks it from its leader.
  std::vector<Id> groupOf(Id e) {
    // Works from any member, since it goes to the leader first. Both an element without a group
    // and the end of the chain give 0, so the former yields an empty list.
    std::vector<Id> out;
    for (Id g = m.draftingLeader(e); g != 0; g = m.nextInDraftingGroup(g)) out.push_back(g);
    return out;
  }
};

// --- The model's groups ------------------------------------------------------------------------

TEST_F(DraftingGroups, MembersKeepTheOrderTheyJoinedAndTheFirstLeads) {
  // b was created after a but is named first, so the order checked here is that of joining and not
  // that of the ids.
  ASSERT_TRUE(fx::addDraftingGroup(m, {b, a, c}));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{b, a, c}));
  EXPECT_EQ(m.draftingLeader(c), b);
  // The size includes the leader: b with its members a and c makes 3.
  EXPECT_EQ(m.draftingGroupSize(a), 3);
  EXPECT_EQ(m.draftingLeader(loner), 0);
  EXPECT_EQ(m.draftingGroupSize(loner), 0);
}

TEST_F(DraftingGroups, AMemberLeavesInOrderAndAnOwnerDissolvesItsGroup) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b, c, loner}));
  // b stands in the middle, so its neighbours have to be linked to each other: the walk goes from
  // a straight to c, and the size falls from 4 to 3.
  ASSERT_TRUE(m.leaveDraftingGroup(b));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{a, c, loner}));
  EXPECT_EQ(m.draftingGroupSize(c), 3);
  // Leaving twice is reported as false, because b no longer has a group to leave.
  EXPECT_FALSE(m.leaveDraftingGroup(b));
  // The owner leaving frees every member.
  ASSERT_TRUE(m.leaveDraftingGroup(a));
  for (Id e : {a, c, loner}) {
    EXPECT_EQ(m.draftingLeader(e), 0) << e;
    EXPECT_EQ(m.draftingGroupSize(e), 0) << e;
    EXPECT_EQ(m.nextInDraftingGroup(e), 0) << e;
  }
  // The last member leaving frees the owner too; the members are free to make new groups.
  ASSERT_TRUE(m.joinDraftingGroup(c, a));
  // A group of one does not exist: when a leaves, c would be alone, so c is freed as well and can
  // join loner next.
  ASSERT_TRUE(m.leaveDraftingGroup(a));
  EXPECT_EQ(m.draftingLeader(c), 0);
  ASSERT_TRUE(m.joinDraftingGroup(loner, c));
  EXPECT_EQ(groupOf(c), (std::vector<Id>{loner, c}));
}

TEST_F(DraftingGroups, AnErasedElementLeavesAsIfItLeft) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b, c, loner}));
  // An erased member is taken out of the chain like one that leaves. Without that the walk would
  // reach an id that is no longer live.
  m.erase(c);
  EXPECT_EQ(groupOf(b), (std::vector<Id>{a, b, loner}));
  // a owns the group, so erasing it frees b and loner rather than making one of them the new
  // leader.
  m.erase(a);
  EXPECT_EQ(m.draftingLeader(b), 0);
  EXPECT_EQ(m.draftingLeader(loner), 0);
  EXPECT_EQ(m.nextInDraftingGroup(b), 0);
}

TEST_F(DraftingGroups, JoiningIsRefusedWithoutChange) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b}));
  // An id that was valid once and is not live any more, as opposed to 0, which never names an
  // element.
  const Id gone = fx::addOtherAnnotation(m);
  m.erase(gone);
  EXPECT_FALSE(m.joinDraftingGroup(c, b));  // b is in a group already
  EXPECT_FALSE(m.joinDraftingGroup(c, a));  // so is a, which owns it
  EXPECT_FALSE(m.joinDraftingGroup(b, c));  // b is a member of a's group
  EXPECT_FALSE(m.joinDraftingGroup(a, a));  // no group of one
  EXPECT_FALSE(m.joinDraftingGroup(c, c));
  EXPECT_FALSE(m.joinDraftingGroup(a, gone));  // not live
  EXPECT_FALSE(m.joinDraftingGroup(gone, c));
  EXPECT_FALSE(m.joinDraftingGroup(0, c));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{a, b}));
  EXPECT_EQ(m.draftingLeader(c), 0);
  // A group fixture refuses a member given twice or grouped already, and fewer than two, and
  // makes nothing.
  EXPECT_FALSE(fx::addDraftingGroup(m, {c, loner, c}));
  EXPECT_FALSE(fx::addDraftingGroup(m, {c, b}));
  EXPECT_FALSE(fx::addDraftingGroup(m, {}));
  EXPECT_FALSE(fx::addDraftingGroup(m, {loner}));
  // After the four refused fixtures neither free annotation may have been put into a group, not
  // even for the part of the list that was acceptable.
  EXPECT_EQ(m.draftingLeader(c), 0);
  EXPECT_EQ(m.draftingLeader(loner), 0);
}

// --- gyregp, gycgrp, gydgrp -------------------------------------------------------------------

// The host group services on annotations a to d, e an annotation kept out of every group, p a
// point, x an erased annotation and 0 no element, new ones for each case. Each case runs its
// steps in order, each with the code it ends with (0: success), and then reads every annotation
// with gyregp.
class HostGroupServices : public ::testing::Test, public HostFixture {
 protected:
  // The positions match the letters in the string that of() searches, so the two must be kept in
  // the same order. reading() also relies on a to e being the first five.
  std::array<Id, 7> named{};  // a, b, c, d, e, p, x

  // Called once for each case. New elements replace the old ids, so groups left by an earlier case
  // cannot influence the next one, although the old elements stay in the model.
  void name() {
    for (std::size_t i = 0; i < 5; ++i) named[i] = fx::addOtherAnnotation(m);
    named[5] = m.create(model::type::kPoint, 0);
    named[6] = fx::addOtherAnnotation(m);
    m.erase(named[6]);
  }
  // A letter outside the list gives 0; the cases write '0' when they mean no element.
  Id of(char n) const {
    const std::string_view names = "abcdepx";
    const std::size_t i = names.find(n);
    return i == std::string_view::npos ? 0 : named[i];
  }
  // What gyregp gives for an element, written as the cases write it: "+bc" an owner with its
  // members b and c, "a" a member of a's group, "" no group, "gone" the failure for an erased
  // element.
  std::string reading(Id e) {
    // The outputs start at -1, so the zeros demanded of a failing call have to be written by
    // gyregp. "gone" stands for the missing-element code together with three zeros, and a failure
    // of another sort reads as "failed".
    std::int32_t leads = -1, count = -1, members = -1, code = 0;
    if (gyregp(kModel, e, leads, count, members, code) != 0)
      return code == code::kNoElement && leads == 0 && count == 0 && members == 0 ? "gone"
                                                                                  : "failed";
    if (leads != 0 && leads != 1) return "leads " + std::to_string(leads);
    // A nonzero members is a stack that the caller has to give back. Taking it here is what lets
    // the test expect no stack in the ledger at the end.
    const std::vector<Id> ids =
        members != 0 ? takeStackThroughServices(members) : std::vector<Id>{};
    if (static_cast<std::int32_t>(ids.size()) != count) return "count differs";
    std::string out = leads == 1 ? "+" : "";
    // Turns an id into its letter by its position: index 2 gives 'a' + 2, which is 'c'. An id
    // outside a to e becomes '?', so a foreign member shows in the result instead of being
    // dropped.
    for (Id id : ids) {
      const auto at = std::find(named.begin(), named.begin() + 5, id);
      out += at == named.begin() + 5 ? '?' : static_cast<char>('a' + (at - named.begin()));
    }
    return out;
  }
};

TEST_F(HostGroupServices, JoinLeaveAndRead) {
  enum class Op : std::uint8_t { Join, Leave, Erase };
  struct Step {
    Op op;
    char first, second;
    std::int32_t code;
  };
  // The owner comes first, as in gycgrp, and the code defaults to 0 for a step that should
  // succeed.
  const auto join = [](char owner, char member, std::int32_t code = 0) {
    return Step{Op::Join, owner, member, code};
  };
  const auto leave = [](char e, std::int32_t code = 0) { return Step{Op::Leave, e, 0, code}; };
  const auto erase = [](char e) { return Step{Op::Erase, e, 0, 0}; };
  constexpr std::int32_t kRefused = code::kGroupRefused;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::array<const char*, 5> read;  // a to e
  };
  // In the first case c, b and d join a in that order, so a reads "+cbd" and the members each read
  // "a", while e reads as empty. Joining the same owner again succeeds and moves nothing, but
  // after leaving, a member goes to the end: b leaves "+bc" and joins again as "+cb". Leaving
  // without a group is a success, even for the point.
  const Case cases[] = {
      {"an owner gets its members in the order they joined, a member its owner",
       {join('a', 'c'), join('a', 'b'), join('a', 'd')},
       {"+cbd", "a", "a", "a", ""}},
      {"the same owner again keeps the member where it is",
       {join('a', 'b'), join('a', 'c'), join('a', 'b'), join('a', 'c')},
       {"+bc", "a", "a", "", ""}},
      {"a member of another group is refused",
       {join('a', 'b'), join('c', 'd'), join('c', 'b', kRefused), join('a', 'd', kRefused)},
       {"+b", "a", "+d", "c", ""}},
      {"a member that owns a group is refused, and no group is made for the owner",
       {join('a', 'b'), join('c', 'a', kRefused), join('b', 'a', kRefused)},
       {"+b", "a", "", "", ""}},
      {"an owner that is a member of another group is refused",
       {join('a', 'b'), join('b', 'c', kRefused)},
       {"+b", "a", "", "", ""}},
      {"owner = member is refused, in a group or not",
       {join('a', 'a', kRefused), join('b', 'c'), join('b', 'b', kRefused),
        join('c', 'c', kRefused)},
       {"", "+c", "b", "", ""}},
      {"a member leaves and the others keep their order",
       {join('a', 'b'), join('a', 'c'), join('a', 'd'), leave('c')},
       {"+bd", "a", "", "a", ""}},
      {"a member that left joins again at the end",
       {join('a', 'b'), join('a', 'c'), leave('b'), join('a', 'b')},
       {"+cb", "a", "a", "", ""}},
      {"an owner left alone reads as in no group",
       {join('a', 'b'), leave('b')},
       {"", "", "", "", ""}},
      {"an owner left alone by an erase", {join('a', 'b'), erase('b')}, {"", "gone", "", "", ""}},
      {"an erased member leaves and the others keep their order",
       {join('a', 'b'), join('a', 'c'), join('a', 'd'), erase('b')},
       {"+cd", "gone", "a", "a", ""}},
      {"the owner dissolves its group through gydgrp, every member free",
       {join('a', 'b'), join('a', 'c'), join('a', 'd'), leave('a'), join('c', 'b')},
       {"", "c", "+b", "", ""}},
      {"the owner dissolves its group through an erase, every member free",
       {join('a', 'b'), join('a', 'c'), join('a', 'd'), erase('a'), join('d', 'c'), join('d', 'b')},
       {"gone", "d", "d", "+cb", ""}},
      {"an element in no group leaves and nothing changes",
       {join('a', 'b'), leave('e'), leave('c'), leave('p')},
       {"+b", "a", "", "", ""}},
      {"no element, an erased one and one that is no annotation",
       {join('a', 'b'), join('0', 'c', code::kNoElement), join('a', '0', code::kNoElement),
        join('x', 'c', code::kNoElement), join('a', 'x', code::kNoElement),
        join('a', 'p', code::kNotAnAnnotation), join('p', 'c', code::kNotAnAnnotation),
        leave('0', code::kNoElement), leave('x', code::kNoElement)},
       {"+b", "a", "", "", ""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    name();
    for (const Step& step : k.steps) {
      SCOPED_TRACE(::testing::Message() << "step " << step.first << step.second);
      // Taken before each step, so a refused step is compared with the state the preceding steps
      // left and not with the start of the case.
      const fx::ModelSnapshot before = fx::snapshot(m);
      std::int32_t code = -1;
      int status = 0;
      switch (step.op) {
        case Op::Join: status = gycgrp(kModel, of(step.first), of(step.second), code); break;
        case Op::Leave: status = gydgrp(kModel, of(step.first), code); break;
        // An erase has no status or code to check, so continue goes on with the next step of the
        // loop and skips the checks behind the switch.
        case Op::Erase: m.erase(of(step.first)); continue;
      }
      EXPECT_EQ(status, step.code == 0 ? 0 : 1);
      // A refusal must leave the whole model unchanged. In particular, a refused gycgrp may not
      // leave a group begun for the owner.
      if (step.code != 0) {
        EXPECT_EQ(code, step.code);
        EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
      }
    }
    for (char n : std::string_view("abcde")) {
      const std::size_t i = static_cast<std::size_t>(n - 'a');
      EXPECT_EQ(reading(of(n)), k.read[i]) << n;
    }
    // Reading an annotation in a group brings a stack, so this shows both that they were given
    // back and that gyregp left none behind for annotations without a group or gone.
    EXPECT_EQ(host.ledger().stacks, 0);
  }
}

TEST_F(DraftingGroups, GyregpGivesNoStackOutsideAGroup) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b}));
  std::int32_t leads = -1, count = -1, members = -1;
  // A group exists in the model but loner is not in it. That is a success with count 0, so a
  // caller tells it by the count and not by the status, and has no stack to free.
  ASSERT_EQ(gyregp(kModel, loner, leads, count, members, err), 0);
  EXPECT_EQ(leads, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(members, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(host.ledger().stacks, 0);
}

TEST_F(DraftingGroups, GyregpFailsWithAHostCodeForNoAnnotation) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b}));
  const Id gone = fx::addOtherAnnotation(m);
  // Puts the annotation into a's group before it is erased. Having been a member must not make the
  // dead id readable.
  ASSERT_TRUE(m.joinDraftingGroup(a, gone));
  m.erase(gone);
  struct Case {
    std::int32_t model;
    Id annotation;
    std::int32_t code;
  };
  // The ids are 0, one beyond the last id given out and one erased; the last two cases pair a good
  // annotation with a model that is not there. All of them must set the three outputs to 0 and
  // leave no stack.
  for (const Case& k :
       {Case{kModel, 0, code::kNoElement}, Case{kModel, m.lastId() + 5, code::kNoElement},
        Case{kModel, gone, code::kNoElement}, Case{0, a, code::kBadModel},
        Case{kModel + 7, a, code::kBadModel}}) {
    SCOPED_TRACE(::testing::Message() << k.model << "/" << k.annotation);
    std::int32_t leads = -1, count = -1, members = -1;
    err = 0;
    EXPECT_EQ(gyregp(k.model, k.annotation, leads, count, members, err), 1);
    EXPECT_EQ(err, k.code);
    EXPECT_EQ(leads, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(members, 0);
  }
  EXPECT_EQ(host.ledger().stacks, 0);
}

TEST_F(HostGroupServices, NoModelFailsWithAHostCodeAndChangesNothing) {
  name();
  // The group gives both refused calls something to change: an accepted gycgrp would make a read
  // "+bc", and an accepted gydgrp would dissolve the group. The readings at the end exclude both.
  ASSERT_EQ(gycgrp(kModel, of('a'), of('b'), err), 0);
  for (std::int32_t model : {0, kNoModel}) {
    SCOPED_TRACE(model);
    err = 0;
    EXPECT_EQ(gycgrp(model, of('a'), of('c'), err), 1);
    EXPECT_EQ(err, code::kBadModel);
    err = 0;
    EXPECT_EQ(gydgrp(model, of('a'), err), 1);
    EXPECT_EQ(err, code::kBadModel);
  }
  EXPECT_EQ(reading(of('a')), "+b");
  EXPECT_EQ(reading(of('c')), "");
}

// --- asrcbeg ------------------------------------------------------------------------------

class GeometryRelation : public ::testing::Test, public HostFixture {
 protected:
  // The elements come from the model, while words and g below are the same for every call. A
  // difference in the result can therefore come only from the pair of ids.
  Id axis = m.create(model::type::kFace, 0);
  Id plane = m.create(model::type::kPlane, 0);
  Id other = m.create(model::type::kPlane, 0);
  const std::int32_t words[3] = {0, 0, 0};
  const double g[6] = {0, 0, 1, 0, 0, 0};

  // The 3 beside x and the 4 beside y stay as they are when a test exchanges the elements. The
  // three status codes of interest, success, missing element and missing model, depend on model, x
  // and y.
  int relate(std::int32_t model, Id x, Id y, std::int32_t& relation) {
    return asrcbeg(model, x, 3, words, g, g, g, y, 4, words, g, g, g, relation, err);
  }
};

TEST_F(GeometryRelation, IsWhatAFixtureSetForThePairAndNot5Otherwise) {
  m.setGeometryRelation(axis, plane, 5);
  struct Case {
    Id x, y;
    std::int32_t relation;
  };
  // The relation belongs to the pair and not to an order: set for axis and plane, it is also found
  // for plane and axis. A pair without a relation gives 0 as a success, and so does an element
  // with itself.
  for (const Case& k : {Case{axis, plane, 5}, Case{plane, axis, 5}, Case{axis, other, 0},
                        Case{plane, other, 0}, Case{axis, axis, 0}}) {
    SCOPED_TRACE(::testing::Message() << k.x << "-" << k.y);
    std::int32_t relation = -1;
    ASSERT_EQ(relate(kModel, k.x, k.y, relation), 0);
    EXPECT_EQ(relation, k.relation);
  }
  // Setting again replaces the code.
  m.setGeometryRelation(plane, axis, 2);
  std::int32_t relation = -1;
  ASSERT_EQ(relate(kModel, axis, plane, relation), 0);
  EXPECT_EQ(relation, 2);
}

TEST_F(GeometryRelation, AnErasedElementFailsAndTakesItsRelationsAlong) {
  m.setGeometryRelation(axis, plane, 5);
  m.setGeometryRelation(other, plane, 5);
  // plane is in both relations, once as the second element given for axis and once for other, so
  // its erase has to remove more than one.
  m.erase(plane);
  std::int32_t relation = -1;
  EXPECT_EQ(relate(kModel, axis, plane, relation), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(relation, 0);
  // Asks the model directly, because asrcbeg already fails for the erased plane and so cannot show
  // whether the stored relation is gone.
  EXPECT_EQ(m.geometryRelation(axis, plane), 0);
  EXPECT_EQ(m.geometryRelation(other, plane), 0);
  // A relation of the survivors stays.
  m.setGeometryRelation(axis, other, 5);
  // Creates a plane that has no relation and erases it at once. The relation between axis and
  // other must survive, which shows that an erase removes just those of the erased element.
  m.erase(m.create(model::type::kPlane, 0));
  EXPECT_EQ(m.geometryRelation(other, axis), 5);
}

TEST_F(GeometryRelation, RefusesNoElementAndNoModel) {
  struct Case {
    std::int32_t model;
    Id x, y;
    std::int32_t code;
  };
  // The third case uses the id after the last one given out, which is not an element yet. The last
  // case has two good elements, so its refusal can come from the model alone.
  for (const Case& k :
       {Case{kModel, 0, plane, code::kNoElement}, Case{kModel, axis, 0, code::kNoElement},
        Case{kModel, axis, m.lastId() + 1, code::kNoElement},
        Case{0, axis, plane, code::kBadModel}}) {
    std::int32_t relation = -1;
    err = 0;
    EXPECT_EQ(relate(k.model, k.x, k.y, relation), 1);
    EXPECT_EQ(err, k.code);
    EXPECT_EQ(relation, 0);
  }
}

// --- Fixtures of the drafting relations -------------------------------------------------------

class DraftingFixtures : public ::testing::Test, public HostFixture {};

TEST_F(DraftingFixtures, ApplicationGroupLinksPointBothWays) {
  const Id base = fx::addOtherAnnotation(m);
  const Id attached = fx::addOtherAnnotation(m);
  const fx::ApplicationGroup g = fx::addApplicationGroup(m, base, attached);
  // Asserted before the links are read, since findLink gives a null pointer for a link that is not
  // there.
  ASSERT_NE(m.findLink(g.toAttached), nullptr);
  ASSERT_NE(m.findLink(g.toBase), nullptr);
  // The base holds the link that leads to the attached annotation, and the attached one holds the
  // link back. The two have different classes, so from either end the class tells which role the
  // other element has.
  EXPECT_EQ(m.findLink(g.toAttached)->holder, base);
  EXPECT_EQ(m.findLink(g.toAttached)->cls, gdt::rel::kLinkGroupAttached);
  EXPECT_EQ(m.findLink(g.toAttached)->target, attached);
  EXPECT_EQ(m.findLink(g.toBase)->holder, attached);
  EXPECT_EQ(m.findLink(g.toBase)->cls, gdt::rel::kLinkGroupBase);
  EXPECT_EQ(m.findLink(g.toBase)->target, base);
}

TEST_F(DraftingFixtures, ADanglingGroupLinkReadsWithTarget0) {
  const Id a = fx::addOtherAnnotation(m);
  // The fixture creates a target for the link and erases it again. That target gets the id after
  // this one, which the last check uses to make sure that it is no longer live.
  const Id before = m.lastId();
  const model::LinkId l = fx::addDanglingGroupLink(m, a, gdt::rel::kLinkGroupBase);
  std::int32_t link = 0, end = 0, cls = 0, target = -1, state = 0, word = 0;
  // Starting from 0 gives the first link of the annotation. The link is still listed although its
  // target is gone.
  ASSERT_EQ(gmlesc(kModel, a, 0, link, end, err), 0);
  EXPECT_EQ(link, l);
  // A lost target is no failure: the call succeeds, keeps the class and gives 0 as the target. The
  // variable starts at -1 so that the 0 has to come from the call.
  ASSERT_EQ(t3granl(kModel, a, link, cls, target, state, word, err), 0);
  EXPECT_EQ(cls, gdt::rel::kLinkGroupBase);
  EXPECT_EQ(target, 0);
  EXPECT_EQ(m.find(before + 1), nullptr);  // the target made for it is gone
}

TEST_F(DraftingFixtures, ADimensionAnnotationIsTheOwnersNextDraftingElement) {
  const Id owner = fx::addOwner(m, gdt::kind::kSing, {});
  const Id satellite = fx::addSize(m, owner, 0, 1, {2}, 0.0, 0.1);
  // The number of the size's application ties the two annotations below to it; the same number
  // then picks the class in ownerToDrafting.
  const std::int32_t n = m.find(satellite)->application()->number;
  // The main annotation is made before the dimension, and the owner's links keep that order:
  // position 1 is main and position 2 is the dimension.
  const Id main = fx::addMainAnnotation(m, owner, n);
  const Id dimension = fx::addDimensionAnnotation(m, owner, n);
  std::int32_t count = 0, targets = 0, links = 0;
  // Gives the targets and the links as two stacks. Both have to be released with gusend, also
  // where the test looks at the targets only. Positions on a stack count from 1.
  ASSERT_EQ(gt3xae1(kModel, owner, gdt::rel::ownerToDrafting(n), count, targets, links, err), 0);
  ASSERT_EQ(count, 2);
  Id second = 0;
  ASSERT_EQ(gusrea(targets, 2, &second, err), 0);
  EXPECT_EQ(second, dimension);
  Id first = 0;
  ASSERT_EQ(gusrea(targets, 1, &first, err), 0);
  EXPECT_EQ(first, main);
  ASSERT_EQ(gusend(targets, err), 0);
  ASSERT_EQ(gusend(links, err), 0);
  EXPECT_EQ(m.find(dimension)->type, model::type::kOtherAnnotation);
  std::int32_t defined = 0, a = 0, b = 0, c = 0, d = 0;
  // Both annotations are drafting elements of the owner, and the dimension record is what tells
  // them apart. Where it is absent the call still succeeds and defined is 0, so the status alone
  // is not enough.
  ASSERT_EQ(gmdrdl(kModel, dimension, gdt::rel::kRecordDimension, defined, a, b, c, d, err), 0);
  EXPECT_EQ(defined, 1);
  ASSERT_EQ(gmdrdl(kModel, main, gdt::rel::kRecordDimension, defined, a, b, c, d, err), 0);
  EXPECT_EQ(defined, 0);
  fx::excludeFromGroups(m, main);
  EXPECT_TRUE(m.hasMark(main, gdt::rel::kRecordNoGroup));
}

TEST_F(DraftingFixtures, ANameLabelPairIsARecordAndLinksBothWays) {
  const Id element = fx::addOtherAnnotation(m);
  const Id label = fx::addOtherAnnotation(m);
  fx::addNameLabel(m, element, label, 2, 1.5, -0.25);
  // The counts go in as the room in the arrays and come back as the numbers stored: 3 becomes 1
  // for the integers and 2 for the doubles. The kinds without an array go in as 0.
  std::int32_t defined = 0, nInt = 3, nR4 = 0, nR8 = 3, nText = 0;
  std::int32_t ints[3]{};
  double reals[3]{};
  ASSERT_EQ(gmdrdv(kModel, element, gdt::rel::kRecordNameLabel, defined, nInt, ints, nR4, nullptr,
                   nR8, reals, nText, gdt::Text{}, err),
            0);
  EXPECT_EQ(defined, 1);
  ASSERT_EQ(nInt, 1);
  EXPECT_EQ(ints[0], 2);
  ASSERT_EQ(nR8, 2);
  EXPECT_EQ(reals[0], 1.5);
  EXPECT_EQ(reals[1], -0.25);
  // The record stands on the element alone. From the label it can be reached by following the link
  // back.
  EXPECT_EQ(m.record(label, gdt::rel::kRecordNameLabel), nullptr);
  Id there = 0, back = 0;
  model::LinkId l1 = 0, l2 = 0;
  // Both directions use the same link class, unlike the application groups, so the class does not
  // tell the element from its label; the record does. Each call has room for one target and one
  // link.
  ASSERT_EQ(t3grcsa(kModel, element, gdt::rel::kLinkNameLabel, 0, 1, &there, &l1, err), 0);
  ASSERT_EQ(t3grcsa(kModel, label, gdt::rel::kLinkNameLabel, 0, 1, &back, &l2, err), 0);
  EXPECT_EQ(there, label);
  EXPECT_EQ(back, element);
}

}  // namespace
}  // namespace minihost
