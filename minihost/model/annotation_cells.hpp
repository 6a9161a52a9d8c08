// ---- The cells of an annotation ----
// Every text of an annotation is a cell (slot, part, line, piece): a text annotation has slot 1,
// part 0; a dimension has value slots 1 and 2 with parts 1 to 10, a part existing once written.
// A cell holds its text (bytes), its height, its font and its further settings.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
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

// A part of a slot: its lines from line 1 (the top), each its pieces from piece 1.
struct CellPart {
  std::vector<std::vector<Cell>> lines;
  friend bool operator==(const CellPart&, const CellPart&) = default;
};

// The parts of an annotation by (slot, part).
using CellParts = std::map<std::pair<std::int32_t, std::int32_t>, CellPart>;

class Model;

// The height and font a cell written now takes, from the drafting parameters in force: in a
// dimension's value slot "IASHAU" and "UGRAPH" value 1 for part 1 and value 2 for the others;
// in a tolerance frame "IASHAU" value `frameLine` (1 or 2) and "UGRPRG"; in a plain text
// "UGEHAU" and "UGRPRG".
struct CellStyle {
  double height = 0.0;
  std::int32_t font = 0;
};
CellStyle cellStyleFor(const Model& m, std::int32_t annotation, std::int32_t slot,
                       std::int32_t part, std::int32_t frameLine);

}  // namespace minihost::model
// ---- end of the cells of an annotation ----
