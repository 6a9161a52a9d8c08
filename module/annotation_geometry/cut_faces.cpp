// Leader attach on cut faces (placeholder).
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

int t3gxche(const std::int32_t&, const std::int32_t&, const double*, std::int32_t&,
            std::int32_t* results, std::int32_t& err) {
  results[0] = 0;
  err = 18100;
  return 1;
}

}  // namespace gdt
