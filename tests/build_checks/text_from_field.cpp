// A character array that is not a literal becomes a text only through the explicit form.
// refused with: not (usable in )?a constant expression|notALiteral
// wrong forms: GDT_CONSTANT
#include "gdt/calling.hpp"

int main() {
  char field[8] = {};
#ifdef GDT_RIGHT
  const gdt::TextIn t = gdt::TextIn::field(field);
#elif defined(GDT_CONSTANT)
  static constexpr char padded[16] = "AB";  // a constant array, but no literal's shape
  const gdt::TextIn t = padded;
#else
  const gdt::TextIn t = field;
#endif
  return t.len == 8 ? 0 : 1;
}
