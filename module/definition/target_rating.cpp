// How the definition checks find and rate datum targets, and the bracket of the sibling's mode
// word around their reads.
#include "definition/checks.hpp"

#include <array>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/satellite_header.hpp"

namespace gdt::definition {

namespace {
constexpr std::int32_t kCaseSingle = 1, kCasePair = 2, kCaseComposite = 4;
constexpr std::int32_t kPlanar = 2, kPrismatic = 6;
constexpr std::int32_t kGroupOfFrame = 100;  // frame subtype 11 rates targets of subtype 111

// The sibling's mode word switched back when it is still switched; run on every exit.
int modeBack(const frame::Restore&, std::int32_t&) {
  // t3gmrm2 flips the mode both ways, so the word is read first: flipping without the test would
  // switch the mode on again after a normal close.
  std::int32_t word = 0;
  t3grrm2(word);
  if (word < 0) t3gmrm2();
  return kGoOn;
}
}  // namespace

// A word already negative means the mode was switched before this bracket, so switched_ stays
// false and close leaves that state alone. held_ makes repeated opens register the restore just
// once.
void ModeBracket::open() {
  std::int32_t word = 0;
  t3grrm2(word);
  if (word < 0) return;
  t3gmrm2();
  switched_ = true;
  if (!held_) {
    f_.holdRestore({&modeBack, 0, {}});
    held_ = true;
  }
}

void ModeBracket::close() {
  if (switched_) t3gmrm2();
  switched_ = false;
}

// Chooses what t3gvptg will rate with. A planar feature in case 1 takes its association from
// gt3xsa, and case 4 sets it to 1; an association of 1 gives kRatingAssociation. Case 2 with flag
// 0 gives kRatingGeometry for planar and prismatic features alike. The remaining combinations are
// plain.
int targetRatingMode(const Model& model, Element e, std::int32_t featureClass,
                     std::int32_t featureCase, std::int32_t flag, std::int32_t& rating,
                     std::int32_t& association, std::int32_t& status) {
  association = 0;
  bool geometry = false;
  if (featureClass == kPlanar) {
    if (featureCase == kCaseSingle) {
      if (gt3xsa(model, e, association, status)) return kFailed;
    } else if (featureCase == kCaseComposite) {
      association = 1;
    } else if (featureCase == kCasePair && flag == 0) {
      geometry = true;
    }
  } else if (featureClass == kPrismatic && featureCase == kCasePair && flag == 0) {
    geometry = true;
  }
  rating = geometry ? kRatingGeometry : association == 1 ? kRatingAssociation : kRatingPlain;
  return kGoOn;
}

// Collects the geometry linked to the datum targets of one frame: subtype 11 looks for satellites
// of group 111. The satellite list is released here on success, while the targets stay with the
// caller.
int gatherTargets(frame::Frame& f, const Model& model, Element e, std::int32_t frameSubtype,
                  Handle& targets, std::int32_t& count) {
  targets = 0;
  count = 0;
  const std::int32_t group = frameSubtype + kGroupOfFrame, base = targetBase(group);
  Handle satellitesList = 0;
  std::int32_t found = 0;
  const std::int32_t type = kTypeDatum, withList = 1;
  if (records::heldList(f, satellitesList, [&] {
        return gt3rts(model, e, type, group, withList, found, satellitesList, f.status);
      }))
    return kFailed;
  Items<Element> satellites(satellitesList);
  if (satellites.receive(f.status)) return kFailed;
  if (satellitesList == 0 || found <= 0) return f.release(satellitesList);

  // The stack is made only after the empty case has returned, so without satellites targets and
  // count both stay 0.
  Items<Element> pushed(targets);
  if (records::newStack(f, pushed)) return kFailed;
  for (std::int32_t i = 1; i <= found; ++i) {
    Element s = 0;
    records::SatelliteHeader h;
    if (satellites.read(i, s, f.status) || records::readHeader(model, s, h, f.status))
      return kFailed;
    // Only the slots of the frame's own group are its targets.
    if (base == 0 || h.number <= base || h.number > base + kMaxTargets) continue;
    const std::int32_t linkClass = rel::targetGeometry(h.number), start = 0, one = 1;
    Element target = 0;
    LinkId link = 0;
    if (t3grcsa(model, e, linkClass, start, one, &target, &link, f.status) ||
        pushed.push(target, count, f.status))
      return kFailed;
  }
  return f.release(satellitesList);
}

// Rates the targets from gatherTargets with the rating from targetRatingMode. A plain rating skips
// the geometry read and passes g1 and g2 as zeros.
int rateGathered(frame::Frame& f, ModeBracket& mode, const Model& model, Element e, Handle targets,
                 std::int32_t count, std::int32_t slotFlag, std::int32_t frameSubtype,
                 std::int32_t rating, std::int32_t& result) {
  result = 0;
  std::array<double, 3> g1{}, g2{}, g3{};
  if (rating != kRatingPlain) {
    std::int32_t kind = 0, w1 = 0, w2 = 0, w3 = 0;
    mode.open();
    const int read = gt3xeg(model, e, kind, w1, w2, w3, g1.data(), g2.data(), g3.data(), f.status);
    // Closed before the outcome is tested, so the mode is back on the failure path too.
    mode.close();
    if (read != kGoOn || f.status != 0) return kFailed;
  }
  const std::int32_t zero = 0;
  if (t3gvptg(model, zero, targets, count, slotFlag, frameSubtype, rating, g1.data(), result,
              g2.data(), f.status))
    return kFailed;
  return kGoOn;
}

}  // namespace gdt::definition
