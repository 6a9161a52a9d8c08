// The toleranced features of a tolerance (t3gxsts): the one or two features the presentation
// code stands on, each as a work stack or as its first element, with its type word.
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "gdt/classification.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

// The working subtype of a pattern for which t3gxstp gives related elements.
constexpr std::int32_t kPatternWithRelated = 30;
// t3gxstp's modes: the related elements (mode 1), the list of them as a stack (mode 0).
constexpr std::int32_t kRelatedMode = 1;
constexpr std::int32_t kListMode = 0;
// gt3rcs keys: the components handed out as a feature, the ones an element is replaced by.
constexpr std::int32_t kComponentsKey = 0;
constexpr std::int32_t kSidesKey = 1;
// The FeatureClass of the profile special case: cylindrical.
constexpr std::int32_t kCylindrical = 3;
// The FeatureCodes for which a TTRS without components (count word 0) is handed on whole.
constexpr std::int32_t kPlanePairCode = 220;
constexpr std::int32_t kPlanePairCode3 = 223;
constexpr std::int32_t kTwoComponents = 2;

// What t3gxstp (mode 1) tells of a pattern: the element handed on in single-element mode and the
// first two related elements.
struct Related {
  Element handedOn = 0;
  Element first = 0;
  Element second = 0;
};

// A feature while it is worked out: its element and working subtype.
struct Feature {
  Element element = 0;
  std::int32_t subtype = 0;
  Related related;  // for the working subtype 30
};

// The four outputs of one feature.
struct FeatureOut {
  std::int32_t& count;
  std::int32_t& feature;  // a stack, or in single-element mode an element
  std::int32_t& typeWord;
  std::int32_t& association;

  void clear() { count = feature = typeWord = association = 0; }
};

class Features {
 public:
  Features(Frame& f, Model model, std::int32_t type, std::int32_t answer, bool single,
           FeatureOut& out1, FeatureOut& out2)
      : f_(f),
        model_(model),
        type_(type),
        answer_(answer),
        single_(single),
        out1_(out1),
        out2_(out2),
        stack1_(out1.feature),
        stack2_(out2.feature) {}

  [[nodiscard]] int run(Element owner);

 private:
  [[nodiscard]] int subtypeOf(Feature& x, bool promote);
  [[nodiscard]] int wholeTtrs(const Feature& x, bool& whole);
  [[nodiscard]] int handOnWhole(const Feature& x, FeatureOut& out, Items<Element>& stack);
  [[nodiscard]] int handOnPattern(const Feature& x, FeatureOut& out);
  [[nodiscard]] int resolve(Feature x, FeatureOut& out, bool first);
  [[nodiscard]] int firstComponent(Element& e);
  [[nodiscard]] int components(Element e, std::int32_t key, Items<Element>& ids,
                               std::int32_t& count);
  [[nodiscard]] int geometricElements(Element e, Items<Element>& ids, std::int32_t& count);
  [[nodiscard]] int firstFaceOfSkin(FeatureOut& out);

  Frame& f_;
  Model model_;
  std::int32_t type_;
  std::int32_t answer_;  // the PointedSet answer
  bool single_;
  bool associationFlag_ = false;  // a size tolerance on a TTRS or on a pattern with related ones
  FeatureOut& out1_;
  FeatureOut& out2_;
  Items<Element> stack1_;
  Items<Element> stack2_;
};

// The host subtype of `x`; with `promote`, 30 for a pattern whose related elements t3gxstp
// gives, which are kept.
int Features::subtypeOf(Feature& x, bool promote) {
  std::int32_t hostType = 0, temporary = 0;
  if (girtps(model_, x.element, hostType, x.subtype, temporary, f_.status)) return kFailed;
  if (!promote || x.subtype != kind::kPatt) return kGoOn;
  const std::int32_t mode = kRelatedMode;
  std::int32_t scratch = 0;
  Related& r = x.related;
  if (t3gxstp(model_, x.element, mode, scratch, r.handedOn, r.first, r.second, f_.status))
    return kFailed;
  if (r.first != 0) x.subtype = kPatternWithRelated;
  return kGoOn;
}

// A TTRS feature alone is handed on whole unless its count word and FeatureCode say otherwise:
// no components under a code other than 220 and 223, or two under a type-2 tolerance.
int Features::wholeTtrs(const Feature& x, bool& whole) {
  Classification c;
  if (records::classifyCounted(f_, model_, x.element, c)) return kFailed;
  const bool planePair = c.featureCode == kPlanePairCode || c.featureCode == kPlanePairCode3;
  whole = !((c.count == 0 && !planePair) || (c.count == kTwoComponents && type_ == kTypeForm));
  return kGoOn;
}

int Features::handOnWhole(const Feature& x, FeatureOut& out, Items<Element>& stack) {
  out.typeWord = type::kTolerancing;
  if (single_) {
    out.feature = x.element;
    out.count = 1;
    return kGoOn;
  }
  return stack.push(x.element, out.count, f_.status);
}

// A pattern with related elements is handed on whole as the list of them (t3gxstp mode 0), or in
// single-element mode as the element t3gxstp gives for it.
int Features::handOnPattern(const Feature& x, FeatureOut& out) {
  out.typeWord = type::kTolerancing;
  if (single_) {
    out.feature = x.related.handedOn;
    out.count = 1;
    return kGoOn;
  }
  if (f_.release(out.feature)) return kFailed;
  const std::int32_t mode = kListMode;
  Handle scratch1 = 0, scratch2 = 0;
  const bool failed = t3gxstp(model_, x.element, mode, out.count, out.feature, scratch1, scratch2,
                              f_.status) != kGoOn;
  f_.holdStack(out.feature);
  f_.handOver(out.feature);
  f_.holdStack(scratch1);
  f_.holdStack(scratch2);
  if (failed) return kFailed;
  if (f_.release(scratch1)) return kFailed;
  return f_.release(scratch2);
}

// The key-`key` components of `e` into the held list of `ids`, with their count; the list is
// received when it has any.
int Features::components(Element e, std::int32_t key, Items<Element>& ids, std::int32_t& count) {
  Handle& list = ids.handle();
  if (records::heldList(f_, list, [&] { return gt3rcs(model_, e, key, count, list, f_.status); }))
    return kFailed;
  return count > 0 ? ids.receive(f_.status) : kGoOn;
}

// The geometric elements of `e` into the held list of `ids`, received, with their count.
int Features::geometricElements(Element e, Items<Element>& ids, std::int32_t& count) {
  const std::int32_t zero = 0;
  std::int32_t scratch = 0;
  Handle& list = ids.handle();
  if (records::heldList(f_, list,
                        [&] { return gt3weg(model_, e, zero, zero, list, scratch, f_.status); }))
    return kFailed;
  return ids.receive(f_.status, count);
}

// `e` replaced by item 1 of its key-1 components, 0 when it has none.
int Features::firstComponent(Element& e) {
  Handle list = 0;
  std::int32_t count = 0;
  Items<Element> ids(list);
  if (components(e, kSidesKey, ids, count)) return kFailed;
  e = 0;
  if (count > 0 && ids.read(1, e, f_.status)) return kFailed;
  return f_.release(list);
}

// The feature resolved to geometry: the list of its elements, and its type word from item 1.
int Features::resolve(Feature x, FeatureOut& out, bool first) {
  // The list made for the feature gives way to the one the sibling makes.
  if (f_.release(out.feature)) return kFailed;
  Handle list = 0;
  std::int32_t count = 0;
  Items<Element> ids(list);  // received once, whichever list it is
  bool listed = false;
  if (first && x.subtype == kind::kProf && answer_ == 1 &&
      (type_ == kTypeDatum || type_ == kTypeForm || type_ == kTypeLocation)) {
    Classification c;
    if (records::classify(f_, model_, x.element, c)) return kFailed;
    if (c.featureClass == kCylindrical) {
      if (components(x.element, kSidesKey, ids, count)) return kFailed;
      listed = true;
    }
  }
  if (!listed) {
    const Element before = x.element;
    if (x.subtype != kind::kSing && firstComponent(x.element)) return kFailed;
    std::int32_t isAssociation = 0;
    if (gt3xsa(model_, x.element, isAssociation, f_.status)) return kFailed;
    if (isAssociation == 1) out.association = x.element;
    if (isAssociation == 1 && (answer_ != 0 || associationFlag_)) {
      if (geometricElements(x.element, ids, count)) return kFailed;
    } else {
      const Element from = first && x.subtype == kind::kProf ? before : x.element;
      if (components(from, kComponentsKey, ids, count)) return kFailed;
    }
  }

  Element item1 = 0;
  if (count > 0 && ids.read(1, item1, f_.status)) return kFailed;
  if (item1 != 0) {
    std::int32_t subtype = 0, temporary = 0;
    if (girtps(model_, item1, out.typeWord, subtype, temporary, f_.status)) return kFailed;
  }
  if (single_) {
    out.feature = item1;
    out.count = item1 != 0 ? 1 : 0;
    return f_.release(list);
  }
  out.feature = list;
  f_.handOver(out.feature);
  out.count = count;
  return kGoOn;
}

// In single-element mode a skin stands for its first face.
int Features::firstFaceOfSkin(FeatureOut& out) {
  if (out.typeWord != type::kSkin || out.feature == 0) return kGoOn;
  Handle faces = 0, senses = 0, third = 0;
  if (host::heldSkinStacks(f_, model_, out.feature, faces, senses, third)) return kFailed;
  Items<Element> ids(faces);
  std::int32_t count = 0;
  Element face = 0;
  if (ids.receive(f_.status, count)) return kFailed;
  if (count > 0 && ids.read(1, face, f_.status)) return kFailed;
  out.feature = face;
  if (f_.release(faces) || f_.release(senses)) return kFailed;
  return f_.release(third);
}

int Features::run(Element owner) {
  if (f_.selectPool()) return kFailed;
  if (!single_ && records::newResultStack(f_, stack1_)) return kFailed;

  Feature o{owner, 0, {}};
  if (subtypeOf(o, true)) return kFailed;
  associationFlag_ =
      type_ == kTypeSize && (o.subtype == kind::kTtrs || o.subtype == kPatternWithRelated);

  Feature x1, x2;
  const bool ownerAlone = type_ == kTypeDatum || type_ == kTypeForm || type_ == kTypeFreeText ||
                          type_ == kTypeLabelSet || (type_ == kTypeSize && !associationFlag_);
  if (ownerAlone) {
    x1 = o;
  } else if (type_ == kTypeLocation) {
    std::array<Element, 1> items{};
    if (records::firstPointed(f_, model_, owner, items)) return kFailed;
    x1.element = items[0];
    if (subtypeOf(x1, true)) return kFailed;
  } else {
    // Two features: the pattern's related elements as SINGs, or items 1 and 2 of the PointedSet.
    if (o.subtype == kPatternWithRelated) {
      x1 = {o.related.first, kind::kSing, {}};
      x2 = {o.related.second, kind::kSing, {}};
    } else {
      std::array<Element, 2> items{};
      if (records::firstPointed(f_, model_, owner, items)) return kFailed;
      x1.element = items[0];
      x2.element = items[1];
      if (subtypeOf(x1, false)) return kFailed;
      if (x2.element != 0 && subtypeOf(x2, false)) return kFailed;
    }
    if (!single_ && records::newResultStack(f_, stack2_)) return kFailed;
  }

  bool whole = false;
  if (x1.subtype == kind::kTtrs) {
    whole = x2.element != 0;
    if (!whole && wholeTtrs(x1, whole)) return kFailed;
  }
  if (whole) {
    if (handOnWhole(x1, out1_, stack1_)) return kFailed;
  } else if (x1.subtype == kPatternWithRelated) {
    if (handOnPattern(x1, out1_)) return kFailed;
  } else if (resolve(x1, out1_, true)) {
    return kFailed;
  }

  // Feature 2 is never a promoted pattern: a TTRS side whole, anything else resolved.
  if (x2.element != 0) {
    if (x2.subtype == kind::kTtrs) {
      if (handOnWhole(x2, out2_, stack2_)) return kFailed;
    } else if (resolve(x2, out2_, false)) {
      return kFailed;
    }
  }

  if (single_ && (firstFaceOfSkin(out1_) || firstFaceOfSkin(out2_))) return kFailed;
  for (FeatureOut* out : {&out1_, &out2_})
    if (out->typeWord == type::kTolerancingOld) out->typeWord = type::kTolerancing;
  return kGoOn;
}

}  // namespace

int t3gxsts(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
            const std::int32_t& pointedSetAnswer, const std::int32_t& singleMode,
            std::int32_t& count1, std::int32_t& feature1, std::int32_t& typeWord1,
            std::int32_t& association1, std::int32_t& count2, std::int32_t& feature2,
            std::int32_t& typeWord2, std::int32_t& association2, std::int32_t& err) {
  Frame f(spec("t3gxsts"), err);
  FeatureOut out1{count1, feature1, typeWord1, association1};
  FeatureOut out2{count2, feature2, typeWord2, association2};
  out1.clear();
  out2.clear();
  Features features(f, model, type, pointedSetAnswer, singleMode != 0, out1, out2);
  if (features.run(owner)) {
    // The stacks handed over go back with the error exit, which sets their words to 0.
    out1.clear();
    out2.clear();
    return f.fail();
  }
  return f.done();
}

}  // namespace gdt
