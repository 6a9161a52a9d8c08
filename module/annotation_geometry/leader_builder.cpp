// The leader builder (t3gwlgd and its entries t3gwlg1, t3gwlg2, t3gwlg3): one leader of a drafting
// annotation from the anchor its kind selects, shifted by the tolerance's leader offset, to an end
// point found on the target (leader_end_point.cpp), through a knee where one is wanted, with the
// host's refusals retried and the end symbol sized.
#include "annotation_geometry/leader_builder.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/annotation_kind.hpp"
#include "annotation_geometry/leader_start.hpp"
#include "frame/codes.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace leader {

namespace {

using frame::Frame;

// tczl3d: the switch, and the words that turn it on and off.
constexpr std::int32_t kSwitch = 2, kSwitchOn = 2, kSwitchOff = 0;
// gyratp: the subtype of a main annotation.
constexpr std::int32_t kMainSubtype = 1;
// gymtyp: kind 9 to its framed presentation, and back.
constexpr std::int32_t kToFramed = 2, kBackToPlain = 1;
// Anchor numbers: the first, the fallback past gygapt's count; the middle of the top edge.
constexpr std::int32_t kAnchorFirst = 1, kAnchorMiddleTop = 9;
// gyatlp's attach modes.
constexpr std::int32_t kAttachOne = 1, kAttachTwo = 2;
constexpr std::int32_t kTwoPoints = 2, kThreePoints = 3;
// The owner subtype whose first pointed element stands for it.
constexpr std::int32_t kSubtypeByPointed = 21;
// The end symbol resized: the annotation's first leader.
constexpr std::int32_t kFirstLeader = 1;
constexpr double kPercent = 100.0;
constexpr std::int32_t kMakeStatus = 1;  // t3grstp: find or make the set's status element
constexpr std::int32_t kPlane = 2;       // vectors of view coordinates
constexpr std::int32_t kOneAxis = 1;
constexpr double kRaise = 2.0;      // the start raised by 2 t2 when it meets the end
constexpr double kKneeShift = 1.5;  // a refused knee moved by 1.5 t2 towards the start

double dot(const Point2& p, const Point2& q) { return p[0] * q[0] + p[1] * q[1]; }

// The host's drafting switch goes off on an exit taken before the builder switched it off itself
// (its data: the flag that says it did).
int switchOffLeft(const frame::Restore& r, std::int32_t& /*status*/) {
  bool& off = *static_cast<bool*>(r.data);
  if (!off) tczl3d(kSwitch, kSwitchOff);
  off = true;
  return kGoOn;
}

}  // namespace

Builder::Builder(Frame& f, const Model& model, const Args& a, bool& switchedOff)
    : f_(f),
      model_(model),
      mode_(f.entry().mode),
      a_(a),
      switchedOff_(switchedOff),
      direct_(a.directAttach != 0),
      single_(a.singleLeader != 0) {}

// The drafting switch goes off before the exit frees what the call made.
void Builder::switchOff() {
  if (!switched() || switchedOff_) return;
  tczl3d(kSwitch, kSwitchOff);
  switchedOff_ = true;
}

int Builder::end() {
  switchOff();
  return f_.done();
}

int Builder::exit() {
  if (own_ == code::kLeaderNotCreated) return notCreated();
  switchOff();
  return own_ != 0 ? f_.raise(own_) : f_.fail();
}

// The clean-up of 18185 before the frame's: the presentation type put back, then the drafting
// switch off. A clean-up call that fails makes the code 4.
int Builder::notCreated() {
  const Code pending = f_.status;
  f_.status = 0;
  const bool failed = presentationBack() != kGoOn;
  if (failed) f_.forgive();
  switchOff();
  if (failed) return f_.fail();
  f_.status = pending;
  return f_.raise(code::kLeaderNotCreated);
}

// An annotation turned at the start, or left without any leader, gets its presentation type back.
int Builder::presentationBack() {
  bool back = turned_;
  if (!back) {
    std::int32_t count = 0, presentation = 0, w3 = 0, w4 = 0, w5 = 0;
    if (gynanl(model_, a_.annotation, count, presentation, w3, w4, w5, f_.status)) return kFailed;
    back = count <= 0;
  }
  if (!back) return kGoOn;
  return gymtyp(model_, a_.annotation, kBackToPlain, presentation_, f_.status);
}

// One call, from the frame to the end symbol; the frame deletes what the call made on its exit.
int Builder::run() {
  if (mode_ == kForPoint) {
    a_.pointFlag = 0;
    f_.zeroOnError(a_.pointFlag);
  }
  // The arrays of the entries that have them: without one there is nothing to read or write.
  if ((mode_ == kForPoint && a_.point == nullptr) ||
      (mode_ == kWithOffset && a_.position == nullptr))
    return f_.raise(code::kBadArgument);
  if (f_.selectPool()) return f_.pass();
  if (switched()) {
    tczl3d(kSwitch, kSwitchOn);
    f_.holdRestore({&switchOffLeft, model_, {}, &switchedOff_});
  }
  if (annotation::raiseLvmeca(a_.annotation, f_.status)) return exit();
  double t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(model_, t1_, t2_, t3, t4, t5, f_.status) || readTarget()) return exit();
  if (readSatellite()) {
    switchOff();
    return f_.pass();
  }
  std::int32_t noLeader = 0;
  if (t3grmk(model_, satellite_, kMarkNoLeader, noLeader, f_.status)) return exit();
  if (noLeader != 0) return end();
  bool drawn = false;
  if (readOffset() || checkSingleLeader() || readExtent() || readKind(drawn)) return exit();
  if (!drawn) return end();
  if (startPoint() || (boxTaken_ && shiftStart()) || endPoint()) return exit();
  if (dot(extent::minus(start_, end_), extent::minus(start_, end_)) <= t2_ * t2_)
    start_[1] += kRaise * t2_;
  chooseAttachMode();
  kneeFromOffset();
  if (kneeTest()) return exit();
  if ((direct_ || !kneed_ ? twoPoints() : threePoints()) != kGoOn) return exit();
  if (switched() && endSymbol()) return exit();
  if (mode_ == kForPoint && pointResult()) return exit();
  return end();
}

// A TolerancingElement target stands for its first geometric element.
int Builder::readTarget() {
  target_ = a_.target;
  std::int32_t type = 0;
  if (typeOf(target_, type)) return kFailed;
  if (!type::isTolerancing(type)) return kGoOn;
  const std::int32_t flag = 0, first = 1;
  std::int32_t scratch = 0;
  Element geometric = 0;
  if (gt3weg(model_, a_.target, flag, first, geometric, scratch, f_.status)) return kFailed;
  target_ = geometric;
  tolerancing_ = true;
  return kGoOn;
}

// The satellite: the annotation's in modes 0 and 3, the argument in modes 1 and 2. An annotation
// that shows no tolerance is 18159, as gt3rst reports it; the caller passes the code on.
int Builder::readSatellite() {
  if (mode_ == kForPoint || mode_ == kForTolerance) {
    satellite_ = a_.satellite;
    return kGoOn;
  }
  Element owner = 0;
  if (gt3rst(model_, a_.annotation, satellite_, owner, f_.status)) return kFailed;
  if (satellite_ != 0) return kGoOn;
  f_.status = code::kNotManaged;
  return kFailed;
}

// The leader offset: the double of record 1 on the satellite, 0 without one; a record too long
// to read is 18100.
int Builder::readOffset() {
  bool tooLong = false;
  if (annotation::leaderOffset(model_, satellite_, offset_, tooLong, f_.status) == kGoOn)
    return kGoOn;
  if (tooLong) own_ = code::kInternal;
  return kFailed;
}

// The single-leader flag is cleared when the satellite's owner (for subtype 21 the first element
// of its pointed set) carries MarkCode 112.
int Builder::checkSingleLeader() {
  if (!single_) return kGoOn;
  Element owner = 0;
  if (g7lsg1(model_, satellite_, owner, f_.status)) return kFailed;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, owner, type, subtype, temporary, f_.status)) return kFailed;
  if (subtype == kSubtypeByPointed) {
    std::array<Element, 1> first{};
    if (records::firstPointed(f_, model_, owner, first)) return kFailed;
    owner = first[0];
  }
  std::int32_t several = 0;
  if (t3grmk(model_, owner, kMarkSeveralLeaders, several, f_.status)) return kFailed;
  if (several != 0) single_ = false;
  return kGoOn;
}

// The ExtentBox, when an offset is to be applied (or set, in mode 3) and the satellite allows it.
int Builder::readExtent() {
  std::int32_t permission = 0;
  if (t3gqvel(model_, satellite_, permission, f_.status)) return kFailed;
  if (permission == 0 || (offset_ == 0.0 && mode_ != kWithOffset)) return kGoOn;
  if (gt3enc(model_, a_.annotation, box_.data(), f_.status)) return kFailed;
  boxTaken_ = true;
  return kGoOn;
}

// The annotation's type words: only a main annotation of type 37 or 98 is drawn. Kind 9 turns to
// its framed presentation at once.
int Builder::readKind(bool& drawn) {
  std::int32_t subtype = 0, w5 = 0, w6 = 0, w7 = 0;
  if (gyratp(model_, a_.annotation, type_, subtype, presentation_, kind_, w5, w6, w7, f_.status))
    return kFailed;
  drawn =
      (type_ == type::kAnnotation || type_ == type::kOtherAnnotation) && subtype == kMainSubtype;
  if (!drawn) return kGoOn;
  if (kind_ == annotation::kKindMultiLine) {
    if (gymtyp(model_, a_.annotation, kToFramed, presentation_, f_.status)) return kFailed;
    turned_ = true;
  }
  return chooseAnchor();
}

// The anchor table, by the annotation's kind, MarkCode 118 read on the annotation itself (the
// end symbol's mode). A multi-line note's leader is never attached direct.
int Builder::chooseAnchor() {
  annotation::LeaderAnchor anchor;
  if (annotation::chooseAnchor(model_, a_.annotation, a_.annotation, kind_, direct_, anchor,
                               endSymbolMode_, frameKind_, f_.status))
    return kFailed;
  anchor_ = anchor.number;
  side_ = anchor.side;
  if (annotation::markable(kind_)) direct_ = false;
  return kGoOn;
}

// The start point: the anchor point of the anchor number, anchor point 1 past the count.
int Builder::startPoint() {
  std::int32_t count = 0, word = 0, work = 0;
  if (gygapt(model_, a_.annotation, anchors_.data(), count, word, work, f_.status)) return kFailed;
  start_ = anchorPoint(anchors_, anchor_ <= count ? anchor_ : kAnchorFirst);
  return kGoOn;
}

// The offset along u, the unit vector of c2 - c3: set from the caller's position in mode 3 (and
// recorded on the satellite before the leader is tried), then applied to the start. A positive
// offset moves it beyond the anchor, a negative one before the far end (anchor 9: the anchor).
int Builder::shiftStart() {
  const Point2 edge = box_.edge(3, 2);
  const double length = std::hypot(edge[0], edge[1]);
  if (length <= t2_) {
    offset_ = 0.0;
    return kGoOn;
  }
  const Point2 u{edge[0] / length, edge[1] / length};
  const double far = anchor_ == kAnchorMiddleTop ? 0.0 : length;
  if (mode_ == kWithOffset) {
    double d = dot(extent::minus({a_.position[0], a_.position[1]}, start_), u);
    if (std::fabs(d) <= t2_) {
      d = 0.0;
    } else if (d < 0.0) {
      d += far;
      if (std::fabs(d) <= t2_ || d > 0.0) d = 0.0;
    }
    const std::int32_t none = 0, one = annotation::kOffsetDoubles;
    if (gmdwri(model_, satellite_, rel::kRecordLeaderOffset, none, nullptr, none, nullptr, one, &d,
               none, TextIn{}, f_.status))
      return kFailed;
    offset_ = d;
  }
  start0_ = start_;
  start_ = extent::moved(start_, offset_ >= 0.0 ? offset_ : offset_ - far, u);
  applied_ = offset_;
  return kGoOn;
}

// Mode 1 without offset attaches in mode 2, and a first leader gets no knee; otherwise the
// direct-attach flag says.
void Builder::chooseAttachMode() {
  if (mode_ == kForPoint && offset_ == 0.0) {
    attachMode_ = kAttachTwo;
    if (leaders_ == 0) kneed_ = false;
    return;
  }
  attachMode_ = direct_ ? kAttachOne : kAttachTwo;
}

// An applied offset makes the shifted start the knee and the leader start from the anchor; a
// support found makes the leader end on it, the point found there saved for a retry.
void Builder::kneeFromOffset() {
  if (applied_ == 0.0) {
    if (kneed_ && alternate_ != 0) kneed_ = false;
  } else {
    if (!kneed_ || alternate_ != 0) knee_ = start_;
    kneed_ = true;
    start_ = start0_;
  }
  if (alternate_ == 0) return;
  saved_ = attach_;
  attach_ = alternate_;
  alternate_ = 0;
  attachMode_ = kAttachOne;
}

// A knee of a tolerance annotation's searched leader that adds nothing is dropped, and with it
// MarkCode 1 of the satellite: within t1 of the straight leader, or (on a support) a knee leg
// across the support.
int Builder::kneeTest() {
  if (direct_ || !kneed_ || type_ != type::kAnnotation) return kGoOn;
  bool drop = false;
  if (saved_ == 0) {
    const std::int32_t n = kPlane, k = kOneAxis;
    const Point2 d = extent::minus(end_, start_);
    Point2 v{};
    double length = 0.0, distance = 0.0;
    std::array<double, 1> along{};
    if (ynvuvv(n, d.data(), v.data(), length, f_.status)) return kFailed;
    if (ynoaot(n, k, knee_.data(), start_.data(), v.data(), distance, along.data(), f_.status))
      return kFailed;
    drop = distance <= t1_ * t1_;
  } else if (kneeAcrossSupport(drop)) {
    return kFailed;
  }
  if (!drop) return kGoOn;
  kneed_ = false;
  std::int32_t was = 0;
  return t3gemk(model_, satellite_, rel::kMarkLeader, was, f_.status);
}

// The support's two model points A and B seen in the annotation plane: the knee is dropped when
// the knee leg runs across it (|v . w| within t2).
int Builder::kneeAcrossSupport(bool& drop) {
  std::int32_t type = 0;
  if (typeOf(attach_, type)) return kFailed;
  Triple a{}, b{};
  if (type == type::kCurve) {
    std::int32_t kind1 = 0, kind2 = 0;
    Values<7> data;  // 1..3 a direction, 4..6 a point, 7 a signed length
    if (t3gxcvt(model_, attach_, kind1, kind2, data.data(), f_.status)) return kFailed;
    a = tripleAt(data, 4);
    const Triple d = tripleAt(data, 1);
    for (std::size_t i = 0; i < a.size(); ++i) b[i] = a[i] + data.value(7) * d[i];
  } else {
    std::int32_t count = 0;
    LineRecord line;  // 1, 2 the range, 3..5 the direction, 6..8 the point
    Values<kElementRecordMax> data;
    if (girmat(model_, attach_, count, data.data(), f_.status)) return kFailed;
    for (std::size_t k = 1; k <= LineRecord::kCount; ++k) line.value(k) = data.value(k);
    const Triple p = line.point(), d = line.direction();
    for (std::size_t i = 0; i < a.size(); ++i) {
      a[i] = p[i] + line.start() * d[i];
      b[i] = p[i] + line.end() * d[i];
    }
  }
  geometry::FrameParts plane;
  if (geometry::splitFrame(f_, frame_.data(), plane)) return kFailed;
  constexpr std::int32_t kSpace = 3;
  const std::int32_t n = kSpace, k = kPlane, two = kPlane;
  Point2 pa{}, pb{}, v{}, w{};
  double distance = 0.0, length = 0.0;
  if (ynoaot(n, k, a.data(), plane.origin.data(), plane.axes.data(), distance, pa.data(),
             f_.status) ||
      ynoaot(n, k, b.data(), plane.origin.data(), plane.axes.data(), distance, pb.data(),
             f_.status))
    return kFailed;
  const Point2 ab = extent::minus(pa, pb), leg = extent::minus(knee_, start_);
  if (ynvuvv(two, ab.data(), v.data(), length, f_.status) ||
      ynvuvv(two, leg.data(), w.data(), length, f_.status))
    return kFailed;
  drop = std::fabs(dot(v, w)) <= t2_;
  return kGoOn;
}

// gyatlp with `count` points; its code is left in the status word.
void Builder::attachLeader(std::int32_t count) {
  const std::array<double, 6> points{start_[0],
                                     start_[1],
                                     count == kThreePoints ? knee_[0] : end_[0],
                                     count == kThreePoints ? knee_[1] : end_[1],
                                     end_[0],
                                     end_[1]};
  (void)gyatlp(model_, a_.annotation, count, points.data(), anchor_, side_, attachMode_, attach_,
               f_.status);
}

// Mode 1 retries a leader refused on a support on the point saved there, in attach mode 2.
bool Builder::retriesOnSaved() const {
  return mode_ == kForPoint && attachMode_ == kAttachOne && saved_ != 0;
}

void Builder::onSaved() {
  f_.forgive();
  alternate_ = attach_;
  attach_ = saved_;
  saved_ = 0;
  attachMode_ = kAttachTwo;
}

// A two-point leader: a refusal fails the builder with its code, once retried in mode 1.
int Builder::twoPoints() {
  attachLeader(kTwoPoints);
  if (f_.status == 0) return kGoOn;
  if (!retriesOnSaved()) return kFailed;
  onSaved();
  attachLeader(kTwoPoints);
  return f_.status == 0 ? kGoOn : kFailed;
}

// A three-point leader: a knee too near the end (5813) is moved towards the start once; 5792 in
// mode 1 is retried on the saved point. Still refused, no leader is made: 18185.
int Builder::threePoints() {
  attachLeader(kThreePoints);
  if (f_.status == host_code::kLeaderKneeAtEnd) {
    f_.forgive();
    const std::int32_t n = kPlane;
    const Point2 back = extent::minus(start_, knee_);
    Point2 u{};
    double length = 0.0;
    if (ynvuvv(n, back.data(), u.data(), length, f_.status)) return kFailed;
    knee_ = extent::moved(knee_, kKneeShift * t2_, u);
    attachLeader(kThreePoints);
  }
  if (f_.status == host_code::kLeaderConflict && retriesOnSaved()) {
    onSaved();
    attachLeader(kThreePoints);
  }
  if (f_.status == 0) return kGoOn;
  own_ = code::kLeaderNotCreated;
  return kFailed;
}

// The end symbol of the annotation's first leader, scaled by the text size of its set; the set of
// the tolerance's owner, else the status element of the annotation's set (made when it has none).
// A failure of t3gmzsy is forgiven.
int Builder::endSymbol() {
  Element satellite = 0, owner = 0, set = 0;
  if (gt3rst(model_, a_.annotation, satellite, owner, f_.status) == kGoOn && owner != 0) {
    if (gmares(model_, owner, set, f_.status)) return kFailed;
  } else {
    if (f_.status != 0) f_.forgive();
    Element tolerancingSet = 0;
    const std::int32_t make = kMakeStatus;
    if (gt3qpe(model_, a_.annotation, tolerancingSet, f_.status)) return kFailed;
    if (t3grstp(model_, tolerancingSet, make, set, f_.status)) return kFailed;
  }
  Text8 font;
  std::array<std::int32_t, 3> style{};
  std::int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0;
  if (t3grtsi(model_, set, font, style.data(), w1, w2, w3, w4, f_.status)) return kFailed;
  const double scale = static_cast<double>(style[2]) / kPercent;
  const std::int32_t first = kFirstLeader;
  if (t3gmzsy(model_, a_.annotation, first, scale, endSymbolMode_, f_.status)) f_.forgive();
  return kGoOn;
}

// Mode 1: a leader that ends on a point element gives its coordinates.
int Builder::pointResult() {
  std::int32_t type = 0;
  if (typeOf(attach_, type)) return kFailed;
  if (type != type::kPoint) return kGoOn;
  std::int32_t count = 0;
  Values<kElementRecordMax> data;
  if (girmat(model_, attach_, count, data.data(), f_.status)) return kFailed;
  for (std::size_t i = 0; i < 3; ++i) a_.point[i] = data.values[i];
  a_.pointFlag = 1;
  return kGoOn;
}

int Builder::typeOf(Element e, std::int32_t& type) {
  std::int32_t subtype = 0, temporary = 0;
  return girtps(model_, e, type, subtype, temporary, f_.status);
}

}  // namespace leader

namespace {

int build(frame::Spec s, const Model& model, const leader::Args& a, std::int32_t& err) {
  bool switchedOff = false;  // before the frame, whose restore reads it
  frame::Frame f(s, err);
  return leader::Builder(f, model, a, switchedOff).run();
}

}  // namespace

int t3gwlgd(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& target,
            const std::int32_t& directAttach, const std::int32_t& singleLeader, std::int32_t& err) {
  const Element none = 0;
  std::int32_t pointFlag = 0;
  const leader::Args a{none,         annotation, target,    directAttach,
                       singleLeader, nullptr,    pointFlag, nullptr};
  return build(frame::spec("t3gwlgd"), model, a, err);
}

int t3gwlg1(const std::int32_t& model, const std::int32_t& satellite,
            const std::int32_t& annotation, const std::int32_t& target,
            const std::int32_t& directAttach, const std::int32_t& singleLeader,
            std::int32_t& pointFlag, double* point, std::int32_t& err) {
  const leader::Args a{satellite,    annotation, target,    directAttach,
                       singleLeader, nullptr,    pointFlag, point};
  return build(frame::spec("t3gwlg1"), model, a, err);
}

int t3gwlg2(const std::int32_t& model, const std::int32_t& satellite,
            const std::int32_t& annotation, const std::int32_t& target,
            const std::int32_t& directAttach, const std::int32_t& singleLeader, std::int32_t& err) {
  std::int32_t pointFlag = 0;
  const leader::Args a{satellite,    annotation, target,    directAttach,
                       singleLeader, nullptr,    pointFlag, nullptr};
  return build(frame::spec("t3gwlg2"), model, a, err);
}

int t3gwlg3(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& target,
            const std::int32_t& directAttach, const double* position,
            const std::int32_t& singleLeader, std::int32_t& err) {
  const Element none = 0;
  std::int32_t pointFlag = 0;
  const leader::Args a{none,         annotation, target,    directAttach,
                       singleLeader, position,   pointFlag, nullptr};
  return build(frame::spec("t3gwlg3"), model, a, err);
}

}  // namespace gdt
