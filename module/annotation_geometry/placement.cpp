// 2D placement of annotations (t3gxpgd, exported): the default position of a new frame
// annotation in its annotation plane, beside an annotation of a chain already placed or at a
// step from its support, with an anchor point, a placement length and two placement codes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "annotation_geometry/extent_boxes.hpp"
#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/frame_split.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt {

namespace {

using extent::ExtentBox;
using extent::Point2;
using frame::Frame;
using frame::spec;

constexpr std::int32_t kPlaneDimension = 2;
constexpr std::int32_t kSpaceDimension = 3;
constexpr std::int32_t kViewOfElement = 1;  // gytudb's mode
constexpr std::int32_t kMainSubtype = 1;    // host subtype of a main annotation
constexpr std::int32_t kReducedGap = 2;     // "SRFLBE": half "UGEHAU" comes off the gap
constexpr double kStepMillimetres = 20.0;
constexpr std::int32_t kDatumTargetText = 5;  // FrameTextKind that steps over nothing
constexpr std::int32_t kParallel = 1;         // ynvovv: parallel within the angle
constexpr double kAlongViewAngle = std::numbers::pi / 5;
constexpr double kRightAngle = std::numbers::pi / 2;
constexpr double kHalfRightAngle = std::numbers::pi / 4;

// Sub-kinds (value 10) that change the stacked placement: kind 7's base is values 4..6, kind 6
// adds no radius.
constexpr std::int32_t kBaseAtCentre = 21;
constexpr std::int32_t kNoRadius = 5;

// The sides of a dimension the new annotation goes beyond.
constexpr std::int32_t kBeyondP2 = 1;
constexpr std::int32_t kBeyondP1 = 2;

// Placement codes: stacked, beside a box corner, a datum below a main annotation, along a
// dimension.
struct Codes {
  std::int32_t first = 0, second = 0;
};
constexpr Codes kBesideCorner{1, 0};
constexpr Codes kDatumBelow{4, 8};
constexpr Codes kAlongDimension{2, 7};

// What the routine hands back, written to the caller's outputs only on the normal exit.
struct Placement {
  double length = 0.0;
  Point2 position{};
  Triple anchor{};
  Codes codes;
};

// The annotation plane as the caller gives it: its axes U then V, and its origin.
struct Plane {
  const double* axes;
  const double* origin;

  [[nodiscard]] Triple u() const { return {axes[0], axes[1], axes[2]}; }
  [[nodiscard]] Triple v() const { return {axes[3], axes[4], axes[5]}; }
};

// p + s.d in model coordinates.
Triple moved(const Triple& p, double s, const Triple& d) {
  return {p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]};
}

// The angle between u and v, folded into [0, pi/2] (pi minus it when it exceeds pi/2), and
// whether it exceeded pi/2.
int foldedAngle(Frame& f, const Triple& u, const Triple& v, double& angle, bool& obtuse) {
  if (ynvrvv(kSpaceDimension, u.data(), v.data(), angle, f.status)) return kFailed;
  obtuse = angle > kRightAngle;
  if (obtuse) angle = std::numbers::pi - angle;
  return kGoOn;
}

// The (u, v) of model point x in the annotation plane.
int inPlane(Frame& f, const Triple& x, const Plane& plane, Point2& position) {
  double distance = 0.0;
  return ynoaot(kSpaceDimension, kPlaneDimension, x.data(), plane.origin, plane.axes, distance,
                position.data(), f.status);
}

// --- chained placement -------------------------------------------------------------------------

// A datum-family tolerance beside a main annotation: 2 "IAFHAU" below the middle of c1-c4.
int datumBelow(Frame& f, const Model& model, const ExtentBox& box, Point2& p) {
  const Point2 c1 = box.corner(1), c4 = box.corner(4);
  p = {(c1[0] + c4[0]) / 2, (c1[1] + c4[1]) / 2};
  const Point2 down = box.edge(2, 1);
  Point2 d{};
  double length = 0.0;
  if (ynvuvv(kPlaneDimension, down.data(), d.data(), length, f.status)) return kFailed;
  std::array<double, 1> iafhau{};
  if (drafting::read(model, drafting::param::kIafhau, iafhau, f.status)) return kFailed;
  p = extent::moved(p, 2 * iafhau[0], d);
  return kGoOn;
}

// Along dimension-like annotation e: beyond the end p1 or p2 farther from the box, at the box's
// overhang past that end plus 2 "IAFHAU" per side number. The anchor is that end, in e's view.
int alongDimension(Frame& f, const Model& model, Element e, const ExtentBox& box, Point2& p,
                   Triple& anchor) {
  std::array<std::int32_t, 3> words{};
  std::array<double, 12> points{};  // p1 to p6
  if (gyrpdi(model, e, words.data(), points.data(), f.status)) return kFailed;
  const Point2 p1{points[0], points[1]}, p2{points[2], points[3]};
  const Point2 line = extent::minus(p2, p1);
  Point2 u{};
  double length = 0.0;
  if (ynvuvv(kPlaneDimension, line.data(), u.data(), length, f.status)) return kFailed;
  const Point2 toC4 = extent::minus(box.corner(4), p1), toC1 = extent::minus(box.corner(1), p1);
  double a = 0.0, b = 0.0;  // c4 and c1 along the line from p1
  if (ynvpvv(kPlaneDimension, toC4.data(), u.data(), a, f.status)) return kFailed;
  if (ynvpvv(kPlaneDimension, toC1.data(), u.data(), b, f.status)) return kFailed;
  Point2 end = p2;
  double gap = std::max({a - length, b - length, 0.0});
  std::int32_t side = kBeyondP2;
  if (std::abs(b - length) + std::abs(a - length) < std::abs(b) + std::abs(a)) {
    // The box lies nearer p2.
    end = p1;
    u = {-u[0], -u[1]};
    gap = std::max({-a, -b, 0.0});
    side = kBeyondP1;
  }
  anchor = {end[0], end[1], 0.0};
  std::array<double, 1> iafhau{};
  if (drafting::read(model, drafting::param::kIafhau, iafhau, f.status)) return kFailed;
  p = extent::moved(end, gap + std::abs(2 * side * iafhau[0]), u);
  return kGoOn;
}

// Beside the corner: twice the gap "SPLCLB" (less half "UGEHAU" under "SRFLBE" 2) down c2-c1.
int besideCorner(Frame& f, const Model& model, const ExtentBox& box, Point2& p) {
  std::array<double, 1> gap{}, ugehau{};
  std::array<std::int32_t, 1> srflbe{};
  if (drafting::read(model, drafting::param::kSplclb, gap, f.status)) return kFailed;
  if (drafting::read(model, drafting::param::kSrflbe, srflbe, f.status)) return kFailed;
  if (srflbe[0] == kReducedGap) {
    if (drafting::read(model, drafting::param::kUgehau, ugehau, f.status)) return kFailed;
    gap[0] -= ugehau[0] / 2;
  }
  const Point2 down = box.edge(2, 1);
  Point2 d{};
  double length = 0.0;
  if (ynvuvv(kPlaneDimension, down.data(), d.data(), length, f.status)) return kFailed;
  p = extent::moved(p, 2 * gap[0], d);
  return kGoOn;
}

// P, in the view coordinates of e, carried into the annotation plane; when the plane's first
// axis gives no unit vector, P stays in e's view coordinates and that is no failure.
int fromView(Frame& f, const Model& model, Element e, const Point2& p, const Plane& plane,
             Point2& position) {
  Triple unitU{};
  double length = 0.0;
  if (ynvuvv(kSpaceDimension, plane.axes, unitU.data(), length, f.status)) {
    f.forgive();
    position = p;
    return kGoOn;
  }
  ViewAxisFrame view;
  std::int32_t word1 = 0, word2 = 0;
  if (gytudb(model, e, kViewOfElement, word1, word2, view.data(), f.status)) return kFailed;
  geometry::FrameParts parts;
  if (ynqpcm(view.data(), parts.origin.data(), parts.axes.data(), f.status)) return kFailed;
  Triple x = parts.origin;
  for (std::size_t i = 0; i < x.size(); ++i) x[i] += p[0] * parts.u()[i] + p[1] * parts.v()[i];
  return inPlane(f, x, plane, position);
}

// Beside the reference annotation of the chain: item 1 at its corner c2 for the first
// annotation, else the one before at its corner c1.
int chained(Frame& f, const Model& model, Handle stack, std::int32_t index, std::int32_t type,
            const Plane& plane, Placement& out) {
  Handle list = stack;
  Items<Element> annotations(list);
  std::int32_t count = 0;
  if (annotations.receive(f.status, count)) return kFailed;
  const bool first = index == 1;
  const std::int32_t item = first ? 1 : index - 1;
  if (index < 1 || item > count) {
    (void)f.raise(code::kBadArgument);
    return kFailed;  // the caller's fail() gives the exit's status again
  }
  Element e = 0;
  if (annotations.read(item, e, f.status)) return kFailed;
  ExtentBox box;
  if (gt3enc(model, e, box.data(), f.status)) return kFailed;
  Point2 p = box.corner(first ? 2 : 1);
  std::int32_t hostType = 0, subtype = 0, temporary = 0;
  if (girtps(model, e, hostType, subtype, temporary, f.status)) return kFailed;
  out.codes = kBesideCorner;
  const bool datum = type == kTypeDatum;
  if (subtype == kMainSubtype) {
    if (datum) {
      if (datumBelow(f, model, box, p)) return kFailed;
      out.codes = kDatumBelow;
    }
  } else if (datum) {
    if (alongDimension(f, model, e, box, p, out.anchor)) return kFailed;
    out.codes = kAlongDimension;
  } else if (besideCorner(f, model, box, p)) {
    return kFailed;
  }
  return fromView(f, model, e, p, plane, out.position);
}

// --- stacked placement -------------------------------------------------------------------------

// E, the element's other tolerance annotations to step over: its records less its size
// tolerances and itself, its datum-family records counted once, the owner's records added for a
// type-4 tolerance; none for a datum target's text, never fewer than none.
int stepsOver(Frame& f, const Model& model, std::int32_t frameTextKind, Element owner,
              Element element, std::int32_t type, std::int32_t& steps) {
  steps = 0;
  if (frameTextKind == kDatumTargetText) return kGoOn;
  OwnerCounters c;
  if (t3grad1(model, element, c.classWord, c.relation, c.counts.data(), f.status)) return kFailed;
  std::int32_t n = c.counts[0] - c.counts[kTypeSize] - 1;
  if (c.counts[kTypeDatum] >= 2) n = n - c.counts[kTypeDatum] + 1;
  if (type == kTypeLocation) {
    OwnerCounters o;
    if (t3grad1(model, owner, o.classWord, o.relation, o.counts.data(), f.status)) return kFailed;
    n += o.counts[0];
  }
  steps = std::max(n, 0);
  return kGoOn;
}

// The half-size D that puts an axial support's anchor on its middle.
double halfSize(std::int32_t kind, const FeatureRecord& g) {
  const std::int32_t sub = g.subKind();
  if (kind == geometric::kLine) return g.value(8) / 2;
  if (kind == geometric::kLineOther) return g.value(7) / 2;
  if (kind == geometric::kRevolution && sub == subkind::kCone) return (g.value(8) + g.value(9)) / 2;
  if (kind == geometric::kRevolution && sub == subkind::kSphere) return g.value(7) / 2;
  return 0.0;
}

// A line, an axis or a surface of revolution (any kind but a plane or a point): off the anchor
// on its middle by the placement length, along U when the axis looks along the view, else
// across the axis in the view, and E steps along the plane axis nearer the support's.
int axial(Frame& f, std::int32_t kind, const FeatureRecord& g, std::int32_t pointedSetAnswer,
          double s, double steps, const Plane& plane, Placement& out, Triple& x) {
  const double r = kind == geometric::kLineOther && g.subKind() != kNoRadius ? g.radius() : 0.0;
  out.length = s + r;
  const Triple dir = g.direction(), u = plane.u(), v = plane.v();
  out.anchor = moved(g.centre(), halfSize(kind, g), dir);
  Triple normal{};
  if (ynvvvv(kSpaceDimension, u.data(), v.data(), normal.data(), f.status)) return kFailed;
  std::int32_t answer = 0;
  if (ynvovv(kSpaceDimension, dir.data(), normal.data(), kAlongViewAngle, answer, f.status))
    return kFailed;
  if (answer == kParallel) {
    x = moved(moved(out.anchor, out.length, u), steps * s, v);
    if (pointedSetAnswer == 0) out.anchor = moved(out.anchor, r, u);
    return kGoOn;
  }
  Triple w{};
  if (ynvvvv(kSpaceDimension, dir.data(), normal.data(), w.data(), f.status)) return kFailed;
  double angle = 0.0;
  bool obtuse = false;
  if (foldedAngle(f, dir, u, angle, obtuse)) return kFailed;
  const Triple a = angle > kHalfRightAngle ? v : u;
  if (foldedAngle(f, a, w, angle, obtuse)) return kFailed;
  const double k = obtuse ? -1.0 : 1.0;
  x = moved(moved(out.anchor, k * out.length, w), steps * s, a);
  if (pointedSetAnswer == 0) out.anchor = moved(out.anchor, k * r, w);
  return kGoOn;
}

// One step s from the support, and E steps sideways, by the support's GeometricKind.
int stacked(Frame& f, const Model& model, std::int32_t frameTextKind, Element owner,
            Element element, std::int32_t kind, const double* geometry,
            std::int32_t pointedSetAnswer, std::int32_t type, const Plane& plane, Placement& out) {
  double unit = 0.0;
  if (giruni(model, unit, f.status)) return kFailed;
  const double s = kStepMillimetres / unit;
  std::int32_t n = 0;
  if (stepsOver(f, model, frameTextKind, owner, element, type, n)) return kFailed;
  const double steps = n;
  FeatureRecord g;
  std::copy_n(geometry, FeatureRecord::kCount, g.data());
  const Triple u = plane.u(), v = plane.v();
  Triple x{};
  switch (kind) {
    case geometric::kPlane: {
      // Behind the plane point against the normal, E steps along the plane axis nearer the
      // normal, on its side against the normal.
      out.length = s;
      double angle = 0.0;
      bool obtuse = false;
      if (foldedAngle(f, g.direction(), u, angle, obtuse)) return kFailed;
      Triple a = u;
      if (angle > kHalfRightAngle) {
        a = v;
        if (foldedAngle(f, g.direction(), v, angle, obtuse)) return kFailed;
      }
      const double h = obtuse ? 1.0 : -1.0;
      out.anchor = g.planePoint();
      x = moved(moved(out.anchor, -s, g.direction()), steps * s * h, a);
      break;
    }
    case geometric::kPoint:
      out.length = s + g.value(4);
      out.anchor = g.direction();
      x = moved(moved(out.anchor, -out.length, u), steps * s, v);
      break;
    case geometric::kPointOther:
      out.length = s;
      out.anchor = g.subKind() == kBaseAtCentre ? g.centre() : g.direction();
      x = moved(moved(out.anchor, -s, u), steps * s, v);
      break;
    default:
      if (axial(f, kind, g, pointedSetAnswer, s, steps, plane, out, x)) return kFailed;
  }
  return inPlane(f, x, plane, out.position);
}

}  // namespace

// T3GXPGD: the default position (u, v) of a new frame annotation in the annotation plane (its
// axes and origin). With a stack of the annotations placed so far, beside the one before the
// index-th (codes (1, 0), (4, 8) for a datum below a main annotation, (2, 7) along a dimension,
// whose end becomes the anchor's first two values); without one, 20 mm from the support whose
// GeometricKind and SupportGeometry are given, stepped sideways past the element's other
// tolerances, with the support point as the anchor and the distance as the placement length
// (codes (0, 0)). Every output is 0 until the normal exit writes it.
int t3gxpgd(const std::int32_t& model, const std::int32_t& stack, const std::int32_t& index,
            const std::int32_t& frameTextKind, const std::int32_t& owner,
            const std::int32_t& element, const std::int32_t& geometricKind,
            const double* supportGeometry, const double* axes, const double* origin,
            const std::int32_t& pointedSetAnswer, const std::int32_t& toleranceType, double& length,
            double* position, double* anchor, std::int32_t& code1, std::int32_t& code2,
            std::int32_t& err) {
  Frame f(spec("t3gxpgd"), err);
  length = 0.0;
  code1 = 0;
  code2 = 0;
  if (position) std::fill_n(position, 2, 0.0);
  if (anchor) std::fill_n(anchor, 3, 0.0);
  if (!position || !anchor || !axes || !origin || (stack == 0 && !supportGeometry) ||
      toleranceType < kTypeDatum || toleranceType > kTypeLabelSet)
    return f.raise(code::kBadArgument);
  const Plane plane{axes, origin};
  Placement out;
  if (stack != 0 ? chained(f, model, stack, index, toleranceType, plane, out)
                 : stacked(f, model, frameTextKind, owner, element, geometricKind, supportGeometry,
                           pointedSetAnswer, toleranceType, plane, out))
    return f.fail();
  length = out.length;
  std::copy(out.position.begin(), out.position.end(), position);
  std::copy(out.anchor.begin(), out.anchor.end(), anchor);
  code1 = out.codes.first;
  code2 = out.codes.second;
  return f.done();
}

}  // namespace gdt
