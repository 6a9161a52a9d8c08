// Base points of frame boxes (placeholder).
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"

namespace gdt {

int t3gxpdb(const std::int32_t&, const std::int32_t&, const std::int32_t&, const double*,
            const std::int32_t&, std::int32_t* points, double*, double*, double*,
            std::int32_t& err) {
  points[0] = points[1] = 0;
  err = 18100;
  return 1;
}

}  // namespace gdt
