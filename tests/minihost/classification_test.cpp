// The sibling's classification (gt3rc1, gt3rcl) derived from real kernel geometry: faces, owners
// made by the fixtures and as the association writer makes them, pairs, groups and overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

namespace fx = testing;
using geometry::SurfaceKind;
using geometry::Vec3;
using model::Id;

// gt3rc1's words, in its order.
struct Words {
  std::int32_t featureClass = 0, featureCase = 0, flag = 0, featureCode = 0, work = 0,
               countWord = 0;
  friend bool operator==(const Words&, const Words&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Words& w) {
    return os << "{class " << w.featureClass << ", case " << w.featureCase << ", flag " << w.flag
              << ", code " << w.featureCode << ", work " << w.work << ", count " << w.countWord
              << "}";
  }
};

constexpr Words kPlane{2, 1, 0, 220, 0, 0};
constexpr Words kCylinder{3, 1, 0, 330, 0, 1};
constexpr Words kSphere{1, 1, 0, 110, 0, 1};
constexpr Words kCone{5, 1, 0, 550, 0, -2};
constexpr Words kNone{};

class Classification : public ::testing::Test, public HostFixture {
 protected:
  geometry::Kernel& kernel = host.geometry();
  Id set = fx::addSet(m);

  // gt3rc1 of `e`; gt3rcl must give the same words but the count word.
  Words classify(Id e) {
    Words w;
    EXPECT_EQ(gt3rc1(mh, e, w.featureClass, w.featureCase, w.flag, w.featureCode, w.work,
                     w.countWord, err),
              0);
    Words s;
    s.countWord = w.countWord;
    EXPECT_EQ(gt3rcl(mh, e, s.featureClass, s.featureCase, s.flag, s.featureCode, s.work, err), 0);
    EXPECT_EQ(s, w) << "gt3rcl of " << e;
    return w;
  }

  geometry::SolidElements solid(geometry::Result<geometry::SolidHandle> made) {
    EXPECT_TRUE(made.ok());
    const auto added = kernel.addToModel(m, set, made.value);
    EXPECT_TRUE(added.ok());
    return added.value;
  }
  std::vector<Id> faces(geometry::Result<geometry::SolidHandle> made) { return solid(made).faces; }

  // The face of `kind` among `fs` whose direction (a plane's normal, an axis) is `d`, or of any
  // direction when `d` is {0, 0, 0}.
  Id face(const std::vector<Id>& fs, SurfaceKind kind, Vec3 d = {}) {
    for (Id f : fs) {
      const auto g = kernel.feature(f);
      if (!g.ok() || g.value.kind != kind) continue;
      const Vec3 v = g.value.direction;
      if ((d.x == 0 && d.y == 0 && d.z == 0) ||
          (std::abs(v.x - d.x) < 1e-9 && std::abs(v.y - d.y) < 1e-9 && std::abs(v.z - d.z) < 1e-9))
        return f;
    }
    ADD_FAILURE() << "no such face";
    return 0;
  }

  Id sing(Id element) { return fx::addOwner(m, gdt::kind::kSing, {element}, set); }
};

TEST(ClassificationRegistry, BothServicesAreLive) {
  EXPECT_TRUE(provides("gt3rc1"));
  EXPECT_TRUE(provides("gt3rcl"));
}

// Each face of real solids, and a SING owner over it, classify by the face's surface.
TEST_F(Classification, FacesOfRealSolidsClassifyByTheirSurface) {
  struct Case {
    const char* what;
    std::function<geometry::Result<geometry::SolidHandle>()> make;
    std::vector<std::pair<SurfaceKind, Words>> expected;  // for every face of each kind
    std::size_t faces;
  };
  const Case cases[] = {
      {"box",
       [&] {
         return kernel.makeBox({0, 0, 0}, 100, 60, 40);
       },
       {{SurfaceKind::Plane, kPlane}},
       6},
      {"box with a hole",
       [&] {
         return kernel.makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, 10);
       },
       {{SurfaceKind::Plane, kPlane}, {SurfaceKind::Cylinder, kCylinder}},
       7},
      {"sphere",
       [&] {
         return kernel.makeSphere({0, 0, 0}, 5);
       },
       {{SurfaceKind::Sphere, kSphere}},
       1},
      {"cone",
       [&] {
         return kernel.makeCone({0, 0, 0}, 10, 0, 20);
       },
       {{SurfaceKind::Cone, kCone}, {SurfaceKind::Plane, kPlane}},
       2},
      {"truncated cone",
       [&] {
         return kernel.makeCone({0, 0, 0}, 10, 4, 20);
       },
       {{SurfaceKind::Cone, kCone}, {SurfaceKind::Plane, kPlane}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Id> fs = faces(c.make());
    EXPECT_EQ(fs.size(), c.faces);
    for (Id f : fs) {
      const auto kind = kernel.surfaceKind(f);
      ASSERT_TRUE(kind.ok());
      Words expected{};
      for (const auto& [k, w] : c.expected)
        if (k == kind.value) expected = w;
      EXPECT_NE(expected, kNone) << "a face of an unexpected kind";
      EXPECT_EQ(classify(f), expected) << "face " << f;
      EXPECT_EQ(classify(sing(f)), expected) << "SING over face " << f;
      EXPECT_EQ(fx::classifyFace(host, f),
                (model::Classification{expected.featureClass, expected.featureCase, expected.flag,
                                       expected.featureCode, expected.work, expected.countWord}));
    }
  }
}

// The fixtures' owners classify through the kernel, not by a stored value.
TEST_F(Classification, FixtureOwnersClassifyThroughTheKernel) {
  const fx::BoxPart box = fx::addBoxPart(host);
  EXPECT_EQ(classify(box.owner), kPlane);
  const fx::HolePart hole = fx::addHolePart(host);
  EXPECT_EQ(classify(hole.holeOwner), kCylinder);
  EXPECT_EQ(classify(hole.sideOwner), kPlane);
  EXPECT_EQ(classify(hole.ttrs), (Words{6, 2, 0, 232, 0, 0}));
  EXPECT_EQ(classify(hole.width), (Words{2, 2, 0, 222, 0, 2}));
  EXPECT_EQ(m.classificationOverride(hole.ttrs), nullptr);
}

// An owner made as the association writer makes it (gmaeid, gmaces, a class-0 link) classifies
// exactly as the fixture's owner of the same face.
TEST_F(Classification, AnOwnerMadeLikeTheWriterClassifiesAsTheFixtureOwner) {
  const std::int32_t values[] = {1, 20, 21, 22, 23, 3, 4};
  const char names[] = "SINGTTRSTTR1TTR2TTR3PATTPROF";
  ASSERT_EQ(gmaeid(mh, 7, values, gdt::TextIn(names, 4), err), 0);
  const fx::HolePart p = fx::addHolePart(host);
  for (Id f : {p.sideFace, p.holeFace}) {
    std::int32_t w1 = 0, w2 = 0, link = 0;
    Id owner = 0;
    ASSERT_EQ(gmaces(mh, p.set, gdt::kind::kSing, 0, w1, w2, owner, err), 0);
    EXPECT_EQ(classify(owner), kNone) << "before its link";
    ASSERT_EQ(t3glecr(mh, owner, 0, f, link, err), 0);
    EXPECT_EQ(classify(owner), classify(sing(f))) << "face " << f;
    EXPECT_NE(classify(owner), kNone);
  }
}

// Pairs (TTRS family over two elements): the FeatureCode is the two classes in increasing
// order and the relation digit; the flag follows the AssociationKind.
TEST_F(Classification, PairsOfFacesGiveTheirFeatureCode) {
  const std::vector<Id> box = faces(kernel.makeBox({0, 0, 0}, 100, 60, 40));
  const std::vector<Id> higher = faces(kernel.makeBox({0, 0, 100}, 10, 10, 10));
  const std::vector<Id> holed =
      faces(kernel.makeBoxWithHole({0, 0, 200}, 100, 60, 40, {50, 30, 0}, 10));
  const std::vector<Id> other =
      faces(kernel.makeBoxWithHole({0, 0, 300}, 100, 60, 40, {20, 30, 0}, 5));
  const std::vector<Id> ball = faces(kernel.makeSphere({0, 0, 0}, 5));
  const std::vector<Id> cone = faces(kernel.makeCone({50, 30, 500}, 8, 0, 10));
  const std::vector<Id> coneInPlane = faces(kernel.makeCone({100, 30, 600}, 8, 0, 10));
  const Id top = face(box, SurfaceKind::Plane, {0, 0, 1});
  const Id bottom = face(box, SurfaceKind::Plane, {0, 0, -1});
  const Id side = face(box, SurfaceKind::Plane, {1, 0, 0});
  const Id hole = face(holed, SurfaceKind::Cylinder);
  const Id holedTop = face(holed, SurfaceKind::Plane, {0, 0, 1});
  const Id holedSide = face(holed, SurfaceKind::Plane, {1, 0, 0});

  struct Case {
    const char* what;
    Id a, b;
    std::int32_t kind;
    Words expected;
  };
  const Case cases[] = {
      {"parallel planes facing apart: a width",
       top,
       bottom,
       gdt::kind::kTtrs,
       {2, 2, 0, 222, 0, 2}},
      {"parallel planes facing the same way",
       top,
       face(higher, SurfaceKind::Plane, {0, 0, 1}),
       gdt::kind::kTtrs,
       {2, 2, 0, 221, 0, 0}},
      {"perpendicular planes", top, side, gdt::kind::kTtrs, {6, 2, 0, 223, 0, 0}},
      {"a plane and a cylinder along it", holedSide, hole, gdt::kind::kTtrs, {6, 2, 0, 232, 0, 0}},
      {"a plane and a cylinder across it", hole, holedTop, gdt::kind::kTtrs, {5, 2, 0, 233, 0, 0}},
      {"the same as TTR1", hole, holedTop, gdt::kind::kTtr1, {5, 2, 1, 233, 0, 0}},
      {"the same as TTR3", hole, holedTop, gdt::kind::kTtr3, {5, 2, 3, 233, 0, 0}},
      {"two parallel cylinders",
       hole,
       face(other, SurfaceKind::Cylinder),
       gdt::kind::kTtrs,
       {6, 2, 0, 332, 0, 0}},
      {"a cone on the hole's axis",
       hole,
       face(cone, SurfaceKind::Cone),
       gdt::kind::kTtrs,
       {5, 2, 0, 351, 0, 0}},
      {"a cone across a plane",
       face(cone, SurfaceKind::Cone),
       top,
       gdt::kind::kTtrs,
       {5, 2, 0, 253, 0, 0}},
      {"a sphere centred on a plane", ball[0], bottom, gdt::kind::kTtrs, {5, 2, 0, 121, 0, 0}},
      {"a sphere off a plane", ball[0], top, gdt::kind::kTtrs, {5, 2, 0, 120, 0, 0}},
      // Relations the applicable-tolerance table has no row for: digit 0, a complex pair.
      {"a cone's axis along a plane",
       face(cone, SurfaceKind::Cone),
       holedSide,
       gdt::kind::kTtrs,
       {7, 2, 0, 250, 0, 0}},
      {"a cone's axis in a plane",
       face(coneInPlane, SurfaceKind::Cone),
       holedSide,
       gdt::kind::kTtrs,
       {7, 2, 0, 250, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Over the faces themselves and over SING owners of them, in either order.
    EXPECT_EQ(classify(fx::addOwner(m, c.kind, {c.a, c.b}, set)), c.expected);
    EXPECT_EQ(classify(fx::addOwner(m, c.kind, {sing(c.b), sing(c.a)}, set)), c.expected);
  }
}

// An item the kernel shows as no face takes the class of its invariance (a point 1, a plane
// element 2, a straight line 3, a circle 5) and relates to the other through the element it is.
TEST_F(Classification, ASideThatIsNoFaceIsClassifiedByItsInvariance) {
  const geometry::SolidElements holed =
      solid(kernel.makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, 10));
  const Id top = face(holed.faces, SurfaceKind::Plane, {0, 0, 1});
  const Id bottom = face(holed.faces, SurfaceKind::Plane, {0, 0, -1});
  const Id side = face(holed.faces, SurfaceKind::Plane, {1, 0, 0});
  const Id hole = face(holed.faces, SurfaceKind::Cylinder);
  const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
  // The edge of `kind` whose direction has |component| 1 along `axis` (0 x, 2 z; for a circle its
  // normal) and whose point lies at height z.
  const auto edge = [&](geometry::CurveKind kind, int axis, double z) {
    for (Id e : holed.edges) {
      const auto c = kernel.curve(e);
      const double along[] = {c.value.direction.x, c.value.direction.y, c.value.direction.z};
      if (c.ok() && c.value.kind == kind && near(std::abs(along[axis]), 1) &&
          near(c.value.point.z, z))
        return e;
    }
    ADD_FAILURE() << "no such edge";
    return Id{0};
  };
  const auto vertex = [&](Vec3 p) {
    for (Id v : holed.vertices) {
      const std::vector<double>& g = m.find(v)->geometry();
      if (near(g[0], p.x) && near(g[1], p.y) && near(g[2], p.z)) return v;
    }
    ADD_FAILURE() << "no such vertex";
    return Id{0};
  };
  const auto plane = [&](std::array<double, 3> point, std::array<double, 3> normal) {
    return fx::addPlaneElement(m, fx::planeFrame(point, normal), set);
  };
  const Id topCircle = edge(geometry::CurveKind::Circle, 2, 40);
  const Id bottomCircle = edge(geometry::CurveKind::Circle, 2, 0);

  struct Case {
    const char* what;
    Id a, b;
    Words expected;
  };
  const Case cases[] = {
      {"a corner on the plane", vertex({100, 60, 40}), top, {5, 2, 0, 121, 0, 0}},
      {"a corner off the plane", vertex({0, 0, 0}), top, {5, 2, 0, 120, 0, 0}},
      {"a corner off the hole's axis", vertex({0, 0, 0}), hole, {7, 2, 0, 130, 0, 0}},
      {"a plane element facing the same way",
       plane({0, 0, 50}, {0, 0, 2}),
       top,
       {2, 2, 0, 221, 0, 0}},
      {"a plane element facing the plane: a width",
       plane({0, 0, 50}, {0, 0, -1}),
       top,
       {2, 2, 0, 222, 0, 2}},
      {"a plane element across", plane({0, 0, 0}, {1, 0, 0}), top, {6, 2, 0, 223, 0, 0}},
      {"a plane element without geometry",
       m.create(model::type::kPlane, 0, set),
       top,
       {6, 2, 0, 220, 0, 0}},
      {"an edge in the plane", edge(geometry::CurveKind::Line, 0, 40), top, {6, 2, 0, 231, 0, 0}},
      {"an edge along the plane",
       edge(geometry::CurveKind::Line, 0, 40),
       bottom,
       {6, 2, 0, 232, 0, 0}},
      {"an edge across the plane",
       edge(geometry::CurveKind::Line, 2, 0),
       top,
       {5, 2, 0, 233, 0, 0}},
      {"a line element the kernel does not know",
       m.create(geometry::kEdgeType, 0, set),
       top,
       {7, 2, 0, 230, 0, 0}},
      {"the hole's circle on the plane", topCircle, top, {5, 2, 0, 253, 0, 0}},
      {"the hole's circle beside a plane: no row", topCircle, side, {7, 2, 0, 250, 0, 0}},
      {"a plane through the circle's axis: no row",
       topCircle,
       plane({50, 0, 0}, {1, 0, 0}),
       {7, 2, 0, 250, 0, 0}},
      {"the circle on the hole's axis", topCircle, hole, {5, 2, 0, 351, 0, 0}},
      {"the hole's two circles", topCircle, bottomCircle, {5, 2, 0, 551, 0, 0}},
      // An element of another kind stays unclassified, and its pair outside the table.
      {"a reference element", m.create(model::type::kReference, 0, set), top, {7, 2, 0, 20, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(classify(fx::addOwner(m, gdt::kind::kTtrs, {c.a, c.b}, set)), c.expected);
    EXPECT_EQ(classify(fx::addOwner(m, gdt::kind::kTtrs, {sing(c.b), sing(c.a)}, set)), c.expected);
  }
  EXPECT_EQ(classify(vertex({0, 0, 0})), kNone) << "alone, no side of a pair: not classified";
}

// Every two classes of 1, 2, 3, 5, 6, 7 in every relation the host gives make a code the
// applicable-tolerance table has a row for: their own, else their code of digit 0 as a complex
// pair. A side of class 4 or of none keeps its code, outside the table.
TEST(PairWords, EveryTwoClassesOfTheTableInEveryRelationMakeOneOfItsRows) {
  const auto& rows = sibling::kTablePairCodes;
  ASSERT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  const auto known = [&](std::int32_t code) {
    return std::binary_search(rows.begin(), rows.end(), code);
  };
  for (std::int32_t a : {1, 2, 3, 5, 6, 7})
    for (std::int32_t b : {1, 2, 3, 5, 6, 7})
      for (std::int32_t d = 0; d <= sibling::kLastRelationDigit; ++d) {
        const std::int32_t low = std::min(a, b), high = std::max(a, b);
        const std::int32_t code = low * 100 + high * 10 + d;
        SCOPED_TRACE(code);
        const sibling::PairWords w = sibling::pairWords(a, b, d);
        EXPECT_TRUE(known(w.featureCode)) << w.featureCode;
        EXPECT_TRUE(known(low * 100 + high * 10)) << "a row of digit 0";
        EXPECT_GE(w.featureClass, 1);
        EXPECT_LE(w.featureClass, 7);
        if (!known(code)) {
          EXPECT_EQ(w.featureCode, low * 100 + high * 10);
          EXPECT_EQ(w.featureClass, 7);
        } else {
          EXPECT_EQ(w.featureCode, code);
        }
      }

  struct Case {
    std::int32_t a, b, digit;
    std::int32_t featureClass, featureCode;
  };
  const Case cases[] = {
      {2, 2, 2, 2, 222}, {3, 2, 3, 5, 233}, {5, 2, 3, 5, 253}, {5, 3, 1, 5, 351}, {3, 3, 2, 6, 332},
      {1, 1, 1, 1, 111}, {6, 6, 2, 6, 662}, {2, 5, 1, 7, 250}, {5, 2, 2, 7, 250}, {3, 5, 3, 7, 350},
      {5, 3, 5, 7, 350}, {5, 5, 4, 7, 550}, {6, 5, 2, 7, 560}, {2, 7, 3, 7, 270}, {4, 2, 3, 7, 243},
      {3, 4, 1, 7, 341}, {0, 2, 1, 7, 21},  {3, 0, 0, 7, 30},
  };
  for (const Case& c : cases) {
    const sibling::PairWords w = sibling::pairWords(c.a, c.b, c.digit);
    EXPECT_EQ(w.featureClass, c.featureClass) << c.a << " " << c.b << " " << c.digit;
    EXPECT_EQ(w.featureCode, c.featureCode) << c.a << " " << c.b << " " << c.digit;
  }
}

// Groups: PATT is case 3, SING over several and PROF case 4, a TTRS of three case 5; an owner
// over nothing, or over erased elements only, is not classified.
TEST_F(Classification, GroupsAndOwnersOverNothing) {
  const std::vector<Id> a = faces(kernel.makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, 10));
  const std::vector<Id> b =
      faces(kernel.makeBoxWithHole({0, 0, 100}, 100, 60, 40, {50, 30, 0}, 10));
  const Id holeA = face(a, SurfaceKind::Cylinder), holeB = face(b, SurfaceKind::Cylinder);
  const Id topA = face(a, SurfaceKind::Plane, {0, 0, 1}),
           topB = face(b, SurfaceKind::Plane, {0, 0, 1});

  struct Case {
    const char* what;
    std::int32_t kind;
    std::vector<Id> items;
    Words expected;
  };
  const Case cases[] = {
      {"a pattern of holes", gdt::kind::kPatt, {sing(holeA), sing(holeB)}, {3, 3, 0, 330, 0, 1}},
      {"a pattern of a hole and a plane",
       gdt::kind::kPatt,
       {sing(holeA), sing(topA)},
       {7, 3, 0, 770, 0, 0}},
      {"a SING over two planes", gdt::kind::kSing, {topA, topB}, {2, 4, 0, 220, 0, 0}},
      {"a SING over a plane and a hole", gdt::kind::kSing, {topA, holeA}, {7, 4, 0, 770, 0, 0}},
      {"a profile of two planes", gdt::kind::kProf, {sing(topA), sing(topB)}, {2, 4, 0, 220, 0, 0}},
      {"a TTRS of three", gdt::kind::kTtrs, {topA, topB, holeA}, {7, 5, 0, 0, 0, 0}},
      {"a TTR2 of one", gdt::kind::kTtr2, {topA}, {7, 5, 2, 0, 0, 0}},
      {"an owner over nothing", gdt::kind::kTtrs, {}, kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(classify(fx::addOwner(m, c.kind, c.items, set)), c.expected) << c.what;

  // An erased item is passed over; a face the kernel never knew is not classified.
  const Id pair = fx::addOwner(m, gdt::kind::kTtrs, {topA, holeA}, set);
  ASSERT_TRUE(m.erase(holeA));
  EXPECT_EQ(classify(pair), (Words{7, 5, 0, 0, 0, 0}));
  const Id gone = fx::addOwner(m, gdt::kind::kSing, {topB}, set);
  ASSERT_TRUE(m.erase(topB));
  EXPECT_EQ(classify(gone), kNone);
  EXPECT_EQ(classify(m.create(model::type::kSolidFace, 0)), kNone);

  // An erased or unknown element is refused.
  Words w;
  for (Id e : {topB, Id{0}, m.lastId() + 1}) {
    EXPECT_EQ(gt3rc1(mh, e, w.featureClass, w.featureCase, w.flag, w.featureCode, w.work,
                     w.countWord, err),
              1);
    EXPECT_EQ(err, code::kNoElement);
    EXPECT_EQ(gt3rcl(mh, e, w.featureClass, w.featureCase, w.flag, w.featureCode, w.work, err), 1);
    EXPECT_EQ(err, code::kNoElement);
  }
}

// An override stands for what the model cannot show: it is given as set, feeds the pairs that
// hold the element, and goes when it is cleared or the element is erased.
TEST_F(Classification, AnOverrideStandsInForTheDerivedWords) {
  fx::HolePart p = fx::addHolePart(host);
  const Id top = face(kernel.facesOf(p.solid).value, SurfaceKind::Plane, {0, 0, 1});
  const model::Classification thread{4, 1, 0, 440, 0, 1};  // a threaded hole: helical
  ASSERT_TRUE(m.setClassification(p.holeOwner, thread));
  EXPECT_EQ(classify(p.holeOwner), (Words{4, 1, 0, 440, 0, 1}));
  // The pair takes the class from the override and the relation from the geometry.
  EXPECT_EQ(classify(fx::addOwner(m, gdt::kind::kTtrs, {sing(top), p.holeOwner}, set)),
            (Words{7, 2, 0, 243, 0, 0}));

  fx::makeTwoSided(host, p.ttrs);
  EXPECT_EQ(classify(p.ttrs), (Words{7, 2, 0, 242, 0, 2})) << "derived over the threaded hole";

  EXPECT_TRUE(m.clearClassification(p.holeOwner));
  EXPECT_FALSE(m.clearClassification(p.holeOwner));
  EXPECT_EQ(classify(p.holeOwner), kCylinder);
  EXPECT_FALSE(m.setClassification(m.lastId() + 1, thread)) << "no such element";

  ASSERT_TRUE(m.erase(p.ttrs));
  EXPECT_EQ(m.classificationOverride(p.ttrs), nullptr);
}

// Each model has a kernel of its own: a second model's faces classify through its kernel.
TEST_F(Classification, ASecondModelClassifiesThroughItsOwnKernel) {
  model::Model& second = host.addModel(2);
  geometry::Kernel* k2 = host.kernel(2);
  ASSERT_NE(k2, nullptr);
  ASSERT_NE(k2, &kernel);
  const auto made = k2->makeSphere({0, 0, 0}, 3);
  ASSERT_TRUE(made.ok());
  EXPECT_FALSE(kernel.addToModel(second, 0, kernel.makeSphere({0, 0, 0}, 3).value).ok())
      << "model 1's kernel serves model 1 only";
  const auto added = k2->addToModel(second, 0, made.value);
  ASSERT_TRUE(added.ok());
  const Id f = added.value.faces.at(0);
  Words w;
  ASSERT_EQ(
      gt3rc1(2, f, w.featureClass, w.featureCase, w.flag, w.featureCode, w.work, w.countWord, err),
      0);
  EXPECT_EQ(w, kSphere);
  EXPECT_EQ(host.kernel(3), nullptr);
}

}  // namespace
}  // namespace minihost::svc
