// The registry of services, with the wrapper every call passes: log, withdrawal, fault injection.
#include "minihost/services/registry.hpp"

#include <array>
#include <tuple>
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

// A declared service the host does not provide (or that a test withdrew).
template <Id I, class Sig = typename Service<I>::Sig>
struct Missing;
template <Id I, class R, class... A>
struct Missing<I, R(A...)> {
  static R call(A... a) {
    if (Host* h = Host::currentOrNull())
      h->log().add({std::string(Service<I>::name), {code::kNotProvided}, "not provided", true});
    if constexpr (Service<I>::err == ErrWord::Yes) {
      lastArgument(a...) = code::kNotProvided;
      return R{1};
    } else if constexpr (!std::is_void_v<R>) {
      return R{};
    }
  }
};

// A provided service: every call is logged and may be failed by the fault plan.
template <Id I, auto Fn, class Sig = typename Service<I>::Sig>
struct Wrapped;
template <Id I, auto Fn, class R, class... A>
struct Wrapped<I, Fn, R(A...)> {
  static R call(A... a) {
    Host* h = Host::currentOrNull();
    constexpr std::string_view name = Service<I>::name;
    if (!h || h->withdrawn(name)) return Missing<I>::call(std::forward<A>(a)...);
    if constexpr (Service<I>::err == ErrWord::Yes) {
      if (auto c = h->faults().onCall(name)) {
        h->log().add({std::string(name), {*c}, "injected", true});
        lastArgument(a...) = *c;
        return R{1};
      }
    }
    const std::size_t at = h->log().calls().size();
    if (h->log().enabled()) h->log().add({std::string(name), {}, {}, false});
    if constexpr (Service<I>::err == ErrWord::Yes) {
      R r = Fn(std::forward<A>(a)...);
      if (r != 0 && h->log().enabled()) h->log().markFailed(at, lastArgument(a...));
      return r;
    } else {
      return Fn(std::forward<A>(a)...);
    }
  }
};

// An import that is not even declared: the module cannot call it; resolve it to a stub
// that logs its name should anything ever do.
template <std::size_t Index>
int undeclared() {
  if (Host* h = Host::currentOrNull())
    h->log().add({std::string(gdt::imp::kImports[Index].name), {code::kNotProvided},
                  "not declared", true});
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
#define GDT_SERVICE(name, errWord, ret, params)   \
  routine[gdt::imp::index(Id::name)] =            \
      reinterpret_cast<gdt::desc::AnyRoutine>(&Missing<Id::name>::call); \
  reportsStatus[gdt::imp::index(Id::name)] = Service<Id::name>::err == ErrWord::Yes;
#include "host/services.def"
#undef GDT_SERVICE
#define GDT_PROVIDE(name)                                                              \
  routine[gdt::imp::index(Id::name)] =                                                 \
      reinterpret_cast<gdt::desc::AnyRoutine>(&Wrapped<Id::name, &svc::name>::call);  \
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

std::size_t indexOf(std::string_view name) {
  for (std::size_t i = 0; i < kCount; ++i)
    if (gdt::imp::kImports[i].name == name) return i;
  return kCount;
}

}  // namespace

gdt::desc::AnyRoutine serviceFor(std::string_view name) {
  const std::size_t i = indexOf(name);
  return i < kCount ? registry().routine[i] : nullptr;
}

bool reportsStatus(std::string_view name) {
  const std::size_t i = indexOf(name);
  return i < kCount && registry().reportsStatus[i];
}

bool provides(std::string_view name) {
  const std::size_t i = indexOf(name);
  return i < kCount && registry().provided[i];
}

}  // namespace minihost
