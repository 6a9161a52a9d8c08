// Fixture builders for the datum labels and the association analysis.
#include "minihost/testing/label_fixtures.hpp"

#include <algorithm>
#include <utility>

#include "minihost/host.hpp"

namespace minihost::testing {

bool setLocalAxes(model::Model& m, bool active) {
  m.axes.localActive = active;
  return true;
}

bool setAnnotationText(model::Model& m, Id annotation, std::string_view text) {
  const model::Element* e = m.find(annotation);
  // Turns away dead elements and other types; the refusal of a longer text comes from the model's
  // own call.
  if (!e || e->type != model::type::kAnnotation) return false;
  return m.setAnnotationText(annotation, text);
}

std::string annotationText(const model::Model& m, Id annotation) {
  return m.annotationText(annotation);
}

Id addBaseSurface(model::Model& m, Id face) {
  const model::Element* f = m.find(face);
  if (!f || (f->type != model::type::kFace && f->type != model::type::kSolidFace)) return 0;
  // Returning the recorded surface is what makes later calls give the same element.
  if (const Id base = m.baseSurface(face); base != 0) return base;
  Id base = 0;
  if (geometry::Kernel* k = Host::kernelOf(m); k && k->knows(face))
    if (const auto made = k->addBaseSurface(m, face); made.ok()) base = made.value;
  // Reached when the model has no kernel, the kernel does not know the face, or the kernel's
  // attempt failed: the element then has no geometry from here.
  if (base == 0) base = m.create(model::type::kSurface, 0);
  m.setBaseSurface(face, base);
  return base;
}

Id addSkin(model::Model& m, std::vector<Id> faces) {
  // Every face is checked before the skin is created. An empty list passes and gives a skin
  // without faces.
  if (!std::all_of(faces.begin(), faces.end(), [&](Id f) { return m.find(f) != nullptr; }))
    return 0;
  const Id skin = m.create(model::type::kSkin, 0);
  std::vector<model::SkinFace> items;
  for (Id f : faces) items.push_back({f, 1});
  m.setSkinFaces(skin, std::move(items));
  return skin;
}

bool setSurfaceAssociation(model::Model& m, Id element, bool association) {
  model::Element* e = m.find(element);
  if (!e) return false;
  // False stores an explicit 0; it does not clear the answer.
  e->sibling().answers.surfaceAssociation = association ? 1 : 0;
  return true;
}

bool setCurrentSet(model::Model& m, Id set) { return m.setCurrentSet(set); }

}  // namespace minihost::testing
