// Walks a satellite iterator from the start to its end flag.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "minihost/host.hpp"

namespace gdt::test {

// Every satellite `next` gives for `element`, from current 0 to the end flag (at most 100).
// `next` has the iterators' shape: (model, element, current, next out, end out, err).
template <class Next>
std::vector<std::int32_t> walkSatellites(Next next, std::int32_t element) {
  std::vector<std::int32_t> out;
  std::int32_t current = 0;
  for (int guard = 0; guard < 100; ++guard) {
    std::int32_t found = 0, end = 0, err = 0;
    EXPECT_EQ(next(minihost::Host::kModel, element, current, found, end, err), 0) << err;
    if (end != 0) {
      EXPECT_EQ(found, 0);
      break;
    }
    out.push_back(found);
    current = found;
  }
  return out;
}

}  // namespace gdt::test
