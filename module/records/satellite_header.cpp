// Satellite header check and the activity filter.
#include "records/satellite_header.hpp"

#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"

namespace gdt::records {

// Wraps the host calls that recognise a ToleranceSatellite and filter it by activity. Both the
// owner walk and the single-element check fill the header through readHeader; activityValue turns
// an owner's mark into the value that passesActivity then applies to a satellite.
int readHeader(const Model& model, Element e, SatelliteHeader& h, std::int32_t& status) {
  return g7lsgt(model, e, h.nameLength, Text{h.chars.data(), kSatelliteNameCapacity}, h.number,
                h.kind, h.owner, status);
}

int nextApplication(const Model& model, Element owner, Element& app, SatelliteHeader& h,
                    std::int32_t& status) {
  // Keeps the cursor apart from the output, since the same call reads prev and writes app.
  const Element prev = app;
  std::int32_t end = 0;
  if (g7lsnx(model, owner, prev, app, end, status)) return kFailed;
  if (end != 0) {
    // No header is read here, so h keeps its earlier contents and callers must test app first.
    app = 0;
    return kGoOn;
  }
  return readHeader(model, app, h, status);
}

bool isToleranceSatellite(const SatelliteHeader& h) {
  return h.satelliteNamed() && h.number >= kFirstSatelliteNumber;
}

int checkSatellite(const Model& model, Element s, SatelliteHeader& h, bool& valid,
                   std::int32_t& status) {
  valid = false;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, s, type, subtype, temporary, status)) return kFailed;
  // Another type is an answer, not a failure: valid stays false and h is untouched.
  if (type != type::kApplication) return kGoOn;
  if (readHeader(model, s, h, status)) return kFailed;
  valid = isToleranceSatellite(h);
  return kGoOn;
}

int activityValue(const Model& model, Element owner, std::int32_t& v, std::int32_t& status) {
  if (gt3rmk(model, owner, v, status)) return kFailed;
  if (v >= kActivityThreshold) return kGoOn;
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, owner, rel::kRecordOwnerFlag92, defined, nInt, nR4, nR8, nText, status))
    return kFailed;
  // A mark of 3 becomes 20 with the record, which switches the filter on; without it, 3 stays and
  // filters nothing.
  if (defined != 0) v = 2 * kActivityThreshold;
  return kGoOn;
}

int passesActivity(const Model& model, Element s, std::int32_t v, bool& passes,
                   std::int32_t& status) {
  passes = true;
  // Below 10 the satellite's own mark is not even read.
  if (v < kActivityThreshold) return kGoOn;
  std::int32_t mark = 0;
  if (gt3rmk(model, s, mark, status)) return kFailed;
  passes = mark != kInactive;
  return kGoOn;
}

}  // namespace gdt::records
