// The host's leaders of annotations called directly: gyatlp with its refusals, the counts, the
// leader data of gygayi and the leader gyzsym and gymayn address, gydtlp, the drafting switch of
// tczl3d, a start that follows its annotation; tcvapi, "LVMECA" and the descriptor count; and
// the arguments refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/model/leaders.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;
using model::Point2;
namespace fx = testing;

// Stands for a coordinate or size that is not finite in the refusal tests below, where it must be
// turned down before it reaches the model.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Absorbs the rounding of sine and cosine after a rotation; points that were not rotated are
// compared exactly instead.
constexpr double kEps = 1e-12;

// Compares the coordinates separately and strictly. A NaN in either point makes the comparison
// false, so a broken coordinate cannot pass as near.
bool near(Point2 a, Point2 b, double eps = kEps) {
  return std::abs(a[0] - b[0]) < eps && std::abs(a[1] - b[1]) < eps;
}

// A frame annotation placed at (10, 10) in no view and a point to attach leaders to; t2 is the
// model's second tolerance.
class Leaders : public ::testing::Test, public HostFixture {
 protected:
  // Members are initialised in the order they stand here, after the HostFixture base, so m is
  // ready when the frame, the target and t2 are taken from it.
  Id frame = fx::addOtherAnnotation(m);
  // An element that is not an annotation: identifiers from the same helper are refused with
  // kNotAnAnnotation where an annotation is wanted. It serves here as the thing leaders attach to.
  Id target = element();
  double t2 = m.tolerances[1];

  // The body runs after the members, so the frame exists when it is placed. EXPECT is used because
  // the fatal ASSERT macros return from the function and cannot stand in a constructor.
  Leaders() { EXPECT_TRUE(fx::place(m, frame, fx::frameBlock(0, {10, 10}))); }

  // gyatlp on the frame with `points`, anchor 1, side 2, attach mode 2, the target.
  int attach(const std::vector<Point2>& points, std::int32_t mode = 2) {
    // gyatlp takes the coordinates as one run of x, y pairs: {12, 10}, {20, 4}, {30, 0} becomes
    // six doubles.
    std::vector<double> flat;
    for (const Point2& p : points) flat.insert(flat.end(), p.begin(), p.end());
    // The count passed is of points, not of doubles, so the six doubles above go with a count of
    // 3. The status is returned unchecked, which lets the refusal tests use this helper too.
    return gyatlp(mh, frame, static_cast<std::int32_t>(points.size()), flat.data(), 1, 2, mode,
                  target, err);
  }

  // n starts at -1, so a call that leaves its output alone cannot be taken for a count of zero.
  std::int32_t count() {
    std::int32_t n = -1, presentation = 0, w3 = 0, w4 = 0, w5 = 0;
    EXPECT_EQ(gynanl(mh, frame, n, presentation, w3, w4, w5, err), 0);
    return n;
  }

  // gygayi of leader `k`: its symbol, sizes and data.
  struct Read {
    std::int32_t symbol = 0;
    double size1 = 0, size2 = 0;
    std::array<double, 4> data{};
  };
  // Reading has a lasting effect: leader k, counted from 1, becomes the one gyzsym and gymayn
  // address next. Some tests call this for that effect alone and drop the result.
  Read read(std::int32_t k) {
    Read r;
    std::int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
    EXPECT_EQ(
        gygayi(mh, frame, k, r.symbol, r.size1, r.size2, w1, w2, r.data.data(), w3, w4, w5, err), 0)
        << "leader " << k << " code " << err;
    return r;
  }

  // The table gyzsym gives for the leader addressed now.
  std::array<std::int32_t, 13> usable() {
    // Entry i answers for symbol i + 1, with 2 for a symbol the leader can draw and 1 for one it
    // cannot.
    std::array<std::int32_t, 13> t{};
    // The point must be given even though the tests look only at the table, since gyzsym refuses a
    // null pointer here with kBadArgument.
    const std::array<double, 2> end{};
    EXPECT_EQ(gyzsym(mh, frame, end.data(), t.data(), err), 0) << err;
    return t;
  }

  // Gives the model's own state by reference, so clearing the leaders through it changes the model
  // directly, without going through gydtlp.
  model::AnnotationState& state() { return m.draftingObjects().annotations[frame]; }
};

// --- gyatlp and the counts -----------------------------------------------------------------------

TEST_F(Leaders, GyatlpStoresTheLeaderAsGivenAndTheCountsGrow) {
  // Three points are start, knee and end. All three are kept, though gygayi later gives only the
  // start and the end.
  ASSERT_EQ(attach({{12, 10}, {20, 4}, {30, 0}}), 0) << err;
  ASSERT_EQ(fx::leadersOf(m, frame).size(), 1u);
  const model::LeaderState& l = fx::leadersOf(m, frame)[0];
  EXPECT_EQ(l.pointCount, 3);
  EXPECT_EQ(fx::leaderPoints(m, frame, 1), (std::vector<Point2>{{12, 10}, {20, 4}, {30, 0}}));
  EXPECT_EQ(l.anchor, 1);
  EXPECT_EQ(l.side, 2);
  EXPECT_EQ(l.attachMode, 2);
  EXPECT_EQ(l.attach, target);
  EXPECT_EQ(count(), 1);

  // The second leader differs in point count and attach mode, and l is not used after this call,
  // since a container that grows may move its elements.
  ASSERT_EQ(attach({{10, 12}, {0, 0}}, 1), 0) << err;
  EXPECT_EQ(count(), 2);
  // gyganl gets seven of these eight words beside n, and the loop below shows that none of them
  // comes back with a value other than 0.
  std::int32_t w[8]{}, n = 0;
  EXPECT_EQ(gyganl(mh, frame, w[0], w[1], w[2], n, w[3], w[4], w[5], w[6], err), 0);
  EXPECT_EQ(n, 2) << "gyganl gives the count as its sixth argument";
  for (const std::int32_t v : w) EXPECT_EQ(v, 0);
}

// Having no leaders is a normal answer with status 0, not a failure, and the presentation word is
// still given.
TEST_F(Leaders, AnAnnotationWithoutLeadersCountsNoneAndGivesItsPresentationWord) {
  // Of the two numbers set, the first, 7, is the one gynanl hands back as its presentation word.
  ASSERT_TRUE(fx::setAnnotationWords(m, frame, {7, 9, {}}));
  // The three words start at 1, so their sum of 0 afterwards shows that the call writes them.
  std::int32_t n = -1, presentation = 0, w3 = 1, w4 = 1, w5 = 1;
  ASSERT_EQ(gynanl(mh, frame, n, presentation, w3, w4, w5, err), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(presentation, 7);
  EXPECT_EQ(w3 + w4 + w5, 0);
  const Id bare = fx::addOtherAnnotation(m);  // the host keeps nothing of it
  ASSERT_EQ(gynanl(mh, bare, n, presentation, w3, w4, w5, err), 0);
  EXPECT_EQ(n, 0);
  // The lookup is by count because indexing a map would itself make the entry whose absence is
  // checked.
  EXPECT_EQ(m.draftingObjects().annotations.count(bare), 0u) << "a read makes no state";
}

// The knee rule: a three-point leader whose knee lies within t2 of its end is refused with 5813,
// and nothing is made; one knee 1.5 t2 further towards the start is taken.
TEST_F(Leaders, AKneeWithinT2OfTheEndIsRefusedWith5813) {
  struct Case {
    const char* what;
    double gap;  // of the knee from the end (30, 0), towards the start, in t2
    bool refused;
  };
  // The knee stands at x = 30 - gap * t2, so a gap of 0.5 puts it half of t2 before the end and is
  // refused, while 1.5 is taken. At a gap of exactly 1 the rounding of that subtraction could
  // decide the outcome, and no case relies on it.
  for (const Case c : {Case{"knee on the end", 0.0, true}, Case{"half t2 off", 0.5, true},
                       Case{"just within t2", 0.999, true}, Case{"moved on by 1.5 t2", 1.5, false},
                       Case{"far off", 100.0, false}}) {
    SCOPED_TRACE(c.what);
    // Each case starts without leaders, so an accepted one has to give a count of exactly 1 and a
    // refused one is compared with an empty list.
    state().leaders.clear();
    const model::DraftingObjects before = m.draftingObjects();
    // The fixture's err outlives the call, so it is cleared to keep an earlier case's code from
    // being read as this one's.
    err = 0;
    const int status = attach({{12, 10}, {30 - c.gap * t2, 0}, {30, 0}});
    if (c.refused) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(err, code::kLeaderKneeAtEnd);
      EXPECT_EQ(m.draftingObjects(), before) << "nothing is made";
    } else {
      EXPECT_EQ(status, 0) << err;
      EXPECT_EQ(count(), 1);
    }
  }
  state().leaders.clear();
  EXPECT_EQ(attach({{12, 10}, {30, 0}}), 0) << "a two-point leader has no knee to refuse";
}

// The refusals a fixture sets: the matching leaders fail with the code, the others are made.
TEST_F(Leaders, AFixtureRefusalFailsTheLeadersItMatches) {
  struct Case {
    const char* what;
    std::int32_t code, pointCount, attachMode;
    std::int32_t points, mode;
    bool refused;
  };
  // Each row gives the refusal's code, point count and attach mode, then the leader's own point
  // count and mode. A 0 in the filter matches any value, and both parts must match: a filter of 2
  // points lets a three-point leader through, and a filter of mode 1 lets mode 2 through.
  const std::vector<Case> cases = {
      {"5813 on two points", code::kLeaderKneeAtEnd, 2, 0, 2, 1, true},
      {"5813 on two points, three given", code::kLeaderKneeAtEnd, 2, 0, 3, 1, false},
      {"5792 in attach mode 1", code::kLeaderConflict, 0, 1, 3, 1, true},
      {"5792 in attach mode 1, mode 2 given", code::kLeaderConflict, 0, 1, 3, 2, false},
      {"5430 on every leader", code::kLeaderNotAttached, 0, 0, 2, 2, true},
      {"5421 on three points in mode 2", code::kLeaderTargetRefused, 3, 2, 3, 2, true},
      {"lifted", 0, 0, 0, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().leaders.clear();
    // A newly set refusal takes the place of the one before, so the order of the rows matters. The
    // row for every leader would otherwise still answer 5430 to the next row, which expects its
    // own code, and the last row passes because code 0 lifts the refusal.
    fx::refuseLeaders(m, frame, c.code, c.pointCount, c.attachMode);
    err = 0;
    const std::vector<Point2> points = c.points == 2
                                           ? std::vector<Point2>{{12, 10}, {30, 0}}
                                           : std::vector<Point2>{{12, 10}, {20, 5}, {30, 0}};
    const int status = attach(points, c.mode);
    EXPECT_EQ(status, c.refused ? 1 : 0);
    EXPECT_EQ(err, c.refused ? c.code : 0);
    EXPECT_EQ(count(), c.refused ? 0 : 1);
  }
}

// Leader k is the k-th one attached, counted from 1. The end's y is chosen equal to k, so reading
// leader 2 must give 40, 2 and a mixed-up order would show at once.
TEST_F(Leaders, LeadersAreNumberedInCreationOrder) {
  for (double y : {1.0, 2.0, 3.0}) ASSERT_EQ(attach({{12, 10}, {40, y}}), 0);
  for (std::int32_t k = 1; k <= 3; ++k)
    EXPECT_EQ(read(k).data, (std::array<double, 4>{12, 10, 40, static_cast<double>(k)}));
}

// A leader holds its own copy of the end point and the attach identifier. Since all the drafting
// objects are compared, the identifier stays too, although it then names an erased element.
TEST_F(Leaders, ErasingTheAttachElementChangesNothingOfTheLeader) {
  ASSERT_EQ(attach({{12, 10}, {20, 4}, {30, 0}}), 0);
  const model::DraftingObjects before = m.draftingObjects();
  ASSERT_TRUE(m.erase(target));
  EXPECT_EQ(m.draftingObjects(), before);
  EXPECT_EQ(read(1).data, (std::array<double, 4>{12, 10, 30, 0}));
}

// --- gygayi, gyzsym, gymayn --------------------------------------------------------------------

TEST_F(Leaders, GygayiGivesTheSymbolSizesAndTheStartAndEnd) {
  ASSERT_EQ(attach({{12, 10}, {20, 4}, {30, 0}}), 0);
  // The leader number is counted from 1 here, as in gygayi, while the list from leadersOf is
  // indexed from 0.
  ASSERT_TRUE(fx::setLeaderSymbol(m, frame, 1, 4, 2.5, 0.75));
  const Read r = read(1);
  EXPECT_EQ(r.symbol, 4);
  EXPECT_EQ(r.size1, 2.5);
  EXPECT_EQ(r.size2, 0.75);
  EXPECT_EQ(r.data, (std::array<double, 4>{12, 10, 30, 0})) << "the knee is not in the data";
}

// gymayn after gygayi of leader 2: leader 2 takes the end point (the data from its byte 16
// on), the symbol, the sizes handed back in reverse order and the scale; leaders 1 and 3 keep
// theirs.
TEST_F(Leaders, GymaynAfterGygayiOfLeader2ChangesLeader2Only) {
  for (double y : {1.0, 2.0, 3.0}) ASSERT_EQ(attach({{12, 10}, {40, y}}), 0);
  for (std::int32_t k = 1; k <= 3; ++k) ASSERT_TRUE(fx::setLeaderSymbol(m, frame, k, 1, 2.0, 3.0));
  // These are copies, not references, so the comparison at the end is with the leaders as they
  // were before gymayn.
  const model::LeaderState first = fx::leadersOf(m, frame)[0], third = fx::leadersOf(m, frame)[2];
  // This read does two jobs: it fetches the data to edit and makes leader 2 the one gymayn will
  // change.
  Read r = read(2);
  r.data[2] = 44;
  r.data[3] = 5;
  // Two doubles into the data is the end point, the only point gymayn takes. Leader 2 has size1
  // 2.0 and size2 3.0, so the call passes 3.0 and then 2.0, and gymayn stores them as size1 2.0
  // and size2 3.0 again.
  ASSERT_EQ(gymayn(mh, frame, r.data.data() + 2, 11, r.size2, r.size1, 1.5, err), 0) << err;

  const model::LeaderState& l = fx::leadersOf(m, frame)[1];
  // The start stays at 12, 10, because gymayn replaces just the last point.
  EXPECT_EQ(fx::leaderPoints(m, frame, 2), (std::vector<Point2>{{12, 10}, {44, 5}}));
  EXPECT_EQ(l.symbol, 11);
  EXPECT_EQ(l.size1, 2.0) << "the reverse order of gymayn's sizes puts each back";
  EXPECT_EQ(l.size2, 3.0);
  EXPECT_EQ(l.scale, 1.5);
  EXPECT_EQ(fx::leadersOf(m, frame)[0], first);
  EXPECT_EQ(fx::leadersOf(m, frame)[2], third);
}

// Before any read the addressed leader is the first one, not the one made last.
TEST_F(Leaders, WithoutAGygayiReadGyzsymAndGymaynAddressLeader1) {
  for (double y : {1.0, 2.0}) ASSERT_EQ(attach({{12, 10}, {40, y}}), 0);
  // Symbol 1 is barred on leader 2 alone, so the first table entry tells the two leaders apart: 2
  // means leader 1 was addressed, and 1 would mean leader 2.
  ASSERT_TRUE(fx::setUnusableSymbols(m, frame, 2, {1, 2, 3}));
  EXPECT_EQ(usable()[0], 2) << "leader 1 can draw every symbol";
  const std::array<double, 2> end{50, 50};
  ASSERT_EQ(gymayn(mh, frame, end.data(), 3, 0.0, 0.0, 1.0, err), 0);
  EXPECT_EQ(fx::leaderPoints(m, frame, 1).back(), (Point2{50, 50}));
  EXPECT_EQ(fx::leaderPoints(m, frame, 2).back(), (Point2{40, 2}));
}

// The addressed leader changes with every gygayi call, so the same gyzsym call gives two different
// tables here.
TEST_F(Leaders, GyzsymGivesTheUsabilityOfTheLeaderGygayiReadLast) {
  for (double y : {1.0, 2.0}) ASSERT_EQ(attach({{12, 10}, {40, y}}), 0);
  ASSERT_TRUE(fx::setUnusableSymbols(m, frame, 2, {3, 11}));
  read(1);
  EXPECT_EQ(usable(), (std::array<std::int32_t, 13>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  read(2);
  // Symbols 3 and 11 are barred, which puts the value 1 at indices 2 and 10.
  EXPECT_EQ(usable(), (std::array<std::int32_t, 13>{2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2}));
  EXPECT_FALSE(fx::setUnusableSymbols(m, frame, 2, {14})) << "no symbol 14";
  EXPECT_FALSE(fx::setUnusableSymbols(m, frame, 3, {1})) << "no leader 3";
}

// --- gydtlp ------------------------------------------------------------------------------------

TEST_F(Leaders, GydtlpDetachesEveryLeaderAndSucceedsWithNone) {
  for (double y : {1.0, 2.0}) ASSERT_EQ(attach({{12, 10}, {40, y}}), 0);
  // Leaves leader 2 as the one last read. Detaching has to drop that too, or the calls after the
  // next attach would address a leader 2 that no longer exists.
  read(2);
  std::int32_t word = 7;
  ASSERT_EQ(gydtlp(mh, frame, 1, word, err), 0);
  EXPECT_EQ(word, 7) << "the caller's word is left as it is";
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(gydtlp(mh, frame, 1, word, err), 0) << "none to detach";
  const Id bare = fx::addOtherAnnotation(m);
  EXPECT_EQ(gydtlp(mh, bare, 1, word, err), 0);
  EXPECT_EQ(m.draftingObjects().annotations.count(bare), 0u);
  // The next leader is leader 1, the one gyzsym and gymayn address before any gygayi.
  ASSERT_EQ(attach({{12, 10}, {40, 9}}), 0);
  EXPECT_EQ(usable()[0], 2);
  const std::array<double, 2> end{41, 9};
  // The sizes go in reversed order again, so this stores size1 as 2.0 and size2 as 1.0.
  ASSERT_EQ(gymayn(mh, frame, end.data(), 5, 1.0, 2.0, 1.0, err), 0) << err;
  const Read first = read(1);
  EXPECT_EQ(first.data[2], 41);
  EXPECT_EQ(first.data[3], 9);
  EXPECT_EQ(first.symbol, 5);
  EXPECT_EQ(state().lastLeaderRead, 1);
}

// --- The start follows its annotation ----------------------------------------------------------

TEST_F(Leaders, TheStartFollowsEveryMoveAndRotationOfItsAnnotation) {
  ASSERT_EQ(attach({{12, 10}, {20, 4}, {30, 0}}), 0);
  // The annotation goes from (10, 10) to (15, 7), and the start goes with it by the same step,
  // from (12, 10) to (17, 7).
  ASSERT_TRUE(fx::moveAnnotation(m, frame, {5, -3}));
  EXPECT_EQ(fx::leaderPoints(m, frame, 1), (std::vector<Point2>{{17, 7}, {20, 4}, {30, 0}}))
      << "the knee and the end stay on the geometry";
  EXPECT_EQ(read(1).data, (std::array<double, 4>{17, 7, 30, 0}));

  // The start lies at (2, 0) from the position. A quarter turn anticlockwise makes that (0, 2),
  // which gives (15, 9).
  ASSERT_TRUE(fx::rotateAnnotation(m, frame, std::numbers::pi / 2));  // about (15, 7)
  const std::vector<Point2> turned = fx::leaderPoints(m, frame, 1);
  EXPECT_TRUE(near(turned[0], {15, 9})) << turned[0][0] << ", " << turned[0][1];
  // The end is compared exactly because a rotation leaves it alone and so adds no rounding.
  EXPECT_EQ(turned[2], (Point2{30, 0}));
  const Read r = read(1);
  EXPECT_TRUE(near({r.data[0], r.data[1]}, {15, 9}));

  // A leader made on the turned annotation keeps its start where it was given, then turns with
  // it: (-1, 5) from the position is (5, 1) in the annotation's own axes.
  ASSERT_EQ(attach({{14, 12}, {0, 0}}), 0);
  EXPECT_TRUE(near(fx::leaderPoints(m, frame, 2)[0], {14, 12}));
  // The angle adds to the current one, so this brings the annotation back to its first direction.
  // The second start's offset (-1, 5) turns into (5, 1), which gives (20, 8).
  ASSERT_TRUE(fx::rotateAnnotation(m, frame, -std::numbers::pi / 2));
  EXPECT_TRUE(near(fx::leaderPoints(m, frame, 2)[0], {20, 8}));
  EXPECT_TRUE(near(fx::leaderPoints(m, frame, 1)[0], {17, 7})) << "turned back";
}

// The snapshot that sweeps compare takes the leaders but not the host's memo of the leader
// gygayi read last: a read changes nothing of the model.
TEST_F(Leaders, TheSnapshotTakesTheLeadersButNotTheLastRead) {
  for (double y : {1.0, 2.0}) ASSERT_EQ(attach({{12, 10}, {40, y}}), 0);
  const fx::ModelSnapshot before = fx::snapshot(m);
  read(2);
  EXPECT_EQ(fx::firstDifference(before, fx::snapshot(m)), "");
  // The read above still addresses leader 2, so this moves its end from (40, 2) to (41, 2). It
  // shows that the snapshot does see a real change in a leader.
  const std::array<double, 2> end{41, 2};
  // Symbol 0 is accepted, although the table of gyzsym starts at symbol 1; the refusal cases below
  // use -1 and 14.
  ASSERT_EQ(gymayn(mh, frame, end.data(), 0, 0.0, 0.0, 1.0, err), 0);
  EXPECT_NE(fx::firstDifference(before, fx::snapshot(m)), "");
}

// --- tczl3d ------------------------------------------------------------------------------------

TEST_F(Leaders, Tczl3dTurnsTheDraftingSwitchOnWith2AndOffWith0AgainAndAgain) {
  struct Step {
    std::int32_t two, word;
    std::int32_t on;  // the ledger's switch after it
  };
  // The switch carries over from step to step, so each row depends on those before it. The row {1,
  // 0} comes while the switch is on and {3, 2} while it is off, so acting on the second argument
  // alone would show as a wrong value in both.
  const std::vector<Step> steps = {
      {2, 0, 0},  // off, also when it was off
      {2, 2, 1}, {2, 2, 1}, {2, 0, 0},
      {2, 0, 0}, {2, 2, 1}, {1, 0, 1},  // another first argument changes nothing
      {2, 1, 1},                        // nor does another word
      {2, 0, 0}, {3, 2, 0}, {2, 5, 0},
  };
  EXPECT_EQ(host.ledger().draftingSwitch, 0) << "the switch starts off";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    tczl3d(steps[i].two, steps[i].word);
    EXPECT_EQ(host.ledger().draftingSwitch, steps[i].on)
        << "after step " << i << ": (" << steps[i].two << ", " << steps[i].word << ")";
  }
}

TEST_F(Leaders, ALedgerWithTheSwitchOnDiffersFromOneWithItOff) {
  // Taken as a copy, so it keeps the ledger with the switch off while the host's own ledger
  // changes.
  const fx::Ledger off = host.ledger();
  tczl3d(2, 2);
  EXPECT_NE(host.ledger(), off);
  tczl3d(2, 0);
  EXPECT_EQ(host.ledger(), off);
}

// --- tcvapi, "LVMECA", the descriptor count ----------------------------------------------------

TEST_F(Leaders, TcvapiGivesTheAnswerAFixtureSetOrLeavesAnErrorWord) {
  std::int32_t internal = 0;
  // tcvapi takes the internal reference that giucnv gives, not the element's identifier, as the
  // last call of this test confirms.
  ASSERT_EQ(giucnv(frame, internal, 0, 0, 0, err), 0);
  // The outputs start at 9, a value neither the default nor the fixture's answer uses, so an
  // output left unwritten would be noticed.
  double point[2]{9, 9}, direction[2]{9, 9}, length = 9;
  std::int32_t work = 9;
  ASSERT_EQ(tcvapi(internal, point, direction, length, work, 0, 0, 0, err), 0);
  EXPECT_EQ((Point2{point[0], point[1]}), (Point2{0, 0}));
  EXPECT_EQ((Point2{direction[0], direction[1]}), (Point2{1, 0})) << "the host's default";
  EXPECT_EQ(length, 0.0);
  EXPECT_EQ(work, 0);

  fx::setApiAnswer(m, frame, {3, 4}, {0, 1}, 2.5);
  ASSERT_EQ(tcvapi(internal, point, direction, length, work, 0, 0, 0, err), 0);
  EXPECT_EQ((Point2{point[0], point[1]}), (Point2{3, 4}));
  EXPECT_EQ((Point2{direction[0], direction[1]}), (Point2{0, 1}));
  EXPECT_EQ(length, 2.5);

  // The refusal wins over the answer set before it, which is not removed first.
  fx::refuseApi(m, frame);
  err = 0;
  EXPECT_EQ(tcvapi(internal, point, direction, length, work, 0, 0, 0, err), 1);
  EXPECT_EQ(err, code::kNoApiAnswer);
  // The outputs still held 3, 4, 0, 1 and 2.5 from the call before, so a sum of 0 shows that a
  // failing call clears them.
  EXPECT_EQ(point[0] + point[1] + direction[0] + direction[1] + length, 0.0);

  EXPECT_EQ(tcvapi(frame, point, direction, length, work, 0, 0, 0, err), 1)
      << "the element's identifier is no internal reference";
  EXPECT_EQ(err, code::kNoElement);
}

// The variable is reached in two ways, through the handle with tcbrte and tcbmte and directly by
// the fixture, and both work on the same stored value.
TEST_F(Leaders, LvmecaIs0UntilWrittenAndReadBackThroughTheHandle) {
  std::int32_t handle = 0, value = -1, work = 0;
  ASSERT_EQ(giucnz(frame, handle, err), 0);
  // Type 4 and count 1 are the pair taken here; type 8 and counts of 0 or 2 are among the refusals
  // below. The value starts at -1, so the 0 must come from the call.
  ASSERT_EQ(tcbrte(handle, "LVMECA", 4, 1, value, work, err), 0);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(tcbmte(handle, "LVMECA", 4, 1, 23, work, err), 0);
  ASSERT_EQ(tcbrte(handle, "LVMECA  ", 4, 1, value, work, err), 0) << "trailing blanks";
  EXPECT_EQ(value, 23);
  EXPECT_EQ(fx::lvmeca(m, frame), 23);
  fx::setLvmeca(m, frame, 5);
  ASSERT_EQ(tcbrte(handle, "LVMECA", 4, 1, value, work, err), 0);
  EXPECT_EQ(value, 5);
}

// The count belongs to the annotation: setting it to 2 on one leaves another at 1.
TEST_F(Leaders, TheDescriptorCountIs1UnlessAFixtureSetsIt) {
  std::int32_t descriptor = 0, w2 = 0, w3 = 0, w4 = 0, n = 0;
  ASSERT_EQ(gyucnv(frame, descriptor, w2, w3, w4, err), 0);
  ASSERT_EQ(tcglda(descriptor, n, err), 0);
  EXPECT_EQ(n, 1);
  // The descriptor is not fetched again after this, so the count is looked up when tcglda is
  // called and not fixed when gyucnv made the descriptor.
  fx::setDescriptorCount(m, frame, 2);
  ASSERT_EQ(tcglda(descriptor, n, err), 0);
  EXPECT_EQ(n, 2);

  const Id other = fx::addOtherAnnotation(m);
  std::int32_t second = 0;
  ASSERT_EQ(gyucnv(other, second, w2, w3, w4, err), 0);
  EXPECT_NE(second, descriptor);
  ASSERT_EQ(tcglda(second, n, err), 0);
  EXPECT_EQ(n, 1);
}

// --- Arguments refused -------------------------------------------------------------------------

// gyatlp's arguments, each refused with its code; no leader is made.
TEST_F(Leaders, GyatlpRefusesBadArgumentsAndMakesNothing) {
  const Id point = element();
  // Making an annotation and erasing it gives an identifier that was once valid, a different case
  // from 0.
  const Id gone = fx::addOtherAnnotation(m);
  ASSERT_TRUE(m.erase(gone));
  // The row with 4 points passes the three-point array, so the count has to be refused before the
  // points are read, or the read would run past its six doubles.
  const double two[4]{12, 10, 40, 0}, three[6]{12, 10, 20, 4, 30, 0};
  const double nan[4]{12, kNaN, 40, 0};
  struct Case {
    const char* what;
    std::int32_t model;
    Id annotation;
    std::int32_t count;
    const double* points;
    std::int32_t anchor, side, mode;
    Id attach;
    std::int32_t code;
  };
  // The numeric rows use values just outside what is taken, such as 1 and 4 for the point count,
  // where 2 and 3 are accepted. The remaining arguments of a row are valid, so the expected code
  // can be put down to the one its name mentions.
  const std::vector<Case> cases = {
      {"no model", kNoModel, frame, 2, two, 1, 2, 2, target, code::kBadModel},
      {"annotation 0", mh, 0, 2, two, 1, 2, 2, target, code::kNoElement},
      {"erased annotation", mh, gone, 2, two, 1, 2, 2, target, code::kNoElement},
      {"a point for the annotation", mh, point, 2, two, 1, 2, 2, target, code::kNotAnAnnotation},
      {"attach element 0", mh, frame, 2, two, 1, 2, 2, 0, code::kNoElement},
      {"attach element erased", mh, frame, 2, two, 1, 2, 2, gone, code::kNoElement},
      {"1 point", mh, frame, 1, two, 1, 2, 2, target, code::kBadArgument},
      {"4 points", mh, frame, 4, three, 1, 2, 2, target, code::kBadArgument},
      {"no points", mh, frame, 2, nullptr, 1, 2, 2, target, code::kBadArgument},
      {"a point not finite", mh, frame, 2, nan, 1, 2, 2, target, code::kBadArgument},
      {"anchor 0", mh, frame, 2, two, 0, 2, 2, target, code::kBadArgument},
      {"anchor 10", mh, frame, 2, two, 10, 2, 2, target, code::kBadArgument},
      {"side 0", mh, frame, 2, two, 1, 0, 2, target, code::kBadArgument},
      {"side 5", mh, frame, 2, two, 1, 5, 2, target, code::kBadArgument},
      {"attach mode 0", mh, frame, 3, three, 1, 2, 0, target, code::kBadArgument},
      {"attach mode 3", mh, frame, 3, three, 1, 2, 3, target, code::kBadArgument},
  };
  const model::DraftingObjects before = m.draftingObjects();
  for (const Case& c : cases) {
    std::int32_t e = 0;
    EXPECT_EQ(
        gyatlp(c.model, c.annotation, c.count, c.points, c.anchor, c.side, c.mode, c.attach, e), 1)
        << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(m.draftingObjects(), before) << c.what;
  }
}

// Each call refused with its code, the model's drafting objects unchanged.
TEST_F(Leaders, BadArgumentsAreRefusedWithAClearCodeAndChangeNothing) {
  // The frame gets exactly one leader, which makes leader 2 the first number out of range.
  ASSERT_EQ(attach({{12, 10}, {40, 1}}), 0);
  const Id point = element();
  const Id gone = fx::addOtherAnnotation(m);
  ASSERT_TRUE(m.erase(gone));
  const Id lone = fx::addOtherAnnotation(m);  // no leader
  // Scratch outputs shared by all the calls below. Their values carry over from case to case and
  // are not checked; only the status, the code and the model count.
  std::int32_t i = 0, j = 0, k = 0, l = 0, n = 0;
  double a = 0, b = 0;
  double data[4]{};
  std::int32_t table[13]{};
  const double end[2]{1, 1}, badEnd[2]{kNaN, 1};
  std::int32_t internal = 0;
  // Converting a point succeeds, so in the tcvapi case that uses this reference the refusal comes
  // from tcvapi itself.
  ASSERT_EQ(giucnv(point, internal, 0, 0, 0, err), 0);
  std::int32_t w[8]{};

  struct Case {
    const char* what;
    // The functions differ in their arguments, so each call is wrapped to one form that returns
    // the status and writes its code to e. The lambdas hold the locals by reference, so the list
    // must not outlive this test body.
    std::function<int(std::int32_t&)> call;
    std::int32_t code;
  };
  const std::vector<Case> cases = {
      {"gynanl: a point", [&](auto& e) { return gynanl(mh, point, n, i, j, k, l, e); },
       code::kNotAnAnnotation},
      {"gynanl: no model", [&](auto& e) { return gynanl(kNoModel, frame, n, i, j, k, l, e); },
       code::kBadModel},
      {"gyganl: erased annotation",
       [&](auto& e) { return gyganl(mh, gone, w[0], w[1], w[2], n, w[3], w[4], w[5], w[6], e); },
       code::kNoElement},
      {"gygayi: leader 0",
       [&](auto& e) { return gygayi(mh, frame, 0, i, a, b, j, k, data, l, n, w[0], e); },
       code::kNoSuchLeader},
      {"gygayi: leader 2 of 1",
       [&](auto& e) { return gygayi(mh, frame, 2, i, a, b, j, k, data, l, n, w[0], e); },
       code::kNoSuchLeader},
      {"gygayi: no data",
       [&](auto& e) { return gygayi(mh, frame, 1, i, a, b, j, k, nullptr, l, n, w[0], e); },
       code::kBadArgument},
      {"gygayi: a point",
       [&](auto& e) { return gygayi(mh, point, 1, i, a, b, j, k, data, l, n, w[0], e); },
       code::kNotAnAnnotation},
      {"gyzsym: no leader", [&](auto& e) { return gyzsym(mh, lone, end, table, e); },
       code::kNoSuchLeader},
      {"gyzsym: no table", [&](auto& e) { return gyzsym(mh, frame, end, nullptr, e); },
       code::kBadArgument},
      {"gyzsym: no data", [&](auto& e) { return gyzsym(mh, frame, nullptr, table, e); },
       code::kBadArgument},
      {"gymayn: no leader", [&](auto& e) { return gymayn(mh, lone, end, 1, 1.0, 1.0, 1.0, e); },
       code::kNoSuchLeader},
      {"gymayn: symbol 14", [&](auto& e) { return gymayn(mh, frame, end, 14, 1.0, 1.0, 1.0, e); },
       code::kBadArgument},
      {"gymayn: symbol -1", [&](auto& e) { return gymayn(mh, frame, end, -1, 1.0, 1.0, 1.0, e); },
       code::kBadArgument},
      {"gymayn: an end not finite",
       [&](auto& e) { return gymayn(mh, frame, badEnd, 1, 1.0, 1.0, 1.0, e); }, code::kBadArgument},
      {"gymayn: no data", [&](auto& e) { return gymayn(mh, frame, nullptr, 1, 1.0, 1.0, 1.0, e); },
       code::kBadArgument},
      {"gymayn: a negative size",
       [&](auto& e) { return gymayn(mh, frame, end, 1, -1.0, 1.0, 1.0, e); }, code::kBadArgument},
      {"gymayn: a size not finite",
       [&](auto& e) { return gymayn(mh, frame, end, 1, 1.0, kNaN, 1.0, e); }, code::kBadArgument},
      {"gymayn: a negative scale",
       [&](auto& e) { return gymayn(mh, frame, end, 1, 1.0, 1.0, -0.5, e); }, code::kBadArgument},
      {"gydtlp: mode 2", [&](auto& e) { return gydtlp(mh, frame, 2, i, e); }, code::kBadArgument},
      {"gydtlp: a point", [&](auto& e) { return gydtlp(mh, point, 1, i, e); },
       code::kNotAnAnnotation},
      {"tcvapi: not an annotation",
       [&](auto& e) { return tcvapi(internal, data, data + 2, a, i, 0, 0, 0, e); },
       code::kNotAnAnnotation},
      {"tcvapi: reference 0", [&](auto& e) { return tcvapi(0, data, data + 2, a, i, 0, 0, 0, e); },
       code::kNoElement},
      {"tcvapi: no point",
       [&](auto& e) { return tcvapi(internal, nullptr, data + 2, a, i, 0, 0, 0, e); },
       code::kBadArgument},
      {"tcbrte: another variable", [&](auto& e) { return tcbrte(frame, "LVMECB", 4, 1, i, j, e); },
       code::kNoTableVariable},
      {"tcbrte: no name", [&](auto& e) { return tcbrte(frame, gdt::TextIn{}, 4, 1, i, j, e); },
       code::kNoTableVariable},
      {"tcbrte: type 8", [&](auto& e) { return tcbrte(frame, "LVMECA", 8, 1, i, j, e); },
       code::kBadArgument},
      {"tcbrte: count 2", [&](auto& e) { return tcbrte(frame, "LVMECA", 4, 2, i, j, e); },
       code::kBadArgument},
      {"tcbrte: a point's handle", [&](auto& e) { return tcbrte(point, "LVMECA", 4, 1, i, j, e); },
       code::kNotAnAnnotation},
      {"tcbmte: another variable", [&](auto& e) { return tcbmte(frame, "LVMEC", 4, 1, 23, j, e); },
       code::kNoTableVariable},
      {"tcbmte: count 0", [&](auto& e) { return tcbmte(frame, "LVMECA", 4, 0, 23, j, e); },
       code::kBadArgument},
      {"tcbmte: erased annotation", [&](auto& e) { return tcbmte(gone, "LVMECA", 4, 1, 23, j, e); },
       code::kNoElement},
      {"gyucnv: a point", [&](auto& e) { return gyucnv(point, i, j, k, l, e); },
       code::kNotAnAnnotation},
      {"gyucnv: element 0", [&](auto& e) { return gyucnv(0, i, j, k, l, e); }, code::kNoElement},
      {"tcglda: the identifier", [&](auto& e) { return tcglda(frame, n, e); },
       code::kNotADescriptor},
      {"tcglda: an internal reference", [&](auto& e) { return tcglda(-frame, n, e); },
       code::kNotADescriptor},
      {"tcglda: 0", [&](auto& e) { return tcglda(0, n, e); }, code::kNotADescriptor},
  };
  // Taken after the setup above, so the leader, the erased annotation and the lone one are already
  // part of the state that must not change.
  const model::DraftingObjects before = m.draftingObjects();
  for (const Case& cs : cases) {
    std::int32_t e = 0;
    EXPECT_EQ(cs.call(e), 1) << cs.what;
    EXPECT_EQ(e, cs.code) << cs.what;
    EXPECT_EQ(m.draftingObjects(), before) << cs.what;
  }
}

// An erased annotation's descriptor is still recognised as a descriptor, so the code is kNoElement
// and not the kNotADescriptor given for a plain identifier. The count goes from 5 to 0, so a
// failing call does not leave the old value behind.
TEST_F(Leaders, TheDescriptorOfAnErasedAnnotationNamesNothing) {
  const Id gone = fx::addOtherAnnotation(m);
  std::int32_t descriptor = 0, w2 = 0, w3 = 0, w4 = 0, n = 5;
  ASSERT_EQ(gyucnv(gone, descriptor, w2, w3, w4, err), 0);
  ASSERT_TRUE(m.erase(gone));
  EXPECT_EQ(tcglda(descriptor, n, err), 1);
  EXPECT_EQ(err, code::kNoElement);
  EXPECT_EQ(n, 0);
}

// An output that shares its variable with an input is read before it is written.
TEST_F(Leaders, AnOutputSharingAnInputIsWrittenAfterTheInputIsRead) {
  ASSERT_EQ(attach({{12, 10}, {40, 1}}), 0);
  // The same variable carries the identifier in and the descriptor out. If the output were cleared
  // first, gyucnv would look up element 0 and fail with kNoElement.
  std::int32_t shared = frame;
  std::int32_t w2 = 0, w3 = 0, w4 = 0;
  ASSERT_EQ(gyucnv(shared, shared, w2, w3, w4, err), 0);
  // Here the descriptor goes in and the count, 1 by default, comes out; clearing first would ask
  // for descriptor 0, which is refused.
  ASSERT_EQ(tcglda(shared, shared, err), 0);
  EXPECT_EQ(shared, 1);
  // The variable now holds a count, so the identifier has to be put back before the next call.
  shared = frame;
  std::int32_t presentation = 0;
  ASSERT_EQ(gynanl(mh, shared, shared, presentation, w2, w3, w4, err), 0);
  EXPECT_EQ(shared, 1);
}

}  // namespace
}  // namespace minihost::svc
