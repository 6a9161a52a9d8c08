// The module reaches the item services only through typed items, never by their names.
// wrong forms: GDT_RAW_CALL
// refused with: no match for call|no matching function|constraints not satisfied|is private|private member
#include "host/work_stack.hpp"

int read(gdt::Handle& h, std::int32_t& status) {
  gdt::Element x = 0;
#ifdef GDT_RIGHT
  gdt::Items<gdt::Element> ids(h);
  if (ids.receive(status)) return 1;
  return ids.read(1, x, status);
#elif defined(GDT_RAW_CALL)
  return gdt::imp::Stub<gdt::imp::Id::gusrea>::call(h, 1, &x, status);
#else
  return gdt::gusrea(h, 1, &x, status);
#endif
}
