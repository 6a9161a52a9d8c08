// A circle made on the kernel (gcwcir) and deleted again (gidelt), the feature record of a face
// (gt3xbm), the plane compatibility check of a tolerance (GT3VPL) and the annotation plane over
// the current set's planes (T3GXPVT), in a model of few and of many other solids: each must cost
// the same whatever else the model holds.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;

using gdt::bench::addBoxes;

void CircleMadeAndDeleted(benchmark::State& state) {
  minihost::Host host;
  addBoxes(host, state.range(0));
  const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0}, centre[3] = {50, 30, 40};
  for (auto _ : state) {
    std::int32_t circle = 0, err = 0;
    if (minihost::svc::gcwcir(kModel, u, v, centre, 10.0, 0.0, 360.0, circle, err) != 0 ||
        minihost::svc::gidelt(kModel, circle, err) != 0) {
      state.SkipWithError("the circle could not be made or deleted");
      return;
    }
    benchmark::DoNotOptimize(circle);
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(CircleMadeAndDeleted)->Arg(10)->Arg(10000);

// The record of the hole's face of a box with a hole (a cylinder: its axis, centre, radius and
// axial range), asked of the sibling after `n` other boxes.
void FeatureRecordOfAFace(benchmark::State& state) {
  minihost::Host host;
  addBoxes(host, state.range(0));
  const minihost::model::Id face = minihost::testing::addHolePart(host).holeFace;
  for (auto _ : state) {
    double record[10];
    std::int32_t kind = 0, subKind = 0, word9 = 0, word10 = 0, err = 0;
    if (minihost::svc::gt3xbm(kModel, face, 0, 0, 0.0, record, kind, subKind, word9, word10, err) !=
            0 ||
        kind != 5) {
      state.SkipWithError("the face gave no record of a cylinder");
      return;
    }
    benchmark::DoNotOptimize(record);
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(FeatureRecordOfAFace)->Arg(10)->Arg(10000);

// GT3VPL on a tolerance of the hole part shown by two annotations, the second carrying mark 94,
// with the hole's axis as support in mode 0 and an oblique plane: the marks looked up, then the
// direction tested, after `n` other boxes.
void PlaneCheckOfATolerance(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  addBoxes(host, state.range(0));
  minihost::model::Model& m = host.model();
  const minihost::testing::HoleFeatures h = minihost::testing::addHoleFeatures(host);
  const minihost::model::Id owner = h.part.sideOwner;
  const minihost::model::Id s = minihost::testing::addType4(m, owner, 0, 1, {0, 0, 5}, {0.1});
  minihost::testing::addMainAnnotation(m, owner, gdt::numberOf(4, 0));
  minihost::testing::addDimensionAnnotation(m, owner, gdt::numberOf(4, 0));
  const gdt::ViewAxisFrame oblique = minihost::testing::frameOf({0, 0, 5}, {1, 0, -1}, {0, 1, 0});
  const std::array<std::int32_t, 2> supports{h.axis, 0};
  auto* vpl = module->find<gdt::exp::GT3VPL>();
  gdt::ViewAxisFrame frame;
  for (auto _ : state) {
    std::int32_t result = -1, err = 0;
    if (vpl(kModel, s, 0, 1, supports.data(), oblique.data(), result, frame.data(), err) != 0 ||
        result != 2) {
      state.SkipWithError(
          ("GT3VPL answered " + std::to_string(result) + " with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(frame);
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(PlaneCheckOfATolerance)->Arg(10)->Arg(10000);

// T3GXPVT with reference 0 for the hole's axis (SupportKind 6) on a current set with three
// related planes: two across the axis refused, the third, oblique, turned to contain it; its
// origin at the middle of the axis, after `n` other boxes.
void AnnotationPlaneOverTheSetsPlanes(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  addBoxes(host, state.range(0));
  minihost::model::Model& m = host.model();
  const minihost::testing::HoleFeatures h = minihost::testing::addHoleFeatures(host);
  namespace fx = minihost::testing;
  const std::vector<minihost::model::Id> planes{
      fx::addPlaneElement(m, fx::frameOf({0, 0, 40}, {1, 0, 0}, {0, 1, 0})),
      fx::addPlaneElement(m, fx::frameOf({0, 0, 60}, {0, 1, 0}, {-1, 0, 0})),
      fx::addPlaneElement(m, fx::frameOf({0, 0, 5}, {1, 0, -1}, {0, 1, 0}))};
  if (!fx::setCurrentSet(m, fx::addToleranceSet(m, 100, planes).set)) {
    state.SkipWithError("no current set");
    return;
  }
  gdt::FeatureRecord axis;
  std::int32_t kind = 0, subKind = 0, word9 = 0, word10 = 0, err = 0;
  if (minihost::svc::gt3xbm(kModel, h.axis, 0, 0, 0.0, axis.data(), kind, subKind, word9, word10,
                            err) != 0) {
    state.SkipWithError("the axis gave no record");
    return;
  }
  const std::array<std::int32_t, 2> supports{h.axis, 0}, kinds{kind, 0}, associations{0, 0};
  gdt::SupportGeometry geometry;
  geometry.setHalf(1, axis);
  auto* pvt = module->find<gdt::exp::T3GXPVT>();
  gdt::ViewAxisFrame frame;
  std::array<double, 3> origin{};
  std::array<double, 6> axes{};
  for (auto _ : state) {
    std::int32_t supportKind = 6, plane = 0;
    if (pvt(kModel, 0, supportKind, 1, supports.data(), kinds.data(), geometry.data(), 0,
            associations.data(), plane, frame.data(), origin.data(), axes.data(), err) != 0 ||
        plane != planes[2]) {
      state.SkipWithError(
          ("T3GXPVT took " + std::to_string(plane) + " with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(frame);
  }
  state.counters["solids"] = static_cast<double>(state.range(0));
}
BENCHMARK(AnnotationPlaneOverTheSetsPlanes)->Arg(10)->Arg(10000);

}  // namespace
