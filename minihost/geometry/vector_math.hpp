// Vector arithmetic on the geometry layer's Vec3.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "minihost/geometry/kernel.hpp"

namespace minihost::geometry {

// Vector arithmetic on Vec3, in a namespace of its own so that argument-dependent look-up does
// not bring it into files that have theirs.
namespace vec {
// Whether every value is finite.
[[nodiscard]] inline bool allFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
[[nodiscard]] constexpr Vec3 add(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
[[nodiscard]] constexpr Vec3 sub(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[nodiscard]] constexpr Vec3 scaled(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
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

// Angles: circle records keep degrees, the kernel works in radians.
[[nodiscard]] constexpr double radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}
[[nodiscard]] constexpr double degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace minihost::geometry
