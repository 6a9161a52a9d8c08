// The leader builder through its four entries (t3gwlgd, t3gwlg1, t3gwlg2, t3gwlg3): the anchor
// by kind, the leader offset, the knee, the host's refusals, the drafting switch, "LVMECA", the
// end symbol and what a call leaves in the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "annotation_geometry/leader_builder.hpp"
#include "frame/codes.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "support/leader_fixture.hpp"

namespace gdt::test {
namespace {

using LeaderBuilder = LeaderFixture;

// The anchor points of the frame block (c1 (10, 10) to c3 (40, 18)) as gygapt numbers them.
constexpr std::array<Point2, 9> kAnchors{
    {{10, 10}, {10, 18}, {40, 18}, {40, 10}, {10, 14}, {25, 10}, {40, 14}, {25, 14}, {25, 18}}};
constexpr Point2 kTopMiddle = kAnchors[8];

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
  EXPECT_EQ(l.attachMode, 2) << "mode 1 without offset attaches in mode 2, direct or not";
  expectPoints(pointsOf(1), {kTopMiddle, {0, 0}});
  EXPECT_TRUE(live(target));
  expectBalanced();
}

// Every entry builds the same leader of the tolerance annotation: the projection of the start on
// a point gives the end, the point itself the attach element.
TEST_F(LeaderBuilder, EveryEntryBuildsTheSearchedLeader) {
  const Id target = point(20, 0, 0);
  for (const Entry e : kEntries) {
    SCOPED_TRACE(entryName(e));
    ASSERT_TRUE(fx::refuseLeaders(m(), main, 0));
    m().draftingObjects().annotations[main].leaders.clear();
    markLedger();
    const Built b = build(e, on(target));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    if (e == Entry::ForPoint) {
      EXPECT_EQ(b.pointFlag, 1);
    }
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].attach, target);
    EXPECT_EQ(leaders()[0].attachMode, 2);
    expectPoints(pointsOf(1), {kTopMiddle, {20, 0}});
    expectBalanced();
  }
}

// The anchor table: the first row that matches the AnnotationKind (and the flags and marks of
// kinds 9 and 15) gives the anchor number and side, and the anchor point the leader starts from.
TEST_F(LeaderBuilder, TheAnchorTableChoosesTheStart) {
  struct Case {
    const char* what;
    std::int32_t kind;
    std::int32_t directAttach;
    bool mark118;
    std::int32_t frameKind;
    std::int32_t anchor, side;
  };
  const Case cases[] = {
      {"a frame (13)", 13, 0, false, 1, 9, 4},
      {"kind 12", 12, 0, false, 1, 9, 2},
      {"kind 9 with the direct-attach flag, which is then cleared", 9, 1, false, 1, 5, 2},
      {"kind 15 with the direct-attach flag", 15, 1, false, 1, 5, 2},
      {"kind 9 marked 118", 9, 0, true, 1, 9, 2},
      {"kind 15 marked 118", 15, 0, true, 2, 9, 2},
      {"kind 9 of frame kind 2", 9, 0, false, 2, 7, 2},
      {"kind 15 of frame kind 2", 15, 0, false, 2, 7, 2},
      {"kind 9 otherwise", 9, 0, false, 1, 1, 2},
      {"kind 15 otherwise", 15, 0, false, 3, 1, 2},
      {"kind 16", 16, 0, false, 2, 2, 2},
      {"kind 17", 17, 1, false, 1, 2, 2},
      {"any other kind", 1, 0, false, 2, 5, 2},
  };
  const Id target = point(70, 50, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[main].leaders.clear();
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, c.kind));
    if (c.mark118) {
      m().setMark(main, rel::kMarkKindAsFrame);
    } else {
      m().removeRecord(main, rel::kMarkKindAsFrame);
    }
    fx::FrameSettings settings;
    settings.kind = c.frameKind;
    ASSERT_TRUE(fx::setFrameSettings(m(), main, settings));
    const Built b = build(Entry::ForTolerance, on(target, c.directAttach));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].anchor, c.anchor);
    EXPECT_EQ(leaders()[0].side, c.side);
    const Point2 end = c.directAttach != 0 && c.anchor != 5 ? Point2{0, 0} : Point2{70, 50};
    expectPoints(pointsOf(1), {kAnchors[static_cast<std::size_t>(c.anchor - 1)], end});
    // Kind 9 is turned to 15 at the start and stays so once the leader is made.
    if (c.kind == 9) {
      EXPECT_EQ(m().draftingObjects().annotations[main].kind, 15);
    }
  }
}

// A stored offset moves the start along u = unit(c2 - c3); the shifted start becomes the knee
// and the leader starts from the anchor: the annotation turned half round (u = (1, 0)) with its
// anchor 5 at (10, 5), an offset of 2.5 and the end found at (20, 0).
class OffsetExample : public LeaderFixture {
 protected:
  void SetUp() override {
    LeaderFixture::SetUp();
    ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 9}, kHalfTurn)));
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindOther));
    ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 1));
    setOffset(2.5);
    target = point(20, 0, 0);
  }
  void setOffset(double offset) {
    m().writeRecord(tolerance, rel::kRecordLeaderOffset, DataRecord{{}, {}, {offset}, {}});
  }
  const DataRecord* offsetRecord() { return m().record(tolerance, rel::kRecordLeaderOffset); }

  static constexpr double kHalfTurn = 3.14159265358979323846;
  Id target = 0;
};

TEST_F(OffsetExample, TheOffsetStartMakesTheKnee) {
  for (const Entry e : {Entry::Rebuild, Entry::ForPoint, Entry::ForTolerance}) {
    SCOPED_TRACE(entryName(e));
    m().draftingObjects().annotations[main].leaders.clear();
    markLedger();
    const Built b = build(e, on(target));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].pointCount, 3);
    expectPoints(pointsOf(1), {{10, 5}, {12.5, 5}, {20, 0}});
    expectBalanced();
  }
}

TEST_F(OffsetExample, WithoutPermissionTheOffsetIsNotApplied) {
  ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 0));
  const Built b = build(Entry::ForTolerance, on(target));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  expectPoints(pointsOf(1), {{10, 5}, {20, 0}});
}

// A box whose second edge is no longer than t2 (a block without characters) gives no direction:
// the offset is ignored, and mode 3 writes no record.
TEST_F(OffsetExample, ABoxWithoutWidthIgnoresTheOffset) {
  ASSERT_TRUE(fx::place(m(), main, fx::textBlock(view, {10, 9}, {""}, 4.0, kHalfTurn)));
  const Built b = build(Entry::ForTolerance, on(target));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  expectPoints(pointsOf(1), {{10, 6}, {20, 0}});
  m().draftingObjects().annotations[main].leaders.clear();
  m().removeRecord(tolerance, rel::kRecordLeaderOffset);
  Call c = on(target);
  c.position = {30, 3};
  const Built b3 = build(Entry::WithOffset, c);
  ASSERT_EQ(b3.status, 0) << "code " << b3.err;
  EXPECT_EQ(offsetRecord(), nullptr);
}

// Mode 3 sets the offset from the position: d = (P - S) . u, 0 within t2; behind the anchor the
// length L is added (none for anchor 9), and what is still within t2 or beyond 0 is 0.
TEST_F(LeaderBuilder, ModeThreeRecordsTheOffsetOfThePosition) {
  ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 1));
  const Id target = point(70, 50, 0);
  struct Case {
    const char* what;
    std::int32_t kind;
    Point2 position;
    double offset;
    std::vector<Point2> leader;
  };
  // u = (-1, 0): the frame block of kind 13 anchors at (25, 18), kind 1 at (10, 14).
  const Case cases[] = {
      {"beyond the anchor", 1, {2, 30}, 8, {{10, 14}, {2, 14}, {70, 50}}},
      {"within t2 of the anchor along u", 1, {10 - 0.5 * t2, 0}, 0, {{10, 14}, {70, 50}}},
      {"behind the anchor, over the annotation", 1, {15, 14}, 0, {{10, 14}, {70, 50}}},
      {"behind the far end", 1, {50, 14}, -10, {{10, 14}, {50, 14}, {70, 50}}},
      {"anchor 9, behind it over the annotation", 13, {30, 18}, -5, {{25, 18}, {30, 18}, {70, 50}}},
      {"anchor 9, beyond it", 13, {20, 0}, 5, {{25, 18}, {20, 18}, {70, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[main].leaders.clear();
    m().removeRecord(tolerance, rel::kRecordLeaderOffset);
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, c.kind));
    Call call = on(target);
    call.position = c.position;
    const Built b = build(Entry::WithOffset, call);
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    const DataRecord* r = m().record(tolerance, rel::kRecordLeaderOffset);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->ints.empty() && r->r4.empty() && r->texts.empty());
    ASSERT_EQ(r->r8.size(), 1u);
    EXPECT_NEAR(r->r8[0], c.offset, 1e-9);
    expectPoints(pointsOf(1), c.leader);
  }
}

// The record is written before the leader is tried, and stays when the host refuses it.
TEST_F(LeaderBuilder, ModeThreeKeepsTheOffsetOfALeaderRefused) {
  ASSERT_TRUE(m().setLeaderOffsetFlag(tolerance, 1));
  ASSERT_TRUE(fx::refuseLeaders(m(), main, host_code::kLeaderTargetRefused, 3));
  Call c = on(point(70, 50, 0));
  c.position = {2, 30};
  const Built b = build(Entry::WithOffset, c);
  EXPECT_EQ(b.status, 1);
  EXPECT_EQ(b.err, code::kLeaderNotCreated);
  const DataRecord* r = m().record(tolerance, rel::kRecordLeaderOffset);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->r8, std::vector<double>{23}) << "(P - S) . u from anchor 9 at (25, 18)";
  EXPECT_TRUE(leaders().empty());
}

// A start within t2 of the end is raised by 2 t2.
TEST_F(LeaderBuilder, AStartOnTheEndIsRaised) {
  const Id target = point(kTopMiddle[0], kTopMiddle[1] + 0.5 * t2, 0);
  const Built b = build(Entry::ForTolerance, on(target));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  expectPoints(pointsOf(1), {{kTopMiddle[0], kTopMiddle[1] + 2 * t2},
                             {kTopMiddle[0], kTopMiddle[1] + 0.5 * t2}});
}

// The knee of an offset that lies within t1 of the straight leader adds nothing: it is dropped
// with MarkCode 1 of the satellite, and the offset record with it (one flag).
TEST_F(OffsetExample, AKneeOnTheStraightLeaderIsDropped) {
  // The end along u from the anchor: the shifted start lies on the leader.
  const Id along = point(20, 5, 0);
  const Built b = build(Entry::ForTolerance, on(along));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  expectPoints(pointsOf(1), {{10, 5}, {20, 5}});
  EXPECT_FALSE(m().hasMark(tolerance, rel::kMarkLeader));
  EXPECT_EQ(offsetRecord(), nullptr);
}

// The knee test compares the squared distance of the knee from the leader with t1 squared.
TEST_F(OffsetExample, TheKneeTestTakesTheSquaredDistanceAgainstT1Squared) {
  struct Case {
    const char* what;
    double off;  // of the knee from the straight leader, in units of t1
    bool kept;
  };
  const Case cases[] = {{"at 0.9 t1: dropped", 0.9, false}, {"at 1.1 t1: kept", 1.1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[main].leaders.clear();
    setOffset(2.5);
    // The knee (12.5, 5) lies at distance d from the line through (10, 5) and the end E when E
    // is (20, 5 - 10 d / sqrt(6.25 - d^2)).
    const double d = c.off * t1;
    const double drop = 10.0 * d / std::sqrt(6.25 - d * d);
    const Id end = point(20, 5 - drop, 0);
    const Built b = build(Entry::ForTolerance, on(end));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].pointCount, c.kept ? 3 : 2);
    EXPECT_EQ(offsetRecord() != nullptr, c.kept);
  }
}

// The knee test on a support (the single-leader flag: the leader ends on the support, the point
// found there saved) looks at the knee leg, not at the knee's distance from the straight leader:
// a leg across the support is dropped, with MarkCode 1 and the offset record, although the knee
// lies off the straight leader; a leg along it is kept, although the knee lies on it. The
// leader ends on the support in attach mode 1. Both lines' ranges start beyond 0, so that the
// foot of the leader's start falls outside them and the nearer end is taken.
TEST_F(OffsetExample, TheKneeTestOnASupportLooksAtTheKneeLeg) {
  struct Case {
    const char* what;
    std::array<double, 8> line;
    bool kept;
    std::vector<Point2> leader;
  };
  const Case cases[] = {
      {"a line across the leg, (30, 10) to (30, 50)",
       {10, 50, 0, 1, 0, 30, 0, 0},
       false,
       {{10, 5}, {30, 10}}},
      {"a line along the leg, (20, 5) to (50, 5)",
       {10, 40, 1, 0, 0, 10, 5, 0},
       true,
       {{10, 5}, {12.5, 5}, {20, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[main].leaders.clear();
    setOffset(2.5);
    m().setMark(tolerance, rel::kMarkLeader);
    LineRecord r;
    r.values = c.line;
    const auto support = host().geometry().addLine(m(), r, false);
    ASSERT_TRUE(support.ok());
    markLedger();
    const Built b = build(Entry::ForTolerance, on(support.value, 0, 1));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].attach, support.value);
    EXPECT_EQ(leaders()[0].attachMode, 1);
    expectPoints(pointsOf(1), c.leader);
    EXPECT_EQ(m().hasMark(tolerance, rel::kMarkLeader), c.kept);
    EXPECT_EQ(offsetRecord() != nullptr, c.kept);
    EXPECT_TRUE(live(support.value));
    expectBalanced();
  }
}

// A three-point leader the host refuses twice with 5813 is no leader: 18185, the presentation
// type handled as the clean-up of 18185 says.
TEST_F(OffsetExample, AThreePointLeaderRefusedTwiceIsNotCreated) {
  ASSERT_TRUE(fx::refuseLeaders(m(), main, host_code::kLeaderKneeAtEnd, 3));
  struct Case {
    const char* what;
    std::int32_t kind;
    bool withLeader;  // the annotation carries a leader already
    std::int32_t kindAfter;
    std::int32_t gymtypCalls;
  };
  const Case cases[] = {
      {"kind 9: turned at the start, back at the end", 9, false, 9, 2},
      {"kind 15 without leaders: turned back", 15, false, 9, 1},
      {"kind 15 with a leader: left", 15, true, 15, 0},
      {"another kind without leaders: gymtyp all the same", kKindOther, false, kKindOther, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[main].leaders.clear();
    if (c.withLeader) {
      ASSERT_NE(fx::addLeader(m(), main, {{0, 0}, {1, 1}}), 0);
    }
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, c.kind));
    setOffset(2.5);
    markLedger();
    const std::size_t from = log().calls().size();
    const Built b = build(Entry::ForTolerance, on(target));
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, code::kLeaderNotCreated);
    EXPECT_EQ(lastMessage(), "LEADER(S) NOT CREATED");
    EXPECT_EQ(leaders().size(), c.withLeader ? 1u : 0u);
    EXPECT_EQ(m().draftingObjects().annotations[main].kind, c.kindAfter);
    std::int32_t gymtyp = 0, gyatlp = 0;
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      gymtyp += log().calls()[i].service == "gymtyp";
      gyatlp += log().calls()[i].service == "gyatlp";
    }
    EXPECT_EQ(gymtyp, c.gymtypCalls);
    EXPECT_EQ(gyatlp, 2) << "tried, then retried once";
    EXPECT_FALSE(host().draftingSwitch);
    expectBalanced();
  }
}

// The retry of a 5813 moves the knee by 1.5 t2 towards the start.
TEST_F(OffsetExample, A5813MovesTheKneeTowardsTheStart) {
  host().faults().failCall("gyatlp", 1, host_code::kLeaderKneeAtEnd);
  const Built b = build(Entry::ForTolerance, on(target));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  expectPoints(pointsOf(1), {{10, 5}, {12.5 - 1.5 * t2, 5}, {20, 0}});
}

// Another refusal of a three-point leader is no leader either.
TEST_F(OffsetExample, AnotherRefusalOfAThreePointLeaderIsNotCreated) {
  ASSERT_TRUE(fx::refuseLeaders(m(), main, host_code::kLeaderNotAttached, 3));
  const Built b = build(Entry::Rebuild, on(target));
  EXPECT_EQ(b.err, code::kLeaderNotCreated);
  EXPECT_TRUE(leaders().empty());
}

// A refused two-point leader fails with the refusal mapped (5792: 18100).
TEST_F(LeaderBuilder, ARefusedTwoPointLeaderFails) {
  ASSERT_TRUE(fx::refuseLeaders(m(), main, host_code::kLeaderConflict, 2));
  for (const Entry e : kEntries) {
    SCOPED_TRACE(entryName(e));
    const Built b = build(e, on(point(70, 50, 0)));
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, code::kInternal);
    EXPECT_TRUE(leaders().empty());
  }
}

// Mode 1 on a line with the single-leader flag: the leader ends on the support in attach mode 1,
// the point found there saved; refused with 5792, it is made on that point in attach mode 2.
class SupportRetry : public LeaderFixture {
 protected:
  void SetUp() override {
    LeaderFixture::SetUp();
    const auto made = host().geometry().addLine(m(), lineAlongX(), false);
    ASSERT_TRUE(made.ok());
    line = made.value;
  }
  static LineRecord lineAlongX() {
    LineRecord r;
    r.values = {0, 60, 1, 0, 0, 0, 0, 0};
    return r;
  }
  Id line = 0;
};

TEST_F(SupportRetry, ALeaderOnTheSupport) {
  markLedger();
  const Built b = build(Entry::ForPoint, on(line, 0, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  ASSERT_EQ(leaders().size(), 1u);
  EXPECT_EQ(leaders()[0].attach, line);
  EXPECT_EQ(leaders()[0].attachMode, 1);
  EXPECT_EQ(b.pointFlag, 0) << "the leader ends on a line";
  expectPoints(pointsOf(1), {kTopMiddle, {25, 0}});
  EXPECT_TRUE(live(line));
  expectBalanced();
}

TEST_F(SupportRetry, A5792IsRetriedOnTheSavedPoint) {
  ASSERT_TRUE(fx::refuseLeaders(m(), main, host_code::kLeaderConflict, 0, 1));
  markLedger();
  const Built b = build(Entry::ForPoint, on(line, 0, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  ASSERT_EQ(leaders().size(), 1u);
  EXPECT_EQ(leaders()[0].attachMode, 2);
  const Id saved = leaders()[0].attach;
  EXPECT_NE(saved, line);
  EXPECT_FALSE(live(saved)) << "the point the projection made is deleted";
  EXPECT_EQ(b.pointFlag, 1);
  EXPECT_EQ(b.point, (std::array<double, 3>{25, 0, 0}));
  EXPECT_TRUE(live(line));
  expectBalanced();
}

// Outside mode 1 a refusal on the support fails the builder.
TEST_F(SupportRetry, OutsideModeOneThereIsNoRetry) {
  ASSERT_TRUE(fx::refuseLeaders(m(), main, host_code::kLeaderConflict, 0, 1));
  const Built b = build(Entry::ForTolerance, on(line, 0, 1));
  EXPECT_EQ(b.err, code::kInternal);
  EXPECT_TRUE(leaders().empty());
  EXPECT_TRUE(live(line));
}

// The drafting switch: on with (2, 2) and off with (2, 0) in modes 0, 2 and 3, on every exit,
// before the exit deletes what the call made (the point found on a line, the plane of a search
// that found no end): after it come only the exit's calls. Mode 1 leaves it alone.
TEST_F(LeaderBuilder, TheDraftingSwitchBracketsModesZeroTwoAndThree) {
  LineRecord alongX;
  alongX.values = {0, 60, 1, 0, 0, 0, 0, 0};
  const auto line = host().geometry().addLine(m(), alongX, false);
  ASSERT_TRUE(line.ok());
  // A circle of radius 5 about (50, 30, 10) across z: it never meets the view's plane z = 0.
  CircleRecord above;
  above.values = {50, 30, 10, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 360};
  const auto circle = host().geometry().addCircle(m(), above, false);
  ASSERT_TRUE(circle.ok());
  struct Case {
    const char* what;
    Id target;
    Code refusal;  // of gyatlp
    Code code;
  };
  const Case cases[] = {
      {"a leader made", line.value, 0, 0},
      {"a leader refused", line.value, host_code::kLeaderConflict, code::kInternal},
      {"no end point", circle.value, 0, code::kLeaderNotCreated},
  };
  const std::vector<std::string> exitCalls{"gidelt", "gusend",  "asilerr", "guepar",
                                           "gueror", "asftier", "giufin",  "giuclo"};
  for (const Case& c : cases) {
    ASSERT_TRUE(fx::refuseLeaders(m(), main, c.refusal));
    for (const Entry e : kEntries) {
      SCOPED_TRACE(std::string(c.what) + ", " + entryName(e));
      m().draftingObjects().annotations[main].leaders.clear();
      markLedger();
      const std::size_t from = log().calls().size();
      const Built b = build(e, on(c.target));
      EXPECT_EQ(b.err, c.code);
      std::vector<std::vector<std::int64_t>> calls;
      std::size_t off = 0;
      for (std::size_t i = from; i < log().calls().size(); ++i) {
        if (log().calls()[i].service != "tczl3d") continue;
        calls.push_back(log().calls()[i].ints);
        off = i;
      }
      EXPECT_FALSE(host().draftingSwitch);
      expectBalanced();
      if (e == Entry::ForPoint) {
        EXPECT_TRUE(calls.empty());
        continue;
      }
      EXPECT_EQ(calls, (std::vector<std::vector<std::int64_t>>{{2, 2}, {2, 0}}));
      std::int32_t deleted = 0;
      for (std::size_t i = off + 1; i < log().calls().size(); ++i) {
        const std::string& service = log().calls()[i].service;
        EXPECT_TRUE(std::find(exitCalls.begin(), exitCalls.end(), service) != exitCalls.end())
            << service << " after the switch went off";
        deleted += service == "gidelt";
      }
      EXPECT_GT(deleted, 0) << "what the call made goes after the switch";
    }
  }
}

// "LVMECA" is raised to 23 in every mode, also when the tolerance gets no leader, and not put
// back; a higher value stays.
TEST_F(LeaderBuilder, LvmecaIsRaisedTo23) {
  const Id target = point(70, 50, 0);
  struct Case {
    const char* what;
    std::int32_t before, after;
    bool noLeader;
  };
  const Case cases[] = {
      {"0 raised", 0, 23, false},
      {"22 raised", 22, 23, false},
      {"23 kept", 23, 23, false},
      {"40 kept", 40, 40, false},
      {"raised when the satellite is marked 125", 5, 23, true},
  };
  for (const Case& c : cases) {
    for (const Entry e : kEntries) {
      SCOPED_TRACE(std::string(c.what) + ", " + entryName(e));
      m().draftingObjects().annotations[main].leaders.clear();
      if (c.noLeader) {
        m().setMark(tolerance, leader::kMarkNoLeader);
      } else {
        m().removeRecord(tolerance, leader::kMarkNoLeader);
      }
      ASSERT_TRUE(fx::setLvmeca(m(), main, c.before));
      const Built b = build(e, on(target));
      ASSERT_EQ(b.status, 0) << "code " << b.err;
      EXPECT_EQ(fx::lvmeca(m(), main), c.after);
      EXPECT_EQ(leaders().size(), c.noLeader ? 0u : 1u);
    }
  }
}

// An annotation that is no main annotation of type 37 or 98 gets nothing, with code 0.
TEST_F(LeaderBuilder, ASecondaryAnnotationGetsNoLeader) {
  const Id secondary = fx::addSecondaryAnnotation(m(), main);
  ASSERT_TRUE(fx::place(m(), secondary, fx::frameBlock(view, {50, 50})));
  for (const Entry e : kEntries) {
    SCOPED_TRACE(entryName(e));
    Call c = on(point(70, 50, 0));
    c.annotation = secondary;
    const Built b = build(e, c);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.err, 0);
    if (e == Entry::ForPoint) {
      EXPECT_EQ(b.pointFlag, 0);
    }
    EXPECT_TRUE(leaders(secondary).empty());
    EXPECT_FALSE(host().draftingSwitch);
  }
}

// Modes 0 and 3 pass gt3rst's code unchanged: 18103 for an annotation not of type 37, 18159 for
// one that shows no tolerance, also when the reader finds links but no tolerance among them and
// gives satellite 0.
TEST_F(LeaderBuilder, AnAnnotationOfNoToleranceIsPassedOn) {
  const Id other = fx::addOtherAnnotation(m());
  const Id unlinked = m().create(minihost::model::type::kAnnotation, 1);
  const Id plain = m().create(minihost::model::type::kAnnotation, 1);
  ASSERT_NE(m().link(plain, rel::kLinkPlain, part.solid), 0);
  struct Case {
    const char* what;
    Id annotation;
    Code code;
  };
  const Case cases[] = {{"a type-98 annotation", other, code::kWrongElementType},
                        {"an annotation without links", unlinked, code::kNotManaged},
                        {"an annotation of a plain link only", plain, code::kNotManaged}};
  const Id target = point(70, 50, 0);
  for (const Case& c : cases) {
    ASSERT_TRUE(fx::place(m(), c.annotation, fx::frameBlock(view, {50, 50})));
    for (const Entry e : {Entry::Rebuild, Entry::WithOffset}) {
      SCOPED_TRACE(std::string(c.what) + ", " + entryName(e));
      Call call = on(target);
      call.annotation = c.annotation;
      markLedger();
      const Built b = build(e, call);
      EXPECT_EQ(b.status, 1);
      EXPECT_EQ(b.err, c.code);
      EXPECT_TRUE(leaders(c.annotation).empty());
      EXPECT_FALSE(host().draftingSwitch);
      expectBalanced();
    }
  }
}

// The end symbol of the first leader, scaled by the text size of the tolerance's set; the mode of
// MarkCode 118 chooses it from "SNMSC2" (3 in the fixture standard). A failure of t3gmzsy is
// forgiven.
TEST_F(LeaderBuilder, TheEndSymbolTakesTheTextSizeOfTheSet) {
  m().find(part.set)->sibling().setData.textStyle.ints[2] = 80;
  const Id target = point(70, 50, 0);
  const Built b = build(Entry::Rebuild, on(target));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  ASSERT_EQ(leaders().size(), 1u);
  EXPECT_DOUBLE_EQ(leaders()[0].scale, 0.8);
  EXPECT_EQ(leaders()[0].symbol, 0) << "mode 0 keeps the leader's symbol";

  m().draftingObjects().annotations[main].leaders.clear();
  ASSERT_TRUE(fx::setAnnotationKind(m(), main, kKindMultiLine));
  m().setMark(main, rel::kMarkKindAsFrame);
  const Built chosen = build(Entry::ForTolerance, on(target));
  ASSERT_EQ(chosen.status, 0) << "code " << chosen.err;
  EXPECT_EQ(leaders()[0].symbol, fx::kIsoValues.snmsc2);

  m().draftingObjects().annotations[main].leaders.clear();
  host().faults().failCall("gygayi", 1, 9999);
  const Built forgiven = build(Entry::WithOffset, on(target));
  EXPECT_EQ(forgiven.status, 0) << "code " << forgiven.err;
  ASSERT_EQ(leaders().size(), 1u);
  EXPECT_DOUBLE_EQ(leaders()[0].scale, 1.0);
}

// The end symbol is the first leader's: a second leader keeps the host's default.
TEST_F(LeaderBuilder, TheEndSymbolIsTheFirstLeaders) {
  m().find(part.set)->sibling().setData.textStyle.ints[2] = 80;
  ASSERT_NE(fx::addLeader(m(), main, {{0, 0}, {1, 1}}), 0);
  const Built b = build(Entry::ForTolerance, on(point(70, 50, 0)));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  ASSERT_EQ(leaders().size(), 2u);
  EXPECT_DOUBLE_EQ(leaders()[0].scale, 0.8);
  EXPECT_DOUBLE_EQ(leaders()[1].scale, 1.0);
}

// A caller's temporary target is the caller's: still in the model afterwards.
TEST_F(LeaderBuilder, ACallersTemporaryTargetStays) {
  for (const std::int32_t directAttach : {0, 1}) {
    for (const Entry e : kEntries) {
      SCOPED_TRACE(std::string(entryName(e)) + (directAttach ? ", direct" : ", searched"));
      m().draftingObjects().annotations[main].leaders.clear();
      const Id target = point(70, 50, 0, true);
      const Built b = build(e, on(target, directAttach));
      ASSERT_EQ(b.status, 0) << "code " << b.err;
      EXPECT_TRUE(live(target));
      EXPECT_TRUE(temporary(target));
      EXPECT_EQ(leaders()[0].attach, target);
    }
  }
}

// A caller's temporary line with the single-leader flag: the projection hands it back as the
// support the leader ends on; it is the caller's, still in the model and temporary afterwards.
TEST_F(LeaderBuilder, ACallersTemporarySupportStays) {
  LineRecord r;
  r.values = {0, 60, 1, 0, 0, 0, 0, 0};
  for (const Entry e : kEntries) {
    SCOPED_TRACE(entryName(e));
    m().draftingObjects().annotations[main].leaders.clear();
    const auto line = host().geometry().addLine(m(), r, true);
    ASSERT_TRUE(line.ok());
    markLedger();
    const Built b = build(e, on(line.value, 0, 1));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].attach, line.value);
    EXPECT_EQ(leaders()[0].attachMode, 1);
    EXPECT_TRUE(live(line.value));
    EXPECT_TRUE(temporary(line.value));
    expectBalanced();
  }
}

// An anchor number beyond the count of anchor points gygapt gives starts the leader at anchor
// point 1; the host is given the anchor number all the same.
TEST_F(LeaderBuilder, AnAnchorBeyondTheCountStartsAtAnchorPointOne) {
  struct Case {
    const char* what;
    std::int32_t kind;
    std::int32_t given;  // anchor points gygapt gives
    std::int32_t anchor;
    Point2 start;
  };
  const Case cases[] = {
      {"anchor 9 of nine", kKindFrame, 9, 9, kTopMiddle},
      {"anchor 9 of eight", kKindFrame, 8, 9, kAnchors[0]},
      {"anchor 5 of five", kKindOther, 5, 5, kAnchors[4]},
      {"anchor 5 of four", kKindOther, 4, 5, kAnchors[0]},
      {"anchor 2 of one", 16, 1, 2, kAnchors[0]},
  };
  const Id target = point(70, 50, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& annotation = m().draftingObjects().annotations[main];
    annotation.leaders.clear();
    annotation.anchorLimit = c.given;
    ASSERT_TRUE(fx::setAnnotationKind(m(), main, c.kind));
    const Built b = build(Entry::ForTolerance, on(target));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders().size(), 1u);
    EXPECT_EQ(leaders()[0].anchor, c.anchor);
    expectPoints(pointsOf(1), {c.start, {70, 50}});
  }
}

// An element of a host type other than 37 or 98 given as the annotation in modes 1 and 2: this
// host refuses it at once (tcbrte on its "LVMECA", as gyratp would): 18100, nothing made.
TEST_F(LeaderBuilder, AnElementThatIsNoAnnotationIsRefusedByTheHost) {
  const Id notAnnotation = point(5, 5, 0);
  for (const Entry e : {Entry::ForPoint, Entry::ForTolerance}) {
    SCOPED_TRACE(entryName(e));
    Call c = on(point(70, 50, 0));
    c.annotation = notAnnotation;
    markLedger();
    const Built b = build(e, c);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, code::kInternal);
    if (e == Entry::ForPoint) {
      EXPECT_EQ(b.pointFlag, 0);
    }
    EXPECT_TRUE(leaders().empty());
    EXPECT_FALSE(host().draftingSwitch);
    expectBalanced();
  }
}

// A satellite whose owner is marked 112 is not a single leader's: t3gxpp1 takes the line, and
// the leader ends on the point found on it, with no support.
TEST_F(SupportRetry, MarkCode112OnTheOwnerClearsTheSingleLeaderFlag) {
  m().setMark(part.owner, leader::kMarkSeveralLeaders);
  const Built b = build(Entry::ForPoint, on(line, 0, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(leaders()[0].attachMode, 2);
  EXPECT_NE(leaders()[0].attach, line);
  EXPECT_EQ(b.pointFlag, 1);
}

// t3gwlg1 without its point array and t3gwlg3 without its position: 18151, nothing made.
TEST_F(LeaderBuilder, AMissingArrayIsABadArgument) {
  const Id target = point(70, 50, 0);
  std::int32_t flag = -1, err = 0;
  markLedger();
  EXPECT_EQ(t3gwlg1(kModel, tolerance, main, target, 0, 0, flag, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(flag, 0);
  err = 0;
  EXPECT_EQ(t3gwlg3(kModel, main, target, 0, nullptr, 0, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_TRUE(leaders().empty());
  EXPECT_EQ(fx::lvmeca(m(), main), 0);
  expectBalanced();
}

}  // namespace
}  // namespace gdt::test
