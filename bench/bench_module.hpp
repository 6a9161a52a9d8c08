// The module as a benchmark loads it: bound to a host whose call log is off.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"

namespace gdt::bench {

// Loads and binds the module to `host` with the log off; null, with the benchmark skipped,
// when it cannot.
inline std::unique_ptr<minihost::Binder> loadModule(benchmark::State& state, minihost::Host& host) {
  host.log().setEnabled(false);
  std::string error;
  auto module = minihost::Binder::load(GDT_MODULE_PATH, host, error);
  if (!module) state.SkipWithError(error.c_str());
  return module;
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
