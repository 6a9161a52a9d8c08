// The section circle of a feature in a view (t3gwtci) and a curve completed into a full circle or
// an oriented line (t3gwtc2), on the hole part's features.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "annotation_geometry/annotation_geometry.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
// This is an absolute tolerance, used alike for coordinates, radii, direction components and the
// cosine in expectAlong. Full-circle angles are compared exactly instead.
constexpr double kTolerance = 1e-9;

// The mapped code of a style-1 routine under the standard pass set.
std::int32_t mapped(std::int32_t code) {
  // Codes 1, 2, 3 and 7 come through unchanged, 36, 198 and 200 become 36, and every other code
  // becomes 18100. So a sweep that injects 198 expects err 36, and one that injects 9999 expects
  // 18100.
  if (code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : 18100;
}

// The index is part of the message, so a failure tells which of the three coordinates is off.
void expectNear(const Triple& got, const Triple& want, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTolerance) << what << " " << i;
}

// A normal along ±d.
void expectAlong(const Triple& got, const Triple& d, const std::string& what) {
  // For two unit vectors the dot product is the cosine of the angle between them, so an absolute
  // value of 1 accepts both senses of the normal. The wanted direction d must therefore have unit
  // length.
  const double dot = got[0] * d[0] + got[1] * d[1] + got[2] * d[2];
  EXPECT_NEAR(std::abs(dot), 1.0, kTolerance) << what;
}

class SupportCircleTest : public HostTest {
 protected:
  // The base set-up has to come first, because the hole features are added to the host it
  // provides. Derived fixtures call this one first for the same reason: they read h.
  void SetUp() override {
    HostTest::SetUp();
    h = fx::addHoleFeatures(host());
  }
  minihost::model::Model& m() { return host().model(); }

  // The record an element keeps, as the host keeps it.
  template <class Record>
  Record recordOf(Id e) {
    // A missing element or a record that is too short is reported with ADD_FAILURE, since an
    // ASSERT macro cannot be used in a function that returns a value. The test then goes on with
    // this untouched record, so further mismatches may follow the first message.
    Record r;
    const minihost::model::Element* x = m().find(e);
    if (!x || x->geometry().size() < Record::kCount) {
      ADD_FAILURE() << "element " << e << " keeps no record";
      return r;
    }
    // Only the first kCount values are copied, so an element may keep more values than the record
    // type reads.
    std::copy_n(x->geometry().begin(), Record::kCount, r.values.begin());
    return r;
  }
  void expectFullCircle(Id circle, const Triple& centre, double radius, const Triple& normal) {
    // A fatal assertion leaves only this helper, not the test that called it. It keeps the record
    // from being looked up for id 0, which stands for no element.
    ASSERT_NE(circle, 0);
    EXPECT_TRUE(temporary(circle));
    expectFullCircle(recordOf<CircleRecord>(circle), centre, radius, normal);
  }
  // This overload works on a record alone, so it can also check values copied out before their
  // element was freed, as expectMade does.
  static void expectFullCircle(const CircleRecord& c, const Triple& centre, double radius,
                               const Triple& normal) {
    expectNear(c.centre(), centre, "centre");
    EXPECT_NEAR(c.radius(), radius, kTolerance);
    expectAlong(c.normal(), normal, "normal");
    // Exactly 0 and 360 are wanted, so an arc that merely comes close to closing does not pass.
    EXPECT_EQ(c.startAngle(), 0.0);
    EXPECT_EQ(c.endAngle(), 360.0);
  }

  fx::HoleFeatures h;
};

// --- t3gwtci ----------------------------------------------------------------------------------

enum class Feature : std::uint8_t { Hole, Sphere };

// kind goes into the routine and kindOut is what must come back in the same variable. No radius is
// listed, because each row expects 10, half of a size of 20.
struct CircleCase {
  const char* name;
  Feature feature;
  ViewAxisFrame view;
  std::int32_t kind;  // SupportKind in
  Triple centre;
  Triple normal;  // up to its sense
  std::int32_t kindOut;
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

// The second and third rows share the hole, the view and the centre, and only the kind differs: 6
// gives a normal along y and stays 6, while 8 gives a normal along z and comes back as 10. The
// stretched view must give the same circle as the top view, so the length of the view's axes must
// not reach the result.
const CircleCase kCircleCases[] = {
    {"AnAxisInTheTopView", Feature::Hole, fx::kTopView, 6, {50, 30, 40}, {0, 0, 1}, 6},
    {"AnAxisInTheFrontViewLiesInTheView",
     Feature::Hole,
     fx::kFrontView,
     6,
     {50, 30, 0},
     {0, 1, 0},
     6},
    {"AnAxisNotAlongTheFrontViewIsCutAcross",
     Feature::Hole,
     fx::kFrontView,
     8,
     {50, 30, 0},
     {0, 0, 1},
     10},
    {"AViewOfAxesNotOfUnitLength",
     Feature::Hole,
     fx::kStretchedView,
     6,
     {50, 30, 40},
     {0, 0, 1},
     6},
    {"APointFeatureOnItsCentre", Feature::Sphere, fx::kTopView, 6, {50, 30, 20}, {0, 0, 1}, 6},
};

class SectionCircle : public SupportCircleTest, public ::testing::WithParamInterface<CircleCase> {
 protected:
  void SetUp() override {
    SupportCircleTest::SetUp();
    const CircleCase& c = GetParam();
    if (c.feature == Feature::Hole) {
      feature = h.part.holeOwner;
    } else {
      feature = fx::addSpherePart(host()).owner;
      // The sphere is given the size 20, so that the radius of 10 shared by the cases holds for it
      // too.
      m().setNominalSize(feature, 20, 20, 1);
    }
  }
  Id feature = 0;
};

TEST_P(SectionCircle, IsAFullCircleOfHalfTheSize) {
  const CircleCase& c = GetParam();
  // The ledger is marked after the set-up has built its features, so the balance at the end
  // concerns only what the call made.
  markLedger();
  // circle and err start at -1, a value the test never expects back, so an output the routine left
  // unwritten would show.
  std::int32_t kind = c.kind, circle = -1, err = -1;
  ASSERT_EQ(t3gwtci(kModel, feature, c.view.data(), kind, circle, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(kind, c.kindOut);
  expectFullCircle(circle, c.centre, 10.0, c.normal);
  // The test owns the circle it was handed and must erase it before the balance is taken. Anything
  // still left after that was an intermediate of the routine.
  m().erase(circle);
  expectBalanced("the circle was the only element left");
}

// Every call failed in turn: the circle is deleted, the kind stays as it came.
TEST_P(SectionCircle, FaultSweep) {
  const CircleCase& c = GetParam();
  // The four codes reach each branch of mapped: 2 and 7 stay as they are, 198 becomes 36 and 9999
  // becomes 18100.
  for (const std::int32_t code : {2, 7, 198, 9999}) {
    SCOPED_TRACE(code);
    std::int32_t kind = 0, circle = 0;
    sweepFaults(host(), {.routine = "t3gwtci",
                         .call =
                             [&](std::int32_t& err) {
                               // kind is both input and output, so it is set again before each
                               // run. Otherwise a run that changed it, such as 8 to 10, would feed
                               // the next one a different case.
                               kind = c.kind;
                               return t3gwtci(kModel, feature, c.view.data(), kind, circle, err);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t err) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(err, mapped(code)) << p;
                               EXPECT_EQ(circle, 0) << p;
                               EXPECT_EQ(kind, c.kind) << p;
                             },
                         .code = code,
                         .handed =
                             [&] {
                               // The lambda captures by reference and reads circle when it is
                               // called, so it reports the value the latest run left there.
                               return Handed{{}, {}, {circle}};
                             }});
  }
}

// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Cases, SectionCircle, ::testing::ValuesIn(kCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A feature that is neither an axis nor a point (a planar face's owner) has no section circle.
TEST_F(SupportCircleTest, APlanarFeatureHasNoSectionCircle) {
  markLedger();
  // The starting values differ from the wanted ones where the routine has to write: circle must go
  // from -1 to 0 and err from 0 to 18100. kind must still be the 6 it was given.
  std::int32_t kind = 6, circle = -1, err = 0;
  EXPECT_EQ(t3gwtci(kModel, h.part.sideOwner, fx::kTopView.data(), kind, circle, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(circle, 0);
  EXPECT_EQ(kind, 6);
  expectBalanced("no circle left");
}

// --- t3gwtc2 ----------------------------------------------------------------------------------

enum class Curve : std::uint8_t {
  HalfArc,
  Backward,   // signed length -20
  Forward,    // signed length 20
  Point,      // its length 0
  AxisLine,   // host type 2
  Vertex,     // host type 1
  TopCircle,  // host type 20
};

// outKind selects what is checked: 20 a full circle, 1 an oriented line, 0 no element at all. line
// is read only for 1 and stays zero in the other rows.
struct CompletionCase {
  const char* name;
  Curve curve;
  std::int32_t outKind;
  LineRecord line = {};  // out kind 1
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

// The eight values are the start and end parameters, then the direction, then the point the
// parameters are measured from.
constexpr LineRecord line(double start, double end, Triple d, Triple p) {
  return {{start, end, d[0], d[1], d[2], p[0], p[1], p[2]}};
}

// A line must come out with a length that is not negative and its sense carried by the direction:
// the signed length -20 becomes 0 to 20 along (-1, 0, 0). The last three rows are no failures: the
// call succeeds with kind 0 and element 0.
const CompletionCase kCompletionCases[] = {
    {"AHalfArcBecomesItsFullCircle", Curve::HalfArc, 20},
    {"ASegmentRunBackwardsTurnsItsDirection", Curve::Backward, 1,
     line(0, 20, {-1, 0, 0}, {0, 0, 0})},
    {"ASegmentRunForwardsKeepsIt", Curve::Forward, 1, line(0, 20, {0, 1, 0}, {5, 0, 0})},
    {"ALength0KeepsTheDirection", Curve::Point, 1, line(0, 0, {0, 0, 1}, {1, 2, 3})},
    {"ALineIsNoCurve", Curve::AxisLine, 0},
    {"APointIsNoCurve", Curve::Vertex, 0},
    {"ACircleIsNoCurveToComplete", Curve::TopCircle, 0},
};

class CurveCompletion : public SupportCircleTest,
                        public ::testing::WithParamInterface<CompletionCase> {
 protected:
  void SetUp() override {
    SupportCircleTest::SetUp();
    curve = curveOf(GetParam().curve);
  }
  Id straight(const LineRecord& r) {
    // A curve that could not be made yields id 0.
    const auto made = host().geometry().addCurve(m(), r, false);
    return made.ok() ? made.value : 0;
  }
  Id curveOf(Curve c) {
    switch (c) {
      case Curve::HalfArc: return h.halfArc;
      case Curve::Backward: return fx::addBackwardSegment(host());
      case Curve::Forward: return straight(line(0, 20, {0, 1, 0}, {5, 0, 0}));
      case Curve::Point: return straight(line(0, 0, {0, 0, 1}, {1, 2, 3}));
      case Curve::AxisLine: return h.axis;
      case Curve::Vertex: return m().create(1, 1);
      case Curve::TopCircle: return h.topCircle;
    }
    return 0;
  }
  // What a call made, read before anything frees it.
  struct Made {
    std::int32_t outKind = 0;
    Id element = 0;
    bool temporary = false;
    std::int32_t type = 0;
    std::vector<double> record;
  };
  Made made(std::int32_t outKind, Id element) {
    // The type and the values are copied, so they outlive the element. For an id that is not
    // found, the type stays 0 and the record empty.
    Made out{outKind, element, temporary(element), 0, {}};
    if (const minihost::model::Element* x = m().find(element)) {
      out.type = x->type;
      out.record = x->geometry();
    }
    return out;
  }
  void expectMade(const Made& got) {
    const CompletionCase& c = GetParam();
    ASSERT_EQ(got.outKind, c.outKind);
    if (c.outKind == 0) {
      EXPECT_EQ(got.element, 0);
      return;
    }
    ASSERT_NE(got.element, 0);
    EXPECT_TRUE(got.temporary);
    // The routine's kind and the host's type agree for a circle, both 20, but differ for a line:
    // kind 1 is an element of type 2.
    if (c.outKind == 20) {
      EXPECT_EQ(got.type, 20);
      CircleRecord r;
      ASSERT_GE(got.record.size(), CircleRecord::kCount);
      std::copy_n(got.record.begin(), CircleRecord::kCount, r.values.begin());
      expectFullCircle(r, {50, 30, 40}, 10.0, {0, 0, 1});
    } else {
      EXPECT_EQ(got.type, 2);
      ASSERT_GE(got.record.size(), LineRecord::kCount);
      // The record's value(k) counts from 1 and the vector from 0, hence the k - 1.
      for (std::size_t k = 1; k <= LineRecord::kCount; ++k)
        EXPECT_NEAR(got.record[k - 1], c.line.value(k), kTolerance) << "value " << k;
    }
  }
  // The middle point gsoomp makes reaches the routine only as item 1 of its list: when reading
  // the list failed, the point is out of its reach, left to the end of the unit of work. The
  // temporary points made since `last` in a run whose read of the list failed.
  std::vector<Id> pointsInAnUnreadList(std::size_t from, Id last) {
    bool unread = false;
    // The scan starts at `from`, so failures logged by earlier runs of the sweep do not count.
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const minihost::testing::Call& c = log().calls()[i];
      unread = unread || (c.failed && c.text == "injected" &&
                          (c.service == "gusinf" || c.service == "gusrea"));
    }
    std::vector<Id> out;
    // With the list read successfully, unread is false and the loop never starts, so a point left
    // behind in such a run is not excused. Ids erased in the meantime are skipped because find
    // returns null for them.
    for (Id e = last + 1; unread && e <= m().lastId(); ++e)
      if (const minihost::model::Element* x = m().find(e); x && x->temporary() && x->type == 1)
        out.push_back(e);
    return out;
  }
  Id curve = 0;
};

TEST_P(CurveCompletion, MakesItsCircleOrLine) {
  markLedger();
  std::int32_t outKind = -1, element = -1, err = -1;
  ASSERT_EQ(t3gwtc2(kModel, curve, outKind, element, err), 0);
  EXPECT_EQ(err, 0);
  expectMade(made(outKind, element));
  // The cases of kind 0 hand back no element, so there is nothing to erase.
  if (element > 0) m().erase(element);
  expectBalanced("no intermediate point left");
}

// The three-point steps failed in turn are forgiven: the circle comes from the arc's centre and
// radius, and nothing else is left. Any other failure is the routine's.
TEST_P(CurveCompletion, FaultSweep) {
  const std::set<std::string> threePointSteps = {"gictem", "gsoicl", "giitns", "gsoomp",
                                                 "gusinf", "gusrea", "gcwci3"};
  // The service gictem is also needed outside the three-point steps, so its name alone does not
  // decide: failures of calls 1 to 3 are forgiven, while a failure of call 4 must come back as an
  // error.
  constexpr std::int32_t kThreePointCreations = 3;  // gictem before gsoicl, gsoomp and gcwci3
  for (const std::int32_t code : {2, 198, 9999}) {
    SCOPED_TRACE(code);
    std::int32_t outKind = 0, element = 0;
    std::size_t from = 0;
    Made got;
    std::vector<Id> unreachable;
    const auto call = [&](std::int32_t& err) {
      // The log position and the last id are taken before the call, to bound what this run logged
      // and created. The results are copied right after it, while the elements still exist.
      from = log().calls().size();
      const Id last = m().lastId();
      const int status = t3gwtc2(kModel, curve, outKind, element, err);
      got = made(outKind, element);
      unreachable = pointsInAnUnreadList(from, last);
      return status;
    };
    const auto check = [&](const FaultPoint& p, int status, std::int32_t err) {
      SCOPED_TRACE(::testing::PrintToString(p));
      // Forgiveness applies only to the case that ends in a circle. For a line or for no curve,
      // the same service failing must make the routine fail.
      const bool tolerated = GetParam().outKind == 20 && p.kept.empty() &&
                             threePointSteps.count(p.service) &&
                             (p.service != "gictem" || p.k <= kThreePointCreations);
      if (!tolerated) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, mapped(code));
        EXPECT_EQ(outKind, 0);
        EXPECT_EQ(element, 0);
        return;
      }
      EXPECT_EQ(status, 0);
      EXPECT_EQ(err, 0);
      expectMade(got);
      // A correct circle alone would not show where it came from, so the log of this run must also
      // contain a gcwcir call.
      bool fellBack = false;
      for (std::size_t i = from; i < log().calls().size(); ++i)
        fellBack = fellBack || log().calls()[i].service == "gcwcir";
      EXPECT_TRUE(fellBack) << "the circle of the centre and radius";
    };
    const auto handed = [&] {
      Handed out{{}, {}, {element}};
      // The points the routine could not reach are added to the element it returned, so the sweep
      // is told about them too.
      out.temporaries.insert(out.temporaries.end(), unreachable.begin(), unreachable.end());
      return out;
    };
    sweepFaults(
        host(),
        {.routine = "t3gwtc2", .call = call, .check = check, .code = code, .handed = handed});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveCompletion, ::testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The half arc's circle is the one through its three points: gcwci3 made it, starting where the
// arc starts, and the circle of the centre and radius was never asked for.
TEST_F(SupportCircleTest, AHalfArcIsCompletedThroughItsThreePoints) {
  const std::size_t from = log().calls().size();
  std::int32_t outKind = -1, element = -1, err = -1;
  ASSERT_EQ(t3gwtc2(kModel, h.halfArc, outKind, element, err), 0);
  ASSERT_EQ(outKind, 20);
  std::vector<bool> threePoint;  // each gcwci3 call: whether it failed
  std::int32_t fromCentre = 0;
  for (std::size_t i = from; i < log().calls().size(); ++i) {
    const minihost::testing::Call& c = log().calls()[i];
    if (c.service == "gcwci3") threePoint.push_back(c.failed);
    if (c.service == "gcwcir") ++fromCentre;
  }
  // The comparison asks for exactly one gcwci3 call and that it succeeded; a failed attempt
  // followed by a second one would give two entries.
  EXPECT_EQ(threePoint, std::vector<bool>{false});
  EXPECT_EQ(fromCentre, 0);
  const CircleRecord arc = recordOf<CircleRecord>(h.halfArc);
  const CircleRecord made = recordOf<CircleRecord>(element);
  // The record keeps angles in degrees, and acos(-1) is pi.
  const double a = arc.startAngle() * std::acos(-1.0) / 180.0;
  Triple start{}, first{};
  for (std::size_t i = 0; i < 3; ++i) {
    // A point at angle a is the centre plus the radius times cos a along the first axis and sin a
    // along the second. For the new circle the angle is 0, so the sine term vanishes and only its
    // first axis is needed.
    start[i] = arc.centre()[i] + arc.radius() * (std::cos(a) * arc.firstAxis()[i] +
                                                 std::sin(a) * arc.secondAxis()[i]);
    first[i] = made.centre()[i] + made.radius() * made.firstAxis()[i];
  }
  expectNear(first, start, "the circle's angle 0 at the arc's start");
  m().erase(element);
}

// Three points that make no circle: the circle comes from the arc's centre and radius.
TEST_F(SupportCircleTest, ARefusedThreePointCircleFallsBackOnTheCentreAndRadius) {
  // The failure is planted before the call, so the attempt through three points is refused and the
  // other construction has to deliver the same circle.
  host().faults().failCall("gcwci3", 1, 2);
  markLedger();
  std::int32_t outKind = -1, element = -1, err = -1;
  ASSERT_EQ(t3gwtc2(kModel, h.halfArc, outKind, element, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(outKind, 20);
  expectFullCircle(element, {50, 30, 40}, 10.0, {0, 0, 1});
  EXPECT_EQ(log().count("gcwcir"), 1);
  // The returned circle goes first, so that an unbalanced ledger can only mean something else was
  // left behind, such as the points taken on the arc.
  m().erase(element);
  expectBalanced("the arc's points deleted");
}

}  // namespace
}  // namespace gdt::test
