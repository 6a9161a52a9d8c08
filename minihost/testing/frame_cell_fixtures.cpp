// Fixture builders and inspection for frame cells, frame-type annotations, dimension values,
// fonts and the size-tolerance displays.
#include "minihost/testing/frame_cell_fixtures.hpp"

#include <optional>
#include <utility>

namespace minihost::testing {

namespace {

// Number 1 is slot index 0, and a number outside 1 to kDimensionValues gives null before any
// indexing. A non-null result proves only that the slot exists: the optional in it may still be
// empty, so callers that need a value test both the pointer and what it points at.
std::optional<model::DimensionValue>* slotOf(model::Model& m, Id a, std::int32_t number) {
  model::AnnotationState* s = model::annotationFor(m, a);
  if (!s || number < 1 || number > model::kDimensionValues) return nullptr;
  return &s->values.slots[static_cast<std::size_t>(number - 1)];
}

}  // namespace

Id addFrameAnnotation(model::Model& m, std::int32_t frameTextKind, std::string text) {
  // Looked up before anything is created, so that an unknown kind returns 0 with the model
  // untouched.
  const std::optional<model::CreatedKind> kind = model::frameTypeKind(frameTextKind);
  if (!kind) return 0;
  const Id a = m.create(kind->type, kind->subtype);
  model::FrameCreation creation;
  creation.frameTextKind = frameTextKind;
  creation.frame = kPlainViewFrame;
  model::makeFrameAnnotation(m, a, kind->kind, {0.0, 0.0}, 0.0, std::move(text), std::nullopt,
                             std::move(creation));
  return a;
}

// The pointer leads into the state annotationOf gives and is no copy, so it should not be held
// across changes to the annotation.
const model::FrameCells* frameCellsOf(const model::Model& m, Id a) {
  const model::AnnotationState* s = model::annotationOf(m, a);
  return s ? &s->frameCells : nullptr;
}

const model::DimensionValues* dimensionValuesOf(const model::Model& m, Id a) {
  const model::AnnotationState* s = model::annotationOf(m, a);
  return s ? &s->values : nullptr;
}

model::DimensionValue recognisedValue(std::int32_t number) {
  model::DimensionValue v;
  const std::string k = "V" + std::to_string(number);
  // For number 2 the first round (n = 1) gives "V2 TEXT 1", 21, 201 and 2.125. Eighths are exact
  // in binary, so a test may compare the doubles with ==.
  for (std::size_t i = 0; i < model::kValueCount; ++i) {
    const auto n = static_cast<std::int32_t>(i + 1);
    v.texts[i] = k + " TEXT " + std::to_string(n);
    v.ints1[i] = 10 * number + n;
    v.ints2[i] = 100 * number + n;
    v.doubles[i] = number + n / 8.0;
  }
  v.single = k + " SINGLE";
  v.height = 2.0 * number;
  v.frameName = k + " FRAME";
  v.frameWord = number;
  return v;
}

bool setDimensionValue(model::Model& m, Id a, std::int32_t number, model::DimensionValue value) {
  // The slot alone is enough here, empty or not, since the assignment replaces its content whole.
  std::optional<model::DimensionValue>* slot = slotOf(m, a, number);
  if (!slot) return false;
  *slot = std::move(value);
  return true;
}

bool addDimensionValues(model::Model& m, Id a, std::int32_t count) {
  // With count and annotation checked first, no call in the loop can be refused, which is why
  // their results are dropped. Values above count stay: a count of 1 leaves an earlier value 2 in
  // place.
  if (count < 0 || count > model::kDimensionValues || !model::annotationFor(m, a)) return false;
  for (std::int32_t k = 1; k <= count; ++k) setDimensionValue(m, a, k, recognisedValue(k));
  return true;
}

bool removeDimensionValue(model::Model& m, Id a, std::int32_t number) {
  std::optional<model::DimensionValue>* slot = slotOf(m, a, number);
  // The first test is for a missing slot, the second for an empty one. Emptying a slot does not
  // shift the other, so value 2 keeps its number when value 1 goes.
  if (!slot || !*slot) return false;
  slot->reset();
  return true;
}

bool markDimensionValue(model::Model& m, Id a, std::int32_t number) {
  model::AnnotationState* s = model::annotationFor(m, a);
  if (!s) return false;
  // Kept without a look at the slots, so a mark may be set before the value it designates is
  // added.
  s->values.marked = number;
  return true;
}

bool setValueFrame(model::Model& m, Id a, std::int32_t number, std::string_view name,
                   std::int32_t word, const std::array<std::int32_t, 4>& flags) {
  std::optional<model::DimensionValue>* slot = slotOf(m, a, number);
  // All refusals come before the first write, so false leaves the old frame whole. The length is
  // that of the name as passed, trailing blanks included, whereas addFont trims before it
  // measures.
  if (!slot || !*slot || name.size() > model::kValueFrameName) return false;
  (*slot)->frameName = std::string(model::trimmedName(name, name.size()));
  (*slot)->frameWord = word;
  (*slot)->frameFlags = flags;
  return true;
}

bool addFont(model::Model& m, std::string_view name, std::int32_t number) {
  // Trimming first turns a blank name into an empty one, which is refused, and lets 16 characters
  // followed by blanks pass.
  const std::string_view n = model::trimmedName(name, name.size());
  if (n.empty() || n.size() > model::kFontName) return false;
  m.draftingObjects().fonts.numbers.insert_or_assign(std::string(n), number);
  return true;
}

bool removeFont(model::Model& m, std::string_view name) {
  auto& numbers = m.draftingObjects().fonts.numbers;
  // addFont stores trimmed names, so the name has to be trimmed the same way to be found.
  const auto it = numbers.find(model::trimmedName(name, name.size()));
  if (it == numbers.end()) return false;
  numbers.erase(it);
  return true;
}

void addSpecialFonts(model::Model& m) {
  addFont(m, kAmericanSymbolFont, kAmericanSymbolFontNumber);
  addFont(m, kIsoSymbolFont, kIsoSymbolFontNumber);
  addFont(m, kEnvelopeFont, kEnvelopeFontNumber);
}

model::TableEntry sizeDisplayEntry(const SizeDisplay& d) {
  model::TableEntry e;
  e.name = std::string(d.name);
  // The order matters: k comes first, then f, so "FIT LABEL" is stored as (2, 1).
  e.ints = {d.k, d.f};
  return e;
}

void putSizeDisplays(model::DraftingStandard& s, std::span<const SizeDisplay> entries) {
  model::ParameterTable& t = *s.table(kSizeDisplays);
  // Emptied first so that cursors follow the order of `entries`; kLimitsDisplay to
  // kUnsuitedDisplay rely on this for the default entries.
  t.clear();
  for (const SizeDisplay& d : entries) putEntry(s, kSizeDisplays, sizeDisplayEntry(d));
  // "UNMDTE" names an entry of the table, or none (0) when the table has none at its cursor.
  if (!t.at(s.get(gdt::drafting::param::kUnmdte)[0])) s.set(gdt::drafting::param::kUnmdte, {0});
}
void putSizeDisplays(model::Model& m, std::span<const SizeDisplay> entries) {
  putSizeDisplays(m.drafting().current(), entries);
}
// This overload and the two for a model all end in the first putSizeDisplays, so the "UNMDTE"
// adjustment holds for each of them.
void addSizeDisplays(model::DraftingStandard& s) { putSizeDisplays(s, kSizeDisplayEntries); }
void addSizeDisplays(model::Model& m) { addSizeDisplays(m.drafting().current()); }

}  // namespace minihost::testing
