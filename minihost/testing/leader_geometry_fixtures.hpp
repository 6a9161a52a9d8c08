// Fixture builders for the leaders' geometry: type-6 faces over the faces of the hole part
// (addHolePart: a box 100 x 60 x 40 with a hole of radius 10 along z through (50, 30)), skins
// carrying them as they lie and recorded as reversed, and the faces of its solid the kernel
// holds reversed.
#pragma once

#include <vector>

#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// ---- Faces and skins for leaders ----
// The hole part with type-6 faces (permanent copies, addFaceCopy, each carrying its base
// surface) over three of its faces, and two skins:
// - holeCopy over the hole's cylinder, in no skin;
// - sideCopy over the side face (x = 100) and topCopy over the top face (z = 40), carried in
//   this order by `skin`, both as they lie (sense 1: gsfisk's second stack 1, 1);
// - reversedTop, another copy over the top face, the one face of `reversedSkin`, recorded as
//   reversed there (sense -1 at position 1).
// The kernel holds the faces of the solid as the box and the hole make them: the top face and
// the side face as their surfaces lie (gcwksc mode 2 word 5: 1, their surface normals +z and +x
// pointing out of the solid), the opposite face (x = 0), the bottom face and the hole's face
// reversed (word 5: -1, their surface normals +x, +z and away from the axis pointing into it).
struct LeaderFaces {
  HolePart part;
  Id top = 0;     // the solid's top face (type 36), held as it lies
  Id bottom = 0;  // the solid's bottom face (z = 0), held reversed
  Id holeCopy = 0;
  Id sideCopy = 0;
  Id topCopy = 0;
  Id reversedTop = 0;
  Id skin = 0;
  Id reversedSkin = 0;
};
LeaderFaces addLeaderFaces(Host& host);
// The same on a hole part made already (addHolePart, or the part of addHoleFeatures).
LeaderFaces addLeaderFaces(Host& host, const HolePart& part);

// A skin (type 13) of `faces` in order, each with its sense (1 as it lies, -1 reversed); 0,
// making nothing, when a face is not live.
Id addSkinOfSenses(model::Model& m, const std::vector<model::SkinFace>& faces);
// ---- end of the faces and skins for leaders ----

}  // namespace minihost::testing
