// The support geometry of a tolerance: one body with four entries.
#include "annotation_geometry/support_geometry.hpp"

#include "frame/codes.hpp"
#include "gdt/exports.hpp"

namespace gdt {

namespace {

int notYet(frame::Spec sp, std::int32_t& err) {
  frame::Frame f(sp, err);
  return f.raise(code::kInternal);
}

}  // namespace

int t3gxsgd(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t*, std::int32_t*, std::int32_t*, double*,
            std::int32_t&, std::int32_t*, std::int32_t& err) {
  return notYet(frame::spec("t3gxsgd"), err);
}

int t3gxsg1(const std::int32_t&, const std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
            std::int32_t*, std::int32_t*, std::int32_t*, double*, std::int32_t&, std::int32_t*,
            std::int32_t& err) {
  return notYet(frame::spec("t3gxsg1"), err);
}

int t3gxsg2(const std::int32_t&, const std::int32_t&, const std::int32_t&, std::int32_t&,
            std::int32_t*, std::int32_t&, std::int32_t& err) {
  return notYet(frame::spec("t3gxsg2"), err);
}

int t3gxsg3(const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            const std::int32_t&, const std::int32_t&, const std::int32_t&, const std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t*,
            std::int32_t*, std::int32_t*, std::int32_t*, double*, std::int32_t&, std::int32_t*,
            std::int32_t& err) {
  return notYet(frame::spec("t3gxsg3"), err);
}

}  // namespace gdt
