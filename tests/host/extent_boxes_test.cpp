// Extent boxes of annotations (GT3ENC, GT3ENC1), called by name: the own box lengthened for
// kinds 9 and 15, merged with the secondary annotation, then with the annotations of the
// tolerance's name labels, each through its own view; the codes passed and mapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "support/extent_fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr std::int32_t kInjected = 4242;

class ExtentBoxes : public ExtentFixture {
 protected:
  int enc(Id a, Box& out, std::int32_t& e) {
    out.fill(-1.0);
    return module().call<exp::GT3ENC>(kModel, a, out.data(), e);
  }
  int enc1(Id a, Box& out, std::int32_t& e) {
    out.fill(-1.0);
    return module().call<exp::GT3ENC1>(kModel, a, out.data(), e);
  }
  // The box of GT3ENC (GT3ENC1) of `a`, expected to succeed.
  Box full(Id a) {
    Box b{};
    err = -1;
    EXPECT_EQ(enc(a, b, err), 0) << "code " << err;
    EXPECT_EQ(err, 0);
    return b;
  }
  Box own(Id a) {
    Box b{};
    err = -1;
    EXPECT_EQ(enc1(a, b, err), 0) << "code " << err;
    EXPECT_EQ(err, 0);
    return b;
  }
  void mark118(Id a) { m().setMark(a, kMarkKindAsFrame); }

  std::int32_t err = -1;
};

// --- the own box ----------------------------------------------------------------------------

// Kinds 9 and 15 grow along their first edge by "UPACLN", half at each end, unless MarkCode 118
// makes them count as 13; the box of any other kind is the host's.
TEST_F(ExtentBoxes, TheOwnBoxIsLengthenedForKinds9And15) {
  struct Case {
    const char* what;
    std::int32_t kind;
    bool marked;
    double rotation;
    Box box;
  };
  const Box lengthened = boxOf({10, 9}, {10, 19}, {40, 19}, {40, 9});
  const Case cases[] = {
      {"kind 9", kKindMultiLine, false, 0.0, lengthened},
      {"kind 15", kKindMultiLineTurned, false, 0.0, lengthened},
      {"kind 9 marked 118", kKindMultiLine, true, 0.0, kFrameBox},
      {"kind 15 marked 118", kKindMultiLineTurned, true, 0.0, kFrameBox},
      {"kind 13", kKindFrame, false, 0.0, kFrameBox},
      {"kind 1 marked 118", kKindOther, true, 0.0, kFrameBox},
      {"kind 9 turned a quarter: along its own first edge", kKindMultiLine, false, kQuarterTurn,
       boxOf({11, 10}, {1, 10}, {1, 40}, {11, 40})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = fx::addOtherAnnotation(m());
    ASSERT_TRUE(fx::place(m(), a, fx::frameBlock(view, {10, 10}, c.rotation)));
    ASSERT_TRUE(fx::setAnnotationKind(m(), a, c.kind));
    if (c.marked) mark118(a);
    markLedger();
    expectBox(own(a), c.box, "GT3ENC1");
    expectBox(full(a), c.box, "GT3ENC: no secondary, not a tolerance annotation");
    expectBalanced();
  }
}

TEST_F(ExtentBoxes, TheLengtheningIsTheWholeOfUpacln) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  fx::setParameter(m(), drafting::param::kUpacln, 5.0);
  EXPECT_EQ(own(main), boxOf({10, 7.5}, {10, 20.5}, {40, 20.5}, {40, 7.5}));
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindFrame));
  log().clear();
  EXPECT_EQ(own(main), kFrameBox);
  EXPECT_EQ(log().count("gyrcpn"), 0) << "read only for the kinds it lengthens";
  EXPECT_EQ(log().count("t3grmk"), 0) << "the mark is read only for kinds 9 and 15";
}

// --- the secondary annotation --------------------------------------------------------------

// The secondary annotation's box (10, 2) .. (30, 8) merged in the main box's axes; skipped when
// the main annotation counts as 13. The mark is read on the main annotation for both.
TEST_F(ExtentBoxes, TheSecondaryAnnotationIsMergedInTheBoxsAxes) {
  struct Case {
    const char* what;
    std::int32_t mainKind, secondaryKind;
    bool mainMarked, secondaryMarked;
    Box box;
  };
  const Case cases[] = {
      {"a main of kind 1", kKindOther, 0, false, false,
       boxOf({10, 2}, {10, 18}, {40, 18}, {40, 2})},
      {"a frame: no secondary", kKindFrame, 0, false, false, kFrameBox},
      {"kind 9 marked 118 counts as a frame", kKindMultiLine, 0, true, false, kFrameBox},
      {"kind 9 lengthened, then merged", kKindMultiLine, 0, false, false,
       boxOf({10, 2}, {10, 19}, {40, 19}, {40, 2})},
      {"a secondary of kind 9 lengthened", kKindOther, kKindMultiLine, false, false,
       boxOf({10, 1}, {10, 18}, {40, 18}, {40, 1})},
      {"the main's mark keeps a kind-9 secondary as it is", kKindOther, kKindMultiLine, true, false,
       boxOf({10, 2}, {10, 18}, {40, 18}, {40, 2})},
      {"the secondary's own mark is not read", kKindOther, kKindMultiLine, false, true,
       boxOf({10, 1}, {10, 18}, {40, 18}, {40, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newFrame();
    const Id a = main;
    ASSERT_TRUE(fx::setAnnotationKind(m(), a, c.mainKind));
    const Id s = fx::addSecondaryAnnotation(m(), a);
    ASSERT_TRUE(fx::place(m(), s, block(view, {10, 2}, 10)));
    ASSERT_TRUE(fx::setAnnotationKind(m(), s, c.secondaryKind));
    if (c.mainMarked) mark118(a);
    if (c.secondaryMarked) mark118(s);
    markLedger();
    expectBox(full(a), c.box);
    expectBalanced();
  }
}

// The secondary's box reaches past the main box on both sides along a and below it along b, in
// the main box's own axes: unturned, and turned a quarter with a secondary turned with it
// (a = +y, b = -x).
TEST_F(ExtentBoxes, TheSecondaryWidensTheBoxAlongBothOfItsAxes) {
  struct Case {
    const char* what;
    double rotation;
    fx::Placement secondary;
    Box box;
  };
  const Case cases[] = {
      {"wider on both sides", 0.0, block(view, {4, 2}, 22),
       boxOf({4, 2}, {4, 18}, {48, 18}, {48, 2})},
      {"turned a quarter", kQuarterTurn,
       fx::textBlock(view, {16, 4}, {std::string(22, 'X')}, kTextHeight, kQuarterTurn),
       boxOf({16, 4}, {2, 4}, {2, 48}, {16, 48})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newFrame();
    ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 10}, c.rotation)));
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindOther));
    addSecondary(c.secondary);
    markLedger();
    expectBox(full(main), c.box);
    expectBalanced();
  }
}

// The labels count only when the type word read last is 37, and that is the secondary's when
// there is one: a secondary of type 98 keeps the labels of a type-37 frame out of the box, one of
// type 37 lets them in.
TEST_F(ExtentBoxes, TheTypeWordReadLastDecidesWhetherLabelsCount) {
  struct Case {
    const char* what;
    bool secondaryOfType98;
    Box box;
    std::int32_t frames;      // giuope calls: the routine's, gt3rst's and gt3rg1's
    std::int32_t labelReads;  // gt3xnoa calls
  };
  const Case cases[] = {
      {"a secondary of type 98", true, boxOf({10, 2}, {10, 18}, {40, 18}, {40, 2}), 1, 0},
      {"a secondary of type 37", false, boxOf({10, 2}, {10, 26}, {40, 26}, {40, 2}), 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newFrame();
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindOther));
    if (c.secondaryOfType98) {
      const Id s = fx::addOtherAnnotation(m());
      m().link(s, rel::kLinkAdditionalText, main);
      m().link(main, rel::kLinkAdditionalText, s);
      ASSERT_TRUE(fx::place(m(), s, block(view, {10, 2}, 10)));
    } else {
      addSecondary(block(view, {10, 2}, 10));
    }
    const fx::Placement above = block(view, {20, 20}, 2);
    addLabel(&above);
    markLedger();
    log().clear();
    expectBox(full(main), c.box);
    EXPECT_EQ(log().count("giuope"), c.frames) << "gt3rst and gt3rg1 open frames of their own";
    EXPECT_EQ(log().count("gt3xnoa"), c.labelReads);
    expectBalanced();
  }
}

// --- name labels ----------------------------------------------------------------------------

TEST_F(ExtentBoxes, NameLabelsWidenTheBox) {
  struct Case {
    const char* what;
    std::vector<fx::Placement> labels;
    Box box;
  };
  const Case cases[] = {
      {"no name label", {}, kFrameBox},
      {"a label inside the box", {block(view, {20, 12}, 2)}, kFrameBox},
      {"a label past c2 moves c2 and c3 only",
       {block(view, {20, 20}, 2)},
       boxOf({10, 10}, {10, 26}, {40, 26}, {40, 10})},
      {"a label below and to the left",
       {block(view, {2, 1}, 2)},
       boxOf({2, 1}, {2, 18}, {40, 18}, {40, 1})},
      {"two labels, both taken",
       {block(view, {20, 20}, 2), block(view, {44, 12}, 3)},
       boxOf({10, 10}, {10, 26}, {50, 26}, {50, 10})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newFrame();
    for (const fx::Placement& p : c.labels) addLabel(&p);
    markLedger();
    expectBox(full(main), c.box);
    expectBox(own(main), kFrameBox, "GT3ENC1 takes no label");
    expectBalanced();
  }
}

// A label not drawn yet (no annotation) is not measured; the box is rebuilt from c1 and its
// axes, the same corners for a rectangle.
TEST_F(ExtentBoxes, ALabelWithoutAnAnnotationIsNotMeasured) {
  addLabel(nullptr);
  expectBox(full(main), kFrameBox);
  const fx::Placement above = block(view, {20, 20}, 2);
  addLabel(&above);
  markLedger();
  expectBox(full(main), boxOf({10, 10}, {10, 26}, {40, 26}, {40, 10}));
  expectBalanced();
}

// A label in another view: its corners go into model space through its own view's frame, then
// along the frame box's axes. The view on z = 5 through (100, 50, 5), first axis y, second -x,
// takes the label's box (-38, 45) .. (-34, 51) to x 49 .. 55, y 12 .. 16.
TEST_F(ExtentBoxes, ALabelInAnotherViewIsConvertedThroughItsOwnFrame) {
  const std::int32_t other = fx::addView(host(), fx::kTurnedViewFrame);
  ASSERT_NE(other, 0);
  addLabel(nullptr);
  const fx::Placement label = block(other, {-38, 45}, 2);
  addLabel(&label);
  expectBox(full(main), boxOf({10, 10}, {10, 18}, {55, 18}, {55, 10}));
}

// A turned frame measures its labels along its own axes: c1 -> c4 is +y, c1 -> c2 is -x.
TEST_F(ExtentBoxes, ATurnedFrameMeasuresAlongItsOwnAxes) {
  ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 10}, kQuarterTurn)));
  const fx::Placement label = block(view, {-4, 20}, 1);
  addLabel(&label);
  expectBox(full(main), boxOf({10, 10}, {-4, 10}, {-4, 40}, {10, 40}));
}

// The secondary annotation first, the labels after, all in the first box's axes.
TEST_F(ExtentBoxes, SecondaryAndLabelsTogether) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  addSecondary(block(view, {10, 2}, 10));
  const fx::Placement right = block(view, {44, 12}, 3);
  addLabel(&right);
  expectBox(full(main), boxOf({10, 2}, {10, 19}, {50, 19}, {50, 2}));
}

// --- annotations that show no tolerance ------------------------------------------------------

// An annotation holding no link at all (18159 from gt3rst, forgotten) or only the links of its
// secondary annotation (no satellite, code 0) keeps its box, merged with the secondary.
TEST_F(ExtentBoxes, AnAnnotationOfNoToleranceKeepsItsBox) {
  struct Case {
    const char* what;
    bool secondary;
    Box box;
    std::int32_t forgotten;  // guedis calls
  };
  const Case cases[] = {
      {"no link at all: 18159", false, kFrameBox, 1},
      {"only its secondary: no satellite", true, boxOf({10, 2}, {10, 18}, {40, 18}, {40, 2}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = m().create(minihost::model::type::kAnnotation, 1);
    ASSERT_TRUE(fx::place(m(), a, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::setAnnotationKind(m(), a, kKindOther));
    if (c.secondary) {
      const Id s = fx::addSecondaryAnnotation(m(), a);
      ASSERT_TRUE(fx::place(m(), s, block(view, {10, 2}, 10)));
    }
    markLedger();
    log().clear();
    expectBox(full(a), c.box);
    EXPECT_EQ(log().count("guedis"), c.forgotten);
    EXPECT_EQ(log().count("gt3xnoa"), 0);
    expectBalanced();
  }
}

// --- failures -------------------------------------------------------------------------------

// gygenc, gyratp and gyrcpn pass their codes unchanged, wherever they are called; every other
// failure takes the style-1 selection.
TEST_F(ExtentBoxes, TheHostsDraftingCodesPassAndOthersAreMapped) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  addSecondary(block(view, {10, 2}, 10));
  const fx::Placement right = block(view, {44, 12}, 3);
  addLabel(&right);
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k;
    std::int32_t code;
    std::int32_t reported;  // asilerr gets the call's code when it is not passed
  };
  const Case cases[] = {
      {"the own box", "gygenc", 1, kInjected, kInjected},
      {"the secondary's box", "gygenc", 2, kInjected, kInjected},
      {"the label's box", "gygenc", 3, kInjected, kInjected},
      {"the kind", "gyratp", 1, kInjected, kInjected},
      {"the secondary's kind", "gyratp", 2, kInjected, kInjected},
      {"UPACLN", "gyrcpn", 1, kInjected, kInjected},
      {"an allocation passed by gygenc", "gygenc", 1, 198, 198},
      {"the mark", "t3grmk", 1, kInjected, 18100},
      {"the secondary's link", "t3grcsa", 1, kInjected, 18100},
      {"a unit vector", "ynvuvv", 1, kInjected, 18100},
      {"the labels", "gt3xnoa", 1, kInjected, 18100},
      {"the labels' allocation", "gt3xnoa", 1, 198, 36},
      {"the view", "gytudb", 1, kInjected, 18100},
      {"the view's code 2 passes", "gytudb", 1, 2, 2},
      {"a label's coordinates", "ynoaot", 1, kInjected, 18100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    log().clear();
    host().faults().failCall(c.service, c.k, c.code);
    Box b{};
    err = 0;
    EXPECT_EQ(enc(main, b, err), 1);
    EXPECT_EQ(err, c.reported);
    EXPECT_EQ(log().last("asilerr") != nullptr, c.reported != c.code);
    host().faults().clear();
    expectBalanced();
  }
}

// A passed failure from which the host goes on (giufin 0): the routine stops at its exit with
// status 0 and the code, makes no call once its frame is closed and writes no box. The label
// whose box fails is the first of two.
TEST_F(ExtentBoxes, APassedFailureTheHostGoesOnFromEndsTheMeasure) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  addSecondary(block(view, {10, 2}, 10));
  const fx::Placement right = block(view, {44, 12}, 3), above = block(view, {20, 20}, 2);
  addLabel(&right);
  addLabel(&above);
  host().setGiufinAnswer(kInjected, 0);
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k;
  };
  const Case cases[] = {
      {"the own box", "gygenc", 1},          {"the secondary's box", "gygenc", 2},
      {"the label's box", "gygenc", 3},      {"the kind", "gyratp", 1},
      {"the secondary's kind", "gyratp", 2}, {"UPACLN", "gyrcpn", 1},
  };
  Box untouched;
  untouched.fill(-1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    log().clear();
    host().faults().failCall(c.service, c.k, kInjected);
    Box b{};
    err = 0;
    EXPECT_EQ(enc(main, b, err), 0);
    EXPECT_EQ(err, kInjected);
    EXPECT_EQ(callsAfterClose(log()), std::vector<std::string>{});
    EXPECT_EQ(b, untouched);
    host().faults().clear();
    expectBalanced();
  }
}

// A free that fails at the error exit makes the code 18100, whatever the failure was: the label
// stack, freed by the exit after a label's coordinates (36 alone) or its box (4242 alone)
// failed. The free does its work before it reports, so that the ledger stays balanced.
TEST_F(ExtentBoxes, AFreeFailingAtTheErrorExitGives18100) {
  const fx::Placement right = block(view, {44, 12}, 3);
  addLabel(&right);
  // The third gusend: the label stack, after the two stacks freed at once.
  constexpr std::int32_t kLabelStackFree = 3;
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k;
    std::int32_t code, alone;
  };
  const Case cases[] = {
      {"a label's coordinates", "ynoaot", 1, 198, 36},
      {"the label's box, passed", "gygenc", 2, kInjected, kInjected},
  };
  for (const Case& c : cases) {
    for (const bool freeFails : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.what << (freeFails ? ", the free failing" : ""));
      markLedger();
      log().clear();
      host().faults().failCall(c.service, c.k, c.code);
      if (freeFails)
        host().faults().failCall("gusend", kLabelStackFree, kInjected, false, fx::When::AfterWork);
      Box b{};
      EXPECT_EQ(enc(main, b, err), 1);
      EXPECT_EQ(err, freeFails ? 18100 : c.alone);
      EXPECT_EQ(log().count("gusend"), kLabelStackFree);
      host().faults().clear();
      expectBalanced();
    }
  }
}

// 4722, a view frame whose axes are not of unit length, is a failure here: 18100, for the frame's
// view and for a label's.
TEST_F(ExtentBoxes, AViewOfAxesNotOfUnitLengthFails) {
  const std::int32_t longAxes = fx::addView(host(), {0, 2, 0, 0, 0, 2, 0, 0, 0});
  ASSERT_NE(longAxes, 0);
  struct Case {
    const char* what;
    bool frameInIt;  // else a label in it
  };
  for (const Case c : {Case{"the frame's view", true}, Case{"a label's view", false}}) {
    SCOPED_TRACE(c.what);
    newFrame();
    if (c.frameInIt) {
      ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(longAxes, {10, 10})));
    }
    const fx::Placement label = block(c.frameInIt ? view : longAxes, {20, 12}, 2);
    addLabel(&label);
    markLedger();
    log().clear();
    Box b{};
    EXPECT_EQ(enc(main, b, err), 1);
    EXPECT_EQ(err, 18100);
    ASSERT_NE(log().last("asilerr"), nullptr);
    EXPECT_EQ(log().last("asilerr")->code, host_code::kAxesNotUnit);
    expectBalanced();
    expectBox(own(main), kFrameBox, "GT3ENC1 reads no view");
  }
}

TEST_F(ExtentBoxes, BadElementsGiveTheHostsCode) {
  struct Case {
    const char* what;
    Id element;
    std::int32_t code;
  };
  const Id point = m().create(minihost::model::type::kPoint, 0);
  const Case cases[] = {
      {"element 0", 0, minihost::code::kNoElement},
      {"not an annotation", point, minihost::code::kNotAnAnnotation},
      {"an erased annotation", fx::addOtherAnnotation(m()), minihost::code::kNoElement},
  };
  m().erase(cases[2].element);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Box b{};
    EXPECT_EQ(enc(c.element, b, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(enc1(c.element, b, err), 1);
    EXPECT_EQ(err, c.code);
  }
}

// --- fault sweeps ---------------------------------------------------------------------------

// Every call in turn, on a kind-9 frame with a secondary annotation and two name labels (one in
// another view): gygenc, gyratp and gyrcpn pass their code, others are mapped; 954 from the
// link walk of gt3rst is its 18159, forgiven: the box of the frame and its secondary, status 0.
TEST_F(ExtentBoxes, FaultSweep) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  addSecondary(block(view, {10, 2}, 10));
  const std::int32_t other = fx::addView(host(), fx::kTurnedViewFrame);
  const fx::Placement above = block(view, {20, 20}, 2), turned = block(other, {-38, 45}, 2);
  addLabel(&above);
  addLabel(&turned);
  const Box merged = boxOf({10, 2}, {10, 19}, {40, 19}, {40, 2});
  expectBox(full(main), boxOf({10, 2}, {10, 26}, {55, 26}, {55, 2}));

  struct Entry {
    const char* routine;
    bool full;
  };
  for (const Entry entry : {Entry{"gt3enc", true}, Entry{"gt3enc1", false}}) {
    for (const std::int32_t code : {198, 9999, host_code::kNoLink}) {
      SCOPED_TRACE(::testing::Message() << entry.routine << " code " << code);
      Box b{};
      sweepFaults(
          host(),
          {.routine = entry.routine,
           .call = [&](std::int32_t& e) { return entry.full ? enc(main, b, e) : enc1(main, b, e); },
           .check = [&](const FaultPoint& p, int status,
                        std::int32_t e) { expectExtentFault(p, status, e, code, b, merged); },
           .code = code});
    }
  }
}

}  // namespace
}  // namespace gdt::test
