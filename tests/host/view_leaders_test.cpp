// The leader to view geometry (T3GWLDG), called by name: a leader of a type-98 annotation of a
// tolerance in a drafting view to the attach point nearest its anchor on the view elements that
// show the selected model element, filtered as the view table pairs them, with a knee where the
// tolerance has several leaders, the host's refusals retried; or the leader builder's leader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gdt/classification.hpp"
#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/view_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
using minihost::model::LeaderState;
using minihost::model::Point2;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kNotCreated = 18185;
constexpr std::int32_t kInternal = 18100;

// The hole part's two views (addHoleViews): the front one current. The front annotation (the
// position tolerance's, kind 9, frame kind 1) starts its leaders at its anchor 1, c1 (110, 50).
class ViewLeaders : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    v = fx::addHoleViews(host());
    ASSERT_NE(v.frontTable, 0);
    ASSERT_NE(v.topTable, 0);
    makeCurrent(v.frontPlane);
  }

  minihost::model::Model& m() { return host().model(); }
  void makeCurrent(Id plane) { m().draftingObjects().currentPlane = plane; }
  Id currentPlane() { return m().draftingObjects().currentPlane; }

  // T3GWLDG on `annotation` of `satellite` with the selection `selected` (a stack the test makes
  // before the call and frees after), through view table `table`.
  int call(Id annotation, Id satellite, const std::vector<Id>& selected, std::int32_t table,
           std::int32_t& e) {
    std::int32_t stack = stackOf(host(), selected);
    const int status = module().call<exp::T3GWLDG>(kModel, annotation, satellite, stack, table, e);
    selection = stackIds(host(), stack);
    host().freeStack(stack);
    return status;
  }
  // In the front view, of the position tolerance.
  int front(const std::vector<Id>& selected) {
    return call(v.frontAnnotation, v.hole.position, selected, v.frontTable, err);
  }
  // In the top view, of the size tolerance (whose annotation has two leaders already).
  int top(const std::vector<Id>& selected) {
    return call(v.topAnnotation, v.hole.size, selected, v.topTable, err);
  }

  std::span<const LeaderState> leaders(Id a) { return fx::leadersOf(m(), a); }
  // The front annotation without leaders again: the tolerance's only leader is the next one.
  void clearLeaders() { minihost::model::annotationFor(m(), v.frontAnnotation)->leaders.clear(); }
  // The points of the last leader of `a`.
  std::vector<Point2> lastLeader(Id a) {
    return fx::leaderPoints(m(), a, static_cast<std::int32_t>(leaders(a).size()));
  }

  fx::HoleViews v;
  std::vector<Id> selection;  // the caller's stack after the call
  std::int32_t err = -1;
};

void expectPoints(const std::vector<Point2>& got, const std::vector<Point2>& want,
                  const std::string& what = "") {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 1e-9) << what << ": point " << i + 1 << " x";
    EXPECT_NEAR(got[i][1], want[i][1], 1e-9) << what << ": point " << i + 1 << " y";
  }
}

// A view table of `rows` made for a test.
std::int32_t tableOf(minihost::Host& host, const std::vector<fx::ViewRow>& rows) {
  return fx::addViewTable(host, rows);
}

// The candidates the view table gives, seen at the end of the leader: the rows of the selection
// (a hatch never), less the view elements of an element that is no plane which the table shows
// another model element with; for an axis, failing those, the view lines along it (read in their
// normal form: the direction of a line is (b, -a)); failing those, every row of the selection.
TEST_F(ViewLeaders, TheViewTableGivesTheCandidates) {
  struct Case {
    const char* what;
    Id selected;
    std::vector<fx::ViewRow> rows;  // none: the front view's table
    Point2 end;
  };
  const Case cases[] = {
      {"a plane keeps the view line it shares, nearer than the one it alone shows",
       v.hole.top,
       {{v.topLine, v.hole.top}, {v.topLine, v.hole.axis}, {v.leftLine, v.hole.top}},
       {100, 40}},
      {"the axis leaves out the line it shares, and keeps its own",
       v.hole.axis,
       {{v.topLine, v.hole.top}, {v.topLine, v.hole.axis}, {v.leftLine, v.hole.axis}},
       {0, 40}},
      {"a hatch is no candidate",
       v.hole.top,
       {{v.hatch, v.hole.top}, {v.leftLine, v.hole.top}},
       {0, 40}},
      {"the axis's centre line, not the end lines across it", v.hole.axis, {}, {50, 45}},
      {"the hole's silhouettes, not the centre line it shares", v.hole.part.holeFace, {}, {60, 40}},
      {"a circle sharing every line: all its rows", v.hole.topCircle, {}, {60, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t table = c.rows.empty() ? v.frontTable : tableOf(host(), c.rows);
    clearLeaders();
    markLedger();
    ASSERT_EQ(call(v.frontAnnotation, v.hole.position, {c.selected}, table, err), 0) << err;
    EXPECT_EQ(err, 0);
    ASSERT_EQ(leaders(v.frontAnnotation).size(), 1u);
    expectPoints(lastLeader(v.frontAnnotation), {{110, 50}, c.end});
    expectBalanced();
  }
}

// A cone whose every view line is shared: its silhouettes, at the cone's half-angle to its axis
// within 0.01, not its axis's line nor a line across it (whose end (70, 30) lies nearest). The
// nearer silhouette runs against the axis (at pi less the half-angle to it), the farther one
// along it.
TEST_F(ViewLeaders, AConeKeepsItsSilhouettes) {
  const fx::RevolutionPart cone = fx::addConePart(host());
  const std::int32_t f = v.front;
  const Id left = fx::addViewLine(m(), f, {45, 0}, {40, 20});
  const Id right = fx::addViewLine(m(), f, {60, 20}, {55, 0});
  const Id axis = fx::addViewLine(m(), f, {50, -5}, {50, 25});
  const Id across = fx::addViewLine(m(), f, {40, 30}, {70, 30});
  std::vector<fx::ViewRow> rows;
  for (const Id line : {left, right, axis, across})
    for (const Id shown : {cone.face, v.hole.axis}) rows.push_back({line, shown});
  ASSERT_EQ(call(v.frontAnnotation, v.hole.position, {cone.face}, tableOf(host(), rows), err), 0)
      << err;
  expectPoints(lastLeader(v.frontAnnotation), {{110, 50}, {60, 20}});
}

// Of two attach points as near to the start, the first in candidate order.
TEST_F(ViewLeaders, OfTwoAsNearTheFirstCandidateWins) {
  const Id right = fx::addViewPoint(m(), v.front, {120, 50});
  const Id above = fx::addViewPoint(m(), v.front, {110, 60});
  for (const bool rightFirst : {true, false}) {
    SCOPED_TRACE(rightFirst ? "the point on the right first" : "the point above first");
    clearLeaders();
    const std::vector<fx::ViewRow> rows =
        rightFirst ? std::vector<fx::ViewRow>{{right, v.hole.top}, {above, v.hole.top}}
                   : std::vector<fx::ViewRow>{{above, v.hole.top}, {right, v.hole.top}};
    ASSERT_EQ(call(v.frontAnnotation, v.hole.position, {v.hole.top}, tableOf(host(), rows), err), 0)
        << err;
    expectPoints(lastLeader(v.frontAnnotation),
                 {{110, 50}, rightFirst ? Point2{120, 50} : Point2{110, 60}});
    EXPECT_TRUE(live(right) && live(above)) << "a view point is its own attach point: it stays";
  }
}

// No row of the view table shows the selection: a line selected, with the host's "AW      " test
// true, is projected into the annotation's view (its plane made current for it), and that view
// line is the one candidate. The current plane is the caller's again (none when none was), and
// the projection gone.
TEST_F(ViewLeaders, ASelectionNoRowShowsIsProjectedIntoTheView) {
  const Id line =
      host().geometry().addLine(m(), fx::lineRecord(0, 100, {1, 0, 0}, {0, 30, 20}), false).value;
  fx::setAwTest(host(), true);
  for (const Id current : {v.topPlane, v.frontPlane, Id{0}}) {
    SCOPED_TRACE(current == v.topPlane     ? "another plane current"
                 : current == v.frontPlane ? "the view's plane current"
                                           : "no plane current");
    clearLeaders();
    makeCurrent(current);
    log().clear();
    markLedger();
    ASSERT_EQ(front({line}), 0) << err;
    expectPoints(lastLeader(v.frontAnnotation), {{110, 50}, {100, 20}});
    EXPECT_EQ(currentPlane(), current);
    EXPECT_EQ(log().count("gixprd"), 1);
    EXPECT_EQ(log().count("gicbpl"), current == v.frontPlane ? 0 : 2);
    expectBalanced();
  }
}

// Failing after the view's plane was made current, the caller's plane is current again (none
// when none was), and nothing made stays.
TEST_F(ViewLeaders, TheCurrentPlaneIsPutBackOnTheErrorExit) {
  const Id line =
      host().geometry().addLine(m(), fx::lineRecord(0, 100, {1, 0, 0}, {0, 30, 20}), false).value;
  fx::setAwTest(host(), true);
  struct Case {
    const char* service;
    std::int32_t code;  // the leader's own refusal passes unchanged
  };
  for (const Id current : {v.topPlane, Id{0}}) {
    for (const Case& c : {Case{"gixprd", kInternal}, Case{"giitns", kInternal},
                          Case{"gdopol", kInternal}, Case{"gyatlp", 9999}}) {
      SCOPED_TRACE(::testing::Message()
                   << c.service << (current == 0 ? ", no plane current" : ", another plane"));
      clearLeaders();
      makeCurrent(current);
      markLedger();
      host().faults().failCall(c.service, 1, 9999);
      EXPECT_EQ(front({line}), 1);
      EXPECT_EQ(err, c.code);
      EXPECT_EQ(currentPlane(), current);
      EXPECT_TRUE(leaders(v.frontAnnotation).empty());
      expectBalanced();
      host().faults().clear();
    }
  }
}

// The selection shown by no row and not projected ("AW      " false, or no line or curve): the
// leader builder's leader, the view table given nothing.
TEST_F(ViewLeaders, ASelectionTheViewCannotShowGoesToTheBuilder) {
  const Id line =
      host().geometry().addLine(m(), fx::lineRecord(0, 100, {1, 0, 0}, {0, 30, 20}), false).value;
  for (const bool aw : {false, true}) {
    SCOPED_TRACE(aw ? "a face with AW true" : "a line with AW false");
    fx::setAwTest(host(), aw);
    clearLeaders();
    log().clear();
    markLedger();
    ASSERT_EQ(front({aw ? v.frontFace : line}), 0) << err;
    EXPECT_EQ(log().count("gixprd"), 0);
    EXPECT_EQ(log().count("gdopol"), 0);
    EXPECT_EQ(leaders(v.frontAnnotation).size(), 1u) << "the builder makes the leader";
    expectBalanced();
  }
}

// The main annotation marked 106 (direct attach) with the option word 1: the builder's leader
// attached direct to the selection, the view table not read. Either alone changes nothing. (Of
// kind 1: a multi-line note's leader is never attached direct by the builder.)
TEST_F(ViewLeaders, ADirectAttachGoesToTheBuilder) {
  ASSERT_TRUE(fx::setAnnotationKind(m(), v.frontAnnotation, 1));
  struct Case {
    const char* what;
    bool marked;
    std::int32_t option;
    bool direct;
  };
  const Case cases[] = {
      {"marked, option 1", true, 1, true},
      {"marked, option 0", true, 0, false},
      {"option 1 alone", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLeaders();
    if (c.marked) m().setMark(v.frontAnnotation, rel::kRecordNoGroup);
    else m().removeRecord(v.frontAnnotation, rel::kRecordNoGroup);
    host().optionWord = c.option;
    log().clear();
    ASSERT_EQ(front({v.hole.axis}), 0) << err;
    ASSERT_EQ(leaders(v.frontAnnotation).size(), 1u);
    EXPECT_EQ(log().count("yuttab"), c.direct ? 0 : 1);
    if (c.direct) {
      EXPECT_EQ(leaders(v.frontAnnotation)[0].attach, v.hole.axis);
    }
  }
}

// A TolerancingElement selected: the builder's leader, given the single-leader flag as the
// main annotation's leaders and the owner's MarkCode 112 set it (the builder then reads the
// owner's mark once more).
TEST_F(ViewLeaders, ATolerancingElementGoesToTheBuilderWithTheSingleLeaderFlag) {
  struct Case {
    const char* what;
    Id annotation, satellite;
    std::int32_t table;
    std::int32_t ownerReads;  // g7lsg1: the call's own, and the builder's for a single leader
  };
  const Case cases[] = {
      {"a single leader", v.frontAnnotation, v.hole.position, v.frontTable, 2},
      {"the main annotation with two leaders", v.topAnnotation, v.hole.size, v.topTable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = leaders(c.annotation).size();
    log().clear();
    markLedger();
    ASSERT_EQ(call(c.annotation, c.satellite, {v.hole.part.holeOwner}, c.table, err), 0) << err;
    EXPECT_EQ(leaders(c.annotation).size(), before + 1);
    EXPECT_EQ(log().count("yuttab"), 0);
    EXPECT_EQ(log().count("g7lsg1"), c.ownerReads);
    expectBalanced();
  }
}

// A failure of the builder goes to the caller as the builder gave it: no report of the call's
// own on top of the builder's.
TEST_F(ViewLeaders, TheBuildersFailurePassesUnchanged) {
  m().setMark(v.frontAnnotation, rel::kRecordNoGroup);
  host().optionWord = 1;
  host().faults().failCall("t3gqvel", 1, 9999);
  EXPECT_EQ(front({v.hole.axis}), 1);
  EXPECT_EQ(err, kInternal);
  EXPECT_EQ(log().count("asilerr"), 1) << "the builder's report only";
  EXPECT_TRUE(leaders(v.frontAnnotation).empty());
}

// The size tolerance's main annotation has two leaders already: the leader offset is not applied,
// and an attach point of the two-solution search (a middle point) gets a knee on the view
// element's normal there, where the line from the start towards the annotation's anchor 3 meets
// it, or the line across that one where that meeting is nearer the start.
TEST_F(ViewLeaders, SeveralLeadersGiveAKneeAtATwoSolutionPoint) {
  const std::int32_t t = v.top;
  // The arc's foot lies off it: its ends at 180 and 270 degrees, their middle at 225.
  const Id arc = fx::addViewArc(m(), t, {50, 30}, 10, 180, 270);
  // None of its segments has a foot: the middle of its range, on the flat one.
  const Id polyline = fx::addViewPolyline(m(), t, {{0, -50}, {5, -40}, {15, -40}, {20, -50}});
  const double d = 10 / std::sqrt(2.0);
  struct Case {
    const char* what;
    Id selected;
    std::vector<fx::ViewRow> rows;  // none: the top view's table
    std::vector<Point2> leader;
  };
  const Case cases[] = {
      {"the middle of the axis's centre marks (gdoooo)",
       v.hole.axis,
       {},
       {{110, 70}, {50, 54}, {50, 30}}},
      {"the middle of an arc (gdoic1, gdoic2): the line across meets nearer",
       v.bottomFace,
       {{arc, v.bottomFace}},
       {{110, 70}, {110 - 80.0 / 19, 70 + 300.0 / 19}, {50 - d, 30 - d}}},
      {"the middle of a polyline (t3gxcpt), its tangent kept",
       v.bottomFace,
       {{polyline, v.bottomFace}},
       {{110, 70}, {10, 70 - 80.0 / 3}, {10, -40}}},
  };
  m().writeRecord(v.hole.size, rel::kRecordLeaderOffset, {{}, {}, {5.0}, {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t table = c.rows.empty() ? v.topTable : tableOf(host(), c.rows);
    const std::size_t before = leaders(v.topAnnotation).size();
    markLedger();
    ASSERT_EQ(call(v.topAnnotation, v.hole.size, {c.selected}, table, err), 0) << err;
    ASSERT_EQ(leaders(v.topAnnotation).size(), before + 1);
    expectPoints(lastLeader(v.topAnnotation), c.leader);
    expectBalanced();
  }
}

// A single leader's offset shifts the start along the annotation's second edge u = c2 - c3 (its
// length L 30): by d, or by d - L when d is negative, anchor 9 too; the leader then runs from the
// anchor through the shifted start.
TEST_F(ViewLeaders, TheLeaderOffsetShiftsTheStart) {
  struct Case {
    const char* what;
    std::int32_t kind;
    double offset;
    std::vector<Point2> leader;
  };
  const Case cases[] = {
      {"anchor 1, offset 5", 9, 5.0, {{110, 50}, {105, 50}, {50, 45}}},
      {"anchor 1, offset -5", 9, -5.0, {{110, 50}, {145, 50}, {50, 45}}},
      {"anchor 9, offset -5: by the offset less L", 12, -5.0, {{125, 58}, {160, 58}, {50, 45}}},
      {"no offset", 12, 0.0, {{125, 58}, {50, 45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLeaders();
    ASSERT_TRUE(fx::setAnnotationKind(m(), v.frontAnnotation, c.kind));
    m().writeRecord(v.hole.position, rel::kRecordLeaderOffset, {{}, {}, {c.offset}, {}});
    ASSERT_EQ(front({v.hole.axis}), 0) << err;
    expectPoints(lastLeader(v.frontAnnotation), c.leader);
  }
}

// Refused with 5813, the leader's second point moves 1.5 t2 towards the first and it is asked
// for once more; a second refusal goes to the caller unchanged.
TEST_F(ViewLeaders, ARefusedKneeMovesTheSecondPointTowardsTheFirst) {
  const double t2 = m().tolerances[1];
  const double step = 1.5 * t2 / std::hypot(60.0, 5.0);
  host().faults().failCall("gyatlp", 1, host_code::kLeaderKneeAtEnd);
  ASSERT_EQ(front({v.hole.axis}), 0) << err;
  expectPoints(lastLeader(v.frontAnnotation), {{110, 50}, {50 + 60 * step, 45 + 5 * step}});
  EXPECT_EQ(log().count("gyatlp"), 2);

  clearLeaders();
  host().faults().clear();
  host().faults().failCall("gyatlp", 1, host_code::kLeaderKneeAtEnd, true);
  markLedger();
  EXPECT_EQ(front({v.hole.axis}), 1);
  EXPECT_EQ(err, host_code::kLeaderKneeAtEnd);
  EXPECT_EQ(log().last("asilerr"), nullptr) << "passed unchanged";
  expectBalanced();
}

// Refused with 5430, 5421 or 5792, the leader is attached in mode 2 to a temporary point at its
// end, which takes P0's place: each is deleted once, none stays. A refusal of that leader goes
// to the caller unchanged.
TEST_F(ViewLeaders, ARefusedTargetGivesWayToAPointAtTheEnd) {
  for (const std::int32_t code : {host_code::kLeaderNotAttached, host_code::kLeaderTargetRefused,
                                  host_code::kLeaderConflict}) {
    SCOPED_TRACE(code);
    clearLeaders();
    ASSERT_TRUE(fx::refuseLeaders(m(), v.frontAnnotation, code, 0, 1));
    log().clear();
    markLedger();
    ASSERT_EQ(front({v.hole.axis}), 0) << err;
    ASSERT_EQ(leaders(v.frontAnnotation).size(), 1u);
    const LeaderState& l = leaders(v.frontAnnotation)[0];
    EXPECT_EQ(l.attachMode, 2);
    EXPECT_FALSE(live(l.attach)) << "the point at the end is the call's";
    expectPoints(lastLeader(v.frontAnnotation), {{110, 50}, {50, 45}});
    EXPECT_EQ(log().count("gidpt"), 2) << "P0, then the point at the end";
    expectBalanced();

    clearLeaders();
    ASSERT_TRUE(fx::refuseLeaders(m(), v.frontAnnotation, code));
    EXPECT_EQ(front({v.hole.axis}), 1);
    EXPECT_EQ(err, code);
    EXPECT_TRUE(leaders(v.frontAnnotation).empty());
    expectBalanced();
    ASSERT_TRUE(fx::refuseLeaders(m(), v.frontAnnotation, 0));
  }
}

// No candidate gives an attach point (two feet on a polyline, no middle tried while the
// annotation has no leader): 18185 "LEADER(S) NOT CREATED", the ends made deleted.
TEST_F(ViewLeaders, NoAttachPointIsLeadersNotCreated) {
  ASSERT_TRUE(fx::place(m(), v.frontAnnotation, fx::frameBlock(v.front, {50, -10})));
  const std::int32_t table = tableOf(host(), {{v.polyline, v.bottomFace}});
  markLedger();
  EXPECT_EQ(call(v.frontAnnotation, v.hole.position, {v.bottomFace}, table, err), 1);
  EXPECT_EQ(err, kNotCreated);
  EXPECT_EQ(lastMessage(), "LEADER(S) NOT CREATED");
  EXPECT_TRUE(leaders(v.frontAnnotation).empty());
  expectBalanced();
}

// 18100 "TOLERANCING INTERNAL ERROR": a candidate that is no view element the search knows, a
// view table whose rows run past the end of the area `dynar`, a leader offset record of more
// doubles than it holds.
TEST_F(ViewLeaders, WhatTheSearchCannotReadIsAnInternalError) {
  // Its first row the last one dynar holds, its second past the end.
  const std::int32_t beyond = fx::addViewTableAt(host(), fx::lastRowPosition() - 1, 2);
  struct Case {
    const char* what;
    std::int32_t table;
    std::vector<double> offset = {};  // the leader offset record's doubles, none: no record
  };
  const Case cases[] = {
      {"a model line as a view element", tableOf(host(), {{v.hole.axis, v.hole.top}})},
      {"rows beyond dynar", beyond},
      {"an offset record of five doubles", v.frontTable, {5.0, 0.0, 0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().removeRecord(v.hole.position, rel::kRecordLeaderOffset);
    if (!c.offset.empty())
      m().writeRecord(v.hole.position, rel::kRecordLeaderOffset, {{}, {}, c.offset, {}});
    markLedger();
    EXPECT_EQ(call(v.frontAnnotation, v.hole.position, {v.hole.top}, c.table, err), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_TRUE(leaders(v.frontAnnotation).empty());
    expectBalanced();
  }
}

// An annotation of type 37, or of type 98 that is no main annotation: code 0 and no leader,
// "LVMECA" raised all the same.
TEST_F(ViewLeaders, OnlyAMainType98AnnotationGetsALeader) {
  const Id type37 = m().create(minihost::model::type::kAnnotation, 1);
  ASSERT_TRUE(fx::place(m(), type37, fx::frameBlock(v.front, {110, 50})));
  const Id secondary = m().create(minihost::model::type::kOtherAnnotation, 2);
  ASSERT_TRUE(fx::place(m(), secondary, fx::frameBlock(v.front, {110, 50})));
  for (const Id a : {type37, secondary}) {
    SCOPED_TRACE(a == type37 ? "type 37" : "type 98, subtype 2");
    markLedger();
    ASSERT_EQ(call(a, v.hole.position, {v.hole.axis}, v.frontTable, err), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(leaders(a).empty());
    EXPECT_EQ(fx::lvmeca(m(), a), 23);
    expectBalanced();
  }
}

// "LVMECA" is raised to 23 when lower, and not put back; a higher value stays.
TEST_F(ViewLeaders, LvmecaIsRaisedTo23) {
  for (const std::int32_t before : {0, 22, 23, 30}) {
    SCOPED_TRACE(before);
    clearLeaders();
    ASSERT_TRUE(fx::setLvmeca(m(), v.frontAnnotation, before));
    ASSERT_EQ(front({v.hole.axis}), 0) << err;
    EXPECT_EQ(fx::lvmeca(m(), v.frontAnnotation), std::max(before, 23));
  }
}

// A type-155 selection whose proximity answer leads by a path of code -6 to a component stands
// for that component: item 1 of the caller's stack is overwritten with it.
TEST_F(ViewLeaders, ATypeOf155SelectionStandsForItsComponent) {
  const Id selection155 = m().create(155, 0);
  const Id face = v.hole.part.holeFace;
  ASSERT_TRUE(fx::setProximity(m(), selection155, face));
  ASSERT_TRUE(m().setPath(face, -6, 1));
  ASSERT_TRUE(m().setTopologyItems(face, {{v.hole.axis, 3}}));
  ASSERT_EQ(front({selection155}), 0) << err;
  EXPECT_EQ(selection, (std::vector<Id>{v.hole.axis}));
  expectPoints(lastLeader(v.frontAnnotation), {{110, 50}, {50, 45}});

  // Another path code: the selection stays as it is.
  clearLeaders();
  ASSERT_TRUE(m().setPath(face, -5, 1));
  front({selection155});
  EXPECT_EQ(selection, (std::vector<Id>{selection155}));
}

// The anchor and side by the annotation's kind (kinds 9 and 15 by the main annotation's
// MarkCode 118 and the frame kind); the leader starts at that anchor point of the frame box
// c1 (110, 50) .. c3 (140, 58).
TEST_F(ViewLeaders, TheAnchorGoesByTheKind) {
  struct Case {
    const char* what;
    std::int32_t kind;
    bool marked;
    std::int32_t frameKind;
    std::int32_t anchor, side;
    Point2 start;
  };
  const Case cases[] = {
      {"13", 13, false, 1, 9, 4, {125, 58}},
      {"12", 12, false, 1, 9, 2, {125, 58}},
      {"9, frame kind 1", 9, false, 1, 1, 2, {110, 50}},
      {"9, frame kind 2", 9, false, 2, 7, 2, {140, 54}},
      {"15, frame kind 2", 15, false, 2, 7, 2, {140, 54}},
      {"9 marked 118", 9, true, 2, 9, 2, {125, 58}},
      {"16", 16, false, 1, 2, 2, {110, 58}},
      {"17", 17, false, 1, 2, 2, {110, 58}},
      {"any other", 1, false, 2, 5, 2, {110, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLeaders();
    ASSERT_TRUE(fx::setAnnotationKind(m(), v.frontAnnotation, c.kind));
    fx::FrameSettings frame;
    frame.kind = c.frameKind;
    ASSERT_TRUE(fx::setFrameSettings(m(), v.frontAnnotation, frame));
    if (c.marked) m().setMark(v.frontAnnotation, rel::kMarkKindAsFrame);
    else m().removeRecord(v.frontAnnotation, rel::kMarkKindAsFrame);
    ASSERT_EQ(front({v.hole.axis}), 0) << err;
    ASSERT_EQ(leaders(v.frontAnnotation).size(), 1u);
    const LeaderState& l = leaders(v.frontAnnotation)[0];
    EXPECT_EQ(l.anchor, c.anchor);
    EXPECT_EQ(l.side, c.side);
    EXPECT_NEAR(lastLeader(v.frontAnnotation)[0][0], c.start[0], 1e-9);
    EXPECT_NEAR(lastLeader(v.frontAnnotation)[0][1], c.start[1], 1e-9);
  }
}

// The main annotation marked 118: the new leader's end symbol comes from "SNMSC2".
TEST_F(ViewLeaders, AMarkedFrameChoosesTheEndSymbol) {
  fx::addDraftingStandards(m());
  m().setMark(v.frontAnnotation, rel::kMarkKindAsFrame);
  ASSERT_EQ(front({v.hole.axis}), 0) << err;
  ASSERT_EQ(leaders(v.frontAnnotation).size(), 1u);
  EXPECT_EQ(leaders(v.frontAnnotation)[0].symbol, fx::kIsoValues.snmsc2);

  clearLeaders();
  m().removeRecord(v.frontAnnotation, rel::kMarkKindAsFrame);
  ASSERT_EQ(front({v.hole.axis}), 0) << err;
  EXPECT_EQ(leaders(v.frontAnnotation)[0].symbol, 0) << "not marked: the host's symbol";
}

// The satellite's owner marked 112: not the tolerance's only leader, so no view line is chosen
// and the leader goes to the model element itself.
TEST_F(ViewLeaders, AnOwnerMarked112GivesNoSingleLeader) {
  ASSERT_EQ(front({v.hole.axis}), 0) << err;
  const Id copy = leaders(v.frontAnnotation)[0].attach;
  EXPECT_NE(copy, v.hole.axis) << "a copy of the centre line";
  EXPECT_NE(copy, v.centreLine) << "a copy, not the view's own line";
  EXPECT_FALSE(live(copy)) << "the copy is the call's: gone after it";
  EXPECT_TRUE(live(v.centreLine));
  clearLeaders();
  m().setMark(v.hole.part.ttrs, rel::kMarkReplacement);
  ASSERT_EQ(front({v.hole.axis}), 0) << err;
  EXPECT_EQ(leaders(v.frontAnnotation)[0].attach, v.hole.axis);
}

// The host's codes the search handles, each where the routine handles it: 5369 off a line's
// segment gives its ends (the first of the two as near); 4717 of the knee's meeting takes the
// line along the tangent, of the meeting across it the one towards the annotation; 4717 of a
// line's distance keeps the distance.
TEST_F(ViewLeaders, HandledCodesEndAsHandled) {
  const Id near = fx::addViewLine(m(), v.front, {100, 45}, {120, 45});
  const Id arc = fx::addViewArc(m(), v.top, {50, 30}, 10, 180, 270);
  const double d = 10 / std::sqrt(2.0);
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k;
    std::int32_t code;
    bool top;
    Id selected;
    std::vector<fx::ViewRow> rows;  // none: the view's own table
    std::vector<Point2> plain, handled;
  };
  const Case cases[] = {
      {"a foot off the segment",
       "gdopol",
       1,
       host_code::kNoFootPoint,
       false,
       v.hole.top,
       {{near, v.hole.top}},
       {{110, 50}, {110, 45}},
       {{110, 50}, {100, 45}}},
      {"no meeting towards the annotation",
       "ynoali",
       1,
       host_code::kNoUniqueAnswer,
       true,
       v.hole.axis,
       {},
       {{110, 70}, {50, 54}, {50, 30}},
       {{110, 70}, {50, 70}, {50, 30}}},
      {"no meeting across",
       "ynoali",
       2,
       host_code::kNoUniqueAnswer,
       true,
       v.bottomFace,
       {{arc, v.bottomFace}},
       {{110, 70}, {110 - 80.0 / 19, 70 + 300.0 / 19}, {50 - d, 30 - d}},
       {{110, 70}, {110 - 300.0 / 11, 70 - 80.0 / 11}, {50 - d, 30 - d}}},
      {"a line's distance",
       "ynoapl",
       1,
       host_code::kNoUniqueAnswer,
       false,
       v.hole.part.holeFace,
       {},
       {{110, 50}, {60, 40}},
       {{110, 50}, {60, 40}}},
  };
  for (const Case& c : cases) {
    for (const bool inject : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.what << (inject ? ", handled" : ", plain"));
      const Id a = c.top ? v.topAnnotation : v.frontAnnotation;
      const std::size_t before = leaders(a).size();
      const std::int32_t table = !c.rows.empty() ? tableOf(host(), c.rows)
                                 : c.top         ? v.topTable
                                                 : v.frontTable;
      if (inject) host().faults().failCall(c.service, c.k, c.code);
      markLedger();
      ASSERT_EQ(call(a, c.top ? v.hole.size : v.hole.position, {c.selected}, table, err), 0) << err;
      EXPECT_TRUE(host().faults().empty() || host().faults().allFired());
      expectPoints(lastLeader(a), inject ? c.handled : c.plain);
      expectBalanced();
      host().faults().clear();
      minihost::model::annotationFor(m(), a)->leaders.resize(before);
    }
  }
}

// The roads the search takes on a host code or a classification, each pinned by the leader it
// gives and its attach mode. A middle point refused falls back to the curve's or line's ends; a
// view line whose angle to the axis cannot be read is left out; the owner's classification asks
// for attach mode 2 (a sphere, or a cylinder or a revolute of case 2 without a view line L, on
// side 2 only); the knee line of several leaders runs towards anchor 5 for frame kind 2, along
// the tangent for kinds 16 and 17, towards the middle of c3 and c4 for the other kinds.
TEST_F(ViewLeaders, HandledRoadsGiveTheirLeaders) {
  // No foot on it from any start used: its middle (10, -45), its tangent (2, 1) / sqrt 5.
  const Id slanted = fx::addViewPolyline(m(), v.top, {{0, -50}, {20, -40}});
  const Id arc = fx::addViewArc(m(), v.top, {50, 30}, 10, 180, 270);
  const fx::RevolutionPart cone = fx::addConePart(host());
  std::vector<fx::ViewRow> coneRows;
  for (const Id line : {fx::addViewLine(m(), v.front, {45, 0}, {40, 20}),
                        fx::addViewLine(m(), v.front, {55, 0}, {60, 20}),
                        fx::addViewLine(m(), v.front, {50, -5}, {50, 25}),
                        fx::addViewLine(m(), v.front, {40, 30}, {70, 30})})
    for (const Id shown : {cone.face, v.hole.axis}) coneRows.push_back({line, shown});
  const Classification sphere{.featureClass = 1, .featureCase = 1};
  const Classification cylinder{.featureClass = 3, .featureCase = 1};
  const Classification revolute2{.featureClass = 5, .featureCase = 2};
  const Classification revolute1{.featureClass = 5, .featureCase = 1};
  struct Case {
    const char* what;
    bool top;  // the top view's annotation, with two leaders: knees, no line L
    Id selected;
    std::vector<fx::ViewRow> rows = {};  // none: the view's own table
    const char* service = nullptr;       // failed with 9999 at its call k
    std::int32_t k = 1;
    std::optional<Classification> owner = {};  // of the hole's owner, in place of its own
    std::int32_t kind = 9, frameKind = 1;
    std::vector<Point2> leader;
    std::int32_t mode = 1;
  };
  const Case cases[] = {
      // The refused middles: the nearer end, its knee on the normal there.
      {.what = "t3gxcpt refused: the polyline's ends",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{slanted, v.bottomFace}},
       .service = "t3gxcpt",
       .leader = {{110, 70}, {110 - 2175.0 / 17, 70 - 580.0 / 17}, {20, -40}},
       .mode = 2},
      {.what = "gidpt of the middle refused: the polyline's ends",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{slanted, v.bottomFace}},
       .service = "gidpt",
       .k = 2,
       .leader = {{110, 70}, {110 - 2175.0 / 17, 70 - 580.0 / 17}, {20, -40}},
       .mode = 2},
      {.what = "gdoic1 of the first end refused: the arc's ends",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{arc, v.bottomFace}},
       .service = "gdoic1",
       .leader = {{110, 70}, {50, 54}, {50, 20}},
       .mode = 2},
      {.what = "gdoic1 of the second end refused: the arc's ends",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{arc, v.bottomFace}},
       .service = "gdoic1",
       .k = 2,
       .leader = {{110, 70}, {50, 54}, {50, 20}},
       .mode = 2},
      {.what = "gdoic2 refused: the arc's ends",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{arc, v.bottomFace}},
       .service = "gdoic2",
       .leader = {{110, 70}, {50, 54}, {50, 20}},
       .mode = 2},
      {.what = "gdoooo of the first centre mark refused: its ends, nearer than the other's middle",
       .top = true,
       .selected = v.hole.axis,
       .service = "gdoooo",
       .leader = {{110, 70}, {65, 58}, {65, 30}},
       .mode = 2},
      // The lines whose angle cannot be read.
      {.what = "ynvovv refused on the centre line: no line along the axis, every row of it",
       .top = false,
       .selected = v.hole.axis,
       .service = "ynvovv",
       .leader = {{110, 50}, {60, 40}}},
      {.what = "ynvrvv refused on the nearer silhouette: the other one",
       .top = false,
       .selected = cone.face,
       .rows = coneRows,
       .service = "ynvrvv",
       .k = 2,
       .leader = {{110, 50}, {40, 20}}},
      // The owner's classification (the view point (50, 40) gives no line L, the axis its
      // centre line).
      {.what = "a cylinder with a line L: mode 1",
       .top = false,
       .selected = v.hole.axis,
       .owner = cylinder,
       .leader = {{110, 50}, {50, 45}}},
      {.what = "a cylinder without a line L: mode 2",
       .top = false,
       .selected = v.axisTop,
       .owner = cylinder,
       .leader = {{110, 50}, {50, 40}},
       .mode = 2},
      {.what = "a sphere with a line L: mode 2",
       .top = false,
       .selected = v.hole.axis,
       .owner = sphere,
       .leader = {{110, 50}, {50, 45}},
       .mode = 2},
      {.what = "a revolute of case 2 without a line L: mode 2",
       .top = false,
       .selected = v.axisTop,
       .owner = revolute2,
       .leader = {{110, 50}, {50, 40}},
       .mode = 2},
      {.what = "a revolute of case 2 with a line L: mode 1",
       .top = false,
       .selected = v.hole.axis,
       .owner = revolute2,
       .leader = {{110, 50}, {50, 45}}},
      {.what = "a revolute of case 1 without a line L: mode 1",
       .top = false,
       .selected = v.axisTop,
       .owner = revolute1,
       .leader = {{110, 50}, {50, 40}}},
      {.what = "a sphere on a frame's side (kind 13): mode 1",
       .top = false,
       .selected = v.axisTop,
       .owner = sphere,
       .kind = 13,
       .leader = {{125, 58}, {50, 40}}},
      // The knee line, from the start towards ... to the normal through the middle (10, -45).
      {.what = "frame kind 2: from anchor 7 towards anchor 5",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{slanted, v.bottomFace}},
       .frameKind = 2,
       .leader = {{140, 74}, {-49.5, 74}, {10, -45}},
       .mode = 2},
      {.what = "kind 16: along the tangent",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{slanted, v.bottomFace}},
       .kind = 16,
       .leader = {{110, 78}, {-19.2, 13.4}, {10, -45}},
       .mode = 2},
      {.what = "kind 17: along the tangent",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{slanted, v.bottomFace}},
       .kind = 17,
       .leader = {{110, 78}, {-19.2, 13.4}, {10, -45}},
       .mode = 2},
      {.what = "kind 1: from anchor 5 towards the middle of c3 and c4",
       .top = true,
       .selected = v.bottomFace,
       .rows = {{slanted, v.bottomFace}},
       .kind = 1,
       .leader = {{110, 74}, {-49.5, 74}, {10, -45}},
       .mode = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = c.top ? v.topAnnotation : v.frontAnnotation;
    const std::size_t before = leaders(a).size();
    const std::int32_t table = !c.rows.empty() ? tableOf(host(), c.rows)
                               : c.top         ? v.topTable
                                               : v.frontTable;
    ASSERT_TRUE(fx::setAnnotationKind(m(), a, c.kind));
    fx::FrameSettings frame;
    frame.kind = c.frameKind;
    ASSERT_TRUE(fx::setFrameSettings(m(), a, frame));
    if (c.owner) {
      ASSERT_TRUE(m().setClassification(v.hole.part.holeOwner, *c.owner));
    }
    if (c.service) host().faults().failCall(c.service, c.k, 9999);
    markLedger();
    ASSERT_EQ(call(a, c.top ? v.hole.size : v.hole.position, {c.selected}, table, err), 0) << err;
    EXPECT_TRUE(!c.service || host().faults().allFired());
    ASSERT_EQ(leaders(a).size(), before + 1);
    expectPoints(lastLeader(a), c.leader);
    EXPECT_EQ(leaders(a).back().attachMode, c.mode);
    expectBalanced();
    host().faults().clear();
    m().clearClassification(v.hole.part.holeOwner);
    minihost::model::annotationFor(m(), a)->leaders.resize(before);
    ASSERT_TRUE(fx::setAnnotationKind(m(), a, 9));
    ASSERT_TRUE(fx::setFrameSettings(m(), a, {}));
  }
}

// ---- The fault sweep ----

// The codes any call may report; beside them, those T3GWLDG handles (5813, 5792, 5430, 5421,
// 5369, 4717).
constexpr std::int32_t kOther = 9999, kAllocation = 198;

// The code a failed call's `code` becomes: style 1 (1, 2, 3 and 7 pass; 36, 198 and 200 are 36;
// the others 18100), or unchanged for the calls whose failure passes.
std::int32_t reported(std::int32_t code, bool passes) {
  if (passes || code == 1 || code == 2 || code == 3 || code == 7) return code;
  return code == 36 || code == 198 || code == 200 ? 36 : kInternal;
}

// Where the failed call of the run the log holds stands: in the routine's own frame (depth 1) or
// in a frame of a routine it called, and whether that one is the record reader gt3rtl, the one
// routine called between the annotation's gyratp and the leader's gyatlp, whose failure passes
// unchanged.
struct FailedCall {
  std::string service;
  std::size_t depth = 0;
  bool inRecordReader = false;
  bool inErrorExit = false;  // after the routine's own report: its clean-up, which hides the code
};
FailedCall failedCall(const minihost::testing::CallLog& log) {
  const std::vector<minihost::testing::Call>& calls = log.calls();
  std::vector<std::size_t> open;
  FailedCall f;
  bool afterKind = false, afterLeader = false, inReader = false, reported = false;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& s = calls[i].service;
    if (calls[i].failed && calls[i].text == "injected") {
      f.service = s;
      f.depth = open.size();
      f.inRecordReader = inReader && open.size() == 2;
      f.inErrorExit = reported;
    }
    if (open.size() == 1 && s == "asilerr") reported = true;
    if (s == "giuope") {
      open.push_back(i);
      if (open.size() == 2) inReader = afterKind && !afterLeader;
    }
    if (s == "giuclo" && !open.empty()) open.pop_back();
    if (open.size() == 1 && s == "gyratp") afterKind = true;
    if (open.size() == 1 && s == "gyatlp") afterLeader = true;
  }
  return f;
}

// One road through T3GWLDG, swept with every code: each run ends with the leader made (a handled
// code), or with the code its failed call gives as the routine maps it, the current plane put
// back, nothing made left (the ledger), the model as it was unless the leader was made.
struct Road {
  const char* what;
  std::function<void()> setUp = {};  // once, before the sweep
  Id annotation = 0, satellite = 0;
  std::function<std::vector<Id>()> selection = {};
  std::function<std::int32_t()> table = {};  // none: the front view's table
  // The calls of its own whose failure passes unchanged (beside the pool selection and gt3rtl);
  // every one of t3gwlg1's, when the road delegates.
  std::vector<std::string> passed = {"gmuppl", "gyratp", "gygapt", "gyatlp", "gt3rc1"};
  bool delegates = false;
  std::vector<std::int32_t> codes = {kOther, kAllocation};
};

class ViewLeadersSweep : public ViewLeaders {
 protected:
  void sweep(const Road& r) {
    SCOPED_TRACE(r.what);
    if (r.setUp) r.setUp();
    const std::int32_t table = r.table ? r.table() : v.frontTable;
    const std::vector<Id> selected = r.selection();
    const std::size_t leadersBefore = leaders(r.annotation).size();
    const Id plane = currentPlane();
    for (const Id a : {v.frontAnnotation, v.topAnnotation}) fx::setLvmeca(m(), a, 23);
    const std::int32_t kind = minihost::model::annotationOf(m(), r.annotation)->kind;
    const auto reset = [&] {
      minihost::model::annotationFor(m(), r.annotation)->leaders.resize(leadersBefore);
      fx::setAnnotationKind(m(), r.annotation, kind);
      makeCurrent(plane);
      log().clear();
    };
    const auto made = [&] { return leaders(r.annotation).size() > leadersBefore; };
    for (const std::int32_t code : r.codes) {
      SCOPED_TRACE(code);
      sweepFaults(
          host(),
          {.routine = "t3gwldg",
           .call =
               [&](std::int32_t& e) { return call(r.annotation, r.satellite, selected, table, e); },
           .check =
               [&](const FaultPoint& p, int status, std::int32_t e) {
                 EXPECT_EQ(currentPlane(), plane) << p;
                 if (status == 0) {
                   EXPECT_TRUE(made()) << p;
                   return;
                 }
                 if (r.delegates) {
                   // The builder's own code selection, a code it passes, or its 18185.
                   EXPECT_TRUE(e == reported(code, false) || e == code || e == kNotCreated)
                       << p << ": " << e;
                   return;
                 }
                 const FailedCall at = failedCall(log());
                 const bool own = at.depth == 1 && std::find(r.passed.begin(), r.passed.end(),
                                                             at.service) != r.passed.end();
                 EXPECT_EQ(e, at.inErrorExit ? kInternal : reported(code, own || at.inRecordReader))
                     << p;
               },
           .code = code,
           .reset = reset,
           .writes = true,
           // What the builder keeps on a failure stays (the presentation type).
           .keepsOnFailure = r.delegates,
           .keeps = [&](const FaultPoint&) { return made(); }});
    }
  }
};

// The roads with handled codes, swept once per code: each code a test of its own.
class ViewLeadersCodeSweep : public ViewLeadersSweep,
                             public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ViewLeadersCodeSweep, ASingleLeaderToTheNearestViewLine) {
  sweep({.what = "the axis, its centre line",
         .annotation = v.frontAnnotation,
         .satellite = v.hole.position,
         .selection = [&] { return std::vector<Id>{v.hole.axis}; },
         .codes = {GetParam()}});
}

TEST_P(ViewLeadersCodeSweep, KneesAtTwoSolutionPoints) {
  const Id arc = fx::addViewArc(m(), v.top, {50, 30}, 10, 180, 270);
  const Id polyline = fx::addViewPolyline(m(), v.top, {{0, -50}, {5, -40}, {15, -40}, {20, -50}});
  for (const fx::ViewRow& row : {fx::ViewRow{0, v.hole.axis}, fx::ViewRow{arc, v.bottomFace},
                                 fx::ViewRow{polyline, v.bottomFace}}) {
    Road r{.what = row.viewElement == 0 ? "the centre marks" : "an arc or a polyline",
           .annotation = v.topAnnotation,
           .satellite = v.hole.size,
           .selection = [row] { return std::vector<Id>{row.shown}; },
           .table = [&, row] { return row.viewElement == 0 ? v.topTable : tableOf(host(), {row}); },
           .codes = {GetParam()}};
    r.passed.push_back("gygenc");
    sweep(r);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, ViewLeadersCodeSweep,
                         ::testing::Values(kOther, kAllocation, host_code::kLeaderKneeAtEnd,
                                           host_code::kLeaderConflict,
                                           host_code::kLeaderNotAttached,
                                           host_code::kLeaderTargetRefused, host_code::kNoFootPoint,
                                           host_code::kNoUniqueAnswer));

TEST_F(ViewLeadersSweep, SeveralLinesTheNearestChosen) {
  sweep({.what = "the hole's face, its silhouettes",
         .annotation = v.frontAnnotation,
         .satellite = v.hole.position,
         .selection = [&] { return std::vector<Id>{v.hole.part.holeFace}; },
         .codes = {kOther, host_code::kNoUniqueAnswer}});
}

TEST_F(ViewLeadersSweep, AProjectionWithTheViewsPlaneMadeCurrent) {
  const Id line =
      host().geometry().addLine(m(), fx::lineRecord(0, 100, {1, 0, 0}, {0, 30, 20}), false).value;
  fx::setAwTest(host(), true);
  for (const Id current : {v.topPlane, Id{0}}) {
    clearLeaders();
    makeCurrent(current);
    sweep({.what = current == 0 ? "a line no row shows, no plane current"
                                : "a line no row shows, another plane current",
           .annotation = v.frontAnnotation,
           .satellite = v.hole.position,
           .selection = [&] { return std::vector<Id>{line}; }});
  }
}

TEST_F(ViewLeadersSweep, AnOffsetAnEndSymbolAndASharedView) {
  const fx::RevolutionPart cone = fx::addConePart(host());
  const Id left = fx::addViewLine(m(), v.front, {45, 0}, {40, 20});
  const Id across = fx::addViewLine(m(), v.front, {40, 30}, {70, 30});
  sweep({.what = "a cone's silhouette at an offset, marked 118",
         .setUp =
             [&] {
               fx::addDraftingStandards(m());
               m().setMark(v.frontAnnotation, rel::kMarkKindAsFrame);
               m().writeRecord(v.hole.position, rel::kRecordLeaderOffset, {{}, {}, {-5.0}, {}});
             },
         .annotation = v.frontAnnotation,
         .satellite = v.hole.position,
         .selection = [&] { return std::vector<Id>{cone.face}; },
         .table =
             [&] {
               return tableOf(host(), {{left, cone.face},
                                       {left, v.hole.axis},
                                       {across, cone.face},
                                       {across, v.hole.axis}});
             }});
}

TEST_F(ViewLeadersSweep, ARefusedTargetAndATypeOf155Selection) {
  const Id selection155 = m().create(155, 0);
  sweep({.what = "refused in mode 1, resolved through a path",
         .setUp =
             [&] {
               const Id face = v.hole.part.holeFace;
               ASSERT_TRUE(fx::setProximity(m(), selection155, face));
               ASSERT_TRUE(m().setPath(face, -6, 1));
               ASSERT_TRUE(m().setTopologyItems(face, {{v.hole.axis, 3}}));
               ASSERT_TRUE(
                   fx::refuseLeaders(m(), v.frontAnnotation, host_code::kLeaderNotAttached, 0, 1));
             },
         .annotation = v.frontAnnotation,
         .satellite = v.hole.position,
         .selection = [&] { return std::vector<Id>{selection155}; }});
}

TEST_F(ViewLeadersSweep, NoAttachPoint) {
  sweep({.what = "two feet on a polyline",
         .setUp =
             [&] {
               ASSERT_TRUE(fx::place(m(), v.frontAnnotation, fx::frameBlock(v.front, {50, -10})));
             },
         .annotation = v.frontAnnotation,
         .satellite = v.hole.position,
         .selection = [&] { return std::vector<Id>{v.bottomFace}; },
         .table =
             [&] {
               return tableOf(host(), {{v.polyline, v.bottomFace}});
             }});
}

TEST_F(ViewLeadersSweep, TheBuildersLeader) {
  sweep({.what = "a TolerancingElement selected",
         .annotation = v.frontAnnotation,
         .satellite = v.hole.position,
         .selection = [&] { return std::vector<Id>{v.hole.part.holeOwner}; },
         .delegates = true});
}

// "LVMECA" raised stays on every exit after it: a failed run leaves it raised exactly when the
// call got so far.
TEST_F(ViewLeadersSweep, LvmecaStaysRaised) {
  sweepFaults(host(), {.routine = "t3gwldg",
                       .call =
                           [&](std::int32_t& e) {
                             const int status = front({v.hole.axis});
                             e = err;
                             return status;
                           },
                       .check =
                           [&](const FaultPoint& p, int, std::int32_t) {
                             const bool raised = fx::lvmeca(m(), v.frontAnnotation) == 23;
                             bool written = false;
                             for (const minihost::testing::Call& c : log().calls())
                               written = written || (c.service == "tcbmte" && !c.failed);
                             EXPECT_EQ(raised, written) << p;
                           },
                       .reset =
                           [&] {
                             clearLeaders();
                             fx::setLvmeca(m(), v.frontAnnotation, 0);
                             log().clear();
                           },
                       .writes = true,
                       .keepsOnFailure = true});
}

}  // namespace
}  // namespace gdt::test
