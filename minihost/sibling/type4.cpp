// The sibling's services the type-4 check calls: the text a datum-family satellite is referred
// to by (gt3xir) and the signed distance of a plane from a reference plane (t3gxdi1).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gdt/numbering.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

constexpr std::int32_t kReferenceTextLength = 80;  // gt3xir's text
constexpr std::int32_t kTextItem = 8;              // the reader's texts
constexpr std::int32_t kDistanceMode = 2;          // t3gxdi1: plane from plane
constexpr std::int32_t kPlaneKind = 2;             // gt3xeg: g1 a point, g2 the normal

// A plane as gt3xeg gives the element: a point of it and its unit normal. False with err set
// when gt3xeg fails, when the element is no plane (kBadArgument) or when its normal has no
// direction (kZeroVector).
struct Plane {
  double point[3] = {}, normal[3] = {};
};
bool planeOf(std::int32_t mh, model::Id id, Plane& out, std::int32_t& err) {
  std::int32_t kind = 0, w1 = 0, w2 = 0, w3 = 0;
  double g3[3] = {};
  if (gt3xeg(mh, id, kind, w1, w2, w3, out.point, out.normal, g3, err) != 0) return false;
  if (kind != kPlaneKind) {
    fail(err, code::kBadArgument);
    return false;
  }
  const double length = std::sqrt(out.normal[0] * out.normal[0] + out.normal[1] * out.normal[1] +
                                  out.normal[2] * out.normal[2]);
  if (!(length > 0) || !std::isfinite(length)) {
    fail(err, code::kZeroVector);
    return false;
  }
  for (double& c : out.normal) c /= length;
  return true;
}

}  // namespace

// The text a datum-family satellite is referred to by: text 1 of its record as the record
// reader (t3grvtl) gives it (a datum's label; for a datum target the label of its datum), at the
// start of the 80-character text and blank after it, and its significant length (trailing
// blanks left out; 0 for a datum without a label). A reference text a fixture set on the
// satellite (SiblingAnswers::notes.referenceText, such as "A|B-C" on a datum built from other
// datums) is given in its place, with its significant length too. A satellite of another record
// type, or an element that is no ToleranceSatellite, is a bad argument, an erased one no
// element; the text must be 80 characters. Length and text are blank after a failure.
int gt3xir(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& length,
           gdt::Text text, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = satellite;
  length = 0;
  if (!text.chars || text.len != kReferenceTextLength) return fail(err, code::kBadArgument);
  std::fill(text.chars, text.chars + text.len, ' ');
  model::Model* m = modelOf(mh, err);
  const model::Element* s = elementOf(m, id, err);
  if (!s) return 1;
  if (!sibling::isSatellite(*s) || gdt::recordTypeOf(s->application()->number) != 1)
    return fail(err, code::kBadArgument);
  if (const model::SiblingAnswers::NoteAnswers& given = s->sibling().answers.notes;
      given.referenceGiven) {
    auto n = std::min(given.referenceText.size(), std::size_t{kReferenceTextLength});
    std::copy_n(given.referenceText.begin(), n, text.chars);
    while (n > 0 && text.chars[n - 1] == ' ') --n;
    length = static_cast<std::int32_t>(n);
    return 0;
  }
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::int32_t ints[gdt::kRecordInts] = {};
  double reals[gdt::kRecordReals] = {};
  char strs[gdt::kRecordTexts * kTextItem];
  if (t3grvtl(mh, s->application()->owner(), s->application()->number, type, subtype, nInt, ints,
              nReal, reals, nStr, {strs, kTextItem}, err) != 0)
    return 1;
  if (nStr < 1) return 0;
  std::int32_t n = kTextItem;
  while (n > 0 && strs[n - 1] == ' ') --n;
  std::copy(strs, strs + n, text.chars);
  length = n;
  return 0;
}

// The signed distance d of the plane L that the first work word carries in from the reference
// plane P (mode 2), from their geometry as gt3xeg gives it: L's point measured along P's unit
// normal, so that d > 0 when L lies on the side P's normal points to, d < 0 on the other side,
// and d = 0 when L's point lies on P within the first of the model tolerances given. L need not
// be parallel to P: its point decides. A distance a fixture gave (SiblingAnswers::planeDistance,
// keyed (P, L) on P) is given instead. Both elements must be live; another mode, a missing
// tolerance array, or an element gt3xeg gives as no plane is a bad argument, a plane without a
// normal direction kZeroVector. The first work word comes back unchanged, the second 0; d is 0
// after a failure.
int t3gxdi1(const std::int32_t& model, const std::int32_t& mode, const std::int32_t& plane,
            std::int32_t& word1, const double* tolerances, std::int32_t& word2, double& distance,
            std::int32_t& err) {
  const std::int32_t mh = model, how = mode;  // read before the outputs, which may share them
  const model::Id p = plane, l = word1;
  word2 = 0;
  distance = 0.0;
  model::Model* m = modelOf(mh, err);
  const model::Element* ep = elementOf(m, p, err);
  if (!ep || !elementOf(m, l, err)) return 1;
  if (how != kDistanceMode || !tolerances) return fail(err, code::kBadArgument);
  const auto& given = ep->sibling().answers.planeDistance;
  if (const auto it = given.find({p, l}); it != given.end()) {
    distance = it->second;
    return 0;
  }
  Plane pp, pl;
  if (!planeOf(mh, p, pp, err) || !planeOf(mh, l, pl, err)) return 1;
  double d = 0.0;
  for (int i = 0; i < 3; ++i) d += (pl.point[i] - pp.point[i]) * pp.normal[i];
  distance = std::abs(d) <= tolerances[0] ? 0.0 : d;
  return 0;
}

}  // namespace minihost::svc
