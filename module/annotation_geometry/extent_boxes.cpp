// Extent boxes of annotations: the rectangle an annotation covers in its view (gt3enc), its own
// box only (gt3enc1), and the walk over the name labels that can stop at one label (gt3enc2).
#include "annotation_geometry/extent_boxes.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_kind.hpp"
#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/frame_split.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt {

namespace extent {

int axesOf(frame::Frame& f, const ExtentBox& box, BoxAxes& axes) {
  constexpr std::int32_t kPlane = 2;
  const std::int32_t n = kPlane;
  const Point2 along = box.edge(1, 4), up = box.edge(1, 2);
  axes.origin = box.corner(1);
  if (ynvuvv(n, along.data(), axes.a.data(), axes.width, f.status)) return kFailed;
  return ynvuvv(n, up.data(), axes.b.data(), axes.height, f.status);
}

}  // namespace extent

namespace {

using extent::BoxAxes;
using extent::ExtentBox;
using extent::Point2;
using extent::Ranges;
using frame::Frame;
using frame::Spec;
using frame::spec;

constexpr std::int32_t kPlane = 2;  // vectors of view coordinates
constexpr std::int32_t kSpace = 3;  // vectors of model coordinates
constexpr std::int32_t kViewOfElement = 1;

// How far a measure goes: the own box (gt3enc1), or with the secondary annotation and the name
// labels.
enum class Reach : std::uint8_t { OwnBox, Full };

// Where the walk over the name labels stops (gt3enc2).
struct LabelWalk {
  static constexpr std::int32_t kBefore = -1;
  static constexpr std::int32_t kAfter = 1;
  Element limit = 0;
  std::int32_t mode = 0;
  Element pendingLabel = 0;
  Element pendingAnnotation = 0;

  [[nodiscard]] bool stops(std::int32_t when, Element label) const {
    return mode == when && limit != 0 && label == limit;
  }
};

// The 3D image O + x U + y V of the view point (x, y), or x U + y V of a view vector.
Triple image(const geometry::FrameParts& view, const Point2& p, bool point) {
  Triple t{};
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = (point ? view.origin[i] : 0.0) + p[0] * view.u()[i] + p[1] * view.v()[i];
  return t;
}

// The pass exit taken inside a helper: 1 whatever the exit's status, so that the caller stops and
// its fail() gives that status again.
int passed(Frame& f) {
  (void)f.pass();
  return kFailed;
}

// The ViewAxisFrame of the view that carries `element`, split; axes not of unit length (4722)
// are a failure here.
int viewOf(Frame& f, const Model& model, Element element, geometry::FrameParts& view) {
  ViewAxisFrame frame;
  std::int32_t word1 = 0, word2 = 0;
  const std::int32_t mode = kViewOfElement;
  if (gytudb(model, element, mode, word1, word2, frame.data(), f.status)) return kFailed;
  return ynqpcm(frame.data(), view.origin.data(), view.axes.data(), f.status);
}

// The own box of `measured` with its type word and counted kind, the mark of the kind rule read
// on `annotation`: kinds 9 and 15 are lengthened along their first edge by "UPACLN", half at
// each end. The failures of gygenc, gyratp and gyrcpn take the pass exit here; any other leaves
// its code for the caller's fail(). Either way the answer is 1, so that the caller stops.
int ownBox(Frame& f, const Model& model, Element annotation, Element measured, ExtentBox& box,
           std::int32_t& type, std::int32_t& kind) {
  if (gygenc(model, measured, box.data(), f.status)) return passed(f);
  std::int32_t subtype = 0, presentation = 0, read = 0, word5 = 0, word6 = 0, word7 = 0;
  if (gyratp(model, measured, type, subtype, presentation, read, word5, word6, word7, f.status))
    return passed(f);
  if (annotation::countedKind(model, annotation, read, kind, f.status)) return kFailed;
  if (!annotation::markable(kind)) return kGoOn;
  const std::int32_t n = kPlane;
  const Point2 first = box.edge(1, 2);
  Point2 d{};
  double length = 0.0;
  if (ynvuvv(n, first.data(), d.data(), length, f.status)) return kFailed;
  std::array<double, 1> upacln{};
  if (drafting::read(model, drafting::param::kUpacln, upacln, f.status)) return passed(f);
  const double h = upacln[0] / 2.0;
  box.setCorner(1, extent::moved(box.corner(1), -h, d));
  box.setCorner(4, extent::moved(box.corner(4), -h, d));
  box.setCorner(2, extent::moved(box.corner(2), h, d));
  box.setCorner(3, extent::moved(box.corner(3), h, d));
  return kGoOn;
}

// a . (p - q) for a unit axis a.
int along(Frame& f, const Point2& a, const Point2& p, const Point2& q, double& out) {
  const std::int32_t n = kPlane;
  const Point2 d = extent::minus(p, q);
  return ynvpvv(n, a.data(), d.data(), out, f.status);
}

// The box grown, in its own axes, to hold the box of the annotation's secondary annotation (its
// first link of class 115), measured as the annotation is; `type` becomes the secondary's type
// word. Without one the box stays.
int withSecondary(Frame& f, const Model& model, Element annotation, ExtentBox& box,
                  std::int32_t& type) {
  const std::int32_t cls = rel::kLinkAdditionalText, start = 0, one = 1;
  Element secondary = 0;
  LinkId link = 0;
  if (t3grcsa(model, annotation, cls, start, one, &secondary, &link, f.status)) return kFailed;
  if (secondary == 0) return kGoOn;
  ExtentBox other;
  std::int32_t kind = 0;
  if (ownBox(f, model, annotation, secondary, other, type, kind)) return kFailed;
  BoxAxes axes;
  if (extent::axesOf(f, box, axes)) return kFailed;
  Ranges r = Ranges::of(axes);
  double p = 0.0;
  if (along(f, axes.a, other.corner(1), axes.origin, p)) return kFailed;
  r.alongA(p);
  if (along(f, axes.a, other.corner(4), axes.origin, p)) return kFailed;
  r.alongA(p);
  if (along(f, axes.b, other.corner(1), axes.origin, p)) return kFailed;
  r.alongB(p);
  if (along(f, axes.b, other.corner(2), axes.origin, p)) return kFailed;
  r.alongB(p);
  box = extent::spanned(axes, r);
  return kGoOn;
}

// The box's frame in model space: its corner c1 (`at`) and its unit axes along c1 -> c4 and
// c1 -> c2 (`axes`, six doubles), through the frame of the view that carries it.
struct SpaceAxes {
  Triple at{};
  std::array<double, 6> axes{};
};

int spaceAxesOf(Frame& f, const geometry::FrameParts& view, const ExtentBox& box, SpaceAxes& s) {
  const std::int32_t n = kSpace;
  s.at = image(view, box.corner(1), true);
  const Triple a = image(view, box.edge(1, 4), false), b = image(view, box.edge(1, 2), false);
  double length = 0.0;
  if (ynvuvv(n, a.data(), s.axes.data(), length, f.status)) return kFailed;
  return ynvuvv(n, b.data(), s.axes.data() + kSpace, length, f.status);
}

// The ranges widened by the own box of the label annotation `label`, each corner taken into
// model space through the label's own view and measured along the box's axes in space.
int takeLabel(Frame& f, const Model& model, Element label, const SpaceAxes& s, Ranges& r) {
  geometry::FrameParts view;
  if (viewOf(f, model, label, view)) return kFailed;
  ExtentBox box;
  if (gygenc(model, label, box.data(), f.status)) return passed(f);
  const std::int32_t n = kSpace, k = kPlane;
  for (std::size_t c = 1; c <= ExtentBox::kCorners; ++c) {
    const Triple x = image(view, box.corner(c), true);
    double distance = 0.0;
    std::array<double, 2> pq{};
    if (ynoaot(n, k, x.data(), s.at.data(), s.axes.data(), distance, pq.data(), f.status))
      return kFailed;
    r.alongA(pq[0]);
    r.alongB(pq[1]);
  }
  return kGoOn;
}

// The box grown, in its own axes, to hold the annotations of the name labels of the annotation's
// tolerance, in label order, as far as the walk goes. An annotation that shows no tolerance
// (18159 from gt3rst, or no satellite) or whose tolerance has no label stack keeps its box.
int withLabels(Frame& f, const Model& model, Element annotation, const LabelWalk& walk,
               ExtentBox& box) {
  Element satellite = 0, owner = 0;
  if (gt3rst(model, annotation, satellite, owner, f.status)) {
    if (f.status != code::kNotManaged) return kFailed;
    f.forgive();
    return kGoOn;
  }
  if (satellite == 0) return kGoOn;
  std::int32_t n = 0;
  Handle labels = 0, sides = 0, offsets = 0;
  const bool failed = gt3xnoa(model, satellite, n, labels, sides, offsets, f.status) != kGoOn;
  f.holdStack(labels);
  f.holdStack(sides);
  f.holdStack(offsets);
  if (failed) return kFailed;
  if (f.release(sides) || f.release(offsets)) return kFailed;
  if (labels == 0) return kGoOn;
  Items<Element> items(labels);
  if (items.receive(f.status)) return kFailed;

  geometry::FrameParts view;
  if (viewOf(f, model, annotation, view)) return kFailed;
  BoxAxes axes;
  SpaceAxes space;
  if (extent::axesOf(f, box, axes) || spaceAxesOf(f, view, box, space)) return kFailed;
  Ranges r = Ranges::of(axes);
  for (std::int32_t i = 1; i <= n; ++i) {
    Element item = 0, label = 0;
    if (items.read(i, item, f.status)) return kFailed;
    if (gt3rg1(model, item, label, f.status)) return kFailed;
    if (label == 0 && walk.pendingLabel != 0 && item == walk.pendingLabel)
      label = walk.pendingAnnotation;
    if (walk.stops(LabelWalk::kBefore, label)) {
      if (i == 1) return f.release(labels);  // no label measured: the box as it came
      break;
    }
    if (label != 0 && takeLabel(f, model, label, space, r)) return kFailed;
    if (walk.stops(LabelWalk::kAfter, label)) break;
  }
  box = extent::spanned(axes, r);
  return f.release(labels);
}

// gt3enc, gt3enc1 and gt3enc2: the box of `annotation` as far as `reach` goes, into `out`.
int measure(Spec s, Reach reach, const Model& model, Element annotation, const LabelWalk& walk,
            double* out, std::int32_t& err) {
  Frame f(s, err);
  ExtentBox box;
  std::int32_t type = 0, kind = 0;
  // A helper's failure may have taken the pass exit already: fail() then gives its result.
  if (ownBox(f, model, annotation, annotation, box, type, kind)) return f.fail();
  if (reach == Reach::Full) {
    if (kind != annotation::kKindFrame && withSecondary(f, model, annotation, box, type))
      return f.fail();
    if (type == type::kAnnotation && withLabels(f, model, annotation, walk, box)) return f.fail();
  }
  std::copy(box.values.begin(), box.values.end(), out);
  return f.done();
}

}  // namespace

// The rectangle annotation A covers in its view: its own box (kinds 9 and 15 lengthened), with
// its secondary annotation, then with the annotations of its tolerance's name labels.
int gt3enc(const std::int32_t& model, const std::int32_t& annotation, double* box,
           std::int32_t& err) {
  return measure(spec("gt3enc"), Reach::Full, model, annotation, LabelWalk{}, box, err);
}

// The own box of annotation A only (kinds 9 and 15 lengthened).
int gt3enc1(const std::int32_t& model, const std::int32_t& annotation, double* box,
            std::int32_t& err) {
  return measure(spec("gt3enc1"), Reach::OwnBox, model, annotation, LabelWalk{}, box, err);
}

int gt3enc2(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& limit,
            const std::int32_t& limitMode, const std::int32_t& pendingLabel,
            const std::int32_t& pendingAnnotation, double* box, std::int32_t& err) {
  const LabelWalk walk{limit, limitMode, pendingLabel, pendingAnnotation};
  return measure(spec("gt3enc2"), Reach::Full, model, annotation, walk, box, err);
}

}  // namespace gdt
