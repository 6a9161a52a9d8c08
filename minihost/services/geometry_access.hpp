// What the geometry services of the host and the sibling share: the kernel of a model and its
// refusals as host codes, the elements a creation makes, and the points and curves elements keep.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "minihost/geometry/curve_records.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"

namespace minihost::svc::access {

// The kernel of model `handle`, which the caller has found.
inline geometry::Kernel& kernelOf(std::int32_t handle) { return *Host::current().kernel(handle); }

// The host's code for what the kernel refused: an argument it cannot use, or a fault of its own.
inline std::int32_t kernelCode(geometry::Status s) {
  return s == geometry::Status::InvalidArgument ? code::kBadArgument : code::kServiceFault;
}

// The host's code for a face the kernel does not hold as one, or another refusal of the kernel.
inline std::int32_t faceCode(geometry::Status s) {
  const bool noFace = s == geometry::Status::NotFound || s == geometry::Status::WrongKind;
  return noFace ? code::kNoShape : kernelCode(s);
}

// Whether element `e` is a face to the services that take one: of host type 6 or 36, or any
// element the kernel knows as a face (a base surface, a working element).
inline bool isFaceElement(const geometry::Kernel& k, const model::Element& e) {
  return e.type == model::type::kFace || e.type == model::type::kSolidFace || k.isFace(e.id);
}

// The element a creation made, in its output and in the current set; the kernel's refusal as the
// host's code.
inline int made(const geometry::Result<model::Id>& r, const Creation& creation, model::Model& m,
                std::int32_t& out, std::int32_t& err) {
  if (!r.ok()) return fail(err, kernelCode(r.status));
  out = creation.made(m, r.value);
  return 0;
}

// A new point element at p for the call `creation` (its flag, the current set); 0 with the
// host's code when the kernel refuses it.
inline model::Id newPoint(model::Model& m, geometry::Kernel& k, const Creation& creation,
                          geometry::Vec3 p, std::int32_t& err) {
  model::Id id = 0;
  return made(k.addPoint(m, p, creation.temporary()), creation, m, id, err) == 0 ? id : 0;
}

// The frame element `e` keeps when it is a plane element: host type 4, its frame of axes that
// are not parallel.
inline std::optional<gdt::ViewAxisFrame> planeFrameOf(const model::Element& e) {
  if (e.type != model::type::kPlane || e.geometry().size() != geometry::kPlaneReals)
    return std::nullopt;
  gdt::ViewAxisFrame f;
  std::copy(e.geometry().begin(), e.geometry().end(), f.values.begin());
  if (!geometry::Kernel::isPlane(f)) return std::nullopt;
  return f;
}

// The xyz of point element `id` (host type 1 keeping them); null with kNoElement when there is
// no such element and kBadArgument for another one.
inline std::optional<geometry::Vec3> pointIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  if (e->type != model::type::kPoint || e->geometry().size() != geometry::kPointReals) {
    err = code::kBadArgument;
    return std::nullopt;
  }
  const std::vector<double>& g = e->geometry();
  return geometry::Vec3{g[0], g[1], g[2]};
}

// The curve types a service takes, as a set of these bits.
enum CurveTypes : unsigned {
  kLines = 1u << 0,       // type 2
  kCurves = 1u << 1,      // type 3, straight or circular
  kCircles = 1u << 2,     // types 20 to 23
  kComposites = 1u << 3,  // type 24
  kSimpleCurves = kLines | kCurves | kCircles,
};
[[nodiscard]] constexpr unsigned curveTypeOf(std::int32_t type) {
  if (type == model::type::kLine) return kLines;
  if (type == model::type::kCurve) return kCurves;
  if (type == model::type::kCompositeCurve) return kComposites;
  return type >= model::type::kCurve20 && type < model::type::kCurve24 ? kCircles : 0u;
}

// The curve element `id` keeps when its type is one of `accepted` (simple curves only); null
// with kNoElement, kBadArgument for another type, and kNoGeometryRecord for one that keeps no
// record of its curve. This host makes circles (type 20) and no curves of types 21 to 23: those
// are answered with kNoGeometryRecord whatever they hold.
inline std::optional<geometry::Curve> curveIn(model::Model* m, model::Id id, unsigned accepted,
                                              std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  const unsigned type = curveTypeOf(e->type);
  if ((type & accepted & kSimpleCurves) == 0) {
    err = code::kBadArgument;
    return std::nullopt;
  }
  std::optional<geometry::Curve> c;
  if (e->type == model::type::kLine || e->type == model::type::kCurve ||
      e->type == model::type::kCircle)
    c = geometry::curveOf(*e);
  if (!c) err = code::kNoGeometryRecord;
  return c;
}

}  // namespace minihost::svc::access
