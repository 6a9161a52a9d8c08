// Fixture builders: owners, tolerances written the way the writers write them, annotations.
//
// Everything is written straight into the model, in the stored layout the module's writers
// use, so that readers can be tested before (and independently of) the writers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost {
class Host;
}

namespace minihost::testing {

using model::Id;

// A TolerancingElement (host type 130) of an AssociationKind over the given elements (its
// class-0 links in order, which are its PointedSet), in `set`, as the association writer leaves
// it: the faces of a SING (host type 36, neither passive nor decoded) at state word 2, "in an
// association"; the counters with `classWord` as X (0: the class word the writer takes, from the
// sibling's classification of the owner, or of the pair for the TTRS family over two elements)
// and relation word -1 (a pair's FeatureCode for the TTRS family over two); the writer's
// VersionLevel. Without a live host holding `m` (no geometry to classify by) X is `classWord`
// and the relation -1.
Id addOwner(model::Model& m, std::int32_t associationKind, std::vector<Id> elements, Id set = 0,
            std::int32_t classWord = 0);

// A ToleranceSatellite numbered `number` on `owner` ("TOLERANC.SAT", kind 2), counted in the
// owner's counters under the number's record type.
Id addSatellite(model::Model& m, Id owner, std::int32_t number);

// Another application's block on `owner`, skipped by the tolerance walks.
Id addForeignBlock(model::Model& m, Id owner, std::string_view name, std::int32_t number);

// Stored records, in the layout of the storage rules. Each returns the satellite.
Id addDatum(model::Model& m, Id owner, std::int32_t number,
            std::string_view label);  // label "" = none
// Target j (1..50) of subtype 111, 112 or 113, with its N x 1000 link and mark 113; 0 when j
// or the subtype is out of range.
Id addDatumTarget(model::Model& m, Id owner, std::int32_t subtype, std::int32_t j, Id target,
                  std::vector<double> sizes);
Id addType2(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
            std::vector<std::int32_t> afterSubtype, std::vector<double> reals);
Id addSize(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
           std::vector<std::int32_t> afterSubtype, double upper, double lower,
           std::string_view text = {});
Id addThread(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
             std::string_view threadClass, double pitch);
Id addType4(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
            std::vector<std::int32_t> afterSubtype, std::vector<double> reals);
Id addFreeText(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
               std::string_view text, bool withSwitch);
Id addLabelSet(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype, std::int32_t value,
               std::vector<std::string_view> labels);

// A stored record written as it stands (for records a writer would not make).
void writeStored(model::Model& m, Id owner, std::int32_t number, std::vector<std::int32_t> ints,
                 std::vector<double> reals, std::vector<std::string_view> texts);

// Annotations of tolerance `number` on `owner`: the main annotation (host type 37, or `type`
// when given, subtype 1) with +N to the owner and -N from the owner; a secondary annotation
// (37/2, mark 115, links 115 both ways with the main one); and the older layout whose first
// link, of class 102, points straight at the satellite.
Id addMainAnnotation(model::Model& m, Id owner, std::int32_t number,
                     std::int32_t type = model::type::kAnnotation);
Id addSecondaryAnnotation(model::Model& m, Id main);
Id addOlderAnnotation(model::Model& m, Id satellite);

// A host drafting group of `members`, the first its owner; false, with no group made, for
// fewer than two or when a member is not live, is given twice or is in a group already.
bool addDraftingGroup(model::Model& m, const std::vector<Id>& members);

// A size-tolerance group of ToleranceSatellites as the writer leaves it: a class-88 link from
// `leader` to each member and a class-89 link back. False, with no link made, when an element is
// not live, a member is given twice or is the leader, or one of them is in a group already.
bool addSizeGroup(model::Model& m, Id leader, std::vector<Id> members);

// A group given by application links: class 14 from `base` to `attached` and class 15 back.
struct ApplicationGroup {
  model::LinkId toAttached = 0;  // held by the base
  model::LinkId toBase = 0;      // held by the attached annotation
};
ApplicationGroup addApplicationGroup(model::Model& m, Id base, Id attached);
// A group link of class `cls` (14 or 15) on `annotation` whose target has been erased: it
// stays with target 0. Gives the link.
model::LinkId addDanglingGroupLink(model::Model& m, Id annotation, std::int32_t cls);

// Another drafting annotation (host type 98), in no tolerance.
Id addOtherAnnotation(model::Model& m);
// A dimension annotation showing tolerance `number` of `owner` in a drafting view: a type-98
// element with record 94, the owner's next drafting element (a -N link to it, +N back).
Id addDimensionAnnotation(model::Model& m, Id owner, std::int32_t number);
// Record 106: the annotation takes no part in groups.
void excludeFromGroups(model::Model& m, Id annotation);

// A name-label pair: record 125 on `element` (the side, the two offsets) and class-126 links
// from the element to `label` and back.
void addNameLabel(model::Model& m, Id element, Id label, std::int32_t side, double offset1 = 0.0,
                  double offset2 = 0.0);

// A set (host type 1000).
Id addSet(model::Model& m);

// A box part: a set holding a 100 x 60 x 40 box solid with six planar faces (their edges and
// vertices too), and a SING owner on its top face (normal +z).
struct BoxPart {
  Id set = 0;
  Id solid = 0;
  std::vector<Id> faces;
  Id top = 0;
  Id bottom = 0;
  Id owner = 0;
};
BoxPart addBoxPart(Host& host);
// The box part whose solid must be updated (the host's "stale box").
BoxPart addStaleBox(Host& host);

// A 100 x 60 x 40 part with a cylindrical hole (radius 10 along z): SING owners on the hole's
// face, on the side face facing +x and on the opposite one facing -x; a TTRS over the hole and
// the side owners (a cylinder parallel to a plane), and one over the two side owners (a width).
struct HolePart {
  Id set = 0;
  Id solid = 0;
  Id holeFace = 0;
  Id sideFace = 0;
  Id oppositeFace = 0;
  Id holeOwner = 0;
  Id sideOwner = 0;
  Id oppositeOwner = 0;
  Id ttrs = 0;
  Id width = 0;
};
HolePart addHolePart(Host& host);

// The classification this host gives the owner of one face: the face's own.
model::Classification classifyFace(Host& host, Id face);

// Overrides the classification of pair `pair` with the words it derives and the count word 2 of
// a two-sided pair: for a pair whose geometry does not show it as one.
void makeTwoSided(Host& host, Id pair);

}  // namespace minihost::testing
