// The stacks of a skin, held as they are made.
#include "host/skin_stacks.hpp"

#include "gdt/host_types.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt::host {

int heldSkinStacks(frame::Frame& f, const Model& model, Element skin, Handle& faces, Handle& senses,
                   Handle& third) {
  // The result is kept until all three handles are held, so a stack made before a failure is still
  // freed on exit.
  const bool failed = gsfisk(model, skin, faces, senses, third, f.status) != kGoOn;
  f.holdStack(faces);
  f.holdStack(senses);
  f.holdStack(third);
  return failed ? kFailed : kGoOn;
}

int reversedInSkin(frame::Frame& f, const Model& model, Element face, std::int32_t hostType,
                   bool& reversed) {
  constexpr std::int32_t kReversed = -1;  // gsfisk's sense of a face held reversed
  constexpr std::int32_t kFirstFace = 1;
  reversed = false;
  Element skin = face;
  if (hostType == type::kFace && t3grskf(model, face, skin, f.status)) return kFailed;
  if (skin == 0) return kGoOn;
  Handle faces = 0, senses = 0, third = 0;
  if (heldSkinStacks(f, model, skin, faces, senses, third)) return kFailed;
  Items<Element> ids(faces);
  Items<std::int32_t> sign(senses);
  std::int32_t n = 0, nSenses = 0;
  if (ids.receive(f.status, n) || sign.receive(f.status, nSenses)) return kFailed;
  std::int32_t at = 0;
  if (hostType == type::kSkin) {
    at = n >= 1 ? kFirstFace : 0;
  } else {
    // Faces and senses run in parallel: with faces 40, 57, 61 and face 57, the loop stops at 2 and
    // sense 2 is read.
    for (std::int32_t i = 1; i <= n && at == 0; ++i) {
      Element item = 0;
      if (ids.read(i, item, f.status)) return kFailed;
      if (item == face) at = i;
    }
  }
  std::int32_t sense = 0;
  // Position 0 (face not listed, or no faces) or one past the senses skips the read; sense stays 0
  // and the face counts as not reversed.
  if (at != 0 && at <= nSenses && sign.read(at, sense, f.status)) return kFailed;
  reversed = sense == kReversed;
  // A failed release ends the chain with 1, and the stacks after it stay held by the frame.
  return f.release(faces) || f.release(senses) || f.release(third);
}

}  // namespace gdt::host
