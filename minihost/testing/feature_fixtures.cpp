// Fixture builders for the sibling's feature geometry.
#include "minihost/testing/feature_fixtures.hpp"

#include "minihost/geometry/vector_math.hpp"

namespace minihost::testing {

gdt::ViewAxisFrame planeFrame(std::array<double, 3> point, std::array<double, 3> normal) {
  const geometry::Vec3 n{normal[0], normal[1], normal[2]};
  geometry::Vec3 u{1, 0, 0}, v{};
  // When no perpendicular axes can be found, as for a zero normal, the starting U and zero V
  // stand, so the caller still gets a frame and no error.
  if (const auto axes = geometry::perpendicularAxes(n); axes.ok()) {
    u = axes.value.u;
    v = geometry::vec::cross(n, u);  // U x (n x U) = n
  }
  // The values run coordinate by coordinate, each as origin, U, V: the point (0, 0, 40) lands in
  // values 0, 3 and 6.
  return {{point[0], u.x, v.x, point[1], u.y, v.y, point[2], u.z, v.z}};
}

Id addPlaneElement(model::Model& m, const gdt::ViewAxisFrame& frame, Id set) {
  const Id e = m.create(model::type::kPlane, 0, set);
  m.setGeometry(e, {frame.values.begin(), frame.values.end()});
  return e;
}

bool setFeatureAnswer(model::Model& m, Id e, std::int32_t kind, const gdt::FeatureRecord& record) {
  model::Element* el = m.find(e);
  // Refusing before the first write keeps an earlier answer whole.
  if (!el || kind < 0) return false;
  model::GivenFeature& given = el->sibling().answers.feature;
  given.kind = kind;
  given.record = record.values;
  return true;
}

bool setFeatureWords(model::Model& m, Id e, std::int32_t word9, std::int32_t word10) {
  model::Element* el = m.find(e);
  if (!el) return false;
  // The kind and record stay untouched, so this may come before or after setFeatureAnswer.
  el->sibling().answers.feature.words = {word9, word10};
  return true;
}

bool setTopologyAnswer(model::Model& m, Id e, std::int32_t code, std::int32_t alternative) {
  model::Element* el = m.find(e);
  // Code -1 passes as a real setting; -2 is refused.
  if (!el || code < -1) return false;
  el->sibling().answers.topologyCode = code;
  el->sibling().answers.topologyAlternative = alternative;
  return true;
}

}  // namespace minihost::testing
