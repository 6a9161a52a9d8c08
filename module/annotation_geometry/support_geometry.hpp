// The support geometry of a tolerance (t3gxsgd, exported, with its entries): the one or two
// supports a tolerance is attached to, their GeometricKinds and SupportGeometry, and the
// SupportKind that tells how its annotation is oriented; in modes 2 and 3 also the temporary
// display supports drawn in their place.
#pragma once

#include <array>
#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/support_geometry.hpp"

namespace gdt {

// Mode 1: as t3gxsgd, and the classification words it worked out (arguments 3..8) written back.
[[nodiscard]] int t3gxsg1(const std::int32_t& model, const std::int32_t& tolerance,
                          std::int32_t& type, std::int32_t& subtype, std::int32_t& owner,
                          std::int32_t& ownerSubtype, std::int32_t& featureA,
                          std::int32_t& featureB, std::int32_t& pointedSetAnswer,
                          std::int32_t& count, std::int32_t* supports, std::int32_t* kinds,
                          std::int32_t* geometricElements, double* geometry,
                          std::int32_t& supportKind, std::int32_t* associations, std::int32_t& err);

// Mode 2: always classifies; the temporary display supports in place of the supports, the view
// tests made in the drafting view of `draftingElement` (0: none made).
[[nodiscard]] int t3gxsg2(const std::int32_t& model, const std::int32_t& tolerance,
                          const std::int32_t& draftingElement, std::int32_t& count,
                          std::int32_t* supports, std::int32_t& supportKind, std::int32_t& err);

// Mode 3: the supports as t3gxsgd gives them, and the temporary display supports in the display
// pair; `reference` (-1 none, 0 the current set's planes, else that plane) is the plane a circle
// is sought in, written back with the plane that matched; CircleStatus 1 matched, -1 none matched
// with reference -1, 2 none sought or the search failed.
[[nodiscard]] int t3gxsg3(const std::int32_t& model, const std::int32_t& tolerance,
                          const std::int32_t& type, const std::int32_t& subtype,
                          const std::int32_t& owner, const std::int32_t& ownerSubtype,
                          const std::int32_t& featureA, const std::int32_t& featureB,
                          std::int32_t& reference, std::int32_t& pointedSetAnswer,
                          std::int32_t& circleStatus, std::int32_t& count, std::int32_t* supports,
                          std::int32_t* display, std::int32_t* kinds,
                          std::int32_t* geometricElements, double* geometry,
                          std::int32_t& supportKind, std::int32_t* associations, std::int32_t& err);

namespace support {

// The modes of the one body: t3gxsgd, t3gxsg1, t3gxsg2, t3gxsg3.
enum class Mode : std::uint8_t { Plain = 0, WriteBack = 1, Display = 2, DisplayPair = 3 };

// One call of the body, as its steps share it. The body fills everything up to `associations`
// before the display steps run; those steps work on `work` (the work supports, set from the
// supports for the count of supports) and leave their result in `*workOut` (mode 2: the caller's
// SupportPair; mode 3: the caller's display pair), where each temporary they hand on is handed
// over to the caller. Every temporary made is held by the frame from the moment it exists.
struct Call {
  frame::Frame& f;
  Model model = 0;
  Mode mode = Mode::Plain;
  Element tolerance = 0;

  // Classification words.
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  Element owner = 0;
  std::int32_t ownerSubtype = 0;
  Element featureA = 0;
  Element featureB = 0;
  std::int32_t pointedSetAnswer = 0;

  // The owner's FeatureCode from gt3rc1, once known.
  std::int32_t featureCode = 0;
  bool featureCodeKnown = false;

  // Supports as the body found them.
  std::int32_t count = 0;
  std::array<Element, 2> supports{};
  std::array<std::int32_t, 2> kinds{};
  std::array<Element, 2> geometricElements{};
  SupportGeometry geometry{};
  std::int32_t supportKind = -1;
  std::array<Element, 2> associations{};

  // Mode 2: the element whose drafting view the view tests use (0 = none).
  Element draftingElement = 0;
  // Mode 3: the caller's reference-plane word (in/out) and CircleStatus.
  std::int32_t* reference = nullptr;
  std::int32_t circleStatus = 2;

  // The work supports, and where the display steps leave them (two words of the caller's).
  std::array<Element, 2> work{};
  std::int32_t* workOut = nullptr;

  // The base surface last obtained for a face, finalised with t3geeva on the error exit.
  Element baseSurface = 0;
};

// Step 11 of the body (modes 2 and 3): the supports converted into display supports, written to
// *workOut. 1 = take the error exit.
[[nodiscard]] int displaySupports(Call& c);

// Step 13 (modes 2 and 3, after the outputs): the size-feature circle that replaces the one
// display support of a single size feature without association.
[[nodiscard]] int sizeFeatureCircle(Call& c);

}  // namespace support
}  // namespace gdt
