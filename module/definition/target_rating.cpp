// How the definition checks rate datum targets.
#include "definition/checks.hpp"

#include "host/stubs.hpp"

namespace gdt::definition {

namespace {
constexpr std::int32_t kCaseSingle = 1, kCasePair = 2, kCaseComposite = 4;
constexpr std::int32_t kPlanar = 2, kPrismatic = 6;
}  // namespace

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

}  // namespace gdt::definition
