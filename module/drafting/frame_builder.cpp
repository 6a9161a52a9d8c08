// The boxed frame annotation (t3gmgdb) and its frame box on the designated geometry.
#include "drafting/drafting.hpp"
#include "frame/codes.hpp"

namespace gdt {

int t3gmgdb(const std::int32_t& /*model*/, const std::int32_t& /*annotation*/,
            const std::int32_t* /*designated*/, const std::int32_t& /*owner*/,
            const std::int32_t& /*type*/, const std::int32_t& /*subtype*/,
            const std::int32_t& /*nInt*/, const std::int32_t* /*ints*/,
            const std::int32_t& /*nReal*/, const double* /*reals*/, const std::int32_t& /*nStr*/,
            TextIn /*strs*/, const std::int32_t& /*featureClass*/,
            const std::int32_t& /*featureKind*/, const std::int32_t& /*secondFeature*/,
            const std::int32_t& /*supportWord*/, std::int32_t& count, std::int32_t* elements,
            std::int32_t& err) {
  count = 0;
  if (elements) elements[0] = 0;
  err = code::kInternal;
  return 1;
}

}  // namespace gdt
