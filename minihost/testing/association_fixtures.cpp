// Fixture builders for surface associations and reference elements.
#include "minihost/testing/association_fixtures.hpp"

#include "gdt/relations.hpp"

namespace minihost::testing {

namespace {
constexpr std::int32_t kPointSubtype = 1;
constexpr std::int32_t kEdgeType = 2;
}  // namespace

Id addTemporaryFace(model::Model& m, Id counterpart, Id set) {
  const Id face = m.create(model::type::kSolidFace, 0, set, true);
  // A counterpart of 0 is not passed on, so the face is made with none set.
  if (counterpart != 0) m.setCounterpart(face, counterpart);
  return face;
}

Id addPoint(model::Model& m, Id set, std::string_view identifier) {
  const Id point = m.create(model::type::kPoint, kPointSubtype, set);
  // The outcome is not checked: the point's id is returned even when the identifier is already
  // taken.
  if (!identifier.empty()) m.setIdentifier(point, identifier);
  return point;
}

Id addConstructed(model::Model& m, std::int32_t type, Id set) {
  // The test comes before the first create, so a refused type leaves the model as it was.
  if (type != kEdgeType && type != model::type::kFace) return 0;
  const Id element = m.create(type, 0, set);
  const Id point = m.create(model::type::kPoint, kPointSubtype, set);
  m.link(element, gdt::rel::kLinkConstructed, point);
  return element;
}

}  // namespace minihost::testing
