// The exported routines: their signatures, shared by the module and the hosts that call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gdt/calling.hpp"

namespace gdt::exp {
// Each export's place in the list, so that a host can keep the entries it found in an array.
namespace at {
enum : std::size_t {
#define GDT_EXPORT(NAME, routine, ret, params) NAME,
#include "gdt/exports.def"
#undef GDT_EXPORT
  kCount
};
}  // namespace at
inline constexpr std::size_t kExportCount = at::kCount;

#define GDT_EXPORT(NAME, routine, ret, params)      \
  struct NAME {                                     \
    using Sig = ret params;                         \
    static constexpr std::string_view name = #NAME; \
    static constexpr std::size_t index = at::NAME;  \
  };
#include "gdt/exports.def"
#undef GDT_EXPORT
}  // namespace gdt::exp
