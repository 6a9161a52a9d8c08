// The temporary display supports of the support geometry: the supports replaced by elements an
// annotation can be drawn on, and the full circle of a single size feature's arc.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/support_geometry.hpp"
#include "annotation_geometry/temporary_elements.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt::support {

namespace {

using frame::Frame;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kViewOfElement = 1;   // gytudb: the frame of the element's view
constexpr std::int32_t kPointsAtAll = 20;    // gt3rsp: the records pointing at every element given
constexpr std::int32_t kSizeMode = 1;        // t3gxdim: the sizes of one element
constexpr std::int32_t kKeyComponents = 0;   // gt3rcs: an association's components
constexpr std::int32_t kTemporaryPoint = 1;  // gcwtpt: a temporary point
constexpr std::int32_t kCompletedLine = 1;   // t3gwtc2: a straight curve made a line

// gt3xeg's kinds of a feature that has a section circle: a point, an axis.
constexpr std::int32_t kPointGeometry = 1;
constexpr std::int32_t kAxisGeometry = 3;

// The reference-plane word: no plane, the planes of the current set.
constexpr std::int32_t kNoReference = -1;
constexpr std::int32_t kSetPlanes = 0;

// CircleStatus: the support's circle lies in a candidate plane; none did, with no reference
// plane; no circle sought, or its search failed.
constexpr std::int32_t kInCandidate = 1;
constexpr std::int32_t kNoneMatched = -1;
constexpr std::int32_t kNotSought = 2;

// Size-tolerance subtypes: a size, an angle between two supports.
constexpr std::int32_t kSizeSubtype = 1;
constexpr std::int32_t kAngleSubtype = 2;

// FeatureCodes of a TTRS owner with one circle among its supports: the circle drawn as a line,
// or left as it is; any other code draws it as a point (a plane when planar).
constexpr std::int32_t kCircleAsLine = 350;
constexpr std::array<std::int32_t, 4> kCircleKept{253, 250, 151, 150};
// The FeatureCode of a size between two parallel axes.
constexpr std::int32_t kBetweenAxes = 332;
// The record that points at such an owner and measures the size: its FeatureCase and count word.
constexpr std::int32_t kSizeRecordCase = 2;
constexpr std::int32_t kSizeRecordCount = 2;

[[nodiscard]] Triple along(const Triple& p, double h, const Triple& d) {
  return {p[0] + h * d[0], p[1] + h * d[1], p[2] + h * d[2]};
}
[[nodiscard]] Triple minus(const Triple& a, const Triple& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The display steps of one call. Each step answers 1 with the failed call's code in the status
// word (0: the default code).
class DisplayWork {
 public:
  explicit DisplayWork(Call& c) : c_(c), f_(c.f) {}

  [[nodiscard]] int convert();
  [[nodiscard]] int sectionCircle();
  [[nodiscard]] int circleOfSize();
  [[nodiscard]] int sidesOfTtrs();
  [[nodiscard]] int offsetPoints();
  [[nodiscard]] int completeArcs();
  void write();

 private:
  [[nodiscard]] std::size_t supports() const {
    return static_cast<std::size_t>(std::clamp(c_.count, 0, 2));
  }
  [[nodiscard]] bool displayPair() const { return c_.mode == Mode::DisplayPair; }
  [[nodiscard]] bool sizeOnTtrs() const {
    return c_.type == kTypeSize && c_.ownerSubtype == kind::kTtrs && c_.count == 2;
  }
  // Work support i becomes `e`, a temporary made here, of host type `type`.
  void replace(std::size_t i, Element e, std::int32_t type) {
    c_.work[i] = e;
    made_[i] = true;
    workType_[i] = type;
  }
  void exchange() {
    std::swap(c_.work[0], c_.work[1]);
    std::swap(made_[0], made_[1]);
    std::swap(workType_[0], workType_[1]);
  }
  [[nodiscard]] int hostType(Element e, std::int32_t& type);
  [[nodiscard]] int firstFace(Element skin, Element& face);
  [[nodiscard]] int feature(Element e, bool second, FeatureRecord& r, std::int32_t& kind);
  [[nodiscard]] int featureCode(std::int32_t& code);
  [[nodiscard]] int circleRecord(std::int32_t& reference, CircleRecord& record, bool& found);
  [[nodiscard]] int pointAt(const Triple& p, bool marked, Element& point);
  [[nodiscard]] int parallelCircles();
  [[nodiscard]] int oneCircle(std::size_t i);
  [[nodiscard]] int sizeRecord(bool& listed, bool& found);
  [[nodiscard]] int lineOf(Element e, LineRecord& r);
  [[nodiscard]] int originOf(Element e, Triple& origin);
  [[nodiscard]] int cross(const Triple& u, const Triple& v, Triple& w);
  [[nodiscard]] int dot(const Triple& u, const Triple& v, double& d);

  Call& c_;
  Frame& f_;
  std::array<std::int32_t, 2> supportType_{};  // host types of the supports
  std::array<std::int32_t, 2> workType_{};     // and of the work supports
  std::array<bool, 2> made_{};                 // the work support is a temporary made here
  bool arcs_ = true;                           // the arcs are to be completed
};

int DisplayWork::hostType(Element e, std::int32_t& type) {
  std::int32_t subtype = 0, temporary = 0;
  return girtps(c_.model, e, type, subtype, temporary, f_.status);
}

int DisplayWork::cross(const Triple& u, const Triple& v, Triple& w) {
  const std::int32_t n = kDimension;
  return ynvvvv(n, u.data(), v.data(), w.data(), f_.status);
}
int DisplayWork::dot(const Triple& u, const Triple& v, double& d) {
  const std::int32_t n = kDimension;
  return ynvpvv(n, u.data(), v.data(), d, f_.status);
}

// The GeometricKind and feature record of `e` (value 10 its sub-kind), from gt3xbm or gt3xbm2.
int DisplayWork::feature(Element e, bool second, FeatureRecord& r, std::int32_t& kind) {
  const std::int32_t zero = 0;
  const double none = 0.0;
  std::int32_t subKind = 0, word9 = 0, word10 = 0;
  const int failed = second ? gt3xbm2(c_.model, e, zero, zero, none, r.data(), kind, subKind, word9,
                                      word10, f_.status)
                            : gt3xbm(c_.model, e, zero, zero, none, r.data(), kind, subKind, word9,
                                     word10, f_.status);
  r.value(FeatureRecord::kCount) = subKind;
  return failed;
}

// The owner's FeatureCode, asked once.
int DisplayWork::featureCode(std::int32_t& code) {
  if (!c_.featureCodeKnown) {
    std::int32_t featureClass = 0, featureCase = 0, flag = 0, work = 0, countWord = 0;
    if (gt3rc1(c_.model, c_.owner, featureClass, featureCase, flag, c_.featureCode, work, countWord,
               f_.status))
      return kFailed;
    c_.featureCodeKnown = true;
  }
  code = c_.featureCode;
  return kGoOn;
}

// The first face of a skin (0 for an empty one); the three lists released.
int DisplayWork::firstFace(Element skin, Element& face) {
  face = 0;
  Handle faces = 0, senses = 0, third = 0;
  if (host::heldSkinStacks(f_, c_.model, skin, faces, senses, third)) return kFailed;
  Items<Element> ids(faces);
  std::int32_t n = 0;
  if (ids.receive(f_.status, n) || (n >= 1 && ids.read(1, face, f_.status))) return kFailed;
  return f_.release(faces) || f_.release(senses) || f_.release(third);
}

// Step 1: a skin stands for its first face, a face for its base surface (a face without one
// stays itself), a planar surface for a temporary plane through the point of its geometry, and
// so does a planar reference under a size tolerance.
int DisplayWork::convert() {
  for (std::size_t i = 0; i < supports(); ++i) {
    Element& w = c_.work[i];
    w = c_.supports[i];
    std::int32_t type = 0;
    if (hostType(w, type)) return kFailed;
    supportType_[i] = workType_[i] = type;
    if (type == type::kSkin) {
      Element face = 0;
      if (firstFace(w, face)) return kFailed;
      if (face == 0) continue;
      w = face;
      type = workType_[i] = type::kFace;
    }
    if (type == type::kFace) {
      Element base = 0;
      std::int32_t word = 0;
      if (girbas(c_.model, w, base, word, f_.status)) return kFailed;
      if (base == 0) continue;
      w = c_.baseSurface = base;
      type = workType_[i] = type::kSurface;
    }
    const bool planar = c_.kinds[i] == geometric::kPlane;
    const bool asPlane =
        type == type::kSurface || (type == type::kReference && c_.type == kTypeSize);
    if (!planar || !asPlane) continue;
    Element plane = 0;
    if (temporaries::planeThrough(f_, c_.model, c_.geometry.half(i + 1), plane)) return kFailed;
    replace(i, plane, type::kPlane);
  }
  return kGoOn;
}

// Step 2 (mode 2): a single size feature with an association, an axis or a point, becomes its
// section circle in the drafting view, of its nominal size; a SupportKind 8 becomes 10. A feature
// the classification gives no size (an angle) has none, and without a drafting element no view
// is asked for.
int DisplayWork::sectionCircle() {
  const Element association = c_.associations[0];
  if (c_.mode != Mode::Display || c_.subtype != kSizeSubtype || c_.count != 1 || association == 0 ||
      c_.draftingElement == 0)
    return kGoOn;
  std::int32_t kind = 0, word1 = 0, word2 = 0, word3 = 0;
  Triple g1{}, g2{}, g3{};
  if (gt3xeg(c_.model, association, kind, word1, word2, word3, g1.data(), g2.data(), g3.data(),
             f_.status))
    return kFailed;
  if (kind != kAxisGeometry && kind != kPointGeometry) return kGoOn;
  ViewAxisFrame view;
  const std::int32_t mode = kViewOfElement;
  std::int32_t scratch1 = 0, scratch2 = 0;
  if (gytudb(c_.model, c_.draftingElement, mode, scratch1, scratch2, view.data(), f_.status))
    return kFailed;
  Element circle = 0;
  const bool failed =
      t3gwtci(c_.model, association, view.data(), c_.supportKind, circle, f_.status) != kGoOn;
  f_.holdTemporary(c_.model, circle);
  if (failed) return kFailed;
  replace(0, circle, type::kCircle);
  return kGoOn;
}

// The circle record of work support 1 in the candidate planes, in order until one holds it:
// `reference` names the one candidate (-1: none, the candidate 0), or 0 the current set's planes
// (the candidate 0 when there is no set or it has none). `found` is false when gt3xfil failed
// (forgiven); the CircleStatus is then 2 and the reference 0.
int DisplayWork::circleRecord(std::int32_t& reference, CircleRecord& record, bool& found) {
  found = false;
  const std::int32_t given = reference;
  Handle planes = 0;
  Items<Element> ids(planes);
  std::int32_t n = 0;
  if (given == kSetPlanes) {
    Element set = 0;
    if (gt3qcp(c_.model, set, f_.status)) return kFailed;
    if (set != 0 &&
        (records::heldList(f_, planes, [&] { return gt3rpl(c_.model, set, planes, f_.status); }) ||
         ids.receive(f_.status, n)))
      return kFailed;
  }
  const bool listed = n > 0;
  const Element only = given == kNoReference ? 0 : given;
  bool matched = false;
  for (std::int32_t i = 1; i <= std::max(n, 1) && !matched; ++i) {
    Element candidate = only;
    if (listed && ids.read(i, candidate, f_.status)) return kFailed;
    double value = 0.0;
    std::int32_t sign = 0;
    if (gt3xfil(c_.model, c_.work[0], candidate, value, c_.circleStatus, sign, record.data(),
                f_.status)) {
      f_.forgive();
      c_.circleStatus = kNotSought;
      reference = kSetPlanes;
      return f_.release(planes);
    }
    matched = c_.circleStatus == kInCandidate;
    if (matched && given == kSetPlanes) reference = candidate;
  }
  if (!matched && given == kNoReference) {
    c_.circleStatus = kNoneMatched;
    reference = kSetPlanes;
  }
  found = true;
  return f_.release(planes);
}

// Step 3.1 (mode 3): a single size feature on a face of a solid that wants a circle (a sphere, a
// cone, ...) is drawn on the circle gt3xfil gives in the first candidate plane that holds it, or
// on the last one given; none when the search fails.
int DisplayWork::circleOfSize() {
  if (!displayPair() || c_.type != kTypeSize || c_.subtype != kSizeSubtype || c_.count != 1 ||
      workType_[0] != type::kSolidFace)
    return kGoOn;
  bool wants = false;
  if (temporaries::wantsCircle(f_, c_.model, c_.work[0], c_.kinds[0], c_.geometry.half(1).subKind(),
                               wants))
    return kFailed;
  if (!wants) return kGoOn;
  std::int32_t none = kNoReference;
  std::int32_t& reference = c_.reference ? *c_.reference : none;
  CircleRecord record;
  bool found = false;
  if (circleRecord(reference, record, found)) return kFailed;
  if (!found) return kGoOn;
  Element circle = 0;
  if (temporaries::newCircle(f_, c_.model, record, circle)) return kFailed;
  replace(0, circle, type::kCircle);
  return kGoOn;
}

// A temporary point at `p`, marked when asked.
int DisplayWork::pointAt(const Triple& p, bool marked, Element& point) {
  point = 0;
  if (gictem(f_.status)) return kFailed;
  const bool failed = giwpt(c_.model, p.data(), point, f_.status) != kGoOn;
  f_.holdTemporary(c_.model, point);
  if (failed) return kFailed;
  return marked ? temporaries::mark(f_, c_.model, point) : kGoOn;
}

// Step 3.2, both supports circles: two parallel circles whose centres lie in one plane across
// their axes (within the first model tolerance) stand for their centres, as unmarked points.
int DisplayWork::parallelCircles() {
  FeatureRecord a, b;
  std::int32_t kindA = 0, kindB = 0;
  if (feature(c_.work[0], false, a, kindA) || feature(c_.work[1], false, b, kindB)) return kFailed;
  if (kindA == geometric::kPlane || kindB == geometric::kPlane) return kGoOn;
  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(c_.model, t1, t2, t3, t4, t5, f_.status)) return kFailed;
  const Triple pA = a.centre(), pB = b.centre();
  Triple normal{};
  double square = 0.0, s = 0.0;
  if (cross(b.direction(), a.direction(), normal) || dot(normal, normal, square)) return kFailed;
  if (std::sqrt(square) > t1) return kGoOn;
  if (dot(minus(pB, pA), b.direction(), s)) return kFailed;
  // Judged by its magnitude: a centre behind the other along the axes is as far as one ahead.
  if (std::abs(s) > t1 * t1) return kGoOn;
  std::array<Element, 2> points{};
  if (pointAt(pA, false, points[0]) || pointAt(pB, false, points[1])) return kFailed;
  replace(0, points[0], type::kPoint);
  replace(1, points[1], type::kPoint);
  return kGoOn;
}

// Step 3.2, support i alone a circle: by the owner's FeatureCode it is drawn as a line of its
// direction, left as it is, or drawn as its centre (its plane when planar), which comes second.
int DisplayWork::oneCircle(std::size_t i) {
  std::int32_t code = 0;
  if (featureCode(code)) return kFailed;
  if (std::find(kCircleKept.begin(), kCircleKept.end(), code) != kCircleKept.end()) return kGoOn;
  const FeatureRecord g = c_.geometry.half(i + 1);
  const bool planar = c_.kinds[i] == geometric::kPlane;
  Element made = 0;
  if (code == kCircleAsLine) {
    LineRecord line;
    line.value(1) = 0.0;
    line.value(2) = 1.0;
    setTriple(line, 3, g.direction());
    setTriple(line, 6, planar ? g.planePoint() : g.centre());
    if (gictem(f_.status)) return kFailed;
    const bool failed = giwln(c_.model, line.data(), made, f_.status) != kGoOn;
    f_.holdTemporary(c_.model, made);
    if (failed || temporaries::mark(f_, c_.model, made)) return kFailed;
    replace(i, made, type::kLine);
    return kGoOn;
  }
  if (planar) {
    if (temporaries::planeThrough(f_, c_.model, g, made)) return kFailed;
    replace(i, made, type::kPlane);
  } else {
    if (pointAt(g.centre(), true, made)) return kFailed;
    replace(i, made, type::kPoint);
  }
  if (i == 0) exchange();
  return kGoOn;
}

// Step 3.2 (mode 3): the two supports of a size on a TTRS, when either is a circle.
int DisplayWork::sidesOfTtrs() {
  const bool subtype = c_.subtype == kSizeSubtype || c_.subtype == kAngleSubtype;
  if (!displayPair() || !sizeOnTtrs() || !subtype) return kGoOn;
  const bool first = supportType_[0] == type::kCircle;
  const bool second = supportType_[1] == type::kCircle;
  if (first && second) return parallelCircles();
  if (first || second) return oneCircle(first ? 0 : 1);
  return kGoOn;
}

// Whether a record that measures the size (FeatureCase 2, count word 2) points at the owner:
// `listed` false when no record points at it at all.
int DisplayWork::sizeRecord(bool& listed, bool& found) {
  listed = found = false;
  Handle given = 0;
  Items<Element> owner(given);
  std::int32_t n = 0;
  if (records::newStack(f_, owner) || owner.push(c_.owner, n, f_.status)) return kFailed;
  Handle list = 0;
  const std::int32_t selector = kPointsAtAll;
  if (records::heldList(f_, list,
                        [&] { return gt3rsp(c_.model, given, selector, n, list, f_.status); }) ||
      f_.release(given))
    return kFailed;
  listed = list != 0;
  Items<Element> ids(list);
  if (ids.receive(f_.status, n)) return kFailed;
  for (std::int32_t i = 1; i <= n && !found; ++i) {
    Element record = 0;
    std::int32_t featureClass = 0, featureCase = 0, flag = 0, code = 0, work = 0, countWord = 0;
    if (ids.read(i, record, f_.status) ||
        gt3rc1(c_.model, record, featureClass, featureCase, flag, code, work, countWord, f_.status))
      return kFailed;
    found = featureCase == kSizeRecordCase && countWord == kSizeRecordCount;
  }
  return f_.release(list);
}

// The line record of `e`; another record is refused with the default code.
int DisplayWork::lineOf(Element e, LineRecord& r) {
  Values<kElementRecordMax> data;
  std::int32_t n = 0;
  if (girmat(c_.model, e, n, data.data(), f_.status)) return kFailed;
  if (n != static_cast<std::int32_t>(LineRecord::kCount)) {
    f_.status = 0;
    return kFailed;
  }
  std::copy_n(data.data(), LineRecord::kCount, r.data());
  return kGoOn;
}

// The origin t3gxpvt gives the annotation plane of `e` alone.
int DisplayWork::originOf(Element e, Triple& origin) {
  FeatureRecord r;
  std::int32_t kind = 0;
  if (feature(e, true, r, kind)) return kFailed;
  SupportGeometry g;
  g.setHalf(1, r);
  const std::array<Element, 2> supports{e, 0}, associations{0, 0};
  const std::array<std::int32_t, 2> kinds{kind, geometric::kNone};
  const std::int32_t reference = kSetPlanes, count = 1, answer = 0;
  std::int32_t supportKind = 0;
  Element plane = 0;
  ViewAxisFrame fr;
  std::array<double, 6> axes{};
  return t3gxpvt(c_.model, reference, supportKind, count, supports.data(), kinds.data(), g.data(),
                 answer, associations.data(), plane, fr.data(), origin.data(), axes.data(),
                 f_.status);
}

// Step 4 (modes 2 and 3): a size between two parallel axes that a record measures is drawn
// between its two outer ends, points half the size beyond each axis, across both, level with the
// middle of the first axis or, with an association, with the origin of its first component.
int DisplayWork::offsetPoints() {
  if (!sizeOnTtrs()) return kGoOn;
  std::int32_t code = 0;
  if (featureCode(code)) return kFailed;
  if (code != kBetweenAxes) return kGoOn;
  bool listed = false, found = false;
  if (sizeRecord(listed, found)) return kFailed;
  if (!listed) return kGoOn;
  arcs_ = found;
  if (!found) return kGoOn;

  const std::int32_t mode = kSizeMode, none = 0;
  std::int32_t sign = 0;
  std::array<double, 2> sizes{};
  if (t3gxdim(c_.model, mode, &c_.featureA, none, none, sign, sizes.data(), f_.status))
    return kFailed;
  const double size = sizes[0];
  LineRecord a, b;
  if (lineOf(c_.work[0], a) || lineOf(c_.work[1], b)) return kFailed;
  const Triple d = a.direction(), w = minus(a.point(), b.point());
  Triple across{}, n{};
  double length = 0.0, dist = 0.0;
  const std::int32_t dim = kDimension;
  if (cross(d, w, across) || cross(across, d, across) ||
      ynvuvv(dim, across.data(), n.data(), length, f_.status) || dot(n, w, dist))
    return kFailed;
  const double middle = (a.start() + a.end()) / 2.0;
  Triple p1 = along(along(a.point(), middle, d), size / 2.0, n);
  Triple p2 = along(p1, -(dist + size), n);

  if (const Element association = c_.associations[0]; association != 0) {
    Handle list = 0;
    std::int32_t count = 0;
    const std::int32_t key = kKeyComponents;
    Element first = 0;
    Items<Element> ids(list);
    if (records::heldList(
            f_, list, [&] { return gt3rcs(c_.model, association, key, count, list, f_.status); }) ||
        ids.receive(f_.status, count) || (count >= 1 && ids.read(1, first, f_.status)) ||
        f_.release(list))
      return kFailed;
    // An association without components leaves the points level with the axis's middle.
    Triple origin{};
    double t = 0.0;
    if (first != 0 && (originOf(first, origin) || dot(d, minus(origin, p1), t))) return kFailed;
    p1 = along(p1, t, d);
    p2 = along(p2, t, d);
  }

  const std::int32_t temporary = kTemporaryPoint;
  const std::array<Triple, 2> at{p1, p2};
  for (std::size_t i = 0; i < at.size(); ++i) {
    Element point = 0;
    const bool failed = gcwtpt(c_.model, temporary, at[i].data(), point, f_.status) != kGoOn;
    f_.holdTemporary(c_.model, point);
    if (failed || temporaries::mark(f_, c_.model, point)) return kFailed;
    replace(i, point, type::kPoint);
  }
  return kGoOn;
}

// Step 5 (mode 3): each arc or straight curve of the two supports of a size on a TTRS becomes
// its full circle or line; not when the size between two axes has no record that measures it.
int DisplayWork::completeArcs() {
  if (!displayPair() || !sizeOnTtrs() || !arcs_) return kGoOn;
  for (std::size_t i = 0; i < supports(); ++i) {
    std::int32_t outKind = 0;
    Element made = 0;
    const bool failed = t3gwtc2(c_.model, c_.work[i], outKind, made, f_.status) != kGoOn;
    f_.holdTemporary(c_.model, made);
    if (failed) return kFailed;
    if (made != 0 && temporaries::mark(f_, c_.model, made)) f_.forgive();
    if (outKind != 0) replace(i, made, outKind == kCompletedLine ? type::kLine : type::kCircle);
  }
  return kGoOn;
}

// Step 6: the work supports into the caller's pair, each one made here handed over.
void DisplayWork::write() {
  for (std::size_t i = 0; i < supports(); ++i) {
    c_.workOut[i] = c_.work[i];
    if (made_[i]) f_.handOverTemporary(c_.workOut[i]);
  }
}

}  // namespace

int displaySupports(Call& c) {
  if (!c.workOut) {
    c.f.status = 0;
    return kFailed;
  }
  DisplayWork w(c);
  if (w.convert() || w.sectionCircle() || w.circleOfSize() || w.sidesOfTtrs() || w.offsetPoints() ||
      w.completeArcs())
    return kFailed;
  w.write();
  return kGoOn;
}

int sizeFeatureCircle(Call& c) {
  const bool display = c.mode == Mode::Display || c.mode == Mode::DisplayPair;
  if (!display || c.type != kTypeSize || c.subtype != kSizeSubtype || c.count != 1 ||
      c.associations[0] != 0)
    return kGoOn;
  if (!c.workOut) {
    c.f.status = 0;
    return kFailed;
  }
  const Element s = c.workOut[0];
  if (s == 0) return kGoOn;
  Frame& f = c.f;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(c.model, s, type, subtype, temporary, f.status)) return kFailed;
  if (type == type::kReference) {
    // The type of the element under the reference, made for the step when there is none.
    Element under = 0;
    std::int32_t existing = 0;
    if (gictem(f.status)) return kFailed;
    const bool failed = gscted(c.model, s, under, existing, f.status) != kGoOn;
    if (existing == 0) f.holdTemporary(c.model, under);
    if (failed || girtps(c.model, under, type, subtype, temporary, f.status)) return kFailed;
    if (existing == 0 && f.releaseTemporary(under)) return kFailed;
  }
  if (type != type::kCurve && type != type::kCompositeCurve) return kGoOn;
  const FeatureRecord g = c.geometry.half(1);
  Element circle = 0;
  if (temporaries::arcCircle(f, c.model, s, g.data(), circle)) return kFailed;
  c.work[0] = c.workOut[0] = circle;
  f.handOverTemporary(c.workOut[0]);
  return temporaries::mark(f, c.model, circle);
}

}  // namespace gdt::support
