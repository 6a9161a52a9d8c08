// Walks that must not grow with the model: the satellites of an owner with each record read,
// whatever the number of owners; the links of an element, per link; the link of one class
// among many of other classes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_module.hpp"
#include "gdt/calling.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "host/imports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/bench_fixtures.hpp"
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

// The number of satellites GT3STL gives on an owner of addOwnerWithTolerances.
constexpr std::int64_t kSatellitesPerOwner = 10;

// GT3STL over range(0) owners one after another, reading each record with GT3RTO: per
// satellite the walk must not grow with the number of owners.
void BM_SatellitesOfOneOwner(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  minihost::model::Model& m = host.model();
  std::vector<Id> owners;
  for (std::int64_t i = 0; i < state.range(0); ++i) owners.push_back(addOwnerWithTolerances(m));
  auto* stl = module->find<gdt::exp::GT3STL>();
  auto* rto = module->find<gdt::exp::GT3RTO>();
  std::int64_t read = 0;
  std::size_t turn = 0;
  for (auto _ : state) {
    const Id owner = owners[turn];
    turn = turn + 1 == owners.size() ? 0 : turn + 1;
    std::int64_t here = 0;
    for (Id current = 0;;) {
      Id next = 0;
      std::int32_t end = 0, err = 0;
      if (stl(kModel, owner, current, next, end, err) != 0) {
        state.SkipWithError(("GT3STL failed with " + std::to_string(err)).c_str());
        return;
      }
      if (end != 0) break;
      Id o = 0;
      std::int32_t type, subtype, nInt, nReal, nStr, ints[gdt::kRecordInts];
      double reals[gdt::kRecordReals];
      char texts[8 * gdt::kRecordTexts];
      if (rto(kModel, next, o, type, subtype, nInt, ints, nReal, reals, nStr, gdt::Text{texts, 8},
              err) != 0 ||
          o != owner) {
        state.SkipWithError(("GT3RTO failed with " + std::to_string(err)).c_str());
        return;
      }
      benchmark::DoNotOptimize(ints);
      current = next;
      ++here;
    }
    if (here != kSatellitesPerOwner) {
      state.SkipWithError(("GT3STL gave " + std::to_string(here) + " satellites").c_str());
      return;
    }
    read += here;
  }
  state.SetItemsProcessed(read);
}
BENCHMARK(BM_SatellitesOfOneOwner)->Arg(10)->Arg(10000);

// A walk of range(0) links of one element through gmlesc and t3granl, over 64 such elements
// one after another.
void BM_LinksOfOneElement(benchmark::State& state) {
  constexpr std::size_t kHolders = 64;
  minihost::Host host;
  host.log().setEnabled(false);
  minihost::model::Model& m = host.model();
  std::vector<Id> holders;
  for (std::size_t h = 0; h < kHolders; ++h) {
    holders.push_back(m.create(37, 1));
    for (std::int64_t i = 0; i < state.range(0); ++i)
      m.link(holders.back(), 1201, m.create(130, 1));
  }
  std::int64_t walked = 0;
  std::size_t turn = 0;
  for (auto _ : state) {
    const Id holder = holders[turn];
    turn = turn + 1 == holders.size() ? 0 : turn + 1;
    std::int64_t here = 0;
    std::int32_t link = 0, end = 0, err = 0;
    for (;;) {
      const std::int32_t prev = link;
      if (minihost::svc::gmlesc(kModel, holder, prev, link, end, err) != 0) {
        state.SkipWithError(("gmlesc failed with " + std::to_string(err)).c_str());
        return;
      }
      if (end != 0) break;
      std::int32_t cls = 0, target = 0, st = 0, word = 0;
      if (minihost::svc::t3granl(kModel, holder, link, cls, target, st, word, err) != 0 ||
          cls != 1201 || target == 0) {
        state.SkipWithError(("t3granl failed with " + std::to_string(err)).c_str());
        return;
      }
      ++here;
    }
    if (here != state.range(0)) {
      state.SkipWithError(("gmlesc walked " + std::to_string(here) + " links").c_str());
      return;
    }
    walked += here;
  }
  state.SetItemsProcessed(walked);
}
BENCHMARK(BM_LinksOfOneElement)->Arg(10)->Arg(100)->Arg(1000);

// t3grcsa asked for the one link of a class on a holder of range(0) links of other classes, all
// made before it: flat when links are found by class, growing with range(0) when by a walk.
void BM_LinkOfOneClass(benchmark::State& state) {
  constexpr std::int32_t kWanted = 46001;
  minihost::Host host;
  host.log().setEnabled(false);
  minihost::model::Model& m = host.model();
  const Id holder = fx::addLinkHolder(m, static_cast<std::int32_t>(state.range(0)), kWanted, 1);
  const std::int32_t start = 0, n = 1;
  for (auto _ : state) {
    std::int32_t target = 0, link = 0, err = 0;
    if (minihost::svc::t3grcsa(kModel, holder, kWanted, start, n, &target, &link, err) != 0 ||
        link == 0 || target == 0) {
      state.SkipWithError(("t3grcsa failed with " + std::to_string(err)).c_str());
      return;
    }
    benchmark::DoNotOptimize(link);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinkOfOneClass)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
