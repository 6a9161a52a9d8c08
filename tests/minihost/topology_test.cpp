// Calls the host's topology, related-element, operand-group and walk services directly, on the
// box and hole parts and on what a fixture sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "service_fixtures.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using Ids = std::vector<Id>;
using Item = model::Model::TopologyItem;
using Items = std::vector<Item>;
using Words = std::vector<std::int32_t>;

constexpr std::int32_t kEdge = 2;
constexpr std::int32_t kFace = 36;
constexpr std::int32_t kSolid = 35;
constexpr std::int32_t kCurve = 20;

class Topology : public ::testing::Test, public HostFixture {
 protected:
  // The (element, kind) items of an 8-byte stack, then the stack released.
  Items takeItems(std::int32_t handle) {
    Items items;
    const WorkStack* s = host.stack(handle);
    EXPECT_NE(s, nullptr) << "stack " << handle;
    if (!s) return items;
    EXPECT_EQ(s->itemSize, 8);
    for (std::int32_t i = 1; i <= s->count(); ++i) {
      std::int32_t w[2];
      std::memcpy(w, s->item(i), 8);
      items.push_back({w[0], w[1]});
    }
    host.freeStack(handle);
    return items;
  }

  // The items of a 4-byte stack, then the stack released.
  Ids take(std::int32_t handle) { return svc::takeStack(host, handle); }

  Items itemsOf(Id e) {
    std::int32_t items = 0;
    EXPECT_EQ(girtof(kModel, e, items, err), 0) << "girtof " << e << ", code " << err;
    return takeItems(items);
  }

  Ids componentsOf(Id e, std::int32_t kind) {
    std::int32_t stack = -1;
    EXPECT_EQ(gircpr(kModel, e, kind, stack, err), 0) << "gircpr " << e << ", code " << err;
    return stack == 0 ? Ids{} : take(stack);
  }

  // Every element gislnk gives for `e`, walked from cursor 0 to the end flag.
  Ids linkedTo(Id e) {
    Ids out;
    std::int32_t cursor = 0, end = 0;
    for (int guard = 0; guard < 100; ++guard) {
      std::int32_t linked = -1;
      EXPECT_EQ(gislnk(kModel, e, cursor, linked, end, err), 0) << "code " << err;
      if (end != 0) {
        EXPECT_EQ(linked, 0);
        break;
      }
      out.push_back(linked);
      cursor = linked;
    }
    return out;
  }

  // Every element a walk gives, from `start` to the end flag.
  Ids walk(bool inSet, Id start, std::int32_t type, std::int32_t subtype = 0) {
    Ids out;
    std::int32_t current = start, end = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      std::int32_t next = -1;
      const int status = inSet ? giset1(kModel, 1, type, subtype, current, next, end, err)
                               : gisetl(kModel, 1, type, subtype, current, next, end, err);
      EXPECT_EQ(status, 0) << "code " << err;
      if (status != 0 || end != 0) {
        EXPECT_EQ(next, 0);
        break;
      }
      out.push_back(next);
      current = next;
    }
    return out;
  }

  static Ids elementsOf(const Items& items, std::int32_t kind) {
    Ids ids;
    for (const Item& i : items)
      if (i.kind == kind) ids.push_back(i.element);
    return ids;
  }
};

TEST_F(Topology, EveryServiceIsProvided) {
  for (const char* name : {"girtof", "gircpr", "girrski", "detes", "gisedg", "gislnk", "soopgr",
                           "soclgr", "giset1", "gisetl", "gisfws"})
    EXPECT_TRUE(provides(name)) << name;
}

std::int32_t o1, o2, o3;
std::int32_t ins[2], outs[2];

// One call of a service with `e` as the element it reads; it writes among o1..o3 and outs, and
// a refused call leaves o1..o3 as `after` says (kPoison: not an output of the service).
constexpr std::int32_t kPoison = -5;
struct ElementUse {
  const char* service;
  Words after;
  std::function<int(std::int32_t model, Id e, std::int32_t& err)> call;
};

std::vector<ElementUse> elementUses(Id live) {
  constexpr std::int32_t P = kPoison;
  return {
      {"girtof", {0, P, P}, [](auto md, Id e, auto& er) { return girtof(md, e, o1, er); }},
      {"gircpr", {0, P, P}, [](auto md, Id e, auto& er) { return gircpr(md, e, 1, o1, er); }},
      {"girrski element",
       {0, 0, 0},
       [](auto md, Id e, auto& er) {
         o2 = 0;
         return girrski(md, e, ins, o1, 1, o3, o2, outs, er);
       }},
      {"girrski input",
       {0, 0, 0},
       [live](auto md, Id e, auto& er) {
         ins[0] = live;
         ins[1] = e;
         o1 = 2;
         o2 = 0;
         return girrski(md, live, ins, o1, 1, o3, o2, outs, er);
       }},
      {"gisedg",
       {0, 0, 1},
       [](auto md, Id e, auto& er) { return gisedg(md, e, 0, o1, o2, o3, er); }},
      {"gislnk", {0, 1, P}, [](auto md, Id e, auto& er) { return gislnk(md, e, 0, o1, o2, er); }},
      {"soopgr", {0, P, P}, [](auto md, Id e, auto& er) { return soopgr(md, e, o1, er); }},
      {"giset1",
       {0, 1, P},
       [](auto md, Id e, auto& er) { return giset1(md, 1, kSolid, 0, e, o1, o2, er); }},
  };
}

// Element 0, an unknown and an erased element give code 3, an unknown model 9007; the outputs
// come back empty (the end and not-found flags 1), no stack is left and no group opened.
TEST_F(Topology, AMissingElementOrModelIsRefused) {
  const testing::BoxPart box = testing::addBoxPart(host);
  ASSERT_TRUE(m.setRelatedElements(box.top, {box.bottom}));
  const struct {
    const char* what;
    std::int32_t model;
    Id e;
    std::int32_t code;
  } cases[] = {{"element 0", kModel, 0, code::kNoElement},
               {"unknown", kModel, 4711, code::kNoElement},
               {"erased", kModel, erasedElement(), code::kNoElement},
               {"unknown model", kNoModel, box.solid, code::kBadModel}};
  const testing::Ledger before = host.ledger();
  for (const auto& c : cases)
    for (const ElementUse& use : elementUses(box.top)) {
      o1 = o2 = o3 = kPoison;
      outs[0] = outs[1] = kPoison;
      std::int32_t code = 0;
      EXPECT_EQ(use.call(c.model, c.e, code), 1) << use.service << ", " << c.what;
      EXPECT_EQ(code, c.code) << use.service << ", " << c.what;
      EXPECT_EQ(Words({o1, o2, o3}), use.after) << use.service << ", " << c.what;
      EXPECT_EQ(outs[0], kPoison) << use.service << ", " << c.what << ": nothing written";
    }
  // gisetl starts at the first for 0 and refuses only an element that is not live.
  std::int32_t next = -1, end = 0;
  EXPECT_EQ(gisetl(kModel, 1, kSolid, 0, 4711, next, end, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(Words({next, end}), Words({0, 1}));
  EXPECT_EQ(soclgr(kNoModel, 1, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(gisfws(kNoModel, 1, o1, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(host.ledger(), before);
  EXPECT_EQ(m.openOperandGroups(), 0);
}

// A mode, kind, count, counter, cursor or group the service does not know is a bad argument
// (9005), with nothing made.
TEST_F(Topology, ABadModeOrWordIsRefused) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const Id edge = itemsOf(box.top).front().element;
  ASSERT_TRUE(m.setRelatedElements(box.top, {box.bottom}));
  ins[0] = box.top;
  const struct {
    const char* what;
    std::function<int(std::int32_t&)> call;
  } cases[] = {
      {"giset1 mode 0",
       [&](auto& er) { return giset1(kModel, 0, kSolid, 0, box.top, o1, o2, er); }},
      {"gisetl mode 2", [&](auto& er) { return gisetl(kModel, 2, kSolid, 0, 0, o1, o2, er); }},
      {"gisedg mode 1", [&](auto& er) { return gisedg(kModel, edge, 1, o1, o2, o3, er); }},
      {"gircpr kind -1", [&](auto& er) { return gircpr(kModel, box.solid, -1, o1, er); }},
      {"girrski mode 0",
       [&](auto& er) {
         o1 = 1, o2 = 0;
         return girrski(kModel, box.solid, ins, o1, 0, o3, o2, outs, er);
       }},
      {"girrski count -1",
       [&](auto& er) {
         o1 = -1, o2 = 0;
         return girrski(kModel, box.solid, ins, o1, 1, o3, o2, outs, er);
       }},
      {"girrski without arrays",
       [&](auto& er) {
         o1 = 1, o2 = 0;
         return girrski(kModel, box.solid, nullptr, o1, 1, o3, o2, nullptr, er);
       }},
      {"gislnk cursor not linked",
       [&](auto& er) { return gislnk(kModel, edge, box.solid, o1, o2, er); }},
      {"soclgr group 0", [&](auto& er) { return soclgr(kModel, 0, er); }},
      {"soclgr group never opened", [&](auto& er) { return soclgr(kModel, 7, er); }},
  };
  const testing::Ledger before = host.ledger();
  for (const auto& c : cases) {
    std::int32_t code = 0;
    EXPECT_EQ(c.call(code), 1) << c.what;
    EXPECT_EQ(code, code::kBadArgument) << c.what;
  }
  EXPECT_EQ(host.ledger(), before);
  EXPECT_FALSE(m.holdsRelatedList(o2));
}

// The kernel's topology: a solid's faces (kind 2), a face's edges (kind 1), an edge's vertices
// (kind 0); each edge bounds two faces of the box, whose items hold it; gircpr picks one kind.
TEST_F(Topology, TheBoxPartShowsTheKernelsTopology) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const Items solidItems = itemsOf(box.solid);
  EXPECT_EQ(elementsOf(solidItems, 2), box.faces);
  EXPECT_EQ(solidItems.size(), box.faces.size());

  const Items top = itemsOf(box.top);
  ASSERT_EQ(top.size(), 4u);
  Ids allEdges;
  for (const Id f : box.faces)
    for (const Item& i : itemsOf(f)) {
      EXPECT_EQ(i.kind, 1);
      EXPECT_EQ(m.find(i.element)->type, kEdge);
      allEdges.push_back(i.element);
    }
  std::sort(allEdges.begin(), allEdges.end());
  EXPECT_EQ(std::unique(allEdges.begin(), allEdges.end()) - allEdges.begin(), 12) << "box edges";

  for (const Item& e : top) {
    const Items vertices = itemsOf(e.element);
    ASSERT_EQ(vertices.size(), 2u);
    for (const Item& v : vertices) {
      EXPECT_EQ(v.kind, 0);
      EXPECT_EQ(m.find(v.element)->type, model::type::kPoint);
    }
    const Ids faces = linkedTo(e.element);
    ASSERT_EQ(faces.size(), 2u) << "edge " << e.element;
    EXPECT_NE(std::find(faces.begin(), faces.end(), box.top), faces.end());
    for (const Id f : faces) EXPECT_EQ(elementsOf(itemsOf(f), 1).size(), 4u);

    std::int32_t edge = -1, word = -1, flag = -1;
    EXPECT_EQ(gisedg(kModel, e.element, 0, edge, word, flag, err), 0);
    EXPECT_EQ(Words({edge, word, flag}), Words({e.element, 1, 0}));
  }

  EXPECT_EQ(componentsOf(box.solid, 2), box.faces);
  EXPECT_EQ(componentsOf(box.top, 1), Ids{box.solid}) << "a face's component is its solid";
  EXPECT_TRUE(componentsOf(box.solid, 1).empty()) << "a kind the solid has no item of: handle 0";
  EXPECT_TRUE(componentsOf(box.top, 3).empty());

  // Elements the kernel does not know: no items (an empty stack all the same), no edge, no links.
  EXPECT_TRUE(itemsOf(box.owner).empty());
  EXPECT_TRUE(linkedTo(box.top).empty());
  std::int32_t edge = -1, word = -1, flag = -1;
  EXPECT_EQ(gisedg(kModel, box.top, 0, edge, word, flag, err), 0);
  EXPECT_EQ(Words({edge, word, flag}), Words({0, 0, 1}));

  // Once the solid is erased its edges bound no face and are no edges of a solid.
  const Id anEdge = top.front().element;
  m.erase(box.solid);
  EXPECT_TRUE(linkedTo(anEdge).empty());
  EXPECT_EQ(gisedg(kModel, anEdge, 0, edge, word, flag, err), 0);
  EXPECT_EQ(Words({edge, word, flag}), Words({0, 0, 1}));
  EXPECT_EQ(host.ledger().stacks, 0);
}

// The hole's seam edge bounds the cylindrical face alone and is given once.
TEST_F(Topology, ASeamEdgeBoundsOneFace) {
  const testing::HolePart part = testing::addHolePart(host);
  const Items hole = itemsOf(part.holeFace);
  ASSERT_EQ(hole.size(), 3u) << "two circles and a seam";
  std::vector<std::size_t> faceCounts;
  for (const Item& e : hole) faceCounts.push_back(linkedTo(e.element).size());
  std::sort(faceCounts.begin(), faceCounts.end());
  EXPECT_EQ(faceCounts, (std::vector<std::size_t>{1, 2, 2}));
}

// What a fixture sets comes in place of the kernel's, without the items erased since; a setter
// refuses an element that is not live.
TEST_F(Topology, AFixtureSetsWhatTheKernelDoesNotShow) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const Id curve = m.create(kCurve, 0);
  const Id gone = m.create(kCurve, 0);
  const Id edge = itemsOf(box.top).front().element;

  ASSERT_TRUE(m.setTopologyItems(box.top, {{box.solid, 3}, {gone, 1}, {box.bottom, 2}}));
  ASSERT_TRUE(m.setEdgeElement(curve, edge, 7));
  ASSERT_TRUE(m.setLinkedElements(edge, {box.owner, gone}));
  m.erase(gone);
  EXPECT_EQ(itemsOf(box.top), (Items{{box.solid, 3}, {box.bottom, 2}}));
  EXPECT_EQ(componentsOf(box.top, 3), Ids{box.solid});
  EXPECT_EQ(linkedTo(edge), Ids{box.owner});
  std::int32_t e = -1, word = -1, flag = -1;
  EXPECT_EQ(gisedg(kModel, curve, 0, e, word, flag, err), 0);
  EXPECT_EQ(Words({e, word, flag}), Words({edge, 7, 0}));

  const Id dead = erasedElement();
  EXPECT_FALSE(m.setTopologyItems(dead, {}));
  EXPECT_FALSE(m.setTopologyItems(box.top, {{dead, 1}}));
  EXPECT_FALSE(m.setRelatedElements(box.top, {dead}));
  EXPECT_FALSE(m.setEdgeElement(curve, dead, 1));
  EXPECT_FALSE(m.setLinkedElements(dead, {}));
  EXPECT_EQ(itemsOf(box.top).size(), 2u) << "a refused setter changes nothing";
}

// A solid's operand group opens once until it is closed; other elements have none. The model
// counts the open groups, so that a caller that closes what it opened leaves them at 0.
TEST_F(Topology, OperandGroupsBalance) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const testing::HolePart part = testing::addHolePart(host);
  std::int32_t g1 = -1, g2 = -1, again = -1, none = -1;
  ASSERT_EQ(soopgr(kModel, box.solid, g1, err), 0);
  ASSERT_EQ(soopgr(kModel, part.solid, g2, err), 0);
  ASSERT_EQ(soopgr(kModel, box.solid, again, err), 0);
  ASSERT_EQ(soopgr(kModel, box.top, none, err), 0);
  EXPECT_NE(g1, 0);
  EXPECT_NE(g2, 0);
  EXPECT_NE(g1, g2);
  EXPECT_EQ(again, 0) << "open already";
  EXPECT_EQ(none, 0) << "a face has no operand group";
  EXPECT_EQ(m.openOperandGroups(), 2);

  EXPECT_EQ(soclgr(kModel, g1, err), 0);
  EXPECT_EQ(soclgr(kModel, g1, err), 1) << "closed twice";
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(m.openOperandGroups(), 1);
  ASSERT_EQ(soopgr(kModel, box.solid, again, err), 0);
  EXPECT_NE(again, 0) << "opens again once closed";
  EXPECT_EQ(soclgr(kModel, again, err), 0);
  EXPECT_EQ(soclgr(kModel, g2, err), 0);
  EXPECT_EQ(m.openOperandGroups(), 0);
  EXPECT_EQ(m.operandGroupsOpened(), 3);
}

// girrski writes the related elements of its inputs, input after input, at most `count` of them,
// and keeps what it found in one list until detes releases it; the ledger sees that list.
TEST_F(Topology, RelatedElementsAreKeptUntilDetes) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const Id a = m.create(kCurve, 0), b = m.create(kCurve, 0), gone = m.create(kCurve, 0);
  ASSERT_TRUE(m.setRelatedElements(box.faces[0], {a, gone, b}));
  ASSERT_TRUE(m.setRelatedElements(box.faces[1], {a}));
  m.erase(gone);
  const testing::Ledger before = host.ledger();

  std::int32_t inputs[3] = {box.faces[0], box.faces[1], box.faces[2]};
  std::int32_t outputs[3] = {kPoison, kPoison, kPoison};
  std::int32_t count = 3, work = -1, release = 0;
  ASSERT_EQ(girrski(kModel, box.solid, inputs, count, 1, work, release, outputs, err), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(work, 3);
  EXPECT_EQ(std::vector(outputs, outputs + 3), (Ids{a, b, a})) << "an element once per input";
  ASSERT_NE(release, 0);
  EXPECT_EQ(host.ledger().stacks, before.stacks + 1);

  // Fewer places than related elements: count is lowered to what fits, work says how many.
  const std::int32_t kept = release;
  count = 1;
  outputs[1] = kPoison;
  ASSERT_EQ(girrski(kModel, box.solid, inputs, count, 1, work, release, outputs, err), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(work, 2);
  EXPECT_EQ(outputs[0], a);
  EXPECT_EQ(outputs[1], kPoison) << "nothing past count";
  EXPECT_EQ(release, kept) << "the kept list is refilled";
  EXPECT_EQ(host.ledger().stacks, before.stacks + 1);

  // An input that is not live is refused; the list kept stays named for detes.
  inputs[1] = 4711;
  count = 2;
  EXPECT_EQ(girrski(kModel, box.solid, inputs, count, 1, work, release, outputs, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(count | work, 0);
  EXPECT_EQ(release, kept);

  detes(release);
  EXPECT_EQ(release, 0);
  EXPECT_EQ(host.ledger(), before);
  detes(release);  // 0 releases nothing

  // Nothing related: nothing kept.
  inputs[0] = box.faces[3];
  count = 1;
  ASSERT_EQ(girrski(kModel, box.solid, inputs, count, 1, work, release, outputs, err), 0);
  EXPECT_EQ(count | work | release, 0);
  count = 0;
  ASSERT_EQ(girrski(kModel, box.solid, nullptr, count, 1, work, release, nullptr, err), 0);
  EXPECT_EQ(release, 0);

  // A word naming a stack girrski did not make is not released.
  std::int32_t other = host.newStack(4);
  const std::int32_t handle = other;
  detes(other);
  EXPECT_EQ(other, 0);
  EXPECT_NE(host.stack(handle), nullptr);
  host.freeStack(handle);
  EXPECT_EQ(host.ledger(), before);
}

// The walks of the elements of a host type: within the set of the element the walk starts from
// (or among the elements in no set), or over the whole workspace in creation order; an element
// of the walked type is gone on from, any other starts at the first. Erased elements are skipped.
TEST_F(Topology, WalksOfAHostType) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const testing::HolePart part = testing::addHolePart(host);
  const auto loose =
      host.geometry().addToModel(m, 0, host.geometry().makeBox({200, 0, 0}, 10, 10, 10).value);
  ASSERT_TRUE(loose.ok());
  const Id looseSolid = loose.value.solid;

  EXPECT_EQ(walk(true, box.top, kSolid), Ids{box.solid});
  EXPECT_EQ(walk(true, part.holeFace, kSolid), Ids{part.solid});
  EXPECT_EQ(walk(true, box.set, kSolid), Ids{box.solid}) << "a set walks its own members";
  EXPECT_EQ(walk(true, loose.value.faces[0], kSolid), Ids{looseSolid});
  EXPECT_EQ(walk(true, box.solid, kSolid), Ids{}) << "goes on after a solid";
  EXPECT_EQ(walk(true, box.solid, kFace), box.faces);
  EXPECT_EQ(walk(true, box.faces[3], kFace), (Ids{box.faces[4], box.faces[5]}));
  EXPECT_EQ(walk(true, box.solid, kFace, 5), Ids{}) << "subtype 5";

  const Ids all{box.solid, part.solid, looseSolid};
  EXPECT_EQ(walk(false, 0, kSolid), all);
  EXPECT_EQ(walk(false, box.set, kSolid), all);
  EXPECT_EQ(walk(false, part.holeFace, kSolid), all);
  EXPECT_EQ(walk(false, box.solid, kSolid), (Ids{part.solid, looseSolid}));

  m.erase(part.solid);
  EXPECT_EQ(walk(false, 0, kSolid), (Ids{box.solid, looseSolid}));
  EXPECT_EQ(walk(true, part.holeFace, kSolid), Ids{});
}

// A host without other workspaces: counter 0 gives the current one, 1; counter 1 ends with 275.
TEST_F(Topology, OneWorkspace) {
  std::int32_t workspace = -1;
  EXPECT_EQ(gisfws(kModel, 0, workspace, err), 0);
  EXPECT_EQ(workspace, 1);
  EXPECT_EQ(gisfws(kModel, 1, workspace, err), 1);
  EXPECT_EQ(err, code::kNoMoreWorkspaces);
  EXPECT_EQ(workspace, 0);
}

// The services read their inputs before they write outputs that may share them.
TEST_F(Topology, InputsAreReadBeforeOutputsThatShareThem) {
  const testing::BoxPart box = testing::addBoxPart(host);
  const Id edge = itemsOf(box.top).front().element;
  const Ids faces = linkedTo(edge);
  ASSERT_EQ(faces.size(), 2u);

  std::int32_t w = 0;
  ASSERT_EQ(gisfws(kModel, w, w, err), 0);
  EXPECT_EQ(w, 1) << "gisfws";

  w = box.top;
  ASSERT_EQ(giset1(kModel, 1, kSolid, 0, w, w, o2, err), 0);
  EXPECT_EQ(w, box.solid) << "giset1";

  w = faces[0];
  ASSERT_EQ(gislnk(kModel, edge, w, w, o2, err), 0);
  EXPECT_EQ(w, faces[1]) << "gislnk";

  w = edge;
  ASSERT_EQ(gisedg(kModel, w, 0, w, o2, o3, err), 0);
  EXPECT_EQ(w, edge) << "gisedg";

  w = box.solid;
  ASSERT_EQ(gircpr(kModel, w, 2, w, err), 0);
  EXPECT_EQ(take(w), box.faces) << "gircpr";

  w = box.solid;
  ASSERT_EQ(girtof(kModel, w, w, err), 0);
  EXPECT_EQ(elementsOf(takeItems(w), 2), box.faces) << "girtof";

  ASSERT_TRUE(m.setRelatedElements(box.top, {box.bottom}));
  std::int32_t io[1] = {box.top};
  std::int32_t count = 1, work = 0, release = 0;
  ASSERT_EQ(girrski(kModel, box.solid, io, count, 1, work, release, io, err), 0);
  EXPECT_EQ(io[0], box.bottom) << "girrski in place";
  detes(release);
  EXPECT_EQ(host.ledger().stacks, 0);
}

}  // namespace
}  // namespace minihost::svc
