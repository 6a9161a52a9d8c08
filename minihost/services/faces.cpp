// Faces and their states: path code and face kind, the decoded kind of a temporary face, the
// low-level type, the permanent counterpart and the element a face is picked as, the state word
// and the display state; the edges of a face and the two words of an edge; the solid behind a
// face and its update state.
#include <vector>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;
using access::newStackOf;

namespace {

constexpr std::int32_t kCounterpartMode = 0;  // soptpp: the only mode

// The face `id` of `m` (host type 36 or 6); another live element is a bad argument.
const model::Element* faceIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (e && e->type != model::type::kSolidFace && e->type != model::type::kFace) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// The services without a model argument work on the host's model.
model::Model* hostModel() { return &Host::current().model(); }

}  // namespace

// A word 0, the path element (the face itself) and the face's path code.
int girpth(const std::int32_t& model, const std::int32_t& element, std::int32_t& word,
           std::int32_t& pathElement, std::int32_t& pathCode, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* f = faceIn(m, id, err);
  word = pathElement = pathCode = 0;
  if (!f) return 1;
  pathElement = id;
  pathCode = m->pathCode(id);
  return 0;
}

// The path code and the face kind of a face (1, an ordinary solid face, unless set).
int girfst(const std::int32_t& model, const std::int32_t& element, std::int32_t& pathCode,
           std::int32_t& kind, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* f = faceIn(m, id, err);
  pathCode = kind = 0;
  if (!f) return 1;
  pathCode = m->pathCode(id);
  kind = m->faceKind(id);
  return 0;
}

// The element a temporary face decodes to (the element itself), its kind and a word 0.
int lecpts(const std::int32_t& element, std::int32_t& decoded, std::int32_t& kind,
           std::int32_t& word, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  model::Model* m = hostModel();
  const model::Element* e = elementIn(m, id, err);
  decoded = kind = word = 0;
  if (!e) return 1;
  decoded = id;
  kind = m->decodedKind(id);
  return 0;
}

// The low-level handle of an element for lectyp: its identifier.
int giucnz(const std::int32_t& element, std::int32_t& handle, std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  const model::Element* e = elementIn(hostModel(), id, err);
  handle = 0;
  if (!e) return 1;
  handle = id;
  return 0;
}

// The low-level type and subtype behind a giucnz handle; 0 and 0 for a handle that names no
// live element.
void lectyp(const std::int32_t& handle, std::int32_t& type, std::int32_t& subtype) {
  const model::Id id = handle;  // read before the outputs, which may share it
  const model::Model* m = hostModel();
  type = subtype = 0;
  if (!m->find(id)) return;
  const std::array<std::int32_t, 2> t = m->lowLevelType(id);
  type = t[0];
  subtype = t[1];
}

// The permanent counterpart of a temporary element (mode 0); 306 when it has none. A permanent
// element is its own counterpart.
int soptpp(const std::int32_t& element, const std::int32_t& mode, std::int32_t& counterpart,
           std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share them
  const std::int32_t md = mode;
  model::Model* m = hostModel();
  const model::Element* e = elementIn(m, id, err);
  counterpart = 0;
  if (!e) return 1;
  if (md != kCounterpartMode) return fail(err, code::kBadArgument);
  if (!e->temporary()) {
    counterpart = id;
    return 0;
  }
  const model::Id permanent = m->counterpart(id);
  if (permanent == 0) return fail(err, code::kNoCounterpart);
  counterpart = permanent;
  return 0;
}

// The element a face of a solid is picked as in `set` (0: none, else a live set): a temporary
// face its permanent counterpart, as soptpp gives it (kNoPickedCounterpart when it has none), a
// permanent face itself. An element that is no face of a solid, and a set argument that is no
// set, are a bad argument.
int gispic(const std::int32_t& model, const std::int32_t& element, const std::int32_t& set,
           std::int32_t& picked, std::int32_t& err) {
  const model::Id id = element, s = set;  // read before the output, which may share them
  picked = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  if (e->type != model::type::kSolidFace) return fail(err, code::kBadArgument);
  if (s != 0) {
    const model::Element* owning = elementIn(m, s, err);
    if (!owning) return 1;
    if (owning->type != model::type::kSet) return fail(err, code::kBadArgument);
  }
  if (!e->temporary()) {
    picked = id;
    return 0;
  }
  const model::Id permanent = m->counterpart(id);
  if (permanent == 0) return fail(err, code::kNoPickedCounterpart);
  picked = permanent;
  return 0;
}

// The state word of an element.
int girspa(const std::int32_t& model, const std::int32_t& element, std::int32_t& state,
           std::int32_t& err) {
  return access::elementWord(model, element, state, err, &model::Model::stateWord);
}

int gbmvpa(const std::int32_t& model, const std::int32_t& element, const std::int32_t& state,
           std::int32_t& err) {
  return access::setElementWord(model, element, state, true, err, &model::Model::setStateWord);
}

// The display state of an element: 1 highlighted, 0 not.
int girhlt(const std::int32_t& model, const std::int32_t& element, std::int32_t& state,
           std::int32_t& err) {
  return access::elementWord(model, element, state, err, &model::Model::highlight);
}

// Sets the display state, 0 or 1; any other value is a bad argument.
int giihlt(const std::int32_t& model, const std::int32_t& element, const std::int32_t& state,
           std::int32_t& err) {
  const bool valid = state == 0 || state == 1;
  return access::setElementWord(model, element, state, valid, err, &model::Model::setHighlight);
}

// The edges of a face: a word 0, their count and three new 4-byte stacks owned by the caller,
// the second holding the edges (the ones a fixture set, else those the geometry kernel knows for
// the face, else none) and the other two empty. 27 for an element that cannot be expanded.
int gsfaed(const std::int32_t& model, const std::int32_t& face, std::int32_t& word,
           std::int32_t& count, std::int32_t& stack1, std::int32_t& edges, std::int32_t& stack3,
           std::int32_t& err) {
  const std::int32_t handle = model;  // read before the outputs, which may share them
  const model::Id id = face;
  model::Model* m = modelOf(handle, err);
  const model::Element* f = elementIn(m, id, err);
  word = count = stack1 = edges = stack3 = 0;
  if (!f) return 1;
  if (!m->expandable(id)) return fail(err, code::kCannotExpand);
  std::vector<model::Id> found;
  if (std::optional<std::vector<model::Id>> set = m->edgesOverride(id)) {
    found = std::move(*set);
  } else if (const geometry::Kernel* k = Host::current().kernel(handle)) {
    if (auto known = k->edgesOf(id); known.ok()) found = std::move(known.value);
  }
  count = static_cast<std::int32_t>(found.size());
  stack1 = newStackOf({});
  edges = newStackOf(found);
  stack3 = newStackOf({});
  return 0;
}

// The two words of an edge (p, q), 0 and 0 unless set.
int girmnp(const std::int32_t& model, const std::int32_t& edge, std::int32_t& p, std::int32_t& q,
           std::int32_t& err) {
  const model::Id id = edge;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  p = q = 0;
  if (!e) return 1;
  const std::array<model::Id, 2> w = m->edgeWords(id);
  p = w[0];
  q = w[1];
  return 0;
}

// The solid behind a face, as the geometry kernel knows it; kNoSolid for a face the kernel does
// not know (one made without a solid) or whose solid is gone.
int girijf(const std::int32_t& model, const std::int32_t& face, std::int32_t& solid,
           std::int32_t& err) {
  const std::int32_t handle = model;  // read before the output, which may share them
  const model::Id id = face;
  model::Model* m = modelOf(handle, err);
  const model::Element* f = faceIn(m, id, err);
  solid = 0;
  if (!f) return 1;
  const geometry::Kernel* k = Host::current().kernel(handle);
  const auto behind = k ? k->solidOf(id) : geometry::Result<model::Id>{};
  if (!behind.ok() || !m->find(behind.value)) return fail(err, code::kNoSolid);
  solid = behind.value;
  return 0;
}

// Whether a solid must be updated: flag 1 when it must, else 0. An element that is not a solid
// is a bad argument.
int gbutst(const std::int32_t& model, const std::int32_t& solid, std::int32_t& flag,
           std::int32_t& err) {
  const model::Id id = solid;  // read before the output, which may share it
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  flag = 0;
  if (!e) return 1;
  if (e->type != geometry::kSolidType) return fail(err, code::kBadArgument);
  flag = m->mustUpdate(id) ? 1 : 0;
  return 0;
}

// The base surface of a face (host type 6 or 36): the surface element the host keeps for it, 0
// when it has none. The word comes back 0.
int girbas(const std::int32_t& model, const std::int32_t& face, std::int32_t& base,
           std::int32_t& word, std::int32_t& err) {
  const model::Id id = face;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* f = faceIn(m, id, err);
  base = word = 0;
  if (!f) return 1;
  base = m->baseSurface(id);
  return 0;
}

// A skin or face set (host type 13) as three new 4-byte stacks owned by the caller: its faces in
// order, the sense of each (1 as it lies, -1 reversed) and an empty third one. Another element
// is a bad argument.
int gsfisk(const std::int32_t& model, const std::int32_t& skin, std::int32_t& faces,
           std::int32_t& stack2, std::int32_t& stack3, std::int32_t& err) {
  const model::Id id = skin;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  faces = stack2 = stack3 = 0;
  if (!e) return 1;
  if (e->type != model::type::kSkin) return fail(err, code::kBadArgument);
  access::NewStack ids, senses;
  for (const model::SkinFace& f : m->skinFaces(id)) {
    ids.push(f.face);
    senses.push(f.sense);
  }
  faces = ids.keep();
  stack2 = senses.keep();
  stack3 = newStackOf({});
  return 0;
}

}  // namespace minihost::svc
