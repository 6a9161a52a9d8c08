// Enumerated application elements: registration of the kinds and creation of an element of a
// registered kind in a set; tags written on sets and the host's tag flags; placements of
// components.
#include <map>
#include <string>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

constexpr std::int32_t kNameItem = 4;  // characters of an enumeration name

// The kinds gmaces makes and the host type each is made with; the subtype is the kind.
struct EnumeratedKind {
  std::int32_t kind;
  std::int32_t type;
};
constexpr EnumeratedKind kKinds[] = {
    {1, model::type::kTolerancing},  {3, model::type::kTolerancing},
    {4, model::type::kTolerancing},  {20, model::type::kTolerancing},
    {21, model::type::kTolerancing}, {22, model::type::kTolerancing},
    {23, model::type::kTolerancing}, {access::kKindMarker, access::kTypeMarker},
};

const EnumeratedKind* enumeratedKind(std::int32_t kind) {
  for (const EnumeratedKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// The tolerancing set an element created in `set` belongs to: the one whose status element
// `set` is, else the set's own owning set, else none.
model::Id owningSetOf(const model::Model& m, const model::Element& set) {
  const model::Id of = set.sibling().setData.statusOf;
  if (of != 0 && m.statusElement(of) == set.id) return of;
  const model::Id owning = set.sibling().owningSet;
  return m.find(owning) ? owning : 0;
}

constexpr std::int32_t kTag = 16;  // characters of a tag

}  // namespace

// Creates an element of enumerated kind `kind` in `set`: host type 130 with subtype = kind for
// the association kinds, host type 253 subtype 100 for a marker. 1716 while the kind is not
// registered (gmaeid); a registered kind the host does not make, or a flag other than 0, is a
// bad argument. The two words come back 0. The element is temporary when gictem or gictmm asked
// for it (a refused call uses up a pending gictem too). It belongs to the tolerancing set the
// creation set is the status element of, else to the creation set's own owning set, so that the
// sibling's walks find it.
int gmaces(const std::int32_t& model, const std::int32_t& set, const std::int32_t& kind,
           const std::int32_t& flag, std::int32_t& word1, std::int32_t& word2,
           std::int32_t& element, std::int32_t& err) {
  const bool temporary = access::takeTemporaryFlag();
  const model::Id s = set;  // read before the outputs, which may share them
  const std::int32_t k = kind, f = flag;
  model::Model* m = modelOf(model, err);
  const bool found = elementIn(m, s, err) != nullptr;
  word1 = word2 = element = 0;
  if (!found) return 1;
  if (f != 0) return fail(err, code::kBadArgument);
  if (!m->enumerations.contains(k)) return fail(err, code::kNotRegistered);
  const EnumeratedKind* made = enumeratedKind(k);
  if (!made) return fail(err, code::kBadArgument);
  const model::Id id = m->create(made->type, made->kind, s, temporary);
  if (const model::Id owning = owningSetOf(*m, *m->find(s)); owning != 0)
    m->setOwningSet(id, owning);
  element = id;
  return 0;
}

// Registers `n` enumerated values with their names (one text of item length 4 holding n items);
// a value registered again takes its new name.
int gmaeid(const std::int32_t& model, const std::int32_t& n, const std::int32_t* values,
           gdt::TextIn names, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (n < 0 || (n > 0 && (!values || !names.chars || names.len != kNameItem)))
    return fail(err, code::kBadArgument);
  for (std::int32_t i = 0; i < n; ++i)
    m->enumerations[values[i]] =
        std::string(names.chars + static_cast<std::size_t>(i) * kNameItem, kNameItem);
  return 0;
}

// Writes a tag (16 characters, blank-padded) on a host set; a tag written again is kept once.
int gmawmp(const std::int32_t& model, const std::int32_t& set, gdt::TextIn tag, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* s = elementIn(m, set, err);
  if (!s) return 1;
  std::string_view name;
  if (s->type != model::type::kSet || !access::nameIn(tag, kTag, name))
    return fail(err, code::kBadArgument);
  std::string padded(name);
  padded.resize(kTag, ' ');
  m->addTag(set, padded);
  return 0;
}

// The host's flag of a tag name (16 characters, blank-padded); 0 for a tag it has no flag for.
int gmalog(gdt::TextIn tag, std::int32_t& flag, std::int32_t& err) {
  std::string_view name;
  const bool named = access::nameIn(tag, kTag, name);
  const std::map<std::string, std::int32_t>& flags = Host::current().tagFlags;
  const auto at = named ? flags.find(std::string(name)) : flags.end();
  flag = 0;
  if (!named) return fail(err, code::kBadArgument);
  if (at != flags.end()) flag = at->second;
  return 0;
}

// Places a component relative to another one; this host records the placement, in order.
int gmamel(const std::int32_t& model, const std::int32_t& component, const std::int32_t& relative,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, component, err) || !elementIn(m, relative, err)) return 1;
  if (component == relative) return fail(err, code::kBadArgument);
  m->addPlacement(component, relative);
  return 0;
}

}  // namespace minihost::svc
