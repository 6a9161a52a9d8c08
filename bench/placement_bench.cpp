// The 2D placement of a new frame annotation (T3GXPGD) chained beside a frame annotation of a
// drafting view must cost the same whatever the number of other annotations in the model.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
constexpr std::int32_t kModel = minihost::Host::kModel;

// A datum placed below the main annotation of a type-2 tolerance on a box part, a frame in a
// view, in a model of range(0) other annotations placed in the same view.
void BM_ChainedPlacement(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  const fx::BoxPart part = fx::addBoxPart(host);
  fx::addType2(m, part.owner, 0, 1, {0, 0}, {0.05});
  const fx::Id frame = fx::addMainAnnotation(m, part.owner, gdt::numberOf(gdt::kTypeForm, 0));
  const std::int32_t view = fx::addView(host, fx::kTurnedViewFrame);
  bool placed = view != 0 && fx::place(m, frame, fx::frameBlock(view, {10, 10}));
  for (std::int64_t i = 0; placed && i < state.range(0); ++i)
    placed = fx::place(m, fx::addOtherAnnotation(m),
                       fx::frameBlock(view, {static_cast<double>(i % 100) * 40, 20.0 + i / 100}));
  if (!placed) {
    state.SkipWithError("the annotations could not be placed");
    return;
  }
  const std::int32_t list = host.newStack(4);
  host.stack(list)->bytes.resize(4);
  std::memcpy(host.stack(list)->bytes.data(), &frame, 4);

  auto* place = module->find<gdt::exp::T3GXPGD>();
  const gdt::SupportGeometry unread;
  const std::array<double, 6> axes{1, 0, 0, 0, 1, 0};
  const std::array<double, 3> origin{1, 2, 3};
  const std::int32_t index = 1, textKind = 1, plane = gdt::geometric::kPlane, answer = 1;
  const std::int32_t type = gdt::kTypeDatum;
  double length = 0.0;
  std::array<double, 2> position{};
  std::array<double, 3> anchor{};
  std::int32_t code1 = 0, code2 = 0, err = 0;
  const auto call = [&] {
    return place(kModel, list, index, textKind, part.owner, part.owner, plane, unread.data(),
                 axes.data(), origin.data(), answer, type, length, position.data(), anchor.data(),
                 code1, code2, err);
  };
  // A datum below the frame: 2 "IAFHAU" under the middle of c1-c4, the view point (25, 5),
  // which the turned view takes to (94, 73) in the plane.
  if (call() != 0 || code1 != 4 || code2 != 8 || std::abs(position[0] - 94.0) > 1e-9 ||
      std::abs(position[1] - 73.0) > 1e-9) {
    host.freeStack(list);
    state.SkipWithError(
        ("T3GXPGD did not place the datum below the frame, code " + std::to_string(err)).c_str());
    return;
  }
  for (auto _ : state) {
    if (call() != 0) {
      state.SkipWithError(("T3GXPGD failed with " + std::to_string(err)).c_str());
      break;
    }
    benchmark::DoNotOptimize(position);
  }
  host.freeStack(list);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChainedPlacement)->Arg(10)->Arg(10000);

}  // namespace
