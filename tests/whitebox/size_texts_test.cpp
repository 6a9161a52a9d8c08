// The frame text composition (t3gmgdt) of the records that are not geometric tolerances, through
// its white-box entry: the size text of a datum target and the frame of a long datum label
// (type 1), the texts around a size tolerance's value (type 3) and the frame of a free text
// (type 5); the cells written, the codes deferred until the other texts are written, the drafting
// context left as it was found, a call without tolerance and owner, and the fault sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/drafting.hpp"
#include "gdt/numbering.hpp"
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
namespace param = drafting::param;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
constexpr Code kInternal = 18100;
constexpr Code kNoLabelFrame = 18102;
constexpr Code kNoEnvelopeFont = 18145;
constexpr Code kNoSizeDisplay = 18146;
constexpr Code kBadArgument = 18151;
constexpr Code kFrameNameRefused = 18194;
constexpr Code kNoFreeTextFrame = 18196;
constexpr Code kNoValueFrame = 18197;
constexpr Code kRefused = 9999;  // what an injected failure reports

// "UGRAPH" values 1 and 2 and "IASHAU" of the fixture standards, as long as nothing forces them.
constexpr std::int32_t kGraph = 3;
constexpr double kFrameHeight = 5.0;
// "UGRPRG" of the fixture standards: the font of a text annotation's cells.
constexpr std::int32_t kTextFont = 3;
// The fixture's dimension cells "S<slot>P<part>" are of height 1 in font 0.
constexpr double kFixtureHeight = 1.0;

const std::string kIso(fx::kIsoStandard), kAnsi(fx::kAnsiStandard), kAsme(fx::kAsmeStandard);

// A record as t3gmgdt is given it: its type, subtype and counted arrays (texts of 8).
struct Record {
  std::int32_t type = 0, subtype = 0;
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> strs;
};

Record sizeRecord(std::vector<std::int32_t> ints, std::vector<double> reals,
                  std::vector<std::string> strs = {}, std::int32_t subtype = 1) {
  return {kTypeSize, subtype, std::move(ints), std::move(reals), std::move(strs)};
}
Record choiceRecord(std::string keyword, std::vector<double> reals = {0.0, 0.0},
                    std::vector<std::string> more = {}) {
  std::vector<std::string> strs{std::move(keyword)};
  strs.insert(strs.end(), more.begin(), more.end());
  return sizeRecord({1}, std::move(reals), std::move(strs));
}

// A cell as a test expects it: its address, text, height and font, and its part's side word.
std::string cell(std::array<std::int32_t, 4> at, std::string_view text, double height,
                 std::int32_t font, std::int32_t side = 0) {
  std::ostringstream os;
  os << "(" << at[0] << "," << at[1] << "," << at[2] << "," << at[3] << ") '" << text << "' "
     << height << "/" << font;
  if (side != 0) os << " side " << side;
  return os.str();
}
std::string fixtureCell(std::array<std::int32_t, 4> at) {
  return cell(at, fx::dimensionCellText(at[0], at[1]), kFixtureHeight, 0);
}

// A box part with a size tolerance, a datum and a free text on its owner; a drafting view; the
// three fixture standards, "ISO" current, with their fonts, numbered entries and size displays.
class SizeTexts : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    part = fx::addBoxPart(host());
    view = fx::addView(host(), fx::kPlainViewFrame);
    size = fx::addSize(m(), part.owner, 0, 1, {0}, 0.1, -0.1);
    freeText = fx::addFreeText(m(), part.owner, 0, 2, "NOTE", false);
  }
  minihost::model::Model& m() { return host().model(); }
  void select(std::string_view standard) { m().drafting().select(standard); }

  Id dimension(std::vector<std::int32_t> parts, std::int32_t kind = 5) {
    return fx::addDimensionWithCells(m(), view, {kind, std::move(parts)});
  }
  // A dimension that carries its values (two for kind 6), as one whose values are written.
  Id valuedDimension(std::vector<std::int32_t> parts, std::int32_t kind = 5) {
    const Id a = dimension(std::move(parts), kind);
    EXPECT_TRUE(fx::addDimensionValues(m(), a, kind == 6 ? 2 : 1));
    return a;
  }

  // t3gmgdt on `annotation` for record `r` of `tolerance` (0: none, and no owner either).
  int call(Id annotation, const Record& r, std::int32_t supportWord, Id tolerance) {
    std::string texts;
    for (const std::string& s : r.strs) texts += (s + std::string(8, ' ')).substr(0, 8);
    const auto nInt = static_cast<std::int32_t>(r.ints.size());
    const auto nReal = static_cast<std::int32_t>(r.reals.size());
    const auto nStr = static_cast<std::int32_t>(r.strs.size());
    const Id owner = tolerance == 0 ? 0 : part.owner;
    callsFrom = log().calls().size();
    reportsFrom = log().reports().size();
    return t3gmgdt(kModel, tolerance, annotation, owner, r.type, r.subtype, nInt,
                   r.ints.empty() ? nullptr : r.ints.data(), nReal,
                   r.reals.empty() ? nullptr : r.reals.data(), nStr,
                   TextIn{texts.empty() ? nullptr : texts.data(), 8}, 0, 0, 0, supportWord, err);
  }
  // From a clean log, ledger and model on, with the drafting standards as they stand.
  void start() {
    log().clear();
    markLedger();
    markModel();
    draftingBefore = drafting();
  }
  std::map<std::string, std::string> drafting() { return fx::snapshot(m()).drafting.items; }
  // The drafting context as start() found it, the ledger balanced.
  void expectRestored(const std::string& what) {
    EXPECT_EQ(drafting(), draftingBefore) << what;
    expectBalanced(what.c_str());
  }

  std::vector<std::string> cells(Id a) {
    std::vector<std::string> out;
    for (const fx::CellView& c : fx::cellsOf(m(), a))
      out.push_back(cell(c.address, c.text, c.height, c.font, c.side));
    return out;
  }
  const minihost::model::AnnotationState& state(Id a) {
    return *minihost::model::annotationOf(m(), a);
  }
  // The services the last call used, in order.
  std::vector<std::string> services() {
    std::vector<std::string> out;
    for (std::size_t i = callsFrom; i < log().calls().size(); ++i)
      out.push_back(log().calls()[i].service);
    return out;
  }
  bool called(std::string_view service) {
    const std::vector<std::string> s = services();
    return std::find(s.begin(), s.end(), service) != s.end();
  }
  // The text parameter the error context carries.
  std::string textParameter() {
    return ec().textCount == 1 ? std::string(ec().text, static_cast<std::size_t>(ec().textLen))
                               : std::string();
  }

  fx::BoxPart part;
  std::int32_t view = 0;
  Id size = 0, freeText = 0;
  std::int32_t err = -1;
  std::size_t callsFrom = 0, reportsFrom = 0;
  std::map<std::string, std::string> draftingBefore;
};

// --- size tolerances -----------------------------------------------------------------------

// A size tolerance's texts on a dimension of AnnotationKind `kind` whose value slot parts
// `parts` exist, under `standard`: the cells of the dimension afterwards, the code reported and
// the tolerance values written under a display entry.
struct SizeCase {
  std::string what;
  std::string standard;
  std::vector<std::int32_t> parts;
  Record record;
  std::int32_t supportWord = 0;
  std::vector<std::string> cells;
  Code code = 0;
  std::optional<minihost::model::ToleranceDisplay> display = {};
  std::int32_t kind = 5;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

minihost::model::ToleranceDisplay shown(std::string entry, double v1, double v2,
                                        std::string label = {}, std::int32_t subtype5 = 0) {
  return {subtype5, 1, std::move(entry), {v1, v2}, {label, label}};
}

const double kIsoHeight = fx::kIsoValues.ugehau, kAnsiHeight = fx::kAnsiValues.ugehau,
             kAsmeHeight = fx::kAsmeValues.ugehau;
const std::int32_t kIsoFont = fx::kIsoValues.unmgec;

const std::vector<SizeCase> kSizeCases = {
    // The projected zone: a record without integers, reals or texts.
    {"ProjectedZoneUnderAsmeBeforePart2",
     kAsme,
     {1, 2},
     sizeRecord({}, {}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, "MIN", kAsmeHeight, kGraph),
      fixtureCell({1, 2, 1, 2})}},
    {"ProjectedZoneUnderAnsiAsANewPart2",
     kAnsi,
     {1},
     sizeRecord({}, {}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, "MIN", kAnsiHeight, kGraph, 2)}},
    {"ProjectedZoneUnderIsoAfterPart1",
     kIso,
     {1, 2},
     sizeRecord({}, {}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 1, 1, 2}, " p ", kIsoHeight, fx::kIsoSymbolFontNumber),
      fixtureCell({1, 2, 1, 1})}},
    {"ProjectedZoneUnderIsoAsANewPart1",
     kIso,
     {},
     sizeRecord({}, {}),
     0,
     {cell({1, 1, 1, 1}, "p ", kIsoHeight, fx::kIsoSymbolFontNumber, 2)}},
    // Values: the display entry walked for, the limits halved or not.
    {"HalvedLimitsUnderTheEntryAtUnmdte",
     kIso,
     {1},
     sizeRecord({0, 1}, {0.2, -0.2}),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"LimitsOfSubtype2AreNotHalved",
     kIso,
     {1},
     sizeRecord({0, 1}, {0.2, -0.2}, {}, 2),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("LIMITS", -0.2, 0.2)},
    {"Subtype5IsFlaggedAndNotHalved",
     kIso,
     {1},
     sizeRecord({0, 1}, {0.2, -0.2}, {}, 5),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("LIMITS", -0.2, 0.2, {}, 1)},
    {"AFitLabelWalksTheTableForAnEntryWithF",
     kIso,
     {1},
     sizeRecord({0}, {0.021, 0.0}, {"H7"}),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("FIT LABEL", 0.0, 0.021, "H7")},
    {"AFitLabelTakesTheChoiceEntryAtUnmdte",
     kAsme,
     {1},
     sizeRecord({1}, {0.021, 0.0}, {"H7"}),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("CHOICE", 0.0, 0.021, "H7")},
    {"LimitsAloneWalkPastTheChoiceEntryAtUnmdte",
     kAsme,
     {1},
     sizeRecord({1}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"LimitsAloneWalkFromTheFitEntryAtUnmdte",
     kAnsi,
     {1},
     sizeRecord({1}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("LIMITS", -0.1, 0.1)},
    // The envelope.
    {"EnvelopeUnderAnsiOnTheNextLinesOfPart4",
     kAnsi,
     {1, 4},
     sizeRecord({0}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1}), fixtureCell({1, 4, 1, 1}),
      cell({1, 4, 2, 1}, "PERFECT FORM AT", kFrameHeight, kGraph),
      cell({1, 4, 3, 1}, "MMC NOT REQUIRED", kFrameHeight, kGraph)},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"EnvelopeUnderAsmeAsANewPart4",
     kAsme,
     {1},
     sizeRecord({0}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 4, 1, 1}, "PERFECT FORM AT", kFrameHeight, kGraph, 2),
      cell({1, 4, 2, 1}, "MMC NOT REQUIRED", kFrameHeight, kGraph, 2)},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"NoEnvelopeUnderAnsiForModifier1",
     kAnsi,
     {1, 4},
     sizeRecord({1}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1}), fixtureCell({1, 4, 1, 1})},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"EnvelopeUnderIsoBeforePart2",
     kIso,
     {1, 2},
     sizeRecord({1}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, "e ", kIsoHeight, fx::kEnvelopeFontNumber),
      fixtureCell({1, 2, 1, 2})},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"EnvelopeUnderIsoAsANewPart2",
     kIso,
     {1},
     sizeRecord({1}, {0.1, -0.1}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, "e", kIsoHeight, fx::kEnvelopeFontNumber, 2)},
     0,
     shown("LIMITS", -0.1, 0.1)},
    // The count prefix of a size on several features.
    {"CountPrefixAfterTheLastPieceOfPart1",
     kIso,
     {1},
     sizeRecord({0}, {0.1, -0.1}),
     3,
     {fixtureCell({1, 1, 1, 1}), cell({1, 1, 1, 2}, " 3X ", kIsoHeight, kIsoFont)},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"CountPrefixAsANewPart1",
     kIso,
     {},
     sizeRecord({0}, {0.1, -0.1}),
     12,
     {cell({1, 1, 1, 1}, "12X ", kIsoHeight, kIsoFont, 1)},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"ASupportWordOf1WritesNoCount",
     kIso,
     {1},
     sizeRecord({0}, {0.1, -0.1}),
     1,
     {fixtureCell({1, 1, 1, 1})},
     0,
     shown("LIMITS", -0.1, 0.1)},
    {"CountPrefixAfterTheProjectedZone",
     kIso,
     {},
     sizeRecord({}, {}),
     2,
     {cell({1, 1, 1, 1}, "p ", kIsoHeight, fx::kIsoSymbolFontNumber, 2),
      cell({1, 1, 1, 2}, " 2X ", kIsoHeight, kIsoFont, 2)}},
    // Choices.
    {"MinimumUnderAnsi",
     kAnsi,
     {1, 2},
     choiceRecord("MINI_CHO"),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, " min.", kAnsiHeight, kGraph),
      fixtureCell({1, 2, 1, 2})}},
    {"MinimumUnderAsme",
     kAsme,
     {1, 2},
     choiceRecord("MINI_CHO"),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, "MIN", kAsmeHeight, kGraph),
      fixtureCell({1, 2, 1, 2})}},
    {"MaximumUnderIsoAsANewPart2",
     kIso,
     {1},
     choiceRecord("MAXI_CHO"),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 2, 1, 1}, " max.", kIsoHeight, kGraph, 2)}},
    {"MaximumUnderAsme",
     kAsme,
     {},
     choiceRecord("MAXI_CHO"),
     0,
     {cell({1, 2, 1, 1}, "MAX", kAsmeHeight, kGraph, 2)}},
    {"ParenthesesAroundBothSlots",
     kIso,
     {1, 2},
     choiceRecord("PARE_CHO"),
     0,
     // Each slot of the two-value dimension gets an empty cell where the other one got a text.
     {cell({1, 1, 1, 1}, "(", kIsoHeight, kIsoFont), fixtureCell({1, 1, 1, 2}),
      fixtureCell({1, 2, 1, 1}), cell({1, 2, 1, 2}, "", kIsoHeight, kGraph),
      fixtureCell({2, 1, 1, 1}), cell({2, 1, 1, 2}, "", kIsoHeight, kIsoFont),
      fixtureCell({2, 2, 1, 1}), cell({2, 2, 1, 2}, ")", kIsoHeight, kGraph)},
     0,
     std::nullopt,
     6},
    {"ParenthesesAsNewParts",
     kIso,
     {},
     choiceRecord("PARE_CHO"),
     0,
     {cell({1, 1, 1, 1}, "(", kIsoHeight, kIsoFont, 1),
      cell({1, 2, 1, 1}, ")", kIsoHeight, kGraph, 2)}},
    {"ParenthesisAfterACountPrefix",
     kIso,
     {1},
     choiceRecord("PARE_CHO"),
     3,
     {cell({1, 1, 1, 1}, "(", kIsoHeight, kIsoFont), fixtureCell({1, 1, 1, 2}),
      cell({1, 1, 1, 3}, " 3X ", kIsoHeight, kIsoFont),
      cell({1, 2, 1, 1}, ")", kIsoHeight, kGraph, 2)}},
    {"ThreadWithPitchAndClass",
     kIso,
     {1, 2},
     choiceRecord("MTHR_CHO", {0.0, 0.0, 1.5}, {"6H"}),
     0,
     {fixtureCell({1, 1, 1, 1}), cell({1, 1, 1, 2}, "M", kIsoHeight, kIsoFont),
      cell({1, 2, 1, 1}, " x 1,5 - 6H", kIsoHeight, kGraph), fixtureCell({1, 2, 1, 2})}},
    {"ThreadAsNewParts",
     kIso,
     {},
     choiceRecord("MTHR_CHO", {0.0, 0.0, 1.5}, {"6H"}),
     0,
     {cell({1, 1, 1, 1}, "M", kIsoHeight, kIsoFont, 1),
      cell({1, 2, 1, 1}, " x 1,5 - 6H", kIsoHeight, kGraph, 2)}},
    {"ThreadWithAClassButNoPitch",
     kIso,
     {},
     choiceRecord("MTHR_CHO", {0.0, 0.0}, {"6g"}),
     0,
     {cell({1, 1, 1, 1}, "M", kIsoHeight, kIsoFont, 1),
      cell({1, 2, 1, 1}, " - 6g", kIsoHeight, kGraph, 2)}},
    {"ThreadWithFurtherTextsUpToTheLastNotBlank",
     kIso,
     {},
     choiceRecord("MTHR_CHO", {0.0, 0.0, 1.25}, {"6H", "", "LH", ""}),
     0,
     {cell({1, 1, 1, 1}, "M", kIsoHeight, kIsoFont, 1),
      cell({1, 2, 1, 1}, " x 1,25 - 6H" + std::string(8, ' ') + "LH", kIsoHeight, kGraph, 2)}},
    {"ThreadWithoutPitchOrClassWritesTheMAlone",
     kIso,
     {},
     choiceRecord("MTHR_CHO", {0.0, 0.0}),
     0,
     {cell({1, 1, 1, 1}, "M", kIsoHeight, kIsoFont, 1)}},
    {"AFitCodeInChoiceModeWritesNothing",
     kIso,
     {1},
     choiceRecord("H7"),
     0,
     {fixtureCell({1, 1, 1, 1})}},
    {"NoneWritesNothing", kIso, {1}, choiceRecord("NONE_CHO"), 0, {fixtureCell({1, 1, 1, 1})}},
};

class SizeTolerance : public SizeTexts, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeTolerance, WritesItsCells) {
  const SizeCase& c = GetParam();
  select(c.standard);
  const Id a = valuedDimension(c.parts, c.kind);
  start();
  EXPECT_EQ(call(a, c.record, c.supportWord, size), c.code == 0 ? 0 : 1);
  EXPECT_EQ(err, c.code);
  EXPECT_EQ(cells(a), c.cells);
  EXPECT_EQ(state(a).values.tolerance, c.display);
  expectRestored(c.what);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeTolerance, ::testing::ValuesIn(kSizeCases), ByWhat());

// The closing parenthesis goes after the last piece of the last line of (slot 2, part 2).
TEST_F(SizeTexts, TheClosingParenthesisFollowsTheLastPieceOfSlot2Part2) {
  const Id a = dimension({1, 2}, 6);
  ASSERT_TRUE(fx::setCells(m(), a, 2, 2, {{{"A"}, {"B"}}, {{"C"}}}));
  ASSERT_TRUE(fx::setCells(m(), a, 2, 1, {{{"D"}}, {{"E"}}, {{"F"}}}));
  start();
  EXPECT_EQ(call(a, choiceRecord("PARE_CHO"), 0, size), 0);
  EXPECT_EQ(fx::piecesPerLine(m(), a, 2, 2), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(fx::cellsOf(m(), a).back().text, ")");
  EXPECT_EQ(fx::cellsOf(m(), a).back().address, (std::array<std::int32_t, 4>{2, 2, 2, 2}));
  expectRestored("parenthesis");
}

// Without the font "CHR_QTIS" the projected zone's " p " keeps the font in force.
TEST_F(SizeTexts, AProjectedZoneWithoutItsFontKeepsTheFontInForce) {
  ASSERT_TRUE(fx::removeFont(m(), fx::kIsoSymbolFont));
  const Id a = dimension({1});
  start();
  EXPECT_EQ(call(a, sizeRecord({}, {}), 0, size), 0);
  EXPECT_EQ(cells(a), (std::vector<std::string>{fixtureCell({1, 1, 1, 1}),
                                                cell({1, 1, 1, 2}, " p ", kIsoHeight, kGraph)}));
  expectRestored("no font");
}

// Without the font "CHR_QTES" the envelope writes no "e" and 18145 is reported once the other
// texts are written.
TEST_F(SizeTexts, AnEnvelopeWithoutItsFontIsReportedAfterTheOtherTexts) {
  ASSERT_TRUE(fx::removeFont(m(), fx::kEnvelopeFont));
  const Id a = valuedDimension({1, 2});
  start();
  EXPECT_EQ(call(a, sizeRecord({1}, {0.1, -0.1}), 3, size), 1);
  EXPECT_EQ(err, kNoEnvelopeFont);
  EXPECT_EQ(cells(a), (std::vector<std::string>{fixtureCell({1, 1, 1, 1}),
                                                cell({1, 1, 1, 2}, " 3X ", kIsoHeight, kIsoFont),
                                                fixtureCell({1, 2, 1, 1})}));
  EXPECT_EQ(state(a).values.tolerance, shown("LIMITS", -0.1, 0.1));
  // The report follows the last write; it carries no parameter.
  const std::vector<std::string> s = services();
  const auto lastWrite = std::find(s.rbegin(), s.rend(), "gymaxc");
  const auto report = std::find(s.rbegin(), s.rend(), "asilerr");
  EXPECT_LT(report - s.rbegin(), lastWrite - s.rbegin());
  EXPECT_EQ(ec().intCount + ec().realCount + ec().textCount, 0);
  EXPECT_EQ(lastMessage(), "AUCUN");
  expectRestored("no envelope font");
}

// No display entry suits: 18146 at once, nothing written, not even the count prefix.
TEST_F(SizeTexts, NoSuitableDisplayEntryFailsAtOnce) {
  for (const bool labelled : {false, true}) {
    const std::array<fx::SizeDisplay, 2> unsuited{
        {{"NO DISPLAY", 6, 0},
         {labelled ? "LIMITS" : "FIT LABEL", labelled ? 1 : 2, labelled ? 0 : 1}}};
    fx::putSizeDisplays(m(), unsuited);
    const Id a = dimension({1, 4});
    start();
    const Record r = sizeRecord(
        {0}, {0.1, -0.1}, labelled ? std::vector<std::string>{"H7"} : std::vector<std::string>{});
    EXPECT_EQ(call(a, r, 3, size), 1);
    EXPECT_EQ(err, kNoSizeDisplay);
    EXPECT_EQ(ec().intCount + ec().realCount + ec().textCount, 0);
    for (const char* write : {"gymdto", "gymaxc", "gyadwc", "gymcpn"})
      EXPECT_FALSE(called(write)) << write;
    EXPECT_TRUE(called("asilerr"));
    expectModelUnchanged();
    expectRestored(labelled ? "labelled" : "limits");
  }
}

// "UNMDTE" 0 names no entry: the walk alone, from the table's first entry; a standard whose
// table 4 is empty (its "UNMDTE" 0) has no display entry, 18146 and nothing written.
TEST_F(SizeTexts, WithoutAnEntryAtUnmdteTheWalkAloneChooses) {
  struct Case {
    const char* what;
    Record record;
    std::optional<minihost::model::ToleranceDisplay> display;
  };
  const Case cases[] = {
      {"limits alone", sizeRecord({0}, {0.1, -0.1}), shown("LIMITS", -0.1, 0.1)},
      {"a fit label", sizeRecord({0}, {0.021, 0.0}, {"H7"}), shown("FIT LABEL", 0.0, 0.021, "H7")},
  };
  fx::setParameter(m(), param::kUnmdte, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = valuedDimension({1});
    start();
    EXPECT_EQ(call(a, c.record, 0, size), 0) << err;
    EXPECT_EQ(state(a).values.tolerance, c.display);
    expectRestored(c.what);
  }
  for (const std::string& standard : {kIso, kAnsi, kAsme}) {
    SCOPED_TRACE(standard);
    select(standard);
    fx::putSizeDisplays(m(), {});
    EXPECT_EQ(fx::parameter(m(), param::kUnmdte)[0], 0);
    const Id a = valuedDimension({1});
    start();
    EXPECT_EQ(call(a, sizeRecord({0}, {0.1, -0.1}), 3, size), 1);
    EXPECT_EQ(err, kNoSizeDisplay);
    EXPECT_FALSE(called("gybtdt"));
    for (const char* write : {"gymdto", "gymaxc", "gyadwc", "gymcpn"})
      EXPECT_FALSE(called(write)) << write;
    expectModelUnchanged();
    expectRestored(standard);
  }
}

// The walk takes an entry (5, 0) for a labelled size, even before an entry with f, and never
// for limits alone, which walk on to an entry (k, 0) with k from 1 to 4.
TEST_F(SizeTexts, AnEntryForAChoiceSuitsALabelledSizeAlone) {
  const std::array<fx::SizeDisplay, 5> displays{{{"NO DISPLAY", 6, 0},
                                                 {"CHOICE", 5, 0},
                                                 {"FIT LABEL", 2, 1},
                                                 {"K0", 0, 0},
                                                 {"LIMITS", 4, 0}}};
  fx::putSizeDisplays(m(), displays);
  ASSERT_EQ(fx::parameter(m(), param::kUnmdte)[0], 1);
  struct Case {
    const char* what;
    Record record;
    minihost::model::ToleranceDisplay display;
  };
  for (const Case& c : {
           Case{"a fit label", sizeRecord({0}, {0.021, 0.0}, {"H7"}),
                shown("CHOICE", 0.0, 0.021, "H7")},
           Case{"a blank label", sizeRecord({0}, {0.021, 0.0}, {""}),
                shown("CHOICE", 0.0, 0.021, "")},
           Case{"limits alone", sizeRecord({0}, {0.1, -0.1}), shown("LIMITS", -0.1, 0.1)},
       }) {
    SCOPED_TRACE(c.what);
    const Id a = valuedDimension({1});
    start();
    EXPECT_EQ(call(a, c.record, 0, size), 0) << err;
    EXPECT_EQ(state(a).values.tolerance, c.display);
    expectRestored(c.what);
  }
}

// The thread text holds at most 70 characters: " - " and the class go in together or not at
// all, each further text only whole, the further texts after a class left out still.
TEST_F(SizeTexts, AThreadTextStaysWithin70Characters) {
  // A pitch of 56 digits, and one of 57.
  const auto digits = [](double v) {
    std::array<char, 80> buf{};
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 0);
    return std::string(buf.data(), r.ptr);
  };
  const double pitch56 = 5e55, pitch57 = 5e56;
  ASSERT_EQ(digits(pitch56).size(), 56u);
  ASSERT_EQ(digits(pitch57).size(), 57u);
  const std::vector<std::string> eight = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"};
  std::string seven;
  for (std::size_t i = 0; i < 7; ++i) seven += (eight[i] + std::string(8, ' ')).substr(0, 8);
  struct Case {
    std::string what;
    double pitch;
    std::vector<std::string> texts;  // strs(2) on
    std::string thread;
  };
  for (const Case& c : {
           Case{"a class that ends at 70",
                pitch56,
                {"6HCLASS8"},
                " x " + digits(pitch56) + " - 6HCLASS8"},
           Case{"a class that would end at 71", pitch57, {"6HCLASS8"}, " x " + digits(pitch57)},
           Case{"a short class after the longer pitch",
                pitch57,
                {"6H"},
                " x " + digits(pitch57) + " - 6H"},
           Case{"a further text after a class left out",
                pitch57,
                {"6HCLASS8", "LH"},
                " x " + digits(pitch57) + "LH"},
           Case{"further texts up to the seventh", 1.25,
                [&] {
                  std::vector<std::string> t{"6H"};
                  t.insert(t.end(), eight.begin(), eight.end());
                  return t;
                }(),
                " x 1,25 - 6H" + seven.substr(0, seven.find_last_not_of(' ') + 1)},
       }) {
    SCOPED_TRACE(c.what);
    const Id a = valuedDimension({});
    start();
    EXPECT_EQ(call(a, choiceRecord("MTHR_CHO", {0.0, 0.0, c.pitch}, c.texts), 0, size), 0) << err;
    ASSERT_LE(c.thread.size(), 70u);
    EXPECT_EQ(cells(a),
              (std::vector<std::string>{cell({1, 1, 1, 1}, "M", kIsoHeight, kIsoFont, 1),
                                        cell({1, 2, 1, 1}, c.thread, kIsoHeight, kGraph, 2)}));
    expectRestored(c.what);
  }
}

// A framed size value: the frame kind its flags give, under the name of declaration entry 1.
TEST_F(SizeTexts, AFramedValueTakesEntry1AndTheKindOfItsFlags) {
  struct Case {
    std::array<std::int32_t, 4> flags;
    std::int32_t kind;
  };
  for (const Case& k : {Case{{1, 2, 2, 2}, 1}, Case{{0, 2, 2, 2}, 4}, Case{{0, 0, 2, 2}, 3},
                        Case{{0, 0, 0, 2}, 2}, Case{{3, 0, 0, 0}, 3}, Case{{0, 0, 0, 0}, 0}}) {
    for (const bool keyword : {true, false}) {
      const Id a = dimension({1});
      ASSERT_TRUE(fx::addDimensionValues(m(), a, 1));
      ASSERT_TRUE(fx::setValueFrame(m(), a, 1, "OLD", 7, k.flags));
      start();
      // "FRAM_CHO", or a choice without any text.
      const Record r = keyword ? choiceRecord("FRAM_CHO") : sizeRecord({1}, {0.0});
      EXPECT_EQ(call(a, r, 0, size), 0);
      const minihost::model::DimensionValue* v = minihost::model::valueOf(state(a).values, 1);
      ASSERT_TRUE(v && v->frameWritten);
      EXPECT_EQ(*v->frameWritten, (minihost::model::ValueFrameWrite{2, "ENTRY 1", k.kind}));
      EXPECT_EQ(cells(a), (std::vector<std::string>{fixtureCell({1, 1, 1, 1})}));
      expectRestored("framed");
    }
  }
}

// Without declaration entry 1, 18197 and nothing written; a frame the host refuses, 18194 with
// the entry's name as text parameter. Both after the count prefix is written.
TEST_F(SizeTexts, AFramedValueDefersItsCodes) {
  for (const bool refused : {false, true}) {
    if (!refused) fx::addNumberedEntriesWithoutOne(m());
    else fx::addNumberedEntries(m());
    const Id a = dimension({1});
    ASSERT_TRUE(fx::addDimensionValues(m(), a, 1));
    start();
    if (refused) host().faults().failCall("gymdvg", 1, kRefused);
    EXPECT_EQ(call(a, choiceRecord("FRAM_CHO"), 4, size), 1);
    EXPECT_EQ(err, refused ? kFrameNameRefused : kNoValueFrame);
    EXPECT_EQ(textParameter(), refused ? "ENTRY 1         " : "");
    EXPECT_EQ(ec().textCount, refused ? 1 : 0);
    EXPECT_FALSE(minihost::model::valueOf(state(a).values, 1)->frameWritten);
    EXPECT_EQ(cells(a),
              (std::vector<std::string>{fixtureCell({1, 1, 1, 1}),
                                        cell({1, 1, 1, 2}, " 4X ", kIsoHeight, kIsoFont)}));
    expectRestored(refused ? "refused" : "no entry");
    host().faults().clear();
  }
}

// A size tolerance's texts show the parameters forced for them; the context is restored after.
TEST_F(SizeTexts, TheForcedParametersShowInTheCellsAndAreRestored) {
  const Id a = dimension({});
  start();
  EXPECT_EQ(call(a, choiceRecord("PARE_CHO"), 0, size), 0);
  const std::vector<fx::ParameterWrite> writes = fx::parameterWrites(log());
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].name, "IASHAU");
  EXPECT_EQ(writes[0].reals[0], kIsoHeight);
  EXPECT_EQ(writes[0].reals[1], kIsoHeight);
  EXPECT_EQ(writes[0].reals[2], kFrameHeight);
  EXPECT_EQ(writes[1].name, "UGRAPH");
  EXPECT_EQ(writes[1].ints[0], kIsoFont);
  EXPECT_EQ(fx::parameter(m(), param::kUgraph)[0], kGraph);
  expectRestored("forced");
}

// A parameter already at the value wanted is not written again, but for the envelope's font,
// which is.
TEST_F(SizeTexts, AParameterAlreadyInForceIsNotWrittenButTheEnvelopeFont) {
  std::array<double, 12> heights{};
  heights.fill(kIsoHeight);
  fx::setParameter(m(), param::kIashau, heights);
  std::array<std::int32_t, 12> graph{};
  graph.fill(kIsoFont);
  graph[1] = fx::kEnvelopeFontNumber;
  fx::setParameter(m(), param::kUgraph, graph);
  const Id a = valuedDimension({1});
  start();
  EXPECT_EQ(call(a, sizeRecord({1}, {0.1, -0.1}), 3, size), 0);
  const std::vector<fx::ParameterWrite> writes = fx::parameterWrites(log());
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].name, "UGRAPH");
  EXPECT_EQ(writes[0].ints[1], fx::kEnvelopeFontNumber);
  EXPECT_EQ(cells(a),
            (std::vector<std::string>{
                fixtureCell({1, 1, 1, 1}), cell({1, 1, 1, 2}, " 3X ", kIsoHeight, kIsoFont),
                cell({1, 2, 1, 1}, "e", kIsoHeight, fx::kEnvelopeFontNumber, 2)}));
  expectRestored("in force");
}

// --- datum targets and labels ----------------------------------------------------------------

// A datum-target record: its target element, its count of sizes and its index, the sizes, and
// the label of its datum.
Record targetRecord(std::int32_t count, std::vector<double> sizes) {
  return {kTypeDatum, 111, {0, count, 1}, std::move(sizes), {"A1"}};
}

struct TargetCase {
  std::string what;
  Record record;
  std::string text;
  std::int32_t zoneShape = 1;
  double precision = 0.01;     // "UVAPRE" value 1
  bool zerosAndPoint = false;  // TrailingMode 2 with SeparatorIndex 11
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }

const std::vector<TargetCase> kTargetCases = {
    {"TwoSizes", targetRecord(2, {10.0, 20.0}), "10X20", 1},
    {"OneSize", targetRecord(1, {5.0}), "5", 2},
    {"ASizeAtPrecision1", targetRecord(1, {10.0}), "10", 2, 1.0},
    {"ASizeWithDecimals", targetRecord(2, {1.25, 0.5}), "1,25X0,5", 1},
    {"DecimalsBeyondThePrecisionAreCut", targetRecord(1, {1.256}), "1,26", 2},
    {"TrailingZerosAndAPointStripped", targetRecord(2, {10.0, 20.0}), "10X20", 1, 0.01, true},
    {"TrailingZerosStrippedToTheDecimals", targetRecord(1, {2.5}), "2.5", 2, 0.01, true},
    {"AtMostTwoSizes", targetRecord(3, {10.0, 20.0, 30.0}), "10X20", 1},
    {"ASizeBeyondTheRealsIs0", targetRecord(2, {4.0}), "4X0", 1},
};

class DatumTarget : public SizeTexts, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(DatumTarget, WritesItsSizeCell) {
  const TargetCase& c = GetParam();
  fx::setParameter(m(), param::kUvapre,
                   std::array<double, 6>{c.precision, 0.1, 0.01, 0.01, 0.01, 0.01});
  if (c.zerosAndPoint) {
    fx::NumberFormat f{"ZEROS AND POINT", 1, 1, 2, 11, 2, {}};
    const std::int32_t cursor = fx::putEntry(m(), fx::kNumberFormats, fx::formatEntry(f));
    fx::setParameter(m(), param::kUnmfaf,
                     std::array<std::int32_t, 4>{cursor, fx::kDegreesFormat, 1, 1});
  }
  const Id a = fx::addFrameAnnotation(m(), 5, "A1_3");
  start();
  EXPECT_EQ(call(a, c.record, 0, size), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(cells(a),
            (std::vector<std::string>{cell({1, 0, 1, 1}, c.text, kIsoHeight, kTextFont),
                                      cell({1, 0, 2, 1}, "A1_3", kIsoHeight, kTextFont)}));
  EXPECT_EQ(state(a).frameCells.sizeZoneShape, c.zoneShape);
  expectRestored(c.what);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatumTarget, ::testing::ValuesIn(kTargetCases), ByWhat());

// A precision that cannot be read counts as 1: no decimals.
TEST_F(SizeTexts, ATargetWhosePrecisionCannotBeReadShowsNoDecimals) {
  const Id a = fx::addFrameAnnotation(m(), 5, "A1_3");
  start();
  // The read of "UVAPRE" by the precision (gylin2 of the entry first, then t3grpre's).
  host().faults().failCall("gylin2", 2, kRefused);
  EXPECT_EQ(call(a, targetRecord(1, {3.75}), 0, size), 0);
  EXPECT_EQ(fx::cellsOf(m(), a).front().text, "4");  // at 0 decimals
  expectRestored("precision");
}

// A negative count of sizes is refused before anything is asked: no standard selected, no
// context saved or restored, nothing but the report.
TEST_F(SizeTexts, ANegativeCountOfSizesIsRefusedBeforeTheContextIsSaved) {
  for (const std::int32_t subtype : {111, 112, 113}) {
    SCOPED_TRACE(subtype);
    const Id a = fx::addFrameAnnotation(m(), 5, "A1_3");
    Record r = targetRecord(-1, {2.5});
    r.subtype = subtype;
    start();
    EXPECT_EQ(call(a, r, 0, size), 1);
    EXPECT_EQ(err, kBadArgument);
    EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE");
    EXPECT_EQ(services(), (std::vector<std::string>{"asilerr", "asftier"}));
    expectModelUnchanged();
    expectRestored("negative");
  }
  // The same word of a datum label is no count.
  const Id a = fx::addFrameAnnotation(m(), 1, "AB");
  start();
  EXPECT_EQ(call(a, {kTypeDatum, 1, {0, -1}, {}, {"AB"}}, 0, size), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(services(), (std::vector<std::string>{"gylin2", "gyusec", "gyurec"}));
}

// What fails in a size's conversion is dismissed there: that size is shown in the default
// format, the other one in the current format, and the call succeeds.
TEST_F(SizeTexts, AFailureInASizesConversionIsDismissed) {
  fx::NumberFormat f{"ZEROS AND POINT", 1, 1, 2, 11, 2, {}};
  const std::int32_t cursor = fx::putEntry(m(), fx::kNumberFormats, fx::formatEntry(f));
  fx::setParameter(m(), param::kUnmfaf,
                   std::array<std::int32_t, 4>{cursor, fx::kDegreesFormat, 1, 1});
  const Id a = fx::addFrameAnnotation(m(), 5, "A1_3");
  start();
  // The model unit, the first call of the first size's format.
  host().faults().failCall("giruni", 1, kRefused);
  EXPECT_EQ(call(a, targetRecord(2, {2.5, 1.25}), 0, size), 0);
  EXPECT_EQ(err, 0);
  // The format's report dismissed.
  EXPECT_TRUE(called("guedis"));
  EXPECT_EQ(fx::cellsOf(m(), a).front().text, "2,5X1.25");
  expectRestored("conversion");
  host().faults().clear();
}

// A datum target without sizes, and a datum label: a label of more than two characters gets the
// frame of declaration entry 1; one of one or two characters nothing.
TEST_F(SizeTexts, ALongDatumLabelIsFramed) {
  struct Case {
    std::string what;
    Record record;
    fx::FrameSettings before;
    bool framed;
  };
  const fx::FrameSettings plain{1, "OLD", 7, 1.5, 9}, boxed{2, "OLD", 7, 1.5, 9};
  for (const Case& c : {
           Case{"two characters", {kTypeDatum, 1, {}, {}, {"AB"}}, plain, false},
           Case{"two characters and blanks", {kTypeDatum, 11, {}, {}, {"AB   "}}, plain, false},
           Case{"three characters", {kTypeDatum, 1, {}, {}, {"ABC"}}, plain, true},
           Case{"three characters framed before", {kTypeDatum, 12, {}, {}, {"ABC"}}, boxed, true},
           Case{"a target without sizes", targetRecord(0, {}), plain, false},
           Case{"a target of a long label without sizes",
                {kTypeDatum, 112, {0, 0, 1}, {}, {"ABC"}},
                plain,
                true},
       }) {
    const Id a = fx::addFrameAnnotation(m(), c.framed ? 1 : 4, c.record.strs[0]);
    ASSERT_TRUE(fx::setFrameSettings(m(), a, c.before));
    start();
    EXPECT_EQ(call(a, c.record, 0, size), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    const minihost::model::AnnotationState& s = state(a);
    if (!c.framed) {
      EXPECT_FALSE(called("gyrafs")) << c.what;
      expectModelUnchanged(c.what.c_str());
    } else {
      EXPECT_EQ(s.frameKind, 2) << c.what;
      EXPECT_EQ(s.frameName, "ENTRY 1") << c.what;
      EXPECT_EQ(s.frameWord, 7) << c.what;
      // Only an annotation without a frame takes the standard's frame values.
      const bool wasPlain = c.before.kind == 1;
      EXPECT_EQ(s.frameValue1, wasPlain ? fx::kIsoValues.sencep : 1.5) << c.what;
      EXPECT_EQ(s.frameValue2, wasPlain ? fx::kIsoValues.sencco : 9) << c.what;
    }
    expectRestored(c.what);
  }
}

// No declaration entry 1, or settings the host refuses: 18102 once the settings are written (or
// refused); without the entry the name read stays.
TEST_F(SizeTexts, ALabelFrameDefers18102) {
  for (const bool refused : {false, true}) {
    if (!refused) fx::addNumberedEntriesWithoutOne(m());
    else fx::addNumberedEntries(m());
    const Id a = fx::addFrameAnnotation(m(), 1, "ABC");
    ASSERT_TRUE(fx::setFrameSettings(m(), a, {1, "OLD", 7, 1.5, 9}));
    start();
    if (refused) host().faults().failCall("gymafs", 1, kRefused);
    EXPECT_EQ(call(a, {kTypeDatum, 1, {}, {}, {"ABC"}}, 0, size), 1);
    EXPECT_EQ(err, kNoLabelFrame);
    EXPECT_EQ(ec().textCount, 0);
    const minihost::model::AnnotationState& s = state(a);
    EXPECT_EQ(s.frameKind, refused ? 1 : 2);
    EXPECT_EQ(s.frameName, "OLD");
    EXPECT_EQ(lastMessage(), "AUCUN");
    expectRestored(refused ? "refused" : "no entry 1");
    host().faults().clear();
  }
}

// --- free texts ------------------------------------------------------------------------------

// A free text's frame: from its name record's text, or declaration entry 2 for subtype 1.
TEST_F(SizeTexts, AFreeTextIsFramedByItsNameRecord) {
  std::int32_t texts = 0;
  struct Case {
    std::string what;
    std::int32_t subtype;
    std::optional<std::pair<std::int32_t, std::string>> nameRecord;  // first number, text
    bool noTolerance = false;
    std::string frame;  // "" for no frame
  };
  for (const Case& c : {
           Case{"a name record's text", 2, std::pair{1, std::string("FRAMED TEXT")}, false,
                "FRAMED TEXT"},
           Case{"a text beginning with a blank", 2, std::pair{1, std::string(" BLANK")}, false, ""},
           Case{"a record whose first number is 0", 2, std::pair{0, std::string("TEXT")}, false,
                ""},
           Case{"no name record", 2, std::nullopt, false, ""},
           Case{"subtype 1 without a name record", 1, std::nullopt, false, "ENTRY 2"},
           Case{"subtype 1 with a text beginning with a blank", 1,
                std::pair{1, std::string(" BLANK")}, false, " BLANK"},
           Case{"subtype 1 with no tolerance", 1, std::nullopt, true, "ENTRY 2"},
       }) {
    const Id text = fx::addFreeText(m(), part.owner, ++texts, c.subtype, "NOTE", false);
    if (c.nameRecord) {
      ASSERT_TRUE(fx::writeNameRecord(m(), text, c.nameRecord->first, "NAME", c.nameRecord->second,
                                      "FONT", 0));
    }
    const Id a = fx::addFrameAnnotation(m(), 1, "NOTE");
    start();
    EXPECT_EQ(call(a, {kTypeFreeText, c.subtype, {4}, {}, {}}, 0, c.noTolerance ? 0 : text), 0)
        << c.what;
    EXPECT_EQ(called("gt3rnoa"), !c.noTolerance) << c.what;
    const minihost::model::AnnotationState& s = state(a);
    if (c.frame.empty()) {
      EXPECT_FALSE(called("gyrafs")) << c.what;
      expectModelUnchanged(c.what.c_str());
    } else {
      EXPECT_EQ(s.frameKind, 2) << c.what;
      EXPECT_EQ(s.frameName, c.frame) << c.what;
      EXPECT_EQ(s.frameValue1, fx::kIsoValues.sencep) << c.what;
      EXPECT_EQ(s.frameValue2, fx::kIsoValues.sencco) << c.what;
    }
    expectRestored(c.what);
  }
}

// No declaration entry 2: 18196, the name read stays; the host refusing the settings: 18194
// with the frame name as text parameter, the last condition met being reported.
TEST_F(SizeTexts, AFreeTextFrameDefersItsCodes) {
  struct Case {
    std::string what;
    bool entry2, refused;
    Code code;
    std::string parameter;
  };
  for (const Case& c :
       {Case{"no entry 2", false, false, kNoFreeTextFrame, ""},
        Case{"refused", true, true, kFrameNameRefused, "FRAMED TEXT     "},
        Case{"no entry 2 and refused", false, true, kFrameNameRefused, "OLD             "}}) {
    if (c.entry2) {
      fx::addNumberedEntries(m());
    } else {
      // Entries numbered 1 and 5, "UJNMEN" at the second.
      m().drafting().current().table(fx::kNumberedEntries)->clear();
      fx::putEntry(m(), fx::kNumberedEntries, fx::numberedEntry("ENTRY 1", 1));
      fx::putEntry(m(), fx::kNumberedEntries, fx::numberedEntry("ENTRY 5", 5));
    }
    ASSERT_TRUE(fx::writeNameRecord(m(), freeText, 1, "NAME", "FRAMED TEXT", "FONT", 0));
    const Id a = fx::addFrameAnnotation(m(), 1, "NOTE");
    ASSERT_TRUE(fx::setFrameSettings(m(), a, {2, "OLD", 0, 0.5, 4}));
    start();
    if (c.refused) host().faults().failCall("gymafs", 1, kRefused);
    EXPECT_EQ(call(a, {kTypeFreeText, 2, {4}, {}, {}}, 0, freeText), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    EXPECT_EQ(textParameter(), c.parameter) << c.what;
    EXPECT_EQ(ec().intCount + ec().realCount, 0) << c.what;
    const minihost::model::AnnotationState& s = state(a);
    EXPECT_EQ(s.frameName, "OLD") << c.what;
    EXPECT_EQ(s.frameKind, 2) << c.what;
    expectRestored(c.what);
    host().faults().clear();
  }
}

// --- tolerance 0 and owner 0 -----------------------------------------------------------------

// The size text of a size tolerance of subtype 1 without values, given no tolerance and no
// owner, with no texts or one blank text: the projected zone's note, and nothing asked about a
// tolerance or an owner. Every call, and every element and cell the writes name, as expected.
TEST_F(SizeTexts, NoToleranceAndNoOwnerWritesFromTheRecordAlone) {
  const std::string blank(8, ' ');
  for (const std::int32_t nStr : {0, 1}) {
    for (const std::string& standard : {kIso, kAsme}) {
      SCOPED_TRACE(standard + (nStr == 0 ? ", no texts" : ", one blank text"));
      select(standard);
      const Id a = dimension({1});
      start();
      EXPECT_EQ(t3gmgdt(kModel, 0, a, 0, kTypeSize, 1, 0, nullptr, 0, nullptr, nStr,
                        TextIn{nStr == 0 ? nullptr : blank.data(), 8}, 0, 0, 0, 0, err),
                0);
      EXPECT_EQ(err, 0);
      const bool iso = standard == kIso;
      const std::string zone = iso ? cell({1, 1, 1, 2}, " p ", kIsoHeight, fx::kIsoSymbolFontNumber)
                                   : cell({1, 2, 1, 1}, "MIN", kAsmeHeight, kGraph, 2);
      EXPECT_EQ(cells(a), (std::vector<std::string>{fixtureCell({1, 1, 1, 1}), zone}));
      // The standard, its special font for ISO, the heights, the parts; one write.
      const std::vector<std::string> expected =
          iso ? std::vector<std::string>{"gylin2", "gyusec", "gyrcpn", "gybxfd", "gyrcpn",
                                         "gymcpn", "gyrcpn", "gyrcpn", "gymcpn", "gyxdvx",
                                         "gynaxi", "gynaix", "gymaxc", "gyurec"}
              : std::vector<std::string>{"gylin2", "gyusec", "gyrcpn", "gyrcpn", "gyrcpn",
                                         "gymcpn", "gyxdvx", "gyadwc", "gyurec"};
      EXPECT_EQ(services(), expected);
      for (const minihost::testing::Call& call : log().calls()) {
        // gymaxc: the annotation, the cell after part 1's last piece, a 1, b 0, the length;
        // gyadwc: the annotation, the side after the value, part 2, the length, and where the
        // cell went.
        if (call.service == "gymaxc") {
          EXPECT_EQ(call.ints, (std::vector<std::int64_t>{a, 1, 1, 1, 1, 1, 0, 3}));
          EXPECT_EQ(call.text, " p ");
        }
        if (call.service == "gyadwc") {
          EXPECT_EQ(call.ints, (std::vector<std::int64_t>{a, 2, 2, 3, 1, 1}));
          EXPECT_EQ(call.text, "MIN");
        }
      }
      expectRestored(standard);
    }
  }
}

// --- fault sweeps ----------------------------------------------------------------------------

// The cells of an annotation by where they are and what they show, the pieces' order aside: a
// piece written before the first one moves the others along its line.
std::multiset<std::string> placedCells(const std::vector<fx::CellView>& cells) {
  std::multiset<std::string> out;
  for (const fx::CellView& c : cells)
    out.insert(
        cell({c.address[0], c.address[1], c.address[2], 0}, c.text, c.height, c.font, c.side));
  return out;
}

// Each call that reports a status failed in turn: its code handed on unchanged (a callee that
// reports its own passes on what it mapped), a frame refused deferred, a failure in the reading of
// the precision or in a value's conversion dismissed; the drafting context restored, the cells
// written before the failure left and none but those the clean run writes.
enum class Written : std::uint8_t {
  SizeTexts,      // on a dimension whose parts `parts` exist
  TargetSize,     // on a datum target's frame
  LabelFrame,     // on a datum label's frame, without a frame before
  FreeTextFrame,  // on a free text's frame, the tolerance's name record its name
};
struct SweepCase {
  std::string what;
  Written written;
  std::string standard;
  std::vector<std::int32_t> parts;
  Record record;
  std::int32_t supportWord = 0;
  bool values = false;  // the dimension carries value 1
  // The code of a frame the host refuses, and the name it carries.
  Code refusedFrame = kFrameNameRefused;
  std::string refusedName = "ENTRY 1         ";
  bool noTolerance = false;  // no tolerance and no owner, as the projected-zone callers pass
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.what; }

const std::vector<SweepCase> kSweepCases = {
    {"Thread",
     Written::SizeTexts,
     kIso,
     {1, 2},
     choiceRecord("MTHR_CHO", {0.0, 0.0, 1.5}, {"6H", "LH"}),
     3},
    {"ParenthesesAsNewParts", Written::SizeTexts, kIso, {}, choiceRecord("PARE_CHO"), 2},
    {"FramedValue", Written::SizeTexts, kIso, {1}, choiceRecord("FRAM_CHO"), 0, true},
    {"MinimumUnderAsme", Written::SizeTexts, kAsme, {1, 2}, choiceRecord("MINI_CHO")},
    {"LimitsWithAnEnvelope",
     Written::SizeTexts,
     kIso,
     {1},
     sizeRecord({1, 1}, {0.2, -0.2}, {"H7"}),
     3,
     true},
    {"ProjectedZoneUnderIso",
     Written::SizeTexts,
     kIso,
     {1},
     sizeRecord({}, {}),
     2,
     false,
     kFrameNameRefused,
     "",
     true},
    {"ProjectedZoneUnderIsoAsANewPart1",
     Written::SizeTexts,
     kIso,
     {},
     sizeRecord({}, {}),
     0,
     false,
     kFrameNameRefused,
     "",
     true},
    {"EnvelopeUnderAnsi", Written::SizeTexts, kAnsi, {1, 4}, sizeRecord({0}, {0.1, -0.1}), 0, true},
    {"EnvelopeUnderAnsiAsANewPart4",
     Written::SizeTexts,
     kAnsi,
     {1},
     sizeRecord({0}, {0.1, -0.1}),
     0,
     true},
    {"DatumTarget", Written::TargetSize, kIso, {}, targetRecord(2, {10.0, 20.0})},
    {"LongDatumLabel",
     Written::LabelFrame,
     kIso,
     {},
     {kTypeDatum, 1, {}, {}, {"ABC"}},
     0,
     false,
     kNoLabelFrame,
     ""},
    {"FreeText",
     Written::FreeTextFrame,
     kIso,
     {},
     {kTypeFreeText, 2, {4}, {}, {}},
     0,
     false,
     kFrameNameRefused,
     "FRAMED TEXT     "},
};

class SizeSweep : public SizeTexts, public ::testing::WithParamInterface<SweepCase> {};

// Whether the failed call at `at` of the run from `from` is one that the composition dismisses:
// in a value's conversion (after its first call, giruni) or, for a datum target, in the reading
// of the precision (after the context is saved), with only their own calls between.
bool dismissed(const std::vector<minihost::testing::Call>& calls, std::size_t from, std::size_t at,
               bool precisionRead) {
  static const std::set<std::string> kOwnCalls = {
      "giruni", "gylin2", "gyrcpn", "gyrpnm",  "gyrpin", "gyrpds",  "tculsf",  "gyspee", "gialr8",
      "giali4", "gialcn", "giares", "t3gqdec", "guedis", "asilerr", "asftier", "bcnv",   "crcsup"};
  for (std::size_t i = at + 1; i-- > from;) {
    if (calls[i].service == "giruni") return true;
    if (precisionRead && i < at && calls[i].service == "gyusec") return true;
    if (!kOwnCalls.contains(calls[i].service)) return false;
  }
  return false;
}

TEST_P(SizeSweep, EachFailingCallEndsAsTheCompositionSays) {
  const SweepCase& c = GetParam();
  select(c.standard);
  Id a = 0, tolerance = c.noTolerance ? 0 : size;
  switch (c.written) {
    case Written::SizeTexts:
      a = dimension(c.parts);
      if (c.values) {
        ASSERT_TRUE(fx::addDimensionValues(m(), a, 1));
      }
      break;
    case Written::TargetSize: a = fx::addFrameAnnotation(m(), 5, "A1_3"); break;
    case Written::LabelFrame: a = fx::addFrameAnnotation(m(), 1, "ABC"); break;
    case Written::FreeTextFrame:
      a = fx::addFrameAnnotation(m(), 1, "NOTE");
      ASSERT_TRUE(fx::writeNameRecord(m(), freeText, 1, "NAME", "FRAMED TEXT", "FONT", 0));
      tolerance = freeText;
      break;
  }
  const auto drafted = drafting();
  const minihost::model::AnnotationState before = state(a);
  // The clean run's cells.
  ASSERT_EQ(call(a, c.record, c.supportWord, tolerance), 0);
  const std::multiset<std::string> clean = placedCells(fx::cellsOf(m(), a));
  const minihost::model::AnnotationState written = state(a);
  *minihost::model::annotationFor(m(), a) = before;
  sweepFaults(
      host(),
      {.routine = "t3gmgdt",
       .call =
           [&](std::int32_t& er) {
             const int status = call(a, c.record, c.supportWord, tolerance);
             er = err;
             return status;
           },
       .check =
           [&](const FaultPoint& p, int status, std::int32_t er) {
             const std::vector<minihost::testing::Call>& calls = log().calls();
             std::size_t failed = calls.size();
             for (std::size_t i = callsFrom; i < calls.size(); ++i)
               if (calls[i].failed) failed = i;
             // A callee that maps what fails reports it at once (the numbered-entry walk).
             const bool mapped =
                 failed + 1 < calls.size() && calls[failed + 1].service == "asilerr";
             if (p.service == "gymdvg" || p.service == "gymafs") {
               EXPECT_EQ(status, 1) << p;
               EXPECT_EQ(er, c.refusedFrame) << p;
               EXPECT_EQ(textParameter(), c.refusedName) << p;
             } else if (status == 0) {
               EXPECT_EQ(er, 0) << p;
               EXPECT_TRUE(failed < calls.size() &&
                           dismissed(calls, callsFrom, failed, c.written == Written::TargetSize))
                   << p;
             } else if (mapped) {
               EXPECT_EQ(er, kInternal) << p;
             } else {
               EXPECT_EQ(er, kRefused) << p;
             }
             EXPECT_EQ(drafting(), drafted) << p;
             // What a failed run wrote stays: some of the size texts; the one write of the
             // others, or nothing.
             const std::multiset<std::string> now = placedCells(fx::cellsOf(m(), a));
             if (c.written == Written::SizeTexts) {
               EXPECT_TRUE(std::includes(clean.begin(), clean.end(), now.begin(), now.end())) << p;
             } else {
               EXPECT_TRUE(state(a) == before || state(a) == written) << p;
             }
           },
       .code = kRefused,
       .reset = [&] { *minihost::model::annotationFor(m(), a) = before; },
       .writes = true,
       .keepsOnFailure = true});
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeSweep, ::testing::ValuesIn(kSweepCases), ByWhat());

}  // namespace
}  // namespace gdt::test
