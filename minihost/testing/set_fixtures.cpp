// Fixture builders for the sibling's tolerancing sets.
#include "minihost/testing/set_fixtures.hpp"

namespace minihost::testing {

// Only the host set is made here; makeToleranceSet does the rest, so new and existing sets are
// prepared alike.
ToleranceSet addToleranceSet(model::Model& m, std::int32_t percent,
                             const std::vector<model::Id>& planes,
                             const std::vector<model::Id>& owned, bool withStatus) {
  return makeToleranceSet(m, m.create(model::type::kSet, 0), percent, planes, owned, withStatus);
}

// `set` must be a live element of `m`, since the result of find is used directly.
ToleranceSet makeToleranceSet(model::Model& m, model::Id set, std::int32_t percent,
                              const std::vector<model::Id>& planes,
                              const std::vector<model::Id>& owned, bool withStatus) {
  ToleranceSet t;
  t.set = set;
  // With withStatus false the returned status stays 0 and the set is not asked for a status
  // element.
  if (withStatus) t.status = m.statusElementOrNew(t.set);
  m.find(t.set)->sibling().setData.textStyle.ints[2] = percent;
  m.setReferencePlanes(t.set, planes);
  for (model::Id e : owned) m.setOwningSet(e, t.set);
  return t;
}

}  // namespace minihost::testing
