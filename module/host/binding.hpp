// The module's side of its binding: its descriptor and the host's shared data areas.
#pragma once

#include <cstring>

#include "gdt/common_areas.hpp"
#include "gdt/descriptor.hpp"

namespace gdt::imp {
// The module's own descriptor (the object behind `zorhead`).
desc::Descriptor& descriptor();
// The module's own area ascoerr: the parameter arrays it hands to guepar.
std::uint8_t* errorParameterArea();
}  // namespace gdt::imp

namespace gdt {
// The base of a shared data area, null until the host has bound the module.
void* sharedArea(desc::Area a);
// The host's ErrorContext block, null until bound.
ErrorContext* errorContext();
// Whether the host traces routine calls.
bool traceSwitch();
}  // namespace gdt
