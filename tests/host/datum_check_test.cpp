// GT3VRF, called by name through the binder: the label rules of a datum, the constituents of a
// datum built from others, the already-defined answer and the warnings it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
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
               kClassNotBelow = 18112, kNotEnoughTargets = 18163, kTargetsOnAssociation = 18198;
constexpr std::int32_t kInjected = 9999;

using Handles = std::array<std::int32_t, 6>;

struct Result {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t defined = -1;
  Handles list{-1, -1, -1, -1, -1, -1};
};

// Where the calls of a clean run stand: how many calls of each service come before the owner's
// datum-family records are counted (the solid test) and before the first slot is rated.
struct Phases {
  std::map<std::string, std::int32_t> beforeCount, beforeSlots;

  static Phases of(const minihost::testing::CallLog& log, bool rated) {
    Phases ph;
    std::map<std::string, std::int32_t> seen;
    std::int32_t counts = 0;
    for (const auto& c : log.calls()) {
      if (c.service == "gt3rts" && ++counts == 1) ph.beforeCount = seen;
      if (rated && c.service == "gt3rts" && counts == 2) ph.beforeSlots = seen;
      ++seen[c.service];
    }
    if (!rated || counts < 2) ph.beforeSlots = seen;  // no slot rated: nothing after
    return ph;
  }
  static std::int32_t at(const std::map<std::string, std::int32_t>& m, const std::string& s) {
    const auto it = m.find(s);
    return it == m.end() ? 0 : it->second;
  }
  // The solid test's component reads and the rating's calls go through the check's own code
  // selection; the pool selection, the solid's girijf and gbutst and the rest pass their code
  // unchanged.
  [[nodiscard]] bool mapped(const FaultPoint& p) const {
    if (p.service == "gmuppl" || p.service == "girijf" || p.service == "gbutst") return false;
    return p.k <= at(beforeCount, p.service) || p.k > at(beforeSlots, p.service);
  }
};

Handed listOf(const Result& r) {
  Handed h;
  h.stacks.assign(r.list.begin(), r.list.end());
  return h;
}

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

  void sweep(const std::function<Result()>& run, bool rated, const char* what,
             const std::vector<CallRef>& alsoMapped = {}, const std::function<void()>& reset = {});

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
      {"ISO", "A", -1, 0},
      {"ISO", "I", -1, 0},
      {"ISO", "O", -1, 0},
      {"ISO", "Q", -1, 0},
      {"ANSI", "I", -1, kForbiddenLetter},
      {"ANSI", "O", -1, kForbiddenLetter},
      {"ASME", "Q", -1, kForbiddenLetter},
      {"ASME", "IA", -1, kForbiddenLetter},
      {"ANSI", "AI", -1, 0},
      {"ASME", "BQ", -1, 0},
      {"ANSI Y14.5", "O", -1, kForbiddenLetter},
      {"AS", "O", -1, 0},
      {"ISO", "ABCDEFGH", -1, 0},
      {"ISO", "Z9", -1, 0},
      {"ISO", "9", -1, 0},
      {"ISO", "", 0, kBadLabel},
      {"ISO", "ABCDEFGH", 9, kBadLabel},
      {"ANSI", "I", 0, kBadLabel},
      {"ISO", "a", -1, kBadLabel},
      {"ISO", "Ab", -1, kBadLabel},
      {"ISO", "A-", -1, kBadLabel},
      {"ISO", "A B", -1, kBadLabel},
      {"ISO", "A", 2, kBadLabel},
      {"ANSI", "i", -1, kBadLabel},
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
  const fx::BoxPart lone = fx::addBoxPart(host());
  struct Case {
    Id owner;
    std::int32_t subtype;
    std::string label;
    Code code;
    std::int32_t defined;
  };
  const Case cases[] = {
      {part.owner, 11, "C", kLabelTaken, 0},
      {part.owner, 11, "CC", 0, 0},
      {part.owner, 12, "F2", kLabelTaken, 0},
      {part.owner, 13, "F", 0, 0},
      {part.owner, 1, "E", 0, 1},
      {other, 1, "C", 0, 1},
      {other, 11, "D", kLabelTaken, 0},
      {part.owner, 1, "D", 0, 1},
      {part.owner, 1, "a", kBadLabel, 1},
      {unlabelled, 12, "Q", 0, 1},
      {lone.owner, 11, "C", 0, 0},  // its part in no tolerancing set: no walk
  };
  for (const Case& c : cases) {
    const std::string what =
        std::to_string(c.owner) + " " + std::to_string(c.subtype) + " " + c.label;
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
    EXPECT_GE(log().count("t3gmrm2"), c.code == kBadLabel || c.owner == lone.owner ? 0 : 2) << what;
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

// Every call that reports a status, failed in turn: the solid test's component reads and the
// rating's calls map the code, every other call passes it unchanged; a refused run hands back an empty list.
// `alsoMapped`: further calls that map the code. With a `reset`, a failed run may leave what
// the reset removes, and only then.
void DatumCheck::sweep(const std::function<Result()>& run, bool rated, const char* what,
                       const std::vector<CallRef>& alsoMapped, const std::function<void()>& reset) {
  const bool keepsOnFailure = static_cast<bool>(reset);
  SCOPED_TRACE(what);
  log().clear();
  bool refused = false;
  {
    const Result clean = run();
    refused = clean.status == 1;
    (void)warnings(clean);
  }
  const Phases ph = Phases::of(log(), rated);
  const minihost::testing::ModelSnapshot before =
      minihost::testing::snapshot(m(), minihost::testing::TagsAndEnumerations::Aside);
  Result r;
  sweepFaults(host(),
              {.routine = "gt3vrf",
               .call =
                   [&](std::int32_t& e) {
                     r = run();
                     e = r.err;
                     return r.status;
                   },
               .check =
                   [&](const FaultPoint& p, int status, std::int32_t e) {
                     EXPECT_EQ(status, 1) << p;
                     EXPECT_EQ(r.list, Handles{}) << p;
                     if (keepsOnFailure && !(p.service == "gt3esa" && !p.afterWork)) {
                       EXPECT_EQ(
                           minihost::testing::firstDifference(
                               before, minihost::testing::snapshot(
                                           m(), minihost::testing::TagsAndEnumerations::Aside)),
                           "")
                           << p;
                     }
                     // A failed release on the exit of a refusal gives the default
                     // code 4; a failed append loses the list with 18100.
                     if (refused && p.service == "gusend" && e == 4) return;
                     if ((p.service == "gusini" || p.service == "guspus") && e == kInternal) return;
                     const bool also = std::find(alsoMapped.begin(), alsoMapped.end(),
                                                 CallRef{p.service, p.k}) != alsoMapped.end();
                     EXPECT_EQ(e, ph.mapped(p) || also ? kInternal : kInjected) << p;
                   },
               .reset = reset,
               .handed = [&] { return listOf(r); },
               .keepsOnFailure = keepsOnFailure,
               .ignoreTags = true});
}

TEST_F(DatumCheck, FaultSweepLabel) {
  fx::addDatum(m(), ownerOn(2), kBaseDatum, "C");
  fx::addDatum(m(), ownerOn(3), kDatumSubtype12, "");
  fx::addDatum(m(), part.owner, kBaseDatum, "D");
  m().setDraftingStandard("ANSI");
  for (const char* label : {"B", "C", "Q"})
    sweep([&] { return check(part.owner, 1, label); }, false, label);
}

TEST_F(DatumCheck, FaultSweepBuiltDatumWithoutTargets) {
  const Id a = ownerOn(2), b = ownerOn(3);
  const Id owner = fx::addOwner(m(), kind::kTtrs, {a, b}, part.set);
  ASSERT_TRUE(m().setClassification(owner, {2, 2, 0, 222, 0, 0}));
  sweep([&] { return check(owner, 2, "", 0); }, true, "two planes, a warning");
}

// A datum built from the datums of a reference frame: A (three targets of subtype 111), B (two
// of 112), C (one of 113).
class BuiltDatum : public DatumCheck {
 protected:
  void SetUp() override {
    DatumCheck::SetUp();
    frame = fx::addDatumReferenceFrame(host());
  }
  // A built datum over `items` with the owner's classification words.
  Id built(std::vector<Id> items, Classification words) {
    const Id o = fx::addOwner(m(), kind::kTtrs, std::move(items), frame.part.set);
    EXPECT_TRUE(m().setClassification(o, words));
    return o;
  }
  Id a() const { return frame.owners[0]; }
  Id b() const { return frame.owners[1]; }
  Id c() const { return frame.owners[2]; }

  fx::DatumFrameFixture frame;
};

// Each slot's element has its targets of the slot's frame subtype counted and rated: three
// points for a frame of 11, two for 12, one for 13; targets of another subtype are not counted.
TEST_F(BuiltDatum, TargetsRatedAgainstTheSlotsFrame) {
  struct Case {
    const char* what;
    std::vector<Id> items;
    Classification owner;
    Code code;
    std::int32_t ratings;
  };
  const Classification other{6, 2, 0, 226, 0, 0}, flag1{6, 2, 1, 226, 0, 0},
      pair{2, 2, 2, 222, 0, 0};
  // Constituents built from two: of flag 2 (B and C, A and C) and of flag 1.
  const Id made = built({b(), c()}, pair), alsoMade = built({a(), c()}, pair),
           paired = built({a(), c()}, {2, 2, 1, 222, 0, 0});
  const std::vector<Case> cases = {
      {"A and B against 11: B's targets are of 112", {a(), b()}, other, 0, 1},
      {"B against 12, A against 11", {b(), a()}, flag1, 0, 2},
      {"A against 12: none of 112; B against 11: none of 111", {a(), b()}, flag1, 0, 0},
      {"flag 2: C and A against 13", {c(), a()}, pair, 0, 1},
      {"flag 2: B and A against 13: none", {b(), a()}, pair, 0, 0},
      {"C and A against 11: C's one target is not counted", {c(), a()}, other, 0, 1},
      {"flag 1, the first built: B and C in its place against 12, A against 11",
       {made, a()},
       flag1,
       0,
       2},
      {"flag 1, both built: B and C against 12, the second takes no slot",
       {made, alsoMade},
       flag1,
       0,
       1},
      {"flag 1, the first built and the second of flag 1: no slot", {made, paired}, flag1, 0, 0},
  };
  for (const Case& k : cases) {
    const Id o = built(k.items, k.owner);
    log().clear();
    markLedger();
    markModel();
    const Result r = check(o, 2, "", 0);
    EXPECT_EQ(r.err, k.code) << k.what;
    EXPECT_EQ(log().count("t3gvptg"), k.ratings) << k.what;
    (void)warnings(r);
    expectBalanced(k.what);
    expectModelUnchanged(k.what);
  }
}

// Too few live targets, or a rating below 1, refuse the datum; -1 on a planar surface
// association is a warning. A refusal after a warning hands back an empty list.
TEST_F(BuiltDatum, NotEnoughTargets) {
  const Classification other{6, 2, 0, 226, 0, 0};
  {
    // The second constituent as wide as the owner: 18112, then the refusal once B lacks one
    // of its two targets.
    const Id o = built({b(), a()}, {2, 2, 1, 222, 0, 0});
    const Result accepted = check(o, 2, "", 0);
    EXPECT_EQ(accepted.err, 0);
    EXPECT_EQ(warnings(accepted), std::vector<std::int32_t>{kClassNotBelow});
    m().erase(frame.targets[1][0]);
    log().clear();
    markLedger();
    const Result r = check(o, 2, "", 0);
    expectRefused(r, kNotEnoughTargets, "NOT ENOUGH DATUM TARGETS DEFINED", "after a warning");
    expectBalanced("after a warning");
  }
  {
    const Id o = built({a(), b()}, other);
    m().erase(frame.targets[0][2]);
    log().clear();
    const Result r = check(o, 2, "", 0);
    expectRefused(r, kNotEnoughTargets, "NOT ENOUGH DATUM TARGETS DEFINED", "two of three");
  }
}

// A's targets rated -1: a warning where A counts as a surface association (a single planar
// face's owner, rated in mode 2 from its geometry; several planar faces), a refusal elsewhere
// (an owner over a host plane element, classified planar, is no surface association).
TEST_F(BuiltDatum, SpecialRating) {
  const Id first = frame.targets[0][0];
  ASSERT_TRUE(fx::setTargetRating(m(), first, -1));
  const Id plane = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 40}, {0, 0, 1}), frame.part.set);
  struct Case {
    const char* what;
    Classification a;
    bool onPlaneElement;  // A over a plane element instead of its face
    Code code;
    std::vector<std::int32_t> warnings;
    std::int32_t geometryReads;
  };
  const Case cases[] = {
      {"a planar face's owner", {2, 1, 0, 220, 0, 0}, false, 0, {kTargetsOnAssociation}, 1},
      {"a plane element's owner", {2, 1, 0, 220, 0, 0}, true, kNotEnoughTargets, {}, 0},
      {"several planar faces", {2, 4, 0, 220, 0, 0}, true, 0, {kTargetsOnAssociation}, 1},
      {"a planar pair of flag 0: geometry, no association",
       {2, 2, 0, 222, 0, 0},
       false,
       kNotEnoughTargets,
       {},
       1},
      {"a prismatic pair of flag 0", {6, 2, 0, 226, 0, 0}, false, kNotEnoughTargets, {}, 1},
      {"a cylindrical association", {3, 1, 0, 330, 0, 0}, false, kNotEnoughTargets, {}, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m().setClassification(a(), c.a));
    ASSERT_TRUE(m().setPointedSet(a(), {c.onPlaneElement ? plane : frame.faces[0]}));
    const Id o = built({a(), b()}, {6, 2, 0, 226, 0, 0});
    for (std::int32_t word : {0, -1}) {
      host().siblingModeWord = word;
      log().clear();
      markLedger();
      const Result r = check(o, 2, "", 0);
      if (c.code == 0) {
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.err, 0) << c.what;
        EXPECT_EQ(warnings(r), c.warnings) << c.what;
      } else {
        expectRefused(r, c.code, "NOT ENOUGH DATUM TARGETS DEFINED", c.what);
      }
      EXPECT_EQ(log().count("gt3xeg"), c.geometryReads) << c.what;
      EXPECT_EQ(log().count("t3gmrm2"), word >= 0 ? 2 * c.geometryReads : 0) << c.what;
      EXPECT_EQ(host().siblingModeWord, word) << c.what;
      expectBalanced(c.what);
    }
  }
}

// Targets are found by their satellites: with a gap in the numbering (renumbering switched
// off) the targets past it still count.
TEST_F(BuiltDatum, TargetsAfterAGap) {
  const Id g = ownerOn(4);
  const Id p1 = host().geometry().addPoint(m(), {10, 0, 5}, false).value;
  const Id p2 = host().geometry().addPoint(m(), {20, 0, 5}, false).value;
  fx::addDatumTarget(m(), g, 112, 2, p1, {});
  fx::addDatumTarget(m(), g, 112, 4, p2, {});
  const Id o = built({g, a()}, {6, 2, 1, 226, 0, 0});  // g against 12, A against 11
  log().clear();
  const Result r = check(o, 2, "", 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, 0);
  EXPECT_EQ(log().count("t3gvptg"), 2);
  (void)warnings(r);
}

// A datum of flag 3 built from three: the association of the first two stands for the first.
// One the check had to make gives only its class word and is removed again, with nothing of it
// left; one that exists takes the first slot.
TEST_F(BuiltDatum, AssociationOfTheFirstTwo) {
  for (std::int32_t ownerClass : {7, 3}) {
    const Id o = built({a(), b(), c()}, {ownerClass, 2, 3, 222, 0, 0});
    const minihost::testing::ModelSnapshot before =
        minihost::testing::snapshot(m(), minihost::testing::TagsAndEnumerations::Aside);
    log().clear();
    markLedger();
    const Result r = check(o, 2, "", 0);
    EXPECT_EQ(r.status, 0) << ownerClass;
    EXPECT_EQ(r.err, 0) << ownerClass;
    // Two perpendicular planes: class word 6, against the owner's class.
    EXPECT_EQ(warnings(r), ownerClass <= 6 ? std::vector<std::int32_t>{kClassNotBelow}
                                           : std::vector<std::int32_t>{})
        << ownerClass;
    EXPECT_EQ(log().count("gt3esa"), 1) << ownerClass;
    EXPECT_EQ(log().count("t3gvptg"), 0) << ownerClass << ": B and C have no targets of 111";
    EXPECT_EQ(minihost::testing::firstDifference(
                  before,
                  minihost::testing::snapshot(m(), minihost::testing::TagsAndEnumerations::Aside)),
              "")
        << ownerClass << ": nothing of the association left";
    expectBalanced();
  }

  // An association that exists is found, kept, and rated in the first slot.
  Id existing = 0;
  {
    const std::int32_t selection = stackOf(host(), {a(), b()});
    std::int32_t created = 0, classWord = 0, err = 0;
    ASSERT_EQ(
        module().call<exp::GT3WSA>(kModel, selection, 2, 3, existing, created, classWord, err), 0)
        << err;
    ASSERT_EQ(created, 1);
    host().freeStack(selection);
  }
  std::vector<Id> points;
  for (std::int32_t j = 1; j <= 3; ++j) {
    points.push_back(host().geometry().addPoint(m(), {10.0 * j, 5, 40}, false).value);
    fx::addDatumTarget(m(), existing, 111, j, points.back(), {});
  }
  ASSERT_TRUE(fx::setTargetRating(m(), points[0], 0));
  const Id o = built({a(), b(), c()}, {7, 2, 3, 222, 0, 0});
  log().clear();
  markModel();
  const Result r = check(o, 2, "", 0);
  expectRefused(r, kNotEnoughTargets, "NOT ENOUGH DATUM TARGETS DEFINED", "the association");
  EXPECT_EQ(log().count("gt3esa"), 0);
  EXPECT_EQ(log().count("t3gvptg"), 1);
}

// The labels of a reference frame's datums are taken in its set; each owner's own record only
// answers "already defined".
TEST_F(BuiltDatum, LabelsOfTheFrame) {
  const Id d = fx::addOwner(m(), kind::kSing, {frame.part.bottom}, frame.part.set);
  ASSERT_TRUE(m().setOwningSet(d, frame.part.set));
  struct Case {
    Id owner;
    std::int32_t subtype;
    const char* label;
    Code code;
    std::int32_t defined;
  };
  const Case cases[] = {
      {d, 1, "A", kLabelTaken, 0},
      {d, 11, "B", kLabelTaken, 0},
      {d, 13, "C", kLabelTaken, 0},
      {d, 1, "D", 0, 0},
      {d, 1, "AB", 0, 0},
      {a(), 1, "A", 0, 1},
      {b(), 11, "A", kLabelTaken, 0},
      {c(), 1, "B", kLabelTaken, 1},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.owner) + " " + c.label;
    log().clear();
    markLedger();
    const Result r = check(c.owner, c.subtype, c.label);
    if (c.code == 0) {
      EXPECT_EQ(r.err, 0) << what;
      EXPECT_EQ(warnings(r), std::vector<std::int32_t>{}) << what;
    } else {
      expectRefused(r, c.code, "AUCUN", what.c_str());
    }
    EXPECT_EQ(r.defined, c.defined) << what;
    expectBalanced(what.c_str());
  }
}

TEST_F(BuiltDatum, FaultSweepAssociationMade) {
  const Id o = built({a(), b(), c()}, {3, 2, 3, 222, 0, 0});
  // Only where the host refuses to remove it does the association stay: the reset takes it
  // away before the next run. The third item's read and classification map their code.
  const Id last = o + 1000;  // past every element of a run
  const Id firstNew = o + 1;
  sweep([&] { return check(o, 2, "", 0); }, true, "made and removed",
        {{"gusrea", 6}, {"gt3rcl", 4}},
        [&] {
          for (Id e = firstNew; e < last; ++e)
            if (const auto* x = m().find(e); x && x->type == minihost::model::type::kTolerancing)
              m().erase(e);
        });

  // An association that exists is found and kept: its classification is asked, and the third
  // item's then comes fifth.
  const std::int32_t selection = stackOf(host(), {a(), b()});
  Id existing = 0;
  std::int32_t created = 0, classWord = 0, err = 0;
  ASSERT_EQ(module().call<exp::GT3WSA>(kModel, selection, 2, 3, existing, created, classWord, err),
            0);
  host().freeStack(selection);
  sweep([&] { return check(o, 2, "", 0); }, true, "found", {{"gusrea", 6}, {"gt3rcl", 5}});
}

TEST_F(BuiltDatum, FaultSweep) {
  const Id made = built({b(), c()}, {2, 2, 2, 222, 0, 0});
  const Id fromMade = built({made, a()}, {6, 2, 1, 226, 0, 0});
  sweep([&] { return check(fromMade, 2, "", 0); }, true, "the first built from B and C");
  const Id o = built({a(), b()}, {6, 2, 0, 226, 0, 0});
  sweep([&] { return check(o, 2, "", 0); }, true, "A rated as an association");
  ASSERT_TRUE(fx::setTargetRating(m(), frame.targets[0][0], -1));
  sweep([&] { return check(o, 2, "", 0); }, true, "A rated -1: 18198");
}

}  // namespace
}  // namespace gdt::test
