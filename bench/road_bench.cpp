// The creation road through the binder (GT3WSA, GT3VTL, the writer) against the host's raw
// floor: the same owners and records written straight into the model with the fixtures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/bench_fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/road_field.hpp"

namespace {

namespace fx = minihost::testing;
using Clock = std::chrono::steady_clock;

// A host, with the module bound or not, and its parts.
struct Scene {
  minihost::Host host;
  std::unique_ptr<minihost::Binder> module;
  std::vector<fx::RoadPart> parts;
};

// The raw floor's host goes without the module.
bool build(benchmark::State& state, Scene& s, std::int32_t parts, bool withModule, bool oneSet) {
  if (withModule && !(s.module = gdt::bench::loadModule(state, s.host))) return false;
  for (std::int32_t i = 0; i < parts; ++i)
    s.parts.push_back(fx::addRoadPart(s.host, oneSet && i > 0 ? &s.parts.front().tset : nullptr));
  return true;
}

// The road for every tolerance of every part; false, with the benchmark ended, on a failure.
bool runAll(benchmark::State& state, Scene& s, std::int32_t n, std::int32_t perPart) {
  std::int32_t left = n;
  for (const fx::RoadPart& p : s.parts)
    for (std::int32_t t = 0; t < perPart && left > 0; ++t, --left) {
      const fx::RoadResult r = fx::runRoad(*s.module, s.host, fx::roadRequest(p, t));
      if (r.status != 0) {
        const std::string what = "the road failed on tolerance " + std::to_string(t) + " at step " +
                                 std::to_string(static_cast<int>(r.step)) + " with " +
                                 std::to_string(r.code);
        state.SkipWithError(what.c_str());
        return false;
      }
      benchmark::DoNotOptimize(r.satellite);
    }
  return true;
}

// The raw floor: each part's owners and records written straight, as the road leaves them.
void writeAll(Scene& s, std::int32_t n, std::int32_t perPart) {
  minihost::model::Model& m = s.host.model();
  std::int32_t left = n;
  for (const fx::RoadPart& p : s.parts) {
    fx::RoadFloor floor(p);
    for (std::int32_t t = 0; t < perPart && left > 0; ++t, --left)
      benchmark::DoNotOptimize(floor.write(m, t));
  }
}

double nanoseconds(Clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count();
}

// `n` tolerances, `perPart` to a part, each part its own set or all in one (`oneSet`). Each
// iteration builds fresh models outside the timed region; the time is the road's, the counters
// give both per tolerance and their ratio.
void measure(benchmark::State& state, std::int32_t n, std::int32_t perPart, bool oneSet) {
  const std::int32_t parts = (n + perPart - 1) / perPart;
  double roadNs = 0, rawNs = 0;
  for (auto _ : state) {
    // One scene at a time, so that the road's model is gone before the floor's is built.
    Clock::duration roadTime{}, rawTime{};
    {
      Scene road;
      if (!build(state, road, parts, true, oneSet)) return;
      const auto t0 = Clock::now();
      if (!runAll(state, road, n, perPart)) return;
      roadTime = Clock::now() - t0;
    }
    {
      Scene raw;
      build(state, raw, parts, false, oneSet);
      const auto t0 = Clock::now();
      writeAll(raw, n, perPart);
      rawTime = Clock::now() - t0;
    }
    state.SetIterationTime(std::chrono::duration<double>(roadTime).count());
    roadNs += nanoseconds(roadTime);
    rawNs += nanoseconds(rawTime);
  }
  const double made = static_cast<double>(state.iterations()) * n;
  state.counters["ns_per_tol"] = roadNs / made;
  state.counters["raw_ns_per_tol"] = rawNs / made;
  state.counters["ratio"] = roadNs / rawNs;
  state.counters["parts"] = parts;
}

// range(0) tolerances in all, 24 per part, each part its own set.
void BM_Road(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  measure(state, n, fx::kTolerancesPerPart, false);
}
BENCHMARK(BM_Road)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

// range(0) tolerances, 24 per part, all parts in one set: the growth of the cost with what the
// set already holds.
void BM_RoadInOneSet(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  measure(state, n, fx::kTolerancesPerPart, true);
}
BENCHMARK(BM_RoadInOneSet)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
