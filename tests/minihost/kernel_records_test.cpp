// The geometry layer's records and free geometry: edges typed by their curve with their records
// in the model, the axial range, half-angle and radius queries, free lines, curves, circles and
// planes, base surfaces, boxes with several holes, and the frame perpendicular to a direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"

namespace minihost::geometry {
namespace {

using model::Id;

// The default closeness for coordinates, lengths and angles. Some comparisons with values the
// kernel works out from its shapes allow 1e-7 or 1e-6 instead.
constexpr double kEps = 1e-9;

// Compares the statuses by name, so that a failed test reports words instead of numbers. It takes
// any result with a status, including a call written in place.
#define EXPECT_STATUS(result, expected) EXPECT_EQ(statusName((result).status), statusName(expected))
// Ends the test on failure, for use before a result's value is relied on. It needs a function that
// returns void.
#define ASSERT_STATUS_OK(result) ASSERT_EQ(statusName((result).status), statusName(Status::Ok))

// Compares each coordinate on its own, not the distance between the points. A coordinate that is
// not a number makes it false, since the comparison with eps then fails.
bool near(Vec3 a, Vec3 b, double eps = kEps) {
  return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}
Vec3 vec(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The point at parameter t of the line through p. t is a length only when d is a unit vector.
Vec3 along(Vec3 p, double t, Vec3 d) { return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z}; }

// Lays out the eight reals in the record's order: start and end parameter, direction, point.
// Nothing is checked or normalised, which lets the refusal test build records that no shape can be
// made of.
gdt::LineRecord lineRecord(double start, double end, Vec3 d, Vec3 p) {
  gdt::LineRecord r;
  r.values = {start, end, d.x, d.y, d.z, p.x, p.y, p.z};
  return r;
}
// Lays out fifteen reals: centre, first axis, second axis, normal, radius, then start and end
// angle in degrees. The normal is worked out as first x second axis, so it agrees with the axes
// and is a unit vector only when they are orthogonal unit vectors.
gdt::CircleRecord circleRecord(Vec3 c, Vec3 x, Vec3 y, double radius, double start, double end) {
  const Vec3 n = cross(x, y);
  gdt::CircleRecord r;
  r.values = {c.x, c.y, c.z, x.x, x.y, x.z, y.x, y.y, y.z, n.x, n.y, n.z, radius, start, end};
  return r;
}
// The nine reals go row by row, so the origin, u and v are the columns: the first three values are
// the x coordinates of all three.
gdt::ViewAxisFrame frame(Vec3 o, Vec3 u, Vec3 v) {
  return {{o.x, u.x, v.x, o.y, u.y, v.y, o.z, u.z, v.z}};
}

class KernelRecords : public ::testing::Test {
 protected:
  // Declared before the kernel, which is built on it: members are constructed in this order and
  // destroyed in the reverse one, so the model outlives the kernel.
  model::Model model{1};
  Kernel kernel{model};

  // Puts a made solid into the model and gives the ids of its elements. It uses EXPECT because the
  // ASSERT macros cannot stand in a function that returns a value; after a failure the test goes
  // on with whatever the result holds.
  SolidElements add(Result<SolidHandle> made) {
    EXPECT_STATUS(made, Status::Ok);
    const Result<SolidElements> r = kernel.addToModel(model, 0, made.value);
    EXPECT_STATUS(r, Status::Ok);
    return r.value;
  }
  // The 100 x 60 x 40 box with a hole of radius 10 along z through (50, 30).
  SolidElements holedBox() {
    return add(kernel.makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, 10));
  }
  // Gives the first face of the kind in the solid's order, or 0 if there is none. 0 is the id of
  // no element, so kernel queries on it answer NotFound.
  Id faceOfKind(const SolidElements& s, SurfaceKind kind) {
    for (Id f : s.faces)
      if (kernel.surfaceKind(f).value == kind) return f;
    return 0;
  }
  // Finds the face by its normal, which must point out of the solid: the bottom's has z = -1 and
  // the sides' z = 0. Faces that are not planes give no plane and are passed over.
  Id topOf(const SolidElements& s) {
    for (Id f : s.faces)
      if (const auto p = kernel.plane(f); p.ok() && p.value.normal.z > 0.5) return f;
    return 0;
  }
  // The id must be in the model, as the found pointer is used unchecked. The reference is into the
  // element, so it must not be used once that element is erased.
  const std::vector<double>& geometry(Id e) { return model.find(e)->geometry(); }
};

// A straight edge's line record runs between its two vertices; a circle's holds its centre,
// axes and radius; each is the one the kernel gives for the edge.
TEST_F(KernelRecords, EdgesAreTypedByTheirCurveAndKeepTheirRecords) {
  const SolidElements s = holedBox();
  std::vector<Id> circles;
  int lines = 0;
  for (Id e : s.edges) {
    const model::Element& el = *model.find(e);
    const Result<CurveRecord> r = kernel.curveRecord(e);
    EXPECT_STATUS(r, Status::Ok);
    if (r.value.kind == CurveKind::Line) {
      ++lines;
      EXPECT_EQ(el.type, kEdgeType);
      // The size is asserted first because std::equal below takes its length from the element
      // alone and would read past the record's array if the element held more.
      ASSERT_EQ(el.geometry().size(), kLineReals);
      EXPECT_TRUE(
          std::equal(el.geometry().begin(), el.geometry().end(), r.value.line.values.begin()));
      const gdt::LineRecord& l = r.value.line;
      EXPECT_LE(l.start(), l.end());
      // The record gives a point and two parameters, so the ends are point + start x direction and
      // point + end x direction.
      std::vector<Vec3> ends{along(vec(l.point()), l.start(), vec(l.direction())),
                             along(vec(l.point()), l.end(), vec(l.direction()))};
      const std::vector<Id> vertices = kernel.verticesOf(e).value;
      ASSERT_EQ(vertices.size(), 2u);
      for (Id v : vertices) {
        const Vec3 p{geometry(v)[0], geometry(v)[1], geometry(v)[2]};
        // Either end will do, because the order of an edge's vertices need not follow the sense of
        // its line.
        EXPECT_TRUE(near(p, ends[0]) || near(p, ends[1])) << e;
      }
    } else {
      ASSERT_EQ(r.value.kind, CurveKind::Circle);
      circles.push_back(e);
      EXPECT_EQ(el.type, kCircleType);
      ASSERT_EQ(el.geometry().size(), kCircleReals);
      const gdt::CircleRecord& c = r.value.circle;
      EXPECT_TRUE(std::equal(el.geometry().begin(), el.geometry().end(), c.values.begin()));
      EXPECT_NEAR(c.radius(), 10, kEps);
      EXPECT_EQ(c.startAngle(), 0.0);
      EXPECT_EQ(c.endAngle(), 360.0);
      EXPECT_TRUE(near(cross(vec(c.firstAxis()), vec(c.secondAxis())), vec(c.normal())));
      EXPECT_NEAR(std::abs(c.normal()[2]), 1.0, kEps);
      // Its start point, on the first axis, is the circle's vertex.
      const std::vector<Id> vertices = kernel.verticesOf(e).value;
      // A full circle begins and ends in the same point, so it has one vertex where a straight
      // edge has two.
      ASSERT_EQ(vertices.size(), 1u);
      const Vec3 v{geometry(vertices[0])[0], geometry(vertices[0])[1], geometry(vertices[0])[2]};
      EXPECT_TRUE(near(v, along(vec(c.centre()), c.radius(), vec(c.firstAxis())), 1e-7));
    }
  }
  EXPECT_EQ(lines, 13);  // the box's twelve and the hole's seam
  ASSERT_EQ(circles.size(), 2u);
  std::vector<double> heights;
  for (Id c : circles) {
    // The centre's own z is used as the expected one, so only x and y are tested here. The heights
    // are collected and checked after the loop.
    EXPECT_TRUE(near(vec(kernel.curveRecord(c).value.circle.centre()),
                     {50, 30, kernel.curveRecord(c).value.circle.centre()[2]}));
    heights.push_back(kernel.curveRecord(c).value.circle.centre()[2]);
  }
  // Sorted so that the test does not depend on which of the two circles comes first among the
  // edges.
  std::sort(heights.begin(), heights.end());
  EXPECT_NEAR(heights[0], 0, kEps);
  EXPECT_NEAR(heights[1], 40, kEps);
}

// A sphere's seam is a half circle (an arc, type 3) and its poles degenerate edges, lines without
// a record; a cone's two ends are circles and its seam a line.
TEST_F(KernelRecords, ArcsAndDegenerateEdgesOfASphereAndACone) {
  // The counts expected for the edges, where bare means an edge without a curve record.
  struct Case {
    const char* name;
    Result<SolidHandle> made;
    int lines, circles, arcs, bare;
  };
  Case cases[] = {
      {"sphere", kernel.makeSphere({50, 30, 20}, 10), 0, 0, 1, 2},
      {"cone", kernel.makeCone({50, 30, 0}, 5, 10, 20), 1, 2, 0, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SolidElements s = add(c.made);
    int lines = 0, circles = 0, arcs = 0, bare = 0;
    for (Id e : s.edges) {
      const model::Element& el = *model.find(e);
      const CurveRecord r = kernel.curveRecord(e).value;
      // Asked first because a degenerate edge has the same element type as a straight one. Judged
      // by type alone it would be counted as a line.
      if (r.kind == CurveKind::Other) {
        ++bare;
        EXPECT_EQ(el.type, kEdgeType);
        EXPECT_TRUE(el.geometry().empty());
      } else if (el.type == kArcType) {
        ++arcs;
        EXPECT_EQ(r.kind, CurveKind::Circle);
        // Only the sweep is checked, not the angle at which the seam starts.
        EXPECT_NEAR(r.circle.endAngle() - r.circle.startAngle(), 180.0, 1e-7);
        EXPECT_NEAR(r.circle.radius(), 10, kEps);
        EXPECT_TRUE(near(vec(r.circle.centre()), {50, 30, 20}));
      } else {
        ++(el.type == kCircleType ? circles : lines);
      }
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(circles, c.circles);
    EXPECT_EQ(arcs, c.arcs);
    EXPECT_EQ(bare, c.bare);
  }
}

// The hole's cylinder ends 20 below and above its axis point; the cone widening from radius 5 at
// z = 0 to 10 at z = 20 has its apex at z = -20, its ends 20 and 40 from it.
TEST_F(KernelRecords, AxialRangesHalfAnglesAndRadiiOfCurvedFaces) {
  const Id cylinder = faceOfKind(holedBox(), SurfaceKind::Cylinder);
  const Id cone = faceOfKind(add(kernel.makeCone({50, 30, 0}, 5, 10, 20)), SurfaceKind::Cone);
  const Id sphere = faceOfKind(add(kernel.makeSphere({50, 30, 20}, 10)), SurfaceKind::Sphere);
  // This adds a second holed box in the same place as the first. The solids may overlap, as each
  // face is queried on its own.
  const Id plane = topOf(holedBox());

  // The hole runs from z = 0 to z = 40 and its axis point lies halfway, at z = 20, so the range is
  // the same for either sense of the axis.
  const AxialRange c = kernel.axialRange(cylinder).value;
  EXPECT_NEAR(c.low, -20, 1e-7);
  EXPECT_NEAR(c.high, 20, 1e-7);
  const AxialRange k = kernel.axialRange(cone).value;
  const Vec3 apex = kernel.feature(cone).value.point;
  const Vec3 axis = kernel.feature(cone).value.direction;
  EXPECT_TRUE(near(apex, {50, 30, -20}, 1e-7));
  // The ends lie at those distances along the feature's axis, in its sense.
  EXPECT_NEAR(along(apex, k.low, axis).z, axis.z > 0 ? 0 : 20, 1e-7);
  // The range is signed along the axis, whose sense is left open. If it points up, low and high
  // are 20 and 40. If it points down they are -40 and -20, and low then reaches z = -20 + 40 = 20,
  // the wide end. In both cases low stays below high.
  EXPECT_NEAR(std::abs(k.low), axis.z > 0 ? 20 : 40, 1e-7);
  EXPECT_NEAR(std::abs(k.high), axis.z > 0 ? 40 : 20, 1e-7);
  EXPECT_LE(k.low, k.high);
  // In radians: the radius grows by 10 - 5 over a height of 20, so the tangent is 0.25 and the
  // angle about 0.245.
  EXPECT_NEAR(kernel.coneHalfAngle(cone).value, std::atan(5.0 / 20.0), kEps);
  EXPECT_NEAR(kernel.sphereRadius(sphere).value, 10, kEps);

  struct Refused {
    const char* name;
    Status axial, halfAngle, radius;
    Id face;
  };
  // An existing face of the wrong kind gives WrongKind and an id of no element gives NotFound, so
  // a caller can tell the two apart.
  const Refused refused[] = {
      {"a plane", Status::WrongKind, Status::WrongKind, Status::WrongKind, plane},
      {"a sphere", Status::WrongKind, Status::WrongKind, Status::Ok, sphere},
      {"a cylinder", Status::Ok, Status::WrongKind, Status::WrongKind, cylinder},
      {"no element", Status::NotFound, Status::NotFound, Status::NotFound, 0},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_STATUS(kernel.axialRange(r.face), r.axial);
    EXPECT_STATUS(kernel.coneHalfAngle(r.face), r.halfAngle);
    EXPECT_STATUS(kernel.sphereRadius(r.face), r.radius);
  }
}

// Each free element has its host type, its record in its geometry and a shape of its own: the
// kernel's distances reach it, and forgetting one leaves another made of the same record.
TEST_F(KernelRecords, FreeGeometryKeepsItsRecordAndAShapeOfItsOwn) {
  const gdt::LineRecord line = lineRecord(-5, 15, {0, 0, 1}, {50, 30, 0});
  // Its end parameter lies below its start, which addCurve accepts; addLine refuses such a record.
  // It runs from (0, 0, 0) to (-20, 0, 0).
  const gdt::LineRecord backwards = lineRecord(0, -20, {1, 0, 0}, {0, 0, 0});
  const gdt::CircleRecord circle = circleRecord({50, 30, 40}, {1, 0, 0}, {0, 1, 0}, 10, 0, 360);
  // The half of the circle with y from 30 up. Its top is (50, 40, 40), so the point (50, 41, 40)
  // is 1 away from it.
  const gdt::CircleRecord arc = circleRecord({50, 30, 40}, {1, 0, 0}, {0, 1, 0}, 10, 0, 180);
  // The axes have lengths 2 and 3: a plane's axes need not be unit vectors, whereas a line's
  // direction must be.
  const gdt::ViewAxisFrame plane = frame({0, 0, 40}, {2, 0, 0}, {0, 3, 0});
  struct Case {
    const char* name;
    Result<Id> made;
    std::int32_t type;
    std::vector<double> record;
    Vec3 on, off;  // a point on it, and one 1 away from it
  };
  // Copies a record's fixed array into a vector, so that records of 8, 9 and 15 reals fit one
  // table and compare directly with an element's geometry.
  const auto values = [](const auto& r) { return std::vector<double>(r.begin(), r.end()); };
  // The elements are made while this table is filled, so all five are in the model before the
  // first row is checked.
  const Case cases[] = {
      {"a line",
       kernel.addLine(model, line, false),
       kLineType,
       values(line.values),
       {50, 30, 15},
       {50, 31, 15}},
      {"a backward straight curve",
       kernel.addCurve(model, backwards, true),
       kCurveType,
       values(backwards.values),
       {-20, 0, 0},
       {-21, 0, 0}},
      {"a circle",
       kernel.addCircle(model, circle, false),
       kCircleType,
       values(circle.values),
       {40, 30, 40},
       {40, 30, 41}},
      {"an arc",
       kernel.addCurve(model, arc, false),
       kCurveType,
       values(arc.values),
       {40, 30, 40},
       {50, 41, 40}},
      {"a plane",
       kernel.addPlane(model, plane, false),
       kPlaneType,
       values(plane.values),
       {1000, -1000, 40},
       {1000, -1000, 41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_STATUS_OK(c.made);
    const model::Element& e = *model.find(c.made.value);
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.subtype, 0);
    EXPECT_EQ(e.set(), 0);
    // Only the backward straight curve was made temporary. The arc has the same type, so the
    // record's length, 8 reals against 15, tells them apart.
    EXPECT_EQ(e.temporary(), c.type == kCurveType && c.record.size() == kLineReals);
    // Exact equality: the element keeps the record as it was given, including the plane's axes of
    // lengths 2 and 3.
    EXPECT_EQ(e.geometry(), c.record);
    EXPECT_TRUE(kernel.knows(c.made.value));
    const Result<Id> on = kernel.addPoint(model, c.on, false);
    const Result<Id> off = kernel.addPoint(model, c.off, false);
    EXPECT_NEAR(kernel.distance(c.made.value, on.value).value, 0.0, 1e-7);
    // For the line and the curves this also shows that the shape is bounded: (-21, 0, 0) lies on
    // the straight curve's own line, yet is 1 beyond its end.
    EXPECT_NEAR(kernel.distance(c.made.value, off.value).value, 1.0, 1e-7);
  }
  EXPECT_EQ(kernel.curveRecord(cases[1].made.value).value.line.values, backwards.values);
  EXPECT_EQ(kernel.curveRecord(cases[2].made.value).value.circle.values, circle.values);
  EXPECT_STATUS(kernel.curveRecord(cases[4].made.value), Status::WrongKind);

  const Result<Id> copy = kernel.addCircle(model, circle, true);
  EXPECT_TRUE(model.find(copy.value)->temporary());
  EXPECT_NEAR(kernel.distance(copy.value, cases[2].made.value).value, 0.0, kEps);
  // Erased through the model alone, and the kernel must forget the element with it; the test makes
  // no call to tell it.
  model.erase(copy.value);
  EXPECT_FALSE(kernel.knows(copy.value));
  EXPECT_TRUE(kernel.knows(cases[2].made.value));
  // The arc lies on the circle, so the distance is 0. The circle can answer only if erasing its
  // copy left its own shape in place.
  EXPECT_NEAR(kernel.distance(cases[2].made.value, cases[3].made.value).value, 0.0, kEps);
}

// A line whose start equals its end is its one point; a full circle given from 90 to 450 degrees
// is kept from 0 to 360 with its first axis turned to its start.
// A forgotten element's entry serves the next element made: each answers for itself, the
// forgotten one not at all, and the parts of a solid are found as before.
TEST_F(KernelRecords, AForgottenElementsEntryServesTheNextWithoutMixingTheirAnswers) {
  const SolidElements box = holedBox();
  const Id top = topOf(box), edge = box.edges[0];
  // Asks the kernel again on each call for one relation of each sort: faces of the solid, edges of
  // a face, vertices of an edge and faces of an edge. Comparing the whole with the first answer
  // shows any of them disturbed by the elements that come and go.
  const auto parts = [&] {
    return std::vector<std::vector<Id>>{kernel.facesOf(box.solid).value, kernel.edgesOf(top).value,
                                        kernel.verticesOf(edge).value,
                                        kernel.facesOfEdge(edge).value};
  };
  const std::vector<std::vector<Id>> before = parts();
  const gdt::LineRecord line = lineRecord(0, 40, {0, 0, 1}, {50, 30, 0});
  const gdt::CircleRecord circle = circleRecord({50, 30, 40}, {1, 0, 0}, {0, 1, 0}, 10, 0, 360);
  const Result<Id> kept = kernel.addLine(model, line, false);
  const Result<Id> above = kernel.addPoint(model, {50, 30, 45}, false);
  ASSERT_STATUS_OK(kept);
  ASSERT_STATUS_OK(above);
  // Repeated so that what the erased plane leaves behind is also offered to the next round's
  // circle, and not only the other way round.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Result<Id> gone = kernel.addCircle(model, circle, true);
    ASSERT_STATUS_OK(gone);
    ASSERT_TRUE(model.erase(gone.value));
    const Result<Id> plane = kernel.addPlane(model, frame({0, 0, 40}, {1, 0, 0}, {0, 1, 0}), false);
    ASSERT_STATUS_OK(plane);
    // Checked while the plane exists: an entry may be used again, but the old id must not lead to
    // the new element.
    EXPECT_FALSE(kernel.knows(gone.value));
    EXPECT_STATUS(kernel.curveRecord(gone.value), Status::NotFound);
    EXPECT_STATUS(kernel.distance(gone.value, above.value), Status::NotFound);
    EXPECT_STATUS(kernel.curveRecord(plane.value), Status::WrongKind) << "no circle left in it";
    // Tells the plane's shape from a leftover one: the point is 5 above the plane, but the root of
    // 10 x 10 + 5 x 5, about 11.18, from the circle of radius 10.
    EXPECT_NEAR(kernel.distance(plane.value, above.value).value, 5.0, kEps);
    EXPECT_NEAR(kernel.distance(kept.value, above.value).value, 5.0, kEps);
    EXPECT_EQ(kernel.curveRecord(kept.value).value.line.values, line.values);
    EXPECT_EQ(parts(), before);
    ASSERT_TRUE(model.erase(plane.value));
    EXPECT_FALSE(kernel.knows(plane.value));
  }
}

TEST_F(KernelRecords, ADegenerateLineIsItsPointAndAFullCircleStartsAtZero) {
  // Start and end are both 3, so the line is the single point (1, 1, 1) + 3 x (0, 1, 0) = (1, 4,
  // 1). Equal parameters are accepted; an end below the start is not.
  const Result<Id> point = kernel.addLine(model, lineRecord(3, 3, {0, 1, 0}, {1, 1, 1}), false);
  ASSERT_STATUS_OK(point);
  const Result<Id> there = kernel.addPoint(model, {1, 4, 1}, false);
  EXPECT_NEAR(kernel.distance(point.value, there.value).value, 0.0, kEps);

  const Result<Id> turned =
      kernel.addCircle(model, circleRecord({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 90, 450), false);
  ASSERT_STATUS_OK(turned);
  const gdt::CircleRecord c = kernel.curveRecord(turned.value).value.circle;
  // The circle starts at 90 degrees, which is the direction of the old second axis, so that
  // becomes the first. The second turns with it to (-1, 0, 0), and the normal stays, as (0, 1, 0)
  // x (-1, 0, 0) = (0, 0, 1).
  EXPECT_TRUE(near(vec(c.firstAxis()), {0, 1, 0}));
  EXPECT_TRUE(near(vec(c.secondAxis()), {-1, 0, 0}));
  EXPECT_TRUE(near(vec(c.normal()), {0, 0, 1}));
  EXPECT_EQ(c.startAngle(), 0.0);
  EXPECT_EQ(c.endAngle(), 360.0);
}

TEST_F(KernelRecords, RecordsNoShapeCanBeMadeOfAreRefusedAndLeaveTheModelAlone) {
  const double nan = std::nan("");
  const Vec3 x{1, 0, 0}, y{0, 1, 0};
  // The kernel was built on the fixture's model, so a request to add to this one has to be
  // refused.
  model::Model other{2};
  struct Case {
    const char* name;
    // Held as a function so that the call is made inside the loop, after the model's last id has
    // been noted.
    std::function<Result<Id>()> make;
  };
  const Case cases[] = {
      {"a line from its end back to its start",
       [&] {
         return kernel.addLine(model, lineRecord(5, 1, x, {0, 0, 0}), false);
       }},
      {"a line of a direction that is not unit",
       [&] {
         return kernel.addLine(model, lineRecord(0, 1, {2, 0, 0}, {0, 0, 0}), false);
       }},
      {"a curve of a zero direction",
       [&] {
         return kernel.addCurve(model, lineRecord(0, 1, {0, 0, 0}, {0, 0, 0}), false);
       }},
      {"a line with a coordinate not a number",
       [&] {
         return kernel.addLine(model, lineRecord(0, 1, x, {nan, 0, 0}), false);
       }},
      {"a circle of radius 0",
       [&] {
         return kernel.addCircle(model, circleRecord({0, 0, 0}, x, y, 0, 0, 360), false);
       }},
      {"a circle of axes not orthogonal",
       [&] {
         // Both axes have length 1, as 0.36 + 0.64 = 1, so only their dot product of 0.6 is wrong.
         return kernel.addCircle(model, circleRecord({0, 0, 0}, x, {0.6, 0.8, 0}, 1, 0, 360),
                                 false);
       }},
      {"a circle whose normal is not its axes' cross product",
       [&] {
         // circleRecord works out a matching normal, so the record has to be altered after it is
         // built to make the two disagree.
         gdt::CircleRecord r = circleRecord({0, 0, 0}, x, y, 1, 0, 360);
         r.value(12) = -1;
         return kernel.addCircle(model, r, false);
       }},
      {"an arc of no sweep",
       [&] {
         return kernel.addCurve(model, circleRecord({0, 0, 0}, x, y, 1, 30, 30), false);
       }},
      {"an arc of more than a turn",
       [&] {
         return kernel.addCurve(model, circleRecord({0, 0, 0}, x, y, 1, 0, 361), false);
       }},
      {"a plane of parallel axes",
       [&] {
         // The cross product of (1, 0, 0) and (-2, 0, 0) is zero, so the axes give no normal.
         return kernel.addPlane(model, frame({0, 0, 0}, x, {-2, 0, 0}), false);
       }},
      {"a plane of a zero axis",
       [&] {
         return kernel.addPlane(model, frame({0, 0, 0}, x, {0, 0, 0}), false);
       }},
      {"a line in another model",
       [&] {
         return kernel.addLine(other, lineRecord(0, 1, x, {0, 0, 0}), false);
       }},
      {"a base surface of no face", [&] { return kernel.addBaseSurface(model, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Id last = model.lastId();
    const Result<Id> r = c.make();
    EXPECT_NE(r.status, Status::Ok);
    EXPECT_EQ(r.value, 0);
    // The last id has not moved, so a refusal must come before an element is created. Creating one
    // and erasing it again could use up an id.
    EXPECT_EQ(model.lastId(), last);
  }
}

// A base surface answers as its face did, but its shape has no bounds: a point above beyond the
// face lies on it.
TEST_F(KernelRecords, ABaseSurfaceCarriesItsFacesUnboundedSurface) {
  const SolidElements s = holedBox();
  const Id cone = faceOfKind(add(kernel.makeCone({50, 30, 0}, 5, 10, 20)), SurfaceKind::Cone);
  struct Case {
    const char* name;
    Id face;
    Vec3 beyond;  // on the unbounded surface, off the face
  };
  // The cylinder's point is 10 from the axis through (50, 30), the hole's radius, but at z = 500,
  // far above the face's end at 40.
  const Case cases[] = {
      {"the top plane", topOf(s), {1000, -500, 40}},
      {"the hole's cylinder", faceOfKind(s, SurfaceKind::Cylinder), {60, 30, 500}},
      {"the cone", cone, {50, 50, 60}},  // radius 20 at 80 from the apex
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<Id> base = kernel.addBaseSurface(model, c.face);
    ASSERT_STATUS_OK(base);
    const model::Element& e = *model.find(base.value);
    EXPECT_EQ(e.type, kBaseSurfaceType);
    EXPECT_FALSE(e.temporary());
    EXPECT_EQ(kernel.surfaceKind(base.value).value, kernel.surfaceKind(c.face).value);
    EXPECT_TRUE(near(kernel.feature(base.value).value.point, kernel.feature(c.face).value.point));
    EXPECT_TRUE(
        near(kernel.feature(base.value).value.direction, kernel.feature(c.face).value.direction));
    // Only the status is compared: a plane has no axial range on either side, and the ranges of
    // the curved surfaces are not checked against each other.
    EXPECT_EQ(kernel.axialRange(base.value).status, kernel.axialRange(c.face).status);
    EXPECT_STATUS(kernel.solidOf(base.value), Status::NotFound);
    const Result<Id> beyond = kernel.addPoint(model, c.beyond, false);
    // Makes sure that the point really is off the bounded face; otherwise the zero distance below
    // would prove nothing.
    EXPECT_GT(kernel.distance(c.face, beyond.value).value, 1.0);
    EXPECT_NEAR(kernel.distance(base.value, beyond.value).value, 0.0, 1e-6);
    // The base surface must not depend on the face it was taken from. Each row has a face of its
    // own, so erasing it here does not disturb the rows that follow.
    model.erase(c.face);
    EXPECT_TRUE(kernel.knows(base.value));
    EXPECT_STATUS(kernel.surfaceKind(base.value), Status::Ok);
  }
}

TEST_F(KernelRecords, ABoxWithTwoHolesHasACylinderAboutEachAxis) {
  const Vec3 axes[] = {{30, 30, 0}, {70, 30, 0}};
  const SolidElements s = add(kernel.makeBoxWithHoles({0, 0, 0}, 100, 60, 40, axes, 5));
  std::vector<Vec3> points;
  for (Id f : s.faces)
    if (const auto c = kernel.cylinder(f); c.ok()) {
      EXPECT_NEAR(c.value.radius, 5, kEps);
      EXPECT_TRUE(c.value.hole);
      points.push_back(c.value.axisPoint);
    }
  ASSERT_EQ(points.size(), 2u);
  // Ordered by x because the order in which the solid lists its faces is not part of the test.
  std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; });
  // The axes were given at z = 0, but the axis point reported for a hole lies halfway up it, at z
  // = 20.
  EXPECT_TRUE(near(points[0], {30, 30, 20}, 1e-7));
  EXPECT_TRUE(near(points[1], {70, 30, 20}, 1e-7));
  // The box's six faces and one cylinder for each hole. Each hole also adds two circles, one at
  // either end, which makes the four counted below.
  EXPECT_EQ(s.faces.size(), 8u);
  EXPECT_EQ(std::count_if(s.edges.begin(), s.edges.end(),
                          [&](Id e) { return model.find(e)->type == kCircleType; }),
            4);

  struct Refused {
    const char* name;
    std::vector<Vec3> axes;
  };
  // The radius is 5 throughout. Centres 9 apart are closer than the two radii together, 10, so
  // those holes meet; a hole centred at x = 97 reaches 102, past the side at 100.
  const Refused refused[] = {
      {"no hole", {}},
      {"holes that meet", {{30, 30, 0}, {39, 30, 0}}},
      {"a hole through a side", {{30, 30, 0}, {97, 30, 0}}},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_STATUS(kernel.makeBoxWithHoles({0, 0, 0}, 100, 60, 40, r.axes, 5),
                  Status::InvalidArgument);
  }
}

// U = unit(X x d) with X the model axis least parallel to d (x first on ties), V = unit(d) x U.
TEST_F(KernelRecords, ThePlanePerpendicularToADirection) {
  // The component of unit((1, 0, 0) x (1, 1, 1)) = unit(0, -1, 1), for the row in which all three
  // axes tie.
  const double r = 1 / std::sqrt(2.0);
  struct Case {
    const char* name;
    Vec3 d, u;
  };
  // The least parallel axis is the one with the smallest component of d, sign aside. For (3, 4, 0)
  // that is z, and z x d = (-4, 3, 0), which divided by its length 5 is (-0.8, 0.6, 0). The order
  // on ties matters, since another choice gives a perpendicular plane too, but one turned about d.
  const Case cases[] = {
      {"z: x and y tie, x taken", {0, 0, 1}, {0, -1, 0}},
      {"-z, not unit", {0, 0, -3}, {0, 1, 0}},
      {"x: y and z tie, y taken", {1, 0, 0}, {0, 0, -1}},
      {"y: x and z tie, x taken", {0, 2, 0}, {0, 0, 1}},
      {"all tie: x taken", {1, 1, 1}, {0, -r, r}},
      {"z least", {3, 4, 0}, {-0.8, 0.6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<PlaneAxes> a = perpendicularAxes(c.d);
    ASSERT_STATUS_OK(a);
    // The directions need not be unit vectors, so the expected normal is d divided by its length.
    const double length = std::sqrt(dot(c.d, c.d));
    const Vec3 n{c.d.x / length, c.d.y / length, c.d.z / length};
    EXPECT_TRUE(near(a.value.u, c.u));
    EXPECT_TRUE(near(a.value.normal, n));
    // Fixes the sense of v: the reversed one would also be a unit vector perpendicular to u, but
    // would turn the frame left-handed.
    EXPECT_TRUE(near(cross(a.value.u, a.value.v), n));
    EXPECT_NEAR(dot(a.value.u, a.value.u), 1.0, kEps);
    EXPECT_NEAR(dot(a.value.v, a.value.v), 1.0, kEps);
    EXPECT_NEAR(dot(a.value.u, a.value.v), 0.0, kEps);
  }
  // A zero vector has no direction to be perpendicular to, so it is refused before any division by
  // its length can produce values that are not numbers.
  EXPECT_STATUS(perpendicularAxes({0, 0, 0}), Status::InvalidArgument);
  EXPECT_STATUS(perpendicularAxes({std::nan(""), 0, 1}), Status::InvalidArgument);
}

}  // namespace
}  // namespace minihost::geometry
