// GT3VTP, called by name through the binder: refusals, the order of the datum references, the
// rating of the datum's targets, the already-defined answer and the warnings against the
// tolerances already on the feature, on the features related to it and on the owner.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/check_sweep.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::Id;
using minihost::testing::addOwner;

// A definition as the dispatcher hands it over.
struct Def {
  std::int32_t subtype = 1;
  std::int32_t nInt = 3;
  std::array<std::int32_t, 5> ints{1, 1, 0, 0, 0};
  std::int32_t nReal = 1;
  std::array<double, 3> reals{0.1, 0.0, 0.0};
  std::int32_t more = 0;
  std::vector<std::int32_t> excluded = {};
};

struct Warning {
  std::int32_t code = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::string text;
  std::int32_t texts = 0;
  friend bool operator==(const Warning&, const Warning&) = default;
};

std::ostream& operator<<(std::ostream& os, const Warning& w) {
  os << w.code << " ints";
  for (auto i : w.ints) os << " " << i;
  os << " reals";
  for (auto r : w.reals) os << " " << r;
  return os << " text '" << w.text << "'";
}

using Result = CheckResult;

class Type4Check : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = minihost::testing::addBoxPart(host());
    feature = part.owner;
    datum = addOwner(m(), gdt::kind::kSing, {part.faces[1]});
    owner = addOwner(m(), gdt::kind::kTtrs, {feature, datum});
  }
  minihost::model::Model& m() { return host().model(); }

  // Calls GT3VTP on `on` with every WarningList handle given non-zero, as a stale list.
  Result check(Id on, const Def& d) {
    Result r;
    r.handles.fill(777);
    r.answer = 55;
    const auto n = static_cast<std::int32_t>(d.excluded.size());
    r.status = module().call<exp::GT3VTP>(kModel, on, d.subtype, d.nInt, d.ints.data(), d.nReal,
                                          d.reals.data(), d.more, n, d.excluded.data(), r.answer,
                                          r.handles[0], r.handles[1], r.handles[2], r.handles[3],
                                          r.handles[4], r.handles[5], r.err);
    return r;
  }
  Result check(const Def& d) { return check(owner, d); }

  // The warnings of a list, each with its number of texts and the last text; the sweep and the
  // tests free the list through release().
  std::vector<Warning> warnings(const Result& r) {
    std::vector<Warning> out;
    for (minihost::testing::RoadWarning& l : minihost::testing::readWarnings(host(), r.handles))
      out.push_back({.code = l.code,
                     .ints = std::move(l.ints),
                     .reals = std::move(l.reals),
                     .text = l.texts.empty() ? std::string() : l.texts.back(),
                     .texts = static_cast<std::int32_t>(l.texts.size())});
    return out;
  }
  void release(const Result& r) {
    for (std::int32_t h : r.handles)
      if (h != 0) host().freeStack(h);
  }
  std::vector<Warning> accepted(const Result& r, const std::string& what = "") {
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.err, 0) << what;
    std::vector<Warning> w = warnings(r);
    release(r);
    return w;
  }

  std::array<std::int32_t, 4> applicability(Id on) {
    std::array<std::int32_t, 4> a{};
    std::int32_t err = 0;
    EXPECT_EQ(module().call<exp::GT3QEM>(kModel, on, a[0], &a[1], err), 0);
    return a;
  }

  minihost::testing::BoxPart part;
  Id feature = 0, datum = 0, owner = 0;
};

// ---- Refusals ----

constexpr std::int32_t kKeptModeWord = 5;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Refusal {
  std::string what;
  Def def;
  bool applies;  // on an owner whose modifiers apply (A not 0)
  Code code;
  std::string text;
  std::vector<std::int32_t> ints;  // the owner stands for -1
  std::vector<double> reals;
};

class Type4Refusals : public Type4Check {
 protected:
  void SetUp() override {
    Type4Check::SetUp();
    hole = minihost::testing::addHolePart(host());
  }
  void expectRefused(const Refusal& c) {
    const Id on = c.applies ? hole.holeOwner : owner;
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
    ASSERT_EQ(ec().intCount, static_cast<std::int32_t>(c.ints.size())) << c.what;
    for (std::size_t i = 0; i < c.ints.size(); ++i)
      EXPECT_EQ(ec().ints[i], c.ints[i] == -1 ? on : c.ints[i]) << c.what;
    ASSERT_EQ(ec().realCount, static_cast<std::int32_t>(c.reals.size())) << c.what;
    for (std::size_t i = 0; i < c.reals.size(); ++i) {
      if (std::isnan(c.reals[i])) {
        EXPECT_TRUE(std::isnan(ec().reals[i])) << c.what;
      } else {
        EXPECT_DOUBLE_EQ(ec().reals[i], c.reals[i]) << c.what;
      }
    }
    expectBalanced(c.what.c_str());
    expectModelUnchanged(c.what.c_str());
  }
  minihost::testing::HolePart hole;
};

// A definition of the reference form: four integers (the last the number of references) and
// three reals.
Def referenceForm(std::int32_t modifier, std::int32_t nRef, double v, double w) {
  return {.nInt = 4, .ints = {modifier, 1, 0, nRef, 0}, .nReal = 3, .reals = {v, 0.0, w}};
}

TEST_F(Type4Refusals, StopsOnASolidThatMustBeUpdated) {
  const minihost::testing::BoxPart stale = minihost::testing::addStaleBox(host());
  const Id side = addOwner(m(), gdt::kind::kSing, {stale.faces[1]});
  const Id on = addOwner(m(), gdt::kind::kTtrs, {stale.owner, side});
  host().siblingModeWord = kKeptModeWord;
  markLedger();
  const Result r = check(on, Def{});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18150);
  EXPECT_EQ(r.answer, 0);
  EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{}));
  EXPECT_EQ(host().siblingModeWord, kKeptModeWord);
  expectBalanced();
}

TEST_F(Type4Refusals, ModifierSyntax) {
  const std::string bad = "INVALID ARGUMENT VALUE";
  std::vector<Refusal> cases = {
      {"subtype 0", {.subtype = 0}, true, 18104, "AUCUN", {}, {}},
      {"subtype 11", {.subtype = 11, .ints = {5, 0}}, true, 18104, "AUCUN", {}, {}},
  };
  for (std::int32_t m : {0, 5, 10, 15, -1})
    cases.push_back({"modifier " + std::to_string(m), {.ints = {m, 1}}, true, 18151, bad, {}, {}});
  for (std::int32_t m : {0, -1, 5, 99, 110, 126, 150, 501, 556, 1000, -111})
    cases.push_back(
        {"datum modifier " + std::to_string(m), {.ints = {1, m}}, true, 18151, bad, {}, {}});
  for (const Refusal& c : cases) expectRefused(c);
}

TEST_F(Type4Refusals, ValuesAndTheReferenceForm) {
  const double t1 = m().tolerances[0];
  const std::string refs = "INVALID NUMBER OF REF (REST)";
  const std::vector<Refusal> cases = {
      {"negative zone", {.reals = {-0.1}}, false, 18148, "AUCUN", {-1}, {-0.1}},
      {"zone not a number", {.reals = {kNaN}}, false, 18148, "AUCUN", {-1}, {kNaN}},
      {"second value not a number",
       {.nReal = 2, .reals = {0.1, kNaN}, .more = 1},
       false,
       18116,
       "AUCUN",
       {-1},
       {kNaN}},
      {"reference form, w not a number",
       referenceForm(1, 0, 0.1, kNaN),
       false,
       18148,
       "AUCUN",
       {-1},
       {kNaN}},
      {"band: z not a number",
       {.nReal = 3, .reals = {1.0, 0.0, kNaN}},
       false,
       18182,
       "AUCUN",
       {},
       {1.0, kNaN, 0.5, 0.01}},
      {"zero zone, modifier 1",
       {.ints = {1, 1}, .reals = {0.0}},
       true,
       18148,
       "AUCUN",
       {-1},
       {0.0}},
      {"zero zone, modifier 12, modifiers not applying",
       {.ints = {12, 1}, .reals = {0.0}},
       false,
       18148,
       "AUCUN",
       {-1},
       {0.0}},
      {"subtype 7, four integers, negative zone",
       {.subtype = 7, .nInt = 4, .ints = {1, 1, 0, 0}, .nReal = 3, .reals = {-0.1, 0.0, 0.01}},
       false,
       18148,
       "AUCUN",
       {-1},
       {-0.1}},
      {"second value at the model tolerance",
       {.nReal = 2, .reals = {0.1, t1}, .more = 1},
       false,
       18116,
       "AUCUN",
       {-1},
       {t1}},
      {"second value absent",
       {.nReal = 1, .reals = {0.1, 5.0}, .more = 1},
       false,
       18116,
       "AUCUN",
       {-1},
       {0.0}},
      {"reference form, negative w",
       referenceForm(1, 0, 0.1, -0.01),
       false,
       18148,
       "AUCUN",
       {-1},
       {-0.01}},
      {"reference form, w 0, modifier 1: v as parameter",
       referenceForm(1, 0, 0.1, 0.0),
       true,
       18148,
       "AUCUN",
       {-1},
       {0.1}},
      {"reference form, w = v", referenceForm(1, 0, 0.1, 0.1), false, 18121, "AUCUN", {-1}, {0.1}},
      {"reference form, w above v",
       referenceForm(1, 0, 0.1, 0.2),
       false,
       18121,
       "AUCUN",
       {-1},
       {0.2}},
      {"reference form, four references",
       referenceForm(1, 4, 0.1, 0.01),
       false,
       18181,
       refs,
       {},
       {}},
      {"reference form, -1 references",
       referenceForm(1, -1, 0.1, 0.01),
       false,
       18181,
       refs,
       {},
       {}},
      {"reference form, more references than G has",
       referenceForm(1, 1, 0.1, 0.01),
       false,
       18181,
       refs,
       {},
       {}},
      {"band: |z| - x above t2",
       {.nReal = 3, .reals = {0.1, 0.0, 0.2}},
       false,
       18182,
       "AUCUN",
       {},
       {0.1, 0.2, 0.05, 0.01}},
      {"band: |z| at x / 2",
       {.nReal = 3, .reals = {1.0, 0.0, 0.5}},
       false,
       18182,
       "AUCUN",
       {},
       {1.0, 0.5, 0.5, 0.01}},
      {"band: z negative, |z| near x / 2",
       {.nReal = 3, .reals = {1.0, 0.0, -0.505}},
       false,
       18182,
       "AUCUN",
       {},
       {1.0, -0.505, 0.5, 0.01}},
      {"six integers", {.nInt = 6}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
      {"negative integer count", {.nInt = -1}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
      {"four reals", {.nReal = 4}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
      {"negative exclusion count",
       {.excluded = {}},
       false,
       18151,
       "INVALID ARGUMENT VALUE",
       {},
       {}},
  };
  for (const Refusal& c : cases) {
    if (c.what == "negative exclusion count") {
      host().siblingModeWord = kKeptModeWord;
      markLedger();
      std::array<std::int32_t, 6> h{};
      std::int32_t answer = 9, err = 0;
      const Def d;
      const std::int32_t n = -1;
      EXPECT_EQ(module().call<exp::GT3VTP>(kModel, owner, d.subtype, d.nInt, d.ints.data(), d.nReal,
                                           d.reals.data(), d.more, n, nullptr, answer, h[0], h[1],
                                           h[2], h[3], h[4], h[5], err),
                1);
      EXPECT_EQ(err, 18151);
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(h, (std::array<std::int32_t, 6>{}));
      expectBalanced();
      continue;
    }
    expectRefused(c);
  }
}

TEST_F(Type4Refusals, AcceptsTheEdgeValues) {
  struct Case {
    std::string what;
    Def def;
    bool applies;
    std::int32_t option = 0;
  };
  std::vector<Case> cases = {
      {"modifiers not examined", {.ints = {5, 126}}, false},
      {"modifiers not examined, datum modifier 0", {.ints = {10, 0}}, false},
      {"zero zone, modifier 12", {.ints = {12, 1}, .reals = {0.0}}, true},
      {"zero zone, modifier 3", {.ints = {3, 1}, .reals = {0.0}}, true},
      {"subtype 7, three integers, negative zone",
       {.subtype = 7, .nReal = 3, .reals = {-0.1, 0.0, 0.01}},
       false,
       1},
      {"reference form, w 0 with modifier 2", referenceForm(2, 0, 0.1, 0.0), true},
      {"band test switched off", {.nReal = 3, .reals = {0.1, 0.0, 0.2}}, false, 1},
      {"inside the band", {.nReal = 3, .reals = {1.0, 0.0, 0.2}}, false},
      {"second value above the model tolerance",
       {.nReal = 2, .reals = {0.1, 0.002}, .more = 1},
       false},
      {"no value counted", {.nInt = 0, .nReal = 0}, false},
  };
  for (std::int32_t m : {1, 2, 3, 4, 11, 12, 13, 14})
    cases.push_back({"modifier " + std::to_string(m), {.ints = {m, 1}}, true});
  for (std::int32_t m : {1, 4, 111, 123, 345, 515, 555})
    cases.push_back({"datum modifier " + std::to_string(m), {.ints = {1, m}}, true});
  for (const Case& c : cases) {
    host().optionWord = c.option;
    const Result r = check(c.applies ? hole.holeOwner : owner, c.def);
    if (c.what == "no value counted") {
      // No zone value reads as 0: refused like a zero zone.
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_EQ(r.err, 18148) << c.what;
      continue;
    }
    EXPECT_EQ(accepted(r, c.what), std::vector<Warning>{}) << c.what;
    EXPECT_EQ(r.answer, 0) << c.what;
  }
}

// ---- The order of the datum references ----

// The toleranced feature on the bottom face; G, which carries the references, on another face;
// three further features to refer to, none of them labelled.
class Type4Ordering : public Type4Check {
 protected:
  void SetUp() override {
    Type4Check::SetUp();
    feature = addOwner(m(), gdt::kind::kSing, {part.bottom});
    holder = addOwner(m(), gdt::kind::kSing, {part.faces[2]});
    owner = addOwner(m(), gdt::kind::kTtrs, {feature, holder});
    for (std::size_t i = 0; i < refs.size(); ++i)
      refs[i] = addOwner(m(), gdt::kind::kSing, {part.faces[3 + i]});
  }
  Id holder = 0;
  std::array<Id, 2> refs{};
};

TEST_F(Type4Ordering, WarnsOnReferencesOutOfOrder) {
  struct Case {
    std::string what;
    std::int32_t c;  // references G gives: (r1), (r1, G), (r1, r2, G)
    std::vector<std::array<std::int32_t, 2>> pairs;  // one per reference of the list
    Def def;
    std::vector<std::int32_t> expected;  // warning codes, each with F as its integer
  };
  const std::vector<Case> cases = {
      {"equal sums", 2, {{1, 0}, {1, 0}}, referenceForm(1, 2, 0.1, 0.01), {18122}},
      {"falling sums", 2, {{2, 1}, {1, 1}}, referenceForm(1, 2, 0.1, 0.01), {18122}},
      {"second words all 0", 2, {{1, 0}, {2, 0}}, referenceForm(1, 2, 0.1, 0.01), {18179}},
      {"in order", 2, {{1, 1}, {2, 1}}, referenceForm(1, 2, 0.1, 0.01), {}},
      {"first words not increasing", 2, {{2, 1}, {1, 3}}, referenceForm(1, 2, 0.1, 0.01), {18180}},
      {"first words equal", 2, {{2, 1}, {2, 3}}, referenceForm(1, 2, 0.1, 0.01), {18180}},
      {"one reference, first word 0", 1, {{0, 1}}, referenceForm(1, 1, 0.1, 0.01), {18180}},
      {"one reference in order", 1, {{1, 1}}, referenceForm(1, 1, 0.1, 0.01), {}},
      {"one reference of two used", 2, {{1, 1}, {3, 0}}, referenceForm(1, 1, 0.1, 0.01), {}},
      {"one reference of two, first word 0",
       2,
       {{0, 1}, {2, 0}},
       referenceForm(1, 1, 0.1, 0.01),
       {18180}},
      {"no reference to order: no 18179", 2, {{1, 0}, {2, 0}}, referenceForm(1, 0, 0.1, 0.01), {}},
      {"three references, the last falling",
       3,
       {{1, 0}, {3, 0}, {2, 0}},
       referenceForm(1, 3, 0.1, 0.01),
       {18122}},
      {"three references, pairs nRef - 1 and nRef compared",
       3,
       {{1, 2}, {3, 2}, {2, 4}},
       referenceForm(1, 3, 0.1, 0.01),
       {18180}},
      {"three references in order",
       3,
       {{1, 2}, {3, 2}, {4, 4}},
       referenceForm(1, 3, 0.1, 0.01),
       {}},
      {"not the reference form, G a single face: order not examined",
       2,
       {{1, 0}, {1, 0}},
       {.nInt = 3, .ints = {1, 1, 0}},
       {}},
  };
  for (const Case& k : cases) {
    std::vector<Id> given = {refs[0]};
    if (k.c == 3) given.push_back(refs[1]);
    if (k.c >= 2) given.push_back(holder);  // the list holds G last
    ASSERT_TRUE(m().setDatumReferences(
        holder, k.c == 3 ? std::vector<Id>{refs[0], refs[1], refs[1]}
                         : std::vector<Id>(given.begin(), given.begin() + k.c)));
    for (std::size_t i = 0; i < given.size(); ++i)
      ASSERT_TRUE(
          m().setOrdering(feature, given[i], i < k.pairs.size() ? k.pairs[i] : std::array{0, 0}));
    std::vector<Warning> expected;
    for (std::int32_t code : k.expected)
      expected.push_back({code, {feature}, {}, "", code == 18122 ? 1 : 0});
    const Result r = check(k.def);
    EXPECT_EQ(accepted(r, k.what), expected) << k.what;
  }
}

TEST_F(Type4Ordering, TheWarningNamesTheReferenceBeforeTheFall) {
  // The text is the label of the first datum of that reference, with its length.
  minihost::testing::addDatum(m(), refs[0], gdt::kBaseDatum, "AB");
  minihost::testing::addDatum(m(), refs[1], gdt::kBaseDatum, "XYZ");
  ASSERT_TRUE(m().setDatumReferences(holder, {refs[0], refs[1], refs[1]}));
  ASSERT_TRUE(m().setOrdering(feature, refs[0], {2, 0}));
  ASSERT_TRUE(m().setOrdering(feature, refs[1], {1, 0}));
  EXPECT_EQ(accepted(check(referenceForm(1, 3, 0.1, 0.01))),
            (std::vector<Warning>{{18122, {feature}, {}, "AB", 1}}));
  ASSERT_TRUE(m().setOrdering(feature, refs[1], {3, 0}));
  ASSERT_TRUE(m().setOrdering(feature, holder, {1, 1}));
  EXPECT_EQ(accepted(check(referenceForm(1, 3, 0.1, 0.01))),
            (std::vector<Warning>{{18122, {feature}, {}, "XYZ", 1}}));
}

TEST_F(Type4Ordering, TooFewReferencesOnG) {
  ASSERT_TRUE(m().setDatumReferences(holder, {refs[0]}));
  const Result r = check(referenceForm(1, 2, 0.1, 0.01));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18181);
  EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{}));
  // A G without references refuses any reference it is asked for.
  ASSERT_TRUE(m().setDatumReferences(holder, {}));
  EXPECT_EQ(check(referenceForm(1, 1, 0.1, 0.01)).err, 18181);
  EXPECT_EQ(accepted(check(referenceForm(1, 0, 0.1, 0.01))), std::vector<Warning>{});
}

TEST_F(Type4Ordering, OrderingPairsBelongToOneCheck) {
  // A check that finds the pairs out of order leaves nothing for the next one.
  ASSERT_TRUE(m().setDatumReferences(holder, {refs[0], holder}));
  ASSERT_TRUE(m().setOrdering(feature, refs[0], {1, 1}));
  ASSERT_TRUE(m().setOrdering(feature, holder, {2, 1}));
  EXPECT_EQ(accepted(check(referenceForm(1, 2, 0.1, 0.01))), std::vector<Warning>{});
  // One reference now, its pair (0, 0): the second words add up to 0 only when the pair of
  // the earlier check is gone.
  ASSERT_TRUE(m().setDatumReferences(holder, {refs[1]}));
  EXPECT_EQ(accepted(check(referenceForm(1, 1, 0.1, 0.01))),
            (std::vector<Warning>{{18179, {feature}, {}, ""}}));
}

// Datums referred to by their labels: the host orders labelled datums alphabetically, so a
// frame whose references do not follow their labels is out of order, and the warning carries the
// label of the reference before the fall as gt3xir gives it. G, the last reference, carries them.
class Type4LabelledOrdering : public Type4Check {
 protected:
  void SetUp() override {
    Type4Check::SetUp();
    feature = addOwner(m(), gdt::kind::kSing, {part.bottom});
    std::size_t face = 1;
    for (const char* label : {"A", "B", "C", "AB", "", "-"}) {
      const Id d = addOwner(m(), gdt::kind::kSing, {part.faces[face++ % part.faces.size()]});
      // "-": a face without any datum; "": a datum without a label.
      if (std::string(label) != "-") minihost::testing::addDatum(m(), d, gdt::kBaseDatum, label);
      datums[label] = d;
    }
  }
  std::map<std::string, Id> datums;
};

TEST_F(Type4LabelledOrdering, ReferencesOutOfTheOrderOfTheirLabels) {
  struct Case {
    std::vector<std::string> frame;  // the references in order; the last one is G
    std::int32_t nRef;
    std::vector<Warning> expected;  // F stands for -1
  };
  const std::vector<Case> cases = {
      {{"A", "B", "C"}, 3, {}},
      {{"B", "A", "C"}, 3, {{18122, {-1}, {}, "B", 1}}},
      {{"A", "C", "B"}, 3, {{18122, {-1}, {}, "C", 1}}},
      {{"B", "C", "A"}, 3, {{18122, {-1}, {}, "C", 1}}},
      {{"C", "B", "A"}, 3, {{18122, {-1}, {}, "C", 1}}},
      {{"AB", "A", "C"}, 3, {{18122, {-1}, {}, "AB", 1}}},
      {{"A", "AB", "B"}, 3, {}},
      {{"B", "A"}, 2, {{18122, {-1}, {}, "B", 1}}},
      {{"A", "B"}, 2, {}},
      {{"A", "B"}, 1, {}},
      {{"A"}, 1, {}},
      // A datum without a label, or a face without a datum, orders nowhere: (0, 0).
      {{"B", "", "C"}, 3, {{18122, {-1}, {}, "B", 1}}},
      {{"", "-"}, 2, {{18122, {-1}, {}, "", 1}}},
      {{"-"}, 1, {{18179, {-1}, {}, "", 0}}},
      {{""}, 1, {{18179, {-1}, {}, "", 0}}},
      {{"", "A", "B"}, 1, {{18180, {-1}, {}, "", 0}}},
      {{"", "A", "B"}, 3, {}},
      {{"-", "C"}, 1, {{18180, {-1}, {}, "", 0}}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& l : c.frame)
      what += (what.empty() ? "" : " | ") + (l.empty() ? "(no label)" : l);
    what += ", " + std::to_string(c.nRef) + " to order";
    std::vector<Id> references;
    for (const std::string& l : c.frame) references.push_back(datums.at(l));
    const Id g = references.back();
    // gt3rrf gives G's references; with two or three, the check takes G itself as the last.
    ASSERT_TRUE(m().setDatumReferences(g, references)) << what;
    const Id o = addOwner(m(), gdt::kind::kTtrs, {feature, g});
    std::vector<Warning> expected = c.expected;
    for (Warning& w : expected)
      for (std::int32_t& i : w.ints) i = i == -1 ? feature : i;
    EXPECT_EQ(accepted(check(o, referenceForm(1, c.nRef, 0.1, 0.01)), what), expected) << what;
  }
}

// ---- The datum targets of G ----

class Type4Targets : public Type4Check {
 protected:
  void SetUp() override {
    Type4Check::SetUp();
    frame = minihost::testing::addDatumReferenceFrame(host());
    feature = addOwner(m(), gdt::kind::kSing, {frame.part.bottom});
  }
  // The tolerance owner over the feature and `g`.
  Id ownerOn(Id g) { return addOwner(m(), gdt::kind::kTtrs, {feature, g}); }
  minihost::testing::DatumFrameFixture frame;
};

TEST_F(Type4Targets, RatesTheTargetsOfG) {
  const Id a = frame.owners[0];
  const Id firstTarget = frame.targets[0][0];
  struct Case {
    std::string what;
    std::optional<minihost::model::Classification> g;  // G's classification, as a fixture gives it
    std::optional<std::int32_t> rating;                // t3gvptg's answer for A's targets
    Code code;                                         // 0: accepted
    std::vector<std::int32_t> warnings;
    bool onPlaneElement = false;  // A over a host plane element instead of its face
  };
  const Id plane = minihost::testing::addPlaneElement(
      m(), minihost::testing::planeFrame({0, 0, 40}, {0, 0, 1}), frame.part.set);
  const std::vector<Case> cases = {
      {"three targets of a three-point frame", {}, {}, 0, {}},
      {"rated 0", {}, 0, 18163, {}},
      {"rated -1 on a single planar face: a surface association", {}, -1, 0, {18198}},
      {"rated -1 on a plane element, classified planar: no surface association",
       {{.featureClass = 2, .featureCase = 1}},
       -1,
       18163,
       {},
       true},
      {"rated -1 on a planar composite association",
       {{.featureClass = 2, .featureCase = 4}},
       -1,
       0,
       {18198}},
      {"rated 0 on a planar composite association",
       {{.featureClass = 2, .featureCase = 4}},
       0,
       18163,
       {}},
      {"rated -1 on a cylindrical composite",
       {{.featureClass = 3, .featureCase = 4}},
       -1,
       18163,
       {}},
      {"classification flag 1: not rated",
       {{.featureClass = 2, .featureCase = 1, .flag = 1}},
       0,
       0,
       {}},
      {"classification flag 3: not rated",
       {{.featureClass = 2, .featureCase = 1, .flag = 3}},
       0,
       0,
       {}},
      {"case 1, class 6: not rated", {{.featureClass = 6, .featureCase = 1}}, 0, 0, {}},
      {"case 1, class 7: not rated", {{.featureClass = 7, .featureCase = 1}}, 0, 0, {}},
      {"case 2, class 6, flag 0: rated from its geometry",
       {{.featureClass = 6, .featureCase = 2}},
       0,
       18163,
       {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m().setPointedSet(a, {c.onPlaneElement ? plane : frame.faces[0]}));
    const Id o = ownerOn(a);
    if (c.g) {
      ASSERT_TRUE(m().setClassification(a, *c.g));
    } else {
      m().clearClassification(a);
    }
    auto& given = m().find(firstTarget)->sibling().answers.targetRating;
    given.clear();
    if (c.rating) {
      ASSERT_TRUE(minihost::testing::setTargetRating(m(), firstTarget, *c.rating));
    }
    host().siblingModeWord = kKeptModeWord;
    markLedger();
    const Result r = check(o, {.nInt = 3, .ints = {1, 1, 0}});
    EXPECT_EQ(host().siblingModeWord, kKeptModeWord) << c.what;
    if (c.code != 0) {
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_EQ(r.err, c.code) << c.what;
      EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{})) << c.what;
      ASSERT_NE(log().last("asftier"), nullptr) << c.what;
      EXPECT_EQ(log().last("asftier")->message.substr(0, 32), "NOT ENOUGH DATUM TARGETS DEFINED")
          << c.what;
    } else {
      std::vector<Warning> expected;
      for (std::int32_t code : c.warnings) expected.push_back({code, {}, {}, ""});
      EXPECT_EQ(accepted(r, c.what), expected) << c.what;
    }
    expectBalanced(c.what.c_str());
  }
}

TEST_F(Type4Targets, ABuiltDatumRatesEachOfItsItemsAgainstTheFrameOfItsShape) {
  // G built from A (three targets of subtype 111) and B (two of subtype 112).
  const Id a = frame.owners[0], b = frame.owners[1];
  const Id g = addOwner(m(), gdt::kind::kTtrs, {a, b});
  const Id o = ownerOn(g);
  const Def d{.nInt = 3, .ints = {1, 1, 0}};
  // Planar: every item against the three-point frame; B has no target of it.
  ASSERT_TRUE(m().setClassification(g, {.featureClass = 2, .featureCase = 2, .flag = 2}));
  EXPECT_EQ(accepted(check(o, d), "planar"), std::vector<Warning>{});
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[1][0], 0));
  EXPECT_EQ(accepted(check(o, d), "planar, B's targets not looked at"), std::vector<Warning>{});
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[0][0], 0));
  EXPECT_EQ(check(o, d).err, 18163) << "planar, A rated 0";
  m().find(frame.targets[0][0])->sibling().answers.targetRating.clear();
  // Revolute items of a revolute G: the two-point frame, whose targets B carries.
  ASSERT_TRUE(m().setClassification(g, {.featureClass = 3, .featureCase = 2, .flag = 2}));
  ASSERT_TRUE(m().setClassification(a, {.featureClass = 3, .featureCase = 1}));
  ASSERT_TRUE(m().setClassification(b, {.featureClass = 5, .featureCase = 1}));
  markLedger();
  EXPECT_EQ(check(o, d).err, 18163) << "revolute, B rated 0";
  expectBalanced();
  m().find(frame.targets[1][0])->sibling().answers.targetRating.clear();
  EXPECT_EQ(accepted(check(o, d), "revolute, B's two targets"), std::vector<Warning>{});
  // One item not revolute: the three-point frame again, B's targets not looked at.
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[1][0], 0));
  ASSERT_TRUE(m().setClassification(b, {.featureClass = 2, .featureCase = 1}));
  EXPECT_EQ(accepted(check(o, d), "one item planar"), std::vector<Warning>{});
}

TEST_F(Type4Targets, ARefusalAfterAWarningHandsBackNoList) {
  // G built from A, whose targets stand on a planar association rated -1 (warning 18198), and
  // D, whose three targets are rated 0 (18163): the warning goes with the refused check.
  const Id a = frame.owners[0];
  const Id d = addOwner(m(), gdt::kind::kSing, {frame.part.faces[4]});
  Id first = 0;
  for (std::int32_t j = 1; j <= 3; ++j) {
    const Id point = host().geometry().addPoint(m(), {0.0, 10.0 * j, 20.0}, false).value;
    if (j == 1) first = point;
    minihost::testing::addDatumTarget(m(), d, 111, j, point, {});
  }
  const Id g = addOwner(m(), gdt::kind::kTtrs, {a, d});
  const Id o = ownerOn(g);
  ASSERT_TRUE(m().setClassification(g, {.featureClass = 2, .featureCase = 2, .flag = 2}));
  ASSERT_TRUE(m().setClassification(a, {.featureClass = 2, .featureCase = 4}));
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[0][0], -1));
  const Def def{.nInt = 3, .ints = {1, 1, 0}};
  EXPECT_EQ(accepted(check(o, def), "D's targets suffice"),
            (std::vector<Warning>{{18198, {}, {}, ""}}));
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), first, 0));
  host().siblingModeWord = kKeptModeWord;
  markLedger();
  markModel();
  const Result r = check(o, def);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18163);
  EXPECT_EQ(r.answer, 0);
  EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{}));
  EXPECT_EQ(host().siblingModeWord, kKeptModeWord);
  expectBalanced();
  expectModelUnchanged();
}

// Datum target j of `subtype` on `owner` as the erase engine leaves it with renumbering off:
// its satellite, record and geometry link gone, the counters down, the other numbers kept.
void eraseTarget(minihost::model::Model& m, Id owner, std::int32_t subtype, std::int32_t j) {
  const std::int32_t n = gdt::targetNumber(subtype, j);
  for (minihost::model::LinkId l : m.linksOfClass(owner, gdt::rel::targetGeometry(n)).vector())
    m.removeLink(l);
  for (Id a = m.nextApplication(owner, 0); a != 0; a = m.nextApplication(owner, a))
    if (m.find(a)->application()->number == n) {
      m.erase(a);
      break;
    }
  m.removeRecord(owner, n);
  auto& counts = m.find(owner)->sibling().counters.counts;
  --counts[0];
  --counts[1];
}

// Both checks find an element's targets by its satellites: after a target in the middle was
// erased, the datum check and the type-4 check rate the targets that remain, and agree. The
// element E carries the targets; X, beside it, none. The type-4 check rates them on G built
// from E and X, the datum check on a datum built from the same two.
TEST_F(Type4Targets, BothChecksRateTheTargetsLeftAfterAGap) {
  struct Case {
    std::string what;
    std::int32_t subtype;  // of the targets: 111 for a three-point frame, 112 for a two-point one
    std::int32_t made;     // targets made; the second is erased
    Code code;             // of both checks: 0 accepted
  };
  const std::vector<Case> cases = {
      {"three-point frame, two of three left", 111, 3, 18163},
      {"three-point frame, three of four left", 111, 4, 0},
      {"two-point frame, two of three left", 112, 3, 0},
  };
  for (const Case& c : cases) {
    const Id e = addOwner(m(), gdt::kind::kSing, {frame.part.faces[3]});
    const Id x = addOwner(m(), gdt::kind::kSing, {frame.part.faces[4]});
    for (std::int32_t j = 1; j <= c.made; ++j) {
      const Id point = host().geometry().addPoint(m(), {5.0 * j, 0.0, 40.0}, false).value;
      ASSERT_NE(minihost::testing::addDatumTarget(m(), e, c.subtype, j, point, {}), 0);
    }
    eraseTarget(m(), e, c.subtype, 2);
    const bool twoPoint = c.subtype == 112;
    if (twoPoint) {  // revolute items of a revolute G: the two-point frame
      ASSERT_TRUE(m().setClassification(e, {.featureClass = 3, .featureCase = 1}));
      ASSERT_TRUE(m().setClassification(x, {.featureClass = 3, .featureCase = 1}));
    }
    const Id g = addOwner(m(), gdt::kind::kTtrs, {e, x});
    ASSERT_TRUE(
        m().setClassification(g, {.featureClass = twoPoint ? 3 : 2, .featureCase = 2, .flag = 2}));
    const Id o = ownerOn(g);
    // The datum built from E and X: flag 1 puts E against the two-point frame, flag 0 against
    // the three-point one.
    const Id built = addOwner(m(), gdt::kind::kTtrs, {e, x}, frame.part.set);
    ASSERT_TRUE(m().setClassification(
        built,
        {.featureClass = 6, .featureCase = 2, .flag = twoPoint ? 1 : 0, .featureCode = 226}));

    markLedger();
    markModel();
    log().clear();
    const Result t4 = check(o, {.nInt = 3, .ints = {1, 1, 0}});
    EXPECT_EQ(t4.err, c.code) << c.what << ": type-4 check";
    EXPECT_EQ(log().count("t3gvptg"), 1) << c.what << ": type-4 check";
    release(t4);

    log().clear();
    Result datum;
    char label[8];
    std::memset(label, ' ', sizeof label);
    datum.status = module().call<exp::GT3VRF>(
        kModel, built, 2, TextIn{label, 8}, 0, datum.answer, datum.handles[0], datum.handles[1],
        datum.handles[2], datum.handles[3], datum.handles[4], datum.handles[5], datum.err);
    EXPECT_EQ(datum.err, c.code) << c.what << ": datum check";
    EXPECT_EQ(log().count("t3gvptg"), 1) << c.what << ": datum check";
    release(datum);
    if (c.code != 0) {
      ASSERT_NE(log().last("asftier"), nullptr) << c.what;
      EXPECT_EQ(log().last("asftier")->message.substr(0, 32), "NOT ENOUGH DATUM TARGETS DEFINED")
          << c.what;
    }
    expectBalanced(c.what.c_str());
    expectModelUnchanged(c.what.c_str());
  }
}

// ---- Comparisons with the tolerances already there ----

using minihost::testing::addSize;
using minihost::testing::addType2;
using minihost::testing::addType4;

TEST_F(Type4Check, ComparesWithType2RecordsOfTheInspectedSet) {
  // On the feature, each case's record; the earlier ones left out. Stored integers after the
  // subtype: the modifier, then the switch word, so that each position reads differently.
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  ASSERT_TRUE(m().setDatumReferences(datum, {part.faces[3]}));
  ASSERT_TRUE(m().setOrdering(feature, part.faces[3], {1, 1}));
  struct Case {
    std::string what;
    bool onCylinder;  // the feature a cylinder (the hole), else a plane
    std::int32_t subtype;
    std::vector<std::int32_t> ints;
    double r;
    Def def;
    std::vector<double> expected;  // one 18113 per pair of reals (v or w, r)
    std::int32_t answer = 0;
  };
  const Def plain{.reals = {0.1}};
  const std::vector<Case> cases = {
      {"zone not above", false, 2, {5, 1}, 0.2, plain, {0.1, 0.2}},
      {"zone equal", false, 2, {5, 1}, 0.1, plain, {0.1, 0.1}},
      {"zone above", false, 2, {5, 1}, 0.05, plain, {}},
      {"subtype 3 never", false, 3, {5, 1}, 0.2, plain, {}},
      {"subtype 4 never", false, 4, {5, 1}, 0.2, plain, {}},
      {"subtype 1 on a cylinder, switch word 1: never", true, 1, {5, 1}, 0.2, plain, {}},
      {"subtype 1 on a cylinder, modifier 1: compared", true, 1, {1, 5}, 0.2, plain, {0.1, 0.2}},
      {"subtype 1 on a plane, switch word 1: compared", false, 1, {5, 1}, 0.2, plain, {0.1, 0.2}},
      {"reference form: w too",
       false,
       2,
       {5, 1},
       0.2,
       referenceForm(1, 1, 0.1, 0.01),
       {0.1, 0.2, 0.01, 0.2}},
      {"reference form: w only",
       false,
       2,
       {5, 1},
       0.05,
       referenceForm(1, 1, 0.1, 0.01),
       {0.01, 0.05}},
      {"no references, subtype 6: already defined, w not compared",
       false,
       6,
       {5, 1},
       0.2,
       referenceForm(1, 0, 0.1, 0.01),
       {0.1, 0.2},
       1},
      {"no references, subtype 7: already defined",
       false,
       7,
       {5, 1},
       0.05,
       referenceForm(1, 0, 0.1, 0.01),
       {},
       1},
      {"one reference, subtype 7: compared",
       false,
       7,
       {5, 1},
       0.05,
       referenceForm(1, 1, 0.1, 0.01),
       {0.01, 0.05}},
  };
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    const Id on = k.onCylinder ? hole.ttrs : owner;
    const Id u = k.onCylinder ? hole.holeOwner : feature;
    earlier.push_back(
        addType2(m(), u, static_cast<std::int32_t>(earlier.size()), k.subtype, k.ints, {k.r}));
    Def d = k.def;
    d.excluded.assign(earlier.begin(), earlier.end() - 1);
    std::vector<Warning> expected;
    for (std::size_t i = 0; i + 1 < k.expected.size(); i += 2)
      expected.push_back({18113, {on, u}, {k.expected[i], k.expected[i + 1]}, ""});
    const Result r = check(on, d);
    EXPECT_EQ(accepted(r, k.what), expected) << k.what;
    EXPECT_EQ(r.answer, k.answer) << k.what;
  }
}

TEST_F(Type4Check, ComparesWithType2RecordsOfTheFeaturesBuiltOnIt) {
  // The owner is built on the feature: its records are inspected too.
  addType2(m(), owner, 0, 2, {0, 0}, {0.3});
  EXPECT_EQ(accepted(check({.reals = {0.1}})),
            (std::vector<Warning>{{18113, {owner, owner}, {0.1, 0.3}, ""}}));
  m().find(owner)->mainMark = 1;
  EXPECT_EQ(accepted(check({.reals = {0.1}})), std::vector<Warning>{});
}

TEST_F(Type4Check, ComparesWithSizeRecordsForSubtypes9And10) {
  struct Case {
    std::string what;
    std::int32_t sizeSubtype;
    double upper, lower;
    Def def;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"range equal to v", 1, 0.05, -0.05, {.subtype = 9, .reals = {0.1}}, true},
      {"range below v", 1, 0.02, -0.02, {.subtype = 10, .reals = {0.1}}, false},
      {"range above v", 1, 0.1, -0.1, {.subtype = 10, .reals = {0.1}}, true},
      {"size subtype 2", 2, 0.1, -0.1, {.subtype = 9, .reals = {0.1}}, false},
      {"subtype 8", 1, 0.1, -0.1, {.subtype = 8, .reals = {0.1}}, false},
  };
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    earlier.push_back(addSize(m(), feature, static_cast<std::int32_t>(earlier.size()),
                              k.sizeSubtype, {1}, k.upper, k.lower));
    Def d = k.def;
    d.excluded.assign(earlier.begin(), earlier.end() - 1);
    std::vector<Warning> expected;
    if (k.warned)
      expected.push_back({18149, {feature, owner}, {k.upper - k.lower, k.upper, k.lower, 0.1}, ""});
    EXPECT_EQ(accepted(check(d), k.what), expected) << k.what;
  }
}

TEST_F(Type4Check, SizeRecordsOnlyWithTheModifierOfTheFeature) {
  // Where the modifiers apply, only modifiers 1 and 11 look at size records.
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  const Id u = hole.sideOwner;
  addSize(m(), u, 0, 1, {1}, 0.1, -0.1);
  const std::vector<Warning> warned = {{18149, {u, hole.width}, {0.2, 0.1, -0.1, 0.1}, ""}};
  for (std::int32_t mod : {1, 11})
    EXPECT_EQ(accepted(check(hole.width, {.subtype = 9, .ints = {mod, 1}, .reals = {0.1}})), warned)
        << mod;
  for (std::int32_t mod : {2, 4, 12, 14})
    EXPECT_EQ(accepted(check(hole.width, {.subtype = 9, .ints = {mod, 1}, .reals = {0.1}})),
              std::vector<Warning>{})
        << mod;
}

// The owner's own type-4 records of the same subtype: the already-defined answer.
class Type4AlreadyDefined : public Type4Check {
 protected:
  void SetUp() override {
    Type4Check::SetUp();
    set = minihost::testing::addSet(m());
    owner = addOwner(m(), gdt::kind::kTtrs, {feature, datum});
    m().setOwningSet(owner, set);
    plane = part.faces[5];
    other = part.faces[4];
  }
  Id set = 0, plane = 0, other = 0;
};

TEST_F(Type4AlreadyDefined, ByTheFurtherValueOrTheZonePlane) {
  struct Case {
    std::string what;
    std::vector<std::int32_t> ints;  // stored after the subtype
    Def def;
    bool annotated;   // the record's main annotation stands on `plane`
    bool planeOfSet;  // `plane` is the set's reference plane
    std::int32_t answer;
    // Drawn on another plane instead, at this distance from the reference plane.
    std::optional<double> distance = {};
  };
  const Def two{.nInt = 3, .ints = {1, 1, 2}};
  const Def zero{.nInt = 3, .ints = {1, 1, 0}};
  const std::vector<Case> cases = {
      {"further values equal", {7, 8, 2, 0}, two, false, false, 1},
      {"further values differ", {2, 2, 5, 2}, two, false, false, 0},
      {"the further value is integer 3, not 4", {2, 3, 9, 2}, two, false, false, 0},
      {"both 0, not drawn yet", {7, 8, 0, 3}, zero, false, true, 0},
      {"both 0, drawn on the reference plane", {7, 8, 0, 3}, zero, true, true, 1},
      {"both 0, drawn, the set without a reference plane", {7, 8, 0, 3}, zero, true, false, 0},
      {"another subtype",
       {7, 8, 2, 0},
       {.subtype = 3, .nInt = 3, .ints = {1, 1, 2}},
       false,
       false,
       0},
      {"both 0, drawn on a plane on the side of the normal",
       {7, 8, 0, 3},
       zero,
       true,
       true,
       1,
       0.5},
      {"both 0, drawn on a plane at distance 0", {7, 8, 0, 3}, zero, true, true, 1, 0.0},
      {"both 0, drawn on a plane behind", {7, 8, 0, 3}, zero, true, true, 0, -0.5},
      {"both 0, drawn on another plane, no reference plane",
       {7, 8, 0, 3},
       zero,
       true,
       false,
       0,
       0.5},
  };
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    const auto c = static_cast<std::int32_t>(earlier.size());
    earlier.push_back(addType4(m(), owner, c, 1, k.ints, {0.2}));
    ASSERT_TRUE(
        m().setReferencePlanes(set, k.planeOfSet ? std::vector<Id>{plane} : std::vector<Id>{}));
    if (k.annotated) {
      const Id main = minihost::testing::addMainAnnotation(m(), owner, numberOf(4, c));
      const Id on = k.distance ? other : plane;
      m().link(main, 0, on);
      if (k.distance) m().find(plane)->sibling().answers.planeDistance[{plane, on}] = *k.distance;
    }
    Def d = k.def;
    d.excluded.assign(earlier.begin(), earlier.end() - 1);
    markLedger();
    const std::int32_t links = log().count("t3grcsa");
    const Result r = check(d);
    EXPECT_EQ(r.answer, k.answer) << k.what;
    // Not drawn: no annotation, and no link asked of element 0.
    if (!k.annotated) {
      EXPECT_EQ(log().count("t3grcsa"), links) << k.what;
    }

    accepted(r, k.what);
    expectBalanced(k.what.c_str());
    // Left out, the record never answers.
    d.excluded = earlier;
    const Result out = check(d);
    EXPECT_EQ(out.answer, 0) << k.what;
    accepted(out, k.what);
  }
}

TEST_F(Type4Check, RanksAgainstTheOwnersRecordsOfOtherSubtypes) {
  // The owner's applicable rows: (4, 2) rank 2, (4, 7) and (4, 8) rank 3; subtype 5 has none.
  struct Case {
    std::string what;
    std::int32_t recordSubtype;
    double r;
    std::int32_t subtype;
    std::vector<double> expected;  // the two reals of the one 18113
  };
  const std::vector<Case> cases = {
      {"rank 3 against rank 2, record value not above", 8, 0.05, 2, {0.05, 0.1}},
      {"rank 3 against rank 2, equal", 7, 0.1, 2, {0.1, 0.1}},
      {"rank 3 against rank 2, record value above", 8, 0.2, 2, {}},
      {"rank 2 against rank 3, record value not below", 2, 0.2, 8, {0.1, 0.2}},
      {"rank 2 against rank 3, record value below", 2, 0.05, 7, {}},
      {"rank 3 against rank 3", 8, 0.05, 7, {}},
      {"no row for the definition", 2, 0.2, 5, {}},
      {"no row for the record", 5, 0.05, 2, {}},
  };
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    earlier.push_back(addType4(m(), owner, static_cast<std::int32_t>(earlier.size()),
                               k.recordSubtype, {3, 4, 6, 0}, {k.r}));
    Def d{.subtype = k.subtype, .nInt = 3, .ints = {1, 1, 1}, .reals = {0.1}};
    d.excluded.assign(earlier.begin(), earlier.end() - 1);
    std::vector<Warning> expected;
    if (!k.expected.empty()) expected.push_back({18113, {owner, owner}, k.expected, ""});
    EXPECT_EQ(accepted(check(d), k.what), expected) << k.what;
  }
}

TEST_F(Type4Check, RankedRecordsMatchTheStoredDatumModifierWhenItApplies) {
  // The owner read as a pair record whose second item refers to a feature with a size: the
  // datum modifier applies to the first reference (its word 1), not to the two absent ones.
  const Id ref = addOwner(m(), gdt::kind::kSing, {part.faces[3]});
  ASSERT_TRUE(m().setDatumReferences(datum, {ref}));
  ASSERT_TRUE(m().setOrdering(feature, ref, {1, 1}));
  ASSERT_TRUE(m().setClassification(ref, {.featureClass = 3, .featureCase = 1, .count = 1}));
  ASSERT_TRUE(m().setClassification(
      owner, {.featureClass = 6, .featureCase = 2, .flag = 1, .featureCode = 223}));
  const auto words = applicability(owner);
  ASSERT_EQ(words[1], 1);
  ASSERT_EQ(words[2], -1);
  // Entered 2 is stored 255: its digit where the modifier applies, 5 where no reference is.
  struct Case {
    std::int32_t recordDatumModifier;
    bool compared;
  };
  const std::vector<Case> cases = {{255, true}, {2, false}, {355, false}, {955, false}};
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    earlier.push_back(addType4(m(), owner, static_cast<std::int32_t>(earlier.size()), 8,
                               {3, k.recordDatumModifier, 6, 0}, {0.05}));
    Def d{.subtype = 2, .nInt = 3, .ints = {3, 2, 1}, .reals = {0.1}};
    d.excluded.assign(earlier.begin(), earlier.end() - 1);
    std::vector<Warning> expected;
    if (k.compared) expected.push_back({18113, {owner, owner}, {0.05, 0.1}, ""});
    const std::string what = "record " + std::to_string(k.recordDatumModifier);
    EXPECT_EQ(accepted(check(d), what), expected) << what;
  }
  // Where it applies to no reference, the datum modifier is not compared.
  m().clearClassification(owner);
  EXPECT_EQ(accepted(check({.subtype = 2, .nInt = 3, .ints = {3, 2, 1}, .reals = {0.1}})),
            (std::vector<Warning>{{18113, {owner, owner}, {0.05, 0.1}, ""},
                                  {18113, {owner, owner}, {0.05, 0.1}, ""},
                                  {18113, {owner, owner}, {0.05, 0.1}, ""},
                                  {18113, {owner, owner}, {0.05, 0.1}, ""}}));
}

TEST_F(Type4Check, RankedRecordsMatchTheStoredModifier) {
  // The modifiers apply on the width: a record is compared when its stored modifier is the
  // definition's stored one or differs from it by 10 (entered 1 is stored 0, 4 is stored 1).
  const minihost::testing::HolePart hole = minihost::testing::addHolePart(host());
  const Id on = hole.width;  // rows (4, 1) rank 2 and (4, 4) rank 3
  struct Case {
    std::int32_t entered;
    std::int32_t stored;  // the record's integer 1; integers 2 to 4 differ from it
    bool compared;
  };
  const std::vector<Case> cases = {
      {1, 0, true},  {1, 10, true}, {1, 1, false}, {11, 0, true}, {4, 1, true},  {4, 11, true},
      {4, 4, false}, {14, 1, true}, {2, 2, true},  {2, 12, true}, {2, 3, false}, {12, 22, true},
  };
  std::vector<std::int32_t> earlier;
  for (const Case& k : cases) {
    earlier.push_back(addType4(m(), on, static_cast<std::int32_t>(earlier.size()), 4,
                               {k.stored, 7, 8, 0}, {0.05}));
    Def d{.subtype = 1, .nInt = 3, .ints = {k.entered, 1, 0}, .reals = {0.1}};
    d.excluded.assign(earlier.begin(), earlier.end() - 1);
    std::vector<Warning> expected;
    if (k.compared) expected.push_back({18113, {on, on}, {0.05, 0.1}, ""});
    const std::string what = std::to_string(k.entered) + " against " + std::to_string(k.stored);
    EXPECT_EQ(accepted(check(on, d), what), expected) << what;
  }
}

// ---- The fault sweep ----

// Each call that reports a status failed in turn: the check refuses with the code that call's
// failure gives, hands back no list, and leaves the model and the mode word as they were.
// Mapped (18100 for the injected code): the component reads of the solid test (not girijf and
// gbutst), the exclusion pairs' host services and every call that rates the datum targets. A
// failure inside a framed routine the check calls ends there with that routine's own code,
// which passes on unchanged. Every other code passes unchanged.
class Type4Sweep : public Type4Targets {
 protected:
  static constexpr std::int32_t kInjected = 9999;
  static constexpr Code kInternal = 18100;

  // `refused`: the code the clean run refuses with (0: it is accepted). A failure in the
  // clean-up of that refusal gives the default code 4.
  void sweep(Id on, const Def& d, const std::string& what, Code refused = 0) {
    const std::size_t from = log().names().size();
    const Result clean = check(on, d);
    ASSERT_EQ(clean.status, refused == 0 ? 0 : 1) << what;
    ASSERT_EQ(clean.err, refused) << what;
    release(clean);
    CheckPath path(log(), from);
    path.mapServices({"giali4", "g7lsgt", "giares"});
    // The solid test: from its component list to the exclusion pairs or F's classification.
    const std::size_t solid = path.next(path.next(0, {"gt3rps"}) + 1, {"gt3rcs"});
    for (std::size_t i = solid; i < path.next(solid, {"giali4", "g7lsgt", "gt3rcl"}); ++i)
      if (path.name(i) != "girijf" && path.name(i) != "gbutst") path.map(i);
    // The rating: from the third classification of the check's own (F, G, the rated element)
    // to the release of the target list, or to the search of targets when there are none.
    std::size_t rate = path.next(0, {"gt3rcl"});
    rate = path.next(path.next(rate + 1, {"gt3rcl"}) + 1, {"gt3rcl"});
    const std::size_t rated = path.next(rate, {"t3gvptg"});
    path.mapRange(rate,
                  rated < path.size() ? path.next(rated, {"gusend"}) : path.next(rate, {"gt3rts"}));
    if (refused != 0) path.refusedAfter(path.next(0, {"asilerr"}));
    sweepCheck(
        host(), "gt3vtp", what, [&] { return check(on, d); }, path, kKeptModeWord, kInjected);
  }
};

TEST_F(Type4Sweep, RatingAndComparisons) {
  // G is datum A, its three targets rated; type-2 records on the feature, a size record, the
  // owner's type-4 records of the same and of a ranked subtype, two exclusions.
  const Id a = frame.owners[0];
  ASSERT_TRUE(m().setClassification(a, {.featureClass = 2, .featureCase = 4}));
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[0][0], 1));
  const Id o = ownerOn(a);
  addType2(m(), feature, 0, 2, {0, 0}, {0.3});
  const Id out1 = addType2(m(), feature, 1, 2, {0, 0}, {0.4});
  addSize(m(), feature, 0, 1, {1}, 0.1, -0.1);
  addType4(m(), o, 0, 9, {7, 8, 2, 0}, {0.2});
  const Id out2 = addType4(m(), o, 1, 9, {7, 8, 5, 0}, {0.2});
  addType4(m(), o, 2, 1, {0, 5, 6, 0}, {0.05});
  const Def d{.subtype = 9, .nInt = 3, .ints = {1, 1, 2}, .reals = {0.1}, .excluded = {out1, out2}};
  const Result r = check(o, d);
  EXPECT_EQ(r.answer, 1);
  EXPECT_FALSE(accepted(r).empty());
  sweep(o, d, "rating and comparisons");
}

TEST_F(Type4Sweep, ReferenceFormWithThePlaneOfADrawnTolerance) {
  // G without targets, with two references in order; the owner's record of the same subtype
  // drawn on the reference plane of the owner's set; a type-2 record compared with v and w.
  const Id g = addOwner(m(), gdt::kind::kSing, {frame.part.faces[3]});
  const Id o = ownerOn(g);
  const Id set = minihost::testing::addSet(m());
  ASSERT_TRUE(m().setOwningSet(o, set));
  const Id plane = frame.part.faces[5];
  ASSERT_TRUE(m().setReferencePlanes(set, {plane}));
  ASSERT_TRUE(m().setDatumReferences(g, {frame.owners[1], frame.owners[2]}));
  ASSERT_TRUE(m().setOrdering(feature, frame.owners[1], {1, 1}));
  ASSERT_TRUE(m().setOrdering(feature, g, {2, 1}));
  addType4(m(), o, 0, 1, {7, 8, 0, 2}, {0.2});
  const Id main = minihost::testing::addMainAnnotation(m(), o, numberOf(4, 0));
  m().link(main, 0, plane);
  addType2(m(), feature, 0, 2, {0, 0}, {0.3});
  const Def d = referenceForm(1, 2, 0.1, 0.01);
  const Result r = check(o, d);
  EXPECT_EQ(r.answer, 1);
  EXPECT_EQ(accepted(r), (std::vector<Warning>{{18113, {o, feature}, {0.1, 0.3}, ""},
                                               {18113, {o, feature}, {0.01, 0.3}, ""}}));
  sweep(o, d, "reference form");
}

TEST_F(Type4Sweep, TargetsOnAPlanarAssociation) {
  // A's targets stand on a planar composite association rated -1: warning 18198, whose append
  // is one of the rating's calls.
  const Id a = frame.owners[0];
  ASSERT_TRUE(m().setClassification(a, {.featureClass = 2, .featureCase = 4}));
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[0][0], -1));
  const Id o = ownerOn(a);
  const Def d{.nInt = 3, .ints = {1, 1, 0}};
  EXPECT_EQ(accepted(check(o, d)), (std::vector<Warning>{{18198, {}, {}, ""}}));
  sweep(o, d, "targets on a planar association");
  // The append fails on its second stack and then on releasing its first: T3GAWRN reports 4,
  // mapped like every code of the rating.
  const std::size_t from = log().names().size();
  accepted(check(o, d));
  const std::vector<std::string> all = log().names();
  std::int32_t stacks = 0, releases = 0;
  for (std::size_t i = from; i < all.size() && all[i] != "t3gvptg"; ++i) {
    stacks += all[i] == "gusini";
    releases += all[i] == "gusend";
  }
  host().faults().failCall("gusini", stacks + 2, kInjected);
  host().faults().failCall("gusend", releases + 1, kInjected);
  const Result r = check(o, d);
  EXPECT_TRUE(host().faults().allFired());
  host().faults().clear();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kInternal);
  EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{}));
}

TEST_F(Type4Sweep, RefusedForTooFewTargets) {
  // The reference form on datum A, its references in order, its targets rated 0: refused with
  // 18163 after the references, the exclusion pairs and the rating were read.
  const Id a = frame.owners[0];
  ASSERT_TRUE(minihost::testing::setTargetRating(m(), frame.targets[0][0], 0));
  const Id o = ownerOn(a);
  ASSERT_TRUE(m().setDatumReferences(a, {frame.owners[1], a}));
  ASSERT_TRUE(m().setOrdering(feature, frame.owners[1], {1, 1}));
  ASSERT_TRUE(m().setOrdering(feature, a, {2, 1}));
  Def d = referenceForm(1, 2, 0.1, 0.01);
  d.excluded = {addType2(m(), feature, 0, 2, {0, 0}, {0.3}),
                addType2(m(), feature, 1, 2, {0, 0}, {0.4})};
  sweep(o, d, "too few targets", 18163);
}

TEST_F(Type4Sweep, ReferencesOutOfOrder) {
  // The second reference's pair does not follow the first's: warning 18122, and no rating.
  const Id g = addOwner(m(), gdt::kind::kSing, {frame.part.faces[3]});
  const Id o = ownerOn(g);
  ASSERT_TRUE(m().setDatumReferences(g, {frame.owners[1], frame.owners[2], frame.owners[0]}));
  ASSERT_TRUE(m().setOrdering(feature, frame.owners[1], {1, 0}));
  ASSERT_TRUE(m().setOrdering(feature, frame.owners[2], {3, 0}));
  ASSERT_TRUE(m().setOrdering(feature, g, {2, 0}));
  addType2(m(), feature, 0, 2, {0, 0}, {0.3});
  const Def d = referenceForm(1, 3, 0.1, 0.01);
  EXPECT_EQ(accepted(check(o, d)), (std::vector<Warning>{{18122, {feature}, {}, "C", 1},
                                                         {18113, {o, feature}, {0.1, 0.3}, ""},
                                                         {18113, {o, feature}, {0.01, 0.3}, ""}}));
  sweep(o, d, "references out of order");
}

TEST_F(Type4Sweep, APatternFeatureInspectsItsItems) {
  // F a pattern of two faces: its items under key 1 and what is built on them are inspected;
  // with a related element, its components under key 2.
  const Id first = addOwner(m(), gdt::kind::kSing, {frame.part.faces[3]});
  const Id second = addOwner(m(), gdt::kind::kSing, {frame.part.faces[4]});
  const Id pattern = addOwner(m(), gdt::kind::kPatt, {first, second});
  const Id g = addOwner(m(), gdt::kind::kSing, {frame.part.faces[5]});
  const Id o = addOwner(m(), gdt::kind::kTtrs, {pattern, g});
  addType2(m(), second, 0, 2, {0, 0}, {0.3});
  const Def d{.reals = {0.1}};
  EXPECT_EQ(accepted(check(o, d)), (std::vector<Warning>{{18113, {o, second}, {0.1, 0.3}, ""}}));
  sweep(o, d, "a pattern");
  ASSERT_TRUE(minihost::testing::setRelatedElement(m(), pattern, frame.owners[0]));
  ASSERT_TRUE(m().setComponents(pattern, 2, {second}));
  EXPECT_EQ(accepted(check(o, d)), (std::vector<Warning>{{18113, {o, second}, {0.1, 0.3}, ""}}));
  ASSERT_TRUE(m().setComponents(pattern, 2, {first}));
  EXPECT_EQ(accepted(check(o, d)), std::vector<Warning>{});
}

}  // namespace
}  // namespace gdt::test
