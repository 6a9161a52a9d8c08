// Leader to view geometry (placeholder).
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

int t3gwldg(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

}  // namespace gdt
