// Fixture builders for the tolerance description.
#include "minihost/testing/description_fixtures.hpp"

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

namespace {
// Adds to a model a secondary dimension, an owner that has components but no elements, and the
// stored thread answer of an element. The three builders are independent of each other and work on
// owners or elements that the caller has made before.
constexpr std::int32_t kSecondarySubtype = 2;
}  // namespace

Id addSecondaryDimension(model::Model& m, Id owner, std::int32_t number) {
  const Id a = m.create(model::type::kAnnotation, kSecondarySubtype);
  m.setMark(a, gdt::rel::kRecordDimension);
  m.link(a, gdt::rel::draftingToOwner(number), owner);
  // The link is made in both directions from the same number, so the annotation and its owner can
  // each be reached from the other.
  m.link(owner, gdt::rel::ownerToDrafting(number), a);
  return a;
}

Id addAssociationWithoutGeometry(model::Model& m, const std::vector<Id>& components, Id set) {
  const Id a = addOwner(m, gdt::kind::kSing, {}, set);
  m.setComponents(a, 0, components);
  return a;
}

bool setThreadData(model::Model& m, Id element, Id thread, bool clearsMark,
                   const std::array<std::vector<Id>, 3>& stacks) {
  model::Element* e = m.find(element);
  if (!e) return false;
  m.setMark(element, gdt::rel::kRecordThreadOther);
  e->sibling().answers.threadData = {true, clearsMark, thread, stacks};
  return true;
}

}  // namespace minihost::testing
