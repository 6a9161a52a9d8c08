// The annotation-plane queries GT3XSEE and GT3XOP, called by name: the planes the search keeps,
// the tolerances annotated on them, what each mode adds, the result list passed in or made, and
// the orientation of an annotation with the host's axis mode put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace mtype = minihost::model::type;

constexpr std::int32_t kModeUsed = 1, kModeShown = 2, kModeBoth = 12, kModeOther = 7;
constexpr std::int32_t kKindNamingElement = 12;
constexpr std::int32_t kInternal = 18100, kInvalidArgument = 18151;
constexpr double kTop = 40.0;  // the box's top, where the plane searched lies
const double kHalf = std::sqrt(0.5);

ViewAxisFrame facingUp(double z) { return fx::frameOf({0, 0, z}, {1, 0, 0}, {0, 1, 0}); }
ViewAxisFrame facingDown(double z) { return fx::frameOf({0, 0, z}, {0, 1, 0}, {1, 0, 0}); }
const ViewAxisFrame kSearched = facingUp(kTop);

std::vector<Id> sorted(std::vector<Id> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The box part, a tolerancing set with its status element, and tolerances annotated on planes.
class PlaneQueries : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    tset = fx::addToleranceSet(m(), 100, {});
  }
  minihost::model::Model& m() { return host().model(); }

  // A tolerance annotated on `plane` (0: on none): a SING owner over `elements` (a new shown
  // line when none is given), a type-2 tolerance and its main annotation, a member of `set` (the
  // tolerancing set when 0), linked to the plane by class 0.
  struct Annotated {
    Id plane = 0, owner = 0, annotation = 0;
    std::vector<Id> elements;
  };
  Annotated annotate(Id plane, std::vector<Id> elements = {}, Id set = 0) {
    Annotated a;
    a.plane = plane;
    if (elements.empty()) elements.push_back(m().create(mtype::kLine, 0));
    a.elements = elements;
    a.owner = fx::addOwner(m(), kind::kSing, elements);
    fx::addType2(m(), a.owner, 0, 1, {0, 0}, {0.05});
    a.annotation = onPlane(fx::addMainAnnotation(m(), a.owner, kBaseType2), plane, set);
    return a;
  }
  // An annotation made a member of `set` (the tolerancing set when 0), on `plane` when not 0.
  Id onPlane(Id annotation, Id plane, Id set = 0) {
    m().addToSet(set != 0 ? set : tset.set, annotation);
    if (plane != 0) m().link(annotation, rel::kLinkPlain, plane);
    return annotation;
  }
  void setKind(Id annotation, std::int32_t kind) {
    ASSERT_TRUE(fx::setAnnotationKind(m(), annotation, kind));
  }
  Id newElement(std::int32_t type, bool shown = true) {
    const Id e = m().create(type, 0);
    m().find(e)->shown = shown;
    return e;
  }
  // A face (a plain one, no solid's) with the replacement mark when `marked`, whose edge items
  // are `edges`, each its own edge element unless `withEdgeElements` is false.
  Id faceWithEdges(bool marked, bool shown, const std::vector<Id>& edges,
                   bool withEdgeElements = true) {
    const Id face = newElement(mtype::kFace, shown);
    if (marked) m().setMark(face, rel::kMarkReplacement);
    EXPECT_TRUE(m().setEdges(face, edges));
    for (Id e : edges) {
      if (withEdgeElements) {
        EXPECT_TRUE(m().setEdgeElement(e, e, 0));
      }
    }
    return face;
  }

  // One GT3XSEE call; the list handed back is read, then freed (its handle kept in `list`).
  struct Seen {
    int status = -1;
    std::int32_t err = -1, list = 0, count = 0;
    std::vector<Id> ids;
  };
  Seen see(Id annotation, std::int32_t mode, std::int32_t both = 0,
           const ViewAxisFrame& frame = kSearched, std::int32_t list = 0, std::int32_t count = 0,
           Id set = 0) {
    Seen s;
    s.list = list;
    s.count = count;
    s.status = module().call<exp::GT3XSEE>(kModel, set != 0 ? set : tset.set, annotation,
                                           frame.data(), mode, both, s.list, s.count, s.err);
    s.ids = stackIds(host(), s.list);
    if (s.list != 0 && host().stack(s.list)) host().freeStack(s.list);
    return s;
  }
  // The first element of each annotated tolerance, in order.
  static std::vector<Id> firstElements(const std::vector<const Annotated*>& of) {
    std::vector<Id> out;
    for (const Annotated* a : of) out.push_back(a->elements.front());
    return out;
  }

  fx::BoxPart part;
  fx::ToleranceSet tset;
};

// ---- GT3XSEE: the planes ------------------------------------------------------------------------

// Planes about the box's top, each with a tolerance annotated on it.
class CoplanarSearch : public PlaneQueries {
 protected:
  void SetUp() override {
    PlaneQueries::SetUp();
    same = plane(facingUp(kTop));
    reversed = plane(facingDown(kTop));
    near = plane(facingUp(kTop + 0.005));  // within t2 (0.01)
    far = plane(facingUp(kTop + 0.02));
    tilted = plane(fx::frameOf({0, 0, kTop}, {1, 0, 0}, {0, kHalf, kHalf}));
    top = annotate(part.top);
    bare = m().create(mtype::kSolidFace, 0);  // a face no solid holds: no working element
    annotate(bare);
  }
  Annotated plane(const ViewAxisFrame& frame) { return annotate(fx::addPlaneElement(m(), frame)); }

  Annotated same, reversed, near, far, tilted, top;
  Id bare = 0;
};

TEST_F(CoplanarSearch, KeepsThePlanesThatLieInTheGivenOne) {
  struct Case {
    const char* what;
    std::vector<const Annotated*> planes;  // the set's reference planes, in order
    std::int32_t both;
    std::vector<const Annotated*> kept;
  };
  const std::vector<Case> cases = {
      {"a plane facing the same way drops those facing the other way",
       {&reversed, &same, &tilted},
       0,
       {&same}},
      {"planes facing the other way count when none faces the same way",
       {&reversed, &tilted},
       0,
       {&reversed}},
      {"both orientations: every parallel plane within t2",
       {&reversed, &same, &near},
       1,
       {&same, &reversed, &near}},
      {"a plane within t2 of the given one", {&near}, 0, {&near}},
      {"a parallel plane farther than t2 does not qualify", {&far}, 0, {}},
      {"an oblique plane does not qualify", {&tilted}, 0, {}},
      {"a face of a solid, read through a working element", {&top, &reversed}, 0, {&top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Id> planes;
    for (const Annotated* a : c.planes) planes.push_back(a->plane);
    ASSERT_TRUE(m().setReferencePlanes(tset.set, planes));
    markLedger();
    const Seen s = see(0, kModeShown, c.both);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err, 0);
    EXPECT_EQ(sorted(s.ids), sorted(firstElements(c.kept)));
    EXPECT_EQ(s.count, static_cast<std::int32_t>(c.kept.size()));
    EXPECT_EQ(s.list != 0, !c.kept.empty()) << "no list is made for nothing";
    expectBalanced("no working element or list left");
  }
}

TEST_F(CoplanarSearch, PassesOverAFaceThatGivesNoWorkingElement) {
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {bare, same.plane}));
  markLedger();
  const Seen s = see(0, kModeShown);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.ids, firstElements({&same}));
  EXPECT_EQ(host().pendingError, 0) << "the refusal is forgotten";
  expectBalanced();
}

TEST_F(CoplanarSearch, AnAnnotationWithAPlaneElementLooksOnlyAtThatPlane) {
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {same.plane, near.plane}));
  log().clear();
  const Seen s = see(near.annotation, kModeShown, 1);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.ids, firstElements({&near}));
  EXPECT_EQ(log().count("gt3rpl"), 0) << "no search of coplanar planes";
}

TEST_F(CoplanarSearch, AnAnnotationWithoutAPlaneElementSearchesThePlaneOfItsFrame) {
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {same.plane, reversed.plane}));
  const Id loose = fx::addOtherAnnotation(m());
  ASSERT_TRUE(m().setViewFrame(loose, facingDown(kTop).values));
  const Seen s = see(loose, kModeShown, 0, facingUp(0));
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.ids, firstElements({&reversed})) << "its frame faces down; the argument is not read";
}

// ---- GT3XSEE: the tolerances and what each mode adds -----------------------------------------

TEST_F(PlaneQueries, EachModeAddsItsElements) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  const auto make = [&](std::int32_t type, bool shown = true) {
    const Id e = m().create(type, 0);
    m().find(e)->shown = shown;
    return e;
  };
  const Id line = make(mtype::kLine);
  const Id threadedLine = make(mtype::kLine);
  const Id threadedCircle = make(mtype::kCircle);
  const Id threadedCurve = make(mtype::kCurve);  // only lines and circles are tested for it
  const Id hiddenLine = make(mtype::kLine, false);
  for (Id e : {threadedLine, threadedCircle, threadedCurve}) ASSERT_TRUE(fx::setThreaded(m(), e));
  // Used by the application (a datum target's mark): a point, and the elements of references.
  const Id usedPoint = make(mtype::kPoint);
  const Id linked = make(mtype::kPoint);
  const Id linkedToHidden = make(mtype::kPoint);
  for (Id e : {usedPoint, linked, linkedToHidden}) m().setMark(e, rel::kMarkDatumTarget);
  const Id reference = make(mtype::kReference);
  const Id hiddenReference = make(mtype::kReference, false);
  ASSERT_TRUE(m().setLinkedElements(reference, {linked}));
  ASSERT_TRUE(m().setLinkedElements(hiddenReference, {linkedToHidden}));
  // Faces with the replacement mark: a box face reached through a reference (its four edges
  // from the kernel), and a face whose edges a fixture gives, one of them hidden.
  const Id boxFace = part.faces[2];
  m().setMark(boxFace, rel::kMarkReplacement);
  const Id toBoxFace = make(mtype::kReference);
  ASSERT_TRUE(m().setLinkedElements(toBoxFace, {boxFace}));
  const Id face = make(mtype::kFace);
  m().setMark(face, rel::kMarkReplacement);
  const Id edge = make(mtype::kLine), hiddenEdge = make(mtype::kLine, false);
  ASSERT_TRUE(m().setEdges(face, {edge, hiddenEdge}));
  for (Id e : {edge, hiddenEdge}) ASSERT_TRUE(m().setEdgeElement(e, e, 0));
  const std::vector<Id> boxEdges = host().geometry().edgesOf(boxFace).value;
  ASSERT_EQ(boxEdges.size(), 4u);

  annotate(plane, {line, threadedLine, threadedCircle, threadedCurve, hiddenLine, usedPoint,
                   reference, hiddenReference, toBoxFace, face});
  const std::vector<Id> used{usedPoint, linked, boxFace, face};
  std::vector<Id> shown{line, threadedCurve, edge};
  shown.insert(shown.end(), boxEdges.begin(), boxEdges.end());
  // Mode 12 adds what either mode adds, once.
  std::vector<Id> both = used;
  both.insert(both.end(), shown.begin(), shown.end());
  struct Case {
    const char* what;
    std::int32_t mode;
    std::vector<Id> added;
  };
  for (const Case& c :
       {Case{"mode 1: what the application uses, shown", kModeUsed, used},
        Case{"mode 2: shown lines, curves and edges of marked faces", kModeShown, shown},
        Case{"mode 12: both", kModeBoth, both},
        Case{"another mode adds nothing", kModeOther, {}}}) {
    SCOPED_TRACE(c.what);
    markLedger();
    const Seen s = see(0, c.mode);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(sorted(s.ids), sorted(c.added));
    EXPECT_EQ(s.count, static_cast<std::int32_t>(c.added.size()));
    expectBalanced("the face-edge stacks are released");
  }
}

TEST_F(PlaneQueries, AnotherModeStillRunsThePlaneAndAnnotationSteps) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  annotate(plane);
  log().clear();
  const Seen s = see(0, kModeOther);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.list, 0);
  EXPECT_EQ(log().count("gt3rpl"), 1);
  EXPECT_EQ(log().count("gyratp"), 1);
  EXPECT_EQ(log().count("gt3rcs"), 1);
  EXPECT_EQ(log().count("girvis"), 0);
}

TEST_F(PlaneQueries, TheAnnotationsOfTheSetOnThePlanes) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  const Id other = fx::addPlaneElement(m(), facingUp(kTop + 5));
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane, other}));
  const Annotated on = annotate(plane);
  annotate(other);
  annotate(0);
  annotate(plane, {}, fx::addToleranceSet(m(), 100, {}).set);  // a member of another set
  // A second annotation of the same owner adds nothing again; an annotation that shows no
  // tolerance, and one whose owner is gone (its tolerance cannot be found), are passed over.
  onPlane(fx::addSecondaryAnnotation(m(), on.annotation), plane);
  onPlane(m().create(mtype::kAnnotation, 1), plane);
  const Annotated orphan = annotate(plane);
  m().erase(orphan.owner);
  // A TTR1 stands for the first element of its PointedSet, whose components count.
  const Id firstLine = m().create(mtype::kLine, 0);
  const Id first = fx::addOwner(m(), kind::kSing, {firstLine});
  const Id ttr1 = fx::addOwner(m(), kind::kTtr1, {first, on.owner});
  fx::addType2(m(), ttr1, 0, 1, {0, 0}, {0.1});
  onPlane(fx::addMainAnnotation(m(), ttr1, kBaseType2), plane);
  // An owner with components of its own, one of them concerned already.
  const Id component = m().create(mtype::kLine, 0);
  const Annotated withComponents = annotate(plane);
  ASSERT_TRUE(m().setComponents(withComponents.owner, 1, {component, on.elements[0]}));

  markLedger();
  const Seen s = see(0, kModeShown);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.ids, (std::vector<Id>{on.elements[0], firstLine, component}))
      << "the set's annotations on the planes, in walk order, each element once";
  EXPECT_EQ(host().pendingError, 0) << "the failed owner look-up is forgotten";
  expectBalanced();
}

TEST_F(PlaneQueries, KindTwelveAnnotationsAddOnlyDatumTargets) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  const Id owner = fx::addOwner(m(), kind::kSing, {m().create(mtype::kLine, 0)});
  const Id target = m().create(mtype::kLine, 0);
  const Id gone = m().create(mtype::kLine, 0);
  const Id named = m().create(mtype::kLine, 0);  // an element whose id a modifier holds
  fx::addDatumTarget(m(), owner, 111, 1, target, {2.0});
  fx::addDatumTarget(m(), owner, 112, 1, gone, {2.0});
  m().erase(gone);
  fx::addDatum(m(), owner, kBaseDatum, "A");
  fx::addType2(m(), owner, 0, 1, {named, 0}, {0.05});
  struct Case {
    const char* what;
    std::int32_t number;  // the satellite the annotation shows
    std::vector<Id> added;
  };
  for (const Case& c :
       {Case{"a datum target adds its target element", targetNumber(111, 1), {target}},
        Case{"a datum target whose element is gone adds nothing", targetNumber(112, 1), {}},
        Case{"a datum adds nothing", kBaseDatum, {}},
        Case{"a type-2 tolerance adds nothing, its modifier no element", kBaseType2, {}}}) {
    SCOPED_TRACE(c.what);
    const Id a = onPlane(fx::addMainAnnotation(m(), owner, c.number), plane);
    setKind(a, kKindNamingElement);
    markLedger();
    const Seen s = see(0, kModeBoth);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.ids, c.added);
    expectBalanced();
    m().erase(a);
  }
}

TEST_F(PlaneQueries, ATolerancingElementAmongTheComponentsStandsForItsMembers) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  const Id own = m().create(mtype::kLine, 0);
  const Id member1 = m().create(mtype::kLine, 0), member2 = m().create(mtype::kLine, 0);
  const Id inner = fx::addOwner(m(), kind::kSing, {member1, member2});
  const Annotated outer = annotate(plane);
  ASSERT_TRUE(m().setComponents(outer.owner, 1, {own, inner}));
  markLedger();
  const Seen s = see(0, kModeShown);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.ids, (std::vector<Id>{own, member1, member2})) << "the owner's members, not itself";
  expectBalanced("the member list is released");
}

TEST_F(PlaneQueries, AStatusElementOfSubtypeTwoWalksTheWorkspace) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  const Annotated member = annotate(plane);
  const Annotated outside = annotate(plane, {}, fx::addToleranceSet(m(), 100, {}).set);
  struct Case {
    const char* what;
    std::int32_t subtype;  // of the status element
    const char* walk;
    const char* notWalk;
    std::int32_t steps;  // the walk's calls, its end included
    std::vector<const Annotated*> found;
  };
  for (const Case& c :
       {Case{"subtype 0: the members of the set", 0, "giset1", "gisetl", 2, {&member}},
        Case{"subtype 2: the annotations of the workspace",
             2,
             "gisetl",
             "giset1",
             3,
             {&member, &outside}}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(m().setSubtype(tset.status, c.subtype));
    log().clear();
    markLedger();
    const Seen s = see(0, kModeShown);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.ids, firstElements(c.found));
    EXPECT_EQ(log().count(c.walk), c.steps);
    EXPECT_EQ(log().count(c.notWalk), 0);
    expectBalanced();
  }
}

TEST_F(PlaneQueries, AnOwnerIsReadAgainOnlyAfterAnotherOne) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  // Owners A and B, their first annotations on no plane (walked, passed over).
  const Annotated a = annotate(0), b = annotate(0);
  const Id target = m().create(mtype::kLine, 0);
  fx::addDatumTarget(m(), a.owner, 111, 1, target, {1.0});
  enum class Shown { A, ASecondary, B, ATarget };
  const auto show = [&](Shown what) {
    switch (what) {
      case Shown::A: return onPlane(fx::addMainAnnotation(m(), a.owner, kBaseType2), plane);
      case Shown::ASecondary: return onPlane(fx::addSecondaryAnnotation(m(), a.annotation), plane);
      case Shown::B: return onPlane(fx::addMainAnnotation(m(), b.owner, kBaseType2), plane);
      case Shown::ATarget: {
        const Id t = onPlane(fx::addMainAnnotation(m(), a.owner, targetNumber(111, 1)), plane);
        EXPECT_TRUE(fx::setAnnotationKind(m(), t, kKindNamingElement));
        return t;
      }
    }
    return Id{0};
  };
  struct Case {
    const char* what;
    std::vector<Shown> shown;  // the annotations on the plane, in walk order
    std::int32_t reads;        // gt3rcs calls
  };
  for (const Case& c :
       {Case{"A, A (secondary), B, A", {Shown::A, Shown::ASecondary, Shown::B, Shown::A}, 3},
        Case{"a kind-12 annotation of A between two of A",
             {Shown::A, Shown::ATarget, Shown::A},
             1}}) {
    SCOPED_TRACE(c.what);
    std::vector<Id> made;
    for (Shown w : c.shown) made.push_back(show(w));
    log().clear();
    const Seen s = see(0, kModeShown);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(log().count("gt3rcs"), c.reads);
    for (Id x : made) m().erase(x);
  }
}

TEST_F(PlaneQueries, ModeBranchesThatAddNothing) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  struct Case {
    const char* what;
    std::int32_t mode;
    std::function<std::vector<Id>()> elements;  // what the tolerance concerns
  };
  const std::vector<Case> cases = {
      {"an element the application uses, hidden", kModeBoth,
       [&] {
         const Id p = newElement(mtype::kPoint, false);
         m().setMark(p, rel::kMarkDatumTarget);
         return std::vector<Id>{p};
       }},
      {"a hidden face with the replacement mark, its edges shown", kModeBoth,
       [&] { return std::vector<Id>{faceWithEdges(true, false, {newElement(mtype::kLine)})}; }},
      {"a shown face without the mark, its edges shown", kModeBoth,
       [&] { return std::vector<Id>{faceWithEdges(false, true, {newElement(mtype::kLine)})}; }},
      {"a reference to a face without the mark, with shown edges", kModeBoth,
       [&] {
         const Id r = newElement(mtype::kReference);
         EXPECT_TRUE(
             m().setLinkedElements(r, {faceWithEdges(false, true, {newElement(mtype::kLine)})}));
         return std::vector<Id>{r};
       }},
      // (The marked face itself is one the application uses.)
      {"an edge item the host gives no edge element (flag 1)", kModeShown,
       [&] {
         return std::vector<Id>{faceWithEdges(true, true, {newElement(mtype::kLine)}, false)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Annotated a = annotate(plane, c.elements());
    markLedger();
    const Seen s = see(0, c.mode);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.ids, std::vector<Id>{});
    EXPECT_EQ(s.list, 0);
    expectBalanced();
    m().erase(a.annotation);
  }
}

// ---- GT3XSEE: the result list ---------------------------------------------------------------

TEST_F(PlaneQueries, AListPassedInOrNone) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  const Annotated a = annotate(plane);
  const Id x = m().create(mtype::kLine, 0);
  const fx::ToleranceSet statusless = fx::addToleranceSet(m(), 100, {plane}, {}, false);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  struct Case {
    const char* what;
    Id set;
    std::vector<Id> passed;  // the list passed in; none when empty
    std::int32_t count;
    bool kept;  // the list passed in comes back
    std::vector<Id> after;
  };
  const std::vector<Case> cases = {
      {"no status element: a list of count 1 comes back unchanged",
       statusless.set,
       {x},
       1,
       true,
       {x}},
      {"no status element: a list of count 0 is released", statusless.set, {x}, 0, false, {}},
      {"no status element: no list is made", statusless.set, {}, 0, false, {}},
      {"a list passed in keeps its items and takes the new ones",
       tset.set,
       {x},
       1,
       true,
       {x, a.elements[0]}},
      {"an element present already is not added again",
       tset.set,
       {a.elements[0]},
       1,
       true,
       {a.elements[0]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    const std::int32_t passed = c.passed.empty() ? 0 : stackOf(host(), c.passed);
    const Seen s = see(0, kModeShown, 0, kSearched, passed, c.count, c.set);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.list, c.kept ? passed : 0);
    EXPECT_EQ(s.ids, c.after);
    EXPECT_EQ(s.count, static_cast<std::int32_t>(c.after.size()));
    if (c.set == statusless.set) {
      EXPECT_EQ(m().statusElement(c.set), 0) << "the status element is only looked for";
    }
    expectBalanced("a list released is gone, one kept is the caller's");
  }
}

TEST_F(PlaneQueries, TheErrorExitReleasesTheListAndZeroesItsHandle) {
  const Id plane = fx::addPlaneElement(m(), kSearched);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {plane}));
  annotate(plane, {m().create(mtype::kLine, 0), m().create(mtype::kLine, 0)});
  struct Case {
    const char* what;
    const char* service;  // fails at its k-th call
    std::int32_t k, code, reported;
    bool passIn;
  };
  for (const Case& c : {Case{"a list passed in", "girvis", 1, 198, 36, true},
                        Case{"the list made for the first element", "gt3qth1", 2, 2, 2, false},
                        Case{"before anything was added", "gt3rpl", 1, 9999, kInternal, true}}) {
    SCOPED_TRACE(c.what);
    markLedger();
    const std::int32_t passed = c.passIn ? stackOf(host(), {part.top}) : 0;
    host().faults().failCall(c.service, c.k, c.code);
    const Seen s = see(0, kModeShown, 0, kSearched, passed, c.passIn ? 1 : 0);
    host().faults().clear();
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, c.reported);
    EXPECT_EQ(s.list, 0) << "the caller holds no released handle";
    EXPECT_EQ(s.count, 0);
    expectBalanced("every list released, the one passed in too");
  }
}

TEST_F(PlaneQueries, RefusesAMissingFrameAndASetThatIsNone) {
  Seen s;
  s.status = module().call<exp::GT3XSEE>(kModel, tset.set, 0, nullptr, kModeShown, 0, s.list,
                                         s.count, s.err);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, kInvalidArgument);
  s = see(0, kModeShown, 0, kSearched, 0, 0, part.top);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, kInternal);
  expectBalanced();
}

// ---- GT3XSEE: the fault sweep -----------------------------------------------------------------

// Whether the failure of call `p` of the run that started at call `from` (and report
// `reportsFrom`) made the satellite reader gt3rst fail: the first error exit after the call is
// that of a routine the query called (its frame nested in the query's), and that routine was
// gt3rst. (The query's own exit reports the name of the last routine that ran.)
bool failedInOwnerLookUp(const minihost::testing::CallLog& log, std::size_t from,
                         std::size_t reportsFrom, const FaultPoint& p) {
  const auto& calls = log.calls();
  std::int32_t k = 0, depth = 0;
  bool after = false;
  std::size_t exits = 0;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const std::string& service = calls[i].service;
    if (service == "giuope") ++depth;
    if (service == "giuclo") --depth;
    if (service == p.service && ++k == p.k) after = true;
    if (service != "asftier") continue;
    ++exits;
    if (!after) continue;
    if (depth < 2) return false;
    std::size_t seen = 0;
    for (std::size_t r = reportsFrom; r < log.reports().size(); ++r)
      if (log.reports()[r].service == "asftier" && ++seen == exits)
        return log.reports()[r].routine.rfind("GT3RST", 0) == 0;
    return false;
  }
  return false;
}

// The runs of the GT3XSEE fault sweep.
constexpr std::size_t kSweepRuns = 6;

// Each run of the sweep is a test of its own, so that the runs share the test job's time.
class PlaneQueriesSweep : public PlaneQueries, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PlaneQueriesSweep, FaultSweep) {
  // Planes: one facing the other way, one facing the same way, a face that gives no working
  // element and the top face, read through one.
  const Id reversed = fx::addPlaneElement(m(), facingDown(kTop));
  const Id same = fx::addPlaneElement(m(), kSearched);
  const Id bare = m().create(mtype::kSolidFace, 0);
  ASSERT_TRUE(m().setReferencePlanes(tset.set, {reversed, same, bare, part.top}));
  // On the plane facing the same way: a tolerance on a line, a reference whose linked element
  // the application uses, a face with the replacement mark and a SING owner (its members
  // examined), a datum target of the same owner shown by a kind-12 annotation, and a TTR1.
  const Id linked = m().create(mtype::kPoint, 0);
  m().setMark(linked, rel::kMarkDatumTarget);
  const Id reference = m().create(mtype::kReference, 0);
  ASSERT_TRUE(m().setLinkedElements(reference, {linked}));
  const Id face = m().create(mtype::kFace, 0);
  m().setMark(face, rel::kMarkReplacement);
  const Id edge = m().create(mtype::kLine, 0);
  ASSERT_TRUE(m().setEdges(face, {edge}));
  ASSERT_TRUE(m().setEdgeElement(edge, edge, 0));
  const Id inner = fx::addOwner(m(), kind::kSing, {m().create(mtype::kLine, 0)});
  const Annotated mixed = annotate(same, {m().create(mtype::kLine, 0), reference, face, inner});
  const Id target = m().create(mtype::kLine, 0);
  fx::addDatumTarget(m(), mixed.owner, 111, 1, target, {1.0});
  setKind(onPlane(fx::addMainAnnotation(m(), mixed.owner, targetNumber(111, 1)), same),
          kKindNamingElement);
  const Id first = fx::addOwner(m(), kind::kSing, {m().create(mtype::kLine, 0)});
  const Id ttr1 = fx::addOwner(m(), kind::kTtr1, {first, mixed.owner});
  fx::addType2(m(), ttr1, 0, 1, {0, 0}, {0.1});
  onPlane(fx::addMainAnnotation(m(), ttr1, kBaseType2), same);
  // An annotation without a plane element, its frame record the plane searched.
  const Id loose = fx::addOtherAnnotation(m());
  ASSERT_TRUE(m().setViewFrame(loose, kSearched.values));
  struct Run {
    std::int32_t code;
    bool passIn;         // a list passed in, else none
    std::int32_t depth;  // the sweep's
    Id annotation;       // the one given, 0 for none
    std::int32_t statusSubtype;
  };
  // 4722 is forgiven only where a split gives it: its run needs no further points.
  const std::array<Run, kSweepRuns> runs{
      Run{9999, false, 2, 0, 0},    Run{198, true, 2, 0, 0},
      Run{4722, true, 1, 0, 0},     Run{9999, false, 2, mixed.annotation, 0},
      Run{9999, true, 2, loose, 0}, Run{9999, false, 2, 0, 2}};
  {
    const Run& run = runs.at(GetParam());
    SCOPED_TRACE(std::to_string(run.code) + (run.passIn ? " with a list passed in" : "") +
                 (run.annotation == loose              ? ", an annotation without a plane element"
                  : run.annotation == mixed.annotation ? ", an annotation on a plane element"
                                                       : "") +
                 (run.statusSubtype != 0 ? ", the workspace walked" : ""));
    ASSERT_TRUE(m().setSubtype(tset.status, run.statusSubtype));
    std::int32_t list = 0, count = 0;
    std::size_t from = 0, reportsFrom = 0;
    const auto call = [&](std::int32_t& e) {
      from = log().calls().size();
      reportsFrom = log().reports().size();
      list = run.passIn ? stackOf(host(), {target}) : 0;
      count = run.passIn ? 1 : 0;
      return module().call<exp::GT3XSEE>(kModel, tset.set, run.annotation, kSearched.data(),
                                         kModeBoth, 0, list, count, e);
    };
    const auto check = [&](const FaultPoint& p, int status, std::int32_t e) {
      // Forgiven: a working element refused, a split's 4722 (the axes written), any failure of
      // an owner look-up.
      const bool tolerated = p.service == "gcwksf" ||
                             (run.code == 4722 && p.service == "ynqpcm" && p.afterWork) ||
                             failedInOwnerLookUp(log(), from, reportsFrom, p);
      EXPECT_EQ(status, tolerated ? 0 : 1) << p;
      if (status == 0) return;
      EXPECT_EQ(e, run.code == 198 ? 36 : kInternal) << p;
      EXPECT_EQ(list, 0) << p << ": the result list is released";
      EXPECT_EQ(count, 0) << p;
    };
    sweepFaults(host(), {.routine = "gt3xsee",
                         .call = call,
                         .check = check,
                         .code = run.code,
                         .handed =
                             [&] {
                               return Handed{{list}, {}, {}};
                             },
                         .afterWork = true,
                         .depth = run.depth,
                         .maxRuns = 20000});
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PlaneQueriesSweep, ::testing::Range<std::size_t>(0, kSweepRuns));

// ---- GT3XOP ---------------------------------------------------------------------------------

// An annotation on a plane element of the tolerancing set (not itself a member of the set), in a
// frame of its own, and the model's local axis system, active: a turn by 90 degrees about z.
class Orientation : public PlaneQueries {
 protected:
  void SetUp() override {
    PlaneQueries::SetUp();
    plane = fx::addPlaneElement(m(), kSearched);
    ASSERT_TRUE(m().setOwningSet(plane, tset.set));
    annotation = fx::addMainAnnotation(m(), part.owner, kBaseType2);
    m().link(annotation, rel::kLinkPlain, plane);
    ASSERT_TRUE(m().setViewFrame(annotation, kOwn.values));
    ASSERT_TRUE(fx::setLocalAxes(m(), true));
    fx::addLocalAxisElement(m(), kTurn);
  }

  struct Oriented {
    int status = -1;
    std::int32_t err = -1, found = -1;
    Triple point{-1, -1, -1}, axis1{-1, -1, -1}, axis2{-1, -1, -1};
  };
  Oriented op(Id a) {
    Oriented o;
    o.status = module().call<exp::GT3XOP>(kModel, a, o.found, o.point.data(), o.axis1.data(),
                                          o.axis2.data(), o.err);
    return o;
  }
  // Another annotation on the plane, a member of the tolerancing set, placed in a view of
  // `frame`.
  Id neighbour(const ViewAxisFrame& frame) {
    const Id b = onPlane(m().create(mtype::kAnnotation, 1), plane);
    const std::int32_t view = fx::addView(host(), frame.values);
    EXPECT_NE(view, 0);
    EXPECT_TRUE(fx::place(m(), b, fx::textBlock(view, {0, 0}, {"A"}, 1.0)));
    return b;
  }
  // What girenv says of the local axis system.
  bool localAxesCurrent() { return m().axes.localActive && !m().axes.onModelAxes; }
  static void expectNear(const Triple& got, const Triple& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
  }

  // Its own frame: origin (5, 6, 40), axes along y and -x, not of unit length.
  const ViewAxisFrame kOwn = fx::frameOf({5, 6, kTop}, {0, 2, 0}, {-3, 0, 0});
  // The local axis matrix, row by row: x goes to y, y to -x. Its transpose turns y into x, -x
  // into y and x into -y.
  static constexpr std::array<double, 9> kTurn{0, -1, 0, 1, 0, 0, 0, 0, 1};
  // Views in the plane: turned a quarter (axes y and -x), and facing down (axes y and x).
  const ViewAxisFrame kQuarterTurned = fx::frameOf({0, 0, kTop}, {0, 1, 0}, {-1, 0, 0});
  const ViewAxisFrame kAcross = fx::frameOf({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  Id plane = 0, annotation = 0;
};

TEST_F(Orientation, WithoutAPlaneElementNothingIsFound) {
  const Id loose = fx::addOtherAnnotation(m());
  log().clear();
  const Oriented o = op(loose);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, 0);
  EXPECT_EQ(o.found, 0);
  EXPECT_EQ(o.point, (Triple{-1, -1, -1})) << "the outputs are left alone";
  EXPECT_EQ(o.axis1, (Triple{-1, -1, -1}));
  EXPECT_EQ(o.axis2, (Triple{-1, -1, -1}));
  EXPECT_EQ(log().count("girenv"), 0);
}

TEST_F(Orientation, TheAnnotationsOwnFrameUnlessAMatchingOneIsFound) {
  struct Case {
    const char* what;
    std::vector<ViewAxisFrame> neighbours;  // annotations on the plane in views of these frames
    bool marked;                            // the annotation carries mark 117
    Triple axis1, axis2;
  };
  const std::vector<Case> cases = {
      {"alone on its plane: its own frame's unit axes", {}, false, {0, 1, 0}, {-1, 0, 0}},
      {"a view across the plane does not match: its own frame, not that view's",
       {kAcross},
       false,
       {0, 1, 0},
       {-1, 0, 0}},
      {"the first parallel view, its axes through the transposed local matrix",
       {kAcross, kQuarterTurned, kSearched},
       false,
       {1, 0, 0},
       {0, 1, 0}},
      {"a parallel view facing the other way matches too",
       {facingDown(kTop)},
       false,
       {1, 0, 0},
       {0, -1, 0}},
      {"mark 117: its own frame, no walk", {kQuarterTurned}, true, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Id> made;
    for (const ViewAxisFrame& f : c.neighbours) made.push_back(neighbour(f));
    if (c.marked) m().setMark(annotation, rel::kMarkPlaneSet);
    log().clear();
    markLedger();
    const Oriented o = op(annotation);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, 0);
    EXPECT_EQ(o.found, 1);
    expectNear(o.point, {5, 6, kTop}, "the origin of its own frame");
    expectNear(o.axis1, c.axis1, "first axis");
    expectNear(o.axis2, c.axis2, "second axis");
    if (c.marked) {
      EXPECT_EQ(log().count("giset1") + log().count("gisetl"), 0);
    }
    EXPECT_TRUE(localAxesCurrent()) << "the local axis system is back";
    expectBalanced();
    for (Id b : made) m().erase(b);
    m().removeRecord(annotation, rel::kMarkPlaneSet);
  }
}

TEST_F(Orientation, InAnAssemblyTheWorkspaceIsWalked) {
  ASSERT_TRUE(fx::setAssembly(m(), true));
  log().clear();
  markLedger();
  const Oriented o = op(annotation);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.found, 1);
  // The walk reaches the annotation itself, no member of the set: its own view, turned.
  expectNear(o.axis1, {1, 0, 0}, "first axis");
  expectNear(o.axis2, {0, 1, 0}, "second axis");
  EXPECT_EQ(log().count("gisetl"), 1);
  EXPECT_EQ(log().count("giset1"), 0);
  EXPECT_TRUE(localAxesCurrent());
  expectBalanced();
}

TEST_F(Orientation, TheLocalAxisElementIsReadUnderTheModelAxes) {
  neighbour(kQuarterTurned);
  log().clear();
  ASSERT_EQ(op(annotation).status, 0);
  std::vector<std::string> order;
  for (const auto& c : log().calls()) {
    if (c.service == "gicaxm") {
      order.push_back("gicaxm " + std::to_string(c.ints.at(0)));
    } else if (c.service == "gircsa" || c.service == "girmat" || c.service == "ynmrmm" ||
               c.service == "ynmpmv") {
      order.push_back(c.service);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"gicaxm 1", "girmat", "gicaxm 0", "gircsa", "girmat",
                                             "ynmrmm", "ynmpmv", "ynmpmv", "gicaxm 1"}))
      << "the axes it saved put back last";
}

TEST_F(Orientation, TheAxisStateIsPutBackOnEveryExit) {
  neighbour(kQuarterTurned);
  struct Case {
    const char* what;
    bool local, onModelAxes;  // the axis state before
    const char* fault;        // a service that fails at its k-th call (none: the normal exit)
    std::int32_t k;
  };
  const std::vector<Case> cases = {
      {"local system current", true, false, nullptr, 0},
      {"switched to the model axes by the caller", true, true, nullptr, 0},
      {"no local system", false, false, nullptr, 0},
      {"a failure of the first switch", true, false, "gicaxm", 1},
      {"a failure before the match", true, false, "gytudb", 1},
      {"a failure under the model axes", true, false, "ynmrmm", 1},
      {"a failure after the match", true, true, "ynvuvv", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(fx::setLocalAxes(m(), c.local));
    m().axes.onModelAxes = c.onModelAxes;
    const bool current = localAxesCurrent();
    if (c.fault) host().faults().failCall(c.fault, c.k, 9999);
    const Oriented o = op(annotation);
    host().faults().clear();
    EXPECT_EQ(o.status, c.fault ? 1 : 0);
    EXPECT_EQ(localAxesCurrent(), current) << "girenv answers as before";
    EXPECT_EQ(m().axes.onModelAxes, c.onModelAxes);
  }
}

TEST_F(Orientation, FaultSweep) {
  neighbour(kAcross);
  neighbour(kQuarterTurned);
  using Variant = std::pair<bool, bool>;  // mark 117, an assembly
  for (const auto& [marked, assembly] :
       {Variant{false, false}, Variant{false, true}, Variant{true, false}, Variant{true, true}})
    for (std::int32_t code : {9999, 198, 4722}) {
      SCOPED_TRACE(std::to_string(code) + (marked ? " with mark 117" : "") +
                   (assembly ? " in an assembly" : ""));
      if (marked) m().setMark(annotation, rel::kMarkPlaneSet);
      ASSERT_TRUE(fx::setAssembly(m(), assembly));
      // The switch back: the third gicaxm after a match, the second without one.
      const std::int32_t back = marked ? 2 : 3;
      Triple point{}, axis1{}, axis2{};
      std::int32_t found = 0;
      sweepFaults(
          host(),
          {.routine = "gt3xop",
           .call =
               [&](std::int32_t& e) {
                 return module().call<exp::GT3XOP>(kModel, annotation, found, point.data(),
                                                   axis1.data(), axis2.data(), e);
               },
           .check =
               [&](const FaultPoint& p, int status, std::int32_t e) {
                 const bool tolerated = code == 4722 && p.service == "ynqpcm" && p.afterWork;
                 EXPECT_EQ(status, tolerated ? 0 : 1) << p;
                 if (status != 0) {
                   EXPECT_EQ(e, code == 198 ? 36 : kInternal) << p;
                 }
                 // Only a switch back that fails leaves the model axes, when the match
                 // had switched to them.
                 const bool stuck = p.service == "gicaxm" && p.k == back && !marked && !p.afterWork;
                 EXPECT_EQ(m().axes.onModelAxes, stuck) << p;
               },
           .code = code,
           .reset = [&] { m().axes.onModelAxes = false; },
           .keeps = [&](const FaultPoint& p) { return p.service == "gicaxm" && p.k == back; },
           .afterWork = true});
    }
}

}  // namespace
}  // namespace gdt::test
