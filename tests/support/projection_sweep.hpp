// The fault sweeps of the pick projection, shared by its white-box and by-name tests: which failed
// calls the routine forgives, found by their place in the run, and what every run must show.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "minihost/host.hpp"
#include "support/sweep.hpp"

namespace gdt::test::projection {

// The mapped code of a style-1 routine under the standard pass set.
[[nodiscard]] inline std::int32_t mapped(std::int32_t code) {
  if (code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : 18100;
}

// The depth of the frames open around call `k` of `service` in the log since `from` (1 the
// routine's own, 2 a routine it calls: t3gwtc2); none when the run made no such call.
[[nodiscard]] inline std::optional<int> depthOf(const minihost::testing::CallLog& log,
                                                std::size_t from, const std::string& service,
                                                std::int32_t k) {
  int depth = 0;
  std::int32_t seen = 0;
  for (std::size_t i = from; i < log.calls().size(); ++i) {
    const minihost::testing::Call& c = log.calls()[i];
    if (c.service == "giuope") ++depth;
    if (c.service == "giuclo") --depth;
    if (c.service == service && ++seen == k) return depth;
  }
  return std::nullopt;
}

// One sweep of the projection.
struct Case {
  std::string routine;  // the entry, lower case
  std::function<int(std::int32_t& err)> call;
  std::function<Handed()> handed;
  // What a failed run's outputs must show.
  std::function<void(const FaultPoint& p)> onFailure = {};
  // The calls of the routine's own this case forgives, whatever their code: a middle point
  // (gsoooo, gsoic2), mode 4's point of the sibling (t3gxcpt, giwpt), the second knee line
  // (ynoali). lecpts, whose result is not tested, is forgiven everywhere.
  std::set<CallRef> forgiven = {};
  std::function<void()> reset = {};
};

// The steps of t3gwtc2's three-point circle, which it forgives: its creations there are those
// followed by gsoicl, gsoomp or gcwci3 in the clean run `clean` (the services it called).
[[nodiscard]] inline bool threePointStep(const std::string& service, std::int32_t k,
                                         const std::vector<std::string>& clean) {
  static const std::set<std::string> steps = {"gsoicl", "giitns", "gsoomp",
                                              "gusinf", "gusrea", "gcwci3"};
  static const std::set<std::string> made = {"gsoicl", "gsoomp", "gcwci3"};
  if (service != "gictem") return steps.count(service) != 0;
  std::int32_t seen = 0;
  for (std::size_t i = 0; i + 1 < clean.size(); ++i)
    if (clean[i] == service && ++seen == k) return made.count(clean[i + 1]) != 0;
  return false;
}

// Whether the run logged since `from` had a read refused that leaves what the run made out of
// reach: a result of a section or crossing (gucele), an item of a list (gusinf, gusrea: the
// frame's free of a held list cannot read it), a limit of an element made (gislim). What is left
// then is the end of the unit of work's to delete.
[[nodiscard]] inline bool readRefused(const minihost::testing::CallLog& log, std::size_t from) {
  static const std::set<std::string> reads = {"gucele", "gusinf", "gusrea", "gislim"};
  for (std::size_t i = from; i < log.calls().size(); ++i) {
    const minihost::testing::Call& c = log.calls()[i];
    if (c.failed && c.text == "injected" && reads.count(c.service) != 0) return true;
  }
  return false;
}

// The temporary elements made since `last` that are still live and not among `handed`.
[[nodiscard]] inline std::vector<minihost::model::Id> leftSince(
    const minihost::model::Model& m, minihost::model::Id last,
    const std::vector<minihost::model::Id>& handed) {
  std::vector<minihost::model::Id> out;
  for (minihost::model::Id e = last + 1; e <= m.lastId(); ++e) {
    const minihost::model::Element* x = m.find(e);
    if (x && x->temporary() && std::find(handed.begin(), handed.end(), e) == handed.end())
      out.push_back(e);
  }
  return out;
}

// Every call that reports a status failed in turn with `code`: a call the routine forgives ends
// with status 0 and error word 0, any other with status 1 and the style-1 code of `code`; the
// sweep checks that nothing but what is handed out is left, and the geometric switch is off.
inline void sweep(minihost::Host& host, const Case& c, std::int32_t code = 9999) {
  std::size_t from = 0;
  minihost::model::Id last = 0;
  std::vector<std::string> clean;  // the services the clean run called, in order
  const auto handed = [&] {
    Handed h = c.handed();
    if (readRefused(host.log(), from))
      for (const minihost::model::Id e : leftSince(host.model(), last, h.temporaries))
        h.temporaries.push_back(e);
    return h;
  };
  sweepFaults(host, {.routine = c.routine,
                     .call =
                         [&](std::int32_t& err) {
                           from = host.log().calls().size();
                           last = host.model().lastId();
                           const int status = c.call(err);
                           if (clean.empty())
                             for (std::size_t i = from; i < host.log().calls().size(); ++i)
                               clean.push_back(host.log().calls()[i].service);
                           return status;
                         },
                     .check =
                         [&](const FaultPoint& p, int status, std::int32_t err) {
                           const std::optional<int> depth =
                               depthOf(host.log(), from, p.service, p.k);
                           ASSERT_TRUE(depth.has_value()) << p;
                           const bool forgiven =
                               *depth >= 2 ? threePointStep(p.service, p.k, clean)
                                           : p.service == "lecpts" ||
                                                 c.forgiven.count(CallRef{p.service, p.k}) != 0;
                           if (forgiven) {
                             EXPECT_EQ(status, 0) << p << " is forgiven";
                             EXPECT_EQ(err, 0) << p;
                           } else {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(err, mapped(code)) << p;
                             if (c.onFailure) c.onFailure(p);
                           }
                           EXPECT_EQ(host.ledger().geometricSwitch, 0) << p;
                         },
                     .code = code,
                     .reset = c.reset,
                     .handed = handed});
}

}  // namespace gdt::test::projection
