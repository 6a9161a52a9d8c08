// The frame text composition (t3gmgdt) through its white-box entry: the cells it writes for
// geometric tolerances (types 2 and 4), the drafting context it leaves as it found it, the
// records it refuses before it calls anything, the code it defers until the other texts are
// written, and its fault sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/drafting.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using fx::ParameterWrite;
using minihost::model::DatumCell;
using minihost::model::FrameCells;
using minihost::model::Id;
using minihost::model::ValueCell;

constexpr Model kModel = minihost::Host::kModel;
constexpr Code kBadArgument = 18151;
constexpr Code kInternalError = 18100;
constexpr std::int32_t kFrameTextRecord = 132;
constexpr std::int32_t kBaseDatum = 1001;

// The special characters of the value texts.
const std::string kMark239(1, static_cast<char>(239));
const std::string kSphere = std::string("S") + static_cast<char>(245);

// A record as t3gmgdt is given it: its type, subtype and counted arrays (texts of 8).
struct Record {
  std::int32_t type = 0, subtype = 0;
  std::vector<std::int32_t> ints = {};
  std::vector<double> reals = {};
  std::vector<std::string> strs = {};
};

// The four words after the record, and whether tolerance and owner are given.
struct Words {
  std::int32_t featureClass = 0, featureKind = 0;
  bool secondFeature = false;  // the datum owner of the fixture
  std::int32_t supportWord = 0;
  bool noTolerance = false;  // tolerance and owner 0
};

// A box part with a tolerance on its owner and the tolerance's frame annotation; a second owner
// carries the datum system a type-4 tolerance refers to. The three fixture standards, "ISO"
// current.
class FrameText : public HostTest {
 public:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    fx::addSpecialFonts(m());
    part = fx::addBoxPart(host());
    tolerance = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
    annotation = fx::addMainAnnotation(m(), part.owner, numberOf(kTypeForm, 0));
    datumOwner = fx::addOwner(m(), 1, {part.faces[1]}, part.set);
  }
  minihost::model::Model& m() { return host().model(); }
  void select(std::string_view standard) { m().drafting().select(standard); }
  // The datum of the datum owner that the reference text names: one built from other datums
  // (no label of its own) giving `text`.
  Id referTo(std::string_view text) {
    const Id datum = fx::addDatum(m(), datumOwner, kBaseDatum, "");
    EXPECT_TRUE(fx::setReferenceText(m(), datum, text)) << text;
    return datum;
  }
  // The owner's FeatureCode as gt3rcl gives it.
  void ownerCode(std::int32_t code) { m().setClassification(part.owner, {2, 1, 0, code, 0, 0}); }
  // The frame cells of the annotation as written.
  FrameCells cells() {
    const FrameCells* c = fx::frameCellsOf(m(), annotation);
    return c ? *c : FrameCells{};
  }

  // t3gmgdt on the fixture's annotation; `nInt` etc. given apart to pass counts the arrays
  // do not hold.
  int call(const Record& r, const Words& w, std::int32_t nInt, std::int32_t nReal,
           std::int32_t nStr) {
    std::string texts;
    for (const std::string& s : r.strs) texts += (s + std::string(8, ' ')).substr(0, 8);
    const Id t = w.noTolerance ? 0 : tolerance, o = w.noTolerance ? 0 : part.owner;
    const Id second = w.secondFeature ? datumOwner : 0;
    return t3gmgdt(kModel, t, annotation, o, r.type, r.subtype, nInt,
                   r.ints.empty() ? nullptr : r.ints.data(), nReal,
                   r.reals.empty() ? nullptr : r.reals.data(), nStr,
                   TextIn{texts.empty() ? nullptr : texts.data(), 8}, w.featureClass, w.featureKind,
                   second, w.supportWord, err);
  }
  int call(const Record& r, const Words& w = {}) {
    return call(r, w, static_cast<std::int32_t>(r.ints.size()),
                static_cast<std::int32_t>(r.reals.size()),
                static_cast<std::int32_t>(r.strs.size()));
  }
  // From a clean log, ledger and model on.
  void start() {
    log().clear();
    markLedger();
    markModel();
  }
  // The drafting standards' parameters and entries as they stand.
  std::map<std::string, std::string> drafting() { return fx::snapshot(m()).drafting.items; }

  fx::BoxPart part;
  Id tolerance = 0, annotation = 0, datumOwner = 0;
  std::int32_t err = -1;
};

// --- records refused, records without texts -----------------------------------------------------

// A count below 0 or beyond what the copy holds, an array missing for its count or texts not of
// 8 characters: 18151 before any call of the composition.
TEST_F(FrameText, ACountBeyondTheCopyIsRefusedBeforeAnythingIsCalled) {
  struct Case {
    std::string what;
    std::int32_t nInt, nReal, nStr;
    bool noArrays = false;
  };
  const Record r{
      kTypeForm, 1, {2, 0, 0, 0, 0, 0, 0}, {0.05, 0, 0, 0}, std::vector<std::string>(25)};
  for (const Case& c :
       {Case{"seven integers", 7, 1, 0}, Case{"four reals", 1, 4, 0}, Case{"25 texts", 1, 1, 25},
        Case{"a count below 0", -1, 1, 0}, Case{"a real count below 0", 1, -1, 0},
        Case{"integers without their array", 1, 0, 0, true}}) {
    start();
    Record given = r;
    if (c.noArrays) given.ints.clear();
    EXPECT_EQ(call(given, {}, c.nInt, c.nReal, c.nStr), 1) << c.what;
    EXPECT_EQ(err, kBadArgument) << c.what;
    EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE") << c.what;
    // Nothing but the report.
    EXPECT_EQ(log().names(), (std::vector<std::string>{"asilerr", "asftier"})) << c.what;
    expectModelUnchanged(c.what.c_str());
    expectBalanced(c.what.c_str());
  }
}

TEST_F(FrameText, TextsOfAnotherLengthAreRefused) {
  start();
  const std::string texts = "A       B       ";
  EXPECT_EQ(t3gmgdt(kModel, tolerance, annotation, part.owner, kTypeLocation, 1, 0, nullptr, 0,
                    nullptr, 2, TextIn{texts.data(), 16}, 1, 2, 0, 0, err),
            1);
  EXPECT_EQ(err, kBadArgument);
  expectModelUnchanged();
}

// Type 6 and a type beyond the six: the context saved and restored, nothing else.
TEST_F(FrameText, ARecordOfType6WritesNothing) {
  for (const std::int32_t type : {kTypeLabelSet, 9}) {
    start();
    const auto before = drafting();
    EXPECT_EQ(call(Record{type, 1, {1}, {0.5}, {"A"}}), 0) << type;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(log().names(), (std::vector<std::string>{"gylin2", "gyusec", "gyurec"})) << type;
    EXPECT_EQ(drafting(), before);
    expectModelUnchanged();
    expectBalanced();
  }
}

// --- the cells written -----------------------------------------------------------------------

// The frame cells of an annotation: the value cells of lines 1 and 2, the symbol of line 2 and
// the datum cells of each line.
FrameCells frame(std::optional<ValueCell> first, std::vector<DatumCell> datums = {},
                 std::optional<ValueCell> second = std::nullopt, std::int32_t symbol = 0,
                 std::vector<DatumCell> repeated = {}) {
  FrameCells c;
  c.values = {std::move(first), std::move(second)};
  c.line2Symbol = symbol;
  c.datums = {std::move(datums), std::move(repeated)};
  return c;
}

// A value cell with its ZoneShapeWord, text, ModifierSymbolWord and ModifierSymbolNumber.
ValueCell value(std::int32_t shape, std::string text, std::int32_t word = 1,
                std::int32_t symbol = 0) {
  return {shape, std::move(text), word, symbol};
}

const DatumCell kEmptyDatum{"", 1, 0};

struct CellCase {
  std::string what;
  Record record;
  Words words;
  std::function<void(FrameText&)> given;
  FrameCells cells;
  std::vector<std::int64_t> fonts = {};  // the "UGRPRG" values written, in order
};

const Words kKind1{0, 1}, kKind2{0, 2};
const Words kDatums{.secondFeature = true};

void ansi(FrameText& t) { t.select(fx::kAnsiStandard); }
// Under ANSI, the datum system given by `text`.
std::function<void(FrameText&)> ansiReferring(std::string text) {
  return [text](FrameText& t) {
    ansi(t);
    t.referTo(text);
  };
}
std::function<void(FrameText&)> referring(std::string text) {
  return [text](FrameText& t) { t.referTo(text); };
}
std::function<void(FrameText&)> coded(std::int32_t code) {
  return [code](FrameText& t) { t.ownerCode(code); };
}
// A type-4 tolerance whose zone gt3xtz gives as `zone`: the owner's FeatureCode and its face's
// FeatureClass as the zone table has them.
std::function<void(FrameText&)> zoned(std::int32_t code) {
  return [code](FrameText& t) {
    t.tolerance = fx::addType4(t.m(), t.part.owner, 0, 1, {0, 0, 1}, {0.05});
    t.ownerCode(code);
    t.m().setClassification(t.part.top, {1, 1, 0, 0, 0, 0});
  };
}

// `first`, then plain empty datum cells up to `n` cells.
std::vector<DatumCell> withEmptyCells(std::vector<DatumCell> first, std::size_t n) {
  first.resize(n, kEmptyDatum);
  return first;
}
const std::string kEightyBars(80, '|');

const std::vector<CellCase> kCellCases = {
    // Type 2.
    {"type 2 subtype 1 ModifierCode 2 without p",
     {kTypeForm, 1, {2, 0}, {0.05}},
     {},
     {},
     frame(value(1, "0,05", 2, 30))},
    {"type 2 ModifierCode 12 with p under ANSI",
     {kTypeForm, 1, {12, 0, 0, 0, 1}, {0.05}},
     {},
     ansi,
     frame(value(1, "0,05m p y")),
     {fx::kAmericanSymbolFontNumber}},
    {"type 2 subtype 3 on kind 1",
     {kTypeForm, 3, {}, {0.1, 0.05}},
     kKind1,
     {},
     frame(value(1, "0,1 / 0,05" + kMark239))},
    {"type 2 subtype 3 on kind 2 without record 132",
     {kTypeForm, 3, {}, {0.1, 0.05}},
     kKind2,
     {},
     frame(value(1, "0,1 / 0,05" + kMark239 + " X 0,05"))},
    {"type 2 subtype 3 on kind 2 with record 132",
     {kTypeForm, 3, {}, {0.1, 0.05}},
     kKind2,
     [](FrameText& t) {
       t.m().writeRecord(t.tolerance, kFrameTextRecord, {{}, {}, {0.2}, {}});
     },
     frame(value(1, "0,1 / 0,05" + kMark239 + " X 0,2"))},
    {"type 2 subtype 2 on kind 2",
     {kTypeForm, 2, {}, {0.1, 0.2}},
     kKind2,
     {},
     frame(value(1, "0,1 / 0,2 X 0,2"))},
    {"type 2 subtype 1 on kind 2 without a second size",
     {kTypeForm, 1, {}, {0.1, 0.2}},
     kKind2,
     {},
     frame(value(1, "0,1 / 0,2"))},
    {"type 2 subtype 2 with a third value",
     {kTypeForm, 2, {}, {0.1, 0.2, 0.3}},
     kKind2,
     {},
     frame(value(1, "0,1"), {}, value(1, "0,3 / 0,2 X 0,2"), 3)},
    {"type 2 subtype 3 with a third value",
     {kTypeForm, 3, {}, {0.1, 0.2, 0.3}},
     kKind1,
     {},
     frame(value(1, "0,1"), {}, value(1, "0,3 / 0,2" + kMark239), 6)},
    // Type 4: the datum cells.
    {"type 4 DatumModifierCode 222 under ANSI",
     {kTypeLocation, 1, {0, 222}, {0.05}},
     kDatums,
     ansiReferring("A|B-C"),
     frame(value(1, "0,05"), {{"A", 2, 30}, {"B m -C", 2, 30}}),
     {fx::kAmericanSymbolFontNumber}},
    {"type 4 DatumModifierCode 2 under ISO",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     referring("A|B-C"),
     frame(value(1, "0,05"), {{"A", 2, 30}, {"Bm-C", 2, 30}}),
     {fx::kIsoSymbolFontNumber}},
    {"type 4 DatumModifierCode 234",
     {kTypeLocation, 1, {0, 234}, {0.05}},
     kDatums,
     ansiReferring("A-B|C-D|E-F"),
     frame(value(1, "0,05"), {{"A m -B", 2, 30}, {"C l -D", 2, 31}, {"E s -F", 2, 32}}),
     {fx::kAmericanSymbolFontNumber}},
    {"type 4 DatumModifierCode 955",
     {kTypeLocation, 1, {0, 955}, {0.05}},
     kDatums,
     ansiReferring("A-B|C-D|E-F"),
     frame(value(1, "0,05"), {{"A-B", 2, 0}, {"C-D", 2, 0}, {"E-F", 2, 0}})},
    {"type 4 DatumModifierCode 0",
     {kTypeLocation, 1, {0, 0}, {0.05}},
     kDatums,
     ansiReferring("A-B|C-D"),
     frame(value(1, "0,05"), {{"A-B", 2, 0}, {"C-D", 2, 0}})},
    {"type 4 DatumModifierCode 5",
     {kTypeLocation, 1, {0, 5}, {0.05}},
     kDatums,
     ansiReferring("A-B|C-D|E-F"),
     frame(value(1, "0,05"), {{"A-B", 2, 0}, {"C-D", 2, 0}, {"E-F", 2, 0}})},
    {"type 4 two hyphens in one piece under ANSI",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     ansiReferring("A-B-C"),
     frame(value(1, "0,05"), {{"A m -B m -C", 2, 30}}),
     {fx::kAmericanSymbolFontNumber}},
    {"type 4 two hyphens in one piece under ISO",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     referring("A-B-C"),
     frame(value(1, "0,05"), {{"Am-Bm-C", 2, 30}}),
     {fx::kIsoSymbolFontNumber}},
    {"type 4 a reference text of 80 bars",
     {kTypeLocation, 1, {0, 2, 1, 81}, {0.05, 0, 0.02}},
     kDatums,
     referring(kEightyBars),
     frame(value(1, "0,05"), withEmptyCells({}, 81), value(1, "0,02"), 11, withEmptyCells({}, 81))},
    {"type 4 three lettered pieces and 69 empty ones",
     {kTypeLocation, 1, {0, 234}, {0.05}},
     kDatums,
     ansiReferring("A-B|C-D|E-F" + std::string(69, '|')),
     frame(value(1, "0,05"),
           withEmptyCells({{"A m -B", 2, 30}, {"C l -D", 2, 31}, {"E s -F", 2, 32}}, 72)),
     {fx::kAmericanSymbolFontNumber}},
    {"type 4 four datum pieces",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     referring("A|B|C|D-E"),
     frame(value(1, "0,05"), {{"A", 2, 30}, {"B", 2, 30}, {"C", 2, 30}, {"D-E", 1, 0}})},
    {"type 4 empty reference text",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     referring(""),
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 without second feature",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     {},
     {},
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 without datum satellite",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     {},
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 a labelled datum when none is built from others",
     {kTypeLocation, 1, {0, 2}, {0.05}},
     kDatums,
     [](FrameText& t) { fx::addDatum(t.m(), t.datumOwner, kBaseDatum, "A"); },
     frame(value(1, "0,05"), {{"A", 2, 30}})},
    {"type 4 record texts label pieces that begin with a blank",
     {kTypeLocation, 1, {0, 2}, {0.05}, {"A", "B"}},
     kDatums,
     ansiReferring(" A| B-C"),
     frame(value(1, "0,05"), {{" A", 2, 30}, {" B m -C", 2, 30}}),
     {fx::kAmericanSymbolFontNumber}},
    {"type 4 only the last piece loses its trailing blanks",
     {kTypeLocation, 1, {0, 0}, {0.05}},
     kDatums,
     referring("A  |B  "),
     frame(value(1, "0,05"), {{"A  ", 2, 0}, {"B", 2, 0}})},
    // Type 4: the second line.
    {"type 4 a third value and one datum cell repeated",
     {kTypeLocation, 1, {0, 0, 1, 1}, {0.05, 0, 0.02}},
     kDatums,
     referring("A|B"),
     frame(value(1, "0,05"), {{"A", 2, 0}, {"B", 2, 0}}, value(1, "0,02"), 11, {{"A", 2, 0}})},
    // Effective subtype 8 takes no shape rule: FeatureCode 331 would make subtype 4's zone wide.
    {"type 4 subtype 4 under ANSI on class 1 and kind 2 suppresses the third value",
     {kTypeLocation, 4, {0, 0, 1}, {0.05, 0, 0.02}},
     {1, 2},
     [](FrameText& t) {
       ansi(t);
       t.ownerCode(331);
     },
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 subtype 4 under ISO on class 1 and kind 2 FeatureCode 331",
     {kTypeLocation, 4, {0, 0, 1}, {0.05, 0, 0.02}},
     {1, 2},
     coded(331),
     frame(value(2, "0,05"), {kEmptyDatum}, value(2, "0,02"), 13)},
    {"type 4 subtype 4 under ISO on class 1 and kind 2 keeps the third value",
     {kTypeLocation, 4, {0, 0, 1}, {0.05, 0, 0.02}},
     {1, 2},
     coded(220),
     frame(value(1, "0,05"), {kEmptyDatum}, value(1, "0,02"), 13)},
    {"type 4 on kind 2 with a second value",
     {kTypeLocation, 1, {0, 0, 1}, {0.1, 0.2}},
     kKind2,
     {},
     frame(value(1, "0,1 / 0,2 X 0,2"), {kEmptyDatum})},
    // Type 4: the ZoneShapeWord.
    {"type 4 class 1 FeatureCode 331",
     {kTypeLocation, 1, {0, 0, 1}, {0.05}},
     {1, 2},
     coded(331),
     frame(value(2, "0,05"), {kEmptyDatum})},
    {"type 4 class 1 FeatureCode 331 with third integer 0",
     {kTypeLocation, 1, {0, 0, 0}, {0.05}},
     {1, 2},
     coded(331),
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 kind 3 class 1 round FeatureCode 130",
     {kTypeLocation, 1, {0, 0, 1}, {0.05}},
     {1, 3},
     coded(130),
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 kind 3 class 4 FeatureCode 220",
     {kTypeLocation, 1, {0, 0, 1}, {0.05}},
     {4, 3},
     coded(220),
     frame(value(2, "0,05"), {kEmptyDatum})},
    {"type 4 class 32",
     {kTypeLocation, 1, {0, 0, 1}, {0.05}},
     {32, 0},
     {},
     frame(value(2, "0,05"), {kEmptyDatum})},
    {"type 4 subtype 7 keeps the default shape",
     {kTypeLocation, 7, {0, 0, 1}, {0.05}},
     {32, 0},
     {},
     frame(value(1, "0,05"), {kEmptyDatum})},
    {"type 4 kind 1 ZoneTypeCode 11",
     {kTypeLocation, 1, {0, 0, 1}, {0.05}},
     kKind1,
     zoned(111),
     frame(value(1, kSphere + "0,05"), {kEmptyDatum})},
    {"type 4 kind 1 ZoneTypeCode 2",
     {kTypeLocation, 1, {0, 0, 1}, {0.05}},
     kKind1,
     zoned(131),
     frame(value(2, "0,05"), {kEmptyDatum})},
};

class FrameTextCells : public FrameText, public ::testing::WithParamInterface<CellCase> {};

// The cells as written, the special font forced where a modifier letter is written and the
// drafting context as it was before.
TEST_P(FrameTextCells, WritesItsCells) {
  const CellCase& c = GetParam();
  if (c.given) c.given(*this);
  start();
  const auto before = drafting();
  ASSERT_EQ(call(c.record, c.words), 0) << lastMessage();
  EXPECT_EQ(err, 0);
  EXPECT_EQ(cells(), c.cells);
  std::vector<ParameterWrite> fonts;
  for (std::int64_t n : c.fonts) fonts.push_back({"UGRPRG", {n}, {}});
  EXPECT_EQ(fx::parameterWrites(log(), 0, "UGRPRG"), fonts);
  EXPECT_EQ(drafting(), before);
  expectBalanced();
}
INSTANTIATE_TEST_SUITE_P(Records, FrameTextCells, ::testing::ValuesIn(kCellCases), ByWhat{});

// A type-2 ZoneShapeWord read in record positions: integers (2, 1), then class 32, then
// integers (0, 0) or a lone 0, the last rule that applies winning.
TEST_F(FrameText, TheType2ZoneShapeTakesTheLastRuleThatApplies) {
  struct Case {
    std::vector<std::int32_t> ints;
    std::int32_t featureClass, shape;
  };
  for (const Case& c : {Case{{2, 1}, 0, 2}, Case{{0, 0}, 0, 1}, Case{{0}, 0, 1}, Case{{2, 0}, 0, 1},
                        Case{{2, 0}, 32, 2}, Case{{0, 0}, 32, 1}, Case{{0}, 32, 1}, Case{{}, 32, 2},
                        Case{{2, 1}, 32, 2}, Case{{1, 2}, 0, 1}}) {
    m().draftingObjects().annotations[annotation].frameCells = {};
    ASSERT_EQ(call({kTypeForm, 1, c.ints, {0.05}}, {c.featureClass, 0}), 0);
    const FrameCells written = cells();
    ASSERT_TRUE(written.values[0].has_value());
    EXPECT_EQ(written.values[0]->zoneShape, c.shape)
        << "integers " << c.ints.size() << " class " << c.featureClass;
  }
}

// The zone modifier drawn as a symbol, or written as letters in the special font.
TEST_F(FrameText, TheZoneModifierIsDrawnOrWritten) {
  struct Case {
    std::int32_t m, p;
    std::int32_t word, symbol;
    std::string letters;
  };
  for (const Case& c : {Case{2, 0, 2, 30, ""}, Case{3, 0, 2, 31, ""}, Case{4, 0, 2, 32, ""},
                        Case{11, 0, 2, 34, ""}, Case{0, 1, 2, 33, ""}, Case{5, 1, 2, 33, ""},
                        Case{2, 1, 1, 0, "m p"}, Case{3, 1, 1, 0, "l p"}, Case{4, 1, 1, 0, "s p"},
                        Case{12, 0, 1, 0, "m y"}, Case{13, 1, 1, 0, "l p y"},
                        Case{14, 0, 1, 0, "s y"}, Case{11, 1, 1, 0, "p y"}, Case{0, 0, 1, 0, ""},
                        Case{5, 0, 1, 0, ""}, Case{10, 1, 1, 0, "p"}, Case{10, 0, 1, 0, ""}}) {
    m().draftingObjects().annotations[annotation].frameCells = {};
    start();
    ASSERT_EQ(call({kTypeForm, 1, {c.m, 0, 0, 0, c.p}, {0.05}}), 0);
    const std::string what = std::to_string(c.m) + " p " + std::to_string(c.p);
    EXPECT_EQ(cells(), frame(value(1, "0,05" + c.letters, c.word, c.symbol))) << what;
    // The ISO symbol font where letters are written.
    const bool lettered = c.word == 1 && (c.p == 1 || c.m >= 11);
    EXPECT_EQ(fx::parameterWrites(log(), 0, "UGRPRG").size(), lettered ? 1u : 0u) << what;
  }
}

// A font the host lacks changes nothing and a font whose number is in force already is not
// written; the datum letters then look the font up once more. A font the zone modifiers forced
// serves the datum letters as well.
TEST_F(FrameText, TheSpecialFontIsForcedOnlyWhereItExistsAndDiffers) {
  referTo("A-B");
  struct Case {
    std::string what;
    std::function<void(FrameText&)> given;
    std::int32_t lookUps;
    std::vector<ParameterWrite> writes;
  };
  for (const Case& c :
       {Case{"differs", {}, 1, {{"UGRPRG", {fx::kIsoSymbolFontNumber}, {}}}},
        Case{"in force",
             [](FrameText& t) {
               fx::setParameter(t.m(), drafting::param::kUgrprg, fx::kIsoSymbolFontNumber);
             },
             2,
             {}},
        Case{"missing",
             [](FrameText& t) { ASSERT_TRUE(fx::removeFont(t.m(), fx::kIsoSymbolFont)); },
             2,
             {}}}) {
    m().draftingObjects().annotations[annotation].frameCells = {};
    if (c.given) c.given(*this);
    start();
    ASSERT_EQ(call({kTypeLocation, 1, {12, 2, 0, 0, 1}, {0.05}}, kDatums), 0) << c.what;
    EXPECT_EQ(cells(), frame(value(1, "0,05m p y"), {{"Am-B", 2, 30}})) << c.what;
    EXPECT_EQ(log().count("gybxfd"), c.lookUps) << c.what;
    EXPECT_EQ(fx::parameterWrites(log(), 0, "UGRPRG"), c.writes) << c.what;
  }
}

// The symbol of the second frame line for every subtype of types 2 and 4, 0 beyond the tables.
TEST_F(FrameText, TheSecondLineSymbolFollowsTheSubtype) {
  struct Case {
    std::int32_t type, subtype, symbol;
  };
  for (const Case& c :
       {Case{kTypeForm, 1, 4}, Case{kTypeForm, 2, 3}, Case{kTypeForm, 3, 6}, Case{kTypeForm, 4, 5},
        Case{kTypeForm, 5, 2}, Case{kTypeForm, 6, 1}, Case{kTypeForm, 7, 13}, Case{kTypeForm, 8, 0},
        Case{kTypeLocation, 1, 11}, Case{kTypeLocation, 2, 12}, Case{kTypeLocation, 3, 10},
        Case{kTypeLocation, 4, 13}, Case{kTypeLocation, 5, 14}, Case{kTypeLocation, 6, 15},
        Case{kTypeLocation, 7, 2}, Case{kTypeLocation, 8, 1}, Case{kTypeLocation, 9, 20},
        Case{kTypeLocation, 10, 21}, Case{kTypeLocation, 11, 0}}) {
    m().draftingObjects().annotations[annotation].frameCells = {};
    ASSERT_EQ(call({c.type, c.subtype, {0, 0, 1}, {0.05, 0, 0.02}}), 0);
    const FrameCells written = cells();
    const std::string what =
        "type " + std::to_string(c.type) + " subtype " + std::to_string(c.subtype);
    EXPECT_TRUE(written.values[1].has_value()) << what;
    EXPECT_EQ(written.line2Symbol, c.symbol) << what;
  }
}

// A frame line longer than 70 characters keeps its first 70: the values and modifier letters
// lose their end, and a spherical zone's prefix stays in front.
TEST_F(FrameText, AFrameLineIsCutAt70Characters) {
  // A value's text as line 1 shows it alone.
  const auto valueText = [&](double v) {
    m().draftingObjects().annotations[annotation].frameCells = {};
    EXPECT_EQ(call({kTypeForm, 1, {}, {v}}), 0);
    const FrameCells written = cells();
    return written.values[0] ? written.values[0]->text : std::string();
  };
  const std::string a = valueText(1e22), b = valueText(2e22), c = valueText(1e40),
                    d = valueText(2e40);
  struct Case {
    std::string what;
    Record record;
    Words words;
    std::function<void(FrameText&)> given;
    std::string whole;
  };
  for (const Case& k : {Case{"values and modifier letters",
                             {kTypeForm, 2, {12, 0, 0, 0, 1}, {1e22, 2e22}},
                             kKind2,
                             ansi,
                             a + " / " + b + " X " + b + "m p y"},
                        Case{"a spherical zone",
                             {kTypeLocation, 1, {0, 0, 1}, {1e40, 2e40}},
                             kKind1,
                             zoned(111),
                             kSphere + c + " / " + d}}) {
    k.given(*this);
    m().draftingObjects().annotations[annotation].frameCells = {};
    start();
    ASSERT_EQ(call(k.record, k.words), 0) << k.what;
    ASSERT_GT(k.whole.size(), 70u) << k.what;
    const FrameCells written = cells();
    ASSERT_TRUE(written.values[0].has_value()) << k.what;
    EXPECT_EQ(written.values[0]->text.size(), 70u) << k.what;
    EXPECT_EQ(written.values[0]->text, k.whole.substr(0, 70)) << k.what;
    expectBalanced(k.what.c_str());
  }
}

// Tolerance and owner 0: nothing is asked of either, the values written from the record alone.
TEST_F(FrameText, WithoutToleranceOrOwnerNothingIsAskedOfThem) {
  for (const std::int32_t kind : {1, 2, 3}) {
    m().draftingObjects().annotations[annotation].frameCells = {};
    start();
    Words w{1, kind};
    w.noTolerance = true;
    ASSERT_EQ(call({kTypeLocation, 1, {0, 0, 1}, {0.1, 0.2}}, w), 0) << kind;
    for (const char* service : {"gt3rcl", "gt3xtz", "gmdrdl", "gmdrdv", "gt3rts"})
      EXPECT_EQ(log().count(service), 0) << service << " kind " << kind;
    EXPECT_EQ(cells(), frame(value(1, kind == 2 ? "0,1 / 0,2 X 0,2" : "0,1 / 0,2"), {kEmptyDatum}))
        << kind;
  }
}

// --- the deferred codes ----------------------------------------------------------------------

// A datum label without declaration entry 1: its frame settings written, then the context
// restored, then 18102 reported with no message parameter.
TEST_F(FrameText, ADeferredCodeIsReportedOnceTheTextsAreWrittenAndTheContextIsBack) {
  fx::addNumberedEntriesWithoutOne(m());
  start();
  const auto before = drafting();
  EXPECT_EQ(call({kTypeDatum, 1, {}, {}, {"ABC"}}), 1);
  EXPECT_EQ(err, 18102);
  EXPECT_EQ(lastMessage(), "AUCUN");
  EXPECT_EQ(m().draftingObjects().annotations[annotation].frameKind, 2);
  const std::vector<std::string> names = log().names();
  const auto at = [&](std::string_view service) {
    return std::find(names.begin(), names.end(), service) - names.begin();
  };
  EXPECT_LT(at("gymafs"), at("gyurec"));
  EXPECT_EQ(at("gyurec") + 1, at("asilerr"));
  EXPECT_EQ(at("asilerr") + 1, at("asftier"));
  const fx::ErrorReport* r = log().last("asftier");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->code, 18102);
  EXPECT_EQ(r->intCount, 0);
  EXPECT_EQ(r->realCount, 0);
  EXPECT_EQ(r->textCount, 0);
  EXPECT_EQ(drafting(), before);
  expectBalanced();
}

// A free text without declaration entry 2 whose frame the host then refuses: the last code met,
// 18194, with the refused name as the text parameter.
TEST_F(FrameText, TheLastDeferredCodeWinsWithTheNameItRefused) {
  // The table's entry numbered 2 renumbered: no entry 2.
  m().drafting().current().table(1)->at(1)->ints[0] = 9;
  ASSERT_TRUE(fx::setFrameSettings(m(), annotation, {1, "OLD FRAME", 0, 0.0, 0}));
  start();
  host().faults().failCall("gymafs", 1, 5000);
  EXPECT_EQ(call({kTypeFreeText, 1}), 1);
  EXPECT_EQ(err, 18194);
  EXPECT_EQ(ec().textCount, 1);
  EXPECT_EQ(ec().textLen, 16);
  EXPECT_EQ(std::string(ec().text, 16), "OLD FRAME       ");
  EXPECT_EQ(ec().intCount, 0);
  EXPECT_EQ(ec().realCount, 0);
  expectBalanced();
}

// --- fault sweeps ----------------------------------------------------------------------------

// Each call of the composition failed in turn: its code handed on unchanged, the drafting context
// back, and the cells written before the failure kept as the clean run writes them. A failure
// the value conversion dismisses goes on to the same cells. A failure within a module routine
// called on the way (`nested`) comes back as the code that routine reports.
class FrameTextSweep : public FrameText {
 protected:
  void sweep(const Record& r, const Words& w, const std::set<CallRef>& nested = {}) {
    ASSERT_EQ(call(r, w), 0) << lastMessage();
    const FrameCells clean = cells();
    const minihost::model::DraftingStandard standard = m().drafting().current();
    auto reset = [&] {
      m().draftingObjects().annotations[annotation].frameCells = {};
      m().drafting().current() = standard;
    };
    reset();
    const auto before = drafting();
    sweepFaults(host(), {.routine = "t3gmgdt",
                         .call =
                             [&](std::int32_t& e) {
                               const int status = call(r, w);
                               e = err;
                               return status;
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(drafting(), before) << p;
                               const FrameCells written = cells();
                               if (status == 0) {
                                 EXPECT_EQ(written, clean) << p;
                                 return;
                               }
                               const bool inner = nested.contains(CallRef{p.service, p.k});
                               EXPECT_EQ(e, inner ? kInternalError : 9999) << p;
                               for (std::size_t line = 0; line < 2; ++line) {
                                 if (written.values[line]) {
                                   EXPECT_EQ(written.values[line], clean.values[line]) << p;
                                 }
                                 const auto& d = written.datums[line];
                                 const auto& all = clean.datums[line];
                                 ASSERT_LE(d.size(), all.size()) << p;
                                 EXPECT_TRUE(std::equal(d.begin(), d.end(), all.begin())) << p;
                               }
                             },
                         .reset = reset,
                         .writes = true,
                         .keepsOnFailure = true,
                         .depth = 2});
  }
};

TEST_F(FrameTextSweep, AType2RecordWithModifierLettersAndASecondLine) {
  select(fx::kAnsiStandard);
  m().writeRecord(tolerance, kFrameTextRecord, {{}, {}, {0.2}, {}});
  sweep({kTypeForm, 2, {12, 0, 0, 0, 1}, {0.1, 0.05, 0.3}}, kKind2);
}

// A spherical zone (gt3xtz) and a datum owner with a labelled datum alone: the reference text
// from the second satellite query.
TEST_F(FrameTextSweep, AType4RecordOnASphericalFeatureWithALabelledDatum) {
  select(fx::kAnsiStandard);
  zoned(111)(*this);
  fx::addDatum(m(), datumOwner, kBaseDatum, "A");
  const Record r{kTypeLocation, 1, {12, 2, 1, 1, 1}, {0.05, 0, 0.02}};
  const Words w{1, 1, true};
  // The calls of the zone type's own, which t3gmgdt makes after gylin2 and gyusec alone.
  const std::size_t from = log().calls().size();
  std::int32_t zone = 0, secondZone = 0, e = 0;
  ASSERT_EQ(gt3xtz(kModel, tolerance, zone, secondZone, e), 0);
  ASSERT_EQ(zone, 11);
  std::set<CallRef> nested;
  for (const FaultPoint& p : faultPoints(host(), from)) nested.insert({p.service, p.k});
  ASSERT_FALSE(nested.empty());
  for (const char* before : {"gylin2", "gyusec"}) ASSERT_FALSE(nested.contains({before, 1}));
  start();
  ASSERT_EQ(call(r, w), 0) << lastMessage();
  EXPECT_EQ(log().count("gt3rts"), 2);
  EXPECT_EQ(cells(), frame(value(1, kSphere + "0,05m p y"), {{"A", 2, 30}},
                           value(1, kSphere + "0,02"), 11, {{"A", 2, 30}}));
  m().draftingObjects().annotations[annotation].frameCells = {};
  sweep(r, w, nested);
}

TEST_F(FrameTextSweep, AType4RecordWithDatumLettersAndASecondLine) {
  select(fx::kAnsiStandard);
  ownerCode(220);
  referTo("A|B-C");
  sweep({kTypeLocation, 1, {0, 222, 1, 1}, {0.05, 0, 0.02}}, {1, 3, true});
}
}  // namespace
}  // namespace gdt::test
