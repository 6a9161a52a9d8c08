// The cells of an annotation: finding them by address, the text block of a placement, the style a
// cell written takes, and the label text of an annotation.
#include <algorithm>

#include "gdt/drafting_parameters.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/annotation_cells.hpp"
#include "minihost/model/model.hpp"

namespace minihost::model {

namespace p = gdt::drafting::param;

namespace {

// The index of line or piece `k` (from 1) of `items`, or items.size() when there is none.
template <class T>
std::size_t indexIn(const std::vector<T>& items, std::int32_t k) {
  // Testing k >= 1 before the cast keeps a negative k from turning into a huge index. With three
  // items, k = 3 gives 2, while k = 0 and k = 4 both give 3, the size, which callers read as
  // "none".
  return k >= 1 && static_cast<std::size_t>(k) <= items.size() ? static_cast<std::size_t>(k - 1)
                                                               : items.size();
}

// Parts is deduced as const or not, so one body serves both partOf overloads and the pointer
// returned has the constness of the map. The slot goes through slotOf before the look-up, the part
// is used as given.
template <class Parts>
auto* findPart(Parts& cells, std::int32_t slot, std::int32_t part) {
  const auto it = cells.find({slotOf(slot), part});
  return it == cells.end() ? nullptr : &it->second;
}

template <class Parts>
auto* findCell(Parts& cells, const CellAddress& at) {
  auto* part = findPart(cells, at.slot, at.part);
  // decltype does not evaluate its operand, so a null part is not dereferenced here. The typed
  // null gives all the returns one type, const or not, which the deduced return type needs.
  decltype(&part->lines[0][0]) none = nullptr;
  if (!part) return none;
  auto& lines = part->lines;
  const std::size_t l = indexIn(lines, at.line);
  // The line has to be settled before lines[l] is indexed for the piece.
  if (l == lines.size()) return none;
  const std::size_t k = indexIn(lines[l], at.piece);
  return k == lines[l].size() ? none : &lines[l][k];
}

}  // namespace

const CellPart* partOf(const CellParts& cells, std::int32_t slot, std::int32_t part) {
  return findPart(cells, slot, part);
}
CellPart* partOf(CellParts& cells, std::int32_t slot, std::int32_t part) {
  return findPart(cells, slot, part);
}
const Cell* cellAt(const CellParts& cells, const CellAddress& at) { return findCell(cells, at); }
Cell* cellAt(CellParts& cells, const CellAddress& at) { return findCell(cells, at); }

void setTextLines(CellParts& cells, const std::vector<std::string>& lines, double height) {
  // Without lines the part is erased rather than left empty, so partOf then gives null for it.
  if (lines.empty()) {
    cells.erase({kTextSlot, kTextPart});
    return;
  }
  // The part is made on first use. Clearing it drops the earlier cells with all their settings,
  // not just their texts.
  CellPart& part = cells[{kTextSlot, kTextPart}];
  part.lines.clear();
  part.lines.reserve(lines.size());
  for (const std::string& text : lines) {
    Cell c;
    c.text = text;
    // Only text and height are set; the font stays at the default of Cell, unlike in styledCell.
    c.height = height;
    part.lines.push_back({std::move(c)});
  }
}

std::int32_t annotationSubtype(const Model& m, std::int32_t annotation, const AnnotationState& a) {
  // The result of find is dereferenced at once, so the caller must pass an element that exists in
  // m. The overload without a state ensures this through annotationOf.
  const std::int32_t own = m.find(annotation)->subtype;
  // A subtype of its own within the range wins; only outside it do the definition points or the
  // dimension mark decide.
  if (own >= kMainSubtype && own <= kDimensionSubtype) return own;
  return isDimensionLike(a) || m.hasMark(annotation, gdt::rel::kRecordDimension) ? kDimensionSubtype
                                                                                 : kTextSubtype;
}

std::int32_t annotationSubtype(const Model& m, std::int32_t annotation) {
  const AnnotationState* a = annotationOf(m, annotation);
  // An element that is no annotation gives 0, which cellStyleFor then treats as not a dimension.
  return a ? annotationSubtype(m, annotation, *a) : 0;
}

namespace {

// The style of a cell of part `part` on frame line `frameLine`, in a dimension-type annotation
// or another.
CellStyle styleIn(const Model& m, bool dimension, std::int32_t part, std::int32_t frameLine) {
  const DraftingStandard& s = m.drafting().current();
  if (dimension) {
    // Part 1 takes entry 0 of both parameters, every other part entry 1; the frame line plays no
    // role in a dimension.
    const std::size_t value = part == 1 ? 0 : 1;
    return {s.get(p::kIashau)[value], s.get(p::kUgraph)[value]};
  }
  const std::int32_t font = s.get(p::kUgrprg)[0];
  if (frameLine == 1 || frameLine == 2)
    return {s.get(p::kIashau)[static_cast<std::size_t>(frameLine - 1)], font};
  return {s.get(p::kUgehau)[0], font};
}

Cell cellOf(const CellStyle& style, std::string_view text) {
  Cell c;
  c.text = std::string(text);
  c.height = style.height;
  c.font = style.font;
  return c;
}

}  // namespace

CellStyle cellStyleFor(const Model& m, std::int32_t annotation, std::int32_t /*slot*/,
                       std::int32_t part, std::int32_t frameLine) {
  return styleIn(m, annotationSubtype(m, annotation) == kDimensionSubtype, part, frameLine);
}

CellStyle cellStyleFor(const Model& m, std::int32_t annotation, const AnnotationState& a,
                       std::int32_t part, std::int32_t frameLine) {
  return styleIn(m, annotationSubtype(m, annotation, a) == kDimensionSubtype, part, frameLine);
}

std::int32_t frameLineOf(const AnnotationState& a, std::int32_t slot, std::int32_t part,
                         std::int32_t line) {
  if (a.kind != kToleranceFrameKind || slotOf(slot) != kTextSlot || part != kTextPart) return 0;
  return line <= 1 ? 1 : 2;
}

std::int32_t frameLineOf(const Model& m, std::int32_t annotation, std::int32_t slot,
                         std::int32_t part, std::int32_t line) {
  const AnnotationState* a = annotationOf(m, annotation);
  return a ? frameLineOf(*a, slot, part, line) : 0;
}

Cell styledCell(const Model& m, std::int32_t annotation, std::int32_t slot, std::int32_t part,
                std::int32_t frameLine, std::string_view text) {
  return cellOf(cellStyleFor(m, annotation, slot, part, frameLine), text);
}

Cell styledCell(const Model& m, std::int32_t annotation, const AnnotationState& a,
                std::int32_t part, std::int32_t frameLine, std::string_view text) {
  return cellOf(cellStyleFor(m, annotation, a, part, frameLine), text);
}

// The label is cell (1, 0, 2, 1); writing it makes line 1 (one empty cell, as a datum target's
// size cell is before it is written) and line 2 when they are missing, each new cell in the style
// in force. A cell that exists keeps its other settings.
bool Model::setAnnotationText(Id annotation, std::string_view text) {
  // Checked before annotationFor, which would otherwise make a state for an annotation whose text
  // is then refused.
  if (text.size() > kMaxAnnotationText) return false;
  AnnotationState* a = annotationFor(*this, annotation);
  if (!a) return false;
  CellPart& part = a->cells[{kTextSlot, kTextPart}];
  if (part.lines.empty())
    part.lines.push_back({styledCell(*this, annotation, *a, kTextPart, 0, {})});
  if (part.lines.size() < static_cast<std::size_t>(kLabelLine)) part.lines.resize(kLabelLine);
  std::vector<Cell>& line = part.lines[kLabelLine - 1];
  // A label line the resize has just added has no cell yet and gets a styled one. Otherwise only
  // the text of its first piece changes, and later pieces stay.
  if (line.empty()) {
    line.push_back(styledCell(*this, annotation, *a, kTextPart, 0, text));
  } else {
    line.front().text = std::string(text);
  }
  return true;
}

std::string Model::annotationText(Id annotation) const {
  const AnnotationState* a = annotationOf(*this, annotation);
  // Reads through annotationOf, so asking for the label makes no state. A missing line or cell
  // gives the same empty string as an empty label.
  const Cell* c = a ? cellAt(a->cells, {kTextSlot, kTextPart, kLabelLine, 1}) : nullptr;
  return c ? c->text : std::string();
}

}  // namespace minihost::model
