// Plane compatibility check: whether a proposed plane may carry the annotation of a tolerance,
// and the frame to draw it in (gt3vpl); the relation of two vectors by the sibling's record
// comparison, shared by the annotation geometry.
#include <algorithm>
#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/codes.hpp"
#include "gdt/host_types.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace geometry {

namespace {
// asrcbe1's selectors: the record position that holds each record.
constexpr std::array<std::int32_t, 3> kAtNormal{1, 0, 0};
constexpr std::array<std::int32_t, 3> kAtDirection{0, 1, 0};
}  // namespace

int relation(frame::Frame& f, const Model& model, double angle, double length, RecordAt at1,
             const double* v1, RecordAt at2, const double* v2, std::int32_t& related) {
  related = 0;
  // Each element gives its three record positions; the selected one holds the vector and a
  // fourth value 0.0, the others stay 0.
  std::array<std::array<double, 4>, 3> first{}, second{};
  const auto place = [](RecordAt at, const double* v, std::array<std::array<double, 4>, 3>& r) {
    std::copy_n(v, 3, r[at == RecordAt::Normal ? 0 : 1].begin());
    return at == RecordAt::Normal ? kAtNormal.data() : kAtDirection.data();
  };
  const std::int32_t* selector1 = place(at1, v1, first);
  const std::int32_t* selector2 = place(at2, v2, second);
  std::array<double, 4> w1{}, w2{}, w3{}, w4{};
  return asrcbe1(model, angle, length, selector1, selector2, first[0].data(), first[1].data(),
                 first[2].data(), second[0].data(), second[1].data(), second[2].data(), w1.data(),
                 w2.data(), w3.data(), w4.data(), related, f.status);
}

}  // namespace geometry

namespace {

using frame::Frame;
using frame::spec;
using geometry::RecordAt;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kViewOfElement = 1;   // gytudb: the view that carries the element
constexpr std::int32_t kFirstGeometric = 1;  // gt3weg: the first geometric element, no stack
constexpr std::int32_t kNoFlag = 0;
constexpr std::int32_t kMainSubtype = 1;  // the host subtype of a main annotation
constexpr std::int32_t kInPlane = 1;      // the plane rule of two supports in mode 3
constexpr double kAngleTolerance = 0.002;
constexpr double kLengthFactor = 50.0;  // the length tolerance, in model tolerances t2

// The answers: the proposed plane stands, the plane built on the supports' direction replaces
// it, or no plane.
constexpr std::int32_t kStands = 0;
constexpr std::int32_t kBuilt = 1;
constexpr std::int32_t kNoPlane = 2;

// The modes the check takes; mode 0 looks at the marks of an axial support's annotations.
constexpr std::array<std::int32_t, 4> kModes{0, 2, 3, 4};
constexpr std::int32_t kModeMarks = 0;
constexpr std::int32_t kModeOblique = 2;  // an oblique plane gives the built one
constexpr std::int32_t kModeSupports = 3;

// The answer of the direction test by the relation of the supports' direction D to the proposed
// plane: D across it (5), D in it or parallel to it (6), any other relation.
struct Answers {
  std::int32_t across, along, other;
};
constexpr Answers kAnswersOfAPlane{kNoPlane, kStands, kStands};    // modes 0 and 4, K1 2
constexpr Answers kAnswersOfAnAxis{kStands, kStands, kNoPlane};    // modes 0 and 4, K1 3 or 5
constexpr Answers kAnswersOfOthers{kNoPlane, kNoPlane, kNoPlane};  // modes 0 and 4, other K1
constexpr Answers kAnswersInPlane{kNoPlane, kStands, kBuilt};      // mode 2, mode 3 one support
constexpr Answers kAnswersAcross{kStands, kNoPlane, kBuilt};       // mode 3 two supports

bool axial(std::int32_t kind) { return kind == geometric::kLine || kind == geometric::kRevolution; }

Answers answersOf(std::int32_t mode, std::int32_t n, std::int32_t k1) {
  if (mode == kModeOblique) return kAnswersInPlane;
  if (mode == kModeSupports) return n == 1 ? kAnswersInPlane : kAnswersAcross;
  if (k1 == geometric::kPlane) return kAnswersOfAPlane;
  return axial(k1) ? kAnswersOfAnAxis : kAnswersOfOthers;
}

std::int32_t answerOf(const Answers& a, std::int32_t related) {
  if (related == geometry::kRelatedAcross) return a.across;
  if (related == geometry::kRelatedAlong) return a.along;
  return a.other;
}

// A first support that answers at once: a point or one of the further kinds.
bool standsAlone(std::int32_t kind) {
  return kind == geometric::kPoint || kind == geometric::kLineOther ||
         kind == geometric::kPointOther;
}

int cross(Frame& f, const double* u, const double* v, Triple& out) {
  const std::int32_t n = kDimension;
  return ynvvvv(n, u, v, out.data(), f.status);
}
int makeUnit(Frame& f, Triple& v) {
  const std::int32_t n = kDimension;
  double length = 0.0;
  return ynvuvv(n, v.data(), v.data(), length, f.status);
}

// The unit normal of the proposed frame; axes not of unit length (4722) are taken as they are.
// `degenerate` says the frame has no normal (a zero axis, or two parallel ones).
int proposedNormal(Frame& f, const ViewAxisFrame& proposed, Triple& normal, bool& degenerate) {
  degenerate = false;
  geometry::FrameParts p;
  if (ynqpcm(proposed.data(), p.origin.data(), p.axes.data(), f.status)) {
    if (f.status != host_code::kAxesNotUnit) return kFailed;
    f.forgive();
  }
  if (cross(f, p.u(), p.v(), normal)) return kFailed;
  if (makeUnit(f, normal) == kGoOn) return kGoOn;
  degenerate = f.status == host_code::kZeroVector;
  return kFailed;
}

// The look-up of mark 94 among the annotations of a tolerance, the lists it reads held until it
// releases them.
struct MarkLookUp {
  Frame& f;
  const Model& model;
  Handle list = 0;   // gt3rg2's
  Handle group = 0;  // gt3rgp's

  // Whether one of the drafting elements of tolerance `s` from the second on carries mark 94;
  // `first` gets the first of them (0 when there is none).
  int laterMarked(Element s, bool& marked, Element& first) {
    first = 0;
    std::int32_t count = 0;
    if (records::heldList(f, list, [&] { return gt3rg2(model, s, list, count, f.status); }))
      return kFailed;
    Items<Element> ids(list);
    if (ids.receive(f.status)) return kFailed;
    for (std::int32_t i = 1; list != 0 && i <= count && !marked; ++i) {
      Element e = 0;
      if (ids.read(i, e, f.status)) return kFailed;
      if (i == 1) {
        first = e;
        continue;
      }
      std::int32_t flag = 0;
      const std::int32_t mark = rel::kRecordDimension;
      if (t3grmk(model, e, mark, flag, f.status)) return kFailed;
      marked = flag != 0;
    }
    return f.release(list);
  }

  // Mark 94 on a later annotation of the tolerance, else on a later annotation of the tolerance
  // of the first member of the group its main annotation is in (not leading it). A first member
  // that is no main annotation, or that no tolerance owns, counts as a mark.
  int found(Element tolerance, bool& marked) {
    marked = false;
    Element main = 0;
    if (laterMarked(tolerance, marked, main)) return kFailed;
    if (marked || main == 0) return kGoOn;
    std::int32_t leads = 0, n = 0, how = 0;
    if (records::heldList(f, group,
                          [&] { return gt3rgp(model, main, leads, n, group, how, f.status); }))
      return kFailed;
    if (group == 0 || n < 1 || leads != 0) return f.release(group);
    Items<Element> ids(group);
    Element member = 0;
    if (ids.receive(f.status) || ids.read(1, member, f.status) || f.release(group)) return kFailed;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(model, member, type, subtype, temporary, f.status)) return kFailed;
    Element satellite = 0, owner = 0;
    if (subtype == kMainSubtype && gt3rst(model, member, satellite, owner, f.status))
      return kFailed;
    if (satellite == 0) {
      marked = true;
      return kGoOn;
    }
    Element first = 0;
    return laterMarked(satellite, marked, first);
  }

  // The look-up as the check takes it: a failure in it counts as a mark found, and the lists
  // go whatever it gave.
  bool marked(Element tolerance) {
    bool hit = false;
    if (found(tolerance, hit)) {
      f.forgive();
      hit = true;
    }
    for (Handle* h : {&list, &group})
      if (f.release(*h)) f.forgive();
    return hit;
  }
};

}  // namespace

// GT3VPL: whether the proposed frame `plane` may carry the annotation of tolerance S: result 0
// with the proposed frame, 1 with the frame built on the direction of the n supports, 2 with nine
// zeros. A zone with a direction is tested against the plane of the tolerance's main annotation,
// any other against the supports' direction by mode (0, 2, 3 or 4). n outside 1..2, another mode
// and a frame without a normal are refused with 18151; a failed call passes its code on.
int gt3vpl(const std::int32_t& model, const std::int32_t& tolerance, const std::int32_t& mode,
           const std::int32_t& n, const std::int32_t* supports, const double* plane,
           std::int32_t& result, double* frame, std::int32_t& err) {
  Frame f(spec("gt3vpl"), err);
  const std::int32_t how = mode, count = n;
  const Element s = tolerance;
  result = kNoPlane;
  if (!supports || !plane || !frame) return f.raise(code::kBadArgument);
  ViewAxisFrame proposed;
  std::copy_n(plane, proposed.values.size(), proposed.values.begin());
  std::fill_n(frame, proposed.values.size(), 0.0);
  if (count < 1 || count > 2 || std::find(kModes.begin(), kModes.end(), how) == kModes.end())
    return f.raise(code::kBadArgument);
  std::array<Element, 2> e{supports[0], count == 2 ? supports[1] : 0};
  Triple np{};
  bool degenerate = false;
  // asilerr gets the 4710 of a frame without a normal.
  if (proposedNormal(f, proposed, np, degenerate))
    return degenerate ? f.raise(code::kBadArgument) : f.fail();

  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(model, t1, t2, t3, t4, t5, f.status)) return f.fail();
  const double length = kLengthFactor * t2;
  records::WholeRecord r;
  if (r.read(model, s, f.status)) return f.fail();
  Classification c;
  if (r.type == kTypeForm && records::classify(f, model, r.owner, c)) return f.fail();
  std::int32_t directed = 0;
  if (gt3qzp(r.type, r.subtype, r.nInt, records::switchInteger(r), c.featureClass, directed,
             f.status))
    return f.fail();

  std::int32_t answer = kNoPlane;
  const std::int32_t rule = how == kModeSupports && count >= 2 ? kInPlane : 0;
  Triple d{};
  if (directed != 0) {
    // Only the plane of the main annotation decides.
    Element main = 0;
    if (gt3rg1(model, s, main, f.status)) return f.fail();
    ViewAxisFrame shown;
    std::int32_t word1 = 0, word2 = 0;
    const std::int32_t view = kViewOfElement;
    if (gytudb(model, main, view, word1, word2, shown.data(), f.status)) return f.fail();
    geometry::FrameParts p;
    if (ynqpcm(shown.data(), p.origin.data(), p.axes.data(), f.status)) return f.fail();
    Triple nv{};
    if (cross(f, p.u(), p.v(), nv)) return f.fail();
    std::int32_t related = 0;
    if (geometry::relation(f, model, kAngleTolerance, length, RecordAt::Normal, nv.data(),
                           RecordAt::Normal, np.data(), related))
      return f.fail();
    if (related == geometry::kRelatedParallel) answer = kStands;
  } else {
    // A TolerancingElement stands for its first geometric element.
    for (std::int32_t i = 0; i < count; ++i) {
      Element& x = e[static_cast<std::size_t>(i)];
      std::int32_t type = 0, subtype = 0, temporary = 0;
      if (girtps(model, x, type, subtype, temporary, f.status)) return f.fail();
      if (!type::isTolerancing(type)) continue;
      const std::int32_t flag = kNoFlag, word = kFirstGeometric;
      std::int32_t scratch = 0;
      const Element tolerancing = x;
      if (gt3weg(model, tolerancing, flag, word, x, scratch, f.status)) return f.fail();
    }
    FeatureRecord g;
    const std::int32_t zero = 0;
    const double none = 0.0;
    std::int32_t k1 = 0, subKind = 0, word9 = 0, word10 = 0;
    if (gt3xbm(model, e[0], zero, zero, none, g.data(), k1, subKind, word9, word10, f.status))
      return f.fail();
    bool test = !standsAlone(k1);
    if (test && how == kModeMarks && axial(k1)) test = MarkLookUp{f, model}.marked(s);
    if (!test) {
      answer = kStands;
    } else {
      if (t3gxdir(model, count, e.data(), rule, d.data(), f.status)) return f.fail();
      std::int32_t related = 0;
      if (geometry::relation(f, model, kAngleTolerance, length, RecordAt::Direction, d.data(),
                             RecordAt::Normal, np.data(), related))
        return f.fail();
      answer = answerOf(answersOf(how, count, k1), related);
    }
  }

  if (answer == kStands) {
    std::copy(proposed.values.begin(), proposed.values.end(), frame);
  } else if (answer == kBuilt) {
    ViewAxisFrame built;
    if (t3gxpvp(model, d.data(), rule, built.data(), f.status)) return f.fail();
    std::copy(built.values.begin(), built.values.end(), frame);
  }
  result = answer;
  return f.done();
}

}  // namespace gdt
