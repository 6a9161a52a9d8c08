// The base points of a frame box (t3gxpdb): on a surface the foot of the annotation's point and
// the point one box length off along the normal (turned where the face is held reversed), else
// the ends of a dimension-like annotation; the view frame read from the host's areas; what a
// failure leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "annotation_geometry/annotation_geometry.hpp"
#include "gdt/numbering.hpp"
#include "host/host_codes.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::Point2;

constexpr std::int32_t kNoAnchor = 18105;
constexpr std::int32_t kInternal = 18100;

// The mapped code of a style-1 routine under the standard pass set.
std::int32_t mapped(std::int32_t code) {
  if (code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : kInternal;
}

// The code t3gxpdb reports for a failed call's `code`: the host's 5792 is 18105.
std::int32_t reported(std::int32_t code) {
  return code == host_code::kLeaderConflict ? kNoAnchor : mapped(code);
}

// What one call gave.
struct BasePoints {
  int status = -1;
  std::int32_t err = -1;
  std::array<Id, 2> points{-1, -1};
  Point2 a{}, b{}, c{};
  std::array<Triple, 2> xyz{};  // of the points, read before a temporary one is erased
};

void expectPoint(const Triple& got, const Triple& want, const std::string& what) {
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-7) << what << ": coordinate " << i + 1;
}
void expectPosition(const Point2& got, const Point2& want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], 1e-7) << what << ": u";
  EXPECT_NEAR(got[1], want[1], 1e-7) << what << ": v";
}

// A box part's type-2 tolerance whose frame annotation stands at (10, 10) in a view on x and y:
// five lines of text height 4/3, a box 30 wide and 10 high, so that its first edge (c1 to c2)
// is 10 and the box length 20. The annotation's point is its position: (10, 10, 0) in the model.
// A second view on the plane z = 5 through (100, 50, 5), its first axis y and its second -x.
class FrameBoxPoints : public BoxPartTest {
 protected:
  // The frame annotation's block at (10, 10) in `inView`, its first edge 10 long.
  static fx::Placement boxOfTen(std::int32_t inView) {
    return fx::textBlock(inView, {10, 10}, std::vector<std::string>(5, std::string(45, 'X')),
                         4.0 / 3);
  }

  void SetUp() override {
    BoxPartTest::SetUp();
    fx::addDraftingStandards(m());
    view = fx::addView(host(), fx::kPlainViewFrame);
    turned = fx::addView(host(), fx::kTurnedViewFrame);
    ASSERT_NE(view, 0);
    ASSERT_NE(turned, 0);
    frame = fx::addMainAnnotation(m(), part.owner, numberOf(2, 0));
    ASSERT_TRUE(fx::place(m(), frame, boxOfTen(view)));
  }

  BasePoints run(Id d, Id s, double first) {
    BasePoints r;
    const std::array<double, 3> reals{first, 0.5, 0.25};
    std::array<double, 2> a{-1, -1}, b{-1, -1}, c{-1, -1};
    r.status = t3gxpdb(kModel, d, s, reals.data(), frame, r.points.data(), a.data(), b.data(),
                       c.data(), r.err);
    r.a = a;
    r.b = b;
    r.c = c;
    return r;
  }
  // A call expected to succeed, with the two points it made the only elements left of it and
  // `leaders` leaders left on the annotation (the builder's leader goes with the detach).
  BasePoints made(Id d, Id s, double first, std::size_t leaders = 0) {
    const Id last = m().lastId();
    markLedger();
    BasePoints r = run(d, s, first);
    EXPECT_EQ(r.status, 0) << "code " << r.err;
    EXPECT_EQ(r.err, 0);
    std::vector<Id> want{r.points[0], r.points[1]};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(madeSince(last), want) << "only the two points stay";
    EXPECT_EQ(fx::leadersOf(m(), frame).size(), leaders) << "the annotation's leaders";
    EXPECT_FALSE(temporary(r.points[0])) << "the first point is the caller's";
    EXPECT_FALSE(temporary(r.points[1])) << "the second point is the caller's";
    r.xyz = {xyzOf(r.points[0]), xyzOf(r.points[1])};
    expectBalanced();
    return r;
  }
  // A call expected to fail with `code`, leaving nothing it made and both points 0.
  void failsWith(Id d, Id s, double first, std::int32_t code) {
    const Id last = m().lastId();
    markLedger();
    const BasePoints r = run(d, s, first);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, code);
    EXPECT_EQ(r.points[0], 0);
    EXPECT_EQ(r.points[1], 0);
    EXPECT_EQ(madeSince(last), std::vector<Id>{}) << "nothing made is left";
    expectBalanced();
  }

  // The live elements made since `last`.
  std::vector<Id> madeSince(Id last) {
    std::vector<Id> out;
    for (Id e = last + 1; e <= m().lastId(); ++e)
      if (live(e)) out.push_back(e);
    return out;
  }

  // The nine doubles the host keeps for `inView`'s working plane, in the area `data`.
  void setAreaPlane(std::int32_t inView, const std::array<double, 9>& plane) {
    std::int32_t b = 0;
    minihost::CommonAreas& areas = host().areas();
    std::memcpy(&b, areas.decale + minihost::CommonAreas::kDataBaseByte, sizeof b);
    const std::int32_t w = minihost::model::viewOf(m(), inView)->word;
    std::memcpy(areas.data + static_cast<std::size_t>(b + w - 1) * sizeof(double), plane.data(),
                sizeof plane);
  }

  // A plane element (type 4) on the kernel through y = 60, its normal +y.
  Id planeFacingY() {
    return host().geometry().addPlane(m(), fx::planeFrame({0, 60, 0}, {0, 1, 0}), false).value;
  }
  Id pointAt(const Triple& p) {
    return host().geometry().addPoint(m(), {p[0], p[1], p[2]}, false).value;
  }

  std::int32_t view = 0, turned = 0;
  Id frame = 0;
};

// ---- On a surface ----------------------------------------------------------------------------

// The foot G of (10, 10, 0) and E = G + s L M, s the sign of the first real (0 counts as +1);
// B and A their (u, v) in the view on x and y, C = B.
TEST_F(FrameBoxPoints, OnASurfaceTheFootAndThePointOneBoxLengthOffAlongTheNormal) {
  const Id facingY = planeFacingY();
  struct Case {
    const char* what;
    Id d;
    double first;
    Triple g, e;
  };
  const Case cases[] = {
      {"the block's top face, first real 1.0", part.top, 1.0, {10, 10, 40}, {10, 10, 60}},
      {"the block's top face, first real -1.0", part.top, -1.0, {10, 10, 40}, {10, 10, 20}},
      {"the block's top face, first real 0.0", part.top, 0.0, {10, 10, 40}, {10, 10, 60}},
      {"a plane facing +y, first real 1.0", facingY, 1.0, {10, 60, 0}, {10, 80, 0}},
      {"a plane facing +y, first real -2.5", facingY, -2.5, {10, 60, 0}, {10, 40, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BasePoints r = made(c.d, frame, c.first);
    expectPoint(r.xyz[1], c.g, "G");
    expectPoint(r.xyz[0], c.e, "E");
    expectPosition(r.b, {c.g[0], c.g[1]}, "B");
    expectPosition(r.a, {c.e[0], c.e[1]}, "A");
    expectPosition(r.c, r.b, "C");
  }
}

// The positions are those of F, the annotation's view: G and E seen in the turned view.
TEST_F(FrameBoxPoints, ThePositionsAreInTheAnnotationsView) {
  ASSERT_TRUE(fx::place(m(), frame, fx::frameBlock(turned, {5, 20})));
  // (5, 20) in the turned view: (100 - 20, 50 + 5, 5); its box 8 high: a box length of 16.
  const Id facingY = planeFacingY();
  const BasePoints r = made(facingY, frame, 1.0);
  expectPoint(r.xyz[1], {80, 60, 5}, "G");
  expectPoint(r.xyz[0], {80, 76, 5}, "E");
  expectPosition(r.b, {10, 20}, "B");
  expectPosition(r.a, {26, 20}, "A");
  expectPosition(r.c, {10, 20}, "C");
}

// The working copy of a type-36 face is made and gone again, on the normal exit and the error
// exit alike.
TEST_F(FrameBoxPoints, TheWorkingCopyOfAFaceOfASolidIsErasedOnBothExits) {
  made(part.top, frame, 1.0);
  EXPECT_EQ(log().count("gcwksc"), 1);
  host().faults().failCall("gygenc", 1, 9999);
  failsWith(part.top, frame, 1.0, kInternal);
  EXPECT_EQ(log().count("gcwksc"), 2);
}

// The faces and skins of the hole part, seen from a view on the plane z = 20: the annotation's
// point is (10, 10, 20).
class FaceBasePoints : public FrameBoxPoints {
 protected:
  void SetUp() override {
    FrameBoxPoints::SetUp();
    faces = fx::addLeaderFaces(host());
    midway = fx::addView(host(), {0, 1, 0, 0, 0, 1, 20, 0, 0});
    ASSERT_NE(midway, 0);
    ASSERT_TRUE(fx::place(m(), frame, boxOfTen(midway)));
  }
  fx::LeaderFaces faces;
  std::int32_t midway = 0;
};

// The normal is turned where the face is held reversed: by its solid (gcwksc's orientation), or
// by the skin that carries it (the sense at the face's own position; for a skin, its first
// face); a face that no skin carries keeps the normal of its surface.
TEST_F(FaceBasePoints, TheNormalIsTurnedWhereTheFaceIsHeldReversed) {
  // The hole's surface normal points away from its axis through (50, 30).
  const double r = 10.0 / std::hypot(40.0, 20.0);
  const Triple onHole{50 - 40 * r, 30 - 20 * r, 20};
  // Copies of the top face second in skins whose first face has the other sense.
  const Id reversedSecond = fx::addFaceCopy(m(), faces.top);
  const Id asItLiesSecond = fx::addFaceCopy(m(), faces.top);
  ASSERT_NE(fx::addSkinOfSenses(
                m(), {{fx::addFaceCopy(m(), faces.part.sideFace), 1}, {reversedSecond, -1}}),
            0);
  ASSERT_NE(fx::addSkinOfSenses(
                m(), {{fx::addFaceCopy(m(), faces.part.sideFace), -1}, {asItLiesSecond, 1}}),
            0);
  struct Case {
    const char* what;
    Id d;
    Triple g, e;
  };
  const Case cases[] = {
      {"a face outside any skin",
       faces.holeCopy,
       onHole,
       {onHole[0] - 40 * r * 2, onHole[1] - 20 * r * 2, 20}},
      {"a face its skin carries as it lies", faces.topCopy, {10, 10, 40}, {10, 10, 60}},
      {"a face its skin holds reversed", faces.reversedTop, {10, 10, 40}, {10, 10, 20}},
      {"a face reversed second in its skin, after one as it lies",
       reversedSecond,
       {10, 10, 40},
       {10, 10, 20}},
      {"a face as it lies second in its skin, after one reversed",
       asItLiesSecond,
       {10, 10, 40},
       {10, 10, 60}},
      {"a skin whose first face lies as it is", faces.skin, {100, 10, 20}, {120, 10, 20}},
      {"a skin whose first face is reversed", faces.reversedSkin, {10, 10, 40}, {10, 10, 20}},
      {"a face of the solid as it lies", faces.top, {10, 10, 40}, {10, 10, 60}},
      {"a face of the solid held reversed", faces.bottom, {10, 10, 0}, {10, 10, -20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BasePoints got = made(c.d, frame, 1.0);
    expectPoint(got.xyz[1], c.g, "G");
    expectPoint(got.xyz[0], c.e, "E");
  }
}

// A point on the surface is its own foot: the point made at it is the second base point, and is
// not erased.
TEST_F(FaceBasePoints, APointOnTheSurfaceIsItsOwnFoot) {
  ASSERT_TRUE(fx::place(m(), frame, boxOfTen(view)));
  const BasePoints r = made(faces.bottom, frame, 1.0);
  EXPECT_FALSE(temporary(r.points[1]));
  expectPoint(r.xyz[1], {10, 10, 0}, "G");
  expectPoint(r.xyz[0], {10, 10, -20}, "E");
}

// ---- The ends of a dimension-like annotation ---------------------------------------------------

// A dimension annotation in the turned view, its line from p1 (2, 3) to p2 (12, 3): in the model
// X1 (97, 52, 5) and X2 (97, 62, 5), seen at (97, 52) and (97, 62) in the frame's view.
class DimensionBasePoints : public FrameBoxPoints {
 protected:
  void SetUp() override {
    FrameBoxPoints::SetUp();
    dimension = fx::addDimensionAnnotation(m(), part.owner, numberOf(2, 0));
    fx::Placement p;
    p.view = turned;
    p.position = {7, 5};
    p.lines = {"10"};
    p.textHeight = 2.0;
    p.points = {{2, 3}, {12, 3}, {2, 5}, {12, 5}, {7, 5}, {7, 5}};
    ASSERT_TRUE(fx::place(m(), dimension, p));
  }
  static constexpr Triple kX1{97, 52, 5}, kX2{97, 62, 5};
  Id dimension = 0;
};

// C is A when the designated element's point nearest X1 lies within t2 (0.01) of it, else B.
TEST_F(DimensionBasePoints, TheEndsAreTheBasePointsAndCTheEndTheElementIsNear) {
  struct Case {
    const char* what;
    Triple at;  // a point element designated
    bool nearFirst;
  };
  const Case cases[] = {
      {"a point at X1", kX1, true},
      {"a point 0.005 from X1", {97, 52.005, 5}, true},
      {"a point 0.02 from X1", {97, 52.02, 5}, false},
      {"a point at X2", kX2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id d = pointAt(c.at);
    const BasePoints r = made(d, dimension, 1.0);
    expectPoint(r.xyz[0], kX1, "first point");
    expectPoint(r.xyz[1], kX2, "second point");
    expectPosition(r.a, {97, 52}, "A");
    expectPosition(r.b, {97, 62}, "B");
    expectPosition(r.c, c.nearFirst ? r.a : r.b, "C");
  }
}

// ---- The view frame -----------------------------------------------------------------------------

// Axes twice unit length in the host's copy of the working plane (4722 from the split): made unit,
// so that the annotation's point stays (10, 10, 0).
TEST_F(FrameBoxPoints, AViewFrameWithAxesNotOfUnitLengthIsMadeUnit) {
  setAreaPlane(view, {0, 2, 0, 0, 0, 2, 0, 0, 0});
  const BasePoints r = made(part.top, frame, 1.0);
  expectPoint(r.xyz[1], {10, 10, 40}, "G");
  expectPosition(r.b, {10, 10}, "B");
}

// A working plane the host keeps at no word (adrplf refuses it), or at a word beyond the area.
TEST_F(FrameBoxPoints, AWorkingPlaneTheHostCannotGiveIs18100) {
  struct Case {
    const char* what;
    std::int32_t word;  // 0: adrplf refuses
  };
  for (const Case& c : {Case{"adrplf refuses", 0}, Case{"beyond the area", 1 << 20}}) {
    SCOPED_TRACE(c.what);
    m().draftingObjects().views[static_cast<std::size_t>(view - 1)].word = c.word;
    failsWith(part.top, frame, 1.0, kInternal);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  }
}

// ---- Failures -----------------------------------------------------------------------------------

// A failure after G was made (before E, at E's own point element, or after both): no point is
// left, both outputs 0; the host's 5792 is 18105 with the message "AUCUN", any other code as
// style 1 gives it.
TEST_F(FrameBoxPoints, AFailureLeavesNoPointAndReportsItsCode) {
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k;
    std::int32_t code;
  };
  const Case cases[] = {
      {"surface: the last position refused", "ynoaot", 2, 9999},
      {"surface: E's point element refused", "giwpt", 2, 9999},
      {"surface: E's point element refused with 5792", "giwpt", 2, host_code::kLeaderConflict},
      {"surface: the box refused with 5792", "gygenc", 1, host_code::kLeaderConflict},
      {"surface: the box refused with 198", "gygenc", 1, 198},
      {"surface: the box refused with 3", "gygenc", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().faults().failCall(c.service, c.k, c.code);
    failsWith(part.top, frame, 1.0, reported(c.code));
    if (c.code == host_code::kLeaderConflict) {
      EXPECT_EQ(lastMessage(), "AUCUN");
    }
    host().faults().clear();
  }
}

TEST_F(DimensionBasePoints, AFailureAfterBothPointsLeavesNeither) {
  const Id d = pointAt(kX1);
  host().faults().failCall("t3gwnem", 1, host_code::kLeaderConflict);
  failsWith(d, dimension, 1.0, kNoAnchor);
  EXPECT_EQ(lastMessage(), "AUCUN");
}

// gydtlp's failure is forgiven: the same points, and the builder's leader stays.
TEST_F(FrameBoxPoints, AFailedDetachIsForgiven) {
  host().faults().failCall("gydtlp", 1, 9999);
  const BasePoints r = made(part.top, frame, 1.0, 1);
  expectPoint(r.xyz[0], {10, 10, 60}, "E");
}

// An S that names no tolerance fails the surface case.
TEST_F(FrameBoxPoints, ASecondElementOfNoToleranceFailsOnASurface) {
  failsWith(part.top, 0, 1.0, kInternal);
}

// ---- Fault sweeps ----------------------------------------------------------------------------

// The code of a call the log marks failed: an injected one first, else last.
std::int32_t codeOf(const minihost::testing::Call& c) {
  if (c.ints.empty()) return 0;
  return static_cast<std::int32_t>(c.text == "injected" ? c.ints.front() : c.ints.back());
}

// The code of the k-th asftier report (from 1) since report `from`; 0 when there is none.
std::int32_t asftierCode(const minihost::testing::CallLog& log, std::size_t from, std::size_t k) {
  std::size_t seen = 0;
  for (std::size_t r = from; r < log.reports().size(); ++r)
    if (log.reports()[r].service == "asftier" && ++seen == k) return log.reports()[r].code;
  return 0;
}

// The deletion of the working copy on the normal exit of the run logged since call `from`, by
// its k among the run's gidelt calls: the run's last, when t3gxpdb made a copy (gcwksc at its
// own level); 0 when it made none.
std::int32_t copyDeletion(const minihost::testing::CallLog& log, std::size_t from) {
  const std::vector<minihost::testing::Call>& calls = log.calls();
  std::int32_t k = 0;
  int depth = 0;
  bool copy = false;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const minihost::testing::Call& c = calls[i];
    if (c.service == "giuope") ++depth;
    if (c.service == "giuclo") --depth;
    if (c.service == "gcwksc" && depth == 0) copy = true;
    if (c.service == "gidelt") ++k;
  }
  return copy ? k : 0;
}

// The code a run logged since call `from` (report `reportsFrom`) must end with: that of the
// last failure t3gxpdb does not forgive, of one of its own calls (not gydtlp's, not a split's
// 4722) or of a routine it calls (a frame it opens that closes on the error exit, with the code
// that routine reported), as reported() gives it; the working copy's deletion on the normal exit
// (`atExit`, by its k, 0 for none) as style 1 gives it. 0: none.
std::int32_t expectedCode(const minihost::testing::CallLog& log, std::size_t from,
                          std::size_t reportsFrom, std::int32_t atExit) {
  const std::vector<minihost::testing::Call>& calls = log.calls();
  std::int32_t expected = 0;
  int depth = 0;
  std::size_t asftiers = 0;  // asftier calls so far, one report each
  std::int32_t deletions = 0;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const minihost::testing::Call& c = calls[i];
    if (c.service == "asftier") ++asftiers;
    if (c.service == "gidelt") ++deletions;
    if (c.service == "giuope") ++depth;
    if (c.service == "giuclo" && --depth == 0 && !c.ints.empty() && c.ints.back() != 0)
      expected = reported(asftierCode(log, reportsFrom, asftiers));
    if (depth != 0 || !c.failed || c.service == "gydtlp") continue;
    const std::int32_t code = codeOf(c);
    if (c.service == "ynqpcm" && code == host_code::kAxesNotUnit) continue;
    const bool exit = c.service == "gidelt" && deletions == atExit;
    expected = exit ? mapped(code) : reported(code);
  }
  return expected;
}

// Every call that reports a status failed in turn: a run with nothing unforgiven to fail on
// gives the clean run's points and positions; any other ends with status 1, the code reported()
// gives for its cause, both points 0 and nothing it made left but a point whose deletion the
// host refused. The sweep checks the ledger. The annotation starts every run without leaders:
// the leader the builder makes to learn where it ends stays when the run fails before the
// detach, and is the only change such a run leaves.
class FrameBoxSweep : public DimensionBasePoints {
 protected:
  void SetUp() override {
    DimensionBasePoints::SetUp();
    faces = fx::addLeaderFaces(host());
  }
  void sweep(Id d, Id s, std::int32_t code, bool afterWork = false) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::size_t cleanFrom = log().calls().size();
    const BasePoints clean = made(d, s, 1.0);
    const std::int32_t atExit = copyDeletion(log(), cleanFrom);
    std::size_t from = 0, reportsFrom = 0;
    Id last = 0;
    BasePoints r;
    std::int32_t failedRuns = 0;
    const auto check = [&](const FaultPoint& p, int status, std::int32_t err) {
      std::ostringstream at;
      at << p;
      const std::int32_t expected = expectedCode(log(), from, reportsFrom, atExit);
      if (expected == 0) {
        EXPECT_EQ(status, 0) << at.str();
        EXPECT_EQ(err, 0) << at.str();
        expectPoint(r.xyz[0], clean.xyz[0], at.str() + ": first point");
        expectPoint(r.xyz[1], clean.xyz[1], at.str() + ": second point");
        expectPosition(r.a, clean.a, at.str() + ": A");
        expectPosition(r.b, clean.b, at.str() + ": B");
        expectPosition(r.c, clean.c, at.str() + ": C");
        EXPECT_FALSE(temporary(r.points[0]) || temporary(r.points[1])) << at.str();
        return;
      }
      ++failedRuns;
      EXPECT_EQ(status, 1) << at.str();
      EXPECT_EQ(err, expected) << at.str();
      EXPECT_EQ(r.points[0], 0) << at.str();
      EXPECT_EQ(r.points[1], 0) << at.str();
      EXPECT_EQ(madeSince(last), refusedDeletions(from)) << at.str() << ": what it made is left";
      EXPECT_EQ(fx::leadersOf(m(), frame).size(), probeLeft(from) ? 1u : 0u) << at.str();
    };
    sweepFaults(host(), {.routine = "t3gxpdb",
                         .call =
                             [&](std::int32_t& err) {
                               from = log().calls().size();
                               reportsFrom = log().reports().size();
                               last = m().lastId();
                               r = run(d, s, 1.0);
                               r.xyz = {xyzOf(r.points[0]), xyzOf(r.points[1])};
                               err = r.err;
                               return r.status;
                             },
                         .check = check,
                         .code = code,
                         .reset = [&] { noLeaders(); },
                         .writes = true,
                         .keeps =
                             [&](const FaultPoint&) {
                               return probeLeft(from) || !refusedDeletions(from).empty();
                             },
                         .afterWork = afterWork});
    EXPECT_GT(failedRuns, 0);
  }

  fx::LeaderFaces faces;

  void noLeaders() {
    minihost::model::AnnotationState* a = minihost::model::annotationFor(m(), frame);
    a->leaders.clear();
    a->lastLeaderRead = 0;
  }
  // Whether the run logged since `from` made a leader and no detach followed.
  bool probeLeft(std::size_t from) {
    bool left = false;
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const minihost::testing::Call& c = log().calls()[i];
      if (c.service == "gyatlp" && (!c.failed || c.text == "injected after work")) left = true;
      if (c.service == "gydtlp" && !(c.failed && c.text == "injected")) left = false;
    }
    return left;
  }
  // The live elements whose deletion the host refused in the run logged since `from`.
  std::vector<Id> refusedDeletions(std::size_t from) {
    std::vector<Id> out;
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const minihost::testing::Call& c = log().calls()[i];
      if (c.service == "gidelt" && c.failed && c.text == "injected" && c.ints.size() >= 3 &&
          live(static_cast<Id>(c.ints[2])))
        out.push_back(static_cast<Id>(c.ints[2]));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(FrameBoxSweep, OnTheTopFaceOfTheBlock) {
  for (const std::int32_t code : {9999, 198, 3, host_code::kLeaderConflict})
    sweep(part.top, frame, code);
  sweep(part.top, frame, host_code::kAxesNotUnit, true);
}

TEST_F(FrameBoxSweep, OnAPlane) { sweep(planeFacingY(), frame, 9999); }

TEST_F(FrameBoxSweep, OnFacesAndSkins) {
  for (const Id d : {faces.reversedTop, faces.reversedSkin, faces.holeCopy, faces.bottom}) {
    SCOPED_TRACE(d);
    sweep(d, frame, 9999);
  }
}

TEST_F(FrameBoxSweep, OnTheEndsOfADimension) {
  const Id d = pointAt(kX1);
  for (const std::int32_t code : {9999, 198, host_code::kLeaderConflict}) sweep(d, dimension, code);
  sweep(d, dimension, host_code::kAxesNotUnit, true);
}

}  // namespace
}  // namespace gdt::test
