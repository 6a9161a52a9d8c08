// The import stubs: each declared service callable by its own name, resolved on first call.
#pragma once

#include <cstdint>
#include <tuple>
#include <utility>

#include "gdt/descriptor.hpp"
#include "host/binding.hpp"
#include "host/imports.hpp"

namespace gdt {
class ItemCalls;  // the one way to the item services (host/work_stack.hpp)
}  // namespace gdt

namespace gdt::imp {

// The routine address in the cell of import `index`, asking the host's resolver while the
// record is unresolved. Null when the module is not bound.
desc::AnyRoutine resolved(std::uint32_t index);

}  // namespace gdt::imp

namespace gdt::imp {

// A resolved import's routine, straight from its cell: the record names the import's own cell
// and the cell holds a routine. Null otherwise: resolved() asks the resolver then.
[[nodiscard]] inline desc::AnyRoutine cellRoutine(std::uint32_t index) {
  const desc::Descriptor& d = gdt_own_descriptor;
  if (desc::loadWord(d.image.data() + desc::importRecordOffset(index) + desc::kRecCell) !=
      desc::cellOffset(index))
    return nullptr;
  return d.native.cells[index];
}

// The routine of import `index`: its cell once resolved, else what the resolver gives.
[[nodiscard]] inline desc::AnyRoutine routineOf(std::uint32_t index) {
  if (desc::AnyRoutine fn = cellRoutine(index)) [[likely]]
    return fn;
  return resolved(index);
}

// Code left in the error word when a service is called before the module is bound (or by a
// host that does not resolve it).
inline constexpr std::int32_t kNotBound = 9000;

template <Id I, class Sig = typename Service<I>::Sig>
struct Stub;

template <Id I, class... A>
struct Stub<I, void(A...)> {
  void operator()(A... a) const {
    if (auto fn = routineOf(index(I))) reinterpret_cast<void (*)(A...)>(fn)(std::forward<A>(a)...);
  }
};

// The item services copy the stack's own item size into or out of the buffer they are given,
// which they cannot check: the module reaches them only through the typed items of
// host/work_stack.hpp, never by their names.
template <Id I>
inline constexpr bool kItemService =
    I == Id::guspus || I == Id::gusrea || I == Id::guspop || I == Id::asgusm;

template <Id I, class R, class... A>
struct Stub<I, R(A...)> {
  [[nodiscard]] R operator()(A... a) const requires(!kItemService<I>) {
    return call(std::forward<A>(a)...);
  }

 private:
  friend class gdt::ItemCalls;

  [[nodiscard]] static R call(A... a) {
    if (auto fn = routineOf(index(I)))
      return reinterpret_cast<R (*)(A...)>(fn)(std::forward<A>(a)...);
    if constexpr (Service<I>::err == ErrWord::Yes) {
      auto args = std::forward_as_tuple(a...);
      std::get<sizeof...(A) - 1>(args) = kNotBound;
      return R{1};
    } else {
      return R{1};  // giufin's answer: an error makes the routine fail
    }
  }
};

}  // namespace gdt::imp

namespace gdt {
#define GDT_SERVICE(name, errWord, ret, params) inline constexpr imp::Stub<imp::Id::name> name{};
#include "host/services.def"
#undef GDT_SERVICE
}  // namespace gdt
