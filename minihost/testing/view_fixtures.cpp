// Fixture builders for the 2D geometry of drafting views: view elements, view tables, the "AW"
// test, and the front and top views of the hole part.
#include "minihost/testing/view_fixtures.hpp"

#include <array>
#include <cmath>

#include "gdt/relations.hpp"
#include "minihost/geometry/view_curves.hpp"
#include "minihost/host.hpp"
#include "minihost/model/view_elements.hpp"
#include "minihost/testing/drafting_fixtures.hpp"

namespace minihost::testing {

namespace {

namespace vt = model::view;
using geometry::Vec3;
using model::Point2;

// Fills a host with drafting views: 2D elements go into the model, while the view tables pairing
// them with model elements go into the host's areas. The small builders each make one element or
// table and return its id or handle. addHoleViews strings them together in a fixed order: the
// part, then for each view its number, its elements, the table rows naming them and last the
// annotation. Each step needs ids from the steps before it, and the front table is made before the
// top one, which fixes where their rows fall.
constexpr std::int32_t kFrameKind = 9;  // the AnnotationKind of a plain frame
constexpr std::size_t kRowBytes = 8;    // a view table's row: two 4-byte words

geometry::Vec2 vec2(Point2 p) { return {p[0], p[1]}; }

// A type-98 annotation (subtype 1) leading the drafting elements of the tolerance `satellite`.
Id addMainDraftingAnnotation(model::Model& m, Id satellite) {
  const model::ApplicationHeader& s = *m.find(satellite)->application();
  const Id a = m.create(model::type::kOtherAnnotation, 1);
  // The annotation is linked to the satellite's owner, not to the satellite, and the owner is
  // linked back. The satellite's number picks both relation classes, which ties the pair to this
  // one tolerance of the owner.
  m.link(a, gdt::rel::draftingToOwner(s.number), s.owner());
  m.link(s.owner(), gdt::rel::ownerToDrafting(s.number), a);
  setAnnotationKind(m, a, kFrameKind);
  return a;
}

// The planar face of `solid` whose outward normal is `normal`, 0 for none.
Id faceFacing(Host& host, Id solid, Vec3 normal) {
  for (const Id f : host.geometry().facesOf(solid).value) {
    const auto p = host.geometry().plane(f);
    // The block's outward normals lie along the axes, so the dot product with a unit direction is
    // 1 for the wanted face and 0 or -1 for the others; 0.5 separates them with room for rounding.
    // Faces without a plane are passed over, and the first match wins.
    if (p.ok() && geometry::vec::dot(p.value.normal, normal) > 0.5) return f;
  }
  return 0;
}

}  // namespace

Id addViewPoint(model::Model& m, std::int32_t view, Point2 p) {
  return vt::add(m, vt::kPoint, {p[0], p[1]}, view, false);
}

Id addViewLine(model::Model& m, std::int32_t view, Point2 p, Point2 q) {
  // Two coinciding points give no direction for a normal form. The negated comparison also turns
  // away NaN coordinates, which a plain "<=" would let through.
  if (!(std::hypot(q[0] - p[0], q[1] - p[1]) > geometry::kZeroLength)) return 0;
  return vt::add(m, vt::kLine, vt::recordOf(geometry::viewLineThrough(vec2(p), vec2(q))), view,
                 false);
}

Id addViewArc(model::Model& m, std::int32_t view, Point2 centre, double radius, double start,
              double end) {
  return vt::add(m, vt::kArc, {centre[0], centre[1], radius, start, end}, view, false);
}

Id addViewPolyline(model::Model& m, std::int32_t view, const std::vector<Point2>& vertices,
                   std::int32_t type) {
  if (!vt::isPolylineType(type)) return 0;
  std::vector<double> record;
  // The record is flat: vertices (30, -10), (50, -30), (70, -10) become the six numbers 30, -10,
  // 50, -30, 70, -10.
  for (const Point2& p : vertices) record.insert(record.end(), {p[0], p[1]});
  return vt::add(m, type, std::move(record), view, false);
}

Id addHatch(model::Model& m, std::int32_t view, Point2 lower, Point2 upper) {
  return vt::add(m, vt::kHatch, {lower[0], lower[1], upper[0], upper[1]}, view, false);
}

std::int32_t addViewTable(Host& host, std::span<const ViewRow> rows) {
  std::vector<std::array<std::int32_t, 2>> words;
  words.reserve(rows.size());
  // The view element must be the first word of a row and the shown element the second.
  for (const ViewRow& r : rows) words.push_back({r.viewElement, r.shown});
  return host.areas().keepViewTable(words);
}

std::int32_t addViewTableAt(Host& host, std::int32_t first, std::int32_t count) {
  std::vector<CommonAreas::ViewTable>& tables = host.areas().viewTables;
  tables.push_back({first, count});
  // The handle is the table's position counted from 1, so the first table gets 1 and 0 stays free
  // to mean none.
  return static_cast<std::int32_t>(tables.size());
}

std::int32_t lastRowPosition() {
  // Row position p fills the bytes 8 (p - 1) to 8 p of `dynar`.
  return static_cast<std::int32_t>(CommonAreas::extent(gdt::desc::Area::dynar) / kRowBytes);
}

void setAwTest(Host& host, bool answer) { host.awTest = answer; }

HoleViews addHoleViews(Host& host) {
  model::Model& m = host.model();
  HoleViews v;
  v.hole = addHoleFeatures(host);
  const HolePart& part = v.hole.part;
  v.bottomFace = faceFacing(host, part.solid, {0, 0, -1});
  v.frontFace = faceFacing(host, part.solid, {0, -1, 0});
  v.backFace = faceFacing(host, part.solid, {0, 1, 0});
  v.axisTop = host.geometry().addPoint(m, {50, 30, 40}, false).value;
  m.addToSet(part.set, v.axisTop);

  v.front = addView(host, kFrontView.values);
  v.frontPlane = model::viewOf(m, v.front)->plane;
  const std::int32_t f = v.front;
  v.bottomLine = addViewLine(m, f, {0, 0}, {100, 0});
  v.topLine = addViewLine(m, f, {0, 40}, {100, 40});
  v.leftLine = addViewLine(m, f, {0, 0}, {0, 40});
  v.rightLine = addViewLine(m, f, {100, 0}, {100, 40});
  v.centreLine = addViewLine(m, f, {50, -5}, {50, 45});
  // The hole's radius of 10 about x = 50 puts its silhouettes at 40 and 60.
  v.leftSilhouette = addViewLine(m, f, {40, 0}, {40, 40});
  v.rightSilhouette = addViewLine(m, f, {60, 0}, {60, 40});
  v.topEnd = addViewLine(m, f, {40, 40}, {60, 40});
  v.bottomEnd = addViewLine(m, f, {40, 0}, {60, 0});
  v.axisPoint = addViewPoint(m, f, {50, 40});
  v.hatch = addHatch(m, f, {40, 0}, {60, 40});
  v.polyline = addViewPolyline(m, f, {{30, -10}, {50, -30}, {70, -10}});
  const Id axis = v.hole.axis, holeFace = part.holeFace;
  // Row order is part of the fixture, as are the repeated view elements: in a fresh host these 14
  // rows take positions 1 to 14 (112 bytes), so the top view's rows start at 15.
  v.frontRows = {{v.bottomLine, v.bottomFace},
                 {v.topLine, v.hole.top},
                 {v.leftLine, part.oppositeFace},
                 {v.rightLine, part.sideFace},
                 {v.centreLine, axis},
                 {v.centreLine, holeFace},
                 {v.leftSilhouette, holeFace},
                 {v.rightSilhouette, holeFace},
                 {v.topEnd, v.hole.topCircle},
                 {v.topEnd, axis},
                 {v.bottomEnd, v.hole.bottomCircle},
                 {v.bottomEnd, axis},
                 {v.axisPoint, v.axisTop},
                 {v.hatch, holeFace}};
  v.frontTable = addViewTable(host, v.frontRows);
  v.frontAnnotation = addMainDraftingAnnotation(m, v.hole.position);
  place(m, v.frontAnnotation, frameBlock(f, {110, 50}));

  v.top = addView(host, kTopView.values);
  v.topPlane = model::viewOf(m, v.top)->plane;
  const std::int32_t t = v.top;
  v.nearEdge = addViewLine(m, t, {0, 0}, {100, 0});
  v.farEdge = addViewLine(m, t, {0, 60}, {100, 60});
  v.leftEdge = addViewLine(m, t, {0, 0}, {0, 60});
  v.rightEdge = addViewLine(m, t, {100, 0}, {100, 60});
  v.circle = addViewArc(m, t, {50, 30}, 10);
  // Both marks reach 15 from the centre (50, 30), 5 beyond the circle.
  v.markAcross = addViewLine(m, t, {35, 30}, {65, 30});
  v.markAlong = addViewLine(m, t, {50, 15}, {50, 45});
  v.topRows = {
      {v.nearEdge, v.frontFace},    {v.farEdge, v.backFace}, {v.leftEdge, part.oppositeFace},
      {v.rightEdge, part.sideFace}, {v.circle, holeFace},    {v.circle, v.hole.topCircle},
      {v.markAcross, axis},         {v.markAlong, axis}};
  v.topTable = addViewTable(host, v.topRows);
  v.topAnnotation = addMainDraftingAnnotation(m, v.hole.size);
  place(m, v.topAnnotation, frameBlock(t, {110, 70}));
  // Both ends lie on the circle, 10 from its centre along x and along y. The start (110, 74) is
  // the middle of the frame's left side: 70 plus half its height of 8.
  for (const Point2 end : {Point2{60, 30}, Point2{50, 40}})
    addLeader(m, v.topAnnotation, {{110, 74}, end}, 5, 2, 2, v.circle);
  return v;
}

}  // namespace minihost::testing
