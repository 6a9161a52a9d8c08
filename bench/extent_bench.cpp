// Extent boxes: GT3ENC of a frame with two name labels must cost the same whatever the number of
// other annotations in the model.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kKindFrame = 13;

// One line of `chars` characters of text height 4 at `at`.
fx::Placement block(std::int32_t view, minihost::model::Point2 at, std::int32_t chars) {
  return fx::textBlock(view, at, {std::string(static_cast<std::size_t>(chars), 'X')}, 4.0);
}

// GT3ENC of a type-2 tolerance's frame annotation in a view, with two name labels (free texts
// whose annotations stand above and to the right of it), in a model of range(0) other
// annotations placed in the same view.
void BM_FrameWithTwoNameLabels(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  const std::int32_t view = fx::addView(host, fx::kPlainViewFrame);
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    const Id other = fx::addOtherAnnotation(m);
    fx::place(m, other, block(view, {static_cast<double>(i % 100) * 10, -20.0}, 3));
  }
  const fx::BoxPart part = fx::addBoxPart(host);
  const Id tolerance = fx::addType2(m, part.owner, 0, 1, {0, 0}, {0.05});
  const Id frame = fx::addMainAnnotation(m, part.owner, gdt::numberOf(2, 0));
  fx::place(m, frame, fx::frameBlock(view, {10, 10}));
  fx::setAnnotationKind(m, frame, kKindFrame);
  const std::array<minihost::model::Point2, 2> labels{{{20, 20}, {44, 12}}};
  for (std::int32_t c = 1; c <= 2; ++c) {
    const Id label = fx::addFreeText(m, part.owner, c, 0, "A", false);
    fx::addNameLabel(m, label, tolerance, 1);
    const Id shown = fx::addMainAnnotation(m, part.owner, gdt::numberOf(5, c));
    fx::place(m, shown, block(view, labels[static_cast<std::size_t>(c - 1)], 2));
  }
  auto* extent = module->find<gdt::exp::GT3ENC>();
  std::array<double, 8> box{};
  for (auto _ : state) {
    std::int32_t err = 0;
    if (extent(kModel, frame, box.data(), err) != 0) {
      state.SkipWithError(("GT3ENC failed with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(box);
  }
  // The box reaches both labels: c3 at (48, 26).
  if (std::abs(box[4] - 48.0) > 1e-9 || std::abs(box[5] - 26.0) > 1e-9)
    state.SkipWithError("the labels were not measured");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithTwoNameLabels)->Arg(10)->Arg(10000);

}  // namespace
