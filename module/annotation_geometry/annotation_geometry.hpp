// The internal routines of the annotation geometry: the toleranced features of a tolerance and
// the temporary circles and lines that stand for them.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/calling.hpp"
#include "gdt/view_frame.hpp"
#include "host/frame_split.hpp"

namespace gdt {

// The one or two toleranced features of the tolerance of type `type` on `owner`, under the
// caller's PointedSet answer. Mode 0 gives each feature as a new 4-byte stack with its count: the
// caller's, released with gusend (feature 2 may be an empty stack, and is 0 when there is one
// feature). Any other mode gives each feature's first element (count 1) and leaves no stack. Each
// feature comes with its type word (the host type of its first element, 130 for a feature handed
// on whole or a type-40 element, 0 for none) and, when gt3xsa calls its element a surface
// association, that element. A failure passes the failed call's code on, every output 0.
[[nodiscard]] int t3gxsts(const std::int32_t& model, const std::int32_t& owner,
                          const std::int32_t& type, const std::int32_t& pointedSetAnswer,
                          const std::int32_t& singleMode, std::int32_t& count1,
                          std::int32_t& feature1, std::int32_t& typeWord1,
                          std::int32_t& association1, std::int32_t& count2, std::int32_t& feature2,
                          std::int32_t& typeWord2, std::int32_t& association2, std::int32_t& err);

// The section circle of an axial or point feature in a drafting view: a temporary full circle
// (marked) whose diameter is the feature's nominal size, centred where the view's origin falls on
// the axis (on the point). Support kind 8 becomes 10, the circle then lying across the axis;
// otherwise it lies in the view plane. The circle is the caller's to delete; 0 on failure.
[[nodiscard]] int t3gwtci(const std::int32_t& model, const std::int32_t& feature,
                          const double* viewFrame, std::int32_t& supportKind, std::int32_t& circle,
                          std::int32_t& err);

// A curve of host type 3 or 24 completed: an arc into its full circle (out kind 20), a straight
// curve into a line running the way it is long (out kind 1); out kind 0 and no element for any
// other curve or type. The element is made temporary and left unmarked, for the caller to mark
// and delete; 0 on failure.
[[nodiscard]] int t3gwtc2(const std::int32_t& model, const std::int32_t& curve,
                          std::int32_t& outKind, std::int32_t& element, std::int32_t& err);

// The direction of one support (n 1) or of two (any other n; supports holds two element
// identifiers, only the first read for one): the first axis for a point, a plane's normal, a
// line's direction; for two by their GeometricKinds, planeRule 0 answering a plane's normal and
// any other value a direction in the first plane where the two differ. A pair of kinds without a
// direction gives 18107; a failed call passes its code on. Nothing is made.
[[nodiscard]] int t3gxdir(const std::int32_t& model, const std::int32_t& n,
                          const std::int32_t* supports, const std::int32_t& planeRule,
                          double* direction, std::int32_t& err);

// The arms of an angle between two supports drawn in the annotation plane `frame`: each support
// as a line in that plane (a planar one cut by it), line1 and line2 (direction then point), one
// point on each arm beside the vertex where they meet, and the orientation word (1 or 2) that,
// with `side`, tells on which side the angle is drawn. On failure the orientation is 0 and the
// arm points 0; a line written before the failure stays. Nothing is made.
[[nodiscard]] int t3gxpta(const std::int32_t& model, const std::int32_t* supports,
                          const double* frame, const std::int32_t& side, std::int32_t& orientation,
                          double* armPoint1, double* armPoint2, double* line1, double* line2,
                          std::int32_t& err);

// The relation of two vectors as the sibling's record comparison (asrcbe1) gives it: each a
// plane's normal (record position 1) or a line's direction (position 2), compared within a sine
// and a length (-1.0 for the model's t2): 2 parallel, 5 a direction across a plane, 6 a
// direction in a plane or parallel to it, 0 otherwise (a zero vector relates with nothing).
namespace geometry {
enum class RecordAt : std::uint8_t { Normal, Direction };
inline constexpr std::int32_t kRelatedParallel = 2;
inline constexpr std::int32_t kRelatedAcross = 5;
inline constexpr std::int32_t kRelatedAlong = 6;
[[nodiscard]] int relation(frame::Frame& f, const Model& model, double angle, double length,
                           RecordAt at1, const double* v1, RecordAt at2, const double* v2,
                           std::int32_t& related);
}  // namespace geometry

// The projection of picked positions (t3gxppg, exported with t3gxpge): a position (u, v) of a
// plane element turned into the nearest point of the designated element. t3gxpp1 gives no
// support; t3gxpp3 offers the middle of a curve in place of its two ends. Point out (made here,
// or a designated point itself) is the caller's to delete; the knee is set when its flag is 1.
[[nodiscard]] int t3gxpp1(const std::int32_t& model, const double* pick, const double* toward,
                          const std::int32_t& plane, const std::int32_t& element, double* point2d,
                          double* knee2d, std::int32_t& kneeFlag, std::int32_t& point,
                          std::int32_t& support, std::int32_t& err);
[[nodiscard]] int t3gxpp3(const std::int32_t& model, const double* pick, const double* toward,
                          const std::int32_t& plane, const std::int32_t& element, double* point2d,
                          double* knee2d, std::int32_t& kneeFlag, std::int32_t& point,
                          std::int32_t& support, std::int32_t& err);
// Whether the element meets the plane element (meets 1).
[[nodiscard]] int t3gxpgi(const std::int32_t& model, const std::int32_t& plane,
                          const std::int32_t& element, std::int32_t& meets, std::int32_t& err);

// The annotation plane of a tolerance (t3gxpvt, exported): from its one or two supports (their
// elements, GeometricKinds and SupportGeometry as the support geometry gives them, or the first
// geometric element of an association), a reference plane tried (-1 none, 0 the current set's,
// else that element) and turned where the supports want it, or a plane built on their direction;
// the origin put on the supports. SupportKind 4 and 8 exchange. A reference plane used for the
// first time is aligned with the result and marked 117. As the export table declares it.
[[nodiscard]] int t3gxpvt(const std::int32_t& model, const std::int32_t& reference,
                          std::int32_t& supportKind, const std::int32_t& count,
                          const std::int32_t* supports, const std::int32_t* kinds,
                          const double* geometry, const std::int32_t& pointedSetAnswer,
                          const std::int32_t* associations, std::int32_t& planeElement,
                          double* frame, double* origin, double* axes, std::int32_t& err);

// The leader builder: one leader of a drafting annotation from the anchor its kind selects
// (shifted by the tolerance's leader offset) to an end point found on the target, through a knee
// where one is wanted; with the direct-attach flag the host places the end on the target (or
// what stands for it). t3gwlgd finds the tolerance from the annotation; t3gwlg1 is given it and
// tells whether the leader ends on a point element (point flag 1, its model coordinates in
// point); t3gwlg2 is given it; t3gwlg3 also sets the leader offset from a view position. No end
// point found is 18185 "LEADER(S) NOT CREATED".
[[nodiscard]] int t3gwlgd(const std::int32_t& model, const std::int32_t& annotation,
                          const std::int32_t& target, const std::int32_t& directAttach,
                          const std::int32_t& singleLeader, std::int32_t& err);
[[nodiscard]] int t3gwlg1(const std::int32_t& model, const std::int32_t& satellite,
                          const std::int32_t& annotation, const std::int32_t& target,
                          const std::int32_t& directAttach, const std::int32_t& singleLeader,
                          std::int32_t& pointFlag, double* point, std::int32_t& err);
[[nodiscard]] int t3gwlg2(const std::int32_t& model, const std::int32_t& satellite,
                          const std::int32_t& annotation, const std::int32_t& target,
                          const std::int32_t& directAttach, const std::int32_t& singleLeader,
                          std::int32_t& err);
[[nodiscard]] int t3gwlg3(const std::int32_t& model, const std::int32_t& annotation,
                          const std::int32_t& target, const std::int32_t& directAttach,
                          const double* position, const std::int32_t& singleLeader,
                          std::int32_t& err);

// The base points of a frame box on the designated element D of a frame annotation in a drafting
// view: on a surface (host type 6, 13, 36, 5 or 4) a point one box length off the surface on the
// side the sign of reals[0] selects, and its foot; otherwise the two ends of the dimension-like
// annotation S. The two new point elements (permanent, the caller's; 0 on failure) and the
// positions A, B and C (u, v) in the annotation's view frame.
[[nodiscard]] int t3gxpdb(const std::int32_t& model, const std::int32_t& designated,
                          const std::int32_t& second, const double* reals,
                          const std::int32_t& annotation, std::int32_t* points, double* positionA,
                          double* positionB, double* positionC, std::int32_t& err);

}  // namespace gdt
