// The registry of services, with the wrapper every call passes: the guard that keeps a service's
// exceptions out of the module, and the test support (log, withdrawal, fault injection).
#include "minihost/services/registry.hpp"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace minihost {
namespace {

using gdt::imp::ErrWord;
using gdt::imp::Id;
using gdt::imp::Service;

constexpr std::size_t kCount = gdt::desc::kImportCount;

template <class... A>
auto& lastArgument(A&... a) {
  return std::get<sizeof...(A) - 1>(std::forward_as_tuple(a...));
}

// The host's code for an allocation that failed.
constexpr std::int32_t kAllocationFailed = 198;
constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

// The answer of a service that could not serve the call: its error word set to `code` and
// result 1; without an error word result 1 (giufin: the routine fails), or nothing. The same
// answer as the module's own stub for a service it cannot reach.
template <Id I, class R, class... A>
R failedAnswer(std::int32_t code, A&... a) {
  if constexpr (Service<I>::err == ErrWord::Yes) {
    lastArgument(a...) = code;
    return R{1};
  } else if constexpr (!std::is_void_v<R>) {
    return R{1};
  }
}

// Logs a failed call: marks entry `at` when the call has one, else adds one. Logging that
// fails itself is dropped: nothing may leave the wrapper.
void logFailure(Host& h, std::string_view name, std::size_t at, std::int32_t code,
                std::string_view why) noexcept {
  try {
    if (at != kNoEntry) h.log().markFailed(at, code, why);
    else h.log().add({std::string(name), {code}, std::string(why), true});
  } catch (...) {
  }
}

// A declared service the host does not provide (or that a test withdrew).
template <Id I, class Sig = typename Service<I>::Sig>
struct Missing;
template <Id I, class R, class... A>
struct Missing<I, R(A...)> {
  static R call(A... a) noexcept {
    if (Host* h = Host::currentOrNull())
      logFailure(*h, Service<I>::name, kNoEntry, code::kNotProvided, "not provided");
    return failedAnswer<I, R>(code::kNotProvided, a...);
  }
};

// A provided service. No exception crosses into the module: a service that runs out of memory
// answers the host's allocation code, any other exception code::kServiceFault; a service
// without an error word gives its failing answer, and the log says so.
//
// With no test support configured (nothing withdrawn, no fault planned, the call log off) a
// call is the service behind that guard and three tests of flags. Otherwise every call is
// logged, a withdrawn service answers as not provided, and the fault plan may fail the call.
template <Id I, auto Fn, class Sig = typename Service<I>::Sig>
struct Wrapped;
template <Id I, auto Fn, class R, class... A>
struct Wrapped<I, Fn, R(A...)> {
  static constexpr std::uint32_t kIndex = gdt::imp::index(I);
  static constexpr std::string_view kName = Service<I>::name;
  static constexpr bool kCanFail = Service<I>::err == ErrWord::Yes;

  static R call(A... a) noexcept {
    Host* h = Host::currentOrNull();
    if (h && !h->anyWithdrawn() && h->faults().empty() && !h->log().enabled()) [[likely]]
      return guarded(*h, std::forward<A>(a)...);
    return supported(h, std::forward<A>(a)...);
  }

 private:
  static R guarded(Host& h, A... a) noexcept {
    try {
      return Fn(std::forward<A>(a)...);
    } catch (const std::bad_alloc&) {
      logFailure(h, kName, kNoEntry, kAllocationFailed, "out of memory");
      return failedAnswer<I, R>(kAllocationFailed, a...);
    } catch (...) {
      logFailure(h, kName, kNoEntry, code::kServiceFault, "stopped on an exception");
      return failedAnswer<I, R>(code::kServiceFault, a...);
    }
  }

  // Out of line, so that the plain call above stays short.
  [[gnu::noinline]] static R supported(Host* h, A... a) noexcept {
    if (!h || h->withdrawnAt(kIndex)) return Missing<I>::call(std::forward<A>(a)...);
    std::size_t at = kNoEntry;
    try {
      const std::optional<testing::Fault> fault =
          h->faults().empty() ? std::nullopt : h->faults().onCall(kIndex, kCanFail);
      if constexpr (kCanFail) {
        if (fault && fault->when == testing::When::Instead) {
          // The code, then the call's integer arguments (what the refused call was about).
          std::vector<std::int64_t> ints{fault->code};
          (
              [&](const auto& arg) {
                if constexpr (std::is_same_v<A, const std::int32_t&>) ints.push_back(arg);
              }(a),
              ...);
          h->log().add({std::string(kName), std::move(ints), "injected", true});
          return failedAnswer<I, R>(fault->code, a...);
        }
      }
      if (h->log().enabled()) {
        at = h->log().calls().size();
        h->log().add({std::string(kName), {}, {}, false});
      }
      if constexpr (kCanFail) {
        R r = Fn(std::forward<A>(a)...);
        if (fault) {
          // The work is done; the call reports the planned code all the same.
          logFailure(*h, kName, at, fault->code, "injected after work");
          return failedAnswer<I, R>(fault->code, a...);
        }
        if (r != 0 && at != kNoEntry) h->log().markFailed(at, lastArgument(a...));
        return r;
      } else {
        return Fn(std::forward<A>(a)...);
      }
    } catch (const std::bad_alloc&) {
      logFailure(*h, kName, at, kAllocationFailed, "out of memory");
      return failedAnswer<I, R>(kAllocationFailed, a...);
    } catch (...) {
      logFailure(*h, kName, at, code::kServiceFault, "stopped on an exception");
      return failedAnswer<I, R>(code::kServiceFault, a...);
    }
  }
};

// An import that is not even declared: the module cannot call it; resolve it to a stub
// that logs its name should anything ever do.
template <std::size_t Index>
int undeclared() noexcept {
  if (Host* h = Host::currentOrNull())
    logFailure(*h, gdt::imp::kImports[Index].name, kNoEntry, code::kNotProvided, "not declared");
  return 1;
}

template <std::size_t... Is>
constexpr std::array<gdt::desc::AnyRoutine, kCount> undeclaredTable(std::index_sequence<Is...>) {
  return {reinterpret_cast<gdt::desc::AnyRoutine>(&undeclared<Is>)...};
}

struct Registry {
  std::array<gdt::desc::AnyRoutine, kCount> routine{};
  std::array<bool, kCount> provided{};
  std::array<bool, kCount> reportsStatus{};

  Registry() : routine(undeclaredTable(std::make_index_sequence<kCount>{})) {
#define GDT_SERVICE(name, errWord, ret, params)                          \
  routine[gdt::imp::index(Id::name)] =                                   \
      reinterpret_cast<gdt::desc::AnyRoutine>(&Missing<Id::name>::call); \
  reportsStatus[gdt::imp::index(Id::name)] = Service<Id::name>::err == ErrWord::Yes;
#include "host/services.def"
#undef GDT_SERVICE
#define GDT_PROVIDE(name)                                                            \
  routine[gdt::imp::index(Id::name)] =                                               \
      reinterpret_cast<gdt::desc::AnyRoutine>(&Wrapped<Id::name, &svc::name>::call); \
  provided[gdt::imp::index(Id::name)] = true;
#include "minihost/services/provided.def"
#include "minihost/sibling/provided.def"
#undef GDT_PROVIDE
  }
};

const Registry& registry() {
  static const Registry r;
  return r;
}

}  // namespace

std::uint32_t importIndex(std::string_view name) {
  for (std::uint32_t i = 0; i < kCount; ++i)
    if (gdt::imp::kImports[i].name == name) return i;
  return kCount;
}

gdt::desc::AnyRoutine serviceFor(std::string_view name) {
  const std::uint32_t i = importIndex(name);
  return i < kCount ? registry().routine[i] : nullptr;
}

bool reportsStatus(std::string_view name) {
  const std::uint32_t i = importIndex(name);
  return i < kCount && registry().reportsStatus[i];
}

bool provides(std::string_view name) {
  const std::uint32_t i = importIndex(name);
  return i < kCount && registry().provided[i];
}

}  // namespace minihost
