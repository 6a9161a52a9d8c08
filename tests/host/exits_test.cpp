// The empty host exits and the text test, called by name through the binder.
#include <gtest/gtest.h>

#include <string>

#include "gdt/exports.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using ExitFn = int(std::int32_t&);

class EmptyExits : public HostTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EmptyExits, ChangeNothingAndCallNothing) {
  const void* entry = module().exportEntry(GetParam());
  ASSERT_NE(entry, nullptr);
  auto* fn = static_cast<const desc::TypedEntry<ExitFn>*>(entry)->fn;
  std::int32_t err = 1234;
  log().clear();
  EXPECT_EQ(fn(err), 0);
  EXPECT_EQ(err, 1234);
  EXPECT_TRUE(log().calls().empty());
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Exits, EmptyExits,
                         ::testing::Values("GT3XX4", "GT3XX5", "GT3XX6", "GT3XX7", "GT3XX8",
                                           "GT3XX9"));

// The exits share one signature, so the typed lookup agrees with the untyped one.
TEST_F(HostTest, ExitFoundByTypeIsTheOneFoundByName) {
  EXPECT_EQ(reinterpret_cast<const void*>(module().find<exp::GT3XX5>()),
            reinterpret_cast<const void*>(
                static_cast<const desc::TypedEntry<ExitFn>*>(module().exportEntry("GT3XX5"))->fn));
  EXPECT_EQ(module().exportEntry("GT3XX1"), nullptr);  // not built: not in the table
}

class TextCase : public HostTest {
 protected:
  // GT3TSTM on `text` (its own length), case `letterCase`, first `n` characters.
  int tstm(std::int32_t n, const std::string& text, std::int32_t letterCase) {
    err = 77;
    result = -1;
    return module().call<exp::GT3TSTM>(
        n, TextIn{text.data(), static_cast<std::int32_t>(text.size())}, letterCase, result, err);
  }
  std::int32_t err = 0, result = 0;
};

TEST_F(TextCase, ResultSaysWhetherALetterOfTheCaseIsThere) {
  struct Case {
    std::int32_t n;
    const char* text;
    std::int32_t letterCase;
    std::int32_t result;
  };
  const Case cases[] = {
      {3, "AB1", 1, 1},    // upper-case letters and a digit: no lower-case letter
      {3, "aB1", 1, 0},    // first character lower case
      {0, "abc", 1, 1},    // nothing compared
      {-2, "abc", 1, 1},   // negative count: nothing compared
      {2, "ABc", 1, 1},    // the lower-case letter lies beyond n
      {3, "abc", 2, 1},    // upper case asked, none there
      {3, "abC", 7, 0},    // any other case value means upper case
      {3, "1 .", 2, 1},    // no letter at all
      {100, "xyz", 2, 1},  // n beyond the text stops at its end
      {100, "xyZ", 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tstm(c.n, c.text, c.letterCase), 0);
    EXPECT_EQ(result, c.result) << c.n << " '" << c.text << "' case " << c.letterCase;
    EXPECT_EQ(err, 0);
  }
  expectBalanced();
}

TEST_F(TextCase, ReadsNoCharacterBeyondTheText) {
  // The text is the first 2 characters of a longer buffer; a lower-case letter follows them.
  const std::string buffer = "ABc";
  err = 5;
  EXPECT_EQ(module().call<exp::GT3TSTM>(3, TextIn{buffer.data(), 2}, 1, result, err), 0);
  EXPECT_EQ(result, 1);
}

TEST_F(TextCase, FirstCallResolvesTheImportOnceAndLaterCallsGoStraightThrough) {
  module().unbindImports();
  const std::int32_t before = module().resolverCalls();
  ASSERT_EQ(tstm(1, "A", 1), 0);
  EXPECT_EQ(module().resolverCalls(), before + 1);
  ASSERT_EQ(tstm(3, "ABC", 1), 0);
  EXPECT_EQ(module().resolverCalls(), before + 1);
  EXPECT_EQ(log().count("crcind"), 4);
}

// A character crcind cannot search is compared by the routine itself: every run gives the
// right answer, with status 0 and the error word 0.
TEST_F(TextCase, FaultSweepKeepsTheAnswerStatusZeroAndTheErrorWordZero) {
  struct Case {
    const char* text;
    std::int32_t result;
  };
  for (const Case& c : {Case{"AB1", 1}, Case{"ABc", 0}, Case{"aBc", 0}}) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    sweepFaults(host(), {.routine = "gt3tstm",
                         .call =
                             [&](std::int32_t& e) {
                               result = -1;
                               return module().call<exp::GT3TSTM>(
                                   3, TextIn{text.data(), static_cast<std::int32_t>(text.size())},
                                   1, result, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 0) << p;
                               EXPECT_EQ(e, 0) << p;
                               EXPECT_EQ(result, c.result) << p;
                             },
                         .afterWork = true});
  }
  expectBalanced();
}

TEST_F(TextCase, AServiceTheHostDoesNotProvideFailsCleanly) {
  module().unbindImports();
  host().withdraw("crcind");
  ASSERT_EQ(tstm(3, "abc", 1), 0);
  EXPECT_EQ(result, 0);  // the module compares what the host cannot search
  EXPECT_EQ(err, 0);
  ASSERT_FALSE(log().calls().empty());
  EXPECT_EQ(log().calls().front().service, "crcind");
  EXPECT_TRUE(log().calls().front().failed);
  EXPECT_EQ(log().calls().front().ints.front(), minihost::code::kNotProvided);
}

}  // namespace
}  // namespace gdt::test
