// The links a set holds on annotation elements: T3GXVLN on one annotation of a set holding 10,
// 1,000, 10,000 and 100,000 links costs the same per link of the set it scans.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/view_link_fixtures.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kAnnotations = 10;

// T3GXVLN of the first of ten annotations whose set holds range(0) links to them, a tenth of
// them to that one; the stack it hands back is freed each time.
void BM_CollectViewLinks(benchmark::State& state) {
  gdt::bench::LoadedModule loaded(state);
  if (!loaded.module) return;
  minihost::Host& host = loaded.host;
  const auto links = static_cast<std::int32_t>(state.range(0));
  std::vector<std::int32_t> classes;
  for (std::int32_t c = 0; c < links / kAnnotations; ++c) classes.push_back(1000 + c);
  const minihost::testing::LinkedAnnotations s =
      minihost::testing::addLinkedAnnotations(host, kAnnotations, classes);
  auto* collect = loaded.module->find<gdt::exp::T3GXVLN>();
  const std::int32_t n = 1;
  const std::int32_t first = s.annotations[0];
  for (auto _ : state) {
    std::int32_t owner = 0, count = 0, stack = 0, err = 0;
    benchmark::DoNotOptimize(collect(kModel, n, &first, owner, &count, &stack, err));
    if (gdt::bench::failed(state, "T3GXVLN", err, count == links / kAnnotations)) return;
    host.freeStack(stack);
  }
  // The set's links scanned: those to the annotations and the one to the part's solid.
  state.SetItemsProcessed(state.iterations() * (links + 1));
}
BENCHMARK(BM_CollectViewLinks)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
