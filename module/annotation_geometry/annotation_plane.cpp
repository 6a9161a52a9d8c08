// Annotation plane: the plane in which the annotation of a tolerance is drawn (t3gxpvt), a
// reference plane tried and turned to the supports' direction or a plane built on it, its origin
// put on the supports, and a reference plane used for the first time aligned and marked.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/temporary_elements.hpp"
#include "frame/codes.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using geometry::RecordAt;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kNoWord = 0;       // the word gt3weg, gcwksb and gcwbox take
constexpr double kModelTolerance = -1.0;  // asrcbe1: the model's t2

// The reference argument: no plane, the planes related to the current set, else one element.
constexpr std::int32_t kNoReference = -1;
constexpr std::int32_t kSetPlanes = 0;

// The plane rule: a plane containing the direction, or one across it.
constexpr std::int32_t kContaining = 0;
constexpr std::int32_t kAcross = 1;

// SupportKinds: plain, the two angles, the kinds whose support may want a circle (4 to 9), an
// axial feature along the view normal (4) and not along it (8), the same once its section circle
// lies across the axis (10).
constexpr std::int32_t kPlain = 0;
constexpr std::int32_t kAngle = 3;
constexpr std::int32_t kAngleOther = 15;
constexpr std::int32_t kFirstRound = 4;
constexpr std::int32_t kLastRound = 9;
constexpr std::int32_t kAxialAlong = 4;
constexpr std::int32_t kAxialOblique = 8;
constexpr std::int32_t kAxialAcross = 10;

constexpr std::int32_t kThroughPointedSet = 1;  // the PointedSet answer that turns the axes
constexpr std::int32_t kNotThroughPointedSet = 0;

// A kind-7 support given by its base point.
constexpr std::int32_t kSubKindOnBase = 21;

// Related elements (gircpr): the component (kind 1) of a face.
constexpr std::int32_t kComponent = 1;
constexpr std::int32_t kDecodedWhole = 35;     // lecpts: a face made no working element of
constexpr std::int32_t kComponentOfPaths = 2;  // a component's subtype that gcwvsf works on

constexpr double kCoplanarCosine = 9.9e-07;  // |N . D| of a plane containing a circle or plane
constexpr double kQuarterTurn = 1.5707963267948966;

// The host's geometric switch goes off on every exit.
int switchOff(const frame::Restore& /*r*/, std::int32_t& /*status*/) {
  autfof();
  return kGoOn;
}

[[nodiscard]] double dot(const Triple& a, const Triple& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
[[nodiscard]] Triple along(const Triple& p, double h, const Triple& d) {
  return {p[0] + h * d[0], p[1] + h * d[1], p[2] + h * d[2]};
}

// U and V of a frame (values 2, 5, 8 and 3, 6, 9), and written back there.
void axesOf(const ViewAxisFrame& fr, Triple& u, Triple& v) {
  for (std::size_t i = 0; i < u.size(); ++i) {
    u[i] = fr.firstAxis(i);
    v[i] = fr.secondAxis(i);
  }
}
void setAxes(ViewAxisFrame& fr, const Triple& u, const Triple& v) {
  for (std::size_t i = 0; i < u.size(); ++i) {
    fr.values[3 * i + 1] = u[i];
    fr.values[3 * i + 2] = v[i];
  }
}

// One support as the routine keeps it: its element, GeometricKind and geometry (value 10 the
// sub-kind).
struct Support {
  Element element = 0;
  std::int32_t kind = geometric::kNone;
  FeatureRecord g;

  [[nodiscard]] std::int32_t subKind() const {
    return static_cast<std::int32_t>(std::lround(g.value(10)));
  }
  // A line or axis, a surface of revolution but a cylinder, a further kind carried by a line.
  [[nodiscard]] bool axial() const {
    return kind == geometric::kLine ||
           (kind == geometric::kRevolution && subKind() != subkind::kCylinder) ||
           kind == geometric::kLineOther;
  }
  [[nodiscard]] bool lineOrRevolution() const {
    return kind == geometric::kLine || kind == geometric::kRevolution;
  }
};

// What the caller hands in.
struct Given {
  Element reference;
  std::int32_t count;
  const std::int32_t* supports;
  const std::int32_t* kinds;
  const double* geometry;
  std::int32_t pointedSetAnswer;
  const std::int32_t* associations;
};

// The result of a candidate's circle step: refused, accepted, or left to the tests below.
enum class Verdict : std::uint8_t { Open, Refused, Accepted };

// One call's work, step by step; each step answers 1 with the failed call's code in the status
// word (0: the default code).
class PlaneWork {
 public:
  PlaneWork(Frame& f, const Model& model, const Given& in, std::int32_t supportKind)
      : f_(f), model_(model), in_(in), kind_(supportKind) {}

  [[nodiscard]] int supports();
  [[nodiscard]] int circleWanted();
  [[nodiscard]] int direction();
  [[nodiscard]] int candidates();
  [[nodiscard]] bool accepted() const { return plane_ != 0; }
  [[nodiscard]] int builtFrame();
  void callersSupports();
  [[nodiscard]] int origin();
  [[nodiscard]] int alignment();
  [[nodiscard]] int circleKind();
  [[nodiscard]] int persist();
  // The outputs, on the normal exit.
  [[nodiscard]] int answer(std::int32_t& supportKind, std::int32_t& planeElement, double* frame,
                           double* origin, double* axes);

 private:
  [[nodiscard]] int feature(Element e, Support& s);
  [[nodiscard]] int firstOf(Handle& list, Element& first) {
    return records::firstOf(f_, list, first);
  }
  [[nodiscard]] int firstRelated(Element e, std::int32_t kind, Element& first);
  [[nodiscard]] int candidate(Element p, bool& accepted);
  [[nodiscard]] int readCandidate(Element p, bool& usable);
  [[nodiscard]] int circleIn(Verdict& v);
  [[nodiscard]] int circleInCandidate(Element& plane, Element& made, Verdict& v);
  [[nodiscard]] int angleTest(bool& accepted);
  [[nodiscard]] int turn(double angle, const Triple& x);
  [[nodiscard]] int adjust(Triple& u, Triple& v);
  [[nodiscard]] int normal(const Triple& u, const Triple& v, Triple& n);
  [[nodiscard]] int boxCentre(Element e, Triple& centre);
  [[nodiscard]] int baseOnBox(const Support& s, Triple& base);
  [[nodiscard]] Triple originRule(const Support& s, const Triple& base) const;
  [[nodiscard]] int onElement();
  [[nodiscard]] int meetsThrough(const Triple& q, bool& meets);
  [[nodiscard]] int workingBox(std::int32_t hostType, Triple& centre);
  [[nodiscard]] int finalised(Element& working, bool failed);
  void putBack();
  [[nodiscard]] bool oneSupport() const { return in_.count == 1; }

  Frame& f_;
  const Model& model_;
  const Given& in_;
  std::int32_t kind_;  // the SupportKind as it becomes
  std::array<Support, 2> s_{};
  Element s0_ = 0;  // support 1 before a circle replaced it
  double t2_ = 0.0;
  std::int32_t rule_ = kContaining;
  Triple d_{};  // the supports' direction
  bool circleWanted_ = false;
  Element circle_ = 0;  // the temporary circle that stands for support 1, held
  CircleRecord circleRecord_;
  // The candidate under test, then the accepted plane: its host type, its frame as read, its
  // own origin and unit axes, and the working frame.
  Element plane_ = 0;
  std::int32_t planeType_ = 0;
  ViewAxisFrame read_;
  Triple ownOrigin_{}, ownU_{}, ownV_{};
  ViewAxisFrame frame_;
  Triple origin_{}, u_{}, v_{};
  // The persistent part of the alignment, written last.
  bool align_ = false, mark_ = false;
};

int PlaneWork::feature(Element e, Support& s) {
  const std::int32_t zero = 0;
  const double none = 0.0;
  std::int32_t subKind = 0, word9 = 0, word10 = 0;
  s.element = e;
  if (gt3xbm(model_, e, zero, zero, none, s.g.data(), s.kind, subKind, word9, word10, f_.status))
    return kFailed;
  s.g.value(10) = subKind;
  return kGoOn;
}

int PlaneWork::firstRelated(Element e, std::int32_t kind, Element& first) {
  first = 0;
  Handle list = 0;
  if (records::heldList(f_, list, [&] { return gircpr(model_, e, kind, list, f_.status); }))
    return kFailed;
  return firstOf(list, first);
}

// Step 1: each support is the caller's, or the first geometric element of its association.
int PlaneWork::supports() {
  for (std::int32_t i = 0; i < in_.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Support& s = s_[k];
    const Element association = in_.associations[k];
    if (association == 0) {
      s.element = in_.supports[k];
      s.kind = in_.kinds[k];
      std::copy_n(in_.geometry + k * FeatureRecord::kCount, FeatureRecord::kCount, s.g.data());
      continue;
    }
    const std::int32_t flag = 0, word = kNoWord;
    Handle list = 0;
    std::int32_t scratch = 0;
    if (records::heldList(f_, list, [&] {
          return gt3weg(model_, association, flag, word, list, scratch, f_.status);
        }))
      return kFailed;
    Element first = 0;
    if (firstOf(list, first)) return kFailed;
    if (first == 0) {
      f_.status = 0;  // an association without geometry: the default code
      return kFailed;
    }
    if (feature(first, s)) return kFailed;
  }
  double t1 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  return girtol(model_, t1, t2_, t3, t4, t5, f_.status);
}

// Step 2: a single round support of a face (a sphere, a cone, a further kind) wants a circle; the
// circle of its base position stands for it. Its circle not found leaves it as it is.
int PlaneWork::circleWanted() {
  if (kind_ < kFirstRound || kind_ > kLastRound || !oneSupport()) return kGoOn;
  const Support& s = s_[0];
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, s.element, type, subtype, temporary, f_.status)) return kFailed;
  if (type != type::kSolidFace) return kGoOn;
  bool wants = false;
  if (temporaries::wantsCircle(f_, model_, s.element, s.kind, s.subKind(), wants)) return kFailed;
  if (!wants) return kGoOn;
  circleWanted_ = true;
  s0_ = s.element;
  autfon();
  const Element none = 0;
  double value = 0.0;
  std::int32_t found = 0, sign = 0;
  if (gt3xfil(model_, s0_, none, value, found, sign, circleRecord_.data(), f_.status)) {
    f_.forgive();
    return kGoOn;
  }
  if (temporaries::newCircle(f_, model_, circleRecord_, circle_)) return kFailed;
  return feature(circle_, s_[0]);
}

// Step 3.
int PlaneWork::direction() {
  const bool angle = kind_ == kAngle || kind_ == kAngleOther;
  rule_ = angle && in_.count >= 2 ? kAcross : kContaining;
  const std::array<Element, 2> e{s_[0].element, s_[1].element};
  autfon();
  return t3gxdir(model_, in_.count, e.data(), rule_, d_.data(), f_.status);
}

// Step 4: the candidates in order until one is accepted.
int PlaneWork::candidates() {
  if (in_.reference == kNoReference) return kGoOn;
  bool ok = false;
  if (in_.reference != kSetPlanes) {
    if (candidate(in_.reference, ok)) return kFailed;
    if (!ok) plane_ = 0;
    return kGoOn;
  }
  Element set = 0;
  if (gt3qcp(model_, set, f_.status)) return kFailed;
  if (set == 0) return kGoOn;  // no current set: no candidate
  Handle planes = 0;
  if (records::heldList(f_, planes, [&] { return gt3rpl(model_, set, planes, f_.status); }))
    return kFailed;
  Items<Element> ids(planes);
  std::int32_t n = 0;
  if (ids.receive(f_.status, n)) return kFailed;
  for (std::int32_t i = 1; i <= n && !ok; ++i) {
    Element p = 0;
    if (ids.read(i, p, f_.status) || candidate(p, ok)) return kFailed;
  }
  if (!ok) plane_ = 0;
  return f_.release(planes);
}

// Candidate `p` read and tested: accepted unchanged for a point support, by its circle for a
// support that wants one, by the zone-plane relation or the angle test otherwise.
int PlaneWork::candidate(Element p, bool& accepted) {
  accepted = false;
  autfon();
  bool usable = false;
  if (readCandidate(p, usable)) return kFailed;
  if (!usable) return kGoOn;
  const Support& s = s_[0];
  if (oneSupport() && (s.kind == geometric::kPoint || s.kind == geometric::kPointOther)) {
    accepted = true;
    return kGoOn;
  }
  if (circleWanted_) {
    Verdict v = Verdict::Open;
    if (circleIn(v)) return kFailed;
    if (v != Verdict::Open) {
      accepted = v == Verdict::Accepted;
      return kGoOn;
    }
  }
  if (kind_ == kAxialAcross && s_[0].kind == geometric::kLine) {
    const Element noTolerance = 0;
    Element related = 0;
    std::int32_t flag = 0;
    if (t3gqzpc(model_, noTolerance, s_[0].element, p, related, flag, f_.status)) return kFailed;
    if (flag == 1) {
      accepted = true;
      return kGoOn;
    }
  }
  return angleTest(accepted);
}

// Step 4.1: the candidate's frame (a face's through gcwksb), split with unit axes, and kept as
// read. A candidate that holds no frame of a plane is not usable.
int PlaneWork::readCandidate(Element p, bool& usable) {
  usable = false;
  plane_ = p;
  bool isFrame = false;
  if (geometry::readPlaneFrame(f_, model_, p, planeType_, read_, isFrame)) return kFailed;
  if (!isFrame) return kGoOn;
  frame_ = read_;
  geometry::FrameParts parts;
  if (geometry::splitFrame(f_, read_.data(), parts)) return kFailed;
  std::copy_n(parts.origin.begin(), 3, origin_.begin());
  std::copy_n(parts.u(), 3, u_.begin());
  std::copy_n(parts.v(), 3, v_.begin());
  ownOrigin_ = origin_;
  ownU_ = u_;
  ownV_ = v_;
  // Axes that span no plane give no normal to test.
  Triple n{};
  if (normal(u_, v_, n)) return kFailed;
  usable = dot(n, n) > t2_ * t2_;
  return kGoOn;
}

// Step 4.3: the circle of the support in the candidate: none refuses it, one found replaces the
// support's circle and accepts it. A failure here is forgiven and leaves the tests below to
// decide; the step's plane, and a circle it made but did not keep, go.
int PlaneWork::circleIn(Verdict& v) {
  autfon();
  Element plane = 0, made = 0;
  if (circleInCandidate(plane, made, v)) {
    f_.forgive();
    v = Verdict::Open;
  }
  for (Element* e : {&made, &plane})
    if (f_.releaseTemporary(*e)) f_.forgive();
  return kGoOn;
}

int PlaneWork::circleInCandidate(Element& plane, Element& made, Verdict& v) {
  if (temporaries::newPlane(f_, model_, frame_, plane)) return kFailed;
  double value = 0.0;
  std::int32_t found = 0, sign = 0;
  CircleRecord r;
  if (gt3xfil(model_, s0_, plane, value, found, sign, r.data(), f_.status)) return kFailed;
  if (found != 1) {
    v = Verdict::Refused;
    return kGoOn;
  }
  if (temporaries::newCircle(f_, model_, r, made)) return kFailed;
  Support next;
  if (feature(made, next)) return kFailed;
  const std::array<Element, 2> e{made, s_[1].element};
  Triple d{};
  if (t3gxdir(model_, in_.count, e.data(), rule_, d.data(), f_.status)) return kFailed;
  // The new circle stands for the support from here on; the one it replaces goes.
  Element previous = circle_;
  circle_ = made;
  made = 0;
  circleRecord_ = r;
  s_[0] = next;
  d_ = d;
  v = Verdict::Accepted;
  if (f_.releaseTemporary(previous)) f_.forgive();
  return kGoOn;
}

int PlaneWork::normal(const Triple& u, const Triple& v, Triple& n) {
  const std::int32_t dim = kDimension;
  return ynvvvv(dim, u.data(), v.data(), n.data(), f_.status);
}

// Step 4.5: the candidate by the angle between its normal N and the direction D (s the sine, c
// the cosine), turned where the support wants it about X = N x D through its origin.
int PlaneWork::angleTest(bool& accepted) {
  accepted = false;
  autfon();
  const std::int32_t dim = kDimension;
  Triple n{}, x{};
  if (normal(u_, v_, n) || normal(n, d_, x)) return kFailed;
  double s = 0.0;
  if (ynvuvv(dim, x.data(), x.data(), s, f_.status)) {
    if (f_.status != host_code::kZeroVector) return kFailed;
    f_.forgive();  // N along D
    s = 0.0;
  }
  s = std::min(s, 1.0);
  double c = 0.0;
  if (ynvpvv(dim, n.data(), d_.data(), c, f_.status)) return kFailed;
  const Support& sp = s_[0];
  const bool axialToBe = sp.axial() && circle_ == 0 && kind_ == kAxialAlong;
  if (s < t2_) {
    // The plane stands across D.
    accepted = rule_ == kAcross || (sp.axial() && (kind_ == kAxialAlong || kind_ == kPlain));
    return kGoOn;
  }
  const bool flat =
      oneSupport() && (sp.subKind() == subkind::kCircle || sp.subKind() == subkind::kPlane);
  const bool containing = flat ? std::abs(c) < kCoplanarCosine : 1.0 - s < t2_;
  const bool stays =
      (kind_ == kPlain || kind_ == kAxialAcross) && in_.pointedSetAnswer != kThroughPointedSet;
  const double sign = c < 0.0 ? -1.0 : 1.0;
  if (containing) {
    accepted = rule_ == kContaining || kind_ == kAxialAcross;
    if (!stays && rule_ == kContaining && turn(-sign * std::acos(s), x)) return kFailed;
    if (axialToBe) kind_ = kAxialOblique;
    return kGoOn;
  }
  // Oblique: turned to contain D (plane rule 0), or to stand across it (plane rule 1, a circle).
  accepted = kind_ != kAxialAcross;
  if (stays || !accepted) return kGoOn;
  double angle = rule_ == kAcross ? std::asin(s) : -std::acos(s);
  if (rule_ == kContaining && axialToBe) kind_ = kAxialOblique;
  if (circle_ != 0) angle += kQuarterTurn;
  return turn(sign * angle, x);
}

// U and V turned by `angle` about the axis X through the origin.
int PlaneWork::turn(double angle, const Triple& x) {
  const std::int32_t dim = kDimension;
  std::array<double, 9> rotation{};
  Triple translation{}, u{}, v{};
  if (ynawrt(dim, angle, origin_.data(), x.data(), rotation.data(), translation.data(), f_.status))
    return kFailed;
  if (ynmpmv(dim, dim, rotation.data(), u_.data(), u.data(), f_.status) ||
      ynmpmv(dim, dim, rotation.data(), v_.data(), v.data(), f_.status))
    return kFailed;
  u_ = u;
  v_ = v;
  return kGoOn;
}

// The axes as the host's drafting test of two axes wants them: scaled by its multipliers, then
// U reversed, or (U, V) turned to (-V, U), or U and V exchanged, as its flags say.
int PlaneWork::adjust(Triple& u, Triple& v) {
  std::array<std::uint8_t, 6> flag{};
  double mU = 1.0, mV = 1.0;
  if (gymtst(u.data(), v.data(), flag[0], flag[1], flag[2], mU, flag[3], flag[4], flag[5], mV,
             f_.status))
    return kFailed;
  for (std::size_t i = 0; i < u.size(); ++i) {
    u[i] *= mU;
    v[i] *= mV;
  }
  const auto set = [&](std::size_t k) { return flag[k - 1] != 0; };
  if (set(1) && set(6)) {
    for (double& x : u) x = -x;
  } else if (set(3) && set(4)) {
    const Triple w = u;
    for (std::size_t i = 0; i < u.size(); ++i) u[i] = -v[i];
    v = w;
  } else if ((set(2) && set(4)) || (set(3) && set(5))) {
    std::swap(u, v);
  }
  return kGoOn;
}

// Step 5: the frame built on D, its axes adjusted.
int PlaneWork::builtFrame() {
  autfon();
  if (circle_ != 0) rule_ = kAcross;
  if (t3gxpvp(model_, d_.data(), rule_, frame_.data(), f_.status)) return kFailed;
  Triple u{}, v{};
  axesOf(frame_, u, v);
  if (adjust(u, v)) return kFailed;
  setAxes(frame_, u, v);
  if (s_[0].axial() && circle_ == 0 && kind_ == kAxialAlong) kind_ = kAxialOblique;
  geometry::FrameParts parts;
  if (geometry::splitFrame(f_, frame_.data(), parts)) return kFailed;
  std::copy_n(parts.origin.begin(), 3, origin_.begin());
  std::copy_n(parts.u(), 3, u_.begin());
  std::copy_n(parts.v(), 3, v_.begin());
  return kGoOn;
}

// Step 6: a plain or across kind puts the origin on the caller's own supports.
void PlaneWork::callersSupports() {
  if (kind_ != kPlain && kind_ != kAxialAcross) return;
  for (std::int32_t i = 0; i < in_.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (in_.associations[k] == 0) continue;
    s_[k].element = in_.supports[k];
    s_[k].kind = in_.kinds[k];
    std::copy_n(in_.geometry + k * FeatureRecord::kCount, FeatureRecord::kCount, s_[k].g.data());
  }
}

int PlaneWork::boxCentre(Element e, Triple& centre) {
  const std::int32_t word = kNoWord;
  Triple least{}, greatest{};
  if (gcwbox(model_, e, word, least.data(), greatest.data(), f_.status)) return kFailed;
  for (std::size_t i = 0; i < centre.size(); ++i) centre[i] = (least[i] + greatest[i]) / 2.0;
  return kGoOn;
}

// Step 7's box base point: a single curve or axis seen other than along the normal gives the
// centre of its element's box (a reference's element, or the one under it, made for the step).
int PlaneWork::baseOnBox(const Support& sj, Triple& base) {
  if (!oneSupport() || in_.pointedSetAnswer != kNotThroughPointedSet) return kGoOn;
  const Support& s = s_[0];
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, s.element, type, subtype, temporary, f_.status)) return kFailed;
  const bool curve = type >= type::kCurve20 && type < type::kCurve24;
  const bool line = (type == type::kCurve || type == type::kReference) && s.lineOrRevolution();
  if (!curve && !line) return kGoOn;
  if (kind_ >= kAxialOblique && kind_ <= kLastRound && s.lineOrRevolution()) return kGoOn;
  Triple n{};
  std::int32_t related = 0;
  if (normal(u_, v_, n) ||
      geometry::relation(f_, model_, kModelTolerance, kModelTolerance, RecordAt::Normal,
                         sj.g.data(), RecordAt::Normal, n.data(), related))
    return kFailed;
  if (related == geometry::kRelatedParallel) return kGoOn;
  if (type != type::kReference) return boxCentre(s.element, base);
  Element named = 0;
  std::int32_t flag = 0;
  if (girmnp(model_, s.element, named, flag, f_.status)) return kFailed;
  if (flag != 0) return boxCentre(named, base);
  Element under = 0;
  std::int32_t existing = 0;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gscted(model_, s.element, under, existing, f_.status) != kGoOn;
  if (existing == 0) f_.holdTemporary(model_, under);
  if (failed || boxCentre(under, base)) return kFailed;
  return existing == 0 ? f_.releaseTemporary(under) : kGoOn;
}

// The origin an axial support gives from base point B: the middle of an axis, a cone's base
// position, a cylinder's or a circle's centre, half the radius along another's axis.
Triple PlaneWork::originRule(const Support& s, const Triple& base) const {
  const Triple d = s.g.direction();
  if (s.kind == geometric::kLine) return along(base, s.g.value(8) / 2.0, d);
  double h = s.g.value(7) / 2.0;
  if (s.kind == geometric::kRevolution && s.subKind() == subkind::kCone)
    h = (s.g.value(8) + s.g.value(9)) / 2.0;
  if (s.kind == geometric::kRevolution &&
      (s.subKind() == subkind::kCylinder || s.subKind() == subkind::kCircle))
    h = 0.0;
  return along(base, h, d);
}

// Steps 7 and 8: the origin on the supports.
int PlaneWork::origin() {
  autfon();
  const Support& s1 = s_[0];
  const Support& s2 = s_[1];
  const bool two = in_.count >= 2;
  const bool second =
      two &&
      ((s1.kind == geometric::kPlane && (s2.kind == geometric::kPoint || s2.lineOrRevolution())) ||
       (s1.lineOrRevolution() && s2.kind == geometric::kPoint));
  const Support& sj = second ? s2 : s1;
  Triple base = sj.g.centre();
  if (baseOnBox(sj, base)) return kFailed;
  switch (sj.kind) {
    case geometric::kLine:
    case geometric::kRevolution:
    case geometric::kLineOther: origin_ = originRule(sj, base); break;
    case geometric::kPoint: origin_ = sj.g.direction(); break;
    case geometric::kPlane: {
      origin_ = sj.g.planePoint();
      if (two && s1.kind == geometric::kPlane && s2.kind == geometric::kPlane) {
        const Triple other = s2.g.planePoint();
        for (std::size_t i = 0; i < origin_.size(); ++i) origin_[i] = (origin_[i] + other[i]) / 2.0;
      }
      return kGoOn;
    }
    case geometric::kPointOther:
      origin_ = sj.subKind() == kSubKindOnBase ? base : sj.g.direction();
      return kGoOn;
    default: break;
  }
  return onElement();
}

// Step 8: on a single face, skin or surface support, the origin where the plane through the
// point the support gives meets it, else the centre of the box of its working element.
int PlaneWork::onElement() {
  const bool plain = kind_ == kPlain || kind_ == kAxialAcross;
  if (!oneSupport() || in_.pointedSetAnswer != kNotThroughPointedSet || !plain) return kGoOn;
  const Support& s = s_[0];
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, s.element, type, subtype, temporary, f_.status)) return kFailed;
  if (type != type::kSolidFace && type != type::kSurface && type != type::kFace &&
      type != type::kSkin)
    return kGoOn;
  if (s.lineOrRevolution() || s.kind == geometric::kPoint) {
    Triple q = s.g.direction();
    if (s.kind != geometric::kPoint) {
      Triple n{};
      std::int32_t related = 0;
      if (normal(u_, v_, n) ||
          geometry::relation(f_, model_, kModelTolerance, kModelTolerance, RecordAt::Normal,
                             s.g.data(), RecordAt::Normal, n.data(), related))
        return kFailed;
      q = related == geometry::kRelatedParallel ? origin_ : originRule(s, s.g.centre());
    }
    bool meets = false;
    if (meetsThrough(q, meets)) return kFailed;
    if (meets) {
      origin_ = q;
      return kGoOn;
    }
  }
  autfon();
  return workingBox(type, origin_);
}

// Whether the plane through `q` with the current axes meets support 1.
int PlaneWork::meetsThrough(const Triple& q, bool& meets) {
  meets = false;
  const std::array<double, 6> axes{u_[0], u_[1], u_[2], v_[0], v_[1], v_[2]};
  ViewAxisFrame through;
  if (ynqpmc(q.data(), axes.data(), through.data(), f_.status)) return kFailed;
  Element plane = 0;
  if (temporaries::newPlane(f_, model_, through, plane)) return kFailed;
  std::int32_t answer = 0;
  if (t3gxpgi(model_, plane, s_[0].element, answer, f_.status)) return kFailed;
  meets = answer == 1;
  return f_.releaseTemporary(plane);
}

// The centre of the box of support 1's working element: for a face of a solid, one made from its
// component and the first element related to it (a component of paths), else one made from the
// face; support 1 itself for another element, or a face the host made no element of.
int PlaneWork::workingBox(std::int32_t hostType, Triple& centre) {
  const Element support = s_[0].element;
  Element working = 0;
  if (hostType == type::kSolidFace) {
    Element decoded = 0;
    std::int32_t kind = 0, word = 0;
    if (lecpts(support, decoded, kind, word, f_.status)) return kFailed;
    if (kind != kDecodedWhole) {
      Element component = 0;
      if (firstRelated(support, kComponent, component)) return kFailed;
      std::int32_t type = 0, subtype = 0, temporary = 0;
      if (component != 0 && girtps(model_, component, type, subtype, temporary, f_.status))
        return kFailed;
      if (component != 0 && subtype == kComponentOfPaths) {
        Handle list = 0;
        Element path = 0;
        if (records::heldList(f_, list, [&] { return girkrs(model_, support, list, f_.status); }) ||
            firstOf(list, path))
          return kFailed;
        if (path != 0 && gictem(f_.status)) return kFailed;
        if (path != 0 &&
            finalised(working, gcwvsf(model_, path, component, working, f_.status) != kGoOn))
          return kFailed;
      }
      if (working == 0) {
        std::int32_t word1 = 0, word2 = 0;
        if (gictem(f_.status)) return kFailed;
        if (finalised(working, gcwksf(model_, support, working, word1, word2, f_.status) != kGoOn))
          return kFailed;
      }
    }
  }
  if (working == 0) return boxCentre(support, centre);
  return finalised(working, boxCentre(working, centre) != kGoOn) ||
         t3geeva(model_, working, f_.status);
}

// A working element a failed step made is finalised at once, the step's code kept; 1 when the
// step failed.
int PlaneWork::finalised(Element& working, bool failed) {
  if (!failed) return kGoOn;
  if (working != 0) {
    std::int32_t scratch = 0;
    (void)t3geeva(model_, working, scratch);
    working = 0;
  }
  return kFailed;
}

// Step 9: a reference plane used for the first time, not passive, takes the result's axes, turned
// as the host's test of two axes wants them when the plane kept its normal. Only what is to be
// written is decided here: the placement when an axis changed (a host plane only), else the mark.
int PlaneWork::alignment() {
  if (plane_ == 0) return kGoOn;
  const std::int32_t number = rel::kMarkPlaneSet;
  std::int32_t set = 0;
  if (t3grmk(model_, plane_, number, set, f_.status)) return kFailed;
  if (set != 0) return kGoOn;
  std::int32_t word1 = 0, passive = 0, word3 = 0, word4 = 0, word5 = 0;
  if (girele(model_, plane_, word1, passive, word3, word4, word5, f_.status)) return kFailed;
  if (passive != 0) return kGoOn;
  Triple n{}, own{};
  std::int32_t related = 0;
  if (normal(u_, v_, n) || normal(ownU_, ownV_, own) ||
      geometry::relation(f_, model_, kModelTolerance, kModelTolerance, RecordAt::Normal, n.data(),
                         RecordAt::Normal, own.data(), related))
    return kFailed;
  if (related == geometry::kRelatedParallel && adjust(u_, v_)) return kFailed;
  bool changed = false;
  for (std::size_t i = 0; i < u_.size(); ++i)
    changed = changed || std::abs(u_[i] - ownU_[i]) > t2_ || std::abs(v_[i] - ownV_[i]) > t2_;
  mark_ = !changed;
  align_ = changed && planeType_ == type::kPlane;
  return kGoOn;
}

// Step 11: a circle that stands for the support lies across the plane (4) or not (8).
int PlaneWork::circleKind() {
  if (circle_ == 0) return kGoOn;
  Triple nc{}, n{};
  std::int32_t related = 0;
  if (normal(circleRecord_.firstAxis(), circleRecord_.secondAxis(), nc) || normal(u_, v_, n) ||
      geometry::relation(f_, model_, kModelTolerance, kModelTolerance, RecordAt::Normal, nc.data(),
                         RecordAt::Normal, n.data(), related))
    return kFailed;
  if (related == geometry::kRelatedParallel && kind_ == kAxialOblique) kind_ = kAxialAlong;
  else if (related != geometry::kRelatedParallel && kind_ == kAxialAlong) kind_ = kAxialOblique;
  return kGoOn;
}

// The reference plane written last: aligned through a temporary plane of its own origin and the
// result's axes, then marked; marked only when its axes stood. An alignment the host refuses is
// forgiven and leaves it unmarked; a failure after it puts its placement back, so that the mark
// is the last thing written.
int PlaneWork::persist() {
  const std::int32_t number = rel::kMarkPlaneSet;
  if (mark_) return t3gwmk(model_, plane_, number, f_.status);
  if (!align_) return kGoOn;
  autfon();
  const std::array<double, 6> axes{u_[0], u_[1], u_[2], v_[0], v_[1], v_[2]};
  ViewAxisFrame aligned;
  if (ynqpmc(ownOrigin_.data(), axes.data(), aligned.data(), f_.status)) return kFailed;
  Element plane = 0;
  if (temporaries::newPlane(f_, model_, aligned, plane)) return kFailed;
  if (gicmat(model_, plane_, plane, f_.status)) {
    putBack();
    f_.forgive();
    return f_.releaseTemporary(plane);
  }
  if (f_.releaseTemporary(plane) || t3gwmk(model_, plane_, number, f_.status)) {
    putBack();
    return kFailed;
  }
  return kGoOn;
}

// The reference plane takes back its placement as read, through a plane made for it; the code in
// the status word stays, and what fails here is left as it is.
void PlaneWork::putBack() {
  std::int32_t scratch = 0;
  Element back = 0;
  if (gictem(scratch) || giwpln(model_, read_.data(), back, scratch) || back == 0) {
    if (back != 0) (void)gidelt(model_, back, scratch);
    return;
  }
  (void)gicmat(model_, plane_, back, scratch);
  (void)gidelt(model_, back, scratch);
}

int PlaneWork::answer(std::int32_t& supportKind, std::int32_t& planeElement, double* frame,
                      double* origin, double* axes) {
  const std::array<double, 6> a{u_[0], u_[1], u_[2], v_[0], v_[1], v_[2]};
  if (ynqpmc(origin_.data(), a.data(), frame_.data(), f_.status)) return kFailed;
  // The circle served its turn; the reference plane is written last.
  if (circleKind() || f_.releaseTemporary(circle_) || persist()) return kFailed;
  supportKind = kind_;
  planeElement = plane_;
  std::copy(frame_.values.begin(), frame_.values.end(), frame);
  std::copy(origin_.begin(), origin_.end(), origin);
  std::copy(a.begin(), a.end(), axes);
  return kGoOn;
}

}  // namespace

// T3GXPVT: the frame, origin and axes of the plane in which the annotation of the tolerance with
// `count` supports is drawn, and the reference plane accepted for it (0 for none). reference -1
// tries no plane, 0 the planes of the current set, another value that element alone, which not
// accepted fails with 18154. SupportKind 4 and 8 exchange as the plane stands to an axial
// support. The temporaries made go; a reference plane used for the first time is aligned and
// marked 117 once the rest has succeeded. A count outside 1..2 is refused with 18151; a failed
// call passes its code on, the outputs as they were but planeElement 0.
int t3gxpvt(const std::int32_t& model, const std::int32_t& reference, std::int32_t& supportKind,
            const std::int32_t& count, const std::int32_t* supports, const std::int32_t* kinds,
            const double* geometry, const std::int32_t& pointedSetAnswer,
            const std::int32_t* associations, std::int32_t& planeElement, double* frame,
            double* origin, double* axes, std::int32_t& err) {
  Frame f(spec("t3gxpvt"), err);
  const Given in{reference, count, supports, kinds, geometry, pointedSetAnswer, associations};
  planeElement = 0;
  if (in.count < 1 || in.count > 2 || in.reference < kNoReference || !supports || !kinds ||
      !geometry || !associations || !frame || !origin || !axes)
    return f.raise(code::kBadArgument);
  f.holdRestore({&switchOff, model, {}});
  PlaneWork w(f, model, in, supportKind);
  if (w.supports() || w.circleWanted() || w.direction() || w.candidates()) return f.fail();
  if (!w.accepted() && in.reference > kSetPlanes) return f.raise(code::kReferencePlaneRefused);
  if (!w.accepted() && w.builtFrame()) return f.fail();
  w.callersSupports();
  if (w.origin() || w.alignment()) return f.fail();
  if (w.answer(supportKind, planeElement, frame, origin, axes)) return f.fail();
  return f.done();
}

}  // namespace gdt
