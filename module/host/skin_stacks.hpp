// The stacks gsfisk gives of a skin, held by the routine's frame from the moment they exist.
#pragma once

#include "frame/frame.hpp"
#include "gdt/calling.hpp"

namespace gdt::host {

// gsfisk of `skin`: its faces, their senses (1, or -1 for a face held reversed) and a third
// stack, each held by `f` as soon as it exists, so that every exit frees what was not released.
// A failure leaves its code in the status word.
[[nodiscard]] int heldSkinStacks(frame::Frame& f, const Model& model, Element skin, Handle& faces,
                                 Handle& senses, Handle& third);

}  // namespace gdt::host
