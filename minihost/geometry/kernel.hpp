// The host's geometry layer: kernel solids, the model elements they become, free geometry, and
// queries by element.
//
// A Kernel serves the one model it is made for, which must outlive it. It makes solids, turns a
// solid into elements of that model (the solid, its faces, edges and vertices), makes free points,
// lines, curves, circles, planes and base surfaces, and remembers which kernel shape each of those
// elements stands for; the model tells it of every element it erases, and the kernel forgets that
// element's shape. Every shape it binds is one of its own (the map from shape to element keys
// shapes by identity).
//
// Every edge and every free element keeps its record in model::Element::geometry, so that a
// reader needs no kernel call for it: a point or vertex 3 doubles (x, y, z); a line, a straight
// edge or a straight type-3 curve its gdt::LineRecord (8); a plane its gdt::ViewAxisFrame (9); a
// circle, an arc, a circular edge its gdt::CircleRecord (15).
// Every query names elements by their model id and costs O(1) in the number of elements (plus the
// size of the one shape it looks at). The kernel's own types stay in kernel.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/model/model.hpp"

namespace minihost::geometry {

// Host element types of the elements a solid becomes (subtype 0 unless said), by the edge's
// curve: a straight edge a line, a full circle a circle, an arc a curve. An edge of another curve
// (a sphere's degenerate pole) is a line without a record. A solid is of subtype 1, its level.
inline constexpr std::int32_t kSolidType = model::type::kTopology;
inline constexpr std::int32_t kSolidSubtype = 1;
inline constexpr std::int32_t kFaceType = model::type::kSolidFace;
inline constexpr std::int32_t kEdgeType = model::type::kLine;      // a straight edge
inline constexpr std::int32_t kCircleType = model::type::kCircle;  // a full circle; free circles
inline constexpr std::int32_t kArcType = model::type::kCurve;      // an arc
inline constexpr std::int32_t kVertexType = model::type::kPoint;   // geometry: x, y, z
inline constexpr std::int32_t kVertexSubtype = 1;
// Host element types of free geometry (subtype 0): a line, a straight or circular curve, a plane,
// a face's base surface, a face's copy; a free circle or arc is a kCircleType.
inline constexpr std::int32_t kLineType = model::type::kLine;
inline constexpr std::int32_t kCurveType = model::type::kCurve;
inline constexpr std::int32_t kPlaneType = model::type::kPlane;
inline constexpr std::int32_t kBaseSurfaceType = model::type::kSurface;
inline constexpr std::int32_t kFaceCopyType = model::type::kFace;  // a copy of a face

// How many doubles an element's record holds in Element::geometry, by what it is.
inline constexpr std::size_t kPointReals = 3;
inline constexpr std::size_t kLineReals = gdt::LineRecord::kCount;
inline constexpr std::size_t kPlaneReals = 9;  // a ViewAxisFrame
inline constexpr std::size_t kCircleReals = gdt::CircleRecord::kCount;

enum class Status {
  Ok,
  NotFound,         // the element is 0, unknown to the kernel or forgotten
  WrongKind,        // the element is not of the kind the query needs (a plane query on a cylinder)
  InvalidArgument,  // a size, a radius or a handle the call cannot use
  KernelFailure,    // the kernel raised an error
};

[[nodiscard]] std::string_view statusName(Status s);

// A query's answer: `value` is meaningful only when `status` is Ok.
template <class T>
struct [[nodiscard]] Result {
  Status status = Status::NotFound;
  T value{};
  [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

enum class SurfaceKind { Plane, Cylinder, Cone, Sphere, Torus, Revolution, Extrusion, Other };

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

// A solid the kernel made and holds; 0 is none.
struct SolidHandle {
  std::int32_t value = 0;
};

// The elements addToModel created for a solid. Faces come in the kernel's exploration order;
// edges and vertices in the order of their first appearance in that exploration.
struct SolidElements {
  model::Id solid = 0;
  std::vector<model::Id> faces;
  std::vector<model::Id> edges;
  std::vector<model::Id> vertices;
};

struct PlaneFace {
  Vec3 point;   // the face's centroid
  Vec3 normal;  // unit, pointing out of the solid
};

struct CylinderFace {
  Vec3 axisPoint;      // the face's centroid projected onto the axis
  Vec3 axisDirection;  // unit; its sense is the kernel's
  double radius = 0.0;
  bool hole = false;  // the material lies outside the cylinder (the face's normal faces the axis)
};

// The element a face's surface is kept about: the centre of a sphere; the plane of a plane (its
// centroid and outward normal); the axis of a cylinder, cone, torus or surface of revolution (a
// point of it, the apex for a cone, and its unit direction, whose sense is the kernel's); the
// unit direction of an extrusion (no point). Nothing for other surfaces.
struct SurfaceFeature {
  SurfaceKind kind = SurfaceKind::Other;
  Vec3 point;
  Vec3 direction;
};

enum class CurveKind { Line, Circle, Other };

// The record of an edge or a free curve: a line record for kind Line, a circle record for kind
// Circle (an arc's angles in degrees from its first axis; a full circle 0 and 360, its start
// point on the first axis); nothing for kind Other.
struct CurveRecord {
  CurveKind kind = CurveKind::Other;
  gdt::LineRecord line;
  gdt::CircleRecord circle;
};

// The axial range of a cylindrical or conical face along the axis feature() gives (its sense):
// a cylinder's two ends as parameters from CylinderFace::axisPoint, a cone's two end circles as
// signed distances from its apex; low <= high.
struct AxialRange {
  double low = 0.0, high = 0.0;
};

// The two in-plane axes of a plane and its unit normal, U x V = normal.
struct PlaneAxes {
  Vec3 u, v, normal;
};

// The least and the greatest corner of a box along the model's axes.
struct BoundingBox {
  Vec3 least, greatest;
};

// The least distance between two shapes and a point of each where it is reached.
struct Nearest {
  double distance = 0.0;
  Vec3 onFirst, onSecond;
};

// A point of an element and the element's direction there (Kernel::directionAt).
struct PointOnShape {
  Vec3 point;
  Vec3 direction;
};

// The element an edge's curve is kept about: the line of a straight edge (a point of it and its
// unit direction), the axis of a circle (its centre and the unit normal of its plane, whose sense
// is the kernel's). Nothing for other curves.
struct CurveFeature {
  CurveKind kind = CurveKind::Other;
  Vec3 point;
  Vec3 direction;
};

inline constexpr double kAngularTolerance = 1e-9;  // radians
// How far a length that must be 1 (a unit direction or axis) may be from it, and how long a
// vector must be to have a direction.
inline constexpr double kUnitTolerance = 1e-9;
inline constexpr double kZeroLength = 1e-12;

// The plane perpendicular to direction d: U = unit(X x d) with X the model axis least parallel to
// d (x, then y, then z on ties), V = unit(d) x U, so that U x V = unit(d). InvalidArgument for a
// d that is not finite or no longer than kZeroLength.
Result<PlaneAxes> perpendicularAxes(Vec3 d);

class Kernel {
 public:
  explicit Kernel(model::Model& model);
  ~Kernel();
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;
  Kernel(Kernel&&) noexcept;  // a moved-from Kernel may only be destroyed or assigned to
  Kernel& operator=(Kernel&&) noexcept;

  // Solids. Sizes and the radius must be positive; the hole's circle must lie inside the box's
  // footprint, so that it goes through the top and the bottom face and nothing else.
  Result<SolidHandle> makeBox(Vec3 origin, double dx, double dy, double dz);
  Result<SolidHandle> makeBoxWithHole(Vec3 origin, double dx, double dy, double dz, Vec3 axisPoint,
                                      double radius);
  // A box with a hole along z through each of `axisPoints` (at least one), all of one radius;
  // the holes keep apart from each other.
  Result<SolidHandle> makeBoxWithHoles(Vec3 origin, double dx, double dy, double dz,
                                       std::span<const Vec3> axisPoints, double radius);
  Result<SolidHandle> makeSphere(Vec3 centre, double radius);
  // A cone along +z from `base`: radii at its base and top (one may be 0, not both, and they
  // differ), height positive.
  Result<SolidHandle> makeCone(Vec3 base, double baseRadius, double topRadius, double height);

  // Creates the solid's elements in `model`, all members of `set` (0 or a set element): one for
  // the solid, one per face, edge and vertex. A solid goes into the model once; any model but
  // the kernel's own is refused.
  Result<SolidElements> addToModel(model::Model& model, model::Id set, SolidHandle solid);

  // A point element (host type 1, subtype 1) at `p` with a vertex of its own, outside every
  // set, temporary or not. Only the kernel's own model is served, and the point must be finite.
  Result<model::Id> addPoint(model::Model& model, Vec3 p, bool temporary);

  // Free geometry, each element with a kernel shape of its own and its record in its geometry,
  // outside every set, temporary or not; only the kernel's own model is served and a record that
  // is not finite is refused (InvalidArgument).
  // A line (type 2) of a line record whose start is not above its end and whose direction is unit
  // (within kUnitTolerance); a start equal to its end makes a line whose shape is its one point.
  Result<model::Id> addLine(model::Model& model, const gdt::LineRecord& line, bool temporary);
  // A straight type-3 curve: a line record whose end may lie below its start (the curve then runs
  // against its direction).
  Result<model::Id> addCurve(model::Model& model, const gdt::LineRecord& line, bool temporary);
  // A circle (type 20) and a circular type-3 curve of a circle record: unit, orthogonal in-plane
  // axes, its normal their cross product (within kUnitTolerance), a positive radius, the start
  // below the end and at most 360 degrees apart. A full circle is kept from 0 to 360, its first
  // axis turned to its start point.
  Result<model::Id> addCircle(model::Model& model, const gdt::CircleRecord& circle, bool temporary);
  Result<model::Id> addCurve(model::Model& model, const gdt::CircleRecord& circle, bool temporary);
  // An unbounded plane (type 4) of a frame whose axes are not parallel, kept as given; its normal
  // is unit(U x V).
  Result<model::Id> addPlane(model::Model& model, const gdt::ViewAxisFrame& frame, bool temporary);
  // A base surface (type 5, permanent) of a face the kernel knows: its shape is the face's
  // unbounded surface, and it answers the face queries as the face did when it was made (its
  // kind, feature, plane, cylinder, axial range ...; solidOf NotFound).
  Result<model::Id> addBaseSurface(model::Model& model, model::Id face);
  // A face copy (type 6, subtype 0) of a face of a solid or of another copy, outside every set,
  // temporary or not: bound to the face's own shape, it answers the face queries as the face did
  // when it was made, and its edges are the face's (solidOf NotFound). A base surface is the wrong
  // kind.
  Result<model::Id> addFaceCopy(model::Model& model, model::Id face, bool temporary);
  // Moves a free plane (made by addPlane) to a frame whose axes are not parallel (else
  // InvalidArgument): its shape and its record. WrongKind for another element the kernel knows (a
  // working element among them), NotFound for one it does not.
  Result<bool> movePlane(model::Model& model, model::Id plane, const gdt::ViewAxisFrame& frame);

  // Drops what the kernel remembers for the element (the model calls it as it erases one).
  // Elements of the same solid stay as they are. False when the kernel did not know it.
  bool forget(model::Id element);
  [[nodiscard]] bool knows(model::Id element) const;

  // Faces.
  Result<SurfaceKind> surfaceKind(model::Id face) const;
  Result<SurfaceFeature> feature(model::Id face) const;
  Result<PlaneFace> plane(model::Id face) const;
  Result<CylinderFace> cylinder(model::Id face) const;
  Result<double> area(model::Id face) const;
  // The face's edges in exploration order, each once (a seam edge appears twice in a face).
  // The axial range of a cylinder or a cone (WrongKind for another face), a cone's half-angle in
  // radians (positive), a sphere's radius.
  Result<AxialRange> axialRange(model::Id face) const;
  Result<double> coneHalfAngle(model::Id face) const;
  Result<double> sphereRadius(model::Id face) const;
  Result<std::vector<model::Id>> edgesOf(model::Id face) const;
  Result<model::Id> solidOf(model::Id face) const;  // NotFound once the solid is forgotten

  // Edges: the faces of its solid that it bounds, in exploration order, each once (NotFound once
  // the solid is forgotten); the vertices of an edge, in exploration order.
  Result<std::vector<model::Id>> facesOfEdge(model::Id edge) const;
  Result<std::vector<model::Id>> verticesOf(model::Id edge) const;
  // Edges and free curves (lines, type-3 curves, circles): the curve's feature and its record,
  // the ones its geometry keeps.
  Result<CurveFeature> curve(model::Id curve) const;
  Result<CurveRecord> curveRecord(model::Id curve) const;

  // Solids: the faces still known, in exploration order.
  Result<std::vector<model::Id>> facesOf(model::Id solid) const;

  // The least distance between the two elements' shapes and a point of each where it is
  // reached (the first pair the kernel finds when several are as near); distance() is its
  // distance, found by the same search. The second form measures from a point, which is then
  // `onSecond`.
  Result<Nearest> nearest(model::Id a, model::Id b) const;
  Result<Nearest> nearest(model::Id element, Vec3 point) const;
  // The least distance between the two elements' shapes.
  Result<double> distance(model::Id a, model::Id b) const;
  // The direction of an element at a point of it (a nearest point, a reference point): a curve's
  // unit tangent the way the curve runs, at the point's foot on it; a face's or a plane's unit
  // normal at the point's foot on its surface, the surface's own (not turned by the face's
  // orientation in its solid); 0 at a vertex and on a degenerate edge. WrongKind for a solid,
  // KernelFailure where the surface has no normal.
  Result<Vec3> directionAt(model::Id element, Vec3 point) const;
  // A point of the element and its direction there (directionAt): a vertex's point; the middle
  // of a curve's range (a degenerate edge's vertex); the middle of a face's parameter range when
  // it lies on the face, else the face's first vertex; the origin of a free plane, the middle of
  // an unbounded surface's finite parameters. WrongKind for a solid.
  Result<PointOnShape> referencePoint(model::Id element) const;
  // Whether a face lies reversed in its solid (its orientation there), as its copies, base
  // surface and working elements keep it. WrongKind for an element that is no face.
  Result<bool> reversed(model::Id face) const;
  // The box of an element's shape, without the shape's tolerance, as tight as the kernel bounds
  // it (exact for planar and cylindrical faces and for a solid of them). WrongKind for an
  // unbounded shape (a free plane, a base surface), NotFound for an element the kernel does not
  // know.
  Result<BoundingBox> boundingBox(model::Id element) const;
  // Whether two plane faces are parallel: the angle between their normals is within
  // `angularTolerance` of 0 or of pi.
  Result<bool> parallel(model::Id faceA, model::Id faceB,
                        double angularTolerance = kAngularTolerance) const;

  // Sections by a plane, given by a frame: through its origin O, normal unit(U x V).
  //
  // A plane cuts a plane, cylinder, cone or sphere in carriers: a line (a plane's common line, of
  // direction unit(N x normal) for the surface's oriented normal N; a cylinder's or cone's line
  // along its axis's sense), kept through the foot of O; a circle in the cutting plane, its
  // normal the plane's, its first axis unit(U). A cylinder cut parallel to its axis gives two
  // lines, one when the plane touches it within `tolerance`, none when it passes further off; cut
  // across its axis a circle; a sphere its circle (none when the plane only touches it); a cone
  // cut across its axis a circle (none at its apex), cut through its apex two, one or no lines.
  // Any other cut of a cylinder or cone is an ellipse or another conic, which this host has no
  // curve for: `conic`, no pieces. A plane parallel to a plane (or lying in it) cuts nothing.
  struct SectionLimits {
    double halfLength = 0.0;  // a line's reach each way from its foot on an unbounded element
    double tolerance = 0.0;   // the distance within which the plane touches a surface
  };
  struct PlaneSection {
    bool conic = false;
    std::vector<CurveRecord> pieces;  // carrier after carrier, each in order along it
  };
  // Whether a plane can be made of the frame: finite, its axes not parallel.
  static bool isPlane(const gdt::ViewAxisFrame& frame);
  // The section of an element's shape. A bounded face (of a solid, a copy of one, a working
  // element) gives the parts of each carrier on the face (its boundary included), a line's from
  // parameter to parameter along it, an arc's from its start angle in [0, 360) to its end; a
  // carrier wholly on it, a full circle. One whose box lies off the plane by more than the
  // tolerance gives nothing, whatever its surface (no conic, no WrongKind). An unbounded plane or
  // surface (a free plane, a base surface) gives each line from -halfLength to +halfLength and
  // each circle whole. WrongKind for an element that is neither a face nor a plane, and for a
  // torus or another surface; InvalidArgument for a frame that is no plane or limits that are not
  // positive.
  Result<PlaneSection> section(model::Id element, const gdt::ViewAxisFrame& plane,
                               const SectionLimits& limits) const;
  // The common line of plane `element` and the cutting plane (frames both), as section() gives
  // it for a free plane; null when they are parallel.
  static Result<std::optional<gdt::LineRecord>> commonLine(const gdt::ViewAxisFrame& element,
                                                           const gdt::ViewAxisFrame& plane,
                                                           double halfLength);
  // The records of a face's edges lying in the plane within `tolerance`, each once, in
  // exploration order; an edge that is neither straight nor circular is left out.
  Result<std::vector<CurveRecord>> edgesInPlane(model::Id face, const gdt::ViewAxisFrame& plane,
                                                double tolerance) const;
  // The feet of a point on a bounded face (of a solid, a copy, a working element): the points of
  // its surface where the line to the point is normal to it, that lie on the face (its boundary
  // included), each once, nearest first. WrongKind for an element that is no bounded face.
  Result<std::vector<Vec3>> feet(model::Id face, Vec3 point) const;
  // Whether the kernel knows the element as a face: of a solid, a copy, a base surface or a
  // working element.
  [[nodiscard]] bool isFace(model::Id element) const;
  // The frame of a planar face (of a solid, a copy, a working element): U x V its outward normal
  // (U, V of perpendicularAxes), its origin the face's centroid when the face covers it, else the
  // face's first vertex. WrongKind for a face of another surface and for an element that is no
  // face.
  Result<gdt::ViewAxisFrame> faceFrame(model::Id face) const;
  // The working element of a face: a new element outside every set, temporary or not, bound to a
  // copy of the face's shape, so that it keeps the face's extent and answers the face queries as
  // the face does. For a planar face a plane element (type 4) whose geometry is the face's frame
  // (faceFrame); for another face a surface element (type 5) without a record. With
  // WorkingShape::Surface a surface element whatever the face.
  enum class WorkingShape { ByFace, Surface };
  Result<model::Id> addWorkingElement(model::Model& model, model::Id face, bool temporary,
                                      WorkingShape shape = WorkingShape::ByFace);
  // A sector of a cylinder along +z from `base`: its curved face spans `angle` radians (0 < angle
  // < 2 pi) from +x towards +y, between two planar faces through the axis; height and radius
  // positive. Its section across the axis is an arc.
  Result<SolidHandle> makeCylinderSector(Vec3 base, double radius, double height, double angle);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace minihost::geometry
