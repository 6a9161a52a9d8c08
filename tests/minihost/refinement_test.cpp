// The sibling's refined classification, feature-of-size test, component check, RelationCode,
// class and relation words with the ordering pair, and datum references, with the model state
// behind them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

namespace fx = testing;
using model::Id;
using Ids = std::vector<Id>;

TEST(RefinementRegistry, EveryServiceIsLive) {
  for (const char* name :
       {"t3grsct", "t3grsc1", "gt3qfs", "gt3vcf1", "t3grta3", "t3grtas", "gt3rrf"})
    EXPECT_TRUE(provides(name)) << name;
}

// t3grsc1's words, in its order, and t3grsct's share of them.
struct Refined {
  // The zero defaults are the words of an element without an override, apart from the association
  // word, so a test sets just the words it expects to differ.
  std::int32_t modifier = 0, associationWord = 0, otherCode = 0, caseOut = 0;
  std::array<std::int32_t, 2> sizeFlags{};
  std::int32_t variant = 0;
  friend bool operator==(const Refined&, const Refined&) = default;
  // The test framework prints a failed comparison through this operator, so a mismatch shows the
  // words by name and not as raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Refined& r) {
    return os << "{modifier " << r.modifier << ", K " << r.associationWord << ", C " << r.otherCode
              << ", case " << r.caseOut << ", F " << r.sizeFlags[0] << "," << r.sizeFlags[1]
              << ", V " << r.variant << "}";
  }
};

// A part with a cylindrical hole (the hole part of the fixtures) and the services' common
// arguments.
class Refinement : public ::testing::Test, public HostFixture {
 protected:
  // The base class is constructed before this member, so host is ready when the part is added to
  // it.
  fx::HolePart part = fx::addHolePart(host);

  // t3grsc1 of `e`; t3grsct must give the same modifier and case, and work word 0.
  Refined refine(Id e, std::int32_t featureCase = 1) {
    Refined r;
    // The other words of r start at 0, which is also a common answer. The flags start at -1, so a
    // service that leaves them unwritten fails the comparison.
    r.sizeFlags = {-1, -1};
    EXPECT_EQ(t3grsc1(mh, e, featureCase, r.modifier, r.associationWord, r.otherCode, r.caseOut,
                      r.sizeFlags.data(), r.variant, err),
              0);
    // t3grsct writes into its own variables, preset to -1, so agreement with t3grsc1 cannot come
    // from values left over from the first call.
    std::int32_t modifier = -1, work = -1, caseOut = -1;
    EXPECT_EQ(t3grsct(mh, e, featureCase, modifier, work, caseOut, err), 0);
    EXPECT_EQ(modifier, r.modifier) << "t3grsct of " << e;
    EXPECT_EQ(work, 0) << "t3grsct of " << e;
    EXPECT_EQ(caseOut, r.caseOut) << "t3grsct of " << e;
    return r;
  }

  std::int32_t featureOfSize(Id e) {
    std::int32_t answer = -1;
    EXPECT_EQ(gt3qfs(mh, e, answer, err), 0);
    return answer;
  }
};

// --- Refined classification --------------------------------------------------------------------

TEST_F(Refinement, WithoutAnOverrideOnlyTheAssociationWordIsSet) {
  const Id patt = fx::addOwner(m, gdt::kind::kPatt, {part.holeOwner, part.sideOwner}, part.set);
  const Id prof = fx::addOwner(m, gdt::kind::kProf, {part.sideFace}, part.set);
  const Id ttr2 = fx::addOwner(m, gdt::kind::kTtr2, {part.holeOwner, part.sideOwner}, part.set);
  // The older element is created directly with its type and the TTR3 form. Its association word is
  // 23, in line with 20 for a TTRS and 22 for a TTR2.
  const Id old = m.create(model::type::kTolerancingOld, gdt::kind::kTtr3, part.set);
  struct Case {
    const char* what;
    Id element;
    std::int32_t associationWord;
  };
  for (const Case& c : {Case{"a face", part.holeFace, 0}, Case{"a SING", part.holeOwner, 1},
                        Case{"a PATT", patt, 3}, Case{"a PROF", prof, 4},
                        Case{"a TTRS", part.ttrs, 20}, Case{"a TTR2", ttr2, 22},
                        Case{"an older TolerancingElement", old, 23}, Case{"a set", part.set, 0}}) {
    // Comparing the whole struct also checks that the words not set here are 0. For a PATT the
    // expected words are association word 3 and zeros elsewhere.
    Refined plain;
    plain.associationWord = c.associationWord;
    EXPECT_EQ(refine(c.element), plain) << c.what;
  }
  EXPECT_EQ(err, 0);
}

TEST_F(Refinement, AnOverrideGivesEveryWordAndTheGivenCaseIsNotRead) {
  // The stored override lists its words in the same order as Refined. Nearly all the values
  // differ, so two words written to each other's place would show up.
  const model::Refinement set{2, 7, 351, 32, {1, 0}, 78};
  ASSERT_TRUE(m.setRefinement(part.ttrs, set));
  const Refined expected{2, 7, 351, 32, {1, 0}, 78};
  // The result is the same for input cases 1, 2 and 3: the case given back is the override's 32,
  // not the one passed in.
  for (std::int32_t featureCase : {1, 2, 3}) EXPECT_EQ(refine(part.ttrs, featureCase), expected);
  // The other elements keep their plain words; an override replaces the association word too.
  EXPECT_EQ(refine(part.width), (Refined{0, 20, 0, 0, {0, 0}, 0}));
  // An override of zeros still counts as an override: the width's association word goes from 20 to
  // 0 instead of falling back to the plain value.
  ASSERT_TRUE(m.setRefinement(part.width, {}));
  EXPECT_EQ(refine(part.width), Refined{});
}

TEST_F(Refinement, RefinedWordsOfNoElementFail) {
  const Id erased = fx::addOwner(m, gdt::kind::kSing, {part.holeFace}, part.set);
  // The override is set while the element is alive, so the last check of this test can show that
  // erasing the element removes it.
  ASSERT_TRUE(m.setRefinement(erased, {1, 1, 1, 1, {1, 1}, 1}));
  m.erase(erased);
  std::int32_t modifier = 0, word = 0, other = 0, caseOut = 0, variant = 0, work = 0;
  std::int32_t flags[2] = {0, 0};
  struct Case {
    std::int32_t model;
    Id element;
    std::int32_t code;
  };
  // Id 0, an erased id and an id past the last one all count as no element. A wrong model handle
  // gives its own code, even with a live element.
  for (const Case& c :
       {Case{mh, 0, code::kNoElement}, Case{mh, erased, code::kNoElement},
        Case{mh, m.lastId() + 5, code::kNoElement}, Case{mh + 9, part.ttrs, code::kBadModel}}) {
    err = 0;
    EXPECT_EQ(t3grsc1(c.model, c.element, 1, modifier, word, other, caseOut, flags, variant, err),
              1);
    EXPECT_EQ(err, c.code) << c.element;
    // Cleared again between the two services, so the second code cannot be the one left by the
    // first.
    err = 0;
    EXPECT_EQ(t3grsct(c.model, c.element, 1, modifier, work, caseOut, err), 1);
    EXPECT_EQ(err, c.code) << c.element;
  }
  err = 0;
  // The model and the element are good here, so the null flag array is the sole reason for the
  // failure.
  EXPECT_EQ(t3grsc1(mh, part.ttrs, 1, modifier, word, other, caseOut, nullptr, variant, err), 1);
  EXPECT_EQ(err, code::kBadArgument) << "no room for the size flags";
  EXPECT_EQ(m.refinementOverride(erased), nullptr) << "dropped with its element";
}

// --- Feature of size ---------------------------------------------------------------------------

TEST_F(Refinement, ACylinderIsAFeatureOfSize) {
  const Id sphere = fx::addSet(m);
  // The sphere has a set of its own and is centred at x 200, apart from the hole part. It supplies
  // a curved face that is not a cylinder.
  const auto ball = host.geometry().makeSphere({200, 0, 0}, 5);
  ASSERT_TRUE(ball.ok());
  const auto added = host.geometry().addToModel(m, sphere, ball.value);
  ASSERT_TRUE(added.ok());
  // These three owners separate the conditions: a SING over two faces, a PATT over one cylinder,
  // and a SING reached through another SING. Of them, just the nested SING answers 1.
  const Id singOverTwo =
      fx::addOwner(m, gdt::kind::kSing, {part.holeFace, part.sideFace}, part.set);
  const Id pattOverHole = fx::addOwner(m, gdt::kind::kPatt, {part.holeFace}, part.set);
  const Id singOverSing = fx::addOwner(m, gdt::kind::kSing, {part.holeOwner}, part.set);
  struct Case {
    const char* what;
    Id element;
    std::int32_t answer;
  };
  // The answer is 1 for a cylindrical face and for a SING that leads to one through single
  // components. Other owners and shapes give 0 with status 0, so "no" is an answer and not an
  // error.
  for (const Case& c :
       {Case{"a cylindrical face", part.holeFace, 1}, Case{"a SING over it", part.holeOwner, 1},
        Case{"a SING over that SING", singOverSing, 1}, Case{"a planar face", part.sideFace, 0},
        Case{"a SING over a plane", part.sideOwner, 0},
        Case{"a spherical face", added.value.faces.front(), 0},
        Case{"a SING over two faces", singOverTwo, 0},
        Case{"a PATT over the cylinder", pattOverHole, 0}, Case{"a TTRS", part.ttrs, 0},
        Case{"the solid", part.solid, 0}})
    EXPECT_EQ(featureOfSize(c.element), c.answer) << c.what;
}

TEST_F(Refinement, AFeatureOfSizeAnswerSetOnAnElementHoldsForItAndTheSingOverIt) {
  // A set answer is used before the geometry is looked at, at each level on the way down. The side
  // plane set to 1 makes its SING answer 1 as well, while 0 on the hole's SING hides the cylinder
  // below without changing the face's own answer.
  ASSERT_TRUE(m.setFeatureOfSize(part.sideFace, 1));
  ASSERT_TRUE(m.setFeatureOfSize(part.holeOwner, 0));
  EXPECT_EQ(featureOfSize(part.sideFace), 1);
  EXPECT_EQ(featureOfSize(part.sideOwner), 1);
  EXPECT_EQ(featureOfSize(part.holeOwner), 0);
  EXPECT_EQ(featureOfSize(part.holeFace), 1);
  // Erasing the face drops its answer; the SING over it then stands for nothing.
  m.erase(part.sideFace);
  EXPECT_EQ(m.featureOfSizeOverride(part.sideFace), nullptr);
  EXPECT_EQ(featureOfSize(part.sideOwner), 0);
  // Id 0 can neither hold an answer nor be asked for one: the setter returns false and the service
  // fails.
  EXPECT_FALSE(m.setFeatureOfSize(0, 1));
  std::int32_t answer = -1;
  EXPECT_EQ(gt3qfs(mh, 0, answer, err), 1);
  EXPECT_EQ(err, code::kNoElement);
}

// --- Component check ---------------------------------------------------------------------------

TEST_F(Refinement, TheFirstComponentWithACodeFailsTheCheck) {
  // Two different codes let the cases tell which component ended the check.
  ASSERT_TRUE(m.setComponentCheck(part.sideFace, 5));
  ASSERT_TRUE(m.setComponentCheck(part.oppositeFace, 7));
  struct Case {
    const char* what;
    Ids items;
    int status;
    std::int32_t err;
  };
  // Stack order decides, not id order: {oppositeFace, 0, sideFace} stops at the first item and
  // gives 7, not 5. An item of 0 is skipped and is no error.
  for (const Case& c : {Case{"no component with a code", {part.holeFace, 0, part.solid}, 0, 0},
                        Case{"one", {part.holeFace, part.sideFace}, 1, 5},
                        Case{"the first of two", {part.oppositeFace, 0, part.sideFace}, 1, 7},
                        Case{"an empty stack", {}, 0, 0}}) {
    const std::int32_t h = stackOf(c.items);
    // 77 stands for an old error. The expected 0 on success shows that the service resets err
    // itself.
    err = 77;
    EXPECT_EQ(gt3vcf1(mh, h, err), c.status) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
    // The count is unchanged after a pass and after a failure alike, so the check reads the items
    // without taking them off the stack.
    EXPECT_EQ(host.stack(h)->count(), static_cast<std::int32_t>(c.items.size())) << c.what;
  }
  // No stack at all is no component: the check passes.
  err = 77;
  EXPECT_EQ(gt3vcf1(mh, 0, err), 0);
  EXPECT_EQ(err, 0);
  // Code 0 clears a code.
  ASSERT_TRUE(m.setComponentCheck(part.sideFace, 0));
  EXPECT_EQ(gt3vcf1(mh, stackOf({part.sideFace}), err), 0);
  EXPECT_EQ(err, 0);
}

TEST_F(Refinement, AComponentCheckOfABadStackOrItemFails) {
  // Setting a code and then erasing the face shows that the code goes with the element. The stack
  // case below must then report a missing element and not code 4.
  const Id gone = m.create(model::type::kFace, 0);
  ASSERT_TRUE(m.setComponentCheck(gone, 4));
  m.erase(gone);
  EXPECT_EQ(m.componentCheck(gone), 0) << "dropped with its element";
  EXPECT_FALSE(m.setComponentCheck(gone, 4));
  // The handle was valid once, so this case differs from a stack argument of 0, which passes.
  const std::int32_t freed = stackOf({part.holeFace});
  host.freeStack(freed);
  struct Case {
    const char* what;
    std::int32_t model, stack, code;
  };
  // The erased face comes second, after one without a code, so the walk has to reach it. The stack
  // of 8-byte items is refused though nothing was put on it, and a bad model fails even with stack
  // 0.
  for (const Case& c :
       {Case{"an erased component", mh, stackOf({part.holeFace, gone}), code::kNoElement},
        Case{"a freed stack", mh, freed, code::kBadHandle},
        Case{"a stack of 8-byte items", mh, host.newStack(8), code::kBadArgument},
        Case{"no model", mh + 9, 0, code::kBadModel}}) {
    err = 0;
    EXPECT_EQ(gt3vcf1(c.model, c.stack, err), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
  }
}

// --- RelationCode ------------------------------------------------------------------------------

// One geometry in gt3xeg's form.
struct Geometry {
  // A point uses g1 alone. A plane or an axis has a point on it in g1 and its normal or direction
  // in g2. In these tests g3 stays zero, but it is passed along because the service takes three
  // arrays for each side.
  std::int32_t kind = 0;
  std::array<double, 3> g1{}, g2{}, g3{};
};

Geometry point(double x, double y, double z) { return {1, {x, y, z}, {}, {}}; }
Geometry plane(std::array<double, 3> at, std::array<double, 3> normal) {
  return {2, at, normal, {}};
}
Geometry axis(std::array<double, 3> at, std::array<double, 3> direction) {
  return {3, at, direction, {}};
}

// The smaller kind comes first whichever way the pair is given. An axis (3) with a point (1) on it
// reads 1, 3 and relation 1, so 131. Digit 0 means that the kinds are known but no listed relation
// holds; a full code of 0 means that one side gave no usable geometry.
TEST_F(Refinement, TheRelationCodeIsTheKindsInOrderThenTheRelationDigit) {
  const Geometry xy = plane({0, 0, 0}, {0, 0, 1});
  const Geometry zAxis = axis({0, 0, 0}, {0, 0, 1});
  struct Case {
    const char* what;
    Geometry a, b;
    std::int32_t code;
  };
  // Directions need not have length 1: normal {0, 0, 2} still gives 221. For axes both angle and
  // distance count. Against the z axis, a line along x through {0, 5, 0} passes 5 away and gives
  // 333, while one along y through {0, 0, 4} meets it and gives 335. Offsets of 0.0005 and 0.002
  // fall on either side of t1, so parallel axes change from 331 to 332.
  const Case cases[] = {
      {"planes facing the same way", xy, plane({3, 4, 5}, {0, 0, 2}), 221},
      {"planes facing opposite ways", xy, plane({0, 0, 5}, {0, 0, -1}), 222},
      {"perpendicular planes", xy, plane({0, 0, 0}, {1, 0, 0}), 223},
      {"planes at 45 degrees", xy, plane({0, 0, 0}, {1, 0, 1}), 220},
      {"an axis in the plane", xy, axis({0, 7, 0}, {1, 0, 0}), 231},
      {"an axis parallel to the plane", xy, axis({0, 0, 5}, {1, 0, 0}), 232},
      {"an axis perpendicular to the plane", xy, axis({2, 2, 9}, {0, 0, -1}), 233},
      {"an axis at another angle to the plane", xy, axis({0, 0, 0}, {1, 0, 1}), 230},
      {"coaxial", zAxis, axis({0, 0, 8}, {0, 0, 3}), 331},
      {"coaxial within t1", zAxis, axis({0.0005, 0, 8}, {0, 0, 1}), 331},
      {"parallel axes just past t1", zAxis, axis({0.002, 0, 8}, {0, 0, 1}), 332},
      {"parallel axes", zAxis, axis({10, 0, 0}, {0, 0, -1}), 332},
      {"perpendicular axes apart", zAxis, axis({0, 5, 0}, {1, 0, 0}), 333},
      {"crossing at another angle", zAxis, axis({0, 0, 0}, {1, 0, 1}), 334},
      {"crossing at a right angle", zAxis, axis({0, 0, 4}, {0, 1, 0}), 335},
      {"skew at another angle", zAxis, axis({0, 5, 0}, {1, 0, 1}), 330},
      {"a point on the plane", xy, point(4, 4, 0), 121},
      {"a point off the plane", xy, point(4, 4, 1), 120},
      {"a point on the axis", zAxis, point(0, 0, 9), 131},
      {"two points at one place", point(1, 2, 3), point(1, 2, 3), 111},
      {"no geometry", Geometry{}, xy, 0},
      {"a kind of no reference", Geometry{5, {0, 0, 0}, {0, 0, 1}, {}}, zAxis, 0},
      {"a plane without a normal", plane({0, 0, 0}, {0, 0, 0}), zAxis, 0},
  };
  const std::int32_t words[3] = {1, 1, 1};
  for (const Case& c : cases) {
    // Each pair runs in both orders against one expected code, so a relation that depends on the
    // argument order would fail here.
    for (bool swapped : {false, true}) {
      const Geometry& a = swapped ? c.b : c.a;
      const Geometry& b = swapped ? c.a : c.b;
      // All three outputs start at -1, so the zeros expected of the work words, and of the
      // relation for unusable geometry, must have been written.
      std::int32_t work1 = -1, relation = -1, work2 = -1;
      EXPECT_EQ(t3grta3(mh, a.kind, words, a.g1.data(), a.g2.data(), a.g3.data(), b.kind, words,
                        b.g1.data(), b.g2.data(), b.g3.data(), work1, relation, work2, err),
                0);
      EXPECT_EQ(relation, c.code) << c.what << (swapped ? " (swapped)" : "");
      EXPECT_EQ(work1, 0);
      EXPECT_EQ(work2, 0);
    }
  }
  EXPECT_EQ(err, 0);
}

// Two faces of the hole part through gt3xeg and t3grta3 relate as the classification of the pair
// over them says: the kinds (point 1, plane 2, axis 3) match the classes of a plane and a
// cylinder here, so the codes are equal.
TEST_F(Refinement, TheRelationCodeOfTwoFacesIsTheCodeOfTheirPair) {
  struct Case {
    const char* what;
    Id a, b, pair;
    std::int32_t code;
  };
  // The cylinder is passed first, yet the code is 232 and not 322, because the kinds are sorted.
  // The two sides of the width face opposite ways, hence 222.
  for (const Case& c :
       {Case{"a cylinder parallel to a plane", part.holeOwner, part.sideOwner, part.ttrs, 232},
        Case{"a width", part.sideOwner, part.oppositeOwner, part.width, 222}}) {
    Geometry ga, gb;
    // One row of three words for each side, filled by gt3xeg and handed on unchanged to t3grta3.
    std::int32_t w[2][3];
    // ASSERT ends the test here, since a relation computed from geometry that was not filled in
    // would say nothing.
    ASSERT_EQ(gt3xeg(mh, c.a, ga.kind, w[0][0], w[0][1], w[0][2], ga.g1.data(), ga.g2.data(),
                     ga.g3.data(), err),
              0);
    ASSERT_EQ(gt3xeg(mh, c.b, gb.kind, w[1][0], w[1][1], w[1][2], gb.g1.data(), gb.g2.data(),
                     gb.g3.data(), err),
              0);
    std::int32_t work1 = 0, relation = 0, work2 = 0;
    ASSERT_EQ(t3grta3(mh, ga.kind, w[0], ga.g1.data(), ga.g2.data(), ga.g3.data(), gb.kind, w[1],
                      gb.g1.data(), gb.g2.data(), gb.g3.data(), work1, relation, work2, err),
              0);
    std::int32_t cls = 0, featureCase = 0, flag = 0, featureCode = 0, work = 0, count = 0;
    // Of these outputs just featureCode is compared; it is the pair's own code, reached through
    // its owners and not through the two geometries.
    ASSERT_EQ(gt3rc1(mh, c.pair, cls, featureCase, flag, featureCode, work, count, err), 0);
    EXPECT_EQ(relation, c.code) << c.what;
    EXPECT_EQ(featureCode, c.code) << c.what;
  }
}

TEST_F(Refinement, ARelationCodeWithoutTheGeometryItNeedsFails) {
  // This array serves as the position of whichever side has one. The word arrays are null in all
  // these calls, and the kind 0 call still succeeds, so they are not required.
  const double g[3] = {0, 0, 1};
  std::int32_t work1 = 0, relation = 0, work2 = 0;
  EXPECT_EQ(t3grta3(mh, 2, nullptr, g, nullptr, nullptr, 1, nullptr, g, nullptr, nullptr, work1,
                    relation, work2, err),
            1);
  EXPECT_EQ(err, code::kBadArgument) << "a plane without its normal array";
  err = 0;
  // The second point is the one without an array, so both sides are checked and not just the
  // first.
  EXPECT_EQ(t3grta3(mh, 1, nullptr, g, nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr,
                    work1, relation, work2, err),
            1);
  EXPECT_EQ(err, code::kBadArgument) << "a point without its array";
  err = 0;
  // A missing array is an error only for a kind that needs it. With kind 0 the call succeeds and
  // reports relation 0.
  EXPECT_EQ(t3grta3(mh, 1, nullptr, g, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                    work1, relation, work2, err),
            0)
      << "kind 0 reads no array";
  EXPECT_EQ(relation, 0);
  EXPECT_EQ(t3grta3(mh + 9, 1, nullptr, g, nullptr, nullptr, 1, nullptr, g, nullptr, nullptr, work1,
                    relation, work2, err),
            1);
  EXPECT_EQ(err, code::kBadModel);
}

// --- Class word, relation word and ordering of two features ------------------------------------

struct PairWords {
  // The -1 defaults mark words that the service did not write.
  std::int32_t classWord = -1, relation = -1;
  std::array<std::int32_t, 2> ordering{-1, -1};
};

class Pairs : public Refinement {
 protected:
  PairWords words(Id a, Id b) {
    PairWords w;
    EXPECT_EQ(t3grtas(mh, a, b, w.classWord, w.relation, w.ordering.data(), err), 0);
    return w;
  }
  // Gives the class and feature code stored for an existing pair element, in the order in which
  // the tests put the class word and relation word of t3grtas.
  std::array<std::int32_t, 2> classOf(Id pair) {
    std::int32_t cls = 0, featureCase = 0, flag = 0, featureCode = 0, work = 0, count = 0;
    EXPECT_EQ(gt3rc1(mh, pair, cls, featureCase, flag, featureCode, work, count, err), 0);
    return {cls, featureCode};
  }
};

TEST_F(Pairs, TheClassAndRelationWordsAreThoseOfATtrsOverTheTwo) {
  struct Case {
    const char* what;
    Id a, b, ttrs;
  };
  // A pair built straight over the two faces, without owners between, gives the case "two faces"
  // an element to be compared with.
  const Id faces = fx::addOwner(m, gdt::kind::kTtrs, {part.holeFace, part.sideFace}, part.set);
  for (const Case& c :
       {Case{"a cylinder parallel to a plane", part.holeOwner, part.sideOwner, part.ttrs},
        Case{"the same, in the other order", part.sideOwner, part.holeOwner, part.ttrs},
        Case{"a width", part.sideOwner, part.oppositeOwner, part.width},
        Case{"two faces", part.holeFace, part.sideFace, faces}}) {
    const PairWords w = words(c.a, c.b);
    // The extra parentheses keep the macro from splitting the array type at its comma.
    EXPECT_EQ((std::array<std::int32_t, 2>{w.classWord, w.relation}), classOf(c.ttrs)) << c.what;
    EXPECT_EQ(w.ordering, (std::array<std::int32_t, 2>{0, 0})) << c.what;
  }
  EXPECT_EQ(words(part.holeOwner, part.sideOwner).relation, 232);
  EXPECT_EQ(words(part.sideOwner, part.oppositeOwner).relation, 222);
  // A classification override of an item shows in the pair's words; 252 has no row in the
  // applicable-tolerance table, so the pair is complex of relation 0.
  ASSERT_TRUE(m.setClassification(part.holeOwner, {5, 1, 0, 550, 0, 0}));
  EXPECT_EQ(words(part.holeOwner, part.sideOwner).relation, 250);
  EXPECT_EQ(words(part.holeOwner, part.sideOwner).classWord, 7);
}

TEST_F(Pairs, TheOrderingPairIsTheOneSetForThePairInItsOrder) {
  // The two orderings share their first element, so the checks below can tell a lookup by the
  // whole pair from one by the first element alone.
  ASSERT_TRUE(m.setOrdering(part.holeOwner, part.sideOwner, {2, 1}));
  ASSERT_TRUE(m.setOrdering(part.holeOwner, part.oppositeOwner, {0, 3}));
  EXPECT_EQ(words(part.holeOwner, part.sideOwner).ordering, (std::array<std::int32_t, 2>{2, 1}));
  EXPECT_EQ(words(part.holeOwner, part.oppositeOwner).ordering,
            (std::array<std::int32_t, 2>{0, 3}));
  // An ordering belongs to one direction. The reversed pair has none set and reads {0, 0},
  // although its class and relation words are the same both ways.
  EXPECT_EQ(words(part.sideOwner, part.holeOwner).ordering, (std::array<std::int32_t, 2>{0, 0}));
  // Setting a pair again replaces its values.
  ASSERT_TRUE(m.setOrdering(part.holeOwner, part.sideOwner, {4, 4}));
  EXPECT_EQ(words(part.holeOwner, part.sideOwner).ordering, (std::array<std::int32_t, 2>{4, 4}));
  // Erasing either end drops the pair; the orderings of other pairs stay.
  m.erase(part.sideOwner);
  EXPECT_EQ(m.ordering(part.holeOwner, part.sideOwner), nullptr);
  EXPECT_EQ(words(part.holeOwner, part.oppositeOwner).ordering,
            (std::array<std::int32_t, 2>{0, 3}));
  // An ordering cannot be set once one of its ends is erased.
  EXPECT_FALSE(m.setOrdering(part.holeOwner, part.sideOwner, {1, 1}));
  // The first erase removed a pair by its second element; this one removes the remaining pair by
  // its first.
  m.erase(part.holeOwner);
  EXPECT_TRUE(m.orderingsFrom(part.holeOwner).empty());
  EXPECT_EQ(m.ordering(part.holeOwner, part.oppositeOwner), nullptr);
}

TEST_F(Pairs, WordsOfNoElementOrWithoutRoomFail) {
  std::int32_t cls = 0, relation = 0, ordering[2] = {0, 0};
  struct Case {
    const char* what;
    std::int32_t model;
    Id a, b;
    std::int32_t* ordering;
    std::int32_t code;
  };
  // Each case spoils one argument and keeps the rest valid. The output array is itself an
  // argument, since a null pointer there must be refused.
  for (const Case& c :
       {Case{"no first element", mh, 0, part.sideOwner, ordering, code::kNoElement},
        Case{"no second element", mh, part.holeOwner, m.lastId() + 1, ordering, code::kNoElement},
        Case{"no room for the pair", mh, part.holeOwner, part.sideOwner, nullptr,
             code::kBadArgument},
        Case{"no model", mh + 9, part.holeOwner, part.sideOwner, ordering, code::kBadModel}}) {
    err = 0;
    EXPECT_EQ(t3grtas(c.model, c.a, c.b, cls, relation, c.ordering, err), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
  }
}

// --- Datum references --------------------------------------------------------------------------

TEST_F(Refinement, DatumReferencesComeInOrderWithZerosPastTheCount) {
  struct Case {
    const char* what;
    Ids set;
    std::int32_t count;
    std::array<Id, 3> references;
  };
  const Id a = part.sideOwner, b = part.oppositeOwner, c3 = part.holeOwner;
  // References come back in the order they were set: {b, c3, a} is not sorted by id. Each round
  // sets the list of the same TTRS again, so a new list replaces the old one and an empty list
  // clears it.
  for (const Case& c :
       {Case{"none", {}, 0, {0, 0, 0}}, Case{"one", {a}, 1, {a, 0, 0}},
        Case{"two", {a, b}, 2, {a, b, 0}}, Case{"three", {b, c3, a}, 3, {b, c3, a}}}) {
    ASSERT_TRUE(m.setDatumReferences(part.ttrs, c.set)) << c.what;
    std::int32_t count = -1, work = -1;
    // Slots preset to -1 show that the places past the count are written as 0: one reference gives
    // {a, 0, 0}.
    std::array<Id, 3> references{-1, -1, -1};
    EXPECT_EQ(gt3rrf(mh, part.ttrs, count, references.data(), work, err), 0);
    EXPECT_EQ(count, c.count) << c.what;
    EXPECT_EQ(references, c.references) << c.what;
    EXPECT_EQ(work, 0);
  }
  // An element with none set has none.
  std::int32_t count = -1, work = 0;
  std::array<Id, 3> references{-1, -1, -1};
  EXPECT_EQ(gt3rrf(mh, part.width, count, references.data(), work, err), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(references, (std::array<Id, 3>{0, 0, 0}));
}

TEST_F(Refinement, AnErasedReferenceIsLeftOutAndABadListIsRefused) {
  const Id a = part.sideOwner, b = part.oppositeOwner, c3 = part.holeOwner;
  ASSERT_TRUE(m.setDatumReferences(part.ttrs, {a, b, c3}));
  // Erasing the middle reference closes the gap: {a, b, c3} becomes {a, c3, 0} with count 2, so a
  // reader can stop at the count.
  m.erase(b);
  std::int32_t count = -1, work = 0;
  std::array<Id, 3> references{-1, -1, -1};
  EXPECT_EQ(gt3rrf(mh, part.ttrs, count, references.data(), work, err), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(references, (std::array<Id, 3>{a, c3, 0}));
  // Four references, a dead one, 0 or a dead holder change nothing.
  EXPECT_FALSE(m.setDatumReferences(part.ttrs, {a, c3, a, c3}));
  EXPECT_FALSE(m.setDatumReferences(part.ttrs, {a, b}));
  EXPECT_FALSE(m.setDatumReferences(part.ttrs, {0}));
  EXPECT_FALSE(m.setDatumReferences(b, {a}));
  // The list is unchanged after the refusals, so a bad list is turned down as a whole. {a, b} does
  // not even store its valid first entry.
  EXPECT_EQ(m.datumReferences(part.ttrs), (Ids{a, c3}));
  // Erasing the holder drops its references.
  m.erase(part.ttrs);
  EXPECT_TRUE(m.datumReferences(part.ttrs).empty());
  EXPECT_EQ(gt3rrf(mh, part.ttrs, count, references.data(), work, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  err = 0;
  // The width has no references, yet the null array is refused, so the array must be given even
  // when the count would be 0.
  EXPECT_EQ(gt3rrf(mh, part.width, count, nullptr, work, err), 1);
  EXPECT_EQ(err, code::kBadArgument) << "no room for the references";
}

}  // namespace
}  // namespace minihost::svc
