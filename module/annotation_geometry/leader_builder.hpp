// The body of the leader builder (t3gwlgd and its entries t3gwlg1, t3gwlg2, t3gwlg3), shared by
// its two files: leader_builder.cpp runs the steps from the anchor to the leader and its end
// symbol; leader_end_point.cpp finds where the leader ends and on which element.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "annotation_geometry/extent_boxes.hpp"
#include "annotation_geometry/leader_start.hpp"
#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/frame_split.hpp"

namespace gdt::leader {

using extent::Point2;

// The entries' modes.
inline constexpr std::int32_t kRebuild = 0;   // t3gwlgd: the tolerance found from the annotation
inline constexpr std::int32_t kForPoint = 1;  // t3gwlg1: tells whether the leader ends on a point
inline constexpr std::int32_t kForTolerance = 2;  // t3gwlg2
inline constexpr std::int32_t kWithOffset = 3;    // t3gwlg3: the offset set from a view position

// Marks the builder reads.
inline constexpr std::int32_t kMarkNoLeader = 125;        // on a satellite: it gets no leader
inline constexpr std::int32_t kMarkSeveralLeaders = 112;  // on its owner: not a single leader
inline constexpr std::int32_t kMarkDimensionEnd = 106;    // on a type-98 annotation

// The AnnotationKinds 16 and 17: anchored at anchor point 2, aimed from anchor point 3.
inline constexpr std::int32_t kKindSixteen = 16, kKindSeventeen = 17;
// gyrafs: the frame kind that moves the anchor of kinds 9 and 15 and their toward position.
inline constexpr std::int32_t kFrameKindTwo = annotation::kFrameKindRight;

// The anchor points gygapt gives, two doubles each, numbered from 1.
inline constexpr std::size_t kAnchorCount = 9;
using AnchorPoints = std::array<double, 2 * kAnchorCount>;

[[nodiscard]] constexpr Point2 anchorPoint(const AnchorPoints& a, std::int32_t k) {
  const auto i = static_cast<std::size_t>(2 * k - 2);
  return {a[i], a[i + 1]};
}

// The arguments of the four entries; an entry without one gives a scratch one.
struct Args {
  const Element& satellite;  // modes 1 and 2
  const Element& annotation;
  const Element& target;
  const std::int32_t& directAttach;
  const std::int32_t& singleLeader;
  const double* position;   // mode 3: (u, v) in the annotation's view
  std::int32_t& pointFlag;  // mode 1
  double* point;            // mode 1: three doubles
};

// The projection routine the end-point search calls.
enum class Projection : std::uint8_t {
  WithSupport,    // t3gxppg: the point and the curve it lies on
  Bare,           // t3gxpp1: the point alone
  MiddleOffered,  // t3gxpp3: a middle in place of a curve's two ends
};

class Builder {
 public:
  // `switchedOff` outlives the frame: the restore that switches the drafting switch off on an
  // early exit reads it, so that the switch goes off once.
  Builder(frame::Frame& f, const Model& model, const Args& a, bool& switchedOff);

  // The whole routine, ending with one of the frame's exits.
  [[nodiscard]] int run();

 private:
  [[nodiscard]] bool switched() const { return mode_ != kForPoint; }
  void switchOff();
  [[nodiscard]] int end();
  [[nodiscard]] int exit();
  [[nodiscard]] int notCreated();
  [[nodiscard]] int presentationBack();

  // From the frame to the start point, and after the end point (leader_builder.cpp).
  [[nodiscard]] int readTarget();
  [[nodiscard]] int readSatellite();
  [[nodiscard]] int readOffset();
  [[nodiscard]] int checkSingleLeader();
  [[nodiscard]] int readExtent();
  [[nodiscard]] int readKind(bool& drawn);
  [[nodiscard]] int chooseAnchor();
  [[nodiscard]] int startPoint();
  [[nodiscard]] int shiftStart();
  void chooseAttachMode();
  void kneeFromOffset();
  [[nodiscard]] int kneeTest();
  [[nodiscard]] int kneeAcrossSupport(bool& drop);
  [[nodiscard]] int twoPoints();
  [[nodiscard]] int threePoints();
  void attachLeader(std::int32_t count);
  [[nodiscard]] bool retriesOnSaved() const;
  void onSaved();
  [[nodiscard]] int endSymbol();
  [[nodiscard]] int pointResult();

  // The end point (leader_end_point.cpp).
  [[nodiscard]] int endPoint();
  [[nodiscard]] int attachDirectly();
  [[nodiscard]] int underlying(Element& under, std::int32_t& existing);
  [[nodiscard]] int firstFace(Element& face);
  [[nodiscard]] int search();
  [[nodiscard]] int leaderCount();
  [[nodiscard]] int workingPlane();
  [[nodiscard]] int mainTolerance();
  [[nodiscard]] int referencePoint();
  [[nodiscard]] int dimensionEnd();
  [[nodiscard]] int alignmentPoint();
  [[nodiscard]] int throughReference();
  [[nodiscard]] int viewOf(Element e, geometry::FrameParts& view);
  [[nodiscard]] int towardPoint();
  [[nodiscard]] int byConstruction();
  [[nodiscard]] int direct();
  [[nodiscard]] int constructionPoint();
  [[nodiscard]] int onFace(std::int32_t& g);
  [[nodiscard]] int project(Projection p, Element on, bool& found);
  [[nodiscard]] int holdSupport(Element support, Element on);
  [[nodiscard]] int namedElement();
  [[nodiscard]] int projected();
  [[nodiscard]] int typeOf(Element e, std::int32_t& type);

  frame::Frame& f_;
  const Model model_;
  const std::int32_t mode_;
  const Args& a_;
  bool& switchedOff_;
  Code own_ = 0;  // an own code the exit raises: 18185 with its clean-up, or 18100

  // The call's copies of the arguments.
  Element target_ = 0;
  bool tolerancing_ = false;  // the target was a TolerancingElement
  bool direct_ = false;
  bool single_ = false;
  Element satellite_ = 0;

  double t1_ = 0.0, t2_ = 0.0;
  double offset_ = 0.0;
  bool boxTaken_ = false;  // the ExtentBox read: the offset step runs
  extent::ExtentBox box_;
  double applied_ = 0.0;  // the offset the start was shifted by

  // The annotation.
  std::int32_t type_ = 0, kind_ = 0, presentation_ = 0;
  bool turned_ = false;  // its presentation type changed (kind 9)
  std::int32_t anchor_ = 0, side_ = 0;
  std::int32_t endSymbolMode_ = 0;  // MarkCode 118 as read, else 0
  std::int32_t frameKind_ = 0;
  AnchorPoints anchors_{};

  // The leader.
  Point2 start_{}, start0_{}, end_{}, knee_{};
  bool kneed_ = false;
  std::int32_t attachMode_ = 0;
  // The attach, alternate and saved elements; those made in the call are held by the frame.
  Element attach_ = 0, alternate_ = 0, saved_ = 0;

  // The end-point search.
  ViewAxisFrame frame_{};  // the annotation plane's
  geometry::FrameParts plane_{};
  Element planeElement_ = 0;
  std::int32_t leaders_ = 0;  // on the annotation already (0 when not read)
  Triple p3_{};
  bool p3Known_ = false;
  std::int32_t special_ = 0;  // the special-type flag, or the option word in its place
  std::int32_t tt_ = 0;       // the target's host type (mode 1, type 98)
  Element main_ = 0;          // the main tolerance
  Element construction_ = 0;  // the construction point T
  Element named_ = 0;         // the existing element a reference target names
  Point2 toward_{};
};

}  // namespace gdt::leader
