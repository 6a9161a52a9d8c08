// Faces, boxes and placements for the annotation plane: the frame of a planar face of a solid, a
// face's working element, the box of an element's shape and a plane taking another's placement.
#include <algorithm>
#include <optional>

#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::faceCode;
using access::fail;
using access::kernelOf;
using access::modelOf;

namespace {

constexpr std::int32_t kNoWord = 0;  // the word gcwksb and gcwbox take

// Face `id` of a solid (host type 36); null with kNoElement when there is no such element and
// kBadArgument for another one.
const model::Element* solidFaceIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (e && e->type != model::type::kSolidFace) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// The kernel's box of an element's shape; for a skin (host type 13) or an element made of limits
// (a solid gcwvsf made), the box of the faces it is made of, each the kernel's (NotFound when it
// is made of none).
geometry::Result<geometry::BoundingBox> boxOfShape(const model::Model& m, const geometry::Kernel& k,
                                                   const model::Element& e, model::Id id) {
  const bool skin = e.type == model::type::kSkin;
  if (!skin && !m.hasLimits(id)) return k.boundingBox(id);
  const auto next = [&](model::Id after) {
    return skin ? m.nextSkinFace(id, after) : m.nextLimit(id, after);
  };
  geometry::Result<geometry::BoundingBox> box;
  for (std::optional<model::Id> part = next(0); part && *part != 0; part = next(*part)) {
    const geometry::Result<geometry::BoundingBox> b = k.boundingBox(*part);
    if (!b.ok()) return b;
    if (!box.ok()) {
      box = b;
      continue;
    }
    geometry::Vec3& lo = box.value.least;
    geometry::Vec3& hi = box.value.greatest;
    lo = {std::min(lo.x, b.value.least.x), std::min(lo.y, b.value.least.y),
          std::min(lo.z, b.value.least.z)};
    hi = {std::max(hi.x, b.value.greatest.x), std::max(hi.y, b.value.greatest.y),
          std::max(hi.z, b.value.greatest.z)};
  }
  return box;
}

}  // namespace

// The origin (a point of the face: its centroid when the face covers it, else one of its
// vertices) and the ViewAxisFrame of a planar face of a solid (host type 36), U x V its outward
// normal, as the kernel gives them (Kernel::faceFrame); both words 0. The word must be 0. A face
// of another surface fails with kNotPlanarFace, one the kernel holds no shape for with kNoShape,
// another element is a bad argument; nothing is written then but the two words.
int gcwksb(const std::int32_t& model, const std::int32_t& face, const std::int32_t& word,
           std::int32_t& word1, std::int32_t& word2, double* origin, double* frame,
           std::int32_t& err) {
  const std::int32_t handle = model, w = word;
  const model::Id id = face;
  word1 = word2 = 0;
  model::Model* m = modelOf(handle, err);
  if (!solidFaceIn(m, id, err)) return 1;
  if (w != kNoWord || !origin || !frame) return fail(err, code::kBadArgument);
  const geometry::Result<gdt::ViewAxisFrame> f = kernelOf(handle).faceFrame(id);
  if (f.status == geometry::Status::WrongKind) return fail(err, code::kNotPlanarFace);
  if (!f.ok()) return fail(err, faceCode(f.status));
  for (std::size_t i = 0; i < 3; ++i) origin[i] = f.value.origin(i);
  std::copy(f.value.values.begin(), f.value.values.end(), frame);
  return 0;
}

// The working element of a face of a solid (host type 36): a new face (host type 6) on the same
// kernel face, so that it keeps the face's extent and answers the face queries as the face does
// (girmat gives a planar one the face's frame, as gcwksb gives it), always temporary, in the
// current set; both words 0. The call takes a pending gictem as every creation does. A face the
// kernel holds no shape for fails with kNoShape, another element is a bad argument.
int gcwksf(const std::int32_t& model, const std::int32_t& face, std::int32_t& working,
           std::int32_t& word1, std::int32_t& word2, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = face;
  working = word1 = word2 = 0;
  model::Model* m = modelOf(handle, err);
  if (!solidFaceIn(m, id, err)) return 1;
  const geometry::Result<model::Id> made = kernelOf(handle).addFaceCopy(*m, id, true);
  if (!made.ok()) return fail(err, faceCode(made.status));
  working = creation.made(*m, made.value);
  return 0;
}

// The least and the greatest corner of the kernel's box of an element's shape (three values
// each), without the shape's tolerance: exact for planar and cylindrical faces and a solid of
// them; a skin's or a made solid's is the box of the faces it is made of. The word must be 0. An
// element without a bounded shape (an unbounded plane or surface, an element the kernel holds no
// shape for) fails with kNoBoundedShape; nothing is written then.
int gcwbox(const std::int32_t& model, const std::int32_t& element, const std::int32_t& word,
           double* least, double* greatest, std::int32_t& err) {
  const std::int32_t handle = model, w = word;
  const model::Id id = element;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  if (w != kNoWord || !least || !greatest) return fail(err, code::kBadArgument);
  const geometry::Result<geometry::BoundingBox> box = boxOfShape(*m, kernelOf(handle), *e, id);
  if (box.status == geometry::Status::NotFound || box.status == geometry::Status::WrongKind)
    return fail(err, code::kNoBoundedShape);
  if (!box.ok()) return fail(err, access::kernelCode(box.status));
  const geometry::Vec3 lo = box.value.least, hi = box.value.greatest;
  least[0] = lo.x;
  least[1] = lo.y;
  least[2] = lo.z;
  greatest[0] = hi.x;
  greatest[1] = hi.y;
  greatest[2] = hi.z;
  return 0;
}

// The target takes the source's placement: a host plane (type 4) the frame of a plane element
// (type 4 keeping a frame whose axes are not parallel), as its record and, for a free plane of
// the kernel, as its shape. Any other pair (a target or a source of another type, a target that
// is the working element of a face) fails with kNotTakenOver, a source plane without such a
// frame with kNotAPlane, and a passive target is refused with 5; nothing changes then.
int gicmat(const std::int32_t& model, const std::int32_t& target, const std::int32_t& source,
           std::int32_t& err) {
  const std::int32_t handle = model;
  const model::Id to = target, from = source;
  model::Model* m = modelOf(handle, err);
  const model::Element* t = elementIn(m, to, err);
  if (!t) return 1;
  const model::Element* s = elementIn(m, from, err);
  if (!s) return 1;
  geometry::Kernel& k = kernelOf(handle);
  if (t->type != model::type::kPlane || s->type != model::type::kPlane || k.isFace(to))
    return fail(err, code::kNotTakenOver);
  const std::optional<gdt::ViewAxisFrame> frame = access::planeFrameOf(*s);
  if (!frame) return fail(err, code::kNotAPlane);
  if (t->passive) return fail(err, code::kPassiveElement);
  if (!k.knows(to)) {
    m->setGeometry(to, {frame->values.begin(), frame->values.end()});
    return 0;
  }
  const geometry::Result<bool> moved = k.movePlane(*m, to, *frame);
  if (moved.status == geometry::Status::WrongKind) return fail(err, code::kNotTakenOver);
  if (!moved.ok()) return fail(err, access::kernelCode(moved.status));
  return 0;
}

}  // namespace minihost::svc
