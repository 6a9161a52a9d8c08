// The leader to view geometry (T3GWLDG), called by name: a leader of a type-98 annotation of a
// tolerance in a drafting view to the attach point nearest its anchor on the view elements that
// show the selected model element, filtered as the view table pairs them, with a knee where the
// tolerance has several leaders, the host's refusals retried; or the leader builder's leader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
      {"a plane keeps the view line it shares",
       v.hole.top,
       {{v.topLine, v.hole.top}, {v.topLine, v.hole.axis}},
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
// within 0.01, not its axis's line nor a line across it (whose end (70, 30) lies nearest).
TEST_F(ViewLeaders, AConeKeepsItsSilhouettes) {
  const fx::RevolutionPart cone = fx::addConePart(host());
  const std::int32_t f = v.front;
  const Id left = fx::addViewLine(m(), f, {45, 0}, {40, 20});
  const Id right = fx::addViewLine(m(), f, {55, 0}, {60, 20});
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
// line is the one candidate. The current plane is the caller's again, and the projection gone.
TEST_F(ViewLeaders, ASelectionNoRowShowsIsProjectedIntoTheView) {
  const Id line =
      host().geometry().addLine(m(), fx::lineRecord(0, 100, {1, 0, 0}, {0, 30, 20}), false).value;
  fx::setAwTest(host(), true);
  for (const Id current : {v.topPlane, v.frontPlane}) {
    SCOPED_TRACE(current == v.topPlane ? "another plane current" : "the view's plane current");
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

// Failing after the view's plane was made current, the caller's plane is current again, and
// nothing made stays.
TEST_F(ViewLeaders, TheCurrentPlaneIsPutBackOnTheErrorExit) {
  const Id line =
      host().geometry().addLine(m(), fx::lineRecord(0, 100, {1, 0, 0}, {0, 30, 20}), false).value;
  fx::setAwTest(host(), true);
  struct Case {
    const char* service;
    std::int32_t code;  // the leader's own refusal passes unchanged
  };
  for (const Case& c : {Case{"gixprd", kInternal}, Case{"giitns", kInternal},
                        Case{"gdopol", kInternal}, Case{"gyatlp", 9999}}) {
    SCOPED_TRACE(c.service);
    clearLeaders();
    makeCurrent(v.topPlane);
    markLedger();
    host().faults().failCall(c.service, 1, 9999);
    EXPECT_EQ(front({line}), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(currentPlane(), v.topPlane);
    EXPECT_TRUE(leaders(v.frontAnnotation).empty());
    expectBalanced();
    host().faults().clear();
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
    log().clear();
    front({aw ? v.frontFace : line});
    std::printf("ERR %d\n", err);
    for (const auto& c : log().calls()) {
      std::string d = c.service;
      for (auto i : c.ints) d += " " + std::to_string(i);
      if (c.failed) d += " FAILED";
      std::printf("%s\n", d.c_str());
    }
    EXPECT_EQ(log().count("gixprd"), 0);
    EXPECT_EQ(log().count("gdopol"), 0);
    EXPECT_EQ(log().count("gyatlp"), 1) << "the builder makes the leader";
  }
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
// view table whose rows lie beyond the area `dynar`.
TEST_F(ViewLeaders, WhatTheSearchCannotReadIsAnInternalError) {
  auto& tables = host().areas().viewTables;
  tables.push_back({static_cast<std::int32_t>(minihost::CommonAreas::kViewTableRows), 2});
  const auto beyond = static_cast<std::int32_t>(tables.size());
  struct Case {
    const char* what;
    std::int32_t table;
  };
  const Case cases[] = {
      {"a model line as a view element", tableOf(host(), {{v.hole.axis, v.hole.top}})},
      {"rows beyond dynar", beyond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markLedger();
    EXPECT_EQ(call(v.frontAnnotation, v.hole.position, {v.hole.top}, c.table, err), 1);
    EXPECT_EQ(err, kInternal);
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
  EXPECT_NE(leaders(v.frontAnnotation)[0].attach, v.hole.axis) << "a copy of the centre line";
  clearLeaders();
  m().setMark(v.hole.part.ttrs, rel::kMarkReplacement);
  ASSERT_EQ(front({v.hole.axis}), 0) << err;
  EXPECT_EQ(leaders(v.frontAnnotation)[0].attach, v.hole.axis);
}

}  // namespace
}  // namespace gdt::test
