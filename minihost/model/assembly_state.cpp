// Workspaces, assembly, picks and named objects of the host's model.
#include "minihost/model/model.hpp"

namespace minihost::model {

std::int32_t Model::openWorkspace() {
  assembly_.others.emplace_back();
  return kFirstOtherWorkspace + static_cast<std::int32_t>(assembly_.others.size()) - 1;
}

bool Model::placeInWorkspace(Id e, std::int32_t workspace) {
  Workspace* w = assembly_.workspace(workspace);
  // A registered element stays in the scan list of the workspace it was registered in.
  if (!find(e) || !w || assembly_.workspaceOf.count(e) || assembly_.current.elements.has(e) ||
      assembly_.scanKindOf.count(e))
    return false;
  w->elements.add(e);
  w->byType.emplace(find(e)->type, e);
  if (workspace != kCurrentWorkspace) {
    assembly_.workspaceOf.emplace(e, workspace);
    leaveScope(Scope::kCurrentWorkspace, e);
  }
  return true;
}

bool Model::registerScan(Id e, std::int32_t kind) {
  if (!find(e) || e == kCurrentWorkspace || assembly_.scanKindOf.count(e)) return false;
  if (kind != kScanLinkedSets && kind != kScanPartSets) return false;
  Workspace* w = assembly_.workspace(assembly_.workspaceHandle(e));
  w->scan(kind).add(e);
  assembly_.scanKindOf.emplace(e, kind);
  leaveScope(Scope::kTolerancingSets, e);
  return true;
}

}  // namespace minihost::model
