// The tolerance description for the host: the model elements a tolerance concerns (gt3xts with
// its entries) and the shown annotation and reference elements of a set (gt3xtsh).
#include <algorithm>
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/support_geometry.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/classification.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

// What the entries of gt3xts give: derived elements (mode 0 only), and whether the display
// list's solid items are rewritten (modes 0 and 2).
enum class Mode : std::uint8_t { Full = 0, AsBuilt = 1, Rewritten = 2 };

constexpr std::int32_t kMainAnnotation = 1;     // annotation subtype of the main annotation
constexpr std::int32_t kInactive = 1;           // gt3rmk: the tolerance is inactive
constexpr std::int32_t kPicked = 155;           // kind word: item 1 replaced by the pick service
constexpr std::int32_t kBoundedFace = -6;       // girpth, girfst: a face bounded on its solid
constexpr std::int32_t kComponentKind = 3;      // gircpr: the component that stands for a face
constexpr std::int32_t kPatternCase = 3;        // t3grsct: the case asked for a pattern
constexpr std::int32_t kNoPointedSetCase = 32;  // with count word 0: not through the PointedSet
constexpr std::int32_t kOwnEnvironment = 2;     // girenv: the host keeps its temporary mode itself
constexpr std::int32_t kModeOn = 1, kModeOff = 0;  // gictmm
constexpr std::int32_t kMarked = 1;                // giitns: the element is temporary
constexpr std::int32_t kFirstOnly = 1;             // gt3weg: the first geometric element
constexpr std::int32_t kNoFlag = 0;                // gt3weg's flag
constexpr std::int32_t kAngleSubtype = 2;          // a size tolerance between two supports
constexpr std::int32_t kSizeBetweenAxes = 332;     // FeatureCode of the support points
constexpr std::int32_t kNoReference = -1;          // t3gxsg3: no reference plane
constexpr std::int32_t kCircleStatusIn = 2;        // t3gxsg3's CircleStatus before the call
constexpr std::int32_t kPointCoordinates = 3;      // girmat: the three reals of a point
constexpr std::size_t kRecordCapacity = 20;        // girmat: room for any element's record
constexpr std::int32_t kSides = 2;                 // the derived elements: one per side

// FeatureClasses of the sides' order.
constexpr std::int32_t kClassSpherical = 1, kClassPlanar = 2, kClassCylindrical = 3;
constexpr std::int32_t kClassRevolute = 5;

// The FeatureCodes of an owner whose sides get derived elements.
constexpr std::array<std::int32_t, 7> kDerivedCodes{150, 250, 232, 352, 350, 552, 550};

// The (type, subtype) pairs whose display list follows the option word, and the PROF kinds that
// depend on the drafting standard.
constexpr std::array<std::array<std::int32_t, 2>, 4> kOptionPairs{{{2, 5}, {2, 6}, {4, 7}, {4, 8}}};
constexpr std::int32_t kProfPlanar = 2, kProfCylindrical = 3;

template <std::size_t N>
[[nodiscard]] constexpr bool oneOf(std::int32_t v, const std::array<std::int32_t, N>& set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// The host's multi-element temporary mode goes off on every exit of a call that switched it on.
int temporaryModeOff(const frame::Restore& /*r*/, std::int32_t& status) {
  const std::int32_t off = kModeOff;
  return gictmm(off, status);
}

// One feature list of the description with what the steps keep beside it.
struct Side {
  Handle list = 0;
  std::int32_t count = 0;
  std::int32_t kind = 0;
  Element association = 0;  // the feature element t3gxsts named
  Element pointed = 0;      // the owner's PointedSet element of the side
};

// The results of one call, written to the caller's arguments on the normal exit.
struct Result {
  std::array<Side, 2> sides;
  Handle display = 0;
  std::int32_t pointsFlag = 0;
  std::array<double, 6> points{};
};

// One call of gt3xts's body: each step answers 1 with the failed call's code in the status word
// (0: the default code). Every list and temporary element it makes is held by the frame from the
// moment it exists; the derived elements of mode 0 go to `derived`, which the caller's frame holds
// before any list (the error exit deletes them first) and hands over on the normal exit.
class Description {
 public:
  Description(Frame& f, const Model& model, Mode mode, std::array<Element, kSides>& derived)
      : f_(f), model_(model), mode_(mode), derived_(derived) {}

  [[nodiscard]] int run(Element element, Result& out);
  // The own code a failed run raises (0: a failed call's code is in the status word).
  [[nodiscard]] Code own() const { return own_; }

 private:
  [[nodiscard]] int refuse(Code c) {
    own_ = c;
    return kFailed;
  }
  // An element the model should name and does not (0): the internal error, no service asked.
  [[nodiscard]] int missing() {
    f_.status = code::kInternal;
    return kFailed;
  }
  [[nodiscard]] int accept(Element element);
  [[nodiscard]] int readTolerance();
  [[nodiscard]] int dimensionOwner(Element annotation);
  [[nodiscard]] int datumTarget(Result& out);
  [[nodiscard]] int classifyFeature();
  [[nodiscard]] int directList(Side& first);
  [[nodiscard]] int featureLists(Result& out);
  [[nodiscard]] int orderSides(Result& out);
  [[nodiscard]] int ownerCode(std::int32_t& code);
  [[nodiscard]] int derive(Side& s, std::size_t at);
  [[nodiscard]] int displayList(Result& out);
  [[nodiscard]] int supportPoints(Result& out);
  [[nodiscard]] int solidItems(Side& s, bool threads);
  [[nodiscard]] int displayItems(Handle& display);
  [[nodiscard]] int stoodFor(Element e, bool temporary, bool& picked, Element& out);
  [[nodiscard]] int pickedFor(Element e, Element& out);
  [[nodiscard]] int component(Element e, Element& out);
  [[nodiscard]] int threadFace(Element e, Element& face, bool& picked);
  [[nodiscard]] int newList(Handle& list, Element item, std::int32_t& count);
  [[nodiscard]] int itemOf(Handle& list, std::int32_t i, Element& e);

  Frame& f_;
  const Model& model_;
  Mode mode_;
  std::array<Element, kSides>& derived_;
  Element satellite_ = 0;
  Element owner_ = 0;
  bool dimension_ = false;  // a dimension annotation given: no record read
  records::WholeRecord r_;
  Element feature_ = 0;               // the feature the lists and the display list come from
  std::int32_t associationKind_ = 0;  // its host subtype, or t3grsct's case for a pattern
  Classification c_;                  // gt3rc1's words of the feature
  std::int32_t applies_ = 0;          // the tolerance applies through the PointedSet
  std::int32_t ownerCode_ = 0;        // gt3rcl's FeatureCode of the owner, once asked
  bool ownerCodeKnown_ = false;
  Element set_ = 0;  // the set of the owner, for the pick service, once asked
  bool setKnown_ = false;
  bool modeRestored_ = false;  // the temporary mode is switched off on the way out
  Code own_ = 0;
};

// A new list holding `item` (count 1).
int Description::newList(Handle& list, Element item, std::int32_t& count) {
  Items<Element> ids(list);
  if (records::newStack(f_, ids)) return kFailed;
  return ids.push(item, count, f_.status);
}

int Description::itemOf(Handle& list, std::int32_t i, Element& e) {
  Items<Element> ids(list);
  if (ids.receive(f_.status)) return kFailed;
  return ids.read(i, e, f_.status);
}

// A ToleranceSatellite, or an annotation of one (a secondary one carrying record 94 is a
// dimension annotation).
int Description::accept(Element element) {
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, element, type, subtype, temporary, f_.status)) return kFailed;
  if (type == type::kApplication) {
    records::SatelliteHeader h;
    if (records::readHeader(model_, element, h, f_.status)) return kFailed;
    if (!records::isToleranceSatellite(h)) return refuse(code::kWrongElementType);
    satellite_ = element;
    return kGoOn;
  }
  if (type != type::kAnnotation) return refuse(code::kWrongElementType);
  if (subtype != kMainAnnotation) {
    std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    if (gmdrdl(model_, element, rel::kRecordDimension, defined, nInt, nR4, nR8, nText, f_.status))
      return kFailed;
    dimension_ = defined != 0;
  }
  if (gt3rst(model_, element, satellite_, owner_, f_.status)) return kFailed;
  // An annotation no tolerance owns fails as one whose link names none.
  return satellite_ == 0 ? missing() : kGoOn;
}

// The record (not for a dimension annotation) and the owner's activity.
int Description::readTolerance() {
  if (!dimension_) {
    if (r_.read(model_, satellite_, f_.status)) return kFailed;
    owner_ = r_.owner;
  } else {
    r_.type = kTypeSize;
  }
  if (owner_ == 0) return kGoOn;
  std::int32_t mark = 0;
  if (gt3rmk(model_, owner_, mark, f_.status)) return kFailed;
  if (mark == kInactive) return refuse(code::kInactiveTolerance);
  return kGoOn;
}

// The owner a dimension annotation stands for: the first element of a TTR1, then, when
// the tolerance shows two or more secondary annotations, the element of the owner's PointedSet
// at the annotation's place among them (the owner kept when the PointedSet is shorter).
int Description::dimensionOwner(Element annotation) {
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, owner_, type, subtype, temporary, f_.status)) return kFailed;
  if (subtype == kind::kTtr1) {
    std::array<Element, 1> first{};
    if (records::firstPointed(f_, model_, owner_, first)) return kFailed;
    if (first[0] != 0) owner_ = first[0];
  }
  Handle secondaries = 0;
  if (records::heldList(f_, secondaries,
                        [&] { return gt3rgv(model_, satellite_, secondaries, f_.status); }))
    return kFailed;
  if (secondaries == 0) return kGoOn;
  Items<Element> ids(secondaries);
  std::int32_t n = 0, position = 0;
  if (ids.receive(f_.status, n)) return kFailed;
  if (n >= 2 && asguss(secondaries, annotation, position, f_.status)) return kFailed;
  if (f_.release(secondaries)) return kFailed;
  if (position < 1) return kGoOn;
  Handle list = 0;
  std::int32_t count = 0;
  Items<Element> pointed(list);
  if (records::pointedSet(f_, model_, owner_, list, count, pointed)) return kFailed;
  Element at = 0;
  if (position <= count && pointed.read(position, at, f_.status)) return kFailed;
  if (at != 0) owner_ = at;
  return f_.release(list);
}

// A datum target is described by its target element alone.
int Description::datumTarget(Result& out) {
  const Element target = records::recordInt(r_, 1);
  if (target == 0) return missing();  // no integer, or a target erased
  Side& first = out.sides[0];
  if (newList(first.list, target, first.count)) return kFailed;
  std::int32_t subtype = 0, temporary = 0, n = 0;
  if (girtps(model_, target, first.kind, subtype, temporary, f_.status)) return kFailed;
  return newList(out.display, target, n);
}

// The feature of a tolerance of a type other than 3, its association kind, its
// classification and whether the tolerance applies through its PointedSet.
int Description::classifyFeature() {
  feature_ = owner_;
  if (r_.type == kTypeLocation) {
    std::array<Element, 1> first{};
    if (records::firstPointed(f_, model_, owner_, first)) return kFailed;
    feature_ = first[0];
  }
  if (feature_ == 0) return missing();  // an empty PointedSet
  std::int32_t type = 0, temporary = 0;
  if (girtps(model_, feature_, type, associationKind_, temporary, f_.status)) return kFailed;
  if (records::classifyCounted(f_, model_, feature_, c_)) return kFailed;
  if (associationKind_ == kind::kPatt) {
    const std::int32_t asked = kPatternCase;
    std::int32_t modifier = 0, work = 0;
    if (t3grsct(model_, feature_, asked, modifier, work, associationKind_, f_.status))
      return kFailed;
  }
  if (associationKind_ == kNoPointedSetCase && c_.count == 0) {
    applies_ = 0;
  } else if (r_.type == kTypeFreeText) {
    applies_ = r_.nInt >= 2 && records::recordInt(r_, 2) == 1 ? 1 : 0;
  } else {
    const std::int32_t int2 = records::recordInt(r_, 2);
    if (t3gqceg(associationKind_, c_.featureClass, c_.featureCode, c_.count, r_.type, r_.subtype,
                int2, applies_, f_.status))
      return kFailed;
  }
  return kGoOn;
}

// The first list of a tolerance that applies through the feature's PointedSet: the
// feature itself, or its PointedSet; none for another association kind.
int Description::directList(Side& first) {
  first.kind = type::kTolerancing;
  const std::int32_t k = associationKind_;
  if (k == kind::kSing || k == kind::kTtrs) return newList(first.list, feature_, first.count);
  const bool listed = k == kind::kPatt || k == kind::kProf || (k >= 30 && k <= 33);
  if (!listed) return kGoOn;
  Items<Element> ids(first.list);
  return records::pointedSet(f_, model_, feature_, first.list, first.count, ids);
}

int Description::ownerCode(std::int32_t& code) {
  if (!ownerCodeKnown_) {
    Classification c;
    if (records::classify(f_, model_, owner_, c)) return kFailed;
    ownerCode_ = c.featureCode;
    ownerCodeKnown_ = true;
  }
  code = ownerCode_;
  return kGoOn;
}

// The lists of t3gxsts; for a size tolerance with one item on each side, the sides in
// their order and, in mode 0, the derived elements.
int Description::featureLists(Result& out) {
  Side& a = out.sides[0];
  Side& b = out.sides[1];
  const std::int32_t listMode = 0;
  const bool failed =
      t3gxsts(model_, owner_, r_.type, applies_, listMode, a.count, a.list, a.kind, a.association,
              b.count, b.list, b.kind, b.association, f_.status) != kGoOn;
  f_.holdStack(a.list);
  f_.holdStack(b.list);
  if (failed) return kFailed;
  if (r_.type != kTypeSize || a.count != 1 || b.count != 1) return kGoOn;
  if (orderSides(out)) return kFailed;

  const auto derivable = [](std::int32_t k) {
    return k == type::kCurve || k == type::kReference || k == type::kCircle;
  };
  if (mode_ != Mode::Full || r_.subtype == kAngleSubtype ||
      !(derivable(a.kind) || derivable(b.kind)))
    return kGoOn;
  std::int32_t code = 0;
  if (ownerCode(code)) return kFailed;
  if (!oneOf(code, kDerivedCodes)) return kGoOn;
  return derive(out.sides[0], 0) || derive(out.sides[1], 1) ? kFailed : kGoOn;
}

// The two sides of a size tolerance by the FeatureClasses of the owner's two PointedSet
// elements: exchanged when the first is spherical, cylindrical or revolute and the second is
// of a class not below it, or planar after a cylindrical or revolute one.
int Description::orderSides(Result& out) {
  std::array<Element, 2> sides{};
  if (records::firstPointed(f_, model_, owner_, sides)) return kFailed;
  out.sides[0].pointed = sides[0];
  out.sides[1].pointed = sides[1];
  Classification first;
  if (records::classify(f_, model_, sides[0], first)) return kFailed;
  const std::int32_t a = first.featureClass;
  if (a != kClassSpherical && a != kClassCylindrical && a != kClassRevolute) return kGoOn;
  Classification second;
  if (records::classify(f_, model_, sides[1], second)) return kFailed;
  const std::int32_t b = second.featureClass;
  if (b >= a || ((a == kClassCylindrical || a == kClassRevolute) && b == kClassPlanar))
    std::swap(out.sides[0], out.sides[1]);
  return kGoOn;
}

// The derived element of one side of a size tolerance (mode 0): a reference stands for its
// underlying element; a curve or circle side is handed on as its PointedSet element when that
// has a geometric element, else as a temporary element derived from it.
int Description::derive(Side& s, std::size_t at) {
  if (s.kind == type::kReference) {
    Element item = 0, underlying = 0;
    std::int32_t existing = 0, subtype = 0, temporary = 0;
    if (itemOf(s.list, 1, item)) return kFailed;
    if (gictem(f_.status)) return kFailed;
    const bool failed = gscted(model_, item, underlying, existing, f_.status) != kGoOn;
    if (existing == 0) f_.holdTemporary(model_, underlying);
    if (failed) return kFailed;
    if (girtps(model_, underlying, s.kind, subtype, temporary, f_.status)) return kFailed;
    if (existing == 0 && f_.releaseTemporary(underlying)) return kFailed;
  }
  if (s.kind != type::kCircle && s.kind != type::kCurve) return kGoOn;

  Element geometric = 0;
  std::int32_t scratch = 0;
  if (gt3weg(model_, s.pointed, kNoFlag, kFirstOnly, geometric, scratch, f_.status)) return kFailed;
  Items<Element> ids(s.list);
  if (ids.receive(f_.status)) return kFailed;
  if (geometric != 0) {
    if (gusemp(s.list, f_.status)) return kFailed;
    s.kind = type::kTolerancing;
    return ids.push(s.pointed, s.count, f_.status);
  }

  std::int32_t environment = 0, local = 0;
  if (girenv(model_, environment, local, f_.status)) return kFailed;
  const bool bracket = environment != kOwnEnvironment;
  if (bracket && !modeRestored_) {
    f_.holdRestore({temporaryModeOff, model_, {}});
    modeRestored_ = true;
  }
  if (bracket && gictmm(kModeOn, f_.status)) return kFailed;
  std::array<double, 20> record{};
  Element& derived = derived_[at];
  bool failed = t3gwegr(model_, s.pointed, record.data(), derived, f_.status) != kGoOn;
  if (bracket) {
    std::int32_t offStatus = 0;  // a failure of t3gwegr keeps its own code
    if (gictmm(kModeOff, failed ? offStatus : f_.status)) failed = true;
  }
  if (failed) return kFailed;
  if (derived == 0) return kGoOn;
  std::int32_t subtype = 0, temporary = 0;
  if (giitns(model_, derived, kMarked, f_.status)) return kFailed;
  if (girtps(model_, derived, s.kind, subtype, temporary, f_.status)) return kFailed;
  if (gusemp(s.list, f_.status)) return kFailed;
  return ids.push(derived, s.count, f_.status);
}

// The display list of a tolerance of a type other than 3: item 1 of the first list, or
// all of it where the drafting standard or the option word asks for it.
int Description::displayList(Result& out) {
  Side& first = out.sides[0];
  if (first.list == 0) return kGoOn;  // no first list: nothing to display
  Items<Element> display(out.display);
  if (records::newStack(f_, display)) return kFailed;
  bool firstOnly = true;
  const bool prof = associationKind_ == kind::kProf &&
                    (c_.featureClass == kProfPlanar || c_.featureClass == kProfCylindrical);
  if (prof && (r_.type != kTypeDatum || r_.subtype == 1)) {
    Text16 standard;
    std::int32_t context = 0;
    if (records::draftingStandard(model_, standard, context, f_.status)) return kFailed;
    if (!drafting::americanStandard(standard.view())) {
      if (c_.featureClass == kProfPlanar) {
        std::int32_t defaultFlag = 0, featureClass = 0, components = 0;
        if (t3gxspc(model_, feature_, defaultFlag, featureClass, components, f_.status))
          return kFailed;
        firstOnly = defaultFlag != 0;
      } else {
        firstOnly = false;
      }
    }
  }
  if (firstOnly) {
    Element owner = 0;
    std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
    if (gt3rtl(model_, satellite_, owner, type, subtype, nInt, nReal, nStr, f_.status))
      return kFailed;
    const std::array<std::int32_t, 2> pair{type, subtype};
    if (std::find(kOptionPairs.begin(), kOptionPairs.end(), pair) != kOptionPairs.end()) {
      std::int32_t option = 0;
      gt3xdbr(option);
      Element item1 = 0;
      if (option == 1 && first.count >= 1 && itemOf(first.list, 1, item1)) return kFailed;
      std::int32_t hostType = 0, temporary = 0;
      if (option == 1 && item1 != 0 &&
          girtps(model_, item1, hostType, subtype, temporary, f_.status))
        return kFailed;
      if (option == 1 && hostType != type::kReference) firstOnly = false;
    }
  }
  if (!firstOnly) return asgusc(first.list, out.display, f_.status);
  if (first.count < 1) return kGoOn;
  Element item1 = 0;
  std::int32_t n = 0;
  if (itemOf(first.list, 1, item1)) return kFailed;
  return display.push(item1, n, f_.status);
}

// The two support points of a size between two axes, read from the temporary points
// t3gxsg3 puts in its display pair; every temporary of that pair is deleted once read.
int Description::supportPoints(Result& out) {
  std::int32_t code = 0;
  if (ownerCode(code)) return kFailed;
  if (code != kSizeBetweenAxes) return kGoOn;
  const std::int32_t zero = 0;
  std::int32_t reference = kNoReference, answer = 0, circleStatus = kCircleStatusIn, count = 0;
  std::int32_t supportKind = 0;
  std::array<Element, 2> supports{}, display{}, geometric{}, associations{};
  std::array<std::int32_t, 2> kinds{};
  std::array<double, 20> geometry{};
  if (t3gxsg3(model_, satellite_, zero, zero, zero, zero, zero, zero, reference, answer,
              circleStatus, count, supports.data(), display.data(), kinds.data(), geometric.data(),
              geometry.data(), supportKind, associations.data(), f_.status))
    return kFailed;
  // The display supports t3gxsg3 made: the temporary ones that are no support, held once their
  // flag is read. Should a flag not be read, the rest are asked again on the way out and deleted
  // when temporary, so that none is left behind.
  std::array<Element, 2> mine{};
  for (std::size_t i = 0; i < display.size(); ++i) {
    const Element e = display[i];
    const bool support = e == supports[0] || e == supports[1];
    if (e != 0 && !support && (i == 0 || e != display[0])) mine[i] = e;
  }
  std::array<bool, 2> made{};
  std::int32_t firstType = 0;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (mine[i] == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model_, mine[i], type, subtype, temporary, f_.status)) {
      for (std::size_t j = i; j < mine.size(); ++j) {
        std::int32_t st = 0, t = 0, sub = 0, tmp = 0;
        if (mine[j] != 0 && girtps(model_, mine[j], t, sub, tmp, st) == kGoOn && tmp == 1)
          (void)gidelt(model_, mine[j], st);
      }
      return kFailed;
    }
    made[i] = temporary == 1;
    if (made[i]) f_.holdTemporary(model_, mine[i]);
    if (i == 0) firstType = type;
  }
  if (made[0] && firstType == type::kPoint) {
    for (std::size_t i = 0; i < display.size(); ++i) {
      if (display[i] == 0) continue;
      std::array<double, kRecordCapacity> record{};
      std::int32_t n = 0;
      if (girmat(model_, display[i], n, record.data(), f_.status)) return kFailed;
      std::copy_n(record.begin(), kPointCoordinates, out.points.begin() + 3 * i);
    }
    out.pointsFlag = 1;
  }
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (made[i] && f_.releaseTemporary(mine[i])) return kFailed;
  return kGoOn;
}

// The host set of the owner, asked once, and the pick service's element for a temporary face.
int Description::pickedFor(Element e, Element& out) {
  if (!setKnown_) {
    if (gmares(model_, owner_, set_, f_.status)) return kFailed;
    setKnown_ = true;
  }
  return gispic(model_, e, set_, out, f_.status);
}

// The first kind-3 component of a face bounded on its solid (`e` itself when it has none).
int Description::component(Element e, Element& out) {
  out = e;
  Handle list = 0;
  if (records::heldList(f_, list,
                        [&] { return gircpr(model_, e, kComponentKind, list, f_.status); }))
    return kFailed;
  if (list == 0) return kGoOn;
  Items<Element> ids(list);
  std::int32_t n = 0;
  if (ids.receive(f_.status, n)) return kFailed;
  if (n >= 1 && ids.read(1, out, f_.status)) return kFailed;
  if (out == 0) out = e;
  return f_.release(list);
}

// What a face of a solid stands for in the lists: a temporary one the pick service's element, a
// bounded one its component, any other itself.
int Description::stoodFor(Element e, bool temporary, bool& picked, Element& out) {
  out = e;
  picked = false;
  if (temporary) {
    picked = true;
    return pickedFor(e, out);
  }
  std::int32_t word = 0, pathElement = 0, path = 0;
  if (girpth(model_, e, word, pathElement, path, f_.status)) return kFailed;
  return path == kBoundedFace ? component(e, out) : kGoOn;
}

// The face of a thread on a circle carrying MarkCode 124 (0 when it shows none).
int Description::threadFace(Element e, Element& face, bool& picked) {
  face = 0;
  picked = false;
  std::int32_t mark = 0;
  if (t3grmk(model_, e, rel::kRecordThreadOther, mark, f_.status)) return kFailed;
  if (mark == 0) return kGoOn;
  Element thread = 0;
  std::array<Handle, 3> stacks{};
  const bool failed =
      gt3qthd(model_, e, mark, thread, stacks[0], stacks[1], stacks[2], f_.status) != kGoOn;
  for (Handle& h : stacks) f_.holdStack(h);
  if (failed) return kFailed;
  for (Handle& h : stacks)
    if (f_.release(h)) return kFailed;
  if (mark == 0 || thread == 0) return kGoOn;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model_, thread, type, subtype, temporary, f_.status)) return kFailed;
  if (type != type::kSolidFace) return kGoOn;
  return stoodFor(thread, temporary == 1, picked, face);
}

// The solid items of a feature list, and with `threads` the thread faces of its
// circles; item 1 replaced by the pick service sets the kind word 155.
int Description::solidItems(Side& s, bool threads) {
  if (s.list == 0) return kGoOn;
  Items<Element> ids(s.list);
  if (ids.receive(f_.status)) return kFailed;
  for (std::int32_t i = 1; i <= s.count; ++i) {
    Element e = 0, replaced = 0;
    if (ids.read(i, e, f_.status)) return kFailed;
    if (e == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model_, e, type, subtype, temporary, f_.status)) return kFailed;
    bool picked = false;
    if (type == type::kSolidFace) {
      if (stoodFor(e, temporary == 1, picked, replaced)) return kFailed;
    } else if (type == type::kCircle && threads) {
      if (threadFace(e, replaced, picked)) return kFailed;
    }
    if (replaced == 0 || replaced == e) continue;
    if (ids.overwrite(i, replaced, f_.status)) return kFailed;
    if (picked && i == 1) s.kind = kPicked;
  }
  return kGoOn;
}

// The solid items of the display list (modes 0 and 2).
int Description::displayItems(Handle& display) {
  if (display == 0) return kGoOn;
  Items<Element> ids(display);
  std::int32_t n = 0;
  if (ids.receive(f_.status, n)) return kFailed;
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0, replaced = 0;
    if (ids.read(i, e, f_.status)) return kFailed;
    if (e == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model_, e, type, subtype, temporary, f_.status)) return kFailed;
    if (type != type::kSolidFace) continue;
    if (temporary == 1) {
      if (pickedFor(e, replaced)) return kFailed;
    } else {
      std::int32_t path = 0, faceKind = 0;
      if (girfst(model_, e, path, faceKind, f_.status)) return kFailed;
      if (path == kBoundedFace && component(e, replaced)) return kFailed;
    }
    if (replaced != 0 && replaced != e && ids.overwrite(i, replaced, f_.status)) return kFailed;
  }
  return kGoOn;
}

int Description::run(Element element, Result& out) {
  if (f_.selectPool()) return kFailed;
  if (accept(element) || readTolerance()) return kFailed;
  if (dimension_ && dimensionOwner(element)) return kFailed;
  const std::int32_t type = r_.type;
  if (type == kTypeDatum && r_.subtype >= 111 && r_.subtype <= 113) return datumTarget(out);

  if (type != kTypeSize && classifyFeature()) return kFailed;
  if (type != kTypeSize && applies_ == 1) {
    if (directList(out.sides[0])) return kFailed;
  } else if (featureLists(out)) {
    return kFailed;
  }
  if (type != kTypeSize && displayList(out)) return kFailed;
  if (type == kTypeSize && out.sides[1].count >= 1 && supportPoints(out)) return kFailed;
  const bool threads = type == kTypeSize;
  if (solidItems(out.sides[0], threads && out.sides[1].list != 0)) return kFailed;
  if (solidItems(out.sides[1], threads)) return kFailed;
  if (mode_ != Mode::AsBuilt && displayItems(out.display)) return kFailed;
  return kGoOn;
}

// The common body of gt3xts and its entries: the description is written out and its lists and
// derived elements handed over on the normal exit; on the error exit they are freed and every
// output is 0.
int describe(Spec sp, Mode mode, const std::int32_t& model, const std::int32_t& element,
             std::int32_t& firstCount, std::int32_t& firstList, std::int32_t& firstKind,
             std::int32_t& secondCount, std::int32_t& secondList, std::int32_t& secondKind,
             std::int32_t& displayList, std::int32_t& pointsFlag, double* points,
             std::int32_t& err) {
  const Element given = element;          // read before the outputs, which may share it
  std::array<Element, kSides> derived{};  // outlives the frame that hands them over
  std::int32_t handed = 0;                // their count, which only the error exit writes (0)
  Frame f(sp, err);
  f.holdList(model, derived.data(), kSides, Frame::ListOf::Temporaries);
  firstCount = firstList = firstKind = secondCount = secondList = secondKind = 0;
  displayList = pointsFlag = 0;
  if (points) std::fill_n(points, 6, 0.0);
  Description d(f, model, mode, derived);
  Result r;
  if (d.run(given, r)) return d.own() != 0 ? f.raise(d.own()) : f.fail();
  firstCount = r.sides[0].count;
  firstList = r.sides[0].list;
  firstKind = r.sides[0].kind;
  secondCount = r.sides[1].count;
  secondList = r.sides[1].list;
  secondKind = r.sides[1].kind;
  displayList = r.display;
  pointsFlag = r.pointsFlag;
  if (points && pointsFlag == 1) std::copy(r.points.begin(), r.points.end(), points);
  f.handOverList(derived.data(), handed);
  f.handOver(firstList);
  f.handOver(secondList);
  f.handOver(displayList);
  const int result = f.done();
  if (err != 0) {
    // The lists went back with the exit: nothing is described.
    firstCount = firstKind = secondCount = secondKind = pointsFlag = 0;
    if (points) std::fill_n(points, 6, 0.0);
  }
  return result;
}

}  // namespace

// The model elements tolerance S (a ToleranceSatellite or one of its annotations) concerns: its
// feature and, for a size tolerance, its second feature as new lists with their kind words, its
// display list and, for a size between two axes, its two support points. The lists and the
// temporary elements derived for them are the caller's.
int gt3xts(const std::int32_t& model, const std::int32_t& element, std::int32_t& firstCount,
           std::int32_t& firstList, std::int32_t& firstKind, std::int32_t& secondCount,
           std::int32_t& secondList, std::int32_t& secondKind, std::int32_t& displayList,
           std::int32_t& pointsFlag, double* points, std::int32_t& err) {
  return describe(spec("gt3xts"), Mode::Full, model, element, firstCount, firstList, firstKind,
                  secondCount, secondList, secondKind, displayList, pointsFlag, points, err);
}

// As gt3xts without derived elements, the display list as built.
int gt3xts1(const std::int32_t& model, const std::int32_t& element, std::int32_t& firstCount,
            std::int32_t& firstList, std::int32_t& firstKind, std::int32_t& secondCount,
            std::int32_t& secondList, std::int32_t& secondKind, std::int32_t& displayList,
            std::int32_t& pointsFlag, double* points, std::int32_t& err) {
  return describe(spec("gt3xts1"), Mode::AsBuilt, model, element, firstCount, firstList, firstKind,
                  secondCount, secondList, secondKind, displayList, pointsFlag, points, err);
}

// As gt3xts without derived elements, the display list's solid items rewritten.
int gt3xts2(const std::int32_t& model, const std::int32_t& element, std::int32_t& firstCount,
            std::int32_t& firstList, std::int32_t& firstKind, std::int32_t& secondCount,
            std::int32_t& secondList, std::int32_t& secondKind, std::int32_t& displayList,
            std::int32_t& pointsFlag, double* points, std::int32_t& err) {
  return describe(spec("gt3xts2"), Mode::Rewritten, model, element, firstCount, firstList,
                  firstKind, secondCount, secondList, secondKind, displayList, pointsFlag, points,
                  err);
}

// The shown annotations of the tolerances of a set and its related elements that are shown
// planes or unmarked others, as a new list with its count (the caller's on both exits), and the
// set's tolerancing status record.
int gt3xtsh(const std::int32_t& model, const std::int32_t& set, std::int32_t& statusRecord,
            std::int32_t& shown, std::int32_t& count, std::int32_t& err) {
  const Element s = set;  // read before the outputs, which may share it
  Frame f(spec("gt3xtsh"), err);
  count = 0;
  shown = 0;
  statusRecord = 0;
  Items<Element> out(shown);
  if (records::newResultStack(f, out, frame::OnError::Kept)) return f.fail();
  if (t3grst1(model, s, statusRecord, f.status)) return f.fail();

  const auto push = [&](Element e) { return out.push(e, count, f.status); };
  const auto isShown = [&](Element e, bool& yes) {
    std::int32_t visible = 0, pickable = 0, colour = 0, blink = 0, thickness = 0, text = 0;
    if (girvis(model, e, visible, pickable, colour, blink, thickness, text, f.status))
      return kFailed;
    yes = visible == 1;
    return kGoOn;
  };

  const std::int32_t everyKind = 0;
  for (Element cursor = 0;;) {
    Element found = 0;
    std::int32_t done = 0;
    if (gt3ss4(model, s, everyKind, cursor, found, done, f.status)) return f.fail();
    if (done != 0) break;
    cursor = found;
    for (Element satellite = 0;;) {
      Element next = 0;
      std::int32_t end = 0;
      if (gt3stl(model, found, satellite, next, end, f.status)) return f.fail();
      if (end == 1 || next == 0) break;
      satellite = next;
      Handle links = 0;
      std::int32_t n = 0;
      if (records::heldList(f, links, [&] { return gt3rg2(model, satellite, links, n, f.status); }))
        return f.fail();
      Items<Element> ids(links);
      if (ids.receive(f.status)) return f.fail();
      for (std::int32_t i = 1; links != 0 && i <= n; ++i) {
        Element e = 0;
        bool yes = false;
        if (ids.read(i, e, f.status)) return f.fail();
        if (e != 0 && (isShown(e, yes) || (yes && push(e)))) return f.fail();
      }
      if (f.release(links)) return f.fail();
    }
  }

  Handle planes = 0;
  if (records::heldList(f, planes, [&] { return gt3rpl(model, s, planes, f.status); }))
    return f.fail();
  Items<Element> ids(planes);
  std::int32_t n = 0;
  if (ids.receive(f.status, n)) return f.fail();
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0;
    if (ids.read(i, e, f.status)) return f.fail();
    if (e == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, e, type, subtype, temporary, f.status)) return f.fail();
    bool yes = false;
    if (type == type::kPlane) {
      if (isShown(e, yes)) return f.fail();
    } else {
      std::int32_t marked = 0;
      if (t3grmk(model, e, rel::kMarkRelatedPlane, marked, f.status)) return f.fail();
      yes = marked == 0;
    }
    if (yes && push(e)) return f.fail();
  }
  if (f.release(planes)) return f.fail();
  return f.done();
}

}  // namespace gdt
