// The in-memory model.
#include "minihost/model/model.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace minihost::model {

namespace {

// The place of class `cls` among an element's lists (by increasing class).
template <class Lists>
auto placeOf(Lists& lists, std::int32_t cls) {
  // Gives the list of `cls` or, when there is none, the place where it belongs. Callers must
  // therefore compare the class before they use the result.
  return std::lower_bound(lists.begin(), lists.end(), cls,
                          [](const ClassLinks& c, std::int32_t k) { return c.cls < k; });
}

// The list of class `cls`; null when the element has none.
const std::vector<LinkId>* classList(const std::vector<ClassLinks>& lists, std::int32_t cls) {
  const auto it = placeOf(lists, cls);
  return it != lists.end() && it->cls == cls ? &it->links : nullptr;
}

// The list of class `cls`, made in its place when there is none. An emptied list stays: the
// lists move only when a class is added, and a list's entries stay where they are when it moves
// (so a view of another class stays valid).
static_assert(std::is_nothrow_move_constructible_v<ClassLinks>,
              "a list moved to make room keeps its entries where they are");
std::vector<LinkId>& classListFor(std::vector<ClassLinks>& lists, std::int32_t cls) {
  const auto it = placeOf(lists, cls);
  if (it != lists.end() && it->cls == cls) return it->links;
  // Inserting at the place found keeps the lists sorted by class, which placeOf's binary search
  // needs. The reference given back holds until another class is added to the same element.
  return lists.insert(it, ClassLinks{cls, {}})->links;
}

// A link joins or leaves its list in link-id order; a new link is the highest, so it is appended.
void insertLink(std::vector<LinkId>& list, LinkId l) {
  // The search serves links that are not new: retarget and setLinkClass file an old link again
  // under its old id. Link 6 joining the list 4, 9 gives 4, 6, 9.
  if (list.empty() || list.back() < l) list.push_back(l);
  else list.insert(std::lower_bound(list.begin(), list.end(), l), l);
}
void eraseLink(std::vector<ClassLinks>& lists, std::int32_t cls, LinkId l) {
  const auto c = placeOf(lists, cls);
  if (c == lists.end() || c->cls != cls) return;
  std::vector<LinkId>& list = c->links;
  // The last entry goes without a search, which suits erase and setPointedSet, as both remove the
  // latest links first.
  if (!list.empty() && list.back() == l) list.pop_back();
  else if (const auto it = std::lower_bound(list.begin(), list.end(), l);
           it != list.end() && *it == l)
    list.erase(it);
}

// One more, or one fewer, PointedSet link from `holder`.
void countHolder(std::vector<PointingHolder>& holders, Id holder, std::int32_t delta) {
  // Holders are sorted by id, one entry each with its number of links. If holder 12 points twice
  // at the element, its entry says 2; removing one link leaves 1, and removing the other drops the
  // entry.
  const auto it = std::lower_bound(holders.begin(), holders.end(), holder,
                                   [](const PointingHolder& p, Id h) { return p.holder < h; });
  if (it != holders.end() && it->holder == holder) {
    if ((it->links += delta) == 0) holders.erase(it);
  } else {
    // A new entry starts from `delta`, so this branch is meant for +1. A -1 finds its holder
    // already there, because unindexTarget takes back what indexTarget counted.
    holders.insert(it, PointingHolder{holder, delta});
  }
}

// The entries of a list; none for null.
std::span<const LinkId> entriesOf(const std::vector<LinkId>* list) {
  return list ? std::span<const LinkId>(*list) : std::span<const LinkId>();
}

}  // namespace

// An element without sibling data reads one shared set of defaults, so reading through a const
// Element allocates nothing.
const SiblingData& Element::sibling() const {
  static const SiblingData kNone{};
  return sibling_ ? *sibling_ : kNone;
}

// Makes the data on first use. This overload is also chosen for a mere read when the Element is
// not const.
SiblingData& Element::sibling() {
  if (!sibling_) sibling_ = std::make_unique<SiblingData>();
  return *sibling_;
}

// The new id is the element's place in elements_, and linkIndex_ grows in the same step because
// indexOf looks up the same id there. Both must stay equally long.
Id Model::create(std::int32_t type, std::int32_t subtype, Id set, bool temporary) {
  Element& e = elements_.emplace_back();
  linkIndex_.emplace_back();
  e.id = static_cast<Id>(elements_.size()) - 1;
  e.type = type;
  e.subtype = subtype;
  e.temporary_ = temporary;
  if (temporary) ++temporaries_;
  // A new element starts in the type index of every scope. addToSet takes it out of kNoSet later,
  // and statusElementOrNew takes a status element out of kTolerancingSets.
  for (auto& index : byType_) {
    std::set<Id>& ids = index[type];
    ids.emplace_hint(ids.end(), e.id);  // the newest id: the last of its type
  }
  if (set != 0) addToSet(set, e.id);
  return e.id;
}

Id Model::nextOfType(std::int32_t type, Id after, Scope scope) const {
  const TypeIndex& index = byType_[static_cast<std::size_t>(scope)];
  const auto ids = index.find(type);
  if (ids == index.end()) return 0;
  // `after` need not be of this type or even exist. With the ids 4 and 9, both 4 and 5 lead to 9,
  // and 0 starts at 4.
  const auto it = ids->second.upper_bound(after);
  return it != ids->second.end() ? *it : 0;
}

// Takes the element out of every index but leaves its place in elements_, so other ids do not
// move. erased_ is set near the end because helpers such as removeLink and removeFromSet look the
// element up with find, and the loop over lastLink_ ends only if removeLink finds its holder.
bool Model::erase(Id id) {
  Element* e = find(id);
  if (!e) return false;
  ++revision_;
  // Application elements hung on it go with it.
  while (e->firstApp_ != 0) erase(e->firstApp_);
  // For an application element this moves its owner's firstApp_ on. The loop above depends on it:
  // each nested erase shortens the owner's chain until firstApp_ is 0.
  if (e->app_ && e->app_->owner_ != 0) unlinkApplication(*e);
  // The latest first: each is then mostly the last of its lists.
  while (e->lastLink_ != 0) removeLink(e->lastLink_);
  // Links to it stay, with target 0; PointedSets that hold it keep its place (readers see 0).
  LinkIndex& index = indexOf(id);
  // The links stay alive in their holders' chains and lists. Target 0 makes unindexTarget return
  // at once when such a link is later removed or retargeted, so it never looks for itself in the
  // index cleared below.
  for (const ClassLinks& in : index.incoming)
    for (LinkId l : in.links) links_[static_cast<std::size_t>(l)].target = 0;
  index = LinkIndex();
  // This puts an element that was in a set back into the kNoSet scope, so it has to run before the
  // type indexes are cleared below. Otherwise the erased id would remain in that scope.
  removeFromSet(id);
  e->records.clear();
  if (e->sibling_) e->sibling_->answers.notes = {};
  classifications_.erase(id);
  leaveDraftingGroup(id);
  dropRelations(id);
  dropRefinements(id);
  dropSizingState(id);
  dropHostSettings(id);
  mustUpdate_.erase(id);
  curveComponents_.erase(id);
  dropLinkArrays(id);
  dropLabelState(id);
  dropPathState(id);
  draftingObjects_.viewElements.erase(id);
  // Every scope is tried, since an element may already have left some of them; erasing an id that
  // is not there does nothing.
  for (auto& index : byType_)
    if (const auto ids = index.find(e->type); ids != index.end()) ids->second.erase(id);
  // The workspace keeps its own lists of the element by type, as a whole and by scan kind. The
  // scan kind is looked up rather than derived from the type.
  if (Workspace* w = assembly_.workspace(assembly_.workspaceHandle(id))) {
    w->byType.erase({e->type, id});
    w->elements.remove(id);
    if (const auto k = assembly_.scanKindOf.find(id); k != assembly_.scanKindOf.end())
      w->scan(k->second).remove(id);
  }
  assembly_.named.remove(id);
  e->erased_ = true;
  if (e->temporary_) --temporaries_;
  if (observer_) observer_->erased(id);
  return true;
}

bool Model::setTemporary(Id id, bool temporary) {
  Element* e = find(id);
  if (!e) return false;
  // The count moves only when the flag really changes, so marking an element twice does not count
  // it twice. eraseTemporaries stops by this count.
  if (e->temporary_ != temporary) temporaries_ += temporary ? 1 : -1;
  e->temporary_ = temporary;
  return true;
}

std::int32_t Model::eraseTemporaries() {
  // A pass over the whole model is what this clean-up is; no service answering for one
  // element comes here.
  std::int32_t erased = 0;
  // The walk ends as soon as no temporary element is left, often long before the last id.
  // Application elements that go along with their owner are not in the number returned, which
  // counts only the erasures started here.
  for (Id id = 1; id <= lastId() && temporaries_ > 0; ++id) {
    const Element* e = find(id);
    if (e && e->temporary_ && erase(id)) ++erased;
  }
  return erased;
}

// An element is in one set at most and joins at the end of the set's chain. Adding it again to the
// set it is in changes nothing, so it keeps its place.
void Model::addToSet(Id set, Id member) {
  Element* s = find(set);
  Element* m = find(member);
  if (!s || !m || m->set_ == set) return;
  if (m->set_ != 0) removeFromSet(member);
  // This has to follow the removal, because removeFromSet puts the member back into the kNoSet
  // scope.
  leaveScope(Scope::kNoSet, member);
  m->set_ = set;
  // The index gives the member a new join number, so nextMember walks in the same order as the
  // chain built below. The call needs the member's type and subtype as they are now.
  indexMember(set, *m);
  m->prevInSet_ = s->lastMember_;
  m->nextInSet_ = 0;
  if (s->lastMember_ != 0) find(s->lastMember_)->nextInSet_ = member;
  else s->firstMember_ = member;
  s->lastMember_ = member;
  ++s->memberCount_;
}

// The member leaves the index and the chain, and only then is set_ cleared, since both steps need
// to know the set. If the set itself is no longer found, there are no ends or count to mend and
// only the member's own fields are reset.
void Model::removeFromSet(Id member) {
  Element* m = find(member);
  if (!m || m->set_ == 0) return;
  unindexMember(m->set_, member);
  Element* s = find(m->set_);
  if (s) {
    if (m->prevInSet_ != 0) find(m->prevInSet_)->nextInSet_ = m->nextInSet_;
    else s->firstMember_ = m->nextInSet_;
    if (m->nextInSet_ != 0) find(m->nextInSet_)->prevInSet_ = m->prevInSet_;
    else s->lastMember_ = m->prevInSet_;
    --s->memberCount_;
  }
  m->set_ = 0;
  m->prevInSet_ = m->nextInSet_ = 0;
  joinScope(Scope::kNoSet, member);
}

void Model::writeRecord(Id e, std::int32_t n, DataRecord r) {
  // An unknown element is passed over without a sign to the caller. A record already under `n` is
  // replaced.
  if (Element* el = find(e)) el->records[n] = std::move(r);
}

bool Model::removeRecord(Id e, std::int32_t n) {
  Element* el = find(e);
  return el && el->records.erase(n) == 1;
}

void Model::setMark(Id e, std::int32_t n) {
  // A record already under `n` keeps its contents; only a free number gets an empty record.
  if (Element* el = find(e)) el->records.try_emplace(n);
}

// Gives the new link's id, or 0 when the holder or the target is not found. The link enters four
// places: the holder's chain, the holder's list by class, the target's list by class and, for a
// PointedSet, the target's count of holders.
LinkId Model::link(Id holder, std::int32_t cls, Id target) {
  Element* h = find(holder);
  if (!h || !find(target)) return 0;
  // Of all link classes only kPointedSetLink moves the revision; the same test stands in
  // removeLink, retarget and setLinkClass.
  if (cls == kPointedSetLink) ++revision_;
  Link k;
  k.holder = holder;
  k.cls = cls;
  k.target = target;
  k.alive = true;
  k.prev = h->lastLink_;
  const auto id = static_cast<LinkId>(links_.size());
  // The link is built apart and then appended, as growing links_ can move its entries. Later steps
  // reach links by index and hold no reference across this line.
  links_.push_back(k);
  if (h->lastLink_ != 0) links_[static_cast<std::size_t>(h->lastLink_)].next = id;
  else h->firstLink_ = id;
  h->lastLink_ = id;
  ++h->linkCount_;
  insertLink(classListFor(indexOf(holder).held, cls), id);
  indexTarget(links_[static_cast<std::size_t>(id)], id);
  return id;
}

// Files the link under its target by the class and target it has now. A target of 0 means the
// element has gone, and there is no list to file it in.
void Model::indexTarget(const Link& k, LinkId l) {
  if (k.target == 0) return;
  LinkIndex& t = indexOf(k.target);
  insertLink(classListFor(t.incoming, k.cls), l);
  if (k.cls == kPointedSetLink) countHolder(t.pointedBy, k.holder, 1);
}

// Must run while `k` still has the class and target it was filed with. retarget and setLinkClass
// therefore call it before they change the link, or the old entry would be left behind.
void Model::unindexTarget(const Link& k, LinkId l) {
  if (k.target == 0) return;
  LinkIndex& t = indexOf(k.target);
  eraseLink(t.incoming, k.cls, l);
  if (k.cls == kPointedSetLink) countHolder(t.pointedBy, k.holder, -1);
}

Link* Model::liveLink(LinkId l) {
  // Id 0 stands for no link, so it is refused like a negative or too large one. A removed link
  // keeps its place in links_ and is told apart by `alive`.
  if (l <= 0 || static_cast<std::size_t>(l) >= links_.size()) return nullptr;
  Link& k = links_[static_cast<std::size_t>(l)];
  return k.alive ? &k : nullptr;
}

const Link* Model::findLink(LinkId l) const { return const_cast<Model*>(this)->liveLink(l); }

LinkId Model::nextLink(Id holder, LinkId prev) const {
  const Element* h = find(holder);
  if (!h) return 0;
  if (prev == 0) return h->firstLink_;
  const Link* k = findLink(prev);
  // A removed link, or one of another holder, ends the walk with 0. A caller that removes links
  // while walking has to fetch the next id before it removes the current one.
  return (k && k->holder == holder) ? k->next : 0;
}

bool Model::removeLink(LinkId l) {
  Link* k = liveLink(l);
  if (!k) return false;
  if (k->cls == kPointedSetLink) ++revision_;
  // Mends the holder's chain through the neighbours' indexes; a missing neighbour means that the
  // holder's first or last link changes instead. links_ does not grow here, so `k` stays valid
  // throughout.
  if (Element* h = find(k->holder)) {
    if (k->prev != 0) links_[static_cast<std::size_t>(k->prev)].next = k->next;
    else h->firstLink_ = k->next;
    if (k->next != 0) links_[static_cast<std::size_t>(k->next)].prev = k->prev;
    else h->lastLink_ = k->prev;
    --h->linkCount_;
    eraseLink(indexOf(k->holder).held, k->cls, l);
  }
  // The target is still read here, before the link is marked dead. linkStateWords_ is cleared with
  // it, so no word remains under a dead link's id.
  unindexTarget(*k, l);
  linkStateWords_.erase(l);
  k->alive = false;
  k->prev = k->next = 0;
  return true;
}

// The link keeps its id and its place in the holder's chain and lists; only the target side is
// filed anew. A link whose target was erased can be given a new one this way.
bool Model::retarget(LinkId l, Id target) {
  Link* k = liveLink(l);
  if (!k || !find(target)) return false;
  if (k->cls == kPointedSetLink) ++revision_;
  unindexTarget(*k, l);
  k->target = target;
  indexTarget(*k, l);
  return true;
}

bool Model::setLinkClass(LinkId l, std::int32_t cls) {
  Link* k = liveLink(l);
  if (!k) return false;
  // Both classes count: a link that leaves a PointedSet changes it just as one that joins.
  if (k->cls == kPointedSetLink || cls == kPointedSetLink) ++revision_;
  LinkIndex& h = indexOf(k->holder);
  // The link leaves both indexes under its old class before k->cls changes, then joins both under
  // the new one. It is placed by id, not at the end: link 5 joining the class with 3 and 8 stands
  // between them.
  eraseLink(h.held, k->cls, l);
  unindexTarget(*k, l);
  k->cls = cls;
  insertLink(classListFor(h.held, cls), l);
  indexTarget(*k, l);
  return true;
}

bool Model::setLinkState(LinkId l, std::string_view state, std::int32_t value) {
  Link* k = liveLink(l);
  if (!k) return false;
  // The field is filled with blanks first, so a shorter state is blank-padded with no zero at its
  // end, and a longer one is cut to the field.
  std::memset(k->state, ' ', sizeof k->state);
  std::memcpy(k->state, state.data(), std::min(state.size(), sizeof k->state));
  k->value = value;
  return true;
}

LinkView Model::linksOfClass(Id holder, std::int32_t cls, std::int32_t start,
                             std::int32_t n) const {
  if (!find(holder) || n <= 0) return {};
  const std::span<const LinkId> all = entriesOf(classList(indexOf(holder).held, cls));
  // `start` counts from 0, and a negative one is taken as 0. Both ends are held to the list: of 5
  // links, start 3 and n 10 give the last 2, and start 9 gives none.
  const std::size_t from = std::min(all.size(), static_cast<std::size_t>(std::max(start, 0)));
  const std::span<const LinkId> out =
      all.subspan(from, std::min(all.size() - from, static_cast<std::size_t>(n)));
  // Adds up the entries handed out by the link queries, though they are const.
  indexSteps_ += out.size();
  // The view looks at the index's own list and copies nothing. Adding or removing links of this
  // class can make it stale, so a caller that changes them should take a copy first.
  return {out, {}};
}

LinkView Model::linksOfClass(Id holder, std::int32_t cls) const {
  return linksOfClass(holder, cls, 0, std::numeric_limits<std::int32_t>::max());
}

LinkView Model::linksTo(Id target, std::int32_t cls) const {
  if (!find(target)) return {};
  const std::span<const LinkId> out = entriesOf(classList(indexOf(target).incoming, cls));
  indexSteps_ += out.size();
  return {out, {}};
}

std::vector<LinkId> Model::linksTo(Id target) const {
  std::vector<LinkId> out;
  if (!find(target)) return out;
  for (const ClassLinks& in : indexOf(target).incoming)
    out.insert(out.end(), in.links.begin(), in.links.end());
  // Each class list is sorted only within itself. Class 2 with links 4 and 9 and class 5 with link
  // 1 are joined as 4, 9, 1 and come out as 1, 4, 9.
  std::sort(out.begin(), out.end());
  return out;
}

TargetView Model::pointedSet(Id e) const {
  if (!find(e)) return {};
  const std::span<const LinkId> out = entriesOf(classList(indexOf(e).held, kPointedSetLink));
  indexSteps_ += out.size();
  // The list holds link ids, so the view is also given links_, where the targets are found.
  return {out, {&links_}};
}

// All elements are tested first, so a refused call leaves the old set whole. An empty `pointed`
// empties the set.
bool Model::setPointedSet(Id e, const std::vector<Id>& pointed) {
  if (!find(e)) return false;
  for (Id p : pointed)
    if (!find(p)) return false;
  ++revision_;
  // A removal shortens the list and leaves it in its place.
  if (const std::vector<LinkId>* old = classList(indexOf(e).held, kPointedSetLink))
    while (!old->empty()) removeLink(old->back());
  // New links get rising ids, so the set reads back in the order given. An element named twice
  // gets two links, while pointingAt lists the holder once with a count of 2.
  for (Id p : pointed) link(e, kPointedSetLink, p);
  return true;
}

HolderView Model::pointingAt(Id e) const {
  if (!find(e)) return {};
  // One entry per holder, by increasing id, however many links it has. As with the link lists,
  // this is a view of the index itself.
  const std::vector<PointingHolder>& holders = indexOf(e).pointedBy;
  indexSteps_ += holders.size();
  return {holders, {}};
}

bool Model::setClassification(Id e, const Classification& c) {
  if (!find(e)) return false;
  ++revision_;
  classifications_[e] = c;
  return true;
}

bool Model::clearClassification(Id e) {
  // The revision moves even when there was no classification to clear; the return value tells
  // which it was.
  ++revision_;
  return classifications_.erase(e) == 1;
}

const Classification* Model::classificationOverride(Id e) const {
  const auto it = classifications_.find(e);
  return it == classifications_.end() ? nullptr : &it->second;
}

bool Model::setGeometry(Id e, std::vector<double> geometry) {
  Element* x = find(e);
  if (!x) return false;
  ++revision_;
  x->geometry_ = std::move(geometry);
  return true;
}

bool Model::setSubtype(Id e, std::int32_t subtype) {
  Element* x = find(e);
  if (!x) return false;
  ++revision_;
  // The indexes of a set's members keep the subtype an element had when it was filed; see
  // memberPlaces_ and setPlaces_.
  x->subtype = subtype;
  return true;
}

Id Model::createApplication(Id owner, std::string_view name, std::int32_t number,
                            std::int32_t kind) {
  if (!find(owner)) return 0;
  // The owner is looked up again after this call and no Element pointer is held across it, because
  // create adds to elements_.
  const Id id = create(type::kApplication, 0);
  Element* app = find(id);
  app->app_ = std::make_unique<ApplicationHeader>();
  ApplicationHeader& h = *app->app_;
  h.name = std::string(name);
  h.number = number;
  h.kind = kind;
  h.owner_ = owner;
  Element* o = find(owner);
  // The new element goes last in the owner's chain. Its header must exist by now, as the
  // neighbours' next_ and prev_ are kept in the headers.
  h.prev_ = o->lastApp_;
  if (o->lastApp_ != 0) find(o->lastApp_)->app_->next_ = id;
  else o->firstApp_ = id;
  o->lastApp_ = id;
  // The owner's flag is copied once, at creation. Changing it later with
  // setLeaderOffsetFlagOfNewBlocks does not touch blocks already made.
  if (const auto flag = newBlockFlags_.find(owner); flag != newBlockFlags_.end())
    leaderOffsetFlags_[id] = flag->second;
  return id;
}

void Model::unlinkApplication(Element& app) {
  ApplicationHeader& h = *app.app_;
  // Without an owner the chain is not mended and only this header's own neighbours are reset.
  // owner_ itself is left as it was.
  if (Element* o = find(h.owner_)) {
    if (h.prev_ != 0) find(h.prev_)->app_->next_ = h.next_;
    else o->firstApp_ = h.next_;
    if (h.next_ != 0) find(h.next_)->app_->prev_ = h.prev_;
    else o->lastApp_ = h.prev_;
  }
  h.prev_ = h.next_ = 0;
}

Id Model::nextApplication(Id owner, Id prev) const {
  const Element* o = find(owner);
  if (!o) return 0;
  if (prev == 0) return o->firstApp_;
  const Element* p = find(prev);
  // An application element of another owner, or one that is no longer found, ends the walk with 0.
  return (p && p->app_ && p->app_->owner_ == owner) ? p->app_->next_ : 0;
}

// ---- LinkArrays, change flags and leader offsets ----
bool Model::attach(Id owner, Id member) {
  if (!find(owner) || !find(member)) return false;
  // An array holds a member once, and attaching it again succeeds without a change. attached_
  // answers by owner, attachedTo_ by member, and linkArrays_ keeps the order; the three have to
  // change together.
  if (!attached_.emplace(owner, member).second) return true;
  attachedTo_.emplace(member, owner);
  linkArrays_[owner].push_back(member);
  return true;
}

std::vector<Id> Model::attachedMembers(Id owner) const {
  const auto it = linkArrays_.find(owner);
  return it == linkArrays_.end() ? std::vector<Id>{} : it->second;
}

std::int32_t Model::linkArraySize(Id owner) const {
  const auto it = linkArrays_.find(owner);
  return it == linkArrays_.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

bool Model::isAttached(Id owner, Id member) const { return attached_.count({owner, member}) != 0; }

Id Model::linkArrayEntry(Id owner, std::int32_t index) const {
  // Entries count from 1. An owner without an array has size 0, so any index is refused before
  // at() could throw.
  if (index < 1 || index > linkArraySize(owner)) return 0;
  return linkArrays_.at(owner)[static_cast<std::size_t>(index - 1)];
}

bool Model::replaceEntry(Id owner, std::int32_t index, Id member) {
  if (!find(owner) || !find(member) || index < 1 || index > linkArraySize(owner)) return false;
  std::vector<Id>& entries = linkArrays_[owner];
  const auto at = static_cast<std::size_t>(index - 1);
  const Id old = entries[at];
  if (old == member) return true;
  // The member already stands elsewhere in the array, so the entry is removed instead of doubled.
  // Replacing entry 1 of 7, 8, 9 with 9 leaves 8, 9.
  if (isAttached(owner, member)) return removeEntry(owner, index);
  attached_.erase({owner, old});
  attachedTo_.erase({old, owner});
  entries[at] = member;
  attached_.emplace(owner, member);
  attachedTo_.emplace(member, owner);
  return true;
}

bool Model::removeEntry(Id owner, std::int32_t index) {
  if (!find(owner) || index < 1 || index > linkArraySize(owner)) return false;
  std::vector<Id>& entries = linkArrays_[owner];
  const auto at = entries.begin() + (index - 1);
  // The pairs go first, while `at` still points to the member; erasing the entry ends the use of
  // `at`.
  attached_.erase({owner, *at});
  attachedTo_.erase({*at, owner});
  entries.erase(at);
  // An empty array is not kept, so an owner in linkArrays_ has at least one entry.
  if (entries.empty()) linkArrays_.erase(owner);
  return true;
}

// The arrays that hold `e` lose its entry, and its own array goes.
void Model::dropLinkArrays(Id e) {
  auto it = attachedTo_.lower_bound({e, std::numeric_limits<Id>::min()});
  while (it != attachedTo_.end() && it->first == e) {
    const Id owner = it->second;
    ++it;  // removeEntry drops the pair `it` was at
    const std::vector<Id>& entries = linkArrays_[owner];
    const auto at = std::find(entries.begin(), entries.end(), e);
    // removeEntry counts from 1, hence the + 1. It also needs the owner to be found, which holds
    // because an erased owner's pairs left attachedTo_ together with its own array.
    removeEntry(owner, static_cast<std::int32_t>(at - entries.begin()) + 1);
  }
  if (const auto own = linkArrays_.find(e); own != linkArrays_.end()) {
    for (Id member : own->second) {
      attached_.erase({e, member});
      attachedTo_.erase({member, e});
    }
    linkArrays_.erase(own);
  }
  changeFlags_.erase(e);
  leaderOffsetFlags_.erase(e);
  newBlockFlags_.erase(e);
}

bool Model::addChangeFlag(Id e, std::int32_t flag) {
  if (!find(e)) return false;
  // Flags pile up in the order they come, and equal ones are kept.
  changeFlags_[e].push_back(flag);
  return true;
}

std::vector<std::int32_t> Model::changeFlags(Id e) const {
  const auto it = changeFlags_.find(e);
  return it == changeFlags_.end() ? std::vector<std::int32_t>{} : it->second;
}

bool Model::setLeaderOffsetFlag(Id e, std::int32_t flag) {
  if (!find(e)) return false;
  // Flag 0 is kept as no entry, which is also how leaderOffsetFlag answers for an element without
  // one.
  if (flag == 0) leaderOffsetFlags_.erase(e);
  else leaderOffsetFlags_[e] = flag;
  return true;
}

bool Model::setLeaderOffsetFlagOfNewBlocks(Id owner, std::int32_t flag) {
  if (!find(owner)) return false;
  if (flag == 0) newBlockFlags_.erase(owner);
  else newBlockFlags_[owner] = flag;
  return true;
}

std::int32_t Model::leaderOffsetFlag(Id e) const {
  const auto it = leaderOffsetFlags_.find(e);
  return it == leaderOffsetFlags_.end() ? 0 : it->second;
}
// ---- end of the LinkArrays, change flags and leader offsets ----

std::int32_t Model::linkStateWord(LinkId l) const {
  auto it = linkStateWords_.find(l);
  return it == linkStateWords_.end() ? 0 : it->second;
}

void Model::setLinkStateWord(LinkId l, std::int32_t word) {
  // Word 0 takes the entry away without looking at the link; any other word is kept only for a
  // live link and otherwise dropped without notice.
  if (word == 0) linkStateWords_.erase(l);
  else if (findLink(l)) linkStateWords_[l] = word;
}

// ---- Tolerancing sets of the sibling module ----
Id Model::statusElement(Id set) const {
  const Element* s = find(set);
  if (!s) return 0;
  const Id status = s->sibling().setData.statusElement;
  // The id kept in the set may name an element that has since gone; the caller then sees 0, and
  // statusElementOrNew makes a new one.
  return find(status) ? status : 0;
}

// The status element is itself of type kSet. It is taken out of the kTolerancingSets scope, so
// that a walk by that scope does not meet it as a set of its own. The two elements name each other
// through statusOf and statusElement.
Id Model::statusElementOrNew(Id set) {
  if (!find(set)) return 0;
  if (const Id status = statusElement(set)) return status;
  const Id status = create(type::kSet, 0);
  find(status)->sibling().setData.statusOf = set;
  leaveScope(Scope::kTolerancingSets, status);
  find(set)->sibling().setData.statusElement = status;
  return status;
}

bool Model::setOwningSet(Id e, Id set) {
  Element* x = find(e);
  if (!x || (set != 0 && !find(set))) return false;
  x->sibling().owningSet = set;
  // The old entries go before new ones are made, so an element is in the walk of one set at most.
  // Set 0 ends here and leaves it in none.
  leaveSetIndex(e);
  if (set != 0 && (x->type == type::kTolerancing || x->type == type::kTolerancingOld)) {
    // A tolerance is filed twice, under 0 for a walk over all subtypes and under its own. Other
    // element types only get owningSet and do not appear in the walk.
    setIndex_.emplace(set, 0, e);
    setIndex_.emplace(set, x->subtype, e);
    setPlaces_[e] = {set, x->subtype};
  }
  return true;
}

std::vector<Id> Model::referencePlanes(Id set) const {
  std::vector<Id> out;
  if (const Element* s = find(set))
    for (Id p : s->sibling().setData.referencePlanes)
      if (find(p)) out.push_back(p);
  return out;
}

bool Model::setReferencePlanes(Id set, const std::vector<Id>& planes) {
  Element* s = find(set);
  if (!s || std::any_of(planes.begin(), planes.end(), [this](Id p) { return !find(p); }))
    return false;
  s->sibling().setData.referencePlanes = planes;
  return true;
}

const std::vector<Id>* Model::components(Id e, std::int32_t key) const {
  const Element* x = find(e);
  if (!x) return nullptr;
  const auto& all = x->sibling().components;
  auto it = all.find(key);
  // Null means that nothing was set under the key. An empty list set by setComponents is kept and
  // comes back as a pointer to an empty vector.
  return it == all.end() ? nullptr : &it->second;
}

bool Model::setComponents(Id e, std::int32_t key, const std::vector<Id>& items) {
  Element* x = find(e);
  if (!x || std::any_of(items.begin(), items.end(), [this](Id i) { return !find(i); }))
    return false;
  x->sibling().components[key] = items;
  return true;
}
// ---- end of the tolerancing sets ----
bool Model::joinDraftingGroup(Id head, Id member) {
  // The member must be free, and the head must be free or the first of its group. An element in
  // the middle of a group cannot take members, nor can two groups be joined.
  if (head == member || !find(head) || !find(member) || groupPlaces_.count(member)) return false;
  auto at = groupPlaces_.find(head);
  if (at != groupPlaces_.end() && groups_.at(at->second.group).first != head) return false;
  if (at == groupPlaces_.end()) {
    const std::int32_t g = nextGroup_++;
    // The group has only its head for a moment; the steps below add the member to it. A stored
    // group therefore has at least two elements.
    groups_[g] = DraftingGroup{head, head, 1};
    at = groupPlaces_.emplace(head, GroupPlace{g, 0, 0}).first;
  }
  const std::int32_t g = at->second.group;
  DraftingGroup& group = groups_[g];
  // The member goes after the current last one, which is the head itself in a new group.
  // group.last has to be read for both links before it is replaced.
  groupPlaces_[group.last].next = member;
  groupPlaces_.emplace(member, GroupPlace{g, group.last, 0});
  group.last = member;
  ++group.size;
  return true;
}

bool Model::leaveDraftingGroup(Id member) {
  const auto at = groupPlaces_.find(member);
  if (at == groupPlaces_.end()) return false;
  // The place is copied, since the entries it comes from are erased below.
  const GroupPlace place = at->second;
  const auto g = groups_.find(place.group);
  DraftingGroup& group = g->second;
  // In the group 5, 8, 9 the leaving of 8 joins 5 and 9. If 9 leaves next, the size is 2 and 5
  // becomes free as well. If 5 had left first, all three would be free.
  if (place.prev == 0 || group.size <= 2) {
    // The owner goes, or would be left alone: every element of the group is free.
    for (Id e = group.first; e != 0;) {
      const auto p = groupPlaces_.find(e);
      // The next id is read before the entry that holds it is erased.
      e = p->second.next;
      groupPlaces_.erase(p);
    }
    groups_.erase(g);
    return true;
  }
  groupPlaces_.erase(at);
  // The leaving element is not the first here, so it has one before it. Without one after it, the
  // one before becomes the group's last.
  groupPlaces_[place.prev].next = place.next;
  if (place.next != 0) groupPlaces_[place.next].prev = place.prev;
  else group.last = place.prev;
  --group.size;
  return true;
}

Id Model::draftingLeader(Id member) const {
  const auto at = groupPlaces_.find(member);
  // The first of the group is its own leader; an element in no group gets 0.
  return at == groupPlaces_.end() ? 0 : groups_.at(at->second.group).first;
}

std::int32_t Model::draftingGroupSize(Id member) const {
  const auto at = groupPlaces_.find(member);
  return at == groupPlaces_.end() ? 0 : groups_.at(at->second.group).size;
}

Id Model::nextInDraftingGroup(Id member) const {
  const auto at = groupPlaces_.find(member);
  return at == groupPlaces_.end() ? 0 : at->second.next;
}

void Model::setGeometryRelation(Id a, Id b, std::int32_t relation) {
  if (!find(a) || !find(b)) return;
  const std::pair<Id, Id> key{std::min(a, b), std::max(a, b)};
  // The partners are entered only for a new pair, or repeated calls would pile up equal entries
  // and dropRelations, which removes one each, would leave some behind. An element related to
  // itself gets a single entry.
  if (relations_.count(key) == 0) {
    relationPartners_.emplace(a, b);
    if (a != b) relationPartners_.emplace(b, a);
  }
  relations_[key] = relation;
}

std::int32_t Model::geometryRelation(Id a, Id b) const {
  const auto at = relations_.find({std::min(a, b), std::max(a, b)});
  // No relation and a stored relation of 0 read the same.
  return at == relations_.end() ? 0 : at->second;
}

void Model::dropRelations(Id e) {
  const auto [from, to] = relationPartners_.equal_range(e);
  std::vector<Id> partners;
  // The partners are copied out because the range is erased before they are used.
  for (auto it = from; it != to; ++it) partners.push_back(it->second);
  relationPartners_.erase(from, to);
  for (Id other : partners) {
    relations_.erase({std::min(e, other), std::max(e, other)});
    // Each partner also lists e, and that one entry has to go. For a relation of e to itself the
    // entries are already gone and the loop finds nothing.
    const auto [f2, t2] = relationPartners_.equal_range(other);
    for (auto jt = f2; jt != t2; ++jt)
      if (jt->second == e) {
        relationPartners_.erase(jt);
        // The erased iterator cannot be advanced, and a pair has only one entry here, so the
        // search ends.
        break;
      }
  }
}

// ---- Refined classification and relations of the sibling module ----

bool Model::setRefinement(Id e, const Refinement& r) {
  if (!find(e)) return false;
  refinements_[e] = r;
  return true;
}

const Refinement* Model::refinementOverride(Id e) const {
  const auto it = refinements_.find(e);
  // Null means that no refinement was set for the element, which differs from one set to default
  // values.
  return it == refinements_.end() ? nullptr : &it->second;
}

bool Model::setFeatureOfSize(Id e, std::int32_t answer) {
  if (!find(e)) return false;
  featureOfSize_[e] = answer;
  return true;
}

const std::int32_t* Model::featureOfSizeOverride(Id e) const {
  const auto it = featureOfSize_.find(e);
  // A pointer is given so that an answer of 0 that was set can be told from no answer.
  return it == featureOfSize_.end() ? nullptr : &it->second;
}

bool Model::setComponentCheck(Id component, std::int32_t code) {
  if (!find(component)) return false;
  if (code == 0) componentChecks_.erase(component);
  else componentChecks_[component] = code;
  return true;
}

std::int32_t Model::componentCheck(Id component) const {
  const auto it = componentChecks_.find(component);
  return it == componentChecks_.end() ? 0 : it->second;
}

bool Model::setDatumReferences(Id holder, std::vector<Id> references) {
  constexpr std::size_t kMostReferences = 3;
  // The limit and every reference are tested before the list changes. An empty list takes the
  // entry away.
  if (!find(holder) || references.size() > kMostReferences) return false;
  for (Id r : references)
    if (!find(r)) return false;
  if (references.empty()) datumReferences_.erase(holder);
  else datumReferences_[holder] = std::move(references);
  return true;
}

std::vector<Id> Model::datumReferences(Id holder) const {
  std::vector<Id> out;
  const auto it = datumReferences_.find(holder);
  if (it == datumReferences_.end()) return out;
  // References that have gone are skipped and later ones move up: 4, 6, 9 gives 4, 9 once 6 is
  // gone. A place in the result is therefore not always the place that was set.
  for (Id r : it->second)
    if (find(r)) out.push_back(r);
  return out;
}

bool Model::setOrdering(Id a, Id b, std::array<std::int32_t, 2> pair) {
  if (!find(a) || !find(b)) return false;
  // The direction counts here, unlike in the relation words: (3, 7) and (7, 3) are two entries.
  // orderedBy_ holds each pair turned round, so that dropRefinements can find the orderings that
  // lead to an element.
  orderings_[{a, b}] = pair;
  orderedBy_.insert({b, a});
  return true;
}

const std::array<std::int32_t, 2>* Model::ordering(Id a, Id b) const {
  const auto it = orderings_.find({a, b});
  return it == orderings_.end() ? nullptr : &it->second;
}

std::map<Id, std::array<std::int32_t, 2>> Model::orderingsFrom(Id a) const {
  std::map<Id, std::array<std::int32_t, 2>> out;
  for (auto it = orderings_.lower_bound({a, std::numeric_limits<Id>::min()});
       it != orderings_.end() && it->first.first == a; ++it)
    out.emplace(it->first.second, it->second);
  return out;
}

void Model::dropRefinements(Id e) {
  refinements_.erase(e);
  featureOfSize_.erase(e);
  componentChecks_.erase(e);
  datumReferences_.erase(e);
  constexpr Id kLowest = std::numeric_limits<Id>::min();
  // Orderings from e, then orderings to e, each with its entry in the other index.
  auto from = orderings_.lower_bound({e, kLowest});
  while (from != orderings_.end() && from->first.first == e) {
    // The partner entry is erased first, as its key is read from the entry that the next line
    // erases.
    orderedBy_.erase({from->first.second, e});
    from = orderings_.erase(from);
  }
  auto to = orderedBy_.lower_bound({e, kLowest});
  while (to != orderedBy_.end() && to->first == e) {
    orderings_.erase({to->second, e});
    to = orderedBy_.erase(to);
  }
}

// ---- end of the refined classification and relations ----
// ---- Nominal sizes, the drafting standard, view frames and the walk of a set's elements ----
bool Model::setNominalSize(Id e, double size1, double size2, std::int32_t sign) {
  if (!find(e)) return false;
  nominalSizes_[e] = NominalSize{size1, size2, sign};
  return true;
}

const Model::NominalSize* Model::nominalSizeOverride(Id e) const {
  const auto at = nominalSizes_.find(e);
  return at == nominalSizes_.end() ? nullptr : &at->second;
}

bool Model::setViewFrame(Id element, const std::array<double, 9>& frame) {
  if (!find(element)) return false;
  viewFrames_[element] = frame;
  return true;
}

const std::array<double, 9>* Model::viewFrameOverride(Id element) const {
  const auto at = viewFrames_.find(element);
  return at == viewFrames_.end() ? nullptr : &at->second;
}

Id Model::nextOfSet(Id set, std::int32_t kind, Id after) const {
  // Entries sort by set, kind and id. With (20, 0, 31), (20, 0, 35) and (20, 4, 35), kind 0 after
  // 31 gives 35. After 35 the next entry is of kind 4, so the walk ends with 0.
  const auto at = setIndex_.upper_bound({set, kind, after});
  if (at == setIndex_.end() || std::get<0>(*at) != set || std::get<1>(*at) != kind) return 0;
  return std::get<2>(*at);
}

void Model::leaveSetIndex(Id e) {
  const auto at = setPlaces_.find(e);
  if (at == setPlaces_.end()) return;
  // The set and subtype come from setPlaces_, as they were when the element was filed. Its present
  // subtype could have changed and would miss the second entry.
  const auto [set, kind] = at->second;
  setIndex_.erase({set, 0, e});
  setIndex_.erase({set, kind, e});
  setPlaces_.erase(at);
}

void Model::dropSizingState(Id e) {
  nominalSizes_.erase(e);
  viewFrames_.erase(e);
  leaveSetIndex(e);
  // A set that goes takes its walk with it: its elements are in no set of the walk any more.
  const auto from = setIndex_.lower_bound({e, std::numeric_limits<std::int32_t>::min(), 0});
  auto to = from;
  // An element is met once for each kind it is filed under; the second erase of its place finds
  // nothing and does no harm.
  for (; to != setIndex_.end() && std::get<0>(*to) == e; ++to) setPlaces_.erase(std::get<2>(*to));
  setIndex_.erase(from, to);
}
// ---- end of the sizes, standard, view frames and set walk ----

// ---- Faces, identifiers, tags and display settings of the host ----
const Model::HostSettings* Model::settingsOf(Id e) const {
  const auto at = settings_.find(e);
  return at == settings_.end() ? nullptr : &at->second;
}

Model::HostSettings* Model::settingsFor(Id e) {
  if (!find(e)) return nullptr;
  return &settings_[e];
}

void Model::dropHostSettings(Id e) {
  if (const auto at = settings_.find(e); at != settings_.end()) {
    // The identifier is freed for another element. It has to be read before the settings that hold
    // it are erased.
    if (!at->second.identifier.empty()) identifierHolders_.erase(at->second.identifier);
    settings_.erase(at);
  }
  // Relative identifiers with e as base, then those with e as element.
  constexpr Id kLowest = std::numeric_limits<Id>::min();
  // relativeIdentifiers_ is sorted by base and relativeOf_ by element, so both ends are found
  // without a full pass. The same two-way clean-up is used for the orderings.
  auto base = relativeIdentifiers_.lower_bound({e, kLowest});
  while (base != relativeIdentifiers_.end() && base->first.first == e) {
    relativeOf_.erase({base->first.second, e});
    base = relativeIdentifiers_.erase(base);
  }
  auto of = relativeOf_.lower_bound({e, kLowest});
  while (of != relativeOf_.end() && of->first == e) {
    relativeIdentifiers_.erase({of->second, e});
    of = relativeOf_.erase(of);
  }
  // Placements naming e, with their entry under the other end.
  const auto [from, to] = placementsOf_.equal_range(e);
  // The numbers are copied out first, since erasing the range under e would end the iterators.
  std::vector<std::uint64_t> gone;
  for (auto it = from; it != to; ++it) gone.push_back(it->second);
  placementsOf_.erase(from, to);
  for (std::uint64_t n : gone) {
    const auto at = placements_.find(n);
    if (at == placements_.end()) continue;
    // The other end lists the same number and loses it too. For a placement of e relative to
    // itself, the other end is e, whose entries are already gone.
    const Id other = at->second.first == e ? at->second.second : at->second.first;
    const auto [f2, t2] = placementsOf_.equal_range(other);
    for (auto jt = f2; jt != t2; ++jt)
      if (jt->second == n) {
        placementsOf_.erase(jt);
        break;
      }
    placements_.erase(at);
  }
}

bool Model::setPath(Id face, std::int32_t pathCode, std::int32_t faceKind) {
  HostSettings* s = settingsFor(face);
  if (!s) return false;
  s->pathCode = pathCode;
  s->faceKind = faceKind;
  return true;
}

std::int32_t Model::pathCode(Id face) const {
  const HostSettings* s = settingsOf(face);
  return s ? s->pathCode : 0;
}

std::int32_t Model::faceKind(Id face) const {
  const HostSettings* s = settingsOf(face);
  // The default is read from HostSettings, so an element without settings answers like one whose
  // face kind was never touched.
  return s ? s->faceKind : HostSettings{}.faceKind;
}

bool Model::setDecodedKind(Id e, std::int32_t kind) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->decodedKind = kind;
  return true;
}

std::int32_t Model::decodedKind(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->decodedKind : 0;
}

bool Model::setLowLevelType(Id e, std::int32_t type, std::int32_t subtype) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  // The flag tells a set pair of 0 and 0 from none. Without it lowLevelType falls back on the
  // element's own type and subtype.
  s->lowLevelSet = true;
  s->lowLevel = {type, subtype};
  return true;
}

std::array<std::int32_t, 2> Model::lowLevelType(Id e) const {
  const Element* x = find(e);
  if (!x) return {0, 0};
  const HostSettings* s = settingsOf(e);
  return s && s->lowLevelSet ? s->lowLevel : std::array<std::int32_t, 2>{x->type, x->subtype};
}

bool Model::setCounterpart(Id temporaryFace, Id permanent) {
  // The permanent element is tested before settingsFor, so a refused call leaves no empty settings
  // entry behind.
  if (permanent != 0 && !find(permanent)) return false;
  HostSettings* s = settingsFor(temporaryFace);
  if (!s) return false;
  s->counterpart = permanent;
  return true;
}

Id Model::counterpart(Id temporaryFace) const {
  const HostSettings* s = settingsOf(temporaryFace);
  return s && find(s->counterpart) ? s->counterpart : 0;
}

std::int32_t Model::stateWord(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->stateWord : 0;
}

bool Model::setStateWord(Id e, std::int32_t word) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->stateWord = word;
  return true;
}

std::int32_t Model::highlight(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->highlight : 0;
}

bool Model::setHighlight(Id e, std::int32_t state) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->highlight = state;
  return true;
}

bool Model::setIdentifier(Id e, std::string_view identifier) {
  if (!find(e) || identifier.size() > kMaxIdentifier) return false;
  const auto held = identifierHolders_.find(identifier);
  // An identifier belongs to one element at a time. Giving an element the one it already has is
  // allowed.
  if (held != identifierHolders_.end() && held->second != e) return false;
  HostSettings& s = settings_[e];
  // The old identifier leaves the index before it is overwritten; otherwise it would still lead to
  // this element and stay taken. An empty identifier is not indexed, so any number of elements can
  // have none.
  if (!s.identifier.empty()) identifierHolders_.erase(s.identifier);
  s.identifier = std::string(identifier);
  if (!s.identifier.empty()) identifierHolders_.emplace(s.identifier, e);
  return true;
}

std::string Model::identifier(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->identifier : std::string();
}

Id Model::holderOfIdentifier(std::string_view identifier) const {
  if (identifier.empty()) return 0;
  const auto held = identifierHolders_.find(identifier);
  return held == identifierHolders_.end() ? 0 : held->second;
}

bool Model::setRelativeIdentifier(Id base, Id element, std::string_view identifier) {
  if (!find(base) || !find(element) || identifier.size() > kMaxIdentifier) return false;
  // An empty identifier takes the pair out of both indexes. Relative identifiers are not tested
  // for being unique, unlike those of setIdentifier.
  if (identifier.empty()) {
    relativeIdentifiers_.erase({base, element});
    relativeOf_.erase({element, base});
  } else {
    relativeIdentifiers_[{base, element}] = std::string(identifier);
    relativeOf_.insert({element, base});
  }
  return true;
}

std::string Model::relativeIdentifier(Id base, Id element) const {
  const auto at = relativeIdentifiers_.find({base, element});
  return at == relativeIdentifiers_.end() ? std::string() : at->second;
}

std::map<Id, std::string> Model::relativeIdentifiersFrom(Id base) const {
  std::map<Id, std::string> out;
  for (auto it = relativeIdentifiers_.lower_bound({base, std::numeric_limits<Id>::min()});
       it != relativeIdentifiers_.end() && it->first.first == base; ++it)
    out.emplace(it->first.second, it->second);
  return out;
}

bool Model::addTag(Id set, std::string_view tag) {
  HostSettings* s = settingsFor(set);
  if (!s) return false;
  // A tag already there is not added again, and the call still succeeds. Tags keep the order in
  // which they were first added.
  if (std::find(s->tags.begin(), s->tags.end(), tag) == s->tags.end()) s->tags.emplace_back(tag);
  return true;
}

std::vector<std::string> Model::tags(Id set) const {
  const HostSettings* s = settingsOf(set);
  return s ? s->tags : std::vector<std::string>{};
}

bool Model::addPlacement(Id component, Id relative) {
  if (!find(component) || !find(relative)) return false;
  // Each call gets its own number, so the same pair can be placed more than once and each
  // placement can be removed by itself. Both ends list the number, but only once when they are the
  // same element.
  const std::uint64_t n = nextPlacement_++;
  placements_.emplace(n, std::pair<Id, Id>{component, relative});
  placementsOf_.emplace(component, n);
  if (relative != component) placementsOf_.emplace(relative, n);
  return true;
}

std::vector<std::pair<Id, Id>> Model::placements() const {
  std::vector<std::pair<Id, Id>> out;
  for (const auto& [n, p] : placements_) out.push_back(p);
  return out;
}

std::array<std::int32_t, 7> Model::lineStyle(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->lineStyle : std::array<std::int32_t, 7>{};
}

bool Model::setLineStyle(Id e, std::array<std::int32_t, 7> words) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->lineStyle = words;
  return true;
}

std::int32_t Model::thickness(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->thickness : 0;
}

bool Model::setThickness(Id e, std::int32_t thickness) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->thickness = thickness;
  return true;
}

std::int32_t Model::textAttribute(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->textAttribute : 0;
}

bool Model::setTextAttribute(Id e, std::int32_t attribute) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->textAttribute = attribute;
  return true;
}

namespace {
std::string_view withoutTrailingBlanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}
}  // namespace

std::array<std::int32_t, 2> Model::graphic(Id e, std::string_view name) const {
  const HostSettings* s = settingsOf(e);
  if (!s) return {0, 0};
  // setGraphic trims names the same way, so a blank-padded name finds the values set under the
  // short one. An unknown name gives 0, 0, just like values set to 0.
  const auto at = s->graphics.find(std::string(withoutTrailingBlanks(name)));
  return at == s->graphics.end() ? std::array<std::int32_t, 2>{0, 0} : at->second;
}

bool Model::setGraphic(Id e, std::string_view name, std::array<std::int32_t, 2> values) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->graphics[std::string(withoutTrailingBlanks(name))] = values;
  return true;
}

std::map<std::string, std::array<std::int32_t, 2>> Model::graphics(Id e) const {
  const HostSettings* s = settingsOf(e);
  return s ? s->graphics : std::map<std::string, std::array<std::int32_t, 2>>{};
}

bool Model::setEdges(Id face, std::vector<Id> edges) {
  if (!find(face) || std::any_of(edges.begin(), edges.end(), [this](Id x) { return !find(x); }))
    return false;
  HostSettings& s = settings_[face];
  // The flag keeps an empty list apart from none: edgesOverride then gives an empty vector,
  // whereas without the flag it gives nullopt.
  s.edgesSet = true;
  s.edges = std::move(edges);
  return true;
}

std::optional<std::vector<Id>> Model::edgesOverride(Id face) const {
  const HostSettings* s = settingsOf(face);
  if (!s || !s->edgesSet) return std::nullopt;
  std::vector<Id> live;
  for (Id x : s->edges)
    if (find(x)) live.push_back(x);
  return live;
}

bool Model::setExpandable(Id e, bool expandable) {
  HostSettings* s = settingsFor(e);
  if (!s) return false;
  s->expandable = expandable;
  return true;
}

bool Model::expandable(Id e) const {
  const HostSettings* s = settingsOf(e);
  // An element without settings counts as expandable, so only an explicit false turns it off.
  return !s || s->expandable;
}

bool Model::setEdgeWords(Id edge, Id p, Id q) {
  // Either word may be 0 for none. Both are tested before settingsFor can make an entry.
  if ((p != 0 && !find(p)) || (q != 0 && !find(q))) return false;
  HostSettings* s = settingsFor(edge);
  if (!s) return false;
  s->edgeWords = {p, q};
  return true;
}

std::array<Id, 2> Model::edgeWords(Id edge) const {
  const HostSettings* s = settingsOf(edge);
  return s ? s->edgeWords : std::array<Id, 2>{0, 0};
}

void Model::indexMember(Id set, const Element& member) {
  // Join numbers only grow, so sorting by them keeps the members in the order they joined,
  // whatever their ids are. A member that leaves and comes back gets a new number and stands last.
  const std::uint64_t n = nextJoin_++;
  memberIndex_.emplace(set, member.type, member.subtype, n, member.id);
  // The second entry serves walks that take any subtype.
  memberIndex_.emplace(set, member.type, kAnySubtype, n, member.id);
  // Type and subtype are kept as they were filed, so that unindexMember finds both entries even
  // after setSubtype.
  memberPlaces_[member.id] = {member.type, member.subtype, n};
}

void Model::unindexMember(Id set, Id member) {
  const auto at = memberPlaces_.find(member);
  if (at == memberPlaces_.end()) return;
  const auto [type, subtype, n] = at->second;
  memberIndex_.erase({set, type, subtype, n, member});
  memberIndex_.erase({set, type, kAnySubtype, n, member});
  memberPlaces_.erase(at);
}

Id Model::nextMember(Id set, std::int32_t type, std::int32_t subtype, Id after) const {
  std::uint64_t from = 0;
  if (after != 0) {
    const Element* a = find(after);
    const auto at = memberPlaces_.find(after);
    if (!a || a->set_ != set || at == memberPlaces_.end()) return 0;
    // The search starts just past the join number of `after`. If it joined as 3 and the next match
    // as 6, searching from 4 finds 6. `after` may have another type or subtype, but it must still
    // be in this set, or the walk ends.
    from = std::get<2>(at->second) + 1;
  }
  const auto it = memberIndex_.lower_bound({set, type, subtype, from, 0});
  // The first entry found may already belong to another set, type or subtype, which means there is
  // no further match.
  if (it == memberIndex_.end() || std::get<0>(*it) != set || std::get<1>(*it) != type ||
      std::get<2>(*it) != subtype)
    return 0;
  return std::get<4>(*it);
}
// ---- end of the faces, identifiers, tags and display settings of the host ----

// ---- Solid update state of the host ----
bool Model::setMustUpdate(Id solid, bool mustUpdate) {
  const Element* e = find(solid);
  // Only elements of type kTopology can be marked. The mark is mere presence in mustUpdate_, which
  // erase clears with the element.
  if (!e || e->type != type::kTopology) return false;
  if (mustUpdate) mustUpdate_.insert(solid);
  else mustUpdate_.erase(solid);
  return true;
}

bool Model::mustUpdate(Id solid) const { return mustUpdate_.count(solid) != 0; }
// ---- end of the solid update state ----

}  // namespace minihost::model
