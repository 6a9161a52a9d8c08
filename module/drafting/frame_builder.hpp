// What one call of t3gmgdb shares with its last step, the frame box on the designated geometry:
// the frame annotation, the view frame and plane of its texts, the list of the elements made, the
// box's own parameter bracket and the base points that outlive the call.
#pragma once

#include <array>
#include <cstdint>

#include "drafting/parameters.hpp"
#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/host_types.hpp"
#include "gdt/tolerance_definition.hpp"
#include "gdt/view_frame.hpp"

namespace gdt::drafting::frame_builder {

// How a failed step leaves t3gmgdb: through the code selection (5792 raised as 18105), or with
// the failed call's code handed on unchanged.
enum class Leave : std::uint8_t { Mapped, Passed };

struct Build {
  frame::Frame& f;
  Model model = 0;
  Element annotation = 0;              // A
  std::int32_t annotationType = 0;     // 37 in 3D, anything else a drafting view
  Element designated = 0, second = 0;  // the designated pair
  Element datumFeature = 0;            // where the datum satellite is looked up
  const ToleranceDefinition& record;
  ViewAxisFrame view;  // F: the frame of A's view; the box's own frame once it has one (3D)
  Element plane = 0;   // P, made from F for the 3D texts and held by the frame
  std::int32_t& count;
  std::int32_t* elements;
  ParameterBracket& box;  // the parameters forced while the box is made
  // The base points of a drafting-view box: handed over, so that only the error exit deletes
  // them. They outlive the frame.
  std::array<Element, 2>& basePoints;
  Leave leave = Leave::Mapped;

  // A failed call whose code goes back unchanged.
  [[nodiscard]] int passed() {
    leave = Leave::Passed;
    return kFailed;
  }
  // A tolerance annotation in 3D, not an annotation of a drafting view.
  [[nodiscard]] bool threeD() const { return annotationType == type::kAnnotation; }
};

// The frame box on the designated geometry, appended to the element list when one is made (a
// designated element it cannot stand on gives none, and no failure).
[[nodiscard]] int frameBox(Build& b);

}  // namespace gdt::drafting::frame_builder
