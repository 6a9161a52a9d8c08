// Reading an element's PointedSet inside a routine: the list held by the routine's frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt::records {

// A list a sibling service makes, held from the moment it exists: also when the service fails
// after making it.
template <class Call>
[[nodiscard]] int heldList(frame::Frame& f, Handle& list, Call call) {
  const bool failed = call() != kGoOn;
  f.holdStack(list);
  return failed ? kFailed : kGoOn;
}

// The same for a host array a service makes.
template <class Call>
[[nodiscard]] int heldArray(frame::Frame& f, Handle& array, Call call) {
  const bool failed = call() != kGoOn;
  f.holdArray(array);
  return failed ? kFailed : kGoOn;
}

// Item 1 of a list a service handed over (0 for none, or for list 0), the list held and freed.
[[nodiscard]] inline int firstOf(frame::Frame& f, Handle& list, Element& first) {
  first = 0;
  f.holdStack(list);
  Items<Element> ids(list);
  std::int32_t n = 0;
  if (ids.receive(f.status, n)) return kFailed;
  if (n >= 1 && ids.read(1, first, f.status)) return kFailed;
  return f.release(list);
}

// A new stack made through `ids`, held from the moment it exists: also when the host fails
// after making it.
template <StackItem T>
[[nodiscard]] int newStack(frame::Frame& f, Items<T>& ids) {
  return heldList(f, ids.handle(), [&] { return ids.create(f.status); });
}

// The same for a result list made in the caller's argument: the caller's from the moment it
// exists, so that no exit leaves the argument naming a freed stack.
template <StackItem T>
[[nodiscard]] int newResultStack(frame::Frame& f, Items<T>& ids,
                                 frame::OnError onError = frame::OnError::Freed) {
  const int made = newStack(f, ids);
  f.handOver(ids.handle(), onError);
  return made;
}

// The PointedSet of `e` as a held list of element identifiers, with its count.
[[nodiscard]] inline int pointedSet(frame::Frame& f, const Model& model, Element e, Handle& list,
                                    std::int32_t& count, Items<Element>& ids) {
  std::int32_t word = 0;
  if (heldList(f, list, [&] { return gt3rps(model, e, word, count, list, f.status); }))
    return kFailed;
  return ids.receive(f.status);
}

// Items 1..N of the PointedSet of `e` (0 past its count); the list is freed.
template <std::size_t N>
[[nodiscard]] int firstPointed(frame::Frame& f, const Model& model, Element e,
                               std::array<Element, N>& items) {
  items = {};
  Handle list = 0;
  std::int32_t count = 0;
  Items<Element> ids(list);
  if (pointedSet(f, model, e, list, count, ids)) return kFailed;
  for (std::int32_t i = 1; i <= count && i <= static_cast<std::int32_t>(N); ++i)
    if (ids.read(i, items[static_cast<std::size_t>(i - 1)], f.status)) return kFailed;
  return f.release(list);
}

}  // namespace gdt::records
