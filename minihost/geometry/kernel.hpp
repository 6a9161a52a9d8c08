// The host's geometry layer: kernel solids, the model elements they become, and queries by element.
//
// A Kernel serves one model. It makes solids, turns a solid into model elements (the solid, its
// faces, edges and vertices) and remembers which kernel shape each of those elements stands for.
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
inline constexpr std::int32_t kEdgeType = 2;                         // subtype 0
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

enum class SurfaceKind { Plane, Cylinder, Cone, Sphere, Torus, Other };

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
};

inline constexpr double kAngularTolerance = 1e-9;  // radians

class Kernel {
 public:
  Kernel();
  ~Kernel();
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;
  Kernel(Kernel&&) noexcept;  // a moved-from Kernel may only be destroyed or assigned to
  Kernel& operator=(Kernel&&) noexcept;

  // Solids. Sizes and the radius must be positive; the hole's circle must lie inside the box's
  // footprint, so that it goes through the top and the bottom face and nothing else.
  Result<SolidHandle> makeBox(Vec3 origin, double dx, double dy, double dz);
  Result<SolidHandle> makeBoxWithHole(Vec3 origin, double dx, double dy, double dz,
                                      Vec3 axisPoint, double radius);

  // Creates the solid's elements in `model`, all members of `set` (0 or a set element): one for
  // the solid, one per face, edge and vertex. A solid goes into the model once; a Kernel serves the first model it
  // was given and refuses any other.
  Result<SolidElements> addToModel(model::Model& model, model::Id set, SolidHandle solid);

  // Drops what the kernel remembers for the element (the model erased it). Elements of the same
  // solid stay as they are. False when the kernel did not know the element.
  bool forget(model::Id element);
  [[nodiscard]] bool knows(model::Id element) const;

  // Faces.
  Result<SurfaceKind> surfaceKind(model::Id face) const;
  Result<PlaneFace> plane(model::Id face) const;
  Result<CylinderFace> cylinder(model::Id face) const;
  Result<double> area(model::Id face) const;
  // The face's edges in exploration order, each once (a seam edge appears twice in a face).
  Result<std::vector<model::Id>> edgesOf(model::Id face) const;
  Result<model::Id> solidOf(model::Id face) const;  // NotFound once the solid is forgotten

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
