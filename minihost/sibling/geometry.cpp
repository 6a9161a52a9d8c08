// The sibling's geometry answers: kind and axis or plane geometry, feature records, plane frames
// of a direction, curve kinds, the geometric elements of an association and the element derived
// from one, the curve, edge, thread, surface-association and PointedSet answers, nominal sizes,
// the circles of supports, the relations of records, topology codes and the finalising of
// elements made for a call.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/sibling/geometry.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;
namespace vec = geometry::vec;

namespace {

constexpr std::int32_t kSing = 1;  // subtype of a SING association

// gt3xeg's kinds: what the geometry arrays hold.
constexpr std::int32_t kNoGeometry = 0;
constexpr std::int32_t kPointKind = 1;  // g1 the point
constexpr std::int32_t kPlaneKind = 2;  // g1 a point of the plane, g2 its unit normal
constexpr std::int32_t kAxisKind = 3;   // g1 a point of the axis, g2 its unit direction

constexpr std::int32_t kFirstGeometric = 1;  // gt3weg: the first geometric element, no stack

bool isSing(const model::Element& e) {
  return sibling::isTolerancingElement(e) && e.subtype == kSing;
}

void put(double* g, const geometry::Vec3& v) {
  g[0] = v.x;
  g[1] = v.y;
  g[2] = v.z;
}

// Calls `take` with each geometric element of `id` in order until it answers false: an element
// that is no TolerancingElement is its own; an association's are its PointedSet's items, a SING
// item giving its faces, an erased item none.
template <class F>
void forEachGeometric(const model::Model& m, model::Id id, const model::Element& e, F take) {
  if (!sibling::isTolerancingElement(e)) {
    take(id);
    return;
  }
  for (model::Id item : m.pointedSet(id)) {
    const model::Element* p = m.find(item);
    if (!p) continue;
    if (!isSing(*p)) {
      if (!take(item)) return;
      continue;
    }
    for (model::Id f : m.pointedSet(item))
      if (f != 0 && !take(f)) return;
  }
}

using sibling::PlaneElement;
using sibling::planeElementOf;
using sibling::underlying;

struct PlaneOf {
  bool ok = false;
  geometry::Vec3 point, normal;  // normal unit, out of the material
};

// The plane of a plane face the kernel knows, or of a host plane element whose frame spans one.
PlaneOf planeOf(const model::Model& m, const geometry::Kernel& k, model::Id id) {
  if (const model::Element* p = m.find(id); p && p->type == model::type::kPlane) {
    const PlaneElement plane = planeElementOf(*p);
    if (!plane.frame || vec::length(plane.normal) == 0.0) return {};
    return {true, plane.origin, plane.normal};
  }
  const auto f = k.plane(id);
  if (!f.ok()) return {};
  return {true, f.value.point, f.value.normal};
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
  const geometry::Vec3 c = vec::cross(n, q);
  if (vec::length(c) > std::sin(geometry::kAngularTolerance) || vec::dot(n, q) >= 0.0) return {};
  const geometry::Vec3 ab{pb.point.x - pa.point.x, pb.point.y - pa.point.y,
                          pb.point.z - pa.point.z};
  const double d = vec::dot(ab, n);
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

// ---- Feature records (gt3xbm) and curve kinds (t3gxcvt) ----

// How many stand-ins gt3xbm follows (a SING for its first item, a reference for what it names)
// before it gives up: a cycle stops there.
constexpr int kStandInDepth = 8;

// An element's answer to gt3xbm: its GeometricKind and its feature record.
struct Feature {
  std::int32_t kind = gdt::geometric::kNone;
  gdt::FeatureRecord record;
};

Feature featureOfKind(std::int32_t kind, std::int32_t subKind) {
  Feature f;
  f.kind = kind;
  f.record.value(gdt::FeatureRecord::kCount) = subKind;
  return f;
}

void putAt(gdt::FeatureRecord& r, std::size_t k, const geometry::Vec3& v) {
  gdt::setTriple(r, k, {v.x, v.y, v.z});
}

geometry::Vec3 toVec3(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }

bool spansDirection(const geometry::Vec3& v) {
  const double n = vec::length(v);
  return n > 0.0 && std::isfinite(n);
}

// The first n values of a geometry as a record of n values; false when it holds fewer.
template <class Record>
bool recordOf(const std::vector<double>& g, Record& out) {
  if (g.size() < Record::kCount) return false;
  std::copy(g.begin(), g.begin() + Record::kCount, out.values.begin());
  return true;
}

// What the geometry of an element of host type `type` holds: a point's three values, a line
// record (a line, or a curve of type 3 with the eight values of one: a straight curve), a circle
// record (a circle, or a curve of more values: an arc), a plane's frame.
enum class Held { None, Point, Line, Circle, Frame };
Held heldBy(std::int32_t type, const std::vector<double>& g) {
  switch (type) {
    case model::type::kPoint: return g.size() >= geometry::kPointReals ? Held::Point : Held::None;
    case model::type::kLine: return g.size() >= geometry::kLineReals ? Held::Line : Held::None;
    case model::type::kCurve:
      if (g.size() == geometry::kLineReals) return Held::Line;
      [[fallthrough]];
    case model::type::kCircle:
      return g.size() >= geometry::kCircleReals ? Held::Circle : Held::None;
    case model::type::kPlane: return g.size() >= geometry::kPlaneReals ? Held::Frame : Held::None;
    default: return Held::None;
  }
}
bool isStraightCurve(const model::Element& e) {
  return e.type == model::type::kCurve && heldBy(e.type, e.geometry()) == Held::Line;
}

Feature pointFeature(const geometry::Vec3& p) {
  Feature f = featureOfKind(gdt::geometric::kPoint, gdt::subkind::kNone);
  putAt(f.record, 1, p);
  return f;
}

Feature planeFeature(const geometry::Vec3& normal, const geometry::Vec3& point) {
  Feature f = featureOfKind(gdt::geometric::kPlane, gdt::subkind::kPlane);
  putAt(f.record, 1, vec::unit(normal));
  putAt(f.record, 5, point);
  return f;
}

// What a line record gives: its unit direction, its start point (point + start x direction)
// and its signed length (end - start); false for a record without a direction.
struct Run {
  geometry::Vec3 direction, start;
  double length = 0.0;
};
bool runOf(const gdt::LineRecord& r, Run& out) {
  const geometry::Vec3 d = toVec3(r.direction());
  if (!spansDirection(d)) return false;
  const geometry::Vec3 u = vec::unit(d), p = toVec3(r.point());
  out = {u,
         {p.x + r.start() * u.x, p.y + r.start() * u.y, p.z + r.start() * u.z},
         r.end() - r.start()};
  return true;
}

// A line record as a line feature: the way it runs from its start, and its length.
Feature lineFeature(const gdt::LineRecord& r) {
  Run run;
  if (!runOf(r, run)) return {};
  const double sense = run.length < 0.0 ? -1.0 : 1.0;
  const geometry::Vec3& u = run.direction;
  Feature f = featureOfKind(gdt::geometric::kLine, gdt::subkind::kNone);
  putAt(f.record, 1, {sense * u.x, sense * u.y, sense * u.z});
  putAt(f.record, 4, run.start);
  f.record.value(8) = std::abs(run.length);
  return f;
}

Feature circleFeature(const gdt::CircleRecord& r) {
  const geometry::Vec3 n = toVec3(r.normal());
  if (!spansDirection(n)) return {};
  Feature f = featureOfKind(gdt::geometric::kRevolution, gdt::subkind::kCircle);
  putAt(f.record, 1, vec::unit(n));
  putAt(f.record, 4, toVec3(r.centre()));
  f.record.value(7) = r.radius();
  return f;
}

// Every axis through a sphere's centre is one of its axes: its record gives the model's z axis.
constexpr geometry::Vec3 kSphereAxis{0, 0, 1};

// The feature of a face the kernel knows (or of a base surface, which answers as its face): a
// plane, or a cylinder, cone or sphere as a surface of revolution; nothing for another surface
// or an element that is no face.
Feature faceFeature(const geometry::Kernel& k, model::Id face) {
  const auto kind = k.surfaceKind(face);
  if (!kind.ok()) return {};
  switch (kind.value) {
    case geometry::SurfaceKind::Plane: {
      const auto p = k.plane(face);
      return p.ok() ? planeFeature(p.value.normal, p.value.point) : Feature{};
    }
    case geometry::SurfaceKind::Cylinder: {
      const auto c = k.cylinder(face);
      const auto ends = k.axialRange(face);
      if (!c.ok() || !ends.ok()) return {};
      Feature f = featureOfKind(gdt::geometric::kRevolution, gdt::subkind::kCylinder);
      putAt(f.record, 1, c.value.axisDirection);
      putAt(f.record, 4, c.value.axisPoint);
      f.record.value(7) = c.value.radius;
      f.record.value(8) = ends.value.low;
      f.record.value(9) = ends.value.high;
      return f;
    }
    case geometry::SurfaceKind::Cone: {
      const auto axis = k.feature(face);
      const auto angle = k.coneHalfAngle(face);
      const auto ends = k.axialRange(face);
      if (!axis.ok() || !angle.ok() || !ends.ok()) return {};
      Feature f = featureOfKind(gdt::geometric::kRevolution, gdt::subkind::kCone);
      putAt(f.record, 1, axis.value.direction);
      putAt(f.record, 4, axis.value.point);  // the apex
      f.record.value(7) = angle.value;
      f.record.value(8) = ends.value.low;
      f.record.value(9) = ends.value.high;
      return f;
    }
    case geometry::SurfaceKind::Sphere: {
      const auto centre = k.feature(face);
      const auto radius = k.sphereRadius(face);
      if (!centre.ok() || !radius.ok()) return {};
      Feature f = featureOfKind(gdt::geometric::kRevolution, gdt::subkind::kSphere);
      putAt(f.record, 1, kSphereAxis);
      putAt(f.record, 4, centre.value.point);
      f.record.value(7) = radius.value;
      return f;
    }
    default: return {};
  }
}

// What gt3xbm answers for an element: a fixture's answer, set on it or on an element it stands
// for; the record a point, a line or straight curve, a circle or arc, or a plane element holds,
// or that a reference keeps; a face's or base surface's from the kernel. A SING stands for its
// first item, a reference naming an element for that element.
Feature featureOf(const model::Model& m, const geometry::Kernel& k, model::Id id) {
  for (int depth = 0; depth < kStandInDepth; ++depth) {
    const model::Element* e = m.find(id);
    if (!e) return {};
    if (const model::GivenFeature& given = e->sibling().answers.feature; given.kind >= 0) {
      Feature f;
      f.kind = given.kind;
      f.record.values = given.record;
      return f;
    }
    if (isSing(*e)) {
      const model::TargetView items = m.pointedSet(id);
      id = items.empty() ? 0 : items.front();
      continue;
    }
    if (e->type == model::type::kReference && e->subtype == model::Model::kNamingReference) {
      id = m.referenceTarget(id);
      continue;
    }
    // A reference that keeps a record has the host type of what it keeps as its subtype.
    const std::int32_t type = e->type == model::type::kReference ? e->subtype : e->type;
    const std::vector<double>& g = e->geometry();
    switch (heldBy(type, g)) {
      case Held::Point: return pointFeature({g[0], g[1], g[2]});
      case Held::Line: {
        gdt::LineRecord r;
        return recordOf(g, r) ? lineFeature(r) : Feature{};
      }
      case Held::Circle: {
        gdt::CircleRecord r;
        return recordOf(g, r) ? circleFeature(r) : Feature{};
      }
      case Held::Frame: {
        const PlaneElement plane = sibling::framePlane(g);
        return spansDirection(plane.normal) ? planeFeature(plane.normal, plane.origin) : Feature{};
      }
      case Held::None: break;
    }
    return faceFeature(k, id);
  }
  return {};
}

// The one body of gt3xbm and gt3xbm2.
int featureAnswer(std::int32_t mh, model::Id id, double* record, std::int32_t& kind,
                  std::int32_t& subKind, std::int32_t& word9, std::int32_t& word10,
                  std::int32_t& err) {
  kind = subKind = word9 = word10 = 0;
  if (record) std::fill(record, record + gdt::FeatureRecord::kCount, 0.0);
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (!record) return fail(err, code::kBadArgument);
  const Feature f = featureOf(*m, *Host::current().kernel(mh), id);
  std::copy(f.record.values.begin(), f.record.values.end(), record);
  kind = f.kind;
  subKind = f.record.subKind();
  word9 = e->sibling().answers.feature.words[0];
  word10 = e->sibling().answers.feature.words[1];
  return 0;
}

// t3gxcvt's kinds and data.
constexpr std::int32_t kCurveData = 7;
constexpr std::int32_t kStraightKind = 1, kStraightSubKind = 1;
constexpr std::int32_t kCircularKind = 2, kCircularSubKind = 20;

// t3gxpvp's modes.
constexpr std::int32_t kHoldingDirection = 0, kPerpendicular = 1;

// The frame of two axes at the origin.
gdt::ViewAxisFrame axesFrame(const geometry::Vec3& u, const geometry::Vec3& v) {
  return {{0.0, u.x, v.x, 0.0, u.y, v.y, 0.0, u.z, v.z}};
}
}  // namespace

// The kind and geometry of an element, from the kernel: a plane face gives kind 2 and its plane,
// a cylinder, cone, torus or surface of revolution kind 3 and its axis (g3(1) a cylinder's
// radius), a sphere kind 1 and its centre; a SING association answers for its first face. A host
// plane element (type 4) that holds its frame gives kind 2, its origin and its unit normal
// unit(U x V) (zero for axes that span no plane). Other elements give kind 0. The words tell
// which of plane (word 1), axis (word 2) and point (word 3) the arrays hold; each array holds 3
// doubles, zero where unused. Geometry a fixture gave the element (GivenGeometry) comes first.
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
  if (const model::Element* p = m->find(id); p) {
    if (const PlaneElement plane = planeElementOf(*p); plane.frame) {
      kind = kPlaneKind;
      word1 = 1;
      put(g1, plane.origin);
      put(g2, plane.normal);
      return 0;
    }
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

// The geometric elements of an element: a TolerancingElement's in PointedSet order (a SING
// association item gives its faces), any other element itself. With the word 1 the first of them
// (0 when none) comes back in place of the stack; with any other word they come as a new 4-byte
// stack owned by the caller, 0 when none. The flag changes nothing: the call log notes it, for
// the tests of what callers pass. The scratch word is set to 0.
int gt3weg(const std::int32_t& model, const std::int32_t& element, const std::int32_t& flag,
           const std::int32_t& word, std::int32_t& stack, std::int32_t& scratch,
           std::int32_t& err) {
  Host::current().log().note(flag);
  const model::Id id = element;  // read before the outputs, which may share them
  const bool firstOnly = word == kFirstGeometric;
  stack = 0;
  scratch = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (firstOnly) {
    forEachGeometric(*m, id, *e, [&](model::Id g) {
      stack = g;
      return false;
    });
    return 0;
  }
  sibling::NewStack out;
  forEachGeometric(*m, id, *e, [&](model::Id g) {
    out.push(g);
    return true;
  });
  stack = out.keepOrNone();
  return 0;
}

// The feature record of an element (10 doubles, value 10 its sub-kind) with its GeometricKind
// and sub-kind; every direction and normal in it is unit:
// - a point: kind 1, 1..3 the point;
// - a plane element (its frame's origin and normal unit(U x V)) or a planar face (its outward
//   normal and centroid): kind 2, sub-kind 2, 1..3 the normal, 5..7 the point;
// - a line or a straight curve: kind 3, 1..3 the direction it runs in from its start, 4..6 that
//   start, 8 its length;
// - a surface of revolution, kind 5, 1..3 its axis: a cylindrical face sub-kind 4, 4..6 the
//   centre of its axis segment, 7 its radius, 8 and 9 the parameters of its ends from that
//   centre; a conical face sub-kind 3, 4..6 its apex, 7 its half-angle in radians, 8 and 9 the
//   distances of its end circles from the apex along the axis; a spherical face sub-kind 5, 4..6
//   its centre, 7 its radius (its axis the model's z axis); a circle or an arc sub-kind 20 (1..3
//   its normal), 4..6 its centre, 7 its radius.
// A SING answers for its first item, a reference for the element it names or the record it
// keeps, a base surface as its face; anything else gives kind 0 and zeros. A fixture's whole
// answer (GivenFeature) comes first, set on the element or on one it answers for; word9 and
// word10 are the fixture's for the element, else 0. The three words in are not used.
int gt3xbm(const std::int32_t& model, const std::int32_t& element, const std::int32_t& /*word1*/,
           const std::int32_t& /*word2*/, const double& /*value*/, double* record,
           std::int32_t& kind, std::int32_t& subKind, std::int32_t& word9, std::int32_t& word10,
           std::int32_t& err) {
  return featureAnswer(model, element, record, kind, subKind, word9, word10, err);
}

// gt3xbm under its second name: the same answer.
int gt3xbm2(const std::int32_t& model, const std::int32_t& element, const std::int32_t& /*word1*/,
            const std::int32_t& /*word2*/, const double& /*value*/, double* record,
            std::int32_t& kind, std::int32_t& subKind, std::int32_t& word9, std::int32_t& word10,
            std::int32_t& err) {
  return featureAnswer(model, element, record, kind, subKind, word9, word10, err);
}

// A unit frame (ViewAxisFrame, origin 0) of the direction D in the record's first three values:
// mode 1 the plane perpendicular to D (U = unit(X x D) with X the model axis least parallel to
// D, V = unit(D) x U, so U x V = unit(D)); mode 0 the plane holding D (U = unit(D), V the U of
// mode 1). A zero D fails with kZeroVector, another mode is a bad argument; the frame is 0 after
// a failure.
int t3gxpvp(const std::int32_t& model, const double* record, const std::int32_t& mode,
            double* frame, std::int32_t& err) {
  const std::int32_t how = mode;  // read before the outputs, which may share it
  if (!record || !frame) return fail(err, code::kBadArgument);
  const geometry::Vec3 d{record[0], record[1], record[2]};
  gdt::ViewAxisFrame out;
  std::copy(out.values.begin(), out.values.end(), frame);
  if (!modelOf(model, err)) return 1;
  if (how != kHoldingDirection && how != kPerpendicular) return fail(err, code::kBadArgument);
  const auto axes = geometry::perpendicularAxes(d);
  if (!axes.ok()) return fail(err, code::kZeroVector);
  const geometry::PlaneAxes& a = axes.value;
  out = how == kPerpendicular ? axesFrame(a.u, a.v) : axesFrame(a.normal, a.u);
  std::copy(out.values.begin(), out.values.end(), frame);
  return 0;
}

// The kinds and data (7 doubles) of a curve: a straight curve (type 3 holding a line record)
// (1, 1), data 1..3 its unit direction, 4..6 its start, 7 its signed length (end - start
// parameter); an arc or a circle (type 3 or 20 holding a circle record) (2, 20), data 1..3 its
// unit normal, 4..6 its centre, 7 its radius; anything else (0, 0) and zeros.
int t3gxcvt(const std::int32_t& model, const std::int32_t& curve, std::int32_t& kind1,
            std::int32_t& kind2, double* data, std::int32_t& err) {
  const model::Id id = curve;  // read before the outputs, which may share it
  kind1 = kind2 = 0;
  if (data) std::fill(data, data + kCurveData, 0.0);
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (!data) return fail(err, code::kBadArgument);
  const Held held = heldBy(e->type, e->geometry());
  if (isStraightCurve(*e)) {
    gdt::LineRecord r;
    Run run;
    if (!recordOf(e->geometry(), r) || !runOf(r, run)) return 0;
    put(data, run.direction);
    put(data + 3, run.start);
    data[6] = run.length;
    kind1 = kStraightKind;
    kind2 = kStraightSubKind;
  } else if (held == Held::Circle) {
    gdt::CircleRecord r;
    if (!recordOf(e->geometry(), r) || !spansDirection(toVec3(r.normal()))) return 0;
    put(data, vec::unit(toVec3(r.normal())));
    put(data + 3, toVec3(r.centre()));
    data[6] = r.radius();
    kind1 = kCircularKind;
    kind2 = kCircularSubKind;
  }
  return 0;
}

// The carriers of a support from its GeometricKind and feature record (gt3xbm's): the presence
// words (1 for a carrier plane, 1 for a carrier line, the third 0), the plane (its unit normal
// and the offset d with normal . x + d = 0), the line (its unit direction, a point) and the
// point, each 0 when the kind has none:
// - kind 2: the plane of normal 1..3 through 5..7;
// - kinds 3, 5 and 6: the line along 1..3 through 4..6; for kind 5 also the point 4..6;
// - kinds 1 and 7: the point 1..3; kind 0 and 4 nothing.
// A zero direction or normal fails with kZeroVector, a kind outside 0..7 is a bad argument; the
// outputs are then 0. The sub-kind is not read.
int t3gxeg1(const std::int32_t& model, const std::int32_t& kind, const double* record,
            const std::int32_t& /*subKind*/, std::int32_t* presence, double* plane, double* line,
            double* point, std::int32_t& err) {
  constexpr std::int32_t kLastKind = gdt::geometric::kPointOther;
  constexpr std::int32_t kPresence = 3, kPlaneValues = 4, kLineValues = 6;
  if (!record || !presence || !plane || !line || !point) return fail(err, code::kBadArgument);
  const std::int32_t k = kind;  // read before the outputs, which may share them
  gdt::FeatureRecord r;
  std::copy_n(record, gdt::FeatureRecord::kCount, r.values.begin());
  std::fill_n(presence, kPresence, 0);
  std::fill_n(plane, kPlaneValues, 0.0);
  std::fill_n(line, kLineValues, 0.0);
  std::fill_n(point, 3, 0.0);
  if (!modelOf(model, err)) return 1;
  if (k < 0 || k > kLastKind) return fail(err, code::kBadArgument);
  const geometry::Vec3 d = toVec3(r.direction());
  switch (k) {
    case gdt::geometric::kPlane: {
      if (!spansDirection(d)) return fail(err, code::kZeroVector);
      const geometry::Vec3 normal = vec::unit(d);
      put(plane, normal);
      plane[3] = -vec::dot(normal, toVec3(r.planePoint()));
      presence[0] = 1;
      return 0;
    }
    case gdt::geometric::kLine:
    case gdt::geometric::kRevolution:
    case gdt::geometric::kLineOther:
      if (!spansDirection(d)) return fail(err, code::kZeroVector);
      put(line, vec::unit(d));
      put(line + 3, toVec3(r.centre()));
      presence[1] = 1;
      if (k == gdt::geometric::kRevolution) put(point, toVec3(r.centre()));
      return 0;
    case gdt::geometric::kPoint:
    case gdt::geometric::kPointOther: put(point, d); return 0;
    default: return 0;
  }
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

// The thread data of an element carrying MarkCode 124, as a fixture set them (setThreadData): the
// mark word as given, or 0 when the fixture clears it; the thread element (0 once it is not live);
// three new 4-byte stacks owned by the caller, holding the fixture's items that are still live.
// An element without the mark or without thread data gives mark word 0, thread 0 and three
// empty stacks.
int gt3qthd(const std::int32_t& model, const std::int32_t& element, std::int32_t& markWord,
            std::int32_t& thread, std::int32_t& stack1, std::int32_t& stack2, std::int32_t& stack3,
            std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  thread = stack1 = stack2 = stack3 = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::ThreadAnswer& t = e->sibling().answers.threadData;
  const bool given = t.given && m->hasMark(id, gdt::rel::kRecordThreadOther);
  if (!given || t.clearsMark) markWord = 0;
  if (given && m->find(t.thread)) thread = t.thread;
  std::array<std::int32_t*, 3> out{&stack1, &stack2, &stack3};
  for (std::size_t i = 0; i < out.size(); ++i) {
    sibling::NewStack items;
    if (given)
      for (model::Id item : t.stacks[i])
        if (m->find(item)) items.push(item);
    *out[i] = items.keep();
  }
  return 0;
}

namespace {

// The element an association stands for: its first geometric element (gt3weg's), else the first
// live component a fixture gave it under key 0; any other element stands for itself.
model::Id standsFor(const model::Model& m, model::Id id, const model::Element& e) {
  model::Id first = 0;
  forEachGeometric(m, id, e, [&](model::Id g) {
    first = g;
    return false;
  });
  if (first != 0 || !sibling::isTolerancingElement(e)) return first;
  if (const std::vector<model::Id>* given = m.components(id, 0))
    for (model::Id c : *given)
      if (m.find(c)) return c;
  return 0;
}

}  // namespace

// The derived element of an association's element (standsFor), made as every creation makes
// its elements, in the temporary mode the caller set: a circle's or a circular arc's axis (a line
// through its centre along its normal, from -radius to +radius), a straight curve's or a line's
// line, a planar face's plane (its frame as the kernel gives it); derived 0 for anything else. It
// is not registered as the association's geometric element. The record (20 doubles, scratch)
// gets the derived element's record: its line record or its frame.
int t3gwegr(const std::int32_t& model, const std::int32_t& element, double* record,
            std::int32_t& derived, std::int32_t& err) {
  const svc::access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = element;  // read before the output, which may share it
  derived = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (!record) return fail(err, code::kBadArgument);
  std::fill_n(record, 20, 0.0);
  const model::Id source = standsFor(*m, id, *e);
  const model::Element* s = m->find(source);
  if (!s) return 0;
  geometry::Kernel& k = svc::access::kernelOf(handle);
  if (const std::optional<geometry::Curve> c = geometry::curveOf(*s)) {
    gdt::LineRecord line = c->line;
    if (!c->straight()) {
      const double r = c->circle.radius();
      line.value(1) = -r;
      line.value(2) = r;
      gdt::setTriple(line, 3, c->circle.normal());
      gdt::setTriple(line, 6, c->circle.centre());
    } else if (line.start() > line.end()) {
      std::swap(line.value(1), line.value(2));
    }
    std::copy(line.values.begin(), line.values.end(), record);
    return svc::access::made(k.addLine(*m, line, creation.temporary()), creation, *m, derived, err);
  }
  const bool face = s->type == model::type::kSolidFace || s->type == model::type::kFace;
  if (!face) return 0;
  const geometry::Result<gdt::ViewAxisFrame> frame = k.faceFrame(source);
  if (!frame.ok()) return 0;  // not planar, or not a face the kernel holds
  std::copy(frame.value.values.begin(), frame.value.values.end(), record);
  return svc::access::made(k.addPlane(*m, frame.value, creation.temporary()), creation, *m, derived,
                           err);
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

// The PointedSet answer of a classification: the answer a fixture set for the record type (0 to
// 6); else 0 for a datum target (a datum record of subtype 111 to 113: a target is a point and
// applies through no PointedSet); else the host's answer, 1 unless a fixture set another. The
// classification words are not looked at.
int t3gqceg(const std::int32_t& /*featureCase*/, const std::int32_t& /*featureClass*/,
            const std::int32_t& /*featureCode*/, const std::int32_t& /*countWord*/,
            const std::int32_t& type, const std::int32_t& subtype, const std::int32_t& /*int2*/,
            std::int32_t& answer, std::int32_t& /*err*/) {
  const std::int32_t t = type, sub = subtype;  // read before the output, which may share them
  const Host& h = Host::current();
  const auto& byType = h.pointedSetAnswerOfType;
  const bool given = t >= 0 && t < static_cast<std::int32_t>(byType.size()) &&
                     byType[static_cast<std::size_t>(t)].has_value();
  const bool target = t == gdt::kTypeDatum && gdt::targetBase(sub) != 0;
  answer = given ? *byType[static_cast<std::size_t>(t)] : target ? 0 : h.pointedSetAnswer;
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

// ---- Circles of supports, relations of records, topology codes and finalised elements ----

namespace {

// The model's second tolerance t2: an angle as a sine, and the tolerance -1.0 stands for it.
double modelT2(const model::Model& m) { return m.tolerances[1]; }

// What a circle of a support is: its centre, its unit normal and its radius.
struct SupportCircle {
  geometry::Vec3 centre, normal;
  double radius = 0.0;
};

// A support of revolution as gt3xfil reads its feature record: its unit axis and the point the
// record gives (a cone's apex, a sphere's centre, else the centre of its circle); a sphere's or
// another support's radius; a cone's half-angle and the distance of its base position from the
// apex along the axis.
struct Revolution {
  enum class Shape { Round, Cone, Sphere };
  Shape shape = Shape::Round;
  geometry::Vec3 axis, point;
  double radius = 0.0;
  double halfAngle = 0.0, base = 0.0;
};

// The revolution of a feature: kind 5 or 6 with an axis; none for another kind.
std::optional<Revolution> revolutionOf(const Feature& f) {
  if (f.kind != gdt::geometric::kRevolution && f.kind != gdt::geometric::kLineOther) return {};
  const geometry::Vec3 axis = toVec3(f.record.direction());
  if (!spansDirection(axis)) return {};
  Revolution r;
  r.axis = vec::unit(axis);
  r.point = toVec3(f.record.centre());
  r.radius = f.record.radius();
  if (f.kind == gdt::geometric::kRevolution && f.record.subKind() == gdt::subkind::kCone) {
    r.shape = Revolution::Shape::Cone;
    r.halfAngle = f.record.radius();
    r.base = (f.record.firstEnd() + f.record.secondEnd()) / 2.0;
  } else if (f.kind == gdt::geometric::kRevolution && f.record.subKind() == gdt::subkind::kSphere) {
    r.shape = Revolution::Shape::Sphere;
  }
  return r;
}

// A cone's circle at distance h from its apex along its axis.
SupportCircle coneCircle(const Revolution& r, double h, const geometry::Vec3& normal) {
  return {vec::add(r.point, vec::scaled(r.axis, h)), normal, std::abs(h) * std::tan(r.halfAngle)};
}

// The circle at the support's base position: a cone's at its base distance, a sphere's great
// circle about its axis, another's circle about its point.
SupportCircle baseCircle(const Revolution& r) {
  if (r.shape == Revolution::Shape::Cone) return coneCircle(r, r.base, r.axis);
  return {r.point, r.axis, r.radius};
}

// The support's circle in the plane `cut`, none when the plane holds none: a sphere's section by
// a plane that cuts it (closer to its centre than its radius); another support's where a plane
// perpendicular to its axis within `sine` crosses the axis (a cone's on the side of its face,
// none at its apex).
std::optional<SupportCircle> sectionIn(const Revolution& r, const PlaneOf& cut, double sine) {
  const geometry::Vec3& n = cut.normal;
  if (r.shape == Revolution::Shape::Sphere) {
    const double d = vec::dot(n, vec::sub(r.point, cut.point));
    if (std::abs(d) >= r.radius) return {};
    return SupportCircle{vec::sub(r.point, vec::scaled(n, d)), n,
                         std::sqrt(r.radius * r.radius - d * d)};
  }
  if (vec::length(vec::cross(n, r.axis)) > sine) return {};
  const double h = vec::dot(n, vec::sub(cut.point, r.point)) / vec::dot(n, r.axis);
  if (r.shape == Revolution::Shape::Cone) {
    if (h * r.base <= 0.0) return {};
    return coneCircle(r, h, n);
  }
  return SupportCircle{vec::add(r.point, vec::scaled(r.axis, h)), n, r.radius};
}

bool isCircle(const SupportCircle& c) { return c.radius > 0.0 && std::isfinite(c.radius); }

// The circle record of a full circle (0 to 360 degrees): its first and second axes those of
// the plane perpendicular to its normal (geometry::perpendicularAxes), their cross product the
// normal.
gdt::CircleRecord circleRecord(const SupportCircle& c) {
  constexpr double kFullTurn = 360.0;
  const auto axes = geometry::perpendicularAxes(c.normal);
  gdt::CircleRecord r;
  const auto at = [&r](std::size_t k, const geometry::Vec3& v) {
    gdt::setTriple(r, k, {v.x, v.y, v.z});
  };
  at(1, c.centre);
  at(4, axes.value.u);
  at(7, axes.value.v);
  at(10, axes.value.normal);
  r.value(13) = c.radius;
  r.value(14) = 0.0;
  r.value(15) = kFullTurn;
  return r;
}

// The position a selector triple names (1, 2 or 3: the one word 1, the others 0); 0 for none.
std::int32_t positionNamed(const std::int32_t* selector) {
  constexpr std::int32_t kPositions = 3;
  if (!selector) return 0;
  std::int32_t named = 0;
  for (std::int32_t p = 0; p < kPositions; ++p) {
    if (selector[p] == 0) continue;
    if (selector[p] != 1 || named != 0) return 0;
    named = p + 1;
  }
  return named;
}

// A tolerance of asrcbe1 as it stands: the given one, t2 for -1.0; -1.0 for one that is neither
// -1.0 nor finite and at least 0.
double toleranceOf(double given, const model::Model& m) {
  constexpr double kModelTolerance = -1.0;
  if (given == kModelTolerance) return modelT2(m);
  return std::isfinite(given) && given >= 0.0 ? given : kModelTolerance;
}

// Erases `id` when it is a live temporary element.
void eraseTemporary(model::Model& m, model::Id id) {
  if (const model::Element* e = m.find(id); e && e->temporary()) m.erase(id);
}

// Erases the temporary parts a made element was made of (the faces of a skin, the limits of a
// made solid), walked without a copy of the list.
template <class Next>
void eraseTemporaryParts(model::Model& m, Next next) {
  for (std::optional<model::Id> part = next(0); part && *part != 0;) {
    const model::Id done = *part;
    part = next(done);
    eraseTemporary(m, done);
  }
}

}  // namespace

// The relation of two geometric records under an angular and a length tolerance, each -1.0 for
// the model's t2 (only the angle is compared). A selector names the record position that holds
// each record: (1, 0, 0) the first, a plane record or a direction used as a normal; (0, 1, 0) the
// second, a line's direction; (0, 0, 1) the third, a point. Its first three values are read (a
// plane's fourth, its offset, is not) and related as sibling::recordRelation gives: 2 two planes
// or two lines parallel, 5 a line perpendicular to a plane, 6 a line parallel to a plane or in
// it, 0 otherwise. Only the relation is written (0 on a failure); the records not selected and
// the work arrays are not read. A selector that names no position fails with kBadSelector, a
// missing selector or selected record is a bad argument, a tolerance neither -1.0 nor finite and
// at least 0 fails with kBadTolerance.
int asrcbe1(const std::int32_t& model, const double& angleTolerance, const double& lengthTolerance,
            const std::int32_t* selector1, const std::int32_t* selector2, const double* record1a,
            const double* record1b, const double* record1c, const double* record2a,
            const double* record2b, const double* record2c, double* /*work1*/, double* /*work2*/,
            double* /*work3*/, double* /*work4*/, std::int32_t& relation, std::int32_t& err) {
  // Read before the output, which may share them.
  const double angle = angleTolerance, length = lengthTolerance;
  const std::int32_t p1 = positionNamed(selector1), p2 = positionNamed(selector2);
  const double* const records1[] = {record1a, record1b, record1c};
  const double* const records2[] = {record2a, record2b, record2c};
  const double* r1 = p1 != 0 ? records1[p1 - 1] : nullptr;
  const double* r2 = p2 != 0 ? records2[p2 - 1] : nullptr;
  const geometry::Vec3 d1 = r1 ? geometry::Vec3{r1[0], r1[1], r1[2]} : geometry::Vec3{};
  const geometry::Vec3 d2 = r2 ? geometry::Vec3{r2[0], r2[1], r2[2]} : geometry::Vec3{};
  relation = sibling::record_relation::kNone;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (!selector1 || !selector2) return fail(err, code::kBadArgument);
  if (p1 == 0 || p2 == 0) return fail(err, code::kBadSelector);
  if (!r1 || !r2) return fail(err, code::kBadArgument);
  const double sine = toleranceOf(angle, *m);
  if (sine < 0.0 || toleranceOf(length, *m) < 0.0) return fail(err, code::kBadTolerance);
  relation = sibling::recordRelation(static_cast<sibling::RecordPosition>(p1), d1,
                                     static_cast<sibling::RecordPosition>(p2), d2, sine);
  return 0;
}

// The circle record (15 doubles, gdt::CircleRecord, a full circle from 0 to 360 degrees) of a
// support of revolution, read from its feature record (gt3xbm's): GeometricKind 5 or 6 with an
// axis (values 1..3). Without a plane, or with a plane that holds no circle of the support, it
// is the circle at its base position, found 0: a cone's at (value 8 + value 9) / 2 from its apex
// (values 4..6) with the cone's radius there, a sphere's great circle perpendicular to its axis,
// any other's about values 4..6 of radius value 7 perpendicular to its axis. With a plane
// element (type 4 keeping a frame of a plane) or a planar face that holds one, found 1 and the
// circle in it, its normal the plane's: a sphere's section by a plane that cuts it; another
// support's where a plane perpendicular to its axis within t2 crosses the axis (for a cone on
// the side of its face, not at its apex). The value is left as given and the sign written 0. A
// support of another kind, or without a circle of positive radius at its base position, fails
// with kNoSupportAxis; a plane argument that is no plane with kNotAPlane; found, the sign and
// the record are then 0.
int gt3xfil(const std::int32_t& model, const std::int32_t& support, const std::int32_t& plane,
            double& /*value*/, std::int32_t& found, std::int32_t& sign, double* circle,
            std::int32_t& err) {
  const model::Id id = support, planeId = plane;  // read before the outputs, which may share them
  found = sign = 0;
  if (circle) std::fill_n(circle, gdt::CircleRecord::kCount, 0.0);
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  if (planeId != 0 && !elementOf(m, planeId, err)) return 1;
  if (!circle) return fail(err, code::kBadArgument);
  const geometry::Kernel& k = *Host::current().kernel(model);
  const PlaneOf cut = planeId != 0 ? planeOf(*m, k, planeId) : PlaneOf{};
  if (planeId != 0 && !cut.ok) return fail(err, code::kNotAPlane);
  const std::optional<Revolution> r = revolutionOf(featureOf(*m, k, id));
  if (!r || !isCircle(baseCircle(*r))) return fail(err, code::kNoSupportAxis);
  std::optional<SupportCircle> section;
  if (cut.ok) section = sectionIn(*r, cut, modelT2(*m));
  if (section && !isCircle(*section)) section.reset();
  const gdt::CircleRecord record = circleRecord(section.value_or(baseCircle(*r)));
  std::copy(record.values.begin(), record.values.end(), circle);
  found = section ? 1 : 0;
  return 0;
}

// The type and code of an element for its carrier, a work word and an alternative: the code 26
// when the element is a face the kernel knows whose surface is a cone or a sphere (a support that
// wants a circle), else 0, unless a fixture set one; the alternative a fixture's, else 0; the
// type and the work word 0. The element and the carrier must be live.
int gt3xtp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& carrier,
           std::int32_t& type, std::int32_t& answerCode, std::int32_t& work,
           std::int32_t& alternative, std::int32_t& err) {
  constexpr std::int32_t kWantsCircle = 26;
  const model::Id id = element, carrierId = carrier;  // read before the outputs
  type = answerCode = work = alternative = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e || !elementOf(m, carrierId, err)) return 1;
  const model::SiblingAnswers& given = e->sibling().answers;
  if (given.topologyCode >= 0) {
    answerCode = given.topologyCode;
  } else {
    const auto kind = Host::current().kernel(model)->surfaceKind(id);
    const bool round = kind.ok() && (kind.value == geometry::SurfaceKind::Cone ||
                                     kind.value == geometry::SurfaceKind::Sphere);
    answerCode = round ? kWantsCircle : 0;
  }
  alternative = given.topologyAlternative;
  return 0;
}

// Finalises an element made for a call (by gcwvsf or gcwksf): a temporary one is deleted, with
// the temporary faces of a skin and the temporary limits of a made solid it was made of; an
// element of the model is left as it is. The element must be live (0 is refused).
int t3geeva(const std::int32_t& model, const std::int32_t& element, std::int32_t& err) {
  const model::Id id = element;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (!e->temporary()) return 0;
  eraseTemporaryParts(*m, [&](model::Id after) { return m->nextSkinFace(id, after); });
  eraseTemporaryParts(*m, [&](model::Id after) { return m->nextLimit(id, after); });
  m->erase(id);
  return 0;
}

}  // namespace minihost::svc

namespace minihost::sibling {

namespace vec = geometry::vec;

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

// A host plane element read from its frame, and a frame read as a plane (declared in
// classification.hpp).
PlaneElement framePlane(const std::vector<double>& g) {
  if (g.size() < geometry::kPlaneReals) return {};
  gdt::ViewAxisFrame f;
  std::copy(g.begin(), g.begin() + geometry::kPlaneReals, f.values.begin());
  const geometry::Vec3 u{f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)};
  const geometry::Vec3 v{f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)};
  const geometry::Vec3 n = vec::cross(u, v);
  const double length = vec::length(n);
  PlaneElement out{true, {f.origin(0), f.origin(1), f.origin(2)}, {}};
  if (length > 0.0 && std::isfinite(length)) out.normal = vec::unit(n);
  return out;
}

PlaneElement planeElementOf(const model::Element& e) {
  return e.type == model::type::kPlane ? framePlane(e.geometry()) : PlaneElement{};
}

// The relation of two records (declared in geometry.hpp).
std::int32_t recordRelation(RecordPosition pa, const geometry::Vec3& da, RecordPosition pb,
                            const geometry::Vec3& db, double sine) {
  const auto direction = [](const geometry::Vec3& v) {
    const double n = vec::length(v);
    return n > geometry::kZeroLength && std::isfinite(n);
  };
  if (pa == RecordPosition::Point || pb == RecordPosition::Point) return record_relation::kNone;
  if (!direction(da) || !direction(db)) return record_relation::kNone;
  const geometry::Vec3 u = vec::unit(da), v = vec::unit(db);
  const double across = vec::length(vec::cross(u, v));
  if (pa == pb) return across <= sine ? record_relation::kParallel : record_relation::kNone;
  if (across <= sine) return record_relation::kPerpendicularToPlane;
  if (std::abs(vec::dot(u, v)) <= sine) return record_relation::kParallelToPlane;
  return record_relation::kNone;
}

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
