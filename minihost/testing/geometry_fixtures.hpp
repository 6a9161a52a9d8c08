// Fixture builders for the geometry of the presentation: references, the hole part's features
// (its axis, circles, half arc, tolerances and references), a part with two holes, a sphere part,
// a cone part, a straight segment run backwards, and view frames.
#pragma once

#include <array>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// A reference (host type 12) in `set` naming `target`; 0, making nothing, for a target that is
// not live.
Id addReference(model::Model& m, Id target, Id set = 0);
// A reference in `set` keeping a record of its own: a point, a line record, a plane frame or a
// circle record (its subtype 1, 2, 4 or 20).
Id addKeptReference(model::Model& m, geometry::Vec3 point, Id set = 0);
Id addKeptReference(model::Model& m, const gdt::LineRecord& line, Id set = 0);
Id addKeptReference(model::Model& m, const gdt::ViewAxisFrame& frame, Id set = 0);
Id addKeptReference(model::Model& m, const gdt::CircleRecord& circle, Id set = 0);

// A line record and a frame of their parts.
gdt::LineRecord lineRecord(double start, double end, geometry::Vec3 direction,
                           geometry::Vec3 point);
gdt::ViewAxisFrame frameOf(geometry::Vec3 origin, geometry::Vec3 u, geometry::Vec3 v);

// View frames: the top view (O (0, 0, 40), U x, V y), the front view (O at the origin, U x, V z)
// and one whose axes are not of unit length (O (0, 0, 40), U (2, 0, 0), V (0, 3, 0)).
inline constexpr gdt::ViewAxisFrame kTopView{{0, 1, 0, 0, 0, 1, 40, 0, 0}};
inline constexpr gdt::ViewAxisFrame kFrontView{{0, 1, 0, 0, 0, 0, 0, 0, 1}};
inline constexpr gdt::ViewAxisFrame kStretchedView{{0, 2, 0, 0, 0, 3, 40, 0, 0}};

// The hole part (addHolePart) with what the presentation reads of it, all in the part's set: the
// box's top face; the hole's axis, a line (host type 2) from (50, 30, 0) along +z of length 40;
// the hole's two circular edges (type 20) at z = 0 and z = 40; a half arc (type 3) on the top
// circle from 0 to 180 degrees; a size tolerance on the hole's owner and a position tolerance on
// the part's TTRS (whose PointedSet item 1 is the hole's owner), their satellites; references
// naming the top face and the top circle, and one keeping the axis's line record.
struct HoleFeatures {
  HolePart part;
  Id top = 0;
  Id axis = 0;
  Id bottomCircle = 0, topCircle = 0;
  Id halfArc = 0;
  Id size = 0;
  Id position = 0;
  Id topReference = 0, circleReference = 0, lineReference = 0;
};
HoleFeatures addHoleFeatures(Host& host);

// The 100 x 60 x 40 box with two holes of radius 5 along z through (30, 30) and (70, 30), in a set
// of its own: the hole faces (in that order), a SING owner on each, their axes (lines from z = 0
// of length 40), a TTRS over the two owners, a pattern owner over them and a PROF owner over them.
struct TwoHolePart {
  Id set = 0;
  Id solid = 0;
  std::array<Id, 2> holeFaces{};
  std::array<Id, 2> holeOwners{};
  std::array<Id, 2> axes{};
  Id ttrs = 0;
  Id pattern = 0;
  Id profile = 0;
};
TwoHolePart addTwoHolePart(Host& host);

// A solid of revolution in a set of its own, its one curved face and a SING owner on it: a sphere
// of radius 10 about (50, 30, 20); a cone along +z from radius 5 at (50, 30, 0) to 10 at z = 20,
// its apex at (50, 30, -20).
struct RevolutionPart {
  Id set = 0;
  Id solid = 0;
  Id face = 0;
  Id owner = 0;
};
RevolutionPart addSpherePart(Host& host);
RevolutionPart addConePart(Host& host);

// A straight type-3 curve from (0, 0, 0) along (1, 0, 0) of signed length -20: its line record
// (0, -20, (1, 0, 0), (0, 0, 0)), so that it runs to (-20, 0, 0), against its direction.
Id addBackwardSegment(Host& host);

}  // namespace minihost::testing
