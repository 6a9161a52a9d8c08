// The drafting group of an annotation (gt3rgp, gt3rgp1, gt3rgp2): the host's group, less what
// the mode leaves out, or the group the application links 14 and 15 give.
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

constexpr std::int32_t kNoGroup = -1, kHostGroup = 1, kLinkGroup = 0;

enum class Group : std::uint8_t { Mode0, Mode1, Mode2 };

// Whether `e` carries mark n.
int hasMark(Frame& f, const Model& model, Element e, std::int32_t n, bool& set) {
  std::int32_t flag = 0;
  if (t3grmk(model, e, n, flag, f.status)) return kFailed;
  set = flag != 0;
  return kGoOn;
}

// Whether the tolerance annotation `a` shows carries mark 125; an annotation holding no link
// shows no tolerance and so carries none.
int toleranceLabelled(Frame& f, const Model& model, Element a, bool tolerant, bool& labelled) {
  labelled = false;
  Element s = 0, owner = 0;
  if (gt3rst(model, a, s, owner, f.status)) {
    if (!tolerant || f.status != code::kNotManaged) return kFailed;
    f.forgive();
    return kGoOn;
  }
  if (s == 0) return kGoOn;
  return hasMark(f, model, s, rel::kRecordNameLabel, labelled);
}

// Removes, in place and in order, the members for which `drop` says so; 0 slots are kept.
template <class Drop>
int removeMembers(Frame& f, Items<Element>& members, std::int32_t& count, Drop drop) {
  for (std::int32_t i = 1; i <= count;) {
    Element e = 0;
    if (members.read(i, e, f.status)) return kFailed;
    bool gone = false;
    if (e != 0 && drop(e, gone)) return kFailed;
    if (!gone) {
      ++i;
      continue;
    }
    for (std::int32_t j = i; j < count; ++j) {
      Element next = 0;
      if (members.read(j + 1, next, f.status) || members.overwrite(j, next, f.status))
        return kFailed;
    }
    Element last = 0;
    std::int32_t empty = 0;
    if (members.pop(last, empty, f.status)) return kFailed;
    --count;
  }
  return kGoOn;
}

int groupOf(Spec sp, Group mode, const Model& model, Element a, std::int32_t& leader,
            std::int32_t& count, Handle& members, std::int32_t& source, std::int32_t& err) {
  Frame f(sp, err);
  source = kNoGroup;
  leader = count = 0;
  members = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, a, type, subtype, temporary, f.status)) return f.fail();
  const bool tolerance = type != type::kOtherAnnotation;

  // Exemptions: no group at all.
  if (mode != Group::Mode1 && tolerance) {
    std::int32_t noGroup = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    if (gmdrdl(model, a, rel::kRecordNoGroup, noGroup, nInt, nR4, nR8, nText, f.status))
      return f.fail();
    if (noGroup != 0) return f.done();
  }
  bool secondary = false;
  if (hasMark(f, model, a, rel::kMarkSecondary, secondary)) return f.fail();
  if (secondary) return f.done();
  if (mode == Group::Mode0 && tolerance) {
    bool labelled = false;
    if (toleranceLabelled(f, model, a, true, labelled)) return f.fail();
    if (labelled) return f.done();
  }

  // The host's drafting group.
  Handle list = 0;
  std::int32_t n = 0, lead = 0;
  if (records::heldList(f, list, [&] { return gyregp(model, a, lead, n, list, f.status); }))
    return f.fail();
  Items<Element> ids(list);
  if (list != 0 && ids.receive(f.status)) return f.fail();
  const auto dropAll = [&] {
    lead = 0;
    n = 0;
    return f.release(list);
  };
  if (list != 0 && mode == Group::Mode0 && tolerance) {
    const auto labelled = [&](Element e, bool& gone) {
      return toleranceLabelled(f, model, e, false, gone);
    };
    if (removeMembers(f, ids, n, labelled)) return f.fail();
    if (n == 0 && dropAll()) return f.fail();
  }
  std::int32_t src = list != 0 ? kHostGroup : kNoGroup;
  if (list != 0 && mode != Group::Mode1 && lead != 0) {
    const auto secondaryMember = [&](Element e, bool& gone) {
      return hasMark(f, model, e, rel::kMarkSecondary, gone);
    };
    if (removeMembers(f, ids, n, secondaryMember)) return f.fail();
    if (n == 0) {
      if (dropAll()) return f.fail();
      src = kNoGroup;
    }
  }

  // The application links 14 and 15.
  if (mode != Group::Mode0 || list == 0) {
    for (LinkId link = 0;;) {
      std::int32_t end = 0;
      const LinkId prev = link;
      if (gmlesc(model, a, prev, link, end, f.status)) {
        if (prev != 0 || f.status != host_code::kNoLink) return f.fail();
        f.forgive();  // no links at all
        break;
      }
      if (end != 0) break;
      std::int32_t cls = 0, state = 0, word = 0;
      Element target = 0;
      if (t3granl(model, a, link, cls, target, state, word, f.status)) return f.fail();
      if (cls != rel::kLinkGroupAttached && cls != rel::kLinkGroupBase) continue;
      if (target == 0) {
        // A group link that lost its target goes; the group adds nothing.
        if (gmldel(model, a, link, f.status)) return f.fail();
        break;
      }
      src = kLinkGroup;
      lead = cls == rel::kLinkGroupAttached ? 1 : 0;
      if (lead == 0 && mode != Group::Mode0 && list != 0) {
        if (gusemp(list, f.status)) return f.fail();
        n = 0;
      }
      if (list == 0) {
        if (records::newStack(f, ids)) return f.fail();
      }
      if (asgusp(list, target, n, f.status)) return f.fail();
      if (mode != Group::Mode0 && lead == 1) {
        Handle theirs = 0;
        std::int32_t m = 0, theirLead = 0;
        if (records::heldList(
                f, theirs, [&] { return gyregp(model, target, theirLead, m, theirs, f.status); }))
          return f.fail();
        if (theirs != 0) {
          std::int32_t present = 0, itemSize = 0;
          if (asgusd(theirs, a, present, f.status) || asgusc(theirs, list, f.status) ||
              f.release(theirs) || gusinf(list, itemSize, n, f.status))
            return f.fail();
        }
      }
      break;
    }
  }
  leader = lead;
  count = n;
  members = list;
  source = list != 0 || src == kLinkGroup ? src : kNoGroup;
  f.handOver(members);
  return f.done();
}

}  // namespace

// The drafting group of annotation A: leader flag, members (a new list, the caller's) and
// where the group comes from (-1 none, 1 the host's group, 0 the application links). Mode 0 leaves
// out members whose tolerance has a name label and, under a leader, secondary annotations.
int gt3rgp(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& leader,
           std::int32_t& count, std::int32_t& members, std::int32_t& source, std::int32_t& err) {
  return groupOf(spec("gt3rgp"), Group::Mode0, model, annotation, leader, count, members, source,
                 err);
}

// As gt3rgp, keeping every host member, and always adding the application-link group.
int gt3rgp1(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& leader,
            std::int32_t& count, std::int32_t& members, std::int32_t& source, std::int32_t& err) {
  return groupOf(spec("gt3rgp1"), Group::Mode1, model, annotation, leader, count, members, source,
                 err);
}

// As gt3rgp1, leaving out record 106 annotations and, under a leader, secondary annotations.
int gt3rgp2(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& leader,
            std::int32_t& count, std::int32_t& members, std::int32_t& source, std::int32_t& err) {
  return groupOf(spec("gt3rgp2"), Group::Mode2, model, annotation, leader, count, members, source,
                 err);
}

}  // namespace gdt
