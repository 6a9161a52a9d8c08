// The two sides of the storage rules: the ToleranceDefinition a caller enters and the
// ToleranceRecord stored for it on the owner.
#pragma once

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
