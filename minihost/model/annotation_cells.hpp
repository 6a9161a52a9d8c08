// ---- The cells of an annotation ----
// Every text of an annotation is a cell (slot, part, line, piece): a text annotation has slot 1,
// part 0; a dimension has value slots 1 and 2 with parts 1 to 10, a part existing once written.
// A cell holds its text (bytes), its height, its font and its further settings.
//
// The text block that the host measures (extentBox) is part 0 of slot 1: the lines of a text,
// and for a dimension-like annotation the value text it was placed with (placeDimension). The
// parts 1 to 10 of a dimension's value slots are the texts written around its value; they are
// kept and read back, not measured.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace minihost::model {

struct Cell {
  std::string text;  // at most 132 bytes
  double height = 0.0;
  std::int32_t font = 0;
  // The settings gyraxg gives beside the height, as gymaxg was given them.
  std::array<std::string, 2> settingTexts;  // 16 characters each at most
  std::int32_t settingWord = 0;
  std::array<std::int32_t, 5> settingWords{};
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A part of a slot: its lines from line 1 (the top), each its pieces from piece 1, and the side
// word gyadwc made it with (0 for a part made otherwise).
struct CellPart {
  std::vector<std::vector<Cell>> lines;
  std::int32_t side = 0;
  friend bool operator==(const CellPart&, const CellPart&) = default;
};

// The parts of an annotation by (slot, part).
using CellParts = std::map<std::pair<std::int32_t, std::int32_t>, CellPart>;

// The address space of the cells: slots 1 and 2 (a slot word 0 stands for slot 1), parts 0 to
// 10; lines and pieces from 1. A text holds at most kMaxCellText bytes.
inline constexpr std::int32_t kTextSlot = 1;
inline constexpr std::int32_t kLastSlot = 2;
inline constexpr std::int32_t kTextPart = 0;
inline constexpr std::int32_t kValueParts = 10;
inline constexpr std::size_t kMaxCellText = 132;
// The label of a text annotation (gyraxa, gymaxc): cell (1, 0, 2, 1).
inline constexpr std::int32_t kLabelLine = 2;
// The AnnotationKind of a tolerance frame, whose lines 1 and 2 are its frame lines.
inline constexpr std::int32_t kToleranceFrameKind = 14;
// The AnnotationKind of a dimension of two values, whose value slots 1 and 2 keep one layout.
inline constexpr std::int32_t kTwoValueKind = 6;

struct CellAddress {
  std::int32_t slot = kTextSlot, part = kTextPart, line = 1, piece = 1;
};

// The slot a slot word names: 0 stands for slot 1.
constexpr std::int32_t slotOf(std::int32_t word) { return word == 0 ? kTextSlot : word; }
// Whether a slot word and a part name a part of the address space (slot 0 to 2, part 0 to 10).
constexpr bool inCellSpace(std::int32_t slotWord, std::int32_t part) {
  return slotWord >= 0 && slotWord <= kLastSlot && part >= 0 && part <= kValueParts;
}

// The part (slot, part) of `cells` (a slot word 0 stands for slot 1); null when it does not exist.
const CellPart* partOf(const CellParts& cells, std::int32_t slot, std::int32_t part);
CellPart* partOf(CellParts& cells, std::int32_t slot, std::int32_t part);
// The cell at `at`; null when it does not exist.
const Cell* cellAt(const CellParts& cells, const CellAddress& at);
Cell* cellAt(CellParts& cells, const CellAddress& at);

// Part 0 of slot 1 made anew: one cell of `height` (and font 0) per line; no lines removes it.
void setTextLines(CellParts& cells, const std::vector<std::string>& lines, double height);

class Model;
struct AnnotationState;

// The height and font a cell written now takes, from the drafting parameters in force: in a
// dimension's value slot "IASHAU" and "UGRAPH" value 1 for part 1 and value 2 for the others;
// in a tolerance frame "IASHAU" value `frameLine` (1 or 2) and "UGRPRG"; in a plain text
// "UGEHAU" and "UGRPRG". A dimension-type annotation is one of host subtype 3
// (annotationSubtype); `frameLine` 0 (or any value but 1 and 2) is no frame line.
struct CellStyle {
  double height = 0.0;
  std::int32_t font = 0;
};
CellStyle cellStyleFor(const Model& m, std::int32_t annotation, std::int32_t slot,
                       std::int32_t part, std::int32_t frameLine);
// The frame line a cell of line `line` of slot 1, part 0 stands on: 1 for line 1 and 2 for a
// later line of a tolerance frame (AnnotationKind kToleranceFrameKind); 0 for any other cell.
std::int32_t frameLineOf(const Model& m, std::int32_t annotation, std::int32_t slot,
                         std::int32_t part, std::int32_t line);
// A new cell of `text` at (slot, part) of `annotation`, on frame line `frameLine`, in the style in
// force (cellStyleFor).
Cell styledCell(const Model& m, std::int32_t annotation, std::int32_t slot, std::int32_t part,
                std::int32_t frameLine, std::string_view text);

// The host subtype of a live annotation (gyratp's second output): its element's own subtype when
// it is 1 (main), 2 (secondary or text) or 3 (dimension-type), else 3 for a dimension-like
// annotation or one carrying the dimension record, 2 for another. 0 for another element.
std::int32_t annotationSubtype(const Model& m, std::int32_t annotation);
inline constexpr std::int32_t kMainSubtype = 1, kTextSubtype = 2, kDimensionSubtype = 3;

// The same for live annotation `annotation` whose state `a` the caller holds already, so that
// the annotation is not looked up again.
std::int32_t annotationSubtype(const Model& m, std::int32_t annotation, const AnnotationState& a);
CellStyle cellStyleFor(const Model& m, std::int32_t annotation, const AnnotationState& a,
                       std::int32_t part, std::int32_t frameLine);
std::int32_t frameLineOf(const AnnotationState& a, std::int32_t slot, std::int32_t part,
                         std::int32_t line);
Cell styledCell(const Model& m, std::int32_t annotation, const AnnotationState& a,
                std::int32_t part, std::int32_t frameLine, std::string_view text);

}  // namespace minihost::model
// ---- end of the cells of an annotation ----
