// The sibling's mode word, which takes no model, and the text it keeps per element.
#include <string>

#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

namespace {
constexpr std::int32_t kMaxKeptText = 80;
}  // namespace

void t3grrm2(std::int32_t& word) { word = Host::current().siblingModeWord; }

// v becomes -1 - v: a value of 0 or more goes below 0 and a second switch brings it back.
void t3gmrm2() {
  std::int32_t& word = Host::current().siblingModeWord;
  word = -1 - word;
}

// Keeps the first `length` characters of the text for the element (replacing what it kept); a
// length outside 0..80 or beyond the text's declared length is a bad argument.
int t3gmad3(const std::int32_t& model, const std::int32_t& element, gdt::TextIn text,
            const std::int32_t& length, std::int32_t& err) {
  model::Model* m = sibling::modelOf(model, err);
  model::Element* e = sibling::elementOf(m, element, err);
  if (!e) return 1;
  if (length < 0 || length > kMaxKeptText || length > text.len)
    return sibling::fail(err, code::kBadArgument);
  e->sibling().keptText.assign(text.chars, static_cast<std::size_t>(length));
  return 0;
}

}  // namespace minihost::svc
