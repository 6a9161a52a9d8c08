// The ordering pair of a feature and a datum it is referred to, as this host derives it from
// the datums' labels, and a fixture's pair in its place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

namespace fx = testing;
using model::Id;
using Pair = std::array<std::int32_t, 2>;

class DatumOrdering : public ::testing::Test, public HostFixture {
 protected:
  fx::HolePart part = fx::addHolePart(host);

  // A new owner on the side face carrying the datum `label` ("" a datum without a label).
  Id datum(const std::string& label) {
    const Id owner = fx::addOwner(m, gdt::kind::kSing, {part.sideFace}, part.set);
    fx::addDatum(m, owner, gdt::kBaseDatum, label);
    return owner;
  }

  Pair ordering(Id feature, Id reference) {
    std::int32_t classWord = -1, relation = -1;
    Pair p{-1, -1};
    EXPECT_EQ(t3grtas(mh, feature, reference, classWord, relation, p.data(), err), 0);
    return p;
  }
};

TEST_F(DatumOrdering, LabelledDatumsComeInTheAlphabeticalOrderOfTheirLabels) {
  // Each label ranks above the one before it.
  const std::vector<std::string> labels = {"A", "AA", "AB", "B", "C", "CZ", "D1", "Z"};
  Pair before{0, 0};
  for (const std::string& l : labels) {
    const Pair p = ordering(part.holeOwner, datum(l));
    EXPECT_EQ(p[1], 1) << l;
    EXPECT_GT(p[0], before[0]) << l << " after the label before it";
    before = p;
  }
  // The pair belongs to the reference: any feature gets the same one.
  const Id b = datum("B");
  EXPECT_EQ(ordering(part.holeOwner, b), ordering(part.oppositeOwner, b));
  EXPECT_EQ(ordering(part.holeOwner, b), ordering(part.ttrs, b));
}

TEST_F(DatumOrdering, WithoutALabelledDatumThePairIsZero) {
  struct Case {
    const char* what;
    Id feature, reference;
  };
  const Id unlabelled = datum(""), blank = datum("  ");
  const Id a = datum("A");
  const Id target = fx::addOwner(m, gdt::kind::kSing, {part.oppositeFace}, part.set);
  ASSERT_NE(fx::addDatumTarget(m, target, 111, 1, element(), {}), 0);
  for (const Case& c : {Case{"no datum", part.holeOwner, part.sideOwner},
                        Case{"a datum without a label", part.holeOwner, unlabelled},
                        Case{"a blank label", part.holeOwner, blank},
                        Case{"a datum target only", part.holeOwner, target},
                        Case{"a face, no owner", part.holeOwner, part.sideFace},
                        Case{"the datum referred to itself", a, a}})
    EXPECT_EQ(ordering(c.feature, c.reference), (Pair{0, 0})) << c.what;
  // The feature carrying a label does not order it.
  EXPECT_EQ(ordering(a, part.sideOwner), (Pair{0, 0}));
}

TEST_F(DatumOrdering, AFixturesPairReplacesTheDerivedOneForThatPairOnly) {
  const Id a = datum("A"), b = datum("B");
  const Pair derivedB = ordering(part.holeOwner, b);
  ASSERT_TRUE(m.setOrdering(part.holeOwner, a, {9, 9}));
  ASSERT_TRUE(m.setOrdering(part.oppositeOwner, a, {0, 0}));
  EXPECT_EQ(ordering(part.holeOwner, a), (Pair{9, 9}));
  EXPECT_EQ(ordering(part.oppositeOwner, a), (Pair{0, 0}));
  EXPECT_EQ(ordering(part.holeOwner, b), derivedB);
  EXPECT_NE(ordering(part.ttrs, a), (Pair{0, 0}));
}

TEST_F(DatumOrdering, ARelabelledOrErasedDatumIsOrderedAsItIsNow) {
  const Id d = datum("C");
  const Pair c = ordering(part.holeOwner, d);
  fx::addDatum(m, d, gdt::kBaseDatum, "A");
  EXPECT_LT(ordering(part.holeOwner, d)[0], c[0]);
  m.erase(d);
  std::int32_t classWord = 0, relation = 0;
  Pair p{-1, -1};
  EXPECT_EQ(t3grtas(mh, part.holeOwner, d, classWord, relation, p.data(), err), 1);
}

}  // namespace
}  // namespace minihost::svc
