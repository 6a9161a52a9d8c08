// The calling rule shared by every routine of the module and every service it imports.
//
// Arguments come in their documented order, scalars by reference (const where they are
// only read), arrays as pointers to their documented size, and the error word
// `int32_t& err` last. The result is a Status: 0 to go on, 1 when the error word holds a
// code. A text argument is one Text (or TextIn) parameter: it carries the characters and
// the declared length that the host's rule passes after the last argument. Texts are
// blank-padded and carry no terminator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gdt {

using Model = std::int32_t;    // model (or workspace) handle
using Element = std::int32_t;  // element identifier; 0 = none
using Handle = std::int32_t;   // work stack or work array handle; 0 = none
using Code = std::int32_t;     // error code; 0 = success
using LinkId = std::int32_t;   // link handle; 0 = none

inline constexpr int kGoOn = 0;
inline constexpr int kFailed = 1;

[[nodiscard]] constexpr char upperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
[[nodiscard]] constexpr char lowerCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline void notALiteral() {}  // not constexpr: reaching it in a constant evaluation fails the build

// A read-only text argument: characters and declared length.
struct TextIn {
  const char* chars = nullptr;
  std::int32_t len = 0;

  constexpr TextIn() = default;
  constexpr TextIn(const char* c, std::int32_t n) : chars(c), len(n) {}
  constexpr explicit TextIn(std::string_view s)
      : chars(s.data()), len(static_cast<std::int32_t>(s.size())) {}
  // A string literal stands for a text of its own length ("TOLERANC" is 8 characters). Only a
  // literal converts implicitly: a run-time array does not compile, nor does a constant one
  // that is not a literal's exact shape (a terminator last and nowhere before). Pass the literal
  // itself (or TextIn("...")): clang 14 crashes on a braced TextIn{"..."} beside another
  // immediate call in one function.
  template <std::size_t N>
  consteval TextIn(const char (&literal)[N])  // NOLINT: implicit from a literal is the point
      : chars(literal), len(static_cast<std::int32_t>(N - 1)) {
    for (std::size_t i = 0; i + 1 < N; ++i)
      if (literal[i] == '\0') notALiteral();
    if (literal[N - 1] != '\0') notALiteral();
  }
  // A character field as a text of its whole size, whatever it holds.
  template <std::size_t N>
  [[nodiscard]] static constexpr TextIn field(const char (&f)[N]) {
    return {f, static_cast<std::int32_t>(N)};
  }

  [[nodiscard]] constexpr std::string_view view() const {
    return {chars, static_cast<std::size_t>(len < 0 ? 0 : len)};
  }
};

// A text argument the callee may write: characters and declared length.
struct Text {
  char* chars = nullptr;
  std::int32_t len = 0;

  constexpr Text() = default;
  constexpr Text(char* c, std::int32_t n) : chars(c), len(n) {}
  constexpr operator TextIn() const { return {chars, len}; }  // NOLINT: a writable text reads too

  [[nodiscard]] constexpr std::string_view view() const {
    return {chars, static_cast<std::size_t>(len < 0 ? 0 : len)};
  }
};

// Copies `src` into `dst`, blank-padding or truncating to dst's declared length.
constexpr void padCopy(Text dst, std::string_view src) {
  if (dst.len <= 0) return;
  const auto n = static_cast<std::size_t>(dst.len);
  const std::size_t k = std::min(n, src.size());
  std::copy_n(src.data(), k, dst.chars);
  std::fill_n(dst.chars + k, n - k, ' ');
}

// Length of `t` without its trailing blanks.
[[nodiscard]] constexpr std::int32_t significantLength(TextIn t) {
  std::int32_t n = t.len < 0 ? 0 : t.len;
  while (n > 0 && t.chars[n - 1] == ' ') --n;
  return n;
}

// Whether the first n characters of `t` are `prefix` (n = prefix's length; false when t is shorter).
[[nodiscard]] constexpr bool startsWith(TextIn t, std::string_view prefix) {
  if (t.len < 0 || static_cast<std::size_t>(t.len) < prefix.size()) return false;
  return t.view().substr(0, prefix.size()) == prefix;
}

// Whether two texts are equal once blank-padded to the same length.
[[nodiscard]] constexpr bool samePadded(TextIn a, TextIn b) {
  const std::int32_t na = significantLength(a);
  const std::int32_t nb = significantLength(b);
  return na == nb && a.view().substr(0, static_cast<std::size_t>(na)) ==
                         b.view().substr(0, static_cast<std::size_t>(nb));
}

// A blank-padded text field of N characters that owns its characters.
template <std::int32_t N>
struct FixedText {
  static_assert(N > 0);
  char chars[N];

  constexpr FixedText() { std::fill(chars, chars + N, ' '); }
  constexpr FixedText(std::string_view s) {
    padCopy(text(), s);
  }  // NOLINT: implicit from a literal is the point

  constexpr Text text() { return {chars, N}; }
  constexpr TextIn in() const { return {chars, N}; }
  constexpr operator Text() { return text(); }        // NOLINT
  constexpr operator TextIn() const { return in(); }  // NOLINT
  [[nodiscard]] constexpr std::string_view view() const { return {chars, N}; }
  [[nodiscard]] constexpr std::string_view trimmed() const {
    return view().substr(0, static_cast<std::size_t>(significantLength(in())));
  }
  constexpr void assign(std::string_view s) { padCopy(text(), s); }
  friend constexpr bool operator==(const FixedText& a, const FixedText& b) {
    return a.view() == b.view();
  }
};

using Text8 = FixedText<8>;
using Text16 = FixedText<16>;
using Text80 = FixedText<80>;

}  // namespace gdt
