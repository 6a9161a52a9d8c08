// The tolerance description for the host: the model elements a tolerance concerns (gt3xts with
// its entries) and the shown annotation and reference elements of a set (gt3xtsh).
#include <cstdint>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/exports.hpp"

namespace gdt {

namespace {

int notYet(frame::Spec sp, std::int32_t& err) {
  frame::Frame f(sp, err);
  return f.raise(code::kInternal);
}

}  // namespace

int gt3xts(const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
           std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, double*,
           std::int32_t& err) {
  return notYet(frame::spec("gt3xts"), err);
}

int gt3xts1(const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, double*,
            std::int32_t& err) {
  return notYet(frame::spec("gt3xts1"), err);
}

int gt3xts2(const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, double*,
            std::int32_t& err) {
  return notYet(frame::spec("gt3xts2"), err);
}

int gt3xtsh(const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t& err) {
  return notYet(frame::spec("gt3xtsh"), err);
}

}  // namespace gdt
