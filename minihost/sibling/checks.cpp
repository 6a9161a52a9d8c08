// The sibling's services the definition checks call: removing an association (gt3esa), rating
// the datum targets of an element (t3gvptg), the element related to an owner (t3gxstp) and the
// RelationCode of two elements (t3grta2). What the model cannot show comes from the answers a
// fixture sets (SiblingAnswers, definition checks section).
#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

constexpr std::int32_t kRemoveMode = 1;   // gt3esa: remove the association
constexpr std::int32_t kListMode = 0;     // t3gxstp: the related elements as stacks
constexpr std::int32_t kRelatedMode = 1;  // t3gxstp: the related element

// The frame subtypes a target stack is rated against, and how many live targets each needs:
// a plane takes three points, a line two, a point one (3-2-1).
constexpr std::int32_t kFirstFrame = 11, kLastFrame = 13;
constexpr std::int32_t neededTargets(std::int32_t frameSubtype) {
  return kLastFrame + 1 - frameSubtype;
}
constexpr std::int32_t kRatingModes[] = {0, 2, 3};

[[nodiscard]] bool isAssociationKind(std::int32_t subtype) {
  return subtype == gdt::kind::kSing || subtype == gdt::kind::kPatt ||
         subtype == gdt::kind::kProf ||
         (subtype >= gdt::kind::kTtrs && subtype <= gdt::kind::kTtr3);
}

// The state word of an element some association is built on.
constexpr std::int32_t kInAssociation = 2;

// The element and its application elements, theirs in turn, in the order the model walks them.
void withApplications(const model::Model& m, model::Id id, std::vector<model::Id>& out) {
  out.push_back(id);
  for (model::Id a = m.nextApplication(id, 0); a != 0; a = m.nextApplication(id, a))
    withApplications(m, a, out);
}

// Whether a live association holds the element in its PointedSet.
bool inAnyAssociation(const model::Model& m, model::Id element) {
  for (model::Id by : m.pointingAt(element)) {
    const model::Element* a = m.find(by);
    if (a && sibling::isTolerancingElement(*a) && isAssociationKind(a->subtype)) return true;
  }
  return false;
}

// The FeatureClass gt3rc1 gives an element and the geometry gt3xeg gives it; false with err set
// when either fails.
struct Feature {
  std::int32_t featureClass = 0;
  std::int32_t kind = 0;
  std::int32_t words[3] = {0, 0, 0};
  double g1[3] = {}, g2[3] = {}, g3[3] = {};
};
bool featureOf(std::int32_t mh, model::Id id, Feature& f, std::int32_t& err) {
  std::int32_t featureCase = 0, flag = 0, code = 0, work = 0, count = 0;
  if (gt3rc1(mh, id, f.featureClass, featureCase, flag, code, work, count, err) != 0) return false;
  return gt3xeg(mh, id, f.kind, f.words[0], f.words[1], f.words[2], f.g1, f.g2, f.g3, err) == 0;
}

}  // namespace

// Removes an association (a TolerancingElement of an AssociationKind) so that nothing of it
// remains: the links it holds (its PointedSet among them), the links other elements hold to it
// or to its application elements, and those application elements with their own links. The
// elements it pointed at stay. Mode 1 and flag 0 only. The word comes back 0 and the stack a
// new empty 4-byte stack owned by the caller; an element that is no live association is
// refused with nothing changed.
// State word: the association writer sets 2 on the faces it builds an association on, and 2
// stands for "in an association". An element of the removed PointedSet that no other live
// association holds in its PointedSet any more gets 0 back, the word of an element in none; one
// still held by another association keeps its 2.
int gt3esa(const std::int32_t& model, const std::int32_t& association, const std::int32_t& mode,
           const std::int32_t& flag, std::int32_t& word, std::int32_t& stack, std::int32_t& err) {
  const model::Id id = association;  // read before the outputs, which may share them
  const std::int32_t how = mode, given = flag;
  word = 0;
  stack = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (how != kRemoveMode || given != 0 || !sibling::isTolerancingElement(*e) ||
      !isAssociationKind(e->subtype))
    return fail(err, code::kBadArgument);
  std::vector<model::Id> going;
  withApplications(*m, id, going);
  // A copy: the links go before the items are read.
  const std::vector<model::Id> pointed = m->pointedSet(id).vector();
  for (model::Id g : going)
    for (model::LinkId l : m->linksTo(g)) m->removeLink(l);
  m->erase(id);
  for (model::Id p : pointed)
    if (p != 0 && m->stateWord(p) == kInAssociation && !inAnyAssociation(*m, p))
      m->setStateWord(p, 0);
  stack = sibling::newStackOf({});
  return 0;
}

// The rating of the datum targets on a 4-byte stack against the frame subtype of a slot: 1 when
// the live targets (each counted once) number at least what the subtype needs (3 for 11, 2 for
// 12, 1 for 13), else 0. A fixture's answer for the first item of the stack
// (SiblingAnswers::targetRating, set on that item) is given instead, whatever the count: -1 for
// targets standing on a surface association, for instance. The slot flag, the rating mode (0, 2
// or 3) and the geometry arrays do not change the rating here. A count that is not the stack's,
// a stack that is no live 4-byte stack, a frame subtype outside 11..13 or another rating mode
// is refused.
int t3gvptg(const std::int32_t& model, const std::int32_t& /*zero*/, const std::int32_t& targets,
            const std::int32_t& count, const std::int32_t& /*slotFlag*/,
            const std::int32_t& frameSubtype, const std::int32_t& ratingMode,
            const double* /*geometry1*/, std::int32_t& result, const double* /*geometry2*/,
            std::int32_t& err) {
  const std::int32_t handle = targets, n = count, frame = frameSubtype, rating = ratingMode;
  result = 0;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const WorkStack* s = Host::current().stack(handle);
  if (!s || s->itemSize != 4 || s->count() != n || frame < kFirstFrame || frame > kLastFrame ||
      std::find(std::begin(kRatingModes), std::end(kRatingModes), rating) == std::end(kRatingModes))
    return fail(err, code::kBadArgument);
  std::set<model::Id> live;
  for (std::int32_t i = 1; i <= n; ++i) {
    model::Id item = 0;
    std::memcpy(&item, s->item(i), sizeof item);
    if (i == 1) {
      if (const model::Element* first = m->find(item)) {
        const auto& given = first->sibling().answers.targetRating;
        if (const auto it = given.find(item); it != given.end()) {
          result = it->second;
          return 0;
        }
      }
    }
    if (m->find(item)) live.insert(item);
  }
  result = static_cast<std::int32_t>(live.size()) >= neededTargets(frame) ? 1 : 0;
  return 0;
}

// The elements related to an owner. The related list is the one a fixture gave a pattern owner
// (SiblingAnswers::relatedList), its live items in order; none without one.
// Mode 1: `count` the list's size, `first` and `second` its first two items (0 when absent), and
// `related` the related element: the one a fixture gave the owner (SiblingAnswers::
// relatedElement on the owner, keyed by the owner) while that is live; else the list's first
// item; else the TTRS (a TolerancingElement of AssociationKind 20) with the lowest id whose
// PointedSet holds the owner as a side; else 0.
// Mode 0: `count` the list's size, `related` a new 4-byte stack of the list and `first` and
// `second` two new empty 4-byte stacks, all three owned by the caller (made whether or not there
// is a list).
// Another mode is a bad argument; the four words are 0 after a failure.
int t3gxstp(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& mode,
            std::int32_t& count, std::int32_t& related, std::int32_t& first, std::int32_t& second,
            std::int32_t& err) {
  const model::Id id = owner;  // read before the outputs, which may share them
  const std::int32_t how = mode;
  count = related = first = second = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (how != kRelatedMode && how != kListMode) return fail(err, code::kBadArgument);
  const model::SiblingAnswers& a = e->sibling().answers;
  const auto live = [&](model::Id item) { return m->find(item) != nullptr; };
  if (how == kListMode) {
    sibling::NewStack items, none1, none2;
    for (model::Id item : a.relatedList)
      if (live(item)) items.push(item);
    count = items.count();
    related = items.keep();
    first = none1.keep();
    second = none2.keep();
    return 0;
  }
  for (model::Id item : a.relatedList) {
    if (!live(item)) continue;
    if (++count == 1) first = item;
    else if (count == 2) second = item;
  }
  if (const auto it = a.relatedElement.find(id); it != a.relatedElement.end() && live(it->second)) {
    related = it->second;
    return 0;
  }
  if (first != 0) {
    related = first;
    return 0;
  }
  for (model::Id by : m->pointingAt(id)) {
    const model::Element* t = m->find(by);
    if (by != id && sibling::isTolerancingElement(*t) && t->subtype == gdt::kind::kTtrs) {
      related = by;
      break;
    }
  }
  return 0;
}

// The RelationCode of two elements: the FeatureClasses gt3rc1 gives them in increasing order,
// then the relation digit t3grta3 gives their geometries as gt3xeg gives them (0 when they
// relate in no way it names). 0 when either has no FeatureClass. A fixture's code for the pair
// (SiblingAnswers::relationCode, keyed (lower id, higher id), set on either element) is given
// instead. The three words come back 0.
int t3grta2(const std::int32_t& model, const std::int32_t& element1, const std::int32_t& element2,
            std::int32_t& word, std::int32_t& relation, std::int32_t& work1, std::int32_t& work2,
            std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id a = element1, b = element2;
  word = relation = work1 = work2 = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* ea = elementOf(m, a, err);
  const model::Element* eb = ea ? elementOf(m, b, err) : nullptr;
  if (!eb) return 1;
  const std::pair<model::Id, model::Id> key{std::min(a, b), std::max(a, b)};
  for (const model::Element* e : {ea, eb}) {
    const auto& given = e->sibling().answers.relationCode;
    if (const auto it = given.find(key); it != given.end()) {
      relation = it->second;
      return 0;
    }
  }
  Feature fa, fb;
  if (!featureOf(mh, a, fa, err) || !featureOf(mh, b, fb, err)) return 1;
  if (fa.featureClass == 0 || fb.featureClass == 0) return 0;
  std::int32_t w1 = 0, w2 = 0, pair = 0;
  if (t3grta3(mh, fa.kind, fa.words, fa.g1, fa.g2, fa.g3, fb.kind, fb.words, fb.g1, fb.g2, fb.g3,
              w1, pair, w2, err) != 0)
    return 1;
  relation = std::min(fa.featureClass, fb.featureClass) * 100 +
             std::max(fa.featureClass, fb.featureClass) * 10 + pair % 10;
  return 0;
}

}  // namespace minihost::svc
