// Fixture builders for sections by a plane.
#include "minihost/testing/section_fixtures.hpp"

#include <numbers>

#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// The nine values are three rows, for x, y and z, each holding the origin, U and V components.
// planeY(5) reads 0 0 1, 5 0 0, 0 1 0: origin (0, 5, 0), U along z, V along x.
gdt::ViewAxisFrame planeX(double c) { return {{c, 0, 0, 0, 1, 0, 0, 0, 1}}; }
gdt::ViewAxisFrame planeY(double c) { return {{0, 0, 1, c, 0, 0, 0, 1, 0}}; }
gdt::ViewAxisFrame planeZ(double c) { return {{0, 1, 0, 0, 0, 1, c, 0, 0}}; }

SectionPlanes addSectionPlanes(model::Model& m) {
  return {addPlaneElement(m, planeZ(20)), addPlaneElement(m, planeX(50)),
          addPlaneElement(m, planeX(0))};
}

HalfCylinderPart addHalfCylinderPart(Host& host) {
  model::Model& m = host.model();
  geometry::Kernel& k = host.geometry();
  HalfCylinderPart p;
  p.set = addSet(m);
  const auto solid = k.makeCylinderSector({0, 0, 0}, 10, 40, std::numbers::pi);
  const geometry::SolidElements elements = k.addToModel(m, p.set, solid.value).value;
  p.solid = elements.solid;
  for (const Id f : elements.faces) {
    const geometry::SurfaceFeature feature = k.feature(f).value;
    // The cylinder test comes first, so the curved face cannot be taken for the top whatever its
    // direction. Of the others, only a face directed along +z passes 0.5.
    if (feature.kind == geometry::SurfaceKind::Cylinder) p.curved = f;
    else if (feature.direction.z > 0.5) p.top = f;
  }
  return p;
}

}  // namespace minihost::testing
