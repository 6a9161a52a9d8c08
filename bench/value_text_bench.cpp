// A value as drafting text: T3GFRCH's cost must not grow with the number of owners in the model.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench_module.hpp"
#include "gdt/calling.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kField = 70;

// T3GFRCH of one value in a model of range(0) other owners, each with a tolerance, under the
// fixture standards with the format that pads to the precision current: the format and the
// precision are both read.
void BM_ValueAsText(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  fx::setParameter(m, gdt::drafting::param::kUnmfaf,
                   {fx::kMetricZerosFormat, fx::kDegreesFormat, 1, 1});
  for (std::int64_t i = 0; i < state.range(0); ++i)
    fx::addType2(m, fx::addOwner(m, gdt::kind::kSing, {m.create(36, 0)}), 0, 1, {0, 1}, {0.05});
  auto* frch = module->find<gdt::exp::T3GFRCH>();
  const double value = 2.5;
  const std::int32_t decimals = 7, lenIn = kField;
  std::array<char, kField> text{};
  for (auto _ : state) {
    std::int32_t lenOut = 0;
    benchmark::DoNotOptimize(
        frch(kModel, value, decimals, lenIn, gdt::Text{text.data(), kField}, lenOut));
    if (std::string(text.data(), static_cast<std::size_t>(lenOut)) != "2,50") {
      state.SkipWithError(("T3GFRCH gave " + std::string(text.data(), 8)).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValueAsText)->Arg(10)->Arg(10000);

}  // namespace
