// Topology and workspace walks: the topology items and components of an element, the elements
// related to others, an element's edge and the elements linked to it, operand groups, the walks
// of the elements of a host type and the walk of the workspaces.
//
// The geometry kernel gives what its topology shows: a solid's faces, a face's edges, an edge's
// vertices and the faces an edge bounds. What it does not show (related elements, the edge of a
// curve that is not a kernel edge, other items or links) is what a fixture sets on the model.
#include <algorithm>
#include <optional>
#include <vector>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;
using access::newStackOf;
using Item = model::Model::TopologyItem;

namespace {

// Kinds of topology items: the dimension of the item.
constexpr std::int32_t kVertexItem = 0;
constexpr std::int32_t kEdgeItem = 1;
constexpr std::int32_t kFaceItem = 2;
// gircpr's kinds of a face of a solid that are no topology items of it.
constexpr std::int32_t kComponentKind = 1;  // its solid
constexpr std::int32_t kCarrierKind = 2;    // the face itself

constexpr std::int32_t kWalkMode = 1;     // giset1, gisetl: the only mode
constexpr std::int32_t kRelatedMode = 1;  // girrski: the only mode
constexpr std::int32_t kEdgeMode = 0;     // gisedg: the only mode
constexpr std::int32_t kOnSolid = 1;      // gisedg's word for an edge of a solid

// The kernel's items of an element: a solid's faces, a face's edges, an edge's vertices; none
// for an element the kernel does not know.
std::vector<Item> kernelItems(std::int32_t handle, model::Id id) {
  std::vector<Item> items;
  const geometry::Kernel* k = Host::current().kernel(handle);
  if (!k) return items;
  const auto add = [&](const geometry::Result<std::vector<model::Id>>& found, std::int32_t kind) {
    if (!found.ok()) return false;
    for (const model::Id e : found.value) items.push_back({e, kind});
    return true;
  };
  if (!add(k->facesOf(id), kFaceItem) && !add(k->edgesOf(id), kEdgeItem))
    add(k->verticesOf(id), kVertexItem);
  return items;
}

// The topology items of a live element: the ones a fixture set, else the kernel's.
std::vector<Item> itemsOf(const model::Model& m, std::int32_t handle, model::Id id) {
  if (auto set = m.topologyItemsOverride(id)) return std::move(*set);
  return kernelItems(handle, id);
}

// The elements linked to a live element: the ones a fixture set, else the faces the kernel
// gives an edge, else none.
std::vector<model::Id> linkedOf(const model::Model& m, std::int32_t handle, model::Id id) {
  if (auto set = m.linkedElementsOverride(id)) return std::move(*set);
  if (const geometry::Kernel* k = Host::current().kernel(handle))
    if (auto faces = k->facesOfEdge(id); faces.ok()) return std::move(faces.value);
  return {};
}

bool ofType(const model::Element& e, std::int32_t type, std::int32_t subtype) {
  return e.type == type && (subtype == 0 || e.subtype == subtype);
}

// The first live element of the type after `after` in creation order within `scope`; 0 past
// the last. Elements of another subtype are stepped over.
model::Id scanAfter(const model::Model& m, model::Id after, std::int32_t type, std::int32_t subtype,
                    model::Model::Scope scope) {
  for (model::Id id = m.nextOfType(type, after, scope); id != 0; id = m.nextOfType(type, id, scope))
    if (ofType(*m.find(id), type, subtype)) return id;
  return 0;
}

// One step of a walk of the elements of a host type; `inSet` keeps it within the set of
// `current`. A current element of the walked type is the one the walk stands on, and the walk
// goes on after it; any other (the element a walk starts from) starts it at the first.
int walkStep(std::int32_t handle, std::int32_t mode, std::int32_t type, std::int32_t subtype,
             model::Id current, bool inSet, std::int32_t& next, std::int32_t& end,
             std::int32_t& err) {
  next = 0;
  end = 1;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  const model::Element* c = nullptr;
  if (current != 0 || inSet) {
    c = elementIn(m, current, err);
    if (!c) return 1;
  }
  if (mode != kWalkMode) return fail(err, code::kBadArgument);
  // A set the walk starts from (not one of the walked type) is the set walked, from its first.
  const bool fromSet = inSet && c->type == model::type::kSet && type != model::type::kSet;
  const model::Id from = !fromSet && c && ofType(*c, type, subtype) ? current : 0;
  const model::Id set = fromSet ? current : inSet ? c->set() : 0;
  model::Id found = 0;
  if (set != 0)
    found = m->nextMember(set, type, subtype == 0 ? model::Model::kAnySubtype : subtype, from);
  else
    found = scanAfter(*m, from, type, subtype,
                      inSet ? model::Model::Scope::kNoSet : model::Model::Scope::kCurrentWorkspace);
  if (found == 0) return 0;
  next = found;
  end = 0;
  return 0;
}

}  // namespace

// The topology items of an element as a new stack of 8-byte items (element, kind), owned by the
// caller and made even when empty. Kind is the item's dimension: a solid's items are its faces
// (kind 2), a face's its edges (kind 1), an edge's its vertices (kind 0), as the kernel has them;
// items a fixture set (Model::setTopologyItems) come in their place; other elements have none.
int girtof(const std::int32_t& model, const std::int32_t& element, std::int32_t& items,
           std::int32_t& err) {
  const std::int32_t handle = model;  // read before the output, which may share them
  const model::Id id = element;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  items = 0;
  if (!e) return 1;
  access::NewStack words(8);
  for (const Item& i : itemsOf(*m, handle, id)) {
    words.push(i.element);
    words.push(i.kind);
  }
  items = words.keep();
  return 0;
}

// The components of an element of one kind, in order, as a new 4-byte stack owned by the caller;
// 0 when it has none. Items of that kind a fixture set (Model::setTopologyItems) come first, for
// every element. Else a face of a solid (host type 36) has one of kind 1, its solid (girijf's),
// and one of kind 2, its carrier, which in this host is the face itself (the kernel face holds
// its surface and its boundary); of kind 3, its bounded component, it has only what a fixture
// set. Every other element has its topology items (as girtof gives them) of that kind. A negative
// kind is a bad argument.
int gircpr(const std::int32_t& model, const std::int32_t& element, const std::int32_t& kind,
           std::int32_t& stack, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the output, which may share them
  const model::Id id = element;
  const std::int32_t k = kind;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  stack = 0;
  if (!e) return 1;
  if (k < 0) return fail(err, code::kBadArgument);
  access::NewStack ids;
  const std::optional<std::vector<Item>> set = m->topologyItemsOverride(id);
  if (set)
    for (const Item& i : *set)
      if (i.kind == k) ids.push(i.element);
  if (!ids.empty()) {
    stack = ids.keep();
    return 0;
  }
  if (e->type == model::type::kSolidFace) {
    const geometry::Kernel* kernel = Host::current().kernel(handle);
    if (k == kComponentKind && kernel)
      if (const auto solid = kernel->solidOf(id); solid.ok() && m->find(solid.value))
        ids.push(solid.value);
    if (k == kCarrierKind) ids.push(id);
  } else if (!set) {
    for (const Item& i : kernelItems(handle, id))
      if (i.kind == k) ids.push(i.element);
  }
  stack = ids.keepOrNone();
  return 0;
}

// The elements related to `count` input elements (mode 1): the related elements a fixture set
// on each input (Model::setRelatedElements), input after input, the first `count` of them into
// `outputs`; count comes back as the number written and `work` as the number found. The host
// keeps what it found in a work stack of its own until detes releases it: `release` names it
// (a list kept by an earlier call, which `release` names on entry, is refilled instead). Nothing
// found and nothing kept leaves `release` 0. An input that is not a live element is refused with
// code 3; a count below 0 or missing arrays are a bad argument.
int girrski(const std::int32_t& model, const std::int32_t& element, const std::int32_t* inputs,
            std::int32_t& count, const std::int32_t& mode, std::int32_t& work,
            std::int32_t& release, std::int32_t* outputs, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = element;
  const std::int32_t n = count, md = mode, kept = release;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  count = 0;
  work = 0;
  if (!e) return 1;
  if (md != kRelatedMode || n < 0 || (n > 0 && (!inputs || !outputs)))
    return fail(err, code::kBadArgument);
  std::vector<model::Id> found;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!m->find(inputs[i])) return fail(err, code::kNoElement);
    const std::vector<model::Id> related = m->relatedElements(inputs[i]);
    found.insert(found.end(), related.begin(), related.end());
  }
  const std::int32_t written = std::min(n, static_cast<std::int32_t>(found.size()));
  std::copy_n(found.begin(), written, outputs);
  count = written;
  work = static_cast<std::int32_t>(found.size());
  Host& h = Host::current();
  model::Model& host = h.model();  // detes takes no model: the lists are kept on the host's
  if (host.holdsRelatedList(kept) && !h.stack(kept)) host.dropRelatedList(kept);  // freed since
  if (host.holdsRelatedList(kept)) {
    access::fillStack(*h.stack(kept), found);
  } else if (!found.empty()) {
    release = newStackOf(found);
    host.keepRelatedList(release);
  }
  return 0;
}

// Releases the list girrski keeps, which `release` names, and sets it to 0; a word that names
// no such list (0 among them) releases nothing.
void detes(std::int32_t& release) {
  Host& h = Host::current();
  if (h.model().dropRelatedList(release)) h.freeStack(release);
  release = 0;
}

// The edge element of an element (mode 0): the edge a fixture set (Model::setEdgeElement) with
// its word, else for an edge of a kernel solid the edge itself with word 1; flag 0 when one is
// found, else edge and word 0 and flag 1 (also on failure).
int gisedg(const std::int32_t& model, const std::int32_t& element, const std::int32_t& mode,
           std::int32_t& edge, std::int32_t& word, std::int32_t& flag, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = element;
  const std::int32_t md = mode;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  edge = word = 0;
  flag = 1;
  if (!e) return 1;
  if (md != kEdgeMode) return fail(err, code::kBadArgument);
  if (const auto set = m->edgeElementOverride(id)) {
    edge = set->edge;
    word = set->word;
    flag = 0;
    return 0;
  }
  const geometry::Kernel* k = Host::current().kernel(handle);
  if (k && k->facesOfEdge(id).ok()) {
    edge = id;
    word = kOnSolid;
    flag = 0;
  }
  return 0;
}

// The element linked to an element after `cursor` (0 = the first): the ones a fixture set
// (Model::setLinkedElements), else the faces an edge of a kernel solid bounds, else none; end 0
// when one is given, else 1 with linked 0. A cursor that is not among them is a bad argument.
int gislnk(const std::int32_t& model, const std::int32_t& element, const std::int32_t& cursor,
           std::int32_t& linked, std::int32_t& end, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = element, after = cursor;
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  linked = 0;
  end = 1;
  if (!e) return 1;
  const std::vector<model::Id> all = linkedOf(*m, handle, id);
  auto at = all.begin();
  if (after != 0) {
    at = std::find(all.begin(), all.end(), after);
    if (at == all.end()) return fail(err, code::kBadArgument);
    ++at;
  }
  if (at == all.end()) return 0;
  linked = *at;
  end = 0;
  return 0;
}

// Opens the operand group of an element: a solid (host type 35) has one, opened unless it is
// open already; group is its number, 0 when none was opened (for any other element too). The
// model counts the open groups.
int soopgr(const std::int32_t& model, const std::int32_t& element, std::int32_t& group,
           std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  group = 0;
  if (!e) return 1;
  if (e->type == model::type::kTopology) group = m->openOperandGroup(id);
  return 0;
}

// Closes an open operand group; a group that is not open (0 among them) is a bad argument.
int soclgr(const std::int32_t& model, const std::int32_t& group, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (!m->closeOperandGroup(group)) return fail(err, code::kBadArgument);
  return 0;
}

// The walk of the elements of a host type (mode 1; subtype 0 = any) within the current set: the
// set of `current` in the order its members joined, or the elements in no set in creation order
// when `current` is in none; a set (host type 1000) given as `current` is itself the set walked,
// from its first member of the type (unless sets are walked). An element of the walked type goes
// on after it; another one (the element a walk starts from) starts at the first. end 1 and next 0
// past the last. `current` must be a live element (it names the set).
int giset1(const std::int32_t& model, const std::int32_t& mode, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& current, std::int32_t& next,
           std::int32_t& end, std::int32_t& err) {
  return walkStep(model, mode, type, subtype, current, true, next, end, err);
}

// The same walk within a workspace: `model` is a workspace handle (gisfws), the current one
// being the model's own handle. In the current workspace the walk is the model's creation order
// passing over the elements placed in other workspaces; in another workspace it is the creation
// order of the elements placed there (`current`, when not 0, must be one of them). A current
// element of the walked type goes on after it; 0 or another element starts at the first.
int gisetl(const std::int32_t& model, const std::int32_t& mode, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& current, std::int32_t& next,
           std::int32_t& end, std::int32_t& err) {
  const std::int32_t handle = model, md = mode, t = type, st = subtype;
  const model::Id cur = current;  // read before the outputs, which may share them
  model::Model& host = Host::current().model();
  model::Workspace* w =
      handle >= model::kFirstOtherWorkspace ? host.assemblyData().workspace(handle) : nullptr;
  if (!w) {
    return walkStep(handle, md, t, st, cur, false, next, end, err);
  }
  next = 0;
  end = 1;
  const model::Element* c = cur != 0 ? elementIn(&host, cur, err) : nullptr;
  if (cur != 0 && !c) return 1;
  if (md != kWalkMode) return fail(err, code::kBadArgument);
  if (cur != 0 && !w->elements.has(cur)) return fail(err, code::kBadArgument);
  const model::Id from = c && ofType(*c, t, st) ? cur : 0;  // as walkStep
  for (auto it = w->byType.upper_bound({t, from}); it != w->byType.end() && it->first == t; ++it)
    if (ofType(*host.find(it->second), t, st)) {
      next = it->second;
      end = 0;
      return 0;
    }
  return 0;
}

// Workspaces. Counter 0 gives the current workspace (the model's own handle, 1), counter k >= 1
// the k-th other open workspace in the order they were opened; code 275 past the last, 274 for
// a counter below 0.
int gisfws(const std::int32_t& model, const std::int32_t& counter, std::int32_t& workspace,
           std::int32_t& err) {
  const std::int32_t n = counter;  // read before the output, which may share them
  model::Model* m = modelOf(model, err);
  workspace = 0;
  if (!m) return 1;
  if (n < 0) return fail(err, code::kWorkspaceBelowFirst);
  if (n == 0) {
    workspace = model::kCurrentWorkspace;
    return 0;
  }
  if (static_cast<std::size_t>(n) > m->assembly().others.size())
    return fail(err, code::kNoMoreWorkspaces);
  workspace = model::kFirstOtherWorkspace + n - 1;
  return 0;
}

// The workspace after `current` in the chain: the current workspace, then the others in the
// order they were opened. `word` is the counter gisfws gives the next one; end 1 (next and word
// 0) past the last. A handle that names no workspace is a bad argument.
int giswsp(const std::int32_t& model, const std::int32_t& current, std::int32_t& next,
           std::int32_t& word, std::int32_t& end, std::int32_t& err) {
  const std::int32_t cur = current;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  next = word = 0;
  end = 1;
  if (!m) return 1;
  if (!m->assemblyData().workspace(cur)) return fail(err, code::kBadArgument);
  const std::int32_t k =
      cur == model::kCurrentWorkspace ? 1 : cur - model::kFirstOtherWorkspace + 2;
  if (static_cast<std::size_t>(k) > m->assembly().others.size()) return 0;
  next = model::kFirstOtherWorkspace + k - 1;
  word = k;
  end = 0;
  return 0;
}

// Four words of an element: the third is the handle of its workspace; the others are 0.
int girsbw(const std::int32_t& model, const std::int32_t& element, std::int32_t& word1,
           std::int32_t& word2, std::int32_t& workspace, std::int32_t& word4, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  word1 = word2 = workspace = word4 = 0;
  if (!e) return 1;
  workspace = m->assembly().workspaceHandle(id);
  return 0;
}

// The elements of a scan kind within one workspace: kind 4 its part sets, kind 3 its linked sets
// (assembly_state.hpp), in the order they were registered, erased ones passed over. `previous` is
// the workspace handle to start the scan, then the element last given; end 1 and element 0 past
// the last. Another kind, or a previous that is neither, is a bad argument.
int gmasst(const std::int32_t& model, const std::int32_t& kind, const std::int32_t& previous,
           std::int32_t& element, std::int32_t& end, std::int32_t& err) {
  const std::int32_t k = kind, prev = previous;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  element = 0;
  end = 1;
  if (!m) return 1;
  if (k != model::kScanLinkedSets && k != model::kScanPartSets)
    return fail(err, code::kBadArgument);
  model::AssemblyState& a = m->assemblyData();
  model::Id next = 0;
  const auto registered = a.scanKindOf.find(prev);
  if (registered != a.scanKindOf.end() && registered->second == k) {
    next = a.workspace(a.workspaceHandle(prev))->scan(k).after(prev);
  } else if (model::Workspace* w = a.workspace(prev)) {
    next = w->scan(k).after(0);
  } else {
    return fail(err, code::kBadArgument);
  }
  if (next == 0) return 0;
  element = next;
  end = 0;
  return 0;
}

}  // namespace minihost::svc
