// Association analysis, called by name through the binder: which associations of a set a
// selection designates (GT3ASS), what can still be offered on one association (GT3ASA), and
// whether a selection's underlying elements are distinct (GT3VUN).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// A width: the classification of a two-sided pair of planes (FeatureCode 222).
constexpr Classification kWidth{2, 2, 0, 222, 0, 2};

// What GT3ASS gave, its lists read and freed.
struct Found {
  int status = -1;
  std::int32_t err = -1, count = -1, notUnique = -1, partial = -1;
  std::int32_t foundHandle = -1, infoHandle = -1, leftoverHandle = -1;
  std::vector<Id> found, info, leftover;
};

// What GT3ASA gave.
struct Offer {
  int status = -1;
  std::int32_t err = -1, result = -1, nOthers = -1, nPairs = -1, sideHandle = -1;
  std::vector<Id> others;
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  std::vector<std::int32_t> sides;
};

class AssociationAnalysis : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    box = fx::addBoxPart(host());
    m().setOwningSet(box.owner, box.set);
  }
  minihost::model::Model& m() { return host().model(); }

  // A SurfaceSelection of (surface, SideCode) items; the third word is the host's (7 here).
  std::int32_t selection(std::initializer_list<std::pair<Id, std::int32_t>> items) {
    return selection(std::vector<std::pair<Id, std::int32_t>>(items));
  }
  std::int32_t selection(const std::vector<std::pair<Id, std::int32_t>>& items) {
    const std::int32_t h = host().newStack(12);
    for (const auto& [surface, side] : items) {
      const std::array<std::int32_t, 3> item{surface, side, 7};
      const auto* p = reinterpret_cast<const std::uint8_t*>(item.data());
      host().stack(h)->bytes.insert(host().stack(h)->bytes.end(), p, p + 12);
    }
    return h;
  }
  // A list handed back, freed; the handle in the answer stays as given.
  std::vector<Id> take(std::int32_t h) { return takeIds(host(), h); }

  Found ass(Id set, std::int32_t sel) {
    Found r;
    markLedger();
    r.status = module().call<exp::GT3ASS>(kModel, set, sel, r.count, r.foundHandle, r.infoHandle,
                                          r.leftoverHandle, r.notUnique, r.partial, r.err);
    r.found = take(r.foundHandle);
    r.info = take(r.infoHandle);
    r.leftover = take(r.leftoverHandle);
    expectBalanced("GT3ASS");
    return r;
  }

  // The satellites the iterator yields for an element.
  std::int32_t iterated(Id e) {
    std::int32_t n = 0, err = 0;
    for (Id current = 0;;) {
      Id next = 0;
      std::int32_t end = 0;
      EXPECT_EQ(module().call<exp::GT3STS>(kModel, e, current, next, end, err), 0);
      if (end != 0 || next == 0) return n;
      ++n;
      current = next;
    }
  }

  // GT3ASA with the caller's arrays sized as the callers size them: a word per satellite the
  // iterator yields and a pair per table row (12 at most); the words past them must stay.
  Offer asa(Id association, std::int32_t selections) {
    constexpr std::int32_t kUntouched = -7, kRows = 12;
    const std::int32_t room = iterated(association);
    Offer r;
    markLedger();
    std::vector<std::int32_t> others(static_cast<std::size_t>(room + 4), kUntouched);
    std::vector<std::int32_t> pairs(2 * kRows + 8, kUntouched);
    r.status =
        module().call<exp::GT3ASA>(kModel, association, selections, r.result, r.nOthers,
                                   others.data(), r.nPairs, pairs.data(), r.sideHandle, r.err);
    EXPECT_LE(r.nOthers, room);
    EXPECT_LE(r.nPairs, kRows);
    for (std::int32_t i = 0; i < r.nOthers && i < room; ++i)
      r.others.push_back(others[static_cast<std::size_t>(i)]);
    for (std::size_t i = static_cast<std::size_t>(std::max(r.nOthers, 0)); i < others.size(); ++i)
      EXPECT_EQ(others[i], kUntouched);
    for (std::int32_t i = 0; i < r.nPairs && i < kRows; ++i)
      r.pairs.emplace_back(pairs[static_cast<std::size_t>(2 * i)],
                           pairs[static_cast<std::size_t>(2 * i + 1)]);
    for (std::size_t i = 2 * static_cast<std::size_t>(std::max(r.nPairs, 0)); i < pairs.size(); ++i)
      EXPECT_EQ(pairs[i], kUntouched);
    r.sides = take(r.sideHandle);
    expectBalanced("GT3ASA");
    return r;
  }

  std::int32_t vun(std::int32_t sel) {
    std::int32_t verdict = -9, err = -1;
    markLedger();
    EXPECT_EQ(module().call<exp::GT3VUN>(kModel, sel, verdict, err), 0);
    EXPECT_EQ(err, 0);
    expectBalanced("GT3VUN");
    return verdict;
  }

  // SING owners over faces, in the box's set.
  Id sing(std::vector<Id> faces) { return owner(kind::kSing, std::move(faces)); }
  Id owner(std::int32_t kind, std::vector<Id> items, Id set = 0) {
    if (set == 0) set = box.set;
    const Id o = fx::addOwner(m(), kind, std::move(items), set);
    m().setOwningSet(o, set);
    return o;
  }
  // A two-sided association over two side owners, classified as a width.
  Id width(Id side1, Id side2, std::int32_t kind = kind::kTtrs) {
    const Id a = owner(kind, {side1, side2});
    m().setClassification(a, kWidth);
    return a;
  }
  Id face(std::size_t i) { return box.faces.at(i); }
  // Four side faces of the box besides the top and the bottom.
  std::vector<Id> sideFaces() {
    std::vector<Id> out;
    for (Id f : box.faces)
      if (f != box.top && f != box.bottom) out.push_back(f);
    return out;
  }

  fx::BoxPart box;
};

// --- GT3ASS -------------------------------------------------------------------------------------

TEST_F(AssociationAnalysis, FoundListMatchInformationAndLeftovers) {
  // box.owner (SING on the top, case 1) carries a flatness: side value 1 in its rows.
  fx::addType2(m(), box.owner, 0, 2, {0}, {0.05});
  const Id other = sideFaces()[0];
  const Found r = ass(box.set, selection({{other, 1}, {box.top, 1}}));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, 0);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.found, std::vector<Id>{box.owner});
  EXPECT_EQ(r.info, std::vector<Id>{0});
  EXPECT_EQ(r.leftover, std::vector<Id>{other});
  EXPECT_EQ(r.notUnique, 1);  // a surface left over
  EXPECT_EQ(r.partial, 0);
  // Every picked surface used and one root: unique.
  const Found only = ass(box.set, selection({{box.top, 1}}));
  EXPECT_EQ(only.found, std::vector<Id>{box.owner});
  EXPECT_EQ(only.leftoverHandle, 0);
  EXPECT_EQ(only.notUnique, 0);
}

TEST_F(AssociationAnalysis, SelectionsThatFindNothing) {
  fx::addType2(m(), box.owner, 0, 2, {0}, {0.05});
  sing({sideFaces()[0]});                      // no tolerance
  const Id zeroSide = sing({sideFaces()[1]});  // only side value 0: (2,5)
  fx::addType2(m(), zeroSide, 0, 5, {0}, {0.05});
  struct Case {
    const char* what;
    std::int32_t sel;
    std::vector<Id> leftover;
  };
  const Case cases[] = {
      {"handle 0", 0, {}},
      {"an empty selection", selection({}), {}},
      {"an association without tolerances", selection({{sideFaces()[0], 1}}), {sideFaces()[0]}},
      {"tolerances of side value 0 only", selection({{sideFaces()[1], 1}}), {sideFaces()[1]}},
  };
  for (const Case& c : cases) {
    const Found r = ass(box.set, c.sel);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.count, 0) << c.what;
    EXPECT_EQ(r.foundHandle, 0) << c.what;
    EXPECT_EQ(r.infoHandle, 0) << c.what;
    EXPECT_EQ(r.leftover, c.leftover) << c.what;
    EXPECT_EQ(r.notUnique, 1) << c.what;  // no root
    EXPECT_EQ(r.partial, 0) << c.what;
  }
}

TEST_F(AssociationAnalysis, ASurfacePickedTwiceLeavesItsSecondItem) {
  fx::addType2(m(), box.owner, 0, 2, {0}, {0.05});
  const Found r = ass(box.set, selection({{box.top, 1}, {box.top, 1}}));
  EXPECT_EQ(r.found, std::vector<Id>{box.owner});
  EXPECT_EQ(r.leftover, std::vector<Id>{box.top});
  EXPECT_EQ(r.notUnique, 1);
}

TEST_F(AssociationAnalysis, OneSidedAssociationOfSeveralSurfaces) {
  // A SING over three planes (case 4) with a profile of side value 3.
  const std::vector<Id> s = sideFaces();
  const Id several = sing({s[0], s[1], s[2]});
  fx::addType2(m(), several, 0, 6, {0}, {0.05});
  struct Case {
    const char* what;
    std::int32_t sel;
    std::vector<Id> found;
  };
  const Case cases[] = {
      {"one of them picked", selection({{s[0], 1}}), {}},
      {"two of them picked", selection({{s[0], 1}, {s[2], 1}}), {several}},
      {"all three", selection({{s[0], 2}, {s[1], 2}, {s[2], 2}}), {several}},
  };
  for (const Case& c : cases) EXPECT_EQ(ass(box.set, c.sel).found, c.found) << c.what;
}

TEST_F(AssociationAnalysis, TwoSidedAssociationNeedsOneCodeForOneHitEachSide) {
  const Id topOwner = box.owner;
  const Id bottomOwner = sing({box.bottom});
  const Id w = width(topOwner, bottomOwner);
  fx::addType4(m(), w, 0, 1, {0, 0, 0}, {0.1});  // (4,1): side value 2 for a width
  struct Case {
    const char* what;
    std::int32_t sel;
    std::vector<Id> found;
  };
  const Case cases[] = {
      {"both on side 2", selection({{box.top, 2}, {box.bottom, 2}}), {w}},
      {"codes differ", selection({{box.top, 1}, {box.bottom, 2}}), {}},
      {"both on side 1: no side-1 tolerance", selection({{box.top, 1}, {box.bottom, 1}}), {}},
      {"one side only", selection({{box.top, 2}}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ass(box.set, c.sel).found, c.found) << c.what;
}

TEST_F(AssociationAnalysis, PartialMatchOnBothSides) {
  const std::vector<Id> s = sideFaces();
  const Id a = sing({box.top, s[0]});
  const Id b = sing({box.bottom, s[1]});
  const Id w = width(a, b);
  fx::addSize(m(), w, 0, 1, {0}, 0.1, -0.1);  // (3,1): side value 1
  const std::int32_t sel = selection({{box.top, 1}, {s[0], 1}, {box.bottom, 2}, {s[1], 2}});
  Found r = ass(box.set, sel);
  EXPECT_EQ(r.found, std::vector<Id>{w});
  EXPECT_EQ(r.info, std::vector<Id>{1});
  EXPECT_EQ(r.partial, 1);
  // A later side-2 tolerance matches: full.
  fx::addType4(m(), w, 0, 1, {0, 0, 0}, {0.1});
  r = ass(box.set, sel);
  EXPECT_EQ(r.found, std::vector<Id>{w});
  EXPECT_EQ(r.info, std::vector<Id>{0});
  EXPECT_EQ(r.partial, 0);
}

TEST_F(AssociationAnalysis, SideValueOfTheFirstIntegerAndOfRankFour) {
  // A cylinder's size tolerance (3,1) has rank 4 in the table: read as a side value, it matches
  // no side, unless the one picked surface is on side 1 and record integer 1 is 1.
  fx::HolePart hole = fx::addHolePart(host());
  struct Case {
    const char* what;
    std::vector<std::int32_t> ints;
    std::vector<std::pair<Id, std::int32_t>> picks;
    bool found;
  };
  const Case cases[] = {
      {"rank 4", {0, 1}, {{hole.holeFace, 1}}, false},
      {"first integer 1, side 1", {1, 0}, {{hole.holeFace, 1}}, true},
      {"first integer 1, side 2", {1, 0}, {{hole.holeFace, 2}}, false},
      {"first integer 1, two picks", {1, 0}, {{hole.holeFace, 1}, {hole.sideFace, 1}}, false},
  };
  for (const Case& c : cases) {
    const Id o = owner(kind::kSing, {hole.holeFace}, hole.set);
    const Id size = fx::addSize(m(), o, 0, 1, c.ints, 0.1, -0.1);
    std::int32_t sel = selection(c.picks);
    const Found r = ass(hole.set, sel);
    EXPECT_EQ(r.status, 0) << c.what;
    const bool found = !r.found.empty() && r.found.back() == o;
    EXPECT_EQ(found, c.found) << c.what;
    m().erase(size);
    m().erase(o);
  }
}

TEST_F(AssociationAnalysis, PreferenceBetweenAssociationsOnTheSameSides) {
  const Id bottomOwner = sing({box.bottom});
  const std::int32_t sel = selection({{box.top, 2}, {box.bottom, 2}});
  // The first association matches with side value 3 (4,4), the later one with 2 (4,1) over the
  // same side elements in the other order: the later one takes its place.
  const Id first = width(box.owner, bottomOwner);
  fx::addType4(m(), first, 0, 4, {0, 0, 0}, {0.1});
  const Id later = width(bottomOwner, box.owner, kind::kTtr1);
  fx::addType4(m(), later, 0, 1, {0, 0, 0}, {0.1});
  Found r = ass(box.set, sel);
  EXPECT_EQ(r.found, std::vector<Id>{later});
  EXPECT_EQ(r.info, std::vector<Id>{0});
  EXPECT_EQ(r.notUnique, 0);
  // A side-3 match after a side-2 one over the same sides is not relevant.
  const Id third = width(box.owner, bottomOwner, kind::kTtr2);
  fx::addType4(m(), third, 0, 4, {0, 0, 0}, {0.1});
  r = ass(box.set, sel);
  EXPECT_EQ(r.found, std::vector<Id>{later});
}

TEST_F(AssociationAnalysis, RootCounting) {
  const Id bottomOwner = sing({box.bottom});
  fx::addDatum(m(), box.owner, kBaseDatum, "A");  // a datum on a single face: side value 3
  fx::addDatum(m(), bottomOwner, kBaseDatum, "B");
  // Two unrelated associations: two roots.
  Found r = ass(box.set, selection({{box.top, 2}, {box.bottom, 2}}));
  EXPECT_EQ(r.found, (std::vector<Id>{box.owner, bottomOwner}));
  EXPECT_EQ(r.leftoverHandle, 0);
  EXPECT_EQ(r.notUnique, 1);
  // A width over both found with them: the single owners are related to it, one root.
  const Id w = width(box.owner, bottomOwner);
  fx::addType4(m(), w, 0, 1, {0, 0, 0}, {0.1});
  r = ass(box.set, selection({{box.top, 2}, {box.bottom, 2}}));
  EXPECT_EQ(r.found, (std::vector<Id>{box.owner, bottomOwner, w}));
  EXPECT_EQ(r.notUnique, 0);
}

TEST_F(AssociationAnalysis, Gt3assFailures) {
  fx::addType2(m(), box.owner, 0, 2, {0}, {0.05});
  // A pair whose PointedSet does not hold two elements: 18100 with its text.
  const Id odd = owner(kind::kTtrs, {box.owner});
  m().setClassification(odd, kWidth);
  Found r = ass(box.set, selection({{box.top, 1}}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18100);
  EXPECT_EQ(r.foundHandle, 0);
  EXPECT_EQ(r.infoHandle, 0);
  EXPECT_EQ(r.leftoverHandle, 0);
  ASSERT_NE(log().last("asftier"), nullptr);
  EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(log().last("asftier")->step, 40);
  ASSERT_NE(log().last("asilerr"), nullptr);
  EXPECT_EQ(log().last("asilerr")->code, 0);  // raised after calls that all succeeded
  m().erase(odd);
  // Keys without a row (18138 from the table) become 18100.
  m().setClassification(box.owner, {9, 9, 0, 990, 0, 0});
  r = ass(box.set, selection({{box.top, 1}}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18100);
  EXPECT_EQ(log().last("asftier")->step, 260);
}

// A satellite whose record does not read (18123 from the reader) and keys without a table row
// (18138) fail both queries with 18100 and its text; the reader's or the table's code reaches the
// host's report.
TEST_F(AssociationAnalysis, UnreadableRecordsAndMissingRowsBecomeInternalError) {
  const Id bottomOwner = sing({box.bottom});
  const Id w = width(box.owner, bottomOwner);
  fx::addSize(m(), box.owner, 0, 4, {1}, 0.0, 1.0);  // (3,4): no such pair
  fx::addType4(m(), w, 0, 1, {0, 0, 0}, {0.1});
  fx::addSize(m(), w, 0, 4, {1}, 0.0, 1.0);
  const Id noRows = sing({sideFaces()[0]});
  m().setClassification(noRows, {9, 9, 0, 990, 0, 0});
  struct Case {
    const char* what;
    bool offer;  // GT3ASA, else GT3ASS
    Id association;
    std::int32_t sel;
    std::int32_t reported;  // the failed call's code
    std::int32_t step;
  };
  const Case cases[] = {
      {"GT3ASS, a record that does not read", false, 0, selection({{box.top, 1}}), 18123, 270},
      {"GT3ASA, a record that does not read", true, w, selection({{box.top, 2}, {box.bottom, 2}}),
       18123, 70},
      {"GT3ASA, keys without a row", true, noRows, selection({{sideFaces()[0], 1}}), 18138, 30},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::int32_t err = 0, handle = -1;
    if (c.offer) {
      const Offer r = asa(c.association, stackOf(host(), {c.sel}));
      status = r.status;
      err = r.err;
      handle = r.sideHandle;
    } else {
      const Found r = ass(box.set, c.sel);
      status = r.status;
      err = r.err;
      handle = r.foundHandle;
    }
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(err, 18100) << c.what;
    EXPECT_EQ(handle, 0) << c.what;
    ASSERT_NE(log().last("asftier"), nullptr) << c.what;
    EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR") << c.what;
    EXPECT_EQ(log().last("asftier")->step, c.step) << c.what;
    ASSERT_NE(log().last("asilerr"), nullptr) << c.what;
    EXPECT_EQ(log().last("asilerr")->code, c.reported) << c.what;
  }
}

// Stacks whose items are not of the size the arguments name are refused with the default code
// before an item is copied, and nothing is left held.
TEST_F(AssociationAnalysis, StacksOfAnotherItemSizeAreRefused) {
  fx::addType2(m(), box.owner, 0, 2, {0}, {0.05});
  const std::int32_t wide = host().newStack(20);  // 20-byte items where 12 or 4 are read
  host().stack(wide)->bytes.assign(20, 0);
  std::memcpy(host().stack(wide)->bytes.data(), &box.top, 4);
  const std::int32_t picks = selection({{box.top, 1}});  // 12-byte items where 4 are read
  struct Case {
    const char* what;
    int routine;  // 0 GT3ASS, 1 GT3ASA, 2 GT3VUN
    std::int32_t stack;
    std::int32_t code;
  };
  const Case cases[] = {
      {"GT3ASS, a selection of 20-byte items", 0, wide, 4},
      {"GT3ASA, a selection of 20-byte items", 1, stackOf(host(), {wide}), 4},
      {"GT3ASA, a list of selections of 12-byte items", 1, picks, 4},
      {"GT3VUN, a selection of 12-byte items", 2, picks, 18100},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::int32_t err = 0;
    if (c.routine == 0) {
      const Found r = ass(box.set, c.stack);
      status = r.status;
      err = r.err;
    } else if (c.routine == 1) {
      const Offer r = asa(box.owner, c.stack);
      status = r.status;
      err = r.err;
    } else {
      std::int32_t verdict = 0;
      markLedger();
      status = module().call<exp::GT3VUN>(kModel, c.stack, verdict, err);
      expectBalanced("GT3VUN");
    }
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
  }
}

// The fault sweep: every call that reports a status fails in turn; the codes of the Failure
// handling (1 and 7 pass, 36/198/200 become 36, the rest 18100), everything released, and the
// step marker of each phase reaches the report.
TEST_F(AssociationAnalysis, Gt3assFaultSweepAndStepMarkers) {
  const Id set = fx::addSet(m());
  const std::vector<Id> s = sideFaces();
  const Id several = owner(kind::kSing, {s[0], s[1]}, set);
  fx::addType2(m(), several, 0, 6, {0}, {0.05});
  const Id top = owner(kind::kSing, {box.top}, set);
  const Id bottom = owner(kind::kSing, {box.bottom}, set);
  const Id w = owner(kind::kTtrs, {top, bottom}, set);
  m().setClassification(w, kWidth);
  fx::addType4(m(), w, 0, 4, {0, 0, 0}, {0.1});  // side value 3, then replaced by
  const Id w2 = owner(kind::kTtr1, {bottom, top}, set);
  m().setClassification(w2, kWidth);
  fx::addType4(m(), w2, 0, 1, {0, 0, 0}, {0.1});  // a side-2 match on the same sides
  const std::int32_t sel = selection({{box.top, 2}, {box.bottom, 2}, {s[0], 1}, {s[1], 1}});
  std::array<std::int32_t, 3> lists{};
  std::set<std::int32_t> steps;
  for (const std::int32_t code : {9999, 1, 7, 198}) {
    sweepFaults(host(), {.routine = "gt3ass",
                         .call =
                             [&](std::int32_t& e) {
                               std::int32_t count = 0, notUnique = 0, partial = 0;
                               return module().call<exp::GT3ASS>(kModel, set, sel, count, lists[0],
                                                                 lists[1], lists[2], notUnique,
                                                                 partial, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, code == 198 ? 36 : code == 9999 ? 18100 : code) << p;
                               EXPECT_EQ(lists, (std::array<std::int32_t, 3>{})) << p;
                               if (const auto* r = log().last("asftier")) steps.insert(r->step);
                             },
                         .code = code,
                         .handed =
                             [&] {
                               return Handed{{lists[0], lists[1], lists[2]}, {}, {}};
                             }});
  }
  // A selection that finds nothing: the empty lists are released after the walk.
  const std::int32_t none = selection({{s[3], 1}});
  sweepFaults(host(), {.routine = "gt3ass",
                       .call =
                           [&](std::int32_t& e) {
                             std::int32_t count = 0, notUnique = 0, partial = 0;
                             return module().call<exp::GT3ASS>(kModel, set, none, count, lists[0],
                                                               lists[1], lists[2], notUnique,
                                                               partial, e);
                           },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(e, 18100) << p;
                             if (const auto* r = log().last("asftier")) steps.insert(r->step);
                           },
                       .handed =
                           [&] {
                             return Handed{{lists[0], lists[1], lists[2]}, {}, {}};
                           }});
  EXPECT_EQ(steps, (std::set<std::int32_t>{10,  20,  30,  35,  40,  45,  60,  70,  80,  100, 110,
                                           270, 280, 300, 305, 310, 330, 350, 400, 420, 500, 520}));
}

// --- GT3ASA -------------------------------------------------------------------------------------

TEST_F(AssociationAnalysis, Gt3asaSideCodesOffersAndOtherTolerances) {
  const std::vector<Id> s = sideFaces();
  const Id a = sing({box.top, s[0]});
  const Id b = sing({box.bottom, s[1]});
  const Id w = width(a, b);
  fx::addSize(m(), w, 0, 1, {0}, 0.1, -0.1);                         // (3,1): side 1
  const Id position = fx::addType4(m(), w, 0, 1, {0, 0, 0}, {0.1});  // (4,1): side 2
  // Rows of a width: (4,4):3 (4,1):2 (4,8):3 (4,7):3 (3,1):1 (2,2):0 (2,1):0 (1,1):0.
  using P = std::vector<std::pair<std::int32_t, std::int32_t>>;
  const std::int32_t side1 = selection({{box.top, 1}, {s[0], 1}, {box.bottom, 1}, {s[1], 1}});
  Offer r = asa(w, stackOf(host(), {side1}));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.sides, std::vector<Id>{1});
  EXPECT_EQ(r.others, std::vector<Id>{position});  // fits side 2 only
  EXPECT_EQ(r.pairs, (P{}));                       // side 1 covered by the size tolerance
  EXPECT_EQ(r.result, 1);
  // A mixed selection of four items over both sides: resolved through the sides to 3 (the
  // side elements hold two surfaces each), both sides covered, nothing offered.
  const std::int32_t mixed = selection({{box.top, 1}, {s[0], 1}, {box.bottom, 2}, {s[1], 2}});
  r = asa(w, stackOf(host(), {mixed}));
  EXPECT_EQ(r.sides, std::vector<Id>{3});
  EXPECT_EQ(r.others, std::vector<Id>{});
  EXPECT_EQ(r.pairs, (P{}));
  EXPECT_EQ(r.result, 0);
}

TEST_F(AssociationAnalysis, Gt3asaResults) {
  const std::vector<Id> s = sideFaces();
  const Id a = sing({box.top});
  const Id b = sing({box.bottom});
  const Id w = width(a, b);
  using P = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // No tolerance and a side-2 selection: the side-2 rows, then the side-3 rows.
  Offer r = asa(w, stackOf(host(), {selection({{box.top, 2}, {box.bottom, 2}})}));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.pairs, (P{{4, 1}, {4, 4}, {4, 8}, {4, 7}}));
  EXPECT_EQ(r.sides, std::vector<Id>{2});
  // Every side-2 and side-3 row taken: result 0.
  fx::addType4(m(), w, 0, 1, {0, 0, 0}, {0.1});
  fx::addType4(m(), w, 1, 4, {0, 0, 0}, {0.1});
  r = asa(w, stackOf(host(), {selection({{box.top, 2}, {box.bottom, 2}})}));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.pairs, (P{}));
  EXPECT_EQ(r.others, std::vector<Id>{});
  // Selections that designate no side: result 2, every tolerance, no side list.
  struct Case {
    const char* what;
    std::int32_t selections;
  };
  const Case cases[] = {
      {"side code 0 only", stackOf(host(), {selection({{box.top, 0}, {box.bottom, 0}})})},
      {"not covering", stackOf(host(), {selection({{box.top, 1}})})},
      {"a selection handle 0", stackOf(host(), {0})},
      {"two items of different codes",
       stackOf(host(), {selection({{box.top, 1}, {box.bottom, 2}})})},
  };
  for (const Case& c : cases) {
    r = asa(w, c.selections);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.result, 2) << c.what;
    EXPECT_EQ(r.others.size(), 2u) << c.what;
    EXPECT_EQ(r.sideHandle, 0) << c.what;
  }
  // An association without components: result 0, no side list.
  const Id empty = owner(kind::kTtrs, {});
  r = asa(empty, stackOf(host(), {selection({{box.top, 1}})}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.sideHandle, 0);
}

TEST_F(AssociationAnalysis, Gt3asaSideListPerSelection) {
  const std::vector<Id> s = sideFaces();
  const Id a = sing({box.top, s[0]});
  const Id b = sing({box.bottom, s[1]});
  const Id w = width(a, b);  // both side elements hold two surfaces
  // A mixed covering selection of three items or more takes the SideCode of the single surface
  // of side 1, replaced by that of side 2 when it has a single one too; 3 when side 1 has more.
  const Id top = sing({box.top});
  const Id bottom = sing({box.bottom});
  const Id w1 = width(top, b);
  const Id w12 = width(top, bottom);
  const Id w21 = width(a, bottom);
  const Id worded = sing({box.top});
  m().find(worded)->sibling().answers.pointedSetWord = 1;  // gt3rps's first word: not single
  const Id wWorded = width(worded, bottom);
  struct Case {
    const char* what;
    Id association;
    std::vector<std::int32_t> selections;
    std::vector<Id> sides;
  };
  const Case cases[] = {
      // A selection that does not cover keeps the code folded before its first miss.
      {"each selection its code, one not covering",
       w,
       {selection({{box.top, 2}, {s[0], 2}, {box.bottom, 2}, {s[1], 2}}), 0,
        selection({{box.top, 1}})},
       {2, 0, 1}},
      {"two items of different codes: 0",
       w12,
       {selection({{box.top, 1}, {box.bottom, 2}}), selection({{box.top, 2}, {box.bottom, 2}})},
       {0, 2}},
      {"mixed, both sides of two surfaces: 3",
       w,
       {selection({{box.top, 1}, {s[0], 2}, {box.bottom, 2}, {s[1], 2}})},
       {3}},
      {"mixed, side 1 single", w1, {selection({{box.top, 1}, {box.bottom, 2}, {s[1], 2}})}, {1}},
      {"mixed, both single: side 2's surface",
       w12,
       {selection({{box.top, 2}, {box.bottom, 1}, {s[3], 2}})},
       {1}},
      {"mixed, side 1 of two surfaces: side 2 not looked at",
       w21,
       {selection({{box.top, 1}, {s[0], 2}, {box.bottom, 1}})},
       {3}},
      {"mixed, side 1's set word not 0",
       wWorded,
       {selection({{box.top, 1}, {box.bottom, 2}, {s[3], 2}})},
       {3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(asa(c.association, stackOf(host(), c.selections)).sides, c.sides) << c.what;
}

TEST_F(AssociationAnalysis, Gt3asaFirstIntegerAndRankFour) {
  // A cylinder's rows: (3,1):4 (2,4):1 (2,6):1 (2,5):1 (2,3):0 (2,1):1 (1,1):0 (6,0):0. The size
  // tolerance's rank 4 covers no side, unless record integer 1 is 1 and the last selection holds
  // one item on side 1.
  fx::HolePart hole = fx::addHolePart(host());
  using P = std::vector<std::pair<std::int32_t, std::int32_t>>;
  const P sideOne{{2, 4}, {2, 6}, {2, 5}, {2, 1}};
  struct Case {
    const char* what;
    std::vector<std::int32_t> ints;
    std::vector<std::pair<Id, std::int32_t>> picks;
    bool covered;
  };
  const Case cases[] = {
      {"rank 4", {0, 1}, {{hole.holeFace, 1}}, false},
      {"first integer 1", {1, 0}, {{hole.holeFace, 1}}, true},
      {"first integer 1, two items", {1, 0}, {{hole.holeFace, 1}, {hole.sideFace, 1}}, false},
  };
  for (const Case& c : cases) {
    const Id o = owner(kind::kSing, {hole.holeFace}, hole.set);
    const Id size = fx::addSize(m(), o, 0, 1, c.ints, 0.1, -0.1);
    std::int32_t sel = selection(c.picks);
    const Offer r = asa(o, stackOf(host(), {sel}));
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.sides, std::vector<Id>{1}) << c.what;
    EXPECT_EQ(r.others, c.covered ? std::vector<Id>{} : std::vector<Id>{size}) << c.what;
    EXPECT_EQ(r.pairs, c.covered ? P{} : sideOne) << c.what;
    EXPECT_EQ(r.result, c.covered ? 0 : 1) << c.what;
    m().erase(size);
    m().erase(o);
  }
}

// --- GT3VUN -------------------------------------------------------------------------------------

TEST_F(AssociationAnalysis, Gt3vunVerdicts) {
  const std::vector<Id> s = sideFaces();
  // A curve, and a feature (host type 3) that it bounds.
  const Id edge = m().create(2, 0);
  const Id bounded = m().create(3, 0);
  m().find(bounded)->sibling().answers.edgeFlag = 1;
  m().find(bounded)->sibling().answers.boundingEdges = {edge, 0};
  // A face of its own (host type 6) with its base surface; a skin over the top and the bottom.
  const Id loose = m().create(6, 0);
  const Id looseBase = fx::addBaseSurface(m(), loose);
  const Id topBase = fx::addBaseSurface(m(), box.top);
  const Id skin = fx::addSkin(m(), {box.top, box.bottom});
  // A face substituted by a point: examined with the point's host type, so not as a face.
  const Id substituted = m().create(6, 0);
  const Id substitutedBase = fx::addBaseSurface(m(), substituted);
  m().find(substituted)->sibling().answers.substitution = {m().create(1, 0), 0, 0, 0, 0};
  ASSERT_NE(looseBase, 0);
  ASSERT_NE(skin, 0);
  struct Case {
    const char* what;
    std::int32_t sel;
    std::int32_t verdict;
  };
  const Case cases[] = {
      {"an empty selection", stackOf(host(), {}), 1},
      {"handle 0", 0, 1},
      {"distinct faces, items 0 skipped", stackOf(host(), {box.top, 0, box.bottom}), 1},
      {"a face twice", stackOf(host(), {box.top, box.bottom, box.top}), 0},
      {"a face and an owner over it", stackOf(host(), {box.top, box.owner}), 0},
      {"a curve with the feature it bounds", stackOf(host(), {edge, bounded}), -1},
      {"a later duplicate turns -1 into 0", stackOf(host(), {edge, bounded, box.top, box.top}), 0},
      {"a face and its own base surface", stackOf(host(), {loose, looseBase}), 0},
      {"a face and another's base surface", stackOf(host(), {loose, topBase}), 1},
      {"a skin's faces", stackOf(host(), {skin}), 1},
      {"a skin and one of its faces", stackOf(host(), {skin, box.bottom}), 0},
      {"a skin and the base surface of one of its faces", stackOf(host(), {skin, topBase}), 0},
      {"a substituted face with its base surface", stackOf(host(), {substituted, substitutedBase}),
       1},
  };
  for (const Case& c : cases) EXPECT_EQ(vun(c.sel), c.verdict) << c.what;
}

TEST_F(AssociationAnalysis, Gt3vunJoinFailureIsItsOwnCode) {
  // The elements of a part that cannot be appended to the joined list: 18100 with its text,
  // whatever the append's code (3 would pass otherwise).
  host().faults().failCall("asgusc", 1, 3);
  std::int32_t verdict = -9, err = 0;
  const std::int32_t sel = stackOf(host(), {box.owner});
  markLedger();
  EXPECT_EQ(module().call<exp::GT3VUN>(kModel, sel, verdict, err), 1);
  host().faults().clear();
  EXPECT_EQ(err, 18100);
  ASSERT_NE(log().last("asftier"), nullptr);
  EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
  ASSERT_NE(log().last("asilerr"), nullptr);
  EXPECT_EQ(log().last("asilerr")->code, 3);
  expectBalanced("GT3VUN");
}

// --- Fault sweeps of GT3ASA and GT3VUN --------------------------------------------------------

TEST_F(AssociationAnalysis, Gt3asaFaultSweep) {
  const std::vector<Id> s = sideFaces();
  const Id a = sing({box.top, s[0]});
  const Id b = sing({box.bottom, s[1]});
  const Id w = width(a, b);
  fx::addSize(m(), w, 0, 1, {1, 0}, 0.1, -0.1);
  fx::addType2(m(), w, 0, 2, {0}, {0.05});  // (2,2): side value 0, ignored
  const std::int32_t selections =
      stackOf(host(), {selection({{box.top, 1}, {s[0], 2}, {box.bottom, 2}, {s[1], 2}}), 0,
                       selection({{box.top, 1}})});
  std::int32_t sideList = 0;
  std::set<std::int32_t> steps;
  for (const std::int32_t code : {9999, 7, 200}) {
    sweepFaults(host(), {.routine = "gt3asa",
                         .call =
                             [&](std::int32_t& e) {
                               std::int32_t result = 0, nOthers = 0, nPairs = 0;
                               std::array<std::int32_t, 8> others{};
                               std::array<std::int32_t, 24> pairs{};
                               return module().call<exp::GT3ASA>(kModel, w, selections, result,
                                                                 nOthers, others.data(), nPairs,
                                                                 pairs.data(), sideList, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, code == 200 ? 36 : code == 9999 ? 18100 : code) << p;
                               EXPECT_EQ(sideList, 0) << p;
                               if (const auto* r = log().last("asftier")) steps.insert(r->step);
                             },
                         .code = code,
                         .handed =
                             [&] {
                               return Handed{{sideList}, {}, {}};
                             }});
  }
  EXPECT_EQ(steps, (std::set<std::int32_t>{10, 12, 15, 20, 30, 50, 70}));
}

TEST_F(AssociationAnalysis, Gt3vunFaultSweep) {
  const std::vector<Id> s = sideFaces();
  const Id edge = m().create(2, 0);
  const Id bounded = m().create(3, 0);
  m().find(bounded)->sibling().answers.edgeFlag = 1;
  m().find(bounded)->sibling().answers.boundingEdges = {edge, 0};
  // A substituted pick whose resolution makes a temporary element.
  m().find(s[1])->sibling().answers.substitution = {s[1], 0, 0, 2, 0};
  const Id w = width(box.owner, sing({box.bottom}));
  const Id loose = m().create(6, 0);
  fx::addBaseSurface(m(), loose);
  const Id skin = fx::addSkin(m(), {box.top, s[2]});
  const std::int32_t sel = stackOf(host(), {edge, bounded, w, s[1], box.owner, loose, skin});
  for (const std::int32_t code : {9999, 3}) {
    sweepFaults(host(), {.routine = "gt3vun",
                         .call =
                             [&](std::int32_t& e) {
                               std::int32_t verdict = 0;
                               return module().call<exp::GT3VUN>(kModel, sel, verdict, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               // The first three appends join a part's elements: own 18100.
                               const bool join = p.service == "asgusc" && p.k <= 3;
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, code == 9999 || join ? 18100 : code) << p;
                             },
                         .code = code});
  }
}

}  // namespace
}  // namespace gdt::test
