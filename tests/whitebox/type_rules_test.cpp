// The internal type rules: the size-tolerance answers (gt3qee) and the default presentation
// (t3gxnbl), called inside the module.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "records/records.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"
#include "support/type_rules_fixture.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
constexpr std::int32_t kModel = minihost::Host::kModel;

// Adds nothing to TypeRuleTest. It gives these tests their own suite name and is the base that
// Presentation extends with element builders.
class InternalTypeRules : public TypeRuleTest {};

// --- gt3qee ------------------------------------------------------------------------------------

TEST_F(InternalTypeRules, Gt3qeeFromTheClassification) {
  struct Case {
    const char* what;
    Classification c;
    std::int32_t first, second;
  };
  // The first answer is 1 in the rows whose last classification word is above 0, whatever the
  // shape: the pattern and the width with 2 give 1, the plane with 0 gives 0. The second answer is
  // independent of it: the sphere with count word 0 still gives 0 and 1, while the helix with
  // count word 1 gives 1 and 0.
  const Case cases[] = {
      {"a cylinder", {3, 1, 0, 330, 0, 1}, 1, 1},
      {"a sphere", {1, 1, 0, 110, 0, 1}, 1, 1},
      {"a sphere of count word 0", {1, 1, 0, 110, 0, 0}, 0, 1},
      {"a plane", {2, 1, 0, 220, 0, 0}, 0, 0},
      {"a sized revolute feature", {5, 1, 0, 550, 0, 1}, 1, 1},
      {"a helix", {4, 1, 0, 440, 0, 1}, 1, 0},
      {"a pattern of sizes", {3, 3, 0, 330, 0, 2}, 1, 0},
      {"several cylinders", {3, 4, 0, 330, 0, 0}, 0, 0},
      {"a cylinder in several pieces (case 4)", {3, 4, 0, 330, 0, 1}, 1, 0},
      {"a width", {2, 2, 0, 222, 0, 2}, 1, 0},
  };
  for (const Case& c : cases) {
    const Id e = feature(c.c);
    // The mark goes between building the element and the call, so that expectBalanced at the end
    // of the pass concerns gt3qee and not the setup.
    markLedger();
    // No row expects -1, so an answer that gt3qee leaves unwritten fails the comparison instead of
    // passing by chance.
    std::int32_t first = -1, second = -1;
    ASSERT_EQ(gt3qee(kModel, e, first, second, err), 0) << c.what;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(first, c.first) << c.what;
    EXPECT_EQ(second, c.second) << c.what;
    expectBalanced(c.what);
  }
  // An element the sibling cannot classify: its code passes unchanged, both answers 0.
  std::int32_t first = -1, second = -1;
  // Both answers start at -1 here too, so the zeros expected below show that the failing call
  // itself writes them.
  EXPECT_EQ(gt3qee(kModel, 0, first, second, err), 1);
  EXPECT_NE(err, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  // The name is compared as 8 characters, the six letters and two blanks of padding. The explicit
  // length means no terminator is needed.
  EXPECT_EQ(std::string(ec().name, 8), "GT3QEE  ");
}

// The refinement can change only the second answer in these rows. The first still follows the
// count word of the classification.
TEST_F(InternalTypeRules, Gt3qeeAsksTheRefinedClassification) {
  using minihost::model::Refinement;
  struct Case {
    const char* what;
    Classification c;
    Refinement r;
    std::int32_t first, second;
  };
  // Variant 78 turns the second answer to 1 for single features whose first word is 5, 6 or 7, and
  // variants 28 and 124 leave it 0. The cone's count word of -2 gives a first answer of 0, so the
  // test is for a positive word, not a nonzero one. The "not asked" rows carry a refinement that
  // gives 1 elsewhere: case 32 counts for a pattern of count word 1 but not for one of 2.
  const Case cases[] = {
      {"a revolute feature of count word 0, variant 78",
       {5, 1, 0, 550, 0, 0},
       {.variant = 78},
       0,
       1},
      {"a revolute feature of count word 0, variant 28",
       {5, 1, 0, 550, 0, 0},
       {.variant = 28},
       0,
       0},
      {"a cone, variant 78", {5, 1, 0, 550, 0, -2}, {.variant = 78}, 0, 1},
      {"a prismatic feature, variant 78", {6, 1, 0, 660, 0, 0}, {.variant = 78}, 0, 1},
      {"a complex feature of count word 1, variant 78",
       {7, 1, 0, 770, 0, 1},
       {.variant = 78},
       1,
       1},
      {"a complex feature, variant 124", {7, 1, 0, 770, 0, 0}, {.variant = 124}, 0, 0},
      {"a plane, variant 78: not asked", {2, 1, 0, 220, 0, 0}, {.variant = 78}, 0, 0},
      {"several revolute features, variant 78: not asked",
       {5, 4, 0, 550, 0, 0},
       {.variant = 78},
       0,
       0},
      {"a pattern of count word 1 refined to case 32", {3, 3, 0, 330, 0, 1}, {.caseOut = 32}, 1, 1},
      {"a pattern of count word 1 refined to case 30", {3, 3, 0, 330, 0, 1}, {.caseOut = 30}, 1, 0},
      {"a pattern of count word 2 refined to case 32: not asked",
       {3, 3, 0, 330, 0, 2},
       {.caseOut = 32},
       1,
       0},
      {"a pattern of planes of count word 1 refined to case 32",
       {2, 3, 0, 220, 0, 1},
       {.caseOut = 32},
       1,
       1},
  };
  for (const Case& c : cases) {
    const Id e = feature(c.c);
    // A refinement that was not stored would let the rows expecting a second answer of 0 pass for
    // the wrong reason, so the test stops here if setting it fails.
    ASSERT_TRUE(m().setRefinement(e, c.r)) << c.what;
    markLedger();
    std::int32_t first = -1, second = -1;
    ASSERT_EQ(gt3qee(kModel, e, first, second, err), 0) << c.what;
    EXPECT_EQ(first, c.first) << c.what;
    EXPECT_EQ(second, c.second) << c.what;
    expectBalanced(c.what);
  }
}

// The three elements take different ways to a second answer of 1: the cylinder needs no
// refinement, the revolute feature needs its variant and the pattern its refined case.
TEST_F(InternalTypeRules, Gt3qeeSweepPassesEveryCode) {
  using minihost::model::Refinement;
  const Id cylinder = single(3, 1);
  const Id revolute = feature({5, 1, 0, 550, 0, 0});
  const Id pattern = feature({3, 3, 0, 330, 0, 1});
  ASSERT_TRUE(m().setRefinement(revolute, Refinement{.variant = 78}));
  ASSERT_TRUE(m().setRefinement(pattern, Refinement{.caseOut = 32}));
  for (const Id e : {cylinder, revolute, pattern})
    for (std::int32_t code : {9999, 198}) {
      // Both lambdas capture these by reference, so the check sees what the call just wrote. They
      // are set once for a sweep, not again for each fault point.
      std::int32_t first = -1, second = -1;
      sweepFaults(host(),
                  {.routine = "gt3qee",
                   .call = [&](std::int32_t& er) { return gt3qee(kModel, e, first, second, er); },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t er) {
                         EXPECT_EQ(status, 1) << p;
                         // Both codes must come back as they were injected, unlike in t3gxnbl,
                         // which turns 9999 and 198 into other codes.
                         EXPECT_EQ(er, code) << p;
                         // The pattern's first answer is written before its refinement
                         // is asked, and stays.
                         EXPECT_EQ(first, e == pattern && p.service == "t3grsct" ? 1 : 0) << p;
                         // Without a fault this answer is 1 for all three elements, so 0 shows
                         // that a failed call leaves no positive answer behind.
                         EXPECT_EQ(second, 0) << p;
                       },
                   .code = code,
                   .afterWork = true});
    }
}

// --- t3gxnbl -----------------------------------------------------------------------------------

TEST_F(InternalTypeRules, T3gxnblKeepsTheDefaultWithoutAskingTheStandard) {
  // No column holds an expected flag because each row keeps the default of 1. The element is a
  // function so that it is built inside the loop, just before its own call.
  struct Case {
    const char* what;
    std::function<Id()> element;
    std::int32_t type, subtype;
  };
  // Type and subtype matter as much as the element. Several cylinders keep the default under type
  // 1, subtype 3, but under type 2, subtype 1 their flag depends on the drafting standard, as
  // T3gxnblUnderTheDraftingStandard shows.
  const Case cases[] = {
      {"a single feature", [&] { return single(3, 1); }, 2, 1},
      {"several revolute features",
       [&] {
         return feature({5, 4, 0, 550, 0, 0});
       },
       2, 1},
      {"several planes under a datum of subtype 2",
       [&] {
         return feature({2, 4, 0, 220, 0, 0});
       },
       1, 2},
      {"several cylinders under a datum of subtype 3",
       [&] {
         return feature({3, 4, 0, 330, 0, 0});
       },
       1, 3},
      {"a pair record whose first item is a single feature",
       [&] {
         // The third word is the pair's flag. With 1 the first item decides, here a single
         // cylinder; 2 and 3 are refused with an error.
         return feature({3, 2, 1, 233, 0, 0}, {single(3, 1), single(2, 0)});
       },
       2, 1},
      {"a width",
       [&] {
         return feature({2, 2, 0, 222, 0, 2});
       },
       4, 1},
  };
  for (const Case& c : cases) {
    const Id e = c.element();
    markLedger();
    // The log may already hold calls from earlier rows, so the counts are compared with this
    // starting value and not with 0.
    const std::int32_t before = log().count("gylin2") + log().count("gyrcpn");
    std::int32_t flag = -1;
    ASSERT_EQ(t3gxnbl(kModel, c.type, c.subtype, e, flag, err), 0) << c.what;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(flag, 1) << c.what;
    // The flag alone cannot prove that the default was kept, since several cylinders also give 1
    // under "ANSI". The unchanged call counts make the difference.
    EXPECT_EQ(log().count("gylin2") + log().count("gyrcpn"), before) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(InternalTypeRules, T3gxnblRefusesPairsOfFlag2And3) {
  for (std::int32_t flag : {2, 3}) {
    const Id e = feature({2, 2, flag, 222, 0, 0}, {single(2, 0), single(2, 0)});
    markLedger();
    // Starting at -1 shows that the default of 1 is written even when the pair is then refused.
    std::int32_t presentation = -1;
    EXPECT_EQ(t3gxnbl(kModel, 2, 1, e, presentation, err), 1) << flag;
    EXPECT_EQ(err, 18100) << flag;
    EXPECT_EQ(presentation, 1) << flag;
    EXPECT_EQ(log().count("giuope"), 0) << "a light routine opens no frame";
    expectBalanced();
  }
}

class Presentation : public InternalTypeRules {
 protected:
  // Several planes whose component check passes, or fails with a code on their second one.
  Id planes(bool passes) {
    const Id e = feature({2, 4, 0, 220, 0, 0});
    const Id a = single(2, 0), b = single(2, 0);
    // Failing b and not a makes the check pass one component before it meets the failure. Callers
    // expect the code 4711 to be absorbed: t3gxnbl still returns 0 and the flag stays 1.
    if (!passes) m().setComponentCheck(b, 4711);
    // The same two planes are set under both 0 and 1, so the two component lists agree.
    m().setComponents(e, 0, {a, b});
    m().setComponents(e, 1, {a, b});
    return e;
  }
  Id cylinders() { return feature({3, 4, 0, 330, 0, 0}, {single(3, 1), single(3, 1)}); }
  // A pair record whose first item is `first`.
  Id pairOver(Id first) { return feature({3, 2, 1, 233, 0, 0}, {first, single(2, 0)}); }
};

TEST_F(Presentation, T3gxnblUnderTheDraftingStandard) {
  struct Case {
    const char* what;
    std::function<Id()> element;
    std::int32_t type, subtype;
    std::int32_t american, other;  // the flag under "ANSI"/"ASME" and under another standard
  };
  // A pair record gives what its first item gives: over several cylinders 1 and 0, over a single
  // cylinder 1 and 1. Planes that fail the component check keep 1 under each standard, so only
  // elements that pass reach the 0.
  const Case cases[] = {
      {"several cylinders", [&] { return cylinders(); }, 2, 1, 1, 0},
      {"several cylinders under a datum of subtype 1", [&] { return cylinders(); }, 1, 1, 1, 0},
      {"several planes that pass the component check", [&] { return planes(true); }, 4, 1, 1, 0},
      {"several planes that fail it", [&] { return planes(false); }, 4, 1, 1, 1},
      {"a pair record over several cylinders: its first item",
       [&] { return pairOver(cylinders()); }, 4, 1, 1, 0},
      {"a pair record over several planes that pass", [&] { return pairOver(planes(true)); }, 2, 1,
       1, 0},
      {"a pair record over a single cylinder", [&] { return pairOver(single(3, 1)); }, 4, 1, 1, 1},
  };
  for (const char* standard : {"ANSI", "ASME", "ISO", "DIN"}) {
    m().setDraftingStandard(standard);
    // The first letter is enough to tell the groups apart in this list: "ANSI" and "ASME" start
    // with A, "ISO" and "DIN" do not. A standard added to the list must keep to that.
    const bool american = standard[0] == 'A';
    for (const Case& c : cases) {
      // Each standard gets a newly built element, made after the standard is set.
      const Id e = c.element();
      markLedger();
      std::int32_t flag = -1;
      ASSERT_EQ(t3gxnbl(kModel, c.type, c.subtype, e, flag, err), 0) << c.what << " " << standard;
      EXPECT_EQ(err, 0);
      EXPECT_EQ(flag, american ? c.american : c.other) << c.what << " under " << standard;
      expectBalanced(c.what);
    }
  }
}

TEST_F(Presentation, T3gxnblFaultSweep) {
  // Under "ISO" both elements give 0 when nothing fails, so a flag of 1 after a fault can be told
  // from the normal answer.
  m().setDraftingStandard("ISO");
  // The pair leads through its first item to the component check of the planes, and the cylinders
  // give a path without a pair record.
  for (const Id e : {pairOver(planes(true)), cylinders()})
    for (std::int32_t code : {9999, 198, 3}) {
      std::int32_t flag = -1;
      sweepFaults(host(),
                  {.routine = "t3gxnbl",
                   .call = [&](std::int32_t& er) { return t3gxnbl(kModel, 2, 1, e, flag, er); },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t er) {
                         if (status == 0) {
                           // Only the component check's failure is discarded.
                           EXPECT_EQ(p.service, "gt3vcf1") << p;
                           // A discarded failure counts as planes that do not pass, hence 1 in
                           // place of the 0 they would give under "ISO".
                           EXPECT_EQ(flag, 1) << p;
                           return;
                         }
                         // Code 3 passes unchanged, 198 becomes 36, and 9999 becomes 18100, the
                         // same code that refused pairs give.
                         EXPECT_EQ(er, code == 3 ? 3 : code == 198 ? 36 : 18100) << p;
                         EXPECT_EQ(flag, 1) << p;
                       },
                   .code = code,
                   .afterWork = true});
    }
}

}  // namespace
}  // namespace gdt::test
