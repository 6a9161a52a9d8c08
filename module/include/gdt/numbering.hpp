// Tolerance numbering and owner data: SatelliteNumber ranges, datum-target slots, owner counters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gdt {

// AssociationKind: the host subtype of a TolerancingElement.
namespace kind {
inline constexpr std::int32_t kSing = 1;
inline constexpr std::int32_t kPatt = 3;
inline constexpr std::int32_t kProf = 4;
inline constexpr std::int32_t kTtrs = 20;
inline constexpr std::int32_t kTtr1 = 21;
inline constexpr std::int32_t kTtr2 = 22;
inline constexpr std::int32_t kTtr3 = 23;
}  // namespace kind

// The ToleranceSatellite as the writer creates it: name, name length, kind constant.
inline constexpr std::string_view kSatelliteName = "TOLERANC.SAT";
inline constexpr std::int32_t kSatelliteNameLength = 12;
inline constexpr std::int32_t kSatelliteKind = 2;
inline constexpr std::int32_t kSatelliteNameCapacity = 254;
inline constexpr std::int32_t kFirstSatelliteNumber = 801;  // valid numbers are above 800

// The record types of a ToleranceRecord.
inline constexpr std::int32_t kTypeDatum = 1;  // the datum family: datums, frames, targets
inline constexpr std::int32_t kTypeForm = 2;   // subtypes 1 to 7, no datum references
inline constexpr std::int32_t kTypeSize = 3;
inline constexpr std::int32_t kTypeLocation = 4;  // subtypes 1 to 10, with datum references
inline constexpr std::int32_t kTypeFreeText = 5;
inline constexpr std::int32_t kTypeLabelSet = 6;

// SatelliteNumber ranges by record type: a type's c-th record (c from 0) has base + 10c.
inline constexpr std::int32_t kBaseType6 = 801;
inline constexpr std::int32_t kBaseDatum = 1001;  // datum family 1001 .. 1200
inline constexpr std::int32_t kLastDatum = 1200;
inline constexpr std::int32_t kBaseType2 = 1201;
inline constexpr std::int32_t kBaseType3 = 1401;
inline constexpr std::int32_t kBaseType4 = 1601;
inline constexpr std::int32_t kBaseType5 = 1801;
inline constexpr std::int32_t kNumberStep = 10;
inline constexpr std::int32_t kMaxRecordsOfAType = 20;

// Datum numbers and the datum-target slots on the three bases.
inline constexpr std::int32_t kDatumSubtype12 = 1061;
inline constexpr std::int32_t kDatumSubtype13 = 1121;
inline constexpr std::int32_t kDatumOther = 1181;
inline constexpr std::int32_t kMaxTargets = 50;

// Whether n is base + 10c for a c from 0 to 19.
[[nodiscard]] constexpr bool inSlots(std::int32_t n, std::int32_t base) {
  return n >= base && n < base + kMaxRecordsOfAType * kNumberStep && (n - base) % kNumberStep == 0;
}

// The record type a SatelliteNumber belongs to: 801 + 10c is type 6, 1001 to 1200 the datum
// family (numbers between its slots included), 1201 + 10c to 1801 + 10c types 2 to 5, c from 0
// to 19. 0 for every other number.
[[nodiscard]] constexpr std::int32_t recordTypeOf(std::int32_t n) {
  if (inSlots(n, kBaseType6)) return 6;
  if (n >= kBaseDatum && n <= kLastDatum) return 1;
  if (inSlots(n, kBaseType2)) return 2;
  if (inSlots(n, kBaseType3)) return 3;
  if (inSlots(n, kBaseType4)) return 4;
  if (inSlots(n, kBaseType5)) return 5;
  return 0;
}

// The number of the c-th record (c from 0 to 19) of a type 2 to 6; 0 for any other type or c.
// Datum numbers are the datum family's own (kBaseDatum, targetNumber).
[[nodiscard]] constexpr std::int32_t numberOf(std::int32_t type, std::int32_t c) {
  if (c < 0 || c >= kMaxRecordsOfAType) return 0;
  switch (type) {
    case 2: return kBaseType2 + kNumberStep * c;
    case 3: return kBaseType3 + kNumberStep * c;
    case 4: return kBaseType4 + kNumberStep * c;
    case 5: return kBaseType5 + kNumberStep * c;
    case 6: return kBaseType6 + kNumberStep * c;
    default: return 0;
  }
}

// DatumTargetSlot: target j (1..50) of subtype 111, 112 or 113 has the number base + j.
[[nodiscard]] constexpr std::int32_t targetBase(std::int32_t subtype) {
  switch (subtype) {
    case 111: return kBaseDatum;
    case 112: return kDatumSubtype12;
    case 113: return kDatumSubtype13;
    default: return 0;
  }
}
[[nodiscard]] constexpr std::int32_t targetNumber(std::int32_t subtype, std::int32_t j) {
  return targetBase(subtype) + j;
}
// The datum-target subtype of a number (111, 112, 113), or 0 when it is no target slot.
[[nodiscard]] constexpr std::int32_t targetSubtypeOf(std::int32_t n) {
  for (std::int32_t s = 111; s <= 113; ++s)
    if (n > targetBase(s) && n <= targetBase(s) + kMaxTargets) return s;
  return 0;
}

// OwnerCounters as the sibling module keeps them for a TolerancingElement.
struct OwnerCounters {
  std::int32_t classWord = 0;            // X: its magnitude M and its sign matter
  std::int32_t relation = 0;             // relation word (220, 222, 223 tested; or -1)
  std::array<std::int32_t, 6> detail{};  // handed back unchanged by every writer
  std::array<std::int32_t, 7> counts{};  // counts(0) total, counts(t) per record type
};

// TargetOwnerCondition: a SING owner whose class word has magnitude 6 or 7.
[[nodiscard]] constexpr bool targetOwnerCondition(std::int32_t associationKind,
                                                  std::int32_t classWord) {
  const std::int32_t m = classWord < 0 ? -classWord : classWord;
  return associationKind == kind::kSing && (m == 6 || m == 7);
}

// VersionLevel: 1 to 7, kept by the sibling module per owner.
inline constexpr std::int32_t kVersionLowest = 1;
inline constexpr std::int32_t kVersionHighest = 7;

// The valid (type, subtype) pairs of a ToleranceRecord.
[[nodiscard]] constexpr bool validPair(std::int32_t type, std::int32_t subtype) {
  switch (type) {
    case 1:
      return subtype == 1 || subtype == 2 || (subtype >= 11 && subtype <= 13) ||
             (subtype >= 111 && subtype <= 113);
    case 2: return subtype >= 1 && subtype <= 7;
    case 3: return subtype == 1 || subtype == 2 || subtype == 3 || subtype == 5;
    case 4: return subtype >= 1 && subtype <= 10;
    case 5:
    case 6: return true;
    default: return false;
  }
}

// The stored ToleranceRecord: the data record under a SatelliteNumber holds at most this much
// (no single-precision reals).
inline constexpr std::size_t kStoredInts = 5;
inline constexpr std::size_t kStoredReals = 3;
inline constexpr std::size_t kStoredTexts = 24;

// The reader's buffers: a ToleranceRecord holds at most this much.
inline constexpr std::int32_t kRecordInts = 6;
inline constexpr std::int32_t kRecordReals = 3;
inline constexpr std::int32_t kRecordTexts = 24;

}  // namespace gdt
