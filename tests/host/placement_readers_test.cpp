// The placement readers, called by name: the anchor of an annotation (GT3RPG, GT3RP1), the anchor
// and second point of a tolerance (GT3RPT), the dimension end (GT3RSHT), the zone description
// (GT3RCT, GT3QCT) and the proximity answer (GT3RPIX).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/support_geometry.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::Point2;
using Point3 = std::array<double, 3>;

// Calls the placement readers by name on a box part shown in a turned view and compares what they
// write with values worked out by hand. Placements builds the part and the view; the fixtures
// derived from it add annotations, tolerances or zones and a wrapper that presets the outputs to
// -1, so that a zero the routine wrote can be told from a word it left alone. Where a test checks
// what a call leaves held, it marks the ledger after arranging the model and asks for the balance
// after the call. The fault sweeps inject 9999 and 198 and expect them as 18100 and 36, apart from
// the exceptions each sweep spells out.
constexpr Code kInjected = 9999;
constexpr Code kInternal = 18100;
constexpr Code kAllocation = 36;
// Reported when the anchor service refuses. The fallback point is written all the same, and the
// host decides whether the status is an error.
constexpr Code kNoAnchor = 18105;

// The code a style-1 routine reports for an injected failure.
Code mapped(Code injected) { return injected == 198 ? kAllocation : kInternal; }

// A box part and a view turned on the plane z = 5 (origin (100, 50, 5), U = y, V = -x), in which
// the view point (x, y) stands at (100 - y, 50 + x, 5).
class Placements : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    view = fx::addView(host(), fx::kTurnedViewFrame);
    // The fixtures place their annotations in this view, so a view that was not made stops the
    // test here.
    ASSERT_NE(view, 0);
  }
  minihost::model::Model& m() { return host().model(); }
  // Origin plus x times U plus y times V: (10, 10) gives (100 - 10, 50 + 10, 5) = (90, 60, 5).
  static Point3 inModel(Point2 p) { return {100 - p[1], 50 + p[0], 5}; }

  // A drafting element of tolerance `number` of the owner, made as the host makes one of
  // `type` and `subtype`.
  Id drafting(std::int32_t number, std::int32_t type = minihost::model::type::kAnnotation,
              std::int32_t subtype = 2) {
    const Id a = m().create(type, subtype);
    // Both links must carry the same number, one leading from the owner to the annotation and one
    // back.
    m().link(part.owner, rel::ownerToDrafting(number), a);
    m().link(a, rel::draftingToOwner(number), part.owner);
    return a;
  }
  // An annotation of subtype 2 placed as a text block at `at` in the view.
  Id textAnnotation(Point2 at) {
    // Linked to no owner, so it serves the readers that are given the annotation itself, not those
    // that look it up from a tolerance.
    const Id a = m().create(minihost::model::type::kAnnotation, 2);
    EXPECT_TRUE(fx::place(m(), a, fx::textBlock(view, at, {"AB"}, 2.0)));
    return a;
  }
  // An annotation of subtype 2 and kind 3 on a dimension whose box runs from (0, 0) to (40, 10),
  // centred on (20, 5), with p2 (40, 0) and p3 (40, 5): its anchor lies 5 from p3 towards the
  // centre, at (35, 5).
  Id onDimension() {
    const Id a = m().create(minihost::model::type::kAnnotation, 2);
    fx::Placement p = fx::textBlock(view, {20, 0}, {"10"}, 2.0);
    // These replace the points textBlock gave. The distance from p2 (40, 0) to p3 (40, 5) is 5,
    // and 5 from p3 towards (20, 5) is x = 40 - 5 = 35.
    p.points = {{0, 0}, {40, 0}, {40, 5}, {0, 10}};
    EXPECT_TRUE(fx::place(m(), a, p));
    EXPECT_TRUE(fx::setAnnotationKind(m(), a, 3));
    return a;
  }

  fx::BoxPart part;
  std::int32_t view = 0;
};

// Compares as many values as `want` holds, so a list of two leaves the third coordinate unchecked.
// `got` must point at no fewer values than that.
void expectPoint(const double* got, const std::vector<double>& want, const std::string& what) {
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_DOUBLE_EQ(got[i], want[i]) << what << " " << i;
}

// ---- gt3rpg, gt3rp1 -----------------------------------------------------------------------------

class Anchors : public Placements {
 protected:
  int rpg(Id a) {
    // Preset so that a coordinate the routine does not touch stays -1; GT3RP1 is checked by it to
    // write two values only.
    point = {-1, -1, -1};
    return module().call<exp::GT3RPG>(kModel, a, point.data(), err);
  }
  int rp1(Id a) {
    point = {-1, -1, -1};
    return module().call<exp::GT3RP1>(kModel, a, point.data(), err);
  }
  Point3 point{};
  std::int32_t err = -1;
};

TEST_F(Anchors, InTheViewAndInTheModel) {
  struct Case {
    const char* what;
    std::function<Id()> make;
    Point2 anchor;
  };
  // The cases take the three ways to an anchor. In the last one the host's point (5, 6) is moved
  // by 4 along (0, 1), which gives (5, 10).
  const Case cases[] = {
      {"a main annotation: its text position unchanged",
       [&] {
         const Id a = fx::addMainAnnotation(m(), part.owner, numberOf(2, 0));
         EXPECT_TRUE(fx::place(m(), a, fx::frameBlock(view, {10, 10})));
         return a;
       },
       {10, 10}},
      {"anchored on a dimension: from p3 towards the centre of its box, |p3 - p2| far",
       [&] { return onDimension(); },
       {35, 5}},
      {"another kind: the host's point, length times its direction on",
       [&] {
         const Id a = textAnnotation({0, 0});
         fx::setApiAnswer(m(), a, {5, 6}, {0, 1}, 4);
         return a;
       },
       {5, 10}},
  };
  for (const Case& c : cases) {
    const Id a = c.make();
    markLedger();
    ASSERT_EQ(rp1(a), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    // The third value stays at its preset -1: a view point has two coordinates and the routine
    // must not write past them.
    expectPoint(point.data(), {c.anchor[0], c.anchor[1], -1}, c.what);
    ASSERT_EQ(rpg(a), 0) << c.what;
    // The same anchor carried into the model by the view frame: (35, 5) becomes (95, 85, 5) and
    // (5, 10) becomes (90, 55, 5).
    const Point3 want = inModel(c.anchor);
    expectPoint(point.data(), {want.begin(), want.end()}, c.what);
    expectBalanced(c.what);
  }
}

TEST_F(Anchors, WithoutTheHostsAnswerTheFallbackIsWrittenAnd18105Reported) {
  const Id a = textAnnotation({0, 0});
  fx::refuseApi(m(), a);
  struct Case {
    const char* what;
    std::int32_t giufin;  // the host's final decision on 18105
    int status;
  };
  for (const Case& c : {Case{"the caller's error path", 1, 1}, Case{"the caller goes on", 0, 0}}) {
    // The host's decision changes the status only. In both cases the error word is 18105 and the
    // fallback is written, so a caller that goes on can still see that the anchor is not the
    // host's.
    host().setGiufinAnswer(kNoAnchor, c.giufin);
    EXPECT_EQ(rp1(a), c.status) << c.what;
    EXPECT_EQ(err, kNoAnchor) << c.what;
    EXPECT_EQ(lastMessage(), "AUCUN") << c.what;
    expectPoint(point.data(), {10, 0, -1}, c.what);
    EXPECT_EQ(host().pendingError, 0) << c.what << ": the host's refusal is forgotten";
    EXPECT_EQ(rpg(a), c.status) << c.what;
    EXPECT_EQ(err, kNoAnchor) << c.what;
    // The fallback (10, 0) goes through the frame like any other anchor: (100 - 0, 50 + 10, 5).
    expectPoint(point.data(), {100, 60, 5}, c.what + std::string(": origin + 10 U"));
  }
}

// The anchor service's result is not read: one that answers 1 with its error word 0 has given
// its answer.
TEST_F(Anchors, OnlyTheErrorWordOfTheAnchorServiceTells) {
  const Id a = textAnnotation({0, 0});
  fx::setApiAnswer(m(), a, {5, 6}, {0, 1}, 4);
  // Injected after the service's work and with code 0: the answer and the error word are good, and
  // only the returned result says otherwise.
  host().faults().failCall("tcvapi", 1, 0, false, fx::When::AfterWork);
  ASSERT_EQ(rp1(a), 0);
  EXPECT_EQ(err, 0);
  expectPoint(point.data(), {5, 10, -1}, "the host's answer, no fallback");
}

TEST_F(Anchors, TheModelPointNeedsAViewFrameOfUnitAxes) {
  const Id a = fx::addMainAnnotation(m(), part.owner, numberOf(2, 0));
  ASSERT_TRUE(fx::place(m(), a, fx::frameBlock(view, {10, 10})));
  // The nine values run row by row over origin, U and V, so this is U = (2, 0, 0) and V = (0, 2,
  // 0). GT3RPG refuses such axes, while GT3RSHT below takes them as unit axes.
  ASSERT_TRUE(m().setViewFrame(a, {0, 2, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(rpg(a), 1);
  EXPECT_EQ(err, kInternal) << "4722 fails the split";
  // The wrapper had put -1 in, so the zeros show that the routine clears its output before it
  // fails.
  expectPoint(point.data(), {0, 0, 0}, "nothing written");
  // The view coordinates need no frame.
  EXPECT_EQ(rp1(a), 0);
  // Only the two view coordinates are compared.
  expectPoint(point.data(), {10, 10}, "in the view");
}

TEST_F(Anchors, BadAnnotations) {
  const Id plane = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 0}, {0, 0, 1}));
  struct Case {
    const char* what;
    Id element;
    Code code;
  };
  // A number that names no element gives 3, passed as it is; an element that exists but is no
  // annotation gives 18100.
  for (const Case& c : {Case{"element 0", 0, 3}, Case{"an unknown element", 99999, 3},
                        Case{"a plane", plane, kInternal}}) {
    markLedger();
    EXPECT_EQ(rpg(c.element), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    expectPoint(point.data(), {0, 0, 0}, c.what);
    EXPECT_EQ(rp1(c.element), 1) << c.what;
    EXPECT_EQ(err, c.code) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(Anchors, FaultSweep) {
  const Id main = fx::addMainAnnotation(m(), part.owner, numberOf(2, 0));
  ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, {10, 10})));
  const Id dimension = onDimension();
  const Id api = textAnnotation({0, 0});
  // The three annotations take the three ways to an anchor, so the sweeps reach the calls of each
  // way, through both entries and with both codes.
  for (const char* entry : {"gt3rpg", "gt3rp1"})
    for (const Id a : {main, dimension, api})
      for (const Code injected : {kInjected, Code{198}}) {
        SCOPED_TRACE(std::string(entry) + " on " + std::to_string(a));
        const bool inView = std::string(entry) == "gt3rp1";
        sweepFaults(host(),
                    {.routine = entry,
                     .call =
                         [&](std::int32_t& e) {
                           return inView ? module().call<exp::GT3RP1>(kModel, a, point.data(), e)
                                         : module().call<exp::GT3RPG>(kModel, a, point.data(), e);
                         },
                     .check =
                         [&](const FaultPoint& p, int status, std::int32_t e) {
                           // No failed call on these ways is forgiven: each one must end in status
                           // 1.
                           EXPECT_EQ(status, 1) << p;
                           // A refusal of the anchor service is the fallback's 18105.
                           EXPECT_EQ(e, p.service == "tcvapi" ? kNoAnchor : mapped(injected)) << p;
                         },
                     .code = injected,
                     .afterWork = true});
      }
}

// ---- gt3rpt -------------------------------------------------------------------------------------

class TolerancePoints : public Placements {
 protected:
  void SetUp() override {
    Placements::SetUp();
    // Made without an annotation. A test adds one with unframed(0), or leaves it out to have no
    // anchor to read.
    tolerance = fx::addType2(m(), part.owner, 0, 2, {0, 0}, {0.05});
  }
  int rpt(Id s) {
    position.fill(-1);
    return module().call<exp::GT3RPT>(kModel, s, position.data(), err);
  }
  // The main annotation of `s` of number numberOf(2, c): of subtype 2, at the origin of the view
  // and turned by nothing, the host's anchor (4, 2).
  Id unframed(std::int32_t c) {
    const Id a = drafting(numberOf(2, c));
    EXPECT_TRUE(fx::place(m(), a, fx::textBlock(view, {0, 0}, {"AB"}, 2.0)));
    // Length 0 keeps the anchor at (4, 2) itself, which stands at (98, 54, 5) in the model.
    fx::setApiAnswer(m(), a, {4, 2}, {1, 0}, 0);
    return a;
  }
  Id tolerance = 0;
  std::array<double, 6> position{};
  std::int32_t err = -1;
};

TEST_F(TolerancePoints, TheAnchorAndTheDirectionCarriedByTheFrame) {
  struct Case {
    const char* what;
    std::function<void(std::int32_t)> show;  // shows the tolerance of number numberOf(2, c)
    std::vector<double> want;
  };
  // The second point does not start from the anchor. Its direction (1, 0) is carried from the
  // view's origin: (100, 50, 5) + 1 U + 0 V = (100, 51, 5). With a main annotation of subtype 1
  // the last three values are 0.
  const Case cases[] = {
      {"a main annotation of subtype 1: no second point",
       [&](std::int32_t c) {
         const Id a = fx::addMainAnnotation(m(), part.owner, numberOf(2, c));
         ASSERT_TRUE(fx::place(m(), a, fx::frameBlock(view, {10, 10})));
       },
       {90, 60, 5, 0, 0, 0}},
      {"another subtype: origin + dx U + dy V of its direction",
       [&](std::int32_t c) { unframed(c); },
       {98, 54, 5, 100, 51, 5}},
  };
  // Starts at 1 because number 0 is taken by the tolerance made in SetUp.
  std::int32_t c = 1;
  for (const Case& k : cases) {
    const Id s = fx::addType2(m(), part.owner, c, 2, {0, 0}, {0.05});
    // The annotation must get the number of the tolerance made just above; c moves on only after
    // that number has been passed.
    k.show(c++);
    markLedger();
    ASSERT_EQ(rpt(s), 0) << k.what;
    EXPECT_EQ(err, 0) << k.what;
    expectPoint(position.data(), k.want, k.what);
    expectBalanced(k.what);
  }
}

// The readers' codes pass; a failed read of the direction or of the view becomes 18100.
TEST_F(TolerancePoints, FailuresPassedAndMapped) {
  unframed(0);
  struct Case {
    const char* what;
    const char* service;
    std::int32_t k;
    Code injected, reported;
  };
  // The call number tells whose call fails. The first gytudb and ynqpcm belong to the anchor's
  // reader, the second ones to GT3RPT itself. A 3 from gyratp passes through both routines, while
  // 9999 is already 18100 when it leaves the reader.
  const Case cases[] = {
      {"gt3rg1's code passes", "t3grcs3", 1, 2, 2},
      {"gt3rpg's code passes", "gyratp", 1, 3, 3},
      {"gt3rpg's mapped code passes", "gyratp", 1, kInjected, kInternal},
      {"girtps's code passes", "girtps", 2, kInjected, kInjected},
      {"gygadk becomes 18100", "gygadk", 1, 3, kInternal},
      {"gytudb becomes 18100", "gytudb", 2, 2, kInternal},
      {"ynqpcm becomes 18100", "ynqpcm", 2, 198, kInternal},
      {"4722 of the split too", "ynqpcm", 2, 4722, kInternal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fault of the previous case is dropped first, so that one fault at a time is set.
    host().faults().clear();
    host().faults().failCall(c.service, c.k, c.injected);
    markLedger();
    EXPECT_EQ(rpt(tolerance), 1);
    EXPECT_EQ(err, c.reported);
    // Picks the rows where GT3RPT itself turns the code into 18100. The row with 9999 from gyratp
    // is left out: there the mapping was made by the anchor's reader.
    if (c.reported == kInternal && c.injected != kInjected) {
      EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
      ASSERT_NE(log().last("asilerr"), nullptr);
      EXPECT_EQ(log().last("asilerr")->code, c.injected) << "asilerr gets the failed call's code";
    }
    expectPoint(position.data(), {0, 0, 0, 0, 0, 0}, "nothing written");
    expectBalanced();
  }
}

TEST_F(TolerancePoints, TheFallbackAnchorPassesItsCode) {
  fx::refuseApi(m(), unframed(0));
  EXPECT_EQ(rpt(tolerance), 1);
  EXPECT_EQ(err, kNoAnchor);
  // With the host going on after 18105 the fallback is the anchor.
  host().setGiufinAnswer(kNoAnchor, 0);
  EXPECT_EQ(rpt(tolerance), 0);
  // GT3RPG leaves 18105 in its error word in this case; GT3RPT reports 0.
  EXPECT_EQ(err, 0);
  // The fallback replaces the anchor only. The second point still comes from the annotation's
  // direction and is the same as with the host's answer.
  expectPoint(position.data(), {100, 60, 5, 100, 51, 5}, "the fallback (10, 0)");
}

TEST_F(TolerancePoints, WithoutAMainAnnotationTheAnchorOfElement0Fails) {
  EXPECT_EQ(rpt(tolerance), 1);
  EXPECT_EQ(err, 3) << "gt3rpg's code for element 0, passed";
}

TEST_F(TolerancePoints, FaultSweep) {
  unframed(0);
  for (const Code injected : {kInjected, Code{198}}) {
    // The calls of the anchor's reader (gt3rpg), which maps its codes; those of gt3rg1 pass.
    const std::set<CallRef> anchorCalls = {{"gmuppl", 2}, {"girtps", 1}, {"gytudb", 1},
                                           {"ynqpcm", 1}, {"gyratp", 1}, {"giucnv", 1}};
    sweepFaults(host(), {.routine = "gt3rpt",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::GT3RPT>(kModel, tolerance, position.data(),
                                                                 e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               const CallRef at{p.service, p.k};
                               // Starts from a code that passes unchanged, as those of gt3rg1 do,
                               // and the conditions after it override that. So an injected 198 is
                               // expected as 198 from gt3rg1's calls, as 36 from the anchor's
                               // reader and as 18100 from the reads of direction and view.
                               Code want = injected;
                               if (at.service == "tcvapi") want = kNoAnchor;
                               if (anchorCalls.count(at)) want = mapped(injected);
                               if (at.service == "gygadk" || at == CallRef{"gytudb", 2} ||
                                   at == CallRef{"ynqpcm", 2})
                                 want = kInternal;
                               EXPECT_EQ(e, want) << p;
                               expectPoint(position.data(), {0, 0, 0, 0, 0, 0}, "nothing written");
                             },
                         .code = injected,
                         .afterWork = true});
  }
}

// ---- gt3rsht ------------------------------------------------------------------------------------

// A type-4 tolerance of subtype 7 (value 10, real 3 the offset) shown by its main annotation M
// and the dimension annotation E after it, E's line running from p1 (0, 2) to p2 (40, 2), at
// (98, 50, 5) and (98, 90, 5) in the model; leader 1 of E; the owner's set with a local axis
// system active.
class DimensionEnds : public Placements {
 protected:
  void SetUp() override {
    Placements::SetUp();
    // The distance rule is a mark on this set, so rule() cannot work without it.
    ownerSet = m().find(part.owner)->set();
    ASSERT_NE(ownerSet, 0);
    // Turned on so that the switch to the model axes and back takes place; without a local system
    // it is skipped.
    ASSERT_TRUE(fx::setLocalAxes(m(), true));
  }
  Id type4(std::int32_t subtype, std::vector<double> reals) {
    // Each tolerance gets a number of its own, so one test can make several on the same owner.
    const std::int32_t c = next_++;
    const Id s = fx::addType4(m(), part.owner, c, subtype, {0, 0, 0}, std::move(reals));
    // Kept for shown(), which links its annotations under the latest number. type4 must therefore
    // be called before shown.
    number = numberOf(4, c);
    return s;
  }
  // M at `alignment` and E after it, with its leader ending at `leaderEnd` under `symbol`.
  void shown(Point2 alignment, Point2 leaderEnd, std::int32_t symbol) {
    // The order counts: under rule 0 the routine goes by the position in the list, so M has to be
    // made before E.
    main = fx::addMainAnnotation(m(), part.owner, number);
    ASSERT_TRUE(fx::place(m(), main, fx::frameBlock(view, alignment)));
    e = fx::addDimensionAnnotation(m(), part.owner, number);
    fx::Placement p = fx::textBlock(view, {20, 4}, {"10"}, 2.0);
    // E's line, p1 and p2. The end handed out is one of these two, at (98, 50, 5) or (98, 90, 5)
    // in the model.
    p.points = {kP1, kP2, {20, 2}};
    ASSERT_TRUE(fx::place(m(), e, p));
    // The 1 expected here is the number of the leader, which the symbol is then set on.
    ASSERT_EQ(fx::addLeader(m(), e, {{20, 6}, leaderEnd}), 1);
    ASSERT_TRUE(fx::setLeaderSymbol(m(), e, 1, symbol, 1.0, 2.0));
  }
  // Takes off either mark before setting one. Rule 0 is the absence of both, so a mark left by an
  // earlier case would choose the wrong rule.
  void rule(std::int32_t mark) {
    for (std::int32_t k : {rel::kMarkDistanceRule11, rel::kMarkDistanceRule12})
      m().removeRecord(ownerSet, k);
    if (mark != 0) m().setMark(ownerSet, mark);
  }
  int rsht(Id s) {
    applies = -1;
    value = distance = -1;
    point = {-1, -1, -1};
    return module().call<exp::GT3RSHT>(kModel, s, applies, value, distance, point.data(), err);
  }
  // For the ends without a result: the outputs were preset to -1, so zeros show that the routine
  // cleared them.
  void expectCleared(const std::string& what) {
    EXPECT_EQ(applies, 0) << what;
    EXPECT_EQ(value, 0.0) << what;
    EXPECT_EQ(distance, 0.0) << what;
    expectPoint(point.data(), {0, 0, 0}, what);
  }

  static constexpr Point2 kP1{0, 2}, kP2{40, 2};
  Id ownerSet = 0, main = 0, e = 0;
  std::int32_t number = 0;
  std::int32_t applies = -1, err = -1;
  double value = -1, distance = -1;
  Point3 point{};

 private:
  std::int32_t next_ = 0;
};

TEST_F(DimensionEnds, OnlyTypeFourOfSubtype7Or8WithThreeReals) {
  struct Case {
    const char* what;
    std::function<Id()> make;
  };
  const Case cases[] = {
      {"subtype 7 with only 2 reals",
       [&] {
         return type4(7, {10, 0});
       }},
      {"subtype 6",
       [&] {
         return type4(6, {10, 0, 3});
       }},
      {"a type-2 tolerance",
       [&] {
         return fx::addType2(m(), part.owner, 0, 2, {0, 0}, {10});
       }},
  };
  for (const Case& c : cases) {
    const Id s = c.make();
    markLedger();
    log().clear();
    ASSERT_EQ(rsht(s), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    expectCleared(c.what);
    // These tolerances are turned away before gt3rg2 is called, and with status 0: not applying is
    // no error.
    EXPECT_EQ(log().count("gt3rg2"), 0) << c.what;
    expectBalanced(c.what);
  }
}

// Rules 11 and 12 choose by the leader of E and its symbol, rule 0 by the alignment of M and
// whether the zone is wider than the offset; the distance is | |real 3| +- value / 2 |.
TEST_F(DimensionEnds, TheRulesAndBothChoicesOfEnd) {
  const Point2 away{20, 30};
  struct Case {
    const char* what;
    std::int32_t mark;
    double offset;  // real 3
    // The name stands for the point under test; some rows put it far from p1 on purpose.
    Point2 near;    // M's alignment point (rule 0) or the leader's end (rules 11, 12)
    std::int32_t symbol;
    double distance;
    // True when the point handed out is p1, false when it is p2.
    bool atFirst;
  };
  // The value is |-10| = 10, half of it 5. Rules 11 and 12 add: 3 + 5 = 8 and 7 + 5 = 12, and -3
  // counts as 3. Rule 0 subtracts: |3 - 5| = 2 and |7 - 5| = 2. Under 11 and 12 the end is p1 when
  // "near p1" and "has a symbol" are both true or both false, otherwise p2. Under rule 0 an offset
  // of 7 turns the choice made with 3 round.
  const Case cases[] = {
      {"rule 11: near p1, a symbol", 11, 3, kP1, 5, 8, true},
      {"rule 11: near p1, no symbol", 11, 3, kP1, 0, 8, false},
      {"rule 11: away, no symbol", 11, 3, away, 0, 8, true},
      {"rule 11: away, a symbol", 11, -3, away, 5, 8, false},
      {"rule 12: near p1, a symbol", 12, 3, kP1, 5, 8, true},
      {"rule 12: away, a symbol", 12, 3, away, 5, 8, false},
      {"rule 12: real 3 of 7", 12, 7, away, 0, 12, true},
      {"rule 0: near p1, not wide", 0, 3, kP1, 0, 2, false},
      {"rule 0: away, not wide", 0, 3, away, 0, 2, true},
      {"rule 0: near p1, wide", 0, 7, kP1, 0, 2, true},
      {"rule 0: away, wide", 0, -7, away, 5, 2, false},
      // Near is within t, girtol's second value (0.01), of p1.
      {"rule 11: 0.005 from p1, near", 11, 3, {0.005, 2}, 5, 8, true},
      {"rule 11: 0.05 from p1, away", 11, 3, {0.05, 2}, 5, 8, false},
      {"rule 0: 0.005 from p1, near", 0, 3, {0.005, 2}, 0, 2, false},
      {"rule 0: 0.05 from p1, away", 0, 3, {0.05, 2}, 0, 2, true},
  };
  for (const Case& c : cases) {
    // Real 1 is negative here while the value expected below is 10.0: it is handed out without its
    // sign.
    const Id s = type4(7, {-10, 0, c.offset});
    const bool plain = c.mark == 0;
    // The point under test goes where the rule looks, to M's alignment under rule 0 and to the
    // leader's end otherwise. The other place gets `away`, so a routine looking at the wrong one
    // would show in the near rows.
    shown(plain ? c.near : away, plain ? away : c.near, c.symbol);
    rule(c.mark);
    markLedger();
    log().clear();
    ASSERT_EQ(rsht(s), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(applies, 1) << c.what;
    EXPECT_EQ(value, 10.0) << c.what;
    EXPECT_DOUBLE_EQ(distance, c.distance) << c.what;
    const Point3 want = inModel(c.atFirst ? kP1 : kP2);
    expectPoint(point.data(), {want.begin(), want.end()}, c.what);
    // Each rule reads only the place it goes by: gygalg is called under rule 0 alone, gygayi under
    // 11 and 12 alone.
    EXPECT_EQ(log().count(plain ? "gygalg" : "gygayi"), 1) << c.what;
    EXPECT_EQ(log().count(plain ? "gygayi" : "gygalg"), 0) << c.what;
    EXPECT_FALSE(m().axes.onModelAxes) << c.what << ": the local axes are back";
    expectBalanced(c.what);
  }
}

TEST_F(DimensionEnds, TheDistanceOfTheDocumentedCase) {
  // Subtype 8 gives the same distances as subtype 7: |3 - 5| = 2 under rule 0 and 3 + 5 = 8 under
  // the other two.
  for (const auto& [mark, want] : {std::pair{0, 2.0}, std::pair{11, 8.0}, std::pair{12, 8.0}}) {
    const Id s = type4(8, {10, 0, 3});
    shown({20, 30}, {20, 30}, 0);
    rule(mark);
    ASSERT_EQ(rsht(s), 0) << mark;
    EXPECT_DOUBLE_EQ(distance, want) << "rule " << mark;
  }
}

TEST_F(DimensionEnds, TheDraftingElementsAreReadOnTheModelAxes) {
  const Id s = type4(7, {10, 0, 3});
  shown({20, 30}, {20, 30}, 0);
  log().clear();
  ASSERT_EQ(rsht(s), 0);
  std::vector<std::string> order;
  for (const auto& c : log().calls())
    if (c.service == "gicaxm" || c.service == "gytudb" || c.service == "gygalg")
      order.push_back(c.service);
  // The view and the alignment are read between the two gicaxm calls. Read before the switch, they
  // would be taken in the local axes.
  EXPECT_EQ(order, (std::vector<std::string>{"gicaxm", "gytudb", "gygalg", "gicaxm"}));
  EXPECT_FALSE(m().axes.onModelAxes);
  // Without a local system nothing is switched.
  ASSERT_TRUE(fx::setLocalAxes(m(), false));
  log().clear();
  ASSERT_EQ(rsht(s), 0);
  EXPECT_EQ(log().count("gicaxm"), 0);
}

TEST_F(DimensionEnds, AViewFrameOfLongAxesIsTakenWithUnitAxes) {
  const Id s = type4(7, {10, 0, 3});
  shown({20, 30}, {20, 30}, 0);
  // The turned frame with axes twice as long.
  ASSERT_TRUE(m().setViewFrame(e, {100, 0, -2, 50, 2, 0, 5, 0, 0}));
  ASSERT_EQ(rsht(s), 0);
  // With the axes as they stand p1 (0, 2) would come to 100 - 2 * 2 = 96 in x. Made unit they give
  // (98, 50, 5), the same as with the plain turned frame.
  const Point3 want = inModel(kP1);
  expectPoint(point.data(), {want.begin(), want.end()}, "4722 forgiven");
}

// No drafting element to read: 18100, the list freed, the axes never switched.
TEST_F(DimensionEnds, WithoutTheDraftingElementItReads) {
  struct Case {
    const char* what;
    std::int32_t mark;
    bool withMain;
  };
  // Under rule 0 M alone is not enough: it only tells which end to take, and the line with the
  // ends is E's.
  for (const Case& c : {Case{"rule 0, none", 0, false}, Case{"rule 0, only the main one", 0, true},
                        Case{"rule 11, none", 11, false}, Case{"rule 12, none", 12, false}}) {
    const Id s = type4(7, {10, 0, 3});
    if (c.withMain) fx::addMainAnnotation(m(), part.owner, number);
    rule(c.mark);
    markLedger();
    log().clear();
    EXPECT_EQ(rsht(s), 1) << c.what;
    EXPECT_EQ(err, kInternal) << c.what;
    expectCleared(c.what);
    // The drafting elements are looked for before the axes are switched, so this failure has
    // nothing to switch back.
    EXPECT_EQ(log().count("gicaxm"), 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(DimensionEnds, UnderRule0TheOneBeforeTheLastUnlessAMainAnnotation) {
  // M, E, then a further annotation of subtype 2 in another view: rule 0 reads E, the one
  // before the last (with M alone before it, E is the last: the cases above).
  const Id s = type4(7, {10, 0, 3});
  shown({20, 30}, {20, 30}, 0);
  const Id further = drafting(number);
  ASSERT_TRUE(fx::place(m(), further, fx::textBlock(view, {0, 0}, {"X"}, 2.0)));
  // Given a frame of its own, so that the frame the routine used shows in the point.
  ASSERT_TRUE(m().setViewFrame(further, fx::kPlainViewFrame));
  ASSERT_EQ(rsht(s), 0);
  const Point3 want = inModel(kP1);
  expectPoint(point.data(), {want.begin(), want.end()}, "E's end, in E's view");
}

// Under rule 0 M only tells which end: the end stands in E's view, also when M stands in another.
TEST_F(DimensionEnds, UnderRule0TheEndIsInTheViewOfE) {
  const Id s = type4(7, {10, 0, 3});
  shown(kP1, {20, 30}, 0);
  ASSERT_TRUE(m().setViewFrame(main, fx::kPlainViewFrame));
  ASSERT_EQ(rsht(s), 0);
  // M at p1 counts as near and the offset 3 is below half the value, so the end is p2: (98, 90, 5)
  // through E's frame.
  const Point3 want = inModel(kP2);
  expectPoint(point.data(), {want.begin(), want.end()}, "near p1, not wide: p2 in E's view");
}

TEST_F(DimensionEnds, FaultSweep) {
  // Rule 0 and rule 11 read different places, so both are swept to reach the calls of each.
  for (const std::int32_t mark : {0, 11}) {
    const Id s = type4(7, {10, 0, 3});
    shown({20, 30}, {20, 30}, 5);
    rule(mark);
    // The frame of long axes: 4722 forgiven on the way.
    ASSERT_TRUE(m().setViewFrame(e, {100, 0, -2, 50, 2, 0, 5, 0, 0}));
    for (const Code injected : {kInjected, Code{198}}) {
      SCOPED_TRACE("rule " + std::to_string(mark));
      // The switch back refused: the model axes stay.
      const auto switchBack = [](const FaultPoint& p) { return p.service == "gicaxm" && p.k == 2; };
      sweepFaults(host(), {.routine = "gt3rsht",
                           .call =
                               [&](std::int32_t& er) {
                                 return module().call<exp::GT3RSHT>(kModel, s, applies, value,
                                                                    distance, point.data(), er);
                               },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(er, mapped(injected)) << p;
                                 // Only the switch back fails once the outputs are written.
                                 if (!switchBack(p)) expectCleared("nothing written");
                                 // A switch back that failed before doing its work leaves the
                                 // model axes on; one that failed after it has restored the local
                                 // axes already. Every other failure must end with the local axes
                                 // back. The sweep's reset then clears the state for the next run.
                                 EXPECT_EQ(m().axes.onModelAxes, switchBack(p) && !p.afterWork)
                                     << p;
                               },
                           .code = injected,
                           .reset = [&] { m().axes.onModelAxes = false; },
                           .keeps = switchBack,
                           .afterWork = true});
    }
  }
}

// ---- gt3rct, gt3qct -----------------------------------------------------------------------------

// The outputs of both entries for one tolerance and mode.
struct ZoneOutputs {
  int status = -1;
  // Each word starts at -1, so a count or flag of 0 is one the routine wrote.
  std::int32_t found = -1, count = -1, realCount = -1, zero1 = -1, zero2 = -1, err = -1;
  std::array<std::int32_t, 4> elements{-1, -1, -1, -1};
  std::array<double, 20> reals{};
  // Two different values, so that a reserved word overwritten, even with the other one's value, is
  // noticed.
  std::int32_t reserved1 = 77, reserved2 = 88;
};

class ZoneDescriptions : public Placements {
 protected:
  ZoneOutputs rct(Id s, std::int32_t mode) {
    ZoneOutputs z;
    // Filled here and not in the struct, because only GT3RCT writes the reals; GT3QCT gives the
    // counts alone.
    z.reals.fill(-1);
    z.status = module().call<exp::GT3RCT>(kModel, s, mode, z.found, z.count, z.elements.data(),
                                          z.zero1, z.reserved1, z.realCount, z.reals.data(),
                                          z.zero2, z.reserved2, z.err);
    EXPECT_EQ(z.reserved1, 77) << "reserved words are not written";
    EXPECT_EQ(z.reserved2, 88);
    return z;
  }
  ZoneOutputs qct(Id s, std::int32_t mode) {
    ZoneOutputs z;
    z.status = module().call<exp::GT3QCT>(kModel, s, mode, z.found, z.count, z.zero1, z.realCount,
                                          z.zero2, z.err);
    return z;
  }
  // Both entries agree on the counts; gives gt3rct's outputs.
  ZoneOutputs both(Id s, std::int32_t mode, const std::string& what) {
    // Runs both entries on the same tolerance, so a caller may size its arrays by GT3QCT and then
    // read with GT3RCT.
    const ZoneOutputs q = qct(s, mode);
    const ZoneOutputs r = rct(s, mode);
    EXPECT_EQ(q.status, r.status) << what;
    EXPECT_EQ(q.err, r.err) << what;
    EXPECT_EQ(q.found, r.found) << what;
    EXPECT_EQ(q.count, r.count) << what;
    EXPECT_EQ(q.realCount, r.realCount) << what;
    for (const ZoneOutputs& z : {q, r}) {
      EXPECT_EQ(z.zero1, 0) << what;
      EXPECT_EQ(z.zero2, 0) << what;
    }
    return r;
  }
  // The main annotation of tolerance `number`, on annotation plane `plane` (0: none).
  Id mainOn(std::int32_t number, Id plane) {
    const Id a = fx::addMainAnnotation(m(), part.owner, number);
    // The plane is reached through this plain link; without it the annotation exists but gives no
    // axes.
    if (plane != 0) m().link(a, rel::kLinkPlain, plane);
    return a;
  }
};

TEST_F(ZoneDescriptions, ModeOneTheAxesOfTheAnnotationPlane) {
  // A plane element of axes U = (0, 0, 1), V = (0, 1, 0) through (1, 2, 3), and one whose axes
  // are twice as long.
  const Id plane = fx::addPlaneElement(m(), {{1, 0, 0, 2, 0, 1, 3, 1, 0}});
  const Id longPlane = fx::addPlaneElement(m(), {{1, 0, 0, 2, 0, 2, 3, 2, 0}});
  m().setClassification(part.owner, {2, 1, 0, 0, 0, 1});  // a planar owner
  const std::vector<double> axes{0, 0, 1, 0, 1, 0};
  struct Case {
    const char* what;
    std::int32_t type, subtype;
    std::vector<std::int32_t> ints;
    Id plane;  // of the main annotation (0: none)
    bool withMain;
    std::int32_t found;
    std::vector<double> reals;  // empty: count 0
  };
  // The switch is the third integer of a type-4 record and the second of a type-2 one. A type-4
  // record of two integers has no switch and counts as 0. Subtype 1 of the planar owner does not
  // look at it at all.
  const Case cases[] = {
      {"no direction: a type-4 switch integer not 0", 4, 1, {0, 0, 5}, plane, true, 0, {}},
      {"no direction: a type-2 switch integer not 0", 2, 2, {0, 1}, plane, true, 0, {}},
      {"a type-4 switch integer 0", 4, 1, {0, 0, 0}, plane, true, 1, axes},
      {"a type-4 record of two integers", 4, 1, {0, 0}, plane, true, 1, axes},
      {"a type-2 switch integer 0", 2, 2, {0, 0}, plane, true, 1, axes},
      {"subtype 1 of a planar owner, whatever the switch", 2, 1, {0, 1}, plane, true, 1, axes},
      {"no main annotation: found, no counts", 4, 1, {0, 0, 0}, 0, false, 1, {}},
      {"a main annotation without a plane element", 4, 1, {0, 0, 0}, 0, true, 1, {}},
      {"axes not of unit length, made unit", 4, 1, {0, 0, 0}, longPlane, true, 1, axes},
  };
  std::int32_t c2 = 0, c4 = 0;
  for (const Case& c : cases) {
    // Numbers run separately for each type, since numberOf takes the type and the number together.
    std::int32_t& counter = c.type == 2 ? c2 : c4;
    const std::int32_t n = counter++;
    const Id s = c.type == 2 ? fx::addType2(m(), part.owner, n, c.subtype, c.ints, {0.05})
                             : fx::addType4(m(), part.owner, n, c.subtype, c.ints, {0.1});
    if (c.withMain) mainOn(numberOf(c.type, n), c.plane);
    markLedger();
    const ZoneOutputs z = both(s, 1, c.what);
    ASSERT_EQ(z.status, 0) << c.what;
    EXPECT_EQ(z.err, 0) << c.what;
    EXPECT_EQ(z.found, c.found) << c.what;
    // There are three outcomes: not found; found with both counts 0, when no plane can be reached;
    // found with one element and six reals. A caller must not read the arrays on `found` alone.
    const bool counted = !c.reals.empty();
    EXPECT_EQ(z.count, counted ? 1 : 0) << c.what;
    EXPECT_EQ(z.realCount, counted ? 6 : 0) << c.what;
    EXPECT_EQ(z.elements[0], counted ? c.plane : -1) << c.what;
    EXPECT_EQ(z.elements[1], -1) << c.what << ": nothing past the count";
    if (counted) expectPoint(z.reals.data(), c.reals, c.what);
    // The index is the first real past the count, 6 or 0, and must still hold the preset.
    EXPECT_EQ(z.reals[counted ? 6 : 0], -1) << c.what << ": nothing past the real count";
    expectBalanced(c.what);
  }
}

TEST_F(ZoneDescriptions, ModeOneOnAFaceOfASolid) {
  const Id s = fx::addType4(m(), part.owner, 0, 1, {0, 0, 0}, {0.1});
  mainOn(numberOf(4, 0), part.top);
  const ZoneOutputs z = both(s, 1, "the top face");
  ASSERT_EQ(z.status, 0);
  EXPECT_EQ(z.count, 1);
  EXPECT_EQ(z.elements[0], part.top);
  ASSERT_EQ(z.realCount, 6);
  // Unit axes in the face, U x V its outward normal +z.
  const double* u = z.reals.data();
  const double* v = u + 3;
  // The direction of U within the face is not fixed, so length and orientation are checked instead
  // of values.
  EXPECT_NEAR(std::hypot(u[0], u[1], u[2]), 1.0, 1e-12);
  EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), 1.0, 1e-12);
  EXPECT_NEAR(u[2], 0.0, 1e-12);
  EXPECT_NEAR(v[2], 0.0, 1e-12);
  // The z component of U x V. With both axes flat and of length 1, it is 1 only if they are
  // perpendicular and turn so that the normal points along +z.
  EXPECT_NEAR(u[0] * v[1] - u[1] * v[0], 1.0, 1e-12);
}

TEST_F(ZoneDescriptions, AnElementThatHoldsNoFrameIsRefused) {
  const Id s = fx::addType4(m(), part.owner, 0, 1, {0, 0, 0}, {0.1});
  const Id point = m().create(minihost::model::type::kPoint, 0);
  ASSERT_TRUE(m().setGeometry(point, {1, 2, 3}));
  mainOn(numberOf(4, 0), point);
  markLedger();
  const ZoneOutputs z = both(s, 1, "a point for a plane");
  EXPECT_EQ(z.status, 1);
  EXPECT_EQ(z.err, kInternal);
  // A missing plane is no error and gives found 1 without counts, but a linked element that holds
  // no frame is one, and found falls back to 0.
  EXPECT_EQ(z.found, 0);
  EXPECT_EQ(z.count, 0);
  EXPECT_EQ(z.elements[0], -1);
  expectBalanced();
}

TEST_F(ZoneDescriptions, AnotherModeGivesNothing) {
  const Id s = fx::addType4(m(), part.owner, 0, 1, {0, 0, 0}, {0.1});
  mainOn(numberOf(4, 0), part.top);
  for (const std::int32_t mode : {0, 3, -1}) {
    log().clear();
    const ZoneOutputs z = both(s, mode, "mode " + std::to_string(mode));
    EXPECT_EQ(z.status, 0);
    EXPECT_EQ(z.found, 0);
    EXPECT_EQ(z.count, 0);
    EXPECT_EQ(z.realCount, 0);
    // Another mode ends before gt3rto is called, with status 0 and zeros.
    EXPECT_EQ(log().count("gt3rto"), 0);
  }
}

TEST_F(ZoneDescriptions, ModeOneFaultSweep) {
  const Id longPlane = fx::addPlaneElement(m(), {{1, 0, 0, 2, 0, 2, 3, 2, 0}});
  m().setClassification(part.owner, {2, 1, 0, 0, 0, 1});
  // Its switch is 1, so this tolerance gets a direction only through the owner's classification;
  // the type-4 one gets it through its switch of 0. The sweep thus covers the calls of both ways,
  // one ending on a plane element and one on a face.
  const Id onPlane = fx::addType2(m(), part.owner, 0, 1, {0, 1}, {0.05});
  mainOn(numberOf(2, 0), longPlane);
  const Id onFace = fx::addType4(m(), part.owner, 0, 1, {0, 0, 0}, {0.1});
  mainOn(numberOf(4, 0), part.top);
  ZoneOutputs z;
  for (const Id s : {onPlane, onFace})
    for (const char* entry : {"gt3rct", "gt3qct"})
      for (const Code injected : {kInjected, Code{198}}) {
        SCOPED_TRACE(std::string(entry) + " on " + std::to_string(s));
        const bool full = std::string(entry) == "gt3rct";
        const std::int32_t mode = 1;
        sweepFaults(host(), {.routine = entry,
                             .call =
                                 [&](std::int32_t& e) {
                                   // Fresh outputs for each run, so the zeros checked after a
                                   // failure come from that run and not from the one before.
                                   z = ZoneOutputs{};
                                   return full ? module().call<exp::GT3RCT>(
                                                     kModel, s, mode, z.found, z.count,
                                                     z.elements.data(), z.zero1, z.reserved1,
                                                     z.realCount, z.reals.data(), z.zero2,
                                                     z.reserved2, e)
                                               : module().call<exp::GT3QCT>(
                                                     kModel, s, mode, z.found, z.count, z.zero1,
                                                     z.realCount, z.zero2, e);
                                 },
                             .check =
                                 [&](const FaultPoint& p, int status, std::int32_t e) {
                                   EXPECT_EQ(status, 1) << p;
                                   EXPECT_EQ(e, mapped(injected)) << p;
                                   EXPECT_EQ(z.found, 0) << p;
                                   EXPECT_EQ(z.count, 0) << p;
                                   EXPECT_EQ(z.realCount, 0) << p;
                                 },
                             .code = injected,
                             .afterWork = true});
      }
}

// Two projected zones: the first along z from the origin, its line from z 3 to z 6 (slots 6
// and 3 once ordered); the second along x with factor 2 from (1, 2, 3), its line from x -1 to
// x 3 (slots -4 and 4, ordered 4 and -4). The first again with its line running from z 6 to
// z 3: its slots come in order.
const fx::ZoneSpec kZoneAlongZ{
    {0, 0, 1}, {0, 0, 0}, 0, gdt::LineRecord{{{2, 5, 0, 0, 1, 0, 0, 1}}}};
// The line runs from parameter 3 to 6 along -z from z = 9: 9 - 3 = 6 and 9 - 6 = 3, the same slots
// as the first zone but with the larger one first.
const fx::ZoneSpec kZoneAlongZReversed{
    {0, 0, 1}, {0, 0, 0}, 0, gdt::LineRecord{{{3, 6, 0, 0, -1, 0, 0, 9}}}};
// The line runs along x from -1 to 3. Measured from the origin's x = 1 that is -2 and 2, and the
// direction of length 2 doubles it to -4 and 4.
const fx::ZoneSpec kZoneAlongX{
    {1, 0, 0}, {1, 2, 3}, 2, gdt::LineRecord{{{-1, 3, 1, 0, 0, 0, 0, 0}}}};
// Eight reals for each zone: the two slots, the larger first, then the direction and the origin.
// The spec's factor of 0 leaves the direction (0, 0, 1) as it is.
const std::vector<double> kRealsAlongZ{6, 3, 0, 0, 1, 0, 0, 0};
// Here the factor shows in the direction, (2, 0, 0), and the origin (1, 2, 3) follows it.
const std::vector<double> kRealsAlongX{4, -4, 2, 0, 0, 1, 2, 3};

TEST_F(ZoneDescriptions, ModeTwoTheProjectedZones) {
  const Id graphic = m().create(minihost::model::type::kLine, 0);
  struct Case {
    const char* what;
    std::vector<fx::ZoneSpec> zones;
    std::vector<Id> graphics;
    std::int32_t found;
    std::vector<double> reals;
  };
  // Found does not mean that there is a zone: graphics alone give found 1 with both counts 0.
  const Case cases[] = {
      {"none", {}, {}, 0, {}},
      {"graphics only: found, no zone", {}, {graphic}, 1, {}},
      {"one zone", {kZoneAlongZ}, {graphic}, 1, kRealsAlongZ},
      {"one zone already in order: not swapped", {kZoneAlongZReversed}, {}, 1, kRealsAlongZ},
      {"two zones", {kZoneAlongZ, kZoneAlongX}, {}, 1, {}},
  };
  std::int32_t c = 0;
  for (const Case& k : cases) {
    const Id s = fx::addType4(m(), part.owner, c++, 1, {0, 0, 0}, {0.1});
    const fx::ZoneElements made = fx::addProjectedZones(m(), s, k.zones, k.graphics);
    std::vector<double> reals = k.reals;
    // The row of two zones leaves its reals empty; they are the two lists joined here, in the
    // order in which the zones were added.
    if (k.zones.size() == 2) {
      reals = kRealsAlongZ;
      reals.insert(reals.end(), kRealsAlongX.begin(), kRealsAlongX.end());
    }
    markLedger();
    const ZoneOutputs z = both(s, 2, k.what);
    ASSERT_EQ(z.status, 0) << k.what;
    EXPECT_EQ(z.err, 0) << k.what;
    EXPECT_EQ(z.found, k.found) << k.what;
    const auto n = static_cast<std::int32_t>(k.zones.size());
    EXPECT_EQ(z.count, n) << k.what;
    EXPECT_EQ(z.realCount, 8 * n) << k.what;
    for (std::size_t i = 0; i < made.planes.size(); ++i)
      EXPECT_EQ(z.elements[i], made.planes[i]) << k.what << " " << i;
    // With two zones the third of the four element words must still hold its preset.
    EXPECT_EQ(z.elements[made.planes.size()], -1) << k.what << ": nothing past the count";
    expectPoint(z.reals.data(), reals, k.what);
    EXPECT_EQ(z.reals[reals.size()], -1) << k.what << ": nothing past the real count";
    for (std::int32_t i = 0; i < n; ++i)
      EXPECT_GE(z.reals[8 * i], z.reals[8 * i + 1]) << k.what << ": the larger slot first";
    expectBalanced((std::string(k.what) + ": the graphics freed").c_str());
  }
}

TEST_F(ZoneDescriptions, ModeTwoRefusesMoreThanTwoZones) {
  const Id s = fx::addType4(m(), part.owner, 0, 1, {0, 0, 0}, {0.1});
  fx::addProjectedZones(m(), s, std::vector<fx::ZoneSpec>{kZoneAlongZ, kZoneAlongX, kZoneAlongZ},
                        {m().create(minihost::model::type::kLine, 0)});
  markLedger();
  const ZoneOutputs z = both(s, 2, "three zones");
  EXPECT_EQ(z.status, 1);
  // Three zones are refused as a whole: the first two are not handed out either, and the graphics
  // already collected must still be freed.
  EXPECT_EQ(z.err, kInternal);
  EXPECT_EQ(z.found, 0);
  EXPECT_EQ(z.count, 0);
  EXPECT_EQ(z.realCount, 0);
  EXPECT_EQ(z.elements[0], -1) << "nothing written";
  EXPECT_EQ(z.reals[0], -1);
  expectBalanced("the graphics freed");
}

TEST_F(ZoneDescriptions, ModeTwoFaultSweep) {
  // Two zones, the largest number accepted, so that failures met while the second one is read are
  // covered too.
  const Id s = fx::addType4(m(), part.owner, 0, 1, {0, 0, 0}, {0.1});
  fx::addProjectedZones(m(), s, std::vector<fx::ZoneSpec>{kZoneAlongZ, kZoneAlongX},
                        {m().create(minihost::model::type::kLine, 0)});
  ZoneOutputs z;
  for (const char* entry : {"gt3rct", "gt3qct"})
    for (const Code injected : {kInjected, Code{198}}) {
      SCOPED_TRACE(entry);
      const bool full = std::string(entry) == "gt3rct";
      const std::int32_t mode = 2;
      sweepFaults(host(),
                  {.routine = entry,
                   .call =
                       [&](std::int32_t& e) {
                         z = ZoneOutputs{};
                         return full ? module().call<exp::GT3RCT>(
                                           kModel, s, mode, z.found, z.count, z.elements.data(),
                                           z.zero1, z.reserved1, z.realCount, z.reals.data(),
                                           z.zero2, z.reserved2, e)
                                     : module().call<exp::GT3QCT>(kModel, s, mode, z.found, z.count,
                                                                  z.zero1, z.realCount, z.zero2, e);
                       },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t e) {
                         EXPECT_EQ(status, 1) << p;
                         EXPECT_EQ(e, mapped(injected)) << p;
                         EXPECT_EQ(z.found, 0) << p;
                         EXPECT_EQ(z.count, 0) << p;
                         EXPECT_EQ(z.realCount, 0) << p;
                         // Also a failure in the second zone leaves the element list alone, so the
                         // routine writes it only once both zones have been read.
                         EXPECT_EQ(z.elements[0], -1) << p << ": nothing written";
                       },
                   .code = injected,
                   .afterWork = true});
    }
}

// ---- gt3rpix ------------------------------------------------------------------------------------

class Proximity : public Placements {
 protected:
  int rpix(Id e) {
    // Preset so that the 0 expected for a face without an answer is one the routine wrote.
    answer = -1;
    return module().call<exp::GT3RPIX>(kModel, e, answer, err);
  }
  std::int32_t answer = -1, err = -1;
};

TEST_F(Proximity, TheHostsAnswerUnchanged) {
  const Id given = m().create(minihost::model::type::kLine, 0);
  ASSERT_TRUE(fx::setProximity(m(), part.top, given));
  ASSERT_EQ(rpix(part.top), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(answer, given);
  // No proximity element is a normal answer: status 0 with 0, not an error.
  ASSERT_EQ(rpix(part.bottom), 0);
  EXPECT_EQ(answer, 0) << "none set";
  EXPECT_EQ(rpix(0), 1);
  EXPECT_EQ(err, 3) << "element 0: the host's code passes";
  EXPECT_EQ(answer, 0);
}

TEST_F(Proximity, FaultSweep) {
  // The answer of a clean run is part.bottom and so not 0, which lets the 0 checked after a
  // failure show that the output was cleared.
  ASSERT_TRUE(fx::setProximity(m(), part.top, part.bottom));
  for (const Code injected : {kInjected, Code{198}})
    sweepFaults(host(), {.routine = "gt3rpix",
                         .call =
                             [&](std::int32_t& e) {
                               return module().call<exp::GT3RPIX>(kModel, part.top, answer, e);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, mapped(injected)) << p;
                               EXPECT_EQ(answer, 0) << p;
                             },
                         .code = injected,
                         .afterWork = true});
}

}  // namespace
}  // namespace gdt::test
