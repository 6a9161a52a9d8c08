// Free-text lines (T3GRTXT), coordinate notes (T3GXNCH) and the copy of a text annotation
// (T3GWTXC), called by name: the lines each hands back, the refusals, and fault sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kLineLength = 132;
constexpr std::int32_t kUnset = -7;  // an output the call must overwrite

// A line handed back: its first `length` characters, and its length.
struct TextLine {
  std::string text;
  std::int32_t length = 0;
  friend bool operator==(const TextLine&, const TextLine&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TextLine& l) {
    return os << '"' << l.text << "\" (" << l.length << ')';
  }
};
using Lines = std::vector<TextLine>;

// The texts of `lines` with their own lengths.
Lines linesOf(std::initializer_list<std::string_view> lines) {
  Lines out;
  for (std::string_view l : lines)
    out.push_back({std::string(l), static_cast<std::int32_t>(l.size())});
  return out;
}

// What a line routine gave: status, error word, count and the two stacks.
struct Given {
  int status = -1;
  std::int32_t err = kUnset;
  std::int32_t count = kUnset;
  std::int32_t lengths = kUnset, lines = kUnset;
};

class FreeTextTest : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  // The lines of the two stacks of `g`, checked against its count; the stacks are freed.
  Lines take(Given& g) {
    Lines out;
    const minihost::WorkStack* lengths = host().stack(g.lengths);
    const minihost::WorkStack* lines = host().stack(g.lines);
    EXPECT_TRUE(lengths && lines) << "both stacks handed over";
    if (!lengths || !lines) return out;
    EXPECT_EQ(lengths->itemSize, 4);
    EXPECT_EQ(lines->itemSize, kLineLength);
    EXPECT_EQ(lengths->count(), g.count);
    EXPECT_EQ(lines->count(), g.count);
    for (std::int32_t i = 1; i <= std::min(lengths->count(), lines->count()); ++i) {
      std::int32_t n = 0;
      std::memcpy(&n, lengths->item(i), sizeof n);
      const auto* chars = reinterpret_cast<const char*>(lines->item(i));
      out.push_back(
          {std::string(chars, static_cast<std::size_t>(std::clamp(n, 0, kLineLength))), n});
    }
    host().freeStack(g.lengths);
    host().freeStack(g.lines);
    g.lengths = g.lines = 0;
    return out;
  }

  // A failed call's code as the three routines map it: 1, 2, 3 and 7 passed, 198 reported as 36
  // "IMPOSSIBLE ALLOCATION", any other as 18100 "TOLERANCING INTERNAL ERROR".
  void expectStyleOne(const FaultPoint& p, std::int32_t code, std::int32_t err) {
    if (code == 7) {
      EXPECT_EQ(err, 7) << p;
    } else if (code == 198) {
      EXPECT_EQ(err, 36) << p;
      EXPECT_EQ(lastMessage(), "IMPOSSIBLE ALLOCATION") << p;
    } else {
      EXPECT_EQ(err, 18100) << p;
      EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR") << p;
    }
  }

  Given readLines(Id element) {
    Given g;
    g.status = module().call<exp::T3GRTXT>(kModel, element, g.count, g.lengths, g.lines, g.err);
    return g;
  }
};

// --- T3GRTXT ------------------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::vector<std::int32_t> lengths;
  std::string text;
  Lines expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The record's lengths over the text held back to back; a line is at most 132 characters and at
// most what the record still holds.
std::vector<ReadCase> readCases() {
  const std::string long140(140, 'L');
  std::string many;
  std::vector<std::int32_t> manyLengths;
  Lines manyLines;
  for (int i = 0; i < 30; ++i) {
    const std::string line = "LINE " + std::to_string(i) + std::string(100, char('a' + i % 26));
    many += line;
    manyLengths.push_back(static_cast<std::int32_t>(line.size()));
    manyLines.push_back({line, static_cast<std::int32_t>(line.size())});
  }
  return {
      {"TwoLinesOverOneWord", {3, 5}, "ABCDEFGH", linesOf({"ABC", "DEFGH"})},
      {"LengthsBeyondTheTextStopAtItsEnd", {6, 5, 4}, "ABCDEFGH", linesOf({"ABCDEF", "GH", ""})},
      {"ALineOfMoreThan132IsCut",
       {140, 3},
       long140 + "XYZW",
       {{std::string(132, 'L'), 132}, {"LLL", 3}}},
      {"ANegativeLengthIsAnEmptyLine", {-4, 2}, "ABCDEFGH", linesOf({"", "AB"})},
      {"NoLines", {}, "ABCDEFGH", {}},
      {"NoText", {0, 3}, "", linesOf({"", ""})},
      {"TwentyOneLengthsInAWorkArray", std::vector<std::int32_t>(21, 1),
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ", linesOf({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
                                              "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U"})},
      {"ThirtyLongLinesInWorkArrays", manyLengths, many, manyLines},
  };
}

class ReadLines : public FreeTextTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLines, T3grtxtHandsBackTheLines) {
  const ReadCase& c = GetParam();
  const Id e = m().create(1, 1);
  ASSERT_TRUE(fx::writeFreeTextRecord(m(), e, c.lengths, c.text));
  markLedger();
  Given g = readLines(e);
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(g.err, 0);
  EXPECT_EQ(g.count, static_cast<std::int32_t>(c.lengths.size()));
  EXPECT_EQ(take(g), c.expected);
  expectBalanced("the work arrays released");
}

INSTANTIATE_TEST_SUITE_P(Records, ReadLines, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeTextTest, T3grtxtWithoutTheRecordGivesNothing) {
  const Id e = m().create(1, 1);
  markLedger();
  markModel();
  const Given g = readLines(e);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.err, 0);
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(g.lengths, 0);
  EXPECT_EQ(g.lines, 0);
  expectBalanced("no stack made");
  expectModelUnchanged();
}

// An element that is none is the host's code 3, which passes unchanged.
TEST_F(FreeTextTest, T3grtxtRefusesAnElementThatIsNone) {
  const Id erased = m().create(1, 1);
  m().erase(erased);
  for (const Id e : {Id{0}, erased, Id{987654}}) {
    SCOPED_TRACE(e);
    markLedger();
    const Given g = readLines(e);
    EXPECT_EQ(g.status, 1);
    EXPECT_EQ(g.err, host_code::kNoElement);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.lengths, 0);
    EXPECT_EQ(g.lines, 0);
    expectBalanced();
  }
}

// Every call failed in turn: the style-1 code, the count 0, both stacks freed, the work arrays
// released; on records read into local buffers and into work arrays.
TEST_F(FreeTextTest, T3grtxtFaultSweep) {
  for (const ReadCase& c : readCases()) {
    if (std::string_view(c.name) != "TwoLinesOverOneWord" &&
        std::string_view(c.name) != "ThirtyLongLinesInWorkArrays")
      continue;
    SCOPED_TRACE(c.name);
    const Id e = m().create(1, 1);
    ASSERT_TRUE(fx::writeFreeTextRecord(m(), e, c.lengths, c.text));
    for (const std::int32_t code : {9999, 7, 198}) {
      SCOPED_TRACE(code);
      Given g;
      sweepFaults(host(), {.routine = "t3grtxt",
                           .call =
                               [&](std::int32_t& err) {
                                 g = readLines(e);
                                 err = g.err;
                                 return g.status;
                               },
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t err) {
                                 if (status == 0) return;
                                 expectStyleOne(p, code, err);
                                 EXPECT_EQ(g.count, 0) << p;
                                 EXPECT_EQ(g.lengths, 0) << p;
                                 EXPECT_EQ(g.lines, 0) << p;
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 return Handed{{g.lengths, g.lines}, {}, {}};
                               },
                           .afterWork = true});
    }
  }
}

// --- T3GXNCH ------------------------------------------------------------------------------------

// A free-text tolerance on a SING owner over the noted element, under the fixture standards
// ("ISO" current, its length format the default (2, 1, 6)).
class NoteTest : public FreeTextTest {
 protected:
  void SetUp() override {
    FreeTextTest::SetUp();
    fx::addDraftingStandards(m());
    point = pointAt({1.5, -2.25, 7});
    m().setIdentifier(point, "PT-1");
    owner = fx::addOwner(m(), kind::kSing, {point});
    m().setIdentifier(owner, "OWNER-1");
  }

  Id pointAt(std::vector<double> xyz) {
    const Id p = m().create(1, 1);
    m().setGeometry(p, std::move(xyz));
    return p;
  }

  // Free text c of `on` with the text `text`, named `name` (no name record when it is "").
  Id freeText(std::string_view name, std::string_view text, Id on = 0, std::int32_t c = 0) {
    const Id s = fx::addFreeText(m(), on != 0 ? on : owner, c, 1, text, false);
    if (!name.empty()) {
      EXPECT_TRUE(fx::writeNameRecord(m(), s, 1, name, "", "", 0));
    }
    return s;
  }

  Given note(Id tolerance, Id partner = 0) {
    Given g;
    g.status =
        module().call<exp::T3GXNCH>(kModel, tolerance, partner, g.count, g.lengths, g.lines, g.err);
    return g;
  }

  // The lines of the note of free text (name, text), or none when no note is made (no stacks).
  Lines noteOf(std::string_view name, std::string_view text, Id partner = 0) {
    const Id s = freeText(name, text);
    markLedger();
    Given g = note(s, partner);
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.err, 0);
    if (g.count == 0) {
      EXPECT_EQ(g.lengths, 0);
      EXPECT_EQ(g.lines, 0);
      expectBalanced("no stack made");
      return {};
    }
    Lines l = take(g);
    expectBalanced();
    return l;
  }

  Id point = 0;
  Id owner = 0;
};

struct NoteCase {
  const char* name;
  std::string_view toleranceName;
  std::string_view text;
  Lines expected;  // none: no note
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

// The notes of names on the point (1.5, -2.25, 7), identified "PT-1", owned by "OWNER-1".
const NoteCase kNoteCases[] = {
    {"XYLabelledWithTheirCommasInOneColumn", "P$XY3", "P$XY3",
     linesOf({"P", "X= 1,5 ", "Y=-2,25"})},
    {"XYZLabelled", "P$XYZ3", "P$XYZ3", linesOf({"P", "X= 1,5 ", "Y=-2,25", "Z= 7   "})},
    {"YZLabelled", "P$YZ3", "P$YZ3", linesOf({"P", "Y=-2,25", "Z= 7   "})},
    {"ZXLabelledAValueWithoutSeparator", "P$ZX3", "P$ZX3", linesOf({"P", "Z=7  ", "X=1,5"})},
    {"XAfterAnIndentOfTwo", "P$2X3", "P$2X3", linesOf({"P  1,5"})},
    {"YWithoutIndent", "P$0Y3", "P$0Y3", linesOf({"P-2,25"})},
    {"ZWithoutIndent", "P$0Z3", "P$0Z3", linesOf({"P7"})},
    {"TheOwnersIdentifierAfterOneBlank", "P$1FI", "P$1FI", linesOf({"P OWNER-1"})},
    {"TheElementsIdentifier", "P$0I1", "P$0I1", linesOf({"PPT-1"})},
    {"AnIndentDigitBeforeTwoComponentsIsNotRead", "P$2XY3", "P$2XY3",
     linesOf({"P$2XY3", "X= 1,5 ", "Y=-2,25"})},
    {"AHeaderWithoutACodeIsKeptWhole", "P$XY3", "NOTE", linesOf({"NOTE", "X= 1,5 ", "Y=-2,25"})},
    {"AnEmptyHeaderIsNoLine", "P$XY3", "$XY3", linesOf({"X= 1,5 ", "Y=-2,25"})},
    {"AnEmptyHeaderBeforeOneLine", "P$0X3", "$0X3", linesOf({"1,5"})},
    {"AHeaderCutAtItsOwnCode", "AB$XY3", "HOLE AXIS $XY3",
     linesOf({"HOLE AXIS ", "X= 1,5 ", "Y=-2,25"})},
    {"ATextEndingInAnAxisAndADigitIsKeptWhole", "P$XY3", "INDEX2",
     linesOf({"INDEX2", "X= 1,5 ", "Y=-2,25"})},
    {"NoDecimalsDigit", "P$XYZ", "P$XYZ", {}},
    {"ShorterThanFour", "P$X", "P$X", {}},
    {"NoDollar", "PQXY3", "PQXY3", {}},
    {"AnIndentThatIsNoDigitNorAxis", "P$AX3", "P$AX3", {}},
    {"AKindThatIsNone", "P$XQ3", "P$XQ3", {}},
    {"AnIdentifierCodeThatIsNone", "P$1FX", "P$1FX", {}},
};

class CoordinateNotes : public NoteTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(CoordinateNotes, T3gxnchComposesTheNote) {
  const NoteCase& c = GetParam();
  EXPECT_EQ(noteOf(c.toleranceName, c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, CoordinateNotes, ::testing::ValuesIn(kNoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name record whose count is not above 0, or none, makes no note.
TEST_F(NoteTest, T3gxnchWithoutANameMakesNoNote) {
  EXPECT_EQ(noteOf("", "P$XY3"), Lines{}) << "no name record";
  for (const std::int32_t count : {0, -1}) {
    SCOPED_TRACE(count);
    const Id s = freeText("", "P$XY3", 0, 1 - count);
    ASSERT_TRUE(fx::writeNameRecord(m(), s, count, "P$XY3", "", "", 0));
    const Given g = note(s);
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.lengths, 0);
    EXPECT_EQ(g.lines, 0);
  }
}

// A text length beyond the free text's own texts reads no further than them.
TEST_F(NoteTest, T3gxnchReadsTheHeaderWithinItsTexts) {
  const Id s = freeText("P$XY3", "NOTE$XY3");
  fx::writeStored(m(), owner, numberOf(kTypeFreeText, 0), {40, 1}, {}, {"NOTE$XY3"});
  markLedger();
  Given g = note(s);
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(take(g), linesOf({"NOTE", "X= 1,5 ", "Y=-2,25"}));
  expectBalanced();
}

// The values follow the current format: three decimals shown under TrailingMode 2 with
// precision 0.001.
TEST_F(NoteTest, T3gxnchValuesFollowTheCurrentFormat) {
  fx::NumberFormat f = fx::numberFormat(fx::kMetricFormat);
  f.trailingMode = 2;
  fx::putEntry(m(), fx::kNumberFormats, fx::formatEntry(f));
  std::array<double, 6> p = fx::parameter(m(), drafting::param::kUvapre);
  p[0] = 0.001;
  fx::setParameter(m(), drafting::param::kUvapre, p);
  EXPECT_EQ(noteOf("P$XY3", "P$XY3"), linesOf({"P", "X= 1,500", "Y=-2,250"}));
}

// The coordinates of the noted element by its host type: a circle shows its centre.
TEST_F(NoteTest, T3gxnchReadsTheCoordinatesByTheElementsType) {
  struct Case {
    const char* what;
    std::int32_t type;
    std::vector<double> record;
  };
  const Case cases[] = {
      {"a line: its point", 2, {0, 10, 0, 0, 1, 1.5, -2.25, 7}},
      {"a plane: its origin", 4, {1.5, 1, 0, -2.25, 0, 1, 7, 0, 0}},
      {"a circle: its centre", 20, {1.5, -2.25, 7, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id e = m().create(c.type, 1);
    ASSERT_TRUE(m().setGeometry(e, c.record));
    const Id on = fx::addOwner(m(), kind::kSing, {e});
    markLedger();
    Given g = note(freeText("P$XY3", "P$XY3", on));
    ASSERT_EQ(g.status, 0);
    EXPECT_EQ(g.err, 0);
    EXPECT_EQ(take(g), linesOf({"P", "X= 1,5 ", "Y=-2,25"}));
    expectBalanced();
  }
}

// An element of another type is placed by the sibling: its coordinates when it gives them (flag
// 1), no note when it gives none or fails (the failure dismissed).
TEST_F(NoteTest, T3gxnchAsksTheSiblingForAnotherType) {
  const Id skin = m().create(13, 1);
  const Id on = fx::addOwner(m(), kind::kSing, {skin});
  const Id s = freeText("P$XY3", "P$XY3", on);
  struct Case {
    const char* what;
    bool placed, fails;
    Lines expected;
  };
  const Case cases[] = {
      {"coordinates given", true, false, linesOf({"P", "X= 1,5 ", "Y=-2,25"})},
      {"no coordinates", false, false, {}},
      {"the sibling fails", true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.placed) {
      ASSERT_TRUE(fx::setCoordinates(m(), skin, {1.5, -2.25, 7}));
    } else {
      ASSERT_TRUE(fx::clearCoordinates(m(), skin));
    }
    if (c.fails) host().faults().failCall("t3gqcv1", 1, 9999);
    markLedger();
    Given g = note(s);
    host().faults().clear();
    ASSERT_EQ(g.status, 0);
    EXPECT_EQ(g.err, 0);
    if (c.expected.empty()) {
      EXPECT_EQ(g.count, 0);
      EXPECT_EQ(g.lengths, 0);
      EXPECT_EQ(g.lines, 0);
    } else {
      EXPECT_EQ(take(g), c.expected);
    }
    expectBalanced();
  }
}

// A name label paired with a datum target notes the target's element, not the owner's first
// component; another partner changes nothing.
TEST_F(NoteTest, T3gxnchNotesTheTargetOfAPairedDatumTarget) {
  const Id targetPoint = pointAt({10.5, 20.25, 30});
  m().setIdentifier(targetPoint, "TARGET");
  const Id targetOwner = fx::addOwner(m(), kind::kSing, {m().create(1, 1)});
  const Id target = fx::addDatumTarget(m(), targetOwner, 111, 1, targetPoint, {2.0});
  const Id form = fx::addType2(m(), targetOwner, 0, 1, {0, 0}, {0.05});
  const Id coordinates = freeText("P$XY3", "P$XY3");
  const Id identifier = freeText("P$0I1", "P$0I1", 0, 1);
  struct Case {
    const char* what;
    Id tolerance, partner;
    Lines expected;
  };
  const Case cases[] = {
      {"coordinates of the target", coordinates, target, linesOf({"P", "X=10,5 ", "Y=20,25"})},
      {"identifier of the target", identifier, target, linesOf({"PTARGET"})},
      {"another tolerance as partner", coordinates, form, linesOf({"P", "X= 1,5 ", "Y=-2,25"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    Given g = note(c.tolerance, c.partner);
    ASSERT_EQ(g.status, 0);
    EXPECT_EQ(take(g), c.expected);
    expectBalanced();
  }
}

// An owner without components has no element to note: the default code. A tolerance that is
// none is the host's code 3, passed unchanged. Neither hands back a stack.
TEST_F(NoteTest, T3gxnchRefusals) {
  const Id empty = fx::addOwner(m(), kind::kSing, {});
  struct Case {
    const char* what;
    Id tolerance;
    std::int32_t code;
  };
  const Case cases[] = {
      {"an owner without components", freeText("P$XY3", "P$XY3", empty), 18100},
      {"tolerance 0", 0, host_code::kNoElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    const Given g = note(c.tolerance);
    EXPECT_EQ(g.status, 1);
    EXPECT_EQ(g.err, c.code);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.lengths, 0);
    EXPECT_EQ(g.lines, 0);
    expectBalanced();
  }
}

// Every call failed in turn: the style-1 code; the stacks made are the caller's on both exits,
// with the count of lines pushed before the failure. The failures T3GFRCH dismisses are kept one
// at a time (its own sweep takes them further).
TEST_F(NoteTest, T3gxnchFaultSweep) {
  const Id targetPoint = pointAt({10.5, 20.25, 30});
  const Id target = fx::addDatumTarget(m(), fx::addOwner(m(), kind::kSing, {m().create(1, 1)}), 111,
                                       1, targetPoint, {2.0});
  const Id skin = m().create(13, 1);
  ASSERT_TRUE(fx::setCoordinates(m(), skin, {1.5, -2.25, 7}));
  const Id placed = fx::addOwner(m(), kind::kSing, {skin});
  struct Case {
    const char* what;
    Id tolerance, partner;
  };
  const Case cases[] = {
      {"labelled coordinates", freeText("P$XY3", "P$XY3"), 0},
      {"the owner's identifier", freeText("P$1FI", "P$1FI", 0, 1), 0},
      {"one value of a datum target", freeText("P$2X3", "P$2X3", 0, 2), target},
      {"coordinates from the sibling", freeText("P$0Z3", "P$0Z3", placed), 0},
  };
  for (const Case& c : cases) {
    for (const std::int32_t code : {9999, 7, 198}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(code);
      Given g;
      std::int32_t lengthItems = 0, lineItems = 0;  // what the stacks held at the return
      sweepFaults(host(), {.routine = "t3gxnch",
                           .call =
                               [&](std::int32_t& err) {
                                 g = note(c.tolerance, c.partner);
                                 const minihost::WorkStack* lengths = host().stack(g.lengths);
                                 const minihost::WorkStack* lines = host().stack(g.lines);
                                 lengthItems = lengths ? lengths->count() : 0;
                                 lineItems = lines ? lines->count() : 0;
                                 err = g.err;
                                 return g.status;
                               },
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t err) {
                                 if (status == 0) return;
                                 expectStyleOne(p, code, err);
                                 // The pairs pushed whole: a failed push may leave its
                                 // length, or both, after the count.
                                 EXPECT_GE(lineItems, g.count) << p;
                                 EXPECT_GE(lengthItems, lineItems) << p;
                                 EXPECT_LE(lengthItems, g.count + 1) << p;
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 return Handed{{g.lengths, g.lines}, {}, {}};
                               },
                           .afterWork = true,
                           .depth = 2});
    }
  }
}

// --- T3GWTXC ------------------------------------------------------------------------------------

// Text annotations in a view of the fixture standards, and an element to link a copy from.
class CopyTest : public FreeTextTest {
 protected:
  void SetUp() override {
    FreeTextTest::SetUp();
    fx::addDraftingStandards(m());
    view = fx::addView(host(), fx::kPlainViewFrame);
    linkOwner = m().create(1, 1);
  }

  Id note(const std::vector<fx::LineSpec>& lines) {
    return fx::addNoteWithCells(m(), view, {10, 20}, lines);
  }

  int copy(Id source, Id holder, std::int32_t& text, std::int32_t& err) {
    return module().call<exp::T3GWTXC>(kModel, source, holder, text, err);
  }

  // The texts of slot 1, part 0 of `a`, line by line, each line's pieces end to end.
  std::vector<std::string> textLines(Id a) {
    std::vector<std::string> out;
    for (const fx::CellView& c : fx::cellsOf(m(), a)) {
      if (c.address[0] != 1 || c.address[1] != 0) continue;
      const auto line = static_cast<std::size_t>(c.address[2]);
      if (out.size() < line) out.resize(line);
      out[line - 1] += c.text;
    }
    return out;
  }
  std::vector<Id> copiedFrom(Id holder) {
    std::vector<Id> out;
    for (const minihost::model::LinkId l : m().linksOfClass(holder, rel::kLinkCopiedText).vector())
      out.push_back(m().findLink(l)->target);
    return out;
  }

  std::int32_t view = 0;
  Id linkOwner = 0;
};

// The lines of the source one by one into a new text annotation, linked from the link owner with
// class 201 (and shaded) when one is given.
TEST_F(CopyTest, T3gwtxcCopiesTheLines) {
  const std::string full(132, 'W');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool linked;
  };
  const Case cases[] = {
      {"three one-part lines", {"FIRST", "SECOND LINE", "THIRD"}, false},
      {"three one-part lines, linked", {"FIRST", "SECOND LINE", "THIRD"}, true},
      {"one line", {"ONLY"}, true},
      {"a line of 132 characters", {"SHORT", full}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id source = note(fx::plainLines(c.lines, 2.5));
    const Id holder = c.linked ? linkOwner : 0;
    const std::vector<Id> before = copiedFrom(linkOwner);
    markLedger();
    log().clear();
    std::int32_t text = kUnset, err = kUnset;
    ASSERT_EQ(copy(source, holder, text, err), 0);
    EXPECT_EQ(err, 0);
    ASSERT_NE(text, 0);
    EXPECT_NE(text, source);
    EXPECT_EQ(typeOf(text), 37);
    EXPECT_EQ(textLines(text), c.lines);
    EXPECT_EQ(textLines(source), c.lines) << "the source unchanged";
    std::vector<Id> after = before;
    if (c.linked) after.push_back(text);
    EXPECT_EQ(copiedFrom(linkOwner), after);
    using Words = std::vector<std::vector<std::int64_t>>;
    Words shaded;
    for (const minihost::testing::Call& call : log().calls())
      if (call.service == "gicsha") shaded.push_back(call.ints);
    const Words expected = c.linked ? Words{{text, 0}} : Words{};
    EXPECT_EQ(shaded, expected);
    expectBalanced();
  }
}

TEST_F(CopyTest, T3gwtxcOfASourceWithoutLinesMakesNothing) {
  const Id source = m().create(37, 1);
  markModel();
  markLedger();
  std::int32_t text = kUnset, err = kUnset;
  EXPECT_EQ(copy(source, linkOwner, text, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(text, 0);
  expectModelUnchanged();
  expectBalanced();
}

// A line of two parts cannot be copied: 18100, and no copy stays (nor its link) wherever the
// line stands.
TEST_F(CopyTest, T3gwtxcRefusesALineOfTwoParts) {
  const fx::LineSpec one{{"ONE", 2.5, 0}};
  const fx::LineSpec two{{"TWO", 2.5, 0}, {" PIECES", 2.5, 0}};
  struct Case {
    const char* what;
    std::vector<fx::LineSpec> lines;
  };
  const Case cases[] = {
      {"the second line", {one, two, one}},
      {"the first line", {two, one}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id source = note(c.lines);
    markModel();
    markLedger();
    std::int32_t text = kUnset, err = kUnset;
    EXPECT_EQ(copy(source, linkOwner, text, err), 1);
    EXPECT_EQ(err, 18100);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_EQ(text, 0);
    EXPECT_EQ(copiedFrom(linkOwner), std::vector<Id>{});
    expectModelUnchanged("no copy stays");
    expectBalanced();
  }
}

TEST_F(CopyTest, T3gwtxcRefusesASourceThatIsNone) {
  markModel();
  std::int32_t text = kUnset, err = kUnset;
  EXPECT_EQ(copy(0, linkOwner, text, err), 1);
  EXPECT_EQ(err, host_code::kNoElement);
  EXPECT_EQ(text, 0);
  expectModelUnchanged();
}

// Every call failed in turn: the style-1 code, the new text 0, and the model as before: no new
// element, no link 201.
TEST_F(CopyTest, T3gwtxcFaultSweep) {
  const Id source = note(fx::plainLines({"FIRST", "SECOND LINE", "THIRD"}, 2.5));
  for (const std::int32_t code : {9999, 7, 198}) {
    SCOPED_TRACE(code);
    std::int32_t text = kUnset;
    sweepFaults(host(),
                {.routine = "t3gwtxc",
                 .call = [&](std::int32_t& err) { return copy(source, linkOwner, text, err); },
                 .check =
                     [&, code](const FaultPoint& p, int status, std::int32_t err) {
                       if (status == 0) return;
                       expectStyleOne(p, code, err);
                       EXPECT_EQ(text, 0) << p;
                       EXPECT_EQ(copiedFrom(linkOwner), std::vector<Id>{}) << p;
                     },
                 .code = code,
                 .reset =
                     [&] {
                       for (const minihost::model::LinkId l :
                            m().linksOfClass(linkOwner, rel::kLinkCopiedText).vector())
                         m().removeLink(l);
                       if (text > 0) m().erase(text);
                       text = kUnset;
                     },
                 .writes = true,
                 .afterWork = true});
  }
}

// --- A datum target made by gycte3b, relabelled -------------------------------------------------

// A datum target's annotation as gycte3b makes it carries its label in cell (1, 0, 2, 1), above
// its size cell: T3GRTGU reads and rewrites it there. Target 1 of the targets "A1", "A2" and "A3"
// of datum A removed: the labels after it move down one number.
TEST_F(FreeTextTest, ADatumTargetMadeByGycte3bIsRelabelledThroughItsCell) {
  fx::addDraftingStandards(m());
  const fx::BoxPart part = fx::addBoxPart(host());
  host().optionWord = 1;
  const Id owner = fx::addOwner(m(), kind::kSing, {part.faces[0]}, part.set, 2);
  m().setOwningSet(owner, part.set);
  fx::addDatum(m(), owner, kBaseDatum, "A");
  std::vector<Id> annotations;
  for (std::int32_t j = 1; j <= 3; ++j) {
    fx::addDatumTarget(m(), owner, 111, j, m().create(1, 1), {});
    const std::string label = "A" + std::to_string(j);
    const std::array<std::int32_t, 3> block = {1, 5, 1};
    const std::array<std::int32_t, 2> flags = {1, 1};
    const std::array<double, 2> position = {5.0 * j, 0.0};
    const std::array<std::int32_t, 8> labelLengths{};
    const FixedText<160> labels;
    const Text16 font;
    std::int32_t auxiliary = kUnset, a = 0, err = 0;
    ASSERT_EQ(minihost::svc::gycte3b(kModel, 5, block.data(), 0, 0.0, flags.data(), position.data(),
                                     0.0, 0, static_cast<std::int32_t>(label.size()), TextIn(label),
                                     0, 0.0, font, 0, labelLengths.data(), TextIn{labels.chars, 20},
                                     fx::kPlainViewFrame.data(), auxiliary, a, err),
              0)
        << err;
    EXPECT_EQ(auxiliary, 0);
    const std::int32_t number = targetNumber(111, j);
    m().link(a, rel::draftingToOwner(number), owner);
    m().link(owner, rel::ownerToDrafting(number), a);
    annotations.push_back(a);
  }
  const auto labelOf = [&](Id a) {
    const minihost::model::Cell* c = fx::cellOf(m(), a, {1, 0, 2, 1});
    return c ? c->text : std::string("-");
  };
  const auto sizeOf = [&](Id a) {
    const minihost::model::Cell* c = fx::cellOf(m(), a, {1, 0, 1, 1});
    return c ? c->text : std::string("-");
  };
  ASSERT_EQ(labelOf(annotations[1]), "A2");
  std::int32_t outcome = -1, n = -1, err = -1;
  ASSERT_EQ(module().call<exp::T3GRTGU>(kModel, owner, 1, -1, outcome, n, err), 0) << err;
  EXPECT_EQ(outcome, 1);
  std::vector<std::string> after;
  for (const Id a : annotations) after.push_back(labelOf(a));
  EXPECT_EQ(after, (std::vector<std::string>{"A1", "A1", "A2"}));
  for (const Id a : annotations) EXPECT_EQ(sizeOf(a), "") << "the size cell stays empty";
}

}  // namespace
}  // namespace gdt::test
