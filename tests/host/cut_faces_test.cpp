// The leader attach on cut faces (T3GXCHE) called by name on the hole part and the path
// fixtures: the first curve of an element's cut by the annotation plane for each way, the
// construction line to the element's axis, the refusals, and fault sweeps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/curve_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"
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

// The modes: the cut only, the construction line too, and the mode once the line is made.
constexpr std::int32_t kCutOnly = 0, kWithLine = 1, kLineMade = 2;
constexpr std::int32_t kUnset = -7;  // a result the call must not write
constexpr Model kModel = minihost::Host::kModel;
constexpr double kEps = kSegmentEps;

// What T3GXCHE gave.
struct Cut {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t mode = 0;
  std::array<Id, 2> results{kUnset, kUnset};
};

// The elements cut in the cases, each made on the hole part (a box 100 x 60 x 40 with a hole of
// radius 10 along z through (50, 30)) or on a path fixture of its own.
enum class Cuts : std::uint8_t {
  HoleFace,       // the hole's face of the solid (type 36, level 1: a working surface)
  HoleFaceCopy,   // a face (type 6) over the hole's cylinder, of a hole part of its own
  FaceX0,         // the planar face x = 0 (type 36, level 1: a working plane)
  TopFace,        // the planar face z = 40
  PlaneX50,       // a plane element x = 50 (type 4)
  PlaneZ40,       // a plane element z = 40
  BaseSurface,    // the hole face's base surface (type 5)
  Skin,           // a skin of the top, hole and side faces (type 13)
  RelatedSkin,    // face x = 0 of a level-2 solid whose related element is a skin of the hole
                  // and side faces
  RelatedSolid,   // face x = 0 of a level-2 solid whose related element is a box's solid
  RelatedNone,    // face x = 0 of a level-2 solid without related elements
  PathRoute,      // the side face x = 100 on the path route, its path designating a copy of the
                  // hole face, with a base surface of its own
  PathToNothing,  // face x = 0 on the path route, its path designating nothing
  OddLevel,       // face x = 0 of a solid of subtype 3
  NoSolid,        // face x = 0 once its solid is erased: gircpr finds none
};

class CutFacesByName : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addHolePart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  // The element of the case; what it stands on is made once, before the model is marked.
  Id element(Cuts c) {
    switch (c) {
      case Cuts::HoleFace: return part.holeFace;
      case Cuts::HoleFaceCopy: return fx::addLeaderFaces(host()).holeCopy;
      case Cuts::FaceX0: return part.oppositeFace;
      case Cuts::TopFace: return fx::addSkinPart(host()).top;
      case Cuts::PlaneX50: return fx::addPlaneElement(m(), fx::planeX(50));
      case Cuts::PlaneZ40: return fx::addPlaneElement(m(), fx::planeZ(40));
      case Cuts::BaseSurface: return fx::addBaseSurface(m(), part.holeFace);
      case Cuts::Skin: return fx::addSkinPart(host()).skin;
      case Cuts::RelatedSkin: return fx::addLevelTwoPart(host(), fx::Related::Skin).designated;
      case Cuts::RelatedSolid: return fx::addLevelTwoPart(host(), fx::Related::Solid).designated;
      case Cuts::RelatedNone: return fx::addLevelTwoPart(host(), fx::Related::None).designated;
      case Cuts::PathRoute: {
        const fx::PathRoutePart p = fx::addPathRoutePart(host());
        EXPECT_NE(fx::addBaseSurface(m(), p.face), 0);
        return p.face;
      }
      case Cuts::PathToNothing:
        m().setDecodedKind(part.oppositeFace, fx::kPathRoute);
        return part.oppositeFace;
      case Cuts::OddLevel: m().setSubtype(part.solid, 3); return part.oppositeFace;
      case Cuts::NoSolid: m().erase(part.solid); return part.oppositeFace;
    }
    return 0;
  }

  Cut cut(Id element, const ViewAxisFrame& plane, std::int32_t mode, std::int32_t& err) {
    Cut c;
    c.mode = mode;
    c.status = module().call<exp::T3GXCHE>(kModel, element, plane.values.data(), c.mode,
                                           c.results.data(), err);
    c.err = err;
    return c;
  }
  Cut cut(Id element, const ViewAxisFrame& plane, std::int32_t mode) {
    std::int32_t err = -1;
    return cut(element, plane, mode, err);
  }

  // The two ends of a line or straight curve.
  Ends endsOf(Id line) { return segmentEnds(recordOf(line)); }

  // Every status-reporting call of the cut of `e` failed in turn with `code`: the run fails with
  // its style-1 code, leaves no temporary, keeps the model, the mode and the element, and gives 0
  // in both results, unless the call is one of `forgiven`.
  void sweepCut(Id e, const ViewAxisFrame& plane, std::int32_t mode, std::int32_t code,
                const std::set<CallRef>& forgiven = {}) {
    Cut c;
    projection::sweep(
        host(),
        {.routine = "t3gxche",
         .call = [&](std::int32_t& err) { return (c = cut(e, plane, mode, err)).status; },
         .handed =
             [&] {
               Handed h;
               for (const Id r : c.results)
                 if (r > 0) h.temporaries.push_back(r);
               return h;
             },
         .onFailure =
             [&](const FaultPoint& p) {
               EXPECT_EQ(c.results[0], 0) << p;
               if (mode == kWithLine) {
                 EXPECT_EQ(c.results[1], 0) << p;
               } else {
                 EXPECT_EQ(c.results[1], kUnset) << p << ": result 2 is not written";
               }
               EXPECT_EQ(c.mode, mode) << p;
               EXPECT_TRUE(live(e)) << p;
             },
         .forgiven = forgiven},
        code);
  }

  // The temporary elements the call made and left, but for `handed`.
  std::vector<Id> leftSince(Id last, const std::vector<Id>& handed) {
    return projection::leftSince(m(), last, handed);
  }

  fx::HolePart part;
};

// --- the cut ------------------------------------------------------------------------------------

// What the first piece of a cut must be: one of the segments, or the full circle of radius 10
// about (50, 30, 20), or a line along y through (50, y, 20).
struct Piece {
  std::vector<Ends> segments;
  bool circle = false;
  bool lineAlongY = false;
};

struct CutCase {
  const char* name;
  Cuts element;
  ViewAxisFrame plane;
  Piece first;
  // The pieces of the host's sections (read with gucele), every one but the first deleted; 0
  // for a common line.
  std::int32_t pieces;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

const Ends kHoleAtY20{Triple{50, 20, 0}, Triple{50, 20, 40}};
const Ends kHoleAtY40{Triple{50, 40, 0}, Triple{50, 40, 40}};
const Ends kFaceX0AtZ20{Triple{0, 0, 20}, Triple{0, 60, 20}};

const CutCase kCutCases[] = {
    {"AFaceOfASolidCutInTwoGivesTheFirst",
     Cuts::HoleFace,
     fx::planeX(50),
     {{kHoleAtY20, kHoleAtY40}},
     2},
    {"AFaceCutInTwoGivesTheFirst",
     Cuts::HoleFaceCopy,
     fx::planeX(50),
     {{kHoleAtY20, kHoleAtY40}},
     2},
    {"AFaceOfASolidAcrossItsAxisIsACircle", Cuts::HoleFace, fx::planeZ(20), {{}, true}, 1},
    {"APlanarFaceOfASolidIsItsCommonLine", Cuts::FaceX0, fx::planeZ(20), {{kFaceX0AtZ20}}, 0},
    {"APlaneElementIsItsCommonLine", Cuts::PlaneX50, fx::planeZ(20), {{}, false, true}, 0},
    {"ASurfaceElementIsItsSection", Cuts::BaseSurface, fx::planeZ(20), {{}, true}, 1},
    {"ASkinGivesItsFirstFaceThatIsCut", Cuts::Skin, fx::planeZ(20), {{}, true}, 2},
    {"ASolidsRelatedSkinGivesItsHoleFacesCopy", Cuts::RelatedSkin, fx::planeZ(20), {{}, true}, 2},
    {"ASolidsRelatedSolidGivesACopyOfOneOfItsSides",
     Cuts::RelatedSolid,
     fx::planeZ(20),
     {{{Triple{0, 0, 20}, Triple{100, 0, 20}},
       {Triple{100, 0, 20}, Triple{100, 60, 20}},
       {Triple{100, 60, 20}, Triple{0, 60, 20}},
       kFaceX0AtZ20}},
     4},
    {"ASolidWithoutRelatedElementsCutsTheFace",
     Cuts::RelatedNone,
     fx::planeZ(20),
     {{kFaceX0AtZ20}},
     0},
    {"ThePathRouteCutsTheFaceItself",
     Cuts::PathRoute,
     fx::planeZ(20),
     {{{Triple{100, 0, 20}, Triple{100, 60, 20}}}},
     1},
    {"APathToNothingCutsTheFace", Cuts::PathToNothing, fx::planeZ(20), {{kFaceX0AtZ20}}, 0},
};

class CutByWay : public CutFacesByName, public ::testing::WithParamInterface<CutCase> {};

// Mode 0: result 1 is the first piece, temporary; nothing else the call made is left, and the
// model is as it was once result 1 goes: no element the call did not make is erased (the
// element, a skin's faces, a path's face and its base surface, the originals of the copies).
TEST_P(CutByWay, GivesTheFirstPieceAndKeepsWhatItDidNotMake) {
  const CutCase& k = GetParam();
  const Id e = element(k.element);
  markModel();
  markLedger();
  const Id last = m().lastId();
  log().clear();
  const Cut c = cut(e, k.plane, kCutOnly);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.err, 0);
  EXPECT_EQ(log().count("gucele"), k.pieces);
  EXPECT_EQ(c.mode, kCutOnly);
  EXPECT_EQ(c.results[1], kUnset) << "result 2 is not written";
  const Id first = c.results[0];
  ASSERT_TRUE(temporary(first));
  if (k.first.circle) {
    ASSERT_EQ(typeOf(first), type::kCircle);
    const std::vector<double> r = recordOf(first);
    EXPECT_TRUE(near({r[0], r[1], r[2]}, {50, 30, 20}));
    EXPECT_NEAR(r[12], 10, kEps);
  } else if (k.first.lineAlongY) {
    ASSERT_EQ(typeOf(first), type::kLine);
    const Ends ends = endsOf(first);
    EXPECT_NEAR(ends[0][0], 50, kEps);
    EXPECT_NEAR(ends[0][2], 20, kEps);
    EXPECT_TRUE(near({ends[1][0], 0, ends[1][2]}, {50, 0, 20}));
  } else {
    ASSERT_TRUE(typeOf(first) == type::kCurve || typeOf(first) == type::kLine);
    bool found = false;
    for (const Ends& want : k.first.segments) found = found || sameSegment(endsOf(first), want);
    EXPECT_TRUE(found) << "an expected segment";
  }
  EXPECT_EQ(leftSince(last, {first}), std::vector<Id>{}) << "the other pieces are deleted";
  m().erase(first);
  expectModelUnchanged("nothing the call did not make is gone");
  expectBalanced("result 1 only");
  EXPECT_EQ(host().ledger().geometricSwitch, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutByWay, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A mode that is neither 0 nor 1 asks for the cut only: result 2 is not written, the mode stays.
TEST_F(CutFacesByName, AnyOtherModeCutsOnly) {
  for (const std::int32_t mode : {-1, 3, 2}) {
    SCOPED_TRACE(mode);
    const Cut c = cut(part.holeFace, fx::planeX(50), mode);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.mode, mode);
    EXPECT_EQ(c.results[1], kUnset);
    m().erase(c.results[0]);
  }
}

// Faces made from the related elements of a solid are erased once cut; their base surfaces, which
// the originals carry, answer 1997 (or 417) and the next face is still cut.
TEST_F(CutFacesByName, ABaseSurfaceThatStaysDoesNotStopTheNextFace) {
  const Id e = element(Cuts::RelatedSkin);
  const Cut clean = cut(e, fx::planeZ(20), kCutOnly);
  ASSERT_EQ(clean.status, 0) << clean.err;
  m().erase(clean.results[0]);
  std::int32_t firstRefused = 0, k = 0;
  for (const minihost::testing::Call& call : log().calls()) {
    if (call.service != "gieras") continue;
    ++k;
    if (call.failed && firstRefused == 0) firstRefused = k;
  }
  ASSERT_NE(firstRefused, 0) << "a base surface the original carries stays";
  for (const std::int32_t code : {1997, 417}) {
    SCOPED_TRACE(code);
    markModel();
    markLedger();
    log().clear();
    host().faults().failCall("gieras", firstRefused, code);
    const Cut c = cut(e, fx::planeZ(20), kCutOnly);
    EXPECT_TRUE(host().faults().allFired());
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(log().count("gscxpf"), 2) << "both face copies are cut";
    m().erase(c.results[0]);
    expectModelUnchanged();
    expectBalanced();
  }
}

// The working element made on a face of a solid goes once cut: a working surface is erased, a
// working plane deleted. A refused erasure is not tried again and leaves a temporary surface,
// made in the call, which the end of the unit of work deletes.
struct WorkingCase {
  const char* name;
  Cuts element;
  ViewAxisFrame plane;
  bool surface;  // a working surface: erased, else a working plane: deleted
};

void PrintTo(const WorkingCase& c, std::ostream* os) { *os << c.name; }

const WorkingCase kWorkingCases[] = {
    {"ASurfaceAlongItsAxis", Cuts::HoleFace, fx::planeX(50), true},
    {"ASurfaceAcrossItsAxis", Cuts::HoleFace, fx::planeZ(20), true},
    {"APlane", Cuts::FaceX0, fx::planeZ(20), false},
    {"APlaneOfASolidWithoutRelatedElements", Cuts::RelatedNone, fx::planeZ(20), false},
    {"APlaneOfAPathToNothing", Cuts::PathToNothing, fx::planeZ(20), false},
};

class WorkingElement : public CutFacesByName, public ::testing::WithParamInterface<WorkingCase> {};

TEST_P(WorkingElement, GoesOnceCut) {
  const WorkingCase& k = GetParam();
  const Id e = element(k.element);
  markModel();
  markLedger();
  const Cut c = cut(e, k.plane, kCutOnly);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(log().count("gieras"), k.surface ? 1 : 0);
  m().erase(c.results[0]);
  expectModelUnchanged();
  expectBalanced();
  if (!k.surface) return;

  const Id last = m().lastId();
  log().clear();
  host().faults().failCall("gieras", 1, 9999);
  const Cut refused = cut(e, k.plane, kCutOnly);
  EXPECT_TRUE(host().faults().allFired());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, 18100);
  const minihost::testing::Call* erasure = nullptr;
  for (const minihost::testing::Call& call : log().calls())
    if (call.service == "gieras") erasure = &call;
  ASSERT_NE(erasure, nullptr);
  ASSERT_EQ(erasure->ints.size(), 3U) << "the code, the model and the element";
  const Id w = static_cast<Id>(erasure->ints[2]);
  EXPECT_GT(w, last) << "made in the call";
  EXPECT_EQ(typeOf(w), type::kSurface);
  EXPECT_EQ(leftSince(last, {}), std::vector<Id>{w}) << "only the surface refused is left";
  m().erase(w);
  expectModelUnchanged();
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingElement, ::testing::ValuesIn(kWorkingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the refusals ------------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  std::optional<Cuts> element;  // none: an element of `type` from the plane curves
  std::int32_t type;
  ViewAxisFrame plane;
  std::int32_t step;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusalCases[] = {
    {"APoint", std::nullopt, type::kPoint, fx::planeZ(20), 0},
    {"ALine", std::nullopt, type::kLine, fx::planeZ(20), 0},
    {"ACurve", std::nullopt, type::kCurve, fx::planeZ(20), 0},
    {"ACircle", std::nullopt, type::kCircle, fx::planeZ(20), 0},
    {"ACompositeCurve", std::nullopt, type::kCompositeCurve, fx::planeZ(20), 0},
    {"AReference", std::nullopt, type::kReference, fx::planeZ(20), 0},
    {"ASolidIsOfNoWay", std::nullopt, type::kTopology, fx::planeZ(20), 100},
    {"ASetIsOfNoWay", std::nullopt, type::kSet, fx::planeZ(20), 100},
    {"APlaneElementParallelToThePlane", Cuts::PlaneZ40, 0, fx::planeZ(20), 0},
    {"APlanarFaceParallelToThePlane", Cuts::TopFace, 0, fx::planeZ(20), 0},
    {"AFaceThePlanePassesBy", Cuts::HoleFaceCopy, 0, fx::planeZ(60), 0},
    {"AFaceOfASolidOfAnotherLevelHasAnEmptyCut", Cuts::OddLevel, 0, fx::planeZ(20), 0},
    {"AFaceWhoseSolidIsNotFoundHasAnEmptyCut", Cuts::NoSolid, 0, fx::planeZ(20), 0},
};

class Refusal : public CutFacesByName, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  Id ofType(std::int32_t type) {
    const fx::PlaneCurves c = fx::addPlaneCurves(host());
    switch (type) {
      case type::kPoint: return c.pointIn;
      case type::kLine: return c.lineIn;
      case type::kCurve: return c.segmentIn;
      case type::kCircle: return c.circleIn;
      case type::kCompositeCurve: return c.composite;
      case type::kReference: return fx::addReference(m(), part.oppositeFace);
      case type::kTopology: return part.solid;
      case type::kSet: return part.set;
    }
    return 0;
  }
};

// 18100, raised with the message "AUCUN", and the step marker of the case; nothing left, result 1
// 0, no construction line, the mode as it was.
TEST_P(Refusal, Fails18100AndLeavesNothing) {
  const RefusalCase& k = GetParam();
  const Id e = k.element ? element(*k.element) : ofType(k.type);
  if (!k.element) {
    ASSERT_EQ(typeOf(e), k.type);
  }
  markModel();
  markLedger();
  const Cut c = cut(e, k.plane, kWithLine);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, 18100);
  EXPECT_EQ(lastMessage(), "AUCUN");
  ASSERT_NE(log().last("asftier"), nullptr);
  EXPECT_EQ(log().last("asftier")->step, k.step);
  EXPECT_EQ(c.results[0], 0);
  EXPECT_EQ(c.results[1], 0);
  EXPECT_EQ(c.mode, kWithLine);
  expectModelUnchanged();
  expectBalanced("nothing left");
  EXPECT_EQ(host().ledger().geometricSwitch, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Element 0 and an erased element get the host's code 3, passed on.
TEST_F(CutFacesByName, AnElementThatDoesNotExistGetsTheHostsCode) {
  const Id gone = fx::addFaceCopy(m(), part.holeFace);
  m().erase(gone);
  for (const Id e : {Id{0}, gone}) {
    SCOPED_TRACE(e);
    markLedger();
    const Cut c = cut(e, fx::planeZ(20), kWithLine);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err, 3);
    EXPECT_EQ(c.results[0], 0);
    EXPECT_EQ(c.results[1], 0);
    expectBalanced();
  }
}

// A call failing with its status word 0 gives the default code 4, raised with "AUCUN", before
// anything is made, once the pieces are made, and at the construction line.
TEST_F(CutFacesByName, ACallFailingWithoutCodeGivesTheDefaultCode) {
  const Id e = element(Cuts::HoleFaceCopy);
  for (const char* service : {"girtps", "gscxpf", "gslimp", "giwln"}) {
    SCOPED_TRACE(service);
    markModel();
    markLedger();
    host().faults().clear();
    host().faults().failCall(service, 1, 0);
    const Cut c = cut(e, fx::planeX(50), kWithLine);
    EXPECT_TRUE(host().faults().allFired());
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err, 4);
    EXPECT_EQ(lastMessage(), "AUCUN");
    EXPECT_EQ(c.results[0], 0);
    EXPECT_EQ(c.results[1], 0);
    EXPECT_EQ(c.mode, kWithLine);
    expectModelUnchanged();
    expectBalanced();
  }
}

// --- the construction line ----------------------------------------------------------------------

// gt3xbm's answer given on face x = 0 (cut by z = 20 in (0, 0, 20)..(0, 60, 20)): a kind with
// its axis.
struct GivenAxis {
  std::int32_t kind;
  Triple direction;
  Triple base;
};

// The construction line wanted: its length, and the axis its far end lies on.
struct Reach {
  double length;
  Triple axisPoint;
  Triple axisDirection;
};

struct LineCase {
  const char* name;
  Cuts element;
  ViewAxisFrame plane;
  std::optional<GivenAxis> axis;
  std::optional<Reach> line;  // none: no construction line
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// An axis along x through (0, 30, 0): both ends of the cut lie sqrt(30^2 + 20^2) from it.
constexpr Triple kAlongX{1, 0, 0}, kBesideCut{0, 30, 0};
const Reach kToAxisX{std::sqrt(1300.0), kBesideCut, kAlongX};
// The hole's axis, the hole's radius from its face.
const Reach kToHoleAxis{10, {50, 30, 0}, {0, 0, 1}};

constexpr GivenAxis axisOfKind(std::int32_t kind) { return {kind, kAlongX, kBesideCut}; }

const LineCase kLineCases[] = {
    {"AFaceByAPlaneHoldingItsAxisRunsTheRadius", Cuts::HoleFaceCopy, fx::planeX(50), std::nullopt,
     kToHoleAxis},
    {"AFaceOfASolidByAPlaneHoldingItsAxisRunsTheRadius", Cuts::HoleFace, fx::planeX(50),
     std::nullopt, kToHoleAxis},
    {"AnAxisOfALine", Cuts::FaceX0, fx::planeZ(20), axisOfKind(3), kToAxisX},
    {"AnAxisOfARevolution", Cuts::FaceX0, fx::planeZ(20), axisOfKind(5), kToAxisX},
    {"AnAxisOfTheFurtherLineKind", Cuts::FaceX0, fx::planeZ(20), axisOfKind(6), kToAxisX},
    {"NoneForAPlanarFace", Cuts::FaceX0, fx::planeZ(20), std::nullopt, std::nullopt},
    {"NoneForAPoint", Cuts::FaceX0, fx::planeZ(20), axisOfKind(1), std::nullopt},
    {"NoneForTheFurtherPointKind", Cuts::FaceX0, fx::planeZ(20), axisOfKind(7), std::nullopt},
    {"NoneForAFullCircleWhichHasNoEnd", Cuts::HoleFaceCopy, fx::planeZ(20), std::nullopt,
     std::nullopt},
    {"NoneAcrossTheAxisOfAFaceOfASolid", Cuts::HoleFace, fx::planeZ(20), std::nullopt,
     std::nullopt},
    {"NoneWhenTheAttachPointLiesOnTheAxis", Cuts::FaceX0, fx::planeZ(20),
     GivenAxis{3, {0, 1, 0}, {0, 0, 20}}, std::nullopt},
};

class ConstructionLine : public CutFacesByName, public ::testing::WithParamInterface<LineCase> {};

// Mode 1: result 2 is the line (0, L, unit direction, P) from an end P of result 1 to its foot on
// the axis, and the mode becomes 2; without an axis, an end or a length, result 2 is 0 and the
// mode stays 1.
TEST_P(ConstructionLine, RunsFromAnEndOfTheCutToTheAxis) {
  const LineCase& k = GetParam();
  const Id e = element(k.element);
  if (k.axis) {
    FeatureRecord r;
    setTriple(r, 1, k.axis->direction);
    setTriple(r, 4, k.axis->base);
    ASSERT_TRUE(fx::setFeatureAnswer(m(), e, k.axis->kind, r));
  }
  markModel();
  markLedger();
  const Id last = m().lastId();
  const Cut c = cut(e, k.plane, kWithLine);
  ASSERT_EQ(c.status, 0) << c.err;
  const Id first = c.results[0];
  ASSERT_TRUE(temporary(first));
  const Id line = c.results[1];
  if (!k.line) {
    EXPECT_EQ(line, 0);
    EXPECT_EQ(c.mode, kWithLine);
  } else {
    EXPECT_EQ(c.mode, kLineMade);
    ASSERT_TRUE(temporary(line));
    ASSERT_EQ(typeOf(line), type::kLine);
    const std::vector<double> g = recordOf(line);
    ASSERT_EQ(g.size(), LineRecord::kCount);
    EXPECT_EQ(g[0], 0.0);
    const Reach& r = *k.line;
    EXPECT_NEAR(g[1], r.length, kEps);
    const Triple d{g[2], g[3], g[4]}, p{g[5], g[6], g[7]};
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, kEps);
    const Ends ends = endsOf(first);
    EXPECT_TRUE(near(p, ends[0])) << "P is the first end of result 1, where it starts";
    // The foot lies on the axis: off its point only along its direction.
    const Triple foot{p[0] + r.length * d[0], p[1] + r.length * d[1], p[2] + r.length * d[2]};
    const Triple off{foot[0] - r.axisPoint[0], foot[1] - r.axisPoint[1], foot[2] - r.axisPoint[2]};
    const double along =
        off[0] * r.axisDirection[0] + off[1] * r.axisDirection[1] + off[2] * r.axisDirection[2];
    EXPECT_TRUE(near(
        off, {along * r.axisDirection[0], along * r.axisDirection[1], along * r.axisDirection[2]}))
        << "the foot is on the axis";
  }
  std::vector<Id> handed{first};
  if (line > 0) handed.push_back(line);
  EXPECT_EQ(leftSince(last, handed), std::vector<Id>{}) << "the end points are deleted";
  for (const Id h : handed) m().erase(h);
  expectModelUnchanged();
  expectBalanced("the results only");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstructionLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- fault sweeps -------------------------------------------------------------------------------

struct SweepCase {
  const char* name;
  Cuts element;
  ViewAxisFrame plane;
  std::int32_t mode;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

const SweepCase kSweepCases[] = {
    {"AFaceWithItsLine", Cuts::HoleFaceCopy, fx::planeX(50), kWithLine},
    {"AFaceOfASolidWithItsLine", Cuts::HoleFace, fx::planeX(50), kWithLine},
    {"APlanarFaceOfASolid", Cuts::FaceX0, fx::planeZ(20), kWithLine},
    {"APlaneElement", Cuts::PlaneX50, fx::planeZ(20), kCutOnly},
    {"ASurfaceElement", Cuts::BaseSurface, fx::planeZ(20), kCutOnly},
    {"ASkin", Cuts::Skin, fx::planeZ(20), kCutOnly},
    {"ASolidsRelatedSkin", Cuts::RelatedSkin, fx::planeZ(20), kWithLine},
    {"ASolidsRelatedSolid", Cuts::RelatedSolid, fx::planeZ(20), kCutOnly},
    {"ASolidWithoutRelatedElements", Cuts::RelatedNone, fx::planeZ(20), kCutOnly},
    {"ThePathRoute", Cuts::PathRoute, fx::planeZ(20), kCutOnly},
    {"APathToNothing", Cuts::PathToNothing, fx::planeZ(20), kCutOnly},
};

class CutSweep : public CutFacesByName, public ::testing::WithParamInterface<SweepCase> {
 protected:
  void sweep(Id e, std::int32_t code, const std::set<CallRef>& forgiven) {
    const SweepCase& k = GetParam();
    sweepCut(e, k.plane, k.mode, code, forgiven);
  }
};

TEST_P(CutSweep, FailsCleanly) { sweep(element(GetParam().element), 9999, {}); }

INSTANTIATE_TEST_SUITE_P(Cases, CutSweep, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases whose faces are made here, erased once cut.
const SweepCase kMadeFaceCases[] = {
    {"ASolidsRelatedSkin", Cuts::RelatedSkin, fx::planeZ(20), kWithLine},
    {"ASolidsRelatedSolid", Cuts::RelatedSolid, fx::planeZ(20), kCutOnly},
};

class BaseSurfaceSweep : public CutSweep {};

// The erasures of base surfaces, which 1997 and 417 answer, go on whatever they answer: found as
// the erasures a clean run has refused with 1997.
TEST_P(BaseSurfaceSweep, GoesOnFromABaseSurfaceThatStays) {
  const SweepCase& k = GetParam();
  const Id e = element(k.element);
  const Cut clean = cut(e, k.plane, k.mode);
  ASSERT_EQ(clean.status, 0) << clean.err;
  for (const Id r : clean.results)
    if (r > 0) m().erase(r);
  std::set<CallRef> bases;
  std::int32_t n = 0;
  for (const minihost::testing::Call& call : log().calls())
    if (call.service == "gieras" && (++n, call.failed)) bases.insert({"gieras", n});
  ASSERT_FALSE(bases.empty()) << "a base surface the original carries stays";
  for (const std::int32_t code : {1997, 417}) {
    SCOPED_TRACE(code);
    sweep(e, code, bases);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseSurfaceSweep, ::testing::ValuesIn(kMadeFaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The style-1 mapping: 1, 2, 3 and 7 passed, 36, 198 and 200 made 36.
TEST_F(CutFacesByName, FailedCallsAreMappedInStyle1) {
  const Id e = element(Cuts::HoleFaceCopy);
  for (const std::int32_t code : {1, 2, 3, 7, 36, 198, 200}) {
    SCOPED_TRACE(code);
    sweepCut(e, fx::planeX(50), kWithLine, code);
  }
}

}  // namespace
}  // namespace gdt::test
