// GT3VTF, called by name through the binder: refusals, the already-defined answer and the
// warnings against the tolerances already on the owner and on the features related to it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/check_sweep.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::Id;
using minihost::testing::addOwner;
using minihost::testing::addSize;
using minihost::testing::addThread;
using minihost::testing::addType2;
using minihost::testing::addType4;

constexpr std::int32_t kInjected = 9999;
constexpr Code kInternal = 18100;
constexpr std::int32_t kKeptModeWord = 5;

// A definition as the dispatcher hands it over.
struct Def {
  std::int32_t subtype = 2;
  std::int32_t second = 0;
  std::int32_t modifier = 1;
  double v = 0.1;
  std::int32_t more = 0;
  std::array<double, 2> values{0.0, 0.0};
  std::vector<std::int32_t> excluded = {};
};

// One warning of the list, read back from the six stacks.
struct Warning {
  std::int32_t code = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  friend bool operator==(const Warning&, const Warning&) = default;
};

std::ostream& operator<<(std::ostream& os, const Warning& w) {
  os << w.code << " ints";
  for (auto i : w.ints) os << " " << i;
  os << " reals";
  for (auto r : w.reals) os << " " << r;
  return os;
}

using Result = CheckResult;

class Type2Check : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = minihost::testing::addBoxPart(host());
    owner = part.owner;
  }
  minihost::model::Model& m() { return host().model(); }

  // Calls GT3VTF on `on` with every WarningList handle given non-zero, as a stale list.
  Result check(Id on, const Def& d) {
    Result r;
    r.handles.fill(777);
    r.answer = 55;
    const auto n = static_cast<std::int32_t>(d.excluded.size());
    r.status = module().call<exp::GT3VTF>(kModel, on, d.subtype, d.second, d.modifier, d.v, d.more,
                                          d.values.data(), n, d.excluded.data(), r.answer,
                                          r.handles[0], r.handles[1], r.handles[2], r.handles[3],
                                          r.handles[4], r.handles[5], r.err);
    return r;
  }
  Result check(const Def& d) { return check(owner, d); }

  // The warnings of a list; the sweep and the tests free it through release().
  std::vector<Warning> warnings(const Result& r) {
    std::vector<Warning> out;
    for (minihost::testing::RoadWarning& l : minihost::testing::readWarnings(host(), r.handles)) {
      EXPECT_TRUE(l.texts.empty()) << "no warning of this check carries a text";
      out.push_back({l.code, std::move(l.ints), std::move(l.reals)});
    }
    return out;
  }
  void release(const Result& r) {
    for (std::int32_t h : r.handles)
      if (h != 0) host().freeStack(h);
  }
  // Accepted: the answer and the warnings, the list then freed.
  std::vector<Warning> accepted(const Result& r, const char* what = "") {
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.err, 0) << what;
    std::vector<Warning> w = warnings(r);
    release(r);
    return w;
  }

  double firstTolerance() { return m().tolerances[0]; }

  minihost::testing::BoxPart part;
  Id owner = 0;
};

// ---- Refusals ----

struct Refusal {
  const char* what;
  Def def;
  bool cylindricalOwner;
  Code code;
  std::string text;
  std::vector<std::int32_t> ints;  // owner stands for -1
  std::vector<double> reals;       // the model's first tolerance stands for -1.0
};

TEST_F(Type2Check, RefusesWithItsCodeTextAndParameters) {
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  const double t1 = firstTolerance();
  const std::vector<Refusal> cases = {
      {"subtype 0", {.subtype = 0}, false, 18104, "AUCUN", {}, {}},
      {"subtype 8", {.subtype = 8}, false, 18104, "AUCUN", {}, {}},
      {"subtype 7, modifier 5",
       {.subtype = 7, .modifier = 5},
       false,
       18151,
       "INVALID ARGUMENT VALUE",
       {},
       {}},
      {"subtype 7, modifier 10",
       {.subtype = 7, .modifier = 10},
       false,
       18151,
       "INVALID ARGUMENT VALUE",
       {},
       {}},
      {"subtype 1 on a cylinder, modifier 0",
       {.subtype = 1, .modifier = 0},
       true,
       18151,
       "INVALID ARGUMENT VALUE",
       {},
       {}},
      {"negative value", {.v = -0.1}, false, 18148, "AUCUN", {-1}, {-0.1}},
      {"zero value, subtype 2",
       {.subtype = 2, .modifier = 2, .v = 0.0},
       false,
       18148,
       "AUCUN",
       {-1},
       {0.0}},
      {"zero value, subtype 7, modifier 3",
       {.subtype = 7, .modifier = 3, .v = 0.0},
       false,
       18148,
       "AUCUN",
       {-1},
       {0.0}},
      {"zero value, subtype 1 on a plane, modifier 12",
       {.subtype = 1, .modifier = 12, .v = 0.0},
       false,
       18148,
       "AUCUN",
       {-1},
       {0.0}},
      {"second value at the model tolerance",
       {.more = 1, .values = {t1, 0.0}},
       false,
       18116,
       "AUCUN",
       {360},
       {t1, -1.0}},
      {"second value below the model tolerance",
       {.more = 2, .values = {0.0, 0.05}},
       false,
       18116,
       "AUCUN",
       {360},
       {0.0, -1.0}},
      {"subtype 3, second value 360",
       {.subtype = 3, .more = 1, .values = {360.0, 0.0}},
       false,
       18116,
       "AUCUN",
       {360},
       {360.0, -1.0}},
      {"third value above v",
       {.v = 0.1, .more = 2, .values = {0.5, 0.1000001}},
       false,
       18195,
       "AUCUN",
       {},
       {0.1000001, 0.1}},
      {"third value 0",
       {.v = 0.1, .more = 2, .values = {0.5, 0.0}},
       false,
       18195,
       "AUCUN",
       {},
       {0.0, 0.1}},
      {"additional-value word 3", {.more = 3}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
  };
  for (const Refusal& c : cases) {
    const Id on = c.cylindricalOwner ? hole.holeOwner : owner;
    host().siblingModeWord = kKeptModeWord;
    markLedger();
    markModel();
    const Result r = check(on, c.def);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
    EXPECT_EQ(r.answer, 0) << c.what;
    EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{})) << c.what;
    EXPECT_EQ(host().siblingModeWord, kKeptModeWord) << c.what;
    ASSERT_NE(log().last("asftier"), nullptr) << c.what;
    EXPECT_EQ(log().last("asftier")->message.substr(0, c.text.size()), c.text) << c.what;
    EXPECT_EQ(log().last("asftier")->routine.substr(0, 6), "GT3VTF") << c.what;
    ASSERT_EQ(ec().intCount, static_cast<std::int32_t>(c.ints.size())) << c.what;
    for (std::size_t i = 0; i < c.ints.size(); ++i)
      EXPECT_EQ(ec().ints[i], c.ints[i] == -1 ? on : c.ints[i]) << c.what;
    ASSERT_EQ(ec().realCount, static_cast<std::int32_t>(c.reals.size())) << c.what;
    for (std::size_t i = 0; i < c.reals.size(); ++i)
      EXPECT_EQ(ec().reals[i], c.reals[i] == -1.0 ? t1 : c.reals[i]) << c.what;
    EXPECT_EQ(ec().textCount, 0) << c.what;
    expectBalanced(c.what);
    expectModelUnchanged(c.what);
  }
}

TEST_F(Type2Check, AcceptsTheEdgeValues) {
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  struct Case {
    const char* what;
    Def def;
    bool cylindricalOwner;
  };
  const std::vector<Case> cases = {
      {"zero value, subtype 7, modifier 2", {.subtype = 7, .modifier = 2, .v = 0.0}, false},
      {"zero value, subtype 7, modifier 12", {.subtype = 7, .modifier = 12, .v = 0.0}, false},
      {"zero value, subtype 1 on a cylinder, modifier 12",
       {.subtype = 1, .modifier = 12, .v = 0.0},
       true},
      {"subtype 2, modifier 5 not examined", {.subtype = 2, .modifier = 5}, false},
      {"subtype 1 on a plane, modifier 0 not examined", {.subtype = 1, .modifier = 0}, false},
      {"third value equal to v", {.v = 0.1, .more = 2, .values = {0.5, 0.1}}, false},
      {"subtype 3, second value below 360",
       {.subtype = 3, .more = 1, .values = {359.9, 0.0}},
       false},
  };
  for (const Case& c : cases) {
    markLedger();
    const Result r = check(c.cylindricalOwner ? hole.holeOwner : owner, c.def);
    EXPECT_EQ(accepted(r, c.what), std::vector<Warning>{}) << c.what;
    EXPECT_EQ(r.answer, 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(Type2Check, RefusesABadExclusionList) {
  std::int32_t err = 0, answer = 0;
  std::array<std::int32_t, 6> h{};
  const double values[2] = {0.0, 0.0};
  EXPECT_EQ(module().call<exp::GT3VTF>(kModel, owner, 2, 0, 1, 0.1, 0, values, -1, nullptr, answer,
                                       h[0], h[1], h[2], h[3], h[4], h[5], err),
            1);
  EXPECT_EQ(err, 18151);
  EXPECT_EQ(module().call<exp::GT3VTF>(kModel, owner, 2, 0, 1, 0.1, 0, values, 2, nullptr, answer,
                                       h[0], h[1], h[2], h[3], h[4], h[5], err),
            1);
  EXPECT_EQ(err, 18151);
  // A satellite that is no satellite: the header read fails, mapped.
  const std::int32_t notASatellite = part.top;
  EXPECT_EQ(module().call<exp::GT3VTF>(kModel, owner, 2, 0, 1, 0.1, 0, values, 1, &notASatellite,
                                       answer, h[0], h[1], h[2], h[3], h[4], h[5], err),
            1);
  EXPECT_EQ(err, kInternal);
}

TEST_F(Type2Check, StopsOnASolidThatMustBeUpdated) {
  const minihost::testing::BoxPart stale = minihost::testing::addStaleBox(host());
  const Result r = check(stale.owner, {});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18150);
  EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{}));
}

TEST_F(Type2Check, AFailureAfterAWarningLeavesTheNameOfTheLastFramedRoutineEntered) {
  // The warning is appended by T3GAWRN, which writes its name at its entry; nothing writes the
  // check's name back, so the check's later failure goes out under T3GAWRN's name.
  addType2(m(), owner, 0, 2, {0, 0}, {0.1});
  // gt3rsp: the set's extension, then the tolerances of the owner's feature.
  host().faults().failCall("gt3rsp", 2, kInjected);
  const Result r = check({.subtype = 5, .v = 0.05});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kInjected);
  EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{}));
  ASSERT_NE(log().last("asftier"), nullptr);
  EXPECT_EQ(log().last("asftier")->routine.substr(0, 7), "T3GAWRN");
  EXPECT_EQ(std::string(ec().name, 8), "T3GAWRN ");
}

// ---- The already-defined answer ----

TEST_F(Type2Check, AnswersAlreadyDefinedForTheSameSubtypeAndSecondValue) {
  // Stored integers after the subtype: the modifier, then the switch word.
  addType2(m(), owner, 0, 5, {0, 0}, {0.2, 0.5});
  addType2(m(), owner, 1, 2, {1, 0}, {0.1, 0.5});
  struct Case {
    const char* what;
    Def def;
    std::int32_t answer;
  };
  const std::vector<Case> cases = {
      {"same subtype, same second value",
       {.subtype = 2, .v = 0.3, .more = 1, .values = {0.5, 0}},
       1},
      {"same subtype, another second value",
       {.subtype = 2, .v = 0.3, .more = 1, .values = {0.6, 0}},
       0},
      {"another subtype", {.subtype = 6, .v = 0.3, .more = 1, .values = {0.5, 0}}, 0},
      {"no second value against one of 0.5", {.subtype = 2, .v = 0.3}, 0},
  };
  for (const Case& c : cases) {
    const Result r = check(c.def);
    accepted(r, c.what);
    EXPECT_EQ(r.answer, c.answer) << c.what;
  }
}

TEST_F(Type2Check, ComparesTheSwitchWordOfASubtypeOneRecordWithTheSecondInteger) {
  // Record integer 1 (the modifier, 7) and integer 2 (the switch word, 1) differ: the answer
  // follows integer 2 alone.
  const Id with = addOwner(m(), gdt::kind::kSing, {part.faces[1]});
  addType2(m(), with, 0, 1, {7, 1}, {0.1});
  // Only the modifier stored: no switch word to compare.
  const Id without = addOwner(m(), gdt::kind::kSing, {part.faces[2]});
  addType2(m(), without, 0, 1, {7}, {0.1});
  struct Case {
    const char* what;
    Id on;
    std::int32_t second;
    std::int32_t answer;
  };
  const std::vector<Case> cases = {
      {"switch word 1, second integer 1", with, 1, 1},
      {"switch word 1, second integer 7 (the modifier)", with, 7, 0},
      {"switch word 1, second integer 0", with, 0, 0},
      {"no switch word, second integer 0", without, 0, 1},
      {"no switch word, second integer 1", without, 1, 1},
  };
  for (const Case& c : cases) {
    const Result r = check(c.on, {.subtype = 1, .second = c.second, .v = 0.5});
    accepted(r, c.what);
    EXPECT_EQ(r.answer, c.answer) << c.what;
  }
}

TEST_F(Type2Check, FindsRecordsPastAGapInTheNumbering) {
  // Records 1201 and 1221 with 1211 missing: the owner counts two type-2 records, so a probe of
  // 1201 + 10i below that count would never reach 1221.
  addType2(m(), owner, 0, 5, {0, 0}, {0.2});
  addType2(m(), owner, 2, 2, {0, 0}, {0.1, 0.5});
  Result r = check({.subtype = 2, .v = 0.1, .more = 1, .values = {0.5, 0}});
  accepted(r, "already defined past the gap");
  EXPECT_EQ(r.answer, 1);
  // Compared past the gap too: 0.05 of subtype 5 against 0.1 of subtype 2 (and 0.2 of subtype 5
  // before the gap, which does not conflict).
  r = check({.subtype = 5, .v = 0.05});
  EXPECT_EQ(accepted(r), (std::vector<Warning>{{18113, {owner, owner}, {0.05, 0.1}}}));
}

TEST_F(Type2Check, LeavesOutTheExcludedSatellites) {
  const Id first = addType2(m(), owner, 0, 2, {0, 0}, {0.1, 0.5});
  const Id second = addType2(m(), owner, 1, 2, {0, 0}, {0.3, 0.5});
  const Def d{.subtype = 2, .v = 0.2, .more = 1, .values = {0.5, 0}};
  Result r = check({.subtype = 5, .v = 0.05});
  EXPECT_EQ(accepted(r).size(), 2u) << "both compared when none is excluded";
  // One excluded: the pair is held locally.
  Def one = d;
  one.excluded = {first};
  r = check(one);
  accepted(r, "one excluded");
  EXPECT_EQ(r.answer, 1) << "the second still defines it";
  // Both excluded: the pairs are held in a work array, and nothing is compared.
  markLedger();
  Def both{.subtype = 5, .v = 0.05, .excluded = {first, second}};
  r = check(both);
  EXPECT_EQ(accepted(r, "both excluded"), std::vector<Warning>{});
  EXPECT_EQ(r.answer, 0);
  expectBalanced();
  both = d;
  both.excluded = {second, first};
  r = check(both);
  accepted(r);
  EXPECT_EQ(r.answer, 0);
}

// ---- Warnings against type-2 records ----

TEST_F(Type2Check, WarnsOfConflictingType2Tolerances) {
  // A subtype-2 tolerance of value 0.1 (no second value) on the owner.
  addType2(m(), owner, 0, 2, {0, 0}, {0.1});
  struct Case {
    const char* what;
    Def def;
    std::vector<Warning> expected;
  };
  const std::vector<Case> cases = {
      {"subtype 5 tighter than a subtype 2",
       {.subtype = 5, .v = 0.05},
       {{18113, {owner, owner}, {0.05, 0.1}}}},
      {"subtype 5 looser than a subtype 2", {.subtype = 5, .v = 0.2}, {}},
      {"subtype 1 looser than a subtype 2",
       {.subtype = 1, .v = 0.2},
       {{18113, {owner, owner}, {0.1, 0.2}}}},
      {"subtype 1 tighter than a subtype 2", {.subtype = 1, .v = 0.05}, {}},
      {"same subtype, a second value against none, looser",
       {.subtype = 2, .v = 0.2, .more = 1, .values = {0.5, 0}},
       {{18113, {owner, owner}, {0.1, 0.2}}}},
      {"same subtype, a second value against none, tighter",
       {.subtype = 2, .v = 0.05, .more = 1, .values = {0.5, 0}},
       {}},
      {"same subtype, same second value", {.subtype = 2, .v = 0.5}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(accepted(check(c.def), c.what), c.expected) << c.what;
}

TEST_F(Type2Check, NeverComparesSubtypeOneWithThreeOrFour) {
  addType2(m(), owner, 0, 3, {0, 0}, {0.1});
  addType2(m(), owner, 1, 4, {0, 0}, {0.1});
  EXPECT_EQ(accepted(check({.subtype = 1, .v = 0.05})), std::vector<Warning>{});
  EXPECT_EQ(accepted(check({.subtype = 1, .v = 0.5})), std::vector<Warning>{});
  const Id other = addOwner(m(), gdt::kind::kSing, {part.faces[1]});
  addType2(m(), other, 0, 1, {0, 0}, {0.1});
  EXPECT_EQ(accepted(check(other, {.subtype = 3, .v = 0.05, .more = 1, .values = {1.0, 0}})),
            std::vector<Warning>{});
  EXPECT_EQ(accepted(check(other, {.subtype = 4, .v = 0.5})), std::vector<Warning>{});
  // Subtype 2 against the same stored subtype 1 is compared.
  EXPECT_EQ(accepted(check(other, {.subtype = 2, .v = 0.05})),
            (std::vector<Warning>{{18113, {other, other}, {0.05, 0.1}}}));
}

TEST_F(Type2Check, ComparesWithTheAssociationsOverTheOwnerSmallerValueFirst) {
  // A TTRS over the owner and another face is related to the owner: its records are compared,
  // the element with the smaller value first; an equal value puts the owner first.
  const Id side = addOwner(m(), gdt::kind::kSing, {part.faces[1]});
  const Id ttrs = addOwner(m(), gdt::kind::kTtrs, {owner, side});
  addType2(m(), ttrs, 0, 2, {0, 0}, {0.1});
  EXPECT_EQ(accepted(check({.subtype = 5, .v = 0.05})),
            (std::vector<Warning>{{18113, {owner, ttrs}, {0.05, 0.1}}}));
  EXPECT_EQ(accepted(check({.subtype = 1, .v = 0.2})),
            (std::vector<Warning>{{18113, {ttrs, owner}, {0.1, 0.2}}}));
  addType2(m(), ttrs, 1, 6, {0, 0}, {0.1});
  EXPECT_EQ(accepted(check({.subtype = 6, .v = 0.1, .more = 1, .values = {0.05, 0}})),
            (std::vector<Warning>{{18113, {owner, ttrs}, {0.1, 0.1}}}));
  // A marked association is not inspected.
  m().find(ttrs)->mainMark = 1;
  EXPECT_EQ(accepted(check({.subtype = 5, .v = 0.05})), std::vector<Warning>{});
}

// ---- Warnings against size records ----
// addSize stores its first limit as record real 1, the upper limit.

TEST_F(Type2Check, WarnsOfASizeRangeWithinTheZoneOfASubtypeThree) {
  const Def d{.subtype = 3, .v = 0.5, .more = 1, .values = {1.0, 0}};
  struct Case {
    const char* what;
    std::function<void(Id)> add;
    std::vector<Warning> expected;  // the owner for -1
  };
  const std::vector<Case> cases = {
      {"a range of 0.3",
       [&](Id o) { addSize(m(), o, 0, 1, {1}, 0.2, -0.1); },
       {{18114, {-1, -1}, {0.30000000000000004, 0.2, -0.1, 0.5}}}},
      {"a range of 0.6", [&](Id o) { addSize(m(), o, 0, 1, {1}, 0.3, -0.3); }, {}},
      {"a range of exactly v",
       [&](Id o) { addSize(m(), o, 0, 1, {1}, 0.5, 0.0); },
       {{18114, {-1, -1}, {0.5, 0.5, 0.0, 0.5}}}},
      {"a size of subtype 2", [&](Id o) { addSize(m(), o, 0, 2, {1}, 0.2, -0.1); }, {}},
      {"two limits of 0", [&](Id o) { addSize(m(), o, 0, 1, {1}, 0.0, 0.0); }, {}},
      {"a thread with a pitch: limits 0 and 0",
       [&](Id o) { addThread(m(), o, 0, 1, "6H", 1.5); },
       {}},
      // The thread read after a size record holds no limits: they read 0, not the size's.
      {"a size then a thread without pitch",
       [&](Id o) {
         addSize(m(), o, 0, 1, {1}, 0.2, -0.1);
         addThread(m(), o, 1, 1, "6H", 0.0);
       },
       {{18114, {-1, -1}, {0.30000000000000004, 0.2, -0.1, 0.5}},
        {18114, {-1, -1}, {0.0, 0.0, 0.0, 0.5}}}},
  };
  std::size_t face = 1;
  for (const Case& c : cases) {
    // An owner of its own for each case; two may share a face.
    const Id o = addOwner(m(), gdt::kind::kSing, {part.faces[face++ % part.faces.size()]});
    c.add(o);
    std::vector<Warning> expected = c.expected;
    for (Warning& w : expected)
      for (std::int32_t& i : w.ints)
        if (i == -1) i = o;
    EXPECT_EQ(accepted(check(o, d), c.what), expected) << c.what;
    // Another subtype never looks at size records.
    EXPECT_EQ(accepted(check(o, {.subtype = 2, .v = 0.5}), c.what), std::vector<Warning>{})
        << c.what;
  }
}

// ---- Warnings against type-4 records ----

class Type2AgainstType4 : public Type2Check {
 protected:
  void SetUp() override {
    Type2Check::SetUp();
    datum = addOwner(m(), gdt::kind::kSing, {part.faces[1]});
    pair = addOwner(m(), gdt::kind::kTtrs, {owner, datum});
  }
  Id datum = 0, pair = 0;
};

TEST_F(Type2AgainstType4, ComparesTheValueTheRecordGives) {
  // Stored integers after the subtype: modifier, datum modifier, a further value, the number of
  // datum references; each case's integers differ position by position.
  struct Case {
    const char* what;
    std::int32_t subtype;
    std::vector<std::int32_t> ints;
    std::vector<double> reals;
    Def def;
    std::vector<Warning> expected;  // the pair and the owner
    std::int32_t answer;
  };
  const std::vector<Case> cases = {
      {"one real: real 1",
       1,
       {2, 111, 5, 3},
       {0.05},
       {.subtype = 2, .v = 0.1},
       {{18113, {0, 0}, {0.05, 0.1}}},
       0},
      {"three reals, four integers: real 3",
       1,
       {2, 111, 5, 3},
       {0.3, 0.2, 0.05},
       {.subtype = 2, .v = 0.1},
       {{18113, {0, 0}, {0.05, 0.1}}},
       0},
      {"three reals, three integers: real 1",
       1,
       {2, 111, 5},
       {0.3, 0.2, 0.05},
       {.subtype = 2, .v = 0.1},
       {},
       0},
      {"subtype 9: real 1", 9, {2, 111, 5, 3}, {0.3, 0.2, 0.05}, {.subtype = 2, .v = 0.1}, {}, 0},
      {"a value equal to v",
       1,
       {2, 111, 5, 3},
       {0.3, 0.2, 0.1},
       {.subtype = 2, .v = 0.1},
       {{18113, {0, 0}, {0.1, 0.1}}},
       0},
      {"no datum reference, subtype 7: already defined",
       1,
       {2, 111, 5, 0},
       {0.3, 0.2, 0.05},
       {.subtype = 7, .v = 0.1},
       {},
       1},
      {"no datum reference, subtype 6: already defined",
       1,
       {2, 111, 5, 0},
       {0.3, 0.2, 0.05},
       {.subtype = 6, .v = 0.1},
       {},
       1},
      {"no datum reference, subtype 2: real 3",
       1,
       {2, 111, 5, 0},
       {0.3, 0.2, 0.05},
       {.subtype = 2, .v = 0.1},
       {{18113, {0, 0}, {0.05, 0.1}}},
       0},
      {"one datum reference, subtype 7: real 3",
       1,
       {0, 111, 0, 1},
       {0.3, 0.2, 0.05},
       {.subtype = 7, .v = 0.1},
       {{18113, {0, 0}, {0.05, 0.1}}},
       0},
      {"subtype 3 never compares", 1, {2, 111, 5, 3}, {0.05}, {.subtype = 3, .v = 0.1}, {}, 0},
      {"subtype 4 never compares", 1, {2, 111, 5, 3}, {0.05}, {.subtype = 4, .v = 0.1}, {}, 0},
  };
  // Each case adds its record to the pair and leaves out the records of the earlier cases.
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    const auto c = static_cast<std::int32_t>(earlier.size());
    const Id sat = addType4(m(), pair, c, k.subtype, k.ints, k.reals);
    std::vector<Warning> expected = k.expected;
    for (Warning& w : expected) w.ints = {pair, owner};
    Def d = k.def;
    d.excluded = earlier;
    const Result r = check(d);
    EXPECT_EQ(accepted(r, k.what), expected) << k.what;
    EXPECT_EQ(r.answer, k.answer) << k.what;
    earlier.push_back(sat);
  }
}

TEST_F(Type2AgainstType4, UsesOnlyUnmarkedTolerancesWhoseFeatureIsTheElement) {
  addType4(m(), pair, 0, 1, {2, 111, 5, 3}, {0.05});
  // The reverse pair has the owner second: not a tolerance of the owner's feature.
  const Id reverse = addOwner(m(), gdt::kind::kTtrs, {datum, owner});
  addType4(m(), reverse, 0, 1, {2, 111, 5, 3}, {0.05});
  EXPECT_EQ(accepted(check({.subtype = 2, .v = 0.1})),
            (std::vector<Warning>{{18113, {pair, owner}, {0.05, 0.1}}}));
  m().find(pair)->mainMark = 1;
  EXPECT_EQ(accepted(check({.subtype = 2, .v = 0.1})), std::vector<Warning>{});
}

TEST_F(Type2AgainstType4, SkipsType4OfASubtypeSixOnASphere) {
  addType4(m(), pair, 0, 1, {2, 111, 5, 3}, {0.05});
  // The owner classified as a sphere (FeatureClass 1), as a fixture states it.
  m().setClassification(owner, {.featureClass = 1, .featureCase = 1, .featureCode = 110});
  EXPECT_EQ(accepted(check({.subtype = 6, .v = 0.1})), std::vector<Warning>{});
  EXPECT_EQ(accepted(check({.subtype = 5, .v = 0.1})),
            (std::vector<Warning>{{18113, {pair, owner}, {0.05, 0.1}}}));
  m().clearClassification(owner);
  EXPECT_EQ(accepted(check({.subtype = 6, .v = 0.1})),
            (std::vector<Warning>{{18113, {pair, owner}, {0.05, 0.1}}}));
}

TEST_F(Type2Check, SkipsType4OnACylinderWhenTheSecondIntegerIsOne) {
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  const Id pair = addOwner(m(), gdt::kind::kTtrs, {hole.holeOwner, hole.sideOwner});
  addType4(m(), pair, 0, 1, {2, 111, 5, 3}, {0.05});
  EXPECT_EQ(accepted(check(hole.holeOwner, {.subtype = 1, .second = 1, .v = 0.1})),
            std::vector<Warning>{});
  EXPECT_EQ(accepted(check(hole.holeOwner, {.subtype = 1, .second = 0, .v = 0.1})),
            (std::vector<Warning>{{18113, {pair, hole.holeOwner}, {0.05, 0.1}}}));
}

// ---- The fault sweep ----

// Each call that reports a status failed in turn: the check refuses with the code that call's
// failure gives, hands back no list, and leaves the model and the mode word as they were.
// Mapped (18100 for the injected code): the exclusion pairs' host services. A failed append
// ends inside T3GAWRN, whose own code passes on. Every other code, the solid-up-to-date test's
// included, passes unchanged.
class Type2Sweep : public Type2Check {
 protected:
  void sweep(Id on, const Def& d, const std::string& what) {
    const std::size_t from = log().names().size();
    const Result clean = check(on, d);
    ASSERT_EQ(clean.status, 0) << what;
    release(clean);
    CheckPath path(log(), from);
    path.mapServices({"giali4", "g7lsgt", "giares"});
    sweepCheck(
        host(), "gt3vtf", what, [&] { return check(on, d); }, path, kKeptModeWord, kInjected);
  }
};

TEST_F(Type2Sweep, EveryComparison) {
  // Every kind of comparison on the path: type-2 records on the owner and on a related TTRS, a
  // size record (subtype 3), a type-4 tolerance of the owner's feature (subtype 2), two
  // exclusions.
  const Id side = addOwner(m(), gdt::kind::kSing, {part.faces[1]});
  const Id ttrs = addOwner(m(), gdt::kind::kTtrs, {owner, side});
  addType2(m(), owner, 0, 2, {0, 0}, {0.9});
  const Id out1 = addType2(m(), owner, 1, 3, {0, 0}, {0.01, 2.0});
  addType2(m(), ttrs, 0, 3, {0, 0}, {0.9, 1.0});
  addSize(m(), owner, 0, 1, {1}, 0.2, -0.1);
  const Id out2 = addSize(m(), owner, 1, 1, {1}, 0.1, -0.1);
  addType4(m(), ttrs, 0, 1, {2, 111, 5, 3}, {0.3, 0.2, 0.05});
  struct Case {
    Def def;
    std::vector<Warning> clean;
  };
  const std::vector<Case> cases = {
      {{.subtype = 3, .v = 0.5, .more = 1, .values = {1.0, 0}, .excluded = {out1, out2}},
       {{18114, {owner, owner}, {0.30000000000000004, 0.2, -0.1, 0.5}},
        {18113, {owner, owner}, {0.5, 0.9}}}},
      {{.subtype = 2, .v = 0.5, .more = 1, .values = {1.0, 0}, .excluded = {out1, out2}},
       {{18113, {ttrs, owner}, {0.05, 0.5}}}},
  };
  for (const Case& c : cases) {
    const std::string what = "subtype " + std::to_string(c.def.subtype);
    EXPECT_EQ(accepted(check(c.def), what.c_str()), c.clean) << what;
    sweep(owner, c.def, what);
  }
}

// ---- A pattern: the inspected set from its items, and a related element ----

class Type2OnAPattern : public Type2Sweep {
 protected:
  void SetUp() override {
    Type2Sweep::SetUp();
    first = sing(1);
    second = sing(2);
    pattern = addOwner(m(), gdt::kind::kPatt, {first, second});
  }
  Id sing(std::size_t face) { return addOwner(m(), gdt::kind::kSing, {part.faces[face]}); }
  Id first = 0, second = 0, pattern = 0;
};

TEST_F(Type2OnAPattern, InspectsItsItemsAndWhatIsBuiltOnThem) {
  // The items, then what points at them: the pattern itself.
  addType2(m(), second, 0, 2, {0, 0}, {0.1});
  addType2(m(), pattern, 0, 2, {0, 0}, {0.2});
  EXPECT_EQ(accepted(check(pattern, {.subtype = 5, .v = 0.05})),
            (std::vector<Warning>{{18113, {pattern, second}, {0.05, 0.1}},
                                  {18113, {pattern, pattern}, {0.05, 0.2}}}));
}

TEST_F(Type2OnAPattern, ARelatedElementGivesTheClassOfTheFirstItemToTheType4Rule) {
  // The first item seen as a cylinder; the pattern's items then differ, and so does its class.
  m().setClassification(first, {.featureClass = 3, .featureCase = 1, .featureCode = 330});
  const Id pair = addOwner(m(), gdt::kind::kTtrs, {first, sing(3)});
  addType4(m(), pair, 0, 1, {2, 111, 5, 3}, {0.05});
  const std::vector<Warning> compared = {{18113, {pair, pattern}, {0.05, 0.1}}};
  const Def skipped{.subtype = 1, .second = 1, .v = 0.1};
  const Def kept{.subtype = 1, .second = 0, .v = 0.1};
  EXPECT_EQ(accepted(check(pattern, skipped), "no related element"), compared);
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  for (const Id related : {sing(4), hole.holeOwner}) {  // a plane (case 30), a cylinder (31)
    ASSERT_TRUE(minihost::testing::setRelatedElement(m(), pattern, related));
    EXPECT_EQ(accepted(check(pattern, skipped), "related"), std::vector<Warning>{});
    EXPECT_EQ(accepted(check(pattern, kept), "related"), compared);
  }
}

TEST_F(Type2OnAPattern, NoComponentsUnderTheKeyOfTheRefinedCase) {
  // Nothing under key 2: nothing inspected, and no first item to classify.
  addType2(m(), pattern, 0, 2, {0, 0}, {0.1});
  ASSERT_TRUE(minihost::testing::setRelatedElement(m(), pattern, sing(4)));
  ASSERT_TRUE(m().setComponents(pattern, 2, {}));
  markLedger();
  EXPECT_EQ(accepted(check(pattern, {.subtype = 5, .v = 0.05})), std::vector<Warning>{});
  expectBalanced();
}

TEST_F(Type2OnAPattern, FaultSweepThroughARelatedElement) {
  ASSERT_TRUE(minihost::testing::setRelatedElement(m(), pattern, sing(4)));
  addType2(m(), second, 0, 2, {0, 0}, {0.1});
  const Id pair = addOwner(m(), gdt::kind::kTtrs, {first, sing(3)});
  addType4(m(), pair, 0, 1, {2, 111, 5, 3}, {0.05});
  const Def d{.subtype = 1, .v = 0.08};
  EXPECT_EQ(accepted(check(pattern, d)),
            (std::vector<Warning>{{18113, {pair, pattern}, {0.05, 0.08}}}));
  sweep(pattern, d, "a pattern with a related element");
}

}  // namespace
}  // namespace gdt::test
