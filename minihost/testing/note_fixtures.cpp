// Fixture builders for free texts and coordinate notes.
#include "minihost/testing/note_fixtures.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::testing {

namespace {

constexpr std::size_t kTextItem = 8;
constexpr std::size_t kLine = 132;
constexpr std::size_t kReference = 80;

// `text` blank-filled to whole 8-character texts.
std::vector<std::array<char, 8>> words(std::string_view text) {
  std::vector<std::array<char, 8>> out((text.size() + kTextItem - 1) / kTextItem);
  for (auto& w : out) w.fill(' ');
  for (std::size_t k = 0; k < text.size(); ++k) out[k / kTextItem][k % kTextItem] = text[k];
  return out;
}

// `text` blank-padded to `field` characters.
std::string padded(std::string_view text, std::size_t field) {
  std::string s(text);
  s.resize(field, ' ');
  return s;
}

model::Element* datumSatellite(model::Model& m, Id satellite) {
  model::Element* s = m.find(satellite);
  if (!s || !sibling::isSatellite(*s) || gdt::recordTypeOf(s->application()->number) != 1)
    return nullptr;
  return s;
}

}  // namespace

bool writeNameRecord(model::Model& m, Id satellite, std::int32_t first, std::string_view name,
                     std::string_view text, std::string_view font, std::int32_t second) {
  const model::Element* s = m.find(satellite);
  if (!s || !sibling::isSatellite(*s) || name.size() > 8 || text.size() > 16 || font.size() > 16)
    return false;
  model::DataRecord r;
  r.ints = {first, second};
  r.texts = words(padded(name, 8) + padded(text, 16) + padded(font, 16));
  m.writeRecord(satellite, gdt::rel::kRecordName, std::move(r));
  return true;
}

bool writeFreeTextLines(model::Model& m, Id element, const std::vector<std::string_view>& lines) {
  if (!m.find(element)) return false;
  std::vector<std::int32_t> lengths;
  std::string text;
  for (const std::string_view line : lines) {
    if (line.size() > kLine) return false;
    lengths.push_back(static_cast<std::int32_t>(line.size()));
    text += line;
  }
  return writeFreeTextRecord(m, element, std::move(lengths), text);
}

bool writeFreeTextRecord(model::Model& m, Id element, std::vector<std::int32_t> lengths,
                         std::string_view text) {
  if (!m.find(element)) return false;
  model::DataRecord r;
  r.ints = std::move(lengths);
  r.texts = words(text);
  m.writeRecord(element, gdt::rel::kRecordFreeText, std::move(r));
  return true;
}

std::vector<std::string> freeTextLines(const model::Model& m, Id element) {
  std::vector<std::string> lines;
  const model::DataRecord* r = m.record(element, gdt::rel::kRecordFreeText);
  if (!r) return lines;
  std::string text;
  for (const auto& w : r->texts) text.append(w.data(), w.size());
  std::size_t at = 0;
  for (const std::int32_t length : r->ints) {
    const std::size_t from = std::min(at, text.size());
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(length, 0)), text.size() - from);
    lines.push_back(text.substr(from, n));
    at = from + n;
  }
  return lines;
}

LineStacks newLineStacks(Host& host, const std::vector<std::string_view>& lines) {
  LineStacks s;
  s.count = static_cast<std::int32_t>(lines.size());
  s.lengths = host.newStack(4);
  s.lines = host.newStack(static_cast<std::int32_t>(kLine));
  for (const std::string_view line : lines) {
    const std::string item = padded(line.substr(0, kLine), kLine);
    const auto length = static_cast<std::int32_t>(std::min(line.size(), kLine));
    host.stack(s.lengths)->append(&length, sizeof length);
    host.stack(s.lines)->append(item.data(), kLine);
  }
  return s;
}

std::vector<std::string> lineStackItems(Host& host, std::int32_t count, std::int32_t lengths,
                                        std::int32_t lines) {
  std::vector<std::string> out;
  const WorkStack* ls = host.stack(lengths);
  const WorkStack* ts = host.stack(lines);
  if (count <= 0 || !ls || !ts || ls->itemSize != 4 || ts->itemSize != static_cast<int>(kLine))
    return out;
  for (std::int32_t i = 1; i <= count && ls->holds(i) && ts->holds(i); ++i) {
    std::int32_t length = 0;
    std::memcpy(&length, ls->item(i), sizeof length);
    length = std::clamp(length, 0, static_cast<std::int32_t>(kLine));
    out.emplace_back(reinterpret_cast<const char*>(ts->item(i)), static_cast<std::size_t>(length));
  }
  return out;
}

bool setCurveSupport(model::Model& m, Id element, std::int32_t flag) {
  model::Element* e = m.find(element);
  if (!e) return false;
  e->sibling().answers.notes.curveSupport = flag < 0 ? -1 : flag;
  return true;
}

bool setCoordinates(model::Model& m, Id element, std::array<double, 3> xyz) {
  model::Element* e = m.find(element);
  if (!e) return false;
  e->sibling().answers.notes.coordinatesGiven = true;
  e->sibling().answers.notes.coordinates = xyz;
  return true;
}

bool clearCoordinates(model::Model& m, Id element) {
  model::Element* e = m.find(element);
  if (!e) return false;
  e->sibling().answers.notes.coordinatesGiven = false;
  e->sibling().answers.notes.coordinates = {};
  return true;
}

bool setReferenceText(model::Model& m, Id satellite, std::string_view text) {
  model::Element* s = datumSatellite(m, satellite);
  if (!s || text.size() > kReference) return false;
  s->sibling().answers.notes.referenceGiven = true;
  s->sibling().answers.notes.referenceText = std::string(text);
  return true;
}

bool clearReferenceText(model::Model& m, Id satellite) {
  model::Element* s = datumSatellite(m, satellite);
  if (!s) return false;
  s->sibling().answers.notes.referenceGiven = false;
  s->sibling().answers.notes.referenceText.clear();
  return true;
}

bool setPointedSetAnswer(Host& host, std::int32_t type, std::int32_t answer) {
  auto& byType = host.pointedSetAnswerOfType;
  if (type < 0 || type >= static_cast<std::int32_t>(byType.size())) return false;
  byType[static_cast<std::size_t>(type)] = answer;
  return true;
}

bool clearPointedSetAnswer(Host& host, std::int32_t type) {
  auto& byType = host.pointedSetAnswerOfType;
  if (type < 0 || type >= static_cast<std::int32_t>(byType.size())) return false;
  byType[static_cast<std::size_t>(type)].reset();
  return true;
}

}  // namespace minihost::testing
