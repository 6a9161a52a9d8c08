// GT3CVCF, called by name: a numeric text converted, one with a letter told apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gdt/exports.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

// Calls the converter by name with n given apart from the text, so that a test can state an n
// shorter or longer than the text itself.
class NumericText : public HostTest {
 protected:
  int cvcf(std::int32_t n, const std::string& text, std::int32_t& number, double& value,
           std::int32_t& e) {
    // The text is passed by pointer with its real length, not n; `text` must outlive the call.
    return module().call<exp::GT3CVCF>(
        n, TextIn{text.data(), static_cast<std::int32_t>(text.size())}, number, value, e);
  }
};

TEST_F(NumericText, Gt3cvcfConvertsOrFindsALetter) {
  struct Case {
    const char* what;
    std::int32_t n;
    std::string text;
    std::int32_t number;
    double value;
    bool converted;  // the error word 0
  };
  // The letter at index 145 is character 146: within n = 150 but past 141, so the row still
  // expects number 1 and value 7.0.
  std::string longText(150, ' ');
  longText[0] = '7';
  longText[145] = 'A';
  const Case cases[] = {
      {"12.5", 4, "12.5", 1, 12.5, true},
      {"a fit code", 2, "H7", 0, 0.0, true},
      {"an exponent's letter counts", 3, "1e3", 0, 0.0, true},
      {"0 is converted", 1, "0", 1, 0.0, true},
      {"a letter past n is not examined", 4, "12.5x", 1, 12.5, true},
      {"n past the text stops at its end", 40, "-3.25", 1, -3.25, true},
      {"nothing", 0, "", 1, 0.0, false},
      {"a sign alone", 1, "+", 1, 0.0, false},
      {"two points", 4, "1..2", 1, 0.0, false},
      {"a letter past 141 characters is not examined", 150, longText, 1, 7.0, true},
  };
  for (const Case& c : cases) {
    // No row expects -1, so an output the routine leaves unwritten fails its check.
    std::int32_t number = -1, e = -1;
    double value = -1.0;
    // Marked anew for each row, so that an imbalance is reported under that row's name.
    markLedger();
    // The status is 0 even where the conversion fails; only the error word tells the two apart.
    EXPECT_EQ(cvcf(c.n, c.text, number, value, e), 0) << c.what;
    EXPECT_EQ(number, c.number) << c.what;
    // Compared exactly: 12.5, -3.25 and 7.0 have exact binary forms.
    EXPECT_EQ(value, c.value) << c.what;
    if (c.converted) EXPECT_EQ(e, 0) << c.what;
    else EXPECT_NE(e, 0) << c.what << ": the host's conversion error";
    expectBalanced(c.what);
  }
  EXPECT_EQ(log().count("asftier"), 0) << "nothing reported";

  // A text without characters is examined as an empty one.
  std::int32_t number = -1, e = -1;
  double value = -1.0;
  const std::int32_t n = 4;
  EXPECT_EQ(module().call<exp::GT3CVCF>(n, TextIn{nullptr, 4}, number, value, e), 0);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(value, 0.0);
  EXPECT_NE(e, 0);
}

TEST_F(NumericText, Gt3cvcfFaultSweep) {
  for (const char* text : {"12.5", "H7"})
    for (std::int32_t code : {9999, 3}) {
      std::int32_t number = -1;
      double value = -1.0;
      // A std::string, so that the comparison below is of characters and not of pointers.
      const std::string t = text;
      const bool numeric = t == "12.5";
      // With n = 2, "12.5" is read as "12", hence the 12.0 expected below, while "H7" is read
      // whole and its letter found.
      sweepFaults(host(), {.routine = "gt3cvcf",
                           .call = [&](std::int32_t& e) { return cvcf(2, t, number, value, e); },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 EXPECT_EQ(status, 0) << p;
                                 // A letter search the host failed is made here: same answer.
                                 EXPECT_EQ(number, numeric ? 1 : 0) << p;
                                 // A failed conversion hands on the host's code as it is, 9999 or
                                 // 3, with number still 1 and value 0.0.
                                 if (p.service == "crcflt") {
                                   EXPECT_EQ(e, code) << p;
                                   EXPECT_EQ(value, 0.0) << p;
                                 } else {
                                   EXPECT_EQ(e, 0) << p;
                                   EXPECT_EQ(value, numeric ? 12.0 : 0.0) << p;
                                 }
                               },
                           .code = code,
                           .hostErrorWord = true});
    }
}

}  // namespace
}  // namespace gdt::test
