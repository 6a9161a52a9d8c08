// The drafting routines the module calls within itself: the frame text composition that writes a
// tolerance's texts into an annotation that exists, the boxed frame built on it, and the
// additional text under a frame.
#pragma once

#include <cstdint>

#include "gdt/calling.hpp"

namespace gdt {

// Writes the texts of a tolerance cell by cell into `annotation`: its frame lines and datum
// cells (types 2 and 4), a datum target's size text or a long datum label's frame (type 1), the
// texts around a size tolerance's value (type 3), a free text's frame (type 5); nothing for other
// types. `ints`, `reals` and `strs` (texts of 8) may be null with their counts 0; tolerance and
// owner may be 0. The drafting context is as before on both exits.
[[nodiscard]] int t3gmgdt(const std::int32_t& model, const std::int32_t& tolerance,
                          const std::int32_t& annotation, const std::int32_t& owner,
                          const std::int32_t& type, const std::int32_t& subtype,
                          const std::int32_t& nInt, const std::int32_t* ints,
                          const std::int32_t& nReal, const double* reals, const std::int32_t& nStr,
                          TextIn strs, const std::int32_t& featureClass,
                          const std::int32_t& featureKind, const std::int32_t& secondFeature,
                          const std::int32_t& supportWord, std::int32_t& err);

// Builds the boxed form of a type-4 frame on `annotation`: the symbol in its first cell, one text
// for the value and one per datum compartment lined up along the frame, grouped with it and
// flagged, and the frame box on designated[0] (designated[1] a second element or 0). The record
// arguments are those of t3gmgdt. `elements` (room for 5) gets the elements made, `count` their
// number, also on failure. A light routine: the drafting parameters it forces are back on every
// exit.
[[nodiscard]] int t3gmgdb(const std::int32_t& model, const std::int32_t& annotation,
                          const std::int32_t* designated, const std::int32_t& owner,
                          const std::int32_t& type, const std::int32_t& subtype,
                          const std::int32_t& nInt, const std::int32_t* ints,
                          const std::int32_t& nReal, const double* reals, const std::int32_t& nStr,
                          TextIn strs, const std::int32_t& featureClass,
                          const std::int32_t& featureKind, const std::int32_t& secondFeature,
                          const std::int32_t& supportWord, std::int32_t& count,
                          std::int32_t* elements, std::int32_t& err);

// Creates the additional text of a frame annotation ("3 X", "4 SURFACES", "COMMON ZONE") when the
// frame qualifies, places it against the frame, groups, marks and links it; `text` is the new
// text, unchanged when none is made, and 0 after a failure (which takes back what it made).
[[nodiscard]] int t3gwatx(const std::int32_t& model, const std::int32_t& feature,
                          const std::int32_t& annotation, const std::int32_t& textKind,
                          const std::int32_t& supportWord, std::int32_t& text, std::int32_t& err);

}  // namespace gdt
