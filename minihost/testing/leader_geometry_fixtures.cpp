// Fixture builders for the leaders' geometry.
#include "minihost/testing/leader_geometry_fixtures.hpp"

#include <algorithm>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/testing/path_fixtures.hpp"

namespace minihost::testing {

namespace {

// The planar face of a solid of the kernel whose outward normal has its z above `z` (or below
// `-z` for a negative one); 0 when it has none.
Id planarFaceFacing(Host& host, Id solid, double z) {
  const auto faces = host.geometry().facesOf(solid);
  if (!faces.ok()) return 0;
  for (const Id f : faces.value)
    if (const auto plane = host.geometry().plane(f);
        plane.ok() && (z > 0 ? plane.value.normal.z > z : plane.value.normal.z < z))
      return f;
  return 0;
}

}  // namespace

Id addSkinOfSenses(model::Model& m, const std::vector<model::SkinFace>& faces) {
  if (!std::all_of(faces.begin(), faces.end(),
                   [&](const model::SkinFace& f) { return m.find(f.face) != nullptr; }))
    return 0;
  const Id skin = m.create(model::type::kSkin, 0);
  m.setSkinFaces(skin, faces);
  return skin;
}

LeaderFaces addLeaderFaces(Host& host) { return addLeaderFaces(host, addHolePart(host)); }

LeaderFaces addLeaderFaces(Host& host, const HolePart& part) {
  model::Model& m = host.model();
  LeaderFaces f;
  f.part = part;
  f.top = planarFaceFacing(host, f.part.solid, 0.5);
  f.bottom = planarFaceFacing(host, f.part.solid, -0.5);
  f.holeCopy = addFaceCopy(m, f.part.holeFace);
  f.sideCopy = addFaceCopy(m, f.part.sideFace);
  f.topCopy = addFaceCopy(m, f.top);
  f.reversedTop = addFaceCopy(m, f.top);
  f.skin = addSkinOfSenses(m, {{f.sideCopy, 1}, {f.topCopy, 1}});
  f.reversedSkin = addSkinOfSenses(m, {{f.reversedTop, -1}});
  return f;
}

}  // namespace minihost::testing
