// The 2D geometry of drafting views: view tables in `dynar` (yuttab), the current plane (gircur)
// and the host's named tests (mntpl), the projection of a working plane (matpro, prln) and of a
// model element into the current view (gixprd), view points and lines made (gidpt, gidln), the
// feet of a view point on view curves (gdopok, gdopoc, gdopol), the middle of two view points
// (gdoooo) and the parameters of view arcs (gdoic1, gdoic2); and gslimp, gseimp, gsoioo and
// t3gxcpt on view elements. Each service that makes elements takes the temporary flag before
// anything else (access::Creation); a view element it makes stands in the view of the element it
// is made on, or in the current view. Tolerances: t1 along a curve and between two points.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "minihost/geometry/curve_records.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/geometry/view_curves.hpp"
#include "minihost/host.hpp"
#include "minihost/model/view_elements.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"
#include "minihost/services/view_access.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;
using geometry::Vec2;
using geometry::Vec3;
using geometry::ViewCurve;
using geometry::ViewCurveKind;
using geometry::ViewLocation;
namespace vec = geometry::vec;
namespace vec2 = geometry::vec2;
namespace vt = model::view;

namespace {

constexpr std::int32_t kOnlyMode = 1;  // gslimp, gseimp, gdoic1
constexpr std::int32_t kEndExists = 0, kNoEnd = 1;
constexpr std::size_t kMostFeet = 2;  // the results of gdopok and gdopoc
constexpr std::int32_t kProjectionValues = 12;
constexpr std::string_view kAwTest = "AW";

double pointTolerance(const model::Model& m) { return m.tolerances[0]; }  // t1

// What a service takes of view elements.
using Accepts = bool (*)(std::int32_t);
bool anyCurve(std::int32_t t) { return vt::isCurveType(t); }
bool lineOnly(std::int32_t t) { return t == vt::kLine; }
bool arcOnly(std::int32_t t) { return t == vt::kArc; }
bool polylineOnly(std::int32_t t) { return vt::isPolylineType(t); }

// View element `id` of `m` of a type `accepts` takes, or null with kNoElement or
// kNotAViewElement.
const model::Element* viewElementIn(model::Model* m, model::Id id, Accepts accepts,
                                    std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (e && !accepts(e->type)) {
    err = code::kNotAViewElement;
    return nullptr;
  }
  return e;
}

// The curve of view element `id` of a type `accepts` takes (kNoGeometryRecord for one keeping no
// record of it), and the point of view point `id`; null with the code otherwise.
std::optional<ViewCurve> curveIn(model::Model* m, model::Id id, Accepts accepts,
                                 std::int32_t& err) {
  const model::Element* e = viewElementIn(m, id, accepts, err);
  if (!e) return std::nullopt;
  std::optional<ViewCurve> c = vt::curveOf(*e);
  if (!c) err = code::kNoGeometryRecord;
  return c;
}

bool pointType(std::int32_t t) { return t == vt::kPoint; }

std::optional<Vec2> pointIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = viewElementIn(m, id, pointType, err);
  if (!e) return std::nullopt;
  std::optional<Vec2> p = vt::pointOf(*e);
  if (!p) err = code::kNoGeometryRecord;
  return p;
}

// A new view element of `type` keeping `record` in view `view` for the call `creation`, 0 when
// the record is none of that type.
model::Id newViewElement(model::Model& m, const access::Creation& creation, std::int32_t type,
                         std::vector<double> record, std::int32_t view) {
  const model::Id e = vt::add(m, type, std::move(record), view, creation.temporary());
  return e == 0 ? 0 : creation.made(m, e);
}
model::Id newViewPoint(model::Model& m, const access::Creation& creation, Vec2 p,
                       std::int32_t view) {
  return newViewElement(m, creation, vt::kPoint, {p.x, p.y}, view);
}

// The orthonormal axes of a working plane: U its first axis made unit, N = unit(U x V), V = N x U,
// and its origin; view coordinates along U and V from the origin.
struct ViewAxes {
  Vec3 origin, u, v, n;

  [[nodiscard]] Vec2 of(Vec3 p) const { return along(vec::sub(p, origin)); }
  [[nodiscard]] Vec2 along(Vec3 d) const { return {vec::dot(d, u), vec::dot(d, v)}; }
};

// The axes of plane element `e` (host type 4 keeping a frame whose axes are not parallel).
std::optional<ViewAxes> axesOf(const model::Element& e) {
  const std::optional<gdt::ViewAxisFrame> f = access::planeFrameOf(e);
  if (!f) return std::nullopt;
  ViewAxes a;
  a.origin = {f->origin(0), f->origin(1), f->origin(2)};
  const Vec3 u{f->firstAxis(0), f->firstAxis(1), f->firstAxis(2)};
  const Vec3 v{f->secondAxis(0), f->secondAxis(1), f->secondAxis(2)};
  a.u = vec::unit(u);
  a.n = vec::unit(vec::cross(u, v));
  a.v = vec::cross(a.n, a.u);
  return a;
}

// Whether some angle a + 360 k lies in [low, high].
bool angleWithin(double a, double low, double high) {
  const double k = std::ceil((low - a) / geometry::kFullTurn);
  return a + k * geometry::kFullTurn <= high;
}

// The view element a straight model segment from p to q shows as: a line, or a point when it is
// seen end on (its ends within t1).
std::pair<std::int32_t, std::vector<double>> segmentInView(Vec2 p, Vec2 q, double t1) {
  if (vec2::distance(p, q) <= t1) return {vt::kPoint, {p.x, p.y}};
  return {vt::kLine, vt::recordOf(geometry::viewLineThrough(p, q))};
}

// The view element a circle or an arc shows as in view `a`: face on an arc of the same angles
// from where its first axis shows, turned the other way round when it faces away (a full circle
// from 0 to 360); edge on the segment its points cover, running left to right (bottom to top
// when upright). kEllipseInView when it is seen aslant.
bool circleInView(const gdt::CircleRecord& c, const ViewAxes& a, double t1, std::int32_t& type,
                  std::vector<double>& record, std::int32_t& err) {
  const Vec3 normal = vec::unit(geometry::toVec3(c.normal()));
  const double facing = vec::dot(normal, a.n);
  const Vec2 centre = a.of(geometry::toVec3(c.centre()));
  const Vec2 x = a.along(geometry::toVec3(c.firstAxis()));
  const Vec2 y = a.along(geometry::toVec3(c.secondAxis()));
  const double r = c.radius(), turn = c.endAngle() - c.startAngle();
  if (vec::length(vec::cross(normal, a.n)) <= geometry::kAngularTolerance) {
    const double first = geometry::degrees(std::atan2(x.y, x.x));
    double start = facing > 0 ? first + c.startAngle() : first - c.endAngle();
    start -= geometry::kFullTurn * std::floor(start / geometry::kFullTurn);
    if (turn >= geometry::kFullTurn) start = 0.0;
    type = vt::kArc;
    record = {centre.x, centre.y, r, start, start + turn};
    return true;
  }
  if (std::abs(facing) > geometry::kAngularTolerance) {
    err = code::kEllipseInView;
    return false;
  }
  // Along w the points lie at r (p cos t + q sin t) = R cos(t - psi) from the centre; w runs
  // left to right, or bottom to top.
  Vec2 w = vec2::unit(vec2::length(x) >= vec2::length(y) ? x : y);
  if (w.x < -geometry::kUnitTolerance || (std::abs(w.x) <= geometry::kUnitTolerance && w.y < 0))
    w = vec2::scaled(w, -1.0);
  const double p = vec2::dot(x, w), q = vec2::dot(y, w);
  const double big = r * std::hypot(p, q), psi = geometry::degrees(std::atan2(q, p));
  const auto at = [&](double t) { return big * std::cos(geometry::radians(t - psi)); };
  double low = std::min(at(c.startAngle()), at(c.endAngle())),
         high = std::max(at(c.startAngle()), at(c.endAngle()));
  if (angleWithin(psi, c.startAngle(), c.endAngle())) high = big;
  if (angleWithin(psi + geometry::kFullTurn / 2, c.startAngle(), c.endAngle())) low = -big;
  std::tie(type, record) = segmentInView(vec2::add(centre, vec2::scaled(w, low)),
                                         vec2::add(centre, vec2::scaled(w, high)), t1);
  return true;
}

// The feet of view point `point` on the view curve `element` that `accepts` takes, as gdopok and
// gdopoc give them.
int feetOn(const access::Creation& creation, std::int32_t handle, model::Id point,
           model::Id element, Accepts accepts, std::int32_t& count, std::int32_t* results,
           std::int32_t& err) {
  const std::int32_t wanted = count;
  count = 0;
  if (results) std::fill_n(results, kMostFeet, 0);
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!results) return fail(err, code::kBadArgument);
  const std::optional<Vec2> p = pointIn(m, point, err);
  if (!p) return 1;
  const std::optional<ViewCurve> c = curveIn(m, element, accepts, err);
  if (!c) return 1;
  if (wanted < 1 || wanted > static_cast<std::int32_t>(kMostFeet))
    return fail(err, code::kBadArgument);
  const geometry::ViewFeet feet = c->feet(*p, pointTolerance(*m));
  count = static_cast<std::int32_t>(feet.count);
  if (count > wanted) return 0;
  const std::int32_t view = vt::viewOf(*m, element);
  for (std::size_t i = 0; i < feet.count; ++i)
    results[i] = newViewPoint(*m, creation, feet.items[i].point, view);
  return 0;
}

void put(double* out, Vec2 p) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = 0.0;
}

}  // namespace

// A view table's first row position b and its row count (the work word 0): row i stands in
// `dynar` at the words 2(b + i) - 1 and 2(b + i) (from 1). An unknown table fails with
// kNoViewTable, the outputs 0.
int yuttab(const std::int32_t& table, std::int32_t& work, std::int32_t& first, std::int32_t& count,
           std::int32_t& err) {
  const std::int32_t handle = table;  // read before the outputs, which may share it
  work = first = count = 0;
  const CommonAreas::ViewTable* t = Host::current().areas().viewTable(handle);
  if (!t) return fail(err, code::kNoViewTable);
  first = t->first;
  count = t->count;
  return 0;
}

// The current workspace (the model's own, 1), the current tolerancing set (gt3qcp's, 0 for
// none) and the current plane (gicbpl's; 0 for none or one since erased); the other words 0.
int gircur(const std::int32_t& model, std::int32_t& workspace, std::int32_t& word2,
           std::int32_t& set, std::int32_t& plane, std::int32_t& word5, std::int32_t& word6,
           std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share it
  workspace = word2 = set = plane = word5 = word6 = 0;
  const model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  workspace = model::kCurrentWorkspace;
  set = m->currentSet();
  const model::Id current = m->draftingObjects().currentPlane;
  plane = m->find(current) ? current : 0;
  return 0;
}

// The host's answer to a named test: "AW      " as a fixture set it (false unless), any other
// name false.
std::int32_t mntpl(gdt::TextIn name) {
  const gdt::TextIn n = access::given(name);
  const std::string_view asked =
      n.view().substr(0, static_cast<std::size_t>(gdt::significantLength(n)));
  return asked == kAwTest && Host::current().awTest ? 1 : 0;
}

// The projection of a working plane of the host's model (12 doubles): its unit axes U, V and N
// (U its first axis, N = unit(U x V), V = N x U) and its origin. For an element that is no live
// plane element all 12 are 0, which prln reads as a view every direction is normal to.
void matpro(const std::int32_t& plane, double* matrix) {
  const model::Id id = plane;
  if (!matrix) return;
  std::fill_n(matrix, kProjectionValues, 0.0);
  const model::Element* e = Host::current().model().find(id);
  const std::optional<ViewAxes> a = e ? axesOf(*e) : std::nullopt;
  if (!a) return;
  for (const Vec3& v : {a->u, a->v, a->n, a->origin}) {
    *matrix++ = v.x;
    *matrix++ = v.y;
    *matrix++ = v.z;
  }
}

// The direction of a geometry record (values 1 to 3) seen in the view of a matpro matrix: the
// unit 2D direction along U and V, flag 0; flag 1 and the direction 0 when it is normal to the
// view (or zero). The second argument is not read; the inputs are read before the outputs,
// which may share them.
void prln(const double* geometry, const double* /*direction*/, double* viewDirection,
          std::int32_t& flag, const double* matrix) {
  const bool given = geometry && matrix && viewDirection;
  const Vec3 d = given ? Vec3{geometry[0], geometry[1], geometry[2]} : Vec3{};
  const Vec3 u = given ? Vec3{matrix[0], matrix[1], matrix[2]} : Vec3{};
  const Vec3 v = given ? Vec3{matrix[3], matrix[4], matrix[5]} : Vec3{};
  flag = 1;
  if (viewDirection) viewDirection[0] = viewDirection[1] = 0.0;
  if (!given) return;
  const Vec2 seen{vec::dot(d, u), vec::dot(d, v)};
  const double length = vec2::length(seen);
  if (!std::isfinite(length) || !(length > geometry::kAngularTolerance * vec::length(d))) return;
  viewDirection[0] = seen.x / length;
  viewDirection[1] = seen.y / length;
  flag = 0;
}

// A model element projected into the view whose working plane is current, as a new view element
// of that view: a point (type 1) as a view point; a line or a straight type-3 curve as a view
// line, or a view point when seen end on; a circle or a circular type-3 curve as a view arc when
// seen face on, a view line when seen edge on (kEllipseInView aslant). kNoCurrentView when no
// view's working plane is current; kNotProjected for another element. The work word is 0.
int gixprd(const std::int32_t& model, const std::int32_t& element, std::int32_t& viewElement,
           std::int32_t& work, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = element;
  viewElement = work = 0;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  const std::int32_t view = access::currentView(*m);
  const std::optional<ViewAxes> axes =
      view == 0 ? std::nullopt : axesOf(*m->find(m->draftingObjects().currentPlane));
  if (!axes) return fail(err, code::kNoCurrentView);
  const ViewAxes& a = *axes;
  const double t1 = pointTolerance(*m);
  std::int32_t type = 0;
  std::vector<double> record;
  if (e->type == model::type::kPoint) {
    const std::optional<Vec3> p = access::pointIn(m, id, err);
    if (!p) return 1;
    const Vec2 q = a.of(*p);
    type = vt::kPoint;
    record = {q.x, q.y};
  } else if (e->type == model::type::kLine || e->type == model::type::kCurve ||
             e->type == model::type::kCircle) {
    const std::optional<geometry::Curve> c = access::curveIn(m, id, access::kSimpleCurves, err);
    if (!c) return 1;
    if (c->straight())
      std::tie(type, record) = segmentInView(a.of(c->at(c->start())), a.of(c->at(c->end())), t1);
    else if (!circleInView(c->circle, a, t1, type, record, err)) return 1;
  } else {
    return fail(err, code::kNotProjected);
  }
  viewElement = newViewElement(*m, creation, type, std::move(record), view);
  return viewElement == 0 ? fail(err, code::kBadArgument) : 0;
}

// A view point at two view coordinates, in the current view (in none when no view's working
// plane is current). Coordinates that are not finite are a bad argument.
int gidpt(const std::int32_t& model, const double* point, std::int32_t& element,
          std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  element = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!point || !vec::allFinite({point, 2})) return fail(err, code::kBadArgument);
  element = newViewPoint(*m, creation, {point[0], point[1]}, access::currentView(*m));
  return 0;
}

// A view line of the five values of the normal form (a, b, h, s, e), in the current view (in
// none when no view's working plane is current): (a, b) made unit (a zero one fails with 4710),
// h and the range s to e kept. Values that are not finite, or a range whose end is below its
// start, are a bad argument.
int gidln(const std::int32_t& model, const double* line, std::int32_t& element, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  element = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!line || !vec::allFinite({line, vt::kLineValues}) || line[3] > line[4])
    return fail(err, code::kBadArgument);
  const double length = std::hypot(line[0], line[1]);
  if (!(length > geometry::kZeroLength)) return fail(err, code::kZeroVector);
  element = newViewElement(*m, creation, vt::kLine,
                           {line[0] / length, line[1] / length, line[2], line[3], line[4]},
                           access::currentView(*m));
  return element == 0 ? fail(err, code::kBadArgument) : 0;
}

// The feet of a view point on a view curve of type 82 or 86 to 88 (a polyline): on each segment
// the foot of the perpendicular from the point when it falls on the segment within t1, one at a
// vertex that two segments share counted once. Count in: the most wanted (1 or 2, else a bad
// argument); count out: how many there are; when they are not more than asked, each is made a
// view point of the curve's view, nearest first, in results 1 and 2 (0 where none is made).
int gdopok(const std::int32_t& model, const std::int32_t& point, const std::int32_t& element,
           std::int32_t& count, std::int32_t* results, std::int32_t& err) {
  const access::Creation creation;
  return feetOn(creation, model, point, element, polylineOnly, count, results, err);
}

// The same on a view circle or arc (type 89): its one foot the point of the circle nearest to
// the view point when it lies on the arc within t1; none for a point at the centre.
int gdopoc(const std::int32_t& model, const std::int32_t& point, const std::int32_t& element,
           std::int32_t& count, std::int32_t* results, std::int32_t& err) {
  const access::Creation creation;
  return feetOn(creation, model, point, element, arcOnly, count, results, err);
}

// The foot of a view point on a view line (type 81) as a new view point of the line's view in
// result 1 (result 2 0); kNoFootPoint when it falls outside the segment by more than t1, nothing
// made.
int gdopol(const std::int32_t& model, const std::int32_t& point, const std::int32_t& element,
           std::int32_t* results, std::int32_t& err) {
  const access::Creation creation;
  std::int32_t one = 1;
  if (feetOn(creation, model, point, element, lineOnly, one, results, err)) return 1;
  return one == 0 ? fail(err, code::kNoFootPoint) : 0;
}

// The middle of two view points as a new view point of the first one's view, count out 1; count
// 0 and none made when the two lie within t1 of each other. The count in is the most wanted (at
// least 1, else a bad argument); the word is not read.
int gdoooo(const std::int32_t& model, const std::int32_t& pointA, const std::int32_t& pointB,
           const std::int32_t& /*word*/, std::int32_t& count, std::int32_t& point,
           std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, wanted = count;
  const model::Id a = pointA, b = pointB;
  count = point = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<Vec2> pa = pointIn(m, a, err);
  if (!pa) return 1;
  const std::optional<Vec2> pb = pointIn(m, b, err);
  if (!pb) return 1;
  if (wanted < 1) return fail(err, code::kBadArgument);
  if (vec2::distance(*pa, *pb) <= pointTolerance(*m)) return 0;
  point = newViewPoint(*m, creation, vec2::scaled(vec2::add(*pa, *pb), 0.5), vt::viewOf(*m, a));
  count = 1;
  return 0;
}

// The curve parameter of a view circle or arc (type 89) at a located point (segment 1, an angle:
// gslimp's integer and double), taken onto the arc's turn and brought onto its range, and a
// construction view point made there (for the caller to delete), in mode 1 (another mode is a bad
// argument). kPositionOutside for another segment or an angle off the range by more than t1.
int gdoic1(const std::int32_t& model, const std::int32_t& element, const std::int32_t& intPosition,
           const double& position, const std::int32_t& mode, std::int32_t& made, double& parameter,
           std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, how = mode;
  const model::Id id = element;
  ViewLocation at{intPosition, position};
  made = 0;
  parameter = 0.0;
  model::Model* m = modelOf(handle, err);
  const std::optional<ViewCurve> c = curveIn(m, id, arcOnly, err);
  if (!c) return 1;
  if (!c->locate(at, pointTolerance(*m))) return fail(err, code::kPositionOutside);
  if (how != kOnlyMode) return fail(err, code::kBadArgument);
  made = newViewPoint(*m, creation, c->at(at), vt::viewOf(*m, id));
  parameter = at.at;
  return 0;
}

// The view point of a view circle or arc (type 89) at a curve parameter (an angle taken onto the
// arc's turn and brought onto its range), with its located point (segment 1 and the angle).
// kPositionOutside for an angle off the range by more than t1.
int gdoic2(const std::int32_t& model, const std::int32_t& element, const double& parameter,
           std::int32_t& point, std::int32_t& intPosition, double& position, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = element;
  ViewLocation at{1, parameter};
  point = intPosition = 0;
  position = 0.0;
  model::Model* m = modelOf(handle, err);
  const std::optional<ViewCurve> c = curveIn(m, id, arcOnly, err);
  if (!c) return 1;
  if (!c->locate(at, pointTolerance(*m))) return fail(err, code::kPositionOutside);
  point = newViewPoint(*m, creation, c->at(at), vt::viewOf(*m, id));
  intPosition = at.segment;
  position = at.at;
  return 0;
}

namespace view {

bool isViewElement(const model::Model* m, model::Id id) {
  const model::Element* e = m ? m->find(id) : nullptr;
  return e && vt::isViewType(e->type);
}

int curveEnds(model::Model& m, model::Id id, const access::Creation& creation, std::int32_t mode,
              std::int32_t* intPositions, double* positions, std::int32_t* ends,
              std::int32_t* endFlags, std::int32_t& err) {
  const std::optional<ViewCurve> c = curveIn(&m, id, anyCurve, err);
  if (!c) return 1;
  if (mode != kOnlyMode) return fail(err, code::kBadArgument);
  if (c->full()) return 0;
  const std::int32_t v = vt::viewOf(m, id);
  const std::array<ViewLocation, 2> at{c->start(), c->end()};
  for (std::size_t i = 0; i < 2; ++i) {
    intPositions[i] = at[i].segment;
    positions[i] = at[i].at;
    ends[i] = newViewPoint(m, creation, c->at(at[i]), v);
    endFlags[i] = kEndExists;
  }
  return 0;
}

int curveTangent(model::Model& m, model::Id id, std::int32_t segment, double position,
                 std::int32_t mode, double* direction, std::int32_t& err) {
  const std::optional<ViewCurve> c = curveIn(&m, id, anyCurve, err);
  if (!c) return 1;
  ViewLocation at{segment, position};
  if (!c->locate(at, pointTolerance(m))) return fail(err, code::kPositionOutside);
  if (mode != kOnlyMode) return fail(err, code::kBadArgument);
  put(direction, c->tangent(at));
  return 0;
}

int pointDistance(model::Model& m, model::Id a, model::Id b, double& distance, std::int32_t& err) {
  const std::optional<Vec2> pa = pointIn(&m, a, err);
  if (!pa) return 1;
  const std::optional<Vec2> pb = pointIn(&m, b, err);
  if (!pb) return 1;
  distance = vec2::distance(*pa, *pb);
  return 0;
}

int curveMiddle(model::Model& m, model::Id id, double* point, double* direction,
                std::int32_t& err) {
  const std::optional<ViewCurve> c = curveIn(&m, id, anyCurve, err);
  if (!c) return 1;
  const ViewLocation middle = c->middle();
  put(point, c->at(middle));
  put(direction, c->tangent(middle));
  return 0;
}

}  // namespace view

}  // namespace minihost::svc
