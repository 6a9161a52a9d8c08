// The temporary display supports of the support geometry, run in a frame of t3gxsg2 or t3gxsg3
// as the body runs them: the supports converted, circles, points and lines made in their place,
// and the full circle of a single size feature's arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "annotation_geometry/support_geometry.hpp"
#include "frame/frame.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/stubs.hpp"
#include "minihost/testing/display_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/projection_sweep.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using support::Mode;

constexpr Model kModel = minihost::Host::kModel;
constexpr double kTolerance = 1e-9;

void expectNear(const Triple& got, const Triple& want, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTolerance) << what << " " << i;
}

// What the body hands the display steps: the classification words, the supports with what it
// read of them, the mode's own words.
struct Body {
  Mode mode = Mode::DisplayPair;
  std::int32_t type = kTypeSize;
  std::int32_t subtype = 1;
  Id owner = 0;
  std::int32_t ownerSubtype = 0;
  Id featureA = 0, featureB = 0;
  std::int32_t count = 0;
  std::array<Id, 2> supports{};
  std::array<std::int32_t, 2> kinds{};
  SupportGeometry geometry{};
  std::int32_t supportKind = 6;
  std::array<Id, 2> associations{};
  Id drafting = 0;
  std::int32_t reference = -1;
};

// What the steps give back.
struct Shown {
  int status = -1;
  std::int32_t err = -1;
  std::array<Id, 2> pair{};  // mode 3 the display pair, mode 2 the SupportPair
  std::array<Id, 2> supports{};
  std::int32_t supportKind = 0;
  std::int32_t circleStatus = 0;
  std::int32_t reference = 0;
  Id baseSurface = 0;
};

// Steps 11 and 13 of the body in a frame of its entry, the outputs between them.
Shown show(const Body& b) {
  Shown out;
  out.reference = b.reference;
  if (b.mode == Mode::Display) out.pair = b.supports;
  {
    frame::Frame f(b.mode == Mode::Display ? frame::spec("t3gxsg2") : frame::spec("t3gxsg3"),
                   out.err);
    support::Call c{.f = f,
                    .model = kModel,
                    .mode = b.mode,
                    .type = b.type,
                    .subtype = b.subtype,
                    .owner = b.owner,
                    .ownerSubtype = b.ownerSubtype,
                    .featureA = b.featureA,
                    .featureB = b.featureB,
                    .count = b.count,
                    .supports = b.supports,
                    .kinds = b.kinds,
                    .geometry = b.geometry,
                    .supportKind = b.supportKind,
                    .associations = b.associations,
                    .draftingElement = b.drafting,
                    .reference = &out.reference};
    c.workOut = out.pair.data();
    const bool failed = support::displaySupports(c) || support::sizeFeatureCircle(c);
    out.status = failed ? f.fail() : f.done();
    out.supports = c.supports;
    out.supportKind = c.supportKind;
    out.circleStatus = c.circleStatus;
    out.baseSurface = c.baseSurface;
  }
  return out;
}

class DisplaySupportsTest : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  // The body's words for a size tolerance on `owner` with these supports, their kinds and
  // geometry read as the body reads them.
  Body sizeOn(Id owner, std::int32_t ownerSubtype, std::vector<Id> supports,
              Mode mode = Mode::DisplayPair) {
    Body b;
    b.mode = mode;
    b.owner = owner;
    b.ownerSubtype = ownerSubtype;
    b.count = static_cast<std::int32_t>(supports.size());
    for (std::size_t i = 0; i < supports.size(); ++i) {
      b.supports[i] = supports[i];
      FeatureRecord r;
      std::int32_t subKind = 0, word9 = 0, word10 = 0, err = 0;
      const std::int32_t zero = 0;
      const double none = 0.0;
      EXPECT_EQ(gt3xbm2(kModel, supports[i], zero, zero, none, r.data(), b.kinds[i], subKind, word9,
                        word10, err),
                0);
      r.value(10) = subKind;
      b.geometry.setHalf(i + 1, r);
    }
    return b;
  }

  // The circle edge of a hole face at the top (z = 40) or the bottom.
  Id circleOf(Id holeFace, bool top) {
    for (const Id e : host().geometry().edgesOf(holeFace).value)
      if (m().find(e)->type == 20 &&
          (host().geometry().curveRecord(e).value.circle.centre()[2] > 20) == top)
        return e;
    return 0;
  }
  Id addCircle(const Triple& centre, const Triple& normal, double radius) {
    CircleRecord r;
    setTriple(r, 1, centre);
    const Triple u = std::abs(normal[0]) > 0.5 ? Triple{0, 1, 0} : Triple{1, 0, 0};
    setTriple(r, 4, u);
    setTriple(r, 7,
              {normal[1] * u[2] - normal[2] * u[1], normal[2] * u[0] - normal[0] * u[2],
               normal[0] * u[1] - normal[1] * u[0]});
    setTriple(r, 10, normal);
    r.value(13) = radius;
    r.value(15) = 360;
    return host().geometry().addCircle(m(), r, false).value;
  }
  // A half arc (host type 3) of circle `circle`, from 0 to 180 degrees.
  Id halfArcOf(Id circle) {
    CircleRecord arc = host().geometry().curveRecord(circle).value.circle;
    arc.value(14) = 0;
    arc.value(15) = 180;
    return host().geometry().addCurve(m(), arc, false).value;
  }
  // An owner whose FeatureCode is `code`.
  Id ownerOfCode(std::int32_t code) {
    const Id o = fx::addOwner(m(), kind::kTtrs, {});
    gdt::Classification c;
    c.featureCode = code;
    c.count = 2;
    m().setClassification(o, c);
    return o;
  }

  template <class Record>
  Record recordAs(Id e) {
    Record r;
    const std::vector<double> g = recordOf(e);
    if (g.size() < r.values.size()) {
      ADD_FAILURE() << "element " << e << " keeps no record";
      return r;
    }
    std::copy_n(g.begin(), r.values.size(), r.values.begin());
    return r;
  }
  void expectCircle(Id e, const Triple& centre, double radius, const Triple& normal) {
    ASSERT_NE(e, 0);
    EXPECT_TRUE(temporary(e));
    EXPECT_EQ(typeOf(e), 20);
    const CircleRecord c = recordAs<CircleRecord>(e);
    expectNear(c.centre(), centre, "centre");
    EXPECT_NEAR(c.radius(), radius, kTolerance);
    const Triple n = c.normal();
    EXPECT_NEAR(std::abs(n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2]), 1.0, 1e-9);
  }
  void expectPoint(Id e, const Triple& at) {
    ASSERT_NE(e, 0);
    EXPECT_TRUE(temporary(e));
    EXPECT_EQ(typeOf(e), 1);
    expectNear(xyzOf(e), at, "point");
  }
  // The temporaries handed out, erased as the caller erases them.
  void eraseHanded(const Shown& s) {
    for (const Id e : s.pair)
      if (e != 0 && temporary(e)) m().erase(e);
  }
  std::int32_t calls(const char* service, std::size_t from) {
    std::int32_t n = 0;
    for (std::size_t i = from; i < log().calls().size(); ++i)
      n += log().calls()[i].service == service;
    return n;
  }
  // The elements the steps marked themselves since `from`, in order: giitns in the frame of the
  // run, not in a routine it calls.
  std::vector<Id> marked(std::size_t from) {
    std::vector<Id> out;
    int depth = 0;
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const minihost::testing::Call& c = log().calls()[i];
      depth += c.service == "giuope" ? 1 : c.service == "giuclo" ? -1 : 0;
      if (c.service == "giitns" && depth == 1 && !c.failed && !c.ints.empty())
        out.push_back(static_cast<Id>(c.ints[0]));
    }
    return out;
  }
};

// --- conversion ---------------------------------------------------------------------------------

TEST_F(DisplaySupportsTest, APlanarHostFaceBecomesATemporaryPlaneThroughItsPoint) {
  const fx::PlanarHostFace p = fx::addPlanarHostFace(host());
  ASSERT_NE(p.base, 0);
  const Body b = sizeOn(p.owner, 1, {p.face}, Mode::Display);
  ASSERT_EQ(b.kinds[0], 2);
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(b);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.err, 0);
  const Id plane = s.pair[0];
  ASSERT_NE(plane, p.face);
  EXPECT_TRUE(temporary(plane));
  EXPECT_EQ(typeOf(plane), 4);
  EXPECT_EQ(marked(from), std::vector<Id>{plane});
  const ViewAxisFrame fr = recordAs<ViewAxisFrame>(plane);
  expectNear({fr.origin(0), fr.origin(1), fr.origin(2)}, b.geometry.half(1).planePoint(),
             "through the face's point");
  EXPECT_NEAR(fr.origin(2), 40.0, kTolerance);
  const Triple u{fr.firstAxis(0), fr.firstAxis(1), fr.firstAxis(2)};
  const Triple v{fr.secondAxis(0), fr.secondAxis(1), fr.secondAxis(2)};
  EXPECT_NEAR(std::abs(u[0] * v[1] - u[1] * v[0]), 1.0, kTolerance) << "across z";
  EXPECT_EQ(s.baseSurface, p.base);
  EXPECT_TRUE(live(p.base)) << "the base surface was only found";
  eraseHanded(s);
  expectBalanced("only the plane was left");
}

// What the conversion makes of each kind of support: the work support it ends as.
enum class Ends : std::uint8_t { Plane, Itself, Base };

struct ConversionCase {
  const char* name;
  std::int32_t type;  // the tolerance type
  Ends ends;
};

enum class Support : std::uint8_t {
  SkinOfHostFace,
  HostFaceWithoutBase,
  BaseSurface,
  RoundBaseSurface,
  PlanarReference,
  PlanarReferenceNotSize,
  SolidFace,
};

struct ConversionRow {
  ConversionCase c;
  Support support;
};

void PrintTo(const ConversionRow& r, std::ostream* os) { *os << r.c.name; }

const ConversionRow kConversions[] = {
    // The sibling gives a skin no geometry: its face's base surface is no plane to it.
    {{"ASkinStandsForItsFirstFacesBaseSurface", 3, Ends::Base}, Support::SkinOfHostFace},
    {{"AHostFaceWithoutBaseSurfaceStaysItself", 3, Ends::Itself}, Support::HostFaceWithoutBase},
    {{"APlanarSurfaceBecomesAPlane", 3, Ends::Plane}, Support::BaseSurface},
    {{"ARoundSurfaceStaysItself", 3, Ends::Itself}, Support::RoundBaseSurface},
    {{"APlanarReferenceUnderASizeBecomesAPlane", 3, Ends::Plane}, Support::PlanarReference},
    {{"APlanarReferenceUnderAnotherTypeStays", 4, Ends::Itself}, Support::PlanarReferenceNotSize},
    {{"AFaceOfASolidStaysItself", 3, Ends::Itself}, Support::SolidFace},
};

class Conversion : public DisplaySupportsTest,
                   public ::testing::WithParamInterface<ConversionRow> {};

TEST_P(Conversion, EndsAsItsWorkSupport) {
  const ConversionRow& row = GetParam();
  const fx::PlanarHostFace p = fx::addPlanarHostFace(host());
  Id support = 0;
  switch (row.support) {
    case Support::SkinOfHostFace: support = fx::addSkin(m(), {p.face}); break;
    case Support::HostFaceWithoutBase:
      support = host().geometry().addFaceCopy(m(), p.box.top, false).value;
      break;
    case Support::BaseSurface: support = p.base; break;
    case Support::RoundBaseSurface:
      support = fx::addBaseSurface(m(), fx::addHolePart(host()).holeFace);
      break;
    case Support::PlanarReference:
    case Support::PlanarReferenceNotSize:
      support = fx::addKeptReference(m(), fx::frameOf({10, 20, 40}, {1, 0, 0}, {0, 1, 0}));
      break;
    case Support::SolidFace: support = p.box.top; break;
  }
  ASSERT_NE(support, 0);
  Body b = sizeOn(p.owner, 1, {support}, Mode::Display);
  b.type = row.c.type;
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(b);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(marked(from),
            row.c.ends == Ends::Plane ? std::vector<Id>{s.pair[0]} : std::vector<Id>{})
      << "only a plane made is marked";
  switch (row.c.ends) {
    case Ends::Plane:
      EXPECT_TRUE(temporary(s.pair[0]));
      EXPECT_EQ(typeOf(s.pair[0]), 4);
      break;
    case Ends::Itself: EXPECT_EQ(s.pair[0], support); break;
    case Ends::Base: EXPECT_EQ(s.pair[0], p.base); break;
  }
  if (row.support == Support::HostFaceWithoutBase) {
    EXPECT_EQ(s.baseSurface, 0);
  }
  eraseHanded(s);
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.c.name); });

// --- mode 2: the section circle -----------------------------------------------------------------

class SectionCircleTest : public DisplaySupportsTest {
 protected:
  void SetUp() override {
    DisplaySupportsTest::SetUp();
    part = fx::addHolePart(host());
    drafting = fx::addOtherAnnotation(m());
    ASSERT_TRUE(m().setViewFrame(drafting, fx::kFrontView.values));
  }
  fx::HolePart part;
  Id drafting = 0;
};

// An axial feature not along the view normal is cut across: its circle of half its size on the
// foot of the view's origin, SupportKind 10.
TEST_F(SectionCircleTest, AnAxialFeatureWithAnAssociationBecomesItsSectionCircle) {
  Body b = sizeOn(part.holeOwner, 1, {part.holeFace}, Mode::Display);
  b.associations = {part.holeOwner, 0};
  b.supportKind = 8;
  b.drafting = drafting;
  markLedger();
  const Shown s = show(b);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.supportKind, 10);
  expectCircle(s.pair[0], {50, 30, 0}, 10.0, {0, 0, 1});
  eraseHanded(s);
  expectBalanced();
}

// A planar owner has no section circle, and without a drafting element no view is asked for.
TEST_F(SectionCircleTest, APlanarOwnerAnAngleOrNoDraftingElementKeepsTheSupport) {
  // A cone, which the classification gives no size: mode 2 makes it an angle (subtype 2).
  const fx::RevolutionPart cone = fx::addConePart(host());
  struct Row {
    const char* what;
    Id support, association, drafting;
    std::int32_t subtype;
    bool asksKind;  // gt3xeg is asked whether the association is an axis or a point
  };
  const Row rows[] = {
      {"planar owner", part.sideFace, part.sideOwner, drafting, 1, true},
      {"an angle", cone.face, cone.owner, drafting, 2, false},
      {"no drafting element", part.holeFace, part.holeOwner, 0, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Body b = sizeOn(r.association, 1, {r.support}, Mode::Display);
    b.subtype = r.subtype;
    b.associations = {r.association, 0};
    b.supportKind = 8;
    b.drafting = r.drafting;
    const std::size_t from = log().calls().size();
    markLedger();
    const Shown s = show(b);
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.pair[0], r.support);
    EXPECT_EQ(s.supportKind, 8);
    EXPECT_EQ(calls("gytudb", from), 0);
    EXPECT_EQ(calls("gt3xeg", from), r.asksKind ? 1 : 0);
    expectBalanced();
  }
}

// --- mode 3: the circle of a single size feature ------------------------------------------------

class BaseCircleTest : public DisplaySupportsTest {
 protected:
  void SetUp() override {
    DisplaySupportsTest::SetUp();
    sphere = fx::addSpherePart(host());
    through = fx::addPlaneElement(m(), fx::frameOf({50, 30, 25}, {1, 0, 0}, {0, 1, 0}));
    above = fx::addPlaneElement(m(), fx::frameOf({50, 30, 100}, {1, 0, 0}, {0, 1, 0}));
  }
  Body onSphere(std::int32_t reference) {
    Body b = sizeOn(sphere.owner, 1, {sphere.face});
    b.reference = reference;
    return b;
  }
  fx::RevolutionPart sphere;
  Id through = 0, above = 0;
};

// A candidate plane of the current set that cuts the sphere holds its circle: CircleStatus 1,
// the plane written back.
TEST_F(BaseCircleTest, ACandidatePlaneThroughTheSphereHoldsItsCircle) {
  ASSERT_TRUE(fx::setCurrentSet(m(), fx::addToleranceSet(m(), 100, {above, through}).set));
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(onSphere(0));
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.circleStatus, 1);
  EXPECT_EQ(s.reference, through);
  expectCircle(s.pair[0], {50, 30, 25}, std::sqrt(100.0 - 25.0), {0, 0, 1});
  EXPECT_EQ(marked(from), std::vector<Id>{s.pair[0]});
  EXPECT_EQ(s.supports[0], sphere.face) << "the SupportPair as it was";
  eraseHanded(s);
  expectBalanced();
}

struct BaseCircleCase {
  const char* name;
  std::int32_t reference;  // -1, 0, kAbove: the plane above the sphere, kThrough: one through it
  bool currentSet;         // a current set whose plane misses the sphere
  std::int32_t circleStatus;
  std::int32_t referenceOut;  // kAbove, kThrough: that plane
  bool cut;                   // the circle the plane through the sphere cuts, not the base one
};

constexpr std::int32_t kAbove = 1000;
constexpr std::int32_t kThrough = 1001;

void PrintTo(const BaseCircleCase& c, std::ostream* os) { *os << c.name; }

const BaseCircleCase kBaseCircleCases[] = {
    {"NoReferencePlaneGivesTheBasePositionCircle", -1, false, -1, 0, false},
    {"NoCurrentSetAsksForTheCircleInNoPlane", 0, false, 0, 0, false},
    {"TheSetsPlanesMissingTheSphere", 0, true, 0, 0, false},
    {"AGivenPlaneMissingTheSphereStands", kAbove, false, 0, kAbove, false},
    // Before the set's planes, which miss it.
    {"AGivenPlaneThroughTheSphereHoldsItsCircleAndStands", kThrough, true, 1, kThrough, true},
};

class BaseCircle : public BaseCircleTest, public ::testing::WithParamInterface<BaseCircleCase> {};

// The circle is made from the record of the last call however it matched.
TEST_P(BaseCircle, IsMadeFromTheLastRecord) {
  const BaseCircleCase& c = GetParam();
  if (c.currentSet) {
    ASSERT_TRUE(fx::setCurrentSet(m(), fx::addToleranceSet(m(), 100, {above}).set));
  }
  const auto plane = [&](std::int32_t word) {
    return word == kAbove ? above : word == kThrough ? through : word;
  };
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(onSphere(plane(c.reference)));
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.circleStatus, c.circleStatus);
  EXPECT_EQ(s.reference, plane(c.referenceOut));
  if (c.cut) {
    expectCircle(s.pair[0], {50, 30, 25}, std::sqrt(100.0 - 25.0), {0, 0, 1});
  } else {
    expectCircle(s.pair[0], {50, 30, 20}, 10.0, {0, 0, 1});
  }
  EXPECT_EQ(marked(from), std::vector<Id>{s.pair[0]});
  EXPECT_EQ(calls("gt3rpl", from), c.currentSet && c.reference == 0 ? 1 : 0)
      << "set 0, or a set when a plane is given, is not asked about";
  eraseHanded(s);
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseCircle, ::testing::ValuesIn(kBaseCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// gt3xfil failing is forgiven: no circle, CircleStatus 2, the reference 0.
TEST_F(BaseCircleTest, ACircleNotFoundLeavesTheFace) {
  host().faults().failCall("gt3xfil", 1, 9999);
  markLedger();
  const Shown s = show(onSphere(above));
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.err, 0);
  EXPECT_EQ(s.circleStatus, 2);
  EXPECT_EQ(s.reference, 0);
  EXPECT_EQ(s.pair[0], sphere.face);
  expectBalanced();
}

// A cone wants its circle through its carrier; a cylinder wants none.
TEST_F(DisplaySupportsTest, ACircleIsWantedByAConeNotByACylinder) {
  const fx::RevolutionPart cone = fx::addConePart(host());
  const fx::HolePart hole = fx::addHolePart(host());
  {
    const std::size_t from = log().calls().size();
    const Shown s = show(sizeOn(cone.owner, 1, {cone.face}));
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(calls("gircpr", from), 1);
    EXPECT_EQ(typeOf(s.pair[0]), 20);
    EXPECT_EQ(s.circleStatus, -1);
    eraseHanded(s);
  }
  {
    const std::size_t from = log().calls().size();
    const Shown s = show(sizeOn(hole.holeOwner, 1, {hole.holeFace}));
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(calls("gircpr", from), 0);
    EXPECT_EQ(s.pair[0], hole.holeFace);
    EXPECT_EQ(s.circleStatus, 2);
  }
}

// --- mode 3: the two sides of a TTRS ------------------------------------------------------------

class TtrsSidesTest : public DisplaySupportsTest {
 protected:
  void SetUp() override {
    DisplaySupportsTest::SetUp();
    part = fx::addTwoHolePart(host());
    top30 = circleOf(part.holeFaces[0], true);
    top70 = circleOf(part.holeFaces[1], true);
    bottom30 = circleOf(part.holeFaces[0], false);
    ASSERT_NE(top30 * top70 * bottom30, 0);
  }
  Body sides(Id owner, std::vector<Id> supports) { return sizeOn(owner, kind::kTtrs, supports); }
  fx::TwoHolePart part;
  Id top30 = 0, top70 = 0, bottom30 = 0;
};

// Two parallel circles whose centres lie in one plane across their axes stand for their centres,
// points left unmarked.
TEST_F(TtrsSidesTest, TwoParallelCirclesLevelWithEachOtherBecomeTheirCentres) {
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(sides(part.ttrs, {top70, top30}));
  ASSERT_EQ(s.status, 0) << s.err;
  expectPoint(s.pair[0], {70, 30, 40});
  expectPoint(s.pair[1], {30, 30, 40});
  EXPECT_EQ(marked(from), std::vector<Id>{}) << "the centres are not marked";
  EXPECT_EQ(s.supports, (std::array<Id, 2>{top70, top30})) << "the SupportPair as it was";
  eraseHanded(s);
  expectBalanced();
}

// Circles not parallel, or whose centres lie apart along the axes (either way), stay.
TEST_F(TtrsSidesTest, CirclesNotLevelOrNotParallelStay) {
  const Id tilted = addCircle({30, 30, 40}, {1, 0, 0}, 5);
  struct Row {
    const char* what;
    Id first, second;
  };
  const Row rows[] = {{"not parallel", top70, tilted},
                      {"the second below the first", top70, bottom30},
                      {"the second above the first", bottom30, top70}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    markLedger();
    const Shown s = show(sides(part.ttrs, {r.first, r.second}));
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.pair, (std::array<Id, 2>{r.first, r.second}));
    expectBalanced();
  }
}

// The arcs of the two sides become their full circles, marked.
TEST_F(TtrsSidesTest, TwoArcsBecomeTheirFullCircles) {
  const Id arc70 = halfArcOf(top70), arc30 = halfArcOf(top30);
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(sides(part.ttrs, {arc70, arc30}));
  ASSERT_EQ(s.status, 0) << s.err;
  expectCircle(s.pair[0], {70, 30, 40}, 5.0, {0, 0, 1});
  expectCircle(s.pair[1], {30, 30, 40}, 5.0, {0, 0, 1});
  EXPECT_EQ(marked(from), (std::vector<Id>{s.pair[0], s.pair[1]}));
  eraseHanded(s);
  expectBalanced("no intermediate point left");
}

struct OneCircleCase {
  const char* name;
  std::int32_t code;
  bool circleFirst;
  std::int32_t madeType;  // 0: nothing made
  bool madeSecond;        // the element made comes second, whichever the circle was
};

void PrintTo(const OneCircleCase& c, std::ostream* os) { *os << c.name; }

const OneCircleCase kOneCircleCases[] = {
    {"Code350DrawsItAsALineOfItsDirection", 350, false, 2, true},
    {"Code250LeavesIt", 250, false, 0, false},
    {"Code151LeavesIt", 151, true, 0, false},
    {"AnotherCodeDrawsItAsItsCentre", 330, false, 1, true},
    {"ItsCentreComesSecond", 330, true, 1, true},
    // Only the centre is moved second: the line keeps the circle's place.
    {"Code350KeepsTheLineFirst", 350, true, 2, false},
};

class OneCircle : public TtrsSidesTest, public ::testing::WithParamInterface<OneCircleCase> {};

TEST_P(OneCircle, OfTheTwoSides) {
  const OneCircleCase& c = GetParam();
  const Id other = part.axes[0];
  const std::vector<Id> given =
      c.circleFirst ? std::vector<Id>{top70, other} : std::vector<Id>{other, top70};
  const std::size_t from = log().calls().size();
  markLedger();
  const Shown s = show(sides(ownerOfCode(c.code), given));
  ASSERT_EQ(s.status, 0) << s.err;
  if (c.madeType == 0) {
    EXPECT_EQ(s.pair, (std::array<Id, 2>{given[0], given[1]}));
    EXPECT_EQ(marked(from), std::vector<Id>{});
    expectBalanced();
    return;
  }
  const std::size_t at = c.madeSecond || !c.circleFirst ? 1 : 0;
  EXPECT_EQ(s.pair[1 - at], other);
  const Id made = s.pair[at];
  EXPECT_EQ(marked(from), std::vector<Id>{made});
  EXPECT_TRUE(temporary(made));
  EXPECT_EQ(typeOf(made), c.madeType);
  if (c.madeType == 1) expectPoint(made, {70, 30, 40});
  if (c.madeType == 2) {
    const LineRecord l = recordAs<LineRecord>(made);
    EXPECT_EQ(l.start(), 0.0);
    EXPECT_EQ(l.end(), 1.0);
    expectNear(l.point(), {70, 30, 40}, "through the centre");
    EXPECT_NEAR(std::abs(l.direction()[2]), 1.0, kTolerance);
  }
  eraseHanded(s);
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(Cases, OneCircle, ::testing::ValuesIn(kOneCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the size between two axes ------------------------------------------------------------------

class TwoAxisSizeTest : public DisplaySupportsTest {
 protected:
  void SetUp() override {
    DisplaySupportsTest::SetUp();
    size = fx::addTwoAxisSize(host());
  }
  // The words as the body leaves them: the sides exchanged, support 1 the line at x = 70.
  Body between(Mode mode) {
    Body b = sizeOn(size.ttrs, kind::kTtrs, {size.lines[1], size.lines[0]}, mode);
    b.featureA = size.owners[1];
    b.featureB = size.owners[0];
    b.supportKind = 1;
    return b;
  }
  fx::TwoAxisSize size;
};

// Association 1 of the size: none, the side at x = 70 with its first component a point at
// z = 30, or that side with no component.
enum class Side : std::uint8_t { None, WithComponent, WithoutComponent };

struct OuterEndsCase {
  const char* name;
  double sizeAt30;  // the nominal size of the side at x = 30 (feature B)
  Side association;
  double z;  // the level of both points
};

void PrintTo(const OuterEndsCase& c, std::ostream* os) { *os << c.name; }

const OuterEndsCase kOuterEndsCases[] = {
    {"HalfTheSizeBeyondEachAxisLevelWithTheMiddle", 10, Side::None, 20},
    // Feature B's size would put them at x = 80 and x = 20.
    {"TheSizeIsFeatureAs", 20, Side::None, 20},
    {"WithAnAssociationLevelWithItsComponent", 10, Side::WithComponent, 30},
    {"AnAssociationWithoutComponentsLeavesThemLevelWithTheMiddle", 10, Side::WithoutComponent, 20},
};

class OuterEnds : public TwoAxisSizeTest, public ::testing::WithParamInterface<OuterEndsCase> {};

// The display pair is the outer ends of the size, as two marked points.
TEST_P(OuterEnds, OfTheSizeBetweenTheAxes) {
  const OuterEndsCase& c = GetParam();
  ASSERT_TRUE(m().setNominalSize(size.lines[0], c.sizeAt30, c.sizeAt30, 1));
  if (c.association == Side::WithComponent) {
    ASSERT_NE(fx::associateSideAt70(host(), size), 0);
  }
  if (c.association == Side::WithoutComponent) {
    ASSERT_TRUE(m().setComponents(size.owners[1], 0, {}));
  }
  for (const Mode mode : {Mode::DisplayPair, Mode::Display}) {
    SCOPED_TRACE(mode == Mode::Display ? "mode 2" : "mode 3");
    Body b = between(mode);
    if (c.association != Side::None) b.associations = {size.owners[1], 0};
    const std::size_t from = log().calls().size();
    markLedger();
    const Shown s = show(b);
    ASSERT_EQ(s.status, 0) << s.err;
    expectPoint(s.pair[0], {75, 30, c.z});
    expectPoint(s.pair[1], {25, 30, c.z});
    EXPECT_EQ(marked(from), (std::vector<Id>{s.pair[0], s.pair[1]}));
    eraseHanded(s);
    expectBalanced();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OuterEnds, ::testing::ValuesIn(kOuterEndsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No record that measures the size (none of FeatureCase 2 and count word 2, whatever its
// FeatureClass) leaves the work supports and completes no arc; no record at all completes them.
TEST_F(TwoAxisSizeTest, WithoutARecordThatMeasuresItTheSupportsStay) {
  const Id segment1 =
      host().geometry().addCurve(m(), fx::lineRecord(0, 40, {0, 0, 1}, {70, 30, 0}), false).value;
  const Id segment2 =
      host().geometry().addCurve(m(), fx::lineRecord(0, 40, {0, 0, 1}, {30, 30, 0}), false).value;
  struct Row {
    const char* what;
    bool record;     // a record points at the owner
    bool completed;  // the segments become lines
  };
  const Row rows[] = {{"a record of another FeatureCase", true, false}, {"no record", false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Id owner = ownerOfCode(332);
    if (r.record) {
      const Id other = fx::addOwner(m(), kind::kTtrs, {owner});
      gdt::Classification c;
      c.featureClass = 2;
      c.featureCase = 3;
      c.count = 2;
      m().setClassification(other, c);
    }
    Body b = sizeOn(owner, kind::kTtrs, {segment1, segment2});
    markLedger();
    const Shown s = show(b);
    ASSERT_EQ(s.status, 0) << s.err;
    if (!r.completed) {
      EXPECT_EQ(s.pair, (std::array<Id, 2>{segment1, segment2}));
    } else {
      for (const Id e : s.pair) {
        EXPECT_TRUE(temporary(e));
        EXPECT_EQ(typeOf(e), 2);
      }
    }
    eraseHanded(s);
    expectBalanced();
  }
}

// --- the size-feature circle --------------------------------------------------------------------

class SizeFeatureCircleTest : public DisplaySupportsTest {
 protected:
  void SetUp() override {
    DisplaySupportsTest::SetUp();
    hole = fx::addHoleFeatures(host());
  }
  fx::HoleFeatures hole;
};

TEST_F(SizeFeatureCircleTest, ASingleArcBecomesItsFullCircle) {
  for (const Mode mode : {Mode::DisplayPair, Mode::Display}) {
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::string(refused ? "gcwci3 refused" : "three points") +
                   (mode == Mode::Display ? ", mode 2" : ", mode 3"));
      if (refused) host().faults().failCall("gcwci3", 1, 2);
      const std::size_t from = log().calls().size();
      markLedger();
      const Shown s = show(sizeOn(hole.part.holeOwner, 1, {hole.halfArc}, mode));
      ASSERT_EQ(s.status, 0) << s.err;
      EXPECT_EQ(s.err, 0);
      expectCircle(s.pair[0], {50, 30, 40}, 10.0, {0, 0, 1});
      EXPECT_EQ(calls("gcwcir", from), refused ? 1 : 0);
      eraseHanded(s);
      expectBalanced("no intermediate point left");
      host().faults().clear();
    }
  }
}

// A reference stands for the element under it: a circle kept by the reference is no arc, and the
// one made for the step goes; the arc a reference names is completed.
TEST_F(SizeFeatureCircleTest, AReferenceIsJudgedByTheElementUnderIt) {
  const fx::CircleReference kept = fx::addCircleReference(host());
  ASSERT_NE(kept.reference, 0);
  {
    markLedger();
    const Shown s = show(sizeOn(kept.hole.part.holeOwner, 1, {kept.reference}));
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.pair[0], kept.reference);
    expectBalanced("the circle made under it deleted");
  }
  {
    const Id named = fx::addReference(m(), hole.halfArc);
    markLedger();
    const Shown s = show(sizeOn(hole.part.holeOwner, 1, {named}));
    ASSERT_EQ(s.status, 0) << s.err;
    expectCircle(s.pair[0], {50, 30, 40}, 10.0, {0, 0, 1});
    eraseHanded(s);
    expectBalanced();
  }
}

// With an association, or two supports, no circle is made.
TEST_F(SizeFeatureCircleTest, NotForAnAssociationOrTwoSupports) {
  Body b = sizeOn(hole.part.holeOwner, 1, {hole.halfArc});
  b.associations = {hole.part.holeOwner, 0};
  markLedger();
  Shown s = show(b);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.pair[0], hole.halfArc);
  b = sizeOn(hole.part.holeOwner, 1, {hole.halfArc, hole.axis});
  s = show(b);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.pair[0], hole.halfArc);
  expectBalanced();
}

// --- through the entries -----------------------------------------------------------------------

// What t3gxsg3 (mode 3) or t3gxsg2 (mode 2) gives.
struct Entered {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t count = -1, supportKind = -2, circleStatus = -2, reference = 0;
  std::array<Id, 2> supports{-1, -1}, display{-1, -1};
};

Entered sg3(Id tolerance, std::int32_t reference) {
  Entered o;
  o.reference = reference;
  const std::int32_t zero = 0;
  std::int32_t answer = 0;
  std::array<std::int32_t, 2> kinds{}, elements{}, associations{};
  std::array<double, 20> geometry{};
  o.status = t3gxsg3(kModel, tolerance, zero, zero, zero, zero, zero, zero, o.reference, answer,
                     o.circleStatus, o.count, o.supports.data(), o.display.data(), kinds.data(),
                     elements.data(), geometry.data(), o.supportKind, associations.data(), o.err);
  return o;
}

Entered sg2(Id tolerance, Id drafting) {
  Entered o;
  o.status = t3gxsg2(kModel, tolerance, drafting, o.count, o.supports.data(), o.supportKind, o.err);
  return o;
}

// Where a failed call of a run stands, read from the run's calls since `from` (the routine's own
// calls are at depth 1; a code forgotten, guedis, is passed over): whether the display steps
// forgive it.
class Dismissed {
 public:
  Dismissed(const std::vector<minihost::testing::Call>& calls, std::size_t from, std::size_t at,
            std::int32_t code, bool afterWork)
      : code_(code), afterWork_(afterWork) {
    for (std::size_t i = from; i < calls.size(); ++i) {
      if (calls[i].service == "guedis") continue;
      if (i == at) at_ = names_.size();
      names_.push_back(calls[i].service);
      failed_.push_back(calls[i].failed);
    }
  }

  [[nodiscard]] bool operator()() const {
    const std::string& n = name(at_);
    return n == "gt3xfil" || carrier() || threePoint() || markOfCompletion() ||
           (code_ == 4722 && afterWork_ && n == "ynqpcm" && splitForgiven());
  }

 private:
  [[nodiscard]] std::string name(std::size_t i) const {
    return i < names_.size() ? names_[i] : std::string();
  }
  // The carrier of a face (gircpr after the face's type) and the reads and release of its list,
  // up to the first of them that failed (a list left to the exit is the exit's to free).
  [[nodiscard]] bool carrier() const {
    for (std::size_t g = at_ + 1; g-- > 1;) {
      const std::string c = name(g);
      if (g < at_ && failed_[g]) return false;
      if (c == "gircpr") return name(g - 1) == "girtps";
      if (c != "gusinf" && c != "gusrea" && c != "gusend") return false;
    }
    return false;
  }
  // The circle through an arc's three points: from the gictem before gsoicl (after the arc's
  // type, or the deletion of what a reference stands for) to gcwci3, but the release of the
  // middle point's lists.
  [[nodiscard]] bool threePoint() const {
    static const std::set<std::string> steps = {"gictem", "gsoicl", "giitns", "gsoomp",
                                                "gusinf", "gusrea", "gcwci3"};
    if (steps.count(name(at_)) == 0) return false;
    std::size_t b = at_;
    while (b > 0 && (steps.count(name(b - 1)) != 0 || name(b - 1) == "gusend")) --b;
    if (b == 0 || name(b) != "gictem" || (name(b - 1) != "girtps" && name(b - 1) != "gidelt"))
      return false;
    if (b == at_ ? name(at_ + 1) != "t3gxpvp" : name(b + 1) != "gsoicl") return false;
    for (std::size_t i = b; i < at_; ++i)
      if (name(i) == "gcwci3") return false;
    return true;
  }
  // The marking of a circle or line t3gwtc2 made (after its frame closed).
  [[nodiscard]] bool markOfCompletion() const {
    return at_ > 0 && name(at_) == "giitns" && name(at_ - 1) == "giuclo";
  }
  // Axes not of unit length made so: a view's (t3gwtci's, after gt3xeg) or an arc's plane across
  // its normal (the fallback's, after t3gxpvp), not t3gwtci's plane across the axis.
  [[nodiscard]] bool splitForgiven() const {
    return at_ >= 2 &&
           (name(at_ - 1) == "gt3xeg" || (name(at_ - 1) == "t3gxpvp" && name(at_ - 2) != "ynvpvv"));
  }

  std::vector<std::string> names_;
  std::vector<bool> failed_;
  std::size_t at_ = 0;
  std::int32_t code_;
  bool afterWork_;
};

class EntryTest : public DisplaySupportsTest {
 protected:
  // Every call that reports a status failed in turn with `code`: a call the display steps
  // forgive (or a routine they call forgives) ends with status 0 and error word 0; any other
  // with status 1, the style-1 code and no output naming what the call made. Only what is handed
  // out remains after a success, nothing made after a failure.
  void sweep(const char* routine, const std::function<Entered()>& call, std::int32_t code = 9999,
             bool afterWork = false) {
    SCOPED_TRACE(std::string(routine) + " code " + std::to_string(code));
    std::size_t from = 0;
    Id last = 0;
    Entered out;
    std::int32_t forgiven = 0;
    sweepFaults(host(), {.routine = routine,
                         .call =
                             [&](std::int32_t& err) {
                               from = log().calls().size();
                               last = m().lastId();
                               out = call();
                               err = out.err;
                               return out.status;
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t err) {
                               EXPECT_EQ(host().ledger().geometricSwitch, 0) << p;
                               std::size_t at = log().calls().size();
                               for (std::size_t i = from; i < log().calls().size(); ++i)
                                 if (log().calls()[i].failed &&
                                     log().calls()[i].text.starts_with("injected"))
                                   at = i;
                               ASSERT_LT(at, log().calls().size()) << p;
                               const std::optional<projection::Place> place =
                                   projection::placeOf(log(), from, p.service, p.k);
                               ASSERT_TRUE(place.has_value()) << p;
                               const bool dismissed =
                                   place->depth >= 2
                                       ? place->calleeWentOn
                                       : Dismissed(log().calls(), from, at, code, p.afterWork)();
                               if (dismissed) {
                                 ++forgiven;
                                 EXPECT_EQ(status, 0) << p << " is forgiven";
                                 EXPECT_EQ(err, 0) << p;
                                 return;
                               }
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(err, projection::mapped(code)) << p;
                               for (const auto& pair : {out.supports, out.display})
                                 for (const Id e : pair)
                                   EXPECT_LE(e, last) << p << ": names what it made";
                             },
                         .code = code,
                         .handed = [&] { return handed(out, last, from); },
                         .afterWork = afterWork,
                         .maxRuns = 6000});
    dismissedRuns += forgiven;
  }
  // The temporaries the call made that it hands out, each once; and when a read of a list was
  // refused (before or after its work), what the list names is out of reach: the middle point
  // of an arc.
  Handed handed(const Entered& out, Id last, std::size_t from) {
    Handed h;
    for (const auto& pair : {out.supports, out.display})
      for (const Id e : pair)
        if (e > last && temporary(e) &&
            std::find(h.temporaries.begin(), h.temporaries.end(), e) == h.temporaries.end())
          h.temporaries.push_back(e);
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      const minihost::testing::Call& c = log().calls()[i];
      if (c.failed && c.text.starts_with("injected") &&
          (c.service == "gusinf" || c.service == "gusrea")) {
        for (const Id e : projection::leftSince(m(), last, h.temporaries))
          h.temporaries.push_back(e);
        break;
      }
    }
    return h;
  }
  std::int32_t dismissedRuns = 0;
};

TEST_F(EntryTest, ModeThreeThroughT3gxsg3) {
  const fx::RevolutionPart sphere = fx::addSpherePart(host());
  const Id sphereSize = fx::addSize(m(), sphere.owner, 0, 1, {1}, 0.1, -0.1);
  const Id through = fx::addPlaneElement(m(), fx::frameOf({50, 30, 25}, {1, 0, 0}, {0, 1, 0}));
  const Id set = fx::addToleranceSet(m(), 100, {through}).set;
  ASSERT_TRUE(fx::setCurrentSet(m(), set));
  {
    markLedger();
    const Entered o = sg3(sphereSize, 0);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.circleStatus, 1);
    EXPECT_EQ(o.reference, through);
    EXPECT_EQ(o.supports[0], sphere.face);
    expectCircle(o.display[0], {50, 30, 25}, std::sqrt(75.0), {0, 0, 1});
    m().erase(o.display[0]);
    expectBalanced();
  }
  {
    const Entered o = sg3(sphereSize, -1);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.circleStatus, -1);
    EXPECT_EQ(o.reference, 0);
    expectCircle(o.display[0], {50, 30, 20}, 10.0, {0, 0, 1});
    m().erase(o.display[0]);
  }
  {
    host().faults().failCall("gt3xfil", 1, 9999);
    const Entered o = sg3(sphereSize, -1);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.circleStatus, 2);
    EXPECT_EQ(o.reference, 0);
    EXPECT_EQ(o.display[0], sphere.face);
    host().faults().clear();
  }
  const fx::TwoAxisSize size = fx::addTwoAxisSize(host());
  {
    markLedger();
    const Entered o = sg3(size.size, -1);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.supports[0], size.lines[1]) << "support 1 the line at x = 70";
    expectPoint(o.display[0], {75, 30, 20});
    expectPoint(o.display[1], {25, 30, 20});
    m().erase(o.display[0]);
    m().erase(o.display[1]);
    expectBalanced();
  }
  {
    // Feature A once the sides are exchanged, the line at x = 70, gives the size.
    const fx::TwoAxisSize wide = fx::addTwoAxisSize(host());
    ASSERT_TRUE(m().setNominalSize(wide.lines[0], 20, 20, 1));
    const Entered o = sg3(wide.size, -1);
    ASSERT_EQ(o.status, 0) << o.err;
    expectPoint(o.display[0], {75, 30, 20});
    expectPoint(o.display[1], {25, 30, 20});
    m().erase(o.display[0]);
    m().erase(o.display[1]);
  }
  {
    const fx::HoleFeatures hole = fx::addHoleFeatures(host());
    const Id arcOwner = fx::addOwner(m(), kind::kSing, {hole.halfArc}, hole.part.set);
    const Id arcSize = fx::addSize(m(), arcOwner, 0, 1, {1}, 0.1, -0.1);
    markLedger();
    const Entered o = sg3(arcSize, -1);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.supports[0], hole.halfArc);
    expectCircle(o.display[0], {50, 30, 40}, 10.0, {0, 0, 1});
    m().erase(o.display[0]);
    expectBalanced("no intermediate point left");
  }
  fx::associateSideAt70(host(), size);
  {
    const Entered o = sg3(size.size, -1);
    ASSERT_EQ(o.status, 0) << o.err;
    expectPoint(o.display[0], {75, 30, 30});
    expectPoint(o.display[1], {25, 30, 30});
    m().erase(o.display[0]);
    m().erase(o.display[1]);
  }
}

TEST_F(EntryTest, ModeTwoThroughT3gxsg2) {
  const fx::PlanarHostFace p = fx::addPlanarHostFace(host());
  const Id drafting = fx::addOtherAnnotation(m());
  {
    markLedger();
    const Entered o = sg2(p.size, drafting);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(typeOf(o.supports[0]), 4);
    EXPECT_TRUE(temporary(o.supports[0]));
    m().erase(o.supports[0]);
    expectBalanced();
  }
  {
    const fx::HoleFeatures hole = fx::addHoleFeatures(host());
    const Id front = fx::addOtherAnnotation(m());
    ASSERT_TRUE(m().setViewFrame(front, fx::kFrontView.values));
    markLedger();
    const Entered o = sg2(hole.size, front);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.supportKind, 10) << "an axis across the view normal, cut across";
    expectCircle(o.supports[0], {50, 30, 0}, 10.0, {0, 0, 1});
    m().erase(o.supports[0]);
    expectBalanced();
  }
  {
    const Id top = fx::addSize(m(), p.box.owner, 0, 1, {1}, 0.1, -0.1);
    markLedger();
    const Entered o = sg2(top, drafting);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.supports[0], p.box.top) << "a face of a solid stays";
    expectBalanced();
  }
}

TEST_F(EntryTest, FaultSweeps) {
  const fx::RevolutionPart sphere = fx::addSpherePart(host());
  const Id sphereSize = fx::addSize(m(), sphere.owner, 0, 1, {1}, 0.1, -0.1);
  const fx::RevolutionPart cone = fx::addConePart(host());
  const Id coneSize = fx::addSize(m(), cone.owner, 0, 1, {1}, 0.1, -0.1);
  const Id through = fx::addPlaneElement(m(), fx::frameOf({50, 30, 25}, {1, 0, 0}, {0, 1, 0}));
  const Id above = fx::addPlaneElement(m(), fx::frameOf({50, 30, 100}, {1, 0, 0}, {0, 1, 0}));
  const Id set = fx::addToleranceSet(m(), 100, {above, through}).set;
  const fx::TwoAxisSize size = fx::addTwoAxisSize(host());
  fx::associateSideAt70(host(), size);
  const fx::TwoAxisSize plain = fx::addTwoAxisSize(host());
  const fx::HoleFeatures hole = fx::addHoleFeatures(host());
  const Id arcOwner = fx::addOwner(m(), kind::kSing, {hole.halfArc}, hole.part.set);
  const Id arcSize = fx::addSize(m(), arcOwner, 0, 1, {1}, 0.1, -0.1);
  const Id top70 = circleOf(plain.part.holeFaces[1], true);
  const Id top30 = circleOf(plain.part.holeFaces[0], true);
  const Id circles = fx::addOwner(m(), kind::kTtrs,
                                  {fx::addOwner(m(), kind::kSing, {top30}, plain.part.set),
                                   fx::addOwner(m(), kind::kSing, {top70}, plain.part.set)},
                                  plain.part.set);
  const Id circlesSize = fx::addSize(m(), circles, 0, 1, {1}, 0.1, -0.1);
  const Id arcs = fx::addOwner(m(), kind::kTtrs,
                               {fx::addOwner(m(), kind::kSing, {halfArcOf(top30)}, plain.part.set),
                                fx::addOwner(m(), kind::kSing, {halfArcOf(top70)}, plain.part.set)},
                               plain.part.set);
  const Id arcsSize = fx::addSize(m(), arcs, 0, 1, {1}, 0.1, -0.1);
  const Id oneCircle =
      fx::addOwner(m(), kind::kTtrs,
                   {fx::addOwner(m(), kind::kSing, {plain.lines[0]}, plain.part.set),
                    fx::addOwner(m(), kind::kSing, {top70}, plain.part.set)},
                   plain.part.set);
  gdt::Classification asLine = m().classificationOverride(plain.ttrs)
                                   ? *m().classificationOverride(plain.ttrs)
                                   : gdt::Classification{};
  asLine.featureCode = 350;
  ASSERT_TRUE(m().setClassification(oneCircle, asLine));
  const Id oneCircleSize = fx::addSize(m(), oneCircle, 0, 1, {1}, 0.1, -0.1);
  const fx::PlanarHostFace face = fx::addPlanarHostFace(host());
  const Id skinOwner =
      fx::addOwner(m(), kind::kSing, {fx::addSkin(m(), {face.face})}, face.box.set);
  const Id skinSize = fx::addSize(m(), skinOwner, 0, 1, {1}, 0.1, -0.1);
  const Id front = fx::addOtherAnnotation(m());
  ASSERT_TRUE(m().setViewFrame(front, fx::kFrontView.values));
  const Id top = fx::addOtherAnnotation(m());

  const auto inSet = [&](Id tolerance, std::int32_t reference) {
    return [=, this] {
      EXPECT_TRUE(fx::setCurrentSet(m(), set));
      const Entered o = sg3(tolerance, reference);
      EXPECT_TRUE(fx::setCurrentSet(m(), 0));
      return o;
    };
  };
  const auto three = [](Id tolerance, std::int32_t reference) {
    return [=] { return sg3(tolerance, reference); };
  };
  const auto two = [](Id tolerance, Id drafting) {
    return [=] { return sg2(tolerance, drafting); };
  };

  sweep("t3gxsg3", inSet(sphereSize, 0));
  sweep("t3gxsg3", three(sphereSize, -1));
  sweep("t3gxsg3", three(coneSize, -1));
  sweep("t3gxsg3", three(size.size, -1));
  sweep("t3gxsg3", three(circlesSize, -1));
  sweep("t3gxsg3", three(arcsSize, -1));
  sweep("t3gxsg3", three(oneCircleSize, -1));
  sweep("t3gxsg3", three(arcSize, -1));
  sweep("t3gxsg3", three(arcSize, -1), 4722, true);
  sweep("t3gxsg3", three(face.size, -1));
  sweep("t3gxsg3", three(skinSize, -1));
  sweep("t3gxsg2", two(face.size, top));
  sweep("t3gxsg2", two(hole.size, front));
  sweep("t3gxsg2", two(hole.size, front), 4722, true);
  sweep("t3gxsg2", two(plain.size, top));
  sweep("t3gxsg2", two(arcSize, 0));
  EXPECT_GT(dismissedRuns, 0);
}

}  // namespace
}  // namespace gdt::test
