// Sections by a plane element: the common line of a plane and the plane element, the curves the
// plane cuts out of a surface or a face, a face's edges lying in the plane, the results of the
// last section read one by one, and the working element of a face. Each service that makes
// elements takes the temporary flag before anything else (access::Creation), once for all it
// makes: a call that fails or makes nothing uses up a pending gictem too.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/host.hpp"
#include "minihost/services/geometry_access.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::faceCode;
using access::fail;
using access::modelOf;
using geometry::CurveKind;
using geometry::CurveRecord;

namespace {

// How far the section of an unbounded element (a free plane element, a base surface) runs each
// way along a straight piece from the foot of the plane element's origin, in model units: well
// beyond any part this host models, so that a position of the plane near the part projects onto
// the piece.
constexpr double kUnboundedHalfLength = 1000.0;

constexpr std::int32_t kNoWord = 0;       // the word gscxps and gscxpf take
constexpr std::int32_t kNotParallel = 0;  // gslxpp: the line was made
constexpr std::int32_t kNoLine = 1;       // gslxpp: parallel, or the line misses the element
constexpr std::int32_t kFaceMode = 0;     // gcwksc: the working element of a face
constexpr std::int32_t kCopyMode = 2;     // gcwksc: a temporary surface copy of a face
constexpr std::int32_t kAsItLies = 1;     // gcwksc mode 2 word 5: the face lies as its surface
constexpr std::int32_t kReversed = -1;    // gcwksc mode 2 word 5: the face is reversed
constexpr std::int32_t kPlanarCode = 10;  // gcwksc word 6: a plane element was made
constexpr std::int32_t kOtherCode = 0;    // gcwksc word 6: a surface element was made

geometry::Kernel& kernelOf(std::int32_t model) { return *Host::current().kernel(model); }

// The limits of a section in model `m`: the reach above, and t2 within which a plane touches a
// surface.
geometry::Kernel::SectionLimits limitsOf(const model::Model& m) {
  return {kUnboundedHalfLength, m.tolerances[1]};
}

// The host's code for what the kernel refused in a section: a face it holds no shape for, a
// surface it does not cut, an argument it cannot use, or a fault of its own.
std::int32_t sectionCode(geometry::Status s) {
  switch (s) {
    case geometry::Status::NotFound: return code::kNoShape;
    case geometry::Status::WrongKind: return code::kSurfaceNotCut;
    case geometry::Status::InvalidArgument: return code::kBadArgument;
    default: return code::kServiceFault;
  }
}

// The frame of plane element `id`; null with kNoElement when there is no such element and
// kNotAPlane for another one.
std::optional<gdt::ViewAxisFrame> planeIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (!e) return std::nullopt;
  std::optional<gdt::ViewAxisFrame> f = access::planeFrameOf(*e);
  if (!f) err = code::kNotAPlane;
  return f;
}

// Element `id` when it is of host type `type`; null with kNoElement when there is no such
// element and kBadArgument for another one.
const model::Element* typedIn(model::Model* m, model::Id id, std::int32_t type, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (e && e->type != type) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// Face `id` as gscxpf and gsmxkk take it: a face (type 6), a face of a solid (type 36), or any
// element the kernel knows as a face (a base surface, a working element); null with kNoElement
// when there is no such element and kBadArgument for another one.
const model::Element* faceIn(model::Model* m, const geometry::Kernel& k, model::Id id,
                             std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (e && !access::isFaceElement(k, *e)) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// The element of a section piece or an edge copy: a straight one a type-3 curve, a full circle
// a circle (type 20), an arc a type-3 curve.
geometry::Result<model::Id> addPiece(model::Model& m, geometry::Kernel& k, const CurveRecord& r,
                                     bool temporary) {
  if (r.kind == CurveKind::Line) return k.addCurve(m, r.line, temporary);
  if (r.circle.endAngle() - r.circle.startAngle() >= 360.0)
    return k.addCircle(m, r.circle, temporary);
  return k.addCurve(m, r.circle, temporary);
}

// An element of each record, in order, each in the current set, into `made`; all or none: on a
// failure the ones made are erased and `made` is empty.
int addPieces(model::Model& m, geometry::Kernel& k, const access::Creation& creation,
              std::span<const CurveRecord> records, std::vector<model::Id>& made,
              std::int32_t& err) {
  made.clear();
  made.reserve(records.size());
  for (const CurveRecord& r : records) {
    const geometry::Result<model::Id> piece = addPiece(m, k, r, creation.temporary());
    if (!piece.ok()) {
      for (const model::Id e : made) m.erase(e);
      made.clear();
      return fail(err, code::kServiceFault);
    }
    made.push_back(creation.made(m, piece.value));
  }
  return 0;
}

// The section of element `id` by plane `frame` as new elements (addPieces), the results gucele
// reads; their count and the first (0 for none).
int sectionResults(std::int32_t handle, model::Model& m, model::Id id,
                   const gdt::ViewAxisFrame& frame, const access::Creation& creation,
                   std::int32_t& count, std::int32_t& first, std::int32_t& err) {
  geometry::Kernel& k = kernelOf(handle);
  const geometry::Result<geometry::Kernel::PlaneSection> cut = k.section(id, frame, limitsOf(m));
  if (!cut.ok()) return fail(err, sectionCode(cut.status));
  if (cut.value.conic) return fail(err, code::kConicSection);
  std::vector<model::Id> made;
  if (addPieces(m, k, creation, cut.value.pieces, made, err)) return 1;
  count = static_cast<std::int32_t>(made.size());
  first = made.empty() ? 0 : made.front();
  Host::current().lastResults = std::move(made);
  return 0;
}

// The longest of the straight pieces, the first of those as long; null for none.
std::optional<gdt::LineRecord> longestLine(std::span<const CurveRecord> pieces) {
  std::optional<gdt::LineRecord> longest;
  for (const CurveRecord& r : pieces)
    if (r.kind == CurveKind::Line &&
        (!longest || r.line.end() - r.line.start() > longest->end() - longest->start()))
      longest = r.line;
  return longest;
}

}  // namespace

// The common line (host type 2) of a plane element (type 4) and the plane element, flag 0; flag
// 1 and no line when they are parallel. A free plane's line runs over kUnboundedHalfLength each
// way from the foot of the plane element's origin. A working element made from a face gives the
// part of the line on the face, and when the face's section is in several pieces (a face with a
// hole) the longest of them, the first of those as long, so that the line lies on the face; flag
// 1 when the line misses the face. The last results (gucele) are the line or none. A failed
// call gives flag 1 and no line.
int gslxpp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& plane,
           std::int32_t& flag, std::int32_t& line, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id id = element, planeId = plane;
  flag = kNoLine;
  line = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<gdt::ViewAxisFrame> cutting = planeIn(m, planeId, err);
  if (!cutting) return 1;
  const model::Element* e = typedIn(m, id, model::type::kPlane, err);
  if (!e) return 1;
  geometry::Kernel& k = kernelOf(handle);
  std::optional<gdt::LineRecord> common;
  if (k.isFace(id)) {
    const geometry::Result<geometry::Kernel::PlaneSection> cut =
        k.section(id, *cutting, limitsOf(*m));
    if (!cut.ok()) return fail(err, sectionCode(cut.status));
    common = longestLine(cut.value.pieces);
  } else {
    const std::optional<gdt::ViewAxisFrame> own = access::planeFrameOf(*e);
    if (!own) return fail(err, code::kNotAPlane);
    const geometry::Result<std::optional<gdt::LineRecord>> r =
        geometry::Kernel::commonLine(*own, *cutting, kUnboundedHalfLength);
    if (!r.ok()) return fail(err, code::kServiceFault);
    common = r.value;
  }
  std::vector<model::Id>& results = Host::current().lastResults;
  if (!common) {
    results.clear();
    return 0;
  }
  const geometry::Result<model::Id> made = k.addLine(*m, *common, creation.temporary());
  if (!made.ok()) return fail(err, code::kServiceFault);
  line = creation.made(*m, made.value);
  flag = kNotParallel;
  results.assign(1, line);
  return 0;
}

// The section curves of a surface or working surface element (host type 5) by the plane element;
// the word must be 0. A base surface's straight pieces run over kUnboundedHalfLength each way
// from the foot of the plane element's origin, its circles whole; a working element's stay on its
// face. An oblique cut of a cylinder or a cone fails with kConicSection, but a working element
// the plane passes by has no section.
int gscxps(const std::int32_t& model, const std::int32_t& plane, const std::int32_t& element,
           const std::int32_t& word, std::int32_t& count, std::int32_t& first, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, w = word;
  const model::Id planeId = plane, id = element;
  count = first = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<gdt::ViewAxisFrame> cutting = planeIn(m, planeId, err);
  if (!cutting) return 1;
  if (!typedIn(m, id, model::type::kSurface, err)) return 1;
  if (w != kNoWord) return fail(err, code::kBadArgument);
  return sectionResults(handle, *m, id, *cutting, creation, count, first, err);
}

// The pieces of the section of a face by the plane element, clipped to the face (its boundary
// included), arcs with their angular range; the word must be 0. Any element the kernel knows as a
// face is cut; an unbounded one (a base surface) as gscxps cuts it. A face the plane passes by has
// no section, whatever the plane would cut of its surface.
int gscxpf(const std::int32_t& model, const std::int32_t& plane, const std::int32_t& face,
           const std::int32_t& word, std::int32_t& count, std::int32_t& first, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, w = word;
  const model::Id planeId = plane, id = face;
  count = first = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<gdt::ViewAxisFrame> cutting = planeIn(m, planeId, err);
  if (!cutting) return 1;
  if (!faceIn(m, kernelOf(handle), id, err)) return 1;
  if (w != kNoWord) return fail(err, code::kBadArgument);
  return sectionResults(handle, *m, id, *cutting, creation, count, first, err);
}

// The face's edges lying in the plane within the model's t2 (a straight or circular edge), as new
// copies (made as section pieces are) in a new 4-byte stack owned by the caller, 0 when none;
// never the face's own edges. The last results (gucele) are left empty.
int gsmxkk(const std::int32_t& model, const std::int32_t& plane, const std::int32_t& face,
           std::int32_t& stack, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model;
  const model::Id planeId = plane, id = face;
  stack = 0;
  model::Model* m = modelOf(handle, err);
  const std::optional<gdt::ViewAxisFrame> cutting = planeIn(m, planeId, err);
  if (!cutting) return 1;
  geometry::Kernel& k = kernelOf(handle);
  if (!faceIn(m, k, id, err)) return 1;
  const geometry::Result<std::vector<CurveRecord>> edges =
      k.edgesInPlane(id, *cutting, m->tolerances[1]);
  if (!edges.ok()) return fail(err, faceCode(edges.status));
  std::vector<model::Id> made;
  if (addPieces(*m, k, creation, edges.value, made, err)) return 1;
  access::NewStack copies;
  copies.append(made);
  stack = copies.keepOrNone();
  Host::current().lastResults.clear();
  return 0;
}

// Result `index` (from 1) of the last section or crossing call; outside 1..count kOutOfRange.
int gucele(const std::int32_t& index, std::int32_t& element, std::int32_t& err) {
  const std::int32_t i = index;
  element = 0;
  const std::vector<model::Id>& results = Host::current().lastResults;
  if (i < 1 || static_cast<std::size_t>(i) > results.size()) return fail(err, code::kOutOfRange);
  element = results[static_cast<std::size_t>(i) - 1];
  return 0;
}

// The working element of a face of a solid (host type 36), on a copy of the face's bounded
// shape, so that its sections and feet stay on the face, and put in the current set. Mode 0:
// made as the pending flag says (the callers call gictem first), a plane element (type 4, the
// face's frame, U x V its outward normal) with code 10 in word 6 for a planar face, a surface
// element (type 5) with code 0 for another; word 5 is 0. Mode 2: a surface element (type 5)
// whatever the face, always temporary (the caller erases it), word 5 -1 when the face lies
// reversed in its solid (its outward normal against its surface's), else 1, word 6 0. Another
// mode is a bad argument.
int gcwksc(const std::int32_t& model, const std::int32_t& element, const std::int32_t& mode,
           std::int32_t& working, std::int32_t& word5, std::int32_t& word6, std::int32_t& err) {
  const access::Creation creation;
  const std::int32_t handle = model, how = mode;
  const model::Id id = element;
  working = word5 = word6 = 0;
  model::Model* m = modelOf(handle, err);
  if (!typedIn(m, id, model::type::kSolidFace, err)) return 1;
  if (how != kFaceMode && how != kCopyMode) return fail(err, code::kBadArgument);
  geometry::Kernel& k = kernelOf(handle);
  if (how == kCopyMode) {
    const geometry::Result<bool> reversed = k.reversed(id);
    if (!reversed.ok()) return fail(err, faceCode(reversed.status));
    const geometry::Result<model::Id> made =
        k.addWorkingElement(*m, id, true, geometry::Kernel::WorkingShape::Surface);
    if (!made.ok()) return fail(err, faceCode(made.status));
    working = creation.made(*m, made.value);
    word5 = reversed.value ? kReversed : kAsItLies;
    return 0;
  }
  const geometry::Result<model::Id> made = k.addWorkingElement(*m, id, creation.temporary());
  if (!made.ok()) return fail(err, faceCode(made.status));
  working = creation.made(*m, made.value);
  word6 = m->find(working)->type == model::type::kPlane ? kPlanarCode : kOtherCode;
  return 0;
}

}  // namespace minihost::svc
