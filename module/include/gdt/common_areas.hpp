// The host's common areas as the module reads and writes them (native byte order).
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdt {

// The ErrorContext block `gmacer` (648 bytes): routine name and message parameters.
struct ErrorContext {
  char name[8];  // +0  routine that runs, blank-padded
  std::uint8_t pad0[4];
  std::int32_t failure;   // +12 failure word of the host's conversion services
  std::int32_t intCount;  // +16 integer message parameters (0..3)
  std::int32_t ints[3];   // +20, +24, +28
  std::uint8_t pad1[36];
  std::int32_t realCount;  // +68 real message parameters (0..4)
  double reals[4];         // +72, +80, +88, +96
  std::uint8_t pad2[64];
  std::int32_t textCount;  // +168 text message parameters (0 or 1)
  std::int32_t textLen;    // +172 length of text parameter 1
  std::uint8_t pad3[16];
  char text[16];  // +192 text parameter 1
  std::uint8_t rest[440];
};
static_assert(sizeof(ErrorContext) == 648);
static_assert(offsetof(ErrorContext, failure) == 12);
static_assert(offsetof(ErrorContext, intCount) == 16);
static_assert(offsetof(ErrorContext, ints) == 20);
static_assert(offsetof(ErrorContext, realCount) == 68);
static_assert(offsetof(ErrorContext, reals) == 72);
static_assert(offsetof(ErrorContext, textCount) == 168);
static_assert(offsetof(ErrorContext, textLen) == 172);
static_assert(offsetof(ErrorContext, text) == 192);

// The TraceSwitch is the byte of `ensor` at (word at +12 of `decalv`) + 47.
inline constexpr std::size_t kEnsorSize = 40960;
inline constexpr std::size_t kDecalvSwitchWord = 12;
inline constexpr std::size_t kTraceSwitchOffset = 47;

// The index in `ensor` of the TraceSwitch for the offset word of `decalv`; kEnsorSize when the
// word leads outside the area.
[[nodiscard]] constexpr std::size_t traceSwitchIndex(std::int32_t switchBlock) {
  if (switchBlock < 0 || static_cast<std::size_t>(switchBlock) + kTraceSwitchOffset >= kEnsorSize)
    return kEnsorSize;
  return static_cast<std::size_t>(switchBlock) + kTraceSwitchOffset;
}

}  // namespace gdt
