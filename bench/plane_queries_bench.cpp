// GT3XSEE on the plane of a tolerancing set: its cost follows the annotations of that set and
// not those the model holds in another set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_module.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kShownGeometry = 2;  // GT3XSEE mode 2

// The plane all annotations of one set lie in: across z at height 40.
const gdt::ViewAxisFrame kPlane = fx::frameOf({0, 0, 40}, {1, 0, 0}, {0, 1, 0});

// A tolerancing set whose reference plane is a plane element in kPlane, with `n` tolerances each
// annotated on that plane: a SING owner over a shown line, a type-2 tolerance, its main
// annotation in the set linked to the plane.
Id addAnnotatedSet(minihost::model::Model& m, std::int64_t n) {
  const Id plane = fx::addPlaneElement(m, kPlane);
  const Id set = fx::addToleranceSet(m, 100, {plane}).set;
  for (std::int64_t i = 0; i < n; ++i) {
    const Id line = m.create(minihost::model::type::kLine, 0);
    const Id owner = fx::addOwner(m, gdt::kind::kSing, {line}, set);
    fx::addType2(m, owner, 0, 1, {0, 0}, {0.05});
    const Id annotation = fx::addMainAnnotation(m, owner, gdt::kBaseType2);
    m.addToSet(set, annotation);
    m.link(annotation, gdt::rel::kLinkPlain, plane);
  }
  return set;
}

// GT3XSEE in mode 2 on kPlane of a set of range(0) annotated tolerances, the model holding
// range(1) more in another set on the same plane.
void BM_PlaneQueryOfASet(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  const Id set = addAnnotatedSet(m, state.range(0));
  addAnnotatedSet(m, state.range(1));
  auto* see = module->find<gdt::exp::GT3XSEE>();
  for (auto _ : state) {
    std::int32_t list = 0, count = 0, err = 0;
    if (see(kModel, set, 0, kPlane.data(), kShownGeometry, 0, list, count, err) != 0 ||
        count != state.range(0)) {
      state.SkipWithError(
          ("GT3XSEE failed with " + std::to_string(err) + ", count " + std::to_string(count))
              .c_str());
      return;
    }
    benchmark::DoNotOptimize(count);
    if (list != 0) host.freeStack(list);
  }
  state.counters["in the set"] = static_cast<double>(state.range(0));
  state.counters["outside"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_PlaneQueryOfASet)
    ->Args({10, 0})
    ->Args({10, 10000})
    ->Args({100, 0})
    ->Args({100, 10000})
    ->Args({1000, 0});

}  // namespace
