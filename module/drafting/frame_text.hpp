// What one call of t3gmgdt works on, shared by the frame lines (types 2 and 4) and the other
// compositions (types 1, 3 and 5): its arguments, its copy of the record and the deferred code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/calling.hpp"
#include "gdt/tolerance_definition.hpp"

namespace gdt::drafting::frame_text {

struct Call {
  frame::Frame& f;
  Model model = 0;
  Element tolerance = 0, annotation = 0, owner = 0;
  ToleranceDefinition record;  // the caller's record; values beyond its counts 0 and blank
  std::int32_t featureClass = 0, featureKind = 0;
  Element secondFeature = 0;
  std::int32_t supportWord = 0;
  // A code reported after the other texts are written (the last one met wins), with the
  // 16-character name it carries as text parameter (18194).
  Code deferred = 0;
  bool namesText = false;
  Text16 refusedName{};

  void defer(Code code) {
    deferred = code;
    namesText = false;
  }
  void deferNamed(Code code, TextIn name) {
    deferred = code;
    namesText = true;
    refusedName = Text16(name.view());
  }
};

// Integer and real `k` (from 1) of the call's record.
[[nodiscard]] inline std::int32_t recordInt(const Call& c, std::int32_t k) {
  return c.record.ints[static_cast<std::size_t>(k - 1)];
}
[[nodiscard]] inline double recordReal(const Call& c, std::int32_t k) {
  return c.record.reals[static_cast<std::size_t>(k - 1)];
}

// A text being composed in a blank-padded field of N characters: what does not fit is cut.
template <std::int32_t N>
struct Composed {
  FixedText<N> text;
  std::int32_t length = 0;

  [[nodiscard]] bool fits(std::size_t n) const {
    return static_cast<std::size_t>(length) + n <= static_cast<std::size_t>(N);
  }
  void append(std::string_view s) {
    const auto n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(N - length));
    std::copy_n(s.data(), n, text.chars + length);
    length += static_cast<std::int32_t>(n);
  }
  void append(char c) { append(std::string_view(&c, 1)); }
  void assign(std::string_view s) {
    text = {};
    length = 0;
    append(s);
  }
  // `s` put in before position `at` (from 0); the tail moves on, what passes N is cut.
  void insert(std::size_t at, std::string_view s) {
    const auto pos = static_cast<std::int32_t>(std::min<std::size_t>(at, length));
    const std::int32_t n = std::min<std::int32_t>(static_cast<std::int32_t>(s.size()), N - pos);
    const std::int32_t kept = std::min(length - pos, N - pos - n);
    std::copy_backward(text.chars + pos, text.chars + pos + kept, text.chars + pos + n + kept);
    std::copy_n(s.data(), n, text.chars + pos);
    length = pos + n + kept;
  }
  // `value` with `decimals` decimals as the drawing shows it (t3gfrch), in the room left. The
  // conversion dismisses what fails in it and always gives a text: it has nothing to report.
  void append(const Model& model, double value, std::int32_t decimals) {
    const Text room{text.chars + length, N - length};
    std::int32_t n = 0;
    (void)t3gfrch(model, value, decimals, room.len, room, n);
    length += std::clamp(n, 0, room.len);
  }
  void prepend(std::string_view s) {
    const auto n = std::min<std::int32_t>(static_cast<std::int32_t>(s.size()), N);
    const std::int32_t kept = std::min(length, N - n);
    std::copy_backward(text.chars, text.chars + kept, text.chars + kept + n);
    std::copy_n(s.data(), n, text.chars);
    length = kept + n;
    std::fill(text.chars + length, text.chars + N, ' ');
  }
  // Keeps the first `n` characters.
  void cut(std::int32_t n) {
    std::fill(text.chars + n, text.chars + length, ' ');
    length = n;
  }
  [[nodiscard]] std::string_view view() const {
    return {text.chars, static_cast<std::size_t>(length)};
  }
};

// The number of the host's font named `name` (gybxfd, by name); `exists` false and the number 0
// when the host has no such font.
[[nodiscard]] int lookUpFont(Call& c, std::string_view name, bool& exists, std::int32_t& number);

// The current standard ("UNMSTD"): ANSI or ASME (`american`), and ASME alone (`asme`).
[[nodiscard]] int readStandard(Call& c, bool& american, bool& asme);

// Whether a datum target's record counts its sizes from 0 on (true for any other record).
[[nodiscard]] bool sizesCounted(const Call& c);

// The compositions of types 1, 3 and 5 (size_texts.cpp). 1 when a call failed or 18146 was
// raised, the frame's exit taken.
[[nodiscard]] int datumTexts(Call& c);
[[nodiscard]] int sizeTexts(Call& c);
[[nodiscard]] int freeTextFrame(Call& c);

}  // namespace gdt::drafting::frame_text
