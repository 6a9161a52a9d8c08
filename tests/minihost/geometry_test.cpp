// The host's geometry layer: solids made by the kernel, their elements in the model, face queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/model/model.hpp"

namespace minihost::geometry {
namespace {

using model::Id;

// Absolute tolerance per coordinate or size. The checks on curved areas, on the faces of the box
// with a hole and on the distance from the hole use a wider 1e-6 or 1e-7.
constexpr double kEps = 1e-9;
// Three different coordinates here and three different sizes below, so a swapped axis changes an
// expected value: the side areas are 600, 300 and 200.
constexpr Vec3 kOrigin{1.0, 2.0, 3.0};
constexpr double kDx = 10.0, kDy = 20.0, kDz = 30.0;

// Each axis is compared on its own with a strict bound. A NaN in any component makes its
// comparison false, so such a vector is near nothing, not even itself.
bool near(Vec3 a, Vec3 b, double eps = kEps) {
  return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

std::string show(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Status names in failure messages.
#define EXPECT_STATUS(result, expected) EXPECT_EQ(statusName((result).status), statusName(expected))

// A test makes a solid with the kernel, hands the result to add, which puts it into the set, and
// then queries the kernel by the ids it gets back. Members are built in declaration order, so the
// model must stand before the kernel that is constructed from it, and the set after the model that
// creates it. Each test has a fixture of its own, so nothing carries over from one to the next.
class Geometry : public ::testing::Test {
 protected:
  model::Model model{1};
  Kernel kernel{model};
  // Created before any solid, so the ids of the first solid added follow directly on this one.
  Id set = model.create(model::type::kSet, 0);

  // Takes the whole result, not the bare handle, so a failed make is reported here. Neither check
  // ends the test: after a failure the caller gets whatever value the result carries, so a test
  // that indexes the lists depends on the solid having been added.
  SolidElements add(Result<SolidHandle> made) {
    EXPECT_STATUS(made, Status::Ok);
    const Result<SolidElements> r = kernel.addToModel(model, set, made.value);
    EXPECT_STATUS(r, Status::Ok);
    return r.value;
  }

  // A 10 x 20 x 30 box at (1, 2, 3).
  SolidElements box() { return add(kernel.makeBox(kOrigin, kDx, kDy, kDz)); }

  // The face among `faces` whose outward normal is `n`; 0 when there is none.
  Id faceFacing(const std::vector<Id>& faces, Vec3 n) {
    for (Id f : faces) {
      const Result<PlaneFace> p = kernel.plane(f);
      // The ok check skips a cylinder, for which plane answers WrongKind, so a face list that
      // includes a hole can be passed. The normals of a box all differ, so the first match is the
      // only one.
      if (p.ok() && near(p.value.normal, n)) return f;
    }
    // Zero can stand for "none" because the kernel knows no element by that id, so a query made
    // with it by mistake answers NotFound.
    return 0;
  }
};

// The six outward normals of a box, with the face's area and the size between it and its
// opposite face.
struct BoxSide {
  const char* name;
  // Unit length and pointing out of the material, since faceFacing compares it component by
  // component with the normal the kernel gives.
  Vec3 normal;
  // Holds only for the box of kDx, kDy and kDz. The test with the hole takes just the names and
  // normals from this table and works out its own areas.
  double area;
  double across;
};
// clang-format off
constexpr BoxSide kBoxSides[] = {
    {"+x", {1, 0, 0}, kDy * kDz, kDx}, {"-x", {-1, 0, 0}, kDy * kDz, kDx},
    {"+y", {0, 1, 0}, kDx * kDz, kDy}, {"-y", {0, -1, 0}, kDx * kDz, kDy},
    {"+z", {0, 0, 1}, kDx * kDy, kDz}, {"-z", {0, 0, -1}, kDx * kDy, kDz},
};
// clang-format on

TEST_F(Geometry, BoxBecomesSolidSixFacesTwelveEdgesEightVerticesWithTheModelsIds) {
  const SolidElements b = box();
  ASSERT_EQ(b.faces.size(), 6u);
  ASSERT_EQ(b.edges.size(), 12u);
  ASSERT_EQ(b.vertices.size(), 8u);

  // Ids as the model handed them out: the solid, then faces, edges and vertices.
  std::vector<Id> ids{b.solid};
  for (const auto* list : {&b.faces, &b.edges, &b.vertices})
    ids.insert(ids.end(), list->begin(), list->end());
  // The ids must run on without a gap. Were the set 1, the solid would be 2, the faces 3 to 8, the
  // edges 9 to 20 and the vertices 21 to 28.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], set + 1 + static_cast<Id>(i));
  // Nothing else was created along the way: the last vertex is the newest element in the model.
  EXPECT_EQ(model.lastId(), ids.back());

  struct Expected {
    const std::vector<Id>* ids;
    std::int32_t type, subtype;
  };
  // A named vector because Expected keeps only a pointer to its list, which has to outlive the
  // loop below.
  const std::vector<Id> solid{b.solid};
  for (const Expected& e :
       {Expected{&solid, kSolidType, kSolidSubtype}, Expected{&b.faces, kFaceType, 0},
        Expected{&b.edges, kEdgeType, 0}, Expected{&b.vertices, kVertexType, kVertexSubtype}}) {
    for (Id id : *e.ids) {
      const model::Element* el = model.find(id);
      // Asserted, since the lines below dereference the element.
      ASSERT_NE(el, nullptr) << id;
      EXPECT_EQ(el->type, e.type) << id;
      EXPECT_EQ(el->subtype, e.subtype) << id;
      EXPECT_EQ(el->set(), set) << id;
      EXPECT_TRUE(kernel.knows(id)) << id;
    }
  }

  // The vertices' geometry: the eight corners, each once.
  std::set<std::tuple<double, double, double>> corners;
  for (Id v : b.vertices) {
    const std::vector<double>& g = model.find(v)->geometry();
    ASSERT_EQ(g.size(), 3u);
    // The set drops repeats, so eight vertices fill it with eight corners only if no two of them
    // coincide.
    corners.insert({g[0], g[1], g[2]});
  }
  std::set<std::tuple<double, double, double>> expected;
  for (double x : {kOrigin.x, kOrigin.x + kDx})
    for (double y : {kOrigin.y, kOrigin.y + kDy})
      for (double z : {kOrigin.z, kOrigin.z + kDz}) expected.insert({x, y, z});
  // Compared exactly, without a tolerance. The coordinates are small whole numbers (1 or 11, 2 or
  // 22, 3 or 33) that a double holds exactly, and the kernel has to return just those.
  EXPECT_EQ(corners, expected);
}

TEST_F(Geometry, BoxFacesArePlanesOfFourEdgesOnTheBox) {
  const SolidElements b = box();
  const std::set<Id> solidEdges(b.edges.begin(), b.edges.end());
  for (Id f : b.faces) {
    const Result<SurfaceKind> kind = kernel.surfaceKind(f);
    EXPECT_STATUS(kind, Status::Ok);
    EXPECT_EQ(kind.value, SurfaceKind::Plane) << f;

    const Result<std::vector<Id>> edges = kernel.edgesOf(f);
    EXPECT_STATUS(edges, Status::Ok);
    EXPECT_EQ(edges.value.size(), 4u) << f;
    // A face must answer with the ids the solid was given, not with new ones. The six faces name
    // 24 edges in total, all drawn from the same 12 ids.
    for (Id e : edges.value) EXPECT_TRUE(solidEdges.count(e)) << "face " << f << " edge " << e;

    const Result<Id> solid = kernel.solidOf(f);
    EXPECT_STATUS(solid, Status::Ok);
    EXPECT_EQ(solid.value, b.solid);
  }
  const Result<std::vector<Id>> faces = kernel.facesOf(b.solid);
  EXPECT_STATUS(faces, Status::Ok);
  // Compares the order too: facesOf lists the faces as addToModel returned them.
  EXPECT_EQ(faces.value, b.faces);
}

TEST_F(Geometry, BoxSidesFaceOutAlongTheAxesAtTheirAreaAndSizeApart) {
  const SolidElements b = box();
  std::set<Id> seen;
  for (const BoxSide& side : kBoxSides) {
    SCOPED_TRACE(side.name);
    const Id f = faceFacing(b.faces, side.normal);
    ASSERT_NE(f, 0) << "no face facing " << show(side.normal);
    seen.insert(f);

    // The point lies on the side's plane: the corner (origin or far corner) it holds.
    const Vec3 p = kernel.plane(f).value.point;
    // A side's normal has a single component of 1 or -1, so the sum is positive exactly for the
    // three sides through the far corner (11, 22, 33).
    const bool far = side.normal.x + side.normal.y + side.normal.z > 0;
    const Vec3 corner = far ? Vec3{kOrigin.x + kDx, kOrigin.y + kDy, kOrigin.z + kDz} : kOrigin;
    // The signed distance from the corner to the point along the normal. The kernel may give any
    // point of the plane: for +y only p.y - 22 counts, and the other two terms vanish.
    const double offset = (p.x - corner.x) * side.normal.x + (p.y - corner.y) * side.normal.y +
                          (p.z - corner.z) * side.normal.z;
    EXPECT_NEAR(offset, 0.0, kEps);

    const Result<double> area = kernel.area(f);
    EXPECT_STATUS(area, Status::Ok);
    EXPECT_NEAR(area.value, side.area, kEps);

    // Negating a zero component gives -0.0, which does no harm because near looks at differences.
    const Id opposite = faceFacing(b.faces, {-side.normal.x, -side.normal.y, -side.normal.z});
    ASSERT_NE(opposite, 0);
    const Result<bool> parallel = kernel.parallel(f, opposite);
    EXPECT_STATUS(parallel, Status::Ok);
    EXPECT_TRUE(parallel.value);
    const Result<double> apart = kernel.distance(f, opposite);
    EXPECT_STATUS(apart, Status::Ok);
    EXPECT_NEAR(apart.value, side.across, kEps);

    // Every other face is adjacent: not parallel, touching.
    for (Id g : b.faces) {
      if (g == f || g == opposite) continue;
      const Result<bool> crossing = kernel.parallel(f, g);
      EXPECT_STATUS(crossing, Status::Ok);
      EXPECT_FALSE(crossing.value) << g;
      // Any two sides of a box that are not opposite share an edge, so their distance is zero.
      EXPECT_NEAR(kernel.distance(f, g).value, 0.0, kEps) << g;
    }
  }
  // Six normals led to six different faces, so no face answered for two sides.
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(Geometry, BoxWithHoleHasSixPlanesAndOneCylinderOfTheHole) {
  const double dx = 40, dy = 30, dz = 10, r = 4;
  // Away from the middle of the box and different in x and y, so a swapped or centred axis shows
  // in the checks below.
  const Vec3 axisAt{15, 12, 0};  // the axis runs along z through it
  const SolidElements b = add(kernel.makeBoxWithHole({0, 0, 0}, dx, dy, dz, axisAt, r));
  ASSERT_EQ(b.faces.size(), 7u);

  std::vector<Id> cylinders, planes;
  for (Id f : b.faces) {
    const Result<SurfaceKind> kind = kernel.surfaceKind(f);
    EXPECT_STATUS(kind, Status::Ok);
    (kind.value == SurfaceKind::Cylinder ? cylinders : planes).push_back(f);
  }
  ASSERT_EQ(cylinders.size(), 1u);
  // This list takes whatever is not a cylinder. That all six really are planes follows further
  // down, where faceFacing has to find one for each of the six normals.
  ASSERT_EQ(planes.size(), 6u);
  const Id hole = cylinders[0];

  const Result<CylinderFace> c = kernel.cylinder(hole);
  EXPECT_STATUS(c, Status::Ok);
  EXPECT_NEAR(c.value.radius, r, kEps);
  EXPECT_TRUE(c.value.hole);  // the box's material lies outside it
  // The sign is left open: the axis may run up or down.
  EXPECT_NEAR(std::abs(c.value.axisDirection.z), 1.0, kEps);
  // The point is expected halfway up the hole, at (15, 12, 5), although the solid was made with an
  // axis point at z = 0.
  EXPECT_TRUE(near(c.value.axisPoint, {axisAt.x, axisAt.y, dz / 2})) << show(c.value.axisPoint);
  EXPECT_NEAR(kernel.area(hole).value, 2 * std::numbers::pi * r * dz, 1e-6);
  EXPECT_EQ(kernel.solidOf(hole).value, b.solid);

  // Nearest side: x = 0, at 15 - 4 from the hole.
  EXPECT_NEAR(kernel.distance(hole, faceFacing(planes, {-1, 0, 0})).value, axisAt.x - r, 1e-7);

  // Top and bottom lose the hole's disc and gain its circle as a fifth edge; the sides keep theirs.
  for (const BoxSide& side : kBoxSides) {
    SCOPED_TRACE(side.name);
    const Id f = faceFacing(planes, side.normal);
    ASSERT_NE(f, 0);
    const bool capped = side.normal.z != 0;
    // The full side before the hole is taken off. A side facing x measures 30 by 10, so 300; top
    // and bottom measure 40 by 30 less a disc of radius 4, 1200 - 50.27, about 1149.73.
    const double sideArea = side.normal.x != 0 ? dy * dz : side.normal.y != 0 ? dx * dz : dx * dy;
    EXPECT_NEAR(kernel.area(f).value, capped ? sideArea - std::numbers::pi * r * r : sideArea,
                1e-6);
    EXPECT_EQ(kernel.edgesOf(f).value.size(), capped ? 5u : 4u);
  }
}

// A box's edges are lines along the axes; the hole adds its two circles and its seam, a line.
TEST_F(Geometry, EdgesAreLinesAlongTheBoxAndCirclesAroundTheHole) {
  const Vec3 axisAt{15, 12, 0};
  const SolidElements b = add(kernel.makeBoxWithHole({0, 0, 0}, 40, 30, 10, axisAt, 4));
  std::vector<Vec3> centres;
  int lines = 0;
  for (Id e : b.edges) {
    const Result<CurveFeature> c = kernel.curve(e);
    EXPECT_STATUS(c, Status::Ok);
    const Vec3 d = c.value.direction;
    // For a unit vector this sum is 1 only along an axis; a diagonal such as (0.71, 0.71, 0) gives
    // about 1.41.
    EXPECT_NEAR(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 1.0, kEps) << show(d);
    if (c.value.kind == CurveKind::Line) {
      ++lines;
    } else {
      EXPECT_EQ(c.value.kind, CurveKind::Circle);
      EXPECT_NEAR(std::abs(d.z), 1.0, kEps) << "normal to the circle's plane";
      centres.push_back(c.value.point);
    }
  }
  // The twelve edges of the box and the seam of the hole.
  EXPECT_EQ(lines, 13);
  ASSERT_EQ(centres.size(), 2u);
  // The order of the edges is not relied on, so the centres are sorted by height: the bottom
  // circle at z = 0 first, the top one at z = 10 second.
  std::sort(centres.begin(), centres.end(), [](Vec3 p, Vec3 q) { return p.z < q.z; });
  EXPECT_TRUE(near(centres[0], axisAt)) << show(centres[0]);
  EXPECT_TRUE(near(centres[1], {axisAt.x, axisAt.y, 10})) << show(centres[1]);
}

// The areas of curved faces other than a cylinder's; each answer is the same when asked again.
TEST_F(Geometry, SphereAndConeFacesHaveTheirAreas) {
  const double r = 5, r1 = 4, r2 = 1.5, h = 7;
  // Length of the cone's side from rim to rim: sqrt(49 + 6.25), about 7.43. With the two discs the
  // whole surface comes to about 185.77.
  const double slant = std::sqrt(h * h + (r1 - r2) * (r1 - r2));
  struct Case {
    const char* name;
    // Both solids are made while the table is built and added later in the loop, so the cone's
    // handle has to stay good while the sphere goes into the model.
    Result<SolidHandle> made;
    double areas;  // of all its faces
  };
  const Case cases[] = {
      {"sphere", kernel.makeSphere({1, 2, 3}, r), 4 * std::numbers::pi * r * r},
      {"cone", kernel.makeCone({1, 2, 3}, r1, r2, h),
       std::numbers::pi * ((r1 + r2) * slant + r1 * r1 + r2 * r2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double sum = 0;
    // faces is a data member of the returned value, so the loop's reference to it keeps the whole
    // temporary alive until the loop ends. The areas are summed, so the test does not fix how many
    // faces a surface is split into.
    for (Id f : add(c.made).faces) {
      const Result<double> area = kernel.area(f);
      EXPECT_STATUS(area, Status::Ok);
      // Exact equality on purpose: the second answer must be the same double, not merely a close
      // one.
      EXPECT_EQ(kernel.area(f).value, area.value);
      sum += area.value;
    }
    EXPECT_NEAR(sum, c.areas, 1e-6);
  }
}

// What the kernel answered for an element goes with the element; the others answer as before.
TEST_F(Geometry, KeptAnswersLeaveWithTheirElement) {
  const SolidElements b = add(kernel.makeBoxWithHole({0, 0, 0}, 40, 30, 10, {15, 12, 0}, 4));
  // Two faces and two edges: one of each is erased, and the other shows whether the erasure took
  // too much with it.
  const Id face = b.faces[0], otherFace = b.faces[1], edge = b.edges[0], otherEdge = b.edges[1];
  // Flattens the answers to one vector of doubles, so a single exact comparison covers them all.
  const auto answers = [&](Id f) {
    const Result<SurfaceFeature> feature = kernel.feature(f);
    const Result<PlaneFace> plane = kernel.plane(f);
    return std::vector<double>{static_cast<double>(kernel.surfaceKind(f).value),
                               kernel.area(f).value,
                               feature.value.point.x,
                               feature.value.direction.z,
                               plane.value.point.x,
                               plane.value.normal.z};
  };
  const std::vector<double> before = answers(otherFace);
  const CurveFeature curve = kernel.curve(otherEdge).value;
  // Asks about the edge and the face while they are still there, so that the kernel has given an
  // answer for each that could wrongly outlive it.
  EXPECT_STATUS(kernel.curve(edge), Status::Ok);
  EXPECT_STATUS(kernel.feature(face), Status::Ok);

  // Erased through the model alone; the kernel is not called, yet must answer NotFound from here
  // on.
  ASSERT_TRUE(model.erase(face));
  ASSERT_TRUE(model.erase(edge));
  EXPECT_STATUS(kernel.curve(edge), Status::NotFound);
  EXPECT_STATUS(kernel.surfaceKind(face), Status::NotFound);
  EXPECT_STATUS(kernel.feature(face), Status::NotFound);
  // One missing face is enough, even though the other one is still known.
  EXPECT_STATUS(kernel.parallel(face, otherFace), Status::NotFound);
  EXPECT_EQ(answers(otherFace), before);
  EXPECT_EQ(kernel.curve(otherEdge).value.point.x, curve.point.x);
  EXPECT_EQ(kernel.curve(otherEdge).value.direction.z, curve.direction.z);
}

TEST_F(Geometry, QueriesOnElementsOfTheWrongKindSayWrongKind) {
  const SolidElements b = add(kernel.makeBoxWithHole({0, 0, 0}, 40, 30, 10, {15, 12, 0}, 4));
  Id hole = 0, plane = 0;
  // The conditional yields one of the two variables itself, and the id is assigned to that one.
  // plane ends up as the last face that is not a cylinder.
  for (Id f : b.faces) (kernel.surfaceKind(f).value == SurfaceKind::Cylinder ? hole : plane) = f;
  ASSERT_NE(hole, 0);
  const Id edge = b.edges[0];

  struct Case {
    const char* name;
    std::function<Status()> query;
  };
  // The elements named here are all live and known to the kernel, which leaves their kind as the
  // only ground for refusal. An unknown id gets NotFound instead, as the next test shows.
  const Case cases[] = {
      {"plane of a cylinder", [&] { return kernel.plane(hole).status; }},
      {"cylinder of a plane", [&] { return kernel.cylinder(plane).status; }},
      {"parallel with a cylinder", [&] { return kernel.parallel(plane, hole).status; }},
      {"surface of an edge", [&] { return kernel.surfaceKind(edge).status; }},
      {"area of a solid", [&] { return kernel.area(b.solid).status; }},
      {"edges of a vertex", [&] { return kernel.edgesOf(b.vertices[0]).status; }},
      {"solid of a solid", [&] { return kernel.solidOf(b.solid).status; }},
      {"faces of a face", [&] { return kernel.facesOf(plane).status; }},
      {"curve of a face", [&] { return kernel.curve(plane).status; }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(statusName(c.query()), statusName(Status::WrongKind)) << c.name;
}

TEST_F(Geometry, ForgottenUnknownAndNoElementsAreNotFound) {
  const SolidElements b = box();
  const Id face = b.faces[2];
  // Stays in the model, as the valid partner in the queries that take two ids.
  const Id other = b.faces[0];
  ASSERT_TRUE(model.erase(face));
  EXPECT_FALSE(kernel.knows(face)) << "the erasure told the kernel";
  EXPECT_FALSE(kernel.forget(face)) << "forgotten twice";

  struct Case {
    const char* name;
    std::function<Status(Id)> query;
  };
  const Case cases[] = {
      {"surfaceKind", [&](Id id) { return kernel.surfaceKind(id).status; }},
      {"plane", [&](Id id) { return kernel.plane(id).status; }},
      {"cylinder", [&](Id id) { return kernel.cylinder(id).status; }},
      {"area", [&](Id id) { return kernel.area(id).status; }},
      {"edgesOf", [&](Id id) { return kernel.edgesOf(id).status; }},
      {"solidOf", [&](Id id) { return kernel.solidOf(id).status; }},
      {"facesOf", [&](Id id) { return kernel.facesOf(id).status; }},
      {"distance from", [&](Id id) { return kernel.distance(id, other).status; }},
      {"distance to", [&](Id id) { return kernel.distance(other, id).status; }},
      {"parallel with", [&](Id id) { return kernel.parallel(other, id).status; }},
      {"curve", [&](Id id) { return kernel.curve(id).status; }},
  };
  // Each query gets an erased id, zero, a negative id and one the model has not handed out. Being
  // unknown counts before being of the wrong kind: facesOf answers NotFound for the erased face,
  // not WrongKind.
  for (const Case& c : cases)
    for (Id id : {face, Id{0}, Id{-1}, model.lastId() + 100})
      EXPECT_EQ(statusName(c.query(id)), statusName(Status::NotFound)) << c.name << " " << id;

  // The solid lists the faces it still has; the rest answer as before.
  std::vector<Id> rest = b.faces;
  rest.erase(std::find(rest.begin(), rest.end(), face));
  EXPECT_EQ(kernel.facesOf(b.solid).value, rest);
  // Erasing a face leaves its edges in place, so a neighbour still has all four of its own.
  EXPECT_EQ(kernel.edgesOf(other).value.size(), 4u);

  // Once the solid goes, its faces have no solid.
  ASSERT_TRUE(model.erase(b.solid));
  EXPECT_FALSE(kernel.knows(b.solid));
  EXPECT_STATUS(kernel.solidOf(other), Status::NotFound);
  // Erasing the solid does not erase its faces: this one keeps its plane and has only lost its
  // owner.
  EXPECT_STATUS(kernel.plane(other), Status::Ok);
}

TEST_F(Geometry, BadSizesHolesAndHandlesAreRefusedAndLeaveTheModelAlone) {
  // Needs cases of its own because every ordered comparison with NaN is false, so a test such as
  // size <= 0 would let it through.
  const double nan = std::nan("");
  struct Case {
    const char* name;
    std::function<Result<SolidHandle>()> make;
  };
  const Case cases[] = {
      {"zero size", [&] { return kernel.makeBox({}, 0, 1, 1); }},
      {"negative size", [&] { return kernel.makeBox({}, 1, -1, 1); }},
      {"nan size", [&] { return kernel.makeBox({}, 1, 1, nan); }},
      {"nan origin",
       [&] {
         return kernel.makeBox({nan, 0, 0}, 1, 1, 1);
       }},
      {"zero radius",
       [&] {
         return kernel.makeBoxWithHole({}, 10, 10, 10, {5, 5, 0}, 0);
       }},
      {"hole off the box",
       [&] {
         return kernel.makeBoxWithHole({}, 10, 10, 10, {20, 5, 0}, 1);
       }},
      {"hole cutting a side",
       [&] {
         // The hole reaches from y = 8.5 to 10.5, past the side at 10, although its axis lies
         // inside the box.
         return kernel.makeBoxWithHole({}, 10, 10, 10, {5, 9.5, 0}, 1);
       }},
      {"hole as wide as the box",
       [&] {
         // The hole reaches from 0 to 10 exactly, so touching the sides is refused as well as
         // crossing them.
         return kernel.makeBoxWithHole({}, 10, 10, 10, {5, 5, 0}, 5);
       }},
  };
  for (const Case& c : cases) {
    const Result<SolidHandle> r = c.make();
    EXPECT_STATUS(r, Status::InvalidArgument) << c.name;
    EXPECT_EQ(r.value.value, 0) << c.name;
  }

  const Result<SolidHandle> made = kernel.makeBox({}, 1, 1, 1);
  EXPECT_STATUS(made, Status::Ok);
  model::Model other{2};
  const Id notASet = model.create(kFaceType, 0);
  // Read after the extra element is created, so any later difference could come only from
  // addToModel.
  const Id before = model.lastId();
  EXPECT_STATUS(kernel.addToModel(model, set, SolidHandle{}), Status::InvalidArgument);
  // One past the only handle given in this test, so it belongs to no solid.
  EXPECT_STATUS(kernel.addToModel(model, set, SolidHandle{made.value.value + 1}),
                Status::InvalidArgument);
  EXPECT_STATUS(kernel.addToModel(model, notASet, made.value), Status::InvalidArgument);
  EXPECT_STATUS(kernel.addToModel(model, before + 1, made.value), Status::InvalidArgument);
  EXPECT_EQ(model.lastId(), before);

  // The same handle still works after the refusals above: a refused call does not use it up. A
  // successful one does, as the next call shows.
  EXPECT_STATUS(kernel.addToModel(model, set, made.value), Status::Ok);
  const Id after = model.lastId();
  EXPECT_STATUS(kernel.addToModel(model, set, made.value), Status::InvalidArgument)
      << "added twice";
  // A handle not yet added, since the first one would be refused for having been used.
  const Result<SolidHandle> second = kernel.makeBox({}, 1, 1, 1);
  EXPECT_STATUS(kernel.addToModel(other, 0, second.value), Status::InvalidArgument)
      << "another model";
  EXPECT_EQ(model.lastId(), after);
  EXPECT_EQ(other.lastId(), 0);
}

TEST_F(Geometry, DistanceBetweenTwoBoxesAndTheirCorners) {
  const SolidElements a = add(kernel.makeBox({0, 0, 0}, 10, 10, 10));
  const SolidElements b = add(kernel.makeBox({15, 0, 0}, 10, 10, 10));
  // The ids of the second solid go on right after the last vertex of the first.
  EXPECT_EQ(b.solid, a.vertices.back() + 1);
  EXPECT_NEAR(kernel.distance(a.solid, b.solid).value, 5.0, kEps);
  // A face belongs to its solid, so the two touch.
  EXPECT_NEAR(kernel.distance(a.solid, a.faces[0]).value, 0.0, kEps);

  // Corner (0,0,0) of the first and (25,10,10) of the second.
  auto vertexAt = [&](const SolidElements& s, Vec3 p) {
    for (Id v : s.vertices) {
      const std::vector<double>& g = model.find(v)->geometry();
      if (near({g[0], g[1], g[2]}, p)) return v;
    }
    // Written as Id so that both returns have one type, which the lambda's deduced return type
    // requires.
    return Id{0};
  };
  const Id from = vertexAt(a, {0, 0, 0});
  const Id to = vertexAt(b, {25, 10, 10});
  ASSERT_NE(from, 0);
  ASSERT_NE(to, 0);
  // The corners are 25, 10 and 10 apart, so sqrt(825), about 28.72.
  EXPECT_NEAR(kernel.distance(from, to).value, std::sqrt(25.0 * 25 + 100 + 100), kEps);
}

}  // namespace
}  // namespace minihost::geometry
