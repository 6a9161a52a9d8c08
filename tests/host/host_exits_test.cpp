// The host exits GT3XX2 (the elements the datum targets of a set refer to) and GT3XX3 (the
// satellites an element affects), called by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace type = minihost::model::type;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

// The common code selection: 1, 2, 3, 7 pass, 36, 198, 200 give 36, anything else 18100.
Code standardCode(Code c) {
  if (c == 1 || c == 2 || c == 3 || c == 7) return c;
  return c == 36 || c == 198 || c == 200 ? 36 : 18100;
}

class HostExits : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    set = fx::addSet(m());
  }
  minihost::model::Model& m() { return host().model(); }

  int xx2(Id s) { return module().call<exp::GT3XX2>(kModel, s, count, elements, satellites, err); }
  int xx3(Id e) { return module().call<exp::GT3XX3>(kModel, e, count, satellites, err); }

  // A tolerancing element of a kind in set s (its owning set).
  Id owner(std::int32_t kind, Id s) {
    const Id o = fx::addOwner(m(), kind, {}, s);
    EXPECT_TRUE(m().setOwningSet(o, s));
    return o;
  }
  // A point to serve as a datum target.
  Id point() { return m().create(type::kPoint, 1, set); }
  // Target j of a subtype on owner o, pointing at a new point; gives the point.
  Id target(Id o, std::int32_t subtype, std::int32_t j, Id* satellite = nullptr) {
    const Id p = point();
    const Id s = fx::addDatumTarget(m(), o, subtype, j, p, {1.0});
    if (satellite) *satellite = s;
    return p;
  }

  // Both lists released on the error path, the count 0, the code the standard selection's.
  void sweepStandard(const char* entry, const std::function<int(std::int32_t&)>& call,
                     bool twoLists) {
    for (std::int32_t code : {9999, 198, 2}) {
      SCOPED_TRACE(code);
      sweepFaults(host(), {.routine = entry,
                           .call = call,
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t e) {
                                 if (status == 0) return;
                                 EXPECT_EQ(e, standardCode(code)) << p;
                                 EXPECT_EQ(count, 0) << p;
                                 EXPECT_EQ(satellites, 0) << p;
                                 if (twoLists) {
                                   EXPECT_EQ(elements, 0) << p;
                                 }
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 return Handed{{satellites, twoLists ? elements : 0}, {}, {}};
                               },
                           .afterWork = true});
    }
  }

  Id set = 0;
  std::int32_t count = -1, elements = -1, satellites = -1, err = -1;
};

TEST_F(HostExits, Gt3xx2WithoutSingOrProfOwnersGivesNothing) {
  // A TTRS owner with a target of its own is no SING or PROF owner.
  const Id ttrs = owner(kind::kTtrs, set);
  target(ttrs, 111, 1);
  const Id empty = fx::addSet(m());
  for (Id s : {set, empty}) {
    markLedger();
    EXPECT_EQ(xx2(s), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(elements, 0);
    EXPECT_EQ(satellites, 0);
    expectBalanced();
  }
}

TEST_F(HostExits, Gt3xx2TheTargetsOfEachSubtypeByTheirOwnNumbers) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> slots;     // j of the subtype-112 targets made
    std::vector<std::int32_t> unlinked;  // slots whose link is taken away
  };
  const Case cases[] = {
      {"three targets", {1, 2, 3}, {}},
      {"a slot without its link adds nothing", {1, 2, 3}, {2}},
      {"a gap in the numbering hides no target", {1, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id s = fx::addSet(m());
    const Id o = owner(kind::kSing, s);
    std::vector<Id> want, sats;
    for (std::int32_t j : c.slots) {
      Id sat = 0;
      const Id p = target(o, 112, j, &sat);
      sats.push_back(sat);
      bool unlinked = false;
      for (std::int32_t u : c.unlinked) unlinked = unlinked || u == j;
      if (unlinked) {
        for (auto l : m().linksOfClass(o, rel::targetGeometry(targetNumber(112, j))).vector())
          m().removeLink(l);
      } else {
        want.push_back(p);
      }
    }
    markLedger();
    ASSERT_EQ(xx2(s), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(count, static_cast<std::int32_t>(want.size()));
    EXPECT_EQ(takeIds(host(), elements), want);
    EXPECT_EQ(takeIds(host(), satellites), sats);
    expectBalanced();
  }
}

TEST_F(HostExits, Gt3xx2SingOwnersFirstThenProfEachBySubtypeRepeatsKept) {
  const Id prof = owner(kind::kProf, set);
  const Id sing = owner(kind::kSing, set);
  const Id other = fx::addSet(m());
  const Id elsewhere = owner(kind::kSing, other);
  target(elsewhere, 111, 1);  // another set's
  Id s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  const Id pProf = target(prof, 113, 1, &s1);
  const Id shared = point();
  s2 = fx::addDatumTarget(m(), sing, 113, 1, shared, {1.0});
  s3 = fx::addDatumTarget(m(), sing, 111, 1, shared, {1.0});
  const Id pSing = target(sing, 112, 1, &s4);
  ASSERT_EQ(xx2(set), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(takeIds(host(), elements), (std::vector<Id>{shared, pSing, shared, pProf}));
  EXPECT_EQ(takeIds(host(), satellites), (std::vector<Id>{s3, s4, s2, s1}));
}

TEST_F(HostExits, Gt3xx2OwnersWithoutLinkedTargetsGiveTheSatellitesAlone) {
  const Id o = owner(kind::kSing, set);
  Id sat = 0;
  const Id p = target(o, 111, 1, &sat);
  m().erase(p);  // the link stays, with target 0
  markLedger();
  ASSERT_EQ(xx2(set), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(elements, 0);
  EXPECT_EQ(takeIds(host(), satellites), std::vector<Id>{sat});
  expectBalanced();
}

TEST_F(HostExits, Gt3xx2FaultSweep) {
  const Id sing = owner(kind::kSing, set);
  const Id prof = owner(kind::kProf, set);
  target(sing, 111, 1);
  target(sing, 112, 2);
  target(prof, 112, 1);
  sweepStandard(
      "gt3xx2",
      [&](std::int32_t& e) {
        return module().call<exp::GT3XX2>(kModel, set, count, elements, satellites, e);
      },
      true);
}

// A box part's owner with two tolerances, and a TTRS over it with one of its own: GT3XTF of the
// box owner gives all three (the TTRS's PointedSet begins with it), GT3XTF of the TTRS its own.
class AffectedSatellites : public HostExits {
 protected:
  void SetUp() override {
    HostExits::SetUp();
    part = fx::addBoxPart(host());
    s1 = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
    s2 = fx::addType2(m(), part.owner, 1, 1, {0, 0}, {0.1});
    ttrs = fx::addOwner(m(), kind::kTtrs, {part.owner});
    s3 = fx::addType2(m(), ttrs, 0, 1, {0, 0}, {0.2});
  }
  minihost::model::SiblingAnswers& answers(Id e) { return m().find(e)->sibling().answers; }

  fx::BoxPart part;
  Id s1 = 0, s2 = 0, s3 = 0, ttrs = 0;
};

TEST_F(AffectedSatellites, Gt3xx3EachSatelliteOnceInTheOrderFound) {
  struct Case {
    const char* what;
    std::vector<Id> related;  // what gt3xss gives for the element
    std::vector<Id> want;
  };
  const Case cases[] = {
      {"nothing concerned", {}, {}},
      {"one element", {ttrs}, {s3}},
      {"a satellite concerning two elements comes once", {part.owner, ttrs}, {s1, s2, s3}},
      {"the later list's new satellites appended", {ttrs, part.owner}, {s3, s1, s2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = m().create(type::kPoint, 1);
    ASSERT_TRUE(fx::setRelatedElements(m(), a, c.related));
    markLedger();
    ASSERT_EQ(xx3(a), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(count, static_cast<std::int32_t>(c.want.size()));
    if (c.want.empty()) {
      EXPECT_EQ(satellites, 0);
    }
    EXPECT_EQ(takeIds(host(), satellites), c.want);
    expectBalanced();
  }
}

TEST_F(AffectedSatellites, Gt3xx3TakesTheTolerancingElementOfAMemberNotOfATemporary) {
  // An element of the box owner: the owner's satellites through its related elements (the
  // owner itself among them); a temporary element stands for itself, gt3xte not asked.
  struct Case {
    const char* what;
    bool temporary;
    std::vector<Id> want;
  };
  const Case cases[] = {
      {"member of a tolerancing element", false, {s1, s2, s3}},
      {"temporary", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = m().create(type::kPoint, 1, 0, c.temporary);
    answers(a).tolerancingOwner = part.owner;
    log().clear();
    ASSERT_EQ(xx3(a), 0);
    EXPECT_EQ(log().count("gt3xte") > 0, !c.temporary);
    EXPECT_EQ(count, static_cast<std::int32_t>(c.want.size()));
    EXPECT_EQ(takeIds(host(), satellites), c.want);
    m().erase(a);
  }
}

TEST_F(AffectedSatellites, Gt3xx3FaultSweep) {
  const Id a = m().create(type::kPoint, 1);
  ASSERT_TRUE(fx::setRelatedElements(m(), a, {part.owner, ttrs}));
  sweepStandard(
      "gt3xx3",
      [&](std::int32_t& e) { return module().call<exp::GT3XX3>(kModel, a, count, satellites, e); },
      false);
}

}  // namespace
}  // namespace gdt::test
