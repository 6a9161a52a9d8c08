// The description of one tolerance for the host (GT3XTS) and the support geometry of its
// supports (T3GXSGD), in a model of few and of many other owners: each must cost the same
// whatever else the model holds. The shown elements of a set (GT3XTSH) grow with the tolerancing
// elements of the set it walks, not with the rest of the model.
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
#include "minihost/testing/set_fixtures.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;
using minihost::model::Id;

// A tolerancing set of `n` SING owners over points, each with a form tolerance and its shown main
// annotation.
Id addOwners(minihost::model::Model& m, std::int64_t n) {
  std::vector<Id> owners;
  for (std::int64_t i = 0; i < n; ++i) {
    const Id point = m.create(minihost::model::type::kPoint, 0);
    const Id owner = minihost::testing::addOwner(m, gdt::kind::kSing, {point});
    const Id s = minihost::testing::addType2(m, owner, 0, 1, {0, 0}, {0.05});
    minihost::testing::addMainAnnotation(m, owner, m.find(s)->application()->number);
    owners.push_back(owner);
  }
  return minihost::testing::addToleranceSet(m, 100, {}, owners).set;
}

bool release(std::int32_t stack) {
  std::int32_t err = 0;
  return stack == 0 || minihost::svc::gusend(stack, err) == 0;
}

// GT3XTS on a form tolerance of the hole part's side face, its three lists released, after
// range(0) other owners.
void DescriptionOfATolerance(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  addOwners(m, state.range(0));
  const minihost::testing::HolePart part = minihost::testing::addHolePart(host);
  const Id s = minihost::testing::addType2(m, part.sideOwner, 0, 1, {0, 0}, {0.05});
  auto* xts = module->find<gdt::exp::GT3XTS>();
  for (auto _ : state) {
    std::int32_t n1 = 0, list1 = 0, kind1 = 0, n2 = 0, list2 = 0, kind2 = 0, display = 0, flag = 0,
                 err = 0;
    std::array<double, 6> points{};
    if (xts(kModel, s, n1, list1, kind1, n2, list2, kind2, display, flag, points.data(), err) !=
            0 ||
        n1 != 1 || !release(list1) || !release(list2) || !release(display)) {
      state.SkipWithError(("GT3XTS failed with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(kind1);
  }
  state.counters["owners"] = static_cast<double>(state.range(0));
}
BENCHMARK(DescriptionOfATolerance)->Arg(10)->Arg(10000);

// T3GXSGD classifying the same tolerance and naming its support, after range(0) other owners.
void SupportGeometryOfATolerance(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  addOwners(m, state.range(0));
  const minihost::testing::HolePart part = minihost::testing::addHolePart(host);
  const Id s = minihost::testing::addType2(m, part.sideOwner, 0, 1, {0, 0}, {0.05});
  auto* sgd = module->find<gdt::exp::T3GXSGD>();
  for (auto _ : state) {
    std::int32_t answer = 0, count = 0, kind = 0, err = 0;
    std::array<std::int32_t, 2> supports{}, kinds{}, geometric{}, associations{};
    std::array<double, 20> geometry{};
    const std::int32_t zero = 0;
    if (sgd(kModel, s, zero, zero, zero, zero, zero, zero, answer, count, supports.data(),
            kinds.data(), geometric.data(), geometry.data(), kind, associations.data(), err) != 0 ||
        count != 1) {
      state.SkipWithError(("T3GXSGD failed with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(geometry);
  }
  state.counters["owners"] = static_cast<double>(state.range(0));
}
BENCHMARK(SupportGeometryOfATolerance)->Arg(10)->Arg(10000);

// GT3XTSH on a set of range(0) owners, each with one shown annotation, in a model holding
// range(1) other owners in another; the list released.
void ShownElementsOfASet(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  addOwners(m, state.range(1));
  const Id set = addOwners(m, state.range(0));
  auto* xtsh = module->find<gdt::exp::GT3XTSH>();
  for (auto _ : state) {
    std::int32_t status = 0, shown = 0, count = 0, err = 0;
    if (xtsh(kModel, set, status, shown, count, err) != 0 || count != state.range(0) ||
        !release(shown)) {
      state.SkipWithError(
          ("GT3XTSH gave " + std::to_string(count) + " with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(count);
  }
  state.counters["setOwners"] = static_cast<double>(state.range(0));
  state.counters["otherOwners"] = static_cast<double>(state.range(1));
}
BENCHMARK(ShownElementsOfASet)->Args({10, 10})->Args({10, 10000})->Args({1000, 10});

}  // namespace
