// Fault injection: make the k-th call of a named service (or of any) fail with a chosen code.
//
// Rules name their service when they are set; a call is counted by its import index, so that
// nothing compares names while the module runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace minihost::testing {

// When an injected failure strikes a call.
enum class When : std::uint8_t {
  Instead,    // the service does nothing and reports the code
  AfterWork,  // the service does its work, then reports the code
};

// What a call that stops on an exception throws.
enum class Thrown : std::uint8_t {
  BadAlloc,  // std::bad_alloc
  Other,     // an exception of no standard kind
};

// The failure a call must report.
struct Fault {
  std::int32_t code = 0;
  When when = When::Instead;
};

class FaultPlan {
 public:
  static constexpr std::string_view kAnyService = "*";

  // From the k-th call (counted from now, 1-based) of `service` that takes an error word, fail
  // with `code`: that call only, or that call and every later one; instead of its work or
  // after it.
  void failCall(std::string_view service, std::int32_t k, std::int32_t code, bool andLater = false,
                When when = When::Instead);
  // The k-th call (counted from now) of `service`, whether it takes an error word or not, stops
  // on an exception before its work.
  void throwOnCall(std::string_view service, std::int32_t k, Thrown what);
  void clear() { rules_.clear(); }
  [[nodiscard]] bool empty() const { return rules_.empty(); }

  // Counts a call of the service of import `index` and gives the failure it must report, if
  // any. `canFail` says whether the service takes an error word: only such calls count for
  // failCall's rules. Throws where a throwOnCall rule says so.
  std::optional<Fault> onCall(std::uint32_t index, bool canFail = true);

  // Whether a rule has fired since it was set (a sweep stops when a rule no longer fires).
  [[nodiscard]] bool fired() const;
  // Whether every rule has fired (false for an empty plan).
  [[nodiscard]] bool allFired() const;

 private:
  // A rule's service: an import index, kAny, or kNone for a name that is no import (such a rule
  // never fires).
  static constexpr std::uint32_t kAny = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNone = 0xFFFFFFFEu;
  static std::uint32_t serviceIndex(std::string_view service);

  struct Rule {
    std::uint32_t service;
    std::int32_t k;
    std::int32_t code;
    bool andLater;
    When when;
    std::optional<Thrown> thrown;
    std::int32_t seen = 0;
    bool fired = false;
  };
  std::vector<Rule> rules_;
};

}  // namespace minihost::testing
