// The leader builder: t3gwlg2 building one leader of a tolerance's frame annotation on a face
// (the search way: the start projected on the face's section by the view's plane), in a model of
// few and of many other solids: it must cost the same whatever else the model holds.
//
// t3gwlg2 is internal: this benchmark links the module's objects and binds them through their
// descriptor, as the white-box tests do.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "bench_module.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/leader_geometry_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kKindFrame = 13;

// A view on the plane z = 20, its axes x and y.
constexpr std::array<double, 9> kViewZ20{0, 1, 0, 0, 0, 1, 20, 0, 0};

// `n` boxes, then a box part's tolerance whose frame annotation stands at (10, 10) in the view on
// z = 20, and the hole part's type-6 face over its cylinder, which that plane cuts in a circle.
struct Scene {
  Id tolerance = 0;
  Id annotation = 0;
  Id face = 0;
};
bool addScene(minihost::Host& host, std::int64_t n, Scene& s) {
  if (!gdt::bench::addBoxes(host, n, 200)) return false;
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  const std::int32_t view = fx::addView(host, kViewZ20);
  const fx::BoxPart part = fx::addBoxPart(host);
  s.tolerance = fx::addType2(m, part.owner, 0, 1, {0, 0}, {0.05});
  s.annotation = fx::addMainAnnotation(m, part.owner, gdt::numberOf(2, 0));
  s.face = fx::addLeaderFaces(host).holeCopy;
  return view != 0 && fx::place(m, s.annotation, fx::frameBlock(view, {10, 10})) &&
         fx::setAnnotationKind(m, s.annotation, kKindFrame) &&
         m.setOwningSet(s.annotation, part.set) && s.face != 0;
}

// One leader on the face, taken off the annotation again so that every call finds it without
// leaders. Out of line, so that an instruction count can take it alone.
[[gnu::noinline]] bool buildOnce(minihost::Host& host, const Scene& s) {
  const std::int32_t direct = 0, single = 1;
  std::int32_t err = 0;
  const bool ok = gdt::t3gwlg2(kModel, s.tolerance, s.annotation, s.face, direct, single, err) == 0;
  auto& leaders = host.model().draftingObjects().annotations[s.annotation].leaders;
  const bool one = leaders.size() == 1;
  leaders.clear();
  return ok && one;
}

void LeaderOnAFace(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::bindLinkedModule(state, host);
  if (!module) return;
  Scene s;
  if (!addScene(host, state.range(0), s)) {
    state.SkipWithError("no scene");
    return;
  }
  for (auto _ : state) {
    if (!buildOnce(host, s)) {
      state.SkipWithError("t3gwlg2 made no leader");
      return;
    }
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(LeaderOnAFace)->Arg(10)->Arg(10000);

}  // namespace
