// Feet of points on surfaces for the leaders: the foot of a point element on a plane, a surface,
// a face or a skin, and the surface's normal there (sksbpl).
#include <algorithm>
#include <optional>

#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/nearest_points.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;

namespace {

// Whether sksbpl takes elements of host type `type`: planes, surfaces, faces and skins.
bool isSurfaceType(std::int32_t type) {
  return type == model::type::kPlane || type == model::type::kSurface ||
         type == model::type::kFace || type == model::type::kSkin;
}

}  // namespace

// The foot of a point element on an element of the host's model (no model argument): a plane (type
// 4, a free one or a face's working element), a surface (type 5: a base surface, a working element
// or copy of gcwksc), a face (type 6) or a skin (type 13, its first live face): the element's point
// nearest the point (on a bounded face, its boundary included), and the unit normal there (3
// doubles): a plane's the unit U x V of its own frame, another's the kernel surface's, not turned
// by the face's orientation nor by a skin's sense. The foot is the point element itself when it
// lies within the model's t2 of the element, else a new point element in the current set, temporary
// only when gictem came first (the pending flag is used up either way). Another type fails with
// kNotASurface, a skin without a live face with kEmptySkin, an element the kernel holds no shape
// for with kNoShape; foot and normal are 0 after a failure.
int sksbpl(const std::int32_t& element, const std::int32_t& point, std::int32_t& foot,
           double* normal, std::int32_t& err) {
  const access::Creation creation;
  const model::Id id = element, from = point;  // read before the output, which may share them
  foot = 0;
  if (!normal) return fail(err, code::kBadArgument);
  std::fill_n(normal, 3, 0.0);
  model::Model& m = Host::current().model();
  const model::Element* e = elementIn(&m, id, err);
  if (!e) return 1;
  if (!isSurfaceType(e->type)) return fail(err, code::kNotASurface);
  const std::optional<geometry::Vec3> p = access::pointIn(&m, from, err);
  if (!p) return 1;
  if (e->type == model::type::kSkin) {
    const std::optional<model::Id> first = m.nextSkinFace(id, 0);
    if (!first || *first == 0) return fail(err, code::kEmptySkin);
    e = m.find(*first);
  }
  geometry::Kernel& k = Host::current().geometry();
  const std::optional<access::ElementPoint> at = access::nearestPointOf(m, k, *e, *p, err);
  if (!at) return 1;
  model::Id made = from;
  if (at->distance > m.tolerances[1]) {
    made = access::newPoint(m, k, creation, at->point, err);
    if (made == 0) return 1;
  }
  normal[0] = at->direction.x;
  normal[1] = at->direction.y;
  normal[2] = at->direction.z;
  foot = made;
  return 0;
}

}  // namespace minihost::svc
