#include "minihost/testing/occurrence_fixtures.hpp"

#include <utility>

namespace minihost::testing {

namespace {
constexpr std::int32_t kMarkerType = 253, kMarkerKind = 100;
constexpr std::int32_t kWorkspaceLink = 1;
constexpr std::int32_t kFirstPartFile = 7001;
}  // namespace

AssemblyFixture addAssembly(Host& host) {
  model::Model& m = host.model();
  AssemblyFixture a;
  model::AssemblyState& s = m.assemblyData();
  s.inAssembly = true;
  a.part = m.create(model::type::kPoint, 1);
  const Id partSet = m.create(model::type::kSet, 0);
  a.element = m.create(model::type::kTolerancing, 1, partSet);
  a.workspaces = {model::kCurrentWorkspace, m.openWorkspace(), m.openWorkspace()};
  model::OrderedIds& ofElement = s.instances[a.element];
  for (const std::int32_t w : a.workspaces) {
    const Id set = m.create(model::type::kSet, 0);
    if (w != model::kCurrentWorkspace) m.placeInWorkspace(set, w);
    m.registerScan(set, model::kScanPartSets);
    a.sets4.push_back(set);
    const Id marker = m.create(kMarkerType, kMarkerKind, set);
    if (w != model::kCurrentWorkspace) m.placeInWorkspace(marker, w);
    s.partOf[marker] = a.part;
    a.markers.push_back(marker);
    if (w == model::kCurrentWorkspace) continue;
    const Id instance = m.create(model::type::kPoint, 0);
    m.placeInWorkspace(instance, w);
    s.partOf[instance] = a.part;
    const Id file = kFirstPartFile + static_cast<Id>(a.instances.size());
    s.partFileOf[instance] = file;
    s.instances[set].add(instance);
    ofElement.add(instance);
    a.instances.push_back(instance);
    a.partFiles.push_back(file);
  }
  const Id linked = m.create(model::type::kSet, 0);
  m.registerScan(linked, model::kScanLinkedSets);
  m.link(linked, kWorkspaceLink, model::kCurrentWorkspace);
  a.sets3.push_back(linked);
  const Id found = m.create(kMarkerType, kMarkerKind, linked);
  s.partOf[found] = a.part;
  a.markers.push_back(found);
  const Id dangling = m.create(kMarkerType, kMarkerKind, linked);
  s.partOf[dangling] = 0;
  a.markers.push_back(dangling);
  return a;
}

bool setAssembly(model::Model& m, bool inAssembly) {
  m.assemblyData().inAssembly = inAssembly;
  return true;
}

bool setEligible(model::Model& m, Id element, bool eligible) {
  if (!m.find(element)) return false;
  m.assemblyData().eligible[element] = eligible;
  return true;
}

bool setPickRefused(model::Model& m, Id element) {
  if (!m.find(element)) return false;
  m.assemblyData().pickRefused[element] = true;
  return true;
}

std::int32_t pickState(const model::Model& m, Id element) {
  const auto p = m.assembly().pickStates.find(element);
  return p == m.assembly().pickStates.end() ? -1 : p->second;
}

Id addNamedObject(model::Model& m, std::string_view identifier) {
  const Id o = m.create(model::type::kNamedObject, 0);
  if (!m.setIdentifier(o, identifier)) {
    m.erase(o);
    return 0;
  }
  m.assemblyData().named.add(o);
  return o;
}

bool setProjectedZones(model::Model& m, Id satellite, std::vector<Id> zones) {
  if (!m.find(satellite)) return false;
  m.zoneData().projected[satellite].graphics = std::move(zones);
  return true;
}

bool setRelatedElements(model::Model& m, Id element, std::vector<Id> related) {
  if (!m.find(element)) return false;
  m.assemblyData().related[element] = std::move(related);
  return true;
}

}  // namespace minihost::testing
