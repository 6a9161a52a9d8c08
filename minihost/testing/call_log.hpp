// The call log: services called, in order, with the error reports the module made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdt/common_areas.hpp"

namespace minihost::testing {

struct Call {
  std::string service;             // lower-case service name
  std::vector<std::int64_t> ints;  // integer details (codes, handles, counts)
  std::string text;                // text detail (message, name)
  bool failed = false;             // the service reported a failure
  std::vector<double> reals = {};  // real details (values written)
};

// One error report: asftier, asilerr, guepar or gueror.
struct ErrorReport {
  ErrorReport(std::string s, std::int32_t c, std::int32_t st = 0, std::string m = {})
      : service(std::move(s)), code(c), step(st), message(std::move(m)) {}
  std::string service;
  std::int32_t code = 0;           // asftier, guepar, gueror: the code; asilerr: the status word
  std::int32_t step = 0;           // asftier
  std::string message;             // asftier; guepar: text parameter 1
  std::vector<std::int32_t> ints;  // guepar: integer parameters
  std::vector<double> reals;       // guepar: real parameters
  // The ErrorContext as the module left it when it reported.
  std::string routine;  // name at +0
  std::int32_t intCount = 0, realCount = 0, textCount = 0;
};

class CallLog {
 public:
  // A log switched off records nothing (for benchmarks); it starts on.
  void setEnabled(bool on) { enabled_ = on; }
  [[nodiscard]] bool enabled() const { return enabled_; }

  void add(Call c) {
    if (enabled_) calls_.push_back(std::move(c));
  }
  // Adds a detail to the last call logged (a service noting what it was given).
  void note(std::int64_t v) {
    if (enabled_ && !calls_.empty()) calls_.back().ints.push_back(v);
  }
  void noteReal(double v) {
    if (enabled_ && !calls_.empty()) calls_.back().reals.push_back(v);
  }
  void noteText(std::string_view t) {
    if (enabled_ && !calls_.empty()) calls_.back().text = t;
  }
  // Marks call `at` as failed with `code`, saying why when the service itself did not fail.
  void markFailed(std::size_t at, std::int64_t code, std::string_view why = {}) {
    if (at < calls_.size()) {
      calls_[at].failed = true;
      calls_[at].ints.push_back(code);
      if (!why.empty()) calls_[at].text = why;
    }
  }
  // Records an error report with the ErrorContext as it stands.
  void report(ErrorReport r, const gdt::ErrorContext& ec);
  void clear() {
    calls_.clear();
    reports_.clear();
  }

  [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
  [[nodiscard]] const std::vector<ErrorReport>& reports() const { return reports_; }
  [[nodiscard]] std::int32_t count(std::string_view service) const;
  // Services called, in order, names only.
  [[nodiscard]] std::vector<std::string> names() const;
  // The last report by `service`, or null.
  [[nodiscard]] const ErrorReport* last(std::string_view service) const;

 private:
  std::vector<Call> calls_;
  std::vector<ErrorReport> reports_;
  bool enabled_ = true;
};

}  // namespace minihost::testing
