// The fixture of the extent-box tests: a tolerance whose frame annotation stands in a drafting
// view, with the text blocks, secondary annotations and name labels the tests place about it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "minihost/codes.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"
#include "support/model_names.hpp"

namespace gdt::test {

using Box = std::array<double, 8>;
using minihost::model::Point2;

// The box of corners c1 to c4.
inline Box boxOf(Point2 c1, Point2 c2, Point2 c3, Point2 c4) {
  return {c1[0], c1[1], c2[0], c2[1], c3[0], c3[1], c4[0], c4[1]};
}

inline void expectBox(const Box& got, const Box& want, const std::string& what = "") {
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-9) << what << ": value " << i + 1;
}

// The mapped code of a style-1 routine under the standard pass set.
inline std::int32_t mappedCode(std::int32_t code) {
  if (code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : 18100;
}

// The check of a fault sweep over the extent boxes with `code`: the gmlesc failure that makes
// gt3rst find no tolerance is forgiven (the box as `kept`); a failure of gygenc, gyratp or gyrcpn
// is passed unchanged, any other mapped.
inline void expectExtentFault(const FaultPoint& p, int status, std::int32_t e, std::int32_t code,
                              const Box& b, const Box& kept) {
  if (code == host_code::kNoLink && p.service == "gmlesc") {
    EXPECT_EQ(status, 0) << p;
    expectBox(b, kept, "18159 forgiven");
    return;
  }
  EXPECT_EQ(status, 1) << p;
  const bool passes = p.service == "gygenc" || p.service == "gyratp" || p.service == "gyrcpn";
  EXPECT_EQ(e, passes ? code : mappedCode(code)) << p;
}

// A box part's type-2 tolerance whose main annotation is a frame block at (10, 10) in a view on
// x and y, 30 wide and 8 high: c1 (10, 10), c2 (10, 18), c3 (40, 18), c4 (40, 10). Its kind is
// 13 (a frame) until a test sets another. The fixture standards, "UPACLN" 2.
class ExtentFixture : public BoxPartTest {
 protected:
  static constexpr std::int32_t kKindFrame = 13;
  static constexpr std::int32_t kKindMultiLine = 9, kKindMultiLineTurned = 15;
  static constexpr std::int32_t kKindOther = 1;
  static constexpr std::int32_t kMarkKindAsFrame = 118;
  static constexpr double kTextHeight = 4.0;  // of the blocks below: 2 wide a character, 6 high
  const Box kFrameBox = boxOf({10, 10}, {10, 18}, {40, 18}, {40, 10});

  void SetUp() override {
    BoxPartTest::SetUp();
    fx::addDraftingStandards(m());
    view = fx::addView(host(), fx::kPlainViewFrame);
    ASSERT_NE(view, 0);
    main = fx::addMainAnnotation(m(), part.owner, numberOf(2, 0));
    ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindFrame));
  }

  // Another type-2 tolerance on the owner with its frame annotation placed and of kind 13 as
  // the first one: `tolerance` and `main` from now on.
  void newFrame() {
    const std::int32_t c = ++frames;
    tolerance = fx::addType2(m(), part.owner, c, 1, {0, 0}, {0.05});
    main = fx::addMainAnnotation(m(), part.owner, numberOf(2, c));
    ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindFrame));
  }

  // One line of `chars` characters of text height 4 with c1 at `at` in `inView`: 2 x chars
  // wide, 6 high.
  static fx::Placement block(std::int32_t inView, Point2 at, std::int32_t chars) {
    return fx::textBlock(inView, at, {std::string(static_cast<std::size_t>(chars), 'X')},
                         kTextHeight);
  }

  // The secondary annotation of the main one, placed as `p` says.
  Id addSecondary(const fx::Placement& p) {
    const Id s = fx::addSecondaryAnnotation(m(), main);
    EXPECT_TRUE(fx::place(m(), s, p));
    return s;
  }

  // A name label of `tolerance`: a free text on the owner paired with the tolerance (record
  // 125 on the label), whose main annotation is placed as `p` says, or which has none yet (no
  // placement). Gives the label's satellite; `annotation` its annotation.
  Id addLabel(const fx::Placement* p, Id* annotation = nullptr) {
    const std::int32_t c = ++labels;
    const Id label = fx::addFreeText(m(), part.owner, c, 0, "A", false);
    fx::addNameLabel(m(), label, tolerance, 1);
    Id a = 0;
    if (p) {
      a = fx::addMainAnnotation(m(), part.owner, numberOf(5, c));
      EXPECT_TRUE(fx::place(m(), a, *p));
    }
    if (annotation) *annotation = a;
    return label;
  }
  Id addLabelAnnotation(const fx::Placement& p) {
    Id a = 0;
    addLabel(&p, &a);
    return a;
  }

  minihost::model::Model& m() { return host().model(); }

  std::int32_t view = 0;
  Id main = 0;
  std::int32_t frames = 0;  // made by newFrame
  std::int32_t labels = 0;
};

}  // namespace gdt::test
