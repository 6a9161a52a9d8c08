// ---- Drafting views, annotation placements and leaders of the host ----
// Per model: the drafting views (a ViewAxisFrame and a working plane element, numbered from 1)
// and, per annotation element (host type 37 or 98), what the host drafting services read of it:
// its view, its placement (position, rotation, text lines or definition points), its words and
// frame settings, and its leaders in creation order. Points are view coordinates.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "minihost/model/annotation_cells.hpp"
#include "minihost/model/annotation_frames.hpp"

namespace minihost::model {

using Point2 = std::array<double, 2>;

// Whether both coordinates of `p` are finite.
inline bool finitePoint(Point2 p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// A drafting view: its ViewAxisFrame and its working plane (a type-4 plane element), whose nine
// doubles the host keeps in the area `data` at double b + word (b the integer at byte 64 of
// `decale`).
struct DraftingView {
  std::array<double, 9> frame{};
  std::int32_t plane = 0;  // the working plane element
  std::int32_t word = 0;   // what adrplf gives for the plane
  friend bool operator==(const DraftingView&, const DraftingView&) = default;
};

// A leader of an annotation: two or three view points (the start first, the end last), its
// anchor number and side, how and to what it is attached, its end symbol, two sizes and scale.
// The start is kept relative to the annotation's placement, so that it follows every move.
struct LeaderState {
  std::int32_t pointCount = 2;
  std::array<Point2, 3> points{};
  std::int32_t anchor = 0, side = 0, attachMode = 0;
  std::int32_t attach = 0;  // the element it was attached to (erasing it changes nothing)
  std::int32_t symbol = 0;
  double size1 = 0.0, size2 = 0.0, scale = 1.0;
  std::uint16_t unusableSymbols = 0;  // bit k - 1: end symbol k cannot be drawn on it (gyzsym)
  friend bool operator==(const LeaderState&, const LeaderState&) = default;
};

// A refusal of gyatlp that a fixture sets on an annotation: every new leader of it that matches
// fails with `code` (0: none), and no leader is made.
struct LeaderRefusal {
  std::int32_t code = 0;
  std::int32_t pointCount = 0;  // 2 or 3; 0: either
  std::int32_t attachMode = 0;  // 1 or 2; 0: either
  friend bool operator==(const LeaderRefusal&, const LeaderRefusal&) = default;
};

// What the host drafting services read of one annotation.
struct AnnotationState {
  std::int32_t view = 0;  // 0: in no view (the plain frame)
  // Placement: the position (the lower left corner c1 of a text block) and the rotation in
  // radians, counter-clockwise; the definition points p1..p6 of a dimension-like annotation
  // with gyrpdi's three words. Its text block is the cells of (slot 1, part 0).
  Point2 position{};
  double rotation = 0.0;
  std::vector<Point2> points;
  std::array<std::int32_t, 3> dimensionWords{};
  // gyratp's words beside the host type and subtype.
  std::int32_t presentation = 0, kind = 0;
  std::array<std::int32_t, 3> further{};
  // gyrafs's frame settings of the cell (1, 0, 0, 0).
  std::int32_t frameKind = 1;
  std::string frameName;  // at most 16 characters
  std::int32_t frameWord = 0;
  double frameValue1 = 0.0;
  std::int32_t frameValue2 = 0;
  // The host table variable "LVMECA", the descriptor count (gyucnv, tcglda).
  std::int32_t lvmeca = 0, descriptorCount = 1;
  // tcvapi's answer: a point, a 2D direction and a length, or a refusal.
  Point2 apiPoint{}, apiDirection{1.0, 0.0};
  double apiLength = 0.0;
  bool apiRefuses = false;
  // Leaders, numbered from 1; the one gygayi read last (0: none yet).
  std::vector<LeaderState> leaders;
  std::int32_t lastLeaderRead = 0;
  LeaderRefusal leaderRefusal;  // what gyatlp refuses
  // A fixture switch: gygapt gives only the first anchorLimit anchor points (0: all of them).
  std::int32_t anchorLimit = 0;
  // Its texts as cells (annotation_cells.hpp); its frame cells and dimension values
  // (annotation_frames.hpp).
  CellParts cells;
  FrameCells frameCells;
  DimensionValues values;
  friend bool operator==(const AnnotationState&, const AnnotationState&) = default;
};

// The drafting objects of one model. viewByPlane follows from the views (addView fills both),
// so equal views have equal indexes and the snapshot takes the views only.
struct DraftingObjects {
  std::vector<DraftingView> views;                   // view k at index k - 1
  std::map<std::int32_t, std::int32_t> viewByPlane;  // working plane element -> view number
  // By element, found in constant time on every host call; its order is none: whoever walks
  // it sorts by element first.
  std::unordered_map<std::int32_t, AnnotationState> annotations;
  std::int32_t currentPlane = 0;  // gicbpl's plane element, 0 = none
  // The view each view element (view_elements.hpp) stands in; those in none are left out.
  std::map<std::int32_t, std::int32_t> viewElements;
  Fonts fonts;  // the host's fonts (annotation_frames.hpp)
  friend bool operator==(const DraftingObjects&, const DraftingObjects&) = default;
};

}  // namespace minihost::model
// ---- end of the drafting views, annotation placements and leaders ----

// ---- Views and annotation placements (drafting_objects.cpp) ----
// A view is made with its working plane; an annotation is placed in a view, moved and turned;
// its ExtentBox, anchor points, alignment point and direction are computed from its placement
// on every call (a few products, no container made). Each function that names an element gives
// false (or 0), changing nothing, when it is not a live annotation (host type 37 or 98) or the
// view does not exist.
namespace minihost::geometry {
class Kernel;
}

namespace minihost::model {

class Model;

// A text block is measured from its cells (annotation_cells.hpp): a piece is its characters x
// kCharacterWidth x its height wide (blanks included), a line the sum of its pieces and
// kLineHeight x the largest height on it high (0 without pieces); the block is as wide as its
// widest line and as high as its lines together, line 1 at the top. Factors exact in binary.
inline constexpr double kCharacterWidth = 0.5;
inline constexpr double kLineHeight = 1.5;

// The most definition points a dimension-like annotation has: p1 to p6.
inline constexpr std::size_t kDefinitionPoints = 6;

// An ExtentBox in view coordinates: c1 the lower left corner of the block in its own text axes,
// c2 the upper left, c3 the upper right, c4 the lower right, after the rotation.
struct ExtentBox {
  std::array<Point2, 4> corners{};
  [[nodiscard]] const Point2& c(std::size_t k) const { return corners[k - 1]; }  // k 1..4
};

// The anchor points, numbered from 1: 1 to 4 the corners c1 to c4, 5 the middle of c1-c2 (left
// edge), 6 of c4-c1 (bottom), 7 of c3-c4 (right), 8 the centre, 9 the middle of c2-c3 (top).
inline constexpr std::size_t kAnchorCount = 9;
using AnchorPoints = std::array<Point2, kAnchorCount>;

// Adds a view of `frame` and its working plane, a type-4 element of that frame made on the
// kernel `k` of `m`, whose nine doubles the host keeps at `word` (0: at no word, adrplf fails).
// Gives the view's number, 0 when the plane cannot be made.
std::int32_t addView(Model& m, geometry::Kernel& k, const std::array<double, 9>& frame,
                     std::int32_t word);
// View `number` (from 1), null for none.
const DraftingView* viewOf(const Model& m, std::int32_t number);
// The number of the view whose working plane is `plane`, 0 for none: a look-up in viewByPlane.
std::int32_t viewOfPlane(const Model& m, std::int32_t plane);
// The view that carries a live annotation, null when it stands in none.
const DraftingView* viewCarrying(const Model& m, std::int32_t annotation);

// Whether `element` is a live annotation (host type 37 or 98).
bool isAnnotation(const Model& m, std::int32_t element);
// What the host keeps of a live annotation: its state, or the state of one never placed (in no
// view, at (0, 0), no text, frame kind 1); null for another element.
const AnnotationState* annotationOf(const Model& m, std::int32_t annotation);
// The state of a live annotation to change, made on first use; null for another element.
AnnotationState* annotationFor(Model& m, std::int32_t annotation);
// The state kept for a live annotation, to change in place, without making one: null for an
// annotation that keeps none (it reads as the unplaced state) or another element.
AnnotationState* keptAnnotation(Model& m, std::int32_t annotation);

// Places an annotation in view `view` (0: in none) as a text block of `lines` of `textHeight`
// (a height not above 0 or not finite is refused), its position c1 and its rotation in radians:
// the lines become the cells of (slot 1, part 0), one cell of that height each, in place of the
// cells that part had (no lines: the part is removed); the other parts stay.
bool placeText(Model& m, std::int32_t annotation, std::int32_t view, Point2 position,
               double rotation, std::vector<std::string> lines, double textHeight);
// Places a dimension-like annotation in view `view`: its definition points p1 to p6 (one to
// kDefinitionPoints of them), gyrpdi's three words, and its value text (`lines`, none for no
// text) at `position`, which becomes the cells of (slot 1, part 0) as placeText makes them: the
// text measured. The parts of its value slots are not measured.
bool placeDimension(Model& m, std::int32_t annotation, std::int32_t view,
                    std::vector<Point2> points, std::array<std::int32_t, 3> words, Point2 position,
                    double rotation, std::vector<std::string> lines, double textHeight);
// Moves an annotation by `by` (its position and its definition points), or turns it by `angle`
// radians counter-clockwise about its position.
bool moveAnnotation(Model& m, std::int32_t annotation, Point2 by);
bool rotateAnnotation(Model& m, std::int32_t annotation, double angle);

// Whether an annotation is dimension-like: it has definition points.
inline bool isDimensionLike(const AnnotationState& a) { return !a.points.empty(); }
// Its ExtentBox in its own text axes: the text block at its position, for a dimension-like
// annotation stretched over its definition points too; one without text (no lines in slot 1,
// part 0) covers its definition points only.
ExtentBox extentBox(const AnnotationState& a);
// The anchor points of a box.
AnchorPoints anchorPoints(const ExtentBox& box);
// Its 2D direction, the unit first axis of its text: (cos r, sin r).
Point2 directionOf(const AnnotationState& a);
// Its alignment point a (its position, c1 for a text block) and b = a + unit(c4 - c1).
std::array<Point2, 2> alignmentOf(const AnnotationState& a);

}  // namespace minihost::model
// ---- end of the views and annotation placements ----
