// Tolerance state queries: whether the model holds tolerancing data (gt3qfd), whether a
// tolerance is a type-4 record of a long zone (gt3qtld), whether its second drafting element is
// a dimension annotation (t3gqfsr), the text size factor of a set (gt3qfz), whether a
// tolerancing element must be updated (gt3qtf), whether an element's components are valid
// features (gt3qfc).
#include <array>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

}  // namespace

// Whether the model holds the application pool "TOLERANC" (no pool at all: not found). The
// pool list is the host's and is freed here.
int gt3qfd(const std::int32_t& model, std::int32_t& found, std::int32_t& err) {
  Frame f(spec("gt3qfd"), err);
  found = 0;
  std::int32_t count = 0;
  Handle list = 0;
  if (records::heldList(f, list, [&] { return gmupps(model, count, list, f.status); })) {
    if (f.status != host_code::kUnknownPool) return f.pass();
    f.forgive();
    return f.done();
  }
  Items<Chars8> names(list);
  if (names.receive(f.status)) return f.fail();
  bool tolerancing = false;
  for (std::int32_t i = 1; i <= count && !tolerancing; ++i) {
    Chars8 name{};
    if (names.read(i, name, f.status)) return f.fail();
    tolerancing = samePadded(TextIn{name.data(), 8}, TextIn{frame::kPoolTolerance});
  }
  if (f.release(list)) return f.fail();
  found = tolerancing ? 1 : 0;
  return f.done();
}

// 1 for a type-4 record of subtype 7 or 8 with more than 2 reals and fewer than 4 integers.
int gt3qtld(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& flag,
            std::int32_t& err) {
  Frame f(spec("gt3qtld"), err);
  flag = 0;
  records::WholeRecord r;
  if (r.read(model, satellite, f.status)) return f.fail();
  flag = r.type == 4 && (r.subtype == 7 || r.subtype == 8) && r.nReal > 2 && r.nInt < 4 ? 1 : 0;
  return f.done();
}

namespace {

constexpr std::int32_t kStatusFind = 0;    // t3grstp: find the status element, make none
constexpr std::int32_t kComponentKey = 1;  // gt3rcs: the components of an element
constexpr std::int32_t kPercent = 100;

// Whether `e` carries mark n.
int marked(Frame& f, const Model& model, Element e, std::int32_t n, bool& set) {
  std::int32_t flag = 0;
  if (t3grmk(model, e, n, flag, f.status)) return kFailed;
  set = flag != 0;
  return kGoOn;
}

}  // namespace

// 1 when the second drafting element of tolerance S carries data record 94.
int t3gqfsr(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& flag,
            std::int32_t& err) {
  Frame f(spec("t3gqfsr"), err);
  flag = 0;
  if (f.selectPool()) return f.fail();
  Handle drafting = 0;
  std::int32_t n = 0;
  const bool failed = gt3rg2(model, satellite, drafting, n, f.status) != kGoOn;
  f.holdStack(drafting);  // gt3rg2 hands its list over on both exits
  if (failed) return f.fail();
  std::int32_t defined = 0;
  if (n > 1) {
    Items<Element> ids(drafting);
    Element second = 0;
    if (ids.receive(f.status) || ids.read(2, second, f.status)) return f.fail();
    std::int32_t nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    if (gmdrdl(model, second, rel::kRecordDimension, defined, nInt, nR4, nR8, nText, f.status))
      return f.fail();
  }
  if (f.release(drafting)) return f.fail();
  flag = defined;
  return f.done();
}

// The text size factor of the set that owns an element: its text style's percentage as a
// fraction (80 gives 0.8); 1.0 without set, status element or a percentage above 0.
int gt3qfz(const std::int32_t& model, const std::int32_t& element, double& factor,
           std::int32_t& err) {
  Frame f(spec("gt3qfz"), err);
  factor = 1.0;
  if (f.selectPool()) return f.fail();
  Element set = 0, status = 0;
  if (gt3qpe(model, element, set, f.status)) return f.fail();
  if (set == 0) return f.done();
  const std::int32_t find = kStatusFind;
  if (t3grstp(model, set, find, status, f.status)) return f.fail();
  if (status == 0) return f.done();
  Text8 font;
  std::array<std::int32_t, 3> style{};
  std::int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0;
  if (t3grtsi(model, status, font, style.data(), w1, w2, w3, w4, f.status)) return f.fail();
  if (style[2] > 0) factor = static_cast<double>(style[2]) / kPercent;
  return f.done();
}

// 1 when tolerancing element E must be updated: not a TTR1..TTR3, no projected zone, main mark
// 0, and a keyed value under the blank key, or no reuse mark, or counters showing other records
// than size tolerances, or a size tolerance without reuse mark.
int gt3qtf(const std::int32_t& model, const std::int32_t& element, std::int32_t& mustUpdate,
           std::int32_t& err) {
  Frame f(spec("gt3qtf"), err);
  mustUpdate = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  if (subtype == kind::kTtr1 || subtype == kind::kTtr2 || subtype == kind::kTtr3) return f.done();
  std::int32_t zone = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  if (gmdrdl(model, element, rel::kRecordZonePart, zone, nInt, nR4, nR8, nText, f.status))
    return f.fail();
  if (zone != 0) return f.done();
  std::int32_t mainMark = 0;
  if (gt3rmk(model, element, mainMark, f.status)) return f.fail();
  if (mainMark != 0) return f.done();
  std::int32_t keyed = 0;
  if (gt3rtp(model, element, "        ", keyed, f.status)) return f.fail();
  const auto update = [&] {
    mustUpdate = 1;
    return f.done();
  };
  if (keyed != 0) return update();
  bool bt = false, at = false;
  if (marked(f, model, element, rel::kMarkReusableBt, bt)) return f.fail();
  if (!bt && marked(f, model, element, rel::kMarkReusableAt, at)) return f.fail();
  if (!bt && !at) return update();
  std::int32_t classWord = 0, word = 0;
  std::array<std::int32_t, 7> counts{};
  if (t3grad1(model, element, classWord, word, counts.data(), f.status)) return f.fail();
  if (counts[0] == 0) return f.done();
  if (counts[0] != counts[3] || counts[3] < 1) return update();
  // The first counts(3) size tolerances, found by walking the satellites; a failure of the walk
  // passes unchanged.
  std::int32_t seen = 0;
  for (Element app = 0; seen < counts[3];) {
    records::SatelliteHeader h;
    if (records::nextApplication(model, element, app, h, f.status)) return f.pass();
    if (app == 0) break;
    if (!records::isToleranceSatellite(h) || recordTypeOf(h.number) != 3) continue;
    ++seen;
    bool sBt = false, sAt = false;
    if (marked(f, model, app, rel::kMarkReusableBt, sBt)) return f.fail();
    if (!sBt && marked(f, model, app, rel::kMarkReusableAt, sAt)) return f.fail();
    if (!sBt && !sAt) return update();
  }
  return f.done();
}

namespace {

// Whether every element of component C's PointedSet is a valid feature.
int pointedValid(Frame& f, const Model& model, Element c, bool& valid) {
  valid = true;
  std::int32_t n = 0;
  Handle pointed = 0;
  Items<Element> ids(pointed);
  if (records::pointedSet(f, model, c, pointed, n, ids)) return kFailed;
  for (std::int32_t i = 1; i <= n && valid; ++i) {
    Element d = 0;
    if (ids.read(i, d, f.status)) return kFailed;
    if (d == 0) continue;
    std::int32_t t = 0, subtype = 0, temporary = 0;
    if (girtps(model, d, t, subtype, temporary, f.status)) return kFailed;
    if (type::isCurve(t)) {
      std::int32_t closed = 0;
      if (t3gqcvc(model, d, closed, f.status)) {
        f.forgive();  // counts as not closed
        closed = 0;
      }
      if (closed != 0) continue;
    }
    // Points, lines, curves and planes, and the curve types 20 to 23.
    if ((t >= type::kPoint && t <= type::kPlane) || (t >= type::kCurve20 && t < type::kCurve24)) {
      std::int32_t edge = 0, e1 = 0, e2 = 0;
      if (t3gqedg(model, d, edge, e1, e2, f.status)) return kFailed;
      valid = edge != 0;
    } else if (t == type::kReference) {
      std::int32_t thread = 0, reference = 0, defined = 0;
      double value = 0;
      if (t3grthv(model, d, thread, reference, defined, value, f.status)) return kFailed;
      valid = thread != 0;
    }
  }
  return f.release(pointed);
}

}  // namespace

// 1 when every component of an element (the element itself when it has no component list) is
// a valid feature: a surface association of class 2 holding only datum, size and free-text
// records, and geometry that is a closed curve, a tolerable edge or a thread.
int gt3qfc(const std::int32_t& model, const std::int32_t& element, std::int32_t& valid,
           std::int32_t& err) {
  Frame f(spec("gt3qfc"), err);
  valid = 0;
  if (f.selectPool()) return f.fail();
  const std::int32_t key = kComponentKey;
  std::int32_t n = 0;
  Handle list = 0;
  if (records::heldList(f, list, [&] { return gt3rcs(model, element, key, n, list, f.status); }))
    return f.fail();
  Items<Element> components(list);
  if (list == 0) {
    if (records::newStack(f, components)) return f.fail();
    if (components.push(element, n, f.status)) return f.fail();
  } else if (components.receive(f.status)) {
    return f.fail();
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    Element c = 0;
    if (components.read(i, c, f.status)) return f.fail();
    std::int32_t association = 0;
    if (gt3xsa(model, c, association, f.status)) return f.fail();
    if (association != 0) {
      std::int32_t classWord = 0, word = 0;
      std::array<std::int32_t, 7> counts{};
      if (t3grad1(model, c, classWord, word, counts.data(), f.status)) return f.fail();
      const bool plain =
          (classWord == 2 || classWord == -2) && counts[1] + counts[3] + counts[5] == counts[0];
      if (!plain) return f.done();
    }
    bool pointed = false;
    if (pointedValid(f, model, c, pointed)) return f.fail();
    if (!pointed) return f.done();
  }
  valid = 1;
  return f.done();
}

namespace {

constexpr std::int32_t kAxisKind = 3;           // gt3xeg: an element with an axis
constexpr std::int32_t kZonePlaneRelation = 5;  // asrcbeg: the axis stands on the plane
constexpr std::int32_t kPlaneLink = 0;          // main annotation -> its annotation plane

// The kind and geometry gt3xeg gives an element.
struct AxisGeometry {
  std::int32_t kind = 0;
  std::array<std::int32_t, 3> words{};
  std::array<double, 3> g1{}, g2{}, g3{};
};
int axisGeometry(Frame& f, const Model& model, Element e, AxisGeometry& g) {
  return gt3xeg(model, e, g.kind, g.words[0], g.words[1], g.words[2], g.g1.data(), g.g2.data(),
                g.g3.data(), f.status);
}

}  // namespace

// Whether an element's axis stands on a plane (the host's relation 5): the plane given, else the
// annotation plane of tolerance T's main annotation, else the reference plane of the element's
// set. `plane` is that plane and `flag` 1 when it does.
int t3gqzpc(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& element,
            const std::int32_t& given, std::int32_t& plane, std::int32_t& flag, std::int32_t& err) {
  Frame f(spec("t3gqzpc"), err);
  plane = flag = 0;
  if (element == 0) return f.done();
  Element p = given;
  if (p == 0 && tolerance != 0) {
    Element main = 0;
    if (gt3rg1(model, tolerance, main, f.status)) return f.fail();
    const std::int32_t start = 0, one = 1, cls = kPlaneLink;
    LinkId link = 0;
    if (main != 0 && t3grcsa(model, main, cls, start, one, &p, &link, f.status)) return f.fail();
  } else if (p == 0) {
    Element set = 0;
    if (gt3qpe(model, element, set, f.status)) return f.fail();
    Handle planes = 0;
    if (set != 0 &&
        (records::heldList(f, planes, [&] { return gt3rpl(model, set, planes, f.status); }) ||
         records::firstOf(f, planes, p)))
      return f.fail();
  }
  if (p == 0) return f.done();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  Element g = element;
  if (type::isTolerancing(type) && subtype != kind::kSing) {
    const std::int32_t key = kComponentKey;
    std::int32_t n = 0;
    Handle components = 0;
    if (records::heldList(f, components,
                          [&] { return gt3rcs(model, element, key, n, components, f.status); }) ||
        records::firstOf(f, components, g))
      return f.fail();
  }
  if (g == 0) return f.done();
  AxisGeometry axis, onPlane;
  if (axisGeometry(f, model, g, axis)) return f.fail();
  if (axis.kind != kAxisKind) return f.done();
  if (axisGeometry(f, model, p, onPlane)) return f.fail();
  std::int32_t relation = 0;
  if (asrcbeg(model, g, axis.kind, axis.words.data(), axis.g1.data(), axis.g2.data(),
              axis.g3.data(), p, onPlane.kind, onPlane.words.data(), onPlane.g1.data(),
              onPlane.g2.data(), onPlane.g3.data(), relation, f.status))
    return f.fail();
  if (relation == kZonePlaneRelation) {
    plane = p;
    flag = 1;
  }
  return f.done();
}

}  // namespace gdt
