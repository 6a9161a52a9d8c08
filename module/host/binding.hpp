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

// The module's own descriptor, by its hidden alias (module/frame/descriptor.cpp).
extern "C" __attribute__((visibility("hidden"))) gdt::desc::Descriptor gdt_own_descriptor;

namespace gdt {
// The base of a shared data area, null until the host has bound the module. Read on every
// framed routine's entry and exit: straight from the module's own descriptor.
inline void* sharedArea(desc::Area a) {
  return gdt_own_descriptor.native.areas[static_cast<std::size_t>(a)];
}
// The host's ErrorContext block, null until bound.
inline ErrorContext* errorContext() {
  return static_cast<ErrorContext*>(sharedArea(desc::Area::gmacer));
}
// Whether the host traces routine calls.
inline bool traceSwitch() {
  const auto* decalv = static_cast<const std::uint8_t*>(sharedArea(desc::Area::decalv));
  const auto* ensor = static_cast<const std::uint8_t*>(sharedArea(desc::Area::ensor));
  if (!decalv || !ensor) return false;
  std::int32_t base = 0;
  std::memcpy(&base, decalv + kDecalvSwitchWord, sizeof base);
  const std::size_t at = traceSwitchIndex(base);
  return at < kEnsorSize && ensor[at] != 0;
}
}  // namespace gdt
