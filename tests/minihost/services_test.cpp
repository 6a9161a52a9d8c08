// Calls the host's services directly: work stacks, work arrays, text, pools and error services.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {
namespace {

constexpr std::int32_t kMissing = 4711;  // a handle the host never gave out

// Ids 1..100, more than a stack compared in place holds; `last` makes the last one 101.
std::vector<std::int32_t> longIds(bool last) {
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 1; i <= 100; ++i) ids.push_back(i);
  // The list keeps its 100 distinct ids, so it differs from the plain one just in 101 against 100.
  // A comparison that looks at counts, or stops before the last item, would take the two for
  // equal.
  if (last) ids.back() = 101;
  return ids;
}

// Takes the list by value and turns that copy round, so the caller's list keeps its order.
std::vector<std::int32_t> reversed(std::vector<std::int32_t> ids) {
  std::reverse(ids.begin(), ids.end());
  return ids;
}

// The fixture behind all the tests below. googletest builds a new one for each test, so each
// starts with a host of its own and ledger counts can be checked as absolute numbers. The services
// take no host argument; their effects are read back through `host`.
class HostServices : public ::testing::Test {
 protected:
  Host host;
  // Shared by the tests and by the helpers below, which pass it to the services too. A test that
  // checks it must do so before the next helper call; where a code must come from one particular
  // call, a local `e` set to 0 is used instead.
  std::int32_t err = 0;

  std::int32_t newStack(std::int32_t itemSize) {
    // Must start as a handle of no live stack, since gusini reads it and refuses a live one.
    std::int32_t h = 0;
    // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and so
    // don't compile in a function that returns one. After a failure the helper goes on and returns
    // whatever `h` holds.
    EXPECT_EQ(gusini(itemSize, h, err), 0);
    return h;
  }

  // A 4-byte stack holding `ids` in order.
  std::int32_t stackOf(const std::vector<std::int32_t>& ids) {
    // An empty list gives a live stack with no items, which the comparisons with an empty side
    // rely on.
    const std::int32_t h = newStack(4);
    std::int32_t count = 0;
    // The address is that of the loop's own copy of the id, gone after each turn. That works
    // because guspus copies the item, as the PushedItems tests check.
    for (std::int32_t id : ids) EXPECT_EQ(guspus(h, &id, count, err), 0);
    return h;
  }

  std::int32_t countOf(std::int32_t h) {
    std::int32_t word = 0;
    // Starts at -1 so that a count gusinf did not write can't pass for an empty stack; idsOf then
    // reads nothing.
    std::int32_t count = -1;
    EXPECT_EQ(gusinf(h, word, count, err), 0);
    return count;
  }

  void expectRefusedByEveryStackService(std::int32_t h, std::int32_t other);

  // The first words of a stack's items.
  std::vector<std::int32_t> idsOf(std::int32_t h) {
    std::vector<std::int32_t> ids;
    // Positions run from 1 up to and including the count. The count is taken once, before the
    // first read.
    for (std::int32_t i = 1, n = countOf(h); i <= n; ++i) {
      // gusrea writes a whole item whatever the caller wants of it, so the buffer has to hold the
      // largest size the tests create, 132 bytes. With a smaller one, reading a wide stack would
      // write past its end.
      std::uint8_t item[132]{};
      EXPECT_EQ(gusrea(h, i, item, err), 0);
      std::int32_t id = 0;
      // Copied rather than read through a cast pointer, as a byte buffer promises neither the
      // alignment nor the type of an integer.
      std::memcpy(&id, item, 4);
      ids.push_back(id);
    }
    return ids;
  }
};

// --- Work stacks ------------------------------------------------------------------------------

class ValidItemSize : public HostServices, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ValidItemSize, CreatesAnEmptyStack) {
  std::int32_t h = 0;
  ASSERT_EQ(gusini(GetParam(), h, err), 0);
  EXPECT_GT(h, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(countOf(h), 0);
}

// The sizes tried are 1 and multiples of four up to 132. The refused ones further down lie around
// them: 2 and 7 are no multiples of four, 133 is one past the largest, and 0 and -4 are not
// positive.
INSTANTIATE_TEST_SUITE_P(Sizes, ValidItemSize, ::testing::Values(1, 4, 8, 12, 16, 20, 76, 80, 132));

class InvalidItemSize : public HostServices, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(InvalidItemSize, IsRefusedWithoutAStack) {
  // A value that names no live stack, so the item size is the one reason to refuse. It also shows
  // that a refused call leaves the caller's handle as it was.
  std::int32_t h = -7;
  EXPECT_EQ(gusini(GetParam(), h, err), 1);
  EXPECT_EQ(err, code::kBadItemSize);
  EXPECT_EQ(h, -7);
  EXPECT_EQ(host.ledger().stacks, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InvalidItemSize, ::testing::Values(0, 2, 7, 133, -4));

// The handle is read too: only one that names no live stack gets a new stack, so that a stack
// is never lost behind a handle written over.
TEST_F(HostServices, GusiniRefusesTheHandleOfALiveStack) {
  const std::int32_t live = stackOf({10, 20});
  const std::int32_t freed = stackOf({1});
  // Releasing leaves the number in `freed`, which then serves as a handle that was once good.
  ASSERT_EQ(gusend(freed, err), 0);
  struct Case {
    const char* what;
    std::int32_t handle;
    int status;
    std::int32_t err;
  };
  const Case cases[] = {
      {"none yet", 0, 0, 0},
      {"a freed stack", freed, 0, 0},
      {"a handle never given out", kMissing, 0, 0},
      {"a live stack", live, 1, code::kLiveHandle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, because the stacks made by accepted cases stay live: the count
    // goes from 1 to 4 over the first three cases.
    const std::int32_t stacks = host.ledger().stacks;
    std::int32_t h = c.handle;
    std::int32_t e = 0;
    // Size 8 is a valid one, so the outcome depends on the handle alone.
    EXPECT_EQ(gusini(8, h, e), c.status);
    EXPECT_EQ(e, c.err);
    if (c.status == 0) {
      EXPECT_EQ(host.ledger().stacks, stacks + 1);
      EXPECT_NE(h, live);
      EXPECT_EQ(countOf(h), 0);
    } else {
      EXPECT_EQ(host.ledger().stacks, stacks) << "nothing created";
      EXPECT_EQ(h, c.handle);
    }
  }
  // The refused call must not have emptied or replaced the stack whose handle it was given.
  EXPECT_EQ(idsOf(live), (std::vector<std::int32_t>{10, 20}));
}

class PushedItems : public HostServices, public ::testing::WithParamInterface<std::int32_t> {};

// Each push gives the new count; the item is copied, so the caller's buffer can be reused, and
// a read writes exactly the item size.
TEST_P(PushedItems, AreCountedCopiedAndReadBack) {
  const std::int32_t size = GetParam();
  const std::int32_t h = newStack(size);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
  for (std::int32_t k = 1; k <= 3; ++k) {
    std::fill(buffer.begin(), buffer.end(), static_cast<std::uint8_t>(k));
    // The last byte differs from the rest, so a copy that stops short shows up. With size 4 and k
    // = 2 the item is 02 02 02 42; with size 1 this byte is the whole item.
    buffer.back() = static_cast<std::uint8_t>(0x40 + k);
    std::int32_t count = 0;
    ASSERT_EQ(guspus(h, buffer.data(), count, err), 0);
    EXPECT_EQ(count, k);
  }
  // Overwrites the caller's buffer after the last push. A stack that kept the pointer instead of
  // the bytes would now read back 0xEE.
  std::fill(buffer.begin(), buffer.end(), 0xEE);

  for (std::int32_t k = 1; k <= 3; ++k) {
    // Four bytes more than the item, all 0xCC. They must still be 0xCC after the read, which shows
    // that nothing was written past the item size.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) + 4, 0xCC);
    ASSERT_EQ(gusrea(h, k, out.data(), err), 0);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(size),
                                       static_cast<std::uint8_t>(k));
    expected.back() = static_cast<std::uint8_t>(0x40 + k);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << "item " << k;
    EXPECT_EQ(std::vector<std::uint8_t>(out.end() - 4, out.end()),
              std::vector<std::uint8_t>(4, 0xCC));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PushedItems, ::testing::Values(1, 4, 8, 132));

TEST_F(HostServices, GusreaReadsOnlyWithinTheCount) {
  const std::int32_t h = stackOf({10, 20, 30});
  struct Case {
    const char* what;
    std::int32_t handle, index, status, err, item;
  };
  // Three items make 1 to 3 the valid positions; 0 and 4 are the nearest ones outside.
  const Case cases[] = {
      {"first", h, 1, 0, 0, 10},
      {"last", h, 3, 0, 0, 30},
      {"zero", h, 0, 1, code::kOutOfRange, -1},
      {"count+1", h, 4, 1, code::kOutOfRange, -1},
      {"bad handle", kMissing, 1, 1, code::kBadHandle, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t e = 0;
    // One integer is room enough, as the stack's items are 4 bytes. The cases that are refused
    // expect the -1 back, so a failed read must leave the buffer alone.
    std::int32_t item = -1;
    EXPECT_EQ(gusrea(c.handle, c.index, &item, e), c.status);
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(item, c.item);
  }
}

// The count comes third; the scratch word gets the item size, never the count.
TEST_F(HostServices, GusinfGivesTheCountAndTheItemSizeAsScratch) {
  // Size 20 and three items give two different numbers, so a service that swapped its two outputs
  // would fail here.
  const std::int32_t h = newStack(20);
  std::uint8_t item[20]{};
  std::int32_t count = 0;
  for (int k = 0; k < 3; ++k) ASSERT_EQ(guspus(h, item, count, err), 0);
  std::int32_t word = -1;
  count = -1;
  ASSERT_EQ(gusinf(h, word, count, err), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(word, 20);
  EXPECT_EQ(gusinf(kMissing, word, count, err), 1);
  EXPECT_EQ(err, code::kBadHandle);
}

TEST_F(HostServices, GuspopTakesTheLastItem) {
  const std::int32_t h = stackOf({10, 20});
  std::int32_t item = 0;
  // Neither of the flag's two values, so the 0 checked below must have been written by guspop.
  std::int32_t empty = -1;
  ASSERT_EQ(guspop(h, &item, empty, err), 0);
  EXPECT_EQ(item, 20);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(idsOf(h), std::vector<std::int32_t>{10});
}

// An empty stack is no error for guspop: status and error stay 0 and the flag alone tells. A
// caller must look at the flag before using the item, which here keeps its old 77.
TEST_F(HostServices, GuspopOnAnEmptyStackOnlySetsTheFlag) {
  const std::int32_t h = newStack(4);
  std::int32_t item = 77;
  std::int32_t empty = 0;
  EXPECT_EQ(guspop(h, &item, empty, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(item, 77);
}

TEST_F(HostServices, GusempKeepsTheHandleAndPushesRestartAtItemOne) {
  const std::int32_t h = stackOf({1, 2, 3});
  ASSERT_EQ(gusemp(h, err), 0);
  // The count is 0 but the handle still answers, unlike after gusend, where gusinf refuses it.
  EXPECT_EQ(countOf(h), 0);
  std::int32_t id = 9;
  std::int32_t count = 0;
  ASSERT_EQ(guspus(h, &id, count, err), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(idsOf(h), std::vector<std::int32_t>{9});
}

TEST_F(HostServices, AReleasedStackIsGoneForEveryService) {
  // Holds exactly {1}, because the helper compares it with that at the end.
  const std::int32_t other = stackOf({1});
  const std::int32_t h = stackOf({1});
  ASSERT_EQ(gusend(h, err), 0);
  EXPECT_EQ(host.ledger().stacks, 1);
  expectRefusedByEveryStackService(h, other);
}

// Every stack service refuses `h` with kBadHandle; `other`, a live stack holding {1}, is left as
// it was.
void HostServices::expectRefusedByEveryStackService(std::int32_t h, std::int32_t other) {
  std::int32_t item = 1;
  std::int32_t out = 0;
  std::int32_t word = 0;
  // Each entry takes its own error word and shares `item`, `out` and `word`, whose values are not
  // checked. The services with two stacks get the dead handle beside a live one, and asgusc gets
  // it once on each side, so that both arguments have to be checked.
  const std::pair<const char*, std::function<int(std::int32_t&)>> uses[] = {
      {"guspus", [&](std::int32_t& e) { return guspus(h, &item, out, e); }},
      {"gusrea", [&](std::int32_t& e) { return gusrea(h, 1, &item, e); }},
      {"gusinf", [&](std::int32_t& e) { return gusinf(h, word, out, e); }},
      {"guspop", [&](std::int32_t& e) { return guspop(h, &item, out, e); }},
      {"gusemp", [&](std::int32_t& e) { return gusemp(h, e); }},
      {"gusend twice", [&](std::int32_t& e) { return gusend(h, e); }},
      {"asguss", [&](std::int32_t& e) { return asguss(h, 1, out, e); }},
      {"asgusp", [&](std::int32_t& e) { return asgusp(h, 1, out, e); }},
      {"asgusm", [&](std::int32_t& e) { return asgusm(h, 1, &item, e); }},
      {"asgusc source", [&](std::int32_t& e) { return asgusc(h, other, e); }},
      {"asgusc target", [&](std::int32_t& e) { return asgusc(other, h, e); }},
      {"asgusx", [&](std::int32_t& e) { return asgusx(other, h, out, e); }},
      {"asgust8", [&](std::int32_t& e) { return asgust8(h, other, out, e); }},
  };
  for (const auto& [what, use] : uses) {
    SCOPED_TRACE(what);
    // Set back for each service, so a code left by the one before can't pass for this one's.
    std::int32_t e = 0;
    EXPECT_EQ(use(e), 1);
    EXPECT_EQ(e, code::kBadHandle);
  }
  // A service that changed the live stack before noticing the bad handle would be caught here, for
  // example asgusc appending to its target.
  EXPECT_EQ(idsOf(other), std::vector<std::int32_t>{1});
}

// Items of 8 bytes (id, value): only the first word is compared, the first match wins, and an
// absent key is position 0 without a failure.
TEST_F(HostServices, AsgussFindsTheFirstItemWhoseFirstWordIsTheKey) {
  const std::int32_t h = newStack(8);
  // The 5 is also a value in item 2, and 100 is nothing but a value. Key 5 must give position 1
  // and not 3, and key 100 must give 0, although both its bytes and its item are in the stack.
  const std::int32_t pairs[][2] = {{5, 100}, {7, 5}, {5, 200}};
  std::int32_t count = 0;
  for (const auto& p : pairs) ASSERT_EQ(guspus(h, p, count, err), 0);
  struct Case {
    std::int32_t key, position;
  };
  for (const Case c : {Case{5, 1}, Case{7, 2}, Case{100, 0}, Case{9, 0}}) {
    SCOPED_TRACE(c.key);
    // An absent key has to write 0 over this -1; leaving the output alone is not enough.
    std::int32_t position = -1;
    EXPECT_EQ(asguss(h, c.key, position, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(position, c.position);
  }
}

// Starting from {3}, adding 4 gives count 2. Adding 3 finds it there and gives 2 again with status
// 0, so a caller can't tell an id already present by the status.
TEST_F(HostServices, AsguspAppendsOnlyNewIdsAndGivesTheCountEitherWay) {
  const std::int32_t h = stackOf({3});
  std::int32_t count = 0;
  ASSERT_EQ(asgusp(h, 4, count, err), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(asgusp(h, 3, count, err), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(idsOf(h), (std::vector<std::int32_t>{3, 4}));
}

TEST_F(HostServices, AsgusmOverwritesTheWholeItemWithinTheCount) {
  const std::int32_t h = newStack(12);
  const std::int32_t items[][3] = {{1, 11, 111}, {2, 22, 222}, {3, 33, 333}};
  std::int32_t count = 0;
  for (const auto& it : items) ASSERT_EQ(guspus(h, it, count, err), 0);
  const std::int32_t replacement[3] = {9, 99, 999};
  ASSERT_EQ(asgusm(h, 2, replacement, err), 0);
  std::int32_t read[3]{};
  ASSERT_EQ(gusrea(h, 2, read, err), 0);
  EXPECT_EQ(std::vector<std::int32_t>(read, read + 3), (std::vector<std::int32_t>{9, 99, 999}));
  // The items on either side keep their first words, so the write started and ended at item 2.
  EXPECT_EQ(idsOf(h), (std::vector<std::int32_t>{1, 9, 3}));

  // One below the first position and one past the last of three. asgusm replaces items and does
  // not append, so count + 1 is refused.
  for (std::int32_t index : {0, 4}) {
    SCOPED_TRACE(index);
    std::int32_t e = 0;
    EXPECT_EQ(asgusm(h, index, replacement, e), 1);
    EXPECT_EQ(e, code::kOutOfRange);
  }
  EXPECT_EQ(idsOf(h), (std::vector<std::int32_t>{1, 9, 3}));
}

TEST_F(HostServices, AsguscAppendsTheSourceInOrderAndLeavesItAlone) {
  const std::int32_t source = stackOf({1, 2});
  const std::int32_t target = stackOf({9});
  ASSERT_EQ(asgusc(source, target, err), 0);
  EXPECT_EQ(idsOf(target), (std::vector<std::int32_t>{9, 1, 2}));
  EXPECT_EQ(idsOf(source), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(HostServices, AsguscRefusesStacksOfDifferentItemSizes) {
  const std::int32_t source = stackOf({1, 2});
  const std::int32_t target = newStack(8);
  EXPECT_EQ(asgusc(source, target, err), 1);
  EXPECT_EQ(err, code::kBadItemSize);
  // The refusal comes before any item is moved; the target stays empty.
  EXPECT_EQ(countOf(target), 0);
}

// Source and target are the same growing stack. The copy must stop after the two items there at
// the start, and must not depend on their bytes staying in place while the stack grows.
TEST_F(HostServices, AsguscOfAStackOntoItselfDoublesIt) {
  const std::int32_t h = stackOf({1, 2});
  ASSERT_EQ(asgusc(h, h, err), 0);
  EXPECT_EQ(idsOf(h), (std::vector<std::int32_t>{1, 2, 1, 2}));
}

TEST_F(HostServices, AsgusxGivesANewStackOfTheCommonIds) {
  const std::int32_t a = stackOf({1, 2, 3, 4});
  const std::int32_t b = stackOf({4, 9, 2});
  std::int32_t common = 0;
  ASSERT_EQ(asgusx(a, b, common, err), 0);
  EXPECT_NE(common, 0);
  EXPECT_NE(common, a);
  EXPECT_NE(common, b);
  // The order is that of `a`: 2 before 4, though `b` holds the 4 first.
  EXPECT_EQ(idsOf(common), (std::vector<std::int32_t>{2, 4}));
  // The two inputs and the result. The result is a stack of its own, which the caller has to
  // release with gusend.
  EXPECT_EQ(host.ledger().stacks, 3);
  EXPECT_EQ(idsOf(a), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

// No common id is a success with handle 0 and no new stack, so the caller has nothing to release
// and must test for 0 before using the handle.
TEST_F(HostServices, AsgusxGivesHandleZeroWhenNothingIsCommon) {
  const std::int32_t a = stackOf({1, 2});
  const std::int32_t b = stackOf({3});
  std::int32_t common = -1;
  EXPECT_EQ(asgusx(a, b, common, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(common, 0);
  EXPECT_EQ(host.ledger().stacks, 2);
}

TEST_F(HostServices, Asgust8ComparesTheIdsWhateverTheirOrder) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> a, b;
    std::int32_t same;
  };
  // The ids are compared as sets, so repeats and order don't count. In {1, 1, 2} against {1, 2, 3}
  // the counts are equal and each id of the first is in the second, yet 3 is missing from the
  // first: looking in one direction is not enough. The long lists take the other way of comparing,
  // for stacks too long to be compared in place.
  const Case cases[] = {
      {"same order", {1, 2, 3}, {1, 2, 3}, 1},
      {"other order", {1, 2, 3}, {3, 1, 2}, 1},
      {"one id differs", {1, 2, 3}, {1, 2, 4}, 0},
      {"repeats, the same ids", {1, 1, 2}, {2, 1}, 1},
      {"repeats hiding another id", {1, 1, 2}, {1, 2, 3}, 0},
      {"one more id", {1, 2}, {1, 2, 3}, 0},
      {"one fewer id", {1, 2, 3}, {3, 1}, 0},
      {"both empty", {}, {}, 1},
      {"one empty", {}, {1}, 0},
      {"the other empty", {1}, {}, 0},
      {"long, other order", longIds(false), reversed(longIds(false)), 1},
      {"long, one id differs", longIds(false), reversed(longIds(true)), 0},
      {"long against short, the same ids", longIds(false), {1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t same = -1;
    // Both stacks are made before the service runs, in either order, which makes no difference as
    // their handles are not compared. They stay live until the test's host goes.
    EXPECT_EQ(asgust8(stackOf(c.a), stackOf(c.b), same, err), 0);
    EXPECT_EQ(same, c.same);
  }
}

// Only the first word of an item counts, whatever the item size.
TEST_F(HostServices, Asgust8ComparesFirstWordsOfWiderItems) {
  const std::int32_t wide = newStack(8);
  std::int32_t count = 0;
  for (const auto& pair : {std::array<std::int32_t, 2>{2, 100}, {1, 200}, {2, 300}})
    ASSERT_EQ(guspus(wide, pair.data(), count, err), 0);
  std::int32_t same = -1;
  // The first words are 2, 1, 2, the same set as {1, 2}, although the item counts and sizes
  // differ.
  ASSERT_EQ(asgust8(wide, stackOf({1, 2}), same, err), 0);
  EXPECT_EQ(same, 1);
  // 100 is in the wide stack just as a second word, so it counts as missing there.
  ASSERT_EQ(asgust8(wide, stackOf({1, 2, 100}), same, err), 0);
  EXPECT_EQ(same, 0);
}

// Each common id once, in the order of the first stack, also for stacks longer than those
// compared in place.
TEST_F(HostServices, AsgusxGivesEachCommonIdOnceInTheFirstStacksOrder) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> a, b, common;
  };
  // Ids 100 down to 1 and then 7 once more, 101 items in all. Against {7, 300, 5, 7, 1} the 300 is
  // absent and the second 7 is dropped, which leaves {7, 5, 1} in the first stack's order.
  std::vector<std::int32_t> longB = reversed(longIds(false));
  longB.push_back(7);
  const Case cases[] = {
      {"repeats", {4, 2, 4, 9, 2}, {2, 4, 4}, {4, 2}},
      {"long second stack", {7, 300, 5, 7, 1}, longB, {7, 5, 1}},
      {"long first stack", longIds(false), {3, 1, 2}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t common = -1;
    ASSERT_EQ(asgusx(stackOf(c.a), stackOf(c.b), common, err), 0);
    EXPECT_EQ(idsOf(common), c.common);
  }
}

// --- Handles ----------------------------------------------------------------------------------

// A freed stack's slot serves the next stack, buffer and all, under a handle of its own: the
// freed handle names nothing for the services or the host, and the stack now in its slot is
// left alone.
TEST_F(HostServices, AFreedStacksSlotServesTheNextUnderANewHandle) {
  const std::int32_t freed = stackOf({1, 2, 3, 4, 5});
  // Kept past the release to recognise the slot by its address. This relies on the host leaving
  // the slot object where it is when its stack is freed.
  const WorkStack* slot = host.stack(freed);
  // Read while the stack is live and holds five items. The next one holds a single item, so a
  // capacity no smaller than this points to the old buffer.
  const std::size_t capacity = slot->bytes.capacity();
  ASSERT_EQ(gusend(freed, err), 0);
  // Holds {1} because it is passed as the live stack to the helper below.
  const std::int32_t next = stackOf({1});
  ASSERT_EQ(host.stack(next), slot) << "the freed slot is the one taken";
  EXPECT_GE(slot->bytes.capacity(), capacity) << "with its buffer";
  EXPECT_GT(next, 0);
  EXPECT_NE(next, freed);
  // The freed handle is looked up as a stack and as an array; it must name neither, even though
  // its slot is in use again.
  EXPECT_EQ(host.stack(freed), nullptr);
  EXPECT_EQ(host.array(freed), nullptr);
  expectRefusedByEveryStackService(freed, next);
  // asgusd is not among the services the helper goes through, so it is checked here.
  std::int32_t flag = -1;
  EXPECT_EQ(asgusd(freed, 1, flag, err), 1);
  EXPECT_EQ(err, code::kBadHandle);
  EXPECT_EQ(host.ledger().stacks, 1);
}

TEST_F(HostServices, AFreedArraysSlotServesTheNextUnderANewHandle) {
  std::int32_t freed = 0, next = 0;
  double* reals = nullptr;
  std::int32_t* ints = nullptr;
  ASSERT_EQ(gialr8(4, freed, reals, err), 0);
  // Leaves a value behind that would show if the slot were handed on uncleared.
  reals[3] = 2.5;
  const WorkArray* slot = host.array(freed);
  ASSERT_EQ(giares(freed, err), 0);
  // An array of another element type in the same slot. Its integers must start at 0, and the
  // vector of reals from the earlier use must be empty. `reals` is not used after giares.
  ASSERT_EQ(giali4(3, next, ints, err), 0);
  ASSERT_EQ(host.array(next), slot) << "the freed slot is the one taken";
  EXPECT_NE(next, freed);
  EXPECT_TRUE(slot->reals.empty()) << "nothing of the freed array is left";
  EXPECT_EQ(std::vector<std::int32_t>(ints, ints + 3), std::vector<std::int32_t>(3, 0));
  EXPECT_EQ(host.array(freed), nullptr);
  EXPECT_EQ(host.stack(freed), nullptr);
  std::int32_t e = 0;
  EXPECT_EQ(giares(freed, e), 1);
  EXPECT_EQ(e, code::kBadHandle);
  EXPECT_EQ(host.ledger().arrays, 1);
}

// The first stack and the first array take the first slot of their tables: their handles
// differ, and neither is taken for the other by the host or the services.
TEST_F(HostServices, AStackHandleNeverNamesAnArrayNorTheReverse) {
  const std::int32_t stack = stackOf({7});
  std::int32_t array = 0;
  std::int32_t* ints = nullptr;
  ASSERT_EQ(giali4(1, array, ints, err), 0);
  EXPECT_NE(stack, array);
  EXPECT_EQ(host.array(stack), nullptr);
  EXPECT_EQ(host.stack(array), nullptr);
  std::int32_t e = 0;
  // Each release service gets a handle of the other kind. The ledger and idsOf at the end show
  // that nothing was released by it.
  EXPECT_EQ(giares(stack, e), 1);
  EXPECT_EQ(e, code::kBadHandle);
  e = 0;
  EXPECT_EQ(gusend(array, e), 1);
  EXPECT_EQ(e, code::kBadHandle);
  std::int32_t word = 0, count = 0;
  e = 0;
  EXPECT_EQ(gusinf(array, word, count, e), 1);
  EXPECT_EQ(e, code::kBadHandle);
  // A copy, since gusini writes the new stack's handle over the one it is given; `array` still
  // holds the array's for the comparison.
  std::int32_t h = array;
  ASSERT_EQ(gusini(4, h, e), 0) << "an array handle names no live stack";
  EXPECT_NE(h, array);
  testing::Ledger held;
  // The stack made first and the one just made.
  held.stacks = 2;
  held.arrays = 1;
  EXPECT_EQ(host.ledger(), held);
  EXPECT_EQ(idsOf(stack), std::vector<std::int32_t>{7});
}

// Stacks and arrays made and freed in turn, a few live at once, far more often than one slot
// has generations: every handle is positive and given once, only the live ones name anything,
// and the ledger counts them.
TEST_F(HostServices, HandlesStayPositiveAndUniqueOverManyReuses) {
  constexpr int kRounds = 3000;
  std::set<std::int32_t> given;
  std::vector<std::int32_t> stacks, arrays;  // live
  for (int round = 0; round < kRounds; ++round) {
    const std::array<std::int32_t, 3> made = {newStack(4), newStack(8), newStack(4)};
    std::int32_t array = 0;
    std::int32_t* ints = nullptr;
    ASSERT_EQ(giali4(1, array, ints, err), 0);
    for (const std::int32_t h : {made[0], made[1], made[2], array}) {
      ASSERT_GT(h, 0);
      // The set keeps freed handles as well, so a number that comes back at any later time fails
      // here, not just one given to two live objects.
      ASSERT_TRUE(given.insert(h).second) << "handle " << h << " given twice";
    }
    // One of the three stacks stays, which one changing with the round; every other array goes.
    for (std::size_t i = 0; i < made.size(); ++i) {
      // Round 0 keeps the first stack, round 1 the second, round 2 the third, and so on. The freed
      // slots thus change place instead of following one fixed pattern.
      if (i == static_cast<std::size_t>(round % 3)) stacks.push_back(made[i]);
      else ASSERT_EQ(gusend(made[i], err), 0);
    }
    if (round % 2 == 0) ASSERT_EQ(giares(array, err), 0);
    else arrays.push_back(array);
    // Every so often all stacks go.
    if (round % 500 == 499) {
      for (const std::int32_t h : stacks) ASSERT_EQ(gusend(h, err), 0);
      // From here on these handles count as dead in the checks after the loop.
      stacks.clear();
    }
  }
  // Round 2999 is the last and also one that frees all stacks, so this set is empty; the arrays of
  // the 1500 odd rounds are still live. That makes every stack handle a dead one in the checks
  // below.
  const std::set<std::int32_t> liveStacks(stacks.begin(), stacks.end());
  const std::set<std::int32_t> liveArrays(arrays.begin(), arrays.end());
  // Each handle is tried in both tables, so a stack's handle that named an array, or the reverse,
  // would fail as well.
  for (const std::int32_t h : given) {
    EXPECT_EQ(host.stack(h) != nullptr, liveStacks.count(h) == 1) << "handle " << h;
    EXPECT_EQ(host.array(h) != nullptr, liveArrays.count(h) == 1) << "handle " << h;
  }
  EXPECT_EQ(host.ledger().stacks, static_cast<std::int32_t>(stacks.size()));
  EXPECT_EQ(host.ledger().arrays, static_cast<std::int32_t>(arrays.size()));
}

// A stack drafted and dropped unkept takes no handle and is not counted; the next stack in its
// slot starts empty.
TEST_F(HostServices, ADroppedDraftLeavesNothing) {
  {
    // The draft ends with the inner block, without having been kept.
    Host::Draft<WorkStack> draft = host.draftStack(4);
    // Eight bytes are two items of this stack. Were they left in the slot, the new stack below
    // would report a count of 2 instead of 0.
    draft.item().bytes.assign(8, 0xAB);
    EXPECT_EQ(host.ledger().stacks, 0);
  }
  EXPECT_EQ(host.ledger().stacks, 0);
  const std::int32_t h = newStack(4);
  EXPECT_EQ(countOf(h), 0);
}

// --- Work arrays ------------------------------------------------------------------------------

TEST_F(HostServices, WorkArraysStartZeroOrBlankAndAreUsableThroughTheirPointer) {
  std::int32_t hi = 0, hr = 0, hc = 0;
  std::int32_t* ints = nullptr;
  double* reals = nullptr;
  char* chars = nullptr;
  ASSERT_EQ(giali4(5, hi, ints, err), 0);
  ASSERT_EQ(gialr8(3, hr, reals, err), 0);
  // Four elements of 16 characters, one after the other: 64 characters in all, with no terminator
  // between them to rely on.
  ASSERT_EQ(gialcn(4, 16, hc, chars, err), 0);
  EXPECT_EQ(std::vector<std::int32_t>(ints, ints + 5), std::vector<std::int32_t>(5, 0));
  EXPECT_EQ(std::vector<double>(reals, reals + 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(std::string_view(chars, 64), std::string(64, ' '));
  EXPECT_EQ(host.ledger().arrays, 3);

  ints[4] = 42;
  reals[2] = 2.5;
  // Offset 48 is 3 * 16, the start of the fourth and last element.
  std::memcpy(chars + 48, "LAST", 4);
  EXPECT_EQ(ints[4], 42);
  EXPECT_EQ(reals[2], 2.5);
  EXPECT_EQ(std::string_view(chars + 48, 4), "LAST");

  // The first release succeeds and the second, with the same handle, is refused. The pointers got
  // above must not be used from here on.
  for (std::int32_t h : {hi, hr, hc}) {
    EXPECT_EQ(giares(h, err), 0);
    std::int32_t e = 0;
    EXPECT_EQ(giares(h, e), 1);
    EXPECT_EQ(e, code::kBadHandle);
  }
  EXPECT_EQ(host.ledger().arrays, 0);
}

TEST_F(HostServices, WorkArraysRefuseCountsBelowOne) {
  for (std::int32_t count : {0, -1}) {
    SCOPED_TRACE(count);
    std::int32_t h = 0;
    std::int32_t* ints = nullptr;
    double* reals = nullptr;
    char* chars = nullptr;
    // One error word for each service, so that each has to set its own code; a shared one would
    // hide a service that left it alone.
    std::int32_t e1 = 0, e2 = 0, e3 = 0;
    EXPECT_EQ(giali4(count, h, ints, e1), 1);
    EXPECT_EQ(gialr8(count, h, reals, e2), 1);
    EXPECT_EQ(gialcn(count, 16, h, chars, e3), 1);
    EXPECT_EQ(std::vector<std::int32_t>({e1, e2, e3}),
              std::vector<std::int32_t>(3, code::kBadArgument));
  }
  EXPECT_EQ(host.ledger().arrays, 0);
}

TEST_F(HostServices, TheLedgerCountsLiveStacksAndArrays) {
  const std::int32_t s1 = newStack(4);
  const std::int32_t s2 = newStack(132);
  std::int32_t a = 0;
  std::int32_t* ints = nullptr;
  ASSERT_EQ(giali4(2, a, ints, err), 0);
  // The whole ledger is compared, so whatever else it counts must still be at its default.
  testing::Ledger held;
  held.stacks = 2;
  held.arrays = 1;
  EXPECT_EQ(host.ledger(), held);

  ASSERT_EQ(gusend(s1, err), 0);
  ASSERT_EQ(gusend(s2, err), 0);
  ASSERT_EQ(giares(a, err), 0);
  EXPECT_EQ(host.ledger(), testing::Ledger{});
}

// --- Text -------------------------------------------------------------------------------------

TEST_F(HostServices, CrcindFindsACharacterWithinTheFirstNOfTheSet) {
  struct Case {
    const char* what;
    gdt::TextIn set;
    std::int32_t n;
    gdt::TextIn pattern;
    std::int32_t position;
  };
  // Positions count from 1: "7" is the eighth character of the digits. The "E" is in its set, but
  // at 5, past n = 3, and so is not found.
  const Case cases[] = {
      {"digit", "0123456789", 10, "7", 8}, {"first", "IOQ", 3, "I", 1},
      {"last of n", "IOQ", 3, "Q", 3},     {"absent", "IOQ", 3, "Z", 0},
      {"beyond n", "ABCDEF", 3, "E", 0},   {"n is zero", "ABC", 0, "A", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t position = -1;
    std::int32_t e = 0;
    EXPECT_EQ(crcind(c.set, c.n, c.pattern, 1, position, e), 0);
    // Not finding the character is position 0 without an error.
    EXPECT_EQ(e, 0);
    EXPECT_EQ(position, c.position);
  }
}

TEST_F(HostServices, CrcindRefusesNBeyondTheDeclaredLength) {
  const char chars[] = "ABCD";
  std::int32_t position = -1;
  // The array does hold a D in fourth place, but the text declares three characters. The declared
  // length is the limit, and n = 4 is refused rather than cut down to 3.
  EXPECT_EQ(crcind(gdt::TextIn(chars, 3), 4, "D", 1, position, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(HostServices, CrcsupGivesTheSignificantLengthWithinTheWidth) {
  std::string label(254, ' ');
  label.replace(0, 4, "TOL1");
  // Index 199 is position 200. Over the whole width the length is 200, as the blanks between TOL1
  // and X count; within width 8 the X is out of sight and the length is 4.
  label[199] = 'X';
  const gdt::TextIn text(label.data(), 254);
  struct Case {
    const char* what;
    gdt::TextIn text;
    std::int32_t width, length;
  };
  const Case cases[] = {
      {"blanks", "        ", 8, 0},
      {"label, width 8", text, 8, 4},
      {"label, whole", text, 254, 200},
      {"width 0", text, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t length = -1;
    EXPECT_EQ(crcsup(c.text, c.width, length, err), 0);
    EXPECT_EQ(length, c.length);
  }

  std::int32_t length = -1;
  // One more than the declared 254: a width too large is an error, not a shorter look.
  EXPECT_EQ(crcsup(text, 255, length, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(HostServices, CrcfltReadsANumberWithBlanksAroundIt) {
  struct Case {
    const char* text;
    double value;
  };
  // Among the accepted forms are a leading plus, leading zeros, a point with digits on one side
  // only, and an exponent with e or E.
  const Case cases[] = {
      {"12.5", 12.5},      {"1e3", 1000.0}, {"-0.5", -0.5}, {"+3", 3.0},
      {"  42  ", 42.0},    {"5.", 5.0},     {".25", 0.25},  {"1E-2", 0.01},
      {"-1.5e+2", -150.0}, {"0", 0.0},      {"007", 7.0},   {"-.5", -0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string_view t = c.text;
    // Not a value of any case, so a call that succeeds without writing its result is noticed.
    double value = -99.0;
    std::int32_t e = 0;
    ASSERT_EQ(crcflt(static_cast<std::int32_t>(t.size()), gdt::TextIn(t), value, e), 0);
    EXPECT_EQ(e, 0);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

TEST_F(HostServices, CrcfltRefusesATextThatIsNoNumberWithValueZero) {
  // Texts without a digit, exponents without digits, and numbers followed by something else are
  // all refused. So are inf, nan and 0x10, which the C library's strtod would accept, and 1e999,
  // which is beyond the range of a double.
  for (const char* text : {"", "   ", "+", "-", ".", "1..2", "H7", "1e", "1e+", "e5", "12abc",
                           "1 2", "1,5", "inf", "nan", "0x10", "--1", "1e999", "2.5 mm"}) {
    SCOPED_TRACE(text);
    const std::string_view t = text;
    double value = -99.0;
    std::int32_t e = 0;
    EXPECT_EQ(crcflt(static_cast<std::int32_t>(t.size()), gdt::TextIn(t), value, e), 1);
    EXPECT_EQ(e, code::kNotANumber);
    // A refused text sets the value to 0 instead of leaving the -99, so a caller who ignores the
    // status doesn't go on with an old number.
    EXPECT_EQ(value, 0.0);
  }
}

// Only the first n characters count, and no more than the text declares.
TEST_F(HostServices, CrcfltReadsTheFirstNCharactersWithinTheDeclaredLength) {
  // With n = 4 the text is 12.5, with 2 it is 12, and with 5 it is 12.5X, no number. An n of 141
  // over a declared length of 4 stops at 12.5. An n of 0 is an empty text, while a negative n is a
  // bad argument.
  const char chars[] = "12.5XYZ";
  const struct {
    const char* what;
    std::int32_t n, declared;
    double value;
    std::int32_t err;
  } cases[] = {
      {"n before the letters", 4, 7, 12.5, 0},
      {"n shorter still", 2, 7, 12.0, 0},
      {"n beyond the declared length", 141, 4, 12.5, 0},
      {"n into the letters", 5, 7, 0.0, code::kNotANumber},
      {"n 0", 0, 7, 0.0, code::kNotANumber},
      {"n negative", -1, 7, 0.0, code::kBadArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double value = -99.0;
    std::int32_t e = 0;
    EXPECT_EQ(crcflt(c.n, gdt::TextIn(chars, c.declared), value, e), c.err == 0 ? 0 : 1);
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(value, c.value);
  }
  double value = -99.0;
  std::int32_t e = 0;
  // The length says 3 but there is no pointer behind it; this must be refused like an empty text,
  // without reading.
  EXPECT_EQ(crcflt(3, gdt::TextIn(nullptr, 3), value, e), 1) << "a text without characters";
  EXPECT_EQ(e, code::kNotANumber);
}

// --- Pools ------------------------------------------------------------------------------------

TEST_F(HostServices, GmupplSelectsAKnownPoolAndRefusesAnUnknownOne) {
  // A new host already has this pool; the test adds none.
  ASSERT_EQ(gmuppl("TOLERANC", err), 0);
  EXPECT_EQ(host.currentPool(), "TOLERANC");
  EXPECT_EQ(gmuppl("NOSUCHPL", err), 1);
  EXPECT_EQ(err, code::kUnknownPool);
  // Pins the number as well as the name, so giving the constant another value fails here.
  EXPECT_EQ(err, 1706);
  // A refused selection leaves the current pool as it was.
  EXPECT_EQ(host.currentPool(), "TOLERANC");
}

// A pool already current is answered from its padded name; a blank field or a longer current
// name still goes through the look-up.
TEST_F(HostServices, GmupplAnswersTheCurrentPoolAsTheLookUpDoes) {
  // One name shorter than eight characters, which a padded field has to match, and one of twelve,
  // which does not fit such a field.
  host.addPool("DRAFT");
  host.addPool("LONGPOOLNAME");
  ASSERT_EQ(gmuppl("DRAFT   ", err), 0);
  EXPECT_EQ(host.currentPool(), "DRAFT");
  EXPECT_EQ(gmuppl("DRAFT   ", err), 0);
  EXPECT_EQ(gmuppl("DRAFT", err), 0);
  EXPECT_EQ(host.currentPool(), "DRAFT");
  ASSERT_EQ(gmuppl("LONGPOOLNAME", err), 0);
  // Cleared so that the code checked next comes from the call with the blank field.
  err = 0;
  EXPECT_EQ(gmuppl("        ", err), 1);
  EXPECT_EQ(err, code::kUnknownPool);
  // These are the first eight characters of the current pool's name. A comparison of eight
  // characters alone would take it for that pool, but no pool has this name.
  EXPECT_EQ(gmuppl("LONGPOOL", err), 1);
  EXPECT_EQ(host.currentPool(), "LONGPOOLNAME");
  host.clearPools();
  // DRAFT was selected earlier in this test; once the pools are cleared it is unknown like any
  // other name.
  EXPECT_EQ(gmuppl("DRAFT   ", err), 1);
}

TEST_F(HostServices, GmuppsListsThePoolsAsEightCharacterItems) {
  host.addPool("DRAFT");
  // Listing the pools must not select one, so the current pool is compared with this at the end.
  const std::string before = host.currentPool();
  std::int32_t count = 0;
  std::int32_t list = 0;
  ASSERT_EQ(gmupps(1, count, list, err), 0);
  EXPECT_EQ(count, 2);
  std::int32_t word = 0;
  std::int32_t n = 0;
  // The list is an ordinary work stack, read with the same services as any other.
  ASSERT_EQ(gusinf(list, word, n, err), 0);
  EXPECT_EQ(word, 8);
  EXPECT_EQ(n, 2);
  // Exactly one item, with no room for a terminator, hence the views with an explicit length.
  // DRAFT comes back padded to eight with blanks.
  char name[8];
  ASSERT_EQ(gusrea(list, 1, name, err), 0);
  EXPECT_EQ(std::string_view(name, 8), "TOLERANC");
  ASSERT_EQ(gusrea(list, 2, name, err), 0);
  EXPECT_EQ(std::string_view(name, 8), "DRAFT   ");
  EXPECT_EQ(host.currentPool(), before);
  // The list counts as a live stack held by the caller, to be released with gusend like the rest.
  EXPECT_EQ(host.ledger().stacks, 1);
}

// --- Errors -----------------------------------------------------------------------------------

TEST_F(HostServices, GuersmGivesTheSeverityAndWritesWithinTheDeclaredLength) {
  struct Case {
    std::int32_t code, severity, declared;
  };
  for (const Case c : {Case{18112, 2, 35}, Case{18100, 3, 254}, Case{18100, 3, 5}}) {
    SCOPED_TRACE(c.code);
    // Eight marks beyond the declared length catch a write past the end.
    std::string buffer(static_cast<std::size_t>(c.declared) + 8, '#');
    std::int32_t severity = -1;
    std::int32_t e = 0;
    EXPECT_EQ(guersm(c.code, severity, gdt::Text(buffer.data(), c.declared), e), 0);
    EXPECT_EQ(severity, c.severity);
    // The first mark left stands right at the declared length, so the whole field was written,
    // also where the same code's message is asked for in 5 characters instead of 254.
    EXPECT_EQ(buffer.find('#'), static_cast<std::size_t>(c.declared));
    EXPECT_EQ(buffer.substr(static_cast<std::size_t>(c.declared)), std::string(8, '#'));
  }
}

TEST_F(HostServices, GueactReturnsThePreviousMode) {
  std::int32_t saved = -1;
  gueact(0, saved);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(host.errorActivation, 0);
  std::int32_t scratch = -1;
  // The mode is put back through the same service. It hands out the mode it replaces, the 0 set
  // above, which is not needed and goes to a variable of its own so that `saved` stays intact.
  gueact(saved, scratch);
  EXPECT_EQ(scratch, 0);
  EXPECT_EQ(host.errorActivation, 1);
}

}  // namespace
}  // namespace minihost::svc
