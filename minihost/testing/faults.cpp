// Fault injection.
#include "minihost/testing/faults.hpp"

#include <algorithm>

namespace minihost::testing {

void FaultPlan::failCall(std::string_view service, std::int32_t k, std::int32_t code, bool andLater) {
  rules_.push_back({std::string(service), k, code, andLater});
}

std::optional<std::int32_t> FaultPlan::onCall(std::string_view service) {
  std::optional<std::int32_t> out;
  for (Rule& r : rules_) {
    if (r.service != kAnyService && r.service != service) continue;
    ++r.seen;
    if (r.seen == r.k || (r.andLater && r.seen > r.k)) {
      r.fired = true;
      if (!out) out = r.code;
    }
  }
  return out;
}

bool FaultPlan::fired() const {
  return std::any_of(rules_.begin(), rules_.end(), [](const Rule& r) { return r.fired; });
}

}  // namespace minihost::testing
