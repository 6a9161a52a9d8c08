// The geometry kernel's part of a part: a box with a hole made and put into the model (and a part
// of the road benchmark made as it makes one), then the first query of every face's measures,
// and the queries after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/road_field.hpp"

namespace {

namespace geo = minihost::geometry;
using minihost::model::Id;
using Clock = std::chrono::steady_clock;

// The road's hole part: 100 x 60 x 40 with a hole of radius 10 through top and bottom.
constexpr geo::Vec3 kOrigin{0, 0, 0};
constexpr double kDx = 100, kDy = 60, kDz = 40, kRadius = 10;
constexpr geo::Vec3 kAxisAt{50, 30, 0};

// A model with its kernel, and the hole part's solid made but not yet in the model.
struct Scene {
  minihost::model::Model model{1};
  geo::Kernel kernel{model};
  Id set = model.create(minihost::model::type::kSet, 0);
  geo::SolidHandle solid;
  geo::SolidElements elements;

  bool make() {
    const auto made = kernel.makeBoxWithHole(kOrigin, kDx, kDy, kDz, kAxisAt, kRadius);
    solid = made.value;
    return made.ok();
  }
  bool add() {
    auto added = kernel.addToModel(model, set, solid);
    elements = std::move(added.value);
    return added.ok();
  }
};

// Every measure of every face, as the road asks them: kind, feature, plane, cylinder, area.
void queryFaces(const Scene& s) {
  for (const Id f : s.elements.faces) {
    benchmark::DoNotOptimize(s.kernel.surfaceKind(f));
    benchmark::DoNotOptimize(s.kernel.feature(f));
    benchmark::DoNotOptimize(s.kernel.plane(f));
    benchmark::DoNotOptimize(s.kernel.cylinder(f));
    benchmark::DoNotOptimize(s.kernel.area(f));
  }
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A part's creation: the solid made and put into the model (the time); the counters split it.
void BM_PartCreation(benchmark::State& state) {
  double makeS = 0, addS = 0;
  for (auto _ : state) {
    auto s = std::make_unique<Scene>();
    const auto t0 = Clock::now();
    const bool made = s->make();
    const auto t1 = Clock::now();
    const bool added = made && s->add();
    const auto t2 = Clock::now();
    if (!added) {
      state.SkipWithError("the part could not be made");
      return;
    }
    makeS += seconds(t1 - t0);
    addS += seconds(t2 - t1);
    state.SetIterationTime(seconds(t2 - t0));
    s.reset();  // outside the timed region
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["make_us"] = 1e6 * makeS / n;
  state.counters["addToModel_us"] = 1e6 * addS / n;
}
BENCHMARK(BM_PartCreation)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A part of the road benchmark made in a fresh host, as that benchmark makes it outside its
// timed region: the datum frame's box and the holed block, with the fixtures' own face queries.
void BM_RoadPartCreation(benchmark::State& state) {
  for (auto _ : state) {
    auto host = std::make_unique<minihost::Host>();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(minihost::testing::addRoadPart(*host));
    state.SetIterationTime(seconds(Clock::now() - t0));
    host.reset();
  }
}
BENCHMARK(BM_RoadPartCreation)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first query of every face's measures of a part just put into the model.
void BM_FirstFaceQueries(benchmark::State& state) {
  for (auto _ : state) {
    auto s = std::make_unique<Scene>();
    if (!s->make() || !s->add()) {
      state.SkipWithError("the part could not be made");
      return;
    }
    const auto t0 = Clock::now();
    queryFaces(*s);
    state.SetIterationTime(seconds(Clock::now() - t0));
    s.reset();
  }
}
// A fixed count: the part made for each iteration costs far more than the queries timed.
BENCHMARK(BM_FirstFaceQueries)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The same queries once every face has answered them: the per-call cost of a query.
void BM_FaceQueriesAgain(benchmark::State& state) {
  Scene s;
  if (!s.make() || !s.add()) {
    state.SkipWithError("the part could not be made");
    return;
  }
  queryFaces(s);
  for (auto _ : state) queryFaces(s);
  state.SetItemsProcessed(state.iterations() * 5 *
                          static_cast<std::int64_t>(s.elements.faces.size()));
}
BENCHMARK(BM_FaceQueriesAgain);

// The curve of every edge, asked again and again.
void BM_EdgeCurves(benchmark::State& state) {
  Scene s;
  if (!s.make() || !s.add()) {
    state.SkipWithError("the part could not be made");
    return;
  }
  for (auto _ : state)
    for (const Id e : s.elements.edges) benchmark::DoNotOptimize(s.kernel.curve(e));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.elements.edges.size()));
}
BENCHMARK(BM_EdgeCurves);

}  // namespace
