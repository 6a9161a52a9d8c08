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

// Where call `k` of `service` stands in the log since `from`: the depth of the frames open
// around it (1 the routine's own, 2 a routine it calls: t3gwtc2), and for a call of a routine it
// calls whether that routine took its normal exit (giuclo 0); none when the run made no such
// call.
struct Place {
  int depth = 0;
  bool calleeWentOn = false;
};

[[nodiscard]] inline std::optional<Place> placeOf(const minihost::testing::CallLog& log,
                                                  std::size_t from, const std::string& service,
                                                  std::int32_t k) {
  const std::vector<minihost::testing::Call>& calls = log.calls();
  int depth = 0;
  std::int32_t seen = 0;
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls[i].service == "giuope") ++depth;
    if (calls[i].service == "giuclo") --depth;
    if (calls[i].service != service || ++seen != k) continue;
    Place at{depth, false};
    // The giuclo that closes the callee's frame notes its state.
    for (int open = depth; at.depth >= 2 && ++i < calls.size();) {
      if (calls[i].service == "giuope") ++open;
      if (calls[i].service == "giuclo" && --open < depth) {
        at.calleeWentOn = !calls[i].ints.empty() && calls[i].ints.back() == 0;
        break;
      }
    }
    return at;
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

// Every call that reports a status failed in turn with `code`: a call the routine forgives (or
// that t3gwtc2, which it calls, forgives) ends with status 0 and error word 0, any other with
// status 1 and the style-1 code of `code`; the sweep checks that nothing but what is handed out
// is left, and the geometric switch is off.
inline void sweep(minihost::Host& host, const Case& c, std::int32_t code = 9999) {
  std::size_t from = 0;
  minihost::model::Id last = 0;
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
                           return c.call(err);
                         },
                     .check =
                         [&](const FaultPoint& p, int status, std::int32_t err) {
                           const std::optional<Place> at =
                               placeOf(host.log(), from, p.service, p.k);
                           ASSERT_TRUE(at.has_value()) << p;
                           // Inside t3gwtc2 its own sweeps say what it forgives; the routine
                           // goes on exactly when it did.
                           const bool forgiven =
                               at->depth >= 2 ? at->calleeWentOn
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
