// Fixture builders for boxed frames: a type-4 tolerance whose frame annotation stands in 3D over
// a face, a line or a reference of the hole part, or in a drafting view, with its datum satellite
// and its set; and the host's switch that changes "IAFHAU" with the font.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gdt/view_frame.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace minihost::testing {

// ---- Boxed frames ----
// The text sizes of the sets of the boxed frames: unscaled and half as large again.
inline constexpr std::int32_t kPlainTextSize = 100, kLargeTextSize = 150;

// What the 3D frame of a boxed frame stands over (on the hole part of addLeaderFaces: a box
// 100 x 60 x 40 with a hole of radius 10 along z through (50, 30)):
enum class BoxSupport {
  PlanarFace,       // topCopy: a type-6 copy of the top face (z = 40), as it lies in its skin
  CylindricalFace,  // holeCopy: a type-6 copy of the hole's face, in no skin
  ReversedFace,     // reversedTop: a type-6 copy of the top face, held reversed by its skin
  SolidFace,        // top: the solid's own top face (type 36)
  Line,             // a line (type 2) from (0, 15, 40) to (100, 15, 40) along the top face
  Reference,        // a reference (type 12) naming topCopy
  PlaneElement,     // a plane element (type 4) through the top face, its normal +z
  Skin,             // a skin (type 13) of topCopy, then sideCopy, both as they lie
};

// The record the frame annotation builder is given for a boxed frame: type 4, symbol subtype 7,
// integers (10, 234) (a first integer below 11: no "y"; DatumModifierCode 234), reals (0.05,
// 0.0, 0.1) (a third real: the boxed form) and no texts, as a stored tolerance reads.
struct BoxedRecord {
  std::int32_t type = 4, subtype = 7;
  std::vector<std::int32_t> ints{10, 234};
  std::vector<double> reals{0.05, 0.0, 0.1};
  std::vector<std::string> texts;  // 8 characters each
};

// The frame's text as the generator leaves it for the builder: the third value and a blank.
inline constexpr std::string_view kBoxedFrameText = "0,1 ";

// A boxed frame of the hole part, all in the part's set (its text size `percent`, made current,
// its status element made): a SING owner over the designated element (over topCopy for a line or
// a reference) carrying the type-4 tolerance of BoxedRecord, its main annotation `frame` (host
// type 37, subtype 1, AnnotationKind 14) holding kBoxedFrameText in cell (1, 0, 1, 1) in the
// style in force; a second SING owner over sideCopy (the side face x = 100) with a datum "A"
// whose reference text (gt3xir) is "A|B-C", the builder's second feature. The 3D frame's
// ViewAxisFrame (gytudb) is `view`:
// - over the top face (planar, reversed, solid face, line, reference, plane element, skin):
//   O (0, 15, 40), U = +x, V = +z, the frame at (10, 5): the plane y = 15 cuts the top face in
//   the segment (0, 15, 40)..(100, 15, 40) below the frame, and holds the face's normal;
// - over the hole's face: O (0, 30, 0), U = +x, V = +z, the frame at (62, 20): the plane through
//   the hole's axis cuts its face in the lines x = 40 and x = 60, the frame beside the second.
// `normal` is the designated face's normal under the frame as sksbpl gives it (+z on the top, +x
// on the hole's face at x = 60), before a reversal by the skin; `foot` the point of the face (or
// line) nearest the frame's c1: (10, 15, 40) on the top, (60, 30, 20) on the hole's face.
struct BoxedFrame {
  LeaderFaces faces;
  ToleranceSet set;
  Id designated = 0;  // the builder's designated element
  Id owner = 0, tolerance = 0, frame = 0;
  Id second = 0, datum = 0;  // the second feature and its datum satellite
  BoxedRecord record;
  gdt::ViewAxisFrame view;
  std::array<double, 3> normal{}, foot{};
};
BoxedFrame addBoxedFrame(Host& host, BoxSupport on, std::int32_t percent = kPlainTextSize);

// A boxed frame in a drafting view: the owner, tolerance, datum and set of addBoxedFrame over the
// solid's top face (type 36), the tolerance's main annotation `shown` (37/1, its second element
// S), and `frame`, a drafting-view annotation (host type 98, AnnotationKind 14) of the same
// tolerance (the owner's next drafting element, as the main annotation is linked) holding
// kBoxedFrameText in cell (1, 0, 1, 1), placed at (10, 45) in `viewNumber`: the view on the
// plane y = 15 (O (0, 15, 0), U = +x, V = +z), whose working plane is current (gycttc and gycdb2
// make their elements there) and whose nine doubles are in the host's area `data`. The frame's
// point (10, 15, 45) stands 5 over the top face.
struct ViewBoxedFrame {
  BoxedFrame base;  // its `frame` is `shown`
  std::int32_t viewNumber = 0;
  Id frame = 0;
  Id shown = 0;
};
ViewBoxedFrame addViewBoxedFrame(Host& host, std::int32_t percent = kPlainTextSize);

// The host's switch that changes "IAFHAU" when "UGRPRG" is written (Host::fontHeights): the
// symbol fonts (kAmericanSymbolFontNumber, kIsoSymbolFontNumber) give `symbolHeight`, the
// current standard's "UGRPRG" its "IAFHAU" as it is now, so that writing the font back restores
// the height.
void switchHeightWithFont(Host& host, double symbolHeight);
// The switch set as given; none lifts it.
void setFontHeights(Host& host, std::map<std::int32_t, double> heights);

}  // namespace minihost::testing
