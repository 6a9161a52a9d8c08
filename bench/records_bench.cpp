// Walks that must not grow with the model: the satellites of one owner with each record read,
// whatever the number of other owners; the links of one element, per link.
#include <benchmark/benchmark.h>

#include <string>

#include "gdt/calling.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "host/imports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// An owner with one tolerance of each type 2 to 4 and a datum.
Id addOwnerWithTolerances(minihost::model::Model& m) {
  const Id owner = fx::addOwner(m, gdt::kind::kSing, {m.create(36, 0)});
  fx::addDatum(m, owner, 1001, "A");
  for (std::int32_t c = 0; c < 3; ++c) {
    fx::addType2(m, owner, c, 1, {0, 1}, {0.05});
    fx::addSize(m, owner, c, 1, {2}, -0.1, 0.1);
    fx::addType4(m, owner, c, 4, {0, 555}, {0.2});
  }
  return owner;
}

// GT3STL over one owner, reading each record with GT3RTO, with range(0) other owners around.
void BM_SatellitesOfOneOwner(benchmark::State& state) {
  minihost::Host host;
  host.log().setEnabled(false);
  std::string error;
  auto module = minihost::Binder::load(GDT_MODULE_PATH, host, error);
  if (!module) {
    state.SkipWithError(error.c_str());
    return;
  }
  minihost::model::Model& m = host.model();
  for (std::int64_t i = 0; i < state.range(0) / 2; ++i) addOwnerWithTolerances(m);
  const Id owner = addOwnerWithTolerances(m);
  for (std::int64_t i = 0; i < state.range(0) / 2; ++i) addOwnerWithTolerances(m);
  auto* stl = module->find<gdt::exp::GT3STL>();
  auto* rto = module->find<gdt::exp::GT3RTO>();
  std::int64_t read = 0;
  for (auto _ : state) {
    Id current = 0;
    for (;;) {
      Id next = 0;
      std::int32_t end = 0, err = 0;
      if (stl(kModel, owner, current, next, end, err) != 0 || end != 0) break;
      Id o = 0;
      std::int32_t type, subtype, nInt, nReal, nStr, ints[6];
      double reals[3];
      char texts[8 * 24];
      benchmark::DoNotOptimize(rto(kModel, next, o, type, subtype, nInt, ints, nReal, reals, nStr,
                                   gdt::Text{texts, 8}, err));
      current = next;
      ++read;
    }
  }
  state.SetItemsProcessed(read);
}
BENCHMARK(BM_SatellitesOfOneOwner)->Arg(10)->Arg(10000);

// A walk of range(0) links of one element through gmlesc and t3granl.
void BM_LinksOfOneElement(benchmark::State& state) {
  minihost::Host host;
  host.log().setEnabled(false);
  minihost::model::Model& m = host.model();
  const Id holder = m.create(37, 1);
  for (std::int64_t i = 0; i < state.range(0); ++i) m.link(holder, 1201, m.create(130, 1));
  std::int64_t walked = 0;
  for (auto _ : state) {
    std::int32_t link = 0, end = 0, err = 0;
    for (;;) {
      const std::int32_t prev = link;
      if (minihost::svc::gmlesc(kModel, holder, prev, link, end, err) != 0 || end != 0) break;
      std::int32_t cls = 0, target = 0, st = 0, word = 0;
      benchmark::DoNotOptimize(minihost::svc::t3granl(kModel, holder, link, cls, target, st, word, err));
      ++walked;
    }
  }
  state.SetItemsProcessed(walked);
}
BENCHMARK(BM_LinksOfOneElement)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
