// The names of the host's model that the module's tests share: the fixture builders as fx, the
// element identifier, data records and classifications, and the host's one model.
#pragma once

#include "gdt/calling.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace gdt::test {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::DataRecord;
using minihost::model::Id;
inline constexpr Model kModel = minihost::Host::kModel;

}  // namespace gdt::test
