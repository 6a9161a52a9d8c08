// The temporary display supports of the support geometry: the supports replaced by elements an
// annotation can be drawn on.
#include "annotation_geometry/support_geometry.hpp"

namespace gdt::support {

int displaySupports(Call& c) {
  for (std::int32_t i = 0; i < c.count && i < 2; ++i) c.workOut[i] = c.supports[i];
  return kGoOn;
}

int sizeFeatureCircle(Call&) { return kGoOn; }

}  // namespace gdt::support
