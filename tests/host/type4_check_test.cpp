// GT3VTP, called by name through the binder: refusals, the order of the datum references, the
// rating of the datum's targets, the already-defined answer and the warnings against the
// tolerances already on the feature, on the features related to it and on the owner.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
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
  friend bool operator==(const Warning&, const Warning&) = default;
};

std::ostream& operator<<(std::ostream& os, const Warning& w) {
  os << w.code << " ints";
  for (auto i : w.ints) os << " " << i;
  os << " reals";
  for (auto r : w.reals) os << " " << r;
  return os << " text '" << w.text << "'";
}

struct Result {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t answer = -1;
  std::array<std::int32_t, 6> handles{};
};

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

  std::vector<Warning> warnings(const Result& r) {
    std::vector<Warning> out;
    const minihost::WorkStack* codes = host().stack(r.handles[0]);
    const minihost::WorkStack* counts = host().stack(r.handles[1]);
    const minihost::WorkStack* ints = host().stack(r.handles[2]);
    const minihost::WorkStack* reals = host().stack(r.handles[3]);
    const minihost::WorkStack* texts = host().stack(r.handles[4]);
    const minihost::WorkStack* lengths = host().stack(r.handles[5]);
    std::int32_t atInt = 0, atReal = 0, atText = 0;
    for (std::int32_t k = 1; codes && counts && k <= codes->count(); ++k) {
      Warning w;
      std::memcpy(&w.code, codes->item(k), 4);
      std::array<std::int32_t, 3> n{};
      std::memcpy(n.data(), counts->item(k), 12);
      for (std::int32_t i = 0; i < n[0]; ++i) {
        std::int32_t v = 0;
        std::memcpy(&v, ints->item(++atInt), 4);
        w.ints.push_back(v);
      }
      for (std::int32_t i = 0; i < n[1]; ++i) {
        double v = 0;
        std::memcpy(&v, reals->item(++atReal), 8);
        w.reals.push_back(v);
      }
      for (std::int32_t i = 0; i < n[2]; ++i) {
        ++atText;
        std::int32_t len = 0;
        std::memcpy(&len, lengths->item(atText), 4);
        w.text.assign(reinterpret_cast<const char*>(texts->item(atText)),
                      static_cast<std::size_t>(len));
      }
      out.push_back(w);
    }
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
    for (std::size_t i = 0; i < c.reals.size(); ++i)
      EXPECT_DOUBLE_EQ(ec().reals[i], c.reals[i]) << c.what;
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
      {"zero zone, modifier 1", {.ints = {1, 1}, .reals = {0.0}}, true, 18148, "AUCUN", {-1},
       {0.0}},
      {"zero zone, modifier 12, modifiers not applying", {.ints = {12, 1}, .reals = {0.0}}, false,
       18148, "AUCUN", {-1}, {0.0}},
      {"subtype 7, four integers, negative zone",
       {.subtype = 7, .nInt = 4, .ints = {1, 1, 0, 0}, .nReal = 3, .reals = {-0.1, 0.0, 0.01}},
       false, 18148, "AUCUN", {-1}, {-0.1}},
      {"second value at the model tolerance",
       {.nReal = 2, .reals = {0.1, t1}, .more = 1}, false, 18116, "AUCUN", {-1}, {t1}},
      {"second value absent", {.nReal = 1, .reals = {0.1, 5.0}, .more = 1}, false, 18116,
       "AUCUN", {-1}, {0.0}},
      {"reference form, negative w", referenceForm(1, 0, 0.1, -0.01), false, 18148, "AUCUN",
       {-1}, {-0.01}},
      {"reference form, w 0, modifier 1: v as parameter", referenceForm(1, 0, 0.1, 0.0), true,
       18148, "AUCUN", {-1}, {0.1}},
      {"reference form, w = v", referenceForm(1, 0, 0.1, 0.1), false, 18121, "AUCUN", {-1},
       {0.1}},
      {"reference form, w above v", referenceForm(1, 0, 0.1, 0.2), false, 18121, "AUCUN", {-1},
       {0.2}},
      {"reference form, four references", referenceForm(1, 4, 0.1, 0.01), false, 18181, refs,
       {}, {}},
      {"reference form, -1 references", referenceForm(1, -1, 0.1, 0.01), false, 18181, refs, {},
       {}},
      {"reference form, more references than G has", referenceForm(1, 1, 0.1, 0.01), false,
       18181, refs, {}, {}},
      {"band: |z| - x above t2", {.nReal = 3, .reals = {0.1, 0.0, 0.2}}, false, 18182, "AUCUN",
       {}, {0.1, 0.2, 0.05, 0.01}},
      {"band: |z| at x / 2", {.nReal = 3, .reals = {1.0, 0.0, 0.5}}, false, 18182, "AUCUN", {},
       {1.0, 0.5, 0.5, 0.01}},
      {"band: z negative, |z| near x / 2", {.nReal = 3, .reals = {1.0, 0.0, -0.505}}, false,
       18182, "AUCUN", {}, {1.0, -0.505, 0.5, 0.01}},
      {"seven integers", {.nInt = 6}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
      {"negative integer count", {.nInt = -1}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
      {"four reals", {.nReal = 4}, false, 18151, "INVALID ARGUMENT VALUE", {}, {}},
      {"negative exclusion count", {.excluded = {}}, false, 18151, "INVALID ARGUMENT VALUE", {},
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
      EXPECT_EQ(module().call<exp::GT3VTP>(kModel, owner, d.subtype, d.nInt, d.ints.data(),
                                           d.nReal, d.reals.data(), d.more, n, nullptr, answer,
                                           h[0], h[1], h[2], h[3], h[4], h[5], err),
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
       {.subtype = 7, .nReal = 3, .reals = {-0.1, 0.0, 0.01}}, false, 1},
      {"reference form, w 0 with modifier 2", referenceForm(2, 0, 0.1, 0.0), true},
      {"band test switched off", {.nReal = 3, .reals = {0.1, 0.0, 0.2}}, false, 1},
      {"inside the band", {.nReal = 3, .reals = {1.0, 0.0, 0.2}}, false},
      {"second value above the model tolerance", {.nReal = 2, .reals = {0.1, 0.002}, .more = 1},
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

}  // namespace
}  // namespace gdt::test
