// The in-process host: its common areas, work stacks and arrays, and pools.
#include "minihost/host.hpp"

#include <algorithm>
#include <cstring>

#include "minihost/binder/binder.hpp"
#include "minihost/services/registry.hpp"

namespace minihost {

namespace {
// The live hosts, oldest first; services reach the last.
std::vector<Host*>& liveHosts() {
  static std::vector<Host*> hosts;
  return hosts;
}
}  // namespace

void* CommonAreas::area(gdt::desc::Area a) {
  using gdt::desc::Area;
  switch (a) {
    case Area::gmacer: return &gmacer;
    case Area::ensor: return ensor;
    case Area::decalv: return decalv;
    case Area::decale: return decale;
    case Area::data: return data;
    case Area::dynar: return dynar;
    case Area::ges: return ges;
  }
  return nullptr;
}

std::size_t CommonAreas::extent(gdt::desc::Area a) {
  using gdt::desc::Area;
  switch (a) {
    case Area::gmacer: return sizeof(gmacer);
    case Area::ensor: return sizeof(ensor);
    case Area::decalv: return sizeof(decalv);
    case Area::decale: return sizeof(decale);
    case Area::data: return sizeof(data);
    case Area::dynar: return sizeof(dynar);
    case Area::ges: return sizeof(ges);
  }
  return 0;
}

std::int32_t CommonAreas::keepViewPlane(const std::array<double, kPlaneDoubles>& plane) {
  if (static_cast<std::size_t>(planesKept) == kViewPlanes) return 0;
  const auto word =
      static_cast<std::int32_t>(1 + kPlaneDoubles * static_cast<std::size_t>(planesKept));
  // Double b + w (from 1) starts at byte (b + w - 1) x 8.
  const std::size_t at = (kDataHead + static_cast<std::size_t>(word) - 1) * sizeof(double);
  std::memcpy(data + at, plane.data(), sizeof(double) * kPlaneDoubles);
  ++planesKept;
  return word;
}

std::int32_t CommonAreas::keepViewTable(std::span<const std::array<std::int32_t, 2>> rows) {
  const std::size_t first = kFirstRowPosition + static_cast<std::size_t>(viewTableRowsKept);
  // Row i starts at byte 8 (first + i - 1): the rows fill the bytes 8 first to 8 (first + n).
  if (rows.size() > kViewTableRows - static_cast<std::size_t>(viewTableRowsKept)) return 0;
  if (!rows.empty()) std::memcpy(dynar + 8 * first, rows.data(), rows.size() * 8);
  viewTables.push_back({static_cast<std::int32_t>(first), static_cast<std::int32_t>(rows.size())});
  viewTableRowsKept += static_cast<std::int32_t>(rows.size());
  return static_cast<std::int32_t>(viewTables.size());
}

const CommonAreas::ViewTable* CommonAreas::viewTable(std::int32_t handle) const {
  if (handle < 1 || static_cast<std::size_t>(handle) > viewTables.size()) return nullptr;
  return &viewTables[static_cast<std::size_t>(handle - 1)];
}

Host::Host() : areas_(std::make_unique<CommonAreas>()) {
  std::memset(areas_->gmacer.name, ' ', sizeof areas_->gmacer.name);
  // The switch block sits at a non-zero offset inside ensor, as in the host.
  const std::int32_t switchBlock = 1024;
  std::memcpy(areas_->decalv + gdt::kDecalvSwitchWord, &switchBlock, sizeof switchBlock);
  const auto dataBase = static_cast<std::int32_t>(CommonAreas::kDataHead);
  std::memcpy(areas_->decale + CommonAreas::kDataBaseByte, &dataBase, sizeof dataBase);
  addPool("TOLERANC");
  addModel(kModel);
  liveHosts().push_back(this);
  current_ = this;
}

Host::~Host() {
  // A binder left binding a module to this host would leave the module reaching freed areas.
  while (!binders_.empty()) binders_.back()->unbind();
  auto& hosts = liveHosts();
  hosts.erase(std::find(hosts.begin(), hosts.end(), this));
  current_ = hosts.empty() ? nullptr : hosts.back();
}

std::uint8_t* Host::traceByte() const {
  std::int32_t base = 0;
  std::memcpy(&base, areas_->decalv + gdt::kDecalvSwitchWord, sizeof base);
  const std::size_t at = gdt::traceSwitchIndex(base);
  return at < gdt::kEnsorSize ? &areas_->ensor[at] : nullptr;
}

void Host::setTrace(bool on) {
  if (std::uint8_t* b = traceByte()) *b = on ? 1 : 0;
}

bool Host::trace() const {
  const std::uint8_t* b = traceByte();
  return b && *b != 0;
}

model::Model* Host::otherModel(std::int32_t handle) {
  auto it = models_.find(handle);
  if (it != models_.end()) return it->second.model.get();
  return isOtherWorkspace(handle) ? first_ : nullptr;
}

geometry::Kernel* Host::kernel(std::int32_t handle) {
  auto it = models_.find(isOtherWorkspace(handle) ? kModel : handle);
  return it == models_.end() ? nullptr : it->second.kernel.get();
}

geometry::Kernel* Host::kernelOf(const model::Model& m) {
  for (Host* h : liveHosts())
    for (const auto& [handle, slot] : h->models_)
      if (slot.model.get() == &m) return slot.kernel.get();
  return nullptr;
}

bool Host::isOtherWorkspace(std::int32_t handle) const {
  return first_ && handle >= model::kFirstOtherWorkspace &&
         first_->assemblyData().workspace(handle) != nullptr;
}

model::Model& Host::addModel(std::int32_t handle) {
  ModelSlot& slot = models_[handle];
  if (!slot.model) {
    slot.model = std::make_unique<model::Model>(handle);
    if (handle == kModel) first_ = slot.model.get();
    slot.kernel = std::make_unique<geometry::Kernel>(*slot.model);
  }
  return *slot.model;
}

std::int32_t Host::giufinAnswer(std::int32_t code) const {
  auto it = giufinAnswers_.find(code);
  if (it != giufinAnswers_.end()) return it->second;
  return code != 0 ? 1 : 0;
}

std::int32_t Host::severity(std::int32_t code) const {
  if (code == 0) return 0;
  auto it = severities_.find(code);
  if (it != severities_.end()) return it->second;
  // The module's warning codes are warnings; everything else fails.
  static constexpr std::int32_t kWarnings[] = {18112, 18113, 18114, 18117, 18122, 18124, 18127,
                                               18147, 18149, 18179, 18180, 18191, 18198};
  return std::find(std::begin(kWarnings), std::end(kWarnings), code) != std::end(kWarnings) ? 2 : 3;
}

namespace {
// A freed stack's or array's buffers are kept for the next one up to this size.
constexpr std::size_t kKeptBytes = 64 * 1024;

template <class V>
void emptyKeepingBuffer(V& v) {
  v.clear();
  if (v.capacity() * sizeof(typename V::value_type) > kKeptBytes) V().swap(v);
}

// Empties a stack, keeping its buffer up to kKeptBytes. An array's buffers go with it: the
// module holds pointers into them, and a stale one must reach no other array.
void empty(WorkStack& s) { emptyKeepingBuffer(s.bytes); }
void empty(WorkArray& a) { a = WorkArray{}; }
}  // namespace

// A draft starts empty: a slot given back unkept may hold what a fill left.
Host::Draft<WorkStack> Host::draftStack(std::int32_t itemSize) {
  const std::int32_t slot = stacks_.reserve();
  WorkStack& s = stacks_.item(slot);
  empty(s);
  s.itemSize = itemSize;
  return {stacks_, s, slot};
}

bool Host::freeStack(std::int32_t handle) {
  WorkStack* s = stacks_.remove(handle);
  if (s) empty(*s);
  return s != nullptr;
}

Host::Draft<WorkArray> Host::draftArray() {
  const std::int32_t slot = arrays_.reserve();
  WorkArray& a = arrays_.item(slot);
  empty(a);
  return {arrays_, a, slot};
}

bool Host::freeArray(std::int32_t handle) {
  WorkArray* a = arrays_.remove(handle);
  if (a) empty(*a);
  return a != nullptr;
}

void Host::addPool(std::string_view name) {
  if (std::find(pools_.begin(), pools_.end(), name) == pools_.end()) pools_.emplace_back(name);
}

bool Host::selectPool(std::string_view name) {
  if (!currentPool_.empty() && name == currentPool_) return true;  // already current
  if (std::find(pools_.begin(), pools_.end(), name) == pools_.end()) return false;
  currentPool_ = name;
  return true;
}

void Host::withdraw(std::string_view service) {
  const std::uint32_t i = importIndex(service);
  if (i >= withdrawn_.size()) return;
  withdrawn_[i] = true;
  anyWithdrawn_ = true;
}

bool Host::withdrawn(std::string_view service) const { return withdrawnAt(importIndex(service)); }

testing::Ledger Host::ledger() const {
  testing::Ledger l;
  l.stacks = stacks_.live();
  l.arrays = arrays_.live();
  l.frames = openFrames;
  l.geometricSwitch = geometricSwitch ? 1 : 0;
  l.draftingSwitch = draftingSwitch ? 1 : 0;
  for (const auto& [handle, slot] : models_) {
    l.temporaries += slot.model->temporaryCount();
    l.operandGroups += slot.model->openOperandGroups();
  }
  return l;
}

}  // namespace minihost
