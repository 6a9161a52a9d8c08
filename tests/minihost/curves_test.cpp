// The host's crossings, projections and points of curves on the curves about the plane z = 20:
// each crossing kind, each projection, the ends, middles, parameters and tangents of curves, the
// components and copies of a composite curve, the sibling's middle of a curve, the temporary
// flag of every creation and the refused calls.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/curve_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::Vec3;
using model::Id;
using Ids = std::vector<Id>;
namespace fx = testing;

// The slack for values compared as plain numbers, such as the parameters gslimp returns. Points
// are compared through near instead, with its own default or with 1e-7 where a foot or a crossing
// has been computed.
constexpr double kEps = 1e-9;

// Reads exactly three values from p, so the caller must know they are there; at checks the
// element's size before it calls this.
Vec3 vec(const double* p) { return {p[0], p[1], p[2]}; }
std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The name of a test case, made of its text.
std::string caseName(std::string n) {
  // GoogleTest accepts only letters, digits and underscores in the name of a parameterised case,
  // so every other character becomes an underscore. The cast is needed because isalnum is
  // undefined for a negative char.
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// A host with the curves about the plane z = 20.
struct CurvesFixture : HostFixture {
  // The members are initialised in the order written, after the HostFixture base, so host and m
  // exist by then. Each test builds the fixture anew, and no test sees the elements another one
  // made or erased.
  geometry::Kernel& kernel = host.geometry();
  fx::PlaneCurves c = fx::addPlaneCurves(host);
  // In these tests t1 is the slack along a curve, for a parameter or a foot just past an end, and
  // t2 is the slack across the plane, for a curve that still counts as lying in it.
  const double t1 = m.tolerances[0];
  const double t2 = m.tolerances[1];

  // Where a point element lies.
  Vec3 at(Id point) {
    // A missing element is reported as a failure and gives the origin, so the test runs on and
    // names the id instead of dereferencing null. The size is checked before the three values are
    // read.
    const model::Element* e = m.find(point);
    EXPECT_NE(e, nullptr) << point;
    if (!e || e->geometry().size() != 3) return {};
    return vec(e->geometry().data());
  }
  Id point(Vec3 p) { return kernel.addPoint(m, p, false).value; }
  // A straight type-3 curve from `from` to `to`.
  Id segment(Vec3 from, Vec3 to) {
    // With a unit direction and the range 0 to length, a parameter on the curve is the distance
    // from `from`. From {0,0,25} to {0,0,40} the range is 0 to 15. The two points must differ,
    // since a zero vector has no direction.
    const Vec3 d = geometry::vec::sub(to, from);
    const double length = geometry::vec::length(d);
    return kernel.addCurve(m, fx::lineRecord(0, length, geometry::vec::unit(d), from), false).value;
  }
  // A composite curve of the straight components from corner to corner.
  Id composite(const std::vector<Vec3>& corners) {
    Ids components;
    // n corners give n - 1 components, so a closed outline has to repeat its first corner at the
    // end. Writing i + 1 < size() keeps an empty list at no components, where size() - 1 would
    // wrap round.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
      components.push_back(segment(corners[i], corners[i + 1]));
    // The composite holds only the ids of its components, so these are made first and remain
    // elements of their own. The order of the list is the order in which the curve is run through.
    const Id curve = m.create(model::type::kCompositeCurve, 0);
    EXPECT_TRUE(m.setCurveComponents(curve, components));
    return curve;
  }
  // A full circle (type 20) about `centre` on the unit axes x, y.
  Id circle(Vec3 centre, Vec3 x, Vec3 y, double radius) {
    // The normal is x cross y, which keeps the frame right-handed; the axes must be perpendicular
    // unit vectors. For x = {1,0,0} and y = {0,0,1} it is {0,-1,0}.
    const Vec3 n = geometry::vec::cross(x, y);
    gdt::CircleRecord r;
    // The record holds the centre, the x axis, the y axis, the normal, the radius, and last the
    // start and end angles in degrees. The angles 0 and 360 make it a full circle.
    r.values = {centre.x, centre.y, centre.z, x.x, x.y,    x.z, y.x, y.y,
                y.z,      n.x,      n.y,      n.z, radius, 0,   360};
    return kernel.addCircle(m, r, false).value;
  }
};

// The curves come in through a base class separate from the GoogleTest one, which lets the
// parameterised EveryCurveCreation use the same fixture beside TestWithParam.
class CurveServices : public ::testing::Test, public CurvesFixture {};

TEST(CurveServicesRegistry, EveryServiceIsLive) {
  // The services are looked up by their registered names, and EXPECT rather than ASSERT lets one
  // run list every name that is not provided.
  for (const char* name :
       {"gsoxlp", "gsoxcp", "gsoxkp", "gsoxmb2", "gsopol", "gsopoc", "gsopok", "gslimp", "gsoooo",
        "gsoic1", "gsoic2", "gsoioo", "gseimp", "gsntcc", "gsctcc", "gcwdup", "t3gxcpt"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- The fixture and the model's composite curves ----------------------------------------------

TEST_F(CurveServices, TheCompositeIsTheClosedOutlineOfTwelveComponentsInThePlane) {
  EXPECT_EQ(m.find(c.composite)->type, model::type::kCompositeCurve);
  const std::span<const Id> components = m.curveComponents(c.composite);
  ASSERT_EQ(components.size(), 12u);
  // Component i has to start at corner i, at height 20, and run with no z part at all in its
  // direction, so the whole component lies in the plane. The comparisons are exact because the
  // corners are stored values, not computed ones.
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(components[i], c.components[i]);
    const auto r = kernel.curveRecord(components[i]).value.line;
    const auto& [x, y] = fx::kCrossCorners[i];
    EXPECT_EQ(r.point(), (gdt::Triple{x, y, 20}));
    EXPECT_EQ(r.direction()[2], 0.0);
    EXPECT_EQ(m.find(components[i])->set(), c.set);
  }
  EXPECT_TRUE(m.hasMark(c.circle, 123));
  EXPECT_TRUE(m.hasMark(c.arc, 122));
  EXPECT_EQ(m.find(c.plane)->geometry(),
            std::vector<double>(fx::kPlaneZ20.values.begin(), fx::kPlaneZ20.values.end()));
}

TEST_F(CurveServices, TheModelTakesOnlyLiveCurvesAsTheComponentsOfACompositeCurve) {
  // Three kinds of unsuitable id are needed: one of an element no longer live, one of a live
  // element that is not a curve, and, in the last case, the composite itself, since composites do
  // not nest.
  const Id line = c.lineIn, gone = erasedElement(), face = m.create(model::type::kSolidFace, 0);
  struct Case {
    const char* name;
    Id curve;
    Ids components;
    bool taken;
  };
  // The cases run in order on one composite. After the first it holds three components and after
  // the second none, so the refused cases that follow must leave it empty.
  const Case cases[] = {
      {"lines, curves and circles", c.composite, {line, c.arc, c.circle}, true},
      {"none", c.composite, {}, true},
      {"on a line", line, {c.arc}, false},
      {"on an erased element", gone, {c.arc}, false},
      {"an erased component", c.composite, {line, gone}, false},
      {"a face", c.composite, {face}, false},
      {"a composite curve", c.composite, {c.composite}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The ids are copied before the call because curveComponents returns a span over the model's
    // own storage, which the call may replace.
    const Ids before(m.curveComponents(c.composite).begin(), m.curveComponents(c.composite).end());
    EXPECT_EQ(m.setCurveComponents(k.curve, k.components), k.taken);
    const std::span<const Id> now = m.curveComponents(c.composite);
    // Only a call that was taken and aimed at the composite may change it. A refused list, or a
    // call on another element, must leave the earlier components whole, with no part of the new
    // list stored.
    EXPECT_EQ(Ids(now.begin(), now.end()),
              k.curve == c.composite && k.taken ? k.components : before);
  }
}

TEST_F(CurveServices, ACompositeCurvesComponentsAreInTheSnapshotAndGoWithIt) {
  const Id curve = composite({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // This has to be a copy: the list is replaced below, and the old ids are still needed for the
  // expected text and for the check after the erase.
  const Ids first(m.curveComponents(curve).begin(), m.curveComponents(curve).end());
  const fx::ModelSnapshot before = fx::snapshot(m);
  // Setting components replaces the whole list rather than adding to it, so the curve goes from
  // two components to the second one alone, and the snapshot must show that as its first
  // difference.
  ASSERT_TRUE(m.setCurveComponents(curve, {first[1]}));
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)),
            "element " + std::to_string(curve) + ": curve components {" + std::to_string(first[0]) +
                "," + std::to_string(first[1]) + "} -> {" + std::to_string(first[1]) + "}");
  // A composite refers to its components without owning them: erasing it drops its list, and
  // asking for the list of an erased curve gives an empty span, while the component itself lives
  // on.
  ASSERT_TRUE(m.erase(curve));
  EXPECT_TRUE(m.curveComponents(curve).empty());
  EXPECT_NE(m.find(first[1]), nullptr) << "a component stays";
}

// --- Crossings ----------------------------------------------------------------------------------

TEST_F(CurveServices, GsoxlpGivesEachKindOfCrossingOfALine) {
  struct Case {
    const char* name;
    Id line;
    std::int32_t kind;
    bool point;
    Vec3 at;
  };
  // Kind 0 is a crossing within the line, 1 a crossing only of its endless carrier, 2 a line in
  // the plane to within t2, and 3 a parallel line off it. Only kinds 0 and 1 make a point.
  const Case cases[] = {
      {"across the plane", c.lineAcross, 0, true, {30, 10, 20}},
      {"below it, its carrier crossing it", c.lineShort, 1, true, {30, 50, 20}},
      {"in the plane", c.lineIn, 2, false, {}},
      {"t2/2 above it", c.lineNear, 2, false, {}},
      {"2 t2 above it", c.lineOff, 3, false, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The 99 and the -1 values below are marks that no correct answer contains, so a service that
    // fails to write an output or to replace the last results is caught.
    host.lastResults = {99};
    Id point = -1;
    std::int32_t kind = -1;
    ASSERT_EQ(gsoxlp(mh, k.line, c.plane, point, kind, err), 0) << err;
    EXPECT_EQ(kind, k.kind);
    if (!k.point) {
      // Kinds 2 and 3 are successful calls, so the last results must be emptied as well. Leaving
      // them would let a caller take an earlier call's point for this one's.
      EXPECT_EQ(point, 0);
      EXPECT_TRUE(host.lastResults.empty());
      continue;
    }
    EXPECT_TRUE(near(at(point), k.at)) << show(at(point));
    EXPECT_EQ(m.find(point)->type, model::type::kPoint);
    EXPECT_EQ(host.lastResults, (std::vector<std::int32_t>{point}));
  }
}

// A line crossing the plane at its very end crosses it within the segment; one ending short of
// it by more than t1 crosses it outside.
TEST_F(CurveServices, GsoxlpTakesACrossingWithinT1OfAnEndAsWithinTheSegment) {
  struct Case {
    const char* name;
    double end;
    std::int32_t kind;
  };
  // The line rises from {5,5,0} along z, so its end parameter is also the height of its end. Half
  // of t1 short of 20 still counts as reaching the plane, while 2 t1 short leaves only the carrier
  // crossing it.
  const Case cases[] = {
      {"ending on the plane", 20, 0},
      {"ending t1/2 short of it", 20 - t1 / 2, 0},
      {"ending 2 t1 short of it", 20 - 2 * t1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Id line = kernel.addLine(m, fx::lineRecord(0, k.end, {0, 0, 1}, {5, 5, 0}), false).value;
    Id point = 0;
    std::int32_t kind = -1;
    ASSERT_EQ(gsoxlp(mh, line, c.plane, point, kind, err), 0);
    EXPECT_EQ(kind, k.kind);
    // For kind 0 the point is expected at the line's own end, k.end, and for kind 1 at height 20,
    // where the carrier meets the plane beyond the line.
    EXPECT_TRUE(near(at(point), {5, 5, k.kind == 0 ? k.end : 20}, 1e-7)) << show(at(point));
  }
}

// A crossing call: the kind, the points in order, and the last results.
struct Crossed {
  std::int32_t kind = -1;
  Ids points;
};

TEST_F(CurveServices, GsoxcpAndGsoxkpGiveTheCrossingsOfCurvesAndWhetherTheyLieInThePlane) {
  // The carrier of this segment meets the plane 5 below its start, yet the expected count is 0:
  // unlike gsoxlp, gsoxcp does not report a crossing outside the curve's range.
  const Id above = segment({0, 0, 25}, {0, 0, 40});
  // The circle stands upright with its centre at height 30 and radius 10, so its lowest point just
  // reaches 20. The two crossings fall together there and must come back as one point.
  const Id touching = circle({50, 30, 30}, {1, 0, 0}, {0, 0, 1}, 10);
  // The y axis rises by 1e-4 per unit and keeps unit length, so at radius 10 the circle leaves the
  // plane by at most 10 * 1e-4 = 0.001, which counts as lying in it.
  const Id tilted = circle({0, 0, 20}, {1, 0, 0}, {0, std::sqrt(1 - 1e-8), 1e-4}, 10);
  struct Case {
    const char* name;
    bool circle;  // gsoxkp, else gsoxcp
    Id curve;
    std::int32_t kind;
    std::vector<Vec3> points;
  };
  // Kind 1 means the curve lies in the plane, and kind 0 everything else, including no crossing at
  // all. A caller therefore has to read the count to tell a miss from a crossing.
  const Case cases[] = {
      {"a segment in the plane", false, c.segmentIn, 1, {}},
      {"a segment across it, running down", false, c.segmentAcross, 0, {{30, 30, 20}}},
      {"a segment above it", false, above, 0, {}},
      {"an arc across it once", false, c.arc, 0, {{25, 30, 20}}},
      {"an arc in it", false, c.arcIn, 1, {}},
      {"a circle across it twice, in its order", true, c.circle, 0, {{60, 30, 20}, {40, 30, 20}}},
      {"a circle in it", true, c.circleIn, 1, {}},
      {"a circle tilted within t2 of it", true, tilted, 1, {}},
      {"a circle above it", true, c.circleAbove, 0, {}},
      {"a circle touching it", true, touching, 0, {{50, 30, 20}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    host.lastResults = {99};
    std::int32_t kind = -1, count = -1;
    Id first = -1;
    // The two services take the same parameters, so the case's flag can pick the function and one
    // call serves both.
    ASSERT_EQ((k.circle ? gsoxkp : gsoxcp)(mh, k.curve, c.plane, kind, count, first, err), 0)
        << err;
    EXPECT_EQ(kind, k.kind);
    ASSERT_EQ(count, static_cast<std::int32_t>(k.points.size()));
    // The count, the first point and the last results must tell the same story. This check on the
    // size also has to stop the test before the loop below indexes past the end.
    ASSERT_EQ(host.lastResults.size(), k.points.size());
    EXPECT_EQ(first, k.points.empty() ? 0 : host.lastResults.front());
    for (std::size_t i = 0; i < k.points.size(); ++i)
      EXPECT_TRUE(near(at(host.lastResults[i]), k.points[i], 1e-7))
          << i << " " << show(at(host.lastResults[i]));
  }
}

TEST_F(CurveServices, GsoxmbGivesTheCompositesCrossingsOnceEachInAStackOfItsOwn) {
  struct Case {
    const char* name;
    Id curve;
    std::int32_t kind;
    std::vector<Vec3> points;
  };
  // In the zigzag, the component from {0,0,10} to {10,0,30} reaches height 20 halfway, at x = 5.
  // Where two components meet on the plane, both contain the point, but it is given once; the same
  // holds for the first and last corner of the closed loop. A component in the plane adds only its
  // two ends, and kind 21 needs the whole composite in the plane.
  const Case cases[] = {
      {"the outline in the plane", c.composite, 21, {}},
      {"a zigzag across it",
       composite({{0, 0, 10}, {10, 0, 30}, {20, 0, 10}, {30, 0, 30}}),
       0,
       {{5, 0, 20}, {15, 0, 20}, {25, 0, 20}}},
      {"crossing it where two components meet",
       composite({{0, 0, 10}, {10, 0, 20}, {20, 0, 30}}),
       0,
       {{10, 0, 20}}},
      {"down to it, along it and back",
       composite({{0, 0, 10}, {10, 0, 20}, {20, 0, 20}, {30, 0, 10}}),
       0,
       {{10, 0, 20}, {20, 0, 20}}},
      {"a closed loop through it",
       composite({{0, 0, 20}, {10, 0, 30}, {20, 0, 20}, {10, 0, 10}, {0, 0, 20}}),
       0,
       {{0, 0, 20}, {20, 0, 20}}},
      {"above it", composite({{0, 0, 30}, {10, 0, 40}}), 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    host.lastResults = {99};
    // The number is copied before the call, so that the later check can demand exactly one new
    // stack whatever the number of crossings.
    const auto stacks = host.ledger().stacks;
    std::int32_t count = -1, results = -1, kind = -1;
    ASSERT_EQ(gsoxmb2(mh, k.curve, c.plane, count, results, kind, err), 0) << err;
    EXPECT_EQ(kind, k.kind);
    // This service hands its points over in a stack, and the last results are emptied rather than
    // filled. Code that looks for the crossings there, as after gsoxcp, would find none.
    EXPECT_TRUE(host.lastResults.empty());
    EXPECT_EQ(host.ledger().stacks, stacks + 1) << "a stack even when empty";
    // The handle is read for the cases without crossings too: it must then lead to an empty list
    // that agrees with the count of 0.
    const Ids made = takeStack(host, results);
    ASSERT_EQ(count, static_cast<std::int32_t>(k.points.size()));
    ASSERT_EQ(made.size(), k.points.size());
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_TRUE(near(at(made[i]), k.points[i], 1e-7)) << i << " " << show(at(made[i]));
  }
}

// --- Projections --------------------------------------------------------------------------------

TEST_F(CurveServices, ProjectionsGiveTheFootOnTheRangeAndNothingOffIt) {
  // The three services differ in how they report a miss, so each case names its service and the
  // switch below brings the answers to one form.
  enum Service { Gsopol, Gsopoc, Gsopok };
  struct Case {
    const char* name;
    Service service;
    Vec3 from;
    Id curve;
    bool found;
    Vec3 foot;
  };
  // A foot must fall on the curve's range, or within t1 of its end, where it is moved onto the
  // end. The half arc has centre {20,30,20} and radius 5, so {40,30,20} gives {25,30,20}, while
  // {10,30,20} would give {15,30,20} on the absent half and gets nothing, not the nearer end. A
  // point on a circle's axis is equally far from the whole circle, so the start is taken.
  const Case cases[] = {
      {"gsopol, within the line", Gsopol, {20, 15, 25}, c.lineIn, true, {20, 10, 20}},
      {"gsopol, t1/2 past its end", Gsopol, {60 + t1 / 2, 10, 30}, c.lineIn, true, {60, 10, 20}},
      {"gsopol, 2 t1 past its end", Gsopol, {60 + 2 * t1, 10, 20}, c.lineIn, false, {}},
      {"gsopol, before its start", Gsopol, {-5, 10, 20}, c.lineIn, false, {}},
      {"gsopoc, within a segment running down",
       Gsopoc,
       {35, 30, 12},
       c.segmentAcross,
       true,
       {30, 30, 12}},
      {"gsopoc, past its end", Gsopoc, {30, 30, -1}, c.segmentAcross, false, {}},
      {"gsopoc, onto an arc", Gsopoc, {40, 30, 20}, c.arc, true, {25, 30, 20}},
      {"gsopoc, off the arc's range", Gsopoc, {10, 30, 20}, c.arc, false, {}},
      {"gsopoc, onto the quarter arc", Gsopoc, {50, 50, 5}, c.arcIn, true, {50, 40, 20}},
      {"gsopoc, off the quarter arc", Gsopoc, {30, 30, 20}, c.arcIn, false, {}},
      {"gsopok, onto a circle", Gsopok, {80, 30, 20}, c.circleIn, true, {60, 30, 20}},
      {"gsopok, on the circle's axis: its start",
       Gsopok,
       {50, 30, 25},
       c.circleIn,
       true,
       {60, 30, 20}},
      {"gsopok, onto a line", Gsopok, {20, 15, 25}, c.lineIn, true, {20, 10, 20}},
      {"gsopok, off a line", Gsopok, {70, 10, 20}, c.lineIn, false, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Id from = point(k.from);
    // The last id is read after the starting point has been made, so that any later id can only
    // come from the projection. A miss must leave it unchanged.
    const Id last = m.lastId();
    std::int32_t found = -1;
    Id projection = -1;
    err = 0;
    int status = 0;
    switch (k.service) {
      case Gsopol:
        status = gsopol(mh, from, k.curve, projection, err);
        // gsopol has no output for a miss: it returns 1 with kNoProjection. The other two return 0
        // and set found to 0. Deriving found from the status here lets the checks after the switch
        // serve all three.
        found = status == 0 ? 1 : 0;
        EXPECT_EQ(err, k.found ? 0 : code::kNoProjection);
        EXPECT_EQ(status, k.found ? 0 : 1);
        break;
      case Gsopoc: status = gsopoc(mh, from, k.curve, found, projection, err); break;
      case Gsopok: status = gsopok(mh, from, k.curve, found, projection, err); break;
    }
    if (k.service != Gsopol) {
      EXPECT_EQ(status, 0) << err;
    }
    EXPECT_EQ(found, k.found ? 1 : 0);
    if (!k.found) {
      EXPECT_EQ(projection, 0);
      EXPECT_EQ(m.lastId(), last) << "nothing made";
      continue;
    }
    EXPECT_TRUE(near(at(projection), k.foot, 1e-7)) << show(at(projection));
  }
}

// --- Ends, middles, parameters and tangents -----------------------------------------------------

// gslimp's answer: the flags, the positions and where the ends lie.
struct EndCase {
  const char* name;
  Id curve;
  // False for a closed curve, which has no ends. gslimp then still succeeds, but sets both flags
  // to 1 and the other outputs to 0.
  bool ends;
  std::array<std::int32_t, 2> segments;
  // Each position is measured within the segment of the same index, not along the whole curve.
  // Segments are numbered from 1, and a curve that is not a composite has just segment 1.
  std::array<double, 2> parameters;
  std::array<Vec3, 2> points;
};

TEST_F(CurveServices, GslimpGivesTheEndsWithTheirPositionsAndNoneForAClosedCurve) {
  // Its components are 20, 10 and 20 long, so the far end is reported as segment 3 at parameter
  // 20, not as the total length of 50.
  const Id open = composite({{40, 10, 20}, {60, 10, 20}, {60, 20, 20}, {80, 20, 20}});
  const EndCase cases[] = {
      {"a line", c.lineAcross, true, {1, 1}, {0, 40}, {{{30, 10, 0}, {30, 10, 40}}}},
      {"a segment running down",
       c.segmentAcross,
       true,
       {1, 1},
       {0, -40},
       {{{30, 30, 40}, {30, 30, 0}}}},
      {"a half arc", c.arc, true, {1, 1}, {0, 180}, {{{20, 30, 25}, {20, 30, 15}}}},
      {"a quarter arc", c.arcIn, true, {1, 1}, {0, 90}, {{{60, 30, 20}, {50, 40, 20}}}},
      {"an open composite", open, true, {1, 3}, {0, 20}, {{{40, 10, 20}, {80, 20, 20}}}},
      {"a full circle", c.circle, false, {0, 0}, {0, 0}, {}},
      {"the closed outline", c.composite, false, {0, 0}, {0, 0}, {}},
  };
  for (const EndCase& k : cases) {
    SCOPED_TRACE(k.name);
    std::int32_t segments[2] = {-1, -1}, ends[2] = {-1, -1}, flags[2] = {-1, -1};
    double parameters[2] = {-1, -1};
    ASSERT_EQ(gslimp(mh, k.curve, 1, segments, parameters, ends, flags, err), 0) << err;
    for (std::size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      // The flag has the opposite sense to what one might expect: 0 says that the end exists, and
      // 1 that there is none. It has to be read before the parameters, since 0 is also a valid
      // position.
      EXPECT_EQ(flags[i], k.ends ? 0 : 1);
      EXPECT_EQ(segments[i], k.segments[i]);
      EXPECT_NEAR(parameters[i], k.parameters[i], kEps);
      if (k.ends) EXPECT_TRUE(near(at(ends[i]), k.points[i], 1e-7)) << show(at(ends[i]));
      else EXPECT_EQ(ends[i], 0);
    }
  }
}

TEST_F(CurveServices, GsooooMakesThePointHalfway) {
  const Id a = point({0, 0, 0}), b = point({10, 20, 30});
  std::int32_t found = -1;
  Id middle = -1;
  ASSERT_EQ(gsoooo(mh, a, b, 0.0, found, middle, err), 0);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(near(at(middle), {5, 10, 15}));
}

// The ends' parameters are the ones gsoic1 gives of them, and their mean the middle of the
// range, where gsoic2 and t3gxcpt give the same point.
TEST_F(CurveServices, TheParameterOfAnEndAndOfTheMiddleIsOneConventionForEveryService) {
  struct Case {
    const char* name;
    Id curve;
    Vec3 middle, tangent;
  };
  // On the segment running down, the parameter falls from 0 to -40 as the height falls from 40 to
  // 0, so the middle is at -20 and the tangent points down, the way the curve is travelled. The
  // quarter arc's middle is at 45 degrees, where both offsets from the centre are 10 * sqrt(0.5),
  // about 7.07.
  const Case cases[] = {
      {"a line", c.lineAcross, {30, 10, 20}, {0, 0, 1}},
      {"a segment running down", c.segmentAcross, {30, 30, 20}, {0, 0, -1}},
      {"a half arc", c.arc, {25, 30, 20}, {0, 0, -1}},
      {"a quarter arc",
       c.arcIn,
       {50 + 10 * std::sqrt(0.5), 30 + 10 * std::sqrt(0.5), 20},
       {-std::sqrt(0.5), std::sqrt(0.5), 0}},
      {"a full circle, at 180 degrees", c.circleIn, {40, 30, 20}, {0, -1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::int32_t segments[2] = {}, ends[2] = {}, flags[2] = {};
    double parameters[2] = {};
    ASSERT_EQ(gslimp(mh, k.curve, 1, segments, parameters, ends, flags, err), 0);
    // The range is read from the kernel's record because gslimp gives only zeros for a full
    // circle. Their mean would be 0 and not the 180 degrees expected here.
    const auto range = kernel.curveRecord(k.curve).value;
    const double first =
        range.kind == geometry::CurveKind::Line ? range.line.start() : range.circle.startAngle();
    const double last =
        range.kind == geometry::CurveKind::Line ? range.line.end() : range.circle.endAngle();
    // The loop ends at the first flag that is set, so a full circle skips the check of its ends,
    // where there is no end point to compare with.
    for (std::size_t i = 0; i < 2 && flags[i] == 0; ++i) {
      Id work = -1;
      double parameter = -1;
      ASSERT_EQ(gsoic1(mh, k.curve, segments[i], parameters[i], 1, work, parameter, err), 0);
      // The equality is exact: a parameter that gslimp gave must pass through gsoic1 unchanged, so
      // a caller can hand positions from one service to the next without drift.
      EXPECT_EQ(parameter, parameters[i]);
      EXPECT_TRUE(near(at(work), at(ends[i]))) << show(at(work));
    }
    Id middle = -1;
    std::int32_t segment = -1;
    double position = -1;
    ASSERT_EQ(gsoic2(mh, k.curve, (first + last) / 2, middle, segment, position, err), 0);
    EXPECT_TRUE(near(at(middle), k.middle, 1e-7)) << show(at(middle));
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(position, (first + last) / 2);
    // t3gxcpt takes no parameter: it finds the middle of the range itself and writes coordinates
    // into the caller's buffers instead of making a point element. Its answers must agree with
    // gsoic2's point and gseimp's tangent at the same position.
    double p[3] = {-1, -1, -1}, d[3] = {-1, -1, -1};
    ASSERT_EQ(t3gxcpt(mh, k.curve, p, d, err), 0);
    EXPECT_TRUE(near(vec(p), k.middle, 1e-7)) << show(vec(p));
    EXPECT_TRUE(near(vec(d), k.tangent, 1e-7)) << show(vec(d));
    std::int32_t word = -1;
    double tangent[3] = {};
    ASSERT_EQ(gseimp(mh, k.curve, 1, position, 1, word, tangent, err), 0);
    EXPECT_TRUE(near(vec(tangent), k.tangent, 1e-7)) << show(vec(tangent));
    EXPECT_EQ(word, 0);
  }
}

TEST_F(CurveServices, Gsoic2GivesNothingOffTheRangeAndBringsAParameterWithinT1OntoIt) {
  struct Case {
    const char* name;
    Id curve;
    double parameter;
    bool point;
    double position;
  };
  // An arc's parameter is in degrees while t1 is a length, so the slack has to be converted: a
  // length of t1 on radius 5 spans t1 / 5 radians. The same t1 gives a smaller angle on a larger
  // arc.
  const double arcT1 = geometry::degrees(t1 / 5);  // t1 along the arc of radius 5
  // A parameter off the range is a successful call that gives no point, unlike gsoic1, which
  // refuses it with kPositionOutside. Angles are not wrapped, so 370 on a full circle is outside
  // and does not mean 10.
  const Case cases[] = {
      {"below a line's start", c.lineAcross, -1, false, 0},
      {"t1/2 below it", c.lineAcross, -t1 / 2, true, 0},
      {"past the end of a segment running down", c.segmentAcross, -41, false, 0},
      {"above its start", c.segmentAcross, 1, false, 0},
      {"past an arc's end", c.arc, 200, false, 0},
      {"t1/2 past it along the arc", c.arc, 180 + arcT1 / 2, true, 180},
      {"a turn past a full circle's start", c.circle, 370, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Id point = -1;
    std::int32_t segment = -1;
    double position = -1;
    ASSERT_EQ(gsoic2(mh, k.curve, k.parameter, point, segment, position, err), 0);
    // The position alone cannot tell a miss from a hit: it is 0 both for nothing and for a
    // parameter moved onto a start at 0. The point and the segment decide it.
    EXPECT_EQ(point != 0, k.point);
    EXPECT_EQ(segment, k.point ? 1 : 0);
    EXPECT_DOUBLE_EQ(position, k.position);
  }
}

TEST_F(CurveServices, GsoiooGivesTheDistanceOfTwoPoints) {
  double distance = -1;
  // The points differ by 3 and 4 in x and y and not at all in z, so the distance is exactly 5.
  ASSERT_EQ(gsoioo(mh, point({1, 2, 3}), point({4, 6, 3}), distance, err), 0);
  EXPECT_DOUBLE_EQ(distance, 5);
  ASSERT_EQ(gsoioo(mh, c.pointIn, c.pointOff, distance, err), 0);
  EXPECT_NEAR(distance, 2 * t2, kEps);
}

TEST_F(CurveServices, GseimpGivesTheTangentOfAComponentOfTheComposite) {
  struct Case {
    std::int32_t segment;
    double parameter;
    Vec3 tangent;
  };
  // Segments count from 1 and each parameter runs from 0 along its own component. Segment 2 at 0
  // is the corner it shares with segment 1, and the tangent there is that of segment 2, the one
  // asked for.
  const Case cases[] = {
      {1, 10, {1, 0, 0}}, {2, 0, {0, 1, 0}},    {3, 20, {1, 0, 0}},
      {7, 5, {-1, 0, 0}}, {12, 10, {0, -1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.segment);
    std::int32_t word = -1;
    double d[3] = {};
    ASSERT_EQ(gseimp(mh, c.composite, k.segment, k.parameter, 1, word, d, err), 0) << err;
    EXPECT_TRUE(near(vec(d), k.tangent)) << show(vec(d));
  }
}

// --- Components and copies ----------------------------------------------------------------------

TEST_F(CurveServices, GsntccAndGsctccGiveTheTwelveComponentsInOrder) {
  std::int32_t count = -1;
  // The two services are used as a pair: gsntcc gives the number, the caller makes a buffer of
  // that size, and gsctcc fills it and returns the number again. gsctcc is not told the size of
  // the buffer, so calling it first would risk writing past the end.
  ASSERT_EQ(gsntcc(mh, c.composite, count, err), 0);
  ASSERT_EQ(count, 12);
  std::vector<std::int32_t> items(static_cast<std::size_t>(count), -1);
  std::int32_t word = -1;
  ASSERT_EQ(gsctcc(mh, c.composite, word, items.data(), err), 0);
  EXPECT_EQ(word, 12);
  EXPECT_EQ(items, Ids(c.components.begin(), c.components.end()));

  // Having no components is a valid answer of 0 here, whereas gsoxmb2 refuses the same kind of
  // curve with kNoComponents.
  const Id none = m.create(model::type::kCompositeCurve, 0);
  ASSERT_EQ(gsntcc(mh, none, count, err), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(CurveServices, GcwdupGivesOneNewCopyOfTheElementInAStackOfItsOwn) {
  const fx::BoxPart box = fx::addBoxPart(host);
  const Id edge = kernel.edgesOf(box.top).value.front();
  struct Case {
    const char* name;
    Id element;
  };
  const Case cases[] = {
      {"a point", c.pointIn},
      {"a line", c.lineAcross},
      {"a box's edge", edge},
      {"a segment running down", c.segmentAcross},
      {"an arc", c.arc},
      {"a circle", c.circle},
      {"the plane element", c.plane},
      {"the composite curve", c.composite},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Every copy is made with the temporary mode on, so the check below also shows that a copy
    // takes its flag from the mode in force. The mode is switched off again before the copy is
    // examined.
    ASSERT_EQ(gictmm(1, err), 0);
    std::int32_t stack = -1;
    ASSERT_EQ(gcwdup(mh, k.element, 0, stack, err), 0) << err;
    ASSERT_EQ(gictmm(0, err), 0);
    const Ids copies = takeStack(host, stack);
    ASSERT_EQ(copies.size(), 1u);
    const Id copy = copies.front();
    EXPECT_NE(copy, k.element);
    const model::Element* original = m.find(k.element);
    const model::Element* made = m.find(copy);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, original->type);
    EXPECT_TRUE(made->temporary());
    // A copy does not inherit its original's set; it belongs to none when no current set has been
    // chosen.
    EXPECT_EQ(made->set(), 0);
    EXPECT_EQ(made->geometry(), original->geometry());
    const std::span<const Id> components = m.curveComponents(copy);
    const std::span<const Id> originals = m.curveComponents(k.element);
    // The copied composite lists the very same component ids, not copies of them. Changing one
    // component therefore affects both curves.
    EXPECT_EQ(Ids(components.begin(), components.end()), Ids(originals.begin(), originals.end()));
    // Deleting the copy must leave the original in place, and for the composite also the shared
    // components, which the last check of the test counts.
    ASSERT_EQ(gidelt(mh, copy, err), 0);
    EXPECT_NE(m.find(k.element), nullptr);
  }
  EXPECT_EQ(m.curveComponents(c.composite).size(), 12u) << "the copy shares the components";
}

// --- The temporary flag and the current set of every creation -----------------------------------

// One creation call: what it made.
struct CurveCreation {
  const char* name;
  // Runs one service on the fixture it is given and returns every element the service made. Helper
  // elements must be left out, because the tests check the temporary flag and the set of all that
  // is returned.
  std::function<Ids(CurvesFixture&)> call;
};

// Each entry uses input that is known to produce something, since a miss would give id 0 or an
// empty list. Where a service makes several elements, as gsoxkp does with two crossings, all are
// returned and not only the first.
const CurveCreation kCurveCreations[] = {
    {"gsoxlp",
     [](CurvesFixture& f) {
       Id point = 0;
       std::int32_t kind = 0;
       EXPECT_EQ(gsoxlp(f.mh, f.c.lineAcross, f.c.plane, point, kind, f.err), 0);
       return Ids{point};
     }},
    {"gsoxcp",
     [](CurvesFixture& f) {
       std::int32_t kind = 0, count = 0;
       Id first = 0;
       EXPECT_EQ(gsoxcp(f.mh, f.c.segmentAcross, f.c.plane, kind, count, first, f.err), 0);
       return Ids{first};
     }},
    {"gsoxkp",
     [](CurvesFixture& f) {
       std::int32_t kind = 0, count = 0;
       Id first = 0;
       EXPECT_EQ(gsoxkp(f.mh, f.c.circle, f.c.plane, kind, count, first, f.err), 0);
       return Ids(f.host.lastResults.begin(), f.host.lastResults.end());
     }},
    {"gsoxmb2",
     [](CurvesFixture& f) {
       // The zigzag is built directly in the model and the kernel, which does not take the flag
       // set by gictem. The flag is therefore still pending when gsoxmb2 runs, and marks the
       // crossings.
       const Id zigzag = f.composite({{0, 0, 10}, {10, 0, 30}, {20, 0, 10}});
       std::int32_t count = 0, results = 0, kind = 0;
       EXPECT_EQ(gsoxmb2(f.mh, zigzag, f.c.plane, count, results, kind, f.err), 0);
       return takeStack(f.host, results);
     }},
    {"gsopol",
     [](CurvesFixture& f) {
       Id foot = 0;
       EXPECT_EQ(gsopol(f.mh, f.c.pointOff, f.c.lineIn, foot, f.err), 0);
       return Ids{foot};
     }},
    {"gsopoc",
     [](CurvesFixture& f) {
       std::int32_t found = 0;
       Id foot = 0;
       EXPECT_EQ(gsopoc(f.mh, f.c.pointOff, f.c.segmentIn, found, foot, f.err), 0);
       return Ids{foot};
     }},
    {"gsopok",
     [](CurvesFixture& f) {
       std::int32_t found = 0;
       Id foot = 0;
       EXPECT_EQ(gsopok(f.mh, f.c.pointOff, f.c.circleIn, found, foot, f.err), 0);
       return Ids{foot};
     }},
    {"gslimp",
     [](CurvesFixture& f) {
       std::int32_t segments[2], ends[2], flags[2];
       double parameters[2];
       EXPECT_EQ(gslimp(f.mh, f.c.arc, 1, segments, parameters, ends, flags, f.err), 0);
       return Ids{ends[0], ends[1]};
     }},
    {"gsoooo",
     [](CurvesFixture& f) {
       std::int32_t found = 0;
       Id middle = 0;
       EXPECT_EQ(gsoooo(f.mh, f.c.pointIn, f.c.pointOff, 0.0, found, middle, f.err), 0);
       return Ids{middle};
     }},
    {"gsoic1",
     [](CurvesFixture& f) {
       Id work = 0;
       double parameter = 0;
       EXPECT_EQ(gsoic1(f.mh, f.c.arc, 1, 90.0, 1, work, parameter, f.err), 0);
       return Ids{work};
     }},
    {"gsoic2",
     [](CurvesFixture& f) {
       Id point = 0;
       std::int32_t segment = 0;
       double position = 0;
       EXPECT_EQ(gsoic2(f.mh, f.c.lineAcross, 10.0, point, segment, position, f.err), 0);
       return Ids{point};
     }},
    {"gcwdup",
     [](CurvesFixture& f) {
       std::int32_t stack = 0;
       EXPECT_EQ(gcwdup(f.mh, f.c.arc, 0, stack, f.err), 0);
       return takeStack(f.host, stack);
     }},
};

class EveryCurveCreation : public ::testing::TestWithParam<CurveCreation>, public CurvesFixture {
 protected:
  Ids call() {
    // The creation must yield at least one live element. With an empty list the loops over the
    // result would check nothing, and the tests would pass without having tested anything.
    const Ids made = GetParam().call(*this);
    EXPECT_FALSE(made.empty());
    for (Id e : made) EXPECT_NE(m.find(e), nullptr) << e;
    return made;
  }
  void expectTemporary(const Ids& made, bool temporary, const char* when) {
    for (Id e : made) EXPECT_EQ(m.find(e)->temporary(), temporary) << when << ", " << e;
  }
};

TEST_P(EveryCurveCreation, GictemMakesEverythingOneCallMakesTemporary) {
  // The order of the steps is the test. A plain call makes lasting elements, gictem covers the
  // whole of the next call, both ends of gslimp included, and is then spent, while gictmm 1 stays
  // in force until gictmm 0.
  expectTemporary(call(), false, "neither");
  ASSERT_EQ(gictem(err), 0);
  expectTemporary(call(), true, "the call after gictem");
  expectTemporary(call(), false, "the call after that");
  ASSERT_EQ(gictmm(1, err), 0);
  expectTemporary(call(), true, "under gictmm 1");
  ASSERT_EQ(gictmm(0, err), 0);
}

TEST_P(EveryCurveCreation, WhatItMakesIsInTheCurrentSet) {
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  // The set has to be current before the creation runs, as an element is given its owning set when
  // it is made.
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  for (Id e : call()) EXPECT_EQ(m.find(e)->sibling().owningSet, set.set) << e;
}

INSTANTIATE_TEST_SUITE_P(Services, EveryCurveCreation, ::testing::ValuesIn(kCurveCreations),
                         [](const auto& info) { return caseName(info.param.name); });

// --- Refused calls ------------------------------------------------------------------------------

TEST_F(CurveServices, RefusedCallsGiveTheirCodeLeaveTheModelAsItWasAndUseUpThePendingFlag) {
  const Id gone = erasedElement();
  const Id face = m.create(model::type::kSolidFace, 0);
  // Its two axes, {1,0,0} and {2,0,0}, are parallel and so span no plane. It has a full frame all
  // the same, which is why it is refused with kNotAPlane, while the bare plane below is refused
  // for having no geometry record.
  const Id flat = fx::addPlaneElement(m, fx::frameOf({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  const Id bare = m.create(model::type::kPlane, 0);
  // An element of the type next to the circle's, 21, made without any geometry. Services that
  // accept this type get past the type check and refuse it for its missing record.
  const Id conic = m.create(gdt::type::kCircle + 1, 0);
  const Id broken = composite({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // The composite has two components and its second is erased, so it still exists but can no
  // longer be run through. The services must refuse it as a whole rather than work on the one that
  // is left.
  m.erase(m.curveComponents(broken)[1]);
  const Id empty = m.create(model::type::kCompositeCurve, 0);
  // The far point lies on the carrier of c.lineIn, 30 past its end at x = 60, so gsopol finds a
  // foot there but off the line.
  const Id p = c.pointIn, far = point({90, 10, 20});
  // The lambdas below capture these by reference, so all cases share one set of outputs, and the
  // loop resets them before each call.
  Id out = 0;
  std::int32_t i = 0, i2 = 0, segments[2], ends[2], flags[2];
  double d = 0, parameters[2], xyz[3];
  // One check for each shape of output, as not every service returns an id in out. They are called
  // after the refused service and look at the shared variables.
  const auto endsCleared = [&] { return ends[0] == 0 && ends[1] == 0; };
  const auto wordCleared = [&] { return i == 0; };
  const auto valueCleared = [&] { return d == 0.0; };
  const auto xyzCleared = [&] { return xyz[0] == 0.0 && xyz[1] == 0.0 && xyz[2] == 0.0; };
  const auto untouched = [] { return true; };
  // A refused call: its code, whether it would make elements (and so takes the pending flag),
  // and its output cleared (`out` unless said).
  struct Case {
    const char* name;
    std::function<int()> call;
    std::int32_t code;
    // False for the services that only measure or read, which must leave the pending flag for the
    // next creation. Services that would make an element take the flag even when they refuse.
    bool creates = true;
    // When this is not given, the loop checks that out is 0. What out stands for depends on the
    // service: the point for gsoxlp, the kind for gsoxmb2.
    std::function<bool()> cleared = nullptr;
  };
  // The codes separate the reasons: an id with no live element, an element of the wrong type, the
  // right type without its record, a composite with missing components, and a position outside the
  // curve. For example, gseimp accepts segments 1 to 12 of the outline and refuses both 0 and 13.
  const Case cases[] = {
      {"gsoxlp of element 0", [&] { return gsoxlp(mh, 0, c.plane, out, i, err); },
       code::kNoElement},
      {"gsoxlp of an erased line", [&] { return gsoxlp(mh, gone, c.plane, out, i, err); },
       code::kNoElement},
      {"gsoxlp of a type-3 curve", [&] { return gsoxlp(mh, c.segmentIn, c.plane, out, i, err); },
       code::kBadArgument},
      {"gsoxlp in an unknown model",
       [&] { return gsoxlp(kNoModel, c.lineIn, c.plane, out, i, err); }, code::kBadModel},
      {"gsoxlp on plane 0", [&] { return gsoxlp(mh, c.lineIn, 0, out, i, err); }, code::kNoElement},
      {"gsoxlp on a face", [&] { return gsoxlp(mh, c.lineIn, face, out, i, err); },
       code::kBadArgument},
      {"gsoxlp on a plane without its frame",
       [&] { return gsoxlp(mh, c.lineIn, bare, out, i, err); }, code::kNoGeometryRecord},
      {"gsoxlp on a plane of parallel axes",
       [&] { return gsoxlp(mh, c.lineIn, flat, out, i, err); }, code::kNotAPlane},
      {"gsoxcp of a line", [&] { return gsoxcp(mh, c.lineIn, c.plane, i, i2, out, err); },
       code::kBadArgument},
      {"gsoxcp on a parallel plane", [&] { return gsoxcp(mh, c.arc, flat, i, i2, out, err); },
       code::kNotAPlane},
      {"gsoxkp of an arc", [&] { return gsoxkp(mh, c.arc, c.plane, i, i2, out, err); },
       code::kBadArgument},
      {"gsoxkp of a type-21 curve", [&] { return gsoxkp(mh, conic, c.plane, i, i2, out, err); },
       code::kNoGeometryRecord},
      {"gsoxmb2 of a circle", [&] { return gsoxmb2(mh, c.circle, c.plane, i, i2, out, err); },
       code::kBadArgument},
      {"gsoxmb2 of a composite whose component is gone",
       [&] { return gsoxmb2(mh, broken, c.plane, i, i2, out, err); }, code::kNoComponents},
      {"gsoxmb2 of a composite of none",
       [&] { return gsoxmb2(mh, empty, c.plane, i, i2, out, err); }, code::kNoComponents},
      {"gsoxmb2 on a face", [&] { return gsoxmb2(mh, c.composite, face, i, i2, out, err); },
       code::kBadArgument},
      {"gsopol from a line", [&] { return gsopol(mh, c.lineIn, c.lineIn, out, err); },
       code::kBadArgument},
      {"gsopol onto an arc", [&] { return gsopol(mh, p, c.arc, out, err); }, code::kBadArgument},
      {"gsopol from point 0", [&] { return gsopol(mh, 0, c.lineIn, out, err); }, code::kNoElement},
      {"gsopol off the segment", [&] { return gsopol(mh, far, c.lineIn, out, err); },
       code::kNoProjection},
      {"gsopoc onto a circle", [&] { return gsopoc(mh, p, c.circle, i, out, err); },
       code::kBadArgument},
      {"gsopok onto a type-3 curve", [&] { return gsopok(mh, p, c.arc, i, out, err); },
       code::kBadArgument},
      {"gsopok onto the composite", [&] { return gsopok(mh, p, c.composite, i, out, err); },
       code::kBadArgument},
      {"gsopok onto a type-21 curve", [&] { return gsopok(mh, p, conic, i, out, err); },
       code::kNoGeometryRecord},
      {"gslimp of mode 0",
       [&] { return gslimp(mh, c.arc, 0, segments, parameters, ends, flags, err); },
       code::kBadArgument, true, endsCleared},
      {"gslimp into no buffer",
       [&] { return gslimp(mh, c.arc, 1, segments, parameters, nullptr, flags, err); },
       code::kBadArgument, true, untouched},
      {"gslimp of a face",
       [&] { return gslimp(mh, face, 1, segments, parameters, ends, flags, err); },
       code::kBadArgument, true, endsCleared},
      {"gslimp of a composite whose component is gone",
       [&] { return gslimp(mh, broken, 1, segments, parameters, ends, flags, err); },
       code::kNoComponents, true, endsCleared},
      {"gsoooo of a line", [&] { return gsoooo(mh, p, c.lineIn, 0.0, i, out, err); },
       code::kBadArgument},
      {"gsoooo of an erased point", [&] { return gsoooo(mh, gone, p, 0.0, i, out, err); },
       code::kNoElement},
      {"gsoic1 of mode 0", [&] { return gsoic1(mh, c.arc, 1, 90.0, 0, out, d, err); },
       code::kBadArgument},
      {"gsoic1 of segment 2", [&] { return gsoic1(mh, c.arc, 2, 90.0, 1, out, d, err); },
       code::kPositionOutside},
      {"gsoic1 off the range", [&] { return gsoic1(mh, c.arc, 1, 200.0, 1, out, d, err); },
       code::kPositionOutside},
      {"gsoic1 of the composite", [&] { return gsoic1(mh, c.composite, 1, 5.0, 1, out, d, err); },
       code::kBadArgument},
      {"gsoic2 of a point", [&] { return gsoic2(mh, p, 0.0, out, i, d, err); }, code::kBadArgument},
      {"gsoic2 of a type-21 curve", [&] { return gsoic2(mh, conic, 0.0, out, i, d, err); },
       code::kNoGeometryRecord},
      {"gsoioo of element 0", [&] { return gsoioo(mh, p, 0, d, err); }, code::kNoElement, false,
       valueCleared},
      {"gsoioo of a circle", [&] { return gsoioo(mh, c.circle, p, d, err); }, code::kBadArgument,
       false, valueCleared},
      {"gseimp of mode 0", [&] { return gseimp(mh, c.arc, 1, 90.0, 0, i, xyz, err); },
       code::kBadArgument, false, xyzCleared},
      {"gseimp into no buffer", [&] { return gseimp(mh, c.arc, 1, 90.0, 1, i, nullptr, err); },
       code::kBadArgument, false, wordCleared},
      {"gseimp of the composite's segment 13",
       [&] { return gseimp(mh, c.composite, 13, 0.0, 1, i, xyz, err); }, code::kPositionOutside,
       false, xyzCleared},
      {"gseimp of its segment 0", [&] { return gseimp(mh, c.composite, 0, 0.0, 1, i, xyz, err); },
       code::kPositionOutside, false, xyzCleared},
      {"gseimp off a component's range",
       [&] { return gseimp(mh, c.composite, 1, 30.0, 1, i, xyz, err); }, code::kPositionOutside,
       false, xyzCleared},
      {"gseimp of a line's segment 2", [&] { return gseimp(mh, c.lineIn, 2, 0.0, 1, i, xyz, err); },
       code::kPositionOutside, false, xyzCleared},
      {"gsntcc of a line", [&] { return gsntcc(mh, c.lineIn, i, err); }, code::kBadArgument, false,
       wordCleared},
      {"gsntcc of a composite whose component is gone", [&] { return gsntcc(mh, broken, i, err); },
       code::kNoComponents, false, wordCleared},
      {"gsctcc into no buffer", [&] { return gsctcc(mh, c.composite, i, nullptr, err); },
       code::kBadArgument, false, wordCleared},
      {"gsctcc of element 0", [&] { return gsctcc(mh, 0, i, segments, err); }, code::kNoElement,
       false, wordCleared},
      {"gcwdup of a face", [&] { return gcwdup(mh, face, 0, out, err); }, code::kNoCopy},
      {"gcwdup of a set", [&] { return gcwdup(mh, c.set, 0, out, err); }, code::kNoCopy},
      {"gcwdup of a plane without its frame", [&] { return gcwdup(mh, bare, 0, out, err); },
       code::kNoGeometryRecord},
      {"gcwdup of a type-21 curve", [&] { return gcwdup(mh, conic, 0, out, err); },
       code::kNoGeometryRecord},
      {"gcwdup of a composite whose component is gone",
       [&] { return gcwdup(mh, broken, 0, out, err); }, code::kNoComponents},
      {"gcwdup of an erased element", [&] { return gcwdup(mh, gone, 0, out, err); },
       code::kNoElement},
      {"t3gxcpt of the composite", [&] { return t3gxcpt(mh, c.composite, xyz, xyz, err); },
       code::kBadArgument, false, xyzCleared},
      {"t3gxcpt of a type-21 curve", [&] { return t3gxcpt(mh, conic, xyz, xyz, err); },
       code::kNoGeometryRecord, false, xyzCleared},
      {"t3gxcpt into no buffer", [&] { return t3gxcpt(mh, c.arc, nullptr, xyz, err); },
       code::kBadArgument, false, untouched},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A successful crossing replaces the last results, but a refused one must leave them alone, so
    // this mark has to be there still at the end.
    host.lastResults = {99};
    // The snapshot and a copy of the ledger are taken before the call, so that elements, component
    // lists or stacks left behind by a refusal show up as a difference.
    const fx::ModelSnapshot before = fx::snapshot(m);
    const auto ledger = host.ledger();
    // The flag is set for every case, reading services included, because the final check is about
    // who takes it and who leaves it.
    ASSERT_EQ(gictem(err), 0);
    // The outputs start at -1, so a 0 afterwards proves that the service cleared them. Starting
    // from 0 would hide an output that was never written.
    out = i = i2 = -1;
    ends[0] = ends[1] = -1;
    d = xyz[0] = xyz[1] = xyz[2] = -1;
    err = 0;
    EXPECT_EQ(k.call(), 1);
    EXPECT_EQ(err, k.code);
    if (k.cleared) EXPECT_TRUE(k.cleared());
    else EXPECT_EQ(out, 0);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
    EXPECT_EQ(host.ledger(), ledger);
    EXPECT_EQ(host.lastResults, (std::vector<std::int32_t>{99}));
    // After a creating service the flag must be down although nothing was made; otherwise it would
    // mark an unrelated later creation as temporary. After a reading service it must still be up.
    EXPECT_EQ(host.temporaryNext, !k.creates) << "a creation uses up the pending flag";
    // A reading service leaves the flag up, so it is cleared by hand to give the next case the
    // same start.
    host.temporaryNext = false;
  }
}

}  // namespace
}  // namespace minihost::svc
