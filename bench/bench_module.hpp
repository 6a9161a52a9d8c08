// The module as a benchmark loads it: bound to a host whose call log is off.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace gdt::bench
