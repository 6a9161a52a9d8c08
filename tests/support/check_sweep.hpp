// The fault sweep of a definition check: the code the check must give when each call on its
// path fails in turn, read from the calls of its clean run, and the sweep that holds it to it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gdt/calling.hpp"
#include "minihost/host.hpp"
#include "support/sweep.hpp"

namespace gdt::test {

// What a definition check hands back: status, error word, already-defined answer and the six
// WarningList handles.
struct CheckResult {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t answer = -1;
  std::array<std::int32_t, 6> handles{};
};

// A code mapped the common way: 1 and 7 pass, 36, 198 and 200 give 36, any other 18100.
inline Code mappedCode(Code c) {
  if (c == 1 || c == 7) return c;
  return c == 36 || c == 198 || c == 200 ? 36 : 18100;
}

// The first code an error exit reported (asftier) from report `from` of the log on: the own
// code of the framed routine that failed first, 0 when none did.
inline Code firstReported(const minihost::testing::CallLog& log, std::size_t from) {
  const auto& reports = log.reports();
  for (std::size_t i = from; i < reports.size(); ++i)
    if (reports[i].service == "asftier" && reports[i].code != 0) return reports[i].code;
  return 0;
}

// The calls of a check's clean run and the code each one's failure must give: the injected code
// unchanged, or mapped where the check maps that call; the own code of a framed routine the
// check calls when the call lies inside it (mapped too where the check maps that routine); the
// default 4 once the clean run's refusal is under way.
class CheckPath {
 public:
  static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

  // The calls the log recorded from call `from` on.
  CheckPath(const minihost::testing::CallLog& log, std::size_t from) {
    const std::vector<std::string> all = log.names();
    int open = 0;
    for (std::size_t i = from; i < all.size(); ++i) {
      if (all[i] == "giuope") ++open;
      names_.push_back(all[i]);
      depth_.push_back(open);
      if (all[i] == "giuclo") --open;
    }
  }

  [[nodiscard]] std::size_t size() const { return names_.size(); }
  [[nodiscard]] const std::string& name(std::size_t i) const { return names_[i]; }
  // A call of the check's own, not one inside a framed routine it calls.
  [[nodiscard]] bool own(std::size_t i) const { return depth_[i] == 1; }

  // The first own call from `from` on that is one of `any`; size() when there is none.
  [[nodiscard]] std::size_t next(std::size_t from,
                                 std::initializer_list<std::string_view> any) const {
    for (std::size_t i = from; i < names_.size(); ++i)
      if (own(i))
        for (std::string_view s : any)
          if (names_[i] == s) return i;
    return names_.size();
  }

  // Own call i maps its code.
  void map(std::size_t i) {
    if (i < names_.size() && own(i)) mapped_.insert(i);
  }
  // Every own call of one of `services` maps its code.
  void mapServices(std::initializer_list<std::string_view> services) {
    for (std::size_t i = 0; i < names_.size(); ++i)
      for (std::string_view s : services)
        if (names_[i] == s) map(i);
  }
  // The own calls from `from` to `to` map their codes, and so do the framed routines the check
  // calls strictly between the two.
  void mapRange(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to && i < names_.size(); ++i) map(i);
    innerMapped_.emplace_back(from, to);
  }
  // The clean run refuses: a failure after call i lies in the clean-up of that refusal.
  void refusedAfter(std::size_t i) { refusedAfter_ = i; }

  // The code the check gives when point p's call fails with `injected`; `inner` is the code the
  // first framed routine that failed in that run reported (firstReported).
  [[nodiscard]] Code expected(const FaultPoint& p, Code inner, Code injected) const {
    std::int32_t seen = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] != p.service || ++seen != p.k) continue;
      if (refusedAfter_ != npos && i > refusedAfter_) return 4;
      if (!own(i)) {
        for (const auto& [from, to] : innerMapped_)
          if (i > from && i < to) return mappedCode(inner);
        return inner;
      }
      return mapped_.count(i) ? mappedCode(injected) : injected;
    }
    return injected;
  }

 private:
  std::vector<std::string> names_;
  std::vector<int> depth_;  // framed routines open at each call (1: the check's own)
  std::set<std::size_t> mapped_;
  std::vector<std::pair<std::size_t, std::size_t>> innerMapped_;
  std::size_t refusedAfter_ = npos;
};

// The sweep of one check call: on every point's run the check fails with the code `path` gives,
// sets the already-defined answer to 0, hands back six zero handles and leaves the sibling's mode
// word at `modeWord` (set before the sweep); what an accepted run hands back is freed.
inline void sweepCheck(minihost::Host& host, const std::string& routine, const std::string& what,
                       const std::function<CheckResult()>& call, const CheckPath& path,
                       std::int32_t modeWord, Code injected) {
  CheckResult r;
  std::size_t reportsFrom = 0;
  host.siblingModeWord = modeWord;
  sweepFaults(
      host, {.routine = routine,
             .call =
                 [&](std::int32_t& e) {
                   reportsFrom = host.log().reports().size();
                   r = call();
                   e = r.err;
                   return r.status;
                 },
             .check =
                 [&](const FaultPoint& p, int status, std::int32_t e) {
                   EXPECT_EQ(status, 1) << what << " " << p;
                   EXPECT_EQ(e, path.expected(p, firstReported(host.log(), reportsFrom), injected))
                       << what << " " << p;
                   EXPECT_EQ(r.answer, 0) << what << " " << p;
                   EXPECT_EQ(r.handles, (std::array<std::int32_t, 6>{})) << what << " " << p;
                   EXPECT_EQ(host.siblingModeWord, modeWord) << what << " " << p;
                 },
             .code = injected,
             .handed =
                 [&] {
                   Handed h;
                   if (r.status == 0)
                     for (std::int32_t s : r.handles) h.stacks.push_back(s);
                   return h;
                 }});
}

}  // namespace gdt::test
