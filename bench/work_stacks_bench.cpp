// The host's work stacks and arrays, and services that hand back a list as a new stack: one
// round each (made, used, freed), the services called directly with a host alive.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace {

namespace svc = minihost::svc;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;
constexpr std::int32_t kItems = 4;  // items pushed and read per stack

// gusini, kItems pushes and reads, gusend.
void BM_StackRound(benchmark::State& state) {
  minihost::Host host;
  for (auto _ : state) {
    std::int32_t h = 0, count = 0, err = 0;
    svc::gusini(4, h, err);
    for (std::int32_t i = 1; i <= kItems; ++i) svc::guspus(h, &i, count, err);
    std::int32_t sum = 0;
    for (std::int32_t i = 1; i <= kItems; ++i) {
      std::int32_t item = 0;
      svc::gusrea(h, i, &item, err);
      sum += item;
    }
    svc::gusend(h, err);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StackRound);

// giali4 of kItems integers, giares.
void BM_ArrayRound(benchmark::State& state) {
  minihost::Host host;
  for (auto _ : state) {
    std::int32_t h = 0, err = 0;
    std::int32_t* items = nullptr;
    svc::giali4(kItems, h, items, err);
    benchmark::DoNotOptimize(items[kItems - 1]);
    svc::giares(h, err);
  }
}
BENCHMARK(BM_ArrayRound);

// asgust8 on two stacks of kItems ids in other orders (stacks made outside the loop).
void BM_SameIdentifiers(benchmark::State& state) {
  minihost::Host host;
  std::int32_t a = 0, b = 0, count = 0, err = 0;
  svc::gusini(4, a, err);
  svc::gusini(4, b, err);
  for (std::int32_t i = 1; i <= kItems; ++i) {
    const std::int32_t j = kItems + 1 - i;
    svc::guspus(a, &i, count, err);
    svc::guspus(b, &j, count, err);
  }
  for (auto _ : state) {
    std::int32_t same = 0;
    svc::asgust8(a, b, same, err);
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_SameIdentifiers);

// A tolerancing element pointing at kItems faces, each face also pointed at by a second one.
struct Pointed {
  Id owner = 0;
  std::vector<Id> faces;
};
Pointed pointedFaces(minihost::model::Model& m) {
  Pointed p;
  for (std::int32_t i = 0; i < kItems; ++i)
    p.faces.push_back(m.create(minihost::model::type::kSolidFace, 0));
  p.owner = m.create(minihost::model::type::kTolerancing, gdt::kind::kSing);
  m.setPointedSet(p.owner, p.faces);
  m.setPointedSet(m.create(minihost::model::type::kTolerancing, gdt::kind::kSing), p.faces);
  return p;
}

// gt3rps (the PointedSet as a new stack) and gusend.
void BM_PointedSetList(benchmark::State& state) {
  minihost::Host host;
  const Pointed p = pointedFaces(host.model());
  for (auto _ : state) {
    std::int32_t word = 0, count = 0, stack = 0, err = 0;
    svc::gt3rps(kModel, p.owner, word, count, stack, err);
    benchmark::DoNotOptimize(count);
    svc::gusend(stack, err);
  }
}
BENCHMARK(BM_PointedSetList);

// gt3rsp (the tolerancing elements pointing at any of kItems faces, each once, in id order)
// and gusend; the given stack is made outside the loop.
void BM_PointingRecordsList(benchmark::State& state) {
  minihost::Host host;
  const Pointed p = pointedFaces(host.model());
  std::int32_t given = 0, count = 0, err = 0;
  svc::gusini(4, given, err);
  for (const Id f : p.faces) svc::guspus(given, &f, count, err);
  for (auto _ : state) {
    std::int32_t records = 0;
    svc::gt3rsp(kModel, given, 1, count, records, err);
    benchmark::DoNotOptimize(count);
    svc::gusend(records, err);
  }
}
BENCHMARK(BM_PointingRecordsList);

}  // namespace
