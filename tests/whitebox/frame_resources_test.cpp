// What the frame holds: results handed over, releases, restores, a full frame, a forgotten exit,
// and typed work-stack items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using frame::Frame;
using frame::OnError;
using frame::Restore;
using frame::Spec;
using frame::spec;

// Tests how a frame settles what a routine holds when the routine exits. A typical test writes a
// small routine that builds a Frame over a spec and an error word, registers stacks, arrays,
// temporary elements or restores with it, and leaves through done, fail or raise, or through none
// of them. The test then checks the returned status, the error word and the host's call log, often
// with a balance check against the state at markLedger. Later tests check that Items views refuse
// stacks they have not checked, and that gt3tstm answers without the host fixture.
constexpr Code kOwn = 18103;

// Makes a new list of element identifiers in `h` and holds it.
int holdNewList(Frame& f, Handle& h) {
  if (Items<Element>(h).create(f.status)) return kFailed;
  // A full frame gives no sign here: it frees the list itself, this function still returns kGoOn,
  // and the failure only shows when the routine calls done.
  f.holdStack(h);
  return kGoOn;
}

class FrameResources : public HostTest {
 protected:
  // A stack of the host's own, as a service would hand one over.
  Handle givenStack(std::int32_t itemSize, std::int32_t items) {
    const Handle h = host().newStack(itemSize);
    // Every byte is 'x' (0x78), so a four-byte item read from such a stack is 0x78787878, whatever
    // the byte order.
    host().stack(h)->bytes.assign(static_cast<std::size_t>(itemSize * items), 'x');
    return h;
  }
  // Starts at a value that no exit here leaves behind, so a test that expects 0 also proves that
  // the frame wrote the word.
  std::int32_t err = -1;
};

// --- results handed over ---------------------------------------------------------------------

enum class Made { InResultArgument, InLocalThenCopied };

struct HandOverCase {
  const char* what;
  Made made;
  OnError onError;
  bool fails;         // raises an own code after handing over
  bool callerGetsIt;  // the result argument names a live stack afterwards
};

// Makes a one-item list and hands it to the caller in `out`, then fails or not.
int giveList(const HandOverCase& c, Handle& out, std::int32_t& err) {
  Frame f(spec("gt3xx2"), err);
  // Cleared before anything can fail, so an early error exit leaves the caller 0 and not the -1 it
  // passed in.
  out = 0;
  Handle local = 0;
  // The alias lets both ways of making the list share the code below. With a local list, `out`
  // stays 0 until the copy is made.
  Handle& h = c.made == Made::InResultArgument ? out : local;
  Items<Element> ids(h);
  if (ids.create(f.status)) return f.fail();
  f.holdStack(h);
  // Handed over before the push, so a push that fails is already an error exit with the list
  // handed over, and OnError decides whether the caller keeps it.
  if (c.made == Made::InResultArgument) f.handOver(out, c.onError);
  std::int32_t n = 0;
  if (ids.push(42, n, f.status)) return f.fail();
  if (c.made == Made::InLocalThenCopied) {
    // The frame has held the stack through `local` until now. Handing over through `out` works
    // because the handle value is the same, and `out` is then the variable that an error exit
    // under Freed must set back to 0.
    out = local;
    f.handOver(out, c.onError);
  }
  if (c.fails) return f.raise(kOwn);
  return f.done();
}

// The first two error rows and the last two rows differ only in OnError. All four return 1 with
// 18103 in the error word, but under Freed `out` ends at 0, while under Kept it names a live list
// of one item.
const HandOverCase kHandOver[] = {
    {"made in the result, normal exit", Made::InResultArgument, OnError::Freed, false, true},
    {"copied to the result, normal exit", Made::InLocalThenCopied, OnError::Freed, false, true},
    {"made in the result, error exit frees it", Made::InResultArgument, OnError::Freed, true,
     false},
    {"copied to the result, error exit frees it", Made::InLocalThenCopied, OnError::Freed, true,
     false},
    {"kept on both exits, normal exit", Made::InLocalThenCopied, OnError::Kept, false, true},
    {"kept on both exits, error exit", Made::InLocalThenCopied, OnError::Kept, true, true},
    {"kept on both exits, made in the result", Made::InResultArgument, OnError::Kept, true, true},
};

class HandOver : public FrameResources, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, TheCallerGetsTheListOrNothing) {
  const HandOverCase& c = GetParam();
  markLedger();
  Handle out = -1;
  EXPECT_EQ(giveList(c, out, err), c.fails ? 1 : 0);
  EXPECT_EQ(err, c.fails ? kOwn : 0);
  if (c.callerGetsIt) {
    ASSERT_NE(out, 0);
    ASSERT_NE(host().stack(out), nullptr);
    EXPECT_EQ(host().stack(out)->count(), 1);
    // The caller owns the list after a successful hand-over, so the test has to free it before the
    // balance check.
    host().freeStack(out);
  } else {
    EXPECT_EQ(out, 0);
  }
  expectBalanced(c.what);
}

TEST_P(HandOver, EveryFailureOnTheWayLeavesTheCallerItsListOrNothing) {
  const HandOverCase& c = GetParam();
  Handle out = 0;
  sweepFaults(host(), {.routine = "gt3xx2",
                       .call = [&](std::int32_t& e) { return giveList(c, out, e); },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t) {
                             // Kept is left out because there `out` may rightly be 0 or a live
                             // list, depending on whether the failure came before or after the
                             // hand-over. Under Freed, a failure at any point must leave 0.
                             if (status == 1 && c.onError == OnError::Freed) {
                               EXPECT_EQ(out, 0) << p;
                             }
                           },
                       .handed =
                           [&] {
                             return Handed{{out}, {}, {}};
                           }});
}

INSTANTIATE_TEST_SUITE_P(Frame, HandOver, ::testing::ValuesIn(kHandOver), ByWhat{});

TEST_F(FrameResources, HandingOverWhatIsNotHeldFailsWithTheDefaultCode) {
  // Made before markLedger, so this stack belongs to the starting balance and may still be alive
  // at the end.
  const Handle given = givenStack(4, 1);
  markLedger();
  auto routine = [&](Handle& out) {
    Frame f(spec("gt3sts"), err);
    out = given;
    // The refusal is not reported by this call. The frame remembers it, and done then returns 1
    // with the default code of gt3sts, 4.
    f.handOver(out);
    return f.done();
  };
  Handle out = 0;
  EXPECT_EQ(routine(out), 1);
  EXPECT_EQ(err, 4);
  EXPECT_NE(host().stack(given), nullptr) << "a stack the frame does not hold is not freed";
  expectBalanced();
}

// --- releases --------------------------------------------------------------------------------

TEST_F(FrameResources, ReleaseThroughACopyFreesOnceAndForgets) {
  markLedger();
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    Handle list = 0;
    if (holdNewList(f, list)) return f.fail();
    // holdNewList has already registered this handle. A second entry for it would make a second
    // free possible, which the single gusend below rules out.
    f.holdStack(list);  // held once
    Handle copy = list;
    // The stack is found by its handle value, not by the variable it was held through, so a copy
    // serves as well. Nothing is left for done to free.
    if (f.release(copy)) return f.fail();
    EXPECT_EQ(copy, 0);
    return f.done();
  };
  EXPECT_EQ(routine(), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(log().count("gusend"), 1);
  expectBalanced();
}

TEST_F(FrameResources, ReleaseOfAStackNotHeldIsNoDoubleFree) {
  const Handle given = givenStack(4, 1);
  markLedger();
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    Handle list = 0;
    if (holdNewList(f, list)) return f.fail();
    if (f.release(list)) return f.fail();
    Handle again = given;  // not the frame's
    // The frame looks the handle up among those it holds, finds nothing and fails without calling
    // the host. The one gusend in the log is the release of `list`.
    if (f.release(again)) return f.fail();
    return f.done();
  };
  EXPECT_EQ(routine(), 1);
  EXPECT_EQ(err, 18100);  // the default code, not the text of another code
  EXPECT_EQ(log().last("asftier")->message.substr(0, 6), "AUCUN ");
  EXPECT_EQ(log().count("gusend"), 1);
  EXPECT_NE(host().stack(given), nullptr);
  expectBalanced();
}

// --- a forgotten exit, a full frame ---------------------------------------------------------

TEST_F(FrameResources, ARoutineThatForgetsItsExitLeavesItsDefaultCode) {
  markLedger();
  auto forgets = [&](Spec s) {
    Frame f(s, err);
    Handle list = 0;
    if (holdNewList(f, list)) return f.fail();
    // Returning without done, fail or raise leaves the clean-up to the frame's destructor. It can
    // no longer change the returned status, so the error word is the only signal the caller gets.
    return kGoOn;  // no exit taken
  };
  for (auto [s, code] : {std::pair{spec("gt3xx2"), 18100}, std::pair{spec("gt3sts"), 4},
                         std::pair{spec("t3gxsts"), 4}}) {
    // Reset for each spec, so the code checked below must come from this frame and not from the
    // previous round.
    err = 0;
    EXPECT_EQ(forgets(s), 0);
    EXPECT_EQ(err, code) << "status 0 beside a non-zero error word shows the fault";
    ASSERT_NE(log().last("asftier"), nullptr);
    EXPECT_EQ(log().last("asftier")->code, code);
    expectBalanced(s.entry->entry.data());  // the stack freed, the host frame closed
  }
}

TEST_F(FrameResources, AFullFrameFreesWhatItCannotHoldAndFails) {
  markLedger();
  auto holdsTooMany = [&] {
    Frame f(spec("gt3xx2"), err);
    // Thirty lists are more than a frame can hold. All 30 are still created, and 30 frees show
    // that those turned away were freed too, each list exactly once.
    for (int i = 0; i < 30; ++i) {
      Handle h = 0;
      if (holdNewList(f, h)) return f.fail();
    }
    return f.done();
  };
  EXPECT_EQ(holdsTooMany(), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(log().count("gusend"), 30);
  expectBalanced();
}

TEST_F(FrameResources, AFullFrameHandsOverNothing) {
  markLedger();
  Handle out = -1;
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    out = 0;
    Handle list = 0;
    for (int i = 0; i < 25; ++i)
      if (holdNewList(f, list)) return f.fail();
    out = list;  // the one the frame could not hold, freed already
    // The handle in `out` names a stack that is already freed, so the frame must reset it to 0, or
    // the caller would be left with a dead handle.
    f.handOver(out);
    return f.done();
  };
  EXPECT_EQ(routine(), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(out, 0);
  expectBalanced();
}

TEST_F(FrameResources, AForgottenExitOfARoutineThatGoesOnIsReported) {
  auto forgets = [&] {
    Frame f(spec("gt3dats"), err);
    return kGoOn;
  };
  // Set to -1 so that the 0 checked below is known to have been written by the frame.
  err = -1;
  EXPECT_EQ(forgets(), 0);
  EXPECT_EQ(err, 0);  // it goes on by design; its reports show the fault
  ASSERT_NE(log().last("gueror"), nullptr);
  EXPECT_EQ(log().last("gueror")->code, 27009);
  EXPECT_EQ(log().last("asftier")->code, 27009);
}

TEST_F(FrameResources, ASecondExitChangesNothing) {
  markLedger();
  auto exitsTwice = [&] {
    Frame f(spec("gt3xx2"), err);
    (void)f.raise(kOwn);
    // The raise has already reported the error and closed the host frame. This call must only
    // repeat its status, 1, with no second report or close and with the error word still 18103.
    return f.done();
  };
  EXPECT_EQ(exitsTwice(), 1);
  EXPECT_EQ(err, kOwn);
  EXPECT_EQ(log().count("giuclo"), 1);
  EXPECT_EQ(log().count("asftier"), 1);
  expectBalanced();
}

// --- arrays and temporary elements -----------------------------------------------------------

struct TemporaryCase {
  const char* what;
  bool handOver;  // the temporary becomes the result
  bool release;   // released before the exit
  bool fails;
  bool kept;  // the temporary is still there afterwards
};

const TemporaryCase kTemporaries[] = {
    {"held, normal exit", false, false, false, false},
    {"held, error exit", false, false, true, false},
    {"released at once", false, true, false, false},
    {"handed over, normal exit", true, false, false, true},
    {"handed over, error exit", true, false, true, false},
    {"handed over then released", true, true, false, false},
};

class Temporaries : public FrameResources, public ::testing::WithParamInterface<TemporaryCase> {};

TEST_P(Temporaries, GoWithTheirArrayUnlessHandedOver) {
  const TemporaryCase& c = GetParam();
  minihost::model::Model& m = host().model();
  markLedger();
  // Created after markLedger, so the element has to be gone by the balance check, deleted either
  // by the frame or, when kept, by the test.
  const Element made = m.create(minihost::model::type::kPoint, 0, 0, true);
  Element out = -1;
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    out = 0;
    Handle array = 0;
    std::int32_t* values = nullptr;
    const std::int32_t n = 4;
    if (giali4(n, array, values, f.status)) return f.fail();
    f.holdArray(array);
    Element e = made;  // as if the routine had made it
    f.holdTemporary(minihost::Host::kModel, e);
    if (c.handOver) {
      out = e;
      f.handOverTemporary(out);
    }
    if (c.release) {
      if (f.releaseArray(array)) return f.fail();
      Element copy = made;
      // Releasing through `copy` also takes back an earlier hand-over: in the last row `out` was
      // set to the element, yet it must be 0 afterwards, with a single gidelt in the log.
      if (f.releaseTemporary(copy)) return f.fail();
    }
    if (c.fails) return f.raise(kOwn);
    return f.done();
  };
  EXPECT_EQ(routine(), c.fails ? 1 : 0);
  // The array is freed once in every row, either by releaseArray or by the exit, whatever happens
  // to the temporary.
  EXPECT_EQ(log().count("giares"), 1);
  EXPECT_EQ(log().count("gidelt"), c.kept ? 0 : 1);
  EXPECT_EQ(out, c.kept ? made : 0);
  if (c.kept) {
    ASSERT_NE(m.find(made), nullptr);
    m.erase(made);
  }
  EXPECT_EQ(m.find(made), nullptr);
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Frame, Temporaries, ::testing::ValuesIn(kTemporaries), ByWhat{});

// --- restores --------------------------------------------------------------------------------

// A restore action of a test: logs its word, and fails with 5 when its second word says so.
int restoreWord(const Restore& r, std::int32_t& status) {
  // Logged before the failure is decided, so runs that fail are counted as well.
  minihost::Host::current().log().add({"restore", {r.words[0]}, {}, false});
  if (r.words[1] != 0) {
    status = 5;
    return kFailed;
  }
  return kGoOn;
}

struct RestoreCase {
  const char* what;
  bool raises;       // own code after the restores are taken
  bool secondFails;  // the second restore taken fails
  int status;
  Code err;
};

// gt3sts passes every code unchanged and has the default code 4.
const RestoreCase kRestores[] = {
    {"normal exit", false, false, 0, 0},
    {"error exit", true, false, 1, kOwn},
    {"a failed restore on the normal exit takes the error exit with its code", false, true, 1, 5},
    {"a failed restore on the error exit gives the default code", true, true, 1, 4},
};

class Restores : public FrameResources, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restores, RunAfterTheFreesLastTakenFirst) {
  const RestoreCase& c = GetParam();
  markLedger();
  auto routine = [&] {
    Frame f(spec("gt3sts"), err);
    f.holdRestore({&restoreWord, 0, {1, 0}});
    Handle list = 0;
    if (holdNewList(f, list)) return f.fail();
    // Taken after the list, yet it runs after the list is freed: frees come first, then restores
    // in reverse order. When it fails, restore 1 must still run, so the expected order is the same
    // in all four rows.
    f.holdRestore({&restoreWord, 0, {2, c.secondFails ? 1 : 0}});
    if (c.raises) return f.raise(kOwn);
    return f.done();
  };
  EXPECT_EQ(routine(), c.status);
  EXPECT_EQ(err, c.err);
  std::vector<std::string> order;
  for (const auto& call : log().calls())
    if (call.service == "gusend") order.push_back("free");
    else if (call.service == "restore") order.push_back("restore " + std::to_string(call.ints[0]));
  EXPECT_EQ(order, (std::vector<std::string>{"free", "restore 2", "restore 1"}));
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Frame, Restores, ::testing::ValuesIn(kRestores), ByWhat{});

// A restore's data, owned by the routine and declared before its frame: what the routine saved
// (set after the restore is held), and what the restore found there on the exit.
struct SavedWord {
  std::int32_t value = 0;
  std::int32_t found = 0;
};

int restoreSaved(const Restore& r, std::int32_t& /*status*/) {
  auto* saved = static_cast<SavedWord*>(r.data);
  saved->found = saved->value;
  return kGoOn;
}

TEST_F(FrameResources, ARestoreFindsTheDataItsRoutineOwnsOnEitherExit) {
  for (const bool raises : {false, true}) {
    SavedWord saved;
    auto routine = [&] {
      Frame f(spec("gt3sts"), err);
      Restore r{&restoreSaved, 0, {}};
      r.data = &saved;
      // The frame keeps the pointer, not the value: 7 is stored only after this call and is still
      // what the restore finds. `saved` must therefore outlive the frame, which is why it is
      // declared outside the routine.
      f.holdRestore(r);
      saved.value = 7;
      if (raises) return f.raise(kOwn);
      return f.done();
    };
    EXPECT_EQ(routine(), raises ? 1 : 0);
    EXPECT_EQ(saved.found, 7) << (raises ? "error exit" : "normal exit");
  }
}

struct UntestedCase {
  const char* what;
  bool raises;  // own code after the restore is taken
  bool fails;   // the restore fails, each time it runs
  int status;
  Code err;
  int runs;  // times the restore ran
};

// gt3sts passes every code unchanged and has the default code 4.
const UntestedCase kUntested[] = {
    {"normal exit", false, false, 0, 0, 1},
    {"error exit", true, false, 1, kOwn, 1},
    {"a failure on the normal exit is the routine's, and the error exit runs it again", false, true,
     1, 5, 2},
    {"a failure on the error exit is not counted", true, true, 1, kOwn, 1},
};

class UntestedRestores : public FrameResources,
                         public ::testing::WithParamInterface<UntestedCase> {};

TEST_P(UntestedRestores, CountOnlyOnTheNormalExit) {
  const UntestedCase& c = GetParam();
  markLedger();
  auto routine = [&] {
    Frame f(spec("gt3sts"), err);
    Restore r{&restoreWord, 0, {1, c.fails ? 1 : 0}};
    // With this flag a failing restore decides the outcome only on the normal exit. There, done
    // runs it, gets 5 and turns to the error exit, which runs it again and ignores the result: two
    // runs, error 5. After a raise it runs once and 18103 stands.
    r.untestedOnError = true;
    f.holdRestore(r);
    if (c.raises) return f.raise(kOwn);
    return f.done();
  };
  EXPECT_EQ(routine(), c.status);
  EXPECT_EQ(err, c.err);
  EXPECT_EQ(log().count("restore"), c.runs);
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Frame, UntestedRestores, ::testing::ValuesIn(kUntested), ByWhat{});

TEST_F(FrameResources, AFrameTooFullForARestoreRunsItAtOnceAndFails) {
  auto routine = [&] {
    Frame f(spec("gt3xx2"), err);
    // None of the nine restores fails by itself, so status 1 can only come from the frame having
    // no room. Nine log entries show that the one turned away was run and not dropped.
    for (std::int32_t i = 1; i <= 9; ++i) f.holdRestore({&restoreWord, 0, {i, 0}});
    return f.done();
  };
  EXPECT_EQ(routine(), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(log().count("restore"), 9);
}

// --- typed items -----------------------------------------------------------------------------

TEST_F(FrameResources, AStackOfAnotherItemSizeIsRefusedBeforeAnyRead) {
  const Handle wide = givenStack(132, 2);
  markLedger();
  Element x = -1;
  auto readsIds = [&](Handle h) {
    Frame f(spec("gt3sts"), err);
    Items<Element> ids(h);
    // Compares the stack's item size, 132, with the four bytes of an Element. Without this check,
    // a read could copy a whole 132-byte item over the four bytes of `x`.
    if (ids.receive(f.status)) return f.fail();
    if (ids.read(1, x, f.status)) return f.fail();
    return f.done();
  };
  EXPECT_EQ(readsIds(wide), 1);
  EXPECT_EQ(err, 4);
  EXPECT_EQ(x, -1) << "nothing written";
  EXPECT_EQ(log().count("gusrea"), 0);

  // A view that was neither made nor received reads nothing either.
  auto readsUnchecked = [&](Handle h) {
    Frame f(spec("gt3sts"), err);
    Items<Element> ids(h);
    // The stack has the right item size, but the view has not checked it through create or
    // receive, so read refuses before it reaches the host.
    if (ids.read(1, x, f.status)) return f.fail();
    return f.done();
  };
  EXPECT_EQ(readsUnchecked(givenStack(4, 1)), 1);
  EXPECT_EQ(err, 4);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(log().count("gusrea"), 0);

  // A stack of the right size reads.
  const Handle ids = givenStack(4, 1);
  EXPECT_EQ(readsIds(ids), 0);
  EXPECT_EQ(x, 0x78787878);
}

TEST_F(FrameResources, ItemsMadeHereCarryTheirSize) {
  Handle h = 0;
  std::int32_t st = 0, n = 0;
  Items<Chars80> texts(h);
  ASSERT_EQ(texts.create(st), 0);
  EXPECT_EQ(host().stack(h)->itemSize, 80);
  Chars80 line{};
  line.fill('L');
  ASSERT_EQ(texts.push(line, n, st), 0);
  Chars80 back{};
  // Items are numbered from 1, so this reads the line just pushed.
  ASSERT_EQ(texts.read(1, back, st), 0);
  EXPECT_EQ(back, line);
  line.fill('M');
  ASSERT_EQ(texts.overwrite(1, line, st), 0);
  std::int32_t empty = 0;
  // The pop takes the only item and `empty` is still 0: the flag does not say that the stack has
  // become empty.
  ASSERT_EQ(texts.pop(back, empty, st), 0);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(back, line);
  host().freeStack(h);

  // Handle 0 is an empty list: received, but nothing to read.
  Handle none = 0;
  Items<Element> ids(none);
  ASSERT_EQ(ids.receive(st), 0);
  Element x = -1;
  // Receiving handle 0 succeeds, so callers may pass it as an empty list, but reading item 1 fails
  // and leaves `x` untouched.
  EXPECT_EQ(ids.read(1, x, st), 1);
  EXPECT_EQ(x, -1);
}

TEST_F(FrameResources, AViewReadsOnlyTheStackItChecked) {
  const Handle wide = givenStack(132, 1);
  Handle h = 0;
  std::int32_t st = 0;
  Items<Element> ids(h);
  ASSERT_EQ(ids.create(st), 0);
  host().freeStack(h);
  // The view refers to the variable `h` and so sees the new handle, but its check was made for the
  // old one. It has to notice the change, or it would read a 132-byte item as an Element.
  h = wide;  // the variable now names another stack, of another item size
  Element x = -1;
  EXPECT_EQ(ids.read(1, x, st), 1);
  // The refusal comes from the view and not from a host service, so the status stays 0. Callers
  // must test the return value, not `st`.
  EXPECT_EQ(st, 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(log().count("gusrea"), 0);
}

// --- without a host --------------------------------------------------------------------------

TEST(Unbound, Gt3tstmGivesTheRightAnswerBeforeBinding) {
  // `none` is 1 when no letter breaks the case asked for: upper case for 1, lower case for 2. In
  // "aB1" the 'a' breaks case 1 and the 'B' breaks case 2, so both give 0, while the digit never
  // counts.
  struct Case {
    const char* text;
    std::int32_t letterCase;
    std::int32_t none;
  };
  for (const Case& c :
       {Case{"AB1", 1, 1}, Case{"aB1", 1, 0}, Case{"ab1", 2, 1}, Case{"aB1", 2, 0}}) {
    std::int32_t result = -1, err = -1;
    const std::int32_t n = 3;
    EXPECT_EQ(gt3tstm(n, TextIn{c.text, 3}, c.letterCase, result, err), 0);
    EXPECT_EQ(result, c.none) << c.text << " case " << c.letterCase;
    EXPECT_EQ(err, 0);
  }
}

}  // namespace
}  // namespace gdt::test
