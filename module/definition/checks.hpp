// What the definition checks share.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"

namespace gdt::definition {

// The test every definition check makes first: whether a solid behind one of `owner`'s
// components (key 0) must be updated. Only components of host type 36 stand on a solid. Answers
// 0 to go on; otherwise the check must stop, with the failed call's code in f.status, or after
// the exit this test took itself with 18150 (its message left at "AUCUN") for a solid that must
// be updated. kSolidCallFailed tells that the failed call was girijf or gbutst (the datum check
// hands their codes on unchanged and maps those of the component reads); kFailed any other stop.
inline constexpr int kSolidCallFailed = 2;
[[nodiscard]] int solidsUpToDate(frame::Frame& f, const Model& model, Element owner);

// A bracket of the sibling's mode word around a walk or a read: switched when it is 0 or more,
// switched back at the end of the bracket, and on every exit of the routine if a bracket stays
// open.
class ModeBracket {
 public:
  explicit ModeBracket(frame::Frame& f) : f_(f) {}
  void open();
  void close();

 private:
  frame::Frame& f_;
  bool switched_ = false;
  bool held_ = false;
};

// The rating modes of t3gvptg.
inline constexpr std::int32_t kRatingPlain = 0, kRatingAssociation = 2, kRatingGeometry = 3;

// How the datum targets on an element are rated, from its class, case and classification flag:
// `rating` kRatingGeometry (a planar or prismatic pair of flag 0), kRatingAssociation (a surface
// association: a planar composite, or a single planar feature gt3xsa calls one) or kRatingPlain;
// `association` 1 for a surface association. The two rated modes read the element's geometry
// first. 1 when gt3xsa failed, its code in `status`.
[[nodiscard]] int targetRatingMode(const Model& model, Element e, std::int32_t featureClass,
                                   std::int32_t featureCase, std::int32_t flag,
                                   std::int32_t& rating, std::int32_t& association,
                                   std::int32_t& status);

// The datum targets on `e` that a frame of `frameSubtype` (11, 12 or 13) rates: the satellites
// of e of the frame's group (111, 112 or 113), walked in slot order so that a gap in their
// numbering changes nothing, each giving the element linked from e under its number x 1000 (0
// when that element is gone). They are pushed onto a new 4-byte stack in `targets`, held by `f`
// until the caller releases it, also when `count`, their number, is 0 (a satellite numbered
// outside the group's slots is passed over). Without satellites of the group no stack is made
// and `targets` is 0. 1 when a call failed, its code in f.status.
[[nodiscard]] int gatherTargets(frame::Frame& f, const Model& model, Element e,
                                std::int32_t frameSubtype, Handle& targets, std::int32_t& count);

// t3gvptg's answer for the `count` targets gathered on `e` against a frame of `frameSubtype`,
// with the slot's flag and the rating mode of e: the two rated modes read e's geometry first,
// inside `mode`. 1 when a call failed, its code in f.status.
[[nodiscard]] int rateGathered(frame::Frame& f, ModeBracket& mode, const Model& model, Element e,
                               Handle targets, std::int32_t count, std::int32_t slotFlag,
                               std::int32_t frameSubtype, std::int32_t rating,
                               std::int32_t& result);

}  // namespace gdt::definition
