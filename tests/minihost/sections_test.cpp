// The host's sections by a plane element on the fixtures: faces, surfaces and planes cut, a face's
// edges lying in the plane, the last results read one by one, the working element of a face, the
// temporary flag of every call, and the arguments refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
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
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "minihost/testing/section_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::Vec3;
using model::Id;
using Ids = std::vector<Id>;
namespace fx = testing;
namespace vec = geometry::vec;

// Runs the section services against small parts built in a fresh host per test and compares what
// they give with shapes worked out by hand. The usual path is a table of cases: a plane element is
// added, a service cuts something with it, the results are read back at once, and each element's
// record is turned into a Piece for comparison. Reading back at once matters because the next
// section call replaces the last results. The fixture struct is shared by the plain tests and the
// parameterised ones. Later tests go on to the temporary flag, the current set and the refused
// arguments.
constexpr double kEps = 1e-6;
constexpr double kReach = 1000.0;  // the host's half length of an unbounded section
// Half the chord that a line at distance 5 from the centre cuts from a circle of radius 10:
// sqrt(10 * 10 - 5 * 5) = sqrt(75), about 8.66. It serves the hole cut by x = 45, whose centre is
// at x = 50, and the half cylinder cut by x = 5, whose centre is at x = 0.
const double kRoot75 = std::sqrt(75.0);

Vec3 vec3(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The frame of the plane through `o` whose axes are U and V.
gdt::ViewAxisFrame frame(Vec3 o, Vec3 u, Vec3 v) { return fx::frameOf(o, u, v); }

// A piece a section should give: a segment between two ends (either way round, type 3 unless
// said), a full circle (type 20) or an arc (type 3) of its centre, radius and angles.
struct Piece {
  std::int32_t type = model::type::kCurve;
  bool straight = true;
  // For a circle or an arc, a holds the centre and b is not compared.
  Vec3 a, b;
  // Read only when straight is false; the angles are in degrees, measured from the circle's first
  // axis.
  double radius = 0.0, start = 0.0, end = 0.0;
};
// The type has to be given for a common line of two planes, which is expected as kLine, because
// expectPieces compares types before it looks at the ends.
Piece segment(Vec3 a, Vec3 b, std::int32_t type = model::type::kCurve) {
  return {type, true, a, b};
}
// A full circle differs from an arc in its type as well as its angles, so an arc from 0 to 360 of
// type kCurve would not match this.
Piece circle(Vec3 centre, double r) { return {model::type::kCircle, false, centre, {}, r, 0, 360}; }
// The angles are compared as plain numbers, not modulo 360, so an arc that passes the first axis
// must be written with an end above 360, such as 270 to 450.
Piece arc(Vec3 centre, double r, double start, double end) {
  return {model::type::kCurve, false, centre, {}, r, start, end};
}
std::string show(const Piece& p) {
  if (p.straight) return "segment " + show(p.a) + ".." + show(p.b);
  return "circle " + show(p.a) + " r " + std::to_string(p.radius) + " from " +
         std::to_string(p.start) + " to " + std::to_string(p.end);
}

// A host with the hole part's features and the plane elements of the figures.
struct SectionsFixture : HostFixture {
  // Members are initialised in this order after the HostFixture base, so the host exists before
  // the features and planes are added to it. A member moved above one it depends on would break
  // that.
  geometry::Kernel& kernel = host.geometry();
  fx::HoleFeatures hole = fx::addHoleFeatures(host);
  fx::SectionPlanes planes = fx::addSectionPlanes(m);

  // Adds a new element on each call, so table rows that name the same plane still cut with
  // elements of their own.
  Id plane(const gdt::ViewAxisFrame& f) { return fx::addPlaneElement(m, f); }

  // Reads into a buffer of the largest record size and returns only the values girmat counted. The
  // length matters to callers: pieceOf tells lines from circles by it. A failed call is reported
  // but does not stop the test, so the caller still gets a vector.
  std::vector<double> record(Id e) {
    std::array<double, gdt::kElementRecordMax> data{};
    std::int32_t count = 0;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 0) << e << " err " << err;
    return {data.begin(), data.begin() + count};
  }

  // What an element made by a section is, as a Piece.
  Piece pieceOf(Id e) {
    const std::vector<double> r = record(e);
    Piece p;
    p.type = m.find(e)->type;
    if (r.size() == gdt::LineRecord::kCount) {
      gdt::LineRecord l;
      std::copy(r.begin(), r.end(), l.values.begin());
      const Vec3 o = vec3(l.point()), d = vec3(l.direction());
      // A line record holds a point, a direction and two parameters along it. With point (50, 7,
      // 20), direction (0, 1, 0) and parameters -1000 and 1000, the ends are (50, -993, 20) and
      // (50, 1007, 20).
      p.a = vec::add(o, vec::scaled(d, l.start()));
      p.b = vec::add(o, vec::scaled(d, l.end()));
    } else if (r.size() == gdt::CircleRecord::kCount) {
      gdt::CircleRecord c;
      std::copy(r.begin(), r.end(), c.values.begin());
      p.straight = false;
      p.a = vec3(c.centre());
      p.radius = c.radius();
      p.start = c.startAngle();
      p.end = c.endAngle();
    }
    return p;
  }

  // The results of the last section, read with gucele: `count` of them, the first `first`.
  Ids results(std::int32_t count, Id first) {
    Ids ids;
    for (std::int32_t i = 1; i <= count; ++i) {
      Id e = 0;
      EXPECT_EQ(gucele(i, e, err), 0);
      ids.push_back(e);
    }
    // With no results the service must give 0 as its first element, not leave the caller's value.
    EXPECT_EQ(first, ids.empty() ? 0 : ids.front());
    Id beyond = -1;
    EXPECT_EQ(gucele(count + 1, beyond, err), 1);
    EXPECT_EQ(err, code::kOutOfRange);
    return ids;
  }

  // Expects the elements to be the pieces, in any order.
  void expectPieces(const Ids& made, const std::vector<Piece>& expected) {
    ASSERT_EQ(made.size(), expected.size());
    std::vector<bool> matched(expected.size());
    for (const Id e : made) {
      const Piece got = pieceOf(e);
      bool found = false;
      for (std::size_t i = 0; i < expected.size() && !found; ++i) {
        const Piece& x = expected[i];
        if (matched[i] || got.type != x.type || got.straight != x.straight) continue;
        // A segment matches with its ends in either order, since its direction depends on the
        // normals involved. A circle matches by centre, radius and both angles; its axes are not
        // compared here but in the test of the records.
        found =
            x.straight
                ? (near(got.a, x.a) && near(got.b, x.b)) || (near(got.a, x.b) && near(got.b, x.a))
                : near(got.a, x.a) && std::abs(got.radius - x.radius) < kEps &&
                      std::abs(got.start - x.start) < kEps && std::abs(got.end - x.end) < kEps;
        if (found) matched[i] = true;
      }
      EXPECT_TRUE(found) << "unexpected " << show(got) << " (type " << got.type << ")";
    }
  }

  // The top face of a part's solid (its plane's normal +z).
  Id topOf(Id solid) {
    for (const Id f : kernel.facesOf(solid).value)
      if (const auto p = kernel.plane(f); p.ok() && p.value.normal.z > 0.5) return f;
    return 0;
  }

  // The items of a 4-byte stack, then the stack released; empty for handle 0.
  Ids take(std::int32_t handle) {
    Ids ids = stackItems(host, handle);
    if (handle != 0) {
      EXPECT_TRUE(host.freeStack(handle));
    }
    return ids;
  }

  // The tolerancing set an element belongs to (gt3qpe).
  Id owningSet(Id e) {
    Id set = -1;
    EXPECT_EQ(gt3qpe(mh, e, set, err), 0);
    return set;
  }

  // Makes a new working element on each call, in mode 0; modes 1 and 3 are among the refused
  // arguments below. The two words are ignored here and checked in the tests of gcwksc.
  Id working(Id face) {
    Id w = 0;
    std::int32_t word5 = -1, word6 = -1;
    EXPECT_EQ(gcwksc(mh, face, 0, w, word5, word6, err), 0) << err;
    return w;
  }
};

// SectionsFixture does not derive from the test base itself, so that it can be combined with Test
// here and with TestWithParam further down without bringing in two Test bases.
class Sections : public ::testing::Test, public SectionsFixture {};

TEST(SectionsRegistry, EveryServiceIsLive) {
  for (const char* name : {"gslxpp", "gscxps", "gscxpf", "gsmxkk", "gucele", "gcwksc"})
    EXPECT_TRUE(provides(name)) << name;
}

// The sign of the normal is checked, not just its line, because the direction of a face's segment
// is computed from it. A plane with its axes swapped would cut the same points but reverse the
// records.
TEST(SectionFixtures, TheirPlanesAreNormalToThePositiveAxes) {
  struct Case {
    const char* name;
    gdt::ViewAxisFrame frame;
    Vec3 origin, normal;
  };
  const Case cases[] = {{"x = 50", fx::planeX(50), {50, 0, 0}, {1, 0, 0}},
                        {"y = 30", fx::planeY(30), {0, 30, 0}, {0, 1, 0}},
                        {"z = 20", fx::planeZ(20), {0, 0, 20}, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gdt::ViewAxisFrame& f = c.frame;
    const Vec3 u{f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)};
    const Vec3 v{f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)};
    EXPECT_TRUE(near({f.origin(0), f.origin(1), f.origin(2)}, c.origin));
    EXPECT_TRUE(near(vec::cross(u, v), c.normal));
  }
}

// --- gscxpf: faces ------------------------------------------------------------------------------

TEST_F(Sections, AFaceIsCutInThePiecesOnTheFace) {
  const fx::HalfCylinderPart half = fx::addHalfCylinderPart(host);
  const fx::RevolutionPart sphere = fx::addSpherePart(host);
  const fx::RevolutionPart cone = fx::addConePart(host);
  const Id hf = hole.part.holeFace, side = hole.part.oppositeFace;  // side: the face x = 0
  // Keeps the sloping plane's second axis a unit vector. Its axes cross to (0, -r2, -r2), and with
  // the origin (0, 25, 25) that is the plane y + z = 50. On the face x = 0 it meets z = 40 at y =
  // 10 and z = 0 at y = 50.
  const double r2 = 1 / std::sqrt(2.0);
  struct Case {
    const char* name;
    Id face;
    gdt::ViewAxisFrame plane;
    std::vector<Piece> pieces;
  };
  // The row measured from y turns the plane's first axis by 90 degrees. The half cylinder's arc
  // runs from 0 to 180 as seen from x, so from y it runs from -90 to 90, which is expected as 270
  // to 450: the start is brought into 0 to 360 and the end stays above it.
  const Case cases[] = {
      {"the hole by z = 20: its circle", hf, fx::planeZ(20), {circle({50, 30, 20}, 10)}},
      {"the hole by x = 50: two segments",
       hf,
       fx::planeX(50),
       {segment({50, 20, 0}, {50, 20, 40}), segment({50, 40, 0}, {50, 40, 40})}},
      {"the hole by x = 45",
       hf,
       fx::planeX(45),
       {segment({45, 30 - kRoot75, 0}, {45, 30 - kRoot75, 40}),
        segment({45, 30 + kRoot75, 0}, {45, 30 + kRoot75, 40})}},
      {"the hole by y = 30, one line on its seam",
       hf,
       fx::planeY(30),
       {segment({40, 30, 0}, {40, 30, 40}), segment({60, 30, 0}, {60, 30, 40})}},
      {"the hole touched by x = 60", hf, fx::planeX(60), {segment({60, 30, 0}, {60, 30, 40})}},
      {"the hole touched by x = 40", hf, fx::planeX(40), {segment({40, 30, 0}, {40, 30, 40})}},
      {"the hole by x = 75: nothing", hf, fx::planeX(75), {}},
      {"the hole by z = 50, above it: nothing", hf, fx::planeZ(50), {}},
      {"the hole by z = 40, along its edge", hf, fx::planeZ(40), {circle({50, 30, 40}, 10)}},
      {"the face x = 0 by z = 20", side, fx::planeZ(20), {segment({0, 0, 20}, {0, 60, 20})}},
      {"the face x = 0 by z = 40, its edge",
       side,
       fx::planeZ(40),
       {segment({0, 0, 40}, {0, 60, 40})}},
      {"the face x = 0 by the slope y + z = 50",
       side,
       frame({0, 25, 25}, {1, 0, 0}, {0, -r2, r2}),
       {segment({0, 10, 40}, {0, 50, 0})}},
      {"the face x = 0 by x = 0, in it: nothing", side, fx::planeX(0), {}},
      {"the top face by z = 20: nothing", hole.top, fx::planeZ(20), {}},
      {"the top face by x = 50, across the hole",
       hole.top,
       fx::planeX(50),
       {segment({50, 0, 40}, {50, 20, 40}), segment({50, 40, 40}, {50, 60, 40})}},
      {"the top face by x = 60, touching the hole",
       hole.top,
       fx::planeX(60),
       {segment({60, 0, 40}, {60, 60, 40})}},
      {"the half cylinder by z = 20: an arc",
       half.curved,
       fx::planeZ(20),
       {arc({0, 0, 20}, 10, 0, 180)}},
      {"the half cylinder by z = 20 measured from y: an arc past 0",
       half.curved,
       frame({0, 0, 20}, {0, 1, 0}, {-1, 0, 0}),
       {arc({0, 0, 20}, 10, 270, 450)}},
      {"the half cylinder by x = 5: its one line",
       half.curved,
       fx::planeX(5),
       {segment({5, kRoot75, 0}, {5, kRoot75, 40})}},
      {"the half cylinder's top by x = 5",
       half.top,
       fx::planeX(5),
       {segment({5, 0, 40}, {5, kRoot75, 40})}},
      {"the sphere by z = 26", sphere.face, fx::planeZ(26), {circle({50, 30, 26}, 8)}},
      {"the hole's working element, a face to the kernel",
       working(hf),
       fx::planeX(50),
       {segment({50, 20, 0}, {50, 20, 40}), segment({50, 40, 0}, {50, 40, 40})}},
      {"the hole's base surface, unbounded",
       fx::addBaseSurface(m, hf),
       fx::planeX(50),
       {segment({50, 20, -kReach}, {50, 20, kReach}),
        segment({50, 40, -kReach}, {50, 40, kReach})}},
      {"the cone by z = 10", cone.face, fx::planeZ(10), {circle({50, 30, 10}, 7.5)}},
      {"the cone by x = 50, through its apex",
       cone.face,
       fx::planeX(50),
       {segment({50, 25, 0}, {50, 20, 20}), segment({50, 35, 0}, {50, 40, 20})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outputs start at -1, which no correct answer gives, so a service that leaves them
    // unwritten is noticed also when nothing is cut.
    std::int32_t count = -1;
    Id first = -1;
    ASSERT_EQ(gscxpf(mh, plane(c.plane), c.face, 0, count, first, err), 0) << err;
    const Ids made = results(count, first);
    expectPieces(made, c.pieces);
    // No gictem came before these calls, so the pieces must be permanent.
    for (const Id e : made) EXPECT_FALSE(m.find(e)->temporary()) << e;
  }
}

// The circle's first axis is the plane's U; a segment of a face runs along the face's normal
// crossed with the plane's.
TEST_F(Sections, TheRecordsOfAFacesPiecesFollowThePlanesAxes) {
  std::int32_t count = 0;
  Id first = 0;
  ASSERT_EQ(gscxpf(mh, planes.z20, hole.part.holeFace, 0, count, first, err), 0);
  const std::vector<double> c = record(first);
  // Values 3 to 5 are the circle's first axis, which must be the first axis of the cutting plane.
  // The arc angles are measured from it, so a change here would shift them too.
  EXPECT_TRUE(near({c[3], c[4], c[5]}, {1, 0, 0}));
  EXPECT_TRUE(near({c[9], c[10], c[11]}, {0, 0, 1}));
  ASSERT_EQ(gscxpf(mh, planes.z20, hole.part.oppositeFace, 0, count, first, err), 0);
  const std::vector<double> l = record(first);
  // In a line record the parameters come first, then the direction, then the point. Here the
  // origin (0, 0, 20) already lies on the face's plane, so it is its own foot, and the parameters
  // 0 and 60 are directly the y of the two ends.
  EXPECT_TRUE(near({l[2], l[3], l[4]}, {0, 1, 0})) << "(-1, 0, 0) x (0, 0, 1)";
  EXPECT_TRUE(near({l[5], l[6], l[7]}, {0, 0, 20})) << "the foot of the plane's origin";
  EXPECT_NEAR(l[0], 0, kEps);
  EXPECT_NEAR(l[1], 60, kEps);
}

// --- gscxps: surfaces ---------------------------------------------------------------------------

TEST_F(Sections, ASurfaceIsCutOverTheHostsReachOrWhole) {
  const fx::RevolutionPart sphere = fx::addSpherePart(host);
  const fx::RevolutionPart cone = fx::addConePart(host);
  const Id cylinder = fx::addBaseSurface(m, hole.part.holeFace);
  // The top face lies at z = 40 and the plane x = 50 has its origin at (50, 0, 0). The foot of
  // that origin on the common line is (50, 0, 40), so the line runs from y = -1000 to y = 1000.
  const Id top = fx::addBaseSurface(m, hole.top);
  const Id ball = fx::addBaseSurface(m, sphere.face);
  const Id cone2 = fx::addBaseSurface(m, cone.face);
  const Id onFace = working(hole.part.holeFace);
  struct Case {
    const char* name;
    Id surface;
    gdt::ViewAxisFrame plane;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"a cylinder cut along its axis: two lines",
       cylinder,
       fx::planeX(50),
       {segment({50, 20, -kReach}, {50, 20, kReach}),
        segment({50, 40, -kReach}, {50, 40, kReach})}},
      {"a cylinder touched: one line",
       cylinder,
       fx::planeX(60),
       {segment({60, 30, -kReach}, {60, 30, kReach})}},
      {"a cylinder touched within t2: one line on it",
       cylinder,
       fx::planeX(60.005),
       {segment({60, 30, -kReach}, {60, 30, kReach})}},
      {"a cylinder passed by beyond t2: nothing", cylinder, fx::planeX(60.02), {}},
      {"a cylinder cut across its axis: a circle",
       cylinder,
       fx::planeZ(20),
       {circle({50, 30, 20}, 10)}},
      {"a cylinder cut across far from its face: a circle still",
       cylinder,
       fx::planeZ(500),
       {circle({50, 30, 500}, 10)}},
      {"a plane: its line about the foot of the origin",
       top,
       fx::planeX(50),
       {segment({50, -kReach, 40}, {50, kReach, 40})}},
      {"a plane parallel: nothing", top, fx::planeZ(20), {}},
      {"a sphere: its circle", ball, fx::planeZ(26), {circle({50, 30, 26}, 8)}},
      {"a sphere missed: nothing", ball, fx::planeZ(31), {}},
      {"a cone across its axis: a circle", cone2, fx::planeZ(20), {circle({50, 30, 20}, 10)}},
      {"a working element of the hole: on the face",
       onFace,
       fx::planeX(50),
       {segment({50, 20, 0}, {50, 20, 40}), segment({50, 40, 0}, {50, 40, 40})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t count = -1;
    Id first = -1;
    ASSERT_EQ(gscxps(mh, plane(c.plane), c.surface, 0, count, first, err), 0) << err;
    expectPieces(results(count, first), c.pieces);
  }
}

// A cone cut through its apex gives the two lines through it that lie in the plane.
TEST_F(Sections, AConeCutThroughItsApexGivesItsTwoLinesThere) {
  const fx::RevolutionPart cone = fx::addConePart(host);
  const Id surface = fx::addBaseSurface(m, cone.face);
  std::int32_t count = 0;
  Id first = 0;
  ASSERT_EQ(gscxps(mh, planes.x50, surface, 0, count, first, err), 0) << err;
  const Ids made = results(count, first);
  ASSERT_EQ(made.size(), 2u);
  for (const Id e : made) {
    const Piece p = pieceOf(e);
    const Vec3 d = vec::unit(vec::sub(p.b, p.a));
    // The cone's radius grows by 0.25 per unit of height, so its lines make an angle of atan(0.25)
    // with z, and a unit direction has a z part of about 0.970. The sign is dropped because the
    // line may run up or down.
    EXPECT_NEAR(std::abs(d.z), std::cos(std::atan(0.25)), kEps) << "at the half angle";
    EXPECT_NEAR(d.x, 0, kEps) << "in the plane";
    // The radius is 5 at z = 0 and shrinks by 0.25 per unit downwards, so it reaches 0 at z = -20.
    const Vec3 apex{50, 30, -20};
    const Vec3 toApex = vec::sub(apex, p.a);
    // With d of unit length, the length of this cross product is the distance of the apex from the
    // line. An error in d is multiplied by the distance from p.a to the apex, and the limit here
    // is wider than kEps.
    EXPECT_NEAR(vec::length(vec::cross(toApex, d)), 0, 1e-4) << "through the apex";
  }
}

TEST_F(Sections, AnObliqueCutOfACylinderOrAConeIsRefused) {
  const fx::RevolutionPart cone = fx::addConePart(host);
  const double r2 = 1 / std::sqrt(2.0);
  // The axes cross to (r2, 0, r2), so this is the plane x + z = 70. It stands at 45 degrees to the
  // cylinder's axis and would cut it in an ellipse, which the host refuses with kConicSection
  // instead of giving a curve.
  const gdt::ViewAxisFrame oblique = frame({50, 30, 20}, {r2, 0, -r2}, {0, 1, 0});
  const Id tilted = plane(oblique);
  struct Case {
    const char* name;
    std::function<int(std::int32_t&, Id&)> call;
  };
  const Case cases[] = {
      {"a cylinder's surface",
       [&](std::int32_t& n, Id& f) {
         return gscxps(mh, tilted, fx::addBaseSurface(m, hole.part.holeFace), 0, n, f, err);
       }},
      {"a cone's surface",
       [&](std::int32_t& n, Id& f) {
         return gscxps(mh, tilted, fx::addBaseSurface(m, cone.face), 0, n, f, err);
       }},
      {"a cylindrical face",
       [&](std::int32_t& n, Id& f) {
         return gscxpf(mh, tilted, hole.part.holeFace, 0, n, f, err);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t count = -1;
    Id first = -1;
    // The first two rows add their base surface inside the call, after this copy is taken, so the
    // comparison below covers the ledger only. A snapshot of the whole model would differ in those
    // rows because of the surface added.
    const auto ledger = host.ledger();
    EXPECT_EQ(c.call(count, first), 1);
    EXPECT_EQ(err, code::kConicSection);
    // A refusal must also clear the outputs, which went in as -1.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(host.ledger(), ledger);
  }
}

// A bounded face the plane passes by has no section, though the plane would cut its surface in
// a conic: only a cut of the face itself is refused. The plane x + z = 110 passes the hole (x + z
// at most 100 on it) and cuts the face x = 100 at z = 10.
TEST_F(Sections, AFaceThePlaneMissesHasNoSectionWhateverItCutsOfItsSurface) {
  const fx::RevolutionPart cone = fx::addConePart(host);
  const double r2 = 1 / std::sqrt(2.0);
  // The normal is (r2, 0, r2) and the origin (110, 0, 0), which makes x + z = 110. The hole's
  // highest sum is at x = 60, z = 40.
  const Id pastTheHole = plane(frame({110, 0, 0}, {r2, 0, -r2}, {0, 1, 0}));
  const Id copy = fx::addFaceCopy(m, hole.part.holeFace);
  const Id onFace = working(hole.part.holeFace);
  struct Case {
    const char* name;
    std::function<int(std::int32_t&, Id&)> call;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"the hole",
       [&](std::int32_t& n, Id& f) {
         return gscxpf(mh, pastTheHole, hole.part.holeFace, 0, n, f, err);
       },
       {}},
      {"a copy of the hole",
       [&](std::int32_t& n, Id& f) { return gscxpf(mh, pastTheHole, copy, 0, n, f, err); },
       {}},
      {"the hole's working element",
       [&](std::int32_t& n, Id& f) { return gscxps(mh, pastTheHole, onFace, 0, n, f, err); },
       {}},
      {"the cone by x = 0, along its axis off it",
       [&](std::int32_t& n, Id& f) { return gscxpf(mh, planes.x0, cone.face, 0, n, f, err); },
       {}},
      {"the face x = 100, which the plane cuts",
       [&](std::int32_t& n, Id& f) {
         return gscxpf(mh, pastTheHole, hole.part.sideFace, 0, n, f, err);
       },
       {segment({100, 0, 10}, {100, 60, 10})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t count = -1;
    Id first = -1;
    ASSERT_EQ(c.call(count, first), 0) << err;
    expectPieces(results(count, first), c.pieces);
  }
  // The counterpart of the first row: the same plane and the same cylinder, but without the limits
  // of the face. Here the conic is really met, so the call must be refused.
  std::int32_t count = -1;
  Id first = -1;
  EXPECT_EQ(
      gscxps(mh, pastTheHole, fx::addBaseSurface(m, hole.part.holeFace), 0, count, first, err), 1)
      << "the cylinder itself is cut";
  EXPECT_EQ(err, code::kConicSection);
}

// --- gslxpp: planes -----------------------------------------------------------------------------

TEST_F(Sections, APlaneElementAndThePlaneGiveTheirCommonLine) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host);
  Id kernelPlane = 0;
  // A plane made by the service instead of the fixture, so that gslxpp is also tried with a plane
  // that the kernel holds. It must give the same line as the fixture's z = 20.
  ASSERT_EQ(giwpln(mh, fx::planeZ(20).data(), kernelPlane, err), 0);
  struct Case {
    const char* name;
    Id element;
    Id plane;
    // Empty where the planes have no common line, or none on the face.
    std::optional<Piece> line;
  };
  // gslxpp gives one line at most, so where holes split it one piece must be chosen. On the top
  // face at x = 50 the pieces are y from 0 to 20 and from 40 to 60, both 20 long, and the first is
  // given. On the two-hole face the piece between the holes, x from 35 to 65, is 30 long and wins
  // as the longest.
  const Case cases[] = {
      {"z = 20 and x = 50", planes.z20, planes.x50,
       segment({50, -kReach, 20}, {50, kReach, 20}, model::type::kLine)},
      {"a plane the kernel holds, and x = 50", kernelPlane, planes.x50,
       segment({50, -kReach, 20}, {50, kReach, 20}, model::type::kLine)},
      {"x = 50 and z = 20", planes.x50, planes.z20,
       segment({50, -kReach, 20}, {50, kReach, 20}, model::type::kLine)},
      {"parallel planes", planes.z20, plane(fx::planeZ(40)), std::nullopt},
      {"a plane and itself", planes.z20, planes.z20, std::nullopt},
      {"the working element of the face x = 0 and z = 20: on the face",
       working(hole.part.oppositeFace), planes.z20,
       segment({0, 0, 20}, {0, 60, 20}, model::type::kLine)},
      {"the working element of the top face and z = 20, parallel", working(hole.top), planes.z20,
       std::nullopt},
      {"the working element of the face x = 0 and z = 50: off the face",
       working(hole.part.oppositeFace), plane(fx::planeZ(50)), std::nullopt},
      {"the working element of the top face and x = 50: the first of two as long",
       working(hole.top), planes.x50, segment({50, 0, 40}, {50, 20, 40}, model::type::kLine)},
      {"the working element of the two-hole top and y = 30: the longest of three",
       working(topOf(two.solid)), plane(fx::planeY(30)),
       segment({35, 30, 40}, {65, 30, 40}, model::type::kLine)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t flag = -1;
    Id line = -1;
    ASSERT_EQ(gslxpp(mh, c.element, c.plane, flag, line, err), 0) << err;
    // Having no line is a normal answer: the call still returns 0, the flag becomes 1 and the line
    // is 0. A caller that looks only at the return value would miss it.
    EXPECT_EQ(flag, c.line ? 0 : 1);
    EXPECT_EQ(line == 0, !c.line);
    const Ids made = results(c.line ? 1 : 0, line);
    if (c.line) expectPieces(made, {*c.line});
  }
}

TEST_F(Sections, TheCommonLineOfTwoPlanesRunsAboutTheFootOfThePlanesOrigin) {
  std::int32_t flag = -1;
  Id line = 0;
  ASSERT_EQ(gslxpp(mh, planes.z20, plane(frame({50, 7, 3}, {0, 1, 0}, {0, 0, 1})), flag, line, err),
            0);
  // The common line is x = 50, z = 20, and the foot of the origin (50, 7, 3) on it is (50, 7, 20).
  // The direction is the first plane's normal crossed with the second's: (0, 0, 1) x (1, 0, 0) =
  // (0, 1, 0). The comparison is exact, without a tolerance.
  EXPECT_EQ(record(line), (std::vector<double>{-kReach, kReach, 0, 1, 0, 50, 7, 20}));
}

// --- gsmxkk: edges in the plane -----------------------------------------------------------------

TEST_F(Sections, AFacesEdgesInThePlaneComeAsNewCopies) {
  const fx::HalfCylinderPart half = fx::addHalfCylinderPart(host);
  const Id side = hole.part.oppositeFace;
  struct Case {
    const char* name;
    Id face;
    gdt::ViewAxisFrame plane;
    std::vector<Piece> copies;
  };
  const Case cases[] = {
      {"the face x = 0 in its own plane",
       side,
       fx::planeX(0),
       {segment({0, 0, 0}, {0, 60, 0}), segment({0, 60, 0}, {0, 60, 40}),
        segment({0, 60, 40}, {0, 0, 40}), segment({0, 0, 40}, {0, 0, 0})}},
      {"the face x = 0 within t2 of the plane",
       side,
       fx::planeX(0.004),
       {segment({0, 0, 0}, {0, 60, 0}), segment({0, 60, 0}, {0, 60, 40}),
        segment({0, 60, 40}, {0, 0, 40}), segment({0, 0, 40}, {0, 0, 0})}},
      {"the top face: its four sides and the hole's circle",
       hole.top,
       fx::planeZ(40),
       {segment({0, 0, 40}, {100, 0, 40}), segment({100, 0, 40}, {100, 60, 40}),
        segment({100, 60, 40}, {0, 60, 40}), segment({0, 60, 40}, {0, 0, 40}),
        circle({50, 30, 40}, 10)}},
      {"the hole by z = 0: its bottom circle",
       hole.part.holeFace,
       fx::planeZ(0),
       {circle({50, 30, 0}, 10)}},
      {"the half cylinder's top: its two radii and its arc",
       half.top,
       fx::planeZ(40),
       {segment({0, 0, 40}, {10, 0, 40}), segment({0, 0, 40}, {-10, 0, 40}),
        arc({0, 0, 40}, 10, 0, 180)}},
      {"the face x = 0 by z = 20: none", side, fx::planeZ(20), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the call, so that a copy can be told from the face's own edges by its number.
    const Ids own = kernel.edgesOf(c.face).value;
    std::int32_t stack = -1;
    ASSERT_EQ(gsmxkk(mh, plane(c.plane), c.face, stack, err), 0) << err;
    // No edges means handle 0, not a stack with nothing in it.
    EXPECT_EQ(stack == 0, c.copies.empty());
    const Ids copies = take(stack);
    for (const Id e : copies) {
      EXPECT_EQ(std::find(own.begin(), own.end(), e), own.end()) << "a copy, not edge " << e;
      EXPECT_EQ(m.find(e)->set(), 0) << "outside the part's set";
    }
    expectPieces(copies, c.copies);
  }
}

// gsmxkk gives a stack; the last results it leaves empty.
TEST_F(Sections, GsmxkkLeavesTheLastResultsEmpty) {
  std::int32_t count = 0;
  Id first = 0, e = 0;
  ASSERT_EQ(gscxpf(mh, planes.x50, hole.part.holeFace, 0, count, first, err), 0);
  // Two results must be there first; otherwise finding none after gsmxkk would prove nothing.
  ASSERT_EQ(count, 2);
  std::int32_t stack = 0;
  ASSERT_EQ(gsmxkk(mh, planes.x0, hole.part.oppositeFace, stack, err), 0);
  take(stack);
  EXPECT_EQ(gucele(1, e, err), 1);
  EXPECT_EQ(err, code::kOutOfRange);
  EXPECT_EQ(e, 0);
}

// --- gucele -------------------------------------------------------------------------------------

TEST_F(Sections, GuceleReadsTheLastCallsResultsAndNothingOutsideThem) {
  std::int32_t count = 0, flag = 0;
  Id first = 0, line = 0;
  ASSERT_EQ(gscxpf(mh, planes.x50, hole.part.holeFace, 0, count, first, err), 0);
  ASSERT_EQ(count, 2);
  struct Case {
    const char* name;
    std::int32_t index;
    bool found;
  };
  const Case cases[] = {{"the first", 1, true},
                        {"the second", 2, true},
                        {"index 0", 0, false},
                        {"index 3", 3, false},
                        {"index -1", -1, false}};
  Ids seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Id e = -1;
    // Cleared before each read, so that a code left by the refused index before it cannot be taken
    // for this one's.
    err = 0;
    EXPECT_EQ(gucele(c.index, e, err), c.found ? 0 : 1);
    EXPECT_EQ(err, c.found ? 0 : code::kOutOfRange);
    EXPECT_EQ(e != 0, c.found);
    if (c.found) seen.push_back(e);
  }
  EXPECT_EQ(seen.front(), first);
  // Guards against gucele giving the first result for both indices.
  EXPECT_NE(seen[0], seen[1]);

  // A section of nothing replaces them with none; a common line with the line.
  ASSERT_EQ(gscxpf(mh, planes.z20, hole.top, 0, count, first, err), 0);
  EXPECT_EQ(results(0, first), Ids{});
  ASSERT_EQ(gslxpp(mh, planes.z20, planes.x50, flag, line, err), 0);
  EXPECT_EQ(results(1, line), Ids{line});
  // A failed call leaves them as they were.
  EXPECT_EQ(gslxpp(mh, 0, planes.x50, flag, first, err), 1);
  EXPECT_EQ(results(1, line), Ids{line});
}

// --- gcwksc -------------------------------------------------------------------------------------

TEST_F(Sections, TheWorkingElementOfAPlanarFaceIsAPlaneOfItsFrame) {
  struct Case {
    const char* name;
    Id face;
    Vec3 normal;
  };
  const Case cases[] = {{"the face x = 0", hole.part.oppositeFace, {-1, 0, 0}},
                        {"the top face, its centroid in the hole", hole.top, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Id w = 0;
    std::int32_t word5 = -1, word6 = -1;
    ASSERT_EQ(gcwksc(mh, c.face, 0, w, word5, word6, err), 0) << err;
    EXPECT_EQ(m.find(w)->type, model::type::kPlane);
    EXPECT_EQ(word5, 0);
    EXPECT_EQ(word6, 10);
    gdt::ViewAxisFrame f;
    const std::vector<double> r = record(w);
    // Nine values: an origin and two axes of three each. The axes are checked to be square to each
    // other, with the first of unit length.
    ASSERT_EQ(r.size(), 9u);
    std::copy(r.begin(), r.end(), f.values.begin());
    const Vec3 o{f.origin(0), f.origin(1), f.origin(2)};
    const Vec3 u{f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)};
    const Vec3 v{f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)};
    EXPECT_TRUE(near(vec::cross(u, v), c.normal)) << show(vec::cross(u, v));
    EXPECT_NEAR(vec::length(u), 1, kEps);
    EXPECT_NEAR(vec::dot(u, v), 0, kEps);
    // The distance is taken to the bounded face, not to its plane. The top face's centroid falls
    // in the hole, so a frame placed there would lie in the plane but off the face and fail here.
    const Id at = kernel.addPoint(m, o, true).value;
    EXPECT_NEAR(kernel.distance(c.face, at).value, 0, kEps) << "its origin on the face " << show(o);
    EXPECT_TRUE(kernel.isFace(w));
    EXPECT_NE(w, c.face);
  }
}

TEST_F(Sections, TheWorkingElementOfACurvedFaceIsASurfaceOfTheFace) {
  Id w = 0;
  std::int32_t word5 = -1, word6 = -1;
  ASSERT_EQ(gcwksc(mh, hole.part.holeFace, 0, w, word5, word6, err), 0) << err;
  EXPECT_EQ(m.find(w)->type, model::type::kSurface);
  EXPECT_EQ(word5, 0);
  // The last word tells the two kinds apart: 0 for a curved face, 10 for a planar one.
  EXPECT_EQ(word6, 0);
  EXPECT_EQ(kernel.surfaceKind(w).value, geometry::SurfaceKind::Cylinder);
  EXPECT_NEAR(kernel.cylinder(w).value.radius, 10, kEps);
  // The point stands straight above the cylinder's line at x = 60, y = 30. The face ends at z =
  // 40, so the distance is 1000 - 40 = 960; an unbounded cylinder would pass through the point and
  // give 0.
  const Id far = kernel.addPoint(m, {60, 30, 1000}, true).value;
  EXPECT_NEAR(kernel.distance(w, far).value, 960, kEps) << "the face's extent, not its surface's";
}

TEST_F(Sections, TheWorkingElementIsTemporaryAfterGictemAndInTheCurrentSet) {
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  // The flag covers only the next making call, so the first working element is temporary and the
  // second is not.
  ASSERT_EQ(gictem(err), 0);
  const Id first = working(hole.part.holeFace);
  const Id second = working(hole.part.holeFace);
  EXPECT_TRUE(m.find(first)->temporary());
  EXPECT_FALSE(m.find(second)->temporary());
  EXPECT_EQ(owningSet(first), set.set);
  // Deleting the working element must take its shape out of the kernel and leave the face it was
  // made from.
  ASSERT_EQ(gidelt(mh, first, err), 0);
  EXPECT_FALSE(kernel.knows(first));
  EXPECT_TRUE(kernel.knows(hole.part.holeFace)) << "the face stays";
}

// --- The temporary flag -------------------------------------------------------------------------

// One call that makes elements: what it made.
struct Making {
  const char* name;
  std::function<Ids(SectionsFixture&)> call;
};

// A call is made several times within one test, so each must make new elements every time it runs
// and return all of them. Results come through gucele or, for gsmxkk, from its stack, which is
// released on the way.
const Making kMakings[] = {
    {"gscxpf of two lines",
     [](SectionsFixture& f) {
       std::int32_t count = 0;
       Id first = 0;
       EXPECT_EQ(gscxpf(f.mh, f.planes.x50, f.hole.part.holeFace, 0, count, first, f.err), 0);
       return f.results(count, first);
     }},
    {"gscxps of a circle",
     [](SectionsFixture& f) {
       std::int32_t count = 0;
       Id first = 0;
       // The surface is added between gictem and the section. The fixture function must leave the
       // pending flag alone, or the circle made next would not be temporary.
       const Id surface = fx::addBaseSurface(f.m, f.hole.part.holeFace);
       EXPECT_EQ(gscxps(f.mh, f.planes.z20, surface, 0, count, first, f.err), 0);
       return f.results(count, first);
     }},
    {"gslxpp",
     [](SectionsFixture& f) {
       std::int32_t flag = 0;
       Id line = 0;
       EXPECT_EQ(gslxpp(f.mh, f.planes.z20, f.planes.x50, flag, line, f.err), 0);
       return Ids{line};
     }},
    {"gsmxkk of four edges",
     [](SectionsFixture& f) {
       std::int32_t stack = 0;
       EXPECT_EQ(gsmxkk(f.mh, f.planes.x0, f.hole.part.oppositeFace, stack, f.err), 0);
       return f.take(stack);
     }},
    {"gcwksc",
     [](SectionsFixture& f) {
       Id w = 0;
       std::int32_t word5 = 0, word6 = 0;
       EXPECT_EQ(gcwksc(f.mh, f.hole.top, 0, w, word5, word6, f.err), 0);
       return Ids{w};
     }},
};

class EveryMaking : public ::testing::TestWithParam<Making>, public SectionsFixture {
 protected:
  void expectTemporary(const Ids& made, bool temporary, const char* when) {
    // Without this, a call that made nothing would pass, as the loop would have nothing to check.
    EXPECT_FALSE(made.empty()) << when;
    for (const Id e : made) EXPECT_EQ(m.find(e)->temporary(), temporary) << when << ", " << e;
  }
};

// The order of the steps is the test: gictem marks all that one call makes and is then used up, so
// the second call after it is permanent again. gictmm 1 turns the flag on without a new gictem,
// and gictmm 0 puts it back at the end.
TEST_P(EveryMaking, GictemMakesEverythingOfOneCallTemporary) {
  expectTemporary(GetParam().call(*this), false, "without gictem");
  ASSERT_EQ(gictem(err), 0);
  expectTemporary(GetParam().call(*this), true, "the call after gictem");
  expectTemporary(GetParam().call(*this), false, "the call after that");
  ASSERT_EQ(gictmm(1, err), 0);
  expectTemporary(GetParam().call(*this), true, "under gictmm 1");
  ASSERT_EQ(gictmm(0, err), 0);
}

TEST_P(EveryMaking, WhatItMakesIsInTheCurrentSet) {
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  // Covers all the elements of a call, for instance the four edge copies, and not just the first.
  for (const Id e : GetParam().call(*this)) EXPECT_EQ(owningSet(e), set.set) << e;
}

INSTANTIATE_TEST_SUITE_P(Services, EveryMaking, ::testing::ValuesIn(kMakings),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "gscxpf
                           // of two lines" becomes gscxpf_of_two_lines. Two table names that
                           // differ only in other characters would collide.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A call that is refused uses up a pending gictem as well.
TEST_F(Sections, ARefusedCallUsesUpThePendingFlag) {
  std::int32_t count = 0;
  Id first = 0;
  ASSERT_EQ(gictem(err), 0);
  // The axis is a line and not a plane, so the call is refused before it makes anything. The flag
  // is spent all the same, and the good call after it makes permanent pieces.
  EXPECT_EQ(gscxpf(mh, hole.axis, hole.part.holeFace, 0, count, first, err), 1);
  ASSERT_EQ(gscxpf(mh, planes.x50, hole.part.holeFace, 0, count, first, err), 0);
  for (const Id e : results(count, first)) EXPECT_FALSE(m.find(e)->temporary());
}

// --- Arguments refused --------------------------------------------------------------------------

TEST_F(Sections, RefusedCallsGiveTheirCodeAndMakeNothing) {
  // Erased at once, so that its number was valid before but no longer names an element.
  const Id gone = plane(fx::planeZ(5));
  ASSERT_TRUE(m.erase(gone));
  const Id sixReals = m.create(model::type::kPlane, 0);
  // Six values where a plane's record has nine, so the element has the right type but no full
  // frame.
  m.setGeometry(sixReals, {0, 0, 0, 0, 0, 1});
  // The second axis is -2 times the first, so their cross product is zero and the plane has no
  // normal.
  const Id parallelAxes = plane(frame({0, 0, 0}, {1, 0, 0}, {-2, 0, 0}));
  // Has the type of a face but nothing in the kernel behind it. This must give kNoShape, to be
  // told apart from a wrong type, which gives kBadArgument.
  const Id shapelessFace = m.create(model::type::kSolidFace, 0);
  const Id shapelessSurface = m.create(model::type::kSurface, 0);
  const Id surface = fx::addBaseSurface(m, hole.part.holeFace);
  const Id hf = hole.part.holeFace, x50 = planes.x50, z20 = planes.z20;
  struct Case {
    const char* name;
    std::function<int()> call;
    std::int32_t code;
  };
  // Shared by the calls of the table through references and set back before each row. The variable
  // out takes whatever a service gives as its result: the first element, a line, a stack handle or
  // a working element.
  std::int32_t n = -1, flag = -1, w5 = -1, w6 = -1;
  Id out = -1;
  const auto cxpf = [&](Id p, Id f, std::int32_t word = 0) {
    return gscxpf(mh, p, f, word, n, out, err);
  };
  const auto cxps = [&](Id p, Id s, std::int32_t word = 0) {
    return gscxps(mh, p, s, word, n, out, err);
  };
  const Case cases[] = {
      {"gscxpf in no model", [&] { return gscxpf(kNoModel, x50, hf, 0, n, out, err); },
       code::kBadModel},
      {"gscxpf by plane 0", [&] { return cxpf(0, hf); }, code::kNoElement},
      {"gscxpf by an erased plane", [&] { return cxpf(gone, hf); }, code::kNoElement},
      {"gscxpf by a line", [&] { return cxpf(hole.axis, hf); }, code::kNotAPlane},
      {"gscxpf by a plane of six reals", [&] { return cxpf(sixReals, hf); }, code::kNotAPlane},
      {"gscxpf by parallel axes", [&] { return cxpf(parallelAxes, hf); }, code::kNotAPlane},
      {"gscxpf of face 0", [&] { return cxpf(x50, 0); }, code::kNoElement},
      {"gscxpf of an unknown face", [&] { return cxpf(x50, 999999); }, code::kNoElement},
      {"gscxpf of a line", [&] { return cxpf(x50, hole.axis); }, code::kBadArgument},
      {"gscxpf of a plane element", [&] { return cxpf(x50, z20); }, code::kBadArgument},
      {"gscxpf of a face without a shape", [&] { return cxpf(x50, shapelessFace); },
       code::kNoShape},
      {"gscxpf of word 1", [&] { return cxpf(x50, hf, 1); }, code::kBadArgument},
      {"gscxps of a face", [&] { return cxps(x50, hf); }, code::kBadArgument},
      {"gscxps of a surface without a shape", [&] { return cxps(x50, shapelessSurface); },
       code::kNoShape},
      {"gscxps by a line", [&] { return cxps(hole.axis, surface); }, code::kNotAPlane},
      {"gscxps of word 1", [&] { return cxps(x50, surface, 1); }, code::kBadArgument},
      {"gslxpp of element 0", [&] { return gslxpp(mh, 0, x50, flag, out, err); }, code::kNoElement},
      {"gslxpp of a face", [&] { return gslxpp(mh, hf, x50, flag, out, err); }, code::kBadArgument},
      {"gslxpp of a plane of six reals", [&] { return gslxpp(mh, sixReals, x50, flag, out, err); },
       code::kNotAPlane},
      {"gslxpp by a line", [&] { return gslxpp(mh, z20, hole.axis, flag, out, err); },
       code::kNotAPlane},
      {"gsmxkk of a line", [&] { return gsmxkk(mh, x50, hole.axis, out, err); },
       code::kBadArgument},
      {"gsmxkk of a face without a shape", [&] { return gsmxkk(mh, x50, shapelessFace, out, err); },
       code::kNoShape},
      {"gsmxkk by plane 0", [&] { return gsmxkk(mh, 0, hf, out, err); }, code::kNoElement},
      {"gcwksc of mode 3", [&] { return gcwksc(mh, hf, 3, out, w5, w6, err); }, code::kBadArgument},
      {"gcwksc of mode 1", [&] { return gcwksc(mh, hf, 1, out, w5, w6, err); }, code::kBadArgument},
      {"gcwksc of a base surface", [&] { return gcwksc(mh, surface, 0, out, w5, w6, err); },
       code::kBadArgument},
      {"gcwksc of element 0", [&] { return gcwksc(mh, 0, 0, out, w5, w6, err); }, code::kNoElement},
      {"gcwksc of a face without a shape",
       [&] { return gcwksc(mh, shapelessFace, 0, out, w5, w6, err); }, code::kNoShape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken inside the loop, after the odd elements above were added, so that only what the
    // refused call itself does can show as a difference.
    const fx::ModelSnapshot before = fx::snapshot(m);
    const auto ledger = host.ledger();
    n = out = w5 = w6 = -1;
    err = 0;
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(out, 0);
    // Not all the services take a count: one that does must set it to 0, and the others leave the
    // -1. The same holds for the word below.
    EXPECT_TRUE(n == 0 || n == -1);
    EXPECT_TRUE(w5 == 0 || w5 == -1);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
    // A stack or other resource still held after a refusal would show here, even when the model
    // itself is unchanged.
    EXPECT_EQ(host.ledger(), ledger);
  }
}

}  // namespace
}  // namespace minihost::svc
