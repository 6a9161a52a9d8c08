// A value as drafting text (t3gfrch): fixed notation shaped by the current numeric display format
// and value precision.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "drafting/number_format.hpp"
#include "frame/routines.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

// The decimal separators, by SeparatorIndex from 1: index 6 the comma, 11 the full stop, 18 a
// blank.
constexpr std::string_view kSeparators = "/:()\",<>X*.;+{}-_ ";
static_assert(kSeparators.size() == 18);

constexpr std::int32_t kFixed = 102;  // bcnv: fixed notation
constexpr std::int32_t kField = 70;   // the width the value is converted in
// The field and what the shaping adds to it: a leading zero, a point and the zeros of the
// precision.
constexpr std::int32_t kRoom = 128;

constexpr char kPoint = '.';
constexpr std::int32_t kKeep = 0;  // guedis: the flag

// The text being shaped: its first `length` characters count; `point` is the position of the
// decimal point from 1 (0: none).
struct Composed {
  std::array<char, kRoom> chars;
  std::int32_t length = 0;
  std::int32_t point = 0;

  [[nodiscard]] char at(std::int32_t pos) const {
    return pos >= 1 && pos <= length ? chars[static_cast<std::size_t>(pos - 1)] : ' ';
  }
  void insert(std::int32_t pos, char c) {
    std::copy_backward(chars.data() + pos - 1, chars.data() + length, chars.data() + length + 1);
    chars[pos - 1] = c;
    ++length;
  }
  void erase(std::int32_t pos) {
    std::copy(chars.data() + pos, chars.data() + length, chars.data() + pos - 1);
    chars[--length] = ' ';
  }
  void assign(char c) {
    chars[0] = c;
    length = 1;
    point = 0;
  }
};

// The format and the precision, or their defaults where they cannot be read: what a routine
// reported on the way is dismissed.
void shaping(const Model& model, double value, drafting::NumberTextFormat& format,
             double& precision) {
  std::int32_t err = 0;
  if (t3grfor(model, format.leadingZeroMode, format.trailingMode, format.separatorIndex, err) !=
          kGoOn ||
      err != 0) {
    guedis(err, kKeep);
    format = {};
  }
  precision = 1;
  if (format.trailingMode != 2) return;
  const std::array<double, 2> values = {value, 0.0};
  err = 0;
  if (t3grpre(model, values, precision, err) != kGoOn || err != 0) {
    guedis(err, kKeep);
    precision = 1;
  }
  // A precision that is none (0, negative) shows no zeros.
  if (!(precision > 0)) precision = 1;
}

}  // namespace

int t3gfrch(const std::int32_t& model, const double& value, const std::int32_t& decimals,
            const std::int32_t& lenIn, Text text, std::int32_t& lenOut) {
  const double v = value;
  const std::int32_t places = decimals;
  const std::int32_t room = std::clamp(lenIn, 0, std::max(text.len, 0));
  std::fill_n(text.chars, room, ' ');
  lenOut = 0;

  drafting::NumberTextFormat format;
  double p = 1;
  shaping(model, v, format, p);

  Composed t;
  t.chars.fill(' ');
  bcnv(v, Text{t.chars.data(), kField}, kFixed, kField, places);
  std::int32_t err = 0;
  if (crcsup(TextIn{t.chars.data(), kField}, kField, t.length, err) != kGoOn || err != 0) {
    guedis(err, kKeep);
    t.length = significantLength(TextIn{t.chars.data(), kField});
  }

  // Trailing zeros go where there is a decimal point.
  const auto dot = std::find(t.chars.begin(), t.chars.begin() + t.length, kPoint);
  t.point =
      dot == t.chars.begin() + t.length ? 0 : static_cast<std::int32_t>(dot - t.chars.begin()) + 1;
  if (t.length >= 2 && t.point > 0)
    while (t.at(t.length) == '0') t.chars[--t.length] = ' ';

  // The leading zero, added or removed.
  const std::int32_t sign = t.at(1) == '-' ? 1 : 0;
  if (format.leadingZeroMode == 2 && t.at(sign + 1) == kPoint) {
    t.insert(sign + 1, '0');
    ++t.point;
  } else if (format.leadingZeroMode == 1 && t.at(sign + 1) == '0' && t.at(sign + 2) == kPoint) {
    t.erase(sign + 1);
    --t.point;
  }

  // The zeros of the precision, after a point appended when there is none.
  if (t.point == 0 && p < 1 && t.length < kRoom) {
    t.chars[t.length++] = kPoint;
    t.point = t.length;
  }
  for (std::int32_t j = t.point; p < 1 && j < kRoom; ++j) {
    p *= 10;
    if (j >= t.length) t.chars[t.length++] = '0';
  }

  if (t.length >= 1 && t.at(t.length) == kPoint && format.trailingMode == 1) {
    t.chars[--t.length] = ' ';
    t.point = 0;
  }

  // The separator in place of the point; above the table the full stop stays.
  const std::int32_t s = format.separatorIndex;
  if (t.point > 0 && s >= 1 && s <= static_cast<std::int32_t>(kSeparators.size())) {
    t.chars[t.point - 1] = kSeparators[static_cast<std::size_t>(s - 1)];
  } else if (t.point > 0 && s <= 0) {
    t.erase(t.point);
    t.point = 0;
  }

  // Nothing, a lone hyphen, or a hyphen before the separator is 0.
  if (t.length == 0 || (t.length == 1 && t.at(1) == '-') ||
      (t.length == 2 && t.at(1) == '-' && t.point == 2))
    t.assign('0');

  lenOut = std::min(t.length, room);
  std::copy_n(t.chars.data(), lenOut, text.chars);
  return kGoOn;
}

}  // namespace gdt
