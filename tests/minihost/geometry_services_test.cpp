// The host's geometry services on the fixtures of the presentation: edge types, element records
// made and read back, points of curves, references, the temporary mode and current set of every
// creation, and the vector services.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::Vec3;
using model::Id;
using Ids = std::vector<Id>;
namespace fx = testing;

// Tolerance for values that should agree up to rounding. Comparisons of positions taken from
// fixture geometry or worked out by the kernel use a looser 1e-7, or 1e-6 for a distance, at the
// place of use.
constexpr double kEps = 1e-9;

Vec3 vec(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
// Reads three doubles from p, so a pointer into a longer record picks out one triple: vec(axes +
// 3) is the second axis of a six-value pair.
Vec3 vec(const double* p) { return {p[0], p[1], p[2]}; }
std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A host with the hole part's features.
struct FeaturesFixture : HostFixture {
  // HostFixture is the base, so host exists before this reference is bound and before the next
  // member adds features to it. Moving host into this struct below these members would break that
  // order.
  geometry::Kernel& kernel = host.geometry();
  fx::HoleFeatures hole = fx::addHoleFeatures(host);

  // The record girmat gives of an element, which must have one.
  std::vector<double> record(Id e) {
    // The buffer has room for the longest record, and count says how much of it girmat filled; the
    // rest is cut off on return. The check is an EXPECT because a fatal ASSERT can't stand in a
    // function that returns a value. A refused call sets count to 0, so the caller then gets an
    // empty vector.
    std::array<double, gdt::kElementRecordMax> data{};
    std::int32_t count = 0;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 0) << e << " err " << err;
    return {data.begin(), data.begin() + count};
  }
  gdt::CircleRecord circle(Id e) {
    gdt::CircleRecord c;
    // girmat gives a circle's values in the order CircleRecord keeps them, so they are copied
    // straight across and then read through its accessors.
    const std::vector<double> r = record(e);
    EXPECT_EQ(r.size(), c.values.size());
    std::copy(r.begin(), r.end(), c.values.begin());
    return c;
  }
  // A point's record is its three coordinates. The temporary vector lives until the end of the
  // full expression, so vec has copied the values before they are freed.
  Vec3 pointOf(Id e) { return vec(record(e).data()); }
  // The items of a 4-byte stack, then the stack released.
  Ids take(std::int32_t handle) {
    // The items have to be copied out first, since gusend ends the life of the handle. Tests also
    // call take and drop the result just to release a stack they don't look at.
    Ids ids = stackItems(host, handle);
    std::int32_t e = 0;
    EXPECT_EQ(gusend(handle, e), 0);
    return ids;
  }
  // Makes a point through giwpt, so this is itself a creation call: it uses up a pending gictem.
  // Tests that set the flag must make their input points beforehand.
  Id point(Vec3 p) {
    const double xyz[3] = {p.x, p.y, p.z};
    Id out = 0;
    EXPECT_EQ(giwpt(mh, xyz, out, err), 0);
    return out;
  }
};

// The shared state sits in FeaturesFixture rather than here so that the parameterised
// EveryCreation, which needs another gtest base, can use the same helpers.
class GeometryServices : public ::testing::Test, public FeaturesFixture {};

TEST(GeometryServicesRegistry, EveryServiceIsLive) {
  // Looks the names up in the registry without calling the services. EXPECT keeps the loop going,
  // so one run reports all the missing names.
  for (const char* name : {"girmat", "giwln", "giwpln", "gcwtpt", "gcwcir", "giwcir", "gcwci3",
                           "gsoicl", "gsoomp", "gscted", "ynvpvv", "ynvvvv", "ynqpmc"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- Edges and fixtures -------------------------------------------------------------------------

// A box's edges stay lines; the hole's circles are circles; both are edges of a solid to
// t3gqedg, whatever their type, and free lines and curves are not.
TEST_F(GeometryServices, EdgesHaveTheirCurvesTypeAndAreEdgesOfTheirSolid) {
  const fx::BoxPart box = fx::addBoxPart(host);
  // The edges of the hole's face are two circles and the line where the cylinder closes. Picking
  // the edge by type avoids relying on the order in which the kernel lists them.
  Id seam = 0;
  for (Id e : kernel.edgesOf(hole.part.holeFace).value)
    if (m.find(e)->type == model::type::kLine) seam = e;
  struct Case {
    const char* name;
    Id element;
    std::int32_t type, flag;
  };
  const Case cases[] = {
      {"a box edge", kernel.edgesOf(box.top).value.front(), model::type::kLine, 1},
      {"the hole's top circle", hole.topCircle, model::type::kCircle, 1},
      {"the hole's bottom circle", hole.bottomCircle, model::type::kCircle, 1},
      {"the hole's seam", seam, model::type::kLine, 1},
      {"the hole's axis, a free line", hole.axis, model::type::kLine, 0},
      {"the half arc, a free curve", hole.halfArc, model::type::kCurve, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outputs checked against 0 or 1 start at -1, so a service that returns 0 without writing
    // them fails the test.
    std::int32_t type = 0, subtype = -1, temporary = -1, flag = -1, e1 = -1, e2 = -1;
    ASSERT_EQ(girtps(mh, c.element, type, subtype, temporary, err), 0);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(subtype, 0);
    EXPECT_EQ(temporary, 0);
    ASSERT_EQ(t3gqedg(mh, c.element, flag, e1, e2, err), 0);
    EXPECT_EQ(flag, c.flag);
  }
}

TEST_F(GeometryServices, TheHoleFeaturesAreWhereTheirFixtureSays) {
  // A line record is start parameter, end parameter, unit direction, then a point on the line.
  // This one runs from (50, 30, 0) + 0 * z to (50, 30, 0) + 40 * z, so it spans heights 0 to 40.
  EXPECT_EQ(record(hole.axis), (std::vector<double>{0, 40, 0, 0, 1, 50, 30, 0}));
  // Only the first entry spells out std::pair: it fixes the type of the list, and the bare braces
  // after it are converted to that type.
  for (const auto& [circleId, z] : {std::pair{hole.bottomCircle, 0.0}, {hole.topCircle, 40.0}}) {
    const gdt::CircleRecord c = circle(circleId);
    EXPECT_TRUE(near(vec(c.centre()), {50, 30, z}, 1e-7)) << show(vec(c.centre()));
    EXPECT_NEAR(c.radius(), 10, kEps);
    EXPECT_EQ(c.startAngle(), 0.0);
    EXPECT_EQ(c.endAngle(), 360.0);
  }
  // The arc and the top circle share centre, axes and radius. Once the arc's end angle, value 15,
  // is raised from 180 to 360, the two records must match exactly, value for value.
  gdt::CircleRecord arc = circle(hole.halfArc), top = circle(hole.topCircle);
  EXPECT_EQ(arc.startAngle(), 0.0);
  EXPECT_EQ(arc.endAngle(), 180.0);
  arc.value(15) = 360.0;
  EXPECT_EQ(arc.values, top.values) << "the top circle's half";
  EXPECT_EQ(m.pointedSet(hole.part.ttrs).front(), hole.part.holeOwner);
  EXPECT_EQ(m.find(hole.size)->application()->owner(), hole.part.holeOwner);
  EXPECT_EQ(m.find(hole.position)->application()->owner(), hole.part.ttrs);
  EXPECT_EQ(m.referenceTarget(hole.topReference), hole.top);
  EXPECT_EQ(m.referenceTarget(hole.circleReference), hole.topCircle);
  // Target 0 means the reference names no element. It keeps a geometry record instead, and its
  // subtype tells what kind of element that record describes; the gscted test makes a line from
  // it.
  EXPECT_EQ(m.referenceTarget(hole.lineReference), 0);
  EXPECT_EQ(m.find(hole.lineReference)->subtype, model::type::kLine);
  for (Id e :
       {hole.axis, hole.halfArc, hole.topReference, hole.circleReference, hole.lineReference})
    EXPECT_EQ(m.find(e)->set(), hole.part.set) << e;
}

TEST_F(GeometryServices, TheTwoHoleSphereAndConePartsAndTheBackwardSegment) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host);
  for (std::size_t i = 0; i < 2; ++i) {
    // The holes stand at x = 30 and x = 70. Their axes run from height 0 to 40, and the kernel's
    // axis point is expected halfway along, at 20.
    const double x = i == 0 ? 30 : 70;
    const auto c = kernel.cylinder(two.holeFaces[i]).value;
    EXPECT_TRUE(near(c.axisPoint, {x, 30, 20}, 1e-7)) << show(c.axisPoint);
    EXPECT_NEAR(c.radius, 5, kEps);
    EXPECT_EQ(m.pointedSet(two.holeOwners[i]), (Ids{two.holeFaces[i]}));
    EXPECT_EQ(record(two.axes[i]), (std::vector<double>{0, 40, 0, 0, 1, x, 30, 0}));
  }
  // The order matters here: the TTRS, the pattern and the profile must all point to the two hole
  // owners in this sequence, since the vectors are compared element by element.
  const Ids owners{two.holeOwners[0], two.holeOwners[1]};
  for (const auto& [owner, kind] : {std::pair{two.ttrs, gdt::kind::kTtrs},
                                    {two.pattern, gdt::kind::kPatt},
                                    {two.profile, gdt::kind::kProf}}) {
    EXPECT_EQ(m.find(owner)->subtype, kind);
    EXPECT_EQ(m.pointedSet(owner), owners);
  }

  const fx::RevolutionPart sphere = fx::addSpherePart(host);
  EXPECT_NEAR(kernel.sphereRadius(sphere.face).value, 10, kEps);
  EXPECT_TRUE(near(kernel.feature(sphere.face).value.point, {50, 30, 20}));
  EXPECT_EQ(m.pointedSet(sphere.owner), (Ids{sphere.face}));
  const fx::RevolutionPart cone = fx::addConePart(host);
  EXPECT_TRUE(near(kernel.feature(cone.face).value.point, {50, 30, -20}, 1e-7));
  // The kernel's half angle is in radians: a slope of 1 in 4 gives about 0.245. Angles in circle
  // records are in degrees, so the two can't be compared directly.
  EXPECT_NEAR(kernel.coneHalfAngle(cone.face).value, std::atan(0.25), kEps);
  EXPECT_EQ(m.pointedSet(cone.owner), (Ids{cone.face}));

  // giwln refuses a line whose end parameter lies below its start, so this segment from x = 0 to x
  // = -20 comes from a fixture and is a curve, not a line. girmat still gives it a line's record,
  // with the end at -20 and the direction left as +x.
  const Id segment = fx::addBackwardSegment(host);
  EXPECT_EQ(m.find(segment)->type, model::type::kCurve);
  EXPECT_EQ(record(segment), (std::vector<double>{0, -20, 1, 0, 0, 0, 0, 0}));
}

TEST_F(GeometryServices, TheViewFramesSplitIntoTheirAxesAndOnlyTheStretchedOneIsNotUnit) {
  // The origin and the two axes are listed apart from the frame so that the packed layout is
  // checked too: three values of origin, three of U, three of V. The status expected is 1 when the
  // axes aren't of unit length.
  struct Case {
    const char* name;
    gdt::ViewAxisFrame frame;
    Vec3 o, u, v;
    int status;
  };
  const Case cases[] = {
      {"top", fx::kTopView, {0, 0, 40}, {1, 0, 0}, {0, 1, 0}, 0},
      {"front", fx::kFrontView, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0},
      {"stretched", fx::kStretchedView, {0, 0, 40}, {2, 0, 0}, {0, 3, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.frame.values, fx::frameOf(c.o, c.u, c.v).values);
    double origin[3], axes[6];
    // Cleared for each case so that the code checked below belongs to this call and not to an
    // earlier one.
    err = 0;
    EXPECT_EQ(ynqpcm(c.frame.data(), origin, axes, err), c.status);
    EXPECT_EQ(err, c.status == 0 ? 0 : code::kAxesNotUnit);
    // These checks run for the stretched frame as well: ynqpcm reports axes of length 2 and 3 with
    // status 1 but still gives the origin and axes unchanged. The creation services differ here,
    // as they set their output to 0 when they refuse.
    EXPECT_TRUE(near(vec(origin), c.o));
    EXPECT_TRUE(near(vec(axes), c.u));
    EXPECT_TRUE(near(vec(axes + 3), c.v));
  }
}

// The base surface addBaseSurface makes is the face's surface to the kernel, without its bounds.
TEST_F(GeometryServices, ABaseSurfaceIsTheKernelsUnboundedSurfaceOfItsFace) {
  const Id base = fx::addBaseSurface(m, hole.part.holeFace);
  EXPECT_EQ(m.find(base)->type, model::type::kSurface);
  EXPECT_EQ(kernel.surfaceKind(base).value, geometry::SurfaceKind::Cylinder);
  // The range is measured from the axis point at height 20, so a hole from 0 to 40 gives -20 to
  // 20. The kernel still reports these limits for the base surface, even though distances to it
  // ignore them.
  const auto range = kernel.axialRange(base).value;
  EXPECT_NEAR(range.low, -20, 1e-7);
  EXPECT_NEAR(range.high, 20, 1e-7);
  // This point is 10 from the axis through (50, 30), so it lies on the endless cylinder but 960
  // above the top of the hole. Distance 0 shows that the bounds are ignored; measured to the
  // bounded face it would be 960.
  const Id far = point({60, 30, 1000});
  EXPECT_NEAR(kernel.distance(base, far).value, 0.0, 1e-6);
  Id found = 0;
  std::int32_t word = -1;
  EXPECT_EQ(girbas(mh, hole.part.holeFace, found, word, err), 0);
  EXPECT_EQ(found, base);
}

// --- Records made and read back -----------------------------------------------------------------

TEST_F(GeometryServices, ACircleFromGcwcirReadsBackWithItsAxesNormalRadiusAndAngles) {
  // u and v are what the service is given; x, y and n are the unit axes and normal expected back.
  // For u = (2, 0, 0) and v = (3, 3, 0), x is (1, 0, 0); taking the part along x, (3, 0, 0), out
  // of v leaves (0, 3, 0), so y is (0, 1, 0). In each case n is x cross y.
  struct Case {
    const char* name;
    Vec3 u, v, x, y, n;
    double start, end;
  };
  const double r = 1 / std::sqrt(2.0);
  const Case cases[] = {
      {"in the view plane", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 360},
      {"upright, an arc", {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 30, 120},
      {"axes neither unit nor square",
       {2, 0, 0},
       {3, 3, 0},
       {1, 0, 0},
       {0, 1, 0},
       {0, 0, 1},
       0,
       360},
      {"tilted", {r, r, 0}, {0, 0, -1}, {r, r, 0}, {0, 0, -1}, {-r, r, 0}, -90, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double u[3] = {c.u.x, c.u.y, c.u.z}, v[3] = {c.v.x, c.v.y, c.v.z};
    const double centre[3] = {1, 2, 3};
    Id made = 0;
    ASSERT_EQ(gcwcir(mh, u, v, centre, 4.0, c.start, c.end, made, err), 0) << err;
    EXPECT_EQ(m.find(made)->type, model::type::kCircle);
    const gdt::CircleRecord got = circle(made);
    EXPECT_TRUE(near(vec(got.centre()), {1, 2, 3}));
    EXPECT_TRUE(near(vec(got.firstAxis()), c.x)) << show(vec(got.firstAxis()));
    EXPECT_TRUE(near(vec(got.secondAxis()), c.y)) << show(vec(got.secondAxis()));
    EXPECT_TRUE(near(vec(got.normal()), c.n)) << show(vec(got.normal()));
    // The radius and angles are compared exactly because they come back as they were passed. In
    // particular -90 to 90 stays as it is and isn't turned into 270 to 450.
    EXPECT_EQ(got.radius(), 4.0);
    EXPECT_EQ(got.startAngle(), c.start);
    EXPECT_EQ(got.endAngle(), c.end);
  }
}

TEST_F(GeometryServices, ALineFromGiwlnAndAPlaneFromGiwplnReadBackAsGiven) {
  const double line[8] = {-5, 15, 0, 0, 1, 50, 30, 0};
  Id made = 0;
  ASSERT_EQ(giwln(mh, line, made, err), 0);
  EXPECT_EQ(m.find(made)->type, model::type::kLine);
  EXPECT_EQ(record(made), std::vector<double>(line, line + 8));

  // The direction (3, 4, 0) has length 5 and is stored as (0.6, 0.8, 0). The parameters 0 and 2
  // are not rescaled with it, so the line made is 2 long and not 10.
  const double unnormalised[8] = {0, 2, 0, 3, 4, 0, 0, 0};
  ASSERT_EQ(giwln(mh, unnormalised, made, err), 0);
  EXPECT_EQ(record(made), (std::vector<double>{0, 2, 0, 0.6, 0.8, 0, 0, 0}));
  // Start and end may be equal; just an end below the start is refused. The line then shrinks to
  // the point at parameter 2 along x, which is (2, 0, 0).
  const double onePoint[8] = {2, 2, 1, 0, 0, 0, 0, 0};
  ASSERT_EQ(giwln(mh, onePoint, made, err), 0);
  EXPECT_NEAR(kernel.distance(made, point({2, 0, 0})).value, 0.0, kEps);

  // Unlike a line's direction, a plane's axes are kept as given: the stretched frame reads back
  // with its lengths 2 and 3.
  for (const gdt::ViewAxisFrame& f : {fx::kTopView, fx::kFrontView, fx::kStretchedView}) {
    ASSERT_EQ(giwpln(mh, f.data(), made, err), 0);
    EXPECT_EQ(m.find(made)->type, model::type::kPlane);
    EXPECT_EQ(record(made), std::vector<double>(f.values.begin(), f.values.end()));
  }
}

// giwcir's first axis is the U of the plane perpendicular to its normal; it reads three values
// of its centre and normal, as a caller passing a circle record from value 1 gives them.
TEST_F(GeometryServices, GiwcirTakesItsAxesFromThePlanePerpendicularToItsNormal) {
  const gdt::CircleRecord top = circle(hole.topCircle);
  // The length 2 must not show in the result, whose normal is (0, 0, 1). The expected axes are
  // consistent with that: (0, -1, 0) cross (1, 0, 0) is (0, 0, 1).
  const double normal[3] = {0, 0, 2};
  Id made = 0;
  ASSERT_EQ(giwcir(mh, top.data(), normal, 10.0, 0.0, 360.0, made, err), 0);
  const gdt::CircleRecord c = circle(made);
  EXPECT_TRUE(near(vec(c.centre()), vec(top.centre())));
  EXPECT_TRUE(near(vec(c.firstAxis()), {0, -1, 0}));
  EXPECT_TRUE(near(vec(c.secondAxis()), {1, 0, 0}));
  EXPECT_TRUE(near(vec(c.normal()), {0, 0, 1}));
  // For a slanted normal the expected axes come from the geometry library rather than from written
  // numbers. This ties the service to perpendicularAxes: a change of convention in one has to be
  // made in the other.
  const auto axes = geometry::perpendicularAxes({1, 2, 3}).value;
  const double tilted[3] = {1, 2, 3};
  ASSERT_EQ(giwcir(mh, top.data(), tilted, 1.0, 0.0, 90.0, made, err), 0);
  EXPECT_TRUE(near(vec(circle(made).firstAxis()), axes.u));
  EXPECT_TRUE(near(vec(circle(made).secondAxis()), axes.v));
}

// gsoicl and gsoomp give three points of the half arc, through which gcwci3 makes its full circle.
TEST_F(GeometryServices, TheCircleThroughThreePointsOfTheHalfArcIsTheTopCircle) {
  Id p1 = 0, p2 = 0;
  ASSERT_EQ(gsoicl(mh, hole.halfArc, p1, p2, err), 0);
  const gdt::CircleRecord arc = circle(hole.halfArc);
  // The arc runs from 0 to 180 degrees, so with centre c, radius 10 and first axis x its ends are
  // c + 10x and c - 10x. Both axes lie flat, which is why the height is simply c.z.
  const Vec3 c = vec(arc.centre()), x = vec(arc.firstAxis());
  EXPECT_TRUE(near(pointOf(p1), {c.x + 10 * x.x, c.y + 10 * x.y, c.z}, 1e-7));
  EXPECT_TRUE(near(pointOf(p2), {c.x - 10 * x.x, c.y - 10 * x.y, c.z}, 1e-7));
  std::int32_t w1 = -1, w2 = -1, s1 = 0, s2 = 0;
  ASSERT_EQ(gsoomp(mh, hole.halfArc, 0, p1, p2, 0.0, 1, w1, w2, s1, s2, err), 0);
  // The middle point arrives in the first stack and the second is empty, but both stacks have to
  // be released. The size is asserted before middle[0] is used.
  const Ids middle = take(s1);
  EXPECT_EQ(take(s2), Ids{});
  ASSERT_EQ(middle.size(), 1u);
  // Halfway between 0 and 180 degrees is 90, the direction of the second axis, so the middle point
  // is c + 10y.
  const Vec3 y = vec(arc.secondAxis());
  EXPECT_TRUE(near(pointOf(middle[0]), {c.x + 10 * y.x, c.y + 10 * y.y, c.z}, 1e-7));
  Id full = 0;
  // The points go in the order they have along the arc, and the new circle is expected to have the
  // arc's normal. Its first axis points at the first of them, so angle 0 of the new circle is at
  // p1.
  ASSERT_EQ(gcwci3(mh, p1, middle[0], p2, 1, full, err), 0);
  EXPECT_EQ(m.find(full)->type, model::type::kCircle);
  const gdt::CircleRecord got = circle(full);
  EXPECT_TRUE(near(vec(got.centre()), {50, 30, 40}, 1e-7)) << show(vec(got.centre()));
  EXPECT_NEAR(got.radius(), 10, 1e-7);
  EXPECT_TRUE(near(vec(got.normal()), vec(arc.normal())));
  EXPECT_TRUE(near(vec(got.firstAxis()), x)) << "from point 1";
  EXPECT_EQ(got.startAngle(), 0.0);
  EXPECT_EQ(got.endAngle(), 360.0);
}

TEST_F(GeometryServices, EndAndMiddlePointsOfAFullCircleAndOfALine) {
  Id p1 = 0, p2 = 0;
  ASSERT_EQ(gsoicl(mh, hole.topCircle, p1, p2, err), 0);
  // Two separate elements are expected even though they lie at one place, so deleting one of them
  // doesn't take away the other.
  EXPECT_NE(p1, p2);
  EXPECT_TRUE(near(pointOf(p1), pointOf(p2))) << "the start point twice";
  std::int32_t w1 = 0, w2 = 0, s1 = 0, s2 = 0;
  ASSERT_EQ(gsoomp(mh, hole.topCircle, 0, p1, p2, 0.0, 1, w1, w2, s1, s2, err), 0);
  const Vec3 opposite = pointOf(take(s1).at(0));
  take(s2);
  const Vec3 start = pointOf(p1);
  // With both ends at the start point, the middle of the full circle is the point opposite. The
  // centre (50, 30) is halfway between the two, so it is twice the centre minus the start: (100 -
  // x, 60 - y).
  EXPECT_TRUE(near(opposite, {100 - start.x, 60 - start.y, 40}, 1e-7)) << show(opposite);

  // The middle is taken between the two points given, not between the line's own ends: heights 4
  // and 10 give 7, where the whole axis from 0 to 40 would give 20.
  ASSERT_EQ(gsoomp(mh, hole.axis, 0, point({50, 30, 4}), point({50, 30, 10}), 0.0, 1, w1, w2, s1,
                   s2, err),
            0);
  EXPECT_TRUE(near(pointOf(take(s1).at(0)), {50, 30, 7}));
  take(s2);
}

TEST_F(GeometryServices, GsctedGivesTheNamedElementOrMakesOneOfTheKeptRecord) {
  const gdt::CircleRecord top = circle(hole.topCircle);
  struct Case {
    const char* name;
    Id reference;
    std::int32_t existing, type;
    std::vector<double> record;  // of what it gives
  };
  const std::vector<double> line{0, 40, 0, 0, 1, 50, 30, 0};
  // existing is 1 when the reference names an element, which is then given itself, and 0 when an
  // element is made from the kept record. The face has an empty expected record because girmat has
  // none for faces, and the comparison is skipped for it.
  const Case cases[] = {
      {"naming the top face", hole.topReference, 1, model::type::kSolidFace, {}},
      {"naming the top circle",
       hole.circleReference,
       1,
       model::type::kCircle,
       {top.values.begin(), top.values.end()}},
      {"keeping a line record", hole.lineReference, 0, model::type::kLine, line},
      {"keeping a point",
       fx::addKeptReference(m, Vec3{1, 2, 3}),
       0,
       model::type::kPoint,
       {1, 2, 3}},
      {"keeping a frame",
       fx::addKeptReference(m, fx::kFrontView),
       0,
       model::type::kPlane,
       {fx::kFrontView.values.begin(), fx::kFrontView.values.end()}},
      {"keeping a circle record",
       fx::addKeptReference(m, top),
       0,
       model::type::kCircle,
       {top.values.begin(), top.values.end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Id underlying = 0;
    std::int32_t existing = -1;
    ASSERT_EQ(gscted(mh, c.reference, underlying, existing, err), 0) << err;
    EXPECT_EQ(existing, c.existing);
    EXPECT_EQ(m.find(underlying)->type, c.type);
    if (c.existing == 1) {
      EXPECT_EQ(underlying, m.referenceTarget(c.reference));
    } else {
      // An element made from a record must also be known to the kernel, not just be present in the
      // model, or geometry calls on it would fail.
      EXPECT_TRUE(kernel.knows(underlying));
    }
    if (!c.record.empty()) {
      EXPECT_EQ(record(underlying), c.record);
    }
  }
}

// Every refusal leaves the model as it was, with the outputs 0.
TEST_F(GeometryServices, RefusedCallsGiveTheirCodeAndMakeNothing) {
  const Id namedGone = fx::addReference(m, point({0, 0, 0}));
  // The reference stays while the point it names is erased, so gscted finds a name that leads
  // nowhere.
  m.erase(m.referenceTarget(namedGone));
  const Id collinear[3] = {point({0, 0, 0}), point({1, 1, 1}), point({3, 3, 3})};
  // The first two points coincide, so no single circle is fixed; this gives the same code as
  // points on one line. twice[2] also serves in the mode 0 case: (0, 0, 0), (1, 0, 0) and (3, 3,
  // 3) are not in line, so the mode alone is what gets refused there.
  const Id twice[3] = {point({0, 0, 0}), point({0, 0, 0}), point({1, 0, 0})};
  // A plane that girmat can give has nine values, origin and two axes. This one holds six and is
  // refused as having no record.
  const Id plane6 = m.create(model::type::kPlane, 0);
  m.setGeometry(plane6, {0, 0, 0, 0, 0, 1});
  // Neither a target nor a record is set. The subtype alone, saying line, isn't enough for gscted
  // to make anything.
  const Id emptyReference = m.create(model::type::kReference, model::type::kLine);
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, zero[3] = {0, 0, 0}, o[3] = {0, 0, 0};
  const gdt::ViewAxisFrame parallel = fx::frameOf({0, 0, 0}, {1, 0, 0}, {-2, 0, 0});
  // The Id passed in stands for the service's first output, whatever that is: a new element,
  // girmat's count or gsoomp's first stack handle. This works because Id and std::int32_t are the
  // same type.
  struct Case {
    const char* name;
    std::function<int(Id&)> call;
    std::int32_t code;
  };
  const Case cases[] = {
      {"girmat of a face",
       [&](Id& out) {
         std::array<double, 15> d{};
         return girmat(mh, hole.top, out, d.data(), err);
       },
       code::kNoGeometryRecord},
      {"girmat of a plane of six reals",
       [&](Id& out) {
         std::array<double, 15> d{};
         return girmat(mh, plane6, out, d.data(), err);
       },
       code::kNoGeometryRecord},
      {"girmat of element 0",
       [&](Id& out) {
         std::array<double, 15> d{};
         return girmat(mh, 0, out, d.data(), err);
       },
       code::kNoElement},
      {"girmat into no buffer", [&](Id& out) { return girmat(mh, hole.axis, out, nullptr, err); },
       code::kBadArgument},
      {"giwln from its end back",
       [&](Id& out) {
         const double l[8] = {5, 1, 1, 0, 0, 0, 0, 0};
         return giwln(mh, l, out, err);
       },
       code::kBadArgument},
      {"giwln of a zero direction",
       [&](Id& out) {
         const double l[8] = {0, 1, 0, 0, 0, 0, 0, 0};
         return giwln(mh, l, out, err);
       },
       code::kZeroVector},
      {"giwpln of parallel axes", [&](Id& out) { return giwpln(mh, parallel.data(), out, err); },
       code::kBadArgument},
      {"gcwtpt of mode 2", [&](Id& out) { return gcwtpt(mh, 2, o, out, err); }, code::kBadArgument},
      {"gcwcir of parallel axes",
       [&](Id& out) { return gcwcir(mh, x, x, o, 1.0, 0.0, 360.0, out, err); }, code::kBadArgument},
      {"gcwcir of radius 0",
       [&](Id& out) { return gcwcir(mh, x, y, o, 0.0, 0.0, 360.0, out, err); }, code::kBadArgument},
      {"gcwcir ending before it starts",
       [&](Id& out) { return gcwcir(mh, x, y, o, 1.0, 90.0, 10.0, out, err); }, code::kBadArgument},
      {"giwcir of a zero normal",
       [&](Id& out) { return giwcir(mh, o, zero, 1.0, 0.0, 360.0, out, err); }, code::kZeroVector},
      {"gcwci3 of collinear points",
       [&](Id& out) { return gcwci3(mh, collinear[0], collinear[1], collinear[2], 1, out, err); },
       code::kCollinearPoints},
      {"gcwci3 of two points at one place",
       [&](Id& out) { return gcwci3(mh, twice[0], twice[1], twice[2], 1, out, err); },
       code::kCollinearPoints},
      {"gcwci3 of mode 0",
       [&](Id& out) { return gcwci3(mh, collinear[0], twice[2], collinear[2], 0, out, err); },
       code::kBadArgument},
      {"gcwci3 of a face",
       [&](Id& out) { return gcwci3(mh, hole.top, twice[2], collinear[2], 1, out, err); },
       code::kBadArgument},
      {"gsoicl of a line",
       [&](Id& out) {
         Id other = 0;
         return gsoicl(mh, hole.axis, out, other, err);
       },
       code::kBadArgument},
      {"gsoomp of mode 0",
       [&](Id& out) {
         std::int32_t w = 0, s2 = 0;
         return gsoomp(mh, hole.axis, 0, twice[0], twice[2], 0.0, 0, w, w, out, s2, err);
       },
       code::kBadArgument},
      {"gscted of a reference whose element is gone",
       [&](Id& out) {
         std::int32_t existing = 0;
         return gscted(mh, namedGone, out, existing, err);
       },
       code::kNoElement},
      {"gscted of a reference keeping nothing",
       [&](Id& out) {
         std::int32_t existing = 0;
         return gscted(mh, emptyReference, out, existing, err);
       },
       code::kNoGeometryRecord},
      {"gscted of no reference",
       [&](Id& out) {
         std::int32_t existing = 0;
         return gscted(mh, hole.axis, out, existing, err);
       },
       code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The snapshot is taken again for each case, so a difference is blamed on the call that made
    // it. The ledger is held by value for the same reason: a reference would follow the host and
    // compare equal to itself.
    const fx::ModelSnapshot before = fx::snapshot(m);
    const auto ledger = host.ledger();
    // Starts at -1 so that the 0 checked afterwards must have been written by the refused call.
    Id out = -1;
    err = 0;
    EXPECT_EQ(c.call(out), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
    EXPECT_EQ(host.ledger(), ledger);
  }
}

// --- Temporary mode and the current set of every creation ---------------------------------------

// One creation call: what it made.
struct Creation {
  const char* name;
  std::function<Ids(FeaturesFixture&)> call;
  // For a service whose own mode asks for a temporary element, as gcwtpt 1 does: its result is
  // expected to be temporary whatever gictem and gictmm say.
  bool alwaysTemporary = false;
};

// Each service made to create in the hole part's model; points it needs are made before.
const Creation kCreations[] = {
    {"giwpt",
     [](FeaturesFixture& f) {
       const double xyz[3] = {1, 2, 3};
       Id p = 0;
       EXPECT_EQ(giwpt(f.mh, xyz, p, f.err), 0);
       return Ids{p};
     }},
    {"gcwtpt 0",
     [](FeaturesFixture& f) {
       const double xyz[3] = {1, 2, 3};
       Id p = 0;
       EXPECT_EQ(gcwtpt(f.mh, 0, xyz, p, f.err), 0);
       return Ids{p};
     }},
    {"gcwtpt 1",
     [](FeaturesFixture& f) {
       const double xyz[3] = {1, 2, 3};
       Id p = 0;
       EXPECT_EQ(gcwtpt(f.mh, 1, xyz, p, f.err), 0);
       return Ids{p};
     },
     true},
    {"giwln",
     [](FeaturesFixture& f) {
       const double line[8] = {0, 1, 1, 0, 0, 0, 0, 0};
       Id l = 0;
       EXPECT_EQ(giwln(f.mh, line, l, f.err), 0);
       return Ids{l};
     }},
    {"giwpln",
     [](FeaturesFixture& f) {
       Id p = 0;
       EXPECT_EQ(giwpln(f.mh, fx::kTopView.data(), p, f.err), 0);
       return Ids{p};
     }},
    {"gcwcir",
     [](FeaturesFixture& f) {
       const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0}, c[3] = {0, 0, 0};
       Id made = 0;
       EXPECT_EQ(gcwcir(f.mh, u, v, c, 2.0, 0.0, 360.0, made, f.err), 0);
       return Ids{made};
     }},
    {"giwcir",
     [](FeaturesFixture& f) {
       const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1};
       Id made = 0;
       EXPECT_EQ(giwcir(f.mh, c, n, 2.0, 0.0, 360.0, made, f.err), 0);
       return Ids{made};
     }},
    {"gcwci3",
     [](FeaturesFixture& f) {
       // The points are put straight into the model and not made with giwpt. giwpt is a creation
       // call too, so it would use up a pending gictem before gcwci3 ran, and the temporary-mode
       // test would then fail.
       const Id a = f.m.create(model::type::kPoint, 1), b = f.m.create(model::type::kPoint, 1),
                c = f.m.create(model::type::kPoint, 1);
       f.m.setGeometry(a, {1, 0, 0});
       f.m.setGeometry(b, {0, 1, 0});
       f.m.setGeometry(c, {-1, 0, 0});
       Id made = 0;
       EXPECT_EQ(gcwci3(f.mh, a, b, c, 1, made, f.err), 0);
       return Ids{made};
     }},
    {"gsoicl",
     [](FeaturesFixture& f) {
       // One call makes two points, and both are returned: a single gictem has to cover everything
       // the call makes.
       Id p1 = 0, p2 = 0;
       EXPECT_EQ(gsoicl(f.mh, f.hole.halfArc, p1, p2, f.err), 0);
       return Ids{p1, p2};
     }},
    {"gsoomp",
     [](FeaturesFixture& f) {
       // Made directly in the model, as for gcwci3, so that a pending flag is left for gsoomp
       // itself.
       const Id a = f.m.create(model::type::kPoint, 1), b = f.m.create(model::type::kPoint, 1);
       f.m.setGeometry(a, {50, 30, 0});
       f.m.setGeometry(b, {50, 30, 40});
       std::int32_t w1 = 0, w2 = 0, s1 = 0, s2 = 0;
       EXPECT_EQ(gsoomp(f.mh, f.hole.axis, 0, a, b, 0.0, 1, w1, w2, s1, s2, f.err), 0);
       f.take(s2);
       return f.take(s1);
     }},
    {"gscted",
     [](FeaturesFixture& f) {
       // The reference must be one that keeps a record. One that names an element would give that
       // element back, and nothing would have been made to check.
       Id made = 0;
       std::int32_t existing = -1;
       EXPECT_EQ(gscted(f.mh, f.hole.lineReference, made, existing, f.err), 0);
       EXPECT_EQ(existing, 0);
       return Ids{made};
     }},
};

// Runs each entry of kCreations through the tests below. The entries take the fixture as an
// argument because they are built before any test object exists.
class EveryCreation : public ::testing::TestWithParam<Creation>, public FeaturesFixture {
 protected:
  Ids call() {
    const Ids made = GetParam().call(*this);
    for (Id e : made) EXPECT_NE(m.find(e), nullptr) << e;
    return made;
  }
  void expectTemporary(const Ids& made, bool temporary, const char* when) {
    for (Id e : made) {
      std::int32_t type = 0, subtype = 0, flag = -1;
      ASSERT_EQ(girtps(mh, e, type, subtype, flag, err), 0);
      // The condition groups as (temporary || alwaysTemporary) ? 1 : 0, since ?: binds more
      // loosely than ||.
      EXPECT_EQ(flag, temporary || GetParam().alwaysTemporary ? 1 : 0) << when << ", " << e;
    }
  }
  void expectSet(const Ids& made, Id set) {
    for (Id e : made) {
      // Starts at -1 because 0 is a real answer here, meaning that the element is in no set.
      Id owning = -1;
      ASSERT_EQ(gt3qpe(mh, e, owning, err), 0);
      EXPECT_EQ(owning, set) << e;
    }
  }
};

TEST_P(EveryCreation, GictemMakesOneCallTemporaryAndGictmmEveryCall) {
  expectTemporary(call(), false, "neither");
  // gictem covers exactly the next creation, so the second call after it must be permanent again.
  // gictmm 1 is followed by two calls to show that it holds until gictmm 0 switches it off.
  ASSERT_EQ(gictem(err), 0);
  expectTemporary(call(), true, "the call after gictem");
  expectTemporary(call(), false, "the call after that");
  ASSERT_EQ(gictmm(1, err), 0);
  expectTemporary(call(), true, "the first call under gictmm 1");
  expectTemporary(call(), true, "the second call under gictmm 1");
  ASSERT_EQ(gictmm(0, err), 0);
  expectTemporary(call(), false, "after gictmm 0");
}

TEST_P(EveryCreation, WhatItMakesIsInTheCurrentSetAndInNoneWithoutOne) {
  // The first check, before a set is chosen, and the last, after the current set is put back to 0,
  // both expect no set. Together they show that membership follows the current set at the time of
  // the call.
  expectSet(call(), 0);
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  expectSet(call(), set.set);
  ASSERT_TRUE(fx::setCurrentSet(m, 0));
  expectSet(call(), 0);
}

TEST_P(EveryCreation, WhatItMadeIsUnknownToGirmatOnceDeleted) {
  for (Id e : call()) {
    ASSERT_EQ(gidelt(mh, e, err), 0);
    // The kernel has to drop its geometry along with the model element; otherwise it could still
    // answer for an id that no longer exists.
    EXPECT_FALSE(kernel.knows(e));
    std::array<double, gdt::kElementRecordMax> data{};
    std::int32_t count = -1;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 1);
    EXPECT_EQ(err, code::kNoElement);
    EXPECT_EQ(count, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Services, EveryCreation, ::testing::ValuesIn(kCreations),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a parameter
                           // name, so "gcwtpt 0" becomes "gcwtpt_0". The names must still differ
                           // after this. The cast is needed because std::isalnum is undefined for
                           // negative char values.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A pending gictem is for one creation call, whatever the call does: one refused for its
// arguments or failed, or one that finds its element instead of making it, uses the flag up, and
// the next creation is not temporary.
TEST_F(GeometryServices, ACallThatMakesNothingUsesUpThePendingFlag) {
  // These points are made before the loop sets the flag, since point() would use it up itself.
  const Id collinear[3] = {point({0, 0, 0}), point({1, 1, 1}), point({3, 3, 3})};
  const double x[3] = {1, 0, 0}, zero[3] = {0, 0, 0}, o[3] = {0, 0, 0};
  const double inf = std::numeric_limits<double>::infinity(), infinite[3] = {0, inf, 0};
  const gdt::ViewAxisFrame parallel = fx::frameOf({0, 0, 0}, {1, 0, 0}, {-2, 0, 0});
  Id out = 0, other = 0;
  std::int32_t w1 = 0, w2 = 0, existing = 0;
  struct Case {
    const char* name;
    std::function<int()> call;
    // Refusal is the usual case. The gscted entry that finds an existing element overrides this
    // with 0: it succeeds and still uses up the flag.
    int status = 1;
  };
  const Case cases[] = {
      {"giwpt of an infinite coordinate", [&] { return giwpt(mh, infinite, out, err); }},
      {"giwpt in an unknown model", [&] { return giwpt(kNoModel, o, out, err); }},
      {"gcwtpt of mode 2", [&] { return gcwtpt(mh, 2, o, out, err); }},
      {"giwln from its end back",
       [&] {
         const double l[8] = {5, 1, 1, 0, 0, 0, 0, 0};
         return giwln(mh, l, out, err);
       }},
      {"giwpln of parallel axes", [&] { return giwpln(mh, parallel.data(), out, err); }},
      {"gcwcir of parallel axes", [&] { return gcwcir(mh, x, x, o, 2.0, 0.0, 360.0, out, err); }},
      {"giwcir of a zero normal", [&] { return giwcir(mh, o, zero, 1.0, 0.0, 360.0, out, err); }},
      {"gcwci3 of collinear points",
       [&] { return gcwci3(mh, collinear[0], collinear[1], collinear[2], 1, out, err); }},
      {"gsoicl of a line", [&] { return gsoicl(mh, hole.axis, out, other, err); }},
      {"gsoomp of mode 0",
       [&] {
         return gsoomp(mh, hole.axis, 0, collinear[0], collinear[1], 0.0, 0, w1, w2, out, other,
                       err);
       }},
      {"gscted of no reference", [&] { return gscted(mh, hole.axis, out, existing, err); }},
      {"gscted finding the element a reference names",
       [&] { return gscted(mh, hole.topReference, out, existing, err); }, 0},
      {"g7lscr of a name of length 0",
       [&] { return g7lscr(mh, hole.top, 0, gdt::TextIn("SAT"), 801, 2, out, err); }},
      {"gmaces of flag 1",
       [&] { return gmaces(mh, hole.part.set, gdt::kind::kSing, 1, w1, w2, out, err); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(gictem(err), 0);
    EXPECT_EQ(c.call(), c.status);
    // The probe is a fresh giwpt: had the call before it left the flag pending, this point would
    // be temporary.
    EXPECT_FALSE(m.find(point({1, 2, 3}))->temporary());
  }
}

// --- Vectors ------------------------------------------------------------------------------------

TEST(Vectors, DotAndCrossProducts) {
  Host host;
  std::int32_t err = 0;
  struct Dot {
    std::int32_t n;
    std::array<double, 3> u, v;
    double dot;
  };
  // The first n components count and the rest must be ignored, which the nines would reveal: for n
  // = 2, 1 * 3 + 2 * 4 = 11. With n = 3 the third row gives 4 - 10 + 18 = 12.
  const Dot dots[] = {{1, {2, 9, 9}, {3, 9, 9}, 6},
                      {2, {1, 2, 9}, {3, 4, 9}, 11},
                      {3, {1, 2, 3}, {4, -5, 6}, 12},
                      {3, {1, 0, 0}, {0, 1, 0}, 0}};
  for (const Dot& d : dots) {
    double dot = -1;
    EXPECT_EQ(ynvpvv(d.n, d.u.data(), d.v.data(), dot, err), 0);
    EXPECT_EQ(dot, d.dot) << d.n;
  }
  double dot = -1;
  // 0 and 4 lie just outside the accepted sizes 1 to 3; a refusal also sets the product to 0.
  for (const std::int32_t n : {0, 4}) {
    EXPECT_EQ(ynvpvv(n, dots[0].u.data(), dots[0].v.data(), dot, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
    EXPECT_EQ(dot, 0.0);
  }

  struct Cross {
    std::array<double, 3> u, v, cross;
  };
  // Swapping the operands flips the sign, as the first two rows show. Parallel vectors give a zero
  // vector with status 0, so a caller who needs a direction has to check for zero itself.
  const Cross crosses[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
                           {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}}};
  for (const Cross& c : crosses) {
    // With the output laid over u, the service must read its inputs before it writes. For (1, 2,
    // 3) x (4, 5, 6), storing -3 into u.x too early would make the second component 3 * 4 - (-3) *
    // 6 = 30 instead of 6.
    std::array<double, 3> out{}, shared = c.u;
    EXPECT_EQ(ynvvvv(3, c.u.data(), c.v.data(), out.data(), err), 0);
    EXPECT_EQ(out, c.cross);
    EXPECT_EQ(ynvvvv(3, shared.data(), c.v.data(), shared.data(), err), 0);
    EXPECT_EQ(shared, c.cross) << "into u itself";
  }
  std::array<double, 3> out{};
  // The dot product takes sizes 1 to 3, but the cross product is refused for size 2.
  EXPECT_EQ(ynvvvv(2, crosses[0].u.data(), crosses[0].v.data(), out.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST(Vectors, YnqpmcBuildsTheFrameYnqpcmSplits) {
  Host host;
  std::int32_t err = 0;
  for (const gdt::ViewAxisFrame& f : {fx::kTopView, fx::kFrontView, fx::kStretchedView,
                                      fx::frameOf({1, 2, 3}, {0.6, 0.8, 0}, {0, 0, 1})}) {
    // The status of ynqpcm is dropped on purpose: it is 1 for the stretched frame, yet the origin
    // and axes are filled in. ynqpmc must then rebuild that frame with status 0, so it doesn't ask
    // for unit axes.
    double origin[3], axes[6];
    (void)ynqpcm(f.data(), origin, axes, err);
    std::array<double, 9> frame{};
    EXPECT_EQ(ynqpmc(origin, axes, frame.data(), err), 0);
    EXPECT_EQ(frame, f.values);
    // In place: the origin and axes read before the frame is written over them.
    std::array<double, 9> shared{};
    // Packs the inputs where the frame's own parts will land, origin in 0 to 2 and axes in 3 to 8,
    // so a correct call leaves the array equal to the frame.
    std::copy(origin, origin + 3, shared.begin());
    std::copy(axes, axes + 6, shared.begin() + 3);
    EXPECT_EQ(ynqpmc(shared.data(), shared.data() + 3, shared.data(), err), 0);
    EXPECT_EQ(shared, f.values);
  }
  std::array<double, 9> frame{};
  EXPECT_EQ(ynqpmc(nullptr, frame.data(), frame.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

}  // namespace
}  // namespace minihost::svc
