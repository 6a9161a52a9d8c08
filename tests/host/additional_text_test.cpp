// The rewrite of a frame's additional text (T3GWAT1), called by name: the text of each kind put
// into the given text and placed against the frame again, kept in the frame's group, never
// scaled, marked or linked, on frames of any kind; and its fault sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "support/additional_text_fixture.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kUnset = -7;

// The frame with an additional text "OLD" standing apart from it at (60, 40), marked and linked
// as a secondary annotation and in the frame's group.
class RewriteTextTest : public AdditionalTextFixture {
 protected:
  void SetUp() override {
    AdditionalTextFixture::SetUp();
    text = addSecondary(fx::textBlock(view, {60, 40}, {"OLD"}, 2.0));
    ASSERT_TRUE(minihost::model::writeFrameText(m(), text, 1, "OLD"));
    ASSERT_TRUE(fx::addDraftingGroup(m(), {main, text}));
  }

  int rewrite(std::int32_t textKind, std::int32_t n, std::int32_t& err) {
    return module().call<exp::T3GWAT1>(kModel, feature, main, textKind, n, text, err);
  }

  Id text = 0;
};

// The text of each kind written into the given text, which is then placed against the frame:
// its c1 on the frame's c2, for kind 21 its c2 on the frame's c1. Nothing is made, marked or
// linked, the text stays in the group where it was, the feature is not stamped and the
// text keeps its height although the feature's set is at 150 %. A frame of kind 12, which
// t3gwatx would not give a text, gets it all the same.
TEST_F(RewriteTextTest, RewritesAndPlacesTheText) {
  // The frame's c1 and c2, and the ends of its first edge lengthened by "UPACLN" (2) for kind 9.
  const Point2 c1{10, 10}, c2{10, 18}, c1Long{10, 9};
  struct Case {
    const char* what;
    std::int32_t frameKind, textKind, n;
    bool regional;
    std::string text;
    std::size_t textCorner;
    Point2 at;
  };
  const Case cases[] = {
      {"kind 10", kKindPlainFrame, kTextKindCount, 3, false, "3 X", 1, c2},
      {"kind 21", kKindPlainFrame, kTextKindSurfaces, 4, false, "4 SURFACES", 2, c1},
      {"kind 20", kKindPlainFrame, kTextKindZone, 9, false, "COMMON ZONE", 1, c2},
      {"kind 20 under the declaration", kKindPlainFrame, kTextKindZone, 9, true, "ZONE COMMUNE", 1,
       c2},
      {"another kind", kKindPlainFrame, 1, 5, false, "5 SURFACES", 1, c2},
      {"a frame of kind 12", kKindNoText, kTextKindCount, 2, false, "2 X", 1, c2},
      {"a kind-9 frame, measured lengthened", kKindMultiLine, kTextKindSurfaces, 7, false,
       "7 SURFACES", 2, c1Long},
  };
  setPercent(150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, c.frameKind));
    declareRegional(c.regional);
    const double height = heightOf(text);
    const Box frame = boxOf(main);
    const std::int32_t level = levelOf(feature);
    const Id last = m().lastId();
    markLedger();
    log().clear();
    std::int32_t err = kUnset;
    ASSERT_EQ(rewrite(c.textKind, c.n, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(textOf(text), c.text);
    EXPECT_DOUBLE_EQ(heightOf(text), height) << "never scaled";
    expectPoint(corner(boxOf(text), c.textCorner), c.at, "placed");
    expectBox(boxOf(main), frame, "the frame stays");
    EXPECT_EQ(membersOf(main), std::vector<Id>{text});
    EXPECT_EQ(m().lastId(), last) << "nothing made";
    EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{text});
    EXPECT_EQ(linked(text, rel::kLinkAdditionalText), std::vector<Id>{main});
    EXPECT_EQ(levelOf(feature), level);
    EXPECT_EQ(firstCall("gycte3"), log().names().size());
    EXPECT_EQ(firstCall("t3gwmk"), log().names().size());
    EXPECT_EQ(firstCall("gmlecr"), log().names().size());
    EXPECT_EQ(firstCall("t3gwver"), log().names().size());
    EXPECT_LT(firstCall("gycttc"), log().names().size());
    expectBalanced();
  }
}

// A text in no group joins the frame's: the frame leads a group it makes; in a group the frame
// leads, it stays where it is among the other members.
TEST_F(RewriteTextTest, KeepsTheTextInTheFramesGroup) {
  m().leaveDraftingGroup(text);
  ASSERT_EQ(membersOf(main), std::vector<Id>{});
  std::int32_t err = kUnset;
  ASSERT_EQ(rewrite(kTextKindCount, 3, err), 0);
  EXPECT_EQ(membersOf(main), std::vector<Id>{text});

  m().leaveDraftingGroup(text);
  freshFrame();
  const Id other = main;
  freshFrame();
  ASSERT_TRUE(fx::addDraftingGroup(m(), {main, text, other}));
  const Box otherBox = boxOf(other);
  ASSERT_EQ(rewrite(kTextKindCount, 3, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(membersOf(main), (std::vector<Id>{text, other}));
  expectBox(boxOf(other), otherBox, "the other member stays");
  expectPoint(corner(boxOf(text), 1), corner(boxOf(main), 2), "placed");
}

// A text in the group of another frame cannot join this one's: the host's refusal is mapped to
// 18100, and the text written and placed before it stays so.
TEST_F(RewriteTextTest, ATextInAnotherGroupFails) {
  m().leaveDraftingGroup(text);
  freshFrame();
  const Id other = main;
  ASSERT_TRUE(fx::addDraftingGroup(m(), {other, text}));
  freshFrame();
  const auto before = drafting();
  markLedger();
  std::int32_t err = kUnset;
  EXPECT_EQ(rewrite(kTextKindCount, 3, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(textOf(text), "3 X") << "kept as written";
  expectPoint(corner(boxOf(text), 1), corner(boxOf(main), 2), "kept as placed");
  EXPECT_EQ(membersOf(other), std::vector<Id>{text});
  EXPECT_EQ(drafting(), before);
  expectBalanced();
}

// "UVUWTA" is 2 while the text is written and the drafting context back after it.
TEST_F(RewriteTextTest, TheTextModeIsForcedWhileTheTextIsWritten) {
  const auto before = drafting();
  log().clear();
  std::int32_t err = kUnset;
  ASSERT_EQ(rewrite(kTextKindCount, 3, err), 0);
  EXPECT_EQ(fx::parameterWrites(log(), 0, "UVUWTA"),
            (std::vector<fx::ParameterWrite>{{"UVUWTA", {2}, {}}}));
  EXPECT_LT(firstCall("gyusec"), firstCall("gymcpn"));
  EXPECT_LT(firstCall("gymcpn"), firstCall("gycttc"));
  EXPECT_LT(firstCall("gycttc"), firstCall("gyurec"));
  EXPECT_LT(firstCall("gyurec"), firstCall("gymtpo"));
  EXPECT_EQ(drafting(), before);
}

// Every call failed in turn, also after its work: gyusec's and gyurec's codes unchanged, the
// others style 1; what was rewritten or moved before the failure stays (keepsOnFailure): the text
// is alive, linked 115 both ways with the frame and in its group, "OLD" when the failure came
// before gycttc wrote it and "4 SURFACES" from then on, and the drafting context is back.
TEST_F(RewriteTextTest, FaultSweep) {
  const auto before = drafting();
  const fx::Placement apart = fx::textBlock(view, {60, 40}, {"OLD"}, 2.0);
  const auto reset = [&] {
    ASSERT_TRUE(fx::place(m(), text, apart));
    ASSERT_TRUE(minihost::model::writeFrameText(m(), text, 1, "OLD"));
  };
  // The calls of a clean run, in order: a failure at a call before gycttc's, or instead of
  // gycttc's work, leaves the text as it was.
  log().clear();
  std::int32_t err = kUnset;
  ASSERT_EQ(rewrite(kTextKindSurfaces, 4, err), 0);
  const std::vector<std::string> calls = log().names();
  const std::size_t written = firstCall("gycttc");
  ASSERT_LT(written, calls.size());
  reset();
  const auto rewritten = [&](const FaultPoint& p) {
    std::int32_t seen = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == p.service && ++seen == p.k)
        return i > written || (i == written && p.afterWork);
    ADD_FAILURE() << p << " is no call of the clean run";
    return false;
  };
  for (const std::int32_t code : {9999, 7, 198}) {
    SCOPED_TRACE(code);
    sweepFaults(
        host(),
        {.routine = "t3gwat1",
         .call = [&](std::int32_t& e) { return rewrite(kTextKindSurfaces, 4, e); },
         .check =
             [&, code](const FaultPoint& p, int status, std::int32_t e) {
               EXPECT_EQ(drafting(), before) << p;
               ASSERT_NE(m().find(text), nullptr) << p;
               EXPECT_EQ(membersOf(main), std::vector<Id>{text}) << p;
               EXPECT_EQ(linked(main, rel::kLinkAdditionalText), std::vector<Id>{text}) << p;
               EXPECT_EQ(linked(text, rel::kLinkAdditionalText), std::vector<Id>{main}) << p;
               if (status == 0) return;
               const bool passed = p.service == "gyusec" || p.service == "gyurec";
               EXPECT_EQ(e, passed ? code : mappedCode(code)) << p;
               EXPECT_EQ(textOf(text), rewritten(p) ? "4 SURFACES" : "OLD") << p;
             },
         .code = code,
         .reset = reset,
         .writes = true,
         .keepsOnFailure = true,
         .afterWork = true});
  }
}

}  // namespace
}  // namespace gdt::test
