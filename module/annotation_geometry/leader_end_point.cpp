// Where a leader of the leader builder ends: on the target itself (or what stands for it) when
// the host places the end, or at the point the projection of picked positions finds from the
// leader's start, in the plane of the annotation's view (a tolerance annotation) or in its view's
// working plane moved through a reference point of the target (another drafting annotation).
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/annotation_kind.hpp"
#include "annotation_geometry/leader_builder.hpp"
#include "annotation_geometry/temporary_elements.hpp"
#include "frame/codes.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt::leader {

namespace {

constexpr std::int32_t kSpace = 3;           // vectors of model coordinates
constexpr std::int32_t kViewOfElement = 1;   // gytudb's mode
constexpr std::int32_t kAlignment = 1;       // gygalg's mode
constexpr std::int32_t kTemporaryPoint = 1;  // gcwtpt: a temporary point
constexpr std::int32_t kMarked = 1;          // giitns, giitnp: the flag set
// The ToleranceRecords whose leaders take the special way: type 2 subtypes 5 and 6, type 4
// subtypes 7 and 8.
constexpr bool isSpecial(std::int32_t type, std::int32_t subtype) {
  return (type == 2 && (subtype == 5 || subtype == 6)) ||
         (type == 4 && (subtype == 7 || subtype == 8));
}
// The toward position of kinds 9 and 15 and of 16 and 17: anchor point 3, or 5.
constexpr std::int32_t kTowardUpperRight = 3, kTowardMiddleLeft = 5;
// t3gwnem's record: 6..8 the point.
using NearestRecord = Values<8>;

// The model point O + x U + y V of the view point (x, y).
Triple image(const geometry::FrameParts& view, const Point2& p) {
  Triple t{};
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = view.origin[i] + p[0] * view.u()[i] + p[1] * view.v()[i];
  return t;
}

double squaredDistance(const Triple& a, const Triple& b) {
  double s = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

using ProjectionFn = int (*)(const std::int32_t&, const double*, const double*, const std::int32_t&,
                             const std::int32_t&, double*, double*, std::int32_t&, std::int32_t&,
                             std::int32_t&, std::int32_t&);

ProjectionFn projectionOf(Projection p) {
  switch (p) {
    case Projection::WithSupport: return &t3gxppg;
    case Projection::Bare: return &t3gxpp1;
    case Projection::MiddleOffered: return &t3gxpp3;
  }
  return &t3gxpp1;
}

}  // namespace

// The end point E, the knee, the attach and alternate elements, the annotation plane's frame
// and the annotation's leader count, for the builder's next steps.
int Builder::endPoint() { return direct_ ? attachDirectly() : search(); }

// Direct attach: the host places the end on the target, a face set's first face, a face's base
// surface (the face itself when it has none) or a reference's underlying element (made
// temporary when it does not exist yet).
int Builder::attachDirectly() {
  end_ = {0.0, 0.0};
  kneed_ = false;
  attach_ = target_;
  std::int32_t type = 0;
  if (typeOf(target_, type)) return kFailed;
  if (type == type::kSkin) {
    if (firstFace(attach_)) return kFailed;
    type = type::kFace;
  }
  if (type == type::kFace) {
    Element base = 0;
    std::int32_t word = 0;
    if (girbas(model_, attach_, base, word, f_.status)) return kFailed;
    if (base != 0) attach_ = base;
    return kGoOn;
  }
  if (type != type::kReference) return kGoOn;
  Element under = 0;
  std::int32_t existing = 0;
  if (underlying(under, existing)) return kFailed;
  attach_ = under;
  return kGoOn;
}

// The first face of the face set the target is (0 when it has none).
int Builder::firstFace(Element& face) {
  Handle faces = 0, senses = 0, third = 0;
  if (host::heldSkinStacks(f_, model_, target_, faces, senses, third) || f_.release(senses) ||
      f_.release(third))
    return kFailed;
  return records::firstOf(f_, faces, face);
}

// The search: the annotation plane, the toward position, and the projection of the start on
// the target or on a construction point that stands for it. The plane element is deleted once
// the projection is done; no end point found is 18185.
int Builder::search() {
  if (type_ == type::kAnnotation) {
    std::int32_t word1 = 0, word2 = 0;
    const std::int32_t mode = kViewOfElement;
    if (gytudb(model_, a_.annotation, mode, word1, word2, frame_.data(), f_.status)) return kFailed;
    if (leaderCount()) return kFailed;
  } else {
    if (workingPlane()) return kFailed;
    if (mode_ == kForPoint && mainTolerance()) return kFailed;
    if (leaderCount() || referencePoint() || throughReference()) return kFailed;
  }
  // Only t3gxppg, the projection of a single leader, hands back a support.
  if (single_ && namedElement()) return kFailed;
  if (gictem(f_.status)) return kFailed;
  const bool failed = giwpln(model_, frame_.data(), planeElement_, f_.status) != kGoOn;
  f_.holdTemporary(model_, planeElement_);
  if (failed || towardPoint()) return kFailed;
  const bool byPoint = (leaders_ > 0 && special_ == 0) || (leaders_ == 0 && special_ == 1) ||
                       (leaders_ > 0 && special_ == 1 && tt_ != type::kReference);
  if ((byPoint ? byConstruction() : direct()) != kGoOn) return kFailed;
  return f_.releaseTemporary(planeElement_);
}

// The leaders the annotation has already: none counted when the target was a TolerancingElement.
int Builder::leaderCount() {
  leaders_ = 0;
  if (tolerancing_) return kGoOn;
  std::int32_t presentation = 0, w3 = 0, w4 = 0, w5 = 0;
  return gynanl(model_, a_.annotation, leaders_, presentation, w3, w4, w5, f_.status);
}

// The working plane of the annotation's view, as the host keeps it in its areas; its axes made
// unit when they are not (4722 forgiven). A plane the host gives no word for, or a word beyond
// the area, is the builder's own 18100, raised with no failed call.
int Builder::workingPlane() {
  if (geometry::annotationViewFrame(f_, a_.annotation, plane_) == kGoOn) return kGoOn;
  if (f_.status == code::kInternal) {
    f_.status = 0;
    own_ = code::kInternal;
  }
  return kFailed;
}

// Mode 1: the special-type flag of the tolerance (the option word in its place when set), and
// the main tolerance it makes the satellite, as a reference target does.
int Builder::mainTolerance() {
  Element owner = 0;
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  if (gt3rtl(model_, satellite_, owner, type, subtype, nInt, nReal, nStr, f_.status))
    return kFailed;
  if (isSpecial(type, subtype)) gt3xdbr(special_);
  if (special_ == 0) main_ = satellite_;
  if (target_ == 0) return kGoOn;
  if (typeOf(target_, tt_)) return kFailed;
  if (tt_ == type::kReference) main_ = satellite_;
  return kGoOn;
}

// The reference point P3 the working plane is moved through: a point of the target, the end of
// the last linked dimension that lies on the target (MarkCode 106), or the main annotation's
// alignment point.
int Builder::referencePoint() {
  if ((main_ == 0 || leaders_ > 0) && tt_ != type::kReference) {
    std::int32_t type = 0;
    if (typeOf(target_, type)) return kFailed;
    if (type == type::kLine) {
      std::int32_t count = 0;
      Values<kElementRecordMax> data;
      if (girmat(model_, target_, count, data.data(), f_.status)) return kFailed;
      p3_ = tripleAt(data, 6);
    } else {
      NearestRecord r;
      const Element none = 0;
      if (t3gwnem(model_, target_, none, r.data(), f_.status)) return kFailed;
      p3_ = tripleAt(r, 6);
    }
  } else {
    std::int32_t marked = 0;
    if (t3grmk(model_, a_.annotation, kMarkDimensionEnd, marked, f_.status)) return kFailed;
    if ((marked != 0 ? dimensionEnd() : alignmentPoint()) != kGoOn) return kFailed;
  }
  p3Known_ = true;
  return kGoOn;
}

// The end of the last dimension linked to the main tolerance that lies on the target: its first
// end unless that is farther than t2 from the target, then its second. The point made for the
// test is deleted as soon as it is measured.
int Builder::dimensionEnd() {
  Handle linked = 0;
  std::int32_t count = 0;
  if (records::heldList(f_, linked,
                        [&] { return gt3rg2(model_, main_, linked, count, f_.status); }))
    return kFailed;
  Items<Element> ids(linked);
  std::int32_t n = 0;
  Element dimension = 0;
  if (ids.receive(f_.status, n) || (n > 0 && ids.read(n, dimension, f_.status)) ||
      f_.release(linked))
    return kFailed;
  if (dimension == 0) {
    own_ = code::kInternal;
    return kFailed;
  }
  std::array<std::int32_t, 3> words{};
  std::array<double, 12> points{};  // p1 to p6
  geometry::FrameParts view;
  if (gyrpdi(model_, dimension, words.data(), points.data(), f_.status) || viewOf(dimension, view))
    return kFailed;
  p3_ = image(view, {points[0], points[1]});
  Element test = 0;
  const std::int32_t temporary = kTemporaryPoint, marked = kMarked;
  const bool failed = gcwtpt(model_, temporary, p3_.data(), test, f_.status) != kGoOn;
  f_.holdTemporary(model_, test);
  if (failed || giitnp(model_, test, marked, f_.status)) return kFailed;
  NearestRecord r;
  if (t3gwnem(model_, target_, test, r.data(), f_.status) || f_.releaseTemporary(test))
    return kFailed;
  if (squaredDistance(tripleAt(r, 6), p3_) > t2_ * t2_) p3_ = image(view, {points[2], points[3]});
  return kGoOn;
}

// The alignment point of the main annotation of the main tolerance.
int Builder::alignmentPoint() {
  Element main = 0;
  if (gt3rg1(model_, main_, main, f_.status)) return kFailed;
  geometry::FrameParts view;
  if (viewOf(main, view)) return kFailed;
  std::array<double, 4> alignment{};
  std::int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
  const std::int32_t mode = kAlignment;
  if (gygalg(model_, main, mode, w1, w2, w3, w4, w5, alignment.data(), f_.status)) return kFailed;
  p3_ = image(view, {alignment[0], alignment[1]});
  return kGoOn;
}

// The working plane moved parallel to itself through P3: its origin O + ((P3 - O) . N) N.
int Builder::throughReference() {
  const std::int32_t n = kSpace;
  Triple cross{}, normal{};
  double length = 0.0;
  if (ynvvvv(n, plane_.u(), plane_.v(), cross.data(), f_.status) ||
      ynvuvv(n, cross.data(), normal.data(), length, f_.status))
    return kFailed;
  double s = 0.0;
  for (std::size_t i = 0; i < normal.size(); ++i) s += (p3_[i] - plane_.origin[i]) * normal[i];
  for (std::size_t i = 0; i < normal.size(); ++i) {
    frame_.values[3 * i] = plane_.origin[i] + s * normal[i];
    frame_.values[3 * i + 1] = plane_.u()[i];
    frame_.values[3 * i + 2] = plane_.v()[i];
  }
  return kGoOn;
}

// The frame of the view that carries `e`, split.
int Builder::viewOf(Element e, geometry::FrameParts& view) {
  ViewAxisFrame frame;
  std::int32_t word1 = 0, word2 = 0;
  const std::int32_t mode = kViewOfElement;
  if (gytudb(model_, e, mode, word1, word2, frame.data(), f_.status)) return kFailed;
  return ynqpcm(frame.data(), view.origin.data(), view.axes.data(), f_.status);
}

// The position the projection takes the leader's direction from: an anchor point for kinds 9,
// 15, 16 and 17, else the middle of the right edge c3 c4 of the annotation's own box.
int Builder::towardPoint() {
  if (annotation::markable(kind_)) {
    const bool middle = endSymbolMode_ == 1 || frameKind_ == kFrameKindTwo;
    toward_ = anchorPoint(anchors_, middle ? kTowardMiddleLeft : kTowardUpperRight);
    return kGoOn;
  }
  if (kind_ == kKindSixteen || kind_ == kKindSeventeen) {
    toward_ = anchorPoint(anchors_, kTowardUpperRight);
    return kGoOn;
  }
  extent::ExtentBox own;
  if (gygenc(model_, a_.annotation, own.data(), f_.status)) return kFailed;
  const Point2 c3 = own.corner(3), c4 = own.corner(4);
  toward_ = {(c3[0] + c4[0]) / 2.0, (c3[1] + c4[1]) / 2.0};
  return kGoOn;
}

// The construction-point way: a point T at P3 is projected when it lies on the face the target
// is (t3gvons), else the target; t3gxpp3 takes the target whenever the annotation has leaders
// and the flag is 0. Without a reference point no T is made and the target is projected.
int Builder::byConstruction() {
  std::int32_t g = 0;
  if (p3Known_ && (constructionPoint() || onFace(g))) return kFailed;
  Projection p = Projection::Bare;
  if (single_) {
    p = Projection::WithSupport;
  } else if (leaders_ > 0 && special_ == 0) {
    p = Projection::MiddleOffered;
  }
  const Element on = g == 1 && p != Projection::MiddleOffered ? construction_ : target_;
  bool found = false;
  if (project(p, on, found)) return kFailed;
  if (!found) {
    own_ = code::kLeaderNotCreated;
    return kFailed;
  }
  return projected();
}

// The direct way: the target projected, and when that fails the construction point T at P3
// (no reference point: 18185).
int Builder::direct() {
  const Projection p = single_ ? Projection::WithSupport : Projection::Bare;
  bool found = false;
  if (project(p, target_, found)) return kFailed;
  if (found) return kGoOn;
  if (!p3Known_) {
    own_ = code::kLeaderNotCreated;
    return kFailed;
  }
  f_.forgive();
  if (constructionPoint() || project(p, construction_, found)) return kFailed;
  if (!found) {
    own_ = code::kLeaderNotCreated;
    return kFailed;
  }
  return projected();
}

// The construction point T at P3, marked temporary; held from the moment it exists.
int Builder::constructionPoint() {
  const std::int32_t temporary = kTemporaryPoint, marked = kMarked;
  const bool failed = gcwtpt(model_, temporary, p3_.data(), construction_, f_.status) != kGoOn;
  f_.holdTemporary(model_, construction_);
  if (failed) return kFailed;
  return giitns(model_, construction_, marked, f_.status);
}

// g: 1 unless the target is a face that T does not lie on (t3gvons on a stack holding the face).
// A target whose type cannot be read counts as no face.
int Builder::onFace(std::int32_t& g) {
  g = 1;
  std::int32_t type = 0;
  if (typeOf(target_, type)) {
    f_.forgive();
    type = 0;
  }
  if (type != type::kFace) return kGoOn;
  Handle faces = 0;
  Items<Element> ids(faces);
  std::int32_t n = 0;
  if (records::newStack(f_, ids) || ids.push(target_, n, f_.status)) return kFailed;
  // With association 0 the service reads the stack and leaves it as it is.
  const std::int32_t association = 0;
  std::int32_t word1 = 0, word2 = 0;
  (void)t3gvons(model_, construction_, association, faces, g, word1, word2, f_.status);
  const Code left = f_.status;
  f_.status = 0;
  if (f_.release(faces)) return kFailed;
  f_.status = left;
  return left != 0 ? kFailed : kGoOn;
}

// One projection of the start onto `on`; `found` says whether it gave an end point, and a
// failure's code stays in the status word for the caller. What it made is held.
int Builder::project(Projection p, Element on, bool& found) {
  Point2 end{}, knee{};
  std::int32_t kneeFlag = 0;
  Element point = 0, support = 0;
  found = projectionOf(p)(model_, start_.data(), toward_.data(), planeElement_, on, end.data(),
                          knee.data(), kneeFlag, point, support, f_.status) == kGoOn &&
          f_.status == 0;
  if (!found) return kGoOn;
  // The point is the element projected on, or one made there.
  if (point != on) f_.holdTemporary(model_, point);
  if (holdSupport(support, on)) return kFailed;
  end_ = end;
  knee_ = knee;
  kneed_ = kneeFlag == 1;
  attach_ = point;
  alternate_ = support;
  return kGoOn;
}

// A support the projection handed out is the call's when it is neither the element projected
// on, nor the target, nor the element a reference target names, and the host marks it temporary
// (a curve of the target's own is found, not made): it is held from now on.
int Builder::holdSupport(Element support, Element on) {
  if (support == 0 || support == on || support == target_ || support == named_) return kGoOn;
  bool held = false;
  return temporaries::holdIfTemporary(f_, model_, support, held);
}

// The element a reference target names (existing 1), or one gscted makes for it in temporary
// mode, held from the moment it exists.
int Builder::underlying(Element& under, std::int32_t& existing) {
  if (gictem(f_.status)) return kFailed;
  const bool failed = gscted(model_, target_, under, existing, f_.status) != kGoOn;
  if (existing == 0) f_.holdTemporary(model_, under);
  return failed ? kFailed : kGoOn;
}

// The existing element a reference target names, which the projection may hand back as its
// support. An element gscted makes from a reference's record instead goes at once.
int Builder::namedElement() {
  std::int32_t type = 0;
  if (typeOf(target_, type)) return kFailed;
  if (type != type::kReference) return kGoOn;
  Element under = 0;
  std::int32_t existing = 0;
  if (underlying(under, existing)) return kFailed;
  if (existing == 0) return f_.releaseTemporary(under);
  named_ = under;
  return kGoOn;
}

// T goes once projected, unless the leader ends on it.
int Builder::projected() {
  if (construction_ == 0 || attach_ == construction_) return kGoOn;
  return f_.releaseTemporary(construction_);
}

}  // namespace gdt::leader
