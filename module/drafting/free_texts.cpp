// Free-text lines, coordinate notes and the copy of a text annotation (t3grtxt, t3gxnch,
// t3gwtxc).
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"

namespace gdt {

int t3grtxt(const std::int32_t& /*model*/, const std::int32_t& /*element*/, std::int32_t& count,
            std::int32_t& lengths, std::int32_t& lines, std::int32_t& err) {
  count = lengths = lines = 0;
  frame::Frame f(frame::spec("t3grtxt"), err);
  return f.fail();
}

int t3gxnch(const std::int32_t& /*model*/, const std::int32_t& /*tolerance*/,
            const std::int32_t& /*partner*/, std::int32_t& count, std::int32_t& lengths,
            std::int32_t& lines, std::int32_t& err) {
  count = lengths = lines = 0;
  frame::Frame f(frame::spec("t3gxnch"), err);
  return f.fail();
}

int t3gwtxc(const std::int32_t& /*model*/, const std::int32_t& /*source*/,
            const std::int32_t& /*linkOwner*/, std::int32_t& text, std::int32_t& err) {
  text = 0;
  frame::Frame f(frame::spec("t3gwtxc"), err);
  return f.fail();
}

}  // namespace gdt
