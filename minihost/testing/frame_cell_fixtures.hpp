// Fixture builders and inspection for the frame cells, frame-type annotations and dimension
// values of annotations, the host's fonts and the size-tolerance displays of parameter table
// kind 4.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "minihost/model/model.hpp"
#include "minihost/testing/drafting_fixtures.hpp"

namespace minihost::testing {

using model::Id;

// ---- Frame-type annotations ----
// A frame-type annotation as gycte3b makes it (host type 37, subtype 1, its AnnotationKind by
// `frameTextKind`), in the plain frame at the origin, unturned, with `text` in its cell
// (1, 0, 1, 1) (a datum target's in (1, 0, 2, 1)) in the style in force. 0, with nothing made,
// for a FrameTextKind outside the table.
Id addFrameAnnotation(model::Model& m, std::int32_t frameTextKind, std::string text = {});

// What the host keeps of the frame cells and dimension values of an annotation: empty for one it
// keeps nothing of; null for an element that is no live annotation.
const model::FrameCells* frameCellsOf(const model::Model& m, Id a);
const model::DimensionValues* dimensionValuesOf(const model::Model& m, Id a);

// ---- Dimension values ----
// A value a test recognises by its number k: texts "V<k> TEXT <i>", single text "V<k> SINGLE",
// integers 10 k + i and 100 k + i, doubles k + i / 8 (i = 1..5), height 2 k; its frame named
// "V<k> FRAME" with word k and flags (0, 0, 0, 0).
model::DimensionValue recognisedValue(std::int32_t number);
// Gives live annotation `a` value `number` (1 or 2), in place of any it carried; false, changing
// nothing, for another element or number.
bool setDimensionValue(model::Model& m, Id a, std::int32_t number, model::DimensionValue value);
// Gives `a` the recognised values 1 to `count` (0 to 2).
bool addDimensionValues(model::Model& m, Id a, std::int32_t count);
// Takes value `number` away; false when `a` carries none of that number.
bool removeDimensionValue(model::Model& m, Id a, std::int32_t number);
// The value gyxdvf designates while `a` carries it (0: the first carried).
bool markDimensionValue(model::Model& m, Id a, std::int32_t number);
// The frame of value `number` as gyrdvg gives it: its name (at most 160 characters), its word
// and its flags A to D; false when `a` carries no such value or the name is too long.
bool setValueFrame(model::Model& m, Id a, std::int32_t number, std::string_view name,
                   std::int32_t word, const std::array<std::int32_t, 4>& flags);

// ---- Fonts ----
// The special-character fonts: of the frames under ANSI/ASME, of the frames under other
// standards, and of the envelope symbol; numbers unlike "UGRPRG" and "UGRAPH" of the fixture
// standards (drafting_fixtures.hpp), so that forcing one writes.
inline constexpr std::string_view kAmericanSymbolFont = "CHR_QTFT";
inline constexpr std::string_view kIsoSymbolFont = "CHR_QTIS";
inline constexpr std::string_view kEnvelopeFont = "CHR_QTES";
inline constexpr std::int32_t kAmericanSymbolFontNumber = 21;
inline constexpr std::int32_t kIsoSymbolFontNumber = 22;
inline constexpr std::int32_t kEnvelopeFontNumber = 23;
// A font of `name` (at most 16 characters, trailing blanks not counted) and `number`, in place
// of one of that name; false for a blank or longer name.
bool addFont(model::Model& m, std::string_view name, std::int32_t number);
// Takes font `name` away; false when the host has none of that name.
bool removeFont(model::Model& m, std::string_view name);
// The three special-character fonts.
void addSpecialFonts(model::Model& m);

// ---- Size-tolerance displays (parameter table kind 4) ----
// An entry: its name and its pair (k, f), its two integers.
struct SizeDisplay {
  std::string_view name;
  std::int32_t k = 0, f = 0;
};
model::TableEntry sizeDisplayEntry(const SizeDisplay& d);
// The entries addSizeDisplays puts in table 4, at cursors 1 to 4: one for limits alone (k 1,
// f 0), one for a fit (f 1), one for a choice (k 5, f 0), and one that suits no size tolerance
// (k 6, f 0). The fixture standards' "UNMDTE" (1, 2, 3) points at the first three.
inline constexpr std::array<SizeDisplay, 4> kSizeDisplayEntries{{
    {"LIMITS", 1, 0},
    {"FIT LABEL", 2, 1},
    {"CHOICE", 5, 0},
    {"NO DISPLAY", 6, 0},
}};
inline constexpr std::int32_t kLimitsDisplay = 1, kFitDisplay = 2, kChoiceDisplay = 3,
                              kUnsuitedDisplay = 4;
// Table 4 (kSizeDisplays) of `s` (of the current standard of `m`) made anew with the entries
// above, or with `entries`, in order; the standard's "UNMDTE" becomes 0 when the table has no
// entry at its cursor.
void addSizeDisplays(model::DraftingStandard& s);
void addSizeDisplays(model::Model& m);
void putSizeDisplays(model::DraftingStandard& s, std::span<const SizeDisplay> entries);
void putSizeDisplays(model::Model& m, std::span<const SizeDisplay> entries);

}  // namespace minihost::testing
