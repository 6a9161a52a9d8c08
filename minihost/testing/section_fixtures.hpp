// Fixture builders for sections by a plane: the planes of the hole part's figures as plane
// elements, and a part whose curved face a plane cuts in an arc.
#pragma once

#include "gdt/view_frame.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"

namespace minihost::testing {

using model::Id;

// The frames of the planes x = c (U along y, V along z), y = c (U z, V x) and z = c (U x, V y),
// each with its origin on the model axis and its normal U x V the positive axis.
gdt::ViewAxisFrame planeX(double c);
gdt::ViewAxisFrame planeY(double c);
gdt::ViewAxisFrame planeZ(double c);

// Plane elements (host type 4, outside every set, held by the model alone) of the figures: the
// planes z = 20, x = 50 and x = 0.
struct SectionPlanes {
  Id z20 = 0;
  Id x50 = 0;
  Id x0 = 0;
};
SectionPlanes addSectionPlanes(model::Model& m);

// A half cylinder of radius 10 along +z from (0, 0, 0) to z = 40, in a set of its own: its
// curved face spans 0 to 180 degrees from +x (through +y), its top face, a half disc bounded by
// that arc and the two radii to it, lies at z = 40.
struct HalfCylinderPart {
  Id set = 0;
  Id solid = 0;
  Id curved = 0;
  Id top = 0;
};
HalfCylinderPart addHalfCylinderPart(Host& host);

}  // namespace minihost::testing
