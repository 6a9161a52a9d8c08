// One step of the host's walks of named objects and part instances after all but the last item
// were erased, and of the tolerancing sets past the sets registered for a workspace scan: the
// step must not grow with the items it passes over. And the model's look-ups of a few links of
// one class, a PointedSet, the holders pointing at an element and a record, among many others;
// and the word of a drafting view's working plane among many views.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/occurrence_fixtures.hpp"

namespace {

constexpr std::int32_t kModel = minihost::Host::kModel;
using minihost::model::Id;

void NamedObjectWalkPastErased(benchmark::State& state) {
  minihost::Host host;
  minihost::model::Model& m = host.model();
  const auto n = static_cast<std::int32_t>(state.range(0));
  Id last = 0;
  for (std::int32_t i = 0; i < n; ++i)
    last = minihost::testing::addNamedObject(m, "N" + std::to_string(i));
  for (Id id = 1; id < last; ++id) m.erase(id);
  for (auto _ : state) {
    std::int32_t next = 0, end = 0, err = 0;
    minihost::svc::giswin(kModel, 0, next, end, err);
    benchmark::DoNotOptimize(next);
  }
  state.SetComplexityN(n);
}
BENCHMARK(NamedObjectWalkPastErased)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

void PartInstanceWalkPastErased(benchmark::State& state) {
  minihost::Host host;
  minihost::model::Model& m = host.model();
  const auto n = static_cast<std::int32_t>(state.range(0));
  const Id of = m.create(minihost::model::type::kPoint, 1);
  for (std::int32_t i = 0; i < n; ++i)
    m.assemblyData().instances[of].add(m.create(minihost::model::type::kPoint, 0));
  for (Id id = of + 1; id < m.lastId(); ++id) m.erase(id);
  for (auto _ : state) {
    std::int32_t next = 0, end = 0, err = 0;
    minihost::svc::gt3smp(kModel, of, 0, next, end, err);
    benchmark::DoNotOptimize(next);
  }
  state.SetComplexityN(n);
}
BENCHMARK(PartInstanceWalkPastErased)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

void TolerancingSetWalkPastScanSets(benchmark::State& state) {
  minihost::Host host;
  minihost::model::Model& m = host.model();
  const auto n = static_cast<std::int32_t>(state.range(0));
  const Id first = m.create(minihost::model::type::kSet, 0);
  for (std::int32_t i = 0; i < n; ++i)
    m.registerScan(m.create(minihost::model::type::kSet, 0), minihost::model::kScanPartSets);
  for (auto _ : state) {
    std::int32_t next = 0, done = 0, err = 0;
    const std::int32_t start = 0;
    minihost::svc::gt3spr(kModel, start, first, next, done, err);
    benchmark::DoNotOptimize(done);
  }
  state.SetComplexityN(n);
}
BENCHMARK(TolerancingSetWalkPastScanSets)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

// A model of `n` holders of two links each (a PointedSet item and a link of another class to
// `face`) and one `holder` of `n` links of other classes, three of class kWanted and a
// PointedSet of three faces; `face` is in that PointedSet and twice in one more.
struct LinkScene {
  static constexpr std::int32_t kWanted = 46001;
  static constexpr std::int32_t kOther = 1201;
  static constexpr std::int32_t kOtherClasses = 7;
  static constexpr std::size_t kPoints = 16;
  minihost::Host host;
  Id holder = 0, face = 0;

  explicit LinkScene(std::int32_t n) {
    minihost::model::Model& m = host.model();
    namespace type = minihost::model::type;
    std::array<Id, kPoints> points{};
    for (Id& p : points) p = m.create(type::kPoint, 1);
    face = m.create(type::kSolidFace, 0);
    const Id other = m.create(type::kSolidFace, 0), third = m.create(type::kSolidFace, 0);
    holder = m.create(type::kTolerancing, gdt::kind::kSing);
    for (std::int32_t i = 0; i < n; ++i)
      m.link(holder, kOther + i % kOtherClasses, points[static_cast<std::size_t>(i) % kPoints]);
    for (std::size_t i = 0; i < 3; ++i) m.link(holder, kWanted, points[i]);
    m.setPointedSet(holder, {face, other, third});
    for (std::int32_t i = 0; i < n; ++i) {
      const Id h = m.create(type::kTolerancing, gdt::kind::kSing);
      m.link(h, minihost::model::kPointedSetLink, points[static_cast<std::size_t>(i) % kPoints]);
      m.link(h, kOther, face);
    }
    const Id twice = m.create(type::kTolerancing, gdt::kind::kSing);
    m.setPointedSet(twice, {face, other, face});
  }
};

void LinksOfClassAmongMany(benchmark::State& state) {
  LinkScene s(static_cast<std::int32_t>(state.range(0)));
  const minihost::model::Model& m = s.host.model();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const minihost::model::LinkId l : m.linksOfClass(s.holder, LinkScene::kWanted)) sum += l;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(LinksOfClassAmongMany)->Arg(10)->Arg(1000)->Arg(100000);

void PointedSetAmongMany(benchmark::State& state) {
  LinkScene s(static_cast<std::int32_t>(state.range(0)));
  const minihost::model::Model& m = s.host.model();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Id e : m.pointedSet(s.holder)) sum += e;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(PointedSetAmongMany)->Arg(10)->Arg(1000)->Arg(100000);

void PointingAtAmongMany(benchmark::State& state) {
  LinkScene s(static_cast<std::int32_t>(state.range(0)));
  const minihost::model::Model& m = s.host.model();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Id e : m.pointingAt(s.face)) sum += e;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(PointingAtAmongMany)->Arg(10)->Arg(1000)->Arg(100000);

// One record of an owner of eight, the owners taken in turn among range(0) of them.
void RecordAmongMany(benchmark::State& state) {
  constexpr std::int32_t kRecords = 8;
  constexpr std::int32_t kFirst = 1201;
  minihost::Host host;
  minihost::model::Model& m = host.model();
  std::vector<Id> owners;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    owners.push_back(m.create(minihost::model::type::kTolerancing, gdt::kind::kSing));
    for (std::int32_t r = 0; r < kRecords; ++r)
      m.writeRecord(owners.back(), kFirst + r, {{r}, {}, {1.0}, {}});
  }
  std::size_t turn = 0;
  std::int32_t number = 0;
  for (auto _ : state) {
    const minihost::model::DataRecord* r = m.record(owners[turn], kFirst + number);
    benchmark::DoNotOptimize(r);
    turn = turn + 1 == owners.size() ? 0 : turn + 1;
    number = number + 1 == kRecords ? 0 : number + 1;
  }
}
BENCHMARK(RecordAmongMany)->Arg(10)->Arg(1000)->Arg(100000);

// adrplf on the working plane of the last of range(0) drafting views.
void ViewPlaneWordAmongMany(benchmark::State& state) {
  constexpr std::int32_t kWord = 1;
  minihost::Host host;
  minihost::model::Model& m = host.model();
  std::int32_t last = 0;
  for (std::int64_t i = 0; i < state.range(0); ++i)
    last = minihost::model::addView(m, host.geometry(), minihost::testing::kTurnedViewFrame, kWord);
  const Id plane = minihost::model::viewOf(m, last)->plane;
  for (auto _ : state) {
    std::int32_t word = 0, byte = 0;
    benchmark::DoNotOptimize(minihost::svc::adrplf(plane, word, byte));
    benchmark::DoNotOptimize(word);
  }
}
BENCHMARK(ViewPlaneWordAmongMany)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
