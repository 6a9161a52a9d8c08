// Type rules and modifier applicability: the material-condition answers (gt3qem), the size
// tolerance answers (gt3qee), the applicability answers of a tolerance (t3gxptl), the component
// check (t3gxspc), the default presentation (t3gxnbl) and equal nominal sizes in a group
// (t3gxdeq).
#include <array>
#include <cmath>
#include <initializer_list>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "drafting/parameters.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using records::heldList;
using records::pointedSet;

// Classification values the rules compare.
constexpr std::int32_t kCaseSingle = 1, kCasePair = 2, kCasePattern = 3, kCaseComposite = 4;
constexpr std::int32_t kCaseOutRefined = 32;  // the refined case that makes a size a pattern's
constexpr std::int32_t kClassSpherical = 1, kClassPlanar = 2, kClassCylindrical = 3;
constexpr std::int32_t kClassRevolute = 5, kClassPrismatic = 6, kClassComplex = 7;
constexpr std::int32_t kVariantSized = 78;

// gt3rcs keys.
constexpr std::int32_t kKeyAll = 0, kKeyComponents = 1, kKeySides = 2;

// Record types and subtypes the rules count or test.
constexpr std::int32_t kSizeSubtype = 1;
constexpr std::int32_t kFormSizedSubtype = 6;
constexpr std::int32_t kLocationPairSubtype = 8;

constexpr std::int32_t kKindTtr1 = 21;  // gt3sss: the TTR1 elements of a set

// The count word as the material-condition rules read it: a revolute feature's size is an angle.
std::int32_t sizeCount(const Classification& c) {
  return c.featureClass == kClassRevolute ? 0 : c.count;
}

// The number of tolerances (type, subtype) on element e.
int countOf(Frame& f, const Model& model, Element e, std::int32_t type, std::int32_t subtype,
            std::int32_t& n) {
  const std::int32_t noList = 0;
  Handle scratch = 0;
  const bool failed = gt3rts(model, e, type, subtype, noList, n, scratch, f.status) != kGoOn;
  f.holdStack(scratch);  // none is asked for; one given is freed all the same
  if (failed) return kFailed;
  return f.release(scratch);
}

// N: the number of size tolerances of subtype 1 on e.
int sizeTolerances(Frame& f, const Model& model, Element e, std::int32_t& n) {
  return countOf(f, model, e, kTypeSize, kSizeSubtype, n);
}

// N over the components of x (key 2, or key 1 when key 2 gives none), in order, stopping at
// the first 0; an empty list counts as all components carrying one (1).
int componentsN(Frame& f, const Model& model, Element x, std::int32_t& n) {
  n = 1;
  Handle list = 0;
  std::int32_t count = 0;
  std::int32_t key = kKeySides;
  if (heldList(f, list, [&] { return gt3rcs(model, x, key, count, list, f.status); }))
    return kFailed;
  if (count == 0) {
    if (f.release(list)) return kFailed;
    key = kKeyComponents;
    if (heldList(f, list, [&] { return gt3rcs(model, x, key, count, list, f.status); }))
      return kFailed;
  }
  Items<Element> ids(list);
  if (ids.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; i <= count; ++i) {
    Element c = 0;
    if (ids.read(i, c, f.status)) return kFailed;
    if (c == 0) continue;
    if (sizeTolerances(f, model, c, n)) return kFailed;
    if (n == 0) break;
  }
  return f.release(list);
}

// N for a feature: over its components when it is a pattern of sizes (count word 2 or more,
// FeatureCase 3), else on the feature itself.
int featureN(Frame& f, const Model& model, Element x, const Classification& c, std::int32_t& n) {
  if (sizeCount(c) >= 2 && c.featureCase == kCasePattern) return componentsN(f, model, x, n);
  return sizeTolerances(f, model, x, n);
}

// Whether feature I carries a type-4 tolerance of subtype 8, asked for each TTR1 element of its
// set that begins with I (none such: no).
int pairedLocation(Frame& f, const Model& model, Element feature, bool& found) {
  found = false;
  Element set = 0;
  if (gt3qpe(model, feature, set, f.status)) return kFailed;
  if (set == 0) return kGoOn;
  const std::int32_t kind = kKindTtr1;
  for (Element cursor = 0;;) {
    Element next = 0;
    std::int32_t done = 0;
    if (gt3sss(model, set, kind, cursor, next, done, f.status)) return kFailed;
    if (done == 1 || next == 0) return kGoOn;
    cursor = next;
    std::array<Element, 2> ends{};
    if (records::firstPointed(f, model, next, ends)) return kFailed;
    if (ends[0] != feature) continue;
    std::int32_t n = 0;
    if (countOf(f, model, feature, kTypeLocation, kLocationPairSubtype, n)) return kFailed;
    if (n > 0) {
      found = true;
      return kGoOn;
    }
  }
}

// The material-condition answer A of feature I; `c` is its classification and becomes
// that of the item that ends a composite's walk.
int featureAnswer(Frame& f, const Model& model, Element feature, Classification& c,
                  std::int32_t& a) {
  if (sizeCount(c) >= 1) {
    a = 1;
    std::int32_t n = 0;
    if (featureN(f, model, feature, c, n)) return kFailed;
    if (n != 0) a = 2;
    return kGoOn;
  }
  if (c.featureCase == kCaseComposite && c.featureClass == kClassCylindrical) {
    // A feature made of several cylinders: every item a size, and whether each carries one.
    Handle list = 0;
    std::int32_t count = 0;
    Items<Element> ids(list);
    if (pointedSet(f, model, feature, list, count, ids)) return kFailed;
    std::int32_t n = 1;
    bool whole = true;
    for (std::int32_t i = 1; i <= count; ++i) {
      Element item = 0;
      if (ids.read(i, item, f.status)) return kFailed;
      if (item == 0) continue;  // erased
      Classification ci;
      if (records::classifyCounted(f, model, item, ci)) return kFailed;
      if (sizeCount(ci) < 1) {
        feature = item;
        c = ci;
        whole = false;
        break;
      }
      if (n > 0 && sizeTolerances(f, model, item, n)) return kFailed;
    }
    if (f.release(list)) return kFailed;
    if (whole) {
      a = n != 0 ? 2 : 1;
      return kGoOn;
    }
  }
  const bool sizedShape = c.featureCase == kCaseSingle &&
                          (c.featureClass == kClassPrismatic || c.featureClass == kClassComplex);
  if (c.featureCase != kCaseComposite && !sizedShape) return kGoOn;
  std::int32_t ofSize = 0;
  if (gt3qfs(model, feature, ofSize, f.status)) return kFailed;
  if (ofSize == 0) return kGoOn;
  a = 1;
  std::int32_t n = 0;
  if (countOf(f, model, feature, kTypeForm, kFormSizedSubtype, n)) return kFailed;
  bool paired = n != 0;
  if (!paired && pairedLocation(f, model, feature, paired)) return kFailed;
  if (paired) a = 2;
  return kGoOn;
}

// The datum word of one reference, from -1.
int datumWord(Frame& f, const Model& model, Element ref, std::int32_t& w) {
  Classification r;
  if (records::classifyCounted(f, model, ref, r)) return kFailed;
  const bool pairOfSizes = r.featureCase == kCasePair && r.flag == 2;
  const bool cylinders =
      sizeCount(r) < 1 && r.featureClass == kClassCylindrical && r.featureCase == kCaseComposite;
  if (pairOfSizes || cylinders) {
    // Each item a size (a count word below 1, or not exactly 1 for cylinders, gives 0); 1 when
    // one lacks a size tolerance, 2 when all carry one (an empty set counts as all).
    Handle list = 0;
    std::int32_t count = 0;
    Items<Element> ids(list);
    if (pointedSet(f, model, ref, list, count, ids)) return kFailed;
    if (count == 0) w = 2;
    for (std::int32_t i = 1; i <= count; ++i) {
      Element u = 0;
      if (ids.read(i, u, f.status)) return kFailed;
      if (u == 0) continue;  // erased
      Classification cu;
      if (records::classifyCounted(f, model, u, cu)) return kFailed;
      const std::int32_t k = sizeCount(cu);
      if (pairOfSizes ? k < 1 : k != 1) {
        w = 0;
        break;
      }
      std::int32_t n = 0;
      if (pairOfSizes ? featureN(f, model, u, cu, n) : sizeTolerances(f, model, u, n))
        return kFailed;
      if (n == 0) w = 1;
      else if (w == -1) w = 2;
    }
    return f.release(list);
  }
  if (sizeCount(r) < 1) {
    w = 0;
    return kGoOn;
  }
  w = 1;
  std::int32_t n = 0;
  if (featureN(f, model, ref, r, n)) return kFailed;
  if (n != 0) w = 2;
  return kGoOn;
}

// The datum words of the references of holder H, each written as it is found.
int datumWords(Frame& f, const Model& model, Element holder, std::int32_t* w) {
  std::int32_t count = 0, work = 0;
  std::array<Element, 3> refs{};
  if (gt3rrf(model, holder, count, refs.data(), work, f.status)) return kFailed;
  for (std::size_t j = 0; j < refs.size() && static_cast<std::int32_t>(j) < count; ++j)
    if (refs[j] != 0 && datumWord(f, model, refs[j], w[j])) return kFailed;
  return kGoOn;
}

// The material-condition answer and datum words, written into the caller's words (from 0 and
// -1) as each is found.
int materialCondition(Frame& f, const Model& model, Element element, std::int32_t& a,
                      std::int32_t* w) {
  Classification c;
  if (records::classifyCounted(f, model, element, c)) return kFailed;
  Element feature = element, holder = 0;
  if (c.featureCase == kCasePair && c.flag == 1) {
    // A pair record: its first item is the feature, its second holds the references; a first
    // item that is a pair itself leaves the record to hold them.
    std::array<Element, 2> items{};
    if (records::firstPointed(f, model, element, items)) return kFailed;
    feature = items[0];
    holder = items[1];
    if (feature != 0) {
      if (records::classifyCounted(f, model, feature, c)) return kFailed;
      if (c.featureCase == kCasePair && c.flag > 0) {
        feature = 0;
        holder = element;
      }
    }
  } else if (c.featureCase == kCasePair && c.flag != 0) {
    feature = 0;
    holder = element;
  }
  if (feature != 0 && featureAnswer(f, model, feature, c, a)) return kFailed;
  if (holder != 0 && datumWords(f, model, holder, w)) return kFailed;
  return kGoOn;
}

// Whether the current drafting standard (the first four characters of "UNMSTD") is "ANSI" or
// "ASME".
int americanStandard(Frame& f, const Model& model, bool& american) {
  american = false;
  Text16 name;
  std::int32_t context = 0;
  if (records::draftingStandard(model, name, context, f.status)) return kFailed;
  american = drafting::americanStandard(name.view());
  return kGoOn;
}

bool oneOf(std::int32_t v, std::initializer_list<std::int32_t> values) {
  for (std::int32_t x : values)
    if (v == x) return true;
  return false;
}

}  // namespace

// Whether the material-condition modifier applies to an element (0 no, 1 yes, 2 yes with the
// related tolerances present) and to each of its up to three datum references (-1 none at the
// position, else the same scale). Each answer is written as soon as it is known: a later failure
// leaves it.
int gt3qem(const std::int32_t& model, const std::int32_t& element, std::int32_t& answer,
           std::int32_t* words, std::int32_t& err) {
  Frame f(spec("gt3qem"), err);
  const Element e = element;  // read before the answers are written
  answer = 0;
  for (std::size_t j = 0; j < 3; ++j) words[j] = -1;
  if (f.selectPool()) return f.fail();
  if (materialCondition(f, model, e, answer, words)) return f.fail();
  return f.done();
}

// Two answers for storing a size tolerance on an element: whether it has a size (a count word
// above 0), and whether that size is a diameter-like one (a sphere, a cylinder, a sized
// revolute feature, a variant 78 shape, a refined pattern of case 32). Each answer is written as
// soon as it is known: a later failure leaves it.
int gt3qee(const std::int32_t& model, const std::int32_t& element, std::int32_t& first,
           std::int32_t& second, std::int32_t& err) {
  Frame f(spec("gt3qee"), err);
  first = 0;
  second = 0;
  Classification c;
  if (records::classifyCounted(f, model, element, c)) return f.fail();
  if (c.count > 0) first = 1;
  if (c.featureCase == kCaseSingle &&
      (c.featureClass == kClassSpherical || c.featureClass == kClassCylindrical ||
       (c.featureClass == kClassRevolute && c.count > 0)))
    second = 1;
  if (second == 0 && c.featureCase == kCaseSingle &&
      oneOf(c.featureClass, {kClassRevolute, kClassPrismatic, kClassComplex})) {
    std::int32_t modifier = 0, association = 0, other = 0, caseOut = 0, variant = 0;
    std::array<std::int32_t, 2> sizeFlags{};
    if (t3grsc1(model, element, c.featureCase, modifier, association, other, caseOut,
                sizeFlags.data(), variant, f.status))
      return f.fail();
    if (variant == kVariantSized) second = 1;
  }
  if (c.featureCase == kCasePattern && c.count == 1) {
    std::int32_t modifier = 0, work = 0, caseOut = 0;
    if (t3grsct(model, element, c.featureCase, modifier, work, caseOut, f.status)) return f.fail();
    if (caseOut == kCaseOutRefined) second = 1;
  }
  return f.done();
}

// The applicability answers of a tolerance of type T and subtype S on an element: option flag,
// modifier answer, datum summary (1 when a datum word is 1, else 2 when one is 2), the datum
// words, the size answer, the count flag and the subtype flag. All 0 unless a rule sets them;
// each is written as soon as it is known: a later failure leaves it.
int t3gxptl(const std::int32_t& model, const std::int32_t& element, const std::int32_t& type,
            const std::int32_t& subtype, std::int32_t& option, std::int32_t& modifier,
            std::int32_t& datumSummary, std::int32_t* datumWords, std::int32_t& size,
            std::int32_t& countFlag, std::int32_t& subtypeFlag, std::int32_t& err) {
  Frame f(spec("t3gxptl"), err);
  // The inputs, read before the outputs are written.
  const Element e = element;
  const std::int32_t t = type, s = subtype;
  option = modifier = datumSummary = size = countFlag = subtypeFlag = 0;
  for (std::size_t j = 0; j < 3; ++j) datumWords[j] = 0;

  // The answer A of gt3qem, called inside the module, with its datum words.
  std::array<std::int32_t, 3> w{};
  const auto material = [&] {
    std::int32_t a = 0;
    if (gt3qem(model, e, a, w.data(), f.status)) return kFailed;
    modifier = a;
    return kGoOn;
  };

  bool classifies = true;
  if (t == kTypeDatum) return f.done();
  if (t == kTypeForm && s >= 3 && s <= 6) return f.done();
  if (t == kTypeSize) {
    if (s == 2) {
      std::int32_t hostType = 0, hostSubtype = 0, temporary = 0;
      if (girtps(model, e, hostType, hostSubtype, temporary, f.status)) return f.fail();
      subtypeFlag = 1;
      return f.done();
    }
    std::int32_t first = 0, second = 0;
    if (gt3qee(model, e, first, second, f.status)) return f.fail();
    size = first;
  }
  if (t == kTypeLocation) {
    if (s == 5 || s == 6) {
      bool american = false;
      if (americanStandard(f, model, american)) return f.fail();
      if (american) return f.done();
    }
    if (s == 9 || s == 10) classifies = false;
  }

  std::int32_t lastCount = 0;  // the count word of the last classification
  std::int32_t c1 = 0;         // the FeatureClass of E1, 0 while unclassified
  if (classifies) {
    Classification c;
    if (records::classifyCounted(f, model, e, c)) return f.fail();
    lastCount = c.count;
    if (c.featureCase == kCasePair && t != kTypeSize) {
      if (material()) return f.fail();
      if (t == kTypeLocation && (s == 7 || s == 8)) modifier = 0;
      if (c.flag != 0) {
        for (std::size_t j = 0; j < 3; ++j) datumWords[j] = w[j];
        if (oneOf(1, {w[0], w[1], w[2]})) datumSummary = 1;
        else if (oneOf(2, {w[0], w[1], w[2]})) datumSummary = 2;
        std::array<Element, 2> ends{};
        if (records::firstPointed(f, model, e, ends)) return f.fail();
        Classification e1;  // an end missing from the PointedSet stays unclassified
        if (ends[0] != 0 && records::classifyCounted(f, model, ends[0], e1)) return f.fail();
        c1 = e1.featureClass;
        lastCount = e1.count;
        const bool sixCodes = oneOf(c.featureCode, {331, 351, 551, 332, 352, 552});
        if ((oneOf(c.featureCode, {233, 253}) && c1 == kClassCylindrical) ||
            (c1 != kClassRevolute && sixCodes))
          option = 1;
        if (option == 0) {
          Classification e2;
          if (ends[1] != 0 && records::classify(f, model, ends[1], e2)) return f.fail();
          if (e1.featureCase == kCaseSingle && e2.featureCase == kCaseSingle && sixCodes) {
            option = 1;
            countFlag = 1;
          }
        }
        if (option == 0 && t == kTypeLocation && (s == 4 || s == 5)) {
          if (e1.featureCase == kCaseSingle && c1 == kClassCylindrical) {
            std::int32_t classWord = 0, relation = 0;
            std::array<std::int32_t, 2> ordering{};
            if (t3grtas(model, ends[0], ends[1], classWord, relation, ordering.data(), f.status))
              return f.fail();
            if (ordering[0] > 1 || ordering[1] > 1) option = 1;
          } else if (e1.featureCase == kCasePattern) {
            std::int32_t refined = 0, work = 0, caseOut = 0;
            if (t3grsct(model, ends[0], e1.featureCase, refined, work, caseOut, f.status))
              return f.fail();
            if (caseOut == kCaseOutRefined) option = 1;
          }
        }
      }
    } else if (c.featureCase == kCasePattern) {
      if (t == kTypeForm && s == 7) {
        if (material()) return f.fail();
        std::int32_t refined = 0, work = 0, caseOut = 0;
        if (t3grsct(model, e, c.featureCase, refined, work, caseOut, f.status)) return f.fail();
        if (caseOut == kCaseOutRefined) option = 1;
      }
    } else if ((c.featureCase == kCaseSingle || c.featureCase == kCaseComposite) &&
               c.featureClass == kClassCylindrical && t == kTypeForm && s == 1) {
      if (material()) return f.fail();
      option = 1;
    }
  }

  // Closing rules.
  const bool pairing = t == kTypeLocation && s != 7 && s != 8;
  if ((pairing || (t == kTypeForm && s == 7)) && lastCount > 0 && c1 != kClassSpherical)
    countFlag = 1;
  if (t == kTypeLocation && (s == 7 || s == 8)) option = countFlag = 0;
  return f.done();
}

// Whether a feature made of several planes, cylinders or revolute surfaces keeps its default
// presentation (default flag 1) or passes the sibling's component check (0, with its class),
// and the number of its components under key 1. A component check that fails is no failure:
// its code is discarded and the defaults stay. Each answer is written as soon as it is known: a
// later failure leaves it.
int t3gxspc(const std::int32_t& model, const std::int32_t& element, std::int32_t& defaultFlag,
            std::int32_t& featureClass, std::int32_t& components, std::int32_t& err) {
  Frame f(spec("t3gxspc"), err);
  defaultFlag = 1;
  featureClass = 0;
  components = 0;
  Classification c;
  if (records::classify(f, model, element, c)) return f.fail();
  if (c.featureCase != kCaseComposite ||
      !oneOf(c.featureClass, {kClassPlanar, kClassCylindrical, kClassRevolute}))
    return f.done();
  Handle list = 0;
  std::int32_t count = 0, key = kKeyAll;
  if (heldList(f, list, [&] { return gt3rcs(model, element, key, count, list, f.status); }))
    return f.fail();
  (void)gt3vcf1(model, list, f.status);  // the answer is the error word alone
  if (f.status == 0) {
    defaultFlag = 0;
    featureClass = c.featureClass;
  } else {
    f.forgive();
  }
  if (f.release(list)) return f.fail();
  key = kKeyComponents;
  if (heldList(f, list, [&] { return gt3rcs(model, element, key, count, list, f.status); }))
    return f.fail();
  components = count;
  if (f.release(list)) return f.fail();
  return f.done();
}

// Whether a tolerance of type T and subtype S on an element keeps its default presentation
// (1) under the current drafting standard: always under "ANSI" and "ASME"; elsewhere not on a
// feature made of several cylinders, and on one made of several planes as t3gxspc says. A pair
// record stands for its first item; a pair of another flag (2, 3) is refused with 18100.
int t3gxnbl(const std::int32_t& model, const std::int32_t& type, const std::int32_t& subtype,
            const std::int32_t& element, std::int32_t& flag, std::int32_t& err) {
  Frame f(spec("t3gxnbl"), err);
  const std::int32_t t = type, s = subtype;
  flag = 1;
  Element e = element;
  Classification c;
  if (records::classify(f, model, e, c)) return f.fail();
  if (c.featureCase == kCasePair && (c.flag == 2 || c.flag == 3)) return f.raise(code::kInternal);
  if (c.featureCase == kCasePair && c.flag == 1) {
    std::array<Element, 2> items{};
    if (records::firstPointed(f, model, e, items)) return f.fail();
    if (items[0] != 0) {
      e = items[0];
      if (records::classify(f, model, e, c)) return f.fail();
    }
  }
  if (c.featureCase != kCaseComposite ||
      (c.featureClass != kClassPlanar && c.featureClass != kClassCylindrical))
    return f.done();
  if (t == kTypeDatum && s != 1) return f.done();
  bool american = false;
  if (americanStandard(f, model, american)) return f.fail();
  if (american) return f.done();
  std::int32_t keep = 0;
  if (c.featureClass == kClassPlanar) {
    std::int32_t cls = 0, components = 0;
    if (t3gxspc(model, e, keep, cls, components, f.status)) return f.fail();
  }
  flag = keep;
  return f.done();
}

// Whether the size tolerances of the group of a size tolerance have one nominal size within the
// model's length tolerance t2: 1 equal (also a group led or held by a subtype-5 size before any
// size differs), 0 different, -1 not applicable (no group, or a member that is no size
// tolerance). The group's list is freed on every path.
int t3gxdeq(const std::int32_t& model, const std::int32_t& element, std::int32_t& equal,
            std::int32_t& err) {
  Frame f(spec("t3gxdeq"), err);
  const Element tolerance = element;
  equal = -1;
  Handle group = 0;
  std::int32_t flag = 0, count = 0;
  Element related = 0;
  if (heldList(f, group,
               [&] { return gt3qdt(model, tolerance, flag, related, group, count, f.status); }))
    return f.fail();
  if (flag == 0) return f.done();
  if (flag == 2) {
    // A member: the leader's query gives the whole group but the leader.
    if (f.release(group)) return f.fail();
    std::int32_t again = 0;
    Element ignored = 0;
    if (heldList(f, group,
                 [&] { return gt3qdt(model, related, again, ignored, group, count, f.status); }))
      return f.fail();
  } else {
    related = tolerance;
  }
  Items<Element> members(group);
  if (group == 0) {
    // No other member: a list of the related tolerance alone.
    if (heldList(f, group, [&] { return members.create(f.status); })) return f.fail();
  } else if (members.receive(f.status)) {
    return f.fail();
  }
  if (members.push(related, count, f.status)) return f.fail();

  std::int32_t result = 1;
  bool first = true;
  double firstSize = 0.0, t2 = 0.0;
  for (std::int32_t i = 1; i <= count; ++i) {
    Element satellite = 0;
    if (members.read(i, satellite, f.status)) return f.fail();
    Element owner = 0;
    std::int32_t t = 0, s = 0, nInt = 0, nReal = 0, nStr = 0;
    if (gt3rtl(model, satellite, owner, t, s, nInt, nReal, nStr, f.status)) return f.fail();
    if (t != kTypeSize) {
      result = -1;
      break;
    }
    if (s == 5) break;  // a subtype-5 size: equal without comparing
    const std::int32_t mode = 1, none = 0;
    std::int32_t word = 0;
    std::array<double, 2> sizes{};
    if (t3gxdim(model, mode, &owner, none, none, word, sizes.data(), f.status)) return f.fail();
    if (first) {
      double t1 = 0, t3 = 0, t4 = 0, t5 = 0;
      if (girtol(model, t1, t2, t3, t4, t5, f.status)) return f.fail();
      firstSize = sizes[0];
      first = false;
    } else if (std::abs(sizes[0] - firstSize) > t2) {
      result = 0;
      break;
    }
  }
  if (f.release(group)) return f.fail();
  equal = result;
  return f.done();
}

namespace records {

int draftingStandard(const Model& model, Text16& name, std::int32_t& context,
                     std::int32_t& status) {
  const Text16 current;  // blank: the standard in force
  if (gylin2(model, current, status)) return kFailed;
  context = 0;  // the host hands it back as given
  std::array<Text16, 1> standard;
  if (drafting::read(model, drafting::param::kUnmstd, standard, status)) return kFailed;
  name = standard[0];
  return kGoOn;
}

}  // namespace records

}  // namespace gdt
