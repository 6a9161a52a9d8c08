// The cost of a call by name through the binder, and of a resolved import inside it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"

namespace {

// GT3TSTM over a text of n upper-case characters, lower case asked: n crcind calls, with the
// call log off.
void BM_Gt3tstm(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::string text(static_cast<std::size_t>(n), 'X');
  auto* fn = module->find<gdt::exp::GT3TSTM>();
  const std::int32_t lower = 1;
  for (auto _ : state) {
    std::int32_t result = -1, err = 0;
    if (fn(n, gdt::TextIn{text.data(), n}, lower, result, err) != 0 || result != 1) {
      state.SkipWithError(("GT3TSTM failed with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Gt3tstm)->Arg(1)->Arg(8)->Arg(80);

}  // namespace
