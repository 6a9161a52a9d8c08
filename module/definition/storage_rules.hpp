// The storage rules inside the module: a ToleranceDefinition turned into its stored
// ToleranceRecord (t3goats), and a fit code into its two limits (gt3xtd).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "frame/routines.hpp"
#include "gdt/tolerance_definition.hpp"

namespace gdt {

// The stored form of a definition of record type 1..6 for the owner, in the eight outputs that
// the host data-record write takes (counts, 5 integers, one single-precision real, 3 reals, 24
// texts; `strs` and `outStrs` are texts of item length 8). Light routine: it relies on its
// caller's pool. A type outside 1..6, a count beyond the stored form or a free text beyond 80
// characters gives 18100; a failure of the applicability questions or of the fit-code
// conversion passes its code. On failure the outputs hold what was built so far.
// It takes the input form. A size tolerance as the record reader hands it back stores the same
// record again; a type-2 or type-4 record does not (its ModifierCode and switch word are stored
// mapped, and would be mapped again), so only size tolerances may be handed back.
[[nodiscard]] int t3goats(const std::int32_t& model, const std::int32_t& owner,
                          const std::int32_t& type, const std::int32_t& subtype,
                          const std::int32_t& nInt, const std::int32_t* ints,
                          const std::int32_t& nReal, const double* reals, const std::int32_t& nStr,
                          TextIn strs, std::int32_t& outNInt, std::int32_t* outInts,
                          std::int32_t& nR4, float* r4, std::int32_t& outNReal, double* outReals,
                          std::int32_t& outNStr, Text outStrs, std::int32_t& err);

// t3goats on the two forms.
[[nodiscard]] inline int t3goats(const Model& model, const Element& owner,
                                 const ToleranceDefinition& d, ToleranceRecord& r,
                                 std::int32_t& err) {
  return t3goats(model, owner, d.type, d.subtype, d.nInt, d.ints.data(), d.nReal, d.reals.data(),
                 d.nStr, d.strs.in(), r.nInt, r.ints.data(), r.nR4, r.r4.data(), r.nReal,
                 r.reals.data(), r.nStr, r.strs.arg(), err);
}

// Record integer k (from 1) of a stored form of record type 2, 3, 4 or 6 as the record reader
// hands it back: stored integer k + 1, the first being the subtype; 0 past the stored ones.
[[nodiscard]] constexpr std::int32_t recordInteger(const ToleranceRecord& r, std::int32_t k) {
  return k >= 1 && k < r.nInt && k < static_cast<std::int32_t>(kStoredInts)
             ? r.ints[static_cast<std::size_t>(k)]
             : 0;
}
// The number of record integers the reader hands back for such a stored form.
[[nodiscard]] constexpr std::int32_t recordIntegerCount(const ToleranceRecord& r) {
  return std::clamp(r.nInt - 1, 0, static_cast<std::int32_t>(kStoredInts) - 1);
}

// The two limits (upper first) of an alphanumerical fit code for the nominal size of `element`
// under the current drafting standard. 18118 for a code the host's fit tables refuse.
[[nodiscard]] int gt3xtd(const std::int32_t& model, const std::int32_t& element, TextIn code,
                         double* limits, std::int32_t& err);

}  // namespace gdt
