// The table behind work stack and array handles: slots reused, handles never.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>

#include "minihost/handle_table.hpp"

namespace minihost {
namespace {

using Table = HandleTable<int>;

std::int32_t slotOf(std::int32_t handle) { return handle & Table::kSlotMask; }

// One slot serves item after item until its generations are used up; the next item takes
// another slot, and no handle comes twice.
TEST(HandleTable, ASlotRetiresAfterItsLastGeneration) {
  Table t(false);
  std::set<std::int32_t> given;
  for (std::int32_t i = 0; i < Table::kLastGeneration; ++i) {
    const std::int32_t h = t.keep(t.reserve());
    ASSERT_GT(h, 0);
    ASSERT_EQ(slotOf(h), 0);
    ASSERT_TRUE(given.insert(h).second);
    ASSERT_NE(t.remove(h), nullptr);
  }
  const std::int32_t next = t.keep(t.reserve());
  EXPECT_EQ(slotOf(next), 1);
  EXPECT_TRUE(given.insert(next).second);
  for (const std::int32_t h : given) EXPECT_EQ(t.find(h) != nullptr, h == next);
}

// A slot reserved and given back unkept spends no generation: the handle kept next in it is
// the one it would have had.
TEST(HandleTable, AnUnkeptReservationTakesNoHandle) {
  Table t(false), other(false);
  t.unreserve(t.reserve());
  EXPECT_EQ(t.live(), 0);
  EXPECT_EQ(t.keep(t.reserve()), other.keep(other.reserve()));
}

// Handles of tables of the two kinds never meet, slot for slot.
TEST(HandleTable, TheKindBitKeepsTwoTablesApart) {
  Table stacks(false), arrays(true);
  const std::int32_t s = stacks.keep(stacks.reserve());
  const std::int32_t a = arrays.keep(arrays.reserve());
  EXPECT_EQ(slotOf(s), slotOf(a));
  EXPECT_NE(s, a);
  EXPECT_GT(a, 0);
  EXPECT_EQ(stacks.find(a), nullptr);
  EXPECT_EQ(arrays.find(s), nullptr);
  EXPECT_EQ(arrays.remove(s), nullptr);
  EXPECT_EQ(stacks.live(), 1);
}

// With every slot index live no handle is given: the service answers an allocation failure.
TEST(HandleTable, AFullTableGivesNoHandle) {
  HandleTable<char> t(true);
  std::int32_t last = 0;
  for (std::int32_t i = 0; i <= Table::kSlotMask; ++i) last = t.keep(t.reserve());
  EXPECT_GT(last, 0);
  EXPECT_EQ(t.live(), Table::kSlotMask + 1);
  EXPECT_THROW((void)t.reserve(), std::bad_alloc);
  ASSERT_NE(t.remove(last), nullptr);
  const std::int32_t again = t.keep(t.reserve());
  EXPECT_NE(again, last);
  EXPECT_EQ(slotOf(again), slotOf(last));
}

}  // namespace
}  // namespace minihost
