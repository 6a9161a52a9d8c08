// ---- Frame cells, frame settings and dimension values of an annotation ----
// What the frame-cell services (gyatgt, gyatgs, gyatgr, gyatdc), the dimension-value services
// (gyrdvd, gymdvd, gymdva, gyxdvf, gyrdvg, gymdvg, gymdto) and the frame-type creation
// (gycte3b) keep of one annotation, as written, for a test to read back; the AnnotationKind
// every creating service gives what it makes; the host's fonts by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdt/host_types.hpp"
#include "minihost/model/annotation_cells.hpp"

namespace minihost::model {

// The lengths of the texts these services take.
inline constexpr std::size_t kFrameLineText = 70;    // a tolerance-value cell (gyatgt, gyatdc)
inline constexpr std::size_t kDatumCellText = 160;   // a datum cell (gyatgr)
inline constexpr std::size_t kValueText = 16;        // a dimension value's texts
inline constexpr std::size_t kValueFrameName = 160;  // the name of a value's frame (gyrdvg)
inline constexpr std::size_t kFontName = 16;
inline constexpr std::size_t kLabelText = 20;      // a label triple (gycte3b)
inline constexpr std::size_t kMaxLabels = 8;       // label triples of one annotation
inline constexpr std::size_t kToleranceLabel = 8;  // a label of gymdto
inline constexpr std::size_t kValueCount = 5;      // texts, integers and doubles of gyrdvd
// The value numbers of a dimension: 1, and 2 for a dimension of AnnotationKind 6.
inline constexpr std::int32_t kDimensionValues = 2;
// The lines of a tolerance frame.
inline constexpr std::int32_t kFrameLines = 2;
// The cell of an annotation's frame settings (gyrafs, gymafs) and the length of the frame's name.
inline constexpr std::array<std::int32_t, 4> kFrameSettingsCell{1, 0, 0, 0};
inline constexpr std::int32_t kFrameNameLength = 16;

// The tolerance-value cell of a frame line, as gyatgt wrote it.
struct ValueCell {
  std::int32_t zoneShape = 0;
  std::string text;  // at most kFrameLineText
  std::int32_t modifierWord = 0, modifierSymbol = 0;
  friend bool operator==(const ValueCell&, const ValueCell&) = default;
};

// A datum cell of a frame line, as gyatgr wrote it.
struct DatumCell {
  std::string text;  // at most kDatumCellText
  std::int32_t cellWord = 0, modifierSymbol = 0;
  friend bool operator==(const DatumCell&, const DatumCell&) = default;
};

// What gycte3b, gycte3 or gycttc was given beside the text and the placement, as given (gycttc
// gives no symbol, work value, font, labels or words; its frame is its view's).
struct FrameCreation {
  std::int32_t frameTextKind = 0;  // gycte3, gycttc: their text kind
  std::array<std::int32_t, 3> block{};
  std::int32_t work = 0;
  double placementLength = 0.0;
  std::int32_t symbol = 0;  // the SymbolNumber
  double workValue = 0.0;
  std::string font;                 // without trailing blanks, at most kFontName
  std::vector<std::string> labels;  // the label triples, each of its length
  std::int32_t anchor = 0;
  std::array<double, 9> frame{};
  std::array<std::int32_t, 2> textWords{};  // gycte3: its two work words, in order
  friend bool operator==(const FrameCreation&, const FrameCreation&) = default;
};

// The frame cells of an annotation.
struct FrameCells {
  std::array<std::optional<ValueCell>, kFrameLines> values;  // frame lines 1 and 2
  std::int32_t line2Symbol = 0;                              // gyatgs's; 0 until set
  std::array<std::vector<DatumCell>, kFrameLines> datums;    // per line, in call order
  std::int32_t sizeZoneShape = 0;                            // gyatdc's; 0 until written
  std::optional<FrameCreation> creation;                     // when gycte3b made it
  friend bool operator==(const FrameCells&, const FrameCells&) = default;
};

// What gymdvd last wrote of a value beside its single text and height.
struct ValueWrite {
  std::array<std::string, 2> texts;
  std::array<std::int32_t, 2> pair1{}, pair2{};
  std::array<double, 2> doubles{};
  friend bool operator==(const ValueWrite&, const ValueWrite&) = default;
};

// What gymdva last wrote: the value rewritten with two marks of their lengths.
struct ValueMarking {
  std::array<std::int32_t, 2> pair1{}, pair2{};
  std::array<std::string, 2> texts;
  std::array<double, 2> heights{};
  std::array<std::string, 2> marks;
  friend bool operator==(const ValueMarking&, const ValueMarking&) = default;
};

// What gymdvg last wrote of a value's frame.
struct ValueFrameWrite {
  std::int32_t word = 0;
  std::string name;  // at most kValueText
  std::int32_t kind = 0;
  friend bool operator==(const ValueFrameWrite&, const ValueFrameWrite&) = default;
};

// A value of a dimension: what gyrdvd reads (as a fixture set it; gymdvd changes its single
// text and height), its frame as gyrdvg reads it, and what the writing services last wrote.
struct DimensionValue {
  std::array<std::string, kValueCount> texts;  // at most kValueText each
  std::string single;                          // at most kValueText
  std::array<std::int32_t, kValueCount> ints1{}, ints2{};
  std::array<double, kValueCount> doubles{};
  double height = 0.0;
  std::string frameName;  // at most kValueFrameName
  std::int32_t frameWord = 0;
  std::array<std::int32_t, 4> frameFlags{};  // A to D
  std::optional<ValueWrite> written;
  std::optional<ValueMarking> marking;
  std::optional<ValueFrameWrite> frameWritten;
  friend bool operator==(const DimensionValue&, const DimensionValue&) = default;
};

// The tolerance values of a size tolerance under a display entry, as gymdto wrote them.
struct ToleranceDisplay {
  std::int32_t subtype5 = 0, word = 0;
  std::string entry;  // without trailing blanks
  std::array<double, 2> values{};
  std::array<std::string, 2> labels;  // at most kToleranceLabel each
  friend bool operator==(const ToleranceDisplay&, const ToleranceDisplay&) = default;
};

// The values of a dimension by value number (1 and 2), the one gyxdvf gives, and the tolerance
// values gymdto wrote.
struct DimensionValues {
  std::array<std::optional<DimensionValue>, kDimensionValues> slots;
  std::int32_t marked = 0;  // the value gyxdvf gives; 0: the first carried
  std::optional<ToleranceDisplay> tolerance;
  friend bool operator==(const DimensionValues&, const DimensionValues&) = default;
};

// Value `number` (1 or 2) of `v`, null when the dimension carries none of that number.
inline const DimensionValue* valueOf(const DimensionValues& v, std::int32_t number) {
  if (number < 1 || number > kDimensionValues) return nullptr;
  const std::optional<DimensionValue>& slot = v.slots[static_cast<std::size_t>(number - 1)];
  return slot ? &*slot : nullptr;
}
inline DimensionValue* valueOf(DimensionValues& v, std::int32_t number) {
  return const_cast<DimensionValue*>(valueOf(std::as_const(v), number));
}
// The value gyxdvf designates: the marked one while it is carried, else the first carried; 0
// for a dimension that carries none.
inline std::int32_t designatedValue(const DimensionValues& v) {
  if (valueOf(v, v.marked)) return v.marked;
  for (std::int32_t k = 1; k <= kDimensionValues; ++k)
    if (valueOf(v, k)) return k;
  return 0;
}

// ---- The AnnotationKind of what a service creates ----
// One table for every creating service: the host type, subtype and AnnotationKind of what it
// makes.
struct CreatedKind {
  std::int32_t type = 0, subtype = 0, kind = 0;
  friend bool operator==(const CreatedKind&, const CreatedKind&) = default;
};
// The AnnotationKinds of a plain text in a frame-type annotation and of one gymtyp turned into a
// framed text (and back); a tolerance frame's is kToleranceFrameKind (annotation_cells.hpp).
inline constexpr std::int32_t kPlainTextKind = 9, kFramedTextKind = 15;
// A frame-type annotation (gycte3b) is 37/1 with its kind by FrameTextKind.
struct FrameKindRow {
  std::int32_t frameTextKind = 0, kind = 0;
};
inline constexpr std::array<FrameKindRow, 5> kFrameKinds{{
    {1, kPlainTextKind},
    {3, kToleranceFrameKind},
    {4, 13},  // datum label of at most 2 characters
    {5, 12},  // datum target
    {7, 16},  // label triples
}};
// A 3D text (gycte3, gicastt) and a drafting-view text (gycttc), and the text kind those two
// services are given for it (their second argument, the only one they take).
inline constexpr CreatedKind kTextKind{gdt::type::kAnnotation, kTextSubtype, 1};
inline constexpr CreatedKind kViewTextKind{gdt::type::kOtherAnnotation, kTextSubtype, 1};
inline constexpr std::int32_t kTextKindWord = 1;
// The FrameTextKind of a datum target, whose text stands on line 2 above its size cell.
inline constexpr std::int32_t kDatumTargetText = 5;

// A frame-type annotation of `frameTextKind`; none for a FrameTextKind outside the table.
inline std::optional<CreatedKind> frameTypeKind(std::int32_t frameTextKind) {
  for (const FrameKindRow& r : kFrameKinds)
    if (r.frameTextKind == frameTextKind)
      return CreatedKind{gdt::type::kAnnotation, kMainSubtype, r.kind};
  return std::nullopt;
}
// A dimension-type annotation (gycco3, gycco3b): 37/3, kind 6 for DimensionKind 6, 3 for 3,
// else 5. The box gycdb2 makes in a drafting view is of the same kind and host type 98.
inline constexpr CreatedKind dimensionTypeKind(std::int32_t dimensionKind) {
  const std::int32_t kind = dimensionKind == 6 || dimensionKind == 3 ? dimensionKind : 5;
  return {gdt::type::kAnnotation, kDimensionSubtype, kind};
}
inline constexpr CreatedKind kViewBoxKind{gdt::type::kOtherAnnotation, kDimensionSubtype,
                                          dimensionTypeKind(0).kind};
// The end symbol of the leader a frame box is made with (the host's arrow), which its maker then
// writes as it wants it.
inline constexpr std::int32_t kBoxLeaderSymbol = 1;

// ---- Fonts ----
// The host's fonts by name (without trailing blanks, at most kFontName characters) and their
// numbers, as a fixture sets them.
struct Fonts {
  std::map<std::string, std::int32_t, std::less<>> numbers;
  // The number of font `name` (trailing blanks not counted); none for a font the host lacks.
  [[nodiscard]] std::optional<std::int32_t> numberOf(std::string_view name) const;
  friend bool operator==(const Fonts&, const Fonts&) = default;
};

}  // namespace minihost::model
// ---- end of the frame cells and dimension values ----

// ---- Frame-type annotations and their text cells (annotation_frames.cpp) ----
namespace minihost::model {

class Model;

// Writes `text` into the first cell of line `line` (from 1) of slot 1, part 0 of live
// annotation `a`, made when missing, in the height and font in force (cellStyleFor on its frame
// line, frameLineOf), or in font `font` when given; a cell that existed keeps its further
// settings. Each missing line before it is made with one empty cell in the style in force. False,
// changing nothing, for another element or a line below 1.
bool writeFrameText(Model& m, std::int32_t a, std::int32_t line, std::string text,
                    std::optional<std::int32_t> font = std::nullopt);

// Makes live annotation `a` a frame-type annotation or a text of AnnotationKind `kind`, kept
// with `creation`: in no view, its view frame creation.frame (or in view `view`, whose frame that
// is), at `position` in that frame's coordinates turned by `rotation` radians counter-clockwise,
// its text in cell (1, 0, 1, 1) or, for a datum target (creation.frameTextKind 5 in no view), in
// (1, 0, 2, 1) under an empty size cell, in the style in force or in font `font`. False,
// changing nothing, for another element or a view `m` does not have.
bool makeFrameAnnotation(Model& m, std::int32_t a, std::int32_t kind,
                         std::array<double, 2> position, double rotation, std::string text,
                         std::optional<std::int32_t> font, FrameCreation creation,
                         std::int32_t view = 0);

// Rewrites the text of live annotation `a`: slot 1, part 0 becomes one line of one piece holding
// `text`, the first piece of its first line keeping its height, font and settings (one made in
// the style in force when that line had none); its other pieces and lines go, its placement
// stays. False, changing nothing, for another element.
bool rewriteText(Model& m, std::int32_t a, std::string text);

// Makes live annotation `a` a frame box of AnnotationKind `kind`: a dimension-like annotation
// without text whose ends p1 and p2 are `ends`, in view `view` or, in none (view 0), in the
// frame `frame` (given then), and one leader from the end `leaderFrom` (1 or 2) to the other,
// attached to `attach`, with end symbol kBoxLeaderSymbol. False, changing nothing, for another
// element, a view `m` does not have, a frame given with a view (or none without one), ends that
// are not finite or another `leaderFrom`.
[[nodiscard]] bool makeFrameBox(Model& m, std::int32_t a, std::int32_t kind, std::int32_t view,
                                const std::array<double, 9>* frame,
                                std::array<std::array<double, 2>, 2> ends, std::int32_t leaderFrom,
                                std::int32_t attach);

}  // namespace minihost::model
// ---- end of the frame-type annotations ----
