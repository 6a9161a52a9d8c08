// Calls the sibling's services of the annotation plane directly: the relation of two geometric
// records (asrcbe1), the circle of a support in a plane or at its base position (gt3xfil), the
// topology code of a face (gt3xtp) and the finalising of an element made for a call (t3geeva),
// with the arguments each refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::Vec3;
using model::Id;
namespace fx = testing;
namespace vec = geometry::vec;

constexpr double kEps = 1e-9;

Vec3 vec3(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
void expectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what << ": " << show(got) << " for " << show(want);
  EXPECT_NEAR(got.y, want.y, kEps) << what << ": " << show(got) << " for " << show(want);
  EXPECT_NEAR(got.z, want.z, kEps) << what << ": " << show(got) << " for " << show(want);
}

TEST(AnnotationPlaneSiblingRegistry, EveryServiceIsLive) {
  for (const char* name : {"asrcbe1", "gt3xfil", "gt3xtp", "t3geeva"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- asrcbe1 -----------------------------------------------------------------------------------

using Selector = std::array<std::int32_t, 3>;
constexpr Selector kPlane{1, 0, 0}, kLine{0, 1, 0}, kPoint{0, 0, 1};
constexpr double kTolerance = 0.01;
constexpr double kModelTolerance = -1.0;  // the model's t2

// A unit direction turned from +z towards +x by the angle whose sine is s, and one turned from +x
// towards +z by it.
Vec3 offZ(double s) { return {s, 0, std::sqrt(1 - s * s)}; }
Vec3 offX(double s) { return {std::sqrt(1 - s * s), 0, s}; }
Vec3 scaled(Vec3 v, double k) { return vec::scaled(v, k); }

struct Relation {
  int status = -1;
  std::int32_t relation = -1, err = 0;
};

// asrcbe1 on two records, each at the position its selector names (a record of four values, the
// fourth an offset); the records at the other positions are null, so that reading one would
// fault.
Relation relate(const Selector& s1, Vec3 a, const Selector& s2, Vec3 b, double angle = kTolerance,
                double length = kTolerance, std::int32_t model = kModel) {
  const std::array<double, 4> ra{a.x, a.y, a.z, 7.0}, rb{b.x, b.y, b.z, -3.0};
  std::array<const double*, 3> r1{}, r2{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (s1[i] == 1) r1[i] = ra.data();
    if (s2[i] == 1) r2[i] = rb.data();
  }
  std::array<double, 4> w{};
  Relation r;
  r.status = asrcbe1(model, angle, length, s1.data(), s2.data(), r1[0], r1[1], r1[2], r2[0], r2[1],
                     r2[2], w.data(), w.data(), w.data(), w.data(), r.relation, r.err);
  return r;
}

class RecordRelations : public ::testing::Test, public HostFixture {};

// The relation table: planes (position 1) parallel in either sense, a line (position 2)
// perpendicular to a plane or parallel to it in either order, lines parallel, each just inside
// and just outside the tolerance; oblique pairs, zero vectors and points relate with nothing.
TEST_F(RecordRelations, TableOfCases) {
  const Vec3 z{0, 0, 1}, x{1, 0, 0}, zero{};
  const double in = 0.99 * kTolerance, out = 1.01 * kTolerance;
  const double diagonal = std::sqrt(0.5);
  struct Case {
    const char* what;
    Selector s1;
    Vec3 a;
    Selector s2;
    Vec3 b;
    std::int32_t relation;
  };
  const Case cases[] = {
      {"two planes, one sense", kPlane, z, kPlane, scaled(z, 5), 2},
      {"two planes, either sense", kPlane, z, kPlane, scaled(z, -2), 2},
      {"two planes just inside", kPlane, z, kPlane, offZ(in), 2},
      {"two planes just inside, reversed", kPlane, scaled(offZ(in), -1), kPlane, z, 2},
      {"two planes just outside", kPlane, z, kPlane, offZ(out), 0},
      {"two planes at right angles", kPlane, z, kPlane, x, 0},
      {"a line along the normal", kLine, z, kPlane, z, 5},
      {"a line against the normal", kLine, scaled(z, -3), kPlane, z, 5},
      {"the plane first", kPlane, z, kLine, scaled(z, -1), 5},
      {"along the normal just inside", kLine, offZ(in), kPlane, z, 5},
      {"along the normal just outside", kLine, offZ(out), kPlane, z, 0},
      {"a line in the plane", kLine, x, kPlane, z, 6},
      {"a line in the plane, the plane first", kPlane, z, kLine, scaled(x, -4), 6},
      {"in the plane just inside", kLine, offX(in), kPlane, z, 6},
      {"in the plane just inside, the other side", kLine, offX(-in), kPlane, z, 6},
      {"in the plane just outside", kLine, offX(out), kPlane, z, 0},
      {"an oblique line", kLine, {diagonal, 0, diagonal}, kPlane, z, 0},
      {"two lines, either sense", kLine, x, kLine, scaled(x, -1), 2},
      {"two lines just inside", kLine, z, kLine, offZ(in), 2},
      {"two lines just outside", kLine, z, kLine, offZ(out), 0},
      {"a zero normal", kPlane, zero, kPlane, z, 0},
      {"a zero line", kLine, zero, kPlane, z, 0},
      {"two zero vectors", kPlane, zero, kPlane, zero, 0},
      {"a point", kPoint, z, kPlane, z, 0},
      {"two points", kPoint, z, kPoint, z, 0},
  };
  for (const Case& c : cases) {
    const Relation r = relate(c.s1, c.a, c.s2, c.b);
    EXPECT_EQ(r.status, 0) << c.what << ", code " << r.err;
    EXPECT_EQ(r.relation, c.relation) << c.what;
  }
}

// -1.0 stands for the model's t2 as the angle (a sine) and as the length tolerance.
TEST_F(RecordRelations, MinusOneIsTheModelsT2) {
  const Vec3 z{0, 0, 1};
  m.tolerances[1] = 0.02;
  const Vec3 tilted = offZ(0.015);
  struct Case {
    const char* what;
    double angle, length;
    std::int32_t relation;
  };
  const Case cases[] = {
      {"both -1.0: within t2", kModelTolerance, kModelTolerance, 2},
      {"the angle given, below the tilt", kTolerance, kModelTolerance, 0},
      {"the angle -1.0, the length given", kModelTolerance, 0.5, 2},
  };
  for (const Case& c : cases) {
    const Relation r = relate(kPlane, z, kPlane, tilted, c.angle, c.length);
    EXPECT_EQ(r.status, 0) << c.what << ", code " << r.err;
    EXPECT_EQ(r.relation, c.relation) << c.what;
  }
  m.tolerances[1] = 0.01;
  EXPECT_EQ(relate(kPlane, z, kPlane, tilted, kModelTolerance, kModelTolerance).relation, 0)
      << "t2 read at each call";
}

// The selector chooses which of an element's three records is read, and only the relation is
// written: the records and the work arrays stay as they were.
TEST_F(RecordRelations, TheSelectorChoosesTheRecord) {
  // Each element: a plane normal, a line direction and a point, in positions 1, 2 and 3.
  const std::array<double, 4> normal1{0, 0, 1, 5}, line1{1, 0, 0, 0}, point1{0, 0, 1, 0};
  const std::array<double, 4> normal2{0, 0, -1, 9}, line2{0, 1, 0, 0}, point2{1, 0, 0, 0};
  struct Case {
    const char* what;
    Selector s1, s2;
    std::int32_t relation;
  };
  const Case cases[] = {
      {"the two normals", kPlane, kPlane, 2},
      {"line 1 against normal 2", kLine, kPlane, 6},
      {"normal 1 against line 2", kPlane, kLine, 6},
      {"the two lines, at right angles", kLine, kLine, 0},
      {"point 1 against normal 2", kPoint, kPlane, 0},
  };
  for (const Case& c : cases) {
    std::array<double, 4> w1{1, 2, 3, 4}, w2 = w1, w3 = w1, w4 = w1;
    const std::array<double, 4> before = w1;
    std::int32_t relation = -1;
    ASSERT_EQ(asrcbe1(mh, kTolerance, kTolerance, c.s1.data(), c.s2.data(), normal1.data(),
                      line1.data(), point1.data(), normal2.data(), line2.data(), point2.data(),
                      w1.data(), w2.data(), w3.data(), w4.data(), relation, err),
              0)
        << c.what << ", code " << err;
    EXPECT_EQ(relation, c.relation) << c.what;
    for (const auto* w : {&w1, &w2, &w3, &w4}) EXPECT_EQ(*w, before) << c.what << ": work array";
  }
}

// A selector that names no one position, a missing selector or record, a tolerance neither -1.0
// nor finite and at least 0, and an unknown model are refused with relation 0.
TEST_F(RecordRelations, RefusesBadArguments) {
  const Vec3 z{0, 0, 1};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Selector s1, s2;
    double angle, length;
    std::int32_t model, code;
  };
  const Case cases[] = {
      {"two positions", {1, 1, 0}, kPlane, kTolerance, kTolerance, kModel, code::kBadSelector},
      {"no position", kPlane, {0, 0, 0}, kTolerance, kTolerance, kModel, code::kBadSelector},
      {"a word 2", {2, 0, 0}, kPlane, kTolerance, kTolerance, kModel, code::kBadSelector},
      {"a word -1", kPlane, {0, -1, 0}, kTolerance, kTolerance, kModel, code::kBadSelector},
      {"a negative angle", kPlane, kPlane, -0.5, kTolerance, kModel, code::kBadTolerance},
      {"a NaN angle", kPlane, kPlane, nan, kTolerance, kModel, code::kBadTolerance},
      {"a negative length", kPlane, kPlane, kTolerance, -2.0, kModel, code::kBadTolerance},
      {"an infinite length", kPlane, kPlane, kTolerance, std::numeric_limits<double>::infinity(),
       kModel, code::kBadTolerance},
      {"an unknown model", kPlane, kPlane, kTolerance, kTolerance, kNoModel, code::kBadModel},
  };
  for (const Case& c : cases) {
    const Relation r = relate(c.s1, z, c.s2, z, c.angle, c.length, c.model);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
    EXPECT_EQ(r.relation, 0) << c.what;
  }
  const std::array<double, 4> record{0, 0, 1, 0};
  std::int32_t relation = -1;
  EXPECT_EQ(
      asrcbe1(mh, kTolerance, kTolerance, nullptr, kPlane.data(), record.data(), nullptr, nullptr,
              record.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, relation, err),
      1);
  EXPECT_EQ(err, code::kBadArgument) << "no selector";
  EXPECT_EQ(relation, 0);
  relation = -1;
  EXPECT_EQ(asrcbe1(mh, kTolerance, kTolerance, kLine.data(), kPlane.data(), record.data(), nullptr,
                    nullptr, record.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    relation, err),
            1);
  EXPECT_EQ(err, code::kBadArgument) << "no record at the selected position";
  EXPECT_EQ(relation, 0);
}

// --- gt3xfil -----------------------------------------------------------------------------------

// The hole part's features, a sphere of radius 10 about (50, 30, 20) and a cone along z from
// radius 5 at z = 0 to 10 at z = 20 (its apex at z = -20), with plane elements to cut them.
struct SupportParts : HostFixture {
  geometry::Kernel& kernel = host.geometry();
  fx::HoleFeatures hole = fx::addHoleFeatures(host);
  fx::RevolutionPart sphere = fx::addSpherePart(host);
  fx::RevolutionPart cone = fx::addConePart(host);

  Id plane(Vec3 point, Vec3 normal) {
    return fx::addPlaneElement(
        m, fx::planeFrame({point.x, point.y, point.z}, {normal.x, normal.y, normal.z}));
  }
  Id across(double z) { return plane({0, 0, z}, {0, 0, 1}); }

  // A point element with gt3xbm's answer of `kind` and `record` (value 10 the sub-kind).
  Id given(std::int32_t kind, gdt::FeatureRecord record) {
    const Id e = element();
    EXPECT_TRUE(fx::setFeatureAnswer(m, e, kind, record));
    return e;
  }
};

// What gt3xfil gave.
struct CircleAnswer {
  int status = -1;
  std::int32_t err = 0, found = -1, sign = -1;
  double value = 0.0;
  gdt::CircleRecord record;
};

constexpr double kValue = 7.5;  // the value handed in, which comes back as given

CircleAnswer circleOf(Id support, Id plane, std::int32_t model = kModel) {
  CircleAnswer a;
  a.record.values.fill(-9.0);
  a.value = kValue;
  a.status = gt3xfil(model, support, plane, a.value, a.found, a.sign, a.record.data(), a.err);
  return a;
}

// A full circle record of this centre and radius whose normal is `normal` (up to its sense when
// `eitherSense`), its two axes unit, orthogonal and of cross product the normal.
void expectCircle(const gdt::CircleRecord& r, Vec3 centre, Vec3 normal, double radius,
                  bool eitherSense, const std::string& what) {
  expectNear(vec3(r.centre()), centre, what + ", centre");
  const Vec3 n = vec3(r.normal()), u = vec3(r.firstAxis()), v = vec3(r.secondAxis());
  const Vec3 want = vec::unit(normal);
  expectNear(n, eitherSense && vec::dot(n, want) < 0 ? vec::scaled(want, -1) : want,
             what + ", normal");
  EXPECT_NEAR(vec::length(u), 1.0, kEps) << what;
  EXPECT_NEAR(vec::dot(u, v), 0.0, kEps) << what;
  expectNear(vec::cross(u, v), n, what + ", U x V");
  EXPECT_NEAR(r.radius(), radius, kEps) << what << ", radius";
  EXPECT_EQ(r.startAngle(), 0.0) << what;
  EXPECT_EQ(r.endAngle(), 360.0) << what;
}

class SupportCircles : public ::testing::Test, public SupportParts {};

// A support of revolution in a plane that holds its circle: found 1 and the circle in the plane;
// in another plane or without one: found 0 and the circle at its base position (a cylinder's
// centre, a cone's point half-way along its face, a sphere's great circle about its axis). The
// value comes back as given, the sign 0.
TEST_F(SupportCircles, TableOfCases) {
  const Vec3 up{0, 0, 1};
  const double t2 = m.tolerances[1];
  const double inside = 0.9 * t2, outside = 1.02 * t2;
  // The hole's cylinder: radius 10 about (50, 30, 20) on z; the cone's circle half-way along its
  // face (20 to 40 from the apex): radius 7.5 at z = 10.
  const Vec3 holeCentre{50, 30, 20}, coneBase{50, 30, 10}, sphereCentre{50, 30, 20};
  struct Case {
    const char* what;
    std::function<Id(SupportParts&)> support, plane;
    std::int32_t found;
    Vec3 centre, normal;
    double radius;
  };
  const auto none = [](SupportParts&) { return Id{0}; };
  const auto holeFace = [](SupportParts& s) { return s.hole.part.holeFace; };
  const auto sphereFace = [](SupportParts& s) { return s.sphere.face; };
  const auto coneFace = [](SupportParts& s) { return s.cone.face; };
  const auto at = [](double z) { return [z](SupportParts& s) { return s.across(z); }; };
  const auto tilted = [](double sine, Vec3 point) {
    return [sine, point](SupportParts& s) { return s.plane(point, offZ(sine)); };
  };
  const Vec3 oblique = vec::unit({1, 0, 1});
  const Vec3 kind6Axis{1, 0, 0};
  const auto kind6 = [](SupportParts& s) {
    gdt::FeatureRecord r;
    gdt::setTriple(r, 1, {2, 0, 0});  // made unit
    gdt::setTriple(r, 4, {5, 6, 7});
    r.value(7) = 3;
    return s.given(gdt::geometric::kLineOther, r);
  };
  const Case cases[] = {
      {"the hole across its axis", holeFace, at(25), 1, {50, 30, 25}, up, 10},
      {"the hole across its axis beyond its ends", holeFace, at(100), 1, {50, 30, 100}, up, 10},
      {"the hole tilted within t2",
       holeFace,
       tilted(inside, {50, 30, 25}),
       1,
       {50, 30, 25},
       offZ(inside),
       10},
      {"the hole tilted beyond t2", holeFace, tilted(outside, {50, 30, 25}), 0, holeCentre, up, 10},
      {"the hole in an oblique plane", holeFace,
       [&](SupportParts& s) {
         return s.plane({50, 30, 25}, oblique);
       },
       0, holeCentre, up, 10},
      {"the hole without a plane", holeFace, none, 0, holeCentre, up, 10},
      {"the hole's SING owner",
       [](SupportParts& s) { return s.hole.part.holeOwner; },
       at(25),
       1,
       {50, 30, 25},
       up,
       10},
      {"the hole in its top face",
       holeFace,
       [](SupportParts& s) { return s.hole.top; },
       1,
       {50, 30, 40},
       up,
       10},
      {"the hole's top circle",
       [](SupportParts& s) { return s.hole.topCircle; },
       at(40),
       1,
       {50, 30, 40},
       up,
       10},
      {"the sphere cut at z = 26", sphereFace, at(26), 1, {50, 30, 26}, up, 8},
      {"the sphere cut through its centre, obliquely", sphereFace,
       [&](SupportParts& s) { return s.plane(sphereCentre, oblique); }, 1, sphereCentre, oblique,
       10},
      {"the sphere touched at z = 30", sphereFace, at(30), 0, sphereCentre, up, 10},
      {"the sphere missed at z = 35", sphereFace, at(35), 0, sphereCentre, up, 10},
      {"the sphere without a plane", sphereFace, none, 0, sphereCentre, up, 10},
      {"the cone without a plane", coneFace, none, 0, coneBase, up, 7.5},
      {"the cone across its axis at z = 5", coneFace, at(5), 1, {50, 30, 5}, up, 6.25},
      {"the cone across its axis beyond its face", coneFace, at(30), 1, {50, 30, 30}, up, 12.5},
      {"the cone across its apex", coneFace, at(-20), 0, coneBase, up, 7.5},
      {"the cone's other side", coneFace, at(-30), 0, coneBase, up, 7.5},
      {"the cone in an oblique plane", coneFace,
       [&](SupportParts& s) {
         return s.plane({50, 30, 5}, oblique);
       },
       0, coneBase, up, 7.5},
      {"a kind 6 without a plane", kind6, none, 0, {5, 6, 7}, kind6Axis, 3},
      {"a kind 6 across its axis",
       kind6,
       [](SupportParts& s) {
         return s.plane({9, 0, 0}, {-1, 0, 0});
       },
       1,
       {9, 6, 7},
       {-1, 0, 0},
       3},
  };
  for (const Case& c : cases) {
    const Id support = c.support(*this), cut = c.plane(*this);
    const fx::ModelSnapshot before = fx::snapshot(m);
    const CircleAnswer a = circleOf(support, cut);
    ASSERT_EQ(a.status, 0) << c.what << ", code " << a.err;
    EXPECT_EQ(a.found, c.found) << c.what;
    EXPECT_EQ(a.sign, 0) << c.what;
    EXPECT_EQ(a.value, kValue) << c.what;
    // A circle found lies in the plane, its normal the plane's; a base circle's normal is the
    // support's axis, whose sense is the kernel's.
    expectCircle(a.record, c.centre, c.normal, c.radius, c.found == 0, c.what);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << c.what;
  }
}

// A support that is no surface of revolution with an axis and a circle at its base position,
// an element 0, unknown or erased, a plane argument that is no plane, an unknown model and no
// record are refused: found, the sign and the record 0, the value as given, the model unchanged.
TEST_F(SupportCircles, RefusesBadArguments) {
  const auto record = [](std::int32_t subKind, Vec3 axis, double radius, double end1, double end2) {
    gdt::FeatureRecord r;
    gdt::setTriple(r, 1, {axis.x, axis.y, axis.z});
    gdt::setTriple(r, 4, {1, 2, 3});
    r.value(7) = radius;
    r.value(8) = end1;
    r.value(9) = end2;
    r.value(10) = subKind;
    return r;
  };
  const Id noAxis =
      given(gdt::geometric::kRevolution, record(gdt::subkind::kCylinder, {0, 0, 0}, 5, -1, 1));
  const Id noRadius =
      given(gdt::geometric::kRevolution, record(gdt::subkind::kCylinder, {0, 0, 1}, 0, -1, 1));
  const Id coneAtApex =
      given(gdt::geometric::kRevolution, record(gdt::subkind::kCone, {0, 0, 1}, 0.3, -4, 4));
  const Id pointKind =
      given(gdt::geometric::kPointOther, record(gdt::subkind::kNone, {0, 0, 1}, 5, 0, 0));
  const Id erased = erasedElement();
  const Id cut = across(25);
  const Id parallelAxes = fx::addPlaneElement(m, fx::frameOf({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  const Id holeFace = hole.part.holeFace;
  struct Case {
    const char* what;
    Id support, plane;
    std::int32_t model, code;
  };
  const Case cases[] = {
      {"a planar face", hole.top, cut, kModel, code::kNoSupportAxis},
      {"an axis line", hole.axis, cut, kModel, code::kNoSupportAxis},
      {"a point", element(), 0, kModel, code::kNoSupportAxis},
      {"a surface of revolution without an axis", noAxis, 0, kModel, code::kNoSupportAxis},
      {"a circle of radius 0", noRadius, cut, kModel, code::kNoSupportAxis},
      {"a cone whose base position is its apex", coneAtApex, 0, kModel, code::kNoSupportAxis},
      {"a kind 7", pointKind, 0, kModel, code::kNoSupportAxis},
      {"support 0", 0, cut, kModel, code::kNoElement},
      {"an erased support", erased, cut, kModel, code::kNoElement},
      {"an unknown support", m.lastId() + 100, cut, kModel, code::kNoElement},
      {"an erased plane", holeFace, erased, kModel, code::kNoElement},
      {"a plane that is a point", holeFace, element(), kModel, code::kNotAPlane},
      {"a plane that is a cylinder", holeFace, holeFace, kModel, code::kNotAPlane},
      {"a plane of parallel axes", holeFace, parallelAxes, kModel, code::kNotAPlane},
      {"an unknown model", holeFace, cut, kNoModel, code::kBadModel},
  };
  for (const Case& c : cases) {
    const fx::ModelSnapshot before = fx::snapshot(m);
    const CircleAnswer a = circleOf(c.support, c.plane, c.model);
    EXPECT_EQ(a.status, 1) << c.what;
    EXPECT_EQ(a.err, c.code) << c.what;
    EXPECT_EQ(a.found, 0) << c.what;
    EXPECT_EQ(a.sign, 0) << c.what;
    EXPECT_EQ(a.value, kValue) << c.what;
    EXPECT_EQ(a.record.values, gdt::CircleRecord{}.values) << c.what;
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << c.what;
  }
  double value = kValue;
  std::int32_t found = -1, sign = -1;
  EXPECT_EQ(gt3xfil(mh, holeFace, cut, value, found, sign, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument) << "no record";
  EXPECT_EQ(found, 0);
}

// --- gt3xtp ------------------------------------------------------------------------------------

// What gt3xtp gave for an element with itself as its carrier (as gircpr's kind 2 gives a face).
struct TopologyAnswer {
  int status = -1;
  std::int32_t err = 0, type = -1, code = -1, work = -1, alternative = -1;
};
TopologyAnswer topologyOf(Id element, Id carrier, std::int32_t model = kModel) {
  TopologyAnswer a;
  a.status = gt3xtp(model, element, carrier, a.type, a.code, a.work, a.alternative, a.err);
  return a;
}

class TopologyCodes : public ::testing::Test, public SupportParts {};

// Code 26 for a face on a cone or a sphere, 0 for any other element, unless a fixture set a code;
// the alternative a fixture's, else 0; type and work 0.
TEST_F(TopologyCodes, TableOfCases) {
  struct Case {
    const char* what;
    std::function<Id(SupportParts&)> element;
    std::int32_t givenCode, givenAlternative;  // givenCode -2: nothing set
    std::int32_t code, alternative;
  };
  constexpr std::int32_t kNotSet = -2;
  const Case cases[] = {
      {"a face on a cone", [](SupportParts& s) { return s.cone.face; }, kNotSet, 0, 26, 0},
      {"a face on a sphere", [](SupportParts& s) { return s.sphere.face; }, kNotSet, 0, 26, 0},
      {"a face on a cylinder", [](SupportParts& s) { return s.hole.part.holeFace; }, kNotSet, 0, 0,
       0},
      {"a planar face", [](SupportParts& s) { return s.hole.top; }, kNotSet, 0, 0, 0},
      {"the cone's SING owner", [](SupportParts& s) { return s.cone.owner; }, kNotSet, 0, 0, 0},
      {"a circle", [](SupportParts& s) { return s.hole.topCircle; }, kNotSet, 0, 0, 0},
      {"a cylinder the fixture gives 26", [](SupportParts& s) { return s.hole.part.holeFace; }, 26,
       0, 26, 0},
      {"a cone the fixture gives 0", [](SupportParts& s) { return s.cone.face; }, 0, 0, 0, 0},
      {"a sphere with the fixture's alternative", [](SupportParts& s) { return s.sphere.face; }, -1,
       4, 26, 4},
      {"a plane with the fixture's code and alternative",
       [](SupportParts& s) { return s.hole.top; }, 7, 3, 7, 3},
  };
  for (const Case& c : cases) {
    const Id e = c.element(*this);
    if (c.givenCode != kNotSet) {
      ASSERT_TRUE(fx::setTopologyAnswer(m, e, c.givenCode, c.givenAlternative)) << c.what;
    }
    const fx::ModelSnapshot before = fx::snapshot(m);
    const TopologyAnswer a = topologyOf(e, e);
    ASSERT_EQ(a.status, 0) << c.what << ", code " << a.err;
    EXPECT_EQ(a.code, c.code) << c.what;
    EXPECT_EQ(a.alternative, c.alternative) << c.what;
    EXPECT_EQ(a.type, 0) << c.what;
    EXPECT_EQ(a.work, 0) << c.what;
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << c.what;
    ASSERT_TRUE(fx::setTopologyAnswer(m, e, -1, 0)) << c.what;  // the next case derives again
  }
}

// The fixture's answer is model state: the snapshot shows it; it takes only live elements and
// codes from -1 up.
TEST_F(TopologyCodes, TheFixturesAnswerIsInTheSnapshot) {
  const fx::ModelSnapshot before = fx::snapshot(m);
  ASSERT_TRUE(fx::setTopologyAnswer(m, cone.face, 0, 0));
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)),
            "element " + std::to_string(cone.face) + ": topology code -1 -> 0");
  ASSERT_TRUE(fx::setTopologyAnswer(m, cone.face, -1, 5));
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)),
            "element " + std::to_string(cone.face) + ": topology alternative 0 -> 5");
  EXPECT_FALSE(fx::setTopologyAnswer(m, cone.face, -2, 0));
  EXPECT_FALSE(fx::setTopologyAnswer(m, erasedElement(), 26, 0));
}

// An element or carrier 0, unknown or erased, and an unknown model are refused, every output 0.
TEST_F(TopologyCodes, RefusesBadArguments) {
  const Id face = cone.face, erased = erasedElement();
  struct Case {
    const char* what;
    Id element, carrier;
    std::int32_t model, code;
  };
  const Case cases[] = {
      {"element 0", 0, face, kModel, code::kNoElement},
      {"an erased element", erased, face, kModel, code::kNoElement},
      {"an unknown element", m.lastId() + 100, face, kModel, code::kNoElement},
      {"carrier 0", face, 0, kModel, code::kNoElement},
      {"an erased carrier", face, erased, kModel, code::kNoElement},
      {"an unknown model", face, face, kNoModel, code::kBadModel},
  };
  for (const Case& c : cases) {
    const TopologyAnswer a = topologyOf(c.element, c.carrier, c.model);
    EXPECT_EQ(a.status, 1) << c.what;
    EXPECT_EQ(a.err, c.code) << c.what;
    EXPECT_EQ(a.code, 0) << c.what;
    EXPECT_EQ(a.type, 0) << c.what;
    EXPECT_EQ(a.work, 0) << c.what;
    EXPECT_EQ(a.alternative, 0) << c.what;
  }
}

// --- t3geeva -----------------------------------------------------------------------------------

class FinalisedElements : public ::testing::Test, public HostFixture {};

// A temporary element made for a call is deleted, with the temporary face copies a skin or a
// made solid of gcwvsf was made of; an element of the model stays; nothing else changes.
TEST_F(FinalisedElements, TemporaryDeletedPermanentKept) {
  struct Case {
    const char* what;
    fx::Related related;  // None: a plane element, not made by gcwvsf
    bool temporary;
  };
  const Case cases[] = {
      {"a temporary plane element", fx::Related::None, true},
      {"a plane element of the model", fx::Related::None, false},
      {"a temporary skin of a face copy", fx::Related::Face, true},
      {"a temporary skin of two face copies", fx::Related::Skin, true},
      {"a temporary solid of face copies", fx::Related::Solid, true},
      {"a skin of the model", fx::Related::Face, false},
  };
  for (const Case& c : cases) {
    Id made = 0;
    fx::ModelSnapshot before;
    if (c.related == fx::Related::None) {
      before = fx::snapshot(m);
      made = m.create(model::type::kPlane, 0, 0, c.temporary);
    } else {
      const fx::LevelTwoPart p = fx::addLevelTwoPart(host, c.related);
      before = fx::snapshot(m);
      if (c.temporary) {
        ASSERT_EQ(gictem(err), 0);
      }
      ASSERT_EQ(gcwvsf(mh, p.part.solid, p.related.front(), made, err), 0) << c.what;
    }
    const fx::ModelSnapshot afterMaking = fx::snapshot(m);
    ASSERT_EQ(t3geeva(mh, made, err), 0) << c.what << ", code " << err;
    if (c.temporary) {
      EXPECT_EQ(m.find(made), nullptr) << c.what;
      EXPECT_EQ(m.temporaryCount(), 0) << c.what << ": nothing it was made of is left";
      EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << c.what;
    } else {
      EXPECT_NE(m.find(made), nullptr) << c.what;
      EXPECT_EQ(fx::firstDifference(afterMaking, fx::snapshot(m)), "") << c.what;
    }
  }
}

// Element 0, an unknown or erased element and an unknown model are refused.
TEST_F(FinalisedElements, RefusesBadArguments) {
  const Id kept = element();
  struct Case {
    const char* what;
    Id element;
    std::int32_t model, code;
  };
  const Case cases[] = {
      {"element 0", 0, kModel, code::kNoElement},
      {"an erased element", erasedElement(), kModel, code::kNoElement},
      {"an unknown element", m.lastId() + 100, kModel, code::kNoElement},
      {"an unknown model", kept, kNoModel, code::kBadModel},
  };
  for (const Case& c : cases) {
    const fx::ModelSnapshot before = fx::snapshot(m);
    std::int32_t e = 0;
    EXPECT_EQ(t3geeva(c.model, c.element, e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << c.what;
  }
}

}  // namespace
}  // namespace minihost::svc
