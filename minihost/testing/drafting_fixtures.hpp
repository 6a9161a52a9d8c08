// Fixture builders for the drafting standards: three standards with every parameter set, the
// numbered entries of table 1, the numeric display formats of table 3, typed parameter access
// and the parameter writes the call log shows; drafting views and the annotations placed in
// them. Each piece is a function of its own, so that a test composes the standard it needs and
// changes any parameter or entry after.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/call_log.hpp"

namespace minihost {
class Host;
}

namespace minihost::testing {

inline constexpr std::string_view kIsoStandard = "ISO";
inline constexpr std::string_view kAnsiStandard = "ANSI Y14.5M";
inline constexpr std::string_view kAsmeStandard = "ASME Y14.5";

// The parameters later routines read, with values a test recognises, as each fixture standard
// has them (every one differs from standard to standard but "SRFLBE" and "SGOMME", which are 2
// for both American ones).
struct RecognisedValues {
  std::int32_t unmgec = 0, unmdte = 0, sencco = 0, snmsc2 = 0, srflbe = 0, sgomme = 0;
  double sencep = 0, upacln = 0, splclb = 0, ugehau = 0, iafhau = 0;
  std::array<double, 2> sinnen{};
};
inline constexpr RecognisedValues kIsoValues{1,    1,   1,   3,   1,   1,
                                             0.25, 2.0, 1.5, 3.5, 2.5, {0.5, 0.75}};
inline constexpr RecognisedValues kAnsiValues{2,   2,   2,   5,   2,   2,
                                              0.5, 3.0, 2.0, 3.0, 3.0, {1.0, 1.25}};
inline constexpr RecognisedValues kAsmeValues{4,    3,   3,   7,    2,   2,
                                              0.75, 4.0, 2.5, 3.25, 3.5, {1.5, 1.75}};
// The values of the fixture standard `standard` (kIsoValues for a name not among the three).
const RecognisedValues& recognisedValues(std::string_view standard);

// Every parameter of `s` set: those of `values`, and the others alike in every fixture standard,
// each (but "ISTDIS", "UNMENC2", "UJNMEN", "UNMFAF", "UNUFAC", "UVAPRE") differing from what the
// module forces, so that forcing writes:
//   "ISTDIS" 10.0; "SLAVPS", "SLAPPS" 1.5; "SDEPAS" {1, 1}; "SLONLC2" {0.5, 2}; "IASHAU" 12 x 5.0;
//   "UNBWHO" 1, "UNBSUB" 0, "UVISUA" 0; "SAPPLI", "SORTIE", "SPTACT", "UFRACO", "UFTOLE",
//   "UPARTI" 0; "SCHSYM", "SMECHA", "SNMSB2", "SNMSD2", "UMOBAS", "USCSUB", "USPHER",
//   "USYPOS", "UVUWTA" 1; "SOULIB" {0, 3}; "SPROSU" value k = 10 + k; "UGRAPH" {3, 3, 1 ...};
//   "UGRPRG" 3; "UNMENC2" {1, 0, 0}; "UJNMEN" {2, 0 ...}; "UNMFAF" {1, 6, 1, 1} (the metric and
//   the degrees formats of addNumberFormats); "UNUFAC" {0, 1, 0 ...} (an angle format's display
//   factor is its double 2); "UVAPRE" {0.01, 0.1, 0.01, 0.01, 0.01, 0.01}.
void setStandardParameters(model::DraftingStandard& s, const RecognisedValues& values);

// The standard `standard` of `m` with every parameter set (its recognisedValues), the numbered
// entries (addNumberedEntries), the numeric display formats (addNumberFormats) and the
// size-tolerance displays (addSizeDisplays, frame_cell_fixtures.hpp); the current standard stays
// current.
model::DraftingStandard& addStandard(model::Model& m, std::string_view standard);
// "ISO", "ANSI Y14.5M" and "ASME Y14.5" (addStandard), "ISO" current; the special-character
// fonts (addSpecialFonts, frame_cell_fixtures.hpp).
void addDraftingStandards(model::Model& m);

// Typed values of a parameter of the current standard.
template <class T, std::size_t N>
void setParameter(model::Model& m, const gdt::drafting::Parameter<T, N>& p,
                  const std::array<T, N>& values) {
  m.drafting().current().set(p, values);
}
template <class T>
void setParameter(model::Model& m, const gdt::drafting::Parameter<T, 1>& p, T value) {
  m.drafting().current().set(p, std::array<T, 1>{value});
}
template <class T, std::size_t N>
std::array<T, N> parameter(const model::Model& m, const gdt::drafting::Parameter<T, N>& p) {
  return m.drafting().current().get(p);
}

// ---- Zones, labels and axes ----
// A projected zone as t3grptz gives it. Its zone element is a host plane (type 4) through
// `point` across `direction`, whose gt3xbm answer gives `direction` as its geometry values 1 to
// 3 and `point` as values 5 to 7, with `factor` as its factor word (word10); its second element
// is a line (host type 2) whose girmat gives `line`: the parameters a and b, the direction D and
// the point P.
struct ZoneSpec {
  std::array<double, 3> direction{0.0, 0.0, 1.0};
  std::array<double, 3> point{};
  std::int32_t factor = 0;
  gdt::LineRecord line{{{0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}}};
};
// The elements addProjectedZones made, in zone order.
struct ZoneElements {
  std::vector<model::Id> planes, lines;
};
// Gives `tolerance` the projected zones `zones` (their elements made in order) and the zone
// graphics `graphics`, in place of any given before; t3grptz then answers found 1 unless both
// are empty. Nothing is made, and the elements are empty, when the tolerance is not live.
ZoneElements addProjectedZones(model::Model& m, model::Id tolerance,
                               std::span<const ZoneSpec> zones,
                               std::vector<model::Id> graphics = {});
// The element girprox answers for `element` (0: none); false when `element` is not live.
bool setProximity(model::Model& m, model::Id element, model::Id answer);
// Marks `element` a threaded feature for gt3qth1 (or clears the mark); false when it is not live.
bool setThreaded(model::Model& m, model::Id element, bool threaded = true);
// The model's local axis element for gircsa: a host plane element (type 4) keeping `matrix`, a
// 3 x 3 matrix row by row, as the nine values girmat gives.
model::Id addLocalAxisElement(model::Model& m, const std::array<double, 9>& matrix);

// ---- Parameter tables ----
// The table kinds (as the module names them).
inline constexpr std::int32_t kNumberedEntries = 1;
inline constexpr std::int32_t kNumberFormats = 3;
inline constexpr std::int32_t kSizeDisplays = 4;

// Puts `entry` into table `kind` of `s` (of the current standard of `m`): in the place of the
// entry of the same name, else last. Gives its cursor.
std::int32_t putEntry(model::DraftingStandard& s, std::int32_t kind, model::TableEntry entry);
std::int32_t putEntry(model::Model& m, std::int32_t kind, model::TableEntry entry);

// A kind-1 entry numbered `number` (its first integer) of `reals` doubles (k / 2 for double k),
// `ints` integers (the number, then 10 x k for integer k) and `texts` texts ("TEXT k", text
// integer k).
model::TableEntry numberedEntry(std::string_view name, std::int32_t number, std::int32_t reals = 2,
                                std::int32_t ints = 3, std::int32_t texts = 1);

// Table 1 of `s` made anew: "ENTRY 2", "ENTRY 5", "ENTRY 1" at cursors 1, 2 and 3, numbered 2,
// 5 and 1; "UNMENC2" value 1 := 1 (the entry numbered 2), "UJNMEN" value 1 := 2 (numbered 5).
void addNumberedEntries(model::DraftingStandard& s);
void addNumberedEntries(model::Model& m);
// The same without an entry numbered 1: the third is "ENTRY 3", numbered 3.
void addNumberedEntriesWithoutOne(model::DraftingStandard& s);
void addNumberedEntriesWithoutOne(model::Model& m);
// Appended to table 1: "EIGHTEEN REALS" numbered 6 with 18 doubles, "TWENTY-ONE INTS" numbered
// 7 with 21 integers, "FOUR TEXTS" numbered 8 with 4 texts. Gives the cursor of the first.
std::int32_t addLargeEntries(model::DraftingStandard& s);
std::int32_t addLargeEntries(model::Model& m);

// A numeric display format (table 3): 20 integers, of which 1 is its kind, 2 its unit code, 18
// its TrailingMode and 19 its SeparatorIndex (the others 0); the LeadingZeroMode tculsf gives;
// and its doubles (an angle format's display factor at "UNUFAC" value 2 + 1).
struct NumberFormat {
  std::string name;
  std::int32_t kind = 1, unit = 1, trailingMode = 1, separatorIndex = 6, leadingZeroMode = 2;
  std::vector<double> reals;
};
model::TableEntry formatEntry(const NumberFormat& f);
inline constexpr std::int32_t kFormatInts = 20;

// The formats addNumberFormats puts in table 3, at these cursors.
inline constexpr std::int32_t kMetricFormat = 1;       // kind 1, unit 1, (2, 1, 6)
inline constexpr std::int32_t kInchFormat = 2;         // kind 1, unit 2, (1, 1, 11)
inline constexpr std::int32_t kMetricZerosFormat = 3;  // kind 1, unit 1, (2, 2, 6)
inline constexpr std::int32_t kMetricKind2Format = 4;  // kind 2, unit 1, (2, 1, 6)
inline constexpr std::int32_t kRadiansFormat = 5;      // kind 1, unit 3
inline constexpr std::int32_t kDegreesFormat = 6;      // kind 1, unit 4
inline constexpr std::int32_t kGradsFormat = 7;        // kind 1, unit 5
inline constexpr std::int32_t kUnitCode6Format = 8;    // kind 1, unit 6
// The display factors of the angle formats (their double 2; double 1 is 9.0).
inline constexpr double kRadiansFactor = 0.017453292519943295;  // pi / 180
inline constexpr double kDegreesFactor = 1.0;
inline constexpr double kGradsFactor = 1.1111111111111112;  // 10 / 9
// The format at `cursor` of addNumberFormats.
NumberFormat numberFormat(std::int32_t cursor);
// Table 3 of `s` made anew with the eight formats above, in that order.
void addNumberFormats(model::DraftingStandard& s);
void addNumberFormats(model::Model& m);

// ---- Leaders ----
// Leaders of an annotation (host type 37 or 98), numbered from 1 in creation order, as gyatlp
// makes them: the start kept relative to the annotation's placement, so that it follows every
// move; and what the host keeps beside them per annotation. Each setter gives false, changing
// nothing, for an element that is no live annotation.

// A leader of `annotation` through `points` (two or three view points, the start first), with
// its anchor, side, attach mode and attach element; its end symbol 0, sizes 0 and scale 1. Gives
// its number (0, with nothing made, for another count of points).
std::int32_t addLeader(model::Model& m, model::Id annotation, std::vector<model::Point2> points,
                       std::int32_t anchor = 1, std::int32_t side = 2, std::int32_t attachMode = 2,
                       model::Id attach = 0);
// The end symbol, sizes and scale of leader `number`; false when the annotation has no such
// leader.
bool setLeaderSymbol(model::Model& m, model::Id annotation, std::int32_t number,
                     std::int32_t symbol, double size1, double size2, double scale = 1.0);
// The end symbols (1 to 13) the host cannot draw on leader `number`: gyzsym gives them 1, every
// other 2. False when the annotation has no such leader or a symbol is outside 1 to 13.
bool setUnusableSymbols(model::Model& m, model::Id annotation, std::int32_t number,
                        const std::vector<std::int32_t>& symbols);
// The leaders of `annotation` (none when the host keeps nothing of it).
std::span<const model::LeaderState> leadersOf(const model::Model& m, model::Id annotation);
// The view points of leader `number` of `annotation` (the start where its placement takes it);
// none when it has no such leader.
std::vector<model::Point2> leaderPoints(const model::Model& m, model::Id annotation,
                                        std::int32_t number);
// Makes gyatlp refuse with `code` every new leader of `annotation` of `pointCount` points (0:
// either) attached in `attachMode` (0: either): the host's refusals 5813 on two points, 5792,
// 5430 and 5421. Code 0 lifts the refusal.
bool refuseLeaders(model::Model& m, model::Id annotation, std::int32_t code,
                   std::int32_t pointCount = 0, std::int32_t attachMode = 0);

// The host table variable "LVMECA" of `annotation` (0 unless set).
bool setLvmeca(model::Model& m, model::Id annotation, std::int32_t value);
std::int32_t lvmeca(const model::Model& m, model::Id annotation);
// The count tcglda gives for the descriptor of `annotation` (1 unless set).
bool setDescriptorCount(model::Model& m, model::Id annotation, std::int32_t count);
// tcvapi's answer for `annotation`: a point, a 2D direction and a length (the origin, (1, 0)
// and 0 unless set); refuseApi makes tcvapi leave a non-zero error word instead, or lifts that.
bool setApiAnswer(model::Model& m, model::Id annotation, model::Point2 point,
                  model::Point2 direction, double length);
bool refuseApi(model::Model& m, model::Id annotation, bool refuses = true);

// ---- Parameter writes in the call log ----
// A successful gymcpn call as the log shows it: the name and the values written.
struct ParameterWrite {
  std::string name;
  std::vector<std::int64_t> ints;
  std::vector<double> reals;
  friend bool operator==(const ParameterWrite&, const ParameterWrite&) = default;
};
// The parameter writes of `log` from call `from` on, in order (those of `name` only when given).
std::vector<ParameterWrite> parameterWrites(const CallLog& log, std::size_t from = 0,
                                            std::string_view name = {});

// ---- Views and annotations ----
using model::Id;

// The frame of a view on x and y through the origin, and one of a view on the plane z = 5
// through (100, 50, 5), its first axis y and its second -x.
inline constexpr std::array<double, 9> kPlainViewFrame{0, 1, 0, 0, 0, 1, 0, 0, 0};
inline constexpr std::array<double, 9> kTurnedViewFrame{100, 0, -1, 50, 1, 0, 5, 0, 0};

// A view of `frame` in the host's model (or in model `model` of the host): its working plane, a
// type-4 element of the frame made on the model's kernel, and the plane's nine doubles written
// into the host's area `data` at the word the view keeps. Gives the view's number, 0 when the
// host has no such model, the plane cannot be made or `data` is full.
std::int32_t addView(Host& host, const std::array<double, 9>& frame);
std::int32_t addView(Host& host, const std::array<double, 9>& frame, std::int32_t model);
// adrplf fails for the view's working plane: the host keeps it at no word.
void refusePlaneWord(model::Model& m, std::int32_t view);

// Where an annotation stands in its view: its position (c1 of a text block; the place of a
// dimension-like annotation's value text), its rotation in radians about that position, its
// text lines and their height, and for a dimension-like annotation its definition points p1 to
// p6 (p1 and p2 the ends of its line) with gyrpdi's three words. No points: a text block.
struct Placement {
  std::int32_t view = 0;  // 0: in no view
  model::Point2 position{};
  double rotation = 0.0;
  std::vector<std::string> lines;
  double textHeight = 1.0;
  std::vector<model::Point2> points;
  std::array<std::int32_t, 3> dimensionWords{};
};
// Places annotation `a` (host type 37 or 98) as `p` says; false, with nothing changed, for
// another element, a view `m` does not have, or a placement the model refuses (a text height not
// above 0, more than six points).
bool place(model::Model& m, Id a, const Placement& p);
// A text block of `lines` of `textHeight` at `at` in `view`.
Placement textBlock(std::int32_t view, model::Point2 at, std::vector<std::string> lines,
                    double textHeight, double rotation = 0.0);
// A frame annotation's text block at `at` in `view`: four lines of 45 characters of text height
// 4/3, so that its box is 30 wide and 8 high.
Placement frameBlock(std::int32_t view, model::Point2 at, double rotation = 0.0);
inline constexpr double kFrameWidth = 30.0, kFrameHeight = 8.0;

// What gyratp gives of an annotation beside its type and subtype.
struct AnnotationWords {
  std::int32_t presentation = 0, kind = 0;
  std::array<std::int32_t, 3> further{};  // its seventh to ninth arguments
};
bool setAnnotationWords(model::Model& m, Id a, const AnnotationWords& w);
// The AnnotationKind alone.
bool setAnnotationKind(model::Model& m, Id a, std::int32_t kind);
// gyrafs's frame settings of the cell (1, 0, 0, 0); a name of more than 16 characters is refused.
struct FrameSettings {
  std::int32_t kind = 1;
  std::string name;
  std::int32_t word = 0;
  double value1 = 0.0;
  std::int32_t value2 = 0;
};
bool setFrameSettings(model::Model& m, Id a, const FrameSettings& s);

// Moves annotation `a` by `by`, or turns it by `angle` radians counter-clockwise about its
// position; its box, anchors and definition points follow.
bool moveAnnotation(model::Model& m, Id a, model::Point2 by);
bool rotateAnnotation(model::Model& m, Id a, double angle);

// ---- Annotations with cells ----
// An annotation's texts as cells (slot, part, line, piece): what a test builds and what it reads
// back. A slot word 0 stands for slot 1.

// A piece of a line: its text (at most 132 bytes), its height and its font.
struct PieceSpec {
  std::string text;
  double height = 1.0;
  std::int32_t font = 0;
};
using LineSpec = std::vector<PieceSpec>;
// Part `part` of slot `slot` of annotation `a` made anew of `lines` (none: the part removed);
// the side word of the part 0, the settings of its cells blank and 0. False, changing nothing,
// for an element that is no live annotation, a slot outside 0..2, a part outside 0..10 or a text
// of more than 132 bytes.
bool setCells(model::Model& m, Id a, std::int32_t slot, std::int32_t part,
              const std::vector<LineSpec>& lines);
// Lines of one piece each, all of `height`.
std::vector<LineSpec> plainLines(const std::vector<std::string>& lines, double height);

// A tolerance frame: a main annotation (host type 37, subtype 1) of AnnotationKind 14 placed in
// `view` at `at`, its frame lines `lines` (one piece each) of `height` in slot 1, part 0.
Id addFrameWithCells(model::Model& m, std::int32_t view, model::Point2 at,
                     const std::vector<std::string>& lines, double height = 1.0);
// A note: a main annotation (37/1) of AnnotationKind `kind` (9, a multi-line text, unless
// given) placed in `view` at `at`, its lines of pieces `lines` in slot 1, part 0.
Id addNoteWithCells(model::Model& m, std::int32_t view, model::Point2 at,
                    const std::vector<LineSpec>& lines, std::int32_t kind = 9);
// A dimension: a dimension-type annotation (37/3) of AnnotationKind `kind` placed in `view` with
// the definition points (0, 0) and (20, 0) and no value text at (10, 2); parts `parts` of value
// slot 1 exist, and of slot 2 as well when the kind is 6, each of one line of one piece
// "S<slot>P<part>" of `height`.
struct DimensionCells {
  std::int32_t kind = 5;
  std::vector<std::int32_t> parts;
  double height = 1.0;
};
Id addDimensionWithCells(model::Model& m, std::int32_t view, const DimensionCells& d);
// The text of a dimension's cell that addDimensionWithCells makes.
std::string dimensionCellText(std::int32_t slot, std::int32_t part);

// One cell as the host keeps it: its address (slot 1 or 2, never 0), its text, height and font,
// its settings, and the side word of its part.
struct CellView {
  std::array<std::int32_t, 4> address{};
  std::string text;
  double height = 0.0;
  std::int32_t font = 0;
  std::array<std::string, 2> settingTexts;
  std::int32_t settingWord = 0;
  std::array<std::int32_t, 5> settingWords{};
  std::int32_t side = 0;
  friend bool operator==(const CellView&, const CellView&) = default;
};
std::ostream& operator<<(std::ostream& os, const CellView& c);
// Every cell of annotation `a` in address order (slot, part, line, piece); none for an element
// that is no live annotation or one without cells.
std::vector<CellView> cellsOf(const model::Model& m, Id a);
// The cell of `a` at `address`; null when it does not exist.
const model::Cell* cellOf(const model::Model& m, Id a, std::array<std::int32_t, 4> address);
// The line and piece counts of part (slot, part): the pieces of each line in order.
std::vector<std::int32_t> piecesPerLine(const model::Model& m, Id a, std::int32_t slot,
                                        std::int32_t part);
// A successful gymaxc or gyadwc call as the call log shows it: the annotation, the address (for
// gyadwc (1, part, line, piece) of the cell it wrote), gymaxc's words a and b (0 for gyadwc),
// gyadwc's side word (0 for gymaxc), the length and the text written.
struct CellWrite {
  std::string service;
  Id annotation = 0;
  std::array<std::int32_t, 4> address{};
  std::int32_t a = 0, b = 0, side = 0;
  std::int32_t length = 0;
  std::string text;
  friend bool operator==(const CellWrite&, const CellWrite&) = default;
};
std::ostream& operator<<(std::ostream& os, const CellWrite& w);
// The cell writes of `log` from call `from` on, in order.
std::vector<CellWrite> cellWrites(const CallLog& log, std::size_t from = 0);

}  // namespace minihost::testing
