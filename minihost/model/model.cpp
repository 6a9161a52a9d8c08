// The in-memory model.
#include "minihost/model/model.hpp"

#include <algorithm>
#include <cstring>

namespace minihost::model {

Id Model::create(std::int32_t type, std::int32_t subtype, Id set, bool temporary) {
  Element e;
  e.id = static_cast<Id>(elements_.size());
  e.type = type;
  e.subtype = subtype;
  e.temporary = temporary;
  elements_.push_back(std::move(e));
  if (temporary) ++temporaries_;
  if (set != 0) addToSet(set, elements_.back().id);
  return elements_.back().id;
}

Element* Model::find(Id id) {
  if (id <= 0 || static_cast<std::size_t>(id) >= elements_.size()) return nullptr;
  Element& e = elements_[static_cast<std::size_t>(id)];
  return e.erased ? nullptr : &e;
}

const Element* Model::find(Id id) const { return const_cast<Model*>(this)->find(id); }

bool Model::erase(Id id) {
  Element* e = find(id);
  if (!e) return false;
  // Application elements hung on it go with it.
  while (e->firstApp != 0) erase(e->firstApp);
  if (e->type == type::kApplication && e->owner != 0) unlinkApplication(*e);
  while (e->firstLink != 0) removeLink(e->firstLink);
  for (LinkId l : e->incoming)
    if (Link* k = findLink(l)) k->target = 0;
  e->incoming.clear();
  removeFromSet(id);
  // It no longer points at anything; PointedSets that hold it keep its place (readers see 0).
  for (Id p : e->pointedSet)
    if (Element* q = find(p)) {
      auto& by = q->pointedBy;
      by.erase(std::remove(by.begin(), by.end(), id), by.end());
    }
  e->records.clear();
  e->erased = true;
  if (e->temporary) --temporaries_;
  return true;
}

void Model::addToSet(Id set, Id member) {
  Element* s = find(set);
  Element* m = find(member);
  if (!s || !m || m->set == set) return;
  if (m->set != 0) removeFromSet(member);
  m->set = set;
  m->prevInSet = s->lastMember;
  m->nextInSet = 0;
  if (s->lastMember != 0) find(s->lastMember)->nextInSet = member;
  else s->firstMember = member;
  s->lastMember = member;
  ++s->memberCount;
}

void Model::removeFromSet(Id member) {
  Element* m = find(member);
  if (!m || m->set == 0) return;
  Element* s = find(m->set);
  if (s) {
    if (m->prevInSet != 0) find(m->prevInSet)->nextInSet = m->nextInSet;
    else s->firstMember = m->nextInSet;
    if (m->nextInSet != 0) find(m->nextInSet)->prevInSet = m->prevInSet;
    else s->lastMember = m->prevInSet;
    --s->memberCount;
  }
  m->set = 0;
  m->prevInSet = m->nextInSet = 0;
}

void Model::writeRecord(Id e, std::int32_t n, DataRecord r) {
  if (Element* el = find(e)) el->records[n] = std::move(r);
}

const DataRecord* Model::record(Id e, std::int32_t n) const {
  const Element* el = find(e);
  if (!el) return nullptr;
  auto it = el->records.find(n);
  return it == el->records.end() ? nullptr : &it->second;
}

bool Model::removeRecord(Id e, std::int32_t n) {
  Element* el = find(e);
  return el && el->records.erase(n) == 1;
}

void Model::setMark(Id e, std::int32_t n) {
  if (Element* el = find(e)) el->records.try_emplace(n);
}

LinkId Model::link(Id holder, std::int32_t cls, Id target) {
  Element* h = find(holder);
  if (!h) return 0;
  Link k;
  k.holder = holder;
  k.cls = cls;
  k.target = target;
  k.alive = true;
  k.prev = h->lastLink;
  const auto id = static_cast<LinkId>(links_.size());
  links_.push_back(k);
  if (h->lastLink != 0) links_[static_cast<std::size_t>(h->lastLink)].next = id;
  else h->firstLink = id;
  h->lastLink = id;
  ++h->linkCount;
  if (Element* t = find(target)) t->incoming.insert(id);
  return id;
}

Link* Model::findLink(LinkId l) {
  if (l <= 0 || static_cast<std::size_t>(l) >= links_.size()) return nullptr;
  Link& k = links_[static_cast<std::size_t>(l)];
  return k.alive ? &k : nullptr;
}

const Link* Model::findLink(LinkId l) const { return const_cast<Model*>(this)->findLink(l); }

LinkId Model::nextLink(Id holder, LinkId prev) const {
  const Element* h = find(holder);
  if (!h) return 0;
  if (prev == 0) return h->firstLink;
  const Link* k = findLink(prev);
  return (k && k->holder == holder) ? k->next : 0;
}

bool Model::removeLink(LinkId l) {
  Link* k = findLink(l);
  if (!k) return false;
  Element* h = find(k->holder);
  if (h) {
    if (k->prev != 0) links_[static_cast<std::size_t>(k->prev)].next = k->next;
    else h->firstLink = k->next;
    if (k->next != 0) links_[static_cast<std::size_t>(k->next)].prev = k->prev;
    else h->lastLink = k->prev;
    --h->linkCount;
  }
  if (Element* t = find(k->target)) t->incoming.erase(l);
  k->alive = false;
  k->prev = k->next = 0;
  return true;
}

bool Model::retarget(LinkId l, Id target) {
  Link* k = findLink(l);
  if (!k) return false;
  if (Element* old = find(k->target)) old->incoming.erase(l);
  k->target = target;
  if (Element* t = find(target)) t->incoming.insert(l);
  return true;
}

std::vector<LinkId> Model::linksOfClass(Id holder, std::int32_t cls, std::int32_t start,
                                        std::int32_t n) const {
  std::vector<LinkId> out;
  std::int32_t seen = 0;
  for (LinkId l = nextLink(holder, 0); l != 0 && static_cast<std::int32_t>(out.size()) < n;
       l = findLink(l)->next) {
    if (findLink(l)->cls != cls) continue;
    if (seen++ >= start) out.push_back(l);
  }
  return out;
}

void Model::setPointedSet(Id e, std::vector<Id> pointed) {
  Element* el = find(e);
  if (!el) return;
  for (Id p : el->pointedSet)
    if (Element* q = find(p)) {
      auto& by = q->pointedBy;
      by.erase(std::remove(by.begin(), by.end(), e), by.end());
    }
  el->pointedSet = std::move(pointed);
  for (Id p : el->pointedSet)
    if (Element* q = find(p))
      if (std::find(q->pointedBy.begin(), q->pointedBy.end(), e) == q->pointedBy.end())
        q->pointedBy.push_back(e);
}

Id Model::createApplication(Id owner, std::string_view name, std::int32_t number,
                            std::int32_t kind) {
  if (!find(owner)) return 0;
  const Id id = create(type::kApplication, 0);
  Element* app = find(id);
  app->appName = std::string(name);
  app->appNumber = number;
  app->appKind = kind;
  app->owner = owner;
  Element* o = find(owner);
  app->prevApp = o->lastApp;
  if (o->lastApp != 0) find(o->lastApp)->nextApp = id;
  else o->firstApp = id;
  o->lastApp = id;
  return id;
}

void Model::unlinkApplication(Element& app) {
  Element* o = find(app.owner);
  if (o) {
    if (app.prevApp != 0) find(app.prevApp)->nextApp = app.nextApp;
    else o->firstApp = app.nextApp;
    if (app.nextApp != 0) find(app.nextApp)->prevApp = app.prevApp;
    else o->lastApp = app.prevApp;
  }
  app.prevApp = app.nextApp = 0;
}

Id Model::nextApplication(Id owner, Id prev) const {
  const Element* o = find(owner);
  if (!o) return 0;
  if (prev == 0) return o->firstApp;
  const Element* p = find(prev);
  return (p && p->type == type::kApplication && p->owner == owner) ? p->nextApp : 0;
}

bool Model::setTemporary(Id id, bool temporary) {
  Element* e = find(id);
  if (!e) return false;
  if (e->temporary != temporary) temporaries_ += temporary ? 1 : -1;
  e->temporary = temporary;
  return true;
}

std::int32_t Model::eraseTemporaries() {
  // A pass over the whole model is what this clean-up is; no service answering for one
  // element comes here.
  std::int32_t erased = 0;
  for (Id id = 1; id <= lastId() && temporaries_ > 0; ++id) {
    const Element* e = find(id);
    if (e && e->temporary && erase(id)) ++erased;
  }
  return erased;
}

bool Model::attach(Id owner, Id member) {
  if (!find(owner) || !find(member)) return false;
  attached_.emplace(owner, member);
  return true;
}

std::vector<Id> Model::attachedMembers(Id owner) const {
  std::vector<Id> out;
  const auto end = attached_.end();
  for (auto it = attached_.lower_bound({owner, 0}); it != end && it->first == owner; ++it)
    if (find(it->second)) out.push_back(it->second);
  return out;
}

std::int32_t Model::linkStateWord(LinkId l) const {
  auto it = linkStateWords_.find(l);
  return it == linkStateWords_.end() ? 0 : it->second;
}

void Model::setLinkStateWord(LinkId l, std::int32_t word) {
  if (word == 0) linkStateWords_.erase(l);
  else linkStateWords_[l] = word;
}

}  // namespace minihost::model
