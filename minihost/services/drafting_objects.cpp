// Drafting views and annotations: the working plane of an annotation's view and its word in the
// host's areas, the current plane, an annotation's type words, kind and frame settings, and what
// the host measures of its placement (its box, text position, anchor points, definition points,
// alignment and direction), in view coordinates.
#include <algorithm>
#include <array>
#include <cstdint>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::annotationIn;
using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

using model::Point2;

// The only mode gygalg and gygadk are asked in.
constexpr std::int32_t kPlacementMode = 1;
// gymtyp's codes, which turn model::kPlainTextKind and model::kFramedTextKind into each other.
constexpr std::int32_t kToFramed = 2, kBackToPlain = 1;
constexpr model::Id kNoPlane = 0;  // gicbpl: no plane current

// The annotation `id` of model `handle`, as annotationIn finds it.
const model::AnnotationState* annotationOf(std::int32_t handle, model::Id id, std::int32_t& err) {
  return annotationIn(modelOf(handle, err), id, err);
}

double* put(double* out, Point2 p) {
  out[0] = p[0];
  out[1] = p[1];
  return out + 2;
}

}  // namespace

// The working plane element of the view that carries the annotation behind a giucnz handle (the
// element itself) of the host's model; 0 for an annotation in no view, for a working plane that
// was erased (as adrplf refuses it) and for any other handle.
void lecnpl(const std::int32_t& handle, std::int32_t& plane) {
  const model::Id id = handle;  // read before the output, which may share it
  const model::Model& m = Host::current().model();
  plane = 0;
  if (const model::DraftingView* v = model::viewCarrying(m, id); v && m.find(v->plane))
    plane = v->plane;
}

// The word w of a view's working plane element (lecnpl's answer) of the host's model: its nine
// doubles stand in the area `data` from double b + w (b the integer at byte 64 of `decale`); the
// byte is 0. Result 1, w and the byte 0, for an element that is no live working plane and for a
// view the host keeps at no word.
std::int32_t adrplf(const std::int32_t& index, std::int32_t& word, std::int32_t& byte) {
  const model::Id plane = index;  // read before the outputs, which may share it
  word = byte = 0;
  const model::Model& m = Host::current().model();
  const model::DraftingView* v = model::viewOf(m, model::viewOfPlane(m, plane));
  if (!v || !m.find(plane) || v->word == 0) return 1;
  word = v->word;
  return 0;
}

// Makes a plane element (host type 4) the model's current plane, 0 none; another element fails
// with kNotAPlane.
int gicbpl(const std::int32_t& model, const std::int32_t& plane, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (m && plane == kNoPlane) {
    m->draftingObjects().currentPlane = kNoPlane;
    return 0;
  }
  const model::Element* e = elementIn(m, plane, err);
  if (!e) return 1;
  if (e->type != model::type::kPlane) return fail(err, code::kNotAPlane);
  m->draftingObjects().currentPlane = plane;
  return 0;
}

// The type words of an annotation: its host type (37 or 98), its subtype (1 main, 2 secondary or
// text, 3 dimension-type), its presentation word, its AnnotationKind and three further words (0
// unless a fixture set them). Every output is 0 after a failure.
int gyratp(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& type,
           std::int32_t& subtype, std::int32_t& presentation, std::int32_t& kind,
           std::int32_t& word5, std::int32_t& word6, std::int32_t& word7, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = annotation;
  type = subtype = presentation = kind = word5 = word6 = word7 = 0;
  model::Model* m = modelOf(handle, err);
  const model::AnnotationState* a = annotationIn(m, id, err);
  if (!a) return 1;
  const model::Element& e = *m->find(id);
  type = e.type;
  subtype = model::annotationSubtype(*m, id);
  presentation = a->presentation;
  kind = a->kind;
  word5 = a->further[0];
  word6 = a->further[1];
  word7 = a->further[2];
  return 0;
}

// Changes an annotation's presentation type: code 2 turns AnnotationKind 9 into 15, code 1 turns
// 15 back into 9; any other kind stays. Another code fails with kBadTypeCode. The presentation
// word is the caller's (gyratp's) and is not read.
int gymtyp(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& code,
           std::int32_t& /*presentation*/, std::int32_t& err) {
  const std::int32_t how = code;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* a = annotationIn(m, annotation, err);
  if (!a) return 1;
  if (how != kToFramed && how != kBackToPlain) return fail(err, code::kBadTypeCode);
  const std::int32_t from = how == kToFramed ? model::kPlainTextKind : model::kFramedTextKind;
  if (a->kind == from)
    model::annotationFor(*m, annotation)->kind =
        how == kToFramed ? model::kFramedTextKind : model::kPlainTextKind;
  return 0;
}

// The frame settings of an annotation at the cell (1, 0, 0, 0): its frame kind (1 unless set),
// its name blank-padded to 16 characters, a word and two values (0 unless set). Another cell
// fails with kNotFrameCell, a name field of fewer than 16 characters is a bad argument. The
// scalar outputs are 0 after a failure.
int gyrafs(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* cell,
           std::int32_t& frameKind, gdt::Text frameName, std::int32_t& word, double& value1,
           std::int32_t& value2, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = annotation;
  const bool frameCell =
      cell && std::equal(model::kFrameSettingsCell.begin(), model::kFrameSettingsCell.end(), cell);
  frameKind = word = value2 = 0;
  value1 = 0.0;
  const model::AnnotationState* a = annotationOf(handle, id, err);
  if (!a) return 1;
  if (!cell || !frameName.chars || frameName.len < model::kFrameNameLength)
    return fail(err, code::kBadArgument);
  if (!frameCell) return fail(err, code::kNotFrameCell);
  frameKind = a->frameKind;
  gdt::padCopy({frameName.chars, model::kFrameNameLength}, a->frameName);
  word = a->frameWord;
  value1 = a->frameValue1;
  value2 = a->frameValue2;
  return 0;
}

// The ExtentBox of an annotation (8 doubles: c1 to c4, model::extentBox).
int gygenc(const std::int32_t& model, const std::int32_t& annotation, double* box,
           std::int32_t& err) {
  const model::AnnotationState* a = annotationOf(model, annotation, err);
  if (!a) return 1;
  if (!box) return fail(err, code::kBadArgument);
  const model::ExtentBox b = model::extentBox(*a);
  for (const Point2& c : b.corners) box = put(box, c);
  return 0;
}

// The text position of an annotation (2 doubles): its placement position.
int gyrptx(const std::int32_t& model, const std::int32_t& annotation, double* position,
           std::int32_t& err) {
  const model::AnnotationState* a = annotationOf(model, annotation, err);
  if (!a) return 1;
  if (!position) return fail(err, code::kBadArgument);
  put(position, a->position);
  return 0;
}

// The nine anchor points of an annotation (18 doubles, model::anchorPoints) and their count, or
// only the first anchorLimit of them when the annotation's switch is set; the word and the work
// word come back 0. The count and the words are 0 after a failure.
int gygapt(const std::int32_t& model, const std::int32_t& annotation, double* points,
           std::int32_t& count, std::int32_t& word, std::int32_t& work, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = annotation;
  count = word = work = 0;
  const model::AnnotationState* a = annotationOf(handle, id, err);
  if (!a) return 1;
  if (!points) return fail(err, code::kBadArgument);
  const auto all = static_cast<std::int32_t>(model::kAnchorCount);
  count = a->anchorLimit > 0 ? std::min(a->anchorLimit, all) : all;
  const model::AnchorPoints anchors = model::anchorPoints(model::extentBox(*a));
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
    points = put(points, anchors[k]);
  return 0;
}

// The three words and the definition points p1 to p6 (12 doubles; a point not given is (0, 0))
// of a dimension-like annotation, p1 and p2 the ends of its line. Another annotation fails with
// kNotDimensionLike.
int gyrpdi(const std::int32_t& model, const std::int32_t& annotation, std::int32_t* words,
           double* points, std::int32_t& err) {
  const model::AnnotationState* a = annotationOf(model, annotation, err);
  if (!a) return 1;
  if (!words || !points) return fail(err, code::kBadArgument);
  if (!model::isDimensionLike(*a)) return fail(err, code::kNotDimensionLike);
  std::copy(a->dimensionWords.begin(), a->dimensionWords.end(), words);
  for (std::size_t k = 0; k < model::kDefinitionPoints; ++k)
    points = put(points, k < a->points.size() ? a->points[k] : Point2{});
  return 0;
}

// The alignment of an annotation, asked in mode 1 (another mode is a bad argument): its
// alignment point a and b = a + unit(c4 - c1) (4 doubles, model::alignmentOf). The five words
// come back 0, and after a failure too.
int gygalg(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& mode,
           std::int32_t& word1, std::int32_t& word2, std::int32_t& word3, std::int32_t& word4,
           std::int32_t& word5, double* points, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = annotation;
  const std::int32_t how = mode;
  word1 = word2 = word3 = word4 = word5 = 0;
  const model::AnnotationState* a = annotationOf(handle, id, err);
  if (!a) return 1;
  if (how != kPlacementMode || !points) return fail(err, code::kBadArgument);
  for (const Point2& p : model::alignmentOf(*a)) points = put(points, p);
  return 0;
}

// The 2D direction of an annotation (2 doubles: the unit first axis of its text), asked in mode 1
// (another mode is a bad argument). The five words come back 0, and after a failure too.
int gygadk(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& mode,
           std::int32_t& word, std::int32_t& work, std::int32_t& word1, std::int32_t& word2,
           std::int32_t& word3, double* direction, std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = annotation;
  const std::int32_t how = mode;
  word = work = word1 = word2 = word3 = 0;
  const model::AnnotationState* a = annotationOf(handle, id, err);
  if (!a) return 1;
  if (how != kPlacementMode || !direction) return fail(err, code::kBadArgument);
  put(direction, model::directionOf(*a));
  return 0;
}

}  // namespace minihost::svc
