// What the model services share: the model by handle, an element of it, the temporary flags.
#pragma once

#include <cstdint>
#include <limits>

#include "gdt/calling.hpp"
#include "minihost/host.hpp"

namespace minihost::svc::access {

// The enumerated kind of a marker (gmaces 100) and the host type it is made with.
inline constexpr std::int32_t kKindMarker = 100;
inline constexpr std::int32_t kTypeMarker = 253;

// Sets the error word and gives the failed status.
inline int fail(std::int32_t& err, std::int32_t code) {
  err = code;
  return 1;
}

// The model `handle`, or null with kBadModel.
inline model::Model* modelOf(std::int32_t handle, std::int32_t& err) {
  model::Model* m = Host::current().model(handle);
  if (!m) err = code::kBadModel;
  return m;
}

// Element `id` of `m`, or null with kNoElement for 0, an unknown or an erased element. A null
// model gives null and leaves the code modelOf set.
inline model::Element* elementIn(model::Model* m, std::int32_t id, std::int32_t& err) {
  if (!m) return nullptr;
  model::Element* e = m->find(id);
  if (!e) err = code::kNoElement;
  return e;
}

// Application element (type 151) `id` of `m`; any other element is a bad argument.
inline model::Element* applicationIn(model::Model* m, std::int32_t id, std::int32_t& err) {
  model::Element* e = elementIn(m, id, err);
  if (e && !e->application()) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// The host's internal reference of an element (giucnv) and the element behind one (0 for a
// value that is no reference): never the element's identifier itself, so that one passed for
// the other names nothing.
inline std::int32_t internalReference(model::Id id) { return -id; }
inline model::Id elementOfReference(std::int32_t internal) {
  return internal < 0 && internal != std::numeric_limits<std::int32_t>::min() ? -internal : 0;
}

// A text argument as read: one without characters reads as empty, whatever length it declares.
inline gdt::TextIn given(gdt::TextIn t) { return t.chars ? t : gdt::TextIn{}; }

// Whether the element about to be created is temporary (gictem for the next one, gictmm 1 for
// all); the single-element flag is used up by the creation.
inline bool takeTemporaryFlag() {
  Host& h = Host::current();
  const bool temporary = h.temporaryNext || h.temporaryMode;
  h.temporaryNext = false;
  return temporary;
}

}  // namespace minihost::svc::access
