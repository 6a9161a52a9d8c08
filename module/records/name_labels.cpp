// Name-label queries: the elements a label labels (gt3qptn, gt3qpt1), the name-label pair of a
// tolerance (gt3qnoa), the label of a tolerance's annotation (t3gqmgd).
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "host/host_codes.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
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
  if (type == type::kApplication) {
    satellite = e;
    return kGoOn;
  }
  if (type != type::kAnnotation) return kGoOn;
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
    if (records::heldArray(f, intArray, [&] { return giali4(nInt, intArray, ints, f.status); }))
      return f.fail();
  }
  if (nR8 > 0) {
    if (records::heldArray(f, realArray, [&] { return gialr8(nR8, realArray, reals, f.status); }))
      return f.fail();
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
  if (t3grcsa(model, s, rel::kLinkNameLabel, start, one, &target, &link, f.status)) return f.fail();
  hasPair = 1;
  side = theSide;
  offsets[0] = first;
  offsets[1] = second;
  label = target;
  return f.done();
}

namespace {

// The side a labelled element keeps in its record 125 (`defined` 0 when it has none); the
// record is read with room for every integer it holds.
int sideOf(Frame& f, const Model& model, Element e, std::int32_t& defined, std::int32_t& side) {
  side = 0;
  std::int32_t nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, e, rel::kRecordNameLabel, defined, nInt, nR4, nR8, nText, f.status))
    return kFailed;
  if (defined == 0 || nInt < 1) return kGoOn;
  Handle array = 0;
  std::int32_t* ints = nullptr;
  if (records::heldArray(f, array, [&] { return giali4(nInt, array, ints, f.status); }))
    return kFailed;
  if (gmdrdv(model, e, rel::kRecordNameLabel, defined, nInt, ints, nR4, nullptr, nR8, nullptr,
             nText, Text{}, f.status))
    return kFailed;
  side = nInt >= 1 ? ints[0] : 0;
  return f.releaseArray(array);
}

// The main annotation of tolerance `e` (its geometry list freed); a failure of the read is
// forgiven, with `read` false and main 0.
int mainOf(Frame& f, const Model& model, Element e, Element& main, bool& read) {
  Handle geometry = 0;
  std::int32_t count = 0;
  main = 0;
  read = gt3rgd(model, e, main, geometry, count, f.status) == kGoOn;
  if (!read) {
    f.forgive();
    main = 0;
    return kGoOn;
  }
  f.holdStack(geometry);
  return f.release(geometry);
}

enum class Labelled : std::uint8_t { BySide, ByIndex };

// gt3qptn and gt3qpt1: the elements the label labels (its class-126 links, but to `excluded`),
// filtered by side (mode BySide; side 0 keeps all, side 2 also keeps side 0), or element number
// `which` of them (ByIndex).
int labelled(frame::Spec sp, Labelled mode, const Model& model, Element label, std::int32_t which,
             Element excluded, std::int32_t& found, Element& main, Element& element,
             std::int32_t* count, std::int32_t& err) {
  Frame f(sp, err);
  found = 0;
  main = element = 0;
  if (count) *count = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, label, type, subtype, temporary, f.status)) return f.fail();
  Element s = 0;
  if (type == type::kApplication) {
    s = label;
  } else if (type == type::kAnnotation) {
    Element owner = 0;
    if (gt3rst(model, label, s, owner, f.status)) {
      f.forgive();
      return f.done();
    }
  }
  if (s == 0) return f.done();
  std::int32_t hasLabel = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, s, rel::kRecordNameLabel, hasLabel, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (hasLabel != 0) return f.done();  // it has a label: it is none

  Handle list = 0;
  Items<Element> kept(list);
  std::int32_t n = 0;
  for (LinkId link = 0;;) {
    std::int32_t end = 0;
    const LinkId prev = link;
    if (t3glesc(model, s, prev, link, end, f.status)) {
      if (prev != 0 || f.status != host_code::kNoLink) return f.fail();
      f.forgive();  // it holds no link: it labels nothing
      break;
    }
    if (end != 0) break;
    std::int32_t cls = 0, state = 0;
    Element e = 0;
    if (t3glanl(model, s, link, cls, e, state, f.status)) return f.fail();
    if (cls != rel::kLinkNameLabel || e == 0 || e == excluded) continue;
    if (list == 0) {
      if (records::newStack(f, kept)) return f.fail();
    }
    if (mode == Labelled::BySide && which != 0) {
      std::int32_t defined = 0, side = 0;
      if (sideOf(f, model, e, defined, side)) return f.fail();
      if (defined == 0 || !(side == which || (side == 0 && which == 2))) continue;
    }
    if (kept.push(e, n, f.status)) return f.fail();
  }
  if (mode == Labelled::BySide && n > 0) {
    Element last = 0;
    if (kept.read(n, last, f.status)) return f.fail();
    Element m = 0;
    std::int32_t counted = n;
    bool read = false;
    if (mainOf(f, model, last, m, read)) return f.fail();
    if (!read) {
      // That one could not be read: the one before it, whatever its read gives.
      --counted;
      last = 0;
      if (counted > 0) {
        if (kept.read(counted, last, f.status)) return f.fail();
        if (mainOf(f, model, last, m, read)) return f.fail();
      }
    }
    *count = counted;
    element = last;
    main = m;
    found = last != 0 ? 1 : 0;
  }
  if (mode == Labelled::ByIndex && which >= 1 && which <= n) {
    Element e = 0;
    if (kept.read(which, e, f.status)) return f.fail();
    Element m = 0;
    bool read = false;
    if (mainOf(f, model, e, m, read)) return f.fail();
    element = e;
    main = m;
  }
  if (f.release(list)) return f.fail();
  return f.done();
}

}  // namespace

// The elements label L labels (L a satellite, or an annotation of it), filtered by side, but
// for `excluded`: how many, and the last of them with its main annotation.
int gt3qptn(const std::int32_t& model, const std::int32_t& label, const std::int32_t& side,
            const std::int32_t& excluded, std::int32_t& found, std::int32_t& main,
            std::int32_t& element, std::int32_t& count, std::int32_t& err) {
  return labelled(spec("gt3qptn"), Labelled::BySide, model, label, side, excluded, found, main,
                  element, &count, err);
}

// Element number `index` (from 1) of those label L labels, but for `excluded`, with its main
// annotation; all 0 for an index outside them.
int gt3qpt1(const std::int32_t& model, const std::int32_t& label, const std::int32_t& index,
            const std::int32_t& excluded, std::int32_t& found, std::int32_t& main,
            std::int32_t& element, std::int32_t& err) {
  return labelled(spec("gt3qpt1"), Labelled::ByIndex, model, label, index, excluded, found, main,
                  element, nullptr, err);
}

// For annotation A of a tolerance that has a name label: the tolerance, its label and the
// label's main annotation. All 0 otherwise.
int t3gqmgd(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& labelMain,
            std::int32_t& label, std::int32_t& satellite, std::int32_t& err) {
  Frame f(spec("t3gqmgd"), err);
  labelMain = label = satellite = 0;
  if (f.selectPool()) return f.pass();
  Element s = 0, owner = 0;
  if (gt3rst(model, annotation, s, owner, f.status)) return f.fail();
  if (s == 0) return f.done();
  std::int32_t marked = 0;
  if (t3grmk(model, s, rel::kRecordNameLabel, marked, f.status)) return f.fail();
  if (marked == 0) return f.done();
  const std::int32_t start = 0, one = 1;
  Element l = 0, m = 0;
  LinkId link = 0;
  if (t3grcsa(model, s, rel::kLinkNameLabel, start, one, &l, &link, f.status)) return f.fail();
  if (l != 0 && gt3rg1(model, l, m, f.status)) return f.fail();
  satellite = s;
  label = l;
  labelMain = m;
  return f.done();
}

}  // namespace gdt
