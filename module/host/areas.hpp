// The host's shared areas `decale`, `data` and `dynar` as the module reads them: through one
// accessor, which reads only what lies within the extent the binder gives beside each base.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gdt/descriptor.hpp"

namespace gdt::host {

// The byte of `decale` that holds b, the base of the working planes in `data`.
inline constexpr std::int64_t kDataBaseByte = 64;
inline constexpr std::size_t kPlaneDoubles = 9;
using PlaneFrame = std::array<double, kPlaneDoubles>;

// Copies `bytes` bytes from byte `offset` of area `a` into `out`. False, copying nothing, while
// the module is not bound, for an area past the last one, or when any of the bytes lies outside
// the area's extent: a routine that meets the refusal ends with 18100 (frame::kInternal).
[[nodiscard]] bool readArea(desc::Area a, std::int64_t offset, void* out, std::size_t bytes);

// The 4-byte integer at byte `offset` of area `a`, through readArea.
[[nodiscard]] bool areaInteger(desc::Area a, std::int64_t offset, std::int32_t& out);
// `count` doubles of area `a` from double number `first` (counting from 1), through readArea.
[[nodiscard]] bool areaReals(desc::Area a, std::int64_t first, std::size_t count, double* out);

// The working plane of a drafting view as the host keeps it: the nine doubles of `data` from
// double b + w (counting from 1), b the integer at byte 64 of `decale` and w the word host
// `adrplf` gives for the plane. False when either read is refused; `plane` is then unchanged.
[[nodiscard]] bool viewWorkingPlane(std::int32_t w, PlaneFrame& plane);

// The rows of a view table: from its first row position b, `count` rows of two words, row i
// (from 1) the words 2(b + i) - 1 and 2(b + i) of `dynar` (counting from 1): a view element and
// the model element it shows, copied into `words` (2 x count integers, in row order). False,
// copying nothing, when a word lies outside the area or the count is negative.
[[nodiscard]] bool viewTableRows(std::int32_t first, std::int32_t count, std::int32_t* words);

}  // namespace gdt::host
