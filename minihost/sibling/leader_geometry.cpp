// The sibling's geometry for leaders: the nearest point of an element to a point element, or a
// reference point of it (t3gwnem), and the skin that carries a face (t3grskf).
#include <algorithm>
#include <cstddef>
#include <optional>

#include "minihost/services/geometry_access.hpp"
#include "minihost/services/nearest_points.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// t3gwnem's record: 8 doubles, the distance first, the direction from the third, the point from
// the sixth (places from 0).
constexpr std::size_t kRecordReals = 8;
constexpr std::size_t kDistanceAt = 0;
constexpr std::size_t kDirectionAt = 2;
constexpr std::size_t kPointAt = 5;

void put(double* record, std::size_t at, geometry::Vec3 v) {
  record[at] = v.x;
  record[at + 1] = v.y;
  record[at + 2] = v.z;
}

}  // namespace

// The record (8 doubles) of an element's point nearest the point element given: 1 the distance,
// 2 0, 3..5 the element's direction there (a curve's unit tangent, a plane's unit U x V of its
// own frame, another surface's unit normal, its own: not turned by a face's orientation; 0 at a
// point), 6..8 the point (a skin's or composite curve's on the nearest of its faces or
// components, a reference's on the element it names).
// With point 0 the distance is 0 and the point a reference point of the element
// (access::referencePointOf). An element without a nearest point (access::hasNearestPoint: a
// solid, a set, an annotation), or a reference naming one, fails with kNoNearestPoint, a point
// argument that is no point element with kBadArgument; the record is 0 after a failure.
int t3gwnem(const std::int32_t& model, const std::int32_t& element, const std::int32_t& point,
            double* record, std::int32_t& err) {
  const std::int32_t mh = model;
  const model::Id id = element, from = point;
  if (!record) return fail(err, code::kBadArgument);
  std::fill_n(record, kRecordReals, 0.0);
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (!access::hasNearestPoint(e->type)) return fail(err, code::kNoNearestPoint);
  std::optional<geometry::Vec3> p;
  if (from != 0) {
    p = access::pointIn(m, from, err);
    if (!p) return 1;
  }
  const geometry::Kernel& k = access::kernelOf(mh);
  const std::optional<access::ElementPoint> found =
      p ? access::nearestPointOf(*m, k, *e, *p, err) : access::referencePointOf(*m, k, *e, err);
  if (!found) return 1;
  record[kDistanceAt] = found->distance;
  put(record, kDirectionAt, found->direction);
  put(record, kPointAt, found->point);
  return 0;
}

// The skin (type 13) that carries a face (type 6 or 36), the first made of those that do
// (Model::skinOf); 0 when none does. Another element is a bad argument.
int t3grskf(const std::int32_t& model, const std::int32_t& face, std::int32_t& skin,
            std::int32_t& err) {
  const std::int32_t mh = model;  // read before the output, which may share them
  const model::Id id = face;
  skin = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* f = elementOf(m, id, err);
  if (!f) return 1;
  if (f->type != model::type::kFace && f->type != model::type::kSolidFace)
    return fail(err, code::kBadArgument);
  skin = m->skinOf(id);
  return 0;
}

}  // namespace minihost::svc
