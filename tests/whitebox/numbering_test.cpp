// SatelliteNumber helpers: every input answers from its range or 0, never past a table.
#include <gtest/gtest.h>

#include <cstdint>

#include "gdt/numbering.hpp"

namespace gdt {
namespace {

// Type 1 accepts the sampled numbers from 1001 to 1200 whatever their last digit, so 1055 reads as
// 1. In the cases for types 2 to 6 only a number ending in 1 counts: 1201 gives 2, but 1202 gives
// 0.
TEST(SatelliteNumbers, RecordTypeAtAndBeyondEveryRangeEnd) {
  struct Case {
    std::int32_t number;
    std::int32_t type;
  };
  const Case cases[] = {
      {-1, 0},   {0, 0},    {102, 0},  {800, 0},  {801, 6},  {802, 0},  {811, 6},   {991, 6},
      {992, 0},  {1000, 0}, {1001, 1}, {1055, 1}, {1181, 1}, {1200, 1}, {1201, 2},  {1202, 0},
      {1391, 2}, {1395, 0}, {1400, 0}, {1401, 3}, {1591, 3}, {1601, 4}, {1605, 0},  {1791, 4},
      {1801, 5}, {1991, 5}, {1992, 0}, {1995, 0}, {2000, 0}, {2001, 0}, {46001, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(recordTypeOf(c.number), c.type) << c.number;
}

// Records of a type lie 10 apart: type 2 starts at 1201, so record 19 gives 1201 + 19 * 10 = 1391.
// Record 20 must give 0, since 1401 already belongs to type 3.
TEST(SatelliteNumbers, NumberOfTakesTypesTwoToSixAndTwentyRecords) {
  struct Case {
    std::int32_t type, c, number;
  };
  const Case cases[] = {
      {2, 0, 1201},  {2, 19, 1391}, {2, 20, 0},  {2, -1, 0},   {3, 0, 1401},
      {4, 19, 1791}, {5, 19, 1991}, {6, 0, 801}, {6, 19, 991}, {6, 20, 0},
      {1, 0, 0},     {0, 0, 0},     {7, 0, 0},   {-1, 3, 0},   {1000, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(numberOf(c.type, c.c), c.number) << c.type << " " << c.c;
}

// Round trip through both helpers, so a base or step changed in only one of them fails here. Type
// 1 stays out because numberOf answers 0 for it.
TEST(SatelliteNumbers, EveryNumberOfATypeReadsAsThatType) {
  for (std::int32_t type = 2; type <= 6; ++type)
    for (std::int32_t c = 0; c < kMaxRecordsOfAType; ++c)
      EXPECT_EQ(recordTypeOf(numberOf(type, c)), type) << type << " " << c;
}

}  // namespace
}  // namespace gdt
