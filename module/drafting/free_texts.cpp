// Free-text lines, coordinate notes and the copy of a text annotation (t3grtxt, t3gxnch,
// t3gwtxc).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "definition/journal.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

constexpr std::int32_t kLineLength = 132;  // a line of the line stack
constexpr std::int32_t kTextItem = 8;      // a text word of a record
// What t3grtxt reads into its own buffers; a larger record 150 is read into host work arrays.
constexpr std::int32_t kLocalInts = 20;
constexpr std::int32_t kLocalChars = 2640;

// A line of the line stack and its significant length.
struct Line {
  Chars132 chars;
  std::int32_t length = 0;

  Line() { chars.fill(' '); }
  [[nodiscard]] Text from(std::int32_t pos) { return {chars.data() + pos, kLineLength - pos}; }
};

// The two result stacks of t3grtxt and t3gxnch: lengths and lines, pushed in pairs. `count`
// is the number of pairs pushed.
struct LineStacks {
  Items<std::int32_t> lengths;
  Items<Chars132> lines;

  LineStacks(Handle& l, Handle& t) : lengths(l), lines(t) {}

  // Both stacks made, the caller's from the moment they exist.
  [[nodiscard]] int create(Frame& f, frame::OnError onError) {
    return records::newResultStack(f, lengths, onError) ||
           records::newResultStack(f, lines, onError);
  }
  [[nodiscard]] int push(Frame& f, const Line& line, std::int32_t& count) {
    std::int32_t n = 0;
    if (lengths.push(line.length, n, f.status) || lines.push(line.chars, n, f.status))
      return kFailed;
    count = n;
    return kGoOn;
  }
};

}  // namespace

// The free-text lines of `element` (data record 150): a stack of line lengths and a parallel
// stack of 132-character lines, both the caller's, with their count. An element without the
// record gives count 0 and no stacks. A length is taken as at most 132 and at most the
// characters the record still holds, so a record written with lengths beyond its text is read
// without passing its end. On failure the count is 0 and both stacks are freed.
int t3grtxt(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t& lengths, std::int32_t& lines, std::int32_t& err) {
  Frame f(spec("t3grtxt"), err);
  const Element e = element;  // read before the outputs, which may share it
  f.zeroOnError(count);
  count = lengths = lines = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, e, rel::kRecordFreeText, defined, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (defined == 0) return f.done();
  nInt = std::max(nInt, 0);
  nText = std::max(nText, 0);

  std::array<std::int32_t, kLocalInts> localInts;
  std::array<char, kLocalChars> localChars;
  std::int32_t* ints = localInts.data();
  char* chars = localChars.data();
  Handle intArray = 0, charArray = 0;
  if (nInt > kLocalInts &&
      records::heldArray(f, intArray, [&] { return giali4(nInt, intArray, ints, f.status); }))
    return f.fail();
  if (nText > kLocalChars / kTextItem && records::heldArray(f, charArray, [&] {
        return gialcn(nText, kTextItem, charArray, chars, f.status);
      }))
    return f.fail();
  std::int32_t nRead = 0, nTextRead = 0;
  if (gmdrdv(model, e, rel::kRecordFreeText, defined, nRead, ints, nR4, nullptr, nR8, nullptr,
             nTextRead, Text{chars, kTextItem}, f.status))
    return f.fail();
  const std::int32_t n = std::clamp(nRead, 0, nInt);
  const std::int32_t total = kTextItem * std::clamp(nTextRead, 0, nText);
  count = n;

  LineStacks out(lengths, lines);
  if (out.create(f, frame::OnError::Freed)) return f.fail();
  std::int32_t offset = 0, pushed = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    Line line;
    line.length = std::clamp(ints[i], 0, std::min(kLineLength, total - offset));
    std::copy_n(chars + offset, line.length, line.chars.data());
    if (out.push(f, line, pushed)) return f.fail();
    offset += line.length;
  }
  if (f.releaseArray(intArray) || f.releaseArray(charArray)) return f.fail();
  return f.done();
}

namespace {

// The coordinate code at the end of a free text's name.
enum class NoteKind : std::uint8_t {
  Coordinates,        // "X", "Y" or "Z" and a digit: values of the noted element
  OwnerIdentifier,    // "FI": the identifier of the free text's owner
  ElementIdentifier,  // "I1": the identifier of the noted element
};

constexpr std::int32_t kNameLength = 8;
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAxes = "XYZ";
// The characters a value's decimal separator is searched for, in this order.
constexpr std::string_view kSeparatorsSearched = ".,/:()\"<>X*;+{}_";
static_assert(kSeparatorsSearched.size() == 16);
// The labels of the components X, Y and Z, two characters each.
constexpr std::array<std::string_view, 3> kLabels = {"X=", "Y=", "Z="};
constexpr std::int32_t kLabelWidth = 2;
constexpr std::int32_t kMaxComponents = 3;

// The components a coordinate code shows, by the characters that end it.
struct ComponentRow {
  std::int32_t from;       // the position from the end (L - from) the characters start at
  std::string_view chars;  // "" for any character
  std::array<std::int32_t, kMaxComponents> components;  // 0 X, 1 Y, 2 Z
  std::int32_t count;
  bool labelled;
};
constexpr std::array<ComponentRow, 7> kComponentRows = {{
    {3, "XYZ", {0, 1, 2}, 3, true},
    {2, "XY", {0, 1, 0}, 2, true},
    {2, "YZ", {1, 2, 0}, 2, true},
    {2, "ZX", {2, 0, 0}, 2, true},
    {1, "X", {0, 0, 0}, 1, false},
    {1, "Y", {1, 0, 0}, 1, false},
    {1, "", {2, 0, 0}, 1, false},
}};

// Where the coordinates of an element come from, by its host type: the positions (from 1) of
// X, Y and Z in its girmat record. A circle shows its centre.
struct CoordinateRow {
  std::int32_t type;
  std::array<std::int32_t, 3> values;
};
constexpr std::array<CoordinateRow, 5> kCoordinateRows = {{
    {type::kPoint, {1, 2, 3}},
    {type::kLine, {6, 7, 8}},
    {type::kPlane, {1, 4, 7}},
    {type::kCircle, {1, 2, 3}},
    {21, {6, 7, 8}},
}};

// What the name's code asks for.
struct NameCode {
  NoteKind kind = NoteKind::Coordinates;
  std::int32_t indent = 0;     // g: blanks before the value or identifier
  std::int32_t decimals = -1;  // q
  const ComponentRow* row = nullptr;
};

// The character at position `pos` (from 1) of the first `length` of `t`; a blank outside.
char at(TextIn t, std::int32_t length, std::int32_t pos) {
  return pos >= 1 && pos <= length ? t.chars[pos - 1] : ' ';
}
bool endsWith(TextIn t, std::int32_t length, std::int32_t from, std::string_view chars) {
  for (std::size_t i = 0; i < chars.size(); ++i)
    if (at(t, length, length - from + static_cast<std::int32_t>(i)) != chars[i]) return false;
  return true;
}
bool isAxis(char c) { return kAxes.find(c) != std::string_view::npos; }

// The value of digit `c` plus 1, or 0 when it is none (crcind over the digits).
int digitOf(Frame& f, char c, std::int32_t& digit) {
  const std::int32_t n = static_cast<std::int32_t>(kDigits.size()), one = 1;
  return crcind(TextIn{kDigits}, n, TextIn{&c, 1}, one, digit, f.status);
}

// The coordinate code of `name`; `found` is false when it has none (no note).
int parseName(Frame& f, TextIn name, bool& found, NameCode& code) {
  found = false;
  std::int32_t length = 0;
  const std::int32_t width = kNameLength;
  if (crcsup(name, width, length, f.status)) return kFailed;
  const std::int32_t last = length;
  if (last < 4) return kGoOn;
  if (at(name, last, last - 3) != '$' && !(last >= 5 && at(name, last, last - 4) == '$'))
    return kGoOn;
  std::int32_t digit = 0;
  const char indentChar = at(name, last, last - 2);
  if (digitOf(f, indentChar, digit)) return kFailed;
  if (digit == 0 && !isAxis(indentChar)) return kGoOn;
  code.indent = digit > 0 ? digit - 1 : 0;
  if (isAxis(at(name, last, last - 1))) {
    if (digitOf(f, at(name, last, last), digit)) return kFailed;
    if (digit == 0) return kGoOn;
    code.kind = NoteKind::Coordinates;
    code.decimals = digit - 1;
    for (const ComponentRow& r : kComponentRows)
      if (endsWith(name, last, r.from, r.chars)) {
        code.row = &r;
        break;
      }
  } else if (endsWith(name, last, 1, "FI")) {
    code.kind = NoteKind::OwnerIdentifier;
  } else if (endsWith(name, last, 1, "I1")) {
    code.kind = NoteKind::ElementIdentifier;
  } else {
    return kGoOn;
  }
  found = true;
  return kGoOn;
}

// How many characters the free text's own coordinate code takes off its end.
std::int32_t headerCut(TextIn text, std::int32_t length) {
  if (endsWith(text, length, 4, "$XYZ")) return 5;
  if (endsWith(text, length, 3, "$XY") || endsWith(text, length, 3, "$YZ") ||
      endsWith(text, length, 3, "$ZX"))
    return 4;
  if (at(text, length, length - 3) == '$' &&
      (endsWith(text, length, 1, "FI") || endsWith(text, length, 1, "I1") ||
       isAxis(at(text, length, length - 1))))
    return 4;
  return 0;
}

// One call of t3gxnch.
struct Note {
  Note(Frame& frame, const Model& m, Element t, Element p)
      : f(frame), model(m), tolerance(t), partner(p) {}

  Frame& f;
  const Model& model;
  Element tolerance;
  Element partner;
  NameCode code;
  Element owner = 0;
  Element target = 0;  // a datum target's element, when the name label is paired with one
  Line header;
  std::array<Line, kMaxComponents> lines;
  std::int32_t nLines = 0;
  bool labelled = false;

  // Step by step; `made` is false when no note is made.
  int compose(bool& made) {
    made = false;
    std::int32_t count = 0, word = 0;
    Text8 name;
    Text16 text, font;
    if (gt3rnoa(model, tolerance, count, name, text, font, word, f.status)) return kFailed;
    if (count <= 0) return kGoOn;
    bool found = false;
    if (parseName(f, name, found, code)) return kFailed;
    if (!found) return kGoOn;
    if (partner != 0) {
      records::WholeRecord r;
      if (r.read(model, partner, f.status)) return kFailed;
      if (r.type == kTypeDatum && targetBase(r.subtype) != 0) target = records::recordInt(r, 1);
    }
    records::WholeRecord own;
    if (own.read(model, tolerance, f.status)) return kFailed;
    owner = own.owner;
    readHeader(own);

    switch (code.kind) {
      case NoteKind::Coordinates: {
        bool placed = false;
        if (coordinates(placed)) return kFailed;
        if (!placed) return kGoOn;
        break;
      }
      case NoteKind::OwnerIdentifier:
        if (identifier(owner)) return kFailed;
        break;
      case NoteKind::ElementIdentifier: {
        Element e = 0;
        if (noted(e) || identifier(e)) return kFailed;
        break;
      }
    }
    const std::int32_t indent = labelled ? code.indent + kLabelWidth : code.indent;
    std::int32_t widest = 0;
    for (std::int32_t j = 0; j < nLines; ++j) {
      Line& l = lines[static_cast<std::size_t>(j)];
      l.length = std::min(l.length + indent, kLineLength);
      widest = std::max(widest, l.length);
    }
    for (std::int32_t j = 0; j < nLines; ++j) lines[static_cast<std::size_t>(j)].length = widest;
    made = true;
    return kGoOn;
  }

  // The header: the free text's own text without its coordinate code. Its length is taken as
  // at most 132 and at most the characters of its texts.
  void readHeader(const records::WholeRecord& r) {
    const TextIn t{r.texts.chars, kTextItem * std::clamp(r.nStr, 0, kRecordTexts)};
    const std::int32_t length =
        std::clamp(records::recordInt(r, 1), 0, std::min(kLineLength, t.len));
    header.length = std::max(length - headerCut(t, length), 0);
    std::copy_n(t.chars, header.length, header.chars.data());
  }

  // The element noted: the datum target's, else the owner's first component.
  int noted(Element& e) {
    e = target;
    if (e != 0) return kGoOn;
    Handle list = 0;
    std::int32_t n = 0;
    const std::int32_t key = 0;
    if (records::heldList(f, list, [&] { return gt3rcs(model, owner, key, n, list, f.status); }) ||
        records::firstOf(f, list, e))
      return kFailed;
    if (e != 0) return kGoOn;
    f.status = 0;  // an owner without components: the default code
    return kFailed;
  }

  // The coordinate lines; `placed` is false when the element's coordinates cannot be had.
  int coordinates(bool& placed) {
    placed = false;
    Element e = 0;
    if (noted(e)) return kFailed;
    std::array<double, 3> xyz{};
    if (valuesOf(e, xyz, placed)) return kFailed;
    if (!placed) return kGoOn;
    const ComponentRow& row = *code.row;
    labelled = row.labelled;
    const std::int32_t indent = labelled ? code.indent + kLabelWidth : code.indent;
    std::array<std::int32_t, kMaxComponents> columns{};
    for (std::int32_t j = 0; j < row.count; ++j) {
      Line& l = lines[static_cast<std::size_t>(j)];
      const std::int32_t c = row.components[static_cast<std::size_t>(j)];
      const std::int32_t room = kLineLength - indent;
      if (t3gfrch(model, xyz[static_cast<std::size_t>(c)], code.decimals, room, l.from(indent),
                  l.length) != kGoOn)
        return kFailed;
      if (!labelled) continue;
      if (separatorColumn(l, indent, columns[static_cast<std::size_t>(j)])) return kFailed;
      std::copy_n(kLabels[static_cast<std::size_t>(c)].data(), kLabelWidth,
                  l.chars.data() + indent - kLabelWidth);
    }
    nLines = row.count;
    if (labelled) alignSeparators(indent, columns);
    return kGoOn;
  }

  // X, Y and Z of `e` by its host type, or from the sibling; `placed` false when it has none.
  int valuesOf(Element e, std::array<double, 3>& xyz, bool& placed) {
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
    for (const CoordinateRow& row : kCoordinateRows) {
      if (row.type != type) continue;
      std::array<double, kElementRecordMax> record{};
      std::int32_t count = 0;
      if (girmat(model, e, count, record.data(), f.status)) return kFailed;
      for (std::size_t i = 0; i < xyz.size(); ++i)
        xyz[i] = record[static_cast<std::size_t>(row.values[i] - 1)];
      placed = true;
      return kGoOn;
    }
    std::int32_t flag = 0, work = 0;
    if (t3gqcv1(model, e, flag, work, xyz.data(), f.status)) {
      f.forgive();  // an element the sibling cannot place gives no note
      flag = 0;
    }
    placed = flag == 1;
    return kGoOn;
  }

  // The position of the value's decimal separator on line `l`, or the one after its end.
  int separatorColumn(const Line& l, std::int32_t indent, std::int32_t& column) {
    const std::int32_t n = indent + l.length, one = 1;
    for (const char c : kSeparatorsSearched) {
      std::int32_t pos = 0;
      if (crcind(TextIn{l.chars.data(), n}, n, TextIn{&c, 1}, one, pos, f.status)) return kFailed;
      if (pos > 0) {
        column = pos;
        return kGoOn;
      }
    }
    column = n + 1;
    return kGoOn;
  }

  // The values shifted right so that their separators stand in one column.
  void alignSeparators(std::int32_t indent, const std::array<std::int32_t, 3>& columns) {
    const std::int32_t m = *std::max_element(columns.begin(), columns.begin() + nLines);
    for (std::int32_t j = 0; j < nLines; ++j) {
      Line& l = lines[static_cast<std::size_t>(j)];
      const std::int32_t by = m - columns[static_cast<std::size_t>(j)];
      if (by <= 0) continue;
      const std::int32_t kept = std::min(l.length, kLineLength - indent - by);
      char* value = l.chars.data() + indent;
      std::copy_backward(value, value + kept, value + by + kept);
      std::fill_n(value, by, ' ');
      l.length = kept + by;
    }
  }

  // One line: the identifier of `e` after the indent.
  int identifier(Element e) {
    Line& l = lines[0];
    std::int32_t length = 0;
    if (giride(model, e, length, l.from(code.indent), f.status)) return kFailed;
    l.length = significantLength(
        TextIn{l.chars.data() + code.indent, std::clamp(length, 0, kLineLength - code.indent)});
    nLines = 1;
    return kGoOn;
  }

  // The lines pushed: the header first as a line of its own before labelled lines (when it is
  // not empty), else in front of the one line.
  int output(LineStacks& out, std::int32_t& count) {
    if (labelled) {
      if (header.length > 0 && out.push(f, header, count)) return kFailed;
    } else {
      Line& l = lines[0];
      const std::int32_t kept = std::min(l.length, kLineLength - header.length);
      std::copy_backward(l.chars.data(), l.chars.data() + kept,
                         l.chars.data() + header.length + kept);
      std::copy_n(header.chars.data(), header.length, l.chars.data());
      l.length = header.length + kept;
    }
    for (std::int32_t j = 0; j < nLines; ++j)
      if (out.push(f, lines[static_cast<std::size_t>(j)], count)) return kFailed;
    return kGoOn;
  }
};

}  // namespace

// The coordinate note of free-text tolerance `tolerance`, when its name ends in a coordinate
// code: its header, then the values or the identifier the code asks for, as a stack of line
// lengths and a parallel stack of 132-character lines with their count. `partner` is the element
// the tolerance's name label is paired with (0: none); a datum target gives its target element.
// No note: count 0 and no stacks. The stacks are the caller's on both exits, with the count of
// lines pushed before a failure.
int t3gxnch(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& partner,
            std::int32_t& count, std::int32_t& lengths, std::int32_t& lines, std::int32_t& err) {
  Frame f(spec("t3gxnch"), err);
  const Element t = tolerance, p = partner;  // read before the outputs, which may share them
  count = lengths = lines = 0;
  if (f.selectPool()) return f.fail();
  Note note(f, model, t, p);
  bool made = false;
  if (note.compose(made)) return f.fail();
  if (!made) return f.done();
  LineStacks out(lengths, lines);
  if (out.create(f, frame::OnError::Kept) || note.output(out, count)) return f.fail();
  return f.done();
}

namespace {

// The text slot of an annotation: slot 1, part 0.
constexpr std::int32_t kTextSlot = 1, kTextPart = 0;
constexpr std::int32_t kFirstPiece = 1;
constexpr std::int32_t kFrameKindText = 1;
// A copied text stands in the fixed frame: origin (0, 0, 0), axes (1, 0, 0) and (0, 1, 0).
constexpr std::array<double, 9> kCopyFrame = {0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr std::int32_t kLabels8 = 8, kLabelLength = 20, kFontLength = 16;

// The new text annotation made with the first line; an auxiliary element it comes with is
// erased.
int createCopy(Frame& f, const Model& model, definition::Journal& j, const Line& line,
               Element& text) {
  const std::array<std::int32_t, 3> block = {1, 3, 1};
  const std::array<std::int32_t, 2> positionFlags = {1, 1};
  const std::array<double, 2> position = {0.0, 0.0};
  const std::array<std::int32_t, kLabels8> labelLengths{};
  const FixedText<kLabels8 * kLabelLength> labels;
  const FixedText<kFontLength> font;
  const std::int32_t kind = kFrameKindText, none = 0;
  const double zero = 0.0;
  Element auxiliary = 0;
  const int made =
      gycte3b(model, kind, block.data(), none, zero, positionFlags.data(), position.data(), zero,
              none, line.length, TextIn{line.chars.data(), kLineLength}, none, zero, font.in(),
              none, labelLengths.data(), TextIn{labels.chars, kLabelLength}, kCopyFrame.data(),
              auxiliary, text, f.status);
  const int kept = j.made(made, definition::wrote::kElement, text, text);
  if (auxiliary == 0) return kept;
  // Taken back with the text on failure, erased at once otherwise.
  if (kept != kGoOn) return j.made(kept, definition::wrote::kElement, auxiliary, auxiliary);
  return gieras(model, auxiliary, f.status);
}

}  // namespace

// Copies the text annotation `source`, line by line, into a new text annotation, linked from
// `linkOwner` with class 201 unless it is 0. The new text is 0 when the source has no lines. A
// line of more than one part cannot be copied: 18100. On failure the copy and its link are
// erased and the new text is 0.
int t3gwtxc(const std::int32_t& model, const std::int32_t& source, const std::int32_t& linkOwner,
            std::int32_t& text, std::int32_t& err) {
  Frame f(spec("t3gwtxc"), err);
  const Element from = source, holder = linkOwner;  // read before the output
  text = 0;
  if (f.selectPool()) return f.fail();
  definition::Journal j(f, model);
  std::int32_t n = 0;
  if (gynaxi(model, from, kTextSlot, kTextPart, n, f.status)) return f.fail();
  Element copy = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t parts = 0;
    if (gynaix(model, from, kTextSlot, kTextPart, i, parts, f.status)) return j.failed();
    if (parts > 1) return j.failed(code::kInternal);
    const std::array<std::int32_t, 4> cell = {kTextSlot, kTextPart, i, kFirstPiece};
    Line line;
    if (gyraxa(model, from, cell.data(), line.length, Text{line.chars.data(), kLineLength},
               f.status))
      return j.failed();
    line.length = std::clamp(line.length, 0, kLineLength);
    if (i == 1) {
      if (createCopy(f, model, j, line, copy)) return j.failed();
      continue;
    }
    const std::array<std::int32_t, 4> previous = {kTextSlot, kTextPart, i - 1, kFirstPiece};
    const std::int32_t newLine = 1, afterLine = 1;
    if (gymaxc(model, copy, previous.data(), newLine, afterLine, line.length,
               TextIn{line.chars.data(), kLineLength}, f.status))
      return j.failed();
  }
  if (holder != 0 && copy != 0) {
    LinkId link = 0;
    const std::int32_t cls = rel::kLinkCopiedText, shading = 0;
    const int linked = gmlecr(model, holder, cls, copy, link, f.status);
    if (j.made(linked, definition::wrote::kHostLink, holder, link) ||
        gicsha(model, copy, shading, f.status))
      return j.failed();
  }
  text = copy;
  return f.done();
}

}  // namespace gdt
