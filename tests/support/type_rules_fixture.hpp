// The set-up of the type-rule tests: features whose classification a case states, and the call
// order of a clean run, which says what a routine that writes each answer when it is known has
// written before a fault point's call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {

class TypeRuleTest : public HostTest {
 protected:
  using Classification = minihost::model::Classification;
  using Id = minihost::model::Id;

  minihost::model::Model& m() { return host().model(); }

  // A tolerancing element over `items` (its PointedSet) classified as `c`.
  Id feature(const Classification& c, std::vector<Id> items = {}) {
    const Id e = minihost::testing::addOwner(m(), kind::kSing, std::move(items));
    m().setClassification(e, c);
    return e;
  }
  // One feature of case 1 and class `cls` with count word `count`.
  Id single(std::int32_t cls, std::int32_t count) {
    return feature({cls, 1, 0, cls * 110, 0, count});
  }

  std::int32_t err = -1;
};

// The calls of one clean run of a routine, in order.
class CleanRun {
 public:
  // Whether the k-th call of a service has returned.
  using Done = std::function<bool(const char* service, std::int32_t k)>;
  static bool allDone(const char*, std::int32_t) { return true; }

  CleanRun(minihost::Host& host, const std::function<int(std::int32_t&)>& call) {
    const std::size_t from = host.log().calls().size();
    std::int32_t err = -1;
    EXPECT_EQ(call(err), 0) << "the clean run";
    const auto& calls = host.log().calls();
    for (std::size_t i = from; i < calls.size(); ++i) calls_.push_back(calls[i].service);
  }

  // Whether the k-th call of `service` returned before the call that fails at `p`: what the
  // routine wrote after it stays on that point's run. False when the run made no such call.
  [[nodiscard]] bool before(const std::string& service, std::int32_t k, const FaultPoint& p) const {
    EXPECT_TRUE(p.kept.empty()) << p << ": the routine handles no failure";
    const std::size_t at = position(service, k), failing = position(p.service, p.k);
    EXPECT_NE(failing, calls_.size()) << p << ": not a call of the clean run";
    return at < failing;
  }
  // The calls that returned before the one that fails at `p`.
  [[nodiscard]] Done doneBefore(const FaultPoint& p) const {
    return [this, &p](const char* service, std::int32_t k) { return before(service, k, p); };
  }

 private:
  [[nodiscard]] std::size_t position(const std::string& service, std::int32_t k) const {
    std::int32_t seen = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i)
      if (calls_[i] == service && ++seen == k) return i;
    return calls_.size();
  }

  std::vector<std::string> calls_;
};

}  // namespace gdt::test
