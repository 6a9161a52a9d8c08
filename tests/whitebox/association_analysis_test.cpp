// The elements related to an association (t3grpp), called inside the module.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "definition/definition.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// Classification words: class, case, the word a5 (flag), FeatureCode, the word a7 (work).
Classification words(std::int32_t cls, std::int32_t a5, std::int32_t a7) {
  // The case is fixed at 2 and the FeatureCode follows from the class: words(2, 1, 3) gives {2, 2,
  // 1, 220, 3, 0}.
  return {cls, 2, a5, cls * 110, a7, 0};
}

// Works on three unclassified features, each over its own box face. Tests build associations over
// them with assoc, then ask t3grpp through run, which also checks that the call leaves no stack
// behind.
class RelatedElements : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    box = fx::addBoxPart(host());
    for (std::size_t i = 0; i < 3; ++i) plain[i] = fx::addOwner(m(), kind::kSing, {box.faces[i]});
  }
  minihost::model::Model& m() { return host().model(); }
  // An association over `items` classified as given.
  Id assoc(std::vector<Id> items, const Classification& c) {
    const Id a = fx::addOwner(m(), kind::kTtr1, std::move(items));
    m().setClassification(a, c);
    return a;
  }
  // The words start at -1 so that an output the routine never wrote differs from the 0 that stands
  // for no parent, no stack or no error.
  struct Answer {
    int status = -1;
    std::int32_t err = -1;
    Id parent = -1;
    std::int32_t handle = -1;
    std::vector<Id> related;
  };
  // The ids are copied out before the stack is freed, and the stack is freed before the balance
  // check, because a non-zero handle belongs to the caller. Handle 0 means there is no stack to
  // free.
  Answer run(Id a, std::int32_t mode) {
    Answer r;
    markLedger();
    r.status = t3grpp(kModel, a, mode, r.handle, r.parent, r.err);
    r.related = stackIds(host(), r.handle);
    if (r.handle != 0) host().freeStack(r.handle);
    expectBalanced("t3grpp");
    return r;
  }

  fx::BoxPart box;
  std::array<Id, 3> plain{};
};

// A parent, when there is one, is the only related element, and the elements that point at the
// association are then left out. The flag a5 must be 1; beyond that, a7 of 2 or 3 is enough in the
// modes tried, while class 5 with a7 0 needs mode 2.
TEST_F(RelatedElements, ParentCases) {
  struct Case {
    const char* what;
    Classification c;
    std::int32_t mode;
    bool parent;  // element 2 of the PointedSet is the parent
  };
  const Case cases[] = {
      {"a5 1, a7 2", words(2, 1, 2), 1, true},
      {"a5 1, a7 3", words(2, 1, 3), 0, true},
      {"a5 1, class 5, mode 2", words(5, 1, 0), 2, true},
      {"a5 1, class 5, mode 1: the pointing elements", words(5, 1, 0), 1, false},
      {"a5 0, a7 2", words(2, 0, 2), 1, false},
  };
  for (const Case& c : cases) {
    const Id a = assoc({plain[0], plain[1]}, c.c);
    // This element points at the association, so a case without a parent has exactly one element
    // to report.
    const Id user = fx::addOwner(m(), kind::kTtrs, {a, plain[2]});
    const Answer r = run(a, c.mode);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.parent, c.parent ? plain[1] : 0) << c.what;
    EXPECT_EQ(r.related, c.parent ? std::vector<Id>{plain[1]} : std::vector<Id>{user}) << c.what;
    m().erase(user);
    m().erase(a);
  }
}

// For class 7 in mode 2 with a7 0, the class of element 2 decides: class 6 makes it the parent,
// class 3 does not. Nothing points at these associations, so without a parent the answer is empty
// and the handle is 0.
TEST_F(RelatedElements, ComplexAssociationOfAPrismaticSide) {
  const Id prismatic = assoc({plain[0]}, words(6, 0, 0));
  const Id other = assoc({plain[1]}, words(3, 0, 0));
  for (const auto& [second, parent] : {std::pair{prismatic, true}, std::pair{other, false}}) {
    const Id a = assoc({plain[2], second}, words(7, 1, 0));
    const Answer r = run(a, 2);
    EXPECT_EQ(r.parent, parent ? prismatic : 0);
    EXPECT_EQ(r.related, parent ? std::vector<Id>{prismatic} : std::vector<Id>{});
    EXPECT_EQ(r.handle == 0, !parent);
    m().erase(a);
  }
}

TEST_F(RelatedElements, ShortPointedSetHasNoParent) {
  // "Element 2" of a PointedSet holding one element is not read.
  const Id a = assoc({plain[0]}, words(2, 1, 2));
  const Answer r = run(a, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, 0);
  EXPECT_EQ(r.parent, 0);
  EXPECT_EQ(r.handle, 0);
}

TEST_F(RelatedElements, PointingElementsWhoseSideItIsAreSkipped) {
  const Id a = plain[0];
  // Each pointing element, and whether it is related: a side-type r whose element 2 is A is
  // skipped; one whose element 2 is another, or one of another type, is not.
  const Id sideOfIt = assoc({plain[1], a}, words(2, 1, 3));
  const Id firstSide = assoc({a, plain[1]}, words(2, 1, 3));
  const Id plainUser = fx::addOwner(m(), kind::kTtrs, {a, plain[2]});
  const Id class5 = assoc({plain[2], a}, words(5, 1, 0));
  Answer r = run(a, 1);
  EXPECT_EQ(r.parent, 0);
  // In mode 1 only sideOfIt drops out. firstSide stays because A is its element 1, and class5
  // stays although A is its element 2, because class 5 counts as a side only in mode 2. The ids
  // come in the order of creation.
  EXPECT_EQ(r.related, (std::vector<Id>{firstSide, plainUser, class5}));
  r = run(a, 2);  // mode 2: a class-5 side is one too
  EXPECT_EQ(r.related, (std::vector<Id>{firstSide, plainUser}));
  (void)sideOfIt;
  // Nothing points at it: related 0, parent 0.
  r = run(fx::addOwner(m(), kind::kSing, {box.faces[3]}), 2);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.handle, 0);
  EXPECT_EQ(r.parent, 0);
}

// The two targets take different ways through the routine. In mode 1, `a` has a side to skip and
// two other pointing elements to keep; in mode 2, `side` is of class 7 with an element 2 that is
// not class 6, so the search goes on to the elements pointing at it.
TEST_F(RelatedElements, FaultSweep) {
  const Id a = plain[0];
  assoc({plain[1], a}, words(2, 1, 3));
  fx::addOwner(m(), kind::kTtrs, {a, plain[2]});
  const Id side = assoc({plain[1], plain[2]}, words(7, 1, 0));
  assoc({a, side}, words(6, 0, 0));
  // Declared outside the sweep so that the check can read the handle the failed call left.
  std::int32_t related = 0;
  std::set<std::int32_t> steps;
  struct Asked {
    Id target;
    std::int32_t mode;
  };
  for (const Asked& asked : {Asked{a, 1}, Asked{side, 2}}) {
    for (const std::int32_t code : {9999, 1, 2}) {
      sweepFaults(host(), {.routine = "t3grpp",
                           .call =
                               [&](std::int32_t& e) {
                                 Id parent = 0;
                                 return t3grpp(kModel, asked.target, asked.mode, related, parent,
                                               e);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 EXPECT_EQ(status, 1) << p;
                                 // Code 1 comes back unchanged, while 9999 and 2 both become
                                 // 18100.
                                 EXPECT_EQ(e, code == 1 ? 1 : 18100) << p;
                                 EXPECT_EQ(related, 0) << p;
                                 if (const auto* r = log().last("asftier")) steps.insert(r->step);
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 return Handed{{related}, {}, {}};
                               }});
    }
  }
  // The steps are gathered over all the sweeps, so this shows that failures were recorded at each
  // of the three places and that no other step turned up.
  EXPECT_EQ(steps, (std::set<std::int32_t>{5, 50, 60}));
}

}  // namespace
}  // namespace gdt::test
