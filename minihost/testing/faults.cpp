// Fault injection.
#include "minihost/testing/faults.hpp"

#include <algorithm>
#include <new>

#include "minihost/services/registry.hpp"

namespace minihost::testing {

namespace {

// Of no standard kind, so that only a catch-all sees it.
struct InjectedFault {};

}  // namespace

std::uint32_t FaultPlan::serviceIndex(std::string_view service) {
  if (service == kAnyService) return kAny;
  const std::uint32_t i = importIndex(service);
  return i < gdt::desc::kImportCount ? i : kNone;
}

void FaultPlan::failCall(std::string_view service, std::int32_t k, std::int32_t code, bool andLater,
                         When when) {
  rules_.push_back({serviceIndex(service), k, code, andLater, when, std::nullopt});
}

void FaultPlan::throwOnCall(std::string_view service, std::int32_t k, Thrown what) {
  // The code 0 and When::Instead only fill the fields; onCall reads neither once `what` is set.
  rules_.push_back({serviceIndex(service), k, 0, false, When::Instead, what});
}

std::optional<Fault> FaultPlan::onCall(std::uint32_t index, bool canFail) {
  std::optional<Fault> out;
  std::optional<Thrown> thrown;
  for (Rule& r : rules_) {
    if (r.service != kAny && r.service != index) continue;
    // Skipping before the count keeps k in step: a call without an error word advances
    // throwOnCall's rules but not failCall's.
    if (!r.thrown && !canFail) continue;
    ++r.seen;
    // With k = 2, a plain rule strikes on call 2 alone, an andLater rule on calls 2, 3, 4 and so
    // on.
    if (r.seen == r.k || (r.andLater && r.seen > r.k)) {
      r.fired = true;
      if (r.thrown) {
        if (!thrown) thrown = r.thrown;
      } else if (!out) {
        // The earliest rule set wins; a later one striking the same call is still marked fired,
        // though its code is dropped.
        out = Fault{r.code, r.when};
      }
    }
  }
  // Every rule has counted this call before anything is thrown.
  if (thrown == Thrown::BadAlloc) throw std::bad_alloc();
  // An exception takes precedence over any failure gathered in `out`.
  if (thrown == Thrown::Other) throw InjectedFault{};
  return out;
}

bool FaultPlan::fired() const {
  return std::any_of(rules_.begin(), rules_.end(), [](const Rule& r) { return r.fired; });
}

bool FaultPlan::allFired() const {
  // all_of gives true for an empty range, hence the separate test.
  return !rules_.empty() &&
         std::all_of(rules_.begin(), rules_.end(), [](const Rule& r) { return r.fired; });
}

}  // namespace minihost::testing
