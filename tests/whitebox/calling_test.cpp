// The text helpers of the calling rule.
#include <gtest/gtest.h>

#include "gdt/calling.hpp"

namespace gdt {
namespace {

TEST(Text, ALiteralIsItsOwnLengthAFieldAllItsCharacters) {
  EXPECT_EQ(TextIn("TOLERANC").len, 8);
  const char field[8] = {'G', 'T', '3', 'R', 'T', 'O', ' ', ' '};  // no terminator
  EXPECT_EQ(TextIn::field(field).len, 8);
  EXPECT_EQ(TextIn::field(field).view(), "GT3RTO  ");
  // A field's length never depends on what it holds: zero-filled, it is still 8 characters.
  const char zeros[8] = {};
  EXPECT_EQ(TextIn::field(zeros).len, 8);
}

TEST(Text, PadCopyBlankPadsAndTruncatesToTheDeclaredLength) {
  char out[6];
  padCopy({out, 5}, "AB");
  out[5] = '|';
  EXPECT_EQ(std::string_view(out, 6), "AB   |");
  padCopy({out, 5}, "ABCDEFG");
  EXPECT_EQ(std::string_view(out, 6), "ABCDE|");
}

TEST(Text, SignificantLengthAndComparisons) {
  EXPECT_EQ(significantLength("AB  "), 2);
  EXPECT_EQ(significantLength("    "), 0);
  EXPECT_EQ(significantLength(TextIn{"x", -3}), 0);
  EXPECT_TRUE(startsWith("TOLERANC.SAT", "TOLERANC.SAT"));
  EXPECT_FALSE(startsWith("TOLERANC.SA", "TOLERANC.SAT"));  // shorter than the prefix
  EXPECT_TRUE(samePadded("AB", "AB      "));
  EXPECT_FALSE(samePadded("AB", "ABC"));
  Text8 t("TOL");
  EXPECT_EQ(t.view(), "TOL     ");
  EXPECT_EQ(t.trimmed(), "TOL");
}

}  // namespace
}  // namespace gdt
