// A plane frame split into its origin and unit axes through the host's vector services, shared by
// every routine that reads a ViewAxisFrame's axes.
#pragma once

#include <array>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/view_frame.hpp"

namespace gdt::geometry {

// A plane frame's origin and its axes U and V.
struct FrameParts {
  std::array<double, 3> origin{};
  std::array<double, 6> axes{};  // U then V

  [[nodiscard]] const double* u() const { return axes.data(); }
  [[nodiscard]] const double* v() const { return axes.data() + 3; }
};

// Splits `viewFrame` with ynqpcm: axes that are not of unit length (4722) are made so with
// ynvuvv, the code forgiven; any other failure leaves its code in the status word.
[[nodiscard]] int splitFrame(frame::Frame& f, const double* viewFrame, FrameParts& parts);

// The frame of a plane-like element and its host type: a solid face's (type 36) through gcwksb,
// any other element's girmat record. `isFrame` is false, the frame unchanged, when that record is
// not the nine values of a frame.
[[nodiscard]] int readPlaneFrame(frame::Frame& f, const Model& model, Element plane,
                                 std::int32_t& type, ViewAxisFrame& frame, bool& isFrame);

// The working plane of the drafting view that carries `annotation` (giucnz, lecnpl, adrplf), as
// the host's areas hold it. A plane the host keeps at no word, or a word that leads beyond an
// area, leaves 18100 "TOLERANCING INTERNAL ERROR" in the status word.
[[nodiscard]] int annotationViewPlane(frame::Frame& f, Element annotation, ViewAxisFrame& plane);

// The same plane split as splitFrame does. A plane the host keeps at no word, or a
// word that leads beyond an area, leaves 18100 "TOLERANCING INTERNAL ERROR" in the status word.
[[nodiscard]] int annotationViewFrame(frame::Frame& f, Element annotation, FrameParts& parts);

}  // namespace gdt::geometry
