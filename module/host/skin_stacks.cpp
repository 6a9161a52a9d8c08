// The stacks of a skin, held as they are made.
#include "host/skin_stacks.hpp"

#include "host/stubs.hpp"

namespace gdt::host {

int heldSkinStacks(frame::Frame& f, const Model& model, Element skin, Handle& faces, Handle& senses,
                   Handle& third) {
  const bool failed = gsfisk(model, skin, faces, senses, third, f.status) != kGoOn;
  f.holdStack(faces);
  f.holdStack(senses);
  f.holdStack(third);
  return failed ? kFailed : kGoOn;
}

}  // namespace gdt::host
