// The host's vector services for supports and angles (ynoaot, ynoapl, ynoali, yntrnr, ynjovh,
// ynxxhh, ynjott, ynvivv), the sibling's carriers of a support (t3gxeg1) and the host's
// geometric switch (autfon, autfof), called directly.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "gdt/support_geometry.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using V2 = std::array<double, 2>;
using V3 = std::array<double, 3>;
using V6 = std::array<double, 6>;

// An absolute tolerance, fit for the small numbers of these cases. The squared distances of ynoali
// reach 1600, where neighbouring doubles already lie about 2.3e-13 apart, so those are compared
// with 1e-9 instead.
constexpr double kEps = 1e-12;
constexpr double kPi = std::numbers::pi;

// N is deduced from `want` alone, so `got` must point to at least N doubles. Callers name V2, V3
// or V6 at a braced list, since the size cannot be deduced from the braces. The checks are not
// fatal: one call reports each value that is off.
template <std::size_t N>
void expectNear(const double* got, const std::array<double, N>& want, const std::string& what) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_NEAR(got[i], want[i], kEps) << what << ", value " << i;
}

// The tests below call the services as plain functions, which would work without a registry entry.
// This one ties each name to the registry.
TEST(SupportVectorsRegistry, EveryServiceIsLive) {
  for (const char* name : {"ynoaot", "ynoapl", "ynoali", "yntrnr", "ynjovh", "ynxxhh", "ynjott",
                           "ynvivv", "autfon", "autfof", "t3gxeg1"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- ynoaot -----------------------------------------------------------------------------------

TEST(Coordinates, AlongOneOrTwoAxesWithTheSquaredDistanceFromTheirSpan) {
  // `axes` holds k vectors of n values back to back, so a 2D case with two axes fills four of the
  // six values and the rest stay zero. `point` and `origin` likewise use their first n values.
  struct Case {
    const char* what;
    std::int32_t n, k;
    V3 point, origin;
    V6 axes;
    // Squared: a point 5 above its plane gives 25, and one 0.5 above gives 0.25. The second case
    // tells a square from a plain distance in the other direction, as 0.25 is less than 0.5.
    double distance;
    // Multiples of the axes as given, solved together rather than taken as separate dot products.
    // With axes (1,0,0) and (1,1,0) the point (3,2,0) is 1 times the first plus 2 times the
    // second, so {1, 2}; dot products would give 3 and 5.
    V2 coordinates;
  } const cases[] = {
      {"a point above the XY plane: its height squared",
       3,
       2,
       {3, 4, 5},
       {},
       {1, 0, 0, 0, 1, 0},
       25,
       {3, 4}},
      {"half a unit above: a quarter",
       3,
       2,
       {3, 4, 20.5},
       {0, 0, 20},
       {1, 0, 0, 0, 1, 0},
       0.25,
       {3, 4}},
      {"in a frame of its own", 3, 2, {4, 3, 2}, {1, 1, 1}, {0, 1, 0, 0, 0, 1}, 9, {2, 1}},
      {"axes not of unit length: in their units",
       3,
       2,
       {4, 4, 1},
       {},
       {2, 0, 0, 0, 4, 0},
       1,
       {2, 1}},
      {"axes not at right angles", 3, 2, {3, 2, 0}, {}, {1, 0, 0, 1, 1, 0}, 0, {1, 2}},
      {"one axis: the squared distance from its line", 3, 1, {2, 3, 0}, {}, {1, 0, 0}, 9, {2, 0}},
      {"2D, one axis", 2, 1, {3, 4}, {}, {0, 2}, 9, {2, 0}},
      {"2D, two axes: in their plane", 2, 2, {3, 4}, {1, 1}, {1, 0, 0, 1}, 0, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double distance = -1;
    V2 coordinates{-1, -1};
    std::int32_t err = 0;
    // Fatal, because the values after a failed call say nothing; the SCOPED_TRACE text names the
    // case in the report.
    ASSERT_EQ(ynoaot(c.n, c.k, c.point.data(), c.origin.data(), c.axes.data(), distance,
                     coordinates.data(), err),
              0)
        << err;
    EXPECT_NEAR(distance, c.distance, kEps);
    // With one axis the second coordinate must still hold its starting -1: the service writes k
    // values and leaves the rest of the caller's array alone.
    expectNear(coordinates.data(), V2{c.coordinates[0], c.k == 2 ? c.coordinates[1] : -1}, "");
  }
}

// Two kinds of failure are kept apart: axes that are well counted but span less than k dimensions,
// and values of n or k that are refused whatever the axes hold.
TEST(Coordinates, AxesThatSpanNothingOrCountsBeyondTheirFieldFail) {
  struct Case {
    const char* what;
    std::int32_t n, k;
    V6 axes;
    std::int32_t code;
  } const cases[] = {
      {"a zero axis", 3, 1, {0, 0, 0}, code::kDependentAxes},
      {"two parallel axes", 3, 2, {1, 0, 0, -2, 0, 0}, code::kDependentAxes},
      {"a zero second axis", 3, 2, {1, 0, 0, 0, 0, 0}, code::kDependentAxes},
      {"three axes", 3, 3, {1, 0, 0, 0, 1, 0}, code::kBadArgument},
      {"no axis", 3, 0, {1, 0, 0}, code::kBadArgument},
      {"more axes than dimensions", 1, 2, {1, 0}, code::kBadArgument},
      {"four dimensions", 4, 1, {1, 0, 0}, code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const V3 point{1, 2, 3}, origin{};
    double distance = -1;
    V2 coordinates{-1, -1};
    std::int32_t err = 0;
    EXPECT_EQ(ynoaot(c.n, c.k, point.data(), origin.data(), c.axes.data(), distance,
                     coordinates.data(), err),
              1);
    EXPECT_EQ(err, c.code);
    // After dependent axes the outputs are zeroed, not left at -1. The second coordinate is not
    // checked, as one of these cases has a single axis. For refused counts the test makes no claim
    // about the outputs.
    if (c.code == code::kDependentAxes) {
      EXPECT_EQ(distance, 0);
      EXPECT_EQ(coordinates[0], 0);
    }
  }
}

// --- ynoapl -----------------------------------------------------------------------------------

TEST(DistanceFromASegment, IsTheDistanceFromItsNearestPoint) {
  // `ends` holds both end points back to back in n values each, so in 2D the second end starts at
  // the third value, not the fourth.
  struct Case {
    const char* what;
    std::int32_t n;
    V3 point;
    V6 ends;
    // A plain distance, unlike the squared one of ynoaot: from (13,4,0) to the end (10,0,0) the
    // offsets 3 and 4 give 5. For the oblique segment the foot of (0,2,0) is halfway, at (1,1,0),
    // which gives the square root of 2.
    double distance;
    V3 foot;
    // A nonzero code goes with status 1, yet distance and foot are still expected to be filled:
    // two ends at one place leave no unique foot parameter but a well-defined distance.
    std::int32_t code;
  } const cases[] = {
      {"the foot between the ends", 3, {5, 3, 0}, {0, 0, 0, 10, 0, 0}, 3, {5, 0, 0}, 0},
      {"beyond the second end: that end", 3, {13, 4, 0}, {0, 0, 0, 10, 0, 0}, 5, {10, 0, 0}, 0},
      {"before the first end: that end", 3, {-3, 0, 4}, {0, 0, 0, 10, 0, 0}, 5, {0, 0, 0}, 0},
      {"an oblique segment", 3, {0, 2, 0}, {0, 0, 0, 2, 2, 0}, std::sqrt(2.0), {1, 1, 0}, 0},
      {"2D: the ends one after the other", 2, {5, 3}, {0, 0, 10, 0}, 3, {5, 0}, 0},
      {"two ends at one place: 4717, the distance from it",
       3,
       {3, 4, 1},
       {0, 0, 1, 0, 0, 1},
       5,
       {0, 0, 1},
       code::kNoUniqueAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double distance = -1;
    V3 foot{-1, -1, -1};
    std::int32_t err = 0;
    EXPECT_EQ(ynoapl(c.n, c.point.data(), c.ends.data(), distance, foot.data(), err),
              c.code ? 1 : 0);
    EXPECT_EQ(err, c.code);
    EXPECT_NEAR(distance, c.distance, kEps);
    // In 2D the foot has two values, and the third must keep its -1.
    expectNear(foot.data(), c.n == 3 ? c.foot : V3{c.foot[0], c.foot[1], -1}, "foot");
  }
  std::int32_t err = 0;
  double distance = 0, foot[3];
  const double point[3] = {}, ends[6] = {};
  // Zero dimensions are refused with the bad-argument code, although all the arrays are valid.
  EXPECT_EQ(ynoapl(0, point, ends, distance, foot, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- ynoali -----------------------------------------------------------------------------------

TEST(TwoLines, GiveTheSquaredLeastDistanceAndTheParametersOfTheNearestPoints) {
  struct Case {
    const char* what;
    std::int32_t n;
    V6 line1, line2;  // direction, then point
    double s, u1, u2;
    std::int32_t code;
  } const cases[] = {
      {"crossing", 3, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 3, -2, 0}, 0, 3, 2, 0},
      {"skew", 3, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 2, 3, 5}, 25, 2, -3, 0},
      {"skew, directions not of unit length",
       3,
       {2, 0, 0, 0, 0, 0},
       {0, 4, 0, 2, 3, 5},
       25,
       1,
       -0.75,
       0},
      {"parallel: s their squared distance, u1 0, u2 the foot of line 1's point",
       3,
       {0, 0, 1, 30, 30, 20},
       {0, 0, 1, 70, 30, 0},
       1600,
       0,
       20,
       code::kNoUniqueAnswer},
      {"parallel, of opposite senses",
       3,
       {0, 0, 1, 30, 30, 20},
       {0, 0, -2, 70, 30, 0},
       1600,
       0,
       -10,
       code::kNoUniqueAnswer},
      {"coincident", 3, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 5}, 0, 0, -5, code::kNoUniqueAnswer},
      {"2D crossing: s 0", 2, {1, 1, 0, 0}, {1, -1, 0, 4}, 0, 2, 2, 0},
      {"2D parallel", 2, {1, 0, 0, 0}, {-1, 0, 3, 4}, 16, 0, 3, code::kNoUniqueAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double s = -1, u1 = -1, u2 = -1;
    std::int32_t err = 0;
    // Parallel lines report status 1 with their code, and the three outputs are still checked
    // below: a caller may use them after that code.
    EXPECT_EQ(ynoali(c.n, c.line1.data(), c.line2.data(), s, u1, u2, err), c.code ? 1 : 0);
    EXPECT_EQ(err, c.code);
    // Wider than kEps because s is a square that reaches 1600 here.
    EXPECT_NEAR(s, c.s, 1e-9);
    EXPECT_NEAR(u1, c.u1, kEps);
    EXPECT_NEAR(u2, c.u2, kEps);
  }
}

TEST(TwoLines, AZeroDirectionOrAnotherDimensionFails) {
  // `zero` has a proper point and a null direction, so the direction alone causes the failure.
  const V6 zero{0, 0, 0, 1, 2, 3}, x{1, 0, 0, 0, 0, 0};
  double s = -1, u1 = -1, u2 = -1;
  std::int32_t err = 0;
  EXPECT_EQ(ynoali(3, zero.data(), x.data(), s, u1, u2, err), 1);
  EXPECT_EQ(err, code::kZeroVector);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(u2, 0);
  // The two lines are the same line, which in 3D would give the no-unique-answer code. Getting the
  // bad-argument code shows that the dimension is judged first. With 4 dimensions a line would
  // need eight values, and these arrays hold six.
  for (std::int32_t n : {1, 4}) {
    EXPECT_EQ(ynoali(n, x.data(), x.data(), s, u1, u2, err), 1);
    EXPECT_EQ(err, code::kBadArgument);
  }
}

// --- yntrnr, ynjovh ---------------------------------------------------------------------------

TEST(UnitVector, InMode2AlsoInPlace) {
  // Input and output are one array here, so the length has to be known before the first component
  // is overwritten: (3,0,-4) has length 5 and becomes (0.6,0,-0.8).
  V3 v{3, 0, -4};
  double length = 0;
  std::int32_t err = 0;
  ASSERT_EQ(yntrnr(3, v.data(), 2, v.data(), length, err), 0);
  expectNear(v.data(), V3{0.6, 0, -0.8}, "unit");
  EXPECT_DOUBLE_EQ(length, 5);
  const V3 zero{};
  // Filled with nines so that the zeros expected after the failure must have been written by the
  // service.
  V3 out{9, 9, 9};
  EXPECT_EQ(yntrnr(3, zero.data(), 2, out.data(), length, err), 1);
  EXPECT_EQ(err, code::kZeroVector);
  EXPECT_EQ(out, V3{});
  // `v` is by now a unit vector and a valid input, so the mode 1 is what is refused.
  EXPECT_EQ(yntrnr(3, v.data(), 1, out.data(), length, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

TEST(ProjectedDirection, IsTheLinesDirectionLessItsPartAlongTheNormal) {
  // The expected vector is d - (d.n / n.n) n. Dividing by n.n is what lets the normal have any
  // length: for d = (1,2,3) and n = (0,0,2) the factor is 6 / 4 = 1.5, which takes (0,0,3) away
  // and leaves (1,2,0).
  struct Case {
    const char* what;
    std::array<double, 4> plane;  // normal, offset
    V6 line;
    // Not made unit: (0,3,4) in the plane keeps its length 5. A line along the normal gives the
    // zero vector, and that is a success with status 0, so a caller has to test for it.
    V3 r;
  } const cases[] = {
      {"oblique to the plane z = 5", {0, 0, 1, -5}, {1, 0, 1, 7, 8, 9}, {1, 0, 0}},
      {"a normal not of unit length", {0, 0, 2, 0}, {1, 2, 3, 0, 0, 0}, {1, 2, 0}},
      {"in the plane: unchanged", {1, 0, 0, 0}, {0, 3, 4, 0, 0, 0}, {0, 3, 4}},
      {"across the plane: zero", {0, 1, 0, 0}, {0, -2, 0, 0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V3 r{-1, -1, -1};
    std::int32_t err = 0;
    ASSERT_EQ(ynjovh(3, c.plane.data(), c.line.data(), r.data(), err), 0);
    expectNear(r.data(), c.r, "r");
  }
  // A null normal with a nonzero offset: the offset does not make it a plane.
  const std::array<double, 4> flat{0, 0, 0, 1};
  const V6 line{1, 0, 0, 0, 0, 0};
  V3 r{9, 9, 9};
  std::int32_t err = 0;
  EXPECT_EQ(ynjovh(3, flat.data(), line.data(), r.data(), err), 1);
  EXPECT_EQ(err, code::kZeroVector);
  EXPECT_EQ(r, V3{});
  // The normal is still null, so the bad-argument code shows that the dimension is checked before
  // the normal.
  EXPECT_EQ(ynjovh(2, flat.data(), line.data(), r.data(), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- ynxxhh -----------------------------------------------------------------------------------

// Two planes, each a point and two axes; the same for two 2D lines, a point and a direction.
struct Meeting {
  std::int32_t n;
  V3 point1;
  // Six values for a plane's two axes; a 2D line uses the first two as its direction.
  V6 directions1;
  V3 point2;
  V6 directions2;
};
struct Met {
  int status = -1;
  std::int32_t err = 0;
  // Preset to -1 so that the tests can tell values written as zero from values left alone, which
  // differ between planes and 2D lines.
  V3 out1{-1, -1, -1}, out2{-1, -1, -1};
};
Met meet(const Meeting& m) {
  Met r;
  r.status = ynxxhh(m.n, m.point1.data(), m.directions1.data(), m.point2.data(),
                    m.directions2.data(), r.out1.data(), r.out2.data(), r.err);
  return r;
}

// The plane z = 20 (the annotation plane of the angle tests).
constexpr V3 kAt20{0, 0, 20};
// Two unit axes back to back; their cross product is +z, which fixes the sign of the line
// directions expected below.
constexpr V6 kXY{1, 0, 0, 0, 1, 0};

TEST(Meeting, OfTwoPlanesIsThePointOfTheirLineNearestToPoint1AndItsUnitDirection) {
  struct Case {
    const char* what;
    Meeting m;
    // The direction follows normal 1 cross normal 2, each normal being its first axis cross its
    // second. For x = 0 with axes y, z the normal is +x, and z cross x is +y. Giving the same axes
    // as z, y turns the normal to -x and the direction to (0,-1,0). The order of a plane's axes
    // therefore matters to a caller.
    V3 point, direction;
  } const cases[] = {
      {"z = 20 and x = 0", {3, kAt20, kXY, {0, 5, 7}, {0, 1, 0, 0, 0, 1}}, {0, 0, 20}, {0, 1, 0}},
      {"from another point of z = 20",
       {3, {3, 4, 20}, kXY, {0, 5, 7}, {0, 0, 1, 0, 1, 0}},
       {0, 4, 20},
       {0, -1, 0}},
      {"axes not of unit length, y = 2",
       {3, kAt20, {2, 0, 0, 0, 3, 0}, {0, 2, 0}, {0, 0, 5, 1, 0, 0}},
       {0, 2, 20},
       {-1, 0, 0}},
      {"the oblique plane x = z",
       {3, kAt20, kXY, {0, 0, 0}, {0, 1, 0, 1, 0, 1}},
       {20, 0, 20},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Met r = meet(c.m);
    ASSERT_EQ(r.status, 0) << r.err;
    expectNear(r.out1.data(), c.point, "point");
    expectNear(r.out2.data(), c.direction, "direction");
  }
}

TEST(Meeting, OfTwo2DLinesIsTheirMeetingPoint) {
  struct Case {
    const char* what;
    Meeting m;
    V2 point;
    double t;  // out2: the parameter on line 1
  } const cases[] = {
      {"across", {2, {0, 0}, {1, 0}, {5, -1}, {0, 2}}, {5, 0}, 5},
      {"oblique, from off their meeting", {2, {-1, 0}, {2, 2}, {4, 0}, {-1, 1}}, {1.5, 2.5}, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Met r = meet(c.m);
    ASSERT_EQ(r.status, 0) << r.err;
    // A 2D call writes two values to out1 and one to out2; the others must keep their -1.
    expectNear(r.out1.data(), V3{c.point[0], c.point[1], -1}, "point");
    expectNear(r.out2.data(), V3{c.t, -1, -1}, "out2");
  }
}

TEST(Meeting, OfParallelPlanesOrLinesFailsWithItsOwnCode) {
  struct Case {
    const char* what;
    Meeting m;
    // Codes tell bad input from a true lack of a meeting: a plane whose own axes are parallel
    // gives kDependentAxes, while two good planes with the same normal direction, or one plane
    // given twice, give kParallel.
    std::int32_t code;
  } const cases[] = {
      {"parallel planes", {3, kAt20, kXY, {0, 0, 0}, {0, 1, 0, 1, 0, 0}}, code::kParallel},
      {"one plane twice", {3, kAt20, kXY, kAt20, kXY}, code::kParallel},
      {"a plane of parallel axes",
       {3, kAt20, {1, 0, 0, 2, 0, 0}, {}, {0, 1, 0, 0, 0, 1}},
       code::kDependentAxes},
      {"parallel 2D lines", {2, {0, 0}, {1, 1}, {0, 1}, {-2, -2}}, code::kParallel},
      {"a zero 2D direction", {2, {0, 0}, {0, 0}, {0, 1}, {1, 0}}, code::kZeroVector},
      {"one dimension", {1, {}, {1}, {}, {1}}, code::kBadArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Met r = meet(c.m);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    // On these failures the outputs are zeroed, but just as far as a successful call would write
    // them: three and three values for planes, two and one for 2D lines. With a refused dimension
    // there is no such extent, and nothing is checked.
    if (c.code != code::kBadArgument) {
      const bool planes = c.m.n == 3;
      expectNear(r.out1.data(), planes ? V3{} : V3{0, 0, -1}, "out1 0");
      expectNear(r.out2.data(), planes ? V3{} : V3{0, -1, -1}, "out2 0");
    }
  }
}

// --- ynjott -----------------------------------------------------------------------------------

TEST(LineInAFrame, IsItsPointAndDirectionAlongTheAxes) {
  // With axes turned a quarter, (0,1,0) and (-1,0,0), the point (3,4) reads as 4 along the first
  // and -3 along the second, and the direction (0,2) as {2, 0}.
  struct Case {
    const char* what;
    V3 origin;
    V6 axes;
    V2 point, direction;
  } const cases[] = {
      {"the plane z = 20", kAt20, kXY, {3, 4}, {0, 2}},
      {"axes turned a quarter", kAt20, {0, 1, 0, -1, 0, 0}, {4, -3}, {2, 0}},
      {"the frame of the model's XY plane", {}, kXY, {3, 4}, {0, 2}},
  };
  // Both have a part along z, which the result drops: the frames at z = 20 and z = 0 with the same
  // axes therefore give equal answers.
  const V3 point{3, 4, 25}, direction{0, 2, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V2 p{-1, -1}, d{-1, -1};
    std::int32_t err = 0;
    ASSERT_EQ(ynjott(3, 1, 2, point.data(), direction.data(), c.origin.data(), c.axes.data(),
                     p.data(), d.data(), err),
              0)
        << err;
    expectNear(p.data(), c.point, "point");
    expectNear(d.data(), c.direction, "direction, not made unit");
  }
  V2 p{}, d{};
  std::int32_t err = 0;
  // The same axis twice, which spans a line and so gives no frame.
  const V6 parallel{1, 0, 0, 1, 0, 0};
  EXPECT_EQ(ynjott(3, 1, 2, point.data(), direction.data(), kAt20.data(), parallel.data(), p.data(),
                   d.data(), err),
            1);
  EXPECT_EQ(err, code::kDependentAxes);
  // Each triple changes one number of the accepted 3, 1, 2, with good axes, so that number is the
  // cause of the refusal.
  for (const auto& [n, k1, k2] : {std::array{2, 1, 2}, std::array{3, 2, 2}, std::array{3, 1, 1}}) {
    EXPECT_EQ(ynjott(n, k1, k2, point.data(), direction.data(), kAt20.data(), kXY.data(), p.data(),
                     d.data(), err),
              1);
    EXPECT_EQ(err, code::kBadArgument);
  }
}

// --- ynvivv -----------------------------------------------------------------------------------

TEST(Angle, FromUToVAboutWIsInZeroToATurn) {
  // Parts along w do not count, nor do lengths: (1,0,5) and (1,1,-2) about (0,0,3) reduce to (1,0)
  // and (1,1), an eighth of a turn. Reversing w turns an angle a into a full turn less a, so a
  // quarter about -z is three quarters.
  struct Case {
    const char* what;
    V3 u, v, w;
    double angle;
  } const cases[] = {
      {"0", {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0},
      {"a quarter", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
      {"a half", {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},
      {"three quarters", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 3 * kPi / 2},
      {"a quarter about -z is three", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
      {"an eighth, off the plane across w", {1, 0, 5}, {1, 1, -2}, {0, 0, 3}, kPi / 4},
      {"about x", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, kPi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double angle = -1;
    std::int32_t err = 0;
    ASSERT_EQ(ynvivv(c.u.data(), c.v.data(), c.w.data(), angle, err), 0) << err;
    EXPECT_NEAR(angle, c.angle, kEps);
    EXPECT_GE(angle, 0.0);
    // The upper end is open: equal directions give 0, not a full turn.
    EXPECT_LT(angle, 2 * kPi);
  }
}

// The limits the quarters of an angle are sorted by: a right angle is exactly the first.
TEST(Angle, OfTheAxesFallsOnTheLimitsExactly) {
  const V3 x{1, 0, 0}, y{0, 1, 0}, minusX{-1, 0, 0}, minusY{0, -1, 0}, z{0, 0, 1};
  double angle = 0;
  std::int32_t err = 0;
  ASSERT_EQ(ynvivv(x.data(), y.data(), z.data(), angle, err), 0);
  // Compared without a tolerance, so a result one step of a double away fails; the literals are
  // the nearest doubles to the quarter, half and three quarters of a turn.
  EXPECT_EQ(angle, 1.5707963267948966);
  ASSERT_EQ(ynvivv(x.data(), minusX.data(), z.data(), angle, err), 0);
  EXPECT_EQ(angle, 3.141592653589793);
  ASSERT_EQ(ynvivv(x.data(), minusY.data(), z.data(), angle, err), 0);
  EXPECT_EQ(angle, 4.71238898038469);
}

TEST(Angle, WithAZeroAxisOrAVectorAlongItFails) {
  const V3 x{1, 0, 0}, z{0, 0, 1}, zero{};
  double angle = -1;
  std::int32_t err = 0;
  EXPECT_EQ(ynvivv(x.data(), z.data(), zero.data(), angle, err), 1);
  EXPECT_EQ(err, code::kZeroVector);
  EXPECT_EQ(angle, 0);
  // A vector along w has no part across it, so there is no angle to measure; it gets the same code
  // as a null vector.
  EXPECT_EQ(ynvivv(x.data(), z.data(), z.data(), angle, err), 1);
  EXPECT_EQ(err, code::kZeroVector);
  EXPECT_EQ(ynvivv(zero.data(), x.data(), z.data(), angle, err), 1);
  EXPECT_EQ(err, code::kZeroVector);
}

// --- t3gxeg1 ----------------------------------------------------------------------------------

// What t3gxeg1 gives for one kind and record.
struct Carriers {
  int status = -1;
  std::int32_t err = 0;
  // The first flag stands for the plane and the second for the line. A point sets none: kinds 1
  // and 7 fill `point` and leave all three at 0, so presence alone does not tell whether there is
  // a point.
  std::array<std::int32_t, 3> presence{-1, -1, -1};
  // A unit normal and an offset d such that n.p + d = 0 on the plane: z = 3 is {0, 0, 1, -3}.
  std::array<double, 4> plane{-1, -1, -1, -1};
  // The unit direction first, then a point of the line.
  V6 line{-1, -1, -1, -1, -1, -1};
  V3 point{-1, -1, -1};
};
// The sub-kind is taken from the record itself, so a case cannot pass one that disagrees with its
// data.
Carriers carriersOf(std::int32_t kind, const gdt::FeatureRecord& record,
                    std::int32_t model = kModel) {
  Carriers c;
  c.status = t3gxeg1(model, kind, record.data(), record.subKind(), c.presence.data(),
                     c.plane.data(), c.line.data(), c.point.data(), c.err);
  return c;
}

// Lays out the ten values of a record: three triples, then the sub-kind. The case names count
// these from 1, so `second` is 4..6, and 5..7 runs over into `third`.
gdt::FeatureRecord record(V3 first, V3 second, V3 third = {}, double subKind = 0) {
  return {{first[0], first[1], first[2], second[0], second[1], second[2], third[0], third[1],
           third[2], subKind}};
}

class SupportCarriers : public ::testing::Test, public HoledBoxFixture {};

TEST_F(SupportCarriers, FollowTheKind) {
  struct Case {
    const char* what;
    std::int32_t kind;
    // For kind 2 the point is 5..7: {9, 1, 2} and {3, 0, 0} give (1,2,3), and the 9 at place 4 is
    // no part of it. With the normal (0,0,2) made unit, the offset is -3.
    gdt::FeatureRecord record;
    std::array<std::int32_t, 3> presence;
    std::array<double, 4> plane;
    V6 line;
    // Kind 5 gives its point 4..6 twice, in `line` and here, whereas kinds 3 and 6 leave this at
    // zero.
    V3 point;
  } const cases[] = {
      {"kind 2: the plane of the normal through 5..7",
       2,
       record({0, 0, 2}, {9, 1, 2}, {3, 0, 0}, 2),
       {1, 0, 0},
       {0, 0, 1, -3},
       {},
       {}},
      {"kind 3: the line along 1..3 through 4..6",
       3,
       record({0, 3, 0}, {1, 2, 3}, {0, 8, 0}),
       {0, 1, 0},
       {},
       {0, 1, 0, 1, 2, 3},
       {}},
      {"kind 5: its axis, and its point 4..6",
       5,
       record({0, 0, 1}, {50, 30, 20}, {10, -20, 20}, 4),
       {0, 1, 0},
       {},
       {0, 0, 1, 50, 30, 20},
       {50, 30, 20}},
      {"kind 6: a line", 6, record({-2, 0, 0}, {1, 1, 1}), {0, 1, 0}, {}, {-1, 0, 0, 1, 1, 1}, {}},
      {"kind 1: the point 1..3", 1, record({7, 8, 9}, {5, 0, 0}), {0, 0, 0}, {}, {}, {7, 8, 9}},
      {"kind 7: the point 1..3", 7, record({7, 8, 9}, {}), {0, 0, 0}, {}, {}, {7, 8, 9}},
      {"kind 0: nothing", 0, record({1, 2, 3}, {4, 5, 6}), {0, 0, 0}, {}, {}, {}},
      {"kind 4: nothing", 4, record({1, 2, 3}, {4, 5, 6}), {0, 0, 0}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Carriers r = carriersOf(c.kind, c.record);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.presence, c.presence);
    expectNear(r.plane.data(), c.plane, "plane");
    expectNear(r.line.data(), c.line, "line");
    expectNear(r.point.data(), c.point, "point");
  }
}

// gt3xbm's records of the holed box's top face and hole: the plane z = 40 and the hole's axis.
TEST_F(SupportCarriers, OfTheFeatureRecordsOfFaces) {
  struct Case {
    const char* what;
    model::Id face;
    std::array<std::int32_t, 3> presence;
    std::array<double, 4> plane;
    V3 direction;
  } const cases[] = {
      {"the top face", top, {1, 0, 0}, {0, 0, 1, -40}, {}},
      {"the hole", cylinder, {0, 1, 0}, {}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gdt::FeatureRecord r;
    std::int32_t kind = 0, subKind = 0, word9 = 0, word10 = 0;
    // The record and the kind both come from gt3xbm and go on to t3gxeg1 unchanged, so this checks
    // that the two services agree on the layout of a record.
    ASSERT_EQ(gt3xbm(kModel, c.face, 0, 0, 0.0, r.data(), kind, subKind, word9, word10, err), 0);
    const Carriers got = carriersOf(kind, r);
    ASSERT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.presence, c.presence);
    expectNear(got.plane.data(), c.plane, "plane");
    if (c.presence[1] == 1) {
      // The axis may run either way along z, so its sign is left open, as is the height of its
      // point; the place at x = 50, y = 30 is fixed.
      EXPECT_NEAR(std::abs(got.line[2]), 1.0, kEps) << "along z";
      EXPECT_NEAR(got.line[3], 50, kEps);
      EXPECT_NEAR(got.line[4], 30, kEps);
      expectNear(got.point.data(), V3{got.line[3], got.line[4], got.line[5]}, "the axis's point");
    }
  }
}

TEST_F(SupportCarriers, AZeroDirectionAKindBeyondItsFieldOrAnUnknownModelFail) {
  // A normal holding a NaN counts as a zero vector, so the carriers do not pass on a value that no
  // later comparison could catch.
  struct Case {
    const char* what;
    std::int32_t kind;
    gdt::FeatureRecord record;
    std::int32_t model, code;
  } const cases[] = {
      {"a plane without a normal", 2, record({}, {1, 2, 3}), kModel, code::kZeroVector},
      {"a line without a direction", 3, record({}, {1, 2, 3}), kModel, code::kZeroVector},
      {"a normal not finite", 2, record({NAN, 0, 1}, {}), kModel, code::kZeroVector},
      {"kind 8", 8, record({1, 0, 0}, {}), kModel, code::kBadArgument},
      {"kind -1", -1, record({1, 0, 0}, {}), kModel, code::kBadArgument},
      {"an unknown model", 3, record({1, 0, 0}, {}), kNoModel, code::kBadModel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Carriers r = carriersOf(c.kind, c.record, c.model);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    // A failed call leaves cleared flags and a zero line behind, so the starting -1 values are
    // gone.
    EXPECT_EQ(r.presence, (std::array<std::int32_t, 3>{}));
    expectNear(r.line.data(), V6{}, "line 0");
  }
}

// --- autfon, autfof ---------------------------------------------------------------------------

TEST(GeometricSwitch, IsOnAfterAutfonHoweverOftenAndOffAfterAutfof) {
  Host host;
  EXPECT_EQ(host.ledger().geometricSwitch, 0);
  // The calls take no argument, so they act on the Host made above without being handed it; it has
  // to exist before the first step.
  struct Step {
    void (*call)();
    std::int32_t on;
  } const steps[] = {{autfon, 1}, {autfon, 1}, {autfof, 0}, {autfof, 0}, {autfon, 1}};
  // The steps share one host and their order matters: two calls of autfon followed by one autfof
  // end at 0, which a counter would not do.
  for (const Step& s : steps) {
    s.call();
    EXPECT_EQ(host.ledger().geometricSwitch, s.on);
    // The ledger's number and the host's own flag are two copies of one state and have to move
    // together.
    EXPECT_EQ(host.geometricSwitch, s.on == 1);
  }
}

}  // namespace
}  // namespace minihost::svc
