// The sibling's classification of features (gt3rcl, gt3rc1), derived from the model.
//
// The words, in gt3rc1's order: FeatureClass, FeatureCase, flag, FeatureCode, work, count word
// (gt3rcl gives the same without the count word). This host's convention:
//
// - An override the model holds for the element (Model::setClassification) is given as it is:
//   it is how a fixture states what the model cannot show.
// - FeatureClass is the invariance class of a surface: 1 spherical, 2 planar, 3 cylindrical,
//   4 helical, 5 revolute (cone, torus, other surfaces of revolution), 6 prismatic (extrusions),
//   7 complex (any other surface). The kernel never shows a helix: class 4 comes only from an
//   override.
// - A face the kernel knows is one feature: case 1, FeatureCode its class twice then 0 (220 for
//   a plane, so that the class is a digit of the code), flag 0, count word 1 for a feature of
//   size (a cylinder, a sphere), -2 for a cone (its size is an angle), 0 for every other face.
// - A TolerancingElement is classified from its AssociationKind and its PointedSet (the targets
//   of its class-0 links; erased ones are passed over):
//   - SING over one element: the words of that element.
//   - SING over several elements, PROF: case 4, a feature made of several; PATT: case 3, a
//     pattern. The FeatureClass is the class the items share (7 when they differ), the
//     FeatureCode that class twice then 0, flag 0; the count word is 0 for case 4 and the count
//     word the items share for case 3 (0 when they differ).
//   - TTRS, TTR1, TTR2, TTR3 over two elements: case 2, a pair. FeatureCode: the items' two
//     classes in increasing order, then the relation digit below; flag: the AssociationKind
//     less 20 (0 TTRS, 1 TTR1, 2 TTR2, 3 TTR3); count word 2 for a two-sided pair (two parallel
//     planes facing opposite ways: a width), else 0; FeatureClass: the invariance the two
//     share (table below). Over more than two elements: case 5, class 7, the rest 0.
//     An item that is no face takes the class of its invariance: a point 1, a plane element 2,
//     a straight line 3, a circle 5, another curve 7 (a SING over one such element likewise).
//     Where two classes of 1, 2, 3, 5, 6 and 7 and their digit make a code the applicable-
//     tolerance table has no row for (kTablePairCodes), the digit becomes 0 and the class 7; a
//     pair with a side of class 4 (an override) or of none keeps its code, outside the table.
//   - Over no element, or of another AssociationKind: every word 0.
// - Any other element: every word 0. The work word is always 0.
//
// Relation digit of two items, from the elements their surfaces are kept about (a SING over one
// element stands for that element; a point is a centre, a plane element a plane, a straight line an
// axis and a circle the axis through its centre normal to its plane): two planes: 1 parallel facing
// the same way, 2 parallel facing opposite ways, 3 perpendicular; a plane and an axis: 1 the axis
// lies in the plane, 2 it is parallel to the plane, 3 perpendicular to it; two axes: 1 coaxial, 2
// parallel, 3 perpendicular apart, 4 crossing at another angle, 5 crossing at a right angle; a
// centre and a centre, a plane or an axis: 1 the centre lies on the other; an extrusion direction
// and a plane, an axis or a direction: 2 parallel, 3 perpendicular to the plane; 0 for anything
// else (two planes or axes at another angle, items without such an element). Lengths are compared
// within the model tolerance t1, angles within the kernel's angular tolerance. The RelationCode of
// two geometries (t3grta3, relations.cpp) ends with this same digit.
//
// FeatureClass of a pair (classes a <= b, digit d): 1+1: 1 when d = 1, else 5; 1+2: 5; 1+3 and
// 1+5: 5 when d = 1; 2+2: 2 when d is 1 or 2, else 6; 2+3: 5 when d = 3, 6 when d is 1 or 2;
// 2+5: 5 when d = 3; 2+6: 6 when d = 2; 3+3: 3 when d = 1, 6 when d = 2; 3+5 and 5+5: 5 when
// d = 1; 3+6 and 6+6: 6 when d = 2; 7 in every other case. The RelationCode of t3grta3 keeps
// every digit, also those this mapping turns to 0.
//
// Where a calling routine's own description contradicts this, that description holds.
#include "minihost/sibling/classification.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::sibling {

namespace {

using geometry::SurfaceKind;
using geometry::Vec3;

constexpr std::int32_t kSingle = 1, kPair = 2, kPattern = 3, kComposite = 4, kOther = 5;
constexpr std::int32_t kComplex = 7;
constexpr std::int32_t kTwoSided = 2;
constexpr std::int32_t kAngle = -2;
constexpr int kMaxDepth = 8;  // owners over owners: deeper (or a cycle of links) is unclassified

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(Vec3 a) { return std::sqrt(dot(a, a)); }

Reference referenceOf(SurfaceKind k) {
  switch (k) {
    case SurfaceKind::Sphere: return Reference::Centre;
    case SurfaceKind::Plane: return Reference::Plane;
    case SurfaceKind::Cylinder:
    case SurfaceKind::Cone:
    case SurfaceKind::Torus:
    case SurfaceKind::Revolution: return Reference::Axis;
    case SurfaceKind::Extrusion: return Reference::Direction;
    case SurfaceKind::Other: break;
  }
  return Reference::None;
}

std::int32_t classOf(SurfaceKind k) {
  switch (k) {
    case SurfaceKind::Sphere: return 1;
    case SurfaceKind::Plane: return 2;
    case SurfaceKind::Cylinder: return 3;
    case SurfaceKind::Cone:
    case SurfaceKind::Torus:
    case SurfaceKind::Revolution: return 5;
    case SurfaceKind::Extrusion: return 6;
    case SurfaceKind::Other: break;
  }
  return kComplex;
}

std::int32_t codeOfOne(std::int32_t cls) { return cls * 110; }

// The classes the applicable-tolerance table has pair rows for.
bool tableClass(std::int32_t cls) { return cls >= 1 && cls <= kComplex && cls != 4; }

std::int32_t pairCode(std::int32_t a, std::int32_t b, std::int32_t d) {
  return a * 100 + b * 10 + d;
}

// The FeatureClass of a pair of classes a <= b in relation d.
std::int32_t pairClass(std::int32_t a, std::int32_t b, std::int32_t d) {
  switch (a * 10 + b) {
    case 11: return d == 1 ? 1 : 5;
    case 12: return 5;
    case 13:
    case 15:
    case 35:
    case 55: return d == 1 ? 5 : kComplex;
    case 22: return d == 1 || d == 2 ? 2 : 6;
    case 23: return d == 3 ? 5 : d == 1 || d == 2 ? 6 : kComplex;
    case 25: return d == 3 ? 5 : kComplex;
    case 26:
    case 36:
    case 66: return d == 2 ? 6 : kComplex;
    case 33: return d == 1 ? 3 : d == 2 ? 6 : kComplex;
    default: return kComplex;
  }
}

// The class of the invariance of an element that is no face, 0 for one of another kind.
std::int32_t invarianceOf(const model::Element& e, const geometry::Kernel& k) {
  if (e.type == model::type::kPoint) return 1;
  if (e.type == model::type::kPlane) return 2;
  if (!model::type::isLineOrCurve(e.type)) return 0;
  const auto c = k.curve(e.id);
  if (!c.ok()) return 3;  // a line element without a kernel shape
  switch (c.value.kind) {
    case geometry::CurveKind::Line: return 3;
    case geometry::CurveKind::Circle: return 5;
    case geometry::CurveKind::Other: break;
  }
  return kComplex;
}

// What an element that is no face is kept about: a point its centre, a plane element its plane, a
// straight edge its line and a circle its axis.
ReferenceGeometry referenceOfElement(const model::Element& e, const geometry::Kernel& k) {
  const std::vector<double>& g = e.geometry();
  if (e.type == model::type::kPoint && g.size() >= 3)
    return {Reference::Centre, {g[0], g[1], g[2]}, {}};
  if (const PlaneElement plane = planeElementOf(e); plane.frame) {
    if (norm(plane.normal) == 0.0) return {};
    return {Reference::Plane, plane.origin, plane.normal};
  }
  const auto c = k.curve(e.id);
  if (!c.ok() || c.value.kind == geometry::CurveKind::Other) return {};
  return {Reference::Axis, c.value.point, c.value.direction};
}

// The relation digit of two references: the tolerances and the tests it is made of.
class Relating {
 public:
  explicit Relating(const model::Model& m)
      : linear_(m.tolerances[0]), angular_(std::sin(geometry::kAngularTolerance)) {}

  std::int32_t digit(ReferenceGeometry a, ReferenceGeometry b) const {
    if (b.kind < a.kind) std::swap(a, b);  // in the order of Reference
    using R = Reference;
    if (a.kind == R::None) return 0;
    if (a.kind == R::Centre) {
      switch (b.kind) {
        case R::Centre: return norm(sub(a.point, b.point)) <= linear_ ? 1 : 0;
        case R::Plane: return onPlane(a.point, b) ? 1 : 0;
        case R::Axis: return onAxis(a.point, b) ? 1 : 0;
        default: return 0;
      }
    }
    if (a.kind == R::Plane) {
      switch (b.kind) {
        case R::Plane:
          if (parallel(a.direction, b.direction)) return dot(a.direction, b.direction) > 0 ? 1 : 2;
          return perpendicular(a.direction, b.direction) ? 3 : 0;
        case R::Axis:
          if (perpendicular(a.direction, b.direction)) return onPlane(b.point, a) ? 1 : 2;
          return parallel(a.direction, b.direction) ? 3 : 0;
        case R::Direction:
          if (perpendicular(a.direction, b.direction)) return 2;
          return parallel(a.direction, b.direction) ? 3 : 0;
        default: return 0;
      }
    }
    if (a.kind == R::Axis && b.kind == R::Axis) {
      if (parallel(a.direction, b.direction)) return onAxis(b.point, a) ? 1 : 2;
      const bool crossing = apart(a, b) <= linear_;
      if (perpendicular(a.direction, b.direction)) return crossing ? 5 : 3;
      return crossing ? 4 : 0;
    }
    // An extrusion direction with an axis or another direction.
    return parallel(a.direction, b.direction) ? 2 : 0;
  }

 private:
  bool parallel(Vec3 u, Vec3 v) const { return norm(cross(u, v)) <= angular_; }
  bool perpendicular(Vec3 u, Vec3 v) const { return std::abs(dot(u, v)) <= angular_; }
  bool onPlane(Vec3 p, const ReferenceGeometry& plane) const {
    return std::abs(dot(sub(p, plane.point), plane.direction)) <= linear_;
  }
  bool onAxis(Vec3 p, const ReferenceGeometry& axis) const {
    return norm(cross(sub(p, axis.point), axis.direction)) <= linear_;
  }
  // The least distance of two axes that are not parallel.
  double apart(const ReferenceGeometry& a, const ReferenceGeometry& b) const {
    const Vec3 n = cross(a.direction, b.direction);
    return std::abs(dot(sub(b.point, a.point), n)) / norm(n);
  }

  double linear_;
  double angular_;
};

class Classifier {
 public:
  Classifier(const model::Model& m, const geometry::Kernel& k) : m_(m), k_(k) {}

  model::Classification of(model::Id id, int depth) const {
    if (const model::Classification* c = m_.classificationOverride(id)) return *c;
    const model::Element* e = m_.find(id);
    if (!e || depth > kMaxDepth) return {};
    if (isTolerancingElement(*e)) return ofOwner(*e, depth);
    const auto kind = k_.surfaceKind(id);
    if (!kind.ok()) return {};
    const std::int32_t cls = classOf(kind.value);
    std::int32_t count = 0;
    if (kind.value == SurfaceKind::Cylinder || kind.value == SurfaceKind::Sphere) count = 1;
    if (kind.value == SurfaceKind::Cone) count = kAngle;
    return {cls, kSingle, 0, codeOfOne(cls), 0, count};
  }

  // A pair of a and b with the given flag.
  model::Classification ofPair(model::Id a, model::Id b, std::int32_t flag, int depth) const {
    const ReferenceGeometry fa = featureOf(a, depth + 1), fb = featureOf(b, depth + 1);
    const std::int32_t digit = relationDigit(m_, fa, fb);
    const PairWords w = pairWords(sideClass(a, depth + 1), sideClass(b, depth + 1), digit);
    const bool twoSided = fa.kind == Reference::Plane && fb.kind == Reference::Plane && digit == 2;
    return {w.featureClass, kPair, flag, w.featureCode, 0, twoSided ? kTwoSided : 0};
  }

 private:
  std::vector<model::Id> itemsOf(const model::Element& owner) const {
    std::vector<model::Id> items = m_.pointedSet(owner.id).vector();
    items.erase(std::remove(items.begin(), items.end(), 0), items.end());
    return items;
  }

  model::Classification ofOwner(const model::Element& owner, int depth) const {
    const std::vector<model::Id> items = itemsOf(owner);
    if (items.empty()) return {};
    const std::int32_t kind = owner.subtype;
    if (kind == gdt::kind::kSing && items.size() == 1) return of(items.front(), depth + 1);
    if (kind == gdt::kind::kSing || kind == gdt::kind::kProf || kind == gdt::kind::kPatt)
      return ofGroup(items, kind == gdt::kind::kPatt ? kPattern : kComposite, depth);
    if (kind >= gdt::kind::kTtrs && kind <= gdt::kind::kTtr3) {
      const std::int32_t flag = kind - gdt::kind::kTtrs;
      if (items.size() != 2) return {kComplex, kOther, flag, 0, 0, 0};
      return ofPair(items[0], items[1], flag, depth);
    }
    return {};
  }

  model::Classification ofGroup(const std::vector<model::Id>& items, std::int32_t featureCase,
                                int depth) const {
    const model::Classification first = of(items.front(), depth + 1);
    std::int32_t cls = first.featureClass, count = first.count;
    for (model::Id item : items) {
      const model::Classification c = of(item, depth + 1);
      if (c.featureClass != cls || c.featureClass == 0) cls = kComplex;
      if (c.count != count) count = 0;
    }
    if (featureCase == kComposite) count = 0;
    return {cls, featureCase, 0, codeOfOne(cls), 0, count};
  }

  // The element that is no TolerancingElement a SING over one element stands for (followed
  // down), else the element itself; null for another owner, an erased element or too deep.
  const model::Element* standsFor(model::Id id, int depth) const {
    const model::Element* e = m_.find(id);
    if (!e || depth > kMaxDepth) return nullptr;
    if (!isTolerancingElement(*e)) return e;
    if (e->subtype != gdt::kind::kSing) return nullptr;
    const model::Id only = onlyPointedItem(m_, id);
    return only != 0 ? standsFor(only, depth + 1) : nullptr;
  }

  // The class of one side of a pair: its own, or for what the kernel shows as no face, the class
  // of its invariance.
  std::int32_t sideClass(model::Id id, int depth) const {
    if (const std::int32_t cls = of(id, depth).featureClass; cls != 0) return cls;
    const model::Element* e = standsFor(id, depth);
    return e ? invarianceOf(*e, k_) : 0;
  }

  // The element a feature's surface is kept about: a face's own, or that of the one element a
  // SING stands for.
  ReferenceGeometry featureOf(model::Id id, int depth) const {
    const model::Element* e = standsFor(id, depth);
    if (!e) return {};
    const auto f = k_.feature(e->id);
    if (!f.ok()) return referenceOfElement(*e, k_);
    return {referenceOf(f.value.kind), f.value.point, f.value.direction};
  }

  const model::Model& m_;
  const geometry::Kernel& k_;
};

// m's memo in the epoch of m's present revision and t1: a new epoch, which drops every kept
// answer, when either has moved on.
model::ClassificationMemo& memoOf(model::Model& m) {
  model::ClassificationMemo& memo = m.classificationMemo();
  const double t1 = m.tolerances[0];
  if (memo.revision != m.revision() || !(memo.t1 == t1)) {
    ++memo.epoch;
    memo.revision = m.revision();
    memo.t1 = t1;
    memo.byPair.clear();
  }
  return memo;
}

const geometry::Kernel& kernelOf(const model::Model& m) {
  return *Host::current().kernel(m.handle());
}

std::uint64_t pairKey(model::Id a, model::Id b) {
  return std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b);
}

}  // namespace

model::Classification classify(const model::Model& m, const geometry::Kernel& kernel,
                               model::Id id) {
  return Classifier(m, kernel).of(id, 0);
}

model::Classification classifyPair(const model::Model& m, const geometry::Kernel& kernel,
                                   model::Id a, model::Id b) {
  return Classifier(m, kernel).ofPair(a, b, 0, 0);
}

model::Classification keptClassification(model::Model& m, model::Id id) {
  if (!m.find(id)) return classify(m, kernelOf(m), id);
  model::ClassificationMemo& memo = memoOf(m);
  const auto at = static_cast<std::size_t>(id);
  if (at < memo.byElement.size() && memo.byElement[at].epoch == memo.epoch)
    return memo.byElement[at].words;
  const model::Classification c = classify(m, kernelOf(m), id);
  if (at >= memo.byElement.size()) memo.byElement.resize(static_cast<std::size_t>(m.lastId()) + 1);
  memo.byElement[at] = {memo.epoch, c};
  return c;
}

model::Classification keptPairClassification(model::Model& m, model::Id a, model::Id b) {
  if (!m.find(a) || !m.find(b)) return classifyPair(m, kernelOf(m), a, b);
  model::ClassificationMemo& memo = memoOf(m);
  const std::uint64_t key = pairKey(a, b);
  if (const auto kept = memo.byPair.find(key); kept != memo.byPair.end()) return kept->second;
  const model::Classification c = classifyPair(m, kernelOf(m), a, b);
  memo.byPair.emplace(key, c);
  return c;
}

PairWords pairWords(std::int32_t a, std::int32_t b, std::int32_t digit) {
  if (a > b) std::swap(a, b);
  const std::int32_t code = pairCode(a, b, digit);
  if (!tableClass(a) || !tableClass(b)) return {kComplex, code};
  if (!std::binary_search(kTablePairCodes.begin(), kTablePairCodes.end(), code))
    return {kComplex, pairCode(a, b, 0)};
  return {pairClass(a, b, digit), code};
}

std::int32_t relationDigit(const model::Model& m, ReferenceGeometry a, ReferenceGeometry b) {
  return Relating(m).digit(a, b);
}

}  // namespace minihost::sibling

namespace minihost::svc {

namespace {

// The classification of `element` of model `handle`, or false with err set.
bool classified(std::int32_t handle, std::int32_t element, model::Classification& c,
                std::int32_t& err) {
  model::Model* m = sibling::modelOf(handle, err);
  if (!sibling::elementOf(m, element, err)) return false;
  c = sibling::keptClassification(*m, element);
  return true;
}

}  // namespace

// The classification of a feature: FeatureClass, FeatureCase, flag, FeatureCode, a work word
// and the count word, kept between calls while nothing it reads changes.
int gt3rc1(const std::int32_t& model, const std::int32_t& element, std::int32_t& featureClass,
           std::int32_t& featureCase, std::int32_t& flag, std::int32_t& featureCode,
           std::int32_t& work, std::int32_t& countWord, std::int32_t& err) {
  model::Classification c;
  if (!classified(model, element, c, err)) return 1;
  featureClass = c.featureClass;
  featureCase = c.featureCase;
  flag = c.flag;
  featureCode = c.featureCode;
  work = c.work;
  countWord = c.count;
  return 0;
}

// As gt3rc1 without the count word.
int gt3rcl(const std::int32_t& model, const std::int32_t& element, std::int32_t& featureClass,
           std::int32_t& featureCase, std::int32_t& flag, std::int32_t& featureCode,
           std::int32_t& work, std::int32_t& err) {
  std::int32_t countWord = 0;
  return gt3rc1(model, element, featureClass, featureCase, flag, featureCode, work, countWord, err);
}

}  // namespace minihost::svc
