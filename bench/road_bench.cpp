// The creation road through the binder (GT3WSA, GT3VTL, the writer) against the host's raw
// floor: the same owners and records written straight into the model with the fixtures.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// A host, with the module bound or not, its parts and one part more that takes a part's
// tolerances before the timing starts, so that the module's first calls of its services (which
// bind them) fall outside the timed region.
struct Scene {
  minihost::Host host;
  std::unique_ptr<minihost::Binder> module;
  std::vector<fx::RoadPart> parts;
  fx::RoadPart warmUp;
};

// The raw floor's host goes without the module.
bool build(benchmark::State& state, Scene& s, std::int32_t parts, bool withModule, bool oneSet) {
  if (withModule && !(s.module = gdt::bench::loadModule(state, s.host))) return false;
  for (std::int32_t i = 0; i < parts; ++i)
    s.parts.push_back(fx::addRoadPart(s.host, oneSet && i > 0 ? &s.parts.front().tset : nullptr));
  s.warmUp = fx::addRoadPart(s.host, oneSet ? &s.parts.front().tset : nullptr);
  return true;
}

// The road for the first `count` tolerances of part `p`; false, with the benchmark ended, on a
// failure.
bool runPart(benchmark::State& state, Scene& s, const fx::RoadPart& p, std::int32_t count) {
  for (std::int32_t t = 0; t < count; ++t) {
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

// The raw floor for the first `count` tolerances of part `p`.
void writePart(Scene& s, const fx::RoadPart& p, std::int32_t count) {
  fx::RoadFloor floor(p);
  for (std::int32_t t = 0; t < count; ++t) benchmark::DoNotOptimize(floor.write(s.host.model(), t));
}

// A part's tolerances on the warm-up part, untimed: through the module when the scene has it.
bool warmUp(benchmark::State& state, Scene& s) {
  if (s.module) return runPart(state, s, s.warmUp, fx::kTolerancesPerPart);
  writePart(s, s.warmUp, fx::kTolerancesPerPart);
  return true;
}

double nanoseconds(Clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count();
}

// The service calls the road makes per tolerance, counted from the call log in a run of its
// own: the log is cleared after each part, so that it never holds more than one part's calls.
double callsPerTolerance(benchmark::State& state, std::int32_t n, std::int32_t perPart,
                         bool oneSet) {
  Scene s;
  const std::int32_t parts = (n + perPart - 1) / perPart;
  if (!build(state, s, parts, true, oneSet) || !warmUp(state, s)) return 0;
  s.host.log().setEnabled(true);
  std::int64_t calls = 0;
  std::int32_t left = n;
  for (const fx::RoadPart& p : s.parts) {
    const std::int32_t count = std::min(perPart, left);
    if (!runPart(state, s, p, count)) return 0;
    left -= count;
    calls += static_cast<std::int64_t>(s.host.log().calls().size());
    s.host.log().clear();
  }
  return static_cast<double>(calls) / n;
}

// `n` tolerances, `perPart` to a part, each part its own set or all in one (`oneSet`). Each
// iteration builds two fresh models outside the timed region, one with the module bound for the
// road and one for the raw floor, warms both up, and times the two part by part in turn, so that
// a slow moment of the machine falls on both. The time is the road's; the counters give both per
// tolerance, their ratio and the road's service calls per tolerance.
void measure(benchmark::State& state, std::int32_t n, std::int32_t perPart, bool oneSet) {
  const std::int32_t parts = (n + perPart - 1) / perPart;
  const double calls = callsPerTolerance(state, n, perPart, oneSet);
  if (calls == 0) return;
  double roadNs = 0, rawNs = 0;
  for (auto _ : state) {
    Scene road, raw;
    if (!build(state, road, parts, true, oneSet)) return;
    build(state, raw, parts, false, oneSet);
    if (!warmUp(state, road) || !warmUp(state, raw)) return;
    Clock::duration roadTime{}, rawTime{};
    std::int32_t left = n;
    for (std::size_t i = 0; i < road.parts.size(); ++i) {
      const std::int32_t count = std::min(perPart, left);
      left -= count;
      const auto t0 = Clock::now();
      if (!runPart(state, road, road.parts[i], count)) return;
      const auto t1 = Clock::now();
      writePart(raw, raw.parts[i], count);
      const auto t2 = Clock::now();
      roadTime += t1 - t0;
      rawTime += t2 - t1;
    }
    state.SetIterationTime(std::chrono::duration<double>(roadTime).count());
    roadNs += nanoseconds(roadTime);
    rawNs += nanoseconds(rawTime);
  }
  const double made = static_cast<double>(state.iterations()) * n;
  state.counters["ns_per_tol"] = roadNs / made;
  state.counters["raw_ns_per_tol"] = rawNs / made;
  state.counters["ratio"] = roadNs / rawNs;
  state.counters["calls_per_tol"] = calls;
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
    ->Arg(3000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
