// Elements and sets: type and state, deletion and erasure, temporary creation, model settings,
// the set of an element, the walk of a set's members, point elements, the flag of an element
// changed, the axis system and its local axis element, and proximity answers.
#include <cmath>
#include <map>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

// The member of `set` after `prev` (0 = from the first) of the kind gmasel asks for: 0 any, 100
// a marker, else a host type; 0 past the last. One step of an index whatever else the set holds.
model::Id nextOfKind(const model::Model& m, const model::Element& set, model::Id prev,
                     std::int32_t kind) {
  if (kind == 0) return prev == 0 ? set.firstMember() : m.find(prev)->nextInSet();
  if (kind == access::kKindMarker)
    return m.nextMember(set.id, access::kTypeMarker, access::kKindMarker, prev);
  return m.nextMember(set.id, kind, model::Model::kAnySubtype, prev);
}

// Erases element `id` of model `handle`.
int eraseElement(std::int32_t handle, std::int32_t id, std::int32_t& err) {
  model::Model* m = modelOf(handle, err);
  if (!elementIn(m, id, err)) return 1;
  m->erase(id);
  return 0;
}

}  // namespace

// Host type, subtype and temporary flag (1 or 0) of an element; code 3 when it does not exist.
int girtps(const std::int32_t& model, const std::int32_t& element, std::int32_t& type,
           std::int32_t& subtype, std::int32_t& temporary, std::int32_t& err) {
  const model::Element* e = elementIn(modelOf(model, err), element, err);
  type = subtype = temporary = 0;
  if (!e) return 1;
  type = e->type;
  subtype = e->subtype;
  temporary = e->temporary() ? 1 : 0;
  return 0;
}

// State words of an element: the second is the passive flag, the third the handle of its
// workspace (1, the current one, unless it was placed in another); the others are 0.
int girele(const std::int32_t& model, const std::int32_t& element, std::int32_t& word1,
           std::int32_t& passive, std::int32_t& word3, std::int32_t& word4, std::int32_t& word5,
           std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  word1 = passive = word3 = word4 = word5 = 0;
  if (!e) return 1;
  passive = e->passive ? 1 : 0;
  word3 = m->assembly().workspaceHandle(id);
  return 0;
}

// Deletes an element, temporary or not; the call log notes the element. Element 0 is the
// whole-model clean-up: every temporary element goes.
int gidelt(const std::int32_t& model, const std::int32_t& element, std::int32_t& err) {
  Host::current().log().note(element);
  if (element != 0) return eraseElement(model, element, err);
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  m->eraseTemporaries();
  return 0;
}

// Erases an element: its links and application elements go, links to it keep target 0. A base
// surface that a live face still carries (girbas) stays, with code 1997.
int gieras(const std::int32_t& model, const std::int32_t& element, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  if (m->carried(element)) return fail(err, code::kBaseSurfaceCarried);
  m->erase(element);
  return 0;
}

// The next element created is temporary.
int gictem(std::int32_t& err) {
  (void)err;
  Host::current().temporaryNext = true;
  return 0;
}

// Mode 1: every element created is temporary until mode 0, which also ends a pending gictem.
// The error word is written only on failure, so a caller's scratch word keeps its code.
int gictmm(const std::int32_t& mode, std::int32_t& err) {
  Host& h = Host::current();
  if (mode == 1) {
    h.temporaryMode = true;
  } else if (mode == 0) {
    h.temporaryMode = false;
    h.temporaryNext = false;
  } else {
    return fail(err, code::kBadArgument);
  }
  return 0;
}

// Flag 1 marks an existing element temporary, 0 makes it permanent again; the log notes the
// element.
int giitns(const std::int32_t& model, const std::int32_t& element, const std::int32_t& flag,
           std::int32_t& err) {
  Host::current().log().note(element);
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  if (flag != 0 && flag != 1) return fail(err, code::kBadArgument);
  m->setTemporary(element, flag == 1);
  return 0;
}

// Visual attributes: the shown flag first, the thickness fifth and the text attribute sixth;
// the host keeps no other, so they read 0.
int girvis(const std::int32_t& model, const std::int32_t& element, std::int32_t& shown,
           std::int32_t& pickable, std::int32_t& colour, std::int32_t& blink,
           std::int32_t& thickness, std::int32_t& text, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  shown = pickable = colour = blink = thickness = text = 0;
  if (!e) return 1;
  shown = e->shown ? 1 : 0;
  thickness = m->thickness(id);
  text = m->textAttribute(id);
  return 0;
}

// The five model tolerances.
int girtol(const std::int32_t& model, double& t1, double& t2, double& t3, double& t4, double& t5,
           std::int32_t& err) {
  const model::Model* m = modelOf(model, err);
  t1 = t2 = t3 = t4 = t5 = 0.0;
  if (!m) return 1;
  t1 = m->tolerances[0];
  t2 = m->tolerances[1];
  t3 = m->tolerances[2];
  t4 = m->tolerances[3];
  t5 = m->tolerances[4];
  return 0;
}

// The model unit (25.4 for an inch model). A unit that is not positive fails, so that no caller
// divides by it; the unit comes back 0 then.
int giruni(const std::int32_t& model, double& unit, std::int32_t& err) {
  const model::Model* m = modelOf(model, err);
  unit = 0.0;
  if (!m) return 1;
  if (!(m->unit > 0.0)) return fail(err, code::kUnitNotPositive);
  unit = m->unit;
  return 0;
}

// The set that owns an element, 0 when none (or when that set was erased).
int gmares(const std::int32_t& model, const std::int32_t& element, std::int32_t& set,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, element, err);
  set = 0;
  if (!e) return 1;
  if (m->find(e->set())) set = e->set();
  return 0;
}

// The next member of `set` of the given kind after `previous` (0 = from the first), in the order
// they joined the set; end 1 and element 0 past the last. Mode 1 is the only mode; a previous that
// is not a member of the set is a bad argument. Each step costs O(log n), however many members of
// other kinds the set holds.
int gmasel(const std::int32_t& model, const std::int32_t& set, const std::int32_t& kind,
           const std::int32_t& previous, const std::int32_t& mode, std::int32_t& element,
           std::int32_t& end, std::int32_t& err) {
  const model::Id s = set, prev = previous;  // read before the outputs, which may share them
  const std::int32_t k = kind, md = mode;
  model::Model* m = modelOf(model, err);
  const model::Element* owner = elementIn(m, s, err);
  element = 0;
  end = 1;
  if (!owner) return 1;
  if (md != 1) return fail(err, code::kBadArgument);
  if (prev != 0) {
    const model::Element* p = m->find(prev);
    if (!p || p->set() != s) return fail(err, code::kBadArgument);
  }
  const model::Id next = nextOfKind(*m, *owner, prev, k);
  if (next == 0) return 0;
  element = next;
  end = 0;
  return 0;
}

// A point element (host type 1, subtype 1) at xyz, in no host set, with its vertex on the kernel;
// temporary when gictem or gictmm asked for it (a refused call uses up a pending gictem too), in
// the current tolerancing set when there is one. Coordinates that are not finite are a bad
// argument.
int giwpt(const std::int32_t& model, const double* xyz, std::int32_t& point, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;  // read before the output, which may share it
  point = 0;
  model::Model* m = modelOf(handle, err);
  if (!m) return 1;
  if (!xyz || !std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
    return fail(err, code::kBadArgument);
  const geometry::Result<model::Id> made =
      Host::current().kernel(handle)->addPoint(*m, {xyz[0], xyz[1], xyz[2]}, creation.temporary());
  if (!made.ok()) return fail(err, code::kServiceFault);
  point = creation.made(*m, made.value);
  return 0;
}

// The internal reference of an element of the host's model (no model argument: the first one).
// The three words are the caller's (an annotation's words) and change nothing here.
int giucnv(const std::int32_t& element, std::int32_t& internal, const std::int32_t& /*word1*/,
           const std::int32_t& /*word2*/, const std::int32_t& /*word3*/, std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  internal = 0;
  if (!elementIn(&Host::current().model(), id, err)) return 1;
  internal = access::internalReference(id);
  return 0;
}

// Flags the element behind an internal reference as changed; the model keeps each flag given,
// in order. A value that names no live element flags nothing (there is no error word).
void numflg(const std::int32_t& internal, const std::int32_t& flag) {
  Host::current().model().addChangeFlag(access::elementOfReference(internal), flag);
}

// The axis system. girenv's first word is this host's working environment: 1, the model space
// (the host has no other); the second is 1 while the model has a local axis system active and
// the host is not switched to the model axes, else 0.
int girenv(const std::int32_t& model, std::int32_t& environment, std::int32_t& localAxes,
           std::int32_t& err) {
  constexpr std::int32_t kModelSpace = 1;
  const model::Model* m = modelOf(model, err);
  environment = localAxes = 0;
  if (!m) return 1;
  environment = kModelSpace;
  localAxes = m->axes.localActive && !m->axes.onModelAxes ? 1 : 0;
  return 0;
}

// Mode 0 switches the host to the model axes, 1 back to the local axis system (either is kept
// when it holds already); without an active local axis system there is nothing to switch. Any
// other mode is a bad argument. The log notes the mode.
int gicaxm(const std::int32_t& model, const std::int32_t& mode, std::int32_t& err) {
  constexpr std::int32_t kToModelAxes = 0, kBackToLocal = 1;
  Host::current().log().note(mode);
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (mode != kToModelAxes && mode != kBackToLocal) return fail(err, code::kBadArgument);
  if (m->axes.localActive) m->axes.onModelAxes = mode == kToModelAxes;
  return 0;
}

// The element the host gives as an element's proximity answer: the one a fixture set, while it
// is live; 0 otherwise.
int girprox(const std::int32_t& model, const std::int32_t& element, std::int32_t& answer,
            std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  answer = 0;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, id, err)) return 1;
  const std::map<model::Id, model::Id>& given = m->zones().proximity;
  if (const auto p = given.find(id); p != given.end() && m->find(p->second)) answer = p->second;
  return 0;
}

// The model's local axis element, whose record (girmat) is a 3 x 3 matrix row by row; 9065 when
// the model has none (none was given, or it was erased).
int gircsa(const std::int32_t& model, std::int32_t& element, std::int32_t& err) {
  element = 0;
  const model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const model::Id axes = m->zones().localAxisElement;
  if (!m->find(axes)) return fail(err, code::kNoLocalAxisElement);
  element = axes;
  return 0;
}

}  // namespace minihost::svc
