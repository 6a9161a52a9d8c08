// The sibling's services about reference elements: a set's attribute set (t3grst2), whether an
// element may be marked against an association (t3gvons), the model's visualisation settings
// (t3grnsr) and the expansion of an element into its edges (gt3gefa).
#include <cstddef>
#include <optional>
#include <vector>

#include "minihost/geometry/kernel.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// The most temporary elements an expansion makes.
constexpr std::int32_t kMostMade = 1000;

// t3gvons's association that asks about a stack of faces.
constexpr model::Id kFaceStack = 0;

// t3gvons with association 0: answer 1 when point element `id` lies within the model's t2 of one
// of the faces of stack `faces` (4-byte items, read in order until one is near enough; the stack
// stays as it is), else 0; two words 0. An item that is not live fails with kNoElement, one that
// is no face with kBadArgument, a face the kernel holds no shape for with kNoShape.
int pointOnFaces(std::int32_t mh, model::Id id, std::int32_t faces, std::int32_t& answer,
                 std::int32_t& word1, std::int32_t& word2, std::int32_t& err) {
  answer = word1 = word2 = 0;
  model::Model* m = modelOf(mh, err);
  const std::optional<geometry::Vec3> p = access::pointIn(m, id, err);
  if (!p) return 1;
  const WorkStack* s = Host::current().stack(faces);
  if (!s) return fail(err, code::kBadHandle);
  if (s->itemSize != 4) return fail(err, code::kNotAFaceStack);
  const geometry::Kernel& k = access::kernelOf(mh);
  for (std::size_t at = 0; at < s->bytes.size(); at += 4) {
    const model::Element* face = elementOf(*m, access::wordAt(*s, at), err);
    if (!face) return 1;
    if (!access::isFaceElement(k, *face)) return fail(err, code::kBadArgument);
    const geometry::Result<geometry::Nearest> near = k.nearest(face->id, *p);
    if (!near.ok()) return fail(err, access::faceCode(near.status));
    if (near.value.distance <= m->tolerances[1]) {
      answer = 1;
      return 0;
    }
  }
  return 0;
}

}  // namespace

// The attribute set of a tolerancing set (a host set, type 1000): mode 0 gives it (0 when it
// has none), mode 1 gives it, making one first when there is none (a host set outside every
// set). Any other mode is a bad argument.
int t3grst2(const std::int32_t& model, const std::int32_t& set, const std::int32_t& mode,
            std::int32_t& attributeSet, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the output, which may share them
  const model::Id id = set;
  const std::int32_t how = mode;
  attributeSet = 0;
  model::Model* m = modelOf(mh, err);
  model::Element* s = elementOf(m, id, err);
  if (!s) return 1;
  if (s->type != model::type::kSet || !sibling::isFindMode(how))
    return fail(err, code::kBadArgument);
  model::Id found = s->sibling().setData.attributeSet;
  if (!m->find(found)) found = 0;
  if (found == 0 && how == sibling::kFindOrCreate) {
    found = m->create(model::type::kSet, 0);
    m->find(id)->sibling().setData.attributeSet = found;
  }
  attributeSet = found;
  return 0;
}

// Whether an element may be marked against an association: the element's answer
// (SiblingAnswers::markAnswer, 1 unless a fixture set another), a new empty 4-byte stack owned
// by the caller, and two words 0. With association 0, whether a point element lies on one of
// the faces of the stack given (pointOnFaces).
int t3gvons(const std::int32_t& model, const std::int32_t& element, const std::int32_t& association,
            std::int32_t& stack, std::int32_t& answer, std::int32_t& word1, std::int32_t& word2,
            std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = element, with = association;
  if (with == kFaceStack) return pointOnFaces(mh, id, stack, answer, word1, word2, err);
  stack = answer = word1 = word2 = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e || !elementOf(*m, with, err)) return 1;
  answer = e->sibling().answers.markAnswer;
  stack = sibling::newStackOf({});
  return 0;
}

// The model's tolerancing visualisation settings a, b, c, d (Model::visualisation).
int t3grnsr(const std::int32_t& model, std::int32_t& a, std::int32_t& b, std::int32_t& c,
            std::int32_t& d, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share it
  a = b = c = d = 0;
  const model::Model* m = modelOf(mh, err);
  if (!m) return 1;
  a = m->visualisation[0];
  b = m->visualisation[1];
  c = m->visualisation[2];
  d = m->visualisation[3];
  return 0;
}

// The expansion of an element (SiblingAnswers::expansion): 27 when it is refused; otherwise four
// new 4-byte stacks owned by the caller, the fourth holding the element's edges (the live ones)
// and the others empty, and a fifth new stack listing the temporary edges made for the
// expansion (0 when it makes none). The fifth never lists elements of the model from before the
// call.
int gt3gefa(const std::int32_t& model, const std::int32_t& element, std::int32_t& stack1,
            std::int32_t& stack2, std::int32_t& stack3, std::int32_t& edges, std::int32_t& made,
            std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = element;
  stack1 = stack2 = stack3 = edges = made = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::Expansion x = e->sibling().answers.expansion;
  if (x.refused) return fail(err, code::kCannotExpand);
  if (x.makes < 0 || x.makes > kMostMade) return fail(err, code::kBadArgument);
  sibling::NewStack live;
  for (model::Id edge : x.edges)
    if (m->find(edge)) live.push(edge);
  sibling::NewStack temporaries;
  for (std::int32_t i = 0; i < x.makes; ++i)
    temporaries.push(m->create(geometry::kEdgeType, 0, 0, /*temporary=*/true));
  stack1 = sibling::newStackOf({});
  stack2 = sibling::newStackOf({});
  stack3 = sibling::newStackOf({});
  edges = live.keep();
  made = temporaries.keepOrNone();
  return 0;
}

}  // namespace minihost::svc
