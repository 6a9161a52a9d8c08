// The numeric display format and the value precision made to suit a tolerance (t3gufor, t3gupre)
// and read for one value (t3grfor, t3grpre).
#include "drafting/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "drafting/parameters.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using drafting::NumberTextFormat;
using frame::Frame;
using frame::spec;
namespace param = drafting::param;

using Formats = std::remove_cvref_t<decltype(param::kUnmfaf)>::Values;
using Precisions = std::remove_cvref_t<decltype(param::kUvapre)>::Values;
using Factors = std::remove_cvref_t<decltype(param::kUnufac)>::Values;

// The declaration by which a kind-1 format of the other unit suits too.
constexpr std::string_view kAllNumericalDisplays = "ZORDRAW.VXR.ALL_NUMERICAL_DISPLAYS.AUTHORIZED";
constexpr std::int32_t kDeclarationKey = 64;

constexpr double kInchUnit = 25.4;  // the model unit of an inch model, within kUnitTolerance
constexpr double kUnitTolerance = 1e-4;

// The integers of a numeric display format entry, counted from 1.
constexpr std::int32_t kFormatKindAt = 1;
constexpr std::int32_t kUnitCodeAt = 2;
constexpr std::int32_t kTrailingModeAt = 18;
constexpr std::int32_t kSeparatorIndexAt = 19;
constexpr std::int32_t kLengthFormat = 1;  // the format kind tested
constexpr std::int32_t kMetric = 1;        // unit codes of a length format
constexpr std::int32_t kInch = 2;

// tculsf's fields as integers: the LeadingZeroMode is the second of field 4's three.
constexpr std::size_t kFormatFields = 26;
constexpr std::size_t kLeadingZeroField = 4;  // from 0

constexpr double kDecimalEpsilon = 1e-7;
constexpr std::int32_t kMaxDecimals = 6;
constexpr double kFinestLength = 1e-6;  // the finest length precision written

// 1/10^n for a decimal count.
constexpr std::array<double, kMaxDecimals + 1> kTenths = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6};

// Makes the current standard the one the reads and writes address. Its failure is passed on
// unchanged (Frame::pass).
[[nodiscard]] int selectStandard(const Model& model, std::int32_t& status) {
  const Text16 current;  // blank: the standard in force
  return gylin2(model, current, status);
}

// The declaration, asked at most once per walk.
class Declaration {
 public:
  bool holds() {
    if (!read_) {
      FixedText<kDeclarationKey> key(kAllNumericalDisplays);
      std::int32_t flag = 0;
      t3gqdec(key, flag);
      holds_ = flag != 0;
      read_ = true;
    }
    return holds_;
  }

 private:
  bool read_ = false;
  bool holds_ = false;
};

// What the walk over the format table found: the cursor of the first format that suits, and
// its NumberTextFormat when it was decoded.
struct Suitable {
  bool found = false;
  std::int32_t cursor = 0;
  NumberTextFormat text;
};

// Examines the current format first, then every entry of the table in table order (the current
// one once more), and stops at the first that suits the model unit. `decode` reads the
// NumberTextFormat of each entry examined.
[[nodiscard]] int findLengthFormat(Frame& f, bool inch, std::int32_t current, bool decode,
                                   Suitable& out) {
  drafting::TableEntry entry(f);
  Declaration declaration;
  std::int32_t cursor = current;
  bool first = true;
  for (;;) {
    if (entry.read(drafting::kNumberFormats, cursor)) return kFailed;
    const std::int32_t kind = entry.integer(kFormatKindAt);
    const std::int32_t unit = entry.integer(kUnitCodeAt);
    NumberTextFormat text;
    if (decode) {
      std::array<std::int32_t, kFormatFields> fields{};
      if (tculsf(entry.name(), fields.data(), f.status)) return kFailed;
      text = {fields[kLeadingZeroField], entry.integer(kTrailingModeAt),
              entry.integer(kSeparatorIndexAt)};
    }
    if (entry.release()) return kFailed;
    const bool unitSuits =
        (inch && kind == kLengthFormat && unit == kInch) || (!inch && unit == kMetric);
    if (unitSuits || (kind == kLengthFormat && declaration.holds())) {
      out = {true, cursor, text};
      return kGoOn;
    }
    const std::int32_t previous = first ? 0 : cursor;
    first = false;
    std::int32_t next = 0, end = 0;
    if (gyspee(drafting::kNumberFormats, previous, next, end, f.status)) return kFailed;
    if (end != 0) return kGoOn;
    cursor = next;
  }
}

enum class FormatMode : std::uint8_t { Force, Read };

// t3gufor and t3grfor without their restore: the unit, the current format and the walk.
[[nodiscard]] int lengthFormat(Frame& f, const Model& model, FormatMode mode,
                               FormatSaveArea* saveArea, NumberTextFormat* text) {
  double unit = 0;
  if (giruni(model, unit, f.status)) return f.fail();
  const bool inch = std::fabs(unit - kInchUnit) < kUnitTolerance;
  if (selectStandard(model, f.status)) return f.pass();
  Formats formats{};
  if (drafting::read(model, param::kUnmfaf, formats, f.status)) return f.fail();
  Suitable suitable;
  if (findLengthFormat(f, inch, formats[0], mode == FormatMode::Read, suitable)) return f.fail();
  if (mode == FormatMode::Read) {
    if (suitable.found) *text = suitable.text;
    return f.done();
  }
  if (!suitable.found) return f.raise(code::kNoSuitableFormat);
  if (suitable.cursor == formats[0]) return f.done();
  // Handed back before the write, so that the caller's put-back also covers a write that failed
  // after its work.
  std::copy(formats.begin(), formats.end(), saveArea->begin());
  formats[0] = suitable.cursor;
  if (drafting::write(model, param::kUnmfaf, formats, f.status)) return f.fail();
  return f.done();
}

// 1/10^n, n the larger decimal count of the two values.
double ownPrecision(ValuePair values) {
  const std::int32_t n =
      std::max(drafting::decimalCount(values[0]), drafting::decimalCount(values[1]));
  return kTenths[static_cast<std::size_t>(n)];
}

const drafting::AngleUnit* angleUnit(std::int32_t code) {
  for (const drafting::AngleUnit& u : drafting::kAngleUnits)
    if (u.code == code) return &u;
  return nullptr;
}

// The decimal exponent k of the angular precision 1/10^k for a display step r (r >= 1: 0 up to
// 11, one lower for every further power of ten).
std::int32_t angularExponent(double r) {
  if (r < 1) return drafting::decimalCount(r);
  std::int32_t k = 0;
  for (double i = std::trunc(r); i > 10 && std::isfinite(i); i = std::trunc(i / 10)) --k;
  return k;
}

// Saves the precisions in force and writes the changed ones.
[[nodiscard]] int forcePrecisions(Frame& f, const Model& model, const Precisions& previous,
                                  const Precisions& wanted, std::int32_t& restoreFlag,
                                  SavedPrecisions saved) {
  // Handed back before the write, as the format is.
  std::copy(previous.begin(), previous.end(), saved.begin());
  restoreFlag = 1;
  return drafting::write(model, param::kUvapre, wanted, f.status);
}

// The angular path of t3gupre: value 2 of "UVAPRE" made fine enough for the value in the display
// unit of the angle format. Left as it is when the format gives no display factor, or the factor
// or the model's tolerance t3 is 0.
[[nodiscard]] int angularPrecision(Frame& f, const Model& model, double own,
                                   std::int32_t& restoreFlag, SavedPrecisions saved) {
  Precisions precisions{};
  Factors factors{};
  Formats formats{};
  if (drafting::read(model, param::kUvapre, precisions, f.status)) return f.fail();
  if (drafting::read(model, param::kUnufac, factors, f.status)) return f.fail();
  if (drafting::read(model, param::kUnmfaf, formats, f.status)) return f.fail();
  drafting::TableEntry entry(f);
  if (entry.read(drafting::kNumberFormats, formats[1])) return f.fail();
  const std::int32_t unitCode = entry.integer(kUnitCodeAt);
  const std::int32_t factorAt = factors[1] + 1;
  const bool hasFactor = factorAt >= 1 && factorAt <= entry.reals();
  const double display = hasFactor ? entry.real(factorAt) : 0;
  if (entry.release()) return f.fail();
  const drafting::AngleUnit* unit = angleUnit(unitCode);
  if (!unit) return f.raise(code::kInternal);
  if (display == 0) return f.done();
  double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
  if (girtol(model, t1, t2, t3, t4, t5, f.status)) return f.fail();
  if (t3 == 0) return f.done();

  double q = precisions[1] * display;
  const double coarsest = (t1 * 500 / t3) * unit->perRadian;
  const bool forced = q < coarsest;
  if (forced) q = coarsest;
  q = std::min(q, unit->perDegree * own);
  const double wanted = std::pow(10.0, -angularExponent(q / display));
  if (!(wanted < precisions[1]) && !forced) return f.done();
  Precisions changed = precisions;
  changed[1] = wanted;
  if (forcePrecisions(f, model, precisions, changed, restoreFlag, saved)) return f.fail();
  return f.done();
}

enum class PrecisionMode : std::uint8_t { Force, Read };

// The linear path of t3gupre, and t3grpre: values 1 and 2 of "UVAPRE" made fine enough for the
// values, or the precision that applies to them.
[[nodiscard]] int linearPrecision(Frame& f, const Model& model, double own, PrecisionMode mode,
                                  std::int32_t* restoreFlag, SavedPrecisions* saved,
                                  double* precision) {
  Precisions precisions{};
  if (drafting::read(model, param::kUvapre, precisions, f.status)) return f.fail();
  if (mode == PrecisionMode::Read) {
    *precision = std::min(precisions[0], own);
    return f.done();
  }
  if (!(own < precisions[0])) return f.done();
  Precisions changed = precisions;
  changed[0] = changed[1] = std::max(own, kFinestLength);
  if (forcePrecisions(f, model, precisions, changed, *restoreFlag, *saved)) return f.fail();
  return f.done();
}

}  // namespace

namespace drafting {

std::int32_t decimalCount(double x) {
  double a = std::fabs(x);
  const auto fraction = [](double v) { return v - std::trunc(v + kDecimalEpsilon); };
  if (!(fraction(a) > kDecimalEpsilon)) return 0;
  std::int32_t n = 1;
  while (n < kMaxDecimals) {
    a *= 10;
    if (!(fraction(a) > kDecimalEpsilon)) break;
    ++n;
  }
  return n;
}

}  // namespace drafting

int t3gufor(const std::int32_t& model, FormatSaveArea saveArea, std::int32_t& err) {
  Frame f(spec("t3gufor"), err);
  if (saveArea[0] == 0) return lengthFormat(f, model, FormatMode::Force, &saveArea, nullptr);
  if (selectStandard(model, f.status)) return f.pass();
  Formats previous{};
  std::copy(saveArea.begin(), saveArea.end(), previous.begin());
  if (drafting::write(model, param::kUnmfaf, previous, f.status)) return f.fail();
  saveArea[0] = 0;
  return f.done();
}

int t3grfor(const std::int32_t& model, std::int32_t& leadingZeroMode, std::int32_t& trailingMode,
            std::int32_t& separatorIndex, std::int32_t& err) {
  Frame f(spec("t3grfor"), err);
  NumberTextFormat text;
  const int status = lengthFormat(f, model, FormatMode::Read, nullptr, &text);
  leadingZeroMode = text.leadingZeroMode;
  trailingMode = text.trailingMode;
  separatorIndex = text.separatorIndex;
  return status;
}

int t3gupre(const std::int32_t& model, ValuePair values, const std::int32_t& valueKind,
            std::int32_t& restoreFlag, SavedPrecisions savedPrecisions, std::int32_t& err) {
  Frame f(spec("t3gupre"), err);
  const double own = ownPrecision(values);
  if (selectStandard(model, f.status)) return f.pass();
  if (restoreFlag != 0) {
    Precisions previous{};
    std::copy(savedPrecisions.begin(), savedPrecisions.end(), previous.begin());
    if (drafting::write(model, param::kUvapre, previous, f.status)) return f.fail();
    restoreFlag = 0;
    return f.done();
  }
  if (valueKind == drafting::kAngularValue)
    return angularPrecision(f, model, own, restoreFlag, savedPrecisions);
  return linearPrecision(f, model, own, PrecisionMode::Force, &restoreFlag, &savedPrecisions,
                         nullptr);
}

int t3grpre(const std::int32_t& model, ValuePair values, double& precision, std::int32_t& err) {
  Frame f(spec("t3grpre"), err);
  const double own = ownPrecision(values);
  if (selectStandard(model, f.status)) return f.pass();
  return linearPrecision(f, model, own, PrecisionMode::Read, nullptr, nullptr, &precision);
}

}  // namespace gdt
