// The ExtentBox of a drafting annotation with the helpers that read and build one, and the
// internal entry gt3enc2 of the routine that measures annotations (gt3enc).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"

namespace gdt {

namespace extent {

// A point or a vector in view coordinates.
using Point2 = std::array<double, 2>;

[[nodiscard]] constexpr Point2 minus(const Point2& p, const Point2& q) {
  return {p[0] - q[0], p[1] - q[1]};
}
// p + s * d.
[[nodiscard]] constexpr Point2 moved(const Point2& p, double s, const Point2& d) {
  return {p[0] + s * d[0], p[1] + s * d[1]};
}

// Eight doubles, the view coordinates of the corners c1 to c4 of a rectangle, x then y each, as
// host gygenc gives them: c1 to c2 is its first edge, c1 to c4 its second, c3 is opposite c1.
struct ExtentBox {
  static constexpr std::size_t kValues = 8;
  static constexpr std::size_t kCorners = 4;
  std::array<double, kValues> values{};

  // Corner k, counted from 1.
  [[nodiscard]] constexpr Point2 corner(std::size_t k) const {
    return {values[2 * k - 2], values[2 * k - 1]};
  }
  constexpr void setCorner(std::size_t k, const Point2& p) {
    values[2 * k - 2] = p[0];
    values[2 * k - 1] = p[1];
  }
  // The vector from corner `from` to corner `to`.
  [[nodiscard]] constexpr Point2 edge(std::size_t from, std::size_t to) const {
    return minus(corner(to), corner(from));
  }

  [[nodiscard]] double* data() { return values.data(); }
  [[nodiscard]] const double* data() const { return values.data(); }
};

// A box's own axes: its corner c1, the unit vector a along c1 -> c4 and b along c1 -> c2, and
// the lengths of those two edges (its width along a, its height along b).
struct BoxAxes {
  Point2 origin{};
  Point2 a{};
  Point2 b{};
  double width = 0.0;
  double height = 0.0;
};

// The axes of `box`, made unit by host ynvuvv: a box with an edge of no length fails (4710),
// the code in the frame's status word.
[[nodiscard]] int axesOf(frame::Frame& f, const ExtentBox& box, BoxAxes& axes);

// The extent of boxes along a box's axes, widened one value at a time: a minimum is replaced
// only by a strictly smaller value, a maximum only by a strictly greater one. Made from a box's
// axes, the ranges cover the box itself: [0, width] along a, [0, height] along b.
struct Ranges {
  double aMin = 0.0, aMax = 0.0;
  double bMin = 0.0, bMax = 0.0;

  [[nodiscard]] static constexpr Ranges of(const BoxAxes& axes) {
    return {0.0, axes.width, 0.0, axes.height};
  }
  constexpr void alongA(double p) {
    if (p < aMin) aMin = p;
    if (p > aMax) aMax = p;
  }
  constexpr void alongB(double q) {
    if (q < bMin) bMin = q;
    if (q > bMax) bMax = q;
  }
};

// The box that ranges span from the origin of `axes`: c1 at (aMin, bMin), c2 at (aMin, bMax),
// c3 at (aMax, bMax), c4 at (aMax, bMin), as multiples of a and b.
[[nodiscard]] constexpr ExtentBox spanned(const BoxAxes& axes, const Ranges& r) {
  const auto at = [&](double p, double q) {
    return moved(moved(axes.origin, p, axes.a), q, axes.b);
  };
  ExtentBox box;
  box.setCorner(1, at(r.aMin, r.bMin));
  box.setCorner(2, at(r.aMin, r.bMax));
  box.setCorner(3, at(r.aMax, r.bMax));
  box.setCorner(4, at(r.aMax, r.bMin));
  return box;
}

}  // namespace extent

// The walk over the name labels in gt3enc2: it stops at the label whose annotation is `limit`,
// before measuring it (limit mode -1) or after (1); any other mode never stops, nor does a limit
// of 0. A pending label (a name-label record whose annotation is not linked yet) is measured
// through the pending annotation; callers pass 0 for both when there is none.
[[nodiscard]] int gt3enc2(const std::int32_t& model, const std::int32_t& annotation,
                          const std::int32_t& limit, const std::int32_t& limitMode,
                          const std::int32_t& pendingLabel, const std::int32_t& pendingAnnotation,
                          double* box, std::int32_t& err);

}  // namespace gdt
