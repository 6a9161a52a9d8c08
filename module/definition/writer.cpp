// The tolerance writer: a checked definition becomes a tolerance on its owner (gt3wts with its
// entries gt3wdt, gt3wbt, gt3wat and gt3wmt), and an existing tolerance takes new values
// (gt3mts).
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "definition/definition.hpp"
#include "definition/journal.hpp"
#include "definition/storage_rules.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

// The entries of the writer, as their particulars rows number them.
enum class Mode : std::int8_t {
  Create = 0,  // GT3WTS
  Paired = 1,  // GT3WDT: an empty record, links 88 and 89 with a partner
  Bt = 2,      // GT3WBT: links 109 with a partner, reuse through mark 109
  At = 3,      // GT3WAT: reuse through mark 108
  Plain = 4,   // GT3WMT: no representation steps
};

constexpr std::int32_t kAnswer28 = 28;
constexpr std::int32_t kComponentKey = 1;  // gt3rcs: an owner's components
constexpr std::int32_t kMaxCounterValues = 6;
constexpr std::int32_t kWalkByType = 1;  // gisetl: the elements of one host type
constexpr std::int32_t kAnySubtype = 0;
constexpr std::int32_t kSubtypeTarget111 = 111;  // the targets whose slots t3gqre2 reads

// The slots of one numbering: the 20 records of a type, the 50 targets of a subtype.
static_assert(kMaxTargets >= kMaxRecordsOfAType);
using Slots = std::bitset<kMaxTargets>;

constexpr TextIn kState{kStateRepoint};
constexpr TextIn kNoErase{kOptionNoErase};

constexpr bool isTarget(std::int32_t type, std::int32_t subtype) {
  return type == 1 && subtype >= 111 && subtype <= 113;
}
constexpr std::int32_t magnitude(std::int32_t x) { return x < 0 ? -x : x; }

// The writer's own kinds of write, taken back by Undo.
namespace wrote {
using namespace definition::wrote;
inline constexpr std::int32_t kCounters = kOwn;           // e: the owner, the counts as read
inline constexpr std::int32_t kAttached = kOwn + 1;       // e: owner, a: member (not attached)
inline constexpr std::int32_t kRepointedHost = kOwn + 2;  // e: holder, a: host link, b: old target
inline constexpr std::int32_t kSubstituted = kOwn + 4;    // e: owner, a: entry, b: old member
inline constexpr std::int32_t kUnlinked = kOwn + 5;       // e: owner, a: entry, b: old member
}  // namespace wrote

// What one call changes, with the means to take it back.
struct Undo {
  Frame& f;
  const Model& model;
  definition::Journal log;
  // The counters as read, and the second form's values.
  OwnerCounters counters;
  bool secondForm = false;
  std::array<double, kMaxCounterValues> values{};

  Undo(Frame& fr, const Model& m) : f(fr), model(m), log(fr, m) {}

  int writeCounters(const Element& owner, const std::array<std::int32_t, 7>& counts,
                    std::int32_t& st) {
    if (!secondForm)
      return t3gmads(model, owner, counters.classWord, counters.relation, counters.detail.data(),
                     counts.data(), st);
    return t3gmad1(model, owner, counters.classWord, counters.relation, counters.detail.data(),
                   values.data(), counts.data(), st);
  }

  int takeBack(const definition::JournalEntry& x, std::int32_t& st) {
    const Element e = x[1];
    const std::int32_t a = x[2], b = x[3];
    switch (x[0]) {
      case wrote::kCounters: return writeCounters(e, counters.counts, st);
      case wrote::kAttached: return detach(e, a, st);
      case wrote::kRepointedHost: return gmlmod(model, e, a, kState, b, st);
      case wrote::kSubstituted: {
        Handle array = 0;
        if (gmarng(model, e, array, st)) return kFailed;
        return gmasub(model, array, a, b, st);
      }
      case wrote::kUnlinked: return reattach(e, a, b, st);
      default: return kFailed;
    }
  }

  // Removes `member` from the owner's LinkArray (nothing when it is not there).
  int detach(Element owner, Element member, std::int32_t& st) {
    std::int32_t count = 0;
    Text8 option;
    if (gmatlg(model, owner, member, count, option, st)) return kFailed;
    if (count == 0) return kGoOn;
    Handle array = 0;
    if (gmarng(model, owner, array, st)) return kFailed;
    for (std::int32_t i = 1; i <= count; ++i) {
      Element at = 0;
      if (gmarln(model, array, i, at, st)) return kFailed;
      if (at == member) return gmaunl(model, array, i, st);
    }
    return kGoOn;
  }

  // Puts `member` back as entry `index`: attached at the end, then moved up into its place.
  int reattach(Element owner, std::int32_t index, Element member, std::int32_t& st) {
    if (gmalng(model, owner, member, kNoErase, 0, st)) return kFailed;
    std::int32_t count = 0;
    Text8 option;
    if (gmatlg(model, owner, member, count, option, st)) return kFailed;
    Handle array = 0;
    if (gmarng(model, owner, array, st)) return kFailed;
    for (std::int32_t i = count; i > index; --i) {
      Element before = 0;
      if (gmarln(model, array, i - 1, before, st) || gmasub(model, array, i, before, st))
        return kFailed;
    }
    return gmasub(model, array, index, member, st);
  }

  // The error exit: what the call wrote taken back, the first failure's code kept (4 when
  // taking back failed). `own` is an own code to raise, 0 for the failed call's.
  int failed(Code own) {
    return log.failed(own, [this](const definition::JournalEntry& x, std::int32_t& st) {
      return takeBack(x, st);
    });
  }

  int remember(std::int32_t what, Element e, std::int32_t a = 0, std::int32_t b = 0) {
    return log.remember(what, e, a, b);
  }
  int setMark(Element e, std::int32_t mark) { return log.setMark(e, mark); }

  int hostLink(Element from, std::int32_t cls, Element to) {
    LinkId l = 0;
    const int made = gmlecr(model, from, cls, to, l, f.status);
    return log.made(made, wrote::kHostLink, from, l);
  }
};

// The state of one call of the writer.
struct Writer {
  Frame& f;
  const Model& model;
  Mode mode;
  Element owner;
  Element partner;
  ToleranceDefinition def;  // as copyDefinition holds it
  Undo j;
  std::int32_t level = 0;  // the VersionLevel read
  OwnerCounters& c;
  std::int32_t hostType = 0, kindOf = 0;  // the owner's host type and AssociationKind
  std::int32_t number = 0;
  Element satellite = 0;
  bool made = false;   // a new satellite
  Element target = 0;  // a datum target's element
  Code own = 0;        // an own code to raise on the error path

  Writer(Frame& fr, const Model& m, Mode md, Element o, Element p)
      : f(fr), model(m), mode(md), owner(o), partner(p), j(fr, m), c(j.counters) {}

  std::int32_t reuseMark() const {
    return mode == Mode::Bt ? rel::kMarkReusableBt : rel::kMarkReusableAt;
  }

  int refuse(Code code) {
    own = code;
    return kFailed;
  }

  // Step 3: the pool, the level, the counters, the owner's kind.
  int readOwner() {
    if (f.selectPool()) return kFailed;
    if (t3grver(model, owner, level, f.status)) return kFailed;
    if (t3grads(model, owner, c.classWord, c.relation, c.detail.data(), c.counts.data(), f.status))
      return kFailed;
    std::int32_t temporary = 0;
    return girtps(model, owner, hostType, kindOf, temporary, f.status);
  }

  // Step 4: a type-3 satellite of the owner that carries the reuse mark and matches: the same
  // type and subtype and, for subtype 1, as many integers stored as the stored form `r` holds
  // (both counted as the reader gives them back; the values are not compared).
  int reuse(const ToleranceRecord& r, bool& found) {
    found = false;
    records::SatelliteHeader h;
    for (Element s = 0;;) {
      if (records::nextApplication(model, owner, s, h, f.status)) return kFailed;
      if (s == 0) return kGoOn;
      if (!records::isToleranceSatellite(h) || recordTypeOf(h.number) != 3) continue;
      std::int32_t set = 0;
      if (t3grmk(model, s, reuseMark(), set, f.status)) return kFailed;
      if (set == 0) continue;
      Element o = 0;
      std::int32_t type = 0, subtype = 0, n = 0, nReal = 0, nStr = 0;
      if (gt3rtl(model, s, o, type, subtype, n, nReal, nStr, f.status)) return kFailed;
      if (type != def.type || subtype != def.subtype) continue;
      if (type == 3 && subtype == 1 && n != recordIntegerCount(r)) continue;
      satellite = s;
      found = true;
      return kGoOn;
    }
  }

  // Step 6: the number. Types 2 to 6 take the counters' number or, when a satellite holds it
  // (a gap an erase left), the first free one of the type; datum targets the slot after the last
  // target of their subtype; the others are refused when their number is taken.
  int numberIt() {
    const bool condition = targetOwnerCondition(kindOf, c.classWord);
    const std::int32_t type = def.type, subtype = def.subtype;
    if (type == 1) {
      if (subtype == kSubtypeTarget111) {
        std::int32_t count = 0;
        Handle list = 0;
        const std::int32_t flag = 0;
        if (records::heldList(
                f, list,
                [&] { return gt3rts(model, owner, type, subtype, flag, count, list, f.status); }) ||
            f.release(list))
          return kFailed;
        std::int32_t gap = 0, slots = 0;
        if (t3gqre2(model, owner, gap, slots, f.status)) return kFailed;
        if (gap != 0 ? slots >= kMaxTargets : count >= kMaxTargets) return refuse(code::kTaken);
        number = targetNumber(subtype, 1 + (gap != 0 ? slots : count));
      } else if (isTarget(type, subtype)) {
        Slots taken;
        if (takenSlots(targetNumber(subtype, 1), 1, kMaxTargets, taken)) return kFailed;
        std::int32_t last = kMaxTargets;
        while (last > 0 && !taken.test(static_cast<std::size_t>(last - 1))) --last;
        if (last >= kMaxTargets) return refuse(code::kTaken);
        number = targetNumber(subtype, last + 1);
      } else if (subtype == 1) {
        if (condition) return forbidden();
        number = kBaseDatum;
      } else if (subtype >= 11 && subtype <= 13) {
        if (!condition) return forbidden();
        number = subtype == 11 ? kBaseDatum : subtype == 12 ? kDatumSubtype12 : kDatumSubtype13;
      } else {
        number = condition ? kDatumOther : kBaseDatum;
      }
    } else if (type >= 2 && type <= 6) {
      if (c.counts[static_cast<std::size_t>(type)] >= kMaxRecordsOfAType)
        return refuse(code::kTaken);
      number = numberOf(type, c.counts[static_cast<std::size_t>(type)]);
    } else {
      return refuse(code::kInternal);
    }
    Element o = owner, s = 0;
    if (gt3rs1(model, o, number, s, f.status)) return kFailed;
    if (s == 0) return kGoOn;
    if (type == 1) return refuse(code::kTaken);
    Slots taken;
    if (takenSlots(numberOf(type, 0), kNumberStep, kMaxRecordsOfAType, taken)) return kFailed;
    for (std::int32_t k = 0; k < kMaxRecordsOfAType; ++k) {
      if (taken.test(static_cast<std::size_t>(k))) continue;
      number = numberOf(type, k);
      return kGoOn;
    }
    return refuse(code::kTaken);
  }

  // Which of the numbers first + step x k (k from 0 to count - 1) the owner's ToleranceSatellites
  // hold, found in one walk of its satellites.
  int takenSlots(std::int32_t first, std::int32_t step, std::int32_t count, Slots& taken) {
    taken.reset();
    records::SatelliteHeader h;
    for (Element s = 0;;) {
      if (records::nextApplication(model, owner, s, h, f.status)) return kFailed;
      if (s == 0) return kGoOn;
      if (!records::isToleranceSatellite(h) || h.number < first || (h.number - first) % step != 0)
        continue;
      const std::int32_t k = (h.number - first) / step;
      if (k < count) taken.set(static_cast<std::size_t>(k));
    }
  }

  int forbidden() {
    f.param(def.type);
    f.param(def.subtype);
    return refuse(code::kInvalidPair);
  }

  // Step 7: the counters, in the form the owner keeps them.
  int count() {
    std::array<std::int32_t, 7> counts = c.counts;
    counts[static_cast<std::size_t>(def.type)] += 1;
    counts[0] += 1;
    if (c.classWord < 0 && c.detail[0] == 1) {
      OwnerCounters second;
      if (t3grad2(model, owner, second.classWord, second.relation, second.detail.data(),
                  j.values.data(), second.counts.data(), f.status))
        return kFailed;
      c.classWord = second.classWord;
      c.relation = second.relation;
      c.detail = second.detail;
      j.secondForm = true;
    }
    if (j.remember(wrote::kCounters, owner)) return kFailed;
    return j.writeCounters(owner, counts, f.status);
  }

  // Step 8: the record, the satellite, the leader offset.
  int record(const ToleranceRecord& r) {
    const std::int32_t none = 0;
    const bool empty = mode == Mode::Paired;
    if (!empty && r.nInt == 0 && r.nR4 == 0 && r.nReal == 0 && r.nStr == 0) return kGoOn;
    if (j.remember(wrote::kNoRecord, owner, number)) return kFailed;
    if (empty)
      return gmdwri(model, owner, number, none, nullptr, none, nullptr, none, nullptr, none,
                    TextIn{}, f.status);
    return gmdwri(model, owner, number, r.nInt, r.ints.data(), r.nR4, r.r4.data(), r.nReal,
                  r.reals.data(), r.nStr, r.strs.in(), f.status);
  }

  int createSatellite() {
    const std::int32_t length = kSatelliteNameLength, kind = kSatelliteKind;
    Element s = 0;
    const int result = g7lscr(model, owner, length, TextIn{kSatelliteName.data(), length}, number,
                              kind, s, f.status);
    if (j.log.made(result, wrote::kSatellite, s, s)) return kFailed;
    satellite = s;
    made = true;
    if (mode != Mode::Create) return kGoOn;
    std::int32_t flag = 0;
    if (t3gqvel(model, satellite, flag, f.status)) return kFailed;
    if (flag == 0) return kGoOn;
    double offset = 0.0;
    if (t3grdfe(model, offset, f.status)) return kFailed;
    const std::int32_t none = 0, one = 1;
    return gmdwri(model, satellite, rel::kRecordLeaderOffset, none, nullptr, none, nullptr, one,
                  &offset, none, TextIn{}, f.status);
  }

  // Step 9: the links with the partner.
  int partnerLinks() {
    if (mode == Mode::Paired)
      return j.hostLink(partner, rel::kLinkPartnerToSatellite, satellite) ||
             j.hostLink(satellite, rel::kLinkSatelliteToPartner, partner);
    if (mode == Mode::Bt)
      return j.hostLink(satellite, rel::kLinkReusableBt, partner) ||
             j.hostLink(partner, rel::kLinkReusableBt, satellite);
    return kGoOn;
  }

  // Step 10.1: the TTRS owner's pointed elements whose first pointed element is a plane that
  // a record references.
  int markPointed() {
    if (kindOf != kind::kTtrs || (c.relation != 220 && c.relation != 222 && c.relation != 223))
      return kGoOn;
    Handle list = 0;
    std::int32_t n = 0;
    Items<Element> ids(list);
    if (records::pointedSet(f, model, owner, list, n, ids)) return kFailed;
    for (std::int32_t i = 1; i <= n; ++i) {
      Element e = 0;
      std::int32_t type = 0, subtype = 0, temporary = 0;
      if (ids.read(i, e, f.status) || girtps(model, e, type, subtype, temporary, f.status))
        return kFailed;
      if (subtype != 1) continue;
      std::array<Element, 1> first{};
      if (records::firstPointed(f, model, e, first)) return kFailed;
      if (first[0] == 0) continue;
      if (girtps(model, first[0], type, subtype, temporary, f.status)) return kFailed;
      if (type != type::kPlane) continue;
      Element referencing = 0;
      if (t3gxseg(model, first[0], referencing, f.status)) return kFailed;
      if (referencing != 0 && j.setMark(e, rel::kMarkReusableBt)) return kFailed;
    }
    return f.release(list);
  }

  // Step 10.2: mark 109 on the owner when its size tolerances are all reusable.
  int markOwner() {
    std::int32_t set = 0;
    if (t3grmk(model, owner, rel::kMarkReusableBt, set, f.status)) return kFailed;
    if (set != 0) return kGoOn;
    std::int32_t x = 0, word = 0;
    std::array<std::int32_t, 7> counts{};
    if (t3grad1(model, owner, x, word, counts.data(), f.status)) return kFailed;
    if (counts[0] == counts[3] && counts[0] > 0) {
      records::SatelliteHeader h;
      for (Element s = 0;;) {
        if (records::nextApplication(model, owner, s, h, f.status)) return kFailed;
        if (s == 0) break;
        if (!records::isToleranceSatellite(h) || recordTypeOf(h.number) != 3) continue;
        std::int32_t bt = 0, at = 0;
        if (t3grmk(model, s, rel::kMarkReusableBt, bt, f.status)) return kFailed;
        if (bt == 0 && t3grmk(model, s, rel::kMarkReusableAt, at, f.status)) return kFailed;
        if (bt == 0 && at == 0) return kGoOn;
      }
    } else if (counts[0] != 0) {
      return kGoOn;
    }
    std::int32_t n = 0;
    Handle list = 0;
    if (records::heldList(f, list, [&] { return gt3xtf(model, owner, n, list, f.status); }) ||
        f.release(list))
      return kFailed;
    return n <= counts[0] ? j.setMark(owner, rel::kMarkReusableBt) : kGoOn;
  }

  // Step 11: the datum target's element, its mark, link and attachment.
  int datumTarget() {
    target = def.ints[0];
    bool point = false;
    if (target == 0) {
      const std::array<double, 3> origin{};
      Element p = 0;
      const int made = giwpt(model, origin.data(), p, f.status);
      if (j.log.made(made, wrote::kElement, p, p)) return kFailed;
      target = p;
      point = true;
    }
    // A failed mark does not stop the target.
    if (j.setMark(target, rel::kMarkDatumTarget)) f.forgive();
    LinkId l = 0;
    const std::int32_t cls = rel::targetGeometry(number);
    const int made = t3glecr(model, owner, cls, target, l, f.status);
    if (j.log.made(made, wrote::kSiblingLink, owner, l)) return kFailed;
    if (mode == Mode::Create && t3gsrrp(model, target, f.status)) f.forgive();
    if (point) return kGoOn;
    return attach(target);
  }

  // Attaches an element that is neither passive nor temporary to the owner with "NOERASE ".
  int attach(Element e) {
    std::int32_t w1 = 0, passive = 0, w3 = 0, w4 = 0, w5 = 0;
    if (girele(model, e, w1, passive, w3, w4, w5, f.status)) return kFailed;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
    if (passive != 0 || temporary != 0) return kGoOn;
    std::int32_t count = 0;
    Text8 option;
    if (gmatlg(model, owner, e, count, option, f.status)) return kFailed;
    if (count != 0) return kGoOn;
    if (j.remember(wrote::kAttached, owner, e)) return kFailed;
    return gmalng(model, owner, e, kNoErase, 0, f.status);
  }

  // The owner's first pointed element with its host type and subtype (0 when it has none).
  int firstOfOwner(Element& e, std::int32_t& type, std::int32_t& subtype) {
    std::array<Element, 1> first{};
    if (records::firstPointed(f, model, owner, first)) return kFailed;
    e = first[0];
    type = subtype = 0;
    std::int32_t temporary = 0;
    return e == 0 ? kGoOn : girtps(model, e, type, subtype, temporary, f.status);
  }

  // Step 12: the level the tolerance needs (0: none above the one read).
  int levelNeeded(std::int32_t nReal, std::int32_t nStr, TextIn strs, std::int32_t& stamp) {
    stamp = 0;
    const std::int32_t t = def.type, s = def.subtype, m = magnitude(c.classWord);
    std::int32_t targetType = 0;
    if (isTarget(t, s) && target != 0) {
      std::int32_t subtype = 0, temporary = 0;
      if (girtps(model, target, targetType, subtype, temporary, f.status)) return kFailed;
    }
    if (level < 7) {
      bool seven = false;
      if (t == 3 && s == 5 && kindOf == kind::kTtrs) seven = true;
      if (!seven && t == 3 && s == 5 && kindOf == kind::kSing) {
        Element e = 0;
        std::int32_t type = 0, subtype = 0;
        if (firstOfOwner(e, type, subtype)) return kFailed;
        if (type != type::kSolidFace) {
          seven = true;
        } else {
          std::int32_t featureCase = 0, modifier = 0, word = 0, other = 0, caseOut = 0, answer = 0;
          std::array<std::int32_t, 2> sizeFlags{};
          if (t3grsc1(model, e, featureCase, modifier, word, other, caseOut, sizeFlags.data(),
                      answer, f.status))
            return kFailed;
          seven = answer != kAnswer28;
        }
      }
      if (!seven && t == 3 && nStr >= 1) {
        const std::string_view first(strs.chars, 8);
        seven =
            first == choice::kParenthesis || first == choice::kMinimum || first == choice::kMaximum;
      }
      if (!seven && (t == 2 || t == 4) && def.nInt >= 1 && def.ints[0] >= 10) seven = true;
      if (!seven && t == 1 && (s == 1 || (s >= 11 && s <= 13))) {
        const TextIn label{strs.chars, nStr >= 1 ? 8 : 0};
        const std::int32_t len = significantLength(label);
        seven = len >= 3;
        for (std::int32_t i = 0; i < len && !seven; ++i)
          seven = label.chars[i] < 'A' || label.chars[i] > 'Z';
      }
      if (!seven && isTarget(t, s))
        seven = (targetType != type::kPoint && targetType != type::kLine &&
                 targetType != type::kFace && targetType != type::kCurve20) ||
                (targetType == type::kFace && def.ints[1] != 1 && def.ints[1] != 2);
      if (seven) {
        stamp = 7;
        return kGoOn;
      }
    }
    if (level < 6) {
      bool six = mode == Mode::Bt || t == 5 || t == 6 || (t == 2 && nReal >= 3) ||
                 (isTarget(t, s) && (m == 3 || m == 5) && targetType == type::kCurve20) ||
                 (t == 3 && s == 2 && def.nInt >= 2) ||
                 (t == 3 && s == 1 && kindOf == kind::kSing && (m == 6 || m == 7));
      if (!six && t == 4 && s == 4) {
        Element e = 0;
        std::int32_t type = 0, subtype = 0;
        if (firstOfOwner(e, type, subtype)) return kFailed;
        if (e != 0 && (subtype == 4 || subtype == 1)) {
          std::int32_t answer = 0;
          if (gt3qfs(model, e, answer, f.status)) return kFailed;
          six = answer == 1;
        }
      }
      if (six) {
        stamp = 6;
        return kGoOn;
      }
    }
    if (level < 4 && ((t == 3 && s == 5) || (t == 3 && s == 2 && m == 5) ||
                      (isTarget(t, s) && m == 3 && c.detail[0] > 0 && targetType == type::kLine))) {
      stamp = 4;
      return kGoOn;
    }
    if (level < 3 && (t == 5 || mode == Mode::Paired)) {
      stamp = 3;
      return kGoOn;
    }
    if (level < 2 && t == 4 && nReal >= 3) {
      stamp = 2;
      return kGoOn;
    }
    if (level < 1 && isTarget(t, s)) stamp = 1;
    return kGoOn;
  }

  int stamp(std::int32_t nReal, std::int32_t nStr, TextIn strs) {
    std::int32_t to = 0;
    if (levelNeeded(nReal, nStr, strs, to)) return kFailed;
    if (to == 0) return kGoOn;
    if (j.remember(wrote::kVersion, owner, level)) return kFailed;
    return t3gwver(model, owner, to, f.status);
  }
};

// The writer's body, steps 1 to 13.
int writeTolerance(Spec s, Mode mode, const Model& model, const Element& ownerIn,
                   const Element& partnerIn, const std::int32_t& type, const std::int32_t& subtype,
                   const std::int32_t& nInt, const std::int32_t* ints, const std::int32_t& nReal,
                   const double* reals, const std::int32_t& nStr, TextIn strs,
                   std::int32_t& satellite, std::int32_t* created, std::int32_t& err) {
  const Element owner = ownerIn, partner = partnerIn;
  const std::int32_t t = type, st = subtype, ni = nInt, nr = nReal, ns = nStr;
  Frame f(s, err);
  satellite = 0;
  if (created) *created = 0;
  if (!kDefinitionBounds.fit(ni, ints, nr, reals, ns, strs)) return f.raise(code::kBadArgument);
  Writer w(f, model, mode, owner, partner);
  w.def = copyDefinition(t, st, ni, ints, nr, reals, ns, strs);
  const TextIn texts = w.def.strs.in();

  if (w.readOwner()) return w.j.failed(0);
  // The storage rules before the reuse step, which compares stored forms; they write nothing.
  ToleranceRecord r;
  if (mode != Mode::Paired && t3goats(model, owner, w.def, r, f.status)) return w.j.failed(0);
  bool reused = false;
  if ((mode == Mode::Bt || mode == Mode::At) && w.reuse(r, reused)) return w.j.failed(0);
  if (!reused) {
    if (w.numberIt()) return w.j.failed(w.own);
    if (w.count() || w.record(r) || w.createSatellite()) return w.j.failed(0);
  }
  if (w.partnerLinks()) return w.j.failed(0);
  if (w.made && (mode == Mode::Bt || mode == Mode::At)) {
    if (w.j.setMark(w.satellite, w.reuseMark())) return w.j.failed(0);
    if (mode == Mode::Bt && (w.markPointed() || w.markOwner())) return w.j.failed(0);
  }
  if (!reused && isTarget(t, st) && w.datumTarget()) return w.j.failed(0);
  if (w.stamp(nr, ns, texts)) return w.j.failed(0);
  satellite = w.satellite;
  if (created && mode != Mode::Plain) *created = w.made ? 1 : 0;
  return f.done();
}

// GT3MTS: a datum target whose element changes, re-pointed from the old element to the new one.
struct Repoint {
  Frame& f;
  const Model& model;
  Undo& j;
  Element satellite, owner;
  std::int32_t number;
  Element old, now;

  // Links of class 0 of the components of the owners of the satellites paired by links 109.
  int components() {
    std::int32_t n = 0;
    Handle paired = 0;
    const std::int32_t cls = rel::kLinkReusableBt;
    if (records::heldList(f, paired,
                          [&] { return gt3xael(model, satellite, cls, n, paired, f.status); }))
      return kFailed;
    Items<Element> ids(paired);
    if (ids.receive(f.status)) return kFailed;
    for (std::int32_t i = 1; i <= n; ++i) {
      Element e = 0, eOwner = 0;
      if (ids.read(i, e, f.status) || g7lsg1(model, e, eOwner, f.status)) return kFailed;
      std::int32_t count = 0;
      Handle list = 0;
      const std::int32_t key = kComponentKey;
      if (records::heldList(f, list,
                            [&] { return gt3rcs(model, eOwner, key, count, list, f.status); }))
        return kFailed;
      Items<Element> parts(list);
      if (parts.receive(f.status)) return kFailed;
      for (std::int32_t k = 1; k <= count; ++k) {
        Element part = 0;
        std::array<Element, 1> to{};
        std::array<LinkId, 1> link{};
        const std::int32_t plain = rel::kLinkPlain, start = 0, one = 1;
        if (parts.read(k, part, f.status) ||
            t3grcsa(model, part, plain, start, one, to.data(), link.data(), f.status))
          return kFailed;
        if (link[0] == 0 || to[0] != old) continue;
        if (j.remember(wrote::kRepointedHost, part, link[0], old)) return kFailed;
        if (gmlmod(model, part, link[0], kState, now, f.status)) return kFailed;
      }
      if (f.release(list)) return kFailed;
    }
    return f.release(paired);
  }

  // The owner's link to the target geometry.
  int ownLink() {
    std::array<Element, 1> to{};
    std::array<LinkId, 1> link{};
    const std::int32_t cls = rel::targetGeometry(number), start = 0, one = 1;
    if (t3grcsa(model, owner, cls, start, one, to.data(), link.data(), f.status)) return kFailed;
    if (link[0] == 0) return kGoOn;
    return j.log.repoint(owner, link[0], to[0], now);
  }

  int passive(Element e, bool& p) {
    p = true;
    if (e == 0) return kGoOn;
    std::int32_t w1 = 0, flag = 0, w3 = 0, w4 = 0, w5 = 0;
    if (girele(model, e, w1, flag, w3, w4, w5, f.status)) return kFailed;
    p = flag != 0;
    return kGoOn;
  }

  // The owner's LinkArray: the old element's entry takes the new one (or goes, when the new one
  // is passive); without an entry the new one is attached unless it is passive.
  int linkArray() {
    bool oldPassive = true, newPassive = true;
    if (passive(old, oldPassive) || passive(now, newPassive)) return kFailed;
    std::int32_t count = 0;
    Text8 option;
    if (!oldPassive && gmatlg(model, owner, old, count, option, f.status)) return kFailed;
    if (count == 0) {
      if (newPassive) return kGoOn;
      std::int32_t held = 0;
      if (gmatlg(model, owner, now, held, option, f.status)) return kFailed;
      if (held != 0) return kGoOn;
      if (j.remember(wrote::kAttached, owner, now)) return kFailed;
      return gmalng(model, owner, now, kNoErase, 0, f.status);
    }
    Handle array = 0;
    if (gmarng(model, owner, array, f.status)) return kFailed;
    for (std::int32_t i = 1; i <= count; ++i) {
      Element at = 0;
      if (gmarln(model, array, i, at, f.status)) return kFailed;
      if (at != old) continue;
      if (newPassive) {
        if (j.remember(wrote::kUnlinked, owner, i, old)) return kFailed;
        return gmaunl(model, array, i, f.status);
      }
      if (j.remember(wrote::kSubstituted, owner, i, old)) return kFailed;
      return gmasub(model, array, i, now, f.status);
    }
    return kGoOn;
  }

  // Whether a datum-target link of `holder` points at the old element.
  int targets(Element holder, bool& used) {
    for (LinkId l = 0;;) {
      const LinkId previous = l;
      std::int32_t end = 0;
      if (gmlesc(model, holder, previous, l, end, f.status)) {
        if (f.status != host_code::kNoLink) return kFailed;
        f.forgive();
        return kGoOn;
      }
      if (end != 0 || l == 0) return kGoOn;
      std::int32_t cls = 0, word = 0;
      Element to = 0;
      if (gmlanl(model, holder, l, cls, to, word, f.status)) return kFailed;
      if (to == old && cls > 0 && cls % 1000 == 0 && targetSubtypeOf(cls / 1000) != 0) {
        used = true;
        return kGoOn;
      }
    }
  }

  // Whether a datum-target link of any tolerancing element still points at the old element:
  // the host lists no links by their target, so every tolerancing element is walked.
  int stillTarget(bool& used) {
    used = false;
    for (std::int32_t counter = 0;; ++counter) {
      Model ws = 0;
      if (gisfws(model, counter, ws, f.status)) {
        if (f.status != host_code::kNoMoreWorkspaces) return kFailed;
        f.forgive();
        return kGoOn;
      }
      for (const std::int32_t type : {type::kTolerancing, type::kTolerancingOld}) {
        for (Element at = 0;;) {
          Element next = 0;
          std::int32_t end = 0;
          if (gisetl(ws, kWalkByType, type, kAnySubtype, at, next, end, f.status)) return kFailed;
          if (end != 0 || next == 0) break;
          if (targets(next, used)) return kFailed;
          if (used) return kGoOn;
          at = next;
        }
      }
    }
  }

  // Mark 113 goes with the target; the old element keeps it while another target uses it.
  int marks() {
    if (now != 0) {
      // As when the target is made: a mark the element refuses (a passive one) does not stop
      // the rewrite.
      if (j.setMark(now, rel::kMarkDatumTarget)) f.forgive();
      if (t3gsrrp(model, now, f.status)) f.forgive();
    }
    if (old == 0) return kGoOn;
    bool used = false;
    if (stillTarget(used)) return kFailed;
    if (used) return kGoOn;
    std::int32_t set = 0;
    if (t3grmk(model, old, rel::kMarkDatumTarget, set, f.status)) return kFailed;
    if (set == 0) return kGoOn;
    return j.log.clearMark(old, rel::kMarkDatumTarget);
  }

  int run() { return components() || ownLink() || linkArray() || marks(); }
};

}  // namespace

int gt3mts(const std::int32_t& model, const std::int32_t& satellite, const std::int32_t& nInt,
           const std::int32_t* ints, const std::int32_t& nReal, const double* reals,
           const std::int32_t& nStr, TextIn strs, std::int32_t& err) {
  const Element sat = satellite;
  const std::int32_t ni = nInt, nr = nReal, ns = nStr;
  Frame f(spec("gt3mts"), err);
  if (!kDefinitionBounds.fit(ni, ints, nr, reals, ns, strs)) return f.raise(code::kBadArgument);
  if (f.selectPool()) return f.fail();
  if (sat == 0) return f.raise(code::kWrongElementType);
  records::SatelliteHeader h;
  bool valid = false;
  if (records::checkSatellite(model, sat, h, valid, f.status)) return f.fail();
  if (!valid) return f.raise(code::kWrongElementType);
  records::WholeRecord current;
  if (current.read(model, sat, f.status)) return f.fail();
  const Element owner = current.owner;
  const std::int32_t number = h.number, type = current.type, subtype = current.subtype;

  // The storage rules first: they write nothing.
  const ToleranceDefinition def = copyDefinition(type, subtype, ni, ints, nr, reals, ns, strs);
  ToleranceRecord r;
  if (t3goats(model, owner, def, r, f.status)) return f.fail();

  Undo j(f, model);
  const Element old = current.nInt >= 1 ? current.ints[0] : 0;
  const Element now = ni >= 1 ? def.ints[0] : 0;
  const bool moved = isTarget(type, subtype) && now != old;
  if (moved) {
    Repoint p{f, model, j, sat, owner, number, old, now};
    if (p.run()) return j.failed(0);
  }

  // The record as it stood, for the error path; one larger than a stored form is not read, and
  // refused as an internal error.
  if (j.log.rememberRecord(owner, number)) {
    if (f.status == 0) f.status = code::kInternal;
    return j.failed(0);
  }
  if (gmddel(model, owner, number, f.status)) {
    if (f.status != host_code::kNoRecord) return j.failed(0);
    f.forgive();
  }
  if ((r.nInt != 0 || r.nR4 != 0 || r.nReal != 0 || r.nStr != 0) &&
      gmdwri(model, owner, number, r.nInt, r.ints.data(), r.nR4, r.r4.data(), r.nReal,
             r.reals.data(), r.nStr, r.strs.in(), f.status))
    return j.failed(0);

  // The level the new values need, stamped only over a lower one.
  std::int32_t stamp = 0;
  if (type == 4 && nr > 2) stamp = 2;
  if (type == 5 || (type == 3 && subtype == 2 && ni > 1) || (type == 2 && nr > 2)) stamp = 6;
  if (stamp != 0 && definition::raiseLevel(f, model, owner, stamp, &j.log)) return j.failed(0);
  // Flagged last: nothing takes the flag back.
  std::int32_t internal = 0;
  const std::int32_t none = 0;
  const bool flag = moved && now != 0;
  if (flag) {
    if (giucnv(now, internal, none, none, none, f.status)) return j.failed(0);
    numflg(internal, none);
  }
  return f.done();
}

int gt3wts(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
           const std::int32_t& nReal, const double* reals, const std::int32_t& nStr, TextIn strs,
           std::int32_t& satellite, std::int32_t& err) {
  const Element none = 0;
  return writeTolerance(spec("gt3wts"), Mode::Create, model, owner, none, type, subtype, nInt, ints,
                        nReal, reals, nStr, strs, satellite, nullptr, err);
}

int gt3wdt(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& partner,
           const std::int32_t& type, const std::int32_t& subtype, const std::int32_t& nInt,
           const std::int32_t* ints, const std::int32_t& nReal, const double* reals,
           const std::int32_t& nStr, TextIn strs, std::int32_t& satellite, std::int32_t& err) {
  return writeTolerance(spec("gt3wdt"), Mode::Paired, model, owner, partner, type, subtype, nInt,
                        ints, nReal, reals, nStr, strs, satellite, nullptr, err);
}

int gt3wbt(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& partner,
           const std::int32_t& type, const std::int32_t& subtype, const std::int32_t& nInt,
           const std::int32_t* ints, const std::int32_t& nReal, const double* reals,
           const std::int32_t& nStr, TextIn strs, std::int32_t& satellite, std::int32_t& created,
           std::int32_t& err) {
  return writeTolerance(spec("gt3wbt"), Mode::Bt, model, owner, partner, type, subtype, nInt, ints,
                        nReal, reals, nStr, strs, satellite, &created, err);
}

int gt3wat(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
           const std::int32_t& nReal, const double* reals, const std::int32_t& nStr, TextIn strs,
           std::int32_t& satellite, std::int32_t& created, std::int32_t& err) {
  const Element none = 0;
  return writeTolerance(spec("gt3wat"), Mode::At, model, owner, none, type, subtype, nInt, ints,
                        nReal, reals, nStr, strs, satellite, &created, err);
}

int gt3wmt(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& nInt, const std::int32_t* ints,
           const std::int32_t& nReal, const double* reals, const std::int32_t& nStr, TextIn strs,
           std::int32_t& satellite, std::int32_t& created, std::int32_t& err) {
  const Element none = 0;
  return writeTolerance(spec("gt3wmt"), Mode::Plain, model, owner, none, type, subtype, nInt, ints,
                        nReal, reals, nStr, strs, satellite, &created, err);
}

}  // namespace gdt
