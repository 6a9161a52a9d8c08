/*
 * Builds the parts that the road benchmark works on and describes each tolerance twice: as a
 * request for the road, and as direct writes into the model that leave the same owners and
 * records. The tolerance number alone decides feature, subtype and zone, so roadRequest and
 * RoadFloor::write stay in step through the shared helpers and constants. addRoadPart must come
 * first, since both read the ids it returns.
 */
#include "minihost/testing/road_field.hpp"

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

namespace {

constexpr std::int32_t kSubtypes = 10;
constexpr std::int32_t kModifier = 12;
constexpr std::int32_t kDatumModifier = 4;
constexpr std::int32_t kReferences = 3;
// What the road leaves on an owner and in a record beyond what the association writer makes
// (addOwner makes that): the modifiers in their stored form, the version level the tolerance
// writer stamps.
constexpr std::int32_t kStoredModifier = 14;
constexpr std::int32_t kStoredDatumModifier = 555;
constexpr std::int32_t kLevel = 7;

// The zone cycles through 0.01 to 0.07: t = 9 gives 0.01 * (1 + 2) = 0.03, and its subtype is 1 +
// 9 = 10.
double zoneOf(std::int32_t t) { return 0.01 * (1 + t % 7); }
std::int32_t subtypeOf(std::int32_t t) { return 1 + t % kSubtypes; }

}  // namespace

RoadPart addRoadPart(Host& host, const ToleranceSet* shared) {
  model::Model& m = host.model();
  RoadPart p;
  p.tset = shared ? *shared : addToleranceSet(m, 100, {});
  p.frame = addDatumReferenceFrame(host, p.tset.set);
  for (Id f : p.frame.part.faces) m.setOwningSet(f, p.tset.set);
  m.setDatumReferences(p.frame.owners[0],
                       {p.frame.owners[0], p.frame.owners[1], p.frame.owners[2]});
  const HolePart hole = addHolePart(host);
  for (Id e : {hole.holeFace, hole.sideFace, hole.oppositeFace, hole.holeOwner, hole.sideOwner,
               hole.oppositeOwner, hole.ttrs, hole.width})
    m.setOwningSet(e, p.tset.set);
  p.features = {hole.holeOwner, hole.sideOwner, hole.oppositeOwner};
  return p;
}

RoadRequest roadRequest(const RoadPart& p, std::int32_t t) {
  const double v = zoneOf(t);
  return {.picked = {p.features[static_cast<std::size_t>(t % kRoadFeatures)], p.frame.owners[0]},
          .kind = 2,
          .definition = {.type = 4,
                         .subtype = subtypeOf(t),
                         .ints = {kModifier, kDatumModifier, 0, kReferences},
                         .reals = {v, 0.0, v / 2}}};
}

// Tolerances 0, 3 and 6 share feature 0: the first makes the owner, and the three pass the counts
// 0, 1 and 2 to addType4. t must not be negative, as its remainder becomes an index.
Id RoadFloor::write(model::Model& m, std::int32_t t) {
  const auto k = static_cast<std::size_t>(t % kRoadFeatures);
  if (owners_[k] == 0) {
    owners_[k] = addOwner(m, gdt::kind::kTtrs, {part_->features[k], part_->frame.owners[0]},
                          part_->frame.part.set);
    m.setOwningSet(owners_[k], part_->tset.set);
    m.find(owners_[k])->sibling().versionLevel = kLevel;
  }
  const double v = zoneOf(t);
  return addType4(m, owners_[k], counts_[k]++, subtypeOf(t),
                  {kStoredModifier, kStoredDatumModifier, 0, kReferences}, {v, 0.0, v / 2});
}

}  // namespace minihost::testing
