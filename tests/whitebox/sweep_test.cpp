// The fault sweep finds broken routines: routines written wrong on purpose, called directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "host/binding.hpp"
#include "host/stubs.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using frame::Frame;
using frame::spec;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kItem4 = 4;
constexpr std::int32_t kNumber = 1401;

// What the routines work on and hand back.
struct Args {
  Element owner = 0;
  Handle out = 0;
  Element set = 0;
};

int writeRecord(Element owner, std::int32_t& status) {
  const std::int32_t ints[] = {1, 2};
  return gmdwri(kModel, owner, kNumber, 2, ints, 0, nullptr, 0, nullptr, 0, TextIn{}, status);
}

// --- the routines -----------------------------------------------------------------------------

// Right: the stack is held from the moment it exists, so every exit frees it.
int holdsItsStack(Args&, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  Handle list = 0;
  if (gusini(kItem4, list, f.status)) return f.fail();
  f.holdStack(list);
  std::int32_t word = 0, count = 0;
  if (gusinf(list, word, count, f.status)) return f.fail();
  return f.done();
}

// Makes a list, asks its count and frees it, never holding it: a failure of gusinf leaves it.
int unheldList(Frame& f) {
  Handle list = 0;
  if (gusini(kItem4, list, f.status)) return kFailed;
  std::int32_t word = 0, count = 0;
  if (gusinf(list, word, count, f.status)) return kFailed;
  return gusend(list, f.status);
}

// Never holds its stack: the error exit after gusinf leaves it behind.
int leaksItsStackOnError(Args&, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (unheldList(f)) return f.fail();
  return f.done();
}

// Forgets its stack on the normal exit too.
int leaksItsStackAlways(Args&, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  Handle list = 0;
  if (gusini(kItem4, list, f.status)) return f.fail();
  return f.done();
}

// Writes a data record, then fails on a later call without undoing the write.
int changesTheModelBeforeFailing(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (writeRecord(a.owner, f.status)) return f.fail();
  if (f.selectPool()) return f.fail();
  return f.done();
}

// Hands its stack to the caller on the normal exit.
int handsOverAStack(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  a.out = 0;
  Handle list = 0;
  if (gusini(kItem4, list, f.status)) return f.fail();
  f.holdStack(list);
  if (f.selectPool()) return f.fail();
  a.out = list;
  f.handOver(a.out);
  return f.done();
}

// Makes its result in the result argument and fails before handing it over: the error exit
// frees the stack, and the caller is left holding its handle.
int leavesAFreedResult(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  a.out = 0;
  if (gusini(kItem4, a.out, f.status)) return f.fail();
  f.holdStack(a.out);
  if (f.selectPool()) return f.fail();
  f.handOver(a.out);
  return f.done();
}

// A light routine that swallows a failure: status 0, the error word still set.
int swallowsAFailure(Args&, std::int32_t& err) {
  err = 0;
  Handle list = 0;
  if (gusini(kItem4, list, err)) return 0;
  return gusend(list, err);
}

// A light routine that fails without the error exit's report.
int failsWithoutReport(Args&, std::int32_t& err) {
  err = 0;
  Handle list = 0;
  if (gusini(kItem4, list, err)) return 1;
  return gusend(list, err);
}

// Opens a second host frame on its error path and never closes it.
int leavesAFrameOpen(Args&, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (f.selectPool()) {
    giuope();
    return f.fail();
  }
  return f.done();
}

// Built on the particulars of a routine that writes no name, called as one that does.
int writesNoName(Args&, std::int32_t& err) {
  Frame f(spec("gt3cfl"), err);
  if (f.selectPool()) return f.fail();
  return f.done();
}

// Leaves message counts behind its normal exit.
int leavesCountsOnSuccess(Args&, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (f.selectPool()) return f.fail();
  const int r = f.done();
  if (ErrorContext* ec = errorContext()) ec->intCount = 2;
  return r;
}

// Takes another path on every call, so a fault planted for the path seen before never fires.
int takesAnotherPathEachTime(Args&, std::int32_t& err) {
  static int calls = 0;
  Frame f(spec("gt3sts"), err);
  if (++calls % 2 == 1 && f.selectPool()) return f.fail();
  return f.done();
}

// Goes on in the current pool when the pool cannot be selected, and on that path only it leaks
// a stack when a later call fails.
int toleratesThenLeaks(Args&, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (f.selectPool()) {
    f.status = 0;
    if (unheldList(f)) return f.fail();
  }
  return f.done();
}

// Writes a record and trusts the failure it reports to mean nothing was written.
int trustsTheWriteToFailCleanly(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (writeRecord(a.owner, f.status)) return f.fail();
  return f.done();
}

// Registers an enumeration and writes a tag on a set, then fails on a later call: what it left
// describes the set, not what failed.
int leavesATagOnFailure(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  if (f.selectPool()) return f.fail();
  const std::int32_t values[] = {100};
  if (gmaeid(kModel, 1, values, "MP  ", f.status)) return f.fail();
  if (gmawmp(kModel, a.set, "ZOR_VXNT_FR8    ", f.status)) return f.fail();
  Handle list = 0;
  if (gusini(kItem4, list, f.status)) return f.fail();
  f.holdStack(list);
  return f.done();
}

// Resolves the owner: the sibling makes a temporary element for it (a fixture asks it to).
int resolve(Element owner, Element& temporary, std::int32_t& status) {
  std::int32_t flag = 0;
  Element working = 0, key = 0;
  return t3geskd(kModel, owner, flag, working, key, temporary, status);
}

// Deletes its temporary element through its frame, on either exit.
int deletesItsTemporary(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  Element temporary = 0;
  const bool failed = resolve(a.owner, temporary, f.status) != kGoOn;
  f.holdTemporary(kModel, temporary);
  if (failed) return f.fail();
  return f.done();
}

// Erases its temporary element itself.
int erasesItsTemporary(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  Element temporary = 0;
  if (resolve(a.owner, temporary, f.status)) return f.fail();
  if (gieras(kModel, temporary, f.status)) return f.fail();
  return f.done();
}

// Forgets its temporary element.
int leavesItsTemporary(Args& a, std::int32_t& err) {
  Frame f(spec("gt3sts"), err);
  Element temporary = 0;
  if (resolve(a.owner, temporary, f.status)) return f.fail();
  return f.done();
}

// Without error exit: hands on the error word its one host call left, with status 0.
int handsOnTheHostWord(Args&, std::int32_t& err) {
  std::int32_t position = 0;
  err = 0;
  (void)crcind("AB", 2, "B", 1, position, err);
  return kGoOn;
}

// --- the sweep over them ----------------------------------------------------------------------

class SweepOfBrokenRoutines : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    args.owner = host().model().create(minihost::model::type::kTolerancing, 1);
  }

  // The sweep of `routine`, called as `entry`, with what it hands over freed; a writer's model
  // is put back between runs.
  Sweep sweepOf(int (*routine)(Args&, std::int32_t&), const char* entry, bool writes) {
    Sweep s;
    s.routine = entry;
    s.call = [this, routine](std::int32_t& err) { return routine(args, err); };
    s.writes = writes;
    s.handed = [this] { return Handed{{args.out}, {}, {}}; };
    s.reset = [this] {
      host().model().removeRecord(args.owner, kNumber);
      args.out = 0;
    };
    return s;
  }

  // The problems, each on one line, for the failure message.
  static std::string lines(const std::vector<std::string>& problems) {
    std::string s;
    for (const std::string& p : problems) s += "\n  " + p;
    return s;
  }

  Args args;
};

struct BrokenCase {
  const char* what;
  int (*routine)(Args&, std::int32_t&);
  const char* entry;
  bool writes;
  const char* found;  // a problem starts with this text; "" = no problem at all
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

const BrokenCase kBroken[] = {
    {"a held stack is no problem", holdsItsStack, "gt3sts", false, ""},
    {"a stack handed over is freed by the sweep", handsOverAStack, "gt3sts", false, ""},
    {"a result argument naming a freed stack", leavesAFreedResult, "gt3sts", false,
     "gt3sts gmuppl call 1: handed stack "},
    {"a stack left on the error exit", leaksItsStackOnError, "gt3sts", false,
     "gt3sts gusinf call 1: ledger {stacks 0"},
    {"a stack left on the normal exit", leaksItsStackAlways, "gt3sts", false,
     "gt3sts clean run: ledger {stacks 0"},
    {"a record written before failing", changesTheModelBeforeFailing, "gt3sts", true,
     "gt3sts gmuppl call 1: model changed by a failed run: element 1: record 1401 added"},
    {"a record written by a reader", changesTheModelBeforeFailing, "gt3sts", false,
     "gt3sts clean run: model changed: element 1: record 1401 added"},
    {"a failure swallowed", swallowsAFailure, "t3gadec", false,
     "t3gadec gusini call 1: status 0 with error word 9999"},
    {"a failure without asftier", failsWithoutReport, "t3gadec", false,
     "t3gadec gusini call 1: status 1 with error word 9999 but no asftier"},
    {"a frame left open", leavesAFrameOpen, "gt3sts", false,
     "gt3sts gmuppl call 1: frames left open: 1"},
    {"no name written", writesNoName, "gt3sts", false,
     "gt3sts clean run: the ErrorContext name was not written"},
    {"counts left on the normal exit", leavesCountsOnSuccess, "gt3sts", false,
     "gt3sts clean run: message counts {2,0,0} on status 0"},
    {"another path each time", takesAnotherPathEachTime, "gt3sts", false,
     "gt3sts gmuppl call 1: the fault did not fire"},
    {"a fault reached only past a handled one", toleratesThenLeaks, "gt3sts", false,
     "gt3sts gusinf call 1 (with gmuppl call 1 failed first): ledger {stacks 0"},
};

class BrokenRoutine : public SweepOfBrokenRoutines,
                      public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenRoutine, TheSweepNamesWhatIsWrong) {
  const BrokenCase& c = GetParam();
  const std::vector<std::string> problems =
      sweepProblems(host(), sweepOf(c.routine, c.entry, c.writes));
  if (std::string(c.found).empty()) {
    EXPECT_TRUE(problems.empty()) << lines(problems);
    return;
  }
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                          [&](const std::string& p) { return p.find(c.found) == 0; }))
      << "no problem starts with \"" << c.found << "\" among:" << lines(problems);
}

INSTANTIATE_TEST_SUITE_P(Sweep, BrokenRoutine, ::testing::ValuesIn(kBroken), ByWhat{});

TEST_F(SweepOfBrokenRoutines, FurtherPointsStopAtTheDepth) {
  Sweep s = sweepOf(toleratesThenLeaks, "gt3sts", false);
  s.depth = 1;
  EXPECT_TRUE(sweepProblems(host(), s).empty());
}

TEST_F(SweepOfBrokenRoutines, AFailureAfterTheWorkIsSweptOnlyWhenAsked) {
  Sweep s = sweepOf(trustsTheWriteToFailCleanly, "gt3sts", true);
  EXPECT_TRUE(sweepProblems(host(), s).empty());
  s.afterWork = true;
  EXPECT_EQ(sweepProblems(host(), s),
            (std::vector<std::string>{"gt3sts gmdwri call 1 after its work: model changed by a "
                                      "failed run: element 1: record 1401 added (ints {1,2} "
                                      "r4 {} r8 {} texts {})"}));
}

TEST_F(SweepOfBrokenRoutines, EveryPointIsRunOnceAndChecked) {
  std::vector<std::string> seen;
  Sweep s = sweepOf(toleratesThenLeaks, "gt3sts", false);
  s.afterWork = true;
  s.check = [&](const FaultPoint& p, int, std::int32_t) {
    std::ostringstream os;
    os << p;
    seen.push_back(os.str());
  };
  (void)sweepProblems(host(), s);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "gmuppl call 1",
                      "gmuppl call 1 after its work",
                      "gusini call 1 (with gmuppl call 1 failed first)",
                      "gusini call 1 after its work (with gmuppl call 1 failed first)",
                      "gusinf call 1 (with gmuppl call 1 failed first)",
                      "gusinf call 1 after its work (with gmuppl call 1 failed first)",
                      "gusend call 1 (with gmuppl call 1 failed first)",
                      "gusend call 1 after its work (with gmuppl call 1 failed first)",
                  }));
}

// A point named to stand is compared with the clean run's model, one named to keep is not
// compared; the others with the model the run started from.
TEST_F(SweepOfBrokenRoutines, PointsThatStandOrKeepAreComparedWithTheCleanRunOrNotAtAll) {
  Sweep s = sweepOf(changesTheModelBeforeFailing, "gt3sts", true);
  const auto atPool = [](const FaultPoint& p) { return p.service == "gmuppl"; };
  s.stands = atPool;
  EXPECT_TRUE(sweepProblems(host(), s).empty()) << lines(sweepProblems(host(), s));
  s.stands = [](const FaultPoint&) { return true; };
  const std::vector<std::string> problems = sweepProblems(host(), s);
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
    return p.find("gt3sts gmdwri call 1: model unlike the clean run's: element 1: record 1401") ==
           0;
  })) << lines(problems);
  s.stands = {};
  s.keeps = atPool;
  EXPECT_TRUE(sweepProblems(host(), s).empty()) << lines(sweepProblems(host(), s));
}

// Each run writes its tag on a set of its own, so that a failed run shows what it wrote.
TEST_F(SweepOfBrokenRoutines, TagsAndEnumerationsAsideAFailedRunMayLeaveThem) {
  Sweep s = sweepOf(leavesATagOnFailure, "gt3sts", true);
  s.reset = [this] {
    host().model().enumerations.clear();
    args.set = host().model().create(minihost::model::type::kSet, 0);
  };
  s.reset();
  const std::vector<std::string> problems = sweepProblems(host(), s);
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
    return p.find("gt3sts gusini call 1: model changed by a failed run: element ") == 0 &&
           p.find("tags {} -> {'ZOR_VXNT_FR8    '}") != std::string::npos;
  })) << lines(problems);
  s.ignoreTags = true;
  EXPECT_TRUE(sweepProblems(host(), s).empty()) << lines(sweepProblems(host(), s));
}

// A temporary element the host refused to delete stays until the unit of work ends, which
// deletes it: neither the ledger nor the model counts it. One the routine forgot still counts.
TEST_F(SweepOfBrokenRoutines, ATemporaryTheHostRefusedToDeleteIsNoProblem) {
  host().model().find(args.owner)->sibling().answers.substitution = {
      .working = args.owner, .key = 0, .base = 0, .temporaryType = 1, .temporarySubtype = 1};
  EXPECT_TRUE(sweepProblems(host(), sweepOf(deletesItsTemporary, "gt3sts", false)).empty())
      << lines(sweepProblems(host(), sweepOf(deletesItsTemporary, "gt3sts", false)));
  EXPECT_TRUE(sweepProblems(host(), sweepOf(erasesItsTemporary, "gt3sts", false)).empty())
      << lines(sweepProblems(host(), sweepOf(erasesItsTemporary, "gt3sts", false)));
  const std::vector<std::string> problems =
      sweepProblems(host(), sweepOf(leavesItsTemporary, "gt3sts", false));
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
    return p.find("gt3sts clean run: ledger {stacks 0, arrays 0, temporaries 0") == 0;
  })) << lines(problems);
}

TEST_F(SweepOfBrokenRoutines, ASweepTooLongForItsBoundSaysSo) {
  Sweep s = sweepOf(toleratesThenLeaks, "gt3sts", false);
  s.maxRuns = 2;
  const std::vector<std::string> problems = sweepProblems(host(), s);
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.back(), "gt3sts: stopped after 2 runs with 3 points left");
}

TEST_F(SweepOfBrokenRoutines, AnEntryWithoutParticularsIsAProblem) {
  EXPECT_EQ(sweepProblems(host(), sweepOf(holdsItsStack, "gt3nope", false)),
            (std::vector<std::string>{"no particulars for the entry 'gt3nope'"}));
}

TEST_F(SweepOfBrokenRoutines, TheSweepLeavesNoFaultPlannedAndTheErrorContextAsItWas) {
  std::memcpy(ec().name, "BEFORE  ", 8);
  ec().intCount = 1;
  (void)sweepProblems(host(), sweepOf(leaksItsStackOnError, "gt3sts", false));
  EXPECT_TRUE(host().faults().empty());
  EXPECT_EQ(std::string(ec().name, 8), "BEFORE  ");
  EXPECT_EQ(ec().intCount, 1);
}

TEST_F(SweepOfBrokenRoutines, AHostErrorWordHandedOnIsNoProblemOnlyWhenTheSweepSaysSo) {
  Sweep s = sweepOf(handsOnTheHostWord, "gt3cvcf", false);
  const std::vector<std::string> problems = sweepProblems(host(), s);
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) {
    return p.find("gt3cvcf crcind call 1: status 0 with error word 9999") == 0;
  })) << lines(problems);
  s.hostErrorWord = true;
  EXPECT_TRUE(sweepProblems(host(), s).empty()) << lines(sweepProblems(host(), s));
}

}  // namespace
}  // namespace gdt::test
