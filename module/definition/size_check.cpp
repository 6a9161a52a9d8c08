// The size-tolerance check (gt3vtd): a definition of record type 3 checked before it is written,
// with its refusals, its warnings in the caller's WarningList and its already-defined answer.
// It writes nothing to the model.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "definition/checks.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

constexpr Code kBadArgument = 18151;
constexpr Code kWrongTypeOfTolerance = 18104;
constexpr Code kInvalidElementType = 27;
constexpr Code kWrongFitCode = 18118;
constexpr Code kBadPitch = 18109;
constexpr Code kBadThreadClass = 18129;
constexpr Code kLimitsReversed = 18115;

// Warnings.
constexpr Code kNoCount = 18191;
constexpr Code kFitOfOtherKind = 18127;
constexpr Code kZoneAboveNominal = 18117;
constexpr Code kFormAboveZone = 18114;
constexpr Code kLimitsApart = 18147;
constexpr Code kLocationAboveZone = 18149;

constexpr std::int32_t kField = 8;             // each of the two texts
constexpr std::int32_t kIdentifier = 80;       // giride
constexpr std::int32_t kDrafting16 = 18;       // gyrcpn: one 16-character text
constexpr std::int32_t kStandardPrefix = 3;    // tczcal reads the standard's first three
constexpr std::int32_t kOneElement = 1;        // t3gxdim modes
constexpr std::int32_t kTwoElements = 2;
constexpr std::int32_t kRelatedMode = 1;       // t3gxstp
constexpr std::int32_t kSidesKey = 1;          // gt3rcs keys
constexpr std::int32_t kSidesOfRelatedKey = 2;
constexpr std::int32_t kRelatedBySides = 3;    // gt3rsp selectors
constexpr std::int32_t kTolerancesOn = 21;
constexpr std::int32_t kAllSubtypes = 0;       // gt3rts
constexpr std::int32_t kAsList = 1;
constexpr std::int32_t kOwnerType = 130;       // the parameter of refusal 27

// FeatureCases.
constexpr std::int32_t kCaseSingle = 1, kCasePair = 2, kCaseRelated = 3;
constexpr std::int32_t kCaseRelatedPair = 30, kCaseRelatedOther = 31;
constexpr std::int32_t kCaseComponent = 32, kCaseComponentPlane = 33;
constexpr std::int32_t kClassSphere = 1, kClassPlane = 2, kClassCylinder = 3, kClassRevolute = 5;
constexpr std::int32_t kAngleCount = -2;  // the count word of a cone

constexpr std::int32_t kPlanePairCode = 222;

constexpr std::string_view kThread = "MTHR_CHO";
constexpr std::array<std::string_view, 5> kLimitKeywords = {"MINI_CHO", "MAXI_CHO", "NONE_CHO",
                                                            "FRAM_CHO", "PARE_CHO"};
constexpr std::array<std::string_view, 4> kThreadClasses = {"4H", "5H", "6H", "7H"};

bool among(std::int32_t v, std::initializer_list<std::int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
bool limitKeyword(std::string_view t) {
  return std::find(kLimitKeywords.begin(), kLimitKeywords.end(), t) != kLimitKeywords.end();
}
bool acceptedThreadClass(std::string_view c) {
  if (c == std::string_view("        ")) return true;
  return std::find(kThreadClasses.begin(), kThreadClasses.end(), c.substr(0, 2)) !=
         kThreadClasses.end();
}

// The caller's WarningList: the check appends with t3gawrn, and the stacks are the caller's on
// the normal exit; the error exit frees them and sets the handles to 0.
class WarningList {
 public:
  explicit WarningList(std::array<Handle*, 6> h) : h_(h) {}

  [[nodiscard]] int add(Frame& f, Code code, std::initializer_list<std::int32_t> ints,
                        std::initializer_list<double> reals, const Text80* text = nullptr,
                        std::int32_t textLength = 0) {
    std::array<Handle, 6> before{};
    for (std::size_t i = 0; i < h_.size(); ++i) before[i] = *h_[i];
    const auto nInt = static_cast<std::int32_t>(ints.size());
    const auto nReal = static_cast<std::int32_t>(reals.size());
    const std::int32_t nText = text ? 1 : 0;
    const TextIn texts = text ? text->in() : TextIn{" ", 1};
    if (t3gawrn(code, nInt, ints.begin(), nReal, reals.begin(), nText, texts, &textLength,
                *h_[0], *h_[1], *h_[2], *h_[3], *h_[4], *h_[5], f.status)) {
      // A failed append has released the whole list: the frame forgets what it held of it.
      const Code failed = f.status;
      for (Handle stale : before) (void)f.release(stale);
      f.status = failed;
      return kFailed;
    }
    for (Handle* p : h_) {
      f.holdStack(*p);
      f.handOver(*p);
    }
    return kGoOn;
  }

 private:
  std::array<Handle*, 6> h_;
};

// The (owner, SatelliteNumber) pairs of the satellites left out of every comparison: one held
// locally, more in a host work array.
class Exclusions {
 public:
  [[nodiscard]] int read(Frame& f, const Model& model, std::int32_t count, const Element* sats) {
    count_ = count;
    if (count_ == 0) return kGoOn;
    pairs_ = local_.data();
    if (count_ > 1) {
      const std::int32_t n = 2 * count_;
      if (giali4(n, array_, pairs_, f.status)) return kFailed;
      f.holdArray(array_);
    }
    for (std::int32_t i = 0; i < count_; ++i) {
      records::SatelliteHeader h;
      if (records::readHeader(model, sats[i], h, f.status)) return kFailed;
      pairs_[2 * i] = h.owner;
      pairs_[2 * i + 1] = h.number;
    }
    return kGoOn;
  }
  [[nodiscard]] bool excluded(Element owner, std::int32_t number) const {
    for (std::int32_t i = 0; i < count_; ++i)
      if (pairs_[2 * i] == owner && pairs_[2 * i + 1] == number) return true;
    return false;
  }
  [[nodiscard]] int release(Frame& f) { return f.releaseArray(array_); }

 private:
  std::int32_t count_ = 0;
  std::array<std::int32_t, 2> local_{};
  std::int32_t* pairs_ = nullptr;
  Handle array_ = 0;
};

// A record as the reader returns it, read into cleared buffers: what the record does not hold
// reads as 0 or blank.
struct Record {
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::array<std::int32_t, kRecordInts> ints{};
  std::array<double, kRecordReals> reals{};
  FixedText<8 * kRecordTexts> texts;

  [[nodiscard]] std::int32_t integer(std::int32_t k) const {
    return k >= 1 && k <= nInt ? ints[static_cast<std::size_t>(k - 1)] : 0;
  }
  [[nodiscard]] double real(std::int32_t k) const {
    return k >= 1 && k <= nReal ? reals[static_cast<std::size_t>(k - 1)] : 0.0;
  }
  [[nodiscard]] std::string_view firstText() const { return texts.view().substr(0, kField); }
};

// Each record of `type` on element `w` that is not excluded, in slot order (the satellites of
// that type on w), whatever gaps the numbering has.
template <class Fn>
[[nodiscard]] int eachRecord(Frame& f, const Model& model, Element w, std::int32_t type,
                             const Exclusions& ex, Fn fn) {
  Handle list = 0;
  std::int32_t count = 0;
  if (records::heldList(f, list, [&] {
        return gt3rts(model, w, type, kAllSubtypes, kAsList, count, list, f.status);
      }))
    return kFailed;
  Items<Element> sats(list);
  if (sats.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; i <= count; ++i) {
    Element s = 0;
    if (sats.read(i, s, f.status)) return kFailed;
    records::SatelliteHeader h;
    if (records::readHeader(model, s, h, f.status)) return kFailed;
    if (ex.excluded(w, h.number)) continue;
    Record r;
    if (t3grvtl(model, w, h.number, r.type, r.subtype, r.nInt, r.ints.data(), r.nReal,
                r.reals.data(), r.nStr, Text{r.texts.chars, kField}, f.status))
      return kFailed;
    if (fn(r)) return kFailed;
  }
  return f.release(list);
}

// The nominal size of the toleranced feature: size value 1 or 2 and the sign word.
struct Nominal {
  double size = 0.0;
  std::int32_t sign = 0;
};

// t3gxdim in mode 1 on one element or mode 2 on a pair; `sizes` and the sign come back.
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
// association, else of the element itself.
[[nodiscard]] int pairSize(Frame& f, const Model& model, Element e, Nominal& out) {
  Handle list = 0;
  std::int32_t count = 0, pairWord = 0;
  if (records::heldList(f, list, [&] {
        return gt3rps(model, e, pairWord, count, list, f.status);
      }))
    return kFailed;
  Items<Element> ids(list);
  if (ids.receive(f.status)) return kFailed;
  std::array<Element, 2> of{e, 0};
  std::int32_t mode = kOneElement;
  if (pairWord == 1 && count >= 2) {
    std::array<Element, 2> sides{};
    if (ids.read(1, sides[0], f.status) || ids.read(2, sides[1], f.status)) return kFailed;
    std::int32_t association = 0;
    if (gt3xsa(model, sides[0], association, f.status)) return kFailed;
    if (association == 0 && gt3xsa(model, sides[1], association, f.status)) return kFailed;
    if (association == 0) {
      std::array<Element, 1> first1{}, first2{};
      if (records::firstPointed(f, model, sides[0], first1) ||
          records::firstPointed(f, model, sides[1], first2))
        return kFailed;
      // A side without elements of its own: the element's own size.
      if (first1[0] != 0 && first2[0] != 0) {
        of = {first1[0], first2[0]};
        mode = kTwoElements;
      }
    }
  }
  if (f.release(list)) return kFailed;
  std::array<double, 2> sizes{};
  if (dimensions(f, model, mode, of, sizes, out.sign)) return kFailed;
  out.size = sizes[0];
  return kGoOn;
}

// The first item of an element's PointedSet is `w`.
[[nodiscard]] int pointsFirstAt(Frame& f, const Model& model, Element t, Element w, bool& yes) {
  std::array<Element, 1> first{};
  if (records::firstPointed(f, model, t, first)) return kFailed;
  yes = first[0] == w;
  return kGoOn;
}

}  // namespace

// Checks a size tolerance of subtype 1, 2, 3 or 5 for `owner`: given as two limits (kind 1), or
// as a ChoiceKeyword, a fit code or a thread (kind 2; `texts` two 8-character fields, the first
// of significant length `textLength`, the second the thread class). `values`: upper limit, lower
// limit, pitch; a fit code puts its limits, a thread 0 and 0, into the first two on acceptance.
// Refusals leave every argument as it was but for six zero WarningList handles and the answer 0.
int gt3vtd(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& subtype,
           const std::int32_t& kindWord, TextIn texts, const std::int32_t& textLength,
           double* values, const std::int32_t& exclusionCount, const std::int32_t* exclusions,
           std::int32_t& answer, std::int32_t& codeStack, std::int32_t& countStack,
           std::int32_t& intStack, std::int32_t& realStack, std::int32_t& textStack,
           std::int32_t& lengthStack, std::int32_t& err) {
  Frame f(spec("gt3vtd"), err);
  const Model m = model;
  const Element o = owner;
  const std::int32_t sub = subtype, kind = kindWord, length = textLength, nEx = exclusionCount;
  answer = 0;
  codeStack = countStack = intStack = realStack = textStack = lengthStack = 0;
  WarningList warnings({&codeStack, &countStack, &intStack, &realStack, &textStack, &lengthStack});
  if (f.selectPool()) return f.pass();

  // 1. The solids behind the owner.
  if (definition::solidsUpToDate(f, m, o)) return f.pass();

  // 2. What can be stored at all.
  if (kind != 1 && kind != 2) return f.raise(kBadArgument);
  if (!among(sub, {1, 2, 3, 5})) return f.raise(kBadArgument);
  if (!values || !texts.chars || texts.len < kField || length < 0 || length > kField || nEx < 0 ||
      (nEx > 0 && !exclusions))
    return f.raise(kBadArgument);
  const std::string_view first(texts.chars, kField);
  const std::string_view threadClass(texts.chars + kField, kField);
  double upper = values[0], lower = values[1];
  const double pitch = values[2];

  // 3. Subtype 2 takes only the limit keywords as its text.
  if (sub == 2 && kind == 2 && !limitKeyword(first)) return f.raise(kWrongTypeOfTolerance);

  // 4. The records left out.
  Exclusions ex;
  if (ex.read(f, m, nEx, exclusions)) return f.fail();

  // 5. The owner's classification.
  std::int32_t c = 0, k = 0, s = 0, code = 0, work = 0, n = 0;
  if (gt3rc1(m, o, c, k, s, code, work, n, f.status)) return f.pass();

  // 6. A pair's RelationCode.
  if (k == kCasePair && s == 0 &&
      among(code, {150, 151, 250, 253, 350, 351, 352, 550, 552, 560, 570})) {
    Handle list = 0;
    std::int32_t count = 0;
    Items<Element> ids(list);
    if (records::pointedSet(f, m, o, list, count, ids)) return f.pass();
    if (count >= 2) {
      Element e1 = 0, e2 = 0;
      if (ids.read(1, e1, f.status) || ids.read(2, e2, f.status)) return f.pass();
      std::int32_t word = 0, relation = 0, w1 = 0, w2 = 0;
      if (t3grta2(m, e1, e2, word, relation, w1, w2, f.status)) return f.pass();
      code = relation;
    }
    if (f.release(list)) return f.pass();
  }
  if (code == 233) code = 253;

  // 7. An owner without a count word.
  if (n <= 0 && sub == 1 && k != kCaseSingle) {
    std::int32_t idLength = 0;
    Text80 id;
    if (giride(m, o, idLength, id, f.status)) return f.fail();
    if (warnings.add(f, kNoCount, {}, {}, &id, idLength)) return f.pass();
  }

  // 8. The current drafting standard.
  const Text16 current;
  if (gylin2(m, current, f.status)) return f.pass();
  Text16 standard;
  std::int32_t context = 0;
  const std::int32_t valueType = kDrafting16, one = 1;
  if (gyrcpn(m, TextIn{"UNMSTD  "}, valueType, one, standard.chars, context, f.status))
    return f.pass();

  // 9. The nominal size, by case.
  Nominal nominal;
  Element related = 0;
  auto refuse = [&] {
    f.param(related);
    f.param(kOwnerType);
    f.param(k);
    return f.raise(kInvalidElementType);
  };
  auto ownSize = [&](std::int32_t which) {
    std::array<double, 2> sizes{};
    if (dimensions(f, m, kOneElement, {o, 0}, sizes, nominal.sign)) return kFailed;
    nominal.size = sizes[static_cast<std::size_t>(which - 1)];
    return kGoOn;
  };
  if (k == kCaseSingle || (k == kCasePair && s == 0)) {
    if (sub == 1 || sub == 3) {
      if (k == kCaseSingle) {
        if (c == kClassSphere || c == kClassCylinder || (c == kClassRevolute && n > 0)) {
          if (ownSize(sub == 1 ? 1 : 2)) return f.pass();
        } else if (ownSize(1)) {
          if (f.status == 0) return f.pass();
          return refuse();  // no size where the class shows none
        }
      } else {
        if (!among(code, {110, 120, 130, 222, 232, 253, 330, 332, 333, 551, 552})) return refuse();
        if (code == kPlanePairCode ? pairSize(f, m, o, nominal) : ownSize(1)) return f.pass();
      }
    } else if (sub == 2) {
      if (!among(code, {220, 223, 230, 330, 333, 334, 335}) &&
          !(k == kCaseSingle && c == kClassRevolute && n == kAngleCount))
        return refuse();
    }
  } else if (k == kCaseRelated) {
    std::int32_t w0 = 0, w2 = 0, w3 = 0;
    const std::int32_t mode = kRelatedMode;
    if (t3gxstp(m, o, mode, w0, related, w2, w3, f.status)) return f.pass();
    if (related != 0) {
      std::int32_t rc = 0, rk = 0, rs = 0, rcode = 0, rwork = 0;
      if (gt3rcl(m, related, rc, rk, rs, rcode, rwork, f.status)) return f.pass();
      if (rc == kClassPlane) {
        k = kCaseRelatedPair;
        if (sub != 1) return refuse();
        if (pairSize(f, m, related, nominal)) return f.pass();
      } else {
        k = kCaseRelatedOther;
        if (sub == 1) return refuse();
      }
    } else {
      if (sub != 1) return refuse();
      Handle list = 0;
      std::int32_t count = 0;
      if (records::heldList(f, list, [&] {
            return gt3rcs(m, o, kSidesKey, count, list, f.status);
          }))
        return f.pass();
      Items<Element> ids(list);
      if (ids.receive(f.status)) return f.pass();
      if (count < 1) return refuse();  // nothing to take the size of
      Element component = 0;
      if (ids.read(1, component, f.status)) return f.pass();
      if (f.release(list)) return f.pass();
      std::int32_t cc = 0, ck = 0, cs = 0, ccode = 0, cwork = 0;
      if (gt3rcl(m, component, cc, ck, cs, ccode, cwork, f.status)) return f.pass();
      if (cc == kClassPlane) {
        k = kCaseComponentPlane;
        return refuse();
      }
      k = kCaseComponent;
      std::array<double, 2> sizes{};
      if (dimensions(f, m, kOneElement, {component, 0}, sizes, nominal.sign)) return f.pass();
      nominal.size = sizes[0];
    }
  }

  // 10. A keyword, or a fit code whose limits the host's tables give.
  bool keyword = false;
  if (kind == 2) {
    keyword = first == kThread || limitKeyword(first);
    if (!keyword) {
      const Text8 fit(first.substr(0, static_cast<std::size_t>(length)));
      std::int32_t a = 0, b = 0, third = 0;
      if (tczchk(fit, a, b, third, f.status)) return f.raise(kWrongFitCode);
      double fitUpper = 0.0, fitLower = 0.0;
      if (tczcal(nominal.size, a, b, TextIn{standard.chars, kStandardPrefix}, fitUpper, fitLower,
                 third, f.status))
        return f.raise(kWrongFitCode);
      upper = fitUpper;
      lower = fitLower;
      const bool shaftCode = b > 0 && b % 2 == 1, holeCode = b % 2 == 0;
      if (nominal.sign != 0 && ((shaftCode && nominal.sign == -1) || (holeCode && nominal.sign == 1)))
        if (warnings.add(f, kFitOfOtherKind, {o}, {})) return f.pass();
    }
  }

  // 11. A thread: its pitch and class, no limits.
  if (first == kThread) {
    if (pitch <= 0.0) {
      f.param(pitch);
      return f.raise(kBadPitch);
    }
    upper = lower = 0.0;
    if (!acceptedThreadClass(threadClass)) {
      f.param(TextIn{threadClass.data(), kField});
      return f.raise(kBadThreadClass);
    }
  }

  // 12. Limits in order.
  if (!keyword && upper <= lower) {
    f.param(upper);
    f.param(lower);
    return f.raise(kLimitsReversed);
  }

  // 13. The zone against the nominal size, when there is one.
  const double zone = upper - lower;
  if ((sub == 1 || sub == 3) && nominal.sign != 0 && nominal.size <= zone)
    if (warnings.add(f, kZoneAboveNominal, {}, {nominal.size, zone})) return f.pass();

  // 14. The inspected set, extended once by the elements related to it.
  Handle inspected = 0;
  std::int32_t inspectedCount = 0;
  if (k == kCaseComponent || k == kCaseRelatedPair || k == kCaseRelatedOther) {
    const std::int32_t key = k == kCaseComponent ? kSidesKey : kSidesOfRelatedKey;
    if (records::heldList(f, inspected, [&] {
          return gt3rcs(m, o, key, inspectedCount, inspected, f.status);
        }))
      return f.pass();
  } else {
    Items<Element> made(inspected);
    if (made.create(f.status)) return f.pass();
    f.holdStack(inspected);
    if (made.push(o, inspectedCount, f.status)) return f.pass();
  }
  Items<Element> set(inspected);
  if (set.receive(f.status)) return f.pass();
  if (inspected != 0) {
    Handle near = 0;
    std::int32_t nearCount = 0;
    const std::int32_t selector = kRelatedBySides;
    if (records::heldList(f, near, [&] {
          return gt3rsp(m, inspected, selector, nearCount, near, f.status);
        }))
      return f.pass();
    Items<Element> nearIds(near);
    if (nearIds.receive(f.status)) return f.pass();
    for (std::int32_t i = 1; i <= nearCount; ++i) {
      Element e = 0;
      std::int32_t mark = 0;
      if (nearIds.read(i, e, f.status) || gt3rm1(m, e, mark, f.status)) return f.pass();
      if (mark == 0 && asgusp(inspected, e, inspectedCount, f.status)) return f.pass();
    }
    if (f.release(near)) return f.pass();
  }

  // 15. The records of each inspected element.
  for (std::int32_t i = 1; i <= inspectedCount; ++i) {
    Element w = 0;
    if (set.read(i, w, f.status)) return f.pass();

    // a. Type-2 tolerances of subtype 3 whose value is not below the zone.
    if (sub == 1 || sub == 3) {
      if (eachRecord(f, m, w, 2, ex, [&](const Record& r) {
            if (r.subtype != 3 || zone > r.real(1)) return kGoOn;
            return warnings.add(f, kFormAboveZone, {}, {zone, upper, lower, r.real(1)});
          }))
        return f.pass();
    }

    // b. Size tolerances: the already-defined answer and limits that do not overlap.
    if (eachRecord(f, m, w, 3, ex, [&](const Record& r) {
          if (!keyword && r.nReal >= 2 && r.real(1) == 0.0 && r.real(2) == 0.0) return kGoOn;
          if (r.subtype != sub) return kGoOn;
          if (keyword) {
            answer = r.nStr >= 1 && r.firstText() == first ? 1 : 0;
            return kGoOn;
          }
          answer = 1;
          if (upper > r.real(2) && r.real(1) > lower) return kGoOn;
          return warnings.add(f, kLimitsApart, {w}, {upper, lower, r.real(1), r.real(2)});
        }))
      return f.pass();

    // c. Type-4 tolerances of subtype 9 or 10 on the elements that stand on w.
    Handle single = 0;
    Items<Element> one1(single);
    std::int32_t n1 = 0;
    if (one1.create(f.status)) return f.pass();
    f.holdStack(single);
    if (one1.push(w, n1, f.status)) return f.pass();
    Handle on = 0;
    std::int32_t onCount = 0;
    const std::int32_t selector = kTolerancesOn;
    if (records::heldList(f, on, [&] {
          return gt3rsp(m, single, selector, onCount, on, f.status);
        }))
      return f.pass();
    Items<Element> onIds(on);
    if (onIds.receive(f.status)) return f.pass();
    for (std::int32_t j = 1; j <= onCount; ++j) {
      Element t = 0;
      std::int32_t mark = 0;
      if (onIds.read(j, t, f.status) || gt3rm1(m, t, mark, f.status)) return f.pass();
      if (mark != 0) continue;
      bool standsOnW = false;
      if (pointsFirstAt(f, m, t, w, standsOnW)) return f.pass();
      if (!standsOnW) continue;
      if (eachRecord(f, m, t, 4, ex, [&](const Record& r) {
            if (among(r.integer(1), {2, 3, 12, 13}) || (r.subtype != 9 && r.subtype != 10))
              return kGoOn;
            const double compared = r.nReal < 3 ? r.real(1) : r.real(3);
            if (compared > zone) return kGoOn;
            return warnings.add(f, kLocationAboveZone, {o, t}, {zone, upper, lower, compared});
          }))
        return f.pass();
    }
    if (f.release(on) || f.release(single)) return f.pass();
  }

  // 16. Done: the limits a fit code or a thread gave are the caller's.
  if (f.release(inspected) || ex.release(f)) return f.fail();
  values[0] = upper;
  values[1] = lower;
  return f.done();
}

}  // namespace gdt
