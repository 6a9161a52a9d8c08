// Annotation-plane queries the host calls by name: the shown elements concerned by the
// tolerances annotated in a plane (gt3xsee), and the orientation of an annotation (gt3xop).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "annotation_geometry/annotation_geometry.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "gdt/view_frame.hpp"
#include "host/axis_mode.hpp"
#include "host/frame_split.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;
using geometry::RecordAt;

constexpr std::int32_t kDimension = 3;
constexpr std::int32_t kFrameValues = 9;    // girmat: a frame record, or a 3 x 3 matrix
constexpr std::int32_t kRecordValues = 15;  // girmat: the longest record, a circle's
constexpr double kModelTolerance = -1.0;    // asrcbe1: the model's t2
constexpr std::int32_t kWalkByType = 1;     // giset1/gisetl: elements of one host type
constexpr std::int32_t kAnySubtype = 0;
constexpr std::int32_t kFindStatus = 0;         // t3grstp: find the status element, never make it
constexpr std::int32_t kAllWorkspacesWalk = 2;  // a status element of this subtype: gisetl
constexpr std::int32_t kViewOfElement = 1;      // gytudb: the view that carries the element
constexpr std::int32_t kOwnerComponents = 1;    // gt3rcs: the components an owner stands for
constexpr std::int32_t kMemberComponents = 0;   // gt3rcs: a TolerancingElement's members
constexpr std::int32_t kFromFirst = 0;          // gislnk: the first linked element
constexpr std::int32_t kEdgeOfItem = 0;         // gisedg: the edge element of an item
constexpr std::int32_t kShown = 1;              // girvis: the first attribute of a shown element
// An annotation whose record names the element it concerns (a datum target's record integer 1).
constexpr std::int32_t kKindNamingElement = 12;

// The modes of gt3xsee: the elements the application uses, the shown geometry, or both.
constexpr std::int32_t kModeUsed = 1;
constexpr std::int32_t kModeShown = 2;
constexpr std::int32_t kModeBoth = 12;

int dot(Frame& f, const double* u, const double* v, double& out) {
  const std::int32_t n = kDimension;
  return ynvpvv(n, u, v, out, f.status);
}

// The record of `e` (girmat) as a frame record; `isFrame` is false when it is not nine values.
int readFrame(Frame& f, const Model& model, Element e, ViewAxisFrame& frame, bool& isFrame) {
  std::array<double, kRecordValues> record{};
  std::int32_t count = 0;
  if (girmat(model, e, count, record.data(), f.status)) return kFailed;
  std::copy_n(record.begin(), kFrameValues, frame.values.begin());
  isFrame = count == kFrameValues;
  return kGoOn;
}

// A frame record split into its origin and axes (ynqpcm); axes not of unit length (4722) are
// taken as they are.
int split(Frame& f, const ViewAxisFrame& frame, geometry::FrameParts& parts) {
  if (ynqpcm(frame.data(), parts.origin.data(), parts.axes.data(), f.status) == kGoOn) return kGoOn;
  if (f.status != host_code::kAxesNotUnit) return kFailed;
  f.forgive();
  return kGoOn;
}

// A frame record split, with the unit normal of its plane, U x V.
struct PlaneOfFrame {
  geometry::FrameParts parts;
  Triple normal{};
};

int planeOf(Frame& f, const ViewAxisFrame& frame, PlaneOfFrame& p) {
  if (split(f, frame, p.parts)) return kFailed;
  const std::int32_t n = kDimension;
  double length = 0.0;
  if (ynvvvv(n, p.parts.u(), p.parts.v(), p.normal.data(), f.status)) return kFailed;
  return ynvuvv(n, p.normal.data(), p.normal.data(), length, f.status);
}

// The target of an annotation's class-0 link, its annotation plane element (0 for none).
int planeElementOf(Frame& f, const Model& model, Element annotation, Element& plane) {
  const std::int32_t cls = rel::kLinkPlain, start = 0, one = 1;
  plane = 0;
  LinkId link = 0;
  return t3grcsa(model, annotation, cls, start, one, &plane, &link, f.status);
}

// The walk of the annotations (host type 37) of a set, the set itself the current element to
// start from: gisetl walks the model's workspace, giset1 the set's members.
struct AnnotationWalk {
  const Model& model;
  bool allWorkspaces;
  Element current;

  // The next annotation, 0 past the last.
  int next(Frame& f, Element& annotation) {
    annotation = 0;
    std::int32_t end = 0;
    Element found = 0;
    const int failed = allWorkspaces ? gisetl(model, kWalkByType, type::kAnnotation, kAnySubtype,
                                              current, found, end, f.status)
                                     : giset1(model, kWalkByType, type::kAnnotation, kAnySubtype,
                                              current, found, end, f.status);
    if (failed) return kFailed;
    if (end == 0) annotation = current = found;
    return kGoOn;
  }
};

// ---- gt3xsee ----

// What one gt3xsee call carries from step to step.
struct SeeQuery {
  Frame& f;
  const Model& model;
  std::int32_t mode;
  Handle& list;  // the caller's result list, 0 until the first element found
  std::int32_t& count;
  Items<Element> result{list};
  // List F: the plane element of the annotation given, or a stack of planes.
  Element onlyPlane = 0;
  Handle planes = 0;
  // List E: the elements concerned by the tolerances annotated on F.
  Handle concerned = 0;
};

// Adds an element to the result list, made for it when the caller passed none.
int addResult(SeeQuery& q, Element e) {
  if (q.list != 0) return asgusp(q.list, e, q.count, q.f.status);
  if (records::newResultStack(q.f, q.result)) return kFailed;
  return q.result.push(e, q.count, q.f.status);
}

int isShown(SeeQuery& q, Element e, bool& shown) {
  std::int32_t attribute = 0, pickable = 0, colour = 0, blink = 0, thickness = 0, text = 0;
  if (girvis(q.model, e, attribute, pickable, colour, blink, thickness, text, q.f.status))
    return kFailed;
  shown = attribute == kShown;
  return kGoOn;
}

int addIfShown(SeeQuery& q, Element e) {
  bool shown = false;
  if (isShown(q, e, shown)) return kFailed;
  return shown ? addResult(q, e) : kGoOn;
}

// Adds an element to list E, made for it when it does not exist yet.
int addConcerned(SeeQuery& q, Element e) {
  if (q.concerned != 0) {
    std::int32_t n = 0;
    return asgusp(q.concerned, e, n, q.f.status);
  }
  Items<Element> ids(q.concerned);
  std::int32_t n = 0;
  if (records::newStack(q.f, ids)) return kFailed;
  return ids.push(e, n, q.f.status);
}

// Step 2: the planes related to the set that lie in the plane of `frame`, within the model
// tolerance t2. A plane facing the other way counts only when none faces the same way, unless
// both orientations are asked for.
int coplanarPlanes(SeeQuery& q, Element set, const ViewAxisFrame& frame, bool both) {
  Frame& f = q.f;
  PlaneOfFrame given;
  if (planeOf(f, frame, given)) return kFailed;
  double d = 0.0;  // the plane constant: N . x + d = 0
  if (dot(f, given.normal.data(), given.parts.origin.data(), d)) return kFailed;
  d = -d;
  double t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(q.model, t1, t2, t3, t4, t5, f.status)) return kFailed;

  Handle related = 0;
  if (records::heldList(f, related, [&] { return gt3rpl(q.model, set, related, f.status); }))
    return kFailed;
  Items<Element> relatedIds(related);
  std::int32_t n = 0;
  if (relatedIds.receive(f.status, n)) return kFailed;
  Items<Element> same(q.planes);
  Handle reserve = 0;
  Items<Element> other(reserve);
  std::int32_t nSame = 0, nOther = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    Element p = 0;
    if (relatedIds.read(i, p, f.status)) return kFailed;
    if (p == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(q.model, p, type, subtype, temporary, f.status)) return kFailed;
    ViewAxisFrame pFrame;
    bool isFrame = false;
    if (type == type::kSolidFace) {
      // A face of a solid is read through a working element, deleted at once; a face that gives
      // none is passed over.
      if (gictem(f.status)) return kFailed;
      Element working = 0;
      std::int32_t word1 = 0, word2 = 0;
      const bool refused = gcwksf(q.model, p, working, word1, word2, f.status) != kGoOn;
      f.holdTemporary(q.model, working);
      if (refused) {
        f.forgive();
        if (f.releaseTemporary(working)) return kFailed;
        continue;
      }
      if (readFrame(f, q.model, working, pFrame, isFrame)) return kFailed;
      if (f.releaseTemporary(working)) return kFailed;
    } else if (readFrame(f, q.model, p, pFrame, isFrame)) {
      return kFailed;
    }
    if (!isFrame) continue;  // a face that is not planar lies in no plane
    PlaneOfFrame candidate;
    if (planeOf(f, pFrame, candidate)) return kFailed;
    std::int32_t related2 = 0;
    if (geometry::relation(f, q.model, kModelTolerance, kModelTolerance, RecordAt::Normal,
                           given.normal.data(), RecordAt::Normal, candidate.normal.data(),
                           related2))
      return kFailed;
    if (related2 != geometry::kRelatedParallel) continue;
    double along = 0.0;
    if (dot(f, given.normal.data(), candidate.parts.origin.data(), along)) return kFailed;
    if (!(std::abs(along + d) <= t2)) continue;
    double facing = 0.0;
    if (dot(f, given.normal.data(), candidate.normal.data(), facing)) return kFailed;
    if (facing > 0.0 || both) {
      if (q.planes == 0 && records::newStack(f, same)) return kFailed;
      if (same.push(p, nSame, f.status)) return kFailed;
    } else if (nSame == 0) {
      if (reserve == 0 && records::newStack(f, other)) return kFailed;
      if (other.push(p, nOther, f.status)) return kFailed;
    }
  }
  if (f.release(related)) return kFailed;
  // Without a plane facing the same way F is empty: the reserve takes its place.
  if (nSame == 0) std::swap(q.planes, reserve);
  return f.release(reserve);
}

// Whether an annotation's plane element is on F.
int onPlanes(SeeQuery& q, Element annotation, bool& on) {
  on = false;
  Element plane = 0;
  if (planeElementOf(q.f, q.model, annotation, plane)) return kFailed;
  if (plane == 0) return kGoOn;
  if (plane == q.onlyPlane) {
    on = true;
    return kGoOn;
  }
  if (q.planes == 0) return kGoOn;
  std::int32_t position = 0;
  if (asguss(q.planes, plane, position, q.f.status)) return kFailed;
  on = position != 0;
  return kGoOn;
}

// What an owner's tolerance concerns, onto E: the components it stands for (a TTR1 through the
// first element of its PointedSet), or itself when it has none.
int addOwner(SeeQuery& q, Element owner) {
  Frame& f = q.f;
  Element x = owner;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(q.model, owner, type, subtype, temporary, f.status)) return kFailed;
  if (subtype == kind::kTtr1) {
    std::array<Element, 1> first{};
    if (records::firstPointed(f, q.model, owner, first)) return kFailed;
    x = first[0];
    if (x == 0) return kGoOn;  // a TTR1 pointing at nothing concerns nothing
  }
  Handle components = 0;
  std::int32_t n = 0;
  if (records::heldList(f, components, [&] {
        return gt3rcs(q.model, x, kOwnerComponents, n, components, f.status);
      }))
    return kFailed;
  if (components == 0 || n <= 0) {
    if (f.release(components)) return kFailed;
    return addConcerned(q, x);
  }
  if (q.concerned == 0) {
    std::swap(q.concerned, components);  // E is that list, checked when step 4 reads it
    return kGoOn;
  }
  Items<Element> ids(components);
  std::int32_t held = 0;
  if (ids.receive(f.status, held)) return kFailed;
  for (std::int32_t i = 1; i <= held; ++i) {
    Element c = 0;
    if (ids.read(i, c, f.status)) return kFailed;
    if (addConcerned(q, c)) return kFailed;
  }
  return f.release(components);
}

// Step 3: the tolerances annotated on F, onto E. An annotation whose tolerance cannot be found
// (or that shows none) is passed over.
int annotatedTolerances(SeeQuery& q, Element set) {
  Frame& f = q.f;
  Element status = 0;
  if (t3grstp(q.model, set, kFindStatus, status, f.status)) return kFailed;
  if (status == 0) return kGoOn;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(q.model, status, type, subtype, temporary, f.status)) return kFailed;
  AnnotationWalk walk{q.model, subtype == kAllWorkspacesWalk, set};
  Element previousOwner = 0;
  for (;;) {
    Element a = 0;
    if (walk.next(f, a)) return kFailed;
    if (a == 0) return kGoOn;
    bool on = false;
    if (onPlanes(q, a, on)) return kFailed;
    if (!on) continue;
    Element satellite = 0, owner = 0;
    if (gt3rst(q.model, a, satellite, owner, f.status)) {
      f.forgive();
      continue;
    }
    if (satellite == 0) continue;
    std::int32_t aType = 0, aSubtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
    if (gyratp(q.model, a, aType, aSubtype, presentation, kind, w5, w6, w7, f.status))
      return kFailed;
    if (kind == kKindNamingElement) {
      records::WholeRecord r;
      if (r.read(q.model, satellite, f.status)) return kFailed;
      const Element target = records::recordInt(r, 1);
      const bool datumTarget = r.type == kTypeDatum && targetBase(r.subtype) != 0;
      if (datumTarget && target != 0 && addConcerned(q, target)) return kFailed;
      continue;
    }
    if (owner == previousOwner) continue;
    if (addOwner(q, owner)) return kFailed;
    previousOwner = owner;
  }
}

// The element a reference is linked to (gislnk from the first), 0 when there is none.
int linkedOf(SeeQuery& q, Element reference, Element& linked) {
  const std::int32_t cursor = kFromFirst;
  std::int32_t end = 0;
  if (gislnk(q.model, reference, cursor, linked, end, q.f.status)) return kFailed;
  if (end != 0) linked = 0;
  return kGoOn;
}

int usedByApplication(SeeQuery& q, Element e, bool& used) {
  std::int32_t flag = 0;
  if (gt3qsee(q.model, e, flag, q.f.status)) return kFailed;
  used = flag != 0;
  return kGoOn;
}

int replaced(SeeQuery& q, Element e, bool& marked) {
  std::int32_t flag = 0;
  if (t3grmk(q.model, e, rel::kMarkReplacement, flag, q.f.status)) return kFailed;
  marked = flag != 0;
  return kGoOn;
}

// The shown edges of a face (the items of gsfaed's second stack whose edge element gisedg
// finds); the three stacks are released.
int addShownEdges(SeeQuery& q, Element face) {
  Frame& f = q.f;
  Handle first = 0, edges = 0, third = 0;
  std::int32_t word = 0, n = 0;
  const bool failed = gsfaed(q.model, face, word, n, first, edges, third, f.status) != kGoOn;
  f.holdStack(first);
  f.holdStack(edges);
  f.holdStack(third);
  if (failed) return kFailed;
  Items<Element> items(edges);
  std::int32_t held = 0;
  if (items.receive(f.status, held)) return kFailed;
  const std::int32_t last = std::min(n, held);
  for (std::int32_t k = 1; k <= last; ++k) {
    Element item = 0;
    if (items.read(k, item, f.status)) return kFailed;
    if (item == 0) continue;
    const std::int32_t mode = kEdgeOfItem;
    Element z = 0;
    std::int32_t word2 = 0, flag = 0;
    if (gisedg(q.model, item, mode, z, word2, flag, f.status)) return kFailed;
    if (flag == 0 && z != 0 && addIfShown(q, z)) return kFailed;
  }
  if (f.release(first) || f.release(edges)) return kFailed;
  return f.release(third);
}

// One element examined in step 4, its shown state and linked element read once.
struct Examined {
  Element e;
  std::int32_t type = 0;
  std::optional<bool> shown{};
  std::optional<Element> linked{};

  int readShown(SeeQuery& q, bool& out) {
    if (!shown) {
      bool s = false;
      if (isShown(q, e, s)) return kFailed;
      shown = s;
    }
    out = *shown;
    return kGoOn;
  }
  int readLinked(SeeQuery& q, Element& out) {
    if (!linked) {
      Element l = 0;
      if (linkedOf(q, e, l)) return kFailed;
      linked = l;
    }
    out = *linked;
    return kGoOn;
  }
};

// Mode 1: an element the application uses, when shown; for a reference the application does
// not use, its linked element when the application uses that one and the reference is shown.
int addUsed(SeeQuery& q, Examined& y) {
  bool used = false, shown = false;
  if (usedByApplication(q, y.e, used)) return kFailed;
  if (used) {
    if (y.readShown(q, shown)) return kFailed;
    return shown ? addResult(q, y.e) : kGoOn;
  }
  if (y.type != type::kReference) return kGoOn;
  Element l = 0;
  if (y.readLinked(q, l)) return kFailed;
  if (l == 0) return kGoOn;
  if (usedByApplication(q, l, used)) return kFailed;
  if (!used) return kGoOn;
  if (y.readShown(q, shown)) return kFailed;
  return shown ? addResult(q, l) : kGoOn;
}

// Mode 2: shown lines and curves (a line or circle only when not threaded), and the shown edges
// of a face that carries the replacement mark, itself or as a reference's linked element.
int addShownGeometry(SeeQuery& q, Examined& y) {
  bool shown = false, marked = false;
  if (type::isLineOrCurve(y.type)) {
    if (y.readShown(q, shown)) return kFailed;
    if (!shown) return kGoOn;
    if (y.type == type::kLine || y.type == type::kCircle) {
      std::int32_t threaded = 0;
      if (gt3qth1(q.model, y.e, threaded, q.f.status)) return kFailed;
      if (threaded != 0) return kGoOn;
    }
    return addResult(q, y.e);
  }
  if (y.type == type::kReference) {
    Element l = 0;
    if (y.readLinked(q, l)) return kFailed;
    if (l == 0) return kGoOn;
    if (replaced(q, l, marked)) return kFailed;
    return marked ? addShownEdges(q, l) : kGoOn;
  }
  if (y.type != type::kFace) return kGoOn;
  if (y.readShown(q, shown)) return kFailed;
  if (!shown) return kGoOn;
  if (replaced(q, y.e, marked)) return kFailed;
  return marked ? addShownEdges(q, y.e) : kGoOn;
}

int examine(SeeQuery& q, Element e) {
  if (e == 0) return kGoOn;
  Examined y{e};
  std::int32_t subtype = 0, temporary = 0;
  if (girtps(q.model, e, y.type, subtype, temporary, q.f.status)) return kFailed;
  if ((q.mode == kModeUsed || q.mode == kModeBoth) && addUsed(q, y)) return kFailed;
  if ((q.mode == kModeShown || q.mode == kModeBoth) && addShownGeometry(q, y)) return kFailed;
  return kGoOn;
}

// Step 4: each element of E, or each member of a TolerancingElement among them, examined.
int concernedElements(SeeQuery& q) {
  Frame& f = q.f;
  Items<Element> ids(q.concerned);
  std::int32_t n = 0;
  if (ids.receive(f.status, n)) return kFailed;
  for (std::int32_t i = 1; i <= n; ++i) {
    Element x = 0;
    if (ids.read(i, x, f.status)) return kFailed;
    if (x == 0) continue;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (girtps(q.model, x, type, subtype, temporary, f.status)) return kFailed;
    if (!type::isTolerancing(type)) {
      if (examine(q, x)) return kFailed;
      continue;
    }
    Handle members = 0;
    std::int32_t m = 0;
    if (records::heldList(f, members, [&] {
          return gt3rcs(q.model, x, kMemberComponents, m, members, f.status);
        }))
      return kFailed;
    Items<Element> memberIds(members);
    std::int32_t held = 0;
    if (memberIds.receive(f.status, held)) return kFailed;
    for (std::int32_t k = 1; k <= held; ++k) {
      Element y = 0;
      if (memberIds.read(k, y, f.status)) return kFailed;
      if (examine(q, y)) return kFailed;
    }
    if (f.release(members)) return kFailed;
  }
  return kGoOn;
}

}  // namespace

// The shown elements concerned by the tolerances whose annotations lie in a plane: the plane
// element of `annotation`, else the planes related to the set that lie in the plane of the
// annotation's frame record (of `frame` when `annotation` is 0), facing its way unless `both`
// is set. Mode 1 adds what the application uses, mode 2 the shown geometry, mode 12 both; any
// other mode adds nothing. Elements are added to the caller's list only when not yet present; a
// list of count 0 at the end is released (handle 0). The list is the caller's after a normal
// exit; the error exit releases it, the one passed in too, and sets handle and count to 0.
int gt3xsee(const std::int32_t& model, const std::int32_t& set, const std::int32_t& annotation,
            const double* frame, const std::int32_t& mode, const std::int32_t& both,
            std::int32_t& list, std::int32_t& count, std::int32_t& err) {
  Frame f(spec("gt3xsee"), err);
  SeeQuery q{f, model, mode, list, count};
  if (list != 0) {
    f.holdStack(list);
    f.handOver(list);
  } else {
    count = 0;
  }
  f.zeroOnError(count);
  if (q.result.receive(f.status)) return f.fail();

  ViewAxisFrame given;
  if (annotation != 0) {
    if (gt3qpl(model, annotation, q.onlyPlane, f.status)) return f.fail();
    bool isFrame = false;
    if (q.onlyPlane == 0 && readFrame(f, model, annotation, given, isFrame)) return f.fail();
    if (q.onlyPlane == 0 && !isFrame) return f.raise(code::kInternal);
  } else if (frame) {
    std::copy_n(frame, kFrameValues, given.values.begin());
  } else {
    return f.raise(code::kBadArgument);
  }
  if (q.onlyPlane == 0 && coplanarPlanes(q, set, given, both != 0)) return f.fail();

  if ((q.onlyPlane != 0 || q.planes != 0) && annotatedTolerances(q, set)) return f.fail();
  if (f.release(q.planes)) return f.fail();
  if (concernedElements(q) || f.release(q.concerned)) return f.fail();
  if (list != 0 && count == 0 && f.release(list)) return f.fail();
  return f.done();
}

namespace {

// The axes of a view frame turned into the local axis system: each through the transpose of
// the matrix of the model's local axis element, under the model axes.
int turnedAxes(Frame& f, const Model& model, const PlaneOfFrame& view, ViewAxisFrame& out) {
  if (gicaxm(model, host::kModelAxes, f.status)) return kFailed;
  Element axes = 0;
  if (gircsa(model, axes, f.status)) return kFailed;
  ViewAxisFrame m;
  bool isMatrix = false;
  if (readFrame(f, model, axes, m, isMatrix)) return kFailed;
  if (!isMatrix) {
    f.status = 0;  // a record of another size: the default code
    return kFailed;
  }
  const std::int32_t rows = kDimension, columns = kDimension;
  std::array<double, kFrameValues> transposed{};
  if (ynmrmm(rows, columns, m.data(), transposed.data(), f.status)) return kFailed;
  Triple u{}, v{};
  if (ynmpmv(rows, columns, transposed.data(), view.parts.u(), u.data(), f.status)) return kFailed;
  if (ynmpmv(rows, columns, transposed.data(), view.parts.v(), v.data(), f.status)) return kFailed;
  for (std::size_t i = 0; i < 3; ++i) {
    out.values[3 * i] = view.parts.origin[i];
    out.values[3 * i + 1] = u[i];
    out.values[3 * i + 2] = v[i];
  }
  return kGoOn;
}

// The frame of the first annotation on `plane` whose drafting view is parallel to the plane of
// `held`, its axes turned (turnedAxes), in place of `held`; `held` stays when none is.
int matchingView(Frame& f, const Model& model, Element plane, ViewAxisFrame& held) {
  PlaneOfFrame own;
  if (planeOf(f, held, own)) return kFailed;
  Element set = 0;
  if (gt3qpe(model, plane, set, f.status)) return kFailed;
  if (set == 0) return kGoOn;
  const std::int32_t assembly = gt3qas(f.status);
  if (f.status != 0) return kFailed;
  AnnotationWalk walk{model, assembly != 0, set};
  for (;;) {
    Element a = 0;
    if (walk.next(f, a)) return kFailed;
    if (a == 0) return kGoOn;
    Element target = 0;
    if (planeElementOf(f, model, a, target)) return kFailed;
    if (target != plane) continue;
    const std::int32_t mode = kViewOfElement;
    std::int32_t word1 = 0, word2 = 0;
    ViewAxisFrame viewFrame;
    if (gytudb(model, a, mode, word1, word2, viewFrame.data(), f.status)) return kFailed;
    PlaneOfFrame view;
    if (planeOf(f, viewFrame, view)) return kFailed;
    std::int32_t related = 0;
    if (geometry::relation(f, model, kModelTolerance, kModelTolerance, RecordAt::Normal,
                           own.normal.data(), RecordAt::Normal, view.normal.data(), related))
      return kFailed;
    if (related != geometry::kRelatedParallel) continue;
    return turnedAxes(f, model, view, held);
  }
}

}  // namespace

// The orientation of an annotation that has a plane element (found 1): the origin of its frame
// record, and the unit axes of that frame, or of the drafting view of the first annotation on
// the same plane whose view is parallel to it (turned into the local axis system), unless the
// annotation carries mark 117. Without a plane element found is 0 and the other outputs are
// untouched. The host's axis mode is put back on every exit once it was read.
int gt3xop(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& found,
           double* point, double* axis1, double* axis2, std::int32_t& err) {
  Frame f(spec("gt3xop"), err);
  found = 0;
  if (f.selectPool()) return f.fail();
  Element plane = 0;
  if (gt3qpl(model, annotation, plane, f.status)) return f.fail();
  if (plane == 0) return f.done();
  found = 1;

  std::int32_t environment = 0, local = 0;
  if (girenv(model, environment, local, f.status)) return f.fail();
  f.holdRestore(host::axisModeRestore(model, local != 0 ? host::kLocalAxes : host::kModelAxes));
  if (gicaxm(model, host::kLocalAxes, f.status)) return f.fail();
  ViewAxisFrame held;
  bool isFrame = false;
  if (readFrame(f, model, annotation, held, isFrame)) return f.fail();
  if (!isFrame) return f.raise(code::kInternal);
  for (std::size_t i = 0; i < 3; ++i) point[i] = held.origin(i);

  std::int32_t planeSet = 0;
  if (t3grmk(model, annotation, rel::kMarkPlaneSet, planeSet, f.status)) return f.fail();
  if (planeSet == 0 && matchingView(f, model, plane, held)) return f.fail();

  geometry::FrameParts parts;
  if (split(f, held, parts)) return f.fail();
  const std::int32_t n = kDimension;
  double length = 0.0;
  if (ynvuvv(n, parts.u(), axis1, length, f.status)) return f.fail();
  if (ynvuvv(n, parts.v(), axis2, length, f.status)) return f.fail();
  return f.done();
}

}  // namespace gdt
