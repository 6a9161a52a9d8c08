// The module as a benchmark loads it: bound to a host whose call log is off, from its library or
// from its objects linked into the benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gdt/descriptor.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"

// The module's descriptor, in a benchmark that links the module's objects.
extern "C" gdt::desc::Descriptor zorhead;

namespace gdt::bench {

namespace detail {

// The module bound to `host` by `bind` with the log off; null, with the benchmark skipped, when
// it cannot be.
template <class Bind>
std::unique_ptr<minihost::Binder> bound(benchmark::State& state, minihost::Host& host, Bind bind) {
  host.log().setEnabled(false);
  std::string error;
  auto module = bind(error);
  if (!module) state.SkipWithError(error.c_str());
  return module;
}

}  // namespace detail

// Loads and binds the module's library to `host` with the log off; null, with the benchmark
// skipped, when it cannot.
inline std::unique_ptr<minihost::Binder> loadModule(benchmark::State& state, minihost::Host& host) {
  return detail::bound(state, host, [&](std::string& error) {
    return minihost::Binder::load(GDT_MODULE_PATH, host, error);
  });
}

// A host with the module's library bound to it, its log off: `module` is null, with the benchmark
// skipped, when the library cannot be bound.
struct LoadedModule {
  explicit LoadedModule(benchmark::State& state) : module(loadModule(state, host)) {}
  minihost::Host host;
  std::unique_ptr<minihost::Binder> module;
};

// Whether a call of `routine` failed: its code is not 0, or what it gave is not what the
// benchmark expects. The benchmark is then skipped with the code.
inline bool failed(benchmark::State& state, const char* routine, std::int32_t err,
                   bool expected = true) {
  if (err == 0 && expected) return false;
  state.SkipWithError((std::string(routine) + " failed with " + std::to_string(err)).c_str());
  return true;
}

// Binds the module's objects linked into the benchmark, through their descriptor, to `host`
// with the log off, for a benchmark that calls an internal routine; null, with the benchmark
// skipped, when it cannot.
inline std::unique_ptr<minihost::Binder> bindLinkedModule(benchmark::State& state,
                                                          minihost::Host& host) {
  return detail::bound(state, host, [&](std::string& error) {
    return minihost::Binder::bindImage(&zorhead, host, error);
  });
}

// `n` boxes of 10, each with its faces, edges and vertices, in a row along x from (0, y, 0): the
// other solids of a model a routine must not walk. False when the kernel refuses one.
inline bool addBoxes(minihost::Host& host, std::int64_t n, double y = 0) {
  minihost::geometry::Kernel& k = host.geometry();
  for (std::int64_t i = 0; i < n; ++i) {
    const auto box = k.makeBox({static_cast<double>(i) * 20, y, 0}, 10, 10, 10);
    if (!box.ok() || !k.addToModel(host.model(), 0, box.value).ok()) return false;
  }
  return true;
}

}  // namespace gdt::bench
