// Work stacks: creation, push, indexed read, count, pop, search, append, intersection, release.
#include <algorithm>
#include <cstring>
#include <set>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

namespace {

constexpr std::int32_t kItemSizes[] = {1, 4, 8, 12, 16, 20, 76, 80, 132};

bool validItemSize(std::int32_t s) {
  return std::find(std::begin(kItemSizes), std::end(kItemSizes), s) != std::end(kItemSizes);
}

// The stack `handle`, or null with err set.
WorkStack* find(std::int32_t handle, std::int32_t& err) {
  WorkStack* s = Host::current().stack(handle);
  if (!s) err = code::kBadHandle;
  return s;
}

std::int32_t firstWord(const std::uint8_t* item, std::int32_t itemSize) {
  std::int32_t w = 0;
  if (itemSize >= 4) std::memcpy(&w, item, 4);
  else std::memcpy(&w, item, static_cast<std::size_t>(itemSize));
  return w;
}

// The first words of a stack's items, as a set.
std::set<std::int32_t> identifiers(const WorkStack& s) {
  std::set<std::int32_t> ids;
  for (std::int32_t i = 1; i <= s.count(); ++i) ids.insert(firstWord(s.item(i), s.itemSize));
  return ids;
}

// Stacks up to this many items are compared item by item in place; longer ones through their
// identifier sets.
constexpr std::int32_t kInPlaceItems = 64;

// The position of the first item of `s` whose first word is `id`, 0 when none is.
std::int32_t positionOf(const WorkStack& s, std::int32_t id) {
  const std::size_t size = static_cast<std::size_t>(s.itemSize), end = s.bytes.size();
  std::int32_t i = 1;
  for (std::size_t at = 0; at + size <= end; at += size, ++i)
    if (firstWord(s.bytes.data() + at, s.itemSize) == id) return i;
  return 0;
}

// Whether every item's first word in `a` is one in `b`.
bool identifiersWithin(const WorkStack& a, const WorkStack& b) {
  const std::size_t size = static_cast<std::size_t>(a.itemSize), end = a.bytes.size();
  for (std::size_t at = 0; at + size <= end; at += size)
    if (positionOf(b, firstWord(a.bytes.data() + at, a.itemSize)) == 0) return false;
  return true;
}

}  // namespace

// `handle` comes in as well as out: 0 ("none yet") or the handle of a freed stack gets a new
// stack; the handle of a live stack is refused with nothing created and the handle unchanged,
// so that the stack it names is never lost.
int gusini(const std::int32_t& itemSize, std::int32_t& handle, std::int32_t& err) {
  Host& h = Host::current();
  if (h.stack(handle)) {
    err = code::kLiveHandle;
    return 1;
  }
  if (!validItemSize(itemSize)) {
    err = code::kBadItemSize;
    return 1;
  }
  handle = h.newStack(itemSize);
  return 0;
}

int guspus(const std::int32_t& handle, const void* item, std::int32_t& count, std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  s->append(item, static_cast<std::size_t>(s->itemSize));
  count = s->count();
  return 0;
}

int gusrea(const std::int32_t& handle, const std::int32_t& index, void* item, std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  if (!s->holds(index)) {
    err = code::kOutOfRange;
    return 1;
  }
  std::memcpy(item, s->item(index), static_cast<std::size_t>(s->itemSize));
  return 0;
}

int gusinf(const std::int32_t& handle, std::int32_t& word, std::int32_t& count, std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  word = s->itemSize;
  count = s->count();
  return 0;
}

int guspop(const std::int32_t& handle, void* item, std::int32_t& empty, std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  if (s->count() == 0) {
    empty = 1;
    return 0;
  }
  empty = 0;
  std::memcpy(item, s->item(s->count()), static_cast<std::size_t>(s->itemSize));
  s->bytes.resize(s->bytes.size() - static_cast<std::size_t>(s->itemSize));
  return 0;
}

int gusemp(const std::int32_t& handle, std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  s->bytes.clear();
  return 0;
}

int gusend(const std::int32_t& handle, std::int32_t& err) {
  if (!Host::current().freeStack(handle)) {
    err = code::kBadHandle;
    return 1;
  }
  return 0;
}

int asguss(const std::int32_t& handle, const std::int32_t& key, std::int32_t& position,
           std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  position = positionOf(*s, key);
  return 0;
}

int asgusp(const std::int32_t& handle, const std::int32_t& id, std::int32_t& count,
           std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  if (s->itemSize != 4) {
    err = code::kBadItemSize;
    return 1;
  }
  if (positionOf(*s, id) == 0) s->append(&id, sizeof id);
  count = s->count();
  return 0;
}

int asgusm(const std::int32_t& handle, const std::int32_t& index, const void* item,
           std::int32_t& err) {
  WorkStack* s = find(handle, err);
  if (!s) return 1;
  if (!s->holds(index)) {
    err = code::kOutOfRange;
    return 1;
  }
  std::memcpy(
      s->bytes.data() + static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(s->itemSize),
      item, static_cast<std::size_t>(s->itemSize));
  return 0;
}

int asgusc(const std::int32_t& source, const std::int32_t& target, std::int32_t& err) {
  WorkStack* src = find(source, err);
  if (!src) return 1;
  WorkStack* dst = find(target, err);
  if (!dst) return 1;
  if (src->itemSize != dst->itemSize) {
    err = code::kBadItemSize;
    return 1;
  }
  // Source and target may be one stack: its items are read once it has grown.
  const std::size_t n = src->bytes.size(), at = dst->bytes.size();
  dst->bytes.resize(at + n);
  if (n != 0) std::memcpy(dst->bytes.data() + at, src->bytes.data(), n);
  return 0;
}

int asgusx(const std::int32_t& a, const std::int32_t& b, std::int32_t& common, std::int32_t& err) {
  WorkStack* sa = find(a, err);
  if (!sa) return 1;
  WorkStack* sb = find(b, err);
  if (!sb) return 1;
  common = 0;
  const bool inPlace = sb->count() <= kInPlaceItems;
  const std::set<std::int32_t> inB = inPlace ? std::set<std::int32_t>{} : identifiers(*sb);
  access::NewStack both;
  for (std::int32_t i = 1, n = sa->count(); i <= n; ++i) {
    const std::int32_t id = firstWord(sa->item(i), sa->itemSize);
    if (inPlace ? positionOf(*sb, id) != 0 : inB.count(id) != 0) both.pushOnce(id);
  }
  common = both.keepOrNone();
  return 0;
}

int asgust8(const std::int32_t& a, const std::int32_t& b, std::int32_t& same, std::int32_t& err) {
  WorkStack* sa = find(a, err);
  if (!sa) return 1;
  WorkStack* sb = find(b, err);
  if (!sb) return 1;
  if (sa->count() <= kInPlaceItems && sb->count() <= kInPlaceItems)
    same = identifiersWithin(*sa, *sb) && identifiersWithin(*sb, *sa) ? 1 : 0;
  else same = identifiers(*sa) == identifiers(*sb) ? 1 : 0;
  return 0;
}

}  // namespace minihost::svc
