// Frame cells and frame settings of an annotation, the values of a dimension, the frame-type
// annotation gycte3b makes and the texts of gycte3 and gycttc, the entries of parameter table
// kind 4, the host's fonts, and three text services (gumchn, gymacc, gicsha).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/nearest_points.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::annotationIn;
using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

constexpr auto kFrameLineText = static_cast<std::int32_t>(model::kFrameLineText);
constexpr auto kDatumCellText = static_cast<std::int32_t>(model::kDatumCellText);
constexpr auto kValueText = static_cast<std::int32_t>(model::kValueText);
constexpr auto kValueFrameName = static_cast<std::int32_t>(model::kValueFrameName);
constexpr auto kLabelText = static_cast<std::int32_t>(model::kLabelText);
constexpr auto kMaxLabels = static_cast<std::int32_t>(model::kMaxLabels);
constexpr auto kValueCount = model::kValueCount;
constexpr auto kEntryName = static_cast<std::int32_t>(model::kEntryNameLength);
constexpr auto kCellText = static_cast<std::int32_t>(model::Model::kMaxAnnotationText);
// The only modes gyxdvf, gybxfd and gymacc are asked in.
constexpr std::int32_t kValueMode = 1, kFontMode = 3, kConvertMode = 1;
// gybxfd's font kinds.
constexpr std::int32_t kFontMissing = 1, kFontFound = 2;
// The parameter table of the size-tolerance displays.
constexpr std::int32_t kSizeDisplays = 4;
// The position flags of gycte3b, gycte3 and gycttc: the position given in view coordinates.
constexpr std::array<std::int32_t, 2> kViewPosition{1, 1};

// The state of an annotation annotationIn found, to change (made on first use). A service that
// writes takes it once its arguments pass, so that a refused call keeps nothing new.
model::AnnotationState& changed(model::Model& m, model::Id id) {
  return *model::annotationFor(m, id);
}

// Value `number` of the dimension annotationIn found, to change, once valueIn found it.
model::DimensionValue& changedValue(model::Model& m, model::Id id, std::int32_t number) {
  return *model::valueOf(changed(m, id).values, number);
}

// Value `number` of a dimension's values; null with kBadArgument for a number outside 1..2 and
// kNoDimensionValue for one the dimension does not carry.
const model::DimensionValue* valueIn(const model::DimensionValues& values, std::int32_t number,
                                     std::int32_t& err) {
  const model::DimensionValue* v = model::valueOf(values, number);
  if (!v)
    err = number < 1 || number > model::kDimensionValues ? code::kBadArgument
                                                         : code::kNoDimensionValue;
  return v;
}

// The first `length` characters of `text` into `out`; false for a length below 0, above
// `field` or beyond the text's declared length.
bool textOf(gdt::TextIn text, std::int32_t length, std::int32_t field, std::string& out) {
  const gdt::TextIn t = access::given(text);
  if (length < 0 || length > field || length > t.len) return false;
  out.assign(t.chars ? t.chars : "", static_cast<std::size_t>(length));
  return true;
}

// The first `field` characters of a text (fewer when it declares fewer), without trailing
// blanks.
std::string fieldOf(gdt::TextIn text, std::int32_t field) {
  const gdt::TextIn t = access::given(text);
  const gdt::TextIn head{t.chars, std::min(std::max(t.len, 0), field)};
  return std::string(head.view().substr(0, static_cast<std::size_t>(gdt::significantLength(head))));
}

}  // namespace

// ---- Frame cells ----

// The frame-cell services (gyatgt, gyatgs, gyatgr, gyatdc) take any annotation, whatever its
// AnnotationKind: the module writes them only into the frame-type annotations it made.

// Writes the tolerance-value cell of frame line 1 or 2: its ZoneShapeWord, the first `length`
// characters of its text (at most 70), its ModifierSymbolWord and ModifierSymbolNumber, in place
// of what that line held. Another line, or a length outside 0..70 or beyond the text, is a bad
// argument and nothing is written.
int gyatgt(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& line,
           const std::int32_t& zoneShape, const std::int32_t& length, gdt::TextIn text,
           const std::int32_t& modifierWord, const std::int32_t& modifierSymbol,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, annotation, err)) return 1;
  model::ValueCell cell{zoneShape, {}, modifierWord, modifierSymbol};
  if (line < 1 || line > model::kFrameLines || !textOf(text, length, kFrameLineText, cell.text))
    return fail(err, code::kBadArgument);
  changed(*m, annotation).frameCells.values[static_cast<std::size_t>(line - 1)] = std::move(cell);
  return 0;
}

// Sets the SymbolNumber of the second frame line.
int gyatgs(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& symbol,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, annotation, err)) return 1;
  changed(*m, annotation).frameCells.line2Symbol = symbol;
  return 0;
}

// Appends the next datum cell of frame line 1 or 2: the first `length` characters of its text
// (at most 160), its DatumCellWord and DatumModifierSymbol; the cells of a line stay in call
// order. Another line, or a length outside 0..160 or beyond the text, is a bad argument and
// nothing is written.
int gyatgr(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& line,
           const std::int32_t& length, gdt::TextIn text, const std::int32_t& cellWord,
           const std::int32_t& modifierSymbol, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, annotation, err)) return 1;
  model::DatumCell cell{{}, cellWord, modifierSymbol};
  if (line < 1 || line > model::kFrameLines || !textOf(text, length, kDatumCellText, cell.text))
    return fail(err, code::kBadArgument);
  changed(*m, annotation)
      .frameCells.datums[static_cast<std::size_t>(line - 1)]
      .push_back(std::move(cell));
  return 0;
}

// Writes the size text of a datum target into its cell (1, 0, 1, 1), made when missing, in the
// height and font in force, and keeps its ZoneShapeWord. A length outside 0..70 or beyond the
// text is a bad argument and nothing is written.
int gyatdc(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& zoneShape,
           const std::int32_t& length, gdt::TextIn text, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, annotation, err)) return 1;
  std::string size;
  if (!textOf(text, length, kFrameLineText, size)) return fail(err, code::kBadArgument);
  changed(*m, annotation).frameCells.sizeZoneShape = zoneShape;
  model::writeFrameText(*m, annotation, 1, std::move(size));
  return 0;
}

// Writes the frame settings of an annotation at the cell (1, 0, 0, 0), as gyrafs reads them:
// its frame kind, its name (the first 16 characters, trailing blanks not kept), a word and two
// values. Another cell fails with kNotFrameCell, a missing cell or a value 1 that is not finite
// is a bad argument; nothing is written then.
int gymafs(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* cell,
           const std::int32_t& frameKind, gdt::TextIn frameName, const std::int32_t& word,
           const double& value1, const std::int32_t& value2, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, annotation, err)) return 1;
  if (!cell || !std::isfinite(value1)) return fail(err, code::kBadArgument);
  if (!std::equal(model::kFrameSettingsCell.begin(), model::kFrameSettingsCell.end(), cell))
    return fail(err, code::kNotFrameCell);
  model::AnnotationState& a = changed(*m, annotation);
  a.frameKind = frameKind;
  a.frameName = fieldOf(frameName, model::kFrameNameLength);
  a.frameWord = word;
  a.frameValue1 = value1;
  a.frameValue2 = value2;
  return 0;
}

// ---- Dimension values ----

// Value `value` (1 or 2) of a dimension: its five texts (16 characters each, one after the
// other), its single text (16), two sets of five integers, five doubles and its height. A value
// number outside 1..2 or a text field too short is a bad argument, a value the dimension does
// not carry fails with kNoDimensionValue; the height is 0 after a failure.
int gyrdvd(const std::int32_t& model, const std::int32_t& dimension, const std::int32_t& value,
           gdt::Text texts, gdt::Text single, std::int32_t* ints1, std::int32_t* ints2,
           double* doubles, double& height, std::int32_t& err) {
  const std::int32_t handle = model, number = value;  // read before the outputs
  const model::Id id = dimension;
  height = 0.0;
  const model::AnnotationState* a = annotationIn(modelOf(handle, err), id, err);
  if (!a) return 1;
  const model::DimensionValue* v = valueIn(a->values, number, err);
  if (!v) return 1;
  if (!texts.chars || texts.len < kValueText * static_cast<std::int32_t>(kValueCount) ||
      !single.chars || single.len < kValueText || !ints1 || !ints2 || !doubles)
    return fail(err, code::kBadArgument);
  for (std::size_t i = 0; i < kValueCount; ++i)
    gdt::padCopy({texts.chars + i * model::kValueText, kValueText}, v->texts[i]);
  gdt::padCopy({single.chars, kValueText}, v->single);
  std::copy(v->ints1.begin(), v->ints1.end(), ints1);
  std::copy(v->ints2.begin(), v->ints2.end(), ints2);
  std::copy(v->doubles.begin(), v->doubles.end(), doubles);
  height = v->height;
  return 0;
}

// Writes value `value` of a dimension: its single text and height, which gyrdvd then gives, and
// the two texts (16 characters each, trailing blanks not kept), two integer pairs and two
// doubles the call hands back, kept as written. A height that is not finite or below 0, or a
// missing array, is a bad argument; nothing is written then.
int gymdvd(const std::int32_t& model, const std::int32_t& dimension, const std::int32_t& value,
           gdt::TextIn text1, gdt::TextIn text2, gdt::TextIn single, const std::int32_t* pair1,
           const std::int32_t* pair2, const double* doubles, const double& height,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, dimension, err);
  if (!a || !valueIn(a->values, value, err)) return 1;
  if (!pair1 || !pair2 || !doubles || !std::isfinite(height) || height < 0.0)
    return fail(err, code::kBadArgument);
  model::DimensionValue& v = changedValue(*m, dimension, value);
  v.written = model::ValueWrite{{fieldOf(text1, kValueText), fieldOf(text2, kValueText)},
                                {pair1[0], pair1[1]},
                                {pair2[0], pair2[1]},
                                {doubles[0], doubles[1]}};
  v.single = fieldOf(single, kValueText);
  v.height = height;
  return 0;
}

// Rewrites value `value` of a dimension with two marks: the two pairs, the two texts (16
// characters each, trailing blanks not kept), the two heights and the first length1 and length2
// characters of the marks, kept as written. A mark length outside 0..16 or beyond its text, a
// height that is not finite or below 0, or a missing pair is a bad argument; nothing is written
// then.
int gymdva(const std::int32_t& model, const std::int32_t& dimension, const std::int32_t& value,
           const std::int32_t* pair1, const std::int32_t* pair2, gdt::TextIn text1,
           gdt::TextIn text2, const double& height1, const double& height2,
           const std::int32_t& length1, gdt::TextIn mark1, const std::int32_t& length2,
           gdt::TextIn mark2, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, dimension, err);
  if (!a || !valueIn(a->values, value, err)) return 1;
  model::ValueMarking marking;
  if (!pair1 || !pair2 || !std::isfinite(height1) || !std::isfinite(height2) || height1 < 0.0 ||
      height2 < 0.0 || !textOf(mark1, length1, kValueText, marking.marks[0]) ||
      !textOf(mark2, length2, kValueText, marking.marks[1]))
    return fail(err, code::kBadArgument);
  marking.pair1 = {pair1[0], pair1[1]};
  marking.pair2 = {pair2[0], pair2[1]};
  marking.texts = {fieldOf(text1, kValueText), fieldOf(text2, kValueText)};
  marking.heights = {height1, height2};
  changedValue(*m, dimension, value).marking = std::move(marking);
  return 0;
}

// Whether a dimension carries a value (1) or not (0), asked in mode 1, and the number of the
// value it designates (0 for none): the one a fixture marked while it is carried, else the
// first. Another mode is a bad argument; both outputs are 0 after a failure.
int gyxdvf(const std::int32_t& model, const std::int32_t& dimension, const std::int32_t& mode,
           std::int32_t& hasValue, std::int32_t& value, std::int32_t& err) {
  const std::int32_t handle = model, how = mode;  // read before the outputs
  const model::Id id = dimension;
  hasValue = value = 0;
  const model::AnnotationState* a = annotationIn(modelOf(handle, err), id, err);
  if (!a) return 1;
  if (how != kValueMode) return fail(err, code::kBadArgument);
  value = model::designatedValue(a->values);
  hasValue = value != 0 ? 1 : 0;
  return 0;
}

// The frame of value `value` of a dimension: its name, blank-padded to 160 characters, its word
// and its flags A to D, as a fixture set them. A name field shorter than 160 is a bad argument;
// the scalar outputs are 0 after a failure.
int gyrdvg(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& value,
           gdt::Text name, std::int32_t& word, std::int32_t& flagA, std::int32_t& flagB,
           std::int32_t& flagC, std::int32_t& flagD, std::int32_t& err) {
  const std::int32_t handle = model, number = value;  // read before the outputs
  const model::Id id = annotation;
  word = flagA = flagB = flagC = flagD = 0;
  const model::AnnotationState* a = annotationIn(modelOf(handle, err), id, err);
  if (!a) return 1;
  const model::DimensionValue* v = valueIn(a->values, number, err);
  if (!v) return 1;
  if (!name.chars || name.len < kValueFrameName) return fail(err, code::kBadArgument);
  gdt::padCopy({name.chars, kValueFrameName}, v->frameName);
  word = v->frameWord;
  flagA = v->frameFlags[0];
  flagB = v->frameFlags[1];
  flagC = v->frameFlags[2];
  flagD = v->frameFlags[3];
  return 0;
}

// Writes the frame of value `value` of a dimension: a word, the frame's name (the first 16
// characters, trailing blanks not kept) and its kind, kept as written.
int gymdvg(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& value,
           const std::int32_t& word, gdt::TextIn frameName, const std::int32_t& frameKind,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, annotation, err);
  if (!a || !valueIn(a->values, value, err)) return 1;
  changedValue(*m, annotation, value).frameWritten =
      model::ValueFrameWrite{word, fieldOf(frameName, model::kFrameNameLength), frameKind};
  return 0;
}

// Writes the tolerance values of a size tolerance under a display entry of table 4 of the
// current standard: the subtype-5 flag, the word, the entry's name (16 characters), two values
// and two labels (8 characters each, trailing blanks not kept), in place of those written
// before. A dimension that carries no value fails with kNoDimensionValue, an entry the table
// lacks with kNoTableEntry, missing values or values that are not finite are a bad argument;
// nothing is written then.
int gymdto(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& subtype5,
           const std::int32_t& word, gdt::TextIn entry, const double* values, gdt::TextIn label1,
           gdt::TextIn label2, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, annotation, err);
  if (!a) return 1;
  if (model::designatedValue(a->values) == 0) return fail(err, code::kNoDimensionValue);
  if (!values || !geometry::vec::allFinite({values, 2})) return fail(err, code::kBadArgument);
  std::string name = fieldOf(entry, kEntryName);
  if (m->drafting().current().table(kSizeDisplays)->cursorOf(name) == 0)
    return fail(err, code::kNoTableEntry);
  constexpr auto kLabel = static_cast<std::int32_t>(model::kToleranceLabel);
  changed(*m, annotation).values.tolerance =
      model::ToleranceDisplay{subtype5,
                              word,
                              std::move(name),
                              {values[0], values[1]},
                              {fieldOf(label1, kLabel), fieldOf(label2, kLabel)}};
  return 0;
}

// ---- Frame-type annotations and texts ----

namespace {

// The label triples of gycte3b and gycte3: `count` (0 to 8) texts of 20 characters one after
// the other, each of its length (0 to 20). False for a count or a length outside its range, or
// fields that do not hold them all.
bool labelsOf(std::int32_t count, const std::int32_t* lengths, gdt::TextIn labels,
              std::vector<std::string>& out) {
  if (count < 0 || count > kMaxLabels) return false;
  if (count == 0) return true;
  const gdt::TextIn t = access::given(labels);
  if (!lengths || t.len < count * kLabelText) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string label;
    if (!textOf({t.chars + i * kLabelText, kLabelText}, lengths[i], kLabelText, label))
      return false;
    out.push_back(std::move(label));
  }
  return true;
}

// What a text-creating call (gycte3b, gycte3, gycttc) is given, read before any output is
// written, since an output may share an input's storage.
struct TextCall {
  model::FrameCreation kept;
  std::string text;
  double degrees = 0.0;
  std::array<double, 2> position{};
};

// Reads what the three calls share: the kind, block, work word, angle in degrees, position flags
// (1, 1), position, placement length, anchor and text (its first `length` characters, at most
// 132). False for one that is missing or not finite, other position flags, or a text length
// outside 0..132 or beyond the text.
bool readText(std::int32_t kind, const std::int32_t* block, std::int32_t work, double angle,
              const std::int32_t* positionFlags, const double* position, double placementLength,
              std::int32_t anchor, std::int32_t length, gdt::TextIn text, TextCall& call) {
  call.kept.frameTextKind = kind;
  call.kept.work = work;
  call.kept.placementLength = placementLength;
  call.kept.anchor = anchor;
  call.degrees = angle;
  if (!block || !positionFlags || !position ||
      !std::equal(kViewPosition.begin(), kViewPosition.end(), positionFlags) ||
      !std::isfinite(angle) || !std::isfinite(placementLength) ||
      !geometry::vec::allFinite({position, 2}) || !textOf(text, length, kCellText, call.text))
    return false;
  std::copy_n(block, 3, call.kept.block.begin());
  call.position = {position[0], position[1]};
  return true;
}

// Reads what gycte3b and gycte3 add for a text in 3D: the work value, the font name (its first 16
// characters, trailing blanks not kept), the label triples and the frame (nine doubles). False
// for a work value or frame that is missing or not finite, or labels outside their ranges.
bool read3DText(double workValue, gdt::TextIn font, std::int32_t labelCount,
                const std::int32_t* labelLengths, gdt::TextIn labels, const double* frame,
                model::FrameCreation& kept) {
  kept.workValue = workValue;
  kept.font = fieldOf(font, static_cast<std::int32_t>(model::kFontName));
  if (!frame || !std::isfinite(workValue) || !geometry::vec::allFinite({frame, 9}) ||
      !labelsOf(labelCount, labelLengths, labels, kept.labels))
    return false;
  std::copy_n(frame, 9, kept.frame.begin());
  return true;
}

// The checks a 3D text's frame and font pass once its arguments are read: a frame that is a
// ViewAxisFrame (else a bad argument) and a font the host has, when one is named (else kNoFont).
// Gives the font's number in `font` (none for the style in force).
bool check3DText(const model::Model& m, const model::FrameCreation& kept,
                 std::optional<std::int32_t>& font, std::int32_t& err) {
  if (!geometry::Kernel::isPlane(gdt::ViewAxisFrame{kept.frame})) {
    err = code::kBadArgument;
    return false;
  }
  if (kept.font.empty()) return true;
  font = m.draftingObjects().fonts.numberOf(kept.font);
  if (!font) err = code::kNoFont;
  return font.has_value();
}

// A new element of `kind` made by `creation` and placed as `call` says, in view `view` (0: in
// no view, in the frame of the call): its text in the style in force or in font `font`.
model::Id makeText(model::Model& m, const access::Creation& creation, model::CreatedKind kind,
                   TextCall call, std::optional<std::int32_t> font, std::int32_t view = 0) {
  const model::Id made =
      creation.made(m, m.create(kind.type, kind.subtype, 0, creation.temporary()));
  model::makeFrameAnnotation(m, made, kind.kind, call.position,
                             call.degrees * std::numbers::pi / 180.0, std::move(call.text), font,
                             std::move(call.kept), view);
  return made;
}

}  // namespace

// Creates a frame-type annotation (host type 37, subtype 1, its AnnotationKind by the
// FrameTextKind: model::kFrameKinds) in the frame given (nine doubles, a ViewAxisFrame, which
// gytudb then gives), placed at the position in that frame's coordinates (position flags (1, 1))
// and turned by the angle in degrees; its text (the first `length` characters, at most 132)
// stands in cell (1, 0, 1, 1), for a datum target (FrameTextKind 5) in (1, 0, 2, 1) under an
// empty size cell, in the height and font in force (of the font named, when one is). It keeps
// the block, the work word, the placement length, the SymbolNumber, the work value, the font
// name, the label triples and the anchor as given. With an anchor element it makes an auxiliary
// point at the anchor's reference point, which the caller erases (0 without an anchor).
//
// Refused, with nothing made and both outputs 0: a FrameTextKind outside the table, position
// flags other than (1, 1), a missing argument or one that is not finite (the angle, the
// position, the placement length, the work value, the frame), a frame that is no ViewAxisFrame,
// a text length outside 0..132 or beyond the text, a label count outside 0..8 or a label length
// outside 0..20 (bad arguments); a font name the host lacks (kNoFont); an anchor element that is
// not live (kNoElement) or has no reference point (kNoNearestPoint and the codes of
// access::referencePointOf).
int gycte3b(const std::int32_t& model, const std::int32_t& frameTextKind, const std::int32_t* block,
            const std::int32_t& work, const double& angle, const std::int32_t* positionFlags,
            const double* position, const double& placementLength, const std::int32_t& anchor,
            const std::int32_t& length, gdt::TextIn text, const std::int32_t& symbol,
            const double& workValue, gdt::TextIn font, const std::int32_t& labelCount,
            const std::int32_t* labelLengths, gdt::TextIn labels, const double* frame,
            std::int32_t& auxiliary, std::int32_t& annotation, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  TextCall call;
  const bool given =
      readText(frameTextKind, block, work, angle, positionFlags, position, placementLength, anchor,
               length, text, call) &&
      read3DText(workValue, font, labelCount, labelLengths, labels, frame, call.kept);
  call.kept.symbol = symbol;
  auxiliary = annotation = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  const std::optional<model::CreatedKind> kind = model::frameTypeKind(call.kept.frameTextKind);
  if (!kind || !given) return fail(err, code::kBadArgument);
  std::optional<std::int32_t> fontNumber;
  if (!check3DText(*m, call.kept, fontNumber, err)) return 1;
  model::Id point = 0;
  if (call.kept.anchor != 0) {
    const model::Element* e = elementIn(m, call.kept.anchor, err);
    if (!e) return 1;
    if (!access::hasNearestPoint(e->type)) return fail(err, code::kNoNearestPoint);
    geometry::Kernel& k = access::kernelOf(handle);
    const std::optional<access::ElementPoint> at = access::referencePointOf(*m, k, *e, err);
    if (!at) return 1;
    point = access::newPoint(*m, k, creation, at->point, err);
    if (point == 0) return 1;
  }
  const model::Id made = makeText(*m, creation, *kind, std::move(call), fontNumber);
  auxiliary = point;
  annotation = made;
  return 0;
}

// Creates a 3D text (host type 37, subtype 2, AnnotationKind 1; text kind 1, the only one) in
// the frame given (nine doubles, a ViewAxisFrame, which gytudb then gives), placed and turned as
// gycte3b places a frame-type annotation, its one cell (1, 0, 1, 1) holding the text (the first
// `length` characters, at most 132) in the height and font in force, or in the font named (its
// first 16 characters; blanks name none). It keeps what gycte3b keeps, the two work words in
// place of the SymbolNumber; the anchor (0 or a live element) is kept as given and makes no
// point.
//
// Refused, with nothing made and the element 0, as gycte3b refuses, and for another text kind
// (a bad argument).
int gycte3(const std::int32_t& model, const std::int32_t& kind, const std::int32_t* block,
           const std::int32_t& work, const double& angle, const std::int32_t* positionFlags,
           const double* position, const double& placementLength, const std::int32_t& anchor,
           const std::int32_t& length, gdt::TextIn text, const std::int32_t& workWord,
           const double& workValue, gdt::TextIn font, const std::int32_t& labelCount,
           const std::int32_t* labelLengths, gdt::TextIn labels, const double* frame,
           const std::int32_t& viewWord, std::int32_t& element, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  TextCall call;
  const bool given =
      readText(kind, block, work, angle, positionFlags, position, placementLength, anchor, length,
               text, call) &&
      read3DText(workValue, font, labelCount, labelLengths, labels, frame, call.kept);
  call.kept.textWords = {workWord, viewWord};
  element = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (call.kept.frameTextKind != model::kTextKindWord || !given)
    return fail(err, code::kBadArgument);
  std::optional<std::int32_t> fontNumber;
  if (!check3DText(*m, call.kept, fontNumber, err)) return 1;
  if (call.kept.anchor != 0 && !elementIn(m, call.kept.anchor, err)) return 1;
  element = makeText(*m, creation, model::kTextKind, std::move(call), fontNumber);
  return 0;
}

// Writes a drafting-view text (text kind 1, the only one). With an element word of 0 it creates
// one (host type 98, subtype 2, AnnotationKind 1) in the host's current drafting view (the view
// whose working plane is current, gicbpl), placed at the position in view coordinates (position
// flags (1, 1)) and turned by the angle in degrees, its one cell (1, 0, 1, 1) holding the text
// (the first `length` characters, at most 132) in the height and font in force, and hands it
// back in the element word. With a text element (subtype 2, of host type 37 or 98) it rewrites
// that text (model::rewriteText: its height, font and placement stay) and the word stays.
//
// Refused, with nothing written and the element word as given: another text kind, position
// flags other than (1, 1), a missing argument or one that is not finite, a text length outside
// 0..132 or beyond the text (bad arguments); an anchor that is neither 0 nor a live element, an
// element word naming no live element (kNoElement); an element that is no annotation
// (kNotAnAnnotation) or no text (kNotAText); no current drafting view (kNoCurrentView).
int gycttc(const std::int32_t& model, const std::int32_t& kind, const std::int32_t* block,
           const std::int32_t& work, const double& angle, const std::int32_t* positionFlags,
           const double* position, const double& placementLength, const std::int32_t& anchor,
           const std::int32_t& length, gdt::TextIn text, std::int32_t& element, std::int32_t& err) {
  const access::Creation creation;
  const model::Id rewritten = element;
  TextCall call;
  const bool given = readText(kind, block, work, angle, positionFlags, position, placementLength,
                              anchor, length, text, call);
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (call.kept.frameTextKind != model::kTextKindWord || !given)
    return fail(err, code::kBadArgument);
  if (call.kept.anchor != 0 && !elementIn(m, call.kept.anchor, err)) return 1;
  if (rewritten != 0) {
    const model::AnnotationState* a = annotationIn(m, rewritten, err);
    if (!a) return 1;
    if (model::annotationSubtype(*m, rewritten, *a) != model::kTextSubtype)
      return fail(err, code::kNotAText);
    model::rewriteText(*m, rewritten, std::move(call.text));
    return 0;
  }
  const std::int32_t view = access::currentView(*m);
  if (view == 0) return fail(err, code::kNoCurrentView);
  call.kept.frame = model::viewOf(*m, view)->frame;
  element = makeText(*m, creation, model::kViewTextKind, std::move(call), std::nullopt, view);
  return 0;
}

// ---- Parameter table kind 4 and fonts ----

// The entry of table 4 (the size-tolerance displays) of the current standard at `cursor`: its
// name, blank-padded to 16 characters, and its pair (k, f), its first two integers (0 where it
// has none). A name field shorter than 16 or no pair is a bad argument; no entry at the cursor
// fails with kNoTableEntry; nothing is written then.
int gybtdt(const std::int32_t& model, const std::int32_t& cursor, gdt::Text name,
           std::int32_t* pair, std::int32_t& err) {
  const std::int32_t at = cursor;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (!name.chars || name.len < kEntryName || !pair) return fail(err, code::kBadArgument);
  const model::TableEntry* e = m->drafting().current().table(kSizeDisplays)->at(at);
  if (!e) return fail(err, code::kNoTableEntry);
  gdt::padCopy({name.chars, kEntryName}, e->name);
  for (std::size_t i = 0; i < 2; ++i) pair[i] = i < e->ints.size() ? e->ints[i] : 0;
  return 0;
}

// Looks a font up by its name (the first 16 characters, trailing blanks not counted), asked in
// mode 3: font kind 2 and its number when the host has it, else font kind 1 and 0. Another mode
// is a bad argument; both outputs are 0 after a failure.
int gybxfd(const std::int32_t& model, gdt::TextIn font, const std::int32_t& mode,
           std::int32_t& fontKind, std::int32_t& fontNumber, std::int32_t& err) {
  const std::int32_t handle = model, how = mode;  // read before the outputs
  const std::string name = fieldOf(font, static_cast<std::int32_t>(model::kFontName));
  fontKind = fontNumber = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (how != kFontMode) return fail(err, code::kBadArgument);
  const std::optional<std::int32_t> number = m->draftingObjects().fonts.numberOf(name);
  fontKind = number ? kFontFound : kFontMissing;
  fontNumber = number.value_or(0);
  return 0;
}

// ---- Texts ----

// The significant length (trailing blanks not counted) of the first n characters of a field,
// such as an 8-character label; the work word comes back 0. An n below 0 or beyond the field is
// a bad argument and nothing is written.
int gumchn(gdt::TextIn field, const std::int32_t& n, std::int32_t& work, std::int32_t& length,
           std::int32_t& err) {
  const std::int32_t count = n;  // read before the outputs
  const gdt::TextIn f = access::given(field);
  if (count < 0 || count > f.len) return fail(err, code::kBadArgument);
  length = gdt::significantLength({f.chars, count});
  work = 0;
  return 0;
}

// A graphic attribute (mode) given to an element: the call log notes the element and the mode;
// the host keeps nothing of it.
int gicsha(const std::int32_t& model, const std::int32_t& element, const std::int32_t& mode,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  testing::CallLog& log = Host::current().log();
  log.note(element);
  log.note(mode);
  return 0;
}

// A free text converted for a font (mode 1): this host draws every font alike, so the text
// comes back unchanged, its first `length` characters blank-padded to the output field, with its
// length; the text and the output may be one field. The work word comes back 0. Another mode,
// or a length below 0, beyond the text or beyond the output field, is a bad argument and nothing
// is written.
int gymacc(const std::int32_t& mode, const std::int32_t& length, gdt::TextIn text,
           const std::int32_t& /*zero*/, const std::int32_t& /*font*/, std::int32_t& lengthOut,
           gdt::Text textOut, std::int32_t& work, std::int32_t& err) {
  const std::int32_t how = mode, n = length;  // read before the outputs
  const gdt::TextIn t = access::given(text);
  if (how != kConvertMode || n < 0 || n > t.len || !textOut.chars || n > textOut.len)
    return fail(err, code::kBadArgument);
  if (n > 0) std::memmove(textOut.chars, t.chars, static_cast<std::size_t>(n));
  std::fill(textOut.chars + n, textOut.chars + textOut.len, ' ');
  lengthOut = n;
  work = 0;
  return 0;
}

}  // namespace minihost::svc
