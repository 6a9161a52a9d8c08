// Name-label queries: the name-label pair of a tolerance (gt3qnoa).
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

// The satellite an element stands for: itself for a satellite, the tolerance an annotation
// shows (0 when it shows none), 0 for any other element.
int satelliteFor(Frame& f, const Model& model, Element e, Element& satellite) {
  satellite = 0;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
  if (type == kTypeSatellite) {
    satellite = e;
    return kGoOn;
  }
  if (type != kTypeAnnotation) return kGoOn;
  Element owner = 0;
  return gt3rst(model, e, satellite, owner, f.status);
}
}  // namespace

// The name-label pair of a tolerance (its satellite, or an annotation of it): whether it has
// one, its side, its two offsets (as far as the record holds them) and its label. All 0 when the
// element stands for no tolerance or the tolerance has no pair. The record is read with room
// for every value it holds.
int gt3qnoa(const std::int32_t& model, const std::int32_t& element, std::int32_t& hasPair,
            std::int32_t& side, double* offsets, std::int32_t& label, std::int32_t& err) {
  Frame f(spec("gt3qnoa"), err);
  hasPair = side = label = 0;
  offsets[0] = offsets[1] = 0.0;
  if (f.selectPool()) return f.fail();
  Element s = 0;
  if (satelliteFor(f, model, element, s)) return f.fail();
  if (s == 0) return f.done();
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, s, rel::kRecordNameLabel, defined, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (defined == 0) return f.done();
  Handle intArray = 0, realArray = 0;
  std::int32_t* ints = nullptr;
  double* reals = nullptr;
  if (nInt > 0) {
    if (giali4(nInt, intArray, ints, f.status)) return f.fail();
    f.holdArray(intArray);
  }
  if (nR8 > 0) {
    if (gialr8(nR8, realArray, reals, f.status)) return f.fail();
    f.holdArray(realArray);
  }
  if (gmdrdv(model, s, rel::kRecordNameLabel, defined, nInt, ints, nR4, nullptr, nR8, reals, nText,
             Text{}, f.status))
    return f.fail();
  const std::int32_t theSide = nInt > 0 ? ints[0] : 0;
  const double first = nR8 > 0 ? reals[0] : 0.0, second = nR8 > 1 ? reals[1] : 0.0;
  if (f.releaseArray(intArray) || f.releaseArray(realArray)) return f.fail();
  const std::int32_t start = 0, one = 1;
  Element target = 0;
  LinkId link = 0;
  if (t3grcsa(model, s, rel::kLinkNameLabel, start, one, &target, &link, f.status))
    return f.fail();
  hasPair = 1;
  side = theSide;
  offsets[0] = first;
  offsets[1] = second;
  label = target;
  return f.done();
}

}  // namespace gdt
