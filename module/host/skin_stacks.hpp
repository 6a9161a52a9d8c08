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

// Whether `face` is held reversed by the skin that carries it: for a face (type 6) the skin
// t3grskf gives and the face's place among its faces, for a skin (type 13) the skin itself and its
// first face. A face that no skin carries, or that its skin does not list, is not reversed. The
// three stacks are freed before the answer.
[[nodiscard]] int reversedInSkin(frame::Frame& f, const Model& model, Element face,
                                 std::int32_t hostType, bool& reversed);

}  // namespace gdt::host
