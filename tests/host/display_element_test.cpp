// The display element of a toleranced element (T3GXTEL), called by name on the hole part's
// features: a temporary plane or circle made for it, the element a reference stands for, or the
// element itself.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
constexpr double kTolerance = 1e-9;

// The toleranced element of a case.
enum class Toleranced : std::uint8_t {
  TopReference,     // names the box's top face
  CircleReference,  // names the top circle
  LineReference,    // keeps the hole axis's line record
  KeptArc,          // a reference keeping the half arc's record
  HalfArc,
  Segment,    // straight, type 3
  TopCircle,  // type 20
  HoleFace,
};

enum class Tolerance : std::uint8_t { None, Size, Position };

// What stands for the element.
enum class Shown : std::uint8_t {
  Nothing,
  Plane,       // a temporary plane through the top face's point
  FullCircle,  // a temporary full circle of the top circle
  AxisLine,    // a temporary line of the kept line record
  TheTopFace,  // found: the element the reference names
  TheElement,  // the element itself
};

struct Case {
  const char* name;
  Toleranced element;
  Tolerance tolerance;
  std::int32_t typeKnown;
  Shown shown;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"APlanarReferenceUnderASizeGivesAPlaneThroughItsPoint", Toleranced::TopReference,
     Tolerance::Size, 0, Shown::Plane},
    {"APlanarReferenceStatedToBeUnderASize", Toleranced::TopReference, Tolerance::None, 1,
     Shown::Plane},
    {"AReferenceUnderAnotherTypeGivesTheElementItNames", Toleranced::TopReference,
     Tolerance::Position, 0, Shown::TheTopFace},
    {"AKeptReferenceUnderAnotherTypeGivesTheElementMadeOfIt", Toleranced::LineReference,
     Tolerance::Position, 0, Shown::AxisLine},
    {"ACircularReferenceUnderASizeGivesAFullCircle", Toleranced::CircleReference, Tolerance::Size,
     0, Shown::FullCircle},
    {"AKeptArcUnderASizeGivesAFullCircleInPlaceOfTheArc", Toleranced::KeptArc, Tolerance::Size, 0,
     Shown::FullCircle},
    {"ALineReferenceUnderASizeKeepsTheElementMadeOfIt", Toleranced::LineReference, Tolerance::Size,
     0, Shown::AxisLine},
    {"AHalfArcGivesItsFullCircle", Toleranced::HalfArc, Tolerance::None, 0, Shown::FullCircle},
    {"ACircleGivesAFullCircle", Toleranced::TopCircle, Tolerance::None, 0, Shown::FullCircle},
    {"AStraightSegmentIsItself", Toleranced::Segment, Tolerance::None, 0, Shown::TheElement},
    {"AFaceHasNone", Toleranced::HoleFace, Tolerance::None, 0, Shown::Nothing},
};

class DisplayElement : public HostTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    h = fx::addHoleFeatures(host());
    const Case& c = GetParam();
    element = elementOf(c.element);
    tolerance = c.tolerance == Tolerance::Size       ? h.size
                : c.tolerance == Tolerance::Position ? h.position
                                                     : 0;
  }
  minihost::model::Model& m() { return host().model(); }

  Id elementOf(Toleranced t) {
    switch (t) {
      case Toleranced::TopReference: return h.topReference;
      case Toleranced::CircleReference: return h.circleReference;
      case Toleranced::LineReference: return h.lineReference;
      case Toleranced::KeptArc: {
        CircleRecord arc;
        std::copy_n(m().find(h.halfArc)->geometry().begin(), CircleRecord::kCount,
                    arc.values.begin());
        return fx::addKeptReference(m(), arc, h.part.set);
      }
      case Toleranced::HalfArc: return h.halfArc;
      case Toleranced::Segment: return fx::addBackwardSegment(host());
      case Toleranced::TopCircle: return h.topCircle;
      case Toleranced::HoleFace: return h.part.holeFace;
    }
    return 0;
  }

  int call(std::int32_t& shown, std::int32_t& err) {
    return module().call<exp::T3GXTEL>(kModel, element, tolerance, GetParam().typeKnown, shown,
                                       err);
  }

  // The display element as the case wants it.
  void expectShown(Id shown) {
    const Case& c = GetParam();
    switch (c.shown) {
      case Shown::Nothing: EXPECT_EQ(shown, 0); return;
      case Shown::TheTopFace:
        EXPECT_EQ(shown, h.top);
        EXPECT_FALSE(temporary(shown));
        return;
      case Shown::TheElement:
        EXPECT_EQ(shown, element);
        EXPECT_FALSE(temporary(shown));
        return;
      case Shown::Plane:
      case Shown::FullCircle:
      case Shown::AxisLine: break;
    }
    ASSERT_NE(shown, 0);
    const minihost::model::Element* x = m().find(shown);
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->temporary());
    const std::vector<double>& g = x->geometry();
    if (c.shown == Shown::Plane) {
      ASSERT_EQ(x->type, type::kPlane);
      ASSERT_GE(g.size(), 9u);
      ViewAxisFrame f;
      std::copy_n(g.begin(), 9, f.values.begin());
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(f.origin(i), (Triple{50, 30, 40})[i], 1e-6);
      // U x V along the top face's normal.
      const double nz = f.firstAxis(0) * f.secondAxis(1) - f.firstAxis(1) * f.secondAxis(0);
      EXPECT_NEAR(std::abs(nz), 1.0, kTolerance);
    } else if (c.shown == Shown::FullCircle) {
      ASSERT_EQ(x->type, type::kCircle);
      ASSERT_GE(g.size(), CircleRecord::kCount);
      CircleRecord r;
      std::copy_n(g.begin(), CircleRecord::kCount, r.values.begin());
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.centre()[i], (Triple{50, 30, 40})[i], 1e-6);
      EXPECT_NEAR(r.radius(), 10.0, kTolerance);
      EXPECT_NEAR(std::abs(r.normal()[2]), 1.0, kTolerance);
      EXPECT_EQ(r.startAngle(), 0.0);
      EXPECT_EQ(r.endAngle(), 360.0);
    } else {
      ASSERT_EQ(x->type, type::kLine);
      const LineRecord want = fx::lineRecord(0, 40, {0, 0, 1}, {50, 30, 0});
      ASSERT_GE(g.size(), LineRecord::kCount);
      for (std::size_t k = 1; k <= LineRecord::kCount; ++k)
        EXPECT_NEAR(g[k - 1], want.value(k), kTolerance) << "value " << k;
    }
  }

  fx::HoleFeatures h;
  Id element = 0;
  Id tolerance = 0;
};

TEST_P(DisplayElement, StandsForTheElement) {
  markLedger();
  markModel();
  std::int32_t shown = -1, err = -1;
  ASSERT_EQ(call(shown, err), 0);
  EXPECT_EQ(err, 0);
  expectShown(shown);
  if (temporary(shown)) m().erase(shown);
  expectBalanced("nothing but the display element was left");
  expectModelUnchanged();
}

// Whatever stands for the element, made or found, the temporary mode the routine asked for ends
// with it: the host's next point is not temporary.
TEST_P(DisplayElement, LeavesNoTemporaryModePending) {
  std::int32_t shown = -1, err = -1;
  ASSERT_EQ(call(shown, err), 0);
  const double xyz[3] = {1, 2, 3};
  const std::int32_t asFlagged = 0;
  std::int32_t point = 0;
  ASSERT_EQ(minihost::svc::gcwtpt(kModel, asFlagged, xyz, point, err), 0);
  EXPECT_FALSE(temporary(point));
}

// Every call failed in turn, under the codes 2 (not in its pass set), 7 (in it) and 198 (an
// allocation failure): no display element is left.
TEST_P(DisplayElement, FaultSweep) {
  for (const std::int32_t code : {2, 7, 198}) {
    SCOPED_TRACE(code);
    const std::int32_t want = code == 7 ? 7 : code == 198 ? 36 : 18100;
    std::int32_t shown = 0;
    bool made = false;
    sweepFaults(host(), {.routine = "t3gxtel",
                         .call =
                             [&](std::int32_t& err) {
                               const int status = call(shown, err);
                               made = temporary(shown);
                               return status;
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t err) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(err, want) << p;
                               EXPECT_EQ(shown, 0) << p;
                             },
                         .code = code,
                         .handed =
                             [&] {
                               return Handed{{}, {}, {made ? shown : 0}};
                             }});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayElement, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reference whose tolerance type is to be read needs its tolerance: without one the record
// reader refuses, and the routine reports its internal error.
class DisplayElementOfAReference : public HostTest {};

TEST_F(DisplayElementOfAReference, WithoutItsToleranceFails) {
  const fx::HoleFeatures h = fx::addHoleFeatures(host());
  markLedger();
  std::int32_t shown = -1, err = 0;
  const Id none = 0;
  const std::int32_t unknown = 0;
  EXPECT_EQ(module().call<exp::T3GXTEL>(kModel, h.topReference, none, unknown, shown, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(shown, 0);
  expectBalanced();
}

}  // namespace
}  // namespace gdt::test
