// Free-text lines: T3GRTXT's cost per line must be the same for a record of 20 lines and one of
// 200, read into its own buffers or into host work arrays; one line gives the fixed cost.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench_module.hpp"
#include "gdt/calling.hpp"
#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::size_t kLineChars = 60;

// T3GRTXT of a record 150 of range(0) lines of 60 characters; the stacks it hands back are freed
// each time.
void BM_FreeTextLines(benchmark::State& state) {
  gdt::bench::LoadedModule loaded(state);
  if (!loaded.module) return;
  minihost::Host& host = loaded.host;
  minihost::model::Model& m = host.model();
  const auto lines = static_cast<std::int32_t>(state.range(0));
  minihost::model::DataRecord r;
  std::string text;
  for (std::int32_t i = 0; i < lines; ++i) {
    r.ints.push_back(static_cast<std::int32_t>(kLineChars));
    text += std::string(kLineChars, static_cast<char>('A' + i % 26));
  }
  for (std::size_t at = 0; at < text.size(); at += 8) {
    std::array<char, 8> word;
    word.fill(' ');
    text.copy(word.data(), 8, at);
    r.texts.push_back(word);
  }
  const minihost::model::Id e = m.create(1, 1);
  m.writeRecord(e, gdt::rel::kRecordFreeText, r);
  auto* read = loaded.module->find<gdt::exp::T3GRTXT>();
  for (auto _ : state) {
    std::int32_t count = 0, lengths = 0, texts = 0, err = 0;
    benchmark::DoNotOptimize(read(kModel, e, count, lengths, texts, err));
    if (gdt::bench::failed(state, "T3GRTXT", err, count == lines)) return;
    host.freeStack(lengths);
    host.freeStack(texts);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FreeTextLines)->Arg(1)->Arg(20)->Arg(200);

}  // namespace
