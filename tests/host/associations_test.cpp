// The surface-association writer and the placement of components, called by name through the
// binder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/sibling/sibling.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace type = minihost::model::type;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kSing = 1, kFamily = 2, kPatt = 3, kProf = 4;
constexpr std::int32_t kCurve = 2, kFace6 = 6;
const std::string kTagWritten = "ZOR_VXNT_FR8    ";

// What one call of the writer gave.
struct Result {
  int status = -1;
  std::int32_t err = -1, association = -1, created = -1, classWord = -1;
};

// A box part whose six faces belong to a tolerancing set with a status element, the creation
// set of its SING associations.
class Associations : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    tset = fx::addToleranceSet(m(), 100, {}, part.faces);
  }
  minihost::model::Model& m() { return host().model(); }
  Id face(std::size_t i) { return part.faces[i]; }

  // An element of the tolerancing set.
  Id inSet(Id e) {
    m().setOwningSet(e, tset.set);
    return e;
  }
  // A TolerancingElement of `kind` over `elements`, in the set's status element.
  Id owner(std::int32_t kind, std::vector<Id> elements, std::int32_t classWord = 0) {
    return inSet(fx::addOwner(m(), kind, std::move(elements), tset.status, classWord));
  }

  Result wsa(const std::vector<Id>& ids, std::int32_t kind = kSing, std::int32_t sub = 0) {
    Result r;
    r.status = module().call<exp::GT3WSA>(kModel, stackOf(host(), ids), kind, sub, r.association,
                                          r.created, r.classWord, r.err);
    return r;
  }
  Result ws3(const std::vector<Id>& ids, std::int32_t kind = kSing, std::int32_t sub = 0) {
    Result r;
    r.status = module().call<exp::GT3WS3>(kModel, stackOf(host(), ids), kind, sub, r.association,
                                          r.created, r.classWord, r.err);
    return r;
  }
  Result ws1(const std::vector<Id>& ids, std::int32_t count, const std::vector<double>& values,
             std::int32_t classWord, std::int32_t kind = kSing) {
    Result r;
    r.classWord = classWord;
    r.status = module().call<exp::GT3WS1>(kModel, stackOf(host(), ids), kind, 0, count,
                                          values.empty() ? nullptr : values.data(), r.association,
                                          r.created, classWord, r.err);
    return r;
  }
  Result ws2(Id a, Id b) {
    Result r;
    const std::int32_t pair[2] = {a, b};
    r.status =
        module().call<exp::GT3WS2>(kModel, pair, r.association, r.created, r.classWord, r.err);
    return r;
  }
  // A SING association made by the writer over one element.
  Id sing(Id e) {
    const Result r = wsa({e});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.association;
  }
  const minihost::model::OwnerCounters& counters(Id e) { return m().find(e)->sibling().counters; }
  std::int32_t level(Id e) { return m().find(e)->sibling().versionLevel; }
  std::vector<std::string> tags() { return m().tags(tset.status); }

  fx::BoxPart part;
  fx::ToleranceSet tset;
};

// Every refusal: status 1 with the code, no association, nothing written but the set's tag and
// the enumeration.
TEST_F(Associations, RefusalsLeaveNothing) {
  const Id s1 = owner(gdt::kind::kSing, {face(0)});
  const Id s2 = owner(gdt::kind::kSing, {face(1)});
  const Id ttr1 = owner(gdt::kind::kTtr1, {s1, s2});
  const Id ttr1b = owner(gdt::kind::kTtr1, {s2, s1});
  const Id ttrs = owner(gdt::kind::kTtrs, {s1, s2});
  const Id prof = owner(gdt::kind::kProf, {s1, s2});
  const Id curve = inSet(m().create(kCurve, 0, part.set));
  const Id noCounterpart = inSet(fx::addTemporaryFace(m(), 0, part.set));
  // Temporary faces that keep no permanent element, whatever their path code.
  const Id plainPath = inSet(fx::addTemporaryFace(m(), 0, part.set));
  m().setPath(plainPath, -6, 1);
  const Id flaggedPath = inSet(fx::addTemporaryFace(m(), 0, part.set));
  m().setPath(flaggedPath, -249, 1);
  const Id passive = inSet(fx::addTemporaryFace(m(), face(1), part.set));
  m().find(passive)->passive = true;
  m().setPath(passive, -249, 1);
  const Id decoded = inSet(fx::addTemporaryFace(m(), face(1), part.set));
  m().setDecodedKind(decoded, 35);
  const Id gone = m().create(kCurve, 0, part.set);
  m().erase(gone);
  m().find(face(3))->sibling().answers.pairs[face(4)] = {{gone}, 0};  // no element left
  struct Case {
    const char* name;
    std::function<Result()> call;
    std::int32_t code;
    bool selectionRead;  // the refusal comes after the selection was read
  };
  const std::vector<Case> cases = {
      {"KindZero", [&] { return wsa({face(0)}, 0); }, 18101, false},
      {"KindFive", [&] { return wsa({face(0)}, 5); }, 18101, false},
      {"TtrsFamilySubKindFour",
       [&] {
         return wsa({s1, s2}, kFamily, 4);
       },
       18101, false},
      {"SingEmpty", [&] { return wsa({}); }, 18101, true},
      {"TtrsOneItem", [&] { return wsa({s1}, kFamily, 0); }, 18101, true},
      {"TtrsOfFaces",
       [&] {
         return wsa({face(0), face(1)}, kFamily, 0);
       },
       18101, true},
      {"TtrsFromSingAndTtr1",
       [&] {
         return wsa({s1, ttr1}, kFamily, 0);
       },
       18101, true},
      {"Ttr2FromSingAndTtr1",
       [&] {
         return wsa({s1, ttr1}, kFamily, 2);
       },
       18101, true},
      {"Ttr1FromTtr1ThenSing",
       [&] {
         return wsa({ttr1, s1}, kFamily, 1);
       },
       18101, true},
      {"Ttr3FromTwoTtr1",
       [&] {
         return wsa({ttr1, ttr1b}, kFamily, 3);
       },
       18101, true},
      {"Ttr3FromThreeWithATtr1",
       [&] {
         return wsa({s1, s2, ttr1}, kFamily, 3);
       },
       18101, true},
      {"PattFromSingAndProf",
       [&] {
         return wsa({s1, prof}, kPatt);
       },
       18101, true},
      {"ProfFromSingAndTtrs",
       [&] {
         return wsa({s1, ttrs}, kProf);
       },
       18101, true},
      {"SingOnACurveWithoutTagFlag", [&] { return wsa({curve}); }, 18107, true},
      {"SameSurfaceTwice",
       [&] {
         return wsa({face(2), face(2)});
       },
       18171, true},
      {"TemporaryFaceWithoutCounterpart", [&] { return wsa({noCounterpart}); }, 18101, true},
      {"PathCode6FaceWithoutCounterpart",
       [&] {
         return wsa({face(0), plainPath});
       },
       18101, true},
      {"PathCode249FaceWithoutCounterpart", [&] { return ws3({flaggedPath}); }, 18101, true},
      {"PassiveTemporaryFace", [&] { return wsa({passive}); }, 18101, true},
      {"DecodedTemporaryFace", [&] { return wsa({decoded}); }, 18101, true},
      {"Ws3SingEmpty", [&] { return ws3({}); }, 18101, true},
      {"Ws1CountSeven",
       [&] {
         return ws1({face(0)}, 7, {1, 2, 3, 4, 5, 6, 7}, 2);
       },
       18151, false},
      {"Ws1CountNegative", [&] { return ws1({face(0)}, -1, {}, 2); }, 18151, false},
      {"Ws2WithoutElements", [&] { return ws2(face(3), face(4)); }, 18101, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m().enumerations.clear();
    markModel();
    markLedger();
    const std::size_t from = log().calls().size();
    const Result r = c.call();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.code);
    EXPECT_EQ(r.association, 0);
    EXPECT_EQ(r.created, 0);
    expectModelUnchanged();
    bool read = false;
    for (std::size_t i = from; i < log().calls().size(); ++i)
      read = read || log().calls()[i].service == "gusinf";
    EXPECT_EQ(read, c.selectionRead);
  }
}

TEST_F(Associations, SelectionsTheRulesAccept) {
  const Id s1 = owner(gdt::kind::kSing, {face(0)});
  const Id s2 = owner(gdt::kind::kSing, {face(1)});
  const Id ttr1 = owner(gdt::kind::kTtr1, {s1, s2});
  const Id curve = inSet(m().create(kCurve, 0, part.set));
  const Result first = wsa({s1, ttr1}, kFamily, 1);
  EXPECT_EQ(first.status, 0) << "TTR1 from a SING then a TTR1: " << first.err;
  EXPECT_EQ(m().find(first.association)->subtype, gdt::kind::kTtr1);
  const Result third = wsa({ttr1, s1}, kFamily, 3);
  EXPECT_EQ(third.status, 0) << "TTR3 from a TTR1 and a SING: " << third.err;
  EXPECT_EQ(m().find(third.association)->subtype, gdt::kind::kTtr3);
  host().tagFlags["ZOR_FR7_VXNT"] = 1;
  const Result flagged = wsa({curve});
  EXPECT_EQ(flagged.status, 0) << "a curve with the tag flag set: " << flagged.err;
  EXPECT_EQ(m().pointedSet(flagged.association), std::vector<Id>{curve});
}

TEST_F(Associations, FindOrCreate) {
  const Result first = wsa({face(0)});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.created, 1);
  const minihost::model::Element* a = m().find(first.association);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, gdt::type::kTolerancing);
  EXPECT_EQ(a->subtype, gdt::kind::kSing);
  EXPECT_EQ(a->set(), tset.status);
  EXPECT_EQ(m().pointedSet(first.association), std::vector<Id>{face(0)});
  EXPECT_EQ(m().stateWord(face(0)), 2);
  EXPECT_EQ(first.classWord, 2);  // a planar face
  EXPECT_EQ(counters(first.association).classWord, first.classWord);
  EXPECT_TRUE(minihost::sibling::isSurfaceAssociation(m(), first.association));

  const Result again = wsa({face(0)});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.association, first.association);
  EXPECT_EQ(again.created, 0);
  EXPECT_EQ(again.classWord, first.classWord);

  const Result other = ws3({face(0)});
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.association, first.association);
  EXPECT_EQ(other.created, 1);
  EXPECT_EQ(m().pointedSet(other.association), std::vector<Id>{face(0)});
}

// A tolerance zone's display record, a GT3WS1 association over a face that carries record 114,
// owns no tolerance: GT3WSA over the face makes an owner of its own, and finds that one later.
// A GT3WS1 association without the record is found.
TEST_F(Associations, AZoneDisplayRecordIsPassedOver) {
  const Result display = ws1({face(0)}, 0, {}, 2);
  ASSERT_EQ(display.status, 0) << display.err;
  m().writeRecord(display.association, rel::kRecordZoneDisplay, {});
  const Result r = wsa({face(0)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.created, 1);
  EXPECT_NE(r.association, display.association);
  const Result again = wsa({face(0)});
  EXPECT_EQ(again.association, r.association);
  EXPECT_EQ(again.created, 0);

  const Result plain = ws1({face(1)}, 0, {}, 2);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Result found = wsa({face(1)});
  EXPECT_EQ(found.association, plain.association);
  EXPECT_EQ(found.created, 0);
}

// TTR1 needs its last element last; the other kinds compare the elements as a set.
TEST_F(Associations, Ttr1OrderRule) {
  const Id a = sing(face(0));
  const Id b = sing(face(1));
  const Result ab = wsa({a, b}, kFamily, 1);
  ASSERT_EQ(ab.status, 0) << ab.err;
  const Result ba = wsa({b, a}, kFamily, 1);
  ASSERT_EQ(ba.status, 0) << ba.err;
  EXPECT_EQ(ba.created, 1);
  EXPECT_NE(ba.association, ab.association);
  EXPECT_EQ(m().pointedSet(ba.association), (std::vector<Id>{b, a}));
  const Result abAgain = wsa({a, b}, kFamily, 1);
  EXPECT_EQ(abAgain.association, ab.association);
  EXPECT_EQ(abAgain.created, 0);

  const Result ttrs = wsa({a, b}, kFamily, 0);
  ASSERT_EQ(ttrs.status, 0) << ttrs.err;
  const Result swapped = wsa({b, a}, kFamily, 0);
  EXPECT_EQ(swapped.association, ttrs.association);
  EXPECT_EQ(swapped.created, 0);
}

// An association of associations is looked for in the tolerancing set of the host set that owns
// its last element, also when the sibling keeps that element in no tolerancing set of its own.
TEST_F(Associations, TheSearchWalksTheCreationSetsTolerancingSet) {
  const Id a = fx::addOwner(m(), gdt::kind::kSing, {face(0)}, tset.status);
  const Id b = fx::addOwner(m(), gdt::kind::kSing, {face(1)}, tset.status);
  const Result first = wsa({a, b}, kFamily, 0);
  ASSERT_EQ(first.status, 0) << first.err;
  const Result again = wsa({a, b}, kFamily, 0);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.association, first.association);
  EXPECT_EQ(again.created, 0);
}

TEST_F(Associations, TwoEdgesOfOneTolerancingElementAreCollectedOnce) {
  const Id member = sing(face(0));
  std::vector<Id> edges;
  for (int i = 0; i < 2; ++i) {
    edges.push_back(inSet(m().create(3, 0, part.set)));
    m().find(edges.back())->sibling().answers.tolerancingOwner = member;
  }
  const Result r = wsa(edges);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(m().pointedSet(r.association), std::vector<Id>{member});
}

TEST_F(Associations, TheEnumerationIsRegisteredOnce) {
  ASSERT_TRUE(m().enumerations.empty());
  sing(face(0));
  EXPECT_EQ(m().enumerations.size(), 7u);
  EXPECT_EQ(m().enumerations.at(gdt::kind::kTtr2), "TTR2");
  EXPECT_EQ(m().enumerations.at(gdt::kind::kProf), "PROF");
  sing(face(1));
  EXPECT_EQ(log().count("gmaeid"), 1);
}

TEST_F(Associations, AHostRefusalOfTheCreationGives18157) {
  markModel();
  host().faults().failCall("gmaces", 1, 302);
  const Result r = wsa({face(0)});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18157);
  EXPECT_EQ(r.association, 0);
  expectModelUnchanged();
}

// A failure after the creation takes back what the call wrote, on the association and beyond.
TEST_F(Associations, AFailureAfterTheCreationUndoesTheCall) {
  const Id counterpart = face(1);
  const Id temporary = inSet(fx::addTemporaryFace(m(), counterpart, part.set));
  m().setHighlight(temporary, 1);
  const Id constructed = inSet(fx::addConstructed(m(), kFace6, part.set));
  sing(face(5));  // the enumeration, registered for good
  markModel();
  host().faults().failCall("t3gmads", 1, 9999);
  const Result r = wsa({face(0), temporary, constructed});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 9999);
  EXPECT_EQ(r.association, 0);
  EXPECT_EQ(r.created, 0);
  expectModelUnchanged();
  EXPECT_EQ(m().highlight(temporary), 1);
  EXPECT_EQ(m().stateWord(face(0)), 0);
  EXPECT_TRUE(m().linksOfClass(constructed, rel::kLinkAttachedUnder).empty());
}

TEST_F(Associations, AFailedErasureGivesCode4) {
  sing(face(5));
  host().faults().failCall("t3gmads", 1, 9999);
  host().faults().failCall("gieras", 1, 9999);
  const Result r = wsa({face(0)});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 4);
  EXPECT_EQ(r.association, 0);
}

TEST_F(Associations, TemporaryFacesAndConstructedElements) {
  const Id counterpart = face(1);
  const Id temporary = inSet(fx::addTemporaryFace(m(), counterpart, part.set));
  m().setHighlight(temporary, 1);
  const Id constructed = inSet(fx::addConstructed(m(), kFace6, part.set));
  const Result r = wsa({temporary, constructed});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(m().pointedSet(r.association), (std::vector<Id>{counterpart, constructed}));
  EXPECT_EQ(m().highlight(temporary), 0);
  EXPECT_EQ(m().highlight(counterpart), 1);
  EXPECT_EQ(m().stateWord(counterpart), 2);
  EXPECT_TRUE(m().hasMark(r.association, rel::kMarkHasConstructed));
  const auto links = m().linksOfClass(constructed, rel::kLinkAttachedUnder);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(m().findLink(links[0])->target, r.association);
  EXPECT_EQ(level(r.association), 7);
}

// The class-46001 link that tells a constructed element is read from the element's first link
// of that class on (start 0).
TEST_F(Associations, TheConstructedLinkIsReadFromTheFirst) {
  const Id constructed = inSet(fx::addConstructed(m(), kFace6, part.set));
  host().faults().failCall("t3grcsa", 1, 9999);
  const Result r = wsa({constructed});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 9999);
  const auto& calls = log().calls();
  const auto read = std::find_if(calls.begin(), calls.end(),
                                 [](const auto& c) { return c.service == "t3grcsa" && c.failed; });
  ASSERT_NE(read, calls.end());
  // The code, then model, holder, class, start and count.
  ASSERT_EQ(read->ints.size(), 6u);
  EXPECT_EQ(read->ints[2], constructed);
  EXPECT_EQ(read->ints[3], rel::kLinkConstructed);
  EXPECT_EQ(read->ints[4], 0);
  EXPECT_EQ(read->ints[5], 1);
}

// The display state goes to the counterpart although clearing it on the face failed.
TEST_F(Associations, AFailedDisplayStateWriteIsForgiven) {
  const Id temporary = inSet(fx::addTemporaryFace(m(), face(1), part.set));
  m().setHighlight(temporary, 1);
  host().faults().failCall("giihlt", 1, 9999);
  const Result r = wsa({temporary});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(m().pointedSet(r.association), std::vector<Id>{face(1)});
  EXPECT_EQ(m().highlight(face(1)), 1);
}

// A temporary face of path code -6 or -249 is collected as its permanent counterpart, as any
// other temporary face: the association never links to an element that goes.
TEST_F(Associations, APathCodedTemporaryFaceIsCollectedAsItsCounterpart) {
  for (std::int32_t code : {-6, -249}) {
    SCOPED_TRACE(code);
    const Id counterpart = code == -6 ? face(1) : face(2);
    const Id temporary = inSet(fx::addTemporaryFace(m(), counterpart, part.set));
    m().setPath(temporary, code, 1);
    m().setHighlight(temporary, 1);
    const Result r = wsa({temporary});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m().pointedSet(r.association), std::vector<Id>{counterpart});
    EXPECT_EQ(m().stateWord(counterpart), 2);
    EXPECT_EQ(m().stateWord(temporary), 0);
    EXPECT_EQ(m().highlight(counterpart), 1);
    EXPECT_EQ(m().highlight(temporary), 0);
    m().erase(temporary);
    EXPECT_EQ(m().pointedSet(r.association), std::vector<Id>{counterpart});
  }
}

// A fixture owner is what the writer makes over the same elements: one built each way, on two
// hosts holding the same part, the models are the same (tags and enumerations aside).
TEST(OwnerFixture, MakesWhatTheWriterMakes) {
  minihost::Host fixtureHost, writerHost;
  std::string error;
  const auto module = minihost::Binder::load(GDT_MODULE_PATH, writerHost, error);
  ASSERT_TRUE(module) << error;
  struct Part {
    fx::BoxPart box;
    fx::ToleranceSet tset;
  };
  const auto addPart = [](minihost::Host& h) {
    Part p;
    p.box = fx::addBoxPart(h);
    p.tset = fx::addToleranceSet(h.model(), 100, {}, p.box.faces);
    return p;
  };
  const Part onFixture = addPart(fixtureHost), onWriter = addPart(writerHost);
  ASSERT_EQ(onFixture.box.faces, onWriter.box.faces);
  const std::vector<Id>& faces = onWriter.box.faces;
  struct Case {
    const char* what;
    std::int32_t kind, subKind;  // as GT3WSA is asked
    std::int32_t associationKind;
    std::vector<Id> faces;
    std::vector<std::size_t> owners;  // or the owners of the cases before, by their place
  };
  const std::vector<Case> cases = {
      {"a SING over a face", kSing, 0, gdt::kind::kSing, {faces[0]}, {}},
      {"a SING over another face", kSing, 0, gdt::kind::kSing, {faces[1]}, {}},
      {"a SING over two faces", kSing, 0, gdt::kind::kSing, {faces[2], faces[3]}, {}},
      {"a TTRS over the first two", kFamily, 0, gdt::kind::kTtrs, {}, {0, 1}},
      {"a TTR1 over the first two", kFamily, 1, gdt::kind::kTtr1, {}, {1, 0}},
      {"a pattern over the first two", kPatt, 0, gdt::kind::kPatt, {}, {0, 1}},
      {"a profile over the first two", kProf, 0, gdt::kind::kProf, {}, {0, 1}},
  };
  std::vector<Id> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Id> elements = c.faces;
    for (std::size_t i : c.owners) elements.push_back(made.at(i));
    Id written = 0;
    std::int32_t created = 0, classWord = 0, err = 0;
    {
      minihost::Host::Serving serving(&writerHost);
      const std::int32_t selection = stackOf(writerHost, elements);
      ASSERT_EQ(module->call<exp::GT3WSA>(kModel, selection, c.kind, c.subKind, written, created,
                                          classWord, err),
                0)
          << err;
      writerHost.freeStack(selection);
    }
    ASSERT_EQ(created, 1);
    minihost::model::Model& m = fixtureHost.model();
    const Id owner = fx::addOwner(m, c.associationKind, elements, onFixture.tset.status);
    ASSERT_TRUE(m.setOwningSet(owner, onFixture.tset.set));
    ASSERT_EQ(owner, written);
    EXPECT_EQ(m.find(owner)->sibling().counters.classWord, classWord);
    made.push_back(owner);
    EXPECT_EQ(fx::firstDifference(fx::snapshot(m, fx::TagsAndEnumerations::Aside),
                                  fx::snapshot(writerHost.model(), fx::TagsAndEnumerations::Aside)),
              "");
  }
}

// Counters written in the first form (class word as computed) and in the second (negated, with
// the values given); a found association gives back the magnitude.
TEST_F(Associations, CountersInBothForms) {
  const Result plain = wsa({face(0)});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto& c = counters(plain.association);
  EXPECT_EQ(c.classWord, 2);
  EXPECT_EQ(c.relation, -1);
  EXPECT_EQ(c.detail, (std::array<std::int32_t, 6>{}));
  EXPECT_EQ(c.counts, (std::array<std::int32_t, 7>{}));

  const Result given = ws1({face(1)}, 3, {0.5, 1.5, 2.5}, 5);
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.created, 1);
  const auto& g = counters(given.association);
  EXPECT_EQ(g.classWord, -5);
  EXPECT_EQ(g.relation, -1);
  EXPECT_EQ(g.detail, (std::array<std::int32_t, 6>{3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g.values, (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(level(given.association), 2);

  const Result found = wsa({face(1)});
  EXPECT_EQ(found.association, given.association);
  EXPECT_EQ(found.created, 0);
  EXPECT_EQ(found.classWord, 5);

  // Two associations of the TTRS family: the sibling's pair relation.
  const Id a = plain.association;
  const Id b = sing(face(2));
  const Result ttrs = wsa({a, b}, kFamily, 0);
  ASSERT_EQ(ttrs.status, 0) << ttrs.err;
  EXPECT_EQ(ttrs.classWord, counters(ttrs.association).classWord);
  EXPECT_NE(counters(ttrs.association).relation, -1);
}

TEST_F(Associations, Ws1AggregatesCurvesWhenAsked) {
  host().tagFlags["ZOR_FR7_VXNT"] = 1;
  host().optionWord = 1;
  const Id curve = inSet(m().create(kCurve, 0, part.set));
  const Result r = ws1({face(0), curve}, 0, {}, 2);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(m().attachedMembers(r.association), std::vector<Id>{curve});
  host().optionWord = 0;
  const Result off = ws1({face(1), curve}, 0, {}, 2);
  ASSERT_EQ(off.status, 0) << off.err;
  EXPECT_TRUE(m().attachedMembers(off.association).empty());
}

TEST_F(Associations, TagsAndVersionStamps) {
  const Result r = wsa({face(0)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tags(), std::vector<std::string>{kTagWritten});
  EXPECT_EQ(level(r.association), 1);

  // A face of path code -6: level 6, and mark 129 when the sibling answers 2 for a set whose
  // text style value is above 421.
  m().setPath(face(1), -6, 1);
  m().find(tset.set)->sibling().setData.textStyle.ints[0] = 422;
  m().find(face(1))->sibling().answers.faceAnswer = 2;
  const Result marked = wsa({face(1)});
  ASSERT_EQ(marked.status, 0) << marked.err;
  EXPECT_EQ(level(marked.association), 6);
  EXPECT_TRUE(m().hasMark(face(1), rel::kMarkSelectedFace));
  m().find(tset.set)->sibling().setData.textStyle.ints[0] = 421;
  m().setPath(face(2), -6, 1);
  m().find(face(2))->sibling().answers.faceAnswer = 2;
  sing(face(2));
  EXPECT_FALSE(m().hasMark(face(2), rel::kMarkSelectedFace));

  // A temporary face of path code -249: level 7; its counterpart is collected.
  const Id temporary = inSet(fx::addTemporaryFace(m(), face(3), part.set));
  m().setPath(temporary, -249, 1);
  const Result flagged = wsa({temporary});
  ASSERT_EQ(flagged.status, 0) << flagged.err;
  EXPECT_EQ(level(flagged.association), 7);
  EXPECT_EQ(m().pointedSet(flagged.association), std::vector<Id>{face(3)});

  // A creation set of host subtype 2: level 4.
  m().setSubtype(tset.status, 2);
  EXPECT_EQ(level(sing(face(4))), 4);
  m().setSubtype(tset.status, 0);

  // A pattern whose first SING has class word 2: level 6, also when found again; a higher level
  // it had stays. The tag goes on the set once.
  const Id a = sing(face(0)), b = sing(face(5));
  const Result patt = wsa({a, b}, kPatt);
  ASSERT_EQ(patt.status, 0) << patt.err;
  EXPECT_EQ(level(patt.association), 6);
  for (std::int32_t had : {1, 7}) {
    m().find(patt.association)->sibling().versionLevel = had;
    const Result found = wsa({a, b}, kPatt);
    EXPECT_EQ(found.association, patt.association);
    EXPECT_EQ(found.created, 0);
    EXPECT_EQ(level(patt.association), std::max(had, 6)) << had;
  }
  EXPECT_EQ(tags(), std::vector<std::string>{kTagWritten});
}

// Level 1 for an element that is not a face of kind 1, 2 or 10 (the stamps asked for are counted
// by their reads of the level, as a new association is at level 1 already and a level is stamped
// only over a lower one); level 4 for a TTRS over a SING association built on an element of
// host type 20; level 6 for GT3WS2 given a face of path code -6, also when the sibling finds the
// association.
TEST_F(Associations, VersionStamps) {
  const Id edge = inSet(m().create(20, 0, part.set));
  const Id onEdge = owner(gdt::kind::kSing, {edge});
  const Id onFace = owner(gdt::kind::kSing, {face(5)});
  const Id existing = owner(gdt::kind::kSing, {face(2)});
  m().find(face(2))->sibling().answers.pairs[face(3)] = {{}, existing};
  host().tagFlags["ZOR_FR7_VXNT"] = 1;
  const Id curve = inSet(m().create(kCurve, 0, part.set));
  struct Case {
    const char* name;
    std::function<void()> set;
    std::function<Result()> call;
    std::int32_t stamps, level;
  };
  const std::vector<Case> cases = {
      {"FaceOfKind1", [] {}, [&] { return wsa({face(0)}); }, 0, 1},
      {"FaceOfKind10", [&] { m().setPath(face(0), 0, 10); }, [&] { return ws3({face(0)}); }, 0, 1},
      {"FaceOfKind3", [&] { m().setPath(face(0), 0, 3); }, [&] { return ws3({face(0)}); }, 1, 1},
      {"LowLevelFace", [&] { m().setLowLevelType(face(1), 253, 51); },
       [&] { return wsa({face(1)}); }, 1, 1},
      {"Curve", [] {}, [&] { return wsa({curve}); }, 1, 1},
      {"TtrsOverASingOnType20", [] {},
       [&] {
         return wsa({onEdge, onFace}, kFamily, 0);
       },
       1, 4},
      // A display record over the edge (its class word negative) is a surface association.
      {"TtrsOverASingOnType20OfANegativeClassWord",
       [&] { m().find(onEdge)->sibling().counters.classWord = -3; },
       [&] {
         return ws3({onEdge, onFace}, kFamily, 0);
       },
       0, 1},
      {"Ws2FoundWithAPlainPathFace", [&] { m().setPath(face(2), -6, 1); },
       [&] { return ws2(face(2), face(3)); }, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    const std::int32_t before = log().count("t3grver");
    const Result r = c.call();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(log().count("t3grver") - before, c.stamps);
    EXPECT_EQ(level(r.association), c.level);
  }
}

TEST_F(Associations, Ws2WritesPositionsAndLinks) {
  const Id a = face(0), b = face(1);
  const Result r = ws2(a, b);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.created, 1);
  EXPECT_EQ(m().pointedSet(r.association), (std::vector<Id>{a, b}));
  EXPECT_EQ(m().attachedMembers(r.association), (std::vector<Id>{a, b}));
  EXPECT_NE(m().record(r.association, rel::kRecordPair), nullptr);
  EXPECT_EQ(m().record(a, rel::kRecordPair)->ints, std::vector<std::int32_t>{1});
  EXPECT_EQ(m().record(b, rel::kRecordPair)->ints, std::vector<std::int32_t>{2});
  for (Id e : {a, b}) {
    std::vector<Id> to;
    for (auto l : m().linksOfClass(e, rel::kLinkPairElement)) to.push_back(m().findLink(l)->target);
    EXPECT_EQ(to, (std::vector<Id>{a, b}));
  }
  EXPECT_EQ(tags(), std::vector<std::string>{kTagWritten});

  // An association the sibling already has for the pair: found, tagged on its own set.
  const Id otherSet = fx::addSet(m());
  const Id existing = fx::addOwner(m(), gdt::kind::kSing, {face(2)}, otherSet, -3);
  m().find(face(2))->sibling().answers.pairs[face(3)] = {{}, existing};
  const Result found = ws2(face(2), face(3));
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.association, existing);
  EXPECT_EQ(found.created, 0);
  EXPECT_EQ(found.classWord, 3);
  EXPECT_EQ(m().tags(otherSet), std::vector<std::string>{kTagWritten});
}

// GT3MSA places s's components after r unless s already follows r, or r lies after s.
TEST_F(Associations, PlacementOfComponents) {
  const Id o1 = owner(gdt::kind::kSing, {face(0)});
  const Id o2 = owner(gdt::kind::kSing, {face(1)});
  const Id o3 = owner(gdt::kind::kSing, {face(2)});
  const Id c1 = m().create(type::kSolidFace, 0, part.set);
  const Id c2 = m().create(type::kSolidFace, 0, part.set);
  m().setComponents(o3, 21, {c1, o1, c2});
  m().setComponents(o2, 21, {c1});
  struct Case {
    const char* name;
    Id r, s;
    std::vector<std::pair<Id, Id>> placed;
  };
  const std::vector<Case> cases = {
      {"RZero", 0, o3, {}},
      {"SDirectlyAfterR", o1, o2, {}},
      {"RAfterS", o3, o1, {}},
      {"OutOfOrder", o1, o3, {{c1, o1}, {c2, o1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = m().placements();
    std::int32_t err = -1;
    ASSERT_EQ(module().call<exp::GT3MSA>(kModel, tset.set, c.r, c.s, err), 0) << err;
    const auto after = m().placements();
    const std::vector<std::pair<Id, Id>> made(
        after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
    EXPECT_EQ(made, c.placed);
  }
}

// Every call that reports a status, failed in turn: its code passed on unchanged (GT3MSA's
// mapped), the ledger balanced and, for the writer, the model as it was.
TEST_F(Associations, FaultSweep) {
  const Id counterpart = face(1);
  const Id temporary = inSet(fx::addTemporaryFace(m(), counterpart, part.set));
  const Id constructed = inSet(fx::addConstructed(m(), kFace6, part.set));
  const Id curve = inSet(m().create(kCurve, 0, part.set));
  m().setPath(face(0), -6, 1);
  m().find(tset.set)->sibling().setData.textStyle.ints[0] = 500;
  m().find(face(0))->sibling().answers.faceAnswer = 2;
  m().find(face(2))->sibling().answers.substitution = {face(2), face(2), 0, 1, 1};
  host().tagFlags["ZOR_FR7_VXNT"] = 1;
  host().optionWord = 1;
  const Id found = sing(face(3));
  const Id a = sing(face(4)), b = sing(face(5));
  const Id pattern = wsa({a, b}, kPatt).association;  // found again and stamped
  const Id existing = owner(gdt::kind::kSing, {face(4)}, 4);
  m().find(face(4))->sibling().answers.pairs[face(1)] = {{}, existing};
  const Id o1 = owner(gdt::kind::kSing, {face(0)});
  owner(gdt::kind::kSing, {face(1)});
  const Id o3 = owner(gdt::kind::kSing, {face(2)});
  m().setComponents(o3, 21, {face(0), face(1)});
  m().writeRecord(face(5), rel::kRecordPair, {{7}, {}, {}, {}});

  // What a run that succeeded wrote goes, so that each run takes the same path.
  const Id baseline = m().lastId();
  const auto reset = [&, baseline] {
    for (Id e = m().lastId(); e > baseline; --e) m().erase(e);
    m().enumerations.clear();
    for (Id f : part.faces) m().setStateWord(f, 0);
    m().setHighlight(temporary, 1);
    m().setHighlight(counterpart, 0);
    m().removeRecord(face(0), rel::kMarkSelectedFace);
    for (auto l : m().linksOfClass(constructed, rel::kLinkAttachedUnder).vector())
      m().removeLink(l);
    for (Id f : {face(5), face(1)}) {
      for (auto l : m().linksOfClass(f, rel::kLinkPairElement).vector()) m().removeLink(l);
      m().removeRecord(f, rel::kRecordPair);
    }
    m().writeRecord(face(5), rel::kRecordPair, {{7}, {}, {}, {}});
    m().find(found)->sibling().versionLevel = 1;
    m().find(pattern)->sibling().versionLevel = 1;
  };
  reset();
  const auto passed = [](const FaultPoint& p, int status, std::int32_t e) {
    if (status == 0) {
      // Only the display-state move of the selection forgives a failure.
      EXPECT_TRUE(p.service == "girhlt" || p.service == "giihlt") << p;
      return;
    }
    // A temporary element deleted and then reported not deleted: the exit's second deletion
    // fails, and the code becomes 4.
    EXPECT_EQ(e, p.service == "gidelt" && p.afterWork ? 4 : 9999) << p;
  };
  Result r;
  const std::int32_t sel = stackOf(host(), {face(0), temporary, constructed, face(2)});
  const std::int32_t selFound = stackOf(host(), {face(3)});
  const std::int32_t selFamily = stackOf(host(), {a, b});
  const std::int32_t selGiven = stackOf(host(), {curve, face(2)});
  const double values[2] = {1.0, 2.0};
  // GT3WSA (or GT3WS3) on a selection, GT3WS2 on a pair.
  const auto selected = [&](bool find, std::int32_t ids, std::int32_t kind) {
    return [&, find, ids, kind](std::int32_t& e) {
      return find ? module().call<exp::GT3WSA>(kModel, ids, kind, 0, r.association, r.created,
                                               r.classWord, e)
                  : module().call<exp::GT3WS3>(kModel, ids, kind, 0, r.association, r.created,
                                               r.classWord, e);
    };
  };
  const auto paired = [&](Id x, Id y) {
    return [&, x, y](std::int32_t& e) {
      const std::int32_t pair[2] = {x, y};
      return module().call<exp::GT3WS2>(kModel, pair, r.association, r.created, r.classWord, e);
    };
  };
  struct Case {
    const char* name;
    std::string routine;
    std::function<int(std::int32_t&)> call;
    bool registered = false;  // the kinds registered before each run: one gmaces makes it
  };
  const std::vector<Case> cases = {
      {"Gt3wsaCreates", "gt3wsa", selected(true, sel, kSing)},
      {"Gt3wsaFinds", "gt3wsa", selected(true, selFound, kSing)},
      {"Gt3wsaFindsAPattern", "gt3wsa", selected(true, selFamily, kPatt)},
      {"Gt3wsaTtrs", "gt3wsa", selected(true, selFamily, kFamily)},
      {"Gt3ws3", "gt3ws3", selected(false, selFound, kSing)},
      {"Gt3ws3WithTheKindsRegistered", "gt3ws3", selected(false, selFound, kSing), true},
      {"Gt3ws1", "gt3ws1",
       [&](std::int32_t& e) {
         return module().call<exp::GT3WS1>(kModel, selGiven, kSing, 0, 2, values, r.association,
                                           r.created, 2, e);
       }},
      {"Gt3ws2Creates", "gt3ws2", paired(face(5), face(1))},
      {"Gt3ws2Finds", "gt3ws2", paired(face(4), face(1))},
  };
  // Each call also fails after its work: an association the host made and then reported a
  // failure for is erased too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = [&] {
      reset();
      if (!c.registered) return;
      namespace k = gdt::kind;
      for (const auto& [value, name] :
           std::vector<std::pair<std::int32_t, std::string>>{{k::kSing, "SING"},
                                                             {k::kTtrs, "TTRS"},
                                                             {k::kTtr1, "TTR1"},
                                                             {k::kTtr2, "TTR2"},
                                                             {k::kTtr3, "TTR3"},
                                                             {k::kPatt, "PATT"},
                                                             {k::kProf, "PROF"}})
        m().enumerations[value] = name;
    };
    start();
    sweepFaults(host(), {.routine = c.routine,
                         .call = c.call,
                         .check = passed,
                         .reset = start,
                         .writes = true,
                         .ignoreTags = true,
                         .afterWork = true});
  }
  // GT3MSA: style-1 codes. The placements come last, after everything is read: the host cannot
  // take one back, and those made before one that failed stay, in order.
  std::vector<std::pair<Id, Id>> placedBefore;  // as each run starts
  const std::vector<std::pair<Id, Id>> placing{{face(0), o1}, {face(1), o1}};
  sweepFaults(
      host(),
      {.routine = "gt3msa",
       .call =
           [&](std::int32_t& e) { return module().call<exp::GT3MSA>(kModel, tset.set, o1, o3, e); },
       .check =
           [&](const FaultPoint& p, int status, std::int32_t e) {
             EXPECT_EQ(status, 1) << p;
             EXPECT_EQ(e, 18100) << p;
             if (p.service != "gmamel") return;
             const std::vector<std::pair<Id, Id>> now = m().placements();
             // The placements made: those before the failed one, and it too
             // when it failed after its work.
             const auto made = static_cast<std::size_t>(p.afterWork ? p.k : p.k - 1);
             std::vector<std::pair<Id, Id>> expected = placedBefore;
             expected.insert(expected.end(), placing.begin(),
                             placing.begin() + static_cast<std::ptrdiff_t>(made));
             EXPECT_EQ(now, expected) << p;
           },
       .reset = [&] { placedBefore = m().placements(); },
       .writes = true,
       .keeps = [](const FaultPoint& p) { return p.service == "gmamel"; },
       .afterWork = true});
}

}  // namespace
}  // namespace gdt::test
