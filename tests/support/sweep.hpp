// The fault sweep: fail each service call that reports a status on a routine's path, in turn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"

namespace gdt::test {

// One call on the path: the k-th call of a service.
struct FaultPoint {
  std::string service;
  std::int32_t k;
  friend std::ostream& operator<<(std::ostream& os, const FaultPoint& p) {
    return os << p.service << " call " << p.k;
  }
};

// The calls of `host`'s log since `from` that can be failed, as fault points.
inline std::vector<FaultPoint> faultPoints(minihost::Host& host, std::size_t from = 0) {
  std::vector<FaultPoint> points;
  std::map<std::string, std::int32_t> seen;
  const auto& calls = host.log().calls();
  for (std::size_t i = from; i < calls.size(); ++i)
    if (minihost::reportsStatus(calls[i].service))
      points.push_back({calls[i].service, ++seen[calls[i].service]});
  return points;
}

// Runs `call` cleanly to find its fault points, then once per point with that call failing
// with `code`. `check` sees the point and the status result; the sweep itself checks that the
// fault fired and that a failed run left the ledger where it stood. `reset` restores the model
// between runs.
inline void sweepFaults(minihost::Host& host, const std::function<int()>& call,
                        const std::function<void(const FaultPoint&, int)>& check,
                        std::int32_t code = 9999, const std::function<void()>& reset = {}) {
  host.faults().clear();
  const std::size_t from = host.log().calls().size();
  (void)call();
  const std::vector<FaultPoint> points = faultPoints(host, from);
  for (const FaultPoint& p : points) {
    if (reset) reset();
    host.faults().clear();
    host.faults().failCall(p.service, p.k, code);
    const minihost::testing::Ledger start = host.ledger();
    const int status = call();
    EXPECT_TRUE(host.faults().fired()) << p;
    // A failed call hands nothing to its caller.
    if (status != 0) {
      EXPECT_EQ(host.ledger(), start) << p;
    }
    check(p, status);
  }
  host.faults().clear();
}

}  // namespace gdt::test
