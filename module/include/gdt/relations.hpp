// The numbered relations: link classes, marks and data records, one number space.
//
// A mark and a data record of the same number on one element are one flag: setting mark N
// defines record N, and a record N reads as mark N set. Numbers derived from a SatelliteNumber
// N: the record N on the owner, links -N (owner to each drafting element) and +N (back), and
// N x 1000 (owner to the geometry of datum target N).
#pragma once

#include <cstdint>

namespace gdt::rel {

// Links.
// annotation -> plane; association -> elements
inline constexpr std::int32_t kLinkPlain = 0;
inline constexpr std::int32_t kLinkExternal1 = 1;  // made outside the module
inline constexpr std::int32_t kLinkExternal2 = 2;  // made outside the module
// constructed element <-> its display geometry
inline constexpr std::int32_t kLinkCompanion = 10;
inline constexpr std::int32_t kLinkGroupAttached = 14;  // base annotation -> attached annotation
inline constexpr std::int32_t kLinkGroupBase = 15;      // attached annotation -> its base
// thread or constructed element -> where it hangs
inline constexpr std::int32_t kLinkAttachedUnder = 28;
// one datum/box frame annotation -> the next
inline constexpr std::int32_t kLinkNextFrame = 37;
inline constexpr std::int32_t kLinkPartnerToSatellite = 88;
inline constexpr std::int32_t kLinkSatelliteToPartner = 89;
inline constexpr std::int32_t kLinkZoneFirstPoint = 100;
inline constexpr std::int32_t kLinkZoneSecondPoint = 101;
// satellite <-> projected-zone graphic; older annotation layout
inline constexpr std::int32_t kLinkSatelliteZone = 102;
inline constexpr std::int32_t kLinkZoneElement = 103;
inline constexpr std::int32_t kLinkPairElement = 104;
inline constexpr std::int32_t kLinkReusableBt = 109;   // satellite of GT3WBT <-> its partner
inline constexpr std::int32_t kLinkReplacement = 112;  // old reference element <-> new one
// main annotation <-> additional-text annotation
inline constexpr std::int32_t kLinkAdditionalText = 115;
inline constexpr std::int32_t kLinkThread = 119;
inline constexpr std::int32_t kLinkMarkerPair = 120;
inline constexpr std::int32_t kLinkThreadRing = 121;
inline constexpr std::int32_t kLinkNameLabel = 126;  // element with a name label <-> the label
inline constexpr std::int32_t kLinkCopiedText = 201;
inline constexpr std::int32_t kLinkRebuild = 16001;
// set <-> constructed element and its display
inline constexpr std::int32_t kLinkConstructed = 46001;
inline constexpr std::int32_t kLinkZonePartDrafting = -1401;
inline constexpr std::int32_t kIdentifierFirst = 401;  // identifier records and links: 401 ..
inline constexpr std::int32_t kIdentifierEnd = 16000;  // .. below 16000

// Marks.
inline constexpr std::int32_t kMarkLeader = 1;
inline constexpr std::int32_t kMarkDistanceRule11 = 11;
inline constexpr std::int32_t kMarkDistanceRule12 = 12;
inline constexpr std::int32_t kMarkUpdated = 29;
inline constexpr std::int32_t kMarkDisplay104 = 104;
inline constexpr std::int32_t kMarkReusableAt = 108;  // type-3 satellite reusable by GT3WAT
inline constexpr std::int32_t kMarkReusableBt = 109;  // type-3 satellite reusable by GT3WBT
// association built on a constructed element
inline constexpr std::int32_t kMarkHasConstructed = 109;
inline constexpr std::int32_t kMarkRelatedPlane = 111;
inline constexpr std::int32_t kMarkReplacement = 112;
inline constexpr std::int32_t kMarkDatumTarget = 113;  // datum-target geometry
inline constexpr std::int32_t kMarkSecondary = 115;    // secondary (additional-text) annotation
inline constexpr std::int32_t kMarkAdditionalText = 116;
inline constexpr std::int32_t kMarkPlaneSet = 117;
inline constexpr std::int32_t kMarkKindAsFrame = 118;
// a circle or arc whose crossings give leaders radial lines towards its centre
inline constexpr std::int32_t kMarkRadialOther = 122;
inline constexpr std::int32_t kMarkRadial = 123;
inline constexpr std::int32_t kMarkSelectedFace = 129;
inline constexpr std::int32_t kMarkValued130 = 130;
inline constexpr std::int32_t kMarkValued131 = 131;
inline constexpr std::int32_t kMarkUpdating = 133;

// Data records (several are also marks of the same number).
// on a satellite: the leader offset; on an annotation: its 2D position
inline constexpr std::int32_t kRecordLeaderOffset = 1;
inline constexpr std::int32_t kRecordName = 2;          // name record: 2 integers, 5 texts
inline constexpr std::int32_t kRecordOwnerFlag92 = 92;  // tested by the satellite iterators
inline constexpr std::int32_t kRecordUpdate93 = 93;
// dimension annotation showing a size tolerance
inline constexpr std::int32_t kRecordDimension = 94;
inline constexpr std::int32_t kRecordUpdate95 = 95;
inline constexpr std::int32_t kRecordRegenerated = 96;
inline constexpr std::int32_t kRecordUpdate99 = 99;
inline constexpr std::int32_t kRecordZonePart = 103;
inline constexpr std::int32_t kRecordPair = 104;
inline constexpr std::int32_t kRecordNoGroup = 106;  // annotation that takes no part in groups
inline constexpr std::int32_t kRecordZoneDisplay = 114;
inline constexpr std::int32_t kRecordThreadFirst = 122;
inline constexpr std::int32_t kRecordThreadSecond = 123;
inline constexpr std::int32_t kRecordThreadOther = 124;
inline constexpr std::int32_t kRecordNameLabel = 125;  // name-label pair: side, two offsets
inline constexpr std::int32_t kRecordZoneDisplay2 = 128;
inline constexpr std::int32_t kRecordFrameText = 132;
inline constexpr std::int32_t kRecordFreeText = 150;
inline constexpr std::int32_t kRecordConstructedFirst = 250;  // ConstructedKind 250 .. 257
inline constexpr std::int32_t kRecordConstructedLast = 257;

// Numbers derived from a SatelliteNumber.
[[nodiscard]] constexpr std::int32_t ownerToDrafting(std::int32_t n) { return -n; }
[[nodiscard]] constexpr std::int32_t draftingToOwner(std::int32_t n) { return n; }
[[nodiscard]] constexpr std::int32_t targetGeometry(std::int32_t n) { return n * 1000; }

}  // namespace gdt::rel

namespace gdt {

// LinkState words and the attach option.
inline constexpr char kStateUpdate[] = "UPDATE  ";
inline constexpr char kStateDesync[] = "DESYNC  ";
inline constexpr char kStateRepoint[] = "JELREF  ";   // re-point the link to the value
inline constexpr char kStateNewClass[] = "INFUSR  ";  // give the link the value as its class
inline constexpr char kOptionNoErase[] = "NOERASE ";

}  // namespace gdt
