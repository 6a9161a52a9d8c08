// Surface associations: the writer that finds or creates the TolerancingElement owning a
// selection (gt3wsa with its entries gt3ws3, gt3ws1 and gt3ws2), and the placement of one
// tolerancing element's components after another's (gt3msa).
#include <array>
#include <cstdint>

#include "definition/association_search.hpp"
#include "definition/definition.hpp"
#include "definition/journal.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace definition {

namespace {

constexpr std::int32_t kReferencing = 1;  // gt3rsp: the records that reference the elements given

// Whether `candidate`, an element of the set's walk, is the association `w` asks for.
int isWanted(frame::Frame& f, const Model& model, const WantedAssociation& w, Element candidate,
             bool& match) {
  match = false;
  // A tolerance zone's display record (a surface association with record 114) is no owner.
  std::int32_t other = 0;
  if (gt3xsa(model, candidate, other, f.status)) return kFailed;
  if (other == 1) {
    std::int32_t display = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    if (gmdrdl(model, candidate, rel::kRecordZoneDisplay, display, nInt, nR4, nR8, nText, f.status))
      return kFailed;
    if (display != 0) return kGoOn;
  }
  std::int32_t count = 0;
  Handle built = 0;
  if (records::heldList(f, built,
                        [&] { return gt3rps2(model, candidate, count, built, f.status); }))
    return kFailed;
  if (count == w.n && built != 0) {
    std::int32_t same = 0;
    if (asgust8(built, w.collection, same, f.status)) return kFailed;
    match = same != 0;
    if (match && w.target == kind::kTtr1) {
      Items<Element> ids(built);
      Element last = 0;
      if (ids.receive(f.status) || ids.read(w.n, last, f.status)) return kFailed;
      match = last == w.last;
    }
  }
  return f.release(built);
}

}  // namespace

// An association equal to the collection points at every collected element, the first among
// them: the candidates are the tolerancing elements that reference the first (gt3rsp on a
// one-item stack), in id order. The set's walk goes in id order too, so the candidates of the
// walk come in the walk's order; whether one is of the walk, gt3sss tells by going on from the id
// just below it: its next element is then the candidate itself.
int findAssociation(frame::Frame& f, const Model& model, const WantedAssociation& w,
                    Element& association) {
  association = 0;
  if (w.set == 0 || w.n == 0) return kGoOn;
  Element first = 0;
  Handle given = w.collection;
  Items<Element> collected(given);
  if (collected.receive(f.status) || collected.read(1, first, f.status)) return kFailed;
  Handle one = 0;
  Items<Element> probe(one);
  if (records::newStack(f, probe)) return kFailed;
  std::int32_t n = 0;
  if (probe.push(first, n, f.status)) return kFailed;
  const std::int32_t selector = kReferencing;
  std::int32_t count = 0;
  Handle pointing = 0;
  if (records::heldList(f, pointing,
                        [&] { return gt3rsp(model, one, selector, count, pointing, f.status); }))
    return kFailed;
  if (f.release(one)) return kFailed;
  Items<Element> candidates(pointing);
  if (candidates.receive(f.status)) return kFailed;
  Element next = 0;  // the walk's first element from the last candidate asked about on
  for (std::int32_t i = 1; i <= count && association == 0; ++i) {
    Element candidate = 0;
    if (candidates.read(i, candidate, f.status)) return kFailed;
    if (candidate <= w.cursor) continue;
    if (next < candidate) {
      const Element below = candidate - 1;
      std::int32_t done = 0;
      if (gt3sss(model, w.set, w.target, below, next, done, f.status)) return kFailed;
      if (done != 0) break;  // nothing of the walk from here on
    }
    bool match = false;
    if (next == candidate && isWanted(f, model, w, candidate, match)) return kFailed;
    if (match) association = candidate;
  }
  return f.release(pointing);
}

}  // namespace definition

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

// The entries of the writer, as their particulars rows number them.
enum class Mode : std::int8_t {
  FindOrCreate = 0,  // GT3WSA
  Create = 1,        // GT3WS3
  Given = 2,         // GT3WS1: class word and second-form values from the caller
  Pair = 3,          // GT3WS2: the sibling builds the element list from two elements
};

// Requested kinds.
constexpr std::int32_t kKindSing = 1, kKindTtrsFamily = 2, kKindProf = 4;
constexpr std::int32_t kMaxSubKind = 3;
constexpr std::int32_t kMaxValues = 6;  // GT3WS1: 64-bit values of the second form

// The words the writer compares.
constexpr std::int32_t kPathPlain = -6, kPathFlagged = -249;
constexpr std::int32_t kDecodedKind = 35;
constexpr std::array<std::int32_t, 3> kFaceKinds{1, 2, 10};
constexpr std::int32_t kLowLevelType = 253, kLowLevelFirst = 50, kLowLevelLast = 51;
constexpr std::int32_t kStateSelected = 2;  // the face's state word once it is in an association
constexpr std::int32_t kHighlighted = 1;
constexpr std::int32_t kSizeThreshold = 421;  // t3grtsi value above which t3gxged is asked
constexpr std::int32_t kMarkAnswer = 2;       // t3gxged: mark the face
constexpr std::int32_t kPlanarClass = 2;
constexpr std::int32_t kSetSubtypeLevel4 = 2;
constexpr std::int32_t kStatusMake = 1;     // t3grstp: find or create the status element
constexpr std::int32_t kComponentKey = 21;  // gt3rcs: the components gt3msa places

// VersionLevels the writer stamps.
constexpr std::int32_t kLevelPlain = 1, kLevelGiven = 2, kLevelSet = 4, kLevelFace = 6,
                       kLevelConstructed = 7;

constexpr TextIn kTagQueried{"ZOR_FR7_VXNT    "};
constexpr TextIn kTagWritten{"ZOR_VXNT_FR8    "};
constexpr std::array<std::int32_t, 7> kKindValues{
    kind::kSing, kind::kTtrs, kind::kTtr1, kind::kTtr2, kind::kTtr3, kind::kPatt, kind::kProf};
constexpr TextIn kKindNames{"SINGTTRSTTR1TTR2TTR3PATTPROF", 4};

// What the call wrote on elements other than the association, to be taken back should it fail:
// the writer's own kinds beside the journal's marks, links, levels and records.
namespace wrote {
using namespace definition::wrote;
inline constexpr std::int32_t kHighlight = kOwn;      // element, display state read
inline constexpr std::int32_t kStateWord = kOwn + 1;  // element, state word read
inline constexpr std::int32_t kRecord104 = kOwn + 2;  // element, its record 104's integer (-1:
                                                      // a flag record)
}  // namespace wrote

// The state of one call of the writer.
struct Writer {
  Frame& f;
  const Model& model;
  Mode mode;
  std::int32_t target = 0;  // the AssociationKind to find or create
  Handle collection = 0;    // the collected elements, in selection order
  Items<Element> collected{collection};
  definition::Journal log;  // what was written, for the error path
  std::int32_t n = 0;
  Element lastResolved = 0;
  Element cursor = 0;  // the search starts after it
  Element creationSet = 0, owningSet = 0;
  Element association = 0;
  bool created = false;
  bool tagFlag = false, edgeRecord = false, type2 = false, faceFlag = false, pathFlag = false,
       constructed = false;
  std::int32_t classWord = 0;     // as computed (GT3WS1: as given)
  const Element* pair = nullptr;  // GT3WS2: the two given elements
  Code own = 0;                   // an own code to raise on the error path

  Writer(Frame& fr, const Model& m, Mode md) : f(fr), model(m), mode(md), log(fr, m) {}

  bool sing() const { return target == kind::kSing; }

  int refuse(Code c) {
    own = c;
    return kFailed;
  }

  // Remembers a write before it is made, so that a failure in the call itself is taken back too.
  int remember(std::int32_t what, Element e, std::int32_t a, std::int32_t b = 0) {
    return log.remember(what, e, a, b);
  }

  // Resolves a picked element (t3geskd): the element to work on and the one to collect. The
  // temporary element the sibling may give is deleted at once.
  int resolve(Element item, Element& work, Element& collect, bool& substituted) {
    std::int32_t flag = 0;
    Element working = 0, key = 0, temporary = 0;
    const bool failed = t3geskd(model, item, flag, working, key, temporary, f.status) != kGoOn;
    f.holdTemporary(model, temporary);
    if (failed) return kFailed;
    const Element made = temporary;
    if (f.releaseTemporary(temporary)) {
      f.holdTemporary(model, made);  // still there when the host refused: the exit deletes it
      return kFailed;
    }
    substituted = flag == 1;
    work = substituted ? working : item;
    collect = substituted ? key : item;
    return kGoOn;
  }

  // Moves the display state of a temporary face to its counterpart. Tolerant (selection step):
  // a failed write is forgotten and the move goes on; without the states read it stops.
  int moveHighlight(Element face, Element counterpart, bool tolerant) {
    if (counterpart == face) return kGoOn;
    const auto failed = [&] {
      if (!tolerant) return kFailed;
      f.forgive();
      return kGoOn;
    };
    std::int32_t state = 0, other = 0;
    if (girhlt(model, face, state, f.status)) return failed();
    if (state != kHighlighted) return kGoOn;
    if (girhlt(model, counterpart, other, f.status)) return failed();
    const std::int32_t off = 0, on = kHighlighted;
    if (remember(wrote::kHighlight, face, state)) return kFailed;
    if (giihlt(model, face, off, f.status) && failed()) return kFailed;
    if (remember(wrote::kHighlight, counterpart, other)) return kFailed;
    if (giihlt(model, counterpart, on, f.status)) return failed();
    return kGoOn;
  }

  // The permanent counterpart of a temporary face that is not passive; the face itself when it
  // is passive or the host gives it none. A selected face without a counterpart would be
  // collected while temporary, and its link left without target once the temporary element
  // goes: it is refused. On a face already collected (`selecting` false) it stays itself.
  int counterpartOf(Element face, Element& counterpart, bool selecting) {
    counterpart = face;
    std::int32_t w1 = 0, passive = 0, w3 = 0, w4 = 0, w5 = 0;
    if (girele(model, face, w1, passive, w3, w4, w5, f.status)) return kFailed;
    if (passive != 0) return selecting ? refuse(code::kBadSelection) : kGoOn;
    const std::int32_t permanent = 0;
    if (soptpp(face, permanent, counterpart, f.status)) {
      counterpart = face;
      if (f.status != host_code::kNoCounterpart) return kFailed;
      f.forgive();
      return selecting ? refuse(code::kBadSelection) : kGoOn;
    }
    return moveHighlight(face, counterpart, selecting);
  }

  // A selected temporary face, whatever its path code: collected as its permanent counterpart.
  // A face that keeps no permanent element (decoded, passive, or given none) is refused.
  int permanentFace(Element face, Element& counterpart) {
    Element as = 0;
    std::int32_t kindOf = 0, word = 0;
    if (lecpts(face, as, kindOf, word, f.status)) return kFailed;
    if (kindOf == kDecodedKind) return refuse(code::kBadSelection);
    return counterpartOf(face, counterpart, true);
  }

  // Whether a SING selection item's element of host type t is refused (18107) or replaced by
  // the tolerancing element it belongs to.
  int singItem(std::int32_t count, std::int32_t type, Element& work, Element& collect,
               bool& member) {
    if (type::isLineOrCurve(type)) {
      Element owner = 0;
      std::int32_t code = 0;
      if (gt3xte(model, work, owner, code, f.status)) return kFailed;
      if (code == host_code::kMember) {
        work = collect = owner;
        member = true;
      } else if (count >= 2 && !edgeRecord) {
        std::int32_t defined = 0, a = 0, b = 0, c = 0, d = 0;
        if (gmdrdl(model, work, rel::kRecordPair, defined, a, b, c, d, f.status)) return kFailed;
        edgeRecord = defined != 0;
      }
    }
    if (!tagFlag && !member &&
        (type == type::kPoint || type == type::kLine || type == type::kPlane))
      return refuse(code::kNotTolerancing);
    return kGoOn;
  }

  // Whether association kind d may stand at position i (from 1) of `count` items.
  bool kindAccepted(std::int32_t d, std::int32_t i, std::int32_t count, std::int32_t first) const {
    const bool ttr13 = d == kind::kTtr1 || d == kind::kTtr3;
    switch (target) {
      case kind::kTtrs:
      case kind::kTtr2: return d != kind::kTtr1 && d != kind::kTtr2 && d != kind::kTtr3;
      case kind::kTtr1: return i != 1 || !ttr13;
      case kind::kTtr3:
        if (count == 2) return d != kind::kTtr3 && !(i == 2 && first == kind::kTtr1 && d == first);
        return !ttr13;
      case kind::kPatt: return i == 1 || d == first;
      case kind::kProf: return d == kind::kSing;
      default: return false;
    }
  }

  // Steps 1 and 2: the selection, checked and resolved into the collection stack.
  int collect(Handle selection, std::int32_t kind, std::int32_t subKind) {
    if (kind < kKindSing || kind > kKindProf ||
        (kind == kKindTtrsFamily && (subKind < 0 || subKind > kMaxSubKind)))
      return refuse(code::kBadSelection);
    target = kind == kKindTtrsFamily ? kind::kTtrs + subKind : kind;
    std::int32_t itemSize = 0, count = 0;
    if (gusinf(selection, itemSize, count, f.status)) return kFailed;
    if (count < (sing() ? 1 : 2)) return refuse(code::kBadSelection);
    Handle picked = selection;
    Items<Element> items(picked);
    if (items.receive(f.status)) return kFailed;
    if (records::newStack(f, collected)) return kFailed;
    std::int32_t flag = 0;
    if (gmalog(kTagQueried, flag, f.status)) return kFailed;
    tagFlag = flag != 0;
    std::int32_t first = 0;  // the first item's AssociationKind
    for (std::int32_t i = 1; i <= count; ++i) {
      Element item = 0, work = 0, take = 0;
      bool substituted = false, member = false;
      if (items.read(i, item, f.status) || resolve(item, work, take, substituted)) return kFailed;
      std::int32_t type = 0, subtype = 0, temporary = 0;
      if (girtps(model, work, type, subtype, temporary, f.status)) return kFailed;
      if (mode == Mode::Given && type == type::kLine) type2 = true;
      if (type == type::kSolidFace && temporary != 0) {
        Element path = 0;
        std::int32_t word = 0, code = 0;
        if (girpth(model, work, word, path, code, f.status)) return kFailed;
        Element counterpart = 0;
        if (permanentFace(work, counterpart)) return kFailed;
        work = take = counterpart;
        if (code == kPathFlagged) pathFlag = true;
      }
      if (sing()) {
        if (singItem(count, type, work, take, member)) return kFailed;
      } else {
        if (!type::isTolerancing(type)) return refuse(code::kBadSelection);
        if (i == 1) first = subtype;
        if (!kindAccepted(subtype, i, count, first)) return refuse(code::kBadSelection);
        if (target == kind::kPatt && i == 1 && subtype == kind::kSing) {
          std::int32_t x = 0, word = 0;
          std::array<std::int32_t, 7> counts{};
          if (t3grad1(model, work, x, word, counts.data(), f.status)) return kFailed;
          if (x == kPlanarClass) faceFlag = true;
        }
      }
      lastResolved = work;
      std::int32_t at = 0;
      if (asguss(collection, take, at, f.status)) return kFailed;
      if (at != 0) {
        if (member) continue;
        return refuse(code::kSelectedTwice);
      }
      if (collected.push(take, n, f.status)) return kFailed;
      if (!sing() && work > cursor) cursor = work;
    }
    return kGoOn;
  }

  // Step 4: the creation set and the owning tolerancing set.
  int creationSets() {
    Element last = lastResolved;
    if (!sing() && collected.read(n, last, f.status)) return kFailed;
    if (sing()) {
      if (gt3qpe(model, last, owningSet, f.status)) return kFailed;
      const std::int32_t make = kStatusMake;
      return t3grstp(model, owningSet, make, creationSet, f.status);
    }
    if (gmares(model, last, creationSet, f.status)) return kFailed;
    return gt3qpe(model, creationSet, owningSet, f.status);
  }

  // Step 5: an existing association of the target kind over the same elements.
  int search() {
    return definition::findAssociation(
        f, model, {owningSet, target, cursor, collection, n, lastResolved}, association);
  }

  // Step 6: the association, the enumeration registered when the host does not know it yet.
  // One the host made and then reported a failure for is the call's: the error path erases it.
  int create() {
    const std::int32_t flag = 0;
    std::int32_t w1 = 0, w2 = 0;
    bool failed = gmaces(model, creationSet, target, flag, w1, w2, association, f.status) != kGoOn;
    if (failed && association == 0 &&
        (f.status == host_code::kNotRegistered || f.status == host_code::kNotRegisteredOther)) {
      f.forgive();
      const std::int32_t count = static_cast<std::int32_t>(kKindValues.size());
      if (gmaeid(model, count, kKindValues.data(), kKindNames, f.status)) return kFailed;
      failed = gmaces(model, creationSet, target, flag, w1, w2, association, f.status) != kGoOn;
    }
    created = association != 0;
    if (failed)
      return f.status == host_code::kNotCreated ? refuse(code::kCreationRefused) : kFailed;
    if (!created) return kFailed;
    const std::int32_t none = 0;
    if (edgeRecord && gmdwri(model, association, rel::kRecordPair, none, nullptr, none, nullptr,
                             none, nullptr, none, TextIn{}, f.status))
      return kFailed;
    if (mode == Mode::Given && type2) {
      std::int32_t option = 0;
      gt3xdbr(option);
      type2 = classWord == kPlanarClass && option != 0;
    }
    return kGoOn;
  }

  // Sets a mark the element does not carry yet, remembering it.
  int setMark(Element e, std::int32_t number) { return log.setMark(e, number); }

  // Links `from` to `to`; the link is remembered unless `from` is the association, also when
  // the host made it and then reported a failure.
  int link(Element from, std::int32_t cls, Element to) {
    LinkId l = 0;
    const int made = t3glecr(model, from, cls, to, l, f.status);
    if (from == association) return made;
    return log.made(made, wrote::kSiblingLink, from, l);
  }

  // Record 104 on an element of a GT3WS2 association: its position k. What it held before is
  // remembered; a record 104 of another layout than the module writes is not overwritten.
  int writePosition(Element e, std::int32_t k) {
    std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    if (gmdrdl(model, e, rel::kRecordPair, defined, nInt, nR4, nR8, nText, f.status))
      return kFailed;
    std::int32_t old = -1;
    if (defined != 0) {
      if (nInt > 1 || nR4 != 0 || nR8 != 0 || nText != 0) {
        f.status = 0;  // could not be put back: the default code
        return kFailed;
      }
      if (nInt == 1) {
        std::int32_t d = 0, i = 0, r4 = 0, r8 = 0, t = 0;
        if (gmdrdv(model, e, rel::kRecordPair, d, i, &old, r4, nullptr, r8, nullptr, t, Text{},
                   f.status))
          return kFailed;
      }
    }
    if (defined != 0 ? remember(wrote::kRecord104, e, old)
                     : remember(wrote::kNoRecord, e, rel::kRecordPair))
      return kFailed;
    const std::int32_t one = 1, none = 0;
    return gmdwri(model, e, rel::kRecordPair, one, &k, none, nullptr, none, nullptr, none, TextIn{},
                  f.status);
  }

  // The per-element work of step 7 on a SING element: faces made permanent and selected,
  // constructed elements tied to the association. `e` comes back as the element worked on.
  int singElement(Element collectedOne, Element& e, std::int32_t& type, std::int32_t& sizeValue,
                  bool& sizeRead) {
    Element take = 0;
    bool substituted = false;
    if (resolve(collectedOne, e, take, substituted)) return kFailed;
    std::int32_t subtype = 0, temporary = 0;
    if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
    if (type != type::kSolidFace) return kGoOn;
    std::int32_t path = 0, faceKind = 0;
    if (girfst(model, e, path, faceKind, f.status)) return kFailed;
    if (path == kPathPlain || path == kPathFlagged) faceFlag = true;
    bool decoded = false, passive = false;
    if (temporary != 0 && !substituted) {
      Element as = 0;
      std::int32_t kindOf = 0, word = 0;
      if (lecpts(e, as, kindOf, word, f.status)) return kFailed;
      if (kindOf == kDecodedKind) {
        decoded = true;
        faceFlag = true;
      } else {
        Element counterpart = 0;
        if (counterpartOf(e, counterpart, false)) return kFailed;
        passive = counterpart == e;
        e = counterpart;
      }
    }
    if (!decoded && !passive) {
      std::int32_t state = 0;
      if (girspa(model, e, state, f.status)) return kFailed;
      if (state != kStateSelected) {
        const std::int32_t selected = kStateSelected;
        if (remember(wrote::kStateWord, e, state)) return kFailed;
        if (gbmvpa(model, e, selected, f.status)) return kFailed;
      }
    }
    if (path != kPathPlain) return kGoOn;
    if (!sizeRead) {
      Text8 font;
      std::array<std::int32_t, 3> style{};
      std::int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0;
      if (t3grtsi(model, creationSet, font, style.data(), w1, w2, w3, w4, f.status)) return kFailed;
      sizeValue = style[0];
      sizeRead = true;
    }
    if (sizeValue <= kSizeThreshold) return kGoOn;
    std::int32_t work = 0, answer = 0;
    if (t3gxged(model, e, work, sizeValue, answer, f.status)) return kFailed;
    return answer == kMarkAnswer ? setMark(e, rel::kMarkSelectedFace) : kGoOn;
  }

  // Step 7: the links of the association to its elements and what goes with them.
  int elements() {
    std::int32_t sizeValue = 0;
    bool sizeRead = false, marked = false;
    for (std::int32_t k = 1; k <= n; ++k) {
      Element one = 0;
      if (collected.read(k, one, f.status)) return kFailed;
      Element e = one;
      std::int32_t type = -1;
      if (sing() && singElement(one, e, type, sizeValue, sizeRead)) return kFailed;
      if (sing() && mode != Mode::Given && mode != Mode::Pair &&
          (type == type::kLine || type == type::kFace)) {
        std::array<Element, 1> to{};
        std::array<LinkId, 1> held{};
        const std::int32_t start = 0, count = 1;
        if (t3grcsa(model, e, rel::kLinkConstructed, start, count, to.data(), held.data(),
                    f.status))
          return kFailed;
        if (held[0] != 0) {
          if (!marked && t3gwmk(model, association, rel::kMarkHasConstructed, f.status))
            return kFailed;
          marked = true;
          if (link(e, rel::kLinkAttachedUnder, association)) return kFailed;
          constructed = true;
        }
      }
      if (mode == Mode::Pair) {
        if (gmalng(model, association, e, kOptionNoErase, 0, f.status) || writePosition(e, k) ||
            link(e, rel::kLinkPairElement, pair[0]) || link(e, rel::kLinkPairElement, pair[1]))
          return kFailed;
      }
      if (link(association, rel::kLinkPlain, one)) return kFailed;
      if (mode == Mode::Given && type2) {
        if (type == -1) {
          std::int32_t subtype = 0, temporary = 0;
          if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
        }
        if (type == type::kLine && gmalng(model, association, e, kOptionNoErase, 0, f.status))
          return kFailed;
      }
    }
    return kGoOn;
  }

  // Step 8: the class word, and the counters of a created association.
  int counters(const std::int32_t* detailGiven, const double* values) {
    std::array<std::int32_t, 6> detail{};
    std::array<std::int32_t, 7> counts{};
    std::int32_t relation = -1;
    if (!created) {
      std::int32_t x = 0;
      if (t3grads(model, association, x, relation, detail.data(), counts.data(), f.status))
        return kFailed;
      classWord = x < 0 ? -x : x;
      return kGoOn;
    }
    if (mode == Mode::Given) {
      detail[0] = firstDetail = *detailGiven;
      const std::int32_t negated = -classWord;
      return t3gmad1(model, association, negated, relation, detail.data(), values, counts.data(),
                     f.status);
    }
    std::array<double, 3> v1{}, v2{}, v3{}, v4{};
    if (mode != Mode::Pair && target >= kind::kTtrs && n == 2) {
      Element a = 0, b = 0;
      std::array<std::int32_t, 2> ordering{};
      if (collected.read(1, a, f.status) || collected.read(2, b, f.status) ||
          t3grtas(model, a, b, classWord, relation, ordering.data(), f.status))
        return kFailed;
      if (target == kind::kTtrs || target == kind::kTtr1) {
        std::int32_t unused = 0;
        if (gt3xe1(model, association, unused, v1.data(), v2.data(), v3.data(), v4.data(),
                   detail.data(), f.status))
          return kFailed;
      }
    } else if (gt3xe1(model, association, classWord, v1.data(), v2.data(), v3.data(), v4.data(),
                      detail.data(), f.status)) {
      return kFailed;
    }
    firstDetail = detail[0];
    return t3gmads(model, association, classWord, relation, detail.data(), counts.data(), f.status);
  }
  std::int32_t firstDetail = 0;

  // Stamps a VersionLevel on the association, only over a lower one. A found association gets
  // the level it had back should the call fail.
  int stamp(std::int32_t level) {
    return definition::raiseLevel(f, model, association, level, created ? nullptr : &log);
  }

  // Step 10a: whether a created association gets level 1.
  int plainLevel(bool& plain) {
    plain = false;
    if (sing()) {
      for (std::int32_t k = 1; k <= n && !plain; ++k) {
        Element e = 0;
        std::int32_t type = 0, subtype = 0, temporary = 0;
        if (collected.read(k, e, f.status) || girtps(model, e, type, subtype, temporary, f.status))
          return kFailed;
        if (type != type::kSolidFace) {
          plain = true;
          break;
        }
        Handle low = 0;
        if (giucnz(e, low, f.status)) return kFailed;
        std::int32_t lowType = 0, lowSubtype = 0;
        lectyp(low, lowType, lowSubtype);
        if (lowType == kLowLevelType && lowSubtype >= kLowLevelFirst &&
            lowSubtype <= kLowLevelLast) {
          plain = true;
          break;
        }
        std::int32_t path = 0, faceKind = 0;
        if (girfst(model, e, path, faceKind, f.status)) return kFailed;
        plain = faceKind != kFaceKinds[0] && faceKind != kFaceKinds[1] && faceKind != kFaceKinds[2];
      }
      return kGoOn;
    }
    plain = mode != Mode::Pair && target >= kind::kTtrs && n == 2 && firstDetail == kPlanarClass;
    return kGoOn;
  }

  // Step 10c: whether a created association gets level 4.
  int setLevel(bool& four) {
    four = false;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, creationSet, type, subtype, temporary, f.status)) return kFailed;
    if (subtype == kSetSubtypeLevel4) {
      four = true;
      return kGoOn;
    }
    if (target < kind::kTtrs || mode == Mode::Pair) return kGoOn;
    for (std::int32_t k = 1; k <= 2 && k <= n && !four; ++k) {
      Element e = 0;
      if (collected.read(k, e, f.status) || girtps(model, e, type, subtype, temporary, f.status))
        return kFailed;
      if (subtype != kind::kSing) continue;
      std::int32_t other = 0;
      if (gt3xsa(model, e, other, f.status)) return kFailed;
      if (other != 0) continue;
      std::int32_t word = 0, count = 0;
      Handle pointed = 0;
      const bool failed = gt3rps(model, e, word, count, pointed, f.status) != kGoOn;
      f.holdStack(pointed);
      if (failed) return kFailed;
      Element firstPointed = 0;
      if (count >= 1) {
        Items<Element> ids(pointed);
        if (ids.receive(f.status) || ids.read(1, firstPointed, f.status)) return kFailed;
      }
      if (f.release(pointed)) return kFailed;
      if (firstPointed == 0) continue;
      if (girtps(model, firstPointed, type, subtype, temporary, f.status)) return kFailed;
      four = type == type::kCurve20;
    }
    return kGoOn;
  }

  // Steps 9 and 10: the tag on the set and the VersionLevels.
  int tagAndLevels(Element tagSet) {
    if (created) {
      bool plain = false;
      if (plainLevel(plain) || (plain && stamp(kLevelPlain))) return kFailed;
    }
    if (gmawmp(model, tagSet, kTagWritten, f.status)) return kFailed;
    if (mode == Mode::Given && stamp(kLevelGiven)) return kFailed;
    if (created) {
      bool four = false;
      if (setLevel(four) || (four && stamp(kLevelSet))) return kFailed;
    }
    if (mode == Mode::Pair) {
      for (std::int32_t i = 0; i < 2; ++i) {
        std::int32_t type = 0, subtype = 0, temporary = 0;
        if (girtps(model, pair[i], type, subtype, temporary, f.status)) return kFailed;
        if (type != type::kSolidFace) continue;
        std::int32_t path = 0, faceKind = 0;
        if (girfst(model, pair[i], path, faceKind, f.status)) return kFailed;
        if (path == kPathPlain) faceFlag = true;
      }
    }
    if (faceFlag && stamp(kLevelFace)) return kFailed;
    if ((constructed || pathFlag) && stamp(kLevelConstructed)) return kFailed;
    return kGoOn;
  }

  // Erases the association the call created. False when that failed.
  bool eraseCreated() {
    bool ok = true;
    if (created && association != 0) {
      std::int32_t st = 0;
      if (gieras(model, association, st) != kGoOn) ok = false;
    }
    association = 0;
    created = false;
    return ok;
  }

  // The writer's own kinds of write, taken back.
  int takeBack(const definition::JournalEntry& e, std::int32_t& st) {
    const Element at = e[1];
    switch (e[0]) {
      case wrote::kHighlight: return giihlt(model, at, e[2], st);
      case wrote::kStateWord: return gbmvpa(model, at, e[2], st);
      case wrote::kRecord104: {
        const std::int32_t one = e[2] >= 0 ? 1 : 0, none = 0;
        const std::int32_t value = e[2];
        return gmdwri(model, at, rel::kRecordPair, one, &value, none, nullptr, none, nullptr, none,
                      TextIn{}, st);
      }
      default: return kFailed;
    }
  }

  // The error path: what the call wrote taken back, then the association it created erased,
  // and the code it failed with (an own code, the failed call's, or 4 when taking back failed).
  int failed(std::int32_t& association_, std::int32_t& created_) {
    association_ = 0;
    created_ = 0;
    return log.failed(
        own,
        [this](const definition::JournalEntry& e, std::int32_t& st) { return takeBack(e, st); },
        [this] { return eraseCreated(); });
  }
};

// The writer's body: steps 1 to 11 for a selection, or GT3WS2's pair.
int writeAssociation(Spec s, Mode mode, const Model& model, const Handle* selection,
                     const std::int32_t* kindIn, const std::int32_t* subKindIn,
                     const std::int32_t* pairIn, const std::int32_t* detailGiven,
                     const double* values, const std::int32_t* classGiven,
                     std::int32_t& association, std::int32_t& created, std::int32_t* classOut,
                     std::int32_t& err) {
  // Read before the outputs, which may share them.
  const Handle picked = selection ? *selection : 0;
  const std::int32_t kind = kindIn ? *kindIn : kKindSing;
  const std::int32_t subKind = subKindIn ? *subKindIn : 0;
  const std::int32_t given = classGiven ? *classGiven : 0;
  const std::int32_t count = detailGiven ? *detailGiven : 0;
  std::array<Element, 2> pair{};
  if (pairIn) pair = {pairIn[0], pairIn[1]};
  Frame f(s, err);
  association = 0;
  created = 0;
  if (classOut) *classOut = 0;
  Writer w(f, model, mode);
  w.classWord = given;
  w.pair = pair.data();
  if (f.selectPool()) return f.fail();
  if (mode == Mode::Given && (count < 0 || count > kMaxValues)) return f.raise(code::kBadArgument);

  if (mode == Mode::Pair) {
    w.target = kind::kSing;
    Element found = 0;
    std::int32_t word = 0;
    const bool failed =
        t3gwedg(model, pair[0], pair[1], w.collection, found, word, f.status) != kGoOn;
    f.holdStack(w.collection);
    if (failed) return f.fail();
    if (found != 0) {
      w.association = found;
      Element owner = 0;
      if (w.counters(nullptr, nullptr) || gmares(model, found, owner, f.status) ||
          w.tagAndLevels(owner))
        return w.failed(association, created);
    } else {
      std::int32_t itemSize = 0;
      if (w.collection != 0 &&
          (w.collected.receive(f.status) || gusinf(w.collection, itemSize, w.n, f.status)))
        return w.failed(association, created);
      if (w.n < 1) {
        w.own = code::kBadSelection;
        return w.failed(association, created);
      }
      w.edgeRecord = true;
      if (w.collected.read(w.n, w.lastResolved, f.status) || w.creationSets() || w.create() ||
          w.elements() || w.counters(nullptr, nullptr) || w.tagAndLevels(w.creationSet))
        return w.failed(association, created);
    }
  } else {
    if (w.collect(picked, kind, subKind) || w.creationSets() ||
        (mode == Mode::FindOrCreate && w.search()))
      return w.failed(association, created);
    if (w.association == 0 && (w.create() || w.elements())) return w.failed(association, created);
    if (w.counters(&count, values) || w.tagAndLevels(w.creationSet))
      return w.failed(association, created);
  }
  if (f.release(w.collection)) return w.failed(association, created);
  association = w.association;
  created = w.created ? 1 : 0;
  if (classOut) *classOut = w.classWord;
  return f.done();
}

}  // namespace

int gt3wsa(const std::int32_t& model, const std::int32_t& selection, const std::int32_t& kind,
           const std::int32_t& subKind, std::int32_t& association, std::int32_t& created,
           std::int32_t& classWord, std::int32_t& err) {
  return writeAssociation(spec("gt3wsa"), Mode::FindOrCreate, model, &selection, &kind, &subKind,
                          nullptr, nullptr, nullptr, nullptr, association, created, &classWord,
                          err);
}

int gt3ws3(const std::int32_t& model, const std::int32_t& selection, const std::int32_t& kind,
           const std::int32_t& subKind, std::int32_t& association, std::int32_t& created,
           std::int32_t& classWord, std::int32_t& err) {
  return writeAssociation(spec("gt3ws3"), Mode::Create, model, &selection, &kind, &subKind, nullptr,
                          nullptr, nullptr, nullptr, association, created, &classWord, err);
}

int gt3ws1(const std::int32_t& model, const std::int32_t& selection, const std::int32_t& kind,
           const std::int32_t& subKind, const std::int32_t& count, const double* values,
           std::int32_t& association, std::int32_t& created, const std::int32_t& classWord,
           std::int32_t& err) {
  return writeAssociation(spec("gt3ws1"), Mode::Given, model, &selection, &kind, &subKind, nullptr,
                          &count, values, &classWord, association, created, nullptr, err);
}

int gt3ws2(const std::int32_t& model, const std::int32_t* elements, std::int32_t& association,
           std::int32_t& created, std::int32_t& classWord, std::int32_t& err) {
  return writeAssociation(spec("gt3ws2"), Mode::Pair, model, nullptr, nullptr, nullptr, elements,
                          nullptr, nullptr, nullptr, association, created, &classWord, err);
}

// Places the components of s (key 21) after r, unless s already follows r in the set's walk of
// its tolerancing elements, or r lies after s, or r is 0. The placements come once everything is
// read: the host cannot take one back, and those it made before one it refused stay.
int gt3msa(const std::int32_t& model, const std::int32_t& set, const std::int32_t& r,
           const std::int32_t& s, std::int32_t& err) {
  Frame f(spec("gt3msa"), err);
  if (f.selectPool()) return f.fail();
  if (r == 0) return f.done();
  const std::int32_t all = 0;
  for (Element at = s;;) {
    Element next = 0;
    std::int32_t done = 0;
    if (gt3sss(model, set, all, at, next, done, f.status)) return f.fail();
    if (done != 0 || next == 0) break;
    if (next == r) return f.done();
    at = next;
  }
  Element afterR = 0;
  std::int32_t done = 0;
  if (gt3sss(model, set, all, r, afterR, done, f.status)) return f.fail();
  if (afterR == s) return f.done();
  std::int32_t count = 0;
  Handle components = 0;
  const std::int32_t key = kComponentKey;
  const bool failed = gt3rcs(model, s, key, count, components, f.status) != kGoOn;
  f.holdStack(components);
  if (failed) return f.fail();
  definition::Journal j(f, model);
  constexpr std::int32_t kPlacement = definition::wrote::kOwn;  // e after a: placed
  if (components != 0) {
    Items<Element> ids(components);
    if (ids.receive(f.status)) return f.fail();
    for (std::int32_t i = 1; i <= count; ++i) {
      Element c = 0;
      if (ids.read(i, c, f.status)) return f.fail();
      if (c != r && j.later(kPlacement, c, r)) return f.fail();
    }
  }
  if (f.release(components)) return f.fail();
  if (j.finish([&](const definition::JournalEntry& e, std::int32_t& st) {
        return gmamel(model, e[1], e[2], st);
      }))
    return j.failed();
  return f.done();
}

}  // namespace gdt
