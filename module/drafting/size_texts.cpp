// The texts t3gmgdt writes for datum targets and labels, size tolerances and free texts.
#include "drafting/frame_text.hpp"

namespace gdt::drafting::frame_text {

int datumTexts(Call& c) { return c.f.fail(); }
int sizeTexts(Call& c) { return c.f.fail(); }
int freeTextFrame(Call& c) { return c.f.fail(); }

}  // namespace gdt::drafting::frame_text
