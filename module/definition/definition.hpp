// The module's internal routines of the definition side.
#pragma once

#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

// Stores an identifier text of n characters (0..80) on an element under the first data record
// number from 401 (below 16000) that it does not use yet; `number` is that number, 0 until
// written.
[[nodiscard]] int gt3wudb(const std::int32_t& model, const std::int32_t& element,
                          const std::int32_t& n, TextIn text, std::int32_t& number,
                          std::int32_t& err);

// Applies the model's tolerancing visualisation settings to a referenced element and its edges
// (exported as T3GSRRP).
[[nodiscard]] int t3gsrrp(const std::int32_t& model, const std::int32_t& element, std::int32_t& err);

}  // namespace gdt
