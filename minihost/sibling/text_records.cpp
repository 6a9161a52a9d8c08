// The sibling's name records and coordinate-note lines of a tolerance (gt3rnoa, t3gwtx1), the
// curve-support test of a feature (t3gqcrv) and the coordinates given for an element (t3gqcv1).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

constexpr std::int32_t kTextItem = 8;      // a record's texts
constexpr std::int32_t kNameLength = 8;    // gt3rnoa's name
constexpr std::int32_t kTextLength = 16;   // gt3rnoa's two texts
constexpr std::int32_t kLineLength = 132;  // a coordinate-note line
constexpr std::int32_t kLengthItem = 4;    // the length stack's items

// Copies `words` 8-character words of `r`'s texts from word `first` (0-based) into `out`, blank
// where the record holds fewer.
void copyWords(const model::DataRecord& r, std::size_t first, std::size_t words, char* out) {
  for (std::size_t w = 0; w < words; ++w, out += kTextItem) {
    if (first + w < r.texts.size()) std::memcpy(out, r.texts[first + w].data(), kTextItem);
    else std::fill_n(out, kTextItem, ' ');
  }
}

// Whether `t` is a text of exactly `length` characters to write into.
bool isField(gdt::Text t, std::int32_t length) { return t.chars && t.len == length; }

}  // namespace

// The name record of tolerance S (data record 2 on the satellite, as GT3WNOA writes it: the
// numbers (first, second) and five 8-character texts, the name, then two 16-character texts):
// count := its first number, name := its first text, text := the next 16 characters, font :=
// the 16 after them, word := its second number. Without the record, count and word are 0 and
// the texts blank; a record holding fewer numbers or texts reads 0 and blank past its end. The
// texts must be of 8, 16 and 16 characters; an element that is no ToleranceSatellite is a bad
// argument. The outputs are 0 and blank after a failure; when a text is of the wrong length
// none of the three is written.
int gt3rnoa(const std::int32_t& model, const std::int32_t& tolerance, std::int32_t& count,
            gdt::Text name, gdt::Text text, gdt::Text font, std::int32_t& word, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = tolerance;
  count = word = 0;
  if (!isField(name, kNameLength) || !isField(text, kTextLength) || !isField(font, kTextLength))
    return fail(err, code::kBadArgument);
  for (const gdt::Text t : {name, text, font}) std::fill_n(t.chars, t.len, ' ');
  model::Model* m = modelOf(mh, err);
  const model::Element* s = elementOf(m, id, err);
  if (!s) return 1;
  if (!sibling::isSatellite(*s)) return fail(err, code::kBadArgument);
  const model::DataRecord* r = m->record(id, gdt::rel::kRecordName);
  if (!r) return 0;
  copyWords(*r, 0, 1, name.chars);
  copyWords(*r, 1, 2, text.chars);
  copyWords(*r, 3, 2, font.chars);
  count = r->ints.empty() ? 0 : r->ints[0];
  word = r->ints.size() < 2 ? 0 : r->ints[1];
  return 0;
}

// Writes the first `count` lines of the two stacks as data record 150 on tolerance S, the form
// T3GRTXT reads back: the lengths as its integers, and the first `length` characters of each
// 132-character line back to back as its 8-character texts, the last one blank-filled. The
// record replaces one S had; a count of 0 deletes it (no lines, no record) and reads no stack.
// Refused, nothing written: an element that is no ToleranceSatellite or a negative count (a bad
// argument); a handle that names no stack (kBadHandle); a length stack whose items are not of 4
// bytes or a line stack whose items are not of 132 characters (a bad argument); a count beyond
// either stack (kOutOfRange); a length outside 0..132 (a bad argument).
int t3gwtx1(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& count,
            const std::int32_t& lengths, const std::int32_t& lines, std::int32_t& err) {
  const std::int32_t n = count;
  const model::Id id = tolerance;
  model::Model* m = modelOf(model, err);
  const model::Element* s = elementOf(m, id, err);
  if (!s) return 1;
  if (!sibling::isSatellite(*s) || n < 0) return fail(err, code::kBadArgument);
  if (n == 0) {
    m->removeRecord(id, gdt::rel::kRecordFreeText);
    return 0;
  }
  Host& h = Host::current();
  const WorkStack* ls = h.stack(lengths);
  const WorkStack* ts = h.stack(lines);
  if (!ls || !ts) return fail(err, code::kBadHandle);
  if (ls->itemSize != kLengthItem || ts->itemSize != kLineLength)
    return fail(err, code::kBadArgument);
  if (ls->count() < n || ts->count() < n) return fail(err, code::kOutOfRange);
  model::DataRecord r;
  r.ints.resize(static_cast<std::size_t>(n));
  std::size_t total = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t length = 0;
    std::memcpy(&length, ls->item(i), sizeof length);
    if (length < 0 || length > kLineLength) return fail(err, code::kBadArgument);
    r.ints[static_cast<std::size_t>(i - 1)] = length;
    total += static_cast<std::size_t>(length);
  }
  r.texts.resize((total + kTextItem - 1) / kTextItem);
  if (!r.texts.empty()) r.texts.back().fill(' ');
  std::size_t at = 0;  // characters written
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto* line = reinterpret_cast<const char*>(ts->item(i));
    const auto length = static_cast<std::size_t>(r.ints[static_cast<std::size_t>(i - 1)]);
    for (std::size_t k = 0; k < length; ++k, ++at)
      r.texts[at / kTextItem][at % kTextItem] = line[k];
  }
  m->writeRecord(id, gdt::rel::kRecordFreeText, std::move(r));
  return 0;
}

// Whether the feature is a curve support: 1 for a line, a curve or a circle (host types 2, 3 and
// 20 to 24), also when it is a SING association over one such element (followed down), else 0.
// A flag a fixture set (SiblingAnswers::notes.curveSupport) on the feature, or on an element on
// the way down, is given as it is. Any live element is asked about; the flag is 0 after a
// failure.
int t3gqcrv(const std::int32_t& model, const std::int32_t& feature, std::int32_t& flag,
            std::int32_t& err) {
  const model::Id id = feature;  // read before the output, which may share it
  flag = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  std::int32_t given = -1;
  const model::Id last = sibling::underlying(*m, id, [&given](const model::Element& step) {
    given = step.sibling().answers.notes.curveSupport;
    return given >= 0;
  });
  if (given >= 0) {
    flag = given;
    return 0;
  }
  const model::Element* under = m->find(last);
  flag = under && gdt::type::isLineOrCurve(under->type) ? 1 : 0;
  return 0;
}

// The coordinates (3 doubles) a fixture set on the element (SiblingAnswers::notes.coordinates),
// with flag 1; flag 0 and coordinates 0 for an element without them. The work word comes back
// 0. A missing coordinates array is a bad argument; flag and coordinates are 0 after a failure.
int t3gqcv1(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
            std::int32_t& work, double* coordinates, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = element;
  flag = work = 0;
  if (!coordinates) return fail(err, code::kBadArgument);
  std::fill_n(coordinates, 3, 0.0);
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::SiblingAnswers::NoteAnswers& given = e->sibling().answers.notes;
  if (!given.coordinatesGiven) return 0;
  std::copy(given.coordinates.begin(), given.coordinates.end(), coordinates);
  flag = 1;
  return 0;
}

}  // namespace minihost::svc
