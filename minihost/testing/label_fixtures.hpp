// Fixture builders for the datum labels and the association analysis: the axis system, the
// label texts of annotations, base surfaces of faces, skins and the current tolerancing set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// Whether the model has a local axis system active (girenv's second word while the host is not
// switched to the model axes).
bool setLocalAxes(model::Model& m, bool active);

// The label text of an annotation (host type 37) as gyraxa reads it: its cell (1, 0, 2, 1),
// made when missing (after a line 1 of one empty cell when the annotation has no text) in the
// style in force, else given the text; at most 132 characters, "" for none. False, setting
// nothing, for an element that is not a live annotation or a longer text.
bool setAnnotationText(model::Model& m, Id annotation, std::string_view text);
std::string annotationText(const model::Model& m, Id annotation);

// The base surface of a face (host type 6 or 36) that girbas gives: a host type-5 element made
// for it on the first call, the same one on every later call; it carries the face's unbounded
// kernel surface and answers the kernel's face queries as the face (Kernel::addBaseSurface) when
// the face is one the kernel knows. 0 for an element that is not a live face.
Id addBaseSurface(model::Model& m, Id face);

// A skin (host type 13) holding `faces` in order, each as it lies (sense 1; the kernel shows no
// reversed face); 0, making nothing, when a face is not live.
Id addSkin(model::Model& m, std::vector<Id> faces);

// gt3xsa's answer for an element (1: a surface association), given instead of the one the
// sibling derives from the model, for a case the model cannot make; false for an element that
// is not live.
bool setSurfaceAssociation(model::Model& m, Id element, bool association);

// The current tolerancing set that gt3qcp gives (0 clears); false for a set that is not live.
bool setCurrentSet(model::Model& m, Id set);

}  // namespace minihost::testing
