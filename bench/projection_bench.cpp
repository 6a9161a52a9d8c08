// The projection of a pick onto one face (T3GXPPG) and the section of one face by a plane
// (T3GXPGE), in a model of few and of many other solids: each must cost the same whatever else
// the model holds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// The plane z = 20.
constexpr gdt::ViewAxisFrame kPlaneZ20{{0, 1, 0, 0, 0, 1, 20, 0, 0}};

// `n` boxes, each with its faces, edges and vertices, then the hole part; the plane z = 20.
struct Scene {
  fx::HolePart part;
  Id plane = 0;
};
bool addScene(minihost::Host& host, std::int64_t n, Scene& s) {
  minihost::geometry::Kernel& k = host.geometry();
  for (std::int64_t i = 0; i < n; ++i) {
    const auto box = k.makeBox({static_cast<double>(i) * 20, 200, 0}, 10, 10, 10);
    if (!box.ok() || !k.addToModel(host.model(), 0, box.value).ok()) return false;
  }
  s.part = fx::addHolePart(host);
  std::int32_t err = 0;
  return minihost::svc::giwpln(kModel, kPlaneZ20.data(), s.plane, err) == 0;
}

// A pick at (-5, 30) in the plane z = 20 projected onto the part's face x = 0: the point found
// on its section line and that line, both deleted again.
void PickProjectedOntoAFace(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  Scene s;
  if (!module || !addScene(host, state.range(0), s)) {
    state.SkipWithError("no scene");
    return;
  }
  auto* ppg = module->find<gdt::exp::T3GXPPG>();
  const double pick[2] = {-5, 30}, toward[2] = {-10, 30};
  for (auto _ : state) {
    double at[2], knee[2];
    std::int32_t kneeFlag = 0, point = 0, support = 0, err = 0;
    if (ppg(kModel, pick, toward, s.plane, s.part.oppositeFace, at, knee, kneeFlag, point, support,
            err) != 0 ||
        minihost::svc::gidelt(kModel, point, err) != 0 ||
        minihost::svc::gidelt(kModel, support, err) != 0) {
      state.SkipWithError("the pick was not projected");
      return;
    }
    benchmark::DoNotOptimize(at);
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(PickProjectedOntoAFace)->Arg(10)->Arg(10000);

// The hole's face cut by the plane z = 20: its circle, deleted again with the stack.
void SectionOfAFace(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  Scene s;
  if (!module || !addScene(host, state.range(0), s)) {
    state.SkipWithError("no scene");
    return;
  }
  auto* pge = module->find<gdt::exp::T3GXPGE>();
  for (auto _ : state) {
    std::int32_t count = 0, stack = 0, err = 0;
    if (pge(kModel, s.plane, s.part.holeFace, count, stack, err) != 0 || count != 1) {
      state.SkipWithError("the face gave no section");
      return;
    }
    std::int32_t circle = 0;
    if (minihost::svc::gusrea(stack, 1, &circle, err) != 0 ||
        minihost::svc::gidelt(kModel, circle, err) != 0 || minihost::svc::gusend(stack, err) != 0) {
      state.SkipWithError("the section could not be freed");
      return;
    }
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(SectionOfAFace)->Arg(10)->Arg(10000);

}  // namespace
