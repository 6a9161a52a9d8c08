// The association writer's search for an existing association over the collected elements.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"

namespace gdt::definition {

// What the search looks for: an association of kind `target` over the `n` elements of the
// 4-byte stack `collection`, compared as a set (a TTR1's item n must moreover be `last`), among
// the tolerancing elements of the set `set` of that kind that its walk (gt3sss) gives after
// `cursor`.
struct WantedAssociation {
  Element set = 0;  // 0: no set, nothing to find
  std::int32_t target = 0;
  Element cursor = 0;
  Handle collection = 0;
  std::int32_t n = 0;
  Element last = 0;
};

// The first such association in the order of the set's walk, 0 when there is none; a tolerance
// zone's display record (a surface association carrying record 114) is passed over. The
// candidates are the tolerancing elements that reference the first collected element, so that
// the cost follows that element's associations, not the size of the set. The
// stacks the search gets are held by the frame and released on every path.
[[nodiscard]] int findAssociation(frame::Frame& f, const Model& model, const WantedAssociation& w,
                                  Element& association);

}  // namespace gdt::definition
