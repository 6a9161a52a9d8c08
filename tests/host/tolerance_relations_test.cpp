// The tolerance relation readers, called by name through the binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::DataRecord;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

// Holds the outputs of gt3rel as members, so a test calls rel() and then reads found, offset and
// err. The members are not reset between calls: a second call in the same test starts from what
// the first one left.
class LeaderOffset : public HostTest {
 protected:
  int rel(Id e) { return module().call<exp::GT3REL>(kModel, e, found, offset, err); }
  // An annotation carrying record 1 with these 64-bit values (and a first integer).
  Id annotated(std::vector<double> values) {
    // A new annotation is created per call, so cases in one test do not see each other's record.
    // The values go in the third list of the record, and the 7 fills the integer list, which the
    // reader has to pass over to reach the offset.
    minihost::model::Model& m = host().model();
    const Id e = m.create(minihost::model::type::kAnnotation, 1);
    m.writeRecord(e, rel::kRecordLeaderOffset, DataRecord{{7}, {}, std::move(values), {}});
    return e;
  }
  // The start value -1 is none of the expected results, so an output the first call leaves
  // unwritten shows up instead of passing as 0.
  std::int32_t found = -1, err = -1;
  double offset = -1;
};

TEST_F(LeaderOffset, TheFirstValueBeyondTheLengthTolerance) {
  // Taken from the model rather than written as a number, so the boundary cases below stay on the
  // boundary if the host's tolerance changes.
  const double tolerance = host().model().tolerances[1];
  struct Case {
    const char* what;
    std::vector<double> values;
    std::int32_t found;
    double offset;
  };
  // The comparison is strict and on the magnitude: -0.5 is found with its sign kept, while a value
  // equal to the tolerance gives found 0 and offset 0.0, not the small value itself. In {2.5, 3.0,
  // 4.0} the first value alone decides.
  const Case cases[] = {
      {"an offset", {0.5}, 1, 0.5},
      {"a negative offset", {-0.5}, 1, -0.5},
      {"exactly the length tolerance", {tolerance}, 0, 0.0},
      {"within the tolerance", {-tolerance / 2}, 0, 0.0},
      {"a position of several values: the first", {2.5, 3.0, 4.0}, 1, 2.5},
      {"no 64-bit value", {}, 0, 0.0},
  };
  for (const Case& c : cases) {
    // Marked afresh per case, so an imbalance is reported under the case that caused it.
    markLedger();
    ASSERT_EQ(rel(annotated(c.values)), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(offset, c.offset) << c.what;
    expectBalanced(c.what);
  }
  const Id plain = host().model().create(minihost::model::type::kAnnotation, 1);
  ASSERT_EQ(rel(plain), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(LeaderOffset, ErrorsTakeTheCommonSelectionButThePoolItsOwn) {
  EXPECT_EQ(rel(0), 1);
  EXPECT_EQ(err, 3);  // no such element: 3 passes the standard set

  // Makes the first gmuppl call fail with 1706. The failure is armed just before the call it is
  // meant for, after the rel(0) refusal above has been checked.
  host().faults().failCall("gmuppl", 1, 1706);
  EXPECT_EQ(rel(annotated({0.5})), 1);
  EXPECT_EQ(err, 1706);  // the pool selection passes its code unchanged
  // Covers both calls of this test: neither the refusal with 3 nor the pool failure may have
  // logged an asilerr message.
  EXPECT_EQ(log().last("asilerr"), nullptr);
}

TEST_F(LeaderOffset, FaultSweep) {
  const Id e = annotated({0.5, 1.0});
  for (std::int32_t code : {9999, 198}) {
    // The sweep passes its own error variable, so err of the fixture plays no part here, while
    // found and offset are still the members.
    sweepFaults(host(), {.routine = "gt3rel",
                         .call =
                             [&](std::int32_t& er) {
                               return module().call<exp::GT3REL>(kModel, e, found, offset, er);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t er) {
                               EXPECT_EQ(status, 1) << p;
                               // Two selections meet here. With code 198, a failing gmuppl must
                               // give 198 and another failing service 36; with 9999 they give 9999
                               // and 18100.
                               const std::int32_t mapped = code == 198 ? 36 : 18100;
                               EXPECT_EQ(er, p.service == "gmuppl" ? code : mapped) << p;
                               EXPECT_EQ(found, 0) << p;
                             },
                         .code = code});
  }
}

// --- gt3rgd, gt3rg1, gt3rg2, gt3rgv ------------------------------------------------------------

class Relations : public BoxPartTest {
 protected:
  // Reads the list without taking it over: the handle stays with the test, which must still free
  // it before expectBalanced().
  std::vector<Id> items(std::int32_t h) { return stackIds(host(), h); }
  // The drafting elements of tolerance `number` on `owner`, with the owner's -N link to each.
  Id drafting(Id owner, std::int32_t number, std::int32_t type = minihost::model::type::kAnnotation,
              std::int32_t subtype = 1) {
    const Id a = m().create(type, subtype);
    // The order of these links matters to the tests, since the expected lists name the drafting
    // elements in the order they were linked.
    m().link(owner, rel::ownerToDrafting(number), a);
    return a;
  }
  int rg2(Id s, std::int32_t& list, std::int32_t& n) {
    return module().call<exp::GT3RG2>(kModel, s, list, n, err);
  }
  std::int32_t err = -1;
};

TEST_F(Relations, AToleranceWithoutDraftingElements) {
  Id main = -1;
  ASSERT_EQ(module().call<exp::GT3RG1>(kModel, tolerance, main, err), 0);
  EXPECT_EQ(main, 0);
  std::int32_t list = -1, n = -1;
  ASSERT_EQ(rg2(tolerance, list, n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(items(list).empty());
  // An empty result may be handed back as no list or as an empty one. Both are accepted, and a
  // list that does exist is freed so that the balance holds.
  if (list != 0) host().freeStack(list);
  expectBalanced();
}

TEST_F(Relations, DraftingElementsWithTheAdditionalTextLast) {
  const Id main = fx::addMainAnnotation(m(), part.owner, 1201);
  const Id other = drafting(part.owner, 1201, minihost::model::type::kOtherAnnotation, 0);
  const Id text = fx::addSecondaryAnnotation(m(), main);
  m().link(part.owner, rel::ownerToDrafting(1201), text);  // also among the -N targets
  Id first = 0;
  ASSERT_EQ(module().call<exp::GT3RG1>(kModel, tolerance, first, err), 0);
  EXPECT_EQ(first, main);
  std::int32_t list = 0, n = 0;
  ASSERT_EQ(rg2(tolerance, list, n), 0);
  // The text is reached twice, through the owner's link and as the secondary of main, and is
  // listed twice. The reader does not drop duplicates, so n is 4 for three distinct elements.
  EXPECT_EQ(items(list), (std::vector<Id>{main, other, text, text}));
  EXPECT_EQ(n, 4);
  host().freeStack(list);
  expectBalanced();
  EXPECT_EQ(host().siblingModeWord, 0) << "switched back";
}

TEST_F(Relations, Gt3rgdGeometryByTheSiblingsDecision) {
  // A free text whose switch is not 1: main annotation only.
  const Id text = fx::addFreeText(m(), part.owner, 0, 2, "NOTE", false);
  const Id textMain = fx::addMainAnnotation(m(), part.owner, 1801);
  Id main = -1;
  std::int32_t geometry = -1, n = -1;
  ASSERT_EQ(module().call<exp::GT3RGD>(kModel, text, main, geometry, n, err), 0);
  EXPECT_EQ(main, textMain);
  // No list is handed back here, so there is nothing to free before geometry is reused by the next
  // call.
  EXPECT_EQ(geometry, 0);
  EXPECT_EQ(n, 0);

  // A tolerance the sibling says shows its geometry: the owner's face.
  ASSERT_EQ(module().call<exp::GT3RGD>(kModel, tolerance, main, geometry, n, err), 0);
  EXPECT_EQ(items(geometry), std::vector<Id>{part.top});
  EXPECT_EQ(n, 1);
  // Has to happen before the next call overwrites the handle, because the single expectBalanced()
  // at the end covers all three calls.
  host().freeStack(geometry);

  // A size tolerance of a TTRS: the geometry of both pointed elements, item 1's first.
  const fx::HolePart hole = fx::addHolePart(host());
  const Id size = fx::addSize(m(), hole.ttrs, 0, 1, {2}, 9.9, 10.1);
  ASSERT_EQ(module().call<exp::GT3RGD>(kModel, size, main, geometry, n, err), 0);
  // The order is part of the result: the hole's face precedes the side face, and swapping them
  // would fail although the count stayed 2.
  EXPECT_EQ(items(geometry), (std::vector<Id>{hole.holeFace, hole.sideFace}));
  EXPECT_EQ(n, 2);
  host().freeStack(geometry);
  expectBalanced();
  EXPECT_EQ(host().siblingModeWord, 0);
}

TEST_F(Relations, Gt3rgvSecondariesOfADimensionAnnotation) {
  const Id main = fx::addMainAnnotation(m(), part.owner, 1201);
  std::int32_t list = -1;
  // A single drafting element: none.
  ASSERT_EQ(module().call<exp::GT3RGV>(kModel, tolerance, list, err), 0);
  EXPECT_EQ(list, 0);

  const Id dimension = drafting(part.owner, 1201, minihost::model::type::kOtherAnnotation, 0);
  // This record is what makes the second drafting element a dimension. It is written on the other
  // annotation, not on main, yet the query below succeeds from main as well.
  m().writeRecord(dimension, rel::kRecordDimension, DataRecord{{1}, {}, {}, {}});
  const Id secondary = fx::addSecondaryAnnotation(m(), main);
  m().link(part.owner, rel::ownerToDrafting(1201), secondary);
  // The tolerance and its main annotation are equal starting points and must give the same list,
  // again with the secondary once per path that reaches it.
  for (Id e : {tolerance, main}) {
    markLedger();
    ASSERT_EQ(module().call<exp::GT3RGV>(kModel, e, list, err), 0) << e;
    EXPECT_EQ(items(list), (std::vector<Id>{secondary, secondary})) << e;
    host().freeStack(list);
    expectBalanced();
  }
  // A secondary annotation gives none; an element of another type is refused.
  ASSERT_EQ(module().call<exp::GT3RGV>(kModel, secondary, list, err), 0);
  // An element that is accepted but has no secondaries is a success with handle 0, unlike the face
  // below, which is refused with status 1.
  EXPECT_EQ(list, 0);
  EXPECT_EQ(module().call<exp::GT3RGV>(kModel, part.top, list, err), 1);
  EXPECT_EQ(err, 18103);
  // The expected text is 21 characters long, so just the start of the message is compared and
  // whatever follows it is left open.
  EXPECT_EQ(log().last("asftier")->message.substr(0, 21), "WRONG TYPE OF ELEMENT");
}

TEST_F(Relations, FaultSweepsKeepTheModeWordAndHandTheirLists) {
  // The model is built as in the separate tests above, so that the swept calls have drafting
  // elements, secondaries and a two-sided size tolerance to work through, rather than ending early
  // on an empty answer.
  const Id main = fx::addMainAnnotation(m(), part.owner, 1201);
  const Id dimension = drafting(part.owner, 1201, minihost::model::type::kOtherAnnotation, 0);
  m().writeRecord(dimension, rel::kRecordDimension, DataRecord{{1}, {}, {}, {}});
  const Id secondary = fx::addSecondaryAnnotation(m(), main);
  m().link(part.owner, rel::ownerToDrafting(1201), secondary);
  const fx::HolePart hole = fx::addHolePart(host());
  const Id size = fx::addSize(m(), hole.ttrs, 0, 1, {2}, 9.9, 10.1);
  Id mainOut = 0;
  std::int32_t list = 0, n = 0;
  struct Case {
    const char* entry;
    std::function<int(std::int32_t&)> call;
    // Selects the error mapping expected of the entry: true where codes are translated, false
    // where the failing service's code comes out unchanged.
    bool style1;
  };
  const Case cases[] = {
      {"gt3rgd",
       [&](std::int32_t& e) {
         return module().call<exp::GT3RGD>(kModel, size, mainOut, list, n, e);
       },
       false},
      {"gt3rg1",
       [&](std::int32_t& e) { return module().call<exp::GT3RG1>(kModel, tolerance, mainOut, e); },
       false},
      {"gt3rg2",
       [&](std::int32_t& e) { return module().call<exp::GT3RG2>(kModel, tolerance, list, n, e); },
       false},
      {"gt3rgv", [&](std::int32_t& e) { return module().call<exp::GT3RGV>(kModel, main, list, e); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    for (std::int32_t code : {9999, 198}) {
      // For gt3rgv, 198 becomes 36 and 9999 becomes 18100. For the other three entries, want is
      // simply the injected code.
      const std::int32_t want = !c.style1 ? code : (code == 198 ? 36 : 18100);
      sweepFaults(host(), {.routine = c.entry,
                           .call =
                               [&](std::int32_t& e) {
                                 // Cleared before each call because the variable is shared by the
                                 // cases and gt3rg1 never writes it. Without this, a handle left
                                 // by an earlier call would be reported as handed back by this
                                 // one.
                                 list = 0;
                                 return c.call(e);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(e, want) << p;
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 // Built when the sweep asks for it, so it holds the value list
                                 // has after the call, not the one it had when the sweep was set
                                 // up.
                                 return Handed{{list}, {}, {}};
                               }});
    }
  }
}

}  // namespace
}  // namespace gdt::test
