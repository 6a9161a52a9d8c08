// The host's drafting standards: parameters read and written (gyrcpn, gymcpn), the
// DraftingContext (gyusec, gyurec), the parameter tables (gyrpnm, gyrpin, gyrpds, gyspee) and
// formats (tculsf), the standards the fixtures make, the snapshot of them, and giruni.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gdt/calling.hpp"
#include "gdt/drafting_parameters.hpp"
#include "host/imports.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using namespace svc;
namespace fx = testing;
namespace dp = gdt::drafting;
namespace param = gdt::drafting::param;

// Fill byte for memory that a service must leave alone. A check sees a stray write because the
// byte no longer equals 0xAB.
constexpr std::uint8_t kGuard = 0xAB;
constexpr std::int32_t kNumbered = fx::kNumberedEntries;
constexpr std::int32_t kFormats = fx::kNumberFormats;

// A byte buffer of `size` bytes and `guard` more, all guard bytes to begin with.
struct Guarded {
  // Payload and guard share one allocation, so an overrun of up to the guard's length lands in
  // memory the test owns and can inspect.
  std::vector<std::uint8_t> bytes;
  std::size_t size = 0;
  // With n = 0 the whole buffer counts as guard: Guarded(0, 200) makes guardKept() fail on a
  // change to any of its 200 bytes. The default guard of 16 also keeps data() pointing at real
  // storage when a count is 0.
  Guarded(std::size_t n, std::size_t guard = 16) : bytes(n + guard, kGuard), size(n) {}
  void* data() { return bytes.data(); }
  // Looks from index `from` to the very end, guard included. untouched(0) therefore covers the
  // payload too, and a `from` past the end holds trivially.
  [[nodiscard]] bool untouched(std::size_t from) const {
    for (std::size_t i = from; i < bytes.size(); ++i)
      if (bytes[i] != kGuard) return false;
    return true;
  }
  [[nodiscard]] bool guardKept() const { return untouched(size); }
};

// A host with the three fixture standards, "ISO" current.
class DraftingState : public ::testing::Test, public HostFixture {
 protected:
  // HostFixture is a base class, so its model m already exists when the standards are added here.
  DraftingState() { fx::addDraftingStandards(m); }

  fx::ModelSnapshot snap() { return fx::snapshot(m); }
  // An empty result means that nothing differs; otherwise the text names the first difference,
  // which makes a failing EXPECT_EQ against "" explain itself.
  std::string changedSince(const fx::ModelSnapshot& before) {
    return fx::firstDifference(before, snap());
  }
  // Returns the status of gylin2 and leaves the code in err. A name the model does not know is no
  // failure: gylin2 makes a standard of that name with zero values, so a misspelt name shows up
  // later as wrong values and not here.
  int select(std::string_view standard) {
    const gdt::FixedText<16> name(standard);
    return gylin2(kModel, name.in(), err);
  }
  // The type and count passed to gymcpn come from the parameter itself, and the array must have
  // the same T and N, so a mismatch does not compile. Tests of refused types or counts have to
  // call gymcpn directly.
  template <class T, std::size_t N>
  int write(const dp::Parameter<T, N>& p, const std::array<T, N>& values) {
    const gdt::Text8 name(p.name);
    return gymcpn(kModel, name.in(), p.kType, p.kCount, values.data(), err);
  }
  // The failure check is an EXPECT, so after a refused read the test goes on with an array that
  // started as zeros. The message then carries the parameter's name and the host's code.
  template <class T, std::size_t N>
  std::array<T, N> read(const dp::Parameter<T, N>& p) {
    std::array<T, N> values{};
    const gdt::Text8 name(p.name);
    std::int32_t context = 0;
    EXPECT_EQ(gyrcpn(kModel, name.in(), p.kType, p.kCount, values.data(), context, err), 0)
        << p.name << " " << err;
    return values;
  }
};

// --- Parameters ----------------------------------------------------------------------------------

TEST_F(DraftingState, Gyrcpn_ReadsEveryCatalogueParameterOfTheCurrentStandardAndNoMore) {
  for (std::string_view standard : {fx::kIsoStandard, fx::kAnsiStandard, fx::kAsmeStandard}) {
    ASSERT_EQ(select(standard), 0);
    // Taken after the select, because current() follows the standard just made current. The values
    // read through gyrcpn are compared with this standard's own storage.
    const model::DraftingStandard& s = m.drafting().current();
    for (std::size_t row = 0; row < dp::kParameterCount; ++row) {
      const dp::ParameterRow& r = dp::kCatalogue[row];
      SCOPED_TRACE(std::string(standard) + " " + std::string(r.name));
      // Size of the answer in bytes: 16 for a text whatever its count, 4 for each integer, 8 for
      // each double. Three integers such as UNMENC2 need 12 bytes and the six doubles of UVAPRE
      // need 48; the guard starts right behind them.
      const std::size_t bytes = r.type == dp::kText       ? 16
                                : r.type == dp::kIntegers ? 4 * static_cast<std::size_t>(r.count)
                                                          : 8 * static_cast<std::size_t>(r.count);
      Guarded out(bytes);
      // The 7 is a marker: gyrcpn succeeds and leaves the context word as it was, which the check
      // after the call confirms.
      std::int32_t context = 7;
      const gdt::Text8 name(r.name);
      ASSERT_EQ(gyrcpn(kModel, name.in(), r.type, r.count, out.data(), context, err), 0) << err;
      EXPECT_TRUE(out.guardKept());
      EXPECT_EQ(context, 7);
      // A text row is expected to hold the name of the standard itself, blank-padded to 16
      // characters. The number rows are compared byte for byte, without a tolerance, because a
      // read is a plain copy.
      if (r.type == dp::kText) {
        gdt::Text16 padded(standard);
        EXPECT_EQ(std::memcmp(out.data(), padded.chars, 16), 0);
      } else if (r.type == dp::kIntegers) {
        EXPECT_EQ(std::memcmp(out.data(), s.ints(row).data(), bytes), 0);
      } else {
        EXPECT_EQ(std::memcmp(out.data(), s.reals(row).data(), bytes), 0);
      }
    }
  }
}

TEST_F(DraftingState, AnotherNameTypeOrCountIsRefusedWithNothingWrittenOrRead) {
  struct Case {
    const char* what;
    std::string_view name;
    std::int32_t type, count;
  };
  // The cases depart from requests that would succeed: ISTDIS is one double, UNBWHO one integer,
  // UVAPRE six doubles and UNMENC2 three integers. The name cases show that a match has to be
  // exact, since both a shortened and a lengthened ISTDIS are refused.
  const Case cases[] = {
      {"a name outside the catalogue", "ISTDIX", dp::kDoubles, 1},
      {"a name a parameter begins with", "ISTDI", dp::kDoubles, 1},
      {"a parameter's name with more", "ISTDISS", dp::kDoubles, 1},
      {"integers for doubles", "ISTDIS", dp::kIntegers, 1},
      {"a text for doubles", "ISTDIS", dp::kText, 1},
      {"doubles for integers", "UNBWHO", dp::kDoubles, 1},
      {"a count too large", "ISTDIS", dp::kDoubles, 2},
      {"a count too small", "UVAPRE", dp::kDoubles, 5},
      {"no count", "UNMENC2", dp::kIntegers, 0},
      {"a type that is none", "UNBWHO", 5, 1},
  };
  const fx::ModelSnapshot before = snap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gdt::TextIn name(c.name);
    // No payload at all, so a single byte written by a refused gyrcpn is noticed. The same buffer
    // then serves as the input of gymcpn.
    Guarded out(0, 200);
    std::int32_t context = 0;
    // Cleared before each call, so the code checked afterwards comes from this call and not from
    // the one before.
    err = 0;
    EXPECT_EQ(gyrcpn(kModel, name, c.type, c.count, out.data(), context, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_TRUE(out.guardKept());
    err = 0;
    EXPECT_EQ(gymcpn(kModel, name, c.type, c.count, out.data(), err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
  // From here the name, type and count are right, and what is refused is the null value pointer or
  // the model number.
  const gdt::Text8 istdis("ISTDIS");
  std::int32_t context = 0;
  EXPECT_EQ(gyrcpn(kModel, istdis.in(), dp::kDoubles, 1, nullptr, context, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gymcpn(kModel, istdis.in(), dp::kDoubles, 1, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  const double value = 1.0;
  EXPECT_EQ(gymcpn(kNoModel, istdis.in(), dp::kDoubles, 1, &value, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  // One snapshot taken before the loop covers all the refused calls together, the null pointers
  // and the missing model included.
  EXPECT_EQ(changedSince(before), "");
}

TEST_F(DraftingState, Gymcpn_NeverWritesTheStandardsName) {
  const fx::ModelSnapshot before = snap();
  // Differs from the current "ISO", so a write that got through would show in the snapshot. Type
  // and count are those of a text parameter, which leaves the read-only rule as the reason for the
  // refusal.
  const gdt::Text16 other("ANSI");
  const gdt::Text8 name("UNMSTD");
  EXPECT_EQ(gymcpn(kModel, name.in(), dp::kText, 1, other.chars, err), 1);
  EXPECT_EQ(err, code::kParameterReadOnly);
  EXPECT_EQ(m.draftingStandard(), "ISO");
  EXPECT_EQ(changedSince(before), "");
}

TEST_F(DraftingState, Gymcpn_WritesEveryValueOfTheCurrentStandardOnly) {
  ASSERT_EQ(select(fx::kAnsiStandard), 0);
  // Six different values, so a value stored at the wrong position or left out is noticed. They are
  // read back with exact equality, which holds because nothing is computed from them on the way.
  const std::array<double, 6> precisions{0.001, 0.5, 0.25, 0.125, 1.0, 2.0};
  ASSERT_EQ(write(param::kUvapre, precisions), 0);
  ASSERT_EQ(write(param::kUnmenc2, {3, 4, 5}), 0);
  EXPECT_EQ(read(param::kUvapre), precisions);
  EXPECT_EQ(read(param::kUnmenc2), (std::array<std::int32_t, 3>{3, 4, 5}));
  // Back to a standard that was not current during the writes: its UVAPRE still begins with 0.01
  // and its UNMENC2 with 1, not with the 0.001 and 3 given to ANSI.
  ASSERT_EQ(select(fx::kIsoStandard), 0);
  EXPECT_EQ(read(param::kUvapre)[0], 0.01);
  EXPECT_EQ(read(param::kUnmenc2)[0], 1);
}

TEST_F(DraftingState, Gymcpn_LogsTheNameAndTheValuesOfEveryWrite) {
  const gdt::Text8 istdis("ISTDIS"), soulib("SOULIB");
  const double quarter = 2.5;
  const std::array<std::int32_t, 2> pair{1, 3};
  // Position in the log before the first write. parameterWrites starts there, so earlier calls of
  // the fixture cannot add to the result.
  const std::size_t from = host.log().calls().size();
  ASSERT_EQ(viaHost<gdt::imp::Id::gymcpn>()(kModel, istdis.in(), dp::kDoubles, 1, &quarter, err),
            0);
  ASSERT_EQ(
      viaHost<gdt::imp::Id::gymcpn>()(kModel, soulib.in(), dp::kIntegers, 2, pair.data(), err), 0);
  EXPECT_EQ(
      viaHost<gdt::imp::Id::gymcpn>()(kModel, soulib.in(), dp::kIntegers, 1, pair.data(), err),
      1);  // refused: not among the writes
  // An expected write is the name, then the integers, then the doubles, and the list of the other
  // type stays empty. The third call was refused for its count of 1 and so has no entry here.
  const std::vector<fx::ParameterWrite> expected{{"ISTDIS", {}, {2.5}}, {"SOULIB", {1, 3}, {}}};
  EXPECT_EQ(fx::parameterWrites(host.log(), from), expected);
  // With a name given, the writes of other parameters are left out: of the two writes one is
  // SOULIB, and the refused SOULIB call does not count.
  EXPECT_EQ(fx::parameterWrites(host.log(), from, "SOULIB").size(), 1u);
}

TEST_F(DraftingState, Gylin2_MakesAStandardOfTheHostsDefaultsForANameNotYetKnown) {
  // A mark on ISO before leaving it. The new standard must not inherit the 7, and ISO must still
  // have it when it is selected again at the end.
  write(param::kIstdis, {7.0});
  ASSERT_EQ(select("DIN 406"), 0);
  EXPECT_EQ(m.draftingStandard(), "DIN 406");
  // The new standard starts from zeros and not from a copy of the standard that was current, whose
  // parameters are mostly set.
  for (std::size_t row = 0; row < dp::kParameterCount; ++row) {
    for (std::int32_t v : m.drafting().current().ints(row)) EXPECT_EQ(v, 0);
    for (double v : m.drafting().current().reals(row)) EXPECT_EQ(v, 0.0);
  }
  // The tables themselves exist from the start, one for each table kind, but without entries.
  for (std::int32_t kind : model::kTableKinds)
    EXPECT_EQ(m.drafting().current().table(kind)->size(), 0);
  ASSERT_EQ(select(""), 0);  // blanks keep it
  EXPECT_EQ(m.draftingStandard(), "DIN 406");
  ASSERT_EQ(select(fx::kIsoStandard), 0);  // a known one comes back with its values
  EXPECT_EQ(read(param::kIstdis)[0], 7.0);
  // The three fixture standards and "DIN 406". Selecting a known standard again adds none.
  EXPECT_EQ(m.drafting().standards().size(), 4u);
}

TEST_F(DraftingState, TheSnapshotShowsAParameterOrAnEntryOfAnyStandardChanged) {
  struct Case {
    const char* what;
    void (*change)(model::Model&);
    std::string shown;
  };
  // The cases change the model directly, without a service. They cover a value of the current
  // standard, a value of one that is not current, an entry replaced in place, an entry appended
  // and a newly selected standard. Size display tables start with four entries, so the added one
  // is entry 5; "ENTRY 5" is the second numbered entry, so its change is reported as entry 2.
  const Case cases[] = {
      {"a value left forced", [](model::Model& m) { fx::setParameter(m, param::kIstdis, 2.5); },
       "model drafting 'ISO' ISTDIS {10} -> {2.5}"},
      {"one value of several",
       [](model::Model& m) {
         m.drafting().find(fx::kAsmeStandard)->set(param::kUnmenc2, {3, 0, 0});
       },
       "model drafting 'ASME Y14.5' UNMENC2 {1,0,0} -> {3,0,0}"},
      {"a table entry",
       [](model::Model& m) { fx::putEntry(m, kNumbered, fx::numberedEntry("ENTRY 5", 6)); },
       "model drafting 'ISO' table 1 entry 2 "},
      {"an entry added", [](model::Model& m) { fx::putEntry(m, 4, fx::numberedEntry("SIZE", 1)); },
       "model drafting 'ISO' table 4 entry 5 added "},
      {"a standard made", [](model::Model& m) { m.drafting().select("NEW"); },
       "model drafting standard 'ISO' -> 'NEW'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A host of its own for each case, since the changes stay in the model and firstDifference
    // reports just the first one it meets.
    HostFixture fresh;
    fx::addDraftingStandards(fresh.m);
    const fx::ModelSnapshot before = fx::snapshot(fresh.m);
    c.change(fresh.m);
    const fx::ModelSnapshot after = fx::snapshot(fresh.m);
    EXPECT_FALSE(before == after);
    // rfind with position 0 can match at the very start only, so this asks whether the text begins
    // with c.shown. The entry cases give no more than the beginning, because the contents of the
    // entry follow it.
    EXPECT_EQ(fx::firstDifference(before, after).rfind(c.shown, 0), 0u)
        << fx::firstDifference(before, after);
  }
}

// --- The DraftingContext ------------------------------------------------------------------------

constexpr std::size_t kArea1 = 2384, kArea2 = 6256;

// The two areas of one save, each with guard bytes past its size.
struct Areas {
  Guarded one{kArea1}, two{kArea2};
};

class DraftingContext : public DraftingState {
 protected:
  // The saved state lives in the caller's areas alone. They must therefore stay alive and
  // unaltered until the last restore from them.
  int save(Areas& a) { return gyusec(kModel, a.one.data(), a.two.data(), err); }
  int restore(Areas& a) { return gyurec(kModel, a.one.data(), a.two.data(), err); }
};

TEST_F(DraftingContext, ARestorePutsBackEveryParameterAndTheStandardItCameFrom) {
  const fx::ModelSnapshot before = snap();
  Areas a;
  ASSERT_EQ(save(a), 0);
  EXPECT_TRUE(a.one.guardKept());
  EXPECT_TRUE(a.two.guardKept());
  for (std::size_t row = 0; row < dp::kParameterCount; ++row) {
    // An integer 0 becomes 1, but a double 0 stays 0 when tripled. The parameters are changed in
    // the model directly, so the restore has to undo changes that no service has seen.
    for (std::int32_t& v : m.drafting().current().ints(row)) v += 1;
    for (double& v : m.drafting().current().reals(row)) v *= 3.0;
  }
  // The save was made under ISO, and ASME is current when the restore runs. The restore must
  // therefore put the values into ISO and make ISO current again, and the snapshot shows that ASME
  // was not overwritten.
  ASSERT_EQ(select(fx::kAsmeStandard), 0);
  ASSERT_EQ(restore(a), 0) << err;
  EXPECT_EQ(changedSince(before), "");
  EXPECT_EQ(m.draftingStandard(), "ISO");
}

TEST_F(DraftingContext, NestedSavesIntoTwoPairsOfAreasRestoreEachItsOwnState) {
  const fx::ModelSnapshot outer = snap();
  Areas a, b;
  ASSERT_EQ(save(a), 0);
  // ISTDIS is 10 when a is saved, 2.5 when b is saved and 0.625 after that. Restoring b gives 2.5,
  // restoring a gives 10, and restoring b once more gives 2.5 again, so the areas need not be used
  // in the reverse order of saving.
  write(param::kIstdis, {2.5});
  const fx::ModelSnapshot inner = snap();
  ASSERT_EQ(save(b), 0);
  write(param::kIstdis, {0.625});
  write(param::kUnbwho, {2});
  ASSERT_EQ(restore(b), 0);
  EXPECT_EQ(changedSince(inner), "");
  ASSERT_EQ(restore(a), 0);
  EXPECT_EQ(changedSince(outer), "");
  ASSERT_EQ(restore(b), 0);  // the areas still hold their save: it can be restored again
  EXPECT_EQ(changedSince(inner), "");
}

TEST_F(DraftingContext, ASaveIntoTheSameAreasReplacesTheFirst) {
  Areas a;
  ASSERT_EQ(save(a), 0);
  write(param::kUvisua, {1});
  const fx::ModelSnapshot second = snap();
  // Overwrites the first save in the same bytes. The restore has to bring back the 1 written
  // before this call, neither the fixture's value nor the 4 written afterwards.
  ASSERT_EQ(save(a), 0);
  write(param::kUvisua, {4});
  ASSERT_EQ(restore(a), 0);
  EXPECT_EQ(changedSince(second), "");
}

TEST_F(DraftingContext, AreasWithoutAValidTagAreRefusedAndNothingChanges) {
  struct Case {
    const char* what;
    void (*spoil)(Areas& mine, Areas& other);
    std::int32_t code;
  };
  // The areas are checked as a pair: each area of another save was valid with its own partner, yet
  // is refused beside the wrong one. Flipping a single bit of a saved byte is refused as well, so
  // the check depends on the contents and not just on a mark. Zero-filled and never used areas
  // count as no save.
  const Case cases[] = {
      {"areas never saved into", [](Areas& mine, Areas&) { mine = Areas{}; },
       code::kNoDraftingContext},
      {"zero-filled areas",
       [](Areas& mine, Areas&) {
         std::fill(mine.one.bytes.begin(), mine.one.bytes.end(), 0);
         std::fill(mine.two.bytes.begin(), mine.two.bytes.end(), 0);
       },
       code::kNoDraftingContext},
      {"area 2 of another save", [](Areas& mine, Areas& other) { mine.two = other.two; },
       code::kNoDraftingContext},
      {"area 1 of another save", [](Areas& mine, Areas& other) { mine.one = other.one; },
       code::kNoDraftingContext},
      {"a saved value altered", [](Areas& mine, Areas&) { mine.one.bytes[100] ^= 1; },
       code::kNoDraftingContext},
      {"the saved standard altered", [](Areas& mine, Areas&) { mine.one.bytes[21] ^= 1; },
       code::kNoDraftingContext},
      {"area 2 blanked", [](Areas& mine, Areas&) { std::fill_n(mine.two.bytes.begin(), 16, ' '); },
       code::kNoDraftingContext},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Areas mine, other;
    ASSERT_EQ(save(mine), 0);
    // Makes the two saves differ. With equal contents, exchanging an area could not be told from
    // keeping it.
    write(param::kIstdis, {4.0});
    ASSERT_EQ(save(other), 0);
    write(param::kIstdis, {3.0});
    c.spoil(mine, other);
    // Taken after the saves and writes of this case, so the comparison below covers the refused
    // restore alone.
    const fx::ModelSnapshot before = snap();
    err = 0;
    EXPECT_EQ(restore(mine), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(changedSince(before), "");
  }
  Areas a;
  EXPECT_EQ(gyurec(kModel, nullptr, a.two.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gyusec(kModel, a.one.data(), nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // gyusec was given a proper area 1 and a null area 2. Area 1 must be untouched from its first
  // byte on, so both pointers have to be checked before anything is written.
  EXPECT_TRUE(a.one.untouched(0));
}

TEST_F(DraftingContext, ASaveForOneModelIsNoContextForAnother) {
  // The second model gets the same standards as the first, so the refusal cannot come from a
  // missing standard or other values, but has to come from the model the save was made for.
  model::Model& second = host.addModel(2);
  fx::addDraftingStandards(second);
  Areas a;
  ASSERT_EQ(save(a), 0);
  const fx::ModelSnapshot before = fx::snapshot(second);
  EXPECT_EQ(gyurec(2, a.one.data(), a.two.data(), err), 1);
  EXPECT_EQ(err, code::kNoDraftingContext);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(second)), "");
}

TEST_F(DraftingContext, TheHostKeepsNothingPerSave) {
  // Compared before and after three saves whose areas go out of scope without a restore. A save
  // that reserved something in the host until its restore would change the ledger.
  const fx::Ledger ledger = host.ledger();
  for (int i = 0; i < 3; ++i) {
    Areas a;
    ASSERT_EQ(save(a), 0);
  }
  EXPECT_EQ(host.ledger(), ledger);
}

// --- Parameter tables ---------------------------------------------------------------------------

class ParameterTables : public DraftingState {
 protected:
  // The field starts as eight # signs so that characters gyrpnm fails to write remain visible. The
  // result keeps its padding: comparisons need all 16 characters, as in "ENTRY 3         ".
  std::string name(std::int32_t kind, std::int32_t cursor) {
    gdt::Text16 out("########");
    EXPECT_EQ(gyrpnm(kind, cursor, out, err), 0) << err;
    return std::string(out.view());
  }
  // The walk of table `kind` through gyspee: every cursor, then the end flag.
  std::vector<std::int32_t> walk(std::int32_t kind) {
    // Feeds each cursor back as the next previous, starting from 0. For the numbered entries that
    // gives 1, 2 and 3, and the fourth call sets the end flag with next still 3. An empty table
    // ends on the first call with next = 0.
    std::vector<std::int32_t> cursors;
    std::int32_t previous = 0, next = -1, end = 0;
    // Limits the walk to 100 calls, so a missing end flag fails the test instead of hanging it. A
    // failing gyspee leaves next and end alone and also ends up here.
    for (int guard = 0; guard < 100; ++guard) {
      EXPECT_EQ(gyspee(kind, previous, next, end, err), 0) << err;
      if (end != 0) {
        EXPECT_EQ(next, previous) << "the end flag comes with next = previous";
        return cursors;
      }
      cursors.push_back(next);
      previous = next;
    }
    ADD_FAILURE() << "no end";
    return cursors;
  }
};

TEST_F(ParameterTables, Gyspee_WalksTheTableInOrderAndEndsWithNextEqualToPrevious) {
  EXPECT_EQ(walk(kNumbered), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(walk(kFormats), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(walk(fx::kSizeDisplays), (std::vector<std::int32_t>{1, 2, 3, 4}));
  fx::putSizeDisplays(m, {});  // an empty table ends at once
  EXPECT_EQ(walk(fx::kSizeDisplays), std::vector<std::int32_t>{});
  // The same variable is passed for both parameters, so gyspee has to take the previous cursor
  // before it stores the next one: 2 goes in and 3 comes out.
  std::int32_t cursor = 2, end = 0;  // one word as previous and next
  ASSERT_EQ(gyspee(kNumbered, cursor, cursor, end, err), 0);
  EXPECT_EQ(cursor, 3);
  EXPECT_EQ(end, 0);
}

TEST_F(ParameterTables, TheTablesAreThoseOfTheCurrentStandard) {
  // Gives ASME another entry at cursor 3 than ISO has, "ENTRY 3" against "ENTRY 1". The same
  // cursor then tells which standard's table was read.
  fx::addNumberedEntriesWithoutOne(*m.drafting().find(fx::kAsmeStandard));
  ASSERT_EQ(select(fx::kAsmeStandard), 0);
  EXPECT_EQ(name(kNumbered, 3), "ENTRY 3         ");
  // Selecting an unknown name makes a standard with empty tables, so the walk succeeds and yields
  // nothing instead of failing on the kind.
  ASSERT_EQ(select("EMPTY"), 0);
  EXPECT_EQ(walk(kNumbered), std::vector<std::int32_t>{});
  ASSERT_EQ(select(fx::kIsoStandard), 0);
  EXPECT_EQ(name(kNumbered, 3), "ENTRY 1         ");
}

TEST_F(ParameterTables, AnUnknownCursorOrKindFailsWithNothingWritten) {
  struct Case {
    const char* what;
    std::int32_t kind, cursor;
    bool previousKnown;  // gyspee takes it (0 starts the walk)
    std::int32_t code;
  };
  // Cursor 0 is the one value on which the two services differ: gyrpnm has no entry for it, while
  // gyspee starts its walk there. Cursor 4 is one past the three numbered entries. A kind that no
  // standard has is a bad argument, not a missing entry.
  const Case cases[] = {
      {"cursor 0", kNumbered, 0, true, code::kNoTableEntry},
      {"a cursor past the last", kNumbered, 4, false, code::kNoTableEntry},
      {"a negative cursor", kNumbered, -1, false, code::kNoTableEntry},
      {"a kind no standard has", 2, 1, false, code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gdt::Text16 out("########");
    err = 0;
    EXPECT_EQ(gyrpnm(c.kind, c.cursor, out, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(out.trimmed(), "########");
    // The -5 is neither a cursor nor an end flag, so a value stored by a failing call cannot be
    // mistaken for the start value.
    std::int32_t next = -5, end = -5;
    err = 0;
    EXPECT_EQ(gyspee(c.kind, c.cursor, next, end, err), c.previousKnown ? 0 : 1);
    if (!c.previousKnown) {
      EXPECT_EQ(err, c.code);
      EXPECT_EQ(next, -5);
      EXPECT_EQ(end, -5);
    }
  }
  // One character short of the 16 that a name takes. The cursor is good, so the refusal is for the
  // size of the field alone.
  gdt::FixedText<15> shortName;
  EXPECT_EQ(gyrpnm(kNumbered, 1, shortName, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(ParameterTables, AnUnknownNameOrKindFailsWithNothingWritten) {
  struct Case {
    const char* what;
    std::int32_t kind;
    std::string_view entry;
    std::int32_t code;
  };
  // A name is looked up whole and in one table: "ENTRY" begins three names but matches none, and
  // "ENTRY 2" exists among the numbered entries but not among the formats.
  const Case cases[] = {
      {"a name no entry has", kNumbered, "ENTRY 9", code::kNoTableEntry},
      {"a name of another table", kFormats, "ENTRY 2", code::kNoTableEntry},
      {"a name it begins", kNumbered, "ENTRY", code::kNoTableEntry},
      {"a kind no standard has", 2, "ENTRY 2", code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gdt::Text16 entry(c.entry);
    std::int32_t nReal = -5, nInt = -5, nText = -5;
    err = 0;
    EXPECT_EQ(gyrpin(entry.in(), c.kind, nReal, nInt, nText, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(nReal, -5);
    EXPECT_EQ(nInt, -5);
    EXPECT_EQ(nText, -5);
    // Buffers made of guard bytes alone. gyrpds gets more room than an ordinary entry needs, so
    // what stops it from writing must be the failed lookup and not a shortage of space.
    Guarded reals(0, 64), ints(0, 64), textInts(0, 64);
    std::array<char, 48> texts;
    texts.fill('#');
    err = 0;
    EXPECT_EQ(gyrpds(entry.in(), c.kind, static_cast<double*>(reals.data()),
                     static_cast<std::int32_t*>(ints.data()), {texts.data(), 48},
                     static_cast<std::int32_t*>(textInts.data()), err),
              1);
    EXPECT_EQ(err, c.code);
    EXPECT_TRUE(reals.guardKept() && ints.guardKept() && textInts.guardKept());
    EXPECT_EQ(std::string(texts.data(), 48), std::string(48, '#'));
  }
}

TEST_F(ParameterTables, GyrpnmAndGyrpinGiveEachEntrysNameAndCounts) {
  // Cursor of the first of three entries appended together; the other two follow directly. With
  // three numbered entries already there it is 4, and the last one is 6.
  const std::int32_t large = fx::addLargeEntries(m);
  struct Case {
    std::int32_t cursor;
    const char* name;
    std::int32_t reals, ints, texts;
  };
  // Cursors follow the order in the table, not the numbers in the names: cursor 1 is "ENTRY 2" and
  // cursor 3 is "ENTRY 1". The large entries each favour one type, so that exchanged counts would
  // show.
  const Case cases[] = {
      {1, "ENTRY 2", 2, 3, 1},
      {2, "ENTRY 5", 2, 3, 1},
      {3, "ENTRY 1", 2, 3, 1},
      {large, "EIGHTEEN REALS", 18, 1, 0},
      {large + 1, "TWENTY-ONE INTS", 0, 21, 0},
      {large + 2, "FOUR TEXTS", 0, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name(kNumbered, c.cursor), gdt::Text16(c.name).view());
    std::int32_t nReal = 0, nInt = 0, nText = 0;
    const gdt::Text16 entry(c.name);
    ASSERT_EQ(gyrpin(entry.in(), kNumbered, nReal, nInt, nText, err), 0);
    EXPECT_EQ(nReal, c.reals);
    EXPECT_EQ(nInt, c.ints);
    EXPECT_EQ(nText, c.texts);
  }
}

// gyrpds into buffers of exactly the counts of gyrpin, each with guards past it.
TEST_F(ParameterTables, Gyrpds_WritesExactlyTheCountsOfGyrpin) {
  fx::addLargeEntries(m);
  for (const char* which : {"ENTRY 5", "EIGHTEEN REALS", "TWENTY-ONE INTS", "FOUR TEXTS"}) {
    SCOPED_TRACE(which);
    const gdt::Text16 entry(which);
    std::int32_t nReal = 0, nInt = 0, nText = 0;
    ASSERT_EQ(gyrpin(entry.in(), kNumbered, nReal, nInt, nText, err), 0);
    const auto n = [](std::int32_t k) { return static_cast<std::size_t>(k); };
    // Sized from the counts that gyrpin gave. "ENTRY 5" with 2 doubles, 3 integers and 1 text gets
    // 16, 12 and 4 bytes before the guards, as each text has one integer of its own in textInts.
    Guarded reals(8 * n(nReal)), ints(4 * n(nInt)), textInts(4 * n(nText));
    // The last 16 characters are a guard of their own. The length passed to gyrpds leaves them
    // out, so they must still be # signs afterwards.
    std::vector<char> texts(16 * n(nText) + 16, '#');
    ASSERT_EQ(gyrpds(entry.in(), kNumbered, static_cast<double*>(reals.data()),
                     static_cast<std::int32_t*>(ints.data()),
                     {texts.data(), static_cast<std::int32_t>(16 * nText)},
                     static_cast<std::int32_t*>(textInts.data()), err),
              0)
        << err;
    EXPECT_TRUE(reals.guardKept() && ints.guardKept() && textInts.guardKept());
    EXPECT_EQ(std::string(texts.end() - 16, texts.end()), std::string(16, '#'));
    const model::ParameterTable& t = *m.drafting().current().table(kNumbered);
    const model::TableEntry& e = *t.at(t.cursorOf(which));
    // The length compared is that of the model's entry. Had gyrpin given too small a count, the
    // comparison would run into guard bytes and fail.
    EXPECT_TRUE(
        std::equal(e.reals.begin(), e.reals.end(), static_cast<const double*>(reals.data())));
    EXPECT_TRUE(
        std::equal(e.ints.begin(), e.ints.end(), static_cast<const std::int32_t*>(ints.data())));
    EXPECT_TRUE(std::equal(e.textInts.begin(), e.textInts.end(),
                           static_cast<const std::int32_t*>(textInts.data())));
    // Texts stand back to back in fields of 16 characters without separators: text 2 starts at
    // character 16 and reads "TEXT 2" padded with blanks.
    for (std::int32_t k = 0; k < nText; ++k)
      EXPECT_EQ(std::string(texts.data() + 16 * k, 16),
                gdt::Text16("TEXT " + std::to_string(k + 1)).view());
  }
}

TEST_F(ParameterTables, Gyrpds_RefusesTextsWithoutRoomForThemAllAndMissingArrays) {
  fx::addLargeEntries(m);
  const gdt::Text16 four("FOUR TEXTS"), eighteen("EIGHTEEN REALS");
  std::array<double, 20> reals{};
  std::array<std::int32_t, 30> ints{}, textInts{};
  std::vector<char> texts(64, '#');
  // Four texts need 4 * 16 = 64 characters and 63 are offered. The call is refused as a whole: not
  // even the three texts that would fit are written, and the integers stay 0 too.
  EXPECT_EQ(gyrpds(four.in(), kNumbered, reals.data(), ints.data(), {texts.data(), 63},
                   textInts.data(), err),
            1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(std::string(texts.begin(), texts.end()), std::string(64, '#'));
  EXPECT_EQ(ints[0], 0);
  // Now the text field is large enough and the integers of the four texts have no array. An array
  // may be null only where the entry has no values for it.
  EXPECT_EQ(
      gyrpds(four.in(), kNumbered, reals.data(), ints.data(), {texts.data(), 64}, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gyrpds(eighteen.in(), kNumbered, nullptr, ints.data(), {}, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // An entry without texts needs no text field, nor doubles an array for them.
  const gdt::Text16 twentyOne("TWENTY-ONE INTS");
  EXPECT_EQ(gyrpds(twentyOne.in(), kNumbered, nullptr, ints.data(), {}, nullptr, err), 0);
  // The first integer of an entry is its number, here 7, which shows that the call did write the
  // integers.
  EXPECT_EQ(ints[0], 7);
}

TEST_F(ParameterTables, AnEntryPutUnderANameTheTableHasTakesItsPlace) {
  model::ParameterTable& t = *m.drafting().current().table(kNumbered);
  // Trailing blanks do not make another name, so this replaces "ENTRY 5" and returns its cursor,
  // 2. The table keeps its size and the other entries their cursors.
  EXPECT_EQ(fx::putEntry(m, kNumbered, fx::numberedEntry("ENTRY 5  ", 9)), 2);
  EXPECT_EQ(t.size(), 3);
  EXPECT_EQ(t.at(2)->ints[0], 9);
  EXPECT_EQ(fx::putEntry(m, kNumbered, fx::numberedEntry("", 1)), 0);
  // A name of 17 characters does not fit the 16 of an entry name. The result 0, which is no
  // cursor, tells that nothing was put.
  EXPECT_EQ(fx::putEntry(m, kNumbered, fx::numberedEntry(std::string(17, 'N'), 1)), 0);
  EXPECT_EQ(t.size(), 3);
}

// --- Numeric display formats ---------------------------------------------------------------------

TEST_F(ParameterTables, TheFormatsAsTheModuleReadsThemAndTheirLeadingZeroModeThroughTculsf) {
  struct Case {
    std::int32_t cursor;
    std::int32_t kind, unit, trailing, separator, leadingZero;
    double factor;  // double 2, 0 for none
  };
  // The metric row is the base. The inch row differs in unit, separator and leading zero; the
  // other rows differ in one value, or in the unit together with its factor, so a value read from
  // the wrong place shows up in a particular row.
  const Case cases[] = {
      {fx::kMetricFormat, 1, 1, 1, 6, 2, 0},
      {fx::kInchFormat, 1, 2, 1, 11, 1, 0},
      {fx::kMetricZerosFormat, 1, 1, 2, 6, 2, 0},
      {fx::kMetricKind2Format, 2, 1, 1, 6, 2, 0},
      {fx::kRadiansFormat, 1, 3, 1, 6, 2, fx::kRadiansFactor},
      {fx::kDegreesFormat, 1, 4, 1, 6, 2, fx::kDegreesFactor},
      {fx::kGradsFormat, 1, 5, 1, 6, 2, fx::kGradsFactor},
      {fx::kUnitCode6Format, 1, 6, 1, 6, 2, 1.0},
  };
  for (const Case& c : cases) {
    const std::string format = name(kFormats, c.cursor);
    SCOPED_TRACE(format);
    const gdt::TextIn entry(format);
    std::int32_t nReal = 0, nInt = 0, nText = 0;
    ASSERT_EQ(gyrpin(entry, kFormats, nReal, nInt, nText, err), 0);
    ASSERT_EQ(nInt, fx::kFormatInts);
    std::array<std::int32_t, 20> ints{};
    std::array<double, 2> reals{};
    // A format without a factor has no doubles at all, the others have two. This has to be settled
    // before reals is indexed below.
    ASSERT_EQ(nReal, c.factor == 0 ? 0 : 2);
    ASSERT_EQ(gyrpds(entry, kFormats, reals.data(), ints.data(), {}, nullptr, err), 0);
    EXPECT_EQ(ints[0], c.kind);
    EXPECT_EQ(ints[1], c.unit);
    EXPECT_EQ(ints[17], c.trailing);
    EXPECT_EQ(ints[18], c.separator);
    // "UNUFAC" value 2 + 1 is the double the module reads as the display factor.
    if (c.factor != 0) {
      EXPECT_EQ(reals[static_cast<std::size_t>(read(param::kUnufac)[1])], c.factor);
    }
    // Four words longer than the 26 that tculsf fills. Starting from -1 shows that the zeros were
    // really written and that the word behind the last one was not.
    std::array<std::int32_t, 30> fields;
    fields.fill(-1);
    ASSERT_EQ(tculsf(entry, fields.data(), err), 0);
    for (std::size_t i = 0; i < 26; ++i) EXPECT_EQ(fields[i], i == 4 ? c.leadingZero : 0) << i;
    EXPECT_EQ(fields[26], -1);
  }
  std::array<std::int32_t, 26> fields;
  fields.fill(-1);
  EXPECT_EQ(tculsf("ENTRY 2", fields.data(), err), 1);  // a kind-1 entry is no format
  EXPECT_EQ(err, code::kNoTableEntry);
  EXPECT_EQ(fields[4], -1);
  EXPECT_EQ(tculsf("METRIC", nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- The fixture standards ---------------------------------------------------------------------

TEST_F(DraftingState, TheFixtureStandardsHaveTheValuesTheirTestsRecognise) {
  for (std::string_view standard : {fx::kIsoStandard, fx::kAnsiStandard, fx::kAsmeStandard}) {
    SCOPED_TRACE(standard);
    ASSERT_EQ(select(standard), 0);
    // These values are written down apart from the model, so this compares the standards with
    // fixed expectations. For most parameters the first value is enough; SINNEN is compared whole.
    const fx::RecognisedValues& v = fx::recognisedValues(standard);
    EXPECT_EQ(read(param::kUnmgec)[0], v.unmgec);
    EXPECT_EQ(read(param::kUnmdte)[0], v.unmdte);
    EXPECT_EQ(read(param::kSencco)[0], v.sencco);
    EXPECT_EQ(read(param::kSnmsc2)[0], v.snmsc2);
    EXPECT_EQ(read(param::kSrflbe)[0], v.srflbe);
    EXPECT_EQ(read(param::kSgomme)[0], v.sgomme);
    EXPECT_EQ(read(param::kSencep)[0], v.sencep);
    EXPECT_EQ(read(param::kUpacln)[0], v.upacln);
    EXPECT_EQ(read(param::kSplclb)[0], v.splclb);
    EXPECT_EQ(read(param::kUgehau)[0], v.ugehau);
    EXPECT_EQ(read(param::kIafhau)[0], v.iafhau);
    EXPECT_EQ(read(param::kSinnen), v.sinnen);
    // Every parameter is set: none of the host's defaults is left (but those that are 0).
    std::int32_t zeros = 0;
    // Counts the parameters whose numbers are all 0. A text row has no number to contradict the
    // start value true, so it is left out by its type.
    for (std::size_t row = 0; row < dp::kParameterCount; ++row) {
      bool zero = true;
      for (std::int32_t x : m.drafting().current().ints(row)) zero = zero && x == 0;
      for (double x : m.drafting().current().reals(row)) zero = zero && x == 0.0;
      if (zero && dp::kCatalogue[row].type != dp::kText) ++zeros;
    }
    // A parameter added to the catalogue but not set by the fixtures raises this count and fails
    // the test. Either give it a value in all three standards or add it to the count and the list.
    EXPECT_EQ(zeros, 8) << "SAPPLI, SORTIE, SPTACT, UFRACO, UFTOLE, UPARTI, UNBSUB, UVISUA";
    EXPECT_EQ(read(param::kUnmenc2)[0], 1);
    EXPECT_EQ(read(param::kUjnmen)[0], 2);
  }
  // UGEHAU tells ANSI from both other standards, so a test that reads it can see which of them was
  // in use.
  EXPECT_NE(fx::kIsoValues.ugehau, fx::kAnsiValues.ugehau);
  EXPECT_NE(fx::kAnsiValues.ugehau, fx::kAsmeValues.ugehau);
}

TEST_F(DraftingState, TheNumberedEntriesCarryTheirNumberFirst) {
  const auto numbers = [&] {
    std::vector<std::int32_t> out;
    const model::ParameterTable& t = *m.drafting().current().table(kNumbered);
    // at() throws for an entry without integers, which fails the test instead of reading past an
    // empty list.
    for (const model::TableEntry& e : t.entries()) out.push_back(e.ints.at(0));
    return out;
  };
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{2, 5, 1}));
  // The entry with number 3 takes the place of the one with number 1, while the large entries
  // below are appended as 6, 7 and 8. The first two cursors stay as they were.
  fx::addNumberedEntriesWithoutOne(m);
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{2, 5, 3}));
  fx::addLargeEntries(m);
  EXPECT_EQ(numbers(), (std::vector<std::int32_t>{2, 5, 3, 6, 7, 8}));
}

// --- giruni --------------------------------------------------------------------------------------

TEST(Giruni, GivesAPositiveUnitAndFailsForOneThatIsNot) {
  struct Case {
    double unit;
    std::int32_t status;
  };
  // NaN is neither above nor below 0, so a check for unit <= 0 would let it through. It is refused
  // only if the unit has to prove itself greater than 0.
  const Case cases[] = {
      {1.0, 0}, {25.4, 0}, {0.0, 1}, {-25.4, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    HostFixture f;
    f.m.unit = c.unit;
    // Neither a unit used here nor 0, so the final check shows that a failing giruni stores 0.0
    // and does not just leave the variable alone.
    double unit = -9.0;
    EXPECT_EQ(giruni(kModel, unit, f.err), c.status);
    if (c.status == 0) {
      EXPECT_EQ(unit, c.unit);
    } else {
      EXPECT_EQ(f.err, code::kUnitNotPositive);
      EXPECT_EQ(unit, 0.0);
    }
  }
}

}  // namespace
}  // namespace minihost
