// The host's ISO fits: limits of fit codes against the published tables, in millimetres and in
// inches, the one answer of tczcon and of tczchk with tczcal, the parity of b, and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {
namespace {

// Millimetres in an inch. Assigned to a model's unit it makes sizes and limits inches, so the
// tests divide millimetre sizes by it on the way in and multiply limits by it on the way out.
constexpr double kInch = 25.4;

// A fit code as the callers pass it: an 8-character field, blank-padded.
struct Field {
  // Not null-terminated: the field is known by its length of 8, and text() hands over the array
  // with that length.
  char chars[8];
  explicit Field(std::string_view code) {
    std::fill(std::begin(chars), std::end(chars), ' ');
    // The copy stops at 8 characters, so a longer code would be cut and a shorter one keeps the
    // blanks filled in above. "H7" becomes H, 7 and six blanks, and "" becomes eight blanks.
    std::copy_n(code.begin(), std::min<std::size_t>(8, code.size()), chars);
  }
  [[nodiscard]] gdt::TextIn text() const { return gdt::TextIn::field(chars); }
};

// What both paths give for a code and a nominal size: status 0 with the limits, or the host code.
struct Answer {
  // Starts at -1 so that a path which never writes its status cannot read as success, which is 0.
  std::int32_t status = -1;
  double upper = 0.0, lower = 0.0;
};

// Runs the two-step path: tczchk turns the code into a, b and the check word third, and tczcal
// turns these and the size into limits. The three words must go on unchanged, since tczcal refuses
// a set that does not fit together. The size is first seen by tczcal, so a refusal that depends on
// the size can only come from the second step.
Answer checkThenCalculate(std::string_view code, double nominal, gdt::TextIn standard = "ISO") {
  const Field f(code);
  std::int32_t a = 0, b = 0, third = 0, err = 0;
  Answer r;
  // A nonzero return means refused, with the reason in err. The limits then keep their starting 0,
  // as nothing has been calculated.
  if (tczchk(f.text(), a, b, third, err)) {
    r.status = err;
    return r;
  }
  r.status = tczcal(nominal, a, b, standard, r.upper, r.lower, third, err) ? err : 0;
  return r;
}

// Runs the one-step path. tczcon writes the limits and the status straight into the answer; its
// last argument is passed because the call needs it and is not looked at afterwards.
Answer atOnce(std::string_view code, double nominal, gdt::TextIn standard = "ISO") {
  const Field f(code);
  Answer r;
  std::int32_t work = -1;
  tczcon(f.text(), nominal, standard, r.upper, r.lower, r.status, work);
  return r;
}

class IsoFits : public ::testing::Test {
 protected:
  // Made anew for each test, so a unit set or a model added by one test does not reach the next.
  Host host;
};

TEST_F(IsoFits, TheServicesAreProvided) {
  // crcflt is only looked up here; the other three are also called by the tests below.
  for (const char* name : {"tczchk", "tczcal", "tczcon", "crcflt"})
    EXPECT_TRUE(provides(name)) << name;
}

// Published limit deviations in micrometres (upper, lower) for a nominal size in millimetres.
struct Published {
  const char* code;
  double mm;
  double upper, lower;
};

// Upper-case codes are holes, lower-case ones shafts. Upper minus lower is the width of the grade,
// whatever the letter: at 25 mm G7 (28 - 7), K7 (6 + 15) and P7 (-14 + 35) all give the 21 of H7.
// A range includes its upper end, which the rows at 30 and 30.001 mm pin down: H7 is 21 at the
// first and 25 at the second.
const Published kPublished[] = {
    // Holes A to H.
    {"A11", 100, 600, 380},
    {"B11", 40, 330, 170},
    {"C11", 25, 240, 110},
    {"C11", 80, 340, 150},
    {"CD8", 5, 64, 46},
    {"D10", 60, 220, 100},
    {"D11", 150, 395, 145},
    {"E9", 40, 112, 50},
    {"EF8", 2, 24, 10},
    {"F8", 25, 53, 20},
    {"F7", 700, 160, 80},
    {"FG7", 8, 23, 8},
    {"G7", 25, 28, 7},
    {"G6", 12, 17, 6},
    {"H7", 1, 10, 0},
    {"H6", 3, 6, 0},
    {"H7", 10, 15, 0},
    {"H7", 25, 21, 0},
    {"H7", 30, 21, 0},
    {"H7", 30.001, 25, 0},
    {"H8", 50, 39, 0},
    {"H11", 100, 220, 0},
    {"H13", 40, 390, 0},
    {"H7", 1000, 90, 0},
    {"H9", 2000, 370, 0},
    {"H0", 100, 1.5, 0},
    {"H18", 3000, 33000, 0},
    // Holes JS, J, K, M, N (with delta up to IT8).
    {"JS6", 25, 6.5, -6.5},
    {"JS7", 8, 7, -7},
    {"JS7", 25, 10, -10},
    {"JS9", 100, 43, -43},
    {"J6", 2, 2, -4},
    {"J7", 25, 12, -9},
    {"J8", 40, 24, -15},
    {"K6", 50, 3, -13},
    {"K7", 25, 6, -15},
    {"K7", 100, 10, -25},
    {"K8", 15, 8, -19},
    {"K7", 800, 0, -80},
    {"M6", 200, -8, -37},
    {"M6", 300, -9, -41},
    {"M7", 40, 0, -25},
    {"M8", 60, 5, -41},
    {"M7", 1500, -48, -173},
    {"N7", 25, -7, -28},
    {"N7", 60, -9, -39},
    {"N9", 2, -4, -29},
    {"N9", 25, 0, -52},
    {"N7", 560, -44, -114},
    // Holes P to ZC (with delta up to IT7).
    {"P7", 25, -14, -35},
    {"P7", 100, -24, -59},
    {"P9", 30, -22, -74},
    {"R7", 70, -32, -62},
    {"S6", 25, -31, -44},
    {"S7", 60, -42, -72},
    {"T7", 40, -39, -64},
    {"U6", 20, -37, -50},
    {"U7", 20, -33, -54},
    {"U7", 40, -51, -76},
    {"X7", 15, -38, -56},
    {"Z8", 20, -73, -106},
    {"ZC9", 100, -585, -672},
    // Shafts a to h.
    {"a11", 150, -520, -770},
    {"b11", 40, -170, -330},
    {"c11", 10, -80, -170},
    {"c11", 25, -110, -240},
    {"cd7", 4, -46, -58},
    {"d9", 100, -120, -207},
    {"e8", 60, -60, -106},
    {"ef6", 6, -14, -22},
    {"f7", 25, -20, -41},
    {"f7", 40, -25, -50},
    {"fg5", 10, -8, -14},
    {"g6", 25, -7, -20},
    {"g6", 2000, -32, -124},
    {"h6", 25, 0, -13},
    {"h7", 12.7, 0, -18},
    {"h9", 3150, 0, -540},
    {"h01", 2, 0, -0.3},
    {"h1", 600, 0, -9},
    {"h14", 1.5, 0, -250},
    // Shafts js, j, k.
    {"js5", 4, 2.5, -2.5},
    {"js6", 25, 6.5, -6.5},
    {"js7", 100, 17, -17},
    {"js9", 25, 26, -26},
    {"j5", 60, 6, -7},
    {"j6", 25, 9, -4},
    {"j6", 50, 11, -5},
    {"j7", 100, 20, -15},
    {"j8", 2, 8, -6},
    {"k5", 100, 18, 3},
    {"k6", 25, 15, 2},
    {"k8", 40, 39, 0},
    {"k6", 600, 44, 0},
    // Shafts m to zc.
    {"m6", 25, 21, 8},
    {"m6", 40, 25, 9},
    {"m7", 10, 21, 6},
    {"n6", 25, 28, 15},
    {"n6", 80, 39, 20},
    {"n6", 1200, 132, 66},
    {"p6", 25, 35, 22},
    {"p6", 100, 59, 37},
    {"p6", 600, 122, 78},
    {"r6", 60, 60, 41},
    {"r6", 70, 62, 43},
    {"s6", 25, 48, 35},
    {"s6", 120, 101, 79},
    {"s6", 3000, 1535, 1400},
    {"t6", 40, 64, 48},
    {"u6", 20, 54, 41},
    {"u6", 25, 61, 48},
    {"v6", 16, 50, 39},
    {"x6", 5, 36, 28},
    {"y6", 20, 76, 63},
    {"z7", 30, 109, 88},
    {"za8", 100, 389, 335},
    {"zb9", 200, 995, 880},
    {"zc10", 500, 2850, 2600},
};

// The published limits, given in the model's unit.
void expectPublished(double unit) {
  // This is a free function without access to the fixture, so it reaches the test's host through
  // Host::current().
  Host::current().model().unit = unit;
  for (const Published& c : kPublished) {
    // With the unit at 25.4, 25 mm goes in as about 0.98425, and the H7 limit comes back as about
    // 0.00082677, which times 25.4 and 1000 is 21 micrometres again.
    const double nominal = c.mm / unit;
    SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.mm) + " mm");
    const Answer r = checkThenCalculate(c.code, nominal);
    // Leaves this function at the first refused row, so the rows after it are not tried. A wrong
    // limit below is only recorded and the loop goes on.
    ASSERT_EQ(r.status, 0);
    // A tolerance of 1e-9 micrometres leaves room for rounding in the unit conversion and nothing
    // else: a limit taken from a neighbouring range or grade fails.
    EXPECT_NEAR(r.upper * unit * 1000.0, c.upper, 1e-9);
    EXPECT_NEAR(r.lower * unit * 1000.0, c.lower, 1e-9);
  }
}

TEST_F(IsoFits, LimitsAreThePublishedOnesInMillimetres) { expectPublished(1.0); }

// Sizes at the end of a range, such as 30 or 3150 mm, go through a division and a multiplication
// by 25.4 here. A result a hair above 30 must still give H7 its 21 and not the 25 of the next
// range.
TEST_F(IsoFits, LimitsAreThePublishedOnesInInches) { expectPublished(kInch); }

// Sizes given in inches, limits read in inches.
TEST_F(IsoFits, InchSizesFallInTheirMillimetreRanges) {
  host.model().unit = kInch;
  struct Case {
    const char* code;
    double inches;
    double upper, lower;  // micrometres
  } const cases[] = {
      {"H7", 1.0, 21, 0},  // 25.4 mm
      {"g6", 1.0, -7, -20},
      {"r6", 2.0, 60, 41},  // 50.8 mm
      {"h7", 0.5, 0, -18},  // 12.7 mm
      {"H8", 10.0, 81, 0},  // 254 mm
      {"s6", 10.0, 190, 158},
      {"H7", 30.0 / kInch, 21, 0},  // 30 mm exactly: the range up to 30
      {"h9", 3150.0 / kInch, 0, -540},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.inches) + " in");
    const Answer r = checkThenCalculate(c.code, c.inches);
    ASSERT_EQ(r.status, 0);
    // The expected value is brought to inches, and the answer is read as it stands: H7 at 1 inch
    // is 21 / 1000 / 25.4, about 0.00082677.
    EXPECT_NEAR(r.upper, c.upper / 1000.0 / kInch, 1e-12);
    EXPECT_NEAR(r.lower, c.lower / 1000.0 / kInch, 1e-12);
  }
}

// The codes the tables refuse at some sizes, with the code each path gives.
struct Refused {
  // The status is the same for both paths. The sizes are passed on without conversion, so they
  // count as millimetres only because a new host's unit is 1.
  const char* what;
  const char* code;
  double mm;
  std::int32_t status;
};

// The rows run by status. First come texts that are no code at any size, then sizes outside the
// tables, then valid codes without limits at that size. The difference shows in j: j4 is no code,
// while j8 is one, has limits at 2 mm in kPublished and none at 4 mm. Several sizes sit on the
// last refused value: v6 is refused at 14 and published at 16. The row without a number matters
// because a NaN fails every ordered comparison, so a test for "too small or too large" alone would
// let it through.
const Refused kRefused[] = {
    {"blank", "", 25, code::kNotAFitCode},
    {"letter only", "H", 25, code::kNotAFitCode},
    {"grade only", "7", 25, code::kNotAFitCode},
    {"grade 19", "H19", 25, code::kNotAFitCode},
    {"grade 00", "h00", 25, code::kNotAFitCode},
    {"grade 05", "H05", 25, code::kNotAFitCode},
    {"three digits", "H123", 25, code::kNotAFitCode},
    {"blank inside", "h 7", 25, code::kNotAFitCode},
    {"text after", "H7X", 25, code::kNotAFitCode},
    {"decimal grade", "H7.5", 25, code::kNotAFitCode},
    {"no such letter I", "I7", 25, code::kNotAFitCode},
    {"no such letter l", "l7", 25, code::kNotAFitCode},
    {"no such pair", "ZD7", 25, code::kNotAFitCode},
    {"doubled letter", "HH7", 25, code::kNotAFitCode},
    {"mixed case Js", "Js7", 25, code::kNotAFitCode},
    {"mixed case jS", "jS7", 25, code::kNotAFitCode},
    {"a number", "0.021", 25, code::kNotAFitCode},
    {"j below IT5", "j4", 25, code::kNotAFitCode},
    {"J below IT6", "J5", 25, code::kNotAFitCode},
    {"J above IT8", "J9", 25, code::kNotAFitCode},
    {"size 0", "H7", 0, code::kSizeOutOfRange},
    {"negative size", "H7", -5, code::kSizeOutOfRange},
    {"above 3150 mm", "H7", 3150.5, code::kSizeOutOfRange},
    {"no number", "H7", std::numeric_limits<double>::quiet_NaN(), code::kSizeOutOfRange},
    {"infinite", "h7", std::numeric_limits<double>::infinity(), code::kSizeOutOfRange},
    {"cd above 10 mm", "cd7", 12, code::kFitNotDefined},
    {"CD above 10 mm", "CD7", 12, code::kFitNotDefined},
    {"t up to 24 mm", "t6", 20, code::kFitNotDefined},
    {"T up to 24 mm", "T7", 24, code::kFitNotDefined},
    {"v up to 14 mm", "v6", 14, code::kFitNotDefined},
    {"y up to 18 mm", "Y7", 18, code::kFitNotDefined},
    {"a above 500 mm", "a11", 600, code::kFitNotDefined},
    {"C above 500 mm", "C11", 600, code::kFitNotDefined},
    {"x above 500 mm", "x6", 600, code::kFitNotDefined},
    {"J above 500 mm", "J7", 600, code::kFitNotDefined},
    {"j above 500 mm", "j6", 600, code::kFitNotDefined},
    {"j8 above 3 mm", "j8", 4, code::kFitNotDefined},
    {"K above IT8 over 3 mm", "K9", 50, code::kFitNotDefined},
    {"IT01 above 500 mm", "H01", 600, code::kFitNotDefined},
    {"IT0 above 500 mm", "h0", 501, code::kFitNotDefined},
    {"IT14 up to 1 mm", "h14", 0.5, code::kFitNotDefined},
    {"IT18 at 1 mm", "H18", 1.0, code::kFitNotDefined},
    {"a up to 1 mm", "a11", 1.0, code::kFitNotDefined},
    {"B up to 1 mm", "B11", 0.8, code::kFitNotDefined},
    {"N above IT8 up to 1 mm", "N9", 0.8, code::kFitNotDefined},
    {"M without a delta column", "M2", 50, code::kFitNotDefined},
    {"P without a delta column", "P1", 10, code::kFitNotDefined},
};

TEST_F(IsoFits, CodesWithoutLimitsAreRefusedByBothPaths) {
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.what);
    const Answer once = atOnce(c.code, c.mm);
    EXPECT_EQ(checkThenCalculate(c.code, c.mm).status, c.status);
    EXPECT_EQ(once.status, c.status);
    EXPECT_EQ(once.upper, 0.0);
    EXPECT_EQ(once.lower, 0.0);
  }
}

TEST_F(IsoFits, ASizeAbove3150MmInInchesIsRefused) {
  // Both sizes are far below 3150 as plain numbers, so the bound has to be applied after the
  // conversion to millimetres.
  host.model().unit = kInch;
  EXPECT_EQ(checkThenCalculate("H7", 125.0).status, code::kSizeOutOfRange);  // 3175 mm
  EXPECT_EQ(checkThenCalculate("H7", 124.0).status, 0);                      // 3149.6 mm
}

// Where the columns without delta, or the plain rows up to 3 mm and above 500 mm, define them.
TEST_F(IsoFits, KMAndNOutsideTheirDeltaRangeHaveLimits) {
  // Counterparts of refused rows: K9 is refused at 50 mm but has limits at 2 and 600, M2 is
  // refused at 50 but not at 2, and N9 is refused at 0.8 but not at 1.5. A change that refuses by
  // letter and grade alone breaks these.
  struct Case {
    const char* code;
    double mm, upper, lower;
  } const cases[] = {
      {"K9", 2, 0, -25},    {"K9", 600, 0, -175},  {"M2", 2, -2, -3.2},
      {"N9", 1.5, -4, -29}, {"N10", 100, 0, -140}, {"M9", 40, -9, -71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.mm));
    const Answer r = checkThenCalculate(c.code, c.mm);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.upper * 1000.0, c.upper, 1e-9);
    EXPECT_NEAR(r.lower * 1000.0, c.lower, 1e-9);
  }
}

// tczcon gives what tczchk then tczcal give, to the bit, for every code and size tried here.
TEST_F(IsoFits, TczconAgreesWithTczchkAndTczcalEverywhere) {
  const char* const letters[] = {"a", "b",  "c", "cd", "d", "e",  "ef", "f", "fg", "g",
                                 "h", "js", "j", "k",  "m", "n",  "p",  "r", "s",  "t",
                                 "u", "v",  "x", "y",  "z", "za", "zb", "zc"};
  // Kept as text because "01", "0" and "1" are three different grades.
  const char* const grades[] = {"01", "0", "1", "2",  "3",  "5", "6",
                                "7",  "8", "9", "11", "14", "18"};
  // Mostly ends of ranges and sizes next to them, such as 500 and 501. 3200 lies beyond the
  // tables, so refusals are compared as well as limits.
  const double sizes[] = {0.5, 1,  2,   3,   4.5, 10,  14,  18,   24,
                          30,  65, 250, 280, 315, 500, 501, 3150, 3200};
  for (double unit : {1.0, kInch}) {
    host.model().unit = unit;
    // Counted per unit, so that neither unit can pass by having nearly all its codes refused.
    int defined = 0;
    for (const char* l : letters)
      for (bool hole : {false, true})
        for (const char* g : grades) {
          // The hole's code is the shaft's with all its letters upper-cased, because a mixed pair
          // such as Js is refused.
          std::string code = l;
          if (hole)
            for (char& ch : code)
              ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
          code += g;
          for (double mm : sizes) {
            SCOPED_TRACE(code + " at " + std::to_string(mm) + " mm, unit " + std::to_string(unit));
            // Both paths get the same quotient, so any difference in the limits comes from the
            // services and not from the test's own rounding.
            const Answer two = checkThenCalculate(code, mm / unit);
            const Answer one = atOnce(code, mm / unit);
            ASSERT_EQ(one.status, two.status);
            // Compared without a tolerance: both paths have to do the same arithmetic in the same
            // order, and a harmless-looking regrouping in one of them can fail here.
            ASSERT_EQ(one.upper, two.upper);
            ASSERT_EQ(one.lower, two.lower);
            if (two.status == 0) {
              ++defined;
              EXPECT_GT(two.upper, two.lower);
            }
          }
        }
    // One unit tries 28 letters x 2 cases x 13 grades x 18 sizes = 13104 combinations. Without
    // this floor, two paths that refused everything would agree and pass.
    EXPECT_GT(defined, 5000);
  }
}

// Hole codes give an even b, shaft codes an odd positive one, for every deviation.
TEST_F(IsoFits, TheParityOfBTellsHolesFromShafts) {
  const char* const letters[] = {"a", "b",  "c", "cd", "d", "e",  "ef", "f", "fg", "g",
                                 "h", "js", "j", "k",  "m", "n",  "p",  "r", "s",  "t",
                                 "u", "v",  "x", "y",  "z", "za", "zb", "zc"};
  for (const char* l : letters) {
    // Grade 7 suits every letter here, including J, which takes no grade below 6 or above 8.
    std::string shaft = std::string(l) + "7", hole = shaft;
    for (char& ch : hole) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::int32_t a = 0, b = 0, third = 0, err = 0;
    SCOPED_TRACE(shaft);
    ASSERT_EQ(tczchk(Field(shaft).text(), a, b, third, err), 0);
    EXPECT_EQ(a, 7);
    EXPECT_GT(b, 0);
    EXPECT_EQ(b % 2, 1);
    // Saved because the next tczchk writes the hole's value into the same b.
    const std::int32_t shaftB = b;
    ASSERT_EQ(tczchk(Field(hole).text(), a, b, third, err), 0);
    EXPECT_EQ(b % 2, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(b, shaftB);
  }
}

TEST_F(IsoFits, BlanksAroundTheCodeAreAllowed) {
  std::int32_t a = 0, b = 0, third = 0, err = 0;
  // The code stands in the third and fourth places. Blanks before and after it are skipped,
  // whereas a blank inside, as in "h 7", makes it no code.
  const char field[8] = {' ', ' ', 'H', '7', ' ', ' ', ' ', ' '};
  ASSERT_EQ(tczchk(gdt::TextIn::field(field), a, b, third, err), 0);
  std::int32_t a7 = 0, b7 = 0, third7 = 0;
  ASSERT_EQ(tczchk(gdt::TextIn("H7"), a7, b7, third7, err), 0);
  // The check word is compared too, so blanks must not enter into it; words from a padded code
  // serve tczcal as well as those from a bare one.
  EXPECT_EQ(std::tie(a, b, third), std::tie(a7, b7, third7));
}

TEST_F(IsoFits, EveryStandardTakesTheSameTables) {
  const Answer iso = checkThenCalculate("H7", 25, "ISO");
  // The limits must be equal to the last bit, so the standard's name selects nothing.
  for (gdt::TextIn standard : {gdt::TextIn("ANS"), gdt::TextIn("ASM"), gdt::TextIn("DIN")}) {
    const Answer other = checkThenCalculate("H7", 25, standard);
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.upper, iso.upper);
    EXPECT_EQ(other.lower, iso.lower);
  }
}

// tczcal takes back only what tczchk gave, and a standard of three characters.
TEST_F(IsoFits, TczcalRefusesWordsTczchkDidNotGive) {
  std::int32_t a = 0, b = 0, third = 0, err = 0;
  ASSERT_EQ(tczchk(gdt::TextIn("g6"), a, b, third, err), 0);
  // The check word is (a + 2) * 100 + b. The rows for grade 19 and for b 0 carry a matching one,
  // 2100 + b and (a + 2) * 100, so that they are refused for the grade and for b themselves. The
  // first three rows have single words that no longer match the others. The last row claims three
  // characters but has no text, so checking the length is not enough.
  struct Case {
    const char* what;
    std::int32_t a, b, third;
    gdt::TextIn standard;
  } const cases[] = {
      {"another check word", a, b, third + 1, "ISO"},
      {"another grade", a + 1, b, third, "ISO"},
      {"b of another deviation", a, b + 2, third, "ISO"},
      {"grade beyond 18", 19, b, (19 + 2) * 100 + b, "ISO"},
      {"b 0", a, 0, (a + 2) * 100, "ISO"},
      {"standard of two characters", a, b, third, "IS"},
      {"standard without characters", a, b, third, gdt::TextIn(nullptr, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Start at 1 so that the zeros expected below show that tczcal clears the limits when it
    // refuses.
    double upper = 1.0, lower = 1.0;
    std::int32_t e = 0;
    EXPECT_EQ(tczcal(25.0, c.a, c.b, c.standard, upper, lower, c.third, e), 1);
    EXPECT_EQ(e, code::kBadArgument);
    EXPECT_EQ(upper, 0.0);
    EXPECT_EQ(lower, 0.0);
  }
}

TEST_F(IsoFits, AModelUnitThatIsNoLengthIsRefused) {
  // A size of 25 times a unit of 0 would be size 0 and give kSizeOutOfRange. Expecting
  // kBadArgument instead means the unit has to be checked before the size.
  host.model().unit = 0.0;
  EXPECT_EQ(checkThenCalculate("H7", 25).status, code::kBadArgument);
  EXPECT_EQ(atOnce("H7", 25).status, code::kBadArgument);
}

// The services without a model argument read the host's first model.
TEST_F(IsoFits, TheUnitIsTheFirstModels) {
  // Were this second model's unit used, 25 would mean 635 mm and the upper limit would not be
  // 0.021.
  host.addModel(2).unit = kInch;
  const Answer r = checkThenCalculate("H7", 25);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.upper, 0.021, 1e-15);
}

}  // namespace
}  // namespace minihost::svc
