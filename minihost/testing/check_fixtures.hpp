// Fixture builders for the definition checks: a slot, a datum reference frame, and the answers
// of the sibling's check services that the model cannot show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost {
class Host;
}

namespace minihost::testing {

// A slot: the two parallel planar faces normal to y of a 100 x 60 x 40 box solid (faceA facing
// -y, faceB facing +y, 60 apart; the kernel cuts no slot, so they face away from each other)
// and a TTRS owner over faceA then faceB, with class word 2 and relation word 222 in its
// counters. `part` is the host set that holds the solid, its faces and the owner. The owner and
// the part's set belong to the tolerancing set `set` (their owning set); 0 = the part's set.
struct SlotFixture {
  Id part = 0;
  Id faceA = 0, faceB = 0;
  Id owner = 0;
};
SlotFixture addSlot(Host& host, Id set = 0);

// A datum reference frame on addBoxPart's block: the SING owners A, B, C (class word 2) on its
// top face (+z), the face facing +x and the face facing +y, A being the part's own owner. Each
// holds a labelled datum "A", "B", "C" (record 1001) and point datum targets on its face: three
// of subtype 111 on A, two of subtype 112 on B, one of subtype 113 on C, each a point element
// linked under its target's LinkClass and marked as datum-target geometry. The owners and the
// part's set belong to the tolerancing set `set` (their owning set); 0 = the part's set.
struct DatumFrameFixture {
  BoxPart part;
  std::array<Id, 3> faces{}, owners{}, datums{};
  std::array<std::vector<Id>, 3> targets;
};
DatumFrameFixture addDatumReferenceFrame(Host& host, Id set = 0);

// The answers of the sibling's check services, each set on the element it is keyed by. False,
// setting nothing, when an element named is not live.
// t3gvptg's result for a target stack whose first item is `firstTarget`.
bool setTargetRating(model::Model& m, Id firstTarget, std::int32_t result);
// t3gxstp's related element of `owner`.
bool setRelatedElement(model::Model& m, Id owner, Id related);
// t3gxstp's list of the related elements of the pattern owner `owner`, in order (empty: none).
bool setRelatedList(model::Model& m, Id owner, const std::vector<Id>& related);
// t3grta2's RelationCode of `a` and `b`, in either order.
bool setRelationCode(model::Model& m, Id a, Id b, std::int32_t code);
// t3grta1's two words (strict, loose) for `a` and `b`, in either order, in place of the derived
// ones.
bool setRelationWords(model::Model& m, Id a, Id b, std::int32_t word1, std::int32_t word2);
// t3gxdi1's distance of the plane `l` from the reference plane `p` (kept on `p`).
bool setPlaneDistance(model::Model& m, Id p, Id l, double d);

}  // namespace minihost::testing
