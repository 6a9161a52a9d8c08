// The projection of picked positions (the body of t3gxppg through its entries t3gxpp1, t3gxpgi
// and t3gxpp3, and t3gxppg itself) and the plane sections of faces, skins and paths inside it, on
// the curves about the plane z = 20, the hole part and the path fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/pick_projection.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/curve_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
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
// An absolute tolerance for what is compared number by number: the (u, v) places and knees, a
// circle's radius, and the first two values of the radial support's record. Places in space go
// through near instead.
constexpr double kEps = 1e-6;

// The mapped code of a style-1 routine under the standard pass set.
using projection::mapped;

using Pair = std::array<double, 2>;

// The three entries that project a pick.
enum class Entry : std::uint8_t { Ppg, Pp1, Pp3 };

using NearestFn = int (*)(const std::int32_t&, const double*, const double*, const std::int32_t&,
                          const std::int32_t&, double*, double*, std::int32_t&, std::int32_t&,
                          std::int32_t&, std::int32_t&);

// The three entries share one signature, so a table row can carry its entry as data. In the test
// names Ppg stands for mode 0, Pp1 for mode 1 and Pp3 for mode 4. The nullptr after the switch is
// for a value outside the enumeration; nearest calls the result without a test, so a new Entry
// needs its case here first.
NearestFn entryFn(Entry e) {
  switch (e) {
    case Entry::Ppg: return &t3gxppg;
    case Entry::Pp1: return &t3gxpp1;
    case Entry::Pp3: return &t3gxpp3;
  }
  return nullptr;
}

// Gives the fault sweeps the routine name that belongs to the function entryFn returns, so the two
// switches have to change together.
const char* entryName(Entry e) {
  switch (e) {
    case Entry::Ppg: return "t3gxppg";
    case Entry::Pp1: return "t3gxpp1";
    case Entry::Pp3: return "t3gxpp3";
  }
  return "";
}

// What a projection gave.
struct Found {
  // The outputs start at -1, a value no test expects, so an output the routine leaves unwritten
  // shows up as a mismatch. It matters most on the failing calls, where the tests ask for point
  // and support 0: a start value of 0 would pass there unnoticed.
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
  PointIn,
  PointNear,
  PointOff,
  PointReference,  // a reference keeping the point (10, 10, 20)
  LineIn,
  LineOff,
  LineAcross,
  LineShort,
  SegmentIn,
  SegmentAcross,
  Composite,
  Circle,  // across the plane, marked 123
  Arc,     // across the plane once, marked 122
  CircleIn,
  ArcIn,
  CircleAbove,
  PlaneX0,  // the plane element x = 0
  PlaneZ40,
  FaceX0,  // the hole part's face x = 0 (type 36)
  TopFace,
  HoleFace,
  Solid,
  PartialCircle,  // type 20 in the plane from 0 to 90 degrees about (50, 30, 20)
  Skin,           // the skin part's skin: top face, hole face, side face
  LevelTwoSkin,   // the face x = 0 of a level-2 solid whose related element is a skin
  PathRoute,      // the side face on the path route, designating a copy of the hole face
};

// Holds the elements the tests designate and the calls they share. SetUp fills the model first; a
// test then builds what else it needs, calls markLedger, runs the projection, erases what was
// handed out and ends with expectBalanced. Anything built after the mark would be counted as left
// behind by the routine.
class ProjectionTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    c = fx::addPlaneCurves(host());
    part = fx::addHolePart(host());
    planes = fx::addSectionPlanes(m());
    // The second model tolerance, read from the model and not written as a number, because the
    // length expected of a radial support is twice this value.
    t2 = m().tolerances[1];
  }
  minihost::model::Model& m() { return host().model(); }

  // Searches the solid's faces for the planar one whose normal points up. The surface kind is
  // tested first, so the plane is read for planar faces alone; the hole face would have none to
  // give. With no such face the result is 0.
  Id top() {
    for (const Id f : host().geometry().facesOf(part.solid).value)
      if (host().geometry().surfaceKind(f).value == minihost::geometry::SurfaceKind::Plane &&
          host().geometry().plane(f).value.normal.z > 0.5)
        return f;
    return 0;
  }

  // Turns a table's enumerator into a model element. Several cases build something new on each
  // call (the kept reference, the plane z = 40, the partial circle, the skin, the level-2 part and
  // the path route), so a test calls this once, keeps the id, and does so before markLedger.
  Id designated(Designated d) {
    switch (d) {
      case Designated::PointIn: return c.pointIn;
      case Designated::PointNear: return c.pointNear;
      case Designated::PointOff: return c.pointOff;
      case Designated::PointReference:
        return fx::addKeptReference(m(), minihost::geometry::Vec3{10, 10, 20}, c.set);
      case Designated::LineIn: return c.lineIn;
      case Designated::LineOff: return c.lineOff;
      case Designated::LineAcross: return c.lineAcross;
      case Designated::LineShort: return c.lineShort;
      case Designated::SegmentIn: return c.segmentIn;
      case Designated::SegmentAcross: return c.segmentAcross;
      case Designated::Composite: return c.composite;
      case Designated::Circle: return c.circle;
      case Designated::Arc: return c.arc;
      case Designated::CircleIn: return c.circleIn;
      case Designated::ArcIn: return c.arcIn;
      case Designated::CircleAbove: return c.circleAbove;
      case Designated::PlaneX0: return planes.x0;
      case Designated::PlaneZ40: return fx::addPlaneElement(m(), fx::planeZ(40));
      case Designated::FaceX0: return part.oppositeFace;
      case Designated::TopFace: return top();
      case Designated::HoleFace: return part.holeFace;
      case Designated::Solid: return part.solid;
      case Designated::PartialCircle: {
        CircleRecord r;
        // The record holds the centre (50, 30, 20), three axis directions, the radius 10 and the
        // angles 0 and 90. The ends are therefore (60, 30, 20) and (50, 40, 20), and the middle
        // lies at 45 degrees, about (57.07, 37.07, 20), which are the places the tables expect.
        r.values = {50, 30, 20, 1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 90};
        const auto made = host().geometry().addCircle(m(), r, false);
        // A refused circle becomes id 0, an element that does not exist, so the test that uses it
        // stops at its status check and does not go on with a wrong element.
        return made.ok() ? made.value : 0;
      }
      case Designated::Skin: return fx::addSkinPart(host()).skin;
      case Designated::LevelTwoSkin:
        return fx::addLevelTwoPart(host(), fx::Related::Skin).designated;
      case Designated::PathRoute: return fx::addPathRoutePart(host()).face;
    }
    return 0;
  }

  // Runs one projecting entry and gathers its outputs. A plane of 0 stands for the common plane z
  // = 20, so 0 itself cannot be tried as a plane through this helper. The pick and the point the
  // leader runs toward are in the plane's (u, v). The caller owns what comes back and gives it to
  // forget.
  Found nearest(Entry e, Id element, Pair pick, Pair toward, Id plane = 0) {
    Found f;
    f.status = entryFn(e)(kModel, pick.data(), toward.data(), plane == 0 ? c.plane : plane, element,
                          f.at.data(), f.knee.data(), f.kneeFlag, f.point, f.support, f.err);
    return f;
  }
  // The elements of the intersection (t3gxpge), the stack freed.
  std::vector<Id> section(Id element, Id plane, int& status, std::int32_t& err) {
    std::int32_t count = -1, stack = -1;
    status = t3gxpge(kModel, plane, element, count, stack, err);
    std::vector<Id> ids = takeIds(host(), stack);
    EXPECT_EQ(count, static_cast<std::int32_t>(ids.size()));
    return ids;
  }

  // The two ends of a line's segment.
  Ends endsOf(Id line) { return segmentEnds(recordOf(line)); }
  // Deletes what a projection handed out, the designated element aside.
  void forget(const Found& f, Id element) {
    for (const Id e : {f.point, f.support})
      if (e > 0 && e != element && temporary(e)) m().erase(e);
  }

  fx::PlaneCurves c;
  fx::HolePart part;
  fx::SectionPlanes planes;
  double t2 = 0;
};

void expectNear(const Triple& got, const Triple& want, const std::string& what) {
  EXPECT_TRUE(near(got, want)) << what << ": (" << got[0] << ", " << got[1] << ", " << got[2]
                               << ") for (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
}

// The overload is chosen by the type of the first argument, which lets the callers write the
// wanted place as a braced list.
void expectNear(const Pair& got, const Pair& want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], kEps) << what;
  EXPECT_NEAR(got[1], want[1], kEps) << what;
}

// --- modes 0, 1 and 4 ---------------------------------------------------------------------------

// What stands as support out.
enum class Support : std::uint8_t {
  None,
  TheElement,  // the designated element itself
  Segment,     // a temporary line from `from` to `to`
  Radial,      // a temporary line (0, 2 t2) from point out along `from`
};

// One row for modes 0, 1 and 4. The rows are filled by position, so a field added in the middle
// shifts the values of the rows below it; the fields from `from` onward have defaults and may be
// left out at the end of a row.
struct NearestCase {
  const char* name;
  Designated element;
  Entry entry;
  Pair pick;
  Pair toward;
  // Compared in space when a new point is made. Its first two values also serve as the wanted (u,
  // v), which works because the common plane z = 20 has the same u and v as the model's x and y.
  Triple point;  // point out's place
  // When set, point out must be the designated id itself, and of the place above just the (u, v)
  // part is compared.
  bool pointIsElement;
  Support support;
  Triple from{}, to{};
  bool knee = false;
  // Left at (0, 0), the knee's place is not compared and the flag alone is checked. The mode 4
  // rows on the arc and the partial circle use this. A knee expected exactly at the origin could
  // not be stated this way.
  Pair kneeAt{};
};

// GoogleTest finds this overload by argument lookup and prints the case name when a test fails;
// without it the parameter would appear as raw bytes.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

// Fills `from` and `to` in rows that have no segment to give but must reach the knee fields behind
// them.
constexpr Triple kNone{};

// A pick over the line y = 10, x from 0 to 60, shows the main choice. From (20, 5) the foot (20,
// 10) is on the line and no knee is needed. From (70, 15) the foot would be at x = 70, so the end
// (60, 10) is taken and a knee is sought on x = 60. Toward (80, 20) the leader meets x = 60 at y =
// 10. Toward (71, 25) it meets it at y = -85, while the line across the leader through the pick
// meets it at y = 16, so (60, 16) is nearer and wins.
const NearestCase kNearestCases[] = {
    {"APointIsItself",
     Designated::PointIn,
     Entry::Ppg,
     {0, 0},
     {1, 0},
     {10, 10, 20},
     true,
     Support::None},
    {"APointThroughAReferenceIsTheReferenceAtItsPoint",
     Designated::PointReference,
     Entry::Ppg,
     {0, 0},
     {1, 0},
     {10, 10, 20},
     true,
     Support::None},
    {"ALineCrossedBeyondItsEndGivesTheCrossing",
     Designated::LineShort,
     Entry::Ppg,
     {0, 0},
     {1, 0},
     {30, 50, 20},
     false,
     Support::TheElement},
    {"ALineCrossedWithoutSupportInMode1",
     Designated::LineShort,
     Entry::Pp1,
     {0, 0},
     {1, 0},
     {30, 50, 20},
     false,
     Support::None},
    {"ALineCrossedWithoutSupportInMode4",
     Designated::LineShort,
     Entry::Pp3,
     {0, 0},
     {1, 0},
     {30, 50, 20},
     false,
     Support::None},
    {"ALineAcrossGivesTheCrossing",
     Designated::LineAcross,
     Entry::Ppg,
     {0, 0},
     {1, 0},
     {30, 10, 20},
     false,
     Support::TheElement},
    {"ALineInThePlaneTakesTheProjectionWithoutKnee",
     Designated::LineIn,
     Entry::Ppg,
     {20, 5},
     {20, 0},
     {20, 10, 20},
     false,
     Support::TheElement},
    {"ALineInThePlaneInMode1IsNoSupport",
     Designated::LineIn,
     Entry::Pp1,
     {20, 5},
     {20, 0},
     {20, 10, 20},
     false,
     Support::None},
    {"BeyondALineTheNearerEndWithAKneeAcrossTheLine",
     Designated::LineIn,
     Entry::Ppg,
     {70, 15},
     {80, 20},
     {60, 10, 20},
     false,
     Support::TheElement,
     kNone,
     kNone,
     true,
     {60, 10}},
    {"BeyondALineTheLineAcrossTheLeaderGivesAKneeNearer",
     Designated::LineIn,
     Entry::Ppg,
     {70, 15},
     {71, 25},
     {60, 10, 20},
     false,
     Support::TheElement,
     kNone,
     kNone,
     true,
     {60, 16}},
    {"BeyondALineALeaderAlongTheNormalTurnsAlongTheLine",
     Designated::LineIn,
     Entry::Ppg,
     {70, 15},
     {70, 25},
     {60, 10, 20},
     false,
     Support::TheElement,
     kNone,
     kNone,
     true,
     {60, 15}},
    {"BeyondALineMode4TakesItsMiddle",
     Designated::LineIn,
     Entry::Pp3,
     {70, 15},
     {80, 20},
     {30, 10, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true,
     {30, -5}},
    {"ACurveInThePlaneTakesTheProjection",
     Designated::SegmentIn,
     Entry::Ppg,
     {5, 20},
     {0, 20},
     {10, 20, 20},
     false,
     Support::None},
    {"BeyondACurveTheEndWithAKneeFromItsNormal",
     Designated::SegmentIn,
     Entry::Ppg,
     {12, 50},
     {32, 60},
     {10, 40, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true,
     {17, 40}},
    {"BeyondACurveALeaderAlongTheNormalTurnsAlongTheTangent",
     Designated::SegmentIn,
     Entry::Ppg,
     {12, 50},
     {22, 50},
     {10, 40, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true,
     {12, 40}},
    {"BeyondACurveMode4TakesTheMiddleOfItsRange",
     Designated::SegmentIn,
     Entry::Pp3,
     {12, 50},
     {32, 60},
     {10, 20, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true,
     {27, 20}},
    {"BeyondAnArcTheNearerEnd",
     Designated::ArcIn,
     Entry::Ppg,
     {30, 20},
     {30, 10},
     {50, 40, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true,
     {50, 20}},
    {"BeyondAnArcMode4TakesTheMiddleOfItsRange",
     Designated::ArcIn,
     Entry::Pp3,
     {30, 20},
     {30, 10},
     {50 + 10 * M_SQRT1_2, 30 + 10 * M_SQRT1_2, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true},
    {"ACompositeCurveTakesTheProjectionOntoAComponent",
     Designated::Composite,
     Entry::Ppg,
     {50, 5},
     {50, 0},
     {50, 10, 20},
     false,
     Support::None},
    {"AMarkedCircleCrossedGivesTheRadialLine",
     Designated::Circle,
     Entry::Ppg,
     {65, 30},
     {70, 30},
     {60, 30, 20},
     false,
     Support::Radial,
     {-1, 0, 0}},
    {"AMarkedCircleCrossedInMode1HasNoSupport",
     Designated::Circle,
     Entry::Pp1,
     {65, 30},
     {70, 30},
     {60, 30, 20},
     false,
     Support::None},
    {"AnArcMarked122CrossedGivesTheRadialLine",
     Designated::Arc,
     Entry::Ppg,
     {30, 30},
     {35, 30},
     {25, 30, 20},
     false,
     Support::Radial,
     {-1, 0, 0}},
    {"ACircleInThePlaneTakesTheProjection",
     Designated::CircleIn,
     Entry::Ppg,
     {65, 30},
     {70, 30},
     {60, 30, 20},
     false,
     Support::None},
    {"APlaneElementIsCutInItsLine",
     Designated::PlaneX0,
     Entry::Ppg,
     {-5, 30},
     {-10, 30},
     {0, 30, 20},
     false,
     Support::Segment,
     {0, -1000, 20},
     {0, 1000, 20}},
    {"AFaceOfASolidIsCutOnTheFace",
     Designated::FaceX0,
     Entry::Ppg,
     {-5, 30},
     {-10, 30},
     {0, 30, 20},
     false,
     Support::Segment,
     {0, 0, 20},
     {0, 60, 20}},
    {"BeyondAFaceTheEndOfItsSection",
     Designated::FaceX0,
     Entry::Ppg,
     {-5, 80},
     {-10, 80},
     {0, 60, 20},
     false,
     Support::Segment,
     {0, 0, 20},
     {0, 60, 20},
     true,
     {-5, 60}},
    {"AFaceOfASolidInMode1HasNoSupport",
     Designated::FaceX0,
     Entry::Pp1,
     {-5, 30},
     {-10, 30},
     {0, 30, 20},
     false,
     Support::None},
    {"AFaceOfASolidInMode4HasNoSupport",
     Designated::FaceX0,
     Entry::Pp3,
     {-5, 30},
     {-10, 30},
     {0, 30, 20},
     false,
     Support::None},
    {"ACurvedFaceIsCutInItsCircle",
     Designated::HoleFace,
     Entry::Ppg,
     {65, 30},
     {70, 30},
     {60, 30, 20},
     false,
     Support::None},
    {"BeyondAPartialCircleTheNearerEnd",
     Designated::PartialCircle,
     Entry::Ppg,
     {30, 20},
     {30, 10},
     {50, 40, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true,
     {50, 20}},
    {"BeyondAPartialCircleMode4TakesTheSiblingsMiddle",
     Designated::PartialCircle,
     Entry::Pp3,
     {30, 20},
     {30, 10},
     {50 + 10 * M_SQRT1_2, 30 + 10 * M_SQRT1_2, 20},
     false,
     Support::None,
     kNone,
     kNone,
     true},
};

class Nearest : public ProjectionTest, public ::testing::WithParamInterface<NearestCase> {};

// Checks one row in full: status, point out, its (u, v), the support, the knee, and then that
// nothing else remains. The order matters at the end, because what was handed out is read first,
// then erased, and the ledger is looked at last.
TEST_P(Nearest, FindsThePointItsSupportAndKnee) {
  const NearestCase& k = GetParam();
  // Built before the mark, so that an element made for the case is not taken for one the
  // projection left.
  const Id element = designated(k.element);
  markLedger();
  const Found f = nearest(k.entry, element, k.pick, k.toward);
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.err, 0);
  // For a point the projection makes nothing: the designated id comes back, whether it is a point
  // or a reference to one. In the other rows point out must be a new temporary point, different
  // from the designated element.
  if (k.pointIsElement) {
    EXPECT_EQ(f.point, element);
  } else {
    EXPECT_NE(f.point, element);
    EXPECT_TRUE(temporary(f.point));
    EXPECT_EQ(typeOf(f.point), type::kPoint);
    expectNear(xyzOf(f.point), k.point, "point out");
  }
  expectNear(f.at, {k.point[0], k.point[1]}, "point 2D out");
  // The rows of modes 1 and 4 expect no support even where mode 0 gives one. The line crossed at
  // (30, 50, 20), for example, has the line itself as support through t3gxppg and 0 through
  // t3gxpp1 and t3gxpp3.
  switch (k.support) {
    case Support::None: EXPECT_EQ(f.support, 0); break;
    case Support::TheElement: EXPECT_EQ(f.support, element); break;
    case Support::Segment:
      // A fatal check, because the record of the support is read next and means nothing if no line
      // was made.
      ASSERT_TRUE(temporary(f.support));
      EXPECT_EQ(typeOf(f.support), type::kLine);
      EXPECT_TRUE(sameSegment(endsOf(f.support), {k.from, k.to})) << "the support's segment";
      break;
    case Support::Radial: {
      ASSERT_TRUE(temporary(f.support));
      ASSERT_EQ(typeOf(f.support), type::kLine);
      // The line record holds the start and end parameters, then the direction, then the point.
      // For the circle about (50, 30) crossed at (60, 30, 20) this is 0, twice t2, (-1, 0, 0) and
      // (60, 30, 20): a very short line that starts at the crossing and points to the centre.
      const std::vector<double> r = recordOf(f.support);
      EXPECT_NEAR(r[0], 0.0, kEps);
      EXPECT_NEAR(r[1], 2 * t2, kEps);
      expectNear({r[2], r[3], r[4]}, k.from, "towards the centre");
      expectNear({r[5], r[6], r[7]}, k.point, "from the crossing");
      break;
    }
  }
  // The flag is compared in both directions, so a knee given where the foot lies within the curve
  // fails just as a missing one does.
  EXPECT_EQ(f.kneeFlag, k.knee ? 1 : 0);
  if (k.knee && (k.kneeAt[0] != 0 || k.kneeAt[1] != 0)) expectNear(f.knee, k.kneeAt, "knee");
  EXPECT_TRUE(live(element)) << "the designated element stays";
  forget(f, element);
  // Here the reference is both the designated element and point out, so forget passes over it and
  // the test erases it itself, after the check that it is still live.
  if (k.element == Designated::PointReference) m().erase(element);
  expectBalanced("only point out and support out were left");
  // The geometric switch kept in the host's ledger has to stand at 0 once the call is over.
  EXPECT_EQ(host().ledger().geometricSwitch, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Nearest, ::testing::ValuesIn(kNearestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- modes 2 and 3 ------------------------------------------------------------------------------

// One element of an intersection, as t3gxpge hands it out.
struct Piece {
  enum Kind : std::uint8_t {
    Point,
    Segment,
    Circle,
    Copy,  // a new element of the designated one's type and record
  } kind;
  // What `a` and `b` mean depends on the kind. A Copy uses neither, since it is compared with the
  // designated element's own record.
  Triple a{}, b{};  // the point; the segment's ends; the circle's centre
  double radius = 0;
};

// One row serves both tests of this group: t3gxpgi (mode 2) is asked whether the element meets the
// plane, and t3gxpge (mode 3) which elements the intersection consists of.
struct SectionCase {
  const char* name;
  Designated element;
  double planeX;  // the cutting plane: x = planeX, or z = 20 when it is NAN
  // A yes or no and not a count: the marked circle gives two crossings and the hole face at x = 50
  // two segments, yet both rows expect 1.
  std::int32_t meets;
  std::vector<Piece> pieces;  // in any order
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

// Unlike the nearest-point modes, a section respects the ends of a line: the short line that gave
// (30, 50, 20) above meets nothing here. At x = 50 the plane holds the axis of the hole of radius
// 10 about (50, 30), so the cut is the two straight lines y = 20 and y = 40 over the height 0 to
// 40.
const SectionCase kSectionCases[] = {
    {"APointInThePlane", Designated::PointIn, NAN, 1, {{Piece::Copy}}},
    {"APointHalfT2AboveLiesInIt", Designated::PointNear, NAN, 1, {{Piece::Copy}}},
    {"APointTwiceT2AboveDoesNot", Designated::PointOff, NAN, 0, {}},
    {"ALineAcrossGivesItsCrossing", Designated::LineAcross, NAN, 1, {{Piece::Point, {30, 10, 20}}}},
    {"ALineCrossedBeyondItsEndMeetsNothing", Designated::LineShort, NAN, 0, {}},
    {"ALineInThePlaneGivesItsDuplicate", Designated::LineIn, NAN, 1, {{Piece::Copy}}},
    {"ALineOffThePlaneMeetsNothing", Designated::LineOff, NAN, 0, {}},
    {"AStraightCurveInThePlaneGivesItsOrientedLine",
     Designated::SegmentIn,
     NAN,
     1,
     {{Piece::Segment, {10, 0, 20}, {10, 40, 20}}}},
    {"AStraightCurveAcross", Designated::SegmentAcross, NAN, 1, {{Piece::Point, {30, 30, 20}}}},
    {"ACompositeCurveInThePlaneGivesItsDuplicate", Designated::Composite, NAN, 1, {{Piece::Copy}}},
    {"ACircleAcrossGivesItsTwoCrossings",
     Designated::Circle,
     NAN,
     1,
     {{Piece::Point, {60, 30, 20}}, {Piece::Point, {40, 30, 20}}}},
    {"AnArcAcrossGivesItsCrossing", Designated::Arc, NAN, 1, {{Piece::Point, {25, 30, 20}}}},
    {"ACircleInThePlaneGivesItsDuplicate", Designated::CircleIn, NAN, 1, {{Piece::Copy}}},
    {"AnArcInThePlaneGivesItsFullCircle",
     Designated::ArcIn,
     NAN,
     1,
     {{Piece::Circle, {50, 30, 20}, {}, 10}}},
    {"ACircleAboveMeetsNothing", Designated::CircleAbove, NAN, 0, {}},
    {"APlaneElementGivesItsLine",
     Designated::PlaneX0,
     NAN,
     1,
     {{Piece::Segment, {0, -1000, 20}, {0, 1000, 20}}}},
    {"AParallelPlaneElementMeetsNothing", Designated::PlaneZ40, NAN, 0, {}},
    {"TheTopFaceMeetsNothing", Designated::TopFace, NAN, 0, {}},
    {"TheFaceX0GivesItsSegment",
     Designated::FaceX0,
     NAN,
     1,
     {{Piece::Segment, {0, 0, 20}, {0, 60, 20}}}},
    {"TheHoleFaceGivesItsCircle",
     Designated::HoleFace,
     NAN,
     1,
     {{Piece::Circle, {50, 30, 20}, {}, 10}}},
    {"TheHoleFaceAcrossItsAxisGivesTwoSegments",
     Designated::HoleFace,
     50,
     1,
     {{Piece::Segment, {50, 20, 0}, {50, 20, 40}}, {Piece::Segment, {50, 40, 0}, {50, 40, 40}}}},
};

class Section : public ProjectionTest, public ::testing::WithParamInterface<SectionCase> {
 protected:
  // NAN in the row selects the common plane. Otherwise a plane element is added to the model,
  // which is why the tests call this before markLedger.
  Id plane() {
    const double x = GetParam().planeX;
    return std::isnan(x) ? c.plane : fx::addPlaneElement(m(), fx::planeX(x));
  }
  // Decides whether one element handed out is the piece wanted. A Copy must have a different id
  // but the same type and an exactly equal record, with no tolerance, as a duplicate keeps its
  // numbers. A segment may run either way only as far as sameSegment allows.
  bool matches(const Piece& p, Id e, Id element) {
    const std::int32_t t = typeOf(e);
    switch (p.kind) {
      case Piece::Point: return t == type::kPoint && near(xyzOf(e), p.a);
      case Piece::Segment: return t == type::kLine && sameSegment(endsOf(e), {p.a, p.b});
      case Piece::Circle: {
        const std::vector<double> r = recordOf(e);
        // The size is tested before the values are read; the && keeps a record of another type,
        // which may be shorter, from being read past its end. The angles are compared exactly, so
        // an arc from 0 to 90 degrees does not pass for the full circle.
        return t == type::kCircle && r.size() >= CircleRecord::kCount &&
               near({r[0], r[1], r[2]}, p.a) && std::abs(r[12] - p.radius) < kEps && r[13] == 0.0 &&
               r[14] == 360.0;
      }
      case Piece::Copy:
        return e != element && t == typeOf(element) && recordOf(e) == recordOf(element);
    }
    return false;
  }
};

TEST_P(Section, MeetsThePlane) {
  const Id element = designated(GetParam().element);
  const Id cut = plane();
  markLedger();
  std::int32_t meets = -1, err = -1;
  // The intersection entries take the plane before the element, and both are plain ids, so
  // exchanging them would still compile.
  ASSERT_EQ(t3gxpgi(kModel, cut, element, meets, err), 0) << err;
  EXPECT_EQ(err, 0);
  EXPECT_EQ(meets, GetParam().meets);
  expectBalanced("mode 2 leaves nothing");
}

TEST_P(Section, GivesTheElementsOfTheIntersection) {
  const SectionCase& k = GetParam();
  const Id element = designated(k.element);
  const Id cut = plane();
  markLedger();
  int status = -1;
  std::int32_t err = -1;
  const std::vector<Id> got = section(element, cut, status, err);
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(err, 0);
  // With the sizes equal, finding every wanted piece also proves that nothing extra was handed
  // out.
  ASSERT_EQ(got.size(), k.pieces.size());
  // Marks the elements already matched, so one element cannot answer for two pieces. For the
  // marked circle, the crossings at x = 60 and x = 40 have to be found as two separate points, in
  // whichever order they come.
  std::vector<bool> taken(got.size(), false);
  for (const Piece& p : k.pieces) {
    bool found = false;
    for (std::size_t i = 0; i < got.size() && !found; ++i)
      if (!taken[i] && matches(p, got[i], element)) found = taken[i] = true;
    EXPECT_TRUE(found) << "a piece of kind " << static_cast<int>(p.kind);
  }
  for (const Id e : got) {
    EXPECT_TRUE(temporary(e)) << "each element marked temporary";
    // The caller owns the elements of the intersection. They are erased here so that the balance
    // check sees what the routine itself kept.
    m().erase(e);
  }
  EXPECT_TRUE(live(element));
  expectBalanced("only the stack and its elements were handed out");
}

INSTANTIATE_TEST_SUITE_P(Cases, Section, ::testing::ValuesIn(kSectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the dispatch's own outcomes ----------------------------------------------------------------

TEST_F(ProjectionTest, AnUnhandledHostTypeFailsWithStepMarker100) {
  markLedger();
  // A solid is a type the dispatch has no branch for. Its faces can be designated one by one, as
  // the face x = 0 is in the tables, but the solid as a whole is refused.
  const Found f = nearest(Entry::Ppg, part.solid, {0, 0}, {1, 0});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 18100);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  // Fatal, since the next line reads through the pointer.
  ASSERT_NE(log().last("asftier"), nullptr);
  EXPECT_EQ(log().last("asftier")->step, 100);
  EXPECT_EQ(f.point, 0);
  EXPECT_EQ(f.support, 0);
  std::int32_t meets = -1, err = -1;
  // The same refusal is expected from mode 2: an element that cannot be handled is a failure and
  // not the answer that it does not meet the plane.
  EXPECT_EQ(t3gxpgi(kModel, c.plane, part.solid, meets, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(log().last("asftier")->step, 100);
  expectBalanced("nothing left");
}

// A plane element parallel to the plane has no section: modes 0, 1 and 4 fail (step marker 0).
TEST_F(ProjectionTest, AParallelPlaneElementHasNoPoint) {
  const Id parallel = designated(Designated::PlaneZ40);
  markLedger();
  const Found f = nearest(Entry::Pp1, parallel, {0, 0}, {1, 0});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 18100);
  // The code 18100 is the same as for an unhandled type; the step marker, 0 here and 100 there, is
  // what tells the two failures apart.
  EXPECT_EQ(log().last("asftier")->step, 0);
  expectBalanced("the pick point deleted");
}

// Bad input: a plane element that keeps no frame is a bad argument (18151); a designated element
// that does not exist fails with the host's code 3, passed on.
TEST_F(ProjectionTest, BadInputGetsAClearCode) {
  markLedger();
  // The point element is passed as the plane on purpose, while the line designated is a good one,
  // so the code can come from the plane alone.
  Found f = nearest(Entry::Ppg, c.lineIn, {0, 0}, {1, 0}, c.pointIn);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 18151);
  f = nearest(Entry::Ppg, 0, {0, 0}, {1, 0});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 3);
  std::int32_t count = -1, stack = -1, err = -1;
  // One past the last id is a number the model has not given out yet. Count and stack start at -1
  // and must come back as 0, so a failing call still sets them and leaves no stack to free.
  EXPECT_EQ(t3gxpge(kModel, c.plane, m().lastId() + 1, count, stack, err), 1);
  EXPECT_EQ(err, 3);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stack, 0);
  expectBalanced("nothing left");
}

// A leader of no length has no direction for the knee: the projection fails (4710 from the unit
// vector, mapped), and nothing it made is left.
TEST_F(ProjectionTest, ALeaderOfNoLengthFailsTheKnee) {
  markLedger();
  // The pick lies beyond the end x = 60 of the line, which is what calls for a knee. The end has
  // been found by the time the direction is needed, and point out must nevertheless come back as
  // 0.
  const Found f = nearest(Entry::Ppg, c.lineIn, {70, 15}, {70, 15});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 18100);
  EXPECT_EQ(f.point, 0);
  expectBalanced("nothing left");
}

// The two crossings of the marked circle lie as far from a pick at (50, 0): the first the host
// gives is taken, the other deleted.
TEST_F(ProjectionTest, OfTwoCandidatesAsNearTheFirstWins) {
  std::int32_t kind = 0, n = 0, first = 0, err = 0;
  // Asks the host directly for the crossings to learn which comes first, so the test does not
  // depend on an assumed order. The call gives the number of crossings and the first id; the
  // second is fetched by its position.
  ASSERT_EQ(minihost::svc::gsoxkp(kModel, c.circle, c.plane, kind, n, first, err), 0);
  ASSERT_EQ(n, 2);
  std::int32_t second = 0;
  ASSERT_EQ(minihost::svc::gucele(2, second, err), 0);
  const Triple firstAt = xyzOf(first);
  // Both probe points go before the mark, after the place of the first has been kept. The
  // projection makes its own pair, and the test relies on the host giving them in the same order
  // again.
  m().erase(first);
  m().erase(second);
  markLedger();
  // From (50, 0) the crossings (60, 30) and (40, 30) are both the square root of 1000 away, about
  // 31.62. A comparison that replaced the candidate on equality would end with the second one.
  const Found f = nearest(Entry::Pp1, c.circle, {50, 0}, {50, -5});
  ASSERT_EQ(f.status, 0);
  expectNear(xyzOf(f.point), firstAt, "the first crossing");
  m().erase(f.point);
  expectBalanced("the other crossing deleted");
}

// Twelve components are more than the buffer holds: they are read into a work array, freed.
TEST_F(ProjectionTest, TheComponentsOfACompositeCurveGoThroughAWorkArray) {
  markLedger();
  // Building the fixture made calls too, so the position in the log is kept and the count below
  // starts from there.
  const std::size_t from = log().calls().size();
  const Found f = nearest(Entry::Ppg, c.composite, {85, 30}, {90, 30});
  ASSERT_EQ(f.status, 0);
  expectNear(xyzOf(f.point), {80, 30, 20}, "on the component at x = 80");
  std::int32_t arrays = 0, sized = 0;
  for (std::size_t i = from; i < log().calls().size(); ++i) {
    const minihost::testing::Call& call = log().calls()[i];
    if (call.service == "giali4") ++arrays;
    if (call.service == "gsctcc") ++sized;
  }
  // One array and one read of the components are expected for the whole call, so the list must not
  // be fetched again for each component.
  EXPECT_EQ(arrays, 1);
  EXPECT_EQ(sized, 1);
  m().erase(f.point);
  expectBalanced("the array freed");
}

// A reference stands for the point it keeps: point out stays the reference, its position is the
// point's, and the point made for the call is deleted.
TEST_F(ProjectionTest, APointThroughAReferenceKeepsTheReference) {
  const Id reference = designated(Designated::PointReference);
  markLedger();
  const Found f = nearest(Entry::Ppg, reference, {0, 0}, {1, 0});
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(f.point, reference);
  expectNear(f.at, {10, 10}, "the point's (u, v)");
  // The single deletion counted is that of the point made to stand for the reference.
  EXPECT_EQ(log().count("gscted"), 1);
  expectBalanced("the element under the reference deleted");
}

// The line conversion of a straight section piece.
struct StraightCase {
  const char* name;
  double length;
  Triple direction;
};

void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

const StraightCase kStraightCases[] = {
    {"AForwardPieceKeepsItsDirection", 40, {0, 1, 0}},
    {"ANegativeLengthTurnsTheDirection", -40, {0, -1, 0}},
    {"ALength0KeepsIt", 0, {0, 1, 0}},
};

class StraightLine : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightLine, RunsFromThePointOverTheLength) {
  gdt::projection::CurveData data;
  // The values are the direction (0, 1, 0), the point (10, 0, 20) and the signed length. With -40
  // the result has the direction (0, -1, 0) and runs from 0 to 40, so it ends at (10, -40, 20),
  // the same place that the unturned direction reaches at -40.
  data.values = {0, 1, 0, 10, 0, 20, GetParam().length};
  const LineRecord r = gdt::projection::straightLine(data);
  // Compared exactly: the start is a plain 0 and the end the absolute length, neither of which
  // needs rounding. With length 0 both ends fall together and the direction is still the one
  // given.
  EXPECT_EQ(r.start(), 0.0);
  EXPECT_EQ(r.end(), std::abs(GetParam().length));
  expectNear(r.direction(), GetParam().direction, "direction");
  expectNear(r.point(), {10, 0, 20}, "point");
}

INSTANTIATE_TEST_SUITE_P(Cases, StraightLine, ::testing::ValuesIn(kStraightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- faces, skins and paths ---------------------------------------------------------------------

// The calls of `service` in the log since `from`.
std::int32_t callsOf(minihost::testing::CallLog& log, std::size_t from, const char* service) {
  std::int32_t n = 0;
  for (std::size_t i = from; i < log.calls().size(); ++i) n += log.calls()[i].service == service;
  return n;
}

// A face copy (type 6) of the top face, which the plane z = 20 does not cut.
TEST_F(ProjectionTest, ADesignatedFaceThePlaneDoesNotCutGivesNothing) {
  const Id face = fx::addFaceCopy(m(), top());
  ASSERT_NE(face, 0);
  markLedger();
  const Found f = nearest(Entry::Ppg, face, {50, 30}, {60, 30});
  // The same empty section is read in two ways: modes 0, 1 and 4 have no candidate and fail, while
  // modes 2 and 3 below succeed with the answer that there is nothing.
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 18100) << "no candidate";
  EXPECT_EQ(f.point, 0);
  std::int32_t meets = -1, err = -1;
  ASSERT_EQ(t3gxpgi(kModel, c.plane, face, meets, err), 0);
  EXPECT_EQ(meets, 0);
  int status = -1;
  EXPECT_TRUE(section(face, c.plane, status, err).empty());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(live(face));
  // A designated face belongs to the model, so no erasure may even be tried, which is a stronger
  // check than the face being live.
  EXPECT_EQ(log().count("gieras"), 0);
  expectBalanced("nothing left");
}

TEST_F(ProjectionTest, ASkinIsCutFaceByFaceAndStays) {
  const fx::SkinPart skin = fx::addSkinPart(host());
  markLedger();
  const std::size_t from = log().calls().size();
  int status = -1;
  std::int32_t err = -1;
  const std::vector<Id> got = section(skin.skin, c.plane, status, err);
  ASSERT_EQ(status, 0);
  // Fatal, because the elements are read by position below. The order of the pieces is part of the
  // check here: they follow the order in which the faces are cut.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(typeOf(got[0]), type::kCircle) << "the hole face's circle first";
  EXPECT_TRUE(sameSegment(endsOf(got[1]), {Triple{100, 0, 20}, Triple{100, 60, 20}}));
  // Three faces are cut although two pieces come out: the top face is tried as well and gives
  // nothing at z = 20.
  EXPECT_EQ(callsOf(log(), from, "gscxpf"), 3);
  EXPECT_EQ(callsOf(log(), from, "gieras"), 0);
  for (const Id e : got) m().erase(e);
  EXPECT_TRUE(live(skin.skin));
  for (const Id face : skin.faces) EXPECT_TRUE(live(face));
  expectBalanced("the stack and its elements only");
}

// On a skin the pick projects onto the nearest section piece; beyond the side face's segment its
// end is taken, and the segment is support out.
TEST_F(ProjectionTest, ASkinsPiecesAreTheCurvesOfTheProjection) {
  const fx::SkinPart skin = fx::addSkinPart(host());
  markLedger();
  // The pick (65, 30) is 5 from the hole's circle and 35 from the side face's segment at x = 100,
  // so the circle wins.
  Found f = nearest(Entry::Ppg, skin.skin, {65, 30}, {70, 30});
  ASSERT_EQ(f.status, 0);
  expectNear(xyzOf(f.point), {60, 30, 20}, "on the hole's circle");
  EXPECT_EQ(f.support, 0);
  forget(f, 0);
  // At (105, 80) the foot on x = 100 would be at y = 80, beyond the segment's end at 60, so the
  // end (100, 60, 20) is taken with a knee.
  f = nearest(Entry::Ppg, skin.skin, {105, 80}, {110, 80});
  ASSERT_EQ(f.status, 0);
  expectNear(xyzOf(f.point), {100, 60, 20}, "the end of the side face's segment");
  EXPECT_TRUE(sameSegment(endsOf(f.support), {Triple{100, 0, 20}, Triple{100, 60, 20}}));
  EXPECT_EQ(f.kneeFlag, 1);
  forget(f, 0);
  expectBalanced("point out and support out only");
}

// The level-2 route: the faces made from the solid's related elements are cut, then erased with
// the elements made; their base surfaces, which the original faces carry, stay (1997 forgiven);
// the designated face is never erased. No related element: level 1, the face itself.
struct LevelTwoCase {
  const char* name;
  fx::Related related;
  // The straight pieces wanted, in any order. Together with `circle` they fix the whole result,
  // since the number of elements must equal the two added up.
  std::vector<std::array<Triple, 2>> segments;
  bool circle;
};

void PrintTo(const LevelTwoCase& c, std::ostream* os) { *os << c.name; }

// The related solid shows which faces count: its section at z = 20 is the outline of the 100 by 60
// block, four segments and no circle. The related skin gives one segment and one circle.
const LevelTwoCase kLevelTwoCases[] = {
    {"NoRelatedElementCutsTheFaceItself", fx::Related::None, {{{{0, 0, 20}, {0, 60, 20}}}}, false},
    {"ARelatedFace", fx::Related::Face, {}, true},
    {"ARelatedSkin", fx::Related::Skin, {{{{100, 0, 20}, {100, 60, 20}}}}, true},
    {"ARelatedSolid",
     fx::Related::Solid,
     {{{{0, 0, 20}, {100, 0, 20}}},
      {{{100, 0, 20}, {100, 60, 20}}},
      {{{100, 60, 20}, {0, 60, 20}}},
      {{{0, 60, 20}, {0, 0, 20}}}},
     false},
};

class LevelTwo : public ProjectionTest, public ::testing::WithParamInterface<LevelTwoCase> {
 protected:
  // The base class fills the host first, then the level-2 part is added to it. Since this runs
  // before the body of the test, the part lies before the mark.
  void SetUp() override {
    ProjectionTest::SetUp();
    lt = fx::addLevelTwoPart(host(), GetParam().related);
  }
  fx::LevelTwoPart lt;
};

TEST_P(LevelTwo, CutsTheFacesMadeFromThePath) {
  const LevelTwoCase& k = GetParam();
  markLedger();
  // Kept so that elements made by the call can be told by their higher ids; the loop at the end of
  // the test goes through that range and expects none of them live.
  const Id last = m().lastId();
  const std::size_t from = log().calls().size();
  int status = -1;
  std::int32_t err = -1;
  const std::vector<Id> got = section(lt.designated, c.plane, status, err);
  ASSERT_EQ(status, 0) << err;
  std::size_t circles = 0;
  std::vector<bool> taken(got.size(), false);
  for (std::size_t i = 0; i < got.size(); ++i) circles += typeOf(got[i]) == type::kCircle;
  EXPECT_EQ(circles, k.circle ? 1u : 0u);
  for (const auto& want : k.segments) {
    bool found = false;
    for (std::size_t i = 0; i < got.size() && !found; ++i)
      if (!taken[i] && typeOf(got[i]) == type::kLine && sameSegment(endsOf(got[i]), want))
        found = taken[i] = true;
    EXPECT_TRUE(found) << "a segment";
  }
  EXPECT_EQ(got.size(), k.segments.size() + circles);
  // The results have ids above the kept one too, so they must be erased before the range is
  // checked.
  for (const Id e : got) m().erase(e);
  EXPECT_TRUE(live(lt.designated));
  for (const Id f : lt.originals) EXPECT_TRUE(live(f));
  for (const Id b : lt.bases) EXPECT_TRUE(live(b)) << "a base surface carried stays";
  std::int32_t carried = 0;
  for (std::size_t i = from; i < log().calls().size(); ++i) {
    const minihost::testing::Call& call = log().calls()[i];
    // Counts just the erasures that failed. An erasure that is refused is normal here, as the base
    // surface is still carried by an original face.
    carried += call.service == "gieras" && call.failed;
  }
  EXPECT_EQ(carried, static_cast<std::int32_t>(lt.originals.size()))
      << "each made face's base surface answered 1997, and the next face was cut";
  for (Id e = last + 1; e <= m().lastId(); ++e) EXPECT_FALSE(live(e)) << "made " << e;
  expectBalanced("the faces made from the path erased");
}

TEST_P(LevelTwo, ProjectsOntoTheFacesMadeFromThePath) {
  const LevelTwoCase& k = GetParam();
  markLedger();
  const Found f = nearest(Entry::Ppg, lt.designated, {65, 30}, {70, 30});
  ASSERT_EQ(f.status, 0);
  // The rows without a circle leave the nearest point unchecked; for them the test is about the
  // status and about what remains.
  if (k.circle) expectNear(xyzOf(f.point), {60, 30, 20}, "on the hole face's circle");
  EXPECT_TRUE(live(lt.designated));
  forget(f, 0);
  expectBalanced("point out and support out only");
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelTwo, ::testing::ValuesIn(kLevelTwoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 417 from erasing the first base surface is forgiven: the second face is still cut.
TEST_F(ProjectionTest, A417FromABaseSurfaceIsForgiven) {
  const fx::LevelTwoPart lt = fx::addLevelTwoPart(host(), fx::Related::Skin);
  // The erasures: the skin made, then per face its copy and its base surface.
  host().faults().failCall("gieras", 3, 417);
  markLedger();
  const std::size_t from = log().calls().size();
  int status = -1;
  std::int32_t err = -1;
  const std::vector<Id> got = section(lt.designated, c.plane, status, err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(got.size(), 2u);
  // Proves the third erasure took place. If the route made fewer erasures, the fault would never
  // be used and the other checks would pass without testing anything.
  EXPECT_TRUE(host().faults().allFired());
  // Two cuts show that the loop went on to the second face after the refused erasure.
  EXPECT_EQ(callsOf(log(), from, "gscxpf"), 2);
  for (const Id e : got) m().erase(e);
  expectBalanced("nothing but the results");
}

// Mode 2 stops cutting at the first face that meets the plane; the faces after it are still
// erased.
TEST_F(ProjectionTest, Mode2CutsNoFaceAfterTheFirstThatMeets) {
  const fx::LevelTwoPart lt = fx::addLevelTwoPart(host(), fx::Related::Skin);
  markLedger();
  const std::size_t from = log().calls().size();
  std::int32_t meets = -1, err = -1;
  ASSERT_EQ(t3gxpgi(kModel, c.plane, lt.designated, meets, err), 0);
  EXPECT_EQ(meets, 1);
  // The skin gives two faces, but the answer is known after the first, so one cut is enough.
  EXPECT_EQ(callsOf(log(), from, "gscxpf"), 1);
  // One erasure for the skin made, and for each of two faces one for the copy and one for its base
  // surface: 1 + 2 * 2 = 5. Leaving the loop at the first meeting face would give 3 and keep the
  // second copy.
  EXPECT_EQ(callsOf(log(), from, "gieras"), 5) << "the skin, and both copies with their bases";
  expectBalanced("both copies erased");
}

TEST_F(ProjectionTest, ThePathRouteCutsTheFaceThePathDesignates) {
  const fx::PathRoutePart p = fx::addPathRoutePart(host());
  markLedger();
  int status = -1;
  std::int32_t err = -1;
  const std::vector<Id> got = section(p.face, c.plane, status, err);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(typeOf(got[0]), type::kCircle);
  m().erase(got[0]);
  // A second run on the same face, which works only if the first left the path and the designated
  // copy as they were.
  const Found f = nearest(Entry::Ppg, p.face, {65, 30}, {70, 30});
  ASSERT_EQ(f.status, 0);
  expectNear(xyzOf(f.point), {60, 30, 20}, "on the designated copy's circle");
  forget(f, 0);
  EXPECT_TRUE(live(p.designated)) << "the face the path designates is never erased";
  EXPECT_TRUE(live(p.base));
  // This route makes no faces of its own, unlike the level-2 route, so there is nothing it may
  // erase.
  EXPECT_EQ(log().count("gieras"), 0);
  expectBalanced("nothing left");
}

TEST_F(ProjectionTest, APathThatDesignatesItselfFindsNothing) {
  const fx::PathRoutePart p = fx::addPathRoutePart(host());
  markLedger();
  int status = -1;
  std::int32_t err = -1;
  EXPECT_TRUE(section(p.selfDesignating, c.plane, status, err).empty());
  EXPECT_EQ(status, 0);
  std::int32_t meets = -1;
  ASSERT_EQ(t3gxpgi(kModel, c.plane, p.selfDesignating, meets, err), 0);
  EXPECT_EQ(meets, 0);
  const Found f = nearest(Entry::Ppg, p.selfDesignating, {-5, 30}, {-10, 30});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err, 18100);
  // Three calls were made, t3gxpge, t3gxpgi and t3gxppg, and each looks the path up once.
  // Following a path that leads back to itself would raise the number or not end at all.
  EXPECT_EQ(log().count("itmxpth"), 3) << "once per call: the path is not followed again";
  EXPECT_TRUE(live(p.selfDesignating));
  expectBalanced("nothing left");
}

// --- codes the projection forgives ---------------------------------------------------------------

struct ForgivenCase {
  const char* name;
  Entry entry;
  Designated element;
  Pair pick;
  Pair toward;
  const char* service;  // the call failed
  // Which call of the service fails, counted from 1 after the fault is set.
  std::int32_t k;
  std::int32_t code;
  // Set, the service does its work and then reports the code, so its results exist and must be
  // used or deleted. Clear, the code comes instead of the work and there is no result.
  bool afterWork;
  Triple point;         // point out's place
  double planeX = NAN;  // the plane x = planeX, or z = 20
  bool knee = false;
  Pair kneeAt{};
};

void PrintTo(const ForgivenCase& c, std::ostream* os) { *os << c.name; }

// With the projection onto the line refused, the pick (20, 5) gets the nearer end (0, 10, 20),
// about 20.6 away against 40.3 for x = 60, instead of the foot (20, 10, 20). With the second knee
// line refused, the first knee (60, -85) stays, where the table above had (60, 16). With the
// path's decoding refused, the side face itself is cut, so the point is (100, 30, 20) and not (60,
// 30, 20) on the hole's circle.
const ForgivenCase kForgivenCases[] = {
    {"NoProjectionOntoALineTakesItsEnds",
     Entry::Ppg,
     Designated::LineIn,
     {20, 5},
     {20, 0},
     "gsopol",
     1,
     2314,
     false,
     {0, 10, 20}},
    {"ACurvesCrossingRefusedAfterItsWorkGoesOn",
     Entry::Ppg,
     Designated::SegmentAcross,
     {0, 0},
     {1, 0},
     "gsoxcp",
     1,
     2361,
     true,
     {30, 30, 20}},
    {"ACirclesCrossingRefusedAfterItsWorkGoesOn",
     Entry::Ppg,
     Designated::Circle,
     {65, 30},
     {70, 30},
     "gsoxkp",
     1,
     2361,
     true,
     {60, 30, 20}},
    {"ACompositesCrossingRefusedAfterItsWorkGoesOn",
     Entry::Ppg,
     Designated::Composite,
     {50, 5},
     {50, 0},
     "gsoxmb2",
     1,
     2361,
     true,
     {50, 10, 20}},
    {"ALinesDistanceRefusedWith4717IsForgiven",
     Entry::Ppg,
     Designated::HoleFace,
     {25, 50},
     {25, 60},
     "ynoapl",
     1,
     4717,
     false,
     {50, 20, 40},
     50},
    {"AParallelLeaderTurnsAlongTheLine",
     Entry::Ppg,
     Designated::LineIn,
     {70, 15},
     {80, 20},
     "ynoali",
     1,
     4717,
     false,
     {60, 10, 20},
     NAN,
     true,
     {60, 15}},
    {"TheSecondKneeLineRefusedKeepsTheFirst",
     Entry::Ppg,
     Designated::LineIn,
     {70, 15},
     {71, 25},
     "ynoali",
     2,
     9999,
     false,
     {60, 10, 20},
     NAN,
     true,
     {60, -85}},
    {"NoMiddleOfALineKeepsItsEnds",
     Entry::Pp3,
     Designated::LineIn,
     {70, 15},
     {80, 20},
     "gsoooo",
     1,
     9999,
     false,
     {60, 10, 20}},
    {"NoMiddleOfACurveKeepsItsEnds",
     Entry::Pp3,
     Designated::SegmentIn,
     {12, 50},
     {32, 60},
     "gsoic2",
     1,
     9999,
     false,
     {10, 40, 20}},
    {"NoMiddleFromTheSiblingKeepsTheEnds",
     Entry::Pp3,
     Designated::PartialCircle,
     {30, 20},
     {20, 25},
     "t3gxcpt",
     1,
     9999,
     false,
     {50, 40, 20}},
    {"NoPointAtTheSiblingsMiddleKeepsTheEnds",
     Entry::Pp3,
     Designated::PartialCircle,
     {30, 20},
     {20, 25},
     "giwpt",
     2,
     9999,
     false,
     {50, 40, 20}},
    {"ABaseSurfaceStillCarriedGoesOn",
     Entry::Ppg,
     Designated::LevelTwoSkin,
     {65, 30},
     {70, 30},
     "gieras",
     3,
     1997,
     false,
     {60, 30, 20}},
    {"ABaseSurfaceKeptGoesOn",
     Entry::Ppg,
     Designated::LevelTwoSkin,
     {65, 30},
     {70, 30},
     "gieras",
     3,
     417,
     false,
     {60, 30, 20}},
    {"AnUntestedDecodingTakesTheComponentRoute",
     Entry::Ppg,
     Designated::PathRoute,
     {65, 30},
     {70, 30},
     "lecpts",
     1,
     9999,
     false,
     {100, 30, 20}},
};

class Forgiven : public ProjectionTest, public ::testing::WithParamInterface<ForgivenCase> {};

TEST_P(Forgiven, EndsWithStatus0AndNothingLeft) {
  const ForgivenCase& k = GetParam();
  // The element and the plane are built before the fault is set; otherwise the calls that build
  // them could use up the count meant for the projection.
  const Id element = designated(k.element);
  // A row without its own plane passes 0, which nearest turns into the common plane z = 20.
  const Id plane = std::isnan(k.planeX) ? 0 : fx::addPlaneElement(m(), fx::planeX(k.planeX));
  markLedger();
  host().faults().failCall(
      k.service, k.k, k.code, false,
      k.afterWork ? minihost::testing::When::AfterWork : minihost::testing::When::Instead);
  const Found f = nearest(k.entry, element, k.pick, k.toward, plane);
  // Without this a row whose service is not called often enough would pass as an ordinary
  // projection.
  EXPECT_TRUE(host().faults().allFired());
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.err, 0);
  expectNear(xyzOf(f.point), k.point, "point out");
  // A row that leaves `knee` clear makes no statement about it, so a knee that comes with the end
  // taken instead is not a failure there.
  if (k.knee) {
    EXPECT_EQ(f.kneeFlag, 1);
    expectNear(f.knee, k.kneeAt, "knee");
  }
  forget(f, element);
  expectBalanced("point out and support out only");
}

INSTANTIATE_TEST_SUITE_P(Cases, Forgiven, ::testing::ValuesIn(kForgivenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In modes 2 and 3 a crossing refused after its work counts all the same.
TEST_F(ProjectionTest, ACrossingRefusedAfterItsWorkStillMeetsAndIsCollected) {
  markLedger();
  host().faults().failCall("gsoxkp", 1, 2361, false, minihost::testing::When::AfterWork);
  std::int32_t meets = -1, err = -1;
  ASSERT_EQ(t3gxpgi(kModel, c.plane, c.circle, meets, err), 0);
  EXPECT_EQ(meets, 1);
  // The first fault was used up by t3gxpgi, so it is set again for the mode 3 call.
  host().faults().failCall("gsoxkp", 1, 2361, false, minihost::testing::When::AfterWork);
  int status = -1;
  const std::vector<Id> got = section(c.circle, c.plane, status, err);
  EXPECT_EQ(status, 0);
  // Both crossings exist although the host reported a code, so they must reach the stack; dropped
  // ones would also upset the balance.
  EXPECT_EQ(got.size(), 2u);
  for (const Id e : got) m().erase(e);
  expectBalanced("the two crossings only");
}

// --- fault sweeps -------------------------------------------------------------------------------

struct SweepCase {
  const char* name;
  Entry entry;
  Designated element;
  Pair pick;
  Pair toward;
  // Each entry is a service and the number of its call. {"ynoali", 2} is the second knee line,
  // whose refusal keeps the first knee, while the first call of the same service is not listed and
  // so has to be passed on as a failure.
  std::set<CallRef> forgiven;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

// The rows in mode 4 add the refusals that make it fall back from the middle to the ends. The
// second knee line is listed in each row whose pick lies beyond a curve and whose knee depends on
// two lines; the skin row needs a knee too, but its leader along x is parallel to the normal of
// the segment.
const SweepCase kSweepCases[] = {
    {"ALineInThePlaneBeyondItsEnd",
     Entry::Pp1,
     Designated::LineIn,
     {70, 15},
     {80, 20},
     {{"ynoali", 2}}},
    {"AFaceOfASolid", Entry::Pp1, Designated::FaceX0, {-5, 30}, {-10, 30}, {}},
    {"AMarkedCircleCrossed", Entry::Pp1, Designated::Circle, {65, 30}, {70, 30}, {}},
    {"ACompositeCurve", Entry::Pp1, Designated::Composite, {85, 30}, {90, 30}, {}},
    {"ASkin", Entry::Pp1, Designated::Skin, {105, 80}, {110, 80}, {}},
    {"ALevelTwoSolidsFace", Entry::Pp1, Designated::LevelTwoSkin, {65, 30}, {70, 30}, {}},
    {"ThePathRoute", Entry::Pp1, Designated::PathRoute, {65, 30}, {70, 30}, {}},
    {"APoint", Entry::Pp1, Designated::PointIn, {0, 0}, {1, 0}, {}},
    {"TheMiddleOfALine",
     Entry::Pp3,
     Designated::LineIn,
     {70, 15},
     {80, 20},
     {{"gsoooo", 1}, {"ynoali", 2}}},
    {"TheMiddleOfACurve",
     Entry::Pp3,
     Designated::SegmentIn,
     {12, 50},
     {32, 60},
     {{"gsoic2", 1}, {"ynoali", 2}}},
    {"TheMiddleOfAnArc",
     Entry::Pp3,
     Designated::ArcIn,
     {30, 20},
     {20, 25},
     {{"gsoic2", 1}, {"ynoali", 2}}},
    {"TheMiddleOfAPartialCircle",
     Entry::Pp3,
     Designated::PartialCircle,
     {30, 20},
     {20, 25},
     {{"t3gxcpt", 1}, {"giwpt", 2}, {"ynoali", 2}}},
};

class NearestSweep : public ProjectionTest, public ::testing::WithParamInterface<SweepCase> {};

// The sweep runs the call repeatedly with faults and asks the three functions below about the
// latest run. They share `f` by reference, so the call has to store its result there before the
// others are used.
TEST_P(NearestSweep, FailsCleanlyOrForgives) {
  const SweepCase& k = GetParam();
  // Built once and used by every run, so a run that damaged the element would spoil those after
  // it.
  const Id element = designated(k.element);
  Found f;
  projection::sweep(host(), {.routine = entryName(k.entry),
                             .call =
                                 [&](std::int32_t& err) {
                                   f = nearest(k.entry, element, k.pick, k.toward);
                                   err = f.err;
                                   return f.status;
                                 },
                             .handed =
                                 [&] {
                                   // Tells the sweep which elements the caller now owns. The
                                   // designated element is left out, as it existed before and is
                                   // not to be cleaned up when it comes back as point out.
                                   Handed h;
                                   for (const Id e : {f.point, f.support})
                                     if (e > 0 && e != element) h.temporaries.push_back(e);
                                   return h;
                                 },
                             .onFailure =
                                 [&](const FaultPoint& p) {
                                   // A designated point stays point out: it was not made.
                                   if (f.point != element) {
                                     EXPECT_EQ(f.point, 0) << p;
                                   }
                                   // A support made before the failing call must be deleted and
                                   // its output set to 0, or the caller would hold an id that no
                                   // longer exists.
                                   EXPECT_EQ(f.support, 0) << p;
                                 },
                             .forgiven = k.forgiven});
}

INSTANTIATE_TEST_SUITE_P(Cases, NearestSweep, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MeetsSweepCase {
  const char* name;
  Designated element;
};

void PrintTo(const MeetsSweepCase& c, std::ostream* os) { *os << c.name; }

// The rows cover the different ways to an answer: a point, a curve in the plane, a crossing, a
// plane and a curved face, and the routes over faces made or found through a path, where a failure
// has the most to clean up.
const MeetsSweepCase kMeetsSweepCases[] = {
    {"APoint", Designated::PointNear},       {"ALineInThePlane", Designated::LineIn},
    {"ACircleCrossed", Designated::Circle},  {"AFaceOfASolid", Designated::FaceX0},
    {"ACurvedFace", Designated::HoleFace},   {"ALevelTwoSolidsFace", Designated::LevelTwoSkin},
    {"ThePathRoute", Designated::PathRoute}, {"ASkin", Designated::Skin},
};

class MeetsSweep : public ProjectionTest, public ::testing::WithParamInterface<MeetsSweepCase> {};

// Mode 2 answers with a number alone, so nothing is handed out even on success and the sweep
// expects no temporaries after a run.
TEST_P(MeetsSweep, FailsCleanlyOrForgives) {
  const Id element = designated(GetParam().element);
  projection::sweep(host(), {.routine = "t3gxpgi",
                             .call =
                                 [&](std::int32_t& err) {
                                   // The answer itself is not looked at here, as the section tests
                                   // above check it; this sweep is about status, code and what
                                   // remains.
                                   std::int32_t meets = 0;
                                   return t3gxpgi(kModel, c.plane, element, meets, err);
                                 },
                             .handed = [] { return Handed{}; }});
}

INSTANTIATE_TEST_SUITE_P(Cases, MeetsSweep, ::testing::ValuesIn(kMeetsSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gdt::test
