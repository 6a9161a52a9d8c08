// Work arrays of integers, reals and texts, zero-filled, released by handle.
#include <cstring>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

namespace {

// Allocates `bytes` zero bytes (blanks for texts) and gives the handle and item 1.
std::uint8_t* allocate(WorkArray::Kind kind, std::int32_t textLength, std::size_t bytes,
                       std::int32_t& handle) {
  WorkArray a;
  a.kind = kind;
  a.textLength = textLength;
  a.bytes.assign(bytes, kind == WorkArray::Kind::Text ? ' ' : 0);
  handle = Host::current().newArray(std::move(a));
  return Host::current().array(handle)->bytes.data();
}

constexpr std::int32_t kMaxItems = 1 << 24;

bool badCount(std::int32_t count, std::int32_t& err) {
  if (count >= 1 && count <= kMaxItems) return false;
  err = code::kBadArgument;
  return true;
}

}  // namespace

int giali4(const std::int32_t& count, std::int32_t& handle, std::int32_t*& items, std::int32_t& err) {
  if (badCount(count, err)) return 1;
  items = reinterpret_cast<std::int32_t*>(
      allocate(WorkArray::Kind::Int32, 0, static_cast<std::size_t>(count) * 4, handle));
  return 0;
}

int gialr8(const std::int32_t& count, std::int32_t& handle, double*& items, std::int32_t& err) {
  if (badCount(count, err)) return 1;
  items = reinterpret_cast<double*>(
      allocate(WorkArray::Kind::Real64, 0, static_cast<std::size_t>(count) * 8, handle));
  return 0;
}

int gialcn(const std::int32_t& count, const std::int32_t& itemLength, std::int32_t& handle,
           char*& chars, std::int32_t& err) {
  if (badCount(count, err)) return 1;
  if (itemLength < 1 || itemLength > 254) {
    err = code::kBadArgument;
    return 1;
  }
  chars = reinterpret_cast<char*>(allocate(WorkArray::Kind::Text, itemLength,
                                           static_cast<std::size_t>(count) *
                                               static_cast<std::size_t>(itemLength),
                                           handle));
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
