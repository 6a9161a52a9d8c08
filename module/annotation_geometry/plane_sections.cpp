// Plane sections of faces, skins and paths inside the pick projection: the faces gathered from a
// face, a skin or a face of a solid (by its solid's level, its related elements or its path),
// each cut by the plane, straight pieces made lines, and the faces made from a path erased.
#include <cmath>
#include <cstdint>

#include "annotation_geometry/pick_projection.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt::projection {

namespace {

constexpr std::int32_t kPathRoute = 35;      // lecpts: a face reached by a path
constexpr std::int32_t kLevelSolid = 1;      // the face's solid: its own working element
constexpr std::int32_t kLevelRelated = 2;    // the solid's related elements, or the path
constexpr std::int32_t kComponentKind = 1;   // gircpr: a face's solid
constexpr std::int32_t kWorkingOnFace = 0;   // gcwksc's mode
constexpr std::int32_t kPlanarWorking = 10;  // gcwksc: a plane element was made
constexpr std::int32_t kStraightKind = 1;    // t3gxcvt: kinds (1, 1) a straight segment

}  // namespace

LineRecord straightLine(const CurveData& data) {
  const double length = data.value(7);
  const double sense = length < 0.0 ? -1.0 : 1.0;
  const Triple d = tripleAt(data, 1);
  LineRecord line;
  line.value(1) = 0.0;
  line.value(2) = std::abs(length);
  setTriple(line, 3, {sense * d[0], sense * d[1], sense * d[2]});
  setTriple(line, 6, tripleAt(data, 4));
  return line;
}

// The faces of a face (6), a skin (13) or a face of a solid (36), cut one by one; modes 0, 1
// and 4 then project onto the curves they give.
int Body::faces(std::int32_t type) {
  next_ = Next::Curves;
  madeFaces_ = false;
  if (type == type::kFace) return push(faces_, working_) || cutFaces();
  if (type == type::kSkin) return push(skins_, working_) || splitSkins() || cutFaces();
  return pathFaces();
}

// A face of a solid: by the path route (lecpts kind 35: level 2, what the path designates), or
// by its solid, whose subtype is the level (1: the face itself, 2: the solid's related
// elements). Any other level finds nothing.
int Body::pathFaces() {
  Element decoded = 0, path = 0;
  std::int32_t kind = 0, word = 0, untested = 0;
  (void)lecpts(working_, decoded, kind, word, untested);
  const bool pathRoute = kind == kPathRoute;
  std::int32_t level = 0;
  if (pathRoute) {
    std::int32_t code = 0;
    if (girpth(model_, working_, word, path, code, f_.status)) return kFailed;
    level = kLevelRelated;
  } else {
    Handle component = 0;
    const std::int32_t componentKind = kComponentKind;
    const bool failed = gircpr(model_, working_, componentKind, component, f_.status) != kGoOn;
    f_.holdStack(component);
    if (failed) return kFailed;
    Items<Element> items(component);
    std::int32_t n = 0;
    if (items.receive(f_.status, n) || (n > 0 && items.read(1, path, f_.status)) ||
        f_.release(component))
      return kFailed;
    std::int32_t type = 0, temporary = 0;
    if (path != 0 && girtps(model_, path, type, level, temporary, f_.status)) return kFailed;
  }
  if (level == kLevelSolid) return solidFace();
  if (level != kLevelRelated) return kGoOn;
  if (!pathRoute) return relatedFaces(path);
  // A path that leads to a path again finds nothing: it would never end.
  if (restarted_) return kGoOn;
  (void)lecpts(working_, decoded, kind, word, untested);
  Handle designates = 0;
  const bool failed = itmxpth(decoded, working_, designates, f_.status) != kGoOn;
  f_.holdStack(designates);
  if (failed) return kFailed;
  if (designates == 0) return kGoOn;
  Items<Element> items(designates);
  std::int32_t n = 0;
  Element e = 0;
  if (items.receive(f_.status, n) || (n > 0 && items.read(1, e, f_.status)) ||
      f_.release(designates))
    return kFailed;
  if (e == 0) return kGoOn;
  // What the path designates is the designated element from now on: never erased.
  restarted_ = true;
  designated_ = e;
  working_ = e;
  workingMade_ = false;
  std::int32_t type = 0;
  return typeOf(e, type) || dispatch(type);
}

// Level 1: a working element made on the face; a plane element goes through the type-4
// treatment, a surface element through the type-5 one and is erased right after its section.
int Body::solidFace() {
  const Element face = working_;
  const bool faceMade = workingMade_;
  Element made = 0;
  std::int32_t word5 = 0, kind = 0;
  const std::int32_t mode = kWorkingOnFace;
  if (gictem(f_.status)) return kFailed;
  if (held(gcwksc(model_, face, mode, made, word5, kind, f_.status) != kGoOn, made)) return kFailed;
  working_ = made;
  workingMade_ = true;
  if (kind == kPlanarWorking) return planeSection();
  if (surfaceSection() || f_.releaseTemporary(working_)) return kFailed;
  working_ = face;
  workingMade_ = faceMade;
  return kGoOn;
}

// Level 2 by the solid: an element made from the path and each related element (none: level 1),
// a skin of face copies or a solid whose limits are face copies. The copies go on the face list
// as each element is made (the walk of its limits), so that no exit leaves them behind; the
// elements made are then erased.
int Body::relatedFaces(Element path) {
  Handle related = 0;
  const bool failed = girkrs(model_, path, related, f_.status) != kGoOn;
  f_.holdStack(related);
  if (failed) return kFailed;
  Items<Element> items(related);
  std::int32_t n = 0;
  if (items.receive(f_.status, n)) return kFailed;
  if (n == 0) return f_.release(related) || solidFace();
  madeFaces_ = true;
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0, made = 0;
    if (items.read(i, e, f_.status) || gictem(f_.status)) return kFailed;
    const bool refused = gcwvsf(model_, path, e, made, f_.status) != kGoOn;
    if (takeMade(made) || refused) return kFailed;
  }
  if (f_.release(related)) return kFailed;
  for (std::int32_t i = 1; i <= skins_.count; ++i) {
    Element made = 0;
    if (skins_.items.read(i, made, f_.status)) return kFailed;
    if (made != 0 && erase(skins_, i, made)) return kFailed;
  }
  return cutFaces();
}

// An element made from a path: its face copies on the face list, then itself on the skin list;
// on a failure nothing of it is left unheld.
int Body::takeMade(Element made) {
  if (made == 0) return kGoOn;
  if (limitsToFaces(made) == kGoOn) return keep(skins_, made);
  deleteUnheld(made);
  return kFailed;
}

// The limits of an element made from a path (its face copies) go on the face list; once one
// cannot be put there, the rest are deleted.
int Body::limitsToFaces(Element made) {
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
int Body::splitSkins() {
  for (std::int32_t i = 1; i <= skins_.count; ++i) {
    Element skin = 0;
    if (skins_.items.read(i, skin, f_.status)) return kFailed;
    if (skin == 0) continue;
    Handle faces = 0, second = 0, third = 0;
    const bool failed = gsfisk(model_, skin, faces, second, third, f_.status) != kGoOn;
    f_.holdStack(faces);
    f_.holdStack(second);
    f_.holdStack(third);
    if (failed) return kFailed;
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

// The faces in order: each cut while searching (mode 2 stops at the first that meets the plane),
// and each made from a path cleaned up.
int Body::cutFaces() {
  bool searching = true;
  for (std::int32_t i = 1; i <= faces_.count; ++i) {
    if (!searching && !madeFaces_) break;
    Element face = 0;
    if (faces_.items.read(i, face, f_.status)) return kFailed;
    if (face == 0) continue;
    if (searching && cutFace(face)) return kFailed;
    if (madeFaces_ && cleanUpFace(i, face)) return kFailed;
    if (mode_ == kMeets && a_.meets == 1) searching = false;
  }
  next_ = Next::Curves;
  return kGoOn;
}

// The pieces of a face's section (gscxpf), or when there are none its edges lying in the plane
// (gsmxkk, copies).
int Body::cutFace(Element face) {
  std::int32_t n = 0;
  Element first = 0;
  const std::int32_t word = kNoWord;
  if (gictem(f_.status)) return kFailed;
  if (gscxpf(model_, a_.plane, face, word, n, first, f_.status)) return kFailed;
  if (eachResult(n, nullptr, [&](Element e) { return sectionResult(e); })) return kFailed;
  if (n == 0) {
    Stack<Element> edges;
    if (gictem(f_.status)) return kFailed;
    const bool failed = gsmxkk(model_, a_.plane, face, edges.handle, f_.status) != kGoOn;
    f_.holdList(model_, edges.handle, frame::Frame::ListOf::Temporaries);
    if (failed || edges.items.receive(f_.status, n) ||
        eachResult(n, &edges, [&](Element e) { return sectionResult(e); }) || release(edges))
      return kFailed;
  }
  if (mode_ == kMeets && n > 0) a_.meets = 1;
  return kGoOn;
}

// A face made from a path goes once it is cut: the limit elements girmnp says to erase, the face,
// then its base surface (1997 and 417 forgiven: a face still carries it).
int Body::cleanUpFace(std::int32_t index, Element face) {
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

// One section result, by the mode: deleted (2), collected (3), or on the curve list.
int Body::sectionResult(Element e) {
  if (e == 0) return kGoOn;
  if (mode_ == kMeets) return discard(e);
  if (mode_ == kIntersection) return collect(e);
  return onCurveList(e);
}

// A section curve on the curve list, and a line also on the line list: a straight type-3 curve
// gives way to the line of straightLine.
int Body::onCurveList(Element e) {
  if (keep(curves_, e)) return kFailed;
  const std::int32_t slot = curves_.count;
  std::int32_t type = 0;
  if (typeOf(e, type)) return kFailed;
  if (type == type::kCurve) {
    std::int32_t kind1 = 0, kind2 = 0;
    CurveData data;
    if (t3gxcvt(model_, e, kind1, kind2, data.data(), f_.status)) return kFailed;
    if (kind1 == kStraightKind && kind2 == kStraightKind) {
      const LineRecord line = straightLine(data);
      if (drop(curves_, slot, e) || gictem(f_.status)) return kFailed;
      Element made = 0;
      const bool failed = giwln(model_, line.data(), made, f_.status) != kGoOn;
      if (keep(curves_, made) || failed) return kFailed;
      e = made;
      type = type::kLine;
    }
  }
  return type == type::kLine ? push(lines_, e) : kGoOn;
}

}  // namespace gdt::projection
