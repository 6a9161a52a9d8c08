// Lazy resolution of imports and access to the host's shared data areas.
#include "host/binding.hpp"

#include "host/stubs.hpp"

namespace gdt::imp {

namespace {

// The cell of import `index` when its record names it, or null while the record names the
// zero cell or anything else: only its own cell holds a routine of its signature.
desc::AnyRoutine* cellOf(desc::Descriptor& d, std::uint32_t index) {
  const std::uint32_t w = desc::loadWord(d.image.data() + desc::importRecordOffset(index) + desc::kRecCell);
  return w == desc::cellOffset(index) ? &d.native.cells[index] : nullptr;
}

}  // namespace

desc::AnyRoutine resolved(std::uint32_t index) {
  desc::Descriptor& d = descriptor();
  if (desc::AnyRoutine* cell = cellOf(d, index); cell && *cell) return *cell;
  // Unresolved: ask the host's resolver once. A host whose resolver always resolves needs no
  // second attempt, and one that does not must not make the call hang.
  if (desc::loadWord(d.image.data() + desc::kResolverCell) != desc::kResolverSlotOffset ||
      !d.native.resolver)
    return nullptr;
  d.native.resolver(d.image.data() + desc::importRecordOffset(index));
  desc::AnyRoutine* cell = cellOf(d, index);
  return cell ? *cell : nullptr;
}

}  // namespace gdt::imp

namespace gdt {

void* sharedArea(desc::Area a) {
  return imp::descriptor().native.areas[static_cast<std::size_t>(a)];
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
