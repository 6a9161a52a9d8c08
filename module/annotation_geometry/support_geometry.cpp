// The support geometry of a tolerance (t3gxsgd, exported, with its entries t3gxsg1, t3gxsg2 and
// t3gxsg3): the tolerance classified, or taken as the caller classified it; its one or two
// supports with their GeometricKinds, SupportGeometry and SupportKind; a datum target's point on
// its face; and in modes 2 and 3 the temporary display supports drawn in their place.
#include "annotation_geometry/support_geometry.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/codes.hpp"
#include "gdt/classification.hpp"
#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using support::Call;
using support::Mode;

constexpr std::int32_t kSingleElement = 1;   // t3gxsts: one element per feature
constexpr std::int32_t kMarked = 1;          // giitns: the element is temporary
constexpr std::int32_t kTemporaryPoint = 1;  // gcwtpt: the point made temporary
constexpr std::int32_t kViewOfElement = 1;   // gytudb's mode
constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kNoWord = 0;     // the words gt3xbm2 and gt3weg take
constexpr double kParallelAngle = 0.2;  // the view test, in radians
constexpr std::int32_t kParallel = 1;   // ynvovv: parallel within the angle

// SupportKinds: not classified here, plain, along a TTRS (or a feature of another class), an
// angle between two supports, an axial or point-like feature along the view normal, an axial one
// across it.
constexpr std::int32_t kNotClassified = -1;
constexpr std::int32_t kPlain = 0;
constexpr std::int32_t kAlongFeature = 1;
constexpr std::int32_t kAngle = 3;
constexpr std::int32_t kAlongNormal = 6;
constexpr std::int32_t kAcrossNormal = 8;

constexpr std::int32_t kSubtypeOne = 1;    // the size tolerance mode 2 turns every other into
constexpr std::int32_t kSubtypeAngle = 2;  // a size tolerance of an angle
constexpr std::int32_t kFirstTarget = 111, kLastTarget = 113;  // datum-target subtypes
constexpr std::int32_t kCircleNotSought = 2;                   // CircleStatus at entry

// FeatureClasses, and the GeometricKinds read in their place: spherical (a point), planar,
// cylindrical (a line or axis), revolute.
constexpr std::int32_t kSpherical = 1;
constexpr std::int32_t kPlanar = 2;
constexpr std::int32_t kCylindrical = 3;
constexpr std::int32_t kRevolute = 5;
constexpr std::int32_t kCasePattern = 3;  // the FeatureCase of a pattern
constexpr std::int32_t kCaseNoSize = 31;  // t3grsct: a pattern that has no size
constexpr std::int32_t kThroughPointedSet = 1;

constexpr std::int32_t kPathOfFace = -6;  // girpth: a face reached through its path
constexpr std::int32_t kPathRoute = 35;   // lecpts: the path designates the face itself

// The caller's classification words (arguments 3..8).
struct Words {
  std::int32_t type = 0, subtype = 0;
  Element owner = 0;
  std::int32_t ownerSubtype = 0;
  Element featureA = 0, featureB = 0;
};

// The caller's outputs; an entry without one of them leaves it null.
struct Outputs {
  std::array<std::int32_t*, 6> words{};  // mode 1: the classification written back
  std::int32_t* pointedSetAnswer = nullptr;
  std::int32_t* count = nullptr;
  std::int32_t* supports = nullptr;
  std::int32_t* display = nullptr;
  std::int32_t* kinds = nullptr;
  std::int32_t* geometricElements = nullptr;
  double* geometry = nullptr;
  std::int32_t* supportKind = nullptr;
  std::int32_t* associations = nullptr;
  std::int32_t* reference = nullptr;
  std::int32_t* circleStatus = nullptr;
};

// The host's geometric switch goes off on every exit once it was on.
int switchOff(const frame::Restore& /*r*/, std::int32_t& /*status*/) {
  autfof();
  return kGoOn;
}

// An element made for the call, finalised by the sibling on the error exit.
int finalise(const frame::Restore& r, std::int32_t& status) {
  return t3geeva(r.model, r.words[0], status);
}

[[nodiscard]] bool isTarget(std::int32_t type, std::int32_t subtype) {
  return type == kTypeDatum && subtype >= kFirstTarget && subtype <= kLastTarget;
}
[[nodiscard]] bool axialOrPointLike(std::int32_t featureClass) {
  return featureClass == kSpherical || featureClass == kCylindrical || featureClass == kRevolute;
}

// One call's work, step by step; each step answers 1 with the failed call's code in the status
// word (0: the default code).
class Body {
 public:
  Body(Call& c, const Outputs& out) : c_(c), f_(c.f), out_(out) {}

  void start(const Words& in);
  [[nodiscard]] bool classifying() const { return classifying_; }
  [[nodiscard]] int readRecord();
  [[nodiscard]] bool datumTarget() const { return isTarget(c_.type, c_.subtype); }
  [[nodiscard]] int target();
  [[nodiscard]] int classify();
  [[nodiscard]] int supports();
  [[nodiscard]] int display();
  void write();
  [[nodiscard]] int finish();
  [[nodiscard]] int failed();

 private:
  [[nodiscard]] int readHalf(std::size_t i, Element e, std::int32_t& word9);
  [[nodiscard]] int readHalf(std::size_t i, Element e) {
    std::int32_t word9 = 0;
    return readHalf(i, e, word9);
  }
  [[nodiscard]] int firstOf(Handle& list, Element& first) {
    return records::firstOf(f_, list, first);
  }
  [[nodiscard]] int firstGeometric(Element feature, Element& first);
  [[nodiscard]] bool throughGeometric(std::size_t i, std::int32_t word9) const;
  [[nodiscard]] int ownerWords();
  [[nodiscard]] int order();
  [[nodiscard]] int first();
  [[nodiscard]] int second();
  [[nodiscard]] int refine();
  [[nodiscard]] int viewTest();
  [[nodiscard]] int faceOfPath(Element target, Element path, Element& face);
  [[nodiscard]] int firstFace(Element made, Element& face);
  [[nodiscard]] int planeOrigin(Triple& origin);
  [[nodiscard]] int project(Element face);
  void switchOn();
  void writeBack();

  Call& c_;
  Frame& f_;
  const Outputs& out_;
  bool classifying_ = false;
  std::int32_t wegFlag_ = 0;
  records::WholeRecord r_;
  std::array<std::int32_t, 2> typeWords_{};
  Element made_ = 0;   // the element gcwvsf made for a datum target, to be finalised
  Element point_ = 0;  // a datum target's point on its face, held until handed over
  bool switched_ = false;
};

// Steps 1 to 3: the outputs cleared, and the words to start from.
void Body::start(const Words& in) {
  *out_.count = 0;
  *out_.supportKind = kNotClassified;
  std::fill_n(out_.supports, 2, 0);
  if (c_.mode != Mode::Display) {
    std::fill_n(out_.kinds, 2, 0);
    std::fill_n(out_.geometricElements, 2, 0);
    std::fill_n(out_.associations, 2, 0);
    std::fill_n(out_.geometry, SupportGeometry::kCount, 0.0);
  }
  if (c_.mode == Mode::DisplayPair) {
    std::fill_n(out_.display, 2, 0);
    *out_.circleStatus = kCircleNotSought;
  }
  c_.supportKind = kNotClassified;
  c_.circleStatus = kCircleNotSought;
  if (c_.mode == Mode::Display) {
    classifying_ = true;
    return;
  }
  c_.type = in.type;
  c_.subtype = in.subtype;
  c_.pointedSetAnswer = *out_.pointedSetAnswer;
  classifying_ = c_.type == 0 || isTarget(c_.type, c_.subtype);
  if (classifying_) return;
  c_.owner = in.owner;
  c_.ownerSubtype = in.ownerSubtype;
  c_.featureA = in.featureA;
  c_.featureB = in.featureB;
  wegFlag_ = c_.mode == Mode::WriteBack ? 0 : 1;
}

// Step 4.
int Body::readRecord() {
  if (r_.read(c_.model, c_.tolerance, f_.status)) return kFailed;
  c_.owner = r_.owner;
  c_.type = r_.type;
  c_.subtype = r_.subtype;
  return kGoOn;
}

// Step 5: the owner, its subtype and features, the PointedSetAnswer and the SupportKind. Mode 2
// treats a tolerance of another type as a size tolerance on its first feature.
int Body::classify() {
  if (ownerWords()) return kFailed;
  if (c_.mode == Mode::Display && c_.type != kTypeSize) {
    c_.type = kTypeSize;
    c_.subtype = kSubtypeOne;
    c_.owner = c_.featureA;
    if (ownerWords()) return kFailed;
  }
  const std::int32_t int2 = records::recordInt(r_, 2);
  Classification k;
  if (c_.type == kTypeLocation) {
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (records::classifyCounted(f_, c_.model, c_.featureA, k) ||
        girtps(c_.model, c_.featureA, type, subtype, temporary, f_.status) ||
        t3gqceg(subtype, k.featureClass, k.featureCode, k.count, c_.type, c_.subtype, int2,
                c_.pointedSetAnswer, f_.status))
      return kFailed;
  } else {
    if (records::classifyCounted(f_, c_.model, c_.owner, k)) return kFailed;
    c_.featureCode = k.featureCode;
    c_.featureCodeKnown = true;
    std::int32_t n = k.count;
    if (c_.mode == Mode::Display) {
      if (k.featureCase == kCasePattern) {
        const std::int32_t pattern = kCasePattern;
        std::int32_t modifier = 0, work = 0, replaced = 0;
        if (t3grsct(c_.model, c_.owner, pattern, modifier, work, replaced, f_.status))
          return kFailed;
        n = replaced == kCaseNoSize ? 0 : std::max(n, 1);
      }
      if (n < 1) c_.subtype = kSubtypeAngle;
    }
    if (c_.type == kTypeFreeText) {
      c_.pointedSetAnswer = r_.nInt >= 2 && int2 == 1 ? kThroughPointedSet : 0;
    } else if (t3gqceg(c_.ownerSubtype, k.featureClass, k.featureCode, n, c_.type, c_.subtype, int2,
                       c_.pointedSetAnswer, f_.status)) {
      return kFailed;
    }
  }
  if (c_.type != kTypeSize) c_.supportKind = kPlain;
  else if (c_.subtype == kSubtypeAngle) c_.supportKind = kAngle;
  else if (c_.ownerSubtype == kind::kTtrs) c_.supportKind = kAlongFeature;
  wegFlag_ = 0;
  writeBack();
  return kGoOn;
}

// Steps 5.1 and 5.2: the owner's subtype, and its features: the first two of its PointedSet for a
// TTR1, or a size tolerance on a TTRS; else the owner alone.
int Body::ownerWords() {
  std::int32_t type = 0, temporary = 0;
  if (girtps(c_.model, c_.owner, type, c_.ownerSubtype, temporary, f_.status)) return kFailed;
  if (c_.ownerSubtype == kind::kTtr1 || (c_.type == kTypeSize && c_.ownerSubtype == kind::kTtrs)) {
    std::array<Element, 2> items{};
    if (records::firstPointed(f_, c_.model, c_.owner, items)) return kFailed;
    c_.featureA = items[0];
    c_.featureB = items[1];
    return kGoOn;
  }
  c_.featureA = c_.owner;
  c_.featureB = 0;
  return kGoOn;
}

// Mode 1: the classification words worked out, into arguments 3..8.
void Body::writeBack() {
  if (c_.mode != Mode::WriteBack) return;
  const std::array<std::int32_t, 6> w{c_.type,         c_.subtype,  c_.owner,
                                      c_.ownerSubtype, c_.featureA, c_.featureB};
  for (std::size_t i = 0; i < w.size(); ++i) *out_.words[i] = w[i];
}

// Half i of the SupportGeometry and GeometricKind i read from `e` (value 10 the sub-kind).
int Body::readHalf(std::size_t i, Element e, std::int32_t& word9) {
  const std::int32_t word = kNoWord;
  const double value = 0.0;
  FeatureRecord r;
  std::int32_t subKind = 0, word10 = 0;
  if (gt3xbm2(c_.model, e, word, word, value, r.data(), c_.kinds[i], subKind, word9, word10,
              f_.status))
    return kFailed;
  r.value(10) = subKind;
  c_.geometry.setHalf(i + 1, r);
  return kGoOn;
}

// The first geometric element of a feature (0 for none, or for no feature).
int Body::firstGeometric(Element feature, Element& first) {
  first = 0;
  if (feature == 0) return kGoOn;
  const std::int32_t word = kNoWord;
  Handle list = 0;
  std::int32_t scratch = 0;
  if (records::heldList(f_, list, [&] {
        return gt3weg(c_.model, feature, wegFlag_, word, list, scratch, f_.status);
      }))
    return kFailed;
  return firstOf(list, first);
}

// A support read as a surface of revolution, or as a point or line with word9, stands for the
// first geometric element of its feature under PointedSetAnswer 1.
bool Body::throughGeometric(std::size_t i, std::int32_t word9) const {
  const std::int32_t kind = c_.kinds[i];
  return c_.pointedSetAnswer == kThroughPointedSet &&
         (kind == geometric::kRevolution ||
          ((kind == geometric::kPoint || kind == geometric::kLine) && word9 != 0));
}

// Steps 6 to 10.
int Body::supports() {
  const std::int32_t single = kSingleElement;
  std::array<std::int32_t, 2> counts{};
  if (t3gxsts(c_.model, c_.owner, c_.type, c_.pointedSetAnswer, single, counts[0], c_.supports[0],
              typeWords_[0], c_.associations[0], counts[1], c_.supports[1], typeWords_[1],
              c_.associations[1], f_.status))
    return kFailed;
  c_.count = counts[0] + counts[1];
  return order() || first() || second() || refine();
}

// Step 7: of two supports, a point-like or axial feature A goes second to a feature B of a class
// at least its own, an axial one also to a planar B. B is read only for such an A.
int Body::order() {
  if (c_.count != 2 || c_.featureA == 0) return kGoOn;
  Classification a, b;
  if (records::classify(f_, c_.model, c_.featureA, a)) return kFailed;
  if (!axialOrPointLike(a.featureClass)) return kGoOn;
  if (c_.featureB != 0 && records::classify(f_, c_.model, c_.featureB, b)) return kFailed;
  const bool axial = a.featureClass == kCylindrical || a.featureClass == kRevolute;
  if (b.featureClass < a.featureClass && !(axial && b.featureClass == kPlanar)) return kGoOn;
  std::swap(c_.supports[0], c_.supports[1]);
  std::swap(c_.associations[0], c_.associations[1]);
  std::swap(typeWords_[0], typeWords_[1]);
  std::swap(c_.featureA, c_.featureB);
  return kGoOn;
}

// Step 8: support 1, or the first geometric element of a feature handed on whole.
int Body::first() {
  Element g = 0;
  if (typeWords_[0] == type::kTolerancing) {
    if (firstGeometric(c_.featureA, g)) return kFailed;
    if (g == 0) return kGoOn;
    c_.supports[0] = c_.geometricElements[0] = g;
    return readHalf(0, g);
  }
  if (c_.supports[0] == 0) return kGoOn;
  std::int32_t word9 = 0;
  if (readHalf(0, c_.supports[0], word9)) return kFailed;
  if (!throughGeometric(0, word9)) return kGoOn;
  if (firstGeometric(c_.featureA, g)) return kFailed;
  c_.geometricElements[0] = g;
  if (g != 0 && c_.count == 2 && c_.type == kTypeSize) c_.supports[0] = g;
  return kGoOn;
}

// Step 9: support 2; its geometry only under a size tolerance on a TTRS.
int Body::second() {
  Element g = 0;
  if (typeWords_[1] == type::kTolerancing) {
    if (firstGeometric(c_.featureB, g)) return kFailed;
    if (g != 0) c_.supports[1] = c_.geometricElements[1] = g;
    return kGoOn;
  }
  if (c_.supports[1] == 0 || c_.type != kTypeSize || c_.ownerSubtype != kind::kTtrs) return kGoOn;
  std::int32_t word9 = 0;
  if (readHalf(1, c_.supports[1], word9)) return kFailed;
  if (!throughGeometric(1, word9)) return kGoOn;
  if (firstGeometric(c_.featureB, g)) return kFailed;
  c_.geometricElements[1] = g;
  if (g != 0) c_.supports[1] = g;
  return kGoOn;
}

// Step 10: the SupportKind of a size tolerance classified here on a feature that is no TTRS, by
// the FeatureClass of its association (else its GeometricKind); an axial feature in mode 2 by the
// view test, unless there is no drafting element to take the view of.
int Body::refine() {
  if (!classifying_ || c_.type != kTypeSize || c_.subtype == kSubtypeAngle ||
      c_.ownerSubtype == kind::kTtrs)
    return kGoOn;
  std::int32_t featureClass = c_.kinds[0];
  if (c_.associations[0] != 0) {
    Classification k;
    if (records::classify(f_, c_.model, c_.associations[0], k)) return kFailed;
    featureClass = k.featureClass;
  }
  const bool axial = featureClass == kCylindrical || featureClass == kRevolute;
  c_.supportKind = axial || featureClass == kSpherical ? kAlongNormal : kAlongFeature;
  if (!axial || c_.mode != Mode::Display || c_.draftingElement == 0) return kGoOn;
  return viewTest();
}

// The axial feature's direction against the normal of the drafting view: parallel within 0.2
// gives 6, anything else 8.
int Body::viewTest() {
  const std::int32_t mode = kViewOfElement, n = kDimension;
  std::int32_t word1 = 0, word2 = 0;
  ViewAxisFrame view;
  Triple origin{}, normal{};
  std::array<double, 6> axes{};
  if (gytudb(c_.model, c_.draftingElement, mode, word1, word2, view.data(), f_.status) ||
      ynqpcm(view.data(), origin.data(), axes.data(), f_.status) ||
      ynvvvv(n, axes.data(), axes.data() + 3, normal.data(), f_.status))
    return kFailed;
  Triple d = c_.geometry.half(1).direction();
  if (const Element association = c_.associations[0]; association != 0) {
    std::int32_t kind = 0, w1 = 0, w2 = 0, w3 = 0;
    Triple g1{}, g3{};
    if (gt3xeg(c_.model, association, kind, w1, w2, w3, g1.data(), d.data(), g3.data(), f_.status))
      return kFailed;
  }
  const double angle = kParallelAngle;
  std::int32_t answer = 0;
  if (ynvovv(n, normal.data(), d.data(), angle, answer, f_.status)) return kFailed;
  c_.supportKind = answer == kParallel ? kAlongNormal : kAcrossNormal;
  return kGoOn;
}

void Body::switchOn() {
  autfon();
  if (switched_) return;
  switched_ = true;
  f_.holdRestore({&switchOff, c_.model, {}});
}

// Datum targets: the target is the one support; on a face (or a face its path leads to) it is
// replaced by the point of the face nearest the annotation plane's origin, when there is one.
int Body::target() {
  c_.count = 1;
  c_.supports = {records::recordInt(r_, 1), 0};
  c_.supportKind = kPlain;
  const Element target = c_.supports[0];
  if (readHalf(0, target)) return kFailed;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(c_.model, target, type, subtype, temporary, f_.status)) return kFailed;
  Element face = 0;
  if (type == type::kFace) face = target;
  if (type == type::kSolidFace) {
    Element path = 0;
    std::int32_t word = 0, code = 0;
    if (girpth(c_.model, target, word, path, code, f_.status)) return kFailed;
    face = target;
    if (code == kPathOfFace && faceOfPath(target, path, face)) return kFailed;
  }
  if (face != 0 && project(face)) return kFailed;
  c_.ownerSubtype = 0;
  c_.featureA = c_.featureB = 0;
  writeBack();
  return finish();
}

// The face a target's path leads to: the element the path designates, or one made from the path
// and the last element related to it (its first face when it is a skin). 0 when there is none.
int Body::faceOfPath(Element target, Element path, Element& face) {
  face = 0;
  Element decoded = 0;
  std::int32_t kind = 0, word = 0;
  if (lecpts(target, decoded, kind, word, f_.status)) return kFailed;
  if (kind == kPathRoute) {
    switchOn();
    Handle list = 0;
    if (records::heldList(f_, list, [&] { return itmxpth(decoded, target, list, f_.status); }))
      return kFailed;
    return firstOf(list, face);
  }
  Handle list = 0;
  if (records::heldList(f_, list, [&] { return girkrs(c_.model, path, list, f_.status); }))
    return kFailed;
  Items<Element> ids(list);
  std::int32_t n = 0, empty = 0;
  Element last = 0;
  if (ids.receive(f_.status, n) || (n > 0 && ids.pop(last, empty, f_.status)) || f_.release(list))
    return kFailed;
  if (last == 0) return kGoOn;
  if (gictem(f_.status)) return kFailed;
  const bool refused = gcwvsf(c_.model, path, last, made_, f_.status) != kGoOn;
  if (refused) return kFailed;
  return firstFace(made_, face);
}

int Body::firstFace(Element made, Element& face) {
  face = made;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(c_.model, made, type, subtype, temporary, f_.status)) return kFailed;
  if (type != type::kSkin) return kGoOn;
  Handle faces = 0, second = 0, third = 0;
  if (host::heldSkinStacks(f_, c_.model, made, faces, second, third) || firstOf(faces, face) ||
      f_.release(second))
    return kFailed;
  return f_.release(third);
}

// The origin of the annotation plane of the one support.
int Body::planeOrigin(Triple& origin) {
  const Element reference = 0;
  const std::int32_t one = 1, answer = 0;
  std::int32_t kind = kPlain;
  const std::array<Element, 2> associations{};
  Element plane = 0;
  ViewAxisFrame frame;
  std::array<double, 6> axes{};
  return t3gxpvt(c_.model, reference, kind, one, c_.supports.data(), c_.kinds.data(),
                 c_.geometry.data(), answer, associations.data(), plane, frame.data(),
                 origin.data(), axes.data(), f_.status);
}

// Support 1 becomes a marked point where the plane origin projects onto the face; a projection
// that fails is forgiven and the target stays. The origin's point and the projected points go.
int Body::project(Element face) {
  Triple origin{};
  if (planeOrigin(origin)) return kFailed;
  Element at = 0;
  if (gictem(f_.status)) return kFailed;
  const bool refused = giwpt(c_.model, origin.data(), at, f_.status) != kGoOn;
  f_.holdTemporary(c_.model, at);
  if (refused) return kFailed;
  Handle feet = 0;
  std::int32_t n = 0;
  const bool missed = gsopob(c_.model, at, face, n, feet, f_.status) != kGoOn;
  f_.holdList(c_.model, feet, Frame::ListOf::Temporaries);
  if (missed) {
    f_.forgive();
    return f_.releaseList(feet) || f_.releaseTemporary(at);
  }
  Element foot = 0;
  Items<Element> ids(feet);
  std::array<double, kElementRecordMax> xyz{};
  std::int32_t values = 0;
  if (ids.receive(f_.status, n) || (n > 0 && ids.read(1, foot, f_.status)) ||
      (foot != 0 && girmat(c_.model, foot, values, xyz.data(), f_.status)) || f_.releaseList(feet))
    return kFailed;
  if (foot != 0) {
    const std::int32_t mode = kTemporaryPoint, marked = kMarked;
    Element point = 0;
    const bool failed = gcwtpt(c_.model, mode, xyz.data(), point, f_.status) != kGoOn;
    f_.holdTemporary(c_.model, point);
    if (failed || giitns(c_.model, point, marked, f_.status)) return kFailed;
    point_ = c_.supports[0] = point;
    if (readHalf(0, point)) return kFailed;
  }
  return f_.releaseTemporary(at);
}

// Step 11: the supports as work supports, and where the display steps leave them.
int Body::display() {
  c_.work = {};
  for (std::size_t i = 0; i < c_.work.size() && static_cast<std::int32_t>(i) < c_.count; ++i)
    c_.work[i] = c_.supports[i];
  c_.workOut = c_.mode == Mode::Display ? out_.supports : out_.display;
  if (c_.mode == Mode::DisplayPair) c_.reference = out_.reference;
  if (support::displaySupports(c_)) return kFailed;
  if (c_.mode == Mode::DisplayPair) *out_.circleStatus = c_.circleStatus;
  return kGoOn;
}

// Step 12. Mode 2 writes the count and the SupportKind, its supports being the display steps'. A
// datum target's point is handed over in the SupportPair (in mode 3 the display pair names it
// too).
void Body::write() {
  *out_.count = c_.count;
  *out_.supportKind = c_.supportKind;
  if (c_.mode == Mode::Display) return;
  std::copy(c_.supports.begin(), c_.supports.end(), out_.supports);
  std::copy(c_.kinds.begin(), c_.kinds.end(), out_.kinds);
  std::copy(c_.geometricElements.begin(), c_.geometricElements.end(), out_.geometricElements);
  std::copy(c_.associations.begin(), c_.associations.end(), out_.associations);
  std::copy(c_.geometry.values.begin(), c_.geometry.values.end(), out_.geometry);
  *out_.pointedSetAnswer = c_.pointedSetAnswer;
  if (point_ != 0) f_.handOverTemporary(out_.supports[0]);
  if (c_.mode == Mode::DisplayPair && datumTarget()) std::copy_n(out_.supports, 2, out_.display);
}

// Step 14: the element gcwvsf made, finalised (the switch goes off with the exit).
int Body::finish() {
  if (made_ == 0) return kGoOn;
  const Element made = made_;
  made_ = 0;
  return t3geeva(c_.model, made, f_.status);
}

// The error exit: what the call made and holds goes (the element gcwvsf made and the base
// surface of a face finalised), and the outputs that named what it made are 0.
int Body::failed() {
  if (made_ != 0) f_.holdRestore({&finalise, c_.model, {made_, 0, 0, 0}});
  if (c_.baseSurface != 0) f_.holdRestore({&finalise, c_.model, {c_.baseSurface, 0, 0, 0}});
  made_ = c_.baseSurface = 0;
  *out_.count = 0;
  std::fill_n(out_.supports, 2, 0);
  if (out_.display) std::fill_n(out_.display, 2, 0);
  return f_.fail();
}

// The one body of the four entries.
int supportGeometry(frame::Spec sp, Mode mode, const Model& model, Element tolerance,
                    const Words& in, Element draftingElement, const Outputs& out,
                    std::int32_t& err) {
  Frame f(sp, err);
  const bool pairs = mode == Mode::Display ||
                     (out.kinds && out.geometricElements && out.geometry && out.associations);
  const bool displayed = mode != Mode::DisplayPair || (out.display && out.reference);
  if (!out.supports || !pairs || !displayed) return f.raise(code::kBadArgument);
  Call c{.f = f, .model = model, .mode = mode, .tolerance = tolerance};
  c.draftingElement = draftingElement;
  Body b(c, out);
  b.start(in);
  f.zeroOnError(*out.count);
  if (b.classifying()) {
    if (b.readRecord()) return b.failed();
    if (b.datumTarget()) {
      // Mode 2 has no display supports for a datum target.
      if (mode == Mode::Display) return f.raise(code::kInternal);
      if (b.target()) return b.failed();
      b.write();
      return f.done();
    }
    if (b.classify()) return b.failed();
  }
  const bool displays = mode == Mode::Display || mode == Mode::DisplayPair;
  if (b.supports() || (displays && b.display())) return b.failed();
  b.write();
  if (displays && support::sizeFeatureCircle(c)) return b.failed();
  if (b.finish()) return b.failed();
  return f.done();
}

Outputs pairsOf(std::int32_t& pointedSetAnswer, std::int32_t& count, std::int32_t* supports,
                std::int32_t* kinds, std::int32_t* geometricElements, double* geometry,
                std::int32_t& supportKind, std::int32_t* associations) {
  Outputs o;
  o.pointedSetAnswer = &pointedSetAnswer;
  o.count = &count;
  o.supports = supports;
  o.kinds = kinds;
  o.geometricElements = geometricElements;
  o.geometry = geometry;
  o.supportKind = &supportKind;
  o.associations = associations;
  return o;
}

}  // namespace

// T3GXSGD (mode 0): the supports of a tolerance, classified here when the type is 0 (or a datum
// target), else from the caller's words, which then give SupportKind -1. Nothing the caller
// receives needs deleting but a datum target's point on its face (support 1), a temporary point.
int t3gxsgd(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& type,
            const std::int32_t& subtype, const std::int32_t& owner,
            const std::int32_t& ownerSubtype, const std::int32_t& featureA,
            const std::int32_t& featureB, std::int32_t& pointedSetAnswer, std::int32_t& count,
            std::int32_t* supports, std::int32_t* kinds, std::int32_t* geometricElements,
            double* geometry, std::int32_t& supportKind, std::int32_t* associations,
            std::int32_t& err) {
  const Words in{type, subtype, owner, ownerSubtype, featureA, featureB};
  const Outputs out = pairsOf(pointedSetAnswer, count, supports, kinds, geometricElements, geometry,
                              supportKind, associations);
  return supportGeometry(spec("t3gxsgd"), Mode::Plain, model, tolerance, in, 0, out, err);
}

int t3gxsg1(const std::int32_t& model, const std::int32_t& tolerance, std::int32_t& type,
            std::int32_t& subtype, std::int32_t& owner, std::int32_t& ownerSubtype,
            std::int32_t& featureA, std::int32_t& featureB, std::int32_t& pointedSetAnswer,
            std::int32_t& count, std::int32_t* supports, std::int32_t* kinds,
            std::int32_t* geometricElements, double* geometry, std::int32_t& supportKind,
            std::int32_t* associations, std::int32_t& err) {
  const Words in{type, subtype, owner, ownerSubtype, featureA, featureB};
  Outputs out = pairsOf(pointedSetAnswer, count, supports, kinds, geometricElements, geometry,
                        supportKind, associations);
  out.words = {&type, &subtype, &owner, &ownerSubtype, &featureA, &featureB};
  return supportGeometry(spec("t3gxsg1"), Mode::WriteBack, model, tolerance, in, 0, out, err);
}

int t3gxsg2(const std::int32_t& model, const std::int32_t& tolerance,
            const std::int32_t& draftingElement, std::int32_t& count, std::int32_t* supports,
            std::int32_t& supportKind, std::int32_t& err) {
  Outputs out;
  out.count = &count;
  out.supports = supports;
  out.supportKind = &supportKind;
  return supportGeometry(spec("t3gxsg2"), Mode::Display, model, tolerance, {}, draftingElement, out,
                         err);
}

int t3gxsg3(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& type,
            const std::int32_t& subtype, const std::int32_t& owner,
            const std::int32_t& ownerSubtype, const std::int32_t& featureA,
            const std::int32_t& featureB, std::int32_t& reference, std::int32_t& pointedSetAnswer,
            std::int32_t& circleStatus, std::int32_t& count, std::int32_t* supports,
            std::int32_t* display, std::int32_t* kinds, std::int32_t* geometricElements,
            double* geometry, std::int32_t& supportKind, std::int32_t* associations,
            std::int32_t& err) {
  const Words in{type, subtype, owner, ownerSubtype, featureA, featureB};
  Outputs out = pairsOf(pointedSetAnswer, count, supports, kinds, geometricElements, geometry,
                        supportKind, associations);
  out.display = display;
  out.reference = &reference;
  out.circleStatus = &circleStatus;
  return supportGeometry(spec("t3gxsg3"), Mode::DisplayPair, model, tolerance, in, 0, out, err);
}

}  // namespace gdt
