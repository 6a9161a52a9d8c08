// The host's angle test of two directions (ynvovv) and the feet of a point on a face (gsopob),
// called directly.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "minihost/codes.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/registry.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using V3 = std::array<double, 3>;

TEST(AngleTest, EveryServiceIsLive) {
  for (const char* name : {"ynvovv", "gsopob"}) EXPECT_TRUE(provides(name)) << name;
}

// The third component is ignored when n is 2: {1, 1, 99} against {-2, -2, 0} answers 1, while as
// 3-vectors they lie within 0.2 of a right angle and would answer 2.
TEST(AngleTest, ParallelEitherSensePerpendicularOrNeither) {
  const double t = 0.2;
  // t is an angle in radians, and the near-limit cases build their vectors from its cos and sin.
  // The step of 1e-6 is fine enough to tell an angle from its sine: at 0.200001 the sine is about
  // 0.19867, so comparing sines with t would still call that pair parallel.
  const double inside = t - 1e-6, outside = t + 1e-6;
  struct Case {
    const char* what;
    std::int32_t n;
    V3 u, v;
    std::int32_t answer;
  } const cases[] = {
      {"the same direction", 3, {0, 0, 1}, {0, 0, 5}, 1},
      {"the opposite sense", 3, {0, 0, 1}, {0, 0, -2}, 1},
      {"perpendicular", 3, {1, 0, 0}, {0, 3, 0}, 2},
      {"oblique at 45 degrees", 3, {1, 0, 0}, {1, 1, 0}, 0},
      {"just inside the tolerance of parallel",
       3,
       {1, 0, 0},
       {std::cos(inside), 0, std::sin(inside)},
       1},
      {"just outside it", 3, {1, 0, 0}, {std::cos(outside), 0, std::sin(outside)}, 0},
      {"opposite sense just inside", 3, {1, 0, 0}, {-std::cos(inside), std::sin(inside), 0}, 1},
      {"just inside the tolerance of perpendicular",
       3,
       {1, 0, 0},
       {std::sin(inside), std::cos(inside), 0},
       2},
      {"just outside it", 3, {1, 0, 0}, {std::sin(outside), std::cos(outside), 0}, 0},
      {"in two dimensions, parallel", 2, {1, 1, 99}, {-2, -2, 0}, 1},
      {"in two dimensions, perpendicular", 2, {1, 1, 0}, {1, -1, 7}, 2},
      {"in two dimensions, oblique", 2, {1, 0, 0}, {2, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    // -1 is none of the expected answers, so an output left unwritten cannot pass for 0, 1 or 2.
    std::int32_t answer = -1, err = 0;
    EXPECT_EQ(ynvovv(c.n, c.u.data(), c.v.data(), t, answer, err), 0) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

TEST(AngleTest, AZeroVectorOrABadArgumentIsRefused) {
  const V3 x{1, 0, 0}, zero{0, 0, 0};
  struct Case {
    const char* what;
    std::int32_t n;
    const V3& u;
    const V3& v;
    double tolerance;
    std::int32_t code;
  } const cases[] = {
      {"u zero", 3, zero, x, 0.2, code::kZeroVector},
      {"v zero", 3, x, zero, 0.2, code::kZeroVector},
      {"n 1", 1, x, x, 0.2, code::kBadArgument},
      {"n 4", 4, x, x, 0.2, code::kBadArgument},
      {"a negative tolerance", 3, x, x, -0.1, code::kBadArgument},
      {"a tolerance that is no number", 3, x, x, std::nan(""), code::kBadArgument},
  };
  for (const Case& c : cases) {
    // Starting at 7 shows that a refusal writes 0 to the answer instead of leaving the caller's
    // value.
    std::int32_t answer = 7, err = 0;
    EXPECT_EQ(ynvovv(c.n, c.u.data(), c.v.data(), c.tolerance, answer, err), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    EXPECT_EQ(answer, 0) << c.what;
  }
}

class Feet : public ::testing::Test, public HoledBoxFixture {
 protected:
  model::Id pointAt(V3 p) {
    // A local error word leaves the fixture's err to the call under test. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::int32_t e = 0;
    model::Id id = 0;
    EXPECT_EQ(gcwtpt(mh, 0, p.data(), id, e), 0);
    return id;
  }
  // How many live points the model holds.
  std::size_t points() const {
    std::size_t n = 0;
    // Id 0 both starts the walk and ends it. Temporary points are counted too, which the tests
    // below rely on.
    for (model::Id e = m.nextOfType(model::type::kPoint, 0); e != 0;
         e = m.nextOfType(model::type::kPoint, e))
      ++n;
    return n;
  }
};

TEST_F(Feet, APointAboveTheTopFaceHasOneTemporaryFootOnIt) {
  const model::Id p = pointAt({20, 10, 55});
  // Counted after p exists, so the difference at the end is the foot alone.
  const std::size_t before = points();
  std::int32_t n = 0, stack = 0;
  ASSERT_EQ(gsopob(mh, p, top, n, stack, err), 0) << err;
  EXPECT_EQ(n, 1);
  const std::vector<model::Id> feet = take(stack);
  ASSERT_EQ(feet.size(), 1u);
  const model::Element* foot = m.find(feet[0]);
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(foot->type, model::type::kPoint);
  EXPECT_TRUE(foot->temporary());
  // The foot keeps x and y and drops from z 55 to z 40, where the top face lies.
  EXPECT_TRUE(near(*access::pointIn(&m, feet[0], err), {20, 10, 40}));
  EXPECT_EQ(points(), before + 1);
}

TEST_F(Feet, NoFootOutsideTheFaceOrOverTheHoleMakesNothing) {
  // The first point projects beside the face and the second into the hole. A projection onto the
  // unbounded plane would find a foot for both, so the face's boundaries must be tested.
  for (const V3& at : std::vector<V3>{{150, 10, 55}, {50, 30, 60}}) {
    const model::Id p = pointAt(at);
    const std::size_t before = points();
    std::int32_t n = 5, stack = 5;
    EXPECT_EQ(gsopob(mh, p, top, n, stack, err), 1);
    EXPECT_EQ(err, code::kNoFoot);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(stack, 0);
    EXPECT_EQ(points(), before);
  }
}

TEST_F(Feet, ThePointAndTheFaceMustBeWhatTheyAre) {
  const model::Id p = pointAt({20, 10, 55});
  struct Case {
    const char* what;
    std::int32_t model;
    model::Id point, face;
  } const cases[] = {
      {"no model", kNoModel, p, top},
      {"point 0", kModel, 0, top},
      {"a face as the point", kModel, top, top},
      {"face 0", kModel, p, 0},
      {"a point as the face", kModel, p, p},
      {"an erased face", kModel, p, erasedElement()},
  };
  for (const Case& c : cases) {
    // n and stack start at 5 to show that a failure clears both. e restarts at 0, so a nonzero
    // code comes from this call; the test does not fix which code it is.
    std::int32_t n = 5, stack = 5, e = 0;
    EXPECT_EQ(gsopob(c.model, c.point, c.face, n, stack, e), 1) << c.what;
    EXPECT_NE(e, 0) << c.what;
    EXPECT_EQ(n, 0) << c.what;
    EXPECT_EQ(stack, 0) << c.what;
  }
}

}  // namespace
}  // namespace minihost::svc
