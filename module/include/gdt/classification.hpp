// The sibling's classification of a feature, as its classification services give it; the host
// keeps it in this shape.
#pragma once

#include <cstdint>

namespace gdt {

// gt3rcl's words: FeatureClass, FeatureCase, the classification flag, the FeatureCode and the
// work word; gt3rc1 adds the count word (0 when classified by gt3rcl).
struct Classification {
  std::int32_t featureClass = 0, featureCase = 0, flag = 0, featureCode = 0, work = 0;
  std::int32_t count = 0;
  friend bool operator==(const Classification&, const Classification&) = default;
};

}  // namespace gdt
