// The sibling's geometry answers: kind and axis or plane geometry, the geometric elements of an
// association, the curve, edge, thread, surface-association and PointedSet answers, and nominal
// sizes.
#include <algorithm>
#include <cmath>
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
void appendGeometric(const model::Model& m, model::Id item, sibling::NewStack& out) {
  const model::Element* e = m.find(item);
  if (!e) return;
  if (!isSing(*e)) {
    out.push(item);
    return;
  }
  for (model::Id f : m.pointedSet(item))
    if (f != 0) out.push(f);
}

// The element a SING association over one element stands for (followed down), else the element.
model::Id underlying(const model::Model& m, model::Id id) {
  for (int depth = 0; depth < 8; ++depth) {
    const model::Element* e = m.find(id);
    if (!e || !isSing(*e)) return id;
    const model::Id only = sibling::onlyPointedItem(m, id);
    if (only == 0) return id;
    id = only;
  }
  return id;
}

struct PlaneOf {
  bool ok = false;
  geometry::Vec3 point, normal;  // normal unit, out of the material
};

// The plane of a plane face the kernel knows, or of a host plane element that holds one.
PlaneOf planeOf(const model::Model& m, const geometry::Kernel& k, model::Id id) {
  if (const model::Element* p = m.find(id);
      p && p->type == model::type::kPlane && p->geometry().size() >= kPlaneReals) {
    const auto& g = p->geometry();
    const double n = std::sqrt(g[3] * g[3] + g[4] * g[4] + g[5] * g[5]);
    if (!(n > 0.0)) return {};
    return {true, {g[0], g[1], g[2]}, {g[3] / n, g[4] / n, g[5] / n}};
  }
  const auto f = k.plane(id);
  if (!f.ok()) return {};
  return {true, f.value.point, f.value.normal};
}

double dot(const geometry::Vec3& a, const geometry::Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Size {
  bool ok = false;
  double size1 = 0.0, size2 = 0.0;
  std::int32_t sign = 0;
};

// The width of two parallel planes facing opposite ways: their distance, sign -1 when each faces
// the other (a slot), 1 when they face away from each other (a tab). Anything else has no size.
Size widthOf(const model::Model& m, const geometry::Kernel& k, model::Id a, model::Id b) {
  const PlaneOf pa = planeOf(m, k, underlying(m, a)), pb = planeOf(m, k, underlying(m, b));
  if (!pa.ok || !pb.ok) return {};
  const geometry::Vec3 n = pa.normal, q = pb.normal;
  const geometry::Vec3 c{n.y * q.z - n.z * q.y, n.z * q.x - n.x * q.z, n.x * q.y - n.y * q.x};
  if (std::sqrt(dot(c, c)) > std::sin(geometry::kAngularTolerance) || dot(n, q) >= 0.0) return {};
  const geometry::Vec3 ab{pb.point.x - pa.point.x, pb.point.y - pa.point.y,
                          pb.point.z - pa.point.z};
  const double d = dot(ab, n);
  if (std::abs(d) <= m.tolerances[0]) return {};
  return {true, std::abs(d), std::abs(d), d > 0.0 ? -1 : 1};
}

// The nominal size of one element: a fixture's (set on it, else on the element a SING over one
// stands for), a cylinder's diameter (a SING over one cylinder answers for it), or the width of a
// pair association over two planes.
Size sizeOf(const model::Model& m, const geometry::Kernel& k, model::Id id) {
  const model::Id face = underlying(m, id);
  for (model::Id given : {id, face})
    if (const model::Model::NominalSize* s = m.nominalSizeOverride(given))
      return {true, s->size1, s->size2, s->sign};
  if (const auto c = k.cylinder(face); c.ok())
    return {true, 2.0 * c.value.radius, 2.0 * c.value.radius, c.value.hole ? -1 : 1};
  const model::Element* e = m.find(id);
  if (e && sibling::isTolerancingElement(*e) && e->subtype >= gdt::kind::kTtrs &&
      e->subtype <= gdt::kind::kTtr3) {
    const model::TargetView items = m.pointedSet(id);
    if (items.size() == 2) return widthOf(m, k, items[0], items[1]);
  }
  return {};
}

}  // namespace

// The kind and geometry of an element, from the kernel: a plane face gives kind 2 and its plane,
// a cylinder, cone, torus or surface of revolution kind 3 and its axis (g3(1) a cylinder's
// radius), a sphere kind 1 and its centre; a SING association answers for its first face. A host
// plane element (type 4) whose geometry holds a point and a normal gives kind 2 with them. Other
// elements give kind 0. The words tell which of plane (word 1), axis (word 2) and point (word 3)
// the arrays hold; each array holds 3 doubles, zero where unused. Geometry a fixture gave the
// element (GivenGeometry) comes first.
int gt3xeg(const std::int32_t& model, const std::int32_t& element, std::int32_t& kind,
           std::int32_t& word1, std::int32_t& word2, std::int32_t& word3, double* g1, double* g2,
           double* g3, std::int32_t& err) {
  model::Id id = element;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (!g1 || !g2 || !g3) return fail(err, code::kBadArgument);
  kind = kNoGeometry;
  word1 = word2 = word3 = 0;
  std::fill(g1, g1 + 3, 0.0);
  std::fill(g2, g2 + 3, 0.0);
  std::fill(g3, g3 + 3, 0.0);
  if (const model::GivenGeometry& given = e->sibling().answers.geometry; given.kind >= 0) {
    kind = given.kind;
    word1 = given.words[0];
    word2 = given.words[1];
    word3 = given.words[2];
    std::copy(given.values.begin(), given.values.begin() + 3, g1);
    std::copy(given.values.begin() + 3, given.values.begin() + 6, g2);
    std::copy(given.values.begin() + 6, given.values.end(), g3);
    return 0;
  }
  if (isSing(*e)) {
    const model::TargetView faces = m->pointedSet(id);
    id = faces.empty() ? 0 : faces.front();
  }
  if (const model::Element* p = m->find(id);
      p && p->type == model::type::kPlane && p->geometry().size() >= kPlaneReals) {
    kind = kPlaneKind;
    word1 = 1;
    std::copy(p->geometry().begin(), p->geometry().begin() + 3, g1);
    std::copy(p->geometry().begin() + 3, p->geometry().begin() + 6, g2);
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
    default: break;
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
  if (!elementOf(m, id, err)) return 1;
  sibling::NewStack out;
  for (model::Id item : m->pointedSet(id)) appendGeometric(*m, item, out);
  stack = out.keepOrNone();
  return 0;
}

// Whether the element is a closed curve: the kernel shows no curves, so a fixture sets it.
int t3gqcvc(const std::int32_t& model, const std::int32_t& element, std::int32_t& closed,
            std::int32_t& err) {
  const model::Id id = element;
  closed = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  closed = e->sibling().answers.closedCurve;
  return 0;
}

// The edge flag (1: the element lies on edges of toleranced geometry) and two bounding edges
// (0 when none). Unless a fixture set the flag, it is 1 for an edge of a solid the kernel knows
// (one that bounds faces of it, whatever its curve) or a vertex the kernel made from a solid, 0
// otherwise.
int t3gqedg(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
            std::int32_t& edge1, std::int32_t& edge2, std::int32_t& err) {
  const model::Id id = element;
  flag = edge1 = edge2 = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::SiblingAnswers& a = e->sibling().answers;
  if (a.edgeFlag >= 0) {
    flag = a.edgeFlag;
  } else {
    const geometry::Kernel& k = *Host::current().kernel(model);
    const auto faces = k.facesOfEdge(id);
    const bool vertex =
        e->type == geometry::kVertexType && e->subtype == geometry::kVertexSubtype && k.knows(id);
    flag = (faces.ok() && !faces.value.empty()) || vertex ? 1 : 0;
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
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::ThreadData& t = e->sibling().answers.thread;
  thread = m->find(t.element) ? t.element : 0;
  reference = m->find(t.reference) ? t.reference : 0;
  defined = t.defined;
  value = t.value;
  return 0;
}

// Whether the element is a surface association (sibling::isSurfaceAssociation): 1 or 0.
int gt3xsa(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
           std::int32_t& err) {
  const model::Id id = element;
  flag = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  flag = sibling::isSurfaceAssociation(*m, id) ? 1 : 0;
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

// The nominal sizes of an element (mode 1, elements[0]) or of a pair (mode 2, elements[0] and
// elements[1]). Mode 1: the sizes and sign a fixture set (setNominalSize) on the element, or on
// the one element a SING over one stands for; else a cylinder's diameter twice, with sign -1 for
// a hole and 1 for a shaft, from the kernel (a SING over one cylinder answers for it); else, for
// a TTRS or TTR1..TTR3 over two planes, their width as mode 2 gives it. Mode 2: two parallel
// planes facing opposite ways (faces the kernel knows or host plane elements; a SING over one
// stands for it) give their distance twice, sign -1 when they face each other (a slot), 1 when
// they face away (a tab). An element or pair with no such size is a bad argument. The sizes are
// written 0 at entry; the in/out word becomes the sign only on success. The two words in are not
// used.
int t3gxdim(const std::int32_t& model, const std::int32_t& mode, const std::int32_t* elements,
            const std::int32_t& /*word1*/, const std::int32_t& /*word2*/, std::int32_t& word,
            double* sizes, std::int32_t& err) {
  const std::int32_t how = mode;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (!elements || !sizes || (how != 1 && how != 2)) return fail(err, code::kBadArgument);
  const model::Id a = elements[0], b = how == 2 ? elements[1] : 0;
  sizes[0] = sizes[1] = 0.0;
  if (!elementOf(*m, a, err) || (how == 2 && !elementOf(*m, b, err))) return 1;
  const geometry::Kernel& k = *Host::current().kernel(model);
  const Size s = how == 1 ? sizeOf(*m, k, a) : widthOf(*m, k, a, b);
  if (!s.ok) return fail(err, code::kBadArgument);
  sizes[0] = s.size1;
  sizes[1] = s.size2;
  word = s.sign;
  return 0;
}

}  // namespace minihost::svc

namespace minihost::sibling {

namespace {

// How deep the rule follows associations of associations (a cycle stops there).
constexpr int kAssociationDepth = 8;

bool surfaceAssociation(const model::Model& m, model::Id id, int depth) {
  const model::Element* e = m.find(id);
  if (!e) return false;
  if (const std::int32_t given = e->sibling().answers.surfaceAssociation; given >= 0)
    return given == 1;
  if (!isTolerancingElement(*e)) return false;
  if (e->sibling().counters.classWord < 0) return true;
  const model::TargetView items = m.pointedSet(id);
  if (items.empty() || depth >= kAssociationDepth) return false;
  return std::all_of(items.begin(), items.end(), [&](model::Id item) {
    const model::Element* p = m.find(item);
    if (!p) return false;
    switch (p->type) {
      case model::type::kSurface:
      case model::type::kFace:
      case model::type::kSkin:
      case model::type::kSolidFace: return true;
      default: return surfaceAssociation(m, item, depth + 1);
    }
  });
}

}  // namespace

// A surface association: a live TolerancingElement (host type 130 or 40) whose class word X is
// below 0 (a display record GT3WS1 writes), or whose PointedSet holds only surfaces, faces,
// skins and faces of a solid (host types 5, 6, 13, 36) and associations that are surface
// associations themselves. Anything else is none: an element that is no TolerancingElement, one
// over points, lines, curves, circles, plane elements or references, one with an empty
// PointedSet. A fixture's answer for an element (SiblingAnswers::surfaceAssociation, 0 or 1)
// comes first, for that element and for it as an item of another.
bool isSurfaceAssociation(const model::Model& m, model::Id id) {
  return surfaceAssociation(m, id, 0);
}

}  // namespace minihost::sibling
