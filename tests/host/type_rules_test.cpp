// The type rules and modifier applicability, called by name: GT3QEM, T3GXPTL, T3GXSPC, T3GXDEQ.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"
#include "support/type_rules_fixture.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
constexpr Model kModel = minihost::Host::kModel;

using Words = std::array<std::int32_t, 3>;

// Features whose classification a case states, and the size tolerances they carry.
class TypeRules : public TypeRuleTest {
 protected:
  // e with a size tolerance of subtype 1.
  Id sized(Id e) {
    fx::addSize(m(), e, 0, 1, {2}, 0.0, 0.1);
    return e;
  }
  // The bare single(3, 1) makes gt3qem answer 1, and the size tolerance added here raises that to
  // 2. The cases below mix the two kinds in one list to show which item decided the answer.
  Id sizedCylinder() { return sized(single(3, 1)); }
  // A pattern of sizes (count word 2) whose components under `key` are `components`.
  Id patternOfSizes(std::vector<Id> components, std::int32_t key = 2) {
    // The pattern is made without items, so the components set below are what a pattern of count
    // word 2 is judged by. Key 2 is the list asked first and key 1 the one taken when it is empty,
    // which is why a caller can choose the key.
    const Id p = feature({3, 3, 0, 330, 0, 2});
    m().setComponents(p, key, std::move(components));
    return p;
  }

  // The answer and the three words are written straight into the caller's variables, so after a
  // failure they still show how far the run got. The return value is the status, 0 on success and
  // 1 on failure, and er holds the error code.
  int qem(Id e, std::int32_t& a, Words& w, std::int32_t& er) {
    return module().call<exp::GT3QEM>(kModel, e, a, w.data(), er);
  }

  // The answer and datum words of gt3qem.
  struct Qem {
    std::int32_t a = 0;
    // Zero is a real answer for a word (a reference that is no size), while a position without a
    // reference gets -1. Expected values must therefore spell out -1 for unused positions and
    // can't rely on this default.
    Words w{};
    friend bool operator==(const Qem&, const Qem&) = default;
    // Lets a failed comparison print the answer and the words, which matters in the sweeps, where
    // one check runs for many fault points.
    friend std::ostream& operator<<(std::ostream& os, const Qem& q) {
      return os << "{" << q.a << "; " << q.w[0] << " " << q.w[1] << " " << q.w[2] << "}";
    }
  };
  // The fault sweep of gt3qem on e: every code passes unchanged, and a failed run leaves what
  // `written` says the calls that returned before the failing one had written (all of them: the
  // clean run's answers).
  void sweepQem(Id e, std::initializer_list<std::int32_t> codes,
                const std::function<Qem(const CleanRun::Done&)>& written) {
    // One q serves every run and is not reset between them. It starts at -1 with zero words, and
    // later runs find the answers of the run before, so a fault ahead of the first answer matches
    // only if gt3qem itself clears the answer to 0 and the words to -1.
    Qem q{-1, {}};
    const auto call = [&](std::int32_t& er) { return qem(e, q.a, q.w, er); };
    // The undisturbed run comes first because it supplies the order of the calls: doneBefore(p)
    // below turns a fault point into the question whether the nth call of a service had already
    // returned.
    const CleanRun clean(host(), call);
    EXPECT_EQ(q, written(CleanRun::allDone)) << "the clean run";
    for (std::int32_t code : codes)
      sweepFaults(host(), {.routine = "gt3qem",
                           .call = call,
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 // gt3qem hands on the code it was given, 198 included. t3gxptl,
                                 // t3gxspc and t3gxdeq translate codes instead (198 becomes 36),
                                 // so their sweeps can't use this check.
                                 EXPECT_EQ(er, code) << p;
                                 EXPECT_EQ(q, written(clean.doneBefore(p))) << p;
                               },
                           .code = code,
                           .afterWork = true});
  }
};

// --- gt3qem ------------------------------------------------------------------------------------

TEST_F(TypeRules, Gt3qemFeatureAnswers) {
  struct Case {
    const char* what;
    // A function and not an Id, so that each element is built in the loop just before its own call
    // and before the ledger is marked.
    std::function<Id()> element;
    std::int32_t answer;
  };
  // As the cases use them, the first word of a classification is the class (1 sphere, 2 plane, 3
  // cylinder, 5 revolute), the second the case (1 single, 2 pair, 3 pattern, 4 several), the third
  // a pair's flag and the last the count word. The answers are 0 for no size, 1 for a size without
  // a size tolerance and 2 for a size that carries one.
  const Case cases[] = {
      {"a cylinder without size tolerance", [&] { return single(3, 1); }, 1},
      {"a cylinder with a size tolerance", [&] { return sizedCylinder(); }, 2},
      {"a plane", [&] { return sized(single(2, 0)); }, 0},
      {"a sphere", [&] { return sized(single(1, 1)); }, 2},
      {"a revolute feature counts as no size",
       [&] {
         return sized(feature({5, 1, 0, 550, 0, 1}));
       },
       0},
      {"a width (a pair of flag 0) is its own feature",
       [&] {
         return sized(feature({2, 2, 0, 222, 0, 2}));
       },
       2},
      {"a pattern of count word 1 is asked itself",
       [&] {
         return sized(feature({3, 3, 0, 330, 0, 1}, {single(3, 1)}));
       },
       2},
      {"a pattern of sizes whose components all carry one",
       [&] {
         return patternOfSizes({sizedCylinder(), sizedCylinder()});
       },
       2},
      {"a pattern of sizes stops at the first component without one",
       [&] {
         // The bare component sits between two sized ones, so neither the first nor the last item
         // alone could give the 1 expected here.
         return patternOfSizes({sizedCylinder(), single(3, 1), sizedCylinder()});
       },
       1},
      {"a pattern of sizes without key-2 components takes key 1",
       [&] {
         // The list holds a sized and a bare cylinder, which gives 1. An empty list would give 2,
         // as the next case shows, so the answer proves that key 1 was read once key 2 had
         // nothing.
         const Id p = patternOfSizes({sizedCylinder(), single(3, 1)}, 1);
         m().setComponents(p, 2, {});
         return p;
       },
       1},
      {"a pattern of sizes without components counts as all carrying one",
       [&] {
         // With no component to lack a tolerance the condition holds for all of them, so the
         // answer is 2 and not 0 or 1.
         return feature({3, 3, 0, 330, 0, 2});
       },
       2},
      {"several cylinders each carrying one",
       [&] {
         return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), sizedCylinder()});
       },
       2},
      {"several cylinders, one without: later items asked no more",
       [&] {
         return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), single(3, 1), sizedCylinder()});
       },
       1},
      {"several cylinders, none: all carry one",
       [&] {
         return feature({3, 4, 0, 330, 0, 0});
       },
       2},
      {"several cylinders with a plane among them: the plane is no size",
       [&] {
         // An item that is no size outweighs the ones before it: the sized cylinder alone would
         // give 2, and the plane turns the whole answer into 0.
         return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), single(2, 0)});
       },
       0},
      {"a pair record with one item: the item is the feature",
       [&] {
         return feature({3, 2, 1, 233, 0, 0}, {sizedCylinder()});
       },
       2},
  };
  for (const Case& c : cases) {
    const Id e = c.element();
    markLedger();
    std::int32_t a = -1;
    // The start values -1 and 7 occur in no expected result, so an answer or word that the routine
    // leaves unwritten shows up as a mismatch.
    Words w{7, 7, 7};
    ASSERT_EQ(qem(e, a, w, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(a, c.answer) << c.what;
    EXPECT_EQ(w, (Words{-1, -1, -1})) << c.what << ": no reference holder";
    expectBalanced(c.what);
  }
}

TEST_F(TypeRules, Gt3qemSweepPassesEveryCode) {
  constexpr Words kNone{-1, -1, -1};
  // The pattern's answer is 1 from its classification on, 2 once its components' list is freed.
  sweepQem(patternOfSizes({sizedCylinder(), sizedCylinder()}), {9999, 198},
           [&](const CleanRun::Done& done) {
             // The latest event is asked first. A run that has freed the components' list has also
             // classified the pattern, so with the two questions swapped the expected answer would
             // stay at 1 and never reach 2.
             return Qem{done("gusend", 1) ? 2 : done("gt3rc1", 1) ? 1 : 0, kNone};
           });
  // The cylinders' is 1 once the walk over them has ended.
  sweepQem(feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), single(3, 1)}), {9999, 198},
           [&](const CleanRun::Done& done) {
             // Unlike the pattern, several cylinders get no interim answer from their
             // classification: the expected value goes from 0 straight to 1, the result of a sized
             // cylinder followed by a bare one.
             return Qem{done("gusend", 1) ? 1 : 0, kNone};
           });
}

TEST_F(TypeRules, Gt3qemAnswersFromTheFeatureOfSizeTest) {
  const Id set = fx::addSet(m());
  // A feature of `c` in `set`, and of size when `ofSize`.
  const auto inSet = [&](const Classification& c, bool ofSize, std::vector<Id> items = {}) {
    // Membership is recorded on both sides, in the set's list and as the element's owning set. The
    // TTR1 cases need it, since the owner and the planes it begins with must belong to the same
    // set.
    const Id e = feature(c, std::move(items));
    m().addToSet(set, e);
    m().setOwningSet(e, set);
    if (ofSize) m().setFeatureOfSize(e, 1);
    return e;
  };
  // A TTR1 of the set over (first, second).
  const auto ttr1 = [&](Id first, Id second) {
    // The order of the two elements matters: the cases below tell a TTR1 that begins with the
    // planes from one that merely holds them in second place.
    const Id t = fx::addOwner(m(), kind::kTtr1, {first, second}, set);
    m().setOwningSet(t, set);
    return t;
  };
  // A type-4 tolerance of `subtype` on e.
  const auto type4 = [&](Id e, std::int32_t subtype) {
    fx::addType4(m(), e, 0, subtype, {0, 0, 0, 0}, {0.1});
    return e;
  };
  // Class 2 and case 4 with count word 0. Without the of-size mark such planes answer 0, so every
  // 1 or 2 for them below comes from the mark and what is attached to them.
  const Classification planes{2, 4, 0, 220, 0, 0};
  struct Case {
    const char* what;
    std::function<Id()> element;
    std::int32_t answer;
  };
  // The of-size mark lifts the answer from 0 to 1. A 2 needs more: a type-2 tolerance of subtype
  // 6, or a type-4 of subtype 8 on planes that a TTR1 begins with. The cases after it drop one of
  // these conditions at a time and fall back to 1.
  const Case cases[] = {
      {"several planes, not of size", [&] { return inSet(planes, false); }, 0},
      {"several planes of size", [&] { return inSet(planes, true); }, 1},
      {"several planes of size with a type-2 subtype 6",
       [&] {
         const Id e = inSet(planes, true);
         fx::addType2(m(), e, 0, 6, {0, 0}, {0.05});
         return e;
       },
       2},
      {"several planes of size with a type-4 subtype 8 that a TTR1 begins with",
       [&] {
         // Two owners hold the planes, and the one added first has them in second place. The
         // answer 2 therefore shows that the search goes on past an owner that doesn't fit.
         const Id e = type4(inSet(planes, true), 8);
         ttr1(inSet(planes, false), e);  // not beginning with it
         ttr1(e, inSet(planes, false));
         return e;
       },
       2},
      {"several planes of size with a type-4 of another subtype that a TTR1 begins with",
       [&] {
         const Id e = type4(inSet(planes, true), 1);
         ttr1(e, inSet(planes, false));
         return e;
       },
       1},
      {"several planes of size with a type-4 subtype 8, the TTR1 beginning with another",
       [&] {
         const Id e = type4(inSet(planes, true), 8);
         ttr1(inSet(planes, false), e);
         return e;
       },
       1},
      {"several planes of size with a type-4 subtype 8 in no TTR1",
       [&] { return type4(inSet(planes, true), 8); }, 1},
      {"several planes of size that a TTR1 carrying a type-4 subtype 8 begins with: not on "
       "the planes",
       [&] {
         // Here the type-4 tolerance sits on the TTR1 and not on the planes. The subtype and the
         // position both fit, yet the answer stays 1 because the tolerance has to be the planes'
         // own.
         const Id e = inSet(planes, true);
         type4(ttr1(e, inSet(planes, false)), 8);
         return e;
       },
       1},
      {"several planes of size in no set",
       [&] {
         // Built with feature() and not inSet, so there is no owning set in which a TTR1 could be
         // looked for; the of-size mark alone still gives 1.
         const Id e = feature(planes);
         m().setFeatureOfSize(e, 1);
         return e;
       },
       1},
      {"a prismatic feature of size",
       [&] {
         return inSet({6, 1, 0, 660, 0, 0}, true);
       },
       1},
      {"a complex feature not of size",
       [&] {
         return inSet({7, 1, 0, 770, 0, 0}, false);
       },
       0},
      {"a plane of size is not asked",
       [&] {
         // For planes and revolute features the mark counts only in case 4. The single ones here
         // and in the last revolute case carry it too and still answer 0, while the single
         // prismatic feature above answers 1.
         return inSet({2, 1, 0, 220, 0, 0}, true);
       },
       0},
      {"several revolute features count as no size, of size",
       [&] {
         return inSet({5, 4, 0, 550, 0, 1}, true);
       },
       1},
      {"a revolute feature of size is not asked",
       [&] {
         return inSet({5, 1, 0, 550, 0, 1}, true);
       },
       0},
      {"several cylinders ending at several planes of size: the planes are asked",
       [&] {
         // The sized cylinder would give 2 on its own. The walk then meets the planes, and the
         // result is what the planes answer, 1 for being of size, not a mix of both items.
         return feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), inSet(planes, true)});
       },
       1},
  };
  for (const Case& c : cases) {
    const Id e = c.element();
    markLedger();
    std::int32_t a = -1;
    Words w{};
    ASSERT_EQ(qem(e, a, w, err), 0) << c.what;
    EXPECT_EQ(a, c.answer) << c.what;
    EXPECT_EQ(w, (Words{-1, -1, -1})) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(TypeRules, Gt3qemDatumWordsOfOneReference) {
  // A pair record over a cylinder and a holder whose one reference is the case's.
  struct Case {
    const char* what;
    std::function<Id()> reference;
    std::int32_t word;
  };
  // The two differ in case and flag: case 4 is several cylinders, case 2 with flag 2 a pair of
  // sizes. Both are judged by walking their items, so most of the orders tried for one are tried
  // for the other.
  const Classification cylinders{3, 4, 0, 330, 0, 0}, pairOfSizes{3, 2, 2, 330, 0, 0};
  const Case cases[] = {
      {"a cylinder without size tolerance", [&] { return single(3, 1); }, 1},
      {"a cylinder with one", [&] { return sizedCylinder(); }, 2},
      {"a plane", [&] { return sized(single(2, 0)); }, 0},
      {"a revolute feature counts as no size",
       [&] {
         return sized(feature({5, 1, 0, 550, 0, 1}));
       },
       0},
      {"a pattern of sizes, all components with one",
       [&] {
         return patternOfSizes({sizedCylinder(), sizedCylinder()});
       },
       2},
      {"a pattern of sizes, the first component without",
       [&] {
         return patternOfSizes({single(3, 1), sizedCylinder()});
       },
       1},
      {"several cylinders each with one",
       [&] {
         return feature(cylinders, {sizedCylinder(), sizedCylinder()});
       },
       2},
      {"several cylinders, the second without",
       [&] {
         return feature(cylinders, {sizedCylinder(), single(3, 1)});
       },
       1},
      {"several cylinders, the first without",
       [&] {
         // Together with the case before, this shows that the position of the bare cylinder makes
         // no difference to the word: one item without a size tolerance is enough for 1.
         return feature(cylinders, {single(3, 1), sizedCylinder()});
       },
       1},
      {"several cylinders, one of count word 2",
       [&] {
         // The second item is a cylinder pattern of count word 2 that carries a size tolerance of
         // its own. Among several cylinders it still counts as no size, so the word is 0, whereas
         // a pair of sizes accepts such a pattern (last case).
         return feature(cylinders, {sizedCylinder(), sized(feature({3, 3, 0, 330, 0, 2}))});
       },
       0},
      {"several cylinders without items: all carry one", [&] { return feature(cylinders); }, 2},
      {"several planes",
       [&] {
         return feature({2, 4, 0, 220, 0, 0}, {single(2, 0)});
       },
       0},
      {"a pair of sizes, each with one",
       [&] {
         return feature(pairOfSizes, {sizedCylinder(), sizedCylinder()});
       },
       2},
      {"a pair of sizes, the first without",
       [&] {
         return feature(pairOfSizes, {single(3, 1), sizedCylinder()});
       },
       1},
      {"a pair of sizes, the second without",
       [&] {
         return feature(pairOfSizes, {sizedCylinder(), single(3, 1)});
       },
       1},
      {"a pair of sizes without items: all carry one", [&] { return feature(pairOfSizes); }, 2},
      {"a pair of sizes, an item no size stops the walk",
       [&] {
         // The bare cylinder alone would settle for 1, but the walk goes on to the plane and ends
         // there with 0. No size therefore ranks before size without tolerance.
         return feature(pairOfSizes, {single(3, 1), single(2, 0), sizedCylinder()});
       },
       0},
      {"a pair of sizes over a pattern of sizes",
       [&] {
         return feature(pairOfSizes, {patternOfSizes({sizedCylinder(), single(3, 1)})});
       },
       1},
  };
  for (const Case& c : cases) {
    const Id holder = single(2, 0);
    // Set before the record is built and the ledger marked. The holder is the second item of the
    // record, and its references, not the holder itself, are what the words describe.
    ASSERT_TRUE(m().setDatumReferences(holder, {c.reference()})) << c.what;
    // The first item is a bare cylinder in every case, which fixes the feature answer at 1. A word
    // that leaked into the answer, or the reverse, would show in the checks below.
    const Id record = feature({3, 2, 1, 233, 0, 0}, {single(3, 1), holder});
    markLedger();
    std::int32_t a = -1;
    Words w{};
    ASSERT_EQ(qem(record, a, w, err), 0) << c.what;
    EXPECT_EQ(a, 1) << c.what << ": the first item's answer";
    // Only position 0 has a reference, so the other two must come back as -1, overwriting the
    // zeros they started with.
    EXPECT_EQ(w, (Words{c.word, -1, -1})) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(TypeRules, Gt3qemReferenceHolders) {
  const Id plane = single(2, 0), cylinder = sizedCylinder(), bare = single(3, 1);
  // Three references, in their positions.
  const Id holder = single(2, 0);
  // Each position gets a different answer, so the words also prove the order: plane 0, sized
  // cylinder 2, bare cylinder 1 give 0 2 1.
  ASSERT_TRUE(m().setDatumReferences(holder, {plane, cylinder, bare}));
  std::int32_t a = -1;
  Words w{};
  ASSERT_EQ(qem(feature({3, 2, 1, 233, 0, 0}, {sizedCylinder(), holder}), a, w, err), 0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(w, (Words{0, 2, 1}));

  // A pair record whose first item is a pair record: no feature answer, its own references.
  const Id inner = feature({3, 2, 1, 233, 0, 0}, {sizedCylinder(), single(2, 0)});
  const Id outer = feature({3, 2, 1, 233, 0, 0}, {inner, holder});
  // The outer record gets references of its own in another order than the holder's. The words
  // expected are 2 0 -1 from the sized cylinder and the plane here; the holder's list would have
  // given 0 2 1.
  ASSERT_TRUE(m().setDatumReferences(outer, {cylinder, plane}));
  ASSERT_EQ(qem(outer, a, w, err), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(w, (Words{2, 0, -1}));

  // A pair record whose first item is a pair of flag 0 (a width): that pair is the feature.
  const Id width = sized(feature({2, 2, 0, 222, 0, 2}));
  // The flag of the first item decides: the inner record above had flag 1 and gave no feature
  // answer, while this pair of flag 0 is asked like a single feature and answers 2 for its size
  // tolerance.
  ASSERT_EQ(qem(feature({2, 2, 1, 222, 0, 0}, {width, holder}), a, w, err), 0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(w, (Words{0, 2, 1}));

  // A pair of flag 2 or 3: no feature, its own references.
  for (std::int32_t flag : {2, 3}) {
    // The pair carries a size tolerance and so do both its items, so an answer of 0 can only come
    // from the flag. Its one reference, the bare cylinder, gives the words 1 -1 -1.
    const Id pair = sized(feature({3, 2, flag, 330, 0, 1}, {sizedCylinder(), sizedCylinder()}));
    ASSERT_TRUE(m().setDatumReferences(pair, {bare}));
    ASSERT_EQ(qem(pair, a, w, err), 0);
    EXPECT_EQ(a, 0) << flag;
    EXPECT_EQ(w, (Words{1, -1, -1})) << flag;
  }
  // A holder without references.
  ASSERT_EQ(qem(feature({3, 2, 1, 233, 0, 0}, {bare, single(2, 0)}), a, w, err), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(w, (Words{-1, -1, -1}));
  expectBalanced();
}

TEST_F(TypeRules, Gt3qemSweepOverFeatureAndReferences) {
  const Id set = fx::addSet(m());
  // The planes are prepared to pass through all three answers in one run: 0 at the start, 1 from
  // the of-size mark, and 2 from the type-4 tolerance together with the TTR1 that begins with
  // them.
  const Id planes = feature({2, 4, 0, 220, 0, 0});
  m().addToSet(set, planes);
  m().setOwningSet(planes, set);
  m().setFeatureOfSize(planes, 1);
  const Id ttr = fx::addOwner(m(), kind::kTtr1, {planes, single(2, 0)}, set);
  m().setOwningSet(ttr, set);
  fx::addType4(m(), planes, 0, 8, {0, 0, 0, 0}, {0.1});
  // The components are put under key 1, so the sweep also covers the step from the empty key-2
  // list to the key-1 list.
  const Id pattern = patternOfSizes({sizedCylinder(), sizedCylinder()}, 1);
  const Id holder = single(2, 0);
  ASSERT_TRUE(m().setDatumReferences(
      holder, {pattern, feature({3, 2, 2, 330, 0, 0}, {sizedCylinder(), single(3, 1)}),
               feature({3, 4, 0, 330, 0, 0}, {sizedCylinder(), sizedCylinder()})}));
  const Id record = feature({2, 2, 1, 222, 0, 0}, {planes, holder});
  // Each answer as far as the run got: the planes are of size (1), then carry the type-4
  // subtype 8 (2, the second count); the pattern is a size (1, its classification the third), its
  // components carry one (2, its list the third freed); the pair of sizes' first item carries one
  // (2, the fifth count), its second none (1); the cylinders' first carries one (2).
  sweepQem(record, {9999, 198, 7}, [](const CleanRun::Done& done) {
    // Each position asks for its latest event first. The second word is the one that goes down: it
    // is 2 after the fifth gt3rts, when the sized cylinder has been seen, and 1 after the sixth,
    // when the bare one has. A complete run gives answer 2 and words 2 1 2.
    return Qem{done("gt3rts", 2)   ? 2
               : done("gt3qfs", 1) ? 1
                                   : 0,
               {done("gusend", 3)   ? 2
                : done("gt3rc1", 3) ? 1
                                    : -1,
                done("gt3rts", 6)   ? 1
                : done("gt3rts", 5) ? 2
                                    : -1,
                done("gt3rts", 7) ? 2 : -1}};
  });
}

// --- t3gxptl -----------------------------------------------------------------------------------

// The seven answers of t3gxptl.
struct Applicability {
  // All defaults are 0, so an expected value names only the answers that differ. The words need
  // care: a path that never reaches the pair rules leaves 0 0 0, but a pair record whose holder
  // has no references gives -1 -1 -1.
  std::int32_t option = 0, modifier = 0, summary = 0;
  Words words{};
  std::int32_t size = 0, count = 0, subtype = 0;
  friend bool operator==(const Applicability&, const Applicability&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Applicability& a) {
    return os << "{option " << a.option << ", modifier " << a.modifier << ", summary " << a.summary
              << ", words " << a.words[0] << " " << a.words[1] << " " << a.words[2] << ", size "
              << a.size << ", count " << a.count << ", subtype " << a.subtype << "}";
  }
};

class Ptl : public TypeRules {
 protected:
  int ptl(Id e, std::int32_t type, std::int32_t subtype, Applicability& a, std::int32_t& er) {
    // Every answer is passed by reference, so after a failure the struct holds whatever the
    // routine had written by then; the fault sweeps compare exactly that.
    return module().call<exp::T3GXPTL>(kModel, e, type, subtype, a.option, a.modifier, a.summary,
                                       a.words.data(), a.size, a.count, a.subtype, er);
  }
  // Runs t3gxptl and expects success.
  Applicability answers(Id e, std::int32_t type, std::int32_t subtype) {
    // The 9s match no expected answer, so a 0 in the result was written by the routine and not
    // left over.
    Applicability a{9, 9, 9, {9, 9, 9}, 9, 9, 9};
    markLedger();
    EXPECT_EQ(ptl(e, type, subtype, a, err), 0) << type << "," << subtype;
    EXPECT_EQ(err, 0);
    expectBalanced();
    return a;
  }
  // Adds up both classification services, so a difference of zero between two readings means that
  // neither was called.
  std::int32_t classifications() { return log().count("gt3rc1") + log().count("gt3rcl"); }
};

TEST_F(Ptl, TypesThatEndBeforeTheClassification) {
  const Id cylinder = sizedCylinder();
  struct Case {
    std::int32_t type, subtype;
    Applicability want;
  };
  // Only type 3 subtype 2 yields anything here, its subtype flag; the others return with all
  // answers cleared. The element is a sized cylinder throughout, which does give answers for other
  // types, so the zeros come from the type and subtype.
  const Case cases[] = {
      {1, 1, {}}, {2, 3, {}},  {2, 4, {}}, {2, 5, {}}, {2, 6, {}}, {3, 2, {.subtype = 1}},
      {4, 9, {}}, {4, 10, {}},  // no classification: the count word is 0
  };
  for (const Case& c : cases) {
    const std::int32_t before = classifications();
    EXPECT_EQ(answers(cylinder, c.type, c.subtype), c.want) << c.type << "," << c.subtype;
    EXPECT_EQ(classifications(), before) << c.type << "," << c.subtype << ": not classified";
  }
  // Type 3 subtype 2 only reads the element's host type: an element that does not exist fails.
  Applicability a;
  // Id 0 stands for an element that doesn't exist. Even this short path has to touch the element,
  // so the call fails with 18100 and leaves the answers at 0.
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
  // The modifier is the answer gt3qem gives for the element, 2 for these sized ones, but only type
  // and subtype pairs that use it report it. The words stay 0 0 0 even for the width, because a
  // pair of flag 0 takes no datum words.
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

TEST_F(Ptl, OptionAndCountFlagsOfPairRecords) {
  using minihost::model::Refinement;
  struct Case {
    const char* what;
    std::int32_t code;
    std::function<std::array<Id, 2>()> ends;
    std::int32_t type, subtype;
    std::int32_t option, count;
  };
  const auto ends = [](Id a, Id b) { return std::array<Id, 2>{a, b}; };
  const auto revolute = [&] { return feature({5, 1, 0, 550, 0, 0}); };
  // The count word is 1, and only the refinement varies: 32 sets the option flag in the 222 cases
  // below and 30 does not.
  const auto pattern = [&](std::int32_t caseOut) {
    const Id p = feature({3, 3, 0, 330, 0, 1});
    m().setRefinement(p, Refinement{.caseOut = caseOut});
    return p;
  };
  // The ordering belongs to the two items and has to be set on the same pair that goes into the
  // record, in the same order, so the elements are made here and returned together.
  const auto ordered = [&](std::array<std::int32_t, 2> pair) {
    const Id a = single(3, 1), b = single(2, 0);
    m().setOrdering(a, b, pair);
    return std::array<Id, 2>{a, b};
  };
  // Option and count are decided separately. Code 552 over a plane has the option without the
  // count, code 222 under subtype 1 the count without the option. For type 2 subtype 1 the code
  // matters too: 551 keeps the count flag while 233 over a cylinder loses it.
  const Case cases[] = {
      {"233 over a cylinder", 233, [&] { return ends(single(3, 1), single(2, 0)); }, 4, 1, 1, 1},
      {"253 over a cylinder", 253, [&] { return ends(single(3, 1), single(2, 0)); }, 4, 1, 1, 1},
      {"233 over a plane", 233, [&] { return ends(single(2, 0), single(3, 1)); }, 4, 1, 0, 0},
      {"233 over a sphere: no count flag", 233, [&] { return ends(single(1, 1), single(3, 1)); }, 4,
       1, 0, 0},
      {"331 over a cylinder", 331, [&] { return ends(single(3, 1), single(3, 1)); }, 4, 1, 1, 1},
      {"552 over a plane", 552, [&] { return ends(single(2, 0), single(5, 1)); }, 4, 1, 1, 0},
      {"551 over two single revolute features", 551, [&] { return ends(revolute(), revolute()); },
       4, 1, 1, 1},
      {"551 over a revolute feature and several", 551,
       [&] {
         return ends(revolute(), feature({5, 4, 0, 550, 0, 0}));
       },
       4, 1, 0, 0},
      {"551 over two single revolute features, type 2", 551,
       [&] { return ends(revolute(), revolute()); }, 2, 1, 1, 1},
      {"222 under subtype 4, ordering (2, 0)", 222,
       [&] {
         // An ordering with a 0 on either side, (2, 0) or (0, 2), sets the option under subtype 4,
         // and (1, 1) under subtype 5 does not. The count flag is 1 in each of these cases,
         // whatever the ordering says.
         return ordered({2, 0});
       },
       4, 4, 1, 1},
      {"222 under subtype 4, ordering (0, 2)", 222,
       [&] {
         return ordered({0, 2});
       },
       4, 4, 1, 1},
      {"222 under subtype 5, ordering (1, 1)", 222,
       [&] {
         return ordered({1, 1});
       },
       4, 5, 0, 1},
      {"222 under subtype 1: no ordering asked", 222,
       [&] {
         // With (2, 2) set the option still stays 0, as subtype 1 does not go by the ordering.
         return ordered({2, 2});
       },
       4, 1, 0, 1},
      {"222 under subtype 5 over a refined pattern", 222,
       [&] { return ends(pattern(32), single(2, 0)); }, 4, 5, 1, 1},
      {"222 under subtype 4 over a pattern refined otherwise", 222,
       [&] { return ends(pattern(30), single(2, 0)); }, 4, 4, 0, 1},
      {"233 over a cylinder under subtype 7: no flags", 233,
       [&] { return ends(single(3, 1), single(2, 0)); }, 4, 7, 0, 0},
      {"233 over a cylinder under subtype 8: no flags", 233,
       [&] { return ends(single(3, 1), single(2, 0)); }, 4, 8, 0, 0},
      {"233 over a cylinder, type 2 subtype 1", 233,
       [&] { return ends(single(3, 1), single(2, 0)); }, 2, 1, 1, 0},
      {"233 over a cylinder, type 2 subtype 7", 233,
       [&] { return ends(single(3, 1), single(2, 0)); }, 2, 7, 1, 1},
  };
  for (const Case& c : cases) {
    const std::array<Id, 2> e = c.ends();
    // Class, case and flag are the same for each record, even over a plane or a sphere.
    // Differences in the flags therefore come from the code, the items and the type asked for, not
    // from the record's class word.
    const Id record = feature({3, 2, 1, c.code, 0, 0}, {e[0], e[1]});
    const Applicability a = answers(record, c.type, c.subtype);
    EXPECT_EQ(a.option, c.option) << c.what;
    EXPECT_EQ(a.count, c.count) << c.what;
  }
}

TEST_F(Ptl, ModifierAndDatumWordsOfPairRecords) {
  const Id holder = single(2, 0);
  // The references give 0, 2 and 1, so all three kinds of word are present at once. The summary is
  // 1 because a single 1 outranks a 2; the two later lists take the 1 and then the 2 away.
  ASSERT_TRUE(m().setDatumReferences(holder, {sized(single(2, 0)), sizedCylinder(), single(3, 1)}));
  const Id record = feature({3, 2, 1, 233, 0, 0}, {sizedCylinder(), holder});
  EXPECT_EQ(
      answers(record, 4, 1),
      (Applicability{.option = 1, .modifier = 2, .summary = 1, .words = {0, 2, 1}, .count = 1}));
  // Subtypes 7 and 8 keep the datum words but no modifier and no flags.
  for (std::int32_t s : {7, 8})
    EXPECT_EQ(answers(record, 4, s), (Applicability{.summary = 1, .words = {0, 2, 1}})) << s;
  // A summary of 2 when no word is 1, of 0 when none is 1 or 2.
  ASSERT_TRUE(m().setDatumReferences(holder, {sized(single(2, 0)), sizedCylinder()}));
  EXPECT_EQ(answers(record, 4, 1).summary, 2);
  EXPECT_EQ(answers(record, 4, 1).words, (Words{0, 2, -1}));
  // Now the only word that describes a reference is 0 and the others are -1, so neither 1 nor 2
  // occurs and the summary falls to 0.
  ASSERT_TRUE(m().setDatumReferences(holder, {single(2, 0)}));
  EXPECT_EQ(answers(record, 4, 1).summary, 0);
  // A pair of flag 0: the modifier answer only.
  const Id width = sized(feature({2, 2, 0, 222, 0, 2}, {single(2, 0), single(2, 0)}));
  EXPECT_EQ(answers(width, 4, 1), (Applicability{.modifier = 2, .count = 1}));
  // Type 3 takes nothing from the pair rules.
  EXPECT_EQ(answers(record, 3, 1), Applicability{});
}

TEST_F(Ptl, PatternsAndSingleCylinders) {
  using minihost::model::Refinement;
  const Id pattern = patternOfSizes({sizedCylinder(), sizedCylinder()});
  // The refinement affects the option alone. With 32 the pattern gives option 1 under type 2
  // subtype 7; after the change to 30 below, modifier and count are as before and the option is 0.
  m().setRefinement(pattern, Refinement{.caseOut = 32});
  EXPECT_EQ(answers(pattern, 2, 7), (Applicability{.option = 1, .modifier = 2, .count = 1}));
  EXPECT_EQ(answers(pattern, 2, 1), Applicability{});
  EXPECT_EQ(answers(pattern, 3, 1), Applicability{.size = 1});
  m().setRefinement(pattern, Refinement{.caseOut = 30});
  EXPECT_EQ(answers(pattern, 2, 7), (Applicability{.modifier = 2, .count = 1}));
  // Several cylinders under a type-2 subtype 1.
  const Id cylinders = feature({3, 4, 0, 330, 0, 0}, {sizedCylinder()});
  EXPECT_EQ(answers(cylinders, 2, 1), (Applicability{.option = 1, .modifier = 2}));
}

TEST_F(Ptl, Type4Subtypes5And6UnderTheDraftingStandard) {
  const Id record = feature({3, 2, 1, 233, 0, 0}, {sizedCylinder(), single(2, 0)});
  // The answers of a run that does classify. The holder has no references, so the words are -1
  // each and the summary remains 0, while the sized first item gives the modifier 2.
  const Applicability classified{.option = 1, .modifier = 2, .words = {-1, -1, -1}, .count = 1};
  struct Case {
    const char* standard;
    bool american;
  };
  // The longer name with ANSI at its start counts as American, and AS, which is only the beginning
  // of ASME, does not. Together they rule out both an exact comparison and a match on too few
  // letters.
  for (const Case& c : {Case{"ANSI", true}, Case{"ASME", true}, Case{"ANSI Y14.5", true},
                        Case{"ISO", false}, Case{"DIN", false}, Case{"AS", false}}) {
    m().setDraftingStandard(c.standard);
    for (std::int32_t s : {5, 6}) {
      const std::int32_t before = classifications();
      EXPECT_EQ(answers(record, 4, s), c.american ? Applicability{} : classified)
          << c.standard << " subtype " << s;
      // Compares two truth values: the count of classifications stays the same exactly when the
      // standard is American. This tells an early end from a run that classified and then happened
      // to answer zeros.
      EXPECT_EQ(classifications() == before, c.american) << c.standard << " subtype " << s;
    }
    // Other subtypes do not read the standard.
    EXPECT_EQ(answers(record, 4, 4), classified) << c.standard;
  }
}

TEST_F(Ptl, FaultSweeps) {
  const Id cylinder = sizedCylinder();
  const Id width = sized(feature({2, 2, 0, 222, 0, 2}));
  const Id holder = single(2, 0);
  // A sized cylinder and a plane give the words 2 0 -1. There is a 2 and no 1, so the summary
  // expected for the record is 2.
  ASSERT_TRUE(m().setDatumReferences(holder, {sizedCylinder(), single(2, 0)}));
  const Id e1 = single(3, 1);
  // The pair (1, 1) keeps the option at 0, so the record's expected answers need no option step,
  // only the count flag that follows the ordering.
  m().setOrdering(e1, holder, {1, 1});
  const Id record = feature({3, 2, 1, 222, 0, 0}, {e1, holder});
  const Id pattern = patternOfSizes({sizedCylinder()});
  const Id revolute = feature({5, 1, 0, 550, 0, 0});
  // What a run has written once the calls that `done` names have returned: each answer is
  // written when it is known, the internal gt3qem's or gt3qee's once that routine has closed
  // (the first giuclo), the closing count flag after the path's last question.
  using Done = CleanRun::Done;
  struct Path {
    Id element;
    std::int32_t type, subtype;
    // Gives the expected answers for any point of the run. The same function is used with allDone
    // for the complete run and with the calls before a fault, so each path states its result once.
    std::function<Applicability(const Done&)> written;
  };
  // The pair record: gt3qem's answer and words, then the count flag after the ordering.
  const auto recordWritten = [](const Done& done) {
    Applicability a;
    // All three answers appear together when the first giuclo has returned: modifier 1 from the
    // bare e1, the words from the holder's references and the summary derived from them. This
    // assignment replaces the whole struct, so the count must be set after it.
    if (done("giuclo", 1)) a = {.modifier = 1, .summary = 2, .words = {2, 0, -1}};
    if (done("t3grtas", 1)) a.count = 1;
    return a;
  };
  const Path paths[] = {
      {cylinder, 2, 1,
       [](const Done& done) {
         return done("giuclo", 1) ? Applicability{.option = 1, .modifier = 2} : Applicability{};
       }},
      {cylinder, 3, 1,
       [](const Done& done) {
         return done("giuclo", 1) ? Applicability{.size = 1} : Applicability{};
       }},
      {cylinder, 3, 2,
       [](const Done& done) {
         return done("girtps", 1) ? Applicability{.subtype = 1} : Applicability{};
       }},
      {width, 4, 1,
       [](const Done& done) {
         return done("giuclo", 1) ? Applicability{.modifier = 2, .count = 1} : Applicability{};
       }},
      {record, 4, 5, recordWritten},
      {record, 4, 4, recordWritten},
      {pattern, 2, 7,
       [](const Done& done) {
         Applicability a;
         if (done("giuclo", 1)) a.modifier = 2;
         // The count flag depends on a later call than the modifier, so a fault between the two
         // leaves modifier 2 with count 0.
         if (done("t3grsct", 1)) a.count = 1;
         return a;
       }},
      {revolute, 3, 1, [](const Done&) { return Applicability{}; }},
  };
  for (const Path& path : paths) {
    // Shared by the clean run and every swept run of the path. From the second run on it holds the
    // answers of the one before, so a fault ahead of the first write matches the expected zeros
    // only if t3gxptl clears them on entry.
    Applicability a;
    const auto call = [&](std::int32_t& er) {
      return ptl(path.element, path.type, path.subtype, a, er);
    };
    const CleanRun clean(host(), call);
    EXPECT_EQ(a, path.written(CleanRun::allDone))
        << path.type << "," << path.subtype << ": the clean run";
    for (std::int32_t code : {9999, 198, 7, 2}) {
      sweepFaults(host(), {.routine = "t3gxptl",
                           .call = call,
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 // Of the four codes only 7 passes unchanged; 198 turns into 36,
                                 // and 9999 and 2 both become 18100. The code 2 is included
                                 // because t3gxdeq does let it pass, so the routines must not
                                 // share one list.
                                 const std::int32_t want = code == 7     ? 7
                                                           : code == 198 ? 36
                                                                         : 18100;  // pass set 1, 7
                                 EXPECT_EQ(er, want) << p;
                                 EXPECT_EQ(a, path.written(clean.doneBefore(p))) << p;
                               },
                           .code = code,
                           .afterWork = true});
    }
  }
}

// --- t3gxspc -----------------------------------------------------------------------------------

TEST_F(TypeRules, T3gxspcKeepsTheDefaultOutsideItsFeatures) {
  // None of these is a plane, cylinder or revolute feature of case 4: a single cylinder, several
  // complex features, several spheres and a pair record. For them the routine answers before it
  // looks at components.
  for (const Classification& c :
       {Classification{3, 1, 0, 330, 0, 1}, Classification{7, 4, 0, 770, 0, 0},
        Classification{1, 4, 0, 110, 0, 0}, Classification{2, 2, 1, 223, 0, 0}}) {
    const Id e = feature(c);
    // Two components are really there, so the 0 expected below means that the list was not read
    // and not that it was empty.
    m().setComponents(e, 1, {single(2, 0), single(2, 0)});
    std::int32_t keep = -1, cls = -1, components = -1;
    ASSERT_EQ(module().call<exp::T3GXSPC>(kModel, e, keep, cls, components, err), 0);
    EXPECT_EQ(keep, 1) << c.featureClass << "/" << c.featureCase;
    EXPECT_EQ(cls, 0);
    EXPECT_EQ(components, 0) << "not read";
  }
}

TEST_F(TypeRules, T3gxspcTheComponentCheck) {
  struct Case {
    const char* what;
    std::int32_t cls;
    std::int32_t failingCode;  // 0: every component passes
    bool withComponents;
    std::int32_t keep, featureClass;
  };
  const Case cases[] = {
      {"several planes that pass", 2, 0, true, 0, 2},
      {"several cylinders that pass", 3, 0, true, 0, 3},
      {"several revolute features that pass", 5, 0, true, 0, 5},
      {"several planes, one failing: the error is discarded", 2, 4711, true, 1, 0},
      {"several planes without components: none fails the check", 2, 0, false, 0, 2},
  };
  for (const Case& c : cases) {
    // The code follows from the class: 2 gives 220, 3 gives 330 and 5 gives 550, the values used
    // for several planes, cylinders and revolute features above.
    const Id e = feature({c.cls, 4, 0, c.cls * 110, 0, 0});
    const Id a = single(c.cls, 0), b = single(c.cls, 0);
    // Only the second component fails, so the check has to go beyond the first one to notice it.
    if (c.failingCode != 0) m().setComponentCheck(b, c.failingCode);
    // The lists under the two keys have different lengths on purpose. Key 0 holds what is checked,
    // two elements or none, and key 1 what is counted, three, so an expected 3 can come only from
    // key 1.
    m().setComponents(e, 0, c.withComponents ? std::vector<Id>{a, b} : std::vector<Id>{});
    m().setComponents(e, 1, {a, b, single(c.cls, 0)});
    markLedger();
    const std::int32_t discarded = log().count("guedis");
    std::int32_t keep = -1, cls = -1, components = -1;
    ASSERT_EQ(module().call<exp::T3GXSPC>(kModel, e, keep, cls, components, err), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(keep, c.keep) << c.what;
    EXPECT_EQ(cls, c.featureClass) << c.what;
    // The count is given whether or not the check passed. A failing component changes keep and the
    // class back to 1 and 0, but not this number.
    EXPECT_EQ(components, 3) << c.what;
    // Measured as a difference because the log also holds the earlier cases. One failing component
    // must lead to exactly one discarded error, and a passing list to none.
    EXPECT_EQ(log().count("guedis") - discarded, c.failingCode != 0 ? 1 : 0) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(TypeRules, T3gxspcFaultSweep) {
  const Id e = feature({2, 4, 0, 220, 0, 0});
  const Id a = single(2, 0), b = single(2, 0);
  m().setComponents(e, 0, {a, b});
  m().setComponents(e, 1, {a, b});
  for (std::int32_t code : {9999, 198, 3}) {
    std::int32_t keep = -1, cls = -1, components = -1;
    sweepFaults(host(),
                {.routine = "t3gxspc",
                 .call =
                     [&](std::int32_t& er) {
                       return module().call<exp::T3GXSPC>(kModel, e, keep, cls, components, er);
                     },
                 .check =
                     [&](const FaultPoint& p, int status, std::int32_t er) {
                       // A fault in the check is the one that doesn't fail the call. It ends like
                       // a component that didn't pass: status 0, the defaults kept and the two
                       // key-1 components still counted.
                       if (p.service == "gt3vcf1") {
                         // The check's error is discarded: the defaults stay.
                         EXPECT_EQ(status, 0) << p;
                         EXPECT_EQ(keep, 1) << p;
                         EXPECT_EQ(cls, 0) << p;
                         EXPECT_EQ(components, 2) << p;
                         return;
                       }
                       EXPECT_EQ(status, 1) << p;
                       EXPECT_EQ(er, code == 3 ? 3 : code == 198 ? 36 : 18100) << p;
                       // What the check and the key-1 list gave before the failure stays.
                       bool checkFailed = false;
                       // The calls kept with this point can include a check that failed earlier in
                       // the same run. Its error was discarded, so the later failure must still
                       // find the defaults and not the class 2.
                       for (const CallRef& r : p.kept) checkFailed |= r.service == "gt3vcf1";
                       // The second gt3rcs reads the key-1 list and each gusend comes after the
                       // check, so at these points keep and the class are already decided. At
                       // every other point reached here they must be at their defaults.
                       const bool afterCheck =
                           p.service == "gusend" || (p.service == "gt3rcs" && p.k == 2);
                       const bool passed = afterCheck && !checkFailed;
                       EXPECT_EQ(keep, passed ? 0 : 1) << p;
                       EXPECT_EQ(cls, passed ? 2 : 0) << p;
                       // The count is known only once the key-1 list has been read, so of all
                       // failing calls just the second gusend, which frees that list, finds it at
                       // 2.
                       EXPECT_EQ(components, p.service == "gusend" && p.k == 2 ? 2 : 0) << p;
                     },
                 .code = code});
  }
}

// --- t3gxdeq -----------------------------------------------------------------------------------

class EqualSizes : public TypeRules {
 protected:
  // A size tolerance of `subtype` on an owner of nominal size `size`.
  Id sizeOf(double size, std::int32_t subtype = 1) {
    const Id owner = fx::addOwner(m(), kind::kSing, {});
    // The nominal size goes on the owner, not on the tolerance, so t3gxdeq has to go from each
    // tolerance to its owner to compare sizes.
    m().setNominalSize(owner, size, size, -1);
    return fx::addSize(m(), owner, 0, subtype, {2}, 0.0, 0.1);
  }
  int deq(Id s, std::int32_t& equal, std::int32_t& er) {
    return module().call<exp::T3GXDEQ>(kModel, s, equal, er);
  }
};

TEST_F(EqualSizes, T3gxdeqCases) {
  // Sets the limit the cases are built around. The values 0.5, 10.5 and 10.75 are exact in binary,
  // so a difference of exactly the limit is tested without rounding: 10.5 against 10.0 is equal,
  // 10.75 is not.
  m().tolerances[1] = 0.5;  // t2
  struct Case {
    const char* what;
    std::vector<double> sizes;           // the leader's, then the members'
    std::vector<std::int32_t> subtypes;  // 0 for a member that is no size tolerance
    std::int32_t equal;
  };
  // The members are compared first and the leader last. With subtype 5 on the first member the
  // comparison ends before 20 and 30 can differ, giving 1. With subtype 5 on the leader, 20 and 30
  // have already been compared and the result is 0.
  const Case cases[] = {
      {"equal sizes", {10.0, 10.0, 10.0}, {1, 1, 1}, 1},
      {"sizes exactly t2 apart", {10.0, 10.5}, {1, 1}, 1},
      {"sizes more than t2 apart", {10.0, 10.75}, {1, 1}, 0},
      {"a first tolerance of subtype 5 ends the comparison", {10.0, 20.0, 30.0}, {1, 5, 1}, 1},
      {"the leader of subtype 5 comes last", {10.0, 20.0, 30.0}, {5, 1, 1}, 0},
      {"a member that is no size tolerance", {10.0, 10.0}, {1, 0}, -1},
  };
  for (const Case& c : cases) {
    std::vector<Id> tolerances;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      if (c.subtypes[i] == 0) {
        // Subtype 0 in a case asks for a type-2 tolerance in place of a size tolerance. The size
        // listed for that position is then not used.
        tolerances.push_back(
            fx::addType2(m(), fx::addOwner(m(), kind::kSing, {}), 0, 1, {0, 0}, {0.05}));
        continue;
      }
      tolerances.push_back(sizeOf(c.sizes[i], c.subtypes[i]));
    }
    ASSERT_TRUE(fx::addSizeGroup(m(), tolerances[0],
                                 std::vector<Id>(tolerances.begin() + 1, tolerances.end())))
        << c.what;
    // The question is put from the leader and from every member in turn, as the answer belongs to
    // the group. That includes the member that is no size tolerance, which must also give -1.
    for (std::size_t i = 0; i < tolerances.size(); ++i) {
      markLedger();
      std::int32_t equal = 9;
      ASSERT_EQ(deq(tolerances[i], equal, err), 0) << c.what << " from " << i;
      EXPECT_EQ(err, 0);
      EXPECT_EQ(equal, c.equal) << c.what << " from " << i;
      expectBalanced(c.what);
    }
  }
  // A size tolerance in no group.
  std::int32_t equal = 9;
  ASSERT_EQ(deq(sizeOf(10.0), equal, err), 0);
  EXPECT_EQ(equal, -1);
  // The sizes of the group's owners are asked once each, the tolerances once.
  const Id a = sizeOf(10.0), b = sizeOf(10.0);
  ASSERT_TRUE(fx::addSizeGroup(m(), a, {b}));
  // Both counters are read before the call, since the cases above have already raised them. Two
  // owners must cost two t3gxdim calls, and the group's tolerances are fetched with one girtol.
  const std::int32_t asked = log().count("t3gxdim"), girtol = log().count("girtol");
  ASSERT_EQ(deq(b, equal, err), 0);
  EXPECT_EQ(log().count("t3gxdim") - asked, 2);
  EXPECT_EQ(log().count("girtol") - girtol, 1);
}

TEST_F(EqualSizes, T3gxdeqFaultSweep) {
  // The sweep asks from the leader, from the last member and from a group whose leader has no
  // members, so a fault can strike on each of these ways into the group.
  const Id leader = sizeOf(10.0), a = sizeOf(10.0), b = sizeOf(10.2);
  ASSERT_TRUE(fx::addSizeGroup(m(), leader, {a, b}));
  const Id alone = sizeOf(10.0);
  ASSERT_TRUE(fx::addSizeGroup(m(), alone, {}));
  for (const Id s : {leader, b, alone})
    for (std::int32_t code : {9999, 198, 2}) {
      // Set once per code and not per run, with a value that is no valid answer.
      std::int32_t equal = 9;
      sweepFaults(host(), {.routine = "t3gxdeq",
                           .call = [&](std::int32_t& er) { return deq(s, equal, er); },
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t er) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(er, code == 2 ? 2 : code == 198 ? 36 : 18100) << p;
                                 // Unlike t3gxptl, which keeps what it had found, this routine
                                 // gives no partial result: after a failure at any call the answer
                                 // is -1, the same value as for a tolerance without a group.
                                 // Callers must look at the status to tell the two apart.
                                 EXPECT_EQ(equal, -1) << p;
                               },
                           .code = code,
                           .afterWork = true});
    }
}

}  // namespace
}  // namespace gdt::test
