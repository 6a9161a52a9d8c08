// The direction of one or two supports (t3gxdir) and the arms of an angle between two supports in
// the annotation plane (t3gxpta), on points, lines, plane elements, the holes of the two-hole
// part and the circles of the hole part.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>

#include "annotation_geometry/annotation_geometry.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using Pair = std::array<Id, 2>;
using Six = std::array<double, 6>;

constexpr Model kModel = minihost::Host::kModel;
constexpr double kTolerance = 1e-9;
constexpr Code kInjected = 9999;
constexpr Code kParallelLines = 4717, kZeroVector = 4710, kAxesNotUnit = 4722;

// The mapped code of a style-1 routine under the standard pass set.
std::int32_t mapped(std::int32_t code) {
  if (code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : 18100;
}

template <std::size_t N>
void expectNear(const double* got, const std::array<double, N>& want, const std::string& what) {
  for (std::size_t i = 0; i < N; ++i)
    EXPECT_NEAR(got[i], want[i], kTolerance) << what << ", value " << i;
}

// The supports the cases are made of, in the host's model.
struct Supports {
  minihost::Host& host;
  minihost::model::Model& m() { return host.model(); }

  Id point(Triple p) { return host.geometry().addPoint(m(), {p[0], p[1], p[2]}, false).value; }
  // A line (host type 2) from `through` along `d`, made unit.
  Id line(Triple d, Triple through) {
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const auto r =
        fx::lineRecord(0, 10, {d[0] / n, d[1] / n, d[2] / n}, {through[0], through[1], through[2]});
    return host.geometry().addLine(m(), r, false).value;
  }
  Id plane(Triple through, Triple normal) {
    return fx::addPlaneElement(m(), fx::planeFrame(through, normal));
  }
  // An element gt3xbm gives kind `kind` with `values` in 1..3.
  Id ofKind(std::int32_t kind, Triple values) {
    const Id e = m().create(minihost::model::type::kPoint, 0);
    FeatureRecord r;
    setTriple(r, 1, values);
    fx::setFeatureAnswer(m(), e, kind, r);
    return e;
  }
  // gt3xbm's ninth word 1: a surface of revolution taken by the marked rule.
  Id marked(Id e) {
    fx::setFeatureWords(m(), e, 1, 0);
    return e;
  }
};

// The holes of the two-hole part, at x = 30 and x = 70, along z from 0 to 40.
Pair twoHoles(Supports& s, bool fromX30) {
  const fx::TwoHolePart p = fx::addTwoHolePart(s.host);
  const Id at30 = s.marked(p.holeFaces[0]), at70 = s.marked(p.holeFaces[1]);
  return fromX30 ? Pair{at30, at70} : Pair{at70, at30};
}

class SupportDirectionTest : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  Supports supports() { return {host()}; }
};

// --- t3gxdir ----------------------------------------------------------------------------------

struct DirectionCase {
  const char* name;
  std::int32_t n;
  std::int32_t planeRule;
  Pair (*make)(Supports&);
  Triple direction;
  Code code = 0;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

const DirectionCase kDirectionCases[] = {
    {"OnePointGivesTheFirstAxisWhateverThePoint",
     1,
     0,
     [](Supports& s) {
       return Pair{s.point({7, -8, 9}), 0};
     },
     {1, 0, 0}},
    {"OneOfKind7GivesTheFirstAxis",
     1,
     0,
     [](Supports& s) {
       return Pair{s.ofKind(7, {7, 8, 9}), 0};
     },
     {1, 0, 0}},
    {"OnePlaneGivesItsNormal",
     1,
     0,
     [](Supports& s) {
       return Pair{s.plane({0, 0, 5}, {0, 1, 0}), 0};
     },
     {0, 1, 0}},
    {"OneLineGivesItsDirection",
     1,
     1,
     [](Supports& s) {
       return Pair{s.line({0, 0, -1}, {1, 2, 3}), 0};
     },
     {0, 0, -1}},
    {"OneHoleGivesItsAxis",
     1,
     0,
     [](Supports& s) {
       return Pair{fx::addTwoHolePart(s.host).holeFaces[1], 0};
     },
     {0, 0, 1}},
    {"TwoPointsGiveTheirUnitDifference",
     2,
     0,
     [](Supports& s) {
       return Pair{s.point({1, 3, 4}), s.point({1, 0, 0})};
     },
     {0, 0.6, 0.8}},
    {"APointAndAPlaneGiveThePlanesNormal",
     2,
     1,
     [](Supports& s) {
       return Pair{s.point({5, 5, 5}), s.plane({0, 0, 0}, {1, 0, 0})};
     },
     {1, 0, 0}},
    {"APointAndALineGiveThePerpendicularFromTheLineTowardsThePoint",
     2,
     0,
     [](Supports& s) {
       return Pair{s.point({3, 5, 0}), s.line({1, 0, 0}, {0, 0, 0})};
     },
     {0, 1, 0}},
    {"ALineBeforeAPointIsExchanged",
     2,
     0,
     [](Supports& s) {
       return Pair{s.line({1, 0, 0}, {0, 0, 0}), s.point({3, 0, -2})};
     },
     {0, 0, -1}},
    {"TwoPlanesUnderRule0GiveTheFirstNormal",
     2,
     0,
     [](Supports& s) {
       return Pair{s.plane({0, 0, 0}, {0, 0, 1}), s.plane({0, 0, 0}, {1, 0, 0})};
     },
     {0, 0, 1}},
    {"TwoPlanesUnderRule1GiveTheirCommonDirection",
     2,
     1,
     [](Supports& s) {
       return Pair{s.plane({0, 0, 0}, {0, 0, 1}), s.plane({0, 0, 0}, {1, 0, 0})};
     },
     {0, 1, 0}},
    {"ALineBeforeAPlaneIsExchangedAndThePlanesNormalAnswered",
     2,
     0,
     [](Supports& s) {
       return Pair{s.line({1, 0, 0}, {0, 0, 0}), s.plane({0, 0, 3}, {0, 0, 1})};
     },
     {0, 0, 1}},
    {"APlaneAndALineUnderRule1GiveADirectionInThePlaneAcrossTheLine",
     2,
     1,
     [](Supports& s) {
       return Pair{s.plane({0, 0, 3}, {0, 0, 1}), s.line({1, 0, 1}, {0, 0, 0})};
     },
     {0, 1, 0}},
    {"TwoMarkedHolesAtOneHeightAreTakenAsAxes",
     2,
     0,
     [](Supports& s) { return twoHoles(s, true); },
     {-1, 0, 0}},
    {"TwoMarkedHolesTheOtherWayRound",
     2,
     1,
     [](Supports& s) { return twoHoles(s, false); },
     {1, 0, 0}},
    {"TwoMarkedCirclesFortyApartAreTakenAsPlanes",
     2,
     0,
     [](Supports& s) {
       const fx::HoleFeatures h = fx::addHoleFeatures(s.host);
       return Pair{s.marked(h.topCircle), s.marked(h.bottomCircle)};
     },
     {0, 0, 1}},
    {"AHoleWithAPointIsTakenAsThePlaneAcrossItsAxis",
     2,
     0,
     [](Supports& s) {
       return Pair{fx::addTwoHolePart(s.host).holeFaces[0], s.point({0, 0, 0})};
     },
     {0, 0, 1}},
    {"TwoCoplanarLinesGiveTheNormalOfTheirPlane",
     2,
     0,
     [](Supports& s) {
       return Pair{s.line({1, 0, 0}, {0, 0, 0}), s.line({0, 1, 0}, {0, 0, 0})};
     },
     {0, 0, 1}},
    {"TwoSkewLinesGiveTheirPerpendicularFromLine2ToLine1",
     2,
     0,
     [](Supports& s) {
       return Pair{s.line({1, 0, 0}, {0, 0, 0}), s.line({0, 1, 0}, {0, 0, 5})};
     },
     {0, 0, -1}},
    {"APointAndAKind7HaveNoDirection",
     2,
     0,
     [](Supports& s) {
       return Pair{s.point({0, 0, 0}), s.ofKind(7, {1, 2, 3})};
     },
     {},
     18107},
    {"ALineAndAKind6HaveNoDirection",
     2,
     0,
     [](Supports& s) {
       return Pair{s.line({1, 0, 0}, {0, 0, 0}), s.ofKind(6, {0, 1, 0})};
     },
     {},
     18107},
    // Two coaxial supports, two points at one place, a line standing across the plane under
    // rule 1: the vector made unit is zero.
    {"AMarkedAndAnUnmarkedCircleOfOneHoleAreCoaxialAxes",
     2,
     0,
     [](Supports& s) {
       const fx::HoleFeatures h = fx::addHoleFeatures(s.host);
       return Pair{s.marked(h.topCircle), h.bottomCircle};
     },
     {},
     kZeroVector},
    {"TwoPointsAtOnePlace",
     2,
     0,
     [](Supports& s) {
       return Pair{s.point({1, 2, 3}), s.point({1, 2, 3})};
     },
     {},
     kZeroVector},
    {"APlaneAndALineAcrossItUnderRule1",
     2,
     1,
     [](Supports& s) {
       return Pair{s.plane({0, 0, 0}, {0, 0, 1}), s.line({0, 0, 1}, {1, 1, 1})};
     },
     {},
     kZeroVector},
};

class Direction : public SupportDirectionTest, public ::testing::WithParamInterface<DirectionCase> {
 protected:
  void SetUp() override {
    SupportDirectionTest::SetUp();
    Supports s = supports();
    pair = GetParam().make(s);
  }
  int call(std::int32_t& err) {
    direction.fill(-1);
    return t3gxdir(kModel, GetParam().n, pair.data(), GetParam().planeRule, direction.data(), err);
  }
  Pair pair{};
  Triple direction{};
};

TEST_P(Direction, FollowsTheKindsOfTheSupports) {
  const DirectionCase& c = GetParam();
  markLedger();
  std::int32_t err = -1;
  const int status = call(err);
  if (c.code == 0) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, 0);
    expectNear(direction.data(), c.direction, "direction");
  } else {
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, c.code);
    const minihost::testing::ErrorReport* r = log().last("asftier");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, c.code);
    EXPECT_EQ(lastMessage(), "AUCUN");
    expectNear(direction.data(), Triple{}, "direction 0");
  }
  expectBalanced();
}

// Every call failed in turn: its code passed on with status 1, the direction 0.
TEST_P(Direction, FaultSweep) {
  for (const Code code : {2, 198, kInjected}) {
    SCOPED_TRACE(code);
    sweepFaults(host(), {.routine = "t3gxdir",
                         .call = [&](std::int32_t& err) { return call(err); },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t err) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(err, code) << p;
                               expectNear(direction.data(), Triple{}, "direction 0");
                             },
                         .code = code});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Direction, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 4717 of ynoali: cleared, and s, u1 and u2 used as ynoali left them; any other code fails.
TEST_F(SupportDirectionTest, ParallelLinesOfYnoaliAreTakenAsItAnswers) {
  struct Case {
    const char* what;
    Code code;
    fx::When when;
    int status;
    Triple direction;
  } const cases[] = {
      {"4717 after its work: the nearest points it gave",
       kParallelLines,
       fx::When::AfterWork,
       0,
       {0, 0, -1}},
      {"4717 instead of its work: s 0, the lines taken as meeting",
       kParallelLines,
       fx::When::Instead,
       0,
       {0, 0, 1}},
      {"another code: passed on", 4716, fx::When::AfterWork, 1, {}},
  };
  Supports s = supports();
  const Pair skew{s.line({1, 0, 0}, {0, 0, 0}), s.line({0, 1, 0}, {0, 0, 5})};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().faults().failCall("ynoali", 1, c.code, false, c.when);
    markLedger();
    const std::int32_t forgiven = log().count("guedis");
    Triple d{-1, -1, -1};
    std::int32_t err = -1;
    EXPECT_EQ(t3gxdir(kModel, 2, skew.data(), 0, d.data(), err), c.status);
    EXPECT_EQ(err, c.status ? c.code : 0);
    expectNear(d.data(), c.direction, "direction");
    EXPECT_EQ(log().count("guedis") - forgiven, c.status ? 0 : 1) << "the code cleared";
    expectBalanced();
    host().faults().clear();
  }
}

// --- t3gxpta ----------------------------------------------------------------------------------

// The frame of the model's XY plane at the origin, and the plane z = 20 with axes x and y, of
// unit length and not.
constexpr ViewAxisFrame kModelXY{{0, 1, 0, 0, 0, 1, 0, 0, 0}};
constexpr ViewAxisFrame kAt20{{0, 1, 0, 0, 0, 1, 20, 0, 0}};
constexpr ViewAxisFrame kLongAt20{{0, 2, 0, 0, 0, 3, 20, 0, 0}};

// What t3gxpta gave.
struct Angle {
  int status = -1;
  std::int32_t err = -1, orientation = -1;
  Triple arm1{-1, -1, -1}, arm2{-1, -1, -1};
  Six line1{-1, -1, -1, -1, -1, -1}, line2{-1, -1, -1, -1, -1, -1};
};
int callInto(Angle& a, const Pair& supports, const ViewAxisFrame& frame, std::int32_t side,
             std::int32_t& err) {
  a.status = t3gxpta(kModel, supports.data(), frame.data(), side, a.orientation, a.arm1.data(),
                     a.arm2.data(), a.line1.data(), a.line2.data(), err);
  a.err = err;
  return a.status;
}
Angle angleOf(const Pair& supports, const ViewAxisFrame& frame, std::int32_t side) {
  Angle a;
  std::int32_t err = -1;
  (void)callInto(a, supports, frame, side, err);
  return a;
}

// The cells of the quarter x side table: the angle from line 1 (along x) to line 2 in the
// quarter's middle, side 1, 2, 3 or another (5).
struct ArmCase {
  const char* name;
  int quarter;  // 0..3
  std::int32_t side;
  std::int32_t orientation;
  double sign;  // of the second arm
};

void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }

const ArmCase kArmCases[] = {
    {"FirstQuarterSide1", 0, 1, 2, +1},  {"FirstQuarterSide2", 0, 2, 1, -1},
    {"FirstQuarterSide3", 0, 3, 2, -1},  {"FirstQuarterOtherSide", 0, 5, 1, +1},
    {"SecondQuarterSide1", 1, 1, 1, -1}, {"SecondQuarterSide2", 1, 2, 2, +1},
    {"SecondQuarterSide3", 1, 3, 1, +1}, {"SecondQuarterOtherSide", 1, 5, 2, -1},
    {"ThirdQuarterSide1", 2, 1, 2, -1},  {"ThirdQuarterSide2", 2, 2, 1, +1},
    {"ThirdQuarterSide3", 2, 3, 2, +1},  {"ThirdQuarterOtherSide", 2, 5, 1, -1},
    {"FourthQuarterSide1", 3, 1, 1, +1}, {"FourthQuarterSide2", 3, 2, 2, -1},
    {"FourthQuarterSide3", 3, 3, 1, -1}, {"FourthQuarterOtherSide", 3, 5, 2, +1},
};

// Line 1 along x and line 2 at the angle of the case meet at the vertex (2, 3, 0); neither is
// given through it.
class ArmCell : public SupportDirectionTest, public ::testing::WithParamInterface<ArmCase> {
 protected:
  void SetUp() override {
    SupportDirectionTest::SetUp();
    const double theta = std::numbers::pi / 4 + GetParam().quarter * std::numbers::pi / 2;
    d2 = {std::cos(theta), std::sin(theta), 0};
    Supports s = supports();
    pair = {s.line({1, 0, 0}, {-2, 3, 0}), s.line(d2, {2 + 5 * d2[0], 3 + 5 * d2[1], 0})};
  }
  Triple d2{};
  Pair pair{};
};

TEST_P(ArmCell, GivesItsOrientationAndTheSideOfTheSecondArm) {
  const ArmCase& c = GetParam();
  markLedger();
  const Angle a = angleOf(pair, kModelXY, c.side);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.err, 0);
  EXPECT_EQ(a.orientation, c.orientation);
  expectNear(a.arm1.data(), Triple{3, 3, 0}, "arm point 1: the vertex plus line 1's direction");
  expectNear(a.arm2.data(), Triple{2 + c.sign * d2[0], 3 + c.sign * d2[1], 0}, "arm point 2");
  expectNear(a.line1.data(), Six{1, 0, 0, -2, 3, 0}, "line 1");
  expectNear(a.line2.data(), Six{d2[0], d2[1], 0, 2 + 5 * d2[0], 3 + 5 * d2[1], 0}, "line 2");
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmCell, ::testing::ValuesIn(kArmCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines along x and y through the origin meet at exactly a right angle: the first row.
TEST_F(SupportDirectionTest, ARightAngleTakesTheFirstQuartersRow) {
  struct Case {
    std::int32_t side, orientation;
    Triple arm2;
  } const cases[] = {{1, 2, {0, 1, 0}}, {2, 1, {0, -1, 0}}};
  Supports s = supports();
  const Pair pair{s.line({1, 0, 0}, {0, 0, 0}), s.line({0, 1, 0}, {0, 0, 0})};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    const Angle a = angleOf(pair, kModelXY, c.side);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.orientation, c.orientation);
    expectNear(a.arm1.data(), Triple{1, 0, 0}, "arm point 1");
    expectNear(a.arm2.data(), c.arm2, "arm point 2");
  }
}

// The box's face x = 0 is cut by the plane z = 20 into the line x = 0, z = 20, running along -y
// (the annotation normal z across the face's normal -x), through the foot of the frame's origin.
// From line 1 along x through (10, 30, 20) to it: three quarters of a turn, the vertex (0, 30).
class PlanarSupport : public SupportDirectionTest {
 protected:
  void SetUp() override {
    SupportDirectionTest::SetUp();
    const fx::BoxPart box = fx::addBoxPart(host());
    for (Id f : box.faces)
      if (const auto p = host().geometry().plane(f); p.ok() && p.value.normal.x < -0.5) face = f;
    Supports s = supports();
    pair = {s.line({1, 0, 0}, {10, 30, 20}), face};
  }
  void expectCut(const Angle& a) {
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.orientation, 2);
    expectNear(a.line1.data(), Six{1, 0, 0, 10, 30, 20}, "line 1 unchanged");
    expectNear(a.line2.data(), Six{0, -1, 0, 0, 0, 20}, "line 2: the face's cut");
    expectNear(a.arm1.data(), Triple{1, 30, 20}, "arm point 1");
    expectNear(a.arm2.data(), Triple{0, 31, 20}, "arm point 2, on the far side of the vertex");
  }
  Id face = 0;
  Pair pair{};
};

TEST_F(PlanarSupport, IsCutByTheAnnotationPlaneIntoItsLine) {
  for (const ViewAxisFrame& frame : {kAt20, kLongAt20}) {
    markLedger();
    expectCut(angleOf(pair, frame, 1));
    expectBalanced();
  }
}

// 4722 of either split is forgiven and the axes made unit; a split that writes nothing leaves
// axes that have no unit vector, and another code of the split is a failure.
TEST_F(PlanarSupport, AxesNotOfUnitLengthAreMadeUnit) {
  struct Case {
    const char* what;
    std::int32_t k;  // the ynqpcm call: 1 the annotation frame, 2 the face's
    Code code;
    fx::When when;
    Code err;
  } const cases[] = {
      {"the annotation frame's, after its work", 1, kAxesNotUnit, fx::When::AfterWork, 0},
      {"the face's frame's, after its work", 2, kAxesNotUnit, fx::When::AfterWork, 0},
      {"instead of its work: zero axes", 1, kAxesNotUnit, fx::When::Instead, 18100},
      {"another code", 2, 4723, fx::When::AfterWork, 18100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().faults().failCall("ynqpcm", c.k, c.code, false, c.when);
    markLedger();
    const Angle a = angleOf(pair, kAt20, 1);
    if (c.err == 0) {
      expectCut(a);
    } else {
      EXPECT_EQ(a.status, 1);
      EXPECT_EQ(a.err, c.err);
      EXPECT_EQ(a.orientation, 0);
    }
    expectBalanced();
    host().faults().clear();
  }
}

// A support with neither carrier plane nor carrier line, and a plane parallel to the annotation
// plane: 18100, the orientation and the arm points 0, line 1 written before kept.
TEST_F(SupportDirectionTest, ASupportThatGivesNoLineFails) {
  struct Case {
    const char* what;
    Id (*second)(Supports&);
  } const cases[] = {
      {"a point",
       [](Supports& s) {
         return s.point({5, 5, 0});
       }},
      {"of kind 7",
       [](Supports& s) {
         return s.ofKind(7, {5, 5, 0});
       }},
      {"a plane parallel to the annotation plane",
       [](Supports& s) {
         return s.plane({0, 0, 3}, {0, 0, -1});
       }},
  };
  Supports s = supports();
  const Id first = s.line({1, 0, 0}, {0, 2, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pair pair{first, c.second(s)};
    markLedger();
    const Angle a = angleOf(pair, kModelXY, 1);
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, 18100);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_EQ(a.orientation, 0);
    expectNear(a.arm1.data(), Triple{}, "arm point 1");
    expectNear(a.arm2.data(), Triple{}, "arm point 2");
    expectNear(a.line1.data(), Six{1, 0, 0, 0, 2, 0}, "line 1");
    expectBalanced();
  }
}

// Every call failed in turn, on a planar support and on two lines: the style-1 code, the
// orientation and the arm points 0.
TEST_F(PlanarSupport, FaultSweep) {
  Supports s = supports();
  const Pair lines{s.line({1, 0, 0}, {0, 0, 0}), s.line({0, 1, 0}, {0, 0, 0})};
  struct Run {
    const char* what;
    Pair supports;
    const ViewAxisFrame* frame;
  } const runs[] = {{"a planar support", pair, &kLongAt20}, {"two lines", lines, &kModelXY}};
  for (const Run& r : runs) {
    for (const Code code : {2, 7, 36, 200, kInjected}) {
      SCOPED_TRACE(std::string(r.what) + " " + std::to_string(code));
      Angle a;
      sweepFaults(host(), {.routine = "t3gxpta",
                           .call =
                               [&](std::int32_t& err) {
                                 a = Angle{};
                                 return callInto(a, r.supports, *r.frame, 2, err);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t err) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(err, mapped(code)) << p;
                                 EXPECT_EQ(a.orientation, 0) << p;
                                 expectNear(a.arm1.data(), Triple{}, "arm point 1");
                                 expectNear(a.arm2.data(), Triple{}, "arm point 2");
                               },
                           .code = code});
    }
  }
}

}  // namespace
}  // namespace gdt::test
