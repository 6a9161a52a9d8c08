// Tolerance relation readers: the leader offset kept on an element (gt3rel).
#include <cmath>

#include "frame/frame.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;
}  // namespace

// Whether `element` keeps a leader offset, and the offset: the first 64-bit value of its data
// record 1, taken only when its size is strictly above the model's length tolerance. The record
// is read with room for every value it holds.
int gt3rel(const std::int32_t& model, const std::int32_t& element, std::int32_t& found,
           double& offset, std::int32_t& err) {
  Frame f(spec("gt3rel"), err);
  found = 0;
  offset = 0.0;
  if (f.selectPool()) return f.pass();
  double t1 = 0, length = 0, t3 = 0, t4 = 0, t5 = 0;
  if (girtol(model, t1, length, t3, t4, t5, f.status)) return f.fail();
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, element, rel::kRecordLeaderOffset, defined, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (defined == 0 || nR8 < 1) return f.done();
  Handle values = 0;
  double* r8 = nullptr;
  if (gialr8(nR8, values, r8, f.status)) return f.fail();
  f.holdArray(values);
  // Only the 64-bit values are wanted: the other arrays are not given.
  if (gmdrdv(model, element, rel::kRecordLeaderOffset, defined, nInt, nullptr, nR4, nullptr, nR8,
             r8, nText, Text{}, f.status))
    return f.fail();
  const double first = r8[0];
  if (f.releaseArray(values)) return f.fail();
  // The outputs are set once every call has succeeded.
  if (defined != 0 && nR8 >= 1 && std::fabs(first) > length) {
    found = 1;
    offset = first;
  }
  return f.done();
}

}  // namespace gdt
