// The host's 2D geometry of drafting views called directly, on the two views of the hole part:
// view elements as girtps and girmat give them, view tables in `dynar` (yuttab), the current
// plane and the "AW" test, the projection of a working plane and of model elements into a view,
// view points and lines made, feet on view lines, arcs and polylines, middles and arc
// parameters, gslimp, gseimp, gsoioo and t3gxcpt on view elements, and the arguments refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/model/view_elements.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "minihost/testing/view_fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using model::Point2;
namespace fx = testing;
namespace vt = model::view;

// Absolute bound shared by coordinates, degrees and the components of unit directions; it does not
// scale with the size of the value.
constexpr double kEps = 1e-9;
// Serves both as a refused input and as what `at` returns for an unusable record: no difference
// with NaN is within a bound, so the EXPECT_NEAR that follows fails as well.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Component of a unit direction at 45 degrees. The fixture's polyline goes by (20, -20) and then
// (20, 20), so its two tangents are (0.7071, -0.7071) and (0.7071, 0.7071).
const double kHalfRoot2 = std::sqrt(0.5);

// Being a void function it may use ASSERT_EQ, which leaves only this helper: on a different count
// the values are not compared, so `got` is never indexed past its end, and the calling test goes
// on.
void expectValues(const std::vector<double>& got, const std::vector<double>& want,
                  const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], kEps) << what << " value " << i + 1;
}

// The two views of the hole part (addHoleViews).
class ViewGeometry : public ::testing::Test, public HostFixture {
 protected:
  // gtest builds a new fixture object for each test, so addHoleViews runs again each time. `host`
  // comes from the base class, which is constructed before this member is initialised.
  fx::HoleViews v = fx::addHoleViews(host);

  // What girmat gives of `e`.
  std::vector<double> record(Id e) {
    // Fifteen values are enough for every record read through here: a line or an arc has 5, a
    // hatch 4, a point 2 and the polyline 6. The count starts at -1 and is raised to at least 0,
    // so a call that never set it gives an empty vector and not a range that runs backwards.
    std::array<double, 15> data{};
    std::int32_t count = -1;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 0) << "element " << e << " code " << err;
    return {data.begin(), data.begin() + std::max(count, 0)};
  }
  // The coordinates of view point `e`.
  Point2 at(Id e) {
    // A record of any other size is reported here and turned into NaN coordinates, so the caller's
    // comparison fails too and r[1] is not read from a short vector.
    const std::vector<double> r = record(e);
    EXPECT_EQ(r.size(), 2u) << "element " << e;
    return r.size() == 2 ? Point2{r[0], r[1]} : Point2{kNaN, kNaN};
  }
  std::int32_t typeOf(Id e) {
    std::int32_t type = 0, subtype = 0, temporary = 0;
    EXPECT_EQ(girtps(mh, e, type, subtype, temporary, err), 0);
    return type;
  }
  // The flag starts at -1 and only 1 counts as temporary, so a girtps that left it unwritten reads
  // as not temporary.
  bool temporary(Id e) {
    std::int32_t type = 0, subtype = 0, flag = -1;
    EXPECT_EQ(girtps(mh, e, type, subtype, flag, err), 0);
    return flag == 1;
  }
  // The point goes into the view whose working plane is current, or into none. It is a creation
  // call like the others: it raises lastId and uses up a pending gictem, so tests make their
  // points before they call gictem or note lastId.
  Id viewPoint(Point2 p) {
    Id e = 0;
    EXPECT_EQ(gidpt(mh, p.data(), e, err), 0) << err;
    return e;
  }
  // The ASSERT leaves only this function. A test goes on after a failure here, with the plane that
  // was current before.
  void makeCurrent(Id plane) { ASSERT_EQ(gicbpl(mh, plane, err), 0) << err; }

  // What a foot service gave: its status and code, the count out and the two results.
  struct Feet {
    // The -1 values differ from the 0 the services put into results they do not fill, so an output
    // left unwritten shows up in the comparisons.
    int status = -1;
    std::int32_t code = 0, count = -1;
    std::array<Id, 2> results{-1, -1};
  };
  using FeetService = int (*)(const std::int32_t&, const std::int32_t&, const std::int32_t&,
                              std::int32_t&, std::int32_t*, std::int32_t&);
  // The count goes both ways: in, the number of feet the caller has room for; out, the number
  // found, which may be larger. `err` is cleared first so that `code` belongs to this call and not
  // to an earlier one.
  Feet feet(FeetService service, Id point, Id element, std::int32_t wanted) {
    Feet f;
    f.count = wanted;
    err = 0;
    f.status = service(mh, point, element, f.count, f.results.data(), err);
    f.code = err;
    return f;
  }
  // gdopol takes no count, so it does not fit FeetService and `count` stays -1 here. It tells a
  // missing foot by its status and code instead.
  Feet lineFoot(Id point, Id line) {
    Feet f;
    err = 0;
    f.status = gdopol(mh, point, line, f.results.data(), err);
    f.code = err;
    return f;
  }
};

void expectAt(Point2 got, Point2 want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], kEps) << what;
  EXPECT_NEAR(got[1], want[1], kEps) << what;
}

// --- View elements and view tables ---------------------------------------------------------------

TEST_F(ViewGeometry, GirtpsAndGirmatGiveEachViewElementItsTypeAndItsRecordInViewCoordinates) {
  struct Case {
    const char* name;
    Id element;
    std::int32_t type;
    std::vector<double> record;
  };
  // A line's record is its unit normal (nx, ny), its offset along that normal, and the start and
  // end of its range along (ny, -nx). The right outline {-1, 0, -100, 0, 40} has offset times
  // normal (100, 0) and direction (0, 1), so it runs from (100, 0) to (100, 40). An arc's record
  // is centre, radius, and start and end in degrees; a polyline's is its vertices in pairs.
  const Case cases[] = {
      {"view point", v.axisPoint, 80, {50, 40}},
      {"outline bottom, left to right", v.bottomLine, 81, {0, 1, 0, 0, 100}},
      {"outline top", v.topLine, 81, {0, 1, 40, 0, 100}},
      {"outline right, bottom to top", v.rightLine, 81, {-1, 0, -100, 0, 40}},
      {"centre line", v.centreLine, 81, {-1, 0, -50, -5, 45}},
      {"left silhouette", v.leftSilhouette, 81, {-1, 0, -40, 0, 40}},
      {"top circle edge on", v.topEnd, 81, {0, 1, 40, 40, 60}},
      {"polyline", v.polyline, 82, {30, -10, 50, -30, 70, -10}},
      {"circle of the top view", v.circle, 89, {50, 30, 10, 0, 360}},
      {"centre mark across", v.markAcross, 81, {0, 1, 30, 35, 65}},
      {"hatch", v.hatch, 96, {40, 0, 60, 40}},
  };
  for (const Case& c : cases) {
    // Subtype and flag start at -1 so that the 0 expected of them has to be written by girtps.
    std::int32_t type = 0, subtype = -1, flag = -1;
    ASSERT_EQ(girtps(mh, c.element, type, subtype, flag, err), 0) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(subtype, 0) << c.name;
    EXPECT_EQ(flag, 0) << c.name;
    expectValues(record(c.element), c.record, c.name);
  }
}

// A view element whose record was spoiled keeps none girmat gives (nor more values than its
// buffer of 15 holds).
TEST_F(ViewGeometry, GirmatGivesNoRecordOfAViewElementWhoseRecordIsNoneOfItsType) {
  struct Case {
    const char* name;
    Id element;
    std::vector<double> record;
  };
  std::vector<double> eightVertices;
  // Eight vertices make 16 values, one more than a buffer of 15 takes. They stand 10 apart, so
  // neither a coinciding pair nor an odd count can be the reason for the refusal.
  for (int i = 0; i < 8; ++i) eightVertices.insert(eightVertices.end(), {10.0 * i, 0.0});
  // The cases reuse a few elements of the fixture, each setGeometry replacing the record left by
  // the case before. Each record breaks a rule of its type: the arc from 0 to 400 spans more than
  // 360 degrees, the normal (-2, 0) has length 2, and the hatch has its upper corner first.
  const Case cases[] = {
      {"a polyline of eight vertices", v.polyline, eightVertices},
      {"a polyline of an odd count", v.polyline, {0, 0, 1, 1, 2}},
      {"a polyline with two vertices at one place", v.polyline, {0, 0, 0, 0, 1, 1}},
      {"an arc of radius 0", v.circle, {50, 30, 0, 0, 360}},
      {"an arc ending before its start", v.circle, {50, 30, 10, 90, 0}},
      {"an arc of more than a turn", v.circle, {50, 30, 10, 0, 400}},
      {"a line whose normal is not unit", v.rightLine, {-2, 0, -100, 0, 40}},
      {"a line whose range ends before its start", v.rightLine, {-1, 0, -100, 40, 0}},
      {"a line of four values", v.rightLine, {-1, 0, -100, 0}},
      {"a line with a value not a number", v.rightLine, {-1, 0, kNaN, 0, 40}},
      {"a point of three values", v.axisPoint, {50, 40, 0}},
      {"a hatch whose corners are swapped", v.hatch, {60, 40, 40, 0}},
  };
  for (const Case& c : cases) {
    // Storing succeeds with any of these values; it is the reading by girmat that turns them down.
    ASSERT_TRUE(m.setGeometry(c.element, c.record)) << c.name;
    // Larger than the 15 values a caller provides, so that the 16 values of the long polyline,
    // were they written, would land in this array and be seen by the comparison below and not run
    // past its end.
    std::array<double, 32> data{};
    std::int32_t count = -1;
    err = 0;
    EXPECT_EQ(girmat(mh, c.element, count, data.data(), err), 1) << c.name;
    EXPECT_EQ(err, code::kNoGeometryRecord) << c.name;
    EXPECT_EQ(count, 0) << c.name;
    EXPECT_EQ(data, (std::array<double, 32>{})) << c.name << ": nothing written";
  }
}

TEST_F(ViewGeometry, EachViewElementStandsInItsView) {
  for (const fx::ViewRow& r : v.frontRows) EXPECT_EQ(vt::viewOf(m, r.viewElement), v.front);
  for (const fx::ViewRow& r : v.topRows) EXPECT_EQ(vt::viewOf(m, r.viewElement), v.top);
  EXPECT_EQ(vt::viewOf(m, v.polyline), v.front);
  // An element that stands in no view gives 0, not an error.
  EXPECT_EQ(vt::viewOf(m, v.hole.axis), 0);  // a model element
}

// The tables lie one after the other in `dynar`, and `first` counts the row places before a
// table's rows. With first = 1 for the front view, its row 1 is the second place, bytes 8 to 15;
// the top view's `first` is larger by the number of front rows.
TEST_F(ViewGeometry, YuttabGivesEachTablesFirstRowPositionAndCountAndTheRowsStandInDynar) {
  struct Case {
    const char* name;
    std::int32_t table;
    std::int32_t first;
    // A reference to the fixture's rows, which outlive the loop, so they are compared without
    // being copied.
    const std::vector<fx::ViewRow>& rows;
  };
  const std::int32_t frontCount = static_cast<std::int32_t>(v.frontRows.size());
  for (const Case& c :
       {Case{"front view", v.frontTable, 1, v.frontRows},
        Case{"top view, after the front view's rows", v.topTable, 1 + frontCount, v.topRows}}) {
    // Starting at 7 makes sure that the 0 expected of `work` was written by yuttab.
    std::int32_t work = 7, first = 0, count = 0;
    ASSERT_EQ(yuttab(c.table, work, first, count, err), 0) << c.name;
    EXPECT_EQ(work, 0) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    ASSERT_EQ(count, static_cast<std::int32_t>(c.rows.size())) << c.name;
    for (std::int32_t i = 1; i <= count; ++i) {
      // Row i: the words 2(b + i) - 1 and 2(b + i), counted from 1.
      std::int32_t a = 0, b = 0;
      // The offset is in bytes, with 4 per word: for first = 1 and i = 1 it is 4 * 2 = 8 for the
      // view element and 12 for the model element shown. memcpy reads the words without asking for
      // any alignment of the area.
      std::memcpy(&a, host.areas().dynar + 4 * (2 * (first + i) - 2), 4);
      std::memcpy(&b, host.areas().dynar + 4 * (2 * (first + i) - 1), 4);
      EXPECT_EQ(a, c.rows[static_cast<std::size_t>(i - 1)].viewElement) << c.name << " row " << i;
      EXPECT_EQ(b, c.rows[static_cast<std::size_t>(i - 1)].shown) << c.name << " row " << i;
    }
  }
}

TEST_F(ViewGeometry, AnEmptyTableHasItsPlaceAndATableDynarCannotHoldIsNotMade) {
  const std::int32_t empty = fx::addViewTable(host, {});
  std::int32_t work = 0, first = 0, count = -1;
  ASSERT_EQ(yuttab(empty, work, first, count, err), 0);
  // An empty table takes no rows, so its `first` is the place the next table will get as well.
  EXPECT_EQ(first, 1 + static_cast<std::int32_t>(v.frontRows.size() + v.topRows.size()));
  EXPECT_EQ(count, 0);
  // Row places still unused. The empty table above took none, so only the two views' rows are
  // subtracted.
  const std::size_t left = CommonAreas::kViewTableRows - v.frontRows.size() - v.topRows.size();
  const std::vector<fx::ViewRow> tooMany(left + 1, fx::ViewRow{v.axisPoint, v.axisTop});
  // One row too many gives handle 0. The refused table must take up no rows, or the table of
  // exactly `left` rows made next would not fit.
  EXPECT_EQ(fx::addViewTable(host, tooMany), 0);
  const std::vector<fx::ViewRow> filling(left, fx::ViewRow{v.axisPoint, v.axisTop});
  const std::int32_t last = fx::addViewTable(host, filling);
  ASSERT_NE(last, 0);
  ASSERT_EQ(yuttab(last, work, first, count, err), 0);
  // Its last row ends at the last byte of `dynar`.
  EXPECT_EQ(8u * static_cast<std::size_t>(first + count), sizeof host.areas().dynar);
}

TEST_F(ViewGeometry, YuttabRefusesAHandleThatNamesNoTable) {
  // Besides 0 and a negative value, this tries the number just after the top view's handle and a
  // model element's id, so a number valid elsewhere in the model is not taken for a table.
  for (const std::int32_t table : {0, -1, v.topTable + 1, v.hole.axis}) {
    std::int32_t work = 7, first = 7, count = 7;
    err = 0;
    EXPECT_EQ(yuttab(table, work, first, count, err), 1) << table;
    EXPECT_EQ(err, code::kNoViewTable) << table;
    // All three start at 7, so one left unwritten makes the sum differ from 0.
    EXPECT_EQ(first + count + work, 0) << table;
  }
}

TEST_F(ViewGeometry, EachAnnotationIsATolerancesMainType98AnnotationInItsView) {
  struct Case {
    const char* name;
    Id annotation;
    Id plane;
    std::int32_t leaders;
  };
  // The two annotations differ in their leaders: none in the front view and two in the top view,
  // so a count that was fixed or taken from the other annotation is noticed.
  for (const Case& c : {Case{"front", v.frontAnnotation, v.frontPlane, 0},
                        Case{"top", v.topAnnotation, v.topPlane, 2}}) {
    std::int32_t plane = 0;
    lecnpl(c.annotation, plane);
    EXPECT_EQ(plane, c.plane) << c.name;
    std::int32_t type = 0, subtype = 0, presentation = 0, kind = 0, w5 = 0, w6 = 0, w7 = 0;
    ASSERT_EQ(gyratp(mh, c.annotation, type, subtype, presentation, kind, w5, w6, w7, err), 0);
    EXPECT_EQ(type, 98) << c.name;
    EXPECT_EQ(subtype, 1) << c.name;
    EXPECT_EQ(kind, 9) << c.name;
    std::int32_t count = -1, p = 0, w3 = 0, w4 = 0, w = 0;
    ASSERT_EQ(gynanl(mh, c.annotation, count, p, w3, w4, w, err), 0);
    EXPECT_EQ(count, c.leaders) << c.name;
  }
  // The satellite's application number picks the link class that ties an owner to its drafting.
  // The position hangs on the part's ttrs and the size on its hole owner, each by exactly one link
  // of that class.
  const auto frame = [&](Id satellite) { return m.find(satellite)->application()->number; };
  EXPECT_TRUE(
      m.linksOfClass(v.hole.part.ttrs, gdt::rel::ownerToDrafting(frame(v.hole.position))).size() ==
      1);
  EXPECT_TRUE(
      m.linksOfClass(v.hole.part.holeOwner, gdt::rel::ownerToDrafting(frame(v.hole.size))).size() ==
      1);
}

// --- Feet of a view point -----------------------------------------------------------------------

TEST_F(ViewGeometry, GdopolGivesTheFootOnAViewLineAndKNoFootPointOffItsSegment) {
  const double t1 = m.tolerances[0];
  struct Case {
    const char* name;
    Point2 from;
    Id line;
    bool found;
    Point2 foot;
  };
  // The foot is the point of the line straight across from the given point, and it has to lie in
  // the line's range. The right outline ends at y = 40: from y = 40 + t1 / 2 the foot is put onto
  // the end (100, 40) itself, while y = 50 and y = -3 * t1 give no foot.
  const Case cases[] = {
      {"right outline from outside", {130, 20}, v.rightLine, true, {100, 20}},
      {"right outline from inside the block", {70, 20}, v.rightLine, true, {100, 20}},
      {"top outline", {25, 70}, v.topLine, true, {25, 40}},
      {"centre line past the block", {80, 44}, v.centreLine, true, {50, 44}},
      {"at the segment's end", {130, 40}, v.rightLine, true, {100, 40}},
      {"within t1 past the end: onto the end", {130, 40 + t1 / 2}, v.rightLine, true, {100, 40}},
      {"beyond the end", {130, 50}, v.rightLine, false, {}},
      {"before the start", {130, -3 * t1}, v.rightLine, false, {}},
  };
  for (const Case& c : cases) {
    const Id p = viewPoint(c.from);
    // Read after the view point was made, so that only what gdopol makes can change it.
    const Id last = m.lastId();
    const Feet f = lineFoot(p, c.line);
    if (!c.found) {
      // A missing foot is a failure here, with status 1 and a code of its own, unlike gdopoc and
      // gdopok, which succeed with count 0.
      EXPECT_EQ(f.status, 1) << c.name;
      EXPECT_EQ(f.code, code::kNoFootPoint) << c.name;
      EXPECT_EQ(f.results, (std::array<Id, 2>{0, 0})) << c.name;
      EXPECT_EQ(m.lastId(), last) << c.name << ": nothing made";
      continue;
    }
    ASSERT_EQ(f.status, 0) << c.name << " code " << f.code;
    EXPECT_EQ(f.results[1], 0) << c.name;
    EXPECT_EQ(typeOf(f.results[0]), 80) << c.name;
    // No plane is current in this test, so the given point stands in no view. The foot takes its
    // view from the line and not from the point or the current plane.
    EXPECT_EQ(vt::viewOf(m, f.results[0]), v.front) << c.name << ": in the line's view";
    expectAt(at(f.results[0]), c.foot, c.name);
  }
}

TEST_F(ViewGeometry, GdopocGivesTheNearestPointOfACircleOrOfAnArcWhenItLiesOnTheArc) {
  const Id arc = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 90);
  struct Case {
    const char* name;
    Point2 from;
    Id circle;
    std::int32_t count;
    Point2 foot;
  };
  // The foot lies on the ray from the centre through the point, at the radius: (80, 30) goes to
  // (60, 30) and (50, 25) to (50, 20). The centre itself has no such ray. For the arc from 0 to 90
  // degrees, (50, 50) is seen at 90, its end, while (30, 30) is seen at 180 and has no foot.
  const Case cases[] = {
      {"outside the circle", {80, 30}, v.circle, 1, {60, 30}},
      {"inside the circle", {50, 25}, v.circle, 1, {50, 20}},
      {"at the centre: no foot", {50, 30}, v.circle, 0, {}},
      {"on the arc", {50, 50}, arc, 1, {50, 40}},
      {"off the arc", {30, 30}, arc, 0, {}},
  };
  for (const Case& c : cases) {
    // The view point is made inside the call below and takes the next id. When no foot is made,
    // that point is still the last element.
    const Id last = m.lastId() + 1;  // the view point made next
    const Feet f = feet(gdopoc, viewPoint(c.from), c.circle, 1);
    ASSERT_EQ(f.status, 0) << c.name << " code " << f.code;
    EXPECT_EQ(f.count, c.count) << c.name;
    EXPECT_EQ(f.results[1], 0) << c.name;
    if (c.count == 0) {
      EXPECT_EQ(f.results[0], 0) << c.name;
      EXPECT_EQ(m.lastId(), last) << c.name << ": nothing made";
    } else {
      expectAt(at(f.results[0]), c.foot, c.name);
      EXPECT_EQ(vt::viewOf(m, f.results[0]), v.top) << c.name;
    }
  }
}

TEST_F(ViewGeometry, GdopokGivesTheFeetOnAPolylineNearestFirstAndNoneWhenThereAreMoreThanAsked) {
  // Two segments in one straight line that share the vertex (10, -50). A point over the vertex has
  // a foot at the end of one segment and at the start of the other, which must count as one.
  const Id straight = fx::addViewPolyline(m, v.front, {{0, -50}, {10, -50}, {20, -50}}, 86);
  struct Case {
    const char* name;
    Point2 from;
    Id curve;
    std::int32_t wanted, count;
    std::vector<Point2> feet;
  };
  // From (56, -10) the foot on the first segment is (43, -23), about 18.4 away, and on the second
  // (63, -17), about 9.9 away, so the second segment's comes first. From (50, -40) the feet on
  // both lines fall beyond the vertex and outside the segments. With two feet and room for one,
  // the count still says 2 but nothing is made.
  const Case cases[] = {
      {"above the vertex: one on each segment",
       {50, -10},
       v.polyline,
       2,
       2,
       {{40, -20}, {60, -20}}},
      {"above the vertex, one asked: none made", {50, -10}, v.polyline, 1, 2, {}},
      {"nearer the second segment first", {56, -10}, v.polyline, 2, 2, {{63, -17}, {43, -23}}},
      {"on the first segment only", {20, -30}, v.polyline, 1, 1, {{35, -15}}},
      {"below the vertex: none", {50, -40}, v.polyline, 1, 0, {}},
      {"at the vertex: counted once", {50, -30}, v.polyline, 1, 1, {{50, -30}}},
      {"over a vertex two segments share in line", {10, -45}, straight, 1, 1, {{10, -50}}},
  };
  for (const Case& c : cases) {
    const Id p = viewPoint(c.from);
    const Id last = m.lastId();
    const Feet f = feet(gdopok, p, c.curve, c.wanted);
    ASSERT_EQ(f.status, 0) << c.name << " code " << f.code;
    EXPECT_EQ(f.count, c.count) << c.name;
    // lastId must rise by exactly the number of feet handed back, so no element is left over from
    // feet that were dropped, merged or too many.
    EXPECT_EQ(m.lastId(), last + static_cast<Id>(c.feet.size())) << c.name;
    for (std::size_t i = 0; i < 2; ++i) {
      if (i >= c.feet.size()) {
        EXPECT_EQ(f.results[i], 0) << c.name << " result " << i + 1;
        continue;
      }
      expectAt(at(f.results[i]), c.feet[i],
               std::string(c.name) + " result " + std::to_string(i + 1));
    }
  }
}

TEST_F(ViewGeometry, FeetAreTemporaryAfterGictem) {
  // Made before gictem: a point made after it would take the flag in place of the foot.
  const Id p = viewPoint({130, 20});
  ASSERT_EQ(gictem(err), 0);
  const Feet onLine = lineFoot(p, v.rightLine);
  ASSERT_EQ(onLine.status, 0);
  EXPECT_TRUE(temporary(onLine.results[0]));
  // The same call again, without a new gictem, gives a lasting foot: the flag covers one creation
  // call and is not a mode that stays on.
  const Feet next = lineFoot(p, v.rightLine);
  ASSERT_EQ(next.status, 0);
  EXPECT_FALSE(temporary(next.results[0]));
  ASSERT_EQ(gictem(err), 0);
  const Feet onCircle = feet(gdopoc, p, v.circle, 1);
  ASSERT_EQ(onCircle.count, 1);
  EXPECT_TRUE(temporary(onCircle.results[0]));
}

// Each service's result on a view curve is temporary after gictem, and the next call's not.
TEST_F(ViewGeometry, TheResultsOnViewCurvesAreTemporaryAfterGictem) {
  // All inputs are made up front, since making one inside the loop would use up the flag meant for
  // the service under test.
  const Id above = viewPoint({50, -10}), a = viewPoint({40, 0}), b = viewPoint({60, 40});
  const Id arc = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 180);
  struct Case {
    const char* name;
    std::size_t made;  // how many it makes
    std::function<std::array<Id, 2>()> call;
  };
  // Each call returns its ids in a pair, with 0 in the second place when it makes one element. The
  // counts are locals of the lambdas because the services write them: the second run of a case has
  // to start from the wanted number again.
  const Case cases[] = {
      {"gdopok, two feet", 2,
       [&] {
         std::int32_t count = 2;
         std::array<Id, 2> out{};
         EXPECT_EQ(gdopok(mh, above, v.polyline, count, out.data(), err), 0) << err;
         EXPECT_EQ(count, 2);
         return out;
       }},
      {"gdoooo", 1,
       [&] {
         std::int32_t count = 1;
         Id middle = 0;
         EXPECT_EQ(gdoooo(mh, a, b, 0, count, middle, err), 0) << err;
         return std::array<Id, 2>{middle, 0};
       }},
      {"gdoic1", 1,
       [&] {
         Id made = 0;
         double parameter = 0;
         EXPECT_EQ(gdoic1(mh, arc, 1, 90, 1, made, parameter, err), 0) << err;
         return std::array<Id, 2>{made, 0};
       }},
      {"gdoic2", 1,
       [&] {
         Id point = 0;
         std::int32_t segment = 0;
         double position = 0;
         EXPECT_EQ(gdoic2(mh, arc, 90, point, segment, position, err), 0) << err;
         return std::array<Id, 2>{point, 0};
       }},
      {"gslimp, both ends", 2,
       [&] {
         std::array<std::int32_t, 2> segments{}, flags{};
         std::array<double, 2> positions{};
         std::array<Id, 2> ends{};
         EXPECT_EQ(
             gslimp(mh, arc, 1, segments.data(), positions.data(), ends.data(), flags.data(), err),
             0)
             << err;
         return ends;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(gictem(err), 0);
    // Both calls follow a single gictem. When a service makes two elements in one call, the flag
    // must hold for both of them, and neither element of the second call may have it.
    const std::array<Id, 2> first = c.call();
    const std::array<Id, 2> next = c.call();
    for (std::size_t i = 0; i < c.made; ++i) {
      ASSERT_NE(first[i], 0) << "result " << i + 1;
      ASSERT_NE(next[i], 0) << "result " << i + 1;
      EXPECT_TRUE(temporary(first[i])) << "result " << i + 1 << " after gictem";
      EXPECT_FALSE(temporary(next[i])) << "result " << i + 1 << " of the next call";
    }
  }
}

// --- Middles and arc parameters ------------------------------------------------------------------

TEST_F(ViewGeometry, GdooooMakesTheMiddleOfTwoViewPointsAndNoneOfTwoThatCoincide) {
  const Id a = viewPoint({40, 0}), b = viewPoint({60, 40});
  std::int32_t count = 1;
  Id middle = -1;
  ASSERT_EQ(gdoooo(mh, a, b, 0, count, middle, err), 0) << err;
  EXPECT_EQ(count, 1);
  expectAt(at(middle), {50, 20}, "middle");
  // Only t1 / 2 away from `a`, so the two count as one place. gdoooo then succeeds with count 0
  // and middle 0 and makes nothing.
  const Id c = viewPoint({40, m.tolerances[0] / 2});
  const Id last = m.lastId();
  // The count is an input as well as an output, so it is set again before each call.
  count = 1;
  ASSERT_EQ(gdoooo(mh, a, c, 0, count, middle, err), 0) << err;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(middle, 0);
  EXPECT_EQ(m.lastId(), last);
}

// A round trip: gslimp gives the ends as segment and position, gdoic1 turns each into a parameter
// (0 and 180), their mean 90 goes to gdoic2, and the segment and position it gives go back into
// gdoic1. On an arc, position and parameter are both the angle in degrees, and the segment is 1.
TEST_F(ViewGeometry, Gdoic1AndGdoic2GoFromALocatedPointOfAnArcToItsParameterAndBack) {
  const Id arc = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 180);
  std::array<std::int32_t, 2> segments{}, ends{}, flags{};
  std::array<double, 2> positions{};
  ASSERT_EQ(gslimp(mh, arc, 1, segments.data(), positions.data(), ends.data(), flags.data(), err),
            0)
      << err;
  std::array<double, 2> parameters{};
  for (std::size_t i = 0; i < 2; ++i) {
    Id made = 0;
    ASSERT_EQ(gdoic1(mh, arc, segments[i], positions[i], 1, made, parameters[i], err), 0) << err;
    expectAt(at(made), at(ends[i]), "construction point at end " + std::to_string(i + 1));
  }
  EXPECT_NEAR(parameters[0], 0, kEps);
  EXPECT_NEAR(parameters[1], 180, kEps);
  Id point = 0;
  std::int32_t segment = 0;
  double position = 0;
  ASSERT_EQ(gdoic2(mh, arc, (parameters[0] + parameters[1]) * 0.5, point, segment, position, err),
            0)
      << err;
  expectAt(at(point), {50, 40}, "the middle of the arc");
  EXPECT_EQ(segment, 1);
  EXPECT_NEAR(position, 90, kEps);
  Id again = 0;
  double parameter = 0;
  ASSERT_EQ(gdoic1(mh, arc, segment, position, 1, again, parameter, err), 0) << err;
  EXPECT_NEAR(parameter, 90, kEps);
  expectAt(at(again), {50, 40}, "back at the middle");
}

TEST_F(ViewGeometry, ArcParametersOffTheRangeAreRefused) {
  const Id arc = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 180);
  struct Case {
    const char* name;
    std::int32_t segment;
    double at;
  };
  // On the arc from 0 to 180, 200 lies past the end, and -10, which is 350, lies in the gap as
  // well, far from either end.
  for (const Case& c : {Case{"past the end", 1, 200}, Case{"before the start", 1, -10},
                        Case{"segment 2", 2, 90}, Case{"not a number", 1, kNaN}}) {
    Id made = -1;
    double parameter = -1;
    err = 0;
    EXPECT_EQ(gdoic1(mh, arc, c.segment, c.at, 1, made, parameter, err), 1) << c.name;
    EXPECT_EQ(err, code::kPositionOutside) << c.name;
    EXPECT_EQ(made, 0) << c.name;
    // gdoic2 takes no segment, so the case of segment 2 concerns gdoic1 alone.
    if (c.segment != 1) continue;
    Id point = -1;
    std::int32_t segment = -1;
    double position = -1;
    err = 0;
    EXPECT_EQ(gdoic2(mh, arc, c.at, point, segment, position, err), 1) << c.name;
    EXPECT_EQ(err, code::kPositionOutside) << c.name;
    EXPECT_EQ(point + segment, 0) << c.name;
  }
  Id made = 0;
  double parameter = 0;
  // Segment and angle are valid here; it is the 2 in the fifth argument that is refused, and with
  // another code than an angle outside the arc.
  EXPECT_EQ(gdoic1(mh, arc, 1, 90, 2, made, parameter, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
}

// An angle whole turns away names the same point of an arc; one past the end is taken below the
// start when it lies nearer to the start across the gap.
TEST_F(ViewGeometry, ArcAnglesAreTakenOntoTheArcsTurn) {
  const Id half = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 180);
  // The end is stored as 400 and not as 40, because a range may not end before its start.
  // Parameters on this arc therefore run from 350 to 400.
  const Id acrossZero = fx::addViewArc(m, v.top, {50, 30}, 10, 350, 400);  // over 0 / 360
  const double t1 = m.tolerances[0];
  const double withinT1 = geometry::degrees(t1 / 2 / 10);  // t1 / 2 along the arc of radius 10
  struct Case {
    const char* name;
    Id arc;
    double given, parameter;
  };
  // The given angle is moved by whole turns until it falls in the arc's range: 450 - 360 = 90, 900
  // - 720 = 180, and on the arc across zero 20 + 360 = 380. The angle 360 - withinT1 is far past
  // the end at 180 but only t1 / 2 along the arc below the start, so it becomes 0.
  const Case cases[] = {
      {"a turn on", half, 450, 90},
      {"a turn back", half, -270, 90},
      {"two turns on, at the end", half, 900, 180},
      {"across zero: 20 is 380", acrossZero, 20, 380},
      {"across zero: a turn back", acrossZero, -340, 380},
      {"across zero: at the start", acrossZero, -10, 350},
      {"a full circle: 360 is 0", v.circle, 360, 0},
      {"a full circle: a turn back", v.circle, -90, 270},
      {"just below the start across 0: onto the start", half, 360 - withinT1, 0},
      {"just below the start, a turn back", half, -withinT1, 0},
  };
  for (const Case& c : cases) {
    const std::vector<double> r = record(c.arc);
    const double a = geometry::radians(c.parameter);
    // The expected point is worked out from the arc's record and the expected parameter, not from
    // the given angle, so the point and the parameter are checked against the same place.
    const Point2 on{r[0] + r[2] * std::cos(a), r[1] + r[2] * std::sin(a)};
    Id point = 0;
    std::int32_t segment = 0;
    double position = 0;
    ASSERT_EQ(gdoic2(mh, c.arc, c.given, point, segment, position, err), 0) << c.name << " " << err;
    EXPECT_EQ(segment, 1) << c.name;
    EXPECT_NEAR(position, c.parameter, kEps) << c.name;
    expectAt(at(point), on, c.name);
    Id made = 0;
    double parameter = 0;
    ASSERT_EQ(gdoic1(mh, c.arc, 1, c.given, 1, made, parameter, err), 0) << c.name << " " << err;
    EXPECT_NEAR(parameter, c.parameter, kEps) << c.name;
    expectAt(at(made), on, c.name);
    std::array<double, 3> d{};
    std::int32_t word = 0;
    ASSERT_EQ(gseimp(mh, c.arc, 1, c.given, 1, word, d.data(), err), 0) << c.name << " " << err;
    // The unit tangent in the direction of growing angle, third component 0. gseimp must bring the
    // angle onto the arc's turn in the same way as gdoic1 and gdoic2.
    expectValues({d.begin(), d.end()}, {-std::sin(a), std::cos(a), 0}, c.name);
  }
  // All of these fall in the gap between 180 and 360 once whole turns are taken off: -10 is 350,
  // 560 is 200, and 270 lies midway between the two ends.
  for (const double off : {200.0, -10.0, 560.0, 270.0}) {
    Id point = -1;
    std::int32_t segment = -1;
    double position = -1;
    err = 0;
    EXPECT_EQ(gdoic2(mh, half, off, point, segment, position, err), 1) << off;
    EXPECT_EQ(err, code::kPositionOutside) << off;
  }
}

// A point just before an arc's start, across 0 / 360, has its foot at the start.
TEST_F(ViewGeometry, APointJustBeforeAnArcsStartAcrossZeroHasItsFootAtTheStart) {
  const double t1 = m.tolerances[0];
  const Id quarter = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 90);
  const Id fromTen = fx::addViewArc(m, v.top, {50, 30}, 10, 10, 100);
  const double ten = geometry::radians(10);
  const Point2 atTen{50 + 10 * std::cos(ten), 30 + 10 * std::sin(ten)};
  struct Case {
    const char* name;
    Id arc;
    Point2 from;
    std::int32_t count;
    Point2 foot;
  };
  // The point is 30 from the centre and the radius is 10, so a drop of 1.5 * t1 is 0.5 * t1 at the
  // circle, and the foot is put onto the start (60, 30). A drop of 9 * t1 is 3 * t1 at the circle
  // and gives none. The point at y = 29.5 is seen at about 359 degrees, some 11 degrees before an
  // arc that starts at 10.
  const Case cases[] = {
      {"below 0, within t1", quarter, {80, 30 - 1.5 * t1}, 1, {60, 30}},
      {"below 0, beyond t1", quarter, {80, 30 - 9 * t1}, 0, {}},
      {"at 359 degrees of an arc from 10: off", fromTen, {80, 29.5}, 0, {}},
      {"at its start", fromTen, {50 + 30 * std::cos(ten), 30 + 30 * std::sin(ten)}, 1, atTen},
  };
  for (const Case& c : cases) {
    const Feet f = feet(gdopoc, viewPoint(c.from), c.arc, 1);
    ASSERT_EQ(f.status, 0) << c.name << " code " << f.code;
    EXPECT_EQ(f.count, c.count) << c.name;
    if (c.count == 1) expectAt(at(f.results[0]), c.foot, c.name);
  }
}

// --- gslimp, gseimp, t3gxcpt and gsoioo on view elements ----------------------------------------

TEST_F(ViewGeometry, GslimpGivesTheEndsOfAViewCurveAndNoneOfAFullCircle) {
  const Id arc = fx::addViewArc(m, v.top, {50, 30}, 10, 90, 270);
  struct Case {
    const char* name;
    Id curve;
    bool ends;
    std::array<std::int32_t, 2> segments;
    std::array<double, 2> positions;
    std::array<Point2, 2> points;
  };
  // Length of the polyline's second segment, from (50, -30) to (70, -10): the root of 20 * 20 + 20
  // * 20, about 28.28. Positions on a polyline are lengths from the start of their own segment, so
  // its end is segment 2 at this position.
  const double second = std::sqrt(800.0);
  const Case cases[] = {
      {"line", v.rightLine, true, {1, 1}, {0, 40}, {{{100, 0}, {100, 40}}}},
      {"centre line", v.centreLine, true, {1, 1}, {-5, 45}, {{{50, -5}, {50, 45}}}},
      {"polyline", v.polyline, true, {1, 2}, {0, second}, {{{30, -10}, {70, -10}}}},
      {"arc", arc, true, {1, 1}, {90, 270}, {{{50, 40}, {50, 20}}}},
      {"full circle", v.circle, false, {0, 0}, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    // The 7s show that all outputs are written, for the full circle too, where the ids, segments
    // and positions are 0.
    std::array<std::int32_t, 2> segments{7, 7}, ends{7, 7}, flags{7, 7};
    std::array<double, 2> positions{7, 7};
    ASSERT_EQ(
        gslimp(mh, c.curve, 1, segments.data(), positions.data(), ends.data(), flags.data(), err),
        0)
        << c.name << " code " << err;
    EXPECT_EQ(segments, c.segments) << c.name;
    // A flag of 1 says that there is no end on that side. A full circle has none, yet the call
    // succeeds, so a caller has to look at the flags and not at the status alone.
    EXPECT_EQ(flags,
              (c.ends ? std::array<std::int32_t, 2>{0, 0} : std::array<std::int32_t, 2>{1, 1}))
        << c.name;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(positions[i], c.positions[i], kEps) << c.name;
      if (!c.ends) {
        EXPECT_EQ(ends[i], 0) << c.name;
        continue;
      }
      expectAt(at(ends[i]), c.points[i], c.name);
      EXPECT_EQ(vt::viewOf(m, ends[i]), vt::viewOf(m, c.curve)) << c.name;
    }
  }
}

TEST_F(ViewGeometry, GseimpGivesTheTangentOfAViewCurveAtALocatedPoint) {
  struct Case {
    const char* name;
    Id curve;
    std::int32_t segment;
    double at;
    std::array<double, 3> tangent;
  };
  // Both ends of a range belong to the curve, as position 100 on the top outline shows. At the
  // polyline's vertex the segment decides between the two tangents: position 0 of segment 2 gives
  // the direction of the second segment.
  const Case cases[] = {
      {"line, bottom to top", v.rightLine, 1, 20, {0, 1, 0}},
      {"line, left to right", v.topLine, 1, 100, {1, 0, 0}},
      {"polyline, first segment", v.polyline, 1, 5, {kHalfRoot2, -kHalfRoot2, 0}},
      {"polyline, second segment", v.polyline, 2, 0, {kHalfRoot2, kHalfRoot2, 0}},
      {"circle at 90 degrees", v.circle, 1, 90, {-1, 0, 0}},
      {"circle at 0 degrees", v.circle, 1, 0, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    std::array<double, 3> d{7, 7, 7};
    std::int32_t word = 7;
    ASSERT_EQ(gseimp(mh, c.curve, c.segment, c.at, 1, word, d.data(), err), 0)
        << c.name << " code " << err;
    EXPECT_EQ(word, 0) << c.name;
    expectValues({d.begin(), d.end()}, {c.tangent.begin(), c.tangent.end()}, c.name);
  }
  // The right outline's range ends at 40, the polyline has two segments and a line has one, so
  // each of these names a place that is not on its curve.
  for (const Case& c :
       {Case{"off the line", v.rightLine, 1, 41, {}}, Case{"a third segment", v.polyline, 3, 0, {}},
        Case{"a second segment of a line", v.rightLine, 2, 0, {}}}) {
    std::array<double, 3> d{7, 7, 7};
    std::int32_t word = 7;
    err = 0;
    EXPECT_EQ(gseimp(mh, c.curve, c.segment, c.at, 1, word, d.data(), err), 1) << c.name;
    EXPECT_EQ(err, code::kPositionOutside) << c.name;
    EXPECT_EQ(d, (std::array<double, 3>{0, 0, 0})) << c.name;
  }
}

TEST_F(ViewGeometry, T3gxcptGivesTheMiddleOfAViewCurveAndItsTangentThere) {
  const Id arc = fx::addViewArc(m, v.top, {50, 30}, 10, 0, 90);
  struct Case {
    const char* name;
    Id curve;
    std::array<double, 3> point, tangent;
  };
  // The middle is halfway along the curve. The polyline's two segments are equally long, so its
  // middle is the vertex, and the tangent there is that of the segment that ends in it. The full
  // circle from 0 to 360 has its middle at 180 degrees, (40, 30), where growing angle leads
  // downwards.
  const Case cases[] = {
      {"line", v.rightLine, {100, 20, 0}, {0, 1, 0}},
      {"centre line", v.centreLine, {50, 20, 0}, {0, 1, 0}},
      {"polyline: at its vertex, on the first segment",
       v.polyline,
       {50, -30, 0},
       {kHalfRoot2, -kHalfRoot2, 0}},
      {"full circle: 180 degrees", v.circle, {40, 30, 0}, {0, -1, 0}},
      {"arc", arc, {50 + 10 * kHalfRoot2, 30 + 10 * kHalfRoot2, 0}, {-kHalfRoot2, kHalfRoot2, 0}},
  };
  for (const Case& c : cases) {
    std::array<double, 3> p{}, d{};
    ASSERT_EQ(t3gxcpt(mh, c.curve, p.data(), d.data(), err), 0) << c.name << " code " << err;
    expectValues({p.begin(), p.end()}, {c.point.begin(), c.point.end()}, c.name);
    expectValues({d.begin(), d.end()}, {c.tangent.begin(), c.tangent.end()}, c.name);
  }
}

TEST_F(ViewGeometry, GsoiooMeasuresTwoViewPointsAndRefusesAViewPointWithAModelPoint) {
  // The differences are 3 and 4, so the distance is 5.
  const Id a = viewPoint({10, 10}), b = viewPoint({13, 14});
  double d = -1;
  ASSERT_EQ(gsoioo(mh, a, b, d, err), 0) << err;
  EXPECT_DOUBLE_EQ(d, 5.0);
  // Refused whichever argument is the model point, and also for a view element that is no point.
  // The distance is then set to 0.
  for (const auto& [first, second] :
       {std::pair{a, v.axisTop}, std::pair{v.axisTop, a}, std::pair{a, v.rightLine}}) {
    d = -1;
    err = 0;
    EXPECT_EQ(gsoioo(mh, first, second, d, err), 1);
    EXPECT_EQ(err, code::kNotAViewElement);
    EXPECT_EQ(d, 0.0);
  }
}

// --- The current plane, the "AW" test and the projection of a working plane -------------------

TEST_F(ViewGeometry, GircurGivesTheCurrentPlaneAsItsFourthOutput) {
  // Asks gircur for the current plane and checks the other outputs at each step, so a change of
  // plane or set that disturbs one of them is noticed where it happens.
  const auto current = [&] {
    std::int32_t ws = 7, w2 = 7, set = 7, plane = 7, w5 = 7, w6 = 7;
    EXPECT_EQ(gircur(mh, ws, w2, set, plane, w5, w6, err), 0);
    EXPECT_EQ(ws, 1);
    EXPECT_EQ(w2 + w5 + w6, 0);
    EXPECT_EQ(set, m.currentSet());
    return plane;
  };
  EXPECT_EQ(current(), 0);
  makeCurrent(v.frontPlane);
  EXPECT_EQ(current(), v.frontPlane);
  makeCurrent(v.topPlane);
  EXPECT_EQ(current(), v.topPlane);
  // Making another set current leaves the current plane as it was.
  ASSERT_TRUE(m.setCurrentSet(v.hole.part.set));
  EXPECT_EQ(current(), v.topPlane);
  // After the current plane is erased, gircur answers 0 and not the id of an element that is gone.
  ASSERT_TRUE(m.erase(v.topPlane));
  EXPECT_EQ(current(), 0);
  std::int32_t ws = 7, w2 = 7, set = 7, plane = 7, w5 = 7, w6 = 7;
  EXPECT_EQ(gircur(kNoModel, ws, w2, set, plane, w5, w6, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(ws + w2 + set + plane + w5 + w6, 0);
}

TEST_F(ViewGeometry, MntplAnswersTheAwTestAsTheFixtureSetsItAndAnyOtherNameFalse) {
  // The name is passed as exactly 8 characters, filled up with blanks.
  const auto ask = [](const char* name) { return mntpl(gdt::TextIn(name, 8)); };
  EXPECT_EQ(ask("AW      "), 0);
  fx::setAwTest(host, true);
  EXPECT_EQ(ask("AW      "), 1);
  EXPECT_EQ(ask("AX      "), 0);
  // The whole name has to agree; one that merely begins with AW is answered with 0, like an
  // unknown one.
  EXPECT_EQ(ask("AWAW    "), 0);
  EXPECT_EQ(ask("        "), 0);
  EXPECT_EQ(mntpl(gdt::TextIn{}), 0);
  fx::setAwTest(host, false);
  EXPECT_EQ(ask("AW      "), 0);
}

TEST_F(ViewGeometry, MatproGivesAWorkingPlanesUnitAxesAndOriginAndPrlnADirectionSeenInIt) {
  std::array<double, 12> front{}, top{};
  matpro(v.frontPlane, front.data());
  // The twelve values are four triples: first axis, second axis, normal, origin. The front plane
  // has U = (1, 0, 0), V = (0, 0, 1) and their cross product (0, -1, 0) as normal; the top plane
  // has its origin at z = 40.
  expectValues({front.begin(), front.end()}, {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0}, "front");
  matpro(v.topPlane, top.data());
  expectValues({top.begin(), top.end()}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 40}, "top");
  // The hole's axis as gt3xbm gives it (direction, then a point set to 0 by the caller).
  struct Case {
    const char* name;
    std::array<double, 10> geometry;
    // Refers to `front` or `top`, so matpro has to have filled them before prln reads them through
    // a case.
    const std::array<double, 12>& matrix;
    std::int32_t flag;
    std::array<double, 2> seen;
  };
  // prln takes the components of the direction along the plane's two axes and brings what is left
  // to unit length. In the front view (3, 7, 3) loses its 7 along the normal and leaves (3, 3),
  // which becomes (0.7071, 0.7071). When nothing is left, for a direction along the normal or of
  // length zero, the flag is 1 and the result (0, 0).
  const Case cases[] = {
      {"the hole's axis in the front view", {0, 0, 1}, front, 0, {0, 1}},
      {"the hole's axis in the top view: normal to it", {0, 0, 1}, top, 1, {0, 0}},
      {"the other way in the front view", {0, 0, -1}, front, 0, {0, -1}},
      {"aslant in the front view", {3, 7, 3}, front, 0, {kHalfRoot2, kHalfRoot2}},
      {"not of unit length", {0, 5, 0}, top, 0, {0, 1}},
      {"zero", {0, 0, 0}, top, 1, {0, 0}},
  };
  const std::array<double, 3> unread{0, 1, 0};
  for (const Case& c : cases) {
    std::array<double, 2> seen{7, 7};
    std::int32_t flag = 7;
    prln(c.geometry.data(), unread.data(), seen.data(), flag, c.matrix.data());
    EXPECT_EQ(flag, c.flag) << c.name;
    expectValues({seen.begin(), seen.end()}, {c.seen.begin(), c.seen.end()}, c.name);
  }
  std::array<double, 12> none{};
  none.fill(7);
  matpro(v.axisPoint, none.data());
  EXPECT_EQ(none, (std::array<double, 12>{})) << "no plane element: all 0";
  std::array<double, 2> seen{7, 7};
  std::int32_t flag = 7;
  // With the all-zero matrix of a failed matpro every direction projects to nothing, so prln
  // answers with flag 1 and a caller can tell even though matpro returns no status.
  prln(cases[0].geometry.data(), unread.data(), seen.data(), flag, none.data());
  EXPECT_EQ(flag, 1);
}

// --- Projection of model elements into the current view ------------------------------------------

TEST_F(ViewGeometry, GixprdProjectsAModelElementIntoTheViewWhoseWorkingPlaneIsCurrent) {
  // A circle in the plane x = 20 about (20, 30, 20): edge on in the front view, an arc from 90 to
  // 270 degrees of it as well.
  const gdt::CircleRecord side = [] {
    gdt::CircleRecord c;
    // Centre, the two axes of the circle's plane, its normal, the radius, and the start and end in
    // degrees. With the axes along y and z, angle 90 is the top of the circle, at z = 25.
    c.values = {20, 30, 20, 0, 1, 0, 0, 0, 1, 1, 0, 0, 5, 0, 360};
    return c;
  }();
  gdt::CircleRecord halfSide = side;
  // value() counts from 1, so 14 and 15 are the last two entries, the start and end angles.
  halfSide.value(14) = 90;
  halfSide.value(15) = 270;
  const Id sideCircle = host.geometry().addCircle(m, side, false).value;
  const Id sideArc = host.geometry().addCurve(m, halfSide, false).value;
  struct Case {
    const char* name;
    Id plane, element;
    std::int32_t type;
    std::vector<double> record;
  };
  // A circle whose plane holds the viewing direction is seen as a line as wide as the part of it
  // that is there. The arc from 90 to 270 goes from z = 25 through z = 20 to z = 15 and so covers
  // the same 15 to 25 as the full circle. A line along the viewing direction becomes a point.
  const Case cases[] = {
      {"the axis in the front view: the centre line's form",
       v.frontPlane,
       v.hole.axis,
       81,
       {-1, 0, -50, 0, 40}},
      {"the axis in the top view: seen end on", v.topPlane, v.hole.axis, 80, {50, 30}},
      {"the top circle in the front view: edge on",
       v.frontPlane,
       v.hole.topCircle,
       81,
       {0, 1, 40, 40, 60}},
      {"the top circle in the top view: face on",
       v.topPlane,
       v.hole.topCircle,
       89,
       {50, 30, 10, 0, 360}},
      {"the half arc in the top view", v.topPlane, v.hole.halfArc, 89, {50, 30, 10, 0, 180}},
      {"a circle across x in the front view: edge on",
       v.frontPlane,
       sideCircle,
       81,
       {-1, 0, -20, 15, 25}},
      {"its arc from 90 to 270 degrees", v.frontPlane, sideArc, 81, {-1, 0, -20, 15, 25}},
      {"the axis's top end", v.frontPlane, v.axisTop, 80, {50, 40}},
  };
  for (const Case& c : cases) {
    // Set for each case, because gixprd takes no view as argument: it projects into the view of
    // whichever plane is current.
    makeCurrent(c.plane);
    Id projected = -1;
    std::int32_t work = 7;
    ASSERT_EQ(gixprd(mh, c.element, projected, work, err), 0) << c.name << " code " << err;
    EXPECT_EQ(work, 0) << c.name;
    EXPECT_EQ(typeOf(projected), c.type) << c.name;
    EXPECT_FALSE(temporary(projected)) << c.name;
    EXPECT_EQ(vt::viewOf(m, projected), c.plane == v.frontPlane ? v.front : v.top) << c.name;
    expectValues(record(projected), c.record, c.name);
  }
}

TEST_F(ViewGeometry, GixprdMakesATemporaryViewElementAfterGictemAndFollowsACircleFacingAway) {
  makeCurrent(v.frontPlane);
  ASSERT_EQ(gictem(err), 0);
  Id projected = 0;
  std::int32_t work = 0;
  ASSERT_EQ(gixprd(mh, v.hole.axis, projected, work, err), 0) << err;
  EXPECT_TRUE(temporary(projected));
  // Seen from below (a view along +z: U = x, V = -y) the half arc from 0 to 180 degrees runs the
  // other way round: from 180 to 360.
  const std::int32_t below = fx::addView(host, {0, 1, 0, 0, 0, -1, 0, 0, 0});
  ASSERT_NE(below, 0);
  makeCurrent(model::viewOf(m, below)->plane);
  ASSERT_EQ(gixprd(mh, v.hole.halfArc, projected, work, err), 0) << err;
  EXPECT_FALSE(temporary(projected));
  expectValues(record(projected), {50, -30, 10, 180, 360}, "seen from below");
  std::array<double, 3> p{}, d{};
  ASSERT_EQ(t3gxcpt(mh, projected, p.data(), d.data(), err), 0);
  expectValues({p.begin(), p.end()}, {50, -40, 0}, "its middle, (50, 40) of the model seen");
}

TEST_F(ViewGeometry, GixprdRefusesWithoutACurrentViewAnAslantCircleAndAnElementItDoesNotProject) {
  const std::int32_t aslant =
      fx::addView(host, {0, 1, 0, 0, 0, kHalfRoot2, 0, 0, kHalfRoot2});  // U = x, V = (0, 1, 1)
  ASSERT_NE(aslant, 0);
  // This view exists only so that its working plane can be erased below, which leaves the
  // fixture's own views whole.
  const std::int32_t spare = fx::addView(host, fx::kPlainViewFrame);
  const Id gone = model::viewOf(m, spare)->plane;
  // Built from the same frame as the spare view but added straight to the geometry, so it is a
  // proper plane element that no view has as its working plane.
  const Id plainPlane = host.geometry()
                            .addPlane(m, gdt::ViewAxisFrame{fx::kPlainViewFrame}, false)
                            .value;  // a plane of no view
  ASSERT_TRUE(m.erase(gone));
  struct Case {
    const char* name;
    Id plane, element;
    std::int32_t code;
  };
  // The aslant view's V leans 45 degrees between y and z, so the top circle is neither face on nor
  // edge on and would be an ellipse, which is refused with its own code. The first three cases
  // differ in what is current but share one code.
  const Case cases[] = {
      {"no plane current", 0, v.hole.axis, code::kNoCurrentView},
      {"a plane of no view current", plainPlane, v.hole.axis, code::kNoCurrentView},
      {"an erased working plane current", gone, v.hole.axis, code::kNoCurrentView},
      {"a circle seen aslant", model::viewOf(m, aslant)->plane, v.hole.topCircle,
       code::kEllipseInView},
      {"a face", v.frontPlane, v.hole.top, code::kNotProjected},
      {"a view element", v.frontPlane, v.rightLine, code::kNotProjected},
      {"element 0", v.frontPlane, 0, code::kNoElement},
      {"an erased element", v.frontPlane, erasedElement(), code::kNoElement},
  };
  for (const Case& c : cases) {
    // Written straight into the drafting data and not through gicbpl, so the outcome does not
    // depend on whether gicbpl accepts 0, an erased plane or a plane of no view.
    m.draftingObjects().currentPlane = c.plane;
    const Id last = m.lastId();
    Id projected = -1;
    std::int32_t work = 7;
    err = 0;
    EXPECT_EQ(gixprd(mh, c.element, projected, work, err), 1) << c.name;
    EXPECT_EQ(err, c.code) << c.name;
    EXPECT_EQ(projected, 0) << c.name;
    EXPECT_EQ(m.lastId(), last) << c.name << ": nothing made";
  }
}

// --- View points and lines made -----------------------------------------------------------------

TEST_F(ViewGeometry, GidptAndGidlnMakeViewElementsInTheCurrentViewOrInNone) {
  // No plane is current yet. The point is made all the same and belongs to no view.
  const Id loose = viewPoint({1, 2});
  EXPECT_EQ(vt::viewOf(m, loose), 0);
  makeCurrent(v.topPlane);
  ASSERT_EQ(gictem(err), 0);
  const Id p = viewPoint({3, 4});
  EXPECT_EQ(vt::viewOf(m, p), v.top);
  EXPECT_TRUE(temporary(p));
  expectAt(at(p), {3, 4}, "point");
  // Only the normal is scaled: (0, 2) becomes (0, 1) while the offset stays 30 and is not halved.
  // The offset is thus a distance in the view, whatever the length of the normal passed in.
  const std::array<double, 5> line{0, 2, 30, 35, 65};  // its normal made unit
  Id l = 0;
  ASSERT_EQ(gidln(mh, line.data(), l, err), 0) << err;
  EXPECT_FALSE(temporary(l));
  EXPECT_EQ(vt::viewOf(m, l), v.top);
  expectValues(record(l), {0, 1, 30, 35, 65}, "line");
}

TEST_F(ViewGeometry, GidptAndGidlnRefuseValuesThatMakeNoViewElement) {
  struct Case {
    const char* name;
    std::array<double, 5> line;
    std::int32_t code;
  };
  // A zero normal has no direction to bring to unit length and gets a code of its own; the other
  // refused values share kBadArgument.
  const Case cases[] = {
      {"a zero normal", {0, 0, 1, 0, 1}, code::kZeroVector},
      {"a range ending before its start", {0, 1, 1, 2, 1}, code::kBadArgument},
      {"not a number", {0, 1, kNaN, 0, 1}, code::kBadArgument},
      {"infinite", {0, 1, 0, 0, std::numeric_limits<double>::infinity()}, code::kBadArgument},
  };
  const Id last = m.lastId();
  for (const Case& c : cases) {
    Id l = -1;
    err = 0;
    EXPECT_EQ(gidln(mh, c.line.data(), l, err), 1) << c.name;
    EXPECT_EQ(err, c.code) << c.name;
    EXPECT_EQ(l, 0) << c.name;
  }
  Id e = -1;
  EXPECT_EQ(gidln(mh, nullptr, e, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  const std::array<double, 2> nan{kNaN, 0};
  EXPECT_EQ(gidpt(mh, nan.data(), e, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(gidpt(mh, nullptr, e, err), 1);
  // The coordinate is not a number here either, yet the code is kBadModel: the model is checked
  // before the coordinates.
  EXPECT_EQ(gidpt(kNoModel, nan.data(), e, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(m.lastId(), last);
}

// --- Arguments refused --------------------------------------------------------------------------

TEST_F(ViewGeometry, EveryFootAndParameterServiceRefusesAnElementItDoesNotTake) {
  const Id p = viewPoint({130, 20});
  const Id gone = erasedElement();
  struct Case {
    const char* name;
    Id point, element;
    std::int32_t code;
  };
  // For gdopok on polylines; the element cases of gdopoc and gdopol are the same with their type.
  const Case cases[] = {
      {"point 0", 0, v.polyline, code::kNoElement},
      {"an unknown point", 99999, v.polyline, code::kNoElement},
      {"an erased point", gone, v.polyline, code::kNoElement},
      {"a model point", v.axisTop, v.polyline, code::kNotAViewElement},
      {"a view line for the point", v.rightLine, v.polyline, code::kNotAViewElement},
      {"element 0", p, 0, code::kNoElement},
      {"an erased element", p, gone, code::kNoElement},
      {"a model line", p, v.hole.axis, code::kNotAViewElement},
      {"a hatch", p, v.hatch, code::kNotAViewElement},
      {"a view point", p, v.axisPoint, code::kNotAViewElement},
  };
  // Taken after the view point and the erased element were made, so any difference at the end
  // comes from the refused calls.
  const auto before = fx::snapshot(m);
  for (const Case& c : cases) {
    Feet f = feet(gdopok, c.point, c.element, 1);
    EXPECT_EQ(f.status, 1) << c.name;
    EXPECT_EQ(f.code, c.code) << c.name;
    EXPECT_EQ(f.count, 0) << c.name;
    EXPECT_EQ(f.results, (std::array<Id, 2>{0, 0})) << c.name;
  }
  // Each service's own type: a polyline is refused by the arc and the line services, and so on.
  struct Typed {
    const char* name;
    FeetService service;
    Id wrong;
  };
  for (const Typed& t :
       {Typed{"gdopok, an arc", gdopok, v.circle}, Typed{"gdopok, a line", gdopok, v.rightLine},
        Typed{"gdopoc, a polyline", gdopoc, v.polyline},
        Typed{"gdopoc, a line", gdopoc, v.rightLine}}) {
    const Feet f = feet(t.service, p, t.wrong, 1);
    EXPECT_EQ(f.code, code::kNotAViewElement) << t.name;
  }
  EXPECT_EQ(lineFoot(p, v.circle).code, code::kNotAViewElement);
  EXPECT_EQ(lineFoot(p, v.polyline).code, code::kNotAViewElement);
  EXPECT_EQ(lineFoot(v.axisTop, v.rightLine).code, code::kNotAViewElement);
  // Only 1 or 2 feet may be asked for, in keeping with the two places of the results array.
  for (const std::int32_t wanted : {0, 3, -1})
    EXPECT_EQ(feet(gdopok, p, v.polyline, wanted).code, code::kBadArgument) << wanted;
  std::int32_t count = 1;
  EXPECT_EQ(gdopok(mh, p, v.polyline, count, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // The results pointer is null as well, yet the code names the model, which shows the order of
  // the checks.
  EXPECT_EQ(gdopol(kNoModel, p, v.rightLine, nullptr, err), 1);
  EXPECT_EQ(err, code::kBadModel);
  Id middle = -1;
  count = 1;
  EXPECT_EQ(gdoooo(mh, p, v.axisTop, 0, count, middle, err), 1);
  EXPECT_EQ(err, code::kNotAViewElement);
  // Both points are view points this time, so it is the count of 0 that is refused.
  count = 0;
  EXPECT_EQ(gdoooo(mh, p, v.axisPoint, 0, count, middle, err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(middle, 0);
  Id made = -1;
  double parameter = -1;
  EXPECT_EQ(gdoic1(mh, v.rightLine, 1, 0, 1, made, parameter, err), 1);
  EXPECT_EQ(err, code::kNotAViewElement);
  std::int32_t segment = -1;
  double position = -1;
  // A circle of the model, not of a view: being a circle is not enough for gdoic2.
  EXPECT_EQ(gdoic2(mh, v.hole.topCircle, 0, made, segment, position, err), 1);
  EXPECT_EQ(err, code::kNotAViewElement);
  EXPECT_EQ(gdoic2(mh, gone, 0, made, segment, position, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "") << "nothing made or changed";
}

TEST_F(ViewGeometry, GslimpGseimpAndT3gxcptRefuseAViewElementThatIsNoCurve) {
  for (const Id e : {v.axisPoint, v.hatch}) {
    std::array<std::int32_t, 2> segments{}, ends{}, flags{};
    std::array<double, 2> positions{};
    err = 0;
    EXPECT_EQ(gslimp(mh, e, 1, segments.data(), positions.data(), ends.data(), flags.data(), err),
              1);
    EXPECT_EQ(err, code::kNotAViewElement);
    EXPECT_EQ(ends, (std::array<std::int32_t, 2>{0, 0}));
    std::array<double, 3> d{7, 7, 7}, p{7, 7, 7};
    std::int32_t word = 7;
    err = 0;
    EXPECT_EQ(gseimp(mh, e, 1, 0, 1, word, d.data(), err), 1);
    EXPECT_EQ(err, code::kNotAViewElement);
    err = 0;
    EXPECT_EQ(t3gxcpt(mh, e, p.data(), d.data(), err), 1);
    EXPECT_EQ(err, code::kNotAViewElement);
    EXPECT_EQ(p, (std::array<double, 3>{0, 0, 0}));
  }
  // A view line is a curve gslimp takes, so the refusal below comes from the third argument being
  // 2.
  std::array<std::int32_t, 2> segments{}, ends{}, flags{};
  std::array<double, 2> positions{};
  EXPECT_EQ(
      gslimp(mh, v.rightLine, 2, segments.data(), positions.data(), ends.data(), flags.data(), err),
      1);
  EXPECT_EQ(err, code::kBadArgument);
  EXPECT_EQ(ends, (std::array<std::int32_t, 2>{0, 0}));
}

// A plain TEST without the fixture: the registry is asked by name and needs no model or views.
TEST(ViewGeometryRegistry, EveryServiceIsLive) {
  for (const char* name : {"yuttab", "gircur", "mntpl", "matpro", "prln", "gixprd", "gidpt",
                           "gidln", "gdopok", "gdopoc", "gdopol", "gdoooo", "gdoic1", "gdoic2"})
    EXPECT_TRUE(provides(name)) << name;
}

// A pending gictem is for one creation call: one refused, or one that makes nothing, uses it up.
TEST_F(ViewGeometry, ACallThatMakesNothingUsesUpThePendingFlag) {
  const Id p = viewPoint({130, 60});
  Id out = 0;
  std::int32_t count = 1, segment = 0, work = 0;
  double parameter = 0;
  std::array<Id, 2> results{};
  std::array<std::int32_t, 2> segments{}, flags{};
  std::array<double, 2> positions{};
  const std::array<double, 5> zero{0, 0, 0, 0, 1};
  struct Case {
    const char* name;
    std::function<int()> call;
    // Most of the calls are refused and return 1. Those that succeed but make nothing state 0,
    // because they must use up the flag as well.
    int status = 1;
  };
  const Case cases[] = {
      {"gidpt of no coordinates", [&] { return gidpt(mh, nullptr, out, err); }},
      {"gidln of a zero normal", [&] { return gidln(mh, zero.data(), out, err); }},
      {"gixprd without a current view", [&] { return gixprd(mh, v.hole.axis, out, work, err); }},
      {"gdopol off the segment", [&] { return gdopol(mh, p, v.rightLine, results.data(), err); }},
      {"gdopoc of a point at the centre",
       [&] {
         // This point uses up the gictem set by the loop, so the lambda sets the flag again right
         // before the service it is about. The gdopok case does the same.
         const Id centre = viewPoint({50, 30});
         EXPECT_EQ(gictem(err), 0);
         // The assignment gives back `count` itself, so the service receives a reference to a
         // variable freshly set to 1, whatever an earlier case left in it.
         return gdopoc(mh, centre, v.circle, count = 1, results.data(), err);
       },
       0},
      {"gdopok of more feet than asked",
       [&] {
         const Id above = viewPoint({50, -10});
         EXPECT_EQ(gictem(err), 0);
         return gdopok(mh, above, v.polyline, count = 1, results.data(), err);
       },
       0},
      {"gdoooo of one point twice", [&] { return gdoooo(mh, p, p, 0, count = 1, out, err); }, 0},
      {"gdoic1 of a line", [&] { return gdoic1(mh, v.rightLine, 1, 0, 1, out, parameter, err); }},
      {"gdoic2 of no angle",
       [&] { return gdoic2(mh, v.circle, kNaN, out, segment, parameter, err); }},
      {"gslimp of a full circle",
       [&] {
         return gslimp(mh, v.circle, 1, segments.data(), positions.data(), results.data(),
                       flags.data(), err);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(gictem(err), 0);
    EXPECT_EQ(c.call(), c.status);
    // The probe: a point made now would be temporary if the call before it had left the flag
    // pending.
    EXPECT_FALSE(temporary(viewPoint({1, 2})));
  }
}

// Each service reads its inputs before it writes an output, so that a caller may pass one
// variable for both.
TEST_F(ViewGeometry, InputsAreReadBeforeTheOutputsThatShareThem) {
  // Handle and first position share one variable here. If yuttab cleared its outputs before
  // reading the handle, it would look up table 0 and refuse.
  std::int32_t shared = v.topTable, work = 0, count = 0;
  ASSERT_EQ(yuttab(shared, work, shared, count, err), 0);
  EXPECT_EQ(shared, 1 + static_cast<std::int32_t>(v.frontRows.size()));
  // The model number is passed in a copy, since gircur writes the current workspace over it; `mh`
  // is needed by the calls that follow.
  std::int32_t model = mh, w2 = 0, set = 0, plane = 0, w5 = 0, w6 = 0;
  makeCurrent(v.frontPlane);
  ASSERT_EQ(gircur(model, model, w2, set, plane, w5, w6, err), 0);
  EXPECT_EQ(plane, v.frontPlane);
  Id element = v.hole.axis;
  ASSERT_EQ(gixprd(mh, element, element, work, err), 0) << err;
  EXPECT_EQ(typeOf(element), 81);
  const Id a = viewPoint({0, 0});
  // The middle overwrites the id of the second point, so that point has to be read first: (0, 0)
  // and (10, 0) give (5, 0).
  Id point = viewPoint({10, 0});
  count = 1;
  ASSERT_EQ(gdoooo(mh, a, point, 0, count, point, err), 0) << err;
  expectAt(at(point), {5, 0}, "middle");
  // A copy, so that the fixture's own id of the circle is not overwritten by the new point.
  Id arc = v.circle;
  double parameter = 0;
  std::int32_t segment = 0;
  ASSERT_EQ(gdoic2(mh, arc, 90, arc, segment, parameter, err), 0) << err;
  expectAt(at(arc), {50, 40}, "at 90 degrees");
  // prln's view direction over the geometry it reads, and over the matrix.
  std::array<double, 12> front{};
  matpro(v.frontPlane, front.data());
  std::array<double, 3> aslant{3, 7, 3};
  std::int32_t flag = 7;
  // The two results go over the first two of the three values read, so both sums must be finished
  // before either is stored. The null second argument shows that prln does not read it.
  prln(aslant.data(), nullptr, aslant.data(), flag, front.data());
  EXPECT_EQ(flag, 0);
  expectValues({aslant[0], aslant[1]}, {kHalfRoot2, kHalfRoot2}, "prln over its geometry");
  const std::array<double, 3> along{1, 0, 0};
  flag = 7;
  prln(along.data(), nullptr, front.data(), flag, front.data());
  EXPECT_EQ(flag, 0);
  expectValues({front[0], front[1]}, {1, 0}, "prln over its matrix");
}

}  // namespace
}  // namespace minihost::svc
