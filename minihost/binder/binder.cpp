// The binder: descriptor checks, the BinderResolver, exports by name.
#include "minihost/binder/binder.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "gdt/calling.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"

namespace minihost {

namespace d = gdt::desc;

namespace {

// The bound descriptors, for the resolver, which receives only a record address.
std::vector<Binder*>& bound() {
  static std::vector<Binder*> b;
  return b;
}

std::string text(const std::uint8_t* p, std::size_t n) { return {reinterpret_cast<const char*>(p), n}; }

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

constexpr std::string_view kChain[] = {"BINDER  ", "TIMSTAMP", "LOGINAME", "MDFNAME ",
                                       "LOADNAME", "PRODNAME", "COPYRIGH"};

}  // namespace

std::unique_ptr<Binder> Binder::load(const std::string& path, Host& host, std::string& error) {
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* e = dlerror();
    error = e ? e : "dlopen failed";
    return nullptr;
  }
  auto* head = static_cast<d::Descriptor*>(dlsym(dl, "zorhead"));
  if (!head) {
    error = "no zorhead in " + path;
    dlclose(dl);
    return nullptr;
  }
  std::unique_ptr<Binder> b(new Binder(head, dl));
  if (!b->check(error)) return nullptr;
  b->bind(host);
  return b;
}

std::unique_ptr<Binder> Binder::bindImage(d::Descriptor* head, Host& host, std::string& error) {
  std::unique_ptr<Binder> b(new Binder(head, nullptr));
  if (!b->check(error)) return nullptr;
  b->bind(host);
  return b;
}

Binder::~Binder() {
  if (active_) {
    unbindImports();
    d::storeWord(head_->image.data() + d::kResolverCell, 0);
    head_->native.resolver = nullptr;
    head_->native.areas.fill(nullptr);
  }
  auto& b = bound();
  b.erase(std::remove(b.begin(), b.end(), this), b.end());
  if (dl_) dlclose(dl_);
}

bool Binder::check(std::string& error) const {
  const std::uint8_t* im = head_->image.data();
  if (d::loadWord(im + d::kBinderPointer) != d::kBinderRecord) {
    error = "descriptor: no BINDER record at +36";
    return false;
  }
  if (d::loadWord(im + d::kImportCountPointer) != d::kImportCountWord ||
      d::loadWord(im + d::kExportTablePointer) != d::kExportTable) {
    error = "descriptor: import count or export table not where the binder reads them";
    return false;
  }
  std::uint32_t at = d::kBinderRecord;
  for (std::string_view want : kChain) {
    if (at == 0 || at + 16 > d::kImageSize || text(im + at + 4, 8) != want) {
      error = "descriptor: tag chain broken before " + std::string(want);
      return false;
    }
    at = d::loadWord(im + at);
  }
  if (at != 0) {
    error = "descriptor: tag chain does not end at COPYRIGH";
    return false;
  }
  if (d::loadWord(im + d::kBinderRecord + 12) != d::kBinderValueLength) {
    error = "descriptor: BINDER value length";
    return false;
  }
  if (importCount() != d::kImportCount || exportCount() > d::kExportCapacity) {
    error = "descriptor: import or export count";
    return false;
  }
  for (std::uint32_t i = 0; i < d::kImportCount; ++i)
    if (d::loadWord(im + d::importRecordOffset(i) + d::kRecKind) != 2) {
      error = "descriptor: import record of another kind";
      return false;
    }
  for (std::uint32_t i = 0; i < exportCount(); ++i) {
    const std::uint32_t routine = d::loadWord(im + d::kExportTable + 4 + i * d::kExportEntrySize + 8);
    if (routine >= d::kExportCapacity || !head_->native.exports[routine]) {
      error = "descriptor: export without a routine";
      return false;
    }
  }
  return true;
}

void Binder::bind(Host& host) {
  auto& b = bound();
  // One binder per descriptor: a later one takes over, and the earlier one leaves the
  // descriptor alone from then on.
  for (Binder* other : b)
    if (other->head_ == head_) other->active_ = false;
  b.erase(std::remove_if(b.begin(), b.end(), [](Binder* x) { return !x->active_; }), b.end());
  b.push_back(this);
  active_ = true;
  unbindImports();
  head_->native.resolver = &Binder::resolve;
  d::storeWord(head_->image.data() + d::kResolverCell, d::kResolverSlotOffset);
  bindAreas(host);
}

void Binder::bindAreas(Host& host) {
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i)
    head_->native.areas[i] = host.areas().area(static_cast<d::Area>(i));
}

void Binder::unbindImports() {
  for (std::uint32_t i = 0; i < d::kImportCount; ++i) {
    d::storeWord(head_->image.data() + d::importRecordOffset(i) + d::kRecCell, d::kZeroCell);
    head_->native.cells[i] = nullptr;
  }
}

void Binder::resolve(void* record) {
  auto* rec = static_cast<std::uint8_t*>(record);
  for (Binder* b : bound()) {
    const std::uint8_t* first = b->head_->image.data() + d::kImportRecords;
    if (rec >= first && rec < first + d::kImportCount * d::kImportRecordSize) {
      b->resolveRecord(rec);
      return;
    }
  }
}

void Binder::resolveRecord(std::uint8_t* rec) {
  ++resolverCalls_;
  const auto index = static_cast<std::uint32_t>(rec - (head_->image.data() + d::kImportRecords)) /
                     d::kImportRecordSize;
  std::string name = trimmed(text(rec + d::kRecName, 8));
  std::transform(name.begin(), name.end(), name.begin(), gdt::lowerCase);
  d::AnyRoutine fn = serviceFor(name);
  if (!fn) return;
  head_->native.cells[index] = fn;
  d::storeWord(rec + d::kRecCell, d::cellOffset(index));
}

bool Binder::resolved(std::uint32_t index) const {
  return index < d::kImportCount &&
         d::loadWord(head_->image.data() + d::importRecordOffset(index)) != d::kZeroCell &&
         head_->native.cells[index] != nullptr;
}

std::uint32_t Binder::exportCount() const {
  return d::loadWord(head_->image.data() + d::loadWord(head_->image.data() + d::kExportTablePointer));
}

std::uint32_t Binder::importCount() const {
  return d::loadWord(head_->image.data() + d::loadWord(head_->image.data() + d::kImportCountPointer));
}

const void* Binder::exportEntry(std::string_view name) const {
  if (name.size() > 8) return nullptr;
  char want[8];
  std::memset(want, ' ', 8);
  std::memcpy(want, name.data(), name.size());
  const std::uint8_t* table = head_->image.data() + d::kExportTable + 4;
  for (std::uint32_t i = 0; i < exportCount(); ++i) {
    const std::uint8_t* e = table + i * d::kExportEntrySize;
    if (std::memcmp(e, want, 8) == 0) return head_->native.exports[d::loadWord(e + 8)];
  }
  return nullptr;
}

std::vector<std::string> Binder::exportNames() const {
  std::vector<std::string> names;
  const std::uint8_t* table = head_->image.data() + d::kExportTable + 4;
  for (std::uint32_t i = 0; i < exportCount(); ++i)
    names.push_back(trimmed(text(table + i * d::kExportEntrySize, 8)));
  return names;
}

std::vector<Tag> Binder::tags() const {
  std::vector<Tag> out;
  const std::uint8_t* im = head_->image.data();
  for (std::uint32_t at = d::kBinderRecord; at != 0 && at + 16 <= d::kImageSize;
       at = d::loadWord(im + at)) {
    const std::uint32_t n = d::loadWord(im + at + 12);
    out.push_back({text(im + at + 4, 8), at, n,
                   text(im + at + 16, std::min<std::uint32_t>(n, d::kImageSize - at - 16))});
  }
  return out;
}

}  // namespace minihost
