// Zone type codes: the ZoneTypeCode of a tolerance or of a feature pair (gt3xtz, gt3xt1), whether
// a tolerance zone has a direction (gt3qzp), and the direction of its width (gt3xzp).
#include <array>
#include <cstdint>

#include "host/frame_split.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/view_frame.hpp"
#include "host/stubs.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

constexpr std::int32_t kViewOfElement = 1;    // gytudb: the view that carries the element
constexpr std::int32_t kValueSecondAxis = 2;  // mark 131: the zone width runs along the second axis
constexpr double kQuarterTurn = 90.0;

constexpr std::int32_t kClassSpherical = 1, kClassPlanar = 2, kClassCylindrical = 3;
constexpr std::int32_t kCasePattern = 3;  // FeatureCase of a pattern: its first item decides

// Zones of the type-2 records by subtype (1..7), of the size tolerances, and the fixed ones.
constexpr std::array<std::int32_t, 7> kType2Zones{4, 9, 3, 8, 5, 10, 7};
constexpr std::int32_t kType2ModifierOfZone7 = 2;  // record integer 1 (the ModifierCode)
constexpr std::int32_t kZoneModified = 7;
constexpr std::int32_t kZoneSecondary = 4;
constexpr std::int32_t kZoneSize = 20, kZoneSizeSubtype2 = 21;
constexpr std::int32_t kZonePairPlanar = 9, kZonePairCylindrical = 7;

// Type-4 subtypes 9 and 10: a zone by whether the owner's FeatureCode is one of two codes.
struct CodedSubtype {
  std::int32_t subtype, named, other;
};
constexpr std::array<CodedSubtype, 2> kCodedSubtypes{{{9, 13, 8}, {10, 12, 3}}};
constexpr std::array<std::int32_t, 2> kNamedCodes{233, 253};

// The type-4 table: a zone for each (FeatureCode, FeatureClass) it holds, in increasing order.
// `unflagged` is the zone gt3xt1 gives that pair when its variant flag is not 1 (0: the same).
struct ZoneRow {
  std::int16_t code;
  std::int8_t featureClass;
  std::int8_t zone;
  std::int8_t unflagged = 0;
};
constexpr auto kZoneTable = std::to_array<ZoneRow>({
    {110, 1, 1},  {111, 1, 11}, {120, 1, 1},  {120, 2, 9},     {121, 1, 1},  {121, 2, 9},
    {130, 1, 1},  {130, 3, 4},  {131, 1, 2},  {131, 3, 7},     {150, 1, 2},  {150, 5, 5},
    {151, 1, 11}, {151, 5, 10}, {160, 1, 2},  {160, 6, 10},    {170, 1, 11}, {170, 7, 10},
    {220, 2, 9},  {221, 2, 9},  {222, 2, 9},  {223, 2, 9},     {230, 2, 9},  {230, 3, 4},
    {231, 2, 9},  {231, 3, 4},  {232, 2, 9},  {232, 3, 4},     {233, 2, 9},  {233, 3, 7},
    {250, 2, 9},  {250, 5, 5},  {253, 2, 9},  {253, 5, 10},    {260, 2, 9},  {260, 6, 10},
    {262, 2, 9},  {262, 6, 10}, {263, 2, 9},  {263, 6, 10},    {270, 2, 9},  {270, 7, 10},
    {330, 3, 7},  {331, 3, 7},  {332, 3, 7},  {333, 3, 7},     {334, 3, 7},  {335, 3, 7},
    {350, 3, 7},  {350, 5, 10}, {351, 3, 7},  {351, 5, 7},     {352, 3, 7},  {352, 5, 7},
    {360, 3, 7},  {360, 6, 10}, {362, 3, 7},  {362, 6, 10},    {370, 3, 7},  {370, 7, 10},
    {550, 5, 10}, {551, 5, 10}, {552, 5, 10}, {560, 5, 10, 7}, {560, 6, 10}, {570, 5, 10},
    {570, 7, 10}, {660, 6, 10}, {662, 6, 10}, {670, 6, 10},    {670, 7, 10}, {770, 7, 10},
});

constexpr bool strictlyIncreasing() {
  for (std::size_t i = 1; i < kZoneTable.size(); ++i) {
    const ZoneRow& a = kZoneTable[i - 1];
    const ZoneRow& b = kZoneTable[i];
    if (a.code > b.code || (a.code == b.code && a.featureClass >= b.featureClass)) return false;
  }
  return true;
}
static_assert(strictlyIncreasing(), "one row per pair, in order");

// The row of a pair, null when the table does not hold it.
constexpr const ZoneRow* zoneRow(std::int32_t code, std::int32_t featureClass) {
  for (const ZoneRow& row : kZoneTable)
    if (row.code == code && row.featureClass == featureClass) return &row;
  return nullptr;
}

// Item 1 of an element's PointedSet (0 when it is empty), the list freed.
int firstItem(Frame& f, const Model& model, Element e, Element& first) {
  std::array<Element, 1> items{};
  if (records::firstPointed(f, model, e, items)) return kFailed;
  first = items[0];
  return kGoOn;
}

// The zone of a type-4 record from the classification of its owner and of the owner's first
// pointed element (of that element's own first one when it is a pair).
int type4Zone(Frame& f, const Model& model, const records::WholeRecord& r, std::int32_t& zone,
              std::int32_t& secondary) {
  Classification owner;
  if (records::classify(f, model, r.owner, owner)) return f.fail();
  const bool named = owner.featureCode == kNamedCodes[0] || owner.featureCode == kNamedCodes[1];
  for (const CodedSubtype& s : kCodedSubtypes)
    if (r.subtype == s.subtype) {
      zone = named ? s.named : s.other;
      return f.done();
    }
  const bool noFurtherValue = records::recordInt(r, 3) == 0;
  Element e = 0;
  Classification toleranced;
  if (firstItem(f, model, r.owner, e) || records::classify(f, model, e, toleranced))
    return f.fail();
  if (toleranced.featureCase == kCasePattern) {
    Element inner = 0;
    Classification first;
    if (firstItem(f, model, e, inner) || records::classify(f, model, inner, first)) return f.fail();
    if (first.featureClass == kClassPlanar) {
      zone = kZonePairPlanar;
      return f.done();
    }
    if (first.featureClass == kClassCylindrical) {
      zone = kZonePairCylindrical;
      if (noFurtherValue) secondary = kZoneSecondary;
      return f.done();
    }
  }
  if (noFurtherValue) secondary = kZoneSecondary;
  const ZoneRow* row = zoneRow(owner.featureCode, toleranced.featureClass);
  if (!row) return f.raise(code::kBadArgument);
  zone = row->zone;
  return f.done();
}

// The pair gt3xt1 is given.
struct FeaturePair {
  std::int32_t code, variant, featureClass;
};
constexpr std::int32_t kVariantFlagged = 1;

// gt3xtz and gt3xt1: the zone of a tolerance (with its secondary zone), or of a given pair.
int zoneType(Spec s, const Model* model, const Element* tolerance, const FeaturePair* pair,
             std::int32_t& zone, std::int32_t* secondary, std::int32_t& err) {
  Frame f(s, err);
  zone = 0;
  if (secondary) *secondary = 0;
  if (pair) {
    const ZoneRow* row = zoneRow(pair->code, pair->featureClass);
    if (!row) return f.raise(code::kBadArgument);
    zone = pair->variant != kVariantFlagged && row->unflagged != 0 ? row->unflagged : row->zone;
    return f.done();
  }
  records::WholeRecord r;
  if (r.read(*model, *tolerance, f.status)) return f.fail();
  switch (r.type) {
    case kTypeSize: zone = r.subtype == 2 ? kZoneSizeSubtype2 : kZoneSize; return f.done();
    case kTypeForm: {
      if (r.subtype < 1 || r.subtype > static_cast<std::int32_t>(kType2Zones.size()))
        return f.raise(code::kBadArgument);
      const std::int32_t tableZone = kType2Zones[static_cast<std::size_t>(r.subtype - 1)];
      zone = tableZone;
      if (r.subtype == 1 && records::recordInt(r, 1) == kType2ModifierOfZone7) {
        zone = kZoneModified;
        if (records::recordInt(r, 2) == 0) *secondary = tableZone;
      }
      return f.done();
    }
    case kTypeLocation: return type4Zone(f, *model, r, zone, *secondary);
    default:
      // The datum family, free texts and label sets have no toleranced zone.
      return f.done();
  }
}

}  // namespace

// The ZoneTypeCode of tolerance S and its secondary zone (0 or 4, or a type-2 table value). A
// type-4 tolerance whose (FeatureCode, FeatureClass) the table does not hold is refused with
// 18151; the zones keep what was set before the refusal.
int gt3xtz(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& zone,
           std::int32_t& secondary, std::int32_t& err) {
  return zoneType(spec("gt3xtz"), &model, &satellite, nullptr, zone, &secondary, err);
}

// The ZoneTypeCode the type-4 table gives a FeatureCode and FeatureClass; the variant flag
// chooses between the two zones of (560, 5). A pair the table does not hold is refused with 18151.
int gt3xt1(const std::int32_t& featureCode, const std::int32_t& variant,
           const std::int32_t& featureClass, std::int32_t& zone, std::int32_t& err) {
  const FeaturePair pair{featureCode, variant, featureClass};
  return zoneType(spec("gt3xt1"), nullptr, nullptr, &pair, zone, nullptr, err);
}

// 1 when the zone of a tolerance has a direction, from its type, subtype, record integer count,
// switch integer (record integer 2 of a type-2 record, 3 of a type-4 one) and the FeatureClass of
// its toleranced feature. Never fails.
int gt3qzp(const std::int32_t& type, const std::int32_t& subtype, const std::int32_t& nInt,
           const std::int32_t& switchInt, const std::int32_t& featureClass, std::int32_t& answer,
           std::int32_t& err) {
  Frame f(spec("gt3qzp"), err);
  bool directed = false;
  if (type == kTypeLocation) {
    directed = nInt < 3 || switchInt == 0 || subtype == 7;
  } else if (type == kTypeForm) {
    directed = (nInt >= 2 && switchInt == 0) || subtype == 5 ||
               (subtype == 1 && featureClass == kClassPlanar) ||
               (subtype == 3 && featureClass == kClassSpherical);
  }
  answer = directed ? 1 : 0;
  return f.done();
}

// The direction of the zone width of tolerance S: code 0 (no direction), 1 (the plane element of
// its main annotation alone) or 2 (also a direction: an axis of the view frame of the main
// annotation, the second one, with the angle 90, when mark 131 of value 2 sets it and the owner's
// axis stands on the plane). A tolerance without a main annotation gives no direction.
int gt3xzp(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& code,
           std::int32_t& plane, double& angle, double* direction, std::int32_t& err) {
  Frame f(spec("gt3xzp"), err);
  code = 0;
  plane = 0;
  angle = 0.0;
  for (std::size_t i = 0; i < 3; ++i) direction[i] = 0.0;
  if (f.selectPool()) return f.fail();
  records::WholeRecord r;
  if (r.read(model, satellite, f.status)) return f.fail();
  Classification owner;
  if (records::classify(f, model, r.owner, owner)) return f.fail();
  const std::int32_t switchInt = records::switchInteger(r);
  std::int32_t directed = 0;
  if (gt3qzp(r.type, r.subtype, r.nInt, switchInt, owner.featureClass, directed, f.status))
    return f.fail();
  if (directed == 0) return f.done();

  const bool inPlane =
      (r.type == kTypeLocation && r.subtype == 7) ||
      (r.type == kTypeForm &&
       (r.subtype == 5 || (r.subtype == 3 && owner.featureClass == kClassSpherical) ||
        (r.subtype == 1 && owner.featureClass == kClassPlanar)));
  const std::int32_t directionCode = inPlane ? 1 : 2;

  Element main = 0, planeElement = 0;
  if (gt3rg1(model, satellite, main, f.status)) return f.fail();
  if (main != 0) {
    const std::int32_t cls = rel::kLinkPlain, start = 0, one = 1;
    LinkId link = 0;
    if (t3grcsa(model, main, cls, start, one, &planeElement, &link, f.status)) return f.fail();
  }
  if (directionCode == 1) {
    code = directionCode;
    plane = planeElement;
    return f.done();
  }

  bool secondAxis = false;
  std::int32_t marked = 0, value = 0;
  const std::int32_t mark = rel::kMarkValued131;
  if (t3grm1(model, satellite, mark, marked, value, f.status)) return f.fail();
  if (marked == 1 && value == kValueSecondAxis) {
    const Element noTolerance = 0;
    Element standsOn = 0;
    std::int32_t answer = 0;
    if (t3gqzpc(model, noTolerance, r.owner, planeElement, standsOn, answer, f.status))
      return f.fail();
    secondAxis = answer == 1;
  }

  std::array<double, 3> axis{};
  if (main != 0) {
    ViewAxisFrame frame;
    std::int32_t word1 = 0, word2 = 0;
    const std::int32_t mode = kViewOfElement;
    if (gytudb(model, main, mode, word1, word2, frame.data(), f.status)) return f.fail();
    geometry::FrameParts parts;
    if (geometry::splitFrame(f, frame.data(), parts)) return f.fail();
    const double* chosen = secondAxis ? parts.v() : parts.u();
    for (std::size_t i = 0; i < 3; ++i) axis[i] = chosen[i];
  }
  // The outputs are set once every call has succeeded.
  code = directionCode;
  plane = planeElement;
  if (secondAxis) angle = kQuarterTurn;
  for (std::size_t i = 0; i < 3; ++i) direction[i] = axis[i];
  return f.done();
}

}  // namespace gdt
