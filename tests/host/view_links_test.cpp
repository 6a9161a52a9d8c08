// The links a set holds on annotation elements, called by name through the binder: collected
// (T3GXVLN, T3GXVL1), re-pointed (T3GMVLN) and copied onto new elements (T3GWVLN).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/view_link_fixtures.hpp"
#include "support/check_sweep.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using minihost::model::LinkId;
constexpr Model kModel = minihost::Host::kModel;

// The classes of the set's links to each annotation, in the order the fixture makes them.
const std::vector<std::int32_t> kClasses{3, 40, 7001};

// The services every framed routine calls for its frame and its error exit.
const std::set<std::string> kFrameServices{"giuope",  "giuclo", "giuddb", "giurdb", "asftier",
                                           "asilerr", "giufin", "guepar", "gueror"};

// What a collecting call handed back: the links of each stack read, the handles kept to show
// which entries were 0, and the stacks freed.
struct Collected {
  int status = -1;
  std::int32_t err = -1;
  Id owner = -1;
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> stacks;
  std::vector<std::vector<LinkId>> links;
};

class ViewLinks : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    s = fx::addLinkedAnnotations(host(), 3, kClasses);
    markModel();
    markLedger();
  }
  minihost::model::Model& m() { return host().model(); }

  // T3GXVLN of `elems` (the owner found), or T3GXVL1 with the owner `given`.
  Collected collect(const std::vector<Id>& elems, Id given = 0) {
    Collected c;
    const auto n = static_cast<std::int32_t>(elems.size());
    c.counts.assign(elems.size(), -1);
    c.stacks.assign(elems.size(), -1);
    if (given == 0) {
      c.status = module().call<exp::T3GXVLN>(kModel, n, elems.data(), c.owner, c.counts.data(),
                                             c.stacks.data(), c.err);
    } else {
      c.owner = given;
      c.status = module().call<exp::T3GXVL1>(kModel, n, elems.data(), given, c.counts.data(),
                                             c.stacks.data(), c.err);
    }
    for (std::int32_t h : c.stacks) {
      std::int32_t handle = h;
      c.links.push_back(takeIds(host(), handle));
    }
    return c;
  }
  // The stacks of links to hand to T3GMVLN or T3GWVLN, one per list.
  std::vector<std::int32_t> stacksOf(const std::vector<std::vector<LinkId>>& lists) {
    std::vector<std::int32_t> out;
    for (const std::vector<LinkId>& l : lists) out.push_back(l.empty() ? 0 : stackOf(host(), l));
    return out;
  }
  int move(const std::vector<Id>& targets, const std::vector<std::int32_t>& counts,
           const std::vector<std::int32_t>& stacks, std::int32_t& e) {
    const auto n = static_cast<std::int32_t>(targets.size());
    return module().call<exp::T3GMVLN>(kModel, n, targets.data(), s.part.set, counts.data(),
                                       stacks.data(), e);
  }
  int copy(const std::vector<Id>& elems, std::int32_t count, std::int32_t stack, std::int32_t& e) {
    const auto n = static_cast<std::int32_t>(elems.size());
    return module().call<exp::T3GWVLN>(kModel, n, elems.data(), s.part.set, count, stack, e);
  }
  // The targets of the links, in order.
  std::vector<Id> targetsOf(const std::vector<LinkId>& links) {
    std::vector<Id> out;
    for (LinkId l : links) out.push_back(m().findLink(l) ? m().findLink(l)->target : -1);
    return out;
  }
  // The set's links made after link `after`, as (class, target) in the set's order.
  std::vector<std::pair<std::int32_t, Id>> madeAfter(LinkId after) {
    std::vector<std::pair<std::int32_t, Id>> out;
    for (LinkId l = m().nextLink(s.part.set, 0); l != 0; l = m().nextLink(s.part.set, l))
      if (l > after) out.emplace_back(m().findLink(l)->cls, m().findLink(l)->target);
    return out;
  }
  LinkId lastLink() {
    LinkId last = 0;
    for (LinkId l = m().nextLink(s.part.set, 0); l != 0; l = m().nextLink(s.part.set, l)) last = l;
    return last;
  }
  // The services called since log entry `from` that are not the frame's.
  std::vector<std::string> workCalls(std::size_t from = 0) {
    std::vector<std::string> out;
    const std::vector<std::string> names = log().names();
    for (std::size_t i = from; i < names.size(); ++i)
      if (!kFrameServices.contains(names[i])) out.push_back(names[i]);
    return out;
  }
  Id a(std::size_t k) const { return s.annotations[k]; }
  // Three annotations in no tolerance, to re-point or copy onto.
  std::vector<Id> others(std::size_t n) {
    std::vector<Id> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(fx::addOtherAnnotation(m()));
    return out;
  }

  fx::LinkedAnnotations s;
  std::int32_t err = -1;
};

// ---- T3GXVLN and T3GXVL1 ----

TEST_F(ViewLinks, EachElementGetsItsLinksInTheSetsOrder) {
  for (const Id given : {Id{0}, s.part.set}) {
    SCOPED_TRACE(given);
    const Collected c = collect({a(0), a(1), a(2)}, given);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err, 0);
    EXPECT_EQ(c.owner, s.part.set);
    EXPECT_EQ(c.counts, (std::vector<std::int32_t>{3, 3, 3}));
    EXPECT_EQ(c.links, s.links);
  }
  expectModelUnchanged();
  expectBalanced();
}

TEST_F(ViewLinks, AnOwnerWithoutLinksGivesNoStacks) {
  // Through the owner given, and through a part whose set holds no link at all.
  const Id empty = fx::addSet(m());
  fx::LinkedAnnotations bare = fx::addLinkedAnnotations(host(), 2, {});
  m().removeLink(bare.toSolid);
  markLedger();
  for (const Collected& c :
       {collect({a(0), a(1)}, empty), collect({bare.annotations[0], bare.annotations[1]})}) {
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err, 0);
    EXPECT_EQ(c.counts, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(c.stacks, (std::vector<std::int32_t>{0, 0}));
  }
  EXPECT_EQ(collect({bare.annotations[0]}).owner, bare.part.set);
  expectBalanced();
}

TEST_F(ViewLinks, AnElementListedTwiceCollectsForItsFirstPlaceOnly) {
  const Collected c = collect({a(1), a(0), a(1)});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.counts, (std::vector<std::int32_t>{3, 3, 0}));
  EXPECT_EQ(c.stacks[2], 0);
  EXPECT_EQ(c.links[0], s.links[1]);
  EXPECT_EQ(c.links[1], s.links[0]);
  expectBalanced();
}

TEST_F(ViewLinks, LinksToElementsNotListedAreSkipped) {
  // The link to the solid, those to the other annotations and those whose target was erased.
  m().erase(a(0));
  const Collected c = collect({a(2)});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.counts, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(c.links[0], s.links[2]);
  expectBalanced();
}

TEST_F(ViewLinks, ThirtyElementsEachGetTheirStack) {
  const fx::LinkedAnnotations many = fx::addLinkedAnnotations(host(), 30, {3, 40});
  markLedger();
  ASSERT_EQ(many.annotations.size(), 30u);
  const Collected c = collect(many.annotations);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.owner, many.part.set);
  EXPECT_EQ(c.counts, std::vector<std::int32_t>(30, 2));
  EXPECT_EQ(c.links, many.links);
  expectBalanced();
}

// How the first element leads to the set whose links are collected.
struct OwnerCase {
  const char* name;
  enum class Link : std::uint8_t {
    ToOtherSet,  // its class-1 link reaches an element of another set
    None,        // it has no class-1 link
    ToNoSet,     // the link reaches an element in no set
    Erased,      // the link's target was erased
  } link;
  bool fromTolerance;  // the owner comes from the element's tolerance: the part's set
};

class ViewLinkOwners : public ViewLinks, public ::testing::WithParamInterface<OwnerCase> {};

const OwnerCase kOwnerCases[] = {
    {"ClassOneTargetsAnotherSet", OwnerCase::Link::ToOtherSet, false},
    {"NoClassOneLink", OwnerCase::Link::None, true},
    {"ClassOneTargetInNoSet", OwnerCase::Link::ToNoSet, true},
    {"ClassOneTargetErased", OwnerCase::Link::Erased, true},
};

TEST_P(ViewLinkOwners, TheOwnerIsTheSetOfTheClassOneTargetOrOfTheTolerance) {
  const OwnerCase& k = GetParam();
  const LinkId classOne = m().linksOfClass(a(0), rel::kLinkExternal1).vector().at(0);
  const Id other = fx::addSet(m());
  const LinkId inOther = m().link(other, 5, a(0));
  switch (k.link) {
    case OwnerCase::Link::ToOtherSet:
      m().retarget(classOne, m().create(type::kPoint, 1, other));
      break;
    case OwnerCase::Link::None: m().removeLink(classOne); break;
    case OwnerCase::Link::ToNoSet: m().retarget(classOne, m().create(type::kPoint, 1)); break;
    case OwnerCase::Link::Erased: {
      const Id p = m().create(type::kPoint, 1, other);
      m().retarget(classOne, p);
      m().erase(p);
      break;
    }
  }
  markModel();
  const Collected c = collect({a(0), a(1)});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.err, 0);
  if (k.fromTolerance) {
    EXPECT_EQ(c.owner, s.part.set);
    EXPECT_EQ(c.links, (std::vector<std::vector<LinkId>>{s.links[0], s.links[1]}));
  } else {
    EXPECT_EQ(c.owner, other);
    EXPECT_EQ(c.links, (std::vector<std::vector<LinkId>>{{inOther}, {}}));
  }
  expectModelUnchanged();
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(ViewLinks, ViewLinkOwners, ::testing::ValuesIn(kOwnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewLinks, NoOwnerFromTheToleranceFailsBeforeAnyLinkScan) {
  // An annotation of no tolerance (its one link names none), and one whose tolerance's element
  // is in no set; neither has a class-1 link.
  const Id bare = m().create(type::kAnnotation, 1);
  m().link(bare, 3, s.part.solid);
  m().removeLink(m().linksOfClass(a(0), rel::kLinkExternal1).vector().at(0));
  m().removeFromSet(s.owners[0]);
  markModel();
  for (const Id first : {bare, a(0)}) {
    SCOPED_TRACE(first);
    // The links gt3rst walks on its own: the set's links are not scanned after it.
    log().clear();
    Id satellite = 0, owner = 0;
    ASSERT_EQ(module().call<exp::GT3RST>(kModel, first, satellite, owner, err), 0);
    const std::int32_t ownWalk = log().count("gmlesc");
    log().clear();
    const Collected c = collect({first, a(1)});
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err, 18100);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_EQ(c.owner, 0);
    EXPECT_EQ(c.counts, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(c.stacks, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(log().count("gmlesc"), ownWalk);
    EXPECT_EQ(log().count("gmlanl"), 0);
  }
  expectModelUnchanged();
  expectBalanced();
}

TEST_F(ViewLinks, TheStacksMadeAreFreedOnTheErrorExit) {
  // The fifth link read fails: a(0), a(1) and a(2) each have their stack by then.
  host().faults().failCall("gmlanl", 5, 9999);
  log().clear();
  const Collected c = collect({a(0), a(1), a(2)});
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, 18100);
  EXPECT_EQ(c.counts, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(c.stacks, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(log().count("gusini"), 3);
  EXPECT_EQ(log().count("gusend"), 3);
  expectBalanced();
}

// ---- T3GMVLN ----

TEST_F(ViewLinks, MvlnRepointsTheLinksOfEachElementToItsTarget) {
  const std::vector<Id> to = others(3);
  const Collected c = collect({a(0), a(1), a(2)});
  const std::vector<std::int32_t> stacks = stacksOf(c.links);
  EXPECT_EQ(move(to, c.counts, stacks, err), 0);
  EXPECT_EQ(err, 0);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(targetsOf(s.links[k]), std::vector<Id>(3, to[k])) << k;
  // The stacks stay the caller's.
  for (std::int32_t h : stacks) EXPECT_NE(host().stack(h), nullptr);
  for (std::int32_t h : stacks) host().freeStack(h);
  expectBalanced();
}

TEST_F(ViewLinks, MvlnPassesOverAnElementWithCountZeroOrStackZero) {
  // Element 1 has count 0, element 2 stack 0: their targets are not used, 0 included.
  const std::vector<Id> to = others(3);
  const std::vector<std::int32_t> stacks = stacksOf({s.links[0], s.links[1], {}});
  for (const std::vector<Id>& targets : {to, std::vector<Id>{to[0], 0, 0}}) {
    SCOPED_TRACE(targets[1]);
    err = -1;
    EXPECT_EQ(move(targets, {3, 0, 3}, stacks, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(targetsOf(s.links[0]), std::vector<Id>(3, to[0]));
    EXPECT_EQ(targetsOf(s.links[1]), std::vector<Id>(3, a(1)));
    EXPECT_EQ(targetsOf(s.links[2]), std::vector<Id>(3, a(2)));
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(stackIds(host(), stacks[k]), s.links[k]);
  }
  for (std::int32_t h : stacks)
    if (h != 0) host().freeStack(h);
  expectBalanced();
}

TEST_F(ViewLinks, MvlnReadingPastAStackFailsAndKeepsWhatItRepointed) {
  const std::vector<Id> to = others(1);
  const std::vector<std::int32_t> stacks = stacksOf({s.links[0]});
  EXPECT_EQ(move(to, {4}, stacks, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(targetsOf(s.links[0]), std::vector<Id>(3, to[0]));
  host().freeStack(stacks[0]);
  expectBalanced();
}

// ---- T3GWVLN ----

TEST_F(ViewLinks, WvlnMakesEveryLinkForEveryNewElementLinkByLink) {
  const std::vector<Id> to = others(2);
  const std::vector<std::int32_t> stacks = stacksOf({s.links[0]});
  const LinkId before = lastLink();
  EXPECT_EQ(copy(to, 3, stacks[0], err), 0);
  EXPECT_EQ(err, 0);
  using Made = std::vector<std::pair<std::int32_t, Id>>;
  EXPECT_EQ(madeAfter(before),
            (Made{{3, to[0]}, {3, to[1]}, {40, to[0]}, {40, to[1]}, {7001, to[0]}, {7001, to[1]}}));
  // Only the first `count` links of the stack, which stays the caller's.
  const LinkId after = lastLink();
  EXPECT_EQ(copy(to, 1, stacks[0], err), 0);
  EXPECT_EQ(madeAfter(after), (Made{{3, to[0]}, {3, to[1]}}));
  EXPECT_EQ(stackIds(host(), stacks[0]), s.links[0]);
  host().freeStack(stacks[0]);
  expectBalanced();
}

// More links than the call can take back: it fails before it makes the first.
struct JournalCase {
  const char* name;
  std::size_t links, elements;
  std::int32_t err;
};

class ViewLinkJournal : public ViewLinks, public ::testing::WithParamInterface<JournalCase> {};

const JournalCase kJournalCases[] = {
    {"AsManyAsItTakesBack", 4, 256, 0},
    {"OneMoreFailsBeforeAnyLink", 5, 205, 18100},
    {"AProductPastThirtyTwoBitsFails", 65536, 65536, 18100},
};

TEST_P(ViewLinkJournal, WvlnMakesNoMoreLinksThanItCanTakeBack) {
  const JournalCase& k = GetParam();
  const std::vector<Id> to(k.elements, others(1)[0]);
  const std::int32_t stack = stackOf(host(), std::vector<LinkId>(k.links, s.links[0][0]));
  const LinkId before = lastLink();
  markModel();
  log().clear();
  EXPECT_EQ(copy(to, static_cast<std::int32_t>(k.links), stack, err), k.err != 0 ? 1 : 0);
  EXPECT_EQ(err, k.err);
  if (k.err == 0) {
    EXPECT_EQ(madeAfter(before).size(), k.links * k.elements);
  } else {
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_EQ(workCalls(), std::vector<std::string>{});
    EXPECT_TRUE(madeAfter(before).empty());
    expectModelUnchanged();
  }
  host().freeStack(stack);
  expectBalanced();
}

INSTANTIATE_TEST_SUITE_P(ViewLinks, ViewLinkJournal, ::testing::ValuesIn(kJournalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the four routines on bad arguments ----

// One call of one of the four routines on a given argument list: two elements (targets, new
// elements), the set as owner, counts of 3 and the stacks of the first two annotations' links.
struct ArgumentCase {
  const char* name;
  int routine;  // 0 T3GXVLN, 1 T3GXVL1, 2 T3GMVLN, 3 T3GWVLN
  std::int32_t n;
  std::int32_t err;
  bool zeroElement = false;  // the second element (target, new element) is 0
  bool zeroOwner = false;    // the owner given is 0
  std::int32_t count = 3;    // T3GWVLN's count, T3GMVLN's second count
  bool zeroStack = false;    // T3GWVLN's stack is 0
};

class ViewLinkArguments : public ViewLinks, public ::testing::WithParamInterface<ArgumentCase> {};

const ArgumentCase kArgumentCases[] = {
    {"XvlnNBelowZero", 0, -1, 18151},
    {"Xvl1NBelowZero", 1, -1, 18151},
    {"MvlnNBelowZero", 2, -1, 18151},
    {"WvlnNBelowZero", 3, -1, 18151},
    {"XvlnNZero", 0, 0, 0},
    {"Xvl1NZero", 1, 0, 0},
    {"MvlnNZero", 2, 0, 0},
    {"WvlnNZero", 3, 0, 0},
    {"XvlnElementZero", 0, 2, 18151, true},
    {"Xvl1ElementZero", 1, 2, 18151, true},
    {"MvlnTargetZero", 2, 2, 18151, true},
    {"WvlnNewElementZero", 3, 2, 18151, true},
    {"Xvl1OwnerZero", 1, 2, 18151, false, true},
    {"MvlnOwnerZero", 2, 2, 18151, false, true},
    {"WvlnOwnerZero", 3, 2, 18151, false, true},
    {"MvlnCountBelowZero", 2, 2, 18151, false, false, -1},
    {"WvlnCountBelowZero", 3, 2, 18151, false, false, -1},
    {"WvlnCountBelowZeroWithStackZero", 3, 2, 18151, false, false, -1, true},
    {"WvlnCountZero", 3, 2, 0, false, false, 0},
    {"WvlnStackZero", 3, 2, 0, false, false, 3, true},
};

// Refused before any host call, or nothing done: only the frame's services are called, the
// model and the ledger stand, and the collecting routines leave every count and stack 0.
TEST_P(ViewLinkArguments, AreRefusedOrDoNothingBeforeAnyHostCall) {
  const ArgumentCase& k = GetParam();
  std::vector<Id> elems{a(0), a(1)};
  if (k.zeroElement) elems[1] = 0;
  const Id setGiven = k.zeroOwner ? 0 : s.part.set;
  std::vector<std::int32_t> counts{3, k.count}, stacks = stacksOf({s.links[0], s.links[1]});
  const std::vector<std::int32_t> given = stacks;
  markLedger();
  log().clear();
  std::int32_t owner = -1;
  int status = -1;
  switch (k.routine) {
    case 0:
      status = module().call<exp::T3GXVLN>(kModel, k.n, elems.data(), owner, counts.data(),
                                           stacks.data(), err);
      break;
    case 1:
      status = module().call<exp::T3GXVL1>(kModel, k.n, elems.data(), setGiven, counts.data(),
                                           stacks.data(), err);
      break;
    case 2:
      status = module().call<exp::T3GMVLN>(kModel, k.n, elems.data(), setGiven, counts.data(),
                                           stacks.data(), err);
      break;
    case 3:
      status = module().call<exp::T3GWVLN>(kModel, k.n, elems.data(), setGiven, k.count,
                                           k.zeroStack ? 0 : stacks[0], err);
      break;
  }
  EXPECT_EQ(status, k.err != 0 ? 1 : 0);
  EXPECT_EQ(err, k.err);
  if (k.err != 0) {
    EXPECT_EQ(lastMessage(), "INVALID ARGUMENT VALUE");
  }
  EXPECT_EQ(workCalls(), std::vector<std::string>{});
  if (k.routine == 0) {
    EXPECT_EQ(owner, 0);
  }
  if (k.routine <= 1 && k.n > 0) {
    EXPECT_EQ(counts, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(stacks, (std::vector<std::int32_t>{0, 0}));
  } else {
    EXPECT_EQ(stacks, given);  // the caller's stacks, untouched
  }
  expectModelUnchanged();
  expectBalanced();
  for (std::int32_t h : given) host().freeStack(h);
}

INSTANTIATE_TEST_SUITE_P(ViewLinks, ViewLinkArguments, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewLinks, AStackOfAnotherItemSizeIsRefused) {
  const std::vector<Id> to = others(1);
  const std::int32_t wide = host().newStack(8);
  markModel();
  markLedger();
  EXPECT_EQ(move(to, {1}, {wide}, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(copy(to, 1, wide, err), 1);
  EXPECT_EQ(err, 18100);
  expectModelUnchanged();
  expectBalanced();
  host().freeStack(wide);
}

// ---- fault sweeps ----

// Every failed run: the code mapped the common way and, for the collecting routines, no stack
// left to the caller and every count 0.
void expectMapped(const FaultPoint& p, std::int32_t injected, std::int32_t err) {
  EXPECT_EQ(err, mappedCode(injected)) << p;
}

// The scenes a collecting call is swept on: its owner found through the class-1 link, through
// the tolerance, or given; a set holding no link.
struct CollectSweep {
  const char* name;
  bool given;
  bool noClassOne;
  bool noLinks;
};

class ViewLinkCollectSweeps : public ViewLinks,
                              public ::testing::WithParamInterface<CollectSweep> {};

const CollectSweep kCollectSweeps[] = {
    {"XvlnThroughTheClassOneLink", false, false, false},
    {"XvlnThroughTheTolerance", false, true, false},
    {"XvlnOnASetWithoutLinks", false, false, true},
    {"Xvl1", true, false, false},
};

TEST_P(ViewLinkCollectSweeps, LeaveTheCallerNoStackAndEveryCountZero) {
  const CollectSweep& k = GetParam();
  if (k.noClassOne) m().removeLink(m().linksOfClass(a(0), rel::kLinkExternal1).vector().at(0));
  if (k.noLinks)
    for (LinkId l = m().nextLink(s.part.set, 0); l != 0; l = m().nextLink(s.part.set, 0))
      m().removeLink(l);
  const std::vector<Id> elems{a(0), a(2), a(1)};
  std::vector<std::int32_t> counts(3), stacks(3);
  std::int32_t owner = 0;
  for (const std::int32_t code : {9999, 7, 198}) {
    SCOPED_TRACE(code);
    sweepFaults(host(),
                {.routine = k.given ? "t3gxvl1" : "t3gxvln",
                 .call =
                     [&](std::int32_t& e) {
                       if (k.given)
                         return module().call<exp::T3GXVL1>(kModel, 3, elems.data(), s.part.set,
                                                            counts.data(), stacks.data(), e);
                       return module().call<exp::T3GXVLN>(kModel, 3, elems.data(), owner,
                                                          counts.data(), stacks.data(), e);
                     },
                 .check =
                     [&, code](const FaultPoint& p, int status, std::int32_t e) {
                       if (status == 0) {
                         EXPECT_EQ(counts, (std::vector<std::int32_t>(3, k.noLinks ? 0 : 3))) << p;
                         return;
                       }
                       expectMapped(p, code, e);
                       EXPECT_EQ(counts, std::vector<std::int32_t>(3, 0)) << p;
                       EXPECT_EQ(stacks, std::vector<std::int32_t>(3, 0)) << p;
                       if (!k.given) {
                         EXPECT_EQ(owner, 0) << p;
                       }
                     },
                 .code = code,
                 .handed =
                     [&] {
                       return Handed{stacks, {}, {}};
                     },
                 .afterWork = true});
  }
}

INSTANTIATE_TEST_SUITE_P(ViewLinks, ViewLinkCollectSweeps, ::testing::ValuesIn(kCollectSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewLinks, MvlnFaultSweepKeepsWhatItRepointedBeforeTheFailure) {
  const std::vector<Id> to = others(3);
  const std::vector<std::int32_t> counts{3, 3, 3}, stacks = stacksOf(s.links);
  for (const std::int32_t code : {9999, 7, 198}) {
    SCOPED_TRACE(code);
    sweepFaults(host(),
                {.routine = "t3gmvln",
                 .call = [&](std::int32_t& e) { return move(to, counts, stacks, e); },
                 .check =
                     [&, code](const FaultPoint& p, int status, std::int32_t e) {
                       // The links re-pointed come first, in the order element by element.
                       std::vector<bool> moved;
                       for (std::size_t k = 0; k < 3; ++k)
                         for (Id t : targetsOf(s.links[k])) {
                           EXPECT_TRUE(t == to[k] || t == a(k)) << p;
                           moved.push_back(t == to[k]);
                         }
                       EXPECT_TRUE(std::is_sorted(moved.begin(), moved.end(), std::greater<>()))
                           << p;
                       if (status == 0) {
                         EXPECT_EQ(std::count(moved.begin(), moved.end(), true), 9) << p;
                         return;
                       }
                       expectMapped(p, code, e);
                     },
                 .code = code,
                 .reset =
                     [&] {
                       for (std::size_t k = 0; k < 3; ++k)
                         for (LinkId l : s.links[k]) m().retarget(l, a(k));
                     },
                 .writes = true,
                 .keepsOnFailure = true,
                 .afterWork = true});
  }
  for (std::int32_t h : stacks) host().freeStack(h);
}

TEST_F(ViewLinks, WvlnFaultSweepLeavesTheSetNoNewLink) {
  const std::vector<Id> to = others(2);
  const std::vector<std::int32_t> stacks = stacksOf({s.links[1]});
  const LinkId before = lastLink();
  for (const std::int32_t code : {9999, 7, 198}) {
    SCOPED_TRACE(code);
    sweepFaults(host(), {.routine = "t3gwvln",
                         .call = [&](std::int32_t& e) { return copy(to, 3, stacks[0], e); },
                         .check =
                             [&, code](const FaultPoint& p, int status, std::int32_t e) {
                               if (status == 0) {
                                 EXPECT_EQ(madeAfter(before).size(), 6u) << p;
                                 return;
                               }
                               expectMapped(p, code, e);
                               EXPECT_TRUE(madeAfter(before).empty()) << p;
                             },
                         .code = code,
                         .reset =
                             [&] {
                               for (LinkId l = m().nextLink(s.part.set, before); l != 0;
                                    l = m().nextLink(s.part.set, before))
                                 m().removeLink(l);
                             },
                         .writes = true,
                         .afterWork = true});
  }
  host().freeStack(stacks[0]);
}

}  // namespace
}  // namespace gdt::test
