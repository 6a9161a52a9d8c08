// Fixture builders for the sibling's feature geometry: host plane elements made from their frame,
// and the answers of gt3xbm and gt3xtp that the model cannot show.
#pragma once

#include <array>
#include <cstdint>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/model/model.hpp"

namespace minihost::testing {

using model::Id;

// The frame of the plane through `point` whose axes U and V give U x V = `normal` (U of unit
// length, V as long as the normal; both zero axes but U = (1, 0, 0) for a zero normal).
gdt::ViewAxisFrame planeFrame(std::array<double, 3> point, std::array<double, 3> normal);

// A host plane element (type 4, subtype 0) holding `frame` as its geometry, in `set` (0: none).
Id addPlaneElement(model::Model& m, const gdt::ViewAxisFrame& frame, Id set = 0);

// gt3xbm's whole answer for `e`: its GeometricKind and feature record (value 10 the sub-kind),
// given for it and for whatever answers through it (a SING over it). False, setting nothing,
// when `e` is not live or the kind is below 0.
bool setFeatureAnswer(model::Model& m, Id e, std::int32_t kind, const gdt::FeatureRecord& record);
// gt3xbm's word9 and word10 for `e`, whatever its answer; false when `e` is not live.
bool setFeatureWords(model::Model& m, Id e, std::int32_t word9, std::int32_t word10);

// gt3xtp's answer for `e`: its code (-1: the one the kernel's surface gives) and its
// alternative. False, setting nothing, when `e` is not live or the code is below -1.
bool setTopologyAnswer(model::Model& m, Id e, std::int32_t code, std::int32_t alternative);

}  // namespace minihost::testing
