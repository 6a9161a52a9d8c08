// Geometry: the relation of two geometric elements.
#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::modelOf;

// The relation code of the two elements. Code 5 (the axis of A perpendicular to the plane of B,
// the zone-plane relation) is not derived by this host: a fixture sets it per pair, and a pair
// it never set relates with code 0, which is never 5. The geometry arrays are not read.
int asrcbeg(const std::int32_t& model, const std::int32_t& elementA, const std::int32_t& /*kindA*/,
            const std::int32_t* /*wordsA*/, const double* /*g1A*/, const double* /*g2A*/,
            const double* /*g3A*/, const std::int32_t& elementB, const std::int32_t& /*kindB*/,
            const std::int32_t* /*wordsB*/, const double* /*g1B*/, const double* /*g2B*/,
            const double* /*g3B*/, std::int32_t& relation, std::int32_t& err) {
  relation = 0;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, elementA, err) || !elementIn(m, elementB, err)) return 1;
  relation = m->geometryRelation(elementA, elementB);
  return 0;
}

}  // namespace minihost::svc
