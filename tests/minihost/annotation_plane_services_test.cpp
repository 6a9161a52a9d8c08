// The host's services of the annotation plane on the fixtures: the frame of a planar face of a
// solid, boxes of shapes, a plane taking another's placement, rotations about an axis and
// matrix products, the frame of an annotation, the test of two axes, the working element of a
// face, and the arguments refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::Vec3;
using model::Id;
using Frame = std::array<double, 9>;
namespace fx = testing;
namespace vec = geometry::vec;

// Tolerance for results that are exact in theory, such as unit lengths and right angles. Positions
// measured through the kernel use the looser 1e-6 instead.
constexpr double kEps = 1e-9;
constexpr double kQuarter = std::numbers::pi / 2;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The frame expected of an annotation whose view frame was not set. Read by columns it is origin
// (0, 0, 0), first axis (1, 0, 0) and second axis (0, 1, 0).
constexpr Frame kPlainFrame{0, 1, 0, 0, 0, 1, 0, 0, 0};

// Formats a vector for failure messages; std::to_string keeps six decimals, so a miss smaller than
// that prints as the expected value.
std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
// The nine reals run row by row, one row for each of x, y and z, and each row holds origin, first
// axis, second axis. A vector is therefore a column, three entries apart: the origin is at 0, 3
// and 6, not at 0, 1 and 2.
Vec3 originOf(const Frame& f) { return {f[0], f[3], f[6]}; }
Vec3 firstAxisOf(const Frame& f) { return {f[1], f[4], f[7]}; }
Vec3 secondAxisOf(const Frame& f) { return {f[2], f[5], f[8]}; }

// A host with the box part and the hole part's features (two solids at the origin), and the
// services' answers read back.
struct AnnotationPlaneFixture : HostFixture {
  // Members are initialised in the order written, after the base that supplies host, so the box
  // part is added before the hole part's features. Swapping the two would change the order in
  // which their elements are created.
  geometry::Kernel& kernel = host.geometry();
  fx::BoxPart box = fx::addBoxPart(host);
  fx::HoleFeatures hole = fx::addHoleFeatures(host);

  // What gcwksb returns: the origin comes out twice, once on its own and once as the first column
  // of the frame. Both are kept so that a test can compare them.
  struct FaceFrame {
    Vec3 origin;
    Frame frame{};
  };
  FaceFrame faceFrame(Id face) {
    FaceFrame r;
    std::array<double, 3> o{};
    // Both words start at -1, so finding 0 afterwards proves that the service wrote them.
    std::int32_t word1 = -1, word2 = -1;
    // EXPECT and not ASSERT: a fatal assertion returns from the function without a value, which
    // only a void function allows. A failed call is thus reported and the caller goes on with the
    // zeros set above.
    EXPECT_EQ(gcwksb(mh, face, 0, word1, word2, o.data(), r.frame.data(), err), 0) << err;
    EXPECT_EQ(word1, 0);
    EXPECT_EQ(word2, 0);
    r.origin = {o[0], o[1], o[2]};
    return r;
  }

  // Reads an element's geometry record with girmat. The buffer has room for the longest record,
  // and just the first count values are handed back, so the length of the result tells the kind of
  // record.
  std::vector<double> record(Id e) {
    std::array<double, gdt::kElementRecordMax> data{};
    std::int32_t count = 0;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 0) << e << " err " << err;
    return {data.begin(), data.begin() + count};
  }
  Frame frameRecord(Id e) {
    const std::vector<double> r = record(e);
    Frame f{};
    EXPECT_EQ(r.size(), f.size());
    // Copies on an exact match alone: a longer record would run past the nine values. On a
    // mismatch the check above has already failed and the frame stays all zero.
    if (r.size() == f.size()) std::copy(r.begin(), r.end(), f.begin());
    return f;
  }

  // Asks gcwbox for the least and greatest corners; for elements that must have a box, since a
  // refusal counts as a failure here. Tests of refusals call gcwbox directly.
  geometry::BoundingBox boxOf(Id e) {
    std::array<double, 3> lo{}, hi{};
    EXPECT_EQ(gcwbox(mh, e, 0, lo.data(), hi.data(), err), 0) << e << " err " << err;
    return {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
  }

  // Makes the working element of a face with gcwksf. Each call creates a new element, so callers
  // that need the same one twice must keep the id.
  Id working(Id face) {
    Id w = 0;
    std::int32_t word1 = -1, word2 = -1;
    EXPECT_EQ(gcwksf(mh, face, w, word1, word2, err), 0) << err;
    EXPECT_EQ(word1, 0);
    EXPECT_EQ(word2, 0);
    return w;
  }

  // Makes a free plane with giwpln. The call uses up a pending gictem, so where it stands relative
  // to gictem decides whether the plane is temporary.
  Id freePlane(const gdt::ViewAxisFrame& f) {
    Id p = 0;
    EXPECT_EQ(giwpln(mh, f.data(), p, err), 0) << err;
    return p;
  }

  // The tolerancing set an element belongs to (gt3qpe).
  Id owningSet(Id e) {
    // Starts at -1, which no expected set id equals, so a call that writes nothing cannot pass for
    // a real answer.
    Id set = -1;
    EXPECT_EQ(gt3qpe(mh, e, set, err), 0);
    return set;
  }
};

class AnnotationPlaneServices : public ::testing::Test, public AnnotationPlaneFixture {};

TEST(AnnotationPlaneRegistry, EveryServiceIsLive) {
  // Checks the names alone; what the services answer is left to the tests below.
  for (const char* name : {"gcwksb", "gcwksf", "gcwbox", "gicmat", "gymtst", "ynawrt", "ynmpmv"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- gcwksb -------------------------------------------------------------------------------------

TEST_F(AnnotationPlaneServices, APlanarFaceGivesAFrameOnItsOutwardNormal) {
  struct Case {
    const char* name;
    Id face;
    Vec3 normal;
    // When false, the origin field below is not read and the test asks just that the origin lies
    // on the face. The hole part's top face needs this: its centroid (50, 30, 40) falls inside the
    // hole, which spans x 40 to 60 and y 20 to 40.
    bool centroid;  // the origin is the face's centroid
    Vec3 origin;
  };
  const Case cases[] = {
      {"the box's top face", box.top, {0, 0, 1}, true, {50, 30, 40}},
      {"the box's bottom face", box.bottom, {0, 0, -1}, true, {50, 30, 0}},
      {"the hole part's side face x = 100", hole.part.sideFace, {1, 0, 0}, true, {100, 30, 20}},
      {"the hole part's top face, its centroid in the hole", hole.top, {0, 0, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FaceFrame f = faceFrame(c.face);
    const Vec3 u = firstAxisOf(f.frame), v = secondAxisOf(f.frame);
    // The cross product in this order fixes the sign: swapping the two axes would give the inward
    // normal. For the top face (0, -1, 0) x (1, 0, 0) = (0, 0, 1).
    EXPECT_TRUE(near(vec::cross(u, v), c.normal)) << show(vec::cross(u, v));
    EXPECT_NEAR(vec::length(u), 1, kEps);
    EXPECT_NEAR(vec::length(v), 1, kEps);
    EXPECT_NEAR(vec::dot(u, v), 0, kEps);
    EXPECT_TRUE(near(f.origin, originOf(f.frame))) << "the origin out is the frame's";
    if (c.centroid) {
      EXPECT_TRUE(near(f.origin, c.origin, 1e-6)) << show(f.origin);
    } else {
      // With no fixed point to compare to, a point is put into the kernel at the origin found. Its
      // distance to the bounded face is 0 only if it lies on the material and not in the hole.
      const Id at = kernel.addPoint(m, f.origin, true).value;
      EXPECT_NEAR(kernel.distance(c.face, at).value, 0, 1e-6) << "on the face " << show(f.origin);
    }
  }
}

TEST_F(AnnotationPlaneServices, TheBoxsTopFaceHasTheAxesOfThePlaneAcrossZAtItsCentroid) {
  const FaceFrame f = faceFrame(box.top);
  EXPECT_TRUE(near(f.origin, {50, 30, 40}, 1e-6)) << show(f.origin);
  // Pins the axes themselves. The test above would accept any pair turned about the normal, while
  // this one wants first axis -y and second axis +x.
  EXPECT_TRUE(near(firstAxisOf(f.frame), {0, -1, 0})) << show(firstAxisOf(f.frame));
  EXPECT_TRUE(near(secondAxisOf(f.frame), {1, 0, 0})) << show(secondAxisOf(f.frame));
}

TEST_F(AnnotationPlaneServices, TheFrameIsTheOneOfTheFacesPlanarWorkingElement) {
  // The hole part's top face is included because its origin cannot be the centroid: both services
  // must settle on the same other point.
  for (const Id face : {box.top, hole.top, hole.part.oppositeFace}) {
    SCOPED_TRACE(face);
    Id w = 0;
    std::int32_t word5 = -1, word6 = -1;
    ASSERT_EQ(gcwksc(mh, face, 0, w, word5, word6, err), 0) << err;
    // Compared with plain equality and no tolerance, so both services have to arrive at identical
    // doubles.
    EXPECT_EQ(frameRecord(w), faceFrame(face).frame);
  }
}

// --- gcwbox -------------------------------------------------------------------------------------

TEST_F(AnnotationPlaneServices, TheBoxOfAnElementsShapeIsTheKernelsTightBox) {
  // A point is the smallest shape there is: its least and greatest corners coincide, at (5, 6, 7).
  Id topPoint = 0;
  const double xyz[3] = {5, 6, 7};
  ASSERT_EQ(gcwtpt(mh, 0, xyz, topPoint, err), 0);
  struct Case {
    const char* name;
    Id element;
    Vec3 least, greatest;
  };
  // The hole's axis runs through (50, 30) and its radius is 10, so its face and its circle span x
  // 40 to 60 and y 20 to 40. The axis itself has a box without width in x and y. A box padded by
  // the kernel's tolerance would miss these numbers.
  const Case cases[] = {
      {"the box solid", box.solid, {0, 0, 0}, {100, 60, 40}},
      {"the box's top face", box.top, {0, 0, 40}, {100, 60, 40}},
      {"the hole's face", hole.part.holeFace, {40, 20, 0}, {60, 40, 40}},
      {"the holed solid", hole.part.solid, {0, 0, 0}, {100, 60, 40}},
      {"the hole's top circle", hole.topCircle, {40, 20, 40}, {60, 40, 40}},
      {"the hole's axis", hole.axis, {50, 30, 0}, {50, 30, 40}},
      {"a point", topPoint, {5, 6, 7}, {5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const geometry::BoundingBox b = boxOf(c.element);
    EXPECT_TRUE(near(b.least, c.least)) << show(b.least);
    EXPECT_TRUE(near(b.greatest, c.greatest)) << show(b.greatest);
  }
}

// A skin, and a solid made of copies of a solid's faces (gcwvsf), have no shape of their own in
// the kernel: their box is that of the faces they are made of.
TEST_F(AnnotationPlaneServices, TheBoxOfASkinOrAMadeSolidIsThatOfItsFaces) {
  // The solid is built from the hole part's solid, with the hole's face given as the first
  // argument, and its box must equal that of the solid it was copied from.
  Id made = 0;
  ASSERT_EQ(gcwvsf(mh, hole.part.holeFace, hole.part.solid, made, err), 0) << err;
  struct Case {
    const char* name;
    Id element;
    Vec3 least, greatest;
  };
  // The skin of two faces shows that the boxes are joined: the hole's face gives x 40 to 60 and y
  // 20 to 40, the side face x = 100 and y 0 to 60, so together x runs 40 to 100 and y 0 to 60.
  const Case cases[] = {
      {"a skin of the hole's face",
       fx::addSkin(m, {hole.part.holeFace}),
       {40, 20, 0},
       {60, 40, 40}},
      {"a skin of the hole's face and the side face x = 100",
       fx::addSkin(m, {hole.part.holeFace, hole.part.sideFace}),
       {40, 0, 0},
       {100, 60, 40}},
      {"a solid made of copies of the holed solid's faces", made, {0, 0, 0}, {100, 60, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const geometry::BoundingBox b = boxOf(c.element);
    EXPECT_TRUE(near(b.least, c.least)) << show(b.least);
    EXPECT_TRUE(near(b.greatest, c.greatest)) << show(b.greatest);
  }
  std::array<double, 3> lo{}, hi{};
  // Without faces there is nothing to join, and the call is refused rather than answered with an
  // empty or inverted box.
  EXPECT_EQ(gcwbox(mh, fx::addSkin(m, {}), 0, lo.data(), hi.data(), err), 1) << "a skin of none";
  EXPECT_EQ(err, code::kNoBoundedShape);
}

TEST_F(AnnotationPlaneServices, AnElementWithoutABoundedShapeHasNoBox) {
  // Four elements without a box for different reasons: a free plane and a base surface, which have
  // no bounds, a plane element placed in the model directly, and an annotation.
  const Id plane = freePlane(fx::kTopView);
  const Id surface = fx::addBaseSurface(m, hole.part.holeFace);
  const Id kept = fx::addPlaneElement(m, fx::kTopView);
  const Id annotation = fx::addOtherAnnotation(m);
  for (const Id e : {plane, surface, kept, annotation}) {
    SCOPED_TRACE(e);
    // Filled with 7 so that the comparisons below show that a refused call leaves both corners as
    // they were.
    std::array<double, 3> lo{7, 7, 7}, hi{7, 7, 7};
    EXPECT_EQ(gcwbox(mh, e, 0, lo.data(), hi.data(), err), 1);
    EXPECT_EQ(err, code::kNoBoundedShape);
    EXPECT_EQ(lo, (std::array<double, 3>{7, 7, 7}));
    EXPECT_EQ(hi, (std::array<double, 3>{7, 7, 7}));
  }
}

// --- gicmat -------------------------------------------------------------------------------------

TEST_F(AnnotationPlaneServices, AHostPlaneTakesThePlanesPlacement) {
  // A plane through (10, 20, 30) with axes y and z, so its normal is y x z = x and it is the plane
  // x = 10. It differs from both starting views in origin and axes.
  const gdt::ViewAxisFrame side = fx::frameOf({10, 20, 30}, {0, 1, 0}, {0, 0, 1});
  const Id source = fx::addPlaneElement(m, side);
  const Id free = freePlane(fx::kTopView);
  // Marks the next plane made through the services as temporary. The free plane above has to be
  // created before this line, or it would take the flag.
  ASSERT_EQ(gictem(err), 0);
  const Id temporary = freePlane(fx::kFrontView);
  struct Case {
    const char* name;
    Id target;
  };
  const Case cases[] = {{"a plane element of the model", fx::addPlaneElement(m, fx::kTopView)},
                        {"a free plane of the kernel", free},
                        {"a temporary free plane", temporary}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same source serves every case, so it must come through each call unchanged; the second
    // check below covers that.
    ASSERT_EQ(gicmat(mh, c.target, source, err), 0) << err;
    EXPECT_EQ(frameRecord(c.target), side.values);
    EXPECT_EQ(frameRecord(source), side.values) << "the source stays";
  }
  // The free plane's shape moved with its record: x = 10 now, no longer z = 40.
  const Id onNew = kernel.addPoint(m, {10, -500, 900}, true).value;
  // This point lies on the old plane z = 40 and is |50 - 10| = 40 away from x = 10. The other
  // point lies far out in y and z but still at distance 0, because the plane has no edge. Together
  // they show that the kernel's shape moved and not just the stored record.
  const Id onOld = kernel.addPoint(m, {50, 30, 40}, true).value;
  EXPECT_NEAR(kernel.distance(free, onNew).value, 0, 1e-6);
  EXPECT_NEAR(kernel.distance(free, onOld).value, 40, 1e-6);
}

// --- ynawrt and ynmpmv --------------------------------------------------------------------------

// p' = R p + t of a rotation ynawrt gave.
Vec3 turned(const std::array<double, 9>& r, const std::array<double, 3>& t, Vec3 p) {
  return {r[0] * p.x + r[1] * p.y + r[2] * p.z + t[0], r[3] * p.x + r[4] * p.y + r[5] * p.z + t[1],
          r[6] * p.x + r[7] * p.y + r[8] * p.z + t[2]};
}

TEST(Rotations, TurnAboutTheAxisThroughItsPointTheRightHandedWay) {
  struct Case {
    const char* name;
    double angle;
    Vec3 point, direction, from, to;
  };
  // A third of a turn about (1, 1, 1) moves each coordinate axis onto the next, x to y to z to x,
  // which gives exact expected values for an axis that is not a coordinate axis.
  const double third = 2 * std::numbers::pi / 3;
  // The first case traced: R takes (1, 0, 0) to (0, 1, 0), so for the axis point to stay put t
  // must be (1, 0, 0) - (0, 1, 0) = (1, -1, 0). Then (2, 0, 0) turns to (0, 2, 0) and t brings it
  // to (1, 1, 0). An axis through the origin would leave t at zero and hide an error in it.
  const Case cases[] = {
      {"a quarter turn about z through (1, 0, 0)",
       kQuarter,
       {1, 0, 0},
       {0, 0, 1},
       {2, 0, 0},
       {1, 1, 0}},
      {"a quarter turn about z takes x to y", kQuarter, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"a quarter turn about x takes y to z", kQuarter, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"a quarter turn about y takes z to x", kQuarter, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"a quarter turn back about z", -kQuarter, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
      {"about -z it turns the other way", kQuarter, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {"a direction of any length", kQuarter, {1, 0, 0}, {0, 0, 5}, {2, 0, 0}, {1, 1, 0}},
      {"a third of a turn about (1, 1, 1) takes x to y",
       third,
       {0, 0, 0},
       {1, 1, 1},
       {1, 0, 0},
       {0, 1, 0}},
      {"a half turn about a line through (0, 5, 0) along x",
       std::numbers::pi,
       {0, 5, 0},
       {1, 0, 0},
       {3, 5, 2},
       {3, 5, -2}},
      {"a point of the axis stays", 1.0, {4, 5, 6}, {1, 2, 3}, {5, 7, 9}, {5, 7, 9}},
      {"no turn", 0.0, {4, 5, 6}, {1, 2, 3}, {-3, 8, 1}, {-3, 8, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double p[3] = {c.point.x, c.point.y, c.point.z};
    const double d[3] = {c.direction.x, c.direction.y, c.direction.z};
    std::array<double, 9> r{};
    std::array<double, 3> t{};
    std::int32_t err = 0;
    ASSERT_EQ(ynawrt(3, c.angle, p, d, r.data(), t.data(), err), 0) << err;
    EXPECT_TRUE(near(turned(r, t, c.from), c.to)) << show(turned(r, t, c.from));
    // R is a rotation: its rows unit and at right angles, its determinant +1.
    const Vec3 r1{r[0], r[1], r[2]}, r2{r[3], r[4], r[5]}, r3{r[6], r[7], r[8]};
    // The triple product of the rows is the determinant; a reflection would give -1 here.
    EXPECT_NEAR(vec::dot(vec::cross(r1, r2), r3), 1, kEps);
    EXPECT_NEAR(vec::dot(r1, r2), 0, kEps);
    EXPECT_NEAR(vec::length(r1), 1, kEps);
  }
}

TEST(Rotations, TheRotationTurnsAFramesAxesThroughYnmpmv) {
  std::int32_t err = 0;
  const double p[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  std::array<double, 9> r{};
  std::array<double, 3> t{};
  ASSERT_EQ(ynawrt(3, kQuarter, p, z, r.data(), t.data(), err), 0);
  // An axis is a direction, so only the matrix is applied. The translation, here (1, -1, 0), must
  // stay out of it.
  std::array<double, 3> u{1, 0, 0};
  // Input and output are the same array, so the service may not store a value before it has read
  // the whole vector. Row 0 of this matrix gives 0; if that overwrote u[0] at once, row 1 would
  // read 0 instead of 1 and the result would be (0, 0, 0).
  ASSERT_EQ(ynmpmv(3, 3, r.data(), u.data(), u.data(), err), 0) << "in place";
  EXPECT_TRUE(near({u[0], u[1], u[2]}, {0, 1, 0}));
}

TEST(MatrixProducts, AreTheMatrixTimesTheVector) {
  struct Case {
    const char* name;
    // The matrix has m rows and n columns; the vector has n values and the result m.
    std::int32_t m, n;
    std::vector<double> matrix, vector, result;
  };
  // The oblong cases fix the row-by-row layout. In the 3 x 2 case the rows are (1, 2), (3, 4), (5,
  // 6), giving 3, 7, 11; read by columns the same six values would give 5, 7, 9.
  const Case cases[] = {
      {"3 x 3", 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10}, {1, -1, 2}, {5, 11, 19}},
      {"2 x 3", 2, 3, {1, 0, 2, 0, 3, 1}, {1, 2, 3}, {7, 9}},
      {"3 x 2", 3, 2, {1, 2, 3, 4, 5, 6}, {1, 1}, {3, 7, 11}},
      {"1 x 1", 1, 1, {4}, {2.5}, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One entry longer than the largest result, so that the entry just past the m values exists
    // and can be checked even when m is 3.
    std::array<double, 4> out;
    out.fill(-9);
    std::int32_t err = 0;
    ASSERT_EQ(ynmpmv(c.m, c.n, c.matrix.data(), c.vector.data(), out.data(), err), 0) << err;
    for (std::size_t i = 0; i < c.result.size(); ++i) EXPECT_DOUBLE_EQ(out[i], c.result[i]) << i;
    EXPECT_EQ(out[c.result.size()], -9) << "nothing past the m values";
  }
}

TEST(Rotations, RefusedCallsGiveTheirCodeAndWriteNothing) {
  std::int32_t err = 0;
  // The last of these is not exactly zero but too short to give a direction, and must be refused
  // with the same code as the zero vector.
  const double p[3] = {1, 0, 0}, z[3] = {0, 0, 1}, zero[3] = {0, 0, 0}, tiny[3] = {0, 0, 1e-13};
  const double inf[3] = {std::numeric_limits<double>::infinity(), 0, 0};
  const double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The calls in the table write into these two through references, so one pair serves all cases
  // and is refilled before each call.
  std::array<double, 9> r;
  std::array<double, 3> t;
  struct Case {
    const char* name;
    // Held as a function so that the call runs inside the loop, after the outputs are refilled,
    // and not while the table is built.
    std::function<int()> call;
    std::int32_t code;
  };
  // The matrix has nine values and the vector three, so a size of 4 has to be refused before
  // anything is read. A zero axis and an infinite one get different codes: the first is a finite
  // vector without direction, the second no valid argument.
  const Case cases[] = {
      {"ynawrt about a zero axis", [&] { return ynawrt(3, 1.0, p, zero, r.data(), t.data(), err); },
       code::kZeroVector},
      {"ynawrt about an axis of 1e-13",
       [&] { return ynawrt(3, 1.0, p, tiny, r.data(), t.data(), err); }, code::kZeroVector},
      {"ynawrt of n 2", [&] { return ynawrt(2, 1.0, p, z, r.data(), t.data(), err); },
       code::kBadArgument},
      {"ynawrt by no angle", [&] { return ynawrt(3, kNaN, p, z, r.data(), t.data(), err); },
       code::kBadArgument},
      {"ynawrt through a point at infinity",
       [&] { return ynawrt(3, 1.0, inf, z, r.data(), t.data(), err); }, code::kBadArgument},
      {"ynawrt along an infinite axis",
       [&] { return ynawrt(3, 1.0, p, inf, r.data(), t.data(), err); }, code::kBadArgument},
      {"ynawrt into no rotation", [&] { return ynawrt(3, 1.0, p, z, nullptr, t.data(), err); },
       code::kBadArgument},
      {"ynmpmv of m 0", [&] { return ynmpmv(0, 3, matrix, p, r.data(), err); }, code::kBadArgument},
      {"ynmpmv of m 4", [&] { return ynmpmv(4, 3, matrix, p, r.data(), err); }, code::kBadArgument},
      {"ynmpmv of n 0", [&] { return ynmpmv(3, 0, matrix, p, r.data(), err); }, code::kBadArgument},
      {"ynmpmv of n 4", [&] { return ynmpmv(3, 4, matrix, p, r.data(), err); }, code::kBadArgument},
      {"ynmpmv of no matrix", [&] { return ynmpmv(3, 3, nullptr, p, r.data(), err); },
       code::kBadArgument},
      {"ynmpmv into no result", [&] { return ynmpmv(3, 3, matrix, p, nullptr, err); },
       code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // -9 is a value that none of these calls would produce, so any write shows up. The ynmpmv
    // cases send their result to r.
    r.fill(-9);
    t.fill(-9);
    err = 0;
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(err, c.code);
    for (const double x : r) EXPECT_EQ(x, -9);
    for (const double x : t) EXPECT_EQ(x, -9);
  }
}

// --- girmat of an annotation --------------------------------------------------------------------

TEST_F(AnnotationPlaneServices, AnAnnotationsRecordIsTheFrameOfItsView) {
  const Id main = fx::addMainAnnotation(m, box.owner, 1);
  const Id secondary = fx::addSecondaryAnnotation(m, main);
  const Id other = fx::addOtherAnnotation(m);
  // Reads the frame by the second route, gytudb, so that the test can hold both services to one
  // answer.
  const auto viewFrame = [&](Id e) {
    Frame f{};
    std::int32_t word1 = -1, word2 = -1;
    EXPECT_EQ(gytudb(mh, e, 1, word1, word2, f.data(), err), 0) << err;
    return f;
  };
  struct Case {
    const char* name;
    Id annotation;
    bool framed;  // a fixture sets its frame
  };
  // Order matters: a frame set on an annotation stays for the later cases, so the three unframed
  // cases must come before the two that set one.
  const Case cases[] = {
      {"the main annotation of the plain view", main, false},
      {"a secondary annotation of the plain view", secondary, false},
      {"another annotation of the plain view", other, false},
      {"the main annotation of the top view", main, true},
      {"another annotation of the front view", other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Picks the view by annotation, so the main and the other annotation get different frames and
    // one cannot pass with the frame of the other. It is used in the framed cases alone.
    const gdt::ViewAxisFrame view = c.annotation == main ? fx::kTopView : fx::kFrontView;
    if (c.framed) {
      ASSERT_TRUE(m.setViewFrame(c.annotation, view.values));
    }
    const Frame f = frameRecord(c.annotation);
    EXPECT_EQ(f, c.framed ? view.values : kPlainFrame);
    EXPECT_EQ(f, viewFrame(c.annotation)) << "the frame gytudb gives";
  }
}

TEST_F(AnnotationPlaneServices, AViewFrameLeavesTheRecordOfAnotherElement) {
  ASSERT_TRUE(m.setViewFrame(hole.axis, fx::kTopView.values));
  // The axis is a line: although a view frame was stored on it, girmat still returns a record of a
  // line's length and not the nine reals of a frame.
  EXPECT_EQ(record(hole.axis).size(), gdt::LineRecord::kCount);
}

// --- gymtst -------------------------------------------------------------------------------------

struct AxisTest {
  int status = -1;
  std::int32_t err = 0;
  // 9 is neither of the flag values 0 and 1, so an untouched flag can be told from a cleared one.
  // The -9 of the factors below serves the same purpose.
  std::array<std::uint8_t, 6> flags{9, 9, 9, 9, 9, 9};
  double mU = -9, mV = -9;
};
AxisTest askAxisTest(const double* u, const double* v) {
  AxisTest r;
  auto& f = r.flags;
  // Output order is three flags and the factor for U, then three flags and the factor for V. Flags
  // 4 to 6 of a setting are thus the ones next to V. Either pointer may be null, as the refusal
  // test needs.
  r.status = gymtst(u, v, f[0], f[1], f[2], r.mU, f[3], f[4], f[5], r.mV, r.err);
  return r;
}

TEST(AxisTests, AnswerTheHostSettingWhateverTheAxes) {
  // gymtst is given no model or host, yet its answers follow this host's setting, so the host has
  // to be alive while the calls are made.
  Host host;
  EXPECT_EQ(host.axisTest, fx::AxisTestAnswer{}) << "a new host has the default";
  EXPECT_EQ(fx::AxisTestAnswer{}.mU, 1.0);
  EXPECT_EQ(fx::AxisTestAnswer{}.mV, 1.0);
  EXPECT_EQ(fx::AxisTestAnswer{}.flags, (std::array<std::uint8_t, 6>{}));
  // The fourth vector has length 5 and is not at right angles to z (their dot product is 4). An
  // answer worked out from the axes would differ between the two pairs; the host's setting does
  // not.
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, w[3] = {0, 3, 4};
  struct Case {
    const char* name;
    fx::AxisTestAnswer setting;
  };
  const Case cases[] = {
      {"by default no flag and the axes as given", {}},
      {"flags 1 and 6", {{1, 0, 0, 0, 0, 1}, 1.0, 1.0}},
      {"flags 3 and 4, U reversed", {{0, 0, 1, 1, 0, 0}, -1.0, 1.0}},
      {"flags 2 and 4, both scaled", {{0, 1, 0, 1, 0, 0}, 2.0, 0.5}},
      {"flags 3 and 5", {{0, 0, 1, 0, 1, 0}, 1.0, -1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.axisTest = c.setting;
    // std::pair stores the arrays as pointers, which is what the service takes.
    for (const auto& [u, v] : {std::pair{x, y}, std::pair{z, w}}) {
      const AxisTest r = askAxisTest(u, v);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.flags, c.setting.flags);
      EXPECT_EQ(r.mU, c.setting.mU);
      EXPECT_EQ(r.mV, c.setting.mV);
    }
  }
}

TEST(AxisTests, AMissingOrZeroAxisIsRefusedWithNothingWritten) {
  Host host;
  // Set to values unlike both the defaults and the 9 and -9 put in beforehand, so that a refused
  // call which still copied the setting would be noticed.
  host.axisTest = {{1, 1, 1, 1, 1, 1}, 2.0, 2.0};
  const double x[3] = {1, 0, 0}, zero[3] = {0, 0, 0}, nan[3] = {kNaN, 0, 0};
  struct Case {
    const char* name;
    const double *u, *v;
    std::int32_t code;
  };
  // A missing or not finite axis is a bad argument, while a zero axis has its own code. In each
  // case the other axis is valid, so the code can come from one cause alone.
  const Case cases[] = {
      {"no U", nullptr, x, code::kBadArgument},     {"no V", x, nullptr, code::kBadArgument},
      {"U not finite", nan, x, code::kBadArgument}, {"a zero U", zero, x, code::kZeroVector},
      {"a zero V", x, zero, code::kZeroVector},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AxisTest r = askAxisTest(c.u, c.v);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.flags, (std::array<std::uint8_t, 6>{9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(r.mU, -9);
    EXPECT_EQ(r.mV, -9);
  }
}

// --- gcwksf -------------------------------------------------------------------------------------

TEST_F(AnnotationPlaneServices, TheWorkingElementIsATemporaryFaceOnTheSameKernelFace) {
  struct Case {
    const char* name;
    Id face;
    geometry::SurfaceKind kind;
  };
  // One flat and one curved face: unlike gcwksb, which refuses the hole's face, gcwksf takes both.
  const Case cases[] = {{"the box's top face", box.top, geometry::SurfaceKind::Plane},
                        {"the hole's face", hole.part.holeFace, geometry::SurfaceKind::Cylinder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Id w = working(c.face);
    ASSERT_NE(w, 0);
    const model::Element* e = m.find(w);
    EXPECT_EQ(e->type, model::type::kFace);
    EXPECT_TRUE(e->temporary()) << "without gictem";
    EXPECT_NE(w, c.face);
    EXPECT_TRUE(kernel.isFace(w));
    EXPECT_EQ(kernel.surfaceKind(w).value, c.kind);
    // Same surface kind is not enough, as a working element on the unbounded surface would have it
    // too. Equal boxes show that it keeps the face's limits.
    const geometry::BoundingBox face = boxOf(c.face), made = boxOf(w);
    EXPECT_TRUE(near(made.least, face.least) && near(made.greatest, face.greatest))
        << "bounded as the face: " << show(made.least) << ".." << show(made.greatest);
    // Deleting the working element must take its shape out of the kernel without touching the face
    // it was made from.
    ASSERT_EQ(gidelt(mh, w, err), 0);
    EXPECT_FALSE(kernel.knows(w));
    EXPECT_TRUE(kernel.knows(c.face)) << "the face stays";
  }
}

TEST_F(AnnotationPlaneServices, APlanarWorkingElementsRecordIsItsFacesFrame) {
  for (const Id face : {box.top, hole.top, hole.part.sideFace}) {
    SCOPED_TRACE(face);
    // The record of the working element and the answer of gcwksb are compared exactly, including
    // the hole part's top face, whose origin is not its centroid.
    EXPECT_EQ(frameRecord(working(face)), faceFrame(face).frame);
  }
  const Id curved = working(hole.part.holeFace);
  std::array<double, gdt::kElementRecordMax> data{};
  std::int32_t count = -1;
  EXPECT_EQ(girmat(mh, curved, count, data.data(), err), 1);
  EXPECT_EQ(err, code::kNoGeometryRecord);
  // The count started at -1, so the 0 shows that a refused girmat still resets it.
  EXPECT_EQ(count, 0);
}

TEST_F(AnnotationPlaneServices, TheWorkingElementTakesThePendingFlagAndJoinsTheCurrentSet) {
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  // Elements made from here on should join this set, which is what the gt3qpe query below
  // confirms.
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  ASSERT_EQ(gictem(err), 0);
  // A working element is temporary even without gictem, so this alone does not show that the flag
  // was taken. The free plane made further down does: it would be temporary if the flag were still
  // pending.
  EXPECT_TRUE(m.find(working(box.top))->temporary());
  EXPECT_EQ(owningSet(working(box.top)), set.set);
  const Id next = freePlane(fx::kTopView);
  EXPECT_FALSE(m.find(next)->temporary()) << "the call used the pending gictem up";
  // A refused call uses it up too.
  ASSERT_EQ(gictem(err), 0);
  Id w = -1;
  std::int32_t word1 = -1, word2 = -1;
  // The hole's axis is a line and no face, hence the refusal. The free plane on the next line must
  // then come out permanent.
  EXPECT_EQ(gcwksf(mh, hole.axis, w, word1, word2, err), 1);
  EXPECT_FALSE(m.find(freePlane(fx::kTopView))->temporary());
}

// --- Arguments refused --------------------------------------------------------------------------

TEST_F(AnnotationPlaneServices, RefusedCallsGiveTheirCodeAndChangeNothing) {
  // Its id was once valid, so this covers an erased element apart from an id that never existed,
  // for which the table uses 999999.
  const Id erasedFace = m.create(model::type::kSolidFace, 0);
  ASSERT_TRUE(m.erase(erasedFace));
  // A face in the model with no shape in the kernel: it passes the checks of id and type and fails
  // only when the shape is needed.
  const Id shapelessFace = m.create(model::type::kSolidFace, 0);
  const Id plane = fx::addPlaneElement(m, fx::kTopView);
  const Id erasedPlane = fx::addPlaneElement(m, fx::kTopView);
  ASSERT_TRUE(m.erase(erasedPlane));
  // A plane by type, but its record has six reals instead of the nine of a frame.
  const Id sixReals = m.create(model::type::kPlane, 0);
  m.setGeometry(sixReals, {0, 0, 0, 0, 0, 1});
  // The record has the right length, but (1, 0, 0) and (-2, 0, 0) lie on one line, so they span no
  // plane and give no normal.
  const Id parallelAxes = fx::addPlaneElement(m, fx::frameOf({0, 0, 0}, {1, 0, 0}, {-2, 0, 0}));
  const Id passive = fx::addPlaneElement(m, fx::kFrontView);
  m.find(passive)->passive = true;
  Id w5 = 0;
  std::int32_t word5 = 0, word6 = 0;
  // All these elements are made before the loop, since each case compares the model before and
  // after its call, and creating anything in between would show as a difference.
  ASSERT_EQ(gcwksc(mh, box.top, 0, w5, word5, word6, err), 0);
  const Id workingPlane = w5;
  const Id copy = working(box.top);
  const Id hf = hole.part.holeFace, top = box.top;
  std::int32_t word1 = -1, word2 = -1;
  Id out = -1;
  // Shared outputs of the calls below: a takes a frame or the greatest corner, b an origin or the
  // least corner.
  std::array<double, 9> a;
  std::array<double, 3> b;
  struct Case {
    const char* name;
    std::function<int()> call;
    std::int32_t code;
  };
  const auto ksb = [&](std::int32_t model, Id face, std::int32_t word = 0) {
    return gcwksb(model, face, word, word1, word2, b.data(), a.data(), err);
  };
  const auto ksf = [&](std::int32_t model, Id face) {
    return gcwksf(model, face, out, word1, word2, err);
  };
  // The greatest corner goes into the first three of the nine values of a; the loop checks all
  // nine.
  const auto box3 = [&](std::int32_t model, Id e, std::int32_t word = 0) {
    return gcwbox(model, e, word, b.data(), a.data(), err);
  };
  const auto mat = [&](std::int32_t model, Id target, Id source) {
    return gicmat(model, target, source, err);
  };
  // The codes separate the causes: an element of the wrong kind gives kNotTakenOver in gicmat,
  // while a plane with an unusable record gives kNotAPlane. Most cases have one fault. The gicmat
  // call in no model also has a bad source, and the model's code must win.
  const Case cases[] = {
      {"gcwksb in no model", [&] { return ksb(kNoModel, top); }, code::kBadModel},
      {"gcwksb of face 0", [&] { return ksb(mh, 0); }, code::kNoElement},
      {"gcwksb of an unknown face", [&] { return ksb(mh, 999999); }, code::kNoElement},
      {"gcwksb of an erased face", [&] { return ksb(mh, erasedFace); }, code::kNoElement},
      {"gcwksb of a line", [&] { return ksb(mh, hole.axis); }, code::kBadArgument},
      {"gcwksb of a plane element", [&] { return ksb(mh, plane); }, code::kBadArgument},
      {"gcwksb of a face copy", [&] { return ksb(mh, copy); }, code::kBadArgument},
      {"gcwksb of the hole's face", [&] { return ksb(mh, hf); }, code::kNotPlanarFace},
      {"gcwksb of a face without a shape", [&] { return ksb(mh, shapelessFace); }, code::kNoShape},
      {"gcwksb of word 1", [&] { return ksb(mh, top, 1); }, code::kBadArgument},
      {"gcwksb into no frame",
       [&] { return gcwksb(mh, top, 0, word1, word2, b.data(), nullptr, err); },
       code::kBadArgument},
      {"gcwksf in no model", [&] { return ksf(kNoModel, top); }, code::kBadModel},
      {"gcwksf of face 0", [&] { return ksf(mh, 0); }, code::kNoElement},
      {"gcwksf of an erased face", [&] { return ksf(mh, erasedFace); }, code::kNoElement},
      {"gcwksf of a plane element", [&] { return ksf(mh, plane); }, code::kBadArgument},
      {"gcwksf of a face copy", [&] { return ksf(mh, copy); }, code::kBadArgument},
      {"gcwksf of a face without a shape", [&] { return ksf(mh, shapelessFace); }, code::kNoShape},
      {"gcwbox in no model", [&] { return box3(kNoModel, top); }, code::kBadModel},
      {"gcwbox of element 0", [&] { return box3(mh, 0); }, code::kNoElement},
      {"gcwbox of an erased element", [&] { return box3(mh, erasedPlane); }, code::kNoElement},
      {"gcwbox of a face without a shape", [&] { return box3(mh, shapelessFace); },
       code::kNoBoundedShape},
      {"gcwbox of word 1", [&] { return box3(mh, top, 1); }, code::kBadArgument},
      {"gcwbox into no corner", [&] { return gcwbox(mh, top, 0, nullptr, a.data(), err); },
       code::kBadArgument},
      {"gicmat in no model", [&] { return mat(kNoModel, plane, parallelAxes); }, code::kBadModel},
      {"gicmat onto element 0", [&] { return mat(mh, 0, plane); }, code::kNoElement},
      {"gicmat from element 0", [&] { return mat(mh, plane, 0); }, code::kNoElement},
      {"gicmat onto an erased plane", [&] { return mat(mh, erasedPlane, plane); },
       code::kNoElement},
      {"gicmat from an erased plane", [&] { return mat(mh, plane, erasedPlane); },
       code::kNoElement},
      {"gicmat onto a line", [&] { return mat(mh, hole.axis, plane); }, code::kNotTakenOver},
      {"gicmat onto a face", [&] { return mat(mh, top, plane); }, code::kNotTakenOver},
      {"gicmat from a line", [&] { return mat(mh, plane, hole.axis); }, code::kNotTakenOver},
      {"gicmat from a face", [&] { return mat(mh, plane, top); }, code::kNotTakenOver},
      {"gicmat onto a face's working plane", [&] { return mat(mh, workingPlane, plane); },
       code::kNotTakenOver},
      {"gicmat from a plane of six reals", [&] { return mat(mh, plane, sixReals); },
       code::kNotAPlane},
      {"gicmat from parallel axes", [&] { return mat(mh, plane, parallelAxes); }, code::kNotAPlane},
      {"gicmat onto a passive plane", [&] { return mat(mh, passive, plane); },
       code::kPassiveElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, after the setup, so that a change is reported under the call that
    // made it.
    const fx::ModelSnapshot before = fx::snapshot(m);
    const auto ledger = host.ledger();
    a.fill(-9);
    b.fill(-9);
    // Reset each time because a refused call may set these outputs to 0. The checks below accept 0
    // or the untouched -1, but no other value, such as the id of an element.
    out = word1 = word2 = -1;
    err = 0;
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(err, c.code);
    for (const double x : a) EXPECT_EQ(x, -9);
    for (const double x : b) EXPECT_EQ(x, -9);
    EXPECT_TRUE(out == 0 || out == -1);
    EXPECT_TRUE(word1 == 0 || word1 == -1);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
    // The ledger is compared apart from the model snapshot, so a refused call may not leave an
    // entry there either.
    EXPECT_EQ(host.ledger(), ledger);
  }
}

}  // namespace
}  // namespace minihost::svc
