// The split of a plane frame into its origin and unit axes.
#include "host/frame_split.hpp"

#include <cstdint>

#include "host/host_codes.hpp"
#include "host/stubs.hpp"

namespace gdt::geometry {

int splitFrame(frame::Frame& f, const double* viewFrame, FrameParts& parts) {
  if (ynqpcm(viewFrame, parts.origin.data(), parts.axes.data(), f.status) == kGoOn) return kGoOn;
  if (f.status != host_code::kAxesNotUnit) return kFailed;
  f.forgive();
  constexpr std::int32_t kDimension = 3;
  const std::int32_t n = kDimension;
  double length = 0.0;
  double* u = parts.axes.data();
  double* v = parts.axes.data() + kDimension;
  if (ynvuvv(n, u, u, length, f.status)) return kFailed;
  return ynvuvv(n, v, v, length, f.status);
}

}  // namespace gdt::geometry
