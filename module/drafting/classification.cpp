// The drafting generator's classification of the toleranced feature: the element a tolerance is
// drawn for and its classification words, the PointedSetAnswer and the plane answer, a
// pattern's refined class, and the supports of an angle display.
#include <array>
#include <cstdint>

#include "annotation_geometry/support_geometry.hpp"
#include "drafting/generation.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/classification.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt::drafting::generation {

namespace {

using frame::Frame;
namespace fk = feature_kind;
namespace fc = feature_class;

constexpr std::int32_t kRelatedElement = 1;  // t3gxstp's mode
constexpr std::int32_t kComponentKey = 1;    // gt3rcs: the components of a pattern
constexpr std::int32_t kThroughPointedSet = 1;
constexpr std::int32_t kSwitchOn = 1;  // record integer 2 of a free text that applies through it
constexpr std::int32_t kTwoSided = 2;  // the count word of a two-sided pair
constexpr std::int32_t kCone = -2;     // the count word of a cone
// FeatureCodes of two planes at an angle: at any angle, and perpendicular.
constexpr std::int32_t kPlanesAtAngle = 220;
constexpr std::int32_t kPlanesPerpendicular = 223;
constexpr std::int32_t kAngleKind = 3;  // t3gxsg2: two supports at an angle

// Step 1: the owner's sub-kind; the feature and the second feature, the first two pointed
// elements of the owner for a type-4 record, a TTR1 owner and a size on a TTRS, else the owner.
int pointedFeatures(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  records::WholeRecord& r = v.record;
  std::int32_t type = 0, temporary = 0;
  if (girtps(g.model, r.owner, type, v.ownerSubKind, temporary, f.status)) return mapped(f);
  const bool pointed = r.type == kTypeLocation || v.ownerSubKind == kind::kTtr1 ||
                       (r.type == kTypeSize && v.ownerSubKind == kind::kTtrs);
  if (!pointed) {
    v.feature = r.owner;
    v.secondFeature = 0;
    return kGoOn;
  }
  std::array<Element, 2> items{};
  if (records::firstPointed(f, g.model, r.owner, items)) return mapped(f);
  v.feature = items[0];
  v.secondFeature = items[1];
  if (v.ownerSubKind == kind::kTtr1 && r.type != kTypeLocation) r.owner = v.feature;
  return kGoOn;
}

// Step 2: the feature's words; a composite of cylinders counts its constituents, up to the first
// without a size.
int featureWords(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  Classification c;
  if (records::classifyCounted(f, g.model, v.feature, c)) return mapped(f);
  v.featureKind = c.featureClass;
  v.featureClass = c.featureCase;
  v.featureCode = c.featureCode;
  v.featureCount = c.count;
  if (v.featureClass == fc::kComposite && v.featureKind == fk::kCylindrical) {
    Handle list = 0;
    std::int32_t count = 0;
    Items<Element> ids(list);
    if (records::pointedSet(f, g.model, v.feature, list, count, ids)) return mapped(f);
    for (std::int32_t i = 1; i <= count; ++i) {
      Element constituent = 0;
      Classification k;
      if (ids.read(i, constituent, f.status) ||
          records::classifyCounted(f, g.model, constituent, k))
        return mapped(f);
      v.constituentCount = k.count;
      if (k.count <= 0) break;
    }
    if (f.release(list)) return mapped(f);
  }
  markThirdValue(g, ThirdValueStage::Classification);
  return kGoOn;
}

// Step 3.3: a free text takes its plane answer from the owner's first tolerance of another type,
// unless it applies through the PointedSet itself; with none, the answers stay.
int freeTextPlaneAnswer(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  const records::WholeRecord& r = v.record;
  if (r.nInt >= 2 && recordInt(r, 2) == kSwitchOn) {
    v.pointedSetAnswer = v.planeAnswer = kThroughPointedSet;
    return kGoOn;
  }
  records::WholeRecord other;
  Element current = 0;
  for (;;) {
    Element next = 0;
    std::int32_t end = 0;
    if (gt3stl(g.model, r.owner, current, next, end, f.status)) return mapped(f);
    if (next == 0) return kGoOn;
    if (other.read(g.model, next, f.status)) return mapped(f);
    if (other.type != kTypeFreeText) break;
    if (end != 0) return kGoOn;
    current = next;
  }
  std::int32_t subKind = v.ownerSubKind, kindWord = v.ownerKind;
  std::int32_t code = v.featureCode, count = v.featureCount;
  if (v.ownerSubKind == kind::kTtr1) {
    std::int32_t type = 0, temporary = 0;
    Classification k;
    if (girtps(g.model, v.feature, type, subKind, temporary, f.status) ||
        records::classifyCounted(f, g.model, v.feature, k))
      return mapped(f);
    kindWord = k.featureClass;
    code = k.featureCode;
    count = k.count;
  }
  const std::int32_t int2 = recordInt(other, 2);
  if (t3gqceg(subKind, kindWord, code, count, other.type, other.subtype, int2, v.planeAnswer,
              f.status))
    return mapped(f);
  return kGoOn;
}

// Step 3: the PointedSetAnswer and its copy for the plane. A type-4 record asks about the
// feature; the others about the owner, whose code and count replace the feature's.
int pointedSetAnswers(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  const records::WholeRecord& r = v.record;
  if (r.type == kTypeLocation) {
    std::int32_t type = 0, subKind = 0, temporary = 0;
    if (girtps(g.model, v.feature, type, subKind, temporary, f.status) ||
        t3gqceg(subKind, v.featureKind, v.featureCode, v.featureCount, r.type, r.subtype, temporary,
                v.pointedSetAnswer, f.status))
      return mapped(f);
    v.planeAnswer = v.pointedSetAnswer;
    return kGoOn;
  }
  Classification o;
  if (records::classifyCounted(f, g.model, r.owner, o)) return mapped(f);
  v.ownerKind = o.featureClass;
  v.featureCode = o.featureCode;
  v.featureCount = o.count;
  const std::int32_t int2 = recordInt(r, 2);
  if (t3gqceg(v.ownerSubKind, v.ownerKind, v.featureCode, v.featureCount, r.type, r.subtype, int2,
              v.pointedSetAnswer, f.status))
    return mapped(f);
  v.planeAnswer = v.pointedSetAnswer;
  return r.type == kTypeFreeText ? freeTextPlaneAnswer(f, g) : kGoOn;
}

// Step 4: a pattern refined by its related element, or without one by its first component under
// key 1, planar or not. A pattern without such a component (which a consistent model does not
// hold) fails with 18100.
int refinePattern(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  if (v.featureClass != fc::kPattern) return kGoOn;
  const std::int32_t mode = kRelatedElement;
  Element related = 0;
  std::int32_t first = 0, second = 0;
  if (t3gxstp(g.model, v.feature, mode, v.supportWord, related, first, second, f.status))
    return mapped(f);
  Classification k;
  if (related != 0) {
    if (records::classify(f, g.model, related, k)) return mapped(f);
    v.featureClass = k.featureClass == fk::kPlanar ? fc::kRelatedPlanar : fc::kRelatedOther;
    return kGoOn;
  }
  const std::int32_t key = kComponentKey;
  Handle components = 0;
  if (records::heldList(f, components, [&] {
        return gt3rcs(g.model, v.feature, key, v.supportWord, components, f.status);
      }))
    return mapped(f);
  Element component = 0;
  if (records::firstOf(f, components, component)) return mapped(f);
  if (component == 0) return own(f, code::kInternal);
  if (records::classify(f, g.model, component, k)) return mapped(f);
  v.featureClass = k.featureClass == fk::kPlanar ? fc::kComponentPlanar : fc::kComponentOther;
  return kGoOn;
}

// An angle support left unchecked by a failed girtps: deleted on the exit if it is temporary.
int deleteIfTemporary(const frame::Restore& r, std::int32_t& status) {
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(r.model, r.words[0], type, subtype, temporary, status)) return kFailed;
  return temporary != 0 ? gidelt(r.model, r.words[0], status) : kGoOn;
}

// Step 5: the supports of an angle display, asked for a tolerance through its PointedSet on a
// feature drawn as an angle. Those the host shows temporary are held until the generator
// leaves; a cone's are dropped unless they make an angle.
int angleSupports(Frame& f, Generation& g) {
  WorkingValues& v = g.v;
  const bool cone =
      v.featureClass == fc::kSingle && v.featureKind == fk::kRevolute && v.featureCount == kCone;
  const bool angle = v.featureClass == fc::kRelatedOther ||
                     (v.featureCode == kPlanesAtAngle && v.featureCount != kTwoSided) ||
                     (v.featureCode == kPlanesPerpendicular && v.featureCount != kTwoSided) || cone;
  if (v.pointedSetAnswer != kThroughPointedSet || !angle) return kGoOn;
  const Element noDraftingElement = 0;
  if (t3gxsg2(g.model, g.tolerance, noDraftingElement, v.angleCount, v.anglePair.data(),
              v.angleKind, f.status))
    return mapped(f);
  for (std::size_t i = 0; i < v.anglePair.size(); ++i) {
    const Element e = v.anglePair[i];
    if (e == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(g.model, e, type, subtype, temporary, f.status)) {
      // The elements not yet checked go on the exit, where each is deleted if temporary.
      for (std::size_t j = i; j < v.anglePair.size(); ++j)
        if (v.anglePair[j] != 0)
          f.holdRestore({&deleteIfTemporary, g.model, {v.anglePair[j], 0, 0, 0}, nullptr, true});
      return mapped(f);
    }
    if (temporary != 0) f.holdTemporary(g.model, e);
  }
  if (v.featureClass == fc::kSingle && v.featureKind == fk::kRevolute &&
      v.angleKind != kAngleKind) {
    v.angleCount = 0;
    v.anglePair = {};
    v.angleKind = 0;
  }
  return kGoOn;
}

}  // namespace

int classifyFeature(Frame& f, Generation& g) {
  if (pointedFeatures(f, g) || featureWords(f, g) || pointedSetAnswers(f, g) ||
      refinePattern(f, g) || angleSupports(f, g))
    return kFailed;
  return kGoOn;
}

}  // namespace gdt::drafting::generation
