// T3GFRCH: a value as drafting text under the current numeric display format and precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace param = drafting::param;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kField = 70;  // what callers pass as lenIn
constexpr char kUntouched = '#';

struct Shape {
  std::int32_t leadingZeroMode = 2, trailingMode = 1, separatorIndex = 6;
};
constexpr Shape kDefaults{};
constexpr Shape kNoLeadingZero{1, 1, 11};
constexpr Shape kZeros{2, 2, 6};

// The fixture standards, "ISO" current, whose current length format (the metric one, cursor 1)
// a test shapes as it needs.
class ValueTextTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(host().model());
  }
  void shape(const Shape& s, double precision) {
    fx::NumberFormat f = fx::numberFormat(fx::kMetricFormat);
    f.leadingZeroMode = s.leadingZeroMode;
    f.trailingMode = s.trailingMode;
    f.separatorIndex = s.separatorIndex;
    fx::putEntry(host().model(), fx::kNumberFormats, fx::formatEntry(f));
    std::array<double, 6> p = fx::parameter(host().model(), param::kUvapre);
    p[0] = precision;
    fx::setParameter(host().model(), param::kUvapre, p);
  }
  // The text of `value` in a caller's text of `room` characters (the characters after it
  // kUntouched), what T3GFRCH wrote of it; `written` the whole text.
  std::string text(double value, std::int32_t decimals, std::int32_t lenIn = kField,
                   std::int32_t room = kField) {
    buffer_.assign(static_cast<std::size_t>(room) + 8, kUntouched);
    std::int32_t lenOut = -1;
    EXPECT_EQ(module().call<exp::T3GFRCH>(kModel, value, decimals, lenIn,
                                          Text{buffer_.data(), room}, lenOut),
              0);
    EXPECT_GE(lenOut, 0);
    EXPECT_LE(lenOut, std::max(std::min(lenIn, room), 0));
    written = buffer_;
    return buffer_.substr(0, static_cast<std::size_t>(std::max(lenOut, 0)));
  }
  std::string written;

 private:
  std::string buffer_;
};

TEST_F(ValueTextTest, ValuesAsText) {
  struct Case {
    const char* what;
    double value;
    std::int32_t decimals;
    Shape shape;
    double precision;  // "UVAPRE" value 1
    std::string text;
  };
  const Case cases[] = {
      {"12.5 under the defaults", 12.5, 7, kDefaults, 0.01, "12,5"},
      {"0.25 under the defaults", 0.25, 7, kDefaults, 0.01, "0,25"},
      {"-0.5 under the defaults", -0.5, 7, kDefaults, 0.01, "-0,5"},
      {"3: the point left alone is dropped", 3.0, 7, kDefaults, 0.01, "3"},
      {"0 under the defaults", 0.0, 7, kDefaults, 0.01, "0"},
      {"no leading zero, a full stop: 0.25", 0.25, 7, kNoLeadingZero, 0.01, ".25"},
      {"no leading zero, a full stop: -0.25", -0.25, 7, kNoLeadingZero, 0.01, "-.25"},
      {"zeros to the precision 0.01: 3", 3.0, 7, kZeros, 0.01, "3,00"},
      {"zeros to the precision 0.01: 2.5", 2.5, 7, kZeros, 0.01, "2,50"},
      {"zeros to the precision: more decimals stay", 1.125, 7, kZeros, 0.01, "1,125"},
      {"zeros to the precision: 0 decimals, a point appended", 3.0, 0, kZeros, 0.01, "3,00"},
      {"no separator: the digits join", 12.5, 7, {2, 1, 0}, 0.01, "125"},
      {"zeros to precision 1: the point stays", 12.0, 7, kZeros, 1.0, "12,"},
      {"negative zero under the defaults", -0.0, 7, kDefaults, 0.01, "-0"},
      {"negative zero without a leading zero", -0.0, 7, {1, 1, 6}, 0.01, "0"},
      {"10 with 0 decimals keeps its zero", 10.0, 0, kDefaults, 0.01, "10"},
      {"100 with 0 decimals keeps its zeros", 100.0, 0, kDefaults, 0.01, "100"},
      {"negative zero, no leading zero, zeros to precision 1", -0.0, 7, {1, 2, 6}, 1.0, "0"},
      {"a separator index above the table leaves the full stop", 12.5, 7, {2, 1, 19}, 0.01, "12.5"},
      {"a separator of the table: a blank", 12.5, 7, {2, 1, 18}, 0.01, "12 5"},
      {"a precision of 0.005 gives three zeros", 3.0, 7, kZeros, 0.005, "3,000"},
      {"a precision of 0.3 gives one zero", 3.0, 7, kZeros, 0.3, "3,0"},
      {"a precision of 0 gives none", 3.0, 7, kZeros, 0.0, "3,"},
      {"a value too large for the field: asterisks as they are", 1e80, 7, kDefaults, 0.01,
       std::string(70, '*')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shape(c.shape, c.precision);
    markModel();
    markLedger();
    EXPECT_EQ(text(c.value, c.decimals), c.text);
    // Blank after the result up to lenIn, the caller's characters after that.
    const std::size_t n = c.text.size();
    EXPECT_EQ(written.substr(n, kField - n), std::string(kField - n, ' '));
    EXPECT_EQ(written.substr(kField), std::string(8, kUntouched));
    expectModelUnchanged();
    expectBalanced();
  }
}

// The result never passes lenIn nor the caller's text.
TEST_F(ValueTextTest, WritesNoMoreThanItIsGiven) {
  shape(kDefaults, 0.01);
  struct Case {
    const char* what;
    std::int32_t lenIn, room;
    const char* text;
    std::int32_t blanked;  // the characters written
  };
  const Case cases[] = {
      {"a text of 10 characters", kField, 10, "1234567,12", 10},
      {"lenIn 5 in a text of 70", 5, kField, "12345", 5},
      {"lenIn 0", 0, kField, "", 0},
      {"a negative lenIn as 0", -3, kField, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text(1234567.125, 7, c.lenIn, c.room), c.text);
    const auto blanked = static_cast<std::size_t>(c.blanked);
    EXPECT_EQ(written.substr(blanked), std::string(written.size() - blanked, kUntouched));
  }
}

// Each call that reports a status failed in turn: the text of the defaults (2, 1, 6) where the
// format could not be read, of precision 1 where the precision could not be, the result as ever
// when only the length of the converted text could not be read; status 0, nothing pending,
// ledger and model as they were.
TEST_F(ValueTextTest, NeverFails) {
  shape({1, 2, 11}, 0.01);
  std::string got;
  Sweep s;
  s.routine = "t3gfrch";
  s.call = [&](std::int32_t&) {
    std::array<char, kField> t{};
    std::int32_t lenOut = 0;
    const int status =
        module().call<exp::T3GFRCH>(kModel, 2.5, 7, kField, Text{t.data(), kField}, lenOut);
    got.assign(t.data(), static_cast<std::size_t>(lenOut));
    return status;
  };
  s.check = [&](const FaultPoint& p, int status, std::int32_t) {
    EXPECT_EQ(status, 0) << p;
    EXPECT_EQ(host().pendingError, 0) << p;
    // t3grfor's calls come first: giruni, gylin2 and gyrcpn once each, the table; t3grpre's
    // gylin2 and gyrcpn are the second ones.
    bool formatFailed = false, precisionFailed = false;
    std::vector<CallRef> failed = p.kept;
    failed.push_back({p.service, p.k});
    for (const CallRef& c : failed) {
      const bool precision = (c.service == "gylin2" || c.service == "gyrcpn") && c.k == 2;
      precisionFailed = precisionFailed || precision;
      formatFailed = formatFailed || (!precision && c.service != "crcsup");
    }
    EXPECT_EQ(got, formatFailed ? "2,5" : precisionFailed ? "2.5" : "2.50") << p;
  };
  markModel();
  markLedger();
  std::int32_t none = 0;
  ASSERT_EQ(s.call(none), 0);
  EXPECT_EQ(got, "2.50");
  sweepFaults(host(), s);
  expectModelUnchanged();
  expectBalanced();
}

}  // namespace
}  // namespace gdt::test
