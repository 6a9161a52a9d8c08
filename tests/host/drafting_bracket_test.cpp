// The drafting parameters' catalogue against the host, and the bracket of the host's own output
// (GT3MDBR), called by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/exports.hpp"
#include "minihost/model/model.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace param = drafting::param;
using fx::ParameterWrite;

constexpr std::int32_t kModel = minihost::Host::kModel;
// Begin mode; the end calls below pass 0, and one test also passes 2.
constexpr std::int32_t kBegin = 1;

// Expected write of an integer parameter. The list of doubles stays empty, so a write logged with
// the other type does not compare equal.
ParameterWrite ints(std::string name, std::vector<std::int64_t> values) {
  return {std::move(name), std::move(values), {}};
}
ParameterWrite reals(std::string name, std::vector<double> values) {
  return {std::move(name), {}, std::move(values)};
}

// --- the catalogue -----------------------------------------------------------------------------

struct Documented {
  // The names are unpadded literals of six or seven characters; the host calls take them through
  // Text8 instead.
  std::string_view name;
  std::int32_t type, count;
};

constexpr std::int32_t I = drafting::kIntegers, D = drafting::kDoubles, T = drafting::kText;

// The parameters the module forces, and those it only reads, row by row as documented.
constexpr Documented kForced[] = {
    {"IAFHAU", D, 1}, {"IASHAU", D, 12}, {"ISTDIS", D, 1}, {"SAPPLI", I, 1},  {"SCHSYM", I, 1},
    {"SDEPAS", D, 2}, {"SLAPPS", D, 1},  {"SLAVPS", D, 1}, {"SLONLC2", D, 2}, {"SMECHA", I, 1},
    {"SNMSB2", I, 1}, {"SNMSD2", I, 1},  {"SORTIE", I, 1}, {"SOULIB", I, 2},  {"SPROSU", I, 22},
    {"SPTACT", I, 1}, {"UFRACO", I, 1},  {"UFTOLE", I, 1}, {"UGRAPH", I, 12}, {"UGRPRG", I, 1},
    {"UJNMEN", I, 7}, {"UMOBAS", I, 1},  {"UNBSUB", I, 1}, {"UNBWHO", I, 1},  {"UNMENC2", I, 3},
    {"UNMFAF", I, 4}, {"UPARTI", I, 1},  {"USCSUB", I, 1}, {"USPHER", I, 1},  {"USYPOS", I, 1},
    {"UVAPRE", D, 6}, {"UVISUA", I, 1},  {"UVUWTA", I, 1},
};
constexpr Documented kReadOnly[] = {
    {"SENCCO", I, 1}, {"SENCEP", D, 1}, {"SGOMME", I, 1}, {"SINNEN", D, 2}, {"SNMSC2", I, 1},
    {"SPLCLB", D, 1}, {"SRFLBE", I, 1}, {"UGEHAU", D, 1}, {"UNMDTE", I, 1}, {"UNMGEC", I, 1},
    {"UNMSTD", T, 1}, {"UNUFAC", I, 6}, {"UPACLN", D, 1},
};

// Looking up each documented name shows that no row is missing, and the size check (33 + 13 = 46)
// shows that the catalogue has no row beyond these tables. A row added to the catalogue therefore
// needs a row here and a new count.
TEST(DraftingCatalogue, EveryRowAsDocumented) {
  EXPECT_EQ(std::size(kForced), 33u);
  EXPECT_EQ(std::size(kReadOnly), 13u);
  EXPECT_EQ(drafting::kCatalogue.size(), std::size(kForced) + std::size(kReadOnly));
  for (const bool forced : {true, false}) {
    for (const Documented& d :
         forced ? std::span<const Documented>(kForced) : std::span<const Documented>(kReadOnly)) {
      SCOPED_TRACE(std::string(d.name));
      const std::size_t at = drafting::indexOf(d.name);
      // An unknown name gives kParameterCount, one past the last row, so the test has to stop here
      // before it indexes the catalogue.
      ASSERT_LT(at, drafting::kParameterCount);
      const drafting::ParameterRow& row = drafting::kCatalogue[at];
      EXPECT_EQ(row.name, d.name);
      EXPECT_EQ(row.type, d.type);
      EXPECT_EQ(row.count, d.count);
      EXPECT_EQ(row.forced, forced);
    }
  }
  // "UNMST" is the start of the real name "UNMSTD", so a lookup that accepted a prefix would fail
  // here. "ZZZZZZ" sorts behind every row.
  EXPECT_EQ(drafting::indexOf("UNMST"), drafting::kParameterCount);
  EXPECT_EQ(drafting::indexOf("ZZZZZZ"), drafting::kParameterCount);
}

// Base of the parameter tests: a host whose model has the drafting standards. They are added after
// the base SetUp, which has to run first. The error word starts at -1, so a call that never sets
// it cannot pass for one that reported 0.
class DraftingHost : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
  }
  minihost::model::Model& m() { return host().model(); }
  std::int32_t err = -1;
};

// Each row read with its type and count; another type, one value more or one fewer, refused
// with nothing written; a write of another type or count refused with nothing changed.
TEST_F(DraftingHost, TheHostTakesOnlyTheCataloguesTypeAndCount) {
  constexpr unsigned char kUntouched = 0xA5;
  for (const drafting::ParameterRow& row : drafting::kCatalogue) {
    SCOPED_TRACE(std::string(row.name));
    const Text8 name(row.name);
    // Sized for the wrong requests too, in case one is carried out: the 22 integers of "SPROSU"
    // asked for as doubles come to 176 bytes, and this holds 384.
    std::array<unsigned char, 24 * 16> values;
    std::int32_t context = 0, st = 0;
    ASSERT_EQ(minihost::svc::gyrcpn(kModel, name, row.type, row.count, values.data(), context, st),
              0);
    struct Wrong {
      std::int32_t type, count;
    };
    // Integer rows are tried as doubles, and both double and text rows as integers.
    const std::int32_t other =
        row.type == drafting::kIntegers ? drafting::kDoubles : drafting::kIntegers;
    // For a row of one value the last case asks for 0 values, so an empty request has to be
    // refused as well.
    for (const Wrong w : {Wrong{other, row.count}, Wrong{row.type, row.count + 1},
                          Wrong{row.type, row.count - 1}}) {
      // Refilled for each case, since the accepted read above has already written here. The
      // pattern makes even a partly carried out read visible.
      values.fill(kUntouched);
      st = 0;
      EXPECT_EQ(minihost::svc::gyrcpn(kModel, name, w.type, w.count, values.data(), context, st), 1)
          << w.type << " x " << w.count;
      EXPECT_NE(st, 0);
      EXPECT_TRUE(std::all_of(values.begin(), values.end(),
                              [](unsigned char b) { return b == kUntouched; }))
          << w.type << " x " << w.count;
      // The buffer still holds the pattern, so a write that got through would put odd values into
      // the model and show in the comparison.
      markModel();
      st = 0;
      EXPECT_EQ(minihost::svc::gymcpn(kModel, name, w.type, w.count, values.data(), st), 1);
      EXPECT_NE(st, 0);
      expectModelUnchanged(std::string(row.name).c_str());
    }
  }
}

// --- GT3MDBR -----------------------------------------------------------------------------------

// The caller's two areas of a bracket.
struct Areas {
  // Begin saves the state into these areas and end restores from them, so both calls of a bracket
  // need the same pair. They start zeroed, and the test of an end call without a begin relies on
  // the host refusing them in that state.
  std::vector<std::uint8_t> first = std::vector<std::uint8_t>(2384, 0);
  std::vector<std::uint8_t> second = std::vector<std::uint8_t>(6256, 0);
};

class HostOutputBracket : public DraftingHost {
 protected:
  int bracket(std::int32_t mode, Areas& a) {
    return module().call<exp::GT3MDBR>(kModel, mode, a.first.data(), a.second.data(), err);
  }
  int begin(Areas& a) { return bracket(kBegin, a); }
  int end(Areas& a) { return bracket(0, a); }
  // Parameter writes in the call log from position `from` on. Values set with fx::setParameter go
  // straight to the model and do not appear, so tests can prepare a state and still read from 0.
  std::vector<ParameterWrite> writesSince(std::size_t from) {
    return fx::parameterWrites(log(), from);
  }
  double distance() { return fx::parameter(m(), param::kIstdis)[0]; }
  Areas areas;
};

TEST_F(HostOutputBracket, BeginForcesTheFramesValuesAndEndPutsThemBack) {
  fx::setParameter(m(), param::kIstdis, 10.0);
  markLedger();
  // Marked after ISTDIS is set, so 10.0 belongs to the state the end call has to bring back.
  markModel();
  const std::int32_t activation = host().errorActivation;
  ASSERT_EQ(begin(areas), 0);
  EXPECT_EQ(err, 0);
  // The whole list is compared, so the order of the writes counts and no other parameter may be
  // written. ISTDIS gets a quarter of its value, 10.0 * 0.25 = 2.5; the others get fixed values
  // or, for UNMENC2, the entry the walk found.
  EXPECT_EQ(writesSince(0), (std::vector<ParameterWrite>{
                                reals("ISTDIS", {2.5}), reals("SLAVPS", {0.0}),
                                reals("SLAPPS", {0.0}), ints("UNBWHO", {2}), ints("UNBSUB", {1}),
                                ints("UVISUA", {1}), ints("UNMENC2", {3, 0, 0})}));
  // The begin call goes to gueact twice, yet the activation the caller had must be in force again
  // when it returns.
  EXPECT_EQ(log().count("gueact"), 2);
  EXPECT_EQ(host().errorActivation, activation);
  // The caller's output runs under them.
  EXPECT_EQ(distance(), 2.5);
  EXPECT_EQ(fx::parameter(m(), param::kUnmenc2)[0], 3);
  // What has to last until the end call lives in the caller's areas, so nothing taken from the
  // host may still be held between the two calls.
  expectBalanced("begin");
  ASSERT_EQ(end(areas), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(distance(), 10.0);
  expectModelUnchanged("after the end call");
  expectBalanced("end");
}

// A parameter that already has its forced value is not written again. ISTDIS is the exception,
// because its new value derives from the current one: the fixture's 10.0 becomes 2.5.
TEST_F(HostOutputBracket, ABeginCallWithEverythingInPlaceWritesOnlyIstdis) {
  fx::setParameter(m(), param::kSlavps, 0.0);
  fx::setParameter(m(), param::kSlapps, 0.0);
  fx::setParameter(m(), param::kUnbwho, 2);
  fx::setParameter(m(), param::kUnbsub, 1);
  fx::setParameter(m(), param::kUvisua, 1);
  fx::setParameter(m(), param::kUnmenc2, {3, 0, 0});  // the entry numbered 1
  ASSERT_EQ(begin(areas), 0);
  EXPECT_EQ(writesSince(0), std::vector<ParameterWrite>{reals("ISTDIS", {0.25 * 10.0})});
  EXPECT_EQ(log().count("gyspee"), 0) << "the entry pointed to is numbered 1";
  ASSERT_EQ(end(areas), 0);
}

TEST_F(HostOutputBracket, IstdisIsAQuarterBetweenTheCalls) {
  fx::setParameter(m(), param::kIstdis, 10.0);
  ASSERT_EQ(begin(areas), 0);
  EXPECT_EQ(distance(), 2.5);
  ASSERT_EQ(end(areas), 0);
  EXPECT_EQ(distance(), 10.0);
}

// "UNMENC2" value 1 after the begin call, from the fixture's 1 (the entry numbered 2).
TEST_F(HostOutputBracket, TheWalkStopsAtTheEntryNumberedOneOrAtTheLast) {
  // Entry 1 is numbered 2, so the walk goes on and stops at entry 3, which is numbered 1.
  ASSERT_EQ(begin(areas), 0);
  EXPECT_EQ(fx::parameter(m(), param::kUnmenc2), (std::array<std::int32_t, 3>{3, 0, 0}))
      << "the third entry";
  ASSERT_EQ(end(areas), 0);

  fx::addNumberedEntriesWithoutOne(m());
  const std::int32_t last = fx::addLargeEntries(m()) + 2;
  // Drops the calls of the first bracket, which would otherwise add to the gyrpnm count below.
  log().clear();
  markLedger();
  ASSERT_EQ(begin(areas), 0);
  EXPECT_EQ(fx::parameter(m(), param::kUnmenc2), (std::array<std::int32_t, 3>{last, 0, 0}))
      << "no entry numbered 1: the last entry";
  // The entry pointed to is read once on its own and again during the walk from 1 to `last`, hence
  // one read more than there are entries.
  EXPECT_EQ(log().count("gyrpnm"), last + 1) << "the entry pointed to, then every entry";
  expectBalanced("the large entries' arrays released");
  ASSERT_EQ(end(areas), 0);
}

TEST_F(HostOutputBracket, AnEndCallRestoresAndDoesNothingElse) {
  for (const std::int32_t mode : {0, 2}) {
    fx::setParameter(m(), param::kIstdis, 10.0);
    markModel();
    ASSERT_EQ(begin(areas), 0);
    // A value the begin call did not leave behind: if the end call set or reset the activation,
    // the 5 would be gone.
    host().errorActivation = 5;
    // The begin call uses several of the services counted below, so its calls must be out of the
    // log first.
    log().clear();
    ASSERT_EQ(bracket(mode, areas), 0) << mode;
    EXPECT_EQ(err, 0);
    for (const std::string_view service :
         {"gueact", "gyrcpn", "gymcpn", "gylin2", "gyusec", "gyrpnm", "gyspee"})
      EXPECT_EQ(log().count(service), 0) << service << " in the end call of mode " << mode;
    EXPECT_EQ(log().count("gyurec"), 1);
    EXPECT_EQ(host().errorActivation, 5) << "the mode is not the end call's";
    // Takes back the test's own change before the comparison and the next mode.
    host().errorActivation = 1;
    expectModelUnchanged("after the end call");
  }
}

// ISTDIS goes 10.0, 2.5, 0.625, then back to 2.5 and 10.0; quarters of these are exact in binary,
// so plain equality holds. The inner bracket needs its own areas, as sharing them would overwrite
// the outer snapshot, and it has to end first.
TEST_F(HostOutputBracket, NestedBracketsEachRestoreWhatTheirBeginSaved) {
  Areas inner;
  fx::setParameter(m(), param::kIstdis, 10.0);
  const fx::ModelSnapshot outside = fx::snapshot(m());
  ASSERT_EQ(begin(areas), 0);
  const fx::ModelSnapshot between = fx::snapshot(m());
  ASSERT_EQ(begin(inner), 0);
  EXPECT_EQ(distance(), 0.625);
  ASSERT_EQ(end(inner), 0);
  EXPECT_EQ(distance(), 2.5);
  EXPECT_EQ(fx::firstDifference(between, fx::snapshot(m())), "");
  ASSERT_EQ(end(areas), 0);
  EXPECT_EQ(distance(), 10.0);
  EXPECT_EQ(fx::firstDifference(outside, fx::snapshot(m())), "");
}

TEST_F(HostOutputBracket, AnEndCallWithAreasThatHoldNoSnapshotFailsWithTheHostsCode) {
  markModel();
  EXPECT_EQ(end(areas), 1);
  const minihost::testing::Call* refused = nullptr;
  // Keeps the last gyurec call in the log. Its final integer is the code the host reported, which
  // must reach both the caller's error word and asftier instead of the general 18100.
  for (const minihost::testing::Call& c : log().calls())
    if (c.service == "gyurec") refused = &c;
  ASSERT_NE(refused, nullptr);
  ASSERT_TRUE(refused->failed);
  EXPECT_EQ(err, refused->ints.back());
  EXPECT_NE(err, 18100);
  EXPECT_EQ(log().last("asftier")->code, err);
  expectModelUnchanged();
}

// One injected failure: `code` is what the first call of `service` reports, `err` what the begin
// call must hand its caller. A nonzero code of gyusec passes through and 0 becomes 18100; for a
// work array 200 and 36 become 36, and anything else 18100.
struct CodeCase {
  const char* what;
  const char* service;
  std::int32_t code;
  std::int32_t err;
};

// Beside the sweep: the codes the sweep does not inject.
const CodeCase kCodes[] = {
    {"gyusec's code 0", "gyusec", 0, 18100},
    {"gyusec's code 2", "gyusec", 2, 2},
    {"an allocation failure of a work array, 200", "gialr8", 200, 36},
    {"an allocation failure of a work array, 36", "gialcn", 36, 36},
    {"a work array's code 2 is not passed", "giali4", 2, 18100},
};

TEST_F(HostOutputBracket, FailuresOfTheBeginCall) {
  // Without these entries the walk would stop early and take no work arrays, so the faults set for
  // them would never strike.
  fx::addNumberedEntriesWithoutOne(m());
  fx::addLargeEntries(m());
  for (const CodeCase& c : kCodes) {
    host().faults().clear();
    host().faults().failCall(c.service, 1, c.code);
    markLedger();
    Areas a;
    EXPECT_EQ(begin(a), 1) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
    EXPECT_EQ(host().errorActivation, 1) << c.what;
    expectBalanced(c.what);
    // The fault must not hit the end call, which puts back whatever the begin call forced so that
    // the next case starts alike. Its status is ignored, since after a failed save there is
    // nothing to restore.
    host().faults().clear();
    (void)end(a);
  }
}

TEST_F(HostOutputBracket, BeginFaultSweep) {
  // A walk through every entry, large ones included, so that every work array is taken.
  fx::addNumberedEntriesWithoutOne(m());
  fx::addLargeEntries(m());
  fx::setParameter(m(), param::kIstdis, 10.0);
  // A copy, not a reference: the reset step assigns it back to undo what a run changed in the
  // current standard.
  const minihost::model::DraftingStandard standard = m().drafting().current();
  for (const std::int32_t code : {9999, 198, 3}) {
    fx::ModelSnapshot before;
    sweepFaults(host(),
                {.routine = "gt3mdbr",
                 .call =
                     [&](std::int32_t& er) {
                       // Fresh areas for every run. A snapshot left from an earlier run would let
                       // the end call succeed even where this run's save failed.
                       areas = Areas{};
                       before = fx::snapshot(m());
                       return module().call<exp::GT3MDBR>(kModel, kBegin, areas.first.data(),
                                                          areas.second.data(), er);
                     },
                 .check =
                     [&](const FaultPoint& p, int status, std::int32_t er) {
                       const bool array =
                           p.service == "gialr8" || p.service == "giali4" || p.service == "gialcn";
                       // Without a saved state the begin call cannot go on, so this failure is
                       // reported with the host's own code, also for 198, which a work array turns
                       // into 36.
                       if (p.service == "gyusec") {
                         EXPECT_EQ(status, 1) << p;
                         EXPECT_EQ(er, code) << p;
                       } else if (array) {
                         EXPECT_EQ(status, 1) << p;
                         EXPECT_EQ(er, code == 198 ? 36 : 18100) << p;
                       } else {
                         // A parameter's read or write, or a step of the walk: not reported.
                         EXPECT_EQ(status, 0) << p;
                         EXPECT_EQ(er, 0) << p;
                       }
                       // The end call with the same areas gives back the state from before the begin
                       // call; after a save that did not happen it fails and finds it unchanged.
                       host().faults().clear();
                       std::int32_t endErr = -1;
                       const int ended = module().call<exp::GT3MDBR>(kModel, 0, areas.first.data(),
                                                                     areas.second.data(), endErr);
                       // Only a save that failed before its work leaves the areas without a
                       // snapshot, and the end call then returns 1. If gyusec did its work and
                       // then reported failure, the snapshot is there and the end call succeeds.
                       EXPECT_EQ(ended, p.service == "gyusec" && !p.afterWork ? 1 : 0) << p;
                       // Holds for the failed save too, which shows that the begin call forces
                       // nothing before it has saved.
                       EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m())), "") << p;
                     },
                 .code = code,
                 .reset = [&] { m().drafting().current() = standard; },
                 .writes = true,
                 .keepsOnFailure = true,
                 .afterWork = true,
                 // One failure it goes on from, on the way to each later point.
                 .depth = 2,
                 .maxRuns = 20000});
  }
}

}  // namespace
}  // namespace gdt::test
