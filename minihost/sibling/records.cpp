// The sibling's record reader (t3grvtl), the OwnerCounters of a TolerancingElement, the
// VersionLevel of an element and the leader offset.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "gdt/relations.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::sibling {

namespace {

constexpr std::string_view kThreadKeyword = "MTHR_CHO";
constexpr std::int32_t kTextItem = 8;          // the reader's texts are 8-character items
constexpr std::int32_t kMaxCounterValues = 6;  // 64-bit values of the second counter form
constexpr std::int32_t kHighestStamp = 8;      // one writer stamps 8, above kVersionHighest
constexpr std::size_t kDetailWords = 6;
constexpr std::size_t kCountWords = 7;  // counts(0) total, counts(1..6) per type

using Text8 = std::array<char, 8>;

// What the reader hands back for one record, before it is copied into the caller's buffers: views
// of the stored record, or of the few words the reader makes itself (`made`, `label`, `pitch`).
struct Reading {
  Reading() = default;
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
  const model::DataRecord* stored = nullptr;  // the record read (an empty one when none is)
  std::int32_t subtype = 0;
  std::span<const std::int32_t> ints;
  std::span<const double> reals;
  std::span<const Text8> texts;
  // Read only through the views above, once written.
  std::array<std::int32_t, 3> made;
  std::array<double, 3> pitch;
  std::array<Text8, 1> label;
};

// A missing record reads as an empty one.
const model::DataRecord& storedRecord(const model::Model& m, model::Id owner, std::int32_t n) {
  static const model::DataRecord kEmpty{};
  const model::DataRecord* r = m.record(owner, n);
  return r ? *r : kEmpty;
}

bool isThread(std::int32_t type, const model::DataRecord& r) {
  return type == 3 && !r.texts.empty() &&
         std::string_view(r.texts.front().data(), r.texts.front().size()) == kThreadKeyword;
}

// Datum family: targets and the labelled datums by number; 1001 by the owner and its content;
// 1181 and the numbers between the slots are datums without a label.
std::int32_t datumSubtype(const model::Element& owner, std::int32_t n, const model::DataRecord& r) {
  if (const std::int32_t target = gdt::targetSubtypeOf(n)) return target;
  switch (n) {
    case gdt::kDatumSubtype12: return 12;
    case gdt::kDatumSubtype13: return 13;
    case gdt::kBaseDatum:
      if (gdt::targetOwnerCondition(owner.subtype, owner.sibling().counters.classWord)) return 11;
      return r.texts.empty() ? 2 : 1;
    default: return 2;
  }
}

// Types 2, 3 and 4 store their subtype as integer 1 (1 when there is none, threads included),
// type 6 as integer 1 (0 when none), type 5 as integer 2 (0 when none).
std::int32_t storedSubtype(std::int32_t type, const model::Element& owner, std::int32_t n,
                           const model::DataRecord& r) {
  switch (type) {
    case 1: return datumSubtype(owner, n, r);
    case 5: return r.ints.size() >= 2 ? r.ints[1] : 0;
    case 6: return r.ints.empty() ? 0 : r.ints.front();
    default: return r.ints.empty() ? 1 : r.ints.front();
  }
}

// The index of target `n` among the owner's targets of its subtype, in slot order: one more
// than the number of those satellites with a lower number.
std::int32_t targetIndex(const model::Model& m, const model::Element& owner, std::int32_t subtype,
                         std::int32_t n) {
  std::int32_t lower = 0;
  for (model::Id a = m.nextApplication(owner.id, 0); a != 0; a = m.nextApplication(owner.id, a)) {
    const model::Element* app = m.find(a);
    if (sibling::isSatellite(*app) && app->application()->number < n &&
        gdt::targetSubtypeOf(app->application()->number) == subtype)
      ++lower;
  }
  return lower + 1;
}

// The reading of the owner's record n of record type `type` (n in that type's range).
void readRecord(const model::Model& m, const model::Element& owner, std::int32_t type,
                std::int32_t n, Reading& out) {
  const model::DataRecord& r = storedRecord(m, owner.id, n);
  out.stored = &r;
  out.subtype = storedSubtype(type, owner, n, r);
  out.reals = r.r8;
  out.texts = r.texts;
  if (type == 1 && gdt::targetBase(out.subtype) != 0) {
    // A datum target: its element, its number of sizes and its index; the label of its datum.
    const model::LinkView link = m.linksOfClass(owner.id, gdt::rel::targetGeometry(n), 0, 1);
    const std::int32_t target = link.empty() ? 0 : m.findLink(link.front())->target;
    out.made = {target, static_cast<std::int32_t>(r.r8.size()),
                targetIndex(m, owner, out.subtype, n)};
    out.ints = out.made;
    const model::DataRecord& datum = storedRecord(m, owner.id, gdt::targetBase(out.subtype));
    // Text 1 is always there: blank when the datum has no label.
    out.label.front().fill(' ');
    if (!datum.texts.empty()) out.label.front() = datum.texts.front();
    out.texts = out.label;
  } else if (type == 1) {
    out.ints = r.ints;
  } else if (type == 5) {
    // [L, switch]: the switch when it is stored.
    std::size_t k = 0;
    if (!r.ints.empty()) out.made[k++] = r.ints.front();
    if (r.ints.size() >= 3) out.made[k++] = r.ints[2];
    out.ints = std::span<const std::int32_t>(out.made).first(k);
  } else if (!r.ints.empty()) {
    out.ints = std::span<const std::int32_t>(r.ints).subspan(1);
  }
  // A thread's reals read as the storage rules take them back: the pitch as real 3.
  if (isThread(type, r)) {
    out.pitch = {0.0, 0.0, r.r8.empty() ? 0.0 : r.r8.front()};
    out.reals = std::span<const double>(out.pitch).first(r.r8.empty() ? 0 : 3);
  }
}

bool fitsTheBuffers(const model::DataRecord& stored, const Reading& r) {
  return stored.r4.empty() && stored.r8.size() <= gdt::kRecordReals &&
         stored.texts.size() <= gdt::kRecordTexts && r.ints.size() <= gdt::kRecordInts &&
         r.reals.size() <= gdt::kRecordReals && r.texts.size() <= gdt::kRecordTexts;
}

void copyCounts(const std::array<std::int32_t, kCountWords>& from, std::int32_t* to) {
  std::copy(from.begin(), from.end(), to);
}

bool anyNegative(const std::int32_t* counts) {
  return std::any_of(counts, counts + kCountWords, [](std::int32_t c) { return c < 0; });
}

}  // namespace

std::int32_t subtypeOf(const model::Model& m, const model::Element& owner, std::int32_t number) {
  const std::int32_t type = gdt::recordTypeOf(number);
  return storedSubtype(type, owner, number, storedRecord(m, owner.id, number));
}

}  // namespace minihost::sibling

namespace minihost::svc {

using namespace sibling;

// Reads the owner's ToleranceRecord `number`: the type from the number's range, the subtype from
// the stored content (and for the datum family from the number and the owner), the record
// integers after the stored subtype, the reals and the texts (strs: items of 8 characters,
// room for 24). A missing or empty record reads with counts 0 (a datum target still gets its
// element, size count, index and label). A stored record larger than the buffers 6/3/24, or
// holding 32-bit reals, is refused with kRecordTooLarge and nothing is copied; a number outside
// the ranges reads as type 0 with nothing. Every output is 0 after a failure.
int t3grvtl(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& number,
            std::int32_t& type, std::int32_t& subtype, std::int32_t& nInt, std::int32_t* ints,
            std::int32_t& nReal, double* reals, std::int32_t& nStr, gdt::Text strs,
            std::int32_t& err) {
  const model::Id ownerId = owner;  // read before the outputs, which may share them
  const std::int32_t n = number;
  type = subtype = nInt = nReal = nStr = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* o = elementOf(m, ownerId, err);
  if (!o) return 1;
  if (!ints || !reals || !strs.chars || strs.len != kTextItem) return fail(err, code::kBadArgument);
  const std::int32_t t = gdt::recordTypeOf(n);
  if (t == 0) return 0;  // no range: type 0 and nothing stored, which the reader's caller refuses
  Reading r;
  readRecord(*m, *o, t, n, r);
  if (!fitsTheBuffers(*r.stored, r)) return fail(err, code::kRecordTooLarge);
  type = t;
  subtype = r.subtype;
  nInt = static_cast<std::int32_t>(r.ints.size());
  std::copy(r.ints.begin(), r.ints.end(), ints);
  nReal = static_cast<std::int32_t>(r.reals.size());
  std::copy(r.reals.begin(), r.reals.end(), reals);
  nStr = static_cast<std::int32_t>(r.texts.size());
  for (std::size_t i = 0; i < r.texts.size(); ++i)
    std::copy(r.texts[i].begin(), r.texts[i].end(), strs.chars + i * kTextItem);
  return 0;
}

// Stamps a VersionLevel on any element (owners, sets, features, annotations). The level given
// is kept as it is, a lower one too: the writers compare before they stamp, and one stamps
// without comparing. Levels 1 to 8 (8 is used by one caller); any other is a bad argument.
int t3gwver(const std::int32_t& model, const std::int32_t& element, const std::int32_t& level,
            std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  model::Element* e = elementOf(m, element, err);
  if (!e) return 1;
  if (level < gdt::kVersionLowest || level > kHighestStamp) return fail(err, code::kBadArgument);
  e->sibling().versionLevel = level;
  return 0;
}

// The element's VersionLevel (1 until it is stamped).
int t3grver(const std::int32_t& model, const std::int32_t& owner, std::int32_t& level,
            std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, owner, err);
  if (!e) return 1;
  level = e->sibling().versionLevel;
  return 0;
}

// OwnerCounters, first form: class word, relation word, six detail words, counts(0..6). The
// owner must be a TolerancingElement: an unknown one fails with 3, one of another type with
// kBadArgument.
int t3grads(const std::int32_t& model, const std::int32_t& owner, std::int32_t& classWord,
            std::int32_t& relation, std::int32_t* detail, std::int32_t* counts, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* o = m ? tolerancingElementOf(*m, owner, err) : nullptr;
  if (!o) return 1;
  if (!detail || !counts) return fail(err, code::kBadArgument);
  classWord = o->sibling().counters.classWord;
  relation = o->sibling().counters.relation;
  std::copy(o->sibling().counters.detail.begin(), o->sibling().counters.detail.end(), detail);
  copyCounts(o->sibling().counters.counts, counts);
  return 0;
}

// Writes the first form; the second form's values stay as they are. Negative counts are refused.
int t3gmads(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& classWord,
            const std::int32_t& relation, const std::int32_t* detail, const std::int32_t* counts,
            std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  model::Element* o = m ? tolerancingElementOf(*m, owner, err) : nullptr;
  if (!o) return 1;
  if (!detail || !counts || anyNegative(counts)) return fail(err, code::kBadArgument);
  o->sibling().counters.classWord = classWord;
  o->sibling().counters.relation = relation;
  std::copy(detail, detail + kDetailWords, o->sibling().counters.detail.begin());
  std::copy(counts, counts + kCountWords, o->sibling().counters.counts.begin());
  return 0;
}

// The class word, a second word (the relation word) and counts(0..6).
int t3grad1(const std::int32_t& model, const std::int32_t& owner, std::int32_t& classWord,
            std::int32_t& word, std::int32_t* counts, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* o = m ? tolerancingElementOf(*m, owner, err) : nullptr;
  if (!o) return 1;
  if (!counts) return fail(err, code::kBadArgument);
  classWord = o->sibling().counters.classWord;
  word = o->sibling().counters.relation;
  copyCounts(o->sibling().counters.counts, counts);
  return 0;
}

// OwnerCounters, second form: the first form's words and the 64-bit values the owner carries
// (detail word 1 is their number as t3gmad1 wrote it). `values` needs room for the values held,
// at most 6; an owner holding more (only a fixture can make one) is refused with
// kRecordTooLarge and nothing is copied.
int t3grad2(const std::int32_t& model, const std::int32_t& owner, std::int32_t& classWord,
            std::int32_t& relation, std::int32_t* detail, double* values, std::int32_t* counts,
            std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* o = m ? tolerancingElementOf(*m, owner, err) : nullptr;
  if (!o) return 1;
  const std::vector<double>& held = o->sibling().counters.values;
  if (!detail || !counts || (!values && !held.empty())) return fail(err, code::kBadArgument);
  if (held.size() > static_cast<std::size_t>(kMaxCounterValues))
    return fail(err, code::kRecordTooLarge);
  classWord = o->sibling().counters.classWord;
  relation = o->sibling().counters.relation;
  std::copy(o->sibling().counters.detail.begin(), o->sibling().counters.detail.end(), detail);
  std::copy(held.begin(), held.end(), values);
  copyCounts(o->sibling().counters.counts, counts);
  return 0;
}

// Writes the second form: detail word 1 = n, the number of values (0 to 6; values not read
// when 0), stored with the first form's words. n outside 0..6 or a negative count is refused.
int t3gmad1(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& classWord,
            const std::int32_t& relation, const std::int32_t* detail, const double* values,
            const std::int32_t* counts, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  model::Element* o = m ? tolerancingElementOf(*m, owner, err) : nullptr;
  if (!o) return 1;
  if (!detail || !counts) return fail(err, code::kBadArgument);
  const std::int32_t n = detail[0];
  if (n < 0 || n > kMaxCounterValues || (n > 0 && !values) || anyNegative(counts))
    return fail(err, code::kBadArgument);
  o->sibling().counters.classWord = classWord;
  o->sibling().counters.relation = relation;
  std::copy(detail, detail + kDetailWords, o->sibling().counters.detail.begin());
  std::copy(counts, counts + kCountWords, o->sibling().counters.counts.begin());
  o->sibling().counters.values.assign(values, values + n);
  return 0;
}

// Whether a leader offset is recorded for an element: the flag a fixture set on it, 0 unless.
int t3gqvel(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
            std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  flag = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  flag = m->leaderOffsetFlag(id);
  return 0;
}

// The model's leader offset value (0.0 unless a fixture set one).
int t3grdfe(const std::int32_t& model, double& value, std::int32_t& err) {
  value = 0.0;
  const model::Model* m = modelOf(model, err);
  if (!m) return 1;
  value = m->leaderOffset;
  return 0;
}

}  // namespace minihost::svc
