// The frame text composition (t3gmgdt): its entry, its drafting-context bracket, its copy of the
// record and its dispatch, and the frame lines and datum cells of geometric tolerances.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "drafting/drafting.hpp"
#include "drafting/frame_text.hpp"
#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/stubs.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace drafting::frame_text {

namespace {
constexpr std::int32_t kFontByName = 3;   // gybxfd: look a font up by its name
constexpr std::int32_t kFontMissing = 1;  // gybxfd: no such font
}  // namespace

int lookUpFont(Call& c, std::string_view name, bool& exists, std::int32_t& number) {
  const Text16 font(name);
  std::int32_t answer = 0;
  exists = false;
  number = 0;
  if (gybxfd(c.model, font, kFontByName, answer, number, c.f.status)) return kFailed;
  exists = answer != kFontMissing;
  if (!exists) number = 0;
  return kGoOn;
}

int readStandard(Call& c, bool& american, bool& asme) {
  std::array<Text16, 1> standard;
  american = asme = false;
  if (read(c.model, param::kUnmstd, standard, c.f.status)) return kFailed;
  american = americanStandard(standard[0].view());
  asme = asmeStandard(standard[0].view());
  return kGoOn;
}

}  // namespace drafting::frame_text

namespace {

using drafting::frame_text::Call;
using drafting::frame_text::Composed;
using drafting::frame_text::recordInt;
using drafting::frame_text::recordReal;
using frame::Frame;
using frame::spec;
namespace param = drafting::param;

constexpr std::int32_t kLineRoom = 70;       // the text of a frame line
constexpr std::int32_t kCellRoom = 160;      // the text of a datum cell
constexpr std::int32_t kReferenceRoom = 80;  // a datum-reference text
constexpr std::int32_t kDecimals = 7;        // every value is converted with as many

constexpr std::string_view kAmericanFont = "CHR_QTFT";
constexpr std::string_view kOtherFont = "CHR_QTIS";

constexpr std::int32_t kBuiltFromDatums = 2;  // gt3rts: datums built from other datums
constexpr std::int32_t kLabelledDatums = 10;  // gt3rts: datums of subtypes 1, 11, 12 and 13
constexpr std::int32_t kAsList = 1;           // gt3rts: the satellites as a list

constexpr std::int32_t kFirstLine = 1, kSecondLine = 2;
constexpr std::int32_t kShapeDefault = 1, kShapeWide = 2;      // ZoneShapeWord
constexpr std::int32_t kModifierText = 1, kModifierDrawn = 2;  // ModifierSymbolWord
constexpr std::int32_t kDatumPlain = 1, kDatumLabelled = 2;    // DatumCellWord
constexpr std::int32_t kSphericalZone = 11, kWideZone = 2;     // ZoneTypeCode (gt3xtz)
constexpr std::int32_t kRefinedClass = 32;                     // feature class refined to 32
// Feature kinds (the FeatureClass of the toleranced feature).
constexpr std::int32_t kSphericalKind = 1, kPlanarKind = 2, kCylindricalKind = 3;

constexpr char kSecondValueMark = static_cast<char>(239);  // after V2 of a type-2 subtype-3 zone
// Before the value of a spherical zone: "S" and the character 245.
constexpr std::array<char, 2> kSpherePrefixChars = {'S', static_cast<char>(245)};
constexpr std::string_view kSpherePrefix(kSpherePrefixChars.data(), 2);

// ModifierSymbolNumber by modifier index 1 to 5, and the one of ModifierCode 11.
constexpr std::array<std::int32_t, 5> kModifierSymbols = {33, 30, 31, 32, 0};
constexpr std::int32_t kModifier11Symbol = 34;
constexpr std::int32_t kProjectedSymbol = 33;  // a modifier below 10 with the "p" word

// The SymbolNumber of the second frame line, by effective subtype from 1.
constexpr std::array<std::int32_t, 7> kFormSymbols = {4, 3, 6, 5, 2, 1, 13};
constexpr std::array<std::int32_t, 10> kLocationSymbols = {11, 12, 10, 13, 14, 15, 2, 1, 20, 21};

// FeatureCodes of the owner of a cylindrical feature whose zone keeps the default shape, and those
// that give a feature of class 1 the wide one.
constexpr std::array<std::int32_t, 11> kCylindricalDefaultCodes = {130, 131, 230, 231, 232, 250,
                                                                   330, 333, 334, 335, 550};
constexpr std::array<std::int32_t, 6> kWideShapeCodes = {331, 332, 351, 352, 551, 552};

template <std::size_t N>
constexpr bool among(const std::array<std::int32_t, N>& values, std::int32_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

// Entry `k` (from 1) of a table, 0 outside it.
template <std::size_t N>
constexpr std::int32_t entry(const std::array<std::int32_t, N>& table, std::int32_t k) {
  return k >= 1 && k <= static_cast<std::int32_t>(N) ? table[static_cast<std::size_t>(k - 1)] : 0;
}

// The letter a datum modifier digit inserts before a hyphen (' ' for none).
constexpr char datumLetter(std::int32_t digit) {
  switch (digit) {
    case 2: return 'm';
    case 3: return 'l';
    case 4: return 's';
    default: return ' ';
  }
}

using LineText = Composed<kLineRoom>;

// A value as the drawing shows it.
LineText valueText(const Model& model, double value) {
  LineText t;
  t.append(model, value, kDecimals);
  return t;
}

// The working values of the frame lines of one call, and what is read at most once.
struct Lines {
  std::int32_t subtype = 0;  // the effective subtype
  bool thirdSuppressed = false;
  std::int32_t zoneShape = kShapeDefault;
  std::int32_t modifierWord = kModifierText, modifierSymbol = 0;
  bool spherical = false;
  double v1 = 0, v2 = 0, v3 = 0;
  bool fontForced = false;  // "UGRPRG" written by this call

  bool standardRead = false, american = false;
  bool secondMade = false;
  LineText second;        // V2's text
  bool sizeRead = false;  // data record 132 read, and its first double's text when it has one
  bool sizeFound = false;
  LineText size;
};

// Whether the current standard is ANSI/ASME ("UNMSTD", read once).
int american(Call& c, Lines& w, bool& yes) {
  if (!w.standardRead) {
    bool asme = false;
    if (drafting::frame_text::readStandard(c, w.american, asme)) return kFailed;
    w.standardRead = true;
  }
  yes = w.american;
  return kGoOn;
}

// The special-character font of the standard made "UGRPRG" when it exists and differs, which
// marks it forced; a font that does not exist changes nothing.
int chooseSpecialFont(Call& c, Lines& w) {
  bool ansi = false;
  if (american(c, w, ansi)) return kFailed;
  bool exists = false;
  std::int32_t number = 0;
  if (drafting::frame_text::lookUpFont(c, ansi ? kAmericanFont : kOtherFont, exists, number))
    return kFailed;
  if (!exists) return kGoOn;
  std::array<std::int32_t, 1> now{};
  if (drafting::read(c.model, param::kUgrprg, now, c.f.status)) return kFailed;
  bool written = false;
  if (drafting::forceValue(c.model, param::kUgrprg, now, 1, number, written, c.f.status))
    return kFailed;
  w.fontForced = written;
  return kGoOn;
}

// Effective subtype and the third value's suppression.
int effectiveSubtype(Call& c, Lines& w) {
  w.subtype = c.record.subtype;
  if (c.record.type != kTypeLocation || c.featureClass != 1 || c.record.nReal < 3) return kGoOn;
  if (w.subtype == 4 && c.featureKind == kPlanarKind) {
    bool ansi = false;
    if (american(c, w, ansi)) return kFailed;
    if (ansi) w.subtype = 8;
  }
  w.thirdSuppressed = w.subtype == 7 || w.subtype == 8;
  return kGoOn;
}

// The owner's FeatureCode (gt3rcl).
int featureCode(Call& c, std::int32_t& code) {
  std::int32_t featureClass = 0, featureCase = 0, flag = 0, work = 0;
  code = 0;
  return gt3rcl(c.model, c.owner, featureClass, featureCase, flag, code, work, c.f.status);
}

// The ZoneShapeWord. Type 2 reads its rule in record positions; for type 4 each rule that
// applies overrides the ones before. An owner or tolerance 0 is asked nothing.
int zoneShape(Call& c, Lines& w) {
  const ToleranceDefinition& r = c.record;
  if (r.type == kTypeForm) {
    if (r.nInt >= 2 && recordInt(c, 1) == 2 && recordInt(c, 2) == 1) w.zoneShape = kShapeWide;
    if (c.featureClass == kRefinedClass) w.zoneShape = kShapeWide;
    if (r.nInt >= 1 && recordInt(c, 1) == 0 && recordInt(c, 2) == 0) w.zoneShape = kShapeDefault;
    return kGoOn;
  }
  if (w.subtype >= 7 && w.subtype <= 10) return kGoOn;
  if (c.featureKind == kCylindricalKind && (c.featureClass == 1 || c.featureClass == 4)) {
    std::int32_t code = 0;
    if (c.owner != 0) {
      if (featureCode(c, code)) return kFailed;
      if (!among(kCylindricalDefaultCodes, code)) w.zoneShape = kShapeWide;
    }
  } else if (c.featureKind == kSphericalKind && c.tolerance != 0) {
    std::int32_t zone = 0, second = 0;
    if (gt3xtz(c.model, c.tolerance, zone, second, c.f.status)) return kFailed;
    if (zone == kWideZone) w.zoneShape = kShapeWide;
    if (zone == kSphericalZone) w.spherical = true;
  }
  if (c.featureClass == kRefinedClass) w.zoneShape = kShapeWide;
  if (c.featureClass == 1 && c.owner != 0) {
    std::int32_t code = 0;
    if (featureCode(c, code)) return kFailed;
    if (among(kWideShapeCodes, code)) w.zoneShape = kShapeWide;
  }
  if (recordInt(c, 3) == 0) w.zoneShape = kShapeDefault;
  return kGoOn;
}

// The zone modifier drawn as a symbol, where it can be.
void zoneModifier(const Call& c, Lines& w) {
  const std::int32_t m = recordInt(c, 1), p = recordInt(c, 5);
  if (m >= 2 && m <= 4) {
    if (p == 0) {
      w.modifierWord = kModifierDrawn;
      w.modifierSymbol = entry(kModifierSymbols, m);
    }
  } else if (m == 11) {
    if (p == 0) {
      w.modifierWord = kModifierDrawn;
      w.modifierSymbol = kModifier11Symbol;
    }
  } else if (m < 10 && p == 1) {
    w.modifierWord = kModifierDrawn;
    w.modifierSymbol = kProjectedSymbol;
  }
}

// V1, V2 and V3: a type-2 record's second value only when it has not one value alone, its third
// when it counts three; a type-4 record's third unless it is suppressed.
void values(const Call& c, Lines& w) {
  const ToleranceDefinition& r = c.record;
  w.v1 = recordReal(c, 1);
  if (r.type == kTypeForm) {
    if (r.nReal != 1) w.v2 = recordReal(c, 2);
    if (r.nReal >= 3) w.v3 = recordReal(c, 3);
  } else {
    w.v2 = recordReal(c, 2);
    if (r.nReal >= 3 && !w.thirdSuppressed) w.v3 = recordReal(c, 3);
  }
}

// V2's text, converted once.
const LineText& secondText(Call& c, Lines& w) {
  if (!w.secondMade) {
    w.second = valueText(c.model, w.v2);
    w.secondMade = true;
  }
  return w.second;
}

// " X " and the second size: the first double of the tolerance's data record 132 when it has
// one, else V2 once more. The record is read with room for every value it holds.
int appendSecondSize(Call& c, Lines& w, LineText& t) {
  if (!w.sizeRead && c.tolerance != 0) {
    std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    if (gmdrdl(c.model, c.tolerance, rel::kRecordFrameText, defined, nInt, nR4, nR8, nText,
               c.f.status))
      return kFailed;
    if (defined != 0 && nR8 >= 1) {
      Handle array = 0;
      double* r8 = nullptr;
      if (records::heldArray(c.f, array, [&] { return gialr8(nR8, array, r8, c.f.status); }))
        return kFailed;
      if (gmdrdv(c.model, c.tolerance, rel::kRecordFrameText, defined, nInt, nullptr, nR4, nullptr,
                 nR8, r8, nText, Text{}, c.f.status))
        return kFailed;
      const double first = r8[0];
      if (c.f.releaseArray(array)) return kFailed;
      w.size = valueText(c.model, first);
      w.sizeFound = true;
    }
  }
  w.sizeRead = true;
  t.append(" X ");
  t.append(w.sizeFound ? w.size.view() : secondText(c, w).view());
  return kGoOn;
}

// Line 1: V1, the second value with its marks, the zone modifiers as text.
int firstLine(Call& c, Lines& w) {
  const ToleranceDefinition& r = c.record;
  const bool form = r.type == kTypeForm;
  LineText t = valueText(c.model, w.v1);
  if (w.v2 != 0 && (!form || w.v3 == 0)) {
    t.append(" / ");
    t.append(secondText(c, w).view());
    if (form && r.subtype == 3) t.append(kSecondValueMark);
    const bool sized = !form || (r.subtype != 1 && r.subtype != 5);
    if (sized && c.featureKind == kPlanarKind && appendSecondSize(c, w, t)) return kFailed;
  }
  const std::int32_t m = recordInt(c, 1), p = recordInt(c, 5);
  if (w.modifierWord != kModifierDrawn && (p == 1 || m >= 11)) {
    if (chooseSpecialFont(c, w)) return kFailed;
    if (m == 2 || m == 12) t.append("m ");
    if (m == 4 || m == 14) t.append("s ");
    if (m == 3 || m == 13) t.append("l ");
    if (p == 1) t.append('p');
    if (m >= 11) {
      if (p == 1) t.append(' ');
      t.append('y');
    }
  }
  if (w.spherical) t.prepend(kSpherePrefix);
  return gyatgt(c.model, c.annotation, kFirstLine, w.zoneShape, t.length, t.text, w.modifierWord,
                w.modifierSymbol, c.f.status);
}

// Line 2, when there is a third value: its symbol, V3 and (type 2) the second value.
int secondLine(Call& c, Lines& w) {
  const bool form = c.record.type == kTypeForm;
  const std::int32_t symbol =
      form ? entry(kFormSymbols, w.subtype) : entry(kLocationSymbols, w.subtype);
  if (gyatgs(c.model, c.annotation, symbol, c.f.status)) return kFailed;
  LineText t = valueText(c.model, w.v3);
  if (form) {
    t.append(" / ");
    t.append(secondText(c, w).view());
    if (w.subtype == 3) t.append(kSecondValueMark);
    if ((w.subtype == 2 || w.subtype == 6) && appendSecondSize(c, w, t)) return kFailed;
  }
  if (w.spherical) t.prepend(kSpherePrefix);
  return gyatgt(c.model, c.annotation, kSecondLine, w.zoneShape, t.length, t.text, w.modifierWord,
                w.modifierSymbol, c.f.status);
}

// The datum-reference text of the datum system on the second feature: of the first datum built
// from other datums, else of the first labelled datum. No second feature, or no such datum: an
// empty text.
int referenceText(Call& c, Composed<kReferenceRoom>& ref) {
  ref = {};
  if (c.secondFeature == 0) return kGoOn;
  Handle list = 0;
  std::int32_t count = 0;
  for (std::int32_t selector : {kBuiltFromDatums, kLabelledDatums}) {
    if (records::heldList(c.f, list, [&] {
          return gt3rts(c.model, c.secondFeature, kTypeDatum, selector, kAsList, count, list,
                        c.f.status);
        }))
      return kFailed;
    if (list != 0) break;
  }
  Element datum = 0;
  if (records::firstOf(c.f, list, datum)) return kFailed;
  if (datum == 0) return kGoOn;
  std::int32_t length = 0;
  if (gt3xir(c.model, datum, length, Text{ref.text.chars, kReferenceRoom}, c.f.status))
    return kFailed;
  ref.length = std::clamp(length, 0, kReferenceRoom);
  return kGoOn;
}

// What a datum position writes: its DatumCellWord and DatumModifierSymbol, and the letter put
// before each hyphen of its piece (' ' for none). Past the third position a piece is plain.
struct DatumPosition {
  std::int32_t word = kDatumPlain, symbol = 0;
  char letter = ' ';
};

DatumPosition datumPosition(const Call& c, const std::array<std::int32_t, 3>& digits, std::size_t k,
                            std::string_view piece) {
  if (k > digits.size()) return {};
  const std::string_view own = c.record.strs.text(static_cast<std::int32_t>(k));
  if ((piece.empty() || piece.front() == ' ') && own.front() == ' ') return {};
  const std::int32_t digit = digits[k - 1];
  return {kDatumLabelled, entry(kModifierSymbols, digit), datumLetter(digit)};
}

// The piece of `all` from `from` to its next "|", or to its end without trailing blanks for the
// last piece; `from` moves past that "|", or to npos after the last piece.
std::string_view nextPiece(std::string_view all, std::size_t& from) {
  const std::size_t bar = all.find('|', from);
  if (bar == std::string_view::npos) {
    const std::string_view last = all.substr(from);
    from = std::string_view::npos;
    return last.substr(0, last.find_last_not_of(' ') + 1);
  }
  const std::string_view piece = all.substr(from, bar - from);
  from = bar + 1;
  return piece;
}

// The datum cells: the reference text cut at each "|", a labelled position's modifier letter
// before every hyphen of its piece, each cell on line 1 and the first ints(4) of them repeated
// on line 2 when there is one. The special font is chosen before the first cell when a letter
// goes in and it is not forced already.
int datumCells(Call& c, Lines& w, const Composed<kReferenceRoom>& ref) {
  bool ansi = false;
  if (american(c, w, ansi)) return kFailed;
  // Datum modifier digits: one code for all three positions, or its three digits.
  const std::int32_t code = recordInt(c, 2);
  std::array<std::int32_t, 3> digits{code, code, code};
  if (code < 1 || code > 4) {
    digits[0] = code / 100;
    digits[1] = code % 100 / 10;
    digits[2] = code % 10;
  }
  const std::string_view all = ref.view();
  bool lettered = false;
  for (std::size_t from = 0, k = 1; from != std::string_view::npos && k <= digits.size(); ++k) {
    const std::string_view piece = nextPiece(all, from);
    if (datumPosition(c, digits, k, piece).letter != ' ' && piece.find('-') != piece.npos)
      lettered = true;
  }
  if (lettered && !w.fontForced && chooseSpecialFont(c, w)) return kFailed;

  const std::int32_t repeated = recordInt(c, 4);
  Composed<kCellRoom> cell;
  for (std::size_t from = 0, k = 1; from != std::string_view::npos; ++k) {
    const std::string_view piece = nextPiece(all, from);
    const DatumPosition at = datumPosition(c, digits, k, piece);
    cell = {};
    for (const char ch : piece) {
      if (ch == '-' && at.letter != ' ') {
        const std::array<char, 3> spaced = {' ', at.letter, ' '};
        cell.append(ansi ? std::string_view(spaced.data(), 3) : std::string_view(&at.letter, 1));
      }
      cell.append(ch);
    }
    if (gyatgr(c.model, c.annotation, kFirstLine, cell.length, cell.text, at.word, at.symbol,
               c.f.status))
      return kFailed;
    if (w.v3 != 0 && static_cast<std::int64_t>(k) <= repeated &&
        gyatgr(c.model, c.annotation, kSecondLine, cell.length, cell.text, at.word, at.symbol,
               c.f.status))
      return kFailed;
  }
  return kGoOn;
}

// The frame lines of a geometric tolerance (types 2 and 4) and, for type 4, its datum cells.
int frameLines(Call& c) {
  Lines w;
  if (effectiveSubtype(c, w)) return kFailed;
  if (zoneShape(c, w)) return kFailed;
  zoneModifier(c, w);
  values(c, w);
  const bool location = c.record.type == kTypeLocation;
  Composed<kReferenceRoom> ref;
  if (location && referenceText(c, ref)) return kFailed;
  if (firstLine(c, w)) return kFailed;
  if (w.v3 != 0 && secondLine(c, w)) return kFailed;
  if (location && datumCells(c, w, ref)) return kFailed;
  return kGoOn;
}

}  // namespace

// The composition works on a copy of the record whose values beyond their counts read 0 and
// blank; a count outside the copy, or a datum target's count of sizes below 0, is refused before
// anything is asked. The DraftingContext is saved first and restored on every exit, so that what
// the composition forces goes with the call. A code deferred by a composition is reported once
// every text is written and the context is back.
int t3gmgdt(const std::int32_t& model, const std::int32_t& tolerance,
            const std::int32_t& annotation, const std::int32_t& owner, const std::int32_t& type,
            const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
            const std::int32_t& nReal, const double* reals, const std::int32_t& nStr, TextIn strs,
            const std::int32_t& featureClass, const std::int32_t& featureKind,
            const std::int32_t& secondFeature, const std::int32_t& supportWord, std::int32_t& err) {
  drafting::ContextBracket context(model);
  Frame f(spec("t3gmgdt"), err);
  if (!kDefinitionBounds.fit(nInt, ints, nReal, reals, nStr, strs))
    return f.raise(code::kBadArgument);
  Call c{.f = f,
         .model = model,
         .tolerance = tolerance,
         .annotation = annotation,
         .owner = owner,
         .record = copyDefinition(type, subtype, nInt, ints, nReal, reals, nStr, strs),
         .featureClass = featureClass,
         .featureKind = featureKind,
         .secondFeature = secondFeature,
         .supportWord = supportWord};
  if (!drafting::frame_text::sizesCounted(c)) return f.raise(code::kBadArgument);
  if (context.save(f)) return f.fail();
  switch (c.record.type) {
    case kTypeForm:
    case kTypeLocation:
      if (frameLines(c)) return f.fail();
      break;
    case kTypeDatum:
      if (drafting::frame_text::datumTexts(c)) return f.fail();
      break;
    case kTypeSize:
      if (drafting::frame_text::sizeTexts(c)) return f.fail();
      break;
    case kTypeFreeText:
      if (drafting::frame_text::freeTextFrame(c)) return f.fail();
      break;
    default: break;  // nothing is written for other types
  }
  if (c.deferred == 0) return f.done();
  if (context.restore(f.status)) return f.fail();
  if (c.namesText) f.param(c.refusedName);
  return f.raise(c.deferred);
}

}  // namespace gdt
