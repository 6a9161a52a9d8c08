// The numeric display format and the value precision of the current drafting standard: made to
// suit a tolerance before its annotation is drawn and handed back for the put-back (t3gufor,
// t3gupre), or read for one value without a change (their entries t3grfor, t3grpre).
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <span>

#include "gdt/calling.hpp"

namespace gdt {

// FormatSaveArea: the 4 "UNMFAF" values from before t3gufor changed them; word 1 = 0 when there
// is nothing to put back (the caller sets it to 0 before the first call).
using FormatSaveArea = std::span<std::int32_t, 4>;
// The 6 "UVAPRE" values from before t3gupre changed them (with the restore flag, the
// PrecisionSaveArea).
using SavedPrecisions = std::span<double, 6>;
// The two values a precision is made for (a value and 0.0, two limits, ...).
using ValuePair = std::span<const double, 2>;

// Word 1 = 0: makes "UNMFAF" value 1 name a length format that suits the model unit; when it
// changed, the previous values are in saveArea. Word 1 != 0: writes saveArea back into "UNMFAF"
// and sets word 1 to 0. 18158 when no format of the table suits.
[[nodiscard]] int t3gufor(const std::int32_t& model, FormatSaveArea saveArea, std::int32_t& err);
// The NumberTextFormat of the format t3gufor would choose, (2, 1, 6) when none suits; changes
// nothing.
[[nodiscard]] int t3grfor(const std::int32_t& model, std::int32_t& leadingZeroMode,
                          std::int32_t& trailingMode, std::int32_t& separatorIndex,
                          std::int32_t& err);

// restoreFlag != 0: writes savedPrecisions back into "UVAPRE" and sets the flag to 0. Otherwise
// makes "UVAPRE" fine enough for the values (value 2 alone for an angular value, valueKind 3;
// values 1 and 2 for a length); when it changed, the previous values are in savedPrecisions and
// the flag is 1.
[[nodiscard]] int t3gupre(const std::int32_t& model, ValuePair values,
                          const std::int32_t& valueKind, std::int32_t& restoreFlag,
                          SavedPrecisions savedPrecisions, std::int32_t& err);
// The precision that applies to the values (lengths): the finer of "UVAPRE" value 1 and the
// values' own; changes nothing.
[[nodiscard]] int t3grpre(const std::int32_t& model, ValuePair values, double& precision,
                          std::int32_t& err);

namespace drafting {

// The three integers that shape a number written into a drawing.
struct NumberTextFormat {
  std::int32_t leadingZeroMode = 2;  // 1: no zero before the decimal point; 2: a zero
  std::int32_t trailingMode = 1;     // 1: a trailing point dropped; 2: zeros to the precision
  std::int32_t separatorIndex = 6;   // the decimal separator's place in the separator table
};

// The valueKind of an angular value.
inline constexpr std::int32_t kAngularValue = 3;

// The decimals a double shows, at most 6: a value less than 1e-7 below a whole number counts as
// that number.
[[nodiscard]] std::int32_t decimalCount(double x);

// An angle format's unit code with its factors: a value in degrees, and one in radians, into the
// display unit.
struct AngleUnit {
  std::int32_t code;
  double perDegree;
  double perRadian;
};

inline constexpr std::array<AngleUnit, 3> kAngleUnits{{
    {3, std::numbers::pi / 180, 1},           // radians
    {4, 1, 180 / std::numbers::pi},           // degrees
    {5, 10.0 / 9.0, 200 / std::numbers::pi},  // grads
}};

}  // namespace drafting

}  // namespace gdt
