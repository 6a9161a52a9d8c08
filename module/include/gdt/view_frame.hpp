// The axis system of a drafting view, of an annotation or of a plane, as the host gives it: nine
// 64-bit reals holding the origin, the first axis U and the second axis V interleaved by
// coordinate (O.x, U.x, V.x, O.y, U.y, V.y, O.z, U.z, V.z).
#pragma once

#include <array>
#include <cstddef>

namespace gdt {

struct ViewAxisFrame {
  std::array<double, 9> values{};

  // Coordinate i (0..2) of the origin, of the first axis and of the second axis.
  [[nodiscard]] constexpr double origin(std::size_t i) const { return values[3 * i]; }
  [[nodiscard]] constexpr double firstAxis(std::size_t i) const { return values[3 * i + 1]; }
  [[nodiscard]] constexpr double secondAxis(std::size_t i) const { return values[3 * i + 2]; }

  [[nodiscard]] double* data() { return values.data(); }
  [[nodiscard]] const double* data() const { return values.data(); }
};

}  // namespace gdt
