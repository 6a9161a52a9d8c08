// Links: creation, the walk of a holder's links in creation order, reading, deletion and the
// state words. The store is the model's, shared with the sibling module's link services.
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

// The state words a link can carry.
constexpr std::string_view kUpdated = "UPDATE  ";
constexpr std::string_view kStateWords[] = {kUpdated, "DESYNC  "};

// The words gmlmod takes besides the state words: re-point the link, give it a new class.
constexpr std::string_view kRepoint = "JELREF  ";
constexpr std::string_view kNewClass = "INFUSR  ";

const std::string_view* stateWord(gdt::TextIn t) {
  for (const std::string_view& s : kStateWords)
    if (gdt::samePadded(t, gdt::TextIn(s))) return &s;
  return nullptr;
}

// Link `l` when it is a live link held by `holder`, else null with kBadArgument.
const model::Link* linkOf(model::Model& m, model::Id holder, model::LinkId l, std::int32_t& err) {
  const model::Link* k = m.findLink(l);
  if (!k || k->holder != holder) {
    err = code::kBadArgument;
    return nullptr;
  }
  return k;
}

// Model, holder and link of a link service, or null with the code for the first that fails.
const model::Link* heldLink(std::int32_t handle, model::Id holder, model::LinkId l,
                            model::Model*& m, std::int32_t& err) {
  m = modelOf(handle, err);
  if (!elementIn(m, holder, err)) return nullptr;
  return linkOf(*m, holder, l, err);
}

}  // namespace

// Creates a link of class `linkClass` from `holder` to `target`, last in the holder's order.
int gmlecr(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
           const std::int32_t& target, std::int32_t& link, std::int32_t& err) {
  const model::Id h = holder, t = target;  // read before the output, which may share them
  const std::int32_t cls = linkClass;
  model::Model* m = modelOf(model, err);
  const bool found = elementIn(m, h, err) && elementIn(m, t, err);
  link = 0;
  if (!found) return 1;
  link = m->link(h, cls, t);
  return 0;
}

// The holder's link after `previous` (0 = its first), in creation order. The first call on an
// element that holds no link at all fails with 954; past the last link end is 1 and link 0,
// without error. A previous that is not a live link of this holder is a bad argument.
int gmlesc(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& previous,
           std::int32_t& link, std::int32_t& end, std::int32_t& err) {
  const model::Id h = holder;  // read before the outputs, which may share them
  const model::LinkId prev = previous;
  model::Model* m = modelOf(model, err);
  const bool found = elementIn(m, h, err) != nullptr;
  link = 0;
  end = 1;
  if (!found) return 1;
  if (prev != 0 && !linkOf(*m, h, prev, err)) return 1;
  const model::LinkId next = m->nextLink(h, prev);
  if (next == 0) return prev == 0 ? fail(err, code::kNoLink) : 0;
  link = next;
  end = 0;
  return 0;
}

// Class, target (0 once the target was erased) and the integer state of a link: 1 to be marked
// followed, 2 target to be refreshed, 0 neither (a fixture sets it; "UPDATE  " clears it).
int gmlanl(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
           std::int32_t& linkClass, std::int32_t& target, std::int32_t& word, std::int32_t& err) {
  model::Model* m = nullptr;
  const model::Link* k = heldLink(model, holder, link, m, err);
  linkClass = target = word = 0;
  if (!k) return 1;
  linkClass = k->cls;
  target = k->target;
  word = m->linkStateWord(link);
  return 0;
}

// Deletes a link of the holder.
int gmldel(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
           std::int32_t& err) {
  model::Model* m = nullptr;
  const model::Link* k = heldLink(model, holder, link, m, err);
  if (!k) return 1;
  m->removeLink(link);
  return 0;
}

// Changes a link by an 8-character word: "JELREF  " re-points it to element `value`, "INFUSR  "
// gives it class `value`, "UPDATE  " and "DESYNC  " become its state (with `value` kept beside
// it; "UPDATE  " also clears the integer state the sibling's readers give). Any other word is a
// bad argument.
int gmlmod(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& link,
           gdt::TextIn state, const std::int32_t& value, std::int32_t& err) {
  model::Model* m = nullptr;
  if (!heldLink(model, holder, link, m, err)) return 1;
  const gdt::TextIn word = access::given(state);
  if (gdt::samePadded(word, gdt::TextIn(kRepoint))) {
    if (!elementIn(m, value, err)) return 1;
    m->retarget(link, value);
  } else if (gdt::samePadded(word, gdt::TextIn(kNewClass))) {
    m->setLinkClass(link, value);
  } else if (const std::string_view* s = stateWord(word)) {
    m->setLinkState(link, *s, value);
    if (*s == kUpdated) m->setLinkStateWord(link, 0);  // followed: nothing pending
  } else {
    return fail(err, code::kBadArgument);
  }
  return 0;
}

}  // namespace minihost::svc
