/*
 * Sets the owner's flag before the model-wide offset, so a refused owner leaves the offset
 * unchanged.
 */
#include "minihost/testing/writer_fixtures.hpp"

namespace minihost::testing {

bool askLeaderOffset(model::Model& m, Id owner, std::int32_t flag, double value) {
  if (!m.setLeaderOffsetFlagOfNewBlocks(owner, flag)) return false;
  m.leaderOffset = value;
  return true;
}

}  // namespace minihost::testing
