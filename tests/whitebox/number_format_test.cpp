// The numeric display format and the value precision made to suit a tolerance (t3gufor,
// t3gupre), read for one value (t3grfor, t3grpre), and put back by the caller.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drafting/number_format.hpp"
#include "frame/frame.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace param = drafting::param;
using minihost::model::TableEntry;

constexpr Model kModel = minihost::Host::kModel;
constexpr double kInchUnit = 25.4;
constexpr const char* kAllNumericalDisplays = "ZORDRAW.VXR.ALL_NUMERICAL_DISPLAYS.AUTHORIZED";
constexpr Code kNoSuitableFormat = 18158;
constexpr Code kInternal = 18100;

using Formats = std::array<std::int32_t, 4>;
using Precisions = std::array<double, 6>;
using Triple = std::array<std::int32_t, 3>;

constexpr Formats kFixtureFormats = {fx::kMetricFormat, fx::kDegreesFormat, 1, 1};
constexpr Precisions kFixturePrecisions = {0.01, 0.1, 0.01, 0.01, 0.01, 0.01};

Triple tripleOf(const fx::NumberFormat& f) {
  return {f.leadingZeroMode, f.trailingMode, f.separatorIndex};
}

// A format entry too large for the local buffers: 18 doubles, 21 integers and 4 texts, so that
// reading it takes four work arrays. Its kind and unit code as given, its display factor (double
// 2) 1.0.
TableEntry largeFormat(std::string name, std::int32_t kind, std::int32_t unit) {
  TableEntry e;
  e.name = std::move(name);
  e.reals.assign(18, 1.0);
  e.ints.assign(21, 0);
  e.ints[0] = kind;
  e.ints[1] = unit;
  e.ints[17] = 1;
  e.ints[18] = 6;
  e.texts = {"A", "B", "C", "D"};
  e.textInts = {1, 2, 3, 4};
  e.leadingZeroMode = 2;
  return e;
}

// The fixture standards, "ISO" current: its metric format (cursor 1) current for lengths, its
// degrees format for angles, "UVAPRE" kFixturePrecisions, "UNUFAC" value 2 = 1 (the display
// factor is double 2 of the angle format).
class NumberFormatTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    markModel();
  }
  minihost::model::Model& m() { return host().model(); }
  void inchModel() { m().unit = kInchUnit; }
  void allowEveryFormat() { host().declarations[kAllNumericalDisplays] = 1; }
  Formats formats() { return fx::parameter(m(), param::kUnmfaf); }
  void useFormats(std::int32_t length, std::int32_t angle) {
    fx::setParameter(m(), param::kUnmfaf, Formats{length, angle, 1, 1});
  }
  Precisions precisions() { return fx::parameter(m(), param::kUvapre); }
  std::int32_t put(const TableEntry& e) { return fx::putEntry(m(), fx::kNumberFormats, e); }
  // Calls from a clean log and ledger on.
  void start() {
    markModel();
    markLedger();
    log().clear();
  }
  std::vector<fx::ParameterWrite> writes() { return fx::parameterWrites(log()); }
  Triple readFormat() {
    Triple t{-1, -1, -1};
    std::int32_t e = -1;
    EXPECT_EQ(t3grfor(kModel, t[0], t[1], t[2], e), 0);
    EXPECT_EQ(e, 0);
    return t;
  }

  std::int32_t err = -1;
};

TEST_F(NumberFormatTest, AnInchModelTakesTheFirstInchFormatAndTheSaveAreaPutsItBack) {
  inchModel();
  start();
  Formats save{};
  ASSERT_EQ(t3gufor(kModel, save, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(formats(), (Formats{fx::kInchFormat, fx::kDegreesFormat, 1, 1}));
  EXPECT_EQ(save, kFixtureFormats);
  // The current format, then the table from its first entry (the current one once more), the
  // inch format second; the declaration asked once.
  EXPECT_EQ(log().count("gyrpnm"), 3);
  EXPECT_EQ(log().count("gyspee"), 2);
  EXPECT_EQ(log().count("t3gqdec"), 1);
  EXPECT_EQ(writes(), (std::vector<fx::ParameterWrite>{
                          {"UNMFAF", {fx::kInchFormat, fx::kDegreesFormat, 1, 1}, {}}}));

  ASSERT_EQ(t3gufor(kModel, save, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(save[0], 0);
  EXPECT_EQ(formats(), kFixtureFormats);
  expectModelUnchanged();
  expectBalanced();
}

TEST_F(NumberFormatTest, TheDeclarationKeepsTheCurrentKind1Format) {
  inchModel();
  allowEveryFormat();
  start();
  Formats save{};
  ASSERT_EQ(t3gufor(kModel, save, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(save, Formats{});
  EXPECT_EQ(log().count("gyrpnm"), 1);
  EXPECT_EQ(log().count("t3gqdec"), 1);
  EXPECT_TRUE(writes().empty());
  expectModelUnchanged();
  expectBalanced();
}

// The format chosen for the model's unit, from the current one: t3gufor makes it current and
// t3grfor gives its NumberTextFormat.
TEST_F(NumberFormatTest, TheFormatThatSuitsTheUnit) {
  struct Case {
    const char* what;
    bool inch;
    bool declaration;
    std::int32_t current;  // 0: an inch format of kind 2, put last
    std::int32_t chosen;
  };
  const Case cases[] = {
      {"metric: a unit-1 format of kind 2 stays", false, false, fx::kMetricKind2Format,
       fx::kMetricKind2Format},
      {"metric: the inch format gives way to the first metric one", false, false, fx::kInchFormat,
       fx::kMetricFormat},
      {"metric with the declaration: the kind-1 inch format stays", false, true, fx::kInchFormat,
       fx::kInchFormat},
      {"metric with the declaration: an inch format of kind 2 gives way", false, true, 0,
       fx::kMetricFormat},
      {"inch: an inch format of kind 2 gives way to the first kind-1 inch one", true, false, 0,
       fx::kInchFormat},
      {"inch with the declaration: an inch format of kind 2 gives way to the first kind-1 one",
       true, true, 0, fx::kMetricFormat},
      {"inch with the declaration: the metric format of kind 2 gives way", true, true,
       fx::kMetricKind2Format, fx::kMetricFormat},
      {"inch: an angle format gives way", true, false, fx::kDegreesFormat, fx::kInchFormat},
  };
  const fx::NumberFormat inchKind2{"INCH KIND 2", 2, 2, 2, 18, 1, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::int32_t extra = put(fx::formatEntry(inchKind2));
    if (c.inch) inchModel();
    if (c.declaration) allowEveryFormat();
    const std::int32_t current = c.current != 0 ? c.current : extra;
    const std::int32_t chosen = c.chosen;
    useFormats(current, fx::kDegreesFormat);
    start();

    EXPECT_EQ(readFormat(), tripleOf(fx::numberFormat(chosen)));
    EXPECT_TRUE(writes().empty());

    Formats save{};
    ASSERT_EQ(t3gufor(kModel, save, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(formats()[0], chosen);
    EXPECT_EQ(save[0], chosen == current ? 0 : current);
    EXPECT_EQ(writes().size(), chosen == current ? 0u : 1u);
    if (save[0] != 0) {
      ASSERT_EQ(t3gufor(kModel, save, err), 0);
    }
    expectModelUnchanged();
    expectBalanced();
  }
}

TEST_F(NumberFormatTest, NothingSuitsTheUnit) {
  struct Case {
    const char* what;
    bool declaration;
    std::vector<std::int32_t> table;  // the fixture formats kept, in order
  };
  const Case cases[] = {
      {"an inch model without an inch format",
       false,
       {fx::kMetricFormat, fx::kMetricZerosFormat, fx::kMetricKind2Format, fx::kDegreesFormat}},
      {"an inch model with the declaration and formats of kind 2 only",
       true,
       {fx::kMetricKind2Format}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    inchModel();
    if (c.declaration) allowEveryFormat();
    m().drafting().current().table(fx::kNumberFormats)->clear();
    for (std::int32_t f : c.table) put(fx::formatEntry(fx::numberFormat(f)));
    useFormats(1, 1);
    start();

    Formats save{};
    EXPECT_EQ(t3gufor(kModel, save, err), 1);
    EXPECT_EQ(err, kNoSuitableFormat);
    ASSERT_NE(log().last("asftier"), nullptr);
    EXPECT_EQ(log().last("asftier")->code, kNoSuitableFormat);
    EXPECT_NE(log().last("asilerr"), nullptr);
    EXPECT_EQ(save, Formats{});
    // The current format, then every one of the table.
    EXPECT_EQ(log().count("gyrpnm"), static_cast<std::int32_t>(c.table.size()) + 1);

    EXPECT_EQ(readFormat(), (Triple{2, 1, 6}));
    expectModelUnchanged();
    expectBalanced();
  }
}

TEST(DecimalCount, OfADouble) {
  struct Case {
    double x;
    std::int32_t n;
  };
  const Case cases[] = {
      {0.25, 2},      {0.0, 0},  {-0.125, 3},     {0.5, 1},        {12.0, 0},
      {0.1234567, 6}, {1e-6, 6}, {2.99999999, 0}, {3.00000001, 0}, {-0.99999999, 0},
      {0.3, 1},       {1.05, 2}, {1e15, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(drafting::decimalCount(c.x), c.n) << c.x;
}

// "UVAPRE" value 1 is 0.01: a length finer than that makes values 1 and 2 as fine as it, the
// caller's restore puts them back.
TEST_F(NumberFormatTest, TheLinearPrecision) {
  struct Case {
    const char* what;
    std::array<double, 2> values;
    double written;  // 0: nothing written
  };
  const Case cases[] = {
      {"a value with 3 decimals", {0.125, 0.0}, 0.001},
      {"two limits: the finer counts", {0.5, 0.0625}, 0.0001},
      {"seven decimals: the finest, 1e-6", {0.1234567, 0.0}, 1e-6},
      {"one decimal: nothing written", {0.5, 0.0}, 0},
      {"two decimals, as fine as value 1: nothing written", {0.25, 0.0}, 0},
      {"less than 1e-7 below a whole number: no decimal", {2.99999999, 0.0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    std::int32_t flag = 0;
    Precisions saved{};
    ASSERT_EQ(t3gupre(kModel, c.values, 0, flag, saved, err), 0);
    EXPECT_EQ(err, 0);
    if (c.written == 0) {
      EXPECT_EQ(flag, 0);
      EXPECT_TRUE(writes().empty());
      continue;
    }
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(saved, kFixturePrecisions);
    Precisions wanted = kFixturePrecisions;
    wanted[0] = wanted[1] = c.written;
    EXPECT_EQ(precisions(), wanted);
    EXPECT_EQ(writes().size(), 1u);
    ASSERT_EQ(t3gupre(kModel, c.values, 0, flag, saved, err), 0);
    EXPECT_EQ(flag, 0);
    expectModelUnchanged();
    expectBalanced();
  }
}

TEST_F(NumberFormatTest, ThePrecisionThatApplies) {
  struct Case {
    const char* what;
    double value1;  // "UVAPRE" value 1
    std::array<double, 2> values;
    double precision;
  };
  const Case cases[] = {
      {"(1.0, 1.0) under 0.01", 0.01, {1.0, 1.0}, 0.01},
      {"(1.0, 1.0) under 5.0: 1", 5.0, {1.0, 1.0}, 1.0},
      {"a value with 3 decimals under 0.01", 0.01, {0.125, 0.0}, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Precisions p = kFixturePrecisions;
    p[0] = c.value1;
    fx::setParameter(m(), param::kUvapre, p);
    start();
    double precision = -1;
    ASSERT_EQ(t3grpre(kModel, c.values, precision, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(precision, c.precision);
    EXPECT_TRUE(writes().empty());
    expectBalanced();
  }
}

// The angular path: value 2 of "UVAPRE" (0.1) made fine enough for the value in the display unit
// of the angle format ("UNMFAF" value 2), or left as it is.
TEST_F(NumberFormatTest, TheAngularPrecision) {
  struct Case {
    const char* what;
    std::int32_t format;
    std::optional<double> factor;  // a display factor of the format's own
    double t1, t3;                 // the model's tolerances
    std::array<double, 2> values;
    double written;             // value 2; 0: nothing written
    std::int32_t factorAt = 1;  // "UNUFAC" value 2
  };
  const Case cases[] = {
      {"degrees: the tolerances force 1/10^n",
       fx::kDegreesFormat,
       {},
       0.001,
       0.001,
       {0.25, 0.0},
       0.01},
      {"grads", fx::kGradsFormat, {}, 0.001, 0.001, {0.25, 0.0}, 0.01},
      {"radians", fx::kRadiansFormat, {}, 0.001, 0.001, {0.125, 0.0}, 0.001},
      {"degrees under fine tolerances: finer than value 2",
       fx::kDegreesFormat,
       {},
       1e-9,
       1.0,
       {0.25, 0.0},
       0.01},
      {"degrees under fine tolerances: no finer than value 2, nothing written",
       fx::kDegreesFormat,
       {},
       1e-9,
       1.0,
       {0.5, 0.0},
       0},
      {"a display factor of 0.001: forced to 1, coarser than value 2",
       fx::kDegreesFormat,
       0.001,
       0.001,
       0.001,
       {0.25, 0.0},
       1.0},
      {"a display factor of 0.0001: forced to 10",
       fx::kDegreesFormat,
       0.0001,
       0.001,
       0.001,
       {0.25, 0.0},
       10.0},
      {"a display factor of 0: unchanged", fx::kDegreesFormat, 0.0, 0.001, 0.001, {0.25, 0.0}, 0},
      {"t3 of 0: unchanged", fx::kDegreesFormat, {}, 0.001, 0.0, {0.25, 0.0}, 0},
      {"a format with fewer doubles than \"UNUFAC\" value 2 + 1: unchanged",
       fx::kDegreesFormat,
       {},
       0.001,
       0.001,
       {0.25, 0.0},
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.factor) {
      fx::NumberFormat f = fx::numberFormat(c.format);
      f.reals[1] = *c.factor;
      put(fx::formatEntry(f));
    }
    m().tolerances[0] = c.t1;
    m().tolerances[2] = c.t3;
    fx::setParameter(m(), param::kUnufac, {0, c.factorAt, 0, 0, 0, 0});
    useFormats(fx::kMetricFormat, c.format);
    start();

    std::int32_t flag = 0;
    Precisions saved{};
    ASSERT_EQ(t3gupre(kModel, c.values, drafting::kAngularValue, flag, saved, err), 0);
    EXPECT_EQ(err, 0);
    if (c.written == 0) {
      EXPECT_EQ(flag, 0);
      EXPECT_TRUE(writes().empty());
    } else {
      EXPECT_EQ(flag, 1);
      EXPECT_EQ(saved, kFixturePrecisions);
      Precisions wanted = kFixturePrecisions;
      wanted[1] = c.written;
      EXPECT_DOUBLE_EQ(precisions()[1], c.written);
      EXPECT_EQ(precisions()[0], wanted[0]);  // value 2 only
      EXPECT_EQ(writes().size(), 1u);
      ASSERT_EQ(t3gupre(kModel, c.values, drafting::kAngularValue, flag, saved, err), 0);
      EXPECT_EQ(flag, 0);
    }
    expectModelUnchanged();
    expectBalanced();
  }
}

TEST_F(NumberFormatTest, AnAngleFormatOfUnitCode6Fails) {
  useFormats(fx::kMetricFormat, fx::kUnitCode6Format);
  start();
  std::int32_t flag = 0;
  Precisions saved{};
  EXPECT_EQ(t3gupre(kModel, {{0.25, 0.0}}, drafting::kAngularValue, flag, saved, err), 1);
  EXPECT_EQ(err, kInternal);
  EXPECT_EQ(flag, 0);
  EXPECT_NE(log().last("asilerr"), nullptr);
  EXPECT_TRUE(writes().empty());
  expectModelUnchanged();
  expectBalanced();
}

// The exit after a failure: a release that fails there gives 4, as does a failure without a
// code.
TEST_F(NumberFormatTest, TheErrorExitsCode4) {
  useFormats(put(largeFormat("LARGE METRIC", 1, 1)), fx::kDegreesFormat);
  struct Case {
    const char* what;
    std::function<void()> faults;
  };
  const Case cases[] = {
      {"the values' read fails, then the release of its arrays",
       [&] {
         host().faults().failCall("gyrpds", 1, 9999);
         host().faults().failCall("giares", 1, 9999);
       }},
      {"a read that fails without a code", [&] { host().faults().failCall("gyrcpn", 1, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    c.faults();
    Formats save{};
    EXPECT_EQ(t3gufor(kModel, save, err), 1);
    EXPECT_EQ(err, 4);
    ASSERT_NE(log().last("asftier"), nullptr);
    EXPECT_EQ(log().last("asftier")->code, 4);
    host().faults().clear();
  }
}

// --- fault sweeps ------------------------------------------------------------------------------

// The code a failed call gives: gylin2's unchanged, 7 unchanged, 36, 198 and 200 as 36, any
// other as 18100.
Code mapped(const FaultPoint& p, Code injected) {
  if (p.service == "gylin2" || injected == 7) return injected;
  if (injected == 36 || injected == 198 || injected == 200) return 36;
  return kInternal;
}

// One routine of the bracket under the sweep: `prepare` puts in place the model it runs on before
// every run; `after` is the caller's part once it returned, which leaves the model as `prepare`
// did: its restore with what the run handed back.
struct Bracketed {
  const char* routine;
  std::function<void()> prepare;
  std::function<int(std::int32_t& err)> call;
  std::function<void(int status)> after = [](int) {};
  bool writes = true;
};

class NumberFormatSweep : public NumberFormatTest {
 protected:
  // Sweeps `b` with each code: the code mapped, the work arrays released (the sweep's ledger),
  // and the model as `prepare` left it once the caller did its part, on every path, a write that
  // failed after its work included.
  void sweep(const Bracketed& b) {
    for (Code code : {9999, 7, 36, 198}) {
      SCOPED_TRACE(code);
      minihost::testing::ModelSnapshot before;
      const auto prepare = [&] {
        b.prepare();
        before = minihost::testing::snapshot(m());
      };
      prepare();
      Sweep s;
      s.routine = b.routine;
      s.code = code;
      s.call = b.call;
      s.reset = prepare;
      s.writes = b.writes;
      s.afterWork = true;
      s.keeps = [](const FaultPoint& p) { return p.afterWork && p.service == "gymcpn"; };
      s.check = [&](const FaultPoint& p, int status, std::int32_t e) {
        if (status != 0) {
          EXPECT_EQ(e, mapped(p, code)) << p;
        }
        host().faults().clear();
        b.after(status);
        EXPECT_EQ(minihost::testing::firstDifference(before, minihost::testing::snapshot(m())), "")
            << p;
      };
      sweepFaults(host(), s);
    }
  }
};

TEST_F(NumberFormatSweep, TheLengthFormat) {
  // An inch model whose current format is too large for the local buffers.
  inchModel();
  const std::int32_t large = put(largeFormat("LARGE METRIC", 1, 1));
  Formats save{};
  const auto forced = [&] {
    useFormats(large, fx::kDegreesFormat);
    save = {};
  };
  const auto putBack = [&](int) {
    std::int32_t e = 0;
    if (save[0] != 0) {
      EXPECT_EQ(t3gufor(kModel, save, e), 0);
    }
  };
  sweep({"t3gufor", forced, [&](std::int32_t& e) { return t3gufor(kModel, save, e); }, putBack});
  Triple t{};
  sweep({"t3grfor", forced, [&](std::int32_t& e) { return t3grfor(kModel, t[0], t[1], t[2], e); },
         [](int) {}, false});

  // The put-back itself: done, or still to do after a failure.
  const Formats previous = {large, fx::kDegreesFormat, 1, 1};
  sweep({"t3gufor",
         [&] {
           useFormats(fx::kInchFormat, fx::kDegreesFormat);
           save = previous;
         },
         [&](std::int32_t& e) { return t3gufor(kModel, save, e); },
         [&](int status) {
           if (status == 0) {
             EXPECT_EQ(save[0], 0);
             EXPECT_EQ(formats(), previous);
           } else {
             EXPECT_EQ(save, previous);
           }
           useFormats(fx::kInchFormat, fx::kDegreesFormat);
         }});
}

TEST_F(NumberFormatSweep, ThePrecision) {
  std::int32_t flag = 0;
  Precisions saved{};
  const auto fresh = [&] {
    fx::setParameter(m(), param::kUvapre, kFixturePrecisions);
    flag = 0;
    saved = {};
  };
  const auto putBack = [&](int) {
    std::int32_t e = 0;
    if (flag != 0) {
      EXPECT_EQ(t3gupre(kModel, {{0.0, 0.0}}, 0, flag, saved, e), 0);
    }
  };
  sweep({"t3gupre", fresh,
         [&](std::int32_t& e) {
           return t3gupre(kModel, {{0.125, 0.0}}, 0, flag, saved, e);
         },
         putBack});
  double precision = 0;
  sweep({"t3grpre", fresh,
         [&](std::int32_t& e) {
           return t3grpre(kModel, {{0.125, 0.0}}, precision, e);
         },
         [](int) {}, false});
  // The angular path through a degrees format too large for the local buffers.
  useFormats(fx::kMetricFormat, put(largeFormat("LARGE DEGREES", 1, 4)));
  sweep({"t3gupre", fresh,
         [&](std::int32_t& e) {
           return t3gupre(kModel, {{0.25, 0.0}}, drafting::kAngularValue, flag, saved, e);
         },
         putBack});

  // The put-back itself: done, or still to do after a failure.
  Precisions finer = kFixturePrecisions;
  finer[0] = finer[1] = 0.001;
  sweep({"t3gupre",
         [&] {
           fx::setParameter(m(), param::kUvapre, finer);
           flag = 1;
           saved = kFixturePrecisions;
         },
         [&](std::int32_t& e) {
           return t3gupre(kModel, {{0.0, 0.0}}, 0, flag, saved, e);
         },
         [&](int status) {
           EXPECT_EQ(flag, status == 0 ? 0 : 1);
           if (status == 0) {
             EXPECT_EQ(precisions(), kFixturePrecisions);
           }
           fx::setParameter(m(), param::kUvapre, finer);
         }});
}

}  // namespace
}  // namespace gdt::test
