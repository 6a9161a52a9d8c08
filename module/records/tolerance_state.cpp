// Tolerance state queries: whether the model holds tolerancing data (gt3qfd), whether a
// tolerance is a type-4 record of a long zone (gt3qtld).
#include <array>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr Code kNoPool = 1706;  // gmupps: the model has no application pool at all
}  // namespace

// Whether the model holds the application pool "TOLERANC" (no pool at all: not found). The
// pool list is the host's and is freed here.
int gt3qfd(const std::int32_t& model, std::int32_t& found, std::int32_t& err) {
  Frame f(spec("gt3qfd"), err);
  found = 0;
  std::int32_t count = 0;
  Handle list = 0;
  if (gmupps(model, count, list, f.status)) {
    if (f.status != kNoPool) return f.pass();
    f.forgive();
    return f.done();
  }
  f.holdStack(list);
  Items<Chars8> names(list);
  if (names.receive(f.status)) return f.fail();
  bool tolerancing = false;
  for (std::int32_t i = 1; i <= count && !tolerancing; ++i) {
    Chars8 name{};
    if (names.read(i, name, f.status)) return f.fail();
    tolerancing = samePadded(TextIn{name.data(), 8}, TextIn{frame::kPoolTolerance});
  }
  if (f.release(list)) return f.fail();
  found = tolerancing ? 1 : 0;
  return f.done();
}

// 1 for a type-4 record of subtype 7 or 8 with more than 2 reals and fewer than 4 integers.
int gt3qtld(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& flag,
            std::int32_t& err) {
  Frame f(spec("gt3qtld"), err);
  flag = 0;
  Element owner = 0;
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::array<std::int32_t, kRecordInts> ints{};
  std::array<double, kRecordReals> reals{};
  FixedText<8 * kRecordTexts> texts;
  if (gt3rto(model, satellite, owner, type, subtype, nInt, ints.data(), nReal, reals.data(), nStr,
             Text{texts.chars, 8}, f.status))
    return f.fail();
  flag = type == 4 && (subtype == 7 || subtype == 8) && nReal > 2 && nInt < 4 ? 1 : 0;
  return f.done();
}

}  // namespace gdt
