// The module descriptor `zorhead`: the byte image the host binds through, and its native area.
#include <algorithm>
#include <string_view>

#include "frame/routines.hpp"
#include "gdt/descriptor.hpp"
#include "gdt/exports.hpp"
#include "host/binding.hpp"
#include "host/imports.hpp"

#ifndef GDT_BUILD_DATE
#define GDT_BUILD_DATE "2026.001"
#endif
#ifndef GDT_BUILD_TIME
#define GDT_BUILD_TIME "00.00.00"
#endif
#ifndef GDT_BUILD_STAMP
#define GDT_BUILD_STAMP "01/01/26 00.00.00"
#endif

namespace gdt::desc {
namespace {

// The documented export-table order of all 200 names.
constexpr std::array<std::string_view, kExportCapacity> kExportOrder = {{
#define GDT_EXPORT_NAME(NAME) #NAME,
#include "frame/export_order.inc"
#undef GDT_EXPORT_NAME
}};

// The exports built so far, with their typed entries.
#define GDT_EXPORT(NAME, routine, ret, params) \
  constexpr TypedEntry<exp::NAME::Sig> kEntry_##NAME{&gdt::routine};
#include "gdt/exports.def"
#undef GDT_EXPORT

struct Built {
  std::string_view name;
  const void* entry;
};

constexpr Built kBuilt[] = {
#define GDT_EXPORT(NAME, routine, ret, params) {#NAME, &kEntry_##NAME},
#include "gdt/exports.def"
#undef GDT_EXPORT
};
constexpr std::uint32_t kBuiltCount = sizeof kBuilt / sizeof kBuilt[0];

constexpr std::uint32_t orderOf(std::string_view name) {
  for (std::uint32_t i = 0; i < kExportCapacity; ++i)
    if (kExportOrder[i] == name) return i;
  return kExportCapacity;
}

// The built exports, sorted into documented order: each name is looked up once, then the
// sort compares positions (looking names up inside the sort outgrows the compile-time limits).
constexpr std::array<Built, kBuiltCount> sortedBuilt() {
  struct Ranked {
    std::uint32_t order;
    Built built;
  };
  std::array<Ranked, kBuiltCount> r{};
  for (std::uint32_t i = 0; i < kBuiltCount; ++i) r[i] = {orderOf(kBuilt[i].name), kBuilt[i]};
  std::sort(r.begin(), r.end(), [](const Ranked& x, const Ranked& y) { return x.order < y.order; });
  std::array<Built, kBuiltCount> b{};
  for (std::uint32_t i = 0; i < kBuiltCount; ++i) b[i] = r[i].built;
  return b;
}
constexpr auto kSorted = sortedBuilt();

constexpr bool builtNamesDocumented() {
  for (const Built& b : kBuilt)
    if (orderOf(b.name) == kExportCapacity) return false;
  for (std::uint32_t i = 1; i < kBuiltCount; ++i)
    if (kSorted[i - 1].name == kSorted[i].name) return false;
  return true;
}
static_assert(builtNamesDocumented(), "every export is a documented export name, once");

constexpr void putText(Image& im, std::uint32_t at, std::string_view text, std::uint32_t width) {
  for (std::uint32_t i = 0; i < width; ++i) im[at + i] = i < text.size() ? text[i] : ' ';
}
constexpr void putUpper(Image& im, std::uint32_t at, std::string_view text, std::uint32_t width) {
  for (std::uint32_t i = 0; i < width; ++i) {
    im[at + i] = static_cast<std::uint8_t>(upperCase(i < text.size() ? text[i] : ' '));
  }
}
constexpr void putWord(Image& im, std::uint32_t at, std::uint32_t v) {
  storeWord(im.data() + at, v);
}

// One record of the tag chain; returns the offset of the next record.
constexpr std::uint32_t putTag(Image& im, std::uint32_t at, std::string_view tag,
                               std::uint32_t length, bool last) {
  const std::uint32_t next = (at + 16 + length + 7) / 8 * 8;
  putWord(im, at, last ? 0 : next);
  putText(im, at + 4, tag, 8);
  putWord(im, at + 12, length);
  return next;
}

constexpr std::string_view kCopyright =
    "GDTCORE1 three-dimensional tolerancing module. Copyright the makers of the host system. "
    "All rights reserved. Not to be copied without written leave.";
static_assert(kCopyright.size() <= 160);

// An 8-byte product identifier, carried and never read.
constexpr std::array<std::uint8_t, 8> kProductId = {0x47, 0x44, 0x54, 0x01, 0x00, 0x00, 0x00, 0x01};

struct ProviderFields {
  std::string_view loadList;  // 16
  std::string_view release;   // 8
  std::string_view module;    // 8
};
constexpr ProviderFields providerFields(imp::Provider p) {
  switch (p) {
    case imp::Provider::Host: return {"HOSTBASE", "R01", "HOSTCORE"};
    case imp::Provider::HostUpdate: return {"HOSTBASE", "R01", "HOSTUPDT"};
    case imp::Provider::Sibling: return {"GDTLOAD2", "R01", "GDTCORE2"};
  }
  return {};
}

inline void tagChainMisplaced() {}  // not constexpr: reaching it fails the build

consteval Image buildImage() {
  Image im{};
  constexpr std::string_view date = GDT_BUILD_DATE, time = GDT_BUILD_TIME, stamp = GDT_BUILD_STAMP;
  static_assert(date.size() == 8 && time.size() == 8 && stamp.size() == 17);
  putText(im, kVersionRecord, date, 8);
  putText(im, kVersionRecord + 8, time, 8);
  im[kVersionRecord + 16] = 2;
  putWord(im, kBinderPointer, kBinderRecord);

  putTag(im, kBinderRecord, "BINDER  ", kBinderValueLength, false);
  putWord(im, kBinderRecord, kTagChain);
  putWord(im, kBinderValue, kBinderFlagWord);
  putWord(im, kImportCountPointer, kImportCountWord);
  putWord(im, kExportTablePointer, kExportTable);

  putWord(im, kExportTable, kBuiltCount);
  for (std::uint32_t i = 0; i < kBuiltCount; ++i) {
    const std::uint32_t at = kExportTable + 4 + i * kExportEntrySize;
    putText(im, at, kSorted[i].name, 8);
    putWord(im, at + 8, i);  // index into native.exports
  }
  putWord(im, kImportCountWord, kImportCount);

  std::uint32_t at = kTagChain;
  const std::uint32_t stampAt = at;
  at = putTag(im, at, "TIMSTAMP", 17, false);
  putText(im, stampAt + 16, stamp, 17);
  for (std::string_view tag : {std::string_view{"LOGINAME"}, std::string_view{"MDFNAME "}}) {
    putText(im, at + 16, "GDTCORE1", 8);
    at = putTag(im, at, tag, 8, false);
  }
  putText(im, at + 16, "GDTLOAD1", 8);
  at = putTag(im, at, "LOADNAME", 8, false);
  for (std::uint32_t i = 0; i < 8; ++i) im[at + 16 + i] = kProductId[i];
  at = putTag(im, at, "PRODNAME", 8, false);
  putText(im, at + 16, kCopyright, 160);
  at = putTag(im, at, "COPYRIGH", 160, true);
  if (at != kImportRecords) tagChainMisplaced();

  for (std::uint32_t i = 0; i < kImportCount; ++i) {
    const std::uint32_t r = importRecordOffset(i);
    const imp::ImportName& n = imp::kImports[i];
    const ProviderFields f = providerFields(n.provider);
    putWord(im, r + kRecCell, kZeroCell);
    putWord(im, r + kRecKind, 2);
    putUpper(im, r + kRecName, n.name, 8);
    putText(im, r + kRecLoadList, f.loadList, 16);
    putText(im, r + kRecRelease, f.release, 8);
    putText(im, r + kRecModule, f.module, 8);
    putText(im, r + 48, "", 7);
    im[r + kRecFlag] = 'A';
    putText(im, r + 56, "", 5);
  }
  return im;
}

consteval std::array<const void*, kExportCapacity> buildExports() {
  std::array<const void*, kExportCapacity> e{};
  for (std::uint32_t i = 0; i < kBuiltCount; ++i) e[i] = kSorted[i].entry;
  return e;
}

}  // namespace
}  // namespace gdt::desc

// The descriptor. Constant-initialised: loading the module runs none of its code.
extern "C" {
__attribute__((visibility("default"))) constinit gdt::desc::Descriptor zorhead = {
    gdt::desc::buildImage(), {{}, nullptr, {}, {}, gdt::desc::buildExports()}};

// The module's own data areas, zero at load.
__attribute__((visibility("default"))) constinit std::uint8_t pic[gdt::desc::kPicSize] = {};
__attribute__((visibility("default"))) constinit std::uint8_t t3gcvxr[gdt::desc::kCvxrSize] = {};
// ascoerr is the parameter area handed to guepar; its reals lie at +0.
alignas(8) __attribute__((
    visibility("default"))) constinit std::uint8_t ascoerr[gdt::desc::kAscoerrSize] = {};
}

// The module reaches its descriptor through a hidden alias: a direct reference that no other
// object's `zorhead` can interpose.
extern "C" __attribute__((alias("zorhead"), visibility("hidden")))
gdt::desc::Descriptor gdt_own_descriptor;
extern "C" __attribute__((alias("ascoerr"), visibility("hidden")))
std::uint8_t gdt_own_ascoerr[gdt::desc::kAscoerrSize];

namespace gdt::imp {
desc::Descriptor& descriptor() { return gdt_own_descriptor; }
std::uint8_t* errorParameterArea() { return gdt_own_ascoerr; }
}  // namespace gdt::imp
