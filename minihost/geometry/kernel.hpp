// The host's geometry layer: kernel solids, the model elements they become, and queries by element.
//
// A Kernel serves the one model it is made for, which must outlive it. It makes solids, turns a
// solid into elements of that model (the solid, its faces, edges and vertices) and remembers
// which kernel shape each of those elements stands for; the model tells it of every element it
// erases, and the kernel forgets that element's shape.
// Every query names elements by their model id and costs O(1) in the number of elements (plus the
// size of the one shape it looks at). The kernel's own types stay in kernel.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost::geometry {

// Host element types of the elements a solid becomes.
inline constexpr std::int32_t kSolidType = model::type::kTopology;  // subtype 0
inline constexpr std::int32_t kFaceType = model::type::kSolidFace;  // subtype 0
inline constexpr std::int32_t kEdgeType = model::type::kLine;       // subtype 0
inline constexpr std::int32_t kVertexType = model::type::kPoint;    // geometry: x, y, z
inline constexpr std::int32_t kVertexSubtype = 1;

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

// The element an edge's curve is kept about: the line of a straight edge (a point of it and its
// unit direction), the axis of a circle (its centre and the unit normal of its plane, whose sense
// is the kernel's). Nothing for other curves.
struct CurveFeature {
  CurveKind kind = CurveKind::Other;
  Vec3 point;
  Vec3 direction;
};

inline constexpr double kAngularTolerance = 1e-9;  // radians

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
  Result<std::vector<model::Id>> edgesOf(model::Id face) const;
  Result<model::Id> solidOf(model::Id face) const;  // NotFound once the solid is forgotten

  // Edges: the faces of its solid that it bounds, in exploration order, each once (NotFound once
  // the solid is forgotten); the vertices of an edge, in exploration order; its curve.
  Result<std::vector<model::Id>> facesOfEdge(model::Id edge) const;
  Result<std::vector<model::Id>> verticesOf(model::Id edge) const;
  Result<CurveFeature> curve(model::Id edge) const;

  // Solids: the faces still known, in exploration order.
  Result<std::vector<model::Id>> facesOf(model::Id solid) const;

  // The least distance between the two elements' shapes.
  Result<double> distance(model::Id a, model::Id b) const;
  // Whether two plane faces are parallel: the angle between their normals is within
  // `angularTolerance` of 0 or of pi.
  Result<bool> parallel(model::Id faceA, model::Id faceB,
                        double angularTolerance = kAngularTolerance) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace minihost::geometry
