// The sibling's answers for the association relations and the datum labels: how two elements
// relate (t3grta1), the current tolerancing set (gt3qcp), an element's datum references with
// their datum satellites (gt3xtr), and the relabelling of a datum owner (gt3mss).
#include <algorithm>
#include <array>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// The datum records a datum owner's satellite may stand for (record type 1, subtype 1).
constexpr std::array<std::int32_t, 3> kDatumNumbers{gdt::kBaseDatum, gdt::kDatumSubtype12,
                                                    gdt::kDatumSubtype13};
constexpr std::int32_t kPlanar = 2;
constexpr std::int32_t kCoincident = 1;  // relation digit: coaxial, lying on, in the plane

template <class Ids>
bool holds(const Ids& ids, model::Id e) {
  return std::find(ids.begin(), ids.end(), e) != ids.end();
}

// Whether `part` is one of `whole`'s components (under any key), PointedSet items or datum
// references.
bool partOf(const model::Model& m, model::Id part, model::Id whole) {
  for (const auto& [key, items] : m.find(whole)->sibling().components)
    if (holds(items, part)) return true;
  return holds(m.pointedSet(whole), part) || holds(m.datumReferences(whole), part);
}

// The first satellite of `owner` standing for a datum record; 0 when it has none.
model::Id datumSatellite(const model::Model& m, model::Id owner) {
  for (model::Id a = m.nextApplication(owner, 0); a != 0; a = m.nextApplication(owner, a)) {
    const model::Element* app = m.find(a);
    if (sibling::isSatellite(*app) && std::find(kDatumNumbers.begin(), kDatumNumbers.end(),
                                                app->application()->number) != kDatumNumbers.end())
      return a;
  }
  return 0;
}

}  // namespace

// How two elements relate. The code is their RelationCode as t3grta2 gives it; the word and the
// work word come back 0. word1 (strict) is 1 when one is a component, a PointedSet item or a
// datum reference of the other, or when their relation digit is 1 (coaxial, a centre on the
// other, an axis in a plane) for a pair that is not two planar features; word2 (loose) is 1 when
// both are in one host set (one part) or belong to one tolerancing set. Words a fixture set for
// the pair (Model::setRelationWords) are given instead of both.
int t3grta1(const std::int32_t& model, const std::int32_t& element1, const std::int32_t& element2,
            std::int32_t& code, std::int32_t& word, std::int32_t& work, std::int32_t& word1,
            std::int32_t& word2, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id a = element1, b = element2;
  code = word = work = word1 = word2 = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* ea = elementOf(m, a, err);
  const model::Element* eb = ea ? elementOf(m, b, err) : nullptr;
  if (!eb) return 1;
  std::int32_t relation = 0, w = 0, w1 = 0, w2 = 0;
  if (t3grta2(mh, a, b, w, relation, w1, w2, err) != 0) return 1;
  std::array<std::int32_t, 2> words{0, 0};
  if (const std::array<std::int32_t, 2>* given = m->relationWords(a, b)) {
    words = *given;
  } else {
    const bool planes = relation / 100 == kPlanar && relation / 10 % 10 == kPlanar;
    const bool strict =
        partOf(*m, a, b) || partOf(*m, b, a) || (relation % 10 == kCoincident && !planes);
    const bool onePart = ea->set() != 0 && ea->set() == eb->set();
    const std::int32_t setA = ea->sibling().owningSet, setB = eb->sibling().owningSet;
    words = {strict ? 1 : 0, onePart || (setA != 0 && setA == setB) ? 1 : 0};
  }
  code = relation;
  word1 = words[0];
  word2 = words[1];
  return 0;
}

// The current tolerancing set: the one set for the model (Model::setCurrentSet), 0 for none.
int gt3qcp(const std::int32_t& model, std::int32_t& set, std::int32_t& err) {
  set = 0;
  const model::Model* m = modelOf(model, err);
  if (!m) return 1;
  set = m->currentSet();
  return 0;
}

// The datum references of an element (the ones gt3rrf reads, Model::setDatumReferences) that
// carry a datum: the count, a new 4-byte stack with the datum satellite of each (its first
// satellite of record 1001, 1061 or 1121) and a new one with the reference owners, in order,
// both owned by the caller (made even when empty). A reference without a datum is left out.
int gt3xtr(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           std::int32_t& list1, std::int32_t& list2, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  count = list1 = list2 = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  sibling::NewStack satellites, owners;
  for (const model::Id r : m->datumReferences(id)) {
    if (const model::Id s = datumSatellite(*m, r); s != 0) {
      satellites.push(s);
      owners.push(r);
    }
  }
  count = satellites.count();
  list1 = satellites.keep();
  list2 = owners.keep();
  return 0;
}

// Hands a datum owner (a TolerancingElement) to the sibling for relabelling: the request is
// kept in order (Model::relabelRequests). Another element is a bad argument.
int gt3mss(const std::int32_t& model, const std::int32_t& owner, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m || !sibling::tolerancingElementOf(*m, owner, err)) return 1;
  m->relabelRequests.push_back(owner);
  return 0;
}

}  // namespace minihost::svc
