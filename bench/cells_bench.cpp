// The host's writes of an annotation's cells: gymaxc replacing a piece and gymaxg scaling it, on
// a note among range(0) other annotations with cells of their own. A call looks its annotation
// up once: its cost must be the same whatever else the model holds.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "gdt/calling.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// A note of one line "A" "B" in a plain view, after range(0) other notes; the call log off.
Id addScene(minihost::Host& host, std::int64_t n) {
  host.log().setEnabled(false);
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  const std::int32_t view = fx::addView(host, fx::kPlainViewFrame);
  for (std::int64_t i = 0; i < n; ++i)
    fx::addNoteWithCells(m, view, {static_cast<double>(i), 0.0}, {{{"OTHER"}}});
  return fx::addNoteWithCells(m, view, {0.0, 0.0}, {{{"A"}, {"B"}}});
}

void CellReplaced(benchmark::State& state) {
  minihost::Host host;
  const Id note = addScene(host, state.range(0));
  const std::array<std::int32_t, 4> piece{1, 0, 1, 2};
  for (auto _ : state) {
    std::int32_t err = 0;
    if (minihost::svc::gymaxc(kModel, note, piece.data(), -1, 0, 1, gdt::TextIn("X"), err) != 0) {
      state.SkipWithError("gymaxc refused the piece");
      return;
    }
  }
  state.counters["annotations"] = static_cast<double>(state.range(0));
}
BENCHMARK(CellReplaced)->Arg(10)->Arg(10000);

void CellScaled(benchmark::State& state) {
  minihost::Host host;
  const Id note = addScene(host, state.range(0));
  const std::array<std::int32_t, 4> piece{1, 0, 1, 2};
  const std::array<std::int32_t, 5> words{};
  for (auto _ : state) {
    std::int32_t err = 0;
    if (minihost::svc::gymaxg(kModel, note, piece.data(), gdt::TextIn("CHR"), gdt::TextIn(""), 0,
                              2.5, words.data(), err) != 0) {
      state.SkipWithError("gymaxg refused the piece");
      return;
    }
  }
  state.counters["annotations"] = static_cast<double>(state.range(0));
}
BENCHMARK(CellScaled)->Arg(10)->Arg(10000);

}  // namespace
