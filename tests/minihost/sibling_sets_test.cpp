// Calls the sibling's set, component, geometry, mode-word and kept-text services directly.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::SurfaceKind;
using model::Id;
using Ids = std::vector<Id>;

// The box with a hole, a SING association over the cylinder and a tolerancing set owning it.
struct SetsFixture : HoledBoxFixture {
  // Both members stay empty until the constructor body runs, because the association can only be
  // made once HoledBoxFixture has built the solid.
  Id sing = 0;
  testing::ToleranceSet set;

  // The order matters: the association comes first because its id is handed to addToleranceSet as
  // the element the new set owns.
  SetsFixture() {
    sing = association(gdt::kind::kSing, {cylinder});
    // The tests read these arguments back: 80 as the third text style integer, the two faces as
    // the reference planes in this order, and sing as an element whose owning set is this one.
    set = testing::addToleranceSet(m, 80, {top, solid.faces.front()}, {sing});
  }
};

// GoogleTest builds a new object for each test, so what one test erases or overrides does not
// reach the next.
class SiblingSets : public ::testing::Test, public SetsFixture {};

// A plain TEST without the fixture, since provides is asked by name alone. EXPECT rather than
// ASSERT lets one run list every name that is not provided.
TEST(SiblingSetsRegistry, EveryServiceOfTheseFamiliesIsLive) {
  for (const char* name :
       {"gt3qpe", "t3grstp", "t3grtsi", "gt3rpl", "gt3rcs", "gt3rtp", "asgusd", "gt3xeg", "gt3weg",
        "t3gqcvc", "t3gqedg", "t3grthv", "gt3xsa", "t3gqceg", "t3grrm2", "t3gmrm2", "t3gmad3"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- Tolerancing sets -------------------------------------------------------------------------

TEST_F(SiblingSets, TheOwningSetIsTheOneTheElementWasGivenWhileItLives) {
  // Starting at -1 separates a written 0, meaning no owning set, from an output the service did
  // not touch.
  Id owning = -1;
  EXPECT_EQ(gt3qpe(mh, sing, owning, err), 0);
  EXPECT_EQ(owning, set.set);
  // top is one of the set's reference planes, yet it has no owner: being listed as a plane does
  // not put an element in the set.
  EXPECT_EQ(gt3qpe(mh, top, owning, err), 0);
  EXPECT_EQ(owning, 0) << "an element in no tolerancing set";
  EXPECT_EQ(gt3qpe(mh, set.status, owning, err), 0);
  EXPECT_EQ(owning, set.set) << "a status element belongs to its set";
  // The status element is now given explicitly to a second set. That ownership wins over its tie
  // to the set it serves.
  const testing::ToleranceSet other = testing::addToleranceSet(m, 0, {}, {set.status});
  EXPECT_EQ(gt3qpe(mh, set.status, owning, err), 0);
  EXPECT_EQ(owning, other.set) << "unless it was given another";
  // Only the set goes; sing itself stays alive. An owner that no longer lives therefore reads as 0
  // with status 0, not as a failure.
  ASSERT_TRUE(m.erase(set.set));
  EXPECT_EQ(gt3qpe(mh, sing, owning, err), 0);
  EXPECT_EQ(owning, 0) << "the set was erased";
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, ElementArgumentsThatNameNoLiveElementFailWithTheHostCode) {
  const Id erased = m.create(model::type::kPoint, 0);
  ASSERT_TRUE(m.erase(erased));
  // Taken after the set-up and before the calls, so the comparison at the end shows whether a
  // refused call created an element on the way.
  const Id last = m.lastId();
  // Three ways to be invalid: no id, an id whose element was erased, and an id beyond the last one
  // handed out.
  for (Id bad : {Id{0}, erased, last + 5}) {
    Id out = 0;
    // The outputs are shared between the calls because only the status and the code are compared;
    // their values do not matter here.
    std::int32_t flag = 0, n = 0, stack = 0, k = 0, w = 0;
    double g[3][3];
    char font[8];
    std::int32_t style[3];
    struct Call {
      const char* name;
      int status;
      std::int32_t err;
    };
    // Each service gets its own error variable starting at 0, so a code left by one call cannot
    // pass for the code of another.
    auto call = [&](const char* name, auto f) {
      std::int32_t e = 0;
      const int status = f(e);
      return Call{name, status, e};
    };
    // The list is complete before the loop body starts, so all these services have run by the time
    // the first result is checked.
    for (const Call& c : {
             call("gt3qpe", [&](std::int32_t& e) { return gt3qpe(mh, bad, out, e); }),
             call("t3grstp", [&](std::int32_t& e) { return t3grstp(mh, bad, 1, out, e); }),
             call("t3grtsi",
                  [&](std::int32_t& e) {
                    return t3grtsi(mh, bad, gdt::Text(font, 8), style, w, w, w, w, e);
                  }),
             call("gt3rpl", [&](std::int32_t& e) { return gt3rpl(mh, bad, stack, e); }),
             call("gt3rcs", [&](std::int32_t& e) { return gt3rcs(mh, bad, 0, n, stack, e); }),
             call("gt3rtp", [&](std::int32_t& e) { return gt3rtp(mh, bad, "        ", k, e); }),
             call(
                 "gt3xeg",
                 [&](std::int32_t& e) { return gt3xeg(mh, bad, k, w, w, w, g[0], g[1], g[2], e); }),
             call("gt3weg", [&](std::int32_t& e) { return gt3weg(mh, bad, 0, 0, stack, w, e); }),
             call("t3gqcvc", [&](std::int32_t& e) { return t3gqcvc(mh, bad, flag, e); }),
             call("t3gqedg", [&](std::int32_t& e) { return t3gqedg(mh, bad, flag, w, w, e); }),
             call("gt3xsa", [&](std::int32_t& e) { return gt3xsa(mh, bad, flag, e); }),
             call("t3gmad3", [&](std::int32_t& e) { return t3gmad3(mh, bad, "AB", 2, e); }),
         }) {
      EXPECT_EQ(c.status, 1) << c.name << " on " << bad;
      EXPECT_EQ(c.err, code::kNoElement) << c.name << " on " << bad;
    }
    // t3grthv is called apart from the list and reports into the fixture's err, which has to go
    // back to 0 below; otherwise the next id would pass on the code left by this one.
    double value = 0;
    EXPECT_EQ(t3grthv(mh, bad, k, k, k, value, err), 1);
    EXPECT_EQ(err, code::kNoElement);
    err = 0;
  }
  EXPECT_EQ(m.lastId(), last) << "nothing created";
}

TEST_F(SiblingSets, TheStatusElementIsFoundInModeZeroAndMadeOnceInModeOne) {
  // Created straight in the model, so unlike the fixture's set it starts without a status element.
  const Id bare = m.create(model::type::kSet, 0);
  Id status = -1;
  EXPECT_EQ(t3grstp(mh, bare, 0, status, err), 0);
  EXPECT_EQ(status, 0) << "mode 0 creates nothing";
  // Taken after the mode 0 call, so the difference found below can only come from the mode 1 call.
  const testing::ModelSnapshot before = testing::snapshot(m);
  EXPECT_EQ(t3grstp(mh, bare, 1, status, err), 0);
  // ASSERT, because the steps below look the element up by this id.
  ASSERT_NE(status, 0);
  EXPECT_NE(testing::snapshot(m), before) << "the snapshot takes the new status element";
  const model::Element* made = m.find(status);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type, model::type::kSet) << "a host set, which later callers create in";
  EXPECT_EQ(made->set(), 0);
  // Once the element exists the mode makes no difference: 0 finds it and 1 returns the same one
  // rather than a second.
  for (std::int32_t mode : {0, 1}) {
    Id again = 0;
    EXPECT_EQ(t3grstp(mh, bare, mode, again, err), 0);
    EXPECT_EQ(again, status) << "mode " << mode;
  }
  // An element created in it is walked as a member.
  const Id member = m.create(model::type::kPoint, 0, status);
  EXPECT_EQ(m.find(status)->firstMember(), member);
  // Erased, it is no status element any more; mode 1 makes another.
  ASSERT_TRUE(m.erase(status));
  // The set must not go on answering with the id of its erased status element.
  EXPECT_EQ(t3grstp(mh, bare, 0, status, err), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t3grstp(mh, bare, 1, status, err), 0);
  // member was created after the first status element, so an id above it proves that a new element
  // was made and the old id was not handed out again.
  EXPECT_GT(status, member);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, ASetMadeWithoutStatusElementHasNoneUntilModeOne) {
  // The last argument leaves out the status element; the set still owns top.
  const testing::ToleranceSet bare = testing::addToleranceSet(m, 0, {}, {top}, false);
  EXPECT_EQ(bare.status, 0);
  Id owning = 0, status = -1;
  EXPECT_EQ(gt3qpe(mh, top, owning, err), 0);
  EXPECT_EQ(owning, bare.set);
  // The set found by gt3qpe is passed on, so the two services are used as a chain: element to set,
  // then set to status element.
  EXPECT_EQ(t3grstp(mh, owning, 0, status, err), 0);
  EXPECT_EQ(status, 0);
  std::array<std::int32_t, 3> style{};
  std::int32_t w = 0;
  char font[8];
  EXPECT_EQ(t3grtsi(mh, bare.set, gdt::Text(font, 8), style.data(), w, w, w, w, err), 0);
  // A stored percentage of 0 is a value in its own right. The 100 for full size belongs to a set
  // that has no style at all.
  EXPECT_EQ(style[2], 0) << "the percentage as given, 0 too";
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, TheStatusElementServiceRefusesAModeOrASetItDoesNotKnow) {
  Id status = -1;
  // Only modes 0 and 1 exist. The set is valid here, so the mode alone causes the refusal.
  EXPECT_EQ(t3grstp(mh, set.set, 2, status, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // Reset so that the next check sees a code written by the next call.
  err = 0;
  EXPECT_EQ(t3grstp(mh, top, 1, status, err), 1) << "a face is no set";
  EXPECT_EQ(err, code::kBadArgument);
  // status began at -1, so the 0 shows that a refusal also clears the output.
  EXPECT_EQ(status, 0);
}

TEST_F(SiblingSets, TheTextStyleIsTheSetsAlsoThroughItsStatusElement) {
  for (Id through : {set.set, set.status}) {
    char font[8];
    // Filled with a visible character, so the eight blanks expected below must have been written
    // by the service.
    std::memset(font, '#', sizeof font);
    // The fourth integer is a guard behind the group of three; its -9 has to survive the call.
    std::array<std::int32_t, 4> style{-1, -1, -1, -9};
    std::int32_t w[4] = {-1, -1, -1, -1};
    EXPECT_EQ(t3grtsi(mh, through, gdt::Text(font, 8), style.data(), w[0], w[1], w[2], w[3], err),
              0);
    EXPECT_EQ(std::string(font, 8), std::string(8, ' '));
    EXPECT_EQ(style[2], 80) << "the third integer is the percentage";
    EXPECT_EQ(style[3], -9) << "written past the group of three";
    // Each word started at -1, and the bitwise OR is 0 only if all four are 0, so one check covers
    // them all.
    EXPECT_EQ(w[0] | w[1] | w[2] | w[3], 0);
  }
  const Id plain = m.create(model::type::kSet, 0);
  std::array<std::int32_t, 3> style{};
  std::int32_t w = 0;
  char font[8];
  EXPECT_EQ(t3grtsi(mh, plain, gdt::Text(font, 8), style.data(), w, w, w, w, err), 0);
  EXPECT_EQ(style[2], 100) << "a set with no style set keeps full size";
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, TheReferencePlanesComeInOrderWithoutTheErasedOnes) {
  std::int32_t planes = -1;
  EXPECT_EQ(gt3rpl(mh, set.set, planes, err), 0);
  // take returns the items and also releases the stack, so each handle can be taken once.
  EXPECT_EQ(take(planes), (Ids{top, solid.faces.front()}));
  // The erased plane drops out and the rest close up: {top, front} becomes {front}, with no 0 left
  // in its place.
  ASSERT_TRUE(m.erase(top));
  EXPECT_EQ(gt3rpl(mh, set.set, planes, err), 0);
  EXPECT_EQ(take(planes), (Ids{solid.faces.front()}));
  // planes still holds the handle released above, so the 0 must come from this call.
  EXPECT_EQ(gt3rpl(mh, m.create(model::type::kSet, 0), planes, err), 0);
  EXPECT_EQ(planes, 0) << "no planes: no stack";
  EXPECT_EQ(err, 0);
}

// --- Components, keyed values, presence in a stack --------------------------------------------

TEST_F(SiblingSets, ComponentsUnderAKeyFollowTheAssociation) {
  const Id face2 = top;
  const Id singTwo = association(gdt::kind::kSing, {face2, solid.faces.back()});
  const Id point = m.create(model::type::kPoint, 0);
  // A two-sided association with one side that is itself an association and one that is a plain
  // point, so the keys can be told apart by whether they resolve the first side.
  const Id twoSided = association(20, {sing, point});
  const Id given = association(20, {sing});
  // Components set for key 5 do not follow from the PointedSet, which holds only sing.
  ASSERT_TRUE(m.setComponents(given, 5, {point, top}));
  struct Case {
    const char* what;
    Id element;
    std::int32_t key;
    Ids expected;
  };
  // For the two-sided element, keys 1 and 2 give the sides as they are, {sing, point}. Keys 0 and
  // 21 go one step further: sing is replaced by its face, giving {cylinder, point}, while the
  // point stands for itself.
  for (const Case& c : std::vector<Case>{
           {"SING key 0: its faces", singTwo, 0, {face2, solid.faces.back()}},
           {"SING key 1: its faces", singTwo, 1, {face2, solid.faces.back()}},
           {"SING key 2: none", singTwo, 2, {}},
           {"two-sided key 1: its sides", twoSided, 1, {sing, point}},
           {"two-sided key 2: its sides", twoSided, 2, {sing, point}},
           {"two-sided key 0: the sides' faces", twoSided, 0, {cylinder, point}},
           {"two-sided key 21: the sides' faces", twoSided, 21, {cylinder, point}},
           {"a key a fixture set", given, 5, {point, top}},
           {"an unset other key", given, 7, {}},
           {"not an association", top, 0, {}},
       }) {
    std::int32_t count = -1, stack = -1;
    EXPECT_EQ(gt3rcs(mh, c.element, c.key, count, stack, err), 0) << c.what;
    EXPECT_EQ(count, static_cast<std::int32_t>(c.expected.size())) << c.what;
    EXPECT_EQ(take(stack), c.expected) << c.what;
  }
  // Erased only after the table has run, since several rows expect the point. Key 5 then shrinks
  // from {point, top} to {top}, and the count follows the stack.
  ASSERT_TRUE(m.erase(point));
  std::int32_t count = 0, stack = 0;
  EXPECT_EQ(gt3rcs(mh, given, 5, count, stack, err), 0);
  EXPECT_EQ(take(stack), (Ids{top})) << "an erased component is left out";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, AKeyedValueIsZeroUnlessSetAndKeysCompareWithoutTrailingBlanks) {
  // The model holds keys without trailing blanks, so a key of eight blanks is looked up as the
  // empty one.
  m.find(sing)->sibling().keyedValues[""] = 7;
  m.find(sing)->sibling().keyedValues["AB"] = 3;
  struct Case {
    Id element;
    std::string_view key;
    std::int32_t expected;
  };
  // "AB" matches with or without its padding, but "ABC" does not match "AB": only trailing blanks
  // are ignored. A key that is not set gives 0 with status 0.
  for (const Case& c : std::vector<Case>{{sing, "        ", 7},
                                         {sing, "AB      ", 3},
                                         {sing, "AB", 3},
                                         {sing, "ABC     ", 0},
                                         {top, "        ", 0}}) {
    std::int32_t value = -1;
    EXPECT_EQ(gt3rtp(mh, c.element, gdt::TextIn(c.key), value, err), 0) << c.key;
    EXPECT_EQ(value, c.expected) << "'" << c.key << "' on " << c.element;
  }
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, APresenceTestReadsTheStackAndLeavesItAsItIs) {
  // The 0 in the middle is deliberate: the search must go on past it to find 12.
  const std::int32_t h = stackOf({4, 9, 0, 12});
  for (auto [element, expected] :
       std::vector<std::pair<Id, std::int32_t>>{{9, 1}, {12, 1}, {5, 0}}) {
    std::int32_t flag = -1;
    EXPECT_EQ(asgusd(h, element, flag, err), 0);
    EXPECT_EQ(flag, expected) << element;
  }
  // Compares the contents after three searches and releases the stack, which sets up the refusal
  // below.
  EXPECT_EQ(take(h), (Ids{4, 9, 0, 12}));
  std::int32_t flag = 0;
  EXPECT_EQ(asgusd(h, 9, flag, err), 1) << "a released stack";
  EXPECT_EQ(err, code::kBadHandle);
  err = 0;
  // This stack is live but made with another item length, so the code is kBadArgument; kBadHandle
  // is for a handle that no longer leads to a stack.
  EXPECT_EQ(asgusd(host.newStack(8), 9, flag, err), 1) << "not a stack of elements";
  EXPECT_EQ(err, code::kBadArgument);
}

// --- Geometry ---------------------------------------------------------------------------------

struct Geometry {
  std::int32_t kind = -1, words[3] = {-1, -1, -1};
  // g has no starting values, so the tests read only entries that the kind returned is expected to
  // fill.
  double g[3][3];
};

TEST_F(SiblingSets, KindAndGeometryComeFromTheKernel) {
  // The lambda checks the status itself; err is checked once, at the end of the test.
  auto read = [&](Id e) {
    Geometry r;
    EXPECT_EQ(
        gt3xeg(mh, e, r.kind, r.words[0], r.words[1], r.words[2], r.g[0], r.g[1], r.g[2], err), 0);
    return r;
  };
  // For kind 2 the first triple is a point of the plane and the second its normal.
  const Geometry plane = read(top);
  EXPECT_EQ(plane.kind, 2);
  EXPECT_EQ(plane.words[0], 1);
  EXPECT_DOUBLE_EQ(plane.g[0][2], 40.0) << "a point of the top plane";
  EXPECT_DOUBLE_EQ(plane.g[1][2], 1.0) << "its outward normal";
  // The association gives the same answer as the face it points at, so both run through the same
  // checks. For kind 3 the triples are a point on the axis, its direction, and the radius in the
  // first place of the third.
  for (Id e : {cylinder, sing}) {
    const Geometry axis = read(e);
    EXPECT_EQ(axis.kind, 3) << e;
    EXPECT_EQ(axis.words[1], 1);
    EXPECT_DOUBLE_EQ(axis.g[0][0], 50.0);
    EXPECT_DOUBLE_EQ(axis.g[0][1], 30.0);
    // The absolute value allows either sense of the axis, up or down z.
    EXPECT_NEAR(std::abs(axis.g[1][2]), 1.0, 1e-12) << "along z";
    EXPECT_DOUBLE_EQ(axis.g[2][0], 10.0) << "the radius";
  }
  const Id hostPlane = testing::addPlaneElement(m, testing::planeFrame({1, 2, 3}, {0, 1, 0}));
  const Geometry given = read(hostPlane);
  EXPECT_EQ(given.kind, 2) << "a host plane with its point and normal";
  EXPECT_EQ((std::vector<double>{given.g[0][0], given.g[0][1], given.g[0][2], given.g[1][0],
                                 given.g[1][1], given.g[1][2]}),
            (std::vector<double>{1, 2, 3, 0, 1, 0}));
  // Lack of geometry is an answer, not an error: kind 0 with status 0.
  EXPECT_EQ(read(m.create(model::type::kPlane, 0)).kind, 0) << "a plane without geometry";
  const Geometry none = read(solid.edges.front());
  EXPECT_EQ(none.kind, 0) << "an edge has no axis or plane";
  EXPECT_EQ(none.words[0] | none.words[1] | none.words[2], 0);
  // The kind, three words, then nine reals that are split into the triples in order: g[0] is 1, 2,
  // 3, g[1] is 0, 0, 1 and g[2] is 7, 0, 0. Hence the 1, 1 and 7 checked below.
  m.find(sing)->sibling().answers.geometry = {6, {1, 0, 1}, {1, 2, 3, 0, 0, 1, 7, 0, 0}};
  const Geometry stated = read(sing);
  EXPECT_EQ(stated.kind, 6) << "geometry a fixture states comes before the kernel's";
  EXPECT_EQ((std::vector<std::int32_t>{stated.words[0], stated.words[1], stated.words[2]}),
            (std::vector<std::int32_t>{1, 0, 1}));
  EXPECT_EQ((std::vector<double>{stated.g[0][0], stated.g[1][2], stated.g[2][0]}),
            (std::vector<double>{1, 1, 7}));
  EXPECT_EQ(read(cylinder).kind, 3) << "the face under it still answers from the kernel";
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, TheGeometricElementsFollowThePointedSet) {
  const Id gone = m.create(model::type::kPoint, 0);
  const Id twoSided = association(20, {sing, top, gone});
  // Erased only after the association points at it, so the PointedSet still has an entry for an
  // element that no longer lives.
  ASSERT_TRUE(m.erase(gone));
  std::int32_t stack = -1, scratch = -1;
  EXPECT_EQ(gt3weg(mh, twoSided, 0, 0, stack, scratch, err), 0);
  EXPECT_EQ(take(stack), (Ids{cylinder, top}))
      << "a SING side gives its face, an erased item nothing";
  EXPECT_EQ(scratch, 0);
  EXPECT_EQ(gt3weg(mh, top, 0, 0, stack, scratch, err), 0);
  EXPECT_EQ(take(stack), Ids{top}) << "an element that is no TolerancingElement gives itself";
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, TheCurveEdgeAndThreadAnswersAreTheKernelsOrAFixtures) {
  std::int32_t flag = -1, e1 = -1, e2 = -1;
  EXPECT_EQ(t3gqedg(mh, solid.edges.front(), flag, e1, e2, err), 0);
  EXPECT_EQ(flag, 1) << "an edge of a solid";
  // Both bounding edges started at -1, so an OR of 0 means that both were written as 0.
  EXPECT_EQ(e1 | e2, 0);
  EXPECT_EQ(t3gqedg(mh, solid.vertices.front(), flag, e1, e2, err), 0);
  EXPECT_EQ(flag, 1) << "a vertex of a solid";
  EXPECT_EQ(t3gqedg(mh, top, flag, e1, e2, err), 0);
  EXPECT_EQ(flag, 0) << "a face";
  // The element has the edge type, but there is no kernel edge behind it: the type alone does not
  // earn the flag.
  EXPECT_EQ(t3gqedg(mh, m.create(geometry::kEdgeType, 0), flag, e1, e2, err), 0);
  EXPECT_EQ(flag, 0) << "an edge the kernel did not make";
  // The reference stays in use down to the end of the test; no element is created or erased
  // meanwhile. Writing through it changes what the services answer for top from then on.
  model::SiblingAnswers& a = m.find(top)->sibling().answers;
  a.edgeFlag = 1;
  a.boundingEdges = {solid.edges[0], solid.edges[1]};
  EXPECT_EQ(t3gqedg(mh, top, flag, e1, e2, err), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(e1, solid.edges[0]);
  EXPECT_EQ(e2, solid.edges[1]);

  std::int32_t closed = -1;
  EXPECT_EQ(t3gqcvc(mh, top, closed, err), 0);
  EXPECT_EQ(closed, 0);
  // The flag set for the edge answer did not make the curve closed: each service reads its own
  // field.
  a.closedCurve = 1;
  EXPECT_EQ(t3gqcvc(mh, top, closed, err), 0);
  EXPECT_EQ(closed, 1);

  std::int32_t thread = -1, reference = -1, defined = -1;
  double value = -1;
  EXPECT_EQ(t3grthv(mh, top, thread, reference, defined, value, err), 0);
  EXPECT_EQ(thread | reference | defined, 0);
  // The fields in order are thread, reference, defined and value, matching the outputs of t3grthv.
  a.thread = {cylinder, top, 1, 1.5};
  EXPECT_EQ(t3grthv(mh, top, thread, reference, defined, value, err), 0);
  EXPECT_EQ(thread, cylinder);
  EXPECT_EQ(reference, top);
  EXPECT_EQ(defined, 1);
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_EQ(err, 0);
}

// gt3xsa: a TolerancingElement over surfaces, faces, skins and faces of a solid, or over
// associations that are surface associations themselves, or one of a negative class word (a
// display record); nothing else. A fixture's answer comes first, also for an item.
TEST_F(SiblingSets, SurfaceAssociationFollowsTheRuleAndAFixture) {
  const auto made = [&](std::int32_t type) { return m.create(type, 0); };
  const Id point = made(model::type::kPoint), plane = made(model::type::kPlane);
  const Id onFace = association({made(model::type::kFace)});
  const Id onPoint = association({point});
  // Each gets an answer opposite to what the rule yields: over a point would be 0, over a solid's
  // face 1. The stated answer also counts when the element is an item of another association, as
  // the TTRS row over overridden shows.
  const Id overridden = association({point}), refused = association({top});
  m.find(overridden)->sibling().answers.surfaceAssociation = 1;
  m.find(refused)->sibling().answers.surfaceAssociation = 0;
  // Its item is a curve, so the rule on items alone would give 0; the negative class word makes it
  // 1.
  const Id display = association({made(3)});
  m.find(display)->sibling().counters.classWord = -2;
  const Id old = m.create(model::type::kTolerancingOld, gdt::kind::kSing);
  ASSERT_TRUE(m.setPointedSet(old, {top}));
  const Id gone = made(model::type::kFace), onGone = association({gone});
  ASSERT_TRUE(m.erase(gone));
  // a points at b and b at a, once a is pointed away from top. The test has to come to an end and
  // answer 0, as no surface is reached.
  const Id a = association({top}), b = association({a});
  ASSERT_TRUE(m.setPointedSet(a, {b}));  // a cycle
  struct Case {
    const char* what;
    Id element;
    std::int32_t flag;
  };
  // One item that does not qualify is enough for 0, as with a face and a point. An empty
  // PointedSet also gives 0, so having no unsuitable item is not sufficient.
  const Case cases[] = {
      {"over the face of a solid", sing, 1},
      {"over a face", onFace, 1},
      {"over a surface", association({made(model::type::kSurface)}), 1},
      {"over a skin", association({made(model::type::kSkin)}), 1},
      {"over a face and a skin", association({top, made(model::type::kSkin)}), 1},
      {"of host type 40", old, 1},
      {"a TTRS over two of them", association(gdt::kind::kTtrs, {sing, onFace}), 1},
      {"a display record over a curve", display, 1},
      {"over a point", onPoint, 0},
      {"over a plane element", association({plane}), 0},
      {"over a line", association({made(2)}), 0},
      {"over a reference", association({made(model::type::kReference)}), 0},
      {"over a face and a point", association({top, point}), 0},
      {"over an erased face", onGone, 0},
      {"with an empty PointedSet", association({}), 0},
      {"a TTRS over one of them and one over a point",
       association(gdt::kind::kTtrs, {sing, onPoint}), 0},
      {"a face itself", top, 0},
      {"in a cycle", a, 0},
      {"over a point, answering 1 by a fixture", overridden, 1},
      {"a TTRS over that one", association(gdt::kind::kTtrs, {onFace, overridden}), 1},
      {"over a face, answering 0 by a fixture", refused, 0},
  };
  for (const Case& c : cases) {
    std::int32_t flag = -1;
    EXPECT_EQ(gt3xsa(mh, c.element, flag, err), 0) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
    // The service and the function called directly on the model must agree in each case.
    EXPECT_EQ(sibling::isSurfaceAssociation(m, c.element), c.flag == 1) << c.what;
  }
  EXPECT_EQ(err, 0);
}

TEST_F(SiblingSets, ThePointedSetAnswerIs1UnlessAFixtureSaysOtherwise) {
  std::int32_t answer = -1;
  EXPECT_EQ(t3gqceg(1, 2, 220, 1, 2, 6, 0, answer, err), 0);
  EXPECT_EQ(answer, 1);
  // The arguments stay the same, so only this host field can have changed the answer.
  host.pointedSetAnswer = 0;
  EXPECT_EQ(t3gqceg(1, 2, 220, 1, 2, 6, 0, answer, err), 0);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(err, 0);
}

// --- Mode word and kept text ------------------------------------------------------------------

TEST_F(SiblingSets, TheModeWordSwitchesToTheOtherSignAndBack) {
  // Zero counts as non-negative, so the switch maps n to -1 - n and not to -n: 0 becomes -1, 5
  // becomes -6, -1 becomes 0 and -7 becomes 6. Applied twice it gives n back.
  for (std::int32_t start : {0, 5, -1, -7}) {
    host.siblingModeWord = start;
    std::int32_t first = 99, second = 99, third = 99;
    t3grrm2(first);
    t3gmrm2();
    t3grrm2(second);
    t3gmrm2();
    t3grrm2(third);
    EXPECT_EQ(first, start);
    EXPECT_EQ(second, -1 - start);
    EXPECT_NE(first >= 0, second >= 0) << "a switch crosses 0 for " << start;
    EXPECT_EQ(third, start) << "two switches restore " << start;
  }
}

TEST_F(SiblingSets, AKeptTextHoldsUpToEightyCharactersAndReplacesTheLast) {
  const std::string eighty(80, 'x');
  EXPECT_EQ(t3gmad3(mh, sing, gdt::TextIn(eighty), 80, err), 0);
  EXPECT_EQ(m.find(sing)->sibling().keptText, eighty);
  // Only the first seven characters are kept, so the two blanks after the text do not get in.
  EXPECT_EQ(t3gmad3(mh, sing, "HOLE 10  ", 7, err), 0);
  EXPECT_EQ(m.find(sing)->sibling().keptText, "HOLE 10");
  EXPECT_EQ(t3gmad3(mh, sing, "", 0, err), 0);
  EXPECT_EQ(m.find(sing)->sibling().keptText, "");
  EXPECT_EQ(err, 0);
  const std::string longer(81, 'y');
  // Refused are 81 characters, a length greater than the text passed, and a negative length.
  // Length 0 is valid and stores an empty text, as above.
  for (auto [text, length] : std::vector<std::pair<std::string_view, std::int32_t>>{
           {longer, 81}, {"AB", 3}, {"AB", -1}}) {
    err = 0;
    EXPECT_EQ(t3gmad3(mh, sing, gdt::TextIn(text), length, err), 1) << length;
    EXPECT_EQ(err, code::kBadArgument);
  }
  EXPECT_EQ(m.find(sing)->sibling().keptText, "") << "a refused text keeps the last";
}

TEST_F(SiblingSets, TheSnapshotTakesTheSiblingsSetDataAndAnswers) {
  const testing::ModelSnapshot before = testing::snapshot(m);
  std::int32_t err2 = 0;
  EXPECT_EQ(t3gmad3(mh, top, "A", 1, err2), 0);
  const testing::ModelSnapshot withText = testing::snapshot(m);
  EXPECT_NE(withText, before);
  // The description of the first difference must name what changed, so that a failing snapshot
  // comparison tells where to look.
  EXPECT_NE(testing::firstDifference(before, withText).find("kept text"), std::string::npos);
  m.find(top)->sibling().answers.closedCurve = 1;
  EXPECT_NE(testing::snapshot(m), withText);
  const testing::ModelSnapshot withAnswer = testing::snapshot(m);
  // Replaces the fixture's two planes by one, a change to the set and not to top.
  ASSERT_TRUE(m.setReferencePlanes(set.set, {top}));
  EXPECT_NE(testing::firstDifference(withAnswer, testing::snapshot(m)).find("reference planes"),
            std::string::npos);
}

}  // namespace
}  // namespace minihost::svc
