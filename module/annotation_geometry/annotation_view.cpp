// Drafting view of a tolerance annotation: which of several view frames holds the annotation of
// a tolerance, the first that does (gt3xbp) or the nearest to its plane (gt3xbp1).
#include <array>
#include <cmath>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/codes.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using geometry::RecordAt;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kFrameValues = 9;    // girmat: the record of a plane, a ViewAxisFrame
constexpr std::int32_t kRecordValues = 15;  // girmat: the longest record, a circle's
constexpr double kModelTolerance = -1.0;    // asrcbe1: the model's t2
constexpr Code kPassed = 7;

// The failure of a call: 7 passes, any other code is 18100 "ERROR IN VX&R SOFTWARE" (asilerr
// gets the call's), none the default code.
int viewFailed(Frame& f) {
  if (f.status == 0) return f.fail();
  if (f.status == kPassed) return f.pass();
  return f.raise(code::kInternal);
}

// A frame split into its origin and axes, whatever the split answers: the values as given.
void splitAsGiven(Frame& f, const double* frame, geometry::FrameParts& p) {
  if (ynqpcm(frame, p.origin.data(), p.axes.data(), f.status)) f.forgive();
}

// The unit normal U x V of a split frame; a frame without one fails (4710).
int unitNormal(Frame& f, const geometry::FrameParts& p, Triple& normal) {
  const std::int32_t n = kDimension;
  double length = 0.0;
  if (ynvvvv(n, p.u(), p.v(), normal.data(), f.status)) return kFailed;
  return ynvuvv(n, normal.data(), normal.data(), length, f.status);
}

int dot(Frame& f, const double* u, const double* v, double& out) {
  const std::int32_t n = kDimension;
  return ynvpvv(n, u, v, out, f.status);
}

// The frame the annotation lies in: the record of its plane element when that reads as a frame,
// else the annotation's own (the frame it is drawn in).
int annotationFrame(Frame& f, const Model& model, Element annotation, Element plane,
                    geometry::FrameParts& p) {
  std::array<double, kRecordValues> record{};
  std::int32_t count = 0;
  if (plane != 0) {
    // A plane element that gives no frame (a face, a failed read) leaves it to the annotation.
    if (girmat(model, plane, count, record.data(), f.status) != kGoOn) f.forgive();
    else if (count == kFrameValues) {
      splitAsGiven(f, record.data(), p);
      return kGoOn;
    }
    record = {};
  }
  if (girmat(model, annotation, count, record.data(), f.status)) return kFailed;
  splitAsGiven(f, record.data(), p);
  return kGoOn;
}

// The view chosen by the nearest rule: a view in the plane facing the other way is only a
// candidate, taken when no view in the plane faces its way and it is nearer than the chosen one.
struct Nearest {
  std::int32_t chosen = 0;
  double distance = 0.0;
  std::int32_t reversed = 0;
  double reversedDistance = 0.0;
  bool sameSide = false;

  void finish() {
    if (sameSide || reversed == 0 || (chosen != 0 && !(reversedDistance < distance))) return;
    chosen = reversed;
    distance = reversedDistance;
  }
};

// gt3xbp and gt3xbp1: the view among n frames whose normal is parallel to the normal of the
// annotation's plane, the first one or the nearest.
int viewOf(Spec s, bool nearest, const Model& model, Element tolerance, std::int32_t n,
           const double* views, Element* planeElement, std::int32_t& viewIndex, double* distance,
           std::int32_t& err) {
  Frame f(s, err);
  viewIndex = 0;
  if (planeElement) *planeElement = 0;
  if (distance) *distance = 0.0;
  if (n < 0 || (n > 0 && !views)) return f.raise(code::kBadArgument);
  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(model, t1, t2, t3, t4, t5, f.status)) return viewFailed(f);
  Element main = 0;
  if (gt3rg1(model, tolerance, main, f.status)) return viewFailed(f);
  if (main == 0) return f.done();
  const std::int32_t cls = rel::kLinkPlain, start = 0, one = 1;
  Element plane = 0;
  LinkId link = 0;
  if (t3grcsa(model, main, cls, start, one, &plane, &link, f.status)) return viewFailed(f);
  if (planeElement) *planeElement = plane;
  geometry::FrameParts a;
  Triple normal{};
  if (annotationFrame(f, model, main, plane, a) || unitNormal(f, a, normal)) return viewFailed(f);
  double offset = 0.0;  // k of the plane N . x + k = 0
  if (nearest) {
    if (dot(f, normal.data(), a.origin.data(), offset)) return viewFailed(f);
    offset = -offset;
  }

  Nearest pick;
  for (std::int32_t i = 1; i <= n; ++i) {
    geometry::FrameParts v;
    splitAsGiven(f, views + static_cast<std::ptrdiff_t>(kFrameValues) * (i - 1), v);
    Triple nv{};
    if (unitNormal(f, v, nv)) return viewFailed(f);
    std::int32_t related = 0;
    if (geometry::relation(f, model, kModelTolerance, kModelTolerance, RecordAt::Normal,
                           normal.data(), RecordAt::Normal, nv.data(), related))
      return viewFailed(f);
    if (related != geometry::kRelatedParallel) continue;
    if (!nearest) {
      pick.chosen = i;
      break;
    }
    double along = 0.0;
    if (dot(f, normal.data(), v.origin.data(), along)) return viewFailed(f);
    const double d = std::abs(along + offset);
    if (pick.chosen != 0 && !(d < pick.distance)) continue;
    if (d <= t2) {
      double facing = 0.0;
      if (dot(f, normal.data(), nv.data(), facing)) return viewFailed(f);
      if (facing <= 0.0) {
        pick.reversed = i;
        pick.reversedDistance = d;
        continue;
      }
      pick.sameSide = true;
    }
    pick.chosen = i;
    pick.distance = d;
  }
  if (nearest) pick.finish();
  viewIndex = pick.chosen;
  if (distance) *distance = pick.distance;
  return f.done();
}

}  // namespace

// GT3XBP: the first of n view frames whose normal is parallel to that of the plane of the
// annotation of tolerance S (index 1 to n, 0 for none or without a main annotation).
int gt3xbp(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& n,
           const double* views, std::int32_t& viewIndex, std::int32_t& err) {
  return viewOf(spec("gt3xbp"), false, model, tolerance, n, views, nullptr, viewIndex, nullptr,
                err);
}

// GT3XBP1: of those views, the one whose origin lies nearest to the annotation's plane, with
// its distance and the plane element (0 when the annotation has none: its own frame is used);
// a view in the plane facing the other way is taken only when no view in the plane faces the
// plane's way and none is nearer.
int gt3xbp1(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& n,
            const double* views, std::int32_t& planeElement, std::int32_t& viewIndex,
            double& distance, std::int32_t& err) {
  return viewOf(spec("gt3xbp1"), true, model, tolerance, n, views, &planeElement, viewIndex,
                &distance, err);
}

}  // namespace gdt
