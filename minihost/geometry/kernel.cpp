// The geometry layer over the kernel: solids, free geometry, element <-> shape maps, face, curve
// and distance queries.
#include "minihost/geometry/kernel.hpp"

#include "minihost/geometry/curve_records.hpp"
#include "minihost/geometry/vector_math.hpp"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <Extrema_ExtCC.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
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

// What an element is to the kernel: a solid and its parts; a free curve (line, type-3 curve,
// circle), a free plane. A free point is a vertex of no solid, a base surface a face of none.
enum class Kind { Solid, Face, Edge, Vertex, Curve, Plane };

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
  std::optional<AxialRange> axial;
  std::optional<double> halfAngle;
  std::optional<double> sphereRadius;
  std::optional<gdt::ViewAxisFrame> frame;  // a plane's frame (Kernel::faceFrame)
};

// What the kernel remembers for one element.
struct Entry {
  TopoDS_Shape shape;  // with its orientation in the solid
  Kind kind = Kind::Solid;
  model::Id solid = 0;            // the solid it belongs to (itself for a solid; 0 for none)
  mutable FaceMeasures measures;  // faces and base surfaces
  CurveRecord curve;              // edges and free curves
  mutable std::optional<BoundingBox> box;  // the shape's box, once asked for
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
gp_XYZ toXYZ(const gdt::Triple& t) { return {t[0], t[1], t[2]}; }
gdt::Triple toTriple(const gp_XYZ& p) { return {p.X(), p.Y(), p.Z()}; }

bool positive(double v) { return std::isfinite(v) && v > 0.0; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
template <std::size_t N>
bool finite(const gdt::Values<N>& r) {
  for (double v : r.values)
    if (!std::isfinite(v)) return false;
  return true;
}
bool unit(const gp_XYZ& v) { return std::abs(v.Modulus() - 1.0) <= kUnitTolerance; }

constexpr double kFullTurn = 360.0;  // degrees

// The line record of the segment of `line` from parameter `first` to `last`.
gdt::LineRecord lineRecordOf(const gp_Lin& line, double first, double last) {
  gdt::LineRecord r;
  r.value(1) = first;
  r.value(2) = last;
  gdt::setTriple(r, 3, toTriple(line.Direction().XYZ()));
  gdt::setTriple(r, 6, toTriple(line.Location().XYZ()));
  return r;
}

// The circle record of the arc of circle `position`, `radius` from angle `first` to `last`
// (radians); a full circle from 0 to 360 degrees, its first axis turned to its start point.
gdt::CircleRecord circleRecordOf(const gp_Ax2& position, double radius, double first, double last) {
  gp_XYZ x = position.XDirection().XYZ(), y = position.YDirection().XYZ();
  const gp_XYZ n = position.Direction().XYZ();
  if (std::abs(last - first - 2 * std::numbers::pi) <= kAngularTolerance) {
    x = x * std::cos(first) + y * std::sin(first);
    y = n.Crossed(x);
    first = 0.0;
    last = 2 * std::numbers::pi;
  }
  gdt::CircleRecord r;
  gdt::setTriple(r, 1, toTriple(position.Location().XYZ()));
  gdt::setTriple(r, 4, toTriple(x));
  gdt::setTriple(r, 7, toTriple(y));
  gdt::setTriple(r, 10, toTriple(n));
  r.value(13) = radius;
  r.value(14) = degrees(first);
  r.value(15) = degrees(last);
  return r;
}

// The record of an edge's curve: a line's or a circle's; kind Other for a degenerate edge and a
// curve of another kind.
CurveRecord curveRecordOf(const TopoDS_Edge& edge) {
  CurveRecord r;
  if (BRep_Tool::Degenerated(edge)) return r;
  const BRepAdaptor_Curve c(edge);
  const double first = c.FirstParameter(), last = c.LastParameter();
  if (c.GetType() == GeomAbs_Line) {
    r.kind = CurveKind::Line;
    r.line = lineRecordOf(c.Line(), first, last);
  } else if (c.GetType() == GeomAbs_Circle) {
    r.kind = CurveKind::Circle;
    r.circle = circleRecordOf(c.Circle().Position(), c.Circle().Radius(), first, last);
  }
  return r;
}

// The host type of an edge by its curve: a line, a full circle, an arc; a line for the others.
std::int32_t edgeTypeOf(const CurveRecord& r) {
  if (r.kind != CurveKind::Circle) return kEdgeType;
  return r.circle.endAngle() - r.circle.startAngle() >= kFullTurn ? kCircleType : kArcType;
}

// An edge's or curve's record as Element::geometry keeps it (empty for kind Other).
std::vector<double> geometryOf(const CurveRecord& r) {
  switch (r.kind) {
    case CurveKind::Line: return {r.line.values.begin(), r.line.values.end()};
    case CurveKind::Circle: return {r.circle.values.begin(), r.circle.values.end()};
    case CurveKind::Other: break;
  }
  return {};
}

// The line record when it is one a line or curve can be made of: finite, its direction unit, and
// its start not above its end unless `reversible`.
bool validLine(const gdt::LineRecord& r, bool reversible) {
  return finite(r) && unit(toXYZ(r.direction())) && (reversible || r.start() <= r.end());
}

// The circle record when it is one a circle or curve can be made of (Kernel::addCircle), a full
// circle turned to start at 0; null otherwise.
std::optional<gdt::CircleRecord> validCircle(const gdt::CircleRecord& r) {
  if (!finite(r) || !positive(r.radius())) return std::nullopt;
  const gp_XYZ x = toXYZ(r.firstAxis()), y = toXYZ(r.secondAxis()), n = toXYZ(r.normal());
  if (!unit(x) || !unit(y) || std::abs(x.Dot(y)) > kUnitTolerance ||
      (x.Crossed(y) - n).Modulus() > kUnitTolerance)
    return std::nullopt;
  const double sweep = r.endAngle() - r.startAngle();
  if (!(sweep > 0.0) || sweep > kFullTurn + kAngularTolerance) return std::nullopt;
  if (sweep < kFullTurn - kAngularTolerance) return r;
  return circleRecordOf(gp_Ax2(toPnt({r.value(1), r.value(2), r.value(3)}), gp_Dir(n), gp_Dir(x)),
                        r.radius(), radians(r.startAngle()),
                        radians(r.startAngle()) + 2 * std::numbers::pi);
}

// The kernel shape of a line record: its segment, or its one point when start and end meet.
TopoDS_Shape lineShape(const gdt::LineRecord& r) {
  const gp_Pnt p = toPnt({r.value(6), r.value(7), r.value(8)});
  const gp_Dir d(toXYZ(r.direction()));
  if (r.start() == r.end()) return BRepBuilderAPI_MakeVertex(p.Translated(gp_Vec(d) * r.start()));
  BRepBuilderAPI_MakeEdge edge(gp_Lin(p, d), std::min(r.start(), r.end()),
                               std::max(r.start(), r.end()));
  if (!edge.IsDone()) throw Standard_Failure("no edge of the line");
  return edge.Edge();
}

// The kernel shape of a (valid) circle record: its arc, or the whole circle.
TopoDS_Shape circleShape(const gdt::CircleRecord& r) {
  const gp_Ax2 position(toPnt({r.value(1), r.value(2), r.value(3)}), gp_Dir(toXYZ(r.normal())),
                        gp_Dir(toXYZ(r.firstAxis())));
  const gp_Circ circle(position, r.radius());
  BRepBuilderAPI_MakeEdge edge =
      r.endAngle() - r.startAngle() >= kFullTurn
          ? BRepBuilderAPI_MakeEdge(circle)
          : BRepBuilderAPI_MakeEdge(circle, radians(r.startAngle()), radians(r.endAngle()));
  if (!edge.IsDone()) throw Standard_Failure("no edge of the circle");
  return edge.Edge();
}

// The origin and the two axes of a frame.
struct FrameParts {
  gp_XYZ o, u, v;
};
FrameParts partsOf(const gdt::ViewAxisFrame& f) {
  return {{f.origin(0), f.origin(1), f.origin(2)},
          {f.firstAxis(0), f.firstAxis(1), f.firstAxis(2)},
          {f.secondAxis(0), f.secondAxis(1), f.secondAxis(2)}};
}

// Whether a plane can be made of the frame: finite, its axes not parallel.
bool validPlane(const gdt::ViewAxisFrame& f) {
  for (double v : f.values)
    if (!std::isfinite(v)) return false;
  const FrameParts p = partsOf(f);
  const double lengths = p.u.Modulus() * p.v.Modulus();
  return lengths > kZeroLength &&
         p.u.Crossed(p.v).Modulus() > std::sin(kAngularTolerance) * lengths;
}

// The unbounded plane of a (valid) frame: through O, normal unit(U x V), first axis U.
TopoDS_Shape planeShape(const gdt::ViewAxisFrame& f) {
  const FrameParts p = partsOf(f);
  const gp_Ax3 position(gp_Pnt(p.o), gp_Dir(p.u.Crossed(p.v)), gp_Dir(p.u));
  BRepBuilderAPI_MakeFace face{gp_Pln(position)};
  if (!face.IsDone()) throw Standard_Failure("no face of the plane");
  return face.Face();
}

// The unbounded surface of a face, as a face of its own.
TopoDS_Shape unboundedSurfaceOf(const TopoDS_Shape& face) {
  Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face));
  if (const Handle(Geom_RectangularTrimmedSurface) trimmed =
          Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
    surface = trimmed->BasisSurface();
  BRepBuilderAPI_MakeFace made(surface, Precision::Confusion());
  if (!made.IsDone()) throw Standard_Failure("no face of the surface");
  return made.Face();
}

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

  const TopoDS_Shape& face() const { return face_; }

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

// A cylinder's ends as parameters from its axis point (the centroid's foot on the axis), a cone's
// end circles as signed distances from its apex, along the axis's direction, from the face's
// parameter range along the axis.
Result<AxialRange> axialOf(FaceView& v) {
  return guarded<AxialRange>([&]() -> Result<AxialRange> {
    const GeomAbs_SurfaceType t = v.type();
    if (t != GeomAbs_Cylinder && t != GeomAbs_Cone) return fail<AxialRange>(Status::WrongKind);
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    BRepTools::UVBounds(TopoDS::Face(v.face()), u1, u2, v1, v2);
    double a = 0, b = 0;
    if (t == GeomAbs_Cylinder) {
      const gp_Ax1 axis = v.surface().Cylinder().Axis();
      const double middle =
          (v.properties().CentreOfMass().XYZ() - axis.Location().XYZ()).Dot(axis.Direction().XYZ());
      a = v1 - middle;
      b = v2 - middle;
    } else {
      const gp_Cone c = v.surface().Cone();
      const double apex = -c.RefRadius() / std::sin(c.SemiAngle());
      a = (v1 - apex) * std::cos(c.SemiAngle());
      b = (v2 - apex) * std::cos(c.SemiAngle());
    }
    return ok(AxialRange{std::min(a, b), std::max(a, b)});
  });
}

Result<double> halfAngleOf(FaceView& v) {
  return guarded<double>([&]() -> Result<double> {
    if (v.type() != GeomAbs_Cone) return fail<double>(Status::WrongKind);
    return ok(std::abs(v.surface().Cone().SemiAngle()));
  });
}

Result<double> sphereRadiusOf(FaceView& v) {
  return guarded<double>([&]() -> Result<double> {
    if (v.type() != GeomAbs_Sphere) return fail<double>(Status::WrongKind);
    return ok(v.surface().Sphere().Radius());
  });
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
  keep(m.axial, axialOf(view));
  keep(m.halfAngle, halfAngleOf(view));
  keep(m.sphereRadius, sphereRadiusOf(view));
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
  // The entries, by element id through placeOf (an entry's place in `entries` + 1, 0 for an
  // element the kernel does not know): model ids are dense from 1, so a look-up is two reads. A
  // forgotten entry's place goes to the next element remembered, so that free geometry made and
  // deleted again keeps to the same few entries however many the kernel holds.
  std::vector<std::uint32_t> placeOf;  // by element id
  model::Table<Entry> entries{0};
  std::vector<std::uint32_t> freePlaces;
  // The parts of solids (a solid, its faces, edges and vertices), shape (orientation aside) ->
  // element id: the shapes that the exploration of a solid's shape meets. Free geometry and base
  // surfaces are shapes of their own, which no exploration meets, and stay out of it.
  TopTools_DataMapOfShapeInteger idOf;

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

  // The element's entry; null for an element the kernel does not know (0 and negative ids
  // included).
  Entry* entryOf(model::Id id) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= placeOf.size() || placeOf[at] == 0) return nullptr;
    return &entries[placeOf[at] - 1];
  }
  const Entry* entryOf(model::Id id) const { return const_cast<Impl*>(this)->entryOf(id); }

  // Whether the entry's shape is in idOf: a part of a solid.
  static bool partOfSolid(const Entry& e) { return e.solid != 0; }

  bool forget(model::Id element) {
    Entry* e = entryOf(element);
    if (!e) return false;
    if (partOfSolid(*e)) idOf.UnBind(e->shape);
    *e = Entry{};
    auto& place = placeOf[static_cast<std::size_t>(element)];
    freePlaces.push_back(place - 1);
    place = 0;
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
    const Entry* e = entryOf(id);
    if (!e) {
      why = Status::NotFound;
      return nullptr;
    }
    if (e->kind != kind) {
      why = Status::WrongKind;
      return nullptr;
    }
    return e;
  }

  // The entry of an edge or a free curve; null with the reason otherwise.
  const Entry* findCurve(model::Id id, Status& why) const {
    const Entry* e = find(id, Kind::Edge, why);
    if (!e && why == Status::WrongKind) e = find(id, Kind::Curve, why);
    return e;
  }

  // A free element of `type` in the kernel's model bound to the shape `make` gives, `geometry`
  // its record; the kernel's part first, so that a kernel error leaves the model as it was.
  template <class F>
  Result<model::Id> addFree(model::Model& m, std::int32_t type, std::int32_t subtype, Kind kind,
                            bool temporary, std::vector<double> geometry, F&& make,
                            CurveRecord curve = {}) {
    if (&m != model) return fail<model::Id>(Status::InvalidArgument);
    TopoDS_Shape shape;
    const Result<bool> made = guarded<bool>([&] {
      shape = make();
      return ok(true);
    });
    if (!made.ok()) return fail<model::Id>(made.status);
    const model::Id id = m.create(type, subtype, 0, temporary);
    m.setGeometry(id, std::move(geometry));
    remember(id, shape, kind, 0, {}, curve);
    return ok(id);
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
                FaceMeasures measures = {}, CurveRecord curve = {}) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= placeOf.size()) placeOf.resize(at + 1, 0);
    if (placeOf[at] == 0) {
      if (freePlaces.empty()) {
        entries.emplace_back();
        placeOf[at] = static_cast<std::uint32_t>(entries.size());
      } else {
        placeOf[at] = freePlaces.back() + 1;
        freePlaces.pop_back();
      }
    }
    Entry& e = entries[placeOf[at] - 1];
    e = Entry{shape, kind, solid, std::move(measures), curve, {}};
    if (partOfSolid(e)) idOf.Bind(shape, id);
    model->noteShapeChange();
  }
};

Result<PlaneAxes> perpendicularAxes(Vec3 d) {
  const gp_XYZ n(d.x, d.y, d.z);
  if (!finite(d) || !(n.Modulus() > kZeroLength)) return fail<PlaneAxes>(Status::InvalidArgument);
  // The model axis least parallel to d: its smallest coordinate, the first on ties.
  const double a[] = {std::abs(d.x), std::abs(d.y), std::abs(d.z)};
  const std::size_t least = a[0] <= a[1] && a[0] <= a[2] ? 0 : a[1] <= a[2] ? 1 : 2;
  gp_XYZ axis(0, 0, 0);
  axis.SetCoord(static_cast<int>(least) + 1, 1.0);
  const gp_XYZ normal = n / n.Modulus();
  gp_XYZ u = axis.Crossed(normal);
  u /= u.Modulus();
  const gp_XYZ v = normal.Crossed(u);
  return ok(PlaneAxes{toVec3(u), toVec3(v / v.Modulus()), toVec3(normal)});
}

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
  return makeBoxWithHoles(origin, dx, dy, dz, {&axisPoint, 1}, radius);
}

Result<SolidHandle> Kernel::makeBoxWithHoles(Vec3 origin, double dx, double dy, double dz,
                                             std::span<const Vec3> axisPoints, double radius) {
  if (!finite(origin) || !positive(dx) || !positive(dy) || !positive(dz) || !positive(radius) ||
      axisPoints.empty())
    return fail<SolidHandle>(Status::InvalidArgument);
  for (std::size_t i = 0; i < axisPoints.size(); ++i) {
    const Vec3 p = axisPoints[i];
    const bool inside = finite(p) && p.x - radius > origin.x && p.x + radius < origin.x + dx &&
                        p.y - radius > origin.y && p.y + radius < origin.y + dy;
    if (!inside) return fail<SolidHandle>(Status::InvalidArgument);
    for (std::size_t j = 0; j < i; ++j)
      if (std::hypot(p.x - axisPoints[j].x, p.y - axisPoints[j].y) <= 2 * radius)
        return fail<SolidHandle>(Status::InvalidArgument);
  }
  return guarded<SolidHandle>([&]() -> Result<SolidHandle> {
    TopoDS_Shape solid = BRepPrimAPI_MakeBox(toPnt(origin), dx, dy, dz).Solid();
    for (const Vec3 p : axisPoints) {
      // The tool sticks out of both ends, so that no face of it lies on a face of the box.
      const gp_Ax2 axis(gp_Pnt(p.x, p.y, origin.z - dz), gp_Dir(0, 0, 1));
      BRepPrimAPI_MakeCylinder tool(axis, radius, 3 * dz);
      BRepAlgoAPI_Cut cut(solid, tool.Solid());
      if (!cut.IsDone() || cut.HasErrors()) return fail<SolidHandle>(Status::KernelFailure);
      TopExp_Explorer solids(cut.Shape(), TopAbs_SOLID);
      if (!solids.More()) return fail<SolidHandle>(Status::KernelFailure);
      solid = solids.Current();
      solids.Next();
      if (solids.More()) return fail<SolidHandle>(Status::KernelFailure);
    }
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
  std::vector<CurveRecord> curves;
  const Result<bool> explored = guarded<bool>([&] {
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= edges.Extent(); ++i)
      curves.push_back(curveRecordOf(TopoDS::Edge(edges(i))));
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
  out.solid = model.create(kSolidType, kSolidSubtype, set);
  k.remember(out.solid, shape, Kind::Solid, out.solid);
  for (int i = 1; i <= faces.Extent(); ++i) {
    out.faces.push_back(model.create(kFaceType, 0, set));
    k.remember(out.faces.back(), faces(i), Kind::Face, out.solid,
               std::move(measures[static_cast<std::size_t>(i) - 1]));
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    const CurveRecord& curve = curves[static_cast<std::size_t>(i) - 1];
    out.edges.push_back(model.create(edgeTypeOf(curve), 0, set));
    model.setGeometry(out.edges.back(), geometryOf(curve));
    k.remember(out.edges.back(), edges(i), Kind::Edge, out.solid, {}, curve);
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
  if (!finite(p)) return fail<model::Id>(Status::InvalidArgument);
  return impl_->addFree(model, kVertexType, kVertexSubtype, Kind::Vertex, temporary,
                        {p.x, p.y, p.z},
                        [&] { return BRepBuilderAPI_MakeVertex(toPnt(p)).Vertex(); });
}

Result<model::Id> Kernel::addLine(model::Model& model, const gdt::LineRecord& line,
                                  bool temporary) {
  if (!validLine(line, false)) return fail<model::Id>(Status::InvalidArgument);
  return impl_->addFree(model, kLineType, 0, Kind::Curve, temporary,
                        geometryOf({CurveKind::Line, line, {}}), [&] { return lineShape(line); },
                        {CurveKind::Line, line, {}});
}

Result<model::Id> Kernel::addCurve(model::Model& model, const gdt::LineRecord& line,
                                   bool temporary) {
  if (!validLine(line, true)) return fail<model::Id>(Status::InvalidArgument);
  return impl_->addFree(model, kCurveType, 0, Kind::Curve, temporary,
                        geometryOf({CurveKind::Line, line, {}}), [&] { return lineShape(line); },
                        {CurveKind::Line, line, {}});
}

Result<model::Id> Kernel::addCircle(model::Model& model, const gdt::CircleRecord& circle,
                                    bool temporary) {
  const std::optional<gdt::CircleRecord> c = validCircle(circle);
  if (!c) return fail<model::Id>(Status::InvalidArgument);
  const CurveRecord record{CurveKind::Circle, {}, *c};
  return impl_->addFree(
      model, kCircleType, 0, Kind::Curve, temporary, geometryOf(record),
      [&] { return circleShape(*c); }, record);
}

Result<model::Id> Kernel::addCurve(model::Model& model, const gdt::CircleRecord& circle,
                                   bool temporary) {
  const std::optional<gdt::CircleRecord> c = validCircle(circle);
  if (!c) return fail<model::Id>(Status::InvalidArgument);
  const CurveRecord record{CurveKind::Circle, {}, *c};
  return impl_->addFree(
      model, kCurveType, 0, Kind::Curve, temporary, geometryOf(record),
      [&] { return circleShape(*c); }, record);
}

Result<model::Id> Kernel::addPlane(model::Model& model, const gdt::ViewAxisFrame& frame,
                                   bool temporary) {
  if (!validPlane(frame)) return fail<model::Id>(Status::InvalidArgument);
  return impl_->addFree(model, kPlaneType, 0, Kind::Plane, temporary,
                        {frame.values.begin(), frame.values.end()},
                        [&] { return planeShape(frame); });
}

Result<model::Id> Kernel::addBaseSurface(model::Model& model, model::Id face) {
  Impl& k = *impl_;
  if (&model != k.model) return fail<model::Id>(Status::InvalidArgument);
  Status why = Status::Ok;
  const Entry* f = k.find(face, Kind::Face, why);
  if (!f) return fail<model::Id>(why);
  // Every measure of the face now, so that none is later computed from the unbounded surface.
  (void)measure(*f, &FaceMeasures::area, areaOf);
  const FaceMeasures measures = f->measures;
  TopoDS_Shape surface;
  const Result<bool> made = guarded<bool>([&] {
    surface = unboundedSurfaceOf(f->shape);
    return ok(true);
  });
  if (!made.ok()) return fail<model::Id>(made.status);
  const model::Id id = model.create(kBaseSurfaceType, 0);
  k.remember(id, surface, Kind::Face, 0, measures);
  return ok(id);
}

Result<model::Id> Kernel::addFaceCopy(model::Model& model, model::Id face, bool temporary) {
  Impl& k = *impl_;
  if (&model != k.model) return fail<model::Id>(Status::InvalidArgument);
  Status why = Status::Ok;
  const Entry* f = k.find(face, Kind::Face, why);
  if (!f) return fail<model::Id>(why);
  const model::Element* e = model.find(face);
  if (!e || (e->type != kFaceType && e->type != kFaceCopyType))
    return fail<model::Id>(Status::WrongKind);
  // Of no solid, so that the shape stays the original's in the map from shape to element.
  const model::Id id = model.create(kFaceCopyType, 0, 0, temporary);
  k.remember(id, f->shape, Kind::Face, 0, f->measures);
  return ok(id);
}

Result<bool> Kernel::movePlane(model::Model& model, model::Id plane,
                               const gdt::ViewAxisFrame& frame) {
  Impl& k = *impl_;
  if (&model != k.model || !validPlane(frame)) return fail<bool>(Status::InvalidArgument);
  Status why = Status::Ok;
  if (!k.find(plane, Kind::Plane, why)) return fail<bool>(why);
  TopoDS_Shape shape;
  const Result<bool> made = guarded<bool>([&] {
    shape = planeShape(frame);
    return ok(true);
  });
  if (!made.ok()) return made;
  model.setGeometry(plane, {frame.values.begin(), frame.values.end()});
  k.remember(plane, shape, Kind::Plane, 0);
  return ok(true);
}

bool Kernel::forget(model::Id element) { return impl_->forget(element); }

bool Kernel::knows(model::Id element) const { return impl_->entryOf(element) != nullptr; }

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

Result<AxialRange> Kernel::axialRange(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<AxialRange>(why);
  return measure(*e, &FaceMeasures::axial, axialOf);
}

Result<double> Kernel::coneHalfAngle(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<double>(why);
  return measure(*e, &FaceMeasures::halfAngle, halfAngleOf, SurfaceKind::Cone);
}

Result<double> Kernel::sphereRadius(model::Id face) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<double>(why);
  return measure(*e, &FaceMeasures::sphereRadius, sphereRadiusOf, SurfaceKind::Sphere);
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
  const Entry* solid = impl_->entryOf(e->solid);
  if (!solid) return fail<std::vector<model::Id>>(Status::NotFound);
  return guarded<std::vector<model::Id>>([&] {
    std::vector<model::Id> faces;
    for (const model::Id f : impl_->known(solid->shape, TopAbs_FACE)) {
      TopTools_IndexedMapOfShape edges;
      TopExp::MapShapes(impl_->entryOf(f)->shape, TopAbs_EDGE, edges);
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

Result<CurveFeature> Kernel::curve(model::Id curve) const {
  Status why = Status::Ok;
  const Entry* e = impl_->findCurve(curve, why);
  if (!e) return fail<CurveFeature>(why);
  const CurveRecord& r = e->curve;
  CurveFeature out;
  out.kind = r.kind;
  const auto vec = [](const gdt::Triple& t) { return Vec3{t[0], t[1], t[2]}; };
  if (r.kind == CurveKind::Line) {
    out.point = vec(r.line.point());
    out.direction = vec(r.line.direction());
  } else if (r.kind == CurveKind::Circle) {
    out.point = vec(r.circle.centre());
    out.direction = vec(r.circle.normal());
  }
  return ok(out);
}

Result<CurveRecord> Kernel::curveRecord(model::Id curve) const {
  Status why = Status::Ok;
  const Entry* e = impl_->findCurve(curve, why);
  if (!e) return fail<CurveRecord>(why);
  return ok(e->curve);
}

Result<std::vector<model::Id>> Kernel::facesOf(model::Id solid) const {
  Status why = Status::Ok;
  const Entry* e = impl_->find(solid, Kind::Solid, why);
  if (!e) return fail<std::vector<model::Id>>(why);
  return guarded<std::vector<model::Id>>([&] { return ok(impl_->known(e->shape, TopAbs_FACE)); });
}

namespace {

// The one search for the least distance between two shapes, with the first pair of points where
// it is reached.
Result<Nearest> nearestOf(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  return guarded<Nearest>([&]() -> Result<Nearest> {
    BRepExtrema_DistShapeShape d(a, b);
    if (!d.IsDone() || d.NbSolution() < 1) return fail<Nearest>(Status::KernelFailure);
    return ok(
        Nearest{d.Value(), toVec3(d.PointOnShape1(1).XYZ()), toVec3(d.PointOnShape2(1).XYZ())});
  });
}

}  // namespace

Result<Nearest> Kernel::nearest(model::Id a, model::Id b) const {
  const Entry* ea = impl_->entryOf(a);
  const Entry* eb = impl_->entryOf(b);
  if (!ea || !eb) return fail<Nearest>(Status::NotFound);
  return nearestOf(ea->shape, eb->shape);
}

Result<Nearest> Kernel::nearest(model::Id element, Vec3 point) const {
  if (!finite(point)) return fail<Nearest>(Status::InvalidArgument);
  const Entry* e = impl_->entryOf(element);
  if (!e) return fail<Nearest>(Status::NotFound);
  TopoDS_Shape vertex;
  const Result<bool> made = guarded<bool>([&] {
    vertex = BRepBuilderAPI_MakeVertex(toPnt(point)).Vertex();
    return ok(true);
  });
  if (!made.ok()) return fail<Nearest>(made.status);
  Result<Nearest> r = nearestOf(e->shape, vertex);
  if (r.ok()) r.value.onSecond = point;
  return r;
}

Result<double> Kernel::distance(model::Id a, model::Id b) const {
  const Result<Nearest> r = nearest(a, b);
  return {r.status, r.value.distance};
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

// ---- Sections by a plane ----

namespace {

// How near a point must lie to a carrier, and a carrier to an edge, to meet it while the carrier
// is bounded by a face (model units).
constexpr double kClipTolerance = 1e-6;
// How far a line's range reaches past the corners of the box of the face that bounds it.
constexpr double kRangeMargin = 1.0;
// A box coordinate beyond which a face counts as unbounded (an open box gives 1e100).
constexpr double kUnboundedExtent = 1e50;
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kAngleMargin = 0.1;  // radians

// A cutting plane: its origin, unit normal unit(U x V) and unit first axis U.
struct CuttingPlane {
  gp_XYZ origin;
  gp_Dir normal;
  gp_Dir u;
};

CuttingPlane cuttingPlaneOf(const gdt::ViewAxisFrame& f) {
  const FrameParts p = partsOf(f);
  return {p.o, gp_Dir(p.u.Crossed(p.v)), gp_Dir(p.u)};
}

// A curve a plane cuts out of a surface, before a face bounds it: a line through the foot of the
// cutting plane's origin, its parameter the distance from that foot; or a circle in the cutting
// plane about its normal, its parameter the angle from the plane's U.
struct Carrier {
  CurveKind kind = CurveKind::Line;
  gp_Lin line;
  gp_Circ circle;
};

// What a plane cuts out of a surface: at most two carriers, or a conic.
struct Carriers {
  bool conic = false;
  std::size_t count = 0;
  std::array<Carrier, 2> curves;

  void addLine(const gp_XYZ& through, const gp_Dir& d, const CuttingPlane& cut) {
    const gp_XYZ foot = through + d.XYZ() * (cut.origin - through).Dot(d.XYZ());
    curves[count++] = {CurveKind::Line, gp_Lin(gp_Pnt(foot), d), {}};
  }
  void addCircle(const gp_XYZ& centre, double radius, const CuttingPlane& cut) {
    curves[count++] = {
        CurveKind::Circle, {}, gp_Circ(gp_Ax2(gp_Pnt(centre), cut.normal, cut.u), radius)};
  }
};

bool parallelTo(const gp_Dir& a, const gp_Dir& b) { return a.IsParallel(b, kAngularTolerance); }
bool normalTo(const gp_Dir& a, const gp_Dir& b) { return a.IsNormal(b, kAngularTolerance); }

// The plane through q of unit normal m: the common line, of direction m x normal; nothing when
// the planes are parallel.
void cutPlane(const gp_XYZ& q, const gp_Dir& m, const CuttingPlane& cut, Carriers& out) {
  if (parallelTo(m, cut.normal)) return;
  // The point a m + b n on both planes: m.x = m.q, n.x = n.o.
  const gp_XYZ a = m.XYZ(), n = cut.normal.XYZ();
  const double c = a.Dot(n), h1 = a.Dot(q), h2 = n.Dot(cut.origin), det = 1.0 - c * c;
  const gp_XYZ point = a * ((h1 - c * h2) / det) + n * ((h2 - c * h1) / det);
  out.addLine(point, gp_Dir(a.Crossed(n)), cut);
}

void cutCylinder(const gp_Cylinder& s, const CuttingPlane& cut, double tolerance, Carriers& out) {
  const gp_Dir& axis = s.Axis().Direction();
  const gp_XYZ base = s.Axis().Location().XYZ(), a = axis.XYZ(), n = cut.normal.XYZ();
  const double r = s.Radius();
  if (normalTo(axis, cut.normal)) {
    const double d = (base - cut.origin).Dot(n);  // the axis's height over the plane
    if (std::abs(d) > r + tolerance) return;
    if (std::abs(d) >= r - tolerance) {  // touching it: the cylinder's line nearest the plane
      out.addLine(base - n * std::copysign(r, d), axis, cut);
      return;
    }
    const gp_XYZ foot = base - n * d, w = gp_Dir(n.Crossed(a)).XYZ();
    const double h = std::sqrt(r * r - d * d);
    out.addLine(foot - w * h, axis, cut);
    out.addLine(foot + w * h, axis, cut);
  } else if (parallelTo(axis, cut.normal)) {
    out.addCircle(base + a * ((cut.origin - base).Dot(n) / a.Dot(n)), r, cut);
  } else {
    out.conic = true;
  }
}

void cutSphere(const gp_Sphere& s, const CuttingPlane& cut, double tolerance, Carriers& out) {
  const gp_XYZ c = s.Location().XYZ(), n = cut.normal.XYZ();
  const double d = (c - cut.origin).Dot(n), r = s.Radius();
  if (std::abs(d) >= r - tolerance) return;  // off it, or touching it in a point
  out.addCircle(c - n * d, std::sqrt(r * r - d * d), cut);
}

void cutCone(const gp_Cone& s, const CuttingPlane& cut, double tolerance, Carriers& out) {
  const gp_Dir& axis = s.Axis().Direction();
  const gp_XYZ apex = s.Apex().XYZ(), a = axis.XYZ(), n = cut.normal.XYZ();
  const double half = std::abs(s.SemiAngle());
  const double height = (cut.origin - apex).Dot(n);  // the plane's height over the apex
  if (parallelTo(axis, cut.normal)) {
    const double t = height / a.Dot(n);  // where the plane crosses the axis, from the apex
    const double radius = std::abs(t) * std::tan(half);
    if (radius > tolerance) out.addCircle(apex + a * t, radius, cut);
    return;
  }
  if (std::abs(height) > tolerance) {
    out.conic = true;
    return;
  }
  // Through the apex: the cone's lines in the plane, at `half` from the axis.
  const gp_XYZ inPlane = a - n * a.Dot(n);
  const double tilt = std::acos(std::min(1.0, inPlane.Modulus()));  // the axis's angle to the plane
  if (tilt > half + kAngularTolerance) return;
  const gp_XYZ e1 = gp_Dir(inPlane).XYZ(), e2 = n.Crossed(e1);
  if (tilt >= half - kAngularTolerance) {
    out.addLine(apex, gp_Dir(e1), cut);
    return;
  }
  const double theta = std::acos(std::cos(half) / std::cos(tilt));
  out.addLine(apex, gp_Dir(e1 * std::cos(theta) - e2 * std::sin(theta)), cut);
  out.addLine(apex, gp_Dir(e1 * std::cos(theta) + e2 * std::sin(theta)), cut);
}

// The normal of a plane face, out of the side its orientation says.
gp_Dir orientedNormal(const gp_Pln& p, TopAbs_Orientation o) {
  gp_Dir m = p.Axis().Direction();
  if (!p.Position().Direct()) m.Reverse();
  if (o == TopAbs_REVERSED) m.Reverse();
  return m;
}

// The carriers the plane cuts out of a face's surface; WrongKind for a surface of another kind
// than a plane, cylinder, cone or sphere.
Result<Carriers> carriersOf(const TopoDS_Face& face, const CuttingPlane& cut, double tolerance) {
  const BRepAdaptor_Surface s(face, Standard_False);
  Carriers out;
  switch (s.GetType()) {
    case GeomAbs_Plane:
      cutPlane(s.Plane().Location().XYZ(), orientedNormal(s.Plane(), face.Orientation()), cut, out);
      break;
    case GeomAbs_Cylinder: cutCylinder(s.Cylinder(), cut, tolerance, out); break;
    case GeomAbs_Cone: cutCone(s.Cone(), cut, tolerance, out); break;
    case GeomAbs_Sphere: cutSphere(s.Sphere(), cut, tolerance, out); break;
    default: return fail<Carriers>(Status::WrongKind);
  }
  return ok(out);
}

gp_Pnt pointOf(const Carrier& c, double t) {
  return c.kind == CurveKind::Line ? ElCLib::Value(t, c.line) : ElCLib::Value(t, c.circle);
}

// The record of a carrier's piece from parameter `first` to `last`.
CurveRecord pieceOf(const Carrier& c, double first, double last) {
  CurveRecord r;
  r.kind = c.kind;
  if (c.kind == CurveKind::Line) r.line = lineRecordOf(c.line, first, last);
  else r.circle = circleRecordOf(c.circle.Position(), c.circle.Radius(), first, last);
  return r;
}

// Whether the face's box shows it unbounded.
bool unbounded(const Bnd_Box& box) {
  if (box.IsVoid() || box.IsOpen()) return true;
  double lo[3], hi[3];
  box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
  for (int i = 0; i < 3; ++i)
    if (std::abs(lo[i]) >= kUnboundedExtent || std::abs(hi[i]) >= kUnboundedExtent) return true;
  return false;
}

// Whether the box lies wholly on one side of the cutting plane, farther than `tolerance` from it.
bool apart(const Bnd_Box& box, const CuttingPlane& cut, double tolerance) {
  double lo[3], hi[3];
  box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (int corner = 0; corner < 8; ++corner) {
    const gp_XYZ p(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                   corner & 4 ? hi[2] : lo[2]);
    const double h = (p - cut.origin).Dot(cut.normal.XYZ());
    low = std::min(low, h);
    high = std::max(high, h);
  }
  return low > tolerance || high < -tolerance;
}

// Where a carrier meets the face's boundary: the parameters of its crossings with the face's
// edges and of the face's vertices on it, sorted, each once (a circle's in [0, 2 pi)). A carrier
// running along an edge crosses it nowhere: that edge's vertices give its ends. The carrier lies
// in the cutting plane, so an edge whose box keeps off that plane cannot meet it.
Result<std::vector<double>> boundaryParameters(const TopoDS_Face& face, const Carrier& c,
                                               double first, double last, const CuttingPlane& cut,
                                               double tolerance) {
  const bool circle = c.kind == CurveKind::Circle;
  const Handle(Geom_Curve) curve = circle ? Handle(Geom_Curve)(new Geom_Circle(c.circle))
                                          : Handle(Geom_Curve)(new Geom_Line(c.line));
  const auto angle = [](double t) {
    const double a = std::fmod(t, kTurn);
    return a < 0 ? a + kTurn : a;
  };
  // A circle's range a little past the full turn, so that a crossing at angle 0 lies inside it.
  const double lo = circle ? -kAngleMargin : first, hi = circle ? kTurn + kAngleMargin : last;
  std::vector<double> ts;
  TopTools_IndexedMapOfShape edges, vertices;
  TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
  TopExp::MapShapes(face, TopAbs_EDGE, edges);
  for (int i = 1; i <= vertices.Extent(); ++i) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
    if (circle && c.circle.Distance(p) <= kClipTolerance)
      ts.push_back(ElCLib::Parameter(c.circle, p));
    else if (!circle && c.line.Distance(p) <= kClipTolerance)
      ts.push_back(ElCLib::Parameter(c.line, p));
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(e)) continue;
    Bnd_Box edgeBox;
    BRepBndLib::Add(e, edgeBox);
    if (apart(edgeBox, cut, std::max(tolerance, kClipTolerance))) continue;
    double f = 0, l = 0;
    const Handle(Geom_Curve) edgeCurve = BRep_Tool::Curve(e, f, l);
    if (edgeCurve.IsNull()) continue;
    const GeomAPI_ExtremaCurveCurve x(curve, edgeCurve, lo, hi, f, l);
    if (!x.Extrema().IsDone()) return fail<std::vector<double>>(Status::KernelFailure);
    if (x.IsParallel()) continue;
    const double tolerance = std::max(kClipTolerance, BRep_Tool::Tolerance(e));
    for (int k = 1; k <= x.NbExtrema(); ++k) {
      if (x.Distance(k) > tolerance) continue;
      double t = 0, s = 0;
      x.Parameters(k, t, s);
      ts.push_back(circle ? angle(t) : t);
    }
  }
  std::sort(ts.begin(), ts.end());
  // One parameter of those within the tolerance of each other (a circle's as lengths).
  const double step = kClipTolerance / (circle ? c.circle.Radius() : 1.0);
  ts.erase(std::unique(ts.begin(), ts.end(), [&](double a, double b) { return b - a <= step; }),
           ts.end());
  if (circle && ts.size() > 1 && ts.front() + kTurn - ts.back() <= step) ts.pop_back();
  return ok(std::move(ts));
}

// The parameters of p's foot on a plane, cylinder, cone or sphere, in closed form; false for
// another surface.
bool analyticParameters(const BRepAdaptor_Surface& s, const gp_Pnt& p, double& u, double& v) {
  switch (s.GetType()) {
    case GeomAbs_Plane: ElSLib::Parameters(s.Plane(), p, u, v); return true;
    case GeomAbs_Cylinder: ElSLib::Parameters(s.Cylinder(), p, u, v); return true;
    case GeomAbs_Cone: ElSLib::Parameters(s.Cone(), p, u, v); return true;
    case GeomAbs_Sphere: ElSLib::Parameters(s.Sphere(), p, u, v); return true;
    default: return false;
  }
}

// Whether a point of the face's surface lies on the face, its boundary included: its parameters
// on the surface (a periodic one in the face's period) against the face's boundary.
bool onFace(const TopoDS_Face& face, const BRepAdaptor_Surface& s, const gp_Pnt& p) {
  double u = 0, v = 0;
  if (!analyticParameters(s, p, u, v)) return false;
  if (s.IsUPeriodic())
    u = ElCLib::InPeriod(u, s.FirstUParameter(), s.FirstUParameter() + s.UPeriod());
  const BRepClass_FaceClassifier k(face, gp_Pnt2d(u, v), kClipTolerance);
  return k.State() == TopAbs_IN || k.State() == TopAbs_ON;
}

// The pieces of a carrier on a bounded face, in order along it: the runs of the spans between
// the boundary parameters whose middle lies on the face. A line's span from `first` to `last`,
// a circle's the whole turn; a circle wholly on the face a full circle.
Result<bool> clip(const TopoDS_Face& face, const Carrier& c, double first, double last,
                  const CuttingPlane& cut, double tolerance, std::vector<CurveRecord>& out) {
  const Result<std::vector<double>> found =
      boundaryParameters(face, c, first, last, cut, tolerance);
  if (!found.ok()) return fail<bool>(found.status);
  const std::vector<double>& ts = found.value;
  const BRepAdaptor_Surface surface(face);
  const auto on = [&](double a, double b) {
    return onFace(face, surface, pointOf(c, (a + b) / 2));
  };
  if (c.kind == CurveKind::Line) {
    std::optional<double> runStart;
    double at = first, runEnd = first;
    for (std::size_t i = 0; i <= ts.size(); ++i) {
      const double next = i < ts.size() ? std::min(std::max(ts[i], first), last) : last;
      if (next - at <= kClipTolerance) continue;
      if (on(at, next)) {
        if (!runStart) runStart = at;
        runEnd = next;
      } else if (runStart) {
        out.push_back(pieceOf(c, *runStart, runEnd));
        runStart.reset();
      }
      at = next;
    }
    if (runStart) out.push_back(pieceOf(c, *runStart, runEnd));
    return ok(true);
  }
  const std::size_t n = ts.size();
  if (n == 0) {
    if (on(0.0, 0.0)) out.push_back(pieceOf(c, 0.0, kTurn));
    return ok(true);
  }
  // Span i runs from ts[i] to ts[i + 1], the last one round to ts[0] + 2 pi.
  const auto spanEnd = [&](std::size_t i) { return i + 1 < n ? ts[i + 1] : ts[0] + kTurn; };
  std::vector<bool> kept(n);
  std::size_t off = n;  // a span off the face, where the runs start after
  for (std::size_t i = 0; i < n; ++i) {
    kept[i] = on(ts[i], spanEnd(i));
    if (!kept[i]) off = i;
  }
  if (off == n) {
    out.push_back(pieceOf(c, 0.0, kTurn));
    return ok(true);
  }
  std::optional<double> runStart;
  double runEnd = 0.0;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = (off + k) % n;
    const double wrap = off + k >= n ? kTurn : 0.0;  // round past ts[0] once more
    if (kept[i]) {
      if (!runStart) runStart = ts[i] + wrap;
      runEnd = spanEnd(i) + wrap;
    } else if (runStart) {
      const double shift = *runStart >= kTurn ? kTurn : 0.0;
      out.push_back(pieceOf(c, *runStart - shift, runEnd - shift));
      runStart.reset();
    }
  }
  return ok(true);
}

// The section of a face's or a plane's shape; an unbounded one (always a free plane's) gives
// whole carriers. A bounded face the plane passes by has none, whatever its surface.
Result<Kernel::PlaneSection> sectionOf(const TopoDS_Face& face, bool freePlane,
                                       const CuttingPlane& cut,
                                       const Kernel::SectionLimits& limits) {
  Bnd_Box box;
  if (!freePlane) BRepBndLib::Add(face, box);
  const bool bounded = !freePlane && !unbounded(box);
  Kernel::PlaneSection out;
  if (bounded && apart(box, cut, limits.tolerance)) return ok(std::move(out));
  const Result<Carriers> carriers = carriersOf(face, cut, limits.tolerance);
  if (!carriers.ok()) return fail<Kernel::PlaneSection>(carriers.status);
  if (carriers.value.conic) {
    out.conic = true;
    return ok(std::move(out));
  }
  for (std::size_t i = 0; i < carriers.value.count; ++i) {
    const Carrier& c = carriers.value.curves[i];
    if (!bounded) {
      out.pieces.push_back(c.kind == CurveKind::Line
                               ? pieceOf(c, -limits.halfLength, limits.halfLength)
                               : pieceOf(c, 0.0, kTurn));
      continue;
    }
    double first = 0.0, last = kTurn;
    if (c.kind == CurveKind::Line) {
      // The line's parameters over the face's box, and a margin.
      double lo[3], hi[3];
      box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
      first = std::numeric_limits<double>::infinity();
      last = -first;
      for (int corner = 0; corner < 8; ++corner) {
        const gp_Pnt p(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                       corner & 4 ? hi[2] : lo[2]);
        const double t = ElCLib::Parameter(c.line, p);
        first = std::min(first, t);
        last = std::max(last, t);
      }
      first -= kRangeMargin;
      last += kRangeMargin;
    }
    const Result<bool> clipped = clip(face, c, first, last, cut, limits.tolerance, out.pieces);
    if (!clipped.ok()) return fail<Kernel::PlaneSection>(clipped.status);
  }
  return ok(std::move(out));
}

// Whether a circle or line record lies in the cutting plane within `tolerance`: a line's two
// ends, a circle's farthest point.
bool inPlane(const CurveRecord& r, const CuttingPlane& cut, double tolerance) {
  const gp_XYZ n = cut.normal.XYZ();
  const auto height = [&](const gp_XYZ& p) { return std::abs((p - cut.origin).Dot(n)); };
  if (r.kind == CurveKind::Line) {
    const gp_XYZ p = toXYZ(r.line.point()), d = toXYZ(r.line.direction());
    return height(p + d * r.line.start()) <= tolerance && height(p + d * r.line.end()) <= tolerance;
  }
  const double tilt = toXYZ(r.circle.normal()).Crossed(n).Modulus();
  return height(toXYZ(r.circle.centre())) + r.circle.radius() * tilt <= tolerance;
}

}  // namespace

bool Kernel::isPlane(const gdt::ViewAxisFrame& frame) { return validPlane(frame); }

Result<Kernel::PlaneSection> Kernel::section(model::Id element, const gdt::ViewAxisFrame& plane,
                                             const SectionLimits& limits) const {
  if (!validPlane(plane) || !positive(limits.halfLength) || !std::isfinite(limits.tolerance) ||
      limits.tolerance < 0.0)
    return fail<PlaneSection>(Status::InvalidArgument);
  const Entry* e = impl_->entryOf(element);
  if (!e) return fail<PlaneSection>(Status::NotFound);
  if (e->kind != Kind::Face && e->kind != Kind::Plane) return fail<PlaneSection>(Status::WrongKind);
  return guarded<PlaneSection>([&] {
    return sectionOf(TopoDS::Face(e->shape), e->kind == Kind::Plane, cuttingPlaneOf(plane), limits);
  });
}

Result<std::optional<gdt::LineRecord>> Kernel::commonLine(const gdt::ViewAxisFrame& element,
                                                          const gdt::ViewAxisFrame& plane,
                                                          double halfLength) {
  using Line = std::optional<gdt::LineRecord>;
  if (!validPlane(element) || !validPlane(plane) || !positive(halfLength))
    return fail<Line>(Status::InvalidArgument);
  return guarded<Line>([&] {
    const FrameParts e = partsOf(element);
    Carriers c;
    cutPlane(e.o, gp_Dir(e.u.Crossed(e.v)), cuttingPlaneOf(plane), c);
    if (c.count == 0) return ok(Line{});
    return ok(Line{lineRecordOf(c.curves[0].line, -halfLength, halfLength)});
  });
}

Result<std::vector<CurveRecord>> Kernel::edgesInPlane(model::Id face,
                                                      const gdt::ViewAxisFrame& plane,
                                                      double tolerance) const {
  using Records = std::vector<CurveRecord>;
  if (!validPlane(plane) || !std::isfinite(tolerance) || tolerance < 0.0)
    return fail<Records>(Status::InvalidArgument);
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<Records>(why);
  return guarded<Records>([&] {
    const CuttingPlane cut = cuttingPlaneOf(plane);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(e->shape, TopAbs_EDGE, edges);
    Records out;
    for (int i = 1; i <= edges.Extent(); ++i) {
      const CurveRecord r = curveRecordOf(TopoDS::Edge(edges(i)));
      const bool kept = (r.kind == CurveKind::Line && finite(r.line)) ||
                        (r.kind == CurveKind::Circle && finite(r.circle));
      if (kept && inPlane(r, cut, tolerance)) out.push_back(r);
    }
    return ok(std::move(out));
  });
}

Result<std::vector<Vec3>> Kernel::feet(model::Id face, Vec3 point) const {
  using Feet = std::vector<Vec3>;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
    return fail<Feet>(Status::InvalidArgument);
  Status why = Status::Ok;
  const Entry* e = impl_->find(face, Kind::Face, why);
  if (!e) return fail<Feet>(why);
  return guarded<Feet>([&]() -> Result<Feet> {
    const TopoDS_Face& shape = TopoDS::Face(e->shape);
    const BRepAdaptor_Surface surface(shape);
    GeomAPI_ProjectPointOnSurf projection(toPnt(point), BRep_Tool::Surface(shape));
    Feet out;
    for (int i = 1; i <= projection.NbPoints(); ++i) {
      const gp_Pnt p = projection.Point(i);
      if (!onFace(shape, surface, p)) continue;
      const bool seen = std::any_of(out.begin(), out.end(), [&](const Vec3& q) {
        return toPnt(q).Distance(p) <= kClipTolerance;
      });
      if (!seen) out.push_back(toVec3(p.XYZ()));
    }
    const gp_Pnt from = toPnt(point);
    std::sort(out.begin(), out.end(), [&](const Vec3& a, const Vec3& b) {
      return toPnt(a).Distance(from) < toPnt(b).Distance(from);
    });
    return ok(std::move(out));
  });
}

bool Kernel::isFace(model::Id element) const {
  const Entry* e = impl_->entryOf(element);
  return e && e->kind == Kind::Face;
}

namespace {

// The frame of a planar face whose plane measure is `plane`, as Kernel::faceFrame gives it.
Result<gdt::ViewAxisFrame> planeFrameOf(const TopoDS_Shape& face, const PlaneFace& plane) {
  return guarded<gdt::ViewAxisFrame>([&]() -> Result<gdt::ViewAxisFrame> {
    gp_Pnt origin = toPnt(plane.point);
    const TopoDS_Face& shape = TopoDS::Face(face);
    if (!onFace(shape, BRepAdaptor_Surface(shape), origin)) {
      TopExp_Explorer vertex(face, TopAbs_VERTEX);
      if (!vertex.More()) return fail<gdt::ViewAxisFrame>(Status::KernelFailure);
      origin = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    }
    const Result<PlaneAxes> axes = perpendicularAxes(plane.normal);
    if (!axes.ok()) return fail<gdt::ViewAxisFrame>(axes.status);
    const Vec3 o = toVec3(origin.XYZ()), u = axes.value.u, v = axes.value.v;
    return ok(gdt::ViewAxisFrame{{o.x, u.x, v.x, o.y, u.y, v.y, o.z, u.z, v.z}});
  });
}

// The box of a shape without its tolerance, as tight as the kernel bounds it; WrongKind for an
// unbounded shape.
Result<BoundingBox> boxOf(const TopoDS_Shape& shape) {
  return guarded<BoundingBox>([&]() -> Result<BoundingBox> {
    Bnd_Box rough;
    BRepBndLib::Add(shape, rough);
    if (unbounded(rough)) return fail<BoundingBox>(Status::WrongKind);
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    if (box.IsVoid()) return fail<BoundingBox>(Status::KernelFailure);
    double lo[3], hi[3];
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    return ok(BoundingBox{{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}});
  });
}

}  // namespace

Result<gdt::ViewAxisFrame> Kernel::faceFrame(model::Id face) const {
  Status why = Status::Ok;
  const Entry* f = impl_->find(face, Kind::Face, why);
  if (!f) return fail<gdt::ViewAxisFrame>(why);
  return measured(f->measures.frame, [&]() -> Result<gdt::ViewAxisFrame> {
    const Result<PlaneFace> plane = measure(*f, &FaceMeasures::plane, planeOf, SurfaceKind::Plane);
    if (!plane.ok()) return fail<gdt::ViewAxisFrame>(plane.status);
    return planeFrameOf(f->shape, plane.value);
  });
}

Result<BoundingBox> Kernel::boundingBox(model::Id element) const {
  const Entry* e = impl_->entryOf(element);
  if (!e) return fail<BoundingBox>(Status::NotFound);
  if (e->kind == Kind::Plane) return fail<BoundingBox>(Status::WrongKind);
  return measured(e->box, [&] { return boxOf(e->shape); });
}

Result<model::Id> Kernel::addWorkingElement(model::Model& model, model::Id face, bool temporary,
                                            WorkingShape shape) {
  Impl& k = *impl_;
  if (&model != k.model) return fail<model::Id>(Status::InvalidArgument);
  Status why = Status::Ok;
  const Entry* f = k.find(face, Kind::Face, why);
  if (!f) return fail<model::Id>(why);
  const Result<SurfaceKind> kind = measure(*f, &FaceMeasures::kind, kindOf);
  if (!kind.ok()) return fail<model::Id>(kind.status);
  std::optional<gdt::ViewAxisFrame> frame;
  if (kind.value == SurfaceKind::Plane && shape == WorkingShape::ByFace) {
    const Result<gdt::ViewAxisFrame> r = faceFrame(face);
    if (!r.ok()) return fail<model::Id>(r.status);
    frame = r.value;
  }
  const FaceMeasures measures = f->measures;
  TopoDS_Shape copy;
  const Result<bool> made = guarded<bool>([&] {
    copy = BRepBuilderAPI_Copy(f->shape).Shape();
    copy.Orientation(f->shape.Orientation());
    return ok(true);
  });
  if (!made.ok()) return fail<model::Id>(made.status);
  const model::Id id = model.create(frame ? kPlaneType : kBaseSurfaceType, 0, 0, temporary);
  if (frame) model.setGeometry(id, {frame->values.begin(), frame->values.end()});
  k.remember(id, copy, Kind::Face, 0, measures);
  return ok(id);
}

// ---- Directions and reference points ----

namespace {

// The parameters on a face's surface of the point of it nearest p: in closed form on a plane,
// cylinder, cone or sphere, else by the kernel's projection.
Result<gp_Pnt2d> surfaceParameters(const TopoDS_Face& face, const BRepAdaptor_Surface& s,
                                   const gp_Pnt& p) {
  double u = 0, v = 0;
  if (!analyticParameters(s, p, u, v)) {
    GeomAPI_ProjectPointOnSurf projection(p, BRep_Tool::Surface(face));
    if (projection.NbPoints() < 1) return fail<gp_Pnt2d>(Status::KernelFailure);
    projection.LowerDistanceParameters(u, v);
  }
  return ok(gp_Pnt2d(u, v));
}

// The unit normal of a face's surface at parameters uv, the surface's own (the face's
// orientation is not applied); KernelFailure where it has none.
Result<Vec3> surfaceNormal(const BRepAdaptor_Surface& s, const gp_Pnt2d& uv) {
  BRepLProp_SLProps props(s, uv.X(), uv.Y(), 1, Precision::Confusion());
  if (!props.IsNormalDefined()) return fail<Vec3>(Status::KernelFailure);
  return ok(toVec3(props.Normal().XYZ()));
}

// The curve of a line's or a circle's record.
Curve curveOfRecord(const CurveRecord& r) {
  return r.kind == CurveKind::Line ? curveOf(r.line) : curveOf(r.circle);
}

// The unit tangent of a curve's record at the foot of p, the way the curve runs; 0 for a curve
// of another kind (a degenerate edge).
Vec3 tangentAt(const CurveRecord& r, Vec3 p) {
  if (r.kind == CurveKind::Other) return {};
  const Curve c = curveOfRecord(r);
  return c.tangent(c.foot(p));
}

// The middle of a parameter range that may be unbounded: of its finite ends, 0 when it has none.
double middleOf(double low, double high) {
  const bool lowFinite = !Precision::IsInfinite(low), highFinite = !Precision::IsInfinite(high);
  if (lowFinite && highFinite) return (low + high) / 2;
  return lowFinite ? low : highFinite ? high : 0.0;
}

// The first vertex of a shape; null when it has none.
std::optional<gp_Pnt> firstVertexOf(const TopoDS_Shape& shape) {
  TopExp_Explorer vertex(shape, TopAbs_VERTEX);
  if (!vertex.More()) return std::nullopt;
  return BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
}

// A point of a face or a free plane and the surface's normal there (Kernel::referencePoint).
Result<PointOnShape> faceReferenceOf(const TopoDS_Face& face) {
  const BRepAdaptor_Surface s(face);
  const bool bounded = TopExp_Explorer(face, TopAbs_WIRE).More();
  double u1 = s.FirstUParameter(), u2 = s.LastUParameter();
  double v1 = s.FirstVParameter(), v2 = s.LastVParameter();
  if (bounded) BRepTools::UVBounds(face, u1, u2, v1, v2);
  gp_Pnt2d uv(middleOf(u1, u2), middleOf(v1, v2));
  gp_Pnt p = s.Value(uv.X(), uv.Y());
  if (bounded && !onFace(face, s, p)) {
    const std::optional<gp_Pnt> vertex = firstVertexOf(face);
    if (!vertex) return fail<PointOnShape>(Status::KernelFailure);
    p = *vertex;
    const Result<gp_Pnt2d> at = surfaceParameters(face, s, p);
    if (!at.ok()) return fail<PointOnShape>(at.status);
    uv = at.value;
  }
  const Result<Vec3> normal = surfaceNormal(s, uv);
  if (!normal.ok()) return fail<PointOnShape>(normal.status);
  return ok(PointOnShape{toVec3(p.XYZ()), normal.value});
}

}  // namespace

Result<Vec3> Kernel::directionAt(model::Id element, Vec3 point) const {
  if (!finite(point)) return fail<Vec3>(Status::InvalidArgument);
  const Entry* e = impl_->entryOf(element);
  if (!e) return fail<Vec3>(Status::NotFound);
  switch (e->kind) {
    case Kind::Solid: return fail<Vec3>(Status::WrongKind);
    case Kind::Vertex: return ok(Vec3{});
    case Kind::Edge:
    case Kind::Curve: return ok(tangentAt(e->curve, point));
    case Kind::Face:
    case Kind::Plane: break;
  }
  return guarded<Vec3>([&]() -> Result<Vec3> {
    const TopoDS_Face& face = TopoDS::Face(e->shape);
    const BRepAdaptor_Surface s(face);
    const Result<gp_Pnt2d> uv = surfaceParameters(face, s, toPnt(point));
    if (!uv.ok()) return fail<Vec3>(uv.status);
    return surfaceNormal(s, uv.value);
  });
}

Result<PointOnShape> Kernel::referencePoint(model::Id element) const {
  const Entry* e = impl_->entryOf(element);
  if (!e) return fail<PointOnShape>(Status::NotFound);
  return guarded<PointOnShape>([&]() -> Result<PointOnShape> {
    switch (e->kind) {
      case Kind::Solid: return fail<PointOnShape>(Status::WrongKind);
      case Kind::Vertex:
        return ok(PointOnShape{toVec3(BRep_Tool::Pnt(TopoDS::Vertex(e->shape)).XYZ()), {}});
      case Kind::Edge:
      case Kind::Curve: {
        const CurveRecord& r = e->curve;
        if (r.kind == CurveKind::Other) {
          const std::optional<gp_Pnt> vertex = firstVertexOf(e->shape);
          if (!vertex) return fail<PointOnShape>(Status::KernelFailure);
          return ok(PointOnShape{toVec3(vertex->XYZ()), {}});
        }
        const Curve c = curveOfRecord(r);
        const double middle = (c.start() + c.end()) / 2;
        return ok(PointOnShape{c.at(middle), c.tangent(middle)});
      }
      case Kind::Face:
      case Kind::Plane: break;
    }
    return faceReferenceOf(TopoDS::Face(e->shape));
  });
}

Result<bool> Kernel::reversed(model::Id face) const {
  Status why = Status::Ok;
  const Entry* f = impl_->find(face, Kind::Face, why);
  if (!f) return fail<bool>(why);
  return ok(f->shape.Orientation() == TopAbs_REVERSED);
}

Result<SolidHandle> Kernel::makeCylinderSector(Vec3 base, double radius, double height,
                                               double angle) {
  if (!finite(base) || !positive(radius) || !positive(height) || !positive(angle) ||
      !(angle < kTurn))
    return fail<SolidHandle>(Status::InvalidArgument);
  return guarded<SolidHandle>([&] {
    BRepPrimAPI_MakeCylinder sector(gp_Ax2(toPnt(base), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), radius,
                                    height, angle);
    return ok(impl_->keep(sector.Solid()));
  });
}

}  // namespace minihost::geometry
