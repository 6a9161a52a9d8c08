// The leader builder through its four entries (t3gwlgd, t3gwlg1, t3gwlg2, t3gwlg3): the anchor
// by kind, the offset, the knee, the host's refusals, the end symbol and what a call leaves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "annotation_geometry/annotation_geometry.hpp"
#include "support/leader_fixture.hpp"

namespace gdt::test {
namespace {

using LeaderBuilder = LeaderFixture;

// Anchor 9 of the frame block: the middle of its top edge.
constexpr Point2 kTopMiddle{25, 18};

TEST_F(LeaderBuilder, ADirectAttachOnAPointEndsOnItAndGivesItsCoordinates) {
  const Id target = point(20, 0, 0);
  markLedger();
  const Built b = build(Entry::ForPoint, on(target, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(b.err, 0);
  EXPECT_EQ(b.pointFlag, 1);
  EXPECT_EQ(b.point, (std::array<double, 3>{20, 0, 0}));
  ASSERT_EQ(leaders().size(), 1u);
  const auto& l = leaders()[0];
  EXPECT_EQ(l.attach, target);
  EXPECT_EQ(l.anchor, 9);
  EXPECT_EQ(l.side, 4);
  EXPECT_EQ(l.attachMode, 2) << "mode 1 without offset attaches in mode 2";
  expectPoints(pointsOf(1), {kTopMiddle, {0, 0}});
  EXPECT_TRUE(live(target));
  expectBalanced();
}

TEST_F(LeaderBuilder, ASearchedLeaderEndsOnThePointSeenInTheView) {
  const Id target = point(20, 0, 0);
  markLedger();
  const Built b = build(Entry::ForPoint, on(target));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(b.pointFlag, 1);
  ASSERT_EQ(leaders().size(), 1u);
  EXPECT_EQ(leaders()[0].attach, target);
  expectPoints(pointsOf(1), {kTopMiddle, {20, 0}});
  EXPECT_TRUE(live(target));
  expectBalanced();
}

}  // namespace
}  // namespace gdt::test
