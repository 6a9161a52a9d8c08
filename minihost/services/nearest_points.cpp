// The nearest points of host elements to a point, and their reference points, on the kernel.
#include "minihost/services/nearest_points.hpp"

#include <optional>
#include <span>

#include "minihost/codes.hpp"

namespace minihost::svc::access {

namespace {

// The element the parts of `e` are taken from: the element a reference names (never another
// reference), else `e`; null with kNoNearestPoint for a reference that names none.
const model::Element* measuredOf(const model::Model& m, const model::Element& e,
                                 std::int32_t& err) {
  if (e.type != model::type::kReference) return &e;
  const model::Element* target = m.find(m.referenceTarget(e.id));
  if (!target || target->type == model::type::kReference) {
    err = code::kNoNearestPoint;
    return nullptr;
  }
  return target;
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
  const geometry::Result<geometry::Vec3> d = k.directionAt(best->on, best->point);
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
  return ElementPoint{first, 0.0, r.value.point, r.value.direction};
}

}  // namespace minihost::svc::access
