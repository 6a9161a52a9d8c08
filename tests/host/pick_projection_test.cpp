// The projection of a picked position (T3GXPPG) and the elements of an element's intersection
// with a plane (T3GXPGE), called by name on the hole part, the curves about the plane z = 20 and
// the path fixtures: what each hands out, and fault sweeps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/testing/curve_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "minihost/testing/section_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/projection_sweep.hpp"
#include "support/segments.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
constexpr double kEps = 1e-6;

using Pair = std::array<double, 2>;

// What T3GXPPG gave.
struct Found {
  int status = -1;
  std::int32_t err = -1;
  Pair at{-1, -1};
  Pair knee{-1, -1};
  std::int32_t kneeFlag = -1;
  Id point = -1;
  Id support = -1;
};

// The designated elements of the cases.
enum class Designated : std::uint8_t {
  FaceX0,     // the hole part's face x = 0
  HoleFace,   // its cylindrical face
  LineIn,     // a line in the plane z = 20 from (0, 10) to (60, 10)
  SegmentIn,  // a straight type-3 curve in it from (10, 0) to (10, 40)
  ArcIn,      // a quarter arc in it about (50, 30, 20)
  Circle,     // a circle across it, marked 123
  PointIn,
  Skin,       // a skin of the top, hole and side faces
  LevelTwo,   // the face x = 0 of a level-2 solid whose related element is a skin
  PathRoute,  // the side face on the path route, designating a copy of the hole face
};

class ProjectionByName : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    c = fx::addPlaneCurves(host());
    part = fx::addHolePart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  Id designated(Designated d) {
    switch (d) {
      case Designated::FaceX0: return part.oppositeFace;
      case Designated::HoleFace: return part.holeFace;
      case Designated::LineIn: return c.lineIn;
      case Designated::SegmentIn: return c.segmentIn;
      case Designated::ArcIn: return c.arcIn;
      case Designated::Circle: return c.circle;
      case Designated::PointIn: return c.pointIn;
      case Designated::Skin: return fx::addSkinPart(host()).skin;
      case Designated::LevelTwo: return fx::addLevelTwoPart(host(), fx::Related::Skin).designated;
      case Designated::PathRoute: return fx::addPathRoutePart(host()).face;
    }
    return 0;
  }

  Found project(Id element, Pair pick, Pair toward, std::int32_t& err) {
    Found f;
    f.status = module().call<exp::T3GXPPG>(kModel, pick.data(), toward.data(), c.plane, element,
                                           f.at.data(), f.knee.data(), f.kneeFlag, f.point,
                                           f.support, err);
    f.err = err;
    return f;
  }
  int section(Id element, Id plane, std::int32_t& count, std::int32_t& stack, std::int32_t& err) {
    return module().call<exp::T3GXPGE>(kModel, plane, element, count, stack, err);
  }

  Ends endsOf(Id line) { return segmentEnds(recordOf(line)); }

  fx::PlaneCurves c;
  fx::HolePart part;
};

// A pick projected onto the box's face x = 0 through the plane z = 20 ends on the face's
// section, the segment from (0, 0, 20) to (0, 60, 20), which is support out.
TEST_F(ProjectionByName, APickOnAFaceEndsOnItsSectionWhichIsTheSupport) {
  markLedger();
  std::int32_t err = -1;
  const Found f = project(part.oppositeFace, {-5, 30}, {-10, 30}, err);
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.err, 0);
  EXPECT_TRUE(near(xyzOf(f.point), {0, 30, 20}));
  EXPECT_NEAR(f.at[0], 0, kEps);
  EXPECT_NEAR(f.at[1], 30, kEps);
  EXPECT_EQ(f.kneeFlag, 0);
  ASSERT_TRUE(temporary(f.support));
  EXPECT_EQ(typeOf(f.support), type::kLine);
  EXPECT_TRUE(sameSegment(endsOf(f.support), {Triple{0, 0, 20}, Triple{0, 60, 20}}));
  EXPECT_TRUE(temporary(f.point));
  EXPECT_TRUE(live(part.oppositeFace));
  m().erase(f.point);
  m().erase(f.support);
  expectBalanced("point out and support out only");
  EXPECT_EQ(host().ledger().geometricSwitch, 0);
}

// Beyond the end of a line in the plane: its nearer end, and a knee where the leader from the
// pick crosses the line across the line at that end.
TEST_F(ProjectionByName, BeyondALineItsEndWithAKnee) {
  markLedger();
  std::int32_t err = -1;
  const Found f = project(c.lineIn, {70, 15}, {80, 20}, err);
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_TRUE(near(xyzOf(f.point), {60, 10, 20}));
  EXPECT_EQ(f.support, c.lineIn);
  EXPECT_EQ(f.kneeFlag, 1);
  EXPECT_NEAR(f.knee[0], 60, kEps);
  EXPECT_NEAR(f.knee[1], 10, kEps);
  m().erase(f.point);
  expectBalanced("point out only");
}

struct IntersectionCase {
  const char* name;
  Designated element;
  double planeX;  // x = planeX, or z = 20 when NAN
  std::vector<Ends> segments;
  bool circle;  // one full circle of radius 10 about (50, 30, 20)
};

void PrintTo(const IntersectionCase& c, std::ostream* os) { *os << c.name; }

const IntersectionCase kIntersectionCases[] = {
    {"TheHoleFaceByZ20IsOneFullCircle", Designated::HoleFace, NAN, {}, true},
    {"TheHoleFaceByX50IsTwoSegments",
     Designated::HoleFace,
     50,
     {{Triple{50, 20, 0}, Triple{50, 20, 40}}, {Triple{50, 40, 0}, Triple{50, 40, 40}}},
     false},
    {"AStraightCurveInThePlaneIsItsOrientedLine",
     Designated::SegmentIn,
     NAN,
     {{Triple{10, 0, 20}, Triple{10, 40, 20}}},
     false},
    {"TheFaceX0IsItsSegment",
     Designated::FaceX0,
     NAN,
     {{Triple{0, 0, 20}, Triple{0, 60, 20}}},
     false},
};

class Intersection : public ProjectionByName,
                     public ::testing::WithParamInterface<IntersectionCase> {};

TEST_P(Intersection, IsHandedOutAsAStackOfTemporaries) {
  const IntersectionCase& k = GetParam();
  const Id element = designated(k.element);
  const Id plane = std::isnan(k.planeX) ? c.plane : fx::addPlaneElement(m(), fx::planeX(k.planeX));
  markLedger();
  std::int32_t count = -1, stack = -1, err = -1;
  ASSERT_EQ(section(element, plane, count, stack, err), 0) << err;
  EXPECT_EQ(err, 0);
  const std::vector<Id> got = takeIds(host(), stack);
  ASSERT_EQ(count, static_cast<std::int32_t>(got.size()));
  ASSERT_EQ(got.size(), k.segments.size() + (k.circle ? 1u : 0u));
  for (const Ends& want : k.segments) {
    bool found = false;
    for (const Id e : got)
      found = found || (typeOf(e) == type::kLine && sameSegment(endsOf(e), want));
    EXPECT_TRUE(found) << "a segment";
  }
  if (k.circle) {
    const std::vector<double> r = recordOf(got[0]);
    ASSERT_EQ(typeOf(got[0]), type::kCircle);
    EXPECT_TRUE(near({r[0], r[1], r[2]}, {50, 30, 20}));
    EXPECT_NEAR(r[12], 10, kEps);
    EXPECT_EQ(r[13], 0.0);
    EXPECT_EQ(r[14], 360.0);
  }
  for (const Id e : got) {
    EXPECT_TRUE(temporary(e));
    m().erase(e);
  }
  EXPECT_TRUE(live(element));
  expectBalanced("the stack and its elements only");
}

INSTANTIATE_TEST_SUITE_P(Cases, Intersection, ::testing::ValuesIn(kIntersectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- fault sweeps -------------------------------------------------------------------------------

struct SweepCase {
  const char* name;
  Designated element;
  Pair pick;
  Pair toward;
  std::set<CallRef> forgiven;  // T3GXPPG's own forgiven calls
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

const SweepCase kSweepCases[] = {
    {"AFaceOfASolid", Designated::FaceX0, {-5, 30}, {-10, 30}, {}},
    {"BeyondAFacesSection", Designated::FaceX0, {-5, 80}, {-10, 80}, {}},
    {"ACurvedFace", Designated::HoleFace, {65, 30}, {70, 30}, {}},
    {"BeyondALine", Designated::LineIn, {70, 15}, {80, 20}, {{"ynoali", 2}}},
    {"BeyondACurve", Designated::SegmentIn, {12, 50}, {32, 60}, {{"ynoali", 2}}},
    {"AMarkedCircleCrossed", Designated::Circle, {65, 30}, {70, 30}, {}},
    {"APoint", Designated::PointIn, {0, 0}, {1, 0}, {}},
    {"ASkin", Designated::Skin, {105, 80}, {110, 80}, {}},
    {"ALevelTwoSolidsFace", Designated::LevelTwo, {65, 30}, {70, 30}, {}},
    {"ThePathRoute", Designated::PathRoute, {65, 30}, {70, 30}, {}},
};

class ProjectionSweep : public ProjectionByName, public ::testing::WithParamInterface<SweepCase> {
 protected:
  projection::Case sweepCase(Id element, Found& f) {
    const SweepCase& k = GetParam();
    return {.routine = "t3gxppg",
            .call =
                [&, element](std::int32_t& err) {
                  return (f = project(element, k.pick, k.toward, err)).status;
                },
            .handed =
                [&, element] {
                  Handed h;
                  for (const Id e : {f.point, f.support})
                    if (e > 0 && e != element) h.temporaries.push_back(e);
                  return h;
                },
            .onFailure =
                [&, element](const FaultPoint& p) {
                  // A designated point or line stays point out or support out: it was not made.
                  if (f.point != element) {
                    EXPECT_EQ(f.point, 0) << p;
                  }
                  if (f.support != element) {
                    EXPECT_EQ(f.support, 0) << p;
                  }
                },
            .forgiven = k.forgiven};
  }
};

TEST_P(ProjectionSweep, FailsCleanlyOrForgives) {
  const Id element = designated(GetParam().element);
  Found f;
  projection::sweep(host(), sweepCase(element, f));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectionSweep, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The style-1 mapping: 2, 3 and 7 passed, 198 made 36.
TEST_F(ProjectionByName, FailedCallsAreMappedInStyle1) {
  const SweepCase k{"", Designated::LineIn, {70, 15}, {80, 20}, {{"ynoali", 2}}};
  for (const std::int32_t code : {2, 3, 7, 198}) {
    SCOPED_TRACE(code);
    Found f;
    projection::sweep(host(),
                      {.routine = "t3gxppg",
                       .call =
                           [&](std::int32_t& err) {
                             return (f = project(c.lineIn, k.pick, k.toward, err)).status;
                           },
                       .handed =
                           [&] {
                             Handed h;
                             if (f.point > 0) h.temporaries.push_back(f.point);
                             return h;
                           },
                       .forgiven = k.forgiven},
                      code);
  }
}

struct IntersectionSweepCase {
  const char* name;
  Designated element;
  double planeX;
};

void PrintTo(const IntersectionSweepCase& c, std::ostream* os) { *os << c.name; }

const IntersectionSweepCase kIntersectionSweepCases[] = {
    {"TheHoleFaceAcrossItsAxis", Designated::HoleFace, 50},
    {"TheHoleFace", Designated::HoleFace, NAN},
    {"AStraightCurveInThePlane", Designated::SegmentIn, NAN},
    {"AnArcInThePlaneCompletedThroughThreePoints", Designated::ArcIn, NAN},
    {"ALineInThePlane", Designated::LineIn, NAN},
    {"ACircleCrossed", Designated::Circle, NAN},
    {"APoint", Designated::PointIn, NAN},
    {"ASkin", Designated::Skin, NAN},
    {"ALevelTwoSolidsFace", Designated::LevelTwo, NAN},
    {"ThePathRoute", Designated::PathRoute, NAN},
};

class IntersectionSweep : public ProjectionByName,
                          public ::testing::WithParamInterface<IntersectionSweepCase> {};

TEST_P(IntersectionSweep, FailsCleanlyOrForgives) {
  const IntersectionSweepCase& k = GetParam();
  const Id element = designated(k.element);
  const Id plane = std::isnan(k.planeX) ? c.plane : fx::addPlaneElement(m(), fx::planeX(k.planeX));
  std::int32_t count = 0, stack = 0;
  projection::sweep(
      host(),
      {.routine = "t3gxpge",
       .call = [&](std::int32_t& err) { return section(element, plane, count, stack, err); },
       .handed =
           [&] {
             Handed h;
             h.temporaries = stackIds(host(), stack);
             h.stacks = {stack};
             return h;
           },
       .onFailure =
           [&](const FaultPoint& p) {
             EXPECT_EQ(count, 0) << p;
             EXPECT_EQ(stack, 0) << p;
           }});
}

INSTANTIATE_TEST_SUITE_P(Cases, IntersectionSweep, ::testing::ValuesIn(kIntersectionSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure met while the error exit frees what the call held gives the default code 4; what
// the host refused to delete is left to the end of the unit of work.
TEST_F(ProjectionByName, AFailureDuringTheCleanUpGives4) {
  // A clean run: the deletions made before the point's coordinates are read.
  log().clear();
  std::int32_t err = -1;
  Found f = project(part.oppositeFace, {-5, 30}, {-10, 30}, err);
  ASSERT_EQ(f.status, 0);
  m().erase(f.point);
  m().erase(f.support);
  std::int32_t before = 0;
  bool reached = false;
  for (const minihost::testing::Call& call : log().calls()) {
    reached = reached || call.service == "ynoaot";
    if (!reached && call.service == "gidelt") ++before;
  }
  ASSERT_TRUE(reached);
  log().clear();
  markLedger();
  const Id last = m().lastId();
  host().faults().failCall("ynoaot", 1, 9999);
  host().faults().failCall("gidelt", before + 1, 9999);
  f = project(part.oppositeFace, {-5, 30}, {-10, 30}, err);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 4);
  EXPECT_TRUE(host().faults().allFired());
  EXPECT_EQ(f.point, 0);
  EXPECT_EQ(f.support, 0);
  std::int32_t refused = 0;
  for (Id e = last + 1; e <= m().lastId(); ++e)
    if (temporary(e)) {
      m().erase(e);  // the one the host refused to delete
      ++refused;
    }
  EXPECT_EQ(refused, 1);
  expectBalanced("everything else freed");
}

}  // namespace
}  // namespace gdt::test
