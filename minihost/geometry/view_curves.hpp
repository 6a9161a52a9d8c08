// The 2D curves of drafting views, in view coordinates: a line in normal form, a circle or an arc,
// an open polyline; their located points, tangents, middles and the feet of a point on them.
//
// A located point is a segment (from 1) and a parameter. A line has one segment, its parameter
// the position t along its direction d = (b, -a) (the point h (a, b) + t d), from s to e; an arc
// has one, its parameter the angle in degrees from the view's first axis, counter-clockwise, from
// its start to its end (a full circle, 0 to 360, has no ends); segment k of a polyline runs from
// vertex k to vertex k + 1, its parameter the length from vertex k. A point lies on a curve's
// range when it is within the tolerance given of it along the curve.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "minihost/geometry/curve_records.hpp"
#include "minihost/geometry/vector_math.hpp"

namespace minihost::geometry {

struct Vec2 {
  double x = 0.0, y = 0.0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

namespace vec2 {
[[nodiscard]] constexpr Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
[[nodiscard]] constexpr Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
[[nodiscard]] constexpr Vec2 scaled(Vec2 a, double k) { return {a.x * k, a.y * k}; }
[[nodiscard]] constexpr double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
[[nodiscard]] inline double length(Vec2 v) { return std::hypot(v.x, v.y); }
[[nodiscard]] inline double distance(Vec2 a, Vec2 b) { return length(sub(a, b)); }
// v made of unit length; v must not be zero.
[[nodiscard]] inline Vec2 unit(Vec2 v) { return scaled(v, 1.0 / length(v)); }
}  // namespace vec2

// The most vertices of a polyline: its 2 x 7 coordinates fit the 15 doubles of a girmat buffer.
inline constexpr std::size_t kMaxPolylineVertices = 7;
inline constexpr std::size_t kMaxPolylineSegments = kMaxPolylineVertices - 1;

struct ViewLocation {
  std::int32_t segment = 1;
  double at = 0.0;
};

// A foot of a point on a curve: where it lies and how far the point is.
struct ViewFoot {
  ViewLocation location;
  Vec2 point;
  double distance = 0.0;
};

// The feet of a point on one curve, nearest first (the earlier segment first on ties).
struct ViewFeet {
  std::array<ViewFoot, kMaxPolylineSegments> items{};
  std::size_t count = 0;
};

enum class ViewCurveKind : std::uint8_t { Line, Arc, Polyline };

struct ViewCurve {
  ViewCurveKind kind = ViewCurveKind::Line;
  // A line: its unit normal, its signed distance from the view origin, its range along (b, -a).
  Vec2 normal;
  double h = 0.0, s = 0.0, e = 0.0;
  // An arc: its centre, radius and angles in degrees (start < end <= start + 360).
  Vec2 centre;
  double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
  // A polyline: its vertices, no two in a row at one place.
  std::array<Vec2, kMaxPolylineVertices> vertices{};
  std::size_t vertexCount = 0;

  [[nodiscard]] Vec2 direction() const { return {normal.y, -normal.x}; }
  [[nodiscard]] bool full() const {
    return kind == ViewCurveKind::Arc && endAngle - startAngle >= kFullTurn;
  }
  [[nodiscard]] std::int32_t segments() const {
    return kind == ViewCurveKind::Polyline ? static_cast<std::int32_t>(vertexCount) - 1 : 1;
  }
  [[nodiscard]] double segmentLength(std::int32_t k) const {
    const auto i = static_cast<std::size_t>(k - 1);
    return vec2::distance(vertices[i + 1], vertices[i]);
  }
  // The parameter range of segment k (from 1, within segments()).
  [[nodiscard]] double low(std::int32_t /*k*/) const {
    if (kind == ViewCurveKind::Line) return s;
    return kind == ViewCurveKind::Arc ? startAngle : 0.0;
  }
  [[nodiscard]] double high(std::int32_t k) const {
    if (kind == ViewCurveKind::Line) return e;
    return kind == ViewCurveKind::Arc ? endAngle : segmentLength(k);
  }
  [[nodiscard]] ViewLocation start() const { return {1, low(1)}; }
  [[nodiscard]] ViewLocation end() const { return {segments(), high(segments())}; }

  [[nodiscard]] Vec2 at(ViewLocation l) const {
    switch (kind) {
      case ViewCurveKind::Line:
        return vec2::add(vec2::scaled(normal, h), vec2::scaled(direction(), l.at));
      case ViewCurveKind::Arc: {
        const double t = radians(l.at);
        return {centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
      }
      case ViewCurveKind::Polyline: break;
    }
    const auto i = static_cast<std::size_t>(l.segment - 1);
    return vec2::add(vertices[i], vec2::scaled(segmentDirection(l.segment), l.at));
  }
  // The unit tangent at l, the way the curve runs from its start to its end.
  [[nodiscard]] Vec2 tangent(ViewLocation l) const {
    switch (kind) {
      case ViewCurveKind::Line: return direction();
      case ViewCurveKind::Arc: {
        const double t = radians(l.at);
        return {-std::sin(t), std::cos(t)};
      }
      case ViewCurveKind::Polyline: break;
    }
    return segmentDirection(l.segment);
  }
  [[nodiscard]] Vec2 segmentDirection(std::int32_t k) const {
    const auto i = static_cast<std::size_t>(k - 1);
    return vec2::unit(vec2::sub(vertices[i + 1], vertices[i]));
  }

  // Whether l names a segment of the curve, and how far along the curve its parameter lies
  // outside that segment's range (a length; 0 within it).
  [[nodiscard]] bool hasSegment(std::int32_t k) const { return k >= 1 && k <= segments(); }
  [[nodiscard]] double clamped(ViewLocation l) const {
    return std::clamp(l.at, low(l.segment), high(l.segment));
  }
  [[nodiscard]] double outside(ViewLocation l) const {
    const double apart = std::abs(l.at - clamped(l));
    return kind == ViewCurveKind::Arc ? radians(apart) * radius : apart;
  }
  // l on the curve within `tolerance`, its parameter brought onto the range (an arc's angle first
  // onto its turn, as arcAngle does); false otherwise.
  [[nodiscard]] bool locate(ViewLocation& l, double tolerance) const {
    if (!hasSegment(l.segment) || !std::isfinite(l.at)) return false;
    ViewLocation on = l;
    if (kind == ViewCurveKind::Arc) on.at = onTurn(l.at);
    if (outside(on) > tolerance) return false;
    l.at = clamped(on);
    return true;
  }

  // The middle of the curve: of a line's range, of an arc's angles (180 degrees on from its start
  // on a full circle), at half a polyline's length (on the earlier segment at a vertex).
  [[nodiscard]] ViewLocation middle() const {
    if (kind != ViewCurveKind::Polyline) return {1, (low(1) + high(1)) / 2};
    double total = 0.0;
    for (std::int32_t k = 1; k <= segments(); ++k) total += segmentLength(k);
    double left = total / 2;
    for (std::int32_t k = 1; k < segments(); ++k) {
      if (left <= segmentLength(k)) return {k, left};
      left -= segmentLength(k);
    }
    return {segments(), std::min(left, segmentLength(segments()))};
  }

  // The feet of p on the curve: the points where the line from p meets it at a right angle, on
  // its range within `tolerance`; on a circle the point nearest to p (none for p at the centre).
  // A foot that lies within `tolerance` of the one found before it on a polyline (at their common
  // vertex) is that one.
  [[nodiscard]] ViewFeet feet(Vec2 p, double tolerance) const {
    ViewFeet out;
    const auto keep = [&](ViewLocation l) {
      if (!locate(l, tolerance)) return;
      const Vec2 q = at(l);
      if (out.count != 0 && vec2::distance(q, out.items[out.count - 1].point) <= tolerance) return;
      out.items[out.count++] = {l, q, vec2::distance(p, q)};
    };
    switch (kind) {
      case ViewCurveKind::Line: keep({1, vec2::dot(p, direction())}); break;
      case ViewCurveKind::Arc:
        if (vec2::distance(p, centre) > tolerance) keep({1, arcAngle(p)});
        break;
      case ViewCurveKind::Polyline:
        for (std::int32_t k = 1; k <= segments(); ++k) {
          const auto i = static_cast<std::size_t>(k - 1);
          keep({k, vec2::dot(vec2::sub(p, vertices[i]), segmentDirection(k))});
        }
        break;
    }
    std::stable_sort(out.items.begin(), out.items.begin() + static_cast<std::ptrdiff_t>(out.count),
                     [](const ViewFoot& a, const ViewFoot& b) { return a.distance < b.distance; });
    return out;
  }

  // The angle of p about the centre, brought onto the turn.
  [[nodiscard]] double arcAngle(Vec2 p) const {
    const Vec2 d = vec2::sub(p, centre);
    return onTurn(degrees(std::atan2(d.y, d.x)));
  }
  // Angle a (finite) plus or minus whole turns, from the start on (start <= angle < start + 360);
  // on an arc an angle past its end taken below its start when it lies nearer to the start across
  // the gap of the turn.
  [[nodiscard]] double onTurn(double a) const {
    double past = std::fmod(a - startAngle, kFullTurn);
    if (past < 0) past += kFullTurn;
    const double b = startAngle + past;
    return !full() && b > endAngle && b - endAngle > startAngle + kFullTurn - b ? b - kFullTurn : b;
  }
};

// The line through p and q (apart by more than kZeroLength) in normal form, its range from p to q.
[[nodiscard]] inline ViewCurve viewLineThrough(Vec2 p, Vec2 q) {
  const Vec2 d = vec2::unit(vec2::sub(q, p));
  ViewCurve c;
  c.kind = ViewCurveKind::Line;
  c.normal = {-d.y, d.x};
  c.h = vec2::dot(p, c.normal);
  c.s = vec2::dot(p, d);
  c.e = vec2::dot(q, d);
  return c;
}

}  // namespace minihost::geometry
