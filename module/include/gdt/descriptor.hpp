// Layout of the module descriptor `zorhead`, shared by the module and the host's binder.
//
// The descriptor is one contiguous object: a big-endian byte image laid out as the host's
// binder expects it, followed by a native area in native byte order.
//
//   image (kImageSize bytes, big-endian words, blank-padded texts)
//     +0     head cell, 10 zero bytes
//     +12    VersionRecord: date "YYYY.DDD", time "HH.MM.SS", byte 2, three zero bytes
//     +32    offset of the BINDER record (36)
//     +36    BINDER record: next 3312, tag "BINDER  ", value length 3256
//     +52    word 0x20000000; +56 two zero words
//     +64    offset of the import count (3300); +68 offset of the export table (96)
//     +72    zero
//     +76    resolver cell: 0 until the host binds; then the offset of the native resolver slot
//     +80    three zero words
//     +92    zero cell: the word every unresolved import record names (it holds 0)
//     +96    export count, then kExportCapacity entries of 16 bytes (name, routine index, 0)
//     +3300  import count; +3304 zero word; +3308 zero fill
//     +3312  tag chain: TIMSTAMP, LOGINAME, MDFNAME, LOADNAME, PRODNAME, COPYRIGH
//     +3624  import records, 64 bytes each
//   native area (at kImageSize, 8-byte aligned)
//     cells[kImportCount]      resolved routine addresses, null until resolved
//     resolver                 the host's BinderResolver
//     areas[kAreaCount]        the host's shared data areas, filled by the binder
//     extents[kAreaCount]      the size in bytes of each area, filled by the binder
//     exports[kExportCapacity] the exported routines (pointers to typed entries)
//
// Adaptation of the 32-bit address fields to a 64-bit process:
//   - every "address" in the image is an offset from the head cell (+32, +64, +68, the tag
//     chain's next-record words, and an import record's +0 word);
//   - an export entry's routine word is an index into native.exports;
//   - an import record's +0 word is 92 (the zero cell) while unresolved; once resolved it is
//     the offset of its cell in native.cells, which lies outside the image;
//   - the resolver cell +76 holds the offset of native.resolver once the host has stored its
//     resolver there (nothing ever reads 8 bytes at +76 or +92).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gdt::desc {

inline constexpr std::uint32_t kImportCount = 505;
inline constexpr std::uint32_t kHostImportCount = 343;
inline constexpr std::uint32_t kSiblingImportCount = 162;
inline constexpr std::uint32_t kExportCapacity = 200;
inline constexpr std::uint32_t kImportRecordSize = 64;

inline constexpr std::uint32_t kVersionRecord = 12;
inline constexpr std::uint32_t kBinderPointer = 32;
inline constexpr std::uint32_t kBinderRecord = 36;
inline constexpr std::uint32_t kBinderValue = 52;
inline constexpr std::uint32_t kBinderValueLength = 3256;
inline constexpr std::uint32_t kBinderFlagWord = 0x20000000;
inline constexpr std::uint32_t kImportCountPointer = 64;
inline constexpr std::uint32_t kExportTablePointer = 68;
inline constexpr std::uint32_t kResolverCell = 76;
inline constexpr std::uint32_t kZeroCell = 92;
inline constexpr std::uint32_t kExportTable = 96;
inline constexpr std::uint32_t kExportEntrySize = 16;
inline constexpr std::uint32_t kImportCountWord = 3300;
inline constexpr std::uint32_t kTagChain = 3312;
inline constexpr std::uint32_t kImportRecords = 3624;
inline constexpr std::uint32_t kImageSize = kImportRecords + kImportCount * kImportRecordSize;

// Offsets within an import record.
inline constexpr std::uint32_t kRecCell = 0;
inline constexpr std::uint32_t kRecKind = 4;
inline constexpr std::uint32_t kRecName = 8;
inline constexpr std::uint32_t kRecLoadList = 16;
inline constexpr std::uint32_t kRecRelease = 32;
inline constexpr std::uint32_t kRecModule = 40;
inline constexpr std::uint32_t kRecFlag = 55;  // "A"

// The host's shared data areas, bound by name, in the order of native.areas.
enum class Area : std::uint8_t { gmacer, ensor, decalv, decale, data, dynar, ges };
inline constexpr std::uint32_t kAreaCount = 7;
inline constexpr std::array<std::string_view, kAreaCount> kAreaNames = {
    "gmacer", "ensor", "decalv", "decale", "data", "dynar", "ges"};
inline constexpr std::array<std::uint32_t, kAreaCount> kAreaSizes = {648, 40960, 16,  112,
                                                                     28,  8,     1104};

// The sizes of the module's own exported data areas.
inline constexpr std::uint32_t kPicSize = 76;
inline constexpr std::uint32_t kCvxrSize = 588;
inline constexpr std::uint32_t kAscoerrSize = 564;

using AnyRoutine = void (*)();
using BinderResolver = void (*)(void* importRecord);

// An exported routine as the native export table holds it: its typed address.
template <class Sig>
struct TypedEntry {
  Sig* fn;
};

struct NativeArea {
  std::array<AnyRoutine, kImportCount> cells;
  BinderResolver resolver;
  std::array<void*, kAreaCount> areas;
  std::array<std::size_t, kAreaCount> extents;       // bytes from each base; 0 while unbound
  std::array<const void*, kExportCapacity> exports;  // each a TypedEntry<signature of that export>
};

using Image = std::array<std::uint8_t, kImageSize>;

struct Descriptor {
  Image image;
  NativeArea native;
};

static_assert(kImageSize % 8 == 0);
inline constexpr std::uint32_t kNativeArea = kImageSize;
inline constexpr std::uint32_t kCellsOffset = kNativeArea + offsetof(NativeArea, cells);
inline constexpr std::uint32_t kResolverSlotOffset = kNativeArea + offsetof(NativeArea, resolver);

[[nodiscard]] constexpr std::uint32_t importRecordOffset(std::uint32_t index) {
  return kImportRecords + index * kImportRecordSize;
}
[[nodiscard]] constexpr std::uint32_t cellOffset(std::uint32_t index) {
  return kCellsOffset + index * static_cast<std::uint32_t>(sizeof(AnyRoutine));
}

[[nodiscard]] constexpr std::uint32_t loadWord(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}
constexpr void storeWord(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace gdt::desc
