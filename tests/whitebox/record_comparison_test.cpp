// What the definition checks share for their comparisons, run inside a check's frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "definition/record_comparison.hpp"
#include "host/work_stack.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

namespace cmp = definition::comparison;
namespace fx = minihost::testing;
using frame::Frame;
using frame::spec;
using minihost::model::Id;
// Calls the helpers of definition::comparison directly on a box part built in the test host. Each
// test opens a Frame bound to err and passes it with a Stop through the helpers, which answer
// kGoOn or kFailed. A failure is noted in the Stop, leave() or takeExit() turns it into the
// check's return value, and its code is read from err once the frame's scope has ended. Where
// markLedger() and expectBalanced() appear, they bracket the work to show that what was taken has
// been given back.
constexpr Model kModel = minihost::Host::kModel;

class RecordComparison : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
  }
  minihost::model::Model& m() { return host().model(); }
  Id sing(std::size_t face) { return fx::addOwner(m(), gdt::kind::kSing, {part.faces[face]}); }

  fx::BoxPart part;
  // Starts at -1, a value none of the tests expects, so a 0 found here must have been written by
  // the code under test.
  std::int32_t err = -1;
};

TEST_F(RecordComparison, AWarningWithATextKeepsItsLengthAndTheListGoesWithAFailure) {
  std::array<Handle, 6> h{};
  markLedger();
  {
    Frame f(spec("gt3vtf"), err);
    cmp::Warnings w({&h[0], &h[1], &h[2], &h[3], &h[4], &h[5]});
    cmp::Stop stop;
    ASSERT_EQ(w.add(f, stop, 18122, {7}, {}, "REFERENCE A", 11), kGoOn);
    ASSERT_EQ(w.add(f, stop, 18113, {1, 2}, {0.1, 0.2}), kGoOn);
    EXPECT_EQ(w.leave(f, kGoOn, stop), 0);
  }
  EXPECT_EQ(err, 0);
  const minihost::WorkStack* texts = host().stack(h[4]);
  const minihost::WorkStack* lengths = host().stack(h[5]);
  ASSERT_TRUE(texts && lengths);
  // Two warnings were added but only the first has a text, so a warning without one adds no item
  // here.
  ASSERT_EQ(texts->count(), 1);
  // Items count from 1, and a text is blank-padded to 80 characters: 11 of its own and 69 blanks.
  // The padding hides where the text ended, so the length is kept in a separate list.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(texts->item(1)), 80),
            "REFERENCE A" + std::string(69, ' '));
  std::int32_t length = 0;
  std::memcpy(&length, lengths->item(1), 4);
  EXPECT_EQ(length, 11);
  EXPECT_EQ(host().stack(h[3])->count(), 2);
  // After a successful leave() the lists belong to the caller, who has to free them before the
  // ledger can balance.
  for (Handle s : h) host().freeStack(s);
  expectBalanced("the list handed over");

  // A check that stops after its warnings hands back no list.
  {
    Frame f(spec("gt3vtf"), err);
    cmp::Warnings w({&h[0], &h[1], &h[2], &h[3], &h[4], &h[5]});
    cmp::Stop stop;
    ASSERT_EQ(w.add(f, stop, 18122, {7}, {}, "REFERENCE A", 11), kGoOn);
    EXPECT_EQ(stop.own(18104), kFailed);
    EXPECT_EQ(stop.mapped(), kFailed);  // a later stop does not replace the first
    EXPECT_EQ(w.leave(f, kFailed, stop), 1);
  }
  // The code given to own() is the one that arrives, not the 18122 of the warning added before it.
  EXPECT_EQ(err, 18104);
  // The loop above freed the stacks through copies, so h still held the old handles when this
  // block began. Zeros here mean they were cleared, not just left alone.
  EXPECT_EQ(h, (std::array<Handle, 6>{}));
  expectBalanced("the list released");
}

TEST_F(RecordComparison, ARecordReadsWhatItDoesNotHoldAsZeroOrBlank) {
  const Id owner = sing(1);
  // The first stored integer is the subtype, so 2 goes there and the record's own integers are 11
  // and 3, numbered from 1.
  fx::writeStored(m(), owner, 1201, {2, 11, 3}, {0.4, 0.5, 0.6}, {"LABEL", "X"});
  fx::addSatellite(m(), owner, 1201);
  // With nothing but a subtype stored, every integer, real and text asked of this record falls
  // back to its default.
  fx::writeStored(m(), owner, 1211, {5}, {}, {});
  fx::addSatellite(m(), owner, 1211);
  Frame f(spec("gt3vtf"), err);
  cmp::Stop stop;
  cmp::Record full, empty;
  ASSERT_EQ(cmp::readRecord(f, stop, kModel, owner, 1201, full), kGoOn);
  ASSERT_EQ(cmp::readRecord(f, stop, kModel, owner, 1211, empty), kGoOn);
  EXPECT_EQ(full.integer(1), 11);  // the stored subtype is not a record integer
  EXPECT_EQ(full.integer(3), 0);
  EXPECT_EQ(full.real(3), 0.6);
  EXPECT_TRUE(full.textEquals(1, "LABEL"));
  EXPECT_FALSE(full.textEquals(2, "LABEL"));
  EXPECT_EQ(empty.subtype, 5);
  EXPECT_EQ(empty.integer(1), 0);
  EXPECT_EQ(empty.real(1), 0.0);
  EXPECT_EQ(empty.text(1), "        ");
  // A record without a text equals no text, not even a blank one.
  EXPECT_FALSE(empty.textEquals(1, ""));
  EXPECT_FALSE(empty.textEquals(1, "LABEL"));
  // Indexes on either side of the valid range, 0 and one past kRecordInts, also read as 0.
  EXPECT_EQ(full.integer(0), 0);
  EXPECT_EQ(full.integer(kRecordInts + 1), 0);
  EXPECT_EQ(f.done(), 0);
}

TEST_F(RecordComparison, TheWalkFindsEveryRecordOfItsTypeByItsSatellites) {
  const Id owner = sing(1);
  // Kept in a so that it can be excluded. It has the same type as the two records the walk should
  // find.
  const Id a = fx::addType2(m(), owner, 3, 1, {0, 0}, {0.3});
  fx::addType2(m(), owner, 0, 2, {0, 0}, {0.1});
  fx::addSize(m(), owner, 0, 1, {1}, 0.2, -0.1);
  fx::addType2(m(), owner, 5, 4, {0, 0}, {0.5});
  markLedger();
  Frame f(spec("gt3vtf"), err);
  cmp::Stop stop;
  cmp::Exclusions ex;
  ASSERT_EQ(ex.read(f, stop, kModel, 1, &a), kGoOn);
  cmp::RecordWalk walk(kModel, owner, 2, ex);
  ASSERT_EQ(walk.start(f, stop), kGoOn);
  std::vector<std::int32_t> numbers;
  cmp::Record r;
  // The end of the walk is reported through more, while the return value only tells success from
  // failure. r is therefore read only after more has been checked.
  for (bool more = true;;) {
    ASSERT_EQ(walk.next(f, stop, r, more), kGoOn);
    if (!more) break;
    numbers.push_back(r.number);
  }
  // The exclusion removes a and the type removes the size. The records added with 0 and 5 remain
  // as 1201 and 1251, in the order they were added.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1201, 1251}));
  EXPECT_EQ(walk.finish(f, stop), kGoOn);
  // An element without satellites: nothing to walk.
  cmp::RecordWalk none(kModel, part.top, 2, ex);
  bool more = true;
  ASSERT_EQ(none.start(f, stop), kGoOn);
  ASSERT_EQ(none.next(f, stop, r, more), kGoOn);
  EXPECT_FALSE(more);
  EXPECT_EQ(none.finish(f, stop), kGoOn);
  // Released only after both walks that were given ex have finished, and before the frame is done.
  EXPECT_EQ(ex.release(f, stop), kGoOn);
  EXPECT_EQ(f.done(), 0);
  expectBalanced();
}

TEST_F(RecordComparison, AnExclusionCountWhosePairsOverflowTheirCountIsRefused) {
  const Id owner = sing(1);
  const Id a = fx::addType2(m(), owner, 0, 1, {0, 0}, {0.3});
  markLedger();
  {
    Frame f(spec("gt3vtf"), err);
    cmp::Stop stop;
    cmp::Exclusions ex;
    // Twice this count is past the largest integer count: refused before any host call.
    const std::int32_t count = std::numeric_limits<std::int32_t>::max() / 2 + 1;
    // The count is 1073741824, and twice that is 2147483648, one more than the type can hold. Only
    // one Id lies behind &a, so the refusal must also come before the elements are read.
    EXPECT_EQ(ex.read(f, stop, kModel, count, &a), kFailed);
    EXPECT_EQ(stop.exit, cmp::Stop::Exit::Own);
    EXPECT_EQ(stop.code, 18151);
    // A refused read leaves nothing excluded, and the object can still be asked.
    EXPECT_FALSE(ex.excludes(owner, 1201));
    EXPECT_EQ(cmp::takeExit(f, stop), 1);
  }
  EXPECT_EQ(err, 18151);
  expectBalanced();
}

TEST_F(RecordComparison, TheSetIsExtendedOnceWithoutDuplicates) {
  const Id owner = part.owner;
  const Id side = sing(1), other = sing(2);
  const Id ttrs = fx::addOwner(m(), gdt::kind::kTtrs, {owner, side});
  // Related to the TTRS only: not reached, appended elements are not extended.
  const Id further = fx::addOwner(m(), gdt::kind::kTtrs, {ttrs, other});
  // Like ttrs, this has the owner as its first item. Only the mark set on the next line keeps it
  // out of both results below.
  const Id marked = fx::addOwner(m(), gdt::kind::kTtrs, {owner, other});
  m().find(marked)->mainMark = 1;
  (void)further;
  markLedger();
  Frame f(spec("gt3vtf"), err);
  cmp::Stop stop;
  cmp::ElementList set;
  ASSERT_EQ(cmp::inspectedSet(f, stop, kModel, owner, 1, set), kGoOn);
  Items<Element> ids(set.handle);
  ASSERT_EQ(ids.receive(f.status), kGoOn);
  std::int32_t n = 0;
  ASSERT_EQ(ids.push(side, n, f.status), kGoOn);  // two elements related to the same TTRS
  // The set keeps its own count beside the handle. Without this line it would not include the side
  // just pushed.
  set.count = n;
  ASSERT_EQ(cmp::extendSet(f, stop, kModel, set), kGoOn);
  std::vector<Element> items;
  for (std::int32_t i = 1; i <= set.count; ++i) {
    Element e = 0;
    ASSERT_EQ(cmp::item(f, stop, set, i, e), kGoOn);
    items.push_back(e);
  }
  EXPECT_EQ(items, (std::vector<Element>{owner, side, ttrs}));
  // The tolerances of the owner's feature: the TTRS whose first item it is, not the marked one.
  cmp::ElementList tolerances;
  ASSERT_EQ(cmp::tolerancesOn(f, stop, kModel, owner, tolerances), kGoOn);
  Element t = 0;
  ASSERT_EQ(tolerances.count, 1);
  ASSERT_EQ(cmp::item(f, stop, tolerances, 1, t), kGoOn);
  EXPECT_EQ(t, ttrs);
  // The same list object is used again, so the 0 also shows that the earlier count of 1 does not
  // linger.
  ASSERT_EQ(cmp::tolerancesOn(f, stop, kModel, side, tolerances), kGoOn);
  EXPECT_EQ(tolerances.count, 0) << "the side is the TTRS's second item";
  EXPECT_EQ(f.done(), 0);
  expectBalanced();
}

}  // namespace
}  // namespace gdt::test
