// Reference-element occurrences across the workspaces of an assembly: the part instances in
// which a tolerancing element occurs (gt3samp), the markers whose part is an element (gt3ptmp),
// and the pick state of a tolerancing element's display (gt3pic).
#include <array>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr std::int32_t kSubtypePart = 1;    // a part: a point of this subtype
constexpr std::int32_t kScanInstances = 4;  // gmasst: kind-4 elements (sets) of a workspace
constexpr std::int32_t kScanLinked = 3;     // gmasst: kind-3 elements (sets) of a workspace
constexpr std::int32_t kKindMarker = 100;   // gmasel: the markers of a set
constexpr std::int32_t kSelectMode = 1;
constexpr std::int32_t kLinkToWorkspace = 1;  // the link of a kind-3 set to its workspace
constexpr std::int32_t kOneMatch = 1;         // t3gvons: the part holds an occurrence

// The three result stacks of a search: object, workspace, part file, item i of each for hit i.
struct Found {
  Handle& objects;
  Handle& workspaces;
  Handle& files;
  std::int32_t& n;
  Items<Element> objectIds{objects};
  Items<std::int32_t> workspaceIds{workspaces};
  Items<Element> fileIds{files};

  Found(Handle& o, Handle& w, Handle& p, std::int32_t& count)
      : objects(o), workspaces(w), files(p), n(count) {}

  // Made in the result arguments: the caller's from the moment they exist, freed on failure.
  int create(Frame& f) {
    for (auto [ids, h] : {std::pair<Items<std::int32_t>*, Handle*>{&objectIds, &objects},
                          {&workspaceIds, &workspaces},
                          {&fileIds, &files}}) {
      if (records::newResultStack(f, *ids)) return kFailed;
    }
    return kGoOn;
  }
  int add(Frame& f, Element object, std::int32_t workspace, Element file) {
    std::int32_t k = 0;
    if (objectIds.push(object, k, f.status) || workspaceIds.push(workspace, k, f.status) ||
        fileIds.push(file, n, f.status))
      return kFailed;
    return kGoOn;
  }
  // A completed walk that found nothing hands back no stack.
  int finish(Frame& f) {
    if (n != 0) return kGoOn;
    return f.release(objects) || f.release(workspaces) || f.release(files) ? kFailed : kGoOn;
  }
};

// The failure of a sibling call of the searches: 1 and 7 pass, anything else is 27009.
int siblingFailed(Frame& f) {
  if (f.status == 0 || f.status == 1 || f.status == 7) return f.fail();
  return f.raise(code::kInternalOther);
}

// The part of an object; an object that points at nothing has part 0.
int partOf(Frame& f, const Model& model, Element object, Element& part) {
  part = 0;
  if (gt3mppt(model, object, part, f.status) == kGoOn) return kGoOn;
  if (f.status != code::kPointsAtNothing) return kFailed;
  guerjo();
  f.status = 0;
  part = 0;
  return kGoOn;
}

// The next workspace of the walk: `end` past the last one (the host's end code forgotten).
int nextWorkspace(Frame& f, const Model& model, std::int32_t counter, Model& w, bool& end) {
  end = false;
  w = 0;
  if (gisfws(model, counter, w, f.status) == kGoOn) return kGoOn;
  if (f.status != host_code::kWorkspaceBelowFirst && f.status != host_code::kNoMoreWorkspaces)
    return kFailed;
  guerjo();
  f.status = 0;
  end = true;
  return kGoOn;
}

// Why a gt3samp step failed: a host call (its code passes), or a sibling call.
enum class Failed : std::uint8_t { None, Host, Sibling };

struct InstanceSearch {
  const Model& model;
  Element element;
  Found& found;
  Handle& matchStack;  // t3gvons's work stack, released at the end
  Failed failed = Failed::None;

  int host() {
    failed = Failed::Host;
    return kFailed;
  }
  int sibling() {
    failed = Failed::Sibling;
    return kFailed;
  }

  // The part instances of g whose eligible part holds an occurrence of the element.
  int process(Frame& f, Element g, std::int32_t w) {
    for (Element cursor = 0;;) {
      Element h = 0;
      std::int32_t end = 0;
      if (gt3smp(model, g, cursor, h, end, f.status)) return sibling();
      if (end != 0 || h == 0) return kGoOn;
      cursor = h;
      Element part = 0;
      if (partOf(f, model, h, part)) return host();
      if (part == 0) continue;
      std::int32_t flag = 0;
      if (gt3qip(model, part, flag, f.status)) return sibling();
      if (flag != 1) continue;
      std::int32_t match = 0, word1 = 0, word2 = 0;
      Handle earlier = matchStack;
      const bool noMatch =
          t3gvons(model, part, element, matchStack, match, word1, word2, f.status) != kGoOn;
      f.holdStack(matchStack);
      if (noMatch) return sibling();
      // A check that hands over a stack of its own leaves the earlier one unused.
      if (earlier != matchStack && f.release(earlier)) return host();
      if (match != kOneMatch) continue;
      Element file = 0;
      if (gt3mpft(model, h, file, f.status)) return sibling();
      if (found.add(f, h, w, file)) return host();
    }
  }

  // The elements of one kind from workspace `from` on, each processed for workspace w; `any`
  // says whether the scan yielded one.
  int scan(Frame& f, std::int32_t kind, std::int32_t from, std::int32_t w, bool& any) {
    any = false;
    for (Element previous = from;;) {
      Element g = 0;
      std::int32_t end = 0;
      if (gmasst(model, kind, previous, g, end, f.status)) return host();
      if (end != 0) return kGoOn;
      any = true;
      previous = g;
      if (process(f, g, w)) return kFailed;
    }
  }

  int workspace(Frame& f, std::int32_t w) {
    bool any = false;
    if (scan(f, kScanInstances, w, w, any)) return kFailed;
    if (any) return kGoOn;
    for (std::int32_t current = w;;) {
      if (scan(f, kScanLinked, current, w, any)) return kFailed;
      std::int32_t next = 0, word = 0, end = 0;
      if (giswsp(model, current, next, word, end, f.status)) return host();
      if (end != 0) return kGoOn;
      current = next;
    }
  }
};

}  // namespace

// GT3SAMP: the part instances of the open workspaces in which a TolerancingElement occurs, with
// the workspace walked and the instance's part file. Without the element or an assembly, the
// three stacks come back empty; after a walk that found nothing, as handles 0.
int gt3samp(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t& instances, std::int32_t& workspaces, std::int32_t& partFiles,
            std::int32_t& err) {
  Frame f(spec("gt3samp"), err);
  f.zeroOnError(count);
  count = 0;
  instances = workspaces = partFiles = 0;
  Found found(instances, workspaces, partFiles, count);
  if (found.create(f)) return f.fail();
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) {
    if (f.status != host_code::kNoElement) return f.fail();
    guerjo();
    f.status = 0;
    return f.done();
  }
  if (!type::isTolerancing(type)) return f.raise(code::kWrongElementType);
  const std::int32_t assembly = gt3qas(f.status);
  if (f.status != 0) return siblingFailed(f);
  if (assembly == 0) return f.done();
  std::int32_t eligible = 0;
  if (gt3qip(model, element, eligible, f.status)) return siblingFailed(f);
  if (eligible == 0) return f.raise(code::kWrongElementType);
  std::int32_t word1 = 0, passive = 0, word3 = 0, word4 = 0, word5 = 0;
  if (girele(model, element, word1, passive, word3, word4, word5, f.status)) return f.fail();
  if (passive != 0) return f.raise(code::kWrongElementType);
  std::int32_t b1 = 0, b2 = 0, ownWorkspace = 0, b4 = 0;
  if (girsbw(model, element, b1, b2, ownWorkspace, b4, f.status)) return f.fail();

  Handle matchStack = 0;
  InstanceSearch search{model, element, found, matchStack};
  for (std::int32_t counter = 1;; ++counter) {
    Model w = 0;
    bool end = false;
    if (nextWorkspace(f, model, counter, w, end)) return f.fail();
    if (end) break;
    if (search.workspace(f, w))
      return search.failed == Failed::Sibling ? siblingFailed(f) : f.fail();
  }
  if (found.finish(f)) return f.fail();
  if (f.release(matchStack)) return f.fail();
  return f.done();
}

namespace {

// One marker scan of gt3ptmp: the markers of kind 100 of `set` whose part is `part`, recorded
// under workspace w. A failed gt3mpft is a sibling failure (`sibling` set).
int markersOf(Frame& f, const Model& model, Element set, Element part, std::int32_t w, Found& found,
              bool& sibling) {
  for (Element previous = 0;;) {
    Element object = 0;
    std::int32_t end = 0;
    if (gmasel(model, set, kKindMarker, previous, kSelectMode, object, end, f.status))
      return kFailed;
    if (end != 0) return kGoOn;
    previous = object;
    Element p = 0;
    if (partOf(f, model, object, p)) return kFailed;
    if (p != part) continue;
    Element file = 0;
    if (gt3mpft(model, object, file, f.status)) {
      sibling = true;
      return kFailed;
    }
    if (found.add(f, object, w, file)) return kFailed;
  }
}

// The target of the link a kind-3 set is read up to: its first link of class 1, else its last.
// A failure here is one of the link reads (mapped as a sibling failure).
int linkedTarget(Frame& f, const Model& model, Element set, Element& target) {
  target = 0;
  for (LinkId previous = 0;;) {
    LinkId link = 0;
    std::int32_t end = 0;
    if (gmlesc(model, set, previous, link, end, f.status)) return kFailed;
    if (end != 0) return kGoOn;
    std::int32_t linkClass = 0, word = 0;
    if (gmlanl(model, set, link, linkClass, target, word, f.status)) return kFailed;
    if (linkClass == kLinkToWorkspace) return kGoOn;
    previous = link;
  }
}

}  // namespace

// GT3PTMP: the markers of kind 100 in the sets of the open workspaces whose part is an element,
// with the workspace and the marker's part file. The element may stand for another one (t3gesk1):
// the part matched in the kind-4 sets is that one. Without the element the three stacks come
// back empty; after a walk that found nothing, as handles 0.
int gt3ptmp(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t& objects, std::int32_t& workspaces, std::int32_t& partFiles,
            std::int32_t& err) {
  Frame f(spec("gt3ptmp"), err);
  f.zeroOnError(count);
  count = 0;
  objects = workspaces = partFiles = 0;
  Found found(objects, workspaces, partFiles, count);
  if (found.create(f)) return f.fail();
  if (f.selectPool()) return f.fail();
  std::int32_t flag = 0;
  Element s = 0, m = 0, t = 0;
  if (t3gesk1(model, element, flag, s, m, t, f.status)) return f.fail();
  if (flag != 1) s = m = t = element;
  if (t == 0) t = element;  // substituted, with no element made to check: check the given one
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, t, type, subtype, temporary, f.status)) {
    if (f.status != host_code::kNoElement) return f.fail();
    guerjo();
    f.status = 0;
    return f.done();
  }
  // Only the temporary element the sibling made for the check is deleted: never the element
  // given, nor an element of the model.
  if (t != element && temporary != 0) {
    f.holdTemporary(model, t);
    Element gone = t;
    if (f.releaseTemporary(gone)) return f.fail();
  }
  if (type != type::kPoint || subtype != kSubtypePart) return f.raise(code::kWrongElementType);
  // The second state word is the passive flag: the second scan runs in workspace 0 (the
  // current one) for an element that is not passive.
  std::int32_t word1 = 0, k0 = 0, word3 = 0, word4 = 0, word5 = 0;
  if (girele(model, s, word1, k0, word3, word4, word5, f.status)) return f.fail();
  std::int32_t b1 = 0, b2 = 0, z = 0, b4 = 0;
  if (girsbw(model, s, b1, b2, z, b4, f.status)) return f.fail();

  bool sibling = false;
  const auto failed = [&] { return sibling ? siblingFailed(f) : f.fail(); };
  for (std::int32_t counter = 0;; ++counter) {
    Model w = 0;
    bool end = false;
    if (nextWorkspace(f, model, counter, w, end)) return f.fail();
    if (end) break;
    for (Element previous = w;;) {
      Element set = 0;
      std::int32_t last = 0;
      if (gmasst(model, kScanInstances, previous, set, last, f.status)) return f.fail();
      if (last != 0) break;
      previous = set;
      if (markersOf(f, model, set, m, w, found, sibling)) return failed();
    }
    if (counter != k0) continue;
    for (Element previous = w;;) {
      Element set = 0;
      std::int32_t last = 0;
      if (gmasst(model, kScanLinked, previous, set, last, f.status)) return f.fail();
      if (last != 0) break;
      previous = set;
      Element target = 0;
      if (linkedTarget(f, model, set, target)) return siblingFailed(f);
      if (target != z) continue;
      if (markersOf(f, model, set, element, z, found, sibling)) return failed();
    }
  }
  if (found.finish(f)) return f.fail();
  return f.done();
}

namespace {

// The failure of a gt3pic call: a refused pick state passes, anything else is 18100.
int picFailed(Frame& f, bool pick) {
  if (f.status == 0) return f.fail();
  if (pick && f.status == host_code::kPickRefused) return f.pass();
  return f.raise(code::kInternal);
}

bool associationKind(std::int32_t subtype) {
  switch (subtype) {
    case kind::kSing:
    case kind::kPatt:
    case kind::kProf:
    case kind::kTtrs:
    case kind::kTtr1:
    case kind::kTtr2:
    case kind::kTtr3: return true;
    default: return false;
  }
}

// Gives every element of a held list pick state p, then frees the list.
int pickAll(Frame& f, const Model& model, Handle& list, std::int32_t count, std::int32_t p,
            bool& pick) {
  Items<Element> ids(list);
  if (ids.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; list != 0 && i <= count; ++i) {
    Element e = 0;
    if (ids.read(i, e, f.status)) return kFailed;
    pick = true;
    if (giitnp(model, e, p, f.status)) return kFailed;
    pick = false;
  }
  return f.release(list);
}

}  // namespace

// GT3PIC: the pick state of every drafting element and toleranced element of the tolerances of
// a TolerancingElement: 0 for state word 1, 1 for any other.
int gt3pic(const std::int32_t& model, const std::int32_t& element, const std::int32_t& state,
           std::int32_t& err) {
  Frame f(spec("gt3pic"), err);
  bool pick = false;
  if (f.selectPool()) return picFailed(f, pick);
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return picFailed(f, pick);
  if (!type::isTolerancing(type) || !associationKind(subtype))
    return f.raise(code::kWrongElementType);
  const std::int32_t p = state == 1 ? 0 : 1;
  for (Element cursor = 0;;) {
    Element satellite = 0;
    std::int32_t end = 0;
    if (gt3stl(model, element, cursor, satellite, end, f.status)) return picFailed(f, pick);
    if (end != 0 || satellite == 0) break;
    cursor = satellite;
    Element main = 0;
    Handle geometry = 0;
    std::int32_t nGeometry = 0;
    if (records::heldList(f, geometry, [&] {
          return gt3rgd(model, satellite, main, geometry, nGeometry, f.status);
        }))
      return picFailed(f, pick);
    if (main != 0) {
      Handle drafting = 0;
      std::int32_t nDrafting = 0;
      if (records::heldList(
              f, drafting, [&] { return gt3rg2(model, satellite, drafting, nDrafting, f.status); }))
        return picFailed(f, pick);
      if (pickAll(f, model, drafting, nDrafting, p, pick)) return picFailed(f, pick);
    }
    if (pickAll(f, model, geometry, nGeometry, p, pick)) return picFailed(f, pick);
  }
  return f.done();
}

}  // namespace gdt
