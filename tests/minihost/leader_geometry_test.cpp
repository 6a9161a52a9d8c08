// The leaders' geometry of the host on the hole part's faces and skins: the kernel's nearest
// points, directions and reference points, the nearest point of an element (t3gwnem), a point on
// a stack of faces (t3gvons with association 0), the foot of a point on a surface (sksbpl), the
// skin of a face (t3grskf), the temporary surface copy of a face (gcwksc mode 2), and the
// arguments each refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/vector_math.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/curve_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using geometry::Vec3;
using model::Id;
namespace fx = testing;
namespace vec = geometry::vec;

// An absolute tolerance for coordinates, distances and direction components alike. It is separate
// from the model's own tolerance t2, which the tests read from the model where a service decides
// by it.
constexpr double kEps = 1e-6;
constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1}, kMinusX{-1, 0, 0};

std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// t3gwnem's record of 8 doubles, by its parts.
struct Record {
  double distance = -1, second = -1;
  Vec3 direction, point;
};
// The direction comes before the point: r[0] is the distance, r[1] the second word, r[2] to r[4]
// the direction and r[5] to r[7] the point. Each check on a record goes through this split, so a
// change of layout is made here alone.
Record recordOf(const std::array<double, 8>& r) {
  return {r[0], r[1], {r[2], r[3], r[4]}, {r[5], r[6], r[7]}};
}

// A host with the leaders' faces and skins, free geometry and point elements made at will.
struct LeaderGeometryFixture : HostFixture {
  // The members below initialize in the order they are declared, and the later ones use the
  // earlier: the plane and the line need the kernel, holeFace needs the faces. Keep that order
  // when adding members.
  geometry::Kernel& kernel = host.geometry();
  fx::LeaderFaces faces = fx::addLeaderFaces(host);
  const Id holeFace = faces.part.holeFace;
  // The plane z = 40 (normal +z) and a line from the origin along +x of length 10.
  const Id plane = kernel.addPlane(m, fx::kTopView, false).value;
  // The record's range runs from 0 to 10 along +x, so the ends are (0, 0, 0) and (10, 0, 0) and
  // the middle is (5, 0, 0). The nearest-point and reference-point cases count on these numbers.
  const Id line = kernel.addLine(m, fx::lineRecord(0, 10, kX, {0, 0, 0}), false).value;

  // Goes straight to the kernel and not through a service, so a test can make its input points
  // without touching what it measures, such as a pending gictem.
  Id point(Vec3 p) { return kernel.addPoint(m, p, false).value; }
  // Reads the coordinates from the element's stored geometry. The id must name a live point, since
  // the element found is used at once.
  Vec3 xyz(Id point) {
    const std::vector<double>& g = m.find(point)->geometry();
    return {g[0], g[1], g[2]};
  }
  // Whether p lies on the element's shape, by the kernel's distance.
  bool onShape(Id element, Vec3 p) {
    // A search that fails counts as not on the shape, so a wrong or shapeless element makes the
    // caller's expectation fail instead of passing unnoticed.
    const auto r = kernel.nearest(element, p);
    return r.ok() && r.value.distance < kEps;
  }
  // Calls t3gwnem where success is expected. The record is filled with -1 first, so a word the
  // service leaves unwritten does not look like a valid 0. With `from` 0 the service gives a
  // reference point instead of a nearest one.
  Record nearest(Id element, Id from) {
    std::array<double, 8> r{};
    r.fill(-1);
    EXPECT_EQ(t3gwnem(mh, element, from, r.data(), err), 0) << err;
    return recordOf(r);
  }
  // The working element gcwksc gives in `mode`, with its two words.
  struct Working {
    Id element = 0;
    // Neither word is expected to be -9, so a word the service does not set shows up in the
    // comparisons.
    std::int32_t word5 = -9, word6 = -9;
  };
  // Mode 0 and mode 2 are both used through this helper. In mode 2, word5 carries the face's
  // orientation, 1 or -1, and the caller has to erase the element.
  Working working(Id face, std::int32_t mode) {
    Working w;
    EXPECT_EQ(gcwksc(mh, face, mode, w.element, w.word5, w.word6, err), 0) << err;
    return w;
  }
  // The foot and the normal sksbpl gives.
  struct Foot {
    // Starts at -1 because 0 is what a refusal gives, and a foot is a live element's id.
    Id foot = -1;
    Vec3 normal;
  };
  // The tolerancing set an element belongs to (gt3qpe).
  Id owningSet(Id e) {
    Id set = -1;
    EXPECT_EQ(gt3qpe(mh, e, set, err), 0);
    return set;
  }
  // Calls sksbpl where success is expected. The foot may be a new point or `from` itself, when
  // that already lies on the surface within t2, so a caller must compare the two before erasing
  // the foot.
  Foot foot(Id element, Id from) {
    Foot f;
    double n[3] = {-1, -1, -1};
    EXPECT_EQ(sksbpl(element, from, f.foot, n, err), 0) << err;
    f.normal = {n[0], n[1], n[2]};
    return f;
  }
};

class LeaderGeometry : public ::testing::Test, public LeaderGeometryFixture {};

// A plain TEST without the fixture: it asks only the registry by name and needs no host or part.
TEST(LeaderGeometryRegistry, EveryServiceIsLive) {
  for (const char* name : {"t3gwnem", "sksbpl", "t3grskf", "t3gvons", "gcwksc"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- The fixtures -------------------------------------------------------------------------------

TEST_F(LeaderGeometry, TheFixtureFacesLieWhereTheySay) {
  EXPECT_EQ(m.find(faces.top)->type, model::type::kSolidFace);
  EXPECT_NEAR(kernel.plane(faces.top).value.point.z, 40, kEps);
  EXPECT_NEAR(kernel.plane(faces.bottom).value.point.z, 0, kEps);
  // The copies are of type kFace while the top face is kSolidFace. The services tell the two
  // apart: sksbpl takes the first and refuses the second, and gcwksc in mode 2 does the opposite.
  for (const Id copy : {faces.holeCopy, faces.sideCopy, faces.topCopy, faces.reversedTop}) {
    EXPECT_EQ(m.find(copy)->type, model::type::kFace);
    EXPECT_NE(m.baseSurface(copy), 0) << "each copy carries its base surface";
  }
  EXPECT_NEAR(kernel.cylinder(faces.holeCopy).value.radius, 10, kEps);
  EXPECT_NEAR(kernel.plane(faces.sideCopy).value.point.x, 100, kEps);
  EXPECT_NEAR(kernel.plane(faces.topCopy).value.point.z, 40, kEps);
  // Both the order and the senses matter. The side face comes first, which is the face sksbpl uses
  // for this skin and t3gwnem uses with point 0. The second number is 1 for a face as it lies and
  // -1 for one recorded reversed.
  const std::vector<model::SkinFace> asTheyLie{{faces.sideCopy, 1}, {faces.topCopy, 1}};
  EXPECT_EQ(m.skinFaces(faces.skin), asTheyLie);
  const std::vector<model::SkinFace> reversed{{faces.reversedTop, -1}};
  EXPECT_EQ(m.skinFaces(faces.reversedSkin), reversed);
}

TEST_F(LeaderGeometry, TheFacesAndSkinsCanBeMadeOnTheHoleFeaturesPart) {
  const fx::HoleFeatures hole = fx::addHoleFeatures(host);
  // Given a part, the fixture adds its faces to that part. The top face being the very one of the
  // hole features, and the bottom belonging to the same solid, shows that no second part was made.
  const fx::LeaderFaces on = fx::addLeaderFaces(host, hole.part);
  EXPECT_EQ(on.top, hole.top);
  EXPECT_EQ(kernel.solidOf(on.bottom).value, hole.part.solid);
  EXPECT_NEAR(kernel.cylinder(on.holeCopy).value.radius, 10, kEps);
  EXPECT_EQ(m.skinOf(on.topCopy), on.skin);
}

// --- The kernel: nearest points, directions, reference points, orientations ---------------------

TEST_F(LeaderGeometry, TheKernelsSearchGivesTheNearestPointsWithTheDistance) {
  struct Case {
    const char* name;
    Id element;
    Vec3 from;
    double distance;
    Vec3 nearest;
  };
  // The hole's axis stands at x = 50, y = 30 with radius 10, between z = 0 and z = 40. The point
  // (50, 33, 20) is 3 from the axis, so 7 from the wall at (50, 40, 20). The point (13, 4, 0) is 3
  // past the line's end and 4 beside it, so 5 away. The point (50, 37, 40) lies in the top face's
  // plane but in the hole, so the nearest point of the bounded face is 3 away on the rim.
  const Case cases[] = {
      {"a point off a plane", plane, {5, 7, 100}, 60, {5, 7, 40}},
      {"a point on a plane", plane, {5, 7, 40}, 0, {5, 7, 40}},
      {"a point beside a line", line, {5, 3, 4}, 5, {5, 0, 0}},
      {"a point past a line's end", line, {13, 4, 0}, 5, {10, 0, 0}},
      {"a point in the hole", holeFace, {50, 33, 20}, 7, {50, 40, 20}},
      {"a point in the material by the hole", holeFace, {70, 30, 20}, 10, {60, 30, 20}},
      {"a point above the hole's rim", holeFace, {50, 40, 50}, 10, {50, 40, 40}},
      {"a point in the hole, to its bounded top face", faces.top, {50, 37, 40}, 3, {50, 40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = kernel.nearest(c.element, c.from);
    ASSERT_TRUE(r.ok()) << geometry::statusName(r.status);
    EXPECT_NEAR(r.value.distance, c.distance, kEps);
    EXPECT_TRUE(near(r.value.onFirst, c.nearest, kEps)) << show(r.value.onFirst);
    // The second point of the pair belongs to the second argument, so here it is the given point
    // itself.
    EXPECT_TRUE(near(r.value.onSecond, c.from));
    // The same search between two elements, and the distance it gives.
    const Id at = point(c.from);
    const auto between = kernel.nearest(c.element, at);
    ASSERT_TRUE(between.ok());
    EXPECT_TRUE(near(between.value.onFirst, c.nearest, kEps)) << show(between.value.onFirst);
    EXPECT_TRUE(near(between.value.onSecond, c.from, kEps));
    EXPECT_NEAR(kernel.distance(c.element, at).value, c.distance, kEps);
  }
}

TEST_F(LeaderGeometry, TheKernelRefusesNearestPointsOfWhatItDoesNotHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(kernel.nearest(0, Vec3{1, 2, 3}).status, geometry::Status::NotFound);
  EXPECT_EQ(kernel.nearest(m.lastId() + 5, Vec3{1, 2, 3}).status, geometry::Status::NotFound);
  // A coordinate that is not a number is refused as an argument, apart from an element that cannot
  // be found.
  EXPECT_EQ(kernel.nearest(plane, Vec3{nan, 0, 0}).status, geometry::Status::InvalidArgument);
  // The 0 picks the overload between two elements, so this checks the second element's lookup, not
  // a point at the origin.
  EXPECT_EQ(kernel.nearest(plane, 0).status, geometry::Status::NotFound);
  EXPECT_EQ(kernel.distance(0, plane).status, geometry::Status::NotFound);
  // Created in the model alone, so the kernel has no shape for it. The kernel answers NotFound, as
  // it does for an id that does not exist.
  const Id shapeless = m.create(model::type::kFace, 0);
  EXPECT_EQ(kernel.nearest(shapeless, Vec3{1, 2, 3}).status, geometry::Status::NotFound);
}

TEST_F(LeaderGeometry, TheDirectionIsTheTangentOrTheSurfacesOwnNormal) {
  gdt::CircleRecord record;  // radius 5 about the origin, normal +z, first axis +x
  // Positions 4, 7 and 10 start the two axes in the circle's plane and its normal, 13 takes the
  // radius and 15 the end of the range in degrees, here a full turn. What is not set keeps the
  // record's defaults.
  gdt::setTriple(record, 4, {1, 0, 0});
  gdt::setTriple(record, 7, {0, 1, 0});
  gdt::setTriple(record, 10, {0, 0, 1});
  record.value(13) = 5;
  record.value(15) = 360;
  const Id circle = kernel.addCircle(m, record, false).value;
  const Id backward = fx::addBackwardSegment(host);
  struct Case {
    const char* name;
    Id element;
    Vec3 at, direction;
  };
  // On the circle at (0, 5, 0) the tangent is the normal crossed with the radius, +z x +y = -x. On
  // the hole's wall at (40, 30, 20) the surface's normal points away from the axis at x = 50, so
  // it is -x, though the solid's outward side there faces the axis. A face's reversal in its solid
  // never turns these directions, and a point has none, given as zeros.
  const Case cases[] = {
      {"a line, along it", line, {5, 0, 0}, kX},
      {"a segment run against its direction", backward, {-5, 0, 0}, {-1, 0, 0}},
      {"a circle at 90 degrees", circle, {0, 5, 0}, {-1, 0, 0}},
      {"a free plane", plane, {1, 2, 40}, kZ},
      {"the top face, held as it lies", faces.top, {10, 10, 40}, kZ},
      {"the face x = 0, held reversed: its surface's +x", faces.part.oppositeFace, {0, 10, 10}, kX},
      {"the hole's face, held reversed: away from its axis", holeFace, {40, 30, 20}, {-1, 0, 0}},
      {"the copy of the hole's face", faces.holeCopy, {50, 40, 20}, kY},
      {"the base surface of the hole, beyond the face", m.baseSurface(holeFace), {50, 40, 90}, kY},
      {"a point", point({1, 2, 3}), {1, 2, 3}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = kernel.directionAt(c.element, c.at);
    ASSERT_TRUE(r.ok()) << geometry::statusName(r.status);
    EXPECT_TRUE(near(r.value, c.direction, kEps)) << show(r.value);
  }
  // A solid is found but has no single direction, so the status is WrongKind. An unknown id gives
  // NotFound instead.
  EXPECT_EQ(kernel.directionAt(faces.part.solid, {0, 0, 0}).status, geometry::Status::WrongKind);
  EXPECT_EQ(kernel.directionAt(0, {0, 0, 0}).status, geometry::Status::NotFound);
}

TEST_F(LeaderGeometry, AReferencePointLiesOnTheElementWithItsDirectionThere) {
  const fx::PlaneCurves curves = fx::addPlaneCurves(host);
  struct Case {
    const char* name;
    Id element;
  };
  // The middle of the top face's range falls in the hole, where the face has nothing. Its case
  // therefore needs the kernel to find another point that is really on the face.
  const Case cases[] = {
      {"a line", line},
      {"an arc", curves.arcIn},
      {"a full circle", curves.circleIn},
      {"a free plane", plane},
      {"the top face, the middle of its range in the hole", faces.top},
      {"the hole's face", holeFace},
      {"the copy of the side face", faces.sideCopy},
      {"the base surface of the hole", m.baseSurface(holeFace)},
      {"a point", point({1, 2, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = kernel.referencePoint(c.element);
    ASSERT_TRUE(r.ok()) << geometry::statusName(r.status);
    // The loop checks properties and no fixed coordinates: the point must lie on the bounded
    // shape, and its direction must be the one directionAt gives there. Another choice of point on
    // the element would pass as well.
    EXPECT_TRUE(onShape(c.element, r.value.point)) << show(r.value.point);
    EXPECT_TRUE(near(r.value.direction, kernel.directionAt(c.element, r.value.point).value, kEps))
        << show(r.value.direction);
  }
  // For the line and the free plane the choice is fixed: the middle of the range 0 to 10, and the
  // plane's own origin at z = 40.
  EXPECT_TRUE(near(kernel.referencePoint(line).value.point, {5, 0, 0}));
  EXPECT_TRUE(near(kernel.referencePoint(plane).value.point, {0, 0, 40}));
  EXPECT_EQ(kernel.referencePoint(faces.part.solid).status, geometry::Status::WrongKind);
  EXPECT_EQ(kernel.referencePoint(0).status, geometry::Status::NotFound);
}

TEST_F(LeaderGeometry, TheKernelTellsTheFacesHeldReversedInTheirSolid) {
  struct Case {
    const char* name;
    Id face;
    bool reversed;
  };
  // A face is reversed when its surface's own normal points into the solid. At x = 0 the surface's
  // normal is +x and the outward side is -x, so the face is reversed; at x = 100 both are +x. A
  // copy keeps the answer of the face it was copied from.
  const Case cases[] = {
      {"the top face", faces.top, false},
      {"the side face x = 100", faces.part.sideFace, false},
      {"the face x = 0", faces.part.oppositeFace, true},
      {"the bottom face", faces.bottom, true},
      {"the hole's face", holeFace, true},
      {"a copy of the top face", faces.topCopy, false},
      {"a copy of the hole's face", faces.holeCopy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = kernel.reversed(c.face);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, c.reversed);
  }
  EXPECT_EQ(kernel.reversed(line).status, geometry::Status::WrongKind);
  EXPECT_EQ(kernel.reversed(0).status, geometry::Status::NotFound);
}

// --- t3gwnem ------------------------------------------------------------------------------------

TEST_F(LeaderGeometry, TheNearestPointOfAnElementComesWithItsDirectionThere) {
  const fx::PlaneCurves curves = fx::addPlaneCurves(host);
  const Id backward = fx::addBackwardSegment(host);
  const Id topReference = fx::addReference(m, faces.top);
  // In mode 0 the working plane has a frame of its own whose U x V is the face's outward normal,
  // -x here. The same face asked directly gives its surface's +x, so the cases with this element
  // tell the two rules apart.
  const Working planar = working(faces.part.oppositeFace, 0);
  struct Case {
    const char* name;
    Id element;
    Vec3 from;
    double distance;
    Vec3 nearest, direction;
  };
  // For a skin the nearest of its faces answers: from (110, 30, 20) the side face x = 100 is 10
  // away, and from (50, 5, 45) the top face is 5 away. A reference is answered by the element it
  // names. A base surface runs on past its face, so (50, 35, 100) finds (50, 40, 100) although the
  // face ends at z = 40.
  const Case cases[] = {
      {"a point", point({1, 2, 3}), {1, 2, 7}, 4, {1, 2, 3}, {0, 0, 0}},
      {"a line", line, {5, 3, 4}, 5, {5, 0, 0}, kX},
      {"a type-3 segment run backwards", backward, {-5, 3, 0}, 3, {-5, 0, 0}, {-1, 0, 0}},
      {"a circle (type 20)", curves.circleIn, {50, 45, 20}, 5, {50, 40, 20}, {-1, 0, 0}},
      {"a composite curve, on its tenth component",
       curves.composite,
       {22, 30, 20},
       2,
       {20, 30, 20},
       {0, -1, 0}},
      {"a plane (type 4)", plane, {5, 7, 100}, 60, {5, 7, 40}, kZ},
      {"a planar working element (type 4) of a face held reversed: its U x V",
       planar.element,
       {-10, 20, 10},
       10,
       {0, 20, 10},
       kMinusX},
      {"a reference naming that working element",
       fx::addReference(m, planar.element),
       {-10, 20, 10},
       10,
       {0, 20, 10},
       kMinusX},
      {"a base surface (type 5), beyond its face",
       m.baseSurface(holeFace),
       {50, 35, 100},
       5,
       {50, 40, 100},
       kY},
      {"a face (type 6) over the hole", faces.holeCopy, {50, 33, 20}, 7, {50, 40, 20}, kY},
      {"a face of the solid (type 36)", faces.top, {10, 10, 50}, 10, {10, 10, 40}, kZ},
      {"a skin, on its first face", faces.skin, {110, 30, 20}, 10, {100, 30, 20}, kX},
      {"a skin, on its second face", faces.skin, {50, 5, 45}, 5, {50, 5, 40}, kZ},
      {"a reversed skin: the surface's normal",
       faces.reversedSkin,
       {50, 5, 45},
       5,
       {50, 5, 40},
       kZ},
      {"a reference naming the top face", topReference, {10, 10, 50}, 10, {10, 10, 40}, kZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the snapshot, so that the comparison after the call sees only what the service
    // itself might change.
    const Id from = point(c.from);
    const fx::ModelSnapshot before = fx::snapshot(m);
    const Record r = nearest(c.element, from);
    EXPECT_NEAR(r.distance, c.distance, kEps);
    EXPECT_EQ(r.second, 0);
    EXPECT_TRUE(near(r.point, c.nearest, kEps)) << show(r.point);
    EXPECT_TRUE(near(r.direction, c.direction, kEps)) << show(r.direction);
    EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << "a query";
  }
  // The loop never resets err, so this shows that no successful call left a code behind.
  EXPECT_EQ(err, 0);
}

TEST_F(LeaderGeometry, WithPointZeroTheRecordHoldsAReferencePointOnTheElement) {
  const fx::PlaneCurves curves = fx::addPlaneCurves(host);
  struct Case {
    const char* name;
    Id element;
    Id shape;  // the shape the point lies on
  };
  // The shape column names the element whose bounded shape must hold the point: the first
  // component for a composite curve, the first face for a skin, the named element for a reference.
  // The direction is compared with the kernel's at the same point on that shape.
  const Case cases[] = {
      {"a point", curves.pointIn, curves.pointIn},
      {"a line", line, line},
      {"an arc", curves.arcIn, curves.arcIn},
      {"a composite curve: its first component", curves.composite, curves.components[0]},
      {"a plane", plane, plane},
      {"a face of the solid, the middle of its range in the hole", faces.top, faces.top},
      {"a face (type 6) over the hole", faces.holeCopy, faces.holeCopy},
      {"a skin: its first face", faces.skin, faces.sideCopy},
      {"a reference naming the top face", fx::addReference(m, faces.top), faces.top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Record r = nearest(c.element, 0);
    EXPECT_EQ(r.distance, 0);
    EXPECT_EQ(r.second, 0);
    EXPECT_TRUE(onShape(c.shape, r.point)) << show(r.point);
    EXPECT_TRUE(near(r.direction, kernel.directionAt(c.shape, r.point).value, kEps))
        << show(r.direction);
  }
  EXPECT_TRUE(near(nearest(line, 0).point, {5, 0, 0}));
  EXPECT_TRUE(near(nearest(line, 0).direction, kX));
  EXPECT_TRUE(near(nearest(plane, 0).direction, kZ));
  // A planar working element of a face held reversed: on the face, its frame's U x V.
  const Working planar = working(faces.part.oppositeFace, 0);
  // Checked apart from the table because the frame's U x V is expected here as a fixed vector, -x,
  // and not taken from directionAt.
  const Record r = nearest(planar.element, 0);
  EXPECT_TRUE(onShape(planar.element, r.point)) << show(r.point);
  EXPECT_TRUE(near(r.direction, kMinusX)) << show(r.direction);
}

TEST_F(LeaderGeometry, TheNearestPointRefusesBadInputWithAClearCode) {
  const fx::PlaneCurves curves = fx::addPlaneCurves(host);
  const Id from = point({1, 2, 3});
  const Id erased = erasedElement();
  const Id emptySkin = fx::addSkinOfSenses(m, {});
  const Id noComponents = m.create(model::type::kCompositeCurve, 0);
  const Id brokenComposite = m.create(model::type::kCompositeCurve, 0);
  const Id gone = kernel.addLine(m, fx::lineRecord(0, 1, kY, {0, 0, 0}), false).value;
  // The line must be live when the components are set and is erased only afterwards. That leaves a
  // composite curve whose list still names an element that is gone, while its other component is
  // live.
  ASSERT_TRUE(m.setCurveComponents(brokenComposite, {curves.components[0], gone}));
  ASSERT_TRUE(m.erase(gone));
  const Id shapelessFace = m.create(model::type::kFace, 0);
  // This reference holds its own record and names no element, so there is no shape to pass the
  // search on to.
  const Id keptReference = fx::addKeptReference(m, Vec3{1, 2, 3});
  const Id set = fx::addSet(m);
  const Id annotation = fx::addOtherAnnotation(m);
  const Id solidReference = fx::addReference(m, faces.part.solid);
  struct Case {
    const char* name;
    std::int32_t model;
    Id element, point;
    std::int32_t code;
  };
  // Building the table also makes elements, such as the references to the set and the annotation.
  // An element of a type with no nearest point gives kNoNearestPoint, also with point 0, while an
  // element of a fitting type without a shape gives kNoShape.
  const Case cases[] = {
      {"element 0", mh, 0, from, code::kNoElement},
      {"an erased element", mh, erased, from, code::kNoElement},
      {"an unknown element", mh, m.lastId() + 9, from, code::kNoElement},
      {"a set", mh, set, from, code::kNoNearestPoint},
      {"a solid", mh, faces.part.solid, from, code::kNoNearestPoint},
      {"a reference keeping its own record", mh, keptReference, from, code::kNoNearestPoint},
      {"an annotation", mh, annotation, from, code::kNoNearestPoint},
      {"a reference naming the solid", mh, solidReference, from, code::kNoNearestPoint},
      {"a reference naming the solid, with point 0", mh, solidReference, 0, code::kNoNearestPoint},
      {"a reference naming a set", mh, fx::addReference(m, set), from, code::kNoNearestPoint},
      {"a reference naming an annotation", mh, fx::addReference(m, annotation), from,
       code::kNoNearestPoint},
      {"a point argument that is a line", mh, plane, line, code::kBadArgument},
      {"an erased point argument", mh, plane, erased, code::kNoElement},
      {"a skin without a live face", mh, emptySkin, from, code::kEmptySkin},
      {"a composite curve without components", mh, noComponents, from, code::kNoComponents},
      {"a composite curve with a component gone", mh, brokenComposite, from, code::kNoComponents},
      {"a face the kernel holds no shape for", mh, shapelessFace, from, code::kNoShape},
      {"a face without shape, with point 0", mh, shapelessFace, 0, code::kNoShape},
      {"a model that is none", kNoModel, plane, from, code::kBadModel},
  };
  // Taken after the last input element is made. A refusal must leave both the model and the ledger
  // as they were here.
  const fx::ModelSnapshot before = fx::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<double, 8> r{};
    r.fill(-1);
    // Reset for each case, so the code compared comes from this call and not from the one before.
    err = 0;
    EXPECT_EQ(t3gwnem(c.model, c.element, c.point, r.data(), err), 1);
    EXPECT_EQ(err, c.code);
    // The record was filled with -1, so equality with eight zeros proves that a refused call
    // clears it instead of leaving it untouched.
    EXPECT_EQ(r, (std::array<double, 8>{})) << "the record is 0";
  }
  err = 0;
  // Without a record there is nothing to clear, so the null pointer has to be refused before any
  // write.
  EXPECT_EQ(t3gwnem(mh, plane, from, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(host.ledger(), ledger);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

// --- t3gvons with association 0 -----------------------------------------------------------------

TEST_F(LeaderGeometry, APointOnOneOfTheFacesOfTheStackIsAnsweredOne) {
  // The model's second tolerance decides whether a point counts as on a face, so the cases are set
  // at t2 / 2 and 2 t2 from the wall and stay valid if its value changes.
  const double t2 = m.tolerances[1];
  struct Case {
    const char* name;
    Vec3 at;
    std::vector<Id> faces;
    std::int32_t answer;
  };
  // The wall is met at x = 40, so a larger x is in the hole and a smaller one in the material; x =
  // 35 is 5 off. At z = 60 the point is still on the endless cylinder but past the face's end at z
  // = 40: the face answers 0 and its base surface answers 1. One face that holds the point is
  // enough, at whatever place in the stack.
  const Case cases[] = {
      {"on the hole's face", {40, 30, 20}, {faces.holeCopy}, 1},
      {"within t2 of it, in the hole", {40 + t2 / 2, 30, 20}, {faces.holeCopy}, 1},
      {"2 t2 off it, in the hole", {40 + 2 * t2, 30, 20}, {faces.holeCopy}, 0},
      {"off it, in the material", {35, 30, 20}, {faces.holeCopy}, 0},
      {"on the hole's base surface only, beyond its face", {40, 30, 60}, {faces.holeCopy}, 0},
      {"on the second face of the stack", {50, 5, 40}, {faces.holeCopy, faces.topCopy}, 1},
      {"on a face of the solid", {50, 5, 40}, {faces.top}, 1},
      {"on a base surface", {40, 30, 60}, {m.baseSurface(holeFace)}, 1},
      {"an empty stack", {40, 30, 20}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Id at = point(c.at);
    std::int32_t stack = stackOf(c.faces);
    // The stack is passed by reference, so its number is kept here to show that the call did not
    // change it.
    const std::int32_t given = stack;
    std::int32_t answer = 1, w1 = -1, w2 = -1;
    // Read after the point and the stack are made, so equality after the call covers the service
    // alone.
    const auto ledger = host.ledger();
    EXPECT_EQ(t3gvons(mh, at, 0, stack, answer, w1, w2, err), 0) << err;
    EXPECT_EQ(answer, c.answer);
    // Both words start at -1. Their bitwise or is 0 only if both were set to 0.
    EXPECT_EQ(w1 | w2, 0);
    EXPECT_EQ(stack, given) << "the stack stays the caller's";
    EXPECT_EQ(host.ledger(), ledger) << "nothing made, nothing freed";
    // Comes last, after the ledger comparison, and shows that the items and their order outlived
    // the call.
    EXPECT_EQ(takeStack(host, stack), c.faces) << "the stack as it was";
  }
}

TEST_F(LeaderGeometry, APointOnFacesRefusesBadInputWithAClearCode) {
  const Id at = point({40, 30, 20});
  const Id erased = erasedElement();
  const Id shapelessFace = m.create(model::type::kFace, 0);
  std::int32_t wide = 0;
  // A live stack with a wrong item size. It must be told apart from a bad handle, hence the code
  // of its own, kNotAFaceStack.
  ASSERT_EQ(gusini(8, wide, err), 0);
  const std::int32_t freed = stackOf({faces.holeCopy});
  // The number is kept after the stack is freed. The table below makes further stacks, so its case
  // also needs this number not to be given to one of them.
  host.freeStack(freed);
  struct Case {
    const char* name;
    std::int32_t model;
    Id element;
    std::int32_t stack;
    std::int32_t code;
  };
  // Each case that needs a valid stack gets its own, made while the table is built and so before
  // the snapshot and the ledger readings. The items are checked too: an id of 0, an erased
  // element, a line and a face without shape each stop the call with their own code.
  const Case cases[] = {
      {"a point element that is a face", mh, faces.holeCopy, stackOf({faces.holeCopy}),
       code::kBadArgument},
      {"point 0", mh, 0, stackOf({faces.holeCopy}), code::kNoElement},
      {"an erased point", mh, erased, stackOf({faces.holeCopy}), code::kNoElement},
      {"stack 0", mh, at, 0, code::kBadHandle},
      {"a freed stack", mh, at, freed, code::kBadHandle},
      {"a stack of 8-byte items", mh, at, wide, code::kNotAFaceStack},
      {"an item 0", mh, at, stackOf({0}), code::kNoElement},
      {"an erased item", mh, at, stackOf({erased}), code::kNoElement},
      {"an item that is a line", mh, at, stackOf({line}), code::kBadArgument},
      {"a face the kernel holds no shape for", mh, at, stackOf({shapelessFace}), code::kNoShape},
      {"a model that is none", kNoModel, at, stackOf({faces.holeCopy}), code::kBadModel},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t stack = c.stack, answer = 1, w1 = -1, w2 = -1;
    const auto ledger = host.ledger();
    err = 0;
    EXPECT_EQ(t3gvons(c.model, c.element, 0, stack, answer, w1, w2, err), 1);
    EXPECT_EQ(err, c.code);
    // The answer starts at 1 and the words at -1, so a refused call must have set all three to 0.
    EXPECT_EQ(answer | w1 | w2, 0);
    EXPECT_EQ(stack, c.stack) << "left as it is";
    EXPECT_EQ(host.ledger(), ledger);
  }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

// --- sksbpl -------------------------------------------------------------------------------------

TEST_F(LeaderGeometry, TheFootOnASurfaceIsANewPointWithTheSurfacesNormal) {
  // The two working elements follow different rules. Mode 0 turns its plane to the face's outward
  // side, giving -x; mode 2 keeps the surface's own normal and reports the orientation in a
  // separate word, so the foot on the hole's copy has +y, away from the axis.
  const Working planar = working(faces.part.oppositeFace, 0);
  const Working copy = working(holeFace, 2);
  struct Case {
    const char* name;
    Id element;
    Vec3 from, foot, normal;
  };
  // From (50, 35, 50) the straight drop onto z = 40 lands at (50, 35, 40), in the hole and off the
  // face. The foot is then the nearest point of the bounded face, (50, 40, 40) on the rim. The
  // sense a skin records for its face does not change the normal.
  const Case cases[] = {
      {"a free plane (type 4)", plane, {5, 7, 100}, {5, 7, 40}, kZ},
      {"a planar working element (type 4), its face reversed: its U x V",
       planar.element,
       {-10, 20, 10},
       {0, 20, 10},
       kMinusX},
      {"a base surface (type 5)", m.baseSurface(holeFace), {50, 35, 100}, {50, 40, 100}, kY},
      {"gcwksc's copy of the hole (type 5), held reversed",
       copy.element,
       {50, 35, 20},
       {50, 40, 20},
       kY},
      {"a face (type 6) over the hole", faces.holeCopy, {50, 33, 20}, {50, 40, 20}, kY},
      {"a face (type 6), the point off its bounds", faces.topCopy, {50, 35, 50}, {50, 40, 40}, kZ},
      {"a skin (type 13): its first face", faces.skin, {110, 30, 20}, {100, 30, 20}, kX},
      {"a skin recording its face reversed: the normal not turned",
       faces.reversedSkin,
       {50, 5, 45},
       {50, 5, 40},
       kZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Id from = point(c.from);
    const Foot f = foot(c.element, from);
    // Stops the test here, because the lines below look the foot up and use the element found.
    ASSERT_NE(f.foot, 0);
    EXPECT_NE(f.foot, from);
    EXPECT_EQ(m.find(f.foot)->type, model::type::kPoint);
    EXPECT_FALSE(m.find(f.foot)->temporary()) << "permanent without gictem";
    EXPECT_TRUE(near(xyz(f.foot), c.foot, kEps)) << show(xyz(f.foot));
    EXPECT_TRUE(near(f.normal, c.normal, kEps)) << show(f.normal);
    // A new foot is the caller's to erase, and each case erases its own.
    ASSERT_EQ(gidelt(mh, f.foot, err), 0);
  }
}

TEST_F(LeaderGeometry, APointOnTheSurfaceWithinT2IsItsOwnFoot) {
  const double t2 = m.tolerances[1];
  struct Case {
    const char* name;
    Id element;
    Vec3 from;
  };
  const Case cases[] = {
      {"on a plane", plane, {5, 7, 40}},
      {"t2 / 2 above a plane", plane, {5, 7, 40 + t2 / 2}},
      {"on the hole's face", faces.holeCopy, {40, 30, 20}},
      {"within t2 of a skin's first face", faces.skin, {100 + t2 / 2, 30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Id from = point(c.from);
    // Read after `from` is made, so an unchanged last id means that the service created nothing.
    const Id last = m.lastId();
    const auto ledger = host.ledger();
    const Foot f = foot(c.element, from);
    EXPECT_EQ(f.foot, from);
    EXPECT_EQ(m.lastId(), last) << "nothing made";
    EXPECT_EQ(host.ledger(), ledger);
    // The normal is answered even when no point is made, so a caller can use it without asking
    // which of the two happened.
    EXPECT_NEAR(vec::length(f.normal), 1, kEps);
  }
  // 2 t2 off the plane: a foot of its own.
  const Id off = point({5, 7, 40 + 2 * t2});
  // At 2 t2 the point no longer counts as on the plane, so a new point is made and set down
  // exactly at z = 40.
  const Foot f = foot(plane, off);
  EXPECT_NE(f.foot, off);
  EXPECT_TRUE(near(xyz(f.foot), {5, 7, 40}, kEps));
}

TEST_F(LeaderGeometry, TheFootIsInTheCurrentSetAndUsesUpAPendingGictem) {
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  // The flag is set before the call's own input point is made by the kernel. The foot must still
  // come out temporary, so making that input must not use the flag up.
  ASSERT_EQ(gictem(err), 0);
  const Foot f = foot(plane, point({1, 1, 50}));
  EXPECT_EQ(owningSet(f.foot), set.set);
  EXPECT_TRUE(m.find(f.foot)->temporary()) << "temporary after gictem";
  const double origin[3] = {0, 0, 0};
  Id next = 0;
  // giwpt makes the next element and so serves as a probe: were the flag still pending, this point
  // would be temporary.
  ASSERT_EQ(giwpt(mh, origin, next, err), 0);
  EXPECT_FALSE(m.find(next)->temporary()) << "the pending flag was used up";
  // The point its own foot uses the flag up too, and stays as it was.
  const Id on = point({1, 1, 40});
  // The point on the plane exists before the flag is set. Nothing is made by the call, yet the
  // flag must be gone afterwards, or it would fall on some later element the caller meant to be
  // permanent.
  ASSERT_EQ(gictem(err), 0);
  EXPECT_EQ(foot(plane, on).foot, on);
  EXPECT_FALSE(m.find(on)->temporary());
  ASSERT_EQ(giwpt(mh, origin, next, err), 0);
  EXPECT_FALSE(m.find(next)->temporary()) << "the pending flag was used up";
}

TEST_F(LeaderGeometry, TheFootRefusesBadInputWithAClearCode) {
  const Id from = point({1, 2, 3});
  const Id erased = erasedElement();
  const Id emptySkin = fx::addSkinOfSenses(m, {});
  // Of a type sksbpl accepts, so it passes the type check and is refused only when the kernel's
  // shape is needed.
  const Id shapelessSurface = m.create(model::type::kSurface, 0);
  struct Case {
    const char* name;
    Id element, point;
    std::int32_t code;
  };
  // sksbpl takes no model argument, so this table has no case for a bad model. Point 0 is refused
  // here, unlike in t3gwnem, where it asks for a reference point. A solid's own face, type 36, is
  // refused as well, although t3gwnem accepts it.
  const Case cases[] = {
      {"element 0", 0, from, code::kNoElement},
      {"an erased element", erased, from, code::kNoElement},
      {"a line", line, from, code::kNotASurface},
      {"a point", from, from, code::kNotASurface},
      {"a face of a solid (type 36)", faces.top, from, code::kNotASurface},
      {"a point argument that is a plane", plane, plane, code::kBadArgument},
      {"point 0", plane, 0, code::kNoElement},
      {"a skin without a live face", emptySkin, from, code::kEmptySkin},
      {"a surface the kernel holds no shape for", shapelessSurface, from, code::kNoShape},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t made = -1;
    double normal[3] = {-1, -1, -1};
    err = 0;
    EXPECT_EQ(sksbpl(c.element, c.point, made, normal, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(normal[0], 0);
    EXPECT_EQ(normal[1], 0);
    EXPECT_EQ(normal[2], 0);
  }
  // A null normal is refused even though the element and the point are valid, and the ledger and
  // snapshot below show that no foot was left behind.
  std::int32_t made = -1;
  EXPECT_EQ(sksbpl(plane, from, made, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(host.ledger(), ledger);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

// --- t3grskf ------------------------------------------------------------------------------------

TEST_F(LeaderGeometry, TheSkinOfAFaceIsTheOneThatCarriesIt) {
  // Made after the fixture's skins and recording the same face with the opposite sense, so topCopy
  // lies in two skins at once. The first of them must answer until it is erased.
  const Id later = fx::addSkinOfSenses(m, {{faces.topCopy, -1}});
  struct Case {
    const char* name;
    Id face, skin;
  };
  // Being in no skin is a valid answer, not an error: the call returns 0 and the skin is 0. Faces
  // of both types are accepted.
  const Case cases[] = {
      {"a face at position 1", faces.sideCopy, faces.skin},
      {"a face at position 2, in a later skin too: the first", faces.topCopy, faces.skin},
      {"a face recorded reversed", faces.reversedTop, faces.reversedSkin},
      {"a face (type 6) outside every skin", faces.holeCopy, 0},
      {"a face of the solid outside every skin", faces.top, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t skin = -1;
    EXPECT_EQ(t3grskf(mh, c.face, skin, err), 0) << err;
    EXPECT_EQ(skin, c.skin);
  }
  std::int32_t skin = -1;
  // With the first skin gone the same question must find the later one. The answer therefore has
  // to follow the model as it stands at each call.
  ASSERT_TRUE(m.erase(faces.skin));
  EXPECT_EQ(t3grskf(mh, faces.topCopy, skin, err), 0);
  EXPECT_EQ(skin, later) << "the skin left";
  // Replaces the whole face list, so topCopy drops out of the skin and sideCopy comes in. Both
  // directions are asked: the old face finds 0, the new one finds this skin.
  ASSERT_TRUE(m.setSkinFaces(later, {{faces.sideCopy, 1}}));
  EXPECT_EQ(t3grskf(mh, faces.topCopy, skin, err), 0);
  EXPECT_EQ(skin, 0) << "no longer carried";
  EXPECT_EQ(t3grskf(mh, faces.sideCopy, skin, err), 0);
  EXPECT_EQ(skin, later);
}

TEST_F(LeaderGeometry, TheSkinOfAFaceRefusesBadInputWithAClearCode) {
  struct Case {
    const char* name;
    std::int32_t model;
    Id face;
    std::int32_t code;
  };
  // Elements that are not there give kNoElement, and live ones that are not faces give
  // kBadArgument. The skin itself is among the latter, since the service goes from face to skin
  // and not the other way.
  const Case cases[] = {
      {"face 0", mh, 0, code::kNoElement},
      {"an erased face", mh, erasedElement(), code::kNoElement},
      {"a skin", mh, faces.skin, code::kBadArgument},
      {"a line", mh, line, code::kBadArgument},
      {"a model that is none", kNoModel, faces.topCopy, code::kBadModel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t skin = -1;
    err = 0;
    EXPECT_EQ(t3grskf(c.model, c.face, skin, err), 1);
    EXPECT_EQ(err, c.code);
    // The skin is 0 here as well as for a face in no skin, so only the return value and the code
    // tell a refusal from that answer.
    EXPECT_EQ(skin, 0);
  }
}

// --- gcwksc mode 2 ------------------------------------------------------------------------------

TEST_F(LeaderGeometry, TheCopyOfAFaceIsATemporarySurfaceWithTheFacesOrientation) {
  // A current set is needed so that the copy's membership can be checked below.
  const fx::ToleranceSet set = fx::addToleranceSet(m, 100, {});
  ASSERT_TRUE(fx::setCurrentSet(m, set.set));
  struct Case {
    const char* name;
    Id face;
    std::int32_t orientation;
    geometry::SurfaceKind kind;
  };
  // The orientation is -1 exactly for the faces the solid holds reversed. It is reported beside
  // the surface and not worked into it, so whoever uses the copy has to apply it.
  const Case cases[] = {
      {"the top face, held as it lies", faces.top, 1, geometry::SurfaceKind::Plane},
      {"the side face x = 100", faces.part.sideFace, 1, geometry::SurfaceKind::Plane},
      {"the face x = 0, held reversed", faces.part.oppositeFace, -1, geometry::SurfaceKind::Plane},
      {"the bottom face, held reversed", faces.bottom, -1, geometry::SurfaceKind::Plane},
      {"the hole's face, held reversed", holeFace, -1, geometry::SurfaceKind::Cylinder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Working w = working(c.face, 2);
    // The element is looked up and used right below, so the test stops if none was made.
    ASSERT_NE(w.element, 0);
    const model::Element* e = m.find(w.element);
    EXPECT_EQ(e->type, model::type::kSurface);
    EXPECT_TRUE(e->temporary()) << "temporary without gictem";
    EXPECT_EQ(owningSet(w.element), set.set);
    EXPECT_EQ(w.word5, c.orientation);
    EXPECT_EQ(w.word6, 0);
    EXPECT_EQ(kernel.surfaceKind(w.element).value, c.kind);
    // On the face's bounded shape: as far from a point as the face is.
    const Vec3 far{500, -300, 700};
    // Only a copy with the face's bounds is as far from this point as the face is. An endless
    // plane through the top face, for instance, would be 700 - 40 = 660 away, while the bounded
    // face ends at x = 100 and y = 0 and so is farther.
    EXPECT_NEAR(kernel.nearest(w.element, far).value.distance,
                kernel.nearest(c.face, far).value.distance, kEps);
    // Its surface's normal turned by the orientation is the face's outward normal.
    if (c.kind == geometry::SurfaceKind::Plane) {
      // Done for planes only, where one normal holds for the whole face and can be compared at
      // whatever foot is found.
      const Foot f = foot(w.element, point(far));
      // For the face x = 0 the foot's normal is +x; times the orientation -1 it is -x, the outward
      // normal the kernel gives for the face. For x = 100 the orientation is 1 and +x stays.
      EXPECT_TRUE(
          near(vec::scaled(f.normal, c.orientation), kernel.plane(c.face).value.normal, kEps))
          << show(f.normal);
    }
    ASSERT_EQ(gidelt(mh, w.element, err), 0) << "the caller erases it";
    EXPECT_FALSE(kernel.knows(w.element));
    EXPECT_TRUE(kernel.knows(c.face)) << "the face stays";
  }
}

TEST_F(LeaderGeometry, TheCopyOfAFaceRefusesBadInputWithAClearCode) {
  // Created as a solid's face, the type mode 2 accepts, so the refusal comes from the lack of a
  // shape and not from the type.
  const Id shapelessFace = m.create(model::type::kSolidFace, 0);
  struct Case {
    const char* name;
    Id element;
    std::int32_t mode;
    std::int32_t code;
  };
  // Mode 2 takes only the solid's own faces: the face copy of type 6 and the base surface are both
  // refused as arguments. The mode is checked as well, shown with a face that is otherwise valid.
  const Case cases[] = {
      {"a face (type 6)", faces.holeCopy, 2, code::kBadArgument},
      {"a base surface", m.baseSurface(holeFace), 2, code::kBadArgument},
      {"element 0", 0, 2, code::kNoElement},
      {"a face of a solid the kernel holds no shape for", shapelessFace, 2, code::kNoShape},
      {"mode 3", holeFace, 3, code::kBadArgument},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t out = -1, w5 = -1, w6 = -1;
    err = 0;
    EXPECT_EQ(gcwksc(mh, c.element, c.mode, out, w5, w6, err), 1);
    EXPECT_EQ(err, c.code);
    // All three outputs start at -1, so an or of 0 means that each was cleared.
    EXPECT_EQ(out | w5 | w6, 0);
  }
  EXPECT_EQ(host.ledger(), ledger);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

}  // namespace
}  // namespace minihost::svc
