// The model's own invariants: links need live ends, the class indexes, one PointedSet, the
// kernel told of erasures; and the services that find links by class through the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

namespace fx = testing;
using model::Id;
using model::LinkId;
using Ids = std::vector<std::int32_t>;

class Model : public ::testing::Test, public HostFixture {
 protected:
  Id holder = m.create(model::type::kTolerancing, gdt::kind::kSing);
  Id a = m.create(model::type::kSolidFace, 0);
  Id b = m.create(model::type::kSolidFace, 0);
};

// A link is refused, and nothing changes, unless both its ends are live elements.
TEST_F(Model, ALinkToAMissingElementIsRefused) {
  const Id erased = m.create(model::type::kSolidFace, 0);
  ASSERT_TRUE(m.erase(erased));
  const LinkId kept = m.link(holder, 7, a);
  ASSERT_NE(kept, 0);
  struct Case {
    const char* what;
    Id holder, target;
  };
  const Case cases[] = {
      {"target 0", holder, 0},           {"unknown target", holder, m.lastId() + 1},
      {"erased target", holder, erased}, {"holder 0", 0, a},
      {"erased holder", erased, a},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.link(c.holder, 7, c.target), 0) << c.what;
    EXPECT_EQ(m.linksOfClass(holder, 7), (Ids{kept})) << c.what;
    EXPECT_EQ(m.find(holder)->linkCount(), 1) << c.what;
  }
  // Nor may an existing link be pointed, or a PointedSet be made, at one.
  for (Id target : {Id{0}, erased, m.lastId() + 1}) {
    EXPECT_FALSE(m.retarget(kept, target)) << target;
    EXPECT_EQ(m.findLink(kept)->target, a);
    EXPECT_FALSE(m.setPointedSet(holder, {b, target})) << target;
    EXPECT_EQ(m.pointedSet(holder), Ids{});
  }
  // The services say so with the host's code.
  LinkId l = -1;
  EXPECT_EQ(gmlecr(mh, holder, 7, erased, l, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(l, 0);
}

// The (holder, class) and (target, class) indexes follow creation, class change, re-pointing,
// deletion and erasure, in creation order.
TEST_F(Model, LinksOfAClassFollowEveryChange) {
  const LinkId l1 = m.link(holder, 5, a), l2 = m.link(holder, 7, a), l3 = m.link(holder, 5, b),
               l4 = m.link(holder, 7, b), l5 = m.link(holder, 5, a);
  EXPECT_EQ(m.linksOfClass(holder, 5), (Ids{l1, l3, l5}));
  EXPECT_EQ(m.linksOfClass(holder, 5, 1, 1), (Ids{l3}));
  EXPECT_EQ(m.linksOfClass(holder, 5, 3, 10), Ids{});
  EXPECT_EQ(m.linksTo(a, 5), (Ids{l1, l5}));
  EXPECT_EQ(m.linksTo(a), (Ids{l1, l2, l5}));

  ASSERT_TRUE(m.setLinkClass(l3, 7));
  EXPECT_EQ(m.linksOfClass(holder, 5), (Ids{l1, l5}));
  EXPECT_EQ(m.linksOfClass(holder, 7), (Ids{l2, l3, l4})) << "by creation, not by change";
  EXPECT_EQ(m.linksTo(b, 7), (Ids{l3, l4}));

  ASSERT_TRUE(m.retarget(l1, b));
  EXPECT_EQ(m.linksTo(a, 5), (Ids{l5}));
  EXPECT_EQ(m.linksTo(b, 5), (Ids{l1}));

  ASSERT_TRUE(m.removeLink(l5));
  EXPECT_FALSE(m.removeLink(l5));
  EXPECT_FALSE(m.setLinkClass(l5, 5));
  EXPECT_EQ(m.linksOfClass(holder, 5), (Ids{l1}));
  EXPECT_EQ(m.linksTo(a), (Ids{l2}));

  // An erased target leaves its links held, with target 0, and no longer incoming.
  ASSERT_TRUE(m.erase(b));
  EXPECT_EQ(m.linksOfClass(holder, 7), (Ids{l2, l3, l4}));
  EXPECT_EQ(m.findLink(l4)->target, 0);
  EXPECT_EQ(m.linksTo(b), Ids{});
  // An erased holder takes its links with it.
  ASSERT_TRUE(m.erase(holder));
  EXPECT_EQ(m.linksOfClass(holder, 7), Ids{});
  EXPECT_EQ(m.linksTo(a), Ids{});
  EXPECT_EQ(m.findLink(l2), nullptr);
}

// Each class list of an element stays in creation order whatever is removed, re-pointed or
// re-classed in between, and a link back where it was takes its old place.
TEST_F(Model, EachClassListKeepsCreationOrder) {
  const Id c = m.create(model::type::kSolidFace, 0);
  const LinkId l1 = m.link(holder, 5, a), l2 = m.link(holder, -3, b), l3 = m.link(holder, 5, b),
               l4 = m.link(holder, 9, a), l5 = m.link(holder, 5, a), l6 = m.link(holder, -3, a),
               l7 = m.link(holder, 5, c);
  struct Step {
    const char* what;
    std::function<bool()> change;
    Ids held5, heldMinus3, toA5, toB5, toC5, toAMinus3;
  };
  const Step steps[] = {
      {"made, classes interleaved",
       [] { return true; },
       {l1, l3, l5, l7},
       {l2, l6},
       {l1, l5},
       {l3},
       {l7},
       {l6}},
      {"one removed from the middle",
       [&] { return m.removeLink(l3); },
       {l1, l5, l7},
       {l2, l6},
       {l1, l5},
       {},
       {l7},
       {l6}},
      {"re-pointed to another target",
       [&] { return m.retarget(l1, b); },
       {l1, l5, l7},
       {l2, l6},
       {l5},
       {l1},
       {l7},
       {l6}},
      {"and back",
       [&] { return m.retarget(l1, a); },
       {l1, l5, l7},
       {l2, l6},
       {l1, l5},
       {},
       {l7},
       {l6}},
      {"re-classed among older and newer",
       [&] { return m.setLinkClass(l5, -3); },
       {l1, l7},
       {l2, l5, l6},
       {l1},
       {},
       {l7},
       {l5, l6}},
      {"and back",
       [&] { return m.setLinkClass(l5, 5); },
       {l1, l5, l7},
       {l2, l6},
       {l1, l5},
       {},
       {l7},
       {l6}},
      {"a target erased",
       [&] { return m.erase(c); },
       {l1, l5, l7},
       {l2, l6},
       {l1, l5},
       {},
       {},
       {l6}},
      {"re-pointed from the erased target",
       [&] { return m.retarget(l7, b); },
       {l1, l5, l7},
       {l2, l6},
       {l1, l5},
       {l7},
       {},
       {l6}},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(s.change()) << s.what;
    EXPECT_EQ(m.linksOfClass(holder, 5), s.held5) << s.what;
    EXPECT_EQ(m.linksOfClass(holder, -3), s.heldMinus3) << s.what;
    EXPECT_EQ(m.linksOfClass(holder, 9), Ids{l4}) << s.what;
    EXPECT_EQ(m.linksTo(a, 5), s.toA5) << s.what;
    EXPECT_EQ(m.linksTo(b, 5), s.toB5) << s.what;
    EXPECT_EQ(m.linksTo(c, 5), s.toC5) << s.what;
    EXPECT_EQ(m.linksTo(a, -3), s.toAMinus3) << s.what;
  }
  EXPECT_EQ(m.findLink(l7)->target, b);
  EXPECT_EQ(m.linksTo(a), (Ids{l1, l4, l5, l6}));
  EXPECT_EQ(m.linksOfClass(holder, 5, 1, 2), (Ids{l5, l7}));
  EXPECT_EQ(m.linksOfClass(holder, 5, -1, 1), Ids{l1}) << "a negative start passes over none";
  EXPECT_EQ(m.linksOfClass(holder, 5, 0, -1), Ids{});
}

// pointingAt gives each holder once, in increasing id, however many of its PointedSet links
// point at the element, and follows every change of those links.
TEST_F(Model, PointingAtGivesEachHolderOnce) {
  const Id other = m.create(model::type::kTolerancing, gdt::kind::kSing);
  ASSERT_TRUE(m.setPointedSet(other, {a}));
  ASSERT_TRUE(m.setPointedSet(holder, {a, b, a}));
  EXPECT_EQ(m.pointingAt(a), (Ids{holder, other}));
  EXPECT_EQ(m.pointingAt(b), Ids{holder});
  const LinkId first = m.linksOfClass(holder, model::kPointedSetLink)[0];
  const LinkId third = m.linksOfClass(holder, model::kPointedSetLink)[2];
  struct Step {
    const char* what;
    std::function<bool()> change;
    Ids pointed, atA, atB;
  };
  const Step steps[] = {
      {"one of two re-pointed",
       [&] { return m.retarget(first, b); },
       {b, b, a},
       {holder, other},
       {holder}},
      {"the other re-classed", [&] { return m.setLinkClass(third, 7); }, {b, b}, {other}, {holder}},
      {"and back",
       [&] { return m.setLinkClass(third, model::kPointedSetLink); },
       {b, b, a},
       {holder, other},
       {holder}},
      {"removed", [&] { return m.removeLink(third); }, {b, b}, {other}, {holder}},
      {"the other holder erased", [&] { return m.erase(other); }, {b, b}, {}, {holder}},
      {"set anew",
       [&] {
         return m.setPointedSet(holder, {a, b});
       },
       {a, b},
       {holder},
       {holder}},
      {"an item erased", [&] { return m.erase(a); }, {0, b}, {}, {holder}},
      {"the holder erased", [&] { return m.erase(holder); }, {}, {}, {}},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(s.change()) << s.what;
    EXPECT_EQ(m.pointedSet(holder), s.pointed) << s.what;
    EXPECT_EQ(m.pointingAt(a), s.atA) << s.what;
    EXPECT_EQ(m.pointingAt(b), s.atB) << s.what;
  }
}

// A view reads the index in place: changes to other lists (other holders, other classes of the
// same holder, so many that its lists move) leave it showing what it showed; a PointedSet's
// view reads an erased item as 0.
TEST_F(Model, AViewStaysValidThroughUnrelatedChanges) {
  const LinkId l1 = m.link(holder, 5, a), l2 = m.link(holder, 5, b);
  ASSERT_TRUE(m.setPointedSet(holder, {a, b}));
  const model::LinkView held = m.linksOfClass(holder, 5);
  const model::LinkView incoming = m.linksTo(b, 5);
  const model::TargetView pointed = m.pointedSet(holder);
  const model::HolderView pointing = m.pointingAt(a);
  constexpr std::int32_t kChanges = 1000;
  for (std::int32_t i = 0; i < kChanges; ++i) {
    const Id e = m.create(model::type::kTolerancing, gdt::kind::kSing);
    m.link(e, 5, a);
    m.link(e, model::kPointedSetLink, b);
    m.link(holder, 100 + i, e);
    m.link(a, 5, holder);
    m.writeRecord(holder, 1201 + i, {{i}, {}, {}, {}});
  }
  EXPECT_EQ(held, (Ids{l1, l2}));
  EXPECT_EQ(incoming, Ids{l2});
  EXPECT_EQ(pointed, (Ids{a, b}));
  EXPECT_EQ(pointing, Ids{holder});
  ASSERT_TRUE(m.erase(b));
  EXPECT_EQ(pointed, (Ids{a, 0}));
  EXPECT_EQ(held.vector(), (Ids{l1, l2}));
}

// Whatever the sequence of changes, every look-up agrees with what the holders' own lists of
// links say.
TEST_F(Model, TheIndexAgreesWithTheHoldersListsAfterEveryChange) {
  constexpr std::int32_t kClasses[] = {model::kPointedSetLink, 5, 7};
  constexpr int kSteps = 400;
  std::vector<Id> elements{holder, a, b};
  for (int i = 0; i < 5; ++i) elements.push_back(m.create(model::type::kSolidFace, 0));
  std::vector<LinkId> made;
  std::mt19937 random(7);
  const auto any = [&](const auto& items) { return items[random() % std::size(items)]; };
  const auto live = [&] {
    std::vector<Id> out;
    for (Id e : elements)
      if (m.find(e)) out.push_back(e);
    return out;
  };
  const auto check = [&](int step) {
    for (Id e : elements) {
      Ids pointed, pointing, to;
      for (Id h : elements)
        for (LinkId l = m.nextLink(h, 0); l != 0; l = m.nextLink(h, l)) {
          const model::Link* k = m.findLink(l);
          if (h == e && k->cls == model::kPointedSetLink) pointed.push_back(k->target);
          if (k->target == e && k->cls == model::kPointedSetLink) pointing.push_back(h);
          if (k->target == e) to.push_back(l);
        }
      std::sort(pointing.begin(), pointing.end());
      pointing.erase(std::unique(pointing.begin(), pointing.end()), pointing.end());
      std::sort(to.begin(), to.end());
      EXPECT_EQ(m.pointedSet(e), pointed) << "step " << step << ", element " << e;
      EXPECT_EQ(m.pointingAt(e), pointing) << "step " << step << ", element " << e;
      EXPECT_EQ(m.linksTo(e), to) << "step " << step << ", element " << e;
      for (std::int32_t cls : kClasses) {
        Ids heldOfClass, toOfClass;
        for (LinkId l = m.nextLink(e, 0); l != 0; l = m.nextLink(e, l))
          if (m.findLink(l)->cls == cls) heldOfClass.push_back(l);
        for (LinkId l : to)
          if (m.findLink(l)->cls == cls) toOfClass.push_back(l);
        EXPECT_EQ(m.linksOfClass(e, cls), heldOfClass) << "step " << step << ", class " << cls;
        EXPECT_EQ(m.linksTo(e, cls), toOfClass) << "step " << step << ", class " << cls;
      }
    }
  };
  for (int step = 0; step < kSteps; ++step) {
    const std::vector<Id> alive = live();
    switch (random() % 8) {
      case 0:
      case 1:
      case 2: made.push_back(m.link(any(alive), any(kClasses), any(alive))); break;
      case 3: m.removeLink(any(made)); break;
      case 4: m.retarget(any(made), any(alive)); break;
      case 5: m.setLinkClass(any(made), any(kClasses)); break;
      case 6: m.setPointedSet(any(alive), {any(alive), any(alive), any(alive)}); break;
      default:
        if (alive.size() > 3) m.erase(any(alive));
        elements.push_back(m.create(model::type::kSolidFace, 0));
    }
    if (made.empty()) made.push_back(m.link(holder, 5, a));
    check(step);
    if (::testing::Test::HasFailure()) return;
  }
}

// Every service that reads the links of one class reaches them through the index: one link of
// the class among 100,000 of others costs one index step.
TEST_F(Model, OneClassAmongManyLinksOfOthersIsFoundWithoutAWalk) {
  constexpr std::int32_t kOthers = 100000;
  const std::int32_t kTarget = gdt::targetNumber(111, 1);
  const std::int32_t targetClass = gdt::rel::targetGeometry(kTarget);
  const Id owner = fx::addOwner(m, gdt::kind::kSing, {a});
  fx::addDatumTarget(m, owner, 111, 1, b, {2.0});
  for (std::int32_t i = 0; i < kOthers; ++i) m.link(owner, 1201 + (i % 3), a);
  const LinkId wanted = m.link(owner, 46001, b);

  std::int32_t targets[1] = {}, links[1] = {}, count = 0, stack = 0, linkStack = 0;
  struct Case {
    const char* what;
    std::function<int()> call;
    std::uint64_t steps;
  };
  const Case cases[] = {
      {"t3grcsa", [&] { return t3grcsa(mh, owner, 46001, 0, 1, targets, links, err); }, 1},
      {"t3grcs3", [&] { return t3grcs3(mh, owner, 46001, 1, 1, targets, links, err); }, 1},
      {"t3grcsa of a class it has not",
       [&] { return t3grcsa(mh, owner, 9, 0, 1, targets, links, err); }, 0},
      {"gt3xael", [&] { return gt3xael(mh, owner, 46001, count, stack, err); }, 1},
      {"gt3xae1", [&] { return gt3xae1(mh, owner, 46001, count, stack, linkStack, err); }, 1},
      {"gt3rps",
       [&] {
         std::int32_t w = 0;
         return gt3rps(mh, owner, w, count, stack, err);
       },
       1},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = m.indexSteps();
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(m.indexSteps() - before, c.steps) << c.what;
  }
  EXPECT_EQ(links[0], 0) << "the last call found no link of class 9";
  ASSERT_EQ(t3grcsa(mh, owner, 46001, 0, 1, targets, links, err), 0);
  EXPECT_EQ(links[0], wanted);
  EXPECT_EQ(targets[0], b);

  // The record reader finds a datum target's element through its one N x 1000 link.
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0, ints[6] = {};
  double reals[3] = {};
  char strs[24 * 8] = {};
  const std::uint64_t before = m.indexSteps();
  ASSERT_EQ(t3grvtl(mh, owner, kTarget, type, subtype, nInt, ints, nReal, reals, nStr,
                    gdt::Text(strs, 8), err),
            0);
  EXPECT_EQ(m.indexSteps() - before, 1u);
  EXPECT_EQ(subtype, 111);
  EXPECT_EQ(ints[0], b);
  EXPECT_EQ(m.linksOfClass(owner, targetClass).size(), 1u);
}

// A fixture owner's PointedSet is its class-0 links and nothing else: deleting one of them
// takes the item out of the PointedSet, and the elements pointed at know it.
TEST_F(Model, APointedSetHasOneSource) {
  const Id owner = fx::addOwner(m, gdt::kind::kTtrs, {a, b});
  const LinkId other = m.link(owner, 46001, a);
  std::int32_t word = 0, count = 0, stack = 0;
  ASSERT_EQ(gt3rps(mh, owner, word, count, stack, err), 0);
  EXPECT_EQ(takeStack(host, stack), (Ids{a, b}));
  EXPECT_EQ(m.pointingAt(a), (Ids{owner}));

  const LinkId toA = m.linksOfClass(owner, model::kPointedSetLink).front();
  ASSERT_EQ(gmldel(mh, owner, toA, err), 0);
  ASSERT_EQ(gt3rps(mh, owner, word, count, stack, err), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(takeStack(host, stack), (Ids{b}));
  EXPECT_EQ(m.pointingAt(a), Ids{});
  std::int32_t records = 0;
  const std::int32_t given = host.newStack(4);
  std::int32_t n = 0;
  ASSERT_EQ(guspus(given, &a, n, err), 0);
  ASSERT_EQ(gt3rsp(mh, given, 1, count, records, err), 0);
  EXPECT_EQ(count, 0) << "no TolerancingElement points at a any more";

  // Setting a PointedSet replaces the class-0 links only.
  ASSERT_TRUE(m.setPointedSet(owner, {b, a}));
  EXPECT_EQ(m.pointedSet(owner), (Ids{b, a}));
  EXPECT_NE(m.findLink(other), nullptr);
  EXPECT_EQ(m.find(owner)->linkCount(), 3);
}

// The kernel forgets the shape of every element the model erases, whichever way it goes.
TEST_F(Model, AnErasedFaceIsUnknownToTheKernel) {
  const fx::BoxPart p = fx::addBoxPart(host);
  geometry::Kernel& k = host.geometry();
  const Id erased = p.faces[0], deleted = p.faces[1], temporary = p.faces[2];
  for (Id f : {erased, deleted, temporary}) ASSERT_TRUE(k.knows(f));
  ASSERT_EQ(gieras(mh, erased, err), 0);
  ASSERT_EQ(gidelt(mh, deleted, err), 0);
  ASSERT_EQ(giitns(mh, temporary, 1, err), 0);
  ASSERT_EQ(gidelt(mh, 0, err), 0);  // the clean-up of temporaries
  for (Id f : {erased, deleted, temporary}) {
    EXPECT_FALSE(k.knows(f)) << f;
    EXPECT_EQ(k.surfaceKind(f).status, geometry::Status::NotFound) << f;
  }
  EXPECT_TRUE(k.knows(p.faces[3]));
  ASSERT_EQ(gieras(mh, p.solid, err), 0);
  EXPECT_FALSE(k.knows(p.solid));
  EXPECT_EQ(k.facesOf(p.solid).status, geometry::Status::NotFound);
  EXPECT_EQ(k.solidOf(p.faces[3]).status, geometry::Status::NotFound);
}

// The relation words of a pair go with either of its elements, and no other pair's.
TEST_F(Model, RelationWordsGoWithEitherElementOfTheirPair) {
  const Id c = m.create(model::type::kSolidFace, 0), d = m.create(model::type::kSolidFace, 0);
  const std::array<std::int32_t, 2> words{1, 2};
  for (const auto& [x, y] : {std::pair{a, b}, {c, b}, {a, c}, {c, d}, {b, b}})
    ASSERT_TRUE(m.setRelationWords(x, y, words)) << x << " " << y;
  ASSERT_TRUE(m.erase(b));  // the higher of (a, b), the lower of (b, c), both of (b, b)
  EXPECT_EQ(m.relationWords(a, b), nullptr);
  EXPECT_EQ(m.relationWords(b, c), nullptr);
  EXPECT_EQ(m.relationWords(b, b), nullptr);
  ASSERT_NE(m.relationWords(a, c), nullptr);
  EXPECT_EQ(*m.relationWords(c, a), words);
  ASSERT_TRUE(m.erase(c));
  EXPECT_EQ(m.relationWords(a, c), nullptr);
  EXPECT_EQ(m.relationWords(c, d), nullptr);
  EXPECT_TRUE(m.relationWordsFrom(a).empty());
  // A pair set again after its words went is kept, and goes once more with its element.
  ASSERT_TRUE(m.setRelationWords(d, a, words));
  EXPECT_EQ(m.relationWordsFrom(a).size(), 1u);
  ASSERT_TRUE(m.erase(a));
  EXPECT_EQ(m.relationWords(a, d), nullptr);
}

// The index of elements by type follows every change of an element's set, workspace and life,
// so that each scope's walk gives its live elements in creation order.
TEST_F(Model, TheTypeIndexFollowsSetsWorkspacesAndErasures) {
  using Scope = model::Model::Scope;
  const std::int32_t kPoint = model::type::kPoint;
  const Id set = m.create(model::type::kSet, 0);
  const Id p1 = m.create(kPoint, 0), p2 = m.create(kPoint, 0, set), p3 = m.create(kPoint, 0);
  const Id p4 = m.create(kPoint, 0), p5 = m.create(kPoint, 0), p6 = m.create(kPoint, 0, set);
  m.addToSet(set, p3);
  m.removeFromSet(p6);
  ASSERT_TRUE(m.erase(p4));
  const std::int32_t ws = m.openWorkspace();
  ASSERT_TRUE(m.placeInWorkspace(p5, ws));
  const auto walkOf = [&](std::int32_t type, Scope scope) {
    Ids got;
    for (Id id = m.nextOfType(type, 0, scope); id != 0; id = m.nextOfType(type, id, scope))
      got.push_back(id);
    return got;
  };
  const auto walk = [&](Scope scope) { return walkOf(kPoint, scope); };
  EXPECT_EQ(walk(Scope::kAll), (Ids{p1, p2, p3, p5, p6}));
  EXPECT_EQ(walk(Scope::kNoSet), (Ids{p1, p5, p6}));
  EXPECT_EQ(walk(Scope::kCurrentWorkspace), (Ids{p1, p2, p3, p6}));
  EXPECT_EQ(m.nextOfType(kPoint, p4), p5) << "a walk goes on from an erased element";
  EXPECT_EQ(m.nextOfType(model::type::kSet, 0), set);
  EXPECT_EQ(m.nextOfType(model::type::kSet, set), 0);
  // The tolerancing sets leave out status elements and the sets registered for a scan.
  const Id status = m.statusElementOrNew(set), scanned = m.create(model::type::kSet, 0);
  const Id later = m.create(model::type::kSet, 0);
  ASSERT_TRUE(m.registerScan(scanned, model::kScanPartSets));
  EXPECT_EQ(walkOf(model::type::kSet, Scope::kTolerancingSets), (Ids{set, later}));
  EXPECT_EQ(walkOf(model::type::kSet, Scope::kAll), (Ids{set, status, scanned, later}));
  EXPECT_EQ(m.nextOfType(model::type::kSet, status, Scope::kTolerancingSets), later);

  // The walks of the host services over the same elements.
  const auto gisetlWalk = [&](std::int32_t handle) {
    Ids got;
    std::int32_t cur = 0, next = 0, end = 0;
    while (gisetl(handle, 1, kPoint, 0, cur, next, end, err) == 0 && end == 0) {
      got.push_back(next);
      cur = next;
    }
    return got;
  };
  EXPECT_EQ(gisetlWalk(mh), (Ids{p1, p2, p3, p6}));
  EXPECT_EQ(gisetlWalk(ws), (Ids{p5}));
  ASSERT_TRUE(m.erase(p5));
  EXPECT_EQ(gisetlWalk(ws), Ids{});
}

}  // namespace
}  // namespace minihost::svc
