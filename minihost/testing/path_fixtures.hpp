// Fixture builders for the paths: solids of level 2 with their related elements, faces on the
// path route, face copies and a skin of several faces, on the hole part (addHolePart) of a box
// 100 x 60 x 40 with a hole of radius 10 along z through (50, 30).
#pragma once

#include <cstdint>
#include <vector>

#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// The host subtype of a solid that takes the level-2 route, through its related elements; a
// solid of the kernel is of subtype 1.
inline constexpr std::int32_t kLevelTwo = 2;
// The decoded kind (lecpts) of a face on the path route.
inline constexpr std::int32_t kPathRoute = 35;

// A permanent face copy (host type 6) of a face of a solid or of another copy, bound in the
// kernel to the face's shape and carrying its base surface (addBaseSurface, which makes one for a
// face that has none); 0, making nothing, for an element the kernel does not know as a face.
Id addFaceCopy(model::Model& m, Id face);

// What the related elements of a solid of level 2 are.
enum class Related { None, Face, Skin, Solid };

// The hole part whose solid is made of level 2, its related elements (girkrs) by `related`: none;
// its hole face; a skin (addSkin) of its hole face and its side face (x = 100); another solid, the
// box of a box part (addBoxPart). The faces a made element is copied from carry base surfaces
// (addBaseSurface). The face to designate is the opposite face (x = 0), none of those: the plane
// z = 20 cuts it in the segment (0, 0, 20)..(0, 60, 20), and the hole face in a circle.
struct LevelTwoPart {
  HolePart part;
  Id designated = 0;          // part.oppositeFace
  std::vector<Id> related;    // as set on the solid
  Id skin = 0;                // Related::Skin: the skin related
  BoxPart other;              // Related::Solid: the box, its solid related
  std::vector<Id> originals;  // the faces gcwvsf copies, in its order
  std::vector<Id> bases;      // their base surfaces, in that order
};
LevelTwoPart addLevelTwoPart(Host& host, Related related);

// Faces of the hole part on the path route (decoded kind 35): the side face (x = 100), whose path
// designates (itmxpth) a permanent copy (addFaceCopy) of the hole face, and the opposite face
// (x = 0), whose path designates itself.
struct PathRoutePart {
  HolePart part;
  Id face = 0;             // part.sideFace
  Id designated = 0;       // the copy of part.holeFace (type 6)
  Id base = 0;             // the hole face's base surface, which the copy carries too
  Id selfDesignating = 0;  // part.oppositeFace
};
PathRoutePart addPathRoutePart(Host& host);

// A skin of the hole part's top face (z = 40), hole face and side face (x = 100), in this order:
// the plane z = 20 cuts the second and the third, not the first.
struct SkinPart {
  HolePart part;
  Id top = 0;
  std::vector<Id> faces;
  Id skin = 0;
};
SkinPart addSkinPart(Host& host);

}  // namespace minihost::testing
