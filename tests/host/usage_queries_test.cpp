// The element-usage queries GT3XTF, GT3QSEE, GT3XRS and GT3QSR, called by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace type = minihost::model::type;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class UsageQueries : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  int xtf(Id e) { return module().call<exp::GT3XTF>(kModel, e, count, list, err); }
  int qsee(Id e) { return module().call<exp::GT3QSEE>(kModel, e, used, err); }
  int qsr(Id e) { return module().call<exp::GT3QSR>(kModel, e, has, list, err); }

  // The list handed back, freed.
  std::vector<Id> taken() {
    std::vector<Id> ids = stackIds(host(), list);
    if (list != 0) {
      host().freeStack(list);
    }
    list = 0;
    return ids;
  }

  // A sweep whose failures give the standard selection's code, but for the calls named in
  // `passed` (a service, and the one call of it when k is not 0), whose code passes unchanged.
  void sweepStandard(const char* entry, const std::function<int(std::int32_t&)>& call,
                     const std::vector<CallRef>& passed = {}) {
    for (std::int32_t code : {9999, 198})
      sweepFaults(host(), {.routine = entry,
                           .call = call,
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t e) {
                                 if (status == 0) return;
                                 const bool passes = std::any_of(
                                     passed.begin(), passed.end(), [&](const CallRef& r) {
                                       return r.service == p.service && (r.k == 0 || r.k == p.k);
                                     });
                                 EXPECT_EQ(e, passes ? code : (code == 198 ? 36 : 18100)) << p;
                                 EXPECT_EQ(list, 0) << p << ": the list is the routine's to free";
                               },
                           .code = code,
                           .handed = [&] { return Handed{{list}, {}, {}}; }});
  }

  fx::BoxPart part;
  std::int32_t count = -1, used = -1, has = -1, err = -1;
  std::int32_t list = -1;
};

TEST_F(UsageQueries, Gt3xtfTheSatellitesThatConcernAnElement) {
  // On the owner of the top face: a labelled datum, a datum built from others (1181, subtype 2),
  // a datum target, a type-2 tolerance and another application's block.
  const Id datum = fx::addDatum(m(), part.owner, 1001, "A");
  fx::addDatum(m(), part.owner, 1181, "");
  const Id point = m().create(type::kPoint, 1);
  const Id target = fx::addDatumTarget(m(), part.owner, 111, 1, point, {2.0});
  const Id type2 = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  fx::addForeignBlock(m(), part.owner, "OTHERAPP.BLK", 900);
  // A second owner of the top face whose main mark is set, one where the face is not first, and
  // one built on the first owner (a further level).
  const Id marked = fx::addOwner(m(), kind::kSing, {part.top});
  m().find(marked)->mainMark = 3;
  fx::addType2(m(), marked, 0, 1, {0, 0}, {0.1});
  const Id second = fx::addOwner(m(), kind::kTtrs, {part.bottom, part.top});
  const Id onSecond = fx::addType2(m(), second, 0, 1, {0, 0}, {0.2});
  const Id above = fx::addOwner(m(), kind::kSing, {part.owner});
  const Id onAbove = fx::addType4(m(), above, 0, 1, {0, 0, 0, 0}, {0.3});
  const Id unused = m().create(type::kFace, 0);

  struct Case {
    const char* what;
    Id element;
    std::vector<Id> satellites;
  };
  const Case cases[] = {
      {"through the face's owner, 1181 left out", part.top, {datum, target, type2}},
      {"the owner itself and the owner built on it", part.owner, {datum, target, type2, onAbove}},
      {"the face first in a two-face owner", part.bottom, {onSecond}},
      {"an element no satellite concerns", unused, {}},
      {"a satellite concerns no further satellite", type2, {}},
  };
  for (const Case& c : cases) {
    markLedger();
    ASSERT_EQ(xtf(c.element), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(count, static_cast<std::int32_t>(c.satellites.size())) << c.what;
    if (c.satellites.empty()) {
      EXPECT_EQ(list, 0) << c.what << ": an empty result is handle 0";
    }
    EXPECT_EQ(taken(), c.satellites) << c.what;
    expectBalanced(c.what);
  }

  // The main mark value of the top face's owner shuts its satellites out as well.
  m().find(part.owner)->mainMark = 1;
  ASSERT_EQ(xtf(part.top), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, 0);
}

TEST_F(UsageQueries, Gt3xtfErrors) {
  for (Id e : {0, 999999}) {
    EXPECT_EQ(xtf(e), 1) << e;
    EXPECT_EQ(err, 3) << e << ": no such element passes the standard set";
    EXPECT_EQ(list, 0) << e;
  }
  expectBalanced();
}

TEST_F(UsageQueries, Gt3xtfFaultSweep) {
  fx::addDatum(m(), part.owner, 1001, "A");
  fx::addDatum(m(), part.owner, 1181, "");
  fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id marked = fx::addOwner(m(), kind::kSing, {part.top});
  m().find(marked)->mainMark = 3;
  sweepStandard("gt3xtf", [&](std::int32_t& e) {
    return module().call<exp::GT3XTF>(kModel, part.top, count, list, e);
  });
}

TEST_F(UsageQueries, Gt3qseeTheMarkAndLinkRules) {
  const Id constructed = m().create(type::kPlane, 0);
  m().link(constructed, rel::kLinkConstructed, part.set);
  const Id replacing = m().create(type::kPlane, 0);
  m().setMark(replacing, rel::kMarkReplacement);
  const Id targetPoint = m().create(type::kPoint, 1);
  m().setMark(targetPoint, rel::kMarkDatumTarget);
  const Id otherMark = m().create(type::kPlane, 0);
  m().setMark(otherMark, rel::kMarkReusableAt);
  const Id solidFace = m().create(type::kSolidFace, 0);
  struct Case {
    const char* what;
    Id element;
    std::int32_t used;
  };
  const Case cases[] = {
      {"a constructed-element link without a mark", constructed, 1},
      {"mark 112", replacing, 1},
      {"mark 113", targetPoint, 1},
      {"another mark", otherMark, 0},
      {"host type 36 without link or mark", solidFace, 0},
  };
  for (const Case& c : cases) {
    markLedger();
    ASSERT_EQ(qsee(c.element), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(used, c.used) << c.what;
    expectBalanced(c.what);
  }
  // It works under its caller's pool.
  EXPECT_EQ(log().count("gmuppl"), 0);
  EXPECT_EQ(qsee(0), 1);
  EXPECT_EQ(used, 0);
}

TEST_F(UsageQueries, Gt3qseeFaultSweep) {
  const Id solidFace = m().create(type::kSolidFace, 0);
  list = 0;  // no list
  sweepStandard("gt3qsee", [&](std::int32_t& e) {
    return module().call<exp::GT3QSEE>(kModel, solidFace, used, e);
  });
}

// An element that replaces a reference element (record 112), two records pointing at it (the
// first points at two elements, the second at it alone), and the second one's class-112 link
// to a record over two faces.
class ReplacingElement : public UsageQueries {
 protected:
  void SetUp() override {
    UsageQueries::SetUp();
    build();
  }
  // A fresh set of the elements above.
  void build() {
    replacing = m().create(type::kPlane, 0);
    m().setMark(replacing, rel::kMarkReplacement);
    wide = fx::addOwner(m(), kind::kTtrs, {replacing, part.bottom});
    single = fx::addOwner(m(), kind::kSing, {replacing});
    linked = fx::addOwner(m(), kind::kTtrs, {part.faces[2], part.faces[3]});
    replacement = m().link(single, rel::kLinkReplacement, linked);
  }
  Id replacing = 0, wide = 0, single = 0, linked = 0;
  minihost::model::LinkId replacement = 0;
};

TEST_F(ReplacingElement, Gt3qsrThePointedSetOfTheLinkedRecord) {
  const Id plain = m().create(type::kPlane, 0);
  fx::addOwner(m(), kind::kSing, {plain});
  ASSERT_EQ(qsr(plain), 0);
  EXPECT_EQ(has, 0) << "no record 112";
  EXPECT_EQ(list, 0);

  markLedger();
  ASSERT_EQ(qsr(replacing), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(taken(), (std::vector<Id>{part.faces[2], part.faces[3]}));
  expectBalanced();
}

TEST_F(ReplacingElement, Gt3qsrWithoutAQualifyingRecordOrLink) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the single record's sibling word is set",
       [&] { m().find(single)->sibling().answers.pointedSetWord = 1; }},
      {"no class-112 link", [&] { m().removeLink(replacement); }},
      {"a linked record that points at nothing", [&] { m().setPointedSet(linked, {}); }},
  };
  for (const Case& c : cases) {
    build();
    c.change();
    markLedger();
    ASSERT_EQ(qsr(replacing), 0) << c.what;
    EXPECT_EQ(has, 1) << c.what;
    EXPECT_EQ(list, 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(ReplacingElement, Gt3qsrFaultSweep) {
  // The link lookup and the linked record's PointedSet (the third gt3rps) pass their code.
  sweepStandard(
      "gt3qsr",
      [&](std::int32_t& e) { return module().call<exp::GT3QSR>(kModel, replacing, has, list, e); },
      {{"t3grcsa", 0}, {"gt3rps", 3}});
}

}  // namespace
}  // namespace gdt::test
