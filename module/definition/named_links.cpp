// Attachments of tolerancing sets, elements and tolerances to named host objects: GT3WSTW attaches
// a set, GT3ATTW one more element or tolerance, gt3elwp detaches one set, GT3ELW and GT3ELW1 the
// set that refers to an object, GT3GWJE finds an object by its identifier.
//
// An attachment lives on the status element of the set: the identifier record R and links of
// class R from the status element to every attached element.
#include <array>
#include <cstdint>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "definition/journal.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::Spec;
using frame::spec;

constexpr std::int32_t kNameField = 80;
constexpr std::int32_t kFindOnly = 0;
constexpr std::int32_t kFindOrCreate = 1;
constexpr std::size_t kZoneRoom = 2;  // t3grptz's zone and second elements

using Name = FixedText<kNameField>;

// The first n characters of a caller's name field (0..80), blank-padded to 80.
Name nameOf(std::int32_t n, TextIn name) {
  Name out;
  padCopy(out, name.view().substr(0, static_cast<std::size_t>(n)));
  return out;
}

// The identifier of a named object, blank-padded to 80.
int identifierOf(Frame& f, const Model& model, Element object, Name& identifier) {
  std::int32_t length = 0;
  identifier = Name{};
  return giride(model, object, length, identifier, f.status);
}

// GT3ATTW passes no code through: an allocation failure gives 36, any other code 18100 (0: the
// default).
Code mapped(Code s) {
  if (s == 0) return 0;
  return frame::isAllocation(s) ? code::kAllocation : code::kInternal;
}
int failMapped(Frame& f) {
  const Code own = mapped(f.status);
  return own == 0 ? f.fail() : f.raise(own);
}

// Notes for deletion, in the journal, the links of class r that the status element holds. The
// first step of the walk on an element without links reports the end as 954; any other code is
// a failure.
int laterAttachmentLinks(Frame& f, const Model& model, definition::Journal& j, Element status,
                         std::int32_t r) {
  LinkId link = 0;
  std::int32_t end = 0;
  const LinkId first = 0;
  if (t3glesc(model, status, first, link, end, f.status)) {
    if (f.status != host_code::kNoLink) return kFailed;
    f.forgive();
    return kGoOn;
  }
  while (end != 1 && link != 0) {
    std::int32_t linkClass = 0, state = 0;
    Element target = 0;
    if (t3glanl(model, status, link, linkClass, target, state, f.status)) return kFailed;
    if (linkClass == r && j.later(definition::wrote::kHostLink, status, link, r)) return kFailed;
    const LinkId at = link;
    if (t3glesc(model, status, at, link, end, f.status)) return kFailed;
  }
  return kGoOn;
}

// GT3ELW (mode 0: by object) and GT3ELW1 (mode 1: by name): detaches the first set of the walk
// that refers to the object.
int detachBy(Spec s, std::int32_t mode, const Model& model, Element object, std::int32_t n,
             TextIn name, std::int32_t& err) {
  Frame f(s, err);
  Name identifier;
  if (mode == 0) {
    if (identifierOf(f, model, object, identifier)) return f.fail();
  } else {
    if (n < 0 || n > kNameField) return f.raise(code::kBadArgument);
    if (gt3gwje(model, n, name, object, f.status)) return f.fail();
    identifier = nameOf(n, name);
  }
  const std::int32_t start = 0;
  for (Element previous = 0;;) {
    Element set = 0;
    std::int32_t last = 0;
    if (gt3spr(model, start, previous, set, last, f.status)) return f.fail();
    if (last == 1) break;
    previous = set;
    Element status = 0;
    if (t3grst1(model, set, status, f.status)) return f.fail();
    if (status == 0) continue;  // nothing is attached to a set without status element
    std::int32_t r = 0;
    if (gt3rudb(model, status, kNameField, identifier, r, f.status)) return f.fail();
    if (r >= 1 && object >= 1) {
      if (gt3elwp(model, object, set, f.status)) return f.fail();
      break;
    }
  }
  return f.done();
}
}  // namespace

// Detaches one set from a named object: the links of class R and the identifier record R on
// the set's status element, deleted once everything is read, the record last. A deletion the
// host refuses stops them: the record stays with the links not yet deleted, an attachment
// still.
int gt3elwp(const std::int32_t& model, const std::int32_t& object, const std::int32_t& set,
            std::int32_t& err) {
  Frame f(spec("gt3elwp"), err);
  if (f.selectPool()) return f.fail();
  Name identifier;
  if (identifierOf(f, model, object, identifier)) return f.fail();
  Element status = 0;
  if (t3grst1(model, set, status, f.status)) return f.fail();
  if (status == 0) return f.done();  // no status element: nothing attached
  std::int32_t r = 0;
  if (gt3rudb(model, status, kNameField, identifier, r, f.status)) return f.fail();
  definition::Journal j(f, model);
  if (r != 0 && laterAttachmentLinks(f, model, j, status, r)) return f.fail();
  if (r > 0 && j.later(definition::wrote::kNoRecord, status, r)) return f.fail();
  if (j.finish()) return j.failed();
  return f.done();
}

// Attaches a set to a named object: the identifier record R on the set's status element (made
// when the set has none) and links of class R to the stack's elements. A repeated attachment
// replaces the earlier one: its record keeps its number, its links are deleted last. On failure
// the attachment is as it was, unless a deletion failed after its work (the new one stands) or
// the host refused one (the old links deleted before it stay deleted).
int gt3wstw(const std::int32_t& model, const std::int32_t& object, const std::int32_t& set,
            const std::int32_t& elements, const std::int32_t& count, std::int32_t& err) {
  Frame f(spec("gt3wstw"), err);
  Handle list = elements > 0 ? elements : 0;
  f.holdStack(list);  // the caller's: released on both exits
  if (f.selectPool()) return f.fail();
  Name identifier;
  std::int32_t length = 0;
  if (giride(model, object, length, identifier, f.status)) return f.fail();
  Element status = 0;
  if (t3grst1(model, set, status, f.status)) return f.fail();
  // A status element the sibling makes is the set's: it stays.
  if (status == 0 && t3grstp(model, set, kFindOrCreate, status, f.status)) return f.fail();
  if (length < 0 || length > kNameField) length = kNameField;
  definition::Journal j(f, model);
  std::int32_t r = 0;
  if (gt3rudb(model, status, kNameField, identifier, r, f.status)) return f.fail();
  if (r != 0) {
    if (laterAttachmentLinks(f, model, j, status, r)) return f.fail();
  } else {
    if (gt3wudb(model, status, length, identifier, r, f.status)) return f.fail();
    if (j.made(kGoOn, definition::wrote::kNoRecord, status, r)) return j.failed();
  }
  if (r != 0 && count > 0) {
    Items<Element> items(list);
    if (items.receive(f.status)) return j.failed();
    for (std::int32_t i = 1; i <= count; ++i) {
      Element item = 0;
      if (items.read(i, item, f.status)) return j.failed();
      LinkId link = 0;
      const int made = t3glecr(model, status, r, item, link, f.status);
      if (j.made(made, definition::wrote::kSiblingLink, status, link)) return j.failed();
    }
  }
  if (f.release(list) || j.finish()) return j.failed();
  return f.done();
}

int gt3gwje(const std::int32_t& model, const std::int32_t& n, TextIn name, std::int32_t& found,
            std::int32_t& err) {
  Frame f(spec("gt3gwje"), err);
  found = 0;
  if (n < 0 || n > kNameField) return f.raise(code::kBadArgument);
  const Name wanted = nameOf(n, name);
  for (Element previous = 0;;) {
    Element object = 0;
    std::int32_t end = 0;
    if (giswin(model, previous, object, end, f.status)) return f.fail();
    if (end == 1) break;
    previous = object;
    Name identifier;
    if (identifierOf(f, model, object, identifier)) return f.fail();
    if (samePadded(identifier, wanted)) {
      found = object;
      break;
    }
  }
  return f.done();
}

int gt3elw(const std::int32_t& model, const std::int32_t& object, std::int32_t& err) {
  return detachBy(spec("gt3elw"), 0, model, object, 0, TextIn{}, err);
}

int gt3elw1(const std::int32_t& model, const std::int32_t& n, TextIn name, std::int32_t& err) {
  return detachBy(spec("gt3elw1"), 1, model, 0, n, name, err);
}

int gt3attw(const std::int32_t& model, const std::int32_t& element, const std::int32_t& n,
            TextIn name, std::int32_t& err) {
  Frame f(spec("gt3attw"), err);
  if (n < 0) return f.done();
  if (n > kNameField) return f.raise(code::kBadArgument);
  const Name given = nameOf(n, name);
  if (n == 8 && significantLength(TextIn{given.chars, 8}) == 0) return f.done();
  if (f.selectPool()) return failMapped(f);
  Element object = 0;
  if (gt3gwje(model, n, name, object, f.status)) {
    f.forgive();  // an object not found attaches nothing
    return f.done();
  }
  if (object == 0) return f.done();

  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return failMapped(f);
  const bool satellite = type == type::kApplication;
  if (!satellite && type != type::kPlane && type != type::kSolidFace)
    return f.raise(code::kInternal);

  // The element whose set's status element E holds the attachment.
  Element member = element;
  if (satellite) {
    std::int32_t ttype = 0, tsubtype = 0, nI = 0, nR = 0, nS = 0;
    if (gt3rtl(model, element, member, ttype, tsubtype, nI, nR, nS, f.status)) return failMapped(f);
  }
  Element set = 0;
  if (gt3qpe(model, member, set, f.status)) return failMapped(f);
  if (set == 0) return f.raise(code::kInternal);
  Element holder = 0;
  if (t3grstp(model, set, kFindOnly, holder, f.status)) return failMapped(f);
  if (holder == 0) return f.raise(code::kInternal);

  // The elements to attach: the element itself, or the tolerance's annotation elements.
  Handle attach = 0;
  Items<Element> attached(attach);
  std::int32_t count = 0;
  if (satellite) {
    // The list is ours as far as it is filled, on both of gt3rg2's exits.
    if (records::heldList(f, attach,
                          [&] { return gt3rg2(model, element, attach, count, f.status); }))
      return failMapped(f);
    if (attached.receive(f.status)) return failMapped(f);
  } else {
    if (records::heldList(f, attach, [&] { return attached.create(f.status); }))
      return failMapped(f);
    if (attached.push(element, count, f.status)) return failMapped(f);
  }

  std::int32_t r = 0;
  if (gt3rudb(model, holder, kNameField, given, r, f.status)) return failMapped(f);
  if (r == 0) return f.raise(code::kInternal);

  // From the first link on, a failure takes back the links made.
  definition::Journal j(f, model);
  const auto failed = [&] { return j.failed(mapped(f.status)); };
  const auto link = [&](Element to, bool host) {
    LinkId made = 0;
    const int st = host ? gmlecr(model, holder, r, to, made, f.status)
                        : t3glecr(model, holder, r, to, made, f.status);
    return j.made(st, host ? definition::wrote::kHostLink : definition::wrote::kSiblingLink, holder,
                  made);
  };

  if (satellite && count >= 1) {
    Element first = 0;
    if (attached.read(1, first, f.status)) return failed();
    // T: what F's first link of class 0 points to.
    const std::int32_t anyClass = 0, from = 0, one = 1;
    Element t = 0;
    LinkId tLink = 0;
    if (first != 0 && t3grcsa(model, first, anyClass, from, one, &t, &tLink, f.status))
      return failed();
    if (t != 0 && first < t) {
      std::int32_t reached = 0;
      Handle reach = 0;
      if (records::heldList(f, reach,
                            [&] { return gt3xael(model, holder, r, reached, reach, f.status); }))
        return failed();
      bool linkT = reach == 0;
      if (!linkT) {
        std::int32_t position = 0;
        if (asguss(reach, t, position, f.status)) return failed();
        linkT = position != 0;
      }
      if (f.release(reach)) return failed();
      if (linkT && link(t, false)) return failed();
    }
  }

  for (std::int32_t i = 1; i <= count; ++i) {
    Element item = 0;
    if (attached.read(i, item, f.status) || link(item, false)) return failed();
  }
  if (f.release(attach)) return failed();

  if (satellite) {
    std::int32_t found = 0, n = 0, zoneCount = 0;
    std::array<Element, kZoneRoom> planes{}, lines{};
    Handle zones = 0;
    if (records::heldList(f, zones, [&] {
          return t3grptz(model, element, found, planes.data(), lines.data(), n, zones, zoneCount,
                         f.status);
        }))
      return failed();
    if (found == 1 && zoneCount >= 1) {
      Items<Element> zoneItems(zones);
      if (zoneItems.receive(f.status)) return failed();
      for (std::int32_t i = 1; i <= zoneCount; ++i) {
        Element zone = 0;
        if (zoneItems.read(i, zone, f.status) || link(zone, true)) return failed();
      }
    }
    if (f.release(zones)) return failed();
  }
  return f.done();
}

}  // namespace gdt
