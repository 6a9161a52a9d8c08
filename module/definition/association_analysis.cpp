// Association analysis: which surface associations of a set a selection of surfaces designates
// (gt3ass), what can still be offered on one association (gt3asa), whether the underlying
// elements of a selection are distinct (gt3vun), and the elements related to an association
// (t3grpp). None of them writes to the model.
#include <array>
#include <cstdint>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/applicable_tolerances.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using records::kMaxApplicablePairs;

// SideCodes.
constexpr std::int32_t kSideNone = 0, kSide1 = 1, kSide2 = 2, kBothSides = 3;
constexpr std::int32_t kMixedSides = 100;  // gt3asa: a selection over surfaces of both codes

constexpr std::int32_t kCaseOne = 1, kCasePair = 2;  // FeatureCases that shape the sides
constexpr std::int32_t kAllKinds = 0;                // gt3sss: every tolerancing element
constexpr std::int32_t kSurfacesKey = 0;             // gt3rcs: the surfaces of an element
constexpr std::int32_t kPartsKey = 1;                // gt3rcs: the parts of an association
constexpr std::int32_t kPointingAtAny = 0;           // gt3rsp selector

// A picked surface of a SurfaceSelection: the surface, the side it was picked for, and a third
// word that is the host's.
struct Pick {
  Element surface = 0;
  std::int32_t side = 0;
  std::int32_t hostWord = 0;
};
static_assert(sizeof(Pick) == 12);

// gt3ass's match record of a found association.
struct MatchRecord {
  std::int32_t side = 0;       // the SideCode of the selection on it
  std::int32_t sideValue = 0;  // of the tolerance that made it match
  std::int32_t featureCase = 0;
  Element first = 0, second = 0;  // its side elements (case 2 only)
};
static_assert(sizeof(MatchRecord) == 20);

// A list of element identifiers with its count, read through one view.
struct Ids {
  Handle h = 0;
  std::int32_t n = 0;
  Items<Element> items{h};
  Ids() = default;
  Ids(const Ids&) = delete;
  Ids& operator=(const Ids&) = delete;
};

// A new empty list, held.
int makeList(Frame& f, Ids& list) {
  list.n = 0;
  return records::newStack(f, list.items);
}

// A list a sibling service makes (handle 0 when empty), held and checked.
template <class Call>
int takeList(Frame& f, Ids& list, Call call) {
  if (records::heldList(f, list.h, call)) return kFailed;
  if (list.h == 0) list.n = 0;
  return list.items.receive(f.status);
}

// The classification words of an association and the modifier key of its table rows.
struct Keys : Classification {
  std::int32_t modifier = 0;
};

// gt3rcl's words alone.
int classifyPlain(Frame& f, const Model& model, Element e, Keys& k) {
  k = {};
  return records::classify(f, model, e, k);
}

// gt3rcl's words with the modifier word of t3grsct and its replacement case.
int classify(Frame& f, const Model& model, Element e, Keys& k) {
  if (classifyPlain(f, model, e, k)) return kFailed;
  std::int32_t work = 0, caseOut = 0;
  if (t3grsct(model, e, k.featureCase, k.modifier, work, caseOut, f.status)) return kFailed;
  if (caseOut != 0) k.featureCase = caseOut;
  return kGoOn;
}

// The rows of the applicable-tolerance table for four keys: (type, subtype) and side value.
struct Rows {
  std::int32_t n = 0;
  std::array<std::int32_t, 2 * kMaxApplicablePairs> pairs{};
  std::array<std::int32_t, kMaxApplicablePairs> sides{};

  // Position (from 1) of the first row of the pair, 0 when none.
  [[nodiscard]] std::int32_t find(std::int32_t type, std::int32_t subtype) const {
    for (std::int32_t i = 0; i < n && i < kMaxApplicablePairs; ++i)
      if (pairs[static_cast<std::size_t>(2 * i)] == type &&
          pairs[static_cast<std::size_t>(2 * i + 1)] == subtype)
        return i + 1;
    return 0;
  }
  [[nodiscard]] std::int32_t sideValue(std::int32_t type, std::int32_t subtype) const {
    const std::int32_t i = find(type, subtype);
    return i == 0 ? 0 : sides[static_cast<std::size_t>(i - 1)];
  }
};

int readRows(Frame& f, const Keys& k, Rows& rows) {
  rows = {};
  if (gt3rtt(k.featureClass, k.featureCase, k.featureCode, k.modifier, rows.n, rows.pairs.data(),
             rows.sides.data(), f.status))
    return kFailed;
  if (rows.n < 0 || rows.n > kMaxApplicablePairs) rows.n = 0;
  return kGoOn;
}

// A type-3 subtype-1 record whose first integer is 1.
bool firstIntegerOne(const records::WholeRecord& r) {
  return r.type == 3 && r.subtype == 1 && r.nInt >= 1 && r.ints[0] == 1;
}

// The selection item whose surface is `e`: its position (0 = none) and its SideCode.
int findPick(Frame& f, Handle& selection, Items<Pick>& picks, Element e, std::int32_t& at,
             std::int32_t& side) {
  at = 0;
  side = 0;
  if (selection == 0 || e == 0) return kGoOn;
  if (asguss(selection, e, at, f.status)) return kFailed;
  if (at == 0) return kGoOn;
  Pick p;
  if (picks.read(at, p, f.status)) return kFailed;
  side = p.side;
  return kGoOn;
}

// ---- gt3ass ------------------------------------------------------------------------------------

// One side of an association under examination.
struct Side {
  Element element = 0;  // the side element (case 2)
  Ids surfaces;         // components under key 0 (not for case 1)
  Element only = 0;     // case 1: the one surface
  bool single = false;  // case 1
  Ids hits;             // positions of the selection items its surfaces hit
  std::int32_t code = 0;

  [[nodiscard]] std::int32_t count() const { return single ? (only != 0 ? 1 : 0) : surfaces.n; }
};

class Analysis {
 public:
  Analysis(Frame& f, Model model, Handle selection) : f_(f), model_(model), selection_(selection) {}

  int run(Element set) {
    f_.step(20);
    if (picks_.receive(f_.status)) return kFailed;
    if (selection_ != 0) {
      std::int32_t size = 0;
      if (gusinf(selection_, size, n_, f_.status)) return kFailed;
    }
    if (n_ > 0) {
      if (makeList(f_, used_)) return kFailed;
      const Element none = 0;
      for (std::int32_t i = 1; i <= n_; ++i)
        if (used_.items.push(none, used_.n, f_.status)) return kFailed;
    }
    f_.step(30);
    if (makeList(f_, found_) || makeList(f_, info_)) return kFailed;
    if (records::newStack(f_, records_)) return kFailed;
    for (Element cursor = 0;;) {
      f_.step(30);
      Element a = 0;
      std::int32_t done = 0;
      if (gt3sss(model_, set, kAllKinds, cursor, a, done, f_.status)) return kFailed;
      if (done != 0 || a == 0) break;
      cursor = a;
      if (examine(a)) return kFailed;
    }
    f_.step(350);
    if (found_.n == 0 && (f_.release(found_.h) || f_.release(info_.h))) return kFailed;
    if (leftovers()) return kFailed;
    if (!notUnique_ && countRoots()) return kFailed;
    return f_.release(recordsHandle_);
  }

  Ids found_, info_, leftover_;
  bool notUnique_ = false, partial_ = false;

 private:
  int sidesOf(Element a, const Keys& k, std::array<Side, 2>& sides, std::int32_t& nSides) {
    nSides = 1;
    if (k.featureCase == kCasePair) {
      f_.step(40);
      Ids pointed;
      std::int32_t word = 0;
      if (takeList(f_, pointed,
                   [&] { return gt3rps(model_, a, word, pointed.n, pointed.h, f_.status); }))
        return kFailed;
      if (pointed.n != 2) return f_.raise(code::kInternal);
      for (std::int32_t i = 1; i <= 2; ++i)
        if (pointed.items.read(i, sides[static_cast<std::size_t>(i - 1)].element, f_.status))
          return kFailed;
      if (f_.release(pointed.h)) return kFailed;
      f_.step(45);
      nSides = 2;
      for (Side& s : sides) {
        if (takeList(f_, s.surfaces, [&] {
              return gt3rcs(model_, s.element, kSurfacesKey, s.surfaces.n, s.surfaces.h, f_.status);
            }))
          return kFailed;
      }
      return kGoOn;
    }
    Side& s = sides[0];
    if (k.featureCase == kCaseOne) {
      f_.step(40);
      std::array<Element, 1> first{};
      if (records::firstPointed(f_, model_, a, first)) return kFailed;
      s.single = true;
      s.only = first[0];
      return kGoOn;
    }
    f_.step(60);
    return takeList(f_, s.surfaces, [&] {
      return gt3rcs(model_, a, kSurfacesKey, s.surfaces.n, s.surfaces.h, f_.status);
    });
  }

  // The hits of one side's surfaces on the selection, and its code; its surfaces released.
  int hitsOf(Side& s) {
    f_.step(70);
    if (makeList(f_, s.hits)) return kFailed;
    for (std::int32_t i = 1; i <= s.count(); ++i) {
      f_.step(80);
      Element surface = s.only;
      if (!s.single && s.surfaces.items.read(i, surface, f_.status)) return kFailed;
      std::int32_t at = 0, side = 0;
      if (findPick(f_, selection_, picks_, surface, at, side)) return kFailed;
      if (at == 0) continue;
      f_.step(100);
      if (s.hits.items.push(at, s.hits.n, f_.status)) return kFailed;
      if (s.code == 0) s.code = side;
      else if (side != s.code) s.code = kBothSides;
    }
    f_.step(110);
    return f_.release(s.surfaces.h);
  }

  int examine(Element a) {
    f_.step(35);
    Keys k;
    if (classify(f_, model_, a, k)) return kFailed;
    std::array<Side, 2> sides;
    std::int32_t nSides = 1;
    if (sidesOf(a, k, sides, nSides)) return kFailed;
    for (std::int32_t i = 0; i < nSides; ++i)
      if (hitsOf(sides[static_cast<std::size_t>(i)])) return kFailed;
    const Side& s1 = sides[0];
    const Side& s2 = sides[1];
    bool accepted = false;
    std::int32_t d = s1.code;
    if (nSides == 2) {
      accepted = s1.hits.n >= 1 && s2.hits.n >= 1 &&
                 !(s1.hits.n == 1 && s2.hits.n == 1 && s1.code != s2.code);
      if (s1.hits.n == 1) d = s1.code;
      else if (s2.hits.n == 1) d = s2.code;
      else d = s1.code == s2.code ? s1.code : kBothSides;
    } else {
      accepted = (s1.hits.n == 1 && s1.count() == 1) || s1.hits.n >= 2;
    }
    if (accepted && judge(a, k, sides, nSides, d)) return kFailed;
    for (Side& s : sides)
      if (f_.release(s.hits.h)) return kFailed;
    return kGoOn;
  }

  // Whether an accepted association is relevant, and its entry in the found list.
  int judge(Element a, const Keys& k, std::array<Side, 2>& sides, std::int32_t nSides,
            std::int32_t d) {
    f_.step(260);
    Rows rows;
    if (readRows(f_, k, rows)) return kFailed;
    bool matched = false, relevant = false, seen1 = false, seen2 = false;
    std::int32_t sv = 0;
    for (Element current = 0;;) {
      f_.step(270);
      Element t = 0;
      std::int32_t end = 0;
      if (gt3sts(model_, a, current, t, end, f_.status)) return kFailed;
      if (end != 0 || t == 0) break;
      current = t;
      records::WholeRecord r;
      if (r.read(model_, t, f_.status)) return kFailed;
      f_.step(280);
      std::int32_t v = rows.sideValue(r.type, r.subtype);
      if (n_ == 1 && d == kSide1 && firstIntegerOne(r)) v = kSide1;
      if (k.featureCase == kCaseOne && r.type == 1 &&
          (r.subtype == 1 || r.subtype == 11 || r.subtype == 12 || r.subtype == 13))
        v = kBothSides;
      if (v == kSideNone) continue;
      if (v == kSide1) seen1 = true;
      if (v == kSide2) seen2 = true;
      const bool matches = v == d || (v == kBothSides && (d == kSide1 || d == kSide2)) ||
                           (d == kBothSides && v == kSide2 && seen1) ||
                           (d == kBothSides && v == kSide1 && seen2);
      if (matches || (d == kBothSides && (v == kSide1 || v == kSide2))) {
        relevant = true;
        sv = v;
      }
      if (matches) {
        matched = true;
        break;
      }
    }
    if (!relevant) return kGoOn;
    const MatchRecord mine{d, sv, k.featureCase, nSides == 2 ? sides[0].element : 0,
                           nSides == 2 ? sides[1].element : 0};
    std::int32_t replaces = 0;
    if (k.featureCase == kCasePair && d == kSide2) {
      std::int32_t at = 0;
      if (sv == kBothSides) {
        if (findRecord(mine, kSide2, at)) return kFailed;
        if (at != 0) return kGoOn;  // a side-2 match on the same sides is preferred
      }
      f_.step(300);
      if (sv == kSide2) {
        if (findRecord(mine, kBothSides, replaces)) return kFailed;
      }
    }
    f_.step(305);
    const std::int32_t infoWord = matched ? 0 : 1;
    if (replaces != 0) {
      if (found_.items.overwrite(replaces, a, f_.status) ||
          records_.overwrite(replaces, mine, f_.status))
        return kFailed;
      f_.step(310);
      if (info_.items.overwrite(replaces, infoWord, f_.status)) return kFailed;
    } else {
      std::int32_t nRecords = 0;
      if (found_.items.push(a, found_.n, f_.status) || records_.push(mine, nRecords, f_.status))
        return kFailed;
      f_.step(310);
      if (info_.items.push(infoWord, info_.n, f_.status)) return kFailed;
    }
    if (!matched) partial_ = true;
    f_.step(330);
    const Element one = 1;
    for (std::int32_t s = 0; s < nSides; ++s) {
      Side& side = sides[static_cast<std::size_t>(s)];
      for (std::int32_t i = 1; i <= side.hits.n; ++i) {
        std::int32_t at = 0;
        if (side.hits.items.read(i, at, f_.status)) return kFailed;
        if (used_.items.overwrite(at, one, f_.status)) return kFailed;
      }
    }
    return kGoOn;
  }

  // The first match record (d 2, side value sv, case 2) on the same side elements as `mine`, in
  // either order: its position, 0 when none.
  int findRecord(const MatchRecord& mine, std::int32_t sv, std::int32_t& at) {
    at = 0;
    for (std::int32_t i = 1; i <= found_.n; ++i) {
      MatchRecord r;
      if (records_.read(i, r, f_.status)) return kFailed;
      const bool same = (r.first == mine.first && r.second == mine.second) ||
                        (r.first == mine.second && r.second == mine.first);
      if (r.side == kSide2 && r.sideValue == sv && r.featureCase == kCasePair && same) {
        at = i;
        return kGoOn;
      }
    }
    return kGoOn;
  }

  int leftovers() {
    f_.step(400);
    if (makeList(f_, leftover_)) return kFailed;
    for (std::int32_t i = 1; i <= n_; ++i) {
      Element flag = 0;
      if (used_.items.read(i, flag, f_.status)) return kFailed;
      if (flag != 0) continue;
      Pick p;
      if (picks_.read(i, p, f_.status)) return kFailed;
      if (leftover_.items.push(p.surface, leftover_.n, f_.status)) return kFailed;
    }
    f_.step(420);
    if (f_.release(used_.h)) return kFailed;
    if (leftover_.n > 0) {
      notUnique_ = true;
      return kGoOn;
    }
    return f_.release(leftover_.h);
  }

  // The found associations that nothing else found is related to: exactly one, or not unique.
  int countRoots() {
    f_.step(500);
    std::int32_t roots = 0;
    for (std::int32_t i = 1; i <= found_.n; ++i) {
      f_.step(500);
      Element a = 0;
      MatchRecord r;
      if (found_.items.read(i, a, f_.status) || records_.read(i, r, f_.status)) return kFailed;
      f_.step(520);
      Handle related = 0;
      Element parent = 0;
      const bool failed = t3grpp(model_, a, r.side, related, parent, f_.status) != kGoOn;
      f_.holdStack(related);
      if (failed) return kFailed;
      f_.step(500);
      Handle common = 0;
      if (related != 0) {
        const bool crossed = asgusx(related, found_.h, common, f_.status) != kGoOn;
        f_.holdStack(common);
        if (crossed) return kFailed;
      }
      if (common == 0) ++roots;
      if (f_.release(common) || f_.release(related)) return kFailed;
    }
    if (roots != 1) notUnique_ = true;
    return kGoOn;
  }

  Frame& f_;
  Model model_;
  Handle selection_;
  Items<Pick> picks_{selection_};
  std::int32_t n_ = 0;
  Ids used_;
  Handle recordsHandle_ = 0;
  Items<MatchRecord> records_{recordsHandle_};
};

// ---- gt3vun ------------------------------------------------------------------------------------

constexpr std::int32_t kSingSubtype = 1;

bool withoutEdges(std::int32_t t) {
  return t == type::kPoint || t == type::kPlane || t == type::kSurface || t == type::kFace ||
         t == type::kTopology || t == type::kSolidFace;
}

class Distinct {
 public:
  Distinct(Frame& f, Model model) : f_(f), model_(model) {}

  int run(Handle selection, std::int32_t& verdict) {
    verdict = 1;
    Ids picked;
    picked.h = selection;
    if (picked.items.receive(f_.status)) return kFailed;
    if (selection != 0) {
      std::int32_t size = 0;
      if (gusinf(selection, size, picked.n, f_.status)) return kFailed;
    }
    if (makeList(f_, a_) || makeList(f_, b_)) return kFailed;
    for (std::int32_t i = 1; i <= picked.n; ++i) {
      Element e = 0;
      if (picked.items.read(i, e, f_.status)) return kFailed;
      if (e != 0 && resolve(e)) return kFailed;
    }
    const std::int32_t nA = a_.n;
    if (c_.h != 0) {
      if (asgusc(c_.h, a_.h, f_.status)) return kFailed;
      a_.n += c_.n;
      if (f_.release(c_.h)) return kFailed;
    }
    for (std::int32_t i = 1; i <= nA && verdict != 0; ++i) {
      Element x = 0;
      if (a_.items.read(i, x, f_.status)) return kFailed;
      for (std::int32_t j = i + 1; j <= a_.n; ++j) {
        Element y = 0;
        if (a_.items.read(j, y, f_.status)) return kFailed;
        if (y != x) continue;
        verdict = j <= nA ? 0 : -1;
        break;
      }
    }
    for (std::int32_t i = 1; i <= b_.n && verdict != 0; ++i) {
      Element face = 0, base = 0;
      std::int32_t word = 0, at = 0;
      if (b_.items.read(i, face, f_.status)) return kFailed;
      if (girbas(model_, face, base, word, f_.status)) return kFailed;
      if (base == 0) continue;
      if (asguss(a_.h, base, at, f_.status)) return kFailed;
      if (at != 0) verdict = 0;
    }
    if (f_.release(a_.h) || f_.release(b_.h)) return kFailed;
    return kGoOn;
  }

 private:
  int typeOf(Element e, std::int32_t& type, std::int32_t& subtype) {
    std::int32_t temporary = 0;
    return girtps(model_, e, type, subtype, temporary, f_.status);
  }

  int resolve(Element e) {
    std::int32_t flag = 0;
    Element working = 0, key = 0, temporary = 0;
    const bool failed = t3geskd(model_, e, flag, working, key, temporary, f_.status) != kGoOn;
    f_.holdTemporary(model_, temporary);
    if (failed || f_.releaseTemporary(temporary)) return kFailed;
    const Element w = flag == 1 ? working : e;
    std::int32_t type = 0, subtype = 0;
    if (typeOf(w, type, subtype)) return kFailed;
    if (!type::isTolerancing(type)) return examine(e, type);
    Ids parts;
    if (subtype != kSingSubtype && takeList(f_, parts, [&] {
          return gt3rcs(model_, e, kPartsKey, parts.n, parts.h, f_.status);
        }))
      return kFailed;
    Ids joined;
    if (makeList(f_, joined)) return kFailed;
    const std::int32_t nParts = subtype == kSingSubtype ? 1 : parts.n;
    for (std::int32_t i = 1; i <= nParts; ++i) {
      Element part = e;
      if (subtype != kSingSubtype && parts.items.read(i, part, f_.status)) return kFailed;
      if (append(part, joined)) return kFailed;
    }
    if (f_.release(parts.h)) return kFailed;
    for (std::int32_t i = 1; i <= joined.n; ++i) {
      Element x = 0;
      std::int32_t t = 0, s = 0;
      if (joined.items.read(i, x, f_.status) || typeOf(x, t, s) || examine(x, t)) return kFailed;
    }
    return f_.release(joined.h);
  }

  // The elements of one part appended to the joined list.
  int append(Element part, Ids& joined) {
    std::int32_t isAssociation = 0;
    if (gt3xsa(model_, part, isAssociation, f_.status)) return kFailed;
    Ids list;
    if (isAssociation == 1) {
      std::int32_t scratch = 0;
      if (takeList(f_, list, [&] {
            const std::int32_t zero = 0;
            return gt3weg(model_, part, zero, zero, list.h, scratch, f_.status);
          }))
        return kFailed;
    } else if (takeList(f_, list, [&] {
                 return gt3rcs(model_, part, kSurfacesKey, list.n, list.h, f_.status);
               })) {
      return kFailed;
    }
    if (list.h != 0) {
      std::int32_t size = 0, count = 0;
      if (gusinf(list.h, size, count, f_.status)) return kFailed;
      if (asgusc(list.h, joined.h, f_.status)) return f_.raise(code::kInternal);
      joined.n += count;
    }
    return f_.release(list.h);
  }

  int examine(Element x, std::int32_t t) {
    if (t == type::kSkin) {
      Handle faces = 0, second = 0, third = 0;
      if (host::heldSkinStacks(f_, model_, x, faces, second, third)) return kFailed;
      if (faces != 0) {
        std::int32_t size = 0, count = 0;
        if (gusinf(faces, size, count, f_.status)) return kFailed;
        if (asgusc(faces, a_.h, f_.status) || asgusc(faces, b_.h, f_.status)) return kFailed;
        a_.n += count;
        b_.n += count;
      }
      return f_.release(faces) || f_.release(second) || f_.release(third) ? kFailed : kGoOn;
    }
    if (a_.items.push(x, a_.n, f_.status)) return kFailed;
    if (!withoutEdges(t)) {
      std::int32_t flag = 0;
      Element e1 = 0, e2 = 0;
      if (t3gqedg(model_, x, flag, e1, e2, f_.status)) return kFailed;
      if (flag != 0)
        for (const Element edge : {e1, e2}) {
          if (edge == 0) continue;
          if (c_.h == 0 && makeList(f_, c_)) return kFailed;
          if (asgusp(c_.h, edge, c_.n, f_.status)) return kFailed;
        }
    }
    if (t == type::kFace && b_.items.push(x, b_.n, f_.status)) return kFailed;
    return kGoOn;
  }

  Frame& f_;
  Model model_;
  Ids a_, b_, c_;
};

// ---- gt3asa ------------------------------------------------------------------------------------

// What gt3asa works out on one association: the sides its selections designate (s1, s2), the
// tolerances on it that fit none of them and the table's pairs it offers for the others. Each
// step answers kGoOn or kFailed (the code in the status word).
struct Offer {
  Frame& f;
  const Model m;
  const Element a;
  std::int32_t s1 = 0, s2 = 0;
  std::int32_t lastItems = 0;  // items of the last selection with a handle

  // The SideCode selection h designates on the association's surfaces; `covering` false when
  // it does not pick every one of them.
  int sideOf(Ids& components, Handle h, std::int32_t& code, bool& covering) {
    code = 0;
    covering = false;
    if (h == 0) return kGoOn;
    Items<Pick> picks(h);
    if (picks.receive(f.status)) return kFailed;
    std::int32_t size = 0, nItems = 0;
    if (gusinf(h, size, nItems, f.status)) return kFailed;
    lastItems = nItems;
    covering = true;
    for (std::int32_t j = 1; j <= components.n; ++j) {
      Element c = 0;
      std::int32_t at = 0, side = 0;
      if (components.items.read(j, c, f.status)) return kFailed;
      if (findPick(f, h, picks, c, at, side)) return kFailed;
      if (at == 0) {
        covering = false;
        break;
      }
      if (code == 0) code = side;
      else if (side != code) code = kMixedSides;
    }
    if (nItems == 2 && code == kMixedSides) {
      covering = false;
      code = 0;
    }
    if (covering && code == kMixedSides) return pairSide(h, picks, code);
    return kGoOn;
  }

  // Surfaces picked on both sides of a pair whose two sides each point at one element: both
  // sides, unless the last of those elements is among the picks: then its side.
  int pairSide(Handle& h, Items<Pick>& picks, std::int32_t& code) {
    f.step(50);
    Ids pointed;
    std::int32_t word = 0;
    if (takeList(f, pointed, [&] { return gt3rps(m, a, word, pointed.n, pointed.h, f.status); }))
      return kFailed;
    if (pointed.n == 2) {
      Element e = 0;
      for (std::int32_t k = 1; k <= 2; ++k) {
        Element side = 0;
        if (pointed.items.read(k, side, f.status)) return kFailed;
        Ids inner;
        std::int32_t innerWord = 0;
        if (takeList(f, inner,
                     [&] { return gt3rps(m, side, innerWord, inner.n, inner.h, f.status); }))
          return kFailed;
        const bool qualifies = inner.n == 1 && innerWord == 0;
        if (qualifies && inner.items.read(1, e, f.status)) return kFailed;
        if (f.release(inner.h)) return kFailed;
        if (!qualifies) break;
      }
      code = kBothSides;  // unless e is among the picks: then its side
      std::int32_t at = 0, side = 0;
      if (findPick(f, h, picks, e, at, side)) return kFailed;
      if (at != 0) code = side;
    }
    return f.release(pointed.h);
  }

  // The side a covering selection designates, taken as s1 or s2.
  void designate(std::int32_t code) {
    if (code == kBothSides) {
      s1 = kSide1;
      s2 = kSide2;
    } else if (s1 == 0) {
      s1 = code;
    } else if (code != s1) {
      s2 = code;
    }
  }

  // The association's tolerances, in the order of its satellites, each handed to `take`.
  template <class Take>
  int tolerances(Take take) {
    for (Element current = 0;;) {
      Element t = 0;
      std::int32_t end = 0;
      if (gt3sts(m, a, current, t, end, f.status)) return kFailed;
      if (end != 0 || t == 0) return kGoOn;
      current = t;
      if (take(t)) return kFailed;
    }
  }

  // The tolerances that fit none of the designated sides into `others`, and which sides one
  // covers.
  int uncovered(const Rows& rows, std::int32_t* others, std::int32_t& nOthers, bool& covered1,
                bool& covered2) {
    return tolerances([&](Element t) {
      records::WholeRecord r;
      if (r.read(m, t, f.status)) return kFailed;
      std::int32_t sv = rows.sideValue(r.type, r.subtype);
      if (rows.find(r.type, r.subtype) != 0 && lastItems == 1 && (s1 == kSide1 || s2 == kSide1) &&
          firstIntegerOne(r))
        sv = kSide1;
      if (sv == kSideNone) return kGoOn;
      bool covers = false;
      if (sv == s1) covered1 = covers = true;
      if (sv == s2) covered2 = covers = true;
      if (!covers && sv == kBothSides) {
        if (s2 != 0) {
          covered1 = covered2 = covers = true;
        } else if (s1 == kSide1 || s1 == kSide2) {
          covered1 = covers = true;
        }
      }
      if (!covers) others[nOthers++] = t;
      return kGoOn;
    });
  }

  // The table's pairs for the sides no tolerance covers.
  void offer(const Rows& rows, bool covered1, bool covered2, std::int32_t* pairs,
             std::int32_t& nPairs) const {
    const auto offerSide = [&](std::int32_t value) {
      for (std::int32_t i = 0; i < rows.n; ++i) {
        if (rows.sides[static_cast<std::size_t>(i)] != value) continue;
        pairs[2 * nPairs] = rows.pairs[static_cast<std::size_t>(2 * i)];
        pairs[2 * nPairs + 1] = rows.pairs[static_cast<std::size_t>(2 * i + 1)];
        ++nPairs;
      }
    };
    if (!covered1 && s1 != 0) offerSide(s1);
    if (!covered2 && s2 != 0) offerSide(s2);
    if ((!covered1 && (s1 == kSide1 || s1 == kSide2)) ||
        (!covered2 && (s2 == kSide1 || s2 == kSide2)))
      offerSide(kBothSides);
  }
};

}  // namespace

// Which tolerancing elements of a set the selection designates: found list, match information
// (0 full, 1 partial), the surfaces no found association uses, whether the answer is not one
// association, and whether one matched only partially.
int gt3ass(const std::int32_t& model, const std::int32_t& set, const std::int32_t& selection,
           std::int32_t& count, std::int32_t& found, std::int32_t& matchInfo,
           std::int32_t& leftover, std::int32_t& notUnique, std::int32_t& partial,
           std::int32_t& err) {
  const Model m = model;  // read before the outputs, which may share them
  const Element s = set;
  const Handle picked = selection;
  Frame f(spec("gt3ass"), err);
  count = 0;
  found = matchInfo = leftover = 0;
  notUnique = partial = 0;
  f.step(10);
  if (f.selectPool()) return f.fail();
  Analysis a(f, m, picked);
  if (a.run(s)) return f.fail();
  count = a.found_.n;
  found = a.found_.h;
  f.handOver(found);
  matchInfo = a.info_.h;
  f.handOver(matchInfo);
  leftover = a.leftover_.h;
  f.handOver(leftover);
  notUnique = a.notUnique_ ? 1 : 0;
  partial = a.partial_ ? 1 : 0;
  return f.done();
}

// What can still be offered on one association for a list of selections: the side each one
// designates, the tolerances on it that fit none of the selected sides, and the table's pairs
// for the sides not yet covered. The caller's arrays hold every satellite of the association and
// every row of its table.
int gt3asa(const std::int32_t& model, const std::int32_t& association,
           const std::int32_t& selections, std::int32_t& result, std::int32_t& nOthers,
           std::int32_t* others, std::int32_t& nPairs, std::int32_t* pairs, std::int32_t& sideList,
           std::int32_t& err) {
  const Model m = model;  // read before the outputs, which may share them
  const Element a = association;
  Handle given = selections;
  Frame f(spec("gt3asa"), err);
  result = nOthers = nPairs = sideList = 0;
  const auto failed = [&] {
    result = nOthers = nPairs = 0;
    return f.fail();
  };
  f.step(10);
  if (f.selectPool()) return failed();
  Ids components;
  if (takeList(f, components,
               [&] { return gt3rcs(m, a, kSurfacesKey, components.n, components.h, f.status); }))
    return failed();
  if (components.n == 0) {
    if (f.release(components.h)) return failed();
    return f.done();
  }

  // The side each selection designates.
  f.step(12);
  Ids sides;
  if (makeList(f, sides)) return failed();
  f.step(15);
  Items<Handle> list(given);
  std::int32_t nSelections = 0;
  if (list.receive(f.status)) return failed();
  if (given != 0) {
    std::int32_t size = 0;
    if (gusinf(given, size, nSelections, f.status)) return failed();
  }
  Offer o{f, m, a};
  for (std::int32_t i = 1; i <= nSelections; ++i) {
    f.step(20);
    Handle h = 0;
    if (list.read(i, h, f.status)) return failed();
    std::int32_t code = 0;
    bool covering = false;
    if (o.sideOf(components, h, code, covering)) return failed();
    if (covering) o.designate(code);
    f.step(20);
    if (sides.items.push(code, sides.n, f.status)) return failed();
  }
  f.step(30);
  if (f.release(components.h)) return failed();

  // No side designated: every tolerance on the association is another one.
  if (o.s1 == 0 && o.s2 == 0) {
    f.step(70);
    if (o.tolerances([&](Element t) {
          others[nOthers++] = t;
          return kGoOn;
        }))
      return failed();
    if (f.release(sides.h)) return failed();
    result = 2;
    return f.done();
  }

  // The tolerances that fit none of the sides, and the pairs for the sides none covers.
  f.step(30);
  Keys k;
  Rows rows;
  if (classify(f, m, a, k) || readRows(f, k, rows)) return failed();
  f.step(70);
  bool covered1 = false, covered2 = false;
  if (o.uncovered(rows, others, nOthers, covered1, covered2)) return failed();
  o.offer(rows, covered1, covered2, pairs, nPairs);
  if (nPairs > 0 || nOthers > 0) result = 1;
  sideList = sides.h;
  f.handOver(sideList);
  return f.done();
}

// Whether the underlying elements of a selection are distinct: 1 all distinct, 0 one occurs
// twice (a face and its own base surface too), -1 one coincides with a bounding edge of another.
int gt3vun(const std::int32_t& model, const std::int32_t& selection, std::int32_t& verdict,
           std::int32_t& err) {
  const Model m = model;  // read before the output, which may share them
  const Handle picked = selection;
  Frame f(spec("gt3vun"), err);
  verdict = 1;
  if (f.selectPool()) return f.fail();
  Distinct d(f, m);
  std::int32_t answer = 1;
  if (d.run(picked, answer)) return f.fail();
  verdict = answer;
  return f.done();
}

// The elements related to an association for a SideCode mode: the two-sided association it is a
// side of (its parent, then the only related element), or the tolerancing elements that use it.
int t3grpp(const std::int32_t& model, const std::int32_t& association, const std::int32_t& mode,
           std::int32_t& related, std::int32_t& parent, std::int32_t& err) {
  const Model m = model;  // read before the outputs, which may share them
  const Element a = association;
  const std::int32_t md = mode;
  Frame f(spec("t3grpp"), err);
  related = parent = 0;
  f.step(5);
  Ids out;
  if (makeList(f, out)) return f.fail();
  related = out.h;
  f.handOver(related);
  Keys k;
  if (classifyPlain(f, m, a, k)) return f.fail();
  const bool sided = k.flag == 1 && (k.work == 2 || k.work == 3);
  const auto second = [&](Element e, Element& item) {
    std::array<Element, 2> items{};
    if (records::firstPointed(f, m, e, items)) return kFailed;  // 0 past the set's count
    item = items[1];
    return kGoOn;
  };
  if (sided || (k.flag == 1 && md == kSide2 && k.featureClass == 5)) {
    Element p = 0;
    if (second(a, p)) return f.fail();
    if (p != 0 && out.items.push(p, out.n, f.status)) return f.fail();
    parent = p;
  } else {
    bool done = false;
    if (k.flag == 1 && md == kSide2 && k.featureClass == 7) {
      Element p = 0;
      if (second(a, p)) return f.fail();
      Keys pk;
      if (p != 0) {
        if (classifyPlain(f, m, p, pk)) return f.fail();
        if (pk.featureClass == 6) {
          if (out.items.push(p, out.n, f.status)) return f.fail();
          parent = p;
          done = true;
        }
      }
    }
    if (!done) {
      f.step(50);
      Ids one, pointing;
      if (makeList(f, one)) return f.fail();
      if (one.items.push(a, one.n, f.status)) return f.fail();
      if (takeList(f, pointing, [&] {
            return gt3rsp(m, one.h, kPointingAtAny, pointing.n, pointing.h, f.status);
          }))
        return f.fail();
      if (f.release(one.h)) return f.fail();
      for (std::int32_t i = 1; i <= pointing.n; ++i) {
        f.step(60);
        Element r = 0;
        if (pointing.items.read(i, r, f.status)) return f.fail();
        Keys rk;
        if (classifyPlain(f, m, r, rk)) return f.fail();
        const bool sideOf =
            rk.flag == 1 &&
            ((rk.work == 2 || rk.work == 3) || (md == kSide2 && rk.featureClass == 5) ||
             (md == kSide2 && rk.featureClass == 7 && k.featureClass == 6));
        if (sideOf) {
          Element p = 0;
          if (second(r, p)) return f.fail();
          if (p == a) continue;
        }
        if (out.items.push(r, out.n, f.status)) return f.fail();
      }
      if (f.release(pointing.h)) return f.fail();
    }
  }
  if (out.n == 0 && f.release(related)) return f.fail();
  return f.done();
}

}  // namespace gdt
