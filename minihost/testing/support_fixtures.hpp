// Fixture builders for the support geometry of a tolerance: datum targets whose support is found
// on a face by the three routes a target takes to its face, an axis owner classified as an axial
// feature, and drafting elements whose view frame is given.
#pragma once

#include "gdt/view_frame.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"

namespace minihost::testing {

// How a datum target reaches the face its support is projected onto.
enum class TargetRoute {
  Face,        // the target is the face
  Designated,  // the target's path (code -6, decoded kind 35) designates the face
  Made,        // the target's path (code -6) and its last related element give a made face
};

// A datum target (subtype 111, slot 1) on the hole part's side owner whose target is the side
// face (x = 100; the centre of its box (100, 30, 20)). By `route`: the face itself; a path that
// designates a permanent copy of the hole face; a path whose related element is the opposite face
// (x = 0), from which gcwvsf makes a skin of one face copy.
struct TargetPart {
  HolePart part;
  Id target = 0;      // the side face
  Id tolerance = 0;   // the target's satellite
  Id designated = 0;  // TargetRoute::Designated: the copy of the hole face
};
TargetPart addTargetPart(Host& host, TargetRoute route);

// The hole part's features with a SING owner over the hole's axis (the line along +z through
// (50, 30)), classified as a cylindrical feature of size (class 3, count word 1), and a type-2
// tolerance on it.
struct AxisOwner {
  HoleFeatures h;
  Id owner = 0;
  Id tolerance = 0;
};
AxisOwner addAxisOwner(Host& host);

// A drafting element (an annotation of host type 98) whose drafting view has the frame `view`.
Id addDraftingElement(model::Model& m, const gdt::ViewAxisFrame& view);

}  // namespace minihost::testing
