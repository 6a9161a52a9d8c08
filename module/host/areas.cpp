// Reads of the host's shared areas, bounded by the extents the binder gives.
#include "host/areas.hpp"

#include <cstring>
#include <limits>

#include "host/binding.hpp"

namespace gdt::host {

// Copies bytes from the host's areas into caller storage. The typed readers turn an index into a
// byte offset and go through readArea, which checks the range against the area's extent before
// copying. A refused read answers false and leaves its output untouched.
bool readArea(desc::Area a, std::int64_t offset, void* out, std::size_t bytes) {
  const auto at = static_cast<std::size_t>(a);
  if (at >= desc::kAreaCount) return false;
  const auto* base = static_cast<const std::uint8_t*>(gdt_own_descriptor.native.areas[at]);
  const std::size_t extent = gdt_own_descriptor.native.extents[at];
  if (!base || !out || offset < 0) return false;
  const auto from = static_cast<std::uint64_t>(offset);
  // Subtracting after the first test cannot wrap, as from + bytes could: with extent 16 and from
  // 12, 8 bytes exceed the remaining 4.
  if (from > extent || bytes > extent - from) return false;
  std::memcpy(out, base + from, bytes);
  return true;
}

bool areaInteger(desc::Area a, std::int64_t offset, std::int32_t& out) {
  return readArea(a, offset, &out, sizeof out);
}

bool areaReals(desc::Area a, std::int64_t first, std::size_t count, double* out) {
  constexpr auto kSize = static_cast<std::int64_t>(sizeof(double));
  // Reals count from 1, so first 3 starts at byte 16; both limits keep the multiplications from
  // overflowing.
  if (first < 1 || first > std::numeric_limits<std::int64_t>::max() / kSize ||
      count > std::numeric_limits<std::size_t>::max() / sizeof(double))
    return false;
  return readArea(a, (first - 1) * kSize, out, count * sizeof(double));
}

bool viewWorkingPlane(std::int32_t w, PlaneFrame& plane) {
  std::int32_t b = 0;
  if (!areaInteger(desc::Area::decale, kDataBaseByte, b)) return false;
  // Widened before adding, so b + w cannot overflow 32 bits.
  return areaReals(desc::Area::data, std::int64_t{b} + w, plane.size(), plane.data());
}

bool viewTableRows(std::int32_t first, std::int32_t count, std::int32_t* words) {
  constexpr std::int64_t kRowBytes = 2 * sizeof(std::int32_t);
  // A negative count would become a huge size_t.
  if (count < 0) return false;
  // Row 1 starts at word 2b + 1, byte 8b.
  return readArea(desc::Area::dynar, std::int64_t{first} * kRowBytes, words,
                  static_cast<std::size_t>(count) * kRowBytes);
}

}  // namespace gdt::host
