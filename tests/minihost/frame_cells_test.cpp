// The host's frame cells and frame settings, the values of a dimension, the frame-type
// annotations gycte3b makes and the AnnotationKind table, the size-tolerance displays of
// parameter table kind 4, the fonts, and gumchn, gicsha and gymacc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/calling.hpp"
#include "gdt/drafting_parameters.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;

using Box = std::array<double, 8>;
using Frame9 = std::array<double, 9>;

// The frame of a view on the plane z = 5 through (100, 50, 5), its first axis y, its second -x.
constexpr Frame9 kTurnedFrame = fx::kTurnedViewFrame;
constexpr Frame9 kPlainFrame = fx::kPlainViewFrame;

// A text of exactly `n` characters: `s` blank-padded or cut.
std::string padded(std::string_view s, std::size_t n) {
  // Cutting comes first and filling second, so the result has exactly `n` characters either way:
  // padded("SHORT", 16) is five letters and eleven blanks, while a 20-character name given to a
  // field of 16 loses its last four.
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The fixture standards and fonts, a tolerance frame, a datum target, a plain text and a point.
struct FrameCellServices : ::testing::Test, HostFixture {
  // The standards first: the annotations' cells take the style in force.
  bool standards = [this] {
    // Base classes are built before members and members in the order they are declared, so `m`
    // exists here and the standards are in place before `frame`, `target` and `text` are made
    // below. The bool carries nothing; it only gives the call a place in that order. Moving this
    // member down would change the style those annotations take.
    fx::addDraftingStandards(m);
    return true;
  }();
  // The second argument is the frame text kind: 3 a tolerance frame, 5 a datum target, 1 a plain
  // text. GoogleTest builds a new fixture object for each test, so what one test writes to these
  // elements is not seen by the next.
  Id frame = fx::addFrameAnnotation(m, 3);
  Id target = fx::addFrameAnnotation(m, 5, "A1_3");
  Id text = fx::addFrameAnnotation(m, 1, "NOTE");
  Id point = m.create(model::type::kPoint, 1);

  // The three accessors dereference what the lookup returns without a check, so pass only an
  // annotation that has the part asked for. They return references; a test that needs the earlier
  // state for a comparison has to copy it.
  const model::FrameCells& cellsOf(Id a) { return *fx::frameCellsOf(m, a); }
  const model::DimensionValues& valuesOf(Id a) { return *fx::dimensionValuesOf(m, a); }
  const model::AnnotationState& stateOf(Id a) { return *model::annotationOf(m, a); }
  // The expectation here is not fatal, as a fatal one needs a function returning void. After a
  // failed call the test goes on with whatever the box holds, so read the first failure before the
  // corner values that follow it.
  Box boxOf(Id a) {
    Box b{};
    EXPECT_EQ(gygenc(mh, a, b.data(), err), 0) << err;
    return b;
  }
};

// --- Frame settings ----------------------------------------------------------------------------

struct Settings {
  // Gathers the outputs of gyrafs so that one comparison covers all five and a failure prints them
  // together. The name is compared with its blanks, so an expected value has to be padded to 16
  // characters.
  std::int32_t kind = 0;
  std::string name;
  std::int32_t word = 0;
  double value1 = 0.0;
  std::int32_t value2 = 0;
  friend bool operator==(const Settings&, const Settings&) = default;
};
// GoogleTest finds this operator by argument-dependent lookup and prints both sides of a failed
// comparison with it. The quotes around the name make trailing blanks visible.
std::ostream& operator<<(std::ostream& os, const Settings& s) {
  return os << "{" << s.kind << " '" << s.name << "' " << s.word << " " << s.value1 << " "
            << s.value2 << "}";
}

// Address of the frame's own cell, the one gymafs and gyrafs accept. Text cells are addressed with
// a line and a piece in the last two places, as in {1, 0, 1, 1}, and the settings services refuse
// those.
constexpr std::array<std::int32_t, 4> kFrameCell{1, 0, 0, 0};

// Each case writes with gymafs and reads back with gyrafs on the same annotation, without clearing
// it in between. The order therefore counts: the second case shows that a blank name replaces
// "ENTRY 1" from the first.
TEST_F(FrameCellServices, Gymafs_WritesTheFourSettingsThatGyrafsReadsBack) {
  struct Case {
    const char* name;
    std::int32_t kind;
    std::string given;  // the name field as passed
    std::int32_t word;
    double value1;
    std::int32_t value2;
    std::string read;  // the name gyrafs gives, 16 characters
  };
  // `given` and `read` differ only where the field is not 16 characters long. "FRAME NAME IS
  // LONGER" has 20, and its first 16 end within the last word, at "LO"; "SHORT" has 5 and comes
  // back with 11 blanks.
  const Case cases[] = {
      {"a framed label", 2, padded("ENTRY 1", 16), 0, 0.25, 1, padded("ENTRY 1", 16)},
      {"the plain kind again", 1, padded("", 16), 7, -1.5, -3, padded("", 16)},
      {"a name of 16 characters", 2, "SIXTEEN CHARS 16", 4, 2.0, 9, "SIXTEEN CHARS 16"},
      {"a longer field, its first 16 taken", 2, "FRAME NAME IS LONGER", 1, 0.5, 2,
       "FRAME NAME IS LO"},
      {"a shorter field, blank-padded", 2, "SHORT", 0, 0.0, 0, padded("SHORT", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(gymafs(mh, text, kFrameCell.data(), c.kind, gdt::TextIn(c.given), c.word, c.value1,
                     c.value2, err),
              0)
        << err;
    Settings got;
    gdt::Text16 name;
    ASSERT_EQ(
        gyrafs(mh, text, kFrameCell.data(), got.kind, name, got.word, got.value1, got.value2, err),
        0)
        << err;
    got.name = std::string(name.view());
    EXPECT_EQ(got, (Settings{c.kind, c.read, c.word, c.value1, c.value2}));
  }
}

TEST_F(FrameCellServices, Gymafs_RefusesAnotherCellAndBadArgumentsWritingNothing) {
  // Sets a known state in which each setting has a value of its own. The refused calls below pass
  // kind 1, "OTHER" and zeros, so a call that wrote even one setting before refusing would show in
  // the checks at the end of the test.
  ASSERT_EQ(gymafs(mh, text, kFrameCell.data(), 2, "KEPT", 3, 1.0, 4, err), 0);
  const std::array<std::int32_t, 4> otherCells[] = {{1, 0, 1, 1}, {0, 0, 0, 0}, {2, 0, 0, 0}};
  // `err` is set to 0 before each refused call so that a code left by the previous one cannot
  // satisfy the check. The loops over refusals further down do the same.
  for (const auto& cell : otherCells) {
    err = 0;
    EXPECT_EQ(gymafs(mh, text, cell.data(), 1, "OTHER", 0, 0.0, 0, err), 1);
    EXPECT_EQ(err, code::kNotFrameCell);
  }
  struct Case {
    const char* name;
    std::int32_t model;
    Id annotation;
    const std::int32_t* cell;
    std::int32_t code;
  };
  const Case cases[] = {
      {"no cell", mh, text, nullptr, code::kBadArgument},
      {"element 0", mh, 0, kFrameCell.data(), code::kNoElement},
      {"an unknown element", mh, 999, kFrameCell.data(), code::kNoElement},
      {"a point", mh, point, kFrameCell.data(), code::kNotAnAnnotation},
      {"no such model", kNoModel, text, kFrameCell.data(), code::kBadModel},
  };
  // Each case spoils one argument and leaves the others valid, which ties the code to that
  // argument. The codes keep apart an element that does not exist, an element that is no
  // annotation, and a model number that is unknown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err = 0;
    EXPECT_EQ(gymafs(c.model, c.annotation, c.cell, 1, "OTHER", 0, 0.0, 0, err), 1);
    EXPECT_EQ(err, c.code);
  }
  // Both values are refused: NaN and infinity are doubles, but not finite ones. A NaN kept in the
  // state would also compare unequal to itself and spoil later comparisons of it.
  for (const double value1 : std::array<double, 2>{std::nan(""), INFINITY}) {
    SCOPED_TRACE(value1);
    err = 0;
    EXPECT_EQ(gymafs(mh, text, kFrameCell.data(), 1, "OTHER", 0, value1, 0, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  // The state holds the name as "KEPT", four characters without blanks; the padding to 16 that
  // gyrafs gives back belongs to the output field and not to what is stored.
  const model::AnnotationState& a = stateOf(text);
  EXPECT_EQ(a.frameKind, 2);
  EXPECT_EQ(a.frameName, "KEPT");
  EXPECT_EQ(a.frameWord, 3);
  EXPECT_EQ(a.frameValue1, 1.0);
  EXPECT_EQ(a.frameValue2, 4);
  // An annotation of host type 98 is an annotation to it.
  const Id secondary = fx::addOtherAnnotation(m);
  // The fixture's other annotations do not cover this type, so a new one is made. The check reads
  // the state directly and needs no second service to confirm the write.
  ASSERT_EQ(gymafs(mh, secondary, kFrameCell.data(), 2, "SECOND", 1, 0.5, 2, err), 0) << err;
  EXPECT_EQ(stateOf(secondary).frameName, "SECOND");
}

// --- Frame cells -------------------------------------------------------------------------------

TEST_F(FrameCellServices, FrameCells_AreKeptAsWrittenForATestToReadBack) {
  // line1 has 9 characters and line2 has 4, which are the lengths passed below. The texts travel
  // in fields of 70 characters, so the length and not the field decides what is stored: the kept
  // cells hold no padding.
  const std::string line1 = "0,05m p y", line2 = "0,01";
  ASSERT_EQ(gyatgt(mh, frame, 1, 2, 9, gdt::TextIn(padded(line1, 70)), 1, 0, err), 0) << err;
  ASSERT_EQ(gyatgs(mh, frame, 11, err), 0) << err;
  ASSERT_EQ(gyatgt(mh, frame, 2, 2, 4, gdt::TextIn(padded(line2, 70)), 2, 30, err), 0) << err;
  const std::array<std::string, 3> datums{"A", "B m -C", ""};
  for (std::size_t k = 0; k < datums.size(); ++k) {
    const auto n = static_cast<std::int32_t>(datums[k].size());
    ASSERT_EQ(gyatgr(mh, frame, 1, n, gdt::TextIn(padded(datums[k], 160)), k == 2 ? 1 : 2,
                     k == 1 ? 30 : 0, err),
              0)
        << err;
  }
  ASSERT_EQ(gyatgr(mh, frame, 2, 1, gdt::TextIn(padded("A", 160)), 2, 0, err), 0) << err;

  const model::FrameCells& c = cellsOf(frame);
  // A line's value cell is optional and stays empty until gyatgt writes that line, so both are
  // checked before they are dereferenced. The assertion is fatal because going on without a cell
  // would be undefined behaviour.
  ASSERT_TRUE(c.values[0] && c.values[1]);
  EXPECT_EQ(*c.values[0], (model::ValueCell{2, line1, 1, 0}));
  EXPECT_EQ(*c.values[1], (model::ValueCell{2, line2, 2, 30}));
  EXPECT_EQ(c.line2Symbol, 11);
  // The third datum has length 0 and is still a cell: {"", 1, 0} takes its place in the vector.
  // Dropping empty datums would shift the cells that follow and lose the two numbers that came
  // with it.
  const std::vector<model::DatumCell> onLine1{{"A", 2, 0}, {"B m -C", 2, 30}, {"", 1, 0}};
  EXPECT_EQ(c.datums[0], onLine1);
  EXPECT_EQ(c.datums[1], (std::vector<model::DatumCell>{{"A", 2, 0}}));

  // A line written again takes the new cell; datum cells go on appending.
  ASSERT_EQ(gyatgt(mh, frame, 1, 1, 3, "0,1", 1, 0, err), 0);
  EXPECT_EQ(*cellsOf(frame).values[0], (model::ValueCell{1, "0,1", 1, 0}));
  ASSERT_EQ(gyatgr(mh, frame, 1, 1, "D", 2, 31, err), 0);
  EXPECT_EQ(cellsOf(frame).datums[0].size(), 4u);
  EXPECT_EQ(cellsOf(frame).datums[0].back(), (model::DatumCell{"D", 2, 31}));
}

TEST_F(FrameCellServices, FrameCells_RefuseALineOrALengthOutsideItsFieldWritingNothing) {
  // Texts of exactly 70 and 160 characters, both accepted below, so the limits are inclusive. The
  // cases that follow go one further, to 71 and 161, which pins the boundary from both sides.
  const std::string full70(70, 'V'), full160(160, 'D');
  ASSERT_EQ(gyatgt(mh, frame, 1, 1, 70, gdt::TextIn(full70), 1, 0, err), 0);
  ASSERT_EQ(gyatgr(mh, frame, 1, 160, gdt::TextIn(full160), 1, 0, err), 0);
  // A copy on purpose, not a reference: the comparison after the refused calls would otherwise set
  // the cells against themselves and pass whatever had been written.
  const model::FrameCells before = cellsOf(frame);
  // With 200 characters the text covers the lengths 71 and 161, so those two cases can fail only
  // on the limit of the field. The case of a length beyond the text is the reverse: 5 is within 70
  // but more than the three characters of "ABC".
  const std::string longer(200, 'X');
  struct Case {
    const char* name;
    std::int32_t line, length;
    std::string_view text;
  };
  const Case valueCases[] = {
      {"line 0", 0, 1, "A"},
      {"line 3", 3, 1, "A"},
      {"a length of 71", 1, 71, longer},
      {"a length below 0", 1, -1, "A"},
      {"a length beyond the text", 1, 5, "ABC"},
  };
  for (const Case& c : valueCases) {
    SCOPED_TRACE(c.name);
    err = 0;
    EXPECT_EQ(gyatgt(mh, frame, c.line, 1, c.length, gdt::TextIn(c.text), 1, 0, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  const Case datumCases[] = {
      {"line 0", 0, 1, "A"},
      {"line 3", 3, 1, "A"},
      {"a length of 161", 1, 161, longer},
      {"a length below 0", 2, -1, "A"},
      {"a length beyond the text", 2, 4, "ABC"},
  };
  for (const Case& c : datumCases) {
    SCOPED_TRACE(c.name);
    err = 0;
    EXPECT_EQ(gyatgr(mh, frame, c.line, c.length, gdt::TextIn(c.text), 2, 0, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  EXPECT_EQ(cellsOf(frame), before);
  // Another element is refused by every one of them; an annotation of host type 98 is taken.
  const Id secondary = fx::addOtherAnnotation(m);
  // One table serves four services. A code of 0 marks the element that is taken, and the expected
  // status follows from it. `secondary` is made above the table, so lastId() + 1 is an id beyond
  // it and still not in use.
  const struct {
    const char* name;
    Id element;
    std::int32_t code;  // 0: taken
  } elements[] = {
      {"element 0", 0, code::kNoElement},
      {"an id never made", m.lastId() + 1, code::kNoElement},
      {"a point", point, code::kNotAnAnnotation},
      {"a type-98 annotation", secondary, 0},
  };
  for (const auto& e : elements) {
    SCOPED_TRACE(e.name);
    const int status = e.code == 0 ? 0 : 1;
    err = 0;
    EXPECT_EQ(gyatgt(mh, e.element, 1, 1, 1, "A", 1, 0, err), status);
    EXPECT_EQ(err, e.code);
    EXPECT_EQ(gyatgs(mh, e.element, 4, err), status);
    EXPECT_EQ(err, e.code);
    EXPECT_EQ(gyatgr(mh, e.element, 1, 1, "A", 1, 0, err), status);
    EXPECT_EQ(err, e.code);
    EXPECT_EQ(gyatdc(mh, e.element, 1, 1, "5", err), status);
    EXPECT_EQ(err, e.code);
  }
  // What the accepted calls left behind, read back per service. gyatgt, gyatgs and gyatgr write to
  // the frame cells, while gyatdc writes a text cell, found under the address {1, 0, 1, 1}.
  EXPECT_EQ(*cellsOf(secondary).values[0], (model::ValueCell{1, "A", 1, 0}));
  EXPECT_EQ(cellsOf(secondary).line2Symbol, 4);
  EXPECT_EQ(cellsOf(secondary).datums[0], (std::vector<model::DatumCell>{{"A", 1, 0}}));
  EXPECT_EQ(fx::cellOf(m, secondary, {1, 0, 1, 1})->text, "5");
}

TEST_F(FrameCellServices, Gyatdc_WritesTheSizeCellOfADatumTargetAboveItsLabel) {
  // Made by the fixture as gycte3b makes it: line 1 the empty size cell, line 2 the label.
  ASSERT_NE(fx::cellOf(m, target, {1, 0, 1, 1}), nullptr);
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 1, 1})->text, "");
  // The style in force when it is written: a datum target is a plain text ("UGEHAU", "UGRPRG").
  fx::setParameter(m, gdt::drafting::param::kUgehau, 2.5);
  fx::setParameter(m, gdt::drafting::param::kUgrprg, 6);
  ASSERT_EQ(gyatdc(mh, target, 1, 5, gdt::TextIn(padded("10X20", 70)), err), 0) << err;
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 1, 1})->text, "10X20");
  ASSERT_NE(fx::cellOf(m, target, {1, 0, 2, 1}), nullptr);
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 2, 1})->text, "A1_3");
  EXPECT_EQ(cellsOf(target).sizeZoneShape, 1);
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 1, 1})->height, 2.5);
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 1, 1})->font, 6);
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 2, 1})->height, fx::kIsoValues.ugehau);
  // Written again: the new size and ZoneShapeWord.
  ASSERT_EQ(gyatdc(mh, target, 2, 1, "5", err), 0) << err;
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 1, 1})->text, "5");
  EXPECT_EQ(cellsOf(target).sizeZoneShape, 2);
  // An annotation without cells gets the cell made.
  const Id bare = m.create(model::type::kAnnotation, 1);
  // The element is created directly in the model and has no text cell yet. gyatdc has to make the
  // cell at {1, 0, 1, 1} first, unlike on a datum target, where it finds an empty one.
  ASSERT_EQ(gyatdc(mh, bare, 2, 2, "20", err), 0) << err;
  ASSERT_NE(fx::cellOf(m, bare, {1, 0, 1, 1}), nullptr);
  EXPECT_EQ(fx::cellOf(m, bare, {1, 0, 1, 1})->text, "20");
  // Lengths outside the field.
  err = 0;
  EXPECT_EQ(gyatdc(mh, target, 1, 71, gdt::TextIn(std::string(80, 'X')), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // Three characters are asked for and "AB" has two: the same code as for 71 characters in a field
  // of 70. The text read afterwards is still the "5" of the last accepted write.
  EXPECT_EQ(gyatdc(mh, target, 1, 3, "AB", err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(fx::cellOf(m, target, {1, 0, 1, 1})->text, "5");
}

// A line written past the last: each missing line before it gets one empty cell in the style in
// force on its frame line; the lines there are kept.
TEST_F(FrameCellServices, WriteFrameText_GivesEachMissingEarlierLineOneEmptyCell) {
  const Id bare = m.create(model::type::kAnnotation, 1);
  ASSERT_TRUE(model::writeFrameText(m, bare, 3, "THIRD"));
  EXPECT_EQ(fx::piecesPerLine(m, bare, 1, 0), (std::vector<std::int32_t>{1, 1, 1}));
  const model::CellStyle plain = model::cellStyleFor(m, bare, 1, 0, 0);
  for (const std::int32_t line : {1, 2}) {
    SCOPED_TRACE(line);
    const model::Cell* c = fx::cellOf(m, bare, {1, 0, line, 1});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text, "");
    EXPECT_EQ(c->height, plain.height);
    EXPECT_EQ(c->font, plain.font);
  }
  EXPECT_EQ(fx::cellOf(m, bare, {1, 0, 3, 1})->text, "THIRD");
  // A tolerance frame keeps its line 1; the line made before line 3 stands on frame line 2.
  ASSERT_TRUE(model::writeFrameText(m, frame, 3, "0,1"));
  EXPECT_EQ(fx::piecesPerLine(m, frame, 1, 0), (std::vector<std::int32_t>{1, 1, 1}));
  const model::CellStyle second = model::cellStyleFor(m, frame, 1, 0, 2);
  const model::Cell* made = fx::cellOf(m, frame, {1, 0, 2, 1});
  // Checked for null before the style is compared, since cellOf returns a pointer that may be
  // null. The style is compared with a fresh cellStyleFor and not with fixed numbers, so the check
  // follows the parameters of the standard in force.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->text, "");
  EXPECT_EQ(made->height, second.height);
  EXPECT_EQ(made->font, second.font);
  // Line 0 and another element are refused.
  const model::CellParts cells = stateOf(frame).cells;
  // Lines count from 1, so 0 is refused, and so is a point. The cells are copied just before and
  // compared afterwards, because a refusal must not leave filled-in lines behind.
  EXPECT_FALSE(model::writeFrameText(m, frame, 0, "X"));
  EXPECT_FALSE(model::writeFrameText(m, point, 1, "X"));
  EXPECT_EQ(stateOf(frame).cells, cells);
}

// --- Dimension values ----------------------------------------------------------------------------

// A dimension with its recognised values 1 and 2 (AnnotationKind 6), one with value 1 only, and
// one without a value.
struct DimensionValueServices : FrameCellServices {
  // Each dimension gets a face of its own. The values are not added here: the initialisers only
  // make the annotations, and SetUp gives two of them their values while `none` stays without.
  Id both = fx::addDimensionAnnotation(m, m.create(model::type::kFace, 0), 1);
  Id one = fx::addDimensionAnnotation(m, m.create(model::type::kFace, 0), 1);
  Id none = fx::addDimensionAnnotation(m, m.create(model::type::kFace, 0), 1);

  void SetUp() override {
    // Done in SetUp because a fatal assertion returns from its function, which must be void. It
    // runs when the members are complete, and a fatal failure here keeps the test body from
    // running on dimensions that lack their values.
    ASSERT_TRUE(fx::addDimensionValues(m, both, 2));
    ASSERT_TRUE(fx::addDimensionValues(m, one, 1));
  }

  struct Read {
    // Everything gyrdvd gives, as owned strings and arrays. The strings are copied because the
    // text fields that the service fills are local to read() and end with it.
    std::array<std::string, 5> texts;
    std::string single;
    std::array<std::int32_t, 5> ints1{}, ints2{};
    std::array<double, 5> doubles{};
    double height = 0.0;
  };
  Read read(Id a, std::int32_t value) {
    gdt::FixedText<80> texts;
    gdt::Text16 single;
    Read r;
    EXPECT_EQ(gyrdvd(mh, a, value, texts, single, r.ints1.data(), r.ints2.data(), r.doubles.data(),
                     r.height, err),
              0)
        << err;
    // The five texts come back in one field of 80 characters, 16 for each without separators. Text
    // 4, for instance, has index 3 and starts at character 48. The blanks are kept, so expected
    // texts are padded before they are compared.
    for (std::size_t i = 0; i < 5; ++i) r.texts[i] = std::string(texts.view().substr(16 * i, 16));
    r.single = std::string(single.view());
    return r;
  }
};

TEST_F(DimensionValueServices, Gyrdvd_GivesEachValueAsTheFixtureSetIt) {
  // Value numbers in the calls start at 1, whereas the slots of the model are an array starting at
  // 0: value 1 is slots[0] and value 2 is slots[1].
  for (std::int32_t k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const model::DimensionValue want = fx::recognisedValue(k);
    const Read r = read(both, k);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r.texts[i], padded(want.texts[i], 16));
    EXPECT_EQ(r.single, padded(want.single, 16));
    EXPECT_EQ(r.ints1, want.ints1);
    EXPECT_EQ(r.ints2, want.ints2);
    EXPECT_EQ(r.doubles, want.doubles);
    EXPECT_EQ(r.height, want.height);
  }
  // Values a test tells apart by number: text 1 and 4, integers 11 and 14, doubles 1.125 and 1.5.
  EXPECT_EQ(read(both, 1).texts[3], padded("V1 TEXT 4", 16));
  EXPECT_EQ(read(both, 2).ints2[4], 205);
}

TEST_F(DimensionValueServices, Gymdvd_WritesTheSingleTextAndHeightAndKeepsWhatItWasHanded) {
  // gymdvd takes two entries where gyrdvd gives five. Those passed here for value 1 are entries 1
  // and 4 of what was read: "V1 TEXT 1" and "V1 TEXT 4", 11 and 14, 1.125 and 1.5.
  const std::array<std::int32_t, 2> pair1{11, 14}, pair2{101, 104};
  const std::array<double, 2> doubles{1.125, 1.5};
  ASSERT_EQ(gymdvd(mh, both, 1, gdt::TextIn(padded("V1 TEXT 1", 16)),
                   gdt::TextIn(padded("V1 TEXT 4", 16)), gdt::TextIn(padded("V1 SINGLE", 16)),
                   pair1.data(), pair2.data(), doubles.data(), 3.0, err),
            0)
      << err;
  const model::DimensionValue& v = *valuesOf(both).slots[0];
  ASSERT_TRUE(v.written);
  // `written` keeps the pairs as they were handed over, with the blanks of the 16-character texts
  // removed. The height and the single text are checked through gyrdvd instead, since those two
  // are meant to change what a reader sees.
  EXPECT_EQ(*v.written, (model::ValueWrite{{"V1 TEXT 1", "V1 TEXT 4"}, pair1, pair2, doubles}));
  EXPECT_EQ(read(both, 1).height, 3.0);
  EXPECT_EQ(read(both, 1).single, padded("V1 SINGLE", 16));
  // Value 2 is another value: unchanged.
  EXPECT_EQ(*valuesOf(both).slots[1], fx::recognisedValue(2));
}

TEST_F(DimensionValueServices, Gymdva_RewritesTheValueWithTwoMarks) {
  // The two pairs hold different numbers, 3 and -1, so that exchanging them in the service would
  // show in the stored marking.
  const std::array<std::int32_t, 2> threes{3, 3}, minusOnes{-1, -1};
  ASSERT_EQ(gymdva(mh, one, 1, threes.data(), minusOnes.data(), gdt::TextIn(padded("S", 16)),
                   gdt::TextIn(padded("S", 16)), 2.0, 2.0, 4, "DT  ", 4, "DT  ", err),
            0)
      << err;
  const model::DimensionValue& v = *valuesOf(one).slots[0];
  ASSERT_TRUE(v.marking);
  // The marks keep their blanks: "DT  " is stored with all four characters because its length was
  // given as 4. The two texts beside them are 16-character fields and lose their padding, leaving
  // "S".
  EXPECT_EQ(*v.marking,
            (model::ValueMarking{threes, minusOnes, {"S", "S"}, {2.0, 2.0}, {"DT  ", "DT  "}}));
  struct Case {
    const char* name;
    std::int32_t length1, length2;
    double height;
  };
  const Case cases[] = {
      {"a mark of 17 characters", 17, 4, 2.0},
      {"a mark length below 0", 4, -1, 2.0},
      {"a mark length beyond its text", 5, 4, 2.0},
      {"a height that is not finite", 4, 4, std::nan("")},
      {"a height below 0", 4, 4, -2.0},
  };
  // Each case is tried twice, once with its height in the first place and once in the second,
  // while the other height stays at a valid 2.0. This shows that both heights are checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err = 0;
    EXPECT_EQ(gymdva(mh, one, 1, threes.data(), minusOnes.data(), "S", "S", c.height, 2.0,
                     c.length1, "DT  ", c.length2, "DT  ", err),
              1);
    EXPECT_EQ(err, code::kBadArgument);
    // The second height alike.
    err = 0;
    EXPECT_EQ(gymdva(mh, one, 1, threes.data(), minusOnes.data(), "S", "S", 2.0, c.height,
                     c.length1, "DT  ", c.length2, "DT  ", err),
              1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  // `v` is a reference to the value in the model, so this reads the marking as it stands after the
  // refused calls. It is still the one from the accepted call at the top.
  EXPECT_EQ(v.marking->marks[0], "DT  ");
}

TEST_F(DimensionValueServices, Gyxdvf_TellsWhetherADimensionCarriesAValueAndWhich) {
  struct Case {
    const char* name;
    Id dimension;
    std::int32_t marked;  // -1: none marked
    std::int32_t hasValue, value;
  };
  // The order of the rows matters, as a mark stays on the dimension once it is set: `both` has to
  // be asked without a mark before it is marked. In the third row the mark names value 2, which
  // `one` does not carry, and the answer falls back to value 1.
  const Case cases[] = {
      {"two values, none marked: the first", both, -1, 1, 1},
      {"two values, the second marked", both, 2, 1, 2},
      {"one value, a second marked that it does not carry", one, 2, 1, 1},
      {"no value", none, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.marked >= 0) {
      ASSERT_TRUE(fx::markDimensionValue(m, c.dimension, c.marked));
    }
    // The outputs start at 7, a number no row expects, so a service that left them alone would
    // fail even in the row where both should be 0.
    std::int32_t hasValue = 7, value = 7;
    ASSERT_EQ(gyxdvf(mh, c.dimension, 1, hasValue, value, err), 0) << err;
    EXPECT_EQ(hasValue, c.hasValue);
    EXPECT_EQ(value, c.value);
  }
  // Value 1 taken away: the dimension that carried only it carries none.
  ASSERT_TRUE(fx::removeDimensionValue(m, one, 1));
  // `one` still has its mark for value 2 from the loop above. With value 1 gone there is nothing
  // to fall back to, and both outputs become 0 although the call itself succeeds.
  std::int32_t hasValue = 7, value = 7;
  ASSERT_EQ(gyxdvf(mh, one, 1, hasValue, value, err), 0);
  EXPECT_EQ(hasValue, 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(gyxdvf(mh, both, 2, hasValue, value, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(hasValue, 0);
}

TEST_F(DimensionValueServices, ValueFrames_AreReadAsSetAndKeptAsWritten) {
  ASSERT_TRUE(fx::setValueFrame(m, both, 1, "FIT FRAME", 5, {1, 2, 0, 2}));
  gdt::FixedText<160> name;
  std::int32_t word = 0, a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(gyrdvg(mh, both, 1, name, word, a, b, c, d, err), 0) << err;
  EXPECT_EQ(name.view(), padded("FIT FRAME", 160));
  // The five integers are put into arrays so that one comparison covers them and a failure prints
  // them side by side. The fixture set 5 for the first and {1, 2, 0, 2} for the rest.
  EXPECT_EQ((std::array<std::int32_t, 5>{word, a, b, c, d}),
            (std::array<std::int32_t, 5>{5, 1, 2, 0, 2}));
  // The name goes in as a field of 16 characters and is kept as "ENTRY 1". The write is recorded
  // in `frameWritten`, and the check looks there, not at a second gyrdvg call.
  ASSERT_EQ(gymdvg(mh, both, 1, 2, gdt::TextIn(padded("ENTRY 1", 16)), 4, err), 0) << err;
  const model::DimensionValue& v = *valuesOf(both).slots[0];
  ASSERT_TRUE(v.frameWritten);
  EXPECT_EQ(*v.frameWritten, (model::ValueFrameWrite{2, "ENTRY 1", 4}));
  // A name field shorter than 160 is refused.
  gdt::Text16 shortName;
  // A field of 16 is refused, not filled with a shortened name. `word` held 5 from the first read
  // and is 0 afterwards, so a refused gyrdvg clears it and a caller must not count on its old
  // content.
  EXPECT_EQ(gyrdvg(mh, both, 1, shortName, word, a, b, c, d, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(word, 0);
}

TEST_F(DimensionValueServices, Gymdto_WritesTheToleranceValuesUnderAnEntryOfTable4) {
  const std::array<double, 2> values{-0.1, 0.1};
  ASSERT_EQ(gymdto(mh, both, 0, 1, gdt::TextIn(padded("LIMITS", 16)), values.data(),
                   gdt::TextIn(padded("H7", 8)), gdt::TextIn(padded("H7", 8)), err),
            0)
      << err;
  // The tolerance belongs to the dimension as a whole and not to one of its values, which is why
  // gymdto takes no value number. It is optional and absent until the first write.
  ASSERT_TRUE(valuesOf(both).tolerance);
  EXPECT_EQ(*valuesOf(both).tolerance,
            (model::ToleranceDisplay{0, 1, "LIMITS", values, {"H7", "H7"}}));
  ASSERT_EQ(gymdto(mh, both, 1, 1, "CHOICE", values.data(), "", "", err), 0) << err;
  EXPECT_EQ(valuesOf(both).tolerance->entry, "CHOICE");
  EXPECT_EQ(valuesOf(both).tolerance->subtype5, 1);
  err = 0;
  // Table 4 has no entry of this name, and the next call passes a valid name with no values. The
  // two refusals have different codes, and "CHOICE" from the last accepted call remains the entry.
  EXPECT_EQ(gymdto(mh, both, 0, 1, "NOT AN ENTRY", values.data(), "", "", err), 1);
  EXPECT_EQ(err, code::kNoTableEntry);
  EXPECT_EQ(gymdto(mh, both, 0, 1, "LIMITS", nullptr, "", "", err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(valuesOf(both).tolerance->entry, "CHOICE");
}

// Every value service refuses a value number outside 1..2 (bad argument) and a value the
// dimension does not carry (kNoDimensionValue), changing nothing.
TEST_F(DimensionValueServices, EveryValueServiceFailsForAValueNotCarried) {
  struct Case {
    const char* name;
    Id dimension;
    std::int32_t value, code;
  };
  // A number in the range 1..2 that the dimension lacks and a number outside the range give
  // different codes. `both` carries two values, so value 3 fails by its number alone.
  const Case cases[] = {
      {"a dimension without a value", none, 1, code::kNoDimensionValue},
      {"value 2 of a dimension of one value", one, 2, code::kNoDimensionValue},
      {"value 3", both, 3, code::kBadArgument},
      {"value 0", both, 0, code::kBadArgument},
  };
  const std::array<std::int32_t, 2> pair{1, 1};
  const std::array<double, 2> doubles{0.0, 0.0};
  // Taken once for all cases and compared once after the loop, so it covers every refused call in
  // between. If it differs, the trace of a case will not name the culprit, as the comparison
  // stands outside the loop.
  const fx::ModelSnapshot before = fx::snapshot(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gdt::FixedText<160> texts;
    gdt::Text16 single;
    std::array<std::int32_t, 5> ints{};
    std::array<double, 5> reals{};
    // Starts at 9.0 so that the 0.0 expected after the refusal proves that the service cleared it.
    double height = 9.0;
    err = 0;
    // The same array is passed for both integer outputs, which is fine here because their contents
    // are not checked. The other arguments are valid, so the code comes from the dimension or the
    // value number.
    EXPECT_EQ(gyrdvd(mh, c.dimension, c.value, texts, single, ints.data(), ints.data(),
                     reals.data(), height, err),
              1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(height, 0.0);
    err = 0;
    EXPECT_EQ(gymdvd(mh, c.dimension, c.value, "", "", "", pair.data(), pair.data(), doubles.data(),
                     1.0, err),
              1);
    EXPECT_EQ(err, c.code);
    err = 0;
    EXPECT_EQ(gymdva(mh, c.dimension, c.value, pair.data(), pair.data(), "", "", 1.0, 1.0, 4,
                     "DT  ", 4, "DT  ", err),
              1);
    EXPECT_EQ(err, c.code);
    std::int32_t word = 0, a = 0, b = 0, cc = 0, d = 0;
    err = 0;
    EXPECT_EQ(gyrdvg(mh, c.dimension, c.value, texts, word, a, b, cc, d, err), 1);
    EXPECT_EQ(err, c.code);
    err = 0;
    EXPECT_EQ(gymdvg(mh, c.dimension, c.value, 2, "ENTRY 1", 1, err), 1);
    EXPECT_EQ(err, c.code);
  }
  // gymdto takes no value number: a dimension that carries none is refused.
  err = 0;
  // The entry "LIMITS" exists and the values are finite, so the refusal can come only from the
  // dimension, which carries no value at all.
  EXPECT_EQ(gymdto(mh, none, 0, 1, "LIMITS", doubles.data(), "", "", err), 1);
  EXPECT_EQ(err, code::kNoDimensionValue);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  // Another element is no dimension.
  double height = 0.0;
  std::array<std::int32_t, 5> ints{};
  std::array<double, 5> reals{};
  gdt::FixedText<80> texts;
  gdt::Text16 single;
  // gyrdvd refuses a point as not an annotation, and gyxdvf refuses element 0 as no element. This
  // is the same split as in the frame cell services.
  EXPECT_EQ(
      gyrdvd(mh, point, 1, texts, single, ints.data(), ints.data(), reals.data(), height, err), 1);
  EXPECT_EQ(err, code::kNotAnAnnotation);
  std::int32_t hasValue = 0, value = 0;
  EXPECT_EQ(gyxdvf(mh, 0, 1, hasValue, value, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  // Short fields and missing arrays.
  EXPECT_EQ(gyrdvd(mh, both, 1, gdt::Text{texts.chars, 79}, single, ints.data(), ints.data(),
                   reals.data(), height, err),
            1);
  EXPECT_EQ(err, code::kBadArgument);
  // One of the three output arrays is null while the fields are large enough. The call before it
  // has the arrays and a text field declared as 79 characters, one short of the 80 that five texts
  // need.
  EXPECT_EQ(gyrdvd(mh, both, 1, texts, single, ints.data(), nullptr, reals.data(), height, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gymdvd(mh, both, 1, "", "", "", ints.data(), ints.data(), reals.data(), -1.0, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- Frame-type annotations ----------------------------------------------------------------------

// What gycte3b is given; its defaults a tolerance frame at (10, 20) in the turned frame, no
// anchor, no labels, the standard's font.
struct Creation {
  std::int32_t frameTextKind = 3;
  std::array<std::int32_t, 3> block{1, 3, 2};
  std::int32_t work = 0;
  double angle = 0.0;
  std::array<std::int32_t, 2> flags{1, 1};
  std::array<double, 2> position{10.0, 20.0};
  double placementLength = 12.5;
  Id anchor = 0;
  std::string text = "0,05";
  // Set apart from the text so that a test can declare a length that does not fit, as 133 for
  // "0,05". Left unset, it follows the text, and a test that changes only `text` stays consistent.
  // The label count and label length below work the same way.
  std::optional<std::int32_t> length;  // the text's own unless given
  std::int32_t textField = 132;        // the characters the text field declares
  std::int32_t symbol = 4;
  double workValue = 5.0;
  std::string font;  // 16 blanks when empty
  std::vector<std::string> labels;
  std::optional<std::int32_t> labelCount;   // the labels' unless given
  std::optional<std::int32_t> labelLength;  // of every label, their own unless given
  // The label fields hold the labels given, and at least 8.
  Frame9 frame = kTurnedFrame;
};

struct Made {
  // The ids start at -1, which is neither an element nor the 0 for none. A test that finds 0
  // therefore knows that gycte3b wrote it, on refusal as well as on success without an anchor.
  int status = 0;
  std::int32_t err = 0;
  Id auxiliary = -1, annotation = -1;
};

// Turns a Creation into the flat fields gycte3b takes. Text, font, label lengths and labels are
// locals that must live until the call returns, since the call is handed views and pointers into
// them.
Made create(const Creation& c) {
  Made r;
  const std::string text = padded(c.text, static_cast<std::size_t>(c.textField));
  const std::string font = padded(c.font, 16);
  // At least eight label fields, and more when more labels are given. With nine labels the buffers
  // really hold nine, so the refusal of that count is tested with complete data and no read beyond
  // the end of a field.
  const std::size_t fields = std::max<std::size_t>(c.labels.size(), 8);
  std::vector<std::int32_t> lengths(fields);
  std::string labels(fields * 20, ' ');
  for (std::size_t i = 0; i < c.labels.size(); ++i) {
    // The labels stand in one string, 20 characters each: label 3 starts at character 40. Lengths
    // are in a separate array, where the fields without a label keep 0. `labelLength` replaces the
    // length but not the text, so "LABEL" with 2 is passed whole and cut by the service.
    lengths[i] = c.labelLength.value_or(static_cast<std::int32_t>(c.labels[i].size()));
    labels.replace(20 * i, 20, padded(c.labels[i], 20));
  }
  r.status = gycte3b(
      kModel, c.frameTextKind, c.block.data(), c.work, c.angle, c.flags.data(), c.position.data(),
      c.placementLength, c.anchor, c.length.value_or(static_cast<std::int32_t>(c.text.size())),
      gdt::TextIn(text.data(), static_cast<std::int32_t>(text.size())), c.symbol, c.workValue,
      gdt::TextIn(font), c.labelCount.value_or(static_cast<std::int32_t>(c.labels.size())),
      lengths.data(), gdt::TextIn(labels), c.frame.data(), r.auxiliary, r.annotation, r.err);
  return r;
}

struct FrameAnnotations : FrameCellServices {
  // For creations that should succeed. It returns a value and so cannot use a fatal assertion;
  // callers go on with the ids even after a failure, which is why the error code is printed here.
  Made made(const Creation& c) {
    const Made r = create(c);
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
  }
  // Checks type and subtype on the way, so each test that asks for the kind also confirms an
  // annotation of subtype 1. The remaining outputs of gyratp are needed for the call and not
  // examined.
  std::int32_t kindOf(Id a) {
    std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
    EXPECT_EQ(gyratp(mh, a, type, subtype, presentation, kind, w5, w6, w7, err), 0) << err;
    EXPECT_EQ(type, model::type::kAnnotation);
    EXPECT_EQ(subtype, 1);
    return kind;
  }
};

TEST_F(FrameAnnotations, Gycte3b_MakesA37Slash1AnnotationOfTheKindOfItsFrameTextKind) {
  struct Case {
    std::int32_t frameTextKind, kind;
    std::int32_t textLine;  // the line of its text cell
    double height;          // "IASHAU" value 1 (5.0) on a tolerance frame's line 1, else "UGEHAU"
  };
  const double plain = fx::kIsoValues.ugehau;
  const Case cases[] = {
      {1, 9, 1, plain}, {3, 14, 1, 5.0}, {4, 13, 1, plain}, {5, 12, 2, plain}, {7, 16, 1, plain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTextKind);
    Creation given;
    given.frameTextKind = c.frameTextKind;
    given.text = "ABC7";
    const Made r = made(given);
    ASSERT_NE(r.annotation, 0);
    // No anchor is given in these cases, so no auxiliary point is made and its id is 0.
    EXPECT_EQ(r.auxiliary, 0);
    EXPECT_EQ(kindOf(r.annotation), c.kind);
    const model::Cell* cell = fx::cellOf(m, r.annotation, {1, 0, c.textLine, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, "ABC7");
    EXPECT_EQ(cell->height, c.height);
    EXPECT_EQ(cell->font, 3);  // "UGRPRG"
    // A datum target's line 1 is its empty size cell; the others have one line.
    const std::size_t lines = c.frameTextKind == 5 ? 2 : 1;
    EXPECT_EQ(stateOf(r.annotation).cells.at({1, 0}).lines.size(), lines);
    if (c.frameTextKind == 5) {
      EXPECT_EQ(fx::cellOf(m, r.annotation, {1, 0, 1, 1})->text, "");
      EXPECT_EQ(fx::cellOf(m, r.annotation, {1, 0, 1, 1})->height, plain);
      // Its label is read where the datum-label services read it.
      const std::array<std::int32_t, 4> label{1, 0, 2, 1};
      // gyraxa returns the label's length and a field of 132 characters. Only the first `length`
      // characters are compared, so the test does not depend on what fills the rest of the field.
      std::int32_t length = 0;
      gdt::FixedText<132> read;
      ASSERT_EQ(gyraxa(mh, r.annotation, label.data(), length, read, err), 0) << err;
      EXPECT_EQ(std::string(read.view().substr(0, static_cast<std::size_t>(length))), "ABC7");
    }
  }
}

TEST_F(FrameAnnotations, Gycte3b_PlacesItAtThePositionInItsFrameTurnedByTheAngle) {
  struct Case {
    const char* name;
    double degrees;
    std::array<double, 2> position;
  };
  const Case cases[] = {
      {"unturned", 0.0, {10.0, 20.0}},
      {"a quarter turn", 90.0, {-4.0, 6.0}},
      {"30 degrees, a rotated label partner", 30.0, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Creation given;
    given.angle = c.degrees;
    given.position = c.position;
    given.block = {1, 5, 1};
    const Id a = made(given).annotation;
    const model::AnnotationState& s = stateOf(a);
    // The position is stored as given, in the two coordinates of the view frame, and is not
    // changed by the angle. The angle comes in as degrees and is kept in radians: 30 becomes pi /
    // 6.
    EXPECT_EQ(s.position, (model::Point2{c.position[0], c.position[1]}));
    EXPECT_DOUBLE_EQ(s.rotation, c.degrees * std::numbers::pi / 180.0);
    // Its frame is the one given.
    Frame9 f{};
    std::int32_t w1 = 0, w2 = 0;
    ASSERT_EQ(gytudb(mh, a, 1, w1, w2, f.data(), err), 0) << err;
    EXPECT_EQ(f, kTurnedFrame);
    // The box by the width model: "0,05" is 4 characters x 0.5 x its height wide, one line
    // 1.5 x its height high, from c1 at the position along the turned axes.
    const double h = fx::cellOf(m, a, {1, 0, 1, 1})->height;
    // With the height 5.0 of a tolerance frame's first line, w is 4 x 0.5 x 5 = 10 and t is 1.5 x
    // 5 = 7.5. Taking the height from the cell keeps the formula right if the parameter changes.
    const double w = 4 * 0.5 * h, t = 1.5 * h;
    const double co = std::cos(s.rotation), si = std::sin(s.rotation);
    const double x = c.position[0], y = c.position[1];
    // Four corners as x, y pairs: the position, then up by t, then along by w, then back down. For
    // the quarter turn at (-4, 6) that gives (-4, 6), (-11.5, 6), (-11.5, 16) and (-4, 16).
    const Box want{
        x,          y,         x - si * t, y + co * t, x + co * w - si * t, y + si * w + co * t,
        x + co * w, y + si * w};
    const Box got = boxOf(a);
    // Compared with a tolerance because cos(pi / 2) in doubles is a tiny number and not 0, so the
    // turned corners are not exact.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "value " << i + 1;
  }
}

TEST_F(FrameAnnotations, Gycte3b_KeepsWhatItWasGivenForATestToReadBack) {
  Creation given;
  given.frameTextKind = 7;
  given.block = {1, 3, 2};
  given.work = 3;
  given.placementLength = 42.25;
  given.symbol = 13;
  given.workValue = -5.0;
  // A label that fills its 20 characters, an empty one and a short one. The empty label in the
  // middle must stay as an entry of its own, otherwise "A" would move up to second place.
  given.labels = {"ABCDEFGH12345678WXYZ", "", "A"};
  const Id a = made(given).annotation;
  ASSERT_TRUE(cellsOf(a).creation);
  const model::FrameCreation& c = *cellsOf(a).creation;
  EXPECT_EQ(c.frameTextKind, 7);
  EXPECT_EQ(c.block, given.block);
  EXPECT_EQ(c.work, 3);
  EXPECT_EQ(c.placementLength, 42.25);
  EXPECT_EQ(c.symbol, 13);
  EXPECT_EQ(c.workValue, -5.0);
  // The font went in as 16 blanks and is kept as an empty string, which here means that none was
  // named.
  EXPECT_EQ(c.font, "");
  EXPECT_EQ(c.labels, given.labels);
  EXPECT_EQ(c.anchor, 0);
  EXPECT_EQ(c.frame, kTurnedFrame);
  // Eight labels, each of its length (a label of length 2 keeps only 2 of its characters).
  Creation eight;
  // Eight is the largest count that is accepted; nine is among the refusals further down. Each
  // stored label is "LA", the first 2 characters of "LABEL", so the length array decides and not
  // the blanks in the field.
  eight.frameTextKind = 7;
  eight.labels = std::vector<std::string>(8, "LABEL");
  eight.labelLength = 2;
  const Id b = made(eight).annotation;
  EXPECT_EQ(cellsOf(b).creation->labels, std::vector<std::string>(8, "LA"));
}

TEST_F(FrameAnnotations, Gycte3b_MakesAnAuxiliaryPointAtTheAnchorsReferencePoint) {
  const std::array<double, 3> xyz{1.5, -2.0, 7.0};
  Id anchorPoint = 0;
  ASSERT_EQ(giwpt(mh, xyz.data(), anchorPoint, err), 0) << err;
  const std::array<double, 8> line{0.0, 10.0, 1.0, 0.0, 0.0, 0.0, 0.0, 3.0};
  Id anchorLine = 0;
  ASSERT_EQ(giwln(mh, line.data(), anchorLine, err), 0) << err;
  struct Case {
    const char* name;
    Id anchor;
    std::array<double, 3> at;
  };
  // The line runs from parameter 0 to 10 along (1, 0, 0) through (0, 0, 3), so its middle is at
  // parameter 5, which is (5, 0, 3).
  const Case cases[] = {
      {"a point: the point", anchorPoint, xyz},
      {"a line: its middle", anchorLine, {5.0, 0.0, 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Creation given;
    given.anchor = c.anchor;
    const Made r = made(given);
    ASSERT_NE(r.auxiliary, 0);
    ASSERT_NE(r.auxiliary, r.annotation);
    // The expected coordinates are those of the anchor in space, although the annotation is made
    // in the turned frame: the auxiliary point is not converted to the view. The anchor itself is
    // kept in the creation record as the id that was given.
    const model::Element* aux = m.find(r.auxiliary);
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(aux->type, model::type::kPoint);
    ASSERT_EQ(aux->geometry().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(aux->geometry()[i], c.at[i], 1e-12);
    EXPECT_EQ(cellsOf(r.annotation).creation->anchor, c.anchor);
  }
  // A pending gictem makes both temporary.
  ASSERT_EQ(gictem(err), 0);
  // One gictem call stands before this creation, and it has to cover both elements the creation
  // makes. If it were used up by the auxiliary point, the annotation would stay permanent.
  Creation given;
  given.anchor = anchorPoint;
  const Made r = made(given);
  EXPECT_TRUE(m.find(r.annotation)->temporary());
  EXPECT_TRUE(m.find(r.auxiliary)->temporary());
}

TEST_F(FrameAnnotations, Gycte3b_TakesTheFontNamedForItsCell) {
  Creation given;
  given.font = std::string(fx::kAmericanSymbolFont);
  const Id a = made(given).annotation;
  // The cell stores the number of the font and the creation record its name, so both are checked.
  // Without a name the cell takes the number from the parameters, as the test of the kinds shows.
  EXPECT_EQ(fx::cellOf(m, a, {1, 0, 1, 1})->font, fx::kAmericanSymbolFontNumber);
  EXPECT_EQ(cellsOf(a).creation->font, fx::kAmericanSymbolFont);
  // A font the host lacks is refused.
  ASSERT_TRUE(fx::removeFont(m, fx::kAmericanSymbolFont));
  // The same creation as above, now without the font in the model. The removal has to come last,
  // because the first part needs the font.
  const Made r = create(given);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, code::kNoFont);
}

TEST_F(FrameAnnotations, Gycte3b_RefusesBadArgumentsMakingNothing) {
  const std::array<double, 3> xyz{0.0, 0.0, 0.0};
  Id anchorPoint = 0;
  ASSERT_EQ(giwpt(mh, xyz.data(), anchorPoint, err), 0);
  const Id erased = m.create(model::type::kPoint, 1);
  ASSERT_TRUE(m.erase(erased));
  struct Case {
    const char* name;
    // A plain function pointer, to which a lambda converts only if it captures nothing. The ids
    // that exist only at run time are therefore passed as arguments, and a case names just those
    // it uses.
    void (*change)(Creation&, Id anchorPoint, Id erased, Id annotation);
    std::int32_t code;
  };
  const Case cases[] = {
      {"a label count of 9, nine labels given in full",
       [](Creation& c, Id, Id, Id) {
         c.frameTextKind = 7;
         c.labels = std::vector<std::string>(9, "L");
       },
       code::kBadArgument},
      {"a label count below 0", [](Creation& c, Id, Id, Id) { c.labelCount = -1; },
       code::kBadArgument},
      {"a label longer than 20",
       [](Creation& c, Id, Id, Id) {
         c.labels = {"L"};
         c.labelLength = 21;
       },
       code::kBadArgument},
      {"a text longer than its declared length", [](Creation& c, Id, Id, Id) { c.length = 133; },
       code::kBadArgument},
      {"a length within 132 but beyond a field of 10",
       [](Creation& c, Id, Id, Id) {
         // Separates two limits: 20 is allowed by the 132 characters a text may have, but the
         // field passed declares 10. A check against the fixed limit alone would read 10
         // characters too many.
         c.text = "0123456789";
         c.textField = 10;
         c.length = 20;
       },
       code::kBadArgument},
      {"a placement length that is not finite",
       [](Creation& c, Id, Id, Id) { c.placementLength = std::nan(""); }, code::kBadArgument},
      {"a work value that is not finite", [](Creation& c, Id, Id, Id) { c.workValue = -INFINITY; },
       code::kBadArgument},
      {"a text length below 0", [](Creation& c, Id, Id, Id) { c.length = -1; }, code::kBadArgument},
      {"FrameTextKind 0", [](Creation& c, Id, Id, Id) { c.frameTextKind = 0; }, code::kBadArgument},
      {"FrameTextKind 2", [](Creation& c, Id, Id, Id) { c.frameTextKind = 2; }, code::kBadArgument},
      {"position flags (1, 0)",
       [](Creation& c, Id, Id, Id) {
         c.flags = {1, 0};
       },
       code::kBadArgument},
      {"an angle that is not finite", [](Creation& c, Id, Id, Id) { c.angle = INFINITY; },
       code::kBadArgument},
      {"a position that is not finite",
       [](Creation& c, Id, Id, Id) {
         c.position = {std::nan(""), 0.0};
       },
       code::kBadArgument},
      {"a frame whose axes are parallel",
       [](Creation& c, Id, Id, Id) { c.frame = {0, 1, 1, 0, 0, 0, 0, 0, 0}; }, code::kBadArgument},
      {"a font the host lacks", [](Creation& c, Id, Id, Id) { c.font = "NO SUCH FONT"; },
       code::kNoFont},
      {"an erased anchor", [](Creation& c, Id, Id erased, Id) { c.anchor = erased; },
       code::kNoElement},
      {"an unknown anchor", [](Creation& c, Id, Id, Id) { c.anchor = 9999; }, code::kNoElement},
      {"an annotation as anchor: no reference point",
       [](Creation& c, Id, Id, Id annotation) { c.anchor = annotation; }, code::kNoNearestPoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Creation given;
    // Each case starts with a valid anchor, so a correct creation would make two elements. If the
    // service made the auxiliary point before it had checked everything, the last id or the
    // snapshot below would reveal it.
    given.anchor = anchorPoint;
    c.change(given, anchorPoint, erased, frame);
    const Id last = m.lastId();
    const fx::ModelSnapshot before = fx::snapshot(m);
    const Made r = create(given);
    // Five things are checked for each refusal: status and code, both ids cleared to 0, no id used
    // up, and a model equal to the snapshot.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.annotation, 0);
    EXPECT_EQ(r.auxiliary, 0);
    EXPECT_EQ(m.lastId(), last);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  }
  Made r{};
  std::array<std::int32_t, 3> block{1, 3, 2};
  std::array<std::int32_t, 2> flags{1, 1};
  std::array<double, 2> position{};
  // With a label count of 0 the array of lengths may be null in this call. The model number is
  // what is refused; the second call has a valid model and a null frame, and gets the other code.
  EXPECT_EQ(gycte3b(kNoModel, 3, block.data(), 0, 0.0, flags.data(), position.data(), 0.0, 0, 0, "",
                    0, 0.0, "", 0, nullptr, "", kPlainFrame.data(), r.auxiliary, r.annotation, err),
            1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(gycte3b(mh, 3, block.data(), 0, 0.0, flags.data(), position.data(), 0.0, 0, 0, "", 0,
                    0.0, "", 0, nullptr, "", nullptr, r.auxiliary, r.annotation, err),
            1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- The AnnotationKind table ------------------------------------------------------------------

TEST(AnnotationKinds, AFrameTypeAnnotationIs37Slash1WithItsKindByFrameTextKind) {
  // An empty optional stands for a number that has no kind. The gaps 0, 2 and 6 and the neighbours
  // -1 and 8 are listed, so a table that maps an unknown number to some default kind would fail.
  struct Row {
    std::int32_t frameTextKind;
    std::optional<std::int32_t> kind;
  };
  const Row rows[] = {{0, {}}, {1, 9},  {2, {}}, {3, 14}, {4, 13},
                      {5, 12}, {6, {}}, {7, 16}, {8, {}}, {-1, {}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frameTextKind);
    const std::optional<model::CreatedKind> k = model::frameTypeKind(r.frameTextKind);
    // Fatal, so that the row's kind is dereferenced below only when both sides have one or neither
    // has.
    ASSERT_EQ(k.has_value(), r.kind.has_value());
    if (k) {
      EXPECT_EQ(*k, (model::CreatedKind{37, 1, *r.kind}));
    }
  }
}

TEST(AnnotationKinds, ADimensionTypeAnnotationIs37Slash3Kind6Or3Else5) {
  // Runs through 0 to 16 without gaps. Only 3 and 6 keep their own number as the kind; the other
  // fifteen give 5, whether or not a dimension of that number exists.
  for (std::int32_t dimensionKind = 0; dimensionKind <= 16; ++dimensionKind) {
    SCOPED_TRACE(dimensionKind);
    const std::int32_t kind = dimensionKind == 6 ? 6 : dimensionKind == 3 ? 3 : 5;
    EXPECT_EQ(model::dimensionTypeKind(dimensionKind), (model::CreatedKind{37, 3, kind}));
  }
}

TEST(AnnotationKinds, TextsAreOfKind1) {
  EXPECT_EQ(model::kTextKind, (model::CreatedKind{37, 2, 1}));
  EXPECT_EQ(model::kViewTextKind, (model::CreatedKind{98, 2, 1}));
}

TEST_F(FrameAnnotations, Gymtyp_TurnsAPlainTextsKind9Into15AndBack) {
  Creation given;
  given.frameTextKind = 1;
  const Id a = made(given).annotation;
  std::int32_t presentation = 0;
  // The third argument chooses the form: 2 turns kind 9 into 15 and 1 turns it back. On the
  // tolerance frame below the same call succeeds too, yet kind 14 remains, so success alone does
  // not mean that the kind changed.
  ASSERT_EQ(gymtyp(mh, a, 2, presentation, err), 0) << err;
  EXPECT_EQ(kindOf(a), 15);
  ASSERT_EQ(gymtyp(mh, a, 1, presentation, err), 0) << err;
  EXPECT_EQ(kindOf(a), 9);
  // A tolerance frame's kind stays.
  const Id f = made(Creation{}).annotation;
  ASSERT_EQ(gymtyp(mh, f, 2, presentation, err), 0) << err;
  EXPECT_EQ(kindOf(f), 14);
}

// --- Parameter table kind 4 and fonts ----------------------------------------------------------

TEST_F(FrameCellServices, Gybtdt_ReadsEveryEntryOfTable4AsGyspeeWalksItInEachStandard) {
  // One walk per standard. Changing the standard must not change the entries, as each walk is
  // compared with the same list.
  for (std::string_view standard : {fx::kIsoStandard, fx::kAnsiStandard, fx::kAsmeStandard}) {
    SCOPED_TRACE(standard);
    m.setDraftingStandard(standard);
    std::vector<std::string> names;
    std::vector<std::array<std::int32_t, 2>> pairs;
    // The walk begins with cursor 0, and gyspee replaces it with the cursor of the next entry
    // until it sets `end` to 1. The cursor is passed as input and output at once, so it must not
    // be reset inside the loop.
    std::int32_t cursor = 0, end = 0;
    // Bounds the walk, so that a cursor which never reaches the end gives a failed check on `end`
    // below and not a test that hangs.
    for (int guard = 0; guard < 10; ++guard) {
      ASSERT_EQ(gyspee(fx::kSizeDisplays, cursor, cursor, end, err), 0) << err;
      if (end == 1) break;
      gdt::Text16 name;
      std::array<std::int32_t, 2> pair{};
      ASSERT_EQ(gybtdt(mh, cursor, name, pair.data(), err), 0) << err;
      names.emplace_back(name.trimmed());
      pairs.push_back(pair);
    }
    EXPECT_EQ(end, 1);
    // Fatal, since the loop below indexes the expected list with the positions of the names that
    // were read.
    ASSERT_EQ(names.size(), fx::kSizeDisplayEntries.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i], fx::kSizeDisplayEntries[i].name);
      EXPECT_EQ(pairs[i], (std::array<std::int32_t, 2>{fx::kSizeDisplayEntries[i].k,
                                                       fx::kSizeDisplayEntries[i].f}));
    }
  }
  // Outside the table, and bad fields.
  gdt::Text16 name;
  std::array<std::int32_t, 2> pair{};
  // 0 starts a walk in gyspee but is no entry itself, so gybtdt refuses it like 5, which lies past
  // the table, and -1.
  for (std::int32_t cursor : {0, 5, -1}) {
    err = 0;
    EXPECT_EQ(gybtdt(mh, cursor, name, pair.data(), err), 1);
    EXPECT_EQ(err, code::kNoTableEntry);
  }
  EXPECT_EQ(gybtdt(mh, 1, gdt::Text{name.chars, 15}, pair.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gybtdt(mh, 1, name, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gybtdt(kNoModel, 1, name, pair.data(), err), 1);
  EXPECT_EQ(err, code::kBadModel);
  // A table made anew holds what it is given.
  const fx::SizeDisplay only[] = {{"ONLY ONE", 3, 2}};
  // Replaces the whole table by one entry. Cursor 1 then gives the new name and pair, and cursor
  // 2, accepted in the walks above, is refused: nothing of the old table is left.
  fx::putSizeDisplays(m, only);
  ASSERT_EQ(gybtdt(mh, 1, name, pair.data(), err), 0);
  EXPECT_EQ(name.trimmed(), "ONLY ONE");
  EXPECT_EQ(pair, (std::array<std::int32_t, 2>{3, 2}));
  EXPECT_EQ(gybtdt(mh, 2, name, pair.data(), err), 1);
}

TEST_F(FrameCellServices, Gybxfd_FindsAFontByNameFontKind2AndItsNumberElse1) {
  // Removed before the cases run so that one of them asks for a font the host used to have. It is
  // added again with the number 40 after the loop, and the same name is then found.
  ASSERT_TRUE(fx::removeFont(m, fx::kEnvelopeFont));
  struct Case {
    const char* name;
    std::string font;
    std::int32_t kind, number;
  };
  const Case cases[] = {
      {"the ANSI/ASME symbol font", padded(fx::kAmericanSymbolFont, 16), 2,
       fx::kAmericanSymbolFontNumber},
      {"the other standards' symbol font", padded(fx::kIsoSymbolFont, 16), 2,
       fx::kIsoSymbolFontNumber},
      {"the name without its blanks", std::string(fx::kIsoSymbolFont), 2, fx::kIsoSymbolFontNumber},
      {"the envelope font, removed", padded(fx::kEnvelopeFont, 16), 1, 0},
      {"a font the host never had", padded("NO SUCH FONT", 16), 1, 0},
      {"blanks", padded("", 16), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A font that is missing is an answer and not an error: the status is 0, the kind 1 and the
    // number 0. Starting both at 7 shows that the service sets them in that case as well.
    std::int32_t kind = 7, number = 7;
    ASSERT_EQ(gybxfd(mh, gdt::TextIn(c.font), 3, kind, number, err), 0) << err;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(number, c.number);
  }
  ASSERT_TRUE(fx::addFont(m, fx::kEnvelopeFont, 40));
  std::int32_t kind = 0, number = 0;
  ASSERT_EQ(gybxfd(mh, gdt::TextIn(padded(fx::kEnvelopeFont, 16)), 3, kind, number, err), 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(number, 40);
  EXPECT_EQ(gybxfd(mh, "CHR_QTFT", 2, kind, number, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // The kind was 2 after the successful call just before, so 0 shows that the refusal clears it.
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(fx::removeFont(m, "NO SUCH FONT"));
}

// --- Texts ---------------------------------------------------------------------------------------

TEST_F(FrameCellServices, Gumchn_GivesTheSignificantLengthOfALabel) {
  struct Case {
    std::string_view field;
    std::int32_t n, length;
  };
  // Only blanks at the end are left out: "A B" counts 3 with its inner blank. The count `n` is
  // applied first, so "AB  CDEF" with 3 looks at "AB " and gives 2, although letters follow later
  // in the field.
  const Case cases[] = {
      {"A       ", 8, 1}, {"A1      ", 8, 2}, {"ABC     ", 8, 3},
      {"        ", 8, 0}, {"ABCDEFGH", 8, 8}, {"A B     ", 8, 3},
      {"ABCDEFGH", 4, 4}, {"AB  CDEF", 3, 2}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "|");
    std::int32_t work = 7, length = 7;
    ASSERT_EQ(gumchn(gdt::TextIn(c.field), c.n, work, length, err), 0) << err;
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(work, 0);
  }
  std::int32_t work = 0, length = 7;
  for (std::int32_t n : {9, -1}) {
    err = 0;
    EXPECT_EQ(gumchn("ABCDEFGH", n, work, length, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
    // Here a refusal leaves the output as it was, unlike gybxfd, which sets its kind to 0. Both 9,
    // one beyond the field, and -1 are refused.
    EXPECT_EQ(length, 7);
  }
}

TEST_F(FrameCellServices, Gicsha_IsLoggedWithTheElementAndTheMode) {
  const std::size_t from = host.log().calls().size();
  // Called through the host's import by its id and not directly, as the log entry is what is
  // tested. The size taken before makes the check independent of calls the fixture may have
  // logged.
  ASSERT_EQ(viaHost<gdt::imp::Id::gicsha>()(mh, point, 0, err), 0) << err;
  ASSERT_EQ(host.log().calls().size(), from + 1);
  const fx::Call& c = host.log().calls().back();
  EXPECT_EQ(c.service, "gicsha");
  // The entry lists the element and the mode; the model number is not among its integers.
  EXPECT_EQ(c.ints, (std::vector<std::int64_t>{point, 0}));
  EXPECT_EQ(gicsha(mh, 0, 0, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

TEST_F(FrameCellServices, Gymacc_GivesTheTextBackUnchangedWithItsLength) {
  const std::string given = padded("FREE TEXT 17 CHAR", 132);
  // Filled with '#' so that any character the service does not write stays visible. The whole
  // field of 132 is expected back, the blanks after the 17 characters included.
  std::string out(132, '#');
  std::int32_t length = 0, work = 7;
  ASSERT_EQ(gymacc(1, 17, gdt::TextIn(given), 0, 3, length,
                   gdt::Text(out.data(), static_cast<std::int32_t>(out.size())), work, err),
            0)
      << err;
  EXPECT_EQ(length, 17);
  EXPECT_EQ(out, given);
  EXPECT_EQ(work, 0);
  // In place, one field for both.
  std::string same = padded("ABC", 132);
  // `n` is the input length and the output length, and `field` is both texts. A service that
  // cleared its outputs before reading its inputs would pass the first half of this test and lose
  // the text here.
  std::int32_t n = 3;
  const gdt::Text field(same.data(), 132);
  ASSERT_EQ(gymacc(1, n, field, 0, 3, n, field, work, err), 0) << err;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(same, padded("ABC", 132));
  // Another mode, a length beyond the text or the output.
  struct Case {
    const char* name;
    std::int32_t mode, length, outLength;
  };
  // Each case breaks one limit: 133 exceeds the text of 132 while the output has room for 200, and
  // 17 fits the text but not an output of 16.
  const Case cases[] = {
      {"mode 2", 2, 3, 132},
      {"a length beyond the text", 1, 133, 200},
      {"a length beyond the output", 1, 17, 16},
      {"a length below 0", 1, -1, 132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The string has 200 characters even when the call declares fewer, so a write past the
    // declared length lands in memory that belongs to the test and shows as a changed '#'.
    std::string o(200, '#');
    err = 0;
    EXPECT_EQ(gymacc(c.mode, c.length, gdt::TextIn(given), 0, 3, length,
                     gdt::Text(o.data(), c.outLength), work, err),
              1);
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_EQ(o, std::string(200, '#'));
  }
}

// --- The snapshot --------------------------------------------------------------------------------

TEST_F(DimensionValueServices, TheSnapshotSeesFrameCellsAndDimensionValues) {
  // Each case makes one write through a function without captures, which is why the fixture is
  // passed to it. `field` is text that must occur in the reported difference, so the snapshot has
  // to name the part that changed and not just notice a change.
  struct Case {
    const char* name;
    void (*write)(DimensionValueServices&);
    std::string_view field;
  };
  const Case cases[] = {
      {"a value cell",
       [](DimensionValueServices& t) {
         EXPECT_EQ(gyatgt(t.mh, t.frame, 1, 1, 1, "5", 1, 0, t.err), 0);
       },
       "frame cells"},
      {"a datum cell",
       [](DimensionValueServices& t) {
         EXPECT_EQ(gyatgr(t.mh, t.frame, 1, 1, "A", 2, 0, t.err), 0);
       },
       "frame cells"},
      {"the second line's symbol",
       [](DimensionValueServices& t) { EXPECT_EQ(gyatgs(t.mh, t.frame, 6, t.err), 0); },
       "frame cells"},
      {"a value's height",
       [](DimensionValueServices& t) {
         const std::array<std::int32_t, 2> pair{};
         const std::array<double, 2> d{};
         EXPECT_EQ(gymdvd(t.mh, t.both, 2, "", "", "V2 SINGLE", pair.data(), pair.data(), d.data(),
                          9.0, t.err),
                   0);
       },
       "dimension values"},
      {"the tolerance values",
       [](DimensionValueServices& t) {
         const std::array<double, 2> v{0.1, 0.2};
         EXPECT_EQ(gymdto(t.mh, t.one, 0, 1, "LIMITS", v.data(), "", "", t.err), 0);
       },
       "dimension values"},
      {"a datum target's size zone shape, its size cell as it was",
       [](DimensionValueServices& t) { EXPECT_EQ(gyatdc(t.mh, t.target, 7, 0, "", t.err), 0); },
       "frame cells"},
      {"a value's marks",
       [](DimensionValueServices& t) {
         const std::array<std::int32_t, 2> pair{3, 3};
         EXPECT_EQ(gymdva(t.mh, t.one, 1, pair.data(), pair.data(), "S", "S", 2.0, 2.0, 2, "DT", 2,
                          "DT", t.err),
                   0);
       },
       "dimension values"},
      {"a value's frame",
       [](DimensionValueServices& t) {
         EXPECT_EQ(gymdvg(t.mh, t.both, 2, 1, "ENTRY 1", 3, t.err), 0);
       },
       "dimension values"},
      {"an annotation gycte3b makes",
       [](DimensionValueServices&) { EXPECT_EQ(create(Creation{}).status, 0); }, "added (type 37)"},
      {"a font taken away",
       [](DimensionValueServices& t) { EXPECT_TRUE(fx::removeFont(t.m, fx::kIsoSymbolFont)); },
       "model fonts"},
  };
  // The writes add up from case to case, so the snapshot is taken anew before each one. A snapshot
  // shared by all cases would keep reporting the first change and hide a part that is not
  // compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fx::ModelSnapshot before = fx::snapshot(m);
    c.write(*this);
    const std::string difference = fx::firstDifference(before, fx::snapshot(m));
    EXPECT_NE(difference.find(c.field), std::string::npos) << difference;
  }
  // What gycte3b keeps of its arguments is compared with the rest of the frame cells.
  const Id made = create(Creation{}).annotation;
  const fx::ModelSnapshot before = fx::snapshot(m);
  // Changed directly in the model, to alter one number of the creation record and leave the rest
  // as it is. If the snapshot ignored that record, the difference would come back empty.
  model::annotationFor(m, made)->frameCells.creation->workValue += 1.0;
  const std::string difference = fx::firstDifference(before, fx::snapshot(m));
  EXPECT_NE(difference.find("frame cells"), std::string::npos) << difference;
}

}  // namespace
}  // namespace minihost
