// Fixture builders for the tolerance writer.
#pragma once

#include <cstdint>

#include "minihost/model/model.hpp"

namespace minihost::testing {

using model::Id;

// An owner whose satellites made from now on ask for a leader offset (t3gqvel answers `flag`
// for them) and a model whose leader offset is `value` (t3grdfe). False, with nothing set, for
// an owner that does not exist.
bool askLeaderOffset(model::Model& m, Id owner, std::int32_t flag, double value);

}  // namespace minihost::testing
