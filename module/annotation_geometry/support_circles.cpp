// Support circles, lines and display elements: the section circle of an axial feature in a view
// (t3gwtci), a curve completed into a full circle or an oriented line (t3gwtc2), and the element
// that stands for a toleranced element on display (t3gxtel).
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/temporary_elements.hpp"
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
constexpr std::int32_t kSizeMode = 1;       // t3gxdim: the sizes of one element
constexpr std::int32_t kDimension = 3;

// The data of a curve as t3gxcvt gives it: 1..3 a direction or normal, 4..6 a point or centre,
// 7 a signed length or a radius.
using CurveData = Values<7>;

// A host type the display element reads as an arc or circle: an arc or straight segment (3,
// told apart by the sub-kind of its record) or a circle (20).
[[nodiscard]] bool arcOrCircle(std::int32_t hostType) {
  return hostType == type::kCurve || hostType == type::kCurve20;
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
    // Through the reference's own point.
    made = true;
    return temporaries::planeThrough(f, model, r, shown);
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
      if (temporaries::circleAcross(f, model, r.data(), centre.data(), r.radius(), shown))
        return kFailed;
      return temporaries::mark(f, model, shown);
    }
  }
  shown = under;
  made = existing == 0;
  return made ? temporaries::mark(f, model, shown) : kGoOn;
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
  if (temporaries::fullCircle(f, model, u, v, centre.data(), sizes[0] / 2.0, circle))
    return f.fail();
  f.handOverTemporary(circle);
  if (temporaries::mark(f, model, circle)) return f.fail();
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
    if (temporaries::arcCircle(f, model, curve, data.data(), made)) return f.fail();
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
      if (temporaries::circleAcross(f, model, r.data(), centre.data(), r.radius(), shown) ||
          temporaries::mark(f, model, shown))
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
