// Satellites and the other application elements (type 151) of an owner: creation, header,
// the walk in creation order, owner, renumbering and renaming, deletion.
#include <string>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::applicationIn;
using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

constexpr std::int32_t kMaxName = 254;  // characters of a header name

// g7lsrp's modes.
constexpr std::int32_t kRename = 1;
constexpr std::int32_t kRenumber = 2;

bool validNameLength(std::int32_t n) { return n >= 1 && n <= kMaxName; }

}  // namespace

// Creates an application element on `owner`, last in its order, with the first `nameLength`
// characters of `name` (1..254), `number` and `kind` in its header. It is temporary when gictem
// or gictmm asked for it; a refused call uses up a pending gictem too.
int g7lscr(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& nameLength,
           gdt::TextIn name, const std::int32_t& number, const std::int32_t& kind,
           std::int32_t& satellite, std::int32_t& err) {
  const bool temporary = access::takeTemporaryFlag();
  const model::Id o = owner;  // read before the output, which may share them
  const std::int32_t n = nameLength, num = number, k = kind;
  model::Model* m = modelOf(model, err);
  const bool found = elementIn(m, o, err) != nullptr;
  satellite = 0;
  if (!found) return 1;
  if (!validNameLength(n) || n > name.len || !name.chars) return fail(err, code::kBadArgument);
  const std::string_view stored = name.view().substr(0, static_cast<std::size_t>(n));
  const model::Id s = m->createApplication(o, stored, num, k);
  if (temporary) m->setTemporary(s, true);
  satellite = s;
  return 0;
}

// The header of an application element, satellite or not: the name's length, the name
// blank-padded (or cut) to the caller's declared length, number, kind and owner.
int g7lsgt(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& nameLength,
           gdt::Text name, std::int32_t& number, std::int32_t& kind, std::int32_t& owner,
           std::int32_t& err) {
  const model::Element* a = applicationIn(modelOf(model, err), satellite, err);
  nameLength = number = kind = owner = 0;
  if (!a) return 1;
  const model::ApplicationHeader& h = *a->application();
  nameLength = static_cast<std::int32_t>(h.name.size());
  if (name.chars) gdt::padCopy(name, h.name);
  number = h.number;
  kind = h.kind;
  owner = h.owner();
  return 0;
}

// The owner's application element after `previous` (0 = its first), in creation order; end 1
// and satellite 0 past the last, also for an owner that has none. A previous that is not one
// of the owner's application elements is a bad argument.
int g7lsnx(const std::int32_t& model, const std::int32_t& element, const std::int32_t& previous,
           std::int32_t& satellite, std::int32_t& end, std::int32_t& err) {
  const model::Id o = element, prev = previous;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const bool found = elementIn(m, o, err) != nullptr;
  satellite = 0;
  end = 1;
  if (!found) return 1;
  if (prev != 0) {
    const model::Element* p = m->find(prev);
    if (!p || !p->application() || p->application()->owner() != o)
      return fail(err, code::kBadArgument);
  }
  const model::Id next = m->nextApplication(o, prev);
  if (next == 0) return 0;
  satellite = next;
  end = 0;
  return 0;
}

// The owner of an application element.
int g7lsg1(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& owner,
           std::int32_t& err) {
  const model::Element* a = applicationIn(modelOf(model, err), satellite, err);
  owner = 0;
  if (!a) return 1;
  owner = a->application()->owner();
  return 0;
}

// Rewrites a header: mode 2 gives it number `value`; mode 1 gives it `name` without its trailing
// blanks (`value` is not used).
int g7lsrp(const std::int32_t& model, const std::int32_t& satellite, const std::int32_t& mode,
           const std::int32_t& value, gdt::TextIn name, std::int32_t& err) {
  model::Element* a = applicationIn(modelOf(model, err), satellite, err);
  if (!a) return 1;
  if (mode == kRenumber) {
    a->application()->number = value;
  } else if (mode == kRename) {
    const std::int32_t n = gdt::significantLength(access::given(name));
    if (!validNameLength(n)) return fail(err, code::kBadArgument);
    a->application()->name = std::string(name.view().substr(0, static_cast<std::size_t>(n)));
  } else {
    return fail(err, code::kBadArgument);
  }
  return 0;
}

// Deletes an application element (with its records and links).
int g7lsde(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!applicationIn(m, satellite, err)) return 1;
  m->erase(satellite);
  return 0;
}

}  // namespace minihost::svc
