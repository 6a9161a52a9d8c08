// The sibling's classification of features, derived from the model through the geometry kernel.
#pragma once

#include <cstdint>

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

// What a feature's surface is kept about, in the order the relation digit takes two of them.
enum class Reference { None, Centre, Plane, Axis, Direction };

struct ReferenceGeometry {
  Reference kind = Reference::None;
  geometry::Vec3 point, direction;  // unit direction
};

// The relation digit of two references (written in classification.cpp), lengths compared within
// m's tolerance t1 and angles within the kernel's angular tolerance.
[[nodiscard]] std::int32_t relationDigit(const model::Model& m, ReferenceGeometry a,
                                         ReferenceGeometry b);

}  // namespace minihost::sibling
