// Placement readers (placeholder).
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

int gt3rpg(const std::int32_t&, const std::int32_t&, double*, std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3rp1(const std::int32_t&, const std::int32_t&, double*, std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3rpt(const std::int32_t&, const std::int32_t&, double*, std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3rsht(const std::int32_t&, const std::int32_t&, std::int32_t&, double&, double&, double*,
            std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3rct(const std::int32_t&, const std::int32_t&, const std::int32_t&, std::int32_t&,
           std::int32_t&, std::int32_t*, std::int32_t&, std::int32_t&, std::int32_t&, double*,
           std::int32_t&, std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3qct(const std::int32_t&, const std::int32_t&, const std::int32_t&, std::int32_t&,
           std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

int gt3rpix(const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t& err) {
  err = 18100;
  return 1;
}

}  // namespace gdt
