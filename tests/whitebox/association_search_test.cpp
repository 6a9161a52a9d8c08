// The association writer's search against the walk of the whole set it replaces: both find the
// same association, the search's calls do not grow with the set, and each of them failed in
// turn leaves the writer's call as the sweep wants it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "definition/association_search.hpp"
#include "frame/frame.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using definition::WantedAssociation;
using frame::Frame;
using frame::spec;
using minihost::model::Id;

constexpr Model kModel = minihost::Host::kModel;

// The search as the writer made it before: the set's walk of the target kind after the cursor,
// every element of it tested in turn.
int walkOfTheSet(Frame& f, const Model& model, const WantedAssociation& w, Element& association) {
  association = 0;
  if (w.set == 0) return kGoOn;
  Element candidate = w.cursor;
  for (;;) {
    std::int32_t done = 0;
    const Element after = candidate;
    if (gt3sss(model, w.set, w.target, after, candidate, done, f.status)) return kFailed;
    if (done != 0 || candidate == 0) return kGoOn;
    std::int32_t other = 0;
    if (gt3xsa(model, candidate, other, f.status)) return kFailed;
    if (other == 1) {
      std::int32_t display = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
      if (gmdrdl(model, candidate, rel::kRecordZoneDisplay, display, nInt, nR4, nR8, nText,
                 f.status))
        return kFailed;
      if (display != 0) continue;
    }
    std::int32_t count = 0;
    Handle built = 0;
    const bool failed = gt3rps2(model, candidate, count, built, f.status) != kGoOn;
    f.holdStack(built);
    if (failed) return kFailed;
    bool match = false;
    if (count == w.n && built != 0) {
      std::int32_t same = 0;
      if (asgust8(built, w.collection, same, f.status)) return kFailed;
      match = same != 0;
      if (match && w.target == kind::kTtr1) {
        Items<Element> ids(built);
        Element last = 0;
        if (ids.receive(f.status) || ids.read(w.n, last, f.status)) return kFailed;
        match = last == w.last;
      }
    }
    if (f.release(built)) return kFailed;
    if (match) {
      association = candidate;
      return kGoOn;
    }
  }
}

using Search = int (*)(Frame&, const Model&, const WantedAssociation&, Element&);

// Where a case's association is put.
enum class In : std::uint8_t {
  Set,       // the set searched
  OtherSet,  // another tolerancing set
  NoSet,
  LeftSet,  // put in the set searched, then in none
};

// How a case's association stands to record 114, a tolerance zone's display record.
enum class Display : std::uint8_t {
  None,
  Zone,        // a surface association with record 114: passed over
  NotSurface,  // record 114 on an association gt3xsa answers 0 for: looked at
};

// An association a case makes, in the case's order (so in increasing id order): its kind and the
// elements it is over, as indexes into the case's pool (the faces 0 to 5, then the case's
// associations from 6 on).
struct Made {
  std::int32_t kind;
  std::vector<int> over;
  In in = In::Set;
  Display display = Display::None;
};

constexpr int kNone = -1;
constexpr int kFirstMade = 6;  // the pool index of a case's first association

struct Case {
  const char* name;
  std::vector<Made> made;
  std::int32_t target;
  std::vector<int> collected;  // pool indexes; the last one is the last resolved element
  int cursor = kNone;          // pool index, kNone: 0
  int found = kNone;           // pool index of the association both searches find
  bool putLastFirst = false;   // the associations put in the set in the reverse of their order
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr std::int32_t kSing = kind::kSing, kProf = kind::kProf, kPatt = kind::kPatt,
                       kTtrs = kind::kTtrs, kTtr1 = kind::kTtr1;

const Case kCases[] = {
    {"TheOneOverTheFace", {{kSing, {0}}}, kSing, {0}, kNone, 6},
    {"NoneOverTheFace", {{kSing, {1}}}, kSing, {0}, kNone, kNone},
    {"SeveralKindsInOneSet",
     {{kProf, {0}}, {kSing, {1}}, {kSing, {0}}, {kProf, {1}}},
     kSing,
     {0},
     kNone,
     8},
    {"TheProfileAmongSeveralKinds",
     {{kSing, {0}}, {kProf, {1}}, {kProf, {0}}},
     kProf,
     {0},
     kNone,
     8},
    {"AnotherKindOverTheSameElements", {{kProf, {0}}}, kSing, {0}, kNone, kNone},
    {"AMatchAfterTheCursor", {{kSing, {0}}, {kSing, {1}}, {kSing, {0}}}, kSing, {0}, 7, 8},
    {"AMatchBeforeTheCursorIsNotTaken", {{kSing, {0}}, {kSing, {1}}}, kSing, {0}, 7, kNone},
    {"TheCursorItselfIsNotTaken", {{kSing, {0}}}, kSing, {0}, 6, kNone},
    {"ACursorOfAnotherKind", {{kSing, {0}}, {kProf, {0}}, {kSing, {0}}}, kSing, {0}, 7, 8},
    {"ACandidateInAnotherSet", {{kSing, {0}, In::OtherSet}}, kSing, {0}, kNone, kNone},
    {"TheOneInTheSetAfterOneInAnother",
     {{kSing, {0}, In::OtherSet}, {kSing, {0}}},
     kSing,
     {0},
     kNone,
     7},
    {"ACandidateInNoSet", {{kSing, {0}, In::NoSet}}, kSing, {0}, kNone, kNone},
    {"ACandidateThatLeftTheSet", {{kSing, {0}, In::LeftSet}, {kSing, {0}}}, kSing, {0}, kNone, 7},
    {"AZoneDisplayIsPassedOver",
     {{kSing, {0}, In::Set, Display::Zone}, {kSing, {0}}},
     kSing,
     {0},
     kNone,
     7},
    {"OnlyAZoneDisplay", {{kSing, {0}, In::Set, Display::Zone}}, kSing, {0}, kNone, kNone},
    {"Record114OnNoSurfaceAssociation",
     {{kSing, {0}, In::Set, Display::NotSurface}},
     kSing,
     {0},
     kNone,
     6},
    {"TheFirstMatchOfTheWalk", {{kSing, {0}}, {kSing, {0}}}, kSing, {0}, kNone, 6},
    {"TheWalkGoesInIdOrderWhateverWasPutFirst",
     {{kSing, {0}}, {kSing, {0}}},
     kSing,
     {0},
     kNone,
     6,
     true},
    {"OverTheFirstElementAndAnother", {{kSing, {0, 1}}}, kSing, {0}, kNone, kNone},
    {"TheElementsAsASet", {{kSing, {1, 0}}}, kSing, {0, 1}, kNone, 6},
    {"OverTheSameFirstElementButOtherItems",
     {{kSing, {0}},
      {kSing, {1}},
      {kSing, {2}},
      {kTtrs, {6, 7, 8}},
      {kTtrs, {6, 8}},
      {kTtrs, {6, 7}}},
     kTtrs,
     {6, 7},
     7,
     11},
    {"ATtrsOverTheElementsInAnotherOrder",
     {{kSing, {0}}, {kSing, {1}}, {kTtrs, {7, 6}}},
     kTtrs,
     {6, 7},
     7,
     8},
    {"Ttr1sLastItemDecides",
     {{kSing, {0}}, {kSing, {1}}, {kTtr1, {7, 6}}, {kTtr1, {6, 7}}},
     kTtr1,
     {6, 7},
     7,
     9},
    {"Ttr1sLastItemDecidesTheOtherWay",
     {{kSing, {0}}, {kSing, {1}}, {kTtr1, {7, 6}}, {kTtr1, {6, 7}}},
     kTtr1,
     {7, 6},
     7,
     8},
    {"ATtr1InTheOtherOrderOnly",
     {{kSing, {0}}, {kSing, {1}}, {kTtr1, {7, 6}}},
     kTtr1,
     {6, 7},
     7,
     kNone},
    {"APatternOfTwoSings",
     {{kSing, {0}}, {kSing, {1}}, {kTtrs, {6, 7}}, {kPatt, {6, 7}}},
     kPatt,
     {7, 6},
     7,
     9},
};

// A box part whose six faces belong to a tolerancing set with a status element, and a second
// tolerancing set.
class AssociationSearch : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    tset = fx::addToleranceSet(m(), 100, {}, part.faces);
    other = fx::addToleranceSet(m(), 100, {});
  }
  minihost::model::Model& m() { return host().model(); }

  // A TolerancingElement of `kind` over `elements` in the set's status element, put in `set`
  // (0: none).
  Id owner(std::int32_t kind, const std::vector<Id>& elements, Id set) {
    const Id e = fx::addOwner(m(), kind, elements, tset.status);
    if (set != 0) m().setOwningSet(e, set);
    return e;
  }

  // One search in a routine's frame over `collected`: the association it finds.
  Element run(Search search, Element set, std::int32_t target, const std::vector<Id>& collected,
              Element cursor) {
    const Handle collection = stackOf(host(), collected);
    const WantedAssociation w{set,
                              target,
                              cursor,
                              collection,
                              static_cast<std::int32_t>(collected.size()),
                              collected.back()};
    markLedger();
    std::int32_t err = -1;
    Element found = -1;
    const int status = [&] {
      Frame f(spec("gt3wsa"), err);
      Element a = -1;
      if (search(f, kModel, w, a)) return f.fail();
      found = a;
      return f.done();
    }();
    EXPECT_EQ(status, 0) << err;
    expectBalanced("the stacks the search got are released");
    host().freeStack(collection);
    return found;
  }

  // The case's associations made and put where it says: the pool of faces and associations.
  std::vector<Id> make(const Case& c) {
    std::vector<Id> pool = part.faces;
    std::vector<Id> intoSet;
    for (const Made& a : c.made) {
      std::vector<Id> over;
      for (int i : a.over) over.push_back(pool[static_cast<std::size_t>(i)]);
      const Id e = fx::addOwner(m(), a.kind, over, tset.status);
      pool.push_back(e);
      if (a.display != Display::None) m().writeRecord(e, rel::kRecordZoneDisplay, {});
      if (a.display == Display::NotSurface) m().find(e)->sibling().answers.surfaceAssociation = 0;
      switch (a.in) {
        case In::Set: intoSet.push_back(e); break;
        case In::OtherSet: m().setOwningSet(e, other.set); break;
        case In::NoSet: break;
        case In::LeftSet:
          m().setOwningSet(e, tset.set);
          m().setOwningSet(e, 0);
          break;
      }
    }
    if (c.putLastFirst) std::reverse(intoSet.begin(), intoSet.end());
    for (Id e : intoSet) m().setOwningSet(e, tset.set);
    return pool;
  }

  fx::BoxPart part;
  fx::ToleranceSet tset, other;
};

class SearchCases : public AssociationSearch, public ::testing::WithParamInterface<Case> {};

// The search finds what the walk of the set finds, the association the case names.
TEST_P(SearchCases, FindsWhatTheWalkOfTheSetFinds) {
  const Case& c = GetParam();
  const std::vector<Id> pool = make(c);
  const auto at = [&](int i) { return i == kNone ? 0 : pool[static_cast<std::size_t>(i)]; };
  std::vector<Id> collected;
  for (int i : c.collected) collected.push_back(at(i));
  const Element walked = run(walkOfTheSet, tset.set, c.target, collected, at(c.cursor));
  const Element searched =
      run(definition::findAssociation, tset.set, c.target, collected, at(c.cursor));
  EXPECT_EQ(walked, at(c.found)) << "the walk of the set";
  EXPECT_EQ(searched, walked);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a set there is nothing to find, and nothing is asked.
TEST_F(AssociationSearch, NoSetAsksNothing) {
  owner(kSing, {part.faces[0]}, tset.set);
  const std::size_t before = log().calls().size();
  EXPECT_EQ(run(definition::findAssociation, 0, kSing, {part.faces[0]}, 0), 0);
  for (std::size_t i = before; i < log().calls().size(); ++i)
    EXPECT_NE(log().calls()[i].service, "gt3rsp");
}

// The calls of the search stay the same however many other associations the set holds before
// the one it finds; those of the walk grow with them.
TEST_F(AssociationSearch, ItsCallsDoNotGrowWithTheSet) {
  const auto othersThenOneOver = [&](int n, Id face) {
    for (int i = 0; i < n; ++i) {
      owner(kSing, {part.faces[1]}, tset.set);
      owner(kProf, {part.faces[2]}, tset.set);
    }
    return owner(kSing, {face}, tset.set);
  };
  const auto callsOf = [&](Search search, Id face, Id wanted) {
    const std::size_t before = log().calls().size();
    EXPECT_EQ(run(search, tset.set, kSing, {face}, 0), wanted);
    return log().calls().size() - before;
  };
  const Id few = othersThenOneOver(5, part.faces[0]);
  const Id many = othersThenOneOver(50, part.faces[3]);
  EXPECT_EQ(callsOf(definition::findAssociation, part.faces[3], many),
            callsOf(definition::findAssociation, part.faces[0], few));
  EXPECT_GT(callsOf(walkOfTheSet, part.faces[3], many), callsOf(walkOfTheSet, part.faces[0], few));
}

// GT3WSA finding an existing association past every sort of candidate the search passes over,
// each call failed in turn: its code passed on unchanged, the ledger balanced, the model as it
// was. The clean run makes each of the search's calls.
TEST_F(AssociationSearch, FaultSweepOfGt3wsaPastEachSortOfCandidate) {
  const Id face = part.faces[0];
  owner(kProf, {face}, tset.set);
  owner(kSing, {face}, other.set);
  m().writeRecord(owner(kSing, {face}, tset.set), rel::kRecordZoneDisplay, {});
  owner(kSing, {face, part.faces[1]}, tset.set);
  const Id single = owner(kSing, {face}, tset.set);
  owner(kSing, {face}, tset.set);
  const Id a = owner(kSing, {part.faces[2]}, tset.set);
  const Id b = owner(kSing, {part.faces[3]}, tset.set);
  owner(kTtr1, {b, a}, tset.set);
  const Id ttr1 = owner(kTtr1, {a, b}, tset.set);

  struct SweepCase {
    const char* name;
    std::vector<Id> selection;
    std::int32_t kind, subKind;
    Id found;
  };
  const SweepCase cases[] = {
      {"ASing", {face}, 1, 0, single},
      {"ATtr1", {a, b}, 2, 1, ttr1},
  };
  const std::vector<std::string> searchCalls = {"gt3rsp", "gusrea",  "gt3sss", "gt3xsa",
                                                "gmdrdl", "gt3rps2", "asgust8"};
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t selection = stackOf(host(), c.selection);
    const Id baseline = m().lastId();
    const auto records = m().find(c.found)->records;
    const auto sibling = m().find(c.found)->sibling();
    const auto reset = [&, baseline] {
      for (Id e = m().lastId(); e > baseline; --e) m().erase(e);
      m().enumerations.clear();
      m().find(c.found)->records = records;
      m().find(c.found)->sibling() = sibling;
    };
    std::int32_t association = -1, created = -1, classWord = -1;
    const auto call = [&](std::int32_t& e) {
      return module().call<exp::GT3WSA>(kModel, selection, c.kind, c.subKind, association, created,
                                        classWord, e);
    };
    const std::size_t before = log().calls().size();
    std::int32_t err = -1;
    ASSERT_EQ(call(err), 0) << err;
    EXPECT_EQ(association, c.found);
    EXPECT_EQ(created, 0);
    for (const std::string& s : searchCalls) {
      bool made = false;
      for (std::size_t i = before; i < log().calls().size(); ++i)
        made = made || log().calls()[i].service == s;
      EXPECT_TRUE(made) << s;
    }
    reset();
    sweepFaults(host(), {.routine = "gt3wsa",
                         .call = call,
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, 9999) << p;
                             },
                         .reset = reset,
                         .writes = true,
                         .ignoreTags = true,
                         .afterWork = true});
    host().freeStack(selection);
  }
}

}  // namespace
}  // namespace gdt::test
