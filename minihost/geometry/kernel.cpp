// The geometry layer over the kernel: solids, element <-> shape maps, face and distance queries.
#include "minihost/geometry/kernel.hpp"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

namespace minihost::geometry {

std::string_view statusName(Status s) {
  switch (s) {
    case Status::Ok: return "ok";
    case Status::NotFound: return "not found";
    case Status::WrongKind: return "wrong kind";
    case Status::InvalidArgument: return "invalid argument";
    case Status::KernelFailure: return "kernel failure";
  }
  return "unknown";
}

namespace {

enum class Kind { Solid, Face, Edge, Vertex };

// A face's measures, computed when its solid enters the model: a face's shape never changes once
// it is in the model. The area of a face that is neither a plane nor a cylinder (whose feature
// needs no integration over the face) waits for its first use. Only answers the kernel gave are
// kept; a measure the kernel failed to give is computed again on its next use.
struct FaceMeasures {
  std::optional<SurfaceKind> kind;
  std::optional<SurfaceFeature> feature;
  std::optional<PlaneFace> plane;
  std::optional<CylinderFace> cylinder;
  std::optional<double> area;
  std::optional<gp_Dir> normal;  // a plane's outward normal
};

// What the kernel remembers for one element.
struct Entry {
  TopoDS_Shape shape;  // with its orientation in the solid
  Kind kind = Kind::Solid;
  model::Id solid = 0;                        // the solid it belongs to (itself for a solid)
  mutable FaceMeasures measures;              // faces only
  mutable std::optional<CurveFeature> curve;  // edges only, kept on first use
};

template <class T>
Result<T> ok(T value) {
  return {Status::Ok, std::move(value)};
}

template <class T>
Result<T> fail(Status s) {
  return {s, T{}};
}

// Keeps an answer the kernel gave.
template <class T>
void keep(std::optional<T>& slot, const Result<T>& r) {
  if (r.ok()) slot = r.value;
}

// The answer kept in `slot`, or computes it and keeps it when the kernel answered.
template <class T, class F>
Result<T> measured(std::optional<T>& slot, F&& compute) {
  if (slot) return ok(*slot);
  Result<T> r = compute();
  keep(slot, r);
  return r;
}

// Runs a kernel computation; an error the kernel raises becomes KernelFailure.
template <class T, class F>
Result<T> guarded(F&& compute) {
  try {
    return compute();
  } catch (const Standard_Failure&) {
    return fail<T>(Status::KernelFailure);
  }
}

Vec3 toVec3(const gp_XYZ& p) { return {p.X(), p.Y(), p.Z()}; }
gp_Pnt toPnt(Vec3 v) { return {v.x, v.y, v.z}; }

bool positive(double v) { return std::isfinite(v) && v > 0.0; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

SurfaceKind surfaceKindOf(GeomAbs_SurfaceType t) {
  switch (t) {
    case GeomAbs_Plane: return SurfaceKind::Plane;
    case GeomAbs_Cylinder: return SurfaceKind::Cylinder;
    case GeomAbs_Cone: return SurfaceKind::Cone;
    case GeomAbs_Sphere: return SurfaceKind::Sphere;
    case GeomAbs_Torus: return SurfaceKind::Torus;
    case GeomAbs_SurfaceOfRevolution: return SurfaceKind::Revolution;
    case GeomAbs_SurfaceOfExtrusion: return SurfaceKind::Extrusion;
    default: return SurfaceKind::Other;
  }
}

GProp_GProps surfaceProperties(const TopoDS_Shape& face) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  return props;
}

// A point of a face and the face's normal there, reversed for a face that lies reversed in the
// solid.
struct PointAndNormal {
  gp_Pnt point;
  gp_Vec normal;
};

// What a face's measures are made of, each made on first need and then shared among them: its
// surface, its surface properties (an integration over the face) and its point and normal at the
// middle of its parameter range. The kernel's errors pass through; what failed is made again.
class FaceView {
 public:
  explicit FaceView(const TopoDS_Shape& face) : face_(face) {}

  const BRepAdaptor_Surface& surface() {
    if (!surface_) surface_.emplace(TopoDS::Face(face_));
    return *surface_;
  }
  GeomAbs_SurfaceType type() { return surface().GetType(); }

  const GProp_GProps& properties() {
    if (!properties_) properties_ = surfaceProperties(face_);
    return *properties_;
  }

  const PointAndNormal& middle() {
    if (!middle_) {
      BRepGProp_Face props(TopoDS::Face(face_));
      double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
      props.Bounds(u1, u2, v1, v2);
      PointAndNormal m;
      props.Normal((u1 + u2) / 2, (v1 + v2) / 2, m.point, m.normal);
      middle_ = m;
    }
    return *middle_;
  }

  // The normal at the middle, unit, out of the solid.
  gp_Dir outwardNormal() {
    return gp_Dir(middle().normal);  // raises for a degenerate point, which guarded() reports
  }

 private:
  const TopoDS_Shape& face_;
  std::optional<BRepAdaptor_Surface> surface_;
  std::optional<GProp_GProps> properties_;
  std::optional<PointAndNormal> middle_;
};

Result<SurfaceKind> kindOf(FaceView& v) {
  return guarded<SurfaceKind>([&] { return ok(surfaceKindOf(v.type())); });
}

Result<SurfaceFeature> featureOf(FaceView& v) {
  return guarded<SurfaceFeature>([&]() -> Result<SurfaceFeature> {
    const BRepAdaptor_Surface& s = v.surface();
    SurfaceFeature out;
    out.kind = surfaceKindOf(s.GetType());
    const auto axis = [&](const gp_Ax1& a) {
      out.point = toVec3(a.Location().XYZ());
      out.direction = toVec3(a.Direction().XYZ());
    };
    switch (out.kind) {
      case SurfaceKind::Plane:
        out.point = toVec3(v.properties().CentreOfMass().XYZ());
        out.direction = toVec3(v.outwardNormal().XYZ());
        break;
      case SurfaceKind::Cylinder: axis(s.Cylinder().Axis()); break;
      case SurfaceKind::Cone:
        axis(s.Cone().Axis());
        out.point = toVec3(s.Cone().Apex().XYZ());
        break;
      case SurfaceKind::Sphere: out.point = toVec3(s.Sphere().Location().XYZ()); break;
      case SurfaceKind::Torus: axis(s.Torus().Axis()); break;
      case SurfaceKind::Revolution: axis(s.AxeOfRevolution()); break;
      case SurfaceKind::Extrusion: out.direction = toVec3(s.Direction().XYZ()); break;
      case SurfaceKind::Other: break;
    }
    return ok(out);
  });
}

Result<gp_Dir> normalOf(FaceView& v) {
  return guarded<gp_Dir>([&]() -> Result<gp_Dir> {
    if (v.type() != GeomAbs_Plane) return fail<gp_Dir>(Status::WrongKind);
    return ok(v.outwardNormal());
  });
}

Result<PlaneFace> planeOf(FaceView& v) {
  return guarded<PlaneFace>([&]() -> Result<PlaneFace> {
    if (v.type() != GeomAbs_Plane) return fail<PlaneFace>(Status::WrongKind);
    return ok(
        PlaneFace{toVec3(v.properties().CentreOfMass().XYZ()), toVec3(v.outwardNormal().XYZ())});
  });
}

Result<CylinderFace> cylinderOf(FaceView& v) {
  return guarded<CylinderFace>([&]() -> Result<CylinderFace> {
    if (v.type() != GeomAbs_Cylinder) return fail<CylinderFace>(Status::WrongKind);
    const gp_Cylinder c = v.surface().Cylinder();
    const gp_XYZ base = c.Axis().Location().XYZ();
    const gp_XYZ dir = c.Axis().Direction().XYZ();
    const gp_XYZ centre = v.properties().CentreOfMass().XYZ();
    const gp_XYZ onAxis = base + dir * (centre - base).Dot(dir);
    // The outward normal at a point of the face, against the way from the axis to that point.
    const PointAndNormal& m = v.middle();
    const gp_XYZ radial = m.point.XYZ() - base - dir * (m.point.XYZ() - base).Dot(dir);
    const bool hole = radial.Dot(m.normal.XYZ()) < 0.0;
    return ok(CylinderFace{toVec3(onAxis), toVec3(dir), c.Radius(), hole});
  });
}

Result<double> areaOf(FaceView& v) {
  return guarded<double>([&] { return ok(v.properties().Mass()); });
}

// The measures of a face the kernel gives, all but an area no other measure integrates for.
FaceMeasures measuresOf(const TopoDS_Shape& face) {
  FaceView view(face);
  FaceMeasures m;
  keep(m.kind, kindOf(view));
  keep(m.feature, featureOf(view));
  keep(m.plane, planeOf(view));
  keep(m.cylinder, cylinderOf(view));
  keep(m.normal, normalOf(view));
  if (m.kind == SurfaceKind::Plane || m.kind == SurfaceKind::Cylinder) keep(m.area, areaOf(view));
  return m;
}

// The face's measure in `slot`: the one kept; else WrongKind when the face's kind is known and
// is not `only`; else computed from the face and kept when the kernel answered.
template <class T>
Result<T> measure(const Entry& face, std::optional<T> FaceMeasures::*slot,
                  Result<T> (*compute)(FaceView&), std::optional<SurfaceKind> only = {}) {
  std::optional<T>& kept = face.measures.*slot;
  const std::optional<SurfaceKind>& kind = face.measures.kind;
  if (!kept && only && kind && *kind != *only) return fail<T>(Status::WrongKind);
  return measured(kept, [&] {
    FaceView view(face.shape);
    return compute(view);
  });
}

}  // namespace

struct Kernel::Impl final : model::ErasureObserver {
  model::Model* model = nullptr;     // the model served
  std::vector<TopoDS_Shape> solids;  // by handle - 1
  std::vector<bool> added;           // by handle - 1
  std::unordered_map<model::Id, Entry> byId;
  TopTools_DataMapOfShapeInteger idOf;  // shape (orientation aside) -> element id

  explicit Impl(model::Model& m) : model(&m) {
    m.observeErasure(this);
    m.noteShapeChange();
  }
  ~Impl() {
    if (model->erasureObserver() == this) model->observeErasure(nullptr);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void erased(model::Id element) override { forget(element); }

  bool forget(model::Id element) {
    const auto it = byId.find(element);
    if (it == byId.end()) return false;
    idOf.UnBind(it->second.shape);
    byId.erase(it);
    model->noteShapeChange();
    return true;
  }

  SolidHandle keep(const TopoDS_Shape& solid) {
    solids.push_back(solid);
    added.push_back(false);
    return {static_cast<std::int32_t>(solids.size())};
  }

  // The element's entry when it is of `kind`; null with the reason otherwise.
  const Entry* find(model::Id id, Kind kind, Status& why) const {
    const auto it = byId.find(id);
    if (it == byId.end()) {
      why = Status::NotFound;
      return nullptr;
    }
    if (it->second.kind != kind) {
      why = Status::WrongKind;
      return nullptr;
    }
    return &it->second;
  }

  // The ids of the sub-shapes of `kind` still known, in exploration order, each once.
  std::vector<model::Id> known(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) const {
    TopTools_IndexedMapOfShape subs;
    TopExp::MapShapes(shape, kind, subs);
    std::vector<model::Id> ids;
    for (int i = 1; i <= subs.Extent(); ++i)
      if (const Standard_Integer* id = idOf.Seek(subs(i))) ids.push_back(*id);
    return ids;
  }

  void remember(model::Id id, const TopoDS_Shape& shape, Kind kind, model::Id solid,
                FaceMeasures measures = {}) {
    byId[id] = Entry{shape, kind, solid, std::move(measures), {}};
    idOf.Bind(shape, id);
    model->noteShapeChange();
  }
};

Kernel::Kernel(model::Model& model) : impl_(std::make_unique<Impl>(model)) {}
Kernel::~Kernel() = default;
Kernel::Kernel(Kernel&&) noexcept = default;
Kernel& Kernel::operator=(Kernel&&) noexcept = default;

Result<SolidHandle> Kernel::makeBox(Vec3 origin, double dx, double dy, double dz) {
  if (!finite(origin) || !positive(dx) || !positive(dy) || !positive(dz))
    return fail<SolidHandle>(Status::InvalidArgument);
  return guarded<SolidHandle>([&] {
    BRepPrimAPI_MakeBox box(toPnt(origin), dx, dy, dz);
    return ok(impl_->keep(box.Solid()));
  });
}

Result<SolidHandle> Kernel::makeBoxWithHole(Vec3 origin, double dx, double dy, double dz,
                                            Vec3 axisPoint, double radius) {
  if (!finite(origin) || !finite(axisPoint) || !positive(dx) || !positive(dy) || !positive(dz) ||
      !positive(radius))
    return fail<SolidHandle>(Status::InvalidArgument);
  const bool inside = axisPoint.x - radius > origin.x && axisPoint.x + radius < origin.x + dx &&
                      axisPoint.y - radius > origin.y && axisPoint.y + radius < origin.y + dy;
  if (!inside) return fail<SolidHandle>(Status::InvalidArgument);
  return guarded<SolidHandle>([&]() -> Result<SolidHandle> {
    BRepPrimAPI_MakeBox box(toPnt(origin), dx, dy, dz);
    // The tool sticks out of both ends, so that no face of it lies on a face of the box.
    const gp_Ax2 axis(gp_Pnt(axisPoint.x, axisPoint.y, origin.z - dz), gp_Dir(0, 0, 1));
    BRepPrimAPI_MakeCylinder tool(axis, radius, 3 * dz);
    BRepAlgoAPI_Cut cut(box.Solid(), tool.Solid());
    if (!cut.IsDone() || cut.HasErrors()) return fail<SolidHandle>(Status::KernelFailure);
    TopExp_Explorer solids(cut.Shape(), TopAbs_SOLID);
    if (!solids.More()) return fail<SolidHandle>(Status::KernelFailure);
    const TopoDS_Shape solid = solids.Current();
    solids.Next();
    if (solids.More()) return fail<SolidHandle>(Status::KernelFailure);
    return ok(impl_->keep(solid));
  });
}

Result<SolidHandle> Kernel::makeSphere(Vec3 centre, double radius) {
  if (!finite(centre) || !positive(radius)) return fail<SolidHandle>(Status::InvalidArgument);
  return guarded<SolidHandle>([&] {
    BRepPrimAPI_MakeSphere sphere(toPnt(centre), radius);
    return ok(impl_->keep(sphere.Solid()));
  });
}

Result<SolidHandle> Kernel::makeCone(Vec3 base, double baseRadius, double topRadius,
                                     double height) {
  const bool radii = std::isfinite(baseRadius) && std::isfinite(topRadius) && baseRadius >= 0 &&
                     topRadius >= 0 && baseRadius != topRadius;
  if (!finite(base) || !radii || !positive(height))
    return fail<SolidHandle>(Status::InvalidArgument);
  return guarded<SolidHandle>([&] {
    BRepPrimAPI_MakeCone cone(gp_Ax2(toPnt(base), gp_Dir(0, 0, 1)), baseRadius, topRadius, height);
    return ok(impl_->keep(cone.Solid()));
  });
}

Result<SolidElements> Kernel::addToModel(model::Model& model, model::Id set, SolidHandle solid) {
  Impl& k = *impl_;
  const auto index = static_cast<std::size_t>(solid.value) - 1;
  if (solid.value <= 0 || index >= k.solids.size() || k.added[index])
    return fail<SolidElements>(Status::InvalidArgument);
  if (&model != k.model) return fail<SolidElements>(Status::InvalidArgument);
  if (set != 0) {
    const model::Element* s = model.find(set);
    if (!s || s->type != model::type::kSet) return fail<SolidElements>(Status::InvalidArgument);
  }
  // The kernel's part first, so that a kernel error leaves the model as it was.
  const TopoDS_Shape& shape = k.solids[index];
  TopTools_IndexedMapOfShape faces, edges, vertices;
  std::vector<gp_Pnt> points;
  const Result<bool> explored = guarded<bool>([&] {
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i)
      points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
    return ok(true);
  });
  if (!explored.ok()) return fail<SolidElements>(explored.status);
  // The faces' measures now, so that no query pays for them; one the kernel fails to give is
  // left to its first use.
  std::vector<FaceMeasures> measures;
  measures.reserve(static_cast<std::size_t>(faces.Extent()));
  for (int i = 1; i <= faces.Extent(); ++i) measures.push_back(measuresOf(faces(i)));

  SolidElements out;
  out.solid = model.create(kSolidType, 0, set);
  k.remember(out.solid, shape, Kind::Solid, out.solid);
  for (int i = 1; i <= faces.Extent(); ++i) {
    out.faces.push_back(model.create(kFaceType, 0, set));
    k.remember(out.faces.back(), faces(i), Kind::Face, out.solid,
               std::move(measures[static_cast<std::size_t>(i) - 1]));
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    out.edges.push_back(model.create(kEdgeType, 0, set));
    k.remember(out.edges.back(), edges(i), Kind::Edge, out.solid);
  }
  for (int i = 1; i <= vertices.Extent(); ++i) {
    const gp_Pnt& p = points[static_cast<std::size_t>(i) - 1];
    out.vertices.push_back(model.create(kVertexType, kVertexSubtype, set));
    model.setGeometry(out.vertices.back(), {p.X(), p.Y(), p.Z()});
    k.remember(out.vertices.back(), vertices(i), Kind::Vertex, out.solid);
  }
  k.added[index] = true;
  return ok(std::move(out));
}

Result<model::Id> Kernel::addPoint(model::Model& model, Vec3 p, bool temporary) {
  Impl& k = *impl_;
  if (&model != k.model || !finite(p)) return fail<model::Id>(Status::InvalidArgument);
  // The kernel's part first, so that a kernel error leaves the model as it was.
  TopoDS_Shape vertex;
  const Result<bool> made = guarded<bool>([&] {
    vertex = BRepBuilderAPI_MakeVertex(toPnt(p)).Vertex();
    return ok(true);
  });
  if (!made.ok()) return fail<model::Id>(made.status);
  const model::Id id = model.create(kVertexType, kVertexSubtype, 0, temporary);
  model.setGeometry(id, {p.x, p.y, p.z});
  k.remember(id, vertex, Kind::Vertex, 0);
  return ok(id);
}

bool Kernel::forget(model::Id element) { return impl_->forget(element); }

bool Kernel::knows(model::Id element) const { return impl_->byId.count(element) != 0; }

Result<SurfaceKind> Kernel::surfaceKind(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<SurfaceKind>(why);
  return measure(*e, &FaceMeasures::kind, kindOf);
}

Result<SurfaceFeature> Kernel::feature(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<SurfaceFeature>(why);
  return measure(*e, &FaceMeasures::feature, featureOf);
}

Result<PlaneFace> Kernel::plane(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<PlaneFace>(why);
  return measure(*e, &FaceMeasures::plane, planeOf, SurfaceKind::Plane);
}

Result<CylinderFace> Kernel::cylinder(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<CylinderFace>(why);
  return measure(*e, &FaceMeasures::cylinder, cylinderOf, SurfaceKind::Cylinder);
}

Result<double> Kernel::area(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<double>(why);
  return measure(*e, &FaceMeasures::area, areaOf);
}

Result<std::vector<model::Id>> Kernel::edgesOf(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<std::vector<model::Id>>(why);
  return guarded<std::vector<model::Id>>([&] { return ok(impl_->known(e->shape, TopAbs_EDGE)); });
}

Result<model::Id> Kernel::solidOf(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<model::Id>(why);
  if (!knows(e->solid)) return fail<model::Id>(Status::NotFound);
  return ok(e->solid);
}

Result<std::vector<model::Id>> Kernel::facesOfEdge(model::Id edge) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(edge, Kind::Edge, why);
  if (!e) return fail<std::vector<model::Id>>(why);
  const auto solid = impl_->byId.find(e->solid);
  if (solid == impl_->byId.end()) return fail<std::vector<model::Id>>(Status::NotFound);
  return guarded<std::vector<model::Id>>([&] {
    std::vector<model::Id> faces;
    for (const model::Id f : impl_->known(solid->second.shape, TopAbs_FACE)) {
      TopTools_IndexedMapOfShape edges;
      TopExp::MapShapes(impl_->byId.at(f).shape, TopAbs_EDGE, edges);
      if (edges.Contains(e->shape)) faces.push_back(f);
    }
    return ok(std::move(faces));
  });
}

Result<std::vector<model::Id>> Kernel::verticesOf(model::Id edge) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(edge, Kind::Edge, why);
  if (!e) return fail<std::vector<model::Id>>(why);
  return guarded<std::vector<model::Id>>([&] { return ok(impl_->known(e->shape, TopAbs_VERTEX)); });
}

Result<CurveFeature> Kernel::curve(model::Id edge) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(edge, Kind::Edge, why);
  if (!e) return fail<CurveFeature>(why);
  return measured(e->curve, [&] {
    return guarded<CurveFeature>([&] {
      const BRepAdaptor_Curve c(TopoDS::Edge(e->shape));
      CurveFeature out;
      const auto axis = [&](CurveKind kind, const gp_Ax1& a) {
        out.kind = kind;
        out.point = toVec3(a.Location().XYZ());
        out.direction = toVec3(a.Direction().XYZ());
      };
      if (c.GetType() == GeomAbs_Line) axis(CurveKind::Line, c.Line().Position());
      if (c.GetType() == GeomAbs_Circle) axis(CurveKind::Circle, c.Circle().Axis());
      return ok(out);
    });
  });
}

Result<std::vector<model::Id>> Kernel::facesOf(model::Id solid) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(solid, Kind::Solid, why);
  if (!e) return fail<std::vector<model::Id>>(why);
  return guarded<std::vector<model::Id>>([&] { return ok(impl_->known(e->shape, TopAbs_FACE)); });
}

Result<double> Kernel::distance(model::Id a, model::Id b) const {
  const auto ea = impl_->byId.find(a);
  const auto eb = impl_->byId.find(b);
  if (ea == impl_->byId.end() || eb == impl_->byId.end()) return fail<double>(Status::NotFound);
  return guarded<double>([&]() -> Result<double> {
    BRepExtrema_DistShapeShape d(ea->second.shape, eb->second.shape);
    if (!d.IsDone()) return fail<double>(Status::KernelFailure);
    return ok(d.Value());
  });
}

Result<bool> Kernel::parallel(model::Id faceA, model::Id faceB, double angularTolerance) const {
  if (!(angularTolerance >= 0.0)) return fail<bool>(Status::InvalidArgument);
  Status why = Status::Ok;
  const Entry* a = impl_->find(faceA, Kind::Face, why);
  if (!a) return fail<bool>(why);
  const Entry* b = impl_->find(faceB, Kind::Face, why);
  if (!b) return fail<bool>(why);
  // Both kinds first: a face that is no plane is the wrong kind, whatever the other's normal.
  for (const Entry* e : {a, b}) {
    const Result<SurfaceKind> kind = measure(*e, &FaceMeasures::kind, kindOf);
    if (!kind.ok()) return fail<bool>(kind.status);
    if (kind.value != SurfaceKind::Plane) return fail<bool>(Status::WrongKind);
  }
  const Result<gp_Dir> na = measure(*a, &FaceMeasures::normal, normalOf, SurfaceKind::Plane);
  if (!na.ok()) return fail<bool>(na.status);
  const Result<gp_Dir> nb = measure(*b, &FaceMeasures::normal, normalOf, SurfaceKind::Plane);
  if (!nb.ok()) return fail<bool>(nb.status);
  return ok(static_cast<bool>(na.value.IsParallel(nb.value, angularTolerance)));
}

}  // namespace minihost::geometry
