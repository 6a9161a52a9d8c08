// Geometry: the relation of two geometric elements, the record of an element, and the points,
// lines, planes and circles made on the kernel, the end and middle points of a curve, and the
// element a reference stands for. Each creation service takes the temporary flag before anything
// else (access::Creation): a call that fails or makes nothing uses up a pending gictem too.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/model/view_elements.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::kernelOf;
using access::made;
using access::modelOf;
using geometry::kFullTurn;
using geometry::Vec3;
using geometry::vec::add;
using geometry::vec::cross;
using geometry::vec::dot;
using geometry::vec::scaled;
using geometry::vec::sub;
using geometry::vec::unit;

namespace {

constexpr std::int32_t kThreePoints = 1;   // gcwci3: the circle through its three points
constexpr std::int32_t kMidpointMode = 1;  // gsoomp: the point midway between two

Vec3 vec(const double* p) { return {p[0], p[1], p[2]}; }
Vec3 vec(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
gdt::Triple triple(Vec3 v) { return {v.x, v.y, v.z}; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const double* p, std::size_t n) { return geometry::vec::allFinite({p, n}); }

// The circle record of centre `c` in the plane of unit axes x, y (normal x × y), radius r, from
// angle `start` to `end` in degrees.
gdt::CircleRecord circleRecord(Vec3 c, Vec3 x, Vec3 y, double r, double start, double end) {
  gdt::CircleRecord out;
  gdt::setTriple(out, 1, triple(c));
  gdt::setTriple(out, 4, triple(x));
  gdt::setTriple(out, 7, triple(y));
  gdt::setTriple(out, 10, triple(cross(x, y)));
  out.value(13) = r;
  out.value(14) = start;
  out.value(15) = end;
  return out;
}

// Whether a circle of radius r from `start` to `end` degrees can be made: finite, r > 0, the end
// above the start by at most a full turn.
bool circleArguments(double r, double start, double end) {
  return std::isfinite(r) && r > 0.0 && std::isfinite(start) && std::isfinite(end) && end > start &&
         end - start <= kFullTurn;
}

// How many doubles girmat gives of an element: its record, by its type; 0 for none.
std::size_t recordLength(const model::Element& e) {
  const std::size_t n = e.geometry().size();
  switch (e.type) {
    case model::type::kPoint: return n == geometry::kPointReals ? n : 0;
    case model::type::kLine: return n == geometry::kLineReals ? n : 0;
    case model::type::kCurve:
      return n == geometry::kLineReals || n == geometry::kCircleReals ? n : 0;
    case model::type::kPlane: return n == geometry::kPlaneReals ? n : 0;
    case model::type::kCircle: return n == geometry::kCircleReals ? n : 0;
    default: return model::view::recordLength(e);
  }
}

// The frame girmat gives of an element that keeps no record of its own: an annotation's (host
// type 37 or 98) the frame of its drafting view, as gytudb gives it; a planar face's (type 6: the
// working element gcwksf makes, a copy) the frame the kernel gives the face, gcwksb's frame of
// the face it was made of. Null for another element.
std::optional<gdt::ViewAxisFrame> frameRecordOf(const model::Model& m, const geometry::Kernel& k,
                                                const model::Element& e) {
  if (e.type == model::type::kAnnotation || e.type == model::type::kOtherAnnotation) {
    if (const std::array<double, 9>* f = access::viewFrameOf(m, e)) return gdt::ViewAxisFrame{*f};
  } else if (e.type == model::type::kFace) {
    if (const geometry::Result<gdt::ViewAxisFrame> f = k.faceFrame(e.id); f.ok()) return f.value;
  }
  return std::nullopt;
}

// A kept record of the size of R, as an R.
template <class R>
R recordOf(const std::vector<double>& g) {
  R r;
  std::copy(g.begin(), g.end(), r.values.begin());
  return r;
}

// Makes the element a reference keeps the record of (its subtype the host type to make).
geometry::Result<model::Id> fromKeptRecord(model::Model& m, geometry::Kernel& k,
                                           const model::Element& reference, bool temporary) {
  const std::vector<double>& g = reference.geometry();
  const auto kept = [&](std::size_t n) { return g.size() == n; };
  switch (reference.subtype) {
    case model::type::kPoint:
      if (kept(geometry::kPointReals)) return k.addPoint(m, vec(g.data()), temporary);
      break;
    case model::type::kLine:
      if (kept(geometry::kLineReals)) return k.addLine(m, recordOf<gdt::LineRecord>(g), temporary);
      break;
    case model::type::kPlane:
      if (kept(geometry::kPlaneReals))
        return k.addPlane(m, recordOf<gdt::ViewAxisFrame>(g), temporary);
      break;
    case model::type::kCircle:
      if (kept(geometry::kCircleReals))
        return k.addCircle(m, recordOf<gdt::CircleRecord>(g), temporary);
      break;
    default: break;
  }
  return {geometry::Status::WrongKind, 0};
}

}  // namespace

// The relation code of the two elements. Code 5 (the axis of A perpendicular to the plane of B,
// the zone-plane relation) is not derived by this host: a fixture sets it per pair, and a pair
// it never set relates with code 0, which is never 5. The geometry arrays are not read.
int asrcbeg(const std::int32_t& model, const std::int32_t& elementA, const std::int32_t& /*kindA*/,
            const std::int32_t* /*wordsA*/, const double* /*g1A*/, const double* /*g2A*/,
            const double* /*g3A*/, const std::int32_t& elementB, const std::int32_t& /*kindB*/,
            const std::int32_t* /*wordsB*/, const double* /*g1B*/, const double* /*g2B*/,
            const double* /*g3B*/, std::int32_t& relation, std::int32_t& err) {
  relation = 0;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, elementA, err) || !elementIn(m, elementB, err)) return 1;
  relation = m->geometryRelation(elementA, elementB);
  return 0;
}

// The record an element keeps and its count of doubles: a point 3 (x, y, z), a line and a
// straight type-3 curve their line record (8), a plane its ViewAxisFrame (9), a circle and an arc
// (type 3 or 20) their circle record (15); an annotation (type 37 or 98) the ViewAxisFrame of its
// drafting view and a planar face of type 6 its frame (frameRecordOf, 9); a view element (types
// 80 to 96) its record in view coordinates (view_elements.hpp: 2 to 14); `data` holds at least
// 15. An element that keeps no such record fails with kNoGeometryRecord, count 0 and nothing
// written.
int girmat(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           double* data, std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  const std::int32_t handle = model;
  count = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  if (!data) return fail(err, code::kBadArgument);
  if (const std::optional<gdt::ViewAxisFrame> f = frameRecordOf(*m, kernelOf(handle), *e)) {
    std::copy(f->values.begin(), f->values.end(), data);
    count = static_cast<std::int32_t>(f->values.size());
    return 0;
  }
  const std::size_t n = recordLength(*e);
  if (n == 0) return fail(err, code::kNoGeometryRecord);
  std::copy_n(e->geometry().begin(), n, data);
  count = static_cast<std::int32_t>(n);
  return 0;
}

// A line (host type 2) of a line record: start and end parameters (the start not above the end;
// equal, the line is its one point), a direction made unit (a zero one fails with 4710), a point.
int giwln(const std::int32_t& model, const double* line, std::int32_t& element, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  element = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!line || !finite(line, geometry::kLineReals) || line[0] > line[1])
    return fail(err, code::kBadArgument);
  gdt::LineRecord r;
  std::copy_n(line, geometry::kLineReals, r.values.begin());
  const double length = geometry::vec::length(vec(r.direction()));
  if (!(length > geometry::kZeroLength)) return fail(err, code::kZeroVector);
  gdt::setTriple(r, 3, triple(unit(vec(r.direction()))));
  return made(kernelOf(handle).addLine(*m, r, creation.temporary()), creation, *m, element, err);
}

// An unbounded plane (host type 4) of a ViewAxisFrame, kept as given; axes that are parallel (or
// zero) are a bad argument.
int giwpln(const std::int32_t& model, const double* frame, std::int32_t& plane, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  plane = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!frame || !finite(frame, geometry::kPlaneReals)) return fail(err, code::kBadArgument);
  gdt::ViewAxisFrame f;
  std::copy_n(frame, geometry::kPlaneReals, f.values.begin());
  const Vec3 u{f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)};
  const Vec3 v{f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)};
  if (!(geometry::vec::length(cross(u, v)) > std::sin(geometry::kAngularTolerance) *
                                                 geometry::vec::length(u) *
                                                 geometry::vec::length(v)) ||
      !(geometry::vec::length(u) * geometry::vec::length(v) > geometry::kZeroLength))
    return fail(err, code::kBadArgument);
  return made(kernelOf(handle).addPlane(*m, f, creation.temporary()), creation, *m, plane, err);
}

// A point element at xyz: mode 1 makes it temporary whatever the pending flag (which the call
// takes all the same), mode 0 as the flag says; another mode is a bad argument. The call log
// notes the point made.
int gcwtpt(const std::int32_t& model, const std::int32_t& mode, const double* xyz,
           std::int32_t& point, std::int32_t& err) {
  const access::Creation creation;
  constexpr std::int32_t kAsFlagged = 0, kTemporary = 1;
  const std::int32_t handle = model, how = mode;
  point = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if ((how != kAsFlagged && how != kTemporary) || !xyz || !finite(xyz, 3))
    return fail(err, code::kBadArgument);
  const bool temporary = creation.temporary() || how == kTemporary;
  if (made(kernelOf(handle).addPoint(*m, vec(xyz), temporary), creation, *m, point, err)) return 1;
  Host::current().log().note(point);
  return 0;
}

// A circle (host type 20) about `centre` on the axes U, V: its first axis unit(U), its normal
// unit(U x V), from angle `start` to `end` in degrees from its first axis. A zero normal, a
// radius not above 0, and angles whose end is not above the start or more than a turn past it are
// a bad argument.
int gcwcir(const std::int32_t& model, const double* u, const double* v, const double* centre,
           const double& radius, const double& start, const double& end, std::int32_t& circle,
           std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const double r = radius, a = start, b = end;
  circle = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!u || !v || !centre || !finite(vec(u)) || !finite(vec(v)) || !finite(vec(centre)) ||
      !circleArguments(r, a, b))
    return fail(err, code::kBadArgument);
  const Vec3 n = cross(vec(u), vec(v));
  if (!(geometry::vec::length(n) > geometry::kZeroLength)) return fail(err, code::kBadArgument);
  const Vec3 x = unit(vec(u)), normal = unit(n);
  const gdt::CircleRecord c = circleRecord(vec(centre), x, cross(normal, x), r, a, b);
  return made(kernelOf(handle).addCircle(*m, c, creation.temporary()), creation, *m, circle, err);
}

// A circle (host type 20) about the first three values of `centre`, perpendicular to the first
// three of `normal`: its axes those of the plane perpendicular to the normal
// (geometry::perpendicularAxes), from `start` to `end` degrees. A zero normal fails with 4710;
// the radius and angles are checked as gcwcir checks them.
int giwcir(const std::int32_t& model, const double* centre, const double* normal,
           const double& radius, const double& start, const double& end, std::int32_t& circle,
           std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const double r = radius, a = start, b = end;
  circle = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!centre || !normal || !finite(vec(centre)) || !finite(vec(normal)) ||
      !circleArguments(r, a, b))
    return fail(err, code::kBadArgument);
  const geometry::Result<geometry::PlaneAxes> axes = geometry::perpendicularAxes(vec(normal));
  if (!axes.ok()) return fail(err, code::kZeroVector);
  const gdt::CircleRecord c = circleRecord(vec(centre), axes.value.u, axes.value.v, r, a, b);
  return made(kernelOf(handle).addCircle(*m, c, creation.temporary()), creation, *m, circle, err);
}

// The full circle (host type 20) through three point elements, starting at point 1 and running
// through the middle point to point 2 (its normal (middle - 1) x (2 - 1)). Mode 1 is the only
// mode; points that lie on one line or two at one place (within the model's t1) fail with
// kCollinearPoints.
int gcwci3(const std::int32_t& model, const std::int32_t& point1, const std::int32_t& middle,
           const std::int32_t& point2, const std::int32_t& mode, std::int32_t& circle,
           std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, how = mode;
  const model::Id ids[] = {point1, middle, point2};
  circle = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  std::array<Vec3, 3> p;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<Vec3> at = access::pointIn(m, ids[i], err);
    if (!at) return 1;
    p[i] = *at;
  }
  if (how != kThreePoints) return fail(err, code::kBadArgument);
  const Vec3 a = sub(p[1], p[0]), b = sub(p[2], p[0]), n = cross(a, b);
  const double apart = m->tolerances[0];
  if (geometry::vec::length(a) <= apart || geometry::vec::length(b) <= apart ||
      geometry::vec::length(sub(p[2], p[1])) <= apart ||
      !(geometry::vec::length(n) > std::sin(geometry::kAngularTolerance) *
                                       geometry::vec::length(a) * geometry::vec::length(b)))
    return fail(err, code::kCollinearPoints);
  // The centre from point 1: (|a|² (b x n) + |b|² (n x a)) / (2 |n|²).
  const Vec3 offset = scaled(add(scaled(cross(b, n), dot(a, a)), scaled(cross(n, a), dot(b, b))),
                             1.0 / (2 * dot(n, n)));
  const Vec3 c = add(p[0], offset);
  const double r = geometry::vec::length(offset);
  const Vec3 x = unit(sub(p[0], c)), normal = unit(n);
  const gdt::CircleRecord record = circleRecord(c, x, cross(normal, x), r, 0.0, kFullTurn);
  return made(kernelOf(handle).addCircle(*m, record, creation.temporary()), creation, *m, circle,
              err);
}

// The start and end points of a circle or arc (host type 3 or 20 keeping a circle record) as two
// new point elements, both temporary or neither, both in the current set; a full circle gives its
// start point twice, as two points. Another element is a bad argument.
int gsoicl(const std::int32_t& model, const std::int32_t& curve, std::int32_t& point1,
           std::int32_t& point2, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = curve;
  point1 = point2 = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  const std::optional<gdt::CircleRecord> c = geometry::circleRecordOf(*e);
  if (!c) return fail(err, code::kBadArgument);
  const double endAngle =
      c->endAngle() - c->startAngle() >= kFullTurn ? c->startAngle() : c->endAngle();
  geometry::Kernel& k = kernelOf(handle);
  const geometry::Result<model::Id> first =
      k.addPoint(*m, geometry::circlePoint(*c, c->startAngle()), creation.temporary());
  if (!first.ok()) return fail(err, access::kernelCode(first.status));
  const geometry::Result<model::Id> second =
      k.addPoint(*m, geometry::circlePoint(*c, endAngle), creation.temporary());
  if (!second.ok()) {
    m->erase(first.value);
    return fail(err, access::kernelCode(second.status));
  }
  point1 = creation.made(*m, first.value);
  point2 = creation.made(*m, second.value);
  return 0;
}

// The point of a curve midway between two point elements on it, as a new point element, item 1
// of a new 4-byte stack (stack 1); stack 2 a new empty one; both owned by the caller, the two
// scratch words 0. On a circle or arc (host type 3 or 20 keeping a circle record) the points are
// taken at their angles and the middle one lies on the way from point 1 to point 2 within the
// arc (on a full circle forward from point 1, the opposite point when they are one); on a line
// or straight curve (a line record) at the middle of their parameters. Mode 1 is the only mode;
// the third and sixth arguments are not read. Another curve or point is a bad argument.
int gsoomp(const std::int32_t& model, const std::int32_t& curve, const std::int32_t& /*word*/,
           const std::int32_t& point1, const std::int32_t& point2, const double& /*value*/,
           const std::int32_t& mode, std::int32_t& work1, std::int32_t& work2, std::int32_t& stack1,
           std::int32_t& stack2, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, how = mode;
  const model::Id id = curve, ids[] = {point1, point2};
  work1 = work2 = stack1 = stack2 = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  std::array<Vec3, 2> p;
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<Vec3> at = access::pointIn(m, ids[i], err);
    if (!at) return 1;
    p[i] = *at;
  }
  if (how != kMidpointMode) return fail(err, code::kBadArgument);
  Vec3 middle;
  if (const std::optional<gdt::CircleRecord> c = geometry::circleRecordOf(*e)) {
    const double a = geometry::circleAngle(*c, p[0]);
    double b = geometry::circleAngle(*c, p[1]);
    if (c->endAngle() - c->startAngle() >= kFullTurn && b <= a) b += kFullTurn;
    middle = geometry::circlePoint(*c, (a + b) / 2);
  } else if (const std::optional<gdt::LineRecord> l = geometry::lineRecordOf(*e)) {
    const Vec3 d = vec(l->direction()), o = vec(l->point());
    middle = add(o, scaled(d, (dot(sub(p[0], o), d) + dot(sub(p[1], o), d)) / 2));
  } else {
    return fail(err, code::kBadArgument);
  }
  const geometry::Result<model::Id> point =
      kernelOf(handle).addPoint(*m, middle, creation.temporary());
  if (!point.ok()) return fail(err, access::kernelCode(point.status));
  access::NewStack first, second;
  first.push(creation.made(*m, point.value));
  stack1 = first.keep();
  stack2 = second.keep();
  return 0;
}

// The feet of a point on a face within the face's bounds, as new temporary points in a new 4-byte
// stack owned by the caller, n their count; kNoFoot when there is none. The call log notes the
// feet, then the stack.
int gsopob(const std::int32_t& model, const std::int32_t& point, const std::int32_t& face,
           std::int32_t& n, std::int32_t& stack, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id faceId = face;
  n = stack = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Vec3> at = access::pointIn(m, point, err);
  if (!at) return 1;
  if (!elementIn(m, faceId, err)) return 1;
  geometry::Kernel& k = kernelOf(handle);
  const geometry::Result<std::vector<Vec3>> feet = k.feet(faceId, *at);
  if (!feet.ok()) return fail(err, access::kernelCode(feet.status));
  if (feet.value.empty()) return fail(err, code::kNoFoot);
  access::NewStack made;
  for (const Vec3& foot : feet.value) {
    const geometry::Result<model::Id> p = k.addPoint(*m, foot, true);
    if (!p.ok()) {
      made.forEach([&](std::int32_t e) { m->erase(e); });
      return fail(err, access::kernelCode(p.status));
    }
    const model::Id madePoint = creation.made(*m, p.value);
    made.push(madePoint);
    Host::current().log().note(madePoint);
  }
  n = static_cast<std::int32_t>(feet.value.size());
  stack = made.keep();
  Host::current().log().note(stack);
  return 0;
}

// The element a reference (host type 12) stands for: the element it names (existing 1), or a new
// one made of the record it keeps (existing 0): a point, a line, a plane or a circle as its
// subtype says, made as every creation makes its elements; a call that finds the named element
// uses up a pending gictem all the same. A reference whose element is gone
// fails with code 3, one that keeps no record it can be made of with kNoGeometryRecord; another
// element is a bad argument.
int gscted(const std::int32_t& model, const std::int32_t& reference, std::int32_t& underlying,
           std::int32_t& existing, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = reference;
  underlying = existing = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  if (e->type != model::type::kReference) return fail(err, code::kBadArgument);
  if (e->subtype == model::Model::kNamingReference) {
    const model::Id named = m->referenceTarget(id);
    if (named == 0) return fail(err, code::kNoElement);
    underlying = named;
    existing = 1;
    return 0;
  }
  const geometry::Result<model::Id> r =
      fromKeptRecord(*m, kernelOf(handle), *e, creation.temporary());
  if (r.status == geometry::Status::WrongKind || r.status == geometry::Status::InvalidArgument)
    return fail(err, code::kNoGeometryRecord);
  if (!r.ok()) return fail(err, code::kServiceFault);
  underlying = creation.made(*m, r.value);
  return 0;
}

// The host's geometric switch: on after autfon, however often it is called, off after autfof.
void autfon() { Host::current().geometricSwitch = true; }
void autfof() { Host::current().geometricSwitch = false; }

}  // namespace minihost::svc
