// The size-tolerance check (gt3vtd): a definition of record type 3 checked before it is written,
// with its refusals, its warnings in the caller's WarningList and its already-defined answer.
// It writes nothing to the model.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "definition/checks.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "definition/record_comparison.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using namespace definition::comparison;

constexpr std::int32_t kField = kToleranceTextLength;  // each of the two texts
constexpr std::int32_t kStandardPrefix = 3;            // tczcal reads the standard's first three
constexpr std::int32_t kOneElement = 1;                // t3gxdim modes
constexpr std::int32_t kTwoElements = 2;

// FeatureCases.
constexpr std::int32_t kCaseSingle = 1, kCasePair = 2, kCaseRelated = 3;
constexpr std::int32_t kCaseRelatedPair = 30, kCaseRelatedOther = 31;
constexpr std::int32_t kCaseComponent = 32, kCaseComponentPlane = 33;
constexpr std::int32_t kClassSphere = 1, kClassPlane = 2, kClassCylinder = 3, kClassRevolute = 5;
constexpr std::int32_t kAngleCount = -2;  // the count word of a cone

constexpr std::int32_t kPlanePairCode = 222;

constexpr std::array<std::string_view, 4> kThreadClasses = {"4H", "5H", "6H", "7H"};

bool among(std::int32_t v, std::initializer_list<std::int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
bool acceptedThreadClass(std::string_view c) {
  if (c == std::string_view("        ")) return true;
  return std::find(kThreadClasses.begin(), kThreadClasses.end(), c.substr(0, 2)) !=
         kThreadClasses.end();
}

// The nominal size of the toleranced feature: a size value and the sign word (0 until one is
// determined, else -1 or 1).
struct Nominal {
  double size = 0.0;
  std::int32_t sign = 0;
};

// t3gxdim in mode 1 on one element or mode 2 on a pair: its two size values and its sign word.
[[nodiscard]] int dimensions(Frame& f, const Model& model, std::int32_t mode,
                             const std::array<Element, 2>& e, std::array<double, 2>& sizes,
                             std::int32_t& sign) {
  const std::int32_t none = 0;
  std::int32_t word = 0;
  sizes = {};
  if (t3gxdim(model, mode, e.data(), none, none, word, sizes.data(), f.status)) return kFailed;
  sign = word;
  return kGoOn;
}

// Size value 1 of an element that may stand for a pair: of the pair of its two sides' first
// elements when its PointedSet is a pair to be examined and neither side is a surface
// association, else of the element itself. Failures pass unchanged.
[[nodiscard]] int pairSize(Frame& f, Stop& stop, const Model& model, Element e, Nominal& out) {
  Handle list = 0;
  std::int32_t count = 0, pairWord = 0;
  if (records::heldList(f, list, [&] { return gt3rps(model, e, pairWord, count, list, f.status); }))
    return stop.unchanged();
  Items<Element> ids(list);
  if (ids.receive(f.status)) return stop.unchanged();
  std::array<Element, 2> of{e, 0};
  std::int32_t mode = kOneElement;
  if (pairWord == 1 && count >= 2) {
    std::array<Element, 2> sides{};
    if (ids.read(1, sides[0], f.status) || ids.read(2, sides[1], f.status)) return stop.unchanged();
    std::int32_t association = 0;
    if (gt3xsa(model, sides[0], association, f.status)) return stop.unchanged();
    if (association == 0 && gt3xsa(model, sides[1], association, f.status)) return stop.unchanged();
    if (association == 0) {
      std::array<Element, 1> first1{}, first2{};
      if (records::firstPointed(f, model, sides[0], first1) ||
          records::firstPointed(f, model, sides[1], first2))
        return stop.unchanged();
      // A side that points at nothing: the element's own size.
      if (first1[0] != 0 && first2[0] != 0) {
        of = {first1[0], first2[0]};
        mode = kTwoElements;
      }
    }
  }
  if (f.release(list)) return stop.unchanged();
  std::array<double, 2> sizes{};
  if (dimensions(f, model, mode, of, sizes, out.sign)) return stop.unchanged();
  out.size = sizes[0];
  return kGoOn;
}

// The check's arguments as it reads them.
struct Definition {
  Model model = 0;
  Element owner = 0;
  std::int32_t subtype = 0, kind = 0, length = 0, nExcluded = 0;
  TextIn texts;
  const double* values = nullptr;
  const std::int32_t* excluded = nullptr;
};

// What the check gives back on acceptance.
struct Outcome {
  double upper = 0.0, lower = 0.0;
  std::int32_t answer = 0;
};

// One run of the check, by its step groups; each answers kGoOn or kFailed (the exit in `stop`).
struct Check {
  Frame& f;
  Stop& stop;
  Warnings& warnings;
  const Definition& d;
  const Model m = d.model;
  const Element o = d.owner;
  const std::int32_t sub = d.subtype;

  std::string_view first{}, threadClass{};  // the two texts
  double upper = 0.0, lower = 0.0, pitch = 0.0;
  Exclusions ex{};
  Classification owner{};  // its FeatureCase as the nominal size refines it
  Text16 standard{};       // the current drafting standard
  Nominal nominal{};
  Element related = 0;   // the element a related owner's size is taken from (0 when none)
  bool keyword = false;  // a keyword, not a fit code or limits

  int run(Outcome& out) {
    if (f.selectPool()) return stop.unchanged();

    // The solids behind the owner.
    if (definition::solidsUpToDate(f, m, o)) return stop.unchanged();

    // What can be stored at all.
    if ((d.kind != 1 && d.kind != 2) || !among(sub, {1, 2, 3, 5}))
      return stop.own(code::kBadArgument);
    if (!d.values || !d.texts.chars || d.texts.len < kField || d.length < 0 || d.length > kField)
      return stop.own(code::kBadArgument);
    first = std::string_view(d.texts.chars, kField);
    threadClass = std::string_view(d.texts.chars + kField, kField);
    upper = d.values[0];
    lower = d.values[1];
    pitch = d.values[2];

    // Subtype 2 takes only the limit keywords as its text.
    if (sub == 2 && d.kind == 2 && !choice::keepsLimits(first))
      return stop.own(code::kWrongTypeOfTolerance);

    // The records left out.
    if (ex.read(f, stop, m, d.nExcluded, d.excluded)) return kFailed;

    if (classification()) return kFailed;

    std::int32_t context = 0;
    if (records::draftingStandard(m, standard, context, f.status)) return stop.unchanged();

    if (nominalSize() || fitCode()) return kFailed;
    return comparisons(out);
  }

  // The owner's classification, the FeatureCode of a pair as its sides' RelationCode gives it,
  // and the warning for an owner without a count word.
  int classification() {
    if (records::classifyCounted(f, m, o, owner)) return stop.unchanged();
    std::int32_t& code = owner.featureCode;

    // A pair whose FeatureCode the RelationCode of its two sides replaces.
    if (owner.featureCase == kCasePair && owner.flag == 0 &&
        among(code, {150, 151, 250, 253, 350, 351, 352, 550, 552, 560, 570})) {
      Handle list = 0;
      std::int32_t count = 0;
      Items<Element> ids(list);
      if (records::pointedSet(f, m, o, list, count, ids)) return stop.unchanged();
      if (count >= 2) {
        Element e1 = 0, e2 = 0;
        if (ids.read(1, e1, f.status) || ids.read(2, e2, f.status)) return stop.unchanged();
        std::int32_t word = 0, relation = 0, w1 = 0, w2 = 0;
        if (t3grta2(m, e1, e2, word, relation, w1, w2, f.status)) return stop.unchanged();
        code = relation;
      }
      if (f.release(list)) return stop.unchanged();
    }
    if (code == 233) code = 253;

    // An owner without a count word.
    if (owner.count <= 0 && sub == 1 && owner.featureCase != kCaseSingle) {
      std::int32_t idLength = 0;
      Text80 id;
      if (giride(m, o, idLength, id, f.status)) return stop.mapped();
      if (warnings.add(f, stop, code::kNoCount, {}, {}, id.view(), idLength)) return kFailed;
    }
    return kGoOn;
  }

  // Every refusal 27 names the related element (0 when none), the owner's host type and the
  // case as it stands.
  int refuse() {
    f.param(related);
    f.param(type::kTolerancing);
    f.param(owner.featureCase);
    return stop.own(code::kInvalidElementType);
  }

  // Size value `which` of one element.
  int sizeOf(Element e, std::size_t which) {
    std::array<double, 2> sizes{};
    if (dimensions(f, m, kOneElement, {e, 0}, sizes, nominal.sign)) return kFailed;
    nominal.size = sizes[which];
    return kGoOn;
  }

  // The nominal size, by case.
  int nominalSize() {
    const std::int32_t c = owner.featureClass, code = owner.featureCode, n = owner.count;
    std::int32_t& k = owner.featureCase;
    if (k == kCaseSingle || (k == kCasePair && owner.flag == 0)) {
      if (sub == 1 || sub == 3) {
        if (k == kCaseSingle) {
          if (c == kClassSphere || c == kClassCylinder || (c == kClassRevolute && n > 0)) {
            if (sizeOf(o, sub == 1 ? 0 : 1)) return stop.unchanged();
          } else if (sizeOf(o, 0)) {
            return refuse();  // the class shows no size
          }
        } else {
          if (!among(code, {110, 120, 130, 222, 232, 253, 330, 332, 333, 551, 552}))
            return refuse();
          if (code == kPlanePairCode) {
            if (pairSize(f, stop, m, o, nominal)) return kFailed;
          } else if (sizeOf(o, 0)) {
            return stop.unchanged();
          }
        }
      } else if (sub == 2) {
        if (!among(code, {220, 223, 230, 330, 333, 334, 335}) &&
            !(k == kCaseSingle && c == kClassRevolute && n == kAngleCount))
          return refuse();
      }
    } else if (k == kCaseRelated) {
      if (refineCase(f, stop, m, o, k, related)) return kFailed;
      if (k == kCaseRelatedPair) {
        if (sub != 1) return refuse();
        if (pairSize(f, stop, m, related, nominal)) return kFailed;
      } else if (k == kCaseRelatedOther) {
        if (sub == 1) return refuse();
      } else {
        if (sub != 1) return refuse();
        ElementList sides;
        if (inspectedSet(f, stop, m, o, kCaseRelated, sides)) return kFailed;
        Element component = 0;
        if (item(f, stop, sides, 1, component) || release(f, stop, sides)) return kFailed;
        if (component == 0) return refuse();  // no side to take the size of
        Classification cc;
        if (classify(f, stop, m, component, cc)) return kFailed;
        if (cc.featureClass == kClassPlane) {
          k = kCaseComponentPlane;
          return refuse();
        }
        k = kCaseComponent;
        if (sizeOf(component, 0)) return stop.unchanged();
      }
    }
    return kGoOn;
  }

  // A keyword, or a fit code whose limits the host's tables give for the nominal size; a
  // thread's pitch and class; the limits in order and the zone against the nominal size.
  int fitCode() {
    if (d.kind == 2) {
      keyword = first == choice::kThread || choice::keepsLimits(first);
      if (!keyword) {
        const Text8 fit(first.substr(0, static_cast<std::size_t>(d.length)));
        std::int32_t a = 0, b = 0, third = 0;
        if (tczchk(fit, a, b, third, f.status)) return stop.own(code::kWrongFitCode);
        double fitUpper = 0.0, fitLower = 0.0;
        if (tczcal(nominal.size, a, b, TextIn{standard.chars, kStandardPrefix}, fitUpper, fitLower,
                   third, f.status))
          return stop.own(code::kWrongFitCode);
        upper = fitUpper;
        lower = fitLower;
        // Hole codes have an even b, shaft codes an odd positive one; the sign word is -1 on a
        // hole and 1 on a shaft.
        const bool shaftCode = b > 0 && b % 2 == 1, holeCode = b % 2 == 0;
        if ((shaftCode && nominal.sign == -1) || (holeCode && nominal.sign == 1))
          if (warnings.add(f, stop, code::kFitOfOtherKind, {o}, {})) return kFailed;
      }
    }

    // A thread: its pitch and its class, no limits.
    if (first == choice::kThread) {
      if (pitch <= 0.0) {
        f.param(pitch);
        return stop.own(code::kBadPitch);
      }
      upper = lower = 0.0;
      if (!acceptedThreadClass(threadClass)) {
        f.param(TextIn{threadClass.data(), kField});
        return stop.own(code::kBadThreadClass);
      }
    }

    // Limits in order.
    if (!keyword && upper <= lower) {
      f.param(upper);
      f.param(lower);
      return stop.own(code::kLimitsReversed);
    }

    // The zone against the nominal size, when one was determined.
    const double zone = upper - lower;
    if ((sub == 1 || sub == 3) && nominal.sign != 0 && nominal.size <= zone)
      if (warnings.add(f, stop, code::kZoneAboveNominal, {}, {nominal.size, zone})) return kFailed;
    return kGoOn;
  }

  // The tolerances on the inspected set, extended once by the elements related to it: the
  // already-defined answer and the warnings of their comparison.
  int comparisons(Outcome& out) {
    const double zone = upper - lower;
    ElementList set;
    const std::int32_t setCase =
        owner.featureCase == kCaseComponent ? kCaseRelated : owner.featureCase;
    if (inspectedSet(f, stop, m, o, setCase, set) || extendSet(f, stop, m, set)) return kFailed;

    std::int32_t answer = 0;
    for (std::int32_t i = 1; i <= set.count; ++i) {
      Element w = 0;
      if (item(f, stop, set, i, w)) return kFailed;
      Record r;
      bool more = true;

      // Type-2 tolerances of subtype 3 whose value is not below the zone.
      if (sub == 1 || sub == 3) {
        RecordWalk walk(m, w, 2, ex);
        if (walk.start(f, stop)) return kFailed;
        for (;;) {
          if (walk.next(f, stop, r, more)) return kFailed;
          if (!more) break;
          if (r.subtype != 3 || zone > r.real(1)) continue;
          if (warnings.add(f, stop, code::kFormNotBelowSize, {}, {zone, upper, lower, r.real(1)}))
            return kFailed;
        }
        if (walk.finish(f, stop)) return kFailed;
      }

      // Size tolerances of the same subtype: the already-defined answer (the last one decides),
      // and numeric limits that do not overlap the new ones.
      RecordWalk sizes(m, w, 3, ex);
      if (sizes.start(f, stop)) return kFailed;
      for (;;) {
        if (sizes.next(f, stop, r, more)) return kFailed;
        if (!more) break;
        if (!keyword && r.nReal >= 2 && r.real(1) == 0.0 && r.real(2) == 0.0) continue;
        if (r.subtype != sub) continue;
        if (keyword) {
          answer = r.textEquals(1, first) ? 1 : 0;
          continue;
        }
        answer = 1;
        if (upper > r.real(2) && r.real(1) > lower) continue;
        if (warnings.add(f, stop, code::kLimitsApart, {w}, {upper, lower, r.real(1), r.real(2)}))
          return kFailed;
      }
      if (sizes.finish(f, stop)) return kFailed;

      // Type-4 tolerances of subtype 9 or 10 on the elements standing on w.
      ElementList on;
      if (tolerancesOn(f, stop, m, w, on)) return kFailed;
      for (std::int32_t j = 1; j <= on.count; ++j) {
        Element t = 0;
        if (item(f, stop, on, j, t)) return kFailed;
        RecordWalk walk(m, t, 4, ex);
        if (walk.start(f, stop)) return kFailed;
        for (;;) {
          if (walk.next(f, stop, r, more)) return kFailed;
          if (!more) break;
          if (among(r.integer(1), {2, 3, 12, 13}) || (r.subtype != 9 && r.subtype != 10)) continue;
          const double compared = r.nReal < 3 ? r.real(1) : r.real(3);
          if (compared > zone) continue;
          if (warnings.add(f, stop, code::kLocationNotAboveSize, {o, t},
                           {zone, upper, lower, compared}))
            return kFailed;
        }
        if (walk.finish(f, stop)) return kFailed;
      }
      if (release(f, stop, on)) return kFailed;
    }
    if (release(f, stop, set) || ex.release(f, stop)) return kFailed;
    out = {upper, lower, answer};
    return kGoOn;
  }
};

}  // namespace

// Checks a size tolerance of subtype 1, 2, 3 or 5 for `owner`: given as two limits (kind 1), or
// as a ChoiceKeyword, a fit code or a thread (kind 2; `texts` two 8-character fields, the first
// of significant length `textLength`, the second the thread class). `values`: upper limit, lower
// limit, pitch; on acceptance a fit code puts its limits, a thread 0 and 0, into the first two.
// A refusal leaves `values` as they were, the answer 0 and the six WarningList handles 0.
int gt3vtd(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& subtype,
           const std::int32_t& kindWord, TextIn texts, const std::int32_t& textLength,
           double* values, const std::int32_t& exclusionCount, const std::int32_t* exclusions,
           std::int32_t& answer, std::int32_t& codeStack, std::int32_t& countStack,
           std::int32_t& intStack, std::int32_t& realStack, std::int32_t& textStack,
           std::int32_t& lengthStack, std::int32_t& err) {
  Frame f(spec("gt3vtd"), err);
  const Definition d{model,          owner, subtype, kindWord,  textLength,
                     exclusionCount, texts, values,  exclusions};
  answer = 0;
  Warnings warnings({&codeStack, &countStack, &intStack, &realStack, &textStack, &lengthStack});
  Stop stop;
  Outcome out;
  const int r = Check{f, stop, warnings, d}.run(out);
  if (r == kGoOn) {
    values[0] = out.upper;
    values[1] = out.lower;
    answer = out.answer;
  }
  return warnings.leave(f, r, stop);
}

}  // namespace gdt
