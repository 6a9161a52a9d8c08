// The character size of an annotation (T3GMCSZ) and the DT marking of a dimension value
// (T3GMDDT), called by name: the cells scaled by kind and category, the values handed back, the
// leaders' end symbols, "SCHSYM" forced and put back, and fault sweeps of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gdt/drafting_parameters.hpp"
#include "gdt/exports.hpp"
#include "minihost/codes.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
namespace param = drafting::param;
using fx::ParameterWrite;
using minihost::model::Id;
using minihost::model::ValueMarking;

constexpr Model kModel = minihost::Host::kModel;
constexpr std::int32_t kInternal = 18100;
constexpr std::int32_t kDtMode = 4;  // the "SCHSYM" of the marking
// "SCHSYM" of the fixture standards.
constexpr std::int32_t kFixtureMode = 1;

ParameterWrite symbolMode(std::int32_t v) { return {"SCHSYM", {v}, {}}; }

// The marking gymdva gets for recognised value `k`: its single text and height twice.
ValueMarking dtMarking(std::int32_t k) {
  const minihost::model::DimensionValue v = fx::recognisedValue(k);
  return {{3, 3}, {-1, -1}, {v.single, v.single}, {v.height, v.height}, {"DT  ", "DT  "}};
}

// --- T3GMCSZ ---------------------------------------------------------------------------------

constexpr std::int32_t kText = 1, kDimension = 2;
constexpr std::int32_t kEndSymbol = 4;  // the symbol the leaders start with

// A cell of `a` with settings beside its height, so that a test sees them handed back.
void giveSettings(minihost::model::Model& m, Id a, const std::array<std::int32_t, 4>& at,
                  std::int32_t word) {
  minihost::model::Cell* c = minihost::model::cellAt(minihost::model::annotationFor(m, a)->cells,
                                                     {at[0], at[1], at[2], at[3]});
  ASSERT_NE(c, nullptr);
  c->settingTexts = {"FIRST " + std::to_string(word), "SECOND"};
  c->settingWord = word;
  c->settingWords = {word, 2, 3, 4, 5};
}

// The cells `before` with the height of those `scaled` says multiplied by `factor`.
std::vector<fx::CellView> scaledCells(std::vector<fx::CellView> before, double factor,
                                      const std::function<bool(const fx::CellView&)>& scaled) {
  for (fx::CellView& c : before)
    if (scaled(c)) c.height *= factor;
  return before;
}
bool every(const fx::CellView&) { return true; }

// The addresses of `cells` in the order t3gmcsz writes them: by part, line and piece, the cell of
// slot 1 before the same cell of slot 2.
std::vector<std::array<std::int32_t, 4>> writeOrder(const std::vector<fx::CellView>& cells) {
  std::vector<std::array<std::int32_t, 4>> out;
  for (const fx::CellView& c : cells) out.push_back(c.address);
  std::sort(out.begin(), out.end(), [](const auto& x, const auto& y) {
    return std::tie(x[1], x[2], x[3], x[0]) < std::tie(y[1], y[2], y[3], y[0]);
  });
  return out;
}

// The cells `before` with the first `n` that t3gmcsz writes scaled by `factor`, the others as
// they were.
std::vector<fx::CellView> firstScaled(const std::vector<fx::CellView>& before, double factor,
                                      std::size_t n) {
  std::vector<std::array<std::int32_t, 4>> written = writeOrder(before);
  written.resize(std::min(n, written.size()));
  return scaledCells(before, factor, [&](const fx::CellView& c) {
    return std::find(written.begin(), written.end(), c.address) != written.end();
  });
}

// What gymdvd gets back of value `v`: its texts, integers and doubles number n[0] and n[1].
minihost::model::ValueWrite handedBack(const minihost::model::DimensionValue& v,
                                       std::array<std::int32_t, 2> n) {
  const auto i = [&](std::size_t j) { return static_cast<std::size_t>(n[j] - 1); };
  return {{v.texts[i(0)], v.texts[i(1)]},
          {v.ints1[i(0)], v.ints1[i(1)]},
          {v.ints2[i(0)], v.ints2[i(1)]},
          {v.doubles[i(0)], v.doubles[i(1)]}};
}

// The values `before` of a dimension of AnnotationKind `kind` with the first `n` that t3gmcsz
// writes back as it writes them: the height scaled by `factor`, the numbers 1 and 4 of value 1
// handed back (2 and 5 for kind 3), 2 and 5 of value 2.
minihost::model::DimensionValues firstValuesScaled(minihost::model::DimensionValues before,
                                                   std::int32_t kind, double factor,
                                                   std::int32_t n) {
  for (std::int32_t k = 1; k <= n; ++k) {
    minihost::model::DimensionValue* v = minihost::model::valueOf(before, k);
    if (!v) continue;
    const bool shifted = k == 2 || kind == 3;
    v->written = handedBack(*v, shifted ? std::array{2, 5} : std::array{1, 4});
    v->height *= factor;
  }
  return before;
}

// The calls t3gmcsz makes while it scales, in order: the kind; for a dimension which parts of
// slot 1 exist; for each part (the one part of a text) its line count, then for each line its
// piece count and each piece read and written, slot by slot; last, for a dimension, each value
// read and written.
std::vector<std::string> scalingCalls(bool dimension, std::int32_t parts, std::int32_t lines,
                                      std::int32_t pieces, std::int32_t slots,
                                      std::int32_t values) {
  std::vector<std::string> out = {"gyratp"};
  if (dimension) out.push_back("gyxdvx");
  for (std::int32_t p = 0; p < parts; ++p) {
    out.push_back("gynaxi");
    for (std::int32_t l = 0; l < lines; ++l) {
      out.push_back("gynaix");
      for (std::int32_t k = 0; k < pieces * slots; ++k) out.insert(out.end(), {"gyraxg", "gymaxg"});
    }
  }
  for (std::int32_t v = 0; v < values; ++v) out.insert(out.end(), {"gyrdvd", "gymdvd"});
  return out;
}

// How far the scaling had got when the call of `p` failed: the cells and values written (the
// failing call's own write too when it failed after its work).
struct Progress {
  std::size_t cells = 0;
  std::int32_t values = 0;
};
Progress progressAt(const std::vector<std::string>& calls, const FaultPoint& p) {
  Progress done;
  std::int32_t seen = 0;
  for (const std::string& call : calls) {
    const bool failing = call == p.service && ++seen == p.k;
    if (failing && !p.afterWork) return done;
    if (call == "gymaxg") ++done.cells;
    if (call == "gymdvd") ++done.values;
    if (failing) return done;
  }
  ADD_FAILURE() << p << " is no call of the scaling";
  return done;
}

// Annotations in a plain view under the fixture standards, each leader of end symbol 4 with the
// sizes 2.5 and 4.
class CharacterSize : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    view = fx::addView(host(), fx::kPlainViewFrame);
    ASSERT_NE(view, 0);
  }
  minihost::model::Model& m() { return host().model(); }

  // A note of `kind` whose lines are `pieces` pieces each of heights 2, 2.5, 3 ...
  Id note(std::int32_t kind, std::int32_t lineCount, std::int32_t pieces) {
    std::vector<fx::LineSpec> lines;
    double height = 2.0;
    for (std::int32_t l = 1; l <= lineCount; ++l) {
      fx::LineSpec& line = lines.emplace_back();
      for (std::int32_t k = 1; k <= pieces; ++k, height += 0.5)
        line.push_back({"L" + std::to_string(l) + "P" + std::to_string(k), height});
    }
    const Id a = fx::addNoteWithCells(m(), view, {10, 10}, lines, kind);
    EXPECT_NE(a, 0);
    return a;
  }
  // A dimension of AnnotationKind 6 whose parts 1 and 4 have one cell of height 2 in each slot,
  // carrying values 1 and 2.
  Id doubleDimension() {
    const Id a = fx::addDimensionWithCells(m(), view, {6, {1, 4}, 2.0});
    EXPECT_NE(a, 0);
    EXPECT_TRUE(fx::addDimensionValues(m(), a, 2));
    return a;
  }
  void addLeaders(Id a, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t k = fx::addLeader(m(), a, {{10, 10}, {40.0, 10.0 * i}});
      ASSERT_TRUE(fx::setLeaderSymbol(m(), a, k, kEndSymbol, 2.5, 4.0));
    }
  }
  std::vector<double> leaderScales(Id a) {
    std::vector<double> out;
    for (const minihost::model::LeaderState& l : fx::leadersOf(m(), a)) {
      EXPECT_EQ(l.symbol, kEndSymbol) << "the symbol is kept";
      out.push_back(l.scale);
    }
    return out;
  }

  int scale(Id a, std::int32_t category, double factor, std::int32_t percent, std::int32_t& e) {
    return module().call<exp::T3GMCSZ>(kModel, a, category, factor, percent, e);
  }
  int scale(Id a, std::int32_t category, double factor, std::int32_t percent = 100) {
    return scale(a, category, factor, percent, err);
  }

  std::int32_t view = 0;
  std::int32_t err = -1;
};

// A text of AnnotationKind 1 has the one cell (1, 0, 1, 1), whatever else it holds: its height
// scaled, its settings handed back as read; each leader's end symbol gets percent / 100.
TEST_F(CharacterSize, ATextOfKindOneScalesItsOneCell) {
  const Id a = note(1, 2, 2);
  giveSettings(m(), a, {1, 0, 1, 1}, 7);
  addLeaders(a, 2);
  const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
  markLedger();
  ASSERT_EQ(scale(a, kText, 1.5, 150), 0) << err;
  EXPECT_EQ(err, 0);
  EXPECT_EQ(fx::cellsOf(m(), a), scaledCells(before, 1.5, [](const fx::CellView& c) {
              return c.address == std::array<std::int32_t, 4>{1, 0, 1, 1};
            }));
  EXPECT_EQ(fx::cellOf(m(), a, {1, 0, 1, 1})->height, 3.0);
  EXPECT_EQ(leaderScales(a), (std::vector{1.5, 1.5}));
  EXPECT_EQ(log().count("gynaxi"), 0);
  EXPECT_EQ(log().count("gynaix"), 0);
  expectBalanced();
}

// A multi-line note (kinds 9 and 15) has every piece of every line scaled: three lines of two
// pieces are six cells.
TEST_F(CharacterSize, AMultiLineNoteScalesEveryPiece) {
  for (const std::int32_t kind : {9, 15}) {
    SCOPED_TRACE(kind);
    const Id a = note(kind, 3, 2);
    for (std::int32_t l = 1; l <= 3; ++l) giveSettings(m(), a, {1, 0, l, 2}, l);
    const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
    ASSERT_EQ(before.size(), 6u);
    log().clear();
    ASSERT_EQ(scale(a, kText, 1.5), 0) << err;
    EXPECT_EQ(fx::cellsOf(m(), a), scaledCells(before, 1.5, every));
    EXPECT_EQ(log().count("gymaxg"), 6);
  }
}

// A note of lines of different piece counts: each line by its own count.
TEST_F(CharacterSize, EachLineOfANoteByItsOwnPieceCount) {
  const Id a =
      fx::addNoteWithCells(m(), view, {0, 0}, {{{"A", 2}}, {{"B", 2}, {"C", 3}, {"D", 4}}});
  ASSERT_NE(a, 0);
  const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
  ASSERT_EQ(scale(a, kText, 0.5), 0) << err;
  EXPECT_EQ(fx::cellsOf(m(), a), scaledCells(before, 0.5, every));
}

// A dimension: every existing part of value slot 1 is scaled (for kind 6 with the same cells of
// slot 2 at once), then value 1 is written back with its texts, integers and doubles 1 and 4
// (2 and 5 for kind 3), and for kind 6 value 2 with 2 and 5.
TEST_F(CharacterSize, ADimensionScalesItsPartsAndItsValues) {
  struct Case {
    std::int32_t kind;
    std::array<std::int32_t, 2> handedBack1;  // the numbers handed back for value 1
    bool secondSlot;
  };
  const Case cases[] = {{5, {{1, 4}}, false}, {3, {{2, 5}}, false}, {6, {{1, 4}}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const Id a = fx::addDimensionWithCells(m(), view, {c.kind, {1, 2, 4}, 2.0});
    ASSERT_NE(a, 0);
    // Part 2 of slot 1 (and of slot 2 beside it) of two lines, the second of two pieces.
    const std::vector<fx::LineSpec> two = {{{"X", 2.0}}, {{"Y", 2.5}, {"Z", 3.0}}};
    ASSERT_TRUE(fx::setCells(m(), a, 1, 2, two));
    ASSERT_TRUE(fx::setCells(m(), a, 2, 2, two));
    if (!c.secondSlot) {
      ASSERT_TRUE(fx::setCells(m(), a, 2, 4, fx::plainLines({"ALONE"}, 2.0)));
    }
    giveSettings(m(), a, {1, 2, 2, 2}, 9);
    ASSERT_TRUE(fx::addDimensionValues(m(), a, 2));
    const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
    log().clear();
    markLedger();
    ASSERT_EQ(scale(a, kDimension, 1.5), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(fx::cellsOf(m(), a), scaledCells(before, 1.5, [&](const fx::CellView& v) {
                return v.address[0] == 1 || c.secondSlot;
              }));
    const minihost::model::DimensionValues& values = *fx::dimensionValuesOf(m(), a);
    const minihost::model::DimensionValue* v1 = minihost::model::valueOf(values, 1);
    const minihost::model::DimensionValue* v2 = minihost::model::valueOf(values, 2);
    EXPECT_EQ(v1->written, handedBack(fx::recognisedValue(1), c.handedBack1));
    EXPECT_EQ(v1->height, 2.0 * 1.5);
    EXPECT_EQ(v1->single, "V1 SINGLE");
    if (c.secondSlot) {
      EXPECT_EQ(v2->written, handedBack(fx::recognisedValue(2), {2, 5}));
      EXPECT_EQ(v2->height, 4.0 * 1.5);
    } else {
      EXPECT_FALSE(v2->written.has_value()) << "value 2 is not touched";
      EXPECT_EQ(v2->height, 4.0);
    }
    expectBalanced();
  }
}

// Parts of slot 1 that do not exist are not asked about.
TEST_F(CharacterSize, ADimensionWithoutPartsScalesItsValueOnly) {
  const Id a = fx::addDimensionWithCells(m(), view, {5, {}, 2.0});
  ASSERT_NE(a, 0);
  ASSERT_TRUE(fx::addDimensionValues(m(), a, 1));
  log().clear();
  ASSERT_EQ(scale(a, kDimension, 2.0), 0) << err;
  EXPECT_EQ(log().count("gynaxi"), 0);
  EXPECT_EQ(minihost::model::valueOf(*fx::dimensionValuesOf(m(), a), 1)->height, 4.0);
}

// The leaders' end symbols take percent / 100 as a double; the leader phase's failures are
// dismissed (the heights scaled, status 0), and a failing gyganl changes no end symbol.
TEST_F(CharacterSize, TheLeadersTakePercentOverAHundred) {
  struct Case {
    const char* what;
    std::int32_t leaders, percent;
    const char* failing;  // the service failing once, or none
    std::int32_t k;
    std::vector<double> scales;
  };
  const Case cases[] = {
      {"150 gives 1.5", 2, 150, nullptr, 0, {1.5, 1.5}},
      {"75 gives 0.75", 3, 75, nullptr, 0, {0.75, 0.75, 0.75}},
      {"0 gives 0", 1, 0, nullptr, 0, {0.0}},
      {"no leaders", 0, 150, nullptr, 0, {}},
      {"gyganl fails: no end symbol", 2, 150, "gyganl", 1, {1.0, 1.0}},
      {"leader 1 fails, leader 2 is done", 2, 150, "gygayi", 1, {1.0, 1.5}},
      {"leader 2's write fails", 2, 150, "gymayn", 2, {1.5, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = note(9, 3, 2);
    addLeaders(a, c.leaders);
    const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
    log().clear();
    markLedger();
    if (c.failing) host().faults().failCall(c.failing, c.k, 9999);
    ASSERT_EQ(scale(a, kText, 1.5, c.percent), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(fx::cellsOf(m(), a), scaledCells(before, 1.5, every));
    EXPECT_EQ(leaderScales(a), c.scales);
    EXPECT_EQ(log().count("guedis"), c.failing ? 1 : 0);
    expectBalanced();
  }
}

// An annotation whose descriptor counts more than one: its leaders are left as they are.
TEST_F(CharacterSize, LeadersOfAnAnnotationCountingTwoAreLeft) {
  const Id a = note(1, 1, 1);
  addLeaders(a, 2);
  ASSERT_TRUE(fx::setDescriptorCount(m(), a, 2));
  ASSERT_EQ(scale(a, kText, 1.5, 150), 0) << err;
  EXPECT_EQ(fx::cellOf(m(), a, {1, 0, 1, 1})->height, 3.0);
  EXPECT_EQ(leaderScales(a), (std::vector{1.0, 1.0}));
}

// A category other than 1 and 2 fails with 18100 and changes no height nor end symbol.
TEST_F(CharacterSize, AnotherCategoryFailsAndChangesNothing) {
  const Id a = note(9, 3, 2);
  addLeaders(a, 1);
  for (const std::int32_t category : {3, 0, -1}) {
    SCOPED_TRACE(category);
    log().clear();
    markModel();
    markLedger();
    err = 0;
    EXPECT_EQ(scale(a, category, 1.5, 150), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_EQ(log().count("gymaxg"), 0);
    EXPECT_EQ(log().count("gyganl"), 0);
    expectModelUnchanged();
    expectBalanced();
  }
}

// A failure while scaling takes the error exit at once: the heights scaled before it stay, the
// others and the leaders are left; the code as the routine maps it. A note of three lines of two
// pieces, and a dimension of kind 6 (its cells written slot 1 then slot 2 of each address, then
// its values).
TEST_F(CharacterSize, AFailureWhileScalingLeavesWhatWasScaled) {
  struct Case {
    const char* what;
    bool dimension;
    const char* service;
    std::int32_t k, code, reported;
    std::size_t cells;    // the cells scaled before it, in the order they are written
    std::int32_t values;  // the values written before it
  };
  const Case cases[] = {
      {"the third write", false, "gymaxg", 3, 9999, kInternal, 2, 0},
      {"the fourth read, code 2 passes", false, "gyraxg", 4, 2, 2, 3, 0},
      {"line 2's piece count, 198", false, "gynaix", 2, 198, 36, 2, 0},
      {"the line count, code 7", false, "gynaxi", 1, 7, 7, 0, 0},
      {"the kind", false, "gyratp", 1, 9999, kInternal, 0, 0},
      {"the parts of slot 1", true, "gyxdvx", 1, 9999, kInternal, 0, 0},
      {"a slot-2 cell's read: the slot-1 cell of its address scaled", true, "gyraxg", 2, 9999,
       kInternal, 1, 0},
      {"part 4's line count, code 3", true, "gynaxi", 2, 3, 3, 2, 0},
      {"value 1's read, code 2: every cell scaled", true, "gyrdvd", 1, 2, 2, 4, 0},
      {"value 2's write: value 1 written", true, "gymdvd", 2, 9999, kInternal, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id a = c.dimension ? doubleDimension() : note(9, 3, 2);
    addLeaders(a, 1);
    const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
    const minihost::model::DimensionValues values = *fx::dimensionValuesOf(m(), a);
    log().clear();
    markLedger();
    host().faults().failCall(c.service, c.k, c.code);
    EXPECT_EQ(scale(a, c.dimension ? kDimension : kText, 1.5, 150), 1);
    EXPECT_EQ(err, c.reported);
    EXPECT_EQ(fx::cellsOf(m(), a), firstScaled(before, 1.5, c.cells));
    EXPECT_EQ(*fx::dimensionValuesOf(m(), a), firstValuesScaled(values, 6, 1.5, c.values));
    EXPECT_EQ(leaderScales(a), std::vector{1.0});
    expectBalanced();
  }
}

// The host's refusals: element 0 (code 3 passes), an element that is no annotation, a cell
// address the text does not have.
TEST_F(CharacterSize, RefusalsGiveTheirMappedCode) {
  const Id point = m().create(minihost::model::type::kPoint, 0);
  const Id empty = fx::addNoteWithCells(m(), view, {0, 0}, {}, 1);
  ASSERT_NE(empty, 0);
  struct Case {
    const char* what;
    Id element;
    std::int32_t category, code;
  };
  const Case cases[] = {
      {"element 0", 0, kText, minihost::code::kNoElement},
      {"a point", point, kText, kInternal},
      {"a text without cells", empty, kText, kInternal},
      {"a text as a dimension", empty, kDimension, kInternal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markModel();
    err = 0;
    EXPECT_EQ(scale(c.element, c.category, 1.5), 1);
    EXPECT_EQ(err, c.code);
    expectModelUnchanged();
  }
}

// What a failed run scaled stays: exactly the cells and values written before the failing call,
// nothing else of the annotation changed; a failure in the leader phase is dismissed, with every
// height scaled.
TEST_F(CharacterSize, FaultSweep) {
  const std::set<std::string> leaderPhase = {"gyganl", "gyucnv", "tcglda", "gygayi", "gymayn"};
  struct Case {
    const char* what;
    std::function<Id()> make;
    std::int32_t category, kind;
    std::vector<std::string> calls;  // the calls of the scaling, in order
  };
  const Case cases[] = {
      {"a note of three lines of two pieces", [&] { return note(9, 3, 2); }, kText, 9,
       scalingCalls(false, 1, 3, 2, 1, 0)},
      {"a dimension of kind 6", [&] { return doubleDimension(); }, kDimension, 6,
       scalingCalls(true, 2, 1, 1, 2, 2)},
  };
  for (const Case& c : cases) {
    for (const std::int32_t code : {198, 2, 9999}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", code " << code);
      const Id a = c.make();
      addLeaders(a, 2);
      const std::int32_t expected = code == 198 ? 36 : code == 2 ? 2 : kInternal;
      const std::vector<fx::CellView> before = fx::cellsOf(m(), a);
      const minihost::model::AnnotationState state = *minihost::model::annotationOf(m(), a);
      const minihost::model::DimensionValues& values = state.values;
      sweepFaults(host(),
                  {.routine = "t3gmcsz",
                   .call = [&](std::int32_t& e) { return scale(a, c.category, 1.5, 150, e); },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t e) {
                         const minihost::model::AnnotationState& now =
                             *minihost::model::annotationOf(m(), a);
                         if (leaderPhase.count(p.service)) {
                           EXPECT_EQ(status, 0) << p;
                           EXPECT_EQ(e, 0) << p;
                           EXPECT_EQ(fx::cellsOf(m(), a), scaledCells(before, 1.5, every)) << p;
                           EXPECT_EQ(now.values, firstValuesScaled(values, c.kind, 1.5, 2)) << p;
                           return;
                         }
                         EXPECT_EQ(status, 1) << p;
                         EXPECT_EQ(e, expected) << p;
                         const Progress done = progressAt(c.calls, p);
                         EXPECT_EQ(fx::cellsOf(m(), a), firstScaled(before, 1.5, done.cells)) << p;
                         EXPECT_EQ(now.values, firstValuesScaled(values, c.kind, 1.5, done.values))
                             << p;
                         // Nothing else: the leaders as they were, no other part of the state.
                         minihost::model::AnnotationState rest = now;
                         rest.cells = state.cells;
                         rest.values = state.values;
                         EXPECT_EQ(rest, state) << p;
                         EXPECT_EQ(leaderScales(a), (std::vector{1.0, 1.0})) << p;
                       },
                   .code = code,
                   .reset = [&] { *minihost::model::annotationFor(m(), a) = state; },
                   .writes = true,
                   .keepsOnFailure = true,
                   .afterWork = true});
    }
  }
}

// --- T3GMDDT ---------------------------------------------------------------------------------

// A dimension annotation carrying the recognised values 1 and 2, under the fixture standards
// ("SCHSYM" 1).
class DtMarking : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fx::addDraftingStandards(m());
    dimension = fx::addOtherAnnotation(m());
    ASSERT_TRUE(fx::addDimensionValues(m(), dimension, 2));
  }
  minihost::model::Model& m() { return host().model(); }

  int mark(std::int32_t& e) { return module().call<exp::T3GMDDT>(kModel, dimension, e); }
  int mark() { return mark(err); }
  const minihost::model::DimensionValue& value(std::int32_t k) {
    return *minihost::model::valueOf(*fx::dimensionValuesOf(m(), dimension), k);
  }
  std::int32_t symbolModeNow() { return fx::parameter(m(), param::kSchsym)[0]; }
  std::vector<ParameterWrite> modeWrites() { return fx::parameterWrites(log(), 0, "SCHSYM"); }

  Id dimension = 0;
  std::int32_t err = -1;
};

// The value gyxdvf designates is rewritten with "DT  " twice, under "SCHSYM" 4, which is put
// back after; the other value is not touched.
TEST_F(DtMarking, MarksTheDesignatedValueUnderSymbolModeFour) {
  for (const std::int32_t k : {1, 2}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(fx::markDimensionValue(m(), dimension, k));
    log().clear();
    markLedger();
    ASSERT_EQ(mark(), 0) << err;
    EXPECT_EQ(err, 0);
    EXPECT_EQ(value(k).marking, dtMarking(k));
    EXPECT_FALSE(value(3 - k).marking.has_value()) << "the other value";
    EXPECT_EQ(modeWrites(), (std::vector{symbolMode(kDtMode), symbolMode(kFixtureMode)}));
    EXPECT_EQ(symbolModeNow(), kFixtureMode);
    // The value read is the one marked, "SCHSYM" in force while it is written.
    EXPECT_EQ(log().names(), (std::vector<std::string>{"giuope", "gyxdvf", "gyrcpn", "gymcpn",
                                                       "gyrdvd", "gymdva", "gymcpn", "giuclo"}));
    expectBalanced();
    fx::setDimensionValue(m(), dimension, k, fx::recognisedValue(k));
  }
}

// "SCHSYM" 4 already: neither written nor put back.
TEST_F(DtMarking, SymbolModeFourAlreadyIsNotWritten) {
  fx::setParameter(m(), param::kSchsym, kDtMode);
  ASSERT_EQ(mark(), 0) << err;
  EXPECT_EQ(value(1).marking, dtMarking(1));
  EXPECT_EQ(log().count("gymcpn"), 0);
  EXPECT_EQ(symbolModeNow(), kDtMode);
}

// A dimension without a value: nothing is read, forced or written.
TEST_F(DtMarking, ADimensionWithoutAValueIsLeftAsItIs) {
  ASSERT_TRUE(fx::removeDimensionValue(m(), dimension, 1));
  ASSERT_TRUE(fx::removeDimensionValue(m(), dimension, 2));
  markModel();
  log().clear();
  ASSERT_EQ(mark(), 0) << err;
  EXPECT_EQ(err, 0);
  EXPECT_EQ(log().count("gyrcpn"), 0);
  EXPECT_EQ(log().count("gymcpn"), 0);
  EXPECT_EQ(log().count("gyrdvd"), 0);
  expectModelUnchanged();
}

// A failure after "SCHSYM" was forced: the code as the routine maps it, and "SCHSYM" put back.
TEST_F(DtMarking, TheErrorExitPutsSymbolModeBack) {
  struct Case {
    const char* what;
    const char* service;
    std::int32_t code, reported;
    const char* message;
  };
  const Case cases[] = {
      {"gyrdvd, a host code", "gyrdvd", 9999, kInternal, "TOLERANCING INTERNAL ERROR"},
      {"gymdva, a host code", "gymdva", 9999, kInternal, "TOLERANCING INTERNAL ERROR"},
      {"gymdva, code 2 passes", "gymdva", 2, 2, "AUCUN"},
      {"gyrdvd, code 7 passes", "gyrdvd", 7, 7, "AUCUN"},
      {"gymdva, 198 is an allocation", "gymdva", 198, 36, "IMPOSSIBLE ALLOCATION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log().clear();
    markLedger();
    host().faults().failCall(c.service, 1, c.code);
    EXPECT_EQ(mark(), 1);
    EXPECT_EQ(err, c.reported);
    EXPECT_EQ(lastMessage(), c.message);
    EXPECT_EQ(modeWrites(), (std::vector{symbolMode(kDtMode), symbolMode(kFixtureMode)}));
    EXPECT_EQ(symbolModeNow(), kFixtureMode);
    expectBalanced();
  }
}

// The put-back that fails gives 18100 "TOLERANCING INTERNAL ERROR", on the normal exit as on
// the error exit, whatever code the failure before it gave; "SCHSYM" stays as the host left it.
TEST_F(DtMarking, AFailingPutBackGivesTheInternalError) {
  struct Case {
    const char* what;
    const char* failedFirst;  // a call failing before the put-back, or none
    std::int32_t firstCode;
    bool marked;
  };
  const Case cases[] = {
      {"after the marking", nullptr, 0, true},
      {"after a passed code of gymdva", "gymdva", 2, false},
      {"after an allocation failure of gymdva", "gymdva", 198, false},
      {"after a failed gyrdvd", "gyrdvd", 9999, false},
      {"after a passed code of gyrdvd", "gyrdvd", 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fx::setDimensionValue(m(), dimension, 1, fx::recognisedValue(1));
    fx::setParameter(m(), param::kSchsym, kFixtureMode);
    log().clear();
    markLedger();
    if (c.failedFirst) host().faults().failCall(c.failedFirst, 1, c.firstCode);
    host().faults().failCall("gymcpn", 2, 9999);
    err = 0;
    EXPECT_EQ(mark(), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");
    EXPECT_EQ(value(1).marking.has_value(), c.marked);
    EXPECT_EQ(log().count("gymcpn"), 2) << "the put-back is tried once";
    EXPECT_EQ(symbolModeNow(), kDtMode);
    expectBalanced();
  }
}

// A failure before "SCHSYM" was forced writes nothing.
TEST_F(DtMarking, AFailureBeforeTheForceWritesNothing) {
  for (const char* service : {"gyxdvf", "gyrcpn"}) {
    SCOPED_TRACE(service);
    log().clear();
    markModel();
    host().faults().failCall(service, 1, 9999);
    EXPECT_EQ(mark(), 1);
    EXPECT_EQ(err, kInternal);
    EXPECT_EQ(log().count("gymcpn"), 0);
    expectModelUnchanged();
  }
}

// The host's refusals: element 0 (the host's code 3 passes), an element that is no annotation.
TEST_F(DtMarking, RefusedElementsGiveTheirMappedCode) {
  struct Case {
    const char* what;
    Id element;
    std::int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"element 0", 0, minihost::code::kNoElement, "AUCUN"},
      {"a point", m().create(minihost::model::type::kPoint, 0), kInternal,
       "TOLERANCING INTERNAL ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markModel();
    err = 0;
    EXPECT_EQ(module().call<exp::T3GMDDT>(kModel, c.element, err), 1);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(lastMessage(), c.message);
    expectModelUnchanged();
  }
}

// What a failed run wrote stays; "SCHSYM" is back unless its put-back was the call that failed.
TEST_F(DtMarking, FaultSweep) {
  for (const std::int32_t mode : {kFixtureMode, kDtMode}) {
    for (const std::int32_t code : {198, 2, 9999}) {
      SCOPED_TRACE(::testing::Message() << "SCHSYM " << mode << " code " << code);
      const auto reset = [&] {
        fx::setParameter(m(), param::kSchsym, mode);
        fx::setDimensionValue(m(), dimension, 1, fx::recognisedValue(1));
      };
      reset();
      const std::int32_t expected = code == 198 ? 36 : code == 2 ? 2 : kInternal;
      sweepFaults(host(),
                  {.routine = "t3gmddt",
                   .call = [&](std::int32_t& e) { return mark(e); },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t e) {
                         EXPECT_EQ(status, 1) << p;
                         // The put-back on the normal exit fails as any call does.
                         const bool putBack = p.service == "gymcpn" && p.k == 2;
                         EXPECT_EQ(e, expected) << p;
                         EXPECT_EQ(symbolModeNow(), putBack && !p.afterWork ? kDtMode : mode) << p;
                         // Value 1 marked when gymdva did its work (the put-back comes after it),
                         // never otherwise; value 2 never touched.
                         const bool marked = (p.service == "gymdva" && p.afterWork) || putBack;
                         minihost::model::DimensionValue first = fx::recognisedValue(1);
                         if (marked) first.marking = dtMarking(1);
                         EXPECT_EQ(value(1), first) << p;
                         EXPECT_EQ(value(2), fx::recognisedValue(2)) << p;
                       },
                   .code = code,
                   .reset = reset,
                   .writes = true,
                   .keepsOnFailure = true,
                   .afterWork = true});
    }
  }
}

}  // namespace
}  // namespace gdt::test
