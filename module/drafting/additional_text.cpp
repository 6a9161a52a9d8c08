// The additional text under a frame: created (t3gwatx) or rewritten and placed again (t3gwat1).
#include "drafting/drafting.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"

namespace gdt {

int t3gwatx(const std::int32_t& /*model*/, const std::int32_t& /*feature*/,
            const std::int32_t& /*annotation*/, const std::int32_t& /*textKind*/,
            const std::int32_t& /*supportWord*/, std::int32_t& /*text*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gwatx"), err);
  return f.fail();
}

int t3gwat1(const std::int32_t& /*model*/, const std::int32_t& /*feature*/,
            const std::int32_t& /*annotation*/, const std::int32_t& /*textKind*/,
            const std::int32_t& /*supportWord*/, const std::int32_t& /*text*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gwat1"), err);
  return f.fail();
}

}  // namespace gdt
