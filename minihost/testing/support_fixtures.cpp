// Fixture builders for the support geometry of a tolerance.
#include "minihost/testing/support_fixtures.hpp"

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/path_fixtures.hpp"

namespace minihost::testing {

namespace {

// Builds datum targets, an axis tolerance and drafting elements in a host's model and returns
// their ids for a test to use. The part is made first, because paths, owners and tolerances are
// then attached to its faces or axis.
constexpr std::int32_t kPathOfFace = -6;
constexpr std::int32_t kFaceKind = 1;
constexpr std::int32_t kTargetSubtype = 111;

}  // namespace

TargetPart addTargetPart(Host& host, TargetRoute route) {
  model::Model& m = host.model();
  TargetPart t;
  if (route == TargetRoute::Designated) {
    const PathRoutePart p = addPathRoutePart(host);
    t.part = p.part;
    t.designated = p.designated;
  } else {
    t.part = addHolePart(host);
  }
  // The side face is the target on every route; only what hangs on it differs. Face leaves it
  // without a path, Designated gives it a path, and Made adds the opposite face as its one related
  // element.
  t.target = t.part.sideFace;
  if (route != TargetRoute::Face) m.setPath(t.target, kPathOfFace, kFaceKind);
  if (route == TargetRoute::Made) m.setRelatedElements(t.target, {t.part.oppositeFace});
  t.tolerance = addDatumTarget(m, t.part.sideOwner, kTargetSubtype, 1, t.target, {});
  return t;
}

AxisOwner addAxisOwner(Host& host) {
  model::Model& m = host.model();
  AxisOwner a;
  a.h = addHoleFeatures(host);
  a.owner = addOwner(m, gdt::kind::kSing, {a.h.axis}, a.h.part.set);
  m.setClassification(a.owner,
                      {.featureClass = 3, .featureCase = 1, .featureCode = 330, .count = 1});
  a.tolerance = addType2(m, a.owner, 0, 1, {0, 0}, {0.05});
  return a;
}

Id addDraftingElement(model::Model& m, const gdt::ViewAxisFrame& view) {
  const Id e = addOtherAnnotation(m);
  m.setViewFrame(e, view.values);
  return e;
}

}  // namespace minihost::testing
