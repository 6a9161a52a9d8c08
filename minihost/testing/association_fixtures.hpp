// Fixture builders for surface associations and reference elements: temporary faces with their
// counterparts, points with identifiers, constructed elements.
#pragma once

#include <cstdint>
#include <string_view>

#include "minihost/model/model.hpp"

namespace minihost::testing {

using model::Id;

// A temporary face (host type 36) in `set` whose permanent counterpart is `counterpart`; with 0
// the host refuses it one (soptpp 306).
Id addTemporaryFace(model::Model& m, Id counterpart, Id set = 0);

// A point (host type 1, subtype 1) in `set` holding `identifier` ("" = none; an identifier
// another live element holds is not given, and the point has none).
Id addPoint(model::Model& m, Id set, std::string_view identifier);

// A constructed element: an element of host type `type` (2 or 6) in `set` holding a class-46001
// link to a new point in the same set. 0, with nothing made, for another type.
Id addConstructed(model::Model& m, std::int32_t type, Id set = 0);

}  // namespace minihost::testing
