// What the model services share: the model by handle, an element of it and one word of it, a
// name as given, the temporary flags, result stacks.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "gdt/calling.hpp"
#include "minihost/host.hpp"

namespace minihost::svc::access {

// The enumerated kind of a marker (gmaces 100) and the host type it is made with.
inline constexpr std::int32_t kKindMarker = 100;
inline constexpr std::int32_t kTypeMarker = model::type::kMarker;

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

// One word the model keeps for element `id` of model `handle` (the state word, the display
// state), read into `out`; 0 there after a failure. The arguments are taken by value, so a
// caller may pass one variable as an input and the output.
inline int elementWord(std::int32_t handle, std::int32_t id, std::int32_t& out, std::int32_t& err,
                       std::int32_t (model::Model::*word)(model::Id) const) {
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  out = 0;
  if (!e) return 1;
  out = (m->*word)(id);
  return 0;
}

// Sets one word the model keeps for element `id` of model `handle` to `value`; a value that is
// not `valid` is a bad argument (after the element is checked).
inline int setElementWord(std::int32_t handle, std::int32_t id, std::int32_t value, bool valid,
                          std::int32_t& err, bool (model::Model::*set)(model::Id, std::int32_t)) {
  model::Model* m = modelOf(handle, err);
  if (!elementIn(m, id, err)) return 1;
  if (!valid) return fail(err, code::kBadArgument);
  (m->*set)(id, value);
  return 0;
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

// A name as given in a field of `field` characters (a tag, a graphic property's name): its
// characters without the trailing blanks; false for one that is all blanks or longer than the
// field.
inline bool nameIn(gdt::TextIn name, std::int32_t field, std::string_view& out) {
  const gdt::TextIn n = given(name);
  if (n.len > field) return false;
  out = n.view().substr(0, static_cast<std::size_t>(gdt::significantLength(n)));
  return !out.empty();
}

// Whether the element about to be created is temporary (gictem for the next one, gictmm 1 for
// all); the single-element flag is used up by the creation.
inline bool takeTemporaryFlag() {
  Host& h = Host::current();
  const bool temporary = h.temporaryNext || h.temporaryMode;
  h.temporaryNext = false;
  return temporary;
}

// Sets the items of work stack `s` to `words`, item after item.
inline void fillStack(WorkStack& s, const std::vector<std::int32_t>& words) {
  s.bytes.resize(words.size() * 4);
  if (!words.empty()) std::memcpy(s.bytes.data(), words.data(), s.bytes.size());
}

// A new work stack of `itemSize`-byte items holding `words` (item after item), owned by the
// caller; made even when `words` is empty.
inline std::int32_t newStackOf(const std::vector<std::int32_t>& words, std::int32_t itemSize = 4) {
  Host& h = Host::current();
  const std::int32_t handle = h.newStack(itemSize);
  fillStack(*h.stack(handle), words);
  return handle;
}

}  // namespace minihost::svc::access
