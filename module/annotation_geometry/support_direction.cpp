// Support direction and angle vertex: the direction one or two supports give (t3gxdir), and the
// lines, vertex and arm points of an angle between two supports in the annotation plane
// (t3gxpta).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/codes.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kPlaneDimension = 2;  // ynxxhh: two lines in 2D
constexpr std::int32_t kUnitMode = 2;        // yntrnr: the vector made unit
constexpr std::int32_t kPerpendicular = 1;   // t3gxpvp: the plane across the direction
constexpr std::int32_t kOneLine = 1;         // ynjott: one line, in a frame of two axes
constexpr std::int32_t kTwoAxes = 2;
constexpr std::int32_t kMarked = 1;  // gt3xbm's ninth word of a marked surface of revolution

// A pair of GeometricKinds that gives no direction.
constexpr Code kNoDirection = code::kNotTolerancing;  // 18107

// A carrier line: its direction, then a point of it.
struct Line : Values<6> {
  [[nodiscard]] Triple direction() const { return tripleAt(*this, 1); }
  [[nodiscard]] Triple point() const { return tripleAt(*this, 4); }
};
// A carrier plane: its normal n, then the offset d of n . x + d = 0.
struct Plane : Values<4> {
  [[nodiscard]] Triple normal() const { return tripleAt(*this, 1); }
};

// One support as the sibling gives it: its kind and feature record (gt3xbm), its carriers
// (t3gxeg1).
struct Support {
  std::int32_t kind = geometric::kNone;
  FeatureRecord record;
  std::int32_t subKind = 0, word9 = 0;
  std::array<std::int32_t, 3> presence{};  // a carrier plane, a carrier line, unread
  Plane plane;
  Line line;
  Triple point{};

  [[nodiscard]] bool hasPlane() const { return presence[0] == 1; }
  [[nodiscard]] bool hasLine() const { return presence[1] == 1; }
};

int readSupport(Frame& f, const Model& model, Element e, Support& s) {
  const std::int32_t zero = 0;
  const double none = 0.0;
  std::int32_t word10 = 0;
  if (gt3xbm(model, e, zero, zero, none, s.record.data(), s.kind, s.subKind, s.word9, word10,
             f.status))
    return kFailed;
  return t3gxeg1(model, s.kind, s.record.data(), s.subKind, s.presence.data(), s.plane.data(),
                 s.line.data(), s.point.data(), f.status);
}

[[nodiscard]] double dot(const Triple& a, const Triple& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
[[nodiscard]] Triple minus(const Triple& a, const Triple& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
[[nodiscard]] Triple along(const Triple& p, double u, const Triple& d) {
  return {p[0] + u * d[0], p[1] + u * d[1], p[2] + u * d[2]};
}

int cross(Frame& f, const Triple& u, const Triple& v, Triple& out) {
  const std::int32_t n = kDimension;
  return ynvvvv(n, u.data(), v.data(), out.data(), f.status);
}
int makeUnit(Frame& f, Triple& v) {
  const std::int32_t n = kDimension;
  double length = 0.0;
  return ynvuvv(n, v.data(), v.data(), length, f.status);
}
// unit(u x v).
int unitCross(Frame& f, const Triple& u, const Triple& v, Triple& out) {
  if (cross(f, u, v, out)) return kFailed;
  return makeUnit(f, out);
}

bool linear(std::int32_t kind) {
  return kind == geometric::kLine || kind == geometric::kRevolution;
}

// A surface of revolution taken as the plane across its axis through its point.
void turnIntoPlane(Support& s) {
  const Triple d = s.line.direction();
  setTriple(s.plane, 1, d);
  s.plane.value(4) = -dot(d, s.line.point());
  s.kind = geometric::kPlane;
  s.presence = {1, 0, 0};
}

// Surfaces of revolution become planes: the one when there is one; both when both are marked and
// their points lie more than t1 apart along the second axis. Otherwise they stay axes.
void revolutionsIntoPlanes(std::array<Support, 2>& s, double t1) {
  const bool first = s[0].kind == geometric::kRevolution;
  const bool second = s[1].kind == geometric::kRevolution;
  if (first != second) {
    turnIntoPlane(first ? s[0] : s[1]);
    return;
  }
  if (!first || s[0].word9 != kMarked || s[1].word9 != kMarked) return;
  const double height = std::abs(dot(minus(s[0].point, s[1].point), s[1].line.direction()));
  if (height <= t1) return;
  turnIntoPlane(s[0]);
  turnIntoPlane(s[1]);
}

// Whether two kinds ordered k1 <= k2 give a direction: a point with a point, a plane or a line;
// a plane with a plane or a line; a line with a line (a surface of revolution counts as a line).
bool hasDirection(std::int32_t k1, std::int32_t k2) {
  if (k1 == geometric::kPoint)
    return k2 == geometric::kPoint || k2 == geometric::kPlane || linear(k2);
  if (k1 == geometric::kPlane) return k2 == geometric::kPlane || linear(k2);
  return linear(k1) && linear(k2);
}

// The direction of two supports ordered by kind (k1 <= k2) whose kinds give one.
int pairDirection(Frame& f, const std::array<Support, 2>& s, bool inPlane, double t2, Triple& d) {
  const Support &a = s[0], &b = s[1];
  const std::int32_t k1 = a.kind, k2 = b.kind;
  if (k1 == geometric::kPoint && k2 == geometric::kPoint) {
    Triple v = minus(a.point, b.point);
    const std::int32_t n = kDimension, mode = kUnitMode;
    double length = 0.0;
    if (yntrnr(n, v.data(), mode, v.data(), length, f.status)) return kFailed;
    d = v;
    return kGoOn;
  }
  if (k1 == geometric::kPoint && k2 == geometric::kPlane) {
    d = b.plane.normal();
    return kGoOn;
  }
  if (k1 == geometric::kPoint && linear(k2)) {
    // The perpendicular from line 2 towards the point.
    const Triple dir = b.line.direction();
    Triple w{};
    if (unitCross(f, dir, minus(b.line.point(), a.point), w)) return kFailed;
    return cross(f, dir, w, d);
  }
  if (k1 == geometric::kPlane && (k2 == geometric::kPlane || linear(k2))) {
    if (!inPlane) {
      d = a.plane.normal();
      return kGoOn;
    }
    if (k2 == geometric::kPlane) return unitCross(f, a.plane.normal(), b.plane.normal(), d);
    Triple r{};
    const std::int32_t n = kDimension;
    if (ynjovh(n, a.plane.data(), b.line.data(), r.data(), f.status)) return kFailed;
    return unitCross(f, a.plane.normal(), r, d);
  }
  // Two lines. Parallel ones (4717) come with defined values, used as they are.
  const std::int32_t n = kDimension;
  double sq = 0.0, u1 = 0.0, u2 = 0.0;
  const bool failed = ynoali(n, a.line.data(), b.line.data(), sq, u1, u2, f.status) != kGoOn;
  if (f.status == host_code::kNoUniqueAnswer) f.forgive();
  else if (failed || f.status != 0) return kFailed;
  // Lines that meet within t2: the normal of their plane.
  if (sq < t2 * t2) return unitCross(f, a.line.direction(), b.line.direction(), d);
  // Otherwise their common perpendicular, from line 2 towards line 1.
  d = minus(along(a.line.point(), u1, a.line.direction()),
            along(b.line.point(), u2, b.line.direction()));
  return makeUnit(f, d);
}

// t3gxpta: the orientation word and the sign of the second arm, by the quarter of the angle
// from the first line to the second and by side (1, 2, 3, any other). A limit belongs to the
// quarter below it.
constexpr std::array<double, 3> kQuarterLimits{1.5707963267948966, 3.141592653589793,
                                               4.71238898038469};
struct Arms {
  std::int32_t orientation;
  double sign;  // of the second arm
};
constexpr std::int32_t kSides = 4;
constexpr std::array<std::array<Arms, kSides>, 4> kArms{{
    {{{2, +1}, {1, -1}, {2, -1}, {1, +1}}},
    {{{1, -1}, {2, +1}, {1, +1}, {2, -1}}},
    {{{2, -1}, {1, +1}, {2, +1}, {1, -1}}},
    {{{1, +1}, {2, -1}, {1, -1}, {2, +1}}},
}};

Arms armsOf(double theta, std::int32_t side) {
  const auto quarter =
      static_cast<std::size_t>(std::find_if(kQuarterLimits.begin(), kQuarterLimits.end(),
                                            [&](double limit) { return theta <= limit; }) -
                               kQuarterLimits.begin());
  const auto column = side >= 1 && side < kSides ? static_cast<std::size_t>(side - 1)
                                                 : static_cast<std::size_t>(kSides - 1);
  return kArms[quarter][column];
}

// A support's line in the annotation plane `a` (written to `out`) and in 2D (`point2d`,
// `direction2d`): a carrier plane cut by the annotation plane, else its carrier line. `carried`
// false, with nothing written, for a support with neither.
int lineInPlane(Frame& f, const Model& model, Element e, const geometry::FrameParts& a, double* out,
                std::array<double, 2>& point2d, std::array<double, 2>& direction2d, bool& carried) {
  Support s;
  carried = false;
  if (readSupport(f, model, e, s)) return kFailed;
  Line line = s.line;
  if (s.hasPlane()) {
    ViewAxisFrame own;
    const std::int32_t mode = kPerpendicular;
    if (t3gxpvp(model, s.record.data(), mode, own.data(), f.status)) return kFailed;
    geometry::FrameParts p;
    if (geometry::splitFrame(f, own.data(), p)) return kFailed;
    const Triple through = s.record.planePoint();
    const std::int32_t n = kDimension;
    Triple point{}, direction{};
    if (ynxxhh(n, a.origin.data(), a.axes.data(), through.data(), p.axes.data(), point.data(),
               direction.data(), f.status))
      return kFailed;
    setTriple(line, 1, direction);
    setTriple(line, 4, point);
  } else if (!s.hasLine()) {
    return kGoOn;
  }
  carried = true;
  std::copy(line.values.begin(), line.values.end(), out);
  const std::int32_t n = kDimension, lines = kOneLine, axes = kTwoAxes;
  const Triple point = line.point(), direction = line.direction();
  return ynjott(n, lines, axes, point.data(), direction.data(), a.origin.data(), a.axes.data(),
                point2d.data(), direction2d.data(), f.status);
}

// The model point of view coordinates (x, y) in the frame.
void modelPoint(const geometry::FrameParts& a, double x, double y, double* out) {
  for (std::size_t i = 0; i < 3; ++i) out[i] = a.origin[i] + x * a.u()[i] + y * a.v()[i];
}

}  // namespace

int t3gxdir(const std::int32_t& model, const std::int32_t& n, const std::int32_t* supports,
            const std::int32_t& planeRule, double* direction, std::int32_t& err) {
  Frame f(spec("t3gxdir"), err);
  const bool one = n == 1;
  const bool inPlane = planeRule != 0;
  const std::array<Element, 2> e{supports[0], one ? 0 : supports[1]};
  std::fill_n(direction, kDimension, 0.0);
  std::array<Support, 2> s;
  if (readSupport(f, model, e[0], s[0])) return f.fail();
  Triple d{};
  if (one) {
    const std::int32_t k = s[0].kind;
    if (k == geometric::kPoint || k == geometric::kPointOther) d = {1.0, 0.0, 0.0};
    else if (k == geometric::kPlane) d = s[0].plane.normal();
    else d = s[0].line.direction();
    std::copy(d.begin(), d.end(), direction);
    return f.done();
  }
  if (readSupport(f, model, e[1], s[1])) return f.fail();
  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(model, t1, t2, t3, t4, t5, f.status)) return f.fail();
  revolutionsIntoPlanes(s, t1);
  if (s[1].kind < s[0].kind) std::swap(s[0], s[1]);
  if (!hasDirection(s[0].kind, s[1].kind)) return f.raise(kNoDirection);
  if (pairDirection(f, s, inPlane, t2, d)) return f.fail();
  std::copy(d.begin(), d.end(), direction);
  return f.done();
}

int t3gxpta(const std::int32_t& model, const std::int32_t* supports, const double* frame,
            const std::int32_t& side, std::int32_t& orientation, double* armPoint1,
            double* armPoint2, double* line1, double* line2, std::int32_t& err) {
  Frame f(spec("t3gxpta"), err);
  const std::array<Element, 2> e{supports[0], supports[1]};
  const std::int32_t sideIn = side;
  orientation = 0;
  std::fill_n(armPoint1, kDimension, 0.0);
  std::fill_n(armPoint2, kDimension, 0.0);
  geometry::FrameParts a;
  if (geometry::splitFrame(f, frame, a)) return f.fail();

  const std::array<double*, 2> lines{line1, line2};
  std::array<std::array<double, 2>, 2> point2d{}, direction2d{};
  for (std::size_t i = 0; i < 2; ++i) {
    bool carried = false;
    if (lineInPlane(f, model, e[i], a, lines[i], point2d[i], direction2d[i], carried))
      return f.fail();
    if (!carried) return f.raise(code::kInternal);
  }

  const std::int32_t n = kPlaneDimension;
  std::array<double, 2> vertex{};
  std::array<double, kDimension> scratch{};
  if (ynxxhh(n, point2d[0].data(), direction2d[0].data(), point2d[1].data(), direction2d[1].data(),
             vertex.data(), scratch.data(), f.status))
    return f.fail();
  const Triple first{direction2d[0][0], direction2d[0][1], 0.0};
  const Triple second{direction2d[1][0], direction2d[1][1], 0.0};
  const Triple normal{0.0, 0.0, 1.0};
  double theta = 0.0;
  if (ynvivv(first.data(), second.data(), normal.data(), theta, f.status)) return f.fail();

  const Arms arms = armsOf(theta, sideIn);
  modelPoint(a, vertex[0] + first[0], vertex[1] + first[1], armPoint1);
  modelPoint(a, vertex[0] + arms.sign * second[0], vertex[1] + arms.sign * second[1], armPoint2);
  orientation = arms.orientation;
  return f.done();
}

}  // namespace gdt
