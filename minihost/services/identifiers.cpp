// Identifiers of elements: an element's own, the one relative to a base, and setting one. An
// identifier has at most 80 characters and no two live elements hold the same one.
#include <algorithm>
#include <string>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

// Writes `id` into `out`, cut to its declared length and blank-padded, with its length.
void give(std::string_view id, gdt::Text out, std::int32_t& length) {
  const auto n = std::min(id.size(), static_cast<std::size_t>(out.len));
  gdt::padCopy(out, id.substr(0, n));
  length = static_cast<std::int32_t>(n);
}

[[nodiscard]] bool writable(gdt::Text t) { return t.chars != nullptr && t.len >= 0; }

}  // namespace

// The element's identifier and its length (0 when it has none).
int giride(const std::int32_t& model, const std::int32_t& element, std::int32_t& length,
           gdt::Text identifier, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  length = 0;
  if (!e) return 1;
  if (!writable(identifier)) return fail(err, code::kBadArgument);
  give(m->identifier(id), identifier, length);
  return 0;
}

// The identifier of `element` relative to `base` and its length (0 when it has none there).
int gbride(const std::int32_t& model, const std::int32_t& base, const std::int32_t& element,
           std::int32_t& length, gdt::Text identifier, std::int32_t& err) {
  const model::Id b = base, id = element;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const bool found = elementIn(m, b, err) && elementIn(m, id, err);
  length = 0;
  if (!found) return 1;
  if (!writable(identifier)) return fail(err, code::kBadArgument);
  give(m->relativeIdentifier(b, id), identifier, length);
  return 0;
}

// Gives the element the first `length` characters of `identifier` without their trailing
// blanks (length 0: none). 1760 when another element holds it; a length beyond the text or
// beyond 80 characters is a bad argument.
int gicide(const std::int32_t& model, const std::int32_t& element, const std::int32_t& length,
           gdt::TextIn identifier, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  const std::int32_t n = length;
  if (n < 0 || static_cast<std::size_t>(n) > model::Model::kMaxIdentifier ||
      (n > 0 && (!identifier.chars || n > identifier.len)))
    return fail(err, code::kBadArgument);
  std::string_view text =
      n == 0 ? std::string_view() : identifier.view().substr(0, static_cast<std::size_t>(n));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const model::Id holder = m->holderOfIdentifier(text);
  if (holder != 0 && holder != element) return fail(err, code::kIdentifierTaken);
  m->setIdentifier(element, text);
  return 0;
}

// The named objects in the order they were made: previous 0 gives the first, a named object the
// one after it; end 1 and next 0 past the last. A previous that is no named object is a bad
// argument.
int giswin(const std::int32_t& model, const std::int32_t& previous, std::int32_t& next,
           std::int32_t& end, std::int32_t& err) {
  const model::Id prev = previous;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  next = 0;
  end = 1;
  if (!m) return 1;
  const model::OrderedIds& named = m->assembly().named;
  if (prev != 0 && !named.has(prev)) return fail(err, code::kBadArgument);
  const model::Id n = named.after(prev);  // erased ones have left the list
  if (n == 0) return 0;
  next = n;
  end = 0;
  return 0;
}

}  // namespace minihost::svc
