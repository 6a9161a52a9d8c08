// The drafting generator's preparation by record type: what a tolerance's record makes drawn
// (FrameTextKind, SymbolNumber, DimensionKind), its text or label triples, and the drafting
// parameters its type forces under the saved context.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drafting/generation.hpp"
#include "drafting/number_format.hpp"
#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/stubs.hpp"

namespace gdt::drafting::generation {

namespace {

using frame::Frame;
namespace kinds = frame_text_kind;

constexpr std::int32_t kAny = -1;  // a table column that takes every value

constexpr std::int32_t kDatum = 1;  // the datum family's subtype of a datum
constexpr std::int32_t kFirstTarget = 111, kLastTarget = 113;
constexpr std::int32_t kTargetNumber = 3;     // the record integer of a target's number
constexpr std::int32_t kShortLabelMost = 2;   // a longer datum label is a plain text
constexpr std::int32_t kLabelField = 8;       // gumchn reads the label in 8 characters
constexpr std::int32_t kIntegerFormat = 103;  // bcnv: an integer, left-aligned
constexpr std::int32_t kNumberWidth = 5;
constexpr std::int32_t kNoDecimals = 0;
constexpr std::string_view kDigits = "0123456789";
constexpr char kNumberSeparator = '_';     // between a label ending in a digit and the number
constexpr std::int32_t kRenumberWord = 1;  // t3grtgu's mode word in the default placement

constexpr std::int32_t kCurveSubtype = 8;  // a type-4 subtype drawn by another symbol on a curve
constexpr std::int32_t kCurveOption = 1;   // gt3xdbr's option word that asks for it
constexpr std::int32_t kCurve = 1;         // t3gqcrv: the feature is a curve support
constexpr std::int32_t kCurveSymbolIndex = 7;

constexpr std::int32_t kFontByName = 3;  // gybxfd's mode
constexpr std::int32_t kFontFound = 2;   // gybxfd's font kind of a font it has
constexpr std::int32_t kPieceLength = kToleranceTextLength;

// Size tolerances: the subtypes whose format is made to suit the unit, those whose values are
// not halved, and the forced values.
constexpr std::int32_t kSubtypeAngle = 2, kSubtypeFormatted = 3, kSubtypeNotHalved = 5;
constexpr std::size_t kThreadValue = 5;  // "SPROSU" value 5 for a thread
constexpr std::int32_t kSymmetric = 1;   // record integer 2 of a size whose values are halved

// The FrameTextKind by record type: a row for the subtypes from..to of a type (kAny: every
// subtype). A datum label longer than kShortLabelMost is a plain text instead.
struct FrameTextKindRow {
  std::int32_t type, fromSubtype, toSubtype, frameTextKind;
};
constexpr std::array<FrameTextKindRow, 7> kFrameTextKinds{{
    {kTypeDatum, kFirstTarget, kLastTarget, kinds::kDatumTarget},
    {kTypeDatum, kDatum, kDatum, kinds::kShortLabel},
    {kTypeForm, kAny, kAny, kinds::kToleranceFrame},
    {kTypeSize, kAny, kAny, kinds::kNone},
    {kTypeLocation, kAny, kAny, kinds::kToleranceFrame},
    {kTypeFreeText, kAny, kAny, kinds::kPlainText},
    {kTypeLabelSet, kAny, kAny, kinds::kLabelTriples},
}};

// The row of a record, null for a type or subtype no row has.
const FrameTextKindRow* frameTextKindRow(std::int32_t type, std::int32_t subtype) {
  for (const FrameTextKindRow& r : kFrameTextKinds)
    if (r.type == type &&
        (r.fromSubtype == kAny || (subtype >= r.fromSubtype && subtype <= r.toSubtype)))
      return &r;
  return nullptr;
}

// A SymbolNumber table: the numbers by index (from 1), and the subtypes that take another
// number under ANSI/ASME on a feature of the kind and one of the classes given (subtype 0: no
// rule).
struct AmericanSymbol {
  std::int32_t subtype, symbol;
};
struct SymbolTable {
  std::array<std::int32_t, 10> numbers;
  std::int32_t size;
  std::int32_t featureKind;
  std::array<std::int32_t, 2> featureClasses;
  std::array<AmericanSymbol, 2> american;
};
// Type 2 by subtype; under ANSI/ASME a composite of planes takes for subtypes 1 and 2 the
// numbers of subtypes 5 and 6.
constexpr SymbolTable kFormSymbols{{4, 3, 6, 5, 2, 1, 13},
                                   7,
                                   feature_kind::kPlanar,
                                   {feature_class::kComposite, feature_class::kComposite},
                                   {{{1, 2}, {2, 1}}}};
// Type 4 by symbol index; under ANSI/ASME subtype 4 on a single plane or a composite of planes
// takes 1.
constexpr SymbolTable kLocationSymbols{{11, 12, 10, 13, 14, 15, 2, 1, 20, 21},
                                       10,
                                       feature_kind::kPlanar,
                                       {feature_class::kSingle, feature_class::kComposite},
                                       {{{4, 1}, {0, 0}}}};

// The SymbolNumber of `index` in table `t` (0 outside it), and the American rule for `subtype`.
std::int32_t symbolNumber(const SymbolTable& t, std::int32_t index, std::int32_t subtype,
                          bool american, const WorkingValues& v) {
  std::int32_t n =
      index >= 1 && index <= t.size ? t.numbers[static_cast<std::size_t>(index - 1)] : 0;
  const bool classed =
      v.featureClass == t.featureClasses[0] || v.featureClass == t.featureClasses[1];
  if (american && v.featureKind == t.featureKind && classed)
    for (const AmericanSymbol& a : t.american)
      if (a.subtype != 0 && a.subtype == subtype) n = a.symbol;
  return n;
}

// The DimensionKind of a size tolerance: the first row that holds, else kOtherDimension.
enum class Word : std::uint8_t { FeatureClass, Subtype, OwnerSubKind };
struct DimensionKindRow {
  Word word;
  std::int32_t value, dimensionKind;
};
constexpr std::array<DimensionKindRow, 6> kDimensionKinds{{
    {Word::FeatureClass, feature_class::kRelatedOther, 3},
    {Word::FeatureClass, feature_class::kRelatedPlanar, 1},
    {Word::FeatureClass, feature_class::kComponentOther, 4},
    {Word::Subtype, kSubtypeAngle, 3},
    {Word::Subtype, kSubtypeNotHalved, 15},
    {Word::OwnerSubKind, kind::kTtrs, 1},
}};
constexpr std::int32_t kOtherDimension = 4;

std::int32_t dimensionKind(const WorkingValues& v) {
  for (const DimensionKindRow& r : kDimensionKinds) {
    const std::int32_t w = r.word == Word::FeatureClass ? v.featureClass
                           : r.word == Word::Subtype    ? v.record.subtype
                                                        : v.ownerSubKind;
    if (w == r.value) return r.dimensionKind;
  }
  return kOtherDimension;
}

// When a type-4 record shows its third value: its subtype one of two, under any standard or an
// American one, on a feature of a class and kind (kAny: any), with at least `reals` reals and at
// most `ints` integers.
struct ThirdValueRule {
  ThirdValueStage stage;
  std::array<std::int32_t, 2> subtypes;
  bool americanOnly;
  std::int32_t featureClass, featureKind;
  std::int32_t reals, ints;
};
constexpr std::array<ThirdValueRule, 2> kThirdValueRules{{
    {ThirdValueStage::Classification, {7, 8}, false, kAny, kAny, 3, 3},
    {ThirdValueStage::Preparation,
     {4, 4},
     true,
     feature_class::kSingle,
     feature_kind::kPlanar,
     3,
     kRecordInts},
}};

// Record text k (from 1), blank beyond the record's count.
std::string_view recordText(const records::WholeRecord& r, std::int32_t k) {
  constexpr std::string_view kBlank = "        ";
  if (k < 1 || k > r.nStr || k > kRecordTexts) return kBlank;
  return r.texts.view().substr(static_cast<std::size_t>(kPieceLength * (k - 1)),
                               static_cast<std::size_t>(kPieceLength));
}

// Record real k (from 1), 0 beyond the record's count.
double recordReal(const records::WholeRecord& r, std::int32_t k) {
  return k >= 1 && k <= r.nReal && k <= kRecordReals ? r.reals[static_cast<std::size_t>(k - 1)]
                                                     : 0.0;
}

// The characters appended after the text's length, as far as its field reaches.
void append(WorkingValues& v, std::string_view s) {
  const auto room = static_cast<std::size_t>(kTextLength - v.textLength);
  const std::size_t n = std::min(room, s.size());
  std::copy_n(s.data(), n, v.text.chars + v.textLength);
  v.textLength += static_cast<std::int32_t>(n);
}

// Value k of `p` := `wanted` when it differs, under the saved context.
template <class T, std::size_t N>
int force(Frame& f, const Generation& g, const Parameter<T, N>& p, std::size_t k, const T& wanted) {
  std::array<T, N> values{};
  bool written = false;
  if (drafting::read(g.model, p, values, f.status) ||
      drafting::forceValue(g.model, p, values, k, wanted, written, f.status))
    return mapped(f);
  return kGoOn;
}

// A datum label (record text 1) as text: its length by gumchn, within its 8 characters.
int labelText(Frame& f, Generation& g) {
  const Text8 label(recordText(g.v.record, 1));
  const std::int32_t n = kLabelField;
  std::int32_t work = 0, length = 0;
  if (gumchn(label, n, work, length, f.status)) return mapped(f);
  length = std::clamp(length, 0, kLabelField);
  g.v.textLength = 0;
  append(g.v, label.view().substr(0, static_cast<std::size_t>(length)));
  return kGoOn;
}

// A datum target: renumbered on a planar feature; its text the label, "_" when the label ends
// in a digit, then the target number.
int datumTarget(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  // The number as the record gives it, 0 when it has none; renumbered, it stays in the record
  // only where the record has it.
  std::int32_t number = recordInt(v.record, kTargetNumber);
  if (v.featureKind == feature_kind::kPlanar) {
    // One word for the number asked for and the number given.
    const std::int32_t word = g.mode == kDefaultPlacement ? kRenumberWord : 0;
    std::int32_t result = 0;
    if (t3grtgu(g.model, v.record.owner, number, word, result, number, f.status)) return mapped(f);
    if (v.record.nInt >= kTargetNumber) v.record.ints[kTargetNumber - 1] = number;
  }
  if (labelText(f, g)) return kFailed;
  if (v.textLength > 0) {
    const std::int32_t n = static_cast<std::int32_t>(kDigits.size()), one = 1;
    std::int32_t position = 0;
    if (crcind(TextIn(kDigits), n, TextIn{v.text.chars + v.textLength - 1, one}, one, position,
               f.status))
      return mapped(f);
    if (position > 0) append(v, {&kNumberSeparator, 1});
  }
  // More than 5 digits come back as asterisks.
  FixedText<kNumberWidth> digits;
  bcnv(static_cast<double>(number), digits, kIntegerFormat, kNumberWidth, kNoDecimals);
  std::int32_t significant = 0;
  if (crcsup(digits, kNumberWidth, significant, f.status)) return mapped(f);
  append(v, digits.view().substr(
                0, static_cast<std::size_t>(std::clamp(significant, 0, kNumberWidth))));
  return kGoOn;
}

// Type 1: a datum target or a datum label; the other subtypes end the generation.
int datumFamily(Frame& f, Generation& g, const FrameTextKindRow* row) {
  WorkingValues& v = g.v;
  if (!row) {
    g.finished = true;
    return kGoOn;
  }
  v.frameTextKind = row->frameTextKind;
  if (v.frameTextKind == kinds::kDatumTarget) return datumTarget(f, g);
  if (labelText(f, g)) return kFailed;
  if (v.textLength <= kShortLabelMost) return kGoOn;
  v.mark118 = true;
  if (force(f, g, param::kSlavps, 1, 0.0) || force(f, g, param::kUvuwta, 1, 2)) return kFailed;
  v.frameTextKind = kinds::kPlainText;
  return kGoOn;
}

// Type 3: the context saved again, the parameters of a size, the number format and precision.
int sizeTolerance(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  const records::WholeRecord& r = v.record;
  if (g.context.saveSelected(f, true)) return passed(f);
  if (r.nStr > 0 && recordText(r, 1) == choice::kThread &&
      force(f, g, param::kSprosu, kThreadValue, 1))
    return kFailed;
  if (force(f, g, param::kUftole, 1, 1)) return kFailed;
  if (r.subtype == 1 || r.subtype == kSubtypeFormatted) {
    std::array<std::int32_t, 4> formatSave{};
    if (t3gufor(g.model, formatSave, f.status)) {
      if (f.status != code::kNoSuitableFormat) return own(f, code::kNoAnchor);
      v.keptCode = code::kNoSuitableFormat;
      f.forgive();
    }
  }
  v.dimensionKind = dimensionKind(v);
  const bool halved = r.nInt >= 2 && recordInt(r, 2) == kSymmetric && r.subtype != kSubtypeAngle &&
                      r.subtype != kSubtypeNotHalved;
  const double divisor = halved ? 2.0 : 1.0;
  const std::array<double, 2> values{recordReal(r, 1) / divisor, recordReal(r, 2) / divisor};
  std::int32_t restoreFlag = 0;
  std::array<double, 6> saved{};
  if (t3gupre(g.model, values, v.dimensionKind, restoreFlag, saved, f.status))
    return own(f, code::kNoAnchor);
  return kGoOn;
}

// Type 4: the symbol index, its SymbolNumber and the third value.
int locationFrame(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  v.symbolIndex = v.record.subtype;
  if (v.record.subtype == kCurveSubtype) {
    std::int32_t option = 0;
    gt3xdbr(option);
    if (option == kCurveOption) {
      std::int32_t curve = 0;
      if (t3gqcrv(g.model, v.feature, curve, f.status)) return mapped(f);
      if (curve == kCurve) v.symbolIndex = kCurveSymbolIndex;
    }
  }
  v.symbolNumber = symbolNumber(kLocationSymbols, v.symbolIndex, v.record.subtype,
                                americanStandard(v.standard.view()), v);
  markThirdValue(g, ThirdValueStage::Preparation);
  return kGoOn;
}

// Type 5: the coordinate notes of the name record handed to the sibling, the record's font, and
// the text laid end to end from the record's texts.
int freeText(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  const records::WholeRecord& r = v.record;
  if (saveContext(f, g)) return kFailed;
  if (force(f, g, param::kSlavps, 1, 0.0) || force(f, g, param::kUvuwta, 1, 2)) return kFailed;
  std::int32_t has = 0, word = 0;
  Text8 name;
  Text16 text, font;
  if (gt3rnoa(g.model, g.tolerance, has, name, text, font, word, f.status)) return mapped(f);
  if (has != 0) {
    std::int32_t count = 0;
    Handle lengths = 0, lines = 0;
    // Handed over on both exits.
    const bool failed =
        t3gxnch(g.model, g.tolerance, v.labelPartner, count, lengths, lines, f.status) != kGoOn;
    f.holdStack(lengths);
    f.holdStack(lines);
    if (failed) return mapped(f);
    if (count > 0 && t3gwtx1(g.model, g.tolerance, count, lengths, lines, f.status))
      return mapped(f);
    if (f.release(lengths) || f.release(lines)) return mapped(f);
  }
  if (font.chars[0] != ' ') {
    const std::int32_t mode = kFontByName;
    std::int32_t fontKind = 0, fontNumber = 0;
    if (gybxfd(g.model, font, mode, fontKind, fontNumber, f.status)) return mapped(f);
    if (fontKind == kFontFound && force(f, g, param::kUgrprg, 1, fontNumber)) return kFailed;
  }
  // The pieces that hold the length, as far as the text's field reaches.
  const std::int32_t length =
      std::clamp(recordInt(r, 1), 0, std::min(kTextLength, kPieceLength * r.nStr));
  const std::int32_t pieces = (length + kPieceLength - 1) / kPieceLength;
  v.textLength = 0;
  append(v, r.texts.view().substr(0, static_cast<std::size_t>(pieces * kPieceLength)));
  v.textLength = length;
  return kGoOn;
}

// Type 6: the label triples, each of three record texts (the third's first 4 characters).
void labelTriples(Generation& g) {
  WorkingValues& v = g.v;
  const records::WholeRecord& r = v.record;
  v.labels.count = std::clamp(recordInt(r, 1), 0, kMaxLabels);
  constexpr std::size_t kThirdPart = kLabelLength - 2 * kPieceLength;
  for (std::int32_t i = 1; i <= kMaxLabels; ++i) {
    FixedText<kLabelLength>& label = v.labels.texts[static_cast<std::size_t>(i - 1)];
    std::copy_n(recordText(r, 3 * i - 2).data(), kPieceLength, label.chars);
    std::copy_n(recordText(r, 3 * i - 1).data(), kPieceLength, label.chars + kPieceLength);
    std::copy_n(recordText(r, 3 * i).data(), kThirdPart, label.chars + 2 * kPieceLength);
    v.labels.lengths[static_cast<std::size_t>(i - 1)] = significantLength(label);
  }
}

}  // namespace

int saveContext(Frame& f, Generation& g) {
  if (g.context.saveSelected(f)) return passed(f);
  return kGoOn;
}

void markThirdValue(Generation& g, ThirdValueStage stage) {
  const records::WholeRecord& r = g.v.record;
  if (r.type != kTypeLocation) return;
  const bool american = americanStandard(g.v.standard.view());
  for (const ThirdValueRule& t : kThirdValueRules) {
    const bool holds = t.stage == stage &&
                       (r.subtype == t.subtypes[0] || r.subtype == t.subtypes[1]) &&
                       (american || !t.americanOnly) &&
                       (t.featureClass == kAny || g.v.featureClass == t.featureClass) &&
                       (t.featureKind == kAny || g.v.featureKind == t.featureKind) &&
                       r.nReal >= t.reals && r.nInt <= t.ints;
    if (!holds) continue;
    g.v.thirdValue = true;
    g.groupingWord = 0;
  }
}

int prepareByType(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  const records::WholeRecord& r = v.record;
  const FrameTextKindRow* row = frameTextKindRow(r.type, r.subtype);
  switch (r.type) {
    case kTypeDatum: return datumFamily(f, g, row);
    case kTypeForm:
      v.frameTextKind = row->frameTextKind;
      v.symbolNumber =
          symbolNumber(kFormSymbols, r.subtype, r.subtype, americanStandard(v.standard.view()), v);
      return kGoOn;
    case kTypeSize: v.frameTextKind = row->frameTextKind; return sizeTolerance(f, g);
    case kTypeLocation: v.frameTextKind = row->frameTextKind; return locationFrame(f, g);
    case kTypeFreeText: v.frameTextKind = row->frameTextKind; return freeText(f, g);
    case kTypeLabelSet:
      v.frameTextKind = row->frameTextKind;
      labelTriples(g);
      return kGoOn;
    default: return own(f, code::kInternal);
  }
}

}  // namespace gdt::drafting::generation
