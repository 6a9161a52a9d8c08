// Paths: the elements related to a path, the elements made from a path and one of them, the walk
// of an element's limits and the element a path designates.
//
// A made element stands for faces: a skin of face copies, or a solid copy whose limits are face
// copies. Each face copy is bound in the geometry kernel to its original's face and carries the
// original's base surface, so that it is cut as the face is and its base surface outlives it.
#include <algorithm>
#include <optional>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;
using access::newStackOf;

namespace {

bool isFace(const model::Element& e) {
  return e.type == model::type::kSolidFace || e.type == model::type::kFace;
}

// The faces an element made from `related` stands for, with their senses: a face itself, a
// skin's faces, a solid's limits when it was made, else the faces the kernel gives it; null with
// the code for an element of another type or a solid the kernel holds no shape for.
std::optional<std::vector<model::SkinFace>> originalsOf(const model::Model& m,
                                                        const geometry::Kernel& k,
                                                        const model::Element& related,
                                                        std::int32_t& err) {
  std::vector<model::SkinFace> faces;
  if (isFace(related)) {
    faces.push_back({related.id, 1});
  } else if (related.type == model::type::kSkin) {
    faces = m.skinFaces(related.id);
  } else if (related.type == model::type::kTopology) {
    std::vector<model::Id> ids = m.limits(related.id);
    if (!m.hasLimits(related.id)) {
      auto known = k.facesOf(related.id);
      if (!known.ok()) {
        err = code::kNoShape;
        return std::nullopt;
      }
      ids = std::move(known.value);
    }
    for (const model::Id f : ids) faces.push_back({f, 1});
  } else {
    err = code::kBadArgument;
    return std::nullopt;
  }
  return faces;
}

// The edge of a face of a solid after `previous` (0: the first) among the edges the kernel gives
// it: 0 past the last (a face the kernel does not know has none), null for a previous that is
// none of them.
std::optional<model::Id> edgeAfter(const geometry::Kernel* k, model::Id face, model::Id previous) {
  std::vector<model::Id> edges;
  if (k)
    if (auto known = k->edgesOf(face); known.ok()) edges = std::move(known.value);
  auto at = edges.begin();
  if (previous != 0) {
    at = std::find(edges.begin(), edges.end(), previous);
    if (at == edges.end()) return std::nullopt;
    ++at;
  }
  return at == edges.end() ? 0 : *at;
}

}  // namespace

// The related elements of an element (Model::setRelatedElements, which girrski reads), in order,
// as a new 4-byte stack owned by the caller; 0 when it has none.
int girkrs(const std::int32_t& model, const std::int32_t& element, std::int32_t& stack,
           std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  stack = 0;
  if (!e) return 1;
  const std::vector<model::Id> related = m->relatedElements(id);
  if (!related.empty()) stack = newStackOf(related);
  return 0;
}

// An element made from a path element and one of its related elements, temporary when gictem or
// gictmm asked for it (one flag for all it makes), in the current set: for a face (host type 36
// or 6) a skin (type 13) of one face copy (type 6); for a skin a skin of copies of its faces, with
// their senses; for a solid (type 35) a solid of its subtype whose limits (gislim) are copies of
// its faces. Each copy is bound to its original's face in the kernel and carries the original's
// base surface (girbas gives the same element for both). The path element must be live; what is
// made depends on the related element alone. Another type of related element, or a face of it
// that is no face, is a bad argument; one the kernel holds no shape for fails with kNoShape, and
// nothing is made.
int gcwvsf(const std::int32_t& model, const std::int32_t& path, const std::int32_t& related,
           std::int32_t& made, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;  // read before the output, which may share them
  const model::Id p = path, r = related;
  made = 0;
  model::Model* m = modelOf(handle, err);
  if (!elementIn(m, p, err)) return 1;
  const model::Element* e = elementIn(m, r, err);
  if (!e) return 1;
  geometry::Kernel& k = *Host::current().kernel(handle);
  const std::optional<std::vector<model::SkinFace>> originals = originalsOf(*m, k, *e, err);
  if (!originals) return 1;
  for (const model::SkinFace& f : *originals) {
    if (!isFace(*m->find(f.face))) return fail(err, code::kBadArgument);
    if (!k.knows(f.face)) return fail(err, code::kNoShape);
  }
  const bool temporary = creation.temporary();
  std::vector<model::SkinFace> copies;
  for (const model::SkinFace& f : *originals) {
    const geometry::Result<model::Id> copy = k.addFaceCopy(*m, f.face, temporary);
    if (!copy.ok()) {
      for (const model::SkinFace& c : copies) m->erase(c.face);
      return fail(err, code::kServiceFault);
    }
    m->setBaseSurface(copy.value, m->baseSurface(f.face));
    copies.push_back({creation.made(*m, copy.value), f.sense});
  }
  model::Id out = 0;
  if (e->type == model::type::kTopology) {
    out = m->create(model::type::kTopology, e->subtype, 0, temporary);
    std::vector<model::Id> limits;
    for (const model::SkinFace& c : copies) limits.push_back(c.face);
    m->setLimits(out, std::move(limits));
  } else {
    out = m->create(model::type::kSkin, 0, 0, temporary);
    m->setSkinFaces(out, std::move(copies));
  }
  made = creation.made(*m, out);
  return 0;
}

// The limit of an element after `previous` (0: the first); end 1 and next 0 past the last. A
// skin's limits are its faces and a made solid's (gcwvsf) its face copies, each once in order; a
// face of a solid (host type 36) has its edges as the kernel gives them; a face copy and every
// other element have none, so that their walk ends at once. A previous that is no limit of the
// element fails with kNotALimit. A step of a skin or a made solid costs O(log n), one of a face
// the walk of that face's edges.
int gislim(const std::int32_t& model, const std::int32_t& element, const std::int32_t& previous,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = element, prev = previous;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  next = 0;
  end = 1;
  if (!e) return 1;
  std::optional<model::Id> found;
  if (e->type == model::type::kSkin) found = m->nextSkinFace(id, prev);
  else if (m->hasLimits(id)) found = m->nextLimit(id, prev);
  else if (e->type == model::type::kSolidFace)
    found = edgeAfter(Host::current().kernel(handle), id, prev);
  else if (prev == 0) found = 0;
  if (!found) return fail(err, code::kNotALimit);
  if (*found == 0) return 0;
  next = *found;
  end = 0;
  return 0;
}

// The element the path of a face of a solid designates (Model::setPathDesignation), as item 1 of
// a new 4-byte stack owned by the caller; 0 when it designates none. The decoded element is the
// one lecpts gives (the face itself in this host); both must be live in the host's model, and
// the designated element must be a face of a solid (host type 36).
int itmxpth(const std::int32_t& decoded, const std::int32_t& designated, std::int32_t& stack,
            std::int32_t& err) {
  const model::Id d = decoded, face = designated;  // read before the output, which may share them
  model::Model* m = &Host::current().model();
  stack = 0;
  if (!elementIn(m, d, err)) return 1;
  const model::Element* f = elementIn(m, face, err);
  if (!f) return 1;
  if (f->type != model::type::kSolidFace) return fail(err, code::kBadArgument);
  if (const model::Id target = m->pathDesignation(face); target != 0) stack = newStackOf({target});
  return 0;
}

}  // namespace minihost::svc
