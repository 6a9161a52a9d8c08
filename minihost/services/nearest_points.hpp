// The nearest points of host elements to a point, and their reference points, on the kernel:
// what t3gwnem, sksbpl and t3gvons share.
#pragma once

#include <cstdint>
#include <optional>

#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"

namespace minihost::svc::access {

// Whether elements of host type `type` have a nearest point: points, lines, curves (3, 20 to
// 24), planes, surfaces, faces (6 and 36), skins, and references (those naming one of these).
bool hasNearestPoint(std::int32_t type);

// A point of a host element and where it lies: the kernel element it is on (the element itself,
// a face of a skin, a component of a composite curve), its distance from the point measured
// from (0 for a reference point) and the direction of that kernel element there: a plane
// element's (type 4) the unit U x V of its own frame, another's the kernel's (directionAt).
struct ElementPoint {
  model::Id on = 0;
  double distance = 0.0;
  geometry::Vec3 point;
  geometry::Vec3 direction;
};

// The point of element `e` nearest `p`, and its direction there: for a skin (type 13) of the
// nearest of its live faces, for a composite curve (type 24) of the nearest of its components,
// for a reference naming an element (type 12) of that element, for any other element of its own
// shape; the first of those as near. Null with the host's code: kEmptySkin for a skin without a
// live face, kNoComponents for a composite curve without components or with one gone,
// kNoNearestPoint for an element without a nearest point (hasNearestPoint) and for a reference
// that names none, another reference or such an element, kNoShape for an element the kernel
// holds no shape for, kServiceFault for a fault of the kernel.
std::optional<ElementPoint> nearestPointOf(const model::Model& m, const geometry::Kernel& k,
                                           const model::Element& e, geometry::Vec3 p,
                                           std::int32_t& err);

// A reference point of element `e` (Kernel::referencePoint) and its direction there: of the
// first live face of a skin, of the first component of a composite curve, of the element a
// reference names, else of its own shape. Null with the codes of nearestPointOf.
std::optional<ElementPoint> referencePointOf(const model::Model& m, const geometry::Kernel& k,
                                             const model::Element& e, std::int32_t& err);

}  // namespace minihost::svc::access
