// Fault injection: make the k-th call of a named service (or of any) fail with a chosen code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::testing {

class FaultPlan {
 public:
  static constexpr std::string_view kAnyService = "*";

  // From the k-th call (counted from now, 1-based) of `service`, fail with `code`: that call
  // only, or that call and every later one.
  void failCall(std::string_view service, std::int32_t k, std::int32_t code, bool andLater = false);
  void clear() { rules_.clear(); }
  [[nodiscard]] bool empty() const { return rules_.empty(); }

  // Counts a call of `service` (that can fail) and gives the code it must fail with, if any.
  std::optional<std::int32_t> onCall(std::string_view service);

  // Whether a rule has fired since it was set (a sweep stops when a rule no longer fires).
  [[nodiscard]] bool fired() const;

 private:
  struct Rule {
    std::string service;
    std::int32_t k;
    std::int32_t code;
    bool andLater;
    std::int32_t seen = 0;
    bool fired = false;
  };
  std::vector<Rule> rules_;
};

}  // namespace minihost::testing
