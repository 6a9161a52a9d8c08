// Drafting parameters: the reader of a parameter-table entry.
#include "drafting/parameters.hpp"

#include <algorithm>

#include "records/pointed_set.hpp"

namespace gdt::drafting {

namespace {

constexpr std::int32_t kTextLength = 16;  // the item length of an entry's texts
constexpr char kBlankText[kTextLength + 1] = "                ";

static_assert(sizeof(Text16) == kTextLength, "the local texts lie end to end");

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

}  // namespace gdt::drafting
