// The host's implementations of the services the module imports, one declaration each.
#pragma once

#include <cstdint>

#include "gdt/calling.hpp"
#include "host/imports.hpp"

namespace minihost::svc {
// Declared from the module's own list: a definition with another signature does not link.
#define GDT_SERVICE(name, errWord, ret, params) ret name params;
#include "host/services.def"
#undef GDT_SERVICE
}  // namespace minihost::svc
