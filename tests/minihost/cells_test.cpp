// The host's annotation cells: the words of gymaxc and gyadwc, the parts of a value slot, the
// line and piece counts, a cell's settings, the style a cell written takes, the box measured over
// cells of mixed heights, and the refusals of bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "host/imports.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;
namespace p = gdt::drafting::param;

using Address = std::array<std::int32_t, 4>;
using Texts = std::vector<std::vector<std::string>>;  // a part's texts, line by line

// The drafting parameters the style of a cell comes from, each value one a test recognises.
constexpr std::array<double, 12> kHeights{2.5, 3.5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};  // "IASHAU"
constexpr std::array<std::int32_t, 12> kFonts{7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};  // "UGRAPH"
// Expected as the font of tolerance frame cells and of plain text cells alike. It differs from
// every value in kFonts, so a cell that took a dimension's font is told apart.
constexpr std::int32_t kFrameFont = 5;                                              // "UGRPRG"
// Expected for cells written to plain texts. It is a sum of powers of two, so the box sizes worked
// out from it can be compared exactly.
constexpr double kPlainHeight = 1.75;                                               // "UGEHAU"

// A host with a plain view in which stand a note of two lines ("A" "B" and "C", height 1), a
// tolerance frame of two frame lines and a dimension whose parts 1 and 4 exist; the parameters of
// the cell style set to values a test recognises.
struct Cells : ::testing::Test, HostFixture {
  // Members are initialised in the order they are declared, so the view has to stand before the
  // annotations that are placed in it. GoogleTest builds a new fixture for each test, so what one
  // test writes is not seen by the next.
  std::int32_t view = fx::addView(host, fx::kPlainViewFrame);
  Id note = fx::addNoteWithCells(m, view, {10, 20}, {{{"A"}, {"B"}}, {{"C"}}});
  Id frame = fx::addFrameWithCells(m, view, {0, 0}, {"0,05", "0,1"}, 2.0);
  // The braces give the kind, the parts to make and the cell height. Each part starts with one
  // cell named after its place, such as "S1P4" for slot 1, part 4. Kind 5 has one value and leaves
  // slot 2 empty, where kind 6 gets the same parts in both slots.
  Id dimension = fx::addDimensionWithCells(m, view, {5, {1, 4}, 1.0});
  Id point = element();

  // The ids are checked here because member initialisers cannot assert. A fatal failure in SetUp
  // keeps the test body from running with an id of 0.
  void SetUp() override {
    ASSERT_NE(view, 0);
    ASSERT_NE(note, 0);
    ASSERT_NE(frame, 0);
    ASSERT_NE(dimension, 0);
    // The parameters are set after the fixture's annotations were made, so the cells made above
    // keep their own heights and font 0, and only cells written later show the values set here.
    fx::setParameter(m, p::kIashau, kHeights);
    fx::setParameter(m, p::kUgraph, kFonts);
    fx::setParameter(m, p::kUgrprg, kFrameFont);
    fx::setParameter(m, p::kUgehau, kPlainHeight);
  }

  // The texts of part (slot, part) of `a`, line by line.
  Texts textsOf(Id a, std::int32_t slot, std::int32_t part) {
    // The result is indexed by line number less one. The slot is compared with the stored address,
    // which holds 1 where a call gave slot word 0, so callers pass 1 or 2 here.
    Texts out;
    for (const fx::CellView& c : fx::cellsOf(m, a)) {
      if (c.address[0] != slot || c.address[1] != part) continue;
      // Growing to the line number rather than by one keeps a line without pieces as an empty
      // entry when a later line has a piece. An empty line at the end has no cell to report and so
      // does not appear.
      if (static_cast<std::size_t>(c.address[2]) > out.size())
        out.resize(static_cast<std::size_t>(c.address[2]));
      // Lines count from 1, hence the subtraction. The pieces come out in the right order because
      // cellsOf lists cells in address order.
      out[static_cast<std::size_t>(c.address[2] - 1)].push_back(c.text);
    }
    return out;
  }
  // gyraxa's text at `at`, "<failed>" with err set when it fails.
  std::string readCell(Id a, const Address& at) {
    // 132 characters is the room gyraxa asks for; a buffer given as 131 is refused in the test of
    // bad arguments.
    char text[132];
    std::int32_t length = -1;
    if (gyraxa(mh, a, at.data(), length, gdt::Text(text, 132), err) != 0) return "<failed>";
    // The string is cut to the length reported, so blanks that belong to the piece are kept and
    // whatever stands behind it in the buffer is left out.
    return std::string(text, static_cast<std::size_t>(length));
  }
  std::int32_t write(Id a, const Address& at, std::int32_t how, std::int32_t where,
                     const std::string& text) {
    // The length passed is always the whole text. Tests of a length that does not match the text
    // call gymaxc directly instead.
    return gymaxc(mh, a, at.data(), how, where, static_cast<std::int32_t>(text.size()),
                  gdt::TextIn(text), err);
  }
  std::array<std::int32_t, 10> partsOf(Id a, std::int32_t slot) {
    std::array<std::int32_t, 10> flags{};
    // The flags start at -1, which is neither of the two values expected, so an entry the service
    // failed to write cannot pass for a part that does not exist.
    flags.fill(-1);
    EXPECT_EQ(gyxdvx(mh, a, slot, flags.data(), err), 0) << err;
    return flags;
  }
  std::array<double, 8> boxOf(Id a) {
    // Four corners as x, y pairs, in the order lower left, upper left, upper right, lower right.
    std::array<double, 8> b{};
    EXPECT_EQ(gygenc(mh, a, b.data(), err), 0) << err;
    return b;
  }
};

TEST(CellsRegistry, TheServicesAreLive) {
  for (const char* name :
       {"gyraxa", "gymaxc", "gyadwc", "gynaxi", "gynaix", "gyxdvx", "gyraxg", "gymaxg"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gymaxc --------------------------------------------------------------------------------------

TEST_F(Cells, TheWordsOfGymaxcAddAPieceALineOrReplaceAPiece) {
  // The words a and b are passed on as how and where. The address names the existing piece the
  // call works from, not the place where the new cell ends up.
  struct Case {
    const char* what;
    Address at;
    std::int32_t a, b;
    Texts after;  // of the note's text part
  };
  const Case cases[] = {
      {"a 1, b 0: a piece after piece 1", {1, 0, 1, 1}, 1, 0, {{"A", "X", "B"}, {"C"}}},
      {"a 1, b 0: a piece after the last", {1, 0, 1, 2}, 1, 0, {{"A", "B", "X"}, {"C"}}},
      {"a 1, b 0 on slot word 0", {0, 0, 2, 1}, 1, 0, {{"A", "B"}, {"C", "X"}}},
      {"a 1, b 1: a line after line 1", {1, 0, 1, 2}, 1, 1, {{"A", "B"}, {"X"}, {"C"}}},
      {"a 1, b 1: a line after the last", {0, 0, 2, 1}, 1, 1, {{"A", "B"}, {"C"}, {"X"}}},
      {"a -1: the piece replaced", {1, 0, 1, 2}, -1, 0, {{"A", "X"}, {"C"}}},
      {"a -1, b not read", {1, 0, 2, 1}, -1, 7, {{"A", "B"}, {"X"}}},
      {"a 3: a piece before piece 1", {1, 0, 1, 1}, 3, 0, {{"X", "A", "B"}, {"C"}}},
      {"a 3: a piece before the last", {1, 0, 1, 2}, 3, 0, {{"A", "X", "B"}, {"C"}}},
      {"a 3, b not read", {1, 0, 2, 1}, 3, 1, {{"A", "B"}, {"X", "C"}}},
  };
  for (const Case& c : cases) {
    // The note is put back to its two lines before each case, so each expected text can be read on
    // its own, whatever the case before it wrote.
    ASSERT_TRUE(fx::setCells(m, note, 1, 0, {{{"A"}, {"B"}}, {{"C"}}}));
    ASSERT_EQ(write(note, c.at, c.a, c.b, "X"), 0) << c.what << ": " << err;
    EXPECT_EQ(textsOf(note, 1, 0), c.after) << c.what;
  }
}

TEST_F(Cells, AReplacedPieceChangesItsTextOnly) {
  // The label (1, 0, 2, 1) scaled, its settings written, then its text replaced.
  const Address label{1, 0, 2, 1};
  const std::array<std::int32_t, 5> words{1, 0, 2, 0, 3};
  // The height 6.5 and the settings differ from what a newly written cell would get (1.75 and
  // none), so a replacement that removed the cell and made another would be noticed below.
  ASSERT_EQ(gymaxg(mh, note, label.data(), gdt::TextIn("CHR"), gdt::TextIn("S"), 4, 6.5,
                   words.data(), err),
            0);
  // The label is the last cell in address order, which is why back() finds it; the assertion on
  // the address guards that before the copy is used as the expectation.
  fx::CellView expected = fx::cellsOf(m, note).back();
  ASSERT_EQ(expected.address, label);
  ASSERT_EQ(write(note, label, -1, 0, "NEW LABEL"), 0) << err;
  expected.text = "NEW LABEL";
  EXPECT_EQ(fx::cellsOf(m, note).back(), expected) << "height, font and settings stay";
  EXPECT_EQ(expected.height, 6.5);
  EXPECT_EQ(m.annotationText(note), "NEW LABEL");
}

TEST_F(Cells, GymaxcWritesTheCellsOfADimensionsParts) {
  // The envelope texts of a size tolerance: a line after the last of part 4, then another.
  ASSERT_EQ(write(dimension, {1, 4, 1, 1}, 1, 1, "PERFECT FORM AT"), 0);
  ASSERT_EQ(write(dimension, {1, 4, 2, 1}, 1, 1, "MMC NOT REQUIRED"), 0);
  EXPECT_EQ(textsOf(dimension, 1, 4), (Texts{{"S1P4"}, {"PERFECT FORM AT"}, {"MMC NOT REQUIRED"}}));
  // A count prefix after the last piece of part 1, a parenthesis before it.
  ASSERT_EQ(write(dimension, {1, 1, 1, 1}, 1, 0, " 3X "), 0);
  // "S1P1" is still piece 1 after the first write, which went behind it. Putting the parenthesis
  // before it moves it to piece 2 and " 3X " to piece 3.
  ASSERT_EQ(write(dimension, {1, 1, 1, 1}, 3, 0, "("), 0);
  EXPECT_EQ(textsOf(dimension, 1, 1), (Texts{{"(", "S1P1", " 3X "}}));
  EXPECT_EQ(textsOf(dimension, 2, 1), Texts{}) << "slot 2 untouched";
}

TEST_F(Cells, CodesAboveTheAsciiRangeAreSingleBytes) {
  for (const std::string& text :
       {std::string("\xEF"), std::string("S\xF5"), std::string("0,1 \xEF")}) {
    // Replacing the same piece each time makes the text read back equal to the one written, with
    // no rest of the longer or shorter text before it.
    ASSERT_EQ(write(note, {1, 0, 1, 1}, -1, 0, text), 0);
    EXPECT_EQ(readCell(note, {1, 0, 1, 1}), text);
    // Comparing sizes shows that the stored text is not re-encoded: "S\xF5" stays two bytes, where
    // UTF-8 would need three.
    EXPECT_EQ(fx::cellOf(m, note, {1, 0, 1, 1})->text.size(), text.size());
  }
  std::int32_t pieces = 0;
  // The two numbers before the length are the side, 2, and the part, 2. The cell is then read from
  // slot 1, because the side is a property of the part and does not choose a slot.
  ASSERT_EQ(gyadwc(mh, dimension, 2, 2, 1, gdt::TextIn("\xEF", 1), err), 0);
  EXPECT_EQ(readCell(dimension, {1, 2, 1, 1}), "\xEF");
  ASSERT_EQ(gynaix(mh, dimension, 1, 2, 1, pieces, err), 0);
  EXPECT_EQ(pieces, 1);
}

// --- gyadwc --------------------------------------------------------------------------------------

TEST_F(Cells, GyadwcMakesAPartOfSlotOneWithOneCellAndKeepsTheSide) {
  struct Case {
    const char* what;
    std::int32_t side, part;
    std::string text;
  };
  const Case cases[] = {
      {"the projected zone's MIN", 2, 2, "MIN"},
      {"a count prefix", 1, 1, "3X "},
      {"the envelope's first line", 2, 4, "PERFECT FORM AT"},
      {"an empty text", 2, 10, ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a dimension without any part, so exactly one cell is expected
    // afterwards, and the flags below have exactly one entry that is not 0.
    const Id d = fx::addDimensionWithCells(m, view, {});
    ASSERT_EQ(gyadwc(mh, d, c.side, c.part, static_cast<std::int32_t>(c.text.size()),
                     gdt::TextIn(c.text), err),
              0)
        << c.what << ": " << err;
    const std::vector<fx::CellView> cells = fx::cellsOf(m, d);
    ASSERT_EQ(cells.size(), 1u) << c.what;
    // The slot is 1 also for the cases with side 2. For the envelope's first line the address is
    // (1, 4, 1, 1), with the 2 found in the cell's side.
    EXPECT_EQ(cells[0].address, (Address{1, c.part, 1, 1})) << c.what;
    EXPECT_EQ(cells[0].text, c.text) << c.what;
    EXPECT_EQ(cells[0].side, c.side) << c.what;
    std::array<std::int32_t, 10> flags{};
    // Parts count from 1 and flags from 0: part 4 sets entry 3 and part 10 the last one. The empty
    // text counts as well, since a cell of length 0 still makes its part exist.
    flags[static_cast<std::size_t>(c.part - 1)] = 2;
    EXPECT_EQ(partsOf(d, 1), flags) << c.what;
  }
  // A part made by gyadwc is written on by gymaxc.
  const Id d = fx::addDimensionWithCells(m, view, {});
  ASSERT_EQ(gyadwc(mh, d, 2, 1, 2, gdt::TextIn("p "), err), 0);
  ASSERT_EQ(write(d, {1, 1, 1, 1}, 1, 0, "X"), 0);
  EXPECT_EQ(textsOf(d, 1, 1), (Texts{{"p ", "X"}}));
}

TEST_F(Cells, GyadwcOnAPartThatExistsAddsTheCellAfterItsLastPiece) {
  // The closing parenthesis of a one-value dimension, whose slot 2 has no part 2, when part 2
  // of slot 1 holds a text already.
  ASSERT_EQ(gyadwc(mh, dimension, 1, 2, 3, gdt::TextIn("MIN"), err), 0);
  ASSERT_EQ(write(dimension, {1, 2, 1, 1}, 1, 1, "NOTE"), 0);
  ASSERT_EQ(gyadwc(mh, dimension, 2, 2, 1, gdt::TextIn(")"), err), 0);
  EXPECT_EQ(textsOf(dimension, 1, 2), (Texts{{"MIN"}, {"NOTE", ")"}}));
  // The part was made with side 1 by the first call; the later call with side 2 changes the side
  // of the whole part, not only of the piece it adds.
  EXPECT_EQ(model::partOf(model::annotationOf(m, dimension)->cells, 1, 2)->side, 2)
      << "the side word given last";
  EXPECT_EQ(textsOf(dimension, 2, 2), Texts{});
}

TEST_F(Cells, TheValueSlotsOfATwoValueDimensionKeepOneLayout) {
  // A written slot and its mate must hold the same lines and pieces, so that an address valid in
  // one slot is valid in the other. The mate is filled up with empty cells and keeps the texts it
  // had.
  struct Case {
    const char* what;
    std::function<std::int32_t(Id)> call;
    Address mate;          // the empty cell the other slot gets
    Texts written, other;  // the texts of the part written and of its mate after the call
  };
  const Case cases[] = {
      {"gyadwc makes part 2",
       [&](Id d) { return gyadwc(mh, d, 2, 2, 3, gdt::TextIn("MIN"), err); },
       {2, 2, 1, 1},
       {{"MIN"}},
       {{""}}},
      {"gyadwc adds to part 1",
       [&](Id d) { return gyadwc(mh, d, 1, 1, 1, gdt::TextIn("("), err); },
       {2, 1, 1, 2},
       {{"S1P1", "("}},
       {{"S2P1", ""}}},
      {"gymaxc adds a piece",
       [&](Id d) {
         return write(d, {1, 1, 1, 1}, 1, 0, " 3X ");
       },
       {2, 1, 1, 2},
       {{"S1P1", " 3X "}},
       {{"S2P1", ""}}},
      {"gymaxc adds a line",
       [&](Id d) {
         return write(d, {1, 1, 1, 1}, 1, 1, "NOTE");
       },
       {2, 1, 2, 1},
       {{"S1P1"}, {"NOTE"}},
       {{"S2P1"}, {""}}},
      {"gymaxc adds a piece in slot 2",
       [&](Id d) {
         return write(d, {2, 1, 1, 1}, 3, 0, "(");
       },
       {1, 1, 1, 2},
       {{"(", "S2P1"}},
       {{"S1P1", ""}}},
  };
  char t1[16], t2[16];
  std::int32_t word = 0;
  double height = 0.0;
  std::array<std::int32_t, 5> words{};
  for (const Case& c : cases) {
    // Kind 6 has two values, so both slots start with part 1. Each case gets its own dimension, as
    // the addresses of the mates assume one cell in each slot.
    const Id d = fx::addDimensionWithCells(m, view, {6, {1}, 1.0});
    ASSERT_EQ(c.call(d), 0) << c.what << ": " << err;
    // The slot written is the one that is not the mate's. In the last case that is slot 2: "("
    // goes before "S2P1", while slot 1 gets its empty cell at the end, so the layouts agree in
    // count and not in the place of the insertion.
    const std::int32_t slot = c.mate[0] == 1 ? 2 : 1, part = c.mate[1];
    EXPECT_EQ(textsOf(d, slot, part), c.written) << c.what;
    EXPECT_EQ(textsOf(d, c.mate[0], part), c.other) << c.what;
    // An address without a cell is refused by gyraxg, so success here proves that a caller who
    // walks slot 1 can use the same addresses in slot 2.
    ASSERT_EQ(gyraxg(mh, d, c.mate.data(), gdt::Text(t1, 16), gdt::Text(t2, 16), word, height,
                     words.data(), err),
              0)
        << c.what << ": the scaling of the other slot finds its cell";
    const model::Cell* mate = fx::cellOf(m, d, c.mate);
    ASSERT_NE(mate, nullptr) << c.what;
    // The empty cell is styled by its part as if it had been written itself: 2.5 and font 7 in
    // part 1, 3.5 and font 8 in part 2.
    EXPECT_EQ(mate->height, kHeights[part == 1 ? 0 : 1]) << c.what << ": in the style in force";
    EXPECT_EQ(mate->font, kFonts[part == 1 ? 0 : 1]) << c.what;
  }
  // The part made in slot 2 stands on the same side; a one-value dimension keeps slot 2 empty.
  const Id d = fx::addDimensionWithCells(m, view, {6, {1}, 1.0});
  // The side is read from slot 2 here, although gyadwc was given no slot: the mate part is made
  // along with the one in slot 1 and takes over its side.
  ASSERT_EQ(gyadwc(mh, d, 2, 4, 1, gdt::TextIn("e"), err), 0);
  EXPECT_EQ(model::partOf(model::annotationOf(m, d)->cells, 2, 4)->side, 2);
  ASSERT_EQ(gyadwc(mh, dimension, 2, 2, 1, gdt::TextIn("e"), err), 0);
  EXPECT_EQ(textsOf(dimension, 2, 2), Texts{});
}

// --- gyxdvx, gynaxi, gynaix ----------------------------------------------------------------------

TEST_F(Cells, GyxdvxGivesTwoForEachPartOfTheSlotThatExists) {
  struct Case {
    const char* what;
    fx::DimensionCells dimension;
    std::int32_t slot;
    std::array<std::int32_t, 10> flags;
  };
  // Flags left out of the braces are 0, so {2, 2, 0, 2} stands for parts 1, 2 and 4 out of ten.
  // Slot word 0 is expected to read slot 1.
  const Case cases[] = {
      {"no part", {5, {}, 1.0}, 1, {}},
      {"parts 1, 2 and 4", {5, {1, 2, 4}, 1.0}, 1, {2, 2, 0, 2}},
      {"parts 1, 2 and 4 at slot word 0", {5, {1, 2, 4}, 1.0}, 0, {2, 2, 0, 2}},
      {"part 4 alone", {3, {4}, 1.0}, 1, {0, 0, 0, 2}},
      {"parts 1 and 10", {5, {1, 10}, 1.0}, 1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"slot 2 of a one-value dimension", {5, {1, 2, 4}, 1.0}, 2, {}},
      {"slot 2 of a kind-6 dimension", {6, {1, 2, 4}, 1.0}, 2, {2, 2, 0, 2}},
  };
  for (const Case& c : cases) {
    const Id d = fx::addDimensionWithCells(m, view, c.dimension);
    ASSERT_NE(d, 0) << c.what;
    EXPECT_EQ(partsOf(d, c.slot), c.flags) << c.what;
  }
  // The call succeeds on a note too. The note's text is part 0, for which the ten flags, counted
  // from part 1, have no place.
  EXPECT_EQ(partsOf(note, 1), (std::array<std::int32_t, 10>{})) << "part 0 is no value part";
}

TEST_F(Cells, GynaxiAndGynaixCountLinesAndPieces) {
  // The fourth line is made without pieces, to tell the two counts apart: it counts as a line for
  // gynaxi and gives 0 pieces with gynaix.
  const Id n =
      fx::addNoteWithCells(m, view, {0, 0}, {{{"A"}, {"B"}}, {{"C"}}, {{"D"}, {"E"}, {"F"}}, {}});
  std::int32_t lines = -1;
  ASSERT_EQ(gynaxi(mh, n, 1, 0, lines, err), 0);
  EXPECT_EQ(lines, 4);
  ASSERT_EQ(gynaxi(mh, n, 0, 0, lines, err), 0);
  EXPECT_EQ(lines, 4) << "slot word 0";
  const std::int32_t expected[] = {2, 1, 3, 0};
  for (std::int32_t l = 1; l <= 4; ++l) {
    std::int32_t pieces = -1;
    ASSERT_EQ(gynaix(mh, n, 0, 0, l, pieces, err), 0) << l;
    EXPECT_EQ(pieces, expected[l - 1]) << "line " << l;
  }
  // A part that does not exist has no line, and none of its lines can be counted.
  for (const auto& [slot, part] : {std::pair{1, 3}, std::pair{2, 1}, std::pair{2, 0}}) {
    // gynaxi answers 0 for a missing part instead of refusing it, so a caller may use the count as
    // the bound of a loop. gynaix refuses a line of such a part with kNoCell.
    ASSERT_EQ(gynaxi(mh, dimension, slot, part, lines, err), 0);
    EXPECT_EQ(lines, 0) << slot << "," << part;
  }
  ASSERT_EQ(gynaxi(mh, dimension, 1, 4, lines, err), 0);
  EXPECT_EQ(lines, 1);
}

// --- gyraxg, gymaxg ------------------------------------------------------------------------------

// What gyraxg gives of a cell.
struct Settings {
  // Both texts hold the full 16 characters of the buffers, trailing blanks included, so expected
  // values have to be padded to 16 as well.
  std::string text1, text2;
  std::int32_t word = 0;
  double height = 0.0;
  std::array<std::int32_t, 5> words{};
  // The heights are compared exactly, which suits values that are written and read back without
  // arithmetic in between.
  friend bool operator==(const Settings&, const Settings&) = default;
};

TEST_F(Cells, GymaxgChangesOnlyTheHeightTheOtherSettingsComeBackAsWritten) {
  const auto readSettings = [&](Id a, const Address& at) {
    char t1[16], t2[16];
    Settings s;
    // The word and the words start at -1, so the zeros expected of a cell without settings must
    // have come from the service.
    s.word = -1;
    s.words.fill(-1);
    EXPECT_EQ(gyraxg(mh, a, at.data(), gdt::Text(t1, 16), gdt::Text(t2, 16), s.word, s.height,
                     s.words.data(), err),
              0)
        << err;
    // The length is given because the service fills 16 characters and the buffer has no
    // terminating zero.
    s.text1.assign(t1, 16);
    s.text2.assign(t2, 16);
    return s;
  };
  const Id d6 = fx::addDimensionWithCells(m, view, {6, {1, 4}, 2.0});
  struct Case {
    const char* what;
    Id annotation;
    Address at;
    double height;  // as made
  };
  const Case cases[] = {
      {"a frame line", frame, {1, 0, 2, 1}, 2.0},
      {"a note's piece at slot word 0", note, {0, 0, 1, 2}, 1.0},
      {"slot 2 of a kind-6 dimension", d6, {2, 4, 1, 1}, 2.0},
  };
  const std::string blank(16, ' ');
  for (const Case& c : cases) {
    // A cell never given settings reads as blanks and zeros, not as a refusal; only its height has
    // a value of its own.
    EXPECT_EQ(readSettings(c.annotation, c.at), (Settings{blank, blank, 0, c.height, {}}))
        << c.what << ": a cell never given settings";
    // As a scaling reads and writes back: only the height differs from what was read.
    Settings s = readSettings(c.annotation, c.at);
    const std::vector<fx::CellView> before = fx::cellsOf(m, c.annotation);
    s.height *= 1.5;
    // The 16 blanks read before are written back here, and the comparison below expects the cell
    // to look as if it still had no settings. Blank texts therefore have to be stored like empty
    // ones.
    ASSERT_EQ(gymaxg(mh, c.annotation, c.at.data(), gdt::TextIn(s.text1), gdt::TextIn(s.text2),
                     s.word, s.height, s.words.data(), err),
              0)
        << c.what;
    // The expectation is a copy of all cells with one height changed, for example 2.0 to 3.0 in
    // the frame, so a write that touched a neighbouring cell fails too. The address goes through
    // slotOf because the stored one never holds the slot word 0 the note's case uses.
    std::vector<fx::CellView> expected = before;
    for (fx::CellView& v : expected)
      if (v.address == Address{model::slotOf(c.at[0]), c.at[1], c.at[2], c.at[3]})
        v.height = c.height * 1.5;
    EXPECT_EQ(fx::cellsOf(m, c.annotation), expected) << c.what;
    // Other settings written are kept for gyraxg, and change nothing else of the cell.
    const std::array<std::int32_t, 5> words{1, 2, 3, 4, 5};
    // The two names test both ends of the width of 16: the first is padded with eight blanks, the
    // second is cut after "OF ", whose blank is the sixteenth character.
    ASSERT_EQ(gymaxg(mh, c.annotation, c.at.data(), gdt::TextIn("CHR_QTFT"),
                     gdt::TextIn("A STYLE NAME OF MORE THAN 16"), 7, 4.0, words.data(), err),
              0);
    EXPECT_EQ(readSettings(c.annotation, c.at),
              (Settings{"CHR_QTFT        ", "A STYLE NAME OF ", 7, 4.0, words}))
        << c.what;
    // Height and settings were changed on purpose by the last call, so only the text and the font
    // are held against the cells as they were before.
    for (const fx::CellView& v : fx::cellsOf(m, c.annotation))
      if (v.address == Address{model::slotOf(c.at[0]), c.at[1], c.at[2], c.at[3]}) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const fx::CellView& b) {
          return b.address == v.address;
        });
        ASSERT_NE(was, before.end());
        EXPECT_EQ(v.text, was->text) << c.what;
        EXPECT_EQ(v.font, was->font) << c.what;
      }
  }
}

// --- The style of a cell written -----------------------------------------------------------------

TEST_F(Cells, ACellWrittenTakesTheHeightAndFontInForce) {
  struct Case {
    const char* what;
    std::function<int()> call;
    Id annotation;
    Address made;
    double height;
    std::int32_t font;
  };
  const Case cases[] = {
      {"a plain text's piece",
       [&] {
         return write(note, {1, 0, 1, 1}, 1, 0, "X");
       },
       note,
       {1, 0, 1, 2},
       kPlainHeight,
       kFrameFont},
      {"a plain text's line",
       [&] {
         return write(note, {1, 0, 2, 1}, 1, 1, "X");
       },
       note,
       {1, 0, 3, 1},
       kPlainHeight,
       kFrameFont},
      {"a frame's line 1",
       [&] {
         return write(frame, {1, 0, 1, 1}, 1, 0, "X");
       },
       frame,
       {1, 0, 1, 2},
       kHeights[0],
       kFrameFont},
      {"a frame's line 2",
       [&] {
         return write(frame, {1, 0, 2, 1}, 3, 0, "X");
       },
       frame,
       {1, 0, 2, 1},
       kHeights[1],
       kFrameFont},
      {"a frame's new line 2",
       [&] {
         return write(frame, {1, 0, 1, 1}, 1, 1, "X");
       },
       frame,
       {1, 0, 2, 1},
       kHeights[1],
       kFrameFont},
      {"a frame's replaced piece keeps its height and font",
       [&] {
         return write(frame, {1, 0, 1, 1}, -1, 0, "X");
       },
       frame,
       {1, 0, 1, 1},
       2.0,
       0},
      {"a dimension's part 1",
       [&] {
         return write(dimension, {1, 1, 1, 1}, 1, 0, "X");
       },
       dimension,
       {1, 1, 1, 2},
       kHeights[0],
       kFonts[0]},
      {"a dimension's part 4",
       [&] {
         return write(dimension, {1, 4, 1, 1}, 1, 1, "X");
       },
       dimension,
       {1, 4, 2, 1},
       kHeights[1],
       kFonts[1]},
      {"a dimension's new part 2",
       [&] { return gyadwc(mh, dimension, 1, 2, 1, gdt::TextIn("X"), err); },
       dimension,
       {1, 2, 1, 1},
       kHeights[1],
       kFonts[1]},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.call(), 0) << c.what << ": " << err;
    // The cell is looked up by the address where it should have landed, which for an added piece
    // or line differs from the address passed to the call.
    const model::Cell* cell = fx::cellOf(m, c.annotation, c.made);
    ASSERT_NE(cell, nullptr) << c.what;
    EXPECT_EQ(cell->text, "X") << c.what;
    EXPECT_EQ(cell->height, c.height) << c.what;
    EXPECT_EQ(cell->font, c.font) << c.what;
  }
  // A parameter forced shows in the cells written after it.
  const Id d = fx::addDimensionWithCells(m, view, {});
  // Only entry 0 is changed, the one part 1 uses, and a dimension without parts is taken, so the
  // cell looked up below is certain to have been made after the change.
  std::array<double, 12> forced = kHeights;
  forced[0] = 6.25;
  fx::setParameter(m, p::kIashau, forced);
  ASSERT_EQ(gyadwc(mh, d, 1, 1, 1, gdt::TextIn("("), err), 0);
  EXPECT_EQ(fx::cellOf(m, d, {1, 1, 1, 1})->height, 6.25);
}

TEST_F(Cells, TheStyleRuleByKindOfAnnotationSlotPartAndFrameLine) {
  const Id secondary = fx::addOtherAnnotation(m);  // host type 98, subtype 2
  // This dimension is made by another helper and without cells; the table expects it to be styled
  // as a dimension all the same.
  const Id marked = fx::addDimensionAnnotation(m, point, 1);
  struct Case {
    const char* what;
    Id annotation;
    std::int32_t slot, part, frameLine;
    model::CellStyle style;
  };
  const Case cases[] = {
      {"a plain text", note, 1, 0, 0, {kPlainHeight, kFrameFont}},
      {"a text of host type 98", secondary, 1, 0, 0, {kPlainHeight, kFrameFont}},
      {"frame line 1", frame, 1, 0, 1, {kHeights[0], kFrameFont}},
      {"frame line 2", frame, 1, 0, 2, {kHeights[1], kFrameFont}},
      {"no frame line 3", frame, 1, 0, 3, {kPlainHeight, kFrameFont}},
      {"dimension part 1", dimension, 1, 1, 0, {kHeights[0], kFonts[0]}},
      {"dimension part 2", dimension, 1, 2, 0, {kHeights[1], kFonts[1]}},
      {"dimension slot 2 part 1", dimension, 2, 1, 0, {kHeights[0], kFonts[0]}},
      {"dimension part 10", dimension, 2, 10, 0, {kHeights[1], kFonts[1]}},
      {"a dimension by its record", marked, 1, 1, 0, {kHeights[0], kFonts[0]}},
      {"a dimension's frame line word not read", dimension, 1, 1, 2, {kHeights[0], kFonts[0]}},
  };
  for (const Case& c : cases) {
    // The rule is asked directly here, with the frame line as an argument, so combinations can be
    // tried for which no cell exists, such as part 10 of slot 2.
    const model::CellStyle s = model::cellStyleFor(m, c.annotation, c.slot, c.part, c.frameLine);
    EXPECT_EQ(s.height, c.style.height) << c.what;
    EXPECT_EQ(s.font, c.style.font) << c.what;
  }
  // The frame line of a cell: lines 1 and 2 of a tolerance frame's text, nothing elsewhere.
  EXPECT_EQ(model::frameLineOf(m, frame, 1, 0, 1), 1);
  // Slot word 0 is taken as slot 1 here too.
  EXPECT_EQ(model::frameLineOf(m, frame, 0, 0, 2), 2);
  EXPECT_EQ(model::frameLineOf(m, frame, 1, 0, 3), 2);
  EXPECT_EQ(model::frameLineOf(m, frame, 1, 1, 1), 0);
  EXPECT_EQ(model::frameLineOf(m, note, 1, 0, 1), 0);
  // An element that is no annotation gives 0 and no error, so the caller gets a usable answer
  // without checking the kind first.
  EXPECT_EQ(model::frameLineOf(m, point, 1, 0, 1), 0);
}

// --- The box measured over cells -----------------------------------------------------------------

TEST_F(Cells, TheBoxMeasuresPiecesLinesAndTheLargestHeightOfEachLine) {
  // A piece is 0.5 times its height wide for each character, and a line is 1.5 times its largest
  // height high. "AB" at 2.0 and "CDE" at 1.0 give a width of 2 + 1.5 = 3.5 and a height of 3.
  // Lines add up in height, and the widest one gives the width; a line without pieces adds
  // nothing, whereas an empty piece still counts with its height.
  struct Case {
    const char* what;
    std::vector<fx::LineSpec> lines;
    double width, height;
  };
  const Case cases[] = {
      {"one piece", {{{"ABCD", 2.0}}}, 4.0, 3.0},
      {"blanks counted", {{{" A  ", 1.0}}}, 2.0, 1.5},
      {"pieces of one line add up", {{{"AB", 2.0}, {"CDE", 1.0}}}, 3.5, 3.0},
      {"the widest line", {{{"AB", 2.0}, {"CDE", 1.0}}, {{"F", 4.0}}}, 3.5, 9.0},
      {"a wider line below", {{{"A", 1.0}}, {{"ABCDEFGH", 0.5}, {"IJ", 3.0}}}, 5.0, 6.0},
      {"a line without pieces", {{{"AB", 2.0}}, {}, {{"C", 1.0}}}, 2.0, 4.5},
      {"an empty piece has height", {{{"", 2.0}}, {{"AB", 1.0}}}, 1.0, 4.5},
      {"three lines of one height", {{{"AB", 1.25}}, {{"A", 1.25}}, {{"ABC", 1.25}}}, 1.875, 5.625},
  };
  const model::Point2 at{10, 20};
  for (const Case& c : cases) {
    const Id n = fx::addNoteWithCells(m, view, at, c.lines);
    ASSERT_NE(n, 0) << c.what;
    const double x = at[0], y = at[1];
    // The note's point is the lower left corner, and the box grows to the right and upwards from
    // it. All the numbers are exact in binary, so the corners can be compared without a tolerance.
    EXPECT_EQ(boxOf(n), (std::array<double, 8>{x, y, x, y + c.height, x + c.width, y + c.height,
                                               x + c.width, y}))
        << c.what;
  }
}

TEST_F(Cells, TheBoxFollowsTheCellsWritten) {
  // The note: "A" "B" and "C" of height 1 at (10, 20), 1 wide and 3 high.
  EXPECT_EQ(boxOf(note), (std::array<double, 8>{10, 20, 10, 23, 11, 23, 11, 20}));
  ASSERT_EQ(write(note, {1, 0, 2, 1}, 1, 0, "DEF"), 0);  // 3 x 0.5 x 1.75 more on line 2
  EXPECT_EQ(boxOf(note), (std::array<double, 8>{10, 20, 10, 24.125, 13.125, 24.125, 13.125, 20}));
  const std::array<std::int32_t, 5> words{};
  ASSERT_EQ(gymaxg(mh, note, Address{1, 0, 2, 2}.data(), gdt::TextIn(""), gdt::TextIn(""), 0, 0.5,
                   words.data(), err),
            0);
  EXPECT_EQ(boxOf(note), (std::array<double, 8>{10, 20, 10, 23, 11.25, 23, 11.25, 20}));
  // The parts of a dimension's value slots are not measured: its box spans its points alone.
  const std::array<double, 8> box = boxOf(dimension);
  // The box was taken before these writes, and the text of 27 characters would clearly widen it if
  // the cells were measured.
  ASSERT_EQ(gyadwc(mh, dimension, 2, 2, 3, gdt::TextIn("MIN"), err), 0);
  ASSERT_EQ(write(dimension, {1, 1, 1, 1}, 1, 1, "A LONG NOTE UNDER THE VALUE"), 0);
  EXPECT_EQ(boxOf(dimension), box);
  EXPECT_EQ(box, (std::array<double, 8>{0, 0, 0, 0, 20, 0, 20, 0}));
}

// --- Inspection and snapshot ---------------------------------------------------------------------

TEST_F(Cells, TheInspectionListsEveryCellInAddressOrder) {
  // The parts are given as 2, 1 so that the sorted listing cannot come merely from the order in
  // which they were made.
  const Id d = fx::addDimensionWithCells(m, view, {6, {2, 1}, 1.5});
  ASSERT_EQ(gyadwc(mh, d, 2, 4, 1, gdt::TextIn("e"), err), 0);
  const std::array<std::int32_t, 5> words{0, 0, 1, 0, 0};
  // Only the cell in slot 2 is scaled. Its mate at (1, 2, 1, 1) is expected to keep 1.5 and no
  // settings: the slots share their layout, not the settings of their cells.
  ASSERT_EQ(gymaxg(mh, d, Address{2, 2, 1, 1}.data(), gdt::TextIn("T"), gdt::TextIn(""), 3, 3.0,
                   words.data(), err),
            0);
  // The fields are the address, text, height, font, the two setting texts, the word, the five
  // words and the side. The setting text "T" is held without the padding gyraxg adds, and both
  // cells of part 4 carry side 2.
  const std::vector<fx::CellView> expected{
      {{1, 1, 1, 1}, "S1P1", 1.5, 0, {}, 0, {}, 0},
      {{1, 2, 1, 1}, "S1P2", 1.5, 0, {}, 0, {}, 0},
      {{1, 4, 1, 1}, "e", kHeights[1], kFonts[1], {}, 0, {}, 2},
      {{2, 1, 1, 1}, "S2P1", 1.5, 0, {}, 0, {}, 0},
      {{2, 2, 1, 1}, "S2P2", 3.0, 0, {"T", ""}, 3, words, 0},
      {{2, 4, 1, 1}, "", kHeights[1], kFonts[1], {}, 0, {}, 2},
  };
  EXPECT_EQ(fx::cellsOf(m, d), expected);
  // An element without annotation cells gives an empty list.
  EXPECT_EQ(fx::cellsOf(m, point), std::vector<fx::CellView>{});
}

TEST_F(Cells, TheSnapshotSeesTheCellsWrittenAndNoChangeForSettingsWrittenAsTheyWere) {
  const fx::ModelSnapshot before = fx::snapshot(m);
  ASSERT_EQ(write(frame, {1, 0, 1, 1}, 1, 0, "m"), 0);
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)).find("annotation cells"),
            std::string::npos);
  // A second snapshot is needed as the base, since the first one already differs by the piece just
  // written.
  const fx::ModelSnapshot written = fx::snapshot(m);
  char t[16];
  const std::array<std::int32_t, 5> words{};
  // Both texts have length 0, so nothing is read from t, which holds no value yet. The height 2.0
  // is the one the frame's cells were made with, so the call writes what is already there.
  ASSERT_EQ(gymaxg(mh, frame, Address{1, 0, 1, 1}.data(), gdt::Text(t, 0), gdt::Text(t, 0), 0, 2.0,
                   words.data(), err),
            0)
      << "the height it has, no settings";
  EXPECT_EQ(fx::firstDifference(written, fx::snapshot(m)), "");
  ASSERT_EQ(gyadwc(mh, dimension, 2, 2, 3, gdt::TextIn("MIN"), err), 0);
  // This shows that the comparison with the same base does notice a change, so the empty
  // difference above means something.
  EXPECT_NE(fx::firstDifference(written, fx::snapshot(m)), "");
}

TEST_F(Cells, TheCallLogShowsTheCellsWritten) {
  using Gymaxc = gdt::imp::Service<gdt::imp::Id::gymaxc>::Sig;
  using Gyadwc = gdt::imp::Service<gdt::imp::Id::gyadwc>::Sig;
  // The service is fetched from the host by its name and must be cast to its exact signature,
  // since a call through a function pointer of another type is undefined behaviour.
  auto* const viaGymaxc = reinterpret_cast<Gymaxc*>(serviceFor("gymaxc"));
  auto* const viaGyadwc = reinterpret_cast<Gyadwc*>(serviceFor("gyadwc"));
  // The length of the log is taken first, so that only the calls made from here on are compared.
  const std::size_t from = host.log().calls().size();
  const Address last{1, 1, 1, 1}, line3{1, 0, 3, 1};
  // The length 4 is shorter than the text, so the log must show " 3X " and leave out "ABC".
  ASSERT_EQ(viaGymaxc(mh, dimension, last.data(), 1, 0, 4, gdt::TextIn(" 3X ABC"), err), 0);
  ASSERT_EQ(viaGyadwc(mh, dimension, 2, 2, 3, gdt::TextIn("MIN"), err), 0);
  EXPECT_EQ(viaGymaxc(mh, note, line3.data(), 1, 1, 1, gdt::TextIn("X"), err), 1) << "refused";
  // gyadwc on a part that exists: the address is where its cell landed.
  ASSERT_EQ(viaGymaxc(mh, dimension, Address{1, 2, 1, 1}.data(), 1, 1, 4, gdt::TextIn("NOTE"), err),
            0);
  ASSERT_EQ(viaGyadwc(mh, dimension, 1, 2, 1, gdt::TextIn(")"), err), 0);
  // The entries share one form: those of gyadwc show 0 for the words how and where, which it does
  // not take, and those of gymaxc show 0 for the side.
  const std::vector<fx::CellWrite> expected{
      {"gymaxc", dimension, {1, 1, 1, 1}, 1, 0, 0, 4, " 3X "},
      {"gyadwc", dimension, {1, 2, 1, 1}, 0, 0, 2, 3, "MIN"},
      {"gymaxc", dimension, {1, 2, 1, 1}, 1, 1, 0, 4, "NOTE"},
      {"gyadwc", dimension, {1, 2, 2, 2}, 0, 0, 1, 1, ")"},
  };
  EXPECT_EQ(fx::cellWrites(host.log(), from), expected);
}

// --- Refusals ------------------------------------------------------------------------------------

TEST_F(Cells, BadAddressesWordsLengthsAndArraysAreRefusedAndWriteNothing) {
  const Id bare = fx::addOtherAnnotation(m);  // host type 98, never given a cell
  // Taken after the last annotation is made, because that one would otherwise count as a
  // difference at the end.
  const fx::ModelSnapshot before = fx::snapshot(m);
  // With 140 characters the text is longer than the 133 asked for, so it is the limit of 132 that
  // refuses the call and not the end of the text.
  const std::string many(140, 'C');
  char text[132], t16[16];
  std::int32_t n = 0, word = 0;
  double height = 0;
  // Ten words are enough for gyxdvx, and the same array also serves as the five words of gyraxg
  // and gymaxg.
  std::array<std::int32_t, 10> flags{};
  // Gives a braced address a temporary whose data() can be passed on; it lives until the call it
  // appears in has returned.
  const auto at = [](Address a) { return a; };
  struct Case {
    const char* what;
    std::function<int()> call;
    std::int32_t code;
  };
  const auto gymaxcAt = [&](Address a, std::int32_t how, std::int32_t where, std::int32_t length,
                            gdt::TextIn t) {
    // The arguments are copied into the inner lambda because they are gone by the time the table
    // is run; the handle, the note and err are members and are reached through the fixture.
    return [&, a, how, where, length, t] {
      return gymaxc(mh, note, a.data(), how, where, length, t, err);
    };
  };
  const Case cases[] = {
      // gymaxc: the words a and b, the address, the length.
      {"gymaxc a 0", gymaxcAt({1, 0, 1, 1}, 0, 0, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc a 2", gymaxcAt({1, 0, 1, 1}, 2, 0, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc a 1, b 2", gymaxcAt({1, 0, 1, 1}, 1, 2, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc a 1, b -1", gymaxcAt({1, 0, 1, 1}, 1, -1, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc line 3", gymaxcAt({1, 0, 3, 1}, 1, 1, 1, gdt::TextIn("X")), code::kNoCell},
      {"gymaxc line 0", gymaxcAt({1, 0, 0, 1}, 1, 1, 1, gdt::TextIn("X")), code::kNoCell},
      {"gymaxc piece 3", gymaxcAt({1, 0, 1, 3}, 1, 0, 1, gdt::TextIn("X")), code::kNoCell},
      {"gymaxc piece 0", gymaxcAt({1, 0, 1, 0}, 3, 0, 1, gdt::TextIn("X")), code::kNoCell},
      {"gymaxc a part missing", gymaxcAt({1, 1, 1, 1}, 1, 0, 1, gdt::TextIn("X")), code::kNoCell},
      {"gymaxc slot 2", gymaxcAt({2, 0, 1, 1}, -1, 0, 1, gdt::TextIn("X")), code::kNoCell},
      {"gymaxc slot 3", gymaxcAt({3, 0, 1, 1}, -1, 0, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc slot -1", gymaxcAt({-1, 0, 1, 1}, -1, 0, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc part 11", gymaxcAt({1, 11, 1, 1}, -1, 0, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc part -1", gymaxcAt({1, -1, 1, 1}, -1, 0, 1, gdt::TextIn("X")), code::kBadArgument},
      {"gymaxc no address",
       [&] { return gymaxc(mh, note, nullptr, -1, 0, 1, gdt::TextIn("X"), err); },
       code::kBadArgument},
      {"gymaxc length -1", gymaxcAt({1, 0, 1, 1}, -1, 0, -1, gdt::TextIn("X")),
       code::kBadArgument},
      {"gymaxc 133 characters", gymaxcAt({1, 0, 1, 1}, -1, 0, 133, gdt::TextIn(many)),
       code::kBadArgument},
      {"gymaxc beyond the text", gymaxcAt({1, 0, 1, 1}, -1, 0, 2, gdt::TextIn("X")),
       code::kBadArgument},
      {"gymaxc no text", gymaxcAt({1, 0, 1, 1}, -1, 0, 1, gdt::TextIn(nullptr, 1)),
       code::kBadArgument},
      {"gymaxc a type-98 annotation without cells",
       [&] { return gymaxc(mh, bare, at({1, 0, 1, 1}).data(), 1, 0, 1, gdt::TextIn("X"), err); },
       code::kNoCell},
      // gyadwc: the part, the length.
      {"gyadwc part 0", [&] { return gyadwc(mh, note, 2, 0, 1, gdt::TextIn("e"), err); },
       code::kBadArgument},
      {"gyadwc part 11", [&] { return gyadwc(mh, dimension, 2, 11, 1, gdt::TextIn("e"), err); },
       code::kBadArgument},
      {"gyadwc length -1", [&] { return gyadwc(mh, dimension, 2, 2, -1, gdt::TextIn("e"), err); },
       code::kBadArgument},
      {"gyadwc 133 characters",
       [&] { return gyadwc(mh, dimension, 2, 2, 133, gdt::TextIn(many), err); },
       code::kBadArgument},
      {"gyadwc beyond the text",
       [&] { return gyadwc(mh, dimension, 2, 2, 4, gdt::TextIn("MIN"), err); },
       code::kBadArgument},
      // gyraxa.
      {"gyraxa a missing cell",
       [&] { return gyraxa(mh, note, at({1, 0, 1, 3}).data(), n, gdt::Text(text, 132), err); },
       code::kNoCell},
      {"gyraxa fewer than 132",
       [&] { return gyraxa(mh, note, at({1, 0, 1, 1}).data(), n, gdt::Text(text, 131), err); },
       code::kBadArgument},
      {"gyraxa no text",
       [&] { return gyraxa(mh, note, at({1, 0, 1, 1}).data(), n, gdt::Text(nullptr, 132), err); },
       code::kBadArgument},
      {"gyraxa a type-98 annotation without cells",
       [&] { return gyraxa(mh, bare, at({1, 0, 1, 1}).data(), n, gdt::Text(text, 132), err); },
       code::kNoCell},
      // gynaxi, gynaix, gyxdvx.
      {"gynaxi slot 3", [&] { return gynaxi(mh, note, 3, 0, n, err); }, code::kBadArgument},
      {"gynaxi part 11", [&] { return gynaxi(mh, note, 1, 11, n, err); }, code::kBadArgument},
      {"gynaix line 3", [&] { return gynaix(mh, note, 1, 0, 3, n, err); }, code::kNoCell},
      {"gynaix line 0", [&] { return gynaix(mh, note, 1, 0, 0, n, err); }, code::kNoCell},
      {"gynaix a part missing", [&] { return gynaix(mh, dimension, 1, 2, 1, n, err); },
       code::kNoCell},
      {"gynaix part -1", [&] { return gynaix(mh, note, 1, -1, 1, n, err); }, code::kBadArgument},
      {"gynaix a type-98 annotation without cells",
       [&] { return gynaix(mh, bare, 1, 0, 1, n, err); }, code::kNoCell},
      {"gyxdvx slot 3", [&] { return gyxdvx(mh, dimension, 3, flags.data(), err); },
       code::kBadArgument},
      {"gyxdvx slot -1", [&] { return gyxdvx(mh, dimension, -1, flags.data(), err); },
       code::kBadArgument},
      {"gyxdvx no flags", [&] { return gyxdvx(mh, dimension, 1, nullptr, err); },
       code::kBadArgument},
      // gyraxg, gymaxg.
      {"gyraxg a missing cell",
       [&] {
         return gyraxg(mh, note, at({1, 0, 2, 2}).data(), gdt::Text(t16, 16), gdt::Text(t16, 16),
                       word, height, flags.data(), err);
       },
       code::kNoCell},
      {"gyraxg a text of 15",
       [&] {
         // Only the second buffer is too short, which shows that both are checked.
         return gyraxg(mh, note, at({1, 0, 1, 1}).data(), gdt::Text(t16, 16), gdt::Text(t16, 15),
                       word, height, flags.data(), err);
       },
       code::kBadArgument},
      {"gyraxg no words",
       [&] {
         return gyraxg(mh, note, at({1, 0, 1, 1}).data(), gdt::Text(t16, 16), gdt::Text(t16, 16),
                       word, height, nullptr, err);
       },
       code::kBadArgument},
      {"gyraxg a type-98 annotation without cells",
       [&] {
         return gyraxg(mh, bare, at({1, 0, 1, 1}).data(), gdt::Text(t16, 16), gdt::Text(t16, 16),
                       word, height, flags.data(), err);
       },
       code::kNoCell},
      {"gymaxg a missing cell",
       [&] {
         // Slot 2 is a valid slot word, but a note has its text in slot 1 alone.
         return gymaxg(mh, note, at({2, 0, 1, 1}).data(), gdt::TextIn(""), gdt::TextIn(""), 0,
                       1.0, flags.data(), err);
       },
       code::kNoCell},
      {"gymaxg a negative height",
       [&] {
         return gymaxg(mh, note, at({1, 0, 1, 1}).data(), gdt::TextIn(""), gdt::TextIn(""), 0,
                       -1.0, flags.data(), err);
       },
       code::kBadArgument},
      {"gymaxg a height not finite",
       [&] {
         // A NaN compares false with every number, so a check for a negative height alone would
         // let it pass.
         return gymaxg(mh, note, at({1, 0, 1, 1}).data(), gdt::TextIn(""), gdt::TextIn(""), 0,
                       std::numeric_limits<double>::quiet_NaN(), flags.data(), err);
       },
       code::kBadArgument},
      {"gymaxg a text of negative length",
       [&] {
         return gymaxg(mh, note, at({1, 0, 1, 1}).data(), gdt::TextIn("A", -1), gdt::TextIn(""),
                       0, 1.0, flags.data(), err);
       },
       code::kBadArgument},
      {"gymaxg no words",
       [&] {
         return gymaxg(mh, note, at({1, 0, 1, 1}).data(), gdt::TextIn(""), gdt::TextIn(""), 0,
                       1.0, nullptr, err);
       },
       code::kBadArgument},
      {"gymaxg a type-98 annotation without cells",
       [&] {
         return gymaxg(mh, bare, at({1, 0, 1, 1}).data(), gdt::TextIn(""), gdt::TextIn(""), 0,
                       1.0, flags.data(), err);
       },
       code::kNoCell},
  };
  for (const Case& c : cases) {
    // Cleared before each call, so a service that refuses without setting err cannot pass with the
    // code of the case before.
    err = 0;
    EXPECT_EQ(c.call(), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
  }
  // One comparison covers the whole table: it tells that some refused call wrote to the model, but
  // not which one.
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << "a refused call writes nothing";
}

TEST_F(Cells, EveryCellServiceRefusesWhatIsNoAnnotationAndTakesOneOfType98) {
  const Id erased = erasedElement();
  const Id erasedNote = fx::addNoteWithCells(m, view, {0, 0}, {{{"A"}}});
  ASSERT_TRUE(m.erase(erasedNote));
  const Address cell{1, 0, 1, 1};
  char text[132], t16[16];
  std::int32_t n = 0, word = 0;
  double height = 0;
  std::array<std::int32_t, 10> flags{};
  // Each service is wrapped to take only the model and the element, with all other arguments
  // valid, so a refusal can come only from those two. Eight services with six cases give 48 calls.
  const std::function<int(std::int32_t, Id)> services[] = {
      [&](std::int32_t h, Id a) { return gyraxa(h, a, cell.data(), n, gdt::Text(text, 132), err); },
      [&](std::int32_t h, Id a) {
        // Word -1 replaces the piece, so the accepted call at the end of the test leaves the
        // number of cells as it was.
        return gymaxc(h, a, cell.data(), -1, 0, 1, gdt::TextIn("X"), err);
      },
      [&](std::int32_t h, Id a) { return gyadwc(h, a, 2, 2, 1, gdt::TextIn("X"), err); },
      [&](std::int32_t h, Id a) { return gynaxi(h, a, 1, 0, n, err); },
      [&](std::int32_t h, Id a) { return gynaix(h, a, 1, 0, 1, n, err); },
      [&](std::int32_t h, Id a) { return gyxdvx(h, a, 1, flags.data(), err); },
      [&](std::int32_t h, Id a) {
        return gyraxg(h, a, cell.data(), gdt::Text(t16, 16), gdt::Text(t16, 16), word, height,
                      flags.data(), err);
      },
      [&](std::int32_t h, Id a) {
        return gymaxg(h, a, cell.data(), gdt::TextIn(""), gdt::TextIn(""), 0, 1.0, flags.data(),
                      err);
      },
  };
  struct Case {
    const char* what;
    std::int32_t model;
    Id element;
    std::int32_t code;
  };
  // The id never made is read from lastId after the erased elements were added, and no further
  // element is made before the calls. The last case pairs a good note with no model, so the model
  // is what is refused.
  const Case cases[] = {
      {"a point", kModel, point, code::kNotAnAnnotation},
      {"element 0", kModel, 0, code::kNoElement},
      {"an erased point", kModel, erased, code::kNoElement},
      {"an erased note", kModel, erasedNote, code::kNoElement},
      {"an id never made", kModel, m.lastId() + 1, code::kNoElement},
      {"no model", kNoModel, note, code::kBadModel},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  for (std::size_t s = 0; s < std::size(services); ++s)
    for (const Case& c : cases) {
      err = 0;
      EXPECT_EQ(services[s](c.model, c.element), 1) << "service " << s << ", " << c.what;
      EXPECT_EQ(err, c.code) << "service " << s << ", " << c.what;
    }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  // An annotation of host type 98 with a cell at (1, 0, 1, 1) is taken by every one of them.
  const Id secondary = fx::addOtherAnnotation(m);
  ASSERT_TRUE(fx::setCells(m, secondary, 1, 0, {{{"A"}}}));
  // The services run in the order of the table on the same annotation, so the checks below see the
  // sum of all the writes: the replaced piece, the part made and the height set.
  for (std::size_t s = 0; s < std::size(services); ++s) {
    err = 0;
    EXPECT_EQ(services[s](kModel, secondary), 0) << "service " << s << ": " << err;
  }
  EXPECT_EQ(readCell(secondary, cell), "X") << "gymaxc replaced the piece";
  EXPECT_EQ(fx::cellOf(m, secondary, cell)->height, 1.0) << "gymaxg scaled it";
  EXPECT_EQ(textsOf(secondary, 1, 2), Texts{{"X"}}) << "gyadwc made part 2";
}

}  // namespace
}  // namespace minihost
