// Leader end symbol (placeholder).
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

int t3gmzsy(const std::int32_t&, const std::int32_t&, const std::int32_t&, const double&,
            const std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

}  // namespace gdt
