// Tolerance relation readers: what a tolerance leads to (gt3rgd, gt3rg1, gt3rg2), the
// secondary annotations of a dimension annotation (gt3rgv), the leader offset of an element
// (gt3rel).
#include <array>
#include <cmath>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;
}  // namespace

namespace {

using frame::Restore;
using frame::Spec;
using records::SatelliteHeader;

constexpr std::int32_t kSwitchFlagTtrs = 2;  // FeatureCase of a pair, refined by its flag
constexpr std::int32_t kCaseTtrs = 20;
constexpr std::int32_t kSecondarySubtype = 2;
constexpr std::int32_t kMainSubtype = 1;

// Switches the sibling's mode word back: the frame runs it on every exit.
int switchModeBack(const Restore&, std::int32_t&) {
  t3gmrm2();
  return kGoOn;
}

// The sibling's mode word switched for the call when it is 0 or more, and held to be switched
// back on every exit.
void switchModeForCall(Frame& f) {
  std::int32_t before = 0, after = 0;
  t3grrm2(before);
  if (before < 0) return;
  t3gmrm2();
  t3grrm2(after);
  if (after != before) f.holdRestore({&switchModeBack, 0, {}});
}

// Item i (from 1) of a held stack of element identifiers, 0 past its end.
int itemOf(Frame& f, Items<Element>& ids, std::int32_t count, std::int32_t i, Element& e) {
  e = 0;
  if (i > count) return kGoOn;
  return ids.read(i, e, f.status);
}

// The classification words gt3rgd decides on: of the owner, or of its first pointed element
// when the owner's flag is 1; the FeatureCase of a pair refined into its AssociationKind.
int classifyOwner(Frame& f, const Model& model, Element owner, Classification& w) {
  if (records::classifyCounted(f, model, owner, w)) return kFailed;
  if (w.flag == 1) {
    std::array<Element, 1> items{};
    if (records::firstPointed(f, model, owner, items)) return kFailed;
    const Element first = items[0];
    if (first != 0 && records::classifyCounted(f, model, first, w)) return kFailed;
  }
  if (w.featureCase == kSwitchFlagTtrs && w.flag >= 0 && w.flag <= 3)
    w.featureCase = kCaseTtrs + w.flag;
  return kGoOn;
}

// The geometric elements of a tolerance as a new held stack (0 when none): of both pointed
// elements of a TTRS for a size tolerance, item 1's first; of the owner otherwise.
int geometryOf(Frame& f, const Model& model, Element owner, bool twoSides, Handle& result) {
  result = 0;
  const std::int32_t zero = 0;
  std::int32_t scratch = 0;
  const auto geometry = [&](Element x, Handle& list) {
    return records::heldList(f, list,
                             [&] { return gt3weg(model, x, zero, zero, list, scratch, f.status); });
  };
  if (!twoSides) return geometry(owner, result);
  std::array<Element, 2> items{};
  if (records::firstPointed(f, model, owner, items)) return kFailed;
  const auto [first, second] = items;
  Handle other = 0;
  if (first != 0 && geometry(first, result)) return kFailed;
  if (second != 0 && geometry(second, other)) return kFailed;
  if (result == 0) {
    result = other;
    return kGoOn;
  }
  if (other == 0) return kGoOn;
  if (asgusc(other, result, f.status)) return kFailed;
  return f.release(other);
}

enum class Reads : std::uint8_t { MainAndGeometry, Main, Drafting };

// gt3rgd and its entries: what a tolerance leads to, by the mode of the entry.
int relationsOf(Spec s, Reads mode, const Model& model, Element tolerance, Element* main,
                Handle* stack, std::int32_t* count, std::int32_t& err) {
  Frame f(s, err);
  if (main) *main = 0;
  if (stack) *stack = 0;
  if (count) *count = 0;
  switchModeForCall(f);
  if (f.selectPool()) return f.fail();
  SatelliteHeader h;
  if (records::readHeader(model, tolerance, h, f.status)) return f.fail();
  const std::int32_t drafting = -h.number;
  const std::int32_t start = 0, one = 1;

  if (mode == Reads::Drafting) {
    // Every drafting element, the additional text of the first one last; the list is the
    // caller's on both exits, as far as it is filled.
    Handle links = 0;
    const bool failed = gt3xae1(model, h.owner, drafting, *count, *stack, links, f.status) != kGoOn;
    f.holdStack(*stack);
    f.handOver(*stack, frame::OnError::Kept);
    f.holdStack(links);
    if (failed) return f.fail();
    if (f.release(links)) return f.fail();
    if (*stack == 0 || *count < 1) return f.done();
    Items<Element> ids(*stack);
    if (ids.receive(f.status)) return f.fail();
    Element first = 0, text = 0;
    LinkId link = 0;
    if (ids.read(1, first, f.status)) return f.fail();
    if (first == 0) return f.done();
    if (t3grcsa(model, first, rel::kLinkAdditionalText, start, one, &text, &link, f.status))
      return f.fail();
    if (link != 0 && text != 0 && ids.push(text, *count, f.status)) return f.fail();
    return f.done();
  }

  Element annotation = 0;
  LinkId link = 0;
  if (t3grcs3(model, h.owner, drafting, start, one, &annotation, &link, f.status)) return f.fail();
  if (mode == Reads::Main) {
    *main = annotation;
    return f.done();
  }

  Classification w;
  if (classifyOwner(f, model, h.owner, w)) return f.fail();
  records::WholeRecord r;
  if (r.read(model, tolerance, f.status)) return f.fail();
  const Element owner = r.owner;
  const std::int32_t type = r.type;
  bool collect = false;
  if (type == kTypeFreeText) {
    collect = r.nInt >= 2 && r.ints[1] == 1;
  } else {
    std::int32_t answer = 0;
    if (t3gqceg(w.featureCase, w.featureClass, w.featureCode, w.count, type, r.subtype, r.ints[1],
                answer, f.status))
      return f.fail();
    collect = answer == 1;
  }
  Handle geometry = 0;
  std::int32_t n = 0;
  if (collect) {
    if (geometryOf(f, model, owner, w.featureCase == kCaseTtrs && type == kTypeSize, geometry))
      return f.fail();
    if (geometry != 0) {
      std::int32_t itemSize = 0;
      if (gusinf(geometry, itemSize, n, f.status)) return f.fail();
    }
  }
  *main = annotation;
  *stack = geometry;
  *count = n;
  f.handOver(*stack);  // freed, and 0, should a later exit fail
  return f.done();
}

}  // namespace

// The main annotation of tolerance S and, where the sibling says the tolerance shows it, its
// toleranced geometry (a new list, the caller's, with its count).
int gt3rgd(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& main,
           std::int32_t& geometry, std::int32_t& count, std::int32_t& err) {
  return relationsOf(spec("gt3rgd"), Reads::MainAndGeometry, model, satellite, &main, &geometry,
                     &count, err);
}

// The main annotation of tolerance S (0 when it has no drafting element).
int gt3rg1(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& main,
           std::int32_t& err) {
  return relationsOf(spec("gt3rg1"), Reads::Main, model, satellite, &main, nullptr, nullptr, err);
}

// Every drafting element of tolerance S, then the additional text of the first one (a list the
// caller owns on both exits, with its count).
int gt3rg2(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& elements,
           std::int32_t& count, std::int32_t& err) {
  return relationsOf(spec("gt3rg2"), Reads::Drafting, model, satellite, nullptr, &elements, &count,
                     err);
}

// The secondary annotations of a tolerance shown by a dimension annotation: a new list (the
// caller's) when its second drafting element carries record 94, else none. `element` is the
// satellite or its main annotation; a secondary annotation gives none.
int gt3rgv(const std::int32_t& model, const std::int32_t& element, std::int32_t& secondaries,
           std::int32_t& err) {
  Frame f(spec("gt3rgv"), err);
  secondaries = 0;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  Element s = 0;
  if (type == type::kAnnotation) {
    if (subtype != kMainSubtype) return f.done();
    Element owner = 0;
    if (gt3rst(model, element, s, owner, f.status)) return f.fail();
    if (s == 0) return f.done();
  } else if (type == type::kApplication) {
    s = element;
  } else {
    return f.raise(code::kWrongElementType);
  }
  Handle drafting = 0;
  std::int32_t n = 0;
  const bool failed = gt3rg2(model, s, drafting, n, f.status) != kGoOn;
  f.holdStack(drafting);  // gt3rg2 hands its list over on both exits
  if (failed) return f.fail();
  Items<Element> ids(drafting);
  if (ids.receive(f.status)) return f.fail();
  Element second = 0;
  if (itemOf(f, ids, n, 2, second)) return f.fail();
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (second != 0 &&
      gmdrdl(model, second, rel::kRecordDimension, defined, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (defined != 0) {
    Handle list = 0;
    Items<Element> out(list);
    if (records::newStack(f, out)) return f.fail();
    for (std::int32_t i = 1; i <= n; ++i) {
      Element e = 0;
      if (ids.read(i, e, f.status)) return f.fail();
      if (e == 0) continue;
      if (girtps(model, e, type, subtype, temporary, f.status)) return f.fail();
      std::int32_t pushed = 0;
      if (type == type::kAnnotation && subtype == kSecondarySubtype &&
          out.push(e, pushed, f.status))
        return f.fail();
    }
    secondaries = list;
    f.handOver(secondaries);
  }
  if (f.release(drafting)) return f.fail();
  return f.done();
}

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
  if (records::heldArray(f, values, [&] { return gialr8(nR8, values, r8, f.status); }))
    return f.fail();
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
