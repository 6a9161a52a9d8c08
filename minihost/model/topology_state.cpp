// The host's topology settings, operand groups and the lists girrski keeps.
#include <algorithm>

#include "minihost/model/model.hpp"

namespace minihost::model {

// Keeps settings per element and the operand groups now open. The setters refuse dead references
// before they ask topologyFor for an entry, so a refused call stores nothing. The readers go
// through topologyOf and filter the stored ids again, since an element may be erased after it was
// stored. Open groups stand in two maps, by group and by element, which must change together.
Model::TopologySettings* Model::topologyFor(Id e) {
  if (!find(e)) return nullptr;
  return &topology_[e];
}

const Model::TopologySettings* Model::topologyOf(Id e) const {
  const auto at = topology_.find(e);
  return at == topology_.end() ? nullptr : &at->second;
}

// Order and duplicates stay, so the result is shorter than `ids` exactly when some id is dead; the
// setters of related and linked elements test for that.
std::vector<Id> Model::liveOnly(const std::vector<Id>& ids) const {
  std::vector<Id> live;
  for (const Id id : ids)
    if (find(id)) live.push_back(id);
  return live;
}

bool Model::setTopologyItems(Id e, std::vector<TopologyItem> items) {
  const auto live = [&](const TopologyItem& i) { return find(i.element) != nullptr; };
  // An empty list passes and is stored, and topologyItemsOverride then gives an empty list, not
  // null.
  if (!std::all_of(items.begin(), items.end(), live)) return false;
  TopologySettings* t = topologyFor(e);
  if (!t) return false;
  t->items = std::move(items);
  return true;
}

std::optional<std::vector<Model::TopologyItem>> Model::topologyItemsOverride(Id e) const {
  const TopologySettings* t = topologyOf(e);
  if (!t || !t->items) return std::nullopt;
  std::vector<TopologyItem> live;
  for (const TopologyItem& i : *t->items)
    if (find(i.element)) live.push_back(i);
  return live;
}

bool Model::setRelatedElements(Id e, std::vector<Id> related) {
  if (liveOnly(related).size() != related.size()) return false;
  TopologySettings* t = topologyFor(e);
  if (!t) return false;
  t->related = std::move(related);
  return true;
}

std::vector<Id> Model::relatedElements(Id e) const {
  const TopologySettings* t = topologyOf(e);
  return t ? liveOnly(t->related) : std::vector<Id>{};
}

bool Model::setEdgeElement(Id e, Id edge, std::int32_t word) {
  if (!find(edge)) return false;
  TopologySettings* t = topologyFor(e);
  if (!t) return false;
  t->edge = EdgeElement{edge, word};
  return true;
}

std::optional<Model::EdgeElement> Model::edgeElementOverride(Id e) const {
  const TopologySettings* t = topologyOf(e);
  // An edge erased since it was set reads as no override, though the entry stays.
  if (!t || !t->edge || !find(t->edge->edge)) return std::nullopt;
  return t->edge;
}

bool Model::setLinkedElements(Id e, std::vector<Id> linked) {
  if (liveOnly(linked).size() != linked.size()) return false;
  TopologySettings* t = topologyFor(e);
  if (!t) return false;
  t->linked = std::move(linked);
  return true;
}

std::optional<std::vector<Id>> Model::linkedElementsOverride(Id e) const {
  const TopologySettings* t = topologyOf(e);
  if (!t || !t->linked) return std::nullopt;
  return liveOnly(*t->linked);
}

std::int32_t Model::openOperandGroup(Id e) {
  if (!find(e) || groupOf_.count(e) != 0) return 0;
  // Closing a group leaves this counter alone, so the next group gets a new number.
  const std::int32_t group = ++groupsOpened_;
  openGroups_[group] = e;
  groupOf_[e] = group;
  return group;
}

bool Model::closeOperandGroup(std::int32_t group) {
  const auto at = openGroups_.find(group);
  if (at == openGroups_.end()) return false;
  // The element is read through `at`, so this must come before `at` itself is erased.
  groupOf_.erase(at->second);
  openGroups_.erase(at);
  return true;
}

}  // namespace minihost::model
