// The reference-element occurrences GT3SAMP and GT3PTMP and the pick state of a tolerancing
// element's display, GT3PIC, called by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace type = minihost::model::type;
using minihost::model::Id;
// Calls three routines by name against the simulated host and checks their status, their error
// word, what they hand back and what they leave behind. The base fixture keeps one set of output
// words that the call wrappers, the reader of the stacks and the fault sweeps share, so a later
// call overwrites what an earlier one gave. A test arranges the model, marks the ledger, makes the
// call, takes the stacks and then checks the balance; the stacks must be taken first because
// taking them frees them. AssemblySearch adds an assembly for the two searches, PickStates an
// annotated box part for the pick state.
constexpr Model kModel = minihost::Host::kModel;

class Occurrences : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  // Returns only the status; the count, the three handles and the error word land in the members,
  // where the test and taken() read them.
  int samp(Id e) {
    return module().call<exp::GT3SAMP>(kModel, e, n, objects, workspaces, files, err);
  }
  int ptmp(Id e) {
    return module().call<exp::GT3PTMP>(kModel, e, n, objects, workspaces, files, err);
  }
  // GT3PIC hands back no stack, so only err is written here; n and the handles keep what they
  // held.
  int pic(Id e, std::int32_t state) { return module().call<exp::GT3PIC>(kModel, e, state, err); }

  // The three stacks handed back, freed; a handle 0 gives no list.
  struct Lists {
    std::vector<Id> objects, workspaces, files;
    bool handles = false;  // all three handles were not 0
  };
  // Must run before expectBalanced when a call handed back stacks, since they would otherwise
  // still count as held.
  Lists taken() {
    Lists l;
    // Worked out before the loop passes the handles on to takeIds, so the flag tells what the
    // routine itself handed back.
    l.handles = objects != 0 && workspaces != 0 && files != 0;
    // Only the first pair names its type: the element type of the list is deduced from it, and the
    // two braced pairs after it convert to that type.
    for (auto [h, out] :
         {std::pair{&objects, &l.objects}, {&workspaces, &l.workspaces}, {&files, &l.files}}) {
      *out = takeIds(host(), *h);
    }
    return l;
  }

  // The words start at -1, which no test here expects of them, so an output left unwritten by the
  // first call is noticed. They are not reset between the passes of a loop.
  std::int32_t n = -1, objects = -1, workspaces = -1, files = -1, err = -1;
};

TEST_F(Occurrences, Gt3sampOnAnUnknownElementEndsQuietlyWithEmptyStacks) {
  // Making an element and erasing it gives a number that did stand for a tolerancing element and
  // now stands for none.
  const Id gone = m().create(type::kTolerancing, kind::kSing);
  m().erase(gone);
  // Marked after the arranging, so that the balance below is about the call alone.
  markLedger();
  EXPECT_EQ(samp(gone), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(n, 0);
  const Lists l = taken();
  EXPECT_TRUE(l.handles) << "a quiet end hands the three stacks back empty";
  EXPECT_TRUE(l.objects.empty() && l.workspaces.empty() && l.files.empty());
  expectBalanced();
}

TEST_F(Occurrences, Gt3sampRefusesWhatIsNoTolerancingElement) {
  const fx::BoxPart part = fx::addBoxPart(host());
  const Id satellite = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  const Id annotation = fx::addMainAnnotation(m(), part.owner, 1201);
  // A type-2 tolerance, an annotation and a face: each exists, so the refusal comes from what they
  // are, not from a failed lookup.
  for (Id e : {satellite, annotation, part.top}) {
    SCOPED_TRACE(e);
    markLedger();
    EXPECT_EQ(samp(e), 1);
    EXPECT_EQ(err, 18103);
    EXPECT_EQ(n, 0);
    // Unlike the quiet end for an unknown element, a refusal hands back no stack at all: the
    // handles are 0 and the caller has nothing to free.
    EXPECT_EQ(objects, 0);
    EXPECT_EQ(workspaces, 0);
    EXPECT_EQ(files, 0);
    expectBalanced();
  }
}

TEST_F(Occurrences, Gt3picRefusesWhatIsNoTolerancingElementOfAnAssociationKind) {
  const fx::BoxPart part = fx::addBoxPart(host());
  const Id satellite = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
  // The tolerancing type alone does not admit an element: this one has the type used for the
  // element of kind kSing above and is refused because of its 2.
  const Id kind2 = m().create(type::kTolerancing, 2);
  const Id kind5 = m().create(type::kTolerancingOld, 5);
  for (Id e : {kind2, kind5, satellite, part.top}) {
    SCOPED_TRACE(e);
    // Cleared in each pass so that the count of giitnp calls below belongs to this element alone.
    log().clear();
    EXPECT_EQ(pic(e, 1), 1);
    EXPECT_EQ(err, 18103);
    EXPECT_EQ(lastMessage(), "INVALID ELEMENT TYPE");
    // The refusal comes before the first pick is given, so a refused element leaves the display as
    // it was.
    EXPECT_EQ(log().count("giitnp"), 0);
  }
}

TEST_F(Occurrences, Gt3picOnAnElementWithoutTolerancesPicksNothing) {
  const fx::BoxPart part = fx::addBoxPart(host());
  for (std::int32_t k : {kind::kSing, kind::kPatt, kind::kProf, kind::kTtrs, kind::kTtr1,
                         kind::kTtr2, kind::kTtr3}) {
    SCOPED_TRACE(k);
    const Id o = fx::addOwner(m(), k, {part.top});
    log().clear();
    markLedger();
    EXPECT_EQ(pic(o, 1), 0);
    EXPECT_EQ(err, 0);
    // Not even the toleranced face is picked. PickStates shows the same face picked once the owner
    // has a tolerance with annotations, so the lack of tolerances is what stops it here.
    EXPECT_EQ(log().count("giitnp"), 0);
    expectBalanced();
  }
}

// The code a search's failed call must give: host calls (and gt3mppt) pass their code, sibling
// calls pass 1 and 7 and give 27009 for any other.
struct SearchSweep {
  // Compared with the whole service name. A service not listed here is expected to give its own
  // code, so a routine that starts mapping another call needs its name added to the sweep's list.
  std::vector<std::string> mapped;  // the calls mapped as sibling calls
  Code operator()(const std::string& service, Code code) const {
    if (std::find(mapped.begin(), mapped.end(), service) == mapped.end()) return code;
    return code == 1 || code == 7 ? code : 27009;
  }
};

class AssemblySearch : public Occurrences {
 protected:
  void SetUp() override {
    Occurrences::SetUp();
    a = fx::addAssembly(host());
  }

  // The stacks released and n 0 on the error path; the code as `expected` gives it.
  void sweep(const char* routine, const std::function<int(std::int32_t&)>& call,
             const SearchSweep& expected) {
    // The codes try both branches of the expected mapping. From a mapped service 9999 and 198 come
    // back as 27009 while 7 passes; from any other service each comes back unchanged, 198
    // included.
    for (std::int32_t code : {9999, 7, 198}) {
      SCOPED_TRACE(code);
      sweepFaults(host(), {.routine = routine,
                           .call = call,
                           .check =
                               [&, code](const FaultPoint& p, int status, std::int32_t e) {
                                 // Some failures are passed over, such as 18108 from gt3mppt; such
                                 // a run ends with status 0 and has no error outputs to compare.
                                 if (status == 0) return;
                                 EXPECT_EQ(e, expected(p.service, code)) << p;
                                 EXPECT_EQ(n, 0) << p;
                                 EXPECT_EQ(objects, 0) << p;
                                 EXPECT_EQ(workspaces, 0) << p;
                                 EXPECT_EQ(files, 0) << p;
                               },
                           .code = code,
                           .handed =
                               [&] {
                                 // The handles are read when the sweep asks for them, not when the
                                 // lambda is made, so they are those of the latest call.
                                 return Handed{{objects, workspaces, files}, {}, {}};
                               },
                           .afterWork = true});
    }
  }

  fx::AssemblyFixture a;
};

TEST_F(AssemblySearch, Gt3sampTheInstancesOfTheOtherWorkspaces) {
  markLedger();
  ASSERT_EQ(samp(a.element), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(n, 2);
  const Lists l = taken();
  EXPECT_EQ(l.objects, a.instances);
  // The three stacks run in step: entry i of the workspaces and of the files belongs to instance
  // i. The current workspace, workspaces[0], gives no entry.
  EXPECT_EQ(l.workspaces, (std::vector<Id>{a.workspaces[1], a.workspaces[2]}));
  EXPECT_EQ(l.files, a.partFiles);
  expectBalanced();
}

TEST_F(AssemblySearch, Gt3sampManyInstancesInOneWorkspace) {
  // Each match check hands over a work stack of its own: the search holds no more than one.
  auto& s = m().assemblyData();
  std::vector<Id> want = {a.instances[0]};
  for (std::int32_t i = 0; i < 30; ++i) {
    const Id instance = m().create(type::kPoint, 0);
    m().placeInWorkspace(instance, a.workspaces[1]);
    // An instance is found through the set that holds it, matched by the part it points at and
    // reported with its part file, so each made instance needs all three entries.
    s.partOf[instance] = a.part;
    s.partFileOf[instance] = 8000 + i;
    s.instances[a.sets4[1]].add(instance);
    want.push_back(instance);
  }
  // The order follows the walk: the first workspace's own instance, the thirty added to the same
  // set, then the instance of the next workspace, 1 + 30 + 1 = 32.
  want.push_back(a.instances[1]);
  markLedger();
  ASSERT_EQ(samp(a.element), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(n, 32);
  EXPECT_EQ(taken().objects, want);
  expectBalanced();
}

TEST_F(AssemblySearch, Gt3sampALinkedSetScanWhereAWorkspaceHasNoPartSet) {
  // The second workspace without a part set: its walk takes the linked sets of it and of the
  // workspaces after it, recorded under it; a workspace whose part scan yields a set (the
  // current one, whose set has no instance) takes none.
  auto& s = m().assemblyData();
  // Without its part set this workspace falls back to linked sets, the way under test.
  m().erase(a.sets4[1]);
  const Id linked = m().create(type::kSet, 0);
  m().placeInWorkspace(linked, a.workspaces[2]);
  m().registerScan(linked, minihost::model::kScanLinkedSets);
  const Id instance = m().create(type::kPoint, 0);
  m().placeInWorkspace(instance, a.workspaces[2]);
  s.partOf[instance] = a.part;
  s.partFileOf[instance] = 8100;
  s.instances[linked].add(instance);
  markLedger();
  ASSERT_EQ(samp(a.element), 0);
  EXPECT_EQ(n, 2);
  const Lists l = taken();
  EXPECT_EQ(l.objects, (std::vector<Id>{instance, a.instances[1]}));
  // The new instance stands in workspaces[2] but is reported under workspaces[1], whose walk found
  // it. workspaces[2] appears for its own part set only, as its walk does not look at linked sets
  // again.
  EXPECT_EQ(l.workspaces, (std::vector<Id>{a.workspaces[1], a.workspaces[2]}));
  EXPECT_EQ(l.files, (std::vector<Id>{8100, a.partFiles[1]}));
  expectBalanced();
}

TEST_F(AssemblySearch, Gt3sampPassesOverAnInstanceThatPointsAtNothing) {
  // The first check is that of the instance in workspaces[1]. Its 18108 drops that one instance
  // and leaves err 0, so the search goes on to the one in workspaces[2].
  host().faults().failCall("gt3mppt", 1, 18108);
  markLedger();
  ASSERT_EQ(samp(a.element), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(n, 1);
  const Lists l = taken();
  EXPECT_EQ(l.objects, std::vector<Id>{a.instances[1]});
  EXPECT_EQ(l.workspaces, std::vector<Id>{a.workspaces[2]});
  expectBalanced();
}

TEST_F(AssemblySearch, Gt3sampQuietEndsAndRefusals) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int status;
    Code code;
    bool handles;  // the three stacks handed back (empty)
  };
  // Status 0 with nothing found has two forms. Without an assembly the caller gets three empty
  // stacks to free; when the part is not eligible the handles are 0. A caller has to look at the
  // handles, not only at the status.
  const Case cases[] = {
      {"no assembly", [&] { fx::setAssembly(m(), false); }, 0, 0, true},
      {"element not eligible", [&] { fx::setEligible(m(), a.element, false); }, 1, 18103, false},
      {"part not eligible: nothing found", [&] { fx::setEligible(m(), a.part, false); }, 0, 0,
       false},
      {"passive element", [&] { m().find(a.element)->passive = true; }, 1, 18103, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    markLedger();
    EXPECT_EQ(samp(a.element), c.status);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(n, 0);
    const Lists l = taken();
    EXPECT_EQ(l.handles, c.handles);
    EXPECT_TRUE(l.objects.empty());
    expectBalanced();
    // The four settings are put back whichever one the case changed, since the next case runs on
    // the same assembly.
    fx::setAssembly(m(), true);
    fx::setEligible(m(), a.element, true);
    fx::setEligible(m(), a.part, true);
    m().find(a.element)->passive = false;
  }
}

TEST_F(AssemblySearch, Gt3sampASiblingFailureIs27009WithItsText) {
  host().faults().failCall("gt3smp", 1, 9999);
  markLedger();
  EXPECT_EQ(samp(a.element), 1);
  EXPECT_EQ(err, 27009);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(objects, 0);
  expectBalanced();
}

TEST_F(AssemblySearch, Gt3sampFaultSweep) {
  sweep("gt3samp",
        [&](std::int32_t& e) {
          // The sweep supplies its own error word, e, while the count and the handles go to the
          // members, where the sweep's check looks for them.
          return module().call<exp::GT3SAMP>(kModel, a.element, n, objects, workspaces, files, e);
        },
        {{"gt3qas", "gt3qip", "gt3smp", "t3gvons", "gt3mpft"}});
}

TEST_F(AssemblySearch, Gt3ptmpTheMarkersOfThePartOverEveryWorkspace) {
  markLedger();
  ASSERT_EQ(ptmp(a.part), 0);
  EXPECT_EQ(err, 0);
  // The current workspace's part set, its linked set (the marker pointing at nothing passed
  // over), then the part sets of the two others.
  EXPECT_EQ(n, 4);
  const Lists l = taken();
  // markers[3] comes second because it is reached through the linked set of the current workspace,
  // which is read right after that workspace's part set. For the same reason workspaces[0] stands
  // twice in the next list.
  EXPECT_EQ(l.objects, (std::vector<Id>{a.markers[0], a.markers[3], a.markers[1], a.markers[2]}));
  EXPECT_EQ(l.workspaces,
            (std::vector<Id>{a.workspaces[0], a.workspaces[0], a.workspaces[1], a.workspaces[2]}));
  EXPECT_EQ(l.files.size(), 4u);
  expectBalanced();
}

TEST_F(AssemblySearch, Gt3ptmpRefusesAnElementOfAnotherType) {
  for (Id e : {a.element, a.sets4[0]}) {
    markLedger();
    EXPECT_EQ(ptmp(e), 1);
    EXPECT_EQ(err, 18103);
    // The code is the one GT3PIC gives for a wrong element, but there a text of its own goes with
    // it; here the message stays "AUCUN".
    EXPECT_EQ(lastMessage(), "AUCUN");
    EXPECT_EQ(objects, 0);
    expectBalanced();
  }
}

TEST_F(AssemblySearch, Gt3ptmpWithoutAMatchHandsBackNoStack) {
  // A point of subtype 1 passes the type check, as the part does, yet no marker refers to it. The
  // search ends with status 0 and handles 0.
  const Id lonely = m().create(type::kPoint, 1);
  ASSERT_EQ(ptmp(lonely), 0);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(taken().handles);
}

TEST_F(AssemblySearch, Gt3ptmpDeletesOnlyTheTemporaryElementTheSiblingMadeForTheCheck) {
  // The given element resolved to the part (flag 1): the type check runs on the element the
  // sibling hands out for it (one it makes of the type given here, or an element it names), or
  // on the given element when it hands out none. The part sets match the part it stands for;
  // the linked set of the current workspace holds no marker of the given element itself.
  enum class Check { kMade, kNone, kModelElement, kGivenElement };
  struct Case {
    const char* what;
    Check check;
    std::int32_t type, subtype;
    int status;
    std::int32_t found;
  };
  const Case cases[] = {
      {"a part made to check", Check::kMade, type::kPoint, 1, 0, 3},
      {"another type made to check", Check::kMade, type::kPoint, 2, 1, 0},
      {"none made: the given part", Check::kNone, 0, 0, 0, 3},
      {"an element of the model", Check::kModelElement, 0, 0, 0, 3},
      {"the given element, temporary", Check::kGivenElement, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id given = m().create(type::kPoint, 1);
    const Id modelPart = m().create(type::kPoint, 1);
    minihost::model::Substitution& sub = m().find(given)->sibling().answers.substitution;
    sub = {a.part, a.part, a.part, c.type, c.subtype};
    if (c.check == Check::kModelElement) sub.given = modelPart;
    if (c.check == Check::kGivenElement) {
      sub.given = given;
      // Marked temporary so that this case tells a deletion by the temporary mark alone from a
      // deletion of what the sibling made: the given element must survive.
      ASSERT_TRUE(m().setTemporary(given, true));
    }
    // Taken after the arranging, so before + 1 is the number the next element made during the call
    // would get.
    const Id before = m().lastId();
    markLedger();
    EXPECT_EQ(ptmp(given), c.status);
    // Three, not the four found for the part itself: the part sets of the three workspaces match,
    // but the linked set of the current one has no marker of the given element.
    EXPECT_EQ(n, c.found);
    EXPECT_NE(m().find(given), nullptr) << "the given element stays";
    EXPECT_NE(m().find(modelPart), nullptr) << "an element of the model stays";
    EXPECT_NE(m().find(a.part), nullptr);
    EXPECT_EQ(m().find(before + 1), nullptr) << "no temporary element is left";
    // Erasing does not lower the last number, so a made and deleted element still shows: up by one
    // when the sibling made one, also in the refused case, and unchanged otherwise.
    EXPECT_EQ(m().lastId(), before + (c.check == Check::kMade ? 1 : 0));
    taken();
    expectBalanced();
  }
}

TEST_F(AssemblySearch, Gt3ptmpFaultSweep) {
  sweep("gt3ptmp",
        [&](std::int32_t& e) {
          return module().call<exp::GT3PTMP>(kModel, a.part, n, objects, workspaces, files, e);
        },
        {{"gmlesc", "gmlanl", "gt3mpft"}});
}

TEST_F(AssemblySearch, Gt3ptmpQuietEndAndItsMappedLinkReads) {
  // The element's type read answering 3: empty stacks handed back.
  host().faults().failCall("girtps", 1, 3);
  markLedger();
  EXPECT_EQ(ptmp(a.part), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(taken().handles);
  expectBalanced();
  // A failed link read of a linked set: 27009 with its text.
  host().faults().clear();
  host().faults().failCall("gmlesc", 1, 954);
  EXPECT_EQ(ptmp(a.part), 1);
  EXPECT_EQ(err, 27009);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(objects, 0);
  expectBalanced();
}

class PickStates : public Occurrences {
 protected:
  void SetUp() override {
    Occurrences::SetUp();
    part = fx::addBoxPart(host());
    tolerance = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
    main = fx::addMainAnnotation(m(), part.owner, 1201);
    text = fx::addSecondaryAnnotation(m(), main);
    // This tolerance has nothing to pick; the owner's other elements must still be picked.
    bare = fx::addType2(m(), part.owner, 1, 1, {0, 0}, {0.1});  // no drafting element
  }
  fx::BoxPart part;
  Id tolerance = 0, main = 0, text = 0, bare = 0;
};

TEST_F(PickStates, Gt3picSetsEveryDraftingAndTolerancedElement) {
  for (std::int32_t state : {1, 0, 2}) {
    SCOPED_TRACE(state);
    // The argument and the stored pick state run opposite ways: 1 is stored as 0, while 0 and 2
    // are both stored as 1.
    const std::int32_t p = state == 1 ? 0 : 1;
    markLedger();
    ASSERT_EQ(pic(part.owner, state), 0);
    EXPECT_EQ(err, 0);
    for (Id e : {main, text, part.top}) EXPECT_EQ(fx::pickState(m(), e), p) << e;
    // The tolerance itself gets no pick state, only its drafting elements and the toleranced face
    // do.
    EXPECT_EQ(fx::pickState(m(), tolerance), -1);
    expectBalanced();
  }
}

TEST_F(PickStates, Gt3picPassesARefusedPickWithoutText) {
  ASSERT_TRUE(fx::setPickRefused(m(), text));
  markLedger();
  EXPECT_EQ(pic(part.owner, 1), 1);
  EXPECT_EQ(err, 2002);
  EXPECT_EQ(lastMessage(), "AUCUN");
  expectBalanced();
}

TEST_F(PickStates, Gt3picFaultSweep) {
  for (std::int32_t code : {9999, 2002, 198, 1}) {
    SCOPED_TRACE(code);
    sweepFaults(host(), {.routine = "gt3pic",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::GT3PIC>(kModel, part.owner, 1, e);
                             },
                         .check =
                             [&, code](const FaultPoint& p, int status, std::int32_t e) {
                               // The picks given before the failure stay, all of state 0.
                               for (Id x : {main, text, part.top})
                                 EXPECT_LE(fx::pickState(m(), x), 0) << p;
                               // The pick states were compared before this return, so they hold
                               // for every run: -1 where no pick was given yet, 0 where one was,
                               // never 1.
                               if (status == 0) return;
                               // Both conditions are needed: 2002 passes only from the pick
                               // service itself. The same 2002 from another call, or 9999 from
                               // giitnp, becomes 18100, and so does 198.
                               const bool passes = code == 2002 && p.service == "giitnp";
                               EXPECT_EQ(e, passes ? 2002 : 18100) << p;
                             },
                         .code = code,
                         .writes = true,
                         .keepsOnFailure = true,
                         .afterWork = true});
  }
}

}  // namespace
}  // namespace gdt::test
