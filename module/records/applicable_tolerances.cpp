// The applicable-tolerance table: the (type, subtype) pairs that apply to a classified feature,
// with their ranks (gt3rtt, gt3rt1), the rank of one pair (gt3xst), the pairs of an association
// record (gt3qtt), and the type-4 pair that a link of two features proposes (t3gxdlo, t3gxdli).
#include "records/applicable_tolerances.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "frame/codes.hpp"
#include "gdt/host_types.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using records::kMaxApplicablePairs;

constexpr std::int32_t kCaseOne = 1;   // FeatureCase of one feature
constexpr std::int32_t kCasePair = 2;  // FeatureCase of a pair: the rows go by FeatureCode
constexpr std::int32_t kTwoSided = 2;  // count word of a two-sided pair
// FeatureClasses, and the geometry kinds of gt3xeg, which are numbered the same way.
constexpr std::int32_t kPlanar = 2, kCylindrical = 3, kRevolute = 5, kPrismatic = 6;
// The sibling's variant codes; the rules compare the values only.
constexpr std::int32_t kVariant28 = 28, kVariant78 = 78, kVariant124 = 124;
constexpr std::int32_t kComponentKey = 0;  // gt3rcs: every component

constexpr bool oneOf(std::int32_t v, std::initializer_list<std::int32_t> values) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

// A few values written as a braced list.
template <class T, std::size_t N>
struct Few {
  std::array<T, N> items{};
  std::size_t n = 0;
  constexpr Few(std::initializer_list<T> list) {
    for (const T& x : list) items[n++] = x;
  }
  [[nodiscard]] constexpr const T* begin() const { return items.data(); }
  [[nodiscard]] constexpr const T* end() const { return items.data() + n; }
};

// An applicable pair with its rank: (type, subtype):rank.
struct Ranked {
  std::int32_t type = 0, subtype = 0, rank = 0;
};

// A list of ranked pairs, in output order. No rule takes it past 11 pairs; an insertion into a
// full list writes nothing.
class Pairs {
 public:
  constexpr Pairs() = default;
  constexpr Pairs(std::initializer_list<Ranked> list) {
    for (const Ranked& p : list) append(p);
  }

  [[nodiscard]] constexpr std::int32_t size() const { return n_; }
  [[nodiscard]] constexpr const Ranked& at(std::int32_t i) const {  // from 1
    return items_[static_cast<std::size_t>(i - 1)];
  }
  // Position (from 1) of the first pair (type, subtype); 0 when none.
  [[nodiscard]] constexpr std::int32_t find(std::int32_t type, std::int32_t subtype) const {
    for (std::int32_t i = 1; i <= n_; ++i)
      if (at(i).type == type && at(i).subtype == subtype) return i;
    return 0;
  }
  [[nodiscard]] constexpr bool holds(std::int32_t type, std::int32_t subtype) const {
    return find(type, subtype) != 0;
  }
  // Inserts p after position `after` (0 = in front).
  constexpr void insert(std::int32_t after, Ranked p) {
    if (n_ == kMaxApplicablePairs || after < 0 || after > n_) return;
    for (std::int32_t i = n_; i > after; --i)
      items_[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i - 1)];
    items_[static_cast<std::size_t>(after)] = p;
    ++n_;
  }
  constexpr void append(Ranked p) { insert(n_, p); }
  constexpr void removeAt(std::int32_t i) {
    if (i < 1 || i > n_) return;
    for (; i < n_; ++i)
      items_[static_cast<std::size_t>(i - 1)] = items_[static_cast<std::size_t>(i)];
    --n_;
  }
  constexpr void drop(std::int32_t type, std::int32_t subtype) { removeAt(find(type, subtype)); }
  constexpr void dropLast(std::int32_t k) { n_ = std::max(0, n_ - k); }

 private:
  std::array<Ranked, kMaxApplicablePairs> items_{};
  std::int32_t n_ = 0;
};

// ---- The table -------------------------------------------------------------------------------

// Rows by FeatureClass and FeatureCase, for every case but 2.
struct CaseRow {
  Few<std::int32_t, 2> classes;
  Few<std::int32_t, 3> cases;
  Pairs pairs;  // (type, subtype, rank)
};

constexpr CaseRow kCaseRows[] = {
    {{1}, {1}, {{3, 1, 4}, {2, 6, 1}, {2, 3, 0}, {1, 1, 0}}},
    {{1, 5}, {4}, {{2, 6, 3}, {2, 5, 3}, {1, 1, 0}}},
    {{6, 7}, {4}, {{2, 6, 3}, {2, 5, 3}}},
    {{2}, {1}, {{2, 2, 1}, {2, 6, 1}, {2, 5, 0}, {2, 1, 0}, {1, 1, 0}}},
    {{2}, {4}, {{2, 2, 0}, {2, 6, 3}, {2, 5, 3}, {2, 1, 3}, {1, 1, 0}}},
    {{2}, {3, 30, 33}, {{3, 1, 0}, {2, 7, 3}, {1, 1, 0}}},
    {{3}, {1}, {{3, 1, 4}, {2, 4, 1}, {2, 6, 1}, {2, 5, 1}, {2, 3, 0}, {2, 1, 1}, {1, 1, 0}}},
    {{3}, {4}, {{2, 6, 3}, {2, 5, 0}, {2, 1, 3}, {1, 1, 0}}},
    {{3}, {3, 32}, {{3, 1, 0}, {3, 4, 0}, {2, 7, 3}, {1, 1, 0}}},
    {{5}, {1}, {{2, 6, 3}, {2, 5, 3}, {2, 3, 0}, {1, 1, 0}}},
    {{6, 7}, {1}, {{2, 6, 0}, {2, 5, 0}, {1, 1, 0}}},
    {{6, 7}, {30}, {{3, 1, 0}, {2, 7, 3}, {1, 1, 0}}},
    {{6, 7}, {31}, {{3, 2, 0}, {2, 7, 3}, {1, 1, 0}}},
    {{6, 7}, {32}, {{3, 1, 0}, {3, 4, 0}, {2, 7, 3}, {1, 1, 0}}},
    // The first pair takes subtype 1, as for case 30.
    {{6, 7}, {3, 33}, {{3, 1, 0}, {2, 7, 3}, {1, 1, 0}}},
};

// Which modifier words a FeatureCode of a row stands for.
enum class Modifier : std::uint8_t { Any, Two, NotTwo };
constexpr Modifier kTwo = Modifier::Two, kNotTwo = Modifier::NotTwo;

struct CodeKey {
  std::int32_t code = 0;
  Modifier modifier = Modifier::Any;
  constexpr CodeKey() = default;
  constexpr CodeKey(std::int32_t c, Modifier m = Modifier::Any) : code(c), modifier(m) {}  // NOLINT
  [[nodiscard]] constexpr bool matches(std::int32_t c, std::int32_t mod) const {
    if (c != code) return false;
    switch (modifier) {
      case Modifier::Any: return true;
      case Modifier::Two: return mod == 2;
      case Modifier::NotTwo: return mod != 2;
    }
    return false;
  }
};

// Rows by FeatureCode, for case 2 (whatever the FeatureClass).
struct CodeRow {
  Few<CodeKey, 12> codes;
  Pairs pairs;  // (type, subtype, rank)
};

constexpr CodeRow kCodeRows[] = {
    {{110, 120, 130}, {{4, 4, 1}, {4, 8, 1}, {4, 7, 1}, {3, 1, 1}}},
    {{111, {131, kNotTwo}}, {{4, 5, 1}, {4, 8, 1}, {4, 7, 1}}},
    {{{131, kTwo}}, {{4, 5, 1}, {4, 9, 2}, {4, 10, 0}, {4, 8, 1}, {4, 7, 1}}},
    {{121, 150, 160, 170, {151, kNotTwo}}, {{4, 4, 0}, {4, 8, 1}, {4, 7, 1}}},
    {{{151, kTwo}}, {{4, 4, 0}, {4, 9, 2}, {4, 10, 0}, {4, 8, 1}, {4, 7, 1}}},
    {{220}, {{4, 3, 2}, {4, 8, 3}, {4, 7, 3}, {3, 2, 2}, {3, 5, 0}, {2, 2, 0}, {1, 1, 0}}},
    {{221, 231}, {{4, 4, 3}, {4, 6, 3}, {4, 1, 2}, {4, 8, 3}, {4, 7, 3}}},
    {{222},
     {{4, 4, 3}, {4, 1, 2}, {4, 8, 3}, {4, 7, 3}, {3, 1, 1}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}}},
    {{223}, {{4, 2, 2}, {4, 8, 3}, {4, 7, 3}, {3, 2, 2}, {2, 2, 0}, {1, 1, 0}}},
    {{230}, {{4, 3, 2}, {4, 8, 3}, {4, 7, 3}, {3, 2, 2}}},
    {{232, 332}, {{4, 4, 3}, {4, 1, 2}, {4, 8, 3}, {4, 7, 3}, {3, 1, 1}}},
    {{{233, kNotTwo}}, {{4, 2, 2}, {4, 8, 3}, {4, 7, 3}}},
    {{{233, kTwo}}, {{4, 2, 2}, {4, 9, 2}, {4, 10, 0}, {4, 8, 3}, {4, 7, 3}}},
    {{250, 350}, {{4, 4, 3}, {4, 3, 2}, {4, 8, 3}, {4, 7, 3}}},
    {{253}, {{4, 4, 3}, {4, 2, 2}, {4, 8, 3}, {4, 7, 3}}},
    {{260, 262, 270, 360, 370, 550, 560, 570, 660, 662, 670, 770},
     {{4, 4, 3}, {4, 8, 3}, {4, 7, 3}}},
    {{263}, {{4, 2, 2}, {4, 8, 2}, {4, 7, 2}}},
    {{330}, {{4, 4, 3}, {4, 3, 2}, {4, 8, 3}, {4, 7, 3}, {3, 1, 1}, {3, 2, 2}}},
    {{331, 351, 551},
     {{4, 4, 3}, {4, 5, 3}, {4, 1, 2}, {4, 9, 3}, {4, 10, 0}, {4, 8, 3}, {4, 7, 3}}},
    {{333}, {{4, 4, 3}, {4, 2, 2}, {4, 8, 3}, {4, 7, 3}, {3, 1, 1}, {3, 2, 2}}},
    {{334}, {{4, 4, 3}, {4, 6, 3}, {4, 3, 2}, {4, 8, 3}, {4, 7, 3}, {3, 2, 2}}},
    {{335}, {{4, 4, 3}, {4, 6, 3}, {4, 2, 2}, {4, 8, 3}, {4, 7, 3}, {3, 2, 2}}},
    {{352, 362, 552}, {{4, 4, 3}, {4, 1, 2}, {4, 8, 3}, {4, 7, 3}}},
};

// Appended last for cases 1, 3 and 4.
constexpr Ranked kClosingPair{6, 0, 0};

// The lists the variant rules give in place of a row.
constexpr Pairs kDatumOnly{{1, 1, 0}};
constexpr Pairs kFormAndDatum{{2, 7, 3}, {1, 1, 0}};
constexpr Pairs kCylinderWithoutCount{{2, 1, 3}, {1, 1, 0}};
constexpr Pairs kCylinder124{{3, 1, 4}, {2, 6, 1}, {2, 5, 1}, {1, 1, 0}};
constexpr Pairs kCylinderOther{{3, 1, 4}, {3, 4, 4}, {2, 4, 1}, {2, 6, 1},
                               {2, 5, 1}, {2, 3, 0}, {2, 1, 1}, {1, 1, 0}};
constexpr Pairs kCylinderComposite124{{2, 6, 3}, {2, 5, 0}, {1, 1, 0}};
constexpr Pairs kRevoluteCount1{{3, 1, 4}, {3, 4, 4}, {2, 6, 3}, {2, 3, 0}, {1, 1, 0}};
constexpr Pairs kRevoluteCount2{{3, 1, 0}, {3, 4, 0}, {2, 6, 3}, {2, 5, 3}, {2, 3, 0}, {1, 1, 0}};
constexpr Pairs kRevoluteAngle{{3, 2, 0}, {3, 5, 0}, {2, 6, 3}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}};
constexpr Pairs kTwoSidedPair{{3, 1, 4}, {3, 3, 4}, {2, 6, 3}, {2, 5, 3}, {1, 1, 0}};
constexpr Pairs kAxisPairOfTtr{{4, 4, 3}, {4, 8, 3}, {4, 7, 3}};
constexpr Pairs kAxisPairOther253{{4, 4, 3}, {4, 9, 3}, {4, 10, 0}, {4, 8, 3}, {4, 7, 3}};
constexpr Pairs kAxisPair351{{4, 4, 3}, {4, 5, 3}, {4, 8, 3}, {4, 7, 3}};

// The four words the table is keyed by.
struct Classified {
  std::int32_t featureClass, featureCase, featureCode, modifier;
};

// The further words of the refined classification that gt3rt1 reads.
struct Refinement {
  std::int32_t association, otherCode, count, sizeFlag1, sizeFlag2, variant;
};

// The rows of the first matching line; false when no line matches.
bool rowsOf(const Classified& c, Pairs& list) {
  if (c.featureCase == kCasePair) {
    for (const CodeRow& row : kCodeRows)
      for (const CodeKey& key : row.codes)
        if (key.matches(c.featureCode, c.modifier)) {
          list = row.pairs;
          return true;
        }
    return false;
  }
  for (const CaseRow& row : kCaseRows)
    if (std::find(row.classes.begin(), row.classes.end(), c.featureClass) != row.classes.end() &&
        std::find(row.cases.begin(), row.cases.end(), c.featureCase) != row.cases.end()) {
      list = row.pairs;
      return true;
    }
  return false;
}

// ---- The variant rules of gt3rt1 -------------------------------------------------------------

// Features (every case but 2).
void refineFeature(const Classified& c, const Refinement& r, Pairs& l) {
  const std::int32_t cls = c.featureClass, cs = c.featureCase, s = r.count, v = r.variant;
  if (cls == 1 && cs == 1) {
    if (s == 0) l = kDatumOnly;
    else l.insert(l.find(3, 1), {3, 4, 4});
  } else if (cls == 1 && cs == 4) {
    if (s == 0) l = kDatumOnly;
  } else if (cls == 5 && cs == 4) {
    if (c.modifier != 0) l.drop(1, 1);
  } else if (cls == 2 && oneOf(cs, {3, 30, 33})) {
    if (s != 1) l.drop(3, 1);
  } else if (cls == 2 && cs == 4) {
    if (s >= 1) {
      l.drop(2, 2);
      l.drop(2, 1);
    }
  } else if (cls == 3 && cs == 1) {
    l = s == 0 ? kCylinderWithoutCount : v == kVariant124 ? kCylinder124 : kCylinderOther;
  } else if (cls == 3 && cs == 4) {
    if (v == kVariant124) l = kCylinderComposite124;
    else if (s > 0) l.insert(l.find(2, 1) - 1, {2, 4, 3});
  } else if (cls == 3 && oneOf(cs, {3, 32})) {
    if (s != 1) l = kFormAndDatum;
    else if (v == kVariant124) l.drop(3, 4);
  } else if (cls == 5 && cs == 1) {
    if (s == 1) l = kRevoluteCount1;
    else if (s == 2) l = kRevoluteCount2;
    else if (s == -2) l = kRevoluteAngle;
  } else if (oneOf(cls, {6, 7}) && oneOf(cs, {3, 30, 31, 32, 33})) {
    if (s != 1) l = kFormAndDatum;
    else if (cs == 32 && v == kVariant124) l.drop(3, 4);
  }
  // One feature: a variant code puts a size pair in front.
  if (cs == kCaseOne && v == kVariant28) l.insert(0, {3, 5, 0});
  else if (cs == kCaseOne && v == kVariant78 && !l.holds(3, 4)) l.insert(0, {3, 4, 4});
}

// Pairs (case 2) that are not two-sided, by FeatureCode.
void refinePair(const Classified& c, const Refinement& r, Pairs& l) {
  const std::int32_t code = c.featureCode, mod = c.modifier;
  const bool ttr = r.association >= kind::kTtr1 && r.association <= kind::kTtr3;
  const bool bothSizes = r.sizeFlag1 == 1 && r.sizeFlag2 == 1;
  switch (code) {
    case 222:
      if (r.count == 0) l.dropLast(3);
      return;
    case 250:
    case 350:
    case 253:
      if (mod != 1 && ttr) l.removeAt(2);
      if (code == 253 && mod == 2 && !ttr) {
        l.insert(2, {4, 9, 2});
        l.insert(3, {4, 10, 0});
      }
      if (code == 253 && r.count == 1 && (r.sizeFlag1 == 1 || r.sizeFlag2 == 1))
        l.append({3, 1, 0});
      return;
    case 352:
    case 362:
    case 552:
      if (ttr && (mod != 1 || code == 552)) l.drop(4, 1);
      if (code == 552 && bothSizes && r.count == 1) l.append({3, 1, 0});
      return;
    case 331:
    case 351:
    case 551:
      if ((code == 551 || (code == 351 && mod != 1)) && ttr &&
          !oneOf(r.otherCode, {233, 253, 351, 551}))
        l = kAxisPairOfTtr;
      else if (oneOf(r.otherCode, {233, 253})) l = kAxisPairOther253;
      else if (code == 351 && mod == 2 && r.association != kind::kSing &&
               !oneOf(r.otherCode, {351, 551}))
        l = kAxisPair351;
      if (code == 551 && bothSizes && r.count == 1) l.append({3, 1, 0});
      return;
    default: return;
  }
}

// The variant rules over the rows chosen (`found` false: none). A two-sided pair takes its own
// list whatever its FeatureCode, also one the table does not name, and no further rule. False
// when there are no rows.
bool refine(const Classified& c, const Refinement& r, bool found, Pairs& l) {
  if (c.featureCase == kCasePair && r.count == kTwoSided) {
    l = kTwoSidedPair;
    return true;
  }
  if (!found) return false;
  if (c.featureCase == kCasePair) refinePair(c, r, l);
  else refineFeature(c, r, l);
  return true;
}

// gt3rtt and gt3rt1: the table, with the variant rules when `r` is given. The ranks are cleared
// first; n and the pairs are written only when a line matches.
int applicable(Spec s, const Classified& c, const Refinement* r, std::int32_t& n,
               std::int32_t* pairs, std::int32_t* ranks, std::int32_t& err) {
  Frame f(s, err);
  std::fill_n(ranks, kMaxApplicablePairs, 0);
  Pairs list;
  bool found = rowsOf(c, list);
  if (r) found = refine(c, *r, found, list);
  if (!found) return f.raise(code::kNoApplicableRow);
  if (oneOf(c.featureCase, {1, 3, 4})) list.append(kClosingPair);
  for (std::int32_t i = 1; i <= list.size(); ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    pairs[2 * k] = list.at(i).type;
    pairs[2 * k + 1] = list.at(i).subtype;
    ranks[k] = list.at(i).rank;
  }
  n = list.size();
  return f.done();
}

// ---- Lists of the caller ---------------------------------------------------------------------

// Position (from 1) of the last type-4 pair of the n `pairs` whose subtype is one of
// `subtypes`; 0 when none.
std::int32_t lastType4(const std::int32_t* pairs, std::int32_t n,
                       std::initializer_list<std::int32_t> subtypes) {
  for (std::int32_t i = n; i >= 1; --i)
    if (pairs[2 * i - 2] == kTypeLocation && oneOf(pairs[2 * i - 1], subtypes)) return i;
  return 0;
}

// Position (from 1) of the first pair (type, subtype); 0 when none.
std::int32_t firstPair(const std::int32_t* pairs, std::int32_t n, std::int32_t type,
                       std::int32_t subtype) {
  for (std::int32_t i = 1; i <= n; ++i)
    if (pairs[2 * i - 2] == type && pairs[2 * i - 1] == subtype) return i;
  return 0;
}

void removePair(std::int32_t* pairs, std::int32_t& n, std::int32_t i) {
  std::copy(pairs + 2 * i, pairs + 2 * n, pairs + 2 * i - 2);
  --n;
}

using Proposal = int (*)(const std::int32_t& model, const std::int32_t& element,
                         std::int32_t& count, std::int32_t* pairs, std::int32_t& rank,
                         std::int32_t& err);

// The proposal of `routine` for `record`, inserted after pair p of the caller's list; `fits`
// is false, the list unchanged, when it would take the list past its limit.
int insertProposal(Frame& f, Proposal routine, const Model& model, Element record, std::int32_t p,
                   std::int32_t* pairs, std::int32_t& n, bool& fits) {
  std::int32_t m = 0, rank = 0;
  std::array<std::int32_t, 2> proposal{};
  if (routine(model, record, m, proposal.data(), rank, f.status)) return kFailed;
  fits = records::insertPairs(pairs, n, p, proposal.data(), m);
  return kGoOn;
}

// A pair classified with flag 0 loses its first (3,5) when one of its components is of host
// type 4. The component list is freed.
int dropSizeOnComponent(Frame& f, const Model& model, Element record, std::int32_t* pairs,
                        std::int32_t& n) {
  const std::int32_t at = firstPair(pairs, n, kTypeSize, 5);
  if (at == 0) return kGoOn;
  std::int32_t count = 0;
  Handle components = 0;
  if (records::heldList(f, components, [&] {
        return gt3rcs(model, record, kComponentKey, count, components, f.status);
      }))
    return kFailed;
  Items<Element> ids(components);
  if (ids.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; i <= count; ++i) {
    Element c = 0;
    if (ids.read(i, c, f.status)) return kFailed;
    if (c == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, c, type, subtype, temporary, f.status)) return kFailed;
    if (type == type::kPlane) {  // a plane element takes (3,5) off a pair
      removePair(pairs, n, at);
      break;
    }
  }
  return f.release(components);
}

// ---- The ends of a link of two features ------------------------------------------------------

// The classification of one end, and whether it qualifies: a pair (case 2, flag 0) of
// FeatureCode 220 or 223 that is not two-sided.
struct End : Classification {
  bool qualifies = false;
};

int classify(Frame& f, const Model& model, Element e, End& end) {
  if (records::classifyCounted(f, model, e, end)) return kFailed;
  end.qualifies = end.featureCase == kCasePair && end.flag == 0 && end.count != kTwoSided &&
                  oneOf(end.featureCode, {220, 223});
  return kGoOn;
}

// The ends A and B of a link and B's host subtype; `go` is false when the element is no TTR1
// link, or when A does not qualify where B's kind needs it to.
struct LinkEnds {
  Element a = 0, b = 0;
  std::int32_t kindB = 0;
  bool go = false;
};

// The opening of both proposal routines: no proposal yet, the pool selected, the ends of link
// `element` read.
int openProposal(Frame& f, const Model& model, Element element, std::int32_t& count,
                 LinkEnds& ends) {
  count = 0;
  if (f.selectPool()) return kFailed;
  auto& [a, b, kindB, go] = ends;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return kFailed;
  if (subtype != kind::kTtr1) return kGoOn;
  std::array<Element, 2> items{};
  if (records::firstPointed(f, model, element, items)) return kFailed;
  a = items[0];
  b = items[1];
  if (girtps(model, b, type, kindB, temporary, f.status)) return kFailed;
  bool needA = kindB == kind::kSing;
  if (kindB == kind::kTtrs) {
    End eb;
    if (classify(f, model, b, eb)) return kFailed;
    needA = !(oneOf(eb.featureCode, {220, 223}) && eb.count != kTwoSided);
  }
  if (needA) {
    End ea;
    if (classify(f, model, a, ea)) return kFailed;
    if (!ea.qualifies) return kGoOn;
  }
  go = true;
  return kGoOn;
}

// The geometry gt3xeg gives an end, as t3grta3 takes it.
struct Geometry {
  std::int32_t kind = 0;
  std::array<std::int32_t, 3> words{};
  std::array<double, 3> g1{}, g2{}, g3{};

  // Passed on as `k`, with word w (1..3) cleared.
  void passAs(std::int32_t k, std::size_t w) {
    words[w - 1] = 0;
    kind = k;
  }
};

int geometryOf(Frame& f, const Model& model, Element e, Geometry& g) {
  return gt3xeg(model, e, g.kind, g.words[0], g.words[1], g.words[2], g.g1.data(), g.g2.data(),
                g.g3.data(), f.status);
}

int relationOf(Frame& f, const Model& model, const Geometry& a, const Geometry& b,
               std::int32_t& relation) {
  std::int32_t work1 = 0, work2 = 0;
  return t3grta3(model, a.kind, a.words.data(), a.g1.data(), a.g2.data(), a.g3.data(), b.kind,
                 b.words.data(), b.g1.data(), b.g2.data(), b.g3.data(), work1, relation, work2,
                 f.status);
}

// The first word of the ordering pair of (a, b).
int orderingOf(Frame& f, const Model& model, Element a, Element b, std::int32_t& value) {
  std::int32_t classWord = 0, relation = 0;
  std::array<std::int32_t, 2> ordering{};
  if (t3grtas(model, a, b, classWord, relation, ordering.data(), f.status)) return kFailed;
  value = ordering[0];
  return kGoOn;
}

// The classes whose ends the relation of their axes is asked for.
bool relatable(std::int32_t cls) {
  return oneOf(cls, {kPlanar, kCylindrical, kRevolute, kPrismatic});
}

}  // namespace

namespace records {

bool insertPairs(std::int32_t* pairs, std::int32_t& n, std::int32_t p, const std::int32_t* added,
                 std::int32_t m) {
  if (m < 0 || p < 0 || p > n || n + m > kMaxApplicablePairs) return false;
  std::copy_backward(pairs + 2 * p, pairs + 2 * n, pairs + 2 * (n + m));
  std::copy(added, added + 2 * m, pairs + 2 * p);
  n += m;
  return true;
}

}  // namespace records

// The applicable pairs of a feature classified by (FeatureClass, FeatureCase, FeatureCode,
// modifier), in order, with their ranks (12 words, 0 past the list). An input the table does
// not name is refused with 18138, n and the pairs unwritten.
int gt3rtt(const std::int32_t& featureClass, const std::int32_t& featureCase,
           const std::int32_t& featureCode, const std::int32_t& modifier, std::int32_t& n,
           std::int32_t* pairs, std::int32_t* ranks, std::int32_t& err) {
  return applicable(spec("gt3rtt"), {featureClass, featureCase, featureCode, modifier}, nullptr, n,
                    pairs, ranks, err);
}

// gt3rtt with the variant rules of the refined classification (association word, other code,
// count word, two size flags, variant code).
int gt3rt1(const std::int32_t& featureClass, const std::int32_t& featureCase,
           const std::int32_t& featureCode, const std::int32_t& modifier,
           const std::int32_t& association, const std::int32_t& otherCode,
           const std::int32_t& countWord, const std::int32_t* sizeFlags,
           const std::int32_t& variant, std::int32_t& n, std::int32_t* pairs, std::int32_t* ranks,
           std::int32_t& err) {
  const Refinement r{association, otherCode, countWord, sizeFlags[0], sizeFlags[1], variant};
  return applicable(spec("gt3rt1"), {featureClass, featureCase, featureCode, modifier}, &r, n,
                    pairs, ranks, err);
}

// The rank of pair (type, subtype) for a tolerance or feature: of its first occurrence in the
// table's list for the element's classification, 0 when the list does not hold it. Every
// failure passes its code on.
int gt3xst(const std::int32_t& model, const std::int32_t& element, const std::int32_t& type,
           const std::int32_t& subtype, std::int32_t& rank, std::int32_t& err) {
  Frame f(spec("gt3xst"), err);
  rank = 0;
  Classification c;
  if (records::classify(f, model, element, c)) return f.fail();
  std::int32_t modifier = 0, work = 0, caseOut = 0;
  if (t3grsct(model, element, c.featureCase, modifier, work, caseOut, f.status)) return f.fail();
  if (caseOut != 0) c.featureCase = caseOut;
  std::int32_t n = 0;
  std::array<std::int32_t, 2 * kMaxApplicablePairs> pairs{};
  std::array<std::int32_t, kMaxApplicablePairs> ranks{};
  if (gt3rtt(c.featureClass, c.featureCase, c.featureCode, modifier, n, pairs.data(), ranks.data(),
             f.status))
    return f.fail();
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    if (pairs[2 * i] == type && pairs[2 * i + 1] == subtype) {
      rank = ranks[i];
      break;
    }
  return f.done();
}

// The pairs applicable to an association record (the caller's array holds 12), from its
// refined classification; a pair of features classified with flag 1 gains the proposals of
// t3gxdlo and t3gxdli, one classified with flag 0 may lose its size pair (3,5). A proposal that
// would take the list past 12 pairs fails with 18100, the list as it was before it.
int gt3qtt(const std::int32_t& model, const std::int32_t& record, std::int32_t& n,
           std::int32_t* pairs, std::int32_t& err) {
  Frame f(spec("gt3qtt"), err);
  n = 0;
  Classification c;
  if (records::classifyCounted(f, model, record, c)) return f.fail();
  std::int32_t modifier = 0, association = 0, otherCode = 0, caseOut = 0, variant = 0;
  std::array<std::int32_t, 2> sizeFlags{};
  if (t3grsc1(model, record, c.featureCase, modifier, association, otherCode, caseOut,
              sizeFlags.data(), variant, f.status))
    return f.fail();
  const bool oneSize = sizeFlags[0] == 1 || sizeFlags[1] == 1;
  const bool bothSizes = sizeFlags[0] == 1 && sizeFlags[1] == 1;
  if ((c.featureCode == 253 && oneSize) || bothSizes) {
    // A nominal size above the model's second tolerance counts as one size.
    const std::int32_t mode = 1, word1 = 0, word2 = 0;
    std::int32_t word = 0;
    std::array<double, 2> sizes{};
    if (t3gxdim(model, mode, &record, word1, word2, word, sizes.data(), f.status)) return f.fail();
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    if (girtol(model, t1, t2, t3, t4, t5, f.status)) return f.fail();
    if (t2 < sizes[0]) c.count = 1;
  }
  if (caseOut != 0) c.featureCase = caseOut;
  std::array<std::int32_t, kMaxApplicablePairs> ranks{};
  if (gt3rt1(c.featureClass, c.featureCase, c.featureCode, modifier, association, otherCode,
             c.count, sizeFlags.data(), variant, n, pairs, ranks.data(), f.status))
    return f.fail();
  if (c.featureCase != kCasePair) return f.done();
  if (c.flag == 0) {
    if (dropSizeOnComponent(f, model, record, pairs, n)) return f.fail();
    return f.done();
  }
  if (c.flag != 1) return f.done();
  bool fits = true;
  if (lastType4(pairs, n, {1, 2, 3}) == 0)
    if (const std::int32_t p = lastType4(pairs, n, {4, 5, 6}); p != 0) {
      if (insertProposal(f, &t3gxdlo, model, record, p, pairs, n, fits)) return f.fail();
      if (!fits) return f.raise(code::kInternal);
    }
  if (lastType4(pairs, n, {5, 6}) == 0)
    if (const std::int32_t p = lastType4(pairs, n, {4}); p != 0) {
      if (insertProposal(f, &t3gxdli, model, record, p, pairs, n, fits)) return f.fail();
      if (!fits) return f.raise(code::kInternal);
    }
  return f.done();
}

// The pair a TTR1 link of two features proposes from the ordering of its ends: (4,3) with rank
// 2, made (4,2) or (4,1) by the RelationCode of their axes; count 0 when it proposes none (no
// link, ends that do not qualify, no ordering).
int t3gxdlo(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t* pairs, std::int32_t& rank, std::int32_t& err) {
  Frame f(spec("t3gxdlo"), err);
  LinkEnds ends;
  if (openProposal(f, model, element, count, ends)) return f.fail();
  if (!ends.go) return f.done();
  const Element a = ends.a, b = ends.b;
  const std::int32_t kindB = ends.kindB;
  bool ordered = false;
  if (oneOf(kindB, {kind::kSing, kind::kTtrs, kind::kTtr2})) {
    std::int32_t value = 0;
    if (orderingOf(f, model, a, b, value)) return f.fail();
    ordered = value > 0;
  } else if (kindB == kind::kTtr1) {
    // B is itself a link: A against B's second end, and against B.
    std::array<Element, 2> ofB{};
    if (records::firstPointed(f, model, b, ofB)) return f.fail();
    std::int32_t viaEnd = 0, direct = 0;
    if (orderingOf(f, model, a, ofB[1], viaEnd) || orderingOf(f, model, a, b, direct))
      return f.fail();
    ordered = viaEnd < direct;
  }
  if (!ordered) return f.done();
  count = 1;
  pairs[0] = kTypeLocation;
  pairs[1] = 3;
  rank = 2;

  End ea, eb;
  if (classify(f, model, a, ea)) return f.fail();
  if (!relatable(ea.featureClass)) return f.done();
  if (classify(f, model, b, eb)) return f.fail();
  if (!relatable(eb.featureClass)) return f.done();
  if (ea.featureClass == eb.featureClass && !ea.qualifies && !eb.qualifies &&
      eb.featureClass != kPrismatic)
    return f.done();

  Geometry ga, gb;
  if (geometryOf(f, model, a, ga) || geometryOf(f, model, b, gb)) return f.fail();
  const std::int32_t givenA = ga.kind;
  if (ga.kind == kRevolute) ga.passAs(kCylindrical, 3);
  else if (ga.kind == kPrismatic && ea.qualifies) ga.passAs(kPlanar, 2);
  else if (ga.kind == kPrismatic) ga.passAs(kCylindrical, 1);
  bool noSubtype1 = false, noSubtype2 = false;
  if (gb.kind == kRevolute) {
    gb.passAs(kCylindrical, 3);
  } else if (gb.kind == kPrismatic && eb.qualifies) {
    gb.passAs(kPlanar, 2);
  } else if (gb.kind == kPrismatic) {
    gb.passAs(kCylindrical, 1);
    noSubtype1 = givenA == kPlanar;
    noSubtype2 = givenA == kCylindrical || givenA == kRevolute;
  }
  std::int32_t relation = 0;
  if (relationOf(f, model, ga, gb, relation)) return f.fail();
  if (oneOf(relation, {223, 233, 333, 335}) && !noSubtype2) pairs[1] = 2;
  else if (oneOf(relation, {221, 222, 231, 232, 331, 332}) && !noSubtype1) pairs[1] = 1;
  return f.done();
}

// The pair a TTR1 link of two features proposes from the relation of their axes: (4,6) for
// RelationCode 221 or 231, (4,5) for 331, with rank 1; count 0 otherwise.
int t3gxdli(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t* pairs, std::int32_t& rank, std::int32_t& err) {
  Frame f(spec("t3gxdli"), err);
  LinkEnds ends;
  if (openProposal(f, model, element, count, ends)) return f.fail();
  if (!ends.go) return f.done();
  const Element a = ends.a;
  Element b = ends.b;
  End ea, eb;
  if (classify(f, model, a, ea)) return f.fail();
  const std::int32_t cA = ea.featureClass;
  if (!(oneOf(cA, {kPlanar, kCylindrical, kRevolute}) || (cA == kPrismatic && ea.qualifies)))
    return f.done();
  if (classify(f, model, b, eb)) return f.fail();
  // A pair of flag 2 and code 221 that is not two-sided stands for item 1 of its PointedSet; its
  // own classification stays in force.
  bool replaced = false;
  if (eb.featureCase == kCasePair && eb.flag == 2 && eb.count != kTwoSided &&
      eb.featureCode == 221 && cA != kPrismatic) {
    std::array<Element, 1> ofB{};
    if (records::firstPointed(f, model, b, ofB)) return f.fail();
    b = ofB[0];
    replaced = true;
  }
  const std::int32_t cB = eb.featureClass;
  if (!(oneOf(cB, {kCylindrical, kRevolute}) || (cB == kPrismatic && eb.qualifies) ||
        (cB == kPlanar && (ea.qualifies || replaced))))
    return f.done();

  Geometry ga, gb;
  if (geometryOf(f, model, a, ga) || geometryOf(f, model, b, gb)) return f.fail();
  for (auto [g, qualifies] : {std::pair{&ga, ea.qualifies}, std::pair{&gb, eb.qualifies}}) {
    if (g->kind == kRevolute) g->passAs(kCylindrical, 3);
    else if (qualifies) g->passAs(kPlanar, 2);
  }
  std::int32_t relation = 0;
  if (relationOf(f, model, ga, gb, relation)) return f.fail();
  std::int32_t subtype = 0;
  if (relation == 221 || relation == 231) subtype = 6;
  else if (relation == 331) subtype = 5;
  if (subtype == 0) return f.done();
  count = 1;
  pairs[0] = kTypeLocation;
  pairs[1] = subtype;
  rank = 1;
  return f.done();
}

}  // namespace gdt
