// The host element types the module tests for, by the host's names; the host takes them from here.
#pragma once

#include <cstdint>

namespace gdt::type {

inline constexpr std::int32_t kPoint = 1;    // also a part, with subtype 1
inline constexpr std::int32_t kLine = 2;     // a bounded line
inline constexpr std::int32_t kCurve = 3;    // an arc or a straight segment
inline constexpr std::int32_t kPlane = 4;    // a plane element
inline constexpr std::int32_t kSurface = 5;  // a face's underlying surface
inline constexpr std::int32_t kFace = 6;
inline constexpr std::int32_t kReference = 12;       // a referenced element
inline constexpr std::int32_t kSkin = 13;            // a skin or face set
inline constexpr std::int32_t kCircle = 20;          // a circle, full or partial
inline constexpr std::int32_t kCompositeCurve = 24;  // a curve made of several
// The further curve types, 20 to 24, by their first and last.
inline constexpr std::int32_t kCurve20 = kCircle;
inline constexpr std::int32_t kCurve24 = kCompositeCurve;
inline constexpr std::int32_t kTopology = 35;
inline constexpr std::int32_t kSolidFace = 36;  // a face of a solid
inline constexpr std::int32_t kAnnotation = 37;
inline constexpr std::int32_t kTolerancingOld = 40;  // a TolerancingElement of the older type
inline constexpr std::int32_t kType47 = 47;          // styled as a surface or face is
inline constexpr std::int32_t kOtherAnnotation = 98;
inline constexpr std::int32_t kTolerancing = 130;  // a TolerancingElement
inline constexpr std::int32_t kApplication = 151;  // an application element: a satellite
inline constexpr std::int32_t kMarker = 253;
inline constexpr std::int32_t kSet = 1000;

// A TolerancingElement, of either type.
[[nodiscard]] constexpr bool isTolerancing(std::int32_t t) {
  return t == kTolerancing || t == kTolerancingOld;
}

// A curve of any of the curve types.
[[nodiscard]] constexpr bool isCurve(std::int32_t t) {
  return t == kCurve || (t >= kCurve20 && t <= kCurve24);
}
[[nodiscard]] constexpr bool isLineOrCurve(std::int32_t t) { return t == kLine || isCurve(t); }

}  // namespace gdt::type
