// The host drafting groups and the geometry relation: the model's groups, gyregp, asrcbeg, and
// the fixtures that build groups, application groups, dimension annotations and name labels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;

class DraftingGroups : public ::testing::Test, public HostFixture {
 protected:
  Id a = fx::addOtherAnnotation(m);
  Id b = fx::addOtherAnnotation(m);
  Id c = fx::addOtherAnnotation(m);
  Id loner = fx::addOtherAnnotation(m);

  // The members of a group as the model walks it from its leader.
  std::vector<Id> groupOf(Id e) {
    std::vector<Id> out;
    for (Id g = m.draftingLeader(e); g != 0; g = m.nextInDraftingGroup(g)) out.push_back(g);
    return out;
  }
};

// --- The model's groups ------------------------------------------------------------------------

TEST_F(DraftingGroups, MembersKeepTheOrderTheyJoinedAndTheFirstLeads) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {b, a, c}));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{b, a, c}));
  EXPECT_EQ(m.draftingLeader(c), b);
  EXPECT_EQ(m.draftingGroupSize(a), 3);
  EXPECT_EQ(m.draftingLeader(loner), 0);
  EXPECT_EQ(m.draftingGroupSize(loner), 0);
}

TEST_F(DraftingGroups, LeavingKeepsTheOthersInOrderAndTheNextLeads) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b, c}));
  ASSERT_TRUE(m.leaveDraftingGroup(b));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{a, c}));
  ASSERT_TRUE(m.leaveDraftingGroup(a));
  EXPECT_EQ(groupOf(c), (std::vector<Id>{c}));
  EXPECT_EQ(m.draftingLeader(a), 0);
  EXPECT_FALSE(m.leaveDraftingGroup(a));
  // The last member leaving ends the group; the element can start a new one.
  ASSERT_TRUE(m.leaveDraftingGroup(c));
  EXPECT_EQ(m.draftingLeader(c), 0);
  ASSERT_TRUE(m.joinDraftingGroup(c, a));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{c, a}));
}

TEST_F(DraftingGroups, AnErasedMemberLeavesItsGroup) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b, c}));
  m.erase(a);
  EXPECT_EQ(groupOf(b), (std::vector<Id>{b, c}));
  m.erase(c);
  EXPECT_EQ(groupOf(b), (std::vector<Id>{b}));
}

TEST_F(DraftingGroups, JoiningIsRefusedWithoutChange) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b}));
  const Id gone = fx::addOtherAnnotation(m);
  m.erase(gone);
  EXPECT_FALSE(m.joinDraftingGroup(c, b));     // b is in a group already
  EXPECT_FALSE(m.joinDraftingGroup(a, a));     // so is a
  EXPECT_FALSE(m.joinDraftingGroup(a, gone));  // not live
  EXPECT_FALSE(m.joinDraftingGroup(gone, c));
  EXPECT_FALSE(m.joinDraftingGroup(0, c));
  EXPECT_EQ(groupOf(a), (std::vector<Id>{a, b}));
  EXPECT_EQ(m.draftingLeader(c), 0);
  // A group fixture refuses a member given twice or grouped already, and makes nothing.
  EXPECT_FALSE(fx::addDraftingGroup(m, {c, loner, c}));
  EXPECT_FALSE(fx::addDraftingGroup(m, {c, b}));
  EXPECT_FALSE(fx::addDraftingGroup(m, {}));
  EXPECT_EQ(m.draftingLeader(c), 0);
  EXPECT_EQ(m.draftingLeader(loner), 0);
  // A group of one is a group.
  ASSERT_TRUE(fx::addDraftingGroup(m, {loner}));
  EXPECT_EQ(groupOf(loner), (std::vector<Id>{loner}));
}

// --- gyregp ---------------------------------------------------------------------------------

TEST_F(DraftingGroups, GyregpGivesTheWholeGroupLeaderFirst) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {b, a, c}));
  struct Case {
    Id annotation;
    std::int32_t leads;
  };
  for (const Case& k : {Case{b, 1}, Case{a, 0}, Case{c, 0}}) {
    SCOPED_TRACE(k.annotation);
    std::int32_t leads = -1, count = -1, members = -1;
    ASSERT_EQ(gyregp(kModel, k.annotation, leads, count, members, err), 0);
    EXPECT_EQ(leads, k.leads);
    EXPECT_EQ(count, 3);
    ASSERT_NE(members, 0);
    EXPECT_EQ(takeStackThroughServices(members), (std::vector<Id>{b, a, c}));
  }
  EXPECT_EQ(host.ledger().stacks, 0);
}

TEST_F(DraftingGroups, GyregpFollowsTheModelAfterALeaderGoes) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b, c}));
  m.erase(a);
  std::int32_t leads = 0, count = 0, members = 0;
  ASSERT_EQ(gyregp(kModel, b, leads, count, members, err), 0);
  EXPECT_EQ(leads, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(takeStackThroughServices(members), (std::vector<Id>{b, c}));
}

TEST_F(DraftingGroups, GyregpGivesNoStackOutsideAGroup) {
  ASSERT_TRUE(fx::addDraftingGroup(m, {a, b}));
  std::int32_t leads = -1, count = -1, members = -1;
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
  ASSERT_TRUE(m.joinDraftingGroup(a, gone));
  m.erase(gone);
  struct Case {
    std::int32_t model;
    Id annotation;
    std::int32_t code;
  };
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

// --- asrcbeg ------------------------------------------------------------------------------

class GeometryRelation : public ::testing::Test, public HostFixture {
 protected:
  Id axis = m.create(model::type::kFace, 0);
  Id plane = m.create(model::type::kPlane, 0);
  Id other = m.create(model::type::kPlane, 0);
  const std::int32_t words[3] = {0, 0, 0};
  const double g[6] = {0, 0, 1, 0, 0, 0};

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
  m.erase(plane);
  std::int32_t relation = -1;
  EXPECT_EQ(relate(kModel, axis, plane, relation), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(relation, 0);
  EXPECT_EQ(m.geometryRelation(axis, plane), 0);
  EXPECT_EQ(m.geometryRelation(other, plane), 0);
  // A relation of the survivors stays.
  m.setGeometryRelation(axis, other, 5);
  m.erase(m.create(model::type::kPlane, 0));
  EXPECT_EQ(m.geometryRelation(other, axis), 5);
}

TEST_F(GeometryRelation, RefusesNoElementAndNoModel) {
  struct Case {
    std::int32_t model;
    Id x, y;
    std::int32_t code;
  };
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
  ASSERT_NE(m.findLink(g.toAttached), nullptr);
  ASSERT_NE(m.findLink(g.toBase), nullptr);
  EXPECT_EQ(m.findLink(g.toAttached)->holder, base);
  EXPECT_EQ(m.findLink(g.toAttached)->cls, gdt::rel::kLinkGroupAttached);
  EXPECT_EQ(m.findLink(g.toAttached)->target, attached);
  EXPECT_EQ(m.findLink(g.toBase)->holder, attached);
  EXPECT_EQ(m.findLink(g.toBase)->cls, gdt::rel::kLinkGroupBase);
  EXPECT_EQ(m.findLink(g.toBase)->target, base);
}

TEST_F(DraftingFixtures, ADanglingGroupLinkReadsWithTarget0) {
  const Id a = fx::addOtherAnnotation(m);
  const Id before = m.lastId();
  const model::LinkId l = fx::addDanglingGroupLink(m, a, gdt::rel::kLinkGroupBase);
  std::int32_t link = 0, end = 0, cls = 0, target = -1, state = 0, word = 0;
  ASSERT_EQ(gmlesc(kModel, a, 0, link, end, err), 0);
  EXPECT_EQ(link, l);
  ASSERT_EQ(t3granl(kModel, a, link, cls, target, state, word, err), 0);
  EXPECT_EQ(cls, gdt::rel::kLinkGroupBase);
  EXPECT_EQ(target, 0);
  EXPECT_EQ(m.find(before + 1), nullptr);  // the target made for it is gone
}

TEST_F(DraftingFixtures, ADimensionAnnotationIsTheOwnersNextDraftingElement) {
  const Id owner = fx::addOwner(m, gdt::kind::kSing, {});
  const Id satellite = fx::addSize(m, owner, 0, 1, {2}, 0.0, 0.1);
  const std::int32_t n = m.find(satellite)->application()->number;
  const Id main = fx::addMainAnnotation(m, owner, n);
  const Id dimension = fx::addDimensionAnnotation(m, owner, n);
  std::int32_t count = 0, targets = 0, links = 0;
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
  EXPECT_EQ(m.record(label, gdt::rel::kRecordNameLabel), nullptr);
  Id there = 0, back = 0;
  model::LinkId l1 = 0, l2 = 0;
  ASSERT_EQ(t3grcsa(kModel, element, gdt::rel::kLinkNameLabel, 0, 1, &there, &l1, err), 0);
  ASSERT_EQ(t3grcsa(kModel, label, gdt::rel::kLinkNameLabel, 0, 1, &back, &l2, err), 0);
  EXPECT_EQ(there, label);
  EXPECT_EQ(back, element);
}

}  // namespace
}  // namespace minihost
