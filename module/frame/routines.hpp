// Declarations of the module's exported routines and entry points.
#pragma once

#include <cstdint>

#include "gdt/calling.hpp"

namespace gdt {
#define GDT_EXPORT(NAME, routine, ret, params) [[nodiscard]] ret routine params;
#include "gdt/exports.def"
#undef GDT_EXPORT
}  // namespace gdt
