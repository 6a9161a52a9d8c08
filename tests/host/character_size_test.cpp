// The character size of an annotation (T3GMCSZ) and the DT marking of a dimension value
// (T3GMDDT), called by name: the cells scaled by kind and category, the values handed back, the
// leaders' end symbols, "SCHSYM" forced and put back, and fault sweeps of both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/exports.hpp"
#include "minihost/codes.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace param = drafting::param;
using fx::ParameterWrite;
using minihost::model::Id;
using minihost::model::ValueMarking;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kInternal = 18100;
constexpr std::int32_t kDtMode = 4;  // the "SCHSYM" of the marking
// "SCHSYM" of the fixture standards.
constexpr std::int32_t kFixtureMode = 1;

ParameterWrite symbolMode(std::int32_t v) { return {"SCHSYM", {v}, {}}; }

// The marking gymdva gets for recognised value `k`: its single text and height twice.
ValueMarking dtMarking(std::int32_t k) {
  const minihost::model::DimensionValue v = fx::recognisedValue(k);
  return {{3, 3}, {-1, -1}, {v.single, v.single}, {v.height, v.height}, {"DT  ", "DT  "}};
}

// --- T3GMDDT ---------------------------------------------------------------------------------

// A dimension annotation carrying the recognised values 1 and 2, under the fixture standards
// ("SCHSYM" 1).
class DtMarking : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    dimension = fx::addOtherAnnotation(m());
    ASSERT_TRUE(fx::addDimensionValues(m(), dimension, 2));
  }
  minihost::model::Model& m() { return host().model(); }

  int mark(std::int32_t& e) { return module().call<exp::T3GMDDT>(kModel, dimension, e); }
  int mark() { return mark(err); }
  const minihost::model::DimensionValue& value(std::int32_t k) {
    return *minihost::model::valueOf(*fx::dimensionValuesOf(m(), dimension), k);
  }
  std::int32_t symbolModeNow() { return fx::parameter(m(), param::kSchsym)[0]; }
  std::vector<ParameterWrite> modeWrites() { return fx::parameterWrites(log(), 0, "SCHSYM"); }

  Id dimension = 0;
  std::int32_t err = -1;
};

// The value gyxdvf designates is rewritten with "DT  " twice, under "SCHSYM" 4, which is put
// back after; the other value is not touched.
TEST_F(DtMarking, MarksTheDesignatedValueUnderSymbolModeFour) {
  for (const std::int32_t k : {1, 2}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(fx::markDimensionValue(m(), dimension, k));
    log().clear();
    markLedger();
    ASSERT_EQ(mark(), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(value(k).marking, dtMarking(k));
    EXPECT_FALSE(value(3 - k).marking.has_value()) << "the other value";
    EXPECT_EQ(modeWrites(), (std::vector{symbolMode(kDtMode), symbolMode(kFixtureMode)}));
    EXPECT_EQ(symbolModeNow(), kFixtureMode);
    // The value read is the one marked, "SCHSYM" in force while it is written.
    EXPECT_EQ(log().names(), (std::vector<std::string>{"giuope", "gyxdvf", "gyrcpn", "gymcpn",
                                                       "gyrdvd", "gymdva", "gymcpn", "giuclo"}));
    expectBalanced();
    fx::setDimensionValue(m(), dimension, k, fx::recognisedValue(k));
  }
}

// "SCHSYM" 4 already: neither written nor put back.
TEST_F(DtMarking, SymbolModeFourAlreadyIsNotWritten) {
  fx::setParameter(m(), param::kSchsym, kDtMode);
  ASSERT_EQ(mark(), 0) << err;
  EXPECT_EQ(value(1).marking, dtMarking(1));
  EXPECT_EQ(log().count("gymcpn"), 0);
  EXPECT_EQ(symbolModeNow(), kDtMode);
}

// A dimension without a value: nothing is read, forced or written.
TEST_F(DtMarking, ADimensionWithoutAValueIsLeftAsItIs) {
  ASSERT_TRUE(fx::removeDimensionValue(m(), dimension, 1));
  ASSERT_TRUE(fx::removeDimensionValue(m(), dimension, 2));
  markModel();
  log().clear();
  ASSERT_EQ(mark(), 0) << err;
  EXPECT_EQ(err, 0);
  EXPECT_EQ(log().count("gyrcpn"), 0);
  EXPECT_EQ(log().count("gymcpn"), 0);
  EXPECT_EQ(log().count("gyrdvd"), 0);
  expectModelUnchanged();
}

// A failure after "SCHSYM" was forced: the code as the routine maps it, and "SCHSYM" put back.
TEST_F(DtMarking, TheErrorExitPutsSymbolModeBack) {
  struct Case {
    const char* what;
    const char* service;
    std::int32_t code, reported;
    const char* message;
  };
  const Case cases[] = {
      {"gyrdvd, a host code", "gyrdvd", 9999, kInternal, "TOLERANCING INTERNAL ERROR"},
      {"gymdva, a host code", "gymdva", 9999, kInternal, "TOLERANCING INTERNAL ERROR"},
      {"gymdva, code 2 passes", "gymdva", 2, 2, "AUCUN"},
      {"gyrdvd, code 7 passes", "gyrdvd", 7, 7, "AUCUN"},
      {"gymdva, 198 is an allocation", "gymdva", 198, 36, "IMPOSSIBLE ALLOCATION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log().clear();
    markLedger();
    host().faults().failCall(c.service, 1, c.code);
    EXPECT_EQ(mark(), 1);
    EXPECT_EQ(err, c.reported);
    EXPECT_EQ(lastMessage(), c.message);
    EXPECT_EQ(modeWrites(), (std::vector{symbolMode(kDtMode), symbolMode(kFixtureMode)}));
    EXPECT_EQ(symbolModeNow(), kFixtureMode);
    expectBalanced();
  }
}

// The put-back that fails gives 18100, on the normal exit as on the error exit; "SCHSYM" stays
// as the host left it.
TEST_F(DtMarking, AFailingPutBackGivesTheInternalError) {
  struct Case {
    const char* what;
    const char* failedFirst;  // a call failing before the put-back, or none
    std::int32_t firstCode;
    bool marked;
  };
  const Case cases[] = {
      {"after the marking", nullptr, 0, true},
      {"after a passed code of gymdva", "gymdva", 2, false},
      {"after a failed gyrdvd", "gyrdvd", 9999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fx::setDimensionValue(m(), dimension, 1, fx::recognisedValue(1));
    fx::setParameter(m(), param::kSchsym, kFixtureMode);
    log().clear();
    markLedger();
    if (c.failedFirst) host().faults().failCall(c.failedFirst, 1, c.firstCode);
    host().faults().failCall("gymcpn", 2, 9999);
    EXPECT_EQ(mark(), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(value(1).marking.has_value(), c.marked);
    EXPECT_EQ(log().count("gymcpn"), 2) << "the put-back is tried once";
    EXPECT_EQ(symbolModeNow(), kDtMode);
    expectBalanced();
  }
}

// A failure before "SCHSYM" was forced writes nothing.
TEST_F(DtMarking, AFailureBeforeTheForceWritesNothing) {
  for (const char* service : {"gyxdvf", "gyrcpn"}) {
    SCOPED_TRACE(service);
    log().clear();
    markModel();
    host().faults().failCall(service, 1, 9999);
    EXPECT_EQ(mark(), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(log().count("gymcpn"), 0);
    expectModelUnchanged();
  }
}

// The host's refusals: element 0 (the host's code 3 passes), an element that is no annotation.
TEST_F(DtMarking, RefusedElementsGiveTheirMappedCode) {
  struct Case {
    const char* what;
    Id element;
    std::int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"element 0", 0, minihost::code::kNoElement, "AUCUN"},
      {"a point", m().create(minihost::model::type::kPoint, 0), kInternal,
       "TOLERANCING INTERNAL ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markModel();
    err = 0;
    EXPECT_EQ(module().call<exp::T3GMDDT>(kModel, c.element, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(lastMessage(), c.message);
    expectModelUnchanged();
  }
}

// What a failed run wrote stays; "SCHSYM" is back unless its put-back was the call that failed.
TEST_F(DtMarking, FaultSweep) {
  for (const std::int32_t mode : {kFixtureMode, kDtMode}) {
    for (const std::int32_t code : {198, 2, 9999}) {
      SCOPED_TRACE(::testing::Message() << "SCHSYM " << mode << " code " << code);
      const auto reset = [&] {
        fx::setParameter(m(), param::kSchsym, mode);
        fx::setDimensionValue(m(), dimension, 1, fx::recognisedValue(1));
      };
      reset();
      const std::int32_t expected = code == 198 ? 36 : code == 2 ? 2 : kInternal;
      sweepFaults(host(),
                  {.routine = "t3gmddt",
                   .call = [&](std::int32_t& e) { return mark(e); },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t e) {
                         EXPECT_EQ(status, 1) << p;
                         // The put-back on the normal exit fails as any call does.
                         const bool putBack = p.service == "gymcpn" && p.k == 2;
                         EXPECT_EQ(e, expected) << p;
                         EXPECT_EQ(symbolModeNow(), putBack && !p.afterWork ? kDtMode : mode) << p;
                       },
                   .code = code,
                   .reset = reset,
                   .writes = true,
                   .keepsOnFailure = true,
                   .afterWork = true});
    }
  }
}

}  // namespace
}  // namespace gdt::test
