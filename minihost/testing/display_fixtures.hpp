// Fixture builders for the temporary display supports: a planar host face with its base
// surface, a reference keeping a circle's record, and the size between the two axes of the
// two-hole part.
#pragma once

#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"

namespace minihost::testing {

// The box part (addBoxPart) and a host face (type 6) standing for its top face (z = 40), as
// gcwksf makes one but permanent, bound in the kernel to the top face and carrying its base
// surface (addBaseSurface); a SING owner over the host face, with a size tolerance on it.
struct PlanarHostFace {
  BoxPart box;
  Id face = 0;
  Id base = 0;
  Id owner = 0;
  Id size = 0;  // its satellite
};
PlanarHostFace addPlanarHostFace(Host& host);

// The hole part's features (addHoleFeatures) and a reference (type 12) in their set keeping the
// record of the hole's top circle: the host makes its underlying circle anew for every call.
struct CircleReference {
  HoleFeatures hole;
  Id reference = 0;
};
CircleReference addCircleReference(Host& host);

// The size between the two axes of the two-hole part (addTwoHolePart): a SING owner over each
// axis line (x = 30 and x = 70, y = 30, z from 0 to 40), classified as its hole's owner is
// (FeatureClass 3), with the nominal size 10 set on the line; a TTRS over the two, the one at
// x = 30 first, classified with FeatureCode 332 and count word 2, with a size tolerance on it; a
// TolerancingElement whose PointedSet holds the TTRS, classified with FeatureClass 2, FeatureCase
// 2 and count word 2: the record that measures the size. Support 1 is the line at x = 70 once
// the two sides are exchanged by their classes.
struct TwoAxisSize {
  TwoHolePart part;
  std::array<Id, 2> lines{};   // part.axes: x = 30, x = 70
  std::array<Id, 2> owners{};  // the SING owner of each
  Id ttrs = 0;
  Id size = 0;  // its satellite
  Id record = 0;
};
TwoAxisSize addTwoAxisSize(Host& host);

// The side at x = 70 made association 1 (gt3xsa answers 1 for its owner), its first key-0
// component a point at (70, 30, 30). Gives the point.
Id associateSideAt70(Host& host, const TwoAxisSize& s);

}  // namespace minihost::testing
