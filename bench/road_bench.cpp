// The creation road through the binder (GT3WSA, GT3VTL, the writer) against the host's raw
// floor: the same owners and records written straight into the model with the fixtures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/numbering.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/bench_fixtures.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kFeatures = 3;   // the owners of a part that carry its tolerances
constexpr std::int32_t kSubtypes = 10;  // type-4 subtypes, taken in turn
constexpr std::int32_t kModifier = 12;
constexpr std::int32_t kDatumModifier = 4;
constexpr std::int32_t kReferences = 3;

// A part in a tolerancing set of its own: the datum reference frame A, B, C on a box (A's owner
// holding the references A, B, C) and a holed block whose three owners take the tolerances.
// `shared` puts the part in that set instead.
struct RoadPart {
  fx::ToleranceSet tset;
  fx::DatumFrameFixture frame;
  std::array<Id, kFeatures> features{};
};

RoadPart addRoadPart(minihost::Host& host, const fx::ToleranceSet* shared) {
  minihost::model::Model& m = host.model();
  RoadPart p;
  p.tset = shared ? *shared : fx::addToleranceSet(m, 100, {});
  p.frame = fx::addDatumReferenceFrame(host, p.tset.set);
  for (Id f : p.frame.part.faces) m.setOwningSet(f, p.tset.set);
  m.setDatumReferences(p.frame.owners[0],
                       {p.frame.owners[0], p.frame.owners[1], p.frame.owners[2]});
  const fx::HolePart hole = fx::addHolePart(host);
  for (Id e : {hole.holeFace, hole.sideFace, hole.oppositeFace, hole.holeOwner, hole.sideOwner,
               hole.oppositeOwner, hole.ttrs, hole.width})
    m.setOwningSet(e, p.tset.set);
  p.features = {hole.holeOwner, hole.sideOwner, hole.oppositeOwner};
  return p;
}

// The value of tolerance t of a part.
double zoneOf(std::int32_t t) { return 0.01 * (1 + t % 7); }
std::int32_t subtypeOf(std::int32_t t) { return 1 + t % kSubtypes; }

// Tolerance t of a part: a position-family tolerance of the feature with the datum
// references A, B, C, on the TTRS owner of the feature and datum A.
fx::RoadRequest requestFor(const RoadPart& p, std::int32_t t) {
  const double v = zoneOf(t);
  return {.picked = {p.features[t % kFeatures], p.frame.owners[0]},
          .kind = 2,
          .definition = {.type = 4,
                         .subtype = subtypeOf(t),
                         .ints = {kModifier, kDatumModifier, 0, kReferences},
                         .reals = {v, 0.0, v / 2}}};
}

// A host, with the module bound or not, and its parts.
struct Scene {
  minihost::Host host;
  std::unique_ptr<minihost::Binder> module;
  std::vector<RoadPart> parts;
};

// The module binds to one host at a time: the raw floor's host goes without it.
bool build(benchmark::State& state, Scene& s, std::int32_t parts, bool withModule, bool oneSet) {
  if (withModule && !(s.module = gdt::bench::loadModule(state, s.host))) return false;
  for (std::int32_t i = 0; i < parts; ++i)
    s.parts.push_back(addRoadPart(s.host, oneSet && i > 0 ? &s.parts.front().tset : nullptr));
  return true;
}

// The road for every tolerance of every part; false, with the benchmark ended, on a failure.
bool runAll(benchmark::State& state, Scene& s, std::int32_t n, std::int32_t perPart) {
  std::int32_t left = n;
  for (const RoadPart& p : s.parts)
    for (std::int32_t t = 0; t < perPart && left > 0; ++t, --left) {
      const fx::RoadResult r = fx::runRoad(*s.module, s.host, requestFor(p, t));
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

// The raw floor: per feature its TTRS owner over the feature and datum A, and each record
// written straight with the fixtures.
void writeAll(Scene& s, std::int32_t n, std::int32_t perPart) {
  minihost::model::Model& m = s.host.model();
  std::int32_t left = n;
  for (const RoadPart& p : s.parts) {
    std::array<Id, kFeatures> owners{};
    std::array<std::int32_t, kFeatures> counts{};
    for (std::int32_t t = 0; t < perPart && left > 0; ++t, --left) {
      const std::int32_t k = t % kFeatures;
      if (owners[k] == 0) {
        owners[k] = fx::addOwner(m, gdt::kind::kTtrs, {p.features[k], p.frame.owners[0]},
                                 p.frame.part.set);
        m.setOwningSet(owners[k], p.tset.set);
      }
      const double v = zoneOf(t);
      benchmark::DoNotOptimize(fx::addType4(m, owners[k], counts[k]++, subtypeOf(t),
                                            {kModifier, kDatumModifier, 0, kReferences},
                                            {v, 0.0, v / 2}));
    }
  }
}

double nanoseconds(Clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count();
}

// `n` tolerances, `perPart` to a part, each part its own set or all in one (`oneSet`). Each iteration builds fresh models outside the timed
// region; the time is the road's, the counters give both per tolerance and their ratio.
void measure(benchmark::State& state, std::int32_t n, std::int32_t perPart, bool oneSet) {
  const std::int32_t parts = (n + perPart - 1) / perPart;
  double roadNs = 0, rawNs = 0;
  for (auto _ : state) {
    // One host at a time: the module's calls reach the host it was bound to last.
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

// range(0) tolerances, 24 per part, all parts in one set: the growth of the cost with what the set already holds.
void BM_RoadInOneSet(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  measure(state, n, fx::kTolerancesPerPart, true);
}
BENCHMARK(BM_RoadInOneSet)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

}  // namespace
