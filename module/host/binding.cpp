// Lazy resolution of imports and access to the host's shared data areas.
#include "host/binding.hpp"

#include "host/stubs.hpp"

namespace gdt::imp {

desc::AnyRoutine resolved(std::uint32_t index) {
  if (desc::AnyRoutine fn = cellRoutine(index)) return fn;
  desc::Descriptor& d = gdt_own_descriptor;
  // Unresolved: ask the host's resolver once. A host whose resolver always resolves needs no
  // second attempt, and one that does not must not make the call hang.
  if (desc::loadWord(d.image.data() + desc::kResolverCell) != desc::kResolverSlotOffset ||
      !d.native.resolver)
    return nullptr;
  d.native.resolver(d.image.data() + desc::importRecordOffset(index));
  // Only the record's own cell holds a routine of this import's signature.
  return cellRoutine(index);
}

}  // namespace gdt::imp

namespace gdt {

// Read on every framed routine's entry and exit: straight from the module's own descriptor.
void* sharedArea(desc::Area a) {
  return gdt_own_descriptor.native.areas[static_cast<std::size_t>(a)];
}

ErrorContext* errorContext() { return static_cast<ErrorContext*>(sharedArea(desc::Area::gmacer)); }

bool traceSwitch() {
  const auto* decalv = static_cast<const std::uint8_t*>(sharedArea(desc::Area::decalv));
  const auto* ensor = static_cast<const std::uint8_t*>(sharedArea(desc::Area::ensor));
  if (!decalv || !ensor) return false;
  std::int32_t base = 0;
  std::memcpy(&base, decalv + kDecalvSwitchWord, sizeof base);
  const std::size_t at = traceSwitchIndex(base);
  return at < kEnsorSize && ensor[at] != 0;
}

}  // namespace gdt
