// Vectors: the split of a ViewAxisFrame into origin and axes and its inverse, the unit vector of a
// vector, dot and cross products, coordinates along axes, distances of points and lines, the
// common line of two planes, the angles between two vectors, the rotation about an axis, the
// product of a matrix and a vector and the transpose of a matrix, the centre of points.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "minihost/geometry/vector_math.hpp"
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

using geometry::Vec3;
using geometry::vec::add;
using geometry::vec::cross;
using geometry::vec::dot;
using geometry::vec::length;
using geometry::vec::scaled;
using geometry::vec::sub;

// The first n (1..3) values of `v` as a Vec3, the others 0.
Vec3 vecOf(const double* v, std::int32_t n) {
  return {v[0], n > 1 ? v[1] : 0.0, n > 2 ? v[2] : 0.0};
}
void put(const Vec3& v, std::int32_t n, double* out) {
  const std::array<double, 3> c{v.x, v.y, v.z};
  std::copy_n(c.begin(), n, out);
}
bool isZero(const Vec3& v) { return !(length(v) > kZeroLength); }
// Two directions within the angular tolerance of one another, or of opposite senses.
bool parallel(const Vec3& a, const Vec3& b) {
  return length(cross(a, b)) <= geometry::kAngularTolerance * length(a) * length(b);
}

// The coordinates of `w` along one axis or two (`axes`, one after the other), by least squares,
// and the squared distance of `w` from the line or plane they span; false for a zero axis or two
// parallel ones.
struct Along {
  std::array<double, 2> c{};
  double squared = 0.0;
};
bool along(const Vec3& w, const Vec3* axes, std::int32_t k, Along& out) {
  Vec3 foot{};
  if (k == 1) {
    const double aa = dot(axes[0], axes[0]);
    if (isZero(axes[0])) return false;
    out.c[0] = dot(w, axes[0]) / aa;
    foot = scaled(axes[0], out.c[0]);
  } else {
    const Vec3 &a = axes[0], &b = axes[1];
    if (isZero(a) || isZero(b) || parallel(a, b)) return false;
    const double aa = dot(a, a), ab = dot(a, b), bb = dot(b, b);
    const double wa = dot(w, a), wb = dot(w, b);
    const double det = aa * bb - ab * ab;
    out.c[0] = (wa * bb - wb * ab) / det;
    out.c[1] = (wb * aa - wa * ab) / det;
    foot = add(scaled(a, out.c[0]), scaled(b, out.c[1]));
  }
  const Vec3 r = sub(w, foot);
  out.squared = dot(r, r);
  return true;
}

// The n-vectors of `v`, one after the other.
std::array<Vec3, 2> twoOf(const double* v, std::int32_t n) {
  return {vecOf(v, n), vecOf(v + n, n)};
}

// ynxxhh's dimensions: two planes in 3D, two lines in 2D.
constexpr std::int32_t kPlanes = 3, kLines = 2;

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

// The coordinates (k, 1 or 2 with k <= n) of a point of n (1..3) along k axes of n (one after the
// other) from an origin, by least squares (for unit axes at right angles: the dot products), and
// the point's squared distance from the line or plane the axes span through the origin. A zero
// axis, or two parallel ones, fails with kDependentAxes; the outputs are then 0.
int ynoaot(const std::int32_t& n, const std::int32_t& k, const double* point, const double* origin,
           const double* axes, double& distance, double* coordinates, std::int32_t& err) {
  const std::int32_t dim = n, count = k;
  if (dim < 1 || dim > kMaxDimension || count < 1 || count > std::min<std::int32_t>(dim, 2) ||
      !point || !origin || !axes || !coordinates)
    return fail(err, code::kBadArgument);
  const Vec3 w = sub(vecOf(point, dim), vecOf(origin, dim));
  const std::array<Vec3, 2> a{vecOf(axes, dim), count == 2 ? vecOf(axes + dim, dim) : Vec3{}};
  Along out;
  const bool spans = along(w, a.data(), count, out);
  if (!spans) out = {};
  distance = out.squared;
  std::copy_n(out.c.begin(), count, coordinates);
  return spans ? 0 : fail(err, code::kDependentAxes);
}

// The distance of a point of n (1..3) from the segment between two points (`ends`: the first n
// values, then the next n; six for n 3) and the foot: the nearest point of the segment. Two ends
// at one place (within kZeroLength) give 4717, the distance from that point and the point itself
// as the foot.
int ynoapl(const std::int32_t& n, const double* point, const double* ends, double& distance,
           double* foot, std::int32_t& err) {
  const std::int32_t dim = n;
  if (dim < 1 || dim > kMaxDimension || !point || !ends || !foot)
    return fail(err, code::kBadArgument);
  const Vec3 p = vecOf(point, dim);
  const auto [a, b] = twoOf(ends, dim);
  const Vec3 ab = sub(b, a);
  const bool coincide = isZero(ab);
  const double t = coincide ? 0.0 : std::clamp(dot(sub(p, a), ab) / dot(ab, ab), 0.0, 1.0);
  const Vec3 f = add(a, scaled(ab, t));
  distance = length(sub(p, f));
  put(f, dim, foot);
  return coincide ? fail(err, code::kNoUniqueAnswer) : 0;
}

// Two lines of n (2 or 3), each its direction then its point: the squared least distance s and
// the parameters u1, u2 of the nearest points (point + u x direction); in 2D the crossing, s 0.
// Parallel lines (within the angular tolerance) give 4717 with s their squared distance, u1 0 and
// u2 the parameter of the foot of line 1's point on line 2. A zero direction fails with 4710, the
// outputs 0.
int ynoali(const std::int32_t& n, const double* line1, const double* line2, double& s, double& u1,
           double& u2, std::int32_t& err) {
  const std::int32_t dim = n;
  if ((dim != 2 && dim != 3) || !line1 || !line2) return fail(err, code::kBadArgument);
  const auto [d1, p1] = twoOf(line1, dim);
  const auto [d2, p2] = twoOf(line2, dim);
  s = u1 = u2 = 0.0;
  if (isZero(d1) || isZero(d2)) return fail(err, code::kZeroVector);
  const Vec3 w = sub(p1, p2);
  const double a = dot(d1, d1), b = dot(d1, d2), c = dot(d2, d2);
  const double d = dot(d1, w), e = dot(d2, w);
  if (parallel(d1, d2)) {
    u2 = e / c;
    const Vec3 r = sub(w, scaled(d2, u2));
    s = dot(r, r);
    return fail(err, code::kNoUniqueAnswer);
  }
  const Vec3 normal = cross(d1, d2);
  const double denominator = dot(normal, normal);  // a c - b b
  u1 = (b * e - c * d) / denominator;
  u2 = (a * e - b * d) / denominator;
  const Vec3 r = sub(add(w, scaled(d1, u1)), scaled(d2, u2));
  s = dim == 2 ? 0.0 : dot(r, r);
  return 0;
}

// v made unit, with its length, as ynvuvv gives them (mode 2, the one mode; n 1..3).
int yntrnr(const std::int32_t& n, const double* v, const std::int32_t& mode, double* unit,
           double& length, std::int32_t& err) {
  constexpr std::int32_t kUnitMode = 2;
  if (mode != kUnitMode) return fail(err, code::kBadArgument);
  return ynvuvv(n, v, unit, length, err);
}

// The direction of a line (its direction, then a point) projected onto a plane (its normal, then
// its offset; n 3): the direction less its part along the normal, zero for a line across the
// plane. A zero normal fails with 4710, r then 0.
int ynjovh(const std::int32_t& n, const double* plane, const double* line, double* r,
           std::int32_t& err) {
  if (n != kMaxDimension || !plane || !line || !r) return fail(err, code::kBadArgument);
  const Vec3 normal = vecOf(plane, kMaxDimension), d = vecOf(line, kMaxDimension);
  if (isZero(normal)) {
    put({}, kMaxDimension, r);
    return fail(err, code::kZeroVector);
  }
  put(sub(d, scaled(normal, dot(d, normal) / dot(normal, normal))), kMaxDimension, r);
  return 0;
}

// The meeting of two planes or two lines. n 3: two planes, each a point and two axes (six
// values, one after the other): out1 the point of their common line nearest to point 1, out2 its
// unit direction (normal 1 x normal 2, each normal U x V). n 2: two 2D lines, each a point and a
// direction: out1 their meeting point (2 values), out2 one value, the parameter of that point on
// line 1. Parallel planes or lines fail with kParallel, a plane of parallel axes with
// kDependentAxes, a zero direction with 4710; the outputs are then 0.
int ynxxhh(const std::int32_t& n, const double* point1, const double* directions1,
           const double* point2, const double* directions2, double* out1, double* out2,
           std::int32_t& err) {
  const std::int32_t dim = n;
  if ((dim != kPlanes && dim != kLines) || !point1 || !directions1 || !point2 || !directions2 ||
      !out1 || !out2)
    return fail(err, code::kBadArgument);
  const Vec3 p1 = vecOf(point1, dim), p2 = vecOf(point2, dim);
  const auto failed = [&](std::int32_t code) {
    std::fill_n(out1, dim, 0.0);
    std::fill_n(out2, dim == kPlanes ? kPlanes : 1, 0.0);
    return fail(err, code);
  };
  if (dim == kLines) {
    const Vec3 d1 = vecOf(directions1, dim), d2 = vecOf(directions2, dim);
    if (isZero(d1) || isZero(d2)) return failed(code::kZeroVector);
    if (parallel(d1, d2)) return failed(code::kParallel);
    // p1 + t d1 = p2 + u d2, crossed with d2.
    const double t = cross(sub(p2, p1), d2).z / cross(d1, d2).z;
    put(add(p1, scaled(d1, t)), dim, out1);
    out2[0] = t;
    return 0;
  }
  const auto [u1, v1] = twoOf(directions1, dim);
  const auto [u2, v2] = twoOf(directions2, dim);
  const Vec3 n1 = cross(u1, v1), n2 = cross(u2, v2);
  if (isZero(u1) || isZero(v1) || parallel(u1, v1) || isZero(u2) || isZero(v2) || parallel(u2, v2))
    return failed(code::kDependentAxes);
  if (parallel(n1, n2)) return failed(code::kParallel);
  const Vec3 d = cross(n1, n2);
  // From point 1 across the line: p1 + alpha n1 + beta n2, in plane 1 and in plane 2.
  const double h = dot(n2, sub(p2, p1)), det = dot(d, d);
  const double alpha = -dot(n1, n2) * h / det, beta = dot(n1, n1) * h / det;
  put(add(p1, add(scaled(n1, alpha), scaled(n2, beta))), dim, out1);
  put(geometry::vec::unit(d), dim, out2);
  return 0;
}

// A 3D line's point and direction (n 3, one line: k1 1) in 2D in a frame of two axes (k2 2): the
// point's coordinates along the axes from the origin, and the direction's along the axes, as
// ynoaot gives them (not made unit). Axes that span no plane fail with kDependentAxes, the
// outputs 0.
int ynjott(const std::int32_t& n, const std::int32_t& k1, const std::int32_t& k2,
           const double* point, const double* direction, const double* origin, const double* axes,
           double* point2d, double* direction2d, std::int32_t& err) {
  constexpr std::int32_t kOneLine = 1, kTwoAxes = 2;
  if (n != kMaxDimension || k1 != kOneLine || k2 != kTwoAxes || !point || !direction || !origin ||
      !axes || !point2d || !direction2d)
    return fail(err, code::kBadArgument);
  const std::array<Vec3, 2> a = twoOf(axes, kMaxDimension);
  Along p, d;
  const bool spans = along(sub(vecOf(point, n), vecOf(origin, n)), a.data(), kTwoAxes, p) &&
                     along(vecOf(direction, n), a.data(), kTwoAxes, d);
  if (!spans) p = d = {};
  std::copy(p.c.begin(), p.c.end(), point2d);
  std::copy(d.c.begin(), d.c.end(), direction2d);
  return spans ? 0 : fail(err, code::kDependentAxes);
}

// The angle in radians from u to v measured about w (three components each), in [0, 2 pi): u and
// v are taken in the plane across w. A zero w, or a u or v along w or zero, fails with 4710, the
// angle then 0.
int ynvivv(const double* u, const double* v, const double* w, double& angle, std::int32_t& err) {
  angle = 0.0;
  if (!u || !v || !w) return fail(err, code::kBadArgument);
  const Vec3 axis = vecOf(w, kMaxDimension);
  if (isZero(axis)) return fail(err, code::kZeroVector);
  const Vec3 k = geometry::vec::unit(axis);
  const auto across = [&](const double* x) {
    const Vec3 a = vecOf(x, kMaxDimension);
    return sub(a, scaled(k, dot(a, k)));
  };
  const Vec3 a = across(u), b = across(v);
  if (isZero(a) || isZero(b)) return fail(err, code::kZeroVector);
  constexpr double kTurn = 2.0 * std::numbers::pi;
  double t = std::atan2(dot(cross(a, b), k), dot(a, b));
  if (t < 0.0) t += kTurn;
  angle = t >= kTurn || t == 0.0 ? 0.0 : t;  // no -0, and a turn less rounding is 0
  return 0;
}

// The right-hand rotation by `angle` (radians) about the axis through `axisPoint` along
// `axisDirection` (n 3, the one dimension): p' = R p + t, R written as nine values row by row and
// t as three. A zero direction fails with 4710, a value that is not finite is a bad argument;
// nothing is written then. The outputs may share storage with the inputs.
int ynawrt(const std::int32_t& n, const double& angle, const double* axisPoint,
           const double* axisDirection, double* rotation, double* translation, std::int32_t& err) {
  const double a = angle;
  if (n != kMaxDimension || !std::isfinite(a) || !axisPoint || !axisDirection || !rotation ||
      !translation)
    return fail(err, code::kBadArgument);
  const Vec3 p = vecOf(axisPoint, kMaxDimension), d = vecOf(axisDirection, kMaxDimension);
  if (!std::isfinite(length(p)) || !std::isfinite(length(d))) return fail(err, code::kBadArgument);
  if (isZero(d)) return fail(err, code::kZeroVector);
  const Vec3 k = geometry::vec::unit(d);
  const double c = std::cos(a), s = std::sin(a), r = 1.0 - c;
  // R = c I + s [k]x + (1 - c) k k^T.
  const std::array<double, 9> m{
      c + k.x * k.x * r,       k.x * k.y * r - k.z * s, k.x * k.z * r + k.y * s,
      k.y * k.x * r + k.z * s, c + k.y * k.y * r,       k.y * k.z * r - k.x * s,
      k.z * k.x * r - k.y * s, k.z * k.y * r + k.x * s, c + k.z * k.z * r};
  // t = p - R p: the axis's points stay.
  const Vec3 rp{m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                m[6] * p.x + m[7] * p.y + m[8] * p.z};
  std::copy(m.begin(), m.end(), rotation);
  put(sub(p, rp), kMaxDimension, translation);
  return 0;
}

// The product of an m x n matrix (m and n 1..3; row by row) and an n-vector: the m values of the
// result, which may share storage with the vector.
int ynmpmv(const std::int32_t& m, const std::int32_t& n, const double* matrix, const double* vector,
           double* result, std::int32_t& err) {
  const std::int32_t rows = m, columns = n;
  if (rows < 1 || rows > kMaxDimension || columns < 1 || columns > kMaxDimension || !matrix ||
      !vector || !result)
    return fail(err, code::kBadArgument);
  std::array<double, kMaxDimension> out{};
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      out[static_cast<std::size_t>(i)] += matrix[i * columns + j] * vector[j];
  std::copy_n(out.begin(), rows, result);
  return 0;
}

int ynvovv(const std::int32_t& n, const double* u, const double* v, const double& tolerance,
           std::int32_t& answer, std::int32_t& err) {
  constexpr std::int32_t kOther = 0, kParallel = 1, kPerpendicular = 2;
  const std::int32_t k = n;
  const double t = tolerance;
  answer = kOther;
  if (k < 2 || k > kMaxDimension || !u || !v || !std::isfinite(t) || t < 0.0)
    return fail(err, code::kBadArgument);
  const Vec3 a = vecOf(u, k), b = vecOf(v, k);
  if (!std::isfinite(length(a)) || !std::isfinite(length(b))) return fail(err, code::kBadArgument);
  if (isZero(a) || isZero(b)) return fail(err, code::kZeroVector);
  // The angle between the two as lines, in [0, pi/2].
  const double theta = std::atan2(length(cross(a, b)), std::abs(dot(a, b)));
  if (theta <= t) answer = kParallel;
  else if (theta >= std::numbers::pi / 2 - t) answer = kPerpendicular;
  return 0;
}

// The angle in radians between two n-vectors (n 2 or 3), in [0, pi]. A zero vector fails with
// 4710, a value that is not finite is a bad argument; the angle is then 0.
int ynvrvv(const std::int32_t& n, const double* u, const double* v, double& angle,
           std::int32_t& err) {
  const std::int32_t k = n;
  angle = 0.0;
  if (k < 2 || k > kMaxDimension || !u || !v) return fail(err, code::kBadArgument);
  const Vec3 a = vecOf(u, k), b = vecOf(v, k);
  if (!std::isfinite(length(a)) || !std::isfinite(length(b))) return fail(err, code::kBadArgument);
  if (isZero(a) || isZero(b)) return fail(err, code::kZeroVector);
  angle = std::atan2(length(cross(a, b)), dot(a, b));
  return 0;
}

// The centre of the four corners of an extent box (n 2, count 4, mode 1, the one form it is
// called in): the mean of the 2D points, given one after the other, in `centre`. Any other n,
// count or mode is a bad argument, so that nothing is read past the caller's eight doubles. The
// work word is set to 0.
int ynlgoo(const std::int32_t& n, const std::int32_t& count, const std::int32_t& mode,
           std::int32_t& work, const double* points, double* centre, std::int32_t& err) {
  constexpr std::int32_t kPlanar = 2, kCorners = 4, kCentreMode = 1;
  const std::int32_t k = n, c = count, md = mode;
  work = 0;
  if (k != kPlanar || c != kCorners || md != kCentreMode || !points || !centre)
    return fail(err, code::kBadArgument);
  std::array<double, kPlanar> sum{};
  for (std::int32_t p = 0; p < kCorners; ++p)
    for (std::int32_t i = 0; i < kPlanar; ++i)
      sum[static_cast<std::size_t>(i)] += points[p * kPlanar + i];
  for (std::int32_t i = 0; i < kPlanar; ++i)
    centre[i] = sum[static_cast<std::size_t>(i)] / kCorners;
  return 0;
}

// The transpose of an m x n matrix (m and n 1..3; row by row, as ynmpmv reads it): the n x m
// matrix, row by row, which may share storage with the matrix.
int ynmrmm(const std::int32_t& m, const std::int32_t& n, const double* matrix, double* transpose,
           std::int32_t& err) {
  const std::int32_t rows = m, columns = n;
  if (rows < 1 || rows > kMaxDimension || columns < 1 || columns > kMaxDimension || !matrix ||
      !transpose)
    return fail(err, code::kBadArgument);
  std::array<double, kMaxDimension * kMaxDimension> out{};
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      out[static_cast<std::size_t>(j * rows + i)] = matrix[i * columns + j];
  std::copy_n(out.begin(), rows * columns, transpose);
  return 0;
}

}  // namespace minihost::svc
