// The support geometry of a tolerance (T3GXSGD), called by name on the hole part, the two-hole
// part and the sphere part: the tolerance classified or taken as the caller gives it, the supports
// with their kinds and geometry, the SupportKind, the order of two supports by their classes, and
// a datum target's support found on its face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/codes.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/support_fixtures.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/support_sweep.hpp"

namespace gdt::test {
namespace {

using supports::Out;
using supports::Words;

constexpr std::int32_t kNotClassified = -1;

void expectNear(const Triple& got, const Triple& want, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " " << i;
}

class SupportGeometryTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    p = fx::addHolePart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  Out sgd(Id tolerance, const Words& w = {}, std::int32_t pointedSetAnswer = 0) {
    Out o;
    o.pointedSetAnswer = pointedSetAnswer;
    o.status = module().call<exp::T3GXSGD>(
        kModel, tolerance, w.type, w.subtype, w.owner, w.ownerSubtype, w.featureA, w.featureB,
        o.pointedSetAnswer, o.count, o.supports.data(), o.kinds.data(), o.geometricElements.data(),
        o.geometry.data(), o.supportKind, o.associations.data(), o.err);
    EXPECT_EQ(host().ledger().geometricSwitch, 0) << "the geometric switch is off";
    return o;
  }
  // A call that must succeed and leave nothing but the temporaries it hands out, which are
  // deleted here.
  Out succeeds(Id tolerance, const Words& w = {}, std::int32_t pointedSetAnswer = 0) {
    markLedger();
    markModel();
    Out o = sgd(tolerance, w, pointedSetAnswer);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, 0);
    for (const Id e : o.handed(m())) m().erase(e);
    expectBalanced("nothing left but what was handed out");
    expectModelUnchanged();
    return o;
  }

  fx::HolePart p;
};

// --- classification ---------------------------------------------------------------------------

TEST_F(SupportGeometryTest, TypeZeroClassifiesTheTolerance) {
  const Id tolerance = fx::addType2(m(), p.sideOwner, 0, 1, {0, 0}, {0.05});
  const Out o = succeeds(tolerance);
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{p.sideFace, 0}));
  EXPECT_EQ(o.kinds, (std::array<std::int32_t, 2>{geometric::kPlane, 0}));
  EXPECT_EQ(o.associations, (std::array<Id, 2>{p.sideOwner, 0}));
  EXPECT_EQ(o.geometricElements, (std::array<Id, 2>{0, 0}));
  expectNear(o.geometry.half(1).direction(), {1, 0, 0}, "the side face's normal");
  EXPECT_EQ(o.geometry.half(1).subKind(), subkind::kPlane);
  for (std::size_t k = 11; k <= 20; ++k) EXPECT_EQ(o.geometry.value(k), 0.0) << "half 2 unread";
  EXPECT_EQ(o.supportKind, 0) << "a form tolerance is plain";
  EXPECT_EQ(o.pointedSetAnswer, 1) << "the sibling's answer";
}

// The caller's words are taken as they are: the record is not read, so its owner plays no part,
// and the SupportKind says the routine did not classify. A position tolerance stands on the first
// side of the TTRS given.
TEST_F(SupportGeometryTest, SuppliedWordsAreUsedUnchanged) {
  const Id tolerance = fx::addType2(m(), p.sideOwner, 0, 1, {0, 0}, {0.05});
  const Words w{4, 3, p.ttrs, kind::kTtrs, p.holeOwner, p.sideOwner};
  const Out o = succeeds(tolerance, w, 0);
  EXPECT_EQ(std::string(ec().name, 8), "T3GXSGD ") << "its own name, and no reader's";
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{p.holeFace, 0}));
  EXPECT_EQ(o.kinds[0], geometric::kRevolution);
  EXPECT_EQ(o.supportKind, kNotClassified);
  EXPECT_EQ(o.pointedSetAnswer, 0) << "the caller's answer";
}

// Whatever the words supplied, the routine did not classify: step 10 does not refine them.
struct SuppliedCase {
  const char* what;
  std::function<Words(const fx::HolePart&)> words;
  std::function<Id(minihost::model::Model&, const fx::HolePart&)> tolerance;
};

void PrintTo(const SuppliedCase& c, std::ostream* os) { *os << c.what; }

const SuppliedCase kSuppliedCases[] = {
    {"a size tolerance on the hole owner, no TTRS",
     [](const fx::HolePart& p) {
       return Words{kTypeSize, 1, p.holeOwner, kind::kSing, p.holeOwner, 0};
     },
     [](minihost::model::Model& m, const fx::HolePart& p) {
       return fx::addSize(m, p.holeOwner, 0, 1, {}, 0.1, -0.1);
     }},
    {"a size tolerance of subtype 2",
     [](const fx::HolePart& p) {
       return Words{kTypeSize, 2, p.width, kind::kTtrs, p.sideOwner, p.oppositeOwner};
     },
     [](minihost::model::Model& m, const fx::HolePart& p) {
       return fx::addSize(m, p.width, 0, 2, {}, 1.0, -1.0);
     }},
    {"a size tolerance on a TTRS",
     [](const fx::HolePart& p) {
       return Words{kTypeSize, 1, p.width, kind::kTtrs, p.sideOwner, p.oppositeOwner};
     },
     [](minihost::model::Model& m, const fx::HolePart& p) {
       return fx::addSize(m, p.width, 0, 1, {}, 0.1, -0.1);
     }},
};

class SuppliedWords : public SupportGeometryTest,
                      public ::testing::WithParamInterface<SuppliedCase> {};

TEST_P(SuppliedWords, GiveNoSupportKind) {
  const SuppliedCase& c = GetParam();
  const Id tolerance = c.tolerance(m(), p);
  EXPECT_NE(succeeds(tolerance).supportKind, kNotClassified) << "classified, it has one";
  const Out o = succeeds(tolerance, c.words(p), 1);
  EXPECT_EQ(o.supportKind, kNotClassified);
  EXPECT_GE(o.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SuppliedWords, ::testing::ValuesIn(kSuppliedCases), ByWhat{});

// gt3weg's flag: 1 for the words the caller supplied, 0 when the routine classified. The first
// two calls are t3gxsts's (0 always), then those of steps 8 and 9 on features A and B.
TEST_F(SupportGeometryTest, TheWegFlagSaysWhetherTheCallerClassified) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const Id tolerance = fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1);
  const Words supplied{kTypeSize, 1, two.ttrs, kind::kTtrs, two.holeOwners[0], two.holeOwners[1]};
  for (const bool classify : {true, false}) {
    SCOPED_TRACE(classify ? "classified" : "supplied");
    const std::size_t from = log().calls().size();
    const Out o = classify ? succeeds(tolerance) : succeeds(tolerance, supplied, 1);
    EXPECT_EQ(o.geometricElements, o.supports) << "steps 8 and 9 took their first elements";
    const std::int64_t flag = classify ? 0 : 1;
    EXPECT_EQ(supports::wegFlags(log(), from), (std::vector<std::int64_t>{0, 0, flag, flag}));
  }
}

struct KindCase {
  const char* what;
  std::function<Id(minihost::Host&, const fx::HolePart&)> tolerance;
  std::int32_t supportKind;
  std::int32_t count;
  bool associated = true;  // association 1 found
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.what; }

const KindCase kKindCases[] = {
    {"a form tolerance is plain",
     [](minihost::Host& h, const fx::HolePart& p) {
       return fx::addType2(h.model(), p.holeOwner, 0, 1, {0, 0}, {0.05});
     },
     0, 1},
    {"a size tolerance of subtype 2 is an angle",
     [](minihost::Host& h, const fx::HolePart& p) {
       return fx::addSize(h.model(), p.width, 0, 2, {}, 1.0, -1.0);
     },
     3, 2},
    {"a size tolerance on a TTRS",
     [](minihost::Host& h, const fx::HolePart& p) {
       return fx::addSize(h.model(), p.width, 0, 1, {}, 0.1, -0.1);
     },
     1, 2},
    {"a size tolerance on a cylinder is axial",
     [](minihost::Host& h, const fx::HolePart& p) {
       return fx::addSize(h.model(), p.holeOwner, 0, 1, {}, 0.1, -0.1);
     },
     6, 1},
    {"a size tolerance on a sphere is point-like",
     [](minihost::Host& h, const fx::HolePart&) {
       const fx::RevolutionPart s = fx::addSpherePart(h);
       return fx::addSize(h.model(), s.owner, 0, 1, {}, 0.1, -0.1);
     },
     6, 1},
    {"a size tolerance on a plane of no other class",
     [](minihost::Host& h, const fx::HolePart& p) {
       return fx::addSize(h.model(), p.sideOwner, 0, 1, {}, 0.1, -0.1);
     },
     1, 1},
    // The class of association 1 decides, not the support's GeometricKind (5 for the hole's
    // cylinder, 2 for the side face); without an association the GeometricKind does.
    {"a cylinder's association of planar class",
     [](minihost::Host& h, const fx::HolePart& p) {
       h.model().setClassification(p.holeOwner, {.featureClass = 2, .featureCase = 1});
       return fx::addSize(h.model(), p.holeOwner, 0, 1, {}, 0.1, -0.1);
     },
     1, 1},
    {"a plane's association of cylindrical class",
     [](minihost::Host& h, const fx::HolePart& p) {
       h.model().setClassification(p.sideOwner, {.featureClass = 3, .featureCase = 1});
       return fx::addSize(h.model(), p.sideOwner, 0, 1, {}, 0.1, -0.1);
     },
     6, 1},
    {"a plane's association of spherical class",
     [](minihost::Host& h, const fx::HolePart& p) {
       h.model().setClassification(p.sideOwner, {.featureClass = 1, .featureCase = 1});
       return fx::addSize(h.model(), p.sideOwner, 0, 1, {}, 0.1, -0.1);
     },
     6, 1},
    {"a cylinder without association, its owner of planar class",
     [](minihost::Host& h, const fx::HolePart& p) {
       h.model().setClassification(p.holeOwner, {.featureClass = 2, .featureCase = 1});
       fx::setSurfaceAssociation(h.model(), p.holeOwner, false);
       h.model().setComponents(p.holeOwner, 0, {p.holeFace});
       return fx::addSize(h.model(), p.holeOwner, 0, 1, {}, 0.1, -0.1);
     },
     6, 1, false},
    {"a plane without association, its owner of cylindrical class",
     [](minihost::Host& h, const fx::HolePart& p) {
       h.model().setClassification(p.sideOwner, {.featureClass = 3, .featureCase = 1});
       fx::setSurfaceAssociation(h.model(), p.sideOwner, false);
       h.model().setComponents(p.sideOwner, 0, {p.sideFace});
       return fx::addSize(h.model(), p.sideOwner, 0, 1, {}, 0.1, -0.1);
     },
     1, 1, false},
};

class SupportKinds : public SupportGeometryTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SupportKinds, ByTypeSubtypeAndFeature) {
  const KindCase& c = GetParam();
  const Id tolerance = c.tolerance(host(), p);
  const Out o = succeeds(tolerance);
  EXPECT_EQ(o.supportKind, c.supportKind);
  EXPECT_EQ(o.count, c.count);
  EXPECT_EQ(o.associations[0] != 0, c.associated);
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportKinds, ::testing::ValuesIn(kKindCases), ByWhat{});

// Two supports neither of which is handed on whole: both halves read, each its hole's cylinder.
TEST_F(SupportGeometryTest, ASizeToleranceOnATtrsReadsBothHalves) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const Id tolerance = fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1);
  const Out o = succeeds(tolerance);
  EXPECT_EQ(o.supportKind, 1);
  ASSERT_EQ(o.count, 2);
  EXPECT_EQ(o.kinds, (std::array<std::int32_t, 2>{geometric::kRevolution, geometric::kRevolution}));
  // Both sides cylindrical: the second goes first.
  EXPECT_EQ(o.supports, (std::array<Id, 2>{two.holeFaces[1], two.holeFaces[0]}));
  EXPECT_EQ(o.geometricElements, o.supports) << "each the first geometric element of its side";
  for (std::size_t i : {1, 2}) {
    const FeatureRecord h = o.geometry.half(i);
    EXPECT_EQ(h.subKind(), subkind::kCylinder) << i;
    EXPECT_NEAR(h.radius(), 5.0, 1e-9) << i;
  }
  expectNear(o.geometry.half(1).centre(), {70, 30, 20}, "the hole at x = 70");
  expectNear(o.geometry.half(2).centre(), {30, 30, 20}, "the hole at x = 30");
}

// --- supports handed on whole, and through their geometric elements -----------------------------

// A TTRS side of a TTRS is handed on whole (type word 130): its support is the first geometric
// element of that side (the hole's face, the first of the inner TTRS), read as support 1 and
// as support 2 without its half.
class HandedOnWhole : public SupportGeometryTest {
 protected:
  // A size tolerance on a TTRS over the given two sides, the inner TTRS of planar class so that
  // the two keep their order.
  Id sizeOn(Id a, Id b) {
    EXPECT_TRUE(m().setClassification(p.ttrs, {.featureClass = 2, .featureCase = 1}));
    const Id outer = fx::addOwner(m(), kind::kTtrs, {a, b}, p.set);
    return fx::addSize(m(), outer, 0, 1, {}, 0.1, -0.1);
  }
};

TEST_F(HandedOnWhole, AsFeatureA) {
  const Out o = succeeds(sizeOn(p.ttrs, p.oppositeOwner));
  ASSERT_EQ(o.count, 2);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{p.holeFace, p.oppositeFace}));
  EXPECT_EQ(o.geometricElements, (std::array<Id, 2>{p.holeFace, 0}));
  EXPECT_EQ(o.kinds, (std::array<std::int32_t, 2>{geometric::kRevolution, geometric::kPlane}));
  EXPECT_EQ(o.geometry.half(1).subKind(), subkind::kCylinder) << "read from the hole's face";
  EXPECT_EQ(o.associations, (std::array<Id, 2>{0, p.oppositeOwner}));
  EXPECT_EQ(o.supportKind, 1);
}

TEST_F(HandedOnWhole, AsFeatureB) {
  const Out o = succeeds(sizeOn(p.oppositeOwner, p.ttrs));
  ASSERT_EQ(o.count, 2);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{p.oppositeFace, p.holeFace}));
  EXPECT_EQ(o.geometricElements, (std::array<Id, 2>{0, p.holeFace}));
  EXPECT_EQ(o.kinds, (std::array<std::int32_t, 2>{geometric::kPlane, 0})) << "half 2 not read";
  for (std::size_t k = 11; k <= 20; ++k) EXPECT_EQ(o.geometry.value(k), 0.0) << k;
}

// Under PointedSetAnswer 1 a point or line support with a non-zero word9 (or a surface of
// revolution) stands for the first geometric element of its feature; of one support it stays
// the support. The axis owner's support is the axis line, which is also that first element.
struct ThroughCase {
  const char* what;
  std::int32_t kind;  // the support's GeometricKind as given (0: the line's own)
  std::int32_t word9;
  std::int32_t pointedSetAnswer;
  bool through;
};

void PrintTo(const ThroughCase& c, std::ostream* os) { *os << c.what; }

const ThroughCase kThroughCases[] = {
    {"a line with word9", 0, 1, 1, true},
    {"a line without word9", 0, 0, 1, false},
    {"a line with word9 under answer 0", 0, 1, 0, false},
    {"a point with word9", geometric::kPoint, 1, 1, true},
    {"a point without word9", geometric::kPoint, 0, 1, false},
    {"a plane with word9", geometric::kPlane, 1, 1, false},
};

class ThroughGeometric : public SupportGeometryTest,
                         public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(ThroughGeometric, ByKindWord9AndAnswer) {
  const ThroughCase& c = GetParam();
  const fx::AxisOwner a = fx::addAxisOwner(host());
  if (c.kind != 0) {
    FeatureRecord r;
    r.value(1) = 1.0;
    ASSERT_TRUE(fx::setFeatureAnswer(m(), a.h.axis, c.kind, r));
  }
  ASSERT_TRUE(fx::setFeatureWords(m(), a.h.axis, c.word9, 0));
  host().pointedSetAnswer = c.pointedSetAnswer;
  const Out o = succeeds(a.tolerance);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{a.h.axis, 0}));
  EXPECT_EQ(o.geometricElements[0], c.through ? a.h.axis : 0);
  EXPECT_EQ(o.pointedSetAnswer, c.pointedSetAnswer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThroughGeometric, ::testing::ValuesIn(kThroughCases), ByWhat{});

// Of two supports under a size tolerance, such a support is replaced by that element: a point
// given as the components of a SING over the hole's axis gives way to the axis, its half kept.
TEST_F(SupportGeometryTest, TwoSupportsTakeTheFirstGeometricElement) {
  const fx::HoleFeatures h = fx::addHoleFeatures(host());
  const Id point = fx::addPoint(m(), h.part.set, "");
  FeatureRecord r;
  r.value(1) = 50.0;
  r.value(2) = 30.0;
  r.value(3) = 40.0;
  ASSERT_TRUE(fx::setFeatureAnswer(m(), point, geometric::kPoint, r));
  ASSERT_TRUE(fx::setFeatureWords(m(), point, 1, 0));
  const Id axisOwner = fx::addOwner(m(), kind::kSing, {h.axis}, h.part.set);
  ASSERT_TRUE(m().setComponents(axisOwner, 0, {point}));
  ASSERT_TRUE(m().setClassification(axisOwner, {.featureClass = 2, .featureCase = 1}));
  const Id pair = fx::addOwner(m(), kind::kTtrs, {axisOwner, h.part.sideOwner}, h.part.set);
  const Out o = succeeds(fx::addSize(m(), pair, 0, 1, {}, 0.1, -0.1));
  ASSERT_EQ(o.count, 2);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{h.axis, h.part.sideFace}));
  EXPECT_EQ(o.geometricElements[0], h.axis);
  EXPECT_EQ(o.kinds[0], geometric::kPoint) << "half 1 not read again";
  expectNear(o.geometry.half(1).direction(), {50, 30, 40}, "the point's half");
}

// --- classification of a position tolerance and of a free text ---------------------------------

// A position tolerance is classified through its feature A, item 1 of its TTR1 owner: its
// subtype, class and FeatureCode go to t3gqceg (seen in the call it was refused).
TEST_F(SupportGeometryTest, APositionToleranceIsClassifiedByItsFeatureA) {
  ASSERT_TRUE(m().setClassification(
      p.holeOwner, {.featureClass = 3, .featureCase = 1, .featureCode = 330, .count = 1}));
  const Id link = fx::addOwner(m(), kind::kTtr1, {p.holeOwner, p.sideOwner}, p.set);
  ASSERT_TRUE(m().setClassification(
      link, {.featureClass = 7, .featureCase = 2, .featureCode = 999, .count = 2}));
  const Id tolerance = fx::addType4(m(), link, 0, 3, {0, 0}, {0.05});
  host().pointedSetAnswer = 0;
  const Out o = succeeds(tolerance);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{p.holeFace, 0}));
  EXPECT_EQ(o.pointedSetAnswer, 0) << "the sibling's answer";
  EXPECT_EQ(o.supportKind, 0);

  host().faults().failCall("t3gqceg", 1, 9999);
  const Out refused = sgd(tolerance);
  ASSERT_EQ(refused.status, 1);
  const minihost::testing::Call* asked = nullptr;
  for (const minihost::testing::Call& c : log().calls())
    if (c.service == "t3gqceg" && c.failed) asked = &c;
  ASSERT_NE(asked, nullptr);
  // The code, then subtype, class, FeatureCode, count word, type, subtype, record integer 2.
  ASSERT_GE(asked->ints.size(), 7u);
  EXPECT_EQ(std::vector<std::int64_t>(asked->ints.begin() + 1, asked->ints.begin() + 7),
            (std::vector<std::int64_t>{kind::kSing, 3, 330, 1, kTypeLocation, 3}));
}

// A free text's PointedSetAnswer is 1 exactly when its record has a second integer of 1 (the
// record as written: its length, its subtype, then that integer); the sibling is not asked.
struct FreeTextCase {
  const char* what;
  std::vector<std::int32_t> stored;
  std::int32_t pointedSetAnswer;
};

void PrintTo(const FreeTextCase& c, std::ostream* os) { *os << c.what; }

const FreeTextCase kFreeTextCases[] = {
    {"integer 2 is 1", {1, 0, 1}, 1},
    {"integer 2 is 2", {1, 0, 2}, 0},
    {"integer 2 is 0", {1, 0, 0}, 0},
    {"one integer only", {1, 1}, 0},
};

class FreeTexts : public SupportGeometryTest, public ::testing::WithParamInterface<FreeTextCase> {};

TEST_P(FreeTexts, AnswerByTheirSecondInteger) {
  const FreeTextCase& c = GetParam();
  host().pointedSetAnswer = 1 - c.pointedSetAnswer;
  const Id tolerance = fx::addFreeText(m(), p.sideOwner, 0, 0, "NOTE", false);
  fx::writeStored(m(), p.sideOwner, numberOf(kTypeFreeText, 0), c.stored, {}, {"NOTE"});
  const Out o = succeeds(tolerance);
  EXPECT_EQ(o.pointedSetAnswer, c.pointedSetAnswer);
  EXPECT_EQ(o.supportKind, 0);
  EXPECT_EQ(log().count("t3gqceg"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeTexts, ::testing::ValuesIn(kFreeTextCases), ByWhat{});

// --- the order of two supports ------------------------------------------------------------------

struct OrderCase {
  const char* what;
  std::int32_t classA, classB;
  bool exchanged;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

const OrderCase kOrderCases[] = {
    {"point before axis exchanged", 1, 3, true},
    {"axis before plane exchanged", 3, 2, true},
    {"revolute before plane exchanged", 5, 2, true},
    {"point before plane exchanged", 1, 2, true},
    {"plane before axis kept", 2, 3, false},
    {"plane before point kept", 2, 1, false},
    {"axis before point kept", 3, 1, false},
    {"revolute before axis kept", 5, 3, false},
    {"two points exchanged", 1, 1, true},
    {"two axes exchanged", 3, 3, true},
    {"two revolutes exchanged", 5, 5, true},
    {"two complex features kept", 7, 7, false},
};

class SupportOrder : public SupportGeometryTest, public ::testing::WithParamInterface<OrderCase> {};

// The TTRS over the hole owner (A) and the side owner (B), their classes set.
TEST_P(SupportOrder, ByTheFeatureClassesOfTheTwoSides) {
  const OrderCase& c = GetParam();
  ASSERT_TRUE(m().setClassification(p.holeOwner, {.featureClass = c.classA, .featureCase = 1}));
  ASSERT_TRUE(m().setClassification(p.sideOwner, {.featureClass = c.classB, .featureCase = 1}));
  const Id tolerance = fx::addSize(m(), p.ttrs, 0, 1, {}, 0.1, -0.1);
  const Out o = succeeds(tolerance);
  ASSERT_EQ(o.count, 2);
  const std::array<Id, 2> kept{p.holeFace, p.sideFace};
  const std::array<Id, 2> exchanged{p.sideFace, p.holeFace};
  EXPECT_EQ(o.supports, c.exchanged ? exchanged : kept);
  const std::array<Id, 2> owners{p.holeOwner, p.sideOwner};
  const std::array<Id, 2> swapped{p.sideOwner, p.holeOwner};
  EXPECT_EQ(o.associations, c.exchanged ? swapped : owners) << "the associations go with them";
  EXPECT_EQ(o.kinds[0], c.exchanged ? geometric::kPlane : geometric::kRevolution);
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportOrder, ::testing::ValuesIn(kOrderCases), ByWhat{});

// --- datum targets ------------------------------------------------------------------------------

struct TargetCase {
  const char* what;
  fx::TargetRoute route;
  // Where the point lands: on the side face, on the hole's cylinder, on the opposite face.
  std::function<void(const Triple& at)> expectOn;
  bool switched = false;  // the geometric switch turned on for the call, then off
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }

const TargetCase kTargetCases[] = {
    {"the target is the face", fx::TargetRoute::Face,
     [](const Triple& at) {
       expectNear(at, {100, 30, 20}, "the side face's box centre");
     }},
    {"the path designates the face", fx::TargetRoute::Designated,
     [](const Triple& at) {
       EXPECT_NEAR(std::hypot(at[0] - 50, at[1] - 30), 10.0, 1e-6) << "on the hole's cylinder";
       EXPECT_NEAR(at[2], 20.0, 1e-6);
     },
     true},
    {"the path and its related element make the face", fx::TargetRoute::Made,
     [](const Triple& at) {
       expectNear(at, {0, 30, 20}, "on the opposite face");
     }},
};

class DatumTargets : public HostTest, public ::testing::WithParamInterface<TargetCase> {
 protected:
  minihost::model::Model& m() { return host().model(); }
};

// The services the routine called in its own frame since `from`, in order.
std::vector<std::string> ownNames(const minihost::testing::CallLog& log, std::size_t from) {
  std::vector<std::string> out;
  for (const minihost::testing::Call& c : supports::ownCalls(log, from)) out.push_back(c.service);
  return out;
}

std::int64_t countOf(const std::vector<std::string>& names, const char* service) {
  return std::count(names.begin(), names.end(), service);
}

// The annotation-plane origin of the target, projected onto the face: a marked temporary point,
// the one thing left; the point made at the origin (not marked), the projected points and a made
// face are gone. The path that designates its face is followed with the geometric switch on.
TEST_P(DatumTargets, TheSupportIsAPointOnTheFace) {
  const TargetCase& c = GetParam();
  const fx::TargetPart t = fx::addTargetPart(host(), c.route);
  markLedger();
  markModel();
  const std::size_t from = log().calls().size();
  Out o;
  o.status = module().call<exp::T3GXSGD>(kModel, t.tolerance, 0, 0, 0, 0, 0, 0, o.pointedSetAnswer,
                                         o.count, o.supports.data(), o.kinds.data(),
                                         o.geometricElements.data(), o.geometry.data(),
                                         o.supportKind, o.associations.data(), o.err);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.count, 1);
  const Id point = o.supports[0];
  ASSERT_NE(point, t.target);
  EXPECT_EQ(typeOf(point), type::kPoint);
  EXPECT_TRUE(temporary(point));
  EXPECT_EQ(o.supports[1], 0);
  c.expectOn(xyzOf(point));
  EXPECT_EQ(o.kinds[0], geometric::kPoint) << "read again from the point";
  expectNear(o.geometry.half(1).direction(), xyzOf(point), "the point's record");
  EXPECT_EQ(o.supportKind, 0);
  EXPECT_EQ(host().ledger().geometricSwitch, 0);
  const std::vector<std::string> names = ownNames(log(), from);
  EXPECT_EQ(countOf(names, "giitns"), 1) << "only the point on the face is marked";
  EXPECT_EQ(countOf(names, "autfon"), c.switched ? 1 : 0);
  if (c.switched) {
    const auto on = std::find(names.begin(), names.end(), "autfon");
    const auto path = std::find(on, names.end(), "itmxpth");
    EXPECT_NE(path, names.end()) << "the path followed with the switch on";
    EXPECT_NE(std::find(path, names.end(), "autfof"), names.end()) << "and off after";
  }
  const std::vector<Id> handed = o.handed(m());
  EXPECT_EQ(handed, std::vector<Id>{point});
  m().erase(point);
  expectBalanced("the origin's point, the projected points and a made face gone");
  expectModelUnchanged();
}

// A projection that fails is no error: the target stays the support, and nothing is left.
TEST_P(DatumTargets, AFailedProjectionLeavesTheTarget) {
  const TargetCase& c = GetParam();
  const fx::TargetPart t = fx::addTargetPart(host(), c.route);
  host().faults().failCall("gsopob", 1, minihost::code::kNoFoot);
  markLedger();
  const std::size_t from = log().calls().size();
  Out o;
  o.status = module().call<exp::T3GXSGD>(kModel, t.tolerance, 0, 0, 0, 0, 0, 0, o.pointedSetAnswer,
                                         o.count, o.supports.data(), o.kinds.data(),
                                         o.geometricElements.data(), o.geometry.data(),
                                         o.supportKind, o.associations.data(), o.err);
  EXPECT_TRUE(host().faults().allFired());
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, 0);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{t.target, 0}));
  EXPECT_EQ(o.kinds[0], geometric::kPlane);
  EXPECT_EQ(countOf(ownNames(log(), from), "giitns"), 0) << "nothing marked";
  expectBalanced("the origin's point and a made face gone");
  EXPECT_EQ(host().ledger().geometricSwitch, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, DatumTargets, ::testing::ValuesIn(kTargetCases), ByWhat{});

// --- fault sweeps -------------------------------------------------------------------------------

class SupportGeometrySweep : public SupportGeometryTest {
 protected:
  void sweep(Id tolerance) {
    supports::sweep(host(), "t3gxsgd", [&, tolerance] { return sgd(tolerance); });
  }
};

TEST_F(SupportGeometrySweep, PlainSupports) {
  sweep(fx::addType2(m(), p.sideOwner, 0, 1, {0, 0}, {0.05}));
}

TEST_F(SupportGeometrySweep, ASizeToleranceOnATtrs) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  sweep(fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1));
}

TEST_F(SupportGeometrySweep, DatumTargets) {
  for (const fx::TargetRoute route :
       {fx::TargetRoute::Face, fx::TargetRoute::Designated, fx::TargetRoute::Made}) {
    SCOPED_TRACE(static_cast<int>(route));
    sweep(fx::addTargetPart(host(), route).tolerance);
  }
}

}  // namespace
}  // namespace gdt::test
