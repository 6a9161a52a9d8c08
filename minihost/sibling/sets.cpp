// The sibling's tolerancing sets: the owning set of an element, a set's status element, its text
// style and its reference planes, the walk of its tolerancing elements; size-tolerance groups.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdt/relations.hpp"

#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// The zones t3grptz writes into its two arrays: the room every caller keeps.
constexpr std::int32_t kZoneSlots = 2;

// The live tolerancing set `id` of `m` (a host set, type 1000), or null with err set.
model::Element* setOf(model::Model& m, model::Id id, std::int32_t& err) {
  model::Element* s = elementOf(m, id, err);
  if (s && s->type != model::type::kSet) {
    err = code::kBadArgument;
    return nullptr;
  }
  return s;
}

}  // namespace

// The tolerancing set that owns an element: 0 when it is in none or that set was erased. A set's
// status element belongs to that set unless it was given another.
int gt3qpe(const std::int32_t& model, const std::int32_t& element, std::int32_t& set,
           std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  set = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  model::Id owning = e->sibling().owningSet;
  if (const model::Id of = e->sibling().setData.statusOf;
      owning == 0 && of != 0 && m->statusElement(of) == id)
    owning = of;
  set = m->find(owning) ? owning : 0;
  return 0;
}

// The set's status element: mode 0 finds it (0 when the set has none), mode 1 finds or creates
// it. Any other mode is a bad argument.
int t3grstp(const std::int32_t& model, const std::int32_t& set, const std::int32_t& mode,
            std::int32_t& status, std::int32_t& err) {
  const model::Id id = set;  // read before the output, which may share them
  const std::int32_t how = mode;
  status = 0;
  model::Model* m = modelOf(model, err);
  if (!m || !setOf(*m, id, err)) return 1;
  if (!sibling::isFindMode(how)) return fail(err, code::kBadArgument);
  status = how == sibling::kFind ? m->statusElement(id) : m->statusElementOrNew(id);
  return 0;
}

// The text style of a tolerancing set, or of the set whose status element is given: the font
// (blank-padded to the text's length), the integer group of 3 (its third integer the character
// size in percent, 100 unless set) and four further words. A caller that compares "the second
// output" with one value reads the group's first integer.
int t3grtsi(const std::int32_t& model, const std::int32_t& set, gdt::Text font, std::int32_t* style,
            std::int32_t& word1, std::int32_t& word2, std::int32_t& word3, std::int32_t& word4,
            std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* s = m ? setOf(*m, set, err) : nullptr;
  if (!s) return 1;
  if (!style) return fail(err, code::kBadArgument);
  if (const model::Element* owner = m->find(s->sibling().setData.statusOf)) s = owner;
  const model::TextStyle& t = s->sibling().setData.textStyle;
  gdt::padCopy(font, {t.font.data(), t.font.size()});
  std::memcpy(style, t.ints.data(), sizeof t.ints);
  word1 = t.words[0];
  word2 = t.words[1];
  word3 = t.words[2];
  word4 = t.words[3];
  return 0;
}

// The reference planes of a set that still exist, as a new 4-byte stack owned by the caller
// (0 when none); item 1 is the reference plane.
int gt3rpl(const std::int32_t& model, const std::int32_t& set, std::int32_t& planes,
           std::int32_t& err) {
  const model::Id id = set;  // read before the output, which may share it
  planes = 0;
  model::Model* m = modelOf(model, err);
  if (!m || !setOf(*m, id, err)) return 1;
  planes = sibling::newIdStack(m->referencePlanes(id));
  return 0;
}

// The tolerancing elements of a set of one AssociationKind (0 = every kind) in id order: the
// one after `cursor` (0 = the first), found 0 and done 1 past the last. An element belongs to the
// set it was given as owning set, under the AssociationKind it had then. A cursor need not be of
// the walk: the walk goes on from its id. A kind or cursor below 0 is a bad argument.
int gt3sss(const std::int32_t& model, const std::int32_t& set, const std::int32_t& kind,
           const std::int32_t& cursor, std::int32_t& found, std::int32_t& done, std::int32_t& err) {
  const model::Id id = set, after = cursor;  // read before the outputs, which may share them
  const std::int32_t k = kind;
  found = 0;
  done = 0;
  model::Model* m = modelOf(model, err);
  if (!m || !setOf(*m, id, err)) return 1;
  if (k < 0 || after < 0) return fail(err, code::kBadArgument);
  found = m->nextOfSet(id, k, after);
  done = found == 0 ? 1 : 0;
  return 0;
}

// gt3sss under the name the shown-elements walk calls it by: the same walk.
int gt3ss4(const std::int32_t& model, const std::int32_t& set, const std::int32_t& kind,
           const std::int32_t& cursor, std::int32_t& found, std::int32_t& done, std::int32_t& err) {
  return gt3sss(model, set, kind, cursor, found, done, err);
}

// The size-tolerance group of a satellite. A group is kept as the writer leaves it: the leading
// satellite holds a class-88 link to each member (and each member a class-89 link back), so that
// taking a member's link away takes it out of the group. Flag 1: the satellite leads, its
// members (those still live, in link order) as a new 4-byte stack owned by the caller and their
// count; flag 2: it is a member of the group that `related` leads; flag 0 (all else 0): in none.
// A leader whose members are all gone leads no group.
int gt3qdt(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
           std::int32_t& related, std::int32_t& stack, std::int32_t& count, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  flag = related = stack = count = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  sibling::NewStack members;
  for (model::LinkId l : m->linksOfClass(id, gdt::rel::kLinkPartnerToSatellite))
    if (const model::Id t = m->findLink(l)->target; t != 0) members.push(t);
  if (!members.empty()) {
    flag = 1;
    count = members.count();
    stack = members.keep();
    return 0;
  }
  const model::LinkView in = m->linksTo(id, gdt::rel::kLinkPartnerToSatellite);
  if (!in.empty()) {
    flag = 2;
    related = m->findLink(in.front())->holder;
  }
  return 0;
}

// The tolerancing sets of the model in creation order: the host sets (type 1000) that are no
// status element and no part or linked set of a workspace. `start` must be 0; previous 0 gives
// the first; done 1 and next 0 past the last.
int gt3spr(const std::int32_t& model, const std::int32_t& start, const std::int32_t& previous,
           std::int32_t& next, std::int32_t& done, std::int32_t& err) {
  const std::int32_t from = start;
  const model::Id prev = previous;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  next = 0;
  done = 1;
  if (!m) return 1;
  if (from != 0) return fail(err, code::kBadArgument);
  if (prev != 0 && !setOf(*m, prev, err)) return 1;
  const model::Id found =
      m->nextOfType(model::type::kSet, prev, model::Model::Scope::kTolerancingSets);
  if (found == 0) return 0;
  next = found;
  done = 0;
  return 0;
}

// The status element of a set, as t3grstp mode 0 gives it: 0 when the set has none yet.
int t3grst1(const std::int32_t& model, const std::int32_t& set, std::int32_t& status,
            std::int32_t& err) {
  const std::int32_t mode = sibling::kFind;
  return t3grstp(model, set, mode, status, err);
}

// R for an identifier on a status element: the number, within 401..15999, of the first record
// whose text equals the first `length` characters of the identifier, trailing blanks aside (the
// record the module's identifier writer makes); 0 when none does. A length outside 0..80 is a
// bad argument.
int gt3rudb(const std::int32_t& model, const std::int32_t& status, const std::int32_t& length,
            gdt::TextIn identifier, std::int32_t& number, std::int32_t& err) {
  const model::Id id = status;
  const std::int32_t n = length;  // read before the output, which may share them
  model::Model* m = modelOf(model, err);
  number = 0;
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (n < 0 || n > static_cast<std::int32_t>(model::Model::kMaxIdentifier) ||
      (n > 0 && (identifier.chars == nullptr || identifier.len < n)))
    return fail(err, code::kBadArgument);
  const auto trimmed = [](std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  const std::string_view wanted = trimmed(identifier.view().substr(0, static_cast<std::size_t>(n)));
  for (auto it = e->records.lower_bound(gdt::rel::kIdentifierFirst);
       it != e->records.end() && it->first < gdt::rel::kIdentifierEnd; ++it) {
    std::string text;
    for (const auto& piece : it->second.texts) text.append(piece.data(), piece.size());
    if (trimmed(text) == wanted && !it->second.texts.empty()) {
      number = it->first;
      return 0;
    }
  }
  return 0;
}

// The projected zones of a tolerance, as a fixture gave them (those whose two elements are
// live): found 1 when it has a zone or a live zone graphic; n the number of zones, the zone
// elements and second elements of the first two in `planes` and `lines` (both slots written, 0
// past n; nothing past two whatever n); a new stack of the live zone graphics owned by the caller
// (0 when none) and its count. A tolerance without projected zones gives found 0 and every other
// output 0.
int t3grptz(const std::int32_t& model, const std::int32_t& tolerance, std::int32_t& found,
            std::int32_t* planes, std::int32_t* lines, std::int32_t& n, std::int32_t& graphics,
            std::int32_t& count, std::int32_t& err) {
  const model::Id id = tolerance;  // read before the outputs, which may share it
  found = n = graphics = count = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  if (!planes || !lines) return fail(err, code::kBadArgument);
  std::fill_n(planes, kZoneSlots, 0);
  std::fill_n(lines, kZoneSlots, 0);
  const auto z = m->zones().projected.find(id);
  if (z == m->zones().projected.end()) return 0;
  std::int32_t zones = 0;
  for (const model::ProjectedZone& zone : z->second.zones) {
    if (!m->find(zone.plane) || !m->find(zone.line)) continue;
    if (zones < kZoneSlots) {
      planes[zones] = zone.plane;
      lines[zones] = zone.line;
    }
    ++zones;
  }
  sibling::NewStack live;
  for (const model::Id g : z->second.graphics)
    if (m->find(g)) live.push(g);
  if (zones == 0 && live.empty()) return 0;
  found = 1;
  n = zones;
  count = live.count();
  graphics = live.keepOrNone();
  return 0;
}

// The elements related to those of a 4-byte list, each once, in order: for each element the ones
// a fixture gave, else the element itself and, for a tolerancing element, its PointedSet items
// and its components. A new stack owned by the caller (0 when none) and its count.
int gt3xss(const std::int32_t& model, const std::int32_t& list, std::int32_t& count,
           std::int32_t& related, std::int32_t& err) {
  const std::int32_t handle = list;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  count = related = 0;
  if (!m) return 1;
  const WorkStack* s = Host::current().stack(handle);
  if (!s || s->itemSize != 4) return fail(err, code::kBadArgument);
  sibling::NewStack out;  // each element once, in order
  const auto add = [&](model::Id e) {
    if (e != 0 && m->find(e)) out.pushOnce(e);
  };
  for (std::int32_t i = 1; i <= s->count(); ++i) {
    model::Id e = 0;
    std::memcpy(&e, s->item(i), 4);
    if (!elementOf(m, e, err)) return 1;
    if (const auto r = m->assembly().related.find(e); r != m->assembly().related.end()) {
      for (const model::Id x : r->second) add(x);
      continue;
    }
    add(e);
    if (sibling::isTolerancingElement(*m->find(e))) {
      for (const model::Id x : m->pointedSet(e)) add(x);
      for (const auto& [key, items] : m->find(e)->sibling().components)
        for (const model::Id x : items) add(x);
    }
  }
  count = out.count();
  related = out.keepOrNone();
  return 0;
}

}  // namespace minihost::svc
