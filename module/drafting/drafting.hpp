// The drafting routines the module calls within itself: the frame text composition that writes a
// tolerance's texts into an annotation that exists.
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

}  // namespace gdt
