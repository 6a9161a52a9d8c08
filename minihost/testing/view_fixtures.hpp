// Fixture builders for the 2D geometry of drafting views: view elements made straight into the
// model, view tables written into the host's area `dynar`, the host's "AW      " test, and two
// views of the hole part with their tables and a type-98 annotation of a tolerance in each.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "minihost/model/model.hpp"
#include "minihost/testing/geometry_fixtures.hpp"

namespace minihost {
class Host;
}

namespace minihost::testing {

// ---- Views of the hole part ----
// View elements of view `view` (0: in none), permanent, in view coordinates (view_elements.hpp);
// each gives 0, making nothing, for values the host refuses or a view `m` does not have.
Id addViewPoint(model::Model& m, std::int32_t view, model::Point2 p);
// The line from p to q in normal form, its range running from p to q.
Id addViewLine(model::Model& m, std::int32_t view, model::Point2 p, model::Point2 q);
// A circle (0 to 360) or an arc from `start` to `end` degrees, counter-clockwise.
Id addViewArc(model::Model& m, std::int32_t view, model::Point2 centre, double radius,
              double start = 0.0, double end = 360.0);
// An open polyline through `vertices` (2 to 7), of type 82 or 86 to 88.
Id addViewPolyline(model::Model& m, std::int32_t view, const std::vector<model::Point2>& vertices,
                   std::int32_t type = 82);
// A hatch over the box from `lower` (its lower left corner) to `upper`.
Id addHatch(model::Model& m, std::int32_t view, model::Point2 lower, model::Point2 upper);

// A row of a view table: a view element and the model element it shows.
struct ViewRow {
  Id viewElement = 0;
  Id shown = 0;
};
// A view table of `rows` in order, its rows written into `dynar` after those of the tables made
// before (yuttab gives where); its handle, 0 when `dynar` cannot hold them.
std::int32_t addViewTable(Host& host, std::span<const ViewRow> rows);
// A view table yuttab gives as first row position `first` and `count` rows, nothing written into
// `dynar`: its rows stand wherever those positions fall, past the area's end when first + count
// passes lastRowPosition(), for an index beyond the area. Its handle.
std::int32_t addViewTableAt(Host& host, std::int32_t first, std::int32_t count);
// The last row position whose row `dynar` holds.
std::int32_t lastRowPosition();
// mntpl's answer to "AW      " (false unless set).
void setAwTest(Host& host, bool answer);

// Two drafting views of the hole part (addHoleFeatures: 100 x 60 x 40, the hole of radius 10
// along z through (50, 30)), each with its working plane and a view table, and a model point at
// the top end of the hole's axis (50, 30, 40) in the part's set.
//
// The front view: origin 0, U = x, V = z (its normal U x V = -y: seen from the -y side, looking
// along +y), view coordinates (x, z). Its table, row by row:
//   1 to 4  the block's outline lines: bottom z = 0 and top z = 40 (x 0 to 100, the bottom and
//           the top face), left x = 0 and right x = 100 (z 0 to 40, the faces facing -x and +x);
//   5, 6    the hole's centre line x = 50 (z -5 to 45) for the axis and for the hole's face: a
//           view element shared by two model elements;
//   7, 8    the hole's silhouettes x = 40 and x = 60 (z 0 to 40), for the hole's face;
//   9, 10   the top circle seen edge on, z = 40 (x 40 to 60), for the top circle and the axis;
//   11, 12  the bottom circle seen edge on, z = 0 (x 40 to 60), for the bottom circle and the
//           axis (so that every row of the axis is shared, the centre line along it and the
//           two end lines across it);
//   13      a view point (50, 40) for the model point at the axis's top end;
//   14      a hatch (96) over the hole, (40, 0) to (60, 40), for the hole's face.
// Beside the table: a polyline (82) below the block, (30, -10), (50, -30), (70, -10): a point
// above its vertex (at (50, -10)) has a foot on each segment, one at (20, -30) on the first only.
// Lines run left to right and bottom to top: the outline's normals (0, 1) and (-1, 0).
//
// The top view: origin (0, 0, 40), U = x, V = y (its normal +z: looking along -z), view
// coordinates (x, y). Its table:
//   1 to 4  the block's outline: y = 0 and y = 60 (x 0 to 100, the faces facing -y and +y),
//           x = 0 and x = 100 (y 0 to 60, the faces facing -x and +x);
//   5, 6    the hole shown round: a circle (89) about (50, 30) of radius 10, for the hole's face
//           and the top circle;
//   7, 8    the hole's centre marks y = 30 (x 35 to 65) and x = 50 (y 15 to 45), for the axis.
//
// The annotations, type 98 subtype 1, each the main (first) drafting annotation of a tolerance
// of the part, placed as a frame box 30 wide and 8 high (frameBlock) with AnnotationKind 9 and
// frame kind 1: in the front view the position tolerance's at (110, 50), without leaders; in the
// top view the size tolerance's at (110, 70), with two leaders already (from its anchor 5
// (110, 74), attach mode 2 to the circle, ending at (60, 30) and (50, 40)). lecnpl gives each
// the working plane of its view.
struct HoleViews {
  HoleFeatures hole;
  Id bottomFace = 0, frontFace = 0, backFace = 0;  // the faces facing -z, -y and +y
  Id axisTop = 0;                                  // the model point (50, 30, 40)

  std::int32_t front = 0;  // the view's number
  Id frontPlane = 0;       // its working plane
  Id bottomLine = 0, topLine = 0, leftLine = 0, rightLine = 0;
  Id centreLine = 0, leftSilhouette = 0, rightSilhouette = 0;
  Id topEnd = 0, bottomEnd = 0;
  Id axisPoint = 0;  // the view point (80)
  Id hatch = 0;      // the hatch (96)
  Id polyline = 0;   // in no row
  std::vector<ViewRow> frontRows;
  std::int32_t frontTable = 0;
  Id frontAnnotation = 0;

  std::int32_t top = 0;
  Id topPlane = 0;
  Id nearEdge = 0, farEdge = 0, leftEdge = 0, rightEdge = 0;  // y = 0, y = 60, x = 0, x = 100
  Id circle = 0;
  Id markAcross = 0, markAlong = 0;  // y = 30, x = 50
  std::vector<ViewRow> topRows;
  std::int32_t topTable = 0;
  Id topAnnotation = 0;
};
HoleViews addHoleViews(Host& host);

}  // namespace minihost::testing
