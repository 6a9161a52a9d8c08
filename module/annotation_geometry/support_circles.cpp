// Support circles, lines and display elements: the section circle of an axial feature in a view
// (t3gwtci), a curve completed into a full circle or an oriented line (t3gwtc2), and the element
// that stands for a toleranced element on display (t3gxtel).
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/codes.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

// gt3xeg's kinds of geometry.
constexpr std::int32_t kPointGeometry = 1;  // g1 the point
constexpr std::int32_t kAxisGeometry = 3;   // g1 a point of the axis, g2 its unit direction

// SupportKinds: an axial feature not along the view normal, and the same once its section
// circle lies across the axis.
constexpr std::int32_t kAxialOblique = 8;
constexpr std::int32_t kAxialAcross = 10;

// t3gxcvt's second kind: a circle or arc, a straight curve.
constexpr std::int32_t kCircularCurve = 20;
constexpr std::int32_t kStraightCurve = 1;

// t3gwtc2's out kinds.
constexpr std::int32_t kMadeCircle = 20;
constexpr std::int32_t kMadeLine = 1;

constexpr std::int32_t kPerpendicular = 1;  // t3gxpvp: a plane perpendicular to the direction
constexpr std::int32_t kMarked = 1;         // giitns: the element is temporary
constexpr std::int32_t kSizeMode = 1;       // t3gxdim: the sizes of one element
constexpr std::int32_t kThroughThree = 1;   // gcwci3: the full circle through its three points
constexpr std::int32_t kFirstOnCurve = 1;   // gsoomp: the first point between the two
constexpr std::int32_t kDimension = 3;
constexpr double kFullTurn = 360.0;

// The data of a curve as t3gxcvt gives it: 1..3 a direction or normal, 4..6 a point or centre,
// 7 a signed length or a radius.
using CurveData = Values<7>;

// A host type the display element reads as an arc or circle: an arc or straight segment (3,
// told apart by the sub-kind of its record) or a circle (20).
[[nodiscard]] bool arcOrCircle(std::int32_t hostType) {
  return hostType == type::kCurve || hostType == type::kCurve20;
}

// A new temporary full circle of `centre` and `radius` on the axes `u`, `v`, held from the moment
// it exists.
int fullCircle(Frame& f, const Model& model, const double* u, const double* v, const double* centre,
               double radius, Element& circle) {
  circle = 0;
  if (gictem(f.status)) return kFailed;
  const double start = 0.0, end = kFullTurn;
  const bool failed = gcwcir(model, u, v, centre, radius, start, end, circle, f.status) != kGoOn;
  f.holdTemporary(model, circle);
  return failed ? kFailed : kGoOn;
}

// The same in the plane that t3gxpvp gives across `direction` (its first three values).
int circleAcross(Frame& f, const Model& model, const double* direction, const double* centre,
                 double radius, Element& circle) {
  circle = 0;
  ViewAxisFrame plane;
  const std::int32_t mode = kPerpendicular;
  if (t3gxpvp(model, direction, mode, plane.data(), f.status)) return kFailed;
  geometry::FrameParts p;
  if (geometry::splitFrame(f, plane.data(), p)) return kFailed;
  return fullCircle(f, model, p.u(), p.v(), centre, radius, circle);
}

// A new element marked temporary.
int mark(Frame& f, const Model& model, Element e) {
  const std::int32_t flag = kMarked;
  return giitns(model, e, flag, f.status);
}

// The circle through the two ends of arc `curve` and a point between them; the three points are
// made temporary, marked and held in `points`. A step that fails is forgiven and leaves `circle`
// 0; 1 only when a list of gsoomp is not released.
int threePointCircle(Frame& f, const Model& model, Element curve, std::array<Element, 3>& points,
                     Element& circle) {
  circle = 0;
  const auto forgiven = [&] {
    f.forgive();
    return kGoOn;
  };
  Element& end1 = points[0];
  Element& end2 = points[1];
  Element& middle = points[2];
  if (gictem(f.status)) return forgiven();
  const bool ends = gsoicl(model, curve, end1, end2, f.status) != kGoOn;
  f.holdTemporary(model, end1);
  f.holdTemporary(model, end2);
  if (ends || mark(f, model, end1) || mark(f, model, end2)) return forgiven();

  if (gictem(f.status)) return forgiven();
  const std::int32_t none = 0, first = kFirstOnCurve;
  const double at = 0.0;
  std::int32_t work1 = 0, work2 = 0;
  Handle between = 0, other = 0;
  bool failed = gsoomp(model, curve, none, end1, end2, at, first, work1, work2, between, other,
                       f.status) != kGoOn;
  f.holdStack(between);
  f.holdStack(other);
  Items<Element> ids(between);
  if (!failed) failed = ids.receive(f.status) || ids.read(1, middle, f.status);
  f.holdTemporary(model, middle);
  if (failed) f.forgive();
  // The lists go whatever the step gave; a list not released is the routine's failure.
  if (f.release(between) || f.release(other)) return kFailed;
  if (failed) return kGoOn;
  if (mark(f, model, middle)) return forgiven();

  if (gictem(f.status)) return forgiven();
  const std::int32_t mode = kThroughThree;
  const bool refused = gcwci3(model, end1, middle, end2, mode, circle, f.status) != kGoOn;
  f.holdTemporary(model, circle);
  if (!refused) return kGoOn;
  // A circle made all the same is not the one wanted.
  f.forgive();
  return f.releaseTemporary(circle);
}

// The element that stands for reference `element`: under a size tolerance a temporary plane for
// a planar reference, a full circle for a circular one, else the element it names or keeps;
// under another tolerance that element. `made` says the element was made for the call (and is
// held).
int referenceDisplay(Frame& f, const Model& model, Element element, Element tolerance,
                     std::int32_t typeKnown, Element& shown, bool& made) {
  std::int32_t toleranceType = kTypeSize;
  if (typeKnown == 0) {
    Element owner = 0;
    std::int32_t subtype = 0, nInt = 0, nReal = 0, nStr = 0;
    if (gt3rtl(model, tolerance, owner, toleranceType, subtype, nInt, nReal, nStr, f.status))
      return kFailed;
  }
  FeatureRecord r;
  std::int32_t kind = 0, subKind = 0;
  if (toleranceType == kTypeSize) {
    const std::int32_t zero = 0;
    const double none = 0.0;
    std::int32_t word9 = 0, word10 = 0;
    if (gt3xbm(model, element, zero, zero, none, r.data(), kind, subKind, word9, word10, f.status))
      return kFailed;
  }
  if (toleranceType == kTypeSize && kind == geometric::kPlane) {
    ViewAxisFrame plane;
    const std::int32_t mode = kPerpendicular;
    if (t3gxpvp(model, r.data(), mode, plane.data(), f.status)) return kFailed;
    // Through the reference's own point.
    const Triple at = r.planePoint();
    for (std::size_t i = 0; i < at.size(); ++i) plane.values[3 * i] = at[i];
    if (gictem(f.status)) return kFailed;
    const bool failed = giwpln(model, plane.data(), shown, f.status) != kGoOn;
    f.holdTemporary(model, shown);
    made = true;
    return failed ? kFailed : mark(f, model, shown);
  }

  Element under = 0;
  std::int32_t existing = 0;
  if (gictem(f.status)) return kFailed;
  const bool failed = gscted(model, element, under, existing, f.status) != kGoOn;
  if (existing == 0) f.holdTemporary(model, under);
  if (failed) return kFailed;
  if (toleranceType == kTypeSize) {
    std::int32_t hostType = 0, subtype = 0, temporary = 0;
    if (girtps(model, under, hostType, subtype, temporary, f.status)) return kFailed;
    if (arcOrCircle(hostType) && subKind == subkind::kCircle) {
      if (existing == 0 && f.releaseTemporary(under)) return kFailed;
      const Triple centre = r.centre();
      made = true;
      if (circleAcross(f, model, r.data(), centre.data(), r.radius(), shown)) return kFailed;
      return mark(f, model, shown);
    }
  }
  shown = under;
  made = existing == 0;
  return made ? mark(f, model, shown) : kGoOn;
}

}  // namespace

int t3gwtci(const std::int32_t& model, const std::int32_t& feature, const double* viewFrame,
            std::int32_t& supportKind, std::int32_t& circle, std::int32_t& err) {
  Frame f(spec("t3gwtci"), err);
  circle = 0;
  std::int32_t kind = 0, word1 = 0, word2 = 0, word3 = 0;
  Triple g1{}, g2{}, g3{};
  if (gt3xeg(model, feature, kind, word1, word2, word3, g1.data(), g2.data(), g3.data(), f.status))
    return f.fail();
  geometry::FrameParts view;
  if (geometry::splitFrame(f, viewFrame, view)) return f.fail();

  Triple centre{};
  geometry::FrameParts across;  // the plane across the axis
  const double* u = view.u();
  const double* v = view.v();
  bool turned = false;
  switch (kind) {
    case kAxisGeometry: {
      // The foot of the view's origin on the axis.
      Triple w{};
      for (std::size_t i = 0; i < w.size(); ++i) w[i] = view.origin[i] - g1[i];
      const std::int32_t n = kDimension;
      double t = 0.0;
      if (ynvpvv(n, g2.data(), w.data(), t, f.status)) return f.fail();
      for (std::size_t i = 0; i < centre.size(); ++i) centre[i] = g1[i] + t * g2[i];
      if (supportKind == kAxialOblique) {
        ViewAxisFrame plane;
        const std::int32_t mode = kPerpendicular;
        if (t3gxpvp(model, g2.data(), mode, plane.data(), f.status)) return f.fail();
        if (ynqpcm(plane.data(), across.origin.data(), across.axes.data(), f.status))
          return f.fail();
        u = across.u();
        v = across.v();
        turned = true;
      }
      break;
    }
    case kPointGeometry: centre = g1; break;
    default: return f.raise(code::kInternal);
  }

  const std::int32_t mode = kSizeMode, none = 0;
  std::int32_t sign = 0;
  std::array<double, 2> sizes{};
  if (t3gxdim(model, mode, &feature, none, none, sign, sizes.data(), f.status)) return f.fail();
  if (fullCircle(f, model, u, v, centre.data(), sizes[0] / 2.0, circle)) return f.fail();
  f.handOverTemporary(circle);
  if (mark(f, model, circle)) return f.fail();
  if (turned) supportKind = kAxialAcross;
  return f.done();
}

int t3gwtc2(const std::int32_t& model, const std::int32_t& curve, std::int32_t& outKind,
            std::int32_t& element, std::int32_t& err) {
  Frame f(spec("t3gwtc2"), err);
  outKind = 0;
  element = 0;
  f.zeroOnError(outKind);
  std::int32_t hostType = 0, subtype = 0, temporary = 0;
  if (girtps(model, curve, hostType, subtype, temporary, f.status)) return f.fail();
  if (hostType != type::kCurve && hostType != type::kCurve24) return f.done();
  std::int32_t kind1 = 0, kind2 = 0;
  CurveData data;
  if (t3gxcvt(model, curve, kind1, kind2, data.data(), f.status)) return f.fail();

  Element made = 0;
  std::int32_t madeKind = 0;
  if (kind2 == kCircularCurve) {
    std::array<Element, 3> points{};
    if (threePointCircle(f, model, curve, points, made)) return f.fail();
    if (made == 0) {
      const Triple centre = tripleAt(data, 4);
      if (circleAcross(f, model, data.data(), centre.data(), data.value(7), made)) return f.fail();
    }
    // The points served their turn; an arc's two ends may be one point.
    if (points[1] == points[0]) points[1] = 0;
    for (Element& p : points)
      if (f.releaseTemporary(p)) return f.fail();
    madeKind = kMadeCircle;
  } else if (kind2 == kStraightCurve) {
    // The line runs the way the curve is long: a negative length turns its direction.
    const double s = data.value(7) < 0.0 ? -1.0 : 1.0;
    LineRecord line;
    line.value(1) = 0.0;
    line.value(2) = s * data.value(7);
    const Triple d = tripleAt(data, 1);
    setTriple(line, 3, {s * d[0], s * d[1], s * d[2]});
    setTriple(line, 6, tripleAt(data, 4));
    if (gictem(f.status)) return f.fail();
    const bool failed = giwln(model, line.data(), made, f.status) != kGoOn;
    f.holdTemporary(model, made);
    if (failed) return f.fail();
    madeKind = kMadeLine;
  }
  element = made;
  f.handOverTemporary(element);
  outKind = madeKind;
  return f.done();
}

int t3gxtel(const std::int32_t& model, const std::int32_t& element, const std::int32_t& tolerance,
            const std::int32_t& typeKnown, std::int32_t& displayElement, std::int32_t& err) {
  Frame f(spec("t3gxtel"), err);
  displayElement = 0;
  std::int32_t hostType = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, hostType, subtype, temporary, f.status)) return f.fail();
  Element shown = 0;
  bool made = false;
  if (hostType == type::kReference) {
    if (referenceDisplay(f, model, element, tolerance, typeKnown, shown, made)) return f.fail();
  } else if (arcOrCircle(hostType)) {
    FeatureRecord r;
    const std::int32_t zero = 0;
    const double none = 0.0;
    std::int32_t kind = 0, subKind = 0, word9 = 0, word10 = 0;
    if (gt3xbm(model, element, zero, zero, none, r.data(), kind, subKind, word9, word10, f.status))
      return f.fail();
    if (subKind == subkind::kCircle) {
      const Triple centre = r.centre();
      made = true;
      if (circleAcross(f, model, r.data(), centre.data(), r.radius(), shown) ||
          mark(f, model, shown))
        return f.fail();
    } else {
      shown = element;  // the caller's own element
    }
  }
  displayElement = shown;
  if (made) f.handOverTemporary(displayElement);
  return f.done();
}

}  // namespace gdt
