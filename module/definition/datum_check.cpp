// The datum definition check (GT3VRF): a datum, a datum built from others or a datum-target
// frame, checked before it is written. It writes no tolerancing data; what it finds wrong but
// acceptable goes to the caller's WarningList.
//
// Code selection: the calls that find, read and classify the owner and its constituents hand
// their code on unchanged (the frame's pass exit); the component reads of the solid test, the
// third constituent's read and classification, and every call that rates datum targets go
// through the routine's own selection (pass set 1 and 7).
#include <array>
#include <cstdint>
#include <string_view>

#include "definition/checks.hpp"
#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace definition {

namespace {
constexpr std::int32_t kFrame3 = 11, kFrame2 = 12, kFrame1 = 13;
constexpr std::int32_t kFlagPair = 1, kFlagBuilt = 2;

std::int32_t slotFlag(const Constituent& c) {
  return c.featureClass == 3 || c.featureClass == 5 ? 1 : 0;
}

void put(DatumSlots& s, Element e, std::int32_t frameSubtype, std::int32_t flag) {
  if (e == 0 || s.count >= static_cast<std::int32_t>(s.slots.size())) return;
  s.slots[static_cast<std::size_t>(s.count++)] = {e, frameSubtype, flag};
}
}  // namespace

bool slotsFromFirstsParts(const SlotWords& w) {
  return w.ownerFlag == 1 && w.second.flag != kFlagPair && w.first.flag == kFlagBuilt;
}

bool slotsWithThird(const SlotWords& w) {
  return w.ownerFlag != 1 && w.ownerFlag != 2 && w.hasThird;
}

DatumSlots datumSlots(const SlotWords& w) {
  DatumSlots s;
  const Constituent& e1 = w.first;
  const Constituent& e2 = w.second;
  switch (w.ownerFlag) {
    case 1:
      if (e2.flag == kFlagPair) {
        if (e1.flag != kFlagBuilt) put(s, e1.element, kFrame1, slotFlag(e1));
      } else if (e1.flag == kFlagBuilt) {
        // The two datums e1 is built from carry the flags of e1 and e2; e2 carries none.
        put(s, w.firstMadeOf[0], kFrame2, slotFlag(e1));
        put(s, w.firstMadeOf[1], kFrame2, slotFlag(e2));
        if (e2.flag != kFlagBuilt) put(s, e2.element, kFrame3, 0);
      } else {
        put(s, e1.element, kFrame2, slotFlag(e1));
        if (e2.flag != kFlagBuilt) put(s, e2.element, kFrame3, slotFlag(e2));
      }
      break;
    case 2: {
      const bool revolute = w.ownerClass == 3 || w.ownerClass == 5;
      const std::int32_t frame =
          slotFlag(e1) == 1 && slotFlag(e2) == 1 && revolute ? kFrame2 : kFrame1;
      put(s, e1.element, frame, slotFlag(e1));
      put(s, e2.element, frame, slotFlag(e2));
      break;
    }
    default:
      if (e1.flag != kFlagBuilt) put(s, e1.element, kFrame3, slotFlag(e1));
      if (e2.flag != kFlagBuilt) put(s, e2.element, kFrame3, slotFlag(e2));
      if (w.hasThird && w.third.flag != kFlagBuilt)
        put(s, w.third.element, kFrame3, slotFlag(w.third));
      break;
  }
  return s;
}

}  // namespace definition

namespace {

using definition::Constituent;
using definition::DatumSlot;
using frame::Frame;
using frame::spec;

constexpr std::int32_t kDatum = 1, kBuiltDatum = 2;
constexpr std::int32_t kLabelledDatums = 10;  // gt3rts: the labelled datums of the family
constexpr std::int32_t kLabelLength = 8;
constexpr std::string_view kLabelAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kForbiddenFirst = "IOQ";
constexpr std::int32_t kKindTtrsFamily = 2, kSubKindTtr3 = 3;  // gt3wsa: a TTR3 association
constexpr std::int32_t kRemove = 1;                            // gt3esa
constexpr std::int32_t kCaseSingle = 1;
constexpr std::int32_t kPlanar = 2;
constexpr std::int32_t kSpecialRating = -1;

// The six WarningList handles of the call.
using WarningHandles = std::array<Handle*, 6>;

// The exits of the check: a refused or failed check hands back an empty list, so every error
// exit frees the stacks the appends made, with the routine's other stacks. Each answers 1 once
// the exit is taken, whatever status it gave: the routine's last f.done() gives that status.
struct Exits {
  Frame& f;
  WarningHandles list;

  void holdList() {
    for (Handle* h : list)
      if (*h != 0) {
        f.holdStack(*h);
        f.handOver(*h);
      }
  }
  [[nodiscard]] int fail() {
    holdList();
    (void)f.fail();
    return kFailed;
  }
  [[nodiscard]] int pass() {
    holdList();
    (void)f.pass();
    return kFailed;
  }
  [[nodiscard]] int raise(Code code) {
    holdList();
    (void)f.raise(code);
    return kFailed;
  }
};

// Appends a warning without values.
int warn(Frame& f, const WarningHandles& list, Code code) {
  const std::int32_t none = 0;
  const std::array<std::int32_t, 1> noInts{};
  const std::array<double, 1> noReals{};
  const std::array<std::int32_t, 1> noLengths{};
  return t3gawrn(code, none, noInts.data(), none, noReals.data(), none, TextIn{" ", 1},
                 noLengths.data(), *list[0], *list[1], *list[2], *list[3], *list[4], *list[5],
                 f.status);
}

using definition::ModeBracket;

// Whether character c is one of `set`, as the host finds it.
int isOneOf(Frame& f, std::string_view set, char c, bool& found) {
  const std::int32_t n = static_cast<std::int32_t>(set.size()), one = 1;
  std::int32_t position = 0;
  if (crcind(TextIn{set}, n, TextIn{&c, 1}, one, position, f.status)) return kFailed;
  found = position != 0;
  return kGoOn;
}

// The label rules: length, the letters the standard forbids first, the alphabet, uniqueness in
// the owner's tolerancing set.
int checkLabel(Frame& f, Exits& x, ModeBracket& mode, const Model& model, Element owner,
               TextIn label, std::int32_t n) {
  if (n < 1 || n > kLabelLength || n > label.len) return x.raise(code::kBadLabel);

  Text16 standard;
  std::int32_t context = 0;
  if (records::draftingStandard(model, standard, context, f.status)) return x.pass();
  if (drafting::americanStandard(standard.view())) {
    bool forbidden = false;
    if (isOneOf(f, kForbiddenFirst, label.chars[0], forbidden)) return x.pass();
    if (forbidden) return x.raise(code::kForbiddenLetter);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    bool known = false;
    if (isOneOf(f, kLabelAlphabet, label.chars[i], known)) return x.pass();
    if (!known) return x.raise(code::kBadLabel);
  }

  // Uniqueness among the other tolerancing elements of the owner's tolerancing set.
  const Text8 proposed(label.view().substr(0, static_cast<std::size_t>(n)));
  Element hostSet = 0, set = 0;
  if (gmares(model, owner, hostSet, f.status)) return x.pass();
  if (hostSet != 0 && gt3qpe(model, hostSet, set, f.status)) return x.pass();
  if (set == 0) return kGoOn;  // in no tolerancing set: no other element to compare with
  mode.open();
  const std::int32_t allKinds = 0;
  for (Element cursor = 0;;) {
    Element next = 0;
    std::int32_t end = 0;
    if (gt3sss(model, set, allKinds, cursor, next, end, f.status)) return x.pass();
    if (end == 1 || next == 0) break;
    cursor = next;
    if (next == owner) continue;
    Handle list = 0;
    std::int32_t count = 0;
    const std::int32_t type = kTypeDatum, group = kLabelledDatums, withList = 1;
    if (records::heldList(f, list, [&] {
          return gt3rts(model, next, type, group, withList, count, list, f.status);
        }))
      return x.pass();
    Items<Element> satellites(list);
    if (satellites.receive(f.status)) return x.pass();
    for (std::int32_t i = 1; i <= count; ++i) {
      Element s = 0;
      if (satellites.read(i, s, f.status)) return x.pass();
      records::WholeRecord r;
      if (r.read(model, s, f.status)) return x.pass();
      if (r.nStr >= 1 && samePadded(TextIn{r.texts.chars, 8}, proposed))
        return x.raise(code::kLabelTaken);
    }
    if (f.release(list)) return x.pass();
  }
  mode.close();
  return kGoOn;
}

// Rates the datum targets of one slot's element against the slot's frame: 18163 when they do
// not suffice, warning 18198 when they stand on a planar surface association rated -1.
int rateSlot(Frame& f, Exits& x, ModeBracket& mode, const Model& model, const DatumSlot& slot) {
  Handle targetList = 0;
  std::int32_t count = 0;
  if (definition::gatherTargets(f, model, slot.element, slot.frameSubtype, targetList, count))
    return x.fail();
  if (count == 0) return f.release(targetList) ? x.fail() : kGoOn;

  Classification w;
  if (records::classify(f, model, slot.element, w)) return x.fail();
  std::int32_t rating = definition::kRatingPlain, association = 0;
  if (definition::targetRatingMode(model, slot.element, w.featureClass, w.featureCase, w.flag,
                                   rating, association, f.status))
    return x.fail();
  std::int32_t result = 0;
  if (definition::rateGathered(f, mode, model, slot.element, targetList, count, slot.flag,
                               slot.frameSubtype, rating, result))
    return x.fail();
  if (result == kSpecialRating && association == 1 && w.featureClass == kPlanar) {
    if (warn(f, x.list, code::kTargetsOnAssociation)) return x.pass();
  } else if (result < 1) {
    return x.raise(code::kNotEnoughTargets);
  }
  return f.release(targetList) ? x.fail() : kGoOn;
}

// A datum built from two or three others: the classes of its constituents against its own, and
// the datum targets of each constituent that carries some.
int checkBuilt(Frame& f, Exits& x, ModeBracket& mode, const Model& model, Element owner,
               const Classification& o) {
  if (o.featureCase == kCaseSingle && (o.featureClass == 6 || o.featureClass == 7)) return kGoOn;

  Handle list = 0;
  std::int32_t count = 0;
  Items<Element> items(list);
  if (records::pointedSet(f, model, owner, list, count, items)) return x.pass();
  if (count < 2) return x.raise(code::kBadArgument);  // not built from two datums
  definition::SlotWords s;
  s.ownerClass = o.featureClass;
  s.ownerFlag = o.flag;
  s.hasThird = count >= 3;
  if (items.read(1, s.first.element, f.status) || items.read(2, s.second.element, f.status))
    return x.pass();
  if (s.hasThird && items.read(3, s.third.element, f.status)) return x.fail();
  Classification w1, w2;
  if (records::classify(f, model, s.first.element, w1) ||
      records::classify(f, model, s.second.element, w2))
    return x.pass();
  s.first.featureClass = w1.featureClass;
  s.first.flag = w1.flag;
  s.second.featureClass = w2.featureClass;
  s.second.flag = w2.flag;
  if (o.flag != 2 &&
      ((o.flag == 3 && w1.featureClass >= o.featureClass) || w2.featureClass >= o.featureClass)) {
    if (warn(f, x.list, code::kClassNotBelow)) return x.pass();
  }

  if (o.flag == 3 && s.hasThird) {
    // The association of the first items stands for the first constituent: only its class word
    // is kept when this check made it, and then it takes no slot.
    Element last = 0;
    std::int32_t empty = 0;
    if (items.pop(last, empty, f.status)) return x.pass();
    Element association = 0;
    std::int32_t created = 0, classWord = 0;
    const std::int32_t kind = kKindTtrsFamily, subKind = kSubKindTtr3;
    if (gt3wsa(model, list, kind, subKind, association, created, classWord, f.status))
      return x.pass();
    s.first.featureClass = classWord;
    if (created == 1) {
      Handle returned = 0;
      std::int32_t word = 0;
      const std::int32_t remove = kRemove, flag = 0;
      const bool failed = gt3esa(model, association, remove, flag, word, returned, f.status);
      f.holdStack(returned);
      if (failed || f.release(returned)) return x.pass();
      s.first.element = 0;
    } else if (association != 0) {
      Classification a;
      if (records::classify(f, model, association, a)) return x.pass();
      s.first.element = association;
      s.first.flag = a.flag;
    }
    if (classWord >= o.featureClass && warn(f, x.list, code::kClassNotBelow)) return x.pass();
  }
  if (f.release(list)) return x.pass();

  if (definition::slotsFromFirstsParts(s)) {
    std::array<Element, 2> parts{};
    if (records::firstPointed(f, model, s.first.element, parts)) return x.pass();
    s.firstMadeOf = parts;
  }
  if (definition::slotsWithThird(s)) {
    Classification w3;
    if (records::classify(f, model, s.third.element, w3)) return x.fail();
    s.third.featureClass = w3.featureClass;
    s.third.flag = w3.flag;
  }
  const definition::DatumSlots slots = definition::datumSlots(s);
  for (std::int32_t i = 0; i < slots.count; ++i)
    if (rateSlot(f, x, mode, model, slots.slots[static_cast<std::size_t>(i)])) return kFailed;
  return kGoOn;
}

}  // namespace

// Checks a datum-family definition of `subtype` for `owner`: refuses it with an error code, or
// accepts it with the warnings it appends to a new WarningList. `defined` is 1 when the owner
// already holds a datum-family tolerance of that subtype.
int gt3vrf(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& subtype,
           TextIn label, const std::int32_t& labelLength, std::int32_t& defined,
           std::int32_t& codes, std::int32_t& counts, std::int32_t& ints, std::int32_t& reals,
           std::int32_t& texts, std::int32_t& lengths, std::int32_t& err) {
  const Model md = model;
  const Element o = owner;
  const std::int32_t sub = subtype, n = labelLength;  // read before the outputs
  Frame f(spec("gt3vrf"), err);
  defined = 0;
  codes = counts = ints = reals = texts = lengths = 0;
  Exits x{f, {&codes, &counts, &ints, &reals, &texts, &lengths}};
  ModeBracket mode(f);
  if (f.selectPool()) return f.pass();

  if (const int stop = definition::solidsUpToDate(f, md, o))
    return stop == definition::kSolidCallFailed ? f.pass() : f.fail();
  if (sub != kDatum && sub != kBuiltDatum && (sub < 11 || sub > 13))
    return f.raise(code::kBadArgument);

  {
    Handle none = 0;
    std::int32_t count = 0;
    const std::int32_t type = kTypeDatum, countOnly = 0;
    if (records::heldList(
            f, none, [&] { return gt3rts(md, o, type, sub, countOnly, count, none, f.status); }) ||
        f.release(none))
      return f.pass();
    if (count > 0) defined = 1;
  }

  Classification w0;
  if (records::classify(f, md, o, w0)) return f.pass();

  if (sub == kBuiltDatum) {
    (void)checkBuilt(f, x, mode, md, o, w0);
  } else {
    (void)checkLabel(f, x, mode, md, o, label, n);
  }
  return f.done();  // after an exit the checks took: the status that exit gave
}

}  // namespace gdt
