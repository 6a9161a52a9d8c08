// Calls the sibling's resolution, association and reference-element services directly.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::SurfaceKind;
using model::Id;
using Ids = std::vector<Id>;

// A refused expansion fails with this code, which keeps it apart from a bad element or a bad
// argument in gt3gefa.
constexpr std::int32_t kCannotExpand = 27;

// The box with a hole, a SING association over its top plane and one over its cylinder, both
// in a tolerancing set.
struct AssociationsFixture : HoledBoxFixture {
  Id singTop = 0, singCylinder = 0;
  testing::ToleranceSet set;

  AssociationsFixture() {
    singTop = association({top});
    singCylinder = association({cylinder});
    // The set is added last because it takes the ids of both associations.
    set = testing::addToleranceSet(m, 100, {top}, {singTop, singCylinder});
  }

  // The reference leads into the element itself, so what a test writes through it is what the
  // services answer from. `e` must name a live element, since the result of find is used directly.
  model::SiblingAnswers& answers(Id e) { return m.find(e)->sibling().answers; }
};

// The data sits in a plain struct and gtest is added only here, so the table of bad calls can take
// the fixture as an argument and the snapshot test can build a fresh one for each change.
class SiblingAssociations : public ::testing::Test, public AssociationsFixture {};
using Fixture = AssociationsFixture;

TEST(SiblingAssociationsRegistry, EveryServiceOfTheseFamiliesIsLive) {
  // Looks the services up by name in the registry, which the direct calls in the other tests would
  // not exercise.
  for (const char* name :
       {"t3geskd", "t3gesk1", "gt3xte", "gt3rps2", "gt3xe1", "t3gxged", "t3gwedg", "gt3xae3",
        "gt3xdbr", "t3grst2", "t3gvons", "t3grnsr", "gt3gefa"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- Bad input -------------------------------------------------------------------------------

// One call with a bad element: its status, its code and whether every output it has came back
// 0 (each is given as -1).
struct BadCall {
  // Used in failure messages, and also compared as text: the test below skips one entry by its
  // exact name, so renaming "t3gvons association" would bring that call back for element 0.
  const char* name;
  // The fixture is passed in for services that take two elements, so that the other one can be a
  // good element and the failure must come from `bad`.
  std::function<int(AssociationsFixture&, std::int32_t model, Id bad, std::int32_t& err,
                    bool& zeroed)>
      call;
};

const BadCall kBadCalls[] = {
    {"t3geskd",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t flag = -1, w = -1, k = -1, t = -1;
       const int r = t3geskd(mh, bad, flag, w, k, t, e);
       // -1 has every bit set, so one output left untouched keeps the whole OR non-zero: 0 | 0 |
       // -1 | 0 is -1. Unlike a sum, the OR cannot cancel out.
       zeroed = (flag | w | k | t) == 0;
       return r;
     }},
    {"t3gesk1",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t flag = -1, b = -1, w = -1, t = -1;
       const int r = t3gesk1(mh, bad, flag, b, w, t, e);
       zeroed = (flag | b | w | t) == 0;
       return r;
     }},
    {"gt3xte",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t owner = -1, c = -1;
       const int r = gt3xte(mh, bad, owner, c, e);
       zeroed = (owner | c) == 0;
       return r;
     }},
    {"gt3rps2",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t n = -1, s = -1;
       const int r = gt3rps2(mh, bad, n, s, e);
       zeroed = (n | s) == 0;
       return r;
     }},
    {"gt3xe1",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t cls = -1;
       // The doubles cannot be ORed together, so the vectors are filled with -1 and compared with
       // zero-initialised arrays instead.
       std::array<std::array<double, 3>, 4> v;
       for (auto& a : v) a.fill(-1);
       std::array<std::int32_t, 6> d;
       d.fill(-1);
       const int r =
           gt3xe1(mh, bad, cls, v[0].data(), v[1].data(), v[2].data(), v[3].data(), d.data(), e);
       zeroed = cls == 0 && v == std::array<std::array<double, 3>, 4>{} &&
                d == std::array<std::int32_t, 6>{};
       return r;
     }},
    {"t3gxged",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t w = -1, a = -1;
       const int r = t3gxged(mh, bad, w, 500, a, e);
       zeroed = (w | a) == 0;
       return r;
     }},
    {"t3gwedg first",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t s = -1, a = -1, w = -1;
       // The good partner is f.top, on which the test sets its answers. The next entry swaps the
       // two, so both argument positions are checked.
       const int r = t3gwedg(mh, bad, f.top, s, a, w, e);
       zeroed = (s | a | w) == 0;
       return r;
     }},
    {"t3gwedg second",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t s = -1, a = -1, w = -1;
       const int r = t3gwedg(mh, f.top, bad, s, a, w, e);
       zeroed = (s | a | w) == 0;
       return r;
     }},
    {"gt3xae3",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t n = -1, t = -1, l = -1;
       const int r = gt3xae3(mh, bad, 0, n, t, l, e);
       zeroed = (n | t | l) == 0;
       return r;
     }},
    {"t3grst2",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t a = -1;
       // Mode 1 is the one that makes an attribute set when there is none, so it is the mode in
       // which a bad element could leave something behind.
       const int r = t3grst2(mh, bad, 1, a, e);
       zeroed = a == 0;
       return r;
     }},
    {"t3gvons element",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t s = -1, a = -1, w1 = -1, w2 = -1;
       const int r = t3gvons(mh, bad, f.singTop, s, a, w1, w2, e);
       zeroed = (s | a | w1 | w2) == 0;
       return r;
     }},
    {"t3gvons association",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t s = -1, a = -1, w1 = -1, w2 = -1;
       const int r = t3gvons(mh, f.top, bad, s, a, w1, w2, e);
       zeroed = (s | a | w1 | w2) == 0;
       return r;
     }},
    {"gt3gefa",
     []([[maybe_unused]] Fixture& f, std::int32_t mh, Id bad, std::int32_t& e, bool& zeroed) {
       std::int32_t s1 = -1, s2 = -1, s3 = -1, edges = -1, made = -1;
       // The outputs are stack handles and a list of made elements, so a non-zero value after a
       // failure would leave the caller something to free.
       const int r = gt3gefa(mh, bad, s1, s2, s3, edges, made, e);
       zeroed = (s1 | s2 | s3 | edges | made) == 0;
       return r;
     }},
};

TEST_F(SiblingAssociations, AnElementThatIsNotLiveFailsWithTheHostCodeAndZeroOutputs) {
  // Every answer set on the good elements, so that a service that read the wrong one would
  // make something.
  answers(top).substitution = {singTop, top, top, model::type::kPoint, 1};
  answers(top).expansion.makes = 2;
  // Made before the ledger and the snapshot are taken, so that creating and erasing it does not
  // count as a change.
  const Id erased = erasedElement();
  const testing::Ledger ledger = host.ledger();
  const testing::ModelSnapshot before = testing::snapshot(m);
  // Three ways not to be live: the null id, an id whose element was erased, and an id beyond the
  // last one given out.
  for (Id bad : {Id{0}, erased, m.lastId() + 7}) {
    for (const BadCall& c : kBadCalls) {
      // Association 0 asks whether a point lies on a stack of faces (leader_geometry_test.cpp).
      if (bad == 0 && std::string_view(c.name) == "t3gvons association") continue;
      // Fresh for each call, so that a code or flag left by an earlier call cannot make this one
      // pass.
      std::int32_t e = 0;
      bool zeroed = false;
      EXPECT_EQ(c.call(*this, mh, bad, e, zeroed), 1) << c.name << " on " << bad;
      EXPECT_EQ(e, code::kNoElement) << c.name << " on " << bad;
      EXPECT_TRUE(zeroed) << c.name << " on " << bad;
    }
  }
  EXPECT_EQ(host.ledger(), ledger) << "nothing made or handed over";
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");

  // A model handle that names no model, with live elements.
  for (const BadCall& c : kBadCalls) {
    std::int32_t e = 0;
    bool zeroed = false;
    // `top` is live, so only the handle is wrong. For t3grst2 a face would be a bad argument in a
    // good model; getting kBadModel here shows that the model is checked first.
    EXPECT_EQ(c.call(*this, mh + 9, top, e, zeroed), 1) << c.name;
    EXPECT_EQ(e, code::kBadModel) << c.name;
    EXPECT_TRUE(zeroed) << c.name;
  }
  std::int32_t a = -1, b = -1, c = -1, d = -1;
  // t3grnsr takes no element and so has no place in the table; the bad handle is its only case
  // here.
  EXPECT_EQ(t3grnsr(mh + 9, a, b, c, d, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(a | b | c | d, 0);
  EXPECT_EQ(host.ledger(), ledger);
}

TEST_F(SiblingAssociations, ModesAndArgumentsOutsideTheirFieldAreBadArguments) {
  const testing::Ledger ledger = host.ledger();
  // Only 0 and 1 are modes. The set itself is good, so the mode alone causes the failure.
  for (std::int32_t mode : {-1, 2, 7}) {
    std::int32_t a = -1;
    err = 0;
    EXPECT_EQ(t3grst2(mh, set.set, mode, a, err), 1) << mode;
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_EQ(a, 0);
  }
  std::int32_t a = -1;
  err = 0;
  // The mode is valid this time, and the element is live but of the wrong type. That is a bad
  // argument, not a missing element.
  EXPECT_EQ(t3grst2(mh, top, 1, a, err), 1) << "a face is no set";
  EXPECT_EQ(err, code::kBadArgument);
  // Neither the refused modes nor the call on the face may have made an attribute set as a side
  // effect.
  EXPECT_EQ(m.find(set.set)->sibling().setData.attributeSet, 0) << "nothing made";

  std::int32_t cls = -1;
  std::array<double, 3> v{};
  std::int32_t detail[6];
  err = 0;
  // The second vector is null here, and the detail array in the next call. A null output pointer
  // must give an error code and not be written through.
  EXPECT_EQ(gt3xe1(mh, singTop, cls, v.data(), nullptr, v.data(), v.data(), detail, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  err = 0;
  EXPECT_EQ(gt3xe1(mh, singTop, cls, v.data(), v.data(), v.data(), v.data(), nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);

  // The number of elements to make comes from the fixture's answer, and one below zero or as high
  // as 1001 is refused before a stack or an element is made.
  for (std::int32_t makes : {-1, 1001}) {
    answers(top).expansion.makes = makes;
    std::int32_t s1 = -1, s2 = -1, s3 = -1, edges = -1, made = -1;
    err = 0;
    EXPECT_EQ(gt3gefa(mh, top, s1, s2, s3, edges, made, err), 1) << makes;
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_EQ(s1 | s2 | s3 | edges | made, 0);
  }
  EXPECT_EQ(host.ledger(), ledger);
}

// --- Resolution -------------------------------------------------------------------------------

// What the two resolutions give in their own orders: t3geskd (flag, working, key, temporary),
// t3gesk1 (flag, base, working, temporary).
struct Resolution {
  // The member order matters for the braced values in the tables: flag, working, key, base,
  // temporary. The -1 defaults differ from the 0 that a service writes for "none".
  std::int32_t flag = -1;
  Id working = -1, key = -1, base = -1, temporary = -1;
};

Resolution byKey(AssociationsFixture& f, Id e) {
  Resolution r;
  EXPECT_EQ(t3geskd(f.mh, e, r.flag, r.working, r.key, r.temporary, f.err), 0);
  // t3geskd has no base output, so the field is set to 0 here to compare equal with the expected
  // value; byBase does the same for the key.
  r.base = 0;
  return r;
}
Resolution byBase(AssociationsFixture& f, Id e) {
  Resolution r;
  EXPECT_EQ(t3gesk1(f.mh, e, r.flag, r.base, r.working, r.temporary, f.err), 0);
  r.key = 0;
  return r;
}

TEST_F(SiblingAssociations, AResolutionSubstitutesWhileItsWorkingElementLives) {
  const Id picked = solid.edges[0], working = solid.edges[1], key = solid.edges[2];
  // The erased element is made before the loop, because the checks below rely on m.lastId() moving
  // only when a service makes something.
  const Id base = solid.edges[3], gone = erasedElement();
  struct Case {
    const char* what;
    model::Substitution given;
    Resolution key, base;  // what each gives (temporary: 1 made, 0 none)
  };
  // The working element decides. If it is erased, the result is zero throughout and no temporary
  // is made, even though type 2 is asked for. If only key and base are erased, the flag stays 1
  // and just those two read 0.
  const Case cases[] = {
      {"nothing set", {}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"substituted",
       {working, key, base, 0, 0},
       {1, working, key, 0, 0},
       {1, working, 0, base, 0}},
      {"with a temporary element",
       {working, key, base, 2, 0},
       {1, working, key, 0, 1},
       {1, working, 0, base, 1}},
      {"a working element erased", {gone, key, base, 2, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"key and base erased",
       {working, gone, gone, 0, 0},
       {1, working, 0, 0, 0},
       {1, working, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    answers(picked).substitution = c.given;
    for (int byBaseFirst = 0; byBaseFirst < 2; ++byBaseFirst) {
      const Resolution& want = byBaseFirst ? c.base : c.key;
      const testing::Ledger before = host.ledger();
      // Taken right before the call, so a temporary made by it must have the id last + 1.
      const Id last = m.lastId();
      const Resolution got = byBaseFirst ? byBase(*this, picked) : byKey(*this, picked);
      const std::string name = std::string(c.what) + (byBaseFirst ? " (t3gesk1)" : " (t3geskd)");
      EXPECT_EQ(got.flag, want.flag) << name;
      EXPECT_EQ(got.working, want.working) << name;
      EXPECT_EQ(got.key, want.key) << name;
      EXPECT_EQ(got.base, want.base) << name;
      if (want.temporary == 0) {
        EXPECT_EQ(got.temporary, 0) << name;
        EXPECT_EQ(m.lastId(), last) << name << ": nothing made";
        EXPECT_EQ(host.ledger(), before) << name;
        continue;
      }
      // A new temporary element of the given type, made for this call.
      EXPECT_EQ(got.temporary, last + 1) << name;
      const model::Element* t = m.find(got.temporary);
      ASSERT_NE(t, nullptr) << name;
      EXPECT_TRUE(t->temporary()) << name;
      EXPECT_EQ(t->type, c.given.temporaryType) << name;
      EXPECT_EQ(t->set(), 0) << name;
      // The expected ledger is the old one with a single temporary added. Comparing the whole
      // ledger also catches a stack or other item made by mistake.
      testing::Ledger made = before;
      ++made.temporaries;
      EXPECT_EQ(host.ledger(), made) << name;
      std::int32_t e = 0;
      // The caller owns the temporary and gives it back here, before the next round takes its own
      // ledger.
      EXPECT_EQ(gidelt(mh, got.temporary, e), 0) << name;
    }
  }
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, EachResolutionMakesItsOwnTemporaryElement) {
  answers(top).substitution = {cylinder, top, top, model::type::kPoint, 1};
  const Resolution first = byKey(*this, top), second = byBase(*this, top);
  EXPECT_NE(first.temporary, 0);
  EXPECT_NE(second.temporary, 0);
  // Both calls answer for the same element with the same settings, yet neither reuses the other's
  // temporary.
  EXPECT_NE(first.temporary, second.temporary);
  EXPECT_EQ(m.find(second.temporary)->subtype, 1);
  // Neither temporary has been given back yet, so both are still counted.
  EXPECT_EQ(host.ledger().temporaries, 2);
}

TEST_F(SiblingAssociations, OutputsMayShareTheStorageOfTheInputs) {
  answers(top).substitution = {cylinder, singTop, solid.solid, 0, 0};
  answers(top).tolerancingOwner = singCylinder;
  std::int32_t e = top, flag = -1, key = -1, temporary = -1;
  // `e` is the input and also receives the working element. A service that cleared its outputs
  // before reading the input would look up element 0 and fail with kNoElement.
  EXPECT_EQ(t3geskd(mh, e, flag, e, key, temporary, err), 0);
  EXPECT_EQ(e, cylinder);
  EXPECT_EQ(key, singTop);
  e = top;
  std::int32_t working = -1;
  // Here the shared output is the base. `e` has to be reset to `top` before each call, as the one
  // before has overwritten it.
  EXPECT_EQ(t3gesk1(mh, e, flag, e, working, temporary, err), 0);
  EXPECT_EQ(e, solid.solid);
  EXPECT_EQ(working, cylinder);
  e = top;
  std::int32_t code = -1;
  EXPECT_EQ(gt3xte(mh, e, e, code, err), 0);
  EXPECT_EQ(e, singCylinder);
  EXPECT_EQ(code, 12);
  e = singTop;
  std::int32_t count = -1;
  EXPECT_EQ(gt3rps2(mh, e, count, e, err), 0);
  // `e` now holds a stack handle instead of an element id; take reads the contents and releases
  // the stack.
  EXPECT_EQ(take(e), Ids{top});
  std::int32_t s = set.set;
  EXPECT_EQ(t3grst2(mh, s, 1, s, err), 0);
  EXPECT_EQ(s, m.find(set.set)->sibling().setData.attributeSet);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheTolerancingOwnerIsGivenWithCode12WhileItLives) {
  const Id edge = solid.edges[0];
  std::int32_t owner = -1, c = -1;
  EXPECT_EQ(gt3xte(mh, edge, owner, c, err), 0);
  EXPECT_EQ(owner, 0);
  EXPECT_EQ(c, 0) << "an element of no tolerancing element";
  answers(edge).tolerancingOwner = singCylinder;
  EXPECT_EQ(gt3xte(mh, edge, owner, c, err), 0);
  EXPECT_EQ(owner, singCylinder);
  EXPECT_EQ(c, 12);
  ASSERT_TRUE(m.erase(singCylinder));
  // The edge was given its owner by id and was not changed since. Once that owner is erased, the
  // service gives 0 for both outputs and still succeeds, so the caller never receives a dead id.
  EXPECT_EQ(gt3xte(mh, edge, owner, c, err), 0);
  EXPECT_EQ(owner, 0);
  EXPECT_EQ(c, 0) << "its tolerancing element was erased";
  EXPECT_EQ(err, 0);
}

// --- Associations -----------------------------------------------------------------------------

TEST_F(SiblingAssociations, AnAssociationIsBuiltFromItsClassZeroTargetsInOrder) {
  const Id a = association({cylinder, top, solid.edges[0]});
  Id link = 0;
  std::int32_t e = 0;
  // This link makes four on the association, but the count expected below is 3, because only class
  // 0 links name its elements.
  ASSERT_EQ(t3glecr(mh, a, 28, solid.solid, link, e), 0) << "a link of another class";
  ASSERT_TRUE(m.erase(solid.edges[0]));
  const testing::Ledger before = host.ledger();
  std::int32_t count = -1, stack = -1;
  EXPECT_EQ(gt3rps2(mh, a, count, stack, err), 0);
  EXPECT_EQ(count, 3);
  testing::Ledger handed = before;
  ++handed.stacks;
  EXPECT_EQ(host.ledger(), handed) << "one new stack, owned by the caller";
  // The erased edge keeps its place as 0 and still counts, so positions in the stack match the
  // order of the links. A caller must be ready to meet a 0 in the list.
  EXPECT_EQ(take(stack), (Ids{cylinder, top, 0})) << "an erased target reads 0";

  // Created directly and without links, unlike those made by association(). With nothing to list,
  // the stack handle is 0 and there is nothing to free.
  const Id none = m.create(model::type::kTolerancing, gdt::kind::kSing);
  EXPECT_EQ(gt3rps2(mh, none, count, stack, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stack, 0) << "no elements: no stack";
  EXPECT_EQ(host.ledger(), before);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheExtentIsTheOneGivenElseTheDerivedClass) {
  auto read = [&](Id e, std::array<std::array<double, 3>, 4>& v, std::array<std::int32_t, 6>& d) {
    // Filled with -1 on each read, so that zeros checked afterwards were written by the service
    // and are not left from an earlier read.
    for (auto& a : v) a.fill(-1);
    d.fill(-1);
    std::int32_t cls = -1;
    EXPECT_EQ(gt3xe1(mh, e, cls, v[0].data(), v[1].data(), v[2].data(), v[3].data(), d.data(), err),
              0);
    return cls;
  };
  std::array<std::array<double, 3>, 4> v;
  std::array<std::int32_t, 6> d;
  EXPECT_EQ(read(singTop, v, d), 2) << "a SING over a plane";
  // A derived answer consists of the class alone; the vectors and the detail words come back as
  // zeros.
  EXPECT_EQ(v, (std::array<std::array<double, 3>, 4>{}));
  EXPECT_EQ(d, (std::array<std::int32_t, 6>{}));
  EXPECT_EQ(read(singCylinder, v, d), 3) << "a SING over a cylinder";
  EXPECT_EQ(read(solid.edges[0], v, d), 0) << "an element the classification does not know";

  model::Extent given;
  // This flag makes the stored extent win over the derived one: the same association that gave
  // class 3 above now gives -6, along with the stored values.
  given.given = true;
  given.classWord = -6;
  // Twelve different numbers, so that two swapped vectors or components would not compare equal.
  given.values = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}};
  given.detail = {2, 0, 1, 0, 0, 5};
  answers(singCylinder).extent = given;
  EXPECT_EQ(read(singCylinder, v, d), -6);
  EXPECT_EQ(v, given.values);
  EXPECT_EQ(d, given.detail);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheFaceAnswerIsTheFixturesWithTheWorkWordZero) {
  std::int32_t work = -1, answer = -1;
  EXPECT_EQ(t3gxged(mh, top, work, 422, answer, err), 0);
  EXPECT_EQ(work, 0);
  EXPECT_EQ(answer, 0);
  answers(top).faceAnswer = 2;
  // Set back to -1 so that the second call has to write the zero itself.
  work = -1;
  EXPECT_EQ(t3gxged(mh, top, work, 422, answer, err), 0);
  EXPECT_EQ(work, 0);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TwoElementsGiveAnExistingAssociationOrTheElementsToBuildOne) {
  const Id e1 = solid.edges[0], e2 = solid.edges[1], e3 = solid.edges[2], e4 = solid.edges[3];
  const Id goneAssociation = association({e1});
  // The association is erased but its id is kept, to be used below as an answer that has gone
  // stale.
  ASSERT_TRUE(m.erase(goneAssociation));
  const Id goneEdge = erasedElement();
  struct Case {
    const char* what;
    Id first, second;
    // Keyed by the second element of the call, so an answer holds for one ordered pair only.
    std::map<Id, model::PairAnswer> pairs;  // on e1
    Ids stack;                              // empty: no stack
    Id association;
  };
  // A live association wins over the elements stored beside it; an erased one is ignored and those
  // elements are used. Erased elements are dropped, so {e3, goneEdge, e4} gives {e3, e4}. Without
  // an entry for the pair the two elements themselves are given, once if they are the same. In the
  // last row e1 is the second element, so its entry for e2 is not used.
  const Case cases[] = {
      {"nothing set", e1, e2, {}, {e1, e2}, 0},
      {"the same element twice", e1, e1, {}, {e1}, 0},
      {"elements given", e1, e2, {{e2, {{e3, e4, e2}, 0}}}, {e3, e4, e2}, 0},
      {"an erased element given", e1, e2, {{e2, {{e3, goneEdge, e4}, 0}}}, {e3, e4}, 0},
      {"an association given", e1, e2, {{e2, {{e3}, singTop}}}, {}, singTop},
      {"an erased association given", e1, e2, {{e2, {{e3}, goneAssociation}}}, {e3}, 0},
      {"set for another second element", e1, e2, {{e3, {{e4}, singTop}}}, {e1, e2}, 0},
      {"set on the second element only", e2, e1, {{e2, {{e3}, singTop}}}, {e2, e1}, 0},
  };
  for (const Case& c : cases) {
    // Assigning the whole map removes the entries of the case before.
    answers(e1).pairs = c.pairs;
    const testing::Ledger before = host.ledger();
    std::int32_t stack = -1, association = -1, word = -1;
    EXPECT_EQ(t3gwedg(mh, c.first, c.second, stack, association, word, err), 0) << c.what;
    EXPECT_EQ(association, c.association) << c.what;
    EXPECT_EQ(word, 0) << c.what;
    // The two outputs exclude each other: with an association there is no stack to free, and
    // without one the caller gets a stack.
    if (c.association != 0) {
      EXPECT_EQ(stack, 0) << c.what;
      EXPECT_EQ(host.ledger(), before) << c.what;
      continue;
    }
    ASSERT_NE(stack, 0) << c.what << ": a new stack owned by the caller";
    testing::Ledger handed = before;
    ++handed.stacks;
    EXPECT_EQ(host.ledger(), handed) << c.what;
    EXPECT_EQ(take(stack), c.stack) << c.what;
  }
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheLinksOfAnyClassComeWithTheirTargetsInTwoNewStacks) {
  Id l1 = 0, l2 = 0, l3 = 0;
  std::int32_t e = 0;
  ASSERT_EQ(t3glecr(mh, singTop, 0, cylinder, l1, e), 0);
  ASSERT_EQ(t3glecr(mh, singTop, 104, solid.edges[0], l2, e), 0);
  ASSERT_EQ(t3glecr(mh, singTop, 104, solid.edges[1], l3, e), 0);
  // The class 0 link that the fixture made to `top`. It is older than l1 and so is expected ahead
  // of it.
  const Id first = m.linksOfClass(singTop, 0).front();
  // The target of l3 goes but the link stays, so class 104 must still give two links, the second
  // with target 0.
  ASSERT_TRUE(m.erase(solid.edges[1]));
  struct Case {
    std::int32_t cls;
    Ids targets;
    Ids links;
  };
  // Targets and links match by position: class 0 pairs `top` with `first` and `cylinder` with l1.
  // Class 7 has no links and gives a count of 0 without making stacks.
  for (const Case& c : {Case{0, {top, cylinder}, {first, l1}},
                        Case{104, {solid.edges[0], 0}, {l2, l3}}, Case{7, {}, {}}}) {
    const testing::Ledger before = host.ledger();
    std::int32_t count = -1, targets = -1, links = -1;
    EXPECT_EQ(gt3xae3(mh, singTop, c.cls, count, targets, links, err), 0) << c.cls;
    EXPECT_EQ(count, static_cast<std::int32_t>(c.targets.size())) << c.cls;
    testing::Ledger handed = before;
    // One stack for targets and one for links, or neither of them when the class has no links.
    handed.stacks += c.targets.empty() ? 0 : 2;
    EXPECT_EQ(host.ledger(), handed) << c.cls;
    EXPECT_EQ(take(targets), c.targets) << c.cls;
    EXPECT_EQ(take(links), c.links) << c.cls;
  }
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheOptionWordIsTheHosts) {
  std::int32_t option = -1;
  gt3xdbr(option);
  EXPECT_EQ(option, 0);
  // Changed between two calls to show that the word is read from the host each time.
  host.optionWord = 3;
  gt3xdbr(option);
  EXPECT_EQ(option, 3);
}

// --- Reference elements -----------------------------------------------------------------------

TEST_F(SiblingAssociations, TheAttributeSetIsFoundOrMadeOnce) {
  std::int32_t a = -1;
  const Id last = m.lastId();
  // Mode 0 only looks. Finding none is a success with 0, and the unchanged last id shows that no
  // element was made.
  EXPECT_EQ(t3grst2(mh, set.set, 0, a, err), 0);
  EXPECT_EQ(a, 0) << "mode 0 makes none";
  EXPECT_EQ(m.lastId(), last);

  EXPECT_EQ(t3grst2(mh, set.set, 1, a, err), 0);
  const Id made = a;
  ASSERT_EQ(made, last + 1);
  const model::Element* s = m.find(made);
  EXPECT_EQ(s->type, model::type::kSet);
  EXPECT_EQ(s->set(), 0) << "outside every set";
  EXPECT_FALSE(s->temporary());
  EXPECT_EQ(m.find(set.set)->sibling().setData.attributeSet, made);
  // Once the set exists the mode makes no difference: both find the same one, and the last id
  // checked below stays where it was.
  for (std::int32_t mode : {1, 0}) {
    EXPECT_EQ(t3grst2(mh, set.set, mode, a, err), 0);
    EXPECT_EQ(a, made) << "mode " << mode;
  }
  EXPECT_EQ(m.lastId(), made) << "made once";

  ASSERT_TRUE(m.erase(made));
  // The set was given an attribute set that is now erased. Mode 0 must answer 0 and not hand out
  // the dead id, and mode 1 then makes a replacement.
  EXPECT_EQ(t3grst2(mh, set.set, 0, a, err), 0);
  EXPECT_EQ(a, 0) << "the attribute set was erased";
  EXPECT_EQ(t3grst2(mh, set.set, 1, a, err), 0);
  EXPECT_GT(a, made) << "a new one in its place";
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheMarkAnswerComesWithANewEmptyStack) {
  // The answer is passed on as it was set, and a stack comes with it even for 0. The caller
  // therefore has to free the stack whatever the answer is.
  for (std::int32_t given : {1, 0, 2}) {
    answers(top).markAnswer = given;
    const testing::Ledger before = host.ledger();
    std::int32_t stack = -1, answer = -1, w1 = -1, w2 = -1;
    EXPECT_EQ(t3gvons(mh, top, singTop, stack, answer, w1, w2, err), 0);
    EXPECT_EQ(answer, given);
    EXPECT_EQ(w1 | w2, 0);
    ASSERT_NE(stack, 0);
    testing::Ledger handed = before;
    ++handed.stacks;
    EXPECT_EQ(host.ledger(), handed);
    EXPECT_EQ(take(stack), Ids{});
  }
  std::int32_t stack = -1, answer = -1, w = -1;
  // No answer was set on the cylinder, so this reads the default of 1. One variable serves for
  // both words, as their values are not looked at here.
  EXPECT_EQ(t3gvons(mh, cylinder, singTop, stack, answer, w, w, err), 0);
  EXPECT_EQ(answer, 1) << "the default";
  take(stack);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, TheVisualisationSettingsAreTheModels) {
  std::int32_t a = -1, b = -1, c = -1, d = -1;
  EXPECT_EQ(t3grnsr(mh, a, b, c, d, err), 0);
  EXPECT_EQ((std::array{a, b, c, d}), (std::array<std::int32_t, 4>{}));
  // Four different values, so that outputs given in the wrong order would show.
  m.visualisation = {1, 3, 5, 2};
  EXPECT_EQ(t3grnsr(mh, a, b, c, d, err), 0);
  EXPECT_EQ((std::array{a, b, c, d}), (std::array<std::int32_t, 4>{1, 3, 5, 2}));
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, AnExpansionHandsOverFourStacksAndWhatItMade) {
  const Id e1 = solid.edges[0], e2 = solid.edges[1], gone = erasedElement();
  struct Case {
    const char* what;
    // The initialisers below are in the order refused, edges, makes.
    model::Expansion given;
    Ids edges;
  };
  const Case cases[] = {
      {"nothing set", {}, {}},
      {"edges", {false, {e1, e2}, 0}, {e1, e2}},
      {"an erased edge", {false, {e1, gone, e2}, 0}, {e1, e2}},
      {"with elements made", {false, {e2}, 3}, {e2}},
  };
  for (const Case& c : cases) {
    answers(top).expansion = c.given;
    const testing::Ledger before = host.ledger();
    const Id last = m.lastId();
    std::int32_t s1 = -1, s2 = -1, s3 = -1, edges = -1, made = -1;
    EXPECT_EQ(gt3gefa(mh, top, s1, s2, s3, edges, made, err), 0) << c.what;
    for (std::int32_t s : {s1, s2, s3, edges}) EXPECT_NE(s, 0) << c.what << ": four new stacks";
    testing::Ledger handed = before;
    // Four stacks come with each successful call, even if they are empty. A fifth lists the
    // elements made and exists only if there are some: with makes = 3 the ledger gains five stacks
    // and three temporaries.
    handed.stacks += c.given.makes > 0 ? 5 : 4;
    handed.temporaries += c.given.makes;
    EXPECT_EQ(host.ledger(), handed) << c.what;
    EXPECT_EQ(take(s1), Ids{}) << c.what;
    EXPECT_EQ(take(s2), Ids{}) << c.what;
    EXPECT_EQ(take(s3), Ids{}) << c.what;
    // An erased edge is left out and not given as 0, so {e1, gone, e2} comes back as {e1, e2}.
    EXPECT_EQ(take(edges), c.edges) << c.what;
    if (c.given.makes == 0) {
      EXPECT_EQ(made, 0) << c.what;
      EXPECT_EQ(m.lastId(), last) << c.what << ": nothing made";
      continue;
    }
    // Only elements made by this call, each temporary and outside every set.
    const Ids listed = take(made);
    // The 3 is the `makes` of the one case that gets this far; a new case with another number
    // would need this line changed. It is an assertion so that the loop does not run over a wrong
    // list.
    ASSERT_EQ(listed.size(), 3u) << c.what;
    for (Id t : listed) {
      EXPECT_GT(t, last) << c.what;
      const model::Element* x = m.find(t);
      ASSERT_NE(x, nullptr) << c.what;
      EXPECT_TRUE(x->temporary()) << c.what;
      EXPECT_EQ(x->set(), 0) << c.what;
      std::int32_t e = 0;
      // Freeing the list does not free the elements in it; each is given back on its own, or the
      // final ledger check would fail.
      EXPECT_EQ(gidelt(mh, t, e), 0);
    }
  }
  // Compared with an empty ledger, not with an earlier one: by now the stacks and temporaries of
  // all four cases have been returned.
  EXPECT_EQ(host.ledger(), testing::Ledger{});
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingAssociations, ARefusedExpansionFailsWith27AndMakesNothing) {
  // Edges and two elements to make are set along with the refusal, so the test fails if the
  // service begins the work before it looks at the refusal.
  answers(top).expansion = {true, {solid.edges[0]}, 2};
  const testing::Ledger before = host.ledger();
  const testing::ModelSnapshot snap = testing::snapshot(m);
  std::int32_t s1 = -1, s2 = -1, s3 = -1, edges = -1, made = -1;
  EXPECT_EQ(gt3gefa(mh, top, s1, s2, s3, edges, made, err), 1);
  EXPECT_EQ(err, kCannotExpand);
  EXPECT_EQ(s1 | s2 | s3 | edges | made, 0);
  EXPECT_EQ(host.ledger(), before);
  EXPECT_EQ(testing::firstDifference(snap, testing::snapshot(m)), "");
}

// --- The snapshot -----------------------------------------------------------------------------

TEST_F(SiblingAssociations, TheSnapshotSeesEveryNewAnswer) {
  struct Change {
    // Has to occur in the text that firstDifference returns, so these strings must follow the
    // wording of the snapshot and not just describe the change.
    const char* field;
    std::function<void(Fixture&)> make;
  };
  const Change changes[] = {
      {"substitution working",
       [](Fixture& f) { f.answers(f.top).substitution.working = f.cylinder; }},
      {"substitution key", [](Fixture& f) { f.answers(f.top).substitution.key = f.cylinder; }},
      {"substitution base", [](Fixture& f) { f.answers(f.top).substitution.base = f.cylinder; }},
      {"substitution temporary type",
       [](Fixture& f) { f.answers(f.top).substitution.temporaryType = 1; }},
      {"substitution temporary subtype",
       [](Fixture& f) { f.answers(f.top).substitution.temporarySubtype = 1; }},
      {"tolerancing owner", [](Fixture& f) { f.answers(f.top).tolerancingOwner = f.singTop; }},
      {"extent given", [](Fixture& f) { f.answers(f.top).extent.given = true; }},
      {"extent class word", [](Fixture& f) { f.answers(f.top).extent.classWord = 2; }},
      {"extent values", [](Fixture& f) { f.answers(f.top).extent.values[3][2] = 0.5; }},
      {"extent detail", [](Fixture& f) { f.answers(f.top).extent.detail[5] = 1; }},
      {"face answer", [](Fixture& f) { f.answers(f.top).faceAnswer = 2; }},
      {"pairs",
       [](Fixture& f) {
         // The entry itself is empty, so the snapshot has to notice that a key was added even
         // though its answer holds nothing.
         f.answers(f.top).pairs[f.cylinder] = {{}, 0};
       }},
      {"mark answer", [](Fixture& f) { f.answers(f.top).markAnswer = 0; }},
      {"expansion refused", [](Fixture& f) { f.answers(f.top).expansion.refused = true; }},
      {"expansion edges", [](Fixture& f) { f.answers(f.top).expansion.edges = {f.cylinder}; }},
      {"expansion makes", [](Fixture& f) { f.answers(f.top).expansion.makes = 1; }},
      {"attribute set",
       [](Fixture& f) { f.m.find(f.set.set)->sibling().setData.attributeSet = f.top; }},
      {"visualisation", [](Fixture& f) { f.m.visualisation[2] = 4; }},
  };
  for (const Change& c : changes) {
    // A new fixture for each change, so that the difference found can come only from this one.
    AssociationsFixture f;
    const testing::ModelSnapshot before = testing::snapshot(f.m);
    c.make(f);
    const testing::ModelSnapshot after = testing::snapshot(f.m);
    EXPECT_NE(after, before) << c.field;
    // Unequal snapshots are not enough: the reported difference has to name the changed field, or
    // a failing test elsewhere would point to the wrong place.
    EXPECT_NE(testing::firstDifference(before, after).find(c.field), std::string::npos)
        << c.field << ": " << testing::firstDifference(before, after);
  }
  // A pair answer's association and elements are compared too.
  AssociationsFixture f;
  f.answers(f.top).pairs[f.cylinder] = {{f.top}, 0};
  const testing::ModelSnapshot before = testing::snapshot(f.m);
  f.answers(f.top).pairs[f.cylinder].association = f.singTop;
  EXPECT_NE(testing::snapshot(f.m), before);
  // The association is back to 0, so compared with `before` only the element list differs:
  // {cylinder} in place of {top}.
  f.answers(f.top).pairs[f.cylinder] = {{f.cylinder}, 0};
  EXPECT_NE(testing::snapshot(f.m), before);
}

}  // namespace
}  // namespace minihost::svc
