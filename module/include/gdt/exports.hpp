// The exported routines: their signatures, shared by the module and the hosts that call them.
#pragma once

#include <cstdint>
#include <string_view>

#include "gdt/calling.hpp"

namespace gdt::exp {
#define GDT_EXPORT(NAME, routine, ret, params)      \
  struct NAME {                                     \
    using Sig = ret params;                         \
    static constexpr std::string_view name = #NAME; \
  };
#include "gdt/exports.def"
#undef GDT_EXPORT
}  // namespace gdt::exp
