// Fixture builders for the temporary display supports.
#include "minihost/testing/display_fixtures.hpp"

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/path_fixtures.hpp"

namespace minihost::testing {

namespace {

// Builds three arrangements on the box and hole parts: a copied face with its base surface, a
// reference that keeps a circle's record, and a size between two hole axes. Each builder starts
// from a ready part, puts its own elements into that part's set and returns the ids.
// associateSideAt70 changes a TwoAxisSize that addTwoAxisSize has already built.
constexpr double kAxisSize = 10.0;  // the nominal size set on each axis line
constexpr std::int32_t kCodeBetweenAxes = 332;

// A size tolerance (subtype 1) on `owner`, as the hole features have one.
Id addSizeOn(model::Model& m, Id owner) { return addSize(m, owner, 0, 1, {1}, 0.1, -0.1); }

}  // namespace

PlanarHostFace addPlanarHostFace(Host& host) {
  model::Model& m = host.model();
  PlanarHostFace p;
  p.box = addBoxPart(host);
  p.face = addFaceCopy(m, p.box.top);
  m.addToSet(p.box.set, p.face);
  // The base surface is read from the copy, not made here, so it is whatever addFaceCopy gave that
  // face.
  p.base = m.baseSurface(p.face);
  p.owner = addOwner(m, gdt::kind::kSing, {p.face}, p.box.set);
  p.size = addSizeOn(m, p.owner);
  return p;
}

CircleReference addCircleReference(Host& host) {
  CircleReference r;
  r.hole = addHoleFeatures(host);
  const auto circle = host.geometry().curveRecord(r.hole.topCircle);
  // Without a readable curve record no reference is made and its id stays 0.
  if (circle.ok())
    r.reference = addKeptReference(host.model(), circle.value.circle, r.hole.part.set);
  return r;
}

TwoAxisSize addTwoAxisSize(Host& host) {
  model::Model& m = host.model();
  TwoAxisSize s;
  s.part = addTwoHolePart(host);
  s.lines = s.part.axes;
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    m.setNominalSize(s.lines[i], kAxisSize, kAxisSize, 1);
    s.owners[i] = addOwner(m, gdt::kind::kSing, {s.lines[i]}, s.part.set);
    // Axis i is classified from hole face i, so the part's axes and hole faces must be listed in
    // the same order.
    m.setClassification(s.owners[i], classifyFace(host, s.part.holeFaces[i]));
  }
  s.ttrs = addOwner(m, gdt::kind::kTtrs, {s.owners[0], s.owners[1]}, s.part.set);
  // The pair is classified from the model first, and then just the feature code and the count are
  // replaced. The other fields keep what classify derived.
  model::Classification pair = sibling::classify(m, host.geometry(), s.ttrs);
  pair.featureCode = kCodeBetweenAxes;
  pair.count = 2;
  m.setClassification(s.ttrs, pair);
  s.size = addSizeOn(m, s.ttrs);
  // This owner holds the TTRS itself, not the two axes, so it is one level above the size.
  s.record = addOwner(m, gdt::kind::kTtrs, {s.ttrs}, s.part.set);
  model::Classification measuring;
  measuring.featureClass = 2;
  measuring.featureCase = 2;
  measuring.count = 2;
  m.setClassification(s.record, measuring);
  return s;
}

Id associateSideAt70(Host& host, const TwoAxisSize& s) {
  model::Model& m = host.model();
  const auto point = host.geometry().addPoint(m, {70, 30, 30}, false);
  // If the point can't be made, the side is left unassociated and its components stay as they
  // were.
  if (!point.ok()) return 0;
  m.addToSet(s.part.set, point.value);
  setSurfaceAssociation(m, s.owners[1], true);
  m.setComponents(s.owners[1], 0, {point.value});
  return point.value;
}

}  // namespace minihost::testing
