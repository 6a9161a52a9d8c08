// Text services: character search and significant length.
#include <algorithm>

#include "minihost/host.hpp"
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

}  // namespace minihost::svc
