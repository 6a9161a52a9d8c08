// Annotation-plane queries (placeholder).
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

int gt3xsee(const std::int32_t&, const std::int32_t&, const std::int32_t&, const double*,
            const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3xop(const std::int32_t&, const std::int32_t&, std::int32_t&, double*, double*, double*,
           std::int32_t& err) {
  err = 18100;
  return 1;
}

}  // namespace gdt
