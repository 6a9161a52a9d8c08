// Frame-type annotations: their making and the text cells of their frame lines.
#include "minihost/model/annotation_frames.hpp"

#include <algorithm>
#include <utility>

#include "minihost/model/model.hpp"

namespace minihost::model {

namespace {

constexpr std::pair<std::int32_t, std::int32_t> kTextPart{1, 0};  // slot 1, part 0

// The first cell of line `line` of `part`, made with the lines before it when missing.
Cell& firstCell(CellPart& part, std::int32_t line) {
  const auto n = static_cast<std::size_t>(line);
  if (part.lines.size() < n) part.lines.resize(n);
  std::vector<Cell>& pieces = part.lines[n - 1];
  if (pieces.empty()) pieces.emplace_back();
  return pieces.front();
}

void writeText(const Model& m, std::int32_t id, AnnotationState& a, std::int32_t line,
               std::string text, std::optional<std::int32_t> font) {
  const CellStyle style = cellStyleFor(m, id, kTextPart.first, kTextPart.second, line);
  Cell& c = firstCell(a.cells[kTextPart], line);
  c.text = std::move(text);
  c.height = style.height;
  c.font = font.value_or(style.font);
}

}  // namespace

bool writeFrameText(Model& m, std::int32_t a, std::int32_t line, std::string text,
                    std::optional<std::int32_t> font) {
  if (line < 1) return false;
  AnnotationState* s = annotationFor(m, a);
  if (!s) return false;
  writeText(m, a, *s, line, std::move(text), font);
  return true;
}

bool makeFrameAnnotation(Model& m, std::int32_t a, std::int32_t kind,
                         std::array<double, 2> position, double rotation, std::string text,
                         std::optional<std::int32_t> font, FrameCreation creation) {
  AnnotationState* s = annotationFor(m, a);
  if (!s || !m.setViewFrame(a, creation.frame)) return false;
  // The kind first: the style of a cell follows it.
  s->kind = kind;
  s->view = 0;
  s->position = position;
  s->rotation = rotation;
  s->points.clear();
  s->dimensionWords = {};
  s->cells.clear();
  if (creation.frameTextKind == kDatumTargetText) {
    writeText(m, a, *s, 1, {}, font);
    writeText(m, a, *s, 2, std::move(text), font);
  } else {
    writeText(m, a, *s, 1, std::move(text), font);
  }
  s->frameCells = {};
  s->frameCells.creation = std::move(creation);
  return true;
}

}  // namespace minihost::model
