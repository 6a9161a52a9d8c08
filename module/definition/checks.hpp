// What the definition checks share.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"

namespace gdt::definition {

// The test every definition check makes first: whether a solid behind one of `owner`'s
// components (key 0) must be updated. Only components of host type 36 stand on a solid. Answers
// 0 to go on; otherwise the check must stop, with the failed call's code in f.status, or after
// the exit this test took itself with 18150 (its message left at "AUCUN") for a solid that must
// be updated. kSolidCallFailed tells that the failed call was girijf or gbutst (the datum check
// hands their codes on unchanged and maps those of the component reads); kFailed any other stop.
inline constexpr int kSolidCallFailed = 2;
[[nodiscard]] int solidsUpToDate(frame::Frame& f, const Model& model, Element owner);

}  // namespace gdt::definition
