// The plane sections of faces, skins and faces of solids, and the ownership of what the routines
// that cut them make.
#include "annotation_geometry/face_sections.hpp"

#include <cstdint>

#include "gdt/host_types.hpp"
#include "host/host_codes.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt::sections {

namespace {

constexpr std::int32_t kPathRoute = 35;      // lecpts: a face reached by a path
constexpr std::int32_t kComponentKind = 1;   // gircpr: a face's solid
constexpr std::int32_t kWorkingOnFace = 0;   // gcwksc's mode
constexpr std::int32_t kPlanarWorking = 10;  // gcwksc: a plane element was made
constexpr std::int32_t kOneItem = 1;         // the length of a list of one

// The host's geometric switch goes off on every exit.
int switchOff(const frame::Restore& /*r*/, std::int32_t& /*status*/) {
  autfof();
  return kGoOn;
}

}  // namespace

// --- ownership ---------------------------------------------------------------------------------

int Owner::keep(Items<Element>& items, std::int32_t& count, Element e) {
  if (e == 0) return kGoOn;
  std::int32_t st = 0;
  if (items.push(e, count, st) == kGoOn) return kGoOn;
  deleteUnheld(e);
  if (f_.status == 0) f_.status = st;
  return kFailed;
}

int Owner::keep(Stack<Element>& s, Element e) {
  if (e == 0) return kGoOn;
  std::int32_t st = 0;
  if (open(s, Holding::Owned, st) == kGoOn) return keep(s.items, s.count, e);
  deleteUnheld(e);
  if (f_.status == 0) f_.status = st;
  return kFailed;
}

int Owner::take(Stack<Element>& s, std::int32_t index, Element& e) {
  const Element none = 0;
  if (s.items.read(index, e, f_.status)) return kFailed;
  return s.items.overwrite(index, none, f_.status);
}

int Owner::drop(Stack<Element>& s, std::int32_t index, Element e) {
  const Element none = 0;
  if (s.items.overwrite(index, none, f_.status)) return kFailed;
  return gidelt(model_, e, f_.status);
}

int Owner::erase(Stack<Element>& s, std::int32_t index, Element e) {
  const Element none = 0;
  if (s.items.overwrite(index, none, f_.status)) return kFailed;
  return gieras(model_, e, f_.status);
}

void Owner::deleteUnheld(Element e) {
  if (e == 0) return;
  std::int32_t scratch = 0;
  (void)gidelt(model_, e, scratch);
}

void Owner::dropResults(std::int32_t from, std::int32_t n) {
  for (std::int32_t i = from; i <= n; ++i) {
    Element e = 0;
    std::int32_t scratch = 0;
    if (gucele(i, e, scratch) == kGoOn) deleteUnheld(e);
  }
}

int Owner::discard(Element e) {
  f_.holdTemporary(model_, e);
  return f_.releaseTemporary(e);
}

int Owner::release(Stack<Element>& s) {
  if (s.handle == 0) return kGoOn;
  s.count = 0;
  return f_.releaseList(s.handle);
}

int Owner::held(bool failed, const Element& e) {
  f_.holdTemporary(model_, e);
  return failed ? kFailed : kGoOn;
}

void Owner::holdItem(Element& item) {
  f_.holdList(model_, &item, kOneItem, frame::Frame::ListOf::Temporaries);
}

int Owner::eraseItem(Element& item) {
  const Element e = item;
  item = 0;
  return gieras(model_, e, f_.status);
}

int Owner::typeOf(Element e, std::int32_t& type) {
  std::int32_t subtype = 0, temporary = 0;
  return girtps(model_, e, type, subtype, temporary, f_.status);
}

void Owner::switchOn() {
  autfon();
  f_.holdRestore({&switchOff, model_, {}});
}

// --- gathering the faces -----------------------------------------------------------------------

// The route of a face of a solid: by its path at level 2, or by its solid, whose subtype is the
// level (none without a solid).
int FaceSections::route(Element face, Route& r) {
  std::int32_t word = 0, untested = 0, kind = 0;
  (void)lecpts(face, r.decoded, kind, word, untested);
  r.path = kind == kPathRoute;
  if (r.path) {
    std::int32_t code = 0;
    r.level = kLevelRelated;
    return girpth(model_, face, word, r.element, code, f_.status);
  }
  Handle component = 0;
  const std::int32_t componentKind = kComponentKind;
  const bool failed = gircpr(model_, face, componentKind, component, f_.status) != kGoOn;
  if (firstOf(component, failed, r.element)) return kFailed;
  std::int32_t type = 0, temporary = 0;
  if (r.element != 0 && girtps(model_, r.element, type, r.level, temporary, f_.status))
    return kFailed;
  return kGoOn;
}

int FaceSections::designatedBy(Element decoded, Element face, Element& e) {
  Handle designates = 0;
  const bool failed = itmxpth(decoded, face, designates, f_.status) != kGoOn;
  return firstOf(designates, failed, e);
}

// Item 1 of a stack a service made (0 for none), held from the moment it exists and then freed.
int FaceSections::firstOf(Handle& stack, bool failed, Element& e) {
  e = 0;
  f_.holdStack(stack);
  if (failed) return kFailed;
  Items<Element> items(stack);
  std::int32_t n = 0;
  if (items.receive(f_.status, n) || (n > 0 && items.read(1, e, f_.status))) return kFailed;
  return f_.release(stack);
}

int FaceSections::addFace(Element face) { return push(faces_, face); }

int FaceSections::addSkin(Element skin) { return push(skins_, skin) || splitSkins(); }

int FaceSections::addRelated(Element solid, bool& none) {
  Handle related = 0;
  const bool failed = girkrs(model_, solid, related, f_.status) != kGoOn;
  f_.holdStack(related);
  if (failed) return kFailed;
  Items<Element> items(related);
  std::int32_t n = 0;
  if (items.receive(f_.status, n)) return kFailed;
  none = n == 0;
  if (none) return f_.release(related);
  madeFaces_ = true;
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0, made = 0;
    if (items.read(i, e, f_.status) || gictem(f_.status)) return kFailed;
    const bool refused = gcwvsf(model_, solid, e, made, f_.status) != kGoOn;
    if (takeMade(made) || refused) return kFailed;
  }
  if (f_.release(related)) return kFailed;
  for (std::int32_t i = 1; i <= skins_.count; ++i) {
    Element made = 0;
    if (skins_.items.read(i, made, f_.status)) return kFailed;
    if (made != 0 && erase(skins_, i, made)) return kFailed;
  }
  return kGoOn;
}

// An element made from a path: its face copies on the face list, then itself on the skin list;
// on a failure nothing of it is left unheld.
int FaceSections::takeMade(Element made) {
  if (made == 0) return kGoOn;
  if (limitsToFaces(made) == kGoOn) return keep(skins_, made);
  deleteUnheld(made);
  return kFailed;
}

// The limits of an element made from a path (its face copies) go on the face list; once one
// cannot be put there, the rest are deleted.
int FaceSections::limitsToFaces(Element made) {
  Element previous = 0;
  bool refused = false;
  for (;;) {
    Element next = 0;
    std::int32_t end = 0, scratch = 0;
    if (gislim(model_, made, previous, next, end, refused ? scratch : f_.status)) return kFailed;
    if (end != 0 || next == 0) return refused ? kFailed : kGoOn;
    if (refused) deleteUnheld(next);
    else refused = keep(faces_, next) != kGoOn;
    previous = next;
  }
}

// A designated skin's faces join the face list; the skin stays.
int FaceSections::splitSkins() {
  for (std::int32_t i = 1; i <= skins_.count; ++i) {
    Element skin = 0;
    if (skins_.items.read(i, skin, f_.status)) return kFailed;
    if (skin == 0) continue;
    Handle faces = 0, second = 0, third = 0;
    if (host::heldSkinStacks(f_, model_, skin, faces, second, third)) return kFailed;
    Items<Element> items(faces);
    std::int32_t n = 0;
    if (items.receive(f_.status, n)) return kFailed;
    for (std::int32_t k = 1; k <= n; ++k) {
      Element face = 0;
      if (items.read(k, face, f_.status) || push(faces_, face)) return kFailed;
    }
    if (f_.release(faces) || f_.release(second) || f_.release(third)) return kFailed;
  }
  return kGoOn;
}

int FaceSections::workingOf(Element face, Element& made, bool& planar, Hold how) {
  std::int32_t word5 = 0, kind = 0;
  const std::int32_t mode = kWorkingOnFace;
  made = 0;
  if (how == Hold::AsItem) holdItem(made);
  if (gictem(f_.status)) return kFailed;
  const bool failed = gcwksc(model_, face, mode, made, word5, kind, f_.status) != kGoOn;
  if (how == Hold::AsTemporary && held(failed, made)) return kFailed;
  if (failed) return kFailed;
  planar = kind == kPlanarWorking;
  return kGoOn;
}

// --- cutting -----------------------------------------------------------------------------------

int FaceSections::cutFaces(const Element& plane, Pieces& to) {
  bool searching = true;
  for (std::int32_t i = 1; i <= faces_.count; ++i) {
    if (!searching && !madeFaces_) break;
    Element face = 0;
    if (faces_.items.read(i, face, f_.status)) return kFailed;
    if (face == 0) continue;
    if (searching) {
      std::int32_t n = 0;
      if (cutFace(plane, face, to, n)) return kFailed;
      searching = to.cutOn(n);
    }
    if (madeFaces_ && disposeOf(i, face)) return kFailed;
  }
  return kGoOn;
}

// The pieces of a face's section (gscxpf), or when there are none its edges lying in the plane
// (gsmxkk, copies).
int FaceSections::cutFace(const Element& plane, Element face, Pieces& to, std::int32_t& n) {
  Element first = 0;
  const std::int32_t word = kNoWord;
  const auto use = [&](Element e) { return to.piece(e); };
  if (gictem(f_.status)) return kFailed;
  if (gscxpf(model_, plane, face, word, n, first, f_.status)) return kFailed;
  if (eachResult(n, nullptr, use)) return kFailed;
  if (n != 0) return kGoOn;
  Stack<Element> edges;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gsmxkk(model_, plane, face, edges.handle, f_.status) != kGoOn;
  f_.holdList(model_, edges.handle, frame::Frame::ListOf::Temporaries);
  if (failed || edges.items.receive(f_.status, n) || eachResult(n, &edges, use) || release(edges))
    return kFailed;
  return kGoOn;
}

// A face made from a path goes once it is cut: the limit elements girmnp says to erase, the face,
// then its base surface (1997 and 417 forgiven: a face still carries it).
int FaceSections::disposeOf(std::int32_t index, Element face) {
  Element previous = 0;
  for (;;) {
    Element next = 0, e = 0;
    std::int32_t end = 0, flag = 0;
    if (gislim(model_, face, previous, next, end, f_.status)) return kFailed;
    if (end != 0 || next == 0) break;
    if (girmnp(model_, next, e, flag, f_.status)) return kFailed;
    if (flag != 0 && e != 0 && gieras(model_, e, f_.status)) return kFailed;
    previous = next;
  }
  Element base = 0;
  std::int32_t word = 0;
  if (girbas(model_, face, base, word, f_.status) || erase(faces_, index, face)) return kFailed;
  if (base == 0 || gieras(model_, base, f_.status) == kGoOn) return kGoOn;
  if (f_.status != host_code::kBaseSurfaceCarried && f_.status != host_code::kBaseSurfaceKept)
    return kFailed;
  f_.forgive();
  return kGoOn;
}

int FaceSections::cutSurface(const Element& plane, Element surface, Pieces& to, std::int32_t& n) {
  Element first = 0;
  const std::int32_t word = kNoWord;
  if (gictem(f_.status)) return kFailed;
  if (gscxps(model_, plane, surface, word, n, first, f_.status)) return kFailed;
  return eachResult(n, nullptr, [&](Element e) { return to.piece(e); });
}

}  // namespace gdt::sections
