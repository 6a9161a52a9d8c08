// Plane sections of faces, skins and paths inside the pick projection: the faces gathered from a
// face, a skin or a face of a solid (by its solid's level, its related elements or its path) and
// cut by the plane as FaceSections does, the pieces taken by the mode, straight pieces made lines.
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

constexpr std::int32_t kStraightKind = 1;  // t3gxcvt: kinds (1, 1) a straight segment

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
  if (type == type::kFace) return addFace(working_) || cutFaces(a_.plane, *this);
  if (type == type::kSkin) return addSkin(working_) || cutFaces(a_.plane, *this);
  return pathFaces();
}

// A face of a solid: by the path route (level 2, what the path designates), or by its solid,
// whose subtype is the level (1: the face itself, 2: the solid's related elements). Any other
// level finds nothing.
int Body::pathFaces() {
  sections::Route r;
  if (route(working_, r)) return kFailed;
  if (r.level == sections::kLevelSolid) return solidFace();
  if (r.level != sections::kLevelRelated) return kGoOn;
  if (!r.path) return relatedFaces(r.element);
  // A path that leads to a path again finds nothing: it would never end.
  if (restarted_) return kGoOn;
  Element decoded = r.decoded, e = 0;
  std::int32_t kind = 0, word = 0, untested = 0;
  (void)lecpts(working_, decoded, kind, word, untested);
  if (designatedBy(decoded, working_, e)) return kFailed;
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
  bool planar = false;
  if (workingOf(face, made, planar)) return kFailed;
  working_ = made;
  workingMade_ = true;
  if (planar) return planeSection();
  if (surfaceSection() || f_.releaseTemporary(working_)) return kFailed;
  working_ = face;
  workingMade_ = faceMade;
  return kGoOn;
}

// Level 2 by the solid: the face copies of the elements made from it and its related elements
// (none: level 1), each cut.
int Body::relatedFaces(Element path) {
  bool none = false;
  if (addRelated(path, none)) return kFailed;
  return none ? solidFace() : cutFaces(a_.plane, *this);
}

// Mode 2 meets the plane once a face gives a piece, and then cuts no further face.
bool Body::cutOn(std::int32_t n) {
  if (mode_ == kMeets && n > 0) a_.meets = 1;
  return !(mode_ == kMeets && a_.meets == 1);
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
