// The host's workspaces, scans, picks and named objects.
#include <gtest/gtest.h>

#include <functional>

#include "minihost/testing/occurrence_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "tests/minihost/service_fixtures.hpp"

namespace minihost::svc {
namespace {

using testing::addAssembly;

// GoogleTest builds a fresh fixture for each TEST_F, so a test may erase elements or open
// workspaces without disturbing the next one.
struct WorkspacesTest : ::testing::Test, HostFixture {
  // Base classes are constructed before members, so the host already exists when the assembly is
  // added to it.
  testing::AssemblyFixture a = addAssembly(host);
};

TEST_F(WorkspacesTest, GisfwsGivesTheCurrentThenTheOthersThenEnds) {
  struct Case {
    std::int32_t counter;
    int status;
    std::int32_t workspace, code;
  };
  // The fixture has three workspaces, so counters 0 to 2 succeed and 3 is the first one past the
  // end. Both ways out of range return status 1, and only the code tells them apart.
  const Case cases[] = {{0, 0, a.workspaces[0], 0},
                        {1, 0, a.workspaces[1], 0},
                        {2, 0, a.workspaces[2], 0},
                        {3, 1, 0, code::kNoMoreWorkspaces},
                        {-1, 1, 0, code::kWorkspaceBelowFirst}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the two failing cases show that the call writes 0
    // rather than leaving the output alone.
    std::int32_t ws = -5;
    err = 0;
    EXPECT_EQ(gisfws(mh, c.counter, ws, err), c.status) << c.counter;
    EXPECT_EQ(ws, c.workspace) << c.counter;
    EXPECT_EQ(err, c.code) << c.counter;
  }
  EXPECT_EQ(a.workspaces[0], 1);
}

TEST(Workspaces, ASingleWorkspaceHostEndsAfterCounterZero) {
  Host host;
  std::int32_t ws = 0, err = 0;
  EXPECT_EQ(gisfws(kModel, 0, ws, err), 0);
  EXPECT_EQ(ws, 1);
  EXPECT_EQ(gisfws(kModel, 1, ws, err), 1);
  EXPECT_EQ(err, code::kNoMoreWorkspaces);
  // A bad model gives the same status 1 as the end of the workspaces, so a caller has to read err
  // to tell them apart.
  EXPECT_EQ(gisfws(kNoModel, 0, ws, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

TEST_F(WorkspacesTest, GiswspChainsTheWorkspacesInCreationOrder) {
  std::int32_t next = 0, word = 0, end = 0;
  ASSERT_EQ(giswsp(mh, a.workspaces[0], next, word, end, err), 0);
  EXPECT_EQ(next, a.workspaces[1]);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(end, 0);
  ASSERT_EQ(giswsp(mh, a.workspaces[1], next, word, end, err), 0);
  EXPECT_EQ(next, a.workspaces[2]);
  EXPECT_EQ(word, 2);
  // Reaching the last workspace is not a failure here: the status stays 0 and end becomes 1,
  // whereas gisfws reports its end through status 1 and an error code.
  ASSERT_EQ(giswsp(mh, a.workspaces[2], next, word, end, err), 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(giswsp(mh, a.element, next, word, end, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST_F(WorkspacesTest, GirseleAndGirsbwGiveTheElementsWorkspace) {
  const model::Id elements[] = {a.part, a.instances[0], a.instances[1]};
  const std::int32_t expected[] = {a.workspaces[0], a.workspaces[1], a.workspaces[2]};
  for (int i = 0; i < 3; ++i) {
    std::int32_t w1 = 9, w2 = 9, ws = 0, w4 = 9, w5 = 9;
    ASSERT_EQ(girsbw(mh, elements[i], w1, w2, ws, w4, err), 0);
    EXPECT_EQ(ws, expected[i]);
    // The three words start at 9, so untouched they would add up to 27.
    EXPECT_EQ(w1 + w2 + w4, 0);
    // Cleared so that the handle left by girsbw cannot pass for the result of girele.
    ws = 0;
    ASSERT_EQ(girele(mh, elements[i], w1, w2, ws, w4, w5, err), 0);
    EXPECT_EQ(ws, expected[i]);
  }
  std::int32_t w1 = 0, w2 = 0, ws = 0, w4 = 0;
  EXPECT_EQ(girsbw(mh, erasedElement(), w1, w2, ws, w4, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

TEST_F(WorkspacesTest, GmasstScansOneWorkspaceFromItsHandle) {
  // Collects a whole scan: the workspace handle is the first cursor, then each element returned
  // becomes the next one. The checks inside are EXPECT because ASSERT returns without a value,
  // which a lambda that returns a vector cannot do.
  const auto scan = [&](std::int32_t kind, std::int32_t ws) {
    std::vector<model::Id> got;
    std::int32_t prev = ws, e = 0, end = 0;
    // Bounds the loop, so a scan that never reports its end fails the comparison instead of
    // hanging the test.
    for (int guard = 0; guard < 10; ++guard) {
      EXPECT_EQ(gmasst(mh, kind, prev, e, end, err), 0);
      if (end == 1) {
        EXPECT_EQ(e, 0);
        break;
      }
      got.push_back(e);
      prev = e;
    }
    return got;
  };
  EXPECT_EQ(scan(4, a.workspaces[0]), std::vector<model::Id>{a.sets4[0]});
  EXPECT_EQ(scan(4, a.workspaces[1]), std::vector<model::Id>{a.sets4[1]});
  EXPECT_EQ(scan(4, a.workspaces[2]), std::vector<model::Id>{a.sets4[2]});
  EXPECT_EQ(scan(3, a.workspaces[0]), a.sets3);
  // A workspace with no set of the kind still gives status 0, with end already 1 on the first
  // call.
  EXPECT_TRUE(scan(3, a.workspaces[1]).empty());
  std::int32_t e = 0, end = 0;
  EXPECT_EQ(gmasst(mh, 5, a.workspaces[0], e, end, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gmasst(mh, 4, a.element, e, end, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// A set registered for a scan stays in the workspace it was registered in: placing it elsewhere
// afterwards is refused, so that the scan that gave it goes on after it.
TEST_F(WorkspacesTest, ARegisteredSetKeepsItsWorkspace) {
  // Neither set is placed explicitly, and the check on first below shows that a new element starts
  // in the first workspace.
  const model::Id first = m.create(model::type::kSet, 0), second = m.create(model::type::kSet, 0);
  ASSERT_TRUE(m.registerScan(first, model::kScanLinkedSets));
  ASSERT_TRUE(m.registerScan(second, model::kScanLinkedSets));
  EXPECT_FALSE(m.placeInWorkspace(first, a.workspaces[1]));
  std::int32_t ws = 0, w1 = 0, w2 = 0, w4 = 0;
  ASSERT_EQ(girsbw(mh, first, w1, w2, ws, w4, err), 0);
  EXPECT_EQ(ws, a.workspaces[0]);
  std::int32_t e = 0, end = 0;
  // The cursor is the set itself, with no workspace handle passed, so the scan has to go on in the
  // workspace where the set was registered.
  ASSERT_EQ(gmasst(mh, model::kScanLinkedSets, first, e, end, err), 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(e, second);
}

TEST_F(WorkspacesTest, GisetlWalksOneWorkspace) {
  // The workspace handle takes the place of the model argument, and cursor 0 starts the walk. A
  // failing call also stops the loop, which then shows up as a list that is too short.
  const auto walk = [&](std::int32_t ws) {
    std::vector<model::Id> got;
    std::int32_t cur = 0, next = 0, end = 0;
    while (gisetl(ws, 1, model::type::kPoint, 0, cur, next, end, err) == 0 && end == 0) {
      got.push_back(next);
      cur = next;
    }
    return got;
  };
  EXPECT_EQ(walk(a.workspaces[1]), std::vector<model::Id>{a.instances[0]});
  EXPECT_EQ(walk(a.workspaces[2]), std::vector<model::Id>{a.instances[1]});
  EXPECT_EQ(walk(a.workspaces[0]), std::vector<model::Id>{a.part});
  // An element of another type (the one a walk starts from) starts every workspace's walk at
  // its first element of the walked type, as in the current workspace.
  const model::Id early = m.create(model::type::kPoint, 0), from = m.create(model::type::kSet, 0);
  // The workspace now holds two points, instances[0] and then early, with from created after both.
  // Going on from the position of from would find no point at all, so getting instances[0] shows
  // that the walk restarts.
  ASSERT_TRUE(m.placeInWorkspace(early, a.workspaces[1]));
  ASSERT_TRUE(m.placeInWorkspace(from, a.workspaces[1]));
  std::int32_t next = 0, end = 0;
  ASSERT_EQ(gisetl(a.workspaces[1], 1, model::type::kPoint, 0, a.sets4[1], next, end, err), 0);
  EXPECT_EQ(next, a.instances[0]);
  ASSERT_EQ(gisetl(a.workspaces[1], 1, model::type::kPoint, 0, from, next, end, err), 0);
  EXPECT_EQ(next, a.instances[0]);
  ASSERT_EQ(gisetl(mh, 1, model::type::kPoint, 0, a.sets4[0], next, end, err), 0);
  EXPECT_EQ(next, a.part);
}

TEST_F(WorkspacesTest, GiitnpKeepsThePickStateAndRefuses) {
  // An element whose pick state was never set reads -1, which differs from both values that can be
  // set, 0 and 1.
  EXPECT_EQ(testing::pickState(m, a.part), -1);
  ASSERT_EQ(giitnp(mh, a.part, 1, err), 0);
  EXPECT_EQ(testing::pickState(m, a.part), 1);
  ASSERT_EQ(giitnp(mh, a.part, 0, err), 0);
  EXPECT_EQ(testing::pickState(m, a.part), 0);
  EXPECT_EQ(giitnp(mh, a.part, 2, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  ASSERT_TRUE(testing::setPickRefused(m, a.element));
  EXPECT_EQ(giitnp(mh, a.element, 1, err), 1);
  EXPECT_EQ(err, code::kPickRefused);
  // A refused call leaves the state as it was, still -1.
  EXPECT_EQ(testing::pickState(m, a.element), -1);
  EXPECT_EQ(giitnp(mh, erasedElement(), 1, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

TEST(Workspaces, GiswinWalksTheNamedObjectsInCreationOrder) {
  Host host;
  model::Model& m = host.model();
  const model::Id a = testing::addNamedObject(m, "PART_A");
  // An element without a name between the two named ones, which the walk has to pass over.
  m.create(model::type::kPoint, 0);
  const model::Id b = testing::addNamedObject(m, "PART_B");
  std::int32_t err = 0, next = 0, end = 0;
  ASSERT_EQ(giswin(kModel, 0, next, end, err), 0);
  EXPECT_EQ(next, a);
  ASSERT_EQ(giswin(kModel, a, next, end, err), 0);
  EXPECT_EQ(next, b);
  ASSERT_EQ(giswin(kModel, b, next, end, err), 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(next, 0);
  char text[80];
  std::int32_t length = 0;
  ASSERT_EQ(giride(kModel, b, length, gdt::Text{text, 80}, err), 0);
  // The text is read through the returned length, 6 here, so the check does not depend on a
  // terminator.
  EXPECT_EQ(std::string_view(text, static_cast<std::size_t>(length)), "PART_B");
  EXPECT_EQ(giswin(kModel, 99, next, end, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(host.ledger().stacks, 0);
}

TEST_F(WorkspacesTest, PickStatesAndWorkspacesAreInTheSnapshot) {
  const testing::ModelSnapshot before = testing::snapshot(m);
  ASSERT_EQ(giitnp(mh, a.part, 1, err), 0);
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)),
            "element " + std::to_string(a.part) + ": pick state -1 -> 1");
  // A new baseline that already includes the pick state. Compared with the earlier one, the pick
  // state would still count as a difference beside the new workspace.
  const testing::ModelSnapshot picked = testing::snapshot(m);
  m.openWorkspace();
  // The count leaves out the first workspace: three in the fixture give 2, and the one just opened
  // makes 3.
  EXPECT_EQ(testing::firstDifference(picked, testing::snapshot(m)),
            "model other workspaces 2 -> 3");
  const testing::ModelSnapshot s = testing::snapshot(m);
  // Element ids start at 1 and the snapshot's vector at 0, hence the subtraction.
  EXPECT_EQ(s.elements[static_cast<std::size_t>(a.instances[0] - 1)].workspace, a.workspaces[1]);
}

TEST_F(WorkspacesTest, ScansPassOverErasedElements) {
  // This is the only set of kind 4 in that workspace, so the scan below must end on its first
  // call, with status 0.
  ASSERT_TRUE(m.erase(a.sets4[1]));
  std::int32_t e = 0, end = 0;
  ASSERT_EQ(gmasst(mh, 4, a.workspaces[1], e, end, err), 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(e, 0);
}

// Each walk over three items whose middle one is erased gives the other two, and goes on after
// the erased one when it is the cursor (it was handed out before it went).
TEST_F(WorkspacesTest, WalksGoOnFromAnErasedItem) {
  using Step = std::function<int(std::int32_t prev, std::int32_t & next, std::int32_t & end)>;
  // Puts three services with different signatures behind one step, so the same checks run on each.
  // start is the cursor that begins the walk: a workspace handle for gmasst, 0 for the other two.
  struct Case {
    const char* walk;
    std::vector<model::Id> items;
    model::Id start;
    Step step;
  };
  std::vector<Case> cases;
  {
    std::vector<model::Id> sets;
    for (int i = 0; i < 3; ++i) {
      sets.push_back(m.create(model::type::kSet, 0));
      // Placing has to come before registering, since a registered set can no longer change
      // workspace.
      ASSERT_TRUE(m.placeInWorkspace(sets.back(), a.workspaces[2]));
      ASSERT_TRUE(m.registerScan(sets.back(), model::kScanLinkedSets));
    }
    // The ids are copied into the case, and the step refers only to fixture state and constants,
    // so both stay usable after this block's locals are gone.
    cases.push_back(
        {"gmasst", sets, a.workspaces[2], [&](std::int32_t p, std::int32_t& n, std::int32_t& end) {
           return gmasst(mh, model::kScanLinkedSets, p, n, end, err);
         }});
  }
  {
    std::vector<model::Id> named;
    for (const char* name : {"PART_A", "PART_B", "PART_C"})
      named.push_back(testing::addNamedObject(m, name));
    cases.push_back({"giswin", named, 0, [&](std::int32_t p, std::int32_t& n, std::int32_t& end) {
                       return giswin(mh, p, n, end, err);
                     }});
  }
  {
    std::vector<model::Id> instances;
    for (int i = 0; i < 3; ++i) {
      instances.push_back(m.create(model::type::kPoint, 0));
      m.assemblyData().instances[a.part].add(instances.back());
    }
    cases.push_back(
        {"gt3smp", instances, 0, [&](std::int32_t p, std::int32_t& n, std::int32_t& end) {
           return gt3smp(mh, a.part, p, n, end, err);
         }});
  }
  for (const Case& c : cases) {
    ASSERT_TRUE(m.erase(c.items[1]));
    const auto walk = [&](std::int32_t from) {
      std::vector<model::Id> got;
      std::int32_t prev = from, next = 0, end = 0;
      // The step runs before end is tested, so an ending call adds nothing to the list. Five
      // rounds are more than the longest expected walk, which gives two items.
      for (int guard = 0; guard < 5 && c.step(prev, next, end) == 0 && end == 0; ++guard) {
        got.push_back(next);
        prev = next;
      }
      // Tells a walk that really ended from one stopped by a failing step or by the guard.
      EXPECT_EQ(end, 1) << c.walk;
      return got;
    };
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the one-element lists below need none.
    EXPECT_EQ(walk(c.start), (std::vector<model::Id>{c.items[0], c.items[2]})) << c.walk;
    EXPECT_EQ(walk(c.items[1]), std::vector<model::Id>{c.items[2]}) << c.walk;
    // With the last item erased too, a walk from the first must pass over two erased items in a
    // row and still report its end.
    ASSERT_TRUE(m.erase(c.items[2]));
    EXPECT_EQ(walk(c.items[0]), std::vector<model::Id>{}) << c.walk;
  }
}

// A workspace handle serves as the model argument of any service, as the type walks pass it on.
TEST_F(WorkspacesTest, AWorkspaceHandleNamesTheModel) {
  EXPECT_EQ(host.model(a.workspaces[1]), &m);
  EXPECT_EQ(host.kernel(a.workspaces[2]), host.kernel(kModel));
  // One past the last handle given out names no workspace, so no model is found for it.
  EXPECT_EQ(host.model(a.workspaces[2] + 1), nullptr);
  std::int32_t type = 0, subtype = 0, temporary = 0;
  ASSERT_EQ(girtps(a.workspaces[1], a.instances[0], type, subtype, temporary, err), 0);
  EXPECT_EQ(type, model::type::kPoint);
}

}  // namespace
}  // namespace minihost::svc
