// The AnnotationKind an annotation counts as: kinds 9 and 15 marked 118 read as a frame (13).
#pragma once

#include <cstdint>

#include "gdt/calling.hpp"

namespace gdt::annotation {

// AnnotationKinds the rule knows.
inline constexpr std::int32_t kKindMultiLine = 9;         // a multi-line note
inline constexpr std::int32_t kKindFrame = 13;            // a tolerance frame
inline constexpr std::int32_t kKindMultiLineTurned = 15;  // kind 9 in its other presentation

// Whether `kind` is one the mark can turn into a frame (9 or 15).
[[nodiscard]] constexpr bool markable(std::int32_t kind) {
  return kind == kKindMultiLine || kind == kKindMultiLineTurned;
}

// The kind `kind` read on an annotation counts as: 13 when it is 9 or 15 and MarkCode 118 is set
// on `marked` (the annotation the mark is read on, which need not be the one measured), else the
// kind itself. `mark` is the flag read (1 or 0), 0 when the kind made the mark not worth reading.
// The sibling's failure leaves its code in `status`, `counted` the kind as given.
[[nodiscard]] int countedKind(const Model& model, const Element& marked, std::int32_t kind,
                              std::int32_t& counted, std::int32_t& mark, std::int32_t& status);
[[nodiscard]] int countedKind(const Model& model, const Element& marked, std::int32_t kind,
                              std::int32_t& counted, std::int32_t& status);

}  // namespace gdt::annotation
