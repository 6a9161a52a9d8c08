// Drafting parameters: the reader of a parameter-table entry, the walk of the numbered entries,
// the parameter and context brackets, the exported bracket of the host's own output (gt3mdbr)
// and the numbered entry a menu parameter points to (t3gxfrm).
#include "drafting/parameters.hpp"

#include <algorithm>

#include "frame/routines.hpp"
#include "records/pointed_set.hpp"

namespace gdt::drafting {

namespace {

constexpr std::int32_t kTextLength = 16;  // the item length of an entry's texts
constexpr char kBlankText[kTextLength + 1] = "                ";

static_assert(sizeof(Text16) == kTextLength, "the local texts lie end to end");

int putBackOnExit(const frame::Restore& r, std::int32_t& status) {
  return static_cast<ParameterBracket*>(r.data)->putBackAll(status);
}

}  // namespace

int TableEntry::read(std::int32_t kind, std::int32_t cursor) {
  if (release()) return kFailed;
  failure_ = Failure::None;
  name_ = Text16{};
  if (gyrpnm(kind, cursor, name_, f_.status)) return failed(Failure::Read);
  std::int32_t nReal = 0, nInt = 0, nText = 0;
  if (gyrpin(name_, kind, nReal, nInt, nText, f_.status)) return failed(Failure::Read);
  nReal = std::max(nReal, 0);
  nInt = std::max(nInt, 0);
  nText = std::max(nText, 0);

  double* reals = reals_.data();
  std::int32_t* ints = ints_.data();
  char* texts = reinterpret_cast<char*>(texts_.data());
  std::int32_t* textInts = textInts_.data();
  std::int32_t textRoom = kLocalTexts * kTextLength;
  // Larger than a local buffer: a host work array, held by the frame from the moment it exists.
  if (nReal > kLocalReals) {
    const std::int32_t n = nReal + 1;
    if (records::heldArray(f_, realArray_,
                           [&] { return gialr8(n, realArray_, bigReals_, f_.status); }))
      return failed(Failure::Array);
    reals = bigReals_;
  }
  if (nInt > kLocalInts) {
    const std::int32_t n = nInt + 1;
    if (records::heldArray(f_, intArray_,
                           [&] { return giali4(n, intArray_, bigInts_, f_.status); }))
      return failed(Failure::Array);
    ints = bigInts_;
  }
  if (nText > kLocalTexts) {
    const std::int32_t itemLength = kTextLength;
    if (records::heldArray(f_, textArray_, [&] {
          return gialcn(nText, itemLength, textArray_, bigTexts_, f_.status);
        }))
      return failed(Failure::Array);
    if (records::heldArray(f_, textIntArray_,
                           [&] { return giali4(nText, textIntArray_, bigTextInts_, f_.status); }))
      return failed(Failure::Array);
    texts = bigTexts_;
    textInts = bigTextInts_;
    textRoom = nText * kTextLength;
  }
  if (gyrpds(name_, kind, reals, ints, Text{texts, textRoom}, textInts, f_.status))
    return failed(Failure::Read);
  nReal_ = nReal;
  nInt_ = nInt;
  nText_ = nText;
  return kGoOn;
}

int TableEntry::release() {
  nReal_ = nInt_ = nText_ = 0;
  bigReals_ = nullptr;
  bigInts_ = nullptr;
  bigTexts_ = nullptr;
  bigTextInts_ = nullptr;
  if ((realArray_ | intArray_ | textArray_ | textIntArray_) == 0) return kGoOn;
  // Every array is released (and forgotten) even when one fails; the first failure's code stays.
  Code first = 0;
  bool failedOne = false;
  for (Handle* h : {&realArray_, &intArray_, &textArray_, &textIntArray_}) {
    if (f_.releaseArray(*h) == kGoOn) continue;
    if (!failedOne) first = f_.status;
    failedOne = true;
  }
  if (!failedOne) return kGoOn;
  f_.status = first;
  return failed(Failure::Read);
}

double TableEntry::real(std::int32_t k) const {
  if (k < 1 || k > nReal_) return 0.0;
  return (bigReals_ ? bigReals_ : reals_.data())[k - 1];
}

std::int32_t TableEntry::integer(std::int32_t k) const {
  if (k < 1 || k > nInt_) return 0;
  return (bigInts_ ? bigInts_ : ints_.data())[k - 1];
}

TextIn TableEntry::text(std::int32_t k) const {
  if (k < 1 || k > nText_) return {kBlankText, kTextLength};
  if (bigTexts_) return {bigTexts_ + static_cast<std::ptrdiff_t>(k - 1) * kTextLength, kTextLength};
  return texts_[static_cast<std::size_t>(k - 1)].in();
}

std::int32_t TableEntry::textInteger(std::int32_t k) const {
  if (k < 1 || k > nText_) return 0;
  return (bigTextInts_ ? bigTextInts_ : textInts_.data())[k - 1];
}

int findNumbered(frame::Frame& f, TableEntry& entry, std::int32_t number, std::int32_t start,
                 std::int32_t& cursor, bool& matched) {
  return walkTable(kNumberedEntries, start, true, cursor, matched, f.status,
                   [&](std::int32_t at, bool& match) {
                     if (entry.read(kNumberedEntries, at)) return kFailed;
                     match = entry.integer(1) == number;
                     return entry.release();
                   });
}

// --- the parameter bracket ---------------------------------------------------------------------

void ParameterBracket::holdBy(frame::Frame& f) {
  frame::Restore r{&putBackOnExit, model_, {}};
  r.data = this;
  f.holdRestore(r);
}

ParameterBracket::Slot* ParameterBracket::find(std::string_view name) {
  for (std::size_t i = 0; i < count_; ++i)
    if (slots_[i].name == name) return &slots_[i];
  return nullptr;
}

int ParameterBracket::putBack(Slot& s, std::int32_t& status) {
  if (!s.differs) return kGoOn;
  if (s.writeValues(model_, s.parameter, s.saved.data(), status)) return kFailed;
  std::memcpy(s.working.data(), s.saved.data(), s.bytes);
  s.differs = false;
  return kGoOn;
}

int ParameterBracket::putBackAll(std::int32_t& status) {
  Code first = 0;
  bool failedOne = false;
  for (std::size_t i = count_; i-- > 0;) {
    std::int32_t st = 0;
    if (putBack(slots_[i], st) == kGoOn) continue;
    if (!failedOne) first = st;
    failedOne = true;
  }
  if (!failedOne) return kGoOn;
  status = first;
  return kFailed;
}

// --- the context bracket -----------------------------------------------------------------------

int ContextBracket::save(frame::Frame& f) {
  if (saved_) return kGoOn;
  const Text16 current;  // blank: the standard in force
  if (gylin2(model_, current, f.status)) return kFailed;
  return saveSelected(f);
}

int ContextBracket::saveSelected(frame::Frame& f, bool again) {
  if (saved_ && !again) return kGoOn;
  if (gyusec(model_, area1_.data(), area2_.data(), f.status)) return kFailed;
  if (saved_) return kGoOn;  // the frame restores it already
  saved_ = true;
  frame::Restore r{&restoreOnExit, model_, {}};
  r.data = this;
  r.untestedOnError = true;
  f.holdRestore(r);
  return kGoOn;
}

int ContextBracket::restore(std::int32_t& status) {
  if (!saved_) return kGoOn;
  if (gyurec(model_, area1_.data(), area2_.data(), status)) return kFailed;
  saved_ = false;
  return kGoOn;
}

int ContextBracket::restoreOnExit(const frame::Restore& r, std::int32_t& status) {
  return static_cast<ContextBracket*>(r.data)->restore(status);
}

}  // namespace gdt::drafting

namespace gdt {

namespace {

using drafting::TableEntry;
using frame::Frame;
using frame::spec;
namespace param = drafting::param;

constexpr std::int32_t kBegin = 1;        // gt3mdbr's mode of the begin call
constexpr std::int32_t kFirstNumber = 1;  // the numbered entry "UNMENC2" is made to point to
constexpr double kDistanceDivisor = 4.0;  // "ISTDIS" under the host's output
constexpr std::int32_t kActivationOff = 0;

// The host's error-activation mode put back as it was.
int activationBack(const frame::Restore& r, std::int32_t& /*status*/) {
  const std::int32_t mode = r.words[0];
  std::int32_t previous = 0;
  gueact(mode, previous);
  return kGoOn;
}

// Value `k` of `p` := `wanted` when it differs; nothing is written when the read fails. Neither
// status is tested.
template <class T, std::size_t N>
void forceUntested(const Model& model, const drafting::Parameter<T, N>& p, std::size_t k,
                   const T& wanted) {
  std::int32_t ignored = 0;
  std::array<T, N> values{};
  bool written = false;
  if (drafting::read(model, p, values, ignored) == kGoOn)
    (void)drafting::forceValue(model, p, values, k, wanted, written, ignored);
}

// "UNMENC2" value 1 := the cursor of the numbered entry 1, or where the walk for it ended. A
// failed read, a failed call of the walk: nothing is written, and 0, but for a work array that
// could not be had (1, its code in the status word).
int pointAtFirstNumber(Frame& f, const Model& model) {
  std::int32_t ignored = 0;
  std::array<std::int32_t, 3> encoding{};
  if (drafting::read(model, param::kUnmenc2, encoding, ignored)) return kGoOn;
  TableEntry entry(f);
  std::int32_t cursor = 0;
  bool matched = false;
  if (drafting::findNumbered(f, entry, kFirstNumber, encoding[0], cursor, matched)) {
    if (entry.failure() == TableEntry::Failure::Array) return kFailed;
    (void)entry.release();
    f.status = 0;
    return kGoOn;
  }
  bool written = false;
  (void)drafting::forceValue(model, param::kUnmenc2, encoding, 1, cursor, written, ignored);
  return kGoOn;
}

// The begin call: the context saved in the caller's areas, then the values the frames need,
// forced with the host's error activation off, their statuses not tested.
int beginOutput(Frame& f, const Model& model, void* area1, void* area2) {
  if (gyusec(model, area1, area2, f.status)) return f.pass();
  const std::int32_t off = kActivationOff;
  std::int32_t mode = 0;
  gueact(off, mode);
  f.holdRestore({&activationBack, 0, {mode, 0, 0, 0}});

  std::int32_t ignored = 0;
  std::array<double, 1> distance{};
  if (drafting::read(model, param::kIstdis, distance, ignored) == kGoOn) {
    distance[0] /= kDistanceDivisor;
    (void)drafting::write(model, param::kIstdis, distance, ignored);
  }
  forceUntested(model, param::kSlavps, 1, 0.0);
  forceUntested(model, param::kSlapps, 1, 0.0);
  forceUntested(model, param::kUnbwho, 1, 2);
  forceUntested(model, param::kUnbsub, 1, 1);
  forceUntested(model, param::kUvisua, 1, 1);
  // Only a work array that cannot be had is reported: 36 for an allocation failure, else 18100.
  if (pointAtFirstNumber(f, model)) return f.fail();
  return f.done();
}

}  // namespace

// The host's own output in the frames' parameter values. The begin call (mode 1) saves the
// DraftingContext into the caller's two areas and leaves the frames' values forced; the end call
// (any other mode) restores the context from the same two areas. The codes of gyusec and gyurec
// pass unchanged (0: 18100).
int gt3mdbr(const std::int32_t& model, const std::int32_t& mode, void* area1, void* area2,
            std::int32_t& err) {
  Frame f(spec("gt3mdbr"), err);
  if (mode == kBegin) return beginOutput(f, model, area1, area2);
  if (gyurec(model, area1, area2, f.status)) return f.pass();
  return f.done();
}

int t3gxfrm(const Model& model, const std::int32_t& number, std::int32_t& found, Text name,
            std::int32_t& cursor, std::int32_t& err) {
  Frame f(spec("t3gxfrm"), err);
  const std::int32_t wanted = number;
  found = 0;
  padCopy(name, "");
  cursor = 0;
  std::array<std::int32_t, 7> menu{};
  if (drafting::read(model, param::kUjnmen, menu, f.status)) return f.fail();
  TableEntry entry(f);
  std::int32_t at = 0;
  bool matched = false;
  if (drafting::findNumbered(f, entry, wanted, menu[0], at, matched)) return f.fail();
  if (matched) {
    found = 1;
    padCopy(name, entry.name().view());
    cursor = at;
  }
  return f.done();
}

}  // namespace gdt
