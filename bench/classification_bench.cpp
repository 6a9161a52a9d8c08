// The sibling's classification asked again and again of the same features, as the module's road
// asks it: gt3rc1 of a pair's owner and t3grtas of its two sides, with nothing changed between the
// calls, and with a change of an override elsewhere before each call.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;
namespace fx = minihost::testing;

// gt3rc1 of the TTRS over the hole and the side face of a box with a hole.
void ClassifyOwner(benchmark::State& state) {
  minihost::Host host;
  const fx::HolePart part = fx::addHolePart(host);
  const bool change = state.range(0) != 0;
  for (auto _ : state) {
    if (change) host.model().setClassification(part.oppositeOwner, {});
    std::int32_t cls = 0, featureCase = 0, flag = 0, code = 0, work = 0, count = 0, err = 0;
    minihost::svc::gt3rc1(kModel, part.ttrs, cls, featureCase, flag, code, work, count, err);
    benchmark::DoNotOptimize(code);
  }
}
BENCHMARK(ClassifyOwner)->ArgName("changed")->Arg(0)->Arg(1);

// t3grtas of the hole's owner and the side face's owner.
void ClassifyPair(benchmark::State& state) {
  minihost::Host host;
  const fx::HolePart part = fx::addHolePart(host);
  const bool change = state.range(0) != 0;
  for (auto _ : state) {
    if (change) host.model().setClassification(part.oppositeOwner, {});
    std::int32_t cls = 0, relation = 0, err = 0;
    std::array<std::int32_t, 2> ordering{};
    minihost::svc::t3grtas(kModel, part.holeOwner, part.sideOwner, cls, relation, ordering.data(),
                           err);
    benchmark::DoNotOptimize(relation);
  }
}
BENCHMARK(ClassifyPair)->ArgName("changed")->Arg(0)->Arg(1);

}  // namespace
