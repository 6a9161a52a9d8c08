// What the sibling services share: argument checks, result stacks, satellites and subtypes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/services/model_access.hpp"

namespace minihost::sibling {

// The modes of the services that give a set's element: find it, or find it and make it when
// there is none.
inline constexpr std::int32_t kFind = 0;
inline constexpr std::int32_t kFindOrCreate = 1;
[[nodiscard]] inline bool isFindMode(std::int32_t mode) {
  return mode == kFind || mode == kFindOrCreate;
}

using svc::access::fail;
using svc::access::modelOf;
using svc::access::NewStack;
using svc::access::newStackOf;

// Whether `id` is a surface association, as gt3xsa answers (the rule is written beside it, in
// geometry.cpp); false for an element that is not live.
[[nodiscard]] bool isSurfaceAssociation(const model::Model& m, model::Id id);

// The live element `id` of `m`, or null with err = kNoElement (0, unknown or erased).
inline model::Element* elementOf(model::Model& m, model::Id id, std::int32_t& err) {
  return svc::access::elementIn(&m, id, err);
}
// The same for a model modelOf gave: null, with its code kept, when there is no model.
inline model::Element* elementOf(model::Model* m, model::Id id, std::int32_t& err) {
  return svc::access::elementIn(m, id, err);
}

[[nodiscard]] inline bool isTolerancingElement(const model::Element& e) {
  return gdt::type::isTolerancing(e.type);
}

// A TolerancingElement (type 130 or 40); an element of another type is a bad argument.
inline model::Element* tolerancingElementOf(model::Model& m, model::Id id, std::int32_t& err) {
  model::Element* e = elementOf(m, id, err);
  if (e && !isTolerancingElement(*e)) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// The one item other than 0 of `e`'s PointedSet; 0 when it has none or more than one.
[[nodiscard]] inline model::Id onlyPointedItem(const model::Model& m, model::Id e) {
  model::Id only = 0;
  for (const model::Id item : m.pointedSet(e)) {
    if (item == 0) continue;
    if (only != 0) return 0;
    only = item;
  }
  return only;
}

// How many SING associations over one element a walk down them follows.
inline constexpr int kMaxStandIns = 8;

// The element a SING association over one element stands for, followed down at most
// kMaxStandIns steps, else `id` itself. `stop` is asked about each live element on the way,
// `id`'s first, and the walk ends at the first it answers true for.
template <class Stop>
[[nodiscard]] model::Id underlying(const model::Model& m, model::Id id, Stop stop) {
  for (int depth = 0;; ++depth) {
    const model::Element* e = m.find(id);
    if (!e || stop(*e) || depth == kMaxStandIns || !isTolerancingElement(*e) ||
        e->subtype != gdt::kind::kSing)
      return id;
    const model::Id only = onlyPointedItem(m, id);
    if (only == 0) return id;
    id = only;
  }
}
[[nodiscard]] inline model::Id underlying(const model::Model& m, model::Id id) {
  return underlying(m, id, [](const model::Element&) { return false; });
}

// A new 4-byte work stack holding `ids` in order, owned by the caller; 0 when `ids` is empty.
template <class R>
std::int32_t newIdStack(const R& ids) {
  svc::access::NewStack s;
  s.append(ids);
  return s.keepOrNone();
}

// Whether an application element is a ToleranceSatellite: its name begins with "TOLERANC.SAT"
// and its number is above 800, as the module checks a satellite.
[[nodiscard]] inline bool isSatellite(const model::Element& app) {
  const model::ApplicationHeader* h = app.application();
  return h &&
         std::string_view(h->name).substr(0, gdt::kSatelliteName.size()) == gdt::kSatelliteName &&
         h->number >= gdt::kFirstSatelliteNumber;
}

// The subtype of the owner's ToleranceRecord `number` (a number of recordTypeOf's ranges), as the
// record reader derives it from the stored content and, for the datum family, from the number
// and the owner. Defined with the reader (records.cpp).
[[nodiscard]] std::int32_t subtypeOf(const model::Model& m, const model::Element& owner,
                                     std::int32_t number);

}  // namespace minihost::sibling
