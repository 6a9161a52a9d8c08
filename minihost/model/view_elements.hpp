// ---- View elements of drafting views ----
// The 2D elements a drafting view draws, in its view coordinates, each standing in one view (or
// in none: made while no view's working plane was current). Each keeps its record as its
// geometry, the values girmat gives:
//   80 a point: x, y;
//   81 a line in normal form: its unit normal a, b, its signed distance h from the view origin
//      and its range s to e (s <= e) along (b, -a);
//   82 and 86 to 88 curves, each an open polyline of 2 to 7 vertices (no two in a row at one
//      place): x1, y1, x2, y2 ...;
//   89 a circle or an arc: its centre x, y, its radius and its start and end angles in degrees
//      (start < end <= start + 360; 0 to 360 a full circle);
//   96 a hatch over a box: its lower left and upper right corners (never a leader's target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "minihost/geometry/view_curves.hpp"
#include "minihost/model/model.hpp"

namespace minihost::model::view {

inline constexpr std::int32_t kPoint = 80;
inline constexpr std::int32_t kLine = 81;
inline constexpr std::int32_t kPolyline = 82;
inline constexpr std::int32_t kArc = 89;
inline constexpr std::int32_t kHatch = 96;
// The host's further curve types, kept as polylines too.
inline constexpr std::int32_t kCurve86 = 86, kCurve88 = 88;

[[nodiscard]] constexpr bool isPolylineType(std::int32_t t) {
  return t == kPolyline || (t >= kCurve86 && t <= kCurve88);
}
[[nodiscard]] constexpr bool isCurveType(std::int32_t t) {
  return t == kLine || t == kArc || isPolylineType(t);
}
[[nodiscard]] constexpr bool isViewType(std::int32_t t) {
  return t == kPoint || t == kHatch || isCurveType(t);
}

inline constexpr std::size_t kPointValues = 2, kLineValues = 5, kArcValues = 5, kHatchValues = 4;

// Whether `record` is a record of view type `type`, as the header says.
[[nodiscard]] bool validRecord(std::int32_t type, std::span<const double> record);
// How many values girmat gives of `e`: its record's, 0 when it is no view element or its record
// is none of its type.
[[nodiscard]] std::size_t recordLength(const Element& e);
// The point of a view point, the curve of a view curve (81, 82, 86 to 89); null for another
// element.
[[nodiscard]] std::optional<geometry::Vec2> pointOf(const Element& e);
[[nodiscard]] std::optional<geometry::ViewCurve> curveOf(const Element& e);
// The record of a curve: 5 values of a line or an arc, 2 per vertex of a polyline.
[[nodiscard]] std::vector<double> recordOf(const geometry::ViewCurve& c);

// A new view element of `type` keeping `record` in view `view` (0: none), temporary or not; 0,
// making nothing, when the record is not one of that type or the view does not exist.
Id add(Model& m, std::int32_t type, std::vector<double> record, std::int32_t view, bool temporary);
// The view a live view element stands in (0: in none, or no view element).
[[nodiscard]] std::int32_t viewOf(const Model& m, Id e);

}  // namespace minihost::model::view
// ---- end of the view elements ----
