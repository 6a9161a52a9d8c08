// Crossings of curves with a plane element, projections of points onto curves, and the ends,
// middles, parameters, tangents, components and copies of curves, on the records the elements
// keep. Each service that makes elements takes the temporary flag before anything else
// (access::Creation), and one that fails leaves nothing it made.
//
// Every parameter these services read or give is the one of minihost/geometry/curve_records.hpp:
// along a line record's direction from its point (its ends at the record's start and end), the
// angle in degrees about a circle record from its first axis (its ends at the record's start and
// end angles). A located point is a segment and a parameter: the segment 1 on a simple curve,
// the component's place (from 1) on a composite curve (type 24) and the parameter on that
// component. A point lies on a curve's range when it is within the model's t1 of it along the
// curve; an element lies in a plane when each of its points is within t2 of it.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/geometry/curve_records.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"
#include "minihost/services/view_access.hpp"

namespace minihost::svc {

using access::curveIn;
using access::elementIn;
using access::fail;
using access::kernelOf;
using access::modelOf;
using access::newPoint;
using access::pointIn;
using geometry::Curve;
using geometry::Vec3;
namespace vec = geometry::vec;

namespace {

constexpr std::int32_t kOnlyMode = 1;  // gslimp, gsoic1, gseimp
constexpr std::int32_t kSimpleSegment = 1;

// gsoxlp's kinds.
constexpr std::int32_t kCrossingWithin = 0;   // within the segment
constexpr std::int32_t kCrossingOutside = 1;  // of the carrier, outside the segment
constexpr std::int32_t kLineInPlane = 2;
constexpr std::int32_t kLineParallel = 3;  // parallel and off the plane
// The kinds of gsoxcp and gsoxkp, and of gsoxmb2.
constexpr std::int32_t kCrossings = 0;
constexpr std::int32_t kInPlane = 1;
constexpr std::int32_t kCompositeInPlane = 21;
// gslimp's end flags.
constexpr std::int32_t kEndExists = 0;
constexpr std::int32_t kNoEnd = 1;

double pointTolerance(const model::Model& m) { return m.tolerances[0]; }  // t1
double planeTolerance(const model::Model& m) { return m.tolerances[1]; }  // t2

// A plane: a point of it and its unit normal.
struct Plane {
  Vec3 origin, normal;
  [[nodiscard]] double height(Vec3 p) const { return vec::dot(vec::sub(p, origin), normal); }
};

// The plane of plane element `id` (type 4 keeping its ViewAxisFrame), its normal unit(U x V);
// null with kNoElement, kBadArgument for another element, kNoGeometryRecord for one without its
// frame and kNotAPlane when its axes span none.
std::optional<Plane> planeIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  if (e->type != model::type::kPlane) {
    err = code::kBadArgument;
    return std::nullopt;
  }
  if (e->geometry().size() != geometry::kPlaneReals) {
    err = code::kNoGeometryRecord;
    return std::nullopt;
  }
  gdt::ViewAxisFrame f;
  std::copy(e->geometry().begin(), e->geometry().end(), f.values.begin());
  const Vec3 o{f.origin(0), f.origin(1), f.origin(2)};
  const Vec3 n = vec::cross({f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)},
                            {f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)});
  const double length = vec::length(n);
  if (!(length > geometry::kZeroLength) || !std::isfinite(length) ||
      !std::isfinite(vec::dot(o, o))) {
    err = code::kNotAPlane;
    return std::nullopt;
  }
  return Plane{o, vec::scaled(n, 1.0 / length)};
}

// The components of composite curve `id` (type 24), each a live curve keeping its record; null
// with kNoElement, kBadArgument for another element, kNoComponents for a component gone (or for
// none, unless `noneTaken`) and kNoGeometryRecord for a component keeping no record.
std::optional<std::span<const model::Id>> componentsIn(model::Model* m, model::Id id,
                                                       bool noneTaken, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  if (e->type != model::type::kCompositeCurve) {
    err = code::kBadArgument;
    return std::nullopt;
  }
  const std::span<const model::Id> components = m->curveComponents(id);
  if (components.empty() && !noneTaken) {
    err = code::kNoComponents;
    return std::nullopt;
  }
  for (const model::Id c : components) {
    if (!m->find(c)) {
      err = code::kNoComponents;
      return std::nullopt;
    }
    if (!curveIn(m, c, access::kSimpleCurves, err)) return std::nullopt;
  }
  return components;
}

// The curve of a component componentsIn has checked.
Curve componentCurve(const model::Model& m, model::Id component) {
  return *geometry::curveOf(*m.find(component));
}

// A point of a curve by its segment and parameter, the parameter brought onto the range.
struct Located {
  Curve curve;
  double at = 0.0;
};

// The curve under located point (segment, t) of element `id`: a simple curve of `accepted`
// (segment 1), or a component of a composite curve when `accepted` takes them; kPositionOutside
// for a segment it has not or a parameter off the range, and the codes of curveIn and
// componentsIn.
std::optional<Located> locate(model::Model* m, model::Id id, unsigned accepted,
                              std::int32_t segment, double t, std::int32_t& err) {
  std::optional<Curve> c;
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  if (e->type == model::type::kCompositeCurve && (accepted & access::kComposites) != 0) {
    const auto components = componentsIn(m, id, false, err);
    if (!components) return std::nullopt;
    if (segment >= 1 && static_cast<std::size_t>(segment) <= components->size())
      c = componentCurve(*m, (*components)[static_cast<std::size_t>(segment) - 1]);
  } else {
    c = curveIn(m, id, accepted, err);
    if (!c) return std::nullopt;
    if (segment != kSimpleSegment) c.reset();
  }
  if (!c || !std::isfinite(t) || c->outside(t) > pointTolerance(*m)) {
    err = code::kPositionOutside;
    return std::nullopt;
  }
  return Located{*c, c->clamped(t)};
}

// Where a curve meets a plane: it lies in it, or it crosses it at `count` parameters of its
// range, in the order it runs.
struct Meeting {
  bool inPlane = false;
  std::size_t count = 0;
  std::array<double, 2> at{};
};

// How a straight curve meets a plane (gsoxlp's kinds), and the parameter of the crossing of its
// carrier for kinds 0 and 1.
struct LineMeeting {
  std::int32_t kind = kLineParallel;
  double at = 0.0;
};

LineMeeting meetLine(const Curve& c, const Plane& p, double t1, double t2) {
  const double h0 = p.height(c.at(c.start())), h1 = p.height(c.at(c.end()));
  if (std::abs(h0) <= t2 && std::abs(h1) <= t2) return {kLineInPlane};
  // The height grows by `rate` per unit of the parameter.
  const double rate = vec::dot(geometry::toVec3(c.line.direction()), p.normal);
  if (std::abs(rate) <= geometry::kAngularTolerance) return {kLineParallel};
  const double t = c.start() - h0 / rate;
  if (c.outside(t) <= t1) return {kCrossingWithin, c.clamped(t)};
  return {kCrossingOutside, t};
}

// The crossings of a circle record with a plane. The height of its point at angle a is
// h0 + amplitude cos(a - phase); two crossings within t1 of each other along the circle are one.
Meeting meetCircle(const Curve& c, const Plane& p, double t1, double t2) {
  const gdt::CircleRecord& r = c.circle;
  const double h0 = p.height(geometry::toVec3(r.centre()));
  const double a = r.radius() * vec::dot(geometry::toVec3(r.firstAxis()), p.normal);
  const double b = r.radius() * vec::dot(geometry::toVec3(r.secondAxis()), p.normal);
  const double amplitude = std::hypot(a, b), phase = geometry::degrees(std::atan2(b, a));
  const auto onRange = [&](double angle) { return c.foot(c.at(angle)); };
  // The farthest from the plane: an end, or an extreme of the height within the range.
  double farthest =
      std::max(std::abs(p.height(c.at(c.start()))), std::abs(p.height(c.at(c.end()))));
  for (const double extreme : {phase, phase + 180.0})
    if (c.outside(onRange(extreme)) == 0.0)
      farthest = std::max(farthest, std::abs(p.height(c.at(extreme))));
  Meeting out;
  if (farthest <= t2) {
    out.inPlane = true;
    return out;
  }
  if (!(amplitude > geometry::kZeroLength)) return out;
  const double cosine = -h0 / amplitude;
  if (std::abs(cosine) > 1.0 && std::abs(h0) - amplitude > t1) return out;
  const double half = geometry::degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
  std::array<double, 2> roots{phase - half, phase + half};
  std::size_t n = 2;
  if (geometry::radians(std::min(2 * half, geometry::kFullTurn - 2 * half)) * r.radius() <= t1) {
    roots[0] = 2 * half <= 180.0 ? phase : phase + 180.0;
    n = 1;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double angle = onRange(roots[i]);
    if (c.outside(angle) <= t1) out.at[out.count++] = c.clamped(angle);
  }
  if (out.count == 2 && out.at[1] < out.at[0]) std::swap(out.at[0], out.at[1]);
  return out;
}

Meeting meet(const Curve& c, const Plane& p, const model::Model& m) {
  const double t1 = pointTolerance(m), t2 = planeTolerance(m);
  if (!c.straight()) return meetCircle(c, p, t1, t2);
  const LineMeeting l = meetLine(c, p, t1, t2);
  Meeting out;
  out.inPlane = l.kind == kLineInPlane;
  if (l.kind == kCrossingWithin) out.at[out.count++] = l.at;
  return out;
}

// Erases the elements a failing call made.
void unmake(model::Model& m, std::span<const model::Id> made) {
  for (const model::Id e : made)
    if (e != 0) m.erase(e);
}

// gsoxcp and gsoxkp: the crossings of a simple curve of `accepted` with a plane element as new
// points, the first of them in `first` and all of them the last results.
int crossCurve(std::int32_t handle, model::Id id, model::Id planeId, unsigned accepted,
               std::int32_t& kind, std::int32_t& count, std::int32_t& first, std::int32_t& err) {
  const access::Creation creation;
  kind = count = first = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Curve> c = curveIn(m, id, accepted, err);
  if (!c) return 1;
  const std::optional<Plane> p = planeIn(m, planeId, err);
  if (!p) return 1;
  const Meeting meeting = meet(*c, *p, *m);
  std::array<model::Id, 2> made{};
  for (std::size_t i = 0; i < meeting.count; ++i) {
    made[i] = newPoint(*m, kernelOf(handle), creation, c->at(meeting.at[i]), err);
    if (made[i] == 0) {
      unmake(*m, made);
      return 1;
    }
  }
  kind = meeting.inPlane ? kInPlane : kCrossings;
  count = static_cast<std::int32_t>(meeting.count);
  first = made[0];
  Host::current().lastResults.assign(made.begin(), made.begin() + meeting.count);
  return 0;
}

// gsopol, gsopoc and gsopok: the foot of a point element on a curve of `accepted` as a new
// point, found 0 (nothing made) when it lies off the curve's range.
int project(std::int32_t handle, model::Id pointId, model::Id curveId, unsigned accepted,
            std::int32_t& found, std::int32_t& projection, std::int32_t& err) {
  const access::Creation creation;
  found = projection = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Vec3> p = pointIn(m, pointId, err);
  if (!p) return 1;
  const std::optional<Curve> c = curveIn(m, curveId, accepted, err);
  if (!c) return 1;
  const double t = c->foot(*p);
  if (c->outside(t) > pointTolerance(*m)) return 0;
  projection = newPoint(*m, kernelOf(handle), creation, c->at(c->clamped(t)), err);
  if (projection == 0) return 1;
  found = 1;
  return 0;
}

// One end of a curve: its segment, its parameter and where it lies.
struct End {
  std::int32_t segment = 0;
  double at = 0.0;
  Vec3 point;
};

}  // namespace

// The crossing of a line (type 2) with a plane element: kind 0 within the segment (within t1 of
// it), 1 of its carrier outside it, each with the crossing as a new point; 2 when both ends lie
// within t2 of the plane, 3 when it runs parallel to the plane off it, neither with a point.
// The point, or none, is the last result (gucele).
int gsoxlp(const std::int32_t& model, const std::int32_t& line, const std::int32_t& plane,
           std::int32_t& point, std::int32_t& kind, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id lineId = line, planeId = plane;
  point = kind = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Curve> c = curveIn(m, lineId, access::kLines, err);
  if (!c) return 1;
  const std::optional<Plane> p = planeIn(m, planeId, err);
  if (!p) return 1;
  const LineMeeting meeting = meetLine(*c, *p, pointTolerance(*m), planeTolerance(*m));
  model::Id made = 0;
  if (meeting.kind == kCrossingWithin || meeting.kind == kCrossingOutside) {
    made = newPoint(*m, kernelOf(handle), creation, c->at(meeting.at), err);
    if (made == 0) return 1;
  }
  point = made;
  kind = meeting.kind;
  Host::current().lastResults.assign(made != 0 ? 1 : 0, made);
  return 0;
}

// The crossings of a type-3 curve with a plane element: kind 1 when it lies in the plane (no
// point), else kind 0 with its crossings within its range as new points (a straight curve one at
// most, an arc two), in the order the curve runs: `count` of them, the first in `first`, all the
// last results (gucele).
int gsoxcp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& plane,
           std::int32_t& kind, std::int32_t& count, std::int32_t& first, std::int32_t& err) {
  return crossCurve(model, element, plane, access::kCurves, kind, count, first, err);
}

// The crossings of a circle, full or partial (type 20), with a plane element, as gsoxcp gives
// them; a circle touching the plane within t1 crosses it once. Types 21 to 23 are curves this
// host does not make: they keep no record (kNoGeometryRecord).
int gsoxkp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& plane,
           std::int32_t& kind, std::int32_t& count, std::int32_t& first, std::int32_t& err) {
  return crossCurve(model, element, plane, access::kCircles, kind, count, first, err);
}

// The crossings of a composite curve (type 24) with a plane element: kind 21 when every
// component lies in the plane, else kind 0 with the crossings of its components, in their
// order, as new points (a crossing at the end two components share given once; a component in
// the plane gives none of its own). `results` is a new 4-byte stack owned by the caller holding
// the `count` points, made also when it holds none; the last results are none.
int gsoxmb2(const std::int32_t& model, const std::int32_t& element, const std::int32_t& plane,
            std::int32_t& count, std::int32_t& results, std::int32_t& kind, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = element, planeId = plane;
  count = results = kind = 0;
  model::Model* m = modelOf(handle, err);
  const auto components = componentsIn(m, id, false, err);
  if (!components) return 1;
  const std::optional<Plane> p = planeIn(m, planeId, err);
  if (!p) return 1;
  const double t1 = pointTolerance(*m);
  access::NewStack out;
  bool inPlane = true;
  Vec3 firstAt, lastAt;
  for (const model::Id component : *components) {
    const Curve c = componentCurve(*m, component);
    const Meeting meeting = meet(c, *p, *m);
    inPlane = inPlane && meeting.inPlane;
    for (std::size_t i = 0; i < meeting.count; ++i) {
      const Vec3 x = c.at(meeting.at[i]);
      if (!out.empty() &&
          (vec::length(vec::sub(x, lastAt)) <= t1 || vec::length(vec::sub(x, firstAt)) <= t1))
        continue;
      const model::Id made = newPoint(*m, kernelOf(handle), creation, x, err);
      if (made == 0) {
        out.keepIf([&](std::int32_t e) { return !m->erase(e); });  // erases what was made
        return 1;
      }
      if (out.empty()) firstAt = x;
      lastAt = x;
      out.push(made);
    }
  }
  kind = inPlane ? kCompositeInPlane : kCrossings;
  count = out.count();
  results = out.keep();
  Host::current().lastResults.clear();
  return 0;
}

// The foot of a point element on a line's segment (type 2) as a new point; kNoProjection (2314)
// when it lies off the segment by more than t1.
int gsopol(const std::int32_t& model, const std::int32_t& point, const std::int32_t& line,
           std::int32_t& projection, std::int32_t& err) {
  std::int32_t found = 0;
  if (project(model, point, line, access::kLines, found, projection, err)) return 1;
  return found ? 0 : fail(err, code::kNoProjection);
}

// The foot of a point element on a type-3 curve, straight or circular, as a new point, found 1;
// found 0, nothing made and no error, when it lies off the curve's range by more than t1. On an
// arc the foot is the point nearest to it on its circle; a point on the circle's axis takes the
// curve's start.
int gsopoc(const std::int32_t& model, const std::int32_t& point, const std::int32_t& curve,
           std::int32_t& found, std::int32_t& projection, std::int32_t& err) {
  return project(model, point, curve, access::kCurves, found, projection, err);
}

// The same on a line (type 2) or a circle (type 20; types 21 to 23 keep no record here).
int gsopok(const std::int32_t& model, const std::int32_t& point, const std::int32_t& curve,
           std::int32_t& found, std::int32_t& projection, std::int32_t& err) {
  return project(model, point, curve, access::kLines | access::kCircles, found, projection, err);
}

// The two ends of a curve (mode 1): each as a new point with its flag 0, its segment (1 on a
// simple curve) and its parameter; on a composite curve the start of its first component and
// the end of its last. A full circle, and a composite curve whose ends meet within t1, have
// none: flags 1, the rest 0. A view curve (types 81, 82, 86 to 89) gives its ends as view points
// of its view, on a polyline segment 1 and the last; a view element of another type is refused
// with kNotAViewElement.
int gslimp(const std::int32_t& model, const std::int32_t& curve, const std::int32_t& mode,
           std::int32_t* intPositions, double* positions, std::int32_t* ends,
           std::int32_t* endFlags, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, how = mode;
  const model::Id id = curve;
  if (!intPositions || !positions || !ends || !endFlags) return fail(err, code::kBadArgument);
  std::fill_n(intPositions, 2, 0);
  std::fill_n(positions, 2, 0.0);
  std::fill_n(ends, 2, 0);
  std::fill_n(endFlags, 2, kNoEnd);
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  if (view::isViewElement(m, id))
    return view::curveEnds(*m, id, creation, how, intPositions, positions, ends, endFlags, err);
  std::array<End, 2> end;
  bool none = false;
  if (e->type == model::type::kCompositeCurve) {
    const auto components = componentsIn(m, id, false, err);
    if (!components) return 1;
    const Curve first = componentCurve(*m, components->front());
    const Curve last = componentCurve(*m, components->back());
    end[0] = {kSimpleSegment, first.start(), first.at(first.start())};
    end[1] = {static_cast<std::int32_t>(components->size()), last.end(), last.at(last.end())};
    none = vec::length(vec::sub(end[0].point, end[1].point)) <= pointTolerance(*m);
  } else {
    const std::optional<Curve> c = curveIn(m, id, access::kSimpleCurves, err);
    if (!c) return 1;
    end[0] = {kSimpleSegment, c->start(), c->at(c->start())};
    end[1] = {kSimpleSegment, c->end(), c->at(c->end())};
    none = c->full();
  }
  if (how != kOnlyMode) return fail(err, code::kBadArgument);
  if (none) return 0;
  std::array<model::Id, 2> made{};
  for (std::size_t i = 0; i < 2; ++i) {
    made[i] = newPoint(*m, kernelOf(handle), creation, end[i].point, err);
    if (made[i] == 0) {
      unmake(*m, made);
      return 1;
    }
  }
  for (std::size_t i = 0; i < 2; ++i) {
    intPositions[i] = end[i].segment;
    positions[i] = end[i].at;
    ends[i] = made[i];
    endFlags[i] = kEndExists;
  }
  return 0;
}

// The point halfway between two point elements as a new point, found 1. The value is not read.
int gsoooo(const std::int32_t& model, const std::int32_t& pointA, const std::int32_t& pointB,
           const double& /*value*/, std::int32_t& found, std::int32_t& middle, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id a = pointA, b = pointB;
  found = middle = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Vec3> pa = pointIn(m, a, err);
  if (!pa) return 1;
  const std::optional<Vec3> pb = pointIn(m, b, err);
  if (!pb) return 1;
  middle = newPoint(*m, kernelOf(handle), creation, vec::scaled(vec::add(*pa, *pb), 0.5), err);
  if (middle == 0) return 1;
  found = 1;
  return 0;
}

// The parameter of a located point (segment 1, a parameter) of a simple curve (mode 1): the
// parameter itself, brought onto the range, and a new point there as the work element, for the
// caller to delete. kPositionOutside for another segment or a parameter off the range by more
// than t1.
int gsoic1(const std::int32_t& model, const std::int32_t& curve, const std::int32_t& intPosition,
           const double& position, const std::int32_t& mode, std::int32_t& work, double& parameter,
           std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, segment = intPosition, how = mode;
  const model::Id id = curve;
  const double t = position;
  work = 0;
  parameter = 0.0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Located> at = locate(m, id, access::kSimpleCurves, segment, t, err);
  if (!at) return 1;
  if (how != kOnlyMode) return fail(err, code::kBadArgument);
  work = newPoint(*m, kernelOf(handle), creation, at->curve.at(at->at), err);
  if (work == 0) return 1;
  parameter = at->at;
  return 0;
}

// The point of a simple curve at a parameter as a new point, with its positions (segment 1,
// the parameter brought onto the range); point 0 and positions 0, no error, for a parameter off
// the range by more than t1.
int gsoic2(const std::int32_t& model, const std::int32_t& curve, const double& parameter,
           std::int32_t& point, std::int32_t& intPosition, double& position, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = curve;
  const double t = parameter;
  point = intPosition = 0;
  position = 0.0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Curve> c = curveIn(m, id, access::kSimpleCurves, err);
  if (!c) return 1;
  if (!std::isfinite(t) || c->outside(t) > pointTolerance(*m)) return 0;
  point = newPoint(*m, kernelOf(handle), creation, c->at(c->clamped(t)), err);
  if (point == 0) return 1;
  intPosition = kSimpleSegment;
  position = c->clamped(t);
  return 0;
}

// The distance of two point elements, or of two view points (type 80) in view coordinates; a
// view element given with another element is refused with kNotAViewElement.
int gsoioo(const std::int32_t& model, const std::int32_t& pointA, const std::int32_t& pointB,
           double& distance, std::int32_t& err) {
  const model::Id a = pointA, b = pointB;
  distance = 0.0;
  model::Model* m = modelOf(model, err);
  if (view::isViewElement(m, a) || view::isViewElement(m, b))
    return view::pointDistance(*m, a, b, distance, err);
  const std::optional<Vec3> pa = pointIn(m, a, err);
  if (!pa) return 1;
  const std::optional<Vec3> pb = pointIn(m, b, err);
  if (!pb) return 1;
  distance = vec::length(vec::sub(*pb, *pa));
  return 0;
}

// The unit tangent (3 doubles) at a located point of a curve (mode 1), the way the curve runs
// from its start: of a simple curve (segment 1) or of component `segment` of a composite curve.
// kPositionOutside for a segment it has not or a parameter off the range; the word is 0. On a
// view curve the tangent in view coordinates, its third value 0.
int gseimp(const std::int32_t& model, const std::int32_t& curve, const std::int32_t& intPosition,
           const double& position, const std::int32_t& mode, std::int32_t& word, double* direction,
           std::int32_t& err) {
  const std::int32_t handle = model, segment = intPosition, how = mode;
  const model::Id id = curve;
  const double t = position;
  word = 0;
  if (!direction) return fail(err, code::kBadArgument);
  std::fill_n(direction, 3, 0.0);
  model::Model* m = modelOf(handle, err);
  if (view::isViewElement(m, id))
    return view::curveTangent(*m, id, segment, t, how, direction, err);
  const std::optional<Located> at =
      locate(m, id, access::kSimpleCurves | access::kComposites, segment, t, err);
  if (!at) return 1;
  if (how != kOnlyMode) return fail(err, code::kBadArgument);
  const gdt::Triple d = geometry::toTriple(at->curve.tangent(at->at));
  std::copy(d.begin(), d.end(), direction);
  return 0;
}

// How many components a composite curve (type 24) has.
int gsntcc(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           std::int32_t& err) {
  const model::Id id = element;
  count = 0;
  const auto components = componentsIn(modelOf(model, err), id, true, err);
  if (!components) return 1;
  count = static_cast<std::int32_t>(components->size());
  return 0;
}

// The components of a composite curve in order into `items`, which holds as many as gsntcc
// gives; `word` the count written.
int gsctcc(const std::int32_t& model, const std::int32_t& element, std::int32_t& word,
           std::int32_t* items, std::int32_t& err) {
  const model::Id id = element;
  word = 0;
  const auto components = componentsIn(modelOf(model, err), id, true, err);
  if (!components) return 1;
  if (!items) return fail(err, code::kBadArgument);
  std::copy(components->begin(), components->end(), items);
  word = static_cast<std::int32_t>(components->size());
  return 0;
}

// A new 4-byte stack owned by the caller holding one new copy of an element (not the element
// itself): a point, a line, a type-3 curve, a circle (type 20) or a plane element, each made of
// its record; a composite curve, a new one over the same components. Another element is refused
// with kNoCopy (types 21 to 23 with kNoGeometryRecord). The word is not read.
int gcwdup(const std::int32_t& model, const std::int32_t& element, const std::int32_t& /*word*/,
           std::int32_t& stack, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = element;
  stack = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  geometry::Kernel& k = kernelOf(handle);
  const bool temporary = creation.temporary();
  const std::vector<double>& g = e->geometry();
  geometry::Result<model::Id> copy{geometry::Status::WrongKind, 0};
  if (e->type == model::type::kCompositeCurve) {
    const auto components = componentsIn(m, id, true, err);
    if (!components) return 1;
    const model::Id c = m->create(model::type::kCompositeCurve, 0, 0, temporary);
    m->setCurveComponents(c, {components->begin(), components->end()});
    copy = {geometry::Status::Ok, c};
  } else if (e->type == model::type::kPoint) {
    if (g.size() != geometry::kPointReals) return fail(err, code::kNoGeometryRecord);
    copy = k.addPoint(*m, {g[0], g[1], g[2]}, temporary);
  } else if (e->type == model::type::kPlane) {
    if (g.size() != geometry::kPlaneReals) return fail(err, code::kNoGeometryRecord);
    gdt::ViewAxisFrame f;
    std::copy(g.begin(), g.end(), f.values.begin());
    copy = k.addPlane(*m, f, temporary);
  } else if (access::curveTypeOf(e->type) != 0) {
    const std::optional<Curve> c = curveIn(m, id, access::kSimpleCurves, err);
    if (!c) return 1;
    if (c->straight())
      copy = e->type == model::type::kLine ? k.addLine(*m, c->line, temporary)
                                           : k.addCurve(*m, c->line, temporary);
    else
      copy = e->type == model::type::kCircle ? k.addCircle(*m, c->circle, temporary)
                                             : k.addCurve(*m, c->circle, temporary);
  } else {
    return fail(err, code::kNoCopy);
  }
  model::Id made = 0;
  if (access::made(copy, creation, *m, made, err)) return 1;
  access::NewStack out;
  out.push(made);
  stack = out.keep();
  return 0;
}

}  // namespace minihost::svc
