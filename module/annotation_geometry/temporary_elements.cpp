// The temporary planes and circles that stand for a support.
#include "annotation_geometry/temporary_elements.hpp"

#include <array>
#include <cstdint>

#include "host/frame_split.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt::temporaries {

namespace {

using frame::Frame;

constexpr std::int32_t kMarked = 1;         // giitns: the element is temporary
constexpr std::int32_t kPerpendicular = 1;  // t3gxpvp: a plane perpendicular to the direction
constexpr std::int32_t kThroughThree = 1;   // gcwci3: the full circle through its three points
constexpr std::int32_t kFirstOnCurve = 1;   // gsoomp: the first point between the two
constexpr std::int32_t kCarrier = 2;        // gircpr: the carrier of a face
constexpr std::int32_t kWantsCircle = 26;   // gt3xtp: a face on a cone or a sphere
constexpr double kFullTurn = 360.0;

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
  if (failed) f.forgive();
  // The middle point is held whatever gsoomp answered: a list it made names one.
  Items<Element> ids(between);
  std::int32_t n = 0;
  const bool unread = ids.receive(f.status, n) || (n >= 1 && ids.read(1, middle, f.status));
  f.holdTemporary(model, middle);
  if (unread) f.forgive();
  failed = failed || unread || middle == 0;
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

}  // namespace

int holdIfTemporary(Frame& f, const Model& model, Element e, bool& held) {
  held = false;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
  held = temporary != 0;
  if (held) f.holdTemporary(model, e);
  return kGoOn;
}

int mark(Frame& f, const Model& model, Element e) {
  const std::int32_t flag = kMarked;
  return giitns(model, e, flag, f.status);
}

int newPlane(Frame& f, const Model& model, const ViewAxisFrame& fr, Element& plane) {
  plane = 0;
  if (gictem(f.status)) return kFailed;
  const bool failed = giwpln(model, fr.data(), plane, f.status) != kGoOn;
  f.holdTemporary(model, plane);
  if (failed) return kFailed;
  return mark(f, model, plane);
}

int planeThrough(Frame& f, const Model& model, const FeatureRecord& r, Element& plane) {
  plane = 0;
  ViewAxisFrame fr;
  const std::int32_t mode = kPerpendicular;
  if (t3gxpvp(model, r.data(), mode, fr.data(), f.status)) return kFailed;
  const Triple at = r.planePoint();
  for (std::size_t i = 0; i < at.size(); ++i) fr.values[3 * i] = at[i];
  return newPlane(f, model, fr, plane);
}

int newCircle(Frame& f, const Model& model, const CircleRecord& r, Element& circle) {
  circle = 0;
  if (gictem(f.status)) return kFailed;
  const Triple centre = r.centre(), n = r.normal();
  const double radius = r.radius(), start = r.startAngle(), end = r.endAngle();
  const bool failed =
      giwcir(model, centre.data(), n.data(), radius, start, end, circle, f.status) != kGoOn;
  f.holdTemporary(model, circle);
  if (failed) return kFailed;
  return mark(f, model, circle);
}

int fullCircle(Frame& f, const Model& model, const double* u, const double* v, const double* centre,
               double radius, Element& circle) {
  circle = 0;
  if (gictem(f.status)) return kFailed;
  const double start = 0.0, end = kFullTurn;
  const bool failed = gcwcir(model, u, v, centre, radius, start, end, circle, f.status) != kGoOn;
  f.holdTemporary(model, circle);
  return failed ? kFailed : kGoOn;
}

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

int arcCircle(Frame& f, const Model& model, Element curve, const double* data, Element& circle) {
  std::array<Element, 3> points{};
  if (threePointCircle(f, model, curve, points, circle)) return kFailed;
  if (circle == 0) {
    constexpr std::size_t kCentre = 3, kRadius = 6;  // 0-based positions in `data`
    if (circleAcross(f, model, data, data + kCentre, data[kRadius], circle)) return kFailed;
  }
  // The points served their turn; an arc's two ends may be one point.
  if (points[1] == points[0]) points[1] = 0;
  for (Element& p : points)
    if (f.releaseTemporary(p)) return kFailed;
  return kGoOn;
}

int wantsCircle(Frame& f, const Model& model, Element support, std::int32_t kind,
                std::int32_t subKind, bool& wants) {
  const bool round = kind == geometric::kRevolution;
  wants = kind == geometric::kLineOther || kind == geometric::kPointOther ||
          (round && subKind != subkind::kCylinder && subKind != subkind::kCone &&
           subKind != subkind::kCircle);
  if (wants || (round && subKind == subkind::kCylinder)) return kGoOn;
  Handle list = 0;
  Element carrier = 0;
  const std::int32_t related = kCarrier;
  Items<Element> ids(list);
  std::int32_t n = 0;
  if (records::heldList(f, list, [&] { return gircpr(model, support, related, list, f.status); }) ||
      ids.receive(f.status, n) || (n >= 1 && ids.read(1, carrier, f.status)) || f.release(list)) {
    f.forgive();
    return kGoOn;
  }
  if (carrier == 0) return kGoOn;
  std::int32_t type = 0, answer = 0, work = 0, alternative = 0;
  if (gt3xtp(model, support, carrier, type, answer, work, alternative, f.status)) return kFailed;
  wants = answer == kWantsCircle;
  return kGoOn;
}

}  // namespace gdt::temporaries
