// The creation of a frame's additional text (t3gwatx) through its white-box entry: the text of
// each kind and its place against the frame, in a drafting view and in a 3D frame's own view
// frame, which frames get one, its group, marks, links and size, the drafting parameters around
// the write, a rewrite of it (t3gwat1) that changes nothing, and the fault sweep that leaves the
// model as it was on every failed run.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drafting/drafting.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_box_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "support/additional_text_fixture.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kUnset = -7;  // an output the call must overwrite, or must leave

class MakeTextTest : public AdditionalTextFixture {
 protected:
  // t3gwatx on the current frame.
  int make(std::int32_t textKind, std::int32_t n, std::int32_t& text, std::int32_t& err) {
    return t3gwatx(kModel, feature, main, textKind, n, text, err);
  }

  // A call that makes no text: status 0, err 0, the text word and the model as they were, and
  // nothing written.
  void expectNoText(std::int32_t textKind = kTextKindCount) {
    markModel();
    markLedger();
    log().clear();
    std::int32_t text = kUnset, err = kUnset;
    EXPECT_EQ(make(textKind, 3, text, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(text, kUnset) << "unchanged when none is made";
    EXPECT_EQ(firstCall("gycte3"), log().names().size()) << "no text written";
    EXPECT_EQ(firstCall("gyusec"), log().names().size()) << "no context saved";
    expectModelUnchanged();
    expectBalanced();
  }

  // The element's view frame as gytudb gives it.
  std::array<double, 9> viewFrameOf(Id e) {
    std::array<double, 9> f{};
    std::int32_t w1 = 0, w2 = 0, err = 0;
    EXPECT_EQ(minihost::svc::gytudb(kModel, e, 1, w1, w2, f.data(), err), 0) << err;
    return f;
  }
  // The model point of view coordinates `p` in frame `f`: O + u U + v V.
  using Point3 = std::array<double, 3>;
  static Point3 inModel(const std::array<double, 9>& f, Point2 p) {
    Point3 out{};
    for (std::size_t i = 0; i < 3; ++i)
      out[i] = f[3 * i] + p[0] * f[3 * i + 1] + p[1] * f[3 * i + 2];
    return out;
  }

  // A call that makes a text: gives it.
  Id expectText(std::int32_t textKind = kTextKindCount, std::int32_t n = 3) {
    markLedger();
    std::int32_t text = kUnset, err = kUnset;
    EXPECT_EQ(make(textKind, n, text, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_GT(text, 0);
    expectBalanced();
    return text > 0 ? text : 0;
  }
};

// Each text kind: its text, and its place against the frame's box (c1 (10, 10), c2 (10, 18)):
// kinds 10, 20 and any other above the frame's left end (the text's c1 on the frame's c2), kind
// 21 below it (the text's c2 on the frame's c1). Kind 20 shows no count, in the regional wording
// only under the declaration.
TEST_F(MakeTextTest, EachTextKindHasItsTextAndPlace) {
  struct Case {
    const char* what;
    std::int32_t textKind, n;
    bool regional;
    std::string text;
    std::size_t textCorner, frameCorner;
  };
  const Case cases[] = {
      {"kind 10", kTextKindCount, 3, false, "3 X", 1, 2},
      {"kind 10, a count of two digits", kTextKindCount, 12, false, "12 X", 1, 2},
      {"kind 21", kTextKindSurfaces, 4, false, "4 SURFACES", 2, 1},
      {"kind 20", kTextKindZone, 3, false, "COMMON ZONE", 1, 2},
      {"kind 20 under the declaration", kTextKindZone, 3, true, "ZONE COMMUNE", 1, 2},
      {"kind 21 under the declaration", kTextKindSurfaces, 2, true, "2 SURFACES", 2, 1},
      {"another kind", 5, 6, false, "6 SURFACES", 1, 2},
      {"a negative count", kTextKindCount, -2, false, "-2 X", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshFrame();
    declareRegional(c.regional);
    const Box frame = boxOf(main);
    const Id t = expectText(c.textKind, c.n);
    if (t == 0) continue;
    EXPECT_EQ(typeOf(t), 37);
    EXPECT_EQ(m().find(t)->subtype, 2) << "a text";
    EXPECT_EQ(textOf(t), c.text);
    expectPoint(corner(boxOf(t), c.textCorner), corner(frame, c.frameCorner), "its corner");
    expectBox(boxOf(main), frame, "the frame stays");
    // Made in the frame's view frame as a plain 3D text, the first gytudb word its view word.
    const minihost::model::FrameCells* cells = fx::frameCellsOf(m(), t);
    ASSERT_TRUE(cells && cells->creation);
    EXPECT_EQ(cells->creation->block, (std::array<std::int32_t, 3>{1, 3, 1}));
    EXPECT_EQ(cells->creation->frame, fx::kPlainViewFrame);
    EXPECT_EQ(cells->creation->labels, std::vector<std::string>{});
  }
}

// The text is the frame's secondary annotation: marks 115 and 116 on it, links 115 both ways, in
// the frame's group; the feature is stamped VersionLevel 7.
TEST_F(MakeTextTest, TheTextIsMarkedLinkedAndGroupedAndTheFeatureStamped) {
  m().find(feature)->sibling().versionLevel = 2;
  const Id t = expectText();
  ASSERT_NE(t, 0);
  EXPECT_TRUE(marked(t, rel::kMarkSecondary));
  EXPECT_TRUE(marked(t, rel::kMarkAdditionalText));
  EXPECT_FALSE(marked(main, rel::kMarkSecondary)) << "the frame is not marked";
  EXPECT_EQ(linked(t, rel::kLinkAdditionalText), std::vector<Id>{main});
  EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{t});
  EXPECT_EQ(membersOf(main), std::vector<Id>{t});
  EXPECT_EQ(levelOf(feature), kVersionHighest);
}

// A second call finds the frame's secondary annotation and makes nothing.
TEST_F(MakeTextTest, ASecondCallMakesNothing) {
  const Id t = expectText();
  ASSERT_NE(t, 0);
  expectNoText();
  expectNoText(kTextKindSurfaces);
  EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{t});
}

// Which frames get a text, by AnnotationKind (kinds 9 and 15 marked 118 count as 13), mark 118
// and the standard: a kind-13 frame none under an American standard.
TEST_F(MakeTextTest, TheFrameKindAndTheStandardDecide) {
  struct Case {
    const char* what;
    std::int32_t kind;
    bool mark118;
    std::string_view standard;
    bool made;
  };
  const Case cases[] = {
      {"a plain frame", kKindPlainFrame, false, fx::kIsoStandard, true},
      {"a plain frame under ANSI", kKindPlainFrame, false, fx::kAnsiStandard, true},
      {"kind 13 under ISO", kKindFrame, false, fx::kIsoStandard, true},
      {"kind 13 under ANSI", kKindFrame, false, fx::kAnsiStandard, false},
      {"kind 13 under ASME", kKindFrame, false, fx::kAsmeStandard, false},
      {"kind 9 marked 118 under ISO", kKindMultiLine, true, fx::kIsoStandard, true},
      {"kind 9 marked 118 under ANSI", kKindMultiLine, true, fx::kAnsiStandard, false},
      {"kind 15 marked 118 under ISO", kKindMultiLineTurned, true, fx::kIsoStandard, true},
      {"kind 9", kKindMultiLine, false, fx::kIsoStandard, false},
      {"kind 15", kKindMultiLineTurned, false, fx::kIsoStandard, false},
      {"kind 12", kKindNoText, false, fx::kIsoStandard, false},
      {"kind 12 marked 118", kKindNoText, true, fx::kIsoStandard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshFrame();
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, c.kind));
    if (c.mark118) m().setMark(main, kMarkKindAsFrame);
    selectStandard(c.standard);
    if (c.made) {
      const Id t = expectText();
      EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{t});
    } else {
      expectNoText();
    }
  }
}

// A text annotation (subtype 2) is no frame: it gets none.
TEST_F(MakeTextTest, ATextGetsNone) {
  main = addSecondary(fx::textBlock(view, {60, 60}, {"TEXT"}, 2.0));
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindPlainFrame));
  expectNoText();
}

// In a group: a frame that leads it gets the text as the group's last member; a frame in a
// group it does not lead gets none; one in no group gets one and leads the group it makes.
TEST_F(MakeTextTest, TheGroupDecidesAndTakesTheText) {
  const Id lone = main;
  freshFrame();
  const Id leader = main;
  freshFrame();
  const Id member = main;
  ASSERT_TRUE(fx::addDraftingGroup(m(), {leader, member}));

  main = member;
  expectNoText();
  EXPECT_EQ(membersOf(leader), std::vector<Id>{member});

  main = leader;
  const Box memberBox = boxOf(member);
  const Id t = expectText();
  EXPECT_EQ(membersOf(leader), (std::vector<Id>{member, t}));
  const Box frame = boxOf(leader);
  expectPoint(corner(boxOf(t), 1), corner(frame, 2), "the text placed");
  expectBox(boxOf(member), memberBox, "the member stays where it was");

  main = lone;
  const Id u = expectText();
  EXPECT_EQ(membersOf(lone), std::vector<Id>{u});
}

// The new text takes the size of the feature's set: 150 % scales it by 1.5 and 100 % leaves it.
TEST_F(MakeTextTest, TheTextTakesTheSizeOfTheFeaturesSet) {
  const Id plain = expectText();
  ASSERT_NE(plain, 0);
  const double height = heightOf(plain);
  ASSERT_GT(height, 0.0);
  freshFrame();
  setPercent(150);
  const Box frame = boxOf(main);
  const Id scaled = expectText();
  ASSERT_NE(scaled, 0);
  EXPECT_DOUBLE_EQ(heightOf(scaled), 1.5 * height);
  expectPoint(corner(boxOf(scaled), 1), corner(frame, 2), "placed once scaled");
}

// "UVUWTA" is 2 while the text is written, and the drafting context is back after it; a mode
// already 2 is not written.
TEST_F(MakeTextTest, TheTextModeIsForcedWhileTheTextIsWritten) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    freshFrame();
    fx::setParameter(m(), drafting::param::kUvuwta, mode);
    const auto before = drafting();
    log().clear();
    expectText();
    const std::vector<fx::ParameterWrite> forced = fx::parameterWrites(log(), 0, "UVUWTA");
    const std::vector<fx::ParameterWrite> wanted =
        mode == 2 ? std::vector<fx::ParameterWrite>{}
                  : std::vector<fx::ParameterWrite>{{"UVUWTA", {2}, {}}};
    EXPECT_EQ(forced, wanted);
    const std::size_t saved = firstCall("gyusec"), written = firstCall("gycte3");
    const std::size_t restored = firstCall("gyurec");
    if (mode == 1) {
      EXPECT_LT(saved, firstCall("gymcpn"));
      EXPECT_LT(firstCall("gymcpn"), written);
    }
    EXPECT_LT(saved, written);
    EXPECT_LT(written, restored);
    EXPECT_LT(restored, firstCall("gymtpo")) << "restored before the text is placed";
    EXPECT_EQ(drafting(), before);
  }
}

// A feature in no set has no text style: t3grtsi refuses set 0 with the host's code 3, which a
// style-1 routine passes, and nothing stays.
TEST_F(MakeTextTest, AFeatureInNoSetFails) {
  feature = m().create(1, 1);
  markModel();
  markLedger();
  const auto before = drafting();
  std::int32_t text = kUnset, err = kUnset;
  EXPECT_EQ(make(kTextKindCount, 3, text, err), 1);
  EXPECT_EQ(err, host_code::kNoElement);
  EXPECT_EQ(text, 0);
  EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{});
  EXPECT_EQ(membersOf(main), std::vector<Id>{});
  EXPECT_EQ(drafting(), before);
  expectModelUnchanged();
  expectBalanced();
}

// A frame in 3D with its own view frame (a boxed frame over a planar face): the text is made in
// that frame, and its corner meets the frame's there, in the model's coordinates too.
TEST_F(MakeTextTest, TheTextOfA3DFrameStandsInTheFramesViewFrame) {
  const fx::BoxedFrame b = fx::addBoxedFrame(host(), fx::BoxSupport::PlanarFace);
  main = b.frame;
  feature = b.designated;
  ASSERT_EQ(viewFrameOf(main), b.view.values);
  ASSERT_NE(b.view.values, fx::kPlainViewFrame);
  const Box frame = boxOf(main);
  const Id t = expectText();
  ASSERT_NE(t, 0);
  EXPECT_EQ(viewFrameOf(t), b.view.values);
  const minihost::model::FrameCells* cells = fx::frameCellsOf(m(), t);
  ASSERT_TRUE(cells && cells->creation);
  EXPECT_EQ(cells->creation->frame, b.view.values);
  expectPoint(corner(boxOf(t), 1), corner(frame, 2), "its corner in the frame");
  const Point3 got = inModel(viewFrameOf(t), corner(boxOf(t), 1));
  const Point3 want = inModel(b.view.values, corner(frame, 2));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "coordinate " << i;
}

// t3gwat1 on the text t3gwatx made (a 3D text, 37/2), for the same kind and count: the model
// stands as t3gwatx left it (its text, place, group, marks and links), and the text scaled at
// 150 % is not scaled again.
TEST_F(MakeTextTest, ARewriteOfTheMadeTextChangesNothing) {
  struct Case {
    const char* what;
    std::int32_t textKind, n;
    bool grouped;  // the frame leads a group with one member
  };
  const Case cases[] = {
      {"kind 10", kTextKindCount, 3, false},
      {"kind 21", kTextKindSurfaces, 4, false},
      {"kind 10 in a group", kTextKindCount, 12, true},
  };
  setPercent(150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Id> members;
    if (c.grouped) {
      freshFrame();
      members.push_back(main);
    }
    freshFrame();
    if (c.grouped) {
      ASSERT_TRUE(fx::addDraftingGroup(m(), {main, members[0]}));
    }
    const Id t = expectText(c.textKind, c.n);
    ASSERT_NE(t, 0);
    members.push_back(t);
    const std::string text = textOf(t);
    const double height = heightOf(t);
    const Box box = boxOf(t);
    markModel();
    markLedger();
    log().clear();
    std::int32_t err = kUnset;
    ASSERT_EQ(module().call<exp::T3GWAT1>(kModel, feature, main, c.textKind, c.n, t, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_LT(firstCall("gycttc"), log().names().size()) << "rewritten";
    EXPECT_EQ(firstCall("t3gmcsz"), log().names().size()) << "not scaled";
    EXPECT_EQ(textOf(t), text);
    EXPECT_DOUBLE_EQ(heightOf(t), height);
    expectBox(boxOf(t), box, "placed where it was");
    EXPECT_EQ(membersOf(main), members);
    EXPECT_TRUE(marked(t, rel::kMarkSecondary));
    EXPECT_TRUE(marked(t, rel::kMarkAdditionalText));
    EXPECT_EQ(linked(t, rel::kLinkAdditionalText), std::vector<Id>{main});
    EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{t});
    expectModelUnchanged();
    expectBalanced();
  }
}

// Every call failed in turn, on a plain frame in no group, a kind-13 frame under "ISO", a kind-9
// frame marked 118 and a frame leading a group with one member: gyusec's and gyurec's codes
// unchanged, the others style 1; the text word 0, no link 115 on the frame, the frame's group as
// it was, the drafting context as it was and the model as before.
TEST_F(MakeTextTest, FaultSweep) {
  struct Setup {
    const char* what;
    std::int32_t kind;
    bool mark118;
    bool grouped;  // the frame leads a group with one member
  };
  const Setup setups[] = {
      {"a plain frame in no group", kKindPlainFrame, false, false},
      {"kind 13 under ISO", kKindFrame, false, false},
      {"kind 9 marked 118", kKindMultiLine, true, false},
      {"a frame leading a group with one member", kKindPlainFrame, false, true},
  };
  setPercent(150);
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    std::vector<Id> members;  // the frame's group before the call
    if (s.grouped) {
      freshFrame();
      members.push_back(main);
    }
    freshFrame();
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, s.kind));
    if (s.mark118) m().setMark(main, kMarkKindAsFrame);
    selectStandard(fx::kIsoStandard);
    if (s.grouped) {
      ASSERT_TRUE(fx::addDraftingGroup(m(), {main, members[0]}));
    }
    const auto before = drafting();
    const std::int32_t level = levelOf(feature);
    std::int32_t text = kUnset;
    const auto reset = [&] {
      for (const minihost::model::LinkId l :
           m().linksOfClass(main, rel::kLinkAdditionalText).vector())
        m().removeLink(l);
      if (text > 0) m().erase(text);
      text = kUnset;
      m().find(feature)->sibling().versionLevel = level;
    };
    // The setup makes a text, which the sweep then fails call by call.
    std::int32_t err = kUnset;
    ASSERT_EQ(make(kTextKindCount, 3, text, err), 0);
    ASSERT_GT(text, 0);
    reset();
    ASSERT_EQ(membersOf(main), members);
    for (const std::int32_t code : {9999, 7, 198}) {
      SCOPED_TRACE(code);
      sweepFaults(host(),
                  {.routine = "t3gwatx",
                   .call = [&](std::int32_t& e) { return make(kTextKindCount, 3, text, e); },
                   .check =
                       [&, code](const FaultPoint& p, int status, std::int32_t e) {
                         EXPECT_EQ(drafting(), before) << p;
                         if (status == 0) return;
                         const bool passed = p.service == "gyusec" || p.service == "gyurec";
                         EXPECT_EQ(e, passed ? code : mappedCode(code)) << p;
                         EXPECT_EQ(text, 0) << p;
                         EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{}) << p;
                         EXPECT_EQ(membersOf(main), members) << p;
                         EXPECT_EQ(levelOf(feature), level) << p;
                       },
                   .code = code,
                   .reset = reset,
                   .writes = true,
                   .afterWork = true});
    }
  }
}

}  // namespace
}  // namespace gdt::test
