// Datum-target slots: the renumbering declaration, the gap test, closing the gap an erased
// record leaves and compacting the subtype-111 slots, called by name through the binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::DataRecord;
using minihost::model::Id;
using minihost::model::LinkId;
constexpr Model kModel = minihost::Host::kModel;
constexpr char kKey[] = "ZORDRAW.VXR.DATUM.NO_AUTONUMBER";

// What carries one tolerance's number: satellite, record, annotations (-n/+n), target geometry.
struct Slot {
  Id satellite = 0;
  Id geometry = 0;  // datum targets only
  std::vector<Id> annotations;
  DataRecord record;
  bool hasRecord = true;
};

class DatumTargets : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    baseline = m().lastId();
    owner = fx::addOwner(m(), kind::kSing, {});
  }
  minihost::model::Model& m() { return host().model(); }

  std::vector<Id> targetsOf(Id holder, std::int32_t cls) {
    std::vector<Id> out;
    for (LinkId l : m().linksOfClass(holder, cls)) out.push_back(m().findLink(l)->target);
    return out;
  }
  std::int32_t numberOf(const Slot& s) { return m().find(s.satellite)->application()->number; }

  // Target j of subtype 111 with `annotations` main annotations.
  Slot target(std::int32_t j, int annotations = 1, std::int32_t subtype = 111) {
    Slot s;
    s.geometry = m().create(minihost::model::type::kPoint, 1);
    s.satellite = fx::addDatumTarget(m(), owner, subtype, j, s.geometry, {0.5 * j});
    const std::int32_t n = targetNumber(subtype, j);
    for (int i = 0; i < annotations; ++i)
      s.annotations.push_back(fx::addMainAnnotation(m(), owner, n));
    s.record = *m().record(owner, n);
    return s;
  }
  // The c-th record of a type 2 to 6 with one annotation.
  Slot record(std::int32_t type, std::int32_t c) {
    Slot s;
    const std::int32_t n = gdt::numberOf(type, c);
    if (type == 6) {
      s.satellite = fx::addSatellite(m(), owner, n);
      fx::writeStored(m(), owner, n, {c}, {1.0 + c}, {"FREE"});
    } else if (type == 3) {
      s.satellite = fx::addSize(m(), owner, c, 1, {}, -0.1 * (c + 1), 0.1 * (c + 1));
    } else if (type == 5) {
      s.satellite = fx::addFreeText(m(), owner, c, 1, "TEXT", c % 2 == 0);
    } else if (type == 4) {
      s.satellite = fx::addType4(m(), owner, c, 1, {c}, {0.1 * (c + 1)});
    } else {
      s.satellite = fx::addType2(m(), owner, c, 1, {c, 0}, {0.1 * (c + 1)});
    }
    s.annotations.push_back(fx::addMainAnnotation(m(), owner, n));
    s.record = *m().record(owner, n);
    return s;
  }
  // What the erase engine leaves of slot s: nothing under its number, the counters down.
  void erase(const Slot& s) {
    const std::int32_t n = numberOf(s);
    for (LinkId l : m().linksOfClass(owner, rel::ownerToDrafting(n)).vector()) m().removeLink(l);
    for (LinkId l : m().linksOfClass(owner, rel::targetGeometry(n)).vector()) m().removeLink(l);
    for (Id a : s.annotations) m().erase(a);
    m().removeRecord(owner, n);
    m().erase(s.satellite);
    auto& counts = m().find(owner)->sibling().counters.counts;
    --counts[0];
    --counts[static_cast<std::size_t>(recordTypeOf(n))];
  }

  // Slot s is whole under number n: its satellite, its record (when it has one), exactly its
  // annotations under -n with +n back, and for a target exactly its geometry under n x 1000.
  void expectWholeAt(const Slot& s, std::int32_t n, const std::string& what = "") {
    SCOPED_TRACE(what + " slot of satellite " + std::to_string(s.satellite) + " at " +
                 std::to_string(n));
    EXPECT_EQ(numberOf(s), n);
    if (s.hasRecord) {
      const DataRecord* r = m().record(owner, n);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(*r, s.record);
    } else {
      EXPECT_EQ(m().record(owner, n), nullptr);
    }
    EXPECT_EQ(targetsOf(owner, rel::ownerToDrafting(n)), s.annotations);
    for (Id a : s.annotations)
      EXPECT_EQ(targetsOf(a, rel::draftingToOwner(n)), std::vector<Id>{owner});
    if (s.geometry != 0) {
      EXPECT_EQ(targetsOf(owner, rel::targetGeometry(n)), std::vector<Id>{s.geometry});
    }
  }
  // Nothing carries number n any more.
  void expectEmptyAt(std::int32_t n) {
    SCOPED_TRACE("number " + std::to_string(n));
    EXPECT_EQ(m().record(owner, n), nullptr);
    EXPECT_TRUE(m().linksOfClass(owner, rel::ownerToDrafting(n)).empty());
    EXPECT_TRUE(m().linksOfClass(owner, rel::targetGeometry(n)).empty());
    for (Id a = m().nextApplication(owner, 0); a != 0; a = m().nextApplication(owner, a))
      EXPECT_NE(m().find(a)->application()->number, n);
  }

  int gapTest(Id element, std::int32_t& gap, std::int32_t& err) {
    return module().call<exp::T3GQREN>(kModel, element, gap, err);
  }
  int gapCount(Id element, std::int32_t& gap, std::int32_t& slots, std::int32_t& err) {
    return module().call<exp::T3GQRE2>(kModel, element, gap, slots, err);
  }
  int close(std::int32_t type, std::int32_t number, std::int32_t count, std::int32_t& err) {
    return module().call<exp::T3GMPTG>(kModel, owner, type, number, count, err);
  }
  int compact(std::int32_t& err) { return module().call<exp::T3GMPT1>(kModel, owner, err); }

  Id baseline = 0;
  Id owner = 0;
  std::int32_t err = -1;
};

TEST_F(DatumTargets, Gt3qdatIsTheNegationOfTheFlag) {
  struct Case {
    bool declared;
    std::int32_t value;
    std::int32_t flag;
  };
  // A function without arguments: called through its entry, which the binder's call cannot
  // give an error word.
  auto* const autonumber = module().find<exp::T3GQDAT>();
  ASSERT_NE(autonumber, nullptr);
  for (const Case c : {Case{false, 0, 0}, Case{true, 1, 1}, Case{true, 7, 1}, Case{true, 0, 0}}) {
    host().declarations.clear();
    if (c.declared) host().declarations[kKey] = c.value;
    std::int32_t flag = -1;
    EXPECT_EQ(module().call<exp::T3GQDA1>(flag), 0);
    EXPECT_EQ(flag, c.flag) << c.value;
    EXPECT_EQ(autonumber(), c.flag == 0 ? 1 : 0) << c.value;
  }
  host().declarations.clear();
  host().declarations["ZORDRAW.VXR.DATUM.OTHER"] = 1;  // another key does not count
  EXPECT_EQ(autonumber(), 1);
}

TEST_F(DatumTargets, GapTestsFindTheFirstEmptySlotAmongTheTargets) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> slots;
    std::int32_t gap, count;
    std::int32_t lost = 0;  // a slot whose geometry was erased: its link stays, target 0
  };
  const std::vector<Case> cases = {
      {"slots 1 2 4", {1, 2, 4}, 1, 4}, {"slots 1 2 3", {1, 2, 3}, 0, 3},
      {"no targets", {}, 0, 0},         {"slot 1 empty", {2, 3}, 1, 3},
      {"slot 50", {1, 50}, 1, 50},      {"slot 2 without geometry", {1, 2, 3}, 1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner = fx::addOwner(m(), kind::kSing, {});
    for (std::int32_t j : c.slots) {
      const Slot s = target(j);
      if (j == c.lost) m().erase(s.geometry);
    }
    target(3, 1, 112);  // targets of another subtype are not counted
    std::int32_t gap = -1, slots = -1;
    markModel();
    ASSERT_EQ(gapTest(owner, gap, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(gap, c.gap);
    gap = -1;
    ASSERT_EQ(gapCount(owner, gap, slots, err), 0);
    EXPECT_EQ(gap, c.gap);
    EXPECT_EQ(slots, c.count);
    expectModelUnchanged();
  }
}

TEST_F(DatumTargets, GapTestsOfAnElementThatIsNoOwner) {
  std::int32_t gap = -1, slots = -1;
  // An element that does not exist: no gap, and the host's error forgiven.
  ASSERT_EQ(gapTest(9999, gap, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(gap, 0);
  ASSERT_EQ(gapCount(9999, gap, slots, err), 0);
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(slots, 0);
  // An element of another host type: 27009.
  const Id annotation = m().create(minihost::model::type::kAnnotation, 1);
  gap = slots = -1;
  EXPECT_EQ(gapTest(annotation, gap, err), 1);
  EXPECT_EQ(err, 27009);
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(gapCount(annotation, gap, slots, err), 1);
  EXPECT_EQ(err, 27009);
  EXPECT_EQ(slots, 0);
}

TEST_F(DatumTargets, Gt3mptgShiftsTheFollowingTargetsDown) {
  const Slot s1 = target(1), s2 = target(2), s3 = target(3, 12), s4 = target(4, 2);
  const Slot other = target(2, 1, 112);  // another subtype stays
  erase(s2);
  ASSERT_EQ(close(1, 1003, 0, err), 0);
  EXPECT_EQ(err, 0);
  expectWholeAt(s1, 1002);
  expectWholeAt(s3, 1003);
  expectWholeAt(s4, 1004);
  expectEmptyAt(1005);
  expectWholeAt(other, 1063);
  // The owner's targets read back without gap.
  std::int32_t gap = -1, slots = -1;
  ASSERT_EQ(gapCount(owner, gap, slots, err), 0);
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(slots, 3);
}

TEST_F(DatumTargets, Gt3mptgShiftsTheTargetsOfEachSubtypeWithinIt) {
  for (const std::int32_t subtype : {112, 113}) {
    SCOPED_TRACE(subtype);
    owner = fx::addOwner(m(), kind::kSing, {});
    const Slot s1 = target(1, 1, subtype), s2 = target(2, 2, subtype), s3 = target(3, 1, subtype);
    const Slot other = target(1, 1, 111);
    erase(s1);
    ASSERT_EQ(close(1, targetNumber(subtype, 1), 0, err), 0);
    expectWholeAt(s2, targetNumber(subtype, 1));
    expectWholeAt(s3, targetNumber(subtype, 2));
    expectEmptyAt(targetNumber(subtype, 3));
    expectWholeAt(other, 1002);
  }
}

TEST_F(DatumTargets, Gt3mptgOfTheLastTargetOrAnotherNumberMovesNothing) {
  target(1);
  const Slot s2 = target(2);
  erase(s2);
  markModel();
  for (std::int32_t number : {1003, 1001, 1052, 1181, 1200}) {
    ASSERT_EQ(close(1, number, 0, err), 0) << number;
    EXPECT_EQ(err, 0);
  }
  expectModelUnchanged();
}

TEST_F(DatumTargets, Gt3mptgMovesTheLastRecordOfATypeIntoTheHole) {
  struct Case {
    std::int32_t type;
    std::int32_t erased;  // c of the erased record, of four
  };
  for (const Case c :
       {Case{2, 1}, Case{3, 0}, Case{4, 0}, Case{5, 1}, Case{6, 2}, Case{2, 3}, Case{6, 3}}) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " c " + std::to_string(c.erased));
    owner = fx::addOwner(m(), kind::kSing, {});
    std::vector<Slot> slots;
    for (std::int32_t k = 0; k < 4; ++k) slots.push_back(record(c.type, k));
    erase(slots[static_cast<std::size_t>(c.erased)]);
    ASSERT_EQ(close(c.type, gdt::numberOf(c.type, c.erased), 3, err), 0);
    EXPECT_EQ(err, 0);
    for (std::int32_t k = 0; k < 3; ++k)
      if (k != c.erased)
        expectWholeAt(slots[static_cast<std::size_t>(k)], gdt::numberOf(c.type, k));
    if (c.erased != 3) expectWholeAt(slots[3], gdt::numberOf(c.type, c.erased), "last");
    expectEmptyAt(gdt::numberOf(c.type, 3));
  }
}

TEST_F(DatumTargets, Gt3mptgRefusesAnotherTypeAndABadNumber) {
  record(2, 0);
  markModel();
  struct Case {
    std::int32_t type, number, count, code;
  };
  for (const Case c :
       {Case{0, 1201, 0, 18100}, Case{7, 1201, 0, 18100}, Case{2, 1205, 0, 18151},
        Case{2, 1401, 0, 18151}, Case{2, 1201, -1, 18151}, Case{2, 1201, 20, 18151}}) {
    EXPECT_EQ(close(c.type, c.number, c.count, err), 1) << c.type << " " << c.number;
    EXPECT_EQ(err, c.code) << c.type << " " << c.number << " " << c.count;
    if (c.code == 18100) {
      EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
    }
  }
  expectModelUnchanged();
}

TEST_F(DatumTargets, Gt3mpt1CompactsTheSlots) {
  const Slot s1 = target(1), s3 = target(3, 11), s6 = target(6, 3);
  Slot s8 = target(8);
  m().removeRecord(owner, 1009);  // a slot without record moves all the same
  s8.hasRecord = false;
  ASSERT_EQ(compact(err), 0);
  EXPECT_EQ(err, 0);
  expectWholeAt(s1, 1002);
  expectWholeAt(s3, 1003);
  expectWholeAt(s6, 1004);
  expectWholeAt(s8, 1005);
  for (std::int32_t n : {1006, 1007, 1009}) expectEmptyAt(n);
  std::int32_t gap = -1, slots = -1;
  ASSERT_EQ(gapCount(owner, gap, slots, err), 0);
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(slots, 4);
}

TEST_F(DatumTargets, AMoveWithoutSatelliteFailsBeforeAnythingMoved) {
  target(1);
  const Slot s3 = target(3, 2);
  m().erase(s3.satellite);  // the slot's link, record and annotations are there, its satellite not
  markModel();
  EXPECT_EQ(compact(err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
  EXPECT_EQ(log().last("asftier")->routine.substr(0, 6), "GT3SSS");
  expectModelUnchanged();
  // With the erased target's satellite still there, the move would give two satellites one
  // number: refused before anything moved.
  owner = fx::addOwner(m(), kind::kSing, {});
  target(1);
  const Slot s2 = target(2);
  target(3);
  for (LinkId l : m().linksOfClass(owner, rel::targetGeometry(1003)).vector()) m().removeLink(l);
  m().removeRecord(owner, 1003);
  markModel();
  EXPECT_EQ(close(1, 1003, 0, err), 1);
  EXPECT_EQ(err, 18100);
  EXPECT_EQ(log().last("asftier")->message.substr(0, 26), "TOLERANCING INTERNAL ERROR");
  expectModelUnchanged();
  (void)s2;
}

TEST_F(DatumTargets, AMoveNeverGivesTwoSatellitesOneNumber) {
  target(1);
  const Slot s3 = target(3);
  // Slot 2's link lost its geometry, but its satellite still holds number 1003.
  const Slot s2 = target(2);
  m().erase(s2.geometry);
  markModel();
  EXPECT_EQ(compact(err), 1);
  EXPECT_EQ(err, 18100);
  expectModelUnchanged();
  expectWholeAt(s3, 1004);
}

// After a failed move every slot is whole, under its old number or its new one: the slots moved
// before the failure keep their new numbers, a consistent numbering the erase engine relies on,
// and the slot whose move failed is put back. When none had moved, the model is as it was.
class DatumTargetSweep : public DatumTargets {
 protected:
  struct Moved {
    Slot slot;
    std::int32_t from, to;
  };
  void build(const std::function<void()>& make) {
    const auto reset = [this, make] {
      for (Id e = m().lastId(); e > baseline; --e) m().erase(e);
      owner = fx::addOwner(m(), kind::kSing, {});
      moved.clear();
      make();
      start = minihost::testing::snapshot(m());
    };
    reset();
    rebuild = reset;
  }
  void check(const FaultPoint& p, int status, std::int32_t e, std::vector<Code> codes) {
    SCOPED_TRACE(::testing::PrintToString(p));
    EXPECT_EQ(status, 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), e), codes.end()) << e;
    bool anyMoved = false;
    for (const Moved& mv : moved) {
      const std::int32_t n = numberOf(mv.slot);
      EXPECT_TRUE(n == mv.from || n == mv.to) << n;
      expectWholeAt(mv.slot, n);
      anyMoved = anyMoved || (n != mv.from);
    }
    if (!anyMoved) {
      EXPECT_EQ(minihost::testing::firstDifference(start, minihost::testing::snapshot(m())), "");
    }
  }
  std::vector<Moved> moved;
  std::function<void()> rebuild;
  minihost::testing::ModelSnapshot start;  // as the run starts

  // A sweep of a move whose every failure gives `expected`, each point also failing after its
  // work when `afterWork`.
  void sweepMove(const char* routine, const std::function<int(std::int32_t&)>& call,
                 Code expected = 18100, Code code = 9999, bool afterWork = true) {
    sweepFaults(host(),
                {.routine = routine,
                 .call = call,
                 .check = [&, expected](const FaultPoint& p, int status,
                                        std::int32_t e) { check(p, status, e, {expected}); },
                 .code = code,
                 .reset = rebuild,
                 .writes = true,
                 .keepsOnFailure = true,
                 .afterWork = afterWork});
  }
};

TEST_F(DatumTargetSweep, Gt3mptgFaultSweep) {
  build([this] {
    target(1);
    const Slot s2 = target(2);
    moved.push_back({target(3, 12), 1004, 1003});
    moved.push_back({target(4, 2), 1005, 1004});
    erase(s2);
  });
  sweepMove("t3gmptg", [&](std::int32_t& e) { return close(1, 1003, 0, e); });
  build([this] {
    std::vector<Slot> slots;
    for (std::int32_t k = 0; k < 3; ++k) slots.push_back(record(4, k));
    moved.push_back({slots[2], 1621, 1601});
    erase(slots[0]);
  });
  sweepMove("t3gmptg", [&](std::int32_t& e) { return close(4, 1601, 2, e); });
}

TEST_F(DatumTargetSweep, Gt3mpt1FaultSweep) {
  build([this] {
    moved.push_back({target(1), 1002, 1002});
    moved.push_back({target(3, 11), 1004, 1003});
    moved.push_back({target(6, 2), 1007, 1004});
  });
  for (const Code code : {Code{9999}, Code{2}, Code{198}}) {
    SCOPED_TRACE(code);
    const Code expected = code == 2 ? 2 : code == 198 ? 36 : 18100;
    sweepMove(
        "t3gmpt1", [&](std::int32_t& e) { return compact(e); }, expected, code, code == 9999);
  }
}

TEST_F(DatumTargets, GapTestFaultSweeps) {
  target(1);
  target(3);
  target(4);
  std::int32_t gap = 0, slots = 0;
  std::size_t from = 0;  // the run's first error report
  for (const Code code : {Code{9999}, Code{402}, Code{7}, Code{200}}) {
    SCOPED_TRACE(code);
    const Code expected = code == 9999 ? 27009 : code == 200 ? 36 : code;
    const auto check = [&, code, expected](const FaultPoint& p, int status, std::int32_t e) {
      // A failing read of the owner's host type is forgiven.
      if (p.service == "girtps") {
        EXPECT_EQ(status, 0) << p;
        return;
      }
      EXPECT_EQ(status, 1) << p;
      EXPECT_EQ(e, expected) << p;
      // A code passed on goes without the host signal; a mapped one signals the failed call's.
      std::vector<std::int32_t> signalled;
      const auto& reports = log().reports();
      for (std::size_t i = from; i < reports.size(); ++i)
        if (reports[i].service == "asilerr") signalled.push_back(reports[i].code);
      EXPECT_EQ(signalled,
                expected == code ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{code})
          << p;
    };
    const auto run = [&](const std::function<int(std::int32_t&)>& call) {
      return [&, call](std::int32_t& e) {
        from = log().reports().size();
        return call(e);
      };
    };
    sweepFaults(host(), {.routine = "t3gqren",
                         .call = run([&](std::int32_t& e) { return gapTest(owner, gap, e); }),
                         .check = check,
                         .code = code});
    sweepFaults(host(),
                {.routine = "t3gqre2",
                 .call = run([&](std::int32_t& e) { return gapCount(owner, gap, slots, e); }),
                 .check = check,
                 .code = code});
  }
}

}  // namespace
}  // namespace gdt::test
