// The association relation readers, called by name through the binder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Classification;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;
using Slots = std::array<std::int32_t, 11>;

// Shared base for the relation readers. Model access goes through the host that HostTest owns, and
// err keeps the last error word of a call made through the wrapper methods of the derived
// fixtures.
class RelationTest : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // The words gt3rc1 gives an element: FeatureClass, FeatureCase, flag, FeatureCode, count.
  void classify(Id e, std::int32_t cls, std::int32_t fcase = 0, std::int32_t flag = 0,
                std::int32_t code = 0, std::int32_t count = 0) {
    // The fifth word is fixed at 0 and the count comes sixth, so the parameter order here is not
    // simply the word order beyond the fourth. A failed assertion leaves only this helper; the
    // calling test carries on.
    ASSERT_TRUE(m().setClassification(e, Classification{cls, fcase, flag, code, 0, count}));
  }
  // Starts at -1, a value no test expects, so a 0 seen after the first call was written by the
  // routine.
  std::int32_t err = -1;
};

// --- gt3rslo, gt3rsl1 -----------------------------------------------------------------------

class AssociationSlots : public RelationTest {
 protected:
  // The base set-up has to run first, because creating the element already needs the model.
  void SetUp() override {
    RelationTest::SetUp();
    element = m().create(3, 0);
  }
  // A zone display record on the element as GT3WS1 writes it (its class word negated, so a
  // surface association) carrying record 114, of FeatureClass `cls`, with record 128 when
  // `second`.
  Id association(std::int32_t cls, bool second = false) {
    // The minus sign makes the record a surface association: class 3 is stored here as -3. The
    // same class is given again, unsigned, through classify below, and a record takes part only
    // when both are in place together with record 114.
    const Id a = fx::addOwner(m(), kind::kSing, {element}, 0, -cls);
    m().setMark(a, rel::kRecordZoneDisplay);
    if (second) m().setMark(a, rel::kRecordZoneDisplay2);
    classify(a, cls);
    return a;
  }
  // A record over two others, of FeatureClass `cls` (0: not classified here).
  Id over(Id a, Id b, std::int32_t cls = 0) {
    // The result is a TTRS with a and b as its two items, in that order. With cls 0 the record is
    // left unclassified, which is enough for a joining record or a record over two class-3 ones,
    // while the pairs of class-2 records in these tests are given class 2.
    const Id r = fx::addOwner(m(), kind::kTtrs, {a, b});
    if (cls != 0) classify(r, cls);
    return r;
  }
  // List 0 lets gt3rslo collect the candidates from the element itself; another value is the
  // number of a stack to use instead. The outputs are set to -1 before the call, so zeros expected
  // after a failure or an empty result must come from the routine and not from an earlier call.
  int rslo(std::int32_t list = 0) {
    found = kindWord = -1;
    slots.fill(-1);
    return module().call<exp::GT3RSLO>(kModel, element, list, found, slots.data(), kindWord, err);
  }
  // Takes no list, so gt3rsl1 works from the element alone. The same eleven slots are filled with
  // -1 first, and the tests expect the first three back as 0, since this routine does not look for
  // pairs.
  int rsl1() {
    found = kindWord = -1;
    slots.fill(-1);
    return module().call<exp::GT3RSL1>(kModel, element, found, slots.data(), kindWord, err);
  }
  Id element = 0;
  std::int32_t found = -1, kindWord = -1;
  // Layout by index: 0 holds the record over both pairs, 1 and 2 the pair records, 3 to 6 the
  // class-2 records and 7 to 10 the class-3 records. Unused places are 0.
  Slots slots{};
};

// Finding nothing is a success for both routines: status 0, error 0, and found, kind and slots
// cleared. The three records each miss one condition, so dropping a single test in the routine
// would make one of them appear in the slots.
TEST_F(AssociationSlots, NoRecordTakingPartGivesNothing) {
  // Records that do not take part: not a surface association, without record 114, of another
  // class.
  const Id plain = fx::addOwner(m(), kind::kSing, {element});
  m().setMark(plain, rel::kRecordZoneDisplay);
  classify(plain, 2);
  const Id unmarked = fx::addOwner(m(), kind::kSing, {element}, 0, -3);
  classify(unmarked, 3);
  association(5);
  for (int pass = 0; pass < 2; ++pass) {
    // The ledger is marked before each call and compared after it, so whatever a call acquires
    // must be given back by that same call.
    markLedger();
    ASSERT_EQ(pass == 0 ? rsl1() : rslo(), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(kindWord, 0);
    EXPECT_EQ(slots, Slots{});
    expectBalanced();
  }
  // An element that carries no record at all is answered in the same way, with status 0 and found
  // 0. Type 24 is therefore accepted here, unlike the face in a later test, which is refused by
  // its type.
  const Id bare = m().create(24, 0);
  ASSERT_EQ(module().call<exp::GT3RSL1>(kModel, bare, found, slots.data(), kindWord, err), 0);
  EXPECT_EQ(found, 0);
}

// The largest arrangement, four class-2 and four class-3 records, the latter with record 128.
// gt3rsl1 gives kind 4 and leaves indices 0 to 2 empty; gt3rslo fills them and turns the kind into
// 2 when one record joins both pairs.
TEST_F(AssociationSlots, FourAndFourPairedAndJoined) {
  // The expected slots list the records in the order of creation within each class, so the order
  // of these declarations matters.
  const Id a1 = association(2), a2 = association(2), a3 = association(2), a4 = association(2);
  const Id b1 = association(3, true), b2 = association(3, true), b3 = association(3, true),
           b4 = association(3, true);
  // Created before the true pair over the same two records, so a search that ignored the class
  // would meet this one first and put it in the place of y34.
  over(a4, a3, 3);  // joins a4 to a3 but is no planar pair: passed over
  // y12 names a2 before a1 and is still found, so the order of the two items in a pair record does
  // not matter.
  const Id y34 = over(a3, a4, 2), y12 = over(a2, a1, 2);
  // Left unclassified: what makes it the joining record is that its two items are the pair
  // records.
  const Id joining = over(y34, y12);
  markLedger();
  ASSERT_EQ(rsl1(), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(kindWord, 4);
  EXPECT_EQ(slots, (Slots{0, 0, 0, a1, a2, a3, a4, b1, b2, b3, b4}));
  ASSERT_EQ(rslo(), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(kindWord, 2);
  // a4 pairs first (slot 2), then a2 with a1 (slot 3); the record over both pairs in slot 1.
  EXPECT_EQ(slots, (Slots{joining, y34, y12, a1, a2, a3, a4, b1, b2, b3, b4}));
  expectBalanced();

  // Without a joining record the pairs stay and the kind is gt3rsl1's.
  m().erase(joining);
  // Only index 0 and the kind change after the erase: the joining record becomes 0 and the kind
  // goes from 2 back to 4, while both pairs keep their places.
  ASSERT_EQ(rslo(), 0);
  EXPECT_EQ(kindWord, 4);
  EXPECT_EQ(slots, (Slots{0, y34, y12, a1, a2, a3, a4, b1, b2, b3, b4}));
  expectBalanced();
}

// Two class-2 and two class-3 records without record 128 give kind 3, which becomes 1 once a
// record joins the two pairs. With only two class-2 records, index 2 is free for the record over
// the class-3 ones.
TEST_F(AssociationSlots, TwoAndTwoWithoutRecord128) {
  const Id a1 = association(2), a2 = association(2);
  const Id b1 = association(3), b2 = association(3);
  const Id pair = over(a1, a2, 2);
  // Needs no class, in contrast to the pair over a1 and a2, which is classified 2.
  const Id cylinders = over(b1, b2);
  const Id joining = over(pair, cylinders);
  ASSERT_EQ(rsl1(), 0);
  EXPECT_EQ(kindWord, 3);
  EXPECT_EQ(slots, (Slots{0, 0, 0, a1, a2, 0, 0, b1, b2, 0, 0}));
  ASSERT_EQ(rslo(), 0);
  EXPECT_EQ(kindWord, 1);
  EXPECT_EQ(slots, (Slots{joining, pair, cylinders, a1, a2, 0, 0, b1, b2, 0, 0}));
  expectBalanced();

  // With one class-2 record the class-3 records are still joined in slot 3; kind 0.
  element = m().create(3, 0);
  // The new element starts with no records, so the counts are now one class-2 and two class-3.
  // That is no error, yet it matches no kind: found is 1 and kind 0. Index 1 stays empty because
  // one class-2 record cannot form a pair.
  const Id single = association(2);
  const Id c1 = association(3), c2 = association(3);
  const Id joined = over(c1, c2);
  ASSERT_EQ(rslo(), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(kindWord, 0);
  EXPECT_EQ(slots, (Slots{0, 0, joined, single, 0, 0, 0, c1, c2, 0, 0}));
  expectBalanced();
}

// Counts that fit no arrangement make both routines fail with status 1, and the outputs come back
// as zeros, not as a partly filled result.
TEST_F(AssociationSlots, InconsistentCountsFail18100) {
  struct Case {
    const char* what;
    std::int32_t planar;
    std::vector<bool> cylindrical;  // each with record 128 or not
  };
  // Five records of one class exceed the four places that class has (indices 3 to 6 or 7 to 10).
  // The first two cases would fit by number: three and one is refused as a combination, and so are
  // two class-3 records that disagree about record 128.
  const Case cases[] = {
      {"three class-2 and one class-3 without 128", 3, {false}},
      {"one class-3 with 128 and another without", 0, {true, false}},
      {"five class-2", 5, {}},
      {"five class-3 with 128", 0, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    // A new element for each case keeps the records of the previous case out of the counts.
    element = m().create(12, 0);
    for (std::int32_t i = 0; i < c.planar; ++i) association(2);
    for (bool second : c.cylindrical) association(3, second);
    for (int pass = 0; pass < 2; ++pass) {
      markLedger();
      ASSERT_EQ(pass == 0 ? rsl1() : rslo(), 1) << c.what;
      EXPECT_EQ(err, 18100) << c.what;
      EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR") << c.what;
      EXPECT_EQ(found, 0) << c.what;
      EXPECT_EQ(kindWord, 0) << c.what;
      EXPECT_EQ(slots, Slots{}) << c.what;
      expectBalanced(c.what);
    }
  }
}

// Covers the inputs checked before or instead of the collection: a face is refused with 18103, a
// negative list number with 18100, and a valid list replaces the element's own records as the
// source of candidates.
TEST_F(AssociationSlots, TheElementTypeAndTheCandidateList) {
  const Id face = m().create(minihost::model::type::kFace, 0);
  ASSERT_EQ(module().call<exp::GT3RSL1>(kModel, face, found, slots.data(), kindWord, err), 1);
  EXPECT_EQ(err, 18103);
  EXPECT_EQ(lastMessage(), "AUCUN");

  ASSERT_EQ(rslo(-1), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(lastMessage(), "TOLERANCING INTERNAL ERROR");

  // A given list is taken as it is: no record 114, no surface-association test.
  const Id a1 = fx::addOwner(m(), kind::kSing, {}), a2 = fx::addOwner(m(), kind::kSing, {});
  const Id b1 = fx::addOwner(m(), kind::kSing, {}), b2 = fx::addOwner(m(), kind::kSing, {});
  classify(a1, 2);
  classify(a2, 2);
  classify(b1, 3);
  classify(b2, 3);
  // Classes are mixed on purpose of the result: from b1, a1, a2, b2 the routine sorts a1 and a2
  // into indices 3 and 4, and b1 and b2 into 7 and 8, keeping the list order within each class. No
  // records lie over them, so the kind stays 3.
  std::int32_t list = stackOf(host(), {b1, a1, a2, b2});
  markLedger();
  ASSERT_EQ(rslo(list), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(kindWord, 3);
  EXPECT_EQ(slots, (Slots{0, 0, 0, a1, a2, 0, 0, b1, b2, 0, 0}));
  expectBalanced();
  EXPECT_EQ(takeIds(host(), list), (std::vector<Id>{b1, a1, a2, b2})) << "the caller's list stays";

  // Every item of a given list takes part: element 0 among them fails the call.
  list = stackOf(host(), {a1, 0, a2});
  markLedger();
  ASSERT_EQ(rslo(list), 1);
  EXPECT_EQ(err, minihost::code::kNoElement);
  EXPECT_EQ(found, 0);
  // a1 stands before the element 0 in the list, but nothing of it is left in the slots: a failure
  // part of the way through clears the whole result.
  EXPECT_EQ(slots, Slots{});
  expectBalanced();
  EXPECT_EQ(takeIds(host(), list), (std::vector<Id>{a1, 0, a2}));
}

// Makes the calls inside both routines fail in turn. The model holds pairs and a joining record,
// so gt3rslo has its pairing steps to go through as well as the reading that it shares with
// gt3rsl1.
TEST_F(AssociationSlots, FaultSweepPassesEveryCode) {
  const Id a1 = association(2), a2 = association(2);
  const Id b1 = association(3), b2 = association(3);
  over(over(a1, a2, 2), over(b1, b2));
  // One stack serves the whole third pass. That works only because gt3rslo leaves a given list
  // unchanged, also when it fails.
  const std::int32_t given = stackOf(host(), {a1, a2, b1, b2});
  // gt3rsl1, gt3rslo collecting its candidates, gt3rslo with a list.
  for (std::int32_t pass = 0; pass < 3; ++pass) {
    const bool pairing = pass > 0;
    sweepFaults(host(),
                {.routine = pairing ? "gt3rslo" : "gt3rsl1",
                 .call =
                     [&](std::int32_t& er) {
                       const std::int32_t list = pass == 2 ? given : 0;
                       return pairing ? module().call<exp::GT3RSLO>(kModel, element, list, found,
                                                                    slots.data(), kindWord, er)
                                      : module().call<exp::GT3RSL1>(kModel, element, found,
                                                                    slots.data(), kindWord, er);
                     },
                 .check =
                     [&](const FaultPoint& p, int status, std::int32_t er) {
                       EXPECT_EQ(status, 1) << p;
                       EXPECT_EQ(er, 9999) << p << ": every code passes";
                       EXPECT_EQ(found, 0) << p;
                       EXPECT_EQ(slots, Slots{}) << p;
                     },
                 .afterWork = true});
  }
  // The stack belongs to the test, so the test takes it back after the last pass. The copy is
  // needed because given is const.
  std::int32_t list = given;
  takeIds(host(), list);
}

// --- gt3qebd --------------------------------------------------------------------------------

class Sides : public RelationTest {
 protected:
  // Argument which picks the kind of content: 0 gives the geometry of the sides, 1 their records,
  // and other values no side lists. On success the routine hands out up to three stacks with their
  // counts, and the caller must take them before the ledger can balance; a list without content is
  // 0, not an empty stack.
  int qebd(Id q, std::int32_t which) {
    first = second = constructed = -1;
    n1 = n2 = nc = -1;
    return module().call<exp::GT3QEBD>(kModel, q, which, first, n1, second, n2, constructed, nc,
                                       err);
  }
  Id point() { return m().create(minihost::model::type::kPoint, 1); }
  std::int32_t first = -1, second = -1, constructed = -1, n1 = -1, n2 = -1, nc = -1;
};

// A record of case 1 has a single side, itself, so only the first list is filled. Here the key-0
// component c comes before the face f1, giving a count of 2.
TEST_F(Sides, GeometryOfARecordOfCase1) {
  const Id f1 = m().create(minihost::model::type::kFace, 0);
  const Id q = fx::addOwner(m(), kind::kSing, {f1});
  const Id c = point();
  ASSERT_TRUE(m().setComponents(q, 0, {c}));
  classify(q, 2, 1);
  markLedger();
  ASSERT_EQ(qebd(q, 0), 0);
  EXPECT_EQ(n1, 2);
  EXPECT_EQ(takeIds(host(), first), (std::vector<Id>{c, f1}))
      << "key-0 components, then the geometry";
  EXPECT_EQ(second, 0);
  EXPECT_EQ(n2, 0);
  EXPECT_EQ(constructed, 0);
  EXPECT_EQ(nc, 0);
  expectBalanced();
}

TEST_F(Sides, GeometryOfBothSides) {
  // Flag 1: side A is item 1, side B item 2, each with its key-0 components then its geometry.
  const Id fa = m().create(minihost::model::type::kFace, 0);
  const Id fb = m().create(minihost::model::type::kFace, 0);
  const Id a = fx::addOwner(m(), kind::kSing, {fa});
  const Id b = fx::addOwner(m(), kind::kSing, {fb});
  const Id ca = point();
  ASSERT_TRUE(m().setComponents(a, 0, {ca}));
  // An empty key 0 is no error; side B then gives just its face, which is why n2 is 1 while n1 is
  // 2.
  ASSERT_TRUE(m().setComponents(b, 0, {}));
  const Id q = fx::addOwner(m(), kind::kTtrs, {a, b});
  classify(q, 2, 2, 1);
  classify(a, 2, 1);
  const Id built = point();
  // Elements linked to q as constructed come back in the third list and are not mixed into the
  // lists of the sides.
  m().link(q, rel::kLinkConstructed, built);
  markLedger();
  ASSERT_EQ(qebd(q, 0), 0);
  EXPECT_EQ(n1, 2);
  EXPECT_EQ(takeIds(host(), first), (std::vector<Id>{ca, fa}));
  EXPECT_EQ(n2, 1);
  EXPECT_EQ(takeIds(host(), second), (std::vector<Id>{fb}));
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(takeIds(host(), constructed), (std::vector<Id>{built}));
  expectBalanced();
}

// With which 1, a side is replaced by the records that its own case, flag, code and count select.
// The same words are put on side A and on the datum that side B refers to, so both routes must
// give the same choice.
TEST_F(Sides, RecordsOfEachSideByItsCase) {
  // Side A chosen by its own words; side B through its datum references.
  const Id k1 = point(), k2 = point(), p1 = point(), p2 = point();
  struct Case {
    const char* what;
    Classification words;  // of the side element
    std::vector<Id> key2;  // its components under key 2 (none: not set)
    std::vector<Id> expected;
  };
  // The side elements are created anew for each case, so their ids are not known when the table is
  // written. The loop below swaps this value for a in the first list and for r in the second.
  const Id probe = -1;  // stands for the side element itself
  // Code 222 gives the element itself only with case 2, flag 0 and a count: count 1 gives the
  // side, count 0 its items p1 and p2, and flag 2 gives key 1 despite the same code and count. In
  // the case 5 row key 2 is filled too, which shows that it is read for case 3 but not there.
  const Case cases[] = {
      {"case 1: itself", {2, 1, 0, 0, 0, 0}, {}, {probe}},
      {"case 3: key 2", {3, 3, 0, 0, 0, 0}, {k2}, {k2}},
      {"case 3, key 2 empty: key 1", {3, 3, 0, 0, 0, 0}, {}, {k1}},
      {"case 2, 222 with a count: itself", {2, 2, 0, 222, 0, 1}, {}, {probe}},
      {"case 2, 222 without a count: PointedSet", {2, 2, 0, 222, 0, 0}, {}, {p1, p2}},
      {"case 2, another code: PointedSet", {2, 2, 0, 223, 0, 5}, {}, {p1, p2}},
      {"case 2 with flag 2: key 1", {2, 2, 2, 222, 0, 1}, {}, {k1}},
      {"case 5: key 1", {5, 5, 0, 0, 0, 0}, {k2}, {k1}},
  };
  for (const Case& c : cases) {
    // The record q joins A to B (flag 1); B refers to one datum r chosen the same way.
    const Id a = fx::addOwner(m(), kind::kTtrs, {p1, p2});
    const Id r = fx::addOwner(m(), kind::kTtrs, {p1, p2});
    const Id b = fx::addOwner(m(), kind::kSing, {});
    const Id q = fx::addOwner(m(), kind::kTtr1, {a, b});
    classify(q, 2, 2, 1, 0, 0);
    for (Id side : {a, r}) {
      ASSERT_TRUE(m().setClassification(side, c.words));
      ASSERT_TRUE(m().setComponents(side, 1, {k1}));
      // Key 2 is set even when the row has nothing for it, so the fallback from key 2 to key 1 is
      // tried with an empty entry.
      ASSERT_TRUE(m().setComponents(side, 2, c.key2));
    }
    // Side B itself never appears in the second list; its datum r stands in for it and goes
    // through the same choice.
    ASSERT_TRUE(m().setDatumReferences(b, {r}));
    const Id built = point();
    m().link(q, rel::kLinkConstructed, built);
    markLedger();
    ASSERT_EQ(qebd(q, 1), 0) << c.what;
    std::vector<Id> forA = c.expected, forR = c.expected;
    for (Id& e : forA) e = e == probe ? a : e;
    for (Id& e : forR) e = e == probe ? r : e;
    EXPECT_EQ(n1, static_cast<std::int32_t>(forA.size())) << c.what;
    EXPECT_EQ(takeIds(host(), first), forA) << c.what;
    EXPECT_EQ(n2, static_cast<std::int32_t>(forR.size())) << c.what;
    EXPECT_EQ(takeIds(host(), second), forR) << c.what;
    EXPECT_EQ(nc, 1) << c.what;
    EXPECT_EQ(takeIds(host(), constructed), (std::vector<Id>{built})) << c.what;
    expectBalanced(c.what);
  }
}

// The flag decides which sides exist. With case 2, flag 0 gives none, flag 1 (the tests above)
// gives two, and flag 3 makes q itself side B, so its own datum references r1 and r2 fill the
// second list and the first stays 0.
TEST_F(Sides, FlagsThatGiveOneSideOrNone) {
  const Id r1 = point(), r2 = point();
  const Id q = fx::addOwner(m(), kind::kTtrs, {});
  ASSERT_TRUE(m().setDatumReferences(q, {r1, r2}));
  classify(r1, 2, 1);
  classify(r2, 2, 1);
  // Flag 0 outside cases 1, 3, 4: nothing.
  classify(q, 2, 2, 0);
  ASSERT_EQ(qebd(q, 1), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(constructed, 0);
  EXPECT_EQ(n1 + n2 + nc, 0);
  // Another flag: q is side B, its references the second list.
  classify(q, 2, 2, 3);
  markLedger();
  ASSERT_EQ(qebd(q, 1), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(n2, 2);
  EXPECT_EQ(takeIds(host(), second), (std::vector<Id>{r1, r2}));
  // Which neither 0 nor 1: no lists.
  ASSERT_EQ(qebd(q, 7), 0);
  // The flag is still 3 here, so the references that were returned with which 1 are left out only
  // because which is 7.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(n1 + n2, 0);
  expectBalanced();
}

// The two sides take different routes: a is case 3 without key 2 and falls back to key 1, while r
// is case 2 with code 222 and no count and gives its items. Failures are therefore tried in
// several branches of the choice.
TEST_F(Sides, FaultSweep) {
  const Id p1 = point(), p2 = point(), k1 = point();
  const Id a = fx::addOwner(m(), kind::kTtrs, {p1, p2});
  const Id r = fx::addOwner(m(), kind::kTtrs, {p1, p2});
  const Id b = fx::addOwner(m(), kind::kSing, {});
  const Id q = fx::addOwner(m(), kind::kTtr1, {a, b});
  classify(q, 2, 2, 1);
  classify(a, 3, 3);
  classify(r, 2, 2, 0, 222, 0);
  ASSERT_TRUE(m().setComponents(a, 1, {k1}));
  ASSERT_TRUE(m().setDatumReferences(b, {r}));
  m().link(q, rel::kLinkConstructed, point());
  for (std::int32_t which : {1, 0}) {
    for (std::int32_t code : {9999, 198, 2}) {
      sweepFaults(host(),
                  {.routine = "gt3qebd",
                   .call =
                       [&](std::int32_t& er) {
                         return module().call<exp::GT3QEBD>(kModel, q, which, first, n1, second, n2,
                                                            constructed, nc, er);
                       },
                   .check =
                       [&](const FaultPoint& p, int status, std::int32_t er) {
                         EXPECT_EQ(status, 1) << p;
                         // Unlike gt3rslo, this routine translates what it receives: 2 passes
                         // unchanged, 198 becomes 36 and 9999 becomes 18100.
                         const std::int32_t mapped = code == 2 ? 2 : code == 198 ? 36 : 18100;
                         EXPECT_EQ(er, mapped) << p;
                         // Lists already built when a later call fails must not reach the caller,
                         // so each of the three numbers has to be 0 again.
                         EXPECT_EQ(first, 0) << p << ": released";
                         EXPECT_EQ(second, 0) << p;
                         EXPECT_EQ(constructed, 0) << p;
                       },
                   .code = code,
                   .handed =
                       [&] {
                         return Handed{{first, second, constructed}, {}, {}};
                       },
                   .afterWork = code == 9999});
    }
  }
}

// --- gt3qabd --------------------------------------------------------------------------------

class SidesRelated : public RelationTest {
 protected:
  // The element may be a tolerance satellite, with type and subtype left 0 and read from its own
  // record, or an owner, with the type and subtype of the tolerance in question. Both outputs
  // start at -1 so that a 0 is seen to be written.
  int qabd(Id e, std::int32_t type = 0, std::int32_t subtype = 0) {
    found = answer = -1;
    return module().call<exp::GT3QABD>(kModel, e, type, subtype, found, answer, err);
  }
  std::int32_t found = -1, answer = -1;
};

// These types are decided before geometry matters. A datum target gives found 1 with answer 2,
// whether through its satellite or as type 1, subtype 113 on the owner; a size tolerance and type
// 6 give 0 for both.
TEST_F(SidesRelated, DatumTargetsAndSizesWithoutGeometry) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id target =
      fx::addDatumTarget(m(), owner, 112, 1, m().create(minihost::model::type::kPoint, 1), {});
  const Id size = fx::addSize(m(), owner, 0, 1, {}, 0.1, -0.1);
  struct Case {
    const char* what;
    Id element;
    std::int32_t type, subtype, found, answer;
  };
  const Case cases[] = {
      {"a datum target's satellite", target, 0, 0, 1, 2},
      {"an owner given a datum target", owner, 1, 113, 1, 2},
      {"a size tolerance's satellite", size, 0, 0, 0, 0},
      {"types 5 and 6", owner, 6, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that the counts below cover this one call and not the earlier ones.
    log().clear();
    markLedger();
    ASSERT_EQ(qabd(c.element, c.type, c.subtype), 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(log().count("gt3rcl") + log().count("gt3rc1") + log().count("gt3rps"), 0)
        << c.what << ": no geometry read";
    expectBalanced(c.what);
  }
}

// For a SING owner found is 1 only with type 2 and subtype 5 or 6, and then by class. Spherical,
// cylindrical and revolute need a count other than 0, so -1 serves as well as 1; the prismatic row
// has count 0 and is accepted through variant 78. The planar row has both a count and variant 78
// and still gives 0.
TEST_F(SidesRelated, SingOwnerByItsClass) {
  struct Case {
    const char* what;
    std::int32_t kindOf, type, subtype, cls, count, variant, found;
  };
  const Case cases[] = {
      {"cylindrical with a count", kind::kSing, 2, 5, 3, 1, 0, 1},
      {"spherical with a count", kind::kSing, 2, 6, 1, 2, 0, 1},
      {"cylindrical without a count", kind::kSing, 2, 5, 3, 0, 0, 0},
      {"revolute with a negative count", kind::kSing, 2, 6, 5, -1, 0, 1},
      {"revolute without a count", kind::kSing, 2, 6, 5, 0, 0, 0},
      {"prismatic, variant 78", kind::kSing, 2, 5, 6, 0, 78, 1},
      {"complex, another variant", kind::kSing, 2, 5, 7, 0, 28, 0},
      {"planar", kind::kSing, 2, 5, 2, 1, 78, 0},
      {"another subtype", kind::kSing, 2, 4, 3, 1, 0, 0},
      {"another type", kind::kSing, 4, 5, 3, 1, 0, 0},
      {"a TTRS", kind::kTtrs, 2, 5, 3, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const Id owner = fx::addOwner(m(), c.kindOf, {});
    classify(owner, c.cls, 1, 0, 0, c.count);
    minihost::model::Refinement r;
    r.variant = c.variant;
    ASSERT_TRUE(m().setRefinement(owner, r));
    markLedger();
    ASSERT_EQ(qabd(owner, c.type, c.subtype), 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    // Answer repeats found in this rule; the value 2 appears only for datum targets.
    EXPECT_EQ(answer, c.found) << c.what;
    expectBalanced(c.what);
  }
  // An element that is no tolerancing element gives nothing.
  ASSERT_EQ(qabd(m().create(minihost::model::type::kFace, 1), 2, 5), 0);
  // The call succeeds with found 0, where gt3rsl1 treats a face as an error.
  EXPECT_EQ(found, 0);
}

TEST_F(SidesRelated, FaultSweepOnASingOwner) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  // Carries type 2 and subtype 5, so the sweep also covers reading them from the satellite. With
  // class 6 and no count the result then depends on the owner's variant.
  const Id tolerance = fx::addType2(m(), owner, 0, 5, {0}, {0.1});
  classify(owner, 6, 1, 0, 0, 0);
  for (std::int32_t code : {9999, 200, 7}) {
    sweepFaults(host(), {.routine = "gt3qabd",
                         .call =
                             [&](std::int32_t& er) {
                               const std::int32_t none = 0;
                               return module().call<exp::GT3QABD>(kModel, tolerance, none, none,
                                                                  found, answer, er);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t er) {
                               EXPECT_EQ(status, 1) << p;
                               // The same translation as in gt3qebd, with 200 also becoming 36,
                               // while the small code 7 passes unchanged.
                               EXPECT_EQ(er, code == 7 ? 7 : code == 200 ? 36 : 18100) << p;
                               EXPECT_EQ(found, 0) << p;
                             },
                         .code = code});
  }
}

// Two sides: A (item 1 of the owner's PointedSet) gives the first list, the datum references of B
// (item 2) and the constructed elements of the owner the second.
class TwoSides : public SidesRelated {
 protected:
  // An owner of `k` over a new side A and a side B referring to R; every pair the routine may
  // relate starts unrelated.
  void build(std::int32_t k) {
    a = fx::addOwner(m(), kind::kSing, {});
    b = fx::addOwner(m(), kind::kSing, {});
    r = fx::addOwner(m(), kind::kSing, {});
    owner = fx::addOwner(m(), k, {a, b});
    classify(owner, 2, 2, 1);
    classify(a, 2, 1);
    classify(r, 2, 1);
    ASSERT_TRUE(m().setDatumReferences(b, {r}));
    // Includes a with a and r with r, since a list may be related to itself when the other is
    // empty, and a with b, the two items of the owner.
    for (auto [x, y] : {std::pair{a, r}, std::pair{a, b}, std::pair{a, a}, std::pair{r, r}})
      ASSERT_TRUE(fx::setRelationWords(m(), x, y, 0, 0));
  }
  Id a = 0, b = 0, r = 0, owner = 0;
};

// The strict rule looks at the first relation word only, the loose rule accepts either. So the
// words 0 and 1 give 0 under type 4, subtype 3, but 1 under type 4, subtype 4. Type 4 with
// subtypes 1 to 3 is strict here, and type 2, subtype 1 is loose.
TEST_F(TwoSides, StrictAndLooseRelations) {
  struct Case {
    const char* what;
    std::int32_t type, subtype, word1, word2, found;
  };
  const Case cases[] = {
      {"strict, first word", 4, 1, 1, 0, 1}, {"strict, second word only", 4, 3, 0, 1, 0},
      {"loose, second word", 4, 4, 0, 1, 1}, {"loose, type 2", 2, 1, 1, 0, 1},
      {"unrelated", 2, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    build(kind::kTtr2);
    ASSERT_TRUE(fx::setRelationWords(m(), a, r, c.word1, c.word2));
    markLedger();
    ASSERT_EQ(qabd(owner, c.type, c.subtype), 0) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(answer, c.found) << c.what;
    expectBalanced(c.what);
  }
  // Through the satellite: its record gives type and subtype.
  build(kind::kTtr2);
  // The two tolerances below share this one relation and differ only in their rule: type 4,
  // subtype 2 gives 0 and type 2, subtype 1 gives 1.
  ASSERT_TRUE(fx::setRelationWords(m(), a, r, 0, 1));
  const Id strict = fx::addType4(m(), owner, 0, 2, {0}, {0.1});
  ASSERT_EQ(qabd(strict), 0);
  EXPECT_EQ(found, 0);
  const Id loose = fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  ASSERT_EQ(qabd(loose), 0);
  EXPECT_EQ(found, 1);
}

TEST_F(TwoSides, ConstructedElementsJoinTheSecondList) {
  build(kind::kTtr2);
  // Without datum references side B adds nothing, so built is the only element of the second list
  // and the relation of a to built decides.
  ASSERT_TRUE(m().setDatumReferences(b, {}));
  const Id built = m().create(minihost::model::type::kPoint, 1);
  m().link(owner, rel::kLinkConstructed, built);
  ASSERT_TRUE(fx::setRelationWords(m(), a, built, 1, 0));
  markLedger();
  ASSERT_EQ(qabd(owner, 4, 1), 0);
  EXPECT_EQ(found, 1);
  expectBalanced();
  // Without them the first list serves for both.
  build(kind::kTtr2);
  ASSERT_TRUE(m().setDatumReferences(b, {}));
  // With neither references nor constructed elements the second list is empty, and a is compared
  // with itself; this word is what turns the result to 1.
  ASSERT_TRUE(fx::setRelationWords(m(), a, a, 1, 0));
  ASSERT_EQ(qabd(owner, 4, 1), 0);
  EXPECT_EQ(found, 1);
}

// The relations set up by build are zero, so a found of 1 here comes from the class of item 1.
// TTR1 has this rule for type 4 with subtypes 7 and 8, PROF for type 2 with subtypes 5 and 6; the
// class must be one that the SING rule accepts, with a count other than 0.
TEST_F(TwoSides, Ttr1AndProfileRules) {
  struct Case {
    const char* what;
    std::int32_t k, type, subtype, cls, count, found;
  };
  const Case cases[] = {
      {"TTR1, type 4/7, cylindrical with a count", kind::kTtr1, 4, 7, 3, 1, 1},
      {"TTR1, type 4/8, revolute", kind::kTtr1, 4, 8, 5, -2, 1},
      {"TTR1, type 4/7, planar", kind::kTtr1, 4, 7, 2, 1, 0},
      {"TTR1, type 4/6", kind::kTtr1, 4, 6, 3, 1, 0},
      {"TTR2, type 4/7", kind::kTtr2, 4, 7, 3, 1, 0},
      {"PROF, type 2/5, spherical", kind::kProf, 2, 5, 1, 1, 1},
      {"PROF, type 2/6, no count", kind::kProf, 2, 6, 3, 0, 0},
      {"PROF, type 2/4", kind::kProf, 2, 4, 3, 1, 0},
  };
  for (const Case& c : cases) {
    build(c.k);
    // Case 1 is kept, so a remains the first list and only its class and count vary.
    classify(a, c.cls, 1, 0, 0, c.count);
    markLedger();
    ASSERT_EQ(qabd(owner, c.type, c.subtype), 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(answer, c.found) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(TwoSides, Ttr1OverItsTwoItems) {
  // Item 1 with two members in the first list, item 2 side B, under a strict type: the members
  // are related to each other (loosely) only when item 1 is a pattern; the two items themselves
  // (by the strict rule) whatever item 1 is.
  struct Case {
    const char* what;
    std::int32_t itemKind;
    std::array<std::int32_t, 2> members, items;  // relation words of m1-m2 and of the items
    std::int32_t found;
  };
  const Case cases[] = {
      {"pattern, members related loosely", kind::kPatt, {0, 1}, {0, 0}, 1},
      {"pattern, nothing related", kind::kPatt, {0, 0}, {0, 0}, 0},
      {"pattern, items related strictly", kind::kPatt, {0, 0}, {1, 0}, 1},
      {"no pattern, members related", kind::kSing, {1, 1}, {0, 0}, 0},
      {"no pattern, items related strictly", kind::kSing, {0, 0}, {1, 0}, 1},
      {"no pattern, items related loosely only", kind::kSing, {0, 0}, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    // The owner's items are replaced further down, so a drops out and the new item takes its place
    // beside b.
    build(kind::kTtr1);
    const Id m1 = m().create(minihost::model::type::kPoint, 1);
    const Id m2 = m().create(minihost::model::type::kPoint, 1);
    const Id item = fx::addOwner(m(), c.itemKind, {});
    classify(item, 3, 3);
    // With case 3, key 2 supplies the first list, so it holds m1 and m2 and not the item itself.
    ASSERT_TRUE(m().setComponents(item, 2, {m1, m2}));
    ASSERT_TRUE(m().setPointedSet(owner, {item, b}));
    // Both members are unrelated to the second list, which leaves the two rules under test to
    // decide. For example, members with words 0 and 1 give 1 for a pattern although type 4,
    // subtype 1 is strict, while the same words on the two items give 0.
    for (auto [x, y] : {std::pair{m1, r}, std::pair{m2, r}})
      ASSERT_TRUE(fx::setRelationWords(m(), x, y, 0, 0));
    ASSERT_TRUE(fx::setRelationWords(m(), m1, m2, c.members[0], c.members[1]));
    ASSERT_TRUE(fx::setRelationWords(m(), item, b, c.items[0], c.items[1]));
    markLedger();
    ASSERT_EQ(qabd(owner, 4, 1), 0) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(answer, c.found) << c.what;
    expectBalanced(c.what);
  }
}

// The owner is a TTR1 over a pattern and has a constructed element, so the rules for the lists,
// the members and the items all have something to read. The pairs set below are unrelated because
// a related one could settle the answer before the later rules are reached.
TEST_F(TwoSides, FaultSweepOverEveryRule) {
  build(kind::kTtr1);
  const Id m1 = m().create(minihost::model::type::kPoint, 1);
  const Id m2 = m().create(minihost::model::type::kPoint, 1);
  const Id pattern = fx::addOwner(m(), kind::kPatt, {});
  classify(pattern, 3, 3);
  ASSERT_TRUE(m().setComponents(pattern, 2, {m1, m2}));
  ASSERT_TRUE(m().setPointedSet(owner, {pattern, b}));
  for (auto [x, y] : {std::pair{m1, r}, std::pair{m2, r}, std::pair{m1, m2}, std::pair{pattern, b}})
    ASSERT_TRUE(fx::setRelationWords(m(), x, y, 0, 0));
  m().link(owner, rel::kLinkConstructed, m().create(minihost::model::type::kPoint, 1));
  // Type 4, subtype 7 brings in the class rule for TTR1 as well; the pattern is of class 3 but has
  // no count.
  const Id tolerance = fx::addType4(m(), owner, 0, 7, {0}, {0.1});
  for (std::int32_t code : {9999, 198, 1}) {
    sweepFaults(host(), {.routine = "gt3qabd",
                         .call =
                             [&](std::int32_t& er) {
                               const std::int32_t none = 0;
                               return module().call<exp::GT3QABD>(kModel, tolerance, none, none,
                                                                  found, answer, er);
                             },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t er) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(er, code == 1 ? 1 : code == 198 ? 36 : 18100) << p;
                               EXPECT_EQ(found, 0) << p;
                               // Answer is cleared along with found on failure, so a caller never
                               // sees a value from a search that was cut short.
                               EXPECT_EQ(answer, 0) << p;
                             },
                         .code = code,
                         .afterWork = code == 9999});
  }
}

}  // namespace
}  // namespace gdt::test
