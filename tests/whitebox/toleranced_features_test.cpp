// The toleranced features of a tolerance (t3gxsts) on the hole part: which elements stand for
// each feature, in stack mode and in single-element mode, and what a failure leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "annotation_geometry/annotation_geometry.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;
// The mode word decides what the feature outputs of t3gxsts mean: in stack mode they are stack
// handles the caller must free, in single-element mode they are element ids with nothing to free.
constexpr std::int32_t kStackMode = 0, kSingleMode = 1;
// The type words most cases expect: kFace where a feature was resolved down to geometry, kWhole
// where a tolerancing element is handed on itself.
constexpr std::int32_t kFace = type::kSolidFace, kWhole = type::kTolerancing;

// The elements a case names: the hole part's, and the owner and one more element a case makes.
enum class N : std::uint8_t {
  // Looks up as 0, so an association left at None states that the output must be 0.
  None,
  HoleFace,
  SideFace,
  OppositeFace,
  HoleOwner,
  SideOwner,
  OppositeOwner,
  Ttrs,   // over the hole and the side owners
  Width,  // a TTRS over the side and the opposite owners
  Made,   // the owner a case makes
  Extra,  // another element a case makes
  Same,   // in single-element mode: the first of the items
};

// Holds the model by reference, so it must not outlive the host. A case's prepare function fills
// `made` and alters the model through it, and the expectations then read names back through
// operator[].
struct Scene {
  minihost::model::Model& m;
  fx::HolePart p;
  std::map<N, Id> made;

  // Names are resolved when asked for, not when the case table is built. Made and Extra are
  // therefore 0 until prepare has run, and every lookup for an expectation has to come after it.
  Id operator[](N n) const {
    switch (n) {
      case N::HoleFace: return p.holeFace;
      case N::SideFace: return p.sideFace;
      case N::OppositeFace: return p.oppositeFace;
      case N::HoleOwner: return p.holeOwner;
      case N::SideOwner: return p.sideOwner;
      case N::OppositeOwner: return p.oppositeOwner;
      case N::Ttrs: return p.ttrs;
      case N::Width: return p.width;
      case N::Made:
      // The lookup is const, so it cannot use the inserting operator of the map, and at() throws
      // on a missing key; the count test turns an element not made yet into 0.
      case N::Extra: return made.count(n) ? made.at(n) : 0;
      case N::None:
      case N::Same: return 0;
    }
    // Every enumerator returns above; this covers a value outside the enumeration, so that the
    // function has a result on all paths.
    return 0;
  }
  // Files the new owner under N::Made and replaces an earlier one. A case that nests two made
  // elements must keep the inner one under N::Extra and call this for the outer one.
  Id owner(std::int32_t kind, std::vector<Id> over) {
    return made[N::Made] = fx::addOwner(m, kind, std::move(over), p.set);
  }
  // A pattern over the hole and the side owners whose related elements are the side owner, then
  // the hole owner, and which hands on the opposite owner.
  Id pattern() {
    // The related list runs opposite to the components, so the order of a result tells which list
    // it came from: side before hole means the related elements. The pattern is only returned; the
    // case decides whether it becomes Made or Extra.
    const Id e = fx::addOwner(m, kind::kPatt, {p.holeOwner, p.sideOwner}, p.set);
    fx::setRelatedList(m, e, {p.sideOwner, p.holeOwner});
    fx::setRelatedElement(m, e, p.oppositeOwner);
    return e;
  }
  // The name must already resolve to an element, so a case calls owner() before it classifies
  // N::Made. Fields not set here keep the defaults of Classification.
  void classifyAs(N n, std::int32_t featureClass, std::int32_t featureCode, std::int32_t count) {
    minihost::model::Classification c;
    c.featureClass = featureClass;
    c.featureCode = featureCode;
    c.count = count;
    m.setClassification((*this)[n], c);
  }
};

// What one feature comes back as.
struct Want {
  // Order matters, as the ids are compared as a sequence. A default Want expects count 0, type
  // word 0 and association 0, which is how a case says there is no second feature.
  std::vector<N> items;  // the stack's items; in single-element mode the first is the element
  std::int32_t typeWord = 0;
  N association = N::None;
  // Needed where the two modes answer differently. The skin case expects the skin itself in the
  // stack, but its first face as the single element.
  N single = N::Same;  // the element in single-element mode, when not the first item
};

// One row of the table, run in stack mode, in single-element mode and under the fault sweep. The
// type word and the association are expected to be the same in both modes; only the feature and
// its count differ.
struct Case {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; all they need must come
  // through the Scene.
  void (*prepare)(Scene&);
  N owner;
  std::int32_t type;
  std::int32_t answer;  // PointedSetAnswer
  Want first;
  Want second = {};
  bool emptySecond = false;  // stack mode: feature 2 an empty stack rather than none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void nothing(Scene&) {}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. An owner, a type and an answer are the inputs; the Want values after them are
// features 1 and 2.
const Case kCases[] = {
    {"AFormOnASingGivesItsFaces",
     nothing,
     N::HoleOwner,
     kTypeForm,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"UnderAnswer1AnAssociationGivesItsGeometricElements",
     [](Scene& s) { s.m.setComponents(s.p.holeOwner, 0, {s.p.sideFace}); },
     N::HoleOwner,
     kTypeForm,
     1,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"UnderAnswer0ItsKey0Components",
     [](Scene& s) { s.m.setComponents(s.p.holeOwner, 0, {s.p.sideFace}); },
     N::HoleOwner,
     kTypeForm,
     0,
     {{N::SideFace}, kFace, N::HoleOwner}},
    {"ASizeOnATtrsGivesTheGeometryOfItsTwoSides",
     [](Scene& s) { s.m.setComponents(s.p.holeOwner, 0, {s.p.oppositeFace}); },
     N::Ttrs,
     kTypeSize,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner},
     {{N::SideFace}, kFace, N::SideOwner}},
    // The width's classification would resolve it alone (no components, code 222): as a side it is
    // handed on whole without that test.
    {"ATtrsSideIsHandedOnWhole",
     [](Scene& s) {
       s.classifyAs(N::Width, 2, 222, 0);
       // The order of the sides decides which feature each becomes: the width comes first here and
       // is expected as feature 1, the hole owner as feature 2.
       s.owner(kind::kTtrs, {s.p.width, s.p.holeOwner});
     },
     N::Made,
     kTypeSize,
     0,
     {{N::Width}, kWhole},
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"ATtrsSecondSideIsHandedOnWhole",
     [](Scene& s) {
       s.classifyAs(N::Width, 2, 222, 0);
       // The same two sides swapped, so the whole width must now come back as feature 2 and the
       // resolved hole face as feature 1.
       s.owner(kind::kTtrs, {s.p.holeOwner, s.p.width});
     },
     N::Made,
     kTypeSize,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner},
     {{N::Width}, kWhole}},
    {"ALocationTakesItem1OfThePointedSet",
     nothing,
     N::Ttrs,
     kTypeLocation,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"AOneItemPointedSetGivesNoSecondFeature",
     [](Scene& s) { s.owner(kind::kTtrs, {s.p.holeOwner}); },
     N::Made,
     kTypeSize,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner},
     {},
     true},
    {"ATypeOutside1To6TakesTheTwoFeatures",
     nothing,
     N::Ttrs,
     7,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner},
     {{N::SideFace}, kFace, N::SideOwner},
     false},
    // A TTRS feature alone: its count word and FeatureCode decide.
    {"ATtrsWithTwoComponentsUnderAFormIsResolved",
     [](Scene& s) { s.classifyAs(N::Width, 2, 222, 2); },
     N::Width,
     kTypeForm,
     0,
     {{N::SideFace}, kFace, N::SideOwner}},
    {"ATtrsWithTwoComponentsUnderADatumIsWhole",
     [](Scene& s) { s.classifyAs(N::Width, 2, 222, 2); },
     N::Width,
     kTypeDatum,
     0,
     {{N::Width}, kWhole}},
    {"ATtrsWithOneComponentIsWhole",
     [](Scene& s) { s.classifyAs(N::Width, 2, 222, 1); },
     N::Width,
     kTypeForm,
     0,
     {{N::Width}, kWhole}},
    {"ATtrsWithoutComponentsUnder220IsWhole",
     [](Scene& s) { s.classifyAs(N::Width, 2, 220, 0); },
     N::Width,
     kTypeForm,
     0,
     {{N::Width}, kWhole}},
    {"ATtrsWithoutComponentsUnder223IsWhole",
     [](Scene& s) { s.classifyAs(N::Width, 2, 223, 0); },
     N::Width,
     kTypeForm,
     0,
     {{N::Width}, kWhole}},
    {"ATtrsWithoutComponentsUnderAnotherCodeIsResolved",
     [](Scene& s) { s.classifyAs(N::Width, 2, 222, 0); },
     N::Width,
     kTypeForm,
     1,
     {{N::SideFace}, kFace, N::SideOwner}},
    // A profile.
    {"ACylindricalProfileGivesItsKey1Components",
     [](Scene& s) {
       // The profile must exist before the next line classifies it. Class 3 under answer 1 is
       // expected to give both owners themselves; the same profile with class 2 further down gives
       // only the hole face.
       s.owner(kind::kProf, {s.p.holeOwner, s.p.sideOwner});
       s.classifyAs(N::Made, 3, 0, 0);
     },
     N::Made,
     kTypeForm,
     1,
     {{N::HoleOwner, N::SideOwner}, kWhole}},
    {"ACylindricalProfileUnderADatumGivesItsKey1Components",
     [](Scene& s) {
       s.owner(kind::kProf, {s.p.holeOwner, s.p.sideOwner});
       s.classifyAs(N::Made, 3, 0, 0);
     },
     N::Made,
     kTypeDatum,
     1,
     {{N::HoleOwner, N::SideOwner}, kWhole}},
    {"ACylindricalProfileUnderALocationGivesItsKey1Components",
     [](Scene& s) {
       // The profile goes under Extra because the TTRS over it becomes Made. A location takes item
       // 1 of the TTRS, so the profile is what gets resolved and the opposite owner must not show
       // up in the result.
       s.made[N::Extra] = fx::addOwner(s.m, kind::kProf, {s.p.holeOwner, s.p.sideOwner}, s.p.set);
       s.classifyAs(N::Extra, 3, 0, 0);
       s.owner(kind::kTtrs, {s.made[N::Extra], s.p.oppositeOwner});
     },
     N::Made,
     kTypeLocation,
     1,
     {{N::HoleOwner, N::SideOwner}, kWhole}},
    {"ACylindricalProfileUnderAnswer2IsResolvedThroughItsFirstSide",
     [](Scene& s) {
       // The same profile and class as in the cylindrical form case; only the answer differs, 2
       // instead of 1, and that alone turns the two owners into the one hole face.
       s.owner(kind::kProf, {s.p.holeOwner, s.p.sideOwner});
       s.classifyAs(N::Made, 3, 0, 0);
     },
     N::Made,
     kTypeForm,
     2,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"AProfileUnderAnswer0TakesItsOwnKey0Components",
     [](Scene& s) {
       // Under answer 0 both components contribute a face, hole then side, while the association
       // names only the first of them, the hole owner.
       s.owner(kind::kProf, {s.p.holeOwner, s.p.sideOwner});
       s.classifyAs(N::Made, 3, 0, 0);
     },
     N::Made,
     kTypeForm,
     0,
     {{N::HoleFace, N::SideFace}, kFace, N::HoleOwner}},
    {"AProfileOfAnotherClassIsResolvedThroughItsFirstSide",
     [](Scene& s) {
       s.owner(kind::kProf, {s.p.holeOwner, s.p.sideOwner});
       s.classifyAs(N::Made, 2, 0, 0);
     },
     N::Made,
     kTypeForm,
     1,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"AProfileUnderASizeIsResolvedThroughItsFirstSide",
     [](Scene& s) {
       // Differs from the cylindrical form case only in the type, which shows that class 3 and
       // answer 1 are not enough under a size.
       s.owner(kind::kProf, {s.p.holeOwner, s.p.sideOwner});
       s.classifyAs(N::Made, 3, 0, 0);
     },
     N::Made,
     kTypeSize,
     1,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    // As feature 2 a profile's key-0 components are its first side's, never its own.
    {"AProfileAsFeature2TakesTheKey0ComponentsOfItsFirstSide",
     [](Scene& s) {
       // The profile covers the side and the opposite owners. Were its own key-0 components taken,
       // as for feature 1 under answer 0, both faces would come back; the case expects the side
       // face alone.
       s.made[N::Extra] =
           fx::addOwner(s.m, kind::kProf, {s.p.sideOwner, s.p.oppositeOwner}, s.p.set);
       s.owner(kind::kTtrs, {s.p.holeOwner, s.made[N::Extra]});
     },
     N::Made,
     7,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner},
     {{N::SideFace}, kFace, N::SideOwner}},
    // A pattern with related elements.
    {"ASizeOnAPatternGivesItsRelatedElementsAsSings",
     [](Scene& s) { s.made[N::Made] = s.pattern(); },
     N::Made,
     kTypeSize,
     0,
     {{N::SideFace}, kFace, N::SideOwner},
     {{N::HoleFace}, kFace, N::HoleOwner}},
    {"APatternsRelatedTtrssAreResolvedAsSings",
     [](Scene& s) {
       // The related elements are the width and the TTRS, unlike the components, so the source of
       // the result is plain. Each one gives the faces of both its sides, side and opposite, then
       // hole and side, and is itself the association.
       s.owner(kind::kPatt, {s.p.holeOwner, s.p.sideOwner});
       fx::setRelatedList(s.m, s.made[N::Made], {s.p.width, s.p.ttrs});
     },
     N::Made,
     kTypeSize,
     0,
     {{N::SideFace, N::OppositeFace}, kFace, N::Width},
     {{N::HoleFace, N::SideFace}, kFace, N::Ttrs}},
    {"AFormOnAPatternWithRelatedElementsHandsThemOnWhole",
     [](Scene& s) { s.made[N::Made] = s.pattern(); },
     N::Made,
     kTypeForm,
     0,
     {{N::SideOwner, N::HoleOwner}, kWhole, N::None, N::OppositeOwner}},
    {"ALocationPromotesAPatternItemTo30",
     [](Scene& s) {
       // The pattern is item 1 of the TTRS made next. The expected feature equals that of a form
       // put directly on the pattern: both related owners whole, and the opposite owner as the
       // single element.
       s.made[N::Extra] = s.pattern();
       s.owner(kind::kTtrs, {s.made[N::Extra], s.p.holeOwner});
     },
     N::Made,
     kTypeLocation,
     0,
     {{N::SideOwner, N::HoleOwner}, kWhole, N::None, N::OppositeOwner}},
    {"APatternWithoutRelatedElementsIsOneFeature",
     [](Scene& s) {
       // No related list is set, so even a size yields just one feature, the face of the first
       // component; compare the case with related elements, which fills both.
       s.owner(kind::kPatt, {s.p.holeOwner, s.p.sideOwner});
     },
     N::Made,
     kTypeSize,
     0,
     {{N::HoleFace}, kFace, N::HoleOwner}},
    // Type words.
    {"ATypeWord40IsReportedAs130",
     [](Scene& s) {
       // Created directly in the model with the old tolerancing type, yet the case expects the
       // type word kTolerancing.
       s.made[N::Extra] = s.m.create(type::kTolerancingOld, 1);
       s.m.setComponents(s.p.holeOwner, 0, {s.made[N::Extra]});
     },
     N::HoleOwner,
     kTypeForm,
     0,
     {{N::Extra}, kWhole, N::HoleOwner}},
    {"AFeatureWithoutElementsHasTypeWord0",
     [](Scene& s) { s.m.setComponents(s.p.holeOwner, 0, {}); },
     N::HoleOwner,
     kTypeForm,
     0,
     {{}, 0, N::HoleOwner}},
    {"ASkinStandsForItsFirstFaceInSingleMode",
     [](Scene& s) {
       // The type word stays that of the skin in both modes, although in single-element mode the
       // element returned is the side face.
       s.made[N::Extra] = fx::addSkin(s.m, {s.p.sideFace, s.p.oppositeFace});
       s.m.setComponents(s.p.holeOwner, 0, {s.made[N::Extra]});
     },
     N::HoleOwner,
     kTypeForm,
     0,
     {{N::Extra}, type::kSkin, N::HoleOwner, N::SideFace}},
};

// The outputs of one call, all poisoned first.
struct Out {
  // The value -1 is neither a valid count nor the 0 of an unused output, so an output the routine
  // forgets to write fails its comparison.
  std::int32_t count1 = -1, feature1 = -1, type1 = -1, association1 = -1;
  std::int32_t count2 = -1, feature2 = -1, type2 = -1, association2 = -1;
};

class TolerancedFeatures : public HostTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Scene has a reference member and so cannot be default-constructed or assigned again; the
    // pointer lets it be built here, once the base fixture is set up.
    scene = std::make_unique<Scene>(Scene{host().model(), fx::addHolePart(host()), {}});
  }

  int call(Id owner, std::int32_t type, std::int32_t answer, std::int32_t mode, Out& o,
           std::int32_t& err) {
    return t3gxsts(kModel, owner, type, answer, mode, o.count1, o.feature1, o.type1, o.association1,
                   o.count2, o.feature2, o.type2, o.association2, err);
  }

  // Must run after prepare, or Made and Extra turn into 0.
  std::vector<Id> ids(const std::vector<N>& names) const {
    std::vector<Id> out;
    for (N n : names) out.push_back((*scene)[n]);
    return out;
  }

  // Checks one returned stack and takes its items. The count output and the number of items are
  // checked separately, so a count that disagrees with its stack is noticed.
  void expectStack(std::int32_t count, std::int32_t& stack, const Want& w, bool empty,
                   const char* which) {
    SCOPED_TRACE(which);
    const std::vector<Id> want = ids(w.items);
    EXPECT_EQ(count, static_cast<std::int32_t>(want.size()));
    // Count 0 can come with two handles. For a pointed set of one item, feature 2 must be an empty
    // stack with a handle other than 0; for a form on a SING it must be handle 0.
    if (want.empty()) {
      EXPECT_EQ(stack != 0, empty) << "an empty stack, or none";
    }
    EXPECT_EQ(takeIds(host(), stack), want);
  }

  // In single-element mode the count is 1 or 0, never the number of items: for a profile expected
  // as hole owner and side owner, the element is the hole owner and the count 1.
  void expectElement(std::int32_t count, std::int32_t element, const Want& w, const char* which) {
    SCOPED_TRACE(which);
    const Id want = w.single != N::Same ? (*scene)[w.single]
                                        : (w.items.empty() ? 0 : (*scene)[w.items.front()]);
    EXPECT_EQ(element, want);
    EXPECT_EQ(count, want != 0 ? 1 : 0);
  }

  void expectWords(const Out& o, const Case& c) {
    EXPECT_EQ(o.type1, c.first.typeWord);
    EXPECT_EQ(o.association1, (*scene)[c.first.association]);
    EXPECT_EQ(o.type2, c.second.typeWord);
    EXPECT_EQ(o.association2, (*scene)[c.second.association]);
  }

  std::unique_ptr<Scene> scene;
};

TEST_P(TolerancedFeatures, InStackMode) {
  const Case& c = GetParam();
  c.prepare(*scene);
  // The marks are set after prepare, so that the elements a case makes are not taken for changes
  // by the routine.
  markLedger();
  markModel();
  Out o;
  std::int32_t err = -1;
  // Fatal on purpose: after a failure the handles are not worth following.
  ASSERT_EQ(call((*scene)[c.owner], c.type, c.answer, kStackMode, o, err), 0);
  EXPECT_EQ(err, 0);
  expectWords(o, c);
  expectStack(o.count1, o.feature1, c.first, false, "feature 1");
  expectStack(o.count2, o.feature2, c.second, c.emptySecond, "feature 2");
  // Holds only once both stacks have been taken above; called earlier it would count the caller's
  // own stacks as left over.
  expectBalanced("the caller's stacks released");
  expectModelUnchanged();
}

TEST_P(TolerancedFeatures, InSingleElementMode) {
  const Case& c = GetParam();
  c.prepare(*scene);
  markLedger();
  Out o;
  std::int32_t err = -1;
  ASSERT_EQ(call((*scene)[c.owner], c.type, c.answer, kSingleMode, o, err), 0);
  EXPECT_EQ(err, 0);
  expectWords(o, c);
  expectElement(o.count1, o.feature1, c.first, "feature 1");
  expectElement(o.count2, o.feature2, c.second, "feature 2");
  // Nothing is freed before this check, because single-element mode returns ids; any stack the
  // routine used inside must already be gone.
  expectBalanced("no stack left");
}

// Every call failed in turn: its code passes unchanged (198 is no allocation failure here),
// every stack is released and every output is 0.
TEST_P(TolerancedFeatures, FaultSweep) {
  const Case& c = GetParam();
  // Prepared once for both modes and for all runs of the sweep, with no reset between them. That
  // relies on t3gxsts leaving the model unchanged, which the stack mode test checks.
  c.prepare(*scene);
  for (const std::int32_t mode : {kStackMode, kSingleMode}) {
    SCOPED_TRACE(mode == kStackMode ? "stack mode" : "single-element mode");
    Out o;
    sweepFaults(host(), {.routine = "t3gxsts",
                         .call =
                             [&](std::int32_t& err) {
                               // Poisoned again for each run. Otherwise the zeros of an earlier
                               // failed run would hide an output that this run did not clear.
                               o = {};
                               return call((*scene)[c.owner], c.type, c.answer, mode, o, err);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t err) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(err, 198) << p;
                               // The bitwise or is 0 only when all four words are 0; a single
                               // output still at -1 makes the whole -1.
                               EXPECT_EQ(o.count1 | o.feature1 | o.type1 | o.association1, 0) << p;
                               EXPECT_EQ(o.count2 | o.feature2 | o.type2 | o.association2, 0) << p;
                             },
                         .code = 198,
                         .handed =
                             [&] {
                               // Here the feature outputs are element ids, so they must not be
                               // given to the sweep as stacks to free.
                               if (mode != kStackMode) return Handed{};
                               return Handed{{o.feature1, o.feature2}, {}, {}};
                             }});
  }
}

// The generator uses the case name as the test's suffix, so a failing row can be picked out with a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, TolerancedFeatures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HolePartFeatures : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addHolePart(host());
  }
  int call(Id owner, std::int32_t type, std::int32_t mode, Out& o, std::int32_t& err) {
    // The answer is fixed at 0 here; tests that need another answer call t3gxsts directly.
    return t3gxsts(kModel, owner, type, 0, mode, o.count1, o.feature1, o.type1, o.association1,
                   o.count2, o.feature2, o.type2, o.association2, err);
  }
  fx::HolePart part;
};

// An element replaced by the first of no components is 0: the next call on it fails with the
// host's code, passed on.
TEST_F(HolePartFeatures, AnElementWithoutSidesFailsWithTheHostsCode) {
  minihost::model::Classification c;
  // A count of 2 under a form sends the width down the path that resolves it through its sides, as
  // in the two-component case of the table; the empty key-1 list then leaves it no first side.
  c.count = 2;
  host().model().setClassification(part.width, c);
  host().model().setComponents(part.width, 1, {});
  markLedger();
  Out o;
  std::int32_t err = 0;
  EXPECT_EQ(call(part.width, kTypeForm, kStackMode, o, err), 1);
  EXPECT_EQ(err, 3);
  // The output was poisoned with -1, so 0 shows that the error exit cleared it. Nothing is taken
  // before the balance check, as the failed call must free its own stacks.
  EXPECT_EQ(o.feature1, 0);
  expectBalanced();
}

// The list of an association's geometric elements is taken once: one gusinf gives its count and
// checks its items, in either mode.
TEST_F(HolePartFeatures, TheGeometricElementsAreReceivedOnce) {
  for (const std::int32_t mode : {kStackMode, kSingleMode}) {
    SCOPED_TRACE(mode == kStackMode ? "stack mode" : "single-element mode");
    markLedger();
    // Remembers where the log stands, so that calls made by the setup or by the previous mode are
    // not counted.
    const std::size_t from = log().calls().size();
    Out o;
    std::int32_t err = -1;
    ASSERT_EQ(t3gxsts(kModel, part.holeOwner, kTypeForm, 1, mode, o.count1, o.feature1, o.type1,
                      o.association1, o.count2, o.feature2, o.type2, o.association2, err),
              0);
    std::int32_t geometric = 0, received = 0;
    // Counted before the result is taken below, which keeps any calls made by takeIds out of the
    // totals.
    for (std::size_t i = from; i < log().calls().size(); ++i) {
      geometric += log().calls()[i].service == "gt3weg" ? 1 : 0;
      received += log().calls()[i].service == "gusinf" ? 1 : 0;
    }
    EXPECT_EQ(geometric, 1);
    EXPECT_EQ(received, 1);
    if (mode == kStackMode) {
      EXPECT_EQ(takeIds(host(), o.feature1), std::vector<Id>{part.holeFace});
    } else {
      EXPECT_EQ(o.feature1, part.holeFace);
    }
    expectBalanced();
  }
}

// A failure without a code, and a release that fails on the error exit, are reported as 4 with
// the ErrorContext counts cleared.
TEST_F(HolePartFeatures, ACode0AtTheExitIsReportedAs4) {
  struct Fault {
    const char* what;
    const char* service;
    std::int32_t code;
    bool releasesFail;
  };
  // In the first round the failing call carries code 0, in the second gusrea fails with 2 and the
  // release fails too. Both must end as 4, so the 2 is not passed on.
  for (const Fault& fault : {Fault{"a call failed without a code", "gt3xsa", 0, false},
                             Fault{"a release refused on the exit", "gusrea", 2, true}}) {
    SCOPED_TRACE(fault.what);
    // Drops what the previous round planned, so each round meets only its own faults.
    host().faults().clear();
    host().faults().failCall(fault.service, 1, fault.code);
    if (fault.releasesFail) host().faults().failCall("gusend", 1, 2, true);
    // Any value other than 0 would do; it makes the clearing checked below visible.
    ec().intCount = ec().realCount = ec().textCount = 5;
    Out o;
    std::int32_t err = 0;
    EXPECT_EQ(call(part.holeOwner, kTypeForm, kSingleMode, o, err), 1);
    EXPECT_EQ(err, 4);
    const minihost::testing::ErrorReport* r = log().last("asftier");
    // Fatal, because the report is dereferenced next.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, 4);
    EXPECT_EQ(lastMessage(), "AUCUN");
    EXPECT_EQ(ec().intCount, 0);
    EXPECT_EQ(ec().realCount, 0);
    EXPECT_EQ(ec().textCount, 0);
    EXPECT_EQ(o.feature1, 0);
  }
  host().faults().clear();
}

// The owners of the two-hole part as the classification derives them: its TTRS and its pattern
// under a size tolerance give the two hole faces, its profile over two cylinders its two owners.
TEST_F(HolePartFeatures, TheTwoHolePartsOwners) {
  const fx::TwoHolePart two = fx::addTwoHolePart(host());
  // Without related elements a pattern under a size gives one feature only; this list is what lets
  // it fill both.
  fx::setRelatedList(host().model(), two.pattern, {two.holeOwners[0], two.holeOwners[1]});
  struct Two {
    const char* what;
    Id owner;
    std::int32_t type, answer;
    std::vector<Id> first, second;
  };
  const Two cases[] = {
      {"the TTRS", two.ttrs, kTypeSize, 0, {two.holeFaces[0]}, {two.holeFaces[1]}},
      {"the pattern", two.pattern, kTypeSize, 0, {two.holeFaces[0]}, {two.holeFaces[1]}},
      {"the profile", two.profile, kTypeForm, 1, {two.holeOwners[0], two.holeOwners[1]}, {}},
  };
  for (const Two& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    Out o;
    std::int32_t err = -1;
    ASSERT_EQ(t3gxsts(kModel, c.owner, c.type, c.answer, kStackMode, o.count1, o.feature1, o.type1,
                      o.association1, o.count2, o.feature2, o.type2, o.association2, err),
              0);
    // Both stacks are taken in every row, also where no second feature is expected, before the
    // balance is checked.
    EXPECT_EQ(takeIds(host(), o.feature1), c.first);
    EXPECT_EQ(takeIds(host(), o.feature2), c.second);
    expectBalanced();
  }
}

}  // namespace
}  // namespace gdt::test
