// The frame text composition (t3gmgdt).
#include "drafting/drafting.hpp"

#include "drafting/frame_text.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"

namespace gdt {

int t3gmgdt(const std::int32_t& /*model*/, const std::int32_t& /*tolerance*/,
            const std::int32_t& /*annotation*/, const std::int32_t& /*owner*/,
            const std::int32_t& /*type*/, const std::int32_t& /*subtype*/,
            const std::int32_t& /*nInt*/, const std::int32_t* /*ints*/,
            const std::int32_t& /*nReal*/, const double* /*reals*/, const std::int32_t& /*nStr*/,
            TextIn /*strs*/, const std::int32_t& /*featureClass*/,
            const std::int32_t& /*featureKind*/, const std::int32_t& /*secondFeature*/,
            const std::int32_t& /*supportWord*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gmgdt"), err);
  return f.fail();
}

}  // namespace gdt
