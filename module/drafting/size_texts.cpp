// The texts t3gmgdt writes for datum targets and labels, size tolerances and free texts.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "drafting/frame_text.hpp"
#include "drafting/number_format.hpp"
#include "drafting/parameters.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"

namespace gdt::drafting::frame_text {
namespace {

// The codes of these compositions.
constexpr Code kNoLabelFrame = 18102;    // no declaration entry 1, or the settings refused
constexpr Code kNoEnvelopeFont = 18145;  // the font "CHR_QTES" does not exist
constexpr Code kNoSizeDisplay = 18146;   // no entry of table kind 4 suits the size tolerance
constexpr Code kFrameNameRefused = 18194;
constexpr Code kNoFreeTextFrame = 18196;  // no declaration entry 2
constexpr Code kNoValueFrame = 18197;     // no declaration entry 1 for a framed size value

// The declaration entries (table kind 1) that name the frames.
constexpr std::int32_t kLabelFrameEntry = 1;
constexpr std::int32_t kFreeTextFrameEntry = 2;

// Frame kinds of a text annotation's settings.
constexpr std::int32_t kNoFrame = 1;
constexpr std::int32_t kFramed = 2;

// A datum label of at most this many characters stays without a frame.
constexpr std::int32_t kShortLabel = 2;
// A datum target shows at most two sizes.
constexpr std::int32_t kMaxTargetSizes = 2;

// Fonts looked up by name.
constexpr std::string_view kProjectedZoneFont = "CHR_QTIS";
constexpr std::string_view kEnvelopeFont = "CHR_QTES";

// Composed cell texts and numbers.
constexpr std::int32_t kTextRoom = 70;
constexpr std::int32_t kAllDecimals = 7;
constexpr std::int32_t kIntegerDigits = 103;  // bcnv: an integer, left-aligned, blank-padded
constexpr std::int32_t kDigitsRoom = 20;
constexpr std::int32_t kTextLength = kToleranceTextLength;

// gymaxc: a = 3 adds a piece before the addressed one; a = 1 adds a piece after it (b = 0) or a
// line after the addressed line (b = 1).
constexpr std::int32_t kBefore = 3;
constexpr std::int32_t kAfter = 1;
constexpr std::int32_t kSamePiece = 0;
constexpr std::int32_t kNewLine = 1;

// gyadwc: the side word of a cell added before the value, and after it.
constexpr std::int32_t kSideBefore = 1;
constexpr std::int32_t kSideAfter = 2;

// The value slots of a dimension and the parts these texts go into.
constexpr std::int32_t kSlot1 = 1;
constexpr std::int32_t kSlot2 = 2;
constexpr std::int32_t kPrefixPart = 1;
constexpr std::int32_t kSuffixPart = 2;
constexpr std::int32_t kNotePart = 4;
constexpr std::int32_t kSlotParts = 10;
constexpr std::int32_t kPartExists = 2;  // gyxdvx

// The value of a dimension whose frame is read and written; the frame word gymdvg is given.
constexpr std::int32_t kFirstValue = 1;
constexpr std::int32_t kValueFrameWord = 2;
constexpr std::int32_t kValueFrameName = 160;  // gyrdvg

// gymdto: the word it is given, and the flag of a subtype-5 size tolerance.
constexpr std::int32_t kDisplayWord = 1;
constexpr std::int32_t kSizeSubtype5 = 5;

// The frame settings of a text annotation, at the cell (1, 0, 0, 0).
constexpr std::array<std::int32_t, 4> kSettingsCell{1, 0, 0, 0};

// A text composed for one cell.
using CellText = Composed<kTextRoom>;

[[nodiscard]] std::string_view trimmed(std::string_view s) {
  const std::size_t n = s.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view{} : s.substr(0, n + 1);
}

[[nodiscard]] std::string_view recordText(const Call& c, std::int32_t i) {
  return c.record.strs.text(i);
}

// The current standard, read once per composition.
class Standard {
 public:
  // Whether the standard is ANSI or ASME (`american`), or ASME alone.
  [[nodiscard]] int american(Call& c, bool& yes) {
    if (read(c)) return kFailed;
    yes = american_;
    return kGoOn;
  }
  [[nodiscard]] int asme(Call& c, bool& yes) {
    if (read(c)) return kFailed;
    yes = asme_;
    return kGoOn;
  }

 private:
  [[nodiscard]] int read(Call& c) {
    if (read_) return kGoOn;
    if (readStandard(c, american_, asme_)) return kFailed;
    read_ = true;
    return kGoOn;
  }
  bool read_ = false, american_ = false, asme_ = false;
};

// "IASHAU" values `which` := "UGEHAU", in one write of the 12 values when any of them differs.
[[nodiscard]] int heightsToGeneral(Call& c, std::initializer_list<std::size_t> which) {
  std::array<double, 1> general{};
  std::array<double, 12> heights{};
  if (drafting::read(c.model, param::kUgehau, general, c.f.status)) return kFailed;
  if (drafting::read(c.model, param::kIashau, heights, c.f.status)) return kFailed;
  bool differs = false;
  for (const std::size_t k : which) {
    if (heights[k - 1] == general[0]) continue;
    heights[k - 1] = general[0];
    differs = true;
  }
  return differs ? drafting::write(c.model, param::kIashau, heights, c.f.status) : kGoOn;
}

// "UGRAPH" value `k` := `font`, when it differs or `always`.
[[nodiscard]] int fontNumber(Call& c, std::size_t k, std::int32_t font, bool always = false) {
  std::array<std::int32_t, 12> graph{};
  if (drafting::read(c.model, param::kUgraph, graph, c.f.status)) return kFailed;
  if (!always) {
    bool written = false;
    return drafting::forceValue(c.model, param::kUgraph, graph, k, font, written, c.f.status);
  }
  graph[k - 1] = font;
  return drafting::write(c.model, param::kUgraph, graph, c.f.status);
}

// "UGRAPH" value `k` := "UNMGEC", the default font of the cells.
[[nodiscard]] int defaultFont(Call& c, std::size_t k) {
  std::array<std::int32_t, 1> font{};
  if (drafting::read(c.model, param::kUnmgec, font, c.f.status)) return kFailed;
  return fontNumber(c, k, font[0]);
}

// Where a text goes into a part that exists: before its first piece, after the last piece of its
// last line, or on a new line after its last line.
enum class Place : std::uint8_t { First, AfterLast, LineAfterLast };

// Writes `text` into part `part` of value slot `slot` at `place` when that part exists; else adds
// part `part` with one cell `fresh` (gyadwc, side word `side`). `line` is the line of the part
// the text went to.
[[nodiscard]] int writeInPart(Call& c, std::int32_t slot, std::int32_t part, Place place,
                              std::string_view text, std::int32_t side, std::string_view fresh,
                              std::int32_t& line) {
  std::array<std::int32_t, kSlotParts> parts{};
  if (gyxdvx(c.model, c.annotation, slot, parts.data(), c.f.status)) return kFailed;
  if (parts[static_cast<std::size_t>(part - 1)] != kPartExists) {
    line = 1;
    const auto n = static_cast<std::int32_t>(fresh.size());
    return gyadwc(c.model, c.annotation, side, part, n, TextIn(fresh), c.f.status);
  }
  std::array<std::int32_t, 4> cell{slot, part, 1, 1};
  std::int32_t a = kBefore, b = kSamePiece;
  line = 1;
  if (place != Place::First) {
    std::int32_t lines = 0, pieces = 0;
    if (gynaxi(c.model, c.annotation, slot, part, lines, c.f.status)) return kFailed;
    if (gynaix(c.model, c.annotation, slot, part, lines, pieces, c.f.status)) return kFailed;
    cell[2] = lines;
    cell[3] = pieces;
    a = kAfter;
    b = place == Place::LineAfterLast ? kNewLine : kSamePiece;
    line = place == Place::LineAfterLast ? lines + 1 : lines;
  }
  const auto n = static_cast<std::int32_t>(text.size());
  return gymaxc(c.model, c.annotation, cell.data(), a, b, n, TextIn(text), c.f.status);
}
[[nodiscard]] int writeInPart(Call& c, std::int32_t slot, std::int32_t part, Place place,
                              std::string_view text, std::int32_t side, std::string_view fresh) {
  std::int32_t line = 0;
  return writeInPart(c, slot, part, place, text, side, fresh, line);
}

// The frame settings of a text annotation (gyrafs and gymafs at the cell (1, 0, 0, 0)).
struct FrameSettings {
  std::int32_t kind = 0;
  Text16 name;
  std::int32_t word = 0;
  double value1 = 0.0;
  std::int32_t value2 = 0;

  [[nodiscard]] int read(Call& c) {
    return gyrafs(c.model, c.annotation, kSettingsCell.data(), kind, name, word, value1, value2,
                  c.f.status);
  }
  [[nodiscard]] int write(Call& c) const {
    return gymafs(c.model, c.annotation, kSettingsCell.data(), kind, name, word, value1, value2,
                  c.f.status);
  }
  // An annotation without a frame takes the standard's frame values ("SENCEP", "SENCCO").
  [[nodiscard]] int framed(Call& c) {
    if (kind == kNoFrame) {
      std::array<double, 1> spacing{};
      std::array<std::int32_t, 1> code{};
      if (drafting::read(c.model, param::kSencep, spacing, c.f.status)) return kFailed;
      if (drafting::read(c.model, param::kSencco, code, c.f.status)) return kFailed;
      value1 = spacing[0];
      value2 = code[0];
    }
    kind = kFramed;
    return kGoOn;
  }
};

// The declaration entry numbered `number`; `found` false when there is none.
[[nodiscard]] int declarationEntry(Call& c, std::int32_t number, bool& found, Text16& name) {
  std::int32_t answer = 0, cursor = 0;
  if (t3gxfrm(c.model, number, answer, name, cursor, c.f.status)) return kFailed;
  found = answer != 0;
  return kGoOn;
}

// ---- Datum targets and labels ----

// The size text of a datum target: its sizes with the decimals of the current precision and no
// trailing zeros, "X" between two.
[[nodiscard]] int targetSizes(Call& c, std::int32_t n) {
  const std::int32_t sizes = std::min(n, kMaxTargetSizes);
  const std::int32_t zoneShape = sizes == 1 ? 2 : 1;
  const std::array<double, 2> unit{1.0, 1.0};
  double precision = 1.0;
  if (t3grpre(c.model, unit, precision, c.f.status)) {
    c.f.forgive();
    precision = 1.0;
  }
  // A precision that is none counts as 1; the decimals of bcnv at most.
  if (!(precision > 0.0)) precision = 1.0;
  std::int32_t decimals = 0;
  for (double p = precision; p < 0.9 && decimals < kAllDecimals; p *= 10) ++decimals;

  CellText text;
  for (std::int32_t k = 1; k <= sizes; ++k) {
    CellText size;
    size.append(c.model, recordReal(c, k), decimals);
    std::string_view s = size.view();
    if (s.find('.') != std::string_view::npos) {
      while (!s.empty() && (s.back() == '0' || s.back() == '.')) {
        const bool point = s.back() == '.';
        s.remove_suffix(1);
        if (point) break;
      }
      if (s.empty()) s = "0";
    }
    text.append(s);
    if (k == 1 && sizes >= 2) text.append("X");
  }
  return gyatdc(c.model, c.annotation, zoneShape, text.length, text.text, c.f.status);
}

// The frame of a datum label longer than two characters: the frame of declaration entry 1.
[[nodiscard]] int labelFrame(Call& c) {
  if (static_cast<std::int32_t>(trimmed(recordText(c, 1)).size()) <= kShortLabel) return kGoOn;
  FrameSettings s;
  if (s.read(c)) return kFailed;
  bool found = false;
  Text16 entry;
  if (declarationEntry(c, kLabelFrameEntry, found, entry)) return kFailed;
  if (found) s.name = entry;
  else c.defer(kNoLabelFrame);
  if (s.framed(c)) return kFailed;
  if (s.write(c)) {
    c.f.forgive();
    c.defer(kNoLabelFrame);
  }
  return kGoOn;
}

// ---- Size tolerances ----

// The entry of table kind 4 a size tolerance is shown under: the one at "UNMDTE" first (none for
// a cursor of 0 or below), then the table from its first entry. `found` false when none suits.
[[nodiscard]] int sizeDisplay(Call& c, Text16& name, bool& found) {
  std::array<std::int32_t, 1> start{};
  if (drafting::read(c.model, param::kUnmdte, start, c.f.status)) return kFailed;
  const bool labelled = c.record.nStr > 0;
  const auto suits = [&](std::int32_t at, bool& yes) {
    std::array<std::int32_t, 2> pair{};
    if (gybtdt(c.model, at, name, pair.data(), c.f.status)) return kFailed;
    const std::int32_t k = pair[0], f = pair[1];
    yes = labelled ? (f != 0 || k == 5) : (f == 0 && k >= 1 && k <= 4);
    return kGoOn;
  };
  std::int32_t cursor = 0;
  return drafting::walkTable(kSizeDisplays, start[0], start[0] > 0, cursor, found, c.f.status,
                             suits);
}

// The value mode: the tolerance values under their display entry, the projected zone's note
// (no integers) or the envelope note.
[[nodiscard]] int sizeValues(Call& c, Standard& standard) {
  const ToleranceDefinition& r = c.record;
  bool american = false;
  if (standard.american(c, american)) return kFailed;
  const std::int32_t envelopeWord = recordInt(c, 1);
  const bool envelope =
      r.nInt > 0 && ((american && envelopeWord == 0) || (!american && envelopeWord == 1));
  if (r.nInt > 0) {
    const Text8 label(r.nStr > 0 ? recordText(c, 1) : std::string_view{});
    std::array<double, 2> values{recordReal(c, 2), recordReal(c, 1)};
    if (r.nInt >= 2 && recordInt(c, 2) == 1 && r.subtype != 2 && r.subtype != 5)
      values = {recordReal(c, 2) / 2, recordReal(c, 1) / 2};
    Text16 entry;
    bool found = false;
    if (sizeDisplay(c, entry, found)) return kFailed;
    if (!found) return c.f.raise(kNoSizeDisplay);
    const std::int32_t subtype5 = r.subtype == kSizeSubtype5 ? 1 : 0;
    if (gymdto(c.model, c.annotation, subtype5, kDisplayWord, entry, values.data(), label, label,
               c.f.status))
      return kFailed;
  } else if (american) {
    // The projected zone.
    if (heightsToGeneral(c, {2})) return kFailed;
    if (writeInPart(c, kSlot1, kSuffixPart, Place::First, "MIN", kSideAfter, "MIN")) return kFailed;
  } else {
    bool exists = false;
    std::int32_t font = 0;
    if (lookUpFont(c, kProjectedZoneFont, exists, font)) return kFailed;
    if (exists && fontNumber(c, 1, font)) return kFailed;
    if (heightsToGeneral(c, {1})) return kFailed;
    if (writeInPart(c, kSlot1, kPrefixPart, Place::AfterLast, " p ", kSideAfter, "p "))
      return kFailed;
  }
  if (!envelope) return kGoOn;
  if (american) {
    std::int32_t line = 0;
    if (writeInPart(c, kSlot1, kNotePart, Place::LineAfterLast, "PERFECT FORM AT", kSideAfter,
                    "PERFECT FORM AT", line))
      return kFailed;
    const std::array<std::int32_t, 4> next{kSlot1, kNotePart, line, 1};
    constexpr std::string_view kNote = "MMC NOT REQUIRED";
    return gymaxc(c.model, c.annotation, next.data(), kAfter, kNewLine,
                  static_cast<std::int32_t>(kNote.size()), TextIn(kNote), c.f.status);
  }
  bool exists = false;
  std::int32_t font = 0;
  if (lookUpFont(c, kEnvelopeFont, exists, font)) return kFailed;
  if (!exists) {
    c.defer(kNoEnvelopeFont);
    return kGoOn;
  }
  if (fontNumber(c, 2, font, true)) return kFailed;
  if (heightsToGeneral(c, {2})) return kFailed;
  return writeInPart(c, kSlot1, kSuffixPart, Place::First, "e ", kSideAfter, "e");
}

// The count prefix of a size tolerance on several features: " nX " after the last piece of
// part 1 ("nX " as a new cell).
[[nodiscard]] int countPrefix(Call& c) {
  FixedText<kDigitsRoom> digits;
  bcnv(static_cast<double>(c.supportWord), digits, kIntegerDigits, kDigitsRoom, 0);
  std::int32_t n = 0;
  if (crcsup(digits, kDigitsRoom, n, c.f.status)) return kFailed;
  CellText text;
  text.append(" ");
  text.append(digits.view().substr(0, static_cast<std::size_t>(std::clamp(n, 0, kDigitsRoom))));
  text.append("X ");
  if (defaultFont(c, 1)) return kFailed;
  if (heightsToGeneral(c, {1})) return kFailed;
  return writeInPart(c, kSlot1, kPrefixPart, Place::AfterLast, text.view(), kSideBefore,
                     text.view().substr(1));
}

// The text of a thread after its "M": " x " and the pitch, " - " and the class, then the further
// thread texts, within 70 characters.
CellText threadText(const Call& c) {
  const ToleranceDefinition& r = c.record;
  CellText t;
  if (r.nReal >= 3) {
    t.append(" x ");
    t.append(c.model, recordReal(c, 3), kAllDecimals);
  }
  if (const std::string_view cls = trimmed(recordText(c, 2));
      !cls.empty() && t.fits(3 + cls.size())) {
    t.append(" - ");
    t.append(cls);
  }
  std::int32_t last = 0;
  for (std::int32_t i = 3; i <= r.nStr; ++i)
    if (!trimmed(recordText(c, i)).empty()) last = i;
  if (last != 0) {
    for (std::int32_t i = 3; i <= last && t.fits(kTextLength); ++i) t.append(recordText(c, i));
    t.cut(static_cast<std::int32_t>(trimmed(t.view()).size()));
  }
  return t;
}

// A framed size value: the frame of declaration entry 1, of the kind the value's frame flags
// give.
[[nodiscard]] int valueFrame(Call& c) {
  FixedText<kValueFrameName> name;
  std::int32_t word = 0, a = 0, b = 0, cFlag = 0, d = 0;
  if (gyrdvg(c.model, c.annotation, kFirstValue, name, word, a, b, cFlag, d, c.f.status))
    return kFailed;
  const std::int32_t kind = a == 1 ? 1 : b == 2 ? 4 : cFlag == 2 ? 3 : d == 2 ? 2 : a;
  bool found = false;
  Text16 entry;
  if (declarationEntry(c, kLabelFrameEntry, found, entry)) return kFailed;
  if (!found) {
    c.defer(kNoValueFrame);
    return kGoOn;
  }
  if (gymdvg(c.model, c.annotation, kFirstValue, kValueFrameWord, entry, kind, c.f.status)) {
    c.f.forgive();
    c.deferNamed(kFrameNameRefused, entry);
  }
  return kGoOn;
}

// The choice mode: the texts a ChoiceKeyword asks for.
[[nodiscard]] int sizeChoice(Call& c, Standard& standard) {
  const ToleranceDefinition& r = c.record;
  const std::string_view keyword = recordText(c, 1);
  if (r.nStr == 0 || keyword == choice::kFrame) return valueFrame(c);
  const bool parenthesis = keyword == choice::kParenthesis, thread = keyword == choice::kThread;
  const bool minimum = keyword == choice::kMinimum, maximum = keyword == choice::kMaximum;
  if (!parenthesis && !thread && !minimum && !maximum) return kGoOn;
  if (heightsToGeneral(c, {1, 2})) return kFailed;
  if (defaultFont(c, 1)) return kFailed;
  if (parenthesis) {
    if (writeInPart(c, kSlot1, kPrefixPart, Place::First, "(", kSideBefore, "(")) return kFailed;
    return writeInPart(c, kSlot2, kSuffixPart, Place::AfterLast, ")", kSideAfter, ")");
  }
  if (thread) {
    if (writeInPart(c, kSlot1, kPrefixPart, Place::AfterLast, "M", kSideBefore, "M"))
      return kFailed;
    const CellText t = threadText(c);
    if (t.length == 0) return kGoOn;
    return writeInPart(c, kSlot1, kSuffixPart, Place::First, t.view(), kSideAfter, t.view());
  }
  bool asme = false;
  if (standard.asme(c, asme)) return kFailed;
  const std::string_view text = minimum ? (asme ? "MIN" : " min.") : (asme ? "MAX" : " max.");
  return writeInPart(c, kSlot1, kSuffixPart, Place::First, text, kSideAfter, text);
}

}  // namespace

bool sizesCounted(const Call& c) {
  return c.record.type != kTypeDatum || targetBase(c.record.subtype) == 0 || recordInt(c, 2) >= 0;
}

int datumTexts(Call& c) {
  const bool target = targetBase(c.record.subtype) != 0;
  const std::int32_t n = target ? recordInt(c, 2) : 0;
  if (n != 0 ? targetSizes(c, n) : labelFrame(c)) return c.f.fail();
  return kGoOn;
}

int sizeTexts(Call& c) {
  const ToleranceDefinition& r = c.record;
  Standard standard;
  const bool choiceMode = r.nReal >= 1 && recordReal(c, 1) == 0.0 && recordReal(c, 2) == 0.0;
  if (!choiceMode && sizeValues(c, standard)) return c.f.fail();
  if (c.supportWord > 1 && countPrefix(c)) return c.f.fail();
  if (choiceMode && sizeChoice(c, standard)) return c.f.fail();
  return kGoOn;
}

int freeTextFrame(Call& c) {
  std::int32_t n = 0;
  Text8 name;
  Text16 text, font;
  std::int32_t word = 0;
  if (c.tolerance != 0 && gt3rnoa(c.model, c.tolerance, n, name, text, font, word, c.f.status))
    return c.f.fail();
  const bool named = n != 0 && text.chars[0] != ' ';
  if (!named && c.record.subtype != 1) return kGoOn;
  FrameSettings s;
  if (s.read(c) || s.framed(c)) return c.f.fail();
  bool found = false;
  Text16 entry;
  if (declarationEntry(c, kFreeTextFrameEntry, found, entry)) return c.f.fail();
  if (!found) c.defer(kNoFreeTextFrame);
  else s.name = n != 0 ? text : entry;
  if (s.write(c)) {
    c.f.forgive();
    c.deferNamed(kFrameNameRefused, s.name);
  }
  return kGoOn;
}

}  // namespace gdt::drafting::frame_text
