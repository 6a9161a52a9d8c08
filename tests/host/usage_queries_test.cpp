// The element-usage queries GT3XTF, GT3QSEE, GT3XRS and GT3QSR, called by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace type = minihost::model::type;
using minihost::model::Id;
// Builds small models in a test host, calls four element-usage queries on them and checks status,
// outputs, error code and released resources. The base fixture owns the box part and the output
// fields that the call wrappers fill, and the two derived fixtures add replacing elements and
// solids to walk. The usual order is to build the model, call markLedger, make the call, free the
// returned list with taken, then call expectBalanced. The fault sweeps instead make the routine's
// host calls fail and check which code reaches the caller and who owns the list afterwards.
constexpr Model kModel = minihost::Host::kModel;

// Each test gets its own instance, so model changes and output values do not carry over from one
// test to the next.
class UsageQueries : public HostTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the box part is added to the host it prepares.
    HostTest::SetUp();
    part = fx::addBoxPart(host());
  }
  minihost::model::Model& m() { return host().model(); }

  // These wrappers return the routine's status and leave its outputs in the fields below. The next
  // call may overwrite them, so a test must check or free them before calling again.
  int xtf(Id e) { return module().call<exp::GT3XTF>(kModel, e, count, list, err); }
  int qsee(Id e) { return module().call<exp::GT3QSEE>(kModel, e, used, err); }
  int qsr(Id e) { return module().call<exp::GT3QSR>(kModel, e, has, list, err); }

  // The list handed back, freed.
  std::vector<Id> taken() { return takeIds(host(), list); }

  // A sweep whose failures give the standard selection's code, but for the calls named in
  // `passed` (a service, and the one call of it when k is not 0), whose code passes unchanged.
  void sweepStandard(const char* entry, const std::function<int(std::int32_t&)>& call,
                     const std::vector<CallRef>& passed = {}) {
    // Two codes are needed because the expected translation depends on the code: 198 becomes 36,
    // while 9999 becomes 18100.
    for (std::int32_t code : {9999, 198})
      sweepFaults(host(), {.routine = entry,
                           .call = call,
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t e) {
                                 // The routine may survive a failed call and report success, in
                                 // which case there is no error code to compare.
                                 if (status == 0) return;
                                 const bool passes = std::any_of(
                                     passed.begin(), passed.end(), [&](const CallRef& r) {
                                       // With k 0 every call of the service matches. With
                                       // {"gt3rps", 3} only the third one does, so a failure of
                                       // the first or second is still expected to be translated.
                                       return r.service == p.service && (r.k == 0 || r.k == p.k);
                                     });
                                 // For example, with {"gt3rps", 3} in passed, code 198 at that
                                 // call must come out as 198, but at the first gt3rps call as 36.
                                 EXPECT_EQ(e, passes ? code : (code == 198 ? 36 : 18100)) << p;
                                 EXPECT_EQ(list, 0) << p << ": the list is the routine's to free";
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 // The list field is read when the sweep asks, not when it is set
                                 // up, so the handle is the one present at that moment.
                                 return Handed{{list}, {}, {}};
                               },
                           .afterWork = true});
  }

  fx::BoxPart part;
  // The tests never expect -1 as a result, so an output that the first call leaves unwritten shows
  // up as a mismatch. Later calls in the same test start from whatever the previous one left.
  std::int32_t count = -1, used = -1, has = -1, err = -1;
  std::int32_t list = -1;
};

// Satellites are found through the records that own an element. The set-up gives each filter
// something to reject, and the expected lists fix the order as well as the content.
TEST_F(UsageQueries, Gt3xtfTheSatellitesThatConcernAnElement) {
  // On the owner of the top face: a labelled datum, a datum built from others (1181, subtype 2),
  // a datum target, a type-2 tolerance and another application's block.
  const Id datum = fx::addDatum(m(), part.owner, 1001, "A");
  // Its id is not kept because it must appear in no result, although it sits on the same owner as
  // the datum that does.
  fx::addDatum(m(), part.owner, 1181, "");
  const Id point = m().create(type::kPoint, 1);
  const Id target = fx::addDatumTarget(m(), part.owner, 111, 1, point, {2.0});
  const Id type2 = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  fx::addForeignBlock(m(), part.owner, "OTHERAPP.BLK", 900);
  // A second owner of the top face whose main mark is set, one where the face is not first, and
  // one built on the first owner (a further level).
  const Id marked = fx::addOwner(m(), kind::kSing, {part.top});
  // The mark shuts out the whole owner, so the tolerance added to it next must not appear for the
  // top face.
  m().find(marked)->mainMark = 3;
  fx::addType2(m(), marked, 0, 1, {0, 0}, {0.1});
  // The order of the two faces matters: onSecond is expected for the bottom face, which comes
  // first, and not for the top face.
  const Id second = fx::addOwner(m(), kind::kTtrs, {part.bottom, part.top});
  const Id onSecond = fx::addType2(m(), second, 0, 1, {0, 0}, {0.2});
  // This record points at the owner and not at the face. Its satellite is therefore found from
  // part.owner but not from part.top, which is one level further away.
  const Id above = fx::addOwner(m(), kind::kSing, {part.owner});
  const Id onAbove = fx::addType4(m(), above, 0, 1, {0, 0, 0, 0}, {0.3});
  const Id unused = m().create(type::kFace, 0);

  struct Case {
    const char* what;
    Id element;
    std::vector<Id> satellites;
  };
  const Case cases[] = {
      {"through the face's owner, 1181 left out", part.top, {datum, target, type2}},
      {"the owner itself and the owner built on it", part.owner, {datum, target, type2, onAbove}},
      {"the face first in a two-face owner", part.bottom, {onSecond}},
      {"an element no satellite concerns", unused, {}},
      {"a satellite concerns no further satellite", type2, {}},
  };
  for (const Case& c : cases) {
    // Marking inside the loop ties the balance check to this one call, leaving out the elements
    // created above.
    markLedger();
    ASSERT_EQ(xtf(c.element), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(count, static_cast<std::int32_t>(c.satellites.size())) << c.what;
    if (c.satellites.empty()) {
      EXPECT_EQ(list, 0) << c.what << ": an empty result is handle 0";
    }
    // This comparison also frees the list, so it has to come before the balance check.
    EXPECT_EQ(taken(), c.satellites) << c.what;
    expectBalanced(c.what);
  }

  // The main mark value of the top face's owner shuts its satellites out as well.
  m().find(part.owner)->mainMark = 1;
  // All three owners of the top face are now ruled out: part.owner by mark 1, marked by mark 3,
  // and second because the face is not first in it. That is a success with nothing found, not an
  // error.
  ASSERT_EQ(xtf(part.top), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, 0);
}

TEST_F(UsageQueries, Gt3xtfErrors) {
  // Both the null id and an id that belongs to no element must end in the same error, with no list
  // to free.
  for (Id e : {0, 999999}) {
    EXPECT_EQ(xtf(e), 1) << e;
    EXPECT_EQ(err, 3) << e << ": no such element passes the standard set";
    EXPECT_EQ(list, 0) << e;
  }
  expectBalanced();
}

// The model holds a counted datum and tolerance beside a 1181 datum and a marked owner, so the
// swept call meets kept and rejected entries. No call is exempt: each reported failure must carry
// the standard code.
TEST_F(UsageQueries, Gt3xtfFaultSweep) {
  fx::addDatum(m(), part.owner, 1001, "A");
  fx::addDatum(m(), part.owner, 1181, "");
  fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id marked = fx::addOwner(m(), kind::kSing, {part.top});
  m().find(marked)->mainMark = 3;
  sweepStandard("gt3xtf", [&](std::int32_t& e) {
    return module().call<exp::GT3XTF>(kModel, part.top, count, list, e);
  });
}

// Either a constructed-element link or one of the marks 112 and 113 is enough to count as used.
// The remaining cases show that neither a different mark nor the element's type alone is.
TEST_F(UsageQueries, Gt3qseeTheMarkAndLinkRules) {
  const Id constructed = m().create(type::kPlane, 0);
  // The element gets no mark, so only this link can make the answer 1.
  m().link(constructed, rel::kLinkConstructed, part.set);
  const Id replacing = m().create(type::kPlane, 0);
  m().setMark(replacing, rel::kMarkReplacement);
  const Id targetPoint = m().create(type::kPoint, 1);
  m().setMark(targetPoint, rel::kMarkDatumTarget);
  const Id otherMark = m().create(type::kPlane, 0);
  m().setMark(otherMark, rel::kMarkReusableAt);
  const Id solidFace = m().create(type::kSolidFace, 0);
  struct Case {
    const char* what;
    Id element;
    std::int32_t used;
  };
  const Case cases[] = {
      {"a constructed-element link without a mark", constructed, 1},
      {"mark 112", replacing, 1},
      {"mark 113", targetPoint, 1},
      {"another mark", otherMark, 0},
      {"host type 36 without link or mark", solidFace, 0},
  };
  for (const Case& c : cases) {
    markLedger();
    ASSERT_EQ(qsee(c.element), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(used, c.used) << c.what;
    expectBalanced(c.what);
  }
  // It works under its caller's pool.
  EXPECT_EQ(log().count("gmuppl"), 0);
  // Element 0 gives status 1, unlike a valid element that is merely unused, which gives status 0
  // with used 0.
  EXPECT_EQ(qsee(0), 1);
  EXPECT_EQ(used, 0);
}

// The answer 1 needs a whole chain: a curve type that is asked for its edge, an edge word of 1, an
// element linked to that edge, and mark 112 on that element.
TEST_F(UsageQueries, Gt3qseeACurveWhoseEdgeIsLinkedToAReplacingElement) {
  struct Case {
    const char* what;
    std::int32_t type;
    std::int32_t word;
    bool linked, marked;
    std::int32_t used;
  };
  // The first three rows vary the curve type over a complete chain; each later row takes away one
  // condition and expects 0.
  const Case cases[] = {
      {"a line", 2, 1, true, true, 1},
      {"a circle", 3, 1, true, true, 1},
      {"a curve of type 24", 24, 1, true, true, 1},
      {"another edge word", 2, 0, true, true, 0},
      {"an edge linked to nothing", 20, 1, false, true, 0},
      {"a linked element without mark 112", 21, 1, true, false, 0},
      {"a plane: no edge asked", type::kPlane, 1, true, true, 0},
  };
  for (const Case& c : cases) {
    // Fresh elements for each case keep the links and marks of earlier rows out of the answer.
    const Id curve = m().create(c.type, 0);
    const Id edge = m().create(2, 0);
    const Id linked = m().create(type::kFace, 0);
    ASSERT_TRUE(m().setEdgeElement(curve, edge, c.word));
    if (c.linked) {
      ASSERT_TRUE(m().setLinkedElements(edge, {linked}));
    }
    // The mark does not depend on the link, so in the row without a link a marked element exists
    // but cannot be reached from the edge.
    if (c.marked) m().setMark(linked, rel::kMarkReplacement);
    markLedger();
    ASSERT_EQ(qsee(curve), 0) << c.what;
    EXPECT_EQ(used, c.used) << c.what;
    expectBalanced(c.what);
  }
  // A curve with no edge element of its own.
  const Id bare = m().create(2, 0);
  // A missing edge element is an ordinary answer of 0 and not an error.
  ASSERT_EQ(qsee(bare), 0);
  EXPECT_EQ(used, 0);
}

TEST_F(UsageQueries, Gt3qseeFaultSweep) {
  // The chain is complete, so the lookup does not end early at a missing edge, link or mark.
  const Id curve = m().create(2, 0);
  const Id edge = m().create(2, 0);
  const Id linked = m().create(type::kFace, 0);
  ASSERT_TRUE(m().setEdgeElement(curve, edge, 1));
  ASSERT_TRUE(m().setLinkedElements(edge, {linked}));
  m().setMark(linked, rel::kMarkReplacement);
  // GT3QSEE has no list output, yet sweepStandard expects the field to be 0 after a failure. The
  // initial -1 would fail that check.
  list = 0;  // no list
  sweepStandard("gt3qsee", [&](std::int32_t& e) {
    return module().call<exp::GT3QSEE>(kModel, curve, used, e);
  });
}

// An element that replaces a reference element (record 112), two records pointing at it (the
// first points at two elements, the second at it alone), and the second one's class-112 link
// to a record over two faces.
class ReplacingElement : public UsageQueries {
 protected:
  void SetUp() override {
    // The box part must exist before build runs, because the records are made over its faces.
    UsageQueries::SetUp();
    build();
  }
  // A fresh set of the elements above.
  void build() {
    // Each run replaces all the ids below, so a test can call it again for an untouched set; the
    // earlier elements stay in the model but are no longer referred to here.
    replacing = m().create(type::kPlane, 0);
    m().setMark(replacing, rel::kMarkReplacement);
    // This record also points at the replacing element, but with a second face beside it, so it
    // must not be taken for the one that carries the link.
    wide = fx::addOwner(m(), kind::kTtrs, {replacing, part.bottom});
    single = fx::addOwner(m(), kind::kSing, {replacing});
    linked = fx::addOwner(m(), kind::kTtrs, {part.faces[2], part.faces[3]});
    // The link id is kept so that a test can remove just this link.
    replacement = m().link(single, rel::kLinkReplacement, linked);
  }
  Id replacing = 0, wide = 0, single = 0, linked = 0;
  minihost::model::LinkId replacement = 0;
};

TEST_F(ReplacingElement, Gt3qsrThePointedSetOfTheLinkedRecord) {
  const Id plain = m().create(type::kPlane, 0);
  fx::addOwner(m(), kind::kSing, {plain});
  // The element has an owner that points at it alone, so the missing mark is the only reason for
  // the answer 0.
  ASSERT_EQ(qsr(plain), 0);
  EXPECT_EQ(has, 0) << "no record 112";
  EXPECT_EQ(list, 0);

  markLedger();
  ASSERT_EQ(qsr(replacing), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(has, 1);
  // The path runs from replacing to single, over the class-112 link to linked, and the result is
  // that record's two faces, not the element asked about.
  EXPECT_EQ(taken(), (std::vector<Id>{part.faces[2], part.faces[3]}));
  expectBalanced();
}

TEST_F(ReplacingElement, Gt3qsrASolidItemGivenThroughAFacePathStandsForItsComponent) {
  // Items of host type 36: through a face path (-6) with a kind-3 component, through another
  // path, and through the face path without a component.
  const Id component = m().create(type::kFace, 0);
  const Id throughPath = m().create(type::kSolidFace, 0);
  const Id otherPath = m().create(type::kSolidFace, 0);
  const Id noComponent = m().create(type::kSolidFace, 0);
  ASSERT_TRUE(m().setPath(throughPath, -6, 1));
  ASSERT_TRUE(m().setPath(otherPath, -5, 1));
  ASSERT_TRUE(m().setPath(noComponent, -6, 1));
  const Id edge = m().create(2, 0);
  // The component comes second, after an edge of kind 1, so it has to be chosen by its kind and
  // not by its position.
  ASSERT_TRUE(m().setTopologyItems(throughPath, {{edge, 1}, {component, 3}}));
  // It has the same kind-3 component as throughPath, so only the path value -5 keeps it from being
  // replaced.
  ASSERT_TRUE(m().setTopologyItems(otherPath, {{component, 3}}));
  ASSERT_TRUE(m().setPointedSet(linked, {part.faces[2], throughPath, otherPath, noComponent}));
  markLedger();
  ASSERT_EQ(qsr(replacing), 0);
  EXPECT_EQ(has, 1);
  // Four items go in and four come out in the same order; only throughPath is exchanged for its
  // component, and the other two solid items stand for themselves.
  EXPECT_EQ(taken(), (std::vector<Id>{part.faces[2], component, otherPath, noComponent}));
  expectBalanced();

  // The sweep over the replacement of items.
  sweepStandard(
      "gt3qsr",
      [&](std::int32_t& e) { return module().call<exp::GT3QSR>(kModel, replacing, has, list, e); },
      {{"t3grcsa", 0}, {"gt3rps", 3}});
}

TEST_F(ReplacingElement, Gt3qsrWithoutAQualifyingRecordOrLink) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the single record's sibling word is set",
       [&] { m().find(single)->sibling().answers.pointedSetWord = 1; }},
      {"no class-112 link", [&] { m().removeLink(replacement); }},
      {"a linked record that points at nothing", [&] { m().setPointedSet(linked, {}); }},
  };
  for (const Case& c : cases) {
    // The changes act on the fields that build assigns, so building first gives each case new
    // records and keeps an earlier removal or edit from affecting it.
    build();
    c.change();
    markLedger();
    ASSERT_EQ(qsr(replacing), 0) << c.what;
    // The flag reflects the mark on the element, not whether a replacement was found. A caller
    // must therefore accept has 1 together with list 0.
    EXPECT_EQ(has, 1) << c.what;
    EXPECT_EQ(list, 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(ReplacingElement, Gt3qsrFaultSweep) {
  // The link lookup and the linked record's PointedSet (the third gt3rps) pass their code.
  sweepStandard(
      "gt3qsr",
      [&](std::int32_t& e) { return module().call<exp::GT3QSR>(kModel, replacing, has, list, e); },
      {{"t3grcsa", 0}, {"gt3rps", 3}});
}

// Type-35 elements (solids) in no set: the first has only edge items, the second three face
// items related to A, A and B, the third one face item related to B.
class Walk35 : public UsageQueries {
 protected:
  void SetUp() override {
    UsageQueries::SetUp();
    // It is created ahead of the solids, so a walk that begins here still has all of them before
    // it.
    start = m().create(type::kPlane, 0);
    for (Id& e : faces) e = m().create(type::kFace, 0);
    a = m().create(type::kPlane, 0);
    b = m().create(type::kPlane, 0);
    edgesOnly = m().create(type::kTopology, 0);
    // A solid with only an edge item must be passed over, so mode 35 from start has to give first
    // and not this one.
    ASSERT_TRUE(m().setTopologyItems(edgesOnly, {{m().create(2, 0), 1}}));
    first = m().create(type::kTopology, 0);
    ASSERT_TRUE(m().setTopologyItems(first, {{faces[0], 2}, {faces[1], 2}, {faces[2], 2}}));
    second = m().create(type::kTopology, 0);
    ASSERT_TRUE(m().setTopologyItems(second, {{faces[3], 2}}));
    // Two faces of the first solid share A, which shows that repeats within a solid are dropped. B
    // belongs to both solids and is expected once for each, giving A, B, B.
    ASSERT_TRUE(m().setRelatedElements(faces[0], {a}));
    ASSERT_TRUE(m().setRelatedElements(faces[1], {a}));
    ASSERT_TRUE(m().setRelatedElements(faces[2], {b}));
    ASSERT_TRUE(m().setRelatedElements(faces[3], {b}));
  }
  // The routine takes list before count, the reverse of GT3XTF, and both are 32-bit integers, so a
  // swap would still compile.
  int xrs(Id e, std::int32_t mode) {
    return module().call<exp::GT3XRS>(kModel, e, mode, list, count, err);
  }
  Id start = 0, a = 0, b = 0, edgesOnly = 0, first = 0, second = 0;
  std::array<Id, 4> faces{};
};

// Mode 35 ends at the first solid that has face items, while mode 9 goes on and gathers related
// elements from each solid it meets. The starting element decides which solids are walked.
TEST_F(Walk35, Gt3xrsTheFirstSolidWithFacesOrTheElementsRelatedToThem) {
  struct Case {
    const char* what;
    Id element;
    std::int32_t mode;
    std::vector<Id> found;
  };
  const Case cases[] = {
      {"mode 35: the first with face items", start, 35, {first}},
      {"mode 9: each solid's related elements once, B for both", start, 9, {a, b, b}},
      {"mode 9 from a solid: the walk goes on after it", first, 9, {b}},
      {"mode 35 from a set: every workspace, the box solid first", part.set, 35, {part.solid}},
      {"mode 9 from a set: the box's faces are related to nothing", part.set, 9, {a, b, b}},
      {"mode 9 within the box's set", part.top, 9, {}},
  };
  for (const Case& c : cases) {
    markLedger();
    ASSERT_EQ(xrs(c.element, c.mode), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(count, static_cast<std::int32_t>(c.found.size())) << c.what;
    // This differs from GT3XTF and GT3QSR, where nothing found means handle 0: here the caller has
    // a list to free even when count is 0.
    EXPECT_NE(list, 0) << c.what << ": an empty result is a list made";
    EXPECT_EQ(taken(), c.found) << c.what;
    EXPECT_EQ(m().openOperandGroups(), 0) << c.what;
    expectBalanced(c.what);  // detes released what girrski kept
  }
  // Without this, the check for open groups would also hold if the walk had never opened one.
  EXPECT_GT(m().operandGroupsOpened(), 0);
  EXPECT_EQ(log().count("guepar"), 0);
}

// From a set the walk goes over the current workspace first, then over each other one.
TEST_F(Walk35, Gt3xrsFromASetWalksEveryWorkspace) {
  const Id face = m().create(type::kFace, 0);
  const Id related = m().create(type::kPlane, 0);
  const Id elsewhere = m().create(type::kTopology, 0);
  ASSERT_TRUE(m().setTopologyItems(elsewhere, {{face, 2}}));
  ASSERT_TRUE(m().setRelatedElements(face, {related}));
  // Moving the solid out of the current workspace is what puts its related element last, after the
  // A, B, B of the current one.
  ASSERT_TRUE(m().placeInWorkspace(elsewhere, m().openWorkspace()));
  ASSERT_EQ(xrs(part.set, 9), 0) << err;
  EXPECT_EQ(taken(), (std::vector<Id>{a, b, b, related}));
}

TEST_F(Walk35, Gt3xrsErrors) {
  // 34 and 10 lie right beside the accepted modes 35 and 9, so a range check in place of exact
  // values would be noticed.
  for (std::int32_t mode : {0, 34, 10}) {
    markLedger();
    EXPECT_EQ(xrs(start, mode), 1) << mode;
    EXPECT_EQ(err, 13) << mode;
    EXPECT_EQ(list, 0) << mode;
    EXPECT_EQ(count, 0) << mode;
    expectBalanced();
  }
  EXPECT_EQ(log().count("guepar"), 0) << "an own code is not reported";
  // A failed call passes its code unchanged, the group closed and the list the caller's.
  host().faults().failCall("girrski", 2, 4242);
  markLedger();
  // Unlike a wrong mode, a failure during the walk keeps what was already found: A and B come
  // back, and the second solid's B is missing. The caller must free the list although the status
  // is 1.
  EXPECT_EQ(xrs(start, 9), 1);
  EXPECT_EQ(err, 4242);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(taken(), (std::vector<Id>{a, b}));
  EXPECT_EQ(m().openOperandGroups(), 0);
  expectBalanced();
  // The mode is valid here, so error 3 comes from the element alone.
  EXPECT_EQ(xrs(0, 9), 1);
  EXPECT_EQ(err, 3);
}

TEST_F(Walk35, Gt3xrsFaultSweep) {
  // The runs cover the walk over every workspace and the walk from a single element in both modes.
  // sweepStandard does not fit, because here codes pass untranslated and a failed call may leave a
  // partial list.
  for (const std::pair<Id, std::int32_t>& run :
       {std::pair{part.set, 9}, std::pair{start, 9}, std::pair{start, 35}}) {
    for (std::int32_t code : {9999, 198})
      sweepFaults(host(), {.routine = "gt3xrs",
                           .call =
                               [&](std::int32_t& e) {
                                 return module().call<exp::GT3XRS>(kModel, run.first, run.second,
                                                                   list, count, e);
                               },
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t e) {
                                 if (status == 0) return;
                                 EXPECT_EQ(e, code) << p << ": every code passes unchanged";
                                 // A group whose closing failed stays open.
                                 if (p.service != "soclgr") {
                                   EXPECT_EQ(m().openOperandGroups(), 0) << p;
                                 }
                               },
                           .code = code,
                           .reset =
                               [&] {
                                 // A group left open by a failed soclgr would otherwise still be
                                 // counted when the next failure point is checked, so every group
                                 // number opened so far is closed.
                                 for (std::int32_t g = 1; g <= m().operandGroupsOpened(); ++g)
                                   m().closeOperandGroup(g);
                               },
                           .handed =
                               [&] {
                                 // A failed walk can still hand back a list, so the handle is
                                 // named here as one the caller holds.
                                 return Handed{{list}, {}, {}};
                               },
                           .afterWork = true});
  }
}

}  // namespace
}  // namespace gdt::test
