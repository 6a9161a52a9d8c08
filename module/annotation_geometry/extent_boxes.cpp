// Extent boxes of annotations (placeholder).
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

int gt3enc(const std::int32_t&, const std::int32_t&, double*, std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3enc1(const std::int32_t&, const std::int32_t&, double*, std::int32_t& err) {
  err = 18100;
  return 1;
}

}  // namespace gdt
