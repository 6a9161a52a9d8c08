// The 2D placement of a new frame annotation (T3GXPGD), called by name: stacked at a step from
// its support, with the support words handed in as the support geometry gives them, and chained
// beside the annotations of a drafting view placed before it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "support/extent_fixture.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr std::int32_t kRefused = 18151;
constexpr std::int32_t kInternal = 18100;
constexpr std::int32_t kDefault = 4;
constexpr double kUnset = -7.5;  // what every output holds before a call

// What a call of T3GXPGD gives back.
struct Placed {
  int status = -1;
  std::int32_t err = -1;
  double length = kUnset;
  Point2 position{kUnset, kUnset};
  Triple anchor{kUnset, kUnset, kUnset};
  std::int32_t code1 = -1, code2 = -1;

  // Every output as the error exit leaves it: cleared.
  void expectCleared(const std::string& what) const {
    EXPECT_EQ(length, 0.0) << what;
    EXPECT_EQ(position, (Point2{0.0, 0.0})) << what;
    EXPECT_EQ(anchor, (Triple{0.0, 0.0, 0.0})) << what;
    EXPECT_EQ(code1, 0) << what;
    EXPECT_EQ(code2, 0) << what;
  }
};

void expectNear(const Point2& got, const Point2& want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], 1e-9) << what << " u";
  EXPECT_NEAR(got[1], want[1], 1e-9) << what << " v";
}
void expectNear(const Triple& got, const Triple& want, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " " << i;
}

// The annotation plane a call places in: origin (1, 2, 3), U along x, V along y.
struct PlaneAxes {
  std::array<double, 6> axes{1, 0, 0, 0, 1, 0};
  Triple origin{1, 2, 3};
};

// A support's words: GeometricKind and half 1 of the SupportGeometry (half 2 never read).
struct Support {
  std::int32_t kind = geometric::kPoint;
  FeatureRecord g;
};

Support pointAt(const Triple& p, double halfSize) {
  Support s{geometric::kPoint, {}};
  setTriple(s.g, 1, p);
  s.g.value(4) = halfSize;
  return s;
}
Support planeAt(const Triple& normal, const Triple& point) {
  Support s{geometric::kPlane, {}};
  setTriple(s.g, 1, normal);
  setTriple(s.g, 5, point);
  return s;
}
// Kind 3, 5, 6 or 7: direction (or point), base, values 7 to 9 and the sub-kind.
Support axialAt(std::int32_t kind, const Triple& direction, const Triple& base, double v7,
                double v8, double v9, std::int32_t subKind) {
  Support s{kind, {}};
  setTriple(s.g, 1, direction);
  setTriple(s.g, 4, base);
  s.g.value(7) = v7;
  s.g.value(8) = v8;
  s.g.value(9) = v9;
  s.g.value(10) = subKind;
  return s;
}

// A box part whose SING owner on the top face is the toleranced element, and a second owner on
// the bottom face for the owner's own records (type 4).
class PlacementTest : public BoxPartTest {
 protected:
  void SetUp() override {
    BoxPartTest::SetUp();
    other = fx::addOwner(m(), kind::kSing, {part.bottom}, part.set);
    counts(part.owner, {});
    counts(other, {});
    markModel();
  }
  void counts(Id e, const std::array<std::int32_t, 7>& c) {
    m().find(e)->sibling().counters.counts = c;
  }

  // Stacked placement: no annotation stack.
  Placed stacked(const Support& s, std::int32_t type = kTypeForm, std::int32_t textKind = 1,
                 std::int32_t pointedSetAnswer = 1) {
    SupportGeometry geometry;
    geometry.setHalf(1, s.g);
    Placed p;
    p.status = module().call<exp::T3GXPGD>(kModel, 0, 0, textKind, other, part.owner, s.kind,
                                           geometry.data(), plane.axes.data(), plane.origin.data(),
                                           pointedSetAnswer, type, p.length, p.position.data(),
                                           p.anchor.data(), p.code1, p.code2, p.err);
    return p;
  }

  PlaneAxes plane;
  Id other = 0;
};

// --- stacked placement -------------------------------------------------------------------------

// One step s = 20 from the support (a model in millimetres) and E steps sideways; (u, v) from the
// plane origin (1, 2, 3). E = 3: four records, one of the datum family, a type-2 tolerance.
TEST_F(PlacementTest, StackedByTheSupportsKind) {
  counts(part.owner, {4, 1, 0, 0, 0, 0, 0});
  markModel();
  const double sin40 = std::sin(40 * std::numbers::pi / 180);
  const double cos40 = std::cos(40 * std::numbers::pi / 180);
  const double root3 = std::sqrt(3.0);
  struct Case {
    const char* what;
    Support support;
    std::int32_t pointedSetAnswer;
    double length;
    Triple anchor;
    Point2 position;
  };
  const Case cases[] = {
      // X = P - s N - E s U: one step behind the plane point, three more against the normal.
      {"a plane whose normal lies along U",
       planeAt({1, 0, 0}, {10, 20, 30}),
       1,
       20,
       {10, 20, 30},
       {-71, 18}},
      {"a plane whose normal lies against U: the steps along +U",
       planeAt({-1, 0, 0}, {10, 20, 30}),
       1,
       20,
       {10, 20, 30},
       {89, 18}},
      {"a plane whose normal lies along V: the steps along V",
       planeAt({0, 1, 0}, {10, 20, 30}),
       1,
       20,
       {10, 20, 30},
       {9, -62}},
      {"a plane whose normal turns from V past a right angle: the steps along +V",
       planeAt({0, -0.6, 0.8}, {10, 20, 30}),
       1,
       20,
       {10, 20, 30},
       {9, 90}},
      // X = P - (s + G4) U + E s V.
      {"a point", pointAt({5, 6, 7}, 2.5), 1, 22.5, {5, 6, 7}, {-18.5, 64}},
      // X = Q - s U + E s V, Q values 1 to 3 or, under sub-kind 21, 4 to 6.
      {"kind 7",
       axialAt(geometric::kPointOther, {5, 6, 7}, {8, 9, 10}, 0, 0, 0, 0),
       1,
       20,
       {5, 6, 7},
       {-16, 64}},
      {"kind 7 of sub-kind 21: the base at values 4 to 6",
       axialAt(geometric::kPointOther, {5, 6, 7}, {8, 9, 10}, 0, 0, 0, 21),
       1,
       20,
       {8, 9, 10},
       {-13, 67}},
      // Across the view: the anchor on the middle, X = anchor + k (s + r) W + E s A, W = G x N.
      // G (0.6, 0.8, 0) lies nearer V: A = V, W = (0.8, -0.6, 0) turns from V, k = -1.
      {"a line in the view: off its middle across it",
       axialAt(geometric::kLine, {0.6, 0.8, 0}, {0, 10, 0}, 0, 10, 0, 0),
       0,
       20,
       {3, 14, 0},
       {-14, 84}},
      {"kind 6 with a radius, PointedSet answer 0: the anchor moves by k r W",
       axialAt(geometric::kLineOther, {0.6, 0.8, 0}, {0, 10, 0}, 4, 0, 0, 0),
       0,
       24,
       {-2, 14, 0},
       {-19, 84}},
      {"kind 6 with a radius, PointedSet answer 1: the anchor stays",
       axialAt(geometric::kLineOther, {0.6, 0.8, 0}, {0, 10, 0}, 4, 0, 0, 0),
       1,
       24,
       {1.2, 11.6, 0},
       {-19, 84}},
      // G (-0.8, 0.6, 0) lies nearer U: A = U, W = (0.6, 0.8, 0) within a right angle of U, k = 1.
      {"a line nearer U: off its middle across it, the steps along U",
       axialAt(geometric::kLine, {-0.8, 0.6, 0}, {0, 10, 0}, 4, 10, 0, 0),
       0,
       20,
       {-4, 13, 0},
       {67, 27}},
      {"kind 6 of sub-kind 5: no radius added",
       axialAt(geometric::kLineOther, {0.6, 0.8, 0}, {0, 10, 0}, 4, 0, 0, 5),
       0,
       20,
       {1.2, 11.6, 0},
       {-15.8, 81.6}},
      // Along the view: X = anchor + (s + r) U + E s V.
      {"a cone along the view: its anchor midway between its ends",
       axialAt(geometric::kRevolution, {0, 0, 1}, {4, 5, 6}, 0.5, 2, 6, subkind::kCone),
       0,
       20,
       {4, 5, 10},
       {23, 63}},
      {"a cylinder along the view: the anchor at its centre",
       axialAt(geometric::kRevolution, {0, 0, -1}, {4, 5, 6}, 3, -2, 6, subkind::kCylinder),
       0,
       20,
       {4, 5, 6},
       {23, 63}},
      {"a sphere: half its value 7 along the axis",
       axialAt(geometric::kRevolution, {0, 0, 1}, {4, 5, 6}, 3, 0, 0, subkind::kSphere),
       0,
       20,
       {4, 5, 7.5},
       {23, 63}},
      // The view test allows pi/5 (36 degrees) between the axis and the view normal.
      {"an axis 30 degrees off the view normal counts as along it",
       axialAt(geometric::kLineOther, {0.5, 0, root3 / 2}, {10, 0, 0}, 4, 0, 0, 0),
       0,
       24,
       {15, 0, root3},
       {34, 58}},
      {"along the view with a radius, PointedSet answer 1: the anchor stays",
       axialAt(geometric::kLineOther, {0.5, 0, root3 / 2}, {10, 0, 0}, 4, 0, 0, 0),
       1,
       24,
       {11, 0, root3},
       {34, 58}},
      {"an axis 40 degrees off the view normal counts as across it",
       axialAt(geometric::kLineOther, {sin40, 0, cos40}, {10, 0, 0}, 4, 0, 0, 0),
       0,
       24,
       {10 + 2 * sin40, 4 * sin40, 2 * cos40},
       {9 + 2 * sin40, 58 + 24 * sin40}},
  };
  for (const Case& c : cases) {
    markLedger();
    const Placed p = stacked(c.support, kTypeForm, 1, c.pointedSetAnswer);
    ASSERT_EQ(p.status, 0) << c.what;
    EXPECT_EQ(p.err, 0) << c.what;
    EXPECT_NEAR(p.length, c.length, 1e-9) << c.what;
    expectNear(p.anchor, c.anchor, c.what);
    expectNear(p.position, c.position, c.what);
    EXPECT_EQ(p.code1, 0) << c.what;
    EXPECT_EQ(p.code2, 0) << c.what;
    expectBalanced(c.what);
  }
  expectModelUnchanged();
}

// E counts the element's records less its size tolerances and the new one, the datum family
// once; a type-4 tolerance adds the owner's records; a datum target's text steps over none, and
// E is never below 0. A point at (5, 6, 7) is placed at v = 4 + 20 E.
TEST_F(PlacementTest, TheAnnotationsSteppedOver) {
  struct Case {
    const char* what;
    std::array<std::int32_t, 7> element, owner;
    std::int32_t type, textKind, steps;
  };
  const Case cases[] = {
      {"four records, one of the datum family", {4, 1, 0, 0, 0, 0, 0}, {}, kTypeForm, 1, 3},
      {"five records, two of the datum family and a size tolerance",
       {5, 2, 0, 1, 0, 0, 0},
       {},
       kTypeForm,
       1,
       2},
      {"a datum target's text", {5, 2, 0, 1, 0, 0, 0}, {9}, kTypeLocation, 5, 0},
      {"an element whose only record is a size tolerance", {1, 0, 0, 1}, {}, kTypeForm, 1, 0},
      {"no record at all", {}, {}, kTypeDatum, 1, 0},
      {"type 4: the owner's records added", {2, 0, 0, 0, 1}, {3}, kTypeLocation, 1, 4},
      {"type 4: below 0 only before the owner's are added", {1, 0, 0, 1}, {2}, kTypeLocation, 1, 1},
      {"the owner's records count for type 4 only", {2, 0, 0, 0, 1}, {3}, kTypeSize, 1, 1},
  };
  for (const Case& c : cases) {
    counts(part.owner, c.element);
    counts(other, c.owner);
    log().clear();
    const Placed p = stacked(pointAt({5, 6, 7}, 0), c.type, c.textKind);
    ASSERT_EQ(p.status, 0) << c.what;
    expectNear(p.position, {-16, 4.0 + 20 * c.steps}, c.what);
    EXPECT_EQ(log().count("t3grad1"), c.textKind == 5           ? 0
                                      : c.type == kTypeLocation ? 2
                                                                : 1)
        << c.what;
  }
}

TEST_F(PlacementTest, AnInchModelStepsTwentyMillimetres) {
  m().unit = 25.4;
  counts(part.owner, {3, 0, 0, 0, 0, 0, 0});  // E = 2
  const double s = 20 / 25.4;
  const Placed p = stacked(pointAt({5, 6, 7}, 0.5));
  ASSERT_EQ(p.status, 0);
  EXPECT_DOUBLE_EQ(p.length, s + 0.5);
  expectNear(p.position, {5 - (s + 0.5) - 1, 4 + 2 * s}, "inch");
}

// --- chained placement -------------------------------------------------------------------------

// A view on the plane z = 5 through (100, 50, 5), its first axis y and its second -x, so that a
// view point (x, y) is the model point (100 - y, 50 + x, 5) and lies at (99 - y, 48 + x) in the
// annotation plane. In it: the main annotation of the type-2 tolerance, a frame at (10, 10)
// (box (10, 10), (10, 18), (40, 18), (40, 10)); the main annotation of a second tolerance, a
// frame at (50, 0); another annotation, a frame at (60, 30). The ISO standard is current
// ("SPLCLB" 1.5, "SRFLBE" 1, "IAFHAU" 2.5).
class ChainedPlacement : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    fx::addDraftingStandards(m());
    view = fx::addView(host(), fx::kTurnedViewFrame);
    ASSERT_NE(view, 0);
    first = fx::addMainAnnotation(m(), part.owner, numberOf(kTypeForm, 0));
    fx::addType2(m(), part.owner, 1, 1, {0, 0}, {0.05});
    second = fx::addMainAnnotation(m(), part.owner, numberOf(kTypeForm, 1));
    text = fx::addOtherAnnotation(m());
    ASSERT_TRUE(fx::place(m(), first, fx::frameBlock(view, {10, 10})));
    ASSERT_TRUE(fx::place(m(), second, fx::frameBlock(view, {50, 0})));
    ASSERT_TRUE(fx::place(m(), text, fx::frameBlock(view, {60, 30})));
    markModel();
  }

  // The view point (x, y) in the annotation plane.
  static Point2 inPlane(const Point2& p) { return {99 - p[1], 48 + p[0]}; }

  // Chained placement after the annotations of `chain`, handed over in a stack the caller frees.
  Placed chained(const std::vector<Id>& chain, std::int32_t index, std::int32_t type) {
    const std::int32_t list = stackOf(host(), chain);
    const SupportGeometry unread;
    Placed p;
    p.status = module().call<exp::T3GXPGD>(
        kModel, list, index, 1, other, part.owner, geometric::kPlane, unread.data(),
        plane.axes.data(), plane.origin.data(), 1, type, p.length, p.position.data(),
        p.anchor.data(), p.code1, p.code2, p.err);
    host().freeStack(list);
    return p;
  }

  // A dimension along p1 (5, 1) to p2 (25, 1) whose value text, one line of 8 characters of
  // height 1 (4 wide, 1.5 high), stands at `at` turned by `rotation`.
  Id dimension(const Point2& at, double rotation) {
    const Id d = fx::addOtherAnnotation(m());
    fx::Placement p;
    p.view = view;
    p.position = at;
    p.rotation = rotation;
    p.lines = {"12.5 0.1"};
    p.textHeight = 1.0;
    p.points = {{5, 1}, {25, 1}};
    EXPECT_TRUE(fx::place(m(), d, p));
    return d;
  }

  std::int32_t view = 0;
  Id first = 0, second = 0, text = 0;
};

// Index 1 takes the first annotation at its corner c2; index k > 1 annotation k - 1 at c1.
// Beside a main annotation a tolerance of another type than 1 stands at the corner itself;
// beside another annotation, twice "SPLCLB" down its first edge.
TEST_F(ChainedPlacement, TheReferenceAnnotationAndItsCorner) {
  struct Case {
    const char* what;
    std::int32_t index;
    Point2 at;  // in the view
  };
  const Case cases[] = {
      {"index 1: the first annotation's c2", 1, {10, 18}},
      {"index 2: the first annotation's c1", 2, {10, 10}},
      {"index 3: the second annotation's c1", 3, {50, 0}},
      {"index 4: beside the other annotation's c1", 4, {60, 27}},
  };
  for (const Case& c : cases) {
    markLedger();
    const Placed p = chained({first, second, text, first}, c.index, kTypeForm);
    ASSERT_EQ(p.status, 0) << c.what;
    EXPECT_EQ(p.err, 0) << c.what;
    expectNear(p.position, inPlane(c.at), c.what);
    EXPECT_EQ(p.code1, 1) << c.what;
    EXPECT_EQ(p.code2, 0) << c.what;
    EXPECT_EQ(p.length, 0.0) << c.what;
    EXPECT_EQ(p.anchor, (Triple{0, 0, 0})) << c.what;
    expectBalanced(c.what);
  }
  expectModelUnchanged();
}

// The reference box is the full one: the first annotation with its secondary annotation below
// it reaches down to (10, 2), its corner c1 for index 2.
TEST_F(ChainedPlacement, TheReferenceBoxHoldsTheSecondaryAnnotation) {
  const Id secondary = fx::addSecondaryAnnotation(m(), first);
  ASSERT_TRUE(fx::place(m(), secondary, fx::frameBlock(view, {10, 2})));
  const Placed p = chained({first, text}, 2, kTypeForm);
  ASSERT_EQ(p.status, 0) << p.err;
  expectNear(p.position, inPlane({10, 2}), "c1 of the full box");
  EXPECT_EQ(p.code1, 1);
  EXPECT_EQ(p.code2, 0);
}

// A refusal the host goes on from (giufin 0): status 0 with the code, every output cleared, and
// no call once the frame is closed.
TEST_F(ChainedPlacement, ARefusalTheHostGoesOnFromWritesNothing) {
  host().setGiufinAnswer(kRefused, 0);
  log().clear();
  const Placed p = chained({first}, 3, kTypeForm);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.err, kRefused);
  p.expectCleared("index 3 of 1");
  EXPECT_EQ(callsAfterClose(log()), std::vector<std::string>{});
}

// (1, 0) beside a box corner: the gap "SPLCLB", less "UGEHAU" / 2 under "SRFLBE" 2, taken twice
// along c2 -> c1 of the box, turned with it.
TEST_F(ChainedPlacement, BesideABoxCornerTheGapOfTheStandard) {
  namespace param = drafting::param;
  struct Case {
    const char* what;
    double splclb, ugehau;
    std::int32_t srflbe;
    double rotation;
    Point2 at;
  };
  const double quarterTurn = std::numbers::pi / 2;
  const Case cases[] = {
      {"\"SRFLBE\" 1: the gap itself", 1.5, 3.5, 1, 0, {60, 35}},
      {"\"SRFLBE\" 2: less half \"UGEHAU\"", 1.5, 2.0, 2, 0, {60, 37}},
      {"\"SRFLBE\" 3: the gap itself", 2.0, 2.0, 3, 0, {60, 34}},
      {"a box turned a quarter: along +x", 1.5, 3.5, 1, quarterTurn, {55, 30}},
      {"a box turned a quarter, \"SRFLBE\" 2", 2.5, 3.0, 2, quarterTurn, {54, 30}},
  };
  for (const Case& c : cases) {
    fx::setParameter(m(), param::kSplclb, c.splclb);
    fx::setParameter(m(), param::kUgehau, c.ugehau);
    fx::setParameter(m(), param::kSrflbe, c.srflbe);
    ASSERT_TRUE(fx::place(m(), text, fx::frameBlock(view, {60, 30}, c.rotation)));
    const Placed p = chained({text}, 1, kTypeForm);
    ASSERT_EQ(p.status, 0) << c.what;
    expectNear(p.position, inPlane(c.at), c.what);
    EXPECT_EQ(p.code1, 1) << c.what;
    EXPECT_EQ(p.code2, 0) << c.what;
    EXPECT_EQ(p.anchor, (Triple{0, 0, 0})) << c.what;
  }
}

// (4, 8): a datum-family tolerance beside a main annotation, 2 "IAFHAU" below the middle of
// c1-c4 (along c2 -> c1), whichever corner the index names.
TEST_F(ChainedPlacement, ADatumBelowAMainAnnotation) {
  struct Case {
    const char* what;
    std::int32_t index;
    double rotation, iafhau;
    Point2 at;
  };
  const Case cases[] = {
      {"index 1", 1, 0, 2.5, {25, 5}},
      {"index 2", 2, 0, 2.5, {25, 5}},
      {"\"IAFHAU\" 3", 1, 0, 3.0, {25, 4}},
      {"the frame turned a quarter", 1, std::numbers::pi / 2, 2.5, {15, 25}},
  };
  for (const Case& c : cases) {
    fx::setParameter(m(), drafting::param::kIafhau, c.iafhau);
    ASSERT_TRUE(fx::place(m(), first, fx::frameBlock(view, {10, 10}, c.rotation)));
    markLedger();
    const Placed p = chained({first, text}, c.index, kTypeDatum);
    ASSERT_EQ(p.status, 0) << c.what;
    EXPECT_EQ(p.err, 0) << c.what;
    expectNear(p.position, inPlane(c.at), c.what);
    EXPECT_EQ(p.code1, 4) << c.what;
    EXPECT_EQ(p.code2, 8) << c.what;
    EXPECT_EQ(p.length, 0.0) << c.what;
    EXPECT_EQ(p.anchor, (Triple{0, 0, 0})) << c.what;
    expectBalanced(c.what);
  }
}

// (2, 7): a datum-family tolerance along a dimension-like annotation (not a main one), beyond
// the end the dimension's box lies farther from: beyond p2 at the box's overhang g plus
// 2 "IAFHAU", or beyond p1 at g + 4 "IAFHAU". The anchor's first two values are that end, in
// the view.
TEST_F(ChainedPlacement, AlongADimension) {
  struct Case {
    const char* what;
    Point2 text;
    double rotation;
    Point2 end, at;
  };
  const Case cases[] = {
      // The box runs from p1 to 6 past p2 along the line: g = 6.
      {"the value text past p2: beyond p2", {27, 2}, 0, {25, 1}, {25 + 6 + 5, 1}},
      // The text turned a quarter past p2: c1 and c4 both 4 past p2, so that the box lies
      // nearer p2 (|b - L| + |a - L| = 8 against |b| + |a| = 48) and g = 0.
      {"the box nearer p2: beyond p1", {29, -1}, std::numbers::pi / 2, {5, 1}, {5 - 10, 1}},
  };
  for (const Case& c : cases) {
    const Id d = dimension(c.text, c.rotation);
    markLedger();
    const Placed p = chained({d}, 1, kTypeDatum);
    ASSERT_EQ(p.status, 0) << c.what;
    EXPECT_EQ(p.err, 0) << c.what;
    expectNear(p.position, inPlane(c.at), c.what);
    expectNear(p.anchor, {c.end[0], c.end[1], 0}, c.what);
    EXPECT_EQ(p.code1, 2) << c.what;
    EXPECT_EQ(p.code2, 7) << c.what;
    EXPECT_EQ(p.length, 0.0) << c.what;
    expectBalanced(c.what);
  }
}

// When the plane's first axis has no unit vector, the position stays in the reference
// annotation's view coordinates, with err 0.
TEST_F(ChainedPlacement, APlaneAxisOfNoLengthLeavesTheViewPoint) {
  plane.axes = {0, 0, 0, 0, 1, 0};
  struct Case {
    const char* what;
    std::int32_t type;
    Point2 at;
    std::int32_t code1;
  };
  for (const Case& c : {Case{"beside the corner", kTypeForm, {10, 18}, 1},
                        Case{"a datum below", kTypeDatum, {25, 5}, 4}}) {
    markLedger();
    const Placed p = chained({first}, 1, c.type);
    ASSERT_EQ(p.status, 0) << c.what;
    EXPECT_EQ(p.err, 0) << c.what;
    expectNear(p.position, c.at, c.what);
    EXPECT_EQ(p.code1, c.code1) << c.what;
    expectBalanced(c.what);
  }
}

// An index that names no annotation of the stack is refused before anything is measured; a
// stack of items that are no element identifiers fails with the default code.
TEST_F(ChainedPlacement, AnIndexOutsideTheStackIsRefused) {
  for (std::int32_t index : {0, -1, 5}) {
    log().clear();
    const Placed p = chained({first, second, text}, index, kTypeForm);
    EXPECT_EQ(p.status, 1) << index;
    EXPECT_EQ(p.err, kRefused) << index;
    p.expectCleared(std::to_string(index));
    EXPECT_EQ(log().count("gygenc"), 0) << index;
  }
  const Placed empty = chained({}, 1, kTypeForm);
  EXPECT_EQ(empty.err, kRefused);
  ASSERT_EQ(chained({first, second, text}, 4, kTypeForm).status, 0);

  const std::int32_t wide = host().newStack(8);
  host().stack(wide)->bytes.resize(8);
  Placed p;
  p.status =
      module().call<exp::T3GXPGD>(kModel, wide, 1, 1, other, part.owner, geometric::kPlane, nullptr,
                                  plane.axes.data(), plane.origin.data(), 1, kTypeForm, p.length,
                                  p.position.data(), p.anchor.data(), p.code1, p.code2, p.err);
  host().freeStack(wide);
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, kDefault);
  p.expectCleared("a stack of 8-byte items");
}

// A failure of the box measure: gygenc's code passed on, any other the style-1 code.
TEST_F(ChainedPlacement, AFailedMeasureIsMappedByStyleOne) {
  struct Case {
    const char* service;
    std::int32_t code, reported;
  };
  for (const Case& c :
       {Case{"gygenc", 2, 2}, Case{"gygenc", 4722, kInternal}, Case{"gygenc", 198, 36},
        Case{"gyrpdi", 7, 7}, Case{"gytudb", 4722, kInternal}, Case{"ynqpcm", 4722, kInternal}}) {
    const std::string what = std::string(c.service) + " " + std::to_string(c.code);
    host().faults().clear();
    host().faults().failCall(c.service, 1, c.code);
    const Placed p = chained({dimension({27, 2}, 0)}, 1, kTypeDatum);
    EXPECT_EQ(p.status, 1) << what;
    EXPECT_EQ(p.err, c.reported) << what;
    p.expectCleared(what);
  }
}

// --- refusals and failures ---------------------------------------------------------------------

// Every output is defined after a refusal: cleared, as at entry.
TEST_F(PlacementTest, BadArgumentsAreRefusedWithEveryOutputCleared) {
  SupportGeometry geometry;
  geometry.setHalf(1, pointAt({5, 6, 7}, 0).g);
  struct Case {
    const char* what;
    std::int32_t type;
    bool noGeometry, noAxes, noOrigin;
  };
  for (const Case& c : {Case{"tolerance type 0", 0, false, false, false},
                        Case{"tolerance type 7", 7, false, false, false},
                        Case{"no support geometry", kTypeForm, true, false, false},
                        Case{"no plane axes", kTypeForm, false, true, false},
                        Case{"no plane origin", kTypeForm, false, false, true}}) {
    markLedger();
    log().clear();
    Placed p;
    p.status = module().call<exp::T3GXPGD>(
        kModel, 0, 0, 1, other, part.owner, geometric::kPoint,
        c.noGeometry ? nullptr : geometry.data(), c.noAxes ? nullptr : plane.axes.data(),
        c.noOrigin ? nullptr : plane.origin.data(), 1, c.type, p.length, p.position.data(),
        p.anchor.data(), p.code1, p.code2, p.err);
    EXPECT_EQ(p.status, 1) << c.what;
    EXPECT_EQ(p.err, kRefused) << c.what;
    p.expectCleared(c.what);
    EXPECT_EQ(log().count("giruni"), 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(PlacementTest, AStackedFailureIsMappedByStyleOne) {
  struct Case {
    const char* what;
    std::int32_t code, reported;
  };
  for (const char* service : {"giruni", "t3grad1", "ynvrvv", "ynoaot"})
    for (const Case& c : {Case{"passed", 7, 7}, Case{"passed", 3, 3}, Case{"allocation", 198, 36},
                          Case{"other", 4722, kInternal}, Case{"none", 0, kDefault}}) {
      const std::string what = std::string(service) + " " + c.what + " " + std::to_string(c.code);
      host().faults().clear();
      host().faults().failCall(service, 1, c.code);
      const Placed p = stacked(planeAt({1, 0, 0}, {10, 20, 30}));
      EXPECT_EQ(p.status, 1) << what;
      EXPECT_EQ(p.err, c.reported) << what;
      p.expectCleared(what);
    }
}

// A model unit that is not positive leaves giruni failing: no step is divided by it.
TEST_F(PlacementTest, AUnitNotPositiveFails) {
  m().unit = 0.0;
  const Placed p = stacked(pointAt({5, 6, 7}, 0));
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, kInternal);
  p.expectCleared("unit 0");
}

// A support direction of no length has no angle with the plane axes.
TEST_F(PlacementTest, APlaneWithoutANormalFails) {
  const Placed p = stacked(planeAt({0, 0, 0}, {10, 20, 30}));
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, kInternal);
  p.expectCleared("no normal");
}

// --- fault sweeps -------------------------------------------------------------------------------

// Every call failed in turn: the code style 1 gives, every output cleared, the ledger balanced.
TEST_F(PlacementTest, StackedFaultSweep) {
  counts(part.owner, {2, 0, 0, 0, 1});
  counts(other, {3});
  struct Path {
    const char* what;
    Support support;
    std::int32_t type;
  };
  const Path paths[] = {
      {"an axis across the view, type 4",
       axialAt(geometric::kLineOther, {0.6, 0.8, 0}, {0, 10, 0}, 4, 0, 0, 0), kTypeLocation},
      {"a plane whose normal lies nearer V", planeAt({0, -0.6, 0.8}, {10, 20, 30}), kTypeForm},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    Placed last;
    const auto call = [&](std::int32_t& e) {
      last = stacked(path.support, path.type, 1, 0);
      e = last.err;
      return last.status;
    };
    ASSERT_EQ(call(last.err), 0);
    for (std::int32_t code : {2, 198, 9999}) {
      SCOPED_TRACE(code);
      sweepFaults(host(), {.routine = "t3gxpgd",
                           .call = call,
                           .check =
                               [&](const FaultPoint& point, int status, std::int32_t e) {
                                 EXPECT_EQ(status, 1) << point;
                                 EXPECT_EQ(e, mappedCode(code)) << point;
                                 last.expectCleared(point.service);
                               },
                           .code = code});
    }
  }
}

// Chained: the unit vector of the plane's first axis (the last ynvuvv) may fail, and the run
// ends with the view point and status 0; any other failure gives the style-1 code.
TEST_F(ChainedPlacement, ChainedFaultSweep) {
  fx::setParameter(m(), drafting::param::kSrflbe, 2);
  fx::setParameter(m(), drafting::param::kUgehau, 1.0);  // the gap 1.5 - 0.5
  struct Path {
    const char* what;
    Id reference;
    std::int32_t type;
    Point2 at;  // in the view
  };
  const Path paths[] = {
      {"a datum below a main annotation", first, kTypeDatum, {25, 5}},
      {"along a dimension", dimension({27, 2}, 0), kTypeDatum, {36, 1}},
      {"beside another annotation, \"SRFLBE\" 2", text, kTypeForm, {60, 36}},
  };
  markModel();
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    Placed last;
    const auto call = [&](std::int32_t& e) {
      last = chained({path.reference}, 1, path.type);
      e = last.err;
      return last.status;
    };
    log().clear();
    ASSERT_EQ(call(last.err), 0);
    expectNear(last.position, inPlane(path.at), "clean");
    const Placed clean = last;
    const auto unitOfU = static_cast<std::int32_t>(log().count("ynvuvv"));
    // Codes 2 and 3 are left out: the satellite reader the measure calls passes only 1 and 7.
    for (std::int32_t code : {7, 198, 9999}) {
      SCOPED_TRACE(code);
      sweepFaults(host(), {.routine = "t3gxpgd",
                           .call = call,
                           .check =
                               [&](const FaultPoint& point, int status, std::int32_t e) {
                                 if (point.service == "ynvuvv" && point.k == unitOfU) {
                                   EXPECT_EQ(status, 0) << point;
                                   EXPECT_EQ(e, 0) << point;
                                   expectNear(last.position, path.at, point.service);
                                   EXPECT_EQ(last.code1, clean.code1) << point;
                                   EXPECT_EQ(last.anchor, clean.anchor) << point;
                                   return;
                                 }
                                 EXPECT_EQ(status, 1) << point;
                                 EXPECT_EQ(e, mappedCode(code)) << point;
                                 last.expectCleared(point.service);
                               },
                           .code = code});
    }
  }
}

}  // namespace
}  // namespace gdt::test
