// The routine frame: code selection, default codes, clean-up, trace, names and counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

// What the probe routine does after making and filling its work stack.
struct Plan {
  Code ownCode = 0;          // raise this own code (0 = none)
  int intParams = 0;         // integer message parameters given with it
  bool secondStack = false;  // also make a second stack, freed on the normal path
  bool keepList = false;     // leave the first stack to the normal exit
};

// A routine body on the frame: two service calls that can fail, then an optional own code.
int probe(Spec s, const Plan& p, std::int32_t& err) {
  // Frame receives the caller's error word by reference, and its status word `f.status` takes the
  // code of each service call below, where `fail()` finds it.
  Frame f(s, err);
  if (f.selectPool()) return f.fail();
  Handle list = 0, extra = 0;
  Items<std::int32_t> items(list);
  if (items.create(f.status)) return f.fail();
  // The stack is handed to the frame only once it exists. From here on `fail()`, `raise()` and
  // `done()` free it, so the returns below need no clean-up of their own.
  f.holdStack(list);
  const std::int32_t item = 7;
  std::int32_t count = 0;
  // This push is the guspus call that most tests make fail. At that point one stack is held, so
  // the error exit has something to free.
  if (items.push(item, count, f.status)) return f.fail();
  if (p.secondStack) {
    if (Items<double>(extra).create(f.status)) return f.fail();
    // Held before it is released, so that a failing release still goes through the frame's error
    // exit.
    f.holdStack(extra);
    if (f.release(extra)) return f.fail();
  }
  if (p.ownCode != 0) {
    // The values start at 3, so two parameters are 3 and 4 and differ from their indexes and their
    // count.
    for (int i = 0; i < p.intParams; ++i) f.param(std::int32_t{i + 3});
    // The first stack is still held here, which makes the clean-up inside `raise()` the place
    // where an injected gusend failure strikes.
    return f.raise(p.ownCode);
  }
  // With `keepList` the release is skipped and `done()` has to free the stack; otherwise `done()`
  // finds nothing left to free.
  if (!p.keepList && f.release(list)) return f.fail();
  return f.done();
}

// Runs the probe under a chosen routine and leaves the outcome where tests can read it: the error
// word in `err`, the reports in the host's log and the name and counts in the ErrorContext. The
// log is not cleared between runs, so a test that counts calls over several runs clears it itself.
class FrameTest : public HostTest {
 protected:
  // Runs the probe, checking the ledger and that the routine left a code when it failed.
  int run(Spec s, const Plan& p = {}) {
    markLedger();
    // Neither 0 nor an expected code, so a later check for 0 proves that the routine wrote the
    // word.
    err = -1;
    const int r = probe(s, p, err);
    if (checkLedger) expectBalanced();
    // Checked in one direction only: a result of 0 may go with a code, as when giufin answers 0 or
    // a routine keeps a passed code for its end.
    if (r != 0) {
      EXPECT_NE(err, 0);
    }
    return r;
  }
  // A routine whose check fails without leaving a code.
  int failsWithoutCode(Spec s) {
    markLedger();
    err = -1;
    // The lambda ends the frame's lifetime before the ledger is checked.
    const int r = [&] {
      Frame f(s, err);
      // No service was called, so `f.status` holds no code when the frame picks the one to report.
      return f.fail();
    }();
    expectBalanced();
    return r;
  }
  // Null when the log holds no such report; tests assert on that before they read through the
  // pointer.
  const minihost::testing::ErrorReport* asftier() { return log().last("asftier"); }
  const minihost::testing::ErrorReport* asilerr() { return log().last("asilerr"); }
  // The name is a field of 8 characters padded with blanks, so the length is given instead of
  // relying on a terminator.
  std::string name() { return std::string(ec().name, 8); }

  std::int32_t err = 0;
  bool checkLedger = true;  // off where an injected failure of a release keeps the resource
};

struct SelectionCase {
  const char* what;
  Spec routine;
  // 0 makes the call fail without leaving a code, which leads to the routine's default code.
  Code injected;
  // Expected both in the error word and in the asftier report.
  Code reported;
  // Given without its padding; the test fills it up to 80 characters.
  std::string_view message;
  bool asilerrCalled;
};

// gt3xx2: style 1, standard PassSet. gt3rst: style 1 with {1, 7}. gt3sts: style 2, default 4.
const SelectionCase kSelection[] = {
    {"allocation 198 becomes 36", spec("gt3xx2"), 198, 36, "IMPOSSIBLE ALLOCATION", true},
    {"allocation 200 becomes 36", spec("gt3xx2"), 200, 36, "IMPOSSIBLE ALLOCATION", true},
    {"allocation 36 stays 36", spec("gt3xx2"), 36, 36, "IMPOSSIBLE ALLOCATION", true},
    {"2 passes the standard set", spec("gt3xx2"), 2, 2, "AUCUN", false},
    {"7 passes the standard set", spec("gt3xx2"), 7, 7, "AUCUN", false},
    {"other codes become 18100", spec("gt3xx2"), 954, 18100, "TOLERANCING INTERNAL ERROR", true},
    {"2 is outside {1, 7}", spec("gt3rst"), 2, 18100, "TOLERANCING INTERNAL ERROR", true},
    {"1 passes {1, 7}", spec("gt3rst"), 1, 1, "AUCUN", false},
    {"allocation under {1, 7}", spec("gt3rs1"), 198, 36, "IMPOSSIBLE ALLOCATION", true},
    {"style 2 passes anything", spec("gt3sts"), 954, 954, "AUCUN", false},
    {"style 2 passes allocation", spec("gt3sts"), 198, 198, "AUCUN", false},
    {"a failure without code gives the default 4", spec("gt3sts"), 0, 4, "AUCUN", false},
    {"a failure without code under style 1", spec("gt3xx2"), 0, 18100, "AUCUN", false},
    {"style 1 with the default 4", spec("gt3rst"), 0, 4, "AUCUN", false},
};

class CodeSelection : public FrameTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(CodeSelection, FailedCallReachesTheHostAsItsStyleSays) {
  const SelectionCase& c = GetParam();
  // Call 1 of guspus is the probe's push, after its stack has been created.
  host().faults().failCall("guspus", 1, c.injected);
  ec().intCount = ec().realCount = ec().textCount = 9;  // what a failed callee would have left
  ASSERT_EQ(run(c.routine), 1);
  EXPECT_EQ(err, c.reported);
  ASSERT_NE(asftier(), nullptr);
  EXPECT_EQ(asftier()->code, c.reported);
  // For example "AUCUN" is compared with 75 blanks after it, and the 21 characters of "IMPOSSIBLE
  // ALLOCATION" with 59.
  EXPECT_EQ(asftier()->message, std::string(c.message) + std::string(80 - c.message.size(), ' '));
  if (c.asilerrCalled) {
    ASSERT_NE(asilerr(), nullptr);
    // asilerr is given the code as the callee left it, before mapping: 198 here where asftier gets
    // 36.
    EXPECT_EQ(asilerr()->code, c.injected);
  } else {
    EXPECT_EQ(asilerr(), nullptr);
  }
  // Equal codes alone do not show a pass: allocation 36 stays 36 but goes through the mapping,
  // which clears the counts. The asilerr call tells the two apart.
  if (!c.asilerrCalled && c.reported == c.injected) {
    // Passed unchanged: the ErrorContext keeps what the callee left.
    EXPECT_EQ(ec().intCount, 9);
  } else {
    EXPECT_EQ(ec().intCount, 0);
    EXPECT_EQ(ec().realCount, 0);
    EXPECT_EQ(ec().textCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Frame, CodeSelection, ::testing::ValuesIn(kSelection), ByWhat{});

TEST_F(FrameTest, OwnCodeAfterSuccessfulCallsReportsStatusZeroWithItsParameters) {
  ASSERT_EQ(run(spec("gt3rto"), {18123, 2}), 1);
  EXPECT_EQ(err, 18123);
  ASSERT_NE(asilerr(), nullptr);
  // The service calls before the own code succeeded, so the status handed to asilerr is 0, not
  // 18123.
  EXPECT_EQ(asilerr()->code, 0);
  EXPECT_EQ(ec().intCount, 2);
  EXPECT_EQ(ec().ints[0], 3);
  EXPECT_EQ(ec().ints[1], 4);
  EXPECT_EQ(ec().realCount, 0);
  EXPECT_EQ(ec().textCount, 0);
  EXPECT_EQ(asftier()->message.substr(0, 6), "AUCUN ");
}

TEST_F(FrameTest, OwnCodeTakesTheTextOfItsRoutine) {
  ASSERT_EQ(run(spec("gt3rst"), {18159}), 1);
  EXPECT_EQ(asftier()->message.substr(0, 33), "ELT NOT MANAGING BY VX&R SOFTWARE");
  // 18103 has a text in gt3pic and none in gt3sts below, so the text depends on the routine as
  // well as the code.
  ASSERT_EQ(run(spec("gt3pic"), {18103}), 1);
  EXPECT_EQ(asftier()->message.substr(0, 20), "INVALID ELEMENT TYPE");
  ASSERT_EQ(run(spec("gt3sts"), {18103}), 1);
  EXPECT_EQ(asftier()->message.substr(0, 6), "AUCUN ");
}

TEST_F(FrameTest, FailureWhileFreeingGivesTheDefaultCode) {
  struct Case {
    Spec routine;
    Code fallback;
  };
  checkLedger = false;  // the stack whose release failed stays
  for (const Case& c : {Case{spec("gt3sts"), 4}, Case{spec("gt3xx2"), 18100}}) {
    host().faults().clear();
    // The probe raises before its own release, so the first gusend is the one in the clean-up. Its
    // code 5 and the raised 18103 both give way to the default.
    host().faults().failCall("gusend", 1, 5);
    ASSERT_EQ(run(c.routine, {18103}), 1);
    EXPECT_EQ(err, c.fallback);
    EXPECT_EQ(asftier()->code, c.fallback);
    EXPECT_EQ(ec().intCount, 0);
  }
}

TEST_F(FrameTest, TheDefaultCodeInPlaceOfAnOwnCodeCarriesTheStartMessage) {
  checkLedger = false;  // the stack whose release failed stays
  for (Spec s : {spec("gt3rst"), spec("gt3elw")}) {
    host().faults().clear();
    host().faults().failCall("gusend", 1, 5);
    // 18159 has a text of its own in gt3rst, so finding "AUCUN" afterwards shows that the text
    // went together with the code. The one parameter likewise has to vanish from the counts.
    ASSERT_EQ(run(s, {s.routine->routine == "gt3rst" ? 18159 : 18103, 1}), 1);
    EXPECT_EQ(err, 4);
    const std::string start = s.routine->routine == "gt3elw" ? "" : "AUCUN";
    EXPECT_EQ(asftier()->message, start + std::string(80 - start.size(), ' ')) << s.entry->entry;
    EXPECT_EQ(ec().intCount, 0);
  }
}

// The light routines that report through guepar and gueror.
struct ReportingCase {
  const char* what;
  Spec routine;
  Code injected;  // guspus fails with it; 0: a failure without a code
  // Can be 0 after a failure: gt3dats reports and goes on.
  int status;
  Code err;
  std::vector<Code> reported;  // guepar codes, each followed by gueror
  std::vector<Code> asftier;
  std::vector<Code> asilerr;
  Code own = 0;            // raises this own code instead
  bool freeFails = false;  // the clean-up's gusend fails too
};

// Traced for gt3dats with 954: asilerr gets 954 and then 27009, while guepar, gueror and asftier
// each get 27009 once, and both status and error word end as 0. gt3xrs hands the same 954 on with
// a single asilerr call.
const ReportingCase kReporting[] = {
    {"gt3xrs raises its own code without a report", spec("gt3xrs"), 0, 1, 13, {}, {}, {0}, 13},
    {"gt3dats reports again when its clean-up fails",
     spec("gt3dats"),
     954,
     0,
     0,
     {27009, 27009},
     {27009},
     {954, 27009},
     0,
     true},
    {"gt3xrs passes a code unchanged", spec("gt3xrs"), 954, 1, 954, {}, {}, {954}},
    {"gt3xrs reports the code it sets", spec("gt3xrs"), 0, 1, 27009, {27009}, {}, {0}},
    {"gt3dats reports a mapped code and goes on",
     spec("gt3dats"),
     954,
     0,
     0,
     {27009},
     {27009},
     {954, 27009}},
    {"gt3dats maps allocation to 36", spec("gt3dats"), 198, 0, 0, {36}, {36}, {198, 36}},
    {"gt3dats keeps a passed code for the end", spec("gt3dats"), 2, 0, 0, {}, {2}, {2}},
};

class ReportingExit : public FrameTest, public ::testing::WithParamInterface<ReportingCase> {};

TEST_P(ReportingExit, ReportsAsItsExitKindSays) {
  const ReportingCase& c = GetParam();
  if (c.injected != 0) host().faults().failCall("guspus", 1, c.injected);
  if (c.freeFails) host().faults().failCall("gusend", 1, 5);
  checkLedger = !c.freeFails;  // a stack the host would not free stays
  // The own code is tested first because its row also has 0 as injected code and would otherwise
  // run as a failure without a code.
  const int status = c.own != 0        ? run(c.routine, {c.own})
                     : c.injected == 0 ? failsWithoutCode(c.routine)
                                       : run(c.routine);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(err, c.err);
  // Sorting the reports by service keeps the order within each service; the order between services
  // is not compared.
  std::vector<Code> guepar, gueror, asftiers, asilerrs;
  for (const auto& r : log().reports()) {
    if (r.service == "guepar") guepar.push_back(r.code);
    if (r.service == "gueror") gueror.push_back(r.code);
    if (r.service == "asftier") asftiers.push_back(r.code);
    if (r.service == "asilerr") asilerrs.push_back(r.code);
  }
  EXPECT_EQ(guepar, c.reported);
  // Compared with the same list as guepar, since the two are called in pairs.
  EXPECT_EQ(gueror, c.reported);
  EXPECT_EQ(asftiers, c.asftier);
  EXPECT_EQ(asilerrs, c.asilerr);
}

INSTANTIATE_TEST_SUITE_P(Frame, ReportingExit, ::testing::ValuesIn(kReporting), ByWhat{});

TEST_F(FrameTest, PassHandsACodeOnUnchangedWhateverTheStyle) {
  // A probe that passes the code of its failed push on, in a style-1 routine.
  auto passes = [&](Spec s) {
    markLedger();
    Frame f(s, err);
    Handle list = 0;
    Items<std::int32_t> items(list);
    if (items.create(f.status)) return f.fail();
    f.holdStack(list);
    std::int32_t count = 0;
    // `fail()` would turn 954 into 18100 in this routine; `pass()` keeps it and leaves the counts
    // alone.
    if (items.push(7, count, f.status)) return f.pass();
    return f.done();
  };
  host().faults().failCall("guspus", 1, 954);
  ec().intCount = 9;  // what the failed callee left
  EXPECT_EQ(passes(spec("gt3xx2")), 1);
  EXPECT_EQ(err, 954);
  EXPECT_EQ(asilerr(), nullptr);
  EXPECT_EQ(asftier()->code, 954);
  EXPECT_EQ(asftier()->message.substr(0, 6), "AUCUN ");
  EXPECT_EQ(ec().intCount, 9);
  expectBalanced();

  // With no code to hand on, the default code.
  host().faults().clear();
  // Fails the push with no code, so `pass()` falls back on the style-1 default.
  host().faults().failCall("guspus", 1, 0);
  EXPECT_EQ(passes(spec("gt3xx2")), 1);
  EXPECT_EQ(err, 18100);
}

TEST_F(FrameTest, FailNoAnchorRaisesTheHostsConflictAs18105AndMapsTheRest) {
  // A probe of the light t3gxpdb whose push fails with the injected code.
  auto fails = [&](Code injected) {
    markLedger();
    host().faults().clear();
    host().faults().failCall("guspus", 1, injected);
    const int r = [&] {
      Frame f(spec("t3gxpdb"), err);
      Handle list = 0;
      Items<std::int32_t> items(list);
      if (items.create(f.status)) return f.fail();
      f.holdStack(list);
      std::int32_t count = 0;
      // `failNoAnchor()` differs from `fail()` in its treatment of 5792, which becomes 18105; the
      // other cases come out as under the standard PassSet.
      if (items.push(7, count, f.status)) return f.failNoAnchor();
      return f.done();
    }();
    expectBalanced();
    return r;
  };
  struct Case {
    Code injected, reported;
    std::string_view message;
  };
  for (const Case& c :
       {Case{5792, 18105, "AUCUN "}, Case{7, 7, "AUCUN "}, Case{198, 36, "IMPOSSIBLE ALLOCATION"},
        Case{954, 18100, "TOLERANCING INTERNAL ERROR"}, Case{0, 18100, "AUCUN "}}) {
    SCOPED_TRACE(c.injected);
    EXPECT_EQ(fails(c.injected), 1);
    EXPECT_EQ(err, c.reported);
    ASSERT_NE(asftier(), nullptr);
    EXPECT_EQ(asftier()->code, c.reported);
    // Only the beginning is compared, as the reported message is padded with blanks.
    EXPECT_EQ(asftier()->message.substr(0, c.message.size()), c.message);
  }
  // 5792 goes through asilerr as every code raised or mapped does.
  fails(5792);
  ASSERT_NE(asilerr(), nullptr);
}

TEST_F(FrameTest, ErrorExitFreesEveryStackItHolds) {
  host().faults().failCall("guspus", 1, 198);
  ASSERT_EQ(run(spec("gt3xx2")), 1);  // run() checks the ledger
  EXPECT_EQ(log().count("gusend"), 1);
}

TEST_F(FrameTest, NormalExitClearsTheErrorWordAndTheCounts) {
  ec().intCount = ec().realCount = ec().textCount = 5;
  // No own code and no parameters, but a second stack, so the normal path releases two stacks
  // before `done()`.
  ASSERT_EQ(run(spec("gt3xx2"), {0, 0, true}), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ec().intCount, 0);
  EXPECT_EQ(ec().realCount, 0);
  EXPECT_EQ(ec().textCount, 0);
  EXPECT_EQ(log().count("giuope"), 1);
  EXPECT_EQ(log().count("giuclo"), 1);
  EXPECT_EQ(log().reports().size(), 0u);
}

TEST_F(FrameTest, NormalExitFreesWhatTheRoutineStillHolds) {
  // The last flag is `keepList`: the single gusend counted below comes from `done()`.
  ASSERT_EQ(run(spec("gt3xx2"), {0, 0, false, true}), 0);  // run() checks the ledger
  EXPECT_EQ(log().count("gusend"), 1);

  // A failure of that release takes the error exit.
  checkLedger = false;
  // A failing release in the normal exit is mapped like other failed calls, 198 to 36. A failing
  // release in the clean-up of an error exit gives the default code instead.
  host().faults().failCall("gusend", 1, 198);
  ASSERT_EQ(run(spec("gt3xx2"), {0, 0, false, true}), 1);
  EXPECT_EQ(err, 36);
}

TEST_F(FrameTest, ReportsCarryTheErrorContextAsTheRoutineLeftIt) {
  ASSERT_EQ(run(spec("gt3rto"), {18123, 2}), 1);
  EXPECT_EQ(asftier()->routine, "GT3RTO  ");
  // The count is the one recorded with the report, which shows that the parameters were in place
  // before asftier was called.
  EXPECT_EQ(asftier()->intCount, 2);
}

TEST_F(FrameTest, TraceCallsFollowTheSwitch) {
  ASSERT_EQ(run(spec("gt3xx2")), 0);
  EXPECT_EQ(log().count("giuddb") + log().count("giurdb"), 0);

  host().setTrace(true);
  log().clear();
  ASSERT_EQ(run(spec("gt3xx2")), 0);
  EXPECT_EQ(log().count("giuddb"), 1);
  EXPECT_EQ(log().count("giurdb"), 1);
  // The trace call comes before every other service call of the routine, giuope included.
  EXPECT_EQ(log().names().front(), "giuddb");

  log().clear();
  host().faults().failCall("guspus", 1, 198);
  ASSERT_EQ(run(spec("gt3xx2")), 1);
  EXPECT_EQ(log().count("giuddb"), 1);
  // The error exit makes no closing trace call, so giuddb and giurdb pair up only on normal exits.
  EXPECT_EQ(log().count("giurdb"), 0);
}

TEST_F(FrameTest, EachEntryWritesItsOwnName) {
  struct Case {
    Spec entry;
    const char* written;
  };
  // The written name need not be the entry's own in capitals: gt3cg1 writes GT3XT1, t3gmpt1 writes
  // GT3SSS and gt3elw stays in small letters.
  const Case cases[] = {
      {spec("gt3rst"), "GT3RST  "},  {spec("gt3rs1"), "GT3RS1  "},  {spec("gt3cg1"), "GT3XT1  "},
      {spec("gt3elw"), "gt3elw  "},  {spec("gt3wnoa"), "gt3wnoa "}, {spec("t3gmpt1"), "GT3SSS  "},
      {spec("gt3qpt1"), "GT3QPTN "},
  };
  for (const Case& c : cases) {
    host().faults().clear();
    host().faults().failCall("guspus", 1, 954);
    EXPECT_EQ(run(c.entry), 1);
    EXPECT_EQ(name(), c.written);
  }
}

TEST_F(FrameTest, TheMessageStartsAsAucunButBlankForGt3elw) {
  // The last argument keeps the fault in force, as it is set once and has to fail three runs.
  host().faults().failCall("guspus", 1, 954, true);
  for (Spec s : {spec("gt3elw"), spec("gt3elw1"), spec("gt3sts")}) {
    ASSERT_EQ(run(s), 1);
    // The routine is compared, not the entry, so another entry of gt3elw would be expected to
    // start blank too.
    const bool blank = s.routine->routine == "gt3elw";
    EXPECT_EQ(asftier()->message, blank ? std::string(80, ' ') : "AUCUN" + std::string(75, ' '))
        << s.entry->entry;
  }
}

TEST_F(FrameTest, AnOwnCodeWithoutTextKeepsTheBlankMessage) {
  ASSERT_EQ(run(spec("gt3elw"), {18103}), 1);
  EXPECT_EQ(asftier()->message, std::string(80, ' '));
}

TEST_F(FrameTest, ServicesWithoutErrorWordCannotBeFailed) {
  for (const char* service : {"giuope", "giuclo", "asilerr", "asftier", "giufin"})
    host().faults().failCall(service, 1, 198, true);
  ASSERT_EQ(run(spec("gt3xx2")), 0);
  EXPECT_EQ(err, 0);
  // The faults were set but never took effect, so these services ran as usual wherever the routine
  // called them.
  EXPECT_FALSE(host().faults().fired());
}

TEST_F(FrameTest, SomeRoutinesWriteNoName) {
  ASSERT_EQ(run(spec("gt3rs1")), 0);
  ASSERT_EQ(run(spec("gt3xceg")), 0);
  // The order of the runs matters: the name left by gt3rs1 is still there after gt3xceg, which
  // shows that the second wrote none.
  EXPECT_EQ(name(), "GT3RS1  ");
}

TEST_F(FrameTest, LightRoutineHasNoFrame) {
  host().faults().failCall("guspus", 1, 954);
  // Exactly 8 characters are copied, without the terminator, as the field has no room reserved for
  // one here.
  std::memcpy(ec().name, "BEFORE  ", 8);
  ASSERT_EQ(run(spec("t3gxsts")), 1);
  EXPECT_EQ(err, 954);
  EXPECT_EQ(log().count("giuope"), 0);
  EXPECT_EQ(log().count("giuclo"), 0);
  EXPECT_EQ(name(), "BEFORE  ");
  EXPECT_NE(asftier(), nullptr);
}

TEST_F(FrameTest, LightRoutineWithoutAsilerrRaisesWithoutIt) {
  ASSERT_EQ(run(spec("t3gxsts"), {18103}), 1);
  EXPECT_EQ(asilerr(), nullptr);
  ASSERT_EQ(run(spec("t3grpp"), {18103}), 1);
  // Both runs share one log. The check after the first run found no asilerr report, so this one
  // belongs to t3grpp.
  EXPECT_NE(asilerr(), nullptr);
}

TEST_F(FrameTest, GiufinDecidesTheStatusResult) {
  // giufin is set to answer 0 for 18103, and the routine returns that answer as its status.
  host().setGiufinAnswer(18103, 0);
  ASSERT_EQ(run(spec("gt3sts"), {18103}), 0);
  EXPECT_EQ(err, 18103);  // the error word stays set
  EXPECT_EQ(log().count("giuclo"), 1);
}

TEST_F(FrameTest, PoolSelectionFailureTakesTheErrorExit) {
  host().faults().failCall("gmuppl", 1, 1706);
  ASSERT_EQ(run(spec("gt3sts")), 1);
  EXPECT_EQ(err, 1706);
  // gusini is the call that creates a work stack; none is made because the pool is selected first.
  EXPECT_EQ(log().count("gusini"), 0);
}

}  // namespace
}  // namespace gdt::test
