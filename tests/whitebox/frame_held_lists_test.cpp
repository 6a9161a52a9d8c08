// The frame's held lists: one resource however long, kept in a work stack or in an array, naming
// work stacks or temporary elements; freed on every exit, kept by the caller as a result,
// released early, held once, and frees that fail.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using ListOf = Frame::ListOf;
using minihost::Host;
using minihost::testing::When;

// The error exits raise this code. It differs from kDefault and kHostCode, so err alone tells
// whether the routine's own code, the default or the host's code came through.
constexpr Code kOwn = 18103;
constexpr Code kDefault = 18100;  // gt3xx2's default code
constexpr Code kHostCode = 5;     // what an injected failure reports
// The tests put three items in a list, so the fourth entry stays free and shows what happens
// beyond the length.
constexpr std::size_t kMax = 4;   // entries of an array list
// Written beside each array entry, so a count that was cleared (0) can be told from one that was
// kept (7).
constexpr std::int32_t kCount = 7;

enum class Storage : std::uint8_t { Stack, Array };
enum class Exit : std::uint8_t { Normal, Error };

// A routine's list as its caller sees it: the stack's handle, or the array, its length and its
// parallel counts.
struct List {
  // 0 means no stack. A stack handed over as a result and then freed by the frame must come back
  // as 0.
  Handle stack = 0;
  std::array<std::int32_t, kMax> entries{};
  std::array<std::int32_t, kMax> counts{};
  // Entries past the length are not part of the list. The list is held while this is still 0, so
  // the frame has to follow later changes and not take the value at the hold.
  std::int32_t length = 0;
};

// How the routine under test keeps its list.
struct Keeping {
  Storage storage = Storage::Stack;
  ListOf of = ListOf::Temporaries;
  bool result = false;      // handed over with its count
  bool withCounts = false;  // the array form with its counts
  Spec routine = spec("gt3xx2");
};

// Holds a list as `k` says in `list`, puts `items` in it (count: how many), runs `between` and
// takes `exit`.
template <class Between>
int keepsList(const Keeping& k, const std::vector<std::int32_t>& items, Exit exit, List& list,
              std::int32_t& count, std::int32_t& err, Between between) {
  Frame f(k.routine, err);
  // Reset before anything can fail, so an early exit does not leave the fixture's -1 in it.
  count = 0;
  std::int32_t n = 0;
  if (k.storage == Storage::Stack) {
    Items<std::int32_t> ids(list.stack);
    // The stack has to exist before it is held, and a failed create leaves before there is a list
    // to hold.
    if (ids.create(f.status)) return f.fail();
    // Held while still empty, so a push that fails further down leaves through f.fail() with the
    // list already in the frame's care.
    f.holdList(Host::kModel, list.stack, k.of);
    // Handing over names a list the frame already holds, so this must follow holdList; without a
    // hold it is a fault of the routine (see NotHeld).
    if (k.result) f.handOverList(list.stack, count);
    for (const std::int32_t item : items)
      if (ids.push(item, n, f.status)) return f.fail();
  } else {
    // The array is held at length 0 and filled afterwards. After three items the frame has to free
    // three, which it learns from list.length at the exit.
    f.holdList(Host::kModel, list.entries.data(), list.length, k.of,
               k.withCounts ? list.counts.data() : nullptr);
    if (k.result) f.handOverList(list.entries.data(), count);
    for (const std::int32_t item : items) {
      list.entries[static_cast<std::size_t>(n)] = item;
      list.counts[static_cast<std::size_t>(n)] = kCount;
      // Raised after the entry and its count are written, so the length covers filled entries
      // only. The first item goes to index 0 and makes the length 1.
      list.length = ++n;
    }
  }
  // Set whether or not the list is a result. Only a handed-over list lets the frame put it back to
  // 0 when the list is freed.
  count = n;
  // Runs with the list full and the frame still open. A non-zero answer takes the failure exit,
  // whatever `exit` asks for.
  if (between(f)) return f.fail();
  return exit == Exit::Error ? f.raise(kOwn) : f.done();
}

// The plain form: a `between` that does nothing and answers kGoOn, so `exit` alone decides how the
// routine leaves.
int keepsList(const Keeping& k, const std::vector<std::int32_t>& items, Exit exit, List& list,
              std::int32_t& count, std::int32_t& err) {
  return keepsList(k, items, exit, list, count, err, [](Frame&) { return kGoOn; });
}

// Overwrites item i (from 1) of the routine's list with 0.
int zeroItem(Frame& f, const Keeping& k, List& list, std::int32_t i) {
  if (k.storage == Storage::Array) {
    // Item 2 is entries[1]. The length stays as it is, so the 0 remains inside the list and the
    // frame meets it at the exit.
    list.entries[static_cast<std::size_t>(i - 1)] = 0;
    return kGoOn;
  }
  // A second Items over the same handle: it has to receive the existing stack before it can
  // overwrite an item there.
  Items<std::int32_t> ids(list.stack);
  if (ids.receive(f.status)) return kFailed;
  return ids.overwrite(i, 0, f.status);
}

// Common ground of the tests: a routine's outputs, helpers that make, look up and dispose of
// items, and a bystander element that shows whether element 0 was ever deleted. What made()
// creates must be gone by the balance check, freed by the frame or given to dispose().
class FrameHeldLists : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Only a gidelt of element 0, which deletes every temporary, would delete it.
    bystander_ = host().model().create(minihost::model::type::kPoint, 0, 0, true);
    // Comes after the bystander is made: it outlives the test body and so belongs to the starting
    // state, not to what a test has to free.
    markLedger();
  }
  void TearDown() override {
    // Checked before the base class tears down, while the host's model can still be asked.
    EXPECT_NE(host().model().find(bystander_), nullptr) << "a gidelt of element 0";
    HostTest::TearDown();
  }

  // Handles of the kind asked, as the routine's callees would have made them.
  std::vector<std::int32_t> made(ListOf of, std::size_t n = 3) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < n; ++i)
      out.push_back(of == ListOf::Stacks
                        ? host().newStack(4)
                        : host().model().create(minihost::model::type::kPoint, 0, 0, true));
    return out;
  }
  bool live(ListOf of, std::int32_t item) {
    return of == ListOf::Stacks ? host().stack(item) != nullptr
                                : host().model().find(item) != nullptr;
  }
  // The items still there, by their place in `items` (from 1).
  std::vector<int> liveAt(ListOf of, const std::vector<std::int32_t>& items) {
    // Places instead of handles make the expectations readable: if the second of three items is
    // gone, the answer is {1, 3}.
    std::vector<int> at;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (live(of, items[i])) at.push_back(static_cast<int>(i + 1));
    return at;
  }
  // Frees what is left with the caller (the test owns it).
  void dispose(ListOf of, const std::vector<std::int32_t>& items) {
    for (const std::int32_t item : items) {
      // Items already freed are passed over, so a test can hand in its whole list whatever the
      // routine did with it.
      if (!live(of, item)) continue;
      if (of == ListOf::Stacks) host().freeStack(item);
      else host().model().erase(item);
    }
  }
  // The frees of the items' kind so far.
  std::int32_t frees(ListOf of) { return log().count(of == ListOf::Stacks ? "gusend" : "gidelt"); }
  // The frees of a whole list of `n` items: each item, then its stack.
  static std::int32_t listFrees(const Keeping& k, std::int32_t n) {
    // A list's own stack goes through gusend, so it counts only when the items are stacks too.
    // Three stacks in a stack give 4 gusend; three temporaries in a stack give 3 gidelt, and the
    // gusend of their stack is not in that figure.
    return n + (k.storage == Storage::Stack && k.of == ListOf::Stacks ? 1 : 0);
  }

  // Starts at a value no test expects, so a routine that leaves err unwritten does not pass for
  // one that reported 0.
  std::int32_t err = -1;
  std::int32_t count = -1;
  List list;

 private:
  Element bystander_ = 0;
};

// --- both storages, both kinds, both exits, the result form ---------------------------------

struct ListCase {
  const char* what;
  Storage storage;
  ListOf of;
  // Whether the list is handed over; it changes the outcome on the normal exit only.
  bool result;
  Exit exit;
};

// The full product of two storages, two kinds, result or not, and two exits: 16 rows. In the four
// result rows with a normal exit the list survives; in the other twelve it is freed.
const ListCase kLists[] = {
    {"stack of temporaries, normal exit", Storage::Stack, ListOf::Temporaries, false, Exit::Normal},
    {"stack of temporaries, error exit", Storage::Stack, ListOf::Temporaries, false, Exit::Error},
    {"stack of stacks, normal exit", Storage::Stack, ListOf::Stacks, false, Exit::Normal},
    {"stack of stacks, error exit", Storage::Stack, ListOf::Stacks, false, Exit::Error},
    {"array of temporaries, normal exit", Storage::Array, ListOf::Temporaries, false, Exit::Normal},
    {"array of temporaries, error exit", Storage::Array, ListOf::Temporaries, false, Exit::Error},
    {"array of stacks, normal exit", Storage::Array, ListOf::Stacks, false, Exit::Normal},
    {"array of stacks, error exit", Storage::Array, ListOf::Stacks, false, Exit::Error},
    {"result stack of temporaries, normal exit", Storage::Stack, ListOf::Temporaries, true,
     Exit::Normal},
    {"result stack of temporaries, error exit", Storage::Stack, ListOf::Temporaries, true,
     Exit::Error},
    {"result stack of stacks, normal exit", Storage::Stack, ListOf::Stacks, true, Exit::Normal},
    {"result stack of stacks, error exit", Storage::Stack, ListOf::Stacks, true, Exit::Error},
    {"result array of temporaries, normal exit", Storage::Array, ListOf::Temporaries, true,
     Exit::Normal},
    {"result array of temporaries, error exit", Storage::Array, ListOf::Temporaries, true,
     Exit::Error},
    {"result array of stacks, normal exit", Storage::Array, ListOf::Stacks, true, Exit::Normal},
    {"result array of stacks, error exit", Storage::Array, ListOf::Stacks, true, Exit::Error},
};

class HeldLists : public FrameHeldLists, public ::testing::WithParamInterface<ListCase> {};

TEST_P(HeldLists, AreFreedOnEveryExitUnlessTheCallerKeepsThem) {
  const ListCase& c = GetParam();
  // The counts are asked for in every row; the stack form does not look at that flag.
  const Keeping k{c.storage, c.of, c.result, true};
  const std::vector<std::int32_t> items = made(c.of);
  const bool error = c.exit == Exit::Error;
  EXPECT_EQ(keepsList(k, items, c.exit, list, count, err), error ? 1 : 0);
  EXPECT_EQ(err, error ? kOwn : 0);
  // The one outcome where ownership passes to the caller: the items, their order and the counts
  // must be untouched, and the test then frees them itself.
  if (c.result && !error) {
    EXPECT_EQ(count, 3);
    EXPECT_EQ(liveAt(c.of, items), (std::vector<int>{1, 2, 3}));
    if (c.storage == Storage::Stack) {
      EXPECT_EQ(stackIds(host(), list.stack), items);
      host().freeStack(list.stack);
    } else {
      // Three entries as they were put in, and the unused fourth still 0.
      EXPECT_EQ(list.entries, (std::array<std::int32_t, kMax>{items[0], items[1], items[2], 0}));
      EXPECT_EQ(list.counts, (std::array<std::int32_t, kMax>{kCount, kCount, kCount, 0}));
    }
    // Asked before dispose(). The freeStack on the host above does not count as a gusend, so 0
    // here means that the frame freed none of the items.
    EXPECT_EQ(frees(c.of), 0);
    dispose(c.of, items);
  } else {
    EXPECT_EQ(liveAt(c.of, items), std::vector<int>{});
    // A free that fails or repeats would show here as a wrong number, even though the items are
    // gone either way.
    EXPECT_EQ(frees(c.of), listFrees(k, 3)) << "each item once";
    if (c.storage == Storage::Stack) {
      EXPECT_EQ(host().stack(list.stack), nullptr);
      // The handle is required to be 0 only when it was handed over; the other rows merely require
      // that the stack is gone.
      if (c.result) {
        EXPECT_EQ(list.stack, 0);
      }
    } else {
      // Entries and counts are cleared whether or not the array was a result, so no freed handle
      // stays readable in the caller's array.
      EXPECT_EQ(list.entries, (std::array<std::int32_t, kMax>{}));
      EXPECT_EQ(list.counts, (std::array<std::int32_t, kMax>{}));
    }
    // Without a hand-over the frame was never given `count`, and it still has the 3 that keepsList
    // put there.
    if (c.result) {
      EXPECT_EQ(count, 0);
    }
  }
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, HeldLists, ::testing::ValuesIn(kLists), ByWhat{});

TEST_F(FrameHeldLists, AnArrayListWithoutCountsFreesItsEntries) {
  const std::vector<std::int32_t> items = made(ListOf::Temporaries);
  // keepsList overwrites the first three with kCount, so the fourth is the one that keeps the -1
  // for the check below.
  list.counts.fill(-1);
  const Keeping k{Storage::Array, ListOf::Temporaries};
  EXPECT_EQ(keepsList(k, items, Exit::Normal, list, count, err), 0);
  EXPECT_EQ(liveAt(ListOf::Temporaries, items), std::vector<int>{});
  EXPECT_EQ(list.counts[3], -1) << "no counts were given";
  expectBalanced();
}

// --- an item set to 0 ------------------------------------------------------------------------

enum class Fate : std::uint8_t { FreedByTheRoutine, HandedOn };

// One item leaves the list before the exit and its place is set to 0. The remaining items must
// still be freed, and the 0 must not be taken for an element or a stack.
struct ZeroedCase {
  const char* what;
  Storage storage;
  ListOf of;
  Fate fate;  // of item 2, set to 0 in the list
  Exit exit;
};

const ZeroedCase kZeroed[] = {
    {"stack of temporaries, one deleted by the routine", Storage::Stack, ListOf::Temporaries,
     Fate::FreedByTheRoutine, Exit::Normal},
    {"stack of stacks, one freed by the routine", Storage::Stack, ListOf::Stacks,
     Fate::FreedByTheRoutine, Exit::Error},
    {"array of stacks, one freed by the routine", Storage::Array, ListOf::Stacks,
     Fate::FreedByTheRoutine, Exit::Normal},
    {"array of temporaries, one deleted by the routine", Storage::Array, ListOf::Temporaries,
     Fate::FreedByTheRoutine, Exit::Error},
    {"stack of stacks, one handed on", Storage::Stack, ListOf::Stacks, Fate::HandedOn,
     Exit::Normal},
    {"array of temporaries, one handed on", Storage::Array, ListOf::Temporaries, Fate::HandedOn,
     Exit::Normal},
    {"stack of temporaries, one handed on, error exit", Storage::Stack, ListOf::Temporaries,
     Fate::HandedOn, Exit::Error},
};

class ZeroedItems : public FrameHeldLists, public ::testing::WithParamInterface<ZeroedCase> {};

TEST_P(ZeroedItems, AreNeitherFreedAgainNorDeletedAsElementZero) {
  const ZeroedCase& c = GetParam();
  const Keeping k{c.storage, c.of};
  const std::vector<std::int32_t> items = made(c.of);
  std::int32_t out = 0;  // the item handed on
  // Passed to keepsList as `between`, so it works on the full list while the frame still holds it.
  auto takesItemTwo = [&](Frame& f) {
    const std::int32_t item = items[1];
    if (c.fate == Fate::FreedByTheRoutine) {
      // The routine frees the item itself through the same service the frame would use, so this
      // call is part of the number checked below.
      if (c.of == ListOf::Stacks ? gusend(item, f.status) : gidelt(Host::kModel, item, f.status))
        return kFailed;
      return zeroItem(f, k, list, 2);
    }
    // The item gets its own hold and hand-over before its place in the list is zeroed, so there is
    // no moment when nobody would free it. On the error exit the frame frees it through this hold
    // and sets `out` to 0.
    out = item;
    if (c.of == ListOf::Stacks) {
      f.holdStack(out);
      f.handOver(out);
    } else {
      f.holdTemporary(Host::kModel, out);
      f.handOverTemporary(out);
    }
    return zeroItem(f, k, list, 2);
  };
  const bool error = c.exit == Exit::Error;
  EXPECT_EQ(keepsList(k, items, c.exit, list, count, err, takesItemTwo), error ? 1 : 0);
  EXPECT_EQ(err, error ? kOwn : 0) << "no free failed";
  // Handing on counts only on the normal exit; on the error exit the item is freed like the rest.
  const bool handedOn = c.fate == Fate::HandedOn && !error;
  // For a stack of stacks, one freed by the routine gives 1 + 2 items + the list's stack = 4; one
  // handed on gives 2 + 1 = 3.
  EXPECT_EQ(frees(c.of), listFrees(k, handedOn ? 2 : 3)) << "each item once";
  EXPECT_EQ(liveAt(c.of, items), handedOn ? std::vector<int>{2} : std::vector<int>{});
  EXPECT_EQ(out, handedOn ? items[1] : 0);
  dispose(c.of, items);
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, ZeroedItems, ::testing::ValuesIn(kZeroed), ByWhat{});

TEST_F(FrameHeldLists, AnEntryNeverFilledIsNotDeleted) {
  const std::vector<std::int32_t> items = made(ListOf::Temporaries, 2);
  const Keeping k{Storage::Array, ListOf::Temporaries};
  // The gap sits in the middle, so skipping it must not end the walk: the length is 3, two
  // elements are deleted, and the second of them comes after the 0.
  EXPECT_EQ(keepsList(k, {items[0], 0, items[1]}, Exit::Error, list, count, err), 1);
  EXPECT_EQ(err, kOwn);
  EXPECT_EQ(frees(ListOf::Temporaries), 2);
  expectBalanced();
}

// --- frees that fail -------------------------------------------------------------------------

struct FailedFreeCase {
  const char* what;
  Storage storage;
  ListOf of;
  Exit exit;
  const char* service;  // the call that fails
  std::int32_t k;       // its k-th call
  // AfterWork: the call does its work and still reports a failure, so the item is gone. Instead:
  // the call does nothing, so the item stays and has to appear in `left`.
  When when;
  std::vector<int> left;  // the items the host kept (from 1)
};

// The rows fail each kind of call the exit makes: freeing an item, freeing the list's stack,
// reading an item, reading the list's size. One unreadable item costs that item alone, {2}; an
// unreadable size leaves all three, since none can be named.
const FailedFreeCase kFailedFrees[] = {
    {"an item's deletion fails after its work, normal exit",
     Storage::Stack,
     ListOf::Temporaries,
     Exit::Normal,
     "gidelt",
     1,
     When::AfterWork,
     {}},
    {"an item's deletion fails after its work, error exit",
     Storage::Array,
     ListOf::Temporaries,
     Exit::Error,
     "gidelt",
     1,
     When::AfterWork,
     {}},
    {"an item's deletion refused, the next ones still deleted",
     Storage::Stack,
     ListOf::Temporaries,
     Exit::Error,
     "gidelt",
     2,
     When::Instead,
     {2}},
    {"an item stack's free refused, the others freed",
     Storage::Array,
     ListOf::Stacks,
     Exit::Normal,
     "gusend",
     1,
     When::Instead,
     {1}},
    {"the list's own stack fails after its work, its items freed",
     Storage::Stack,
     ListOf::Temporaries,
     Exit::Normal,
     "gusend",
     1,
     When::AfterWork,
     {}},
    {"an item that cannot be read stays, the rest freed",
     Storage::Stack,
     ListOf::Stacks,
     Exit::Error,
     "gusrea",
     2,
     When::Instead,
     {2}},
    {"a list whose size cannot be read keeps its items, its stack freed",
     Storage::Stack,
     ListOf::Temporaries,
     Exit::Normal,
     "gusinf",
     1,
     When::Instead,
     {1, 2, 3}},
};

class FailedFrees : public FrameHeldLists, public ::testing::WithParamInterface<FailedFreeCase> {};

TEST_P(FailedFrees, GiveTheDefaultCodeAndStopNoOtherFree) {
  const FailedFreeCase& c = GetParam();
  const Keeping k{c.storage, c.of};
  const std::vector<std::int32_t> items = made(c.of);
  auto failsAtTheExit = [&](Frame&) {
    // Armed once the list is full, so the failure falls on the exit's own calls and not on the
    // filling.
    host().faults().failCall(c.service, c.k, kHostCode, false, c.when);
    return kGoOn;
  };
  EXPECT_EQ(keepsList(k, items, c.exit, list, count, err, failsAtTheExit), 1);
  // Without this, a row whose call is never reached would pass without having tested anything.
  EXPECT_TRUE(host().faults().allFired());
  // This holds on the error exit too: the routine raised 18103, but a free that failed on the way
  // out turns the answer into 18100.
  EXPECT_EQ(err, kDefault);
  ASSERT_NE(log().last("asftier"), nullptr);
  EXPECT_EQ(log().last("asftier")->code, kDefault);
  EXPECT_EQ(liveAt(c.of, items), c.left);
  if (c.storage == Storage::Stack) {
    // The list's stack must go in every row, even when its items could not be read or deleted.
    EXPECT_EQ(host().stack(list.stack), nullptr);
  }
  dispose(c.of, items);
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, FailedFrees, ::testing::ValuesIn(kFailedFrees), ByWhat{});

struct LikeAnyResourceCase {
  const char* what;
  Spec routine;
  Exit exit;
  // What err must hold both for a single held temporary and for a list whose first item fails.
  Code err;
};

// gt3xx2 maps every code to its default; gt3sts passes codes on, and its default is 4.
const LikeAnyResourceCase kLikeAnyResource[] = {
    {"style 1, normal exit", spec("gt3xx2"), Exit::Normal, kDefault},
    {"style 1, error exit", spec("gt3xx2"), Exit::Error, kDefault},
    {"passing codes, normal exit: the error exit takes the free's code", spec("gt3sts"),
     Exit::Normal, kHostCode},
    {"passing codes, error exit: the default code", spec("gt3sts"), Exit::Error, 4},
};

class LikeAnyResource : public FrameHeldLists,
                        public ::testing::WithParamInterface<LikeAnyResourceCase> {};

// Runs the same failure twice, first on an element held by itself and then on the first item of a
// list. Both are compared with the same expected code, so a list cannot drift away from the rules
// for other resources.
TEST_P(LikeAnyResource, AFailedFreeOfAnItemEndsTheExitAsOneOfAHeldTemporary) {
  const LikeAnyResourceCase& c = GetParam();
  const Element single = made(ListOf::Temporaries, 1)[0];
  auto holdsIt = [&] {
    Frame f(c.routine, err);
    f.holdTemporary(Host::kModel, single);
    return c.exit == Exit::Error ? f.raise(kOwn) : f.done();
  };
  host().faults().failCall("gidelt", 1, kHostCode, false, When::AfterWork);
  EXPECT_EQ(holdsIt(), 1);
  EXPECT_EQ(err, c.err);

  Keeping k{Storage::Stack, ListOf::Temporaries};
  k.routine = c.routine;
  // The first failure is spent; dropping it before arming the next makes the new one hit the
  // list's first item.
  host().faults().clear();
  host().faults().failCall("gidelt", 1, kHostCode, false, When::AfterWork);
  EXPECT_EQ(keepsList(k, made(ListOf::Temporaries, 2), c.exit, list, count, err), 1);
  EXPECT_EQ(err, c.err);
  // One deletion for the single element and two for the list. A 2 would mean that the list was
  // given up after its first failure.
  EXPECT_EQ(log().count("gidelt"), 3) << "the list's second item still deleted";
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, LikeAnyResource, ::testing::ValuesIn(kLikeAnyResource), ByWhat{});

// A stack of doubles is held as if it named elements. Reading such items as handles would delete
// arbitrary elements, so the frame must refuse to read them, report a failure and still free the
// stack itself.
TEST_F(FrameHeldLists, AListStackOfAnotherItemSizeFailsItsFreeAndIsStillFreed) {
  auto holdsWideList = [&] {
    Frame f(spec("gt3xx2"), err);
    Handle wide = 0;
    Items<double> values(wide);
    if (values.create(f.status)) return f.fail();
    f.holdList(Host::kModel, wide, ListOf::Temporaries);
    std::int32_t n = 0;
    if (values.push(1.0, n, f.status)) return f.fail();
    return f.done();
  };
  EXPECT_EQ(holdsWideList(), 1);
  EXPECT_EQ(err, kDefault);
  EXPECT_EQ(log().count("gusrea"), 0) << "no item of another size is read";
  EXPECT_EQ(log().count("gidelt"), 0);
  EXPECT_EQ(log().count("gusend"), 1);
  expectBalanced();
}

// The failure comes in the middle of a normal exit, from a resource held ahead of the result list.
// The routine then reports an error, so the caller must not be left with a list from a failed
// call.
TEST_F(FrameHeldLists, AFailedFreeOnTheNormalExitFreesAResultListToo) {
  const Element first = made(ListOf::Temporaries, 1)[0];
  const std::vector<std::int32_t> items = made(ListOf::Temporaries);
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    f.holdTemporary(Host::kModel, first);  // freed first, and its free fails
    Items<std::int32_t> ids(list.stack);
    if (ids.create(f.status)) return f.fail();
    f.holdList(Host::kModel, list.stack, ListOf::Temporaries);
    f.handOverList(list.stack, count);
    // The caller's own `count` runs along with the pushes, so it is already 3 when the exit
    // starts; the 0 checked below has to come from the frame.
    for (const std::int32_t item : items)
      if (ids.push(item, count, f.status)) return f.fail();
    // The first gidelt of the exit is the one for `first`, because resources are freed in the
    // order they were held.
    host().faults().failCall("gidelt", 1, kHostCode, false, When::AfterWork);
    return f.done();
  };
  EXPECT_EQ(routine(), 1);
  EXPECT_EQ(err, kDefault);
  EXPECT_EQ(list.stack, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(liveAt(ListOf::Temporaries, items), std::vector<int>{});
  expectBalanced();
}

// --- order, holding twice, a full frame ------------------------------------------------------

TEST_F(FrameHeldLists, AListIsFreedInItsPlaceItemsFirst) {
  for (const Exit exit : {Exit::Normal, Exit::Error}) {
    // Each round must see its own calls alone, or the second would find the first round's frees as
    // well.
    log().clear();
    const std::vector<std::int32_t> kept = made(ListOf::Temporaries, 2);
    auto routine = [&] {
      Frame f(spec("gt3xx2"), err);
      // The local `list` hides the fixture's member of that name; the fixture's one is not used
      // here.
      Handle before = 0, list = 0, array = 0;
      std::int32_t* values = nullptr;
      if (Items<std::int32_t>(before).create(f.status)) return f.fail();
      f.holdStack(before);
      Items<std::int32_t> ids(list);
      if (ids.create(f.status)) return f.fail();
      f.holdList(Host::kModel, list, ListOf::Temporaries);
      std::int32_t n = 0;
      for (const std::int32_t item : kept)
        if (ids.push(item, n, f.status)) return f.fail();
      // Allocated and held after the list, so the list has a neighbour on both sides in the frame.
      if (giali4(n, array, values, f.status)) return f.fail();
      f.holdArray(array);
      return exit == Exit::Error ? f.raise(kOwn) : f.done();
    };
    (void)routine();
    std::vector<std::string> frees;
    for (const auto& call : log().calls())
      if (call.service == "gusend" || call.service == "gidelt" || call.service == "giares")
        frees.push_back(call.service);
    // The order of holding, on both exits: the stack held first, the list's two items and then its
    // own stack, and the array last. The items must precede their stack, since their handles are
    // read from it.
    EXPECT_EQ(frees, (std::vector<std::string>{"gusend", "gidelt", "gidelt", "gusend", "giares"}));
  }
  expectBalanced();
}

// The ways the same stack or array can reach the frame twice. The mixed pairs matter because a
// plain stack hold knows nothing of the items in it.
enum class Again : std::uint8_t { ListTwice, StackThenList, ListThenStack, ArrayTwice };

struct HeldTwiceCase {
  const char* what;
  Again again;
};

const HeldTwiceCase kHeldTwice[] = {
    {"a stack list held twice", Again::ListTwice},
    {"a held stack then held as a list", Again::StackThenList},
    {"a stack list then held as a stack", Again::ListThenStack},
    {"an array list held twice", Again::ArrayTwice},
};

class HeldTwice : public FrameHeldLists, public ::testing::WithParamInterface<HeldTwiceCase> {};

TEST_P(HeldTwice, IsHeldAndFreedOnce) {
  const HeldTwiceCase& c = GetParam();
  const std::vector<std::int32_t> items = made(ListOf::Stacks);
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    std::int32_t n = 0;
    // Both holds pass the same array address, which is what the frame has to recognise; a second
    // entry would free the three stacks again.
    if (c.again == Again::ArrayTwice) {
      for (const std::int32_t item : items) list.entries[static_cast<std::size_t>(n++)] = item;
      list.length = n;
      f.holdList(Host::kModel, list.entries.data(), list.length, ListOf::Stacks);
      f.holdList(Host::kModel, list.entries.data(), list.length, ListOf::Stacks);
      return f.done();
    }
    Items<std::int32_t> ids(list.stack);
    if (ids.create(f.status)) return f.fail();
    // Here the later holdList must win over the plain hold, or the items would be left behind; in
    // ListThenStack the later holdStack must not take the list's items away.
    if (c.again == Again::StackThenList) f.holdStack(list.stack);
    f.holdList(Host::kModel, list.stack, ListOf::Stacks);
    if (c.again == Again::ListTwice) f.holdList(Host::kModel, list.stack, ListOf::Stacks);
    if (c.again == Again::ListThenStack) f.holdStack(list.stack);
    for (const std::int32_t item : items)
      if (ids.push(item, n, f.status)) return f.fail();
    return f.done();
  };
  EXPECT_EQ(routine(), 0);
  EXPECT_EQ(err, 0) << "no free failed";
  // Three item stacks, plus the list's own stack unless it is an array. More calls would be a
  // double free, fewer a lost item.
  EXPECT_EQ(log().count("gusend"), c.again == Again::ArrayTwice ? 3 : 4);
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, HeldTwice, ::testing::ValuesIn(kHeldTwice), ByWhat{});

// When the frame has no room left, the list cannot wait for the exit: holdList has to free it on
// the spot, items included, and make the routine fail.
TEST_F(FrameHeldLists, AFullFrameFreesAListAtOnceAndFails) {
  for (const Storage storage : {Storage::Stack, Storage::Array}) {
    const std::vector<std::int32_t> items = made(ListOf::Temporaries);
    List full;
    std::vector<int> liveAfterHold;
    auto routine = [&] {
      Frame f(spec("gt3xx2"), err);
      // These 24 held stacks use up the frame's room, so the list that follows is the one that
      // does not fit.
      for (int i = 0; i < 24; ++i) {
        Handle h = 0;
        if (Items<std::int32_t>(h).create(f.status)) return f.fail();
        f.holdStack(h);
      }
      std::int32_t n = 0;
      if (storage == Storage::Stack) {
        Items<std::int32_t> ids(full.stack);
        if (ids.create(f.status)) return f.fail();
        // The list is filled before the hold, unlike in keepsList: a refused hold frees it at
        // once, and there would be nothing left to push into.
        for (const std::int32_t item : items)
          if (ids.push(item, n, f.status)) return f.fail();
        f.holdList(Host::kModel, full.stack, ListOf::Temporaries);
      } else {
        for (const std::int32_t item : items) full.entries[static_cast<std::size_t>(n++)] = item;
        full.length = n;
        f.holdList(Host::kModel, full.entries.data(), full.length, ListOf::Temporaries);
      }
      // Taken between the hold and the exit; looking only afterwards could not tell freeing at
      // once from freeing at the exit.
      liveAfterHold = liveAt(ListOf::Temporaries, items);
      return f.done();
    };
    // The routine ends with f.done() and still has to answer 1, since holdList gives no answer and
    // the frame must remember the refusal.
    EXPECT_EQ(routine(), 1);
    EXPECT_EQ(err, kDefault);
    EXPECT_EQ(liveAfterHold, std::vector<int>{}) << "freed when it could not be held";
    expectBalanced(storage == Storage::Stack ? "stack" : "array");
  }
}

// --- releases --------------------------------------------------------------------------------

struct ReleaseCase {
  const char* what;
  Storage storage;
  ListOf of;
  bool result;
  const char* failing;  // the free that fails after its work (nullptr: none)
  Code statusWord;      // after the release
};

// A failing row uses AfterWork, so the list ends up gone in these cases as well and the rows
// differ only in what is reported.
const ReleaseCase kReleases[] = {
    {"stack of temporaries", Storage::Stack, ListOf::Temporaries, false, nullptr, 0},
    {"array of stacks", Storage::Array, ListOf::Stacks, false, nullptr, 0},
    {"a result stack taken back", Storage::Stack, ListOf::Stacks, true, nullptr, 0},
    {"a result array taken back", Storage::Array, ListOf::Temporaries, true, nullptr, 0},
    {"a failed free: the rest freed, its code in the status word", Storage::Stack,
     ListOf::Temporaries, false, "gidelt", kHostCode},
    {"a failed free of the list's stack", Storage::Stack, ListOf::Stacks, false, "gusend",
     kHostCode},
};

class Releases : public FrameHeldLists, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Releases, FreeTheListNowAndForgetIt) {
  const ReleaseCase& c = GetParam();
  const Keeping k{c.storage, c.of, c.result, true};
  const std::vector<std::int32_t> items = made(c.of);
  int answer = -1;
  std::int32_t statusWord = -1, freesAtRelease = -1;
  // The release is made in the middle of the routine, and its answer is what `between` returns: a
  // failed release sends keepsList to its failure exit, a good one lets it go on to f.done().
  auto releases = [&](Frame& f) {
    if (c.failing) host().faults().failCall(c.failing, 1, kHostCode, false, When::AfterWork);
    answer = c.storage == Storage::Stack ? f.releaseList(list.stack)
                                         : f.releaseList(list.entries.data());
    // Read before the exit. A failed free leaves the host's 5 here, while err ends as 18100
    // because gt3xx2 maps it to its default.
    statusWord = f.status;
    freesAtRelease = frees(c.of);
    return answer;
  };
  const bool fails = c.failing != nullptr;
  EXPECT_EQ(keepsList(k, items, Exit::Normal, list, count, err, releases), fails ? 1 : 0);
  EXPECT_EQ(answer, fails ? 1 : 0);
  EXPECT_EQ(statusWord, c.statusWord);
  EXPECT_EQ(err, fails ? kDefault : 0);
  // A free that fails after its work is still one call, so the number is the same in every row:
  // three, or four for a stack of stacks.
  EXPECT_EQ(freesAtRelease, listFrees(k, 3));
  // The release must also make the frame forget the list, or the exit would free it a second time.
  EXPECT_EQ(frees(c.of), freesAtRelease) << "nothing freed again at the exit";
  EXPECT_EQ(liveAt(c.of, items), std::vector<int>{});
  if (c.storage == Storage::Stack) {
    EXPECT_EQ(list.stack, 0);
  } else {
    EXPECT_EQ(list.entries, (std::array<std::int32_t, kMax>{}));
  }
  // keepsList had set `count` to 3 before the release, so the 0 shows that taking a result back
  // also withdraws its count.
  if (c.result) {
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.counts, (std::array<std::int32_t, kMax>{}));
  }
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, Releases, ::testing::ValuesIn(kReleases), ByWhat{});

enum class Misuse : std::uint8_t { ReleaseStack, ReleaseArray, HandOverStack, HandOverArray };

struct NotHeldCase {
  const char* what;
  Misuse misuse;
};

// Each call names a list that exists but was never given to this frame, in both storages.
const NotHeldCase kNotHeld[] = {
    {"releasing a stack list not held", Misuse::ReleaseStack},
    {"releasing an array list not held", Misuse::ReleaseArray},
    {"handing over a stack list not held", Misuse::HandOverStack},
    {"handing over an array list not held", Misuse::HandOverArray},
};

class NotHeld : public FrameHeldLists, public ::testing::WithParamInterface<NotHeldCase> {};

TEST_P(NotHeld, IsAFaultOfTheRoutineAndFreesNothing) {
  const NotHeldCase& c = GetParam();
  const std::vector<std::int32_t> items = made(ListOf::Temporaries);
  const Handle given = stackOf(host(), items);
  std::array<std::int32_t, kMax> entries{items[0], items[1], items[2], 0};
  std::int32_t statusWord = -1;
  // A copy, because handOverList may set the handle it is given to 0; `given` is kept to check
  // that the stack itself survived.
  Handle named = given;
  // A value other than 0, so that the reset by a refused hand-over can be seen.
  count = 3;
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    // A release answers at once and the routine leaves through f.fail(). A hand-over gives no
    // answer, so its fault has to come out of f.done() at the end.
    switch (c.misuse) {
      case Misuse::ReleaseStack:
        if (f.releaseList(named)) {
          statusWord = f.status;
          return f.fail();
        }
        break;
      case Misuse::ReleaseArray:
        if (f.releaseList(entries.data())) {
          statusWord = f.status;
          return f.fail();
        }
        break;
      case Misuse::HandOverStack: f.handOverList(named, count); break;
      case Misuse::HandOverArray: f.handOverList(entries.data(), count); break;
    }
    return f.done();
  };
  EXPECT_EQ(routine(), 1);
  EXPECT_EQ(err, kDefault);
  EXPECT_EQ(log().last("asftier")->message.substr(0, 6), "AUCUN ");
  const bool release = c.misuse == Misuse::ReleaseStack || c.misuse == Misuse::ReleaseArray;
  if (release) {
    // No host call failed, so the status word stays 0; the error in err comes from the frame
    // itself.
    EXPECT_EQ(statusWord, 0);
  } else {
    EXPECT_EQ(count, 0) << "nothing the frame cannot vouch for reaches the caller";
  }
  if (c.misuse == Misuse::HandOverStack) {
    // The caller's handle is cleared although the stack lives on: a handle the frame does not hold
    // must not go out as a result.
    EXPECT_EQ(named, 0);
  }
  EXPECT_NE(host().stack(given), nullptr);
  EXPECT_EQ(liveAt(ListOf::Temporaries, items), (std::vector<int>{1, 2, 3}));
  // The array's contents must stay as they were in both array rows, even where the count was
  // reset.
  EXPECT_EQ(entries, (std::array<std::int32_t, kMax>{items[0], items[1], items[2], 0}));
  EXPECT_EQ(log().count("gusend") + log().count("gidelt"), 0);
  host().freeStack(given);
  dispose(ListOf::Temporaries, items);
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, NotHeld, ::testing::ValuesIn(kNotHeld), ByWhat{});

// --- every failure on the way ----------------------------------------------------------------

// Makes three temporary points into a result list in `points`, and as many stacks into the
// caller's arrays `stacks` with their `counts`, both handed over with their counts.
int makesLists(Handle& points, std::int32_t& nPoints, std::array<std::int32_t, kMax>& stacks,
               std::array<std::int32_t, kMax>& counts, std::int32_t& nStacks, std::int32_t& err) {
  Frame f(spec("gt3xx2"), err);
  // The outputs are cleared before the first call that can fail, so an early exit does not leave
  // the caller values from an earlier run.
  points = 0;
  nPoints = nStacks = 0;
  stacks.fill(0);
  counts.fill(0);
  std::int32_t length = 0;
  Items<Element> ids(points);
  if (ids.create(f.status)) return f.fail();
  f.holdList(Host::kModel, points, ListOf::Temporaries);
  f.handOverList(points, nPoints);
  // Both lists are held and handed over before the loop, so each return from inside it finds them
  // in the frame and needs no cleanup of its own.
  f.holdList(Host::kModel, stacks.data(), length, ListOf::Stacks, counts.data());
  f.handOverList(stacks.data(), nStacks);
  for (std::int32_t i = 0; i < 3; ++i) {
    const std::array<double, 3> xyz{static_cast<double>(i), 0.0, 0.0};
    Element p = 0;
    if (gictem(f.status)) return f.fail();
    if (giwpt(Host::kModel, xyz.data(), p, f.status)) return f.fail();
    // The caller's nPoints serves as the running count of the pushes. A point whose push failed is
    // in no list yet, hence the separate hold below.
    if (ids.push(p, nPoints, f.status)) {
      f.holdTemporary(Host::kModel, p);  // not in the list: held on its own
      return f.fail();
    }
    const auto at = static_cast<std::size_t>(length++);  // counted before it exists
    // With the length already raised, a create that fails after making its stack still leaves the
    // handle inside the held list. If no stack was made the entry is 0, which the frame skips. In
    // the second round `at` is 1 and the length 2.
    if (Items<std::int32_t>(stacks[at]).create(f.status)) return f.fail();
    // The counts become 1, 2, 3, different for each stack, so a count in the wrong place would be
    // noticed.
    counts[at] = i + 1;
    nStacks = length;
  }
  return f.done();
}

// Sweeps failures through makesLists and accepts two results only: both lists complete with their
// counts, or handle, arrays and counts all back at 0. A half-filled list with an error status
// would leave the caller unsure what it owns.
TEST_F(FrameHeldLists, EveryFailureOnTheWayLeavesTheCallerItsListsOrNothing) {
  Handle points = 0;
  std::array<std::int32_t, kMax> stacks{}, counts{};
  std::int32_t nPoints = 0, nStacks = 0;
  sweepFaults(host(), {.routine = "gt3xx2",
                       .call =
                           [&](std::int32_t& e) {
                             return makesLists(points, nPoints, stacks, counts, nStacks, e);
                           },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t) {
                             if (status == 0) {
                               EXPECT_EQ(nPoints, 3) << p;
                               EXPECT_EQ(nStacks, 3) << p;
                               EXPECT_EQ(counts, (std::array<std::int32_t, kMax>{1, 2, 3, 0})) << p;
                               return;
                             }
                             EXPECT_EQ(points, 0) << p;
                             EXPECT_EQ(nPoints, 0) << p;
                             EXPECT_EQ(nStacks, 0) << p;
                             EXPECT_EQ(stacks, (std::array<std::int32_t, kMax>{})) << p;
                             EXPECT_EQ(counts, (std::array<std::int32_t, kMax>{})) << p;
                           },
                       .handed =
                           [&] {
                             // What the caller owns after a success: the list's own stack, the
                             // points it names and the stacks in the array. The array is added
                             // whole, so its unused fourth entry goes in as 0.
                             Handed h{{points}, {}, stackIds(host(), points)};
                             h.stacks.insert(h.stacks.end(), stacks.begin(), stacks.end());
                             return h;
                           }});
}

}  // namespace
}  // namespace gdt::test
