// Fixture builders for the definition checks.
#include "minihost/testing/check_fixtures.hpp"

#include <algorithm>
#include <utility>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"

namespace minihost::testing {

namespace {

// Builds model elements for the definition checks and plants the answers that the sibling's
// services are to give about them. Each builder makes a box part, picks faces by the direction of
// their normals, puts owners over them and last hands the owners and the part's set to one owning
// set. The setters write on elements that already exist, so a builder or another creator has to
// run first. Those that write directly look up the elements they name before they write, so a
// refusal leaves the stored answers as they were.
constexpr std::int32_t kPlanarClass = 2;
constexpr std::int32_t kTwoParallelPlanes = 222;

// The owners and the part's set join the tolerancing set `set`, the part's set when 0.
void joinSet(model::Model& m, Id partSet, Id set, const std::vector<Id>& owners) {
  const Id owning = set != 0 ? set : partSet;
  // With `set` 0 the part's set becomes its own owning set.
  m.setOwningSet(partSet, owning);
  for (Id o : owners) m.setOwningSet(o, owning);
}

// The points of a face's datum targets, on the block 100 x 60 x 40 at the origin.
const std::vector<geometry::Vec3> kTargetPoints[3] = {
    {{20, 15, 40}, {80, 15, 40}, {50, 45, 40}},  // on the top face: a plane
    {{100, 10, 20}, {100, 50, 20}},              // on the face facing +x: a line
    {{50, 60, 20}},                              // on the face facing +y: a point
};
constexpr std::int32_t kTargetSubtypes[3] = {111, 112, 113};
constexpr const char* kLabels[3] = {"A", "B", "C"};

}  // namespace

SlotFixture addSlot(Host& host, Id set) {
  model::Model& m = host.model();
  SlotFixture s;
  s.part = addSet(m);
  auto solid = host.geometry().makeBox({0, 0, 0}, 100, 60, 40);
  auto elements = host.geometry().addToModel(m, s.part, solid.value);
  for (Id f : elements.value.faces) {
    const auto plane = host.geometry().plane(f);
    if (!plane.ok()) continue;
    // The box is aligned with the axes, so the y component of a unit normal is near -1, 0 or 1.
    // The threshold of 0.5 tells the three apart and leaves room for rounding.
    if (plane.value.normal.y < -0.5) s.faceA = f;
    if (plane.value.normal.y > 0.5) s.faceB = f;
  }
  s.owner = addOwner(m, gdt::kind::kTtrs, {s.faceA, s.faceB}, s.part, kPlanarClass);
  m.find(s.owner)->sibling().counters.relation = kTwoParallelPlanes;
  joinSet(m, s.part, set, {s.owner});
  return s;
}

DatumFrameFixture addDatumReferenceFrame(Host& host, Id set) {
  model::Model& m = host.model();
  DatumFrameFixture d;
  d.part = addBoxPart(host);
  d.faces[0] = d.part.top;
  for (Id f : d.part.faces) {
    const auto plane = host.geometry().plane(f);
    if (!plane.ok()) continue;
    if (plane.value.normal.x > 0.5) d.faces[1] = f;
    if (plane.value.normal.y > 0.5) d.faces[2] = f;
  }
  d.owners[0] = d.part.owner;
  // addBoxPart has already made this owner, so its class word is set here. The owners of the other
  // two faces get theirs from addOwner below.
  m.find(d.owners[0])->sibling().counters.classWord = kPlanarClass;
  for (std::size_t i = 1; i < 3; ++i)
    d.owners[i] = addOwner(m, gdt::kind::kSing, {d.faces[i]}, d.part.set, kPlanarClass);
  for (std::size_t i = 0; i < 3; ++i) {
    d.datums[i] = addDatum(m, d.owners[i], gdt::kBaseDatum, kLabels[i]);
    // The targets are numbered from 1 within each datum: 1, 2, 3 on A, then 1, 2 on B, then 1 on
    // C.
    std::int32_t j = 0;
    for (const geometry::Vec3& p : kTargetPoints[i]) {
      const Id point = host.geometry().addPoint(m, p, false).value;
      d.targets[i].push_back(point);
      addDatumTarget(m, d.owners[i], kTargetSubtypes[i], ++j, point, {});
    }
  }
  joinSet(m, d.part.set, set, {d.owners.begin(), d.owners.end()});
  return d;
}

bool setTargetRating(model::Model& m, Id firstTarget, std::int32_t result) {
  model::Element* e = m.find(firstTarget);
  if (!e) return false;
  e->sibling().answers.targetRating[firstTarget] = result;
  return true;
}

bool setRelatedElement(model::Model& m, Id owner, Id related) {
  model::Element* e = m.find(owner);
  if (!e || !m.find(related)) return false;
  e->sibling().answers.relatedElement[owner] = related;
  return true;
}

bool setRelatedList(model::Model& m, Id owner, const std::vector<Id>& related) {
  model::Element* e = m.find(owner);
  // An empty list passes this test and is stored, which is how "no related elements" is expressed.
  if (!e || !std::all_of(related.begin(), related.end(), [&](Id r) { return m.find(r); }))
    return false;
  e->sibling().answers.relatedList = related;
  return true;
}

bool setRelationCode(model::Model& m, Id a, Id b, std::int32_t code) {
  model::Element* e = m.find(a);
  if (!e || !m.find(b)) return false;
  // The smaller id comes first in the key, so the pairs (9, 4) and (4, 9) both use {4, 9}.
  e->sibling().answers.relationCode[{std::min(a, b), std::max(a, b)}] = code;
  return true;
}

bool setRelationWords(model::Model& m, Id a, Id b, std::int32_t word1, std::int32_t word2) {
  return m.setRelationWords(a, b, {word1, word2});
}

bool setPlaneDistance(model::Model& m, Id p, Id l, double d) {
  model::Element* e = m.find(p);
  if (!e || !m.find(l)) return false;
  // Unlike a relation code, this key keeps its order: {p, l} and {l, p} are two different entries.
  e->sibling().answers.planeDistance[{p, l}] = d;
  return true;
}

}  // namespace minihost::testing
