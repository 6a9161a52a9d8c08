// GT3VTF: the check of a type-2 definition before it is written. It refuses what cannot be
// stored, answers whether the owner already holds the same tolerance, and compares the new
// tolerance with the type-2, size and type-4 tolerances of the owner and of the features
// related to it, appending warnings. It writes nothing to the model.
//
// Calls that fail hand their code on unchanged (those of the solid-up-to-date test included),
// except the host services of the exclusion pairs (giali4, g7lsgt, giares), whose codes are
// mapped (PassSet 1 and 7).
#include <cmath>

#include "definition/checks.hpp"
#include "definition/record_comparison.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

namespace cmp = definition::comparison;
using frame::Frame;
using frame::spec;

constexpr std::int32_t kFirstSubtype = 1, kLastSubtype = 7;
constexpr std::int32_t kCylindrical = 3;
constexpr std::int32_t kSpherical = 1;
constexpr double kFullTurn = 360.0;
constexpr std::int32_t kTurnParameter = 360;

// Subtype pairs that are never compared with each other.
bool neverCompared(std::int32_t a, std::int32_t b) {
  const auto pair = [&](std::int32_t x, std::int32_t y) {
    return (a == x && b == y) || (a == y && b == x);
  };
  return pair(1, 3) || pair(1, 4);
}

struct Check {
  Frame& f;
  cmp::Stop& stop;
  cmp::Warnings& warnings;
  const Model& model;
  Element owner;
  std::int32_t subtype, second, modifier;
  double v;
  std::int32_t more;
  const double* values;
  std::int32_t exclusionCount;
  const std::int32_t* exclusionList;
  std::int32_t& answer;

  double a = 0.0;
  Classification ownerClass;
  bool classified = false;
  cmp::Exclusions exclusions;

  int run() {
    if (subtype < kFirstSubtype || subtype > kLastSubtype)
      return stop.own(code::kWrongTypeOfTolerance);
    if (checkModifierAndValue() || checkMoreValues()) return kFailed;
    if (exclusions.read(f, stop, model, exclusionCount, exclusionList)) return kFailed;
    if (!classified && classifyOwner()) return kFailed;
    if (alreadyDefined() || compare()) return kFailed;
    return exclusions.release(f, stop);
  }

  int classifyOwner() {
    classified = true;
    return cmp::classify(f, stop, model, owner, ownerClass);
  }

  // The modifier, examined for subtype 7 and for subtype 1 on a cylindrical owner; the value.
  int checkModifierAndValue() {
    bool examined = subtype == 7;
    if (subtype == 1) {
      if (classifyOwner()) return kFailed;
      examined = ownerClass.featureClass == kCylindrical;
    }
    if (examined && !cmp::admittedModifier(modifier)) return stop.own(code::kBadArgument);
    const bool zeroAllowed = examined && (modifier == 2 || modifier == 12);
    if (!(v > 0.0) && !(v == 0.0 && zeroAllowed)) {
      f.param(owner);
      f.param(v);
      return stop.own(code::kBadValue);
    }
    return kGoOn;
  }

  // The second and third values the additional-value word announces.
  int checkMoreValues() {
    if (more < 0 || more > 2 || (more > 0 && !values)) return stop.own(code::kBadArgument);
    if (more == 0) return kGoOn;
    a = values[0];
    double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
    if (girtol(model, t1, t2, t3, t4, t5, f.status)) return stop.unchanged();
    if (!(a > t1) || (subtype == 3 && !(a < kFullTurn))) {
      f.param(kTurnParameter);
      f.param(a);
      f.param(t1);
      return stop.own(code::kBadSecondValue);
    }
    if (more == 2) {
      const double third = values[1];
      if (!(third > 0.0) || !(third <= v)) {
        f.param(third);
        f.param(v);
        return stop.own(code::kBadThirdValue);
      }
    }
    return kGoOn;
  }

  // The owner's own type-2 record of the same subtype and second value. For subtype 1 its
  // switch word (record integer 2) must also be the definition's second integer.
  int alreadyDefined() {
    cmp::RecordWalk walk(model, owner, 2, exclusions);
    if (walk.start(f, stop)) return kFailed;
    cmp::Record r;
    for (bool more = true;;) {
      if (walk.next(f, stop, r, more)) return kFailed;
      if (!more) break;
      if (r.subtype != subtype || r.real(2) != a) continue;
      answer = (subtype == 1 && r.nInt >= 2 && r.integer(2) != second) ? 0 : 1;
      break;
    }
    return walk.finish(f, stop);
  }

  int compare() {
    std::int32_t featureCase = ownerClass.featureCase;
    std::int32_t featureClass = ownerClass.featureClass;
    Element related = 0;
    if (cmp::refineCase(f, stop, model, owner, featureCase, related)) return kFailed;
    cmp::ElementList set;
    if (cmp::inspectedSet(f, stop, model, owner, featureCase, set)) return kFailed;
    if (featureCase == 30 || featureCase == 31) {
      Element first = 0;
      if (cmp::item(f, stop, set, 1, first)) return kFailed;
      if (first != 0) {
        Classification c;
        if (cmp::classify(f, stop, model, first, c)) return kFailed;
        featureClass = c.featureClass;
      }
    }
    if (cmp::extendSet(f, stop, model, set)) return kFailed;
    for (std::int32_t i = 1; i <= set.count; ++i) {
      Element w = 0;
      if (cmp::item(f, stop, set, i, w)) return kFailed;
      if (subtype == 3 && compareSizes(w)) return kFailed;
      if (compareType2(w) || compareType4(w, featureClass)) return kFailed;
    }
    return cmp::release(f, stop, set);
  }

  // A size record of subtype 1 whose range is not above the zone of a subtype-3 tolerance.
  int compareSizes(Element w) {
    cmp::RecordWalk walk(model, w, 3, exclusions);
    if (walk.start(f, stop)) return kFailed;
    cmp::Record r;
    for (bool more = true;;) {
      if (walk.next(f, stop, r, more)) return kFailed;
      if (!more) break;
      const double u1 = r.real(1), u2 = r.real(2);
      const bool limits = r.nReal < 2 || u1 != 0.0 || u2 != 0.0;
      if (!limits || r.subtype != 1 || !(u1 - u2 <= v)) continue;
      if (warnings.add(f, stop, code::kFormNotBelowSize, {w, owner}, {u1 - u2, u1, u2, v}))
        return kFailed;
    }
    return walk.finish(f, stop);
  }

  // Type-2 records that conflict with the new tolerance: the smaller value comes first.
  int compareType2(Element w) {
    cmp::RecordWalk walk(model, w, 2, exclusions);
    if (walk.start(f, stop)) return kFailed;
    cmp::Record r;
    for (bool more = true;;) {
      if (walk.next(f, stop, r, more)) return kFailed;
      if (!more) break;
      const std::int32_t s = r.subtype;
      const double r1 = r.real(1), r2 = r.real(2);
      bool conflict = false;
      if (s == subtype) {
        if (r2 == a) continue;
        conflict = ((r2 == 0.0 || (a != 0.0 && a < r2)) && r1 <= v) ||
                   ((a == 0.0 || (r2 != 0.0 && r2 < a)) && v <= r1);
      } else if (!neverCompared(s, subtype)) {
        conflict = (s < subtype && v < r1) || (subtype < s && r1 < v);
      }
      if (!conflict) continue;
      const int added = r1 < v ? warnings.add(f, stop, code::kConflict, {w, owner}, {r1, v})
                               : warnings.add(f, stop, code::kConflict, {owner, w}, {v, r1});
      if (added) return kFailed;
    }
    return walk.finish(f, stop);
  }

  // Type-4 tolerances on the features related to w whose compared value is not above v.
  int compareType4(Element w, std::int32_t featureClass) {
    if (subtype == 3 || subtype == 4 || (subtype == 6 && featureClass == kSpherical) ||
        (subtype == 1 && featureClass == kCylindrical && second == 1))
      return kGoOn;
    cmp::ElementList tolerances;
    if (cmp::tolerancesOn(f, stop, model, w, tolerances)) return kFailed;
    for (std::int32_t j = 1; j <= tolerances.count; ++j) {
      Element t = 0;
      if (cmp::item(f, stop, tolerances, j, t)) return kFailed;
      cmp::RecordWalk walk(model, t, 4, exclusions);
      if (walk.start(f, stop)) return kFailed;
      cmp::Record r;
      for (bool more = true;;) {
        if (walk.next(f, stop, r, more)) return kFailed;
        if (!more) break;
        double compared = r.real(1);
        if (r.nReal >= 3 && r.nInt >= 4 && r.subtype != 9 && r.subtype != 10) {
          // Record integer 4 is the number of datum references.
          if (r.integer(4) == 0 && (subtype == 6 || subtype == 7)) {
            answer = 1;
            continue;
          }
          compared = r.real(3);
        }
        if (!(compared <= v)) continue;
        if (warnings.add(f, stop, code::kConflict, {t, owner}, {compared, v})) return kFailed;
      }
      if (walk.finish(f, stop)) return kFailed;
    }
    return cmp::release(f, stop, tolerances);
  }
};

}  // namespace

// Checks a type-2 definition (subtype, second integer, modifier, value v, the additional-value
// word 0..2 with the second and third values) on `owner`; the satellites of the exclusion list
// are left out of every comparison. Result 0: accepted, with the already-defined answer and
// the warnings in the six WarningList handles (the caller's); 1: refused or failed, the six
// handles 0.
int gt3vtf(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& subtype,
           const std::int32_t& second, const std::int32_t& modifier, const double& v,
           const std::int32_t& more, const double* values, const std::int32_t& exclusionCount,
           const std::int32_t* exclusions, std::int32_t& answer, std::int32_t& codes,
           std::int32_t& counts, std::int32_t& ints, std::int32_t& reals, std::int32_t& texts,
           std::int32_t& lengths, std::int32_t& err) {
  Frame f(spec("gt3vtf"), err);
  // The inputs are read before the outputs are cleared: they may share a variable.
  const Model m = model;
  const Element o = owner;
  const std::int32_t sub = subtype, sec = second, mod = modifier, word = more, nEx = exclusionCount;
  const double value = v;
  answer = 0;
  cmp::Warnings warnings({&codes, &counts, &ints, &reals, &texts, &lengths});
  if (f.selectPool()) return f.pass();
  if (definition::solidsUpToDate(f, m, o)) return f.pass();
  cmp::Stop stop;
  Check check{f,    stop,   warnings, m,          o,      sub, sec, mod,   value,
              word, values, nEx,      exclusions, answer, 0.0, {},  false, {}};
  const int r = check.run();
  if (r != kGoOn) answer = 0;
  return warnings.leave(f, r, stop);
}

}  // namespace gdt
