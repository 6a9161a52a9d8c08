// The links a set holds on annotation elements: collected (t3gxvln, t3gxvl1), re-pointed
// (t3gmvln) and copied onto new elements (t3gwvln).
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"

namespace gdt {

int t3gxvln(const std::int32_t& /*model*/, const std::int32_t& /*n*/,
            const std::int32_t* /*elements*/, std::int32_t& /*owner*/, std::int32_t* /*counts*/,
            std::int32_t* /*stacks*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gxvln"), err);
  return f.fail();
}

int t3gxvl1(const std::int32_t& /*model*/, const std::int32_t& /*n*/,
            const std::int32_t* /*elements*/, const std::int32_t& /*owner*/,
            std::int32_t* /*counts*/, std::int32_t* /*stacks*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gxvl1"), err);
  return f.fail();
}

int t3gmvln(const std::int32_t& /*model*/, const std::int32_t& /*n*/,
            const std::int32_t* /*targets*/, const std::int32_t& /*owner*/,
            const std::int32_t* /*counts*/, const std::int32_t* /*stacks*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gmvln"), err);
  return f.fail();
}

int t3gwvln(const std::int32_t& /*model*/, const std::int32_t& /*n*/,
            const std::int32_t* /*elements*/, const std::int32_t& /*owner*/,
            const std::int32_t& /*count*/, const std::int32_t& /*stack*/, std::int32_t& err) {
  frame::Frame f(frame::spec("t3gwvln"), err);
  return f.fail();
}

}  // namespace gdt
