// Moves and boxes of frame annotations: an annotation translated in its view with its group
// (gymtpo), the box on two points in 3D (gycco3) and in a drafting view (gycdb2), and the
// distance of a dimension's two ends (gyrdvl).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "gdt/view_frame.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::annotationIn;
using access::elementIn;
using access::fail;
using access::modelOf;
using geometry::Vec3;
using model::Point2;
namespace vec = geometry::vec;

namespace {

// gymtpo's only mode: a translation in the annotation's view.
constexpr std::int32_t kMoveInView = 2;
// The supports and position flags of the boxes: two point elements whose own places give the
// ends (position flag 2); gycco3's position flag 1 places them otherwise.
constexpr std::int32_t kBoxSupports = 2;
constexpr std::int32_t kPositionOfPoints = 2, kPositionGiven = 1;

Vec3 originOf(const gdt::ViewAxisFrame& f) { return {f.origin(0), f.origin(1), f.origin(2)}; }
Vec3 firstAxisOf(const gdt::ViewAxisFrame& f) {
  return {f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)};
}
Vec3 secondAxisOf(const gdt::ViewAxisFrame& f) {
  return {f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)};
}

// The coordinates (u, v) in frame `f` of the foot of model point `x` on the frame's plane:
// O + u U + v V nearest to x. The axes are not parallel (Kernel::isPlane).
Point2 inFrame(const gdt::ViewAxisFrame& f, Vec3 x) {
  const Vec3 d = vec::sub(x, originOf(f)), u = firstAxisOf(f), v = secondAxisOf(f);
  const double uu = vec::dot(u, u), uv = vec::dot(u, v), vv = vec::dot(v, v);
  const double du = vec::dot(d, u), dv = vec::dot(d, v), det = uu * vv - uv * uv;
  return {(vv * du - uv * dv) / det, (uu * dv - uv * du) / det};
}

// The model point of frame coordinates (u, v): O + u U + v V.
Vec3 ofFrame(const gdt::ViewAxisFrame& f, Point2 p) {
  return vec::add(originOf(f),
                  vec::add(vec::scaled(firstAxisOf(f), p[0]), vec::scaled(secondAxisOf(f), p[1])));
}

// The xyz of support `id`, which must be a live point element: kNoElement for none, kBoxNotMade
// for another element.
std::optional<Vec3> supportPoint(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  if (e->type != model::type::kPoint) {
    err = code::kBoxNotMade;
    return std::nullopt;
  }
  return access::pointIn(m, id, err);
}

// Whether `id` is 0 or a live element (kNoElement otherwise).
bool noneOrLive(model::Model* m, model::Id id, std::int32_t& err) {
  return id == 0 || elementIn(m, id, err);
}

// Whether both ends of a box are finite (kBadArgument otherwise).
bool finiteEnds(const std::array<Point2, 2>& ends, std::int32_t& err) {
  if (model::finitePoint(ends[0]) && model::finitePoint(ends[1])) return true;
  err = code::kBadArgument;
  return false;
}

// Makes the new annotation `box` a frame box (model::makeFrameBox); when the model refuses, the
// box is erased again and the call fails with kBadArgument.
bool madeBox(model::Model& m, model::Id box, std::int32_t kind, std::int32_t view,
             const std::array<double, 9>* frame, const std::array<Point2, 2>& ends,
             std::int32_t leaderFrom, model::Id attach, std::int32_t& err) {
  if (model::makeFrameBox(m, box, kind, view, frame, ends, leaderFrom, attach)) return true;
  m.erase(box);
  err = code::kBadArgument;
  return false;
}

}  // namespace

// Translates an annotation in its view by the offset (two doubles, view coordinates), in mode 2:
// its placement moves, and with it its cells and box, its text position, the start points of its
// leaders (their knees and ends stay) and the definition points of a dimension. An annotation
// that leads a host drafting group moves its members with it (a member that is no annotation
// has nothing to move). Another mode, or an offset missing or not finite, is a bad argument and
// nothing moves.
int gymtpo(const std::int32_t& model, const std::int32_t& element, const std::int32_t& mode,
           const double* offset, std::int32_t& err) {
  const model::Id id = element;
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, id, err)) return 1;
  if (mode != kMoveInView || !offset || !vec::allFinite({offset, 2}))
    return fail(err, code::kBadArgument);
  const Point2 by{offset[0], offset[1]};
  model::moveAnnotation(*m, id, by);
  if (m->draftingLeader(id) == id)
    for (model::Id e = m->nextInDraftingGroup(id); e != 0; e = m->nextInDraftingGroup(e))
      model::moveAnnotation(*m, e, by);
  return 0;
}

// Creates a frame box on two point elements (position flag 2): a dimension-type annotation
// (host type 37, subtype 3, AnnotationKind by the DimensionKind: model::dimensionTypeKind) in
// the frame given (nine doubles, a ViewAxisFrame, which gytudb then gives), its ends p1 and p2
// the two points' places in that frame (their feet on its plane), so that they keep the points'
// coordinates when the points lie in it; no text, and one leader from p2 to p1 attached to the
// first point, its end symbol kBoxLeaderSymbol. The box does not follow the points: they may be
// erased. The anchors (0 or live elements), the orientation word, the position and the placement
// length are not used; with line flag 0 the points A and B are not read.
//
// Refused, with nothing made and the annotation 0: a support count outside 1..2, a position
// flag other than 1 and 2, a missing or non-finite argument, a frame that is no ViewAxisFrame
// (bad arguments); a support or an anchor that is not live (kNoElement); one support, a support
// that is no point element, position flag 1 or a line flag other than 0 (kBoxNotMade); ends
// that are not finite in the frame, a point too far out for it (a bad argument).
int gycco3(const std::int32_t& model, const std::int32_t& supportCount,
           const std::int32_t* supports, const std::int32_t& kind, const std::int32_t& positionFlag,
           const double* position, const double& placementLength, const std::int32_t* anchors,
           const std::int32_t& /*orientation*/, const double* frame, const std::int32_t& lineFlag,
           const double* /*pointA*/, const double* /*pointB*/, std::int32_t& annotation,
           std::int32_t& err) {
  const access::Creation creation;
  // Read before the output, which may share them.
  const std::int32_t handle = model, n = supportCount, dimensionKind = kind, flag = positionFlag,
                     line = lineFlag;
  const double length = placementLength;
  std::array<model::Id, 2> points{}, anchorIds{};
  gdt::ViewAxisFrame f;
  const bool given = supports && anchors && position && frame;
  if (given) {
    points = {supports[0], n == kBoxSupports ? supports[1] : 0};
    anchorIds = {anchors[0], anchors[1]};
    std::copy_n(frame, 9, f.values.begin());
  }
  annotation = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!given || n < 1 || n > kBoxSupports ||
      (flag != kPositionGiven && flag != kPositionOfPoints) || !std::isfinite(length) ||
      !vec::allFinite({position, 2}) || !vec::allFinite(f.values) || !geometry::Kernel::isPlane(f))
    return fail(err, code::kBadArgument);
  for (std::int32_t i = 0; i < n; ++i)
    if (!elementIn(m, points[static_cast<std::size_t>(i)], err)) return 1;
  for (const model::Id a : anchorIds)
    if (!noneOrLive(m, a, err)) return 1;
  if (n != kBoxSupports || flag != kPositionOfPoints || line != 0)
    return fail(err, code::kBoxNotMade);
  const std::optional<Vec3> first = supportPoint(m, points[0], err);
  if (!first) return 1;
  const std::optional<Vec3> second = supportPoint(m, points[1], err);
  if (!second) return 1;
  const std::array<Point2, 2> ends{inFrame(f, *first), inFrame(f, *second)};
  if (!finiteEnds(ends, err)) return 1;
  const model::CreatedKind made = model::dimensionTypeKind(dimensionKind);
  const model::Id box =
      creation.made(*m, m->create(made.type, made.subtype, 0, creation.temporary()));
  if (!madeBox(*m, box, made.kind, 0, &f.values, ends, 2, points[0], err)) return 1;
  annotation = box;
  return 0;
}

// The value of a dimension: the distance of its two ends p1 and p2 in the model, through the
// frame of its view (gytudb's). The two work words come back 0. An annotation that is not
// dimension-like fails with kNotDimensionLike; the value is 0 after a failure.
int gyrdvl(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& work1,
           std::int32_t& work2, double& value, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = annotation;
  work1 = work2 = 0;
  value = 0.0;
  model::Model* m = modelOf(handle, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  if (a->points.size() < 2) return fail(err, code::kNotDimensionLike);
  const gdt::ViewAxisFrame f{*access::viewFrameOf(*m, *m->find(id))};
  value = vec::length(vec::sub(ofFrame(f, a->points[1]), ofFrame(f, a->points[0])));
  return 0;
}

// Creates the frame box of a drafting view (count 2, position flag 2): a dimension-type
// annotation (host type 98, subtype 3, AnnotationKind 5) in the host's current drafting view
// (the view whose working plane is current, gicbpl), its ends p1 and p2 positions A and B (view
// coordinates); no text, and one leader from A to B attached to the second point, its end
// symbol kBoxLeaderSymbol. The two base points stay as they are. The words, the double, the
// position and the placement length are not used.
//
// Refused, with nothing made and the box 0: a count other than 2, a position flag other than 2,
// a missing or non-finite argument (bad arguments); a base point or an anchor that is not live
// (kNoElement); a base point that is no point element (kBoxNotMade); no current drafting view
// (kNoCurrentView).
int gycdb2(const std::int32_t& model, const std::int32_t& count, const std::int32_t& /*word1*/,
           const std::int32_t& /*word2*/, const double& value, const std::int32_t& positionFlag,
           const double* position, const double& placementLength, const std::int32_t& firstPoint,
           const std::int32_t& anchor, const std::int32_t& /*firstWord*/,
           const std::int32_t& secondPoint, const std::int32_t& /*secondWord*/,
           const double* positionA, const double* positionB, std::int32_t& box, std::int32_t& err) {
  const access::Creation creation;
  // Read before the output, which may share them.
  const std::int32_t handle = model, n = count, flag = positionFlag;
  const model::Id first = firstPoint, second = secondPoint, anchorId = anchor;
  const double v = value, length = placementLength;
  const bool given = position && positionA && positionB;
  std::array<Point2, 2> ends{};
  if (given) ends = {Point2{positionA[0], positionA[1]}, Point2{positionB[0], positionB[1]}};
  box = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!given || n != kBoxSupports || flag != kPositionOfPoints || !std::isfinite(v) ||
      !std::isfinite(length) || !vec::allFinite({position, 2}))
    return fail(err, code::kBadArgument);
  if (!finiteEnds(ends, err)) return 1;
  if (!supportPoint(m, first, err) || !supportPoint(m, second, err) ||
      !noneOrLive(m, anchorId, err))
    return 1;
  const std::int32_t view = access::currentView(*m);
  if (view == 0) return fail(err, code::kNoCurrentView);
  const model::CreatedKind made = model::kViewBoxKind;
  const model::Id id =
      creation.made(*m, m->create(made.type, made.subtype, 0, creation.temporary()));
  if (!madeBox(*m, id, made.kind, view, nullptr, ends, 1, second, err)) return 1;
  box = id;
  return 0;
}

}  // namespace minihost::svc
