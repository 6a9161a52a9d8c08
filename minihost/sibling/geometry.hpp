// What the sibling's geometry shares with the host's services: the relation of two geometric
// records.
#pragma once

#include <cstdint>

#include "minihost/geometry/kernel.hpp"

namespace minihost::sibling {

// The record positions a selector names: 1 a plane (its normal) or a direction used as a normal,
// 2 a line's direction, 3 a point.
enum class RecordPosition : std::int32_t { Plane = 1, Line = 2, Point = 3 };

// The relation codes of two records.
namespace record_relation {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kParallel = 2;              // two planes, or two lines
inline constexpr std::int32_t kPerpendicularToPlane = 5;  // a line along a plane's normal
inline constexpr std::int32_t kParallelToPlane = 6;       // a line parallel to a plane or in it
}  // namespace record_relation

// The relation of record a (at position `pa`, its first three values `da`) and record b, their
// directions made unit first and compared up to their sense within `sine` (the sine of the
// angular tolerance): two planes, or two lines, are parallel (2) when |u x v| <= sine; a line and
// a plane, in either order, relate with 5 when |d x n| <= sine, else with 6 when |d . n| <= sine.
// Anything else relates with nothing (0): an oblique line and plane, two planes or two lines at
// an angle, a point, a zero or not finite direction.
[[nodiscard]] std::int32_t recordRelation(RecordPosition pa, const geometry::Vec3& da,
                                          RecordPosition pb, const geometry::Vec3& db, double sine);

}  // namespace minihost::sibling
