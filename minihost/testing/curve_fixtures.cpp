// Fixture builders for the crossings and projections of curves.
#include "minihost/testing/curve_fixtures.hpp"

#include <cmath>

#include "minihost/geometry/vector_math.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"

namespace minihost::testing {

namespace {

using geometry::Vec3;

// Fills one new set with points, lines, circles and a composite curve that lie in the plane z =
// 20, just off it, across it or clear of it. Small lambdas make each kind of element on the kernel
// and pass the result to inSet, which files it in the set. The near and off distances come from
// the model's second tolerance at the time of the call, so a test that changes the tolerances must
// do so before it builds the curves.
constexpr double kPlaneZ = 20.0;
constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// What a fixture makes on the kernel, permanent and in `set`.
Id inSet(model::Model& m, const geometry::Result<Id>& made, Id set) {
  // A refused element gives id 0 and adds nothing to the set, so the matching field of the fixture
  // reads 0.
  if (!made.ok()) return 0;
  m.addToSet(set, made.value);
  return made.value;
}

gdt::CircleRecord circleRecord(Vec3 centre, Vec3 x, Vec3 y, double radius, double start,
                               double end) {
  gdt::CircleRecord r;
  // The order of the axes decides the normal: kX with kZ gives (0, -1, 0), while kZ with kX gives
  // (0, 1, 0).
  const Vec3 n = geometry::vec::cross(x, y);
  r.values = {centre.x, centre.y, centre.z, x.x, x.y,    x.z,   y.x, y.y,
              y.z,      n.x,      n.y,      n.z, radius, start, end};
  return r;
}

}  // namespace

PlaneCurves addPlaneCurves(Host& host) {
  model::Model& m = host.model();
  geometry::Kernel& k = host.geometry();
  const double t2 = m.tolerances[1];
  PlaneCurves c;
  c.set = addSet(m);
  c.plane = addPlaneElement(m, kPlaneZ20, c.set);
  const auto point = [&](double z) { return inSet(m, k.addPoint(m, {10, 10, z}, false), c.set); };
  c.pointIn = point(kPlaneZ);
  // Half the tolerance stays within it and twice the tolerance goes beyond it. With t2 = 0.01 the
  // points lie at z = 20.005 and z = 20.02.
  c.pointNear = point(kPlaneZ + t2 / 2);
  c.pointOff = point(kPlaneZ + 2 * t2);
  const auto line = [&](double start, double end, Vec3 d, Vec3 p) {
    return inSet(m, k.addLine(m, lineRecord(start, end, d, p), false), c.set);
  };
  c.lineIn = line(0, 60, kX, {0, 10, kPlaneZ});
  c.lineNear = line(0, 60, kX, {0, 10, kPlaneZ + t2 / 2});
  c.lineOff = line(0, 60, kX, {0, 10, kPlaneZ + 2 * t2});
  c.lineAcross = line(0, 40, kZ, {30, 10, 0});
  c.lineShort = line(0, 10, kZ, {30, 50, 0});
  const auto segment = [&](double start, double end, Vec3 d, Vec3 p) {
    return inSet(m, k.addCurve(m, lineRecord(start, end, d, p), false), c.set);
  };
  c.segmentIn = segment(0, 40, kY, {10, 0, kPlaneZ});
  // The parameter runs backwards from z = 40, so the plane z = 20 is met at parameter -20.
  c.segmentAcross = segment(0, -40, kZ, {30, 30, 40});

  for (std::size_t i = 0; i < kCrossCorners.size(); ++i) {
    const auto& [x0, y0] = kCrossCorners[i];
    // The remainder closes the outline: for i = 11 the next corner is corner 0, which gives the
    // edge from (40, 20) to (40, 10) with length 10 and direction (0, -1, 0). Consecutive corners
    // must differ, since the direction is divided by the length.
    const auto& [x1, y1] = kCrossCorners[(i + 1) % kCrossCorners.size()];
    const double length = std::hypot(x1 - x0, y1 - y0);
    c.components[i] =
        segment(0, length, {(x1 - x0) / length, (y1 - y0) / length, 0}, {x0, y0, kPlaneZ});
  }
  c.composite = m.create(model::type::kCompositeCurve, 0, c.set);
  m.setCurveComponents(c.composite, {c.components.begin(), c.components.end()});

  const auto circle = [&](const gdt::CircleRecord& r) {
    return inSet(m, k.addCircle(m, r, false), c.set);
  };
  const auto arc = [&](const gdt::CircleRecord& r) {
    return inSet(m, k.addCurve(m, r, false), c.set);
  };
  c.circle = circle(circleRecord({50, 30, kPlaneZ}, kX, kZ, 10, 0, 360));
  m.setMark(c.circle, 123);
  // The angle is measured from +z towards +x, so the arc starts at (20, 30, 25), meets the plane
  // at 90 degrees and ends at (20, 30, 15).
  c.arc = arc(circleRecord({20, 30, kPlaneZ}, kZ, kX, 5, 0, 180));
  m.setMark(c.arc, 122);
  c.circleIn = circle(circleRecord({50, 30, kPlaneZ}, kX, kY, 10, 0, 360));
  c.arcIn = arc(circleRecord({50, 30, kPlaneZ}, kX, kY, 10, 0, 90));
  c.circleAbove = circle(circleRecord({50, 30, 40}, kX, kY, 10, 0, 360));
  return c;
}

}  // namespace minihost::testing
