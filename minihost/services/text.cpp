// Text services: character search, significant length, numbers as text and text as a number.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

// Position (from 1) of the m-character pattern within the first n characters of `set`; 0 when
// absent.
int crcind(gdt::TextIn set, const std::int32_t& n, gdt::TextIn pattern, const std::int32_t& m,
           std::int32_t& position, std::int32_t& err) {
  if (n < 0 || n > set.len || m < 1 || m > pattern.len) {
    err = code::kBadArgument;
    return 1;
  }
  position = 0;
  const std::string_view hay = set.view().substr(0, static_cast<std::size_t>(n));
  const std::size_t at = hay.find(pattern.view().substr(0, static_cast<std::size_t>(m)));
  if (at != std::string_view::npos) position = static_cast<std::int32_t>(at) + 1;
  return 0;
}

// Length of text(1..width) without its trailing blanks.
int crcsup(gdt::TextIn text, const std::int32_t& width, std::int32_t& length, std::int32_t& err) {
  if (width < 0 || width > text.len) {
    err = code::kBadArgument;
    return 1;
  }
  length = gdt::significantLength({text.chars, width});
  return 0;
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether `s` is a real as written: a sign, digits with a decimal point (one side of it may be
// empty), an exponent with its own sign and digits.
bool isNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t from = i;
    while (i < s.size() && digit(s[i])) ++i;
    if (i == from) return false;
  }
  return i == s.size();
}

}  // namespace

// The first n characters of the text (as far as its declared length reaches) as a 64-bit real,
// blanks before and after allowed. A text that is no number, or a number beyond the range of a
// real, is kNotANumber with the value 0.0.
int crcflt(const std::int32_t& n, gdt::TextIn text, double& value, std::int32_t& err) {
  const std::int32_t count = n;  // read before the output
  const gdt::TextIn t = access::given(text);
  value = 0.0;
  if (count < 0) return access::fail(err, code::kBadArgument);
  std::string_view s = t.view().substr(0, static_cast<std::size_t>(std::min(count, t.len)));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!isNumber(s)) return access::fail(err, code::kNotANumber);
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  double v = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    return access::fail(err, code::kNotANumber);
  value = v;
  return 0;
}

namespace {

constexpr std::int32_t kInteger = 103;      // bcnv: the integer in decimal
constexpr std::int32_t kFixed = 102;        // bcnv: fixed notation
constexpr double kLargestInteger = 9.0e15;  // beyond it a double holds no exact integer

// `value` as bcnv writes it, or "" when the format cannot write it.
std::string formatted(double value, std::int32_t format, std::int32_t decimals) {
  if (!std::isfinite(value)) return {};
  char buf[400];
  std::to_chars_result r{};
  if (format == kInteger) {
    const double v = std::round(value);
    if (std::fabs(v) > kLargestInteger) return {};
    r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
  } else if (format == kFixed && decimals >= 0 && decimals <= 20) {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  } else {
    return {};
  }
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

}  // namespace

// A number as text in the first `width` characters of `text` (as far as the text reaches),
// left-aligned and blank-padded: format 103 the integer nearest the value in decimal, 102 fixed
// notation with `decimals` decimals. A number that does not fit, or a format this host does not
// write, fills the width with '*'. The characters after the width stay as they are.
void bcnv(const double& value, gdt::Text text, const std::int32_t& format,
          const std::int32_t& width, const std::int32_t& decimals) {
  const double v = value;  // read before the text, which may share them
  const std::int32_t f = format, d = decimals;
  const std::int32_t w = std::min(width, text.len);
  if (!text.chars || w <= 0) return;
  const std::string digits = formatted(v, f, d);
  const auto n = static_cast<std::size_t>(w);
  if (digits.empty() || digits.size() > n) {
    std::fill_n(text.chars, n, '*');
    return;
  }
  gdt::padCopy({text.chars, w}, digits);
}

// The first n characters of the text as an integer: blanks before and after, an optional sign,
// then digits. n outside 1..the text's length is a bad argument; characters that are no such
// integer, or one beyond 32 bits, are kNotANumber. The value is 0 after a failure.
int crcent(gdt::TextIn text, const std::int32_t& n, std::int32_t& value, std::int32_t& err) {
  const std::int32_t count = n;  // read before the output
  const gdt::TextIn t = access::given(text);
  value = 0;
  if (count < 1 || count > t.len) return access::fail(err, code::kBadArgument);
  std::string_view s = t.view().substr(0, static_cast<std::size_t>(count));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !std::all_of(s.begin(), s.end(), digit))
    return access::fail(err, code::kNotANumber);
  long long v = 0;
  for (char c : s) {
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return access::fail(err, code::kNotANumber);
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return access::fail(err, code::kNotANumber);
  value = static_cast<std::int32_t>(v);
  return 0;
}

}  // namespace minihost::svc
