// GT3VRF, called by name through the binder: the label rules of a datum, the constituents of a
// datum built from others, the already-defined answer and the warnings it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

constexpr Code kBadArgument = 18151, kBadLabel = 18110, kLabelTaken = 18111,
               kForbiddenLetter = 18188, kSolidMustBeUpdated = 18150, kInternal = 18100,
               kClassNotBelow = 18112;
constexpr std::int32_t kInjected = 9999;

using Handles = std::array<std::int32_t, 6>;

struct Result {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t defined = -1;
  Handles list{-1, -1, -1, -1, -1, -1};
};

// Whether a fault point is a call of the solid test, on an owner of n components.
bool inSolidTest(const FaultPoint& p, std::int32_t n) {
  if (p.service == "gt3rcs" || p.service == "girijf" || p.service == "gbutst") return true;
  if (p.service == "gusinf") return p.k == 1;
  return (p.service == "gusrea" || p.service == "girtps") && p.k <= n;
}

Handed listOf(const Result& r) {
  Handed h;
  h.stacks.assign(r.list.begin(), r.list.end());
  return h;
}

// A planar SING owner's words, and a pair's.
constexpr Classification kPlanarFace{2, 1, 0, 220, 0, 0};

class DatumCheck : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    // The part's owners belong to one tolerancing set.
    tolerancingSet = fx::addSet(m());
    ASSERT_TRUE(m().setOwningSet(part.set, tolerancingSet));
    ASSERT_TRUE(m().setOwningSet(part.owner, tolerancingSet));
  }
  minihost::model::Model& m() { return host().model(); }

  // A SING owner on face i of the part, in the part's tolerancing set.
  Id ownerOn(std::size_t face) {
    const Id o = fx::addOwner(m(), kind::kSing, {part.faces.at(face)}, part.set);
    EXPECT_TRUE(m().setOwningSet(o, tolerancingSet));
    return o;
  }

  // GT3VRF on `owner`; the label field is 8 characters, `n` its given length (-1: the label's).
  Result check(Id owner, std::int32_t subtype, const std::string& label = "A",
               std::int32_t n = -1) {
    char field[8];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, label.data(), std::min(label.size(), sizeof field));
    const std::int32_t length = n >= 0 ? n : static_cast<std::int32_t>(label.size());
    Result r;
    r.status = module().call<exp::GT3VRF>(kModel, owner, subtype, TextIn{field, 8}, length,
                                          r.defined, r.list[0], r.list[1], r.list[2], r.list[3],
                                          r.list[4], r.list[5], r.err);
    return r;
  }

  // The warning codes of a list, checked to carry no values; the list is freed.
  std::vector<std::int32_t> warnings(const Result& r) {
    std::vector<std::int32_t> codes;
    for (Id c : stackIds(host(), r.list[0])) codes.push_back(c);
    if (const minihost::WorkStack* counts = host().stack(r.list[1])) {
      EXPECT_EQ(counts->count(), static_cast<std::int32_t>(codes.size()));
      for (std::int32_t i = 1; i <= counts->count(); ++i) {
        std::array<std::int32_t, 3> n{};
        std::memcpy(n.data(), counts->item(i), sizeof n);
        EXPECT_EQ(n, (std::array<std::int32_t, 3>{0, 0, 0})) << "warning " << i;
      }
    }
    for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(r.list[i], 0) << "no values, stack " << i + 1;
    for (std::int32_t h : r.list)
      if (h > 0) host().freeStack(h);
    return codes;
  }

  // What the error report of a refusal says.
  void expectRefused(const Result& r, Code code, const std::string& text, const char* what) {
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(r.err, code) << what;
    EXPECT_EQ(r.list, Handles{}) << what << ": a refused datum hands back an empty list";
    const auto* report = log().last("asftier");
    ASSERT_NE(report, nullptr) << what;
    EXPECT_EQ(report->code, code) << what;
    EXPECT_EQ(report->message.substr(0, text.size() + 1), text + " ") << what;
    EXPECT_EQ(report->intCount + report->realCount + report->textCount, 0) << what;
  }

  fx::BoxPart part;
  Id tolerancingSet = 0;
};

// The label's length and characters under the three kinds of standard: only "ANSI" and "ASME"
// forbid I, O and Q, and only as the first character.
TEST_F(DatumCheck, LabelRules) {
  struct Case {
    const char* standard;
    std::string label;
    std::int32_t n;  // -1: the label's own length
    Code code;
  };
  const Case cases[] = {
      {"ISO", "A", -1, 0},          {"ISO", "I", -1, 0},         {"ISO", "O", -1, 0},
      {"ISO", "Q", -1, 0},          {"ANSI", "I", -1, kForbiddenLetter},
      {"ANSI", "O", -1, kForbiddenLetter},                       {"ASME", "Q", -1, kForbiddenLetter},
      {"ASME", "IA", -1, kForbiddenLetter},                      {"ANSI", "AI", -1, 0},
      {"ASME", "BQ", -1, 0},        {"ANSI Y14.5", "O", -1, kForbiddenLetter},
      {"AS", "O", -1, 0},           {"ISO", "ABCDEFGH", -1, 0},  {"ISO", "Z9", -1, 0},
      {"ISO", "9", -1, 0},          {"ISO", "", 0, kBadLabel},   {"ISO", "ABCDEFGH", 9, kBadLabel},
      {"ANSI", "I", 0, kBadLabel},  {"ISO", "a", -1, kBadLabel}, {"ISO", "Ab", -1, kBadLabel},
      {"ISO", "A-", -1, kBadLabel}, {"ISO", "A B", -1, kBadLabel},
      {"ISO", "A", 2, kBadLabel},   {"ANSI", "i", -1, kBadLabel},
      {"ISO", "-A", -1, kBadLabel},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.standard) + " [" + c.label + "] " + std::to_string(c.n);
    m().setDraftingStandard(c.standard);
    log().clear();
    markLedger();
    markModel();
    const Result r = check(part.owner, 1, c.label, c.n);
    if (c.code == 0) {
      EXPECT_EQ(r.status, 0) << what;
      EXPECT_EQ(r.err, 0) << what;
      EXPECT_EQ(warnings(r), std::vector<std::int32_t>{}) << what;
    } else {
      expectRefused(r, c.code, "AUCUN", what.c_str());
    }
    EXPECT_EQ(r.defined, 0) << what;
    if (c.n == 0 || c.n > 8) {
      EXPECT_EQ(log().count("gyrcpn"), 0) << what << ": before the standard";
    }
    expectBalanced(what.c_str());
    expectModelUnchanged(what.c_str());
  }
}

// A label is unique among the other tolerancing elements of the owner's set, compared as
// 8-character texts; the owner's own records only answer "already defined".
TEST_F(DatumCheck, LabelUniqueInTheSet) {
  const Id other = ownerOn(2);
  fx::addDatum(m(), other, kBaseDatum, "C");
  const Id unlabelled = ownerOn(3);
  fx::addDatum(m(), unlabelled, kDatumSubtype12, "");  // a frame record without a text
  const Id frame = ownerOn(4);
  fx::addDatum(m(), frame, kDatumSubtype13, "F2");
  const Id elsewhere = fx::addOwner(m(), kind::kSing, {part.faces.at(5)}, part.set);
  fx::addDatum(m(), elsewhere, kBaseDatum, "E");  // in no tolerancing set
  fx::addDatum(m(), part.owner, kBaseDatum, "D");
  struct Case {
    Id owner;
    std::int32_t subtype;
    std::string label;
    Code code;
    std::int32_t defined;
  };
  const Case cases[] = {
      {part.owner, 11, "C", kLabelTaken, 0}, {part.owner, 11, "CC", 0, 0},
      {part.owner, 12, "F2", kLabelTaken, 0}, {part.owner, 13, "F", 0, 0},
      {part.owner, 1, "E", 0, 1},             {other, 1, "C", 0, 1},
      {other, 11, "D", kLabelTaken, 0},       {part.owner, 1, "D", 0, 1},
      {part.owner, 1, "a", kBadLabel, 1},     {unlabelled, 12, "Q", 0, 1},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.owner) + " " + std::to_string(c.subtype) + " " + c.label;
    log().clear();
    markLedger();
    host().siblingModeWord = 0;
    const Result r = check(c.owner, c.subtype, c.label);
    if (c.code == 0) {
      EXPECT_EQ(r.status, 0) << what;
      EXPECT_EQ(r.err, 0) << what;
      EXPECT_EQ(warnings(r), std::vector<std::int32_t>{}) << what;
    } else {
      expectRefused(r, c.code, "AUCUN", what.c_str());
    }
    EXPECT_EQ(r.defined, c.defined) << what << ": the answer holds on both exits";
    EXPECT_EQ(host().siblingModeWord, 0) << what << ": switched back";
    EXPECT_GE(log().count("t3gmrm2"), c.code == kBadLabel ? 0 : 2) << what;
    expectBalanced(what.c_str());
  }
}

// The mode word is switched for the walk only when it is 0 or more, and always comes back.
TEST_F(DatumCheck, ModeWordAsItWas) {
  fx::addDatum(m(), ownerOn(2), kBaseDatum, "C");
  for (std::int32_t word : {0, 4, -1, -5})
    for (const char* label : {"B", "C"}) {
      host().siblingModeWord = word;
      log().clear();
      const Result r = check(part.owner, 1, label);
      EXPECT_EQ(r.err, std::string(label) == "C" ? kLabelTaken : 0) << word << label;
      EXPECT_EQ(host().siblingModeWord, word) << word << label;
      EXPECT_EQ(log().count("t3gmrm2"), word >= 0 ? 2 : 0) << word << label;
      (void)warnings(r);
    }
}

TEST_F(DatumCheck, SubtypesAndSolidState) {
  for (std::int32_t s : {0, 3, 10, 14, 111, 112, -1}) {
    log().clear();
    const Result r = check(part.owner, s);
    expectRefused(r, kBadArgument, "INVALID ARGUMENT VALUE", std::to_string(s).c_str());
  }
  const fx::BoxPart stale = fx::addStaleBox(host());
  for (std::int32_t s : {1, 2, 11, 0}) {
    log().clear();
    const Result r = check(stale.owner, s);
    expectRefused(r, kSolidMustBeUpdated, "AUCUN", "stale box");
    EXPECT_EQ(log().count("gt3rts"), 0) << "stops first";
  }
}

// A datum built from others: the class of its constituents against its own (18112, at most once
// for the first test), no rating where no constituent carries datum targets.
TEST_F(DatumCheck, BuiltDatumClasses) {
  const Id a = ownerOn(2), b = ownerOn(3);
  struct Case {
    const char* what;
    Classification owner;
    std::int32_t class1, class2;
    std::vector<std::int32_t> warnings;
  };
  const Case cases[] = {
      {"second as wide as the owner", {2, 2, 0, 222, 0, 0}, 2, 2, {kClassNotBelow}},
      {"both below the owner", {6, 2, 0, 226, 0, 0}, 2, 3, {}},
      {"first counts only for flag 3", {3, 2, 1, 233, 0, 0}, 5, 2, {}},
      {"first, flag 3", {3, 2, 3, 233, 0, 0}, 5, 2, {kClassNotBelow}},
      {"both, flag 3: one warning", {3, 2, 3, 233, 0, 0}, 5, 3, {kClassNotBelow}},
      {"flag 2 never warns", {2, 2, 2, 222, 0, 0}, 2, 7, {}},
      {"case 1, class 6: nothing examined", {6, 1, 0, 660, 0, 0}, 7, 7, {}},
      {"case 1, class 7: nothing examined", {7, 1, 0, 770, 0, 0}, 7, 7, {}},
  };
  for (const Case& c : cases) {
    const Id owner = fx::addOwner(m(), kind::kTtrs, {a, b}, part.set);
    ASSERT_TRUE(m().setClassification(owner, c.owner));
    ASSERT_TRUE(m().setClassification(a, {c.class1, 1, 0, c.class1 * 110, 0, 0}));
    ASSERT_TRUE(m().setClassification(b, {c.class2, 1, 0, c.class2 * 110, 0, 0}));
    log().clear();
    markLedger();
    markModel();
    const Result r = check(owner, 2, "", 0);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err, 0) << c.what;
    EXPECT_EQ(warnings(r), c.warnings) << c.what;
    EXPECT_EQ(log().count("t3gvptg"), 0) << c.what << ": no targets to rate";
    if (c.owner.featureCase == 1) {
      EXPECT_EQ(log().count("gt3rps"), 0) << c.what;
    }
    expectBalanced(c.what);
    expectModelUnchanged(c.what);
  }
}

// A built datum whose PointedSet holds fewer than two datums is refused, nothing read past it.
TEST_F(DatumCheck, BuiltDatumOfFewerThanTwo) {
  for (const std::vector<Id>& items : {std::vector<Id>{}, std::vector<Id>{ownerOn(2)}}) {
    const Id owner = fx::addOwner(m(), kind::kTtrs, items, part.set);
    ASSERT_TRUE(m().setClassification(owner, {2, 2, 0, 222, 0, 0}));
    log().clear();
    const Result r = check(owner, 2, "", 0);
    expectRefused(r, kBadArgument, "INVALID ARGUMENT VALUE", "fewer than two");
    EXPECT_EQ(log().count("gusrea"), static_cast<std::int32_t>(items.size()))
        << "the solid test's component reads only";
  }
}

// Every call that reports a status, failed in turn: the label walk passes every code unchanged,
// and so do the reads and classifications of a built datum's constituents.
TEST_F(DatumCheck, FaultSweepLabel) {
  fx::addDatum(m(), ownerOn(2), kBaseDatum, "C");
  fx::addDatum(m(), ownerOn(3), kDatumSubtype12, "");
  fx::addDatum(m(), part.owner, kBaseDatum, "D");
  m().setDraftingStandard("ANSI");
  for (const char* label : {"B", "C", "Q"}) {
    SCOPED_TRACE(label);
    Result r;
    sweepFaults(host(), {.routine = "gt3vrf",
                         .call =
                             [&](std::int32_t& e) {
                               r = check(part.owner, 1, label);
                               e = r.err;
                               return r.status;
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(r.list, Handles{}) << p;
                               // The solid test (one component) maps the code; a failed
                               // release on an exit gives the default code 4.
                               if (p.service == "gusend")
                                 EXPECT_TRUE(e == kInjected || e == 4 || e == kInternal) << p << e;
                               else if (inSolidTest(p, 1))
                                 EXPECT_EQ(e, kInternal) << p;
                               else
                                 EXPECT_EQ(e, kInjected) << p << " passes unchanged";
                             },
                         .handed = [&] { return listOf(r); }});
  }
}

TEST_F(DatumCheck, FaultSweepBuiltDatum) {
  const Id a = ownerOn(2), b = ownerOn(3);
  const Id owner = fx::addOwner(m(), kind::kTtrs, {a, b}, part.set);
  ASSERT_TRUE(m().setClassification(owner, {2, 2, 0, 222, 0, 0}));
  Result r;
  sweepFaults(host(), {.routine = "gt3vrf",
                       .call =
                           [&](std::int32_t& e) {
                             r = check(owner, 2, "", 0);
                             e = r.err;
                             return r.status;
                           },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             if (status == 1) {
                               EXPECT_EQ(r.list, Handles{}) << p;
                             }
                             if (p.service == "gusend" || p.service == "guspus" ||
                                 p.service == "gusini")
                               return;  // the warning's own stacks: 18100 or 4
                             // The solid test (two components) and the slots' target
                             // counts map the code.
                             if (inSolidTest(p, 2) || (p.service == "gt3rts" && p.k >= 2))
                               EXPECT_EQ(e, kInternal) << p;
                             else
                               EXPECT_EQ(e, kInjected) << p << " passes unchanged";
                           },
                       .handed = [&] { return listOf(r); }});
}

}  // namespace
}  // namespace gdt::test
