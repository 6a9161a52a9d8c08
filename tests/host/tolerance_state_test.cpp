// The tolerance state and name-label queries, called by name through the binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::DataRecord;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

// Gives the gt3qfd and gt3qtld tests the host's model and a shared error output. Flags stay local
// to the tests, which set them to -1 before a call to see that they are written.
class StateQueries : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  std::int32_t err = -1;
};

// --- gt3qfd ----------------------------------------------------------------------------------

TEST_F(StateQueries, Gt3qfdFindsTheTolerancingPool) {
  struct Case {
    const char* what;
    std::vector<const char*> pools;
    std::int32_t found;
  };
  // In the first case the wanted pool comes second, so a search that looked at the first pool
  // alone would fail. Having no pools at all is an ordinary answer of 0, not an error.
  const Case cases[] = {
      {"the pool among others", {"OTHERS", "TOLERANC"}, 1},
      {"other pools only", {"OTHERS"}, 0},
      {"no pool at all", {}, 0},
  };
  for (const Case& c : cases) {
    // The pools belong to the host and would otherwise pile up: TOLERANC from the first case would
    // still be there when the second expects 0.
    host().clearPools();
    for (const char* p : c.pools) host().addPool(p);
    markLedger();
    std::int32_t found = -1;
    EXPECT_EQ(module().call<exp::GT3QFD>(kModel, found, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(StateQueries, Gt3qfdFaultSweep) {
  std::int32_t found = 0;
  for (std::int32_t code : {9999, 198}) {
    sweepFaults(
        host(),
        {.routine = "gt3qfd",
         .call = [&](std::int32_t& e) { return module().call<exp::GT3QFD>(kModel, found, e); },
         .check =
             [&](const FaultPoint& p, int status, std::int32_t e) {
               EXPECT_EQ(status, 1) << p;
               // The pool list's own failure passes unchanged.
               EXPECT_EQ(e, p.service == "gmupps" ? code : (code == 198 ? 36 : 18100)) << p;
             },
         .code = code,
         .afterWork = true});
  }
}

// --- gt3qtld ---------------------------------------------------------------------------------

TEST_F(StateQueries, Gt3qtldTellsALongType4Zone) {
  const fx::BoxPart part = fx::addBoxPart(host());
  struct Case {
    const char* what;
    // A function rather than an element, so the satellite is created in the loop, just before it
    // is queried.
    std::function<Id()> make;
    std::int32_t flag;
  };
  // The flag needs type 4, subtype 7 or 8, and exactly 3 reals and 3 integers. The cases with 4
  // integers, 2 reals and subtype 6 each break one of these conditions. The third argument goes up
  // from case to case so that the type 4 records on the one owner stay apart.
  const Case cases[] = {
      {"subtype 8, 3 reals, 3 integers",
       [&] {
         return fx::addType4(m(), part.owner, 0, 8, {1, 2, 3}, {0.1, 0.2, 0.3});
       },
       1},
      {"subtype 7, 3 reals, 3 integers",
       [&] {
         return fx::addType4(m(), part.owner, 1, 7, {1, 2, 3}, {0.1, 0.2, 0.3});
       },
       1},
      {"4 integers",
       [&] {
         return fx::addType4(m(), part.owner, 2, 8, {1, 2, 3, 4}, {0.1, 0.2, 0.3});
       },
       0},
      {"2 reals",
       [&] {
         return fx::addType4(m(), part.owner, 3, 8, {1, 2, 3}, {0.1, 0.2});
       },
       0},
      {"another subtype",
       [&] {
         return fx::addType4(m(), part.owner, 4, 6, {1, 2, 3}, {0.1, 0.2, 0.3});
       },
       0},
      {"another type",
       [&] {
         return fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.1, 0.2, 0.3});
       },
       0},
  };
  for (const Case& c : cases) {
    const Id s = c.make();
    std::int32_t flag = -1;
    EXPECT_EQ(module().call<exp::GT3QTLD>(kModel, s, flag, err), 0) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
  }
  // Not a satellite: the reader's code passes unchanged.
  std::int32_t flag = -1;
  EXPECT_EQ(module().call<exp::GT3QTLD>(kModel, part.top, flag, err), 1);
  EXPECT_EQ(err, 18103);
  // The flag is cleared on a refusal too, so a caller that ignores the status does not read the -1
  // it passed in.
  EXPECT_EQ(flag, 0);

  // Index 5 follows the 0 to 4 used by the cases above. The satellite meets all conditions, so the
  // sweep runs through a call that would otherwise answer 1.
  const Id s = fx::addType4(m(), part.owner, 5, 8, {1, 2, 3}, {0.1, 0.2, 0.3});
  for (std::int32_t code : {9999, 198})
    sweepFaults(
        host(),
        {.routine = "gt3qtld",
         .call = [&](std::int32_t& e) { return module().call<exp::GT3QTLD>(kModel, s, flag, e); },
         .check =
             [&](const FaultPoint& p, int status, std::int32_t e) {
               EXPECT_EQ(status, 1) << p;
               // Unlike gt3qfd, this query translates nothing: 198 stays 198 whichever service
               // failed.
               EXPECT_EQ(e, code) << p;  // every code passes
             },
         .code = code});
}

// --- gt3qnoa ---------------------------------------------------------------------------------

class NameLabel : public BoxPartTest {
 protected:
  void SetUp() override {
    // Must run first, since the next lines use the model, the part and its owner that the base
    // sets up.
    BoxPartTest::SetUp();
    main = fx::addMainAnnotation(m(), part.owner, 1201);
    // Created but not linked to anything yet. A test that wants the pair calls pair(), and one
    // that does not gets a tolerance without a label.
    label = m().create(minihost::model::type::kAnnotation, 1);
  }
  // The pair as the name writer leaves it: record 125 on the tolerance, links 126 both ways.
  void pair(DataRecord r) {
    m().writeRecord(tolerance, rel::kRecordNameLabel, std::move(r));
    // The label is named by this link and not by the record, so labelOut depends on the links
    // while side and offsets depend on the record.
    m().link(tolerance, rel::kLinkNameLabel, label);
    m().link(label, rel::kLinkNameLabel, tolerance);
  }
  int noa(Id e) {
    return module().call<exp::GT3QNOA>(kModel, e, hasPair, side, offsets, labelOut, err);
  }
  Id main = 0, label = 0;
  std::int32_t err = -1;
  std::int32_t hasPair = -1, side = -1, labelOut = -1;
  double offsets[2] = {-1, -1};
};

TEST_F(NameLabel, ThePairOfATolerance) {
  // The integer 2 comes back as side, and the two reals come back as the offsets in the same
  // order.
  pair({{2}, {}, {1.5, 2.5}, {}});
  // The query accepts the tolerance itself or its main annotation, and both lead to the same pair.
  for (Id e : {tolerance, main}) {
    markLedger();
    ASSERT_EQ(noa(e), 0) << e;
    EXPECT_EQ(hasPair, 1);
    EXPECT_EQ(side, 2);
    EXPECT_EQ(offsets[0], 1.5);
    EXPECT_EQ(offsets[1], 2.5);
    EXPECT_EQ(labelOut, label);
    expectBalanced();
  }
}

TEST_F(NameLabel, WhatTheRecordHoldsAndNothingMore) {
  pair({{1}, {}, {}, {}});
  ASSERT_EQ(noa(tolerance), 0);
  EXPECT_EQ(hasPair, 1);
  EXPECT_EQ(side, 1);
  // Missing reals read as 0.0. The array started at -1, so this also shows that both places are
  // written when the record holds no offsets.
  EXPECT_EQ(offsets[0], 0.0);
  EXPECT_EQ(offsets[1], 0.0);
}

TEST_F(NameLabel, NoPairNoToleranceNoAnswer) {
  const Id lonely = m().create(minihost::model::type::kAnnotation, 1);
  m().link(lonely, 7, part.top);  // a link that names no tolerance
  // Three ways to have no pair: a tolerance without one, an annotation that leads to no tolerance,
  // and a face. All succeed with cleared outputs, so the face is not refused here as it is by
  // gt3qtld.
  for (Id e : {tolerance, lonely, part.top}) {
    ASSERT_EQ(noa(e), 0) << e;
    EXPECT_EQ(hasPair, 0);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(labelOut, 0);
    EXPECT_EQ(offsets[0], 0.0);
  }
}

TEST_F(NameLabel, FaultSweep) {
  pair({{2}, {}, {1.5, 2.5}, {}});
  for (std::int32_t code : {9999, 198})
    for (Id e : {tolerance, main})
      sweepFaults(host(), {.routine = "gt3qnoa",
                           .call =
                               [&](std::int32_t& er) {
                                 return module().call<exp::GT3QNOA>(kModel, e, hasPair, side,
                                                                    offsets, labelOut, er);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 // No service is exempt from the mapping here: 198 gives 36 and
                                 // 9999 gives 18100 at each fault point.
                                 EXPECT_EQ(er, code == 198 ? 36 : 18100) << p;
                                 EXPECT_EQ(hasPair, 0) << p;
                               },
                           .code = code});
}

}  // namespace
}  // namespace gdt::test
