// Calls the sibling's services of free texts and coordinate notes directly: the name record of a
// tolerance, its coordinate-note lines as record 150, the curve-support test, the coordinates a
// fixture gives an element, a datum's reference text and the PointedSet answer of a record type.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
namespace fx = testing;

// The size in bytes of one item of a line stack, and so the greatest length of a line.
constexpr std::int32_t kLine = 132;
constexpr std::int32_t kReferenceLength = 80;

// Answers come back at a fixed width filled with blanks, while the case tables hold the bare text.
// A text longer than n would be cut by the resize.
std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Members are built in the order written, after the HoledBoxFixture base: `owner` needs the base's
// `top`, and `freeText` and `datum` need `owner`. Reordering them would use an id before it is
// made.
struct TextRecords : ::testing::Test, HoledBoxFixture {
  Id owner = fx::addOwner(m, gdt::kind::kSing, {top});
  Id freeText = fx::addFreeText(m, owner, 0, 1, "P", false);
  Id datum = fx::addDatum(m, owner, gdt::kBaseDatum, "D");

  // gt3rnoa's answer, its texts read whole.
  struct Name {
    int status = -1;
    std::int32_t err = 0, count = -1, word = -1;
    std::string name, text, font;
  };
  // `lengths` are what the service is told, not the sizes of the buffers. These are 16, 16 and 20
  // characters, enough for each wrong length the tests pass, and filled with '#' so that a
  // character left alone shows.
  Name nameOf(Id tolerance, std::int32_t model = kModel,
              std::array<std::int32_t, 3> lengths = {8, 16, 16}) {
    Name r;
    std::string name(16, '#'), text(16, '#'), font(20, '#');
    r.status = gt3rnoa(model, tolerance, r.count, {name.data(), lengths[0]},
                       {text.data(), lengths[1]}, {font.data(), lengths[2]}, r.word, r.err);
    // Cut back to the 8 characters of a name; the buffer is wider just to allow for the case that
    // announces 16.
    r.name = name.substr(0, 8);
    r.text = text;
    r.font = font.substr(0, 16);
    return r;
  }

  // t3gwtx1 on `tolerance` with the given stacks.
  struct Written {
    int status = -1;
    std::int32_t err = 0;
  };
  // Hands the stack handles on as they are, so that the refusal tests can pass freed, swapped or
  // zero ones.
  Written write(Id tolerance, std::int32_t count, std::int32_t lengths, std::int32_t lines) {
    Written r;
    r.status = t3gwtx1(mh, tolerance, count, lengths, lines, r.err);
    return r;
  }

  // The texts of record 150 on `e`, back to back.
  std::string recordText(Id e) {
    std::string out;
    // The record has to exist, as m.record gives a null pointer for none. Each text is a block of
    // 8 characters without an end mark, hence the explicit length.
    for (const auto& w : m.record(e, gdt::rel::kRecordFreeText)->texts) out.append(w.data(), 8);
    return out;
  }

  // t3gqcrv's flag for `e`.
  std::int32_t curveFlag(Id e) {
    // Also expects the call to succeed, so this serves for elements that exist; the refusals call
    // t3gqcrv directly.
    std::int32_t flag = -1, code = 0;
    EXPECT_EQ(t3gqcrv(mh, e, flag, code), 0) << e << ": " << code;
    return flag;
  }

  // gt3xir's answer.
  struct Reference {
    int status = -1;
    // The length the service reports, which leaves out trailing blanks; `text` below keeps all 80
    // characters.
    std::int32_t err = 0, length = -1;
    std::string text;
  };
  // The buffer has 80 characters whatever `textLength` says, so a caller may announce fewer but
  // must not announce more.
  Reference referenceOf(Id satellite, std::int32_t textLength = kReferenceLength) {
    Reference r;
    std::string buffer(kReferenceLength, '#');
    r.status = gt3xir(mh, satellite, r.length, {buffer.data(), textLength}, r.err);
    r.text = buffer;
    return r;
  }

  // t3gqceg's answer for record type `type` (the other words as a classification gives them).
  std::int32_t answerFor(std::int32_t type) {
    // The type is the one argument that varies; the rest are held fixed so that a change in the
    // answer comes from the type or from the host's settings.
    std::int32_t answer = -1, code = 0;
    EXPECT_EQ(t3gqceg(1, 2, 220, 1, type, 1, 0, answer, code), 0);
    return answer;
  }
};

// The tests call these services directly, which would work without a registry entry, so the
// entries are checked on their own.
TEST(TextRecordsRegistry, TheFourServicesAreLive) {
  for (const char* name : {"gt3rnoa", "t3gwtx1", "t3gqcrv", "t3gqcv1"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gt3rnoa -----------------------------------------------------------------------------------

TEST_F(TextRecords, TheNameRecordGivesItsNumbersNameAndTexts) {
  // Each case needs a satellite of its own, since a record belongs to one element and a second
  // write would replace the first.
  const Id bare = fx::addFreeText(m, owner, 1, 1, "Q", false);
  const Id shortRecord = fx::addFreeText(m, owner, 2, 1, "R", false);
  const Id flagged = fx::addFreeText(m, owner, 3, 1, "S", false);
  const Id full = fx::addFreeText(m, owner, 4, 1, "T", false);
  const Id cut = fx::addFreeText(m, owner, 5, 1, "U", false);
  ASSERT_TRUE(fx::writeNameRecord(m, freeText, 3, "P$XY3", "FIRSTTEXTSIXTEEN", "CHR_QTFT", 9));
  ASSERT_TRUE(fx::writeNameRecord(m, full, -2, "ABCDEFGH", "T", "FONTNAMESIXTEEN!", 0));
  ASSERT_TRUE(fx::writeNameRecord(m, datum, 1, "DATUM", "", "", 4));
  // A record written elsewhere holding one number and two texts, one holding nothing, and one
  // holding two numbers and three texts.
  model::DataRecord one;
  // One number where a full record has two, and below two texts where it has five: the reader must
  // take what is there and leave the rest 0 or blank.
  one.ints = {5};
  one.texts = {{'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '}, {'T', 'E', 'X', 'T', '1', ' ', ' ', ' '}};
  m.writeRecord(shortRecord, gdt::rel::kRecordName, one);
  // The mark makes the record present without any content, which is a different state from `bare`,
  // where there is none. Both read as 0 and blanks.
  m.setMark(flagged, gdt::rel::kRecordName);
  model::DataRecord three;
  // The three blocks below are a name and two halves of the text, with nothing left for the font
  // name.
  three.ints = {6, 7};
  three.texts = {{'N', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                 {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
                 {'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}};
  m.writeRecord(cut, gdt::rel::kRecordName, three);
  struct Case {
    const char* what;
    Id tolerance;
    // The first number of the record is the count and the second the word. Of its texts, the first
    // block is the name, the next two the text and the last two the font name. With {6, 7} and
    // three blocks this gives count 6, word 7, a text of 16 characters and a blank font name.
    std::int32_t count;
    std::string name, text, font;
    std::int32_t word;
  } const cases[] = {
      {"a name record", freeText, 3, "P$XY3", "FIRSTTEXTSIXTEEN", "CHR_QTFT", 9},
      {"a negative first number, texts to their ends", full, -2, "ABCDEFGH", "T",
       "FONTNAMESIXTEEN!", 0},
      {"on a datum", datum, 1, "DATUM", "", "", 4},
      {"no record", bare, 0, "", "", "", 0},
      {"one number and two texts", shortRecord, 5, "NAME", "TEXT1", "", 0},
      {"a record holding nothing", flagged, 0, "", "", "", 0},
      {"three texts", cut, 6, "N", "ABCDEFGHIJKLMNOP", "", 7},
  };
  // Taken after all the records are written and compared after the loop: reading must change
  // neither the model nor the host's ledger.
  const fx::ModelSnapshot before = fx::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Name r = nameOf(c.tolerance);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.count, c.count) << c.what;
    EXPECT_EQ(r.name, padded(c.name, 8)) << c.what;
    EXPECT_EQ(r.text, padded(c.text, 16)) << c.what;
    EXPECT_EQ(r.font, padded(c.font, 16)) << c.what;
    EXPECT_EQ(r.word, c.word) << c.what;
  }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
}

TEST_F(TextRecords, TheNameRecordRefusesBadArguments) {
  ASSERT_TRUE(fx::writeNameRecord(m, freeText, 3, "P$XY3", "TEXT", "FONT", 9));
  const Id gone = fx::addFreeText(m, owner, 1, 1, "Q", false);
  // The record is written before the erase, so the failure comes from the element being gone and
  // not from a record that was missing anyway.
  ASSERT_TRUE(fx::writeNameRecord(m, gone, 3, "GONE", "TEXT", "FONT", 9));
  ASSERT_TRUE(m.erase(gone));
  struct Case {
    const char* what;
    Id tolerance;
    std::int32_t model;
    // The accepted lengths are exactly 8, 16 and 16. A longer buffer is refused just like a
    // shorter one, as the cases of 16 and 20 characters show.
    std::array<std::int32_t, 3> lengths;
    std::int32_t code;
    bool blanked;  // the texts were blanked before the failure
  } const cases[] = {
      {"element 0", 0, kModel, {8, 16, 16}, code::kNoElement, true},
      {"an id never made", 987654, kModel, {8, 16, 16}, code::kNoElement, true},
      {"an erased satellite", gone, kModel, {8, 16, 16}, code::kNoElement, true},
      {"a face", top, kModel, {8, 16, 16}, code::kBadArgument, true},
      {"the owner", owner, kModel, {8, 16, 16}, code::kBadArgument, true},
      {"no model", freeText, kNoModel, {8, 16, 16}, code::kBadModel, true},
      {"a name of 7 characters", freeText, kModel, {7, 16, 16}, code::kBadArgument, false},
      {"a name of 16 characters", freeText, kModel, {16, 16, 16}, code::kBadArgument, false},
      {"a text of 15 characters", freeText, kModel, {8, 15, 16}, code::kBadArgument, false},
      {"a font name of 20 characters", freeText, kModel, {8, 16, 20}, code::kBadArgument, false},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Name r = nameOf(c.tolerance, c.model, c.lengths);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
    // The two numbers are zeroed on either kind of failure, even where the texts are left alone.
    EXPECT_EQ(r.count, 0) << c.what;
    EXPECT_EQ(r.word, 0) << c.what;
    if (c.blanked) {
      // The 40 is 8 + 16 + 16, the three texts together.
      EXPECT_EQ(r.name + r.text + r.font, std::string(40, ' ')) << c.what;
    } else {
      EXPECT_EQ(r.name, std::string(8, '#')) << c.what << ": nothing written";
    }
  }
  std::string text(16, ' '), font(16, ' ');
  std::int32_t count = -1, word = -1, e = 0;
  // A null text with the right length of 8 is still refused, with the same code as a wrong length.
  EXPECT_EQ(
      gt3rnoa(mh, freeText, count, {nullptr, 8}, {text.data(), 16}, {font.data(), 16}, word, e), 1);
  EXPECT_EQ(e, code::kBadArgument);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
}

// The other tests build their data with writeNameRecord, so it has to turn down what a real record
// could not hold; otherwise a test might pass on a state that cannot arise.
TEST_F(TextRecords, TheNameRecordFixtureRefusesWhatGt3wnoaWouldNot) {
  EXPECT_FALSE(fx::writeNameRecord(m, top, 1, "N", "", "", 0)) << "a face";
  EXPECT_FALSE(fx::writeNameRecord(m, 0, 1, "N", "", "", 0)) << "element 0";
  EXPECT_FALSE(fx::writeNameRecord(m, freeText, 1, "NINECHARS", "", "", 0));
  EXPECT_FALSE(fx::writeNameRecord(m, freeText, 1, "N", std::string(17, 'T'), "", 0));
  EXPECT_FALSE(fx::writeNameRecord(m, freeText, 1, "N", "", std::string(17, 'F'), 0));
  // None of the refused calls above left a part of a record behind.
  EXPECT_EQ(m.record(freeText, gdt::rel::kRecordName), nullptr);
  ASSERT_TRUE(fx::writeNameRecord(m, freeText, 3, "NAME", "FIRSTTEXTSIXTEEN", "SECOND", 9));
  const model::DataRecord* r = m.record(freeText, gdt::rel::kRecordName);
  ASSERT_NE(r, nullptr);
  // The first and last numbers of the call, next to each other; the texts between them go into the
  // text blocks.
  EXPECT_EQ(r->ints, (std::vector<std::int32_t>{3, 9}));
  std::string texts;
  for (const auto& t : r->texts) texts.append(t.data(), 8);
  // Five blocks of 8: the name filled to 8, the first text of just 16, and the second filled to
  // 16, 40 characters in all.
  EXPECT_EQ(texts, "NAME    FIRSTTEXTSIXTEENSECOND          ");
}

// --- t3gwtx1 -----------------------------------------------------------------------------------

TEST_F(TextRecords, TheLinesAreWrittenAsRecord150BackToBack) {
  // The cases hold string views, so this string has to outlive them; a temporary in the table
  // would leave the view dangling.
  const std::string full(kLine, 'F');
  struct Case {
    const char* what;
    std::vector<std::string_view> lines;
    std::int32_t count;  // written of them
    std::vector<std::int32_t> lengths;
    // Lines follow each other without a gap, and blanks fill just the last block of 8. The lengths
    // 1, 7 and 7 make 15 characters, so one blank follows; 132 makes 136, which is 17 blocks. Only
    // the lengths tell where a line ends, and with none but empty lines there is no block at all.
    std::string text;  // the record's texts back to back
  } const cases[] = {
      {"two lines in one text", {"ABC", "DEFGH"}, 2, {3, 5}, "ABCDEFGH"},
      {"a header and two coordinate lines",
       {"P", "X= 1,5 ", "Y=-2,25"},
       3,
       {1, 7, 7},
       "PX= 1,5 Y=-2,25 "},
      {"one line of 132 characters", {full}, 1, {kLine}, full + std::string(4, ' ')},
      {"a line of 0 characters between two", {"AB", "", "C"}, 3, {2, 0, 1}, "ABC     "},
      {"only empty lines", {"", ""}, 2, {0, 0}, ""},
      {"the first two of three", {"ONE", "TWO", "THREE"}, 2, {3, 3}, "ONETWO  "},
  };
  for (const Case& c : cases) {
    const fx::LineStacks s = fx::newLineStacks(host, c.lines);
    // Taken once the stacks exist, so that equality after the call means the service neither freed
    // them nor left one of its own.
    const auto ledger = host.ledger();
    const Written r = write(freeText, c.count, s.lengths, s.lines);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    const model::DataRecord* rec = m.record(freeText, gdt::rel::kRecordFreeText);
    ASSERT_NE(rec, nullptr) << c.what;
    EXPECT_EQ(rec->ints, c.lengths) << c.what;
    EXPECT_TRUE(rec->r4.empty() && rec->r8.empty()) << c.what;
    EXPECT_EQ(recordText(freeText), c.text) << c.what;
    // Just the first `count` lines, as the last case offers three and has two written.
    const std::vector<std::string> expected(c.lines.begin(), c.lines.begin() + c.count);
    EXPECT_EQ(fx::freeTextLines(m, freeText), expected) << c.what;
    EXPECT_EQ(host.ledger(), ledger) << c.what << ": the stacks stay the caller's";
    EXPECT_EQ(fx::lineStackItems(host, s.count, s.lengths, s.lines),
              std::vector<std::string>(c.lines.begin(), c.lines.end()))
        << c.what << ": the stacks as they were";
    // Freed here because the service leaves them with the caller; each case makes its own pair.
    host.freeStack(s.lengths);
    host.freeStack(s.lines);
  }
}

TEST_F(TextRecords, OnlyTheFirstLengthCharactersOfALineAreWritten) {
  const fx::LineStacks s = fx::newLineStacks(host, {"AB", "CD"});
  // Characters past each length that a caller left in its lines.
  WorkStack* lines = host.stack(s.lines);
  // Item i starts at byte i times 132. Skipping its 2 true characters leaves 130 to overwrite with
  // 'Z', while the lengths stay 2. If the service judged a line by its blanks, the Zs would reach
  // the record.
  for (std::int32_t i = 0; i < 2; ++i)
    std::fill_n(lines->bytes.begin() + i * kLine + 2, kLine - 2, 'Z');
  ASSERT_EQ(write(freeText, 2, s.lengths, s.lines).status, 0);
  EXPECT_EQ(recordText(freeText), "ABCD    ");
  host.freeStack(s.lengths);
  host.freeStack(s.lines);
}

TEST_F(TextRecords, NewLinesReplaceEarlierOnesAndACountOf0LeavesNone) {
  // Three lines first, then one: a writer that did not clear the old record would leave LINES and
  // HERE behind.
  ASSERT_TRUE(fx::writeFreeTextLines(m, freeText, {"OLD", "LINES", "HERE"}));
  const fx::LineStacks s = fx::newLineStacks(host, {"NEW"});
  ASSERT_EQ(write(freeText, 1, s.lengths, s.lines).status, 0);
  EXPECT_EQ(fx::freeTextLines(m, freeText), std::vector<std::string>{"NEW"});
  // A count of 0 removes the record itself rather than storing an empty one, although the stacks
  // passed still hold a line.
  ASSERT_EQ(write(freeText, 0, s.lengths, s.lines).status, 0);
  EXPECT_EQ(m.record(freeText, gdt::rel::kRecordFreeText), nullptr);
  ASSERT_EQ(write(freeText, 0, 0, 0).status, 0) << "no stacks are read for no lines";
  EXPECT_EQ(m.record(freeText, gdt::rel::kRecordFreeText), nullptr);
  EXPECT_EQ(fx::lineStackItems(host, 1, s.lengths, s.lines), std::vector<std::string>{"NEW"});
  host.freeStack(s.lengths);
  host.freeStack(s.lines);
}

TEST_F(TextRecords, TheLinesAreRefusedWithNothingWritten) {
  // An earlier record, so that a refusal which had already cleared or begun to overwrite it would
  // show at the end.
  ASSERT_TRUE(fx::writeFreeTextLines(m, freeText, {"KEPT"}));
  const Id gone = fx::addFreeText(m, owner, 1, 1, "Q", false);
  ASSERT_TRUE(m.erase(gone));
  const fx::LineStacks s = fx::newLineStacks(host, {"ABC", "DEFGH"});
  // Good stacks of one line each, whose single length is then overwritten with 133 or -1. Just
  // that number is wrong, so the code cannot come from anything else.
  const fx::LineStacks longLine = fx::newLineStacks(host, {"ABC"});
  const fx::LineStacks negative = fx::newLineStacks(host, {"ABC"});
  const std::int32_t tooLong = kLine + 1, below = -1;
  // The stack stores its items as raw bytes, so the 4-byte length is copied over the first item.
  std::memcpy(host.stack(longLine.lengths)->bytes.data(), &tooLong, 4);
  std::memcpy(host.stack(negative.lengths)->bytes.data(), &below, 4);
  // Two items of 8 bytes, as many as the count of 2 asks for: the item size is at fault, not the
  // number of items. The stack of 80-character lines below is built the same way, with 160 bytes.
  const std::int32_t wide = host.newStack(8);
  host.stack(wide)->append("12345678abcdefgh", 16);
  const std::int32_t narrow = host.newStack(80);
  host.stack(narrow)->append(std::string(160, 'N').data(), 160);
  // A handle that was good once and is freed before use, as against 987654, which names no stack.
  const std::int32_t freed = host.newStack(4);
  host.freeStack(freed);
  struct Case {
    const char* what;
    Id tolerance;
    // The count is checked against both stacks: 3 goes beyond two lines, and 2 goes beyond
    // `longLine.lines`, which holds one, even though the length stack has enough. Swapped stacks
    // fail on their item sizes with kBadArgument.
    std::int32_t count, lengths, lines, code;
  } const cases[] = {
      {"element 0", 0, 2, s.lengths, s.lines, code::kNoElement},
      {"an id never made", 987654, 2, s.lengths, s.lines, code::kNoElement},
      {"an erased tolerance", gone, 2, s.lengths, s.lines, code::kNoElement},
      {"a face", top, 2, s.lengths, s.lines, code::kBadArgument},
      {"the owner", owner, 2, s.lengths, s.lines, code::kBadArgument},
      {"a negative count", freeText, -1, s.lengths, s.lines, code::kBadArgument},
      {"no length stack", freeText, 2, 0, s.lines, code::kBadHandle},
      {"no line stack", freeText, 2, s.lengths, 0, code::kBadHandle},
      {"a freed stack", freeText, 2, freed, s.lines, code::kBadHandle},
      {"a handle that names nothing", freeText, 2, s.lengths, 987654, code::kBadHandle},
      {"lengths of 8 bytes", freeText, 2, wide, s.lines, code::kBadArgument},
      {"lines of 80 characters", freeText, 2, s.lengths, narrow, code::kBadArgument},
      {"the stacks swapped", freeText, 2, s.lines, s.lengths, code::kBadArgument},
      {"a count beyond the stacks", freeText, 3, s.lengths, s.lines, code::kOutOfRange},
      {"a count beyond the line stack", freeText, 2, s.lengths, longLine.lines, code::kOutOfRange},
      {"a length of 133", freeText, 1, longLine.lengths, longLine.lines, code::kBadArgument},
      {"a length of -1", freeText, 1, negative.lengths, negative.lines, code::kBadArgument},
  };
  // Taken after all stacks are made and the one is freed, so the comparison at the end covers the
  // refused calls alone.
  const fx::ModelSnapshot before = fx::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Written r = write(c.tolerance, c.count, c.lengths, c.lines);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
  }
  std::int32_t e = 0;
  EXPECT_EQ(t3gwtx1(kNoModel, freeText, 2, s.lengths, s.lines, e), 1);
  EXPECT_EQ(e, code::kBadModel);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  EXPECT_EQ(fx::freeTextLines(m, freeText), std::vector<std::string>{"KEPT"});
  EXPECT_EQ(host.ledger(), ledger);
  // Eight handles; `freed` is left out, as it was given back before the cases ran.
  for (const std::int32_t h : {s.lengths, s.lines, longLine.lengths, longLine.lines,
                               negative.lengths, negative.lines, wide, narrow})
    host.freeStack(h);
}

// The fixtures that write and read records and stacks are checked by themselves here, since the
// tests above trust them for both input and expected values.
TEST_F(TextRecords, TheFreeTextRecordFixturesWriteAndReadTheStoredForm) {
  ASSERT_TRUE(fx::writeFreeTextLines(m, freeText, {"ABC", "DEFGH", "I"}));
  EXPECT_EQ(m.record(freeText, gdt::rel::kRecordFreeText)->ints,
            (std::vector<std::int32_t>{3, 5, 1}));
  // The lengths 3, 5 and 1 make 9 characters, which fill two blocks of 8 with 7 blanks at the end.
  EXPECT_EQ(recordText(freeText), "ABCDEFGHI       ");
  EXPECT_FALSE(fx::writeFreeTextLines(m, freeText, {std::string(kLine + 1, 'L')}));
  EXPECT_FALSE(fx::writeFreeTextLines(m, 0, {"A"}));
  // Lengths beyond the text: each line stops at its end.
  ASSERT_TRUE(fx::writeFreeTextRecord(m, datum, {3, 10, 4}, "ABCDEFGH"));
  // Eight characters for lengths of 3, 10 and 4: the first line takes 3, the second wants 10 and
  // gets the 5 left, and the third is empty but still counted.
  EXPECT_EQ(fx::freeTextLines(m, datum), (std::vector<std::string>{"ABC", "DEFGH", ""}));
  // An element without such a record reads as no lines, not as an error.
  EXPECT_TRUE(fx::freeTextLines(m, owner).empty());
  // Line stacks: lines cut at 132 characters, items blank past each line.
  const fx::LineStacks s = fx::newLineStacks(host, {"XY", std::string(kLine + 5, 'L')});
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(fx::lineStackItems(host, 2, s.lengths, s.lines),
            (std::vector<std::string>{"XY", std::string(kLine, 'L')}));
  const WorkStack* lines = host.stack(s.lines);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->itemSize, kLine);
  // Items count from 1, so item 1 is the first line, and it is filled with blanks to its full 132
  // characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lines->item(1)), kLine), padded("XY", kLine));
  EXPECT_TRUE(fx::lineStackItems(host, 2, s.lines, s.lengths).empty()) << "swapped";
  host.freeStack(s.lengths);
  host.freeStack(s.lines);
}

// --- t3gqcrv -----------------------------------------------------------------------------------

TEST_F(TextRecords, ACurveSupportIsALineACurveOrACircleOrASingOverOne) {
  const Id line = element(model::type::kLine);
  const Id curve = element(model::type::kCurve);
  const Id circle = element(model::type::kCircle);
  const Id point = element(model::type::kPoint);
  const Id plane = element(model::type::kPlane);
  const Id overLine = association({line});
  const Id overCircle = association({circle});
  // Two levels deep, to show that a SING is followed down through another SING to the element at
  // its end.
  const Id singOverSing = association({overCircle});
  // Both members are curves by themselves, yet the expected flag is 0: a SING stands for an
  // element just when it has a single one.
  const Id overTwo = association({line, curve});
  const Id overFace = association({cylinder});
  const Id ttrsOverLine = association(gdt::kind::kTtrs, {line});
  struct Case {
    const char* what;
    Id element;
    // Decided by type for plain elements and by the one member for a SING. A TTRS is not followed,
    // so even a line below it gives 0, and an empty SING gives 0 without failing.
    std::int32_t flag;
  } const cases[] = {
      {"a line", line, 1},
      {"a curve", curve, 1},
      {"a circle", circle, 1},
      {"a curve of type 21", element(21), 1},
      {"a curve of type 22", element(22), 1},
      {"a curve of type 23", element(23), 1},
      {"a composite curve", element(model::type::kCompositeCurve), 1},
      {"a point", point, 0},
      {"a plane", plane, 0},
      {"a face", cylinder, 0},
      {"a type 25", element(25), 0},
      {"a SING over a line", overLine, 1},
      {"a SING over a SING over a circle", singOverSing, 1},
      {"a SING over two curves", overTwo, 0},
      {"a SING over a face", overFace, 0},
      {"a TTRS over a line", ttrsOverLine, 0},
      {"an empty SING", association({}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(curveFlag(c.element), c.flag) << c.what;
}

TEST_F(TextRecords, AFixtureOverridesTheCurveSupportFlag) {
  const Id line = element(model::type::kLine);
  const Id point = element(model::type::kPoint);
  const Id overLine = association({line});
  const Id overPoint = association({point});
  const Id singOverPoint = association({overPoint});
  // Both flags go against the element's type, so the answers below can come only from the
  // override.
  ASSERT_TRUE(fx::setCurveSupport(m, line, 0));
  ASSERT_TRUE(fx::setCurveSupport(m, point, 1));
  EXPECT_EQ(curveFlag(line), 0);
  EXPECT_EQ(curveFlag(point), 1);
  EXPECT_EQ(curveFlag(overLine), 0) << "the flag of the element a SING stands for";
  EXPECT_EQ(curveFlag(singOverPoint), 1) << "read two SINGs down";
  // The flag search starts at the element asked about and stops at the first one set: 0 on
  // `overPoint` now hides the 1 on `point` beneath it.
  ASSERT_TRUE(fx::setCurveSupport(m, overPoint, 0));
  EXPECT_EQ(curveFlag(singOverPoint), 0) << "the first flag on the way down";
  ASSERT_TRUE(fx::setCurveSupport(m, overLine, 1));
  EXPECT_EQ(curveFlag(overLine), 1) << "a SING's own flag before its element's";
  // A value of -1 takes the override away, which is not the same as setting 0. The steps build on
  // each other, so both flags on this path have to go before the type counts again.
  ASSERT_TRUE(fx::setCurveSupport(m, overLine, -1));
  ASSERT_TRUE(fx::setCurveSupport(m, line, -1));
  EXPECT_EQ(curveFlag(line), 1) << "back to its type";
  EXPECT_EQ(curveFlag(overLine), 1) << "back to its element's type";
  EXPECT_FALSE(fx::setCurveSupport(m, 0, 1));
}

TEST_F(TextRecords, TheCurveSupportTestRefusesWhatIsNoElement) {
  const Id gone = element(model::type::kLine);
  // The flag is set to 1 before the erase, so an answer of 1 would mean that the override was read
  // without asking whether the element still exists.
  ASSERT_TRUE(fx::setCurveSupport(m, gone, 1));
  ASSERT_TRUE(m.erase(gone));
  struct Case {
    const char* what;
    std::int32_t model;
    Id element;
    std::int32_t code;
  } const cases[] = {
      {"element 0", kModel, 0, code::kNoElement},
      {"an unknown element", kModel, 987654, code::kNoElement},
      {"an erased line with a flag set", kModel, gone, code::kNoElement},
      {"no model", kNoModel, top, code::kBadModel},
  };
  for (const Case& c : cases) {
    std::int32_t flag = -1, e = 0;
    EXPECT_EQ(t3gqcrv(c.model, c.element, flag, e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    // The flag is cleared on failure, so a caller that ignores the status sees no curve support.
    EXPECT_EQ(flag, 0) << c.what;
  }
}

// --- t3gqcv1 -----------------------------------------------------------------------------------

TEST_F(TextRecords, TheCoordinatesAreTheOnesAFixtureSet) {
  const Id given = element(model::type::kSurface);
  const Id negative = element(model::type::kCompositeCurve);
  const Id cleared = element(model::type::kSurface);
  const Id none = element(model::type::kPoint);
  ASSERT_TRUE(fx::setCoordinates(m, given, {1.5, -2.25, 7}));
  // These numbers are exact in binary, which is why the loop below can compare them with == and no
  // tolerance.
  ASSERT_TRUE(fx::setCoordinates(m, negative, {-1e6, 0, 0.125}));
  ASSERT_TRUE(fx::setCoordinates(m, cleared, {9, 9, 9}));
  // Clearing has to bring back the state of an element that had none set, not leave zeros that
  // count as given.
  ASSERT_TRUE(fx::clearCoordinates(m, cleared));
  struct Case {
    const char* what;
    Id element;
    // The flag is what tells coordinates of 0, 0, 0 from none at all; without any the array is
    // still written, with zeros.
    std::int32_t flag;
    std::array<double, 3> xyz;
  } const cases[] = {
      {"coordinates set", given, 1, {1.5, -2.25, 7}}, {"others set", negative, 1, {-1e6, 0, 0.125}},
      {"set and cleared", cleared, 0, {0, 0, 0}},     {"none set", none, 0, {0, 0, 0}},
      {"a face, none set", top, 0, {0, 0, 0}},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  for (const Case& c : cases) {
    std::int32_t flag = -1, work = -1, e = 0;
    std::array<double, 3> xyz{-9, -9, -9};
    ASSERT_EQ(t3gqcv1(mh, c.element, flag, work, xyz.data(), e), 0) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
    // Zero in all these cases, with or without coordinates; the starting -1 shows that the service
    // writes it.
    EXPECT_EQ(work, 0) << c.what;
    EXPECT_EQ(xyz, c.xyz) << c.what;
  }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  EXPECT_FALSE(fx::setCoordinates(m, 0, {1, 2, 3}));
  EXPECT_FALSE(fx::clearCoordinates(m, 987654));
}

TEST_F(TextRecords, TheCoordinatesRefuseBadArguments) {
  const Id gone = element(model::type::kSurface);
  // Coordinates are set before the erase, so the lookup must fail on the element and not on
  // missing data.
  ASSERT_TRUE(fx::setCoordinates(m, gone, {1, 2, 3}));
  ASSERT_TRUE(m.erase(gone));
  const Id given = element(model::type::kSurface);
  ASSERT_TRUE(fx::setCoordinates(m, given, {1, 2, 3}));
  struct Case {
    const char* what;
    std::int32_t model;
    Id element;
    // When false a null pointer is passed in place of the array, for an element that does have
    // coordinates.
    bool array;
    std::int32_t code;
  } const cases[] = {
      {"element 0", kModel, 0, true, code::kNoElement},
      {"an id never made", kModel, 987654, true, code::kNoElement},
      {"an erased element with coordinates set", kModel, gone, true, code::kNoElement},
      {"no model", kNoModel, given, true, code::kBadModel},
      {"no coordinates array", kModel, given, false, code::kBadArgument},
  };
  for (const Case& c : cases) {
    std::int32_t flag = -1, work = -1, e = 0;
    std::array<double, 3> xyz{-9, -9, -9};
    EXPECT_EQ(t3gqcv1(c.model, c.element, flag, work, c.array ? xyz.data() : nullptr, e), 1)
        << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(flag, 0) << c.what;
    EXPECT_EQ(work, 0) << c.what;
    // With an array to write to, it is zeroed even though the call failed; without one there is
    // nothing to look at.
    if (c.array) {
      EXPECT_EQ(xyz, (std::array<double, 3>{0, 0, 0})) << c.what;
    }
  }
}

// --- gt3xir's reference text ---------------------------------------------------------------------

TEST_F(TextRecords, AReferenceTextSetOnADatumIsGivenInPlaceOfItsLabel) {
  const Id built = fx::addDatum(m, owner, gdt::kDatumOther, "");
  const Id longer = fx::addDatum(m, owner, gdt::kDatumSubtype13, "F");
  const Id blanks =
      fx::addDatum(m, fx::addOwner(m, gdt::kind::kSing, {cylinder}), gdt::kBaseDatum, "G");
  const Id cleared =
      fx::addDatum(m, fx::addOwner(m, gdt::kind::kSing, {cylinder}), gdt::kBaseDatum, "H");
  const Id point = element(model::type::kPoint);
  const Id target = fx::addDatumTarget(m, owner, 111, 2, point, {});
  // A check on the set-up: should the subtype come out differently, the case named for such a
  // datum would test something else, so the test stops here.
  ASSERT_EQ(sibling::subtypeOf(m, *m.find(owner), gdt::kDatumOther), 2)
      << "a datum built from other datums";
  const std::string eighty(kReferenceLength, 'R');
  ASSERT_TRUE(fx::setReferenceText(m, built, "A|B-C"));
  ASSERT_TRUE(fx::setReferenceText(m, longer, eighty));
  ASSERT_TRUE(fx::setReferenceText(m, blanks, "A|B  "));
  // Setting an empty text is not the same as clearing: this datum answers with blanks and length 0
  // in place of its label "D", while the cleared one goes back to "H".
  ASSERT_TRUE(fx::setReferenceText(m, datum, ""));
  ASSERT_TRUE(fx::setReferenceText(m, cleared, "X|Y"));
  ASSERT_TRUE(fx::clearReferenceText(m, cleared));
  ASSERT_TRUE(fx::setReferenceText(m, target, "A-B|C"));
  struct Case {
    const char* what;
    Id satellite;
    std::string text;
    // Counted to the last character that is not blank: "A|B  " gives 3. The buffer is filled to 80
    // either way, so this is how a caller finds the end of the text.
    std::int32_t length;
  } const cases[] = {
      {"a datum built from other datums", built, "A|B-C", 5},
      {"80 characters", longer, eighty, kReferenceLength},
      {"trailing blanks left out of the length", blanks, "A|B", 3},
      {"an empty text in place of a label", datum, "", 0},
      {"set and cleared: the label", cleared, "H", 1},
      {"on a datum target", target, "A-B|C", 5},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  for (const Case& c : cases) {
    const Reference r = referenceOf(c.satellite);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.length, c.length) << c.what;
    EXPECT_EQ(r.text, padded(c.text, kReferenceLength)) << c.what;
  }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  // The text's own length is still required.
  const Reference r = referenceOf(built, kReferenceLength - 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, code::kBadArgument);
}

TEST_F(TextRecords, AReferenceTextIsSetOnlyOnADatumFamilySatellite) {
  // A satellite of another family, on the same owner as the datum, so the family is what the
  // refusal depends on.
  const Id type4 = fx::addType4(m, owner, 0, 1, {0, 0, 0}, {0.1});
  // One character more than the 80 that fit; it is refused, not cut, and the label read further
  // down shows that nothing was stored.
  EXPECT_FALSE(fx::setReferenceText(m, datum, std::string(kReferenceLength + 1, 'R')));
  EXPECT_FALSE(fx::setReferenceText(m, type4, "A|B"));
  EXPECT_FALSE(fx::setReferenceText(m, freeText, "A|B"));
  EXPECT_FALSE(fx::setReferenceText(m, owner, "A|B"));
  EXPECT_FALSE(fx::setReferenceText(m, 0, "A|B"));
  EXPECT_FALSE(fx::clearReferenceText(m, type4));
  const Reference r = referenceOf(datum);
  EXPECT_EQ(r.length, 1);
  EXPECT_EQ(r.text, padded("D", kReferenceLength)) << "its label, nothing set";
  // A satellite erased with a text set, and an id never made, are no element.
  const Id gone =
      fx::addDatum(m, fx::addOwner(m, gdt::kind::kSing, {cylinder}), gdt::kBaseDatum, "Z");
  // The text is set first, so that an answer from a leftover text would show after the erase.
  ASSERT_TRUE(fx::setReferenceText(m, gone, "A|B"));
  ASSERT_TRUE(m.erase(gone));
  struct Case {
    const char* what;
    Id satellite;
  } const cases[] = {
      {"a satellite erased with a text set", gone},
      {"an id never made", 987654},
  };
  for (const Case& c : cases) {
    const Reference g = referenceOf(c.satellite);
    EXPECT_EQ(g.status, 1) << c.what;
    EXPECT_EQ(g.err, code::kNoElement) << c.what;
    EXPECT_EQ(g.length, 0) << c.what;
    EXPECT_EQ(g.text, padded("", kReferenceLength)) << c.what;
    // The fixture turns down the same elements as the service, so a text cannot be attached to an
    // id that is gone.
    EXPECT_FALSE(fx::setReferenceText(m, c.satellite, "A|B")) << c.what;
  }
}

// --- t3gqceg by record type --------------------------------------------------------------------

TEST_F(TextRecords, APointedSetAnswerSetForARecordTypeIsGivenForThatTypeAlone) {
  struct Step {
    const char* what;
    std::int32_t hostWide;
    std::vector<std::pair<std::int32_t, std::int32_t>> byType;  // set before the step
    std::vector<std::int32_t> cleared;                          // cleared before the step
    // Entry 0 is type -1, so type t sits at index t + 1. In the fifth step types 0 and 6 are newly
    // 0 while 2 and 5 keep their 0 and 7 from earlier steps, which gives {1, 0, 1, 0, 1, 1, 7, 0,
    // 1}.
    std::array<std::int32_t, 9> answers;                        // for types -1 to 7
  } const steps[] = {
      {"nothing set", 1, {}, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"type 2 answers 0", 1, {{2, 0}}, {}, {1, 1, 1, 0, 1, 1, 1, 1, 1}},
      {"the host-wide answer 0, type 5 answering 1", 0, {{5, 1}}, {}, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {"another answer for type 5", 0, {{5, 7}}, {}, {0, 0, 0, 0, 0, 0, 7, 0, 0}},
      {"types 0 and 6 set", 1, {{0, 0}, {6, 0}}, {}, {1, 0, 1, 0, 1, 1, 7, 0, 1}},
      {"types 2 and 5 cleared", 1, {}, {2, 5}, {1, 0, 1, 1, 1, 1, 1, 0, 1}},
  };
  // The answers per type pile up from step to step, so a row depends on those before it. Just the
  // host-wide answer is set afresh each time, and it serves the types without an answer of their
  // own.
  for (const Step& s : steps) {
    host.pointedSetAnswer = s.hostWide;
    for (const auto& [type, answer] : s.byType)
      ASSERT_TRUE(fx::setPointedSetAnswer(host, type, answer)) << s.what;
    for (const std::int32_t type : s.cleared)
      ASSERT_TRUE(fx::clearPointedSetAnswer(host, type)) << s.what;
    // The range goes one past the settable types 0 to 6 on either side: -1 and 7 get the host-wide
    // answer and do not fail.
    for (std::int32_t type = -1; type <= 7; ++type)
      EXPECT_EQ(answerFor(type), s.answers[static_cast<std::size_t>(type + 1)])
          << s.what << ", type " << type;
  }
  // An answer can be stored for types 0 to 6; the fixture refuses both neighbours, and refuses to
  // clear beyond the range too.
  EXPECT_FALSE(fx::setPointedSetAnswer(host, 7, 0));
  EXPECT_FALSE(fx::setPointedSetAnswer(host, -1, 0));
  EXPECT_FALSE(fx::clearPointedSetAnswer(host, 7));
}

TEST_F(TextRecords, ThePointedSetAnswerReadsTheTypeBeforeItWritesTheAnswer) {
  // An answer of 0 for type 2 differs from the number passed in, so the check below also sees
  // whether the variable was written at all.
  ASSERT_TRUE(fx::setPointedSetAnswer(host, 2, 0));
  std::int32_t word = 2, code = 0;  // the type passed and the answer written in one variable
  // Were the type taken by reference and the answer cleared first, the lookup would go to type 0
  // instead of 2, where no answer of its own is set.
  EXPECT_EQ(t3gqceg(1, 2, 220, 1, word, 1, 0, word, code), 0);
  EXPECT_EQ(word, 0);
}

}  // namespace
}  // namespace minihost::svc
