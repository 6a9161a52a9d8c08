// The leader attach on cut faces (t3gxche): the first curve of a toleranced element's cut by the
// annotation plane, on which a leader can end, and on request a construction line from a point
// of that curve to the element's axis.
#include <array>
#include <cstdint>

#include "annotation_geometry/face_sections.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using sections::Stack;

constexpr std::int32_t kWithLine = 1;  // mode: the construction line too
constexpr std::int32_t kLineMade = 2;  // mode once it was made
constexpr std::int32_t kStepUnhandledType = 100;
constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kPointValues = 3;
constexpr std::int32_t kEndsMode = 1;   // gslimp: both ends
constexpr std::int32_t kEndExists = 0;  // gslimp's end flag
constexpr std::int32_t kNoWord = sections::kNoWord;
constexpr double kNoValue = 0.0;  // gt3xbm's value

// The GeometricKinds of gt3xbm whose values 1..6 are an axis: its direction and a base point.
[[nodiscard]] constexpr bool hasAxis(std::int32_t kind) {
  return kind == geometric::kLine || kind == geometric::kRevolution ||
         kind == geometric::kLineOther;
}

// The one body: the cut list gathered by the host type of the element, its first piece handed
// out, the others deleted.
class Cut : public sections::FaceSections, private sections::Pieces {
 public:
  Cut(Frame& f, const Model& model, const Element& element, const double* frame, std::int32_t& mode,
      std::int32_t* results)
      : FaceSections(f, model),
        element_(element),
        frame_(frame),
        mode_(mode),
        results_(results),
        working_(element) {}

  [[nodiscard]] int run();

 private:
  [[nodiscard]] int piece(Element e) override { return keep(cuts_, e); }
  [[nodiscard]] bool cutOn(std::int32_t /*n*/) override { return true; }

  [[nodiscard]] int exit() { return own_ != 0 ? f_.raise(own_) : f_.fail(); }
  [[nodiscard]] int dispatch(std::int32_t type);
  [[nodiscard]] int solidFace();
  [[nodiscard]] int onWorking();
  [[nodiscard]] int planeSection();
  [[nodiscard]] int surfaceSection();
  [[nodiscard]] int result();
  [[nodiscard]] int constructionLine();
  [[nodiscard]] int attachPoint(Triple& p, bool& found);

  const Element element_;
  const double* frame_;
  std::int32_t& mode_;
  std::int32_t* results_;
  Code own_ = 0;  // an own code raised at the exit
  Element plane_ = 0;
  Element working_;           // the element, or one made on it
  bool workingMade_ = false;  // made here, held as a list of one at working_
  Stack<Element> cuts_;       // owned: the pieces of the cut
  bool lineMade_ = false;
};

int Cut::run() {
  results_[0] = 0;
  const bool withLine = mode_ == kWithLine;
  if (withLine) results_[1] = 0;
  switchOn();
  if (gictem(f_.status)) return f_.fail();
  if (held(giwpln(model_, frame_, plane_, f_.status) != kGoOn, plane_)) return f_.fail();
  std::int32_t type = 0;
  if (typeOf(element_, type) || dispatch(type) || result()) return exit();
  if (withLine && constructionLine()) return exit();
  const int status = f_.done();
  if (status == kGoOn && lineMade_) mode_ = kLineMade;
  return status;
}

// The cut list by the element's host type: a plane, a surface, a face, a skin or a face of a
// solid is cut; a point, a line, a curve or a reference is refused, and so is any other type,
// with step marker 100.
int Cut::dispatch(std::int32_t type) {
  switch (type) {
    case type::kPlane: return planeSection();
    case type::kSurface: return surfaceSection();
    case type::kFace: return addFace(element_) || cutFaces(plane_, *this);
    case type::kSkin: return addSkin(element_) || cutFaces(plane_, *this);
    case type::kSolidFace: return solidFace();
    case type::kPoint:
    case type::kLine:
    case type::kReference: break;
    default:
      if (!type::isCurve(type)) f_.step(kStepUnhandledType);
      break;
  }
  own_ = code::kInternal;
  return kFailed;
}

// A face of a solid. On its path, the face itself is cut when the path designates an element;
// by its solid, the face copies made from its related elements are cut and erased. Level 1, a
// path that designates nothing or a solid without related elements cuts a working element made
// on the face. Another level cuts nothing, and so does a face whose solid gircpr does not find
// (level 0): an empty cut, which fails the routine.
int Cut::solidFace() {
  sections::Route r;
  if (route(element_, r)) return kFailed;
  if (r.level == sections::kLevelSolid) return onWorking();
  if (r.level != sections::kLevelRelated) return kGoOn;
  if (r.path) {
    Element designated = 0;
    if (designatedBy(r.decoded, element_, designated)) return kFailed;
    if (designated == 0) return onWorking();
    return addFace(element_) || cutFaces(plane_, *this);
  }
  bool none = false;
  if (addRelated(r.element, none)) return kFailed;
  return none ? onWorking() : cutFaces(plane_, *this);
}

// A working element made on the face, cut as a plane or a surface element; held from the moment
// it exists until it goes.
int Cut::onWorking() {
  bool planar = false;
  if (workingOf(element_, working_, planar, Hold::AsItem)) return kFailed;
  workingMade_ = true;
  return planar ? planeSection() : surfaceSection();
}

// The common line of a plane element and the cut plane; none (parallel planes, or a working
// element the line misses) fails the routine.
int Cut::planeSection() {
  std::int32_t flag = 0;
  Element line = 0;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gslxpp(model_, working_, plane_, flag, line, f_.status) != kGoOn;
  if (keep(cuts_, line) || failed) return kFailed;
  if (flag != 0) {
    own_ = code::kInternal;
    return kFailed;
  }
  return workingMade_ ? f_.releaseList(&working_) : kGoOn;
}

// The section curves of a surface element, or of the working element made on a face, which is
// then erased.
int Cut::surfaceSection() {
  std::int32_t n = 0;
  if (cutSurface(plane_, working_, *this, n)) return kFailed;
  return workingMade_ ? eraseItem(working_) : kGoOn;
}

// The first piece becomes result 1; the plane and the other pieces are deleted. An empty cut
// fails the routine.
int Cut::result() {
  if (f_.releaseTemporary(plane_)) return kFailed;
  Element first = 0;
  if (cuts_.count > 0 && take(cuts_, 1, first)) return kFailed;
  if (first == 0) {
    own_ = code::kInternal;
    return kFailed;
  }
  f_.holdTemporary(model_, first);
  results_[0] = first;
  f_.handOverTemporary(results_[0]);
  return release(cuts_);
}

// Result 2: the line from the attach point P, the first end of result 1, to its foot on the
// element's axis, as (0, L, unit direction, P). None, and the mode left as it is, when the
// element has no axis, the curve no end (a full circle), or P lies on the axis.
int Cut::constructionLine() {
  Triple p{};
  bool found = false;
  if (attachPoint(p, found)) return kFailed;
  if (!found) return kGoOn;
  FeatureRecord axis;
  std::int32_t kind = 0, subKind = 0, word9 = 0, word10 = 0;
  const std::int32_t word = kNoWord;
  const double value = kNoValue;
  if (gt3xbm(model_, element_, word, word, value, axis.data(), kind, subKind, word9, word10,
             f_.status))
    return kFailed;
  if (!hasAxis(kind)) return kGoOn;
  const Triple d = axis.direction(), b = axis.centre();
  const Triple fromBase{p[0] - b[0], p[1] - b[1], p[2] - b[2]};
  const std::int32_t n = kDimension;
  double t = 0.0;
  if (ynvpvv(n, d.data(), fromBase.data(), t, f_.status)) return kFailed;
  const Triple toFoot{b[0] + t * d[0] - p[0], b[1] + t * d[1] - p[1], b[2] + t * d[2] - p[2]};
  LineRecord line;
  line.value(1) = 0.0;
  if (ynvuvv(n, toFoot.data(), line.data() + 2, line.value(2), f_.status)) {
    if (f_.status != host_code::kZeroVector) return kFailed;
    f_.forgive();
    return kGoOn;
  }
  setTriple(line, 6, p);
  Element made = 0;
  if (gictem(f_.status)) return kFailed;
  if (held(giwln(model_, line.data(), made, f_.status) != kGoOn, made)) return kFailed;
  results_[1] = made;
  f_.handOverTemporary(results_[1]);
  lineMade_ = true;
  return kGoOn;
}

// The coordinates of the first end of result 1 that exists; both end points are deleted.
int Cut::attachPoint(Triple& p, bool& found) {
  std::array<std::int32_t, 2> intPositions{}, points{}, flags{};
  std::array<double, 2> positions{};
  const std::int32_t mode = kEndsMode;
  if (gictem(f_.status)) return kFailed;
  const bool failed = gslimp(model_, results_[0], mode, intPositions.data(), positions.data(),
                             points.data(), flags.data(), f_.status) != kGoOn;
  for (const Element& e : points) f_.holdTemporary(model_, e);
  if (failed) return kFailed;
  for (std::size_t i = 0; i < points.size() && !found; ++i) {
    if (flags[i] != kEndExists || points[i] == 0) continue;
    std::int32_t count = 0;
    Values<kElementRecordMax> data;
    if (girmat(model_, points[i], count, data.data(), f_.status)) return kFailed;
    if (count != kPointValues) {
      own_ = code::kInternal;
      return kFailed;
    }
    p = tripleAt(data, 1);
    found = true;
  }
  return f_.releaseTemporary(points[0]) || f_.releaseTemporary(points[1]);
}

}  // namespace

int t3gxche(const std::int32_t& model, const std::int32_t& element, const double* frame,
            std::int32_t& mode, std::int32_t* results, std::int32_t& err) {
  Frame f(frame::spec("t3gxche"), err);
  return Cut(f, model, element, frame, mode, results).run();
}

}  // namespace gdt
