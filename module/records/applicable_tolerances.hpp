// The list of applicable (type, subtype) pairs as the applicable-tolerance routines hand it on.
#pragma once

#include <cstdint>

namespace gdt::records {

// A list holds at most this many pairs; its rank array has this many words.
inline constexpr std::int32_t kMaxApplicablePairs = 12;

// Inserts the m pairs of `added` (type, subtype, ...) after pair p (0 = in front) of the n pairs
// of `pairs`, the later ones moving up, and counts them into n. A list that would grow past
// kMaxApplicablePairs, or a position outside 0..n, is left as it was: false.
[[nodiscard]] bool insertPairs(std::int32_t* pairs, std::int32_t& n, std::int32_t p,
                               const std::int32_t* added, std::int32_t m);

}  // namespace gdt::records
