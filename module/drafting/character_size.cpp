// Character size and DT marking of an annotation (t3gmcsz, t3gmddt).
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"

namespace gdt {

int t3gmcsz(const std::int32_t& /*model*/, const std::int32_t& /*annotation*/,
            const std::int32_t& /*category*/, const double& /*scale*/,
            const std::int32_t& /*percent*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gmcsz"), err);
  return f.fail();
}

int t3gmddt(const std::int32_t& /*model*/, const std::int32_t& /*dimension*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gmddt"), err);
  return f.fail();
}

}  // namespace gdt
