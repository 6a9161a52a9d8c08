// The body of the pick projection (t3gxppg and its four entries), shared by its two files:
// pick_projection.cpp dispatches on the designated element, projects the pick and completes the
// result; plane_sections.cpp gathers and cuts the faces of faces, skins and paths through the
// FaceSections it is.
#pragma once

#include <array>
#include <cstdint>

#include "annotation_geometry/face_sections.hpp"
#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/support_geometry.hpp"
#include "host/work_stack.hpp"

namespace gdt::projection {

// The EntrySelector of each entry.
inline constexpr std::int32_t kNearest = 0;          // t3gxppg: the point and its support
inline constexpr std::int32_t kNearestBare = 1;      // t3gxpp1: the point alone
inline constexpr std::int32_t kMeets = 2;            // t3gxpgi: does the element meet the plane
inline constexpr std::int32_t kIntersection = 3;     // t3gxpge: the elements of the section
inline constexpr std::int32_t kNearestOrMiddle = 4;  // t3gxpp3: a middle in place of two ends

using sections::Holding;
using sections::kNoWord;
using sections::Stack;

// The arguments of the five entries; an entry that has no such argument gives a scratch one.
struct Args {
  const double* pick;    // (u, v); modes 0, 1 and 4
  const double* toward;  // (u, v); modes 0, 1 and 4
  const Element& plane;
  const Element& element;
  double* point2d;  // modes 0, 1 and 4
  double* knee2d;   // modes 0, 1 and 4
  std::int32_t& kneeFlag;
  Element& pointOut;
  Element& supportOut;
  std::int32_t& meets;
  std::int32_t& count;
  Handle& stack;
};

// What a candidate point stands on: the curve it was found on with its positions there, curve 0
// for a direct projection of the pick (no knee comes of it).
struct PositionRecord {
  Element curve = 0;
  std::int32_t intPosition = 0;
  double position = 0.0;
};
static_assert(sizeof(PositionRecord) == 16);

// A crossing point of a marked circle and the short line from it towards the centre.
struct RadialPair {
  Element point = 0;
  Element line = 0;
};
static_assert(sizeof(RadialPair) == 8);

// The data of a curve as t3gxcvt gives it: 1..3 a direction or normal, 4..6 a point or centre,
// 7 a signed length or a radius.
using CurveData = Values<7>;

// The line conversion of a straight curve (t3gxcvt's data): the line record from its point along
// its direction with parameters 0 to |L|, the direction turned when its signed length L is
// negative (L = 0 keeps it).
[[nodiscard]] LineRecord straightLine(const CurveData& data);

// The two ends of a curve as gslimp gives them, and where each went on the candidate list.
struct Ends {
  std::array<std::int32_t, 2> intPositions{};
  std::array<double, 2> positions{};
  std::array<Element, 2> points{};
  std::array<std::int32_t, 2> flags{};
  std::array<std::int32_t, 2> slots{};  // candidate index, 0 for an end that does not exist

  [[nodiscard]] bool both() const { return slots[0] != 0 && slots[1] != 0; }
};

// The body cuts faces, skins and faces of solids as FaceSections does, the pieces going where
// its mode wants them.
class Body : public sections::FaceSections, private sections::Pieces {
 public:
  Body(frame::Frame& f, const Model& model, const Args& a);

  // The whole routine, ending with one of the frame's exits.
  [[nodiscard]] int run();

 private:
  // Where a branch of the dispatch leaves the work in modes 0, 1 and 4.
  enum class Next : std::uint8_t { Curves, Choice, Completion };

  [[nodiscard]] bool nearest() const { return mode_ != kMeets && mode_ != kIntersection; }
  [[nodiscard]] int exit();

  // Set-up and dispatch.
  [[nodiscard]] int readPlane();
  [[nodiscard]] int makePick();
  [[nodiscard]] int dispatch(std::int32_t type);
  [[nodiscard]] int underReference();
  [[nodiscard]] int point();
  [[nodiscard]] int line();
  [[nodiscard]] int lineInPlane(Element line);
  [[nodiscard]] int planeSection();
  [[nodiscard]] int surfaceSection();
  [[nodiscard]] int crossing(std::int32_t type);
  [[nodiscard]] int crossingResults(std::int32_t type, std::int32_t n, Stack<Element>& points);
  [[nodiscard]] int radialPairs(std::int32_t type);
  [[nodiscard]] int liesInPlane(std::int32_t type);
  [[nodiscard]] int components();
  [[nodiscard]] int duplicates();

  // Faces, skins and paths (plane_sections.cpp).
  [[nodiscard]] int faces(std::int32_t type);
  [[nodiscard]] int pathFaces();
  [[nodiscard]] int solidFace();
  [[nodiscard]] int relatedFaces(Element path);
  [[nodiscard]] int sectionResult(Element e);
  [[nodiscard]] int piece(Element e) override { return sectionResult(e); }
  [[nodiscard]] bool cutOn(std::int32_t n) override;
  [[nodiscard]] int onCurveList(Element e);

  // Candidates and the result of modes 0, 1 and 4.
  [[nodiscard]] int project(Element curve, std::int32_t type, Element& found);
  [[nodiscard]] int endCandidates(Element curve, Element recordCurve, Ends& ends);
  [[nodiscard]] int replaceEnds(const Ends& ends, Element middle);
  [[nodiscard]] int middleOfEnds(const Ends& ends, const PositionRecord& record);
  [[nodiscard]] int middleOfArc(Element curve, const Ends& ends);
  [[nodiscard]] int projectOntoCurves();
  [[nodiscard]] int projectOnto(Element curve);
  [[nodiscard]] int addCandidate(Element e, const PositionRecord& record);
  [[nodiscard]] int dropCandidate(std::int32_t slot, Element e);
  [[nodiscard]] int choose();
  [[nodiscard]] int complete();
  [[nodiscard]] int radialSupport();
  [[nodiscard]] int nearestLine(Element& line);
  [[nodiscard]] int inPlaneNormal(const Triple& d);
  [[nodiscard]] int knee(const std::array<double, 2>& at);
  [[nodiscard]] int coordinates(Element point, std::array<double, 2>& uv, double& distance);
  [[nodiscard]] int coordinates(const Triple& xyz, std::array<double, 2>& uv, double& distance);
  [[nodiscard]] int pointOf(Element point, Triple& xyz);
  [[nodiscard]] int lineRecordOf(Element line, LineRecord& r);
  [[nodiscard]] int tolerance2(double& t2);
  [[nodiscard]] int finishIntersection();

  // Mode 3: the caller's result stack takes what the body made.
  [[nodiscard]] int collect(Element e);

  const std::int32_t mode_;
  const Args& a_;
  Code own_ = 0;  // an own code raised at the exit

  // The plane element's frame and normal.
  Triple origin_{};
  std::array<double, 6> axes_{};  // U then V
  Triple normal_{};
  bool normalKnown_ = false;

  Triple pickXyz_{};
  Element pick_ = 0;  // the pick point, modes 0, 1 and 4
  Element designated_ = 0;
  Element working_ = 0;
  bool workingMade_ = false;  // made here and held on its own
  bool referenced_ = false;   // the element under a reference was taken
  bool restarted_ = false;    // the path route restarted the dispatch
  Next next_ = Next::Completion;

  // Results of modes 0, 1 and 4: point out (made here when held), the element whose coordinates
  // it stands for, support out (made here when held).
  Element point_ = 0;
  bool pointHeld_ = false;
  Element pointCoordinates_ = 0;
  Element support_ = 0;
  bool supportHeld_ = false;

  Stack<Element> curves_;              // owned: section curves and converted lines
  const Element* borrowed_ = nullptr;  // curves not made here: the element, its components
  std::int32_t borrowedCount_ = 0;
  Stack<Element> lines_;       // found: the lines of the curve list (owned there)
  Stack<Element> candidates_;  // owned
  std::int32_t live_ = 0;      // candidates not deleted
  Stack<PositionRecord> records_;
  std::int32_t chosen_ = 0;
  Stack<RadialPair> pairs_;
  Stack<Element> radialLines_;  // owned, item for item beside the pairs

  static constexpr std::int32_t kComponentBuffer = 10;
  std::array<Element, kComponentBuffer> componentBuffer_{};
  Handle componentArray_ = 0;

  // The knee: the in-plane normal m once known, and mode 4's remembered tangent.
  std::array<double, 2> m_{};
  bool mKnown_ = false;
  Triple tangent_{};
  bool tangentKnown_ = false;

  Items<Element> results_;  // mode 3: the caller's result stack
};

}  // namespace gdt::projection
