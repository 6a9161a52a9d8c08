// Leader to view geometry (t3gwldg): a leader of a drafting annotation of a tolerance to the view
// geometry that shows the model elements the designer selected, or the leader builder's leader
// where the view gives nothing to attach to.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "annotation_geometry/annotation_geometry.hpp"
#include "annotation_geometry/annotation_kind.hpp"
#include "annotation_geometry/extent_boxes.hpp"
#include "annotation_geometry/leader_start.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/classification.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "host/areas.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using annotation::LeaderAnchor;
using extent::ExtentBox;
using extent::Point2;
using frame::Frame;
using frame::spec;

// Host types of the 2D elements of a drafting view.
constexpr std::int32_t kViewPoint = 80;
constexpr std::int32_t kViewLine = 81;  // its data the normal form: a, b, h, s, e
constexpr std::int32_t kViewCurve = 82;
constexpr std::int32_t kViewCurveFirst = 86, kViewCurveLast = 88;  // the further curves
constexpr std::int32_t kViewCircle = 89;                           // a circle or an arc
constexpr std::int32_t kViewNoTarget = 96;                         // never a leader's target
// A selected element that may stand for a component through its path.
constexpr std::int32_t kSelection = 155;
constexpr std::int32_t kPathToComponent = -6;  // girpth's path code
constexpr std::int32_t kComponentsKind = 3;    // gircpr: the components of an element

// The main annotation marked for direct attach (the flag of record 106), and the option word
// of gt3xdbr that keeps it.
constexpr std::int32_t kMarkDirectAttach = rel::kRecordNoGroup;
constexpr std::int32_t kDirectOption = 1;
// The builder's flags: attached direct or not, the tolerance's only leader or not.
constexpr std::int32_t kDirect = 1, kNotDirect = 0, kNotSingle = 0;
// A main annotation with this many leaders gives the tolerance several.
constexpr std::int32_t kSeveralLeaders = 2;
constexpr std::int32_t kSubtypeMain = 1;  // gyratp: a main annotation

// The search on the geometry: the angular tolerance, and the feet asked of gdopok and gdopoc.
constexpr double kAngleTolerance = 0.01;
constexpr std::int32_t kOneFoot = 1;
constexpr std::int32_t kLocated = 1;      // gslimp, gdoic1, gseimp: located points
constexpr std::int32_t kMiddleWord = 0;   // gdoooo's third argument
constexpr std::int32_t kTemporary = 1;    // giitns: marked temporary
constexpr double kMiddleOfTwo = 0.5;      // of two curve parameters
constexpr double kKneeRetryFactor = 1.5;  // the second point moves by this many t2 for 5813

// Anchor sides, attach modes and the owner's classification that asks for attach mode 2.
constexpr std::int32_t kSideOfKind = 2;   // the side most kinds give
constexpr std::int32_t kSideOfFrame = 4;  // a frame's
constexpr std::int32_t kAttachToElement = 1, kAttachToPoint = 2;
constexpr std::int32_t kClassSpherical = 1, kClassCylindrical = 3, kClassRevolute = 5;
constexpr std::int32_t kCaseOnRevolute = 2;
constexpr std::int32_t kComponentKey = 1;  // gt3rcs: the owner's components
constexpr std::int32_t kEndSymbolLeader = 1;
constexpr double kEndSymbolScale = 1.0;
constexpr std::int32_t kChooseSymbol = 1;

// The knee line runs along the tangent for kinds 16 and 17; from the start of a multi-line note
// towards its anchor 5 (the middle of its left edge) when it starts on the right, else towards
// its anchor 3 (the upper right corner).
constexpr std::int32_t kKindAlongTangent = 16, kKindAlongTangentToo = 17;
constexpr std::size_t kAnchorLeftMiddle = 5, kAnchorUpperRight = 3;

// The most values girmat gives of a view element (a circle or an arc).
constexpr std::size_t kMostValues = 15;
// The anchor points gygapt gives.
constexpr std::size_t kAnchorPoints = 9;

// A row of the view table, and an item of the candidate lists: a view element and the model
// element it shows.
struct ViewRow {
  Element view = 0;
  Element shown = 0;
};
static_assert(sizeof(ViewRow) == 8);

// The attach record of one attach point: the view element it lies on, where it lies on it (the
// integer and double that locate it, for the tangent there) and whether it came from the search
// for two solutions. A middle point keeps instead the angle of the tangent found with it. The
// double is kept in two words, so that the record is the host's 20 bytes.
struct AttachRecord {
  Element view = 0;
  std::int32_t position = 0;
  std::array<std::int32_t, 2> parameter{};
  std::int32_t twoSolutions = 0;

  [[nodiscard]] double at() const { return std::bit_cast<double>(parameter); }
  void setAt(double d) { parameter = std::bit_cast<std::array<std::int32_t, 2>>(d); }
};
static_assert(sizeof(AttachRecord) == 20);
constexpr std::int32_t kTangentKept = -1;  // the position of a record that keeps its tangent

// Where gslimp's two ends lie on a view curve, and their flags (0: the end exists).
struct Located {
  std::array<std::int32_t, 2> positions{};
  std::array<double, 2> parameters{};
  std::array<std::int32_t, 2> flags{};
};

// What must outlive the routine's frame: the elements made and not yet placed in a list, which
// the frame holds as an array list, and the current plane to put back.
struct Outlives {
  static constexpr std::int32_t kMostMade = 4;
  std::array<Element, kMostMade> made{};
  std::int32_t madeLength = kMostMade;
  Element previousPlane = 0;
  bool planeToRestore = false;
};

// The current plane made current again on an exit taken while the view's plane stood in for it.
int putPlaneBack(const frame::Restore& r, std::int32_t& status) {
  auto* o = static_cast<Outlives*>(r.data);
  if (!o->planeToRestore) return kGoOn;
  o->planeToRestore = false;
  return gicbpl(r.model, o->previousPlane, status);
}

[[nodiscard]] double norm(const Point2& v) { return std::hypot(v[0], v[1]); }
[[nodiscard]] Point2 unit(const Point2& v) {
  const double l = norm(v);
  return l > 0.0 ? Point2{v[0] / l, v[1] / l} : v;
}
[[nodiscard]] double squaredDistance(const Point2& p, const Point2& q) {
  const Point2 d = extent::minus(p, q);
  return d[0] * d[0] + d[1] * d[1];
}
[[nodiscard]] Point2 middle(const Point2& p, const Point2& q) {
  return {(p[0] + q[0]) * kMiddleOfTwo, (p[1] + q[1]) * kMiddleOfTwo};
}

[[nodiscard]] constexpr bool isViewCurve(std::int32_t t) {
  return t == kViewCurve || (t >= kViewCurveFirst && t <= kViewCurveLast);
}
[[nodiscard]] constexpr bool isLeaderRefusal(std::int32_t code) {
  return code == host_code::kLeaderNotAttached || code == host_code::kLeaderTargetRefused ||
         code == host_code::kLeaderConflict;
}

// One call of t3gwldg.
class ViewLeader {
 public:
  ViewLeader(Frame& f, Outlives& o, const Model& model, const Element& annotation,
             const Element& satellite, Handle elements, const Handle& table)
      : f_(f),
        o_(o),
        model_(model),
        annotation_(annotation),
        satellite_(satellite),
        table_(table),
        elements_(elements) {}

  [[nodiscard]] int run();

 private:
  // Steps before the view table.
  [[nodiscard]] int resolveSelection();
  [[nodiscard]] int delegate(std::int32_t directAttach, std::int32_t singleLeader);
  [[nodiscard]] int singleLeader(Element main);
  [[nodiscard]] int chooseAnchor(Element main);
  // The candidates.
  [[nodiscard]] int gatherRows();
  [[nodiscard]] int filterShared();
  [[nodiscard]] int sharedView(const ViewRow& row, bool& shared);
  [[nodiscard]] int axisLines();
  [[nodiscard]] int projectSelection();
  // The attach points.
  [[nodiscard]] int startPoint();
  [[nodiscard]] int leaderOffset(double& offset);
  [[nodiscard]] int attachPoints();
  [[nodiscard]] int curveFeet(Element view, bool circle);
  [[nodiscard]] int lineFeet(Element view);
  [[nodiscard]] int endsOf(Element view, std::array<Element, 2>& ends, Located& at);
  [[nodiscard]] int keepEnds(Element view, const std::array<Element, 2>& ends, const Located& at);
  [[nodiscard]] int middleOfCurve(Element view, Element& point, AttachRecord& record,
                                  bool& refused);
  [[nodiscard]] int middleOfCircle(Element view, const Located& at, Element& point,
                                   AttachRecord& record, bool& refused);
  [[nodiscard]] int nearest();
  // The leader.
  [[nodiscard]] int knee();
  [[nodiscard]] int nearestLine();
  [[nodiscard]] int chooseTarget();
  [[nodiscard]] int attachMode();
  [[nodiscard]] int copyLine(Element line);
  [[nodiscard]] int createLeader();

  // Services over the routine's state.
  [[nodiscard]] int typeOf(Element e, std::int32_t& type);
  [[nodiscard]] int typeOf(Element e, std::int32_t& type, std::int32_t& temporary);
  [[nodiscard]] int pushCandidate(Handle& list, Items<ViewRow>& items, std::int32_t& count,
                                  const ViewRow& row);
  [[nodiscard]] int pointData(Element e, std::array<double, kMostValues>& data);
  // Elements the call made, whether the call that made them failed or not: held in the made
  // array until a list takes them or they are deleted.
  void made(Element e);
  void made(const std::array<Element, 2>& es) {
    made(es[0]);
    made(es[1]);
  }
  [[nodiscard]] int heldTemporary(int result, const Element& e);
  void unmake(Element e);
  [[nodiscard]] int keep(Element point, const AttachRecord& record);
  [[nodiscard]] int discard(Element e);
  [[nodiscard]] int discardPoint(std::int32_t i, Element point);

  Frame& f_;
  Outlives& o_;
  const Model& model_;
  const Element& annotation_;
  const Element& satellite_;
  const Handle& table_;
  Handle elements_;  // the caller's stack of selected elements
  Items<Element> selection_{elements_};
  double t2_ = 0.0;

  Element selected_ = 0;  // item 1 of the selection
  std::int32_t selectedType_ = 0;
  std::int32_t single_ = 1;       // lf: the tolerance's only leader
  std::int32_t leaderCount_ = 0;  // nA: the annotation's own leaders, read when not single
  std::int32_t kind_ = 0;         // the AnnotationKind as gyratp gives it
  std::int32_t countedKind_ = 0;  // as the annotation counts (9 and 15 marked: 13)
  std::int32_t endSymbol_ = 0;    // MarkCode 118 of the main annotation
  std::int32_t frameKind_ = 0;    // gyrafs, read for kinds 9 and 15 unmarked
  LeaderAnchor anchor_{};

  // The view table's rows (2 words each), and their order by view element once asked for.
  std::int32_t rowCount_ = 0;
  Handle rowArray_ = 0;
  std::int32_t* rows_ = nullptr;
  Handle orderArray_ = 0;
  std::int32_t* order_ = nullptr;
  // C1 (rows of the selection), C2 (those kept), then the candidate list, which is one of them.
  Handle first_ = 0;
  Items<ViewRow> firstItems_{first_};
  std::int32_t firstCount_ = 0;
  Handle kept_ = 0;
  Items<ViewRow> keptItems_{kept_};
  std::int32_t keptCount_ = 0;
  Handle* candidates_ = &kept_;
  Items<ViewRow>* candidateItems_ = &keptItems_;
  std::int32_t* candidateCount_ = &keptCount_;
  Element projected_ = 0;  // the selection projected into the view

  // The start, the attach points (made points held as a list, 0 where a view point is its own)
  // and their records, the view lines met.
  std::array<double, 2 * kAnchorPoints> anchors_{};
  Point2 start_{}, unshifted_{};
  double offset_ = 0.0;
  Element p0_ = 0;
  Handle points_ = 0;
  Items<Element> pointItems_{points_};
  Handle records_ = 0;
  Items<AttachRecord> recordItems_{records_};
  std::int32_t pointCount_ = 0;
  Handle lines_ = 0;
  Items<Element> lineItems_{lines_};
  std::int32_t lineCount_ = 0;

  // The nearest attach point (its item, and the point the call made for it, 0 for a view point)
  // and the leader.
  std::int32_t bestAt_ = 0;
  Element bestMade_ = 0;
  Element best_ = 0;
  AttachRecord bestRecord_{};
  std::array<double, 6> leader_{};
  std::int32_t leaderPoints_ = 2;
  Element line_ = 0;  // L, the nearest view line
  Element target_ = 0;
  Element lineCopy_ = 0;
  std::int32_t mode_ = kAttachToElement;
};

int ViewLeader::run() {
  f_.holdList(model_, o_.made.data(), o_.madeLength, Frame::ListOf::Temporaries);
  double t1 = 0.0, t3 = 0.0, t4 = 0.0, t5 = 0.0;
  if (girtol(model_, t1, t2_, t3, t4, t5, f_.status)) return f_.fail();
  if (resolveSelection()) return f_.fail();

  Element main = 0;
  if (gt3rg1(model_, satellite_, main, f_.status)) return f_.fail();
  std::int32_t direct = 0;
  if (t3grmk(model_, main, kMarkDirectAttach, direct, f_.status)) return f_.fail();
  if (direct != 0) gt3xdbr(direct);
  if (direct == kDirectOption) return delegate(kDirect, kNotSingle);

  if (annotation::raiseLvmeca(annotation_, f_.status)) return f_.fail();
  if (singleLeader(main)) return f_.fail();

  std::int32_t type = 0, subtype = 0, presentation = 0, w5 = 0, w6 = 0, w7 = 0;
  if (gyratp(model_, annotation_, type, subtype, presentation, kind_, w5, w6, w7, f_.status))
    return f_.pass();
  if (type != type::kOtherAnnotation || subtype != kSubtypeMain) return f_.done();
  if (chooseAnchor(main)) return f_.fail();
  if (type::isTolerancing(selectedType_)) return delegate(kNotDirect, single_);

  if (gatherRows() || filterShared()) return f_.fail();
  if (keptCount_ == 0 && firstCount_ > 0 && axisLines()) return f_.fail();
  if (keptCount_ == 0) {
    // Every row of the selection, or the selection itself seen in the view.
    candidates_ = &first_;
    candidateItems_ = &firstItems_;
    candidateCount_ = &firstCount_;
    if (f_.release(kept_)) return f_.fail();
  }
  if (*candidateCount_ == 0) {
    const bool projectable = selectedType_ == type::kLine || selectedType_ == type::kCurve ||
                             selectedType_ == type::kCircle;
    if (!projectable || mntpl("AW      ") == 0) return delegate(kNotDirect, single_);
    if (projectSelection()) return f_.fail();
  }

  if (startPoint() || attachPoints()) return f_.fail();
  if (pointCount_ == 0) return f_.raise(code::kLeaderNotCreated);
  if (nearest() || knee() || nearestLine() || chooseTarget() || attachMode()) return f_.fail();
  if (createLeader()) return f_.fail();
  if (endSymbol_ != 0 &&
      t3gmzsy(model_, annotation_, kEndSymbolLeader, kEndSymbolScale, kChooseSymbol, f_.status))
    return f_.fail();
  // The attach point goes now: the list is left with nothing to free.
  if (discardPoint(bestAt_, bestMade_)) return f_.fail();
  return f_.done();
}

// Item 1 of the selection. A selection of host type 155 whose proximity answer leads, by a path
// that is no type-35 path, to a component (path code -6) stands for that component's first
// element, written over item 1 of the caller's stack.
int ViewLeader::resolveSelection() {
  if (selection_.receive(f_.status)) return kFailed;
  if (selection_.read(1, selected_, f_.status) || typeOf(selected_, selectedType_)) return kFailed;
  if (selectedType_ != kSelection) return kGoOn;
  Element answer = 0;
  if (girprox(model_, selected_, answer, f_.status)) return kFailed;
  if (answer == 0) return kGoOn;
  std::int32_t word = 0, pathCode = 0;
  Element path = 0;
  if (girpth(model_, answer, word, path, pathCode, f_.status)) return kFailed;
  if (path == 0) return kGoOn;
  std::int32_t pathType = 0;
  if (typeOf(path, pathType)) return kFailed;
  if (pathType == type::kTopology || pathCode != kPathToComponent) return kGoOn;
  Handle components = 0;
  const std::int32_t kind = kComponentsKind;
  if (records::heldList(f_, components,
                        [&] { return gircpr(model_, answer, kind, components, f_.status); }))
    return kFailed;
  Element component = 0;
  if (records::firstOf(f_, components, component)) return kFailed;
  if (component == 0) return kGoOn;
  selected_ = component;
  if (typeOf(selected_, selectedType_)) return kFailed;
  return selection_.overwrite(1, selected_, f_.status);
}

// The leader builder's leader to item 1 of the selection, and the routine's end: its failure
// goes to the caller unchanged.
int ViewLeader::delegate(std::int32_t directAttach, std::int32_t singleLeader) {
  std::int32_t pointFlag = 0;
  std::array<double, 3> point{};
  if (t3gwlg1(model_, satellite_, annotation_, selected_, directAttach, singleLeader, pointFlag,
              point.data(), f_.status))
    return f_.pass();
  return f_.done();
}

// lf: 0 once the main annotation has several leaders (the annotation's own count then read), or
// the satellite's owner (a TTR1's first pointed element) carries MarkCode 112.
int ViewLeader::singleLeader(Element main) {
  std::int32_t w1 = 0, w2 = 0, w3 = 0, count = 0, w5 = 0, w6 = 0, w7 = 0, w8 = 0;
  if (gyganl(model_, main, w1, w2, w3, count, w5, w6, w7, w8, f_.status)) return kFailed;
  if (count >= kSeveralLeaders) {
    single_ = 0;
    std::int32_t presentation = 0, x3 = 0, x4 = 0, x5 = 0;
    return gynanl(model_, annotation_, leaderCount_, presentation, x3, x4, x5, f_.status);
  }
  Element owner = 0;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (g7lsg1(model_, satellite_, owner, f_.status)) return kFailed;
  if (girtps(model_, owner, type, subtype, temporary, f_.status)) return kFailed;
  if (subtype == kind::kTtr1) {
    std::array<Element, 1> first{};
    if (records::firstPointed(f_, model_, owner, first)) return kFailed;
    owner = first[0];
  }
  std::int32_t replaced = 0;
  if (t3grmk(model_, owner, rel::kMarkReplacement, replaced, f_.status)) return kFailed;
  if (replaced != 0) single_ = 0;
  return kGoOn;
}

// The anchor by the annotation's kind; kinds 9 and 15 read MarkCode 118 on the main annotation
// (then counted as 13, the end symbol chosen) and, unmarked, the frame kind.
int ViewLeader::chooseAnchor(Element main) {
  if (annotation::chooseAnchor(model_, annotation_, main, kind_, false, anchor_, endSymbol_,
                               frameKind_, f_.status))
    return kFailed;
  countedKind_ = endSymbol_ != 0 ? annotation::kKindFrame : kind_;
  return kGoOn;
}

// C1: the rows whose model element is selected and whose view element may take a leader.
int ViewLeader::gatherRows() {
  std::int32_t work = 0, first = 0;
  if (yuttab(table_, work, first, rowCount_, f_.status)) return kFailed;
  if (rowCount_ <= 0) return kGoOn;
  if (rowCount_ > std::numeric_limits<std::int32_t>::max() / 2) return f_.raise(code::kInternal);
  const std::int32_t words = 2 * rowCount_;
  if (records::heldArray(f_, rowArray_, [&] { return giali4(words, rowArray_, rows_, f_.status); }))
    return kFailed;
  if (!host::viewTableRows(first, rowCount_, rows_)) return f_.raise(code::kInternal);
  for (std::int32_t i = 0; i < rowCount_; ++i) {
    const ViewRow row{rows_[2 * i], rows_[2 * i + 1]};
    std::int32_t at = 0;
    if (asguss(elements_, row.shown, at, f_.status)) return kFailed;
    if (at == 0) continue;
    std::int32_t type = 0;
    if (typeOf(row.view, type)) return kFailed;
    if (type == kViewNoTarget) continue;
    if (pushCandidate(first_, firstItems_, firstCount_, row)) return kFailed;
  }
  return kGoOn;
}

// C2: the rows of C1, less the view elements of a model element that is no plane which the
// view table shows another model element with too.
int ViewLeader::filterShared() {
  Element previous = 0;
  std::int32_t kind = 0;
  for (std::int32_t i = 1; i <= firstCount_; ++i) {
    ViewRow row;
    if (firstItems_.read(i, row, f_.status)) return kFailed;
    if (i == 1 || row.shown != previous) {
      FeatureRecord g;
      std::int32_t subKind = 0, w9 = 0, w10 = 0;
      if (gt3xbm(model_, row.shown, 0, 0, 0.0, g.data(), kind, subKind, w9, w10, f_.status))
        return kFailed;
      previous = row.shown;
    }
    if (kind != geometric::kPlane) {
      bool shared = false;
      if (sharedView(row, shared)) return kFailed;
      if (shared) continue;
    }
    if (pushCandidate(kept_, keptItems_, keptCount_, row)) return kFailed;
  }
  return kGoOn;
}

// Whether the view table shows another model element than row's with row's view element. The
// rows are ordered by view element once, on the first question.
int ViewLeader::sharedView(const ViewRow& row, bool& shared) {
  shared = false;
  if (order_ == nullptr) {
    if (records::heldArray(f_, orderArray_,
                           [&] { return giali4(rowCount_, orderArray_, order_, f_.status); }))
      return kFailed;
    for (std::int32_t i = 0; i < rowCount_; ++i) order_[i] = i;
    std::sort(order_, order_ + rowCount_,
              [&](std::int32_t a, std::int32_t b) { return rows_[2 * a] < rows_[2 * b]; });
  }
  const auto viewOf = [&](std::int32_t i) { return rows_[2 * i]; };
  const std::int32_t* from =
      std::lower_bound(order_, order_ + rowCount_, row.view,
                       [&](std::int32_t i, Element view) { return viewOf(i) < view; });
  for (const std::int32_t* i = from; i != order_ + rowCount_ && viewOf(*i) == row.view; ++i)
    if (rows_[2 * *i + 1] != row.shown) {
      shared = true;
      break;
    }
  return kGoOn;
}

// For an axis or a cone selected first, the view lines of C1 along the axis as the view shows
// it (an axis's centre lines), or at the cone's angle to it (its silhouettes). A line is read in
// its normal form: (a, b) its normal, (b, -a) its direction.
int ViewLeader::axisLines() {
  FeatureRecord g;
  std::int32_t kind = 0, subKind = 0, w9 = 0, w10 = 0;
  if (gt3xbm(model_, selected_, 0, 0, 0.0, g.data(), kind, subKind, w9, w10, f_.status))
    return kFailed;
  const bool cone = kind == geometric::kRevolution && subKind == subkind::kCone;
  if (kind != geometric::kLine && !cone) return kGoOn;
  Element workspace = 0, set = 0, plane = 0;
  std::int32_t w2 = 0, w5 = 0, w6 = 0;
  if (gircur(model_, workspace, w2, set, plane, w5, w6, f_.status)) return kFailed;
  std::array<double, 12> matrix{};
  matpro(plane, matrix.data());
  g.value(4) = g.value(5) = g.value(6) = 0.0;
  const std::array<double, 3> up{0.0, 1.0, 0.0};
  std::array<double, 3> axis{};
  std::int32_t across = 0;
  prln(g.data(), up.data(), axis.data(), across, matrix.data());
  const double coneAngle = g.radius();
  for (std::int32_t i = 1; i <= firstCount_; ++i) {
    ViewRow row;
    std::int32_t type = 0;
    if (firstItems_.read(i, row, f_.status) || typeOf(row.view, type)) return kFailed;
    if (type != kViewLine) continue;
    std::array<double, kMostValues> data{};
    if (pointData(row.view, data)) return kFailed;
    const std::array<double, 2> direction{data[1], -data[0]};
    bool along = false;
    if (cone) {
      double angle = 0.0;
      if (ynvrvv(2, axis.data(), direction.data(), angle, f_.status)) {
        f_.forgive();
        continue;
      }
      if (angle >= std::numbers::pi / 2) angle = std::numbers::pi - angle;
      along = angle >= coneAngle - kAngleTolerance && angle <= coneAngle + kAngleTolerance;
    } else {
      std::int32_t answer = 0;
      if (ynvovv(2, axis.data(), direction.data(), kAngleTolerance, answer, f_.status)) {
        f_.forgive();
        continue;
      }
      along = answer == 1;
    }
    if (along && pushCandidate(kept_, keptItems_, keptCount_, row)) return kFailed;
  }
  return kGoOn;
}

// The selection (a line, curve or circle) projected into the annotation's view, made current
// for it and put back after, as the one candidate. The projection is the call's: deleted on
// both exits.
int ViewLeader::projectSelection() {
  Handle handle = 0;
  Element viewPlane = 0, workspace = 0, set = 0, current = 0;
  std::int32_t w2 = 0, w5 = 0, w6 = 0, work = 0;
  if (giucnz(annotation_, handle, f_.status)) return kFailed;
  lecnpl(handle, viewPlane);
  if (gircur(model_, workspace, w2, set, current, w5, w6, f_.status)) return kFailed;
  if (current != viewPlane) {
    // The caller's plane, or none (0), current again on both exits.
    o_.previousPlane = current;
    o_.planeToRestore = true;
    f_.holdRestore({&putPlaneBack, model_, {}, &o_});
    if (gicbpl(model_, viewPlane, f_.status)) return kFailed;
  }
  if (gictem(f_.status)) return kFailed;
  if (heldTemporary(gixprd(model_, selected_, projected_, work, f_.status), projected_))
    return kFailed;
  if (giitns(model_, projected_, kTemporary, f_.status)) return kFailed;
  // Refused, the plane is put back once more by the exit.
  if (o_.planeToRestore) {
    if (gicbpl(model_, o_.previousPlane, f_.status)) return kFailed;
    o_.planeToRestore = false;
  }
  return pushCandidate(*candidates_, *candidateItems_, *candidateCount_, {projected_, selected_});
}

// S: the anchor point, shifted by the leader offset of a single leader along the annotation's
// second edge; P0, a temporary point there.
int ViewLeader::startPoint() {
  std::int32_t n = 0, word = 0, work = 0;
  if (gygapt(model_, annotation_, anchors_.data(), n, word, work, f_.status)) return f_.pass();
  const std::int32_t k = anchor_.number >= 1 && anchor_.number <= n ? anchor_.number : 1;
  start_ = {anchors_[2 * static_cast<std::size_t>(k) - 2],
            anchors_[2 * static_cast<std::size_t>(k) - 1]};
  unshifted_ = start_;
  if (single_ == 1) {
    double d = 0.0;
    if (leaderOffset(d)) return kFailed;
    if (d != 0.0) {
      ExtentBox box;
      if (gygenc(model_, annotation_, box.data(), f_.status)) return kFailed;
      const Point2 u = box.edge(3, 2);
      const double length = norm(u);
      if (length > t2_) {
        const Point2 along{u[0] / length, u[1] / length};
        start_ = extent::moved(start_, d >= 0.0 ? d : d - length, along);
        offset_ = d;
      }
    }
  }
  if (gictem(f_.status)) return kFailed;
  return heldTemporary(gidpt(model_, start_.data(), p0_, f_.status), p0_);
}

// The satellite's leader offset, 0 when it has none; a record too long to read is 18100.
int ViewLeader::leaderOffset(double& offset) {
  bool tooLong = false;
  if (annotation::leaderOffset(model_, satellite_, offset, tooLong, f_.status))
    return tooLong ? f_.raise(code::kInternal) : kFailed;
  return kGoOn;
}

// The attach points of each candidate, by the host type of its view element.
int ViewLeader::attachPoints() {
  if (records::newStack(f_, pointItems_)) return kFailed;
  f_.holdList(model_, points_, Frame::ListOf::Temporaries);
  if (records::newStack(f_, recordItems_)) return kFailed;
  for (std::int32_t i = 1; i <= *candidateCount_; ++i) {
    ViewRow row;
    std::int32_t type = 0;
    if (candidateItems_->read(i, row, f_.status) || typeOf(row.view, type)) return kFailed;
    if (type == kViewPoint) {
      AttachRecord record;
      record.view = row.view;
      if (keep(0, record)) return kFailed;
    } else if (type == kViewLine) {
      if (lineFeet(row.view)) return kFailed;
    } else if (isViewCurve(type) || type == kViewCircle) {
      if (curveFeet(row.view, type == kViewCircle)) return kFailed;
    } else {
      return f_.raise(code::kInternal);
    }
  }
  return kGoOn;
}

// The foot of P0 on a curve or a circle; failing one, its middle when the annotation has leaders
// already and both ends exist, or its ends when the middle is refused or the curve has no foot.
int ViewLeader::curveFeet(Element view, bool circle) {
  std::int32_t k = kOneFoot;
  std::array<Element, 2> feet{};
  if (gictem(f_.status)) return kFailed;
  const int found = circle ? gdopoc(model_, p0_, view, k, feet.data(), f_.status)
                           : gdopok(model_, p0_, view, k, feet.data(), f_.status);
  made(feet);
  if (found != kGoOn) return kFailed;
  AttachRecord record;
  record.view = view;
  if (k == 1 && feet[0] != 0) return keep(feet[0], record) || discard(feet[1]);
  if (discard(feet[0]) || discard(feet[1])) return kFailed;
  std::array<Element, 2> ends{};
  Located at;
  if (endsOf(view, ends, at)) return kFailed;
  bool refused = false;
  if (leaderCount_ > 0 && at.flags[0] == 0 && at.flags[1] == 0) {
    Element point = 0;
    record.twoSolutions = 1;
    if (circle ? middleOfCircle(view, at, point, record, refused)
               : middleOfCurve(view, point, record, refused))
      return kFailed;
    if (point != 0) return discard(ends[0]) || discard(ends[1]) || keep(point, record);
  }
  if (refused || k == 0) return keepEnds(view, ends, at);
  return discard(ends[0]) || discard(ends[1]);
}

// The foot of P0 on a view line; off its segment (5369), its middle when the annotation has
// leaders already and both ends exist, else its ends.
int ViewLeader::lineFeet(Element view) {
  if (single_ == 1) {
    if (lines_ == 0 && records::newStack(f_, lineItems_)) return kFailed;
    if (lineItems_.push(view, lineCount_, f_.status)) return kFailed;
  }
  std::array<Element, 2> feet{};
  if (gictem(f_.status)) return kFailed;
  const int found = gdopol(model_, p0_, view, feet.data(), f_.status);
  made(feet);
  AttachRecord record;
  record.view = view;
  if (found == kGoOn) return feet[0] != 0 ? keep(feet[0], record) || discard(feet[1]) : kGoOn;
  if (f_.status != host_code::kNoFootPoint) return kFailed;
  f_.forgive();
  if (discard(feet[0]) || discard(feet[1])) return kFailed;
  std::array<Element, 2> ends{};
  Located at;
  if (endsOf(view, ends, at)) return kFailed;
  if (leaderCount_ > 0 && at.flags[0] == 0 && at.flags[1] == 0) {
    std::int32_t count = 1;
    Element point = 0;
    if (gictem(f_.status)) return kFailed;
    const int middled = gdoooo(model_, ends[0], ends[1], kMiddleWord, count, point, f_.status);
    made(point);
    if (middled != kGoOn) {
      f_.forgive();
      count = 0;
    }
    if (count == 1 && point != 0) {
      record.position = at.positions[0];
      record.setAt(at.parameters[0]);
      record.twoSolutions = 1;
      return discard(ends[0]) || discard(ends[1]) || keep(point, record);
    }
    if (discard(point)) return kFailed;
    if (count > 1) return discard(ends[0]) || discard(ends[1]);
  }
  return keepEnds(view, ends, at);
}

// The two ends of a view curve as gslimp makes them, with where they lie and their flags (0
// when the end exists).
int ViewLeader::endsOf(Element view, std::array<Element, 2>& ends, Located& at) {
  if (gictem(f_.status)) return kFailed;
  const int found = gslimp(model_, view, kLocated, at.positions.data(), at.parameters.data(),
                           ends.data(), at.flags.data(), f_.status);
  made(ends);
  return found;
}

// Each end that exists as an attach point of the two-solution search; the others deleted.
int ViewLeader::keepEnds(Element view, const std::array<Element, 2>& ends, const Located& at) {
  for (std::size_t j = 0; j < ends.size(); ++j) {
    if (at.flags[j] != 0 || ends[j] == 0) {
      if (discard(ends[j])) return kFailed;
      continue;
    }
    AttachRecord record;
    record.view = view;
    record.position = at.positions[j];
    record.setAt(at.parameters[j]);
    record.twoSolutions = 1;
    if (keep(ends[j], record)) return kFailed;
  }
  return kGoOn;
}

// The middle of a curve's range (t3gxcpt) as a temporary point; its record keeps the angle of
// the tangent there. A host code on the way is forgiven and reported as `refused`.
int ViewLeader::middleOfCurve(Element view, Element& point, AttachRecord& record, bool& refused) {
  std::array<double, 3> p{}, q{};
  if (t3gxcpt(model_, view, p.data(), q.data(), f_.status) == kGoOn) {
    if (gictem(f_.status)) return kFailed;
    const int drawn = gidpt(model_, p.data(), point, f_.status);
    made(point);
    if (drawn == kGoOn) {
      record.position = kTangentKept;
      record.setAt(std::atan2(q[1], q[0]));
      return kGoOn;
    }
  }
  f_.forgive();
  refused = true;
  if (discard(point)) return kFailed;
  point = 0;
  return kGoOn;
}

// The point of a circle or an arc midway between the parameters of its two ends (gdoic1, each
// construction point deleted at once; gdoic2), with the position it gives. A host code on the
// way is forgiven and reported as `refused`.
int ViewLeader::middleOfCircle(Element view, const Located& at, Element& point,
                               AttachRecord& record, bool& refused) {
  std::array<double, 2> parameters{};
  for (std::size_t j = 0; j < parameters.size(); ++j) {
    Element construction = 0;
    if (gictem(f_.status)) return kFailed;
    const int found = gdoic1(model_, view, at.positions[j], at.parameters[j], kLocated,
                             construction, parameters[j], f_.status);
    made(construction);
    if (found != kGoOn) {
      f_.forgive();
      refused = true;
      return discard(construction);
    }
    if (discard(construction)) return kFailed;
  }
  const double mean = (parameters[0] + parameters[1]) * kMiddleOfTwo;
  std::int32_t position = 0;
  double located = 0.0;
  if (gictem(f_.status)) return kFailed;
  const int found = gdoic2(model_, view, mean, point, position, located, f_.status);
  made(point);
  if (found != kGoOn) {
    f_.forgive();
    refused = true;
    if (discard(point)) return kFailed;
    point = 0;
    return kGoOn;
  }
  record.position = position;
  record.setAt(located);
  return kGoOn;
}

// The attach point nearest P0, the first of equals; every other made point deleted as soon as
// it is beaten.
int ViewLeader::nearest() {
  bestAt_ = 1;
  if (pointItems_.read(1, bestMade_, f_.status) || recordItems_.read(1, bestRecord_, f_.status))
    return kFailed;
  best_ = bestMade_ != 0 ? bestMade_ : bestRecord_.view;
  double bestDistance = 0.0;
  if (pointCount_ > 1 && gsoioo(model_, p0_, best_, bestDistance, f_.status)) return kFailed;
  for (std::int32_t i = 2; i <= pointCount_; ++i) {
    Element made = 0;
    AttachRecord record;
    if (pointItems_.read(i, made, f_.status) || recordItems_.read(i, record, f_.status))
      return kFailed;
    const Element point = made != 0 ? made : record.view;
    double distance = 0.0;
    if (gsoioo(model_, p0_, point, distance, f_.status)) return kFailed;
    if (distance < bestDistance) {
      if (discardPoint(bestAt_, bestMade_)) return kFailed;
      bestAt_ = i;
      bestMade_ = made;
      bestRecord_ = record;
      best_ = point;
      bestDistance = distance;
    } else if (discardPoint(i, made)) {
      return kFailed;
    }
  }
  return kGoOn;
}

// The point list: [S, Q], or [S, K, Q] with a knee for a point of the two-solution search when
// the tolerance has several leaders, or [S0, S, Q] from a leader offset. K lies on the normal
// to the view element at Q, where the line from S towards the annotation (or across it, when
// that is nearer) meets it.
int ViewLeader::knee() {
  std::array<double, kMostValues> data{};
  if (pointData(best_, data)) return kFailed;
  const Point2 q{data[0], data[1]};
  if (single_ != 0 || bestRecord_.twoSolutions != 1) {
    const bool shifted = offset_ != 0.0;
    const std::array<Point2, 3> list{shifted ? unshifted_ : start_, shifted ? start_ : q, q};
    leaderPoints_ = shifted ? 3 : 2;
    for (std::size_t i = 0; i < 3; ++i) {
      leader_[2 * i] = list[i][0];
      leader_[2 * i + 1] = list[i][1];
    }
    return kGoOn;
  }
  Point2 t{};
  if (bestRecord_.position == kTangentKept) {
    t = {std::cos(bestRecord_.at()), std::sin(bestRecord_.at())};
  } else {
    std::int32_t work = 0;
    std::array<double, 3> tangent{};
    if (gseimp(model_, bestRecord_.view, bestRecord_.position, bestRecord_.at(), kLocated, work,
               tangent.data(), f_.status))
      return kFailed;
    t = {tangent[0], tangent[1]};
  }
  t = unit(t);
  const Point2 n{-t[1], t[0]};
  Point2 v{};
  if (annotation::markable(kind_) && countedKind_ != annotation::kKindFrame) {
    const std::size_t a =
        frameKind_ == annotation::kFrameKindRight ? kAnchorLeftMiddle : kAnchorUpperRight;
    v = extent::minus({anchors_[2 * a - 2], anchors_[2 * a - 1]}, start_);
  } else if (kind_ == kKindAlongTangent || kind_ == kKindAlongTangentToo) {
    v = t;
  } else {
    ExtentBox box;
    if (gygenc(model_, annotation_, box.data(), f_.status)) return f_.pass();
    v = extent::minus(middle(box.corner(3), box.corner(4)), start_);
  }
  v = unit(v);
  const std::array<double, 4> normal{n[0], n[1], q[0], q[1]};
  std::array<double, 4> towards{v[0], v[1], start_[0], start_[1]};
  double s = 0.0, u1 = 0.0, s1 = 0.0;
  Point2 k{};
  if (ynoali(2, towards.data(), normal.data(), s, u1, s1, f_.status) == kGoOn) {
    const std::array<double, 4> across{-v[1], v[0], start_[0], start_[1]};
    double s2 = 0.0;
    const Point2 k1 = extent::moved(q, s1, n);
    k = k1;
    if (ynoali(2, across.data(), normal.data(), s, u1, s2, f_.status) == kGoOn) {
      const Point2 k2 = extent::moved(q, s2, n);
      if (squaredDistance(k2, start_) < squaredDistance(k1, start_)) k = k2;
    } else {
      f_.forgive();
    }
  } else {
    if (f_.status != host_code::kNoUniqueAnswer) return kFailed;
    f_.forgive();
    // The line from S along the tangent, the cross product of the normal with the view's.
    const std::array<double, 3> normal3{n[0], n[1], 0.0}, z{0.0, 0.0, 1.0};
    std::array<double, 3> along{};
    if (ynvvvv(3, normal3.data(), z.data(), along.data(), f_.status)) return kFailed;
    towards = {along[0], along[1], start_[0], start_[1]};
    if (ynoali(2, towards.data(), normal.data(), s, u1, s1, f_.status)) return kFailed;
    k = extent::moved(q, s1, n);
  }
  leaderPoints_ = 3;
  leader_ = {start_[0], start_[1], k[0], k[1], q[0], q[1]};
  return kGoOn;
}

// L: of the view lines met, the one nearest S (the first of equals). The line list is freed.
int ViewLeader::nearestLine() {
  if (lineCount_ == 1 && lineItems_.read(1, line_, f_.status)) return kFailed;
  if (lineCount_ > 1) {
    double least = 0.0;
    for (std::int32_t i = 1; i <= lineCount_; ++i) {
      Element line = 0;
      std::array<double, kMostValues> data{};
      if (lineItems_.read(i, line, f_.status) || pointData(line, data)) return kFailed;
      const double a = data[0], b = data[1], h = data[2], from = data[3], to = data[4];
      const std::array<double, 4> segment{h * a + from * b, h * b - from * a, h * a + to * b,
                                          h * b - to * a};
      double distance = 0.0;
      std::array<double, 2> foot{};
      if (ynoapl(2, start_.data(), segment.data(), distance, foot.data(), f_.status)) {
        if (f_.status != host_code::kNoUniqueAnswer) return kFailed;
        f_.forgive();
      }
      if (i == 1 || distance < least) {
        least = distance;
        line_ = line;
      }
    }
  }
  return f_.release(lines_);
}

// The target: the model element the best view element shows, or the nearest view line L (a
// temporary copy of it where the model element is a line).
int ViewLeader::chooseTarget() {
  std::int32_t at = 0;
  if (asguss(*candidates_, bestRecord_.view, at, f_.status)) return kFailed;
  if (at == 0) return f_.raise(code::kInternal);
  ViewRow row;
  if (candidateItems_->read(at, row, f_.status)) return kFailed;
  target_ = row.shown;
  if (line_ == 0) return kGoOn;
  std::int32_t type = 0;
  if (typeOf(target_, type)) return kFailed;
  if (type == type::kLine) return copyLine(line_);
  target_ = line_;
  return kGoOn;
}

// Attach mode 2 for an owner classified as a sphere, a cylinder without a line chosen or a
// revolute of case 2 without one (side 2 only); a view line attached in mode 1 (or on a frame's
// side) is a temporary copy.
int ViewLeader::attachMode() {
  mode_ = kAttachToElement;
  if (anchor_.side == kSideOfKind) {
    Element owner = 0;
    std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
    if (gt3rtl(model_, satellite_, owner, type, subtype, nInt, nReal, nStr, f_.status))
      return f_.pass();
    std::int32_t ownerType = 0, ownerSubtype = 0, temporary = 0;
    if (girtps(model_, owner, ownerType, ownerSubtype, temporary, f_.status)) return kFailed;
    if (ownerSubtype != kind::kSing) {
      Handle components = 0;
      std::int32_t count = 0;
      if (records::heldList(f_, components, [&] {
            return gt3rcs(model_, owner, kComponentKey, count, components, f_.status);
          }))
        return kFailed;
      if (records::firstOf(f_, components, owner)) return kFailed;
    }
    Classification c;
    if (gt3rc1(model_, owner, c.featureClass, c.featureCase, c.flag, c.featureCode, c.work, c.count,
               f_.status))
      return f_.pass();
    const bool onAxis = (c.featureClass == kClassRevolute && c.featureCase == kCaseOnRevolute) ||
                        c.featureClass == kClassCylindrical;
    if ((onAxis && line_ == 0) || c.featureClass == kClassSpherical) mode_ = kAttachToPoint;
  }
  if ((anchor_.side == kSideOfKind && mode_ == kAttachToElement) || anchor_.side == kSideOfFrame) {
    std::int32_t type = 0, temporary = 0;
    if (typeOf(target_, type, temporary)) return kFailed;
    if (type == kViewLine && temporary == 0) return copyLine(target_);
  }
  return kGoOn;
}

// The target becomes a temporary copy of view line `line`, the call's to delete.
int ViewLeader::copyLine(Element line) {
  std::array<double, kMostValues> data{};
  if (pointData(line, data)) return kFailed;
  if (gictem(f_.status)) return kFailed;
  if (heldTemporary(gidln(model_, data.data(), lineCopy_, f_.status), lineCopy_)) return kFailed;
  if (giitns(model_, lineCopy_, kTemporary, f_.status)) return kFailed;
  target_ = lineCopy_;
  return kGoOn;
}

// The leader, asked for once more with its second point moved towards the first after 5813, and
// once more after 5430, 5421 or 5792 in attach mode 2 to a temporary point at its end, which
// takes P0's place. A code left goes to the caller unchanged.
int ViewLeader::createLeader() {
  const auto ask = [&] {
    return gyatlp(model_, annotation_, leaderPoints_, leader_.data(), anchor_.number, anchor_.side,
                  mode_, target_, f_.status);
  };
  if (ask() == kGoOn) return kGoOn;
  if (f_.status == host_code::kLeaderKneeAtEnd) {
    f_.forgive();
    const Point2 p1{leader_[0], leader_[1]}, p2{leader_[2], leader_[3]};
    const Point2 moved = extent::moved(p2, kKneeRetryFactor * t2_, unit(extent::minus(p1, p2)));
    leader_[2] = moved[0];
    leader_[3] = moved[1];
    if (ask() == kGoOn) return kGoOn;
  }
  if (isLeaderRefusal(f_.status)) {
    f_.forgive();
    if (f_.releaseTemporary(p0_)) return f_.fail();
    const std::size_t last = 2 * static_cast<std::size_t>(leaderPoints_) - 2;
    if (heldTemporary(gidpt(model_, leader_.data() + last, p0_, f_.status), p0_)) return f_.fail();
    if (giitns(model_, p0_, kTemporary, f_.status)) return f_.fail();
    mode_ = kAttachToPoint;
    target_ = p0_;
    if (ask() == kGoOn) return kGoOn;
  }
  return f_.pass();
}

int ViewLeader::typeOf(Element e, std::int32_t& type) {
  std::int32_t temporary = 0;
  return typeOf(e, type, temporary);
}

int ViewLeader::typeOf(Element e, std::int32_t& type, std::int32_t& temporary) {
  std::int32_t subtype = 0;
  return girtps(model_, e, type, subtype, temporary, f_.status);
}

int ViewLeader::pushCandidate(Handle& list, Items<ViewRow>& items, std::int32_t& count,
                              const ViewRow& row) {
  if (list == 0 && records::newStack(f_, items)) return kFailed;
  return items.push(row, count, f_.status);
}

// girmat's values of an element: a view point's x and y, a view line's normal form.
int ViewLeader::pointData(Element e, std::array<double, kMostValues>& data) {
  std::int32_t count = 0;
  return girmat(model_, e, count, data.data(), f_.status);
}

void ViewLeader::made(Element e) {
  if (e == 0) return;
  // A candidate makes at most three at a time (two ends and their middle): the array has room.
  if (Element* free = std::find(o_.made.begin(), o_.made.end(), 0); free != o_.made.end())
    *free = e;
}

int ViewLeader::heldTemporary(int result, const Element& e) {
  f_.holdTemporary(model_, e);
  return result;
}

// Takes a made element out of the made array: a list or the frame holds it now, or it is gone.
void ViewLeader::unmake(Element e) {
  if (e == 0) return;
  Element* at = std::find(o_.made.begin(), o_.made.end(), e);
  if (at != o_.made.end()) *at = 0;
}

// An attach point and its record. A made point goes on the list before it leaves the made
// array; 0 stands for a view point that is its own attach point.
int ViewLeader::keep(Element point, const AttachRecord& record) {
  std::int32_t count = 0;
  if (pointItems_.push(point, count, f_.status)) return kFailed;
  unmake(point);
  return recordItems_.push(record, pointCount_, f_.status);
}

// A made element no attach point needs, deleted once.
int ViewLeader::discard(Element e) {
  if (e == 0) return kGoOn;
  unmake(e);
  return gidelt(model_, e, f_.status);
}

// Attach point i, beaten: a made one is deleted and its item overwritten with 0.
int ViewLeader::discardPoint(std::int32_t i, Element point) {
  if (point == 0) return kGoOn;
  const Element none = 0;
  if (pointItems_.overwrite(i, none, f_.status)) return kFailed;
  return gidelt(model_, point, f_.status);
}

}  // namespace

// One leader of drafting annotation `annotation` of tolerance `satellite` to the view geometry
// of the first of the selected model elements (`elements`, a stack of element identifiers) as
// the view table `table` pairs the view's elements with them: from the anchor the annotation's
// kind selects to the attach point nearest it, through a knee where the tolerance has several
// leaders. A main annotation marked for direct attach, a TolerancingElement selected, or a
// selection the view shows nothing of, is handed to the leader builder. No attach point is
// 18185 "LEADER(S) NOT CREATED". A type-155 selection resolved to a component is written over
// item 1 of `elements`; nothing the call made stays but the leader.
int t3gwldg(const std::int32_t& model, const std::int32_t& annotation,
            const std::int32_t& satellite, const std::int32_t& elements,
            const std::int32_t& viewTable, std::int32_t& err) {
  Outlives outlives;
  Frame f(spec("t3gwldg"), err);
  if (f.selectPool()) return f.pass();
  ViewLeader leader(f, outlives, model, annotation, satellite, elements, viewTable);
  return leader.run();
}

}  // namespace gdt
