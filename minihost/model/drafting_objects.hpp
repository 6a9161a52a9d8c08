// ---- Drafting views, annotation placements and leaders of the host ----
// Per model: the drafting views (a ViewAxisFrame and a working plane element, numbered from 1)
// and, per annotation element (host type 37 or 98), what the host drafting services read of it:
// its view, its placement (position, rotation, text lines or definition points), its words and
// frame settings, and its leaders in creation order. Points are view coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace minihost::model {

using Point2 = std::array<double, 2>;

// A drafting view: its ViewAxisFrame and its working plane (a type-4 plane element), whose nine
// doubles the host keeps in the area `data` at double b + word (b the integer at byte 64 of
// `decale`).
struct DraftingView {
  std::array<double, 9> frame{};
  std::int32_t plane = 0;  // the working plane element
  std::int32_t word = 0;   // what adrplf gives for the plane
  friend bool operator==(const DraftingView&, const DraftingView&) = default;
};

// A leader of an annotation: two or three view points (the start first, the end last), its
// anchor number and side, how and to what it is attached, its end symbol, two sizes and scale.
// The start is kept relative to the annotation's placement, so that it follows every move.
struct LeaderState {
  std::int32_t pointCount = 2;
  std::array<Point2, 3> points{};
  std::int32_t anchor = 0, side = 0, attachMode = 0;
  std::int32_t attach = 0;  // the element it was attached to (erasing it changes nothing)
  std::int32_t symbol = 0;
  double size1 = 0.0, size2 = 0.0, scale = 1.0;
  std::uint16_t unusableSymbols = 0;  // bit k - 1: end symbol k cannot be drawn on it (gyzsym)
  friend bool operator==(const LeaderState&, const LeaderState&) = default;
};

// A refusal of gyatlp that a fixture sets on an annotation: every new leader of it that matches
// fails with `code` (0: none), and no leader is made.
struct LeaderRefusal {
  std::int32_t code = 0;
  std::int32_t pointCount = 0;  // 2 or 3; 0: either
  std::int32_t attachMode = 0;  // 1 or 2; 0: either
  friend bool operator==(const LeaderRefusal&, const LeaderRefusal&) = default;
};

// What the host drafting services read of one annotation.
struct AnnotationState {
  std::int32_t view = 0;  // 0: in no view (the plain frame)
  // Placement: the position (the lower left corner c1 of a text block) and the rotation in
  // radians, counter-clockwise; text lines and their height, or the definition points p1..p6
  // of a dimension-like annotation with gyrpdi's three words.
  Point2 position{};
  double rotation = 0.0;
  std::vector<std::string> lines;
  double textHeight = 0.0;
  std::vector<Point2> points;
  std::array<std::int32_t, 3> dimensionWords{};
  // gyratp's words beside the host type and subtype.
  std::int32_t presentation = 0, kind = 0;
  std::array<std::int32_t, 3> further{};
  // gyrafs's frame settings of the cell (1, 0, 0, 0).
  std::int32_t frameKind = 1;
  std::string frameName;  // at most 16 characters
  std::int32_t frameWord = 0;
  double frameValue1 = 0.0;
  std::int32_t frameValue2 = 0;
  // The host table variable "LVMECA", the descriptor count (gyucnv, tcglda).
  std::int32_t lvmeca = 0, descriptorCount = 1;
  // tcvapi's answer: a point, a 2D direction and a length, or a refusal.
  Point2 apiPoint{}, apiDirection{1.0, 0.0};
  double apiLength = 0.0;
  bool apiRefuses = false;
  // Leaders, numbered from 1; the one gygayi read last (0: none yet).
  std::vector<LeaderState> leaders;
  std::int32_t lastLeaderRead = 0;
  LeaderRefusal leaderRefusal;  // what gyatlp refuses
  friend bool operator==(const AnnotationState&, const AnnotationState&) = default;
};

// The drafting objects of one model.
struct DraftingObjects {
  std::vector<DraftingView> views;                      // view k at index k - 1
  std::map<std::int32_t, AnnotationState> annotations;  // by element
  friend bool operator==(const DraftingObjects&, const DraftingObjects&) = default;
};

}  // namespace minihost::model
// ---- end of the drafting views, annotation placements and leaders ----
