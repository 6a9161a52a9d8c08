// The records in which host and sibling hand geometry to the presentation code: the supports of
// a tolerance and their kinds, the feature record of gt3xbm and the two halves of a
// SupportGeometry, and the records of a line and of a circle. Values are counted from 1, as the
// host counts them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gdt {

// GeometricKind of a support element.
namespace geometric {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kPoint = 1;
inline constexpr std::int32_t kPlane = 2;
inline constexpr std::int32_t kLine = 3;        // a line or an axis
inline constexpr std::int32_t kRevolution = 5;  // a surface of revolution, a circle or arc
inline constexpr std::int32_t kLineOther = 6;   // a further kind, carried by a line
inline constexpr std::int32_t kPointOther = 7;  // a further kind, given by a point
}  // namespace geometric

// Sub-kinds of a feature record (value 10).
namespace subkind {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kPlane = 2;
inline constexpr std::int32_t kCone = 3;
inline constexpr std::int32_t kCylinder = 4;
inline constexpr std::int32_t kSphere = 5;
inline constexpr std::int32_t kCircle = 20;  // a circle or an arc
}  // namespace subkind

// N doubles read by 1-based value numbers.
template <std::size_t N>
struct Values {
  std::array<double, N> values{};

  static constexpr std::size_t kCount = N;
  [[nodiscard]] constexpr double value(std::size_t k) const { return values[k - 1]; }
  constexpr double& value(std::size_t k) { return values[k - 1]; }
  [[nodiscard]] double* data() { return values.data(); }
  [[nodiscard]] const double* data() const { return values.data(); }
};

// Three consecutive values from value k on, as a point or a vector.
using Triple = std::array<double, 3>;
template <std::size_t N>
[[nodiscard]] constexpr Triple tripleAt(const Values<N>& r, std::size_t k) {
  return {r.value(k), r.value(k + 1), r.value(k + 2)};
}
template <std::size_t N>
constexpr void setTriple(Values<N>& r, std::size_t k, const Triple& t) {
  r.value(k) = t[0];
  r.value(k + 1) = t[1];
  r.value(k + 2) = t[2];
}

// The feature record of gt3xbm and one half of a SupportGeometry: ten doubles whose meaning
// follows the GeometricKind. A point: 1..3 the point, 4 a half-size. A plane: 1..3 its unit
// normal, 5..7 a point of it. A line: 1..3 its unit direction, 4..6 its start, 7 a radius (0 for
// a line), 8 its length. A surface of revolution: 1..3 its unit axis, 4..6 the centre of a
// cylinder's axis segment, a cone's apex, a sphere's or a circle's centre, 7 the radius (a
// cone's half-angle in radians), 8 and 9 the axial parameters of a cylinder's ends from its
// centre or a cone's end circles from its apex, in increasing order. Value 10: the sub-kind.
struct FeatureRecord : Values<10> {
  [[nodiscard]] constexpr Triple direction() const { return tripleAt(*this, 1); }  // axis, normal
  [[nodiscard]] constexpr Triple centre() const { return tripleAt(*this, 4); }     // start, apex
  [[nodiscard]] constexpr Triple planePoint() const { return tripleAt(*this, 5); }
  [[nodiscard]] constexpr double radius() const { return value(7); }
  [[nodiscard]] constexpr double length() const { return value(8); }
  [[nodiscard]] constexpr double firstEnd() const { return value(8); }
  [[nodiscard]] constexpr double secondEnd() const { return value(9); }
  [[nodiscard]] constexpr std::int32_t subKind() const {
    return static_cast<std::int32_t>(value(10));
  }
};

// Two supports' geometry, half 1 (values 1..10) and half 2 (values 11..20).
struct SupportGeometry : Values<20> {
  [[nodiscard]] constexpr FeatureRecord half(std::size_t i) const {
    FeatureRecord h;
    for (std::size_t k = 1; k <= FeatureRecord::kCount; ++k)
      h.value(k) = value((i - 1) * FeatureRecord::kCount + k);
    return h;
  }
  constexpr void setHalf(std::size_t i, const FeatureRecord& h) {
    for (std::size_t k = 1; k <= FeatureRecord::kCount; ++k)
      value((i - 1) * FeatureRecord::kCount + k) = h.value(k);
  }
};

// The elements that stand for the toleranced features (0 = none) and how many there are.
struct SupportPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int32_t count = 0;
};

// The GeometricKinds of support 1 and support 2.
struct GeometricKindPair {
  std::int32_t first = geometric::kNone;
  std::int32_t second = geometric::kNone;
};

// A line record: start and end parameters, unit direction, point. The segment runs from
// point + start x direction to point + end x direction.
struct LineRecord : Values<8> {
  [[nodiscard]] constexpr double start() const { return value(1); }
  [[nodiscard]] constexpr double end() const { return value(2); }
  [[nodiscard]] constexpr Triple direction() const { return tripleAt(*this, 3); }
  [[nodiscard]] constexpr Triple point() const { return tripleAt(*this, 6); }
};

// A circle record: centre, first and second in-plane axes, unit normal (their cross product),
// radius, start and end angles in degrees from the first axis (0 and 360 for a full circle).
struct CircleRecord : Values<15> {
  [[nodiscard]] constexpr Triple centre() const { return tripleAt(*this, 1); }
  [[nodiscard]] constexpr Triple firstAxis() const { return tripleAt(*this, 4); }
  [[nodiscard]] constexpr Triple secondAxis() const { return tripleAt(*this, 7); }
  [[nodiscard]] constexpr Triple normal() const { return tripleAt(*this, 10); }
  [[nodiscard]] constexpr double radius() const { return value(13); }
  [[nodiscard]] constexpr double startAngle() const { return value(14); }
  [[nodiscard]] constexpr double endAngle() const { return value(15); }
};

// The most values girmat writes (a circle record); a reader's buffer holds this many.
inline constexpr std::int32_t kElementRecordMax = static_cast<std::int32_t>(CircleRecord::kCount);

}  // namespace gdt
