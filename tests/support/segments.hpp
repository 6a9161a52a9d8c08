// Points and segments compared within 1e-6, and the segment of a line record: the checks the
// tests of plane sections and projections share.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "gdt/support_geometry.hpp"

namespace gdt::test {

inline constexpr double kSegmentEps = 1e-6;

// A segment by its two ends.
using Ends = std::array<Triple, 2>;

// Two points equal within kSegmentEps in each coordinate.
[[nodiscard]] inline bool near(const Triple& a, const Triple& b) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > kSegmentEps) return false;
  return true;
}

// Two segments the same whichever way they run.
[[nodiscard]] inline bool sameSegment(const Ends& a, const Ends& b) {
  return (near(a[0], b[0]) && near(a[1], b[1])) || (near(a[0], b[1]) && near(a[1], b[0]));
}

// The segment of the line record (start, end, direction, point) that girmat gives a line or a
// straight curve: from point + start x direction to point + end x direction; both ends 0 for a
// record of fewer values.
[[nodiscard]] inline Ends segmentEnds(const std::vector<double>& g) {
  Ends out{};
  if (g.size() < LineRecord::kCount) return out;
  for (std::size_t k = 0; k < 3; ++k) {
    out[0][k] = g[5 + k] + g[0] * g[2 + k];
    out[1][k] = g[5 + k] + g[1] * g[2 + k];
  }
  return out;
}

}  // namespace gdt::test
