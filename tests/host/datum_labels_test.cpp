// Datum labels and datum-target numbering, called by name through the binder: the labels of
// the datums a tolerance refers to (GT3GTDR), the datum features a reference text names
// (GT3DATS) and the 3-2-1 numbering of datum targets with their labels (T3GRTGU).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/label_fixtures.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;
constexpr Code kInternalError = 18100;
constexpr Code kInjected = 9999;

// The texts of a stack of 8-character items, each cut to its significant length.
std::vector<std::string> stackTexts(minihost::Host& host, std::int32_t handle) {
  std::vector<std::string> out;
  const minihost::WorkStack* st = host.stack(handle);
  for (std::int32_t i = 1; st && i <= st->count(); ++i) {
    std::string s(reinterpret_cast<const char*>(st->item(i)), 8);
    s.erase(s.find_last_not_of(' ') + 1);
    out.push_back(s);
  }
  return out;
}
std::vector<std::string> stackChars(minihost::Host& host, std::int32_t handle) {
  std::vector<std::string> out;
  const minihost::WorkStack* st = host.stack(handle);
  for (std::int32_t i = 1; st && i <= st->count(); ++i)
    out.emplace_back(1, *reinterpret_cast<const char*>(st->item(i)));
  return out;
}

// ---- T3GRTGU ----

// A datum owner: its datum's label (nullptr: it carries no datum; "" a datum without label)
// and its subtype-111 targets, each with the label text of its main annotation ("-": none).
struct OwnerSpec {
  const char* datum = "A";
  std::vector<std::string> targets;
};

// Owners over the faces of a box part, in its set (their owning set too), each a class-2
// surface association; the sibling's option word 1.
class Numbering : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    host().optionWord = 1;
  }
  minihost::model::Model& m() { return host().model(); }

  void build(const std::vector<OwnerSpec>& specs) {
    owners.clear();
    annotations.clear();
    for (std::size_t k = 0; k < specs.size(); ++k) {
      const Id o = fx::addOwner(m(), kind::kSing, {part.faces[k]}, part.set, 2);
      m().setOwningSet(o, part.set);
      equip(o, specs[k]);
    }
  }
  // Gives owner `o` its datum and targets, and takes it into `owners`.
  void equip(Id o, const OwnerSpec& spec) {
    if (spec.datum) fx::addDatum(m(), o, kBaseDatum, spec.datum);
    owners.push_back(o);
    annotations.emplace_back();
    std::int32_t j = 0;
    for (const std::string& label : spec.targets) {
      ++j;
      const Id point = m().create(minihost::model::type::kPoint, 1);
      fx::addDatumTarget(m(), o, 111, j, point, {});
      Id a = 0;
      if (label != "-") {
        a = fx::addMainAnnotation(m(), o, targetNumber(111, j));
        EXPECT_TRUE(fx::setAnnotationText(m(), a, label));
      }
      annotations.back().push_back(a);
    }
  }
  // The SING owner GT3WSA finds or makes over `element`.
  Id associate(Id element) {
    const std::int32_t selection = stackOf(host(), {element});
    std::int32_t owner = 0, created = 0, classWord = 0, err = 0;
    EXPECT_EQ(module().call<exp::GT3WSA>(kModel, selection, 1, 0, owner, created, classWord, err),
              0)
        << err;
    host().freeStack(selection);
    return owner;
  }
  std::vector<std::vector<std::string>> labels() {
    std::vector<std::vector<std::string>> out;
    for (const auto& list : annotations) {
      out.emplace_back();
      for (Id a : list) out.back().push_back(a ? fx::annotationText(m(), a) : "-");
    }
    return out;
  }
  int number(Id owner, std::int32_t index, std::int32_t mode, std::int32_t& outcome,
             std::int32_t& n, std::int32_t& err) {
    return module().call<exp::T3GRTGU>(kModel, owner, index, mode, outcome, n, err);
  }

  fx::BoxPart part;
  std::vector<Id> owners;
  std::vector<std::vector<Id>> annotations;
};

struct NumberingCase {
  const char* what;
  std::vector<OwnerSpec> owners;
  std::size_t who;  // the owner numbered
  std::int32_t index, mode;
  std::int32_t outcome, number;
  std::vector<std::vector<std::string>> after = {};  // labels after the call; {} = unchanged
  Code code = 0;
};

std::vector<std::string> run(const char* letters, std::vector<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(std::string(letters) + std::to_string(n));
  return out;
}

TEST_F(Numbering, ModesAsTheRankAndTheLabelsGiveThem) {
  const auto a4 = run("A", {1, 2, 3, 7});
  std::vector<std::string> a7to13 = run("A", {1, 2, 3, 7, 8, 9, 10, 11, 12, 13});
  const NumberingCase cases[] = {
      {"mode 0: primary index 2 keeps it", {{"A", {"A1", "A2"}}}, 0, 2, 0, 1, 2},
      {"mode 0: secondary index 2 becomes 5", {{"A", {"A1"}}, {"B", {"B4", "B5"}}}, 1, 2, 0, 1, 5},
      {"mode 0: tertiary index 1 becomes 6",
       {{"A", {"A1"}}, {"B", {"B4"}}, {"C", {"C6"}}},
       2,
       1,
       0,
       1,
       6},
      {"mode 0: primary index 4 takes the first number from 7 no label uses",
       {{"A", {"A1", "A2", "A3", "-"}}, {"B", {"B4", "B7"}}},
       0,
       4,
       0,
       1,
       8},
      {"mode 1: a fourth primary target with none other beyond capacity is 7",
       {{"A", {"A1", "A2", "A3", "-"}}},
       0,
       4,
       1,
       1,
       7},
      {"mode 1: secondary index 1 is 4, whatever the labels say",
       {{"A", {"A1"}}, {"B", {"B9"}}},
       1,
       1,
       1,
       1,
       4},
      {"mode 1: beyond capacity, 6 and the overflow of the set",
       {{"A", {"A1", "A2", "A3", "A7"}}, {"B", {"B4", "B5", "B8"}}},
       1,
       3,
       1,
       1,
       8},
      {"mode -1: primary target 1 of 1, 2, 3, 7 removed, the secondary's 4, 5 stay",
       {{"A", a4}, {"B", {"B4", "B5"}}},
       0,
       1,
       -1,
       1,
       1,
       {{"A1", "A1", "A2", "A3"}, {"B4", "B5"}}},
      {"mode -1: 8 removed, 9 and 10 become 8 and 9",
       {{"A", run("A", {1, 2, 3, 7, 8, 9, 10})}},
       0,
       5,
       -1,
       1,
       5,
       {run("A", {1, 2, 3, 7, 8, 8, 9})}},
      {"mode -1: labels A7 and A12 written",
       {{"A", a7to13}},
       0,
       4,
       -1,
       1,
       4,
       {run("A", {1, 2, 3, 7, 7, 8, 9, 10, 11, 12})}},
      {"mode -1: labels AB7 and AB* written",
       {{"AB", {"AB1", "AB2", "AB3", "AB7", "AB8", "AB9", "AB10", "AB11"}}},
       0,
       4,
       -1,
       1,
       4,
       {{"AB1", "AB2", "AB3", "AB7", "AB7", "AB8", "AB9", "AB*"}}},
      {"mode -1: a datum labelled A1 numbers after its two letters",
       {{"A1", {"A11", "A12", "A13", "A17"}}},
       0,
       1,
       -1,
       1,
       1,
       {{"A11", "A11", "A12", "A13"}}},
      {"mode -1: labels the drafting generator wrote are rewritten in three characters",
       {{"ABC", {"ABC1", "ABC2", "ABC3", "ABC7"}}, {"A1", {"A1_4", "A1_5", "A1_8"}}},
       0,
       1,
       -1,
       1,
       1,
       {{"ABC1", "AB1", "AB2", "AB3"}, {"A1_4", "A1_5", "A17"}}},
      {"mode -1: a target whose datum has no label is its number alone",
       {{"", {"1", "2", "3", "7"}}},
       0,
       1,
       -1,
       1,
       1,
       {{"1", "1", "2", "3"}}},
      {"mode -1: a target index the table does not hold fails",
       {{"A", {"A1", "A2"}}},
       0,
       3,
       -1,
       1,
       3,
       {},
       kInternalError},
      {"mode -2: the only ranked datum has each target removed in turn",
       {{"A", {"A1", "A2"}}, {nullptr, {}}},
       0,
       1,
       -2,
       1,
       1,
       {{"A1", "A1"}, {}}},
      {"mode -2: the secondary datum is handed to the sibling",
       {{"A", {"A1"}}, {"B", {"B4"}}},
       0,
       1,
       -2,
       2,
       1},
      {"mode 0: a label A** met fails",
       {{"A", {"A1", "A2", "A3", "A**", "-"}}},
       0,
       5,
       0,
       1,
       5,
       {},
       kInternalError},
      {"mode -1: a label AB* met fails",
       {{"AB", {"AB1", "AB2", "AB*"}}},
       0,
       1,
       -1,
       1,
       1,
       {},
       kInternalError},
      {"mode -2: a label A** met fails",
       {{"A", {"A1", "A**"}}},
       0,
       1,
       -2,
       1,
       1,
       {},
       kInternalError},
      {"a target without annotation other than the new one fails",
       {{"A", {"-", "A2", "A3", "-"}}},
       0,
       4,
       0,
       1,
       4,
       {},
       kInternalError},
      {"mode 2: the number stays the index", {{"A", {"A1", "A7"}}}, 0, 2, 2, 1, 2},
      {"mode -3: the number stays the index, no label rewritten",
       {{"A", {"A1", "A2"}}},
       0,
       1,
       -3,
       1,
       1},
      {"mode 0: primary index 0 keeps it", {{"A", {"A1"}}}, 0, 0, 0, 1, 0},
      {"mode -1: index 0 is no target of the table",
       {{"A", {"A1"}}},
       0,
       0,
       -1,
       1,
       0,
       {},
       kInternalError},
      {"the fourth datum owner of a set takes no part",
       {{"A", {"A1"}}, {"B", {"B4"}}, {"C", {"C6"}}, {"D", {"D7"}}},
       3,
       1,
       0,
       0,
       1},
      {"an owner without datum after three datum owners takes no part",
       {{"A", {}}, {"B", {}}, {"C", {}}, {nullptr, {}}},
       3,
       1,
       0,
       0,
       1},
  };
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    build(c.owners);
    const auto before = labels();
    markModel();
    markLedger();
    std::int32_t outcome = -1, n = -1, err = -1;
    const int status = number(owners[c.who], c.index, c.mode, outcome, n, err);
    EXPECT_EQ(status, c.code ? 1 : 0);
    EXPECT_EQ(err, c.code);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(n, c.number);
    EXPECT_EQ(labels(), c.after.empty() ? before : c.after);
    if (c.code != 0) {
      expectModelUnchanged();
      ASSERT_NE(log().last("asftier"), nullptr);
      EXPECT_EQ(log().last("asftier")->code, kInternalError);
      EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
    }
    expectBalanced();
  }
}

// The label T3GRTGU writes for number n of a datum when it has room (two of the datum's letters,
// one when its label is a single letter), else the drafting generator's: the whole datum label,
// "_" when it ends in a digit, and the number.
std::string writtenLabel(const std::string& datum, int n) {
  const std::string number = std::to_string(n);
  const std::string letters = datum.substr(0, 2);
  if (letters.size() + number.size() <= 3) return letters + number;
  return datum + (std::isdigit(static_cast<unsigned char>(datum.back())) ? "_" : "") + number;
}

// The number read back from a target's label, by either writer. The label stands among the
// primary datum's targets with the numbers 1 .. 3 and 7 up to the one before it taken, so that
// a new target beyond capacity (mode 0) gets the number after the one read, or 7 when the label
// holds one of 1 .. 3.
TEST_F(Numbering, ReadsTheNumberAfterTheDatumLetters) {
  struct Case {
    const char* what;
    std::string datum, label;
    std::int32_t reads;  // 0: the label holds no number
  };
  const Case cases[] = {
      {"the generator's label after a longer datum label", "ABC", "ABC7", 7},
      {"T3GRTGU's label of that datum, two of its letters", "ABC", "AB7", 7},
      {"a datum label ending in a digit, then _", "A1", "A1_7", 7},
      {"T3GRTGU's label of that datum", "A1", "A17", 7},
      {"the generator's number beyond T3GRTGU's room", "A1", "A1_12", 12},
      {"one letter and two digits", "A", "A12", 12},
      {"a _ inside the datum label", "A_B", "A_B7", 7},
      {"a datum label of eight characters", "ABCDEFGH", "ABCDEFGH9", 9},
      {"T3GRTGU's label equal to its datum's label", "AB1", "AB1", 1},
      {"the overflow mark holds no number", "A", "A**", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::vector<std::string> targets;
    const int last = std::max(c.reads, 7) - 1;
    for (int n = 1; n <= last; ++n)
      if ((n <= 3 || n >= 7) && n != c.reads) targets.push_back(writtenLabel(c.datum, n));
    targets.push_back(c.label);
    targets.emplace_back("-");
    build({{c.datum.c_str(), targets}});
    const auto before = labels();
    markLedger();
    const auto index = static_cast<std::int32_t>(targets.size());
    std::int32_t outcome = -1, n = -1, err = -1;
    const int status = number(owners[0], index, 0, outcome, n, err);
    EXPECT_EQ(status, c.reads ? 0 : 1);
    EXPECT_EQ(err, c.reads ? 0 : kInternalError);
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(n, c.reads == 0 ? index : std::max(c.reads + 1, 7));
    EXPECT_EQ(labels(), before);
    expectBalanced();
  }
}

// A number from 100 on has no room after one letter: the label shows "**". Only a label the
// module did not write (four characters) leaves a shift room to reach it.
TEST_F(Numbering, ARenumberingToOneHundredWritesTheOverflowMark) {
  std::vector<int> a{1, 2, 3}, b{4, 5};
  for (int n = 7; n <= 53; ++n) a.push_back(n);
  for (int n = 54; n <= 101; ++n) b.push_back(n);
  build({{"A", run("A", a)}, {"B", run("B", b)}});
  std::int32_t outcome = -1, n = -1, err = -1;
  ASSERT_EQ(number(owners[0], 4, -1, outcome, n, err), 0) << err;
  const auto after = labels();
  EXPECT_EQ(after[0][3], "A7");  // the removed target keeps its label
  EXPECT_EQ(after[0][4], "A7");
  EXPECT_EQ(after[0][49], "A52");
  EXPECT_EQ(after[1][0], "B4");
  EXPECT_EQ(after[1][2], "B53");
  EXPECT_EQ(after[1][48], "B99");
  EXPECT_EQ(after[1][49], "B**");
}

TEST_F(Numbering, HandsTheOtherRankedOwnerToTheSibling) {
  // From the primary the secondary goes, from the secondary or the tertiary the primary.
  for (std::size_t who : {0u, 1u, 2u}) {
    SCOPED_TRACE(who);
    TearDown();
    SetUp();
    build({{"A", {"A1"}}, {"B", {"B4"}}, {"C", {"C6"}}});
    std::int32_t outcome = -1, n = -1, err = -1;
    EXPECT_EQ(number(owners[who], 1, -2, outcome, n, err), 0);
    EXPECT_EQ(outcome, 2);
    EXPECT_EQ(m().relabelRequests, std::vector<Id>{owners[who == 0 ? 1 : 0]});
  }
  // A failed hand-over is forgiven: numbered, nothing handed.
  TearDown();
  SetUp();
  build({{"A", {"A1"}}, {"B", {"B4"}}});
  host().faults().failCall("gt3mss", 1, kInjected);
  std::int32_t outcome = -1, n = -1, err = -1;
  EXPECT_EQ(number(owners[0], 1, -2, outcome, n, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(outcome, 1);
  EXPECT_TRUE(m().relabelRequests.empty());
}

// Datum owners as the association writer makes them: over a planar face a surface association
// of class 2, numbered 3-2-1; over a host plane element (classified planar) none, which takes no
// part and no rank.
TEST_F(Numbering, OwnersTheAssociationWriterMakes) {
  const fx::ToleranceSet tset = fx::addToleranceSet(m(), 100, {}, part.faces);
  host().tagFlags["ZOR_FR7_VXNT"] = 1;  // a plane element may be picked
  const Id plane = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 80}, {0, 0, 1}), part.set);
  ASSERT_TRUE(m().setOwningSet(plane, tset.set));
  const Id onPlane = associate(plane);
  ASSERT_NE(onPlane, 0);
  ASSERT_TRUE(m().setClassification(onPlane, {.featureClass = 2, .featureCase = 1}));
  equip(onPlane, {"P", {"P1", "P2"}});
  const std::vector<OwnerSpec> specs = {
      {"A", {"A1", "A2", "A3", "-"}}, {"B", {"B4", "B5"}}, {"C", {"C6"}}};
  for (std::size_t k = 0; k < specs.size(); ++k) {
    const Id o = associate(part.faces[k]);
    ASSERT_NE(o, 0);
    equip(o, specs[k]);
  }
  struct Case {
    const char* what;
    std::size_t who;  // 0: the owner on the plane element, then A, B, C
    std::int32_t index, mode, outcome, number;
  };
  const Case cases[] = {
      {"primary index 2", 1, 2, 0, 1, 2},
      {"secondary index 2", 2, 2, 0, 1, 5},
      {"tertiary index 1", 3, 1, 0, 1, 6},
      {"a fourth target of the primary", 1, 4, 0, 1, 7},
      {"a fourth target of the primary, labels not looked at", 1, 4, 1, 1, 7},
      {"the owner on a plane element", 0, 2, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    markModel();
    markLedger();
    std::int32_t outcome = -1, n = -1, err = -1;
    EXPECT_EQ(number(owners[c.who], c.index, c.mode, outcome, n, err), 0) << err;
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(n, c.number);
    expectModelUnchanged();
    expectBalanced();
  }
}

TEST_F(Numbering, AnOwnerOutsideTheNumberingKeepsTheIndex) {
  struct Case {
    const char* what;
    std::int32_t option;
    bool onPlaneElement;  // the owner over a host plane element, classified planar
    std::int32_t featureClass;
  };
  const Case cases[] = {
      {"the option word is not 1", 0, false, 2},
      {"not a surface association", 1, true, 2},
      {"FeatureClass 3", 1, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    build({{"A", {"A1", "A2"}}});
    host().optionWord = c.option;
    if (c.onPlaneElement) {
      const Id plane = m().create(minihost::model::type::kPlane, 0, part.set);
      ASSERT_TRUE(m().setPointedSet(owners[0], {plane}));
    }
    if (c.featureClass != 2 || c.onPlaneElement) {
      minihost::model::Classification k;
      k.featureClass = c.featureClass;
      k.featureCase = 1;
      ASSERT_TRUE(m().setClassification(owners[0], k));
    }
    std::int32_t outcome = -1, err = -1;
    std::int32_t index = 2;
    // One variable for the index and the number, as the drafting generator passes them.
    EXPECT_EQ(number(owners[0], index, 0, outcome, index, err), 0);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(index, 2);
  }
}

// Each failure leaves the labels as they were: a relabelling that fails part-way puts back
// what it wrote.
TEST_F(Numbering, FaultSweep) {
  struct Case {
    const char* what;
    std::vector<OwnerSpec> owners;
    std::size_t who;
    std::int32_t index, mode;
  };
  const Case cases[] = {
      {"mode 0 beyond capacity", {{"A", {"A1", "A2", "A3", "-"}}, {"B", {"B4", "B7"}}}, 0, 4, 0},
      {"mode 1", {{"A", {"A1", "A2", "A3", "A7"}}, {"B", {"B4", "B5", "B8"}}}, 1, 3, 1},
      {"mode -1 relabelling", {{"A", run("A", {1, 2, 3, 7, 8})}, {"B", {"B4", "B5"}}}, 0, 1, -1},
      {"mode -2 relabelling", {{"A", {"A1", "A2", "A3"}}}, 0, 1, -2},
      {"mode -1 relabelling the generator's labels",
       {{"A1", {"A1_1", "A1_2", "A1_3", "A1_7"}}},
       0,
       1,
       -1},
      {"mode -2 hand-over", {{"A", {"A1"}}, {"B", {"B4"}}}, 1, 1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    build(c.owners);
    const auto original = labels();
    const auto restore = [&] {
      for (std::size_t k = 0; k < annotations.size(); ++k)
        for (std::size_t j = 0; j < annotations[k].size(); ++j)
          if (annotations[k][j]) fx::setAnnotationText(m(), annotations[k][j], original[k][j]);
    };
    std::int32_t outcome = 0, n = 0;
    sweepFaults(host(), {.routine = "t3grtgu",
                         .call =
                             [&](std::int32_t& e) {
                               return number(owners[c.who], c.index, c.mode, outcome, n, e);
                             },
                         .reset = restore,
                         .writes = c.mode < 0,
                         .afterWork = true});
  }
}

// ---- GT3GTDR ----

// A TTR1 tolerance over datum-reference owners: element 2 of its PointedSet refers to the
// datums A, B, C of the frame.
class DatumReferenceLabels : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    frame = fx::addDatumReferenceFrame(host());
    feature = fx::addOwner(m(), kind::kSing, {frame.part.bottom}, frame.part.set);
    ttr1 = fx::addOwner(m(), kind::kTtr1, {}, frame.part.set);
    m().setPointedSet(ttr1, {frame.owners[0], feature});
    m().setDatumReferences(feature, {frame.owners[0], frame.owners[1], frame.owners[2]});
    tolerance = fx::addType4(m(), ttr1, 0, 4, {0, 0, 0, 3}, {0.1});
  }
  minihost::model::Model& m() { return host().model(); }
  std::vector<std::string> labelsOf(Id satellite) {
    std::int32_t labels = -1;
    EXPECT_EQ(module().call<exp::GT3GTDR>(kModel, satellite, labels), 0);
    auto out = stackTexts(host(), labels);
    EXPECT_NE(host().stack(labels), nullptr) << "the labels list exists";
    host().freeStack(labels);
    return out;
  }

  fx::DatumFrameFixture frame;
  Id feature = 0, ttr1 = 0, tolerance = 0;
};

TEST_F(DatumReferenceLabels, ListsTheLabelsOrNothing) {
  markLedger();
  EXPECT_EQ(labelsOf(tolerance), (std::vector<std::string>{"A", "B", "C"}));
  expectBalanced();
  // Not a TTR1 owner: an empty list.
  const Id single = fx::addType2(m(), frame.owners[0], 0, 1, {0, 0}, {0.05});
  EXPECT_TRUE(labelsOf(single).empty());
  // A PointedSet with one element: nothing to refer from.
  m().setPointedSet(ttr1, {frame.owners[0]});
  EXPECT_TRUE(labelsOf(tolerance).empty());
  expectBalanced();
}

TEST_F(DatumReferenceLabels, FaultSweepKeepsWhatWasCollected) {
  std::int32_t labels = 0;
  sweepFaults(
      host(),
      {.routine = "gt3gtdr",
       .call =
           [&](std::int32_t& e) {
             e = 0;
             return module().call<exp::GT3GTDR>(kModel, tolerance, labels);
           },
       .check =
           [&](const FaultPoint&, int status, std::int32_t) {
             EXPECT_EQ(status, 0);
             EXPECT_EQ(host().pendingError, 0) << "a pending error is cleared";
             const auto got = stackTexts(host(), labels);
             const std::vector<std::string> all{"A", "B", "C"};
             ASSERT_LE(got.size(), all.size());
             EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
           },
       .handed = [&] { return Handed{.stacks = {labels}, .arrays = {}, .temporaries = {}}; }});
}

// ---- GT3DATS ----

// Datum owners A, B (and a second A, met later) in the current set's status element, with a
// local axis system active.
class DatumSearch : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    part = fx::addBoxPart(host());
    tset = fx::addToleranceSet(m(), 100, {});
    ASSERT_TRUE(fx::setCurrentSet(m(), tset.set));
    ASSERT_TRUE(fx::setLocalAxes(m(), true));
  }
  minihost::model::Model& m() { return host().model(); }
  Id datumOwner(std::size_t face, const char* label) {
    const Id o = fx::addOwner(m(), kind::kSing, {part.faces[face]}, tset.status, 2);
    fx::addDatum(m(), o, kBaseDatum, label);
    return o;
  }

  struct Result {
    int status = -1;
    std::int32_t count = -1, allFound = -1, err = -1;
    std::vector<std::string> labels, separators;
    std::vector<Id> lengths, elements;
    std::array<std::int32_t, 4> stacks{};
  };
  static constexpr std::int32_t kOwnLength = std::numeric_limits<std::int32_t>::min();
  Result search(std::string text, std::int32_t length = kOwnLength, bool keep = false) {
    Result r;
    text.resize(254, ' ');
    const std::int32_t n =
        length == kOwnLength
            ? static_cast<std::int32_t>(significantLength(TextIn{text.data(), 254}))
            : length;
    auto& s = r.stacks;
    r.status = module().call<exp::GT3DATS>(kModel, TextIn{text.data(), 254}, n, r.count, s[0], s[1],
                                           s[2], s[3], r.allFound, r.err);
    r.labels = stackTexts(host(), s[0]);
    r.lengths = stackIds(host(), s[1]);
    r.elements = stackIds(host(), s[2]);
    r.separators = stackChars(host(), s[3]);
    for (std::int32_t h : s) EXPECT_NE(host().stack(h), nullptr) << "all four lists exist";
    if (!keep)
      for (std::int32_t h : s)
        if (h) host().freeStack(h);
    return r;
  }

  fx::BoxPart part;
  fx::ToleranceSet tset;
};

TEST_F(DatumSearch, ParsesTheTextAndFindsTheOwners) {
  const Id a = datumOwner(0, "A");
  const Id b = datumOwner(1, "B");
  const Id longer = datumOwner(2, "ABCDEFGH");
  struct Case {
    const char* text;
    std::vector<std::string> labels;
    std::vector<Id> lengths, elements;
    std::vector<std::string> separators;
    std::int32_t allFound;
  };
  const std::vector<Case> cases = {
      {"A", {"A"}, {1}, {a}, {" "}, 1},
      {"A-B", {"A", "B"}, {1, 1}, {a, b}, {"-", " "}, 1},
      {"A-C", {"A", "C"}, {1, 1}, {a, 0}, {"-", " "}, 0},
      {"C", {"C"}, {1}, {0}, {" "}, 0},
      {"-A", {}, {}, {}, {}, 0},
      {"A-", {}, {}, {}, {}, 0},
      {"-", {}, {}, {}, {}, 0},
      {"ABCDEFGHIJ", {"ABCDEFGH"}, {8}, {longer}, {" "}, 1},
      {"B-ABCDEFGHXY", {"B", "ABCDEFGH"}, {1, 8}, {b, longer}, {"-", " "}, 1},
  };
  markLedger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result r = search(c.text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.count, static_cast<std::int32_t>(c.labels.size()));
    EXPECT_EQ(r.labels, c.labels);
    EXPECT_EQ(r.lengths, c.lengths);
    EXPECT_EQ(r.elements, c.elements);
    EXPECT_EQ(r.separators, c.separators);
    EXPECT_EQ(r.allFound, c.allFound);
    EXPECT_FALSE(m().axes.onModelAxes) << "the axis system is switched back";
    expectBalanced();
  }
}

TEST_F(DatumSearch, TheLastMatchWinsAndTheLengthIsBounded) {
  datumOwner(0, "A");
  const Id later = datumOwner(1, "A");
  Result r = search("A");
  EXPECT_EQ(r.elements, std::vector<Id>{later});
  // A length beyond the text's 254 characters reads 254 of them.
  r = search("A", 100000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.labels, std::vector<std::string>{"A"});
  r = search("A", -5);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.allFound, 0);
}

TEST_F(DatumSearch, SwitchesToTheModelAxesOnlyForTheWalk) {
  datumOwner(0, "A");
  search("A");
  EXPECT_EQ(log().count("gicaxm"), 2);
  EXPECT_FALSE(m().axes.onModelAxes);
  // Without a local system nothing is switched.
  ASSERT_TRUE(fx::setLocalAxes(m(), false));
  log().clear();
  search("A");
  EXPECT_EQ(log().count("gicaxm"), 0);
}

TEST_F(DatumSearch, ReportsAFailureItselfAndGoesOn) {
  datumOwner(0, "A");
  struct Case {
    const char* service;
    Code injected, reported;
  };
  for (const Case& c :
       {Case{"gmasel", 9999, 27009}, Case{"gt3qcp", 198, 36}, Case{"t3grstp", 2, 2}}) {
    SCOPED_TRACE(c.service);
    host().faults().failCall(c.service, 1, c.injected);
    const std::size_t from = log().reports().size();
    const Result r = search("A-B");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_FALSE(m().axes.onModelAxes);
    ASSERT_NE(log().last("asftier"), nullptr);
    EXPECT_EQ(log().last("asftier")->code, c.reported);
    // A mapped code is shown to the user at once; a passed one only goes to asftier.
    bool shown = false;
    for (std::size_t i = from; i < log().reports().size(); ++i)
      if (log().reports()[i].service == "gueror") shown = log().reports()[i].code == c.reported;
    EXPECT_EQ(shown, c.reported != 2);
  }
}

// A switch back that fails is reported as 27009, and its own code stays in the error word:
// the caller learns that the model axes are still current.
TEST_F(DatumSearch, ASwitchBackThatFailsLeavesItsCode) {
  datumOwner(0, "A");
  constexpr Code kSwitch = 4321;
  struct Case {
    const char* what;
    const char* walkFault;  // nullptr: the walk succeeds
    std::int32_t count;
  };
  for (const Case& c :
       {Case{"after the walk", nullptr, 2}, Case{"after a failed walk", "gmasel", 0}}) {
    SCOPED_TRACE(c.what);
    m().axes.onModelAxes = false;
    if (c.walkFault) host().faults().failCall(c.walkFault, 1, kInjected);
    host().faults().failCall("gicaxm", 2, kSwitch);
    const std::size_t from = log().reports().size();
    const Result r = search("A-B");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kSwitch);
    EXPECT_EQ(r.count, c.count) << "the lists keep what was filled";
    EXPECT_TRUE(m().axes.onModelAxes);
    ASSERT_NE(log().last("asftier"), nullptr);
    EXPECT_EQ(log().last("asftier")->code, 27009);
    std::vector<Code> shown;
    for (std::size_t i = from; i < log().reports().size(); ++i)
      if (log().reports()[i].service == "gueror") shown.push_back(log().reports()[i].code);
    EXPECT_EQ(shown, (std::vector<Code>(c.walkFault ? 2 : 1, 27009)));
    host().faults().clear();
  }
}

TEST_F(DatumSearch, FindsTheOwnersTheRoadCreated) {
  fx::DatumFrameFixture frame = fx::addDatumReferenceFrame(host(), tset.set);
  for (Id f : frame.part.faces) m().setOwningSet(f, tset.set);
  Id free = 0;
  for (Id f : frame.part.faces)
    if (std::find(frame.faces.begin(), frame.faces.end(), f) == frame.faces.end()) free = f;
  const fx::RoadResult road = fx::runRoad(
      module(), host(), {.picked = {free}, .definition = {.type = 1, .subtype = 1, .strs = {"D"}}});
  ASSERT_EQ(road.status, 0) << road.code;
  const Result r = search("D");
  EXPECT_EQ(r.elements, std::vector<Id>{road.owner});
  EXPECT_EQ(r.allFound, 1);
}

TEST_F(DatumSearch, FaultSweep) {
  datumOwner(0, "A");
  datumOwner(1, "B");
  Result r;
  std::int32_t left = 0;  // the error word of the run, checked in `check`
  sweepFaults(host(),
              {.routine = "gt3dats",
               .call =
                   [&](std::int32_t& e) {
                     std::string text = "A-B";
                     text.resize(254, ' ');
                     auto& s = r.stacks;
                     s = {};
                     const std::int32_t n = 3;
                     const int status =
                         module().call<exp::GT3DATS>(kModel, TextIn{text.data(), 254}, n, r.count,
                                                     s[0], s[1], s[2], s[3], r.allFound, e);
                     // The one code this exit leaves: the sweep sees the 0 it expects.
                     left = e;
                     e = 0;
                     return status;
                   },
               .check =
                   [&](const FaultPoint& p, int status, std::int32_t e) {
                     EXPECT_EQ(status, 0);
                     EXPECT_EQ(e, 0);
                     // Only a switch back that fails leaves its code, and the model
                     // axes when the switch to them worked.
                     const bool switched =
                         std::none_of(p.kept.begin(), p.kept.end(),
                                      [](const CallRef& c) { return c.service == "gicaxm"; });
                     const bool back = p.service == "gicaxm" && p.k == 2;
                     EXPECT_EQ(m().axes.onModelAxes, back && switched && !p.afterWork) << p;
                     EXPECT_EQ(left, back ? kInjected : 0) << p;
                   },
               .reset = [&] { m().axes.onModelAxes = false; },
               .handed =
                   [&] {
                     return Handed{.stacks = {r.stacks[0], r.stacks[1], r.stacks[2], r.stacks[3]},
                                   .arrays = {},
                                   .temporaries = {}};
                   },
               // What a failure leaves is checked above: the axes, nothing else.
               .keepsOnFailure = true,
               .afterWork = true});
}

}  // namespace
}  // namespace gdt::test
