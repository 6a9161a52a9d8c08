/*
 * Hands a held restore's model and first word to gicaxm.
 */
#include "host/axis_mode.hpp"

#include "host/stubs.hpp"

namespace gdt::host {

int switchAxesBack(const frame::Restore& r, std::int32_t& status) {
  return gicaxm(r.model, r.words[0], status);
}

}  // namespace gdt::host
