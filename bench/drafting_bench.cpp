// Drafting parameters: the bracket of the host's own output (GT3MDBR begin and end) must cost
// the same whatever the number of other owners in the model.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kBegin = 1, kEnd = 0;

// A begin and an end call of GT3MDBR with the same two areas, in a model of the three fixture
// standards and range(0) other owners: the begin call forces the frames' values (its walk over
// table 1 finds the third entry), the end call restores them.
void BM_HostOutputBracket(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  for (std::int64_t i = 0; i < state.range(0); ++i)
    fx::addOwner(m, gdt::kind::kSing, {m.create(36, 0)});
  auto* bracket = module->find<gdt::exp::GT3MDBR>();
  std::vector<std::uint8_t> first(2384), second(6256);
  for (auto _ : state) {
    std::int32_t err = 0;
    const std::int32_t begin = kBegin, end = kEnd;
    if (bracket(kModel, begin, first.data(), second.data(), err) != 0 ||
        bracket(kModel, end, first.data(), second.data(), err) != 0) {
      state.SkipWithError(("GT3MDBR failed with " + std::to_string(err)).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostOutputBracket)->Arg(10)->Arg(10000);

}  // namespace
