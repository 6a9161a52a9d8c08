// The drafting group reader and the zone-plane query, called by name through the binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class DraftingGroup : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
  }
  minihost::model::Model& m() { return host().model(); }
  // A tolerance of the box owner with its main annotation; its satellite in `satellite`.
  Id tolerance(std::int32_t c, Id* satellite = nullptr) {
    const Id s = fx::addType2(m(), part.owner, c, 1, {0, 0}, {0.05});
    if (satellite) *satellite = s;
    return fx::addMainAnnotation(m(), part.owner, 1201 + 10 * c);
  }
  struct Result {
    std::int32_t status = -1, leader = -1, count = -1, source = -2;
    std::vector<Id> members;
  };
  template <class Entry>
  Result group(Id a) {
    Result r;
    std::int32_t list = 0;
    r.status = module().call<Entry>(kModel, a, r.leader, r.count, list, r.source, err);
    r.members = takeIds(host(), list);
    return r;
  }
  fx::BoxPart part;
  std::int32_t err = -1;
};

TEST_F(DraftingGroup, MembersWithANameLabelAreDroppedInMode0Only) {
  Id labelled = 0, later = 0;
  const Id a = tolerance(0), b = tolerance(1, &labelled), c = tolerance(2, &later);
  m().setMark(labelled, rel::kRecordNameLabel);
  ASSERT_TRUE(fx::addDraftingGroup(m(), {a, b, c}));
  // The owner reads its members without itself.
  const Result r0 = group<exp::GT3RGP>(a);
  EXPECT_EQ(r0.status, 0);
  EXPECT_EQ(r0.source, 1);
  EXPECT_EQ(r0.leader, 1);
  EXPECT_EQ(r0.members, (std::vector<Id>{c}));
  EXPECT_EQ(r0.count, 1);
  for (const Result& r : {group<exp::GT3RGP1>(a), group<exp::GT3RGP2>(a)}) {
    EXPECT_EQ(r.members, (std::vector<Id>{b, c}));  // order kept
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.source, 1);
  }
  // A member reads its owner; a member with a name label is no group in mode 0.
  for (const Result& r : {group<exp::GT3RGP>(c), group<exp::GT3RGP1>(c), group<exp::GT3RGP2>(c)}) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.leader, 0);
    EXPECT_EQ(r.members, std::vector<Id>{a});
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.source, 1);
  }
  EXPECT_EQ(group<exp::GT3RGP>(b).source, -1);
  EXPECT_EQ(group<exp::GT3RGP1>(b).members, std::vector<Id>{a});
  // An owner whose members all have a name label reads as in no group.
  m().setMark(later, rel::kRecordNameLabel);
  const Result none = group<exp::GT3RGP>(a);
  EXPECT_EQ(none.source, -1);
  EXPECT_EQ(none.leader, 0);
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.members.empty());
  expectBalanced();
}

TEST_F(DraftingGroup, NoGroupForSecondariesExcludedOnesAndNoLinks) {
  const Id a = tolerance(0);
  const Id secondary = fx::addSecondaryAnnotation(m(), a);
  for (const Result& r : {group<exp::GT3RGP>(secondary), group<exp::GT3RGP1>(secondary),
                          group<exp::GT3RGP2>(secondary)}) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.source, -1);
    EXPECT_TRUE(r.members.empty());
  }
  // No links at all and no host group: a normal return, for a type-37 annotation too.
  const Id bare = m().create(minihost::model::type::kAnnotation, 1);
  const Result none = group<exp::GT3RGP>(bare);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.source, -1);
  EXPECT_EQ(err, 0);
  // Record 106 exempts in modes 0 and 2.
  const Id b = tolerance(1), c = tolerance(2);
  ASSERT_TRUE(fx::addDraftingGroup(m(), {b, c}));
  fx::excludeFromGroups(m(), b);
  EXPECT_EQ(group<exp::GT3RGP>(b).source, -1);
  EXPECT_EQ(group<exp::GT3RGP2>(b).source, -1);
  EXPECT_EQ(group<exp::GT3RGP1>(b).source, 1);
}

TEST_F(DraftingGroup, ApplicationLinks) {
  const Id base = fx::addOtherAnnotation(m());
  const Id attached = fx::addOtherAnnotation(m());
  fx::addApplicationGroup(m(), base, attached);
  // The attached annotation: its base, as a group of the links.
  const Result fromAttached = group<exp::GT3RGP>(attached);
  EXPECT_EQ(fromAttached.source, 0);
  EXPECT_EQ(fromAttached.leader, 0);
  EXPECT_EQ(fromAttached.members, std::vector<Id>{base});

  // A base owning a host group, mode 1: its members, then the attached one, then the attached
  // one's members.
  const Id other = fx::addOtherAnnotation(m());
  const Id partner = fx::addOtherAnnotation(m());
  ASSERT_TRUE(fx::addDraftingGroup(m(), {base, other}));
  ASSERT_TRUE(fx::addDraftingGroup(m(), {attached, partner}));
  const Result fromBase = group<exp::GT3RGP1>(base);
  EXPECT_EQ(fromBase.source, 0);
  EXPECT_EQ(fromBase.leader, 1);
  EXPECT_EQ(fromBase.members, (std::vector<Id>{other, attached, partner}));
  EXPECT_EQ(fromBase.count, 3);

  // A group link that lost its target is deleted and adds nothing.
  const Id lonely = fx::addOtherAnnotation(m());
  fx::addDanglingGroupLink(m(), lonely, rel::kLinkGroupBase);
  const Result dangling = group<exp::GT3RGP>(lonely);
  EXPECT_EQ(dangling.status, 0);
  EXPECT_EQ(dangling.source, -1);
  EXPECT_TRUE(m().linksOfClass(lonely, rel::kLinkGroupBase).empty());
}

TEST_F(DraftingGroup, AnAttachedMemberOfAHostGroupBringsItsOwner) {
  // The class-14 link reaches a member of another host group: modes 1 and 2 merge what the
  // host reads for that member, its owner; mode 0 takes the target alone.
  const Id base = fx::addOtherAnnotation(m());
  const Id attached = fx::addOtherAnnotation(m());
  const Id head = fx::addOtherAnnotation(m());
  fx::addApplicationGroup(m(), base, attached);
  ASSERT_TRUE(fx::addDraftingGroup(m(), {head, attached}));
  for (const Result& r : {group<exp::GT3RGP1>(base), group<exp::GT3RGP2>(base)}) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.source, 0);
    EXPECT_EQ(r.leader, 1);
    EXPECT_EQ(r.members, (std::vector<Id>{attached, head}));
    EXPECT_EQ(r.count, 2);
  }
  const Result r0 = group<exp::GT3RGP>(base);
  EXPECT_EQ(r0.source, 0);
  EXPECT_EQ(r0.leader, 1);
  EXPECT_EQ(r0.members, std::vector<Id>{attached});
  expectBalanced();
}

TEST_F(DraftingGroup, FaultSweeps) {
  Id labelled = 0;
  const Id a = tolerance(0), b = tolerance(1, &labelled);
  m().setMark(labelled, rel::kRecordNameLabel);
  ASSERT_TRUE(fx::addDraftingGroup(m(), {a, b}));
  const Id base = fx::addOtherAnnotation(m());
  const Id attached = fx::addOtherAnnotation(m());
  fx::addApplicationGroup(m(), base, attached);
  ASSERT_TRUE(fx::addDraftingGroup(m(), {attached, fx::addOtherAnnotation(m())}));
  std::int32_t leader = 0, count = 0, list = 0, source = 0;
  struct Case {
    const char* entry;
    Id annotation;
    int mode;
  };
  // Each failed call also fails once after its work: a list the host made before it reported
  // the failure is freed all the same.
  for (const Case& c : {Case{"gt3rgp", a, 0}, Case{"gt3rgp", attached, 0}, Case{"gt3rgp1", base, 1},
                        Case{"gt3rgp2", a, 2}}) {
    SCOPED_TRACE(c.entry);
    for (std::int32_t code : {9999, 198})
      sweepFaults(host(), {.routine = c.entry,
                           .call =
                               [&](std::int32_t& e) {
                                 list = 0;
                                 if (c.mode == 0)
                                   return module().call<exp::GT3RGP>(kModel, c.annotation, leader,
                                                                     count, list, source, e);
                                 if (c.mode == 1)
                                   return module().call<exp::GT3RGP1>(kModel, c.annotation, leader,
                                                                      count, list, source, e);
                                 return module().call<exp::GT3RGP2>(kModel, c.annotation, leader,
                                                                    count, list, source, e);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 if (status == 0) return;
                                 EXPECT_EQ(e, code == 198 ? 36 : 18100) << p;
                                 EXPECT_EQ(list, 0) << p;
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 return Handed{{list}, {}, {}};
                               },
                           .writes = true,
                           .afterWork = true});
  }
}

TEST_F(DraftingGroup, ZonePlaneOfAnAxis) {
  const fx::HolePart hole = fx::addHolePart(host());
  const Id plane = hole.sideFace;
  std::int32_t out = -1, flag = -1;
  // Element 0, or no relation 5: nothing.
  ASSERT_EQ(module().call<exp::T3GQZPC>(kModel, 0, 0, plane, out, flag, err), 0);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(module().call<exp::T3GQZPC>(kModel, 0, hole.holeFace, plane, out, flag, err), 0);
  EXPECT_EQ(flag, 0);
  m().setGeometryRelation(hole.holeFace, plane, 5);
  ASSERT_EQ(module().call<exp::T3GQZPC>(kModel, 0, hole.holeFace, plane, out, flag, err), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(out, plane);
  // A face without an axis never stands on a plane.
  m().setGeometryRelation(hole.sideFace, plane, 5);
  ASSERT_EQ(module().call<exp::T3GQZPC>(kModel, 0, hole.sideFace, plane, out, flag, err), 0);
  EXPECT_EQ(flag, 0);
  // Without a plane given: the reference plane of the element's set.
  fx::addToleranceSet(m(), 100, {plane}, {hole.holeFace});
  ASSERT_EQ(module().call<exp::T3GQZPC>(kModel, 0, hole.holeFace, 0, out, flag, err), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(out, plane);
  for (std::int32_t code : {9999, 198})
    sweepFaults(host(), {.routine = "t3gqzpc",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::T3GQZPC>(kModel, 0, hole.holeFace, 0, out,
                                                                  flag, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, code == 198 ? 36 : 18100) << p;
                             },
                         .code = code,
                         .afterWork = true});
}

}  // namespace
}  // namespace gdt::test
