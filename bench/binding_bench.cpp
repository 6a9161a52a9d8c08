// The cost of a call by name through the binder, and of a resolved import inside it.
#include <benchmark/benchmark.h>

#include <string>

#include "gdt/exports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"

namespace {

// GT3TSTM over a text of n upper-case characters, lower case asked: n crcind calls.
void BM_Gt3tstm(benchmark::State& state) {
  minihost::Host host;
  std::string error;
  auto module = minihost::Binder::load(GDT_MODULE_PATH, host, error);
  if (!module) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::string text(static_cast<std::size_t>(n), 'X');
  auto* fn = module->find<gdt::exp::GT3TSTM>();
  const std::int32_t lower = 1;
  for (auto _ : state) {
    host.log().clear();
    std::int32_t result = 0, err = 0;
    benchmark::DoNotOptimize(fn(n, gdt::TextIn{text.data(), n}, lower, result, err));
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Gt3tstm)->Arg(1)->Arg(8)->Arg(80);

}  // namespace
