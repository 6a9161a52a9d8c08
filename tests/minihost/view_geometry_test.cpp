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
#include <limits>
#include <string>
#include <vector>

#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/model/view_elements.hpp"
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

constexpr double kEps = 1e-9;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kHalfRoot2 = std::sqrt(0.5);

void expectValues(const std::vector<double>& got, const std::vector<double>& want,
                  const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], kEps) << what << " value " << i + 1;
}

// The two views of the hole part (addHoleViews).
class ViewGeometry : public ::testing::Test, public HostFixture {
 protected:
  fx::HoleViews v = fx::addHoleViews(host);

  // What girmat gives of `e`.
  std::vector<double> record(Id e) {
    std::array<double, 15> data{};
    std::int32_t count = -1;
    EXPECT_EQ(girmat(mh, e, count, data.data(), err), 0) << "element " << e << " code " << err;
    return {data.begin(), data.begin() + std::max(count, 0)};
  }
  // The coordinates of view point `e`.
  Point2 at(Id e) {
    const std::vector<double> r = record(e);
    EXPECT_EQ(r.size(), 2u) << "element " << e;
    return r.size() == 2 ? Point2{r[0], r[1]} : Point2{kNaN, kNaN};
  }
  std::int32_t typeOf(Id e) {
    std::int32_t type = 0, subtype = 0, temporary = 0;
    EXPECT_EQ(girtps(mh, e, type, subtype, temporary, err), 0);
    return type;
  }
  bool temporary(Id e) {
    std::int32_t type = 0, subtype = 0, flag = -1;
    EXPECT_EQ(girtps(mh, e, type, subtype, flag, err), 0);
    return flag == 1;
  }
  Id viewPoint(Point2 p) {
    Id e = 0;
    EXPECT_EQ(gidpt(mh, p.data(), e, err), 0) << err;
    return e;
  }
  void makeCurrent(Id plane) { ASSERT_EQ(gicbpl(mh, plane, err), 0) << err; }
};

// --- View elements and view tables ---------------------------------------------------------------

TEST_F(ViewGeometry, GirtpsAndGirmatGiveEachViewElementItsTypeAndItsRecordInViewCoordinates) {
  struct Case {
    const char* name;
    Id element;
    std::int32_t type;
    std::vector<double> record;
  };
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
    std::int32_t type = 0, subtype = -1, flag = -1;
    ASSERT_EQ(girtps(mh, c.element, type, subtype, flag, err), 0) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(subtype, 0) << c.name;
    EXPECT_EQ(flag, 0) << c.name;
    expectValues(record(c.element), c.record, c.name);
  }
}

TEST_F(ViewGeometry, EachViewElementStandsInItsView) {
  for (const fx::ViewRow& r : v.frontRows) EXPECT_EQ(vt::viewOf(m, r.viewElement), v.front);
  for (const fx::ViewRow& r : v.topRows) EXPECT_EQ(vt::viewOf(m, r.viewElement), v.top);
  EXPECT_EQ(vt::viewOf(m, v.polyline), v.front);
  EXPECT_EQ(vt::viewOf(m, v.hole.axis), 0);  // a model element
}

TEST_F(ViewGeometry, YuttabGivesEachTablesFirstRowPositionAndCountAndTheRowsStandInDynar) {
  struct Case {
    const char* name;
    std::int32_t table;
    std::int32_t first;
    const std::vector<fx::ViewRow>& rows;
  };
  const std::int32_t frontCount = static_cast<std::int32_t>(v.frontRows.size());
  for (const Case& c :
       {Case{"front view", v.frontTable, 1, v.frontRows},
        Case{"top view, after the front view's rows", v.topTable, 1 + frontCount, v.topRows}}) {
    std::int32_t work = 7, first = 0, count = 0;
    ASSERT_EQ(yuttab(c.table, work, first, count, err), 0) << c.name;
    EXPECT_EQ(work, 0) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    ASSERT_EQ(count, static_cast<std::int32_t>(c.rows.size())) << c.name;
    for (std::int32_t i = 1; i <= count; ++i) {
      // Row i: the words 2(b + i) - 1 and 2(b + i), counted from 1.
      std::int32_t a = 0, b = 0;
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
  EXPECT_EQ(first, 1 + static_cast<std::int32_t>(v.frontRows.size() + v.topRows.size()));
  EXPECT_EQ(count, 0);
  const std::size_t left = CommonAreas::kViewTableRows - v.frontRows.size() - v.topRows.size();
  const std::vector<fx::ViewRow> tooMany(left + 1, fx::ViewRow{v.axisPoint, v.axisTop});
  EXPECT_EQ(fx::addViewTable(host, tooMany), 0);
  const std::vector<fx::ViewRow> filling(left, fx::ViewRow{v.axisPoint, v.axisTop});
  const std::int32_t last = fx::addViewTable(host, filling);
  ASSERT_NE(last, 0);
  ASSERT_EQ(yuttab(last, work, first, count, err), 0);
  // Its last row ends at the last byte of `dynar`.
  EXPECT_EQ(8u * static_cast<std::size_t>(first + count), sizeof host.areas().dynar);
}

TEST_F(ViewGeometry, YuttabRefusesAHandleThatNamesNoTable) {
  for (const std::int32_t table : {0, -1, v.topTable + 1, v.hole.axis}) {
    std::int32_t work = 7, first = 7, count = 7;
    err = 0;
    EXPECT_EQ(yuttab(table, work, first, count, err), 1) << table;
    EXPECT_EQ(err, code::kNoViewTable) << table;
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
  const auto frame = [&](Id satellite) { return m.find(satellite)->application()->number; };
  EXPECT_TRUE(
      m.linksOfClass(v.hole.part.ttrs, gdt::rel::ownerToDrafting(frame(v.hole.position))).size() ==
      1);
  EXPECT_TRUE(
      m.linksOfClass(v.hole.part.holeOwner, gdt::rel::ownerToDrafting(frame(v.hole.size))).size() ==
      1);
}

}  // namespace
}  // namespace minihost::svc
