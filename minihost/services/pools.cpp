// Application pools.
#include <string>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

int gmuppl(gdt::TextIn pool, std::int32_t& err) {
  const std::string_view name =
      pool.view().substr(0, static_cast<std::size_t>(gdt::significantLength(pool)));
  if (!Host::current().selectPool(name)) {
    err = code::kUnknownPool;
    return 1;
  }
  return 0;
}

}  // namespace minihost::svc

namespace minihost::svc {

// The pool names of the model as a new stack of 8-character items; 1706 when it has none.
int gmupps(const std::int32_t& model, std::int32_t& count, std::int32_t& list, std::int32_t& err) {
  (void)model;
  Host& h = Host::current();
  count = 0;
  list = 0;
  if (h.pools().empty()) {
    err = code::kUnknownPool;
    return 1;
  }
  Host::Draft<WorkStack> names = h.draftStack(8);
  WorkStack& s = names.item();
  for (const std::string& name : h.pools()) {
    gdt::Text8 item(name);
    s.append(item.chars, 8);
  }
  list = names.keep();
  count = s.count();
  return 0;
}

}  // namespace minihost::svc
