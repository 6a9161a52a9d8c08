// The read path through the module against the same reads done straight on the model, in one
// run: for every face its owner, the owner's satellites (GT3ST2) and each record (GT3RTO).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bench_module.hpp"
#include "gdt/calling.hpp"
#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/bench_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using Clock = std::chrono::steady_clock;
constexpr std::int32_t kModel = minihost::Host::kModel;

// What a pass read: the satellites, and the type-4 records with a checksum of their values.
struct Tally {
  std::int64_t satellites = 0;
  std::int64_t tolerances = 0;
  std::int64_t checksum = 0;
  bool failed = false;
  std::string error;

  void add(std::int32_t subtype, const std::int32_t* ints, std::int32_t nInt, const double* reals,
           std::int32_t nReal) {
    ++tolerances;
    std::int64_t sum = subtype + 7 * nInt + 11 * nReal;
    for (std::int32_t i = 0; i < nInt; ++i) sum += ints[i];
    if (nReal > 0) sum += std::llround(reals[0] * 1000.0);
    checksum += sum;
  }
  void fail(std::string what) {
    failed = true;
    error = std::move(what);
  }
};

// The module's readers, found by name once.
struct Readers {
  explicit Readers(const minihost::Binder& module)
      : st2(module.find<gdt::exp::GT3ST2>()), rto(module.find<gdt::exp::GT3RTO>()) {}
  gdt::exp::GT3ST2::Sig* st2;
  gdt::exp::GT3RTO::Sig* rto;
};

// Through the module, as a host reads a model's tolerances.
Tally readThroughModule(const Readers& readers, const minihost::model::Model& m,
                        const fx::ToleranceField& field) {
  Tally t;
  for (const fx::TolerancedFace& f : field.faces) {
    const Id owner = fx::ownerOf(m, f.face);
    for (Id current = 0;;) {
      Id next = 0;
      std::int32_t end = 0, err = 0;
      if (readers.st2(kModel, owner, current, next, end, err) != 0) {
        t.fail("GT3ST2 failed with " + std::to_string(err));
        return t;
      }
      if (end != 0) break;
      current = next;
      Id o = 0;
      std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
      std::int32_t ints[gdt::kRecordInts];
      double reals[gdt::kRecordReals];
      char texts[8 * gdt::kRecordTexts];
      if (readers.rto(kModel, next, o, type, subtype, nInt, ints, nReal, reals, nStr,
                      gdt::Text{texts, 8}, err) != 0) {
        t.fail("GT3RTO failed with " + std::to_string(err));
        return t;
      }
      ++t.satellites;
      if (type == 4) t.add(subtype, ints, nInt, reals, nReal);
    }
  }
  return t;
}

// The raw floor: the same reads, straight on the model.
Tally readStraight(const minihost::model::Model& m, const fx::ToleranceField& field) {
  Tally t;
  for (const fx::TolerancedFace& f : field.faces) {
    const Id owner = fx::ownerOf(m, f.face);
    fx::StoredReading r;
    for (Id app = 0; (app = fx::nextStoredTolerance(m, owner, app, r)) != 0;) {
      ++t.satellites;
      if (r.type == 4) t.add(r.subtype, r.ints, r.nInt, r.reals, r.nReal);
    }
  }
  return t;
}

double nanoseconds(Clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count();
}

// range(0) tolerances, 24 per box part. The time is the module's; the counters give both paths
// per tolerance and their ratio.
void BM_ReadPath(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::loadModule(state, host);
  if (!module) return;
  const Readers readers(*module);
  const minihost::model::Model& m = host.model();
  const fx::ToleranceField field =
      fx::addToleranceField(host, static_cast<std::int32_t>(state.range(0)));
  const Tally through = readThroughModule(readers, m, field);
  const Tally straight = readStraight(m, field);
  if (through.failed) {
    state.SkipWithError(through.error.c_str());
    return;
  }
  if (through.tolerances != field.tolerances || straight.tolerances != field.tolerances ||
      through.satellites != field.tolerances + field.datums ||
      straight.satellites != through.satellites || straight.checksum != through.checksum) {
    state.SkipWithError("the module and the model read different tolerances");
    return;
  }

  double moduleNs = 0, rawNs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const Tally a = readThroughModule(readers, m, field);
    const auto t1 = Clock::now();
    const Tally b = readStraight(m, field);
    const auto t2 = Clock::now();
    if (a.failed || a.checksum != b.checksum) {
      state.SkipWithError(a.failed ? a.error.c_str() : "the reads changed between passes");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    moduleNs += nanoseconds(t1 - t0);
    rawNs += nanoseconds(t2 - t1);
  }
  const double reads = static_cast<double>(state.iterations()) * field.tolerances;
  state.counters["ns_per_tol"] = moduleNs / reads;
  state.counters["raw_ns_per_tol"] = rawNs / reads;
  state.counters["ratio"] = moduleNs / rawNs;
  state.counters["parts"] = static_cast<double>(field.faces.size() / 6);
}
BENCHMARK(BM_ReadPath)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
