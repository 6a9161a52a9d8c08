// The sibling's points of curves: the middle of a curve (or of a view curve) and its tangent there.
#include <algorithm>
#include <optional>

#include "minihost/geometry/curve_records.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/services.hpp"
#include "minihost/services/view_access.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

// The point (3 doubles) at the middle of a simple curve's parameter range (the parameter of
// minihost/geometry/curve_records.hpp: a line's halfway, a circle's middle angle, 180 degrees on
// a full circle) and the unit tangent there (3 doubles), the way the curve runs from its start.
// A line (type 2), a type-3 curve and a circle (type 20) are served; types 21 to 23 keep no
// record (kNoGeometryRecord), another element is a bad argument. A view curve (types 81, 82, 86
// to 89) gives them in view coordinates, their third values 0: a line's halfway, an arc's middle
// angle, a polyline's point at half its length. Both are 0 after a failure.
int t3gxcpt(const std::int32_t& model, const std::int32_t& element, double* point,
            double* direction, std::int32_t& err) {
  const model::Id id = element;
  if (!point || !direction) return sibling::fail(err, code::kBadArgument);
  std::fill_n(point, 3, 0.0);
  std::fill_n(direction, 3, 0.0);
  model::Model* m = sibling::modelOf(model, err);
  if (view::isViewElement(m, id)) return view::curveMiddle(*m, id, point, direction, err);
  const std::optional<geometry::Curve> c = access::curveIn(m, id, access::kSimpleCurves, err);
  if (!c) return 1;
  const double middle = (c->start() + c->end()) / 2;
  const gdt::Triple p = geometry::toTriple(c->at(middle));
  const gdt::Triple d = geometry::toTriple(c->tangent(middle));
  std::copy(p.begin(), p.end(), point);
  std::copy(d.begin(), d.end(), direction);
  return 0;
}

}  // namespace minihost::svc
