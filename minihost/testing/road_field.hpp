// The parts of the road benchmark and the raw floor it is measured against: the same owners,
// records and satellites the road leaves, written straight into the model.
#pragma once

#include <array>
#include <cstdint>

#include "minihost/model/model.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace minihost {
class Host;
}

namespace minihost::testing {

// The owners of a part that carry its tolerances.
inline constexpr std::int32_t kRoadFeatures = 3;

// A part in a tolerancing set: the datum reference frame A, B, C on a box (A's owner holding
// the references A, B, C) and a holed block whose three owners take the tolerances.
struct RoadPart {
  ToleranceSet tset;
  DatumFrameFixture frame;
  std::array<Id, kRoadFeatures> features{};
};

// A part in a set of its own, or in `shared`'s set.
RoadPart addRoadPart(Host& host, const ToleranceSet* shared = nullptr);

// Tolerance t of a part: a type-4 tolerance (subtypes 1 to 10 in turn) with a material
// condition, a datum modifier and the three references, on the TTRS owner of feature t % 3
// and datum A.
RoadRequest roadRequest(const RoadPart& part, std::int32_t t);

// The raw floor of one part: tolerance t written with the fixtures as the road leaves it, the
// TTRS owner of its feature made on the first.
class RoadFloor {
 public:
  explicit RoadFloor(const RoadPart& part) : part_(&part) {}
  Id write(model::Model& m, std::int32_t t);

 private:
  const RoadPart* part_;
  std::array<Id, kRoadFeatures> owners_{};
  std::array<std::int32_t, kRoadFeatures> counts_{};
};

}  // namespace minihost::testing
