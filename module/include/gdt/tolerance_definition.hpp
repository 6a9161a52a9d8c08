// The two sides of the storage rules: the ToleranceDefinition a caller enters and the
// ToleranceRecord stored for it on the owner.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "gdt/calling.hpp"
#include "gdt/numbering.hpp"

namespace gdt {

// The length of every text of a definition and of a record.
inline constexpr std::int32_t kToleranceTextLength = 8;

// The ChoiceKeywords of a size tolerance's first text.
namespace choice {
inline constexpr std::string_view kThread = "MTHR_CHO";
inline constexpr std::string_view kFrame = "FRAM_CHO";
inline constexpr std::string_view kParenthesis = "PARE_CHO";
inline constexpr std::string_view kMinimum = "MINI_CHO";
inline constexpr std::string_view kMaximum = "MAXI_CHO";
inline constexpr std::string_view kNone = "NONE_CHO";
// The keywords whose size tolerance keeps its limits: all but the thread's.
constexpr bool keepsLimits(std::string_view t) {
  return t == kFrame || t == kParenthesis || t == kMinimum || t == kMaximum || t == kNone;
}
}  // namespace choice

// N texts of 8 characters, blank-padded, passed as one text of item length 8.
template <std::int32_t N>
struct ToleranceTexts {
  FixedText<kToleranceTextLength * N> chars;

  // Text i (1 .. N) set to `s`, blank-padded; out of range: nothing.
  constexpr void set(std::int32_t i, std::string_view s) {
    if (i >= 1 && i <= N)
      padCopy({chars.chars + kToleranceTextLength * (i - 1), kToleranceTextLength}, s);
  }
  // The argument form: the first text with the item length.
  constexpr Text arg() { return {chars.chars, kToleranceTextLength}; }
  [[nodiscard]] constexpr TextIn in() const { return {chars.chars, kToleranceTextLength}; }
  // Text i (1 .. N), all its characters.
  [[nodiscard]] constexpr std::string_view text(std::int32_t i) const {
    return chars.view().substr(static_cast<std::size_t>(kToleranceTextLength * (i - 1)),
                               kToleranceTextLength);
  }
};

// ToleranceDefinition: what the caller entered, arrays at full size (entries beyond a count 0,
// 0.0 or blank). Its shape is also the one the record reader hands back.
struct ToleranceDefinition {
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  std::int32_t nInt = 0;
  std::array<std::int32_t, kRecordInts> ints{};
  std::int32_t nReal = 0;
  std::array<double, kRecordReals> reals{};
  std::int32_t nStr = 0;
  ToleranceTexts<kRecordTexts> strs;
};

// The bounds of a definition's three counts.
struct CountBounds {
  std::int32_t ints = 0, reals = 0, texts = 0;

  // Whether each count is from 0 to its bound.
  [[nodiscard]] constexpr bool hold(std::int32_t nInt, std::int32_t nReal,
                                    std::int32_t nStr) const {
    return nInt >= 0 && nInt <= ints && nReal >= 0 && nReal <= reals && nStr >= 0 && nStr <= texts;
  }
  // Whether a definition handed over as arrays fits: the counts within the bounds, an array for
  // every count above 0, its texts of kToleranceTextLength characters.
  [[nodiscard]] constexpr bool fit(std::int32_t nInt, const std::int32_t* intArray,
                                   std::int32_t nReal, const double* realArray, std::int32_t nStr,
                                   TextIn strs) const {
    return hold(nInt, nReal, nStr) && (nInt == 0 || intArray) && (nReal == 0 || realArray) &&
           (nStr == 0 || (strs.chars && strs.len == kToleranceTextLength));
  }
};

// What a ToleranceDefinition holds, and a record as the reader hands it back.
inline constexpr CountBounds kDefinitionBounds{kRecordInts, kRecordReals, kRecordTexts};

// The integers of a definition that the checks and the storage rules are given: a sixth is
// counted but read by no rule.
inline constexpr std::int32_t kDefinitionIntsRead = 5;

// A definition handed over as arrays (that fit kDefinitionBounds), copied: its first
// kDefinitionIntsRead integers, its reals and its texts; the rest 0, 0.0 and blank.
[[nodiscard]] constexpr ToleranceDefinition copyDefinition(std::int32_t type, std::int32_t subtype,
                                                           std::int32_t nInt,
                                                           const std::int32_t* ints,
                                                           std::int32_t nReal, const double* reals,
                                                           std::int32_t nStr, TextIn strs) {
  ToleranceDefinition d;
  d.type = type;
  d.subtype = subtype;
  d.nInt = nInt;
  for (std::int32_t i = 0; i < nInt && i < kDefinitionIntsRead; ++i)
    d.ints[static_cast<std::size_t>(i)] = ints[i];
  d.nReal = nReal;
  for (std::int32_t i = 0; i < nReal; ++i) d.reals[static_cast<std::size_t>(i)] = reals[i];
  d.nStr = nStr;
  std::copy_n(strs.chars, nStr * kToleranceTextLength, d.strs.chars.chars);
  return d;
}

// ToleranceRecord: the stored form, the four counted arrays of the host data record in the order
// of its write (integers, single-precision reals, always none, reals, texts).
struct ToleranceRecord {
  std::int32_t nInt = 0;
  std::array<std::int32_t, kStoredInts> ints{};
  std::int32_t nR4 = 0;
  std::array<float, 1> r4{};
  std::int32_t nReal = 0;
  std::array<double, kStoredReals> reals{};
  std::int32_t nStr = 0;
  ToleranceTexts<static_cast<std::int32_t>(kStoredTexts)> strs;
};

}  // namespace gdt
