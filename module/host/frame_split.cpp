// The split of a plane frame into its origin and unit axes.
#include "host/frame_split.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"

#include "frame/codes.hpp"
#include "host/areas.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"

namespace gdt::geometry {

int splitFrame(frame::Frame& f, const double* viewFrame, FrameParts& parts) {
  if (ynqpcm(viewFrame, parts.origin.data(), parts.axes.data(), f.status) == kGoOn) return kGoOn;
  // Code 4722 alone is recoverable; any other stays in the status word. The path below works on
  // the axes ynqpcm wrote along with that code, so parts must keep them.
  if (f.status != host_code::kAxesNotUnit) return kFailed;
  f.forgive();
  constexpr std::int32_t kDimension = 3;
  const std::int32_t n = kDimension;
  double length = 0.0;
  double* u = parts.axes.data();
  double* v = parts.axes.data() + kDimension;
  // Each axis is normalised in place, U in axes 0 to 2 and V in 3 to 5; the length is not used.
  if (ynvuvv(n, u, u, length, f.status)) return kFailed;
  return ynvuvv(n, v, v, length, f.status);
}

int readPlaneFrame(frame::Frame& f, const Model& model, Element plane, std::int32_t& type,
                   ViewAxisFrame& frame, bool& isFrame) {
  // Cleared first, so a failed call also leaves it false.
  isFrame = false;
  std::int32_t subtype = 0, temporary = 0;
  if (girtps(model, plane, type, subtype, temporary, f.status)) return kFailed;
  if (type == type::kSolidFace) {
    constexpr std::int32_t kNoWord = 0;
    const std::int32_t word = kNoWord;
    std::int32_t word1 = 0, word2 = 0;
    std::array<double, 3> at{};
    if (gcwksb(model, plane, word, word1, word2, at.data(), frame.data(), f.status)) return kFailed;
    isFrame = true;
    return kGoOn;
  }
  std::int32_t n = 0;
  std::array<double, kElementRecordMax> record{};
  if (girmat(model, plane, n, record.data(), f.status)) return kFailed;
  // Only a nine-value record counts as a frame. With n = 6 nothing is copied and the result is
  // still kGoOn, so callers must test isFrame too.
  if (n != static_cast<std::int32_t>(frame.values.size())) return kGoOn;
  std::copy_n(record.data(), frame.values.size(), frame.values.begin());
  isFrame = true;
  return kGoOn;
}

int annotationViewPlane(frame::Frame& f, Element annotation, ViewAxisFrame& plane) {
  Handle handle = 0;
  if (giucnz(annotation, handle, f.status)) return kFailed;
  Element element = 0;
  lecnpl(handle, element);
  std::int32_t word = 0, byte = 0;
  host::PlaneFrame frame{};
  // adrplf has to run first, since it gives the word viewWorkingPlane starts from. Neither takes
  // the status word, so the code is set here.
  if (adrplf(element, word, byte) != kGoOn || !host::viewWorkingPlane(word, frame)) {
    f.status = code::kInternal;
    return kFailed;
  }
  // Assigned only after both reads succeed, so a failure leaves the caller's plane unchanged.
  plane.values = frame;
  return kGoOn;
}

int annotationViewFrame(frame::Frame& f, Element annotation, FrameParts& parts) {
  ViewAxisFrame plane;
  if (annotationViewPlane(f, annotation, plane)) return kFailed;
  return splitFrame(f, plane.data(), parts);
}

}  // namespace gdt::geometry
