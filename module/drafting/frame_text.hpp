// What one call of t3gmgdt works on, shared by the frame lines (types 2 and 4) and the other
// compositions (types 1, 3 and 5): its arguments, its copy of the record and the deferred code.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/frame.hpp"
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

// The number of the host's font named `name` (gybxfd, by name); `exists` false and the number 0
// when the host has no such font.
[[nodiscard]] int lookUpFont(Call& c, std::string_view name, bool& exists, std::int32_t& number);

// The current standard ("UNMSTD"): ANSI or ASME (`american`), and ASME alone (`asme`).
[[nodiscard]] int readStandard(Call& c, bool& american, bool& asme);

// The compositions of types 1, 3 and 5 (size_texts.cpp). 1 when a call failed or 18146 was
// raised, the frame's exit taken.
[[nodiscard]] int datumTexts(Call& c);
[[nodiscard]] int sizeTexts(Call& c);
[[nodiscard]] int freeTextFrame(Call& c);

}  // namespace gdt::drafting::frame_text
