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
  if (!gdt::bench::addBoxes(host, n, 200)) return false;
  s.part = fx::addHolePart(host);
  std::int32_t err = 0;
  return minihost::svc::giwpln(kModel, kPlaneZ20.data(), s.plane, err) == 0;
}

// One projection of the pick (-5, 30) of the plane z = 20 onto the part's face x = 0: the point
// found on its section line and that line, both deleted again. Out of line, so that an
// instruction count (callgrind --toggle-collect) can take it alone.
[[gnu::noinline]] bool projectOnce(gdt::exp::T3GXPPG::Sig* ppg, const Scene& s) {
  static constexpr double kPick[2] = {-5, 30}, kToward[2] = {-10, 30};
  double at[2], knee[2];
  std::int32_t kneeFlag = 0, point = 0, support = 0, err = 0;
  const bool ok = ppg(kModel, kPick, kToward, s.plane, s.part.oppositeFace, at, knee, kneeFlag,
                      point, support, err) == 0 &&
                  minihost::svc::gidelt(kModel, point, err) == 0 &&
                  minihost::svc::gidelt(kModel, support, err) == 0;
  benchmark::DoNotOptimize(at);
  return ok;
}

// One section of the hole's face by the plane z = 20: its circle, deleted again with the stack.
[[gnu::noinline]] bool sectionOnce(gdt::exp::T3GXPGE::Sig* pge, const Scene& s) {
  std::int32_t count = 0, stack = 0, err = 0, circle = 0;
  return pge(kModel, s.plane, s.part.holeFace, count, stack, err) == 0 && count == 1 &&
         minihost::svc::gusrea(stack, 1, &circle, err) == 0 &&
         minihost::svc::gidelt(kModel, circle, err) == 0 && minihost::svc::gusend(stack, err) == 0;
}

// `once` of the export timed over the scene of `state.range(0)` other solids.
template <class Export>
void timeOnScene(benchmark::State& state, bool (*once)(typename Export::Sig*, const Scene&),
                 const char* failure) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  Scene s;
  if (!module || !addScene(host, state.range(0), s)) {
    state.SkipWithError("no scene");
    return;
  }
  auto* routine = module->find<Export>();
  for (auto _ : state) {
    if (!once(routine, s)) {
      state.SkipWithError(failure);
      return;
    }
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}

void PickProjectedOntoAFace(benchmark::State& state) {
  timeOnScene<gdt::exp::T3GXPPG>(state, projectOnce, "the pick was not projected");
}
BENCHMARK(PickProjectedOntoAFace)->Arg(10)->Arg(10000);

void SectionOfAFace(benchmark::State& state) {
  timeOnScene<gdt::exp::T3GXPGE>(state, sectionOnce, "the face gave no section");
}
BENCHMARK(SectionOfAFace)->Arg(10)->Arg(10000);

}  // namespace
