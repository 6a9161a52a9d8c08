// GT3VTP: the check of a type-4 definition (a zone value, a feature modifier, a datum modifier
// and up to three datum references) before it is written. It refuses what cannot be stored or
// contradicts the owner's datum references, checks the order of those references and whether
// the datum carries enough datum targets, and compares the new tolerance with the tolerances
// of the toleranced feature, of the features related to it and of the owner, appending
// warnings. It writes nothing to the model.
//
// Calls that fail hand their code on unchanged, except the component reads of the solid test,
// the host services of the exclusion pairs and every call that rates datum targets (the append
// of its warning included), whose codes are mapped (PassSet 1 and 7).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "definition/checks.hpp"
#include "definition/definition.hpp"
#include "definition/record_comparison.hpp"
#include "definition/storage_rules.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/applicable_tolerances.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

namespace cmp = definition::comparison;
using frame::Frame;
using frame::spec;

constexpr std::int32_t kFirstSubtype = 1, kLastSubtype = 10;
// GT3VTP is given the integers of a definition that the rules read, its reals and no texts.
constexpr CountBounds kCheckBounds{kDefinitionIntsRead, kRecordReals, 0};
constexpr std::int32_t kMaxInts = kCheckBounds.ints, kMaxReals = kCheckBounds.reals;
constexpr std::int32_t kMaxReferences = 3;
constexpr std::int32_t kAllDatums = 0;  // gt3rts selection: every datum-family satellite
constexpr std::int32_t kTextItem = 80;
constexpr std::int32_t kAnnotationLink = 0;  // the element an annotation stands on
constexpr std::int32_t kPlaneMode = 2;       // t3gxdi1: the plane carried in the work word
constexpr std::int32_t kFrame3 = 11, kFrame2 = 12;
constexpr std::int32_t kCaseSingle = 1, kCasePair = 2, kCaseRelated = 3;
constexpr std::int32_t kPlanar = 2, kCylindrical = 3, kRevolute = 5, kPrismatic = 6;
constexpr std::int32_t kComplex = 7, kSpherical = 1;
constexpr std::int32_t kSpecialRating = -1;

// A datum modifier: 1 to 4, or three decimal digits each 1 to 5.
bool admittedDatumModifier(std::int32_t m) {
  if (m >= 1 && m <= 4) return true;
  if (m < 100 || m > 999) return false;
  for (std::int32_t d : {m / 100, (m / 10) % 10, m % 10})
    if (d < 1 || d > 5) return false;
  return true;
}

// The zone value may be 0 only with a modifier that says so.
bool zeroAllowed(std::int32_t applies, std::int32_t modifier) {
  return applies != 0 && (modifier == 2 || modifier == 3 || modifier == 12 || modifier == 13);
}

bool revolute(std::int32_t featureClass) {
  return featureClass == kCylindrical || featureClass == kRevolute;
}

struct Check {
  Frame& f;
  cmp::Stop& stop;
  cmp::Warnings& warnings;
  const Model& model;
  Element owner;
  std::int32_t subtype, nInt, nReal, more;
  std::array<std::int32_t, kMaxInts> ints{};
  std::array<double, kMaxReals> reals{};
  std::int32_t exclusionCount;
  const std::int32_t* exclusionList;
  std::int32_t& answer;

  std::int32_t applies = 0;
  std::array<std::int32_t, 3> datumWords{};
  bool datumModifier = false;
  Element feature = 0, holder = 0;  // F and G
  Classification featureClass{}, holderClass{};
  double v = 0.0, w = 0.0;
  std::int32_t references = 0;  // nRef
  bool referenceForm = false;
  std::array<double, 5> tolerances{};
  bool tolerancesRead = false;
  cmp::Exclusions exclusions{};
  std::array<std::array<std::int32_t, 2>, kMaxReferences> ordering{};
  definition::ModeBracket modeBracket{f};

  // The definition in its stored form, for the comparison with stored records.
  ToleranceRecord stored{};
  bool storedMade = false;
  // The owner's classification and its applicable-tolerance rows, read once.
  Classification ownerClass{};
  std::int32_t rows = 0;
  std::array<std::int32_t, 2 * records::kMaxApplicablePairs> pairs{};
  std::array<std::int32_t, records::kMaxApplicablePairs> ranks{};
  bool rowsRead = false;
  // The reference plane of the owner's set (0 = none), read once.
  Element plane = 0;
  bool planeRead = false;

  std::int32_t integer(std::int32_t k) const { return k <= nInt ? ints[k - 1] : 0; }
  double real(std::int32_t k) const { return k <= nReal ? reals[k - 1] : 0.0; }

  int run() {
    if (subtype < kFirstSubtype || subtype > kLastSubtype)
      return stop.own(code::kWrongTypeOfTolerance);
    if (gt3qem(model, owner, applies, datumWords.data(), f.status)) return stop.unchanged();
    if (applies != 0 && (!cmp::admittedModifier(integer(1)) || !admittedDatumModifier(integer(2))))
      return stop.own(code::kBadArgument);
    datumModifier = datumWords[0] > 0 || datumWords[1] > 0 || datumWords[2] > 0;
    if (readSides()) return kFailed;
    if (const int r = definition::solidsUpToDate(f, model, owner))
      return r == definition::kSolidCallFailed ? stop.unchanged() : stop.mapped();
    if (exclusions.read(f, stop, model, exclusionCount, exclusionList)) return kFailed;
    if (cmp::classify(f, stop, model, feature, featureClass)) return kFailed;
    if (checkValues()) return kFailed;
    bool rate = true;
    if (checkReferences(rate)) return kFailed;
    if (rate && rateTargets()) return kFailed;
    if (compareInspected() || compareOwn()) return kFailed;
    return exclusions.release(f, stop);
  }

  // F and G: items 1 and 2 of the owner's PointedSet, 0 where it holds none.
  int readSides() {
    Handle list = 0;
    std::int32_t count = 0;
    Items<Element> items(list);
    if (records::pointedSet(f, model, owner, list, count, items)) return stop.unchanged();
    if ((count >= 1 && items.read(1, feature, f.status)) ||
        (count >= 2 && items.read(2, holder, f.status)))
      return stop.unchanged();
    if (f.release(list)) return stop.unchanged();
    return kGoOn;
  }

  int readTolerances() {
    if (tolerancesRead) return kGoOn;
    if (girtol(model, tolerances[0], tolerances[1], tolerances[2], tolerances[3], tolerances[4],
               f.status))
      return stop.unchanged();
    tolerancesRead = true;
    return kGoOn;
  }

  int refuseValue(Code code, double value) {
    f.param(owner);
    f.param(value);
    return stop.own(code);
  }

  // The zone value, the second value, the reference form's third value and count, the band of
  // the third value otherwise.
  int checkValues() {
    referenceForm = nInt >= 4;
    v = real(1);
    if (!referenceForm && (subtype == 7 || subtype == 8) && nReal >= 3) v = std::fabs(v);
    const bool zeroOk = zeroAllowed(applies, integer(1));
    // Comparisons written so that a value that is not a number is refused too.
    if (!(v >= 0.0) || (v == 0.0 && !zeroOk)) return refuseValue(code::kBadValue, v);
    if (more == 1) {
      if (readTolerances()) return kFailed;
      if (!(real(2) > tolerances[0])) return refuseValue(code::kBadSecondValue, real(2));
    }
    if (referenceForm) {
      references = integer(4);
      w = real(3);
      if (!(w >= 0.0)) return refuseValue(code::kBadValue, w);
      if (w == 0.0 && !zeroOk) return refuseValue(code::kBadValue, v);
      if (v <= w) return refuseValue(code::kNotBelowZone, w);
      if (references < 0 || references > kMaxReferences) return stop.own(code::kBadReferenceCount);
      return kGoOn;
    }
    if (nReal < 3) return kGoOn;
    if (readTolerances()) return kFailed;
    std::int32_t option = 0;
    gt3xdbr(option);
    if (option == 1) return kGoOn;
    const double x = reals[0], z = std::fabs(reals[2]), t2 = tolerances[1];
    if (!(z - x <= t2) || !(std::fabs(z - x / 2.0) >= t2)) {
      f.param(reals[0]);
      f.param(reals[2]);
      f.param(reals[0] / 2.0);
      f.param(t2);
      return stop.own(code::kOutOfBand);
    }
    return kGoOn;
  }

  // The datum references of G and their order. `rate` false: a warning ended this step, and
  // the datum targets are not rated.
  int checkReferences(bool& rate) {
    Classification g;
    if (holder != 0 && cmp::classify(f, stop, model, holder, g)) return kFailed;
    holderClass = g;
    if (!((g.featureCase == kCasePair && g.flag == 1) || referenceForm)) return kGoOn;
    std::int32_t c = 0, work = 0;
    std::array<Element, 3> given{};
    if (holder != 0 && gt3rrf(model, holder, c, given.data(), work, f.status))
      return stop.unchanged();
    if (referenceForm && c < references) return stop.own(code::kBadReferenceCount);
    c = std::clamp(c, 0, kMaxReferences);
    // The reference list: (r1, r2, G), (r1, G), (r1) or empty.
    std::array<Element, 3> list{};
    if (c >= 1) list[0] = given[0];
    if (c == 2) list[1] = holder;
    if (c == 3) {
      list[1] = given[1];
      list[2] = holder;
    }
    for (std::int32_t i = 0; i < c; ++i) {
      std::int32_t classWord = 0, relation = 0;
      if (t3grtas(model, feature, list[i], classWord, relation, ordering[i].data(), f.status))
        return stop.unchanged();
      if (i == 0) continue;
      const auto sum = [&](std::int32_t j) {
        return static_cast<std::int64_t>(ordering[j][0]) + ordering[j][1];
      };
      if (sum(i - 1) >= sum(i)) {
        rate = false;
        return warnOutOfOrder(list[i - 1]);
      }
    }
    if (!referenceForm || references < 1) return kGoOn;
    const std::int64_t seconds =
        static_cast<std::int64_t>(ordering[0][1]) + ordering[1][1] + ordering[2][1];
    if (seconds == 0) {
      rate = false;
      return warnings.add(f, stop, code::kNoOrdering, {feature}, {});
    }
    const bool notIncreasing = references == 1
                                   ? ordering[0][0] == 0
                                   : ordering[references - 2][0] >= ordering[references - 1][0];
    if (notIncreasing) {
      rate = false;
      return warnings.add(f, stop, code::kOrderingNotIncreasing, {feature}, {});
    }
    return kGoOn;
  }

  // Warning 18122 with the text the first datum-family satellite of `reference` is referred to
  // by (none when it has no such satellite).
  int warnOutOfOrder(Element reference) {
    Handle list = 0;
    std::int32_t count = 0;
    const std::int32_t type = kTypeDatum, selection = kAllDatums, asList = 1;
    if (records::heldList(f, list, [&] {
          return gt3rts(model, reference, type, selection, asList, count, list, f.status);
        }))
      return stop.unchanged();
    Items<Element> satellites(list);
    if (satellites.receive(f.status)) return stop.unchanged();
    Text80 text;
    std::int32_t length = 0;
    if (list != 0 && count >= 1) {
      Element first = 0;
      if (satellites.read(1, first, f.status)) return stop.unchanged();
      if (gt3xir(model, first, length, text, f.status)) return stop.unchanged();
      length = std::clamp(length, 0, kTextItem);
    }
    if (f.release(list)) return stop.unchanged();
    // The warning always carries its one text: blank, of length 0, when there is none.
    const std::string_view shown =
        length > 0 ? text.view().substr(0, static_cast<std::size_t>(length)) : " ";
    return warnings.add(f, stop, code::kOutOfOrder, {feature}, {}, shown, length);
  }

  // ---- Datum targets ----

  // The elements that carry G's datum targets, rated against their frame subtype.
  int rateTargets() {
    const Classification& g = holderClass;
    if (holder == 0 || g.flag == 1 || g.flag == 3) return kGoOn;
    if (g.featureCase == kCaseSingle &&
        (g.featureClass == kPrismatic || g.featureClass == kComplex))
      return kGoOn;
    if (g.flag != 2) return rate(holder, kFrame3);
    Handle list = 0;
    std::int32_t count = 0;
    Items<Element> items(list);
    if (records::pointedSet(f, model, holder, list, count, items)) return stop.mapped();
    std::int32_t frameSubtype = kFrame3;
    if (revolute(g.featureClass) && count >= 2) {
      std::array<std::int32_t, 2> classes{};
      for (std::int32_t i = 1; i <= 2; ++i) {
        Element e = 0;
        Classification c;
        if (items.read(i, e, f.status)) return stop.mapped();
        if (cmp::classify(f, stop, model, e, c)) return remapped();
        classes[static_cast<std::size_t>(i - 1)] = c.featureClass;
      }
      if (revolute(classes[0]) && revolute(classes[1])) frameSubtype = kFrame2;
    }
    for (std::int32_t i = 1; i <= count; ++i) {
      Element e = 0;
      if (items.read(i, e, f.status)) return stop.mapped();
      if (e != 0 && rate(e, frameSubtype)) return kFailed;  // 0: an erased item
    }
    if (f.release(list)) return stop.mapped();
    return kGoOn;
  }

  // A call of the rating that failed inside a shared function: its code is mapped.
  int remapped() {
    stop.exit = cmp::Stop::Exit::Mapped;
    return kFailed;
  }

  // Rates the datum targets of `e` against `frameSubtype`: 18163 when they do not suffice,
  // warning 18198 when they stand on a planar surface association rated -1.
  int rate(Element e, std::int32_t frameSubtype) {
    Classification c;
    if (cmp::classify(f, stop, model, e, c)) return remapped();
    const std::int32_t slotFlag = revolute(c.featureClass) ? 1 : 0;
    Handle targetList = 0;
    std::int32_t count = 0;
    if (definition::gatherTargets(f, model, e, frameSubtype, targetList, count))
      return stop.mapped();
    if (count == 0) return f.release(targetList) ? stop.mapped() : kGoOn;
    std::int32_t rating = definition::kRatingPlain, association = 0;
    if (definition::targetRatingMode(model, e, c.featureClass, c.featureCase, c.flag, rating,
                                     association, f.status))
      return stop.mapped();
    std::int32_t result = 0;
    if (definition::rateGathered(f, modeBracket, model, e, targetList, count, slotFlag,
                                 frameSubtype, rating, result))
      return stop.mapped();
    if (result == kSpecialRating && association == 1 && c.featureClass == kPlanar) {
      // Its append is a call of the rating as well: its failure is mapped.
      if (warnings.add(f, stop, code::kTargetsOnAssociation, {}, {})) return remapped();
    } else if (result < 1) {
      return stop.own(code::kNotEnoughTargets);
    }
    if (f.release(targetList)) return stop.mapped();
    return kGoOn;
  }

  // ---- Comparisons ----

  // The tolerances of the toleranced feature and of the features related to it.
  int compareInspected() {
    std::int32_t featureCase = featureClass.featureCase;
    Element related = 0;
    if (cmp::refineCase(f, stop, model, feature, featureCase, related)) return kFailed;
    cmp::ElementList set;
    if (cmp::inspectedSet(f, stop, model, feature, featureCase, set)) return kFailed;
    if (featureCase == kCaseRelated && set.count >= 1) {
      // The first component must classify; its class is not used further.
      Element first = 0;
      Classification c;
      if (cmp::item(f, stop, set, 1, first) || cmp::classify(f, stop, model, first, c))
        return kFailed;
    }
    if (cmp::extendSet(f, stop, model, set)) return kFailed;
    for (std::int32_t i = 1; i <= set.count; ++i) {
      Element u = 0;
      if (cmp::item(f, stop, set, i, u)) return kFailed;
      if (compareType2(u) || compareSizes(u)) return kFailed;
    }
    return cmp::release(f, stop, set);
  }

  int compareType2(Element u) {
    cmp::RecordWalk walk(model, u, kTypeForm, exclusions);
    if (walk.start(f, stop)) return kFailed;
    cmp::Record r;
    const std::int32_t cF = featureClass.featureClass;
    for (bool more = true;;) {
      if (walk.next(f, stop, r, more)) return kFailed;
      if (!more) break;
      const std::int32_t s = r.subtype;
      const double value = r.real(1);
      if (referenceForm && references == 0 && (s == 6 || s == 7)) answer = 1;
      // Record integer 2 of a type-2 record is its switch word.
      const bool skipped = s == 3 || s == 4 || (s == 6 && cF == kSpherical) ||
                           (s == 1 && cF == kCylindrical && r.integer(2) == 1);
      if (!skipped && v <= value && warnings.add(f, stop, code::kConflict, {owner, u}, {v, value}))
        return kFailed;
      if (referenceForm && answer == 0 && w <= value &&
          warnings.add(f, stop, code::kConflict, {owner, u}, {w, value}))
        return kFailed;
    }
    return walk.finish(f, stop);
  }

  int compareSizes(Element u) {
    if (subtype != 9 && subtype != 10) return kGoOn;
    if (applies != 0 && integer(1) != 1 && integer(1) != 11) return kGoOn;
    cmp::RecordWalk walk(model, u, kTypeSize, exclusions);
    if (walk.start(f, stop)) return kFailed;
    cmp::Record r;
    for (bool more = true;;) {
      if (walk.next(f, stop, r, more)) return kFailed;
      if (!more) break;
      const double u1 = r.real(1), u2 = r.real(2);
      const bool limits = r.nReal < 2 || u1 != 0.0 || u2 != 0.0;
      if (!limits || r.subtype != 1 || !(v <= u1 - u2)) continue;
      if (warnings.add(f, stop, code::kLocationNotAboveSize, {u, owner}, {u1 - u2, u1, u2, v}))
        return kFailed;
    }
    return walk.finish(f, stop);
  }

  // The definition as the storage rules store it; record integer k of it is its stored
  // integer k + 1 (the first is the subtype).
  int makeStored() {
    if (storedMade) return kGoOn;
    const ToleranceDefinition d =
        copyDefinition(kTypeLocation, subtype, nInt, ints.data(), nReal, reals.data(), 0, TextIn{});
    if (t3goats(model, owner, d, stored, f.status)) return stop.unchanged();
    storedMade = true;
    return kGoOn;
  }

  // The owner's own type-4 records.
  int compareOwn() {
    cmp::RecordWalk walk(model, owner, kTypeLocation, exclusions);
    if (walk.start(f, stop)) return kFailed;
    cmp::Record r;
    for (bool more = true;;) {
      if (walk.next(f, stop, r, more)) return kFailed;
      if (!more) break;
      if (makeStored()) return kFailed;
      if (r.subtype == subtype ? sameSubtype(r) : otherSubtype(r)) return kFailed;
    }
    return walk.finish(f, stop);
  }

  int sameSubtype(const cmp::Record& r) {
    const std::int32_t mine = recordInteger(stored, 3), theirs = r.integer(3);
    if (mine != theirs) return kGoOn;
    if (mine != 0) {
      answer = 1;
      return kGoOn;
    }
    std::int32_t z = 0;
    const std::int32_t type = kTypeLocation, count = r.nInt, recordType = r.type;
    if (gt3qzp(type, subtype, count, theirs, recordType, z, f.status)) return stop.unchanged();
    if (z == 0) {
      answer = 1;
      return kGoOn;
    }
    if (z != 1) return kGoOn;
    Element l = 0;
    if (annotated(r.number, l) || referencePlane()) return kFailed;
    if (l == 0 || plane == 0) return kGoOn;
    if (l == plane) {
      answer = 1;
      return kGoOn;
    }
    if (readTolerances()) return kFailed;
    std::int32_t carried = l, word = 0;
    double d = 0.0;
    const std::int32_t mode = kPlaneMode;
    if (t3gxdi1(model, mode, plane, carried, tolerances.data(), word, d, f.status))
      return stop.unchanged();
    if (d >= 0.0) answer = 1;
    return kGoOn;
  }

  // The element the main annotation of record `number` stands on; 0 while it is not drawn.
  int annotated(std::int32_t number, Element& l) {
    l = 0;
    Element satellite = 0, main = 0;
    std::int32_t o = owner;
    if (gt3rs1(model, o, number, satellite, f.status)) return stop.unchanged();
    if (satellite == 0) return kGoOn;
    if (gt3rg1(model, satellite, main, f.status)) return stop.unchanged();
    if (main == 0) return kGoOn;
    const std::int32_t linkClass = kAnnotationLink, start = 0, one = 1;
    LinkId link = 0;
    if (t3grcsa(model, main, linkClass, start, one, &l, &link, f.status)) return stop.unchanged();
    return kGoOn;
  }

  // The reference plane of the owner's set: item 1 of its planes.
  int referencePlane() {
    if (planeRead) return kGoOn;
    Element set = 0;
    if (gt3qpe(model, owner, set, f.status)) return stop.unchanged();
    if (set != 0) {
      Handle planes = 0;
      if (records::heldList(f, planes, [&] { return gt3rpl(model, set, planes, f.status); }))
        return stop.unchanged();
      Items<Element> items(planes);
      if (planes != 0) {
        std::int32_t size = 0, count = 0;
        if (gusinf(planes, size, count, f.status) || items.receive(f.status))
          return stop.unchanged();
        if (count >= 1 && items.read(1, plane, f.status)) return stop.unchanged();
        if (f.release(planes)) return stop.unchanged();
      }
    }
    planeRead = true;
    return kGoOn;
  }

  int readRows() {
    if (rowsRead) return kGoOn;
    if (cmp::classify(f, stop, model, owner, ownerClass)) return kFailed;
    const std::int32_t code = ownerClass.featureCode;
    const std::int32_t mode = (code == 233 || code == 253) && ownerClass.featureClass == 2 ? 2 : 1;
    if (gt3rtt(ownerClass.featureClass, ownerClass.featureCase, code, mode, rows, pairs.data(),
               ranks.data(), f.status))
      return stop.unchanged();
    rows = std::clamp(rows, 0, records::kMaxApplicablePairs);
    rowsRead = true;
    return kGoOn;
  }
  std::int32_t rankOf(std::int32_t s) const {
    for (std::int32_t i = 0; i < rows; ++i)
      if (pairs[static_cast<std::size_t>(2 * i)] == kTypeLocation &&
          pairs[static_cast<std::size_t>(2 * i + 1)] == s)
        return ranks[static_cast<std::size_t>(i)];
    return -1;
  }

  int otherSubtype(const cmp::Record& r) {
    if (readRows()) return kFailed;
    const std::int32_t rs = rankOf(r.subtype), rd = rankOf(subtype);
    const std::int32_t m1 = recordInteger(stored, 1), m2 = recordInteger(stored, 2);
    const std::int32_t d1 = r.integer(1) - m1;
    const bool modifierMatches = applies == 0 || d1 == 0 || d1 == 10 || d1 == -10;
    if (!modifierMatches || (datumModifier && r.integer(2) != m2)) return kGoOn;
    const double value = r.real(1);
    if ((rs == 1 || rs == 3) && rd == 2) {
      if (value <= v) return warnings.add(f, stop, code::kConflict, {owner, owner}, {value, v});
    } else if ((rd == 1 || rd == 3) && rs == 2) {
      if (v <= value) return warnings.add(f, stop, code::kConflict, {owner, owner}, {v, value});
    }
    return kGoOn;
  }
};

}  // namespace

int gt3vtp(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& subtype,
           const std::int32_t& nInt, const std::int32_t* integers, const std::int32_t& nReal,
           const double* reals, const std::int32_t& more, const std::int32_t& exclusionCount,
           const std::int32_t* exclusions, std::int32_t& answer, std::int32_t& codes,
           std::int32_t& counts, std::int32_t& intStack, std::int32_t& realStack,
           std::int32_t& textStack, std::int32_t& lengthStack, std::int32_t& err) {
  Frame f(spec("gt3vtp"), err);
  // The inputs are read before the outputs are cleared: they may share a variable.
  const Model m = model;
  const Element o = owner;
  const std::int32_t sub = subtype, ni = nInt, nr = nReal, word = more, nEx = exclusionCount;
  const bool countsOk = kCheckBounds.fit(ni, integers, nr, reals, 0, TextIn{});
  std::array<std::int32_t, kMaxInts> in{};
  std::array<double, kMaxReals> rin{};
  if (countsOk) {
    for (std::int32_t k = 0; k < ni; ++k) in[static_cast<std::size_t>(k)] = integers[k];
    for (std::int32_t k = 0; k < nr; ++k) rin[static_cast<std::size_t>(k)] = reals[k];
  }
  answer = 0;
  cmp::Warnings warnings({&codes, &counts, &intStack, &realStack, &textStack, &lengthStack});
  if (f.selectPool()) return f.pass();
  cmp::Stop stop;
  int r = kFailed;
  if (sub < kFirstSubtype || sub > kLastSubtype) {
    (void)stop.own(code::kWrongTypeOfTolerance);
  } else if (!countsOk) {
    (void)stop.own(code::kBadArgument);
  } else {
    Check check{f, stop, warnings, m, o, sub, ni, nr, word, in, rin, nEx, exclusions, answer};
    r = check.run();
  }
  if (r != kGoOn) answer = 0;
  return warnings.leave(f, r, stop);
}

}  // namespace gdt
