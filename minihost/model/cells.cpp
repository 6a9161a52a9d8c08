// The cells of an annotation.
#include "minihost/model/annotation_cells.hpp"

#include "minihost/model/model.hpp"

namespace minihost::model {

CellStyle cellStyleFor(const Model& /*m*/, std::int32_t /*annotation*/, std::int32_t /*slot*/,
                       std::int32_t /*part*/, std::int32_t /*frameLine*/) {
  return {};
}

}  // namespace minihost::model
