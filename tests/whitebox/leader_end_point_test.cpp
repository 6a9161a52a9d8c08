// Where the leader builder's leaders end: the direct attach on a face set, a face, a reference;
// the search in the plane of a tolerance annotation's view, with t3gxpp3 for an annotation that
// has leaders; another drafting annotation's working plane moved through a reference point, the
// construction point and the host's refusals of the working plane.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "annotation_geometry/leader_builder.hpp"
#include "frame/codes.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "support/leader_fixture.hpp"

namespace gdt::test {
namespace {

constexpr Point2 kTopMiddle{25, 18};

class LeaderEndPoint : public LeaderFixture {
 protected:
  Id line(const LineRecord& r, bool temporary = false) {
    const auto made = host().geometry().addLine(m(), r, temporary);
    EXPECT_TRUE(made.ok());
    return made.ok() ? made.value : 0;
  }
  // A circle of radius 5 about (50, 30, 10) across z: it never meets the view's plane z = 0.
  Id circleAbove() {
    CircleRecord r;
    r.values = {50, 30, 10, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 360};
    const auto made = host().geometry().addCircle(m(), r, false);
    EXPECT_TRUE(made.ok());
    return made.ok() ? made.value : 0;
  }
  // A type-6 face standing for the box's top face, with its base surface or without one.
  Id faceCopy(bool withBase) {
    if (withBase) return fx::addFaceCopy(m(), part.top);
    const auto made = host().geometry().addFaceCopy(m(), part.top, false);
    EXPECT_TRUE(made.ok());
    return made.ok() ? made.value : 0;
  }
  std::int32_t calls(std::string_view service, std::size_t from) {
    std::int32_t n = 0;
    for (std::size_t i = from; i < log().calls().size(); ++i)
      n += log().calls()[i].service == service;
    return n;
  }
};

// Direct attach: the target or what stands for it, the end placed by the host.
TEST_F(LeaderEndPoint, ADirectAttachEndsOnWhatStandsForTheTarget) {
  const Id withBase = faceCopy(true), bare = faceCopy(false);
  const Id base = m().baseSurface(withBase);
  ASSERT_NE(base, 0);
  ASSERT_EQ(m().baseSurface(bare), 0);
  const Id skin = fx::addSkin(m(), {withBase, bare});
  const Id bareSkin = fx::addSkin(m(), {bare, withBase});
  const Id solidFace = part.top;
  struct Case {
    const char* what;
    Id target;
    Id attach;
  };
  const Case cases[] = {
      {"a face: its base surface", withBase, base},
      {"a face without base surface: the face", bare, bare},
      {"a face set: the base surface of its first face", skin, base},
      {"a face set whose first face has none: that face", bareSkin, bare},
      {"a face of a solid: itself", solidFace, solidFace},
  };
  for (const Case& c : cases) {
    for (const Entry e : kEntries) {
      SCOPED_TRACE(std::string(c.what) + ", " + entryName(e));
      m().draftingObjects().annotations[main].leaders.clear();
      markLedger();
      const Built b = build(e, on(c.target, 1));
      ASSERT_EQ(b.status, 0) << "code " << b.err;
      ASSERT_EQ(leaders().size(), 1u);
      EXPECT_EQ(leaders()[0].attach, c.attach);
      EXPECT_EQ(leaders()[0].attachMode, e == Entry::ForPoint ? 2 : 1);
      expectPoints(pointsOf(1), {kTopMiddle, {0, 0}});
      for (const Id kept : {withBase, bare, base, skin, bareSkin}) EXPECT_TRUE(live(kept));
      expectBalanced();
    }
  }
}

// A reference: the element it names, or one made anew (temporary: gictem right before gscted)
// and deleted after the leader.
TEST_F(LeaderEndPoint, ADirectAttachOnAReferenceEndsOnItsUnderlyingElement) {
  const Id named = point(20, 0, 0);
  const Id reference = fx::addReference(m(), named);
  const Id kept = fx::addKeptReference(m(), minihost::geometry::Vec3{30, 5, 0});
  markLedger();
  Built b = build(Entry::ForPoint, on(reference, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(leaders()[0].attach, named);
  EXPECT_EQ(b.pointFlag, 1);
  EXPECT_TRUE(live(named));
  m().draftingObjects().annotations[main].leaders.clear();
  const std::size_t from = log().calls().size();
  b = build(Entry::ForPoint, on(kept, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  std::int32_t asked = 0;
  for (std::size_t i = from; i < log().calls().size(); ++i) {
    if (log().calls()[i].service != "gscted") continue;
    ++asked;
    ASSERT_GT(i, from);
    EXPECT_EQ(log().calls()[i - 1].service, "gictem");
  }
  EXPECT_EQ(asked, 1);
  const Id made = leaders()[0].attach;
  EXPECT_NE(made, kept);
  EXPECT_FALSE(live(made)) << "made for the call, deleted after it";
  EXPECT_EQ(b.pointFlag, 1);
  EXPECT_EQ(b.point, (std::array<double, 3>{30, 5, 0}));
  EXPECT_TRUE(live(kept));
  expectBalanced();
}

// A reference searched with the single-leader flag: t3gxppg hands back as the support the line
// the reference names, a caller's temporary line that stays in the model, temporary; or the line
// made of the record a reference keeps, which goes with the call.
TEST_F(LeaderEndPoint, TheLineAReferenceNamesIsTheCallers) {
  LineRecord r;
  r.values = {0, 60, 1, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    bool named;  // else the reference keeps the line's record
  };
  const Case cases[] = {{"a reference naming a caller's temporary line", true},
                        {"a reference keeping a line", false}};
  for (const Case& c : cases) {
    for (const Entry e : kEntries) {
      SCOPED_TRACE(std::string(c.what) + ", " + entryName(e));
      m().draftingObjects().annotations[main].leaders.clear();
      const Id caller = c.named ? line(r, true) : 0;
      const Id reference = c.named ? fx::addReference(m(), caller) : fx::addKeptReference(m(), r);
      markLedger();
      const Built b = build(e, on(reference, 0, 1));
      ASSERT_EQ(b.status, 0) << "code " << b.err;
      ASSERT_EQ(leaders().size(), 1u);
      EXPECT_EQ(leaders()[0].attachMode, 1);
      expectPoints(pointsOf(1), {kTopMiddle, {25, 0}});
      const Id attach = leaders()[0].attach;
      if (c.named) {
        EXPECT_EQ(attach, caller);
        EXPECT_TRUE(live(caller));
        EXPECT_TRUE(temporary(caller));
      } else {
        EXPECT_FALSE(live(attach)) << "made for the call, deleted with it";
      }
      EXPECT_TRUE(live(reference));
      expectBalanced();
    }
  }
}

// An annotation that carries a leader takes the construction-point way; without a reference
// point (a tolerance annotation) no construction point is made and t3gxpp3 takes the target:
// the middle of a segment in place of its nearer end.
TEST_F(LeaderEndPoint, AnAnnotationWithALeaderOffersTheMiddleOfASegment) {
  LineRecord r;
  r.values = {60, 80, 1, 0, 0, 0, 0, 0};
  const Id segment = line(r);
  struct Case {
    const char* what;
    bool withLeader;
    std::int32_t singleLeader;
    Point2 end;
    bool onSegment;  // the leader ends on the segment itself (its support), in attach mode 1
  };
  const Case cases[] = {
      {"no leader yet: t3gxpp1, the nearer end", false, 0, {60, 0}, false},
      {"a leader already: t3gxpp3, the middle", true, 0, {70, 0}, false},
      {"a leader already, a single leader: t3gxppg on the target, its support",
       true,
       1,
       {60, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[main].leaders.clear();
    if (c.withLeader) {
      ASSERT_NE(fx::addLeader(m(), main, {{0, 0}, {1, 1}}), 0);
    }
    markLedger();
    const std::size_t from = log().calls().size();
    const Built b = build(Entry::ForTolerance, on(segment, 0, c.singleLeader));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    const std::vector<Point2> points = pointsOf(c.withLeader ? 2 : 1);
    ASSERT_FALSE(points.empty());
    expectPoints({points.back()}, {c.end});
    const auto& made = leaders().back();
    EXPECT_EQ(made.attachMode, c.onSegment ? 1 : 2);
    if (c.onSegment) {
      EXPECT_EQ(made.attach, segment);
    } else {
      EXPECT_NE(made.attach, segment);
      EXPECT_FALSE(live(made.attach)) << "the point made on the segment goes with the call";
    }
    EXPECT_EQ(calls("gcwtpt", from), 0) << "no construction point at the model origin";
    EXPECT_TRUE(live(segment));
    expectBalanced();
  }
}

// A leader counted for a TolerancingElement target: the annotation counts as having none.
TEST_F(LeaderEndPoint, ATolerancingElementTargetCountsNoLeader) {
  const Id target = point(70, 50, 0);
  const Id owner = fx::addOwner(m(), 1, {target});
  ASSERT_NE(fx::addLeader(m(), main, {{0, 0}, {1, 1}}), 0);
  const std::size_t from = log().calls().size();
  const Built b = build(Entry::ForTolerance, on(owner));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(leaders()[1].attach, target);
  expectPoints(pointsOf(2), {kTopMiddle, {70, 50}});
  EXPECT_EQ(calls("gynanl", from), 0);
}

// The first projection of the direct way failing for a tolerance annotation: 18185 at once,
// nothing left.
TEST_F(LeaderEndPoint, NoEndPointOnATargetIsNotCreated) {
  const Id target = circleAbove();
  for (const Entry e : kEntries) {
    SCOPED_TRACE(entryName(e));
    markLedger();
    const std::size_t from = log().calls().size();
    const Built b = build(e, on(target));
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, code::kLeaderNotCreated);
    EXPECT_EQ(lastMessage(), "LEADER(S) NOT CREATED");
    EXPECT_TRUE(leaders().empty());
    EXPECT_EQ(calls("gcwtpt", from), 0);
    EXPECT_EQ(calls("gyatlp", from), 0);
    EXPECT_TRUE(live(target));
    expectBalanced();
  }
}

// Another drafting annotation (host type 98) in the part's set (its tolerancing set too) and in
// the view on x and y, of the tolerance given in modes 1 and 2: its view's working plane z = 0 is
// moved through a reference point of the target.
class OtherAnnotationLeader : public LeaderEndPoint {
 protected:
  void SetUp() override {
    LeaderEndPoint::SetUp();
    other = m().create(minihost::model::type::kOtherAnnotation, 1, part.set);
    ASSERT_TRUE(m().setOwningSet(other, part.set));
    ASSERT_TRUE(fx::place(m(), other, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::setAnnotationKind(m(), other, kKindOther));
    // A line along z through (30, 10) from z = 0 to 40, its point at z = 25.
    LineRecord r;
    r.values = {-25, 15, 0, 0, 1, 30, 10, 25};
    across = line(r);
  }
  Call onOther(Id target, std::int32_t singleLeader = 0) const {
    return Call{other, tolerance, target, 0, singleLeader, {}};
  }

  Id other = 0;
  Id across = 0;
};

// The working plane: adrplf refusing it, or a word beyond the area `data`, is 18100.
TEST_F(OtherAnnotationLeader, AWorkingPlaneTheHostCannotGiveIs18100) {
  struct Case {
    const char* what;
    void (*spoil)(minihost::model::Model&, std::int32_t view);
  };
  const Case cases[] = {
      {"adrplf fails",
       [](minihost::model::Model& mm, std::int32_t v) { fx::refusePlaneWord(mm, v); }},
      {"a word beyond the area",
       [](minihost::model::Model& mm, std::int32_t v) {
         mm.draftingObjects().views[static_cast<std::size_t>(v - 1)].word = 1 << 30;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto at = static_cast<std::size_t>(view - 1);
    const minihost::model::DraftingView kept = m().draftingObjects().views[at];
    c.spoil(m(), view);
    markLedger();
    const Built b = build(Entry::ForPoint, onOther(across));
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, code::kInternal);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_TRUE(leaders(other).empty());
    expectBalanced();
    m().draftingObjects().views[at] = kept;
  }
}

// The construction-point way of an annotation that has a leader: a point T at the reference
// point (the line's point (0, 20, 0)) stands for the target. Projected (a single leader:
// t3gxppg on T), the leader ends on it and it goes at the exit; not projected (t3gxpp3 on the
// target), it goes at once, before the leader is made. Neither T nor the point found on the line
// is left.
TEST_F(OtherAnnotationLeader, TheConstructionPointStandsForTheTarget) {
  LineRecord r;
  r.values = {0, 60, 1, 0, 0, 0, 20, 0};
  const Id along = line(r);
  struct Case {
    const char* what;
    std::int32_t singleLeader;
    Point2 end;
    bool projected;
  };
  const Case cases[] = {
      {"a single leader: T projected", 1, {0, 20}, true},
      {"one of several: t3gxpp3 on the target", 0, {10, 20}, false},
  };
  // The first call of `service` from `from` whose first logged integer is `id` (0: any).
  const auto indexOf = [&](std::string_view service, std::size_t from, std::int64_t id) {
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const auto& call = log().calls()[i];
      if (call.service == service && (id == 0 || (!call.ints.empty() && call.ints[0] == id)))
        return i;
    }
    return log().calls().size();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[other].leaders.clear();
    ASSERT_NE(fx::addLeader(m(), other, {{0, 0}, {1, 1}}), 0);
    markLedger();
    const std::size_t from = log().calls().size();
    const Built b = build(Entry::ForTolerance, onOther(along, c.singleLeader));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    ASSERT_EQ(leaders(other).size(), 2u);
    expectPoints({pointsOf(2, other).back()}, {c.end});
    EXPECT_EQ(calls("gcwtpt", from), 1);
    const std::size_t made = indexOf("gcwtpt", from, 0);
    ASSERT_LT(made, log().calls().size());
    ASSERT_FALSE(log().calls()[made].ints.empty());
    const std::int64_t t = log().calls()[made].ints[0];
    const std::size_t deleted = indexOf("gidelt", made, t);
    const std::size_t attached = indexOf("gyatlp", from, 0);
    ASSERT_LT(deleted, log().calls().size()) << "T is deleted";
    ASSERT_LT(attached, log().calls().size());
    EXPECT_EQ(deleted < attached, !c.projected);
    const Id attach = leaders(other)[1].attach;
    EXPECT_EQ(attach == t, c.projected);
    EXPECT_NE(attach, along);
    EXPECT_FALSE(live(attach)) << "made for the call, deleted with it";
    EXPECT_TRUE(live(along));
    expectBalanced();
  }
}

// The working plane is moved through the reference point P3; mode 1 reports where the leader
// ends on the line across it (or on a reference naming that line). P3 is the target's point
// (z = 25) once the annotation has a leader or when no main tolerance is taken, else the
// alignment point of the main tolerance's main annotation: in the view on z = 0, or (for a
// tolerance of type 2 subtype 5 with the option word 0, whose main annotation stands at (10, 20)
// in the view on z = 5) at z = 5. A construction point T at P3 is projected (the
// construction-point way) when the annotation has a leader and the special-type flag is 0, when
// it has none and the flag is 1, and when it has one, the flag is 1 and the target is no
// reference; otherwise the target is projected at once (the direct way).
TEST_F(OtherAnnotationLeader, TheWorkingPlaneIsMovedThroughTheReferencePoint) {
  const Id special = fx::addType2(m(), part.owner, 1, 5, {0, 0}, {0.05});
  const Id specialMain = fx::addMainAnnotation(m(), part.owner, numberOf(2, 1));
  const std::int32_t turned = fx::addView(host(), fx::kTurnedViewFrame);
  ASSERT_NE(turned, 0);
  ASSERT_TRUE(fx::place(m(), specialMain, fx::frameBlock(turned, {10, 20})));
  const Id reference = fx::addReference(m(), across);
  struct Case {
    const char* what;
    Id tolerance;
    std::int32_t option;
    bool withLeader;
    Id target;
    double z;
    std::int32_t constructionPoints;
  };
  const Case cases[] = {
      {"a leader already: the target's point", tolerance, 0, true, across, 25, 1},
      {"no leader: the main annotation's alignment point", tolerance, 0, false, across, 0, 0},
      {"type 2 subtype 5, option word 0: its main annotation's", special, 0, false, across, 5, 0},
      {"type 2 subtype 5, option word 1: no main tolerance, the target's", special, 1, false,
       across, 25, 1},
      {"type 2 subtype 5, option word 1, a leader already: T at the target's point", special, 1,
       true, across, 25, 1},
      {"type 2 subtype 5, option word 1, a leader already, a reference target: the direct way "
       "through the main annotation's alignment point",
       special, 1, true, reference, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[other].leaders.clear();
    if (c.withLeader) {
      ASSERT_NE(fx::addLeader(m(), other, {{0, 0}, {1, 1}}), 0);
    }
    host().optionWord = c.option;
    Call call = onOther(c.target);
    call.satellite = c.tolerance;
    markLedger();
    const std::size_t from = log().calls().size();
    const Built b = build(Entry::ForPoint, call);
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    expectPoints({pointsOf(c.withLeader ? 2 : 1, other).back()}, {{30, 10}});
    EXPECT_EQ(b.pointFlag, 1);
    EXPECT_EQ(b.point, (std::array<double, 3>{30, 10, c.z}));
    EXPECT_EQ(calls("gcwtpt", from), c.constructionPoints);
    EXPECT_TRUE(live(across));
    EXPECT_TRUE(live(reference));
    expectBalanced();
  }
  host().optionWord = 0;
}

// A face target of an annotation that has a leader: T stands at the face's reference point, and
// t3gvons, asked on a stack holding the face, finds it there: t3gxppg projects T.
TEST_F(OtherAnnotationLeader, AConstructionPointOnTheFaceIsProjected) {
  const fx::LeaderFaces faces = fx::addLeaderFaces(host());
  const auto reference = host().geometry().referencePoint(faces.holeCopy);
  ASSERT_TRUE(reference.ok());
  const minihost::geometry::Vec3 p = reference.value.point;
  ASSERT_NE(fx::addLeader(m(), other, {{0, 0}, {1, 1}}), 0);
  markLedger();
  const std::size_t from = log().calls().size();
  const Built b = build(Entry::ForPoint, onOther(faces.holeCopy, 1));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(calls("t3gvons", from), 1);
  expectPoints({pointsOf(2, other).back()}, {{p.x, p.y}});
  EXPECT_EQ(b.pointFlag, 1);
  EXPECT_EQ(b.point, (std::array<double, 3>{p.x, p.y, p.z}));
  EXPECT_FALSE(live(leaders(other)[1].attach)) << "T goes with the call";
  EXPECT_TRUE(live(faces.holeCopy));
  expectBalanced();
}

// The direct way of another drafting annotation: when the target gives no end point (a plane
// element the working plane, moved through its origin, coincides with), T at the reference point
// is projected in its place, and goes with the call.
TEST_F(OtherAnnotationLeader, TheConstructionPointTakesOverAFailedProjection) {
  const auto made =
      host().geometry().addPlane(m(), fx::frameOf({3, 4, 7}, {1, 0, 0}, {0, 1, 0}), false);
  ASSERT_TRUE(made.ok());
  const Id plane = made.value;
  markLedger();
  const std::size_t from = log().calls().size();
  const Built b = build(Entry::ForTolerance, onOther(plane));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(calls("gcwtpt", from), 1);
  expectPoints(pointsOf(1, other), {{10, 14}, {3, 4}});
  EXPECT_FALSE(live(leaders(other)[0].attach));
  EXPECT_TRUE(live(plane));
  expectBalanced();
}

// MarkCode 106 on the annotation and a reference target: the reference point is the end of the
// tolerance's last dimension (in the front view, image (x, 0, y)) that lies on the target, the
// line along z through (30, 0, 0): its first end, else its second. The working plane through it
// meets the line at that height.
TEST_F(OtherAnnotationLeader, MarkCode106TakesTheDimensionEndOnTheTarget) {
  LineRecord r;
  r.values = {0, 40, 0, 0, 1, 30, 0, 0};
  const Id upright = line(r);
  const Id reference = fx::addReference(m(), upright);
  const std::int32_t front = fx::addView(host(), fx::kFrontView.values);
  ASSERT_NE(front, 0);
  const Id dimension = fx::addDimensionAnnotation(m(), part.owner, numberOf(2, 0));
  m().setMark(other, leader::kMarkDimensionEnd);
  struct Case {
    const char* what;
    Point2 p1, p2;
    double z;
  };
  const Case cases[] = {
      {"the first end on the target", {30, 15}, {60, 5}, 15},
      {"the first end off it: the second", {10, 5}, {30, 25}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().annotations[other].leaders.clear();
    fx::Placement placed;
    placed.view = front;
    placed.points = {c.p1, c.p2};
    ASSERT_TRUE(fx::place(m(), dimension, placed));
    markLedger();
    const Built b = build(Entry::ForPoint, onOther(reference));
    ASSERT_EQ(b.status, 0) << "code " << b.err;
    EXPECT_EQ(b.pointFlag, 1);
    EXPECT_EQ(b.point, (std::array<double, 3>{30, 0, c.z}));
    EXPECT_TRUE(live(upright));
    EXPECT_TRUE(live(reference));
    expectBalanced();
  }
}

// A working plane whose axes are not of unit length (ynqpcm's 4722) is taken with its axes made
// unit: the leader ends where the plane through the reference point meets the target.
TEST_F(OtherAnnotationLeader, AWorkingPlaneOfAxesNotOfUnitLengthIsMadeUnit) {
  const std::int32_t stretched = fx::addView(host(), fx::kStretchedView.values);
  ASSERT_NE(stretched, 0);
  ASSERT_TRUE(fx::place(m(), other, fx::frameBlock(stretched, {10, 10})));
  ASSERT_NE(fx::addLeader(m(), other, {{0, 0}, {1, 1}}), 0);
  markLedger();
  const Built b = build(Entry::ForPoint, onOther(across));
  ASSERT_EQ(b.status, 0) << "code " << b.err;
  EXPECT_EQ(b.pointFlag, 1);
  EXPECT_EQ(b.point, (std::array<double, 3>{30, 10, 25}));
  expectPoints({pointsOf(2, other).back()}, {{30, 10}});
  expectBalanced();
}

}  // namespace
}  // namespace gdt::test
