// One service call through the module's import stub against a direct call of the same service
// function, and through the host's wrapper alone, with the test support off or on.
//
// This benchmark links the module's objects and binds them through their descriptor, so that it
// can call a stub itself; the stub reaches the host through its import cell as the module does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "gdt/calling.hpp"
#include "gdt/descriptor.hpp"
#include "host/imports.hpp"
#include "host/stubs.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"

extern "C" gdt::desc::Descriptor zorhead;

namespace {

using Clock = std::chrono::steady_clock;
using gdt::imp::Id;
constexpr int kBatch = 1000;
constexpr std::int32_t kModel = minihost::Host::kModel;

// The routine the resolver hands the module for service I, typed.
template <Id I>
auto* wrapperOf() {
  using Sig = typename gdt::imp::Service<I>::Sig;
  return reinterpret_cast<Sig*>(minihost::serviceFor(gdt::imp::Service<I>::name));
}

// crcind: one character searched in a set of 26.
struct Crcind {
  static constexpr Id kId = Id::crcind;
  static constexpr const char* kName = "crcind";
  static constexpr auto* kFunction = &minihost::svc::crcind;
  static constexpr const auto& kImport = gdt::crcind;
  gdt::TextIn set{"abcdefghijklmnopqrstuvwxyz"};
  gdt::TextIn pattern{"q"};
  std::int32_t n = 26, m = 1, position = 0;

  explicit Crcind(minihost::Host&) {}
  template <class Fn>
  int call(Fn&& fn, std::int32_t& err) {
    return fn(set, n, pattern, m, position, err);
  }
  [[nodiscard]] bool answered() const { return position == 17; }
};

// girtps: the type of an element of the model.
struct Girtps {
  static constexpr Id kId = Id::girtps;
  static constexpr const char* kName = "girtps";
  static constexpr auto* kFunction = &minihost::svc::girtps;
  static constexpr const auto& kImport = gdt::girtps;
  std::int32_t model = kModel, element = 0, type = 0, subtype = 0, temporary = 0;

  explicit Girtps(minihost::Host& host) : element(host.model().create(1, 1)) {}
  template <class Fn>
  int call(Fn&& fn, std::int32_t& err) {
    return fn(model, element, type, subtype, temporary, err);
  }
  [[nodiscard]] bool answered() const { return type == 1; }
};

// What a run configures of the test support.
enum Support : std::int64_t {
  kOff = 0,             // nothing: the calls the benchmarks measure
  kCallLog = 1,         // the call log on
  kFaultElsewhere = 2,  // a fault planned for another service
};

// The mean time of one call in a batch, or a negative time when a call failed.
template <class S, class Fn>
double batchNs(S& s, Fn&& fn) {
  std::int32_t err = 0;
  const auto t0 = Clock::now();
  for (int i = 0; i < kBatch; ++i)
    if (s.call(fn, err) != 0) return -1;
  const auto t1 = Clock::now();
  benchmark::DoNotOptimize(s);
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch;
}

// Batches of kBatch calls three ways in each iteration; the time is the import's.
template <class S>
void BM_ServiceCall(benchmark::State& state) {
  minihost::Host host;
  const auto support = static_cast<Support>(state.range(0));
  host.log().setEnabled(support == kCallLog);
  if (support == kFaultElsewhere) host.faults().failCall("gusini", 1, 77);
  std::string error;
  auto binder = minihost::Binder::bindImage(&zorhead, host, error);
  if (!binder) {
    state.SkipWithError(error.c_str());
    return;
  }
  S s(host);
  auto* const wrapped = wrapperOf<S::kId>();
  double directNs = 0, wrapperNs = 0, importNs = 0;
  for (auto _ : state) {
    const double d = batchNs(s, S::kFunction);
    const double w = batchNs(s, wrapped);
    const double i = batchNs(s, S::kImport);
    if (d < 0 || w < 0 || i < 0 || !s.answered()) {
      state.SkipWithError((std::string(S::kName) + " failed").c_str());
      return;
    }
    state.SetIterationTime(i * kBatch * 1e-9);
    directNs += d;
    wrapperNs += w;
    importNs += i;
    if (support == kCallLog) host.log().clear();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["direct_ns"] = directNs / n;
  state.counters["wrapper_ns"] = wrapperNs / n;
  state.counters["import_ns"] = importNs / n;
  state.counters["import_minus_direct_ns"] = (importNs - directNs) / n;
  state.SetLabel(support == kOff       ? "test support off"
                 : support == kCallLog ? "call log on"
                                       : "a fault planned elsewhere");
}
BENCHMARK_TEMPLATE(BM_ServiceCall, Crcind)
    ->Arg(kOff)
    ->Arg(kCallLog)
    ->Arg(kFaultElsewhere)
    ->UseManualTime();
BENCHMARK_TEMPLATE(BM_ServiceCall, Girtps)
    ->Arg(kOff)
    ->Arg(kCallLog)
    ->Arg(kFaultElsewhere)
    ->UseManualTime();

}  // namespace
