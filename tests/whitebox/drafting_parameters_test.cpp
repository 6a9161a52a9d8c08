// The drafting parameters inside the module: the current standard and its ANSI/ASME test, the
// reader of a table entry with its work arrays, t3gxfrm, and the parameter and context brackets
// in the frame of a routine that draws.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/parameters.hpp"
#include "frame/frame.hpp"
#include "minihost/model/model.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "records/records.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace param = drafting::param;
using drafting::TableEntry;
using frame::Frame;
using frame::spec;
using fx::ParameterWrite;

constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr Code kOwn = 18105;  // an own code of t3gmgdb

// The three fixture standards, "ISO" current, with their numbered entries and formats.
class Drafting : public HostTest {
 protected:
  // The base set-up runs first, because m() reaches the model through the host, and the standards
  // are added to that model.
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
  }
  minihost::model::Model& m() { return host().model(); }
  // Makes a standard current through the host's own service, as a routine would find it. The
  // assertion ends only this helper, so a failure here is recorded and the calling test goes on.
  void select(std::string_view standard) {
    std::int32_t st = 0;
    ASSERT_EQ(minihost::svc::gylin2(kModel, Text16(standard), st), 0) << standard;
  }
  // The index counts calls in the log, so a test takes log().calls().size() before the routine and
  // gets back only the parameter writes that came after.
  std::vector<ParameterWrite> writesSince(std::size_t from) {
    return fx::parameterWrites(log(), from);
  }
  // Starts at -1, a value no test expects, so a routine that leaves its error code unset cannot
  // pass for one that set it to 0.
  std::int32_t err = -1;
};

// Brings a text to the 16 characters of a Text16 view: "TEXT 4" gets ten blanks after it. A longer
// string would be cut to 16.
std::string padded(std::string s) {
  s.resize(16, ' ');
  return s;
}

// An expected write of an integer parameter, with the list of doubles left empty. The values are
// the whole parameter as written, not just the value that changed.
ParameterWrite ints(std::string name, std::vector<std::int64_t> values) {
  return {std::move(name), std::move(values), {}};
}
ParameterWrite reals(std::string name, std::vector<double> values) {
  return {std::move(name), {}, std::move(values)};
}

// --- the current standard --------------------------------------------------------------------

TEST_F(Drafting, TheFirstFourCharactersOfTheStandardsNameSayAmericanOrAsme) {
  // The two answers are not exclusive: an ASME standard counts as American too, while an ANSI one
  // is American but not ASME.
  struct Case {
    std::string_view standard;
    bool american, asme;
  };
  // The fixture standards, read through the host as the current standard.
  for (const Case& c : {Case{"ASME Y14.5", true, true}, Case{"ANSI Y14.5M", true, false},
                        Case{"ISO", false, false}}) {
    select(c.standard);
    Text16 name;
    std::int32_t context = -1, st = 0;
    ASSERT_EQ(records::draftingStandard(kModel, name, context, st), 0) << c.standard;
    EXPECT_EQ(name.trimmed(), c.standard);
    EXPECT_EQ(drafting::americanStandard(name.view()), c.american) << c.standard;
    EXPECT_EQ(drafting::asmeStandard(name.view()), c.asme) << c.standard;
  }
  // Names alone: exactly the first four characters, in upper case.
  for (const Case& c :
       {Case{"ASME", true, true}, Case{"ANSIX", true, false}, Case{"ASM", false, false},
        Case{"asme Y14.5", false, false}, Case{" ANSI", false, false}, Case{"", false, false}}) {
    EXPECT_EQ(drafting::americanStandard(c.standard), c.american) << "[" << c.standard << "]";
    EXPECT_EQ(drafting::asmeStandard(c.standard), c.asme) << "[" << c.standard << "]";
  }
}

// --- table entries -----------------------------------------------------------------------------

struct EntryCase {
  const char* what;
  std::int32_t offset;  // from the first of addLargeEntries
  // The entry's number counts among the integers as integer 1, so an entry made of doubles or of
  // texts still has one integer.
  std::int32_t reals, ints, texts;
  // In the order they are taken. The arrays for doubles and integers have one element more than
  // the values expected, 19 for 18 and 22 for 21; the four texts take a text array and an integer
  // array of 4 each.
  std::vector<std::string> arrays;  // the work arrays taken, with their counts
};

const EntryCase kLargeEntries[] = {
    {"18 doubles", 0, 18, 1, 0, {"gialr8 19"}},
    {"21 integers", 1, 0, 21, 0, {"giali4 22"}},
    {"4 texts", 2, 0, 1, 4, {"gialcn 4", "giali4 4"}},
};

class LargeEntries : public Drafting, public ::testing::WithParamInterface<EntryCase> {};

// The work arrays taken for an entry, as the log names them with their counts.
std::vector<std::string> arraysTaken(const minihost::testing::CallLog& log, std::size_t from) {
  // Starts at the given index of the log and keeps the order of the calls, so the result can be
  // compared with the expected list directly. The first integer logged for such a call is the
  // count, which gives strings such as "gialr8 19".
  std::vector<std::string> out;
  for (std::size_t i = from; i < log.calls().size(); ++i) {
    const minihost::testing::Call& c = log.calls()[i];
    if (c.service == "gialr8" || c.service == "giali4" || c.service == "gialcn")
      out.push_back(c.service + " " + std::to_string(c.ints.at(0)));
  }
  return out;
}

TEST_P(LargeEntries, AreReadThroughWorkArraysUntilReleased) {
  const EntryCase& c = GetParam();
  // The large entries follow one another in the table, so the offset of the case added to the
  // first cursor gives its entry.
  const std::int32_t cursor = fx::addLargeEntries(m()) + c.offset;
  markLedger();
  // Cleared after the entries are added, so that index 0 of the log is the first call of the
  // routine below.
  log().clear();
  const std::int32_t arraysBefore = host().ledger().arrays;
  // The body is a lambda because a frame belongs to one routine: it is opened at the top and its
  // done() gives the value returned.
  auto routine = [&] {
    Frame f(spec("t3gxfrm"), err);
    TableEntry entry(f);
    EXPECT_EQ(entry.read(drafting::kNumberedEntries, cursor), 0);
    EXPECT_EQ(entry.failure(), TableEntry::Failure::None);
    EXPECT_EQ(arraysTaken(log(), 0), c.arrays);
    // Counts the arrays still held, whereas the log above counts those taken. Both must agree
    // here, before the release.
    EXPECT_EQ(host().ledger().arrays - arraysBefore, static_cast<std::int32_t>(c.arrays.size()));
    EXPECT_EQ(entry.reals(), c.reals);
    EXPECT_EQ(entry.integers(), c.ints);
    EXPECT_EQ(entry.texts(), c.texts);
    // Its number, the last value of each kind, and nothing past it.
    EXPECT_EQ(entry.integer(1), 6 + c.offset);
    // The last double is half its index, 9.0 for the 18th. An entry without doubles has no last
    // one to check, but the read past the end below still applies to it.
    if (c.reals > 0) {
      EXPECT_EQ(entry.real(c.reals), c.reals / 2.0);
    }
    EXPECT_EQ(entry.real(c.reals + 1), 0.0);
    // With a single integer the last one is the number, already checked above. Otherwise the last
    // is ten times its index, 210 for the 21st.
    if (c.ints > 1) {
      EXPECT_EQ(entry.integer(c.ints), 10 * c.ints);
    }
    EXPECT_EQ(entry.integer(c.ints + 1), 0);
    if (c.texts > 0) {
      EXPECT_EQ(std::string(entry.text(c.texts).view()), padded("TEXT " + std::to_string(c.texts)));
      EXPECT_EQ(entry.textInteger(c.texts), c.texts);
    }
    // A text past the last one reads as 16 blanks and its integer as 0, just as numbers past the
    // end read as zero, so a caller may ask beyond the counts.
    EXPECT_EQ(std::string(entry.text(c.texts + 1).view()), std::string(16, ' '));
    EXPECT_EQ(entry.textInteger(c.texts + 1), 0);
    EXPECT_EQ(entry.release(), 0);
    EXPECT_EQ(host().ledger().arrays, arraysBefore);
    EXPECT_EQ(entry.integers(), 0) << "the values go with the arrays";
    // The name outlives the release, unlike the values: a caller can give the arrays back first
    // and use the name afterwards.
    EXPECT_EQ(entry.name().trimmed(), m().drafting().current().table(1)->at(cursor)->name);
    return f.done();
  };
  EXPECT_EQ(routine(), 0);
  EXPECT_EQ(err, 0);
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Drafting, LargeEntries, ::testing::ValuesIn(kLargeEntries), ByWhat{});

TEST_F(Drafting, AnEntryArrayThatCannotBeHadIsToldFromAFailedRead) {
  const std::int32_t cursor = fx::addLargeEntries(m());
  // One service takes the array for the doubles, the other reads them. Both fail with the same
  // status 198, so only failure() tells the two cases apart.
  for (const char* service : {"gialr8", "gyrpds"}) {
    // Removes the failure set for the previous service, which would otherwise still be in force in
    // the second round.
    host().faults().clear();
    host().faults().failCall(service, 1, 198);
    auto routine = [&] {
      Frame f(spec("t3gxfrm"), err);
      TableEntry entry(f);
      EXPECT_EQ(entry.read(drafting::kNumberedEntries, cursor), 1);
      EXPECT_EQ(f.status, 198);
      EXPECT_EQ(entry.failure(), std::string_view(service) == "gialr8" ? TableEntry::Failure::Array
                                                                       : TableEntry::Failure::Read)
          << service;
      EXPECT_EQ(entry.reals(), 0);
      return f.fail();
    };
    EXPECT_EQ(routine(), 1);
    // The frame turns status 198 into 36 in both cases; the kind of failure does not change the
    // code given to the caller.
    EXPECT_EQ(err, 36);
  }
}

// --- t3gxfrm -----------------------------------------------------------------------------------

struct FindCase {
  const char* what;
  std::int32_t number;
  std::int32_t found;
  std::string_view name;
  std::int32_t cursor;
  // The walk starts over at the head of the table, so the entry pointed to is met twice. For
  // number 1 the entry at cursor 2 is tried first, then the steps lead to cursors 1, 2 and 3,
  // which makes three. For number 9 a fourth step finds the end.
  std::int32_t steps;  // gyspee calls
};

// "UJNMEN" value 1 is 2; the table holds the entries numbered 2, 5 and 1.
const FindCase kFinds[] = {
    {"the entry UJNMEN points to: no step of the walk", 5, 1, "ENTRY 5", 2, 0},
    {"the first entry of the table, after the one pointed to", 2, 1, "ENTRY 2", 1, 1},
    {"the third entry", 1, 1, "ENTRY 1", 3, 3},
    {"a number no entry has: every entry, then the end", 9, 0, "", 0, 4},
};

class Finds : public Drafting, public ::testing::WithParamInterface<FindCase> {};

TEST_P(Finds, T3gxfrmWalksFromTheEntryPointedTo) {
  const FindCase& c = GetParam();
  markLedger();
  markModel();
  log().clear();
  std::int32_t found = -1, cursor = -1;
  // The outputs start with values that are never right, so the case that finds nothing proves that
  // the name is blanked and the cursor set to 0.
  Text16 name("junk");
  ASSERT_EQ(t3gxfrm(kModel, c.number, found, name, cursor, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(name.trimmed(), c.name);
  EXPECT_EQ(cursor, c.cursor);
  EXPECT_EQ(log().count("gyspee"), c.steps);
  EXPECT_EQ(log().count("asftier"), 0);
  expectBalanced(c.what);
  expectModelUnchanged(c.what);
}

INSTANTIATE_TEST_SUITE_P(Drafting, Finds, ::testing::ValuesIn(kFinds), ByWhat{});

TEST_F(Drafting, T3gxfrmReleasesEachLargeEntryBeforeReadingTheNext) {
  const std::int32_t first = fx::addLargeEntries(m());
  markLedger();
  log().clear();
  std::int32_t found = -1, cursor = -1;
  Text16 name;
  // Number 8 is the last of the large entries, so the walk has to read and release the two before
  // it.
  ASSERT_EQ(t3gxfrm(kModel, 8, found, name, cursor, err), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(name.trimmed(), "FOUR TEXTS");
  EXPECT_EQ(cursor, first + 2);
  // Entry reads (their names) and the arrays taken and released, in order.
  std::vector<std::string> order;
  for (const minihost::testing::Call& call : log().calls()) {
    // Each entry read is marked by the reading of its name, which stands before the arrays that
    // the same entry takes.
    if (call.service == "gyrpnm") order.push_back("read");
    if (call.service == "giares") order.push_back("release");
    if (call.service == "gialr8" || call.service == "giali4" || call.service == "gialcn")
      order.push_back(call.service + " " + std::to_string(call.ints.at(0)));
  }
  // The first five reads are the entry pointed to, the three small entries from the head of the
  // table, and the first large one, which then takes its array. The last entry holds two arrays,
  // hence the two releases at the end.
  const std::vector<std::string> expected = {
      "read",      "read",    "read", "read",     "read",     "gialr8 19", "release", "read",
      "giali4 22", "release", "read", "gialcn 4", "giali4 4", "release",   "release"};
  EXPECT_EQ(order, expected);
  expectBalanced();
}

TEST_F(Drafting, T3gxfrmFaultSweep) {
  fx::addLargeEntries(m());
  for (const std::int32_t code : {1, 2, 3, 7, 36, 198, 200, 9999}) {
    // Codes up to 7 come back unchanged, allocation codes become 36, and the others become the
    // routine's default code, 18100. So 3 stays 3, 198 gives 36 and 9999 gives 18100.
    const std::int32_t expected = code <= 7 ? code : frame::isAllocation(code) ? 36 : 18100;
    std::int32_t found = -1, cursor = -1;
    Text16 name;
    sweepFaults(
        host(),
        {.routine = "t3gxfrm",
         .call = [&](std::int32_t& er) { return t3gxfrm(kModel, 8, found, name, cursor, er); },
         .check =
             [&](const FaultPoint& p, int status, std::int32_t er) {
               EXPECT_EQ(status, 1) << p;
               EXPECT_EQ(er, expected) << p << " with " << code;
               // A failure leaves no partial answer: the outputs are cleared wherever in the walk
               // it came.
               EXPECT_EQ(found, 0) << p;
               EXPECT_EQ(cursor, 0) << p;
               EXPECT_EQ(name.trimmed(), "") << p;
             },
         .code = code,
         .afterWork = true});
  }
}

// --- the parameter bracket ---------------------------------------------------------------------

// A routine still to come (t3gmgdb's particulars), under a parameter bracket held by its frame:
// "UNBSUB" := 1, "UNBWHO" := 2, "SOULIB" value 1 := 1 and "SLAVPS" := 0.0, each when different;
// "SDEPAS" := (0.0, 0.0) and "SLONLC2" value 1 := 0.001 without comparison; "UVISUA" := 1 and
// put back at once; then an own code or not.
int drawsUnderForcedParameters(bool fails, std::int32_t& err) {
  // Declared before the frame, so that it is destroyed after it: the frame holds the bracket and
  // needs it alive while it does its work on the way out.
  drafting::ParameterBracket forced(kModel);
  Frame f(spec("t3gmgdb"), err);
  forced.holdBy(f);
  if (forced.force(param::kUnbsub, 1, 1, f.status)) return f.fail();
  if (forced.force(param::kUnbwho, 1, 2, f.status)) return f.fail();
  if (forced.force(param::kSoulib, 1, 1, f.status)) return f.fail();
  if (forced.force(param::kSlavps, 1, 0.0, f.status)) return f.fail();
  if (forced.forceAlways(param::kSdepas, {0.0, 0.0}, f.status)) return f.fail();
  // Only value 1 is given. The other value of the parameter is written back as it was, so the
  // write shows as 0.001 and 2.0.
  if (forced.forceAlways(param::kSlonlc2, 1, 0.001, f.status)) return f.fail();
  if (forced.force(param::kUvisua, 1, 1, f.status)) return f.fail();
  // Once put back here the parameter is no longer the bracket's concern, and the way out does not
  // write it again. If it already had the wanted value, nothing was forced and this writes nothing
  // either.
  if (forced.putBack(param::kUvisua, f.status)) return f.fail();
  if (fails) return f.raise(kOwn);
  return f.done();
}

struct ForceCase {
  const char* what;
  bool alreadyWanted;  // the compared values are already as wanted
  double slavps;       // "SLAVPS" before
  bool fails;
  // Put-backs come in the reverse order of the forcing. With all values different there are seven
  // forcing writes, the early put-back of "UVISUA", and six put-backs on the way out, from
  // "SLONLC2" back to "UNBSUB".
  std::vector<ParameterWrite> writes;
};

// The smallest double above zero. Forcing 0.0 over it shows that the comparison is exact, with no
// tolerance.
const double kLeast = std::nextafter(0.0, 1.0);

const ForceCase kForces[] = {
    {"different values forced, put back on the normal exit",
     false,
     1.5,
     false,
     {ints("UNBSUB", {1}), ints("UNBWHO", {2}), ints("SOULIB", {1, 3}), reals("SLAVPS", {0.0}),
      reals("SDEPAS", {0.0, 0.0}), reals("SLONLC2", {0.001, 2.0}), ints("UVISUA", {1}),
      ints("UVISUA", {0}), reals("SLONLC2", {0.5, 2.0}), reals("SDEPAS", {1.0, 1.0}),
      reals("SLAVPS", {1.5}), ints("SOULIB", {0, 3}), ints("UNBWHO", {1}), ints("UNBSUB", {0})}},
    {"and on the error exit",
     false,
     1.5,
     true,
     {ints("UNBSUB", {1}), ints("UNBWHO", {2}), ints("SOULIB", {1, 3}), reals("SLAVPS", {0.0}),
      reals("SDEPAS", {0.0, 0.0}), reals("SLONLC2", {0.001, 2.0}), ints("UVISUA", {1}),
      ints("UVISUA", {0}), reals("SLONLC2", {0.5, 2.0}), reals("SDEPAS", {1.0, 1.0}),
      reals("SLAVPS", {1.5}), ints("SOULIB", {0, 3}), ints("UNBWHO", {1}), ints("UNBSUB", {0})}},
    {"values already as wanted: only the writes without comparison and their put-backs",
     true,
     0.0,
     false,
     {reals("SDEPAS", {0.0, 0.0}), reals("SLONLC2", {0.001, 2.0}), reals("SLONLC2", {0.5, 2.0}),
      reals("SDEPAS", {1.0, 1.0})}},
    {"a double the least step from the wanted value is forced",
     true,
     kLeast,
     true,
     {reals("SLAVPS", {0.0}), reals("SDEPAS", {0.0, 0.0}), reals("SLONLC2", {0.001, 2.0}),
      reals("SLONLC2", {0.5, 2.0}), reals("SDEPAS", {1.0, 1.0}), reals("SLAVPS", {kLeast})}},
};

class Forces : public Drafting, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, OnlyWhenDifferentAndPutBackOnEitherExit) {
  const ForceCase& c = GetParam();
  if (c.alreadyWanted) {
    fx::setParameter(m(), param::kUnbsub, 1);
    fx::setParameter(m(), param::kUnbwho, 2);
    // The second value is the 3 the parameter has anyway; only value 1 is compared with the wanted
    // 1.
    fx::setParameter(m(), param::kSoulib, {1, 3});
    fx::setParameter(m(), param::kUvisua, 1);
  }
  // Set apart from the integers, so that a case can have them as wanted and still leave this
  // double different.
  fx::setParameter(m(), param::kSlavps, c.slavps);
  markLedger();
  // Marked after the starting values are set, so that the model must come back to those values and
  // not to the ones of the fixture.
  markModel();
  const std::size_t from = log().calls().size();
  EXPECT_EQ(drawsUnderForcedParameters(c.fails, err), c.fails ? 1 : 0);
  EXPECT_EQ(err, c.fails ? kOwn : 0);
  EXPECT_EQ(writesSince(from), c.writes);
  expectBalanced(c.what);
  expectModelUnchanged(c.what);
}

INSTANTIATE_TEST_SUITE_P(Drafting, Forces, ::testing::ValuesIn(kForces), ByWhat{});

TEST_F(Drafting, AFailedPutBackOnTheErrorExitGivesTheDefaultCode) {
  // Eight writes come before it: seven that force and the early put-back of "UVISUA". The ninth is
  // the put-back of "SLONLC2".
  host().faults().failCall("gymcpn", 9, 9999);  // the first put-back on the way out
  EXPECT_EQ(drawsUnderForcedParameters(true, err), 1);
  // The failed put-back replaces the routine's own code 18105, which the error exit would
  // otherwise have given.
  EXPECT_EQ(err, 18100);
}

// Every failure puts back what was forced, but for a put-back on the way out that the host
// refused: that parameter stays forced, the others are back.
TEST_F(Drafting, TheParameterBracketFaultSweep) {
  constexpr std::int32_t kForcingWrites = 8;  // the explicit put-back of "UVISUA" included
  // A copy of the whole standard. A refused put-back leaves a parameter forced, and the reset
  // copies this back so that one fault point does not disturb another.
  const minihost::model::DraftingStandard before = m().drafting().current();
  sweepFaults(host(),
              {.routine = "t3gmgdb",
               .call = [&](std::int32_t& er) { return drawsUnderForcedParameters(false, er); },
               .check =
                   [&](const FaultPoint& p, int status, std::int32_t er) {
                     EXPECT_EQ(status, 1) << p;
                     EXPECT_EQ(er, 18100) << p;
                   },
               .reset = [&] { m().drafting().current() = before; },
               .keeps =
                   [&](const FaultPoint& p) {
                     // Writes 1 to 8 belong to the body, and when one of them fails the way out
                     // still puts everything back. From the ninth on, a refused write is itself a
                     // put-back, so the model may differ, unless the failure is reported after the
                     // work was done.
                     return p.service == "gymcpn" && p.k > kForcingWrites && !p.afterWork;
                   },
               .afterWork = true});
}

// One parameter more than a bracket holds, or a value past a parameter's count: the routine's
// default code, and what was forced is put back.
TEST_F(Drafting, ABracketRefusesWhatItCannotHold) {
  const std::array kOneValue = {&param::kSappli, &param::kSchsym, &param::kSmecha, &param::kSnmsb2,
                                &param::kSnmsd2, &param::kSortie, &param::kSptact, &param::kUfraco,
                                &param::kUftole, &param::kUgrprg, &param::kUmobas, &param::kUnbsub,
                                &param::kUnbwho, &param::kUparti, &param::kUscsub, &param::kUspher,
                                &param::kUsypos};
  // Keeps the list exactly one longer than the bracket's capacity. The 17 parameters are all
  // different, so it is the last one that does not fit; a change of the capacity stops the build
  // here until the list follows.
  static_assert(kOneValue.size() == drafting::ParameterBracket::kMaxParameters + 1);
  for (const bool pastCount : {false, true}) {
    markModel();
    markLedger();
    auto routine = [&] {
      drafting::ParameterBracket forced(kModel);
      Frame f(spec("t3gmgdb"), err);
      forced.holdBy(f);
      if (pastCount) {
        // "SOULIB" has two values, so index 3 is the first one past its count.
        if (forced.force(param::kSoulib, 3, 7, f.status)) return f.fail();
        return f.done();
      }
      for (const auto* p : kOneValue)
        if (forced.force(*p, 1, 7, f.status)) return f.fail();
      // Reached only if the bracket accepted every parameter, and then the routine would return 0
      // and fail the check below.
      return f.done();
    };
    EXPECT_EQ(routine(), 1) << pastCount;
    EXPECT_EQ(err, 18100);
    expectModelUnchanged(pastCount ? "past the count" : "one parameter too many");
    expectBalanced();
  }
}

// --- the context bracket -----------------------------------------------------------------------

// A routine still to come (t3gwptz's particulars) under a saved context: "SORTIE" and "UFTOLE"
// := 1 when different, then an own code or not.
int drawsUnderSavedContext(bool fails, std::int32_t& err) {
  // As with the parameter bracket, the declaration before the frame makes the context outlive it.
  drafting::ContextBracket context(kModel);
  Frame f(spec("t3gwptz"), err);
  if (context.save(f)) return f.fail();
  // A second save is accepted but does nothing: the test counts a single gyusec call.
  if (context.save(f)) return f.fail();  // saved once
  bool written = false;
  std::array<std::int32_t, 1> output{}, tolerance{};
  // forceValue compares the wanted value with the values handed to it, so they have to be read
  // from the model first.
  if (drafting::read(kModel, param::kSortie, output, f.status)) return f.fail();
  if (drafting::forceValue(kModel, param::kSortie, output, 1, 1, written, f.status))
    return f.fail();
  if (drafting::read(kModel, param::kUftole, tolerance, f.status)) return f.fail();
  if (drafting::forceValue(kModel, param::kUftole, tolerance, 1, 1, written, f.status))
    return f.fail();
  if (fails) return f.raise(kOwn);
  return f.done();
}

struct ContextCase {
  const char* what;
  bool fails;         // own code
  bool restoreFails;  // the first gyurec fails
  int status;
  Code err;
  // A restore that fails on the normal exit sends the routine to its error exit, which tries
  // again, hence 2. One that fails on the error exit is not tried again, hence 1, and the values
  // stay forced.
  std::int32_t restores;  // gyurec calls
  bool restored;          // the values are back
};

const ContextCase kContexts[] = {
    {"normal exit", false, false, 0, 0, 1, true},
    {"error exit", true, false, 1, kOwn, 1, true},
    {"a failed restore on the normal exit is the routine's, and the error exit restores", false,
     true, 1, 18100, 2, true},
    {"a failed restore on the error exit is not counted", true, true, 1, kOwn, 1, false},
};

class Contexts : public Drafting, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(Contexts, TheContextIsRestoredOnEitherExit) {
  const ContextCase& c = GetParam();
  markLedger();
  markModel();
  log().clear();
  if (c.restoreFails) host().faults().failCall("gyurec", 1, 9999);
  EXPECT_EQ(drawsUnderSavedContext(c.fails, err), c.status);
  EXPECT_EQ(err, c.err);
  EXPECT_EQ(log().count("gylin2"), 1);
  EXPECT_EQ(log().count("gyusec"), 1);
  EXPECT_EQ(log().count("gyurec"), c.restores);
  // Only the two forcing writes appear. The old values come back through the restored context and
  // not through parameter writes, unlike under a parameter bracket.
  EXPECT_EQ(fx::parameterWrites(log()),
            (std::vector<ParameterWrite>{ints("SORTIE", {1}), ints("UFTOLE", {1})}));
  if (c.restored) {
    expectModelUnchanged(c.what);
  } else {
    // The failed restore was the only one, so the forced value is still in the model, while the
    // routine's own code is kept.
    EXPECT_EQ(fx::parameter(m(), param::kSortie)[0], 1) << "left forced";
  }
  expectBalanced(c.what);
}

INSTANTIATE_TEST_SUITE_P(Drafting, Contexts, ::testing::ValuesIn(kContexts), ByWhat{});

TEST_F(Drafting, AContextRestoredAtOnceIsNotRestoredAgainOnTheWayOut) {
  log().clear();
  auto routine = [&] {
    drafting::ContextBracket context(kModel);
    Frame f(spec("t3gwptz"), err);
    if (context.save(f)) return f.fail();
    EXPECT_TRUE(context.saved());
    if (context.restore(f.status)) return f.fail();
    // The restore clears the saved state, and that is what keeps done() from calling gyurec a
    // second time.
    EXPECT_FALSE(context.saved());
    return f.done();
  };
  EXPECT_EQ(routine(), 0);
  EXPECT_EQ(log().count("gyurec"), 1);
}

}  // namespace
}  // namespace gdt::test
