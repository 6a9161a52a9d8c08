// The cut of one face by the annotation plane (T3GXCHE), in a model of few and of many other
// solids: it must cost the same whatever else the model holds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// The planes x = 50 (U along y, V along z), holding the hole's axis, and z = 20.
constexpr gdt::ViewAxisFrame kPlaneX50{{50, 0, 0, 0, 1, 0, 0, 0, 1}};
constexpr gdt::ViewAxisFrame kPlaneZ20{{0, 1, 0, 0, 0, 1, 20, 0, 0}};

constexpr std::int32_t kWithLine = 1, kLineMade = 2;

// The face cut: the hole's face of a hole part, or the face x = 0 of a hole part whose solid is
// of level 2 with a skin of its hole and side faces related (their copies cut and erased).
enum class Face : std::uint8_t { Hole, LevelTwo };

// `n` boxes, each with its faces, edges and vertices, then the part of `face`.
bool addScene(minihost::Host& host, std::int64_t n, Face face, Id& cut) {
  if (!gdt::bench::addBoxes(host, n, 200)) return false;
  cut = face == Face::Hole ? fx::addHolePart(host).holeFace
                           : fx::addLevelTwoPart(host, fx::Related::Skin).designated;
  return cut != 0;
}

// One cut in mode 1: of the hole's face by x = 50, its first segment and the line to the axis;
// of the level-2 face by z = 20, the circle of the hole face's copy and no line. Both results are
// deleted again. Out of line, so that an instruction count (callgrind --toggle-collect) can take
// it alone.
[[gnu::noinline]] bool cutOnce(gdt::exp::T3GXCHE::Sig* che, Id face,
                               const gdt::ViewAxisFrame& plane, std::int32_t lineMode) {
  std::int32_t mode = kWithLine, err = 0;
  std::int32_t results[2] = {0, 0};
  if (che(kModel, face, plane.values.data(), mode, results, err) != 0 || mode != lineMode ||
      results[0] == 0)
    return false;
  for (const std::int32_t r : results)
    if (r != 0 && minihost::svc::gidelt(kModel, r, err) != 0) return false;
  return true;
}

void timeCut(benchmark::State& state, Face face) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  Id cut = 0;
  if (!module || !addScene(host, state.range(0), face, cut)) {
    state.SkipWithError("no scene");
    return;
  }
  auto* che = module->find<gdt::exp::T3GXCHE>();
  const bool hole = face == Face::Hole;
  for (auto _ : state) {
    if (!cutOnce(che, cut, hole ? kPlaneX50 : kPlaneZ20, hole ? kLineMade : kWithLine)) {
      state.SkipWithError("the face was not cut");
      return;
    }
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}

void CutOfAFaceWithItsLine(benchmark::State& state) { timeCut(state, Face::Hole); }
BENCHMARK(CutOfAFaceWithItsLine)->Arg(10)->Arg(10000);

void CutOfTheCopiesOfALevelTwoSolidsFaces(benchmark::State& state) {
  timeCut(state, Face::LevelTwo);
}
BENCHMARK(CutOfTheCopiesOfALevelTwoSolidsFaces)->Arg(10)->Arg(10000);

}  // namespace
