// The answer of the host drafting test of two axes (gymtst), a host setting that a test sets.
#pragma once

#include <array>
#include <cstdint>

namespace minihost::testing {

// The six one-byte flags (flag 1 first) and the multipliers of U and V that gymtst gives for any
// two axes; by default the flags 0 and the multipliers 1.0, so that the axes stand as given.
struct AxisTestAnswer {
  std::array<std::uint8_t, 6> flags{};
  double mU = 1.0;
  double mV = 1.0;
  friend bool operator==(const AxisTestAnswer&, const AxisTestAnswer&) = default;
};

}  // namespace minihost::testing
