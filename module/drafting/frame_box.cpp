// The frame box of a boxed frame, the last step of t3gmgdb: in 3D a dimension-type box from a
// point on the designated surface (or reference) one box length along its normal, in a drafting
// view a box on the base points of the view; its first leader without end symbol, and the ten
// parameters the box is made under.
#include <array>
#include <cmath>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/temporary_elements.hpp"
#include "drafting/frame_builder.hpp"
#include "drafting/parameters.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/drafting_parameters.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "host/skin_stacks.hpp"
#include "host/stubs.hpp"

namespace gdt::drafting::frame_builder {

namespace {

using frame::Frame;

constexpr std::int32_t kWorkingCopy = 2;   // gcwksc: a surface on the face of a solid
constexpr std::int32_t kReversed = -1;     // gcwksc's orientation of a reversed face
constexpr double kLimitShare = 0.75;       // of the box length: how far the outer line may go
constexpr std::int32_t kPlaneHolding = 0;  // t3gxpvp: a frame whose plane holds the direction
constexpr std::int32_t kFirstLeader = 1;
constexpr std::int32_t kNoEndSymbol = 0;
constexpr std::int32_t kUnshaded = 0;  // gicsha
// A record t3gxpvp reads its direction from, with room past the three values it uses.
constexpr std::size_t kRecordRoom = 10;

// The box annotation's creation: two supports, by two positions, at (1, 1).
constexpr std::int32_t kTwoSupports = 2;
constexpr std::int32_t kDimensionKind = 1;
constexpr std::int32_t kByPositions = 2;
constexpr std::array<double, 2> kBoxPosition = {1.0, 1.0};
constexpr std::int32_t kBasePointWord = 1;  // gycdb2: the word after each base point

using Box = std::array<double, 8>;
using Point2 = std::array<double, 2>;

// The three candidate lines of the attach point, across A's box.
enum class Line : std::uint8_t { Middle, Outer, Inner };

double distance(const Triple& a, const Triple& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// `p` moved `length` along `direction`.
Triple along(const Triple& p, double length, const double* direction) {
  return {p[0] + length * direction[0], p[1] + length * direction[1], p[2] + length * direction[2]};
}

class FrameBox {
 public:
  explicit FrameBox(Build& b) : b_(b), f_(b.f) {}
  int run();

 private:
  int measure();
  int attach(Line line, bool bare, Element& point);
  int coordinates(Element point, Triple& x);
  int drop(Element& point);
  int holdSupport(Element support, Element point);
  int surfacePoints(std::int32_t type);
  int referencePoints(bool& box);
  int viewPoints(bool& box);
  int ownFrame(const double* direction, const Triple& origin);
  int newPoint(const Triple& x, Element& point);
  int forceParameters();
  int putBackParameters();
  int make(Point2& leaderData);
  int endSymbol(const Point2& leaderData);

  Build& b_;
  Frame& f_;
  Element working_ = 0;  // K: the designated element, or a copy of a solid's face
  bool copy_ = false;
  bool flip_ = false;
  Box frame_{};
  Point2 half_{};  // h = (c1 - c2) / 2
  double length_ = 0.0;
  double side_ = 1.0;  // the sign of the first value
  Element g_ = 0, e_ = 0;
  Point2 positionA_{}, positionB_{}, positionC_{};
};

// A's box, h, L and the first value's side.
int FrameBox::measure() {
  if (gygenc(b_.model, b_.annotation, frame_.data(), f_.status)) return kFailed;
  half_ = {(frame_[0] - frame_[2]) / 2.0, (frame_[1] - frame_[3]) / 2.0};
  length_ = 2.0 * std::hypot(frame_[2] - frame_[0], frame_[3] - frame_[1]);
  side_ = b_.record.reals[0] >= 0.0 ? 1.0 : -1.0;
  return kGoOn;
}

// The point of the designated element nearest the candidate line, held unless it is that
// element itself; a support made for it is deleted.
int FrameBox::attach(Line line, bool bare, Element& point) {
  const double s = line == Line::Outer ? 1.0 : -1.0;
  const std::size_t from = line == Line::Inner ? 2 : 1, to = line == Line::Inner ? 3 : 4;
  const Point2 pick = {frame_[2 * (from - 1)] + s * half_[0],
                       frame_[2 * (from - 1) + 1] + s * half_[1]};
  const Point2 toward = {frame_[2 * (to - 1)] + s * half_[0],
                         frame_[2 * (to - 1) + 1] + s * half_[1]};
  Point2 point2d{}, knee{};
  std::int32_t kneeFlag = 0;
  Element support = 0;
  point = 0;
  const auto project = bare ? &t3gxpp1 : &t3gxppg;
  if (project(b_.model, pick.data(), toward.data(), b_.plane, b_.designated, point2d.data(),
              knee.data(), kneeFlag, point, support, f_.status))
    return kFailed;
  if (point != b_.designated) f_.holdTemporary(b_.model, point);
  return holdSupport(support, point);
}

// A support the projection handed out that the host marks temporary goes at once; one it found
// stays.
int FrameBox::holdSupport(Element support, Element point) {
  if (support == 0 || support == b_.designated || support == point || support == working_)
    return kGoOn;
  bool held = false;
  if (temporaries::holdIfTemporary(f_, b_.model, support, held)) return kFailed;
  return held ? f_.releaseTemporary(support) : kGoOn;
}

int FrameBox::coordinates(Element point, Triple& x) {
  std::int32_t n = 0;
  Values<kElementRecordMax> r;
  if (girmat(b_.model, point, n, r.data(), f_.status)) return kFailed;
  x = tripleAt(r, 1);
  return kGoOn;
}

// A point of the call erased now; the designated element is never one.
int FrameBox::drop(Element& point) {
  if (point == b_.designated) {
    point = 0;
    return kGoOn;
  }
  return f_.releaseTemporary(point);
}

// A new point element, held from the moment it exists.
int FrameBox::newPoint(const Triple& x, Element& point) {
  const bool failed = giwpt(b_.model, x.data(), point, f_.status) != kGoOn;
  f_.holdTemporary(b_.model, point);
  return failed ? kFailed : kGoOn;
}

// F: the frame of a plane that holds the direction, its origin at G.
int FrameBox::ownFrame(const double* direction, const Triple& origin) {
  std::array<double, kRecordRoom> record{};
  for (std::size_t i = 0; i < 3; ++i) record[i] = direction[i];
  const std::int32_t mode = kPlaneHolding;
  if (t3gxpvp(b_.model, record.data(), mode, b_.view.data(), f_.status)) return kFailed;
  for (std::size_t i = 0; i < 3; ++i) b_.view.values[3 * i] = origin[i];
  return kGoOn;
}

// G on the surface under the best attach point and E one box length along its normal: the
// outer line's point when it lies near the middle line's, else the inner line's, else the
// middle line's own.
int FrameBox::surfacePoints(std::int32_t type) {
  const double limit = kLimitShare * length_;
  Element p1 = 0, p2 = 0;
  Triple x1{}, x2{};
  if (attach(Line::Middle, false, p1) || coordinates(p1, x1) || attach(Line::Outer, false, p2) ||
      coordinates(p2, x2))
    return kFailed;
  bool apart = true;  // P1 is not the point chosen
  if (distance(x1, x2) > limit) {
    if ((p2 != p1 && drop(p2)) || attach(Line::Inner, false, p2) || coordinates(p2, x2))
      return kFailed;
    if (distance(x1, x2) > limit) {
      if (p2 != p1 && drop(p2)) return kFailed;
      p2 = p1;
      apart = false;
    }
  }
  if (apart && p1 != p2 && drop(p1)) return kFailed;

  std::array<double, 3> normal{};
  const bool missed = sksbpl(working_, p2, g_, normal.data(), f_.status) != kGoOn;
  if (g_ != b_.designated) f_.holdTemporary(b_.model, g_);
  if (missed) return kFailed;
  if (type == type::kFace || type == type::kSkin) {
    bool reversed = false;
    if (host::reversedInSkin(f_, b_.model, working_, type, reversed)) return kFailed;
    flip_ = flip_ || reversed;
  }
  if (flip_)
    for (double& x : normal) x = -x;
  if (p2 != g_ && drop(p2)) return kFailed;
  Triple xg{};
  if (coordinates(g_, xg) || newPoint(along(xg, side_ * length_, normal.data()), e_))
    return kFailed;
  return ownFrame(normal.data(), xg);
}

// G at the reference's point nearest the middle line's attach point, E along its direction; a
// reference that cannot say gives no box.
int FrameBox::referencePoints(bool& box) {
  Element p1 = 0;
  if (attach(Line::Middle, true, p1)) return kFailed;
  std::array<double, 8> w{};
  (void)t3gwnem(b_.model, b_.designated, p1, w.data(), f_.status);
  if (f_.status != 0) {
    f_.forgive();
    return drop(p1);
  }
  const Triple xg = {w[5], w[6], w[7]};
  if (ownFrame(&w[2], xg) || newPoint(xg, g_) || newPoint(along(xg, side_ * length_, &w[2]), e_) ||
      drop(p1))
    return kFailed;
  box = true;
  return kGoOn;
}

// The two base points and three positions of the view; a failure there gives no box. The
// points stay once the box is made: only the error exit deletes them.
int FrameBox::viewPoints(bool& box) {
  std::array<Element, 2>& points = b_.basePoints;
  const bool failed = t3gxpdb(b_.model, b_.designated, b_.second, b_.record.reals.data(),
                              b_.annotation, points.data(), positionA_.data(), positionB_.data(),
                              positionC_.data(), f_.status) != kGoOn;
  if (failed || f_.status != 0) {
    f_.forgive();
    return kGoOn;
  }
  for (Element& p : points) {
    f_.holdTemporary(b_.model, p);
    f_.handOverTemporary(p);
  }
  box = true;
  return kGoOn;
}

// The box's parameters in the order they are forced, and put back in another.
int FrameBox::forceParameters() {
  ParameterBracket& p = b_.box;
  std::int32_t& st = f_.status;
  return p.force(param::kUmobas, 1, 2, st) || p.force(param::kUftole, 1, 1, st) ||
         p.force(param::kUparti, 1, 1, st) || p.force(param::kUvisua, 1, 4, st) ||
         p.force(param::kUfraco, 1, 1, st) || p.force(param::kSoulib, 1, 1, st) ||
         p.forceAlways(param::kSlonlc2, 1, 0.001, st) ||
         p.forceAlways(param::kSdepas, {0.0, 0.0}, st) || p.force(param::kSnmsd2, 1, 0, st) ||
         p.force(param::kSappli, 1, 1, st);
}

int FrameBox::putBackParameters() {
  ParameterBracket& p = b_.box;
  std::int32_t& st = f_.status;
  return p.putBack(param::kSappli, st) || p.putBack(param::kSnmsd2, st) ||
         p.putBack(param::kUvisua, st) || p.putBack(param::kSoulib, st) ||
         p.putBack(param::kSlonlc2, st) || p.putBack(param::kSdepas, st) ||
         p.putBack(param::kUmobas, st) || p.putBack(param::kUparti, st) ||
         p.putBack(param::kUftole, st) || p.putBack(param::kUfraco, st);
}

// The box as the next entry of the list: in 3D on G and E in F, which then go with the copy; in
// a drafting view on the base points, linked from the last compartment text.
int FrameBox::make(Point2& leaderData) {
  Element& made = b_.elements[b_.count];
  made = 0;
  const std::int32_t count = kTwoSupports, kind = kDimensionKind, flag = kByPositions;
  const double placement = 0.0;
  bool failed = false;
  if (b_.threeD()) {
    const std::array<Element, 2> supports = {g_, e_};
    const std::int32_t orientation = 0, lineFlag = 0;
    const Triple none{};
    failed = gycco3(b_.model, count, supports.data(), kind, flag, kBoxPosition.data(), placement,
                    supports.data(), orientation, b_.view.data(), lineFlag, none.data(),
                    none.data(), made, f_.status) != kGoOn;
  } else {
    const std::array<Element, 2>& p = b_.basePoints;
    const std::int32_t none = 0, word = kBasePointWord;
    const double value = 0.0;
    failed =
        gycdb2(b_.model, count, none, none, value, flag, kBoxPosition.data(), placement, p[0], p[0],
               word, p[1], word, positionA_.data(), positionB_.data(), made, f_.status) != kGoOn;
  }
  if (made != 0) ++b_.count;
  if (failed) return kFailed;
  if (b_.threeD()) {
    leaderData = {0.0, 0.0};
    return drop(g_) || drop(e_) || (copy_ && drop(working_));
  }
  leaderData = positionC_;
  const std::int32_t mode = kUnshaded;
  LinkId link = 0;
  return gicsha(b_.model, b_.basePoints[0], mode, f_.status) ||
         gicsha(b_.model, b_.basePoints[1], mode, f_.status) ||
         gmlecr(b_.model, b_.elements[b_.count - 2], rel::kLinkNextFrame, made, link, f_.status);
}

// Leader 1 of the box without end symbol, its data and sizes as they were.
int FrameBox::endSymbol(const Point2& leaderData) {
  const Element box = b_.elements[b_.count - 1];
  const std::int32_t leader = kFirstLeader, symbol = kNoEndSymbol;
  std::int32_t was = 0, w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
  double a = 0.0, b = 0.0;
  std::array<double, 4> data{};
  const double scale = 1.0;
  if (gygayi(b_.model, box, leader, was, a, b, w1, w2, data.data(), w3, w4, w5, f_.status) ||
      gymayn(b_.model, box, leaderData.data(), symbol, b, a, scale, f_.status))
    return b_.passed();
  return kGoOn;
}

int FrameBox::run() {
  bool box = false;
  if (b_.threeD()) {
    working_ = b_.designated;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(b_.model, b_.designated, type, subtype, temporary, f_.status)) return kFailed;
    if (type == type::kSolidFace) {
      const std::int32_t mode = kWorkingCopy;
      std::int32_t orientation = 0, word = 0;
      working_ = 0;
      const bool failed =
          gcwksc(b_.model, b_.designated, mode, working_, orientation, word, f_.status) != kGoOn;
      f_.holdTemporary(b_.model, working_);
      if (failed) return kFailed;
      copy_ = true;
      flip_ = orientation == kReversed;
      type = type::kSurface;
    }
    const bool surface = type == type::kPlane || type == type::kSurface || type == type::kFace ||
                         type == type::kSkin;
    if (surface || type == type::kReference) {
      if (measure()) return kFailed;
      if (surface) {
        if (surfacePoints(type)) return kFailed;
        box = true;
      } else if (referencePoints(box)) {
        return kFailed;
      }
    }
  } else if (viewPoints(box)) {
    return kFailed;
  }
  if (!box) return kGoOn;
  Point2 leaderData{};
  if (forceParameters() || make(leaderData) || endSymbol(leaderData)) return kFailed;
  return putBackParameters();
}

}  // namespace

int frameBox(Build& b) { return FrameBox(b).run(); }

}  // namespace gdt::drafting::frame_builder
