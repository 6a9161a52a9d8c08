// Placement readers: the anchor of an annotation in 3D or in its view (gt3rpg, gt3rp1), the
// anchor and a second point of a tolerance's main annotation (gt3rpt), the chosen dimension end
// of a type-4 tolerance (gt3rsht), the zone description (gt3rct, gt3qct) and the host's proximity
// answer (gt3rpix). They read only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/classification.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/axis_mode.hpp"
#include "host/frame_split.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using geometry::FrameParts;

using Point2 = std::array<double, 2>;

constexpr std::int32_t kViewOfElement = 1;  // gytudb: the view that carries the element
constexpr std::int32_t kFirstLeader = 1;    // gygayi: the leader read
constexpr std::int32_t kReadMode = 1;       // gygalg, gygadk: the one mode they are asked in
constexpr std::int32_t kPlanar = 2, kSpatial = 3;
constexpr std::int32_t kMainSubtype = 1;      // host subtype of a main annotation
constexpr std::int32_t kOnDimension = 3;      // AnnotationKind of one anchored on a dimension
constexpr std::int32_t kBoxCorners = 4;       // gygenc: c1 to c4
constexpr std::int32_t kCentreOfCorners = 1;  // ynlgoo's mode
constexpr Point2 kFallbackAnchor{10.0, 0.0};  // where the host gives no anchor

// The dimension points p1 to p6 of gyrpdi, two values each.
struct DimensionPoints {
  std::array<std::int32_t, 3> words{};
  std::array<double, 12> values{};

  [[nodiscard]] Point2 p(std::size_t k) const { return {values[2 * k - 2], values[2 * k - 1]}; }
};

[[nodiscard]] double squaredDistance(const Point2& a, const Point2& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// The 3D image origin + x U + y V of a view point.
void toModel(const FrameParts& view, const Point2& xy, double* out) {
  for (std::size_t i = 0; i < view.origin.size(); ++i)
    out[i] = view.origin[i] + xy[0] * view.u()[i] + xy[1] * view.v()[i];
}

// The ViewAxisFrame of the view that carries `e`, split. With `unitAxes` the split's 4722 is
// forgiven and the axes made unit; without, it is a failure like any other.
int viewOf(Frame& f, const Model& model, Element e, bool unitAxes, FrameParts& view) {
  ViewAxisFrame frame;
  std::int32_t word1 = 0, word2 = 0;
  const std::int32_t mode = kViewOfElement;
  if (gytudb(model, e, mode, word1, word2, frame.data(), f.status)) return kFailed;
  if (unitAxes) return geometry::splitFrame(f, frame.data(), view);
  return ynqpcm(frame.data(), view.origin.data(), view.axes.data(), f.status);
}

// ---- gt3rpg, gt3rp1 ----

// The 2D anchor of an annotation of another subtype than 1 anchored on a dimension: from the
// point c the host derives from its box, along c - p3 as far as p2 lies from p3.
int dimensionAnchor(Frame& f, const Model& model, Element annotation, Point2& anchor) {
  std::array<double, 2 * kBoxCorners> box{};
  if (gygenc(model, annotation, box.data(), f.status)) return kFailed;
  const std::int32_t n = kPlanar, corners = kBoxCorners, mode = kCentreOfCorners;
  std::int32_t work = 0;
  Point2 c{};
  if (ynlgoo(n, corners, mode, work, box.data(), c.data(), f.status)) return kFailed;
  DimensionPoints d;
  if (gyrpdi(model, annotation, d.words.data(), d.values.data(), f.status)) return kFailed;
  const Point2 p2 = d.p(2), p3 = d.p(3);
  Point2 along{c[0] - p3[0], c[1] - p3[1]};
  double length = 0.0;
  if (ynvuvv(n, along.data(), along.data(), length, f.status)) return kFailed;
  const double reach = std::sqrt(squaredDistance(p3, p2));
  anchor = {p3[0] + reach * along[0], p3[1] + reach * along[1]};
  return kGoOn;
}

// gt3rpg and gt3rp1: the anchor of an annotation, in 3D (inView false) or in its view. When the
// host's anchor service refuses, the anchor is (10, 0) and the call ends with 18105 once the
// point is written.
int anchorOf(Spec s, bool inView, const Model& model, Element annotation, double* point,
             std::int32_t& err) {
  Frame f(s, err);
  std::fill_n(point, inView ? kPlanar : kSpatial, 0.0);
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, annotation, type, subtype, temporary, f.status)) return f.fail();
  FrameParts view;
  if (!inView && viewOf(f, model, annotation, false, view)) return f.fail();

  Point2 anchor{};
  bool refused = false;
  if (subtype == kMainSubtype) {
    if (gyrptx(model, annotation, anchor.data(), f.status)) return f.fail();
  } else {
    std::int32_t hostType = 0, hostSubtype = 0, presentation = 0, kind = 0;
    std::array<std::int32_t, 3> w{};
    if (gyratp(model, annotation, hostType, hostSubtype, presentation, kind, w[0], w[1], w[2],
               f.status))
      return f.fail();
    if (kind == kOnDimension) {
      if (dimensionAnchor(f, model, annotation, anchor)) return f.fail();
    } else {
      std::int32_t internal = 0;
      if (giucnv(annotation, internal, w[0], w[1], w[2], f.status)) return f.fail();
      Point2 at{}, direction{};
      double length = 0.0;
      std::int32_t work = 0;
      // Only the error word tells, not the result: a refusal is forgotten and the fallback
      // taken.
      (void)tcvapi(internal, at.data(), direction.data(), length, work, w[0], w[1], w[2], f.status);
      refused = f.status != 0;
      if (refused) {
        f.forgive();
        anchor = kFallbackAnchor;
      } else {
        anchor = {at[0] + length * direction[0], at[1] + length * direction[1]};
      }
    }
  }
  if (inView) {
    std::copy(anchor.begin(), anchor.end(), point);
  } else {
    toModel(view, anchor, point);
  }
  if (refused) return f.raise(code::kNoAnchor);
  return f.done();
}

// ---- gt3rsht ----

constexpr std::int32_t kEndSubtype7 = 7, kEndSubtype8 = 8;
constexpr std::int32_t kEndReals = 3;  // the value, then real 3 the offset of the dimension

enum class EndRule : std::uint8_t { Plain, Marked };  // rule 0; rules 11 and 12

// The rule the set that owns `owner` carries: 11 or 12 by its MarkCode, else 0.
int ruleOf(Frame& f, const Model& model, Element owner, EndRule& rule) {
  rule = EndRule::Plain;
  Element set = 0;
  if (gmares(model, owner, set, f.status)) return kFailed;
  if (set == 0) return kGoOn;
  for (const std::int32_t mark : {rel::kMarkDistanceRule11, rel::kMarkDistanceRule12}) {
    std::int32_t flag = 0;
    if (t3grmk(model, set, mark, flag, f.status)) return kFailed;
    if (flag != 0) {
      rule = EndRule::Marked;
      return kGoOn;
    }
  }
  return kGoOn;
}

// The drafting element whose dimension end is chosen, E, and under rule 0 the main annotation M:
// the last of the tolerance's drafting elements under rules 11 and 12; under rule 0 the one
// before the last, or the last when that one is a main annotation. E stays 0 when the tolerance
// has no such element. The list is freed.
int endElements(Frame& f, const Model& model, Element tolerance, EndRule rule, Element& e,
                Element& main) {
  e = main = 0;
  Handle list = 0;
  std::int32_t n = 0;
  if (records::heldList(f, list, [&] { return gt3rg2(model, tolerance, list, n, f.status); }))
    return kFailed;
  Items<Element> ids(list);
  std::int32_t count = 0;
  if (ids.receive(f.status, count)) return kFailed;
  n = std::min(n, count);
  if (rule == EndRule::Marked && n >= 1) {
    if (ids.read(n, e, f.status)) return kFailed;
  } else if (rule == EndRule::Plain && n >= 2) {
    const std::int32_t first = 1, beforeLast = n - 1;
    if (ids.read(first, main, f.status) || ids.read(beforeLast, e, f.status)) return kFailed;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, e, type, subtype, temporary, f.status)) return kFailed;
    if (subtype == kMainSubtype && ids.read(n, e, f.status)) return kFailed;
  }
  return f.release(list);
}

// ---- gt3rct, gt3qct ----

constexpr std::int32_t kAxesMode = 1, kZonesMode = 2;
constexpr std::int32_t kMostZones = 2;      // the room kept for the projected zones
constexpr std::int32_t kValuesPerZone = 8;  // two slots, s G, Q
constexpr std::int32_t kLineValues = 8;     // girmat: a line record
constexpr std::int32_t kNoWord = 0;         // gcwksb, gt3xbm

// What gt3rct computes; gt3qct hands on only the counts.
struct ZoneDescription {
  std::int32_t found = 0, count = 0, realCount = 0;
  std::array<Element, kMostZones> elements{};
  std::array<double, kMostZones * kValuesPerZone> reals{};
};

// The frame of the annotation plane element, split with unit axes: a solid face's through
// gcwksb, any other element's record, which must be a frame.
int planeFrame(Frame& f, const Model& model, Element plane, FrameParts& parts) {
  std::int32_t type = 0;
  ViewAxisFrame frame;
  bool isFrame = false;
  if (geometry::readPlaneFrame(f, model, plane, type, frame, isFrame)) return kFailed;
  if (!isFrame) {
    (void)f.raise(code::kInternal);  // the caller's f.fail() gives this exit
    return kFailed;
  }
  return geometry::splitFrame(f, frame.data(), parts);
}

// Mode 1: whether the zone has a direction, and the axes of the main annotation's plane.
int planeAxes(Frame& f, const Model& model, Element tolerance, ZoneDescription& z) {
  records::WholeRecord r;
  if (r.read(model, tolerance, f.status)) return kFailed;
  Classification c;
  if (r.type == kTypeForm && (r.subtype == 1 || r.subtype == 3) &&
      records::classify(f, model, r.owner, c))
    return kFailed;
  std::int32_t directed = 0;
  if (gt3qzp(r.type, r.subtype, r.nInt, records::switchInteger(r), c.featureClass, directed,
             f.status))
    return kFailed;
  z.found = directed;
  if (directed != 1) return kGoOn;
  Element main = 0;
  if (gt3rg1(model, tolerance, main, f.status)) return kFailed;
  if (main == 0) return kGoOn;
  const std::int32_t cls = rel::kLinkPlain, start = 0, one = 1;
  Element plane = 0;
  LinkId link = 0;
  if (t3grcsa(model, main, cls, start, one, &plane, &link, f.status)) return kFailed;
  if (plane == 0) return kGoOn;
  FrameParts parts;
  if (planeFrame(f, model, plane, parts)) return kFailed;
  z.count = 1;
  z.elements[0] = plane;
  z.realCount = static_cast<std::int32_t>(parts.axes.size());
  std::copy(parts.axes.begin(), parts.axes.end(), z.reals.begin());
  return kGoOn;
}

[[nodiscard]] Triple plus(const Triple& p, double k, const Triple& d) {
  return {p[0] + k * d[0], p[1] + k * d[1], p[2] + k * d[2]};
}

// Mode 2: the projected zones, each as its two slots (the larger first: how far the ends of its
// second element reach along the scaled zone direction s G from Q), s G and Q. More zones than
// the room kept are refused with 18100.
int projectedZones(Frame& f, const Model& model, Element tolerance, ZoneDescription& z) {
  std::int32_t found = 0, n = 0, graphicsCount = 0;
  std::array<Element, kMostZones> zones{}, lines{};
  Handle graphics = 0;
  if (records::heldList(f, graphics, [&] {
        return t3grptz(model, tolerance, found, zones.data(), lines.data(), n, graphics,
                       graphicsCount, f.status);
      }))
    return kFailed;
  if (f.release(graphics)) return kFailed;
  z.found = found;
  if (found != 1) return kGoOn;
  if (n < 0 || n > kMostZones) {
    (void)f.raise(code::kInternal);  // the caller's f.fail() gives this exit
    return kFailed;
  }
  const std::int32_t three = kSpatial;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    FeatureRecord g;
    std::int32_t kind = 0, subKind = 0, word = 0, factor = 0;
    const std::int32_t word1 = kNoWord, word2 = kNoWord;
    const double none = 0.0;
    if (gt3xbm(model, zones[i], word1, word2, none, g.data(), kind, subKind, word, factor,
               f.status))
      return kFailed;
    const double s = factor == 0 ? 1.0 : static_cast<double>(factor);
    const Triple sg{s * g.value(1), s * g.value(2), s * g.value(3)};
    const Triple q = tripleAt(g, 5);
    LineRecord line;
    Values<kElementRecordMax> record;
    std::int32_t count = 0;
    if (girmat(model, lines[i], count, record.data(), f.status)) return kFailed;
    if (count != kLineValues) {
      (void)f.raise(code::kInternal);
      return kFailed;
    }
    std::copy_n(record.data(), LineRecord::kCount, line.values.begin());
    const std::array<double, 2> at{line.start(), line.end()};
    std::array<double, 2> slot{};
    for (std::size_t k = 0; k < slot.size(); ++k) {
      const Triple end = plus(line.point(), at[k], line.direction());
      const Triple fromQ{end[0] - q[0], end[1] - q[1], end[2] - q[2]};
      if (ynvpvv(three, fromQ.data(), sg.data(), slot[k], f.status)) return kFailed;
    }
    if (slot[0] < slot[1]) std::swap(slot[0], slot[1]);
    double* out = z.reals.data() + i * kValuesPerZone;
    std::copy(slot.begin(), slot.end(), out);
    std::copy(sg.begin(), sg.end(), out + 2);
    std::copy(q.begin(), q.end(), out + 5);
    z.elements[i] = zones[i];
  }
  z.count = n;
  z.realCount = n * kValuesPerZone;
  return kGoOn;
}

// gt3rct and gt3qct: the zone description of tolerance S in mode 1 or 2 (any other mode gives
// nothing), written to the arrays given (none for gt3qct) once it is complete.
int zoneDescription(Spec s, const Model& model, Element tolerance, std::int32_t mode,
                    std::int32_t& found, std::int32_t& count, std::int32_t* elements,
                    std::int32_t& zero1, std::int32_t& realCount, double* reals,
                    std::int32_t& zero2, std::int32_t& err) {
  Frame f(s, err);
  found = count = realCount = zero1 = zero2 = 0;
  ZoneDescription z;
  if (mode == kAxesMode && planeAxes(f, model, tolerance, z)) return f.fail();
  if (mode == kZonesMode && projectedZones(f, model, tolerance, z)) return f.fail();
  found = z.found;
  count = z.count;
  realCount = z.realCount;
  if (elements) std::copy_n(z.elements.begin(), count, elements);
  if (reals) std::copy_n(z.reals.begin(), realCount, reals);
  return f.done();
}

}  // namespace

// The anchor of an annotation in 3D: its view point carried by its view's frame.
int gt3rpg(const std::int32_t& model, const std::int32_t& annotation, double* point,
           std::int32_t& err) {
  return anchorOf(spec("gt3rpg"), false, model, annotation, point, err);
}

// The anchor of an annotation in its view's coordinates.
int gt3rp1(const std::int32_t& model, const std::int32_t& annotation, double* point,
           std::int32_t& err) {
  return anchorOf(spec("gt3rp1"), true, model, annotation, point, err);
}

// The 3D anchor of tolerance S's main annotation (positions 1 to 3) and a second point (4 to 6):
// the annotation's 2D direction carried by its view's frame, origin included; 0 for a main
// annotation of subtype 1. The readers' codes pass; a failed view read becomes 18100.
int gt3rpt(const std::int32_t& model, const std::int32_t& tolerance, double* position,
           std::int32_t& err) {
  Frame f(spec("gt3rpt"), err);
  constexpr std::int32_t kPositions = 2 * kSpatial;
  std::fill_n(position, kPositions, 0.0);
  Element main = 0;
  if (gt3rg1(model, tolerance, main, f.status)) return f.fail();
  std::array<double, kPositions> out{};
  if (gt3rpg(model, main, out.data(), f.status)) return f.fail();
  f.status = 0;  // 18105 when the host went on with the fallback anchor
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, main, type, subtype, temporary, f.status)) return f.fail();
  if (subtype != kMainSubtype) {
    const std::int32_t mode = kReadMode;
    std::int32_t word = 0, work = 0, word1 = 0, word2 = 0, word3 = 0;
    Point2 direction{};
    if (gygadk(model, main, mode, word, work, word1, word2, word3, direction.data(), f.status))
      return f.raise(code::kInternal);
    FrameParts view;
    if (viewOf(f, model, main, false, view)) return f.raise(code::kInternal);
    toModel(view, direction, out.data() + kSpatial);
  }
  std::copy(out.begin(), out.end(), position);
  return f.done();
}

// Whether tolerance S, of type 4 and subtype 7 or 8 with three reals, has a dimension end
// (applies 1): the value |real 1|, the distance of the end from the dimension, and the end point
// of the dimension line of its drafting element chosen by the rule of its set, in 3D. Every other
// tolerance gives applies 0 and zeros. The drafting elements are read on the model axes when a
// local axis system is active, and the local system is current again on every exit.
int gt3rsht(const std::int32_t& model, const std::int32_t& tolerance, std::int32_t& applies,
            double& value, double& distance, double* point, std::int32_t& err) {
  Frame f(spec("gt3rsht"), err);
  applies = 0;
  value = 0.0;
  distance = 0.0;
  std::fill_n(point, kSpatial, 0.0);
  records::WholeRecord r;
  if (r.read(model, tolerance, f.status)) return f.fail();
  if (r.type != kTypeLocation || (r.subtype != kEndSubtype7 && r.subtype != kEndSubtype8) ||
      r.nReal < kEndReals)
    return f.done();
  const double v = std::abs(r.reals[0]);
  const double offset = std::abs(r.reals[2]);
  EndRule rule = EndRule::Plain;
  if (ruleOf(f, model, r.owner, rule)) return f.fail();
  const double d = rule == EndRule::Marked ? std::abs(offset + v / 2) : std::abs(offset - v / 2);
  Element e = 0, main = 0;
  if (endElements(f, model, tolerance, rule, e, main)) return f.fail();
  if (e == 0) return f.raise(code::kInternal);

  std::int32_t environment = 0, local = 0;
  if (girenv(model, environment, local, f.status)) return f.fail();
  if (local != 0) {
    f.holdRestore(host::axisModeRestore(model, host::kLocalAxes));
    if (gicaxm(model, host::kModelAxes, f.status)) return f.fail();
  }
  FrameParts view;
  if (viewOf(f, model, e, true, view)) return f.fail();
  DimensionPoints dim;
  if (gyrpdi(model, e, dim.words.data(), dim.values.data(), f.status)) return f.fail();
  double t1 = 0.0, t = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(model, t1, t, t3, t4, t5, f.status)) return f.fail();
  const Point2 p1 = dim.p(1);
  bool atFirst = false;
  if (rule == EndRule::Marked) {
    std::int32_t symbol = 0, word1 = 0, word2 = 0, word3 = 0, word4 = 0, word5 = 0;
    double size1 = 0.0, size2 = 0.0;
    std::array<double, 4> data{};  // the start point, then the end point
    const std::int32_t leader = kFirstLeader;
    if (gygayi(model, e, leader, symbol, size1, size2, word1, word2, data.data(), word3, word4,
               word5, f.status))
      return f.fail();
    const bool near = squaredDistance({data[2], data[3]}, p1) < t * t;
    atFirst = near == (symbol != 0);
  } else {
    const std::int32_t mode = kReadMode;
    std::array<std::int32_t, 5> w{};
    std::array<double, 4> alignment{};  // the alignment point a, then b
    if (gygalg(model, main, mode, w[0], w[1], w[2], w[3], w[4], alignment.data(), f.status))
      return f.fail();
    const bool near = squaredDistance({alignment[0], alignment[1]}, p1) < t * t;
    const bool wide = v / 2 < offset;
    atFirst = near == wide;
  }
  std::array<double, kSpatial> end{};
  toModel(view, atFirst ? p1 : dim.p(2), end.data());
  applies = 1;
  value = v;
  distance = d;
  std::copy(end.begin(), end.end(), point);
  return f.done();
}

// The zone description of tolerance S: mode 1 whether its zone has a direction (found 1) and the
// plane element of its main annotation (count 1) with that plane's unit axes U then V (6 reals);
// mode 2 the projected zones (at most two), each its zone element and 8 reals.
int gt3rct(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& mode,
           std::int32_t& found, std::int32_t& count, std::int32_t* elements, std::int32_t& zero1,
           std::int32_t&, std::int32_t& realCount, double* reals, std::int32_t& zero2,
           std::int32_t&, std::int32_t& err) {
  return zoneDescription(spec("gt3rct"), model, tolerance, mode, found, count, elements, zero1,
                         realCount, reals, zero2, err);
}

// The counts of gt3rct for the same tolerance and mode, without the arrays.
int gt3qct(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& mode,
           std::int32_t& found, std::int32_t& count, std::int32_t& zero1, std::int32_t& realCount,
           std::int32_t& zero2, std::int32_t& err) {
  return zoneDescription(spec("gt3qct"), model, tolerance, mode, found, count, nullptr, zero1,
                         realCount, nullptr, zero2, err);
}

// The host's proximity answer for an element, unchanged (0 when it gives none).
int gt3rpix(const std::int32_t& model, const std::int32_t& element, std::int32_t& answer,
            std::int32_t& err) {
  Frame f(spec("gt3rpix"), err);
  answer = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t given = 0;
  if (girprox(model, element, given, f.status)) return f.fail();
  answer = given;
  return f.done();
}

}  // namespace gdt
