// Fixture builders for the paths.
#include "minihost/testing/path_fixtures.hpp"

#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/label_fixtures.hpp"

namespace minihost::testing {

namespace {

// The top face (normal +z) of a solid of the kernel; 0 when it has none.
Id topFaceOf(Host& host, Id solid) {
  const auto faces = host.geometry().facesOf(solid);
  if (!faces.ok()) return 0;
  for (const Id f : faces.value)
    if (const auto plane = host.geometry().plane(f); plane.ok() && plane.value.normal.z > 0.5)
      return f;
  return 0;
}

}  // namespace

Id addFaceCopy(model::Model& m, Id face) {
  geometry::Kernel* k = Host::kernelOf(m);
  if (!k) return 0;
  const auto copy = k->addFaceCopy(m, face, false);
  if (!copy.ok()) return 0;
  m.setBaseSurface(copy.value, addBaseSurface(m, face));
  return copy.value;
}

LevelTwoPart addLevelTwoPart(Host& host, Related related) {
  model::Model& m = host.model();
  LevelTwoPart p;
  p.part = addHolePart(host);
  p.designated = p.part.oppositeFace;
  m.setSubtype(p.part.solid, kLevelTwo);
  switch (related) {
    case Related::None: break;
    case Related::Face:
      p.related = {p.part.holeFace};
      p.originals = {p.part.holeFace};
      break;
    case Related::Skin:
      p.originals = {p.part.holeFace, p.part.sideFace};
      p.skin = addSkin(m, p.originals);
      p.related = {p.skin};
      break;
    case Related::Solid:
      p.other = addBoxPart(host);
      p.related = {p.other.solid};
      p.originals = p.other.faces;
      break;
  }
  m.setRelatedElements(p.part.solid, p.related);
  for (const Id f : p.originals) p.bases.push_back(addBaseSurface(m, f));
  return p;
}

PathRoutePart addPathRoutePart(Host& host) {
  model::Model& m = host.model();
  PathRoutePart p;
  p.part = addHolePart(host);
  p.face = p.part.sideFace;
  p.designated = addFaceCopy(m, p.part.holeFace);
  p.base = m.baseSurface(p.part.holeFace);
  p.selfDesignating = p.part.oppositeFace;
  for (const Id f : {p.face, p.selfDesignating}) m.setDecodedKind(f, kPathRoute);
  m.setPathDesignation(p.face, p.designated);
  m.setPathDesignation(p.selfDesignating, p.selfDesignating);
  return p;
}

SkinPart addSkinPart(Host& host) {
  SkinPart p;
  p.part = addHolePart(host);
  p.top = topFaceOf(host, p.part.solid);
  p.faces = {p.top, p.part.holeFace, p.part.sideFace};
  p.skin = addSkin(host.model(), p.faces);
  return p;
}

}  // namespace minihost::testing
