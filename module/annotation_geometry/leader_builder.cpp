// The leader builder (placeholder).
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"

namespace gdt {

int t3gwlgd(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

int t3gwlg1(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const std::int32_t&, const std::int32_t&, std::int32_t& pointFlag, double*,
            std::int32_t& err) {
  pointFlag = 0;
  err = 18100;
  return 1;
}

int t3gwlg2(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const std::int32_t&, const std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

int t3gwlg3(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const double*, const std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

}  // namespace gdt
