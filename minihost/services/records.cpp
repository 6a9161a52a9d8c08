// Data records: write, presence and sizes, contents, deletion, and the list of numbers. A record
// and a mark of one number on one element are one entry of the model.
#include <algorithm>
#include <cstring>
#include <utility>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

constexpr std::int32_t kTextItem = 8;  // characters per text item of a record

// Whether a counted array given to be read is usable: a count of 0 needs no array.
bool readable(std::int32_t count, const void* items) { return count >= 0 && (count == 0 || items); }

// Copies every item of `src` to `dst`; a null `dst` (the caller wants no values) is skipped.
template <class T>
void copyOut(const std::vector<T>& src, T* dst) {
  if (dst) std::copy(src.begin(), src.end(), dst);
}

}  // namespace

// Writes record `number` whole, creating or replacing it. Arrays are read for exactly their
// counts (an array with count 0 is never touched); all counts 0 make a flag, the same as mark
// `number`. Texts are one text of item length 8 holding nText items.
int gmdwri(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           const std::int32_t& nInt, const std::int32_t* ints, const std::int32_t& nR4,
           const float* r4, const std::int32_t& nR8, const double* r8, const std::int32_t& nText,
           gdt::TextIn texts, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  if (!readable(nInt, ints) || !readable(nR4, r4) || !readable(nR8, r8) ||
      !readable(nText, texts.chars) || (nText > 0 && texts.len != kTextItem))
    return fail(err, code::kBadArgument);
  model::DataRecord r;
  if (nInt > 0) r.ints.assign(ints, ints + nInt);
  if (nR4 > 0) r.r4.assign(r4, r4 + nR4);
  if (nR8 > 0) r.r8.assign(r8, r8 + nR8);
  r.texts.resize(static_cast<std::size_t>(nText));
  for (std::size_t i = 0; i < r.texts.size(); ++i)
    std::memcpy(r.texts[i].data(), texts.chars + i * kTextItem, kTextItem);
  m->writeRecord(element, number, std::move(r));
  return 0;
}

namespace {

// Record `number` of the element (null when it has none); false with the code when the model
// or the element is not there.
bool findRecord(std::int32_t model, std::int32_t element, std::int32_t number,
                const model::DataRecord*& r, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return false;
  r = m->record(element, number);
  return true;
}

}  // namespace

// Whether record `number` is defined, and its four counts; a mark reads as a defined record
// with all counts 0, an absent record as defined 0 without error.
int gmdrdl(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& defined, std::int32_t& nInt, std::int32_t& nR4, std::int32_t& nR8,
           std::int32_t& nText, std::int32_t& err) {
  const model::DataRecord* r = nullptr;
  defined = nInt = nR4 = nR8 = nText = 0;
  if (!findRecord(model, element, number, r, err)) return 1;
  if (!r) return 0;
  defined = 1;
  nInt = static_cast<std::int32_t>(r->ints.size());
  nR4 = static_cast<std::int32_t>(r->r4.size());
  nR8 = static_cast<std::int32_t>(r->r8.size());
  nText = static_cast<std::int32_t>(r->texts.size());
  return 0;
}

// Record `number` with its contents: each count, then exactly that many values into the
// caller's array (a null array is skipped, the count still given). Texts come as one text of
// item length 8; any other item length is refused before anything is written.
//
// The room of the caller's arrays, which the service cannot see:
// - under a SatelliteNumber the caller's arrays are those of the stored ToleranceRecord (5
//   integers, no single-precision real, 3 reals, 24 texts), and a record beyond that room is
//   refused with code::kRecordTooLarge, nothing copied;
// - every other record is copied whole: its callers size their arrays with gmdrdl first.
// gmdrds copies at most its count of numbers, and gmaeid reads exactly n values and names:
// their callers pass arrays of that size.
int gmdrdv(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& defined, std::int32_t& nInt, std::int32_t* ints, std::int32_t& nR4,
           float* r4, std::int32_t& nR8, double* r8, std::int32_t& nText, gdt::Text texts,
           std::int32_t& err) {
  const model::DataRecord* r = nullptr;
  defined = nInt = nR4 = nR8 = nText = 0;
  if (!findRecord(model, element, number, r, err)) return 1;
  if (!r) return 0;
  if (!r->texts.empty() && texts.chars && texts.len != kTextItem)
    return fail(err, code::kBadArgument);
  if (gdt::recordTypeOf(number) != 0 &&
      (r->ints.size() > gdt::kStoredInts || !r->r4.empty() || r->r8.size() > gdt::kStoredReals ||
       r->texts.size() > gdt::kStoredTexts))
    return fail(err, code::kRecordTooLarge);
  defined = 1;
  nInt = static_cast<std::int32_t>(r->ints.size());
  nR4 = static_cast<std::int32_t>(r->r4.size());
  nR8 = static_cast<std::int32_t>(r->r8.size());
  nText = static_cast<std::int32_t>(r->texts.size());
  copyOut(r->ints, ints);
  copyOut(r->r4, r4);
  copyOut(r->r8, r8);
  if (texts.chars)
    for (std::size_t i = 0; i < r->texts.size(); ++i)
      std::memcpy(texts.chars + i * kTextItem, r->texts[i].data(), kTextItem);
  return 0;
}

// Deletes record `number`, and so mark `number`; 1726 when there is none.
int gmddel(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  if (!m->removeRecord(element, number)) return fail(err, code::kNoRecord);
  return 0;
}

// The number of records on an element, marks included.
int gmdrnd(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           std::int32_t& err) {
  const model::Element* e = elementIn(modelOf(model, err), element, err);
  count = 0;
  if (!e) return 1;
  count = static_cast<std::int32_t>(e->records.size());
  return 0;
}

// The record numbers of an element in increasing order, into `count` words (its room, usually
// gmdrnd's count): fewer records leave the remaining words 0, more are cut at `count`.
int gmdrds(const std::int32_t& model, const std::int32_t& element, const std::int32_t& count,
           std::int32_t* numbers, std::int32_t& err) {
  const model::Element* e = elementIn(modelOf(model, err), element, err);
  if (!e) return 1;
  if (count < 0 || (count > 0 && !numbers)) return fail(err, code::kBadArgument);
  const std::int32_t room = count;
  std::int32_t i = 0;
  for (auto it = e->records.begin(); it != e->records.end() && i < room; ++it)
    numbers[i++] = it->first;
  std::fill(numbers + i, numbers + room, 0);
  return 0;
}

}  // namespace minihost::svc
