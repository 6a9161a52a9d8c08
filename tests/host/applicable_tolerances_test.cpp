// The applicable-tolerance table and the routines that use it, called by name through the binder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

// A negative marker: the lists expected below hold no negative count, type, subtype or rank, so a
// word still at -5 after a call is one the routine did not write. It also makes the loops over the
// first n entries run zero times when a refused call leaves n alone.
constexpr std::int32_t kUntouched = -5;  // what the caller's words hold before the call
// The longest list expected below has 10 pairs (a cylinder with variant 28), so at least two slots
// stay behind the list in each answer and restAsPromised has something to look at. A rule that
// lengthens a list beyond 12 pairs needs a larger value here, since the arrays are sized from it.
constexpr std::size_t kPairs = 12;

// What one call of the table gave: the list in the notation "(t,s):r (t,s):r ...".
struct Answer {
  // Neither 0 (answered) nor 1 (refused), so a status that was not assigned matches no
  // expectation. The same holds for err, which the tests expect at 0 or at a positive code.
  int status = -1;
  std::int32_t err = -1;
  std::int32_t n = kUntouched;
  std::array<std::int32_t, 2 * kPairs> pairs{};
  std::array<std::int32_t, kPairs> ranks{};

  // Joins the first n pairs with their ranks, so that order, pairs and ranks are compared in one
  // string and a failure prints the whole list. With n = 2, pairs 2,2,2,6 and ranks 1,1 it gives
  // "(2,2):1 (2,6):1". A negative n gives the empty string, and the second bound keeps a count
  // above 12 from reading past the arrays.
  [[nodiscard]] std::string list() const {
    std::string s;
    for (std::int32_t i = 0; i < n && i < static_cast<std::int32_t>(kPairs); ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!s.empty()) s += ' ';
      s += "(" + std::to_string(pairs[2 * k]) + "," + std::to_string(pairs[2 * k + 1]) +
           "):" + std::to_string(ranks[k]);
    }
    return s;
  }
  // The ranks past the list are 0; the pair words past it are the caller's.
  [[nodiscard]] bool restAsPromised() const {
    // Starts at 0 when n is negative. After a refusal n is still -5, so the check then covers the
    // full 12 slots, which is how expectRefused uses it. Because fresh() fills the ranks with -5,
    // a 0 found here was written by the routine and is no leftover of the array's own initial
    // value.
    for (std::size_t k = static_cast<std::size_t>(std::max(n, 0)); k < kPairs; ++k)
      if (ranks[k] != 0 || pairs[2 * k] != kUntouched || pairs[2 * k + 1] != kUntouched)
        return false;
    return true;
  }
};

// The refined words of gt3rt1, each at a value no rule gives a meaning by default.
struct Words {
  // The cases name just the words they change, so a case that is silent about the count runs with
  // count 1, and one that is silent about the association word runs with 1, which the case texts
  // call a SING. Changing a default here therefore changes the input of many cases whose text does
  // not mention that word.
  std::int32_t featureClass = 0, featureCase = 0, code = 0, modifier = 0;
  std::int32_t association = 1, other = 0, count = 1, flag1 = 0, flag2 = 0, variant = 0;
};

// Calls the two table routines and brings their outputs into one Answer, so that the plain table
// (rtt) and the refined one (rt1) can be compared with the same list strings, and with each other.
// Neither helper checks anything; the status is left for the test to judge, because a refusal is
// an expected result as well.
class Table : public HostTest {
 protected:
  Answer rtt(std::int32_t cls, std::int32_t cs, std::int32_t code, std::int32_t mod) {
    Answer a = fresh();
    a.status =
        module().call<exp::GT3RTT>(cls, cs, code, mod, a.n, a.pairs.data(), a.ranks.data(), a.err);
    return a;
  }
  Answer rt1(const Words& w) {
    Answer a = fresh();
    // The routine takes the two size flags as one array of two words, first flag first. The array
    // is a local that outlives the call below, so the pointer stays valid for as long as the
    // routine reads it.
    const std::array<std::int32_t, 2> flags{w.flag1, w.flag2};
    a.status = module().call<exp::GT3RT1>(w.featureClass, w.featureCase, w.code, w.modifier,
                                          w.association, w.other, w.count, flags.data(), w.variant,
                                          a.n, a.pairs.data(), a.ranks.data(), a.err);
    return a;
  }
  // Overwrites the zeros the Answer starts with. Without the fill, ranks that the routine failed
  // to clear would read 0 all the same and restAsPromised could not tell the difference; n needs
  // no fill because its initializer is already the marker.
  static Answer fresh() {
    Answer a;
    a.pairs.fill(kUntouched);
    a.ranks.fill(kUntouched);
    return a;
  }
  // A refusal: 18138 without message, n and the pairs as the caller had them, the ranks 0.
  void expectRefused(const Answer& a, const std::string& what) {
    // Works only on an Answer that came from fresh(): n must still be the marker, and
    // restAsPromised then walks the arrays from slot 0. The refusal text is read from the last
    // logged asftier call, and the null check before it stops this helper when no such call was
    // logged.
    EXPECT_EQ(a.status, 1) << what;
    EXPECT_EQ(a.err, 18138) << what;
    EXPECT_EQ(a.n, kUntouched) << what;
    EXPECT_TRUE(a.restAsPromised()) << what;
    ASSERT_NE(log().last("asftier"), nullptr);
    EXPECT_EQ(log().last("asftier")->message.substr(0, 5), "AUCUN") << what;
  }
};

// --- gt3rtt -----------------------------------------------------------------------------------

TEST_F(Table, EveryRowByClassAndCase) {
  // One row stands for the product of its classes and cases, each run with three codes and three
  // modifiers. The row for classes 6 and 7 in case 1 makes 2 x 1 x 3 x 3 = 18 calls that must give
  // the same list.
  struct Row {
    const char* what;
    std::vector<std::int32_t> classes, cases;
    const char* list;
  };
  // The end of a list tells the group of its case: in cases 1, 3 and 4 it closes with (6,0), in
  // cases 30 to 33 with (1,1). The order of the pairs is part of the contract, since the whole
  // string is compared, so moving a pair fails a row even when its rank is unchanged.
  const Row rows[] = {
      {"sphere", {1}, {1}, "(3,1):4 (2,6):1 (2,3):0 (1,1):0 (6,0):0"},
      {"sphere or revolute of several faces", {1, 5}, {4}, "(2,6):3 (2,5):3 (1,1):0 (6,0):0"},
      {"prismatic or complex of several faces", {6, 7}, {4}, "(2,6):3 (2,5):3 (6,0):0"},
      {"plane", {2}, {1}, "(2,2):1 (2,6):1 (2,5):0 (2,1):0 (1,1):0 (6,0):0"},
      {"planes of several faces", {2}, {4}, "(2,2):0 (2,6):3 (2,5):3 (2,1):3 (1,1):0 (6,0):0"},
      {"pattern of planes", {2}, {3}, "(3,1):0 (2,7):3 (1,1):0 (6,0):0"},
      {"planes in cases 30 and 33", {2}, {30, 33}, "(3,1):0 (2,7):3 (1,1):0"},
      {"cylinder", {3}, {1}, "(3,1):4 (2,4):1 (2,6):1 (2,5):1 (2,3):0 (2,1):1 (1,1):0 (6,0):0"},
      {"cylinders of several faces", {3}, {4}, "(2,6):3 (2,5):0 (2,1):3 (1,1):0 (6,0):0"},
      {"pattern of cylinders", {3}, {3}, "(3,1):0 (3,4):0 (2,7):3 (1,1):0 (6,0):0"},
      {"cylinders in case 32", {3}, {32}, "(3,1):0 (3,4):0 (2,7):3 (1,1):0"},
      {"revolute", {5}, {1}, "(2,6):3 (2,5):3 (2,3):0 (1,1):0 (6,0):0"},
      {"prismatic or complex", {6, 7}, {1}, "(2,6):0 (2,5):0 (1,1):0 (6,0):0"},
      {"prismatic or complex in case 30", {6, 7}, {30}, "(3,1):0 (2,7):3 (1,1):0"},
      {"prismatic or complex in case 31", {6, 7}, {31}, "(3,2):0 (2,7):3 (1,1):0"},
      {"prismatic or complex in case 32", {6, 7}, {32}, "(3,1):0 (3,4):0 (2,7):3 (1,1):0"},
      {"pattern of prismatic or complex: subtype 1 first",
       {6, 7},
       {3},
       "(3,1):0 (2,7):3 (1,1):0 (6,0):0"},
      {"prismatic or complex in case 33: subtype 1 first", {6, 7}, {33}, "(3,1):0 (2,7):3 (1,1):0"},
  };
  for (const Row& r : rows)
    for (std::int32_t cls : r.classes)
      for (std::int32_t cs : r.cases)
        for (std::int32_t code : {0, 220, 999})  // the code is not consulted
          for (std::int32_t mod : {0, 1, 2}) {
            // Four loops deep a bare mismatch would not say which input caused it, so the label
            // spells out class, case, code and modifier for the checks that follow.
            const std::string what = std::string(r.what) + " class " + std::to_string(cls) +
                                     " case " + std::to_string(cs) + " code " +
                                     std::to_string(code) + " modifier " + std::to_string(mod);
            markLedger();
            const Answer a = rtt(cls, cs, code, mod);
            // Fatal, unlike the checks after it: once a call is refused its list is empty and
            // comparing it would only add noise. The first refused combination therefore ends the
            // test, while wrong lists are reported for combination after combination.
            ASSERT_EQ(a.status, 0) << what;
            EXPECT_EQ(a.err, 0) << what;
            EXPECT_EQ(a.list(), r.list) << what;
            EXPECT_TRUE(a.restAsPromised()) << what;
            expectBalanced(what.c_str());
          }
}

TEST_F(Table, EveryRowByFeatureCodeOfAPair) {
  // Rows are split by modifier where the modifier matters. For codes 131, 151 and 233 modifier 2
  // puts (4,9):2 (4,10):0 in front of (4,8); with 0 or 1 those two pairs are missing. The other
  // rows run with 0, 1 and 2 and must not change.
  struct Row {
    const char* what;
    std::vector<std::int32_t> codes, modifiers;
    const char* list;
  };
  const std::vector<std::int32_t> any{0, 1, 2}, notTwo{0, 1}, two{2};
  // In these rows (4,8) and (4,7) stand side by side with equal rank, and where (4,9) appears
  // (4,10) follows it with rank 0. Code 253 keeps one list for the three modifiers here; the pair
  // that modifier 2 adds to it belongs to gt3rt1 and is tested there.
  const Row rows[] = {
      {"110 120 130", {110, 120, 130}, any, "(4,4):1 (4,8):1 (4,7):1 (3,1):1"},
      {"111", {111}, any, "(4,5):1 (4,8):1 (4,7):1"},
      {"131 without modifier 2", {131}, notTwo, "(4,5):1 (4,8):1 (4,7):1"},
      {"131 with modifier 2", {131}, two, "(4,5):1 (4,9):2 (4,10):0 (4,8):1 (4,7):1"},
      {"121 150 160 170", {121, 150, 160, 170}, any, "(4,4):0 (4,8):1 (4,7):1"},
      {"151 without modifier 2", {151}, notTwo, "(4,4):0 (4,8):1 (4,7):1"},
      {"151 with modifier 2", {151}, two, "(4,4):0 (4,9):2 (4,10):0 (4,8):1 (4,7):1"},
      {"220", {220}, any, "(4,3):2 (4,8):3 (4,7):3 (3,2):2 (3,5):0 (2,2):0 (1,1):0"},
      {"221 231", {221, 231}, any, "(4,4):3 (4,6):3 (4,1):2 (4,8):3 (4,7):3"},
      {"222", {222}, any, "(4,4):3 (4,1):2 (4,8):3 (4,7):3 (3,1):1 (2,2):0 (2,1):0 (1,1):0"},
      {"223", {223}, any, "(4,2):2 (4,8):3 (4,7):3 (3,2):2 (2,2):0 (1,1):0"},
      {"230", {230}, any, "(4,3):2 (4,8):3 (4,7):3 (3,2):2"},
      {"232 332", {232, 332}, any, "(4,4):3 (4,1):2 (4,8):3 (4,7):3 (3,1):1"},
      {"233 without modifier 2", {233}, notTwo, "(4,2):2 (4,8):3 (4,7):3"},
      {"233 with modifier 2", {233}, two, "(4,2):2 (4,9):2 (4,10):0 (4,8):3 (4,7):3"},
      {"250 350", {250, 350}, any, "(4,4):3 (4,3):2 (4,8):3 (4,7):3"},
      {"253 every modifier", {253}, any, "(4,4):3 (4,2):2 (4,8):3 (4,7):3"},
      {"the codes of three pairs",
       {260, 262, 270, 360, 370, 550, 560, 570, 660, 662, 670, 770},
       any,
       "(4,4):3 (4,8):3 (4,7):3"},
      {"263", {263}, any, "(4,2):2 (4,8):2 (4,7):2"},
      {"330", {330}, any, "(4,4):3 (4,3):2 (4,8):3 (4,7):3 (3,1):1 (3,2):2"},
      {"331 351 551",
       {331, 351, 551},
       any,
       "(4,4):3 (4,5):3 (4,1):2 (4,9):3 (4,10):0 (4,8):3 (4,7):3"},
      {"333", {333}, any, "(4,4):3 (4,2):2 (4,8):3 (4,7):3 (3,1):1 (3,2):2"},
      {"334", {334}, any, "(4,4):3 (4,6):3 (4,3):2 (4,8):3 (4,7):3 (3,2):2"},
      {"335", {335}, any, "(4,4):3 (4,6):3 (4,2):2 (4,8):3 (4,7):3 (3,2):2"},
      {"352 362 552", {352, 362, 552}, any, "(4,4):3 (4,1):2 (4,8):3 (4,7):3"},
  };
  // The case is fixed at 2 in the call below, which makes the code choose the row. Classes 0 and 4
  // are refused in case 1 by the test that follows this one, yet here they get the list of the
  // code, which shows that a pair is not looked up by class.
  for (const Row& r : rows)
    for (std::int32_t code : r.codes)
      for (std::int32_t mod : r.modifiers)
        for (std::int32_t cls : {0, 2, 4, 7}) {  // the class is not consulted
          const std::string what = std::string(r.what) + " code " + std::to_string(code) +
                                   " modifier " + std::to_string(mod) + " class " +
                                   std::to_string(cls);
          const Answer a = rtt(cls, 2, code, mod);
          ASSERT_EQ(a.status, 0) << what;
          EXPECT_EQ(a.list(), r.list) << what;
          EXPECT_TRUE(a.restAsPromised()) << what;
        }
}

TEST_F(Table, InputsTheTableDoesNotNameAreRefused) {
  struct Input {
    const char* what;
    std::int32_t cls, cs, code;
  };
  // The groups fail for different reasons: a class without a row for the case, a class or case out
  // of range, and in case 2 a code without a row. 553 lies next to 552, which has a row, so a
  // lookup by range or by nearest code would show up here.
  std::vector<Input> inputs = {
      {"helical feature", 4, 1, 0},
      {"helical pattern", 4, 3, 0},
      {"helical of several faces", 4, 4, 0},
      {"helical in case 30", 4, 30, 0},
      {"sphere in case 3", 1, 3, 0},
      {"revolute pattern", 5, 3, 0},
      {"revolute in case 30", 5, 30, 0},
      {"plane in case 32", 2, 32, 0},
      {"cylinder in case 30", 3, 30, 0},
      {"cylinder in case 33", 3, 33, 0},
      {"case 0", 2, 0, 0},
      {"class 0", 0, 1, 0},
      {"class 8", 8, 1, 0},
      {"pair of an unnamed code", 2, 2, 124},
      {"pair of code 0", 2, 2, 0},
      {"pair of a code beginning with 4", 4, 2, 440},
      {"pair of code 552 plus one", 5, 2, 553},
  };
  // Code 220 has a row as a pair, so it is the case 5 alone that makes these seven inputs fail.
  for (std::int32_t cls = 1; cls <= 7; ++cls) inputs.push_back({"case 5", cls, 5, 220});
  // Classes 6 and 7 have a row for case 31, with (3,2) at its head, so they must stay out of this
  // list.
  for (std::int32_t cls : {1, 2, 3, 5}) inputs.push_back({"case 31", cls, 31, 0});
  for (const Input& in : inputs) {
    const std::string what = std::string(in.what) + " class " + std::to_string(in.cls);
    markLedger();
    expectRefused(rtt(in.cls, in.cs, in.code, 0), what);
    // Both table routines refuse with the same code, so the routine name in the report is what
    // tells them apart. Only its first six characters are compared; what follows the name in that
    // field is left open.
    EXPECT_EQ(log().last("asftier")->routine.substr(0, 6), "GT3RTT") << what;
    expectBalanced(what.c_str());
  }
}

// The pair codes the host's classification keeps to are the codes of a pair the table answers.
TEST_F(Table, TheHostsPairCodesAreThePairRowsOfTheTable) {
  // The search below is a binary one and needs the host's codes in ascending order. An unsorted
  // entry would be missed and reported as a code the table answers but the host does not know.
  const auto& rows = minihost::sibling::kTablePairCodes;
  // Walks through 0 to 999 so that a difference shows in both directions: a host code without a
  // row, and a row the host's list lacks. For 220 the call must answer, for 124 it must refuse
  // with 18138. Adding a pair row to the table means adding its code to the host's list as well.
  for (std::int32_t code = 0; code < 1000; ++code) {
    const bool row = std::binary_search(rows.begin(), rows.end(), code);
    const Answer a = rtt(7, 2, code, 0);
    EXPECT_EQ(a.status, row ? 0 : 1) << code;
    EXPECT_EQ(a.err, row ? 0 : 18138) << code;
  }
}

// --- gt3rt1 -----------------------------------------------------------------------------------

struct VariantCase {
  const char* what;
  Words in;
  // A null list and an empty one differ: null asks for a refusal with 18138, while a string is
  // compared with the list of an answered call.
  const char* list;  // nullptr: refused
};

class Variants : public Table {
 protected:
  // Takes each case through one of two paths. A refusal must come from gt3rt1 under its own name,
  // not from a nested gt3rtt, and the list checks are then skipped because there is no list. An
  // answered case must match in list, in the untouched rest and in the ledger.
  void check(std::initializer_list<VariantCase> cases) {
    for (const VariantCase& c : cases) {
      markLedger();
      const Answer a = rt1(c.in);
      if (!c.list) {
        expectRefused(a, c.what);
        EXPECT_EQ(log().last("asftier")->routine.substr(0, 6), "GT3RT1") << c.what;
        continue;
      }
      ASSERT_EQ(a.status, 0) << c.what;
      EXPECT_EQ(a.err, 0) << c.what;
      EXPECT_EQ(a.list(), c.list) << c.what;
      EXPECT_TRUE(a.restAsPromised()) << c.what;
      expectBalanced(c.what);
    }
  }
};

// Each list is the row of gt3rtt after the refined words have acted on it. For a cylinder in case
// 1 the plain row starts (3,1) (2,4) (2,6); count 0 cuts it down to (2,1) (1,1) (6,0) and raises
// (2,1) from rank 1 to 3, variant 124 takes out (2,4), (2,3) and (2,1), and another variant with
// count 2 adds (3,4):4 behind (3,1). The last case sets the remaining words on a plane to show
// that its row ignores them.
TEST_F(Variants, OneFeatureByClassAndCase) {
  check({
      {"sphere, count 0: datum only",
       {.featureClass = 1, .featureCase = 1, .count = 0},
       "(1,1):0 (6,0):0"},
      {"sphere, count 1: (3,4) after (3,1)",
       {.featureClass = 1, .featureCase = 1, .count = 1},
       "(3,1):4 (3,4):4 (2,6):1 (2,3):0 (1,1):0 (6,0):0"},
      {"sphere, count -2: (3,4) after (3,1)",
       {.featureClass = 1, .featureCase = 1, .count = -2},
       "(3,1):4 (3,4):4 (2,6):1 (2,3):0 (1,1):0 (6,0):0"},
      {"spheres of several faces, count 0",
       {.featureClass = 1, .featureCase = 4, .count = 0},
       "(1,1):0 (6,0):0"},
      {"spheres of several faces, count 1",
       {.featureClass = 1, .featureCase = 4, .count = 1},
       "(2,6):3 (2,5):3 (1,1):0 (6,0):0"},
      {"revolutes of several faces with a modifier: no datum",
       {.featureClass = 5, .featureCase = 4, .modifier = 1},
       "(2,6):3 (2,5):3 (6,0):0"},
      {"revolutes of several faces, modifier 0",
       {.featureClass = 5, .featureCase = 4, .count = 0},
       "(2,6):3 (2,5):3 (1,1):0 (6,0):0"},
      {"pattern of planes, count 0: no (3,1)",
       {.featureClass = 2, .featureCase = 3, .count = 0},
       "(2,7):3 (1,1):0 (6,0):0"},
      {"planes in case 30, count 2: no (3,1)",
       {.featureClass = 2, .featureCase = 30, .count = 2},
       "(2,7):3 (1,1):0"},
      {"planes in case 33, count 1",
       {.featureClass = 2, .featureCase = 33, .count = 1},
       "(3,1):0 (2,7):3 (1,1):0"},
      {"planes of several faces, count 1: no (2,2) nor (2,1)",
       {.featureClass = 2, .featureCase = 4, .count = 1},
       "(2,6):3 (2,5):3 (1,1):0 (6,0):0"},
      {"planes of several faces, count 0",
       {.featureClass = 2, .featureCase = 4, .count = 0},
       "(2,2):0 (2,6):3 (2,5):3 (2,1):3 (1,1):0 (6,0):0"},
      {"planes of several faces, count -2",
       {.featureClass = 2, .featureCase = 4, .count = -2},
       "(2,2):0 (2,6):3 (2,5):3 (2,1):3 (1,1):0 (6,0):0"},
      {"cylinder, count 0",
       {.featureClass = 3, .featureCase = 1, .count = 0, .variant = 124},
       "(2,1):3 (1,1):0 (6,0):0"},
      {"cylinder, variant 124",
       {.featureClass = 3, .featureCase = 1, .variant = 124},
       "(3,1):4 (2,6):1 (2,5):1 (1,1):0 (6,0):0"},
      {"cylinder, another variant",
       {.featureClass = 3, .featureCase = 1, .count = 2, .variant = 78},
       "(3,1):4 (3,4):4 (2,4):1 (2,6):1 (2,5):1 (2,3):0 (2,1):1 (1,1):0 (6,0):0"},
      {"cylinders of several faces, variant 124",
       {.featureClass = 3, .featureCase = 4, .count = 0, .variant = 124},
       "(2,6):3 (2,5):0 (1,1):0 (6,0):0"},
      {"cylinders of several faces, count 1: (2,4) before (2,1)",
       {.featureClass = 3, .featureCase = 4, .count = 1},
       "(2,6):3 (2,5):0 (2,4):3 (2,1):3 (1,1):0 (6,0):0"},
      {"cylinders of several faces, count -2",
       {.featureClass = 3, .featureCase = 4, .count = -2},
       "(2,6):3 (2,5):0 (2,1):3 (1,1):0 (6,0):0"},
      {"pattern of cylinders, count 0",
       {.featureClass = 3, .featureCase = 3, .count = 0},
       "(2,7):3 (1,1):0 (6,0):0"},
      {"cylinders in case 32, variant 124: no (3,4)",
       {.featureClass = 3, .featureCase = 32, .variant = 124},
       "(3,1):0 (2,7):3 (1,1):0"},
      {"cylinders in case 32, count 1",
       {.featureClass = 3, .featureCase = 32},
       "(3,1):0 (3,4):0 (2,7):3 (1,1):0"},
      {"revolute, count 1",
       {.featureClass = 5, .featureCase = 1, .count = 1},
       "(3,1):4 (3,4):4 (2,6):3 (2,3):0 (1,1):0 (6,0):0"},
      {"revolute, count 2",
       {.featureClass = 5, .featureCase = 1, .count = 2},
       "(3,1):0 (3,4):0 (2,6):3 (2,5):3 (2,3):0 (1,1):0 (6,0):0"},
      {"revolute, count -2",
       {.featureClass = 5, .featureCase = 1, .count = -2},
       "(3,2):0 (3,5):0 (2,6):3 (2,3):0 (2,1):0 (1,1):0 (6,0):0"},
      {"revolute, count 0",
       {.featureClass = 5, .featureCase = 1, .count = 0},
       "(2,6):3 (2,5):3 (2,3):0 (1,1):0 (6,0):0"},
      {"prismatic in case 31, count 0",
       {.featureClass = 6, .featureCase = 31, .count = 0},
       "(2,7):3 (1,1):0"},
      {"complex pattern, count 2",
       {.featureClass = 7, .featureCase = 3, .count = 2},
       "(2,7):3 (1,1):0 (6,0):0"},
      {"prismatic in case 32, variant 124: no (3,4)",
       {.featureClass = 6, .featureCase = 32, .variant = 124},
       "(3,1):0 (2,7):3 (1,1):0"},
      {"complex in case 30, variant 124",
       {.featureClass = 7, .featureCase = 30, .variant = 124},
       "(3,1):0 (2,7):3 (1,1):0"},
      {"prismatic in case 33, count 1",
       {.featureClass = 6, .featureCase = 33},
       "(3,1):0 (2,7):3 (1,1):0"},
      {"prismatic of several faces, count 0",
       {.featureClass = 6, .featureCase = 4, .count = 0},
       "(2,6):3 (2,5):3 (6,0):0"},
      {"plane, every refined word set",
       {.featureClass = 2,
        .featureCase = 1,
        .modifier = 2,
        .association = 21,
        .other = 233,
        .count = 0,
        .flag1 = 1,
        .flag2 = 1,
        .variant = 124},
       "(2,2):1 (2,6):1 (2,5):0 (2,1):0 (1,1):0 (6,0):0"},
  });
}

// In case 1, variant 28 puts (3,5):0 in front and variant 78 puts (3,4):4 there. The two differ on
// duplicates: 78 adds nothing when the list already holds (3,4), whatever its rank, while 28 does
// not look, so the revolute with count -2 ends up with (3,5) twice. In cases 2, 3 and 4 both
// variants leave the list alone.
TEST_F(Variants, AVariantCodeOfOneFeaturePutsASizePairFirst) {
  check({
      {"plane, variant 28",
       {.featureClass = 2, .featureCase = 1, .variant = 28},
       "(3,5):0 (2,2):1 (2,6):1 (2,5):0 (2,1):0 (1,1):0 (6,0):0"},
      {"cylinder, variant 28: the longest list",
       {.featureClass = 3, .featureCase = 1, .variant = 28},
       "(3,5):0 (3,1):4 (3,4):4 (2,4):1 (2,6):1 (2,5):1 (2,3):0 (2,1):1 (1,1):0 (6,0):0"},
      {"plane, variant 78",
       {.featureClass = 2, .featureCase = 1, .variant = 78},
       "(3,4):4 (2,2):1 (2,6):1 (2,5):0 (2,1):0 (1,1):0 (6,0):0"},
      {"sphere, count 1, variant 78: (3,4) is there already",
       {.featureClass = 1, .featureCase = 1, .variant = 78},
       "(3,1):4 (3,4):4 (2,6):1 (2,3):0 (1,1):0 (6,0):0"},
      {"sphere, count 0, variant 78",
       {.featureClass = 1, .featureCase = 1, .count = 0, .variant = 78},
       "(3,4):4 (1,1):0 (6,0):0"},
      {"cylinder, count 0, variant 78",
       {.featureClass = 3, .featureCase = 1, .count = 0, .variant = 78},
       "(3,4):4 (2,1):3 (1,1):0 (6,0):0"},
      {"revolute, count 1, variant 78: (3,4) is there already",
       {.featureClass = 5, .featureCase = 1, .variant = 78},
       "(3,1):4 (3,4):4 (2,6):3 (2,3):0 (1,1):0 (6,0):0"},
      {"revolute, count -2, variant 28: a second (3,5) in front",
       {.featureClass = 5, .featureCase = 1, .count = -2, .variant = 28},
       "(3,5):0 (3,2):0 (3,5):0 (2,6):3 (2,3):0 (2,1):0 (1,1):0 (6,0):0"},
      {"revolute, count 2, variant 78: (3,4) of rank 0 is there already",
       {.featureClass = 5, .featureCase = 1, .count = 2, .variant = 78},
       "(3,1):0 (3,4):0 (2,6):3 (2,5):3 (2,3):0 (1,1):0 (6,0):0"},
      {"pattern of cylinders, variant 28: one feature only",
       {.featureClass = 3, .featureCase = 3, .variant = 28},
       "(3,1):0 (3,4):0 (2,7):3 (1,1):0 (6,0):0"},
      {"planes of several faces, variant 78: one feature only",
       {.featureClass = 2, .featureCase = 4, .count = 0, .variant = 78},
       "(2,2):0 (2,6):3 (2,5):3 (2,1):3 (1,1):0 (6,0):0"},
      {"pair 230, variant 28: one feature only",
       {.featureClass = 2, .featureCase = 2, .code = 230, .variant = 28},
       "(4,3):2 (4,8):3 (4,7):3 (3,2):2"},
      {"pair 230, variant 78: one feature only",
       {.featureClass = 2, .featureCase = 2, .code = 230, .variant = 78},
       "(4,3):2 (4,8):3 (4,7):3 (3,2):2"},
  });
}

// The order of the rules is visible in the cases. Count 2 replaces the whole list before the code
// is looked up, so the unnamed code 124 is answered with count 2 and refused with count 0. After
// that the association word may take out the second pair, modifier 2 may insert (4,9) (4,10), and
// the size flags may append (3,1):0 at the end.
TEST_F(Variants, PairsByFeatureCode) {
  // The first three strings are the table's own rows for 250, 253 and 352. They differ in the
  // second pair alone, (4,3), (4,2) or (4,1), and taking that pair out leaves the string called
  // three, so a case that expects it says that the second pair went.
  const char* row250 = "(4,4):3 (4,3):2 (4,8):3 (4,7):3";
  const char* row253 = "(4,4):3 (4,2):2 (4,8):3 (4,7):3";
  const char* row352 = "(4,4):3 (4,1):2 (4,8):3 (4,7):3";
  const char* three = "(4,4):3 (4,8):3 (4,7):3";
  check({
      {"two-sided pair of an unnamed code",
       {.featureClass = 4, .featureCase = 2, .code = 124, .count = 2},
       "(3,1):4 (3,3):4 (2,6):3 (2,5):3 (1,1):0"},
      {"two-sided pair 222",
       {.featureClass = 2, .featureCase = 2, .code = 222, .count = 2},
       "(3,1):4 (3,3):4 (2,6):3 (2,5):3 (1,1):0"},
      {"two-sided pair 551 takes no further rule",
       {.featureCase = 2, .code = 551, .association = 21, .count = 2, .flag1 = 1, .flag2 = 1},
       "(3,1):4 (3,3):4 (2,6):3 (2,5):3 (1,1):0"},
      {"pair of an unnamed code, count 0",
       {.featureClass = 2, .featureCase = 2, .code = 124, .count = 0},
       nullptr},
      {"helical feature", {.featureClass = 4, .featureCase = 1}, nullptr},
      {"case 5, count 2", {.featureClass = 7, .featureCase = 5, .count = 2}, nullptr},

      {"222, count 0: the last three pairs go",
       {.featureCase = 2, .code = 222, .count = 0},
       "(4,4):3 (4,1):2 (4,8):3 (4,7):3 (3,1):1"},
      {"222, count 1",
       {.featureCase = 2, .code = 222},
       "(4,4):3 (4,1):2 (4,8):3 (4,7):3 (3,1):1 (2,2):0 (2,1):0 (1,1):0"},

      {"250 of a TTR1, modifier 0: no second pair",
       {.featureCase = 2, .code = 250, .association = 21},
       three},
      {"350 of a TTR3, modifier 2",
       {.featureCase = 2, .code = 350, .modifier = 2, .association = 23},
       three},
      {"253 of a TTR2, modifier 0", {.featureCase = 2, .code = 253, .association = 22}, three},
      {"253 of a TTR2, modifier 2: dropped, nothing inserted",
       {.featureCase = 2, .code = 253, .modifier = 2, .association = 22},
       three},
      {"250 of a TTR1, modifier 1",
       {.featureCase = 2, .code = 250, .modifier = 1, .association = 21},
       row250},
      {"250 of a TTRS", {.featureCase = 2, .code = 250, .association = 20}, row250},
      {"253 of a SING, modifier 2: (4,9) (4,10) after the second pair",
       {.featureCase = 2, .code = 253, .modifier = 2},
       "(4,4):3 (4,2):2 (4,9):2 (4,10):0 (4,8):3 (4,7):3"},
      {"250 of a SING, modifier 2", {.featureCase = 2, .code = 250, .modifier = 2}, row250},
      {"253, count 1 and the first size flag",
       {.featureCase = 2, .code = 253, .modifier = 1, .flag1 = 1},
       "(4,4):3 (4,2):2 (4,8):3 (4,7):3 (3,1):0"},
      {"253, count 1 and the second size flag",
       {.featureCase = 2, .code = 253, .modifier = 1, .flag2 = 1},
       "(4,4):3 (4,2):2 (4,8):3 (4,7):3 (3,1):0"},
      {"253, count 1 and no size flag", {.featureCase = 2, .code = 253, .modifier = 1}, row253},
      {"253, count 0 and a size flag",
       {.featureCase = 2, .code = 253, .modifier = 1, .count = 0, .flag1 = 1},
       row253},
      {"253 of a SING, modifier 2, count 1 and a size flag",
       {.featureCase = 2, .code = 253, .modifier = 2, .flag1 = 1},
       "(4,4):3 (4,2):2 (4,9):2 (4,10):0 (4,8):3 (4,7):3 (3,1):0"},
      {"250, count 1 and both size flags",
       {.featureCase = 2, .code = 250, .flag1 = 1, .flag2 = 1},
       row250},

      {"352 of a TTR1, modifier 0: no (4,1)",
       {.featureCase = 2, .code = 352, .association = 21},
       three},
      {"362 of a TTR2, modifier 1",
       {.featureCase = 2, .code = 362, .modifier = 1, .association = 22},
       row352},
      {"552 of a TTR3, modifier 1: no (4,1)",
       {.featureCase = 2, .code = 552, .modifier = 1, .association = 23},
       three},
      {"352 of a SING", {.featureCase = 2, .code = 352}, row352},
      {"552, both size flags, count 1",
       {.featureCase = 2, .code = 552, .flag1 = 1, .flag2 = 1},
       "(4,4):3 (4,1):2 (4,8):3 (4,7):3 (3,1):0"},
      {"552, one size flag", {.featureCase = 2, .code = 552, .flag1 = 1}, row352},
      {"552, both size flags, count 0",
       {.featureCase = 2, .code = 552, .count = 0, .flag1 = 1, .flag2 = 1},
       row352},
      {"362, both size flags, count 1",
       {.featureCase = 2, .code = 362, .flag1 = 1, .flag2 = 1},
       row352},
  });
}

// Three rules cut the seven pairs of 331, 351 and 551 down in different ways, and the other code
// goes first: with 233 or 253 it decides the list even where the association word would have cut
// it, as for 551 of a TTR1. An other code of 351 or 551 instead keeps the full row in cases that
// would lose pairs without it.
TEST_F(Variants, PairsOfTheAxisCodes) {
  // The shorter strings are this row with pairs taken out: withOther lacks (4,5) and (4,1), of351
  // lacks (4,1), (4,9) and (4,10), and three lacks those four together. The pairs that stay keep
  // their order and rank.
  const char* row331 = "(4,4):3 (4,5):3 (4,1):2 (4,9):3 (4,10):0 (4,8):3 (4,7):3";
  const char* three = "(4,4):3 (4,8):3 (4,7):3";
  const char* withOther = "(4,4):3 (4,9):3 (4,10):0 (4,8):3 (4,7):3";
  const char* of351 = "(4,4):3 (4,5):3 (4,8):3 (4,7):3";
  check({
      {"551 of a TTR1", {.featureCase = 2, .code = 551, .association = 21}, three},
      {"351 of a TTR2, modifier 0", {.featureCase = 2, .code = 351, .association = 22}, three},
      {"351 of a TTR3, modifier 2",
       {.featureCase = 2, .code = 351, .modifier = 2, .association = 23},
       three},
      {"351 of a TTR2, modifier 1",
       {.featureCase = 2, .code = 351, .modifier = 1, .association = 22},
       row331},
      {"331 of a TTR1", {.featureCase = 2, .code = 331, .association = 21}, row331},
      {"551 of a TTR1, other code 351",
       {.featureCase = 2, .code = 551, .association = 21, .other = 351},
       row331},
      {"551 of a SING", {.featureCase = 2, .code = 551}, row331},
      {"331, other code 233", {.featureCase = 2, .code = 331, .other = 233}, withOther},
      {"551 of a TTR1, other code 253",
       {.featureCase = 2, .code = 551, .association = 21, .other = 253},
       withOther},
      {"351, modifier 1, other code 233",
       {.featureCase = 2, .code = 351, .modifier = 1, .other = 233},
       withOther},
      {"351 of a TTRS, modifier 2",
       {.featureCase = 2, .code = 351, .modifier = 2, .association = 20},
       of351},
      {"351 of a PATT, modifier 2, other code 233",
       {.featureCase = 2, .code = 351, .modifier = 2, .association = 3, .other = 233},
       withOther},
      {"351 of a SING, modifier 2", {.featureCase = 2, .code = 351, .modifier = 2}, row331},
      {"351 of a TTRS, modifier 2, other code 551",
       {.featureCase = 2, .code = 351, .modifier = 2, .association = 20, .other = 551},
       row331},
      {"351 of a TTRS, modifier 2, other code 351",
       {.featureCase = 2, .code = 351, .modifier = 2, .association = 20, .other = 351},
       row331},
      {"331 of a TTRS, modifier 2",
       {.featureCase = 2, .code = 331, .modifier = 2, .association = 20},
       row331},
      {"551, both size flags, count 1",
       {.featureCase = 2, .code = 551, .flag1 = 1, .flag2 = 1},
       "(4,4):3 (4,5):3 (4,1):2 (4,9):3 (4,10):0 (4,8):3 (4,7):3 (3,1):0"},
      {"551 of a TTR1, both size flags, count 1",
       {.featureCase = 2, .code = 551, .association = 21, .flag1 = 1, .flag2 = 1},
       "(4,4):3 (4,8):3 (4,7):3 (3,1):0"},
      {"351, both size flags, count 1",
       {.featureCase = 2, .code = 351, .modifier = 1, .flag1 = 1, .flag2 = 1},
       row331},
  });
}

// The plain table serves as the expected value, so the rows are not written out a second time and
// a change of a row needs no edit here. The codes missing from the list are the ten that the two
// tests above give rules for: 222, 250, 253, 331, 350, 351, 352, 362, 551 and 552.
TEST_F(Table, OtherCodesOfAPairIgnoreTheRefinedWords) {
  // Words that would fire a rule on any of the codes the rules name.
  const std::vector<std::int32_t> codes = {
      110, 111, 120, 121, 130, 131, 150, 151, 160, 170, 220, 221, 223, 230, 231, 232, 233, 260,
      262, 263, 270, 330, 332, 333, 334, 335, 360, 370, 550, 560, 570, 660, 662, 670, 770};
  for (std::int32_t code : codes)
    for (std::int32_t mod : {0, 2}) {
      const std::string what = "code " + std::to_string(code) + " modifier " + std::to_string(mod);
      const Answer plain = rtt(3, 2, code, mod);
      // Count 2 is left out on purpose: it gives the two-sided list in place of the row of the
      // code, so the comparison with the plain table would fail for it.
      for (std::int32_t count : {0, 1}) {
        const Answer refined = rt1({.featureClass = 3,
                                    .featureCase = 2,
                                    .code = code,
                                    .modifier = mod,
                                    .association = 21,
                                    .other = 233,
                                    .count = count,
                                    .flag1 = 1,
                                    .flag2 = 1,
                                    .variant = 28});
        ASSERT_EQ(refined.status, 0) << what;
        // The list string carries the ranks too, so a rule that changed a rank but kept the pairs
        // would be caught.
        EXPECT_EQ(refined.list(), plain.list()) << what;
      }
    }
}

// The outputs live outside the lambdas and are captured by reference, because the sweep runs each
// lambda again and again with a fault at another point.
TEST_F(Table, SweepsOfTheTableRunClean) {
  std::int32_t n = 0;
  std::array<std::int32_t, 2 * kPairs> pairs{};
  std::array<std::int32_t, kPairs> ranks{};
  const std::array<std::int32_t, 2> flags{1, 1};
  // Class 3 has a row in case 1, and case 5 is refused for each class, so both exits of the
  // routines are swept.
  for (std::int32_t cs : {1, 5}) {  // an answer and a refusal
    sweepFaults(host(), {.routine = "gt3rtt", .call = [&](std::int32_t& e) {
                           return module().call<exp::GT3RTT>(3, cs, 0, 0, n, pairs.data(),
                                                             ranks.data(), e);
                         }});
    sweepFaults(host(), {.routine = "gt3rt1", .call = [&](std::int32_t& e) {
                           // Count 1 with variant 28 in case 1 is the input of the longest list,
                           // ten pairs, so the sweep runs over the path that inserts both (3,4)
                           // and the leading (3,5).
                           return module().call<exp::GT3RT1>(3, cs, 0, 0, 1, 0, 1, flags.data(), 28,
                                                             n, pairs.data(), ranks.data(), e);
                         }});
  }
}

// --- The routines that classify an element ---------------------------------------------------

namespace fx = minihost::testing;
namespace mdl = minihost::model;
using mdl::Classification;
using mdl::Id;
using mdl::Refinement;
constexpr Model kModel = minihost::Host::kModel;

// Classification words: FeatureClass, FeatureCase, flag, FeatureCode, work, count word.
constexpr Classification kQualifying{2, 2, 0, 220, 0, 0};  // a pair end that qualifies
// Differs from the words above in the case alone, 1 in place of 2, and that is enough for an end
// with these words not to qualify, although class and code are the same.
constexpr Classification kPlaneWords{2, 1, 0, 220, 0, 0};  // one plane

// A box part (its top-face owner, owners of its bottom face and of a side face facing +x) and a
// part with a hole along z through (50, 30).
class Features : public HostTest {
 protected:
  // Leaves a scene of planes and one axis whose relations the tests rely on: the top face at z =
  // 40 facing +z, the bottom facing the other way, a side facing +x, and the hole. The side face
  // must be found before its owner is made, since the owner is built from its id.
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    hole = fx::addHolePart(host());
    // The normals of a box point along the axes, so the x component is 1, 0 or -1 and the bound
    // 0.5 picks the face towards +x alone. The check of p comes first in the condition, so the
    // normal of a face that gives no plane is not read.
    for (Id f : part.faces)
      if (const auto p = host().geometry().plane(f); p.ok() && p.value.normal.x > 0.5) side = f;
    top = part.owner;
    bottom = sing(part.bottom);
    sideOwner = sing(side);
  }
  mdl::Model& m() { return host().model(); }
  Id sing(Id e) { return fx::addOwner(m(), kind::kSing, {e}, part.set); }
  Id owner(std::int32_t k, std::vector<Id> items) {
    return fx::addOwner(m(), k, std::move(items), part.set);
  }
  // The order of the arguments matters: the first item is the end A and the second the end B of
  // the tests below, and the proposal routines treat the two differently.
  Id link(Id a, Id b) { return owner(kind::kTtr1, {a, b}); }
  // A host plane element through `point` with normal `normal`.
  Id planeElement(std::array<double, 3> point, std::array<double, 3> normal) {
    return fx::addPlaneElement(m(), fx::planeFrame(point, normal), part.set);
  }
  // A SING over a plane parallel to the top face, facing the same way, classified as one plane.
  Id planeAbove() {
    // The top face lies at z = 40, so this plane is 10 above it with the same normal. That is the
    // relation from which t3gxdli proposes (4,6), whereas the bottom face, turned the other way,
    // gives none. Each call makes a new element and a new owner.
    const Id e = sing(planeElement({0, 0, 50}, {0, 0, 1}));
    words(e, kPlaneWords);
    return e;
  }
  void words(Id e, const Classification& c) { ASSERT_TRUE(m().setClassification(e, c)); }
  // Sets how a is ordered against b, in that direction. In the t3gxdlo cases a value of 1 leads to
  // a proposal where the ends allow one, while 0 and -1 do not.
  void order(Id a, Id b, std::int32_t value) { ASSERT_TRUE(m().setOrdering(a, b, {value, 0})); }

  fx::BoxPart part;
  fx::HolePart hole;
  Id side = 0, top = 0, bottom = 0, sideOwner = 0;
};

// The code a style-1 selection with this pass set gives an injected code.
std::int32_t selected(std::int32_t code, std::initializer_list<std::int32_t> pass) {
  for (std::int32_t c : pass)
    if (c == code) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : 18100;
}

// --- gt3xst -----------------------------------------------------------------------------------

TEST_F(Features, Gt3xstTheRankOfOnePairInTheTablesList) {
  // A rank of 0 with status 0 has two meanings the caller cannot tell apart: the pair is listed
  // with rank 0, like a plane's (2,5), or it is not listed, like a plane's (3,1). The refined case
  // takes the place of the classified one: class 3, case 1, code 131 becomes a pair through
  // caseOut 2, and with modifier 2 its (4,9) has rank 2. With modifier 1 the pair is not in the
  // row and the rank is 0.
  struct Case {
    const char* what;
    Classification words;  // featureClass 0: the host's own classification
    Refinement refined;
    std::int32_t type, subtype, rank;
  };
  const Case cases[] = {
      {"a plane's (2,2)", {}, {}, 2, 2, 1},
      {"a plane's (2,5): listed with rank 0", {}, {}, 2, 5, 0},
      {"a plane's closing pair", {}, {}, 6, 0, 0},
      {"a pair a plane's list does not hold", {}, {}, 3, 1, 0},
      {"a cylinder's (3,1)", {3, 1, 0, 330, 0, 1}, {}, 3, 1, 4},
      {"the refined case replaces the case",
       {3, 1, 0, 131, 0, 1},
       {.modifier = 2, .caseOut = 2},
       4,
       9,
       2},
      {"the modifier picks the row", {3, 2, 0, 131, 0, 1}, {.modifier = 1}, 4, 9, 0},
      {"no variant rule: a sphere's (3,4) is not there",
       {1, 1, 0, 110, 0, 1},
       {.variant = 78},
       3,
       4,
       0},
  };
  for (const Case& c : cases) {
    // The cases share one owner, so its classification is cleared or set anew on each pass, and
    // the refinement below is written even when it is empty. Otherwise the caseOut or modifier of
    // one case would still act in the next.
    if (c.words.featureClass == 0) m().clearClassification(top);
    else words(top, c.words);
    ASSERT_TRUE(m().setRefinement(top, c.refined));
    markLedger();
    std::int32_t rank = -1, err = -1;
    ASSERT_EQ(module().call<exp::GT3XST>(kModel, top, c.type, c.subtype, rank, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(rank, c.rank) << c.what;
    expectBalanced(c.what);
  }
}

// Class 4 in case 1 has no row. The refusal comes out with the table's own 18138 and a rank set to
// 0; gt3qtt, given the same words further down, turns it into 18100 instead.
TEST_F(Features, Gt3xstPassesTheTablesRefusal) {
  words(top, {4, 1, 0, 440, 0, 0});
  std::int32_t rank = -1, err = -1;
  EXPECT_EQ(module().call<exp::GT3XST>(kModel, top, 3, 1, rank, err), 1);
  EXPECT_EQ(err, 18138);
  EXPECT_EQ(rank, 0);
  // The ErrorContext keeps what the table wrote into it.
  EXPECT_EQ(log().last("asftier")->routine.substr(0, 6), "GT3RTT");
}

TEST_F(Features, Gt3xstFaultSweepPassesEveryCode) {
  std::int32_t rank = -1;
  // The three codes would come out of a selecting routine as 18100, 36 and, depending on its pass
  // set, 3 or 18100. Here each must arrive as it was injected, which shows that gt3xst does no
  // selection of its own.
  for (std::int32_t code : {9999, 198, 3})
    sweepFaults(host(), {.routine = "gt3xst",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::GT3XST>(kModel, hole.holeOwner, 3, 1, rank,
                                                                 e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, code) << p;
                               EXPECT_EQ(rank, 0) << p;
                             },
                         .code = code});
}

// --- gt3qtt -----------------------------------------------------------------------------------

// The pairs gt3qtt gave, "(t,s) (t,s) ...".
struct Listed {
  // The same idea as Answer but without ranks, because gt3qtt hands back pairs alone. Its strings
  // therefore leave out the ":r" part, and a list of the table tests has to lose its ranks before
  // it can be compared with one of these.
  int status = -1;
  std::int32_t err = -1, n = kUntouched;
  std::array<std::int32_t, 2 * kPairs> pairs{};

  [[nodiscard]] std::string list() const {
    std::string s;
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(n, 0)) && k < kPairs; ++k) {
      if (!s.empty()) s += ' ';
      s += "(" + std::to_string(pairs[2 * k]) + "," + std::to_string(pairs[2 * k + 1]) + ")";
    }
    return s;
  }
};

class AssociationPairs : public Features {
 protected:
  Listed qtt(Id record) {
    Listed l;
    l.pairs.fill(kUntouched);
    l.status = module().call<exp::GT3QTT>(kModel, record, l.n, l.pairs.data(), l.err);
    return l;
  }
  // Leaves the log as it finds it. A test that wants to count service calls clears the log just
  // before and reads the counts just after, and then they belong to this one run of gt3qtt.
  void expectList(Id record, const std::string& expected, const std::string& what) {
    markLedger();
    const Listed l = qtt(record);
    ASSERT_EQ(l.status, 0) << what;
    EXPECT_EQ(l.err, 0) << what;
    EXPECT_EQ(l.list(), expected) << what;
    expectBalanced(what.c_str());
  }
};

// Shows where gt3qtt takes the words of gt3rt1 from. The last classification word becomes the
// count, so a sphere with 0 there keeps (1,1) (6,0) while 1 brings the size pairs with (3,4). The
// refinement gives modifier, association, other code and variant, and its caseOut overrides the
// case: the cylinder classified in case 1 gets the pair row of 131.
TEST_F(AssociationPairs, TheRefinedTableOfAFeature) {
  struct Case {
    const char* what;
    Classification words;
    Refinement refined;
    const char* list;
  };
  // The pairs in this table carry flag 2, the third classification word. Flag 1 would bring in the
  // proposals of the ends and flag 0 the removal of the size pair, and the lists would no longer
  // show the table alone.
  const Case cases[] = {
      {"a plane", kPlaneWords, {.associationWord = 1}, "(2,2) (2,6) (2,5) (2,1) (1,1) (6,0)"},
      {"a plane of variant 28",
       kPlaneWords,
       {.associationWord = 1, .variant = 28},
       "(3,5) (2,2) (2,6) (2,5) (2,1) (1,1) (6,0)"},
      {"a sphere whose count word is 0",
       {1, 1, 0, 110, 0, 0},
       {.associationWord = 1},
       "(1,1) (6,0)"},
      {"a sphere whose count word is 1",
       {1, 1, 0, 110, 0, 1},
       {.associationWord = 1},
       "(3,1) (3,4) (2,6) (2,3) (1,1) (6,0)"},
      {"the refined case replaces the case",
       {3, 1, 2, 131, 0, 1},
       {.modifier = 2, .associationWord = 1, .caseOut = 2},
       "(4,5) (4,9) (4,10) (4,8) (4,7)"},
      {"the association word of a TTR1",
       {2, 2, 2, 250, 0, 0},
       {.associationWord = 21},
       "(4,4) (4,8) (4,7)"},
      {"the other code",
       {3, 2, 2, 331, 0, 0},
       {.associationWord = 20, .otherCode = 233},
       "(4,4) (4,9) (4,10) (4,8) (4,7)"},
  };
  for (const Case& c : cases) {
    words(top, c.words);
    ASSERT_TRUE(m().setRefinement(top, c.refined));
    expectList(top, c.list, c.what);
  }
}

// Unlike the table, which leaves n as the caller had it, gt3qtt sets n to 0 on this failure, while
// the pair words stay untouched. The code is 18100 in place of 18138, but the routine named in the
// report is still the table's, so a reader of the log can see where the refusal arose.
TEST_F(AssociationPairs, ARefusedClassificationIsAnInternalError) {
  words(top, {4, 1, 0, 440, 0, 0});
  const Listed l = qtt(top);
  EXPECT_EQ(l.status, 1);
  EXPECT_EQ(l.err, 18100);
  EXPECT_EQ(l.n, 0);
  EXPECT_EQ(l.pairs[0], kUntouched);
  EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(log().last("asftier")->routine.substr(0, 6), "GT3RT1");
}

// Pairs as the host classifies them from the model, whose relation the table names no row for
// or whose side is no face: each has the table's list.
TEST_F(AssociationPairs, PairsOfAConeOrAPlaneElementHaveTheTablesList) {
  // A SING over the face of a cone along z from `base`.
  const auto cone = [&](minihost::geometry::Vec3 base) {
    auto& kernel = host().geometry();
    for (Id f : kernel.addToModel(m(), part.set, kernel.makeCone(base, 8, 0, 10).value).value.faces)
      if (kernel.surfaceKind(f).value == minihost::geometry::SurfaceKind::Cone) return sing(f);
    ADD_FAILURE() << "no cone";
    return Id{0};
  };
  struct Case {
    const char* what;
    Id a, b;
    const char* list;
  };
  // No words are set on these pairs or on their ends, so the codes in the texts come from the
  // host's reading of the geometry. The lists are the rows of 250, 221 and 223 without their
  // ranks; a wrong code would show as the list of another row.
  const Case cases[] = {
      {"a cone's axis along a plane: 250", cone({50, 30, 100}), hole.sideOwner,
       "(4,4) (4,3) (4,8) (4,7)"},
      {"a cone's axis in a plane: 250", cone({100, 30, 100}), hole.sideOwner,
       "(4,4) (4,3) (4,8) (4,7)"},
      {"a plane element above a face: 221", top, sing(planeElement({0, 0, 50}, {0, 0, 1})),
       "(4,4) (4,6) (4,1) (4,8) (4,7)"},
      {"a plane element across a face: 223", sing(planeElement({0, 0, 0}, {1, 0, 0})), top,
       "(4,2) (4,8) (4,7) (3,2) (2,2) (1,1)"},
  };
  for (const Case& c : cases) expectList(owner(kind::kTtrs, {c.a, c.b}), c.list, c.what);
}

// The count word of the pair is 0, so pairs that need count 1 can come only from the nominal size.
// The comparison is strict: a size of t2 exactly adds nothing, 2 x t2 appends (3,1) to the list of
// 253. For 222 the same count of 1 keeps the last three pairs, which a size of half t2 loses.
TEST_F(AssociationPairs, ANominalSizeAboveTheSecondToleranceCountsAsOneSize) {
  const double t2 = m().tolerances[1];
  struct Case {
    const char* what;
    std::int32_t code;
    std::array<std::int32_t, 2> flags;
    double size;
    // The size and the tolerance are fetched only where the flags call for them. One flag is
    // enough for 253, while 552 needs both, so 552 with a single flag must make no call to t3gxdim
    // or girtol.
    bool asksSize;
    const char* list;
  };
  const Case cases[] = {
      {"253, the first size flag, a size above t2",
       253,
       {1, 0},
       2 * t2,
       true,
       "(4,4) (4,2) (4,8) (4,7) (3,1)"},
      {"253, the second size flag, a size above t2",
       253,
       {0, 1},
       2 * t2,
       true,
       "(4,4) (4,2) (4,8) (4,7) (3,1)"},
      {"253, a size of t2 exactly", 253, {1, 0}, t2, true, "(4,4) (4,2) (4,8) (4,7)"},
      {"253 without a size flag", 253, {0, 0}, 2 * t2, false, "(4,4) (4,2) (4,8) (4,7)"},
      {"552, both size flags, a size above t2",
       552,
       {1, 1},
       2 * t2,
       true,
       "(4,4) (4,1) (4,8) (4,7) (3,1)"},
      {"552, one size flag", 552, {1, 0}, 2 * t2, false, "(4,4) (4,1) (4,8) (4,7)"},
      {"222, both size flags: count 1 keeps the last pairs",
       222,
       {1, 1},
       2 * t2,
       true,
       "(4,4) (4,1) (4,8) (4,7) (3,1) (2,2) (2,1) (1,1)"},
      {"222, both size flags, a size below t2",
       222,
       {1, 1},
       t2 / 2,
       true,
       "(4,4) (4,1) (4,8) (4,7) (3,1)"},
  };
  for (const Case& c : cases) {
    // A pair of flag 2: neither proposals nor the size-pair removal.
    words(top, {2, 2, 2, c.code, 0, 0});
    ASSERT_TRUE(
        m().setRefinement(top, {.modifier = 1, .associationWord = 1, .sizeFlags = c.flags}));
    ASSERT_TRUE(m().setNominalSize(top, c.size, c.size, 1));
    // Stands after the setup and right before the call, so the counts checked below hold the calls
    // of gt3qtt alone.
    log().clear();
    expectList(top, c.list, c.what);
    EXPECT_EQ(log().count("t3gxdim"), c.asksSize ? 1 : 0) << c.what;
    EXPECT_EQ(log().count("girtol"), c.asksSize ? 1 : 0) << c.what;
  }
}

// The two strings are the list of code 220 with and without (3,5). The walk over the components
// ends at the first plane element, which the number of girtps calls shows: one when it stands
// first, two when it stands second or is missing. For code 230, whose list has no (3,5) to remove,
// the components are not even listed.
TEST_F(AssociationPairs, APairOfFlag0LosesItsSizePairOverAPlaneElement) {
  const char* full = "(4,3) (4,8) (4,7) (3,2) (3,5) (2,2) (1,1)";
  const char* without = "(4,3) (4,8) (4,7) (3,2) (2,2) (1,1)";
  struct Case {
    const char* what;
    bool planeFirst, planeSecond;  // a host plane element in place of the bottom (top) face
    std::int32_t code;
    const char* list;
    std::int32_t types;  // components whose host type is asked
  };
  const Case cases[] = {
      {"a host plane element first: the walk stops there", true, false, 220, without, 1},
      {"a host plane element after a face", false, true, 220, without, 2},
      {"faces only", false, false, 220, full, 2},
      {"a code whose list holds no (3,5)", true, false, 230, "(4,3) (4,8) (4,7) (3,2)", 0},
  };
  for (const Case& c : cases) {
    const Id first = c.planeFirst ? sing(planeElement({0, 0, 0}, {0, 1, 1})) : bottom;
    const Id second = c.planeSecond ? sing(planeElement({0, 0, 0}, {0, 1, 1})) : top;
    const Id pair = owner(kind::kTtrs, {first, second});
    // Flag 0 opens the path under test. Stating the code as well keeps the slanted plane elements,
    // whose normal is (0,1,1), from deciding which row the pair gets.
    words(pair, {7, 2, 0, c.code, 0, 0});
    log().clear();
    expectList(pair, c.list, c.what);
    EXPECT_EQ(log().count("gt3rcs"), c.code == 220 ? 1 : 0) << c.what;
    EXPECT_EQ(log().count("girtps"), c.types) << c.what;
  }
}

// Traced for code 260, whose own list is (4,4) (4,8) (4,7): the ordering proposal (4,1) goes in
// behind (4,4), then the relation proposal (4,6) goes in behind (4,4) too and pushes (4,1) back,
// giving (4,4) (4,6) (4,1) (4,8) (4,7). Swapping the two insertions would swap these pairs. A
// routine is not called when its answer could not be used, which the last field of a case counts.
TEST_F(AssociationPairs, APairOfFlag1TakesTheProposalsOfItsEnds) {
  struct Case {
    const char* what;
    std::int32_t code;
    bool above;    // B is a plane facing the same way as A (else the facing bottom face)
    bool ordered;  // A is ordered after B
    Refinement refined;
    const char* list;
    std::int32_t asked;  // proposal routines called
  };
  const Refinement plain{};
  const Refinement of351{.modifier = 2, .associationWord = kind::kTtrs};  // (4,4) (4,5) (4,8) (4,7)
  const Case cases[] = {
      {"an ordering proposal after the last (4,4)", 260, false, true, plain,
       "(4,4) (4,1) (4,8) (4,7)", 2},
      {"a relation proposal after the last (4,4)", 260, true, false, plain,
       "(4,4) (4,6) (4,8) (4,7)", 2},
      {"both, the relation one after (4,4) again", 260, true, true, plain,
       "(4,4) (4,6) (4,1) (4,8) (4,7)", 2},
      {"an ordering proposal after (4,5); no relation proposal", 111, true, true, plain,
       "(4,5) (4,1) (4,8) (4,7)", 1},
      {"an ordering proposal after the last of (4,4) and (4,5)", 351, false, true, of351,
       "(4,4) (4,5) (4,1) (4,8) (4,7)", 1},
      {"(4,3) listed, no (4,4): neither is asked", 230, true, true, plain,
       "(4,3) (4,8) (4,7) (3,2)", 0},
      {"(4,1) listed: no ordering proposal, the relation one after (4,4)", 232, true, true, plain,
       "(4,4) (4,6) (4,1) (4,8) (4,7) (3,1)", 1},
      {"(4,1) and (4,6) listed: neither is asked", 221, true, true, plain,
       "(4,4) (4,6) (4,1) (4,8) (4,7)", 0},
      {"the later pairs move up", 110, true, true, plain, "(4,4) (4,6) (4,1) (4,8) (4,7) (3,1)", 2},
  };
  for (const Case& c : cases) {
    words(top, kQualifying);
    // The plane above gives a relation proposal with the top face, the bottom face does not, so
    // this choice and the ordering below switch the two proposals on and off independently.
    const Id b = c.above ? planeAbove() : bottom;
    const Id record = link(top, b);
    words(record, {2, 2, 1, c.code, 0, 0});
    ASSERT_TRUE(m().setRefinement(record, c.refined));
    // Written for both values, so that each case states its ordering and does not rest on what the
    // host assumes for two owners without one.
    order(top, b, c.ordered ? 1 : 0);
    log().clear();
    expectList(record, c.list, c.what);
    // Each proposal routine asks the host type of the link and of B first.
    EXPECT_EQ(log().count("girtps"), 2 * c.asked) << c.what;
  }
}

TEST_F(AssociationPairs, FaultSweeps) {
  // Runs one record through the fault sweep with four codes. The flag nested says whether the
  // record reaches the proposal routines; if it does, a fault inside one of them is converted
  // twice, first by that routine and then by gt3qtt.
  const auto sweep = [&](Id record, bool nested) {
    Listed l;
    for (std::int32_t code : {9999, 198, 3, 7})
      sweepFaults(host(),
                  {.routine = "gt3qtt",
                   .call =
                       [&](std::int32_t& e) {
                         return module().call<exp::GT3QTT>(kModel, record, l.n, l.pairs.data(), e);
                       },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t e) {
                         EXPECT_EQ(status, 1) << p;
                         // gt3qtt's own calls before the table, and the proposal routines'.
                         const bool own = (p.service == "gt3rc1" && p.k == 1) ||
                                          p.service == "t3grsc1" || p.service == "t3gxdim" ||
                                          p.service == "girtol";
                         // Code 3 is the one that tells the two levels apart. Failing a call of
                         // gt3qtt's own it passes as 3; failing inside a proposal routine it first
                         // becomes 18100, and the outer selection keeps that. Code 198 ends as 36
                         // and 9999 as 18100 on both ways, and 7 stays 7.
                         const std::int32_t inner = nested && !own ? selected(code, {1, 7}) : code;
                         EXPECT_EQ(e, selected(inner, {1, 2, 3, 7})) << p;
                         // The count is checked for the calls named above alone. A failure at
                         // another point is held to its status and code, with no promise about
                         // what n contains.
                         if (own) {
                           EXPECT_EQ(l.n, 0) << p;
                         }
                       },
                   .code = code,
                   .afterWork = true});
  };
  // Both proposals, and the nominal size.
  words(top, kQualifying);
  const Id b = planeAbove();
  const Id record = link(top, b);
  // Flag 1 together with code 260, whose list holds (4,4) but neither (4,1) nor (4,6), makes
  // gt3qtt ask both proposal routines, so their inner calls become fault points as well.
  words(record, {2, 2, 1, 260, 0, 0});
  ASSERT_TRUE(m().setRefinement(record, {.associationWord = 21, .sizeFlags = {1, 1}}));
  ASSERT_TRUE(m().setNominalSize(record, 10.0, 10.0, 1));
  order(top, b, 1);
  sweep(record, true);
  // The size-pair removal over the components.
  const Id pair = owner(kind::kTtrs, {bottom, sing(planeElement({0, 0, 0}, {0, 1, 1}))});
  // Flag 0 with code 220 takes the path that looks for a plane element. It stands second in the
  // pair, so the types of both components are asked and both calls can be failed.
  words(pair, {7, 2, 0, 220, 0, 0});
  sweep(pair, false);
}

// --- t3gxdlo and t3gxdli ----------------------------------------------------------------------

// The proposal of a link: "none" or "(t,s):r".
struct Proposed {
  // The defaults match no valid outcome: a count still at -5 would print as "(-5,-5):-5 count -5"
  // and fail against each expected text.
  int status = -1;
  std::int32_t err = -1, count = kUntouched, rank = kUntouched;
  std::array<std::int32_t, 2> pair{kUntouched, kUntouched};

  // A count of 0 gives "none" without looking at the pair or the rank. A count other than 0 and 1
  // is spelled out behind the pair, so it cannot pass for a single proposal: two would read
  // "(4,1):2 count 2".
  [[nodiscard]] std::string text() const {
    if (count == 0) return "none";
    return "(" + std::to_string(pair[0]) + "," + std::to_string(pair[1]) +
           "):" + std::to_string(rank) + (count == 1 ? "" : " count " + std::to_string(count));
  }
};

class Proposals : public Features {
 protected:
  // Both proposal routines take the same arguments, so the export is the template parameter and
  // the tests below differ only in the routine they name and in their cases.
  template <class Export>
  Proposed propose(Id element) {
    Proposed p;
    p.status = module().call<Export>(kModel, element, p.count, p.pair.data(), p.rank, p.err);
    return p;
  }
  struct Case {
    const char* what;
    // Deferred on purpose. The check clears the classifications of the shared owners first and
    // runs this afterwards; if the element were built with the table, the words it sets would be
    // wiped before the call.
    std::function<Id()> build;  // the element asked about
    const char* proposal;
    // Shows how far a routine went before it decided: 0 means that the types, classifications or
    // orderings settled the answer, 2 that the geometry of both ends was read.
    std::int32_t geometries;  // gt3xeg calls
  };
  template <class Export>
  void check(const std::vector<Case>& cases) {
    // Classifications are cleared between cases, orderings are not. The cases that reuse top and
    // bottom therefore write the ordering they need, which is why one sets 0 and the next -1 after
    // an earlier one has set 1.
    for (const Case& c : cases) {
      // Each case states its own classifications.
      for (Id e : {top, bottom, sideOwner, hole.holeOwner}) m().clearClassification(e);
      // The build comes before the log is cleared and the ledger marked, so that the calls and
      // allocations counted afterwards are those of the routine and not of the setup.
      const Id element = c.build();
      log().clear();
      markLedger();
      const Proposed p = propose<Export>(element);
      ASSERT_EQ(p.status, 0) << c.what;
      EXPECT_EQ(p.err, 0) << c.what;
      EXPECT_EQ(p.text(), c.proposal) << c.what;
      EXPECT_EQ(log().count("gt3xeg"), c.geometries) << c.what;
      expectBalanced(c.what);
    }
  }
};

// The routine works by narrowing. The element must be a link, A must be ordered after B, and the
// ends must be of a sort that admits a proposal; then (4,3):2 stands as the answer. Where the
// classes allow it the geometry of both ends is read and may replace the subtype by 1 or 2. So a
// (4,3) with 0 geometries was settled by class, and one with 2 by the angle.
TEST_F(Proposals, T3gxdloFromTheOrderingOfTheEnds) {
  check<exp::T3GXDLO>({
      {"a TTRS is no link",
       [&] {
         return owner(kind::kTtrs, {top, bottom});
       },
       "none", 0},
      {"a SING end, a qualifying end ordered after it: facing planes give (4,1)",
       [&] {
         words(top, kQualifying);
         order(top, bottom, 1);
         return link(top, bottom);
       },
       "(4,1):2", 2},
      {"perpendicular planes give (4,2)",
       [&] {
         words(top, kQualifying);
         order(top, sideOwner, 1);
         return link(top, sideOwner);
       },
       "(4,2):2", 2},
      {"planes at another angle keep (4,3)",
       [&] {
         // The normal (0,1,1) makes 45 degrees with the top's (0,0,1), so the planes are neither
         // parallel nor perpendicular and the geometry, though read, changes nothing.
         words(top, kQualifying);
         const Id b = sing(planeElement({0, 0, 0}, {0, 1, 1}));
         words(b, kPlaneWords);
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 2},
      {"a SING end and an end that does not qualify",
       [&] {
         // The ordering is favourable here, so the missing qualification of the ends is the one
         // thing that can withhold the proposal.
         order(top, bottom, 1);
         return link(top, bottom);
       },
       "none", 0},
      {"ordered 0",
       [&] {
         words(top, kQualifying);
         order(top, bottom, 0);
         return link(top, bottom);
       },
       "none", 0},
      {"ordered -1",
       [&] {
         words(top, kQualifying);
         order(top, bottom, -1);
         return link(top, bottom);
       },
       "none", 0},
      {"a TTRS end of code 220 needs no qualifying end",
       [&] {
         // No words are set on the top, so it does not qualify; the TTRS with code 220 makes up
         // for that. Its class 1 keeps the geometry out of the case, as the count of 0 confirms.
         // The next cases change the count word to 2 or the code to 221, and the exemption is
         // gone.
         const Id b = owner(kind::kTtrs, {bottom, sideOwner});
         words(b, {1, 2, 0, 220, 0, 0});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 0},
      {"a two-sided TTRS end needs a qualifying end",
       [&] {
         const Id b = owner(kind::kTtrs, {bottom, sideOwner});
         words(b, {1, 2, 0, 220, 0, 2});
         order(top, b, 1);
         return link(top, b);
       },
       "none", 0},
      {"a TTRS end of code 221 needs a qualifying end",
       [&] {
         const Id b = owner(kind::kTtrs, {bottom, sideOwner});
         words(b, {1, 2, 0, 221, 0, 0});
         order(top, b, 1);
         return link(top, b);
       },
       "none", 0},
      {"a TTRS end of code 221 and a qualifying end",
       [&] {
         words(top, kQualifying);
         const Id b = owner(kind::kTtrs, {bottom, sideOwner});
         words(b, {1, 2, 0, 221, 0, 0});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 0},
      {"a TTR2 end needs no qualifying end",
       [&] {
         const Id b = owner(kind::kTtr2, {bottom, sideOwner});
         words(b, {1, 2, 2, 223, 0, 0});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 0},
      {"a TTR1 end ordered less against its second end than against itself",
       [&] {
         // A TTR1 as B is compared with its own second end: A must be ordered strictly less
         // against that end than against the link. Here 0 is less than 1 and the proposal stands;
         // the next two cases have 1 against 1 and 2 against 1, and both give none.
         const Id b = link(bottom, sideOwner);
         words(b, {1, 2, 1, 223, 0, 0});
         order(top, sideOwner, 0);
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 0},
      {"a TTR1 end ordered equally",
       [&] {
         const Id b = link(bottom, sideOwner);
         order(top, sideOwner, 1);
         order(top, b, 1);
         return link(top, b);
       },
       "none", 0},
      {"a TTR1 end ordered more against its second end",
       [&] {
         const Id b = link(bottom, sideOwner);
         order(top, sideOwner, 2);
         order(top, b, 1);
         return link(top, b);
       },
       "none", 0},
      {"a PATT end is not ordered",
       [&] {
         const Id b = owner(kind::kPatt, {bottom});
         order(top, b, 1);
         return link(top, b);
       },
       "none", 0},
      {"an end of class 1 keeps (4,3)",
       [&] {
         words(top, {1, 2, 0, 220, 0, 0});
         order(top, bottom, 1);
         return link(top, bottom);
       },
       "(4,3):2", 0},
      {"an end B of class 7 keeps (4,3)",
       [&] {
         words(top, kQualifying);
         words(bottom, {7, 1, 0, 770, 0, 0});
         order(top, bottom, 1);
         return link(top, bottom);
       },
       "(4,3):2", 0},
      {"ends of one class, neither qualifying, keep (4,3)",
       [&] {
         // Both ends are of class 2 and neither qualifies, so (4,3) stands without a look at the
         // geometry. The next case repeats this with class 6 on both ends, and there the geometry
         // is read although the result is the same.
         const Id b = owner(kind::kTtr2, {bottom, sideOwner});
         words(b, kPlaneWords);
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 0},
      {"prismatic ends of one class go on to their geometry",
       [&] {
         words(top, {6, 1, 0, 660, 0, 0});
         const Id b = owner(kind::kTtr2, {bottom, sideOwner});
         words(b, {6, 1, 0, 660, 0, 0});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 2},
  });
}

// Here no ordering is needed; the geometry of the ends gives the pair, with rank 1. Planes with
// the same sense and an axis lying in a plane give (4,6), coaxial axes give (4,5), and facing
// planes give none after both ends were read. The cases with 0 geometries are those turned away by
// link type, class or qualification before that.
TEST_F(Proposals, T3gxdliFromTheRelationOfTheEnds) {
  check<exp::T3GXDLI>({
      {"a TTRS is no link",
       [&] {
         return owner(kind::kTtrs, {top, bottom});
       },
       "none", 0},
      {"planes facing the same way give (4,6)",
       [&] {
         words(top, kQualifying);
         return link(top, planeAbove());
       },
       "(4,6):1", 2},
      {"an axis in a plane gives (4,6)",
       [&] {
         // The plane through x = 50 facing +x contains the hole's axis, which runs along z through
         // (50, 30). Moving either the point or the hole would turn this into another relation.
         const Id a = sing(planeElement({50, 30, 0}, {1, 0, 0}));
         words(a, kQualifying);
         return link(a, hole.holeOwner);
       },
       "(4,6):1", 2},
      {"coaxial axes give (4,5)", [&] { return link(hole.holeOwner, hole.holeFace); }, "(4,5):1",
       2},
      {"facing planes give none",
       [&] {
         words(top, kQualifying);
         return link(top, bottom);
       },
       "none", 2},
      {"facing planes give none, both ends qualifying",
       [&] {
         words(top, kQualifying);
         words(bottom, kQualifying);
         return link(top, bottom);
       },
       "none", 2},
      {"a qualifying cylinder stands for a plane across its axis",
       [&] {
         // The same two items as in the coaxial case above, which gives (4,5). The words alone
         // make the difference: a qualifying cylinder is taken as the plane across its axis, so
         // there are no longer two axes to compare.
         words(hole.holeOwner, {3, 2, 0, 220, 0, 0});
         return link(hole.holeOwner, hole.holeFace);
       },
       "none", 2},
      {"an end A of class 1",
       [&] {
         words(top, {1, 2, 0, 220, 0, 0});
         return link(top, hole.holeFace);
       },
       "none", 0},
      {"a prismatic end A that does not qualify",
       [&] {
         words(top, {6, 1, 0, 660, 0, 0});
         return link(top, hole.holeFace);
       },
       "none", 0},
      {"a prismatic end A that qualifies",
       [&] {
         words(top, {6, 2, 0, 220, 0, 0});
         return link(top, planeAbove());
       },
       "(4,6):1", 2},
      {"a planar end B needs a qualifying end A",
       [&] {
         // Here B is the plane element itself, not an owner over it. The top has had its words
         // cleared and does not qualify, so the answer falls before the geometry is read, although
         // the planes face the same way.
         const Id b = planeElement({0, 0, 50}, {0, 0, 1});
         words(b, kPlaneWords);
         return link(top, b);
       },
       "none", 0},
      {"an end B of class 7",
       [&] {
         words(top, kQualifying);
         words(bottom, {7, 1, 0, 770, 0, 0});
         return link(top, bottom);
       },
       "none", 0},
      {"a pair B of flag 2 and code 221 stands for its first item",
       [&] {
         // The first item is the plane above, which faces as the top does, and that relation gives
         // (4,6). The next two cases keep the same items and change one word each, the count word
         // to 2 and then the flag to 1; the pair then stands for itself and no proposal comes.
         const Id b = owner(kind::kTtr2, {planeAbove(), sideOwner});
         words(b, {2, 2, 2, 221, 0, 0});
         return link(top, b);
       },
       "(4,6):1", 2},
      {"a two-sided pair B of flag 2 and code 221 stands for itself",
       [&] {
         const Id b = owner(kind::kTtr2, {planeAbove(), sideOwner});
         words(b, {2, 2, 2, 221, 0, 2});
         return link(top, b);
       },
       "none", 0},
      {"a pair B of flag 1 and code 221 stands for itself",
       [&] {
         const Id b = owner(kind::kTtr2, {planeAbove(), sideOwner});
         words(b, {2, 2, 1, 221, 0, 0});
         return link(top, b);
       },
       "none", 0},
  });
}

// Geometry kinds the kernel never gives, stated per end: a revolute end (kind 5) passes as an
// axis; a prismatic one (kind 6) as a plane when it qualifies, else as an axis, and then t3gxdlo
// keeps the subtype its end A cannot have.
class StatedGeometry : public Proposals {
 protected:
  // Puts a ready geometry answer on the element: the kind, then a point and a direction as six
  // numbers. The element must already exist in the model, since the result of the lookup is used
  // at once. The id comes back so that a call can stand inside a return or a link.
  Id given(Id e, std::int32_t kind, std::array<double, 3> point, std::array<double, 3> direction) {
    m().find(e)->sibling().answers.geometry = {
        kind, {1, 1, 1}, {point[0], point[1], point[2], direction[0], direction[1], direction[2]}};
    return e;
  }
  // An end of its own, classified as `c`, with stated geometry.
  Id end(const Classification& c, std::int32_t kind, std::array<double, 3> point,
         std::array<double, 3> direction) {
    // The carrying plane element lies at z = -100, a point that none of the cases states, so an
    // expected proposal rests on the stated geometry and not on where this element happens to be.
    const Id e = sing(planeElement({0, 0, -100}, {1, 0, 0}));
    words(e, c);
    return given(e, kind, point, direction);
  }
};

TEST_F(StatedGeometry, T3gxdloPassesRevoluteAndPrismaticEndsOn) {
  // The three differ in what their kind stands for: the revolute is taken as an axis, the
  // prismatic that does not qualify as an axis too, and the qualifying prismatic as a plane.
  constexpr Classification kRevoluteEnd{5, 2, 0, 223, 0, 0};   // qualifies
  constexpr Classification kPrismatic{6, 1, 0, 660, 0, 0};     // does not qualify
  constexpr Classification kPrismaticEnd{6, 2, 0, 220, 0, 0};  // qualifies
  check<exp::T3GXDLO>({
      {"a revolute A across the bottom plane: an axis on a plane gives (4,2)",
       [&] {
         const Id a = end(kRevoluteEnd, 5, {50, 30, 0}, {0, 0, 1});
         order(a, bottom, 1);
         return link(a, bottom);
       },
       "(4,2):2", 2},
      {"a prismatic B across the top plane gives (4,2)",
       [&] {
         words(top, kQualifying);
         const Id b = end(kPrismatic, 6, {0, 0, 40}, {0, 0, 1});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,2):2", 2},
      {"a prismatic B in the top plane: (4,1) is not for a plane A, (4,3) stays",
       [&] {
         words(top, kQualifying);
         // The line runs along x at z = 40 and so lies in the top plane. That would be subtype 1,
         // but a plane as A cannot take it from an axis, and the (4,3) set before the geometry was
         // read remains. With the direction along z, as in the case before, the axis crosses the
         // plane at a right angle and (4,2) is allowed.
         const Id b = end(kPrismatic, 6, {0, 0, 40}, {1, 0, 0});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,3):2", 2},
      {"a prismatic B coaxial with the hole gives (4,1)",
       [&] {
         words(hole.holeOwner, {3, 2, 0, 223, 0, 0});
         const Id b = end(kPrismatic, 6, {50, 30, 0}, {0, 0, 1});
         order(hole.holeOwner, b, 1);
         return link(hole.holeOwner, b);
       },
       "(4,1):2", 2},
      {"a prismatic B across the hole's axis: (4,2) is not for an axis A, (4,3) stays",
       [&] {
         words(hole.holeOwner, {3, 2, 0, 223, 0, 0});
         // Its direction x is at a right angle to the hole's z axis, which would be subtype 2. An
         // axis as A does not take that one, so (4,3) remains, the counterpart of the plane case
         // above.
         const Id b = end(kPrismatic, 6, {0, 0, 100}, {1, 0, 0});
         order(hole.holeOwner, b, 1);
         return link(hole.holeOwner, b);
       },
       "(4,3):2", 2},
      {"a prismatic B that qualifies stands for a plane facing the top: (4,1)",
       [&] {
         words(top, kQualifying);
         const Id b = end(kPrismaticEnd, 6, {0, 0, 0}, {0, 0, -1});
         order(top, b, 1);
         return link(top, b);
       },
       "(4,1):2", 2},
      {"a prismatic A that does not qualify stands for an axis parallel to a TTRS plane: (4,1)",
       [&] {
         const Id a = end(kPrismatic, 6, {0, 0, 40}, {1, 0, 0});
         const Id b = owner(kind::kTtrs, {bottom, sideOwner});
         // A does not qualify here, so B is made a TTRS of code 220, the sort of end that needs no
         // qualifying partner. Its plane is stated too: z = 0 facing -z. The axis of A runs along
         // x, at a right angle to that normal and thus parallel to the plane, which gives (4,1).
         words(b, {2, 2, 0, 220, 0, 0});
         given(b, 2, {0, 0, 0}, {0, 0, -1});
         order(a, b, 1);
         return link(a, b);
       },
       "(4,1):2", 2},
  });
}

// The two ends have the same words apart from the class, 5 or 3, and the same axis as the hole.
// Both qualify, yet the revolute stays an axis and gives (4,5), while the cylinder is turned into
// the plane across its axis and gives none.
TEST_F(StatedGeometry, T3gxdliTakesARevoluteEndAsAnAxisEvenWhenItQualifies) {
  check<exp::T3GXDLI>({
      {"a revolute A coaxial with the hole gives (4,5)",
       [&] {
         return link(end({5, 2, 0, 223, 0, 0}, 5, {50, 30, 0}, {0, 0, 1}), hole.holeOwner);
       },
       "(4,5):1", 2},
      {"a cylindrical A that qualifies stands for a plane across the hole: none",
       [&] {
         return link(end({3, 2, 0, 223, 0, 0}, 3, {50, 30, 0}, {0, 0, 1}), hole.holeOwner);
       },
       "none", 2},
  });
}

TEST_F(Proposals, FaultSweepsPassOnly1And7) {
  // t3gxdlo on its whole path: facing planes ordered; the count is 1 from the ordering on.
  words(top, kQualifying);
  // With the top qualifying and ordered after the bottom, the clean run gives (4,1):2 and reads
  // both geometries, so the sweep can fail a call at each stage of the routine.
  order(top, bottom, 1);
  const Id ordered = link(top, bottom);
  // t3gxdli through a pair of flag 2 that stands for its first item.
  const Id b = owner(kind::kTtr2, {planeAbove(), sideOwner});
  // Flag 2, code 221 and a count word of 0 are what make the pair stand for its first item, and
  // with that the step down to the item is among the calls that can fail.
  words(b, {2, 2, 2, 221, 0, 0});
  const Id related = link(sideOwner, b);
  words(sideOwner, kPlaneWords);
  Proposed p;
  for (std::int32_t code : {9999, 198, 3, 7}) {
    sweepFaults(host(), {.routine = "t3gxdlo",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::T3GXDLO>(kModel, ordered, p.count,
                                                                  p.pair.data(), p.rank, e);
                             },
                         .check =
                             [&](const FaultPoint& fp, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << fp;
                               // Only 1 and 7 pass, so of the injected codes 7 stays 7, 198 turns
                               // into 36, and 3 and 9999 turn into 18100.
                               EXPECT_EQ(e, selected(code, {1, 7})) << fp;
                               // The count is written as soon as the ordering has settled that
                               // there is a proposal, before the classes and the geometry refine
                               // the subtype. A failure in a later call thus leaves count 1 behind
                               // with status 1, and a caller has to look at the status before it
                               // uses the count.
                               const bool proposed = (fp.service == "gt3rc1" && fp.k > 1) ||
                                                     fp.service == "gt3xeg" ||
                                                     fp.service == "t3grta3";
                               EXPECT_EQ(p.count, proposed ? 1 : 0) << fp;
                             },
                         .code = code,
                         .afterWork = true});
    sweepFaults(host(), {.routine = "t3gxdli",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::T3GXDLI>(kModel, related, p.count,
                                                                  p.pair.data(), p.rank, e);
                             },
                         .check =
                             [&](const FaultPoint& fp, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << fp;
                               EXPECT_EQ(e, selected(code, {1, 7})) << fp;
                               // In contrast to t3gxdlo, no failed run leaves a count behind here,
                               // whichever call was the one to fail.
                               EXPECT_EQ(p.count, 0) << fp;
                             },
                         .code = code,
                         .afterWork = true});
  }
}

}  // namespace
}  // namespace gdt::test
