// The solid-up-to-date test of the definition checks.
#include "definition/checks.hpp"

#include "frame/codes.hpp"
#include "gdt/host_types.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt::definition {

namespace {
constexpr std::int32_t kAllComponents = 0;  // gt3rcs key
}  // namespace

// Walks the component list gt3rcs fills for the owner and stops at the first solid face whose
// solid gbutst reports as needing an update. With a count of 0 the loop is skipped and the list is
// simply released.
int solidsUpToDate(frame::Frame& f, const Model& model, Element owner) {
  Handle list = 0;
  std::int32_t count = 0;
  if (records::heldList(
          f, list, [&] { return gt3rcs(model, owner, kAllComponents, count, list, f.status); }))
    return kFailed;
  Items<Element> components(list);
  if (components.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; i <= count; ++i) {
    Element c = 0;
    if (components.read(i, c, f.status)) return kFailed;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, c, type, subtype, temporary, f.status)) return kFailed;
    if (type != type::kSolidFace) continue;
    Element solid = 0;
    std::int32_t mustUpdate = 0;
    // The short circuit keeps gbutst from running on a solid girijf failed to deliver. Failures
    // here return kSolidCallFailed, which lets a caller tell them from a failed list read or a
    // stale solid, both kFailed.
    if (girijf(model, c, solid, f.status) || gbutst(model, solid, mustUpdate, f.status))
      return kSolidCallFailed;
    if (mustUpdate != 0) {
      // Frees the list; the check's f.fail() gives this exit.
      (void)f.raise(code::kSolidMustBeUpdated);
      return kFailed;
    }
  }
  return f.release(list);
}

}  // namespace gdt::definition
