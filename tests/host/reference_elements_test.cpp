// The records of reference elements, called by name through the binder: markers of marked
// points (GT3WMP), associations replaced as references (GT3WRES), and the visualisation settings
// of referenced elements (T3GSRRP).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using minihost::model::LinkId;
namespace type = minihost::model::type;
constexpr Model kModel = minihost::Host::kModel;

// Type and subtype together tell a marker: the same host type with subtype 51 is an ordinary
// element in the visualisation tests below. The subtype is also the key under which the kind is
// looked up in the model's enumerations.
constexpr std::int32_t kTypeMarker = 253, kKindMarker = 100;
// The tag is compared as a whole string, so its two trailing blanks, which bring it to 16
// characters, count.
const std::string kMarkerTag = "ZOR_F21.0_VXNT  ";

// A box part whose top and bottom faces carry SING associations, and a point P1 of the part
// whose owning tolerancing set has its attribute set already.
class ReferenceElements : public HostTest {
 protected:
  // The order matters. The attribute set is hooked to the tolerancing set first, because
  // expectMarker requires new markers to lie in it. The ledger and the model are marked last, so
  // that the elements made here do not count as leftovers or changes of the call under test.
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    tolerancing = fx::addToleranceSet(m(), 100, {}).set;
    attributes = fx::addSet(m());
    m().find(tolerancing)->sibling().setData.attributeSet = attributes;
    point = addPointOf("P1");
    top = fx::addOwner(m(), kind::kSing, {part.top}, part.set);
    bottom = fx::addOwner(m(), kind::kSing, {part.bottom}, part.set);
    markLedger();
    markModel();
  }
  minihost::model::Model& m() { return host().model(); }

  // A point of the part in the tolerancing set, with its identifier ("" none).
  Id addPointOf(std::string_view identifier) {
    // The point lies in the part's set but is owned by the tolerancing set. These are two separate
    // relations, and the second one leads from the point to the attribute set hooked up in SetUp.
    const Id p = fx::addPoint(m(), part.set, identifier);
    m().setOwningSet(p, tolerancing);
    return p;
  }
  // Both outputs start at -1, a value no test expects, so an output the routine leaves unwritten
  // cannot pass for the 0 of a refusal. err is not reset here and keeps the code of the previous
  // call until the routine writes it.
  int wmp(Id e, Id association) {
    marker = created = -1;
    return module().call<exp::GT3WMP>(kModel, e, association, marker, created, err);
  }
  // The targets of the links of class `cls` that `holder` holds, in order.
  std::vector<Id> targets(Id holder, std::int32_t cls) {
    // Keeps order and repetitions, so comparing the result with a one-element vector also proves
    // that there is no second link of that class.
    std::vector<Id> out;
    for (LinkId l : m().linksOfClass(holder, cls)) out.push_back(m().findLink(l)->target);
    return out;
  }
  // The elements of the attribute set: the markers.
  std::set<Id> markers() {
    // Follows the set's member chain until the id 0 that ends it. Nothing is filtered by type, so
    // this equals the markers only as long as a test puts nothing else in the attribute set.
    std::set<Id> out;
    for (Id e = m().find(attributes)->firstMember(); e != 0; e = m().find(e)->nextInSet())
      out.insert(e);
    return out;
  }
  // A marker as GT3WMP leaves it: in the attribute set, linked to e (0) and to the association
  // (120, and back).
  void expectMarker(Id mk, Id e, Id association, const std::string& identifier) {
    // The identifier is passed in because it depends on which names the model already holds, not
    // on the point alone.
    const minihost::model::Element* x = m().find(mk);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->type, kTypeMarker);
    EXPECT_EQ(x->subtype, kKindMarker);
    EXPECT_EQ(x->set(), attributes);
    EXPECT_EQ(targets(mk, rel::kLinkPlain), std::vector<Id>{e});
    EXPECT_EQ(targets(mk, rel::kLinkMarkerPair), std::vector<Id>{association});
    // An association can carry several markers, one per marked point, so here the marker is
    // counted among the links back instead of being compared with the whole list. The count must
    // be 1: a repeated link back fails as well.
    const std::vector<Id> back = targets(association, rel::kLinkMarkerPair);
    EXPECT_EQ(std::count(back.begin(), back.end(), mk), 1);
    EXPECT_EQ(m().identifier(mk), identifier);
  }

  // A host edge whose words (p, q) are given.
  Id edge(Id p, Id q) {
    // A word of 0 stands for none. The visualisation tests rely on the difference: an edge with
    // both words given has its p adjusted, while one with a word missing is passed over.
    const Id e = m().create(12, 0, part.set);
    m().setEdgeWords(e, p, q);
    return e;
  }
  std::array<std::int32_t, 2> visualisation(Id e) { return m().graphic(e, "VISUALIZATION"); }

  fx::BoxPart part;
  Id tolerancing = 0, attributes = 0, point = 0, top = 0, bottom = 0;
  std::int32_t marker = -1, created = -1, err = -1;
};

// --- GT3WMP ----------------------------------------------------------------------------------

TEST_F(ReferenceElements, Gt3wmpCreatesTheMarkerOnceAndFindsItAfter) {
  // The first call covers the whole creation: kind registered, marker linked both ways, name
  // given, tag written. The second call has the same arguments and must return the same id with
  // created 0.
  ASSERT_EQ(wmp(point, top), 0) << err;
  EXPECT_EQ(err, 0);
  EXPECT_EQ(created, 1);
  expectMarker(marker, point, top, "MP_P1");
  EXPECT_EQ(m().enumerations.at(kKindMarker), "MP  ");
  EXPECT_EQ(m().tags(attributes), std::vector<std::string>{kMarkerTag});
  expectBalanced();

  const Id first = marker;
  // The log is not cleared between the two calls, so the tag count is kept and compared, which
  // shows that the second call adds none.
  const std::int32_t tagsWritten = log().count("gmawmp");
  ASSERT_EQ(wmp(point, top), 0) << err;
  EXPECT_EQ(marker, first);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(log().count("gmawmp"), tagsWritten);  // no tag for a marker found
  EXPECT_EQ(log().count("gmaeid"), 1);            // the kind registered once
  expectBalanced();
}

TEST_F(ReferenceElements, Gt3wmpPassesOverMarkersOfOtherElementsAndAssociations) {
  // Each decoy shares one target with the wanted pair: the first has the association top, the
  // second has the point. A search that compared just one of the two links would wrongly return
  // one of them.
  const Id other = addPointOf("P2");
  ASSERT_EQ(wmp(other, top), 0) << err;
  const Id ofOther = marker;
  ASSERT_EQ(wmp(point, bottom), 0) << err;
  const Id ofBottom = marker;
  // A marker whose first link 0 goes elsewhere is not the one, whatever follows.
  const Id stray = m().create(kTypeMarker, kKindMarker, attributes);
  m().link(stray, rel::kLinkPlain, other);
  m().link(stray, rel::kLinkPlain, point);
  m().link(stray, rel::kLinkMarkerPair, top);
  // Nor is a marker without links.
  m().create(kTypeMarker, kKindMarker, attributes);

  ASSERT_EQ(wmp(point, top), 0) << err;
  EXPECT_EQ(created, 1);
  EXPECT_NE(marker, ofOther);
  EXPECT_NE(marker, ofBottom);
  EXPECT_NE(marker, stray);
  // The suffix follows from the decoys: the marker against bottom already took MP_P1, the one for
  // the other point took MP_P2, and the last two were made without a name. The next free form for
  // P1 is therefore MP_P1_2.
  expectMarker(marker, point, top, "MP_P1_2");
  expectBalanced();
}

// A marker's links of other classes are passed over, and its links 0 and 120 count in any order.
TEST_F(ReferenceElements, Gt3wmpFindsAMarkerWhateverItsOtherLinks) {
  constexpr std::int32_t kOther = 46001;
  struct Case {
    const char* what;
    std::vector<std::int32_t> classes;  // in the marker's order
  };
  const Case cases[] = {
      {"another class first", {kOther, rel::kLinkPlain, rel::kLinkMarkerPair}},
      {"the association first, another class between",
       {rel::kLinkMarkerPair, kOther, rel::kLinkPlain}},
  };
  // A fresh point per case keeps the marker of the case before from matching. The marker is built
  // by hand, without a link back from the association, and must be found all the same.
  for (const Case& c : cases) {
    const Id p = addPointOf("");
    const Id existing = m().create(kTypeMarker, kKindMarker, attributes);
    for (std::int32_t cls : c.classes)
      m().link(existing, cls, cls == rel::kLinkPlain ? p : cls == kOther ? bottom : top);
    // Marked after the marker is built, so the comparison shows that finding it writes nothing,
    // not even the link back that is absent.
    markModel();
    ASSERT_EQ(wmp(p, top), 0) << c.what << ": " << err;
    EXPECT_EQ(marker, existing) << c.what;
    EXPECT_EQ(created, 0) << c.what;
    expectModelUnchanged(c.what);
    expectBalanced(c.what);
  }
}

TEST_F(ReferenceElements, Gt3wmpNumbersTheIdentifiersTaken) {
  // One point against three associations gives three markers of the same base name. The first has
  // no suffix and numbering starts at 2, so there is no _1.
  const Id third = fx::addOwner(m(), kind::kSing, {part.faces[2]}, part.set);
  const std::vector<std::pair<Id, std::string>> expected = {
      {top, "MP_P1"}, {bottom, "MP_P1_2"}, {third, "MP_P1_3"}};
  for (const auto& [association, identifier] : expected) {
    ASSERT_EQ(wmp(point, association), 0) << err;
    expectMarker(marker, point, association, identifier);
  }
  // An identifier held by any element is passed over.
  const Id q = addPointOf("Q");
  // The holder of MP_Q is a plain point made outside the part's set, not a marker. Names must
  // therefore be free in the whole model, not just among the markers.
  ASSERT_TRUE(m().setIdentifier(fx::addPoint(m(), 0, ""), "MP_Q"));
  ASSERT_EQ(wmp(q, top), 0) << err;
  EXPECT_EQ(m().identifier(marker), "MP_Q_2");
  expectBalanced();
}

TEST_F(ReferenceElements, Gt3wmpShortensLongIdentifiersToSeventyTwo) {
  // The prefix MP_ takes 3 of the 72 characters, which leaves 69 of the 80 letters.
  const std::string id(80, 'L');
  const Id p = addPointOf(id);
  ASSERT_EQ(wmp(p, top), 0) << err;
  EXPECT_EQ(m().identifier(marker), "MP_" + std::string(69, 'L'));
  // With four digits the base gives way to them; identifiers up to _1000 are taken.
  for (std::int32_t i = 2; i <= 1000; ++i) {
    // A suffix shortens the base so that the total stays 72: 3 for MP_, 68 less the number of
    // digits, 1 for the underscore, then the digits. For 2 that is 3 + 67 + 1 + 1, for 1000 it is
    // 3 + 64 + 1 + 4. With these names taken the next one is _1001, again on 64 letters.
    const std::string digits = std::to_string(i);
    const std::string taken = "MP_" + std::string(68 - digits.size(), 'L') + "_" + digits;
    ASSERT_EQ(taken.size(), 72u);
    ASSERT_TRUE(m().setIdentifier(fx::addPoint(m(), 0, ""), taken));
  }
  ASSERT_EQ(wmp(p, bottom), 0) << err;
  EXPECT_EQ(m().identifier(marker), "MP_" + std::string(64, 'L') + "_1001");
  expectBalanced();
}

TEST_F(ReferenceElements, Gt3wmpStopsNumberingAfter9999) {
  // Registering beforehand matters for the comparison below: otherwise the registration made
  // during the failing call could show up as a change of the model.
  ASSERT_EQ(wmp(point, bottom), 0) << err;  // registers the kind
  struct Case {
    const char* what;
    std::int32_t code;
  };
  // The 9999 of the second case is an injected code and has nothing to do with the count of
  // attempts. Both codes must lead through the same series, so a refusal is not told apart by its
  // reason.
  const Case cases[] = {{"every identifier taken", 1760}, {"refused for another reason", 9999}};
  for (const Case& c : cases) {
    markModel();
    const std::int32_t before = log().count("gicide");
    // The last argument keeps the failure in force after the first call, as the count below needs:
    // one plain name and the 9998 numbers from 2 to 9999 make 9999 attempts.
    host().faults().failCall("gicide", 1, c.code, true);
    EXPECT_EQ(wmp(point, top), 1) << c.what;
    EXPECT_EQ(err, 18103) << c.what;
    EXPECT_EQ(marker, 0) << c.what;
    EXPECT_EQ(created, 0) << c.what;
    // The plain form, then _2 to _9999.
    EXPECT_EQ(log().count("gicide") - before, 9999) << c.what;
    host().faults().clear();
    expectModelUnchanged(c.what);  // the marker went, and the association's link to it
    expectBalanced(c.what);
  }
}

// A failed undo of the marker made in the call gives the default code.
TEST_F(ReferenceElements, Gt3wmpUndoRefusedGivesFour) {
  struct Case {
    const char* what;
    const char* refused;
    bool markerStays;
  };
  const Case cases[] = {
      {"the association's link to it kept", "t3gldel", false},
      {"the marker kept", "gieras", true},
  };
  for (const Case& c : cases) {
    // A new name per case, so that the marker which the second case leaves behind cannot be found
    // or collide with another.
    const Id p = addPointOf(std::string("U") + c.refused);
    const std::set<Id> before = markers();
    // The tag is written once the marker and the association's link to it exist, so failing it
    // forces the undo. The second fault then refuses one step of that undo, and the code becomes 4
    // instead of the injected 9999.
    host().faults().failCall("gmawmp", 1, 9999);
    host().faults().failCall(c.refused, 1, 9999);
    EXPECT_EQ(wmp(p, top), 1) << c.what;
    EXPECT_EQ(err, 4) << c.what;
    EXPECT_EQ(marker, 0) << c.what;
    EXPECT_EQ(created, 0) << c.what;
    host().faults().clear();
    // With the link refused the marker still goes, so the undo carries on past that failure. With
    // the erasure refused the marker stays in the set, although the output given to the caller is
    // 0.
    EXPECT_EQ(markers().size() - before.size(), c.markerStays ? 1u : 0u) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(ReferenceElements, Gt3wmpNamesASubstitutedElementRelativeToItsBase) {
  struct Case {
    const char* what;
    std::string relative;
    std::string identifier;
    std::int32_t temporaryType = 1;  // the point the sibling makes to check; 0 none
  };
  const Case cases[] = {
      {"a relative identifier", "R7", "MP_R7"},
      {"none relative to the base", "", "MP_UNKNOWN_ID"},
      {"no temporary point: the working one is checked", "R8", "MP_R8", 0},
  };
  for (const Case& c : cases) {
    // The picked element has host type 36, which is refused when it stands for itself (see the
    // refusals below). It passes here because the point it is substituted by is what gets checked,
    // linked and named.
    const Id picked = m().create(36, 0, part.set);
    const Id working = addPointOf("OWN");  // its own identifier is not the one used
    const Id base = addPointOf("");
    m().find(picked)->sibling().answers.substitution = {.working = working,
                                                        .key = 0,
                                                        .base = base,
                                                        .temporaryType = c.temporaryType,
                                                        .temporarySubtype = 1};
    // The name is stored for the pair of base and working point. Left unset in the second case, it
    // gives the fixed text UNKNOWN_ID and not the point's own OWN.
    if (!c.relative.empty()) {
      ASSERT_TRUE(m().setRelativeIdentifier(base, working, c.relative));
    }
    markLedger();
    ASSERT_EQ(wmp(picked, top), 0) << c.what << ": " << err;
    expectMarker(marker, working, top, c.identifier);
    expectBalanced(c.what);  // the temporary point is deleted
  }
}

TEST_F(ReferenceElements, Gt3wmpRefusals) {
  const Id face = m().create(36, 0, part.set);
  // The face and the line get the same owning set as a valid point, so that their type alone
  // accounts for the refusal.
  m().setOwningSet(face, tolerancing);
  const Id notMarkable = addPointOf("NM");
  m().find(notMarkable)->sibling().answers.markAnswer = 0;
  // The annotation has subtype 1, the subtype of a SING association, so a check of the subtype
  // without the host type would let it through.
  const Id annotation = m().create(type::kAnnotation, 1, part.set);
  const Id line = m().create(2, 0, part.set);
  m().setOwningSet(line, tolerancing);
  struct Case {
    const char* what;
    Id e, association;
    std::int32_t code;
  };
  const Case cases[] = {
      {"an element of host type 2", line, top, 18192},
      {"a face", face, top, 18192},
      {"an association of host type 37", point, annotation, 18192},
      {"no association", point, 0, 18192},
      {"the sibling's answer is not 1", notMarkable, top, 18193},
  };
  for (const Case& c : cases) {
    markModel();
    EXPECT_EQ(wmp(c.e, c.association), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    EXPECT_EQ(marker, 0) << c.what;
    EXPECT_EQ(created, 0) << c.what;
    expectModelUnchanged(c.what);
    expectBalanced(c.what);
  }
}

// The kind is not registered at first: the first creation meets 1716 and the second follows
// the registration.
TEST_F(ReferenceElements, Gt3wmpCreationRefusedOrNotRegistered) {
  using minihost::testing::TagsAndEnumerations;
  // k is the creation call that fails. With the kind unregistered, call 1 is the attempt before
  // the registration and call 2 the one after it. Code 1717 on call 1 is answered by registering
  // and trying again, so that case ends with a marker.
  struct Case {
    const char* what;
    std::int32_t k, code;
    std::int32_t err;  // 0: the marker is made
  };
  const Case cases[] = {
      {"refused at once", 1, 302, 18103},
      {"refused once the kind is registered", 2, 302, 18103},
      {"the other code of a kind not registered", 1, 1717, 0},
  };
  for (const Case& c : cases) {
    // Taken out anew for each case, since the case before may have registered the kind on its way.
    m().enumerations.erase(kKindMarker);
    const Id p = addPointOf(std::string("C") + std::to_string(c.k) + std::to_string(c.code));
    // Tags and enumerations are set aside because a refusal on the second creation comes after the
    // kind has been registered, which is not counted as a change here.
    const auto before = minihost::testing::snapshot(m(), TagsAndEnumerations::Aside);
    host().faults().failCall("gmaces", c.k, c.code);
    EXPECT_EQ(wmp(p, top), c.err == 0 ? 0 : 1) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
    host().faults().clear();
    if (c.err != 0) {
      EXPECT_EQ(marker, 0) << c.what;
      EXPECT_EQ(minihost::testing::firstDifference(
                    before, minihost::testing::snapshot(m(), TagsAndEnumerations::Aside)),
                "")
          << c.what;
    } else {
      EXPECT_EQ(created, 1) << c.what;
      // The name comes from the point's identifier built above: C, then k = 1, then the code 1717.
      expectMarker(marker, p, top, "MP_C11717");
    }
    expectBalanced(c.what);
  }
}

// --- GT3WRES ---------------------------------------------------------------------------------

class Replacement : public ReferenceElements {
 protected:
  // The passive face is put between two active ones, so that a loop which stopped at it, instead
  // of skipping it, would leave the last face without its mark. Ledger and model are marked again
  // to take in the new association.
  void SetUp() override {
    ReferenceElements::SetUp();
    passive = part.faces[2];
    newer = fx::addOwner(m(), kind::kSing, {part.faces[3], passive, part.faces[4]}, part.set);
    m().find(passive)->passive = true;
    markLedger();
    markModel();
  }
  int wres(Id o, Id n) {
    done = -1;
    return module().call<exp::GT3WRES>(kModel, o, n, done, err);
  }
  Id passive = 0, newer = 0;
  std::int32_t done = -1;
};

TEST_F(Replacement, Gt3wresFlagsLinksAndStampsTheNewAssociation) {
  constexpr std::int32_t kWord = 6;  // the sibling's word about the new PointedSet
  m().find(newer)->sibling().answers.pointedSetWord = kWord;
  ASSERT_EQ(wres(top, newer), 0) << err;
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(m().hasMark(newer, rel::kMarkReplacement));
  EXPECT_TRUE(m().hasMark(part.faces[3], rel::kMarkReplacement));
  EXPECT_TRUE(m().hasMark(part.faces[4], rel::kMarkReplacement));  // after the passive one
  EXPECT_FALSE(m().hasMark(passive, rel::kMarkReplacement));
  EXPECT_FALSE(m().hasMark(top, rel::kMarkReplacement));
  // Asserted first, since the loop below would pass without checking anything if there were no
  // links. The three include the link to the passive face: that face gets no mark, but its link is
  // updated like the others.
  ASSERT_EQ(m().linksOfClass(newer, rel::kLinkPlain).size(), 3u);
  for (LinkId l : m().linksOfClass(newer, rel::kLinkPlain)) {
    // The length is given because the state is a fixed field of eight characters, padded with
    // blanks.
    EXPECT_EQ(std::string(m().findLink(l)->state, 8), "UPDATE  ");
    EXPECT_EQ(m().findLink(l)->value, kWord);
  }
  for (LinkId l : m().linksOfClass(top, rel::kLinkPlain))
    EXPECT_EQ(std::string(m().findLink(l)->state, 8), "        ");
  EXPECT_EQ(targets(top, rel::kLinkReplacement), std::vector<Id>{newer});
  EXPECT_EQ(targets(newer, rel::kLinkReplacement), std::vector<Id>{top});
  EXPECT_EQ(m().find(newer)->sibling().versionLevel, 7);
  expectBalanced();
}

TEST_F(Replacement, Gt3wresRefusesWhatIsNoSingleSurfaceAssociation) {
  const Id ttrs = fx::addOwner(m(), kind::kTtrs, {top, bottom}, part.set);
  // It has no faces linked to it. Its host type and subtype are enough to be accepted as the old
  // association at the end of this test.
  const Id older = m().create(type::kTolerancingOld, kind::kSing, part.set);
  const Id annotation = m().create(type::kAnnotation, kind::kSing, part.set);
  struct Case {
    const char* what;
    Id o, n;
  };
  const Case cases[] = {
      {"a TTRS as the new one", top, ttrs},
      {"a TTRS as the old one", ttrs, newer},
      {"an annotation of subtype 1", annotation, newer},
      {"a face", part.top, newer},
  };
  for (const Case& c : cases) {
    markModel();
    EXPECT_EQ(wres(c.o, c.n), 1) << c.what;
    EXPECT_EQ(err, 4) << c.what;
    EXPECT_EQ(done, 0) << c.what;
    expectModelUnchanged(c.what);  // nothing written
    expectBalanced(c.what);
  }
  // The older host type of an association is one too.
  EXPECT_EQ(wres(older, newer), 0) << err;
  EXPECT_EQ(done, 1);
}

// --- T3GSRRP ---------------------------------------------------------------------------------

class Visualisation : public ReferenceElements {
 protected:
  // Distinct places show where each value goes: kB is the thickness, kC the text attribute and the
  // colour of words 3 and 7 of the line style, and kD less 1 the first word of VISUALIZATION.
  // Since kD - 1 equals kB, a mix-up of those two would not show.
  static constexpr std::int32_t kB = 3, kC = 5, kD = 4;
  // With a = 0 thickness, text attribute and line style are left alone; with d = 0 no
  // VISUALIZATION value is expected. The two parts can thus be switched separately.
  void settings(std::int32_t a, std::int32_t d) { m().visualisation = {a, kB, kC, d}; }
  int srrp(Id e) { return module().call<exp::T3GSRRP>(kModel, e, err); }
};

TEST_F(Visualisation, NothingReadWithoutSettings) {
  settings(0, 0);
  const Id face = m().create(type::kFace, 0, part.set);
  markModel();
  // The log already holds calls from the set-up, so the position is kept and just the calls after
  // it are gathered. Those whose name begins with giu are left out of the comparison.
  const std::size_t from = log().calls().size();
  ASSERT_EQ(srrp(face), 0) << err;
  std::vector<std::string> called;
  for (std::size_t i = from; i < log().calls().size(); ++i)
    if (log().calls()[i].service.rfind("giu", 0) != 0) called.push_back(log().calls()[i].service);
  EXPECT_EQ(called, (std::vector<std::string>{"gmuppl", "t3grnsr"}));
  expectModelUnchanged();
}

TEST_F(Visualisation, ElementsAdjustedAsTheyAre) {
  settings(1, kD);
  struct Case {
    const char* what;
    std::int32_t type, subtype;
  };
  const Case cases[] = {
      {"type 20", 20, 0},
      {"type 2", 2, 0},
      {"type 3", 3, 0},
      {"type 24", 24, 0},
      {"type 253 subtype 51", 253, 51},
  };
  for (const Case& c : cases) {
    const Id e = m().create(c.type, c.subtype, part.set);
    // The line style and the property are given values that the routine would change on a face
    // under the same settings, so finding them unaltered proves that these types skip both steps.
    m().setLineStyle(e, {1, 0, 9, 0, 0, 0, 9});
    m().setGraphic(e, "VISUALIZATION", {8, 2});
    const std::int32_t expansions = log().count("gsfaed") + log().count("gt3gefa");
    ASSERT_EQ(srrp(e), 0) << c.what << ": " << err;
    // Only its own thickness and text attribute: no edges, no line style, and not expanded.
    EXPECT_EQ(m().thickness(e), kB) << c.what;
    EXPECT_EQ(m().textAttribute(e), kC) << c.what;
    EXPECT_EQ(m().lineStyle(e), (std::array<std::int32_t, 7>{1, 0, 9, 0, 0, 0, 9})) << c.what;
    EXPECT_EQ(visualisation(e), (std::array<std::int32_t, 2>{8, 2})) << c.what;
    EXPECT_EQ(log().count("gsfaed") + log().count("gt3gefa"), expansions) << c.what;
  }
  // Stronger than unchanged values: the line style is not even read for these types.
  EXPECT_EQ(log().count("girdrs"), 0);
  expectBalanced();
}

TEST_F(Visualisation, AnEdgeElementIsItsOwnEdge) {
  settings(1, kD);
  const Id p = m().create(12, 0, part.set);
  // Both words are given, so p is collected as for an edge of a face. The edge itself takes the
  // thickness but not the text attribute, while p takes both.
  const Id e = edge(p, p);
  ASSERT_EQ(srrp(e), 0) << err;
  EXPECT_EQ(m().thickness(e), kB);
  EXPECT_EQ(m().textAttribute(e), 0);
  EXPECT_EQ(m().thickness(p), kB);
  EXPECT_EQ(m().textAttribute(p), kC);
  EXPECT_EQ(visualisation(e), (std::array<std::int32_t, 2>{0, 0}));  // not expanded
  expectBalanced();
}

TEST_F(Visualisation, WithoutTheAttributeSwitchOnlyTheProperty) {
  settings(0, kD);
  const Id p = m().create(12, 0, part.set);
  const Id face = m().create(type::kFace, 0, part.set);
  m().setEdges(face, {edge(p, p)});
  m().setLineStyle(face, {1, 0, 9, 0, 0, 0, 9});
  m().setGraphic(face, "VISUALIZATION", {8, 2});
  ASSERT_EQ(srrp(face), 0) << err;
  // The first word goes from 8 to 4 - 1 = 3 and the second keeps its 2, so the pair is read before
  // it is written back.
  EXPECT_EQ(visualisation(face), (std::array<std::int32_t, 2>{kD - 1, 2}));
  EXPECT_EQ(m().thickness(face), 0);
  EXPECT_EQ(m().thickness(p), 0);
  EXPECT_EQ(m().lineStyle(face), (std::array<std::int32_t, 7>{1, 0, 9, 0, 0, 0, 9}));
  expectBalanced();
}

TEST_F(Visualisation, AFaceWithItsEdges) {
  settings(1, kD);
  const Id p1 = m().create(12, 0, part.set), p2 = m().create(12, 0, part.set);
  const Id q = m().create(12, 0, part.set);
  const Id face = m().create(type::kFace, 0, part.set);
  // The three edges cover the choices: both words given, a q of 0, and neither given. Only the
  // first leads to an adjusted element, p1, and the edge itself keeps thickness 0.
  const Id both = edge(p1, q), onlyP = edge(p2, 0), none = edge(0, 0);
  m().setEdges(face, {both, onlyP, none});
  m().setLineStyle(face, {1, 0, 9, 0, 0, 0, 9});
  m().setGraphic(face, "VISUALIZATION", {8, 2});
  ASSERT_EQ(srrp(face), 0) << err;
  EXPECT_EQ(m().thickness(face), kB);
  EXPECT_EQ(m().textAttribute(face), 0);  // the element's own text attribute stays
  // Word 1 is 1 and word 3 is 9, not 5, so words 3 and 7 both become 5 and the rest stay.
  EXPECT_EQ(m().lineStyle(face), (std::array<std::int32_t, 7>{1, 0, kC, 0, 0, 0, kC}));
  EXPECT_EQ(visualisation(face), (std::array<std::int32_t, 2>{kD - 1, 2}));
  // The p of an edge whose p and q are both given.
  EXPECT_EQ(m().thickness(p1), kB);
  EXPECT_EQ(m().textAttribute(p1), kC);
  EXPECT_EQ(m().thickness(p2), 0);
  EXPECT_EQ(m().thickness(both), 0);
  expectBalanced();
}

TEST_F(Visualisation, LineStyleWordsRewrittenWhenTheyDiffer) {
  settings(1, 0);
  struct Case {
    const char* what;
    std::int32_t type;
    // Words count from 1. The rewrite is due when w1 is 1 and w3 is not c, or when w4 or w5 is
    // above 0 and w7 is not c; it then sets both w3 and w7. So {1, 7, 5, 0, 0, 7, 9} stays,
    // although its w7 differs, because w3 alone is compared when w1 is 1.
    std::array<std::int32_t, 7> before, after;
  };
  const Case cases[] = {
      {"w1 = 1 and w3 differs", 5, {1, 7, 9, 0, 0, 7, kC}, {1, 7, kC, 0, 0, 7, kC}},
      {"w1 = 1 and w3 already c", 5, {1, 7, kC, 0, 0, 7, 9}, {1, 7, kC, 0, 0, 7, 9}},
      {"w4 > 0 and w7 differs", 47, {0, 7, 9, 2, 0, 7, 9}, {0, 7, kC, 2, 0, 7, kC}},
      {"w5 > 0 and w7 differs", 6, {0, 7, 9, 0, 3, 7, 9}, {0, 7, kC, 0, 3, 7, kC}},
      {"w4 > 0, w7 already c, w3 differs but w1 is not 1",
       47,
       {0, 7, 9, 2, 0, 7, kC},
       {0, 7, 9, 2, 0, 7, kC}},
      {"neither", 5, {0, 7, 9, 0, 0, 7, 9}, {0, 7, 9, 0, 0, 7, 9}},
      {"a type without line style", 35, {1, 7, 9, 0, 0, 7, 9}, {1, 7, 9, 0, 0, 7, 9}},
  };
  for (const Case& c : cases) {
    const Id e = m().create(c.type, 0, part.set);
    m().setLineStyle(e, c.before);
    ASSERT_EQ(srrp(e), 0) << c.what << ": " << err;
    EXPECT_EQ(m().lineStyle(e), c.after) << c.what;
    // The thickness is set in each case, so an untouched line style comes from the rule on its
    // words or the type, not from an element passed over.
    EXPECT_EQ(m().thickness(e), kB) << c.what;
  }
  expectBalanced();
}

TEST_F(Visualisation, TheSiblingsExpansionAndWhatItMade) {
  settings(1, kD);
  const Id p = m().create(12, 0, part.set);
  const Id e = m().create(35, 0, part.set);
  // Type 35 gets its edges from the sibling instead of the host. What follows is as for a face: p
  // of the edge, the element's own thickness, and the property's first word, here from 0 to 3.
  m().find(e)->sibling().answers.expansion = {.refused = false, .edges = {edge(p, p)}, .makes = 3};
  ASSERT_EQ(srrp(e), 0) << err;
  EXPECT_EQ(m().thickness(p), kB);
  EXPECT_EQ(m().thickness(e), kB);
  EXPECT_EQ(visualisation(e), (std::array<std::int32_t, 2>{kD - 1, 0}));
  expectBalanced();  // the three temporary elements it made are deleted
}

TEST_F(Visualisation, LeftAsItIs) {
  // Both parts are switched on, so an unchanged model is due to the element and not to the
  // settings. The status is 0 throughout: being left alone is not an error.
  settings(1, kD);
  const Id unexpandable = m().create(type::kFace, 0, part.set);
  m().setExpandable(unexpandable, false);
  const Id refused = m().create(35, 0, part.set);
  m().find(refused)->sibling().answers.expansion.refused = true;
  const Id substituted = m().create(type::kFace, 0, part.set);
  // The point it is substituted by must stay unchanged too, since the comparison covers the whole
  // model.
  m().find(substituted)->sibling().answers.substitution = {
      .working = point, .key = point, .base = 0, .temporaryType = 1, .temporarySubtype = 1};
  const Id temporary = m().create(type::kFace, 0, part.set, true);
  const Id passiveFace = m().create(type::kFace, 0, part.set);
  m().find(passiveFace)->passive = true;
  struct Case {
    const char* what;
    Id e;
  };
  const Case cases[] = {
      {"a face the host cannot expand", unexpandable},
      {"an element the sibling cannot expand", refused},
      {"a substituted element", substituted},
      {"a temporary element", temporary},
      {"a point", point},
      {"a passive element", passiveFace},
  };
  for (const Case& c : cases) {
    markModel();
    markLedger();
    EXPECT_EQ(srrp(c.e), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectModelUnchanged(c.what);
    expectBalanced(c.what);
  }
}

// --- Fault sweeps ----------------------------------------------------------------------------

// What a failed call of `service` must give: status 1 with `code`, or 0 where it is forgiven.
struct Expected {
  int status;
  // Compared just when status is 1; beside a status of 0 it is a mere filler.
  std::int32_t code;
};

class ReferenceSweeps : public Replacement {
 protected:
  // Chosen so that the rewrite is due under the sweep's setting of 5: word 1 is 1 and word 3 is 9.
  // With a style already adjusted, the calls that write it would not be reached and could not be
  // failed.
  static constexpr std::array<std::int32_t, 7> kStyle{1, 0, 9, 0, 0, 0, 9};
  // Takes away the markers made since `kept` was taken, with the associations' links to them.
  void dropNewMarkers(const std::set<Id>& kept) {
    // markers() returns a copy, so erasing elements does not disturb the walk. The links to a
    // marker go before the marker itself, which keeps the associations free of links to an erased
    // element.
    for (Id mk : markers()) {
      if (kept.contains(mk)) continue;
      for (LinkId l : m().linksTo(mk)) m().removeLink(l);
      m().erase(mk);
    }
  }
  // Puts back what GT3WRES writes: marks 112, links 112, link states and the version level.
  void undoReplacement() {
    for (Id e : {top, newer, part.faces[3], passive, part.faces[4]})
      m().removeRecord(e, rel::kMarkReplacement);
    // The links are copied into a vector first, because removing them changes the list being read.
    for (Id e : {top, newer})
      for (LinkId l : m().linksOfClass(e, rel::kLinkReplacement).vector()) m().removeLink(l);
    for (LinkId l : m().linksOfClass(newer, rel::kLinkPlain)) m().setLinkState(l, "        ", 0);
    m().find(newer)->sibling().versionLevel = 1;
  }
  // Puts back the display settings of `elements`: none, and the line style above.
  void undoDisplay(const std::vector<Id>& elements) {
    for (Id e : elements) {
      m().setThickness(e, 0);
      m().setTextAttribute(e, 0);
      m().setLineStyle(e, kStyle);
      m().setGraphic(e, "VISUALIZATION", {0, 0});
    }
  }
};

TEST_F(ReferenceSweeps, EveryCallFailedInTurn) {
  // A marker for `point` against `bottom` exists (to be found) and holds "MP_P1", so that a new
  // marker against `top` is numbered.
  ASSERT_EQ(wmp(point, bottom), 0) << err;
  // Taken after the first marker is made, so that the resets keep it. Without it the finding case
  // would turn into a creation, and the marker against top would no longer need a number.
  const std::set<Id> existing = markers();
  const Id picked = m().create(36, 0, part.set);
  const Id working = addPointOf("W");
  m().find(picked)->sibling().answers.substitution = {.working = working,
                                                      .key = 0,
                                                      .base = addPointOf(""),
                                                      .temporaryType = 1,
                                                      .temporarySubtype = 1};
  const Id face = m().create(type::kFace, 0, part.set);
  const Id p = m().create(12, 0, part.set), unused = edge(0, 0);
  m().setEdges(face, {edge(p, p), unused});
  const Id expanded = m().create(35, 0, part.set);
  m().find(expanded)->sibling().answers.expansion = {
      .refused = false, .edges = {edge(p, p)}, .makes = 2};
  const Id single = m().create(20, 0, part.set);
  // The elements whose display the swept calls can alter. The edges made from p are not listed
  // because their own settings are not written; p is what changes.
  const std::vector<Id> displayed{face, p, unused, expanded, single};
  undoDisplay(displayed);
  m().visualisation = {1, 3, 5, 4};

  std::int32_t mk = 0, cr = 0, dn = 0;
  const auto wmpOf = [&](Id e, Id a) {
    // The element and the association are copied, since the returned function outlives this call's
    // parameters. The outputs are taken by reference so that the check after each run can read
    // them.
    return [&, e, a](std::int32_t& er) {
      return module().call<exp::GT3WMP>(kModel, e, a, mk, cr, er);
    };
  };
  const auto srrpOf = [&](Id e) {
    return [&, e](std::int32_t& er) { return module().call<exp::T3GSRRP>(kModel, e, er); };
  };
  // GT3WMP passes every code; a refused identifier is the one failure it goes on from, with the
  // next number.
  const auto passes = [](const FaultPoint& pt, std::int32_t code) {
    // The sweep fails one call at a time, so a refused name is followed by a free one and the
    // routine ends with status 0 and a marker under a higher number.
    return pt.service == "gicide" ? Expected{0, 0} : Expected{1, code};
  };
  // GT3WRES: a PointedSet element's mark is forgiven for code 5 only; the link read and the
  // state changes are forgiven; the stamp's code passes; a failed release gives 4.
  const auto resExpected = [](const FaultPoint& pt, std::int32_t code) {
    if (pt.service == "gt3xae3" || pt.service == "t3glmod") return Expected{0, 0};
    if (pt.service == "t3gwver") return Expected{1, code};
    if (pt.service == "gusend") return Expected{1, 4};
    // Failures not named above do not pass their code on: 198 comes back as 36, and the other
    // injected code, 9999, as 18100.
    return Expected{1, code == 198 ? 36 : 18100};
  };
  // T3GSRRP: the pool's code passes; the line style, the element's own thickness and the
  // settings of a collected element are forgiven.
  const auto rrpExpected = [](const FaultPoint& pt, std::int32_t code) {
    for (const char* s : {"girdrs", "gicdrs", "gicthk", "gictxt"})
      if (pt.service == s) return Expected{0, 0};
    // Forgiveness here depends on the position: the first girvis call may fail, while a later one
    // falls through to the last line and gives 36 or 18100.
    if (pt.service == "girvis" && pt.k == 1) return Expected{0, 0};
    if (pt.service == "gmuppl") return Expected{1, code};
    return Expected{1, code == 198 ? 36 : 18100};
  };
  struct Case {
    const char* what;
    std::string routine;
    std::function<int(std::int32_t&)> call;
    std::function<Expected(const FaultPoint&, std::int32_t)> expected;
    std::function<void()> reset;
    // Empty unless a case gives one, hence the test before it is called.
    std::function<void(const FaultPoint&)> check = {};
  };
  const auto dropMarkers = [&] { dropNewMarkers(existing); };
  const auto undoDisplays = [&] { undoDisplay(displayed); };
  const std::vector<Case> cases = {
      {"GT3WMP finding", "gt3wmp", wmpOf(point, bottom), passes, dropMarkers},
      {"GT3WMP making a numbered marker", "gt3wmp", wmpOf(point, top), passes, dropMarkers},
      {"GT3WMP on a substituted element", "gt3wmp", wmpOf(picked, top), passes, dropMarkers},
      {"GT3WMP registering the kind", "gt3wmp", wmpOf(picked, top), passes,
       [&] {
         // Erasing the registration on each reset makes every run go through it again. The case
         // before uses the same call with the kind registered.
         dropMarkers();
         m().enumerations.erase(kKindMarker);
       }},
      {"GT3WRES", "gt3wres",
       [&](std::int32_t& er) { return module().call<exp::GT3WRES>(kModel, top, newer, dn, er); },
       resExpected, [&] { undoReplacement(); },
       [&](const FaultPoint& pt) { EXPECT_EQ(dn, 0) << pt; }},
      {"T3GSRRP on a face", "t3gsrrp", srrpOf(face), rrpExpected, undoDisplays},
      {"T3GSRRP on an expansion", "t3gsrrp", srrpOf(expanded), rrpExpected, undoDisplays},
      {"T3GSRRP on an element of type 20", "t3gsrrp", srrpOf(single), rrpExpected, undoDisplays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::int32_t code : {9999, 198}) {
      // Run before the sweep as well, because the last run of the previous sweep may have left its
      // results in the model, and the case that registers the kind needs it absent from the start.
      c.reset();
      Sweep s{.routine = c.routine,
              .call = c.call,
              .check =
                  [&](const FaultPoint& pt, int status, std::int32_t e) {
                    // Asks for the expectation by service and by position of the failed call, with
                    // the code of the current pass, since the translated codes differ between 9999
                    // and 198.
                    const Expected x = c.expected(pt, code);
                    EXPECT_EQ(status, x.status) << pt;
                    if (x.status == 1) {
                      EXPECT_EQ(e, x.code) << pt;
                    }
                    if (status == 1 && c.check) c.check(pt);
                    // A failed call must clear both outputs, even when the marker had already been
                    // made before the failure.
                    if (c.routine == "gt3wmp" && status == 1) {
                      EXPECT_EQ(mk, 0) << pt;
                      EXPECT_EQ(cr, 0) << pt;
                    }
                  },
              .code = code,
              .reset = c.reset,
              .writes = true,
              .ignoreTags = true,
              .afterWork = true};
      sweepFaults(host(), s);
    }
  }
}

}  // namespace
}  // namespace gdt::test
