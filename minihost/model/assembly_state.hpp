// ---- Workspaces, assembly, picks and named objects of the host ----
// The workspaces of a model, in creation order. The current workspace is the model's own and
// its handle is the model's handle, 1; each other workspace opened gets the handle
// kFirstOtherWorkspace + k - 1 (k its place among the others), a value no element identifier
// or model handle takes, so a handle passed where an element or a model is expected names
// neither. A workspace handle is what gisfws, giswsp and girsbw give, what gisetl takes as its
// model argument and what gmasst takes as the first "previous" of a scan.
//
// Each workspace keeps its elements and, per scan kind (3 and 4, gmasst), the elements
// registered under that kind (an erased element leaves them): kind 4 the part sets of the
// workspace (sets whose part instances gt3smp gives and whose markers gmasel gives), kind 3 its
// linked sets (sets linked to a workspace). An element is in one workspace (the current one
// unless placed) and under one scan kind at most. Every list is in creation order and each step
// of a walk costs O(log n).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <unordered_map>
#include <vector>

namespace minihost::model {

using Id = std::int32_t;

inline constexpr std::int32_t kCurrentWorkspace = 1;
inline constexpr std::int32_t kFirstOtherWorkspace = 1'000'000'001;
inline constexpr std::int32_t kScanLinkedSets = 3;
inline constexpr std::int32_t kScanPartSets = 4;

// A list in creation order with the place of each item, for O(log n) steps from an item. An
// item removed (erased) leaves the order but keeps its place, so that a walk still goes on
// after it.
struct OrderedIds {
  std::map<std::size_t, Id> live;             // place -> item, the items not removed
  std::unordered_map<Id, std::size_t> place;  // every item ever added
  bool add(Id id) {
    if (place.count(id)) return false;
    const std::size_t at = place.size();
    place.emplace(id, at);
    live.emplace(at, id);
    return true;
  }
  void remove(Id id) {
    if (const auto p = place.find(id); p != place.end()) live.erase(p->second);
  }
  // The live item after `prev` (the first for 0); 0 past the last or for an item never added.
  [[nodiscard]] Id after(Id prev) const {
    auto it = live.begin();
    if (prev != 0) {
      const auto p = place.find(prev);
      if (p == place.end()) return 0;
      it = live.upper_bound(p->second);
    }
    return it != live.end() ? it->second : 0;
  }
  // As after(), dropping the items that `isLive` refuses as it passes them (items a fixture
  // added without the model's knowledge), so that each is passed over once.
  template <class IsLive>
  Id afterLive(Id prev, IsLive isLive) {
    for (Id next = after(prev);; next = after(next)) {
      if (next == 0 || isLive(next)) return next;
      remove(next);
    }
  }
  // Whether `id` was ever added (a walk may go on from it).
  [[nodiscard]] bool has(Id id) const { return place.count(id) != 0; }
  friend bool operator==(const OrderedIds& a, const OrderedIds& b) { return a.live == b.live; }
};

struct Workspace {
  OrderedIds elements;  // the elements placed in it (the current one: the placed ones only)
  std::set<std::pair<std::int32_t, Id>> byType;  // (type, element) of the live placed ones
  OrderedIds linkedSets, partSets;
  // The elements registered under scan kind `kind` (kScanLinkedSets or kScanPartSets).
  OrderedIds& scan(std::int32_t kind) { return kind == kScanLinkedSets ? linkedSets : partSets; }
  friend bool operator==(const Workspace&, const Workspace&) = default;
};

struct AssemblyState {
  bool inAssembly = false;        // gt3qas
  std::vector<Workspace> others;  // the other workspaces, in creation order
  Workspace current;
  std::unordered_map<Id, std::int32_t> workspaceOf;  // element -> handle (absent: current)
  std::unordered_map<Id, std::int32_t> scanKindOf;   // element -> 3 or 4
  std::map<Id, bool> eligible;                       // gt3qip (absent: eligible)
  std::map<Id, OrderedIds> instances;                // gt3smp: the part instances of an element
  std::map<Id, Id> partOf;                           // gt3mppt (0: points at nothing)
  std::map<Id, std::int32_t> partFileOf;             // gt3mpft (absent: 0)
  std::map<Id, std::int32_t> pickStates;             // giitnp
  std::map<Id, bool> pickRefused;                    // giitnp fails with 2002 for them
  OrderedIds named;                                  // giswin, in creation order
  std::map<Id, std::vector<Id>> related;             // gt3xss overrides, by element

  // The workspace of handle `h`, null for a handle that names none.
  Workspace* workspace(std::int32_t h) {
    if (h == kCurrentWorkspace) return &current;
    if (h < kFirstOtherWorkspace) return nullptr;
    const auto k = static_cast<std::size_t>(h - kFirstOtherWorkspace);
    return k < others.size() ? &others[k] : nullptr;
  }
  [[nodiscard]] std::int32_t workspaceHandle(Id e) const {
    const auto w = workspaceOf.find(e);
    return w == workspaceOf.end() ? kCurrentWorkspace : w->second;
  }
};
// ---- end of the workspaces, assembly, picks and named objects ----

}  // namespace minihost::model
