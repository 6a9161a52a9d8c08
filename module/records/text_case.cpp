// gt3tstm: whether a text holds a letter of a given case.
#include <algorithm>

#include "frame/routines.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {
constexpr TextIn kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr TextIn kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::int32_t kLetterCount = 26;
constexpr std::int32_t kLowerCase = 1;
}  // namespace

// Result 1 when none of the first n characters of the text is a letter of the case asked
// (1 = lower case, any other value = upper case), 0 when one is. A count beyond the text's
// declared length stops at its end. Light routine without error exit: always status 0. A
// character the host cannot search (crcind fails, or the module is not bound) is compared here
// with the same rule, so the answer is right either way.
int gt3tstm(const std::int32_t& n, TextIn text, const std::int32_t& letterCase,
            std::int32_t& result, std::int32_t& err) {
  err = 0;
  result = 0;
  const TextIn& alphabet = letterCase == kLowerCase ? kLower : kUpper;
  const std::int32_t last = std::min(n, text.len);
  for (std::int32_t i = 0; i < last; ++i) {
    std::int32_t position = 0;
    std::int32_t status = 0;
    const std::int32_t one = 1;
    if (crcind(alphabet, kLetterCount, TextIn{text.chars + i, 1}, one, position, status) != kGoOn) {
      const std::size_t at = alphabet.view().find(text.chars[i]);
      position = at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at) + 1;
    }
    if (position != 0) return kGoOn;
  }
  result = 1;
  return kGoOn;
}

}  // namespace gdt
