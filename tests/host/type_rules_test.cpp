// The type rules and modifier applicability, called by name: GT3QEM, T3GXPTL, T3GXSPC, T3GXDEQ.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

using Words = std::array<std::int32_t, 3>;

// Features whose classification a case states, and the size tolerances they carry.
class TypeRules : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  // A tolerancing element over `items` (its PointedSet) classified as `c`.
  Id feature(const Classification& c, std::vector<Id> items = {}) {
    const Id e = fx::addOwner(m(), kind::kSing, std::move(items));
    m().setClassification(e, c);
    return e;
  }
  // One feature of case 1 and class `cls` with count word `count`.
  Id single(std::int32_t cls, std::int32_t count) { return feature({cls, 1, 0, cls * 110, 0, count}); }
  // `n` size tolerances of subtype 1 on e.
  Id sized(Id e, std::int32_t n = 1) {
    for (std::int32_t c = 0; c < n; ++c) fx::addSize(m(), e, c, 1, {2}, 0.0, 0.1);
    return e;
  }
  Id sizedCylinder() { return sized(single(3, 1)); }

  int qem(Id e, std::int32_t& a, Words& w, std::int32_t& er) {
    return module().call<exp::GT3QEM>(kModel, e, a, w.data(), er);
  }

  std::int32_t err = -1;
};

// --- gt3qem ------------------------------------------------------------------------------------

TEST_F(TypeRules, Gt3qemFeatureAnswers) {
  struct Case {
    const char* what;
    std::function<Id()> element;
    std::int32_t answer;
  };
  const Case cases[] = {
      {"a cylinder without size tolerance", [&] { return single(3, 1); }, 1},
      {"a cylinder with a size tolerance", [&] { return sizedCylinder(); }, 2},
      {"a plane", [&] { return sized(single(2, 0)); }, 0},
      {"a sphere", [&] { return sized(single(1, 1)); }, 2},
      {"a revolute feature counts as no size",
       [&] { return sized(feature({5, 1, 0, 550, 0, 1})); }, 0},
      {"a width (a pair of flag 0) is its own feature",
       [&] { return sized(feature({2, 2, 0, 222, 0, 2})); }, 2},
      {"a pattern of count word 1 is asked itself",
       [&] { return sized(feature({3, 3, 0, 330, 0, 1}, {single(3, 1)})); }, 2},
      {"a pattern of sizes whose components all carry one",
       [&] {
         const Id p = feature({3, 3, 0, 330, 0, 2});
         m().setComponents(p, 2, {sizedCylinder(), sizedCylinder()});
         return p;
       }, 2},
      {"a pattern of sizes stops at the first component without one",
       [&] {
         const Id p = feature({3, 3, 0, 330, 0, 2});
         m().setComponents(p, 2, {sizedCylinder(), single(3, 1), sizedCylinder()});
         return p;
       }, 1},
      {"a pattern of sizes without key-2 components takes key 1",
       [&] {
         const Id p = feature({3, 3, 0, 330, 0, 2});
         m().setComponents(p, 2, {});
         m().setComponents(p, 1, {sizedCylinder(), single(3, 1)});
         return p;
       }, 1},
      {"a pattern of sizes without components counts as all carrying one",
       [&] { return feature({3, 3, 0, 330, 0, 2}); }, 2},
      {"several cylinders each carrying one",
       [&] { return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), sizedCylinder()}); }, 2},
      {"several cylinders, one without: later items asked no more",
       [&] {
         return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), single(3, 1), sizedCylinder()});
       }, 1},
      {"several cylinders, none: all carry one",
       [&] { return feature({3, 4, 0, 330, 0, 0}); }, 2},
      {"several cylinders with a plane among them: the plane is no size",
       [&] { return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), single(2, 0)}); }, 0},
      {"a pair record with one item: the item is the feature",
       [&] { return feature({3, 2, 1, 233, 0, 0}, {sizedCylinder()}); }, 2},
  };
  for (const Case& c : cases) {
    const Id e = c.element();
    markLedger();
    std::int32_t a = -1;
    Words w{7, 7, 7};
    ASSERT_EQ(qem(e, a, w, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(a, c.answer) << c.what;
    EXPECT_EQ(w, (Words{-1, -1, -1})) << c.what << ": no reference holder";
    expectBalanced(c.what);
  }
}

TEST_F(TypeRules, Gt3qemSweepPassesEveryCode) {
  const Id pattern = feature({3, 3, 0, 330, 0, 2});
  m().setComponents(pattern, 2, {sizedCylinder(), sizedCylinder()});
  const Id cylinders = feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), single(3, 1)});
  for (const Id e : {pattern, cylinders})
    for (std::int32_t code : {9999, 198}) {
      std::int32_t a = -1;
      Words w{};
      sweepFaults(host(), {.routine = "gt3qem",
                           .call = [&](std::int32_t& er) { return qem(e, a, w, er); },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(er, code) << p;
                                 EXPECT_EQ(a, 0) << p;
                                 EXPECT_EQ(w, (Words{-1, -1, -1})) << p;
                               },
                           .code = code,
                           .afterWork = true});
    }
}

// --- t3gxptl -----------------------------------------------------------------------------------

// The seven answers of t3gxptl.
struct Applicability {
  std::int32_t option = 0, modifier = 0, summary = 0;
  Words words{};
  std::int32_t size = 0, count = 0, subtype = 0;
  friend bool operator==(const Applicability&, const Applicability&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Applicability& a) {
    return os << "{option " << a.option << ", modifier " << a.modifier << ", summary "
              << a.summary << ", words " << a.words[0] << " " << a.words[1] << " " << a.words[2]
              << ", size " << a.size << ", count " << a.count << ", subtype " << a.subtype << "}";
  }
};

class Ptl : public TypeRules {
 protected:
  int ptl(Id e, std::int32_t type, std::int32_t subtype, Applicability& a, std::int32_t& er) {
    return module().call<exp::T3GXPTL>(kModel, e, type, subtype, a.option, a.modifier, a.summary,
                                       a.words.data(), a.size, a.count, a.subtype, er);
  }
  // Runs t3gxptl and expects success.
  Applicability answers(Id e, std::int32_t type, std::int32_t subtype) {
    Applicability a{9, 9, 9, {9, 9, 9}, 9, 9, 9};
    markLedger();
    EXPECT_EQ(ptl(e, type, subtype, a, err), 0) << type << "," << subtype;
    EXPECT_EQ(err, 0);
    expectBalanced();
    return a;
  }
  std::int32_t classifications() { return log().count("gt3rc1") + log().count("gt3rcl"); }
};

TEST_F(Ptl, TypesThatEndBeforeTheClassification) {
  const Id cylinder = sizedCylinder();
  struct Case {
    std::int32_t type, subtype;
    Applicability want;
  };
  const Case cases[] = {
      {1, 1, {}}, {2, 3, {}}, {2, 4, {}}, {2, 5, {}}, {2, 6, {}},
      {3, 2, {.subtype = 1}},
      {4, 9, {}}, {4, 10, {}},  // no classification: the count word is 0
  };
  for (const Case& c : cases) {
    const std::int32_t before = classifications();
    EXPECT_EQ(answers(cylinder, c.type, c.subtype), c.want) << c.type << "," << c.subtype;
    EXPECT_EQ(classifications(), before) << c.type << "," << c.subtype << ": not classified";
  }
  // Type 3 subtype 2 only reads the element's host type: an element that does not exist fails.
  Applicability a;
  EXPECT_EQ(ptl(0, 3, 2, a, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(a, Applicability{});
}

TEST_F(Ptl, AnswersOfFeaturesAndPairsOfFlag0) {
  const Id cylinder = sizedCylinder();
  const Id plane = sized(single(2, 0));
  const Id width = sized(feature({2, 2, 0, 222, 0, 2}));
  struct Case {
    const char* what;
    Id element;
    std::int32_t type, subtype;
    Applicability want;
  };
  const Case cases[] = {
      {"a size on a cylinder: its size answer", cylinder, 3, 1, {.size = 1}},
      {"a size on a plane", plane, 3, 1, {}},
      {"a type-2 subtype 1 on a cylinder", cylinder, 2, 1, {.option = 1, .modifier = 2}},
      {"a type-2 subtype 2 on a cylinder", cylinder, 2, 2, {}},
      {"a type-2 subtype 1 on a plane", plane, 2, 1, {}},
      {"a type-4 on a cylinder: the count flag of its count word", cylinder, 4, 1, {.count = 1}},
      {"a type-4 subtype 7 never has the count flag", cylinder, 4, 7, {}},
      {"a type-4 on a width", width, 4, 1, {.modifier = 2, .count = 1}},
      {"a type-4 subtype 8 on a width: no modifier, no flags", width, 4, 8, {}},
      {"a size on a width", width, 3, 1, {.size = 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(answers(c.element, c.type, c.subtype), c.want) << c.what;
}

TEST_F(Ptl, FaultSweeps) {
  const Id cylinder = sizedCylinder();
  const Id width = sized(feature({2, 2, 0, 222, 0, 2}));
  struct Path {
    Id element;
    std::int32_t type, subtype;
  };
  for (const Path& path : {Path{cylinder, 2, 1}, Path{cylinder, 3, 1}, Path{cylinder, 3, 2},
                           Path{width, 4, 1}}) {
    for (std::int32_t code : {9999, 198, 7, 2}) {
      Applicability a;
      sweepFaults(host(), {.routine = "t3gxptl",
                           .call = [&](std::int32_t& er) {
                             return ptl(path.element, path.type, path.subtype, a, er);
                           },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 const std::int32_t want =
                                     code == 7 ? 7 : code == 198 ? 36 : 18100;  // pass set 1, 7
                                 EXPECT_EQ(er, want) << p;
                                 EXPECT_EQ(a, Applicability{}) << p;
                               },
                           .code = code,
                           .afterWork = true});
    }
  }
}

// --- t3gxspc -----------------------------------------------------------------------------------

TEST_F(TypeRules, T3gxspcKeepsTheDefaultOutsideItsFeatures) {
  for (const Classification& c : {Classification{3, 1, 0, 330, 0, 1}, Classification{7, 4, 0, 770, 0, 0},
                                  Classification{1, 4, 0, 110, 0, 0}, Classification{2, 2, 1, 223, 0, 0}}) {
    const Id e = feature(c);
    m().setComponents(e, 1, {single(2, 0), single(2, 0)});
    std::int32_t keep = -1, cls = -1, components = -1;
    ASSERT_EQ(module().call<exp::T3GXSPC>(kModel, e, keep, cls, components, err), 0);
    EXPECT_EQ(keep, 1) << c.featureClass << "/" << c.featureCase;
    EXPECT_EQ(cls, 0);
    EXPECT_EQ(components, 0) << "not read";
  }
}

}  // namespace
}  // namespace gdt::test
