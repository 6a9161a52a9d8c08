// The call log.
#include "minihost/testing/call_log.hpp"

#include <algorithm>

namespace minihost::testing {

void CallLog::report(ErrorReport r, const gdt::ErrorContext& ec) {
  // The whole fixed-size field is copied, with no search for a terminator, so any padding stays in
  // routine.
  r.routine.assign(ec.name, sizeof ec.name);
  r.intCount = ec.intCount;
  r.realCount = ec.realCount;
  r.textCount = ec.textCount;
  reports_.push_back(std::move(r));
}

// Failed calls count too, and the name must match exactly.
std::int32_t CallLog::count(std::string_view service) const {
  return static_cast<std::int32_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const Call& c) { return c.service == service; }));
}

std::vector<std::string> CallLog::names() const {
  std::vector<std::string> n;
  n.reserve(calls_.size());
  for (const Call& c : calls_) n.push_back(c.service);
  return n;
}

// The pointer goes into reports_, so a later report or clear can leave it dangling.
const ErrorReport* CallLog::last(std::string_view service) const {
  for (auto it = reports_.rbegin(); it != reports_.rend(); ++it)
    if (it->service == service) return &*it;
  return nullptr;
}

}  // namespace minihost::testing
