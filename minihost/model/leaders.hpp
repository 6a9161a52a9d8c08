// The geometry of an annotation's leaders: the start is kept in the annotation's own axes (from
// its position, turned by its rotation), so that it follows every move; the knee and the end are
// view points and stay where they were put.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "minihost/model/drafting_objects.hpp"

namespace minihost::model {

inline constexpr std::int32_t kEndSymbols = 13;  // the end symbols the host offers, 1 to 13
inline constexpr std::int32_t kMinLeaderPoints = 2, kMaxLeaderPoints = 3;

// View point `p` in the own axes of annotation `a`.
inline Point2 toAnnotationAxes(const AnnotationState& a, Point2 p) {
  const double c = std::cos(a.rotation), s = std::sin(a.rotation);
  const double dx = p[0] - a.position[0], dy = p[1] - a.position[1];
  return {c * dx + s * dy, c * dy - s * dx};
}

// A point in the own axes of annotation `a`, in view coordinates.
inline Point2 fromAnnotationAxes(const AnnotationState& a, Point2 q) {
  const double c = std::cos(a.rotation), s = std::sin(a.rotation);
  return {a.position[0] + c * q[0] - s * q[1], a.position[1] + s * q[0] + c * q[1]};
}

// The index of leader `l`'s end point among its points.
inline std::size_t endIndex(const LeaderState& l) {
  return l.pointCount == kMaxLeaderPoints ? 2 : 1;
}

// Point `i` (0 the start) of leader `l` of annotation `a`, in view coordinates.
inline Point2 leaderPoint(const AnnotationState& a, const LeaderState& l, std::size_t i) {
  return i == 0 ? fromAnnotationAxes(a, l.points[0]) : l.points[i];
}
inline Point2 leaderStart(const AnnotationState& a, const LeaderState& l) {
  return leaderPoint(a, l, 0);
}
inline Point2 leaderEnd(const LeaderState& l) { return l.points[endIndex(l)]; }

// A leader of annotation `a` through `points` (two or three view points, the start first), with
// the anchor, side and attachment it was made with; its end symbol, sizes and scale the host's
// defaults.
inline LeaderState makeLeader(const AnnotationState& a, std::span<const Point2> points,
                              std::int32_t anchor, std::int32_t side, std::int32_t attachMode,
                              std::int32_t attach) {
  LeaderState l;
  l.pointCount =
      points.size() == std::size_t{kMaxLeaderPoints} ? kMaxLeaderPoints : kMinLeaderPoints;
  l.points[0] = toAnnotationAxes(a, points[0]);
  for (std::size_t i = 1; i < static_cast<std::size_t>(l.pointCount); ++i) l.points[i] = points[i];
  l.anchor = anchor;
  l.side = side;
  l.attachMode = attachMode;
  l.attach = attach;
  return l;
}

// Whether end symbol `symbol` (1 to 13) can be drawn on leader `l`.
inline bool symbolUsable(const LeaderState& l, std::int32_t symbol) {
  return (l.unusableSymbols & (1u << (symbol - 1))) == 0;
}

// The leader of `a` that gyzsym and gymayn address: the one gygayi read last, else leader 1;
// null when the annotation has no such leader.
inline const LeaderState* addressedLeader(const AnnotationState& a) {
  const std::size_t n = a.lastLeaderRead > 0 ? static_cast<std::size_t>(a.lastLeaderRead) : 1;
  return n <= a.leaders.size() ? &a.leaders[n - 1] : nullptr;
}
inline LeaderState* addressedLeader(AnnotationState& a) {
  return const_cast<LeaderState*>(addressedLeader(std::as_const(a)));
}

}  // namespace minihost::model
