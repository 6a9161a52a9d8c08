// Drafting views and the placement of annotations in them: views with their working planes, text
// blocks and dimension-like annotations, their moves and turns, and what is measured of them.
#include "minihost/model/drafting_objects.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"

namespace minihost::model {

namespace {

// The state of an annotation never placed.
const AnnotationState kUnplaced{};

// Whether a view number names a view of `m`, 0 (in none) included.
bool viewOrNone(const Model& m, std::int32_t view) { return view == 0 || viewOf(m, view); }

bool textArguments(Point2 position, double rotation, double textHeight) {
  return finitePoint(position) && std::isfinite(rotation) && std::isfinite(textHeight) &&
         textHeight > 0.0;
}

// The width and height of a text block of cells, both 0 without lines. Pieces of one height in a
// row, and lines of one height in a row, are counted before they are multiplied, so that a
// block of one height measures as characters x height x factor exactly.
Point2 blockSize(const CellPart* text) {
  if (!text) return {0.0, 0.0};
  double width = 0.0, height = 0.0;
  double runHeight = 0.0, runLines = 0.0;  // the lines of one height in a row
  for (const std::vector<Cell>& line : text->lines) {
    double w = 0.0, runWidthHeight = 0.0, runCharacters = 0.0, largest = 0.0;
    for (const Cell& c : line) {
      if (c.height != runWidthHeight) {
        w += runCharacters * runWidthHeight * kCharacterWidth;
        runWidthHeight = c.height;
        runCharacters = 0.0;
      }
      runCharacters += static_cast<double>(c.text.size());
      largest = std::max(largest, c.height);
    }
    w += runCharacters * runWidthHeight * kCharacterWidth;
    width = std::max(width, w);
    if (largest != runHeight) {
      height += runLines * runHeight;
      runHeight = largest;
      runLines = 0.0;
    }
    runLines += 1.0;
  }
  height += runLines * runHeight;
  return {width, height * kLineHeight};
}

// The point a along u and b along v from p.
Point2 offset(Point2 p, Point2 u, double a, Point2 v, double b) {
  return {p[0] + a * u[0] + b * v[0], p[1] + a * u[1] + b * v[1]};
}

Point2 middle(Point2 a, Point2 b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}; }

}  // namespace

std::int32_t addView(Model& m, geometry::Kernel& k, const std::array<double, 9>& frame,
                     std::int32_t word) {
  const geometry::Result<Id> plane = k.addPlane(m, gdt::ViewAxisFrame{frame}, false);
  if (!plane.ok()) return 0;
  DraftingObjects& d = m.draftingObjects();
  d.views.push_back({frame, plane.value, word});
  const auto number = static_cast<std::int32_t>(d.views.size());
  d.viewByPlane.emplace(plane.value, number);
  return number;
}

const DraftingView* viewOf(const Model& m, std::int32_t number) {
  const std::vector<DraftingView>& views = m.draftingObjects().views;
  if (number < 1 || static_cast<std::size_t>(number) > views.size()) return nullptr;
  return &views[static_cast<std::size_t>(number - 1)];
}

std::int32_t viewOfPlane(const Model& m, std::int32_t plane) {
  const auto& index = m.draftingObjects().viewByPlane;
  const auto it = index.find(plane);
  return it == index.end() ? 0 : it->second;
}

const DraftingView* viewCarrying(const Model& m, std::int32_t annotation) {
  const AnnotationState* a = annotationOf(m, annotation);
  return a ? viewOf(m, a->view) : nullptr;
}

bool isAnnotation(const Model& m, std::int32_t element) {
  const Element* e = m.find(element);
  return e && (e->type == type::kAnnotation || e->type == type::kOtherAnnotation);
}

const AnnotationState* annotationOf(const Model& m, std::int32_t annotation) {
  if (!isAnnotation(m, annotation)) return nullptr;
  const auto& kept = m.draftingObjects().annotations;
  const auto it = kept.find(annotation);
  return it == kept.end() ? &kUnplaced : &it->second;
}

AnnotationState* annotationFor(Model& m, std::int32_t annotation) {
  if (!isAnnotation(m, annotation)) return nullptr;
  return &m.draftingObjects().annotations[annotation];
}

AnnotationState* keptAnnotation(Model& m, std::int32_t annotation) {
  if (!isAnnotation(m, annotation)) return nullptr;
  auto& kept = m.draftingObjects().annotations;
  const auto it = kept.find(annotation);
  return it == kept.end() ? nullptr : &it->second;
}

bool placeText(Model& m, std::int32_t annotation, std::int32_t view, Point2 position,
               double rotation, std::vector<std::string> lines, double textHeight) {
  if (!isAnnotation(m, annotation) || !viewOrNone(m, view) ||
      !textArguments(position, rotation, textHeight))
    return false;
  AnnotationState& a = *annotationFor(m, annotation);
  a.view = view;
  a.position = position;
  a.rotation = rotation;
  setTextLines(a.cells, lines, textHeight);
  a.points.clear();
  a.dimensionWords = {};
  return true;
}

bool placeDimension(Model& m, std::int32_t annotation, std::int32_t view,
                    std::vector<Point2> points, std::array<std::int32_t, 3> words, Point2 position,
                    double rotation, std::vector<std::string> lines, double textHeight) {
  if (points.empty() || points.size() > kDefinitionPoints ||
      !std::all_of(points.begin(), points.end(), finitePoint))
    return false;
  if (!placeText(m, annotation, view, position, rotation, std::move(lines), textHeight))
    return false;
  AnnotationState& a = *annotationFor(m, annotation);
  a.points = std::move(points);
  a.dimensionWords = words;
  return true;
}

bool moveAnnotation(Model& m, std::int32_t annotation, Point2 by) {
  if (!finitePoint(by)) return false;
  AnnotationState* a = annotationFor(m, annotation);
  if (!a) return false;
  const auto shift = [by](Point2& p) {
    p[0] += by[0];
    p[1] += by[1];
  };
  shift(a->position);
  for (Point2& p : a->points) shift(p);
  return true;
}

bool rotateAnnotation(Model& m, std::int32_t annotation, double angle) {
  if (!std::isfinite(angle)) return false;
  AnnotationState* a = annotationFor(m, annotation);
  if (!a) return false;
  const double c = std::cos(angle), s = std::sin(angle);
  const Point2 o = a->position;
  for (Point2& p : a->points) {
    const double x = p[0] - o[0], y = p[1] - o[1];
    p = {o[0] + c * x - s * y, o[1] + s * x + c * y};
  }
  a->rotation += angle;
  return true;
}

ExtentBox extentBox(const AnnotationState& a) {
  const Point2 u = directionOf(a), v{-u[1], u[0]};
  const CellPart* text = partOf(a.cells, kTextSlot, kTextPart);
  const auto [width, height] = blockSize(text);
  // A point in the text axes from the position: along u, across v.
  const auto inTextAxes = [&](const Point2& p) {
    const double dx = p[0] - a.position[0], dy = p[1] - a.position[1];
    return Point2{dx * u[0] + dy * u[1], dx * v[0] + dy * v[1]};
  };
  double aMin = 0.0, aMax = width, bMin = 0.0, bMax = height;
  if ((!text || text->lines.empty()) && !a.points.empty()) {
    // No text: the position is unused, and the ranges start at the first definition point.
    const Point2 first = inTextAxes(a.points.front());
    aMin = aMax = first[0];
    bMin = bMax = first[1];
  }
  for (const Point2& p : a.points) {
    const auto [along, across] = inTextAxes(p);
    aMin = std::min(aMin, along);
    aMax = std::max(aMax, along);
    bMin = std::min(bMin, across);
    bMax = std::max(bMax, across);
  }
  const Point2 p = a.position;
  return {{offset(p, u, aMin, v, bMin), offset(p, u, aMin, v, bMax), offset(p, u, aMax, v, bMax),
           offset(p, u, aMax, v, bMin)}};
}

AnchorPoints anchorPoints(const ExtentBox& b) {
  const Point2 &c1 = b.c(1), &c2 = b.c(2), &c3 = b.c(3), &c4 = b.c(4);
  return {c1,
          c2,
          c3,
          c4,
          middle(c1, c2),
          middle(c4, c1),
          middle(c3, c4),
          middle(c1, c3),
          middle(c2, c3)};
}

Point2 directionOf(const AnnotationState& a) {
  return {std::cos(a.rotation), std::sin(a.rotation)};
}

std::array<Point2, 2> alignmentOf(const AnnotationState& a) {
  const Point2 d = directionOf(a);
  return {a.position, Point2{a.position[0] + d[0], a.position[1] + d[1]}};
}

}  // namespace minihost::model
