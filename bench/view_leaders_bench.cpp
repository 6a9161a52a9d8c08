// The leader to view geometry: T3GWLDG grows with the rows of its view table, not with the
// model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "minihost/host.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/view_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// T3GWLDG of the hole part's position tolerance in its front view (addHoleViews) on the hole's
// axis, which the view table shows by its centre line and two end lines, each shared with
// another element, in a model of range(0) other solids; the table filled to range(1) rows with
// view lines of the front face. The leader made is taken off after each call.
void BM_LeaderToTheAxisCentreLine(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  if (!gdt::bench::addBoxes(host, state.range(0), 200)) {
    state.SkipWithError("the kernel refused a box");
    return;
  }
  minihost::model::Model& m = host.model();
  const fx::HoleViews v = fx::addHoleViews(host);
  m.draftingObjects().currentPlane = v.frontPlane;
  const Id axis = v.hole.axis;
  std::vector<fx::ViewRow> rows{
      {v.centreLine, axis}, {v.centreLine, v.hole.part.holeFace}, {v.topEnd, v.hole.topCircle},
      {v.topEnd, axis},     {v.bottomEnd, v.hole.bottomCircle},   {v.bottomEnd, axis}};
  for (auto i = static_cast<std::int64_t>(rows.size()); i < state.range(1); ++i) {
    const double x = static_cast<double>(i % 100);
    rows.push_back({fx::addViewLine(m, v.front, {x, -60}, {x + 1, -70}), v.frontFace});
  }
  const std::int32_t table = fx::addViewTable(host, rows);
  if (table == 0) {
    state.SkipWithError("dynar cannot hold the table");
    return;
  }
  const std::int32_t selection = host.newStack(4);
  host.stack(selection)->bytes.resize(sizeof axis);
  std::memcpy(host.stack(selection)->bytes.data(), &axis, sizeof axis);
  auto* leader = module->find<gdt::exp::T3GWLDG>();
  auto& leaders = minihost::model::annotationFor(m, v.frontAnnotation)->leaders;
  std::int32_t err = 0;
  for (auto _ : state) {
    if (leader(kModel, v.frontAnnotation, v.hole.position, selection, table, err) != 0) {
      state.SkipWithError(("T3GWLDG failed with " + std::to_string(err)).c_str());
      return;
    }
    leaders.pop_back();
  }
  // The leader runs to the end of the centre line, (50, 45).
  if (leader(kModel, v.frontAnnotation, v.hole.position, selection, table, err) != 0 ||
      fx::leaderPoints(m, v.frontAnnotation, 1) !=
          std::vector<minihost::model::Point2>{{110, 50}, {50, 45}})
    state.SkipWithError("the leader does not end on the centre line");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LeaderToTheAxisCentreLine)
    ->Args({10, 10})
    ->Args({10000, 10})
    ->Args({10, 1000})
    ->Args({10000, 1000});

}  // namespace
