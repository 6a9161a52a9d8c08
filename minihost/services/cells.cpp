// Annotation cells: an annotation's texts read and written cell by cell (slot, part, line,
// piece), the parts of a value slot, the line and piece counts, and a cell's settings.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdt/calling.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/model/annotation_cells.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/call_log.hpp"

namespace minihost::svc {

using access::annotationIn;
using access::fail;
using access::liveAnnotationIn;
using access::modelOf;

namespace {

using model::Cell;
using model::CellAddress;
using model::CellPart;

constexpr auto kTextLength = static_cast<std::int32_t>(model::kMaxCellText);
constexpr std::int32_t kSettingLength = 16;  // of a cell's two setting texts
constexpr std::size_t kSettingWords = 5;

// The four words of a cell address, read before any output is written; false for no address
// or a slot or part outside the address space.
bool addressOf(const std::int32_t* words, CellAddress& at) {
  if (!words || !model::inCellSpace(words[0], words[1])) return false;
  at = {model::slotOf(words[0]), words[1], words[2], words[3]};
  return true;
}

// The first `length` bytes of `text`; false for a length outside 0..132 or beyond the text.
bool textOf(std::int32_t length, gdt::TextIn text, std::string_view& out) {
  const gdt::TextIn t = access::given(text);
  if (length < 0 || length > kTextLength || length > t.len) return false;
  out = std::string_view(t.chars, static_cast<std::size_t>(length));
  return true;
}

// A setting text as given: its first 16 characters at most, without trailing blanks.
std::string settingOf(gdt::TextIn text) {
  const gdt::TextIn t = access::given(text);
  const gdt::TextIn first{t.chars, std::min(t.len, kSettingLength)};
  return std::string(
      first.view().substr(0, static_cast<std::size_t>(gdt::significantLength(first))));
}

// In a two-value dimension the value slots keep one layout: every cell of part `written` at
// (slot, part) that the other value slot lacks is added there, empty and in the style in force. A
// part made so takes the side word of its counterpart. Nothing for another annotation or for
// part 0.
void matchValueSlots(const model::Model& m, model::Id id, model::AnnotationState& s,
                     std::int32_t slot, std::int32_t part, const CellPart& written) {
  if (s.kind != model::kTwoValueKind || part == model::kTextPart) return;
  const std::int32_t other = slot == model::kTextSlot ? model::kLastSlot : model::kTextSlot;
  const auto [at, made] = s.cells.try_emplace({other, part});
  CellPart& mate = at->second;
  if (made) mate.side = written.side;
  const Cell blank = model::styledCell(m, id, s, part, 0, {});
  if (mate.lines.size() < written.lines.size()) mate.lines.resize(written.lines.size());
  for (std::size_t l = 0; l < written.lines.size(); ++l)
    if (mate.lines[l].size() < written.lines[l].size())
      mate.lines[l].resize(written.lines[l].size(), blank);
}

// The part of the cell at `at` among the parts of `s`, null when it has no cell there (or `s`
// is null).
CellPart* partHolding(model::AnnotationState* s, const CellAddress& at) {
  if (!s || !model::cellAt(s->cells, at)) return nullptr;
  return model::partOf(s->cells, at.slot, at.part);
}

void noteAddress(testing::CallLog& log, model::Id id, const std::int32_t* words) {
  log.note(id);
  if (words)
    for (std::size_t i = 0; i < 4; ++i) log.note(words[i]);
}

}  // namespace

// The text of any cell of an annotation: blank-padded to 132 characters, with its length. A slot
// word 0 addresses slot 1. No address, a slot outside 0..2 or a part outside 0..10, or a text of
// fewer than 132 characters, is a bad argument; no cell at the address fails with kNoCell.
// Nothing is written then.
int gyraxa(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* address,
           std::int32_t& length, gdt::Text text, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share them
  CellAddress at;
  const bool addressed = addressOf(address, at);
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  if (!addressed || !text.chars || text.len < kTextLength) return fail(err, code::kBadArgument);
  const Cell* c = model::cellAt(a->cells, at);
  if (!c) return fail(err, code::kNoCell);
  gdt::padCopy({text.chars, kTextLength}, c->text);
  length = static_cast<std::int32_t>(c->text.size());
  return 0;
}

// Writes `length` bytes of `text` (codes 239 and 245 single bytes as any other) at or beside the
// addressed cell, which must exist; the cell written takes the height and font in force
// (model::cellStyleFor); a replaced cell changes its text only (its height, font and settings
// stay). In a two-value dimension the other value slot gets an empty cell wherever it lacks one
// of the part written (matchValueSlots). No address or one outside the address
// space, a length outside 0..132 or beyond the text, or words a and b outside the decoding below
// are a bad argument; no cell at the address fails with kNoCell. Nothing is written then. The
// call log notes the annotation, the address, a, b and the length, and the text.
int gymaxc(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* address,
           const std::int32_t& a, const std::int32_t& b, const std::int32_t& length,
           gdt::TextIn text, std::int32_t& err) {
  const model::Id id = annotation;
  const std::int32_t how = a, where = b, n = length;
  testing::CallLog& log = Host::current().log();
  noteAddress(log, id, address);
  for (const std::int32_t v : {how, where, n}) log.note(v);
  CellAddress at;
  const bool addressed = addressOf(address, at);
  model::Model* m = modelOf(model, err);
  if (!liveAnnotationIn(m, id, err)) return 1;
  std::string_view written;
  if (!addressed || !textOf(n, text, written)) return fail(err, code::kBadArgument);
  log.noteText(written);
  // The words a and b, as every caller passes them:
  //   a = 1, b = 0: a new piece after the addressed piece, on its line;
  //   a = 1, b = 1: a new line after the addressed line, its one piece the text;
  //   a = -1: the addressed piece replaced by the text (b not read);
  //   a = 3: a new piece before the addressed piece (b not read).
  enum class Write { PieceAfter, LineAfter, Replace, PieceBefore };
  Write w = Write::Replace;
  if (how == 1 && (where == 0 || where == 1)) w = where == 0 ? Write::PieceAfter : Write::LineAfter;
  else if (how == 3) w = Write::PieceBefore;
  else if (how != -1) return fail(err, code::kBadArgument);
  model::AnnotationState* s = model::keptAnnotation(*m, id);  // one look-up for the call
  CellPart* part = partHolding(s, at);
  if (!part) return fail(err, code::kNoCell);
  std::vector<std::vector<Cell>>& lines = part->lines;
  const auto line = static_cast<std::size_t>(at.line - 1);
  const auto piece = static_cast<std::size_t>(at.piece - 1);
  std::vector<Cell>& pieces = lines[line];
  if (w == Write::Replace) {
    pieces[piece].text = std::string(written);
    return 0;
  }
  const std::int32_t onLine = w == Write::LineAfter ? at.line + 1 : at.line;
  Cell c = model::styledCell(*m, id, *s, at.part, model::frameLineOf(*s, at.slot, at.part, onLine),
                             written);
  switch (w) {
    case Write::PieceAfter: pieces.insert(pieces.begin() + piece + 1, std::move(c)); break;
    case Write::PieceBefore: pieces.insert(pieces.begin() + piece, std::move(c)); break;
    default: lines.insert(lines.begin() + line + 1, std::vector<Cell>{std::move(c)}); break;
  }
  matchValueSlots(*m, id, *s, at.slot, at.part, *part);
  return 0;
}

// Makes part `part` (1 to 10) of slot 1 with one cell of `length` bytes of `text`, in the height
// and font in force (model::cellStyleFor), and keeps the side word. The side word is where the
// part stands by the value (1 before it, 2 after it, as the callers pass it), not a slot: a
// caller that finds no part `part` in slot 2 adds it to slot 1 this way. A part that exists
// already gets the cell after the last piece of its last line, and the side word given. A part
// outside 1..10, or a length outside 0..132 or beyond the text, is a bad argument and nothing is
// written. In a two-value dimension slot 2 gets an empty cell wherever it lacks one of the part
// (matchValueSlots). The call log notes the annotation, side, part and length, the text, and
// once written the line and piece of the cell.
int gyadwc(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& side,
           const std::int32_t& part, const std::int32_t& length, gdt::TextIn text,
           std::int32_t& err) {
  const model::Id id = annotation;
  const std::int32_t sideWord = side, p = part, n = length;
  testing::CallLog& log = Host::current().log();
  for (const std::int32_t v : {id, sideWord, p, n}) log.note(v);
  model::Model* m = modelOf(model, err);
  if (!liveAnnotationIn(m, id, err)) return 1;
  std::string_view written;
  if (p < 1 || p > model::kValueParts || !textOf(n, text, written))
    return fail(err, code::kBadArgument);
  log.noteText(written);
  model::AnnotationState& s = *model::annotationFor(*m, id);  // one look-up for the call
  Cell c = model::styledCell(*m, id, s, p, 0, written);
  CellPart& made = s.cells[{model::kTextSlot, p}];
  made.side = sideWord;
  if (made.lines.empty()) made.lines.emplace_back();
  made.lines.back().push_back(std::move(c));
  log.note(static_cast<std::int32_t>(made.lines.size()));
  log.note(static_cast<std::int32_t>(made.lines.back().size()));
  matchValueSlots(*m, id, s, model::kTextSlot, p, made);
  return 0;
}

// The number of lines of part `part` of slot `slot` (0 addresses slot 1); 0 for a part that does
// not exist. A slot outside 0..2 or a part outside 0..10 is a bad argument.
int gynaxi(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& slot,
           const std::int32_t& part, std::int32_t& lines, std::int32_t& err) {
  const model::Id id = annotation;  // read before the output, which may share them
  const std::int32_t s = slot, p = part;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  if (!model::inCellSpace(s, p)) return fail(err, code::kBadArgument);
  const CellPart* cp = model::partOf(a->cells, s, p);
  lines = cp ? static_cast<std::int32_t>(cp->lines.size()) : 0;
  return 0;
}

// The number of pieces of line `line` of part `part` of slot `slot` (0 addresses slot 1). A slot
// outside 0..2 or a part outside 0..10 is a bad argument; a line the part does not have (or a
// part that does not exist) fails with kNoCell.
int gynaix(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& slot,
           const std::int32_t& part, const std::int32_t& line, std::int32_t& pieces,
           std::int32_t& err) {
  const model::Id id = annotation;  // read before the output, which may share them
  const std::int32_t s = slot, p = part, l = line;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  if (!model::inCellSpace(s, p)) return fail(err, code::kBadArgument);
  const CellPart* cp = model::partOf(a->cells, s, p);
  if (!cp || l < 1 || static_cast<std::size_t>(l) > cp->lines.size())
    return fail(err, code::kNoCell);
  pieces = static_cast<std::int32_t>(cp->lines[static_cast<std::size_t>(l - 1)].size());
  return 0;
}

// Which parts of a value slot exist (0 addresses slot 1): flag k is 2 when part k exists, else 0
// (10 flags). A slot outside 0..2 or no flags is a bad argument and nothing is written.
int gyxdvx(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& slot,
           std::int32_t* flags, std::int32_t& err) {
  const model::Id id = annotation;
  const std::int32_t s = slot;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  if (!flags || !model::inCellSpace(s, 1)) return fail(err, code::kBadArgument);
  for (std::int32_t p = 1; p <= model::kValueParts; ++p)
    flags[p - 1] = model::partOf(a->cells, s, p) ? 2 : 0;
  return 0;
}

// The settings of a cell: its two setting texts (blank-padded to 16 characters), its setting
// word, its height and its five setting words, as gymaxg last wrote them (blank and 0 for a
// cell never given settings). No address or one outside the address space, a text field of
// fewer than 16 characters or no words is a bad argument; no cell at the address fails with
// kNoCell. Nothing is written then.
int gyraxg(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* cell,
           gdt::Text text1, gdt::Text text2, std::int32_t& word, double& height,
           std::int32_t* words, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share them
  CellAddress at;
  const bool addressed = addressOf(cell, at);
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  if (!addressed || !words || !text1.chars || !text2.chars || text1.len < kSettingLength ||
      text2.len < kSettingLength)
    return fail(err, code::kBadArgument);
  const Cell* c = model::cellAt(a->cells, at);
  if (!c) return fail(err, code::kNoCell);
  gdt::padCopy({text1.chars, kSettingLength}, c->settingTexts[0]);
  gdt::padCopy({text2.chars, kSettingLength}, c->settingTexts[1]);
  word = c->settingWord;
  height = c->height;
  std::copy(c->settingWords.begin(), c->settingWords.end(), words);
  return 0;
}

// Writes the settings of a cell: its height, which is all that changes how it is drawn, and the
// other settings as given (the first 16 characters of each text), which gyraxg gives back; the
// text and font of the cell stay. No address or one outside the address space, a height that is
// negative or not finite, a text of negative length or no words is a bad argument; no cell at
// the address fails with kNoCell. Nothing is written then. The call log notes the annotation
// and the address, and the height.
int gymaxg(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* cell,
           gdt::TextIn text1, gdt::TextIn text2, const std::int32_t& word, const double& height,
           const std::int32_t* words, std::int32_t& err) {
  const model::Id id = annotation;
  const double h = height;
  testing::CallLog& log = Host::current().log();
  noteAddress(log, id, cell);
  log.noteReal(h);
  CellAddress at;
  const bool addressed = addressOf(cell, at);
  model::Model* m = modelOf(model, err);
  if (!liveAnnotationIn(m, id, err)) return 1;
  if (!addressed || !words || !std::isfinite(h) || h < 0.0 || text1.len < 0 || text2.len < 0)
    return fail(err, code::kBadArgument);
  model::AnnotationState* s = model::keptAnnotation(*m, id);  // one look-up for the call
  Cell* c = s ? model::cellAt(s->cells, at) : nullptr;
  if (!c) return fail(err, code::kNoCell);
  c->height = h;
  c->settingTexts = {settingOf(text1), settingOf(text2)};
  c->settingWord = word;
  std::copy_n(words, kSettingWords, c->settingWords.begin());
  return 0;
}

}  // namespace minihost::svc
