// Calls the sibling's services of the association relations and the datum labels directly: how
// two elements relate, the current tolerancing set, the datum references of an element with
// their satellites, the relabelling of a datum owner; and what the datum reference frame and
// the creation road give those services to find.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;
namespace fx = minihost::testing;

// Every test gets a fresh object of this fixture, so links, overrides and erasures made in one
// test never reach the next.
class SiblingLabels : public ::testing::Test, public HostFixture {
 protected:
  // Base classes are constructed before members, so the inherited host is ready when the frame is
  // added to it.
  fx::DatumFrameFixture frame = fx::addDatumReferenceFrame(host);

  struct Relation {
    std::int32_t code = 0, word1 = 0, word2 = 0;
  };
  // Calls t3grta1 and returns its three answers. The word and work outputs start at 7, so the
  // checks for 0 prove that the service wrote them. The checks are EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  Relation relate(Id a, Id b) {
    Relation r;
    std::int32_t word = 7, work = 7;
    EXPECT_EQ(t3grta1(mh, a, b, r.code, word, work, r.word1, r.word2, err), 0) << a << " " << b;
    EXPECT_EQ(word, 0);
    EXPECT_EQ(work, 0);
    return r;
  }
  // Asks t3grta2 for the same pair, giving the tests an independent reference for the code that
  // t3grta1 reports.
  std::int32_t relationCode(Id a, Id b) {
    std::int32_t word = 0, relation = 0, w1 = 0, w2 = 0;
    EXPECT_EQ(t3grta2(mh, a, b, word, relation, w1, w2, err), 0);
    return relation;
  }
};

TEST(SiblingLabelsRegistry, TheServicesAreLive) {
  for (const char* name : {"t3grta1", "gt3qcp", "gt3xtr", "gt3mss"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- t3grta1 -------------------------------------------------------------------------------------

TEST_F(SiblingLabels, StrictAndLooseRelationsFromTheModel) {
  // Starts with no references or components between these three owners that the cases rely on; the
  // ASSERT lines below add them, and the expected words hold only once both have succeeded.
  const Id a = frame.owners[0], b = frame.owners[1], c = frame.owners[2];
  const Id loose = element(model::type::kPoint);  // in no set
  const Id otherPart = fx::addSet(m);
  const Id stranger = m.create(model::type::kPoint, 0, otherPart);
  ASSERT_TRUE(m.setDatumReferences(a, {b}));
  ASSERT_TRUE(m.setComponents(c, 1, {stranger}));
  struct Case {
    const char* what;
    Id x, y;
    std::int32_t word1, word2;
  };
  // In the first four rows one element refers directly to the other, so word1 is 1. Word2 depends
  // on what they share: it drops to 0 for the component on another part and is 1 for two owners
  // that only share a part and set. Rows two and three name the referenced element second or
  // first, so the order of arguments must not matter.
  const Case cases[] = {
      {"a SING and the face it points at", a, frame.faces[0], 1, 1},
      {"the face and its SING, the other way", frame.faces[0], a, 1, 1},
      {"an owner and its datum reference", b, a, 1, 1},
      {"an owner and its component, on no common part", c, stranger, 1, 0},
      {"two owners of one part and one set", b, c, 0, 1},
      {"an element in no set", a, loose, 0, 0},
  };
  for (const Case& k : cases) {
    // The code is compared with t3grta2's answer rather than a constant, while the two words are
    // pinned per row.
    const Relation r = relate(k.x, k.y);
    EXPECT_EQ(r.code, relationCode(k.x, k.y)) << k.what;
    EXPECT_EQ(r.word1, k.word1) << k.what;
    EXPECT_EQ(r.word2, k.word2) << k.what;
  }
  // The same tolerancing set relates loosely across parts.
  const Id set = fx::addSet(m);
  // Loose gave word2 0 in the table above while it was in no set. Once it and stranger are both
  // owned by the same new set, the answer must become 1.
  ASSERT_TRUE(m.setOwningSet(loose, set));
  ASSERT_TRUE(m.setOwningSet(stranger, set));
  EXPECT_EQ(relate(loose, stranger).word2, 1);
}

TEST_F(SiblingLabels, RelationDigitOneRelatesStrictlyButForTwoPlanarFeatures) {
  // Two points in no set and no structure: only their RelationCode (t3grta2's) decides.
  const Id x = element(), y = element();
  struct Case {
    std::int32_t code, word1;
  };
  // A last digit of 1 gives word1 1, as for 331, 131 and 231. The exception is 221, which ends in
  // 1 and still gives 0; 332 and 0 do not end in 1 and give 0 too.
  for (const Case c :
       {Case{331, 1}, Case{131, 1}, Case{231, 1}, Case{221, 0}, Case{332, 0}, Case{0, 0}}) {
    // Each turn replaces the code stored for the same pair. It is set as (x, y) and read as (y,
    // x), so the lookup has to ignore the order.
    ASSERT_TRUE(fx::setRelationCode(m, x, y, c.code));
    const Relation r = relate(y, x);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.word1, c.word1) << c.code;
    EXPECT_EQ(r.word2, 0) << c.code;
  }
  // The box's top and bottom, derived: parallel planes facing opposite ways, on one part.
  const fx::BoxPart box = fx::addBoxPart(host);
  // No code is set for this pair, so 222 comes from the geometry. Its last digit is 2, hence word1
  // 0, while the common part still gives word2 1.
  const Relation planes = relate(box.top, box.bottom);
  EXPECT_EQ(planes.code, relationCode(box.top, box.bottom));
  EXPECT_EQ(planes.code, 222);
  EXPECT_EQ(planes.word1, 0);
  EXPECT_EQ(planes.word2, 1) << "one part";
}

TEST_F(SiblingLabels, WordsAFixtureSetsReplaceTheDerivedOnesForThePair) {
  const Id a = frame.owners[0], b = frame.owners[1];
  const fx::ModelSnapshot before = fx::snapshot(m);
  // Set as (b, a) and read back as (a, b). Zeros are a real override here: two owners of one part
  // and set would otherwise get word2 1.
  ASSERT_TRUE(fx::setRelationWords(m, b, a, 0, 0));
  // The snapshot has to show the override, or a before-and-after comparison would miss a change to
  // it.
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)), "");
  Relation r = relate(a, b);
  EXPECT_EQ(r.word1, 0);
  EXPECT_EQ(r.word2, 0);
  EXPECT_EQ(r.code, relationCode(a, b)) << "the code stays t3grta2's";
  // A 3 shows that the stored word is handed through as it is and not reduced to 0 or 1. It also
  // replaces the earlier override of the pair.
  ASSERT_TRUE(fx::setRelationWords(m, a, b, 3, 0));
  r = relate(b, a);
  EXPECT_EQ(r.word1, 3);
  EXPECT_EQ(relate(a, frame.owners[2]).word2, 1) << "another pair keeps its own";
  const Id erased = element();
  // The override is accepted while the element lives, disappears when the element is erased, and
  // cannot be set again for the dead id.
  EXPECT_TRUE(fx::setRelationWords(m, a, erased, 1, 1));
  ASSERT_TRUE(m.erase(erased));
  EXPECT_EQ(m.relationWords(a, erased), nullptr) << "dropped with the element";
  EXPECT_FALSE(fx::setRelationWords(m, a, erased, 1, 1));
}

TEST_F(SiblingLabels, RelationsRefuseMissingElements) {
  // The outputs start at 5 so that a refusal has to clear them, not merely leave them alone.
  std::int32_t code = 5, word = 0, work = 0, w1 = 5, w2 = 5;
  // The local variable named code does not hide the namespace: a name before :: is looked up only
  // among namespaces, types and templates, so code::kNoElement still resolves. The two pairs put
  // the missing element first, then second.
  for (const auto& [a, b] : {std::pair<Id, Id>{0, frame.owners[0]}, {frame.owners[0], 9999}}) {
    // Reset so that the second pass cannot pass on the error left by the first.
    err = 0;
    EXPECT_EQ(t3grta1(mh, a, b, code, word, work, w1, w2, err), 1);
    EXPECT_EQ(err, code::kNoElement);
    EXPECT_EQ(code + w1 + w2, 0);
  }
  // Both elements exist, so only the model can be the reason for the refusal.
  EXPECT_EQ(t3grta1(kNoModel, frame.owners[0], frame.owners[1], code, word, work, w1, w2, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

// --- gt3qcp --------------------------------------------------------------------------------------

TEST_F(SiblingLabels, TheCurrentSetIsTheOneSetWhileItLives) {
  // Starts at -1 so that the 0 for "no current set" must have been written by the service.
  std::int32_t set = -1;
  ASSERT_EQ(gt3qcp(mh, set, err), 0);
  EXPECT_EQ(set, 0);
  const Id s = fx::addSet(m);
  const fx::ModelSnapshot before = fx::snapshot(m);
  ASSERT_TRUE(fx::setCurrentSet(m, s));
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)), "");
  ASSERT_EQ(gt3qcp(mh, set, err), 0);
  EXPECT_EQ(set, s);
  // Erasing the current set brings the answer back to 0, with a success status, instead of leaving
  // a dead id. The fixture setter then refuses that id.
  ASSERT_TRUE(m.erase(s));
  ASSERT_EQ(gt3qcp(mh, set, err), 0);
  EXPECT_EQ(set, 0);
  EXPECT_FALSE(fx::setCurrentSet(m, s));
  EXPECT_EQ(gt3qcp(kNoModel, set, err), 1);
  EXPECT_EQ(err, code::kBadModel);
}

// --- gt3xtr --------------------------------------------------------------------------------------

TEST_F(SiblingLabels, DatumReferencesComeWithTheirDatumSatellites) {
  // Taken before any stack is made. Comparing it again later shows that every stack handed out has
  // been released.
  const auto ledger = host.ledger();
  const Id tolerance = frame.part.owner;
  const Id toleranced = fx::addOwner(m, gdt::kind::kSing, {frame.part.bottom}, frame.part.set, 2);
  // The references are deliberately not in the frame's own order, so the lists below can only
  // match if the order of the references is kept.
  ASSERT_TRUE(m.setDatumReferences(toleranced, {frame.owners[1], frame.owners[2], tolerance}));
  std::int32_t count = 0, list1 = 0, list2 = 0;
  ASSERT_EQ(gt3xtr(mh, toleranced, count, list1, list2, err), 0);
  EXPECT_EQ(count, 3);
  // The two lists run in parallel: entry i of list1 is the datum of the owner at entry i of list2.
  // The third reference therefore yields datums[0] in last place.
  EXPECT_EQ(takeStackThroughServices(list1),
            (Ids{frame.datums[1], frame.datums[2], frame.datums[0]}));
  EXPECT_EQ(takeStackThroughServices(list2), (Ids{frame.owners[1], frame.owners[2], tolerance}));
  for (Id s : {frame.datums[0], frame.datums[1]}) {
    const model::ApplicationHeader* h = m.find(s)->application();
    EXPECT_EQ(h->number, gdt::kBaseDatum);
  }
  // A datum at 1061 counts; a referenced owner without a datum is left out.
  const Id noDatum = fx::addOwner(m, gdt::kind::kSing, {frame.faces[0]}, frame.part.set, 2);
  const Id other = fx::addOwner(m, gdt::kind::kSing, {frame.faces[1]}, frame.part.set, 2);
  const Id at1061 = fx::addDatum(m, other, gdt::kDatumSubtype12, "D");
  // Setting references replaces the former three. Of the two new ones only the owner with a datum
  // is reported, and it is dropped from both lists together, so the count is 1 and the lists stay
  // aligned.
  ASSERT_TRUE(m.setDatumReferences(toleranced, {noDatum, other}));
  ASSERT_EQ(gt3xtr(mh, toleranced, count, list1, list2, err), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(takeStackThroughServices(list1), Ids{at1061});
  EXPECT_EQ(takeStackThroughServices(list2), Ids{other});
  // No reference: two empty stacks, owned by the caller.
  ASSERT_EQ(gt3xtr(mh, frame.owners[0], count, list1, list2, err), 0);
  EXPECT_EQ(count, 0);
  // An empty answer still carries nonzero stack labels, and the caller has to take both or the
  // ledger check below fails.
  ASSERT_NE(list1, 0);
  ASSERT_NE(list2, 0);
  EXPECT_EQ(takeStackThroughServices(list1), Ids{});
  EXPECT_EQ(takeStackThroughServices(list2), Ids{});
  EXPECT_EQ(host.ledger(), ledger);
  // Refused: nothing made.
  list1 = list2 = 5;
  // A refusal sets both labels to 0, so the caller has nothing to free, and the ledger confirms
  // that no stack was left behind.
  EXPECT_EQ(gt3xtr(mh, 0, count, list1, list2, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(list1 + list2 + count, 0);
  EXPECT_EQ(host.ledger(), ledger);
}

// --- gt3mss --------------------------------------------------------------------------------------

TEST_F(SiblingLabels, RelabellingRequestsAreKeptInOrderAndSeenInTheSnapshot) {
  using Relabel = gdt::imp::Service<gdt::imp::Id::gt3mss>::Sig;
  // The registry's pointer is cast back to the service's own signature, taken from the module's
  // import declaration. The two must agree, since calling a function through a wrong type is
  // undefined.
  const auto call = reinterpret_cast<Relabel*>(serviceFor("gt3mss"));
  const fx::ModelSnapshot before = fx::snapshot(m);
  // Requested in the reverse of the frame's order, so the kept list shows the order of the calls.
  ASSERT_EQ(call(mh, frame.owners[1], err), 0);
  ASSERT_EQ(call(mh, frame.owners[0], err), 0);
  EXPECT_EQ(m.relabelRequests, (Ids{frame.owners[1], frame.owners[0]}));
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)).find("relabel requests"),
            std::string::npos);
  // Refused: a face is no datum owner; element 0; nothing kept.
  const fx::ModelSnapshot after = fx::snapshot(m);
  for (const auto& [e, code] :
       {std::pair<Id, std::int32_t>{frame.faces[0], code::kBadArgument}, {0, code::kNoElement}}) {
    err = 0;
    EXPECT_EQ(call(mh, e, err), 1);
    EXPECT_EQ(err, code);
  }
  // Its failure is injectable like any service's; refused, it keeps nothing.
  host.faults().failCall("gt3mss", 1, 77);
  // This owner would be a valid argument, so the error 77 can come only from the injected failure.
  EXPECT_EQ(call(mh, frame.owners[2], err), 1);
  EXPECT_EQ(err, 77);
  host.faults().clear();
  // Compared with the snapshot taken before the refusals, so this covers both bad arguments and
  // the injected failure at once.
  EXPECT_EQ(fx::firstDifference(after, fx::snapshot(m)), "");
}

// --- what the datum reference frame and the creation road give them ---------------------------

// The frame's datum owners, SING owners over planar faces, are surface associations as the
// sibling derives it from the model; a fixture's answer overrides that.
TEST_F(SiblingLabels, ADatumOwnerOverAFaceIsASurfaceAssociation) {
  // The first answer, 1, is derived without any override. Setting false then has to turn it into
  // 0, which a derived answer could not do for the same owner.
  for (Id o : frame.owners) {
    std::int32_t flag = 5;
    ASSERT_EQ(gt3xsa(mh, o, flag, err), 0);
    EXPECT_EQ(flag, 1) << o;
    ASSERT_TRUE(fx::setSurfaceAssociation(m, o, false));
    ASSERT_EQ(gt3xsa(mh, o, flag, err), 0);
    EXPECT_EQ(flag, 0) << "overridden: " << o;
  }
  EXPECT_FALSE(fx::setSurfaceAssociation(m, 0, true));
}

// The SING owner the road creates for a datum joins the creation set, the status element of the
// tolerancing set its face belongs to: the set a walk from the current set reaches.
TEST(SiblingLabelsRoad, TheOwnerTheRoadCreatesIsAMemberOfTheStatusElement) {
  // Declared before the module so that it outlives it: locals are destroyed in reverse order, and
  // the module was loaded against this host.
  Host host;
  std::string error;
  const std::unique_ptr<Binder> module = Binder::load(GDT_MODULE_PATH, host, error);
  ASSERT_TRUE(module) << error;
  model::Model& m = host.model();
  const fx::ToleranceSet tset = fx::addToleranceSet(m, 100, {});
  const fx::DatumFrameFixture frame = fx::addDatumReferenceFrame(host, tset.set);
  // The faces must belong to the tolerancing set before the road runs, because the road takes its
  // creation set from the picked face's set.
  for (Id f : frame.part.faces) ASSERT_TRUE(m.setOwningSet(f, tset.set));
  Id free = 0;
  // Picks a face that no datum of the frame uses yet; if several are free, the last one wins.
  for (Id f : frame.part.faces)
    if (std::find(frame.faces.begin(), frame.faces.end(), f) == frame.faces.end()) free = f;
  const fx::RoadResult r = fx::runRoad(
      *module, host, {.picked = {free}, .definition = {.type = 1, .subtype = 1, .strs = {"D"}}});
  ASSERT_EQ(r.status, 0) << r.code;
  ASSERT_EQ(r.created, 1);
  // The current set is set only after the road has run, as the start of the walk: current set,
  // then its status element, then that element's members.
  ASSERT_TRUE(fx::setCurrentSet(m, tset.set));
  std::int32_t err = 0, current = 0, status = 0;
  ASSERT_EQ(gt3qcp(kModel, current, err), 0);
  ASSERT_EQ(t3grstp(kModel, current, 1, status, err), 0);
  EXPECT_EQ(status, tset.status);
  Ids members;
  Id e = 0;
  for (std::int32_t end = 0;;) {
    // The variable e is both the position to continue from and the member found, starting from 0.
    // A nonzero end means no further member, so the loop leaves before storing e. ASSERT ends the
    // test on an error, where EXPECT could keep the loop running.
    ASSERT_EQ(gmasel(kModel, status, 0, e, 1, e, end, err), 0);
    if (end != 0) break;
    members.push_back(e);
  }
  EXPECT_NE(std::find(members.begin(), members.end(), r.owner), members.end())
      << "owner " << r.owner << " not among the status element's members";
}

}  // namespace
}  // namespace minihost::svc
