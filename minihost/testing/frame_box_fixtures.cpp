// Fixture builders for boxed frames and the host's switch of "IAFHAU" with the font.
#include "minihost/testing/frame_box_fixtures.hpp"

#include <string>
#include <utility>

#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"

namespace minihost::testing {

namespace {

namespace p = gdt::drafting::param;

// The frames of the 3D frames: on the plane y = 15 over the top face, and on the plane y = 30
// through the hole's axis; each U = +x and V = +z.
constexpr std::array<double, 9> kOverTop{0, 1, 0, 15, 0, 0, 40, 0, 1};
constexpr std::array<double, 9> kThroughHole{0, 1, 0, 30, 0, 0, 0, 0, 1};
// The drafting view on the plane y = 15.
constexpr std::array<double, 9> kFrontAtFifteen{0, 1, 0, 15, 0, 0, 0, 0, 1};

// The AnnotationKind of a tolerance frame and the numbers the fixtures use.
constexpr std::int32_t kFrameKind = model::kToleranceFrameKind;
constexpr std::int32_t kToleranceSlot = 1;
constexpr std::int32_t kDatumNumber = 1001;

// Makes live annotation `a` a tolerance frame holding kBoxedFrameText at `at`, in the frame
// `frame` (in no view) or in view `view`.
void makeFrame(model::Model& m, Id a, std::array<double, 2> at, const std::array<double, 9>& frame,
               std::int32_t view = 0) {
  model::FrameCreation c;
  c.frameTextKind = 3;  // a tolerance frame
  c.frame = frame;
  model::makeFrameAnnotation(m, a, kFrameKind, at, 0.0, std::string(kBoxedFrameText), std::nullopt,
                             std::move(c), view);
}

// `e` a member of `set`, as host membership and as the sibling's owning set.
void joinSet(model::Model& m, Id set, Id e) {
  if (m.find(e)->set() == 0) m.addToSet(set, e);
  m.setOwningSet(e, set);
}

}  // namespace

BoxedFrame addBoxedFrame(Host& host, BoxSupport on, std::int32_t percent) {
  model::Model& m = host.model();
  addDraftingStandards(m);
  BoxedFrame b;
  b.faces = addLeaderFaces(host);
  const Id set = b.faces.part.set;
  b.set = makeToleranceSet(m, set, percent);
  m.setCurrentSet(set);
  const bool hole = on == BoxSupport::CylindricalFace;
  switch (on) {
    case BoxSupport::PlanarFace: b.designated = b.faces.topCopy; break;
    case BoxSupport::CylindricalFace: b.designated = b.faces.holeCopy; break;
    case BoxSupport::ReversedFace: b.designated = b.faces.reversedTop; break;
    case BoxSupport::SolidFace: b.designated = b.faces.top; break;
    case BoxSupport::Line:
      b.designated =
          host.geometry().addLine(m, lineRecord(0.0, 100.0, {1, 0, 0}, {0, 15, 40}), false).value;
      break;
    case BoxSupport::Reference: b.designated = addReference(m, b.faces.topCopy, set); break;
    case BoxSupport::PlaneElement:
      b.designated = host.geometry().addPlane(m, planeFrame({0, 0, 40}, {0, 0, 1}), false).value;
      break;
    case BoxSupport::Skin:
      b.designated = addSkinOfSenses(m, {{b.faces.topCopy, 1}, {b.faces.sideCopy, 1}});
      break;
  }
  joinSet(m, set, b.designated);
  const bool onFace = on != BoxSupport::Line && on != BoxSupport::Reference;
  const Id feature = onFace ? b.designated : b.faces.topCopy;
  joinSet(m, set, feature);
  b.owner = addOwner(m, gdt::kind::kSing, {feature}, set);
  joinSet(m, set, b.owner);
  b.tolerance =
      addType4(m, b.owner, kToleranceSlot, b.record.subtype, b.record.ints, b.record.reals);
  b.frame = addMainAnnotation(m, b.owner, m.find(b.tolerance)->application()->number);
  joinSet(m, set, b.frame);
  b.view = gdt::ViewAxisFrame{hole ? kThroughHole : kOverTop};
  makeFrame(m, b.frame, hole ? std::array<double, 2>{62, 20} : std::array<double, 2>{10, 5},
            b.view.values);
  b.normal = hole ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 1};
  b.foot = hole ? std::array<double, 3>{60, 30, 20} : std::array<double, 3>{10, 15, 40};
  joinSet(m, set, b.faces.sideCopy);
  b.second = addOwner(m, gdt::kind::kSing, {b.faces.sideCopy}, set);
  joinSet(m, set, b.second);
  b.datum = addDatum(m, b.second, kDatumNumber, "A");
  setReferenceText(m, b.datum, "A|B-C");
  return b;
}

ViewBoxedFrame addViewBoxedFrame(Host& host, std::int32_t percent) {
  ViewBoxedFrame v;
  v.base = addBoxedFrame(host, BoxSupport::SolidFace, percent);
  model::Model& m = host.model();
  v.shown = v.base.frame;
  v.viewNumber = addView(host, kFrontAtFifteen);
  const std::int32_t number = m.find(v.base.tolerance)->application()->number;
  v.frame = addMainAnnotation(m, v.base.owner, number, model::type::kOtherAnnotation);
  joinSet(m, v.base.set.set, v.frame);
  makeFrame(m, v.frame, {10, 45}, kFrontAtFifteen, v.viewNumber);
  m.draftingObjects().currentPlane = model::viewOf(m, v.viewNumber)->plane;
  return v;
}

void switchHeightWithFont(Host& host, double symbolHeight) {
  const model::Model& m = host.model();
  setFontHeights(host, {{kAmericanSymbolFontNumber, symbolHeight},
                        {kIsoSymbolFontNumber, symbolHeight},
                        {parameter(m, p::kUgrprg)[0], parameter(m, p::kIafhau)[0]}});
}

void setFontHeights(Host& host, std::map<std::int32_t, double> heights) {
  host.fontHeights = std::move(heights);
}

}  // namespace minihost::testing
