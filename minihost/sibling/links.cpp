// The sibling's link services: create, read by class, walk, analyse, state, delete. They work on
// the model's one link store, the one the host's own link services use; the links of one class
// come from the model's (holder, class) index, never from a walk over the holder's others.
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

constexpr std::int32_t kMaxSlots = 1000;  // t3grcsa's n

// The live link `link` of `holder`, or null with err set: an unknown holder is kNoElement, a
// handle that is no live link of that holder a bad argument.
const model::Link* holderLink(std::int32_t modelHandle, std::int32_t holder, std::int32_t link,
                              std::int32_t& err, model::Model** out = nullptr) {
  model::Model* m = modelOf(modelHandle, err);
  if (!elementOf(m, holder, err)) return nullptr;
  const model::Link* k = m->findLink(link);
  if (!k || k->holder != holder) {
    err = code::kBadArgument;
    return nullptr;
  }
  if (out) *out = m;
  return k;
}

// t3grcsa's body, shared by its two names.
int readClassSlots(std::int32_t modelHandle, std::int32_t holder, std::int32_t linkClass,
                   std::int32_t start, std::int32_t n, std::int32_t* targets, std::int32_t* links,
                   std::int32_t& err) {
  model::Model* m = modelOf(modelHandle, err);
  if (!elementOf(m, holder, err)) return 1;
  if (n < 0 || n > kMaxSlots || start < 0 || (n > 0 && (!targets || !links)))
    return fail(err, code::kBadArgument);
  // start 0 and 1 both mean from the first link of the class.
  const std::int32_t skip = start > 1 ? start - 1 : 0;
  const model::LinkView found = m->linksOfClass(holder, linkClass, skip, n);
  for (std::int32_t i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const model::Link* k = at < found.size() ? m->findLink(found[at]) : nullptr;
    targets[i] = k ? k->target : 0;
    links[i] = k ? found[at] : 0;
  }
  return 0;
}

}  // namespace

// The sibling's link services with the host's shapes work on the one link store through the
// host's own: creation, walk, state words, deletion.
int t3glecr(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
            const std::int32_t& target, std::int32_t& link, std::int32_t& err) {
  return gmlecr(model, holder, linkClass, target, link, err);
}

// The first n links of a class from the start-th on: targets(i) and links(i), 0 in every slot
// without a link (a target 0 with a link means the target was erased).
int t3grcsa(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
            const std::int32_t& start, const std::int32_t& n, std::int32_t* targets,
            std::int32_t* links, std::int32_t& err) {
  return readClassSlots(model, holder, linkClass, start, n, targets, links, err);
}

int t3grcs3(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
            const std::int32_t& start, const std::int32_t& n, std::int32_t* targets,
            std::int32_t* links, std::int32_t& err) {
  return readClassSlots(model, holder, linkClass, start, n, targets, links, err);
}

// The first `capacity` links of one class held by an element (key and value both name it; two
// different classes are a bad argument): targets(i) and links(i), 0 in the places after the last
// link (a target 0 with a link means the target was erased). Nothing is written past capacity.
int t3grcs2(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& key,
            const std::int32_t& value, const std::int32_t& capacity, std::int32_t* targets,
            std::int32_t* links, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, holder, err)) return 1;
  if (key != value || capacity < 1) return fail(err, code::kBadArgument);
  return readClassSlots(model, holder, key, 0, capacity, targets, links, err);
}

int t3glmod(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
            gdt::TextIn state, const std::int32_t& value, std::int32_t& err) {
  return gmlmod(model, holder, link, state, value, err);
}

int t3gldel(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
            std::int32_t& err) {
  return gmldel(model, holder, link, err);
}

int t3glesc(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& previous,
            std::int32_t& link, std::int32_t& end, std::int32_t& err) {
  return gmlesc(model, holder, previous, link, end, err);
}

int t3glanl(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
            std::int32_t& linkClass, std::int32_t& target, std::int32_t& state, std::int32_t& err) {
  return gmlanl(model, holder, link, linkClass, target, state, err);
}

// As t3glanl, with the value last given with the link's state as a further word.
int t3granl(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
            std::int32_t& linkClass, std::int32_t& target, std::int32_t& state, std::int32_t& word,
            std::int32_t& err) {
  model::Model* m = nullptr;
  const model::Link* k = holderLink(model, holder, link, err, &m);
  if (!k) return 1;
  linkClass = k->cls;
  target = k->target;
  state = m->linkStateWord(link);
  word = k->value;
  return 0;
}

// The integer state of one link: 1 to be marked followed, 2 target to be refreshed, 0 neither.
int t3glupd(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
            std::int32_t& state, std::int32_t& err) {
  model::Model* m = nullptr;
  if (!holderLink(model, holder, link, err, &m)) return 1;
  state = m->linkStateWord(link);
  return 0;
}

// All links of a class: a new 4-byte stack of their targets (0 for an erased one) and the count;
// stack 0 when there is none.
int gt3xael(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
            std::int32_t& count, std::int32_t& targets, std::int32_t& err) {
  const model::Id h = holder;  // read before the outputs, which may share them
  const std::int32_t cls = linkClass;
  count = 0;
  targets = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, h, err)) return 1;
  sibling::NewStack ids;
  for (model::LinkId l : m->linksOfClass(h, cls)) ids.push(m->findLink(l)->target);
  count = ids.count();
  targets = ids.keepOrNone();
  return 0;
}

// As gt3xael, with a second stack of the link handles at the same positions.
int gt3xae1(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
            std::int32_t& count, std::int32_t& targets, std::int32_t& links, std::int32_t& err) {
  const model::Id h = holder;  // read before the outputs, which may share them
  const std::int32_t cls = linkClass;
  count = 0;
  targets = 0;
  links = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, h, err)) return 1;
  const model::LinkView found = m->linksOfClass(h, cls);
  sibling::NewStack ids;
  for (model::LinkId l : found) ids.push(m->findLink(l)->target);
  count = ids.count();
  targets = ids.keepOrNone();
  links = sibling::newIdStack(found);
  return 0;
}

}  // namespace minihost::svc
