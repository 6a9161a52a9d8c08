// The temporary elements the annotation geometry makes to stand for a support: planes, circles
// of a record, of a centre or of an arc's three points. Each is made in the host's temporary mode
// and held by the routine's frame from the moment it exists; 0 when it could not be made.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"

namespace gdt::temporaries {

// Marks `e` temporary (giitns).
[[nodiscard]] int mark(frame::Frame& f, const Model& model, Element e);

// An element a host call handed out is held when the host marks it temporary (`held` 1); one
// not marked was found, not made, and is never held. One whose type cannot be read is not held
// either: 1, with the code in the status word.
[[nodiscard]] int holdIfTemporary(frame::Frame& f, const Model& model, Element e, bool& held);

// A plane of frame `fr`, marked.
[[nodiscard]] int newPlane(frame::Frame& f, const Model& model, const ViewAxisFrame& fr,
                           Element& plane);

// The plane of planar feature record `r`: across its normal (values 1..3), through its point
// (values 5..7); marked.
[[nodiscard]] int planeThrough(frame::Frame& f, const Model& model, const FeatureRecord& r,
                               Element& plane);

// The circle of circle record `r` (centre, normal, radius and angles), marked.
[[nodiscard]] int newCircle(frame::Frame& f, const Model& model, const CircleRecord& r,
                            Element& circle);

// A full circle of `centre` and `radius` on the axes `u`, `v`, unmarked.
[[nodiscard]] int fullCircle(frame::Frame& f, const Model& model, const double* u, const double* v,
                             const double* centre, double radius, Element& circle);

// The same in the plane that t3gxpvp gives across `direction` (its first three values).
[[nodiscard]] int circleAcross(frame::Frame& f, const Model& model, const double* direction,
                               const double* centre, double radius, Element& circle);

// The full circle of arc `curve`, unmarked: the one through its two ends and a point between
// them, or, when a step of that fails (forgiven), the one of `data` (1..3 the normal, 4..6 the
// centre, 7 the radius) across its normal. The three points made on the way are deleted.
[[nodiscard]] int arcCircle(frame::Frame& f, const Model& model, Element curve, const double* data,
                            Element& circle);

// Whether a single support of a face of a solid, of GeometricKind `kind` and sub-kind `subKind`,
// wants a circle to stand for it: a surface of revolution but a cylinder, a cone or a circle, or
// a further kind; otherwise (but for a cylinder) when its carrier is a cone or a sphere (gt3xtp's
// code 26), its carrier not found (forgiven) counting as no.
[[nodiscard]] int wantsCircle(frame::Frame& f, const Model& model, Element support,
                              std::int32_t kind, std::int32_t subKind, bool& wants);

}  // namespace gdt::temporaries
