// The sibling's classification of features, derived from the model through the geometry kernel.
#pragma once

#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"

namespace minihost::sibling {

// The classification words of element `id` of `m` (all 0 for an element it cannot classify),
// `kernel` being the one that computes m's geometry. The convention is written beside the
// services, in classification.cpp.
[[nodiscard]] model::Classification classify(const model::Model& m, const geometry::Kernel& kernel,
                                             model::Id id);

}  // namespace minihost::sibling
