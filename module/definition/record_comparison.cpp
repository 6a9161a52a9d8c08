// The comparison of a definition with the tolerances already on the model.
#include "definition/record_comparison.hpp"

#include <algorithm>
#include <limits>

#include "frame/codes.hpp"
#include "frame/routines.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt::definition::comparison {

namespace {

// Integer division gives 1073741823, so doubling the largest accepted count gives 2147483646,
// which still fits a 32-bit integer.
constexpr std::int32_t kMaxExclusions = std::numeric_limits<std::int32_t>::max() / 2;
constexpr std::int32_t kTextItem = 80;
// Both the item length given to the record reader and the step by which text() finds text k, so
// the two must stay equal.
constexpr std::int32_t kTextWidth = 8;
constexpr std::int32_t kAllOfTheType = 0;  // gt3rts selection
constexpr std::int32_t kAsList = 1;        // gt3rts list flag
constexpr std::int32_t kKeySides = 1;      // gt3rcs keys of the inspected set
constexpr std::int32_t kKeyFaces = 2;
constexpr std::int32_t kRelatedSets = 3;  // gt3rsp selectors
constexpr std::int32_t kTolerances = 21;
constexpr std::int32_t kRelatedMode = 1;  // t3gxstp mode
constexpr std::int32_t kCaseRelated = 3;
constexpr std::int32_t kCasePlanar = 30;
constexpr std::int32_t kCaseOther = 31;
constexpr std::int32_t kPlanar = 2;

// A new held list holding `e` alone.
int single(frame::Frame& f, Stop& stop, Element e, ElementList& out) {
  out = {};
  // The adaptor is bound to `out.handle`, so the stack made through it becomes the caller's list,
  // and the push takes `out.count` from 0 to 1.
  Items<Element> ids(out.handle);
  if (records::newStack(f, ids) || ids.push(e, out.count, f.status)) return stop.unchanged();
  return kGoOn;
}

}  // namespace

// The failed call's code must still be in the status word for the Unchanged and Mapped exits, so
// nothing between the stop and this call may overwrite it.
int takeExit(frame::Frame& f, const Stop& stop) {
  switch (stop.exit) {
    case Stop::Exit::Unchanged: return f.pass();
    case Stop::Exit::Mapped: return f.fail();
    case Stop::Exit::Own: return f.raise(stop.code);
    case Stop::Exit::Default: break;
  }
  // With no exit recorded, a code left in the status word would otherwise be taken for the failed
  // call's; clearing it makes fail() give the default code.
  f.status = 0;
  return f.fail();
}

// ---- WarningList ----

Warnings::Warnings(const std::array<Handle*, 6>& handles) : h_(handles) {
  // The handles are the caller's own variables. Whatever they held is dropped here without a
  // release, so that leave() does not take a stale value for a list of this check.
  for (Handle* h : h_) *h = 0;
}

int Warnings::add(frame::Frame& f, Stop& stop, Code code, std::initializer_list<std::int32_t> ints,
                  std::initializer_list<double> reals, std::string_view text,
                  std::int32_t textLength) {
  const auto nInt = static_cast<std::int32_t>(ints.size());
  const auto nReal = static_cast<std::int32_t>(reals.size());
  Text80 field;
  field.assign(text);
  const std::int32_t nText = text.empty() ? 0 : 1;
  // Keeps the length within the 80-character field: 95 becomes 80 and -1 becomes 0.
  const std::int32_t length = std::clamp(textLength, 0, kTextItem);
  // Without a text the count passed is 0, yet the call still gets a real buffer, described as one
  // character wide.
  const TextIn texts = nText > 0 ? TextIn(field.in()) : TextIn(field.chars, 1);
  if (t3gawrn(code, nInt, ints.begin(), nReal, reals.begin(), nText, texts, &length, *h_[0], *h_[1],
              *h_[2], *h_[3], *h_[4], *h_[5], f.status))
    return stop.unchanged();
  return kGoOn;
}

int Warnings::leave(frame::Frame& f, int result, const Stop& stop) {
  for (Handle* h : h_) {
    f.holdStack(*h);
    f.handOver(*h);  // the caller's on the normal exit; freed, and 0, by the error exit
  }
  // The result alone chooses between the normal and the error exit; a stop recorded in `stop` has
  // no effect when the body answered kGoOn.
  if (result == kGoOn) return f.done();
  return takeExit(f, stop);
}

// ---- Exclusions ----

int Exclusions::read(frame::Frame& f, Stop& stop, const Model& model, std::int32_t count,
                     const std::int32_t* satellites) {
  // Stays 0 until every pair is written, so after a failure part way through excludes() matches
  // nothing instead of reading half-filled pairs.
  count_ = 0;
  // Twice the count must fit the WorkArray's integer count.
  if (count < 0 || count > kMaxExclusions || (count > 0 && !satellites))
    return stop.own(code::kBadArgument);
  if (count == 0) return kGoOn;
  std::int32_t* pairs = local_.data();
  if (count > 1) {
    // Two integers go to each satellite, so 3 satellites need an array of 6. A single one fits
    // `local_` and needs no host array.
    const std::int32_t n = 2 * count;
    if (records::heldArray(f, array_, [&] { return giali4(n, array_, items_, f.status); }) ||
        !items_)
      return stop.mapped();
    pairs = items_;
  }
  for (std::int32_t k = 0; k < count; ++k) {
    FixedText<kSatelliteNameCapacity> name;
    std::int32_t nameLength = 0, number = 0, kind = 0;
    Element owner = 0;
    if (g7lsgt(model, satellites[k], nameLength, name, number, kind, owner, f.status))
      return stop.mapped();
    // Pairs lie flat, owner first: satellite index 1 fills slots 2 and 3. excludes() reads the
    // same layout.
    pairs[2 * k] = owner;
    pairs[2 * k + 1] = number;
  }
  count_ = count;
  return kGoOn;
}

bool Exclusions::excludes(Element element, std::int32_t number) const {
  // The test must choose the same storage as read(), where more than one pair means the host
  // array.
  const std::int32_t* pairs = count_ > 1 ? items_ : local_.data();
  for (std::int32_t k = 0; k < count_; ++k)
    if (pairs[2 * k] == element && pairs[2 * k + 1] == number) return true;
  return false;
}

int Exclusions::release(frame::Frame& f, Stop& stop) {
  // The count and the pointer go before the array does, so a later excludes() answers false
  // instead of reading freed storage. Release therefore belongs after the last walk that uses
  // these exclusions.
  count_ = 0;
  items_ = nullptr;
  if (array_ == 0) return kGoOn;
  if (f.releaseArray(array_)) return stop.mapped();
  return kGoOn;
}

// ---- Records ----

std::int32_t Record::integer(std::int32_t k) const {
  // k counts from 1, so k = 1 reads ints[0]. The buffer size is tested as well as the count, which
  // keeps the index inside the array even if `nInt` was set without readRecord's clamp.
  if (k < 1 || k > nInt || k > kRecordInts) return 0;
  return ints[static_cast<std::size_t>(k - 1)];
}

double Record::real(std::int32_t k) const {
  if (k < 1 || k > nReal || k > kRecordReals) return 0.0;
  return reals[static_cast<std::size_t>(k - 1)];
}

bool Record::hasText(std::int32_t k) const { return k >= 1 && k <= nStr && k <= kRecordTexts; }

std::string_view Record::text(std::int32_t k) const {
  if (!hasText(k)) return "        ";
  // Texts lie end to end, so text 2 covers characters 8 to 15. The result is a view into this
  // record and changes when the record is read again.
  return texts.view().substr(static_cast<std::size_t>((k - 1) * kTextWidth), kTextWidth);
}

bool Record::textEquals(std::int32_t k, std::string_view other) const {
  if (!hasText(k)) return false;
  // Both sides are compared at the full 8 characters; a shorter `other` compared directly could
  // not equal the 8-character view.
  Text8 o;
  o.assign(other);
  return text(k) == o.view();
}

int readRecord(frame::Frame& f, Stop& stop, const Model& model, Element element,
               std::int32_t number, Record& r) {
  r = Record{};
  r.number = number;
  if (t3grvtl(model, element, number, r.type, r.subtype, r.nInt, r.ints.data(), r.nReal,
              r.reals.data(), r.nStr, Text{r.texts.chars, kTextWidth}, f.status)) {
    // A failed read may have filled some fields, so the record is cleared again, its number
    // included.
    r = Record{};
    return stop.unchanged();
  }
  // Counts beyond the buffers are never trusted past them.
  r.nInt = std::clamp(r.nInt, 0, kRecordInts);
  r.nReal = std::clamp(r.nReal, 0, kRecordReals);
  r.nStr = std::clamp(r.nStr, 0, kRecordTexts);
  return kGoOn;
}

int RecordWalk::start(frame::Frame& f, Stop& stop) {
  at_ = 0;
  count_ = 0;
  const std::int32_t selection = kAllOfTheType, flag = kAsList;
  if (records::heldList(f, list_, [&] {
        return gt3rts(model_, element_, type_, selection, flag, count_, list_, f.status);
      }))
    return stop.failed(mapList_);
  Items<Element> ids(list_);
  if (ids.receive(f.status)) return stop.failed(mapList_);
  // A count without a list would send next() reading through handle 0; with 0 the walk ends at
  // once.
  if (list_ == 0) count_ = 0;
  return kGoOn;
}

int RecordWalk::next(frame::Frame& f, Stop& stop, Record& r, bool& more) {
  more = false;
  r = Record{};
  Items<Element> ids(list_);
  if (list_ != 0 && ids.receive(f.status)) return stop.unchanged();
  while (at_ < count_) {
    // Advanced before the read because list items count from 1, and so that a skipped satellite is
    // not visited again by `continue` or by the next call.
    ++at_;
    Element s = 0;
    if (ids.read(at_, s, f.status)) return stop.unchanged();
    FixedText<kSatelliteNameCapacity> name;
    std::int32_t nameLength = 0, number = 0, kind = 0;
    Element owner = 0;
    if (g7lsgt(model_, s, nameLength, name, number, kind, owner, f.status)) return stop.mapped();
    // The type is worked out again from the number in the header, and the exclusion is looked up
    // under the walked element, not under the owner the header gives.
    if (recordTypeOf(number) != type_ || ex_.excludes(element_, number)) continue;
    if (readRecord(f, stop, model_, element_, number, r)) return kFailed;
    more = true;
    return kGoOn;
  }
  // Running out of satellites is no failure: `more` is still false and `r` still cleared from the
  // top of the call.
  return kGoOn;
}

int RecordWalk::finish(frame::Frame& f, Stop& stop) {
  // Zeroed even when the release fails, so a next() after finish() finds nothing.
  count_ = at_ = 0;
  if (list_ == 0) return kGoOn;
  if (f.release(list_)) return stop.failed(mapList_);
  return kGoOn;
}

// ---- Lists, classification and the inspected set ----

int item(frame::Frame& f, Stop& stop, const ElementList& list, std::int32_t i, Element& e) {
  e = 0;
  if (list.handle == 0 || i < 1 || i > list.count) return kGoOn;
  // The adaptor is given a copy of the handle because the list itself is const here.
  Handle h = list.handle;
  Items<Element> ids(h);
  if (ids.receive(f.status) || ids.read(i, e, f.status)) return stop.unchanged();
  return kGoOn;
}

int release(frame::Frame& f, Stop& stop, ElementList& list, bool map) {
  list.count = 0;
  if (list.handle == 0) return kGoOn;
  if (f.release(list.handle)) return stop.failed(map);
  return kGoOn;
}

int classify(frame::Frame& f, Stop& stop, const Model& model, Element e, Classification& c) {
  c = {};
  if (records::classify(f, model, e, c)) return stop.unchanged();
  return kGoOn;
}

int refineCase(frame::Frame& f, Stop& stop, const Model& model, Element e,
               std::int32_t& featureCase, Element& related) {
  related = 0;
  if (featureCase != kCaseRelated) return kGoOn;
  std::int32_t word = 0, word2 = 0, word3 = 0;
  const std::int32_t mode = kRelatedMode;
  if (t3gxstp(model, e, mode, word, related, word2, word3, f.status)) {
    related = 0;
    return stop.unchanged();
  }
  // The case stays 3, which makes inspectedSet() ask for key 1 rather than key 2. Refinement
  // therefore has to come before the set is built.
  if (related == 0) return kGoOn;
  Classification c;
  if (classify(f, stop, model, related, c)) return kFailed;
  featureCase = c.featureClass == kPlanar ? kCasePlanar : kCaseOther;
  return kGoOn;
}

int inspectedSet(frame::Frame& f, Stop& stop, const Model& model, Element e,
                 std::int32_t featureCase, ElementList& set) {
  set = {};
  if (featureCase != kCaseRelated && featureCase != kCasePlanar && featureCase != kCaseOther)
    return single(f, stop, e, set);
  const std::int32_t key = featureCase == kCaseRelated ? kKeySides : kKeyFaces;
  if (records::heldList(f, set.handle,
                        [&] { return gt3rcs(model, e, key, set.count, set.handle, f.status); }))
    return stop.unchanged();
  Items<Element> ids(set.handle);
  if (ids.receive(f.status)) return stop.unchanged();
  if (set.handle == 0) set.count = 0;
  return kGoOn;
}

int extendSet(frame::Frame& f, Stop& stop, const Model& model, ElementList& set) {
  if (set.handle == 0) return kGoOn;
  // asgusp updates `set.count` as it appends, so the bound is fixed first. A set of 2 that gains 3
  // elements ends with 5, but only items 1 and 2 are extended.
  const std::int32_t before = set.count;
  for (std::int32_t i = 1; i <= before; ++i) {
    Element e = 0;
    if (item(f, stop, set, i, e)) return kFailed;
    ElementList one, related;
    if (single(f, stop, e, one)) return kFailed;
    const std::int32_t selector = kRelatedSets;
    if (records::heldList(f, related.handle, [&] {
          return gt3rsp(model, one.handle, selector, related.count, related.handle, f.status);
        }))
      return stop.unchanged();
    // Released in each pass, as `related` is below, so that the lists held do not grow with the
    // size of the set. On a failure the early returns leave them to the frame.
    if (release(f, stop, one)) return kFailed;
    for (std::int32_t j = 1; j <= related.count; ++j) {
      Element r = 0;
      if (item(f, stop, related, j, r)) return kFailed;
      std::int32_t mark = 0;
      if (gt3rm1(model, r, mark, f.status)) return stop.unchanged();
      if (mark != 0) continue;
      if (asgusp(set.handle, r, set.count, f.status)) return stop.unchanged();
    }
    if (release(f, stop, related)) return kFailed;
  }
  return kGoOn;
}

int tolerancesOn(frame::Frame& f, Stop& stop, const Model& model, Element w, ElementList& out) {
  out = {};
  ElementList one, related;
  if (single(f, stop, w, one)) return kFailed;
  const std::int32_t selector = kTolerances;
  if (records::heldList(f, related.handle, [&] {
        return gt3rsp(model, one.handle, selector, related.count, related.handle, f.status);
      }))
    return stop.unchanged();
  if (release(f, stop, one)) return kFailed;
  // Bound to `out.handle`, and the stack is made before any tolerance is tested. When none
  // qualifies the caller still gets a list, with count 0, and has to release it.
  Items<Element> kept(out.handle);
  if (records::newStack(f, kept)) return stop.unchanged();
  for (std::int32_t j = 1; j <= related.count; ++j) {
    Element t = 0;
    if (item(f, stop, related, j, t)) return kFailed;
    std::int32_t mark = 0;
    if (gt3rm1(model, t, mark, f.status)) return stop.unchanged();
    if (mark != 0) continue;
    std::array<Element, 1> first{};
    if (records::firstPointed(f, model, t, first)) return stop.unchanged();
    // Only the first pointed element counts, so a tolerance pointing at elements 5 and 9 is kept
    // for w = 5 and passed over for w = 9. It is thus not compared twice when both are inspected.
    if (first[0] != w) continue;
    if (kept.push(t, out.count, f.status)) return stop.unchanged();
  }
  return release(f, stop, related);
}

}  // namespace gdt::definition::comparison
