// One step of the host's walks of named objects and part instances after all but the last item
// were erased, and of the tolerancing sets past the sets registered for a workspace scan: the
// step must not grow with the items it passes over.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;
using minihost::model::Id;

void NamedObjectWalkPastErased(benchmark::State& state) {
  minihost::Host host;
  minihost::model::Model& m = host.model();
  const auto n = static_cast<std::int32_t>(state.range(0));
  Id last = 0;
  for (std::int32_t i = 0; i < n; ++i)
    last = minihost::testing::addNamedObject(m, "N" + std::to_string(i));
  for (Id id = 1; id < last; ++id) m.erase(id);
  for (auto _ : state) {
    std::int32_t next = 0, end = 0, err = 0;
    minihost::svc::giswin(kModel, 0, next, end, err);
    benchmark::DoNotOptimize(next);
  }
  state.SetComplexityN(n);
}
BENCHMARK(NamedObjectWalkPastErased)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

void PartInstanceWalkPastErased(benchmark::State& state) {
  minihost::Host host;
  minihost::model::Model& m = host.model();
  const auto n = static_cast<std::int32_t>(state.range(0));
  const Id of = m.create(minihost::model::type::kPoint, 1);
  for (std::int32_t i = 0; i < n; ++i)
    m.assemblyData().instances[of].add(m.create(minihost::model::type::kPoint, 0));
  for (Id id = of + 1; id < m.lastId(); ++id) m.erase(id);
  for (auto _ : state) {
    std::int32_t next = 0, end = 0, err = 0;
    minihost::svc::gt3smp(kModel, of, 0, next, end, err);
    benchmark::DoNotOptimize(next);
  }
  state.SetComplexityN(n);
}
BENCHMARK(PartInstanceWalkPastErased)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

void TolerancingSetWalkPastScanSets(benchmark::State& state) {
  minihost::Host host;
  minihost::model::Model& m = host.model();
  const auto n = static_cast<std::int32_t>(state.range(0));
  const Id first = m.create(minihost::model::type::kSet, 0);
  for (std::int32_t i = 0; i < n; ++i)
    m.registerScan(m.create(minihost::model::type::kSet, 0), minihost::model::kScanPartSets);
  for (auto _ : state) {
    std::int32_t next = 0, done = 0, err = 0;
    const std::int32_t start = 0;
    minihost::svc::gt3spr(kModel, start, first, next, done, err);
    benchmark::DoNotOptimize(done);
  }
  state.SetComplexityN(n);
}
BENCHMARK(TolerancingSetWalkPastScanSets)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

}  // namespace
