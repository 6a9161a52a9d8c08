// Vectors: the split of a ViewAxisFrame into origin and axes and its inverse, the unit vector of a
// vector, dot and cross products.
#include <algorithm>
#include <array>
#include <cmath>

#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::fail;

namespace {

// How far the length of a frame's axis may be from 1 before the split reports it.
constexpr double kUnitTolerance = 1e-9;
// A vector no longer than this has no direction.
constexpr double kZeroLength = 1e-12;
constexpr std::int32_t kMaxDimension = 3;

double lengthOf(const double* v, std::int32_t n) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += v[i] * v[i];
  return std::sqrt(sum);
}

}  // namespace

// Splits a frame interleaved by coordinate (O.x, U.x, V.x, O.y, ...) into the origin (3 reals)
// and the axes (6 reals, U then V). The outputs are always written; 4722 when |U| or |V| differs
// from 1 by more than kUnitTolerance. The outputs may share storage with the frame.
int ynqpcm(const double* frame, double* origin, double* axes, std::int32_t& err) {
  if (!frame || !origin || !axes) return fail(err, code::kBadArgument);
  std::array<double, 9> f{};
  std::copy(frame, frame + 9, f.begin());
  for (std::size_t i = 0; i < 3; ++i) {
    origin[i] = f[3 * i];
    axes[i] = f[3 * i + 1];
    axes[3 + i] = f[3 * i + 2];
  }
  const double u = lengthOf(axes, 3), v = lengthOf(axes + 3, 3);
  if (std::abs(u - 1.0) > kUnitTolerance || std::abs(v - 1.0) > kUnitTolerance)
    return fail(err, code::kAxesNotUnit);
  return 0;
}

// The unit vector of an n-vector (n 1..3) and its length; `unit` may be the vector itself. A
// vector no longer than kZeroLength fails with 4710, the unit vector then all 0 and the length
// as computed.
int ynvuvv(const std::int32_t& n, const double* vector, double* unit, double& length,
           std::int32_t& err) {
  const std::int32_t k = n;
  if (k < 1 || k > kMaxDimension || !vector || !unit) return fail(err, code::kBadArgument);
  const double l = lengthOf(vector, k);
  length = l;
  if (!(l > kZeroLength)) {
    std::fill(unit, unit + k, 0.0);
    return fail(err, code::kZeroVector);
  }
  for (std::int32_t i = 0; i < k; ++i) unit[i] = vector[i] / l;
  return 0;
}

// The dot product of two n-vectors (n 1..3); 0 after a failure.
int ynvpvv(const std::int32_t& n, const double* u, const double* v, double& dot,
           std::int32_t& err) {
  const std::int32_t k = n;
  dot = 0.0;
  if (k < 1 || k > kMaxDimension || !u || !v) return fail(err, code::kBadArgument);
  double sum = 0.0;
  for (std::int32_t i = 0; i < k; ++i) sum += u[i] * v[i];
  dot = sum;
  return 0;
}

// The cross product u x v of two 3-vectors; `cross` may be u or v. Another n is a bad argument.
int ynvvvv(const std::int32_t& n, const double* u, const double* v, double* cross,
           std::int32_t& err) {
  if (n != kMaxDimension || !u || !v || !cross) return fail(err, code::kBadArgument);
  const std::array<double, 3> c{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
  std::copy(c.begin(), c.end(), cross);
  return 0;
}

// The frame interleaved by coordinate (O.x, U.x, V.x, O.y, ...) of an origin (3 reals) and two
// axes (6 reals, U then V), as given: the inverse of ynqpcm. The frame may share storage with the
// inputs.
int ynqpmc(const double* origin, const double* axes, double* frame, std::int32_t& err) {
  if (!origin || !axes || !frame) return fail(err, code::kBadArgument);
  std::array<double, 9> f{};
  for (std::size_t i = 0; i < 3; ++i) {
    f[3 * i] = origin[i];
    f[3 * i + 1] = axes[i];
    f[3 * i + 2] = axes[3 + i];
  }
  std::copy(f.begin(), f.end(), frame);
  return 0;
}

}  // namespace minihost::svc
