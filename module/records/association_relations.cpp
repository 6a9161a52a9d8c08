// Association relation readers: the association records built on a geometric element and how
// they pair up (gt3rslo, gt3rsl1), the elements of a set connected to an element (gt3rspa), the
// two sides of a tolerancing record (gt3qebd) and whether they are related (gt3qabd).
#include <array>
#include <cstdint>
#include <initializer_list>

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

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using records::classifyCounted;
using records::heldList;

// gt3rsp's selectors: records referencing an element, records joining the elements given.
constexpr std::int32_t kReferencing = 1;
constexpr std::int32_t kJoining = 20;

// Host types of the geometric elements associations are built on.
constexpr std::int32_t kGeometricTypes[] = {type::kCurve, type::kReference, type::kCurve24};

constexpr std::int32_t kPlanarClass = 2;
constexpr std::int32_t kCylindricalClass = 3;
constexpr std::int32_t kPerClass = 4;  // slots of one class
constexpr std::size_t kPairSlot1 = 1, kPairSlot2 = 2, kJoinSlot = 0;
constexpr std::size_t kFirstPlanarSlot = 3, kFirstCylindricalSlot = 7;

bool oneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
  for (std::int32_t s : set)
    if (s == v) return true;
  return false;
}

// A new held stack of element identifiers holding `elements`.
int listOf(Frame& f, Handle& list, std::initializer_list<Element> elements) {
  Items<Element> ids(list);
  if (records::newStack(f, ids)) return kFailed;
  std::int32_t count = 0;
  for (Element e : elements)
    if (ids.push(e, count, f.status)) return kFailed;
  return kGoOn;
}

// Whether `element` carries data record `number`.
int carries(Frame& f, const Model& model, Element element, std::int32_t number, bool& yes) {
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, element, number, defined, nInt, nR4, nR8, nText, f.status)) return kFailed;
  yes = defined != 0;
  return kGoOn;
}

// The records gt3rsp gives for the elements of `probe` under `selector`, as a held list.
int recordsOf(Frame& f, const Model& model, Handle& probe, std::int32_t selector, Handle& records,
              std::int32_t& count) {
  return heldList(f, records,
                  [&] { return gt3rsp(model, probe, selector, count, records, f.status); });
}

// The first of the n records of a held list, 0 when none; the list is freed.
int firstRecord(Frame& f, Handle& records, std::int32_t n, Element& first) {
  first = 0;
  Items<Element> ids(records);
  if (ids.receive(f.status)) return kFailed;
  if (n > 0 && ids.read(1, first, f.status)) return kFailed;
  return f.release(records);
}

// The first record joining `elements` (selector 20), 0 when none.
int firstJoining(Frame& f, const Model& model, std::initializer_list<Element> elements,
                 Element& joining) {
  joining = 0;
  Handle probe = 0, records = 0;
  std::int32_t n = 0;
  if (listOf(f, probe, elements)) return kFailed;
  if (recordsOf(f, model, probe, kJoining, records, n)) return kFailed;
  if (f.release(probe)) return kFailed;
  return firstRecord(f, records, n, joining);
}

// The first record y joining x to a planar record z still in `planar`, 0 when none.
int pairOf(Frame& f, const Model& model, Element x, Handle planar, Element& pair) {
  pair = 0;
  Handle probe = 0, records = 0;
  std::int32_t n = 0;
  if (listOf(f, probe, {x})) return kFailed;
  if (recordsOf(f, model, probe, kJoining, records, n)) return kFailed;
  if (f.release(probe)) return kFailed;
  Items<Element> ids(records);
  if (ids.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; i <= n && pair == 0; ++i) {
    Element y = 0;
    if (ids.read(i, y, f.status)) return kFailed;
    if (y == 0) continue;
    std::array<Element, 2> ends{};
    if (records::firstPointed(f, model, y, ends)) return kFailed;
    const Element z = ends[0] == x ? ends[1] : ends[0];
    Classification c;
    if (classifyCounted(f, model, y, c)) return kFailed;
    if (c.featureClass != kPlanarClass || z == 0) continue;
    std::int32_t present = 0;
    if (asgusd(planar, z, present, f.status)) return kFailed;
    if (present == 1) pair = y;
  }
  return f.release(records);
}

// gt3rslo and gt3rsl1: the association records of FeatureClass 2 and 3 on a geometric element;
// with `pairing`, their pairs and the record joining the pairs. `given` is the candidate list of
// gt3rslo (nullptr for gt3rsl1).
int associationRecords(Spec s, bool pairing, const Model& model, Element element,
                       const Handle* given, std::int32_t& found, std::int32_t* slotsOut,
                       std::int32_t& kindOut, std::int32_t& err) {
  Frame f(s, err);
  found = 0;
  kindOut = 0;
  std::array<std::int32_t, 11> slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) slotsOut[i] = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  bool geometric = false;
  for (std::int32_t t : kGeometricTypes) geometric = geometric || t == type;
  if (!geometric) return f.raise(code::kWrongElementType);
  const Handle list = given ? *given : 0;
  if (list < 0) return f.raise(code::kInternal);

  // The candidates: the associations with record 114 referencing the element, or the caller's
  // list taken as it is (only read).
  Handle candidates = 0;
  std::int32_t n = 0;
  const bool tested = list == 0;
  if (tested) {
    Handle probe = 0;
    if (listOf(f, probe, {element})) return f.fail();
    if (recordsOf(f, model, probe, kReferencing, candidates, n)) return f.fail();
    if (f.release(probe)) return f.fail();
  } else {
    candidates = list;
    std::int32_t itemSize = 0;
    if (gusinf(candidates, itemSize, n, f.status)) return f.fail();
  }
  if (n == 0) return f.done();
  Items<Element> ids(candidates);
  if (ids.receive(f.status)) return f.fail();

  Handle planar = 0, cylindrical = 0;
  Items<Element> two(planar), three(cylindrical);
  if (records::newStack(f, two) || records::newStack(f, three)) return f.fail();
  std::int32_t c2 = 0, c3 = 0, marked = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0;
    if (ids.read(i, e, f.status)) return f.fail();
    if (tested) {
      std::int32_t association = 0;
      if (gt3xsa(model, e, association, f.status)) return f.fail();
      if (association != 1) continue;
      bool display = false;
      if (carries(f, model, e, rel::kRecordZoneDisplay, display)) return f.fail();
      if (!display) continue;
    }
    Classification c;
    if (classifyCounted(f, model, e, c)) return f.fail();
    std::int32_t pushed = 0;
    if (c.featureClass == kPlanarClass) {
      if (two.push(e, pushed, f.status)) return f.fail();
      if (c2 < kPerClass) slots[kFirstPlanarSlot + static_cast<std::size_t>(c2)] = e;
      ++c2;
    } else if (c.featureClass == kCylindricalClass) {
      if (three.push(e, pushed, f.status)) return f.fail();
      if (c3 < kPerClass) slots[kFirstCylindricalSlot + static_cast<std::size_t>(c3)] = e;
      ++c3;
      bool second = false;
      if (carries(f, model, e, rel::kRecordZoneDisplay2, second)) return f.fail();
      if (second) ++marked;
    }
  }
  if (tested && f.release(candidates)) return f.fail();
  if (c2 == 0 && c3 == 0) return f.done();
  if ((marked > 0 && marked != c3) || c2 > kPerClass || c3 > kPerClass ||
      ((c2 > 2 || c3 > 2) && c3 > 0 && marked == 0))
    return f.raise(code::kInternal);

  const bool fourAndFour = c2 == 4 && c3 == 4;
  const bool twoAndTwo = c2 == 2 && c3 == 2 && marked == 0;
  std::int32_t kind = fourAndFour ? 4 : twoAndTwo ? 3 : 0;

  if (pairing) {
    for (;;) {
      std::int32_t itemSize = 0, remaining = 0;
      if (gusinf(planar, itemSize, remaining, f.status)) return f.fail();
      if (remaining <= 1) break;
      Element x = 0;
      std::int32_t empty = 0;
      if (two.pop(x, empty, f.status)) return f.fail();
      if (empty != 0) break;
      Element y = 0;
      if (pairOf(f, model, x, planar, y)) return f.fail();
      if (y == 0) continue;
      if (slots[kPairSlot1] == 0) slots[kPairSlot1] = y;
      else slots[kPairSlot2] = y;
    }
    if (c3 == 2 && marked == 0) {
      Element joining = 0;
      Handle records = 0;
      std::int32_t count = 0;
      if (recordsOf(f, model, cylindrical, kJoining, records, count) ||
          firstRecord(f, records, count, joining))
        return f.fail();
      if (joining != 0) slots[kPairSlot2] = joining;
    }
    if (slots[kPairSlot1] != 0 && slots[kPairSlot2] != 0) {
      Element joining = 0;
      if (firstJoining(f, model, {slots[kPairSlot1], slots[kPairSlot2]}, joining)) return f.fail();
      if (joining != 0) {
        slots[kJoinSlot] = joining;
        if (fourAndFour) kind = 2;
        if (twoAndTwo) kind = 1;
      }
    }
  }
  // Freed before the outputs are written, so that no exit after them fails.
  if (f.release(planar) || f.release(cylindrical)) return f.fail();
  found = 1;
  kindOut = kind;
  for (std::size_t i = 0; i < slots.size(); ++i) slotsOut[i] = slots[i];
  return f.done();
}

// Whether tolerancing elements of subtypes s and t are connected.
bool connected(std::int32_t s, std::int32_t t) {
  switch (s) {
    case kind::kSing:
      return oneOf(t,
                   {kind::kPatt, kind::kProf, kind::kTtrs, kind::kTtr1, kind::kTtr2, kind::kTtr3});
    case kind::kPatt:
    case kind::kProf: return oneOf(t, {kind::kTtr1, kind::kTtr2, kind::kTtr3});
    case kind::kTtrs:
      return oneOf(t, {kind::kPatt, kind::kTtrs, kind::kTtr1, kind::kTtr2, kind::kTtr3});
    case kind::kTtr1:
    case kind::kTtr2: return oneOf(t, {kind::kTtr1, kind::kTtr3});
    case kind::kTtr3: return t == kind::kTtr1;
    default: return false;
  }
}

// The lists of one side of a tolerancing record, built from parts: the first part becomes the
// list, later ones are appended to it and freed.
int append(Frame& f, Handle& list, Handle& part) {
  if (part == 0) return kGoOn;
  if (list == 0) {
    list = part;
    part = 0;
    return kGoOn;
  }
  if (asgusc(part, list, f.status)) return kFailed;
  return f.release(part);
}

int appendOne(Frame& f, Handle& list, Element e) {
  Items<Element> ids(list);
  if (list == 0) {
    if (records::newStack(f, ids)) return kFailed;
  } else if (ids.receive(f.status)) {
    return kFailed;
  }
  std::int32_t count = 0;
  return ids.push(e, count, f.status);
}

int componentsOf(Frame& f, const Model& model, Element e, std::int32_t key, Handle& part,
                 std::int32_t& count) {
  return heldList(f, part, [&] { return gt3rcs(model, e, key, count, part, f.status); });
}

constexpr std::int32_t kPairOfPlanesCode = 222;

// The records of one side element `x` appended to `list`, by its classification.
int sideRecords(Frame& f, const Model& model, Element x, const Classification& w, Handle& list) {
  Handle part = 0;
  std::int32_t n = 0;
  switch (w.featureCase) {
    case 1: return appendOne(f, list, x);
    case 3:
      if (componentsOf(f, model, x, 2, part, n)) return kFailed;
      if (n == 0) {
        if (f.release(part)) return kFailed;
        if (componentsOf(f, model, x, 1, part, n)) return kFailed;
      }
      return append(f, list, part);
    case 2:
      if (w.flag == 0) {
        Classification pair;  // count 0 unless the pair of planes gives one
        if (w.featureCode == kPairOfPlanesCode && classifyCounted(f, model, x, pair))
          return kFailed;
        if (pair.count != 0) return appendOne(f, list, x);
        std::int32_t word = 0;
        if (heldList(f, part, [&] { return gt3rps(model, x, word, n, part, f.status); }))
          return kFailed;
        return append(f, list, part);
      }
      [[fallthrough]];
    default:
      if (componentsOf(f, model, x, 1, part, n)) return kFailed;
      return append(f, list, part);
  }
}

// The geometry of one side element: its key-0 components, then its geometric elements.
int sideGeometry(Frame& f, const Model& model, Element x, Handle& list) {
  Handle part = 0;
  std::int32_t n = 0;
  if (componentsOf(f, model, x, 0, part, n)) return kFailed;
  if (append(f, list, part)) return kFailed;
  const std::int32_t zero = 0;
  std::int32_t scratch = 0;
  if (heldList(f, part, [&] { return gt3weg(model, x, zero, zero, part, scratch, f.status); }))
    return kFailed;
  return append(f, list, part);
}

int countOf(Frame& f, Handle list, std::int32_t& count) {
  count = 0;
  if (list == 0) return kGoOn;
  std::int32_t itemSize = 0;
  return gusinf(list, itemSize, count, f.status);
}

// The class rule of a side item, by its FeatureClass and count word: spherical or cylindrical
// with a count word above 0, revolute with one not 0.
bool classRule(std::int32_t cls, std::int32_t n) {
  return ((cls == 1 || cls == 3) && n > 0) || (cls == 5 && n != 0);
}

// Whether one of items 1..n of `ids` meets the class rule.
int anyMeetsClassRule(Frame& f, const Model& model, Items<Element>& ids, std::int32_t n,
                      bool& yes) {
  for (std::int32_t i = 1; i <= n && !yes; ++i) {
    Element e = 0;
    if (ids.read(i, e, f.status)) return kFailed;
    Classification c;
    if (classifyCounted(f, model, e, c)) return kFailed;
    yes = classRule(c.featureClass, c.count);
  }
  return kGoOn;
}

// Whether a and b are related: strictly (the first word) or loosely (either word).
int related(Frame& f, const Model& model, Element a, Element b, bool strict, bool& yes) {
  std::int32_t code = 0, word = 0, work = 0, word1 = 0, word2 = 0;
  if (t3grta1(model, a, b, code, word, work, word1, word2, f.status)) return kFailed;
  yes = strict ? word1 != 0 : word1 + word2 != 0;
  return kGoOn;
}

}  // namespace

// The association records of FeatureClass 2 and 3 on a geometric element (the candidates given
// in `candidates`, or 0 to collect them), their pairs and the record joining the pairs.
int gt3rslo(const std::int32_t& model, const std::int32_t& element, const std::int32_t& candidates,
            std::int32_t& found, std::int32_t* slots, std::int32_t& kindWord, std::int32_t& err) {
  return associationRecords(spec("gt3rslo"), true, model, element, &candidates, found, slots,
                            kindWord, err);
}

// The association records of FeatureClass 2 and 3 on a geometric element, without pairing.
int gt3rsl1(const std::int32_t& model, const std::int32_t& element, std::int32_t& found,
            std::int32_t* slots, std::int32_t& kindWord, std::int32_t& err) {
  return associationRecords(spec("gt3rsl1"), false, model, element, nullptr, found, slots, kindWord,
                            err);
}

// An element and the elements of its set connected to it: a new list, the caller's, with its
// count. An element in no set gives itself.
int gt3rspa(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t& stack, std::int32_t& err) {
  Frame f(spec("gt3rspa"), err);
  const Element self = element;
  count = 0;
  stack = 0;
  std::int32_t type = 0, s = 0, temporary = 0;
  if (girtps(model, self, type, s, temporary, f.status)) return f.fail();
  Element set = 0;
  if (gmares(model, self, set, f.status)) return f.fail();
  Handle result = 0;
  if (listOf(f, result, {self})) return f.fail();
  std::int32_t n = 1;
  const std::int32_t anyKind = 0, walkMode = 1;
  Element previous = 0;
  while (set != 0) {
    Element e = 0;
    std::int32_t end = 0;
    if (gmasel(model, set, anyKind, previous, walkMode, e, end, f.status)) return f.fail();
    if (end != 0 || e == 0) break;
    previous = e;
    if (e == self) continue;
    std::int32_t t = 0;
    if (girtps(model, e, type, t, temporary, f.status)) return f.fail();
    if (!connected(s, t)) continue;
    LinkId link = 0;
    for (;;) {
      LinkId next = 0;
      std::int32_t last = 0;
      if (gmlesc(model, e, link, next, last, f.status)) {
        f.forgive();
        break;
      }
      if (last != 0 || next == 0) break;
      link = next;
      std::int32_t cls = 0, word = 0;
      Element target = 0;
      if (gmlanl(model, e, link, cls, target, word, f.status)) return f.fail();
      if (cls != rel::kLinkPlain || target == 0) continue;
      std::int32_t at = 0;
      if (asguss(result, target, at, f.status)) return f.fail();
      if (at == 0) continue;
      if (asgusp(result, e, n, f.status)) return f.fail();
      break;
    }
  }
  stack = result;
  f.handOver(stack);
  count = n;
  return f.done();
}

// The two sides of a tolerancing record: their records (which 1) or geometry (which 0) as two
// lists, and the constructed elements linked to it; every list is the caller's.
int gt3qebd(const std::int32_t& model, const std::int32_t& record, const std::int32_t& which,
            std::int32_t& first, std::int32_t& firstCount, std::int32_t& second,
            std::int32_t& secondCount, std::int32_t& constructed, std::int32_t& constructedCount,
            std::int32_t& err) {
  Frame f(spec("gt3qebd"), err);
  const Element q = record;
  const std::int32_t mode = which;
  first = 0;
  firstCount = 0;
  second = 0;
  secondCount = 0;
  constructed = 0;
  constructedCount = 0;
  if (f.selectPool()) return f.fail();
  Classification wa;
  if (records::classify(f, model, q, wa)) return f.fail();
  Element a = 0, b = 0;
  Handle linked = 0;
  std::int32_t nLinked = 0;
  if (oneOf(wa.featureCase, {1, 3, 4})) {
    a = q;
  } else if (wa.flag == 0) {
    return f.done();
  } else if (wa.flag == 1) {
    std::array<Element, 2> sides{};
    if (records::firstPointed(f, model, q, sides)) return f.fail();
    a = sides[0];
    b = sides[1];
    if (a != 0 && records::classify(f, model, a, wa)) return f.fail();
    if (heldList(f, linked, [&] {
          return gt3xael(model, q, rel::kLinkConstructed, nLinked, linked, f.status);
        }))
      return f.fail();
  } else {
    b = q;
  }

  Handle listA = 0, listB = 0;
  if (mode == 1) {
    if (a != 0 && sideRecords(f, model, a, wa, listA)) return f.fail();
    if (b != 0) {
      std::array<Element, 3> refs{};
      std::int32_t nRefs = 0, refWork = 0;
      if (gt3rrf(model, b, nRefs, refs.data(), refWork, f.status)) return f.fail();
      for (std::int32_t i = 0; i < nRefs && i < 3; ++i) {
        const Element r = refs[static_cast<std::size_t>(i)];
        if (r == 0) continue;
        Classification wr;
        if (records::classify(f, model, r, wr)) return f.fail();
        if (sideRecords(f, model, r, wr, listB)) return f.fail();
      }
    }
  } else if (mode == 0) {
    if (a != 0 && sideGeometry(f, model, a, listA)) return f.fail();
    if (b != 0 && sideGeometry(f, model, b, listB)) return f.fail();
  }
  std::int32_t nA = 0, nB = 0;
  if (countOf(f, listA, nA) || countOf(f, listB, nB)) return f.fail();
  first = listA;
  f.handOver(first);
  second = listB;
  f.handOver(second);
  constructed = linked;
  f.handOver(constructed);
  firstCount = nA;
  secondCount = nB;
  constructedCount = linked != 0 ? nLinked : 0;
  return f.done();
}

// Whether the two sides of a tolerance are related: found 1 with answer 1 when they are, answer 2
// for a datum target. `element` is a ToleranceSatellite (its record gives the type and subtype)
// or a TolerancingElement with the type and subtype given.
int gt3qabd(const std::int32_t& model, const std::int32_t& element, const std::int32_t& type,
            const std::int32_t& subtype, std::int32_t& found, std::int32_t& answer,
            std::int32_t& err) {
  Frame f(spec("gt3qabd"), err);
  std::int32_t t = type, s = subtype;
  Element e = element;
  found = 0;
  answer = 0;
  std::int32_t hostType = 0, k = 0, temporary = 0;
  if (girtps(model, e, hostType, k, temporary, f.status)) return f.fail();
  if (hostType == type::kApplication) {
    Element owner = 0;
    std::int32_t nInt = 0, nReal = 0, nStr = 0;
    if (gt3rtl(model, e, owner, t, s, nInt, nReal, nStr, f.status)) return f.fail();
    e = owner;
    if (girtps(model, e, hostType, k, temporary, f.status)) return f.fail();
  }
  if (t == 1 && oneOf(s, {111, 112, 113})) {
    found = 1;
    answer = 2;
    return f.done();
  }
  if (oneOf(t, {3, 5, 6})) return f.done();
  const bool strict = t == 4 && oneOf(s, {1, 2, 3});
  const bool sideRule = t == 2 && oneOf(s, {5, 6});

  if (!type::isTolerancing(hostType) || k == kind::kSing || k == kind::kTtrs) {
    if (k != kind::kSing || !sideRule) return f.done();
    Classification c;
    if (classifyCounted(f, model, e, c)) return f.fail();
    bool yes = classRule(c.featureClass, c.count);
    if (!yes && (c.featureClass == 6 || c.featureClass == 7)) {
      std::int32_t modifier = 0, association = 0, other = 0, caseOut = 0, variant = 0;
      std::array<std::int32_t, 2> sizeFlags{};
      if (t3grsc1(model, e, c.featureCase, modifier, association, other, caseOut, sizeFlags.data(),
                  variant, f.status))
        return f.fail();
      constexpr std::int32_t kRelatedVariant = 78;
      yes = variant == kRelatedVariant;
    }
    if (yes) {
      found = 1;
      answer = 1;
    }
    return f.done();
  }

  Handle listA = 0, listB = 0, linked = 0;
  std::int32_t nA = 0, nB = 0, nLinked = 0;
  const std::int32_t records = 1;
  const bool failed =
      gt3qebd(model, e, records, listA, nA, listB, nB, linked, nLinked, f.status) != kGoOn;
  f.holdStack(listA);
  f.holdStack(listB);
  f.holdStack(linked);
  if (failed) return f.fail();
  if (append(f, listB, linked)) return f.fail();
  if (countOf(f, listB, nB)) return f.fail();
  // One empty list: the other serves for both.
  Handle firstList = listA != 0 ? listA : listB;
  Handle secondList = listB != 0 ? listB : listA;
  std::int32_t n1 = listA != 0 ? nA : nB, n2 = listB != 0 ? nB : nA;
  Items<Element> one(firstList), two(secondList);
  if (one.receive(f.status) || two.receive(f.status)) return f.fail();

  bool yes = false;
  for (std::int32_t i = 1; i <= n1 && !yes; ++i) {
    Element a = 0;
    if (one.read(i, a, f.status)) return f.fail();
    for (std::int32_t j = 1; j <= n2 && !yes; ++j) {
      Element b = 0;
      if (two.read(j, b, f.status)) return f.fail();
      if (related(f, model, a, b, strict, yes)) return f.fail();
    }
  }
  if (!yes && k == kind::kTtr1 && t == 4 && oneOf(s, {7, 8}) &&
      anyMeetsClassRule(f, model, one, n1, yes))
    return f.fail();
  if (!yes && k == kind::kTtr1) {
    std::array<Element, 2> p{};
    if (records::firstPointed(f, model, e, p)) return f.fail();
    std::int32_t pt = 0, ps = 0;
    if (p[0] != 0 && girtps(model, p[0], pt, ps, temporary, f.status)) return f.fail();
    if (p[0] != 0 && ps == kind::kPatt) {
      for (std::int32_t i = 1; i <= n1 && !yes; ++i) {
        Element a = 0;
        if (one.read(i, a, f.status)) return f.fail();
        for (std::int32_t j = i + 1; j <= n1 && !yes; ++j) {
          Element b = 0;
          if (one.read(j, b, f.status)) return f.fail();
          if (related(f, model, a, b, false, yes)) return f.fail();
        }
      }
    }
    if (!yes && p[0] != 0 && p[1] != 0 && related(f, model, p[0], p[1], strict, yes))
      return f.fail();
  }
  if (!yes && k == kind::kProf && sideRule && anyMeetsClassRule(f, model, one, n1, yes))
    return f.fail();
  // Freed before the answer is written, so that no exit after it fails.
  if (f.release(listA)) return f.fail();
  if (listB != 0 && f.release(listB)) return f.fail();
  if (yes) {
    found = 1;
    answer = 1;
  }
  return f.done();
}

}  // namespace gdt
