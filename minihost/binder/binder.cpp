// The binder: descriptor checks, the BinderResolver, exports by name.
#include "minihost/binder/binder.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "gdt/calling.hpp"
#include "host/imports.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"

namespace minihost {

namespace d = gdt::desc;

namespace {

// The bound descriptors, for the resolver, which receives only a record address.
std::vector<Binder*>& bound() {
  // Made on first use and shared by all binders of the process. It owns none of them: bind adds a
  // binder and unbind takes it out, so an entry is a binder that has its descriptor bound now.
  static std::vector<Binder*> b;
  return b;
}

// Takes exactly n bytes and looks for no terminator, so blanks and zero bytes inside the field
// stay in the result.
std::string text(const std::uint8_t* p, std::size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// `s` with every byte outside printable ASCII shown as '?', for reasons.
std::string printable(std::string s) {
  // Where char is signed, bytes from 0x80 up are negative and the first test catches them; where
  // it is unsigned, the second does.
  for (char& c : s)
    if (c < ' ' || c > '~') c = '?';
  return s;
}

// An import name as an import record holds it: upper case, blank-padded to 8.
std::string importField(std::string_view name) {
  std::string f(8, ' ');
  // A name longer than 8 characters is cut to its first 8; a shorter one keeps the blanks behind
  // it.
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) f[i] = gdt::upperCase(name[i]);
  return f;
}

// The tags in the order their records must be linked, each blank-padded to the 8 bytes compared.
constexpr std::string_view kChain[] = {"BINDER  ", "TIMSTAMP", "LOGINAME", "MDFNAME ",
                                       "LOADNAME", "PRODNAME", "COPYRIGH"};

}  // namespace

std::unique_ptr<Binder> Binder::load(const std::string& path, Host& host, std::string& error) {
  // RTLD_NOW makes a missing symbol fail here rather than at a later call; RTLD_LOCAL keeps the
  // module's symbols out of the lookups of other libraries.
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* e = dlerror();
    error = e ? e : "dlopen failed";
    return nullptr;
  }
  auto* head = static_cast<d::Descriptor*>(dlsym(dl, "zorhead"));
  if (!head) {
    error = "no zorhead in " + path;
    // No Binder owns the handle yet, so it is closed here; from the next step on the destructor
    // does it.
    dlclose(dl);
    return nullptr;
  }
  return bindChecked(std::unique_ptr<Binder>(new Binder(head, dl)), host, error);
}

std::unique_ptr<Binder> Binder::bindImage(d::Descriptor* head, Host& host, std::string& error) {
  // With a null handle the destructor unbinds but unloads nothing.
  return bindChecked(std::unique_ptr<Binder>(new Binder(head, nullptr)), host, error);
}

std::unique_ptr<Binder> Binder::bindChecked(std::unique_ptr<Binder> b, Host& host,
                                            std::string& error) {
  // A refused binder is destroyed on return. Its host is still null then, so its unbind changes
  // nothing, and a binder that already holds the same descriptor keeps its binding.
  if (!b->check(error) || !b->bind(host, error)) return nullptr;
// Expands to one lookup per line of exports.def, so that find only indexes an array. An export the
// module lacks leaves a null entry.
#define GDT_EXPORT(NAME, routine, ret, params) \
  b->entries_[gdt::exp::at::NAME] = b->exportEntry(gdt::exp::NAME::name);
#include "gdt/exports.def"
#undef GDT_EXPORT
  return b;
}

Binder::~Binder() {
  // Must come before dlclose: unbinding writes to the descriptor, which lies inside the loaded
  // module.
  unbind();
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
  // A tag record holds the offset of the next record at +0, its tag at +4, the value's length at
  // +12 and the value from +16. Offset 0 ends the chain, so reaching it while a tag is still
  // wanted is an error.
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
  // The import count must match exactly, because records and cells are addressed by the module's
  // import index; the export count may be anything up to the table's capacity.
  if (importCount() != d::kImportCount || exportCount() > d::kExportCapacity) {
    error = "descriptor: import or export count";
    return false;
  }
  if (!checkImportRecords(error)) return false;
  for (std::uint32_t i = 0; i < exportCount(); ++i) {
    // The table begins with its count word, hence the 4; an entry is an 8-byte name followed by
    // the index of its routine in native.exports.
    const std::uint32_t routine =
        d::loadWord(im + d::kExportTable + 4 + i * d::kExportEntrySize + 8);
    if (routine >= d::kExportCapacity || !head_->native.exports[routine]) {
      error = "descriptor: export without a routine";
      return false;
    }
  }
  return true;
}

// Each record, in order, names the module's import of its index and names the zero cell or its
// own cell: the stub of index i calls with the signature of import i, and the resolver resolves
// by the record's name, so a record of another name could hand it a service of another type.
bool Binder::checkImportRecords(std::string& error) const {
  const std::uint8_t* im = head_->image.data();
  for (std::uint32_t i = 0; i < d::kImportCount; ++i) {
    const std::uint8_t* rec = im + d::importRecordOffset(i);
    const std::string name = text(rec + d::kRecName, 8);
    const std::string where =
        "descriptor: import record " + std::to_string(i) + " \"" + printable(name) + "\"";
    if (d::loadWord(rec + d::kRecKind) != 2) {
      error = where + " is of another kind";
      return false;
    }
    if (name != importField(gdt::imp::kImports[i].name)) {
      error = where + " is not the module's import " + std::to_string(i) + " \"" +
              importField(gdt::imp::kImports[i].name) + "\"";
      return false;
    }
    // The zero cell marks an import not yet resolved, its own cell one that resolveRecord has
    // filled.
    const std::uint32_t cell = d::loadWord(rec + d::kRecCell);
    if (cell != d::kZeroCell && cell != d::cellOffset(i)) {
      error = where + " names cell " + std::to_string(cell) + ", neither the zero cell nor its own";
      return false;
    }
  }
  return true;
}

bool Binder::bind(Host& host, std::string& error) {
  for (const Binder* other : bound())
    if (other->head_ == head_) {
      error = "descriptor already bound by another binder; it stays bound to that one";
      return false;
    }
  // Nothing has been written before this point, so a refusal above leaves the descriptor, the list
  // and the host as they were.
  bound().push_back(this);
  // Set before unbindImports, which returns at once while the host is null and would leave old
  // cells in place.
  host_ = &host;
  host.binders_.push_back(this);
  unbindImports();
  head_->native.resolver = &Binder::resolve;
  d::storeWord(head_->image.data() + d::kResolverCell, d::kResolverSlotOffset);
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i) {
    head_->native.areas[i] = host.areas().area(static_cast<d::Area>(i));
    head_->native.extents[i] = CommonAreas::extent(static_cast<d::Area>(i));
  }
  return true;
}

void Binder::unbind() {
  if (!host_) return;
  // Runs while host_ is still set; cleared first, it would make this call do nothing.
  unbindImports();
  d::storeWord(head_->image.data() + d::kResolverCell, 0);
  head_->native.resolver = nullptr;
  head_->native.areas.fill(nullptr);
  head_->native.extents.fill(0);
  auto& b = bound();
  b.erase(std::remove(b.begin(), b.end(), this), b.end());
  auto& h = host_->binders_;
  h.erase(std::remove(h.begin(), h.end(), this), h.end());
  host_ = nullptr;
}

void Binder::unbindImports() {
  if (!host_) return;  // the descriptor is no longer this binder's to change
  for (std::uint32_t i = 0; i < d::kImportCount; ++i) {
    d::storeWord(head_->image.data() + d::importRecordOffset(i) + d::kRecCell, d::kZeroCell);
    head_->native.cells[i] = nullptr;
  }
}

void Binder::resolve(void* record) {
  // The record's address alone tells whose it is: the binder whose block of import records
  // contains it. An address in no bound descriptor is ignored.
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
  // The distance from the first record divided by the record size: two record sizes in gives index
  // 2, which also picks the cell.
  const auto index = static_cast<std::uint32_t>(rec - (head_->image.data() + d::kImportRecords)) /
                     d::kImportRecordSize;
  // Turns the record's form into the one services are looked up by: "GUSINI  " becomes "gusini".
  std::string name = trimmed(text(rec + d::kRecName, 8));
  std::transform(name.begin(), name.end(), name.begin(), gdt::lowerCase);
  const d::AnyRoutine fn = serviceFor(name);
  if (!fn) return logUnresolved(name, "unknown to the host");
  // A record renamed since the binder checked it must not reach a service of another type.
  if (name != gdt::imp::kImports[index].name)
    return logUnresolved(name, "named by import record " + std::to_string(index) + " of " +
                                   std::string(gdt::imp::kImports[index].name));
  // The cell is filled before the record names it, so a record never points at an empty cell.
  head_->native.cells[index] = fn;
  d::storeWord(rec + d::kRecCell, d::cellOffset(index));
}

void Binder::logUnresolved(const std::string& name, std::string text) {
  host_->log().add({name, {code::kNotProvided}, std::move(text), true});
}

bool Binder::resolved(std::uint32_t index) const {
  // The index is tested first because the other two tests use it as an offset. Both the record and
  // the native cell must agree, and unbindImports resets both.
  return index < d::kImportCount &&
         d::loadWord(head_->image.data() + d::importRecordOffset(index)) == d::cellOffset(index) &&
         head_->native.cells[index] != nullptr;
}

std::uint32_t Binder::exportCount() const {
  // Follows the pointer word to the table, whose first word is the count. check requires that
  // pointer to be kExportTable, where the lookups below read the entries.
  return d::loadWord(head_->image.data() +
                     d::loadWord(head_->image.data() + d::kExportTablePointer));
}

std::uint32_t Binder::importCount() const {
  return d::loadWord(head_->image.data() +
                     d::loadWord(head_->image.data() + d::kImportCountPointer));
}

const void* Binder::exportEntry(std::string_view name) const {
  // Keeps the copy below within its 8 bytes; a longer name could match no entry anyway.
  if (name.size() > 8) return nullptr;
  char want[8];
  // Blanks fill the rest, so "T3GXVLN" is compared as "T3GXVLN ". Case counts: a lower-case name
  // does not match an upper-case entry.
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
    // The value is cut at the end of the image while the length is reported as stored: a record
    // starting 40 bytes before the end with length 30 gives a value of 24 bytes.
    out.push_back({text(im + at + 4, 8), at, n,
                   text(im + at + 16, std::min<std::uint32_t>(n, d::kImageSize - at - 16))});
  }
  return out;
}

}  // namespace minihost
