// The owner's LinkArray: attachment under an owner ("NOERASE "), its size for a member, the walk
// of its entries, the replacement and the removal of an entry.
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

// The one option this host knows.
constexpr std::string_view kNoErase = "NOERASE ";

// The owner whose LinkArray `array` is (gmarng hands out the owner's identifier as the handle),
// or null with err set.
model::Model* arrayModel(std::int32_t handle, std::int32_t array, std::int32_t& err) {
  model::Model* m = modelOf(handle, err);
  return elementIn(m, array, err) ? m : nullptr;
}

// Entry `index` of the array, or false with kOutOfRange outside 1..size.
bool inArray(const model::Model& m, std::int32_t array, std::int32_t index, std::int32_t& err) {
  if (index >= 1 && index <= m.linkArraySize(array)) return true;
  err = code::kOutOfRange;
  return false;
}

}  // namespace

// Attaches `member` under `owner` so that erasing the owner leaves it ("NOERASE ", flag 0, the
// only option this host knows); attaching it again keeps its one entry.
int gmalng(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& member,
           gdt::TextIn option, const std::int32_t& flag, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, owner, err) || !elementIn(m, member, err)) return 1;
  if (!gdt::samePadded(access::given(option), gdt::TextIn(kNoErase)) || flag != 0)
    return fail(err, code::kBadArgument);
  m->attach(owner, member);
  return 0;
}

// The number of entries of the owner's LinkArray when `member` is one of them, else 0, and the
// option it was attached with (blanks when it is none). O(log n).
int gmatlg(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& member,
           std::int32_t& count, gdt::Text option, std::int32_t& err) {
  const model::Id o = owner, e = member;  // read before the outputs, which may share them
  count = 0;
  if (option.chars) gdt::padCopy(option, "");
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, o, err) || !elementIn(m, e, err)) return 1;
  if (!m->isAttached(o, e)) return 0;
  count = m->linkArraySize(o);
  if (option.chars) gdt::padCopy(option, kNoErase);
  return 0;
}

// Opens the walk of the owner's LinkArray: the handle gmarln, gmasub and gmaunl take, which is
// the owner's identifier in this host (an owner without entries has an empty array).
int gmarng(const std::int32_t& model, const std::int32_t& owner, std::int32_t& array,
           std::int32_t& err) {
  const model::Id o = owner;  // read before the output, which may share it
  array = 0;
  if (!elementIn(modelOf(model, err), o, err)) return 1;
  array = o;
  return 0;
}

// The member of entry `index` (1..size; kOutOfRange outside).
int gmarln(const std::int32_t& model, const std::int32_t& array, const std::int32_t& index,
           std::int32_t& member, std::int32_t& err) {
  const std::int32_t a = array, k = index;  // read before the output, which may share them
  member = 0;
  const model::Model* m = arrayModel(model, a, err);
  if (!m || !inArray(*m, a, k, err)) return 1;
  member = m->linkArrayEntry(a, k);
  return 0;
}

// Entry `index` takes `member`, a live element. A member already in the array at another
// place keeps that place and entry `index` goes, so that each member stays in it once.
int gmasub(const std::int32_t& model, const std::int32_t& array, const std::int32_t& index,
           const std::int32_t& member, std::int32_t& err) {
  model::Model* m = arrayModel(model, array, err);
  if (!m || !inArray(*m, array, index, err) || !elementIn(m, member, err)) return 1;
  m->replaceEntry(array, index, member);
  return 0;
}

// Entry `index` goes; the later entries move up one place.
int gmaunl(const std::int32_t& model, const std::int32_t& array, const std::int32_t& index,
           std::int32_t& err) {
  model::Model* m = arrayModel(model, array, err);
  if (!m || !inArray(*m, array, index, err)) return 1;
  m->removeEntry(array, index);
  return 0;
}

}  // namespace minihost::svc
