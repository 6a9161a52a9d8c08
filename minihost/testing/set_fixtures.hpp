// Fixture builders for the sibling's tolerancing sets: a set with its status element, text
// style and reference planes.
#pragma once

#include <cstdint>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost::testing {

struct ToleranceSet {
  model::Id set = 0;
  model::Id status = 0;  // 0 when made without one
};

// A tolerancing set (a host set, type 1000) with its status element (unless `withStatus` is
// false), the text style whose character size is `percent`, and `planes` (live elements, item 1
// the reference plane). Each of `owned` gets the set as its owning set.
ToleranceSet addToleranceSet(model::Model& m, std::int32_t percent,
                             const std::vector<model::Id>& planes,
                             const std::vector<model::Id>& owned = {}, bool withStatus = true);
// Host set `set` made a tolerancing set as addToleranceSet makes a new one.
ToleranceSet makeToleranceSet(model::Model& m, model::Id set, std::int32_t percent,
                              const std::vector<model::Id>& planes = {},
                              const std::vector<model::Id>& owned = {}, bool withStatus = true);

}  // namespace minihost::testing
