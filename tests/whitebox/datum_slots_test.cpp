// The constituent slots of a datum built from others: which elements are rated, against which
// datum-target frame, with which slot flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "definition/definition.hpp"

namespace gdt::definition {
std::ostream& operator<<(std::ostream& os, const DatumSlot& s) {
  return os << "(" << s.element << ", " << s.frameSubtype << ", " << s.flag << ")";
}
}  // namespace gdt::definition

namespace gdt::test {
namespace {

using definition::Constituent;
using definition::DatumSlot;
using definition::SlotWords;

constexpr Element kE1 = 101, kE2 = 102, kE3 = 103, kP1 = 201, kP2 = 202;

std::vector<DatumSlot> slotsOf(const SlotWords& w) {
  const definition::DatumSlots s = definition::datumSlots(w);
  return {s.slots.begin(), s.slots.begin() + s.count};
}

TEST(DatumSlots, FilledByTheOwnersFlag) {
  struct Case {
    const char* what;
    std::int32_t ownerClass, ownerFlag;
    Constituent e1, e2, e3;  // element 0 for e3: the PointedSet held two
    std::vector<DatumSlot> slots;
  };
  const Case cases[] = {
      // Flag 1, the second constituent of flag 1: the first alone against 13.
      {"1: e2 flag 1", 2, 1, {kE1, 3, 0}, {kE2, 2, 1}, {}, {{kE1, 13, 1}}},
      {"1: e2 flag 1, e1 built", 2, 1, {kE1, 3, 2}, {kE2, 2, 1}, {}, {}},
      // The first built from two: its two datums against 12 with the flags of e1 and e2, e2
      // against 11 with no flag.
      {"1: e1 built",
       2,
       1,
       {kE1, 3, 2},
       {kE2, 5, 0},
       {},
       {{kP1, 12, 1}, {kP2, 12, 1}, {kE2, 11, 0}}},
      {"1: e1 built, plain classes",
       2,
       1,
       {kE1, 2, 2},
       {kE2, 3, 0},
       {},
       {{kP1, 12, 0}, {kP2, 12, 1}, {kE2, 11, 0}}},
      {"1: e1 and e2 built", 2, 1, {kE1, 5, 2}, {kE2, 2, 2}, {}, {{kP1, 12, 1}, {kP2, 12, 0}}},
      {"1: plain", 2, 1, {kE1, 5, 0}, {kE2, 3, 0}, {}, {{kE1, 12, 1}, {kE2, 11, 1}}},
      {"1: e2 built", 2, 1, {kE1, 2, 3}, {kE2, 3, 2}, {}, {{kE1, 12, 0}}},
      // Flag 2: both against 12 only when both are cylindrical or revolute and so is the owner.
      {"2: revolute owner and pair",
       3,
       2,
       {kE1, 3, 0},
       {kE2, 5, 0},
       {},
       {{kE1, 12, 1}, {kE2, 12, 1}}},
      {"2: revolute pair, planar owner",
       2,
       2,
       {kE1, 3, 0},
       {kE2, 5, 0},
       {},
       {{kE1, 13, 1}, {kE2, 13, 1}}},
      {"2: one planar", 5, 2, {kE1, 2, 0}, {kE2, 5, 0}, {}, {{kE1, 13, 0}, {kE2, 13, 1}}},
      {"2: built constituents still rated",
       5,
       2,
       {kE1, 3, 2},
       {kE2, 3, 2},
       {},
       {{kE1, 12, 1}, {kE2, 12, 1}}},
      // Any other flag: each against 11, the built ones left out.
      {"0: two", 2, 0, {kE1, 2, 0}, {kE2, 3, 1}, {}, {{kE1, 11, 0}, {kE2, 11, 1}}},
      {"3: three",
       2,
       3,
       {kE1, 5, 0},
       {kE2, 2, 0},
       {kE3, 3, 0},
       {{kE1, 11, 1}, {kE2, 11, 0}, {kE3, 11, 1}}},
      {"3: e2 and e3 built", 2, 3, {kE1, 2, 0}, {kE2, 2, 2}, {kE3, 3, 2}, {{kE1, 11, 0}}},
      {"0: e1 built", 2, 0, {kE1, 2, 2}, {kE2, 2, 0}, {}, {{kE2, 11, 0}}},
      // A first constituent this check made and removed again takes no slot.
      {"3: association removed",
       2,
       3,
       {0, 3, 3},
       {kE2, 2, 0},
       {kE3, 5, 0},
       {{kE2, 11, 0}, {kE3, 11, 1}}},
  };
  for (const Case& c : cases) {
    SlotWords w;
    w.ownerClass = c.ownerClass;
    w.ownerFlag = c.ownerFlag;
    w.first = c.e1;
    w.second = c.e2;
    w.third = c.e3;
    w.hasThird = c.e3.element != 0;
    const bool parts = definition::slotsFromFirstsParts(w);
    EXPECT_EQ(parts, c.ownerFlag == 1 && c.e1.flag == 2 && c.e2.flag != 1) << c.what;
    if (parts) w.firstMadeOf = {kP1, kP2};
    EXPECT_EQ(definition::slotsWithThird(w), w.hasThird && c.ownerFlag != 1 && c.ownerFlag != 2)
        << c.what;
    EXPECT_EQ(slotsOf(w), c.slots) << c.what;
  }
}

// A first constituent built from fewer than two datums gives the slots it has.
TEST(DatumSlots, PartsMissing) {
  SlotWords w;
  w.ownerFlag = 1;
  w.first = {kE1, 3, 2};
  w.second = {kE2, 2, 0};
  w.firstMadeOf = {kP1, 0};
  EXPECT_EQ(slotsOf(w), (std::vector<DatumSlot>{{kP1, 12, 1}, {kE2, 11, 0}}));
  w.firstMadeOf = {};
  EXPECT_EQ(slotsOf(w), (std::vector<DatumSlot>{{kE2, 11, 0}}));
}

}  // namespace
}  // namespace gdt::test
