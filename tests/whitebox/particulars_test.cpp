// Checks the routine, entry and code tables against the documented lists and counts.
#include "frame/frame.hpp"
#include "frame/particulars.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gdt::frame {
namespace {

// Linear search that returns the first row with this name, or nullptr. The pointer outlives the
// call, so routineTable() has to expose lasting rows rather than a temporary copy. Callers check
// for null with ASSERT_NE before they dereference it.
const RoutineParticulars* findRoutine(std::string_view name) {
  for (const auto& r : routineTable())
    if (r.routine == name) return &r;
  return nullptr;
}

// Matches on the entry's own name, not on the body it enters, because several entries can share
// one body. As with findRoutine, the result points into the table itself.
const EntryParticulars* findEntry(std::string_view name) {
  for (const auto& e : entryTable())
    if (e.entry == name) return &e;
  return nullptr;
}

// Compares two sets without regard to order: {1, 7} equals {7, 1}. Checking containment in one
// direction is enough once the counts agree, provided that no set holds the same code twice.
bool samePass(const PassSet& a, const PassSet& b) {
  if (a.count != b.count) return false;
  for (std::uint8_t i = 0; i < a.count; ++i)
    if (!b.contains(a.codes[i])) return false;
  return true;
}

// --- routine table ---------------------------------------------------------------------------

struct CountCase {
  const char* what;
  // Predicate counted over the whole routine table. The generic lambdas in the case list convert
  // to this one signature, which lets rows with different conditions share a vector.
  std::function<bool(const RoutineParticulars&)> holds;
  std::size_t expected;
};

// The expected numbers depend on each other: 160 framed and 37 light make 197, the light ones
// split into 23 + 3 + 11, and the styles into 54 + 130 + 13. The 13 routines without an error exit
// are the 11 light ones and 2 framed ones. Adding or reclassifying a routine therefore usually
// changes several rows at once.
TEST(RoutineTable, DocumentedCounts) {
  const std::vector<CountCase> cases = {
      {"all routine bodies", [](const auto&) { return true; }, 197},
      {"framed", [](const auto& r) { return r.kind == Kind::Framed; }, 160},
      {"light", [](const auto& r) { return r.kind == Kind::Light; }, 37},
      {"light ending with asftier",
       [](const auto& r) { return r.kind == Kind::Light && r.exit == ExitKind::Asftier; }, 23},
      {"light reporting through guepar",
       [](const auto& r) {
         // Both guepar exits count here: two routines end with GueparGueror and one with
         // GueparGoOn, which gives the 3.
         return r.kind == Kind::Light &&
                (r.exit == ExitKind::GueparGueror || r.exit == ExitKind::GueparGoOn);
       },
       3},
      {"light without error exit",
       [](const auto& r) { return r.kind == Kind::Light && r.exit == ExitKind::None; }, 11},
      {"without error exit", [](const auto& r) { return r.exit == ExitKind::None; }, 13},
      // The documented 56 and 128, with t3gufor and t3gupre in style 1: code 7 passed, the
      // others mapped.
      {"style 2", [](const auto& r) { return r.style == Style::Style2; }, 54},
      {"style 1", [](const auto& r) { return r.style == Style::Style1; }, 130},
      {"no style", [](const auto& r) { return r.style == Style::None; }, 13},
      // The documented 66, and gt3wmp, gt3vtf, gt3vtd and gt3vtp, whose own descriptions give 4,
      // and t3gupre, whose failures end as t3gufor's do.
      {"default code 4", [](const auto& r) { return r.defaultCode == 4; }, 71},
  };
  const auto table = routineTable();
  for (const auto& c : cases) {
    // count_if returns a signed difference; the cast gives it the type of expected, so EXPECT_EQ
    // compares like with like.
    const auto n = static_cast<std::size_t>(std::count_if(table.begin(), table.end(), c.holds));
    EXPECT_EQ(n, c.expected) << c.what;
  }
}

// findRoutine stops at the first match, so a second row with the same name would stay hidden from
// the tests that look routines up by name. insert reports such a repeat through its second member.
TEST(RoutineTable, NoDuplicateRoutines) {
  std::set<std::string_view> seen;
  for (const auto& r : routineTable()) EXPECT_TRUE(seen.insert(r.routine).second) << r.routine;
}

// One combination of kind and exit, with the routines that must have it.
struct GroupCase {
  const char* what;
  Kind kind;
  ExitKind exit;
  std::vector<std::string_view> routines;
};

// The lists are as long as the matching totals in DocumentedCounts, for example 23 names for light
// with asftier and 11 for light without an exit. Together the two tests fix the membership
// exactly: a routine missing here would push its total over the expected number.
TEST(RoutineTable, LightGroupsAndNoExitRoutines) {
  const std::vector<GroupCase> cases = {
      {"light, asftier",
       Kind::Light,
       ExitKind::Asftier,
       {"t3gxsts", "t3gxpta", "t3gxpdb", "t3gxnbl", "t3gxfrm", "t3gxdir", "t3gwtci", "t3gupre",
        "t3gumsa", "t3gufor", "t3grtgv", "t3grtgu", "t3grpp",  "t3goats", "t3gmptg", "t3gmgdt",
        "t3gmgdb", "t3gesat", "t3genoa", "t3gebdt", "t3gcog2", "t3gadvt", "t3gadec"}},
      {"light, guepar then gueror", Kind::Light, ExitKind::GueparGueror, {"gt3xrs", "gt3xft"}},
      {"light, guepar then gueror, going on", Kind::Light, ExitKind::GueparGoOn, {"gt3dats"}},
      {"light, no error exit",
       Kind::Light,
       ExitKind::None,
       {"gt3xx4", "gt3xx5", "gt3xx6", "gt3xx7", "gt3xx8", "gt3xx9", "gt3esca", "gt3tstm", "gt3cvcf",
        "t3gfrch", "t3gqdat"}},
      {"framed, no error exit", Kind::Framed, ExitKind::None, {"gt3qzp", "gt3gtdr"}},
  };
  for (const auto& c : cases) {
    for (auto name : c.routines) {
      SCOPED_TRACE(std::string(c.what) + ": " + std::string(name));
      const auto* r = findRoutine(name);
      // ASSERT rather than EXPECT, because the next lines dereference r. A failure leaves the
      // whole test, so the names after an unknown one are not checked in that run.
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->kind, c.kind);
      EXPECT_EQ(r->exit, c.exit);
    }
  }
}

// Having no error exit leaves nothing to select a code with, so style, default code and the
// asilerr call must all be at their empty values.
TEST(RoutineTable, NoErrorExitMeansNoStyleNoDefaultNoAsilerr) {
  for (const auto& r : routineTable()) {
    SCOPED_TRACE(r.routine);
    // Comparing the two conditions as booleans checks both directions: a routine without an exit
    // has no style, and a routine with an exit must have one.
    EXPECT_EQ(r.exit == ExitKind::None, r.style == Style::None);
    if (r.exit != ExitKind::None) continue;
    EXPECT_EQ(r.defaultCode, 0);
    EXPECT_FALSE(r.callsAsilerr);
  }
}

// The list has 54 names, the total DocumentedCounts expects for style 2, so a routine that changes
// style has to be updated in both places.
TEST(RoutineTable, Style2Routines) {
  const std::vector<std::string_view> style2 = {
      "t3gxsts", "t3gxpvt", "t3gxdir", "t3gusa",  "t3guesl", "t3goats", "t3gmzsy", "t3gmgdt",
      "t3gewrn", "t3getol", "t3gesat", "t3gawrn", "gt3xtsh", "gt3xst",  "gt3xrs",  "gt3xbp",
      "gt3wudb", "gt3wts",  "gt3wstw", "gt3wsa",  "gt3wnoa", "gt3wmp",  "gt3vssl", "gt3vpl",
      "gt3usaa", "gt3usa",  "gt3uma",  "gt3tnoa", "gt3sts",  "gt3stl",  "gt3samp", "gt3rtt",
      "gt3rto",  "gt3rtd",  "gt3rslo", "gt3rpt",  "gt3rgd",  "gt3qtld", "gt3qem",  "gt3qee",
      "gt3ptmp", "gt3pic",  "gt3mgd",  "gt3gwje", "gt3ets",  "gt3elwp", "gt3elw",  "gt3dres",
      "gt3dmps", "gt3dmp",  "gt3cssl", "gt3cgd",  "gt3cegr", "gt3capl"};
  for (auto name : style2) {
    SCOPED_TRACE(name);
    const auto* r = findRoutine(name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->style, Style::Style2);
  }
  // Reported through guepar yet still passing every code unchanged.
  const auto* xrs = findRoutine("gt3xrs");
  ASSERT_NE(xrs, nullptr);
  EXPECT_EQ(xrs->exit, ExitKind::GueparGueror);
}

// These 68 names are part of the 71 that DocumentedCounts expects. The other three are gt3vtf,
// gt3vtd and gt3vtp, which are mentioned beside that total.
TEST(RoutineTable, DefaultCode4Routines) {
  const std::vector<std::string_view> default4 = {
      "t3gxsts", "t3gxppg", "t3gxpgd", "t3gxche", "t3gwlgd", "t3gusa",  "t3gufor", "t3gupre",
      "t3guesl", "t3grpp",  "t3gmtpp", "t3gmgdt", "t3gewrn", "t3getol", "t3gesat", "t3gcogd",
      "t3gawrn", "t3gadec", "gt3xx1",  "gt3xtsh", "gt3xts",  "gt3xceg", "gt3xbp",  "gt3wudb",
      "gt3wts",  "gt3wstw", "gt3wsa",  "gt3wres", "gt3wnoa", "gt3vssl", "gt3vrf",  "gt3uma",
      "gt3ucyl", "gt3uceg", "gt3tnoa", "gt3sts",  "gt3stl",  "gt3rto",  "gt3rst",  "gt3rslo",
      "gt3rpt",  "gt3rpix", "gt3rgd",  "gt3rceg", "gt3qem",  "gt3qee",  "gt3qceg", "gt3pic",
      "gt3mts",  "gt3msa",  "gt3mgd",  "gt3lut",  "gt3gwje", "gt3ets",  "gt3elwp", "gt3elw",
      "gt3dres", "gt3dmps", "gt3dmp",  "gt3cssl", "gt3crf",  "gt3cgd",  "gt3cfl",  "gt3cegr",
      "gt3capl", "gt3ass",  "gt3asa",  "gt3wmp"};
  for (auto name : default4) {
    SCOPED_TRACE(name);
    const auto* r = findRoutine(name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->defaultCode, 4);
  }
}

struct DefaultCase {
  std::string_view routine;
  std::int32_t code;
};

// A default of 0 does not imply a missing error exit. gt3qzp and gt3xx4 have no exit, but gt3rtd
// is a style 2 routine and t3gqren a style 1 routine, and both still have 0.
TEST(RoutineTable, OtherDefaultCodes) {
  const std::vector<DefaultCase> cases = {
      {"t3gwthd", 27009}, {"gt3rtt", 18138},  {"gt3rtd", 0}, {"t3gqren", 0},
      {"gt3wgd", 18100},  {"t3gxsgd", 18100}, {"gt3qzp", 0}, {"gt3xx4", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routine);
    const auto* r = findRoutine(c.routine);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->defaultCode, c.code);
  }
}

struct PassCase {
  std::string_view routine;
  PassSet pass;
};

// Each routine listed must also be style 1, since only that style selects codes by a pass set. The
// expected sets are the shared constants, so changing one constant moves the expectation of all
// the rows that use it.
TEST(RoutineTable, PassSets) {
  const std::vector<PassCase> cases = {
      {"t3gxtel", kPass17},
      {"t3gxdlo", kPass17},
      {"t3gxdli", kPass17},
      {"t3gwthd", kPass17},
      {"t3grpp", kPass17},
      {"gt3vtp", kPass17},
      {"gt3vtf", kPass17},
      {"gt3vtd", kPass17},
      {"gt3vrf", kPass17},
      {"gt3rst", kPass17},
      {"gt3mcs", kPass17},
      {"gt3ass", kPass17},
      {"gt3asa", kPass17},
      {"t3gmpt1", kPass127},
      {"t3genoa", kPass127},
      {"t3gebdt", kPass127},
      {"t3gmtpp", kPass1237_18105},
      {"gt3mgp", kPass1237_18105},
      {"t3gvusa", kPass1237_18105_18150},
      {"gt3vusa", kPass1237_18105_18150},
      {"gt3mpg", kPass1237_18105_18154},
      {"t3gqren", kPass17_402_403},
      {"gt3lut", kPass17_199},
      // Narrower sets of two routines outside the table above.
      {"t3gxptl", kPass17},
      {"t3gmptg", kPass127},
      // Nothing passed by the code selection.
      {"gt3mdbr", kNoPass},
      // Code 7 alone (gylin2's code passed by the routine itself).
      {"t3gufor", kPass7},
      {"t3gupre", kPass7},
      // The standard set, for routines outside the table.
      {"gt3xts", kStandardPass},
      {"gt3cgp", kStandardPass},
      {"t3gxsgd", kStandardPass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routine);
    const auto* r = findRoutine(c.routine);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->style, Style::Style1);
    // samePass yields only true or false, so a failure does not print the codes; the trace above
    // names the routine to look at.
    EXPECT_TRUE(samePass(r->pass, c.pass));
  }
}

// Style 2 passes every code unchanged without consulting a set, so its set stays empty just like
// that of a routine with no style. A filled set on such a row would suggest a filter that does not
// apply.
TEST(RoutineTable, PassSetOnlyForStyle1) {
  for (const auto& r : routineTable()) {
    SCOPED_TRACE(r.routine);
    // gt3mdbr passes two services' codes itself and maps every other code.
    if (r.style == Style::Style1 && r.routine != "gt3mdbr") {
      EXPECT_GT(r.pass.count, 0);
    } else {
      // Reached by style 2, by routines without a style, and by gt3mdbr, whose kNoPass set is
      // empty although it is style 1.
      EXPECT_EQ(r.pass.count, 0);
    }
  }
}

// Fifteen rows skip asilerr: the 13 without an error exit, and t3gxsts and t3gesat, which do have
// one. Other light style 2 routines, such as t3gxdir and t3goats, must still call it, so kind and
// style alone do not decide this.
TEST(RoutineTable, AsilerrIsSkippedOnlyByThePassAllLightRoutines) {
  for (const auto& r : routineTable()) {
    SCOPED_TRACE(r.routine);
    const bool skips = r.routine == "t3gxsts" || r.routine == "t3gesat" || r.exit == ExitKind::None;
    // An equality instead of a one-way check, so a routine that wrongly skips the call fails as
    // well as one that wrongly makes it.
    EXPECT_EQ(r.callsAsilerr, !skips);
  }
}

// Markers are kept as text and compared character by character, so spacing and order matter, and a
// span such as "10..520" is not expanded.
struct StepCase {
  std::string_view routine;
  std::string_view markers;
};

TEST(RoutineTable, StepMarkers) {
  const std::vector<StepCase> cases = {
      {"t3gxppg", "100"},
      {"t3gusa", "20 30 40 50 70 75 80"},
      {"t3gumsa", "30 40 50 70 75"},
      {"t3grpp", "5 50 60"},
      {"gt3vusa", "5 10"},
      {"gt3usa", "5 10"},
      {"gt3usaa", "5 10"},
      {"gt3asa", "10 12 15 20 30 50 70"},
      {"gt3ass", "10..520"},
      {"t3gxche", "100"},
  };
  std::size_t withMarkers = 0;
  for (const auto& r : routineTable())
    if (!r.stepMarkers.empty()) ++withMarkers;
  // Ten rows may have markers. As the loop below finds text in each of the ten named routines, an
  // equal count proves that no other routine has any.
  EXPECT_EQ(withMarkers, cases.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routine);
    const auto* r = findRoutine(c.routine);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->stepMarkers, c.markers);
  }
}

// --- entry table -----------------------------------------------------------------------------

TEST(EntryTable, CountsAndUniqueness) {
  // Held once in a local, so that the size, the count and the loop below all read the same table.
  const auto table = entryTable();
  EXPECT_EQ(table.size(), 260u);
  EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& e) { return e.exported; }),
            200);
  std::set<std::string_view> names;
  // Collects each body once however many entries lead to it, so its size is the number of distinct
  // bodies.
  std::set<std::string_view> bodies;
  for (const auto& e : table) {
    EXPECT_TRUE(names.insert(e.entry).second) << "duplicate " << e.entry;
    bodies.insert(e.routine);
  }
  // Equal to the number of rows in the routine table. With EveryEntryEntersAKnownBody and unique
  // routine names, this means that every body is reached by at least one entry: 260 names minus
  // 197 bodies leaves the 63 additional ones.
  EXPECT_EQ(bodies.size(), 197u);
  EXPECT_EQ(table.size() - bodies.size(), 63u);  // names that are entry points of another body
}

// Catches a misspelled body name in the entry table, which the distinct count alone would report
// only as a wrong total.
TEST(EntryTable, EveryEntryEntersAKnownBody) {
  for (const auto& e : entryTable()) {
    SCOPED_TRACE(e.entry);
    EXPECT_NE(findRoutine(e.routine), nullptr);
  }
}

// The mode tells apart the entries of one body, with 0 reserved for the body's own name. Modes
// have to be distinct but not consecutive, so a gap in the numbering passes.
TEST(EntryTable, EveryBodyHasItsOwnNameAtMode0AndDistinctModes) {
  for (const auto& r : routineTable()) {
    SCOPED_TRACE(r.routine);
    const auto* own = findEntry(r.routine);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->routine, r.routine);
    EXPECT_EQ(own->mode, 0);
    // Starts empty for each body, because the same mode number recurs from one body to the next.
    std::set<int> modes;
    // Scans the full entry table for each body, so the entries of one body need not be next to
    // each other.
    for (const auto& e : entryTable()) {
      if (e.routine == r.routine) {
        EXPECT_TRUE(modes.insert(e.mode).second) << e.entry;
      }
    }
  }
}

// Names are limited to eight characters, blanks included: "gt3elw " counts as seven.
TEST(EntryTable, NamesWritten) {
  for (const auto& e : entryTable()) {
    SCOPED_TRACE(e.entry);
    EXPECT_LE(e.entry.size(), 8u);
    EXPECT_LE(e.written.size(), 8u);
    // Text and a non-empty written field go together in both directions. With OwnUpper or Nothing
    // the field must stay empty, so a leftover text there fails too.
    EXPECT_EQ(e.nameWrite == NameWrite::Text, !e.written.empty());
    const auto* r = findRoutine(e.routine);
    ASSERT_NE(r, nullptr);
    if (r->kind == Kind::Light) {
      // Holds in one direction only: t3gwthd and gt3cfl also write nothing, yet neither is among
      // the light routines.
      EXPECT_EQ(e.nameWrite, NameWrite::Nothing);
    }
  }
}

// One complete row of the entry table as expected; written is empty unless nameWrite is Text.
struct EntryCase {
  std::string_view entry;
  std::string_view routine;
  int mode;
  NameWrite nameWrite;
  std::string_view written;
  bool exported;
};

// The rows favour entries whose data cannot be derived from their name. gt3cg1 and gt3dg1 both
// write GT3XT1, the name of an entry of another body, and gt3st1 enters gt3sts while gt3st2,
// gt3st3 and gt3st4 enter gt3stl. Modes do not follow the digit either: gt3st4 has mode 1.
TEST(EntryTable, SpotRows) {
  const std::vector<EntryCase> cases = {
      {"gt3rs1", "gt3rst", 1, NameWrite::OwnUpper, "", false},
      {"gt3rst", "gt3rst", 0, NameWrite::OwnUpper, "", true},
      {"gt3cg1", "gt3cgp", 1, NameWrite::Text, "GT3XT1", false},
      {"gt3dg1", "gt3dgp", 1, NameWrite::Text, "GT3XT1", false},
      {"gt3xt1", "gt3xtz", 1, NameWrite::OwnUpper, "", true},
      {"gt3elw", "gt3elw", 0, NameWrite::Text, "gt3elw ", true},
      {"gt3elw1", "gt3elw", 1, NameWrite::Text, "gt3elw1", true},
      {"gt3wnoa", "gt3wnoa", 0, NameWrite::Text, "gt3wnoa", true},
      {"gt3wudb", "gt3wudb", 0, NameWrite::Text, "gt3wudb", false},
      {"t3gmpt1", "t3gmpt1", 0, NameWrite::Text, "GT3SSS", true},
      {"gt3gtdr", "gt3gtdr", 0, NameWrite::Text, "GETDATR", true},
      {"gt3qpt1", "gt3qptn", 1, NameWrite::Text, "GT3QPTN", true},
      {"t3gwthd", "t3gwthd", 0, NameWrite::Nothing, "", true},
      {"gt3cfl", "gt3cfl", 0, NameWrite::Nothing, "", true},
      {"t3grfor", "t3gufor", 1, NameWrite::Nothing, "", false},
      {"t3gqda1", "t3gqdat", 1, NameWrite::Nothing, "", true},
      {"gt3st1", "gt3sts", 1, NameWrite::OwnUpper, "", false},
      {"gt3st4", "gt3stl", 1, NameWrite::OwnUpper, "", false},
      {"gt3st2", "gt3stl", 2, NameWrite::OwnUpper, "", true},
      {"gt3st3", "gt3stl", 3, NameWrite::OwnUpper, "", false},
      {"t3gxsg3", "t3gxsgd", 3, NameWrite::OwnUpper, "", false},
      {"t3gxpgi", "t3gxppg", 2, NameWrite::OwnUpper, "", false},
      {"t3gxpge", "t3gxppg", 3, NameWrite::OwnUpper, "", true},
      {"t3gxpp3", "t3gxppg", 4, NameWrite::OwnUpper, "", false},
      {"gt3wmt", "gt3wts", 4, NameWrite::OwnUpper, "", true},
      {"t3gwtc2", "t3gwtc2", 0, NameWrite::OwnUpper, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto* e = findEntry(c.entry);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->routine, c.routine);
    EXPECT_EQ(e->mode, c.mode);
    EXPECT_EQ(e->nameWrite, c.nameWrite);
    // Exact comparison, so the trailing blank in "gt3elw " is part of the expected value and must
    // not be trimmed in the table.
    EXPECT_EQ(e->written, c.written);
    EXPECT_EQ(e->exported, c.exported);
  }
}

// --- code table ------------------------------------------------------------------------------

TEST(CodeTable, RowsNameKnownRoutinesOnceAndOneStarRowPerCode) {
  // Rows marked "*" and "(mapped)" share this set, so a code may have one or the other but not
  // both.
  std::set<std::int32_t> starCodes;
  // Keyed by code and routine together: the same routine may appear under many codes, and one code
  // may have several rows with different texts, but a pair may occur only once.
  std::set<std::pair<std::int32_t, std::string>> named;
  for (const auto& c : codeTable()) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::string(c.text));
    EXPECT_FALSE(c.text.empty());
    ASSERT_FALSE(c.routines.empty());
    if (c.routines == "*" || c.routines == "(mapped)") {
      EXPECT_TRUE(starCodes.insert(c.code).second);
      continue;
    }
    // Splits the list at single blanks. For "gt3rto gt3wgd" the first pass takes positions 0 to 5
    // and moves pos to 7; the second finds no blank, ends at 13 and sets pos to 14, which stops
    // the loop. A doubled blank would produce an empty name and fail the lookup.
    std::size_t pos = 0;
    while (pos < c.routines.size()) {
      std::size_t end = c.routines.find(' ', pos);
      if (end == std::string_view::npos) end = c.routines.size();
      const auto name = c.routines.substr(pos, end - pos);
      EXPECT_NE(findRoutine(name), nullptr) << name;
      // A pair listed in two rows could give one routine two texts for the same code, leaving the
      // answer to the order of the rows.
      EXPECT_TRUE(named.insert({c.code, std::string(name)}).second) << name << " named twice";
      pos = end + 1;
    }
  }
  // Compares the whole set, so a new general row for any further code fails here until it is added
  // to the expectation.
  EXPECT_EQ(starCodes, (std::set<std::int32_t>{4, 36, 18100}));
}

struct TextCase {
  std::int32_t code;
  std::string_view routine;
  std::string_view text;
};

// The same code is asked for in different routines to show that the routine decides the text:
// 18103 has four different answers. For 18100 five texts are expected although the code has a
// single general row, so the lookup must tell routines apart there as well.
TEST(CodeTable, TextOfACodeDependsOnTheRoutine) {
  const std::vector<TextCase> cases = {
      {18103, "gt3xts", "WRONG TYPE OF ELEMENT"},
      {18103, "gt3pic", "INVALID ELEMENT TYPE"},
      {18103, "gt3xx1", "DIFFERENT INPUT ELEMENTS"},
      {18103, "gt3rto", "AUCUN"},
      {18104, "gt3vtl", "WRONG TYPE OF TOLERANCE"},
      {18104, "gt3vtd", "AUCUN"},
      {18105, "t3gadvt", "PROJECT FILE CONFLICT : SEE HELP"},
      {18105, "gt3wgd", "AUCUN"},
      {18185, "t3gwlgd", "LEADER(S) NOT CREATED"},
      {18185, "t3gwldg", "LEADER(S) NOT CREATED"},
      {18185, "gt3mgp", "WARNING"},
      {18100, "t3gwldg", "TOLERANCING INTERNAL ERROR"},
      {18100, "t3gmcsz", "TOLERANCING INTERNAL ERROR"},
      {18100, "t3gwtxc", "TOLERANCING INTERNAL ERROR"},
      {18100, "gt3wgd", "TOLERANCING INTERNAL ERROR"},
      {18151, "t3gmgdt", "INVALID ARGUMENT VALUE"},
      {18100, "t3gmgdb", "TOLERANCING INTERNAL ERROR"},
      {18100, "t3gxvln", "TOLERANCING INTERNAL ERROR"},
      {18151, "t3gxvln", "INVALID ARGUMENT VALUE"},
      {18151, "t3gmvln", "INVALID ARGUMENT VALUE"},
      {18151, "t3gwvln", "INVALID ARGUMENT VALUE"},
      {18100, "gt3capl", "TOLERANCING ERROR"},
      {18100, "t3gewrn", "INTERNAL ERROR (TOLERANCING)"},
      {18100, "gt3xbp", "ERROR IN VX&R SOFTWARE"},
      {18100, "gt3rto", "AUCUN"},  // raised by the routine itself
      {36, "gt3cgp", "IMPOSSIBLE ALLOCATION"},
      {4, "gt3rto", "AUCUN"},
      {18159, "gt3rst", "ELT NOT MANAGING BY VX&R SOFTWARE"},
      {27009, "t3gwthd", "AUCUN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " in " + std::string(c.routine));
    EXPECT_EQ(gdt::frame::ownText(c.code, c.routine), c.text);
  }
}

// Looks at the code alone, so a row fails this test whether it names routines or is a general one.
TEST(CodeTable, WarningCodesHaveNoRow) {
  for (std::int32_t w : {18112, 18113, 18114, 18117, 18122, 18124, 18127, 18147, 18149, 18179,
                         18180, 18191, 18198}) {
    SCOPED_TRACE(w);
    // begin and end come from two separate calls, so codeTable() must refer to the same stored
    // rows each time; two independent copies would not form a valid range.
    EXPECT_TRUE(std::none_of(codeTable().begin(), codeTable().end(),
                             [w](const auto& c) { return c.code == w; }));
  }
}

}  // namespace
}  // namespace gdt::frame
