// A character array that is not a literal becomes a text only through the explicit form.
#include "gdt/calling.hpp"

int main() {
  char field[8] = {};
#ifdef GDT_RIGHT
  const gdt::TextIn t = gdt::TextIn::field(field);
#else
  const gdt::TextIn t = field;
#endif
  return t.len == 8 ? 0 : 1;
}
