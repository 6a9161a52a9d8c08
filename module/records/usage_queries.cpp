// Element-usage queries the host calls by name: the satellites that concern an element
// (gt3xtf), whether the tolerancing application uses an element (gt3qsee), the elements a walk
// over the host's type-35 elements yields (gt3xrs), and what the record linked to a replacing
// element points to (gt3qsr).
#include <array>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr std::int32_t kRecordsOfAll = 21;  // gt3rsp: the records pointing at any element given
constexpr std::int32_t kRecordsOf = 1;      // gt3rsp: the same, as the replacement query asks
constexpr std::int32_t kModeFirst = 35;     // gt3xrs: the first type-35 element with items
constexpr std::int32_t kModeRelated = 9;    // gt3xrs: the elements related to those items
constexpr std::int32_t kWalkByType = 1;     // giset1/gisetl: elements of one host type
constexpr std::int32_t kAnySubtype = 0;
constexpr std::int32_t kTopologyKind = 2;    // the topology items gt3xrs takes
constexpr std::int32_t kRelatedMode = 1;     // girrski
constexpr std::int32_t kPathFromSolid = -6;  // girfst: a face given through its solid
constexpr std::int32_t kComponentKind = 3;   // gircpr: the component that stands for it

// A topology item of girtof: an element and its kind.
using TopologyItem = std::array<std::int32_t, 2>;

// Whether a datum-family subtype is one gt3xtf counts: not a datum built from others.
bool countedDatumSubtype(std::int32_t subtype) {
  switch (subtype) {
    case 1:
    case 11:
    case 12:
    case 13:
    case 111:
    case 112:
    case 113: return true;
    default: return false;
  }
}

}  // namespace

// The ToleranceSatellites that concern an element: its own, and those of the tolerancing
// records whose PointedSet begins with it and whose main mark value is 0 (one level only). An
// empty result comes back as count 0 and handle 0.
int gt3xtf(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           std::int32_t& list, std::int32_t& err) {
  Frame f(spec("gt3xtf"), err);
  count = 0;
  list = 0;
  if (f.selectPool()) return f.fail();
  Items<Element> out(list);
  if (records::newResultStack(f, out, frame::OnError::Freed)) return f.fail();
  Handle closure = 0;
  Items<Element> searched(closure);
  std::int32_t nSearched = 0;
  if (records::newStack(f, searched) || searched.push(element, nSearched, f.status))
    return f.fail();

  Handle refs = 0;
  std::int32_t nRefs = 0;
  if (records::heldList(
          f, refs, [&] { return gt3rsp(model, closure, kRecordsOfAll, nRefs, refs, f.status); }))
    return f.fail();
  Items<Element> refIds(refs);
  if (refIds.receive(f.status)) return f.fail();
  for (std::int32_t i = 1; i <= nRefs; ++i) {
    Element r = 0;
    if (refIds.read(i, r, f.status)) return f.fail();
    std::int32_t mainMark = 0;
    if (gt3rm1(model, r, mainMark, f.status)) return f.fail();
    if (mainMark != 0) continue;
    std::array<Element, 1> first{};
    if (records::firstPointed(f, model, r, first)) return f.fail();
    if (first[0] == element && searched.push(r, nSearched, f.status)) return f.fail();
  }
  if (f.release(refs)) return f.fail();

  for (std::int32_t i = 1; i <= nSearched; ++i) {
    Element e = 0;
    if (searched.read(i, e, f.status)) return f.fail();
    for (Element app = 0;;) {
      records::SatelliteHeader h;
      if (records::nextApplication(model, e, app, h, f.status)) return f.fail();
      if (app == 0) break;
      if (!records::isToleranceSatellite(h)) continue;
      Element owner = 0;
      std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
      if (gt3rtl(model, app, owner, type, subtype, nInt, nReal, nStr, f.status)) return f.fail();
      if (type == 1 && !countedDatumSubtype(subtype)) continue;
      if (out.push(app, count, f.status)) return f.fail();
    }
  }
  if (f.release(closure)) return f.fail();
  if (count == 0 && f.release(list)) return f.fail();
  return f.done();
}

// 1 when the tolerancing application uses an element: it has a constructed-element link, it
// carries the replacement or datum-target mark, or it is a curve whose edge's linked element
// carries the replacement mark. Works under the caller's pool.
int gt3qsee(const std::int32_t& model, const std::int32_t& element, std::int32_t& used,
            std::int32_t& err) {
  Frame f(spec("gt3qsee"), err);
  used = 0;
  const auto yes = [&] {
    used = 1;
    return f.done();
  };
  const std::int32_t from = 0, one = 1;
  Element target = 0;
  LinkId link = 0;
  if (t3grcsa(model, element, rel::kLinkConstructed, from, one, &target, &link, f.status))
    return f.fail();
  if (link != 0) return yes();
  for (std::int32_t mark : {rel::kMarkReplacement, rel::kMarkDatumTarget}) {
    std::int32_t flag = 0;
    if (t3grmk(model, element, mark, flag, f.status)) return f.fail();
    if (flag != 0) return yes();
  }
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  if (!type::isLineOrCurve(type)) return f.done();
  const std::int32_t edgeMode = 0;
  Element edge = 0;
  std::int32_t word = 0, flag = 0;
  if (gisedg(model, element, edgeMode, edge, word, flag, f.status)) return f.fail();
  if (edge == 0 || word != 1 || flag != 0) return f.done();
  const std::int32_t cursor = 0;
  Element linked = 0;
  std::int32_t end = 0;
  if (gislnk(model, edge, cursor, linked, end, f.status)) return f.fail();
  if (linked == 0 || end != 0) return f.done();
  std::int32_t marked = 0;
  if (t3grmk(model, linked, rel::kMarkReplacement, marked, f.status)) return f.fail();
  if (marked != 0) return yes();
  return f.done();
}

namespace {

// What one gt3xrs call carries from one type-35 element to the next.
struct RelatedWalk {
  const Model& model;  // the model given; each workspace walked is a model of its own
  std::int32_t mode;
  Items<Element>& out;
  std::int32_t& count;
  std::int32_t work = 0;  // girrski's work words, the second one for detes
  std::int32_t release = 0;
  bool finished = false;  // mode 35 found its element
};

// Pushes onto the result the distinct elements among the first k of `related`, in order.
int pushDistinct(Frame& f, RelatedWalk& w, std::int32_t* related, std::int32_t k) {
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < k; ++i) {
    bool seen = false;
    for (std::int32_t j = 0; j < kept && !seen; ++j) seen = related[j] == related[i];
    if (!seen) related[kept++] = related[i];
  }
  for (std::int32_t i = 0; i < kept; ++i)
    if (w.out.push(related[i], w.count, f.status)) return kFailed;
  return kGoOn;
}

// Type-35 element S inside its operand group: its kind-2 topology items, then S itself (mode
// 35) or the elements related to those items (mode 9).
int visitGrouped(Frame& f, RelatedWalk& w, const Model& ws, Element s) {
  Handle topology = 0;
  if (records::heldList(f, topology, [&] { return girtof(ws, s, topology, f.status); }))
    return kFailed;
  Items<TopologyItem> items(topology);
  if (items.receive(f.status)) return kFailed;
  std::int32_t n = 0;
  if (topology != 0) {
    std::int32_t itemSize = 0;
    if (gusinf(topology, itemSize, n, f.status)) return kFailed;
  }
  if (n > 0) {
    Handle inputArray = 0, outputArray = 0;
    std::int32_t* inputs = nullptr;
    std::int32_t* outputs = nullptr;
    const auto array = [&](Handle& h, std::int32_t*& items) {
      return records::heldArray(f, h, [&] { return giali4(n, h, items, f.status); });
    };
    if (array(inputArray, inputs) || array(outputArray, outputs)) return kFailed;
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      TopologyItem item{};
      if (items.read(i, item, f.status)) return kFailed;
      if (item[1] == kTopologyKind) inputs[k++] = item[0];
    }
    if (k > 0 && w.mode == kModeFirst) {
      if (w.out.push(s, w.count, f.status)) return kFailed;
      w.finished = true;
    } else if (k > 0) {
      if (gusemp(topology, f.status)) return kFailed;
      if (girrski(ws, s, inputs, k, kRelatedMode, w.work, w.release, outputs, f.status))
        return kFailed;
      // The host may lower k; never read past the arrays made here.
      if (k > n) k = n;
      if (k < 0) k = 0;
      if (pushDistinct(f, w, outputs, k)) return kFailed;
    }
    if (f.releaseArray(inputArray) || f.releaseArray(outputArray)) return kFailed;
  }
  return f.release(topology);
}

// S with its operand group open; the group is closed on every path before S is left, also
// when soopgr fails after opening it.
int visit(Frame& f, RelatedWalk& w, const Model& ws, Element s) {
  Handle group = 0;
  const int failed = soopgr(ws, s, group, f.status) != kGoOn || visitGrouped(f, w, ws, s);
  if (group == 0) return failed;
  if (failed) {
    std::int32_t ignored = 0;
    if (soclgr(ws, group, ignored)) {
      // The walk's own failure is the one reported.
    }
    return kFailed;
  }
  return soclgr(ws, group, f.status);
}

// The type-35 elements of one walk: after `current` (0 = from the first) in workspace `ws`
// through gisetl, or within the current set through giset1.
int walkOne(Frame& f, RelatedWalk& w, const Model& ws, Element current, bool allWorkspaces) {
  while (!w.finished) {
    Element s = 0;
    std::int32_t end = 0;
    const int failed =
        allWorkspaces
            ? gisetl(ws, kWalkByType, type::kTopology, kAnySubtype, current, s, end, f.status)
            : giset1(ws, kWalkByType, type::kTopology, kAnySubtype, current, s, end, f.status);
    if (failed) return kFailed;
    if (end != 0) return kGoOn;
    current = s;
    if (visit(f, w, ws, s)) return kFailed;
  }
  return kGoOn;
}

// The walk from `element`: for a set, each workspace the workspace walk gives, in turn, from its
// first type-35 element; otherwise the current set after the element.
int walkType35(Frame& f, RelatedWalk& w, Element element, bool allWorkspaces) {
  if (!allWorkspaces) return walkOne(f, w, w.model, element, false);
  for (std::int32_t counter = 0; !w.finished; ++counter) {
    Model ws = 0;
    if (gisfws(w.model, counter, ws, f.status)) {
      if (f.status != host_code::kNoMoreWorkspaces) return kFailed;
      f.forgive();
      return kGoOn;
    }
    if (walkOne(f, w, ws, 0, true)) return kFailed;
  }
  return kGoOn;
}

}  // namespace

// The elements a walk over the host's type-35 elements yields from `element`: the first one
// with kind-2 topology items (mode 35), or, for each one, the distinct elements related to its
// items (mode 9). The result list is the caller's on both exits.
int gt3xrs(const std::int32_t& model, const std::int32_t& element, const std::int32_t& mode,
           std::int32_t& list, std::int32_t& count, std::int32_t& err) {
  Frame f(spec("gt3xrs"), err);
  count = 0;
  list = 0;
  if (mode != kModeFirst && mode != kModeRelated) return f.raise(code::kBadMode);
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  Items<Element> out(list);
  if (records::newResultStack(f, out, frame::OnError::Kept)) return f.fail();
  RelatedWalk w{model, mode, out, count};
  const int failed = walkType35(f, w, element, type == type::kSet);
  if (w.release != 0) detes(w.release);
  return failed ? f.fail() : f.done();
}

// For an element that replaces a reference element (record 112): has 1, and the PointedSet of
// the record linked under class 112 from the first record pointing at the element that points
// at one element only; a solid item given through a face path stands for its kind-3 component.
int gt3qsr(const std::int32_t& model, const std::int32_t& element, std::int32_t& has,
           std::int32_t& list, std::int32_t& err) {
  Frame f(spec("gt3qsr"), err);
  has = 0;
  list = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, element, rel::kMarkReplacement, defined, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (defined == 0) return f.done();
  has = 1;

  Handle one = 0;
  Items<Element> given(one);
  std::int32_t nGiven = 0;
  if (records::newStack(f, given) || given.push(element, nGiven, f.status)) return f.fail();
  Handle refs = 0;
  std::int32_t nRefs = 0;
  if (records::heldList(f, refs,
                        [&] { return gt3rsp(model, one, kRecordsOf, nRefs, refs, f.status); }))
    return f.fail();
  if (f.release(one)) return f.fail();
  Items<Element> refIds(refs);
  if (refIds.receive(f.status)) return f.fail();
  Element record = 0;
  for (std::int32_t i = 1; i <= nRefs && record == 0; ++i) {
    Element r = 0;
    if (refIds.read(i, r, f.status)) return f.fail();
    Handle pointed = 0;
    std::int32_t word = 0, n = 0;
    if (records::heldList(f, pointed, [&] { return gt3rps(model, r, word, n, pointed, f.status); }))
      return f.fail();
    if (f.release(pointed)) return f.fail();
    if (word == 0 && n == 1) record = r;
  }
  if (f.release(refs)) return f.fail();
  if (record == 0) return f.done();

  const std::int32_t from = 0, first = 1;
  Element target = 0;
  LinkId link = 0;
  if (t3grcsa(model, record, rel::kLinkReplacement, from, first, &target, &link, f.status))
    return f.pass();
  if (target == 0) return f.done();

  std::int32_t word = 0, n = 0;
  const bool failed = gt3rps(model, target, word, n, list, f.status) != kGoOn;
  f.holdStack(list);
  f.handOver(list);
  if (failed) return f.pass();
  if (n == 0) {
    if (f.release(list)) return f.fail();
    return f.done();
  }
  Items<Element> items(list);
  if (items.receive(f.status)) return f.fail();
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0;
    if (items.read(i, e, f.status)) return f.fail();
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, e, type, subtype, temporary, f.status)) return f.fail();
    if (type != type::kSolidFace) continue;
    std::int32_t path = 0, faceKind = 0;
    if (girfst(model, e, path, faceKind, f.status)) return f.fail();
    if (path != kPathFromSolid) continue;
    Handle components = 0;
    if (records::heldList(f, components,
                          [&] { return gircpr(model, e, kComponentKind, components, f.status); }))
      return f.fail();
    Items<Element> parts(components);
    if (parts.receive(f.status)) return f.fail();
    std::int32_t nParts = 0;
    if (components != 0) {
      std::int32_t itemSize = 0;
      if (gusinf(components, itemSize, nParts, f.status)) return f.fail();
    }
    Element component = 0;
    if (nParts > 0 && parts.read(1, component, f.status)) return f.fail();
    if (f.release(components)) return f.fail();
    if (component != 0 && items.overwrite(i, component, f.status)) return f.fail();
  }
  return f.done();
}

}  // namespace gdt
