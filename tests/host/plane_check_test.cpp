// The plane compatibility check (GT3VPL), called by name on the hole part's features: a proposed
// plane refused, kept, or replaced by the plane built on the supports' direction.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

constexpr std::int32_t kRefused = 18151;
constexpr std::int32_t kStands = 0, kBuilt = 1, kNoPlane = 2;
const double kHalf = std::sqrt(0.5);

// Proposed planes by their normal: across the z axis (the top view), containing it (normal x),
// oblique to it (normal (1, 0, 1)); and for a direction along y: across it (the front view,
// normal -y) and oblique to it (normal (0, 1, 1)).
const ViewAxisFrame kAcrossZ = fx::kTopView;
const ViewAxisFrame kAlongZ = fx::frameOf({10, 0, 0}, {0, 1, 0}, {0, 0, 1});
const ViewAxisFrame kObliqueToZ = fx::frameOf({0, 0, 5}, {kHalf, 0, -kHalf}, {0, 1, 0});
const ViewAxisFrame kAcrossY = fx::kFrontView;
const ViewAxisFrame kObliqueToY = fx::frameOf({0, 0, 0}, {1, 0, 0}, {0, kHalf, -kHalf});

// The supports of a case.
enum class Support : std::uint8_t {
  Axis,        // the hole's axis line, along +z (K1 3)
  HoleOwner,   // the hole's SING owner: its face, a cylinder about z (K1 5)
  Top,         // the box's top face, normal +z (K1 2)
  TopAndSide,  // the top face and the side face facing +x: a direction along y in mode 3
  Point,       // K1 1
  Kind6,       // K1 6, along z
  Kind7,       // K1 7
  Kind4,       // a kind of no direction
};

// The hole part's features, tolerances on the side owner, and the call's outputs.
class PlaneCheck : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    h = fx::addHoleFeatures(host());
    owner = h.part.sideOwner;
    for (std::int32_t kind : {1, 4, 6, 7}) {
      const Id e = m().create(type::kPoint, 0);
      FeatureRecord r;
      setTriple(r, 1, {0, 0, 1});
      ASSERT_TRUE(fx::setFeatureAnswer(m(), e, kind, r));
      kinds[kind] = e;
    }
  }
  minihost::model::Model& m() { return host().model(); }

  std::vector<Id> supportsOf(Support s) {
    switch (s) {
      case Support::Axis: return {h.axis};
      case Support::HoleOwner: return {h.part.holeOwner};
      case Support::Top: return {h.top};
      case Support::TopAndSide: return {h.top, h.part.sideFace};
      case Support::Point: return {kinds[1]};
      case Support::Kind6: return {kinds[6]};
      case Support::Kind7: return {kinds[7]};
      case Support::Kind4: return {kinds[4]};
    }
    return {};
  }

  // A tolerance on the side owner that gt3qzp gives no direction (type 4 with a further value),
  // with its main annotation.
  Id undirected() {
    const Id s = fx::addType4(m(), owner, c4, 1, {0, 0, 5}, {0.1});
    mainOf[s] = fx::addMainAnnotation(m(), owner, numberOf(4, c4++));
    return s;
  }
  // The same with a dimension annotation (record 94) after its main one.
  Id marked() {
    const Id s = undirected();
    fx::addDimensionAnnotation(m(), owner, numberOf(4, c4 - 1));
    return s;
  }

  int vpl(Id s, std::int32_t mode, const std::vector<Id>& supports, const ViewAxisFrame& plane,
          std::int32_t& e) {
    result = -1;
    frame.values.fill(-1.0);
    const auto n = static_cast<std::int32_t>(supports.size());
    std::array<Id, 3> given{};
    std::copy(supports.begin(), supports.end(), given.begin());
    return module().call<exp::GT3VPL>(kModel, s, mode, n, given.data(), plane.data(), result,
                                      frame.data(), e);
  }
  int vpl(Id s, std::int32_t mode, const std::vector<Id>& supports, const ViewAxisFrame& plane) {
    return vpl(s, mode, supports, plane, err);
  }
  int vplN(Id s, std::int32_t mode, std::int32_t n, const ViewAxisFrame& plane) {
    result = -1;
    const std::array<Id, 3> e{h.axis, h.top, h.axis};
    return module().call<exp::GT3VPL>(kModel, s, mode, n, e.data(), plane.data(), result,
                                      frame.data(), err);
  }

  void expectFrame(const ViewAxisFrame& want, const std::string& what) {
    for (std::size_t i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(frame.values[i], want.values[i]) << what;
  }
  // The output as the result wants it: the proposed frame, nine zeros, or the frame built on
  // direction d by the plane rule (0 holding d, 1 across it).
  void expectOutput(std::int32_t want, const ViewAxisFrame& proposed, const Triple& d,
                    std::int32_t rule, const std::string& what) {
    EXPECT_EQ(result, want) << what;
    if (want == kStands) return expectFrame(proposed, what);
    if (want == kNoPlane) return expectFrame({}, what);
    const Triple u{frame.firstAxis(0), frame.firstAxis(1), frame.firstAxis(2)};
    const Triple v{frame.secondAxis(0), frame.secondAxis(1), frame.secondAxis(2)};
    const Triple n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const auto dot = [](const Triple& a, const Triple& b) {
      return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    if (rule == 0) {
      EXPECT_NEAR(std::abs(dot(u, d)), 1.0, 1e-9) << what << ": U along the direction";
      EXPECT_NEAR(dot(n, d), 0.0, 1e-9) << what << ": the direction in the plane";
    } else {
      EXPECT_NEAR(std::abs(dot(n, d)), 1.0, 1e-9) << what << ": the normal along the direction";
    }
  }

  fx::HoleFeatures h;
  Id owner = 0;
  std::int32_t c4 = 0;
  std::map<std::int32_t, Id> kinds;
  std::map<Id, Id> mainOf;
  std::int32_t result = -1, err = -1;
  ViewAxisFrame frame;
};

TEST_F(PlaneCheck, ACountOrModeOutOfRangeIsRefusedBeforeAnythingIsRead) {
  const Id s = undirected();
  struct Case {
    std::int32_t mode, n;
  };
  for (const Case& c : {Case{0, 0}, Case{0, 3}, Case{2, -1}, Case{1, 1}, Case{5, 1}, Case{-1, 2}}) {
    const std::string what = "mode " + std::to_string(c.mode) + ", n " + std::to_string(c.n);
    log().clear();
    markLedger();
    frame.values.fill(-1.0);
    EXPECT_EQ(vplN(s, c.mode, c.n, kAcrossZ), 1) << what;
    EXPECT_EQ(err, kRefused) << what;
    EXPECT_EQ(lastMessage(), "AUCUN") << what;
    EXPECT_EQ(result, kNoPlane) << what;
    expectFrame({}, what);
    for (const char* service : {"ynqpcm", "girtol", "t3grvtl", "girtps", "gt3xbm"})
      EXPECT_EQ(log().count(service), 0) << what << ": " << service;
    expectBalanced(what.c_str());
  }
}

TEST_F(PlaneCheck, AProposedFrameWithoutANormalIsRefused) {
  const Id s = undirected();
  struct Case {
    const char* what;
    ViewAxisFrame plane;
  };
  const Case cases[] = {
      {"a zero first axis", fx::frameOf({0, 0, 0}, {0, 0, 0}, {0, 1, 0})},
      {"a zero second axis", fx::frameOf({0, 0, 0}, {1, 0, 0}, {0, 0, 0})},
      {"parallel axes", fx::frameOf({0, 0, 0}, {1, 0, 0}, {2, 0, 0})},
      {"opposite axes", fx::frameOf({0, 0, 0}, {0, 1, 0}, {0, -1, 0})},
      {"nine zeros", {}},
  };
  for (const Case& c : cases) {
    log().clear();
    EXPECT_EQ(vpl(s, 2, supportsOf(Support::Point), c.plane), 1) << c.what;
    EXPECT_EQ(err, kRefused) << c.what;
    EXPECT_EQ(lastMessage(), "AUCUN") << c.what;
    EXPECT_EQ(result, kNoPlane) << c.what;
    expectFrame({}, c.what);
    EXPECT_EQ(log().count("t3grvtl"), 0) << c.what << ": the record is not read";
  }
  // Axes of other lengths span a plane all the same.
  ASSERT_EQ(vpl(s, 2, supportsOf(Support::Point), fx::kStretchedView), 0);
  expectOutput(kStands, fx::kStretchedView, {}, 0, "stretched axes");
}

TEST_F(PlaneCheck, AFirstSupportThatIsAPointOrAFurtherKindKeepsAnyPlane) {
  const Id s = undirected();
  for (Support k : {Support::Point, Support::Kind6, Support::Kind7})
    for (const ViewAxisFrame& plane : {kAcrossZ, kAlongZ, kObliqueToZ, fx::kStretchedView})
      for (std::int32_t mode : {0, 2, 3, 4}) {
        const std::string what =
            "kind " + std::to_string(static_cast<int>(k)) + ", mode " + std::to_string(mode);
        log().clear();
        markLedger();
        ASSERT_EQ(vpl(s, mode, supportsOf(k), plane), 0) << what;
        EXPECT_EQ(err, 0) << what;
        expectOutput(kStands, plane, {}, 0, what);
        EXPECT_EQ(log().count("asrcbe1"), 0) << what << ": no direction test";
        expectBalanced(what.c_str());
      }
}

// The direction test: the relation of the supports' direction D to the proposed plane (5 D
// across it, 6 D in it, 0 oblique) and what each mode makes of it by the first support's kind.
TEST_F(PlaneCheck, TheDirectionTestByModeKindAndRelation) {
  const Triple z{0, 0, 1}, y{0, 1, 0};
  struct Case {
    const char* what;
    std::int32_t mode;
    Support supports;
    ViewAxisFrame plane;
    std::int32_t result;
    Triple d{};             // the supports' direction, for a built frame
    std::int32_t rule = 0;  // its plane rule
  };
  const Case cases[] = {
      {"mode 0, a plane, D across", 0, Support::Top, kAcrossZ, kNoPlane},
      {"mode 0, a plane, D along", 0, Support::Top, kAlongZ, kStands},
      {"mode 0, a plane, D oblique", 0, Support::Top, kObliqueToZ, kStands},
      {"mode 4, a plane, D across", 4, Support::Top, kAcrossZ, kNoPlane},
      {"mode 4, a plane, D along", 4, Support::Top, kAlongZ, kStands},
      {"mode 4, a plane, D oblique", 4, Support::Top, kObliqueToZ, kStands},
      {"mode 0, a marked axis, D across", 0, Support::Axis, kAcrossZ, kStands},
      {"mode 0, a marked axis, D along", 0, Support::Axis, kAlongZ, kStands},
      {"mode 0, a marked axis, D oblique", 0, Support::Axis, kObliqueToZ, kNoPlane},
      {"mode 0, a marked revolution, D oblique", 0, Support::HoleOwner, kObliqueToZ, kNoPlane},
      {"mode 4, an axis, D across", 4, Support::Axis, kAcrossZ, kStands},
      {"mode 4, an axis, D along", 4, Support::Axis, kAlongZ, kStands},
      {"mode 4, an axis, D oblique", 4, Support::Axis, kObliqueToZ, kNoPlane},
      {"mode 4, a revolution through its owner, D across", 4, Support::HoleOwner, kAcrossZ,
       kStands},
      {"mode 4, a revolution through its owner, D oblique", 4, Support::HoleOwner, kObliqueToZ,
       kNoPlane},
      {"mode 0, another kind", 0, Support::Kind4, kAcrossZ, kNoPlane},
      {"mode 4, another kind", 4, Support::Kind4, kAlongZ, kNoPlane},
      {"mode 2, an axis, D across", 2, Support::Axis, kAcrossZ, kNoPlane},
      {"mode 2, an axis, D along", 2, Support::Axis, kAlongZ, kStands},
      {"mode 2, an axis, D oblique: the plane holding it", 2, Support::Axis, kObliqueToZ, kBuilt, z,
       0},
      {"mode 2, a revolution through its owner, D oblique", 2, Support::HoleOwner, kObliqueToZ,
       kBuilt, z, 0},
      {"mode 2, a plane, D oblique", 2, Support::Top, kObliqueToZ, kBuilt, z, 0},
      {"mode 3, one plane, D across", 3, Support::Top, kAcrossZ, kNoPlane},
      {"mode 3, one plane, D along", 3, Support::Top, kAlongZ, kStands},
      {"mode 3, one plane, D oblique: the plane holding it", 3, Support::Top, kObliqueToZ, kBuilt,
       z, 0},
      {"mode 3, two planes, D across", 3, Support::TopAndSide, kAcrossY, kStands},
      {"mode 3, two planes, D along", 3, Support::TopAndSide, kAlongZ, kNoPlane},
      {"mode 3, two planes, D oblique: the plane across it", 3, Support::TopAndSide, kObliqueToY,
       kBuilt, y, 1},
  };
  // Mode 0 tests the direction of an axis only once a later annotation carries mark 94.
  const Id withMark = marked(), plain = undirected();
  for (const Case& c : cases) {
    const Id s = c.mode == 0 ? withMark : plain;
    markLedger();
    log().clear();
    ASSERT_EQ(vpl(s, c.mode, supportsOf(c.supports), c.plane), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectOutput(c.result, c.plane, c.d, c.rule, c.what);
    EXPECT_EQ(log().count("asrcbe1"), 1) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(PlaneCheck, ModeZeroKeepsThePlaneOfAnAxisWithoutMark94) {
  const Id s = undirected();
  for (Support k : {Support::Axis, Support::HoleOwner}) {
    log().clear();
    ASSERT_EQ(vpl(s, 0, supportsOf(k), kObliqueToZ), 0);
    expectOutput(kStands, kObliqueToZ, {}, 0, "no mark 94");
    EXPECT_EQ(log().count("asrcbe1"), 0) << "no direction test";
  }
}

// Mode 0 with an axis: where mark 94 is looked for. The oblique plane gives 2 when a mark is
// found (the direction test), 0 when none is.
TEST_F(PlaneCheck, Mark94OnTheAnnotationsOfTheToleranceAndOfItsGroup) {
  // Another tolerance, its main annotation and, when `dimension`, a dimension annotation.
  std::int32_t c2 = 0;
  const auto otherMain = [&](bool dimension) {
    fx::addType2(m(), h.part.oppositeOwner, c2, 2, {0, 1}, {0.05});
    const std::int32_t number = numberOf(2, c2++);
    const Id a = fx::addMainAnnotation(m(), h.part.oppositeOwner, number);
    if (dimension) fx::addDimensionAnnotation(m(), h.part.oppositeOwner, number);
    return a;
  };
  struct Case {
    const char* what;
    std::function<Id()> tolerance;  // made with its annotations, the main one grouped by `group`
    std::function<void(Id main)> group;
    bool found;
  };
  const auto none = [](Id) {};
  const auto ledBy = [&](std::function<Id()> leader) {
    return [&, leader](Id main) { ASSERT_TRUE(fx::addDraftingGroup(m(), {leader(), main})); };
  };
  const Case cases[] = {
      {"no annotation",
       [&] {
         return fx::addType4(m(), owner, c4++, 1, {0, 0, 5}, {0.1});
       },
       none, false},
      {"the main annotation alone", [&] { return undirected(); }, none, false},
      {"mark 94 on the main annotation: the first is not read",
       [&] {
         const Id s = undirected();
         m().setMark(mainOf[s], rel::kRecordDimension);
         return s;
       },
       none, false},
      {"a later dimension annotation", [&] { return marked(); }, none, true},
      {"a later secondary annotation without the mark",
       [&] {
         const Id s = undirected();
         fx::addSecondaryAnnotation(m(), mainOf[s]);
         return s;
       },
       none, false},
      {"a group led by the main annotation of a tolerance with a dimension annotation",
       [&] { return undirected(); }, ledBy([&] { return otherMain(true); }), true},
      {"a group led by the main annotation of a tolerance without one",
       [&] { return undirected(); }, ledBy([&] { return otherMain(false); }), false},
      {"leading a group with a marked tolerance", [&] { return undirected(); },
       [&](Id main) {
         ASSERT_TRUE(fx::addDraftingGroup(m(), {main, otherMain(true)}));
       },
       false},
      {"a group led by a secondary annotation", [&] { return undirected(); },
       ledBy([&] { return fx::addSecondaryAnnotation(m(), otherMain(false)); }), true},
      {"a group led by a main annotation no tolerance owns", [&] { return undirected(); },
       ledBy([&] {
         const Id a = m().create(type::kAnnotation, 1);
         m().link(a, rel::kLinkPlain, h.part.sideFace);
         return a;
       }),
       true},
      {"a group led by an annotation without links: its look-up fails",
       [&] { return undirected(); }, ledBy([&] { return m().create(type::kAnnotation, 1); }), true},
  };
  for (const Case& c : cases) {
    const Id s = c.tolerance();
    if (const auto it = mainOf.find(s); it != mainOf.end()) c.group(it->second);
    markLedger();
    ASSERT_EQ(vpl(s, 0, supportsOf(Support::Axis), kObliqueToZ), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectOutput(c.found ? kNoPlane : kStands, kObliqueToZ, {}, 0, c.what);
    expectBalanced(c.what);
  }
}

// A zone with a direction: the normals of the proposed plane and of the main annotation's view
// decide, parallel within a sine of 0.002 in either sense; the supports are not read.
TEST_F(PlaneCheck, AZoneWithADirectionComparesThePlaneOfItsAnnotation) {
  const Id s = fx::addType2(m(), owner, 0, 2, {0, 0}, {0.05});
  const Id main = fx::addMainAnnotation(m(), owner, numberOf(2, 0));
  ASSERT_TRUE(m().setViewFrame(main, fx::kTopView.values));
  const auto tilted = [](double sine) {
    const double c = std::sqrt(1 - sine * sine);
    return fx::frameOf({0, 0, 0}, {c, 0, -sine}, {0, 1, 0});
  };
  struct Case {
    const char* what;
    ViewAxisFrame plane;
    std::int32_t result;
  };
  const Case cases[] = {
      {"the same normal", kAcrossZ, kStands},
      {"the opposite normal", fx::frameOf({0, 0, 3}, {0, 1, 0}, {1, 0, 0}), kStands},
      {"stretched axes", fx::kStretchedView, kStands},
      {"tilted within 0.002", tilted(0.0019), kStands},
      {"tilted beyond 0.002", tilted(0.0021), kNoPlane},
      {"across", kAlongZ, kNoPlane},
  };
  const std::array<Id, 2> unread{0, 0};
  for (const Case& c : cases) {
    log().clear();
    markLedger();
    result = -1;
    for (std::int32_t mode : {0, 2}) {
      ASSERT_EQ(module().call<exp::GT3VPL>(kModel, s, mode, 1, unread.data(), c.plane.data(),
                                           result, frame.data(), err),
                0)
          << c.what;
      expectOutput(c.result, c.plane, {}, 0, c.what);
    }
    EXPECT_EQ(log().count("gt3xbm"), 0) << c.what << ": no support read";
    expectBalanced(c.what);
  }
}

// The rule on the record's count and switch integer: the zone has a direction for a type-2
// record with switch 0 and a type-4 one without a further value, and the plane of the main
// annotation decides; with switch 1 or a further value the axis does (mode 2, across: 2).
TEST_F(PlaneCheck, TheSwitchIntegerOfTheRecordDecidesTheTest) {
  struct Case {
    const char* what;
    std::int32_t type;
    std::vector<std::int32_t> ints;
    std::int32_t result;
  };
  const Case cases[] = {
      {"type 2, switch 0", 2, {0, 0}, kStands},
      {"type 2, switch 1", 2, {0, 1}, kNoPlane},
      {"type 2 without a switch", 2, {0}, kNoPlane},
      {"type 4, no further value", 4, {0, 0, 0}, kStands},
      {"type 4, a further value", 4, {0, 0, 5}, kNoPlane},
  };
  std::int32_t c = 0;
  for (const Case& k : cases) {
    const Id s = k.type == 2 ? fx::addType2(m(), owner, c, 2, k.ints, {0.05})
                             : fx::addType4(m(), owner, c, 1, k.ints, {0.1});
    const Id main = fx::addMainAnnotation(m(), owner, numberOf(k.type, c++));
    ASSERT_TRUE(m().setViewFrame(main, kAcrossZ.values));
    ASSERT_EQ(vpl(s, 2, supportsOf(Support::Axis), kAcrossZ), 0) << k.what;
    expectOutput(k.result, kAcrossZ, {}, 0, k.what);
  }
}

// A tolerance whose zone has a direction but which shows no annotation: the view frame of
// annotation 0 is asked for, and its code passed on.
TEST_F(PlaneCheck, AZoneWithADirectionWithoutAnnotationFailsOnItsViewFrame) {
  const Id s = fx::addType2(m(), owner, 0, 2, {0, 0}, {0.05});
  markLedger();
  EXPECT_EQ(vpl(s, 2, supportsOf(Support::Axis), kAcrossZ), 1);
  const minihost::testing::Call* failed = nullptr;
  for (const minihost::testing::Call& call : log().calls())
    if (call.failed) failed = &call;
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->service, "gytudb");
  EXPECT_NE(err, 0);
  EXPECT_EQ(result, kNoPlane);
  expectFrame({}, "no plane");
  expectBalanced();
}

// A TolerancingElement support without a geometric element: gt3weg gives none, and the kind of
// element 0 is asked for, its code passed on.
TEST_F(PlaneCheck, ATolerancingSupportWithoutGeometryFailsOnItsKind) {
  const Id s = undirected();
  const Id empty = fx::addOwner(m(), kind::kSing, {}, h.part.set);
  markLedger();
  EXPECT_EQ(vpl(s, 2, {empty}, kObliqueToZ), 1);
  const minihost::testing::Call* failed = nullptr;
  for (const minihost::testing::Call& call : log().calls())
    if (call.failed) failed = &call;
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->service, "gt3xbm");
  EXPECT_NE(err, 0);
  EXPECT_EQ(result, kNoPlane);
  expectBalanced();
}

// --- fault sweeps -------------------------------------------------------------------------------

// Every call failed in turn: its code passed on with result 2 and nine zeros, except inside the
// mark step, where a failure counts as a mark found and the call goes on to its answer.
TEST_F(PlaneCheck, FaultSweep) {
  // A zone with a direction.
  const Id directed = fx::addType2(m(), owner, 0, 2, {0, 0}, {0.05});
  ASSERT_TRUE(m().setViewFrame(fx::addMainAnnotation(m(), owner, numberOf(2, 0)), kAcrossZ.values));
  // The mark step to its end: a group led by the main annotation of a tolerance whose later
  // annotation carries mark 94 after one that does not.
  const Id grouped = undirected();
  fx::addSecondaryAnnotation(m(), mainOf[grouped]);
  fx::addType2(m(), h.part.oppositeOwner, 1, 2, {0, 1}, {0.05});
  const Id leader = fx::addMainAnnotation(m(), h.part.oppositeOwner, numberOf(2, 1));
  fx::addSecondaryAnnotation(m(), leader);
  fx::addDimensionAnnotation(m(), h.part.oppositeOwner, numberOf(2, 1));
  ASSERT_TRUE(fx::addDraftingGroup(m(), {leader, mainOf[grouped]}));

  struct Path {
    const char* what;
    Id tolerance;
    std::int32_t mode;
    Support supports;
    ViewAxisFrame plane;
    std::int32_t result;
  };
  const Path paths[] = {
      {"a zone with a direction", directed, 2, Support::Axis, fx::kStretchedView, kStands},
      {"the mark step and the direction test", grouped, 0, Support::Axis, kObliqueToZ, kNoPlane},
      {"a revolution through its owner, the plane built", grouped, 2, Support::HoleOwner,
       kObliqueToZ, kBuilt},
      {"two supports, the plane built across", grouped, 3, Support::TopAndSide, kObliqueToY,
       kBuilt},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    const std::vector<Id> supports = supportsOf(p.supports);
    ASSERT_EQ(vpl(p.tolerance, p.mode, supports, p.plane), 0);
    ASSERT_EQ(result, p.result);
    // Whether the last call failed in the run from `start` on comes inside the mark step,
    // between the first support's kind (gt3xbm) and the direction's.
    std::size_t start = 0;
    const auto inMarkStep = [&](const FaultPoint& point) {
      const std::vector<minihost::testing::Call>& calls = log().calls();
      std::size_t at = calls.size();
      for (std::size_t i = start; i < calls.size(); ++i)
        if (calls[i].failed && calls[i].text.starts_with("injected")) at = i;
      std::int32_t kinds = 0;
      for (std::size_t i = start; i < at; ++i) kinds += calls[i].service == "gt3xbm";
      return p.mode == 0 && kinds == 1 && at < calls.size() && point.service != "gt3xbm";
    };
    std::int32_t tolerated = 0;
    for (std::int32_t injected : {9999, 198}) {
      sweepFaults(host(), {.routine = "gt3vpl",
                           .call =
                               [&](std::int32_t& e) {
                                 start = log().calls().size();
                                 return vpl(p.tolerance, p.mode, supports, p.plane, e);
                               },
                           .check =
                               [&](const FaultPoint& point, int status, std::int32_t e) {
                                 if (inMarkStep(point)) {
                                   ++tolerated;
                                   EXPECT_EQ(status, 0) << point;
                                   EXPECT_EQ(e, 0) << point;
                                   EXPECT_EQ(result, p.result) << point << ": a mark found";
                                   return;
                                 }
                                 EXPECT_EQ(status, 1) << point;
                                 EXPECT_EQ(e, injected) << point;
                                 EXPECT_EQ(result, kNoPlane) << point;
                                 expectFrame({}, "no frame after a failure");
                               },
                           .code = injected,
                           .afterWork = true});
    }
    if (p.mode == 0) {
      EXPECT_GT(tolerated, 0) << "failures inside the mark step";
    }
  }
}

}  // namespace
}  // namespace gdt::test
