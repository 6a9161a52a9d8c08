// Fixture builders for the geometry of the presentation.
#include "minihost/testing/geometry_fixtures.hpp"

#include <algorithm>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"

namespace minihost::testing {

namespace {

using geometry::Vec3;

// Also the length of the hole axes and, halved, the level that parts top from bottom circles, so
// it must agree with the height of the part addHolePart builds.
constexpr double kHeight = 40.0;  // of the box parts
constexpr Vec3 kUp{0, 0, 1};

// The kind becomes the reference's subtype and says how its record is to be read, so each caller
// must pair the two: the point subtype goes with three coordinates, the line subtype with a line
// record's values.
Id keeping(model::Model& m, std::int32_t kind, std::vector<double> record, Id set) {
  const Id r = m.create(model::type::kReference, kind, set);
  m.setGeometry(r, std::move(record));
  return r;
}

// The element a fixture makes on the kernel, in `set`.
Id inSet(model::Model& m, const geometry::Result<Id>& made, Id set) {
  // A failed result becomes 0 and nothing joins the set; the value is read only after this test.
  if (!made.ok()) return 0;
  m.addToSet(set, made.value);
  return made.value;
}

// The axis of a hole along z through (x, y) from the bottom of a box part to its top.
Id addAxis(Host& host, double x, double y, Id set) {
  return inSet(host.model(),
               host.geometry().addLine(host.model(), lineRecord(0, kHeight, kUp, {x, y, 0}), false),
               set);
}

// The solid's elements must be in the model before its faces can be asked for their kind by Id.
// The kind test passes over other faces, such as the flat ends of a cone, and the owner comes last
// because it needs the face found.
RevolutionPart revolutionPart(Host& host, geometry::Result<geometry::SolidHandle> solid,
                              geometry::SurfaceKind kind) {
  model::Model& m = host.model();
  RevolutionPart p;
  p.set = addSet(m);
  const auto elements = host.geometry().addToModel(m, p.set, solid.value);
  p.solid = elements.value.solid;
  for (Id f : elements.value.faces)
    if (host.geometry().surfaceKind(f).value == kind) p.face = f;
  p.owner = addOwner(m, gdt::kind::kSing, {p.face}, p.set);
  return p;
}

}  // namespace

Id addReference(model::Model& m, Id target, Id set) {
  // Tested before the create, so a dead target leaves no stray reference behind.
  if (!m.find(target)) return 0;
  const Id r = m.create(model::type::kReference, model::Model::kNamingReference, set);
  m.setReferenceTarget(r, target);
  return r;
}

Id addKeptReference(model::Model& m, Vec3 point, Id set) {
  return keeping(m, model::type::kPoint, {point.x, point.y, point.z}, set);
}
Id addKeptReference(model::Model& m, const gdt::LineRecord& line, Id set) {
  return keeping(m, model::type::kLine, {line.values.begin(), line.values.end()}, set);
}
Id addKeptReference(model::Model& m, const gdt::ViewAxisFrame& frame, Id set) {
  return keeping(m, model::type::kPlane, {frame.values.begin(), frame.values.end()}, set);
}
Id addKeptReference(model::Model& m, const gdt::CircleRecord& circle, Id set) {
  return keeping(m, model::type::kCircle, {circle.values.begin(), circle.values.end()}, set);
}

gdt::LineRecord lineRecord(double start, double end, Vec3 direction, Vec3 point) {
  gdt::LineRecord r;
  // Start and end are measured from the point along the direction, which is stored as given,
  // without normalising: start 0, end 40, direction +z and point (50, 30, 0) run from z = 0 to z =
  // 40.
  r.values = {start, end, direction.x, direction.y, direction.z, point.x, point.y, point.z};
  return r;
}

gdt::ViewAxisFrame frameOf(Vec3 o, Vec3 u, Vec3 v) {
  // Stored row by row, each row holding one coordinate of O, U and V. O (0, 0, 40), U along x and
  // V along y give 0, 1, 0, 0, 0, 1, 40, 0, 0, which is kTopView.
  return {{o.x, u.x, v.x, o.y, u.y, v.y, o.z, u.z, v.z}};
}

HoleFeatures addHoleFeatures(Host& host) {
  model::Model& m = host.model();
  geometry::Kernel& k = host.geometry();
  HoleFeatures h;
  h.part = addHolePart(host);
  const Id set = h.part.set;
  // The hole's curved face yields no plane and the side faces have normal z 0, so only the upward
  // face passes 0.5.
  for (Id f : k.facesOf(h.part.solid).value)
    if (const auto p = k.plane(f); p.ok() && p.value.normal.z > 0.5) h.top = f;
  h.axis = addAxis(host, 50, 30, set);
  for (Id e : k.edgesOf(h.part.holeFace).value) {
    // Edges of the hole face that are not circles are passed over. A circle centred at z = 40 lies
    // above half height (20) and is the top one; that at z = 0 is the bottom one.
    if (m.find(e)->type != model::type::kCircle) continue;
    (k.curveRecord(e).value.circle.centre()[2] > kHeight / 2 ? h.topCircle : h.bottomCircle) = e;
  }
  // A copy of the edge's record, so cutting it to an arc leaves the top circle as it is. Values 14
  // and 15 are the start and end angles in degrees. The loop above must have found topCircle
  // first.
  gdt::CircleRecord arc = k.curveRecord(h.topCircle).value.circle;
  arc.value(14) = 0;
  arc.value(15) = 180;
  h.halfArc = inSet(m, k.addCurve(m, arc, false), set);
  h.size = addSize(m, h.part.holeOwner, 0, 1, {1}, 0.1, -0.1);
  h.position = addType4(m, h.part.ttrs, 0, 1, {0, 0, 0}, {0.1});
  h.topReference = addReference(m, h.top, set);
  h.circleReference = addReference(m, h.topCircle, set);
  // Built from the same numbers as the axis but with no link to that element, so a change to one
  // does not reach the other.
  h.lineReference = addKeptReference(m, lineRecord(0, kHeight, kUp, {50, 30, 0}), set);
  return h;
}

TwoHolePart addTwoHolePart(Host& host) {
  model::Model& m = host.model();
  geometry::Kernel& k = host.geometry();
  TwoHolePart p;
  p.set = addSet(m);
  // The order here fixes which hole is 0 and which is 1 in every array of the part.
  const Vec3 axes[] = {{30, 30, 0}, {70, 30, 0}};
  const auto solid = k.makeBoxWithHoles({0, 0, 0}, 100, 60, kHeight, axes, 5);
  const auto elements = k.addToModel(m, p.set, solid.value);
  p.solid = elements.value.solid;
  // Faces are sorted by position, not by the order the kernel lists them: axis x 30 is below 50
  // and goes to 0, x 70 goes to 1. Flat faces give no cylinder and are skipped.
  for (Id f : elements.value.faces)
    if (const auto c = k.cylinder(f); c.ok()) p.holeFaces[c.value.axisPoint.x < 50 ? 0 : 1] = f;
  for (std::size_t i = 0; i < 2; ++i) {
    p.holeOwners[i] = addOwner(m, gdt::kind::kSing, {p.holeFaces[i]}, p.set);
    p.axes[i] = addAxis(host, axes[i].x, axes[i].y, p.set);
  }
  // One list serves the three owners below, so hole 0 comes first in each.
  const std::vector<Id> owners{p.holeOwners[0], p.holeOwners[1]};
  p.ttrs = addOwner(m, gdt::kind::kTtrs, owners, p.set);
  p.pattern = addOwner(m, gdt::kind::kPatt, owners, p.set);
  p.profile = addOwner(m, gdt::kind::kProf, owners, p.set);
  return p;
}

RevolutionPart addSpherePart(Host& host) {
  return revolutionPart(host, host.geometry().makeSphere({50, 30, 20}, 10),
                        geometry::SurfaceKind::Sphere);
}

RevolutionPart addConePart(Host& host) {
  // The radius grows by 5 over a height of 20, so it would reach zero 20 below the base, at the
  // apex z = -20.
  return revolutionPart(host, host.geometry().makeCone({50, 30, 0}, 5, 10, 20),
                        geometry::SurfaceKind::Cone);
}

Id addBackwardSegment(Host& host) {
  const auto made =
      host.geometry().addCurve(host.model(), lineRecord(0, -20, {1, 0, 0}, {0, 0, 0}), false);
  return made.ok() ? made.value : 0;
}

}  // namespace minihost::testing
