// The sibling's refined classification (t3grsct, t3grsc1), feature-of-size test (gt3qfs) and
// component check (gt3vcf1).
//
// The refined words of an element are what a fixture set for it (Model::setRefinement), else
// those of a plain feature: modifier 0, association word the AssociationKind (host subtype) of
// a TolerancingElement (0 for any other element), other code 0, caseOut 0 (the FeatureCase is
// kept), size flags 0 and variant 0. The FeatureCase a caller gives is not read: the words are
// the element's own.
#include <cstring>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::sibling {

namespace {

model::Refinement refinementOf(const model::Model& m, const model::Element& e) {
  if (const model::Refinement* r = m.refinementOverride(e.id)) return *r;
  model::Refinement r;
  if (isTolerancingElement(e)) r.associationWord = e.subtype;
  return r;
}

// 1 for a cylindrical face or a SING over exactly one element that is one; an answer a fixture
// set for an element on the way is taken as it is.
std::int32_t featureOfSize(const model::Model& m, const geometry::Kernel& k, model::Id id) {
  const model::Id last = underlying(m, id, [&m](const model::Element& step) {
    return m.featureOfSizeOverride(step.id) != nullptr;
  });
  if (const std::int32_t* answer = m.featureOfSizeOverride(last)) return *answer;
  const model::Element* e = m.find(last);
  if (!e || isTolerancingElement(*e)) return 0;
  const auto kind = k.surfaceKind(last);
  return kind.ok() && kind.value == geometry::SurfaceKind::Cylinder ? 1 : 0;
}

}  // namespace

}  // namespace minihost::sibling

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// The refined words of `element` of model `handle`, or false with err set.
bool refined(std::int32_t handle, std::int32_t element, model::Refinement& r, std::int32_t& err) {
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementOf(m, element, err);
  if (!e) return false;
  r = sibling::refinementOf(*m, *e);
  return true;
}

}  // namespace

// The modifier word, a work word (always 0) and the case that replaces the FeatureCase (0 =
// keep).
int t3grsct(const std::int32_t& model, const std::int32_t& element,
            const std::int32_t& /*featureCase*/, std::int32_t& modifier, std::int32_t& work,
            std::int32_t& caseOut, std::int32_t& err) {
  model::Refinement r;
  if (!refined(model, element, r, err)) return 1;
  modifier = r.modifier;
  work = 0;
  caseOut = r.caseOut;
  return 0;
}

// The modifier word, association word, other FeatureCode, replacing case, two size flags and
// the variant code.
int t3grsc1(const std::int32_t& model, const std::int32_t& element,
            const std::int32_t& /*featureCase*/, std::int32_t& modifier,
            std::int32_t& associationWord, std::int32_t& otherCode, std::int32_t& caseOut,
            std::int32_t* sizeFlags, std::int32_t& variant, std::int32_t& err) {
  model::Refinement r;
  if (!refined(model, element, r, err)) return 1;
  if (!sizeFlags) return fail(err, code::kBadArgument);
  modifier = r.modifier;
  associationWord = r.associationWord;
  otherCode = r.otherCode;
  caseOut = r.caseOut;
  sizeFlags[0] = r.sizeFlags[0];
  sizeFlags[1] = r.sizeFlags[1];
  variant = r.variant;
  return 0;
}

// Whether the element is a feature of size: the answer a fixture set, else 1 for a cylinder
// (a cylindrical face, or a SING over one) and 0 for anything else.
int gt3qfs(const std::int32_t& model, const std::int32_t& element, std::int32_t& answer,
           std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  answer = sibling::featureOfSize(*m, *Host::current().kernel(model), id);
  return 0;
}

// The component check of a 4-byte stack of components (0: none): the first item for which a
// fixture set a code (Model::setComponentCheck) fails the check with that code in the error
// word; otherwise it passes, the error word 0. Items 0 are passed over; an item that is no live
// element fails with 3. The stack is only read, one pass over its items.
int gt3vcf1(const std::int32_t& model, const std::int32_t& stack, std::int32_t& err) {
  const std::int32_t handle = stack;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (handle != 0) {
    const WorkStack* s = Host::current().stack(handle);
    if (!s) return fail(err, code::kBadHandle);
    if (s->itemSize != 4) return fail(err, code::kBadArgument);
    for (std::int32_t i = 1; i <= s->count(); ++i) {
      model::Id item = 0;
      std::memcpy(&item, s->item(i), sizeof item);
      if (item == 0) continue;
      if (!elementOf(*m, item, err)) return 1;
      if (const std::int32_t c = m->componentCheck(item); c != 0) return fail(err, c);
    }
  }
  err = 0;
  return 0;
}

}  // namespace minihost::svc
