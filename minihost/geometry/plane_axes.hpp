// The in-plane axes the host and the sibling give the plane perpendicular to a direction, so that
// a circle about a normal and the frame of that normal share their first axis.
#pragma once

#include <cmath>
#include <cstddef>

#include "minihost/geometry/kernel.hpp"

namespace minihost::geometry {

// Vector arithmetic on Vec3, in a namespace of its own so that argument-dependent look-up does
// not bring it into files that have theirs.
namespace vec {
[[nodiscard]] constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] constexpr double dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
[[nodiscard]] inline double length(const Vec3& v) { return std::sqrt(dot(v, v)); }
// v made of unit length; v must not be zero.
[[nodiscard]] inline Vec3 unit(const Vec3& v) {
  const double n = length(v);
  return {v.x / n, v.y / n, v.z / n};
}
}  // namespace vec

// The model axis least parallel to d: the one of d's smallest coordinate in size, x before y
// before z when they are equal.
[[nodiscard]] constexpr Vec3 leastParallelAxis(const Vec3& d) {
  const double ax = d.x < 0 ? -d.x : d.x, ay = d.y < 0 ? -d.y : d.y, az = d.z < 0 ? -d.z : d.z;
  if (ax <= ay && ax <= az) return {1, 0, 0};
  if (ay <= az) return {0, 1, 0};
  return {0, 0, 1};
}

// Two unit axes of the plane perpendicular to d (not zero): U = unit(X x d) with X the model
// axis least parallel to d, V = unit(d) x U, so that U x V = unit(d).
struct PlaneAxes {
  Vec3 u, v;
};
[[nodiscard]] inline PlaneAxes perpendicularAxes(const Vec3& d) {
  const Vec3 n = vec::unit(d);
  const Vec3 u = vec::unit(vec::cross(leastParallelAxis(d), n));
  return {u, vec::cross(n, u)};
}

}  // namespace minihost::geometry
