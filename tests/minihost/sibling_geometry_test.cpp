// Calls the sibling's feature-geometry services directly: feature records (gt3xbm, gt3xbm2),
// frames of a direction (t3gxpvp), curve kinds (t3gxcvt), related elements of a pattern
// (t3gxstp), the geometric elements of an element (gt3weg) and plane elements read from their
// frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;
using V3 = std::array<double, 3>;
namespace fx = testing;

// Tighter than the default of expectNear, for lengths and right angles of axes that should be
// exact but for rounding.
constexpr double kEps = 1e-12;

double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The order of the operands matters: the tests use this product to check which way a normal or a
// frame's third direction points, and exchanging them flips the sign.
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Divides by the length without a check, so the argument must not be the zero vector.
V3 unit(const V3& a) {
  const double n = std::sqrt(dot(a, a));
  return {a[0] / n, a[1] / n, a[2] / n};
}
// Passing an eps of 0 asks for equal values, which the tests use where a service must write exact
// zeros.
void expectNear(const V3& a, const V3& b, const std::string& what, double eps = 1e-9) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], eps) << what << ", coordinate " << i;
}

TEST(SiblingGeometryRegistry, EveryServiceIsLive) {
  for (const char* name : {"gt3xbm", "gt3xbm2", "t3gxpvp", "t3gxcvt", "t3gxstp", "gt3weg"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gt3xbm and gt3xbm2 ------------------------------------------------------------------------

// The answer of gt3xbm (or gt3xbm2) for one element.
struct FeatureAnswer {
  // The status and the words start at -1, which is neither a valid status nor an expected word, so
  // an output the service leaves alone is noticed.
  int status = -1;
  std::int32_t err = 0, kind = -1, subKind = -1, word9 = -1, word10 = -1;
  gdt::FeatureRecord record;
};
using FeatureService = int (*)(const std::int32_t&, const std::int32_t&, const std::int32_t&,
                               const std::int32_t&, const double&, double*, std::int32_t&,
                               std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&);
// Takes the service as a parameter so that the same cases can run through gt3xbm and gt3xbm2,
// whose signatures match.
FeatureAnswer featureOf(Id element, FeatureService service = gt3xbm) {
  FeatureAnswer r;
  // The record is filled with -9 first, so the zeros expected in it must have been written by the
  // service.
  r.record.values.fill(-9.0);
  r.status = service(kModel, element, 0, 0, 0.0, r.record.data(), r.kind, r.subKind, r.word9,
                     r.word10, r.err);
  return r;
}

// The hole part's features, the two-hole part, a sphere part, a cone part and a straight segment
// run backwards.
struct GeometryParts : HostFixture {
  // The parts are built in this order in the one host of the base class, which is constructed
  // before them. The ids of later parts therefore depend on the earlier ones.
  fx::HoleFeatures hole = fx::addHoleFeatures(host);
  fx::TwoHolePart twoHoles = fx::addTwoHolePart(host);
  fx::RevolutionPart sphere = fx::addSpherePart(host);
  fx::RevolutionPart cone = fx::addConePart(host);
  Id segment = fx::addBackwardSegment(host);
};

class FeatureRecords : public ::testing::Test, public GeometryParts {
 protected:
  // The reference is made while the point is live and outlives it. The result is a live element
  // naming a dead one, which must answer with kind 0 and not with an error.
  Id referenceToErased() {
    const Id point = element();
    const Id reference = fx::addReference(m, point);
    EXPECT_TRUE(m.erase(point));
    return reference;
  }
};

// A record's values (1..10), any value NaN not compared; `eitherSense`: values 1..3 compared up
// to their sign (the sense of an axis or a circle's normal is the kernel's). Values 1..3 of any
// kind but a point are a unit direction.
struct Expected {
  // Value k of a record is at index k - 1 here. The tenth value is also the sub-kind that the
  // service returns separately, so the table doesn't list it twice.
  std::array<double, 10> values;
  bool eitherSense = false;
};

// Compares the ten values, then checks that the direction has length 1. When either sense is
// allowed, the sign of the dot product tells which one came back: for a wanted (0, 0, 1) and an
// answer of (0, 0, -1) it is -1, so the wanted direction is turned round. Values 4 to 10 are not
// turned with it.
void expectRecord(const gdt::FeatureRecord& r, std::int32_t kind, const Expected& x) {
  double sense = 1.0;
  if (x.eitherSense &&
      r.value(1) * x.values[0] + r.value(2) * x.values[1] + r.value(3) * x.values[2] < 0)
    sense = -1.0;
  for (std::size_t k = 1; k <= 10; ++k) {
    const double want = x.values[k - 1];
    if (std::isnan(want)) continue;
    EXPECT_NEAR(r.value(k), k <= 3 ? sense * want : want, 1e-9) << "value " << k;
  }
  const V3 d = {r.value(1), r.value(2), r.value(3)};
  // A point keeps its coordinates in values 1 to 3 and an empty record has zeros there, so neither
  // has a direction to check.
  if (kind != gdt::geometric::kPoint && kind != gdt::geometric::kNone) {
    EXPECT_NEAR(dot(d, d), 1.0, 1e-12) << "a unit direction";
  }
}

// The vertex at `p` among the model's points, 0 when there is none.
Id vertexAt(const model::Model& m, const std::vector<double>& p) {
  // Tries the ids from 1 upwards, skipping those find() gives no element for, and returns the
  // first match. Coordinates are compared exactly, so this suits vertices at whole numbers such as
  // (100, 60, 40).
  for (Id v = 1; v <= m.lastId(); ++v)
    if (const model::Element* e = m.find(v);
        e && e->type == model::type::kPoint && e->geometry() == p)
      return v;
  return 0;
}

TEST_F(FeatureRecords, TheKernelsGeometryAsTheRecordOfItsKind) {
  // The tangent is 0.25, which makes the half-angle about 0.245 radians.
  const double halfAngle = std::atan(5.0 / 20.0);
  // Values 1 to 3 are the normal and 5 to 7 the middle of the face. The box has a corner at (100,
  // 60, 40), so the middle of its top is (50, 30, 40), and that of the face x = 0 is (0, 30, 20).
  const Expected topFace{{0, 0, 1, 0, 50, 30, 40, 0, 0, 2}};
  // The point is the middle of the axis at height 20, and the extent runs from -20 to 20 about it,
  // which covers the box's heights 0 to 40.
  const Expected holeFace{{0, 0, 1, 50, 30, 20, 10, -20, 20, 4}, true};
  const Expected topCircle{{0, 0, 1, 50, 30, 40, 10, 0, 0, 20}, true};
  const Expected axis{{0, 0, 1, 50, 30, 0, 0, 40, 0, 0}};
  const Expected sphereFace{{0, 0, 1, 50, 30, 20, 10, 0, 0, 5}};
  const Expected coneFace{{0, 0, 1, 50, 30, -20, halfAngle, 20, 40, 3}};
  const Id corner = vertexAt(m, {100, 60, 40});
  ASSERT_NE(corner, 0);
  struct Case {
    const char* what;
    Id element;
    std::int32_t kind;
    Expected record;
  } const cases[] = {
      {"the box's top face: a plane", hole.top, 2, topFace},
      {"its face x = 0", hole.part.oppositeFace, 2, {{-1, 0, 0, 0, 0, 30, 20, 0, 0, 2}}},
      {"the hole's face: a cylinder", hole.part.holeFace, 5, holeFace},
      {"the hole's owner answers for its face", hole.part.holeOwner, 5, holeFace},
      {"the hole's base surface answers as its face", fx::addBaseSurface(m, hole.part.holeFace), 5,
       holeFace},
      {"the top circular edge", hole.topCircle, 5, topCircle},
      {"the bottom circular edge",
       hole.bottomCircle,
       5,
       {{0, 0, 1, 50, 30, 0, 10, 0, 0, 20}, true}},
      {"the half arc on the top circle", hole.halfArc, 5, topCircle},
      {"the hole's axis: a line of length 40", hole.axis, 3, axis},
      {"a segment run backwards: the way it runs", segment, 3, {{-1, 0, 0, 0, 0, 0, 0, 20, 0, 0}}},
      {"the second hole's axis", twoHoles.axes[1], 3, {{0, 0, 1, 70, 30, 0, 0, 40, 0, 0}}},
      {"the second hole's face",
       twoHoles.holeFaces[1],
       5,
       {{0, 0, 1, 70, 30, 20, 5, -20, 20, 4}, true}},
      {"a sphere's face", sphere.face, 5, sphereFace},
      {"a SING over the sphere", sphere.owner, 5, sphereFace},
      {"a cone's face: its apex and half-angle", cone.face, 5, coneFace},
      {"a SING over the cone", cone.owner, 5, coneFace},
      {"a reference naming the top face", hole.topReference, 2, topFace},
      {"a reference naming the top circle", hole.circleReference, 5, topCircle},
      {"a reference keeping the axis's line record", hole.lineReference, 3, axis},
      {"a plane element of the top view",
       fx::addPlaneElement(m, fx::kTopView),
       2,
       {{0, 0, 1, 0, 0, 0, 40, 0, 0, 2}}},
      {"a plane element of axes not of unit length",
       fx::addPlaneElement(m, fx::kStretchedView),
       2,
       {{0, 0, 1, 0, 0, 0, 40, 0, 0, 2}}},
      {"a vertex: a point", corner, 1, {{100, 60, 40, 0, 0, 0, 0, 0, 0, 0}}},
      {"the solid: nothing", hole.part.solid, 0, {}},
      {"a TTRS: nothing", hole.part.ttrs, 0, {}},
      {"the pattern owner: nothing", twoHoles.pattern, 0, {}},
      {"a plane element without a frame", m.create(model::type::kPlane, 0), 0, {}},
      {"a reference naming an erased element", referenceToErased(), 0, {}},
  };
  // Taken after the table, since building the rows adds a base surface, plane elements and
  // references to the model.
  const testing::ModelSnapshot before = testing::snapshot(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both services must give the same answer for each row, so a change to one of them has to be
    // made in the other too.
    for (FeatureService service : {gt3xbm, gt3xbm2}) {
      const FeatureAnswer r = featureOf(c.element, service);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.kind, c.kind);
      // The sub-kind must equal the record's tenth value. For the rows with an empty record both
      // are 0.
      EXPECT_EQ(r.subKind, static_cast<std::int32_t>(c.record.values[9]));
      EXPECT_EQ(r.word9 | r.word10, 0);
      expectRecord(r.record, r.kind, c.record);
    }
  }
  // Reading features must neither change the model nor leave a stack or other host resource held.
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), testing::Ledger{});
}

TEST_F(FeatureRecords, AFixturesAnswerComesFirstAndItsWordsAlone) {
  gdt::FeatureRecord prismatic;
  // The tenth value is 7, and it comes back as the sub-kind of the face and of its owner in the
  // table below.
  prismatic.values = {0, 1, 0, 1, 2, 3, 4, 5, 6, 7};
  ASSERT_TRUE(fx::setFeatureAnswer(m, hole.part.holeFace, 6, prismatic));
  ASSERT_TRUE(fx::setFeatureWords(m, hole.top, 1, 2));
  // The owner gets words but no record, which shows that the two are looked up apart: its record
  // comes from the face under it, while its words stay its own.
  ASSERT_TRUE(fx::setFeatureWords(m, hole.part.holeOwner, 3, 0));
  struct Case {
    const char* what;
    Id element;
    std::int32_t kind, subKind, word9, word10;
    double value1;
  } const cases[] = {
      {"the face given the answer", hole.part.holeFace, 6, 7, 0, 0, 0},
      {"its owner answers through it, with its own words", hole.part.holeOwner, 6, 7, 3, 0, 0},
      {"words alone keep the kernel's record", hole.top, 2, 2, 1, 2, 0},
      {"another face keeps the kernel's answer", twoHoles.holeFaces[0], 5, 4, 0, 0, NAN},
  };
  for (const Case& c : cases) {
    const FeatureAnswer r = featureOf(c.element);
    ASSERT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.subKind, c.subKind) << c.what;
    EXPECT_EQ(r.word9, c.word9) << c.what;
    EXPECT_EQ(r.word10, c.word10) << c.what;
    // NAN in the table means that the value is not compared. The test is needed because NAN equals
    // nothing, not even itself.
    if (!std::isnan(c.value1)) {
      EXPECT_EQ(r.record.value(1), c.value1) << c.what;
    }
  }
  EXPECT_EQ(featureOf(hole.part.holeFace).record.values, prismatic.values);
  // A kind of -1 is refused for a live element, and words are refused for an element that is no
  // longer live.
  EXPECT_FALSE(fx::setFeatureAnswer(m, hole.top, -1, prismatic));
  EXPECT_FALSE(fx::setFeatureWords(m, erasedElement(), 1, 1));
}

TEST_F(FeatureRecords, AnElementThatIsNotLiveIsUnknown) {
  const Id circle = hole.topCircle;
  ASSERT_TRUE(m.erase(circle));
  // Three ways of not being live: the id 0, an element that was erased, and an id above the last
  // one given out.
  for (Id bad : {Id{0}, circle, m.lastId() + 7}) {
    const FeatureAnswer r = featureOf(bad);
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_EQ(r.err, code::kNoElement) << bad;
    EXPECT_EQ(r.kind | r.subKind | r.word9 | r.word10, 0) << bad;
    // An error must not leave the caller with a half-written record, so the -9 fill has to be
    // replaced by the default values.
    EXPECT_EQ(r.record.values, gdt::FeatureRecord{}.values) << bad;
    std::int32_t k1 = -1, k2 = -1, e = 0;
    double data[7];
    EXPECT_EQ(t3gxcvt(kModel, bad, k1, k2, data, e), 1) << bad;
    EXPECT_EQ(e, code::kNoElement) << bad;
    EXPECT_EQ(k1 | k2, 0) << bad;
  }
  std::int32_t k = 0, s = 0, w = 0, e = 0;
  // This call has both an unknown model and no record, and must report the model, so the model is
  // checked first. The next call differs only in the model and reports the missing record.
  EXPECT_EQ(gt3xbm(kNoModel, hole.top, 0, 0, 0.0, nullptr, k, s, w, w, e), 1);
  EXPECT_EQ(e, code::kBadModel);
  EXPECT_EQ(gt3xbm(kModel, hole.top, 0, 0, 0.0, nullptr, k, s, w, w, e), 1);
  EXPECT_EQ(e, code::kBadArgument) << "no record to write";
}

// --- t3gxcvt -----------------------------------------------------------------------------------

TEST_F(FeatureRecords, CurveKindsOfStraightAndCircularCurves) {
  // The straight segment is described in another way than in its feature record. There the
  // direction is (-1, 0, 0) with length 20; here it is (1, 0, 0) with length -20. The half arc and
  // the full circle give the same kinds and data. A line element, a face and a reference give
  // zeros and no error.
  struct Case {
    const char* what;
    Id curve;
    std::int32_t kind1, kind2;
    std::array<double, 7> data;
    bool eitherSense;  // data 1..3 up to their sign
  } const cases[] = {
      {"a straight segment: its signed length", segment, 1, 1, {1, 0, 0, 0, 0, 0, -20}, false},
      {"the half arc", hole.halfArc, 2, 20, {0, 0, 1, 50, 30, 40, 10}, true},
      {"a full circle", hole.topCircle, 2, 20, {0, 0, 1, 50, 30, 40, 10}, true},
      {"a line (type 2)", hole.axis, 0, 0, {}, false},
      {"a face", hole.top, 0, 0, {}, false},
      {"a reference to a circle", hole.circleReference, 0, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t k1 = -1, k2 = -1;
    std::array<double, 7> data;
    data.fill(-9);
    ASSERT_EQ(t3gxcvt(kModel, c.curve, k1, k2, data.data(), err), 0);
    EXPECT_EQ(k1, c.kind1);
    EXPECT_EQ(k2, c.kind2);
    // Only the third component is looked at, which is enough because the circles in the table have
    // their normals along z.
    const double sense = c.eitherSense && data[2] * c.data[2] < 0 ? -1.0 : 1.0;
    for (std::size_t i = 0; i < 7; ++i)
      EXPECT_NEAR(data[i], i < 3 ? sense * c.data[i] : c.data[i], 1e-9) << "value " << i + 1;
  }
}

// --- t3gxstp on the two-hole part's pattern owner ----------------------------------------------

TEST_F(FeatureRecords, ThePatternOwnersListGivesItsCount) {
  const Ids owners{twoHoles.holeOwners[0], twoHoles.holeOwners[1]};
  ASSERT_TRUE(fx::setRelatedList(m, twoHoles.pattern, owners));
  std::int32_t a4 = -1, a5 = -1, a6 = -1, a7 = -1;
  // In mode 1 the outputs are element ids: the count, the related element, then the first two
  // items of the list. With no related element set, the list's first item takes that place, so it
  // appears twice.
  ASSERT_EQ(t3gxstp(kModel, twoHoles.pattern, 1, a4, a5, a6, a7, err), 0);
  EXPECT_EQ(a4, 2);
  EXPECT_EQ((Ids{a5, a6, a7}), (Ids{owners[0], owners[0], owners[1]}));
  // In mode 0 the last three outputs are stack numbers and no longer element ids. The caller has
  // to take them, the two empty ones included, or the ledger check below fails.
  ASSERT_EQ(t3gxstp(kModel, twoHoles.pattern, 0, a4, a5, a6, a7, err), 0);
  EXPECT_EQ(a4, 2);
  EXPECT_EQ(takeStack(host, a5), owners);
  EXPECT_EQ(takeStack(host, a6), Ids{});
  EXPECT_EQ(takeStack(host, a7), Ids{});
  EXPECT_EQ(host.ledger(), testing::Ledger{});
}

// --- t3gxpvp -----------------------------------------------------------------------------------

struct FrameOf {
  int status = -1;
  std::int32_t err = 0;
  gdt::ViewAxisFrame frame;
  // The nine values are interleaved by coordinate and not stored vector by vector. For example,
  // {5, 2, 0, 6, 0, 3, 7, 0, 0} has origin (5, 6, 7), first axis (2, 0, 0) and second axis (0, 3,
  // 0).
  V3 origin() const { return {frame.origin(0), frame.origin(1), frame.origin(2)}; }
  V3 u() const { return {frame.firstAxis(0), frame.firstAxis(1), frame.firstAxis(2)}; }
  V3 v() const { return {frame.secondAxis(0), frame.secondAxis(1), frame.secondAxis(2)}; }
};

class DirectionFrames : public ::testing::Test, public HostFixture {
 protected:
  FrameOf frameOf(const V3& d, std::int32_t mode, std::int32_t model = kModel) {
    FrameOf r;
    // The fill of -7 makes sure that a zero origin, or the zero frame of a refused call, was
    // written by the service.
    r.frame.values.fill(-7.0);
    double record[10] = {d[0], d[1], d[2], 4, 5, 6, 7, 8, 9, 10};  // only 1..3 are read
    r.status = t3gxpvp(model, record, mode, r.frame.data(), r.err);
    return r;
  }
};

// Mode 1 gives two axes across the direction, mode 0 the direction itself and then mode 1's first
// axis. Either way the axes have length 1 whatever the length of the direction, as the row (0, 0,
// 5) shows.
TEST_F(DirectionFrames, AreUnitOrthogonalAndPerpendicularToOrHoldingTheDirection) {
  // When two axes are equally far from the direction, the earlier one is X. For (1, 1, 1) that is
  // x, and (1, 0, 0) x (1, 1, 1) = (0, -1, 1). For (1, 1, 0) the z axis is the least parallel, and
  // (0, 0, 1) x (1, 1, 0) = (-1, 1, 0). Changing this choice turns the frame about its direction,
  // so the first axes here would no longer match.
  struct Case {
    const char* what;
    V3 d;
    V3 u1;  // mode 1's first axis: unit(X x D), X the axis least parallel to D
  } const cases[] = {
      {"along z: X is x", {0, 0, 1}, {0, -1, 0}},
      {"against z", {0, 0, -1}, {0, 1, 0}},
      {"along x: X is y", {1, 0, 0}, {0, 0, -1}},
      {"along y: X is x", {0, 1, 0}, {0, 0, 1}},
      {"not unit, along z", {0, 0, 5}, {0, -1, 0}},
      {"x and y tie: X is z", {1, 1, 0}, unit({-1, 1, 0})},
      {"all three tie: X is x", {1, 1, 1}, unit({0, -1, 1})},
      {"x and z tie below y: X is x", {2, 3, 2}, unit({0, -2, 3})},
      {"oblique", {1, -2, 3}, unit(cross({1, 0, 0}, {1, -2, 3}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const V3 n = unit(c.d);
    const FrameOf across = frameOf(c.d, 1), along = frameOf(c.d, 0);
    ASSERT_EQ(across.status, 0) << across.err;
    ASSERT_EQ(along.status, 0) << along.err;
    for (const FrameOf* f : {&across, &along}) {
      expectNear(f->origin(), {0, 0, 0}, "origin", 0);
      EXPECT_NEAR(dot(f->u(), f->u()), 1.0, kEps);
      EXPECT_NEAR(dot(f->v(), f->v()), 1.0, kEps);
      EXPECT_NEAR(dot(f->u(), f->v()), 0.0, kEps);
    }
    expectNear(across.u(), c.u1, "mode 1's U");
    // This fixes the order of the second axis and not only its right angle. For D = (0, 0, 1), U
    // is (0, -1, 0) and V must be (1, 0, 0); with V reversed, the product would point against D.
    expectNear(cross(across.u(), across.v()), n, "mode 1: U x V = unit(D)");
    expectNear(along.u(), n, "mode 0: U = unit(D)");
    expectNear(along.v(), across.u(), "mode 0: V is mode 1's U");
    // Compared without tolerance: asking again for the same direction must give identical values.
    EXPECT_EQ(frameOf(c.d, 1).frame.values, across.frame.values) << "the same for the same D";
    EXPECT_EQ(frameOf(c.d, 0).frame.values, along.frame.values);
  }
  EXPECT_EQ(host.ledger(), testing::Ledger{});
}

// A direction with a NAN component is reported with the same code as a zero one, since neither can
// be brought to length 1.
TEST_F(DirectionFrames, RefuseAZeroDirectionAnotherModeOrModel) {
  struct Case {
    const char* what;
    V3 d;
    std::int32_t mode, model, code;
  } const cases[] = {
      {"a zero direction, mode 1", {0, 0, 0}, 1, kModel, code::kZeroVector},
      {"a zero direction, mode 0", {0, 0, 0}, 0, kModel, code::kZeroVector},
      {"a direction not finite", {NAN, 0, 1}, 1, kModel, code::kZeroVector},
      {"mode 2", {0, 0, 1}, 2, kModel, code::kBadArgument},
      {"mode -1", {0, 0, 1}, -1, kModel, code::kBadArgument},
      {"an unknown model", {0, 0, 1}, 1, kNoModel, code::kBadModel},
  };
  for (const Case& c : cases) {
    const FrameOf r = frameOf(c.d, c.mode, c.model);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
    // A refused call still writes the frame, replacing the fill of -7 with the default values.
    EXPECT_EQ(r.frame.values, gdt::ViewAxisFrame{}.values) << c.what << ": the frame is 0";
  }
  std::int32_t e = 0;
  double frame[9];
  EXPECT_EQ(t3gxpvp(kModel, nullptr, 1, frame, e), 1);
  EXPECT_EQ(e, code::kBadArgument);
}

// --- Plane elements read from their frame -----------------------------------------------------

// A box with a hole; plane elements whose frames have axes of other lengths than 1.
class PlaneElements : public ::testing::Test, public HoledBoxFixture {};

TEST_F(PlaneElements, GiveTheirOriginAndTheUnitNormalOfTheirAxes) {
  // O (5, 6, 7), U along x of length 2, V along y of length 3: normal +z.
  const gdt::ViewAxisFrame stretched{{5, 2, 0, 6, 0, 3, 7, 0, 0}};
  // O (0, 0, 10), U (0, 1, 0), V (1, 0, 0): normal -z.
  const gdt::ViewAxisFrame turned{{0, 0, 1, 0, 1, 0, 10, 0, 0}};
  // The normal is U x V brought to length 1. For axes of lengths 2 and 3, (2, 0, 0) x (0, 3, 0) =
  // (0, 0, 6), which becomes (0, 0, 1). Exchanging U and V turns the normal round, as the second
  // row shows.
  struct Case {
    const char* what;
    gdt::ViewAxisFrame frame;
    V3 origin, normal;
  } const cases[] = {
      {"axes of lengths 2 and 3", stretched, {5, 6, 7}, {0, 0, 1}},
      {"U and V exchanged", turned, {0, 0, 10}, {0, 0, -1}},
      {"an oblique frame", fx::planeFrame({1, 2, 3}, {1, 1, 0}), {1, 2, 3}, unit({1, 1, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id plane = fx::addPlaneElement(m, c.frame);
    std::int32_t kind = -1, w1 = -1, w2 = -1, w3 = -1;
    V3 g1{}, g2{}, g3{};
    ASSERT_EQ(gt3xeg(mh, plane, kind, w1, w2, w3, g1.data(), g2.data(), g3.data(), err), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(w1, 1);
    expectNear(g1, c.origin, "g1 the origin");
    expectNear(g2, c.normal, "g2 the unit normal");
  }
  // t3gxdim of two plane elements facing each other 3 apart, one of them with long axes.
  const Id low = fx::addPlaneElement(m, stretched);
  // The first plane lies at z = 7 with normal +z, this one at z = 10 with normal -z. The width is
  // 10 - 7 = 3, which would come out wrong if the axis lengths 2 and 3 or the length 4 of the
  // given direction entered into it.
  const Id high = fx::addPlaneElement(m, fx::planeFrame({0, 0, 10}, {0, 0, -4}));
  const std::int32_t pair[2] = {low, high};
  double sizes[2] = {};
  std::int32_t sign = 0;
  ASSERT_EQ(t3gxdim(mh, 2, pair, 0, 0, sign, sizes, err), 0) << err;
  EXPECT_NEAR(sizes[0], 3.0, 1e-12);
  // The sign tells the two arrangements apart: -1 for planes facing each other, 1 for faces facing
  // away.
  EXPECT_EQ(sign, -1) << "facing each other: a slot";
}

// Reading such an element still succeeds with its kind and origin, and the normal is given as
// zero. The refusal comes only from the service that needs a plane.
TEST_F(PlaneElements, AFrameOfParallelAxesHasNoNormal) {
  const Id flat = fx::addPlaneElement(m, {{1, 1, 2, 2, 0, 0, 3, 0, 0}});  // U and V along x
  std::int32_t kind = -1, w1 = 0, w2 = 0, w3 = 0;
  // g2 starts at 9s, so the zero normal must have been written and isn't left over from the
  // initial value.
  V3 g1{}, g2{9, 9, 9}, g3{};
  ASSERT_EQ(gt3xeg(mh, flat, kind, w1, w2, w3, g1.data(), g2.data(), g3.data(), err), 0);
  EXPECT_EQ(kind, 2);
  expectNear(g1, {1, 2, 3}, "its origin");
  expectNear(g2, {0, 0, 0}, "no normal", 0);
  // The second element is a proper plane, so the refusal below can only be due to the flat one.
  const std::int32_t pair[2] = {flat, fx::addPlaneElement(m, fx::planeFrame({0, 0, 9}, {0, 0, 1}))};
  double sizes[2] = {};
  std::int32_t sign = 0;
  EXPECT_EQ(t3gxdim(mh, 2, pair, 0, 0, sign, sizes, err), 1);
  EXPECT_EQ(err, code::kBadArgument) << "no plane, no width";
}

// --- gt3weg ------------------------------------------------------------------------------------

// The box with a hole: a SING over the cylinder, a TTRS over it and the top face.
class GeometricElements : public ::testing::Test, public HoledBoxFixture {
 protected:
  // Members are initialised in the order they are declared, so the SING has to come before the
  // TTRS that takes its id.
  Id sing = association({cylinder});
  Id ttrs = association(gdt::kind::kTtrs, {sing, top});
  Id empty = association({});
};

TEST_F(GeometricElements, ComeAsAStackOrTheFirstOfThem) {
  const Id point = element();
  // An association is opened down to the geometry under it, through nested associations and in
  // their order: the TTRS over the SING and the top face gives the cylinder and then the top, not
  // the SING. An element that is no association answers with itself.
  struct Case {
    const char* what;
    Id element;
    Ids all;
  } const cases[] = {
      {"a SING", sing, {cylinder}},
      {"a TTRS over a SING and a face", ttrs, {cylinder, top}},
      {"an association over nothing", empty, {}},
      {"a face: itself", top, {top}},
      {"a point: itself", point, {point}},
      {"the solid: itself", solid.solid, {solid.solid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same output has two meanings. With word 0 it is the number of a stack the caller must
    // take, with word 1 it is the id of the first element, or 0 if there is none.
    std::int32_t stack = -1, scratch = -1;
    ASSERT_EQ(gt3weg(mh, c.element, 0, 0, stack, scratch, err), 0);
    EXPECT_EQ(take(stack), c.all);
    EXPECT_EQ(scratch, 0);
    std::int32_t first = -1;
    scratch = -1;
    ASSERT_EQ(gt3weg(mh, c.element, 0, 1, first, scratch, err), 0);
    EXPECT_EQ(first, c.all.empty() ? 0 : c.all.front()) << "word 1: the first, no stack";
    EXPECT_EQ(scratch, 0);
  }
  EXPECT_EQ(host.ledger(), testing::Ledger{}) << "word 1 makes no stack";
}

// --- t3gxstp on a pattern owner ----------------------------------------------------------------

// A box with a hole: SING owners over the cylinder and the top face, a pattern owner over both
// whose related list is the two owners, and a TTRS over the cylinder's owner.
class PatternRelated : public ::testing::Test, public HoledBoxFixture {
 protected:
  // The pattern and the TTRS lie over the same two owners, so the tests can tell whether an answer
  // came from the pattern's list or from the TTRS. Both use the owners' ids, so the owners must
  // stay declared first.
  Id holeOwner = association({cylinder});
  Id topOwner = association({top});
  Id pattern = association(gdt::kind::kPatt, {holeOwner, topOwner});
  Id ttrs = association(gdt::kind::kTtrs, {holeOwner, topOwner});

  // The list is set in the constructor because it needs the ids of the members above. EXPECT is
  // used, as gtest's ASSERT macros can't be used in a constructor.
  PatternRelated() { EXPECT_TRUE(fx::setRelatedList(m, pattern, {holeOwner, topOwner})); }

  struct Related {
    int status = -1;
    std::int32_t err = 0, a4 = -1, a5 = -1, a6 = -1, a7 = -1;
  };
  // The status is returned and not checked here, so callers have to look at it first. Whether a5
  // to a7 are element ids or stack numbers depends on the mode.
  Related ask(Id owner, std::int32_t mode) {
    Related r;
    r.status = t3gxstp(mh, owner, mode, r.a4, r.a5, r.a6, r.a7, r.err);
    return r;
  }
};

TEST_F(PatternRelated, ModeOneGivesTheListsCountAndFirstTwo) {
  const Id single = association(gdt::kind::kPatt, {holeOwner});
  ASSERT_TRUE(fx::setRelatedList(m, single, {holeOwner}));
  const Id gone = association({top});
  const Id thinned = association(gdt::kind::kPatt, {holeOwner});
  // The list has to be set while `gone` is live, because the setter refuses a list that names a
  // dead element. Erasing it afterwards leaves a stale item, which the service must skip: the
  // count drops to 1 and topOwner moves up to first place.
  ASSERT_TRUE(fx::setRelatedList(m, thinned, {gone, topOwner}));
  ASSERT_TRUE(m.erase(gone));
  const Id given = association(gdt::kind::kPatt, {holeOwner});
  ASSERT_TRUE(fx::setRelatedList(m, given, {holeOwner, topOwner}));
  // A related element set on the owner replaces only the related output. The count and the first
  // two items still come from the list.
  ASSERT_TRUE(fx::setRelatedElement(m, given, ttrs));
  struct Case {
    const char* what;
    Id owner;
    std::int32_t count;
    Id related, first, second;
  } const cases[] = {
      {"the pattern owner", pattern, 2, holeOwner, holeOwner, topOwner},
      {"a list of one", single, 1, holeOwner, holeOwner, 0},
      {"a list whose first item was erased", thinned, 1, topOwner, topOwner, 0},
      {"the related element a fixture set comes first", given, 2, ttrs, holeOwner, topOwner},
      {"an owner without a list: the landed answer", holeOwner, 0, ttrs, 0, 0},
  };
  // The last row's owner has no list, so the count and both items are 0 and the related element is
  // the TTRS over it. The pattern, which also lies over that owner, is not given as the answer.
  for (const Case& c : cases) {
    const Related r = ask(c.owner, 1);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.a4, c.count) << c.what;
    EXPECT_EQ(r.a5, c.related) << c.what;
    EXPECT_EQ(r.a6, c.first) << c.what;
    EXPECT_EQ(r.a7, c.second) << c.what;
  }
  EXPECT_EQ(host.ledger(), testing::Ledger{}) << "mode 1 makes no stack";
}

// An owner without a list also gets three stacks, so a caller can take them without looking at the
// count first.
TEST_F(PatternRelated, ModeZeroHandsTheCallerTheListAndTwoEmptyStacks) {
  struct Case {
    const char* what;
    Id owner;
    Ids list;
  } const cases[] = {
      {"the pattern owner", pattern, {holeOwner, topOwner}},
      {"an owner without a list", holeOwner, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ledger is read anew for each row and compared twice: right after the call it must show
    // three more stacks, and once they are taken it must be back where it was.
    const testing::Ledger before = host.ledger();
    const Related r = ask(c.owner, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.a4, static_cast<std::int32_t>(c.list.size()));
    EXPECT_EQ(host.ledger().stacks, before.stacks + 3) << "three stacks, the caller's";
    EXPECT_EQ(takeStack(host, r.a5), c.list);
    EXPECT_EQ(takeStack(host, r.a6), Ids{});
    EXPECT_EQ(takeStack(host, r.a7), Ids{});
    EXPECT_EQ(host.ledger(), before);
  }
}

TEST_F(PatternRelated, TheListIsModelStateItsSetterChecks) {
  const testing::ModelSnapshot before = testing::snapshot(m);
  const Id gone = erasedElement();
  EXPECT_FALSE(fx::setRelatedList(m, gone, {holeOwner}));
  // One dead item makes the setter refuse the whole list. The comparison below shows that the
  // pattern keeps its former two items and that nothing was stored in part.
  EXPECT_FALSE(fx::setRelatedList(m, pattern, {holeOwner, gone}));
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  // Setting a list replaces the former one and doesn't add to it, so the count read below is 1 and
  // not 3.
  ASSERT_TRUE(fx::setRelatedList(m, pattern, {topOwner}));
  // The snapshot has to see the related list. If it didn't, the equal snapshots after the two
  // refusals above would prove nothing about it.
  EXPECT_NE(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(ask(pattern, 1).a4, 1);
}

}  // namespace
}  // namespace minihost::svc
