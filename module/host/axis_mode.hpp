// The host's axis mode put back on a frame's exits.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"

namespace gdt::host {

// gicaxm's modes: 0 the model axes, 1 the local axis system.
inline constexpr std::int32_t kModelAxes = 0;
inline constexpr std::int32_t kLocalAxes = 1;

// Switches the host's axis mode back to the one in the restore's first word.
int switchAxesBack(const frame::Restore& r, std::int32_t& status);

// The restore that switches `model` back to `mode` (for Frame::holdRestore).
inline frame::Restore axisModeRestore(Model model, std::int32_t mode) {
  return {switchAxesBack, model, {mode, 0, 0, 0}};
}

}  // namespace gdt::host
