// The host's drafting views and the annotations placed in them: their boxes, anchors, alignment
// and direction, type words, kinds and frame settings, the view frames gytudb and girmat give,
// the working planes in the host's areas, and the refusals of bad arguments.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using model::Point2;
using namespace svc;
namespace fx = testing;

using Box = std::array<double, 8>;

// A host with a plain view and a turned one, a main annotation (host type 37, subtype 1) placed
// in the plain view as a frame 30 wide and 8 high at (10, 10), and an annotation of type 98 that
// no fixture placed.
struct DraftingViews : ::testing::Test, HostFixture {
  // These initializers run in declaration order before SetUp, after the HostFixture base has built
  // the host and the model they use.
  std::int32_t plainView = fx::addView(host, fx::kPlainViewFrame);
  std::int32_t turnedView = fx::addView(host, fx::kTurnedViewFrame);
  Id frame = m.create(model::type::kAnnotation, 1);
  Id unplaced = fx::addOtherAnnotation(m);
  Id point = m.create(model::type::kPoint, 1);

  // addView gives 0 when no view was made, and a member initializer cannot stop a test. The checks
  // stand here, where a failed ASSERT keeps the test body from running.
  void SetUp() override {
    ASSERT_NE(plainView, 0);
    ASSERT_NE(turnedView, 0);
    ASSERT_TRUE(fx::place(m, frame, fx::frameBlock(plainView, {10, 10})));
  }

  // The eight doubles are the x, y pairs of c1 to c4: lower left, upper left, upper right and
  // lower right along the annotation's own axes. The check is an EXPECT because ASSERT needs a
  // void function; after a failure the box is whatever the call left in the zeroed array.
  Box boxOf(Id a) {
    Box b{};
    EXPECT_EQ(gygenc(mh, a, b.data(), err), 0) << err;
    return b;
  }
  // Gives nine x, y pairs, so anchor n (from 1) stands at indices 2n - 2 and 2n - 1. The two
  // further words are passed but not checked.
  std::array<double, 18> anchorsOf(Id a) {
    std::array<double, 18> p{};
    std::int32_t count = 0, word = 7, work = 7;
    EXPECT_EQ(gygapt(mh, a, p.data(), count, word, work, err), 0) << err;
    EXPECT_EQ(count, 9);
    return p;
  }
  // The result is two points, c1 and the point one unit from it along the text direction. The five
  // words start at 7 so that finding 0 proves the service wrote them.
  std::array<double, 4> alignmentOf(Id a) {
    std::array<double, 4> p{};
    std::int32_t w[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(gygalg(mh, a, 1, w[0], w[1], w[2], w[3], w[4], p.data(), err), 0) << err;
    for (std::int32_t x : w) EXPECT_EQ(x, 0);
    return p;
  }
  std::array<double, 9> viewFrameOf(Id a) {
    std::array<double, 9> f{};
    std::int32_t w1 = 0, w2 = 0;
    EXPECT_EQ(gytudb(mh, a, 1, w1, w2, f.data(), err), 0) << err;
    return f;
  }
  // Reads the same frame through girmat instead of gytudb. The buffer has 15 doubles, but a frame
  // must report a count of 9, and only those nine are returned for comparison.
  std::array<double, 9> frameRecordOf(Id a) {
    std::array<double, 15> f{};
    std::int32_t count = 0;
    EXPECT_EQ(girmat(mh, a, count, f.data(), err), 0) << err;
    EXPECT_EQ(count, 9);
    std::array<double, 9> out{};
    std::copy_n(f.begin(), 9, out.begin());
    return out;
  }
  // The giucnz handle of an annotation.
  std::int32_t handleOf(Id a) {
    std::int32_t h = 0;
    EXPECT_EQ(giucnz(a, h, err), 0) << err;
    return h;
  }
  // The 9 doubles of the area `data` from double b + w (from 1), b the integer at byte 64 of
  // `decale`.
  std::array<double, 9> areaPlane(std::int32_t w) {
    // The offsets count bytes: with b = 4 and w = 1 the plane starts at (4 + 1 - 1) * 8 = byte 32.
    // memcpy reads the values without relying on the alignment of the area.
    std::int32_t b = 0;
    std::memcpy(&b, host.areas().decale + 64, 4);
    std::array<double, 9> f{};
    std::memcpy(f.data(), host.areas().data + (b + w - 1) * 8, sizeof f);
    return f;
  }
};

// A dimension-like placement whose line runs from p1 to p2, without value text.
fx::Placement lineFrom(std::int32_t view, Point2 p1, Point2 p2) {
  // Leaving the lines empty is what makes this a placement without value text, so its position
  // plays no part in the box.
  fx::Placement p;
  p.view = view;
  p.points = {p1, p2};
  return p;
}

// Compares as many values as `want` holds, so `got` must point to at least that many. A pointer
// into a temporary array is fine, since the temporary lives until the calling statement ends.
void expectNear(const double* got, const std::vector<double>& want, const char* what) {
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-12) << what << " value " << i + 1;
}

// --- Boxes -------------------------------------------------------------------------------------

TEST_F(DraftingViews, AFrameBoxRunsFromItsLowerLeftCornerUpAndAcross) {
  EXPECT_EQ(boxOf(frame), (Box{10, 10, 10, 18, 40, 18, 40, 10}));
}

TEST_F(DraftingViews, TheBoxFollowsAMoveAndARotationAboutC1) {
  // The move is a displacement, not a target: (10, 10) + (5, -3) gives c1 (15, 7), and the size
  // stays 30 by 8.
  ASSERT_TRUE(fx::moveAnnotation(m, frame, {5, -3}));
  EXPECT_EQ(boxOf(frame), (Box{15, 7, 15, 15, 45, 15, 45, 7}));
  ASSERT_TRUE(fx::rotateAnnotation(m, frame, std::numbers::pi / 2));
  // Turned a quarter about c1 (15, 7): the first edge c1-c2 points along -x, c1-c4 along +y.
  expectNear(boxOf(frame).data(), {15, 7, 7, 7, 7, 37, 15, 37}, "turned box");
  // Rotations add up, so the opposite quarter restores the upright box. The comparison needs a
  // tolerance because pi / 2 is not exact in a double and its cosine is not exactly 0.
  ASSERT_TRUE(fx::rotateAnnotation(m, frame, -std::numbers::pi / 2));
  expectNear(boxOf(frame).data(), {15, 7, 15, 15, 45, 15, 45, 7}, "turned back");
}

// Width: characters of the longest line (blanks included) x 0.5 x text height; height: lines x
// 1.5 x text height.
TEST_F(DraftingViews, ATextBlockIsMeasuredByItsLongestLineAndItsLines) {
  // The width and height wanted follow from the rule above: for AB, ABCDEF, A at height 1, the
  // longest line has 6 characters, so 6 * 0.5 = 3 wide, and 3 lines * 1.5 = 4.5 high.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    double height;
    double width, tall;
  };
  const Case cases[] = {
      {"one line", {"ABCD"}, 2.0, 4.0, 3.0},
      {"the longest line counts", {"AB", "ABCDEF", "A"}, 1.0, 3.0, 4.5},
      {"inner and trailing blanks count", {"A B  "}, 4.0, 10.0, 6.0},
      {"an empty line adds height only", {"", "ABC", ""}, 2.0, 3.0, 9.0},
      {"no line", {}, 2.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // A new annotation for each case keeps one placement from influencing the next.
    const Id a = fx::addOtherAnnotation(m);
    ASSERT_TRUE(fx::place(m, a, fx::textBlock(plainView, {1, 2}, c.lines, c.height))) << c.name;
    EXPECT_EQ(boxOf(a), (Box{1, 2, 1, 2 + c.tall, 1 + c.width, 2 + c.tall, 1 + c.width, 2}))
        << c.name;
  }
}

TEST_F(DraftingViews, ADimensionBoxCoversItsDefinitionPointsAndItsValueText) {
  const Id d = fx::addDimensionAnnotation(m, point, 1);
  fx::Placement p;
  p.view = plainView;
  // The points set three sides of the box: across 0 to 50 and down to -5. The fourth comes from
  // the text, whose top is at 2 + 3 = 5, above the highest point at 0.
  p.points = {{0, 0}, {50, 0}, {0, -5}, {50, -5}};
  p.position = {20, 2};
  p.lines = {"12.5"};
  p.textHeight = 2.0;  // the text 4 wide and 3 high
  ASSERT_TRUE(fx::place(m, d, p));
  // In its text axes from (20, 2): across -20 .. 30, up -7 .. 3.
  EXPECT_EQ(boxOf(d), (Box{0, -5, 0, 5, 50, 5, 50, -5}));
  // Turned with its text, the box keeps to the text's axes and the points turn along.
  ASSERT_TRUE(fx::rotateAnnotation(m, d, std::numbers::pi / 2));
  // A quarter turn takes (x, y) to (-y, x) about the position (20, 2). The lower left corner lies
  // at (-20, -7) from it, which becomes (7, -20), hence c1 (27, -18); the upper right at (30, 3)
  // becomes (-3, 30), hence c3 (17, 32).
  expectNear(boxOf(d).data(), {27, -18, 17, -18, 17, 32, 27, 32}, "turned dimension");
}

// Without value text the position is unused: the box spans the definition points alone.
TEST_F(DraftingViews, ADimensionWithoutValueTextCoversItsDefinitionPointsOnly) {
  struct Case {
    const char* name;
    double rotation;
    std::vector<double> box;
  };
  const Case cases[] = {
      {"flat along x", 0.0, {100, 100, 100, 100, 150, 100, 150, 100}},
      {"text axes turned a quarter",
       std::numbers::pi / 2,
       {150, 100, 100, 100, 100, 100, 150, 100}},
  };
  for (const Case& c : cases) {
    const Id d = fx::addDimensionAnnotation(m, point, 1);
    fx::Placement p = lineFrom(plainView, {100, 100}, {150, 100});
    // Rotation set in the placement turns only the text axes and leaves the points where they are,
    // unlike rotateAnnotation, which turns the points too. After a quarter turn "up" is -x, so the
    // lowest point is the one at x = 150: c1 is (150, 100), c2 is (100, 100), and the box has
    // height 50 and no width.
    p.rotation = c.rotation;
    ASSERT_TRUE(fx::place(m, d, p)) << c.name;
    expectNear(boxOf(d).data(), c.box, c.name);
  }
}

TEST_F(DraftingViews, AnAnnotationNeverPlacedCoversItsPositionOnly) {
  // Without a placement the position is (0, 0), so the four corners coincide there. The service
  // still succeeds, as boxOf checks.
  EXPECT_EQ(boxOf(unplaced), Box{});
}

// --- Anchors, alignment, direction and position ------------------------------------------------

TEST_F(DraftingViews, TheNineAnchorsAreTheCornersAndTheMiddlesOfTheBox) {
  const std::array<double, 18> want = {10, 10, 10, 18, 40, 18, 40, 10,  // c1 .. c4
                                       10, 14,                          // 5 left edge
                                       25, 10,                          // 6 bottom
                                       40, 14,                          // 7 right edge
                                       25, 14,                          // 8 centre
                                       25, 18};                         // 9 top
  EXPECT_EQ(anchorsOf(frame), want);
  ASSERT_TRUE(fx::moveAnnotation(m, frame, {-10, 2}));
  // Indices 16 and 17 are the ninth anchor, the middle of the top edge: (25, 18) moved by (-10, 2)
  // is (15, 20).
  EXPECT_EQ(anchorsOf(frame)[16], 15.0);  // the top follows the move
  EXPECT_EQ(anchorsOf(frame)[17], 20.0);
}

TEST_F(DraftingViews, AlignmentOfARotatedFrameIsC1AndAUnitStepAlongC1C4) {
  const double turn = std::numbers::pi / 6;
  ASSERT_TRUE(fx::rotateAnnotation(m, frame, turn));
  const std::array<double, 4> ab = alignmentOf(frame);
  const Box b = boxOf(frame);
  // Exact equality holds here because the rotation is about c1, which therefore stays at (10, 10).
  EXPECT_EQ(ab[0], b[0]);
  EXPECT_EQ(ab[1], b[1]);
  // The step is checked twice, against the box's own c1-c4 edge scaled to length 1 and against the
  // angle. For pi / 6 the second point is about (10.866, 10.5), whatever the frame's width of 30.
  const double ux = b[6] - b[0], uy = b[7] - b[1], l = std::hypot(ux, uy);
  EXPECT_NEAR(ab[2], 10 + ux / l, 1e-12);
  EXPECT_NEAR(ab[3], 10 + uy / l, 1e-12);
  EXPECT_NEAR(ab[2], 10 + std::cos(turn), 1e-12);
  EXPECT_NEAR(ab[3], 10 + std::sin(turn), 1e-12);
}

TEST_F(DraftingViews, DirectionAndTextPositionFollowThePlacement) {
  ASSERT_TRUE(fx::rotateAnnotation(m, frame, std::numbers::pi));
  ASSERT_TRUE(fx::moveAnnotation(m, frame, {1, 1}));
  double direction[2] = {7, 7}, position[2] = {7, 7};
  std::int32_t w[5] = {7, 7, 7, 7, 7};
  // The direction is a vector, not a point: the half turn makes it (-1, 0) and the move by (1, 1)
  // does not affect it. The position is the reverse case, changed by the move but not by the turn,
  // so it is compared exactly.
  ASSERT_EQ(gygadk(mh, frame, 1, w[0], w[1], w[2], w[3], w[4], direction, err), 0);
  EXPECT_NEAR(direction[0], -1.0, 1e-12);
  EXPECT_NEAR(direction[1], 0.0, 1e-12);
  for (std::int32_t x : w) EXPECT_EQ(x, 0);
  ASSERT_EQ(gyrptx(mh, frame, position, err), 0);
  EXPECT_EQ(position[0], 11.0);
  EXPECT_EQ(position[1], 11.0);
}

TEST_F(DraftingViews, DefinitionPointsComeWithTheirWordsAndZerosPastTheLast) {
  const Id d = fx::addDimensionAnnotation(m, point, 1);
  fx::Placement p;
  p.view = plainView;
  p.points = {{1, 2}, {3, 4}, {5, 6}};
  p.dimensionWords = {4, 5, 6};
  ASSERT_TRUE(fx::place(m, d, p));
  std::array<std::int32_t, 3> words{};
  std::array<double, 12> points{};
  // Filling with 7 first shows that the service itself writes the zeros after the third point.
  points.fill(7);
  ASSERT_EQ(gyrpdi(mh, d, words.data(), points.data(), err), 0);
  EXPECT_EQ(words, (std::array<std::int32_t, 3>{4, 5, 6}));
  EXPECT_EQ(points, (std::array<double, 12>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(fx::moveAnnotation(m, d, {1, 1}));
  ASSERT_EQ(gyrpdi(mh, d, words.data(), points.data(), err), 0);
  EXPECT_EQ(points[0], 2.0);  // the points follow a move
  EXPECT_EQ(points[3], 5.0);
  // A text block has no definition points.
  EXPECT_EQ(gyrpdi(mh, frame, words.data(), points.data(), err), 1);
  // A refusal returns 1 and puts its reason in err; a success returns 0.
  EXPECT_EQ(err, code::kNotDimensionLike);
}

// --- Type words, kinds and frame settings ------------------------------------------------------

TEST_F(DraftingViews, TypeWordsGiveTheHostTypeTheSubtypeAndTheWordsAFixtureSet) {
  const Id secondary = fx::addSecondaryAnnotation(m, frame);
  const Id dimension = fx::addDimensionAnnotation(m, point, 1);
  const Id measured = fx::addOtherAnnotation(m);
  // This annotation is made in the same way as `unplaced`, which has subtype 2. Being given
  // definition points is enough to turn its subtype into 3, without a dimension record.
  ASSERT_TRUE(fx::place(m, measured, lineFrom(plainView, {0, 0}, {1, 0})));
  // The fixture's values are the presentation, the kind and the three further words, which come
  // back in that order after type and subtype.
  ASSERT_TRUE(fx::setAnnotationWords(m, frame, {3, 9, {5, 6, 7}}));
  struct Case {
    const char* name;
    Id a;
    std::array<std::int32_t, 7> words;  // type, subtype, presentation, kind, three further
  };
  const Case cases[] = {
      {"main, words set", frame, {37, 1, 3, 9, 5, 6, 7}},
      {"secondary", secondary, {37, 2, 0, 0, 0, 0, 0}},
      {"other, text", unplaced, {98, 2, 0, 0, 0, 0, 0}},
      {"dimension record", dimension, {98, 3, 0, 0, 0, 0, 0}},
      {"definition points", measured, {98, 3, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 7> w{};
    ASSERT_EQ(gyratp(mh, c.a, w[0], w[1], w[2], w[3], w[4], w[5], w[6], err), 0) << c.name;
    EXPECT_EQ(w, c.words) << c.name;
  }
}

TEST_F(DraftingViews, TypeCodeTwoFramesKindNineAndCodeOneTurnsFifteenBack) {
  // `after` is the kind wanted once the code has been applied. Each code changes one kind only, 2
  // turning 9 into 15 and 1 turning 15 into 9; with another kind, such as 12, the call succeeds
  // and changes nothing.
  struct Case {
    const char* name;
    std::int32_t kind, code, after;
  };
  const Case cases[] = {
      {"code 2 on 9", 9, 2, 15},   {"code 1 on 15", 15, 1, 9},  {"code 1 on 9", 9, 1, 9},
      {"code 2 on 15", 15, 2, 15}, {"code 2 on 12", 12, 2, 12},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(fx::setAnnotationKind(m, frame, c.kind));
    std::int32_t presentation = 4;
    ASSERT_EQ(gymtyp(mh, frame, c.code, presentation, err), 0) << c.name;
    // The kind is read from the model itself, so the check does not depend on a second service.
    // The presentation passed in must come back as it was.
    EXPECT_EQ(model::annotationOf(m, frame)->kind, c.after) << c.name;
    EXPECT_EQ(presentation, 4) << c.name;
  }
  ASSERT_TRUE(fx::setAnnotationKind(m, frame, 9));
  // Taken with kind 9, which a valid code 2 would change, so that the comparison shows the refused
  // code 3 left the model alone.
  const fx::ModelSnapshot before = fx::snapshot(m);
  std::int32_t presentation = 0;
  EXPECT_EQ(gymtyp(mh, frame, 3, presentation, err), 1);
  EXPECT_EQ(err, code::kBadTypeCode);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

TEST_F(DraftingViews, FrameSettingsAreKindOneAndBlankUntilAFixtureSetsThem) {
  const std::int32_t cell[4] = {1, 0, 0, 0};
  // The 16 marks are overwritten in full, by blanks where no name is set. The service is told a
  // length of 16 and pads with blanks, so the text is compared by length and not by a terminating
  // null.
  char name[17] = "################";
  std::int32_t kind = 7, word = 7, value2 = 7;
  double value1 = 7.0;
  ASSERT_EQ(gyrafs(mh, unplaced, cell, kind, {name, 16}, word, value1, value2, err), 0);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(std::string(name, 16), std::string(16, ' '));
  EXPECT_EQ(word, 0);
  EXPECT_EQ(value1, 0.0);
  EXPECT_EQ(value2, 0);

  // The settings are kind, name, word and two values. The seven characters of the name come back
  // followed by nine blanks.
  ASSERT_TRUE(fx::setFrameSettings(m, frame, {2, "FRAME A", 3, 2.5, 4}));
  ASSERT_EQ(gyrafs(mh, frame, cell, kind, {name, 16}, word, value1, value2, err), 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(std::string(name, 16), "FRAME A         ");
  EXPECT_EQ(word, 3);
  EXPECT_EQ(value1, 2.5);
  EXPECT_EQ(value2, 4);
  // A name of 17 characters does not fit the 16-character field, so the fixture refuses it.
  EXPECT_FALSE(fx::setFrameSettings(m, frame, {2, std::string(17, 'N')}));

  const std::int32_t other[4] = {1, 0, 1, 0};
  EXPECT_EQ(gyrafs(mh, frame, other, kind, {name, 16}, word, value1, value2, err), 1);
  EXPECT_EQ(err, code::kNotFrameCell);
  // A refusal clears the kind, so the 2 from the earlier read does not survive and cannot be taken
  // for an answer.
  EXPECT_EQ(kind, 0);
  // The room for the name must be the full 16 characters; 15 is refused even for a frame that has
  // settings.
  EXPECT_EQ(gyrafs(mh, frame, cell, kind, {name, 15}, word, value1, value2, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// --- View frames -------------------------------------------------------------------------------

TEST_F(DraftingViews, AnAnnotationInAViewHasTheViewsFrameAndAFixturesFrameStillWins) {
  const Id turned = fx::addOtherAnnotation(m);
  ASSERT_TRUE(fx::place(m, turned, fx::frameBlock(turnedView, {0, 0})));
  EXPECT_EQ(viewFrameOf(turned), fx::kTurnedViewFrame);
  EXPECT_EQ(frameRecordOf(turned), fx::kTurnedViewFrame);
  EXPECT_EQ(viewFrameOf(frame), fx::kPlainViewFrame);
  // An annotation in no view gets the same frame as one in the plain view, not an error.
  EXPECT_EQ(viewFrameOf(unplaced), fx::kPlainViewFrame);  // in no view
  const std::array<double, 9> given{1, 0, 0, 2, 0, 1, 3, 1, 0};
  // A frame set on the element itself takes precedence over the one of its view, for gytudb and
  // girmat alike.
  ASSERT_TRUE(m.setViewFrame(turned, given));
  EXPECT_EQ(viewFrameOf(turned), given);
  EXPECT_EQ(frameRecordOf(turned), given);
}

TEST_F(DraftingViews, AViewsWorkingPlaneIsAPlaneElementOfItsFrame) {
  const model::DraftingView* v = model::viewOf(m, turnedView);
  ASSERT_NE(v, nullptr);
  const model::Element* plane = m.find(v->plane);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->type, model::type::kPlane);
  EXPECT_FALSE(plane->temporary());
  std::array<double, 15> record{};
  std::int32_t count = 0;
  ASSERT_EQ(girmat(mh, v->plane, count, record.data(), err), 0);
  EXPECT_EQ(count, 9);
  // The nine values read as three rows of three: the first column is the origin (100, 50, 5), the
  // other two are the axes (0, 1, 0) and (-1, 0, 0).
  expectNear(record.data(), {100, 0, -1, 50, 1, 0, 5, 0, 0}, "plane record");
}

// --- The working plane in the host's areas -----------------------------------------------------

TEST_F(DraftingViews, TheViewPlaneOfAnAnnotationLeadsToItsNineDoublesInTheAreas) {
  const Id turned = fx::addOtherAnnotation(m);
  ASSERT_TRUE(fx::place(m, turned, fx::frameBlock(turnedView, {0, 0})));
  // Follows the whole chain for both views: giucnz turns the annotation into a handle, lecnpl the
  // handle into the view's plane element, adrplf the plane into a word, and the word locates nine
  // doubles in the areas.
  for (const auto& [a, view, frameWanted] :
       {std::tuple{frame, plainView, fx::kPlainViewFrame},
        std::tuple{turned, turnedView, fx::kTurnedViewFrame}}) {
    std::int32_t handle = 0, plane = 0, word = 0, byte = 7;
    ASSERT_EQ(giucnz(a, handle, err), 0);
    lecnpl(handle, plane);
    EXPECT_EQ(plane, model::viewOf(m, view)->plane);
    ASSERT_EQ(adrplf(plane, word, byte), 0);
    EXPECT_EQ(word, model::viewOf(m, view)->word);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(areaPlane(word), frameWanted);
  }
  // Each view needs a word of its own, or the planes would share one place in the areas.
  EXPECT_NE(model::viewOf(m, plainView)->word, model::viewOf(m, turnedView)->word);
}

TEST_F(DraftingViews, NoViewPlaneForAnAnnotationInNoViewAndNoWordOnceRefused) {
  std::int32_t plane = 7;
  lecnpl(unplaced, plane);
  EXPECT_EQ(plane, 0);
  // The assignment in the argument sets the variable to 7 before the call and passes the variable
  // itself, so a 0 afterwards was written by the call.
  lecnpl(point, plane = 7);
  EXPECT_EQ(plane, 0);
  lecnpl(0, plane = 7);
  EXPECT_EQ(plane, 0);
  std::int32_t word = 7, byte = 7;
  EXPECT_EQ(adrplf(point, word, byte), 1);  // no working plane
  EXPECT_EQ(word, 0);
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(adrplf(0, word, byte), 1);
  // The plane is noted before its word is refused, so adrplf is asked about an identifier that
  // worked until then.
  const Id plainPlane = model::viewOf(m, plainView)->plane;
  fx::refusePlaneWord(m, plainView);
  EXPECT_EQ(adrplf(plainPlane, word = 7, byte), 1);
  EXPECT_EQ(word, 0);
  const Id turnedPlane = model::viewOf(m, turnedView)->plane;
  ASSERT_TRUE(m.erase(turnedPlane));
  EXPECT_EQ(adrplf(turnedPlane, word, byte), 1);
}

TEST_F(DraftingViews, AnErasedWorkingPlaneIsNoViewPlaneOfItsAnnotations) {
  const Id turned = fx::addOtherAnnotation(m);
  ASSERT_TRUE(fx::place(m, turned, fx::frameBlock(turnedView, {0, 0})));
  const Id turnedPlane = model::viewOf(m, turnedView)->plane;
  std::int32_t plane = 0, word = 7, byte = 7;
  lecnpl(handleOf(turned), plane);
  ASSERT_EQ(plane, turnedPlane);
  ASSERT_TRUE(m.erase(turnedPlane));
  lecnpl(handleOf(turned), plane = 7);
  // Erasing the plane element is enough: the annotation is still placed in the view, but lecnpl no
  // longer gives the erased element.
  EXPECT_EQ(plane, 0);
  EXPECT_EQ(adrplf(turnedPlane, word, byte), 1);
  lecnpl(handleOf(frame), plane);
  EXPECT_EQ(plane, model::viewOf(m, plainView)->plane) << "the other view keeps its plane";
}

// An output that shares its variable with the input is written after the input is read.
TEST_F(DraftingViews, AViewPlaneOutputMayShareTheInputsVariable) {
  const model::DraftingView& view = *model::viewOf(m, plainView);
  std::int32_t shared = handleOf(frame);
  // If the output were cleared before the handle was read, the lookup would be for handle 0, which
  // gives plane 0.
  lecnpl(shared, shared);
  EXPECT_EQ(shared, view.plane);
  std::int32_t byte = 7;
  ASSERT_EQ(adrplf(shared, shared, byte), 0);
  EXPECT_EQ(shared, view.word);
  EXPECT_EQ(byte, 0);
}

TEST_F(DraftingViews, TheAreasHoldTheirDocumentedHeadsAndEveryViewPlane) {
  std::int32_t b = 0;
  std::memcpy(&b, host.areas().decale + 64, 4);
  // This base puts word 1 at byte 32 of the data area, beyond the 28 bytes the next check asks
  // for.
  EXPECT_EQ(b, 4);
  EXPECT_GE(sizeof host.areas().data, 28u);
  EXPECT_GE(sizeof host.areas().dynar, 8u);
  using gdt::desc::Area;
  EXPECT_EQ(CommonAreas::extent(Area::data), sizeof host.areas().data);
  EXPECT_EQ(CommonAreas::extent(Area::decale), 112u);
  // A frame whose axes are parallel makes no plane, no view, and takes no place.
  const std::int32_t kept = host.areas().planesKept;
  // Read by columns, both axes are (1, 0, 0), so they span no plane. The count of kept planes must
  // not move, or a place would be lost to a view that does not exist.
  EXPECT_EQ(fx::addView(host, {0, 1, 1, 0, 0, 0, 0, 0, 0}), 0);
  EXPECT_EQ(host.areas().planesKept, kept);
  // Views up to the capacity each get a place; the one past it gets none and makes no view.
  std::int32_t last = 0;
  // The fixture's two views already hold places. The loop ends because each view made raises
  // planesKept, and the ASSERT stops it if a view is refused early.
  while (host.areas().planesKept < static_cast<std::int32_t>(CommonAreas::kViewPlanes)) {
    last = fx::addView(host, fx::kTurnedViewFrame);
    ASSERT_NE(last, 0);
  }
  const std::int32_t w = model::viewOf(m, last)->word;
  // The last place must end exactly with the area: its first double is b + w - 1 from the start,
  // nine doubles follow, and each takes 8 bytes. A change to the capacity or to the area's size
  // alone breaks this.
  EXPECT_EQ((b + w - 1 + 9) * 8, static_cast<std::int32_t>(sizeof host.areas().data));
  EXPECT_EQ(areaPlane(w), fx::kTurnedViewFrame);
  const std::size_t views = m.draftingObjects().views.size();
  EXPECT_EQ(fx::addView(host, fx::kPlainViewFrame), 0);
  EXPECT_EQ(m.draftingObjects().views.size(), views);
}

TEST_F(DraftingViews, APlaneMadeCurrentIsKeptAndAnotherElementRefused) {
  const Id plane = model::viewOf(m, turnedView)->plane;
  ASSERT_EQ(gicbpl(mh, plane, err), 0);
  EXPECT_EQ(m.draftingObjects().currentPlane, plane);
  // Made before the snapshot, since creating and erasing an element may itself change the model.
  const Id erased = erasedElement();
  const fx::ModelSnapshot before = fx::snapshot(m);
  EXPECT_EQ(gicbpl(mh, frame, err), 1);
  EXPECT_EQ(err, code::kNotAPlane);
  EXPECT_EQ(gicbpl(mh, erased, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(gicbpl(kNoModel, plane, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  // The model is checked before plane 0 is given its special meaning, so a bad model is refused
  // here too.
  EXPECT_EQ(gicbpl(kNoModel, 0, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

TEST_F(DraftingViews, PlaneZeroMakesNoPlaneCurrent) {
  const Id plane = model::viewOf(m, turnedView)->plane;
  ASSERT_EQ(gicbpl(mh, plane, err), 0);
  err = 7;
  EXPECT_EQ(gicbpl(mh, 0, err), 0);
  // Success leaves err as it was, so callers must go by the returned value and not by err.
  EXPECT_EQ(err, 7);
  EXPECT_EQ(m.draftingObjects().currentPlane, 0);
  std::int32_t ws = 0, w2 = 0, set = 0, current = 7, w5 = 0, w6 = 0;
  ASSERT_EQ(gircur(mh, ws, w2, set, current, w5, w6, err), 0);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(gicbpl(mh, 0, err), 0) << "none current already";
  // Clearing the current plane does not harm the plane element, which can be made current again.
  ASSERT_EQ(gicbpl(mh, plane, err), 0);
  EXPECT_EQ(m.draftingObjects().currentPlane, plane);
}

// --- Refusals ----------------------------------------------------------------------------------

// Each annotation service on a bad model, element 0, an unknown or erased element, an element
// that is no annotation, and with its output missing: a clear code and nothing changed.
TEST_F(DraftingViews, EveryAnnotationServiceRefusesBadArgumentsWithAClearCode) {
  using Call = std::function<int(std::int32_t model, Id a, bool withOutput, std::int32_t& e)>;
  static double out[18];
  static std::int32_t words[3];
  static char name[16];
  std::int32_t w[7] = {};
  double v = 0;
  const std::int32_t cell[4] = {1, 0, 0, 0};
  // Gives either the real pointer or null, for arrays of differing types. It stands in for the
  // missing argument, which for gyrafs is the cell it reads, not an output.
  const auto o = [](bool with, auto* p) { return with ? p : nullptr; };
  // The table gives the services one call shape. gyratp and gymtyp return their results through
  // references, which cannot be missing, so they are marked as having no output to leave out.
  const struct {
    const char* name;
    Call call;
    bool hasOutput;
  } services[] = {
      {"gyratp",
       [&](std::int32_t md, Id a, bool, std::int32_t& e) {
         return gyratp(md, a, w[0], w[1], w[2], w[3], w[4], w[5], w[6], e);
       },
       false},
      {"gymtyp",
       [&](std::int32_t md, Id a, bool, std::int32_t& e) { return gymtyp(md, a, 2, w[0], e); },
       false},
      {"gyrafs",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gyrafs(md, a, o(with, cell), w[0], {name, 16}, w[1], v, w[2], e);
       },
       true},
      {"gygenc",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gygenc(md, a, o(with, out), e);
       },
       true},
      {"gyrptx",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gyrptx(md, a, o(with, out), e);
       },
       true},
      {"gygapt",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gygapt(md, a, o(with, out), w[0], w[1], w[2], e);
       },
       true},
      {"gyrpdi",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gyrpdi(md, a, words, o(with, out), e);
       },
       true},
      {"gygalg",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gygalg(md, a, 1, w[0], w[1], w[2], w[3], w[4], o(with, out), e);
       },
       true},
      {"gygadk",
       [&](std::int32_t md, Id a, bool with, std::int32_t& e) {
         return gygadk(md, a, 1, w[0], w[1], w[2], w[3], w[4], o(with, out), e);
       },
       true},
  };
  const Id erased = erasedElement();
  const Id dimension = fx::addDimensionAnnotation(m, point, 1);
  // The definition points matter: gyrpdi refuses an annotation without them for another reason, so
  // with them the null output is the only thing wrong in the call.
  ASSERT_TRUE(fx::place(m, dimension, lineFrom(plainView, {0, 0}, {1, 0})));
  const struct {
    const char* name;
    std::int32_t model;
    Id a;
    std::int32_t code;
  } cases[] = {
      {"bad model", kNoModel, frame, code::kBadModel},
      {"element 0", kModel, 0, code::kNoElement},
      {"unknown", kModel, 9999, code::kNoElement},
      {"erased", kModel, erased, code::kNoElement},
      {"a point", kModel, point, code::kNotAnAnnotation},
  };
  const fx::ModelSnapshot before = fx::snapshot(m);
  for (const auto& s : services) {
    for (const auto& c : cases) {
      // Starting from 0 for each call shows that the code was written by this call and not left by
      // the one before.
      std::int32_t e = 0;
      EXPECT_EQ(s.call(c.model, c.a, true, e), 1) << s.name << ", " << c.name;
      EXPECT_EQ(e, c.code) << s.name << ", " << c.name;
    }
    if (s.hasOutput) {
      std::int32_t e = 0;
      EXPECT_EQ(s.call(kModel, dimension, false, e), 1) << s.name << ", no output";
      EXPECT_EQ(e, code::kBadArgument) << s.name << ", no output";
    }
  }
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  std::int32_t e = 0;
  // The argument after the annotation is 1 in the calls that succeed; 2 and 0 are refused although
  // the model, the annotation and the output are good.
  EXPECT_EQ(gygalg(mh, frame, 2, w[0], w[1], w[2], w[3], w[4], out, e), 1);
  EXPECT_EQ(e, code::kBadArgument);
  EXPECT_EQ(gygadk(mh, frame, 0, w[0], w[1], w[2], w[3], w[4], out, e), 1);
  EXPECT_EQ(e, code::kBadArgument);
}

TEST_F(DraftingViews, PlacementsThatCannotStandAreRefusedWithoutChange) {
  const fx::ModelSnapshot before = fx::snapshot(m);
  EXPECT_FALSE(fx::place(m, point, fx::frameBlock(plainView, {0, 0})));  // no annotation
  EXPECT_FALSE(fx::place(m, unplaced, fx::frameBlock(99, {0, 0})));      // no such view
  EXPECT_FALSE(fx::place(m, unplaced, fx::textBlock(plainView, {0, 0}, {"A"}, 0.0)));  // no height
  EXPECT_FALSE(fx::place(m, unplaced, fx::textBlock(plainView, {NAN, 0}, {"A"}, 1.0)));
  fx::Placement seven = lineFrom(plainView, {0, 0}, {1, 0});
  // Seven is one more than the six points that fit the twelve doubles gyrpdi fills.
  seven.points.resize(7);
  EXPECT_FALSE(fx::place(m, unplaced, seven));
  EXPECT_FALSE(fx::moveAnnotation(m, point, {1, 1}));
  EXPECT_FALSE(fx::rotateAnnotation(m, unplaced, INFINITY));
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
}

// --- Snapshot ----------------------------------------------------------------------------------

TEST_F(DraftingViews, TheSnapshotShowsPlacementsWordsViewsAndTheCurrentPlane) {
  const fx::ModelSnapshot before = fx::snapshot(m);
  ASSERT_TRUE(fx::moveAnnotation(m, frame, {1, 0}));
  // firstDifference describes only the first change it finds and gives an empty text when there is
  // none, so each step here changes one thing and compares with the snapshot just before it.
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)),
            "element " + std::to_string(frame) + ": annotation position {10,10} -> {11,10}");
  const fx::ModelSnapshot moved = fx::snapshot(m);
  // `unplaced` had no annotation record until now. Setting its kind creates one, and that is
  // reported first, ahead of the kind.
  ASSERT_TRUE(fx::setAnnotationKind(m, unplaced, 12));
  EXPECT_EQ(fx::firstDifference(moved, fx::snapshot(m)),
            "element " + std::to_string(unplaced) + ": annotation kept no -> yes");
  const fx::ModelSnapshot kinded = fx::snapshot(m);
  const std::int32_t third = fx::addView(host, fx::kPlainViewFrame);
  ASSERT_NE(third, 0);
  const fx::ModelSnapshot viewed = fx::snapshot(m);
  EXPECT_NE(fx::firstDifference(kinded, viewed), "");  // its plane element at least
  ASSERT_EQ(gicbpl(mh, model::viewOf(m, third)->plane, err), 0);
  EXPECT_EQ(fx::firstDifference(viewed, fx::snapshot(m)),
            "model current plane 0 -> " + std::to_string(model::viewOf(m, third)->plane));
  const fx::ModelSnapshot planed = fx::snapshot(m);
  fx::refusePlaneWord(m, third);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the text open.
  EXPECT_EQ(fx::firstDifference(planed, fx::snapshot(m)).rfind("model views ", 0), 0u)
      << fx::firstDifference(planed, fx::snapshot(m));
}

TEST_F(DraftingViews, TheSnapshotShowsEachLeaderReadably) {
  model::LeaderState leader;
  leader.pointCount = 3;
  leader.points = {Point2{1, 2}, Point2{3, 4}, Point2{5, 6}};
  leader.symbol = 4;
  model::annotationFor(m, frame)->leaders.push_back(leader);
  const fx::ModelSnapshot before = fx::snapshot(m);
  // Only the count changes; the third point is still stored. The snapshot shows as many points as
  // the count says, so {5,6} disappears from the text.
  model::annotationFor(m, frame)->leaders[0].pointCount = 2;
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)),
            "element " + std::to_string(frame) +
                ": leaders {(points {{1,2},{3,4},{5,6}} anchor 0 side 0 attach mode 0 attach 0 "
                "symbol 4 size 1 0 size 2 0 scale 1)} -> {(points {{1,2},{3,4}} anchor 0 side 0 "
                "attach mode 0 attach 0 symbol 4 size 1 0 size 2 0 scale 1)}");
}

}  // namespace
}  // namespace minihost
