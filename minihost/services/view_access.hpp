// What the curve services of the host and the sibling hand over for view elements (gslimp,
// gseimp, gsoioo, t3gxcpt): the same answers on the 2D curves of drafting views, points and
// directions in view coordinates with their third value 0 (view_geometry.cpp).
#pragma once

#include <cstdint>

#include "minihost/model/model.hpp"
#include "minihost/services/model_access.hpp"

namespace minihost::svc::view {

// Whether `id` is a live view element of `m` (a null model holds none).
[[nodiscard]] bool isViewElement(const model::Model* m, model::Id id);

// gslimp on view curve `id`: its two ends as new view points (in the curve's view), each with
// its flag 0, its segment and its parameter; none on a full circle (flags 1, the rest 0).
int curveEnds(model::Model& m, model::Id id, const access::Creation& creation, std::int32_t mode,
              std::int32_t* intPositions, double* positions, std::int32_t* ends,
              std::int32_t* endFlags, std::int32_t& err);
// gseimp on view curve `id`: the unit tangent at a located point.
int curveTangent(model::Model& m, model::Id id, std::int32_t segment, double position,
                 std::int32_t mode, double* direction, std::int32_t& err);
// gsoioo on two view points.
int pointDistance(model::Model& m, model::Id a, model::Id b, double& distance, std::int32_t& err);
// t3gxcpt on view curve `id`: the point at its middle and the unit tangent there.
int curveMiddle(model::Model& m, model::Id id, double* point, double* direction, std::int32_t& err);

}  // namespace minihost::svc::view
