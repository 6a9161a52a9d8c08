// Work arrays of integers, reals and texts, zero-filled, released by handle.
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

namespace {

constexpr std::int32_t kMaxItems = 1 << 24;
constexpr std::int32_t kMaxTextLength = 254;

// The call log notes the count asked for; a bad one is refused.
bool badCount(std::int32_t count, std::int32_t& err) {
  Host::current().log().note(count);
  if (count >= 1 && count <= kMaxItems) return false;
  err = code::kBadArgument;
  return true;
}

// A new array: `fill` sets it up in a drafted array (reusing the buffers of one freed before),
// which is kept, its handle written, once filled; the pointer `fill` gives comes back.
template <class Fill>
auto keep(std::int32_t& handle, Fill fill) {
  Host::Draft<WorkArray> draft = Host::current().draftArray();
  auto* items = fill(draft.item());
  handle = draft.keep();
  return items;
}

}  // namespace

int giali4(const std::int32_t& count, std::int32_t& handle, std::int32_t*& items,
           std::int32_t& err) {
  if (badCount(count, err)) return 1;
  items = keep(handle, [&](WorkArray& a) {
    a.ints.assign(static_cast<std::size_t>(count), 0);
    return a.ints.data();
  });
  return 0;
}

int gialr8(const std::int32_t& count, std::int32_t& handle, double*& items, std::int32_t& err) {
  if (badCount(count, err)) return 1;
  items = keep(handle, [&](WorkArray& a) {
    a.reals.assign(static_cast<std::size_t>(count), 0.0);
    return a.reals.data();
  });
  return 0;
}

int gialcn(const std::int32_t& count, const std::int32_t& itemLength, std::int32_t& handle,
           char*& chars, std::int32_t& err) {
  if (badCount(count, err)) return 1;
  if (itemLength < 1 || itemLength > kMaxTextLength) {
    err = code::kBadArgument;
    return 1;
  }
  chars = keep(handle, [&](WorkArray& a) {
    a.textLength = itemLength;
    a.chars.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(itemLength), ' ');
    return a.chars.data();
  });
  return 0;
}

int giares(const std::int32_t& handle, std::int32_t& err) {
  if (!Host::current().freeArray(handle)) {
    err = code::kBadHandle;
    return 1;
  }
  return 0;
}

}  // namespace minihost::svc
