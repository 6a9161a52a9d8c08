// The end symbol of a leader (T3GMZSY), called by name: rescaled, in mode 1 chosen from
// "SNMSC2" or its fallbacks 10 and 11 as the host can draw them, the two sizes handed back as
// they were, nothing done for an annotation whose descriptor counts more than one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/exports.hpp"
#include "minihost/codes.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using minihost::model::LeaderState;
using minihost::model::Point2;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kKeep = 0, kChoose = 1;
constexpr std::int32_t kStartSymbol = 4;  // the symbol the leaders start with
constexpr double kSize1 = 2.5, kSize2 = 4.0;

// An annotation with two leaders, both of end symbol 4 with the sizes 2.5 and 4, under the
// fixture standards ("ISO" current, "SNMSC2" 3), every end symbol drawable.
class LeaderEndSymbol : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    annotation = fx::addOtherAnnotation(m());
    m().draftingObjects().annotations[annotation].position = {10, 10};
    for (const Point2 end : {Point2{40, 0}, Point2{0, 40}}) {
      const std::int32_t k = fx::addLeader(m(), annotation, {{10, 10}, end});
      ASSERT_TRUE(fx::setLeaderSymbol(m(), annotation, k, kStartSymbol, kSize1, kSize2));
    }
  }
  minihost::model::Model& m() { return host().model(); }

  int call(std::int32_t leader, double scale, std::int32_t mode, std::int32_t& e) {
    return module().call<exp::T3GMZSY>(kModel, annotation, leader, scale, mode, e);
  }
  int call(std::int32_t leader, double scale, std::int32_t mode) {
    return call(leader, scale, mode, err);
  }
  const LeaderState& leader(std::int32_t k) {
    return fx::leadersOf(m(), annotation)[static_cast<std::size_t>(k - 1)];
  }
  void standardSymbol(std::int32_t v) { fx::setParameter(m(), drafting::param::kSnmsc2, v); }

  Id annotation = 0;
  std::int32_t err = -1;
};

// Mode 1: the symbol of "SNMSC2" (11 for a value outside 1..13) when the host can draw it on the
// leader, else 10, else 11, else 0.
TEST_F(LeaderEndSymbol, ModeOneChoosesTheStandardsSymbolOrAFallback) {
  struct Case {
    const char* what;
    std::int32_t standard;
    std::vector<std::int32_t> unusable;
    std::int32_t symbol;
  };
  const Case cases[] = {
      {"the standard's symbol", 3, {}, 3},
      {"the standard's 13", 13, {}, 13},
      {"0 asks for 11", 0, {}, 11},
      {"14 asks for 11", 14, {}, 11},
      {"-2 asks for 11", -2, {}, 11},
      {"3 not drawable, 10 is", 3, {3}, 10},
      {"3 and 10 not drawable, 11 is", 3, {3, 10}, 11},
      {"none of 3, 10 and 11: 0", 3, {3, 10, 11}, 0},
      {"14 with 11 not drawable: 10 comes first", 14, {11}, 10},
      {"0 with neither 10 nor 11: 0", 0, {10, 11}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standardSymbol(c.standard);
    ASSERT_TRUE(fx::setUnusableSymbols(m(), annotation, 1, c.unusable));
    markLedger();
    ASSERT_EQ(call(1, 1.0, kChoose), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(leader(1).symbol, c.symbol);
    EXPECT_EQ(leader(1).scale, 1.0);
    EXPECT_EQ(leader(2).symbol, kStartSymbol) << "the other leader is not touched";
    expectBalanced();
  }
}

// Any mode but 1 keeps the symbol, and reads neither the standard nor the drawable symbols;
// only the scale changes.
TEST_F(LeaderEndSymbol, OtherModesKeepTheSymbolAndChangeTheScale) {
  for (const std::int32_t mode : {kKeep, 2, -1}) {
    SCOPED_TRACE(mode);
    log().clear();
    ASSERT_EQ(call(1, 1.5, mode), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(leader(1).symbol, kStartSymbol);
    EXPECT_EQ(leader(1).scale, 1.5);
    EXPECT_EQ(log().count("gyrcpn"), 0);
    EXPECT_EQ(log().count("gyzsym"), 0);
  }
}

// gymayn receives the second size first: the leader keeps its sizes as they were, and its end
// point where it was.
TEST_F(LeaderEndSymbol, TheSizesGoBackInTheReverseOrder) {
  log().clear();
  ASSERT_EQ(call(2, 0.75, kChoose), 0) << err;
  EXPECT_EQ(leader(2).size1, kSize1);
  EXPECT_EQ(leader(2).size2, kSize2);
  EXPECT_EQ(leader(2).symbol, 3);
  EXPECT_EQ(leader(2).scale, 0.75);
  EXPECT_EQ(fx::leaderPoints(m(), annotation, 2), (std::vector<Point2>{{10, 10}, {0, 40}}));
  const minihost::testing::Call* written = nullptr;
  for (const minihost::testing::Call& c : log().calls())
    if (c.service == "gymayn") written = &c;
  ASSERT_NE(written, nullptr);
  // Noted by the host: the end point, the two sizes as given, the scale.
  EXPECT_EQ(written->reals, (std::vector<double>{0, 40, kSize2, kSize1, 0.75}));
  EXPECT_EQ(leader(1).scale, 1.0) << "leader 1 is not touched";
}

// gyzsym is given the leader data from its byte 16 on: the end point of the leader read.
TEST_F(LeaderEndSymbol, TheDrawableSymbolsAreAskedAtTheLeadersEnd) {
  log().clear();
  ASSERT_EQ(call(2, 1.0, kChoose), 0) << err;
  const minihost::testing::Call* asked = nullptr;
  for (const minihost::testing::Call& c : log().calls())
    if (c.service == "gyzsym") asked = &c;
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->reals, (std::vector<double>{0, 40}));
}

// A descriptor count of 0 or 1 lets the symbol be set.
TEST_F(LeaderEndSymbol, ADescriptorCountUpToOneGoesOn) {
  for (const std::int32_t count : {0, 1}) {
    SCOPED_TRACE(count);
    fx::setDescriptorCount(m(), annotation, count);
    ASSERT_EQ(call(1, 1.5, kChoose), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(leader(1).symbol, 3);
    EXPECT_EQ(leader(1).scale, 1.5);
    ASSERT_TRUE(fx::setLeaderSymbol(m(), annotation, 1, kStartSymbol, kSize1, kSize2));
  }
}

// More than one descriptor count: nothing is read or written, the code is 0.
TEST_F(LeaderEndSymbol, ADescriptorCountAboveOneChangesNothing) {
  fx::setDescriptorCount(m(), annotation, 2);
  markModel();
  log().clear();
  ASSERT_EQ(call(1, 1.5, kChoose), 0) << err;
  EXPECT_EQ(err, 0);
  expectModelUnchanged();
  EXPECT_EQ(log().count("gygayi"), 0);
  EXPECT_EQ(log().count("gymayn"), 0);
}

// The host's codes come back unchanged, with no message of the routine's own.
TEST_F(LeaderEndSymbol, HostRefusalsPassUnchanged) {
  struct Case {
    const char* what;
    Id annotation;
    std::int32_t leader;
    std::int32_t code;
  };
  const Id plain = m().create(minihost::model::type::kPoint, 0);
  const Case cases[] = {
      {"no leader 3", annotation, 3, minihost::code::kNoSuchLeader},
      {"no leader 0", annotation, 0, minihost::code::kNoSuchLeader},
      {"element 0", 0, 1, minihost::code::kNoElement},
      {"not an annotation", plain, 1, minihost::code::kNotAnAnnotation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markModel();
    err = 0;
    EXPECT_EQ(module().call<exp::T3GMZSY>(kModel, c.annotation, c.leader, 1.0, kChoose, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(log().last("asilerr"), nullptr);
    expectModelUnchanged();
  }
}

TEST_F(LeaderEndSymbol, FaultSweep) {
  ASSERT_TRUE(fx::setUnusableSymbols(m(), annotation, 2, {3}));
  for (const std::int32_t mode : {kChoose, kKeep}) {
    for (const std::int32_t code : {198, 9999}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " code " << code);
      sweepFaults(host(), {.routine = "t3gmzsy",
                           .call = [&](std::int32_t& e) { return call(2, 1.25, mode, e); },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(e, code) << p;
                               },
                           .code = code,
                           .writes = true});
    }
  }
}

}  // namespace
}  // namespace gdt::test
