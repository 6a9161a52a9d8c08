// The annotation plane (T3GXPVT), called by name on the hole part's features and the sphere and
// cone parts, with the support words the support geometry hands it: the reference planes tried
// and turned, the plane built on the supports' direction, the origin on the supports, and the
// reference plane aligned and marked.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/projection_sweep.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr std::int32_t kRefusedArgument = 18151;
constexpr std::int32_t kRefusedPlane = 18154;
constexpr std::int32_t kInternal = 18100;
constexpr std::int32_t kMarkPlaneSet = rel::kMarkPlaneSet;
const double kHalf = std::sqrt(0.5);

using Axes = std::array<double, 6>;

// A circle of radius 5 about (10, 20, 30) across z, as a reference may keep it.
CircleRecord keptCircle() {
  CircleRecord r;
  setTriple(r, 1, {10, 20, 30});
  setTriple(r, 4, {1, 0, 0});
  setTriple(r, 7, {0, 1, 0});
  setTriple(r, 10, {0, 0, 1});
  r.value(13) = 5;
  r.value(15) = 360;
  return r;
}

Triple cross(const Triple& a, const Triple& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Triple& a, const Triple& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Triple& a) { return std::sqrt(dot(a, a)); }

// Candidate planes: across the z axis at height z (normal +z), containing it (normal +x),
// oblique to it (normal (1, 0, 1) / sqrt 2).
ViewAxisFrame acrossZ(double z) { return fx::frameOf({0, 0, z}, {1, 0, 0}, {0, 1, 0}); }
const ViewAxisFrame kAlongZ = fx::frameOf({10, 0, 0}, {0, 1, 0}, {0, 0, 1});
const ViewAxisFrame kOblique = fx::frameOf({0, 0, 5}, {kHalf, 0, -kHalf}, {0, 1, 0});

// The support words the support geometry hands over: elements, GeometricKinds and geometry.
struct Words {
  std::array<Id, 2> supports{};
  std::array<std::int32_t, 2> kinds{};
  SupportGeometry geometry;
  std::int32_t count = 0;
};

// One call's outputs.
struct Out {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t kind = 0;  // the SupportKind after the call
  Id plane = -1;
  ViewAxisFrame frame;
  Triple origin{};
  Axes axes{};

  [[nodiscard]] Triple u() const { return {axes[0], axes[1], axes[2]}; }
  [[nodiscard]] Triple v() const { return {axes[3], axes[4], axes[5]}; }
  [[nodiscard]] Triple normal() const { return cross(u(), v()); }
};

class AnnotationPlane : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    h = fx::addHoleFeatures(host());
  }
  minihost::model::Model& m() { return host().model(); }

  // The words of `elements` as gt3xbm gives them.
  Words wordsOf(const std::vector<Id>& elements) {
    Words w;
    w.count = static_cast<std::int32_t>(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
      FeatureRecord r;
      std::int32_t kind = 0, subKind = 0, word9 = 0, word10 = 0, e = 0;
      EXPECT_EQ(minihost::svc::gt3xbm(kModel, elements[i], 0, 0, 0.0, r.data(), kind, subKind,
                                      word9, word10, e),
                0);
      w.supports[i] = elements[i];
      w.kinds[i] = kind;
      w.geometry.setHalf(i + 1, r);
    }
    return w;
  }
  // A point element whose gt3xbm answer is kind `kind` with values 1..3 `p` (and 4..6 `base`,
  // value 10 `subKind`).
  Id pointSupport(std::int32_t kind, const Triple& p, const Triple& base = {},
                  std::int32_t subKind = 0) {
    const Id e = m().create(type::kPoint, 0);
    FeatureRecord r;
    setTriple(r, 1, p);
    setTriple(r, 4, base);
    r.value(10) = subKind;
    EXPECT_TRUE(fx::setFeatureAnswer(m(), e, kind, r));
    return e;
  }
  Id planeElement(const ViewAxisFrame& frame) { return fx::addPlaneElement(m(), frame); }
  // The current set, holding `planes`.
  Id currentSet(const std::vector<Id>& planes) {
    const Id set = fx::addToleranceSet(m(), 100, planes).set;
    EXPECT_TRUE(fx::setCurrentSet(m(), set));
    return set;
  }

  Out pvt(Id reference, std::int32_t supportKind, const Words& w, std::int32_t pointedSet = 0,
          std::array<Id, 2> associations = {}) {
    Out o;
    o.kind = supportKind;
    o.frame.values.fill(-1.0);
    o.origin.fill(-1.0);
    o.axes.fill(-1.0);
    o.status = module().call<exp::T3GXPVT>(kModel, reference, o.kind, w.count, w.supports.data(),
                                           w.kinds.data(), w.geometry.data(), pointedSet,
                                           associations.data(), o.plane, o.frame.data(),
                                           o.origin.data(), o.axes.data(), o.err);
    EXPECT_EQ(host().ledger().geometricSwitch, 0) << "the geometric switch is off";
    return o;
  }
  // A call that must succeed, with nothing left.
  Out accepted(Id reference, std::int32_t supportKind, const Words& w, std::int32_t pointedSet = 0,
               std::array<Id, 2> associations = {}) {
    markLedger();
    const Out o = pvt(reference, supportKind, w, pointedSet, associations);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, 0);
    expectBalanced("no circle, plane or working element left");
    return o;
  }

  // How many times the routine itself called `service` (not a routine it called in turn).
  std::int32_t ownCalls(const std::string& service) {
    int depth = 0;
    std::int32_t n = 0;
    for (const minihost::testing::Call& c : log().calls()) {
      if (c.service == "giuope") ++depth;
      if (c.service == "giuclo") --depth;
      if (depth == 1 && c.service == service) ++n;
    }
    return n;
  }

  ViewAxisFrame geometryOf(Id e) {
    ViewAxisFrame f;
    const std::vector<double>& g = m().find(e)->geometry();
    std::copy_n(g.begin(), std::min<std::size_t>(g.size(), 9), f.values.begin());
    return f;
  }

  static void expectNear(const Triple& got, const Triple& want, const std::string& what,
                         double tolerance = 1e-9) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " " << i;
  }
  // The frame is the origin and axes the call gave, and spans a plane.
  static void expectConsistent(const Out& o, const std::string& what) {
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(o.frame.origin(i), o.origin[i]) << what;
      EXPECT_DOUBLE_EQ(o.frame.firstAxis(i), o.axes[i]) << what;
      EXPECT_DOUBLE_EQ(o.frame.secondAxis(i), o.axes[3 + i]) << what;
    }
    EXPECT_GT(length(o.normal()), 0.5) << what;
  }
  static Triple uOf(const ViewAxisFrame& f) {
    return {f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)};
  }
  static Triple vOf(const ViewAxisFrame& f) {
    return {f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)};
  }
  static Triple originOf(const ViewAxisFrame& f) { return {f.origin(0), f.origin(1), f.origin(2)}; }

  fx::HoleFeatures h;
};

// --- arguments ----------------------------------------------------------------------------------

TEST_F(AnnotationPlane, ACountOrReferenceOutOfRangeIsRefusedBeforeAnythingIsRead) {
  const Words axis = wordsOf({h.axis});
  struct Case {
    const char* what;
    std::int32_t count;
    Id reference;
  };
  const Case cases[] = {
      {"count 0", 0, 0}, {"count 3", 3, 0}, {"count -1", -1, -1}, {"reference -2", 1, -2}};
  for (const Case& c : cases) {
    Words w = axis;
    w.count = c.count;
    log().clear();
    markLedger();
    const Out o = pvt(c.reference, 6, w);
    EXPECT_EQ(o.status, 1) << c.what;
    EXPECT_EQ(o.err, kRefusedArgument) << c.what;
    EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE") << c.what;
    EXPECT_EQ(o.plane, 0) << c.what;
    EXPECT_EQ(o.kind, 6) << c.what;
    for (const char* service : {"gt3weg", "gt3xbm", "girtol", "girtps", "gt3qcp", "autfon"})
      EXPECT_EQ(log().count(service), 0) << c.what << ": " << service;
    expectBalanced(c.what);
  }
}

// --- reference planes ---------------------------------------------------------------------------

TEST_F(AnnotationPlane, ReferenceMinusOneReadsNoPlane) {
  const Id sphere = fx::addSpherePart(host()).face;
  struct Case {
    const char* what;
    std::vector<Id> supports;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"an axis, SupportKind 6", {h.axis}, 6},
      {"an axis, SupportKind 4", {h.axis}, 4},
      {"the top face", {h.top}, 0},
      {"a sphere wanting a circle", {sphere}, 5},
      {"two planes", {h.top, h.part.sideFace}, 3},
  };
  currentSet({planeElement(kAlongZ)});
  for (const Case& c : cases) {
    log().clear();
    const Out o = accepted(-1, c.kind, wordsOf(c.supports));
    EXPECT_EQ(o.plane, 0) << c.what;
    for (const char* service : {"girmat", "gcwksb", "gt3qcp", "gt3rpl", "asilerr"})
      EXPECT_EQ(log().count(service), 0) << c.what << ": " << service;
    EXPECT_EQ(log().count("t3gxpvp"), 1) << c.what << ": the plane built";
    expectConsistent(o, c.what);
  }
}

TEST_F(AnnotationPlane, AGivenPlaneRefusedFailsWith18154AndOneAcceptedIsReturned) {
  const Words axis = wordsOf({h.axis});
  struct Case {
    const char* what;
    Id reference;
    bool accepted;
  };
  const Id across = planeElement(acrossZ(40)), along = planeElement(kAlongZ);
  const Case cases[] = {
      {"a plane across the axis, SupportKind 6", across, false},
      {"an element that holds no plane", h.axis, false},
      {"a plane containing the axis", along, true},
  };
  for (const Case& c : cases) {
    log().clear();
    markLedger();
    const Out o = pvt(c.reference, 6, axis);
    if (c.accepted) {
      ASSERT_EQ(o.status, 0) << c.what;
      EXPECT_EQ(o.plane, c.reference) << c.what;
      expectNear(o.normal(), {1, 0, 0}, c.what);
    } else {
      EXPECT_EQ(o.status, 1) << c.what;
      EXPECT_EQ(o.err, kRefusedPlane) << c.what;
      EXPECT_EQ(lastMessage(), "AUCUN") << c.what;
      EXPECT_EQ(log().count("asilerr"), 1) << c.what;
      EXPECT_EQ(o.plane, 0) << c.what;
      EXPECT_EQ(log().count("t3gxpvp"), 0) << c.what << ": no plane built";
      EXPECT_FALSE(m().hasMark(c.reference, kMarkPlaneSet)) << c.what;
    }
    expectBalanced(c.what);
  }
}

TEST_F(AnnotationPlane, ReferenceZeroTriesTheSetsPlanesInOrder) {
  const Id across = planeElement(acrossZ(40)), oblique = planeElement(kOblique),
           along = planeElement(kAlongZ);
  currentSet({across, oblique, along});
  log().clear();
  const Out o = accepted(0, 6, wordsOf({h.axis}));
  EXPECT_EQ(o.plane, oblique) << "the first accepted";
  EXPECT_EQ(log().count("girmat"), 2) << "the third is not read";
  EXPECT_NEAR(o.normal()[2], 0.0, 1e-9) << "turned to contain the axis";
  EXPECT_EQ(log().count("t3gxpvp"), 0);
  expectConsistent(o, "set planes");
}

TEST_F(AnnotationPlane, ReferenceZeroWithoutPlanesBuildsThePlane) {
  struct Case {
    const char* what;
    bool set;  // a current set, without planes
  };
  for (const Case& c : {Case{"no current set", false}, Case{"a set without planes", true}}) {
    if (c.set) currentSet({});
    log().clear();
    const Out o = accepted(0, 6, wordsOf({h.axis}));
    EXPECT_EQ(o.plane, 0) << c.what;
    EXPECT_EQ(log().count("gt3qcp"), 1) << c.what;
    EXPECT_EQ(log().count("gt3rpl"), c.set ? 1 : 0) << c.what << ": set 0 is not asked";
    EXPECT_EQ(log().count("t3gxpvp"), 1) << c.what;
    EXPECT_NEAR(o.normal()[2], 0.0, 1e-9) << c.what << ": the plane contains the axis";
  }
}

TEST_F(AnnotationPlane, AFaceOfASolidIsReadThroughGcwksb) {
  ViewAxisFrame face;
  double at[3];
  std::int32_t w1 = 0, w2 = 0, e = 0;
  ASSERT_EQ(minihost::svc::gcwksb(kModel, h.top, 0, w1, w2, at, face.data(), e), 0);
  log().clear();
  const Out o = accepted(h.top, 4, wordsOf({h.axis}));
  EXPECT_EQ(o.plane, h.top);
  EXPECT_EQ(log().count("gcwksb"), 1);
  EXPECT_EQ(log().count("girmat"), 0);
  expectNear(o.u(), uOf(face), "U as the face gives it");
  expectNear(o.v(), vOf(face), "V as the face gives it");
  EXPECT_TRUE(m().hasMark(h.top, kMarkPlaneSet)) << "its axes stood: marked";
}

// A candidate frame whose axes are not of unit length (4722) is taken with unit axes.
TEST_F(AnnotationPlane, ACandidateWithAxesNotOfUnitLengthIsMadeUnit) {
  const Id stretched = planeElement(fx::kStretchedView);
  const Out o = accepted(stretched, 0, wordsOf({pointSupport(1, {5, 6, 7})}));
  EXPECT_EQ(o.plane, stretched);
  expectNear(o.u(), {1, 0, 0}, "U");
  expectNear(o.v(), {0, 1, 0}, "V");
  expectNear(o.origin, {5, 6, 7}, "the point");
}

// --- the plane built on the direction -----------------------------------------------------------

TEST_F(AnnotationPlane, TheBuiltPlaneContainsTheDirectionOrStandsAcrossIt) {
  const Id sphere = fx::addSpherePart(host()).face;
  struct Case {
    const char* what;
    std::vector<Id> supports;
    std::int32_t kind;
    Triple d;
    bool across;
  };
  const Case cases[] = {
      {"an axis: plane rule 0", {h.axis}, 6, {0, 0, 1}, false},
      {"two planes, an angle: plane rule 1", {h.top, h.part.sideFace}, 3, {0, 1, 0}, true},
      {"two planes, SupportKind 15", {h.top, h.part.sideFace}, 15, {0, 1, 0}, true},
      {"two planes, another kind: the first one's normal",
       {h.top, h.part.sideFace},
       6,
       {0, 0, 1},
       false},
      {"a sphere's circle", {sphere}, 5, {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    const Out o = accepted(-1, c.kind, wordsOf(c.supports));
    const Triple n = o.normal();
    if (c.across) {
      EXPECT_NEAR(std::abs(dot(n, c.d)), 1.0, 1e-9) << c.what << ": N along D";
    } else {
      EXPECT_NEAR(dot(n, c.d), 0.0, 1e-9) << c.what << ": D in the plane";
    }
    expectConsistent(o, c.what);
  }
}

TEST_F(AnnotationPlane, TheBuiltAxesAreAdjustedByTheHostsTestOfTwoAxes) {
  const Words axis = wordsOf({h.axis});
  const Out plain = accepted(-1, 6, axis);
  const Triple u = plain.u(), v = plain.v();
  const auto minus = [](const Triple& a) { return Triple{-a[0], -a[1], -a[2]}; };
  struct Case {
    const char* what;
    std::array<std::uint8_t, 6> flags;
    double mU, mV;
    Triple wantU, wantV;
  };
  const Case cases[] = {
      {"flags 1 and 6: U reversed", {1, 0, 0, 0, 0, 1}, 1, 1, minus(u), v},
      {"flags 3 and 4: (-V, U)", {0, 0, 1, 1, 0, 0}, 1, 1, minus(v), u},
      {"flags 2 and 4: exchanged", {0, 1, 0, 1, 0, 0}, 1, 1, v, u},
      {"flags 3 and 5: exchanged", {0, 0, 1, 0, 1, 0}, 1, 1, v, u},
      {"flags 1, 6, 3 and 4: U reversed first", {1, 0, 1, 1, 0, 1}, 1, 1, minus(u), v},
      {"flag 1 alone: as they stand", {1, 0, 0, 0, 0, 0}, 1, 1, u, v},
      {"the multipliers", {}, -1, -1, minus(u), minus(v)},
  };
  for (const Case& c : cases) {
    host().axisTest = {c.flags, c.mU, c.mV};
    const Out o = accepted(-1, 6, axis);
    expectNear(o.u(), c.wantU, std::string(c.what) + ": U");
    expectNear(o.v(), c.wantV, std::string(c.what) + ": V");
  }
}

// --- the angle test -----------------------------------------------------------------------------

// The axis against a candidate by SupportKind: across it (normal within t2 of the axis), in it,
// oblique to it; accepted as it is, turned, or refused.
TEST_F(AnnotationPlane, TheAngleTestByCandidateAndSupportKind) {
  const double t = 0.005;  // a tilt within the model's t2 (0.01)
  const ViewAxisFrame nearlyAcross =
      fx::frameOf({0, 0, 40}, {std::cos(t), 0, -std::sin(t)}, {0, 1, 0});
  enum class Want : std::uint8_t { Unchanged, Contains, Refused };
  struct Case {
    const char* what;
    ViewAxisFrame plane;
    std::int32_t kind, pointedSet;
    Want want;
    std::int32_t kindAfter;
  };
  const Case cases[] = {
      {"across within t2, SupportKind 6: refused", nearlyAcross, 6, 0, Want::Refused, 6},
      {"across within t2, SupportKind 4: as it is", nearlyAcross, 4, 0, Want::Unchanged, 4},
      {"across, SupportKind 0: as it is", acrossZ(40), 0, 0, Want::Unchanged, 0},
      {"across, SupportKind 10: refused", acrossZ(40), 10, 1, Want::Refused, 10},
      {"containing, SupportKind 6", kAlongZ, 6, 0, Want::Unchanged, 6},
      {"containing, SupportKind 4 becomes 8", kAlongZ, 4, 0, Want::Unchanged, 8},
      {"containing, SupportKind 10", kAlongZ, 10, 1, Want::Unchanged, 10},
      {"oblique, SupportKind 6: turned to contain it", kOblique, 6, 0, Want::Contains, 6},
      {"oblique, SupportKind 4: turned, becomes 8", kOblique, 4, 0, Want::Contains, 8},
      {"oblique, SupportKind 0, PointedSet 0: as it is", kOblique, 0, 0, Want::Unchanged, 0},
      {"oblique, SupportKind 0, PointedSet 1: turned", kOblique, 0, 1, Want::Contains, 0},
      {"oblique, SupportKind 10: refused", kOblique, 10, 1, Want::Refused, 10},
      {"oblique the other way (c < 0): turned",
       fx::frameOf({0, 0, 5}, {kHalf, 0, -kHalf}, {0, -1, 0}), 6, 0, Want::Contains, 6},
  };
  const Words axis = wordsOf({h.axis});
  for (const Case& c : cases) {
    const Id p = planeElement(c.plane);
    markLedger();
    const Out o = pvt(p, c.kind, axis, c.pointedSet);
    expectBalanced(c.what);
    if (c.want == Want::Refused) {
      EXPECT_EQ(o.err, kRefusedPlane) << c.what;
      continue;
    }
    ASSERT_EQ(o.status, 0) << c.what;
    EXPECT_EQ(o.plane, p) << c.what;
    EXPECT_EQ(o.kind, c.kindAfter) << c.what;
    if (c.want == Want::Unchanged) {
      Triple u = uOf(c.plane), v = vOf(c.plane);
      const double lu = length(u), lv = length(v);
      for (std::size_t i = 0; i < 3; ++i) u[i] /= lu, v[i] /= lv;
      expectNear(o.u(), u, std::string(c.what) + ": U as it was");
      expectNear(o.v(), v, std::string(c.what) + ": V as it was");
    } else {
      EXPECT_NEAR(o.normal()[2], 0.0, 1e-9) << c.what << ": the plane contains the axis";
      EXPECT_NEAR(length(o.normal()), 1.0, 1e-9) << c.what;
    }
  }
}

// Turned across D: an oblique plane under plane rule 1 (two planes at an angle, D their common
// direction), and one turned for a circle that stands for the support (a quarter turn added;
// here its circle step failed, and the angle test took the plane).
TEST_F(AnnotationPlane, AnObliquePlaneIsTurnedAcrossTheDirection) {
  const Id sphere = fx::addSpherePart(host()).face;
  struct Case {
    const char* what;
    ViewAxisFrame plane;
    std::vector<Id> supports;
    std::int32_t kind;
    Triple d;
    bool circleStepFails;
  };
  const Case cases[] = {
      {"plane rule 1",
       fx::frameOf({0, 0, 0}, {1, 0, 0}, {0, kHalf, -kHalf}),
       {h.top, h.part.sideFace},
       3,
       {0, 1, 0},
       false},
      {"plane rule 1, the other way",
       fx::frameOf({0, 0, 0}, {1, 0, 0}, {0, -kHalf, -kHalf}),
       {h.top, h.part.sideFace},
       15,
       {0, 1, 0},
       false},
      {"a circle", kOblique, {sphere}, 5, {0, 0, 1}, true},
      {"a circle, the other way",
       fx::frameOf({0, 0, 5}, {kHalf, 0, -kHalf}, {0, -1, 0}),
       {sphere},
       5,
       {0, 0, 1},
       true},
  };
  for (const Case& c : cases) {
    host().faults().clear();
    if (c.circleStepFails) host().faults().failCall("gt3xfil", 2, 4321);
    const Id p = planeElement(c.plane);
    const Out o = accepted(p, c.kind, wordsOf(c.supports));
    EXPECT_EQ(o.plane, p) << c.what;
    EXPECT_NEAR(std::abs(dot(o.normal(), c.d)), 1.0, 1e-9) << c.what << ": N along D";
  }
}

// A single circle or plane is contained only when |N . D| < 9.9e-07: a plane tilted by 1e-5 is
// oblique to it (refused under SupportKind 10, turned under 6), while for an axis it contains it.
TEST_F(AnnotationPlane, ASingleCircleIsContainedOnlyWithinTheTighterCosine) {
  const double t = 1e-5;
  const ViewAxisFrame tilted = fx::frameOf({10, 0, 0}, {0, 1, 0}, {std::sin(t), 0, std::cos(t)});
  const Id p = planeElement(tilted), exact = planeElement(kAlongZ);
  const Words circle = wordsOf({h.topCircle}), axis = wordsOf({h.axis});
  ASSERT_EQ(circle.geometry.half(1).subKind(), subkind::kCircle);

  EXPECT_EQ(pvt(p, 10, circle, 1).err, kRefusedPlane) << "oblique under SupportKind 10";
  EXPECT_EQ(accepted(exact, 10, circle, 1).plane, exact) << "contained exactly";
  const Out axial = accepted(p, 10, axis, 1);
  EXPECT_EQ(axial.plane, p) << "an axis: contained within t2";
  EXPECT_NEAR(axial.normal()[2], 0.0, 1e-12) << "and turned to contain it";
  const Out turned = accepted(p, 6, circle, 1);
  EXPECT_NEAR(turned.normal()[2], 0.0, 1e-12) << "oblique under SupportKind 6: turned";
}

// SupportKind 10 with an axis: a candidate across it stands when it is in the zone-plane
// relation with the axis.
TEST_F(AnnotationPlane, TheZonePlaneRelationAcceptsAPlaneAcrossTheAxis) {
  const Id p = planeElement(acrossZ(40));
  m().find(h.axis)->sibling().answers.geometry = {3, {0, 1, 0}, {50, 30, 0, 0, 0, 1, 0, 0, 0}};
  const Words axis = wordsOf({h.axis});
  EXPECT_EQ(pvt(p, 10, axis, 1).err, kRefusedPlane) << "no relation";
  m().setGeometryRelation(h.axis, p, 5);
  log().clear();
  const Out o = accepted(p, 10, axis, 1);
  EXPECT_EQ(o.plane, p);
  expectNear(o.normal(), {0, 0, 1}, "as it is");
  EXPECT_EQ(log().count("asrcbeg"), 1);
}

TEST_F(AnnotationPlane, APointSupportAcceptsTheFirstCandidateUnchanged) {
  const Id oblique = planeElement(kOblique), across = planeElement(acrossZ(40));
  currentSet({oblique, across});
  log().clear();
  const Out o = accepted(0, 6, wordsOf({pointSupport(1, {5, 6, 7})}));
  EXPECT_EQ(o.plane, oblique);
  expectNear(o.u(), uOf(kOblique), "U");
  expectNear(o.v(), vOf(kOblique), "V");
  expectNear(o.origin, {5, 6, 7}, "the point");
  EXPECT_EQ(log().count("asrcbe1"), 1) << "no angle test: only the alignment's comparison";
}

// --- supports wanting a circle ------------------------------------------------------------------

TEST_F(AnnotationPlane, ARoundFaceWantsACircle) {
  const fx::RevolutionPart sphere = fx::addSpherePart(host());
  const fx::RevolutionPart cone = fx::addConePart(host());
  struct Case {
    const char* what;
    Id support;
    std::int32_t kind;
    bool throughCarrier;  // asked of gircpr and gt3xtp
    bool wants;
  };
  const Case cases[] = {
      {"a sphere, SupportKind 4", sphere.face, 4, false, true},
      {"a sphere, SupportKind 9", sphere.face, 9, false, true},
      {"a sphere, SupportKind 3", sphere.face, 3, false, false},
      {"a sphere, SupportKind 10", sphere.face, 10, false, false},
      {"a cone, through its carrier", cone.face, 5, true, true},
      {"a cylinder", h.part.holeFace, 5, false, false},
      {"a sphere's owner: no face", sphere.owner, 5, false, false},
  };
  for (const Case& c : cases) {
    log().clear();
    const Out o = accepted(-1, c.kind, wordsOf({c.support}));
    EXPECT_EQ(ownCalls("gircpr"), c.throughCarrier ? 1 : 0) << c.what;
    EXPECT_EQ(ownCalls("gt3xtp"), c.throughCarrier ? 1 : 0) << c.what;
    EXPECT_EQ(log().count("gt3xfil"), c.wants ? 1 : 0) << c.what;
    EXPECT_EQ(log().count("giwcir"), c.wants ? 1 : 0) << c.what;
    if (c.wants) {
      EXPECT_NEAR(std::abs(o.normal()[2]), 1.0, 1e-9) << c.what << ": across the circle's axis";
    }
    EXPECT_EQ(o.kind, c.kind) << c.what << ": a circle made keeps 4 from becoming 8";
  }
}

// A support that wants a circle takes a candidate by its circle in it: one found there replaces
// the support's and accepts it (its axis along the normal: SupportKind 8 becomes 4).
TEST_F(AnnotationPlane, ACandidateIsTakenByTheSupportsCircleInIt) {
  const Id sphere = fx::addSpherePart(host()).face;
  const Id above = planeElement(acrossZ(40)), through = planeElement(acrossZ(25)),
           containing = planeElement(fx::frameOf({50, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  struct Case {
    const char* what;
    std::vector<Id> planes;
    Id accepted;
    Triple centre;  // of the circle the origin is put on
  };
  const Case cases[] = {
      {"a plane that misses the sphere, then one across it",
       {above, through},
       through,
       {50, 30, 25}},
      {"a plane through its centre containing its axis", {containing}, containing, {50, 30, 20}},
  };
  for (const Case& c : cases) {
    currentSet(c.planes);
    log().clear();
    const Out o = accepted(0, 8, wordsOf({sphere}));
    EXPECT_EQ(o.plane, c.accepted) << c.what;
    EXPECT_EQ(o.kind, 4) << c.what;
    EXPECT_EQ(log().count("giwcir"), 2) << c.what << ": the base circle, then the one in it";
    expectNear(o.origin, c.centre, c.what);
    const ViewAxisFrame& own = geometryOf(c.accepted);
    expectNear(o.normal(), cross(uOf(own), vOf(own)), std::string(c.what) + ": as it is");
  }
}

// A circle that stands for the support and is not across the accepted plane turns SupportKind 4
// into 8: here the circle step failed, and the angle test took the plane containing its axis.
TEST_F(AnnotationPlane, ACircleNotAcrossThePlaneTurnsFourIntoEight) {
  const Id sphere = fx::addSpherePart(host()).face;
  const Id containing = planeElement(fx::frameOf({50, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  host().faults().failCall("gt3xfil", 2, 4321);
  log().clear();
  const Out o = accepted(containing, 4, wordsOf({sphere}));
  EXPECT_EQ(o.plane, containing);
  EXPECT_EQ(o.kind, 8);
  EXPECT_EQ(log().count("giwcir"), 1) << "the base circle only";
}

// --- the origin ---------------------------------------------------------------------------------

TEST_F(AnnotationPlane, TheOriginOnTheSupports) {
  Triple least{}, greatest{};
  std::int32_t e = 0;
  ASSERT_EQ(minihost::svc::gcwbox(kModel, h.halfArc, 0, least.data(), greatest.data(), e), 0);
  const Triple arcBox{(least[0] + greatest[0]) / 2, (least[1] + greatest[1]) / 2,
                      (least[2] + greatest[2]) / 2};
  const Triple circleCentre{50, 30, 40};
  ASSERT_GT(length({arcBox[0] - 50, arcBox[1] - 30, arcBox[2] - 40}), 1.0);
  const Id low = planeElement(fx::frameOf({50, 30, 0}, {1, 0, 0}, {0, 1, 0}));
  const Id high = planeElement(fx::frameOf({50, 30, 40}, {1, 0, 0}, {0, 1, 0}));
  const Id across = planeElement(acrossZ(60));
  const Id kept = fx::addKeptReference(m(), keptCircle());
  struct Case {
    const char* what;
    std::vector<Id> supports;
    Id reference;
    std::int32_t kind;
    Triple origin;
  };
  const Case cases[] = {
      {"an axis of length 40 from (50, 30, 0) along z", {h.axis}, -1, 6, {50, 30, 20}},
      {"two planes: the midpoint of their points", {low, high}, -1, 0, {50, 30, 20}},
      {"an arc in a plane containing its axis: its box's centre", {h.halfArc}, -1, 0, arcBox},
      {"an arc in a plane across its axis: its centre", {h.halfArc}, across, 4, circleCentre},
      {"a point", {pointSupport(1, {5, 6, 7})}, -1, 0, {5, 6, 7}},
      {"a kind 7 by its point", {pointSupport(7, {5, 6, 7}, {1, 2, 3})}, -1, 0, {5, 6, 7}},
      {"a kind 7 of sub-kind 21 by its base",
       {pointSupport(7, {5, 6, 7}, {1, 2, 3}, 21)},
       -1,
       0,
       {1, 2, 3}},
      {"a reference to the top circle: its box", {h.circleReference}, -1, 0, {50, 30, 40}},
      {"a reference keeping a circle: the box of one made for it", {kept}, -1, 0, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    log().clear();
    const Out o = accepted(c.reference, c.kind, wordsOf(c.supports));
    expectNear(o.origin, c.origin, c.what);
    expectConsistent(o, c.what);
  }
}

// The origin on a single face: where the plane through the point its support gives meets the
// face (t3gxpgi), else the centre of the box of its working element.
TEST_F(AnnotationPlane, TheOriginOnTheElement) {
  const Id face = h.part.holeFace;
  const Id across = planeElement(acrossZ(100));
  const Id skin = fx::addSkin(m(), {h.top});
  ASSERT_TRUE(m().setSubtype(skin, 2));
  struct Case {
    const char* what;
    Triple point;
    std::int32_t kind, pointedSet;
    std::function<void()> given;
    Triple origin;
    std::int32_t meetsAsked, working;  // t3gxpgi, and gcwksf or gcwvsf
  };
  const auto none = [] {};
  const Case cases[] = {
      {"the plane through the point meets the face", {0, 0, 20}, 0, 0, none, {0, 0, 20}, 1, 0},
      {"it misses it: the face's working element's box",
       {0, 0, 100},
       0,
       0,
       none,
       {50, 30, 20},
       1,
       1},
      {"SupportKind 10", {0, 0, 100}, 10, 0, none, {50, 30, 20}, 1, 1},
      {"a face made no working element of: its own box",
       {0, 0, 100},
       0,
       0,
       [&] { ASSERT_TRUE(m().setDecodedKind(face, 35)); },
       {50, 30, 20},
       1,
       0},
      {"a component of paths: the element made from it",
       {0, 0, 100},
       0,
       0,
       [&] {
         ASSERT_TRUE(m().setDecodedKind(face, 0));
         ASSERT_TRUE(m().setTopologyItems(face, {{skin, 1}}));
         ASSERT_TRUE(m().setRelatedElements(face, {h.top}));
       },
       {50, 30, 40},
       1,
       1},
      {"PointedSet 1: the point", {0, 0, 100}, 0, 1, none, {0, 0, 100}, 0, 0},
      {"SupportKind 6: the point", {0, 0, 100}, 6, 0, none, {0, 0, 100}, 0, 0},
  };
  for (const Case& c : cases) {
    c.given();
    FeatureRecord r;
    setTriple(r, 1, c.point);
    ASSERT_TRUE(fx::setFeatureAnswer(m(), face, 1, r));
    log().clear();
    const Out o = accepted(across, c.kind, wordsOf({face}), c.pointedSet);
    expectNear(o.origin, c.origin, c.what);
    EXPECT_EQ(log().count("giuope"), 1 + c.meetsAsked) << c.what << ": t3gxpgi's frame";
    EXPECT_EQ(log().count("gcwksf") + log().count("gcwvsf"), c.working) << c.what;
    EXPECT_EQ(log().count("t3geeva"), c.working) << c.what << ": finalised";
  }
}

// --- associations -------------------------------------------------------------------------------

TEST_F(AnnotationPlane, AnAssociationStandsForItsFirstGeometricElement) {
  const Id point = pointSupport(1, {1, 2, 3});
  Words w = wordsOf({point});
  log().clear();
  const Out o = accepted(-1, 6, w, 0, {h.part.holeOwner, 0});
  EXPECT_EQ(log().count("gt3weg"), 1);
  expectNear(o.origin, {50, 30, 20}, "the hole's face");
  // A plain kind puts the origin on the caller's own support.
  const Out plain = accepted(-1, 0, w, 0, {h.part.holeOwner, 0});
  expectNear(plain.origin, {1, 2, 3}, "the caller's point");

  const Id empty = fx::addOwner(m(), kind::kSing, {}, h.part.set);
  log().clear();
  markLedger();
  const Out none = pvt(-1, 6, w, 0, {empty, 0});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, kInternal);
  EXPECT_EQ(lastMessage(), "AUCUN");
  EXPECT_EQ(log().count("gt3xbm"), 0) << "nothing read of it";
  expectBalanced();
}

// --- the reference plane ------------------------------------------------------------------------

TEST_F(AnnotationPlane, AReferencePlaneUsedForTheFirstTimeIsAlignedAndMarked) {
  struct Case {
    const char* what;
    std::function<Id()> plane;
    std::int32_t kind;
    std::array<std::uint8_t, 6> flags;
    bool aligned, marked;
  };
  const std::array<std::uint8_t, 6> plain{}, reversed{1, 0, 0, 0, 0, 1};
  const Case cases[] = {
      {"turned to contain the axis", [&] { return planeElement(kOblique); }, 6, plain, true, true},
      {"its axes adjusted by the host's test", [&] { return planeElement(acrossZ(40)); }, 4,
       reversed, true, true},
      {"its axes as they stood: only marked", [&] { return planeElement(acrossZ(40)); }, 4, plain,
       false, true},
      {"marked already: kept as it is",
       [&] {
         const Id p = planeElement(kOblique);
         m().setMark(p, kMarkPlaneSet);
         return p;
       },
       6, plain, false, true},
      {"passive: left alone",
       [&] {
         const Id p = planeElement(kOblique);
         m().find(p)->passive = true;
         return p;
       },
       6, plain, false, false},
      {"a face whose axes changed: left alone", [&] { return h.top; }, 4, reversed, false, false},
  };
  const Words axis = wordsOf({h.axis});
  for (const Case& c : cases) {
    const Id p = c.plane();
    const std::vector<double> before = m().find(p)->geometry();
    const ViewAxisFrame was = geometryOf(p);
    host().axisTest = {c.flags, 1.0, 1.0};
    log().clear();
    const Out o = accepted(p, c.kind, axis);
    EXPECT_EQ(o.plane, p) << c.what;
    EXPECT_EQ(log().count("gicmat"), c.aligned ? 1 : 0) << c.what;
    EXPECT_EQ(m().hasMark(p, kMarkPlaneSet), c.marked) << c.what;
    if (c.aligned) {
      const ViewAxisFrame now = geometryOf(p);
      expectNear(uOf(now), o.u(), std::string(c.what) + ": U");
      expectNear(vOf(now), o.v(), std::string(c.what) + ": V");
      expectNear(originOf(now), originOf(was), std::string(c.what) + ": its own origin");
    } else {
      EXPECT_EQ(m().find(p)->geometry(), before) << c.what << ": its placement";
    }
  }
}

// Reference 0 for an origin alone: the set's plane is aligned and marked all the same, and the
// origin follows the plane (an arc's centre across it, its box's centre in a plane built).
TEST_F(AnnotationPlane, ReferenceZeroMarksTheSetsPlaneAndItsNormalMovesTheOrigin) {
  const Id across = planeElement(acrossZ(60));
  currentSet({across});
  const Words arc = wordsOf({h.halfArc});
  const Out fromSet = accepted(0, 0, arc);
  EXPECT_EQ(fromSet.plane, across);
  EXPECT_TRUE(m().hasMark(across, kMarkPlaneSet));
  expectNear(fromSet.origin, {50, 30, 40}, "the arc's centre");
  const Out built = accepted(-1, 0, arc);
  EXPECT_GT(length({built.origin[0] - 50, built.origin[1] - 30, built.origin[2] - 40}), 1.0)
      << "the centre of the arc's box";
}

// --- codes --------------------------------------------------------------------------------------

TEST_F(AnnotationPlane, AFailedCallsCodeIsPassedUnchanged) {
  const Words axis = wordsOf({h.axis});
  struct Case {
    const char* what;
    const char* service;
    std::int32_t code, want;
  };
  const Case cases[] = {
      {"a host code", "girtol", 4321, 4321},
      {"an allocation failure", "t3gxpvp", 198, 198},
      {"a code 1", "gymtst", 1, 1},
      {"code 0: the default", "girtol", 0, kInternal},
  };
  for (const Case& c : cases) {
    host().faults().clear();
    host().faults().failCall(c.service, 1, c.code);
    markLedger();
    const Out o = pvt(-1, 6, axis);
    EXPECT_EQ(o.status, 1) << c.what;
    EXPECT_EQ(o.err, c.want) << c.what;
    EXPECT_EQ(o.plane, 0) << c.what;
    EXPECT_EQ(o.kind, 6) << c.what;
    expectBalanced(c.what);
  }
}

// --- fault sweeps -------------------------------------------------------------------------------

// Where the failed call of a run stands, read from the calls before it (the routine's own calls
// are at depth 1): the failures the routine forgives, as the run's calls show them.
class Forgiven {
 public:
  Forgiven(const std::vector<minihost::testing::Call>& calls, std::size_t from, std::size_t at)
      : calls_(calls), from_(from), at_(at) {}

  [[nodiscard]] const std::string& name(std::size_t i) const { return calls_[i].service; }
  [[nodiscard]] bool is(std::size_t i, const char* service) const {
    return i >= from_ && i < calls_.size() && calls_[i].service == service;
  }

  // The related element of a face's carrier (gircpr after the face's type, and the reads of its
  // list), the circle of a support (gt3xfil), the circle step of a candidate (from its autfon
  // and gictem until the next step's autfon, or the next candidate read, or the list of
  // candidates released), and the reference plane's alignment (gicmat).
  [[nodiscard]] bool anyCode() const {
    const std::string& n = name(at_);
    if (n == "gt3xfil" || n == "gicmat") return true;
    for (std::size_t g = at_ + 1; g-- > from_ + 1;) {
      const std::string& c = name(g);
      if (c == "gircpr") {
        if (is(g - 1, "girtps")) return true;
        break;
      }
      if (c != "gusinf" && c != "gusrea" && c != "gusend") break;
    }
    for (std::size_t s = at_ + 1; s-- > from_ + 1;) {
      if (is(s, "autfon") || is(s, "gusrea") || is(s, "gusend")) return false;
      if (is(s, "gictem") && is(s - 1, "autfon")) return true;
    }
    return false;
  }
  // The reference plane's placement put back after its alignment failed: gictem, giwpln, gicmat
  // and gidelt of a plane made for it, as far as they went, each failure left as it is.
  [[nodiscard]] bool puttingBack() const {
    std::size_t g = at_;
    while (g > from_ && !(is(g - 1, "gicmat") && calls_[g - 1].failed && is(g, "gictem"))) --g;
    if (g == from_) return false;
    std::size_t end = g + 3;
    if (calls_[g].failed) end = g;
    else if (is(g + 1, "giwpln") && calls_[g + 1].failed)
      end = calls_[g + 1].text == "injected after work" ? g + 2 : g + 1;
    return at_ <= end;
  }
  // The angle test's unit vector: N x D of no length (4710).
  [[nodiscard]] bool angleTest() const {
    return is(at_, "ynvuvv") && is(at_ - 1, "ynvvvv") && is(at_ - 2, "ynvvvv") &&
           is(at_ - 3, "autfon");
  }

 private:
  const std::vector<minihost::testing::Call>& calls_;
  std::size_t from_, at_;
};

class AnnotationPlaneSweep : public AnnotationPlane {
 protected:
  // One path of the routine: its call, and the reference planes it may write.
  struct Path {
    const char* what;
    std::function<Out(std::int32_t& err)> call;
    std::vector<Id> planes;
    std::array<std::uint8_t, 6> flags{};
  };
  std::int32_t forgivenRuns = 0;

  // Every call that reports a status failed in turn with `code`: a call the routine forgives
  // ends with status 0, error word 0 and a plane that stands as it was; any other with status 1,
  // the code unchanged (a routine the module calls in turn gives its own code: 18100) and
  // planeElement 0, nothing left and the model as it was.
  void sweep(const Path& p, std::int32_t code, bool afterWork) {
    SCOPED_TRACE(p.what);
    host().axisTest = {p.flags, 1.0, 1.0};
    std::vector<std::vector<double>> placements;
    for (const Id e : p.planes) placements.push_back(m().find(e)->geometry());
    const auto reset = [&] {
      for (std::size_t i = 0; i < p.planes.size(); ++i) {
        (void)m().removeRecord(p.planes[i], kMarkPlaneSet);
        (void)m().setGeometry(p.planes[i], placements[i]);
      }
    };
    {
      // The clean run goes through, leaving nothing.
      std::int32_t e = -1;
      markLedger();
      ASSERT_EQ(p.call(e).status, 0) << e;
      expectBalanced();
    }
    reset();
    std::size_t from = 0;
    Id last = 0;
    Out out;
    std::int32_t forgiven = 0;
    const auto injected = [&] {
      std::size_t at = log().calls().size();
      for (std::size_t i = from; i < log().calls().size(); ++i)
        if (log().calls()[i].failed && log().calls()[i].text.starts_with("injected")) at = i;
      return at;
    };
    const auto refused = [&](const char* service) {
      for (std::size_t i = from; i < log().calls().size(); ++i) {
        const minihost::testing::Call& c = log().calls()[i];
        if (c.failed && c.text == "injected" && c.service == service) return true;
      }
      return false;
    };
    const auto standsAsItWas = [&](const FaultPoint& point) {
      for (std::size_t i = 0; i < p.planes.size(); ++i) {
        EXPECT_FALSE(m().hasMark(p.planes[i], kMarkPlaneSet)) << point << ": marked";
        EXPECT_EQ(m().find(p.planes[i])->geometry(), placements[i]) << point << ": aligned";
      }
    };
    sweepFaults(
        host(),
        {.routine = "t3gxpvt",
         .call =
             [&](std::int32_t& e) {
               from = log().calls().size();
               last = m().lastId();
               out = p.call(e);
               return out.status;
             },
         .check =
             [&](const FaultPoint& point, int status, std::int32_t e) {
               EXPECT_EQ(host().ledger().geometricSwitch, 0) << point;
               const std::size_t at = injected();
               ASSERT_LT(at, log().calls().size()) << point;
               const std::optional<projection::Place> place =
                   projection::placeOf(log(), from, point.service, point.k);
               ASSERT_TRUE(place.has_value()) << point;
               const Forgiven f(log().calls(), from, at);
               bool forgives = f.anyCode() || f.puttingBack() || (code == 4710 && f.angleTest());
               std::int32_t want = code == 0 ? kInternal : code;
               if (place->depth >= 2) {
                 forgives = place->calleeWentOn;
                 want = projection::mapped(code);
               }
               if (forgives) {
                 ++forgiven;
                 EXPECT_EQ(status, 0) << point << " is forgiven";
                 EXPECT_EQ(e, 0) << point;
                 if (point.service == "gicmat") standsAsItWas(point);
               } else {
                 EXPECT_EQ(status, 1) << point;
                 EXPECT_EQ(e, want) << point;
                 EXPECT_EQ(out.plane, 0) << point;
                 if (!(point.service == "t3gwmk" && point.afterWork)) standsAsItWas(point);
               }
             },
         .code = code,
         .reset = reset,
         .handed =
             [&] {
               // A working element whose finalisation was refused, and what the plane test left
               // when a read was refused, are the end of the unit of work's to delete.
               Handed h;
               if (refused("t3geeva") || projection::readRefused(log(), from))
                 h.temporaries = projection::leftSince(m(), last, {});
               return h;
             },
         .writes = true,
         .keeps =
             [](const FaultPoint& point) { return point.service == "t3gwmk" && point.afterWork; },
         .afterWork = afterWork,
         .maxRuns = 8000});
    forgivenRuns += forgiven;
    host().axisTest = {};
  }
};

TEST_F(AnnotationPlaneSweep, FaultSweep) {
  const fx::RevolutionPart sphere = fx::addSpherePart(host());
  const fx::RevolutionPart cone = fx::addConePart(host());
  const std::array<std::uint8_t, 6> reversed{1, 0, 0, 0, 0, 1};

  // A sphere over the set's planes: one that misses it, one across it, its axes reversed.
  const Id above = planeElement(acrossZ(40)), through = planeElement(acrossZ(25));
  // An axis over the set's planes: one across it, one oblique that is turned.
  const Id across = planeElement(acrossZ(40)), oblique = planeElement(kOblique);
  // A face whose working element is made from a component of paths.
  const Id face = h.part.holeFace;
  const Id skin = fx::addSkin(m(), {h.top});
  ASSERT_TRUE(m().setSubtype(skin, 2));
  ASSERT_TRUE(m().setTopologyItems(face, {{skin, 1}}));
  ASSERT_TRUE(m().setRelatedElements(face, {h.top}));
  FeatureRecord far;
  setTriple(far, 1, {0, 0, 100});
  ASSERT_TRUE(fx::setFeatureAnswer(m(), face, 1, far));
  const Id high = planeElement(acrossZ(100));
  // The other face, on the cone's part: its working element made from the face.
  FeatureRecord meets;
  setTriple(meets, 1, {50, 30, 100});
  const Id side = h.part.oppositeFace;
  ASSERT_TRUE(fx::setFeatureAnswer(m(), side, 1, meets));
  // An association standing for the axis, the axis in the zone-plane relation with a stretched
  // plane across it.
  const Id owner = fx::addOwner(m(), kind::kSing, {h.axis}, h.part.set);
  const Id stretched = planeElement(fx::kStretchedView);
  m().find(h.axis)->sibling().answers.geometry = {3, {0, 1, 0}, {50, 30, 0, 0, 0, 1, 0, 0, 0}};
  m().setGeometryRelation(h.axis, stretched, 5);
  const Id kept = fx::addKeptReference(m(), keptCircle());

  const Words sphereWords = wordsOf({sphere.face}), axis = wordsOf({h.axis});
  const Words faceWords = wordsOf({face}), sideWords = wordsOf({side});
  const Words coneWords = wordsOf({cone.face}), keptWords = wordsOf({kept});
  const Words twoPlanes = wordsOf({h.top, h.part.sideFace});
  const Id sphereSet = fx::addToleranceSet(m(), 100, {above, through}).set;
  const Id axisSet = fx::addToleranceSet(m(), 100, {across, oblique}).set;
  const auto inSet = [&](Id set, std::function<Out(std::int32_t&)> call) {
    return [&, set, call](std::int32_t& e) {
      EXPECT_TRUE(fx::setCurrentSet(m(), set));
      return call(e);
    };
  };
  const auto run = [&](Id reference, std::int32_t kind, const Words& w, std::int32_t pointedSet,
                       std::array<Id, 2> associations) {
    return [=, this](std::int32_t& e) {
      Out o = pvt(reference, kind, w, pointedSet, associations);
      e = o.err;
      return o;
    };
  };
  const Path paths[] = {
      {"a sphere's circle in the second of the set's planes, its axes reversed",
       inSet(sphereSet, run(0, 8, sphereWords, 0, {})),
       {above, through},
       reversed},
      {"a cone's circle through its carrier, the plane built", run(-1, 5, coneWords, 0, {}), {}},
      {"an axis, the second of the set's planes turned and aligned",
       inSet(axisSet, run(0, 6, axis, 0, {})),
       {across, oblique}},
      {"a face's working element made from a component of paths",
       run(high, 0, faceWords, 0, {}),
       {high}},
      {"a face's working element made from the face", run(high, 10, sideWords, 0, {}), {high}},
      {"a reference keeping a circle, the box of the element made for it",
       run(-1, 0, keptWords, 0, {}),
       {}},
      {"an association, the zone-plane relation, axes not of unit length",
       run(stretched, 10, axis, 1, {owner, 0}),
       {stretched}},
      {"two planes at an angle, the plane built across", run(-1, 3, twoPlanes, 0, {}), {}},
  };
  for (const Path& p : paths) sweep(p, 9999, true);
  sweep(paths[2], 4710, false);
  sweep(paths[0], 0, false);
  EXPECT_GT(forgivenRuns, 0) << "failures the routine forgives";
}

}  // namespace
}  // namespace gdt::test
