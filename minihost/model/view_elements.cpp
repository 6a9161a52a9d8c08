// View elements of drafting views: their records, checked when made and read as points and
// curves.
#include "minihost/model/view_elements.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "minihost/geometry/vector_math.hpp"

namespace minihost::model::view {

namespace {

using geometry::Vec2;
using geometry::ViewCurve;
using geometry::ViewCurveKind;

// Checks, stores and converts the flat value lists that view elements keep as geometry. A new
// element's record passes validRecord before anything is made, and its view goes into a map that
// viewOf reads. curveOf and recordOf translate between a list and a ViewCurve with the same order
// of values both ways.
constexpr std::size_t kMinPolylineValues = 4;
constexpr std::size_t kMaxPolylineValues = 2 * geometry::kMaxPolylineVertices;

bool validLine(std::span<const double> r) {
  // The size test comes first, so no index runs past a short record. A normal of 0.6, 0.8 passes,
  // its length being 1.
  return r.size() == kLineValues &&
         std::abs(std::hypot(r[0], r[1]) - 1.0) <= geometry::kUnitTolerance && r[3] <= r[4];
}

bool validArc(std::span<const double> r) {
  // Only the span is limited, not where it starts: 350 to 370 passes, 10 to 10 is refused.
  return r.size() == kArcValues && r[2] > 0.0 && r[3] < r[4] && r[4] - r[3] <= geometry::kFullTurn;
}

bool validPolyline(std::span<const double> r) {
  if (r.size() % 2 != 0 || r.size() < kMinPolylineValues || r.size() > kMaxPolylineValues)
    return false;
  // Each vertex is compared with the one before it, so 4 values give one comparison; the last is
  // not compared with the first.
  for (std::size_t i = 2; i < r.size(); i += 2)
    if (!(std::hypot(r[i] - r[i - 2], r[i + 1] - r[i - 1]) > geometry::kZeroLength)) return false;
  return true;
}

}  // namespace

bool validRecord(std::int32_t type, std::span<const double> record) {
  // A point gets no other test of its values, so this alone keeps NaN and infinity out of it.
  if (!geometry::vec::allFinite(record)) return false;
  if (type == kPoint) return record.size() == kPointValues;
  if (type == kLine) return validLine(record);
  if (type == kArc) return validArc(record);
  if (type == kHatch)
    return record.size() == kHatchValues && record[0] < record[2] && record[1] < record[3];
  // A type that is no view type ends here and is refused.
  return isPolylineType(type) && validPolyline(record);
}

std::size_t recordLength(const Element& e) {
  return isViewType(e.type) && validRecord(e.type, e.geometry()) ? e.geometry().size() : 0;
}

std::optional<Vec2> pointOf(const Element& e) {
  if (e.type != kPoint || e.geometry().size() != kPointValues) return std::nullopt;
  return Vec2{e.geometry()[0], e.geometry()[1]};
}

std::optional<ViewCurve> curveOf(const Element& e) {
  if (!isCurveType(e.type)) return std::nullopt;
  const std::vector<double>& g = e.geometry();
  ViewCurve c;
  if (e.type == kLine) {
    if (g.size() != kLineValues) return std::nullopt;
    c.kind = ViewCurveKind::Line;
    c.normal = {g[0], g[1]};
    c.h = g[2];
    c.s = g[3];
    c.e = g[4];
  } else if (e.type == kArc) {
    if (g.size() != kArcValues) return std::nullopt;
    c.kind = ViewCurveKind::Arc;
    c.centre = {g[0], g[1]};
    c.radius = g[2];
    c.startAngle = g[3];
    c.endAngle = g[4];
  } else {
    // Bounds vertexCount before the loop writes into c.vertices.
    if (g.size() < kMinPolylineValues || g.size() > kMaxPolylineValues) return std::nullopt;
    c.kind = ViewCurveKind::Polyline;
    c.vertexCount = g.size() / 2;
    for (std::size_t i = 0; i < c.vertexCount; ++i) c.vertices[i] = {g[2 * i], g[2 * i + 1]};
  }
  return c;
}

std::vector<double> recordOf(const ViewCurve& c) {
  switch (c.kind) {
    case ViewCurveKind::Line: return {c.normal.x, c.normal.y, c.h, c.s, c.e};
    case ViewCurveKind::Arc: return {c.centre.x, c.centre.y, c.radius, c.startAngle, c.endAngle};
    case ViewCurveKind::Polyline: break;
  }
  std::vector<double> r;
  r.reserve(2 * c.vertexCount);
  for (std::size_t i = 0; i < c.vertexCount; ++i) {
    r.push_back(c.vertices[i].x);
    r.push_back(c.vertices[i].y);
  }
  return r;
}

Id add(Model& m, std::int32_t type, std::vector<double> record, std::int32_t view, bool temporary) {
  // Both checks come before create, so a refusal leaves the model unchanged.
  if (!validRecord(type, record) || (view != 0 && !model::viewOf(m, view))) return 0;
  const Id e = m.create(type, 0, 0, temporary);
  m.setGeometry(e, std::move(record));
  if (view != 0) m.draftingObjects().viewElements[e] = view;
  return e;
}

std::int32_t viewOf(const Model& m, Id e) {
  const Element* x = m.find(e);
  // A dead element gives 0 here, even if its entry is still in the map.
  if (!x || !isViewType(x->type)) return 0;
  const auto& kept = m.draftingObjects().viewElements;
  const auto it = kept.find(e);
  return it == kept.end() ? 0 : it->second;
}

}  // namespace minihost::model::view
