// The sibling's classification of features, derived from the model through the geometry kernel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"

namespace minihost::sibling {

// The classification words of element `id` of `m` (all 0 for an element it cannot classify),
// `kernel` being the one that computes m's geometry. The convention is written beside the
// services, in classification.cpp.
[[nodiscard]] model::Classification classify(const model::Model& m, const geometry::Kernel& kernel,
                                             model::Id id);

// The words of a pair of the two elements as a TTRS over them gets them (flag 0): the pair's
// FeatureClass, and its FeatureCode whose last digit is the relation digit below.
[[nodiscard]] model::Classification classifyPair(const model::Model& m,
                                                 const geometry::Kernel& kernel, model::Id a,
                                                 model::Id b);

// As classify and classifyPair, for the services that answer them many times over: the answer kept
// in m's memo while nothing it reads has changed since (m's revision and t1 are those it was
// derived under), else derived through m's own kernel in the current host, which tells m of its
// shape changes, and kept. An element that is not live is derived every time.
[[nodiscard]] model::Classification keptClassification(model::Model& m, model::Id id);
[[nodiscard]] model::Classification keptPairClassification(model::Model& m, model::Id a,
                                                           model::Id b);

// The FeatureCodes of a pair that the applicable-tolerance table has rows for, in increasing
// order: "ab0" for every two classes a <= b of 1, 2, 3, 5, 6 and 7, and the relations it names.
inline constexpr std::array<std::int32_t, 45> kTablePairCodes = {
    110, 111, 120, 121, 130, 131, 150, 151, 160, 170, 220, 221, 222, 223, 230,
    231, 232, 233, 250, 253, 260, 262, 263, 270, 330, 331, 332, 333, 334, 335,
    350, 351, 352, 360, 362, 370, 550, 551, 552, 560, 570, 660, 662, 670, 770};

struct PairWords {
  std::int32_t featureClass = 0;
  std::int32_t featureCode = 0;
};

// The FeatureClass and FeatureCode of a pair whose sides are of classes a and b (either order)
// in relation `digit` (written in classification.cpp).
[[nodiscard]] PairWords pairWords(std::int32_t a, std::int32_t b, std::int32_t digit);

// A host plane element read from its frame (its ViewAxisFrame, the element's geometry): the
// origin O and the unit normal unit(U x V), zero for axes that span no plane. `frame` is false
// for an element that is no plane element or holds no frame. Written in geometry.cpp.
struct PlaneElement {
  bool frame = false;
  geometry::Vec3 origin, normal;
};
[[nodiscard]] PlaneElement planeElementOf(const model::Element& e);
// The same of nine values held as a frame (`frame` false for fewer).
[[nodiscard]] PlaneElement framePlane(const std::vector<double>& frame);

// What a feature's surface is kept about, in the order the relation digit takes two of them.
enum class Reference { None, Centre, Plane, Axis, Direction };

struct ReferenceGeometry {
  Reference kind = Reference::None;
  geometry::Vec3 point, direction;  // unit direction
};

// The relation digit of two references (written in classification.cpp), 0 to kLastRelationDigit,
// lengths compared within m's tolerance t1 and angles within the kernel's angular tolerance.
inline constexpr std::int32_t kLastRelationDigit = 5;
[[nodiscard]] std::int32_t relationDigit(const model::Model& m, ReferenceGeometry a,
                                         ReferenceGeometry b);

}  // namespace minihost::sibling
