// Surface associations and markers found again: the cost must not grow with what lies outside
// the set the writer searches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/calling.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// GT3WSA on the top face of a box part whose SING association exists, with range(0) SING
// associations (each over a face of its own) in another tolerancing set.
void BM_FindAssociation(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  const fx::BoxPart part = fx::addBoxPart(host);
  fx::addToleranceSet(m, 100, {}, part.faces);  // the set searched
  const fx::ToleranceSet other = fx::addToleranceSet(m, 100, {});
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    const Id face = m.create(minihost::model::type::kSolidFace, 0, part.set);
    m.setOwningSet(fx::addOwner(m, gdt::kind::kSing, {face}, other.status), other.set);
  }
  const std::int32_t selection = host.newStack(4);
  minihost::WorkStack* s = host.stack(selection);
  s->bytes.resize(4);
  std::memcpy(s->bytes.data(), &part.top, 4);
  auto* wsa = module->find<gdt::exp::GT3WSA>();
  std::int32_t association = 0, created = 0, classWord = 0, err = 0;
  if (wsa(kModel, selection, 1, 0, association, created, classWord, err) != 0 || created != 1) {
    state.SkipWithError(("GT3WSA could not create with " + std::to_string(err)).c_str());
    return;
  }
  const Id made = association;
  for (auto _ : state) {
    if (wsa(kModel, selection, 1, 0, association, created, classWord, err) != 0 ||
        association != made || created != 0) {
      state.SkipWithError(("GT3WSA did not find with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(classWord);
  }
}
BENCHMARK(BM_FindAssociation)->Arg(10)->Arg(10000);

// GT3WMP on a point whose marker exists, with range(0) further points in the part's set,
// outside the attribute set it walks.
void BM_Gt3wmpFindsAnExistingMarker(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  const Id part = fx::addSet(m);
  const Id tolerancing = fx::addToleranceSet(m, 100, {}).set;
  const Id point = fx::addPoint(m, part, "P1");
  m.setOwningSet(point, tolerancing);
  const Id association = fx::addOwner(m, gdt::kind::kSing, {m.create(36, 0, part)}, part);
  auto* wmp = module->find<gdt::exp::GT3WMP>();
  std::int32_t marker = 0, created = 0, err = 0;
  if (wmp(kModel, point, association, marker, created, err) != 0 || created != 1) {
    state.SkipWithError(("GT3WMP failed with " + std::to_string(err)).c_str());
    return;
  }
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    const Id other = fx::addPoint(m, part, "Q" + std::to_string(i));
    m.setOwningSet(other, tolerancing);
  }
  const Id found = marker;
  for (auto _ : state) {
    if (wmp(kModel, point, association, marker, created, err) != 0 || marker != found ||
        created != 0) {
      state.SkipWithError(("GT3WMP did not find the marker: " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(marker);
  }
}
BENCHMARK(BM_Gt3wmpFindsAnExistingMarker)->Arg(10)->Arg(10000);

}  // namespace
