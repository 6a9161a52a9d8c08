// The entries of the support geometry (t3gxsg1, t3gxsg2, t3gxsg3) on the hole part, the two-hole
// part and the cone part: the classification written back and used again, mode 2's size
// tolerance on the first feature with its view test, and a datum target in modes 2 and 3.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "annotation_geometry/support_geometry.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/support_fixtures.hpp"
#include "support/case_name.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/support_sweep.hpp"

namespace gdt::test {
namespace {

using supports::Out;
using supports::Words;

constexpr std::int32_t kBadArgument = 18151;
constexpr std::int32_t kInternal = 18100;
constexpr std::int32_t kNotClassified = -1;
constexpr std::int32_t kCircleNotSought = 2;

// The top view (normal +z) turned by `angle` about the x axis: its normal then makes that angle
// with the hole's axis.
ViewAxisFrame topViewTurned(double angle) {
  return fx::frameOf({0, 0, 40}, {1, 0, 0}, {0, std::cos(angle), std::sin(angle)});
}

// A view from the side, its normal +x.
const ViewAxisFrame kSideView = fx::frameOf({100, 0, 0}, {0, 1, 0}, {0, 0, 1});

// A feature record whose direction (values 1..3) is `d`, through the hole's axis at (50, 30, 20).
FeatureRecord lineAlong(const Triple& d) {
  FeatureRecord r;
  for (std::size_t i = 0; i < 3; ++i) r.value(i + 1) = d[i];
  r.value(4) = 50.0;
  r.value(5) = 30.0;
  r.value(6) = 20.0;
  r.value(8) = 40.0;
  return r;
}

class SupportEntries : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  Out sg1(Id tolerance, Words& w, std::int32_t pointedSetAnswer = 0) {
    Out o;
    o.pointedSetAnswer = pointedSetAnswer;
    o.status = t3gxsg1(kModel, tolerance, w.type, w.subtype, w.owner, w.ownerSubtype, w.featureA,
                       w.featureB, o.pointedSetAnswer, o.count, o.supports.data(), o.kinds.data(),
                       o.geometricElements.data(), o.geometry.data(), o.supportKind,
                       o.associations.data(), o.err);
    EXPECT_EQ(host().ledger().geometricSwitch, 0) << "the geometric switch is off";
    return o;
  }
  Out sg2(Id tolerance, Id draftingElement) {
    Out o;
    o.status = t3gxsg2(kModel, tolerance, draftingElement, o.count, o.supports.data(),
                       o.supportKind, o.err);
    EXPECT_EQ(host().ledger().geometricSwitch, 0) << "the geometric switch is off";
    return o;
  }
  Out sg3(Id tolerance, const Words& w = {}, std::int32_t reference = -1,
          std::int32_t pointedSetAnswer = 0) {
    Out o;
    o.reference = reference;
    o.pointedSetAnswer = pointedSetAnswer;
    o.status =
        t3gxsg3(kModel, tolerance, w.type, w.subtype, w.owner, w.ownerSubtype, w.featureA,
                w.featureB, o.reference, o.pointedSetAnswer, o.circleStatus, o.count,
                o.supports.data(), o.display.data(), o.kinds.data(), o.geometricElements.data(),
                o.geometry.data(), o.supportKind, o.associations.data(), o.err);
    EXPECT_EQ(host().ledger().geometricSwitch, 0) << "the geometric switch is off";
    return o;
  }
  // The call succeeded; what it handed out is deleted, and nothing else is left.
  void expectOnlyHanded(const Out& o, const char* what = "") {
    EXPECT_EQ(o.status, 0) << what;
    EXPECT_EQ(o.err, 0) << what;
    for (const Id e : o.handed(m())) m().erase(e);
    expectBalanced(what);
  }
  std::string name() { return std::string(ec().name, 8); }
  std::int32_t calls(const char* service) {
    std::int32_t n = 0;
    for (const minihost::testing::Call& c : log().calls()) n += c.service == service ? 1 : 0;
    return n;
  }
};

// --- the entries ----------------------------------------------------------------------------

// Each entry writes its own name first (a reader or the annotation plane it calls writes its own
// after it): seen here on a call refused before anything is called.
TEST_F(SupportEntries, EachEntryWritesItsOwnNameAndRefusesAMissingArray) {
  Words w;
  Out o;
  EXPECT_EQ(
      t3gxsg1(kModel, 0, w.type, w.subtype, w.owner, w.ownerSubtype, w.featureA, w.featureB,
              o.pointedSetAnswer, o.count, nullptr, o.kinds.data(), o.geometricElements.data(),
              o.geometry.data(), o.supportKind, o.associations.data(), o.err),
      1);
  EXPECT_EQ(o.err, kBadArgument);
  EXPECT_EQ(name(), "T3GXSG1 ");
  EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE");
  EXPECT_EQ(t3gxsg2(kModel, 0, 0, o.count, nullptr, o.supportKind, o.err), 1);
  EXPECT_EQ(o.err, kBadArgument);
  EXPECT_EQ(name(), "T3GXSG2 ");
  EXPECT_EQ(t3gxsg3(kModel, 0, 0, 0, 0, 0, 0, 0, o.reference, o.pointedSetAnswer, o.circleStatus,
                    o.count, o.supports.data(), nullptr, o.kinds.data(), o.geometricElements.data(),
                    o.geometry.data(), o.supportKind, o.associations.data(), o.err),
            1);
  EXPECT_EQ(o.err, kBadArgument);
  EXPECT_EQ(name(), "T3GXSG3 ");
}

// The words t3gxsg1 worked out (before the two sides are ordered) give the same supports when
// handed back; the second call did not classify.
TEST_F(SupportEntries, TheWordsWrittenBackGiveTheSameSupportsAgain) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const Id tolerance = fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1);
  markLedger();
  Words w;
  const Out first = sg1(tolerance, w);
  expectOnlyHanded(first, "first call");
  EXPECT_EQ(w, (Words{kTypeSize, 1, two.ttrs, kind::kTtrs, two.holeOwners[0], two.holeOwners[1]}));
  EXPECT_EQ(first.supportKind, 1);
  EXPECT_EQ(first.pointedSetAnswer, 1);
  Words again = w;
  const Out second = sg1(tolerance, again, first.pointedSetAnswer);
  expectOnlyHanded(second, "second call");
  EXPECT_EQ(again, w) << "not written back when taken from the caller";
  EXPECT_EQ(second.supportKind, kNotClassified);
  EXPECT_EQ(second.count, first.count);
  EXPECT_EQ(second.supports, first.supports);
  EXPECT_EQ(second.kinds, first.kinds);
  EXPECT_EQ(second.geometricElements, first.geometricElements);
  EXPECT_EQ(second.associations, first.associations);
  EXPECT_EQ(second.geometry.values, first.geometry.values);
  EXPECT_EQ(second.pointedSetAnswer, first.pointedSetAnswer);
}

// gt3weg's flag in modes 1 and 3: 1 only for words the caller supplied in mode 3; mode 1, and a
// call that classifies, give 0. The first two calls are t3gxsts's, then steps 8 and 9.
TEST_F(SupportEntries, TheWegFlagByModeAndClassification) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const Id tolerance = fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1);
  const Words supplied{kTypeSize, 1, two.ttrs, kind::kTtrs, two.holeOwners[0], two.holeOwners[1]};
  struct {
    const char* what;
    std::function<Out()> call;
    std::int64_t flag;
  } const cases[] = {
      {"mode 1 supplied",
       [&] {
         Words w = supplied;
         return sg1(tolerance, w, 1);
       },
       0},
      {"mode 1 classifying",
       [&] {
         Words w;
         return sg1(tolerance, w);
       },
       0},
      {"mode 3 supplied", [&] { return sg3(tolerance, supplied, -1, 1); }, 1},
      {"mode 3 classifying", [&] { return sg3(tolerance); }, 0},
  };
  markLedger();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t from = log().calls().size();
    const Out o = c.call();
    expectOnlyHanded(o, c.what);
    EXPECT_EQ(o.geometricElements, o.supports) << "steps 8 and 9 took their first elements";
    EXPECT_EQ(supports::wegFlags(log(), from), (std::vector<std::int64_t>{0, 0, c.flag, c.flag}));
  }
}

// A datum target's words: its type and subtype, its owner, and no subtype or features.
TEST_F(SupportEntries, ADatumTargetsWordsAreWrittenBackWithoutFeatures) {
  const fx::TargetPart t = fx::addTargetPart(host(), fx::TargetRoute::Face);
  markLedger();
  Words w;
  const Out o = sg1(t.tolerance, w);
  EXPECT_EQ(w, (Words{kTypeDatum, 111, t.part.sideOwner, 0, 0, 0}));
  EXPECT_TRUE(temporary(o.supports[0])) << "the point on the face";
  expectOnlyHanded(o);
}

// --- mode 2 ------------------------------------------------------------------------------------

struct ViewCase {
  const char* what;
  ViewAxisFrame view;
  bool drafting;  // a drafting element given
  std::int32_t supportKind;
  Triple axis{};  // the support's direction as gt3xbm2 gives it (0: the line's own, +z)
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.what; }

const ViewCase kViewCases[] = {
    {"the top view looks along the axis", fx::kTopView, true, 6},
    {"the front view looks across it", fx::kFrontView, true, 8},
    {"a view turned just inside the angle", topViewTurned(0.19), true, 6},
    {"a view turned just beyond it", topViewTurned(0.21), true, 8},
    {"no drafting element takes no view", {}, false, 6},
    // Without an association (a SING over a line is none) the support's own direction counts.
    {"the support's direction across the top view", fx::kTopView, true, 8, {1, 0, 0}},
    {"the support's direction along the side view", kSideView, true, 6, {1, 0, 0}},
};

class ViewTest : public SupportEntries, public ::testing::WithParamInterface<ViewCase> {};

// A form tolerance on an axis, taken as a size tolerance of subtype 1 on it: an axial feature whose
// SupportKind the view test gives.
TEST_P(ViewTest, AnAxialFeatureByTheViewNormal) {
  const ViewCase& c = GetParam();
  const fx::AxisOwner a = fx::addAxisOwner(host());
  if (c.axis != Triple{}) {
    ASSERT_TRUE(fx::setFeatureAnswer(m(), a.h.axis, geometric::kLine, lineAlong(c.axis)));
  }
  const Id drafting = c.drafting ? fx::addDraftingElement(m(), c.view) : 0;
  markLedger();
  const Out o = sg2(a.tolerance, drafting);
  expectOnlyHanded(o);
  EXPECT_EQ(o.supportKind, c.supportKind);
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{a.h.axis, 0}));
  EXPECT_EQ(calls("gytudb"), c.drafting ? 1 : 0) << "no view asked of element 0";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewTest, ::testing::ValuesIn(kViewCases), ByWhat{});

// With an association (the hole's owner over its cylinder, axis +z) the view test takes the
// association's axis from gt3xeg, whatever direction the support's half holds. Across the view
// normal its 8 becomes 10 once the section circle is cut across the axis.
const ViewCase kAssociationViewCases[] = {
    {"the top view along the association's axis", fx::kTopView, true, 6},
    {"the side view across it", kSideView, true, 10},
    {"the top view along it, the support's half across", fx::kTopView, true, 6, {1, 0, 0}},
    {"the side view across it, the support's half along", kSideView, true, 10, {1, 0, 0}},
};

class AssociationViewTest : public SupportEntries,
                            public ::testing::WithParamInterface<ViewCase> {};

TEST_P(AssociationViewTest, TheAssociationsAxisByTheViewNormal) {
  const ViewCase& c = GetParam();
  const fx::HolePart p = fx::addHolePart(host());
  if (c.axis != Triple{}) {
    FeatureRecord r = lineAlong(c.axis);
    r.value(7) = 10.0;
    r.value(10) = subkind::kCylinder;
    ASSERT_TRUE(fx::setFeatureAnswer(m(), p.holeFace, geometric::kRevolution, r));
  }
  const Id tolerance = fx::addType2(m(), p.holeOwner, 0, 1, {0, 0}, {0.05});
  const Id drafting = fx::addDraftingElement(m(), c.view);
  markLedger();
  const Out o = sg2(tolerance, drafting);
  expectOnlyHanded(o);
  EXPECT_EQ(o.supportKind, c.supportKind);
  EXPECT_EQ(o.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationViewTest, ::testing::ValuesIn(kAssociationViewCases),
                         ByWhat{});

// Mode 2 takes a pattern (FeatureCase 3) whose replacement case t3grsct gives as 31 as having no
// size: an angle; otherwise a pattern counts at least one size, and another feature without
// size is an angle.
struct PatternCase {
  const char* what;
  std::int32_t featureCase, count, replaced;
  std::int32_t supportKind;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.what; }

const PatternCase kPatternCases[] = {
    {"a pattern replaced by case 31", 3, 1, 31, 3},
    {"a pattern replaced by another case", 3, 1, 30, 6},
    {"a pattern without size, not replaced", 3, 0, 0, 6},
    {"another feature without size", 1, 0, 31, 3},
    {"another feature with a size", 1, 1, 31, 6},
};

class PatternSizes : public SupportEntries, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternSizes, InModeTwo) {
  const PatternCase& c = GetParam();
  const fx::AxisOwner a = fx::addAxisOwner(host());
  ASSERT_TRUE(m().setClassification(
      a.owner,
      {.featureClass = 3, .featureCase = c.featureCase, .featureCode = 330, .count = c.count}));
  ASSERT_TRUE(m().setRefinement(a.owner, {.caseOut = c.replaced}));
  markLedger();
  const Out o = sg2(a.tolerance, 0);
  expectOnlyHanded(o);
  EXPECT_EQ(o.supportKind, c.supportKind);
  EXPECT_EQ(calls("t3grsct"), c.featureCase == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatternSizes, ::testing::ValuesIn(kPatternCases), ByWhat{});

// A feature without a linear size (a cone's count word is -2) is an angle in mode 2.
TEST_F(SupportEntries, ModeTwoTakesAFeatureWithoutSizeAsAnAngle) {
  const fx::RevolutionPart cone = fx::addConePart(host());
  const Id tolerance = fx::addType2(m(), cone.owner, 0, 1, {0, 0}, {0.05});
  const Id drafting = fx::addDraftingElement(m(), fx::kTopView);
  markLedger();
  const Out o = sg2(tolerance, drafting);
  expectOnlyHanded(o);
  EXPECT_EQ(o.supportKind, 3);
}

TEST_F(SupportEntries, ModeTwoRefusesADatumTarget) {
  const fx::TargetPart t = fx::addTargetPart(host(), fx::TargetRoute::Face);
  markLedger();
  markModel();
  const Out o = sg2(t.tolerance, 0);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, kInternal);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(o.supports, (std::array<Id, 2>{0, 0}));
  expectBalanced();
  expectModelUnchanged();
}

// --- mode 3 ------------------------------------------------------------------------------------

// The display pair copies the SupportPair: the one point, handed out once.
TEST_F(SupportEntries, ModeThreeShowsADatumTargetsPoint) {
  const fx::TargetPart t = fx::addTargetPart(host(), fx::TargetRoute::Face);
  markLedger();
  const Out o = sg3(t.tolerance);
  EXPECT_EQ(o.count, 1);
  EXPECT_TRUE(temporary(o.supports[0]));
  EXPECT_EQ(o.display, o.supports);
  EXPECT_EQ(o.circleStatus, kCircleNotSought);
  EXPECT_EQ(o.reference, -1) << "no plane sought";
  EXPECT_EQ(o.handed(m()).size(), 1u);
  expectOnlyHanded(o);
}

// --- fault sweeps ------------------------------------------------------------------------------

class SupportEntriesSweep : public SupportEntries {};

TEST_F(SupportEntriesSweep, WriteBack) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const fx::TargetPart t = fx::addTargetPart(host(), fx::TargetRoute::Made);
  for (const Id tolerance : {fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1), t.tolerance,
                             fx::addType2(m(), two.holeOwners[0], 0, 1, {0, 0}, {0.05})}) {
    SCOPED_TRACE(tolerance);
    supports::sweep(host(), "t3gxsg1", [&, tolerance] {
      Words w;
      return sg1(tolerance, w);
    });
  }
}

TEST_F(SupportEntriesSweep, DisplaySupports) {
  const fx::AxisOwner a = fx::addAxisOwner(host());
  const Id front = fx::addDraftingElement(m(), fx::kFrontView);
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const Id sizes = fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1);
  const Id plane = fx::addType2(m(), a.h.part.sideOwner, 0, 1, {0, 0}, {0.05});
  supports::sweep(host(), "t3gxsg2", [&] { return sg2(a.tolerance, front); });
  supports::sweep(host(), "t3gxsg2", [&] { return sg2(sizes, 0); });
  supports::sweep(host(), "t3gxsg2", [&] { return sg2(plane, front); });
}

TEST_F(SupportEntriesSweep, DisplayPair) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  const Id sizes = fx::addSize(m(), two.ttrs, 0, 1, {}, 0.1, -0.1);
  const Id form = fx::addType2(m(), two.holeOwners[0], 0, 1, {0, 0}, {0.05});
  const fx::TargetPart t = fx::addTargetPart(host(), fx::TargetRoute::Designated);
  for (const Id tolerance : {sizes, form, t.tolerance}) {
    SCOPED_TRACE(tolerance);
    supports::sweep(host(), "t3gxsg3", [&, tolerance] { return sg3(tolerance); });
  }
}

}  // namespace
}  // namespace gdt::test
