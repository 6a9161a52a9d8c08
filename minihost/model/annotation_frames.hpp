// ---- Frame cells, frame settings and dimension values of an annotation ----
// What the frame-cell services (gyatgt, gyatgs, gyatgr, gyatdc), the dimension-value services
// (gyrdvd, gymdvd, gymdva, gyxdvf, gyrdvg, gymdvg, gymdto) and the frame-type creation
// (gycte3b) keep of one annotation, as written, for a test to read back.
#pragma once

#include <cstdint>

namespace minihost::model {

struct FrameCells {
  friend bool operator==(const FrameCells&, const FrameCells&) = default;
};

struct DimensionValues {
  friend bool operator==(const DimensionValues&, const DimensionValues&) = default;
};

}  // namespace minihost::model
// ---- end of the frame cells and dimension values ----
