// The module's internal routines of the definition side.
#pragma once

#include <array>
#include <cstdint>

#include "frame/routines.hpp"

namespace gdt {

// Stores an identifier text of n characters (0..80) on an element under the first data record
// number from 401 (below 16000) that it does not use yet; `number` is that number, 0 until
// written.
[[nodiscard]] int gt3wudb(const std::int32_t& model, const std::int32_t& element,
                          const std::int32_t& n, TextIn text, std::int32_t& number,
                          std::int32_t& err);

// Detaches a tolerancing set from a named object: the links of the identifier's class R from the
// set's status element and record R on it (nothing when the set has no status element or the
// object's identifier is not stored there).
[[nodiscard]] int gt3elwp(const std::int32_t& model, const std::int32_t& object,
                          const std::int32_t& set, std::int32_t& err);

// The surface-association writer (exported too). gt3wsa finds the association of the selected
// elements (a 4-byte stack) of a kind (1 SING, 2 the TTRS family with sub-kind 0..3, 3 PATT,
// 4 PROF) or creates it; gt3ws3 always creates; gt3ws1 always creates, with the class word and
// the n (0..6) 64-bit values of the second-form counters given; gt3ws2 creates or finds the SING
// association the sibling makes of two elements. `created` is 1 when the call created it; a
// failed call leaves nothing it wrote.
[[nodiscard]] int gt3wsa(const std::int32_t& model, const std::int32_t& selection,
                         const std::int32_t& kind, const std::int32_t& subKind,
                         std::int32_t& association, std::int32_t& created, std::int32_t& classWord,
                         std::int32_t& err);
[[nodiscard]] int gt3ws3(const std::int32_t& model, const std::int32_t& selection,
                         const std::int32_t& kind, const std::int32_t& subKind,
                         std::int32_t& association, std::int32_t& created, std::int32_t& classWord,
                         std::int32_t& err);
[[nodiscard]] int gt3ws1(const std::int32_t& model, const std::int32_t& selection,
                         const std::int32_t& kind, const std::int32_t& subKind,
                         const std::int32_t& count, const double* values, std::int32_t& association,
                         std::int32_t& created, const std::int32_t& classWord, std::int32_t& err);
[[nodiscard]] int gt3ws2(const std::int32_t& model, const std::int32_t* elements,
                         std::int32_t& association, std::int32_t& created, std::int32_t& classWord,
                         std::int32_t& err);

// Applies the model's tolerancing visualisation settings to a referenced element and its edges
// (exported as T3GSRRP).
[[nodiscard]] int t3gsrrp(const std::int32_t& model, const std::int32_t& element,
                          std::int32_t& err);

// The type-4 definition check (exported as GT3VTP): the subtype (1..10), nInt (0..5) integers
// (modifier, datum modifier, the further value, the number of datum references), nReal (0..3)
// reals (the zone value, a second value used when `more` is 1, the third value), the exclusion
// list of satellites left out of every comparison. Result 0: accepted, with the already-defined
// answer and the warnings in the six WarningList handles (the caller's); 1: refused or failed,
// the answer and the six handles 0.
[[nodiscard]] int gt3vtp(const std::int32_t& model, const std::int32_t& owner,
                         const std::int32_t& subtype, const std::int32_t& nInt,
                         const std::int32_t* integers, const std::int32_t& nReal,
                         const double* reals, const std::int32_t& more,
                         const std::int32_t& exclusionCount, const std::int32_t* exclusions,
                         std::int32_t& answer, std::int32_t& codes, std::int32_t& counts,
                         std::int32_t& intStack, std::int32_t& realStack, std::int32_t& textStack,
                         std::int32_t& lengthStack, std::int32_t& err);

// The number written in a datum target's label (0 when it has no annotation) and the annotation:
// the satellite's main annotation, or the element itself when it is no satellite. The number
// follows the datum letters, whose count (0 to 2) comes from the first text of the target's
// record. A label with no digit after them fails with 18100.
[[nodiscard]] int t3grtgv(const std::int32_t& model, const std::int32_t& element,
                          std::int32_t& annotation, std::int32_t& number, std::int32_t& err);

// The elements related to an association for a SideCode mode (only 2 changes the rules): the
// two-sided association it is a side of (the parent, then also the only related element), or the
// tolerancing elements that point at it. The related list is the caller's (0 when empty).
[[nodiscard]] int t3grpp(const std::int32_t& model, const std::int32_t& association,
                         const std::int32_t& mode, std::int32_t& related, std::int32_t& parent,
                         std::int32_t& err);

}  // namespace gdt

namespace gdt::definition {

// The constituent slots a datum built from others is rated in: each an element whose datum
// targets are rated, the datum-target frame subtype (11, 12 or 13) they are rated against, and
// the slot flag.
struct DatumSlot {
  Element element = 0;
  std::int32_t frameSubtype = 11;
  std::int32_t flag = 0;
  friend bool operator==(const DatumSlot&, const DatumSlot&) = default;
};
struct DatumSlots {
  std::array<DatumSlot, 3> slots{};
  std::int32_t count = 0;
};

// A constituent as the check classified it: the element (0 = none), its FeatureClass and its
// classification flag.
struct Constituent {
  Element element = 0;
  std::int32_t featureClass = 0;
  std::int32_t flag = 0;
};

// What the slots are filled from: the owner's class and classification flag, its constituents
// (`third` counts only when `hasThird`), and, for a first constituent that is itself built from
// two datums, the first two elements of its PointedSet (0 where it holds none).
struct SlotWords {
  std::int32_t ownerClass = 0;
  std::int32_t ownerFlag = 0;
  Constituent first, second, third;
  bool hasThird = false;
  std::array<Element, 2> firstMadeOf{};
};

// Whether the slots are filled from the PointedSet of the first constituent.
[[nodiscard]] bool slotsFromFirstsParts(const SlotWords& w);
// Whether the slots are filled with the third constituent, classified.
[[nodiscard]] bool slotsWithThird(const SlotWords& w);
// The slots, in order; an element 0 takes no slot.
[[nodiscard]] DatumSlots datumSlots(const SlotWords& w);

}  // namespace gdt::definition
