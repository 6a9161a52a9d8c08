// The fixture of the leader builder's tests: a box part's tolerance whose frame annotation stands
// in a drafting view on x and y, the four entries called through one function, and what a test
// reads back of the leaders the host made.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "annotation_geometry/annotation_geometry.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/leaders.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"

namespace gdt::test {

using minihost::model::Point2;

// The entries by their mode.
enum class Entry : std::uint8_t { Rebuild, ForPoint, ForTolerance, WithOffset };

inline const char* entryName(Entry e) {
  switch (e) {
    case Entry::Rebuild: return "t3gwlgd";
    case Entry::ForPoint: return "t3gwlg1";
    case Entry::ForTolerance: return "t3gwlg2";
    case Entry::WithOffset: return "t3gwlg3";
  }
  return "";
}

inline constexpr std::array<Entry, 4> kEntries{Entry::Rebuild, Entry::ForPoint, Entry::ForTolerance,
                                               Entry::WithOffset};

// What one call is given beside the entry.
struct Call {
  Id annotation = 0;
  Id satellite = 0;  // modes 1 and 2
  Id target = 0;
  std::int32_t directAttach = 0;
  std::int32_t singleLeader = 0;
  Point2 position{};  // mode 3
};

// What it gave.
struct Built {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t pointFlag = -1;  // mode 1
  std::array<double, 3> point{-1, -1, -1};
};

inline int callEntry(Entry e, const Call& c, Built& b, std::int32_t& err) {
  switch (e) {
    case Entry::Rebuild:
      return t3gwlgd(kModel, c.annotation, c.target, c.directAttach, c.singleLeader, err);
    case Entry::ForPoint:
      return t3gwlg1(kModel, c.satellite, c.annotation, c.target, c.directAttach, c.singleLeader,
                     b.pointFlag, b.point.data(), err);
    case Entry::ForTolerance:
      return t3gwlg2(kModel, c.satellite, c.annotation, c.target, c.directAttach, c.singleLeader,
                     err);
    case Entry::WithOffset:
      return t3gwlg3(kModel, c.annotation, c.target, c.directAttach, c.position.data(),
                     c.singleLeader, err);
  }
  return -1;
}

inline Built build(Entry e, const Call& c) {
  Built b;
  b.status = callEntry(e, c, b, b.err);
  return b;
}

// A box part's type-2 tolerance whose main annotation is a frame block with c1 at (10, 10) in a
// view on x and y (30 wide, 8 high: anchor 9, the middle of its top edge, at (25, 18)), of kind
// 13 until a test sets another, in the part's tolerancing set; the fixture standards. Points of
// the model made here are permanent (unless asked temporary) and in no set.
class LeaderFixture : public BoxPartTest {
 protected:
  static constexpr std::int32_t kKindFrame = 13, kKindMultiLine = 9, kKindTurned = 15;
  static constexpr std::int32_t kKindOther = 1;

  void SetUp() override {
    BoxPartTest::SetUp();
    fx::addDraftingStandards(m());
    view = fx::addView(host(), fx::kPlainViewFrame);
    ASSERT_NE(view, 0);
    main = fx::addMainAnnotation(m(), part.owner, numberOf(2, 0));
    ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindFrame));
    ASSERT_TRUE(m().setOwningSet(main, part.set));
    t1 = m().tolerances[0];
    t2 = m().tolerances[1];
  }

  Id point(double x, double y, double z, bool temporary = false) {
    const auto made = host().geometry().addPoint(m(), {x, y, z}, temporary);
    EXPECT_TRUE(made.ok());
    return made.ok() ? made.value : 0;
  }

  // A call of the main annotation's tolerance on `target`.
  Call on(Id target, std::int32_t directAttach = 0, std::int32_t singleLeader = 0) const {
    return Call{main, tolerance, target, directAttach, singleLeader, {}};
  }

  std::span<const minihost::model::LeaderState> leaders(Id a = 0) {
    return fx::leadersOf(m(), a == 0 ? main : a);
  }
  std::vector<Point2> pointsOf(std::int32_t number, Id a = 0) {
    return fx::leaderPoints(m(), a == 0 ? main : a, number);
  }

  minihost::model::Model& m() { return host().model(); }

  std::int32_t view = 0;
  Id main = 0;
  double t1 = 0.0, t2 = 0.0;
};

inline void expectPoints(const std::vector<Point2>& got, const std::vector<Point2>& want,
                         const std::string& what = "") {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 1e-9) << what << ": point " << i + 1 << " x";
    EXPECT_NEAR(got[i][1], want[i][1], 1e-9) << what << ": point " << i + 1 << " y";
  }
}

}  // namespace gdt::test
