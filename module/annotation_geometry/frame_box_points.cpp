// Base points of frame boxes (t3gxpdb): the two base points and three view positions of the box
// of a frame annotation in a drafting view, on a surface or from a dimension-like annotation.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/frame_split.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using geometry::FrameParts;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kPlaneAxes = 2;  // ynoaot: the coordinates along U and V

constexpr std::int32_t kDirectAttach = 1;  // t3gwlg1: the leader ends on the target itself
constexpr std::int32_t kNotSingle = 0;
constexpr std::int32_t kAlignmentMode = 1;  // gygalg
constexpr std::int32_t kDetachMode = 1;     // gydtlp
constexpr std::int32_t kWorkingCopy = 2;    // gcwksc: a surface copy of a face of a solid
constexpr std::int32_t kViewOfElement = 1;  // gytudb: the view that carries the element
constexpr std::int32_t kReversed = -1;      // gcwksc's orientation

// gyrpdi's points p1 to p6 (p1 and p2 the ends of the dimension line), gygenc's corners c1 to
// c4, and the nearest point of a t3gwnem record (values 6 to 8).
constexpr std::size_t kDimensionPoints = 12;
constexpr std::size_t kBoxValues = 8;
constexpr std::size_t kNearestRecord = 8;
constexpr std::size_t kNearestPoint = 6;

[[nodiscard]] bool isSurface(std::int32_t t) {
  return t == type::kFace || t == type::kSkin || t == type::kSolidFace || t == type::kSurface ||
         t == type::kPlane;
}

// The model point origin + x U + y V of a frame.
[[nodiscard]] Triple inFrame(const FrameParts& p, double x, double y) {
  Triple out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = p.origin[i] + x * p.u()[i] + y * p.v()[i];
  return out;
}

// One call's work: the inputs, the view frame F of the annotation and the outputs.
class BasePoints {
 public:
  BasePoints(Frame& f, const Model& model, Element designated, Element second, const double* reals,
             Element annotation, Element* points, double* a, double* b, double* c)
      : f_(f),
        model_(model),
        designated_(designated),
        second_(second),
        reals_(reals),
        annotation_(annotation),
        points_(points),
        a_(a),
        b_(b),
        c_(c) {}

  // F, the working plane of the annotation's view as the host's areas hold it, split.
  int viewFrame() { return geometry::annotationViewFrame(f_, annotation_, view_); }
  int surface(std::int32_t hostType);
  int dimension();

 private:
  // (u, v) of a model point in F.
  int position(const Triple& p, double* uv) {
    double distance = 0.0;
    return ynoaot(kDimension, kPlaneAxes, p.data(), view_.origin.data(), view_.axes.data(),
                  distance, uv, f_.status);
  }
  // A new permanent point element at `p` into point output `k`, held and handed over: the error
  // exit erases it and sets the output to 0.
  int basePoint(const Triple& p, std::size_t k);
  // Q: the end of the tolerance's leader when it ends on a point element, else the annotation's
  // alignment point in F.
  int leaderPoint(Triple& q);

  Frame& f_;
  const Model& model_;
  const Element designated_, second_;
  const double* reals_;
  const Element annotation_;
  Element* points_;
  double *a_, *b_, *c_;
  FrameParts view_;
};

int BasePoints::basePoint(const Triple& p, std::size_t k) {
  const bool refused = giwpt(model_, p.data(), points_[k], f_.status) != kGoOn;
  f_.holdTemporary(model_, points_[k]);
  f_.handOverTemporary(points_[k]);
  return refused ? kFailed : kGoOn;
}

int BasePoints::leaderPoint(Triple& q) {
  Element satellite = 0, owner = 0;
  if (gt3rst(model_, second_, satellite, owner, f_.status)) return kFailed;
  std::int32_t onPoint = 0;
  if (t3gwlg1(model_, satellite, annotation_, designated_, kDirectAttach, kNotSingle, onPoint,
              q.data(), f_.status))
    return kFailed;
  if (onPoint != 0) return kGoOn;
  const std::int32_t mode = kAlignmentMode;
  std::array<std::int32_t, 5> w{};
  std::array<double, 4> alignment{};  // the alignment point, then a point along the box
  if (gygalg(model_, annotation_, mode, w[0], w[1], w[2], w[3], w[4], alignment.data(), f_.status))
    return kFailed;
  q = inFrame(view_, alignment[0], alignment[1]);
  return kGoOn;
}

// The point element at Q, its foot G on the surface (the second base point) and the first base
// point E one box length off along the normal at G, on the side of the first real's sign. The
// point at Q is erased once G is found, unless it is G.
int BasePoints::surface(std::int32_t hostType) {
  Triple q{};
  if (leaderPoint(q)) return kFailed;
  std::int32_t detachWord = 0;
  if (gydtlp(model_, annotation_, kDetachMode, detachWord, f_.status)) f_.forgive();
  Element atQ = 0;
  const bool refused = giwpt(model_, q.data(), atQ, f_.status) != kGoOn;
  f_.holdTemporary(model_, atQ);
  if (refused) return kFailed;

  Element working = designated_;
  std::int32_t orientation = 0;
  if (hostType == type::kSolidFace) {
    const std::int32_t mode = kWorkingCopy;
    std::int32_t word = 0;
    working = 0;
    const bool failed =
        gcwksc(model_, designated_, mode, working, orientation, word, f_.status) != kGoOn;
    f_.holdTemporary(model_, working);
    if (failed) return kFailed;
    hostType = type::kSurface;
  }
  Triple normal{};
  const bool missed = sksbpl(working, atQ, points_[1], normal.data(), f_.status) != kGoOn;
  f_.holdTemporary(model_, points_[1]);
  f_.handOverTemporary(points_[1]);
  if (missed) return kFailed;
  if (atQ != points_[1] && f_.releaseTemporary(atQ)) return kFailed;

  bool reversed = orientation == kReversed;
  if (hostType == type::kFace || hostType == type::kSkin) {
    bool inSkin = false;
    if (host::reversedInSkin(f_, model_, designated_, hostType, inSkin)) return kFailed;
    reversed = reversed || inSkin;
  }
  if (reversed)
    for (double& x : normal) x = -x;

  std::int32_t n = 0;
  Values<kElementRecordMax> foot;
  std::array<double, kBoxValues> box{};
  if (girmat(model_, points_[1], n, foot.data(), f_.status) ||
      gygenc(model_, annotation_, box.data(), f_.status))
    return kFailed;
  const double length = 2.0 * std::hypot(box[2] - box[0], box[3] - box[1]);
  const double side = reals_[0] >= 0.0 ? 1.0 : -1.0;
  const Triple g = tripleAt(foot, 1);
  Triple e{};
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = g[i] + side * length * normal[i];
  if (basePoint(e, 0) || position(g, b_) || position(e, a_)) return kFailed;
  c_[0] = b_[0];
  c_[1] = b_[1];
  return kGoOn;
}

// The two ends of the dimension-like annotation S as the base points; C is the end nearest the
// designated element's point nearest the first (A when within t2 of it, else B).
int BasePoints::dimension() {
  ViewAxisFrame own;
  FrameParts parts;
  std::int32_t word1 = 0, word2 = 0;
  const std::int32_t mode = kViewOfElement;
  if (gytudb(model_, second_, mode, word1, word2, own.data(), f_.status) ||
      geometry::splitFrame(f_, own.data(), parts))
    return kFailed;
  std::array<std::int32_t, 3> words{};
  std::array<double, kDimensionPoints> p{};
  if (gyrpdi(model_, second_, words.data(), p.data(), f_.status)) return kFailed;
  for (std::size_t i = 0; i < 2; ++i) {
    a_[i] = p[i];
    b_[i] = p[2 + i];
  }
  const Triple x1 = inFrame(parts, p[0], p[1]);
  const Triple x2 = inFrame(parts, p[2], p[3]);
  if (position(x1, a_) || position(x2, b_) || basePoint(x1, 0) || basePoint(x2, 1)) return kFailed;
  std::array<double, kNearestRecord> record{};
  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (t3gwnem(model_, designated_, points_[0], record.data(), f_.status) ||
      girtol(model_, t1, t2, t3, t4, t5, f_.status))
    return kFailed;
  double squared = 0.0;
  for (std::size_t i = 0; i < x1.size(); ++i) {
    const double d = record[kNearestPoint - 1 + i] - x1[i];
    squared += d * d;
  }
  const double* nearer = squared <= t2 * t2 ? a_ : b_;
  c_[0] = nearer[0];
  c_[1] = nearer[1];
  return kGoOn;
}

}  // namespace

int t3gxpdb(const std::int32_t& model, const std::int32_t& designated, const std::int32_t& second,
            const double* reals, const std::int32_t& annotation, std::int32_t* points,
            double* positionA, double* positionB, double* positionC, std::int32_t& err) {
  Frame f(spec("t3gxpdb"), err);
  points[0] = points[1] = 0;
  BasePoints work(f, model, designated, second, reals, annotation, points, positionA, positionB,
                  positionC);
  if (work.viewFrame()) return f.failNoAnchor();
  std::int32_t hostType = 0, subtype = 0, temporary = 0;
  if (girtps(model, designated, hostType, subtype, temporary, f.status)) return f.failNoAnchor();
  if (isSurface(hostType) ? work.surface(hostType) : work.dimension()) return f.failNoAnchor();
  return f.done();
}

}  // namespace gdt
