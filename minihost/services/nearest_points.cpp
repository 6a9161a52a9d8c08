// The nearest points of host elements to a point, and their reference points, on the kernel.
#include "minihost/services/nearest_points.hpp"

#include <optional>
#include <span>

#include "minihost/codes.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/services/geometry_access.hpp"

namespace minihost::svc::access {

bool hasNearestPoint(std::int32_t type) {
  switch (type) {
    case model::type::kPoint:
    case model::type::kLine:
    case model::type::kCurve:
    case model::type::kPlane:
    case model::type::kSurface:
    case model::type::kFace:
    case model::type::kSolidFace:
    case model::type::kSkin:
    case model::type::kReference: return true;
    default: return type >= model::type::kCurve20 && type <= model::type::kCurve24;
  }
}

namespace {

// The element the parts of `e` are taken from: the element a reference names, else `e`; null
// with kNoNearestPoint for a reference that names none, another reference or an element
// without a nearest point (a solid, a set, an annotation), and for such an element itself.
const model::Element* measuredOf(const model::Model& m, const model::Element& e,
                                 std::int32_t& err) {
  const model::Element* measured =
      e.type == model::type::kReference ? m.find(m.referenceTarget(e.id)) : &e;
  if (!measured || measured->type == model::type::kReference || !hasNearestPoint(measured->type)) {
    err = code::kNoNearestPoint;
    return nullptr;
  }
  return measured;
}

// Calls `part` with each kernel element that element `e` is measured on, in order, until it
// answers false: the live faces of a skin, the components of a composite curve, else `e`
// itself. False with the host's code when there is none to call it with (nearestPointOf).
template <class Part>
bool forEachPart(const model::Model& m, const model::Element& e, std::int32_t& err, Part part) {
  const auto refuse = [&](std::int32_t c) {
    err = c;
    return false;
  };
  if (e.type == model::type::kSkin) {
    std::optional<model::Id> face = m.nextSkinFace(e.id, 0);
    if (!face || *face == 0) return refuse(code::kEmptySkin);
    for (; face && *face != 0; face = m.nextSkinFace(e.id, *face))
      if (!part(*face)) return true;
    return true;
  }
  if (e.type == model::type::kCompositeCurve) {
    const std::span<const model::Id> components = m.curveComponents(e.id);
    if (components.empty()) return refuse(code::kNoComponents);
    for (const model::Id c : components)
      if (!m.find(c)) return refuse(code::kNoComponents);
    for (const model::Id c : components)
      if (!part(c)) return true;
    return true;
  }
  part(e.id);
  return true;
}

// The host's code for what the kernel refused about an element's shape.
std::int32_t shapeCode(geometry::Status s) {
  return s == geometry::Status::NotFound ? code::kNoShape : code::kServiceFault;
}

// The normal of plane element `on` (host type 4): the unit U x V of its own frame, which for a
// working element of a face is the face's outward normal, whatever its surface's own; null for
// another element.
std::optional<geometry::Vec3> planeNormalOf(const model::Model& m, model::Id on) {
  const model::Element* e = m.find(on);
  const std::optional<gdt::ViewAxisFrame> f = e ? planeFrameOf(*e) : std::nullopt;
  if (!f) return std::nullopt;
  namespace vec = geometry::vec;
  return vec::unit(vec::cross({f->firstAxis(0), f->firstAxis(1), f->firstAxis(2)},
                              {f->secondAxis(0), f->secondAxis(1), f->secondAxis(2)}));
}

// The direction of kernel element `on` at its point `p`: a plane element's normal
// (planeNormalOf), else the kernel's (directionAt).
geometry::Result<geometry::Vec3> directionOf(const model::Model& m, const geometry::Kernel& k,
                                             model::Id on, geometry::Vec3 p) {
  if (const std::optional<geometry::Vec3> n = planeNormalOf(m, on))
    return {geometry::Status::Ok, *n};
  return k.directionAt(on, p);
}

}  // namespace

std::optional<ElementPoint> nearestPointOf(const model::Model& m, const geometry::Kernel& k,
                                           const model::Element& e, geometry::Vec3 p,
                                           std::int32_t& err) {
  const model::Element* measured = measuredOf(m, e, err);
  if (!measured) return std::nullopt;
  std::optional<ElementPoint> best;
  geometry::Status refused = geometry::Status::Ok;
  const bool parts = forEachPart(m, *measured, err, [&](model::Id on) {
    const geometry::Result<geometry::Nearest> r = k.nearest(on, p);
    if (!r.ok()) {
      refused = r.status;
      return false;
    }
    if (!best || r.value.distance < best->distance)
      best = ElementPoint{on, r.value.distance, r.value.onFirst, {}};
    return true;
  });
  if (!parts) return std::nullopt;
  if (refused != geometry::Status::Ok) {
    err = shapeCode(refused);
    return std::nullopt;
  }
  const geometry::Result<geometry::Vec3> d = directionOf(m, k, best->on, best->point);
  if (!d.ok()) {
    err = shapeCode(d.status);
    return std::nullopt;
  }
  best->direction = d.value;
  return best;
}

std::optional<ElementPoint> referencePointOf(const model::Model& m, const geometry::Kernel& k,
                                             const model::Element& e, std::int32_t& err) {
  const model::Element* measured = measuredOf(m, e, err);
  if (!measured) return std::nullopt;
  model::Id first = 0;
  if (!forEachPart(m, *measured, err, [&](model::Id on) {
        first = on;
        return false;
      }))
    return std::nullopt;
  const geometry::Result<geometry::PointOnShape> r = k.referencePoint(first);
  if (!r.ok()) {
    err = shapeCode(r.status);
    return std::nullopt;
  }
  const std::optional<geometry::Vec3> n = planeNormalOf(m, first);
  return ElementPoint{first, 0.0, r.value.point, n ? *n : r.value.direction};
}

}  // namespace minihost::svc::access
