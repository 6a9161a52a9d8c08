// The sibling's geometry answers: kind and axis or plane geometry, the geometric elements of an
// association, and the curve, edge, thread, surface-association and PointedSet answers.
#include <algorithm>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

constexpr std::int32_t kSing = 1;  // subtype of a SING association

// gt3xeg's kinds: what the geometry arrays hold.
constexpr std::int32_t kNoGeometry = 0;
constexpr std::int32_t kPointKind = 1;  // g1 the point
constexpr std::int32_t kPlaneKind = 2;  // g1 a point of the plane, g2 its unit normal
constexpr std::int32_t kAxisKind = 3;   // g1 a point of the axis, g2 its unit direction

// A host plane element's geometry: a point of it, then its normal.
constexpr std::size_t kPlaneReals = 6;

bool isSing(const model::Element& e) {
  return sibling::isTolerancingElement(e) && e.subtype == kSing;
}

void put(double* g, const geometry::Vec3& v) {
  g[0] = v.x;
  g[1] = v.y;
  g[2] = v.z;
}

// The geometric elements behind one PointedSet item: a SING association's faces, or the item.
void appendGeometric(const model::Model& m, model::Id item, std::vector<model::Id>& out) {
  const model::Element* e = m.find(item);
  if (!e) return;
  if (!isSing(*e)) {
    out.push_back(item);
    return;
  }
  for (model::Id f : m.pointedSet(item))
    if (f != 0) out.push_back(f);
}

}  // namespace

// The kind and geometry of an element, from the kernel: a plane face gives kind 2 and its plane,
// a cylinder, cone, torus or surface of revolution kind 3 and its axis (g3(1) a cylinder's
// radius), a sphere kind 1 and its centre; a SING association answers for its first face. A host
// plane element (type 4) whose geometry holds a point and a normal gives kind 2 with them. Other
// elements give kind 0. The words tell which of plane (word 1), axis (word 2) and point (word 3)
// the arrays hold; each array holds 3 doubles, zero where unused.
int gt3xeg(const std::int32_t& model, const std::int32_t& element, std::int32_t& kind,
           std::int32_t& word1, std::int32_t& word2, std::int32_t& word3, double* g1, double* g2,
           double* g3, std::int32_t& err) {
  model::Id id = element;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::Element* e = m ? elementOf(*m, id, err) : nullptr;
  if (!e) return 1;
  if (!g1 || !g2 || !g3) return fail(err, code::kBadArgument);
  kind = kNoGeometry;
  word1 = word2 = word3 = 0;
  std::fill(g1, g1 + 3, 0.0);
  std::fill(g2, g2 + 3, 0.0);
  std::fill(g3, g3 + 3, 0.0);
  if (isSing(*e)) {
    const std::vector<model::Id> faces = m->pointedSet(id);
    id = faces.empty() ? 0 : faces.front();
  }
  if (const model::Element* p = m->find(id);
      p && p->type == model::type::kPlane && p->geometry.size() >= kPlaneReals) {
    kind = kPlaneKind;
    word1 = 1;
    std::copy(p->geometry.begin(), p->geometry.begin() + 3, g1);
    std::copy(p->geometry.begin() + 3, p->geometry.begin() + 6, g2);
    return 0;
  }
  const geometry::Kernel* k = Host::current().kernel(model);
  const auto f = k->feature(id);
  if (!f.ok()) return 0;
  switch (f.value.kind) {
    case geometry::SurfaceKind::Plane:
      kind = kPlaneKind;
      word1 = 1;
      put(g1, f.value.point);
      put(g2, f.value.direction);
      break;
    case geometry::SurfaceKind::Cylinder:
    case geometry::SurfaceKind::Cone:
    case geometry::SurfaceKind::Torus:
    case geometry::SurfaceKind::Revolution:
      kind = kAxisKind;
      word2 = 1;
      put(g1, f.value.point);
      put(g2, f.value.direction);
      if (const auto c = k->cylinder(id); c.ok()) g3[0] = c.value.radius;
      break;
    case geometry::SurfaceKind::Sphere:
      kind = kPointKind;
      word3 = 1;
      put(g1, f.value.point);
      break;
    default:
      break;
  }
  return 0;
}

// The geometric elements of an owner in PointedSet order (a SING association item gives its
// faces), as a new 4-byte stack owned by the caller, 0 when none. The flag and word in are not
// used; the scratch word is set to 0.
int gt3weg(const std::int32_t& model, const std::int32_t& element, const std::int32_t& /*flag*/,
           const std::int32_t& /*word*/, std::int32_t& stack, std::int32_t& scratch,
           std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  stack = 0;
  scratch = 0;
  model::Model* m = modelOf(model, err);
  if (!m || !elementOf(*m, id, err)) return 1;
  std::vector<model::Id> out;
  for (model::Id item : m->pointedSet(id)) appendGeometric(*m, item, out);
  stack = sibling::newIdStack(out);
  return 0;
}

// Whether the element is a closed curve: the kernel shows no curves, so a fixture sets it.
int t3gqcvc(const std::int32_t& model, const std::int32_t& element, std::int32_t& closed,
            std::int32_t& err) {
  const model::Id id = element;
  closed = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = m ? elementOf(*m, id, err) : nullptr;
  if (!e) return 1;
  closed = e->sibling().answers.closedCurve;
  return 0;
}

// The edge flag (1: the element lies on edges of toleranced geometry) and two bounding edges
// (0 when none). Unless a fixture set the flag, it is 1 for an edge or a vertex the kernel made
// from a solid, 0 otherwise.
int t3gqedg(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
            std::int32_t& edge1, std::int32_t& edge2, std::int32_t& err) {
  const model::Id id = element;
  flag = edge1 = edge2 = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = m ? elementOf(*m, id, err) : nullptr;
  if (!e) return 1;
  const model::SiblingAnswers& a = e->sibling().answers;
  if (a.edgeFlag >= 0) {
    flag = a.edgeFlag;
  } else {
    const bool solidPart = e->type == geometry::kEdgeType ||
                           (e->type == geometry::kVertexType && e->subtype == geometry::kVertexSubtype);
    flag = solidPart && Host::current().kernel(model)->knows(id) ? 1 : 0;
  }
  edge1 = m->find(a.boundingEdges[0]) ? a.boundingEdges[0] : 0;
  edge2 = m->find(a.boundingEdges[1]) ? a.boundingEdges[1] : 0;
  return 0;
}

// The thread data of an element: thread element, reference element, defined flag (1 when a
// value is set; the thread flag) and the value. All 0 unless a fixture set them.
int t3grthv(const std::int32_t& model, const std::int32_t& element, std::int32_t& thread,
            std::int32_t& reference, std::int32_t& defined, double& value, std::int32_t& err) {
  const model::Id id = element;
  thread = reference = defined = 0;
  value = 0.0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = m ? elementOf(*m, id, err) : nullptr;
  if (!e) return 1;
  const model::ThreadData& t = e->sibling().answers.thread;
  thread = m->find(t.element) ? t.element : 0;
  reference = m->find(t.reference) ? t.reference : 0;
  defined = t.defined;
  value = t.value;
  return 0;
}

// Whether the element is a surface association: 1 or 0 as a fixture set it, 0 by default (and
// so for every element the module creates).
int gt3xsa(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
           std::int32_t& err) {
  const model::Id id = element;
  flag = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = m ? elementOf(*m, id, err) : nullptr;
  if (!e) return 1;
  flag = e->sibling().answers.surfaceAssociation;
  return 0;
}

// The PointedSet answer of a classification: the host's answer, 1 unless a fixture set another;
// the classification words are not looked at.
int t3gqceg(const std::int32_t& /*featureCase*/, const std::int32_t& /*featureClass*/,
            const std::int32_t& /*featureCode*/, const std::int32_t& /*countWord*/,
            const std::int32_t& /*type*/, const std::int32_t& /*subtype*/,
            const std::int32_t& /*int2*/, std::int32_t& answer, std::int32_t& /*err*/) {
  answer = Host::current().pointedSetAnswer;
  return 0;
}

}  // namespace minihost::svc
