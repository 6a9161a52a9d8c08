// The character size of an annotation: T3GMCSZ costs the same however many other annotations
// the model holds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "minihost/host.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/testing/drafting_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// A note of three lines of two pieces, of height 2.
std::vector<fx::LineSpec> threeLinesOfTwo() {
  std::vector<fx::LineSpec> lines;
  for (int l = 1; l <= 3; ++l)
    lines.push_back({{"LINE " + std::to_string(l), 2.0}, {"PIECE 2", 2.0}});
  return lines;
}

// T3GMCSZ on a note (AnnotationKind 9) of three lines of two pieces with one leader, in a model
// of range(0) other notes of the same cells; the heights scaled by 2 and back by 0.5 in turn.
void BM_CharacterSizeOfANote(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  const std::int32_t view = fx::addView(host, fx::kPlainViewFrame);
  const std::vector<fx::LineSpec> lines = threeLinesOfTwo();
  for (std::int64_t i = 0; i < state.range(0); ++i)
    if (fx::addNoteWithCells(m, view, {static_cast<double>(i % 100), 0}, lines) == 0) {
      state.SkipWithError("the note cannot be made");
      return;
    }
  const Id note = fx::addNoteWithCells(m, view, {10, 10}, lines);
  if (note == 0 || fx::addLeader(m, note, {{10, 10}, {40, 0}}) == 0) {
    state.SkipWithError("the note cannot be made");
    return;
  }
  auto* scale = module->find<gdt::exp::T3GMCSZ>();
  const std::int32_t text = 1, percent = 150;
  double factor = 2.0;
  std::int32_t err = 0;
  for (auto _ : state) {
    if (scale(kModel, note, text, factor, percent, err) != 0) {
      state.SkipWithError(("T3GMCSZ failed with " + std::to_string(err)).c_str());
      return;
    }
    factor = 1.0 / factor;
  }
  // Every height 2 or 4 still, whichever way the last call went.
  const minihost::model::Cell* last = fx::cellOf(m, note, {1, 0, 3, 2});
  if (!last || (last->height != 2.0 && last->height != 4.0))
    state.SkipWithError("the last cell is not scaled as it should be");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterSizeOfANote)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
