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
