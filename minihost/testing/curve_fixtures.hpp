// Fixture builders for the crossings and projections of curves: the plane element z = 20 and the
// points, lines, circles and composite curve about it.
#pragma once

#include <array>

#include "gdt/view_frame.hpp"
#include "minihost/host.hpp"
#include "minihost/model/model.hpp"

namespace minihost::testing {

using model::Id;

// The plane z = 20 as a frame: origin (0, 0, 20), U (1, 0, 0), V (0, 1, 0).
inline constexpr gdt::ViewAxisFrame kPlaneZ20{{0, 1, 0, 0, 0, 1, 20, 0, 0}};

// The outline of a cross in the plane z = 20, its twelve corners in order; each edge runs from
// its corner to the next, the last back to the first.
inline constexpr std::array<std::array<double, 2>, 12> kCrossCorners{{{40, 10},
                                                                      {60, 10},
                                                                      {60, 20},
                                                                      {80, 20},
                                                                      {80, 40},
                                                                      {60, 40},
                                                                      {60, 50},
                                                                      {40, 50},
                                                                      {40, 40},
                                                                      {20, 40},
                                                                      {20, 20},
                                                                      {40, 20}}};

// Curves about the plane z = 20, all permanent and in a set of their own; t2 is the model's
// second tolerance when they are made.
struct PlaneCurves {
  Id set = 0;
  Id plane = 0;  // the plane element (type 4) of kPlaneZ20
  // Points at (10, 10) in the plane, t2/2 above it and 2 t2 above it.
  Id pointIn = 0, pointNear = 0, pointOff = 0;
  // Lines (type 2) along +x from x = 0 to x = 60 at y = 10: in the plane, t2/2 above it and
  // 2 t2 above it; along +z at (30, 10) from z = 0 to z = 40, across the plane; along +z at
  // (30, 50) from z = 0 to z = 10, whose carrier crosses the plane beyond its end.
  Id lineIn = 0, lineNear = 0, lineOff = 0, lineAcross = 0, lineShort = 0;
  // Straight type-3 curves: along +y at (10, 0) from y = 0 to y = 40 in the plane; along z at
  // (30, 30) from z = 40 down to z = 0 (its record (0, -40, (0, 0, 1), (30, 30, 40))), across it.
  Id segmentIn = 0, segmentAcross = 0;
  // The composite curve (type 24) of twelve straight type-3 components, the edges of
  // kCrossCorners in order.
  Id composite = 0;
  std::array<Id, 12> components{};
  // A full circle (type 20) of radius 10 about (50, 30, 20) in the plane y = 30 (first axis
  // +x, second +z), across the plane at (60, 30, 20) and (40, 30, 20), marked 123; a half arc
  // (type 3) of radius 5 about (20, 30, 20) in the plane y = 30 from 0 to 180 degrees (first
  // axis +z, second +x), across the plane once at (25, 30, 20), marked 122.
  Id circle = 0, arc = 0;
  // In the plane: a full circle (type 20) of radius 10 about (50, 30, 20) (first axis +x,
  // normal +z), and its quarter arc (type 3) from 0 to 90 degrees.
  Id circleIn = 0, arcIn = 0;
  // Above it: a full circle (type 20) of radius 10 about (50, 30, 40), normal +z.
  Id circleAbove = 0;
};
PlaneCurves addPlaneCurves(Host& host);

}  // namespace minihost::testing
