// The drafting generator's working values, which pass from phase to phase within one generation,
// and its first two phases: the classification of the toleranced feature (classification.cpp)
// and the preparation by record type (frame_kinds.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "drafting/parameters.hpp"
#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "records/records.hpp"

namespace gdt::drafting::generation {

// FrameTextKind: the kind of frame-type annotation a tolerance gets (0: none).
namespace frame_text_kind {
inline constexpr std::int32_t kNone = 0;            // a size tolerance: a dimension instead
inline constexpr std::int32_t kPlainText = 1;       // a free text, a datum label of 3 or more
inline constexpr std::int32_t kToleranceFrame = 3;  // types 2 and 4
inline constexpr std::int32_t kShortLabel = 4;      // a datum label of at most 2 characters
inline constexpr std::int32_t kDatumTarget = 5;
inline constexpr std::int32_t kLabelTriples = 7;  // type 6
}  // namespace frame_text_kind

// The generator's feature kind is the sibling's FeatureClass (gt3rc1's first word), its feature
// class the FeatureCase (the second), refined for a pattern into the classes below.
namespace feature_kind {
inline constexpr std::int32_t kSpherical = 1;
inline constexpr std::int32_t kPlanar = 2;
inline constexpr std::int32_t kCylindrical = 3;
inline constexpr std::int32_t kRevolute = 5;
}  // namespace feature_kind
namespace feature_class {
inline constexpr std::int32_t kSingle = 1;
inline constexpr std::int32_t kPattern = 3;
inline constexpr std::int32_t kComposite = 4;
// A pattern refined: by its related element, planar or not; without one, by its first component
// under key 1, planar or not.
inline constexpr std::int32_t kRelatedPlanar = 30;
inline constexpr std::int32_t kRelatedOther = 31;
inline constexpr std::int32_t kComponentOther = 32;
inline constexpr std::int32_t kComponentPlanar = 33;
}  // namespace feature_class

// The generator's modes (the position argument read by mode; 0: not read).
inline constexpr std::int32_t kDefaultPlacement = 0;

// A frame or label text, and a label triple's text.
inline constexpr std::int32_t kTextLength = 132;
inline constexpr std::int32_t kLabelLength = 20;
inline constexpr std::int32_t kMaxLabels = 8;

// The label triples of a type-6 record: how many are shown, and eight texts with their lengths.
struct LabelTriples {
  std::int32_t count = 0;
  std::array<std::int32_t, kMaxLabels> lengths{};
  std::array<FixedText<kLabelLength>, kMaxLabels> texts;
};

// The supports of the annotation and what the host gave of them.
struct Supports {
  SupportPair pair;
  SupportPair display;
  GeometricKindPair kinds;
  std::array<Element, 2> geometricElements{};
  std::array<Element, 2> associations{};
  std::array<Element, 2> planes{};
  SupportGeometry geometry;
  std::int32_t count = 0;
  std::int32_t circleStatus = 0;
};

// The annotation plane: its element, its frame, its origin and its two axes.
struct AnnotationPlane {
  Element element = 0;
  ViewAxisFrame frame;
  Triple origin{};
  std::array<Triple, 2> axes{};
};

// The rotation given to a label partner.
struct Rotation {
  bool rotated = false;
  std::array<std::int32_t, 2> words{};
  double angle = 0.0;  // degrees
};

// Temporary elements and lists made for one generation. Each is held by the generator's frame
// from the moment it exists; these name them for the phases that use them.
struct Temporaries {
  Element plane = 0;
  std::array<Element, 2> lines{};
  Handle projections = 0;               // the temporary projection results
  Handle pathResults = 0;               // the results of the path supports
  Handle pathElements = 0;              // elements made from path supports
  Handle pathCopies = 0;                // copies made of path elements
  std::array<Handle, 2> noteStacks{};   // the lengths and lines of the coordinate notes
  std::array<Handle, 2> labelStacks{};  // the stacks of the name labels
  Element auxiliary = 0;                // the auxiliary element of the frame creation
};

// Every working value of one generation, by the names the phases use; all cleared at the start
// (texts blank).
struct WorkingValues {
  Text16 standard;    // "UNMSTD"; ANSI and ASME by its first four characters
  double step = 0.0;  // 20.0 / the model unit
  // As gt3rto reads it; a TTR1 owner gives way to its first pointed element (classification),
  // and a datum target takes the number t3grtgu gives it.
  records::WholeRecord record;
  std::int32_t symbolIndex = 0;  // the subtype, 7 for a type-4 subtype 8 on a curve
  // The name label linked to the tolerance (0: none), its side and its offsets.
  Element labelPartner = 0;
  std::int32_t partnerSide = 0;
  std::array<double, 2> partnerOffsets{};

  // The classification. The feature is the element classified, the second feature a second
  // pointed element (0: none); the owner sub-kind is the owner's host subtype.
  Element feature = 0, secondFeature = 0;
  std::int32_t ownerSubKind = 0;
  std::int32_t featureKind = 0, featureClass = 0, featureCode = 0, featureCount = 0;
  std::int32_t constituentCount = 0;  // the count word of the last constituent read
  std::int32_t ownerKind = 0;         // the owner's FeatureClass (types other than 4)
  std::int32_t supportWord = 0;       // of a pattern
  // 1: the tolerance applies through its owner's PointedSet; the plane's own copy of it.
  std::int32_t pointedSetAnswer = 0, planeAnswer = 0;
  // The supports of an angle display (0, 0 and 0 when none were asked for); those that are
  // temporary are held by the generator's frame.
  std::int32_t angleCount = 0;
  std::array<Element, 2> anglePair{};
  std::int32_t angleKind = 0;

  // What is to be drawn.
  std::int32_t frameTextKind = frame_text_kind::kNone;
  std::int32_t symbolNumber = 0;
  std::int32_t dimensionKind = 0;  // 0: no dimension-type annotation
  bool thirdValue = false;         // a type-4 record whose third value is shown
  std::int32_t builderOption = 0;
  FixedText<kTextLength> text;
  std::int32_t textLength = 0;
  LabelTriples labels;
  bool mark118 = false;  // the annotation of a datum label longer than 2 characters

  Supports supports;
  AnnotationPlane plane;
  Rotation rotation;
  bool record96 = false;  // data record 96 on the tolerance satellite
  // Every element generated, the annotation first.
  Handle generated = 0;
  std::int32_t generatedCount = 0;
  Code keptCode = 0;  // a tolerated code, reported at the end
  Temporaries temporaries;
};

// One generation: what the generator was called with, its working values and its saved
// DraftingContext. Declared before the generator's frame, so that the saved context outlives
// every exit.
struct Generation {
  Generation(Model m, Element t, std::int32_t generationMode)
      : model(m), tolerance(t), mode(generationMode), context(model) {}
  Generation(const Generation&) = delete;
  Generation& operator=(const Generation&) = delete;

  Model model = 0;
  Element tolerance = 0;
  Element referencePlane = 0;
  std::int32_t mode = kDefaultPlacement;
  std::array<double, 5> position{};
  std::int32_t groupingWord = 1;  // 1: the annotation may be regrouped
  WorkingValues v;
  ContextBracket context;  // its saved() is the "context saved" flag
  // The preparation ended the generation: a normal return with nothing made.
  bool finished = false;
};

// The generator's roads for a failed call, each taking the frame's error exit (1 for the
// caller, which then leaves through the exit taken). Mapped: 1, 2, 3 and 7 pass, 36, 198 and 200
// give 36, 5792 gives 18105, any other code 18100. Passed: the code unchanged. Own: a code of
// the generator's.
[[nodiscard]] inline int mapped(frame::Frame& f) {
  (void)f.failNoAnchor();
  return kFailed;
}
[[nodiscard]] inline int passed(frame::Frame& f) {
  (void)f.pass();
  return kFailed;
}
[[nodiscard]] inline int own(frame::Frame& f, Code code) {
  (void)f.raise(code);
  return kFailed;
}

// The DraftingContext saved (gyusec) unless it is saved already; its failure passes.
[[nodiscard]] int saveContext(frame::Frame& f, Generation& g);

// The classification of the toleranced feature: the feature and second feature, the feature's
// kind, class, code and count, the PointedSetAnswer and plane answer, a pattern's support word
// and refined class, and the supports of an angle display (their temporaries held by `f`). Every
// failure takes the mapped road. 1 once the frame's exit is taken.
[[nodiscard]] int classifyFeature(frame::Frame& f, Generation& g);

// The preparation by record type, after the classification: FrameTextKind, SymbolNumber,
// DimensionKind, text or labels, and the parameters the type forces under the saved context. A
// datum of subtype 2, 11, 12 or 13 sets `finished`; a type outside 1..6 raises 18100. 1 once the
// frame's exit is taken.
[[nodiscard]] int prepareByType(frame::Frame& f, Generation& g);

// When the third value of a type-4 record is shown; the first rule applies during the
// classification, the second during the preparation, under an American standard only.
enum class ThirdValueStage : std::uint8_t { Classification, Preparation };
// Sets the third-value flag, with GroupingWord 0, when the rule of `stage` holds for g's record.
void markThirdValue(Generation& g, ThirdValueStage stage);

}  // namespace gdt::drafting::generation
