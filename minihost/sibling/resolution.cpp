// The sibling's resolution of a picked element (t3geskd, t3gesk1) and the tolerancing element
// an element belongs to (gt3xte), as a fixture states them on the element
// (SiblingAnswers::substitution, SiblingAnswers::tolerancingOwner).
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// An element an answer names, or 0 when it is not live.
model::Id live(const model::Model& m, model::Id id) { return m.find(id) ? id : 0; }

// What a resolution gives: the flag, the working element, the key and base elements and the
// temporary element it made or the given element handed out in its place (all 0 when not
// substituted).
struct Resolved {
  std::int32_t flag = 0;
  model::Id working = 0, key = 0, base = 0, temporary = 0;
};

// Resolves `element` of model `handle`: false, with err set, when it names no live element.
bool resolve(std::int32_t handle, model::Id element, Resolved& out, std::int32_t& err) {
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementOf(m, element, err);
  if (!e) return false;
  const model::Substitution s = e->sibling().answers.substitution;
  if (!m->find(s.working)) return true;
  out.flag = 1;
  out.working = s.working;
  out.key = live(*m, s.key);
  out.base = live(*m, s.base);
  if (m->find(s.given)) out.temporary = s.given;
  else if (s.temporaryType != 0)
    out.temporary = m->create(s.temporaryType, s.temporarySubtype, 0, /*temporary=*/true);
  return true;
}

// A resolution service: resolves `element` of model `handle` and gives the result through
// `give`, which writes the service's outputs; they are written 0 first, once the arguments are
// read (the arguments are taken by value: an output may share them).
template <class Give>
int resolveAndGive(std::int32_t handle, model::Id element, std::int32_t& err, Give give) {
  give(Resolved{});
  Resolved r;
  if (!resolve(handle, element, r, err)) return 1;
  give(r);
  return 0;
}

}  // namespace

// The resolution of a picked element: substituted (flag 1) by its working element, with its key
// element and a temporary element made for the call (0 = none; the caller deletes it); flag 0
// and 0s otherwise.
int t3geskd(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
            std::int32_t& working, std::int32_t& key, std::int32_t& temporary, std::int32_t& err) {
  return resolveAndGive(model, element, err, [&](const Resolved& r) {
    flag = r.flag;
    working = r.working;
    key = r.key;
    temporary = r.temporary;
  });
}

// As t3geskd, giving the base element in place of the key element, before the working one.
int t3gesk1(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
            std::int32_t& base, std::int32_t& working, std::int32_t& temporary, std::int32_t& err) {
  return resolveAndGive(model, element, err, [&](const Resolved& r) {
    flag = r.flag;
    base = r.base;
    working = r.working;
    temporary = r.temporary;
  });
}

// The tolerancing element an element belongs to, with code 12, while that one is live; owner 0
// and code 0 otherwise.
int gt3xte(const std::int32_t& model, const std::int32_t& element, std::int32_t& owner,
           std::int32_t& code, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = element;
  owner = 0;
  code = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::Id o = live(*m, e->sibling().answers.tolerancingOwner);
  owner = o;
  code = o != 0 ? code::kMember : 0;
  return 0;
}

}  // namespace minihost::svc
