// The curves of the records elements keep, and the one parameter every service of the host and
// the sibling reads and gives on them.
//
// The parameter of a line record (a line, a straight type-3 curve) is the position along its
// direction from its point: the point at t is point + t x direction, and its ends are at the
// record's start and end (a type-3 curve may run against its direction: its end below its
// start). The parameter of a circle record (a circle, a circular type-3 curve) is the angle in
// degrees from its first axis about its normal, its ends at the record's start and end angles;
// a full circle (0 to 360) has no ends. A curve runs from its start to its end.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "gdt/support_geometry.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/model/model.hpp"

namespace minihost::geometry {

inline constexpr double kFullTurn = 360.0;  // degrees

[[nodiscard]] constexpr Vec3 toVec3(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
[[nodiscard]] constexpr gdt::Triple toTriple(Vec3 v) { return {v.x, v.y, v.z}; }

// The record a curve element keeps, as its geometry holds it: a circle or arc of type 3 or 20
// (15 values), a line of type 2 or 3 (8 values); null for another element.
[[nodiscard]] inline std::optional<gdt::CircleRecord> circleRecordOf(const model::Element& e) {
  if ((e.type != model::type::kCurve && e.type != model::type::kCircle) ||
      e.geometry().size() != kCircleReals)
    return std::nullopt;
  gdt::CircleRecord r;
  std::copy(e.geometry().begin(), e.geometry().end(), r.values.begin());
  return r;
}
[[nodiscard]] inline std::optional<gdt::LineRecord> lineRecordOf(const model::Element& e) {
  if ((e.type != model::type::kLine && e.type != model::type::kCurve) ||
      e.geometry().size() != kLineReals)
    return std::nullopt;
  gdt::LineRecord r;
  std::copy(e.geometry().begin(), e.geometry().end(), r.values.begin());
  return r;
}

// The point of a circle record at `angle` degrees from its first axis.
[[nodiscard]] inline Vec3 circlePoint(const gdt::CircleRecord& c, double angle) {
  const double t = radians(angle);
  return vec::add(toVec3(c.centre()),
                  vec::add(vec::scaled(toVec3(c.firstAxis()), c.radius() * std::cos(t)),
                           vec::scaled(toVec3(c.secondAxis()), c.radius() * std::sin(t))));
}

// The angle in degrees of a point's projection on the plane of a circle record, from its first
// axis, taken from the record's start on (start <= angle < start + 360); the start for a point
// on the circle's axis.
[[nodiscard]] inline double circleAngle(const gdt::CircleRecord& c, Vec3 p) {
  const Vec3 d = vec::sub(p, toVec3(c.centre()));
  const double x = vec::dot(d, toVec3(c.firstAxis())), y = vec::dot(d, toVec3(c.secondAxis()));
  if (std::hypot(x, y) <= kZeroLength) return c.startAngle();
  double past = std::fmod(degrees(std::atan2(y, x)) - c.startAngle(), kFullTurn);
  if (past < 0) past += kFullTurn;
  return c.startAngle() + past;
}

// A line or a circle by its record, with the points, tangents and feet of its parameter.
struct Curve {
  CurveKind kind = CurveKind::Line;
  gdt::LineRecord line;
  gdt::CircleRecord circle;

  [[nodiscard]] bool straight() const { return kind == CurveKind::Line; }
  // The parameters of its start and its end, and of its range's two bounds (low <= high).
  [[nodiscard]] double start() const { return straight() ? line.start() : circle.startAngle(); }
  [[nodiscard]] double end() const { return straight() ? line.end() : circle.endAngle(); }
  [[nodiscard]] double low() const { return std::min(start(), end()); }
  [[nodiscard]] double high() const { return std::max(start(), end()); }
  // A full circle: no ends, every angle of its turn on it.
  [[nodiscard]] bool full() const { return !straight() && high() - low() >= kFullTurn; }

  [[nodiscard]] Vec3 at(double t) const {
    if (!straight()) return circlePoint(circle, t);
    return vec::add(toVec3(line.point()), vec::scaled(toVec3(line.direction()), t));
  }
  // The unit tangent at t, the way the curve runs from its start to its end.
  [[nodiscard]] Vec3 tangent(double t) const {
    if (straight()) {
      const Vec3 d = vec::unit(toVec3(line.direction()));
      return line.end() < line.start() ? vec::scaled(d, -1.0) : d;
    }
    const double a = radians(t);
    return vec::unit(vec::add(vec::scaled(toVec3(circle.firstAxis()), -std::sin(a)),
                              vec::scaled(toVec3(circle.secondAxis()), std::cos(a))));
  }
  // The parameter of the point of its carrier nearest to p: along the whole line; about the
  // circle the angle of p (circleAngle), an angle past an arc's end taken below its start when
  // it lies nearer to the start across the gap of the turn.
  [[nodiscard]] double foot(Vec3 p) const {
    if (straight())
      return vec::dot(vec::sub(p, toVec3(line.point())), vec::unit(toVec3(line.direction())));
    const double a = circleAngle(circle, p);
    return !full() && a > end() && a - end() > start() + kFullTurn - a ? a - kFullTurn : a;
  }
  // The parameter of the range nearest to t, and how far along the curve t lies outside the
  // range (a length; 0 within it).
  [[nodiscard]] double clamped(double t) const { return std::clamp(t, low(), high()); }
  [[nodiscard]] double outside(double t) const {
    const double apart = std::abs(t - clamped(t));
    return straight() ? apart : radians(apart) * circle.radius();
  }
};

// The curve a line record or a circle record is.
[[nodiscard]] inline Curve curveOf(const gdt::LineRecord& r) { return {CurveKind::Line, r, {}}; }
[[nodiscard]] inline Curve curveOf(const gdt::CircleRecord& r) {
  return {CurveKind::Circle, {}, r};
}

// The curve an element keeps the record of: a line (type 2), a straight or circular type-3
// curve, a circle (type 20); null for another element or one without its record.
[[nodiscard]] inline std::optional<Curve> curveOf(const model::Element& e) {
  if (e.type == model::type::kLine || e.type == model::type::kCurve)
    if (const std::optional<gdt::LineRecord> l = lineRecordOf(e)) return curveOf(*l);
  if (e.type == model::type::kCurve || e.type == model::type::kCircle)
    if (const std::optional<gdt::CircleRecord> c = circleRecordOf(e)) return curveOf(*c);
  return std::nullopt;
}

}  // namespace minihost::geometry
