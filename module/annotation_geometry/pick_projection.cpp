// The projection of picked positions (t3gxppg and its entries t3gxpp1, t3gxpgi, t3gxpge,
// t3gxpp3): a position of a plane turned into the nearest point of the designated geometry, with
// the curve it lies on and a knee for a leader; whether an element meets the plane; the elements
// of their intersection.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/pick_projection.hpp"
#include "frame/codes.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt {

namespace projection {

namespace {

using frame::Frame;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kPlaneDimension = 2;
constexpr std::int32_t kPlaneAxes = 2;  // ynoaot: the plane the two axes span
constexpr std::int32_t kFrameValues = static_cast<std::int32_t>(ViewAxisFrame{}.values.size());
constexpr std::int32_t kPointValues = 3;

constexpr std::int32_t kStepUnhandledType = 100;

// gsoxlp's kinds.
constexpr std::int32_t kCrossingWithin = 0;   // within the line's segment
constexpr std::int32_t kCrossingOutside = 1;  // of its carrier, outside the segment
constexpr std::int32_t kLineInPlane = 2;
// gsoxcp, gsoxkp and gsoxmb2: the element lies in the plane (gsoxmb2 says so with 21 too).
constexpr std::int32_t kCurveInPlane = 1;
constexpr std::int32_t kCompositeInPlane = 21;
constexpr std::int32_t kSectionMade = 0;  // gslxpp's flag

constexpr std::int32_t kMarked = 1;         // giitns: the element is temporary
constexpr std::int32_t kTemporaryMode = 1;  // gictmm
constexpr std::int32_t kNormalMode = 0;
constexpr std::int32_t kTemporaryPoint = 1;  // gcwtpt: made temporary
constexpr std::int32_t kEndsMode = 1;        // gslimp: both ends
constexpr std::int32_t kLocatedMode = 1;     // gsoic1, gseimp: at a located point
constexpr std::int32_t kEndExists = 0;       // gslimp's end flag
constexpr double kHalfway = 0.0;             // gsoooo

// t3gxcvt's second kind of a circle or arc: radial lines run to its point C.
constexpr std::int32_t kCircularCurve = 20;

}  // namespace

Body::Body(Frame& f, const Model& model, const Args& a)
    : FaceSections(f, model),
      mode_(f.entry().mode),
      a_(a),
      designated_(a.element),
      working_(a.element),
      results_(a.stack) {}

int Body::exit() { return own_ != 0 ? f_.raise(own_) : f_.fail(); }

// --- ownership ---------------------------------------------------------------------------------

// Mode 3: `e` joins the caller's result stack, marked temporary.
int Body::collect(Element e) {
  if (e == 0) return kGoOn;
  if (keep(results_, a_.count, e)) return kFailed;
  const std::int32_t flag = kMarked;
  return giitns(model_, e, flag, f_.status);
}

// --- set-up and dispatch -----------------------------------------------------------------------

int Body::run() {
  switchOn();
  if (nearest()) {
    a_.pointOut = 0;
    a_.kneeFlag = 0;
    a_.supportOut = 0;
  } else if (mode_ == kMeets) {
    a_.meets = 0;
  } else {
    a_.count = 0;
    a_.stack = 0;
    const bool failed = results_.create(f_.status) != kGoOn;
    f_.holdList(model_, a_.stack, frame::Frame::ListOf::Temporaries);
    if (a_.stack != 0) f_.handOverList(a_.stack, a_.count);
    if (failed) return f_.fail();
  }
  if (readPlane()) return exit();
  if (nearest() && makePick()) return exit();
  std::int32_t type = 0;
  if (typeOf(working_, type) || dispatch(type)) return exit();
  if (nearest()) {
    if (next_ == Next::Curves && projectOntoCurves()) return exit();
    if (next_ == Next::Choice && choose()) return exit();
    if (complete()) return exit();
  } else if (mode_ == kIntersection && finishIntersection()) {
    return exit();
  }
  return f_.done();
}

int Body::readPlane() {
  std::int32_t n = 0;
  Values<kElementRecordMax> data;
  if (girmat(model_, a_.plane, n, data.data(), f_.status)) return kFailed;
  if (n != kFrameValues) {
    own_ = code::kBadArgument;
    return kFailed;
  }
  return ynqpcm(data.data(), origin_.data(), axes_.data(), f_.status);
}

// The pick point P = O + u U + v V, temporary.
int Body::makePick() {
  for (std::size_t i = 0; i < pickXyz_.size(); ++i)
    pickXyz_[i] = origin_[i] + a_.pick[0] * axes_[i] + a_.pick[1] * axes_[i + 3];
  if (gictem(f_.status)) return kFailed;
  return held(giwpt(model_, pickXyz_.data(), pick_, f_.status) != kGoOn, pick_);
}

int Body::dispatch(std::int32_t type) {
  if (type == type::kReference && !referenced_) {
    if (underReference() || typeOf(working_, type)) return kFailed;
  }
  switch (type) {
    case type::kPoint: return point();
    case type::kLine: return line();
    case type::kPlane: return planeSection();
    case type::kSurface: return surfaceSection();
    case type::kFace:
    case type::kSkin:
    case type::kSolidFace: return faces(type);
    default: break;
  }
  if (type::isCurve(type)) return crossing(type);
  f_.step(kStepUnhandledType);
  own_ = code::kInternal;
  return kFailed;
}

// The element under a reference becomes the working element; one made for the call is held.
int Body::underReference() {
  referenced_ = true;
  Element under = 0;
  std::int32_t existing = 0;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gscted(model_, working_, under, existing, f_.status) != kGoOn;
  if (existing == 0) f_.holdTemporary(model_, under);
  if (failed) return kFailed;
  working_ = under;
  workingMade_ = existing == 0;
  return kGoOn;
}

// Type 1: modes 0, 1 and 4 answer the designated element itself; modes 2 and 3 ask whether the
// point lies in the plane, within t2 (its squared distance against t2 t2).
int Body::point() {
  if (nearest()) {
    point_ = designated_;
    pointCoordinates_ = working_;
    next_ = Next::Completion;
    return kGoOn;
  }
  Triple xyz{};
  std::array<double, 2> uv{};
  double distance = 0.0, t2 = 0.0;
  if (pointOf(working_, xyz) || coordinates(xyz, uv, distance) || tolerance2(t2)) return kFailed;
  if (distance >= t2 * t2) return kGoOn;
  if (mode_ == kMeets) {
    a_.meets = 1;
    return kGoOn;
  }
  Element p = 0;
  const std::int32_t temporary = kTemporaryPoint;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gcwtpt(model_, temporary, xyz.data(), p, f_.status) != kGoOn;
  if (failed) return held(failed, p);
  return collect(p);
}

// Type 2: the crossing of the line with the plane.
int Body::line() {
  Element crossed = 0;
  std::int32_t kind = 0;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gsoxlp(model_, working_, a_.plane, crossed, kind, f_.status) != kGoOn;
  if (!failed && mode_ == kIntersection && kind == kCrossingWithin) return collect(crossed);
  if (held(failed, crossed)) return kFailed;
  if (mode_ == kMeets) {
    a_.meets = kind == kCrossingWithin || kind == kLineInPlane ? 1 : 0;
    return f_.releaseTemporary(crossed);
  }
  if (mode_ == kIntersection) {
    if (f_.releaseTemporary(crossed)) return kFailed;
    return kind == kLineInPlane ? duplicates() : kGoOn;
  }
  point_ = crossed;
  pointHeld_ = crossed != 0;
  support_ = working_;
  supportHeld_ = workingMade_;
  if (kind == kCrossingWithin || kind == kCrossingOutside) {
    pointCoordinates_ = point_;
    next_ = Next::Completion;
    return kGoOn;
  }
  // No crossing point (the guard: nothing to delete): the pick is projected onto the line.
  if (f_.releaseTemporary(point_)) return kFailed;
  pointHeld_ = false;
  return lineInPlane(working_);
}

// A line lying in the plane (also the section of a type-4 element): the projection of the pick,
// else its ends (in mode 4 their middle), the knee from the line's in-plane normal.
int Body::lineInPlane(Element line) {
  Element projection = 0;
  if (project(line, type::kLine, projection)) return kFailed;
  if (projection != 0) {
    f_.holdTemporary(model_, projection);
    point_ = projection;
    pointHeld_ = true;
    pointCoordinates_ = point_;
    next_ = Next::Completion;
    return kGoOn;
  }
  const PositionRecord direct{};
  Ends ends;
  if (endCandidates(line, 0, ends)) return kFailed;
  if (mode_ == kNearestOrMiddle && ends.both() && middleOfEnds(ends, direct)) return kFailed;
  LineRecord r;
  if (lineRecordOf(line, r) || inPlaneNormal(r.direction())) return kFailed;
  next_ = Next::Choice;
  return kGoOn;
}

// Type 4: the common line of a plane element and the plane.
int Body::planeSection() {
  std::int32_t flag = 0;
  Element section = 0;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gslxpp(model_, working_, a_.plane, flag, section, f_.status) != kGoOn;
  if (!failed && mode_ == kIntersection) return collect(section);
  if (held(failed, section)) return kFailed;
  if (mode_ == kMeets) {
    a_.meets = flag == kSectionMade ? 1 : 0;
    return f_.releaseTemporary(section);
  }
  if (flag != kSectionMade) {
    own_ = code::kInternal;
    return kFailed;
  }
  if (workingMade_ && f_.releaseTemporary(working_)) return kFailed;
  working_ = section;
  workingMade_ = true;
  support_ = section;
  supportHeld_ = true;
  return lineInPlane(section);
}

// Type 5: the section curves of a surface element.
int Body::surfaceSection() {
  std::int32_t n = 0;
  if (cutSurface(a_.plane, working_, *this, n)) return kFailed;
  if (mode_ == kMeets && n > 0) a_.meets = 1;
  next_ = Next::Curves;
  return kGoOn;
}

// Types 3 and 20 to 24: the crossing of a curve with the plane; 2361 is forgiven.
int Body::crossing(std::int32_t type) {
  std::int32_t kind = 0, n = 0;
  Element first = 0;
  Stack<Element> points;  // gsoxmb2's, owned
  if (gictem(f_.status)) return kFailed;
  bool failed = false;
  if (type == type::kCompositeCurve) {
    failed = gsoxmb2(model_, working_, a_.plane, n, points.handle, kind, f_.status) != kGoOn;
    f_.holdList(model_, points.handle, frame::Frame::ListOf::Temporaries);
    if (kind == kCompositeInPlane) kind = kCurveInPlane;
  } else if (type == type::kCurve) {
    failed = gsoxcp(model_, working_, a_.plane, kind, n, first, f_.status) != kGoOn;
  } else {
    failed = gsoxkp(model_, working_, a_.plane, kind, n, first, f_.status) != kGoOn;
  }
  if (failed) {
    if (f_.status != host_code::kCrossingRefused) return kFailed;
    f_.forgive();
  }
  if (kind == kCurveInPlane) {
    if (release(points)) return kFailed;
    if (mode_ == kMeets) a_.meets = 1;
    if (mode_ == kIntersection) return duplicates();
    return nearest() ? liesInPlane(type) : kGoOn;
  }
  // A composite curve's results are the items of its stack.
  if (type == type::kCompositeCurve && points.items.receive(f_.status, n)) return kFailed;
  if (crossingResults(type, n, points)) return kFailed;
  return release(points);
}

// The n crossing points of a curve: deleted in mode 2 (which then meets), collected in mode 3,
// candidates of modes 0, 1 and 4.
int Body::crossingResults(std::int32_t type, std::int32_t n, Stack<Element>& points) {
  const auto use = [&](Element e) {
    if (mode_ == kMeets) return discard(e);
    if (mode_ == kIntersection) return collect(e);
    if (e == 0) return kGoOn;
    if (keep(candidates_, e)) return kFailed;
    ++live_;
    return push(records_, PositionRecord{});
  };
  if (eachResult(n, points.handle != 0 ? &points : nullptr, use)) return kFailed;
  if (mode_ == kMeets && n > 0) a_.meets = 1;
  if (!nearest()) return kGoOn;
  next_ = Next::Choice;
  return n > 0 ? radialPairs(type) : kGoOn;
}

// A crossing of a circle marked 123 (or 122) gives each candidate R a short line towards the
// circle's centre C, which may become the support.
int Body::radialPairs(std::int32_t type) {
  std::int32_t flag = 0;
  const std::int32_t mark = rel::kMarkRadial, other = rel::kMarkRadialOther;
  if (t3grmk(model_, working_, mark, flag, f_.status)) return kFailed;
  if (flag == 0 && t3grmk(model_, working_, other, flag, f_.status)) return kFailed;
  if (flag == 0) return kGoOn;
  Triple c{};
  bool radial = type == type::kCircle;
  if (radial) {
    std::int32_t count = 0;
    CircleRecord r;
    if (girmat(model_, working_, count, r.data(), f_.status)) return kFailed;
    c = r.centre();
  } else {
    std::int32_t kind1 = 0, kind2 = 0;
    CurveData data;
    if (t3gxcvt(model_, working_, kind1, kind2, data.data(), f_.status)) return kFailed;
    c = tripleAt(data, 4);
    radial = kind2 == kCircularCurve;
  }
  if (!radial) return kGoOn;
  double t2 = 0.0;
  if (tolerance2(t2)) return kFailed;
  for (std::int32_t i = 1; i <= candidates_.count; ++i) {
    Element r = 0;
    if (candidates_.items.read(i, r, f_.status)) return kFailed;
    if (r == 0) continue;
    Triple at{}, towards{};
    if (pointOf(r, at)) return kFailed;
    for (std::size_t k = 0; k < at.size(); ++k) towards[k] = c[k] - at[k];
    const std::int32_t n = kDimension;
    double length = 0.0;
    LineRecord record;
    record.value(1) = 0.0;
    record.value(2) = 2.0 * t2;
    if (ynvuvv(n, towards.data(), record.data() + 2, length, f_.status)) return kFailed;
    setTriple(record, 6, at);
    Element radialLine = 0;
    if (gictem(f_.status)) return kFailed;
    const bool failed = giwln(model_, record.data(), radialLine, f_.status) != kGoOn;
    if (keep(radialLines_, radialLine) || failed) return kFailed;
    const std::int32_t marked = kMarked;
    if (giitns(model_, radialLine, marked, f_.status)) return kFailed;
    if (push(pairs_, RadialPair{r, radialLine})) return kFailed;
  }
  return kGoOn;
}

// A curve lying in the plane, modes 0, 1 and 4: a type-3 curve is its own curve list, a
// composite curve its components; a circle (20 to 23) takes the projection, else its ends (in
// mode 4 the middle of its range, with the tangent there).
int Body::liesInPlane(std::int32_t type) {
  if (type == type::kCurve) {
    borrowed_ = &working_;
    borrowedCount_ = 1;
    next_ = Next::Curves;
    return kGoOn;
  }
  if (type == type::kCompositeCurve) {
    next_ = Next::Curves;
    return components();
  }
  next_ = Next::Choice;
  Element projection = 0;
  if (project(working_, type, projection)) return kFailed;
  if (projection != 0) {
    if (addCandidate(projection, PositionRecord{})) return kFailed;
    return kGoOn;
  }
  Ends ends;
  if (endCandidates(working_, working_, ends)) return kFailed;
  if (mode_ != kNearestOrMiddle || !ends.both()) return kGoOn;
  Triple at{}, direction{};
  if (t3gxcpt(model_, working_, at.data(), direction.data(), f_.status)) {
    f_.forgive();
    return kGoOn;
  }
  Element middle = 0;
  if (gictem(f_.status)) return kFailed;
  if (giwpt(model_, at.data(), middle, f_.status)) {
    f_.forgive();
    return discard(middle);
  }
  if (replaceEnds(ends, middle)) return kFailed;
  tangent_ = direction;
  tangentKnown_ = true;
  return addCandidate(middle, PositionRecord{working_, 0, 0.0});
}

// The components of a composite curve, into a buffer of ten or a work array for more; they are
// the curve's own, never deleted here.
int Body::components() {
  std::int32_t n = 0;
  if (gsntcc(model_, working_, n, f_.status)) return kFailed;
  std::int32_t* items = componentBuffer_.data();
  if (n > kComponentBuffer) {
    const bool failed = giali4(n, componentArray_, items, f_.status) != kGoOn;
    f_.holdArray(componentArray_);
    if (failed) return kFailed;
  }
  std::int32_t word = 0;
  if (n > 0 && gsctcc(model_, working_, word, items, f_.status)) return kFailed;
  borrowed_ = items;
  borrowedCount_ = n;
  return kGoOn;
}

// Mode 3: the duplicates of an element lying in the plane, made temporary (gictmm); the element
// itself is left out.
int Body::duplicates() {
  const std::int32_t on = kTemporaryMode, off = kNormalMode, word = kNoWord;
  if (gictmm(on, f_.status)) return kFailed;
  Stack<Element> copies;
  const bool failed = gcwdup(model_, working_, word, copies.handle, f_.status) != kGoOn;
  f_.holdList(model_, copies.handle, frame::Frame::ListOf::Temporaries);
  if (failed) {
    std::int32_t scratch = 0;  // the failure's code survives
    (void)gictmm(off, scratch);
    return kFailed;
  }
  if (gictmm(off, f_.status)) return kFailed;
  if (copies.handle == 0) return kGoOn;
  if (copies.items.receive(f_.status, copies.count)) return kFailed;
  for (std::int32_t i = 1; i <= copies.count; ++i) {
    Element e = 0;
    if (take(copies, i, e)) return kFailed;
    if (e != working_ && e != designated_ && collect(e)) return kFailed;
  }
  return release(copies);
}

// --- candidates --------------------------------------------------------------------------------

// The projection of the pick onto `curve` of host type `type`, 0 when there is none (gsopol's
// 2314 forgiven).
int Body::project(Element curve, std::int32_t type, Element& found) {
  found = 0;
  Element made = 0;
  std::int32_t ok = 0;
  if (gictem(f_.status)) return kFailed;
  bool failed = false;
  if (type == type::kLine) {
    failed = gsopol(model_, pick_, curve, made, f_.status) != kGoOn;
    ok = failed ? 0 : 1;
    if (failed && f_.status == host_code::kNoProjection) {
      f_.forgive();
      failed = false;
    }
  } else if (type == type::kCurve) {
    failed = gsopoc(model_, pick_, curve, ok, made, f_.status) != kGoOn;
  } else {
    failed = gsopok(model_, pick_, curve, ok, made, f_.status) != kGoOn;
  }
  if (failed) return held(failed, made);
  if (ok == 0 || made == 0) return discard(made);
  found = made;
  return kGoOn;
}

int Body::addCandidate(Element e, const PositionRecord& record) {
  if (e == 0) return kGoOn;
  if (keep(candidates_, e)) return kFailed;
  ++live_;
  return push(records_, record);
}

int Body::dropCandidate(std::int32_t slot, Element e) {
  if (slot == 0) return kGoOn;
  --live_;
  return drop(candidates_, slot, e);
}

// The ends of `curve` as candidates, each with its record (`recordCurve` and the end's
// positions); an end that does not exist is none.
int Body::endCandidates(Element curve, Element recordCurve, Ends& ends) {
  const std::int32_t mode = kEndsMode;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gslimp(model_, curve, mode, ends.intPositions.data(), ends.positions.data(),
                             ends.points.data(), ends.flags.data(), f_.status) != kGoOn;
  if (failed) {
    for (const Element& e : ends.points) f_.holdTemporary(model_, e);
    return kFailed;
  }
  // Once one end cannot be held the other is deleted: neither is left unheld.
  bool refused = false;
  for (std::size_t i = 0; i < ends.points.size(); ++i) {
    const Element e = ends.points[i];
    if (refused) {
      deleteUnheld(e);
    } else if (ends.flags[i] != kEndExists) {
      refused = discard(e) != kGoOn;
    } else {
      const PositionRecord r{recordCurve, ends.intPositions[i], ends.positions[i]};
      refused = addCandidate(e, r) != kGoOn;
      if (!refused && e != 0) ends.slots[i] = candidates_.count;
    }
  }
  return refused ? kFailed : kGoOn;
}

// A middle point takes the place of both ends: they are deleted; a middle that cannot take it
// is deleted too.
int Body::replaceEnds(const Ends& ends, Element middle) {
  if (dropCandidate(ends.slots[0], ends.points[0]) == kGoOn &&
      dropCandidate(ends.slots[1], ends.points[1]) == kGoOn)
    return kGoOn;
  deleteUnheld(middle);
  return kFailed;
}

// The point halfway between two ends (gsoooo) in place of both, with `record`; a failure is
// forgiven and the ends stay.
int Body::middleOfEnds(const Ends& ends, const PositionRecord& record) {
  Element middle = 0;
  std::int32_t found = 0;
  const double value = kHalfway;
  if (gictem(f_.status)) return kFailed;
  if (gsoooo(model_, ends.points[0], ends.points[1], value, found, middle, f_.status)) {
    f_.forgive();
    return discard(middle);
  }
  if (middle == 0) return kGoOn;
  if (replaceEnds(ends, middle)) return kFailed;
  return addCandidate(middle, record);
}

// The middle of a type-3 curve's range: the parameters of its ends (gsoic1, each work point
// deleted), their mean and the point there (gsoic2), with its positions. gsoic2's failure is
// forgiven and the ends stay.
int Body::middleOfArc(Element curve, const Ends& ends) {
  std::array<double, 2> parameters{};
  const std::int32_t mode = kLocatedMode;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    Element work = 0;
    if (gictem(f_.status)) return kFailed;
    const bool failed = gsoic1(model_, curve, ends.intPositions[i], ends.positions[i], mode, work,
                               parameters[i], f_.status) != kGoOn;
    if (held(failed, work) || f_.releaseTemporary(work)) return kFailed;
  }
  const double mean = (parameters[0] + parameters[1]) / 2.0;
  Element middle = 0;
  PositionRecord r{curve, 0, 0.0};
  if (gictem(f_.status)) return kFailed;
  if (gsoic2(model_, curve, mean, middle, r.intPosition, r.position, f_.status)) {
    f_.forgive();
    return discard(middle);
  }
  if (middle == 0) return kGoOn;
  if (replaceEnds(ends, middle)) return kFailed;
  return addCandidate(middle, r);
}

// Each curve in turn: the pick's projection, else the curve's ends (in mode 4 their middle).
int Body::projectOntoCurves() {
  if (borrowed_ != nullptr) {
    for (std::int32_t i = 0; i < borrowedCount_; ++i)
      if (borrowed_[i] != 0 && projectOnto(borrowed_[i])) return kFailed;
  } else {
    for (std::int32_t i = 1; i <= curves_.count; ++i) {
      Element e = 0;
      if (curves_.items.read(i, e, f_.status)) return kFailed;
      if (e != 0 && projectOnto(e)) return kFailed;
    }
  }
  next_ = Next::Choice;
  return kGoOn;
}

int Body::projectOnto(Element curve) {
  std::int32_t type = 0;
  Element projection = 0;
  if (typeOf(curve, type) || project(curve, type, projection)) return kFailed;
  if (projection != 0) return addCandidate(projection, PositionRecord{});
  Ends ends;
  if (endCandidates(curve, curve, ends)) return kFailed;
  if (mode_ != kNearestOrMiddle || !ends.both()) return kGoOn;
  if (type == type::kCurve) return middleOfArc(curve, ends);
  // Another curve records the positions of its first end.
  return middleOfEnds(ends, PositionRecord{curve, ends.intPositions[0], ends.positions[0]});
}

// The candidate nearest to the pick (the first of equals) becomes point out; the others are
// deleted as they lose. No candidate at all is the routine's failure.
int Body::choose() {
  if (live_ == 0) {
    own_ = code::kInternal;
    return kFailed;
  }
  const bool single = live_ == 1;
  Element best = 0;
  double nearestDistance = 0.0;
  for (std::int32_t i = 1; i <= candidates_.count; ++i) {
    Element e = 0;
    if (candidates_.items.read(i, e, f_.status)) return kFailed;
    if (e == 0) continue;
    if (single) {
      best = e;
      chosen_ = i;
      break;
    }
    double d = 0.0;
    if (gsoioo(model_, pick_, e, d, f_.status)) return kFailed;
    if (best == 0) {
      best = e;
      chosen_ = i;
      nearestDistance = d;
    } else if (d < nearestDistance) {
      if (dropCandidate(chosen_, best)) return kFailed;
      best = e;
      chosen_ = i;
      nearestDistance = d;
    } else if (dropCandidate(i, e)) {
      return kFailed;
    }
  }
  // The chosen point leaves the list for a hold of its own.
  if (take(candidates_, chosen_, best)) return kFailed;
  f_.holdTemporary(model_, best);
  point_ = best;
  pointHeld_ = true;
  pointCoordinates_ = best;
  next_ = Next::Completion;
  return kGoOn;
}

// The support from the radial pairs: the line of the pair whose point is point out.
int Body::radialSupport() {
  std::int32_t at = 0;
  if (asguss(pairs_.handle, point_, at, f_.status)) return kFailed;
  if (at > 0) {
    Element line = 0;
    if (take(radialLines_, at, line)) return kFailed;
    f_.holdTemporary(model_, line);
    support_ = line;
    supportHeld_ = true;
  }
  return release(radialLines_) || f_.release(pairs_.handle);
}

// The line of the line list nearest to the pick in 3D (the first of equals); 4717 forgiven.
int Body::nearestLine(Element& line) {
  line = 0;
  double nearestDistance = 0.0;
  for (std::int32_t i = 1; i <= lines_.count; ++i) {
    Element e = 0;
    if (lines_.items.read(i, e, f_.status)) return kFailed;
    if (lines_.count == 1) {
      line = e;
      return kGoOn;
    }
    LineRecord r;
    if (lineRecordOf(e, r)) return kFailed;
    std::array<double, 6> ends{};
    for (std::size_t k = 0; k < 3; ++k) {
      ends[k] = r.point()[k] + r.start() * r.direction()[k];
      ends[k + 3] = r.point()[k] + r.end() * r.direction()[k];
    }
    const std::int32_t dimension = kDimension;
    double d = 0.0;
    Triple foot{};
    if (ynoapl(dimension, pickXyz_.data(), ends.data(), d, foot.data(), f_.status)) {
      if (f_.status != host_code::kNoUniqueAnswer) return kFailed;
      f_.forgive();
    }
    if (line == 0 || d < nearestDistance) {
      line = e;
      nearestDistance = d;
    }
  }
  return kGoOn;
}

// Result completion of modes 0, 1 and 4: the support, point 2D out, the knee, and the outputs.
int Body::complete() {
  if (pairs_.count > 0 && radialSupport()) return kFailed;
  std::array<double, 2> at{};
  double distance = 0.0;
  if (coordinates(pointCoordinates_, at, distance)) return kFailed;
  PositionRecord record{};
  if (chosen_ > 0 && records_.items.read(chosen_, record, f_.status)) return kFailed;
  if (record.curve != 0) {
    Triple d = tangent_;
    std::int32_t word = 0;
    const std::int32_t mode = kLocatedMode;
    if (!tangentKnown_ && gseimp(model_, record.curve, record.intPosition, record.position, mode,
                                 word, d.data(), f_.status))
      return kFailed;
    if (inPlaneNormal(d)) return kFailed;
  }
  if (lines_.count > 0 && (record.curve != 0 || records_.count == 0)) {
    Element line = 0;
    std::int32_t slot = 0;
    if (nearestLine(line) || asguss(curves_.handle, line, slot, f_.status)) return kFailed;
    if (slot > 0) {
      if (take(curves_, slot, line)) return kFailed;
      f_.holdTemporary(model_, line);
      supportHeld_ = true;
    }
    support_ = line;
  }
  if (f_.release(lines_.handle) || release(curves_)) return kFailed;
  if (mKnown_ && knee(at)) return kFailed;

  a_.point2d[0] = at[0];
  a_.point2d[1] = at[1];
  a_.pointOut = point_;
  if (pointHeld_) f_.handOverTemporary(a_.pointOut);
  if (mode_ == kNearest) {
    a_.supportOut = support_;
    if (supportHeld_) f_.handOverTemporary(a_.supportOut);
  } else if (supportHeld_ && f_.releaseTemporary(support_)) {
    return kFailed;
  }
  return kGoOn;
}

// m: the unit 2D vector of ((D x N) . U, (D x N) . V), N = U x V.
int Body::inPlaneNormal(const Triple& d) {
  const std::int32_t n = kDimension, n2 = kPlaneDimension;
  const double* u = axes_.data();
  const double* v = axes_.data() + 3;
  if (!normalKnown_ && ynvvvv(n, u, v, normal_.data(), f_.status)) return kFailed;
  normalKnown_ = true;
  Triple c{};
  std::array<double, 2> w{};
  double length = 0.0;
  if (ynvvvv(n, d.data(), normal_.data(), c.data(), f_.status) ||
      ynvpvv(n, c.data(), u, w[0], f_.status) || ynvpvv(n, c.data(), v, w[1], f_.status) ||
      ynvuvv(n2, w.data(), m_.data(), length, f_.status))
    return kFailed;
  mKnown_ = true;
  return kGoOn;
}

// The knee K = F + t m on the line B through F along m: where the leader line A from the pick
// along d crosses B; A parallel to B takes the line through the pick along m x z; otherwise the
// line through the pick across d gives t' when F + t' m lies strictly nearer the pick.
int Body::knee(const std::array<double, 2>& at) {
  const std::int32_t n2 = kPlaneDimension;
  std::array<double, 2> w{a_.toward[0] - a_.pick[0], a_.toward[1] - a_.pick[1]}, d{};
  double length = 0.0;
  if (ynvuvv(n2, w.data(), d.data(), length, f_.status)) return kFailed;
  const std::array<double, 4> b{m_[0], m_[1], at[0], at[1]};
  std::array<double, 4> lineA{d[0], d[1], a_.pick[0], a_.pick[1]};
  double s = 0.0, u1 = 0.0, t = 0.0;
  if (ynoali(n2, lineA.data(), b.data(), s, u1, t, f_.status)) {
    if (f_.status != host_code::kNoUniqueAnswer) return kFailed;
    f_.forgive();
    lineA = {m_[1], -m_[0], a_.pick[0], a_.pick[1]};
    if (ynoali(n2, lineA.data(), b.data(), s, u1, t, f_.status)) return kFailed;
  } else {
    const std::array<double, 4> across{-d[1], d[0], a_.pick[0], a_.pick[1]};
    double t2 = 0.0;
    if (ynoali(n2, across.data(), b.data(), s, u1, t2, f_.status)) {
      f_.forgive();
    } else {
      const auto fromPick = [&](double p) {
        const double x = at[0] + p * m_[0] - a_.pick[0];
        const double y = at[1] + p * m_[1] - a_.pick[1];
        return x * x + y * y;
      };
      if (fromPick(t2) < fromPick(t)) t = t2;
    }
  }
  a_.knee2d[0] = at[0] + t * m_[0];
  a_.knee2d[1] = at[1] + t * m_[1];
  a_.kneeFlag = 1;
  return kGoOn;
}

// The (u, v) of a point element in the plane and its squared distance from it.
int Body::coordinates(Element point, std::array<double, 2>& uv, double& distance) {
  Triple xyz{};
  if (pointOf(point, xyz)) return kFailed;
  return coordinates(xyz, uv, distance);
}

int Body::coordinates(const Triple& xyz, std::array<double, 2>& uv, double& distance) {
  const std::int32_t n = kDimension, k = kPlaneAxes;
  return ynoaot(n, k, xyz.data(), origin_.data(), axes_.data(), distance, uv.data(), f_.status);
}

// The record of a line (girmat), read into a buffer of the largest record.
int Body::lineRecordOf(Element line, LineRecord& r) {
  std::int32_t n = 0;
  Values<kElementRecordMax> data;
  if (girmat(model_, line, n, data.data(), f_.status)) return kFailed;
  if (n != static_cast<std::int32_t>(LineRecord::kCount)) {
    own_ = code::kInternal;
    return kFailed;
  }
  std::copy_n(data.values.begin(), LineRecord::kCount, r.values.begin());
  return kGoOn;
}

int Body::pointOf(Element point, Triple& xyz) {
  std::int32_t n = 0;
  Values<kElementRecordMax> data;
  if (girmat(model_, point, n, data.data(), f_.status)) return kFailed;
  if (n != kPointValues) {
    own_ = code::kInternal;
    return kFailed;
  }
  xyz = tripleAt(data, 1);
  return kGoOn;
}

int Body::tolerance2(double& t2) {
  double t1 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  return girtol(model_, t1, t2, t3, t4, t5, f_.status);
}

// Mode 3's last step: each stacked curve that t3gwtc2 completes (an arc into its full circle, a
// straight curve into an oriented line) is replaced by what it makes, marked.
int Body::finishIntersection() {
  for (std::int32_t i = 1; i <= a_.count; ++i) {
    Element e = 0;
    if (results_.read(i, e, f_.status)) return kFailed;
    if (e == 0) continue;
    std::int32_t outKind = 0;
    Element made = 0;
    if (t3gwtc2(model_, e, outKind, made, f_.status)) return kFailed;
    if (made == 0) continue;
    std::int32_t st = 0;
    if (results_.overwrite(i, made, st)) {
      deleteUnheld(made);
      f_.status = st;
      return kFailed;
    }
    const std::int32_t flag = kMarked;
    if (gidelt(model_, e, f_.status) || giitns(model_, made, flag, f_.status)) return kFailed;
  }
  return kGoOn;
}

}  // namespace projection

namespace {

// The entries: each names itself in its frame, which selects the mode of the one body.
int runBody(frame::Spec sp, const Model& model, const projection::Args& a, std::int32_t& err) {
  frame::Frame f(sp, err);
  return projection::Body(f, model, a).run();
}

// The entries that find a point (modes 0, 1 and 4).
int runPointBody(frame::Spec sp, const Model& model, const double* pick, const double* toward,
                 const std::int32_t& plane, const std::int32_t& element, double* point2d,
                 double* knee2d, std::int32_t& kneeFlag, std::int32_t& point, std::int32_t& support,
                 std::int32_t& err) {
  std::int32_t meets = 0, count = 0;
  Handle stack = 0;
  const projection::Args a{pick,     toward, plane,   element, point2d, knee2d,
                           kneeFlag, point,  support, meets,   count,   stack};
  return runBody(sp, model, a, err);
}

}  // namespace

int t3gxppg(const std::int32_t& model, const double* pick, const double* toward,
            const std::int32_t& plane, const std::int32_t& element, double* point2d, double* knee2d,
            std::int32_t& kneeFlag, std::int32_t& point, std::int32_t& support, std::int32_t& err) {
  return runPointBody(frame::spec("t3gxppg"), model, pick, toward, plane, element, point2d, knee2d,
                      kneeFlag, point, support, err);
}

int t3gxpp1(const std::int32_t& model, const double* pick, const double* toward,
            const std::int32_t& plane, const std::int32_t& element, double* point2d, double* knee2d,
            std::int32_t& kneeFlag, std::int32_t& point, std::int32_t& support, std::int32_t& err) {
  return runPointBody(frame::spec("t3gxpp1"), model, pick, toward, plane, element, point2d, knee2d,
                      kneeFlag, point, support, err);
}

int t3gxpp3(const std::int32_t& model, const double* pick, const double* toward,
            const std::int32_t& plane, const std::int32_t& element, double* point2d, double* knee2d,
            std::int32_t& kneeFlag, std::int32_t& point, std::int32_t& support, std::int32_t& err) {
  return runPointBody(frame::spec("t3gxpp3"), model, pick, toward, plane, element, point2d, knee2d,
                      kneeFlag, point, support, err);
}

int t3gxpgi(const std::int32_t& model, const std::int32_t& plane, const std::int32_t& element,
            std::int32_t& meets, std::int32_t& err) {
  std::int32_t kneeFlag = 0, count = 0;
  Element point = 0, support = 0;
  Handle stack = 0;
  const projection::Args a{nullptr,  nullptr, plane,   element, nullptr, nullptr,
                           kneeFlag, point,   support, meets,   count,   stack};
  return runBody(frame::spec("t3gxpgi"), model, a, err);
}

int t3gxpge(const std::int32_t& model, const std::int32_t& plane, const std::int32_t& element,
            std::int32_t& count, std::int32_t& stack, std::int32_t& err) {
  std::int32_t kneeFlag = 0, meets = 0;
  Element point = 0, support = 0;
  const projection::Args a{nullptr,  nullptr, plane,   element, nullptr, nullptr,
                           kneeFlag, point,   support, meets,   count,   stack};
  return runBody(frame::spec("t3gxpge"), model, a, err);
}

}  // namespace gdt
