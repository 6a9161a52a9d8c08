// Frame-type annotations: their making and the text cells of their frame lines.
#include "minihost/model/annotation_frames.hpp"

#include <utility>

#include "minihost/model/leaders.hpp"
#include "minihost/model/model.hpp"

namespace minihost::model {

namespace {

// Writes `text` into the first cell of line `line` of slot 1, part 0, made when missing (each
// missing line before it with one empty cell), in the style in force on its frame line
// (frameLineOf) or in font `font`.
void writeText(const Model& m, std::int32_t id, AnnotationState& a, std::int32_t line,
               std::string text, std::optional<std::int32_t> font) {
  Cell styled = styledCell(m, id, a, kTextPart, frameLineOf(a, kTextSlot, kTextPart, line), text);
  if (font) styled.font = *font;
  CellPart& part = a.cells[{kTextSlot, kTextPart}];
  const auto n = static_cast<std::size_t>(line);
  // The missing lines before it: one empty cell each.
  while (part.lines.size() + 1 < n) {
    const auto k = static_cast<std::int32_t>(part.lines.size() + 1);
    part.lines.push_back(
        {styledCell(m, id, a, kTextPart, frameLineOf(a, kTextSlot, kTextPart, k), {})});
  }
  if (part.lines.size() < n) part.lines.resize(n);
  std::vector<Cell>& pieces = part.lines[n - 1];
  if (pieces.empty()) {
    pieces.push_back(std::move(styled));
    return;
  }
  // The cell keeps its further settings.
  Cell& c = pieces.front();
  c.text = std::move(styled.text);
  c.height = styled.height;
  c.font = styled.font;
}

}  // namespace

std::optional<std::int32_t> Fonts::numberOf(std::string_view name) const {
  const auto it = numbers.find(trimmedName(name, name.size()));
  if (it == numbers.end()) return std::nullopt;
  return it->second;
}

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
                         std::optional<std::int32_t> font, FrameCreation creation,
                         std::int32_t view) {
  AnnotationState* s = annotationFor(m, a);
  if (!s || (view != 0 && !viewOf(m, view)) || (view == 0 && !m.setViewFrame(a, creation.frame)))
    return false;
  // The kind first: the style of a cell follows it.
  s->kind = kind;
  s->view = view;
  s->position = position;
  s->rotation = rotation;
  s->points.clear();
  s->dimensionWords = {};
  s->cells.clear();
  if (view == 0 && creation.frameTextKind == kDatumTargetText) {
    writeText(m, a, *s, 1, {}, font);
    writeText(m, a, *s, 2, std::move(text), font);
  } else {
    writeText(m, a, *s, 1, std::move(text), font);
  }
  s->frameCells = {};
  s->frameCells.creation = std::move(creation);
  return true;
}

bool rewriteText(Model& m, std::int32_t a, std::string text) {
  AnnotationState* s = annotationFor(m, a);
  if (!s) return false;
  CellPart* part = partOf(s->cells, kTextSlot, kTextPart);
  if (!part || part->lines.empty() || part->lines.front().empty()) {
    if (part) part->lines.clear();
    writeText(m, a, *s, 1, std::move(text), std::nullopt);
    return true;
  }
  // The first piece keeps its style and takes the text; every other piece and line goes.
  Cell first = std::move(part->lines.front().front());
  first.text = std::move(text);
  part->lines.assign(1, {std::move(first)});
  return true;
}

bool makeFrameBox(Model& m, std::int32_t a, std::int32_t kind, std::int32_t view,
                  const std::array<double, 9>* frame, std::array<Point2, 2> ends,
                  std::int32_t leaderFrom, std::int32_t attach) {
  // Every check before the first change, so that a refusal leaves the annotation as it was.
  if (!isAnnotation(m, a) || (view == 0) != (frame != nullptr) || (view != 0 && !viewOf(m, view)) ||
      !finitePoint(ends[0]) || !finitePoint(ends[1]) || (leaderFrom != 1 && leaderFrom != 2))
    return false;
  // No text: the height is the one a block without lines is never measured by.
  constexpr double kNoTextHeight = 1.0;
  if (!placeDimension(m, a, view, {ends[0], ends[1]}, {}, ends[0], 0.0, {}, kNoTextHeight))
    return false;
  AnnotationState& s = *annotationFor(m, a);
  if (frame) m.setViewFrame(a, *frame);  // cannot fail: `a` is live
  s.kind = kind;
  const std::size_t from = leaderFrom == 1 ? 0 : 1;
  const std::array<Point2, 2> leader{ends[from], ends[1 - from]};
  constexpr std::int32_t kAnchor = 1, kSide = 1, kAttachMode = 1;
  s.leaders.assign(1, makeLeader(s, leader, kAnchor, kSide, kAttachMode, attach));
  s.leaders.front().symbol = kBoxLeaderSymbol;
  return true;
}

}  // namespace minihost::model
