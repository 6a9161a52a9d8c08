// The support geometry of a tolerance (T3GXSGD), called by name on the hole part, the two-hole
// part and the sphere part: the tolerance classified or taken as the caller gives it, the supports
// with their kinds and geometry, the SupportKind, the order of two supports by their classes, and
// a datum target's support found on its face.
#include <gtest/gtest.h>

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
#include "minihost/testing/geometry_fixtures.hpp"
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

struct KindCase {
  const char* what;
  std::function<Id(minihost::Host&, const fx::HolePart&)> tolerance;
  std::int32_t supportKind;
  std::int32_t count;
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
};

class SupportKinds : public SupportGeometryTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SupportKinds, ByTypeSubtypeAndFeature) {
  const KindCase& c = GetParam();
  const Id tolerance = c.tolerance(host(), p);
  const Out o = succeeds(tolerance);
  EXPECT_EQ(o.supportKind, c.supportKind);
  EXPECT_EQ(o.count, c.count);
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
     }},
    {"the path and its related element make the face", fx::TargetRoute::Made,
     [](const Triple& at) {
       expectNear(at, {0, 30, 20}, "on the opposite face");
     }},
};

class DatumTargets : public HostTest, public ::testing::WithParamInterface<TargetCase> {
 protected:
  minihost::model::Model& m() { return host().model(); }
};

// The annotation-plane origin of the target, projected onto the face: a marked temporary point,
// the one thing left; the point made at the origin, the projected points and a made face are gone.
TEST_P(DatumTargets, TheSupportIsAPointOnTheFace) {
  const TargetCase& c = GetParam();
  const fx::TargetPart t = fx::addTargetPart(host(), c.route);
  markLedger();
  markModel();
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
