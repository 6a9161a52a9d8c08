// The resource ledger: what the host holds for the module at one moment.
#pragma once

#include <cstdint>
#include <ostream>

namespace minihost::testing {

struct Ledger {
  std::int32_t stacks = 0;           // live work stacks
  std::int32_t arrays = 0;           // live work arrays
  std::int32_t temporaries = 0;      // temporary elements
  std::int32_t frames = 0;           // open execution frames
  std::int32_t operandGroups = 0;    // open operand groups (soopgr), of every model
  std::int32_t geometricSwitch = 0;  // 1 while the host's geometric switch is on (autfon)
  std::int32_t draftingSwitch = 0;   // 1 while the host's drafting switch is on (tczl3d)

  friend bool operator==(const Ledger&, const Ledger&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Ledger& l) {
    return os << "{stacks " << l.stacks << ", arrays " << l.arrays << ", temporaries "
              << l.temporaries << ", frames " << l.frames << ", operand groups " << l.operandGroups
              << ", geometric switch " << l.geometricSwitch << ", drafting switch "
              << l.draftingSwitch << "}";
  }
};

}  // namespace minihost::testing
