// The zone type codes (GT3XTZ, GT3XT1), the zone-direction rule (GT3QZP) and the direction of
// the zone width (GT3XZP), called by name.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

// Each refusal is looked for in two places, the err output of the call and the code of the last
// asftier report, and both are compared with this value.
constexpr std::int32_t kRefused = 18151;

// The refusal of a pair: 18151 reported with the message left at "AUCUN" (and, where no framed
// callee wrote its own since, under the entry's name).
void expectRefused(minihost::Host& host, int status, std::int32_t err, const char* name,
                   const std::string& what) {
  // The checks run from what the call returned to what it logged. A refusal needs all of them:
  // status 1, the code in err, and a report that carries the same code.
  EXPECT_EQ(status, 1) << what;
  EXPECT_EQ(err, kRefused) << what;
  // The ASSERT below leaves this helper when there is no report, so r is not dereferenced as null.
  // It doesn't end the calling test, whose loop goes on to its next case.
  const minihost::testing::ErrorReport* r = host.log().last("asftier");
  ASSERT_NE(r, nullptr) << what;
  EXPECT_EQ(r->code, kRefused) << what;
  // Six characters are compared, the word and the blank after it, so a longer word that begins
  // with AUCUN would not pass.
  EXPECT_EQ(r->message.substr(0, 6), "AUCUN ") << what;
  // A null name skips the routine check. A name that is given must be exactly six characters long,
  // because it is compared with the first six of the routine field.
  if (name) {
    EXPECT_EQ(r->routine.substr(0, 6), name) << what;
  }
}

// --- gt3xt1: the type-4 table --------------------------------------------------------------------

class PairZones : public HostTest {
 protected:
  int xt1(std::int32_t code, std::int32_t variant, std::int32_t cls) {
    // No row holds zone -1, so a zone left unwritten by the call can't pass for a result. This
    // matters most for refusals, where the test expects a written 0.
    zone = -1;
    return module().call<exp::GT3XT1>(code, variant, cls, zone, err);
  }
  std::int32_t zone = -1, err = -1;
};

// The table as its rows read: the FeatureCodes of a row, then (class: zone) for each class it
// names. Every other class of those codes is refused.
struct TableRow {
  // The codes in one row share their zones. The row with 120 and 121, for example, expects zone 1
  // for class 1 and zone 9 for class 2 from either code.
  std::vector<std::int32_t> codes;
  // Pairs of class and zone, in that order. A zone of 0 must not be entered here, because the test
  // that walks the table takes 0 to mean that the class is refused.
  std::vector<std::array<std::int32_t, 2>> zones;
};
// To read a row: {130} with {1, 1} and {3, 4} says that code 130 gives zone 1 for class 1 and zone
// 4 for class 3, and is refused for the other classes tried. Adding a code here makes it an
// accepted one, so it must not also stand in the list of codes that are refused for every class.
const TableRow kTableRows[] = {
    {{110}, {{1, 1}}},
    {{111}, {{1, 11}}},
    {{120, 121}, {{1, 1}, {2, 9}}},
    {{130}, {{1, 1}, {3, 4}}},
    {{131}, {{1, 2}, {3, 7}}},
    {{150}, {{1, 2}, {5, 5}}},
    {{151}, {{1, 11}, {5, 10}}},
    {{160}, {{1, 2}, {6, 10}}},
    {{170}, {{1, 11}, {7, 10}}},
    {{220, 221, 222, 223}, {{2, 9}}},
    {{230, 231, 232}, {{2, 9}, {3, 4}}},
    {{233}, {{2, 9}, {3, 7}}},
    {{250}, {{2, 9}, {5, 5}}},
    {{253}, {{2, 9}, {5, 10}}},
    {{260, 262, 263}, {{2, 9}, {6, 10}}},
    {{270}, {{2, 9}, {7, 10}}},
    {{330, 331, 332, 333, 334, 335}, {{3, 7}}},
    {{350}, {{3, 7}, {5, 10}}},
    {{351, 352}, {{3, 7}, {5, 7}}},
    {{360, 362}, {{3, 7}, {6, 10}}},
    {{370}, {{3, 7}, {7, 10}}},
    {{550, 551, 552}, {{5, 10}}},
    {{560}, {{5, 10}, {6, 10}}},  // with the variant flag 1
    {{570}, {{5, 10}, {7, 10}}},
    {{660, 662}, {{6, 10}}},
    {{670}, {{6, 10}, {7, 10}}},
    {{770}, {{7, 10}}},
};

// Classes run from 0 to 8, one step beyond each end of the classes 1 to 7 that the rows draw on,
// so the bounds of the class are tried as well as the gaps within a row.
TEST_F(PairZones, EveryRowOfTheTableAndEveryOtherClassRefused) {
  for (const TableRow& row : kTableRows)
    for (std::int32_t code : row.codes)
      for (std::int32_t cls = 0; cls <= 8; ++cls) {
        const std::string what = std::to_string(code) + " class " + std::to_string(cls);
        // 0 stands for a refusal until a row pair names this class. For code 150, class 5 turns it
        // into 5, while class 3 leaves it 0 and is expected to fail.
        std::int32_t want = 0;
        for (const auto& [c, z] : row.zones)
          if (c == cls) want = z;
        // The variant flag is 1 throughout because the row of 560 is written for it: with another
        // flag, class 5 of that code gives 7 instead of 10.
        const int status = xt1(code, 1, cls);
        if (want == 0) {
          expectRefused(host(), status, err, "GT3XT1", what);
          // The call starts with zone at -1, so 0 here shows that a refusal clears the output and
          // doesn't leave it as it was.
          EXPECT_EQ(zone, 0) << what;
        } else {
          EXPECT_EQ(status, 0) << what;
          EXPECT_EQ(err, 0) << what;
          EXPECT_EQ(zone, want) << what;
        }
      }
}

// Many of these codes lie right beside accepted ones or in the gaps between them: 112 follows 111,
// 261 sits between 260 and 262, and 661 between 660 and 662. A table lookup widened to a range of
// codes would let some of them through.
TEST_F(PairZones, CodesOutsideTheTableAreRefusedForEveryClass) {
  for (std::int32_t code : {0,   100, 112, 122, 140, 180, 210, 224, 234, 240, 251, 252, 261, 264,
                            336, 340, 353, 361, 440, 444, 553, 561, 571, 661, 663, 671, 771, 999})
    for (std::int32_t cls = 1; cls <= 7; ++cls) {
      const int status = xt1(code, 1, cls);
      expectRefused(host(), status, err, "GT3XT1",
                    std::to_string(code) + " class " + std::to_string(cls));
    }
}

TEST_F(PairZones, TheVariantFlagDecidesOnlyRevolutePairsOf560) {
  struct Case {
    std::int32_t code, variant, cls, zone;
  };
  // For 560 with class 5, the flag 1 gives 10 and each of 0, 2 and -1 gives 7, so the test is for
  // equality with 1 and not for a nonzero flag. The remaining cases pass flag 0 and still get the
  // zone of their table row, class 6 of 560 included.
  for (const Case& c :
       {Case{560, 1, 5, 10}, Case{560, 0, 5, 7}, Case{560, 2, 5, 7}, Case{560, -1, 5, 7},
        Case{560, 0, 6, 10}, Case{550, 0, 5, 10}, Case{570, 0, 5, 10}, Case{131, 0, 3, 7}}) {
    ASSERT_EQ(xt1(c.code, c.variant, c.cls), 0) << c.code << "/" << c.variant << "/" << c.cls;
    EXPECT_EQ(zone, c.zone) << c.code << "/" << c.variant << "/" << c.cls;
  }
  // Code 551 is in the table but with class 5 alone, so the refusal here comes from the class and
  // not from an unknown code.
  const int status = xt1(551, 1, 3);
  expectRefused(host(), status, err, "GT3XT1", "551 class 3");
}

// --- gt3xtz: the zone of a tolerance -------------------------------------------------------------

// A box part whose SING owner (on the top face) and that face are classified as a case states.
class ToleranceZones : public BoxPartTest {
 protected:
  int xtz(Id s) {
    // Both outputs start at -1 because 0 is a valid answer for each of them. An expected 0
    // therefore has to be written by the call.
    zone = secondary = -1;
    return module().call<exp::GT3XTZ>(kModel, s, zone, secondary, err);
  }
  // The owner's FeatureCode; the class and case of its toleranced face.
  void classify(std::int32_t ownerCode, std::int32_t faceClass, std::int32_t faceCase) {
    // The owner takes the same class and code as the face, but its case stays 1. A case of 3 or 30
    // is thus put on the face alone.
    m().setClassification(part.owner, {faceClass, 1, 0, ownerCode, 0, 1});
    m().setClassification(part.top, {faceClass, faceCase, 0, ownerCode, 0, 1});
  }
  std::int32_t zone = -1, secondary = -1, err = -1;
};

TEST_F(ToleranceZones, ByRecordTypeWithoutTheTypeFourTable) {
  // A classification no table row holds: no record of these types may consult it.
  classify(999, 4, 1);
  const Id owner = part.owner;
  struct Case {
    const char* what;
    std::function<Id()> make;
    std::int32_t zone, secondary;
  };
  // Shared by both makers below and raised when a record is made, not when the case list is built,
  // so the numbers follow the order in which the loop runs the cases.
  std::int32_t c = 1;  // record numbers of each type already taken on the owner
  const auto type2 = [&](std::int32_t subtype, std::vector<std::int32_t> ints) {
    // The subtype and the integers are captured by value because this inner lambda is run later,
    // after the outer call that received them has returned. The counter is captured by reference
    // so that the makers continue one numbering.
    return [&, subtype, ints] { return fx::addType2(m(), owner, c++, subtype, ints, {0.05}); };
  };
  const auto size = [&](std::int32_t subtype) {
    return [&, subtype] { return fx::addSize(m(), owner, c++, subtype, {2}, 0.0, 0.1); };
  };
  // For type 2 the first integer is the modifier and the second the switch. Subtype 1 with
  // modifier 2 moves from zone 4 to 7 and gets secondary zone 4, unless the switch is 1: {2, 0}
  // and {2} give 7 and 4, {2, 1} gives 7 and 0. With subtype 2 the same modifier changes nothing
  // and the zone stays 9.
  const Case cases[] = {
      {"a datum", [&] { return fx::addDatum(m(), owner, 1001, "A"); }, 0, 0},
      {"a size tolerance of subtype 1", size(1), 20, 0},
      {"a size tolerance of subtype 2", size(2), 21, 0},
      {"a size tolerance of subtype 3", size(3), 20, 0},
      {"a size tolerance of subtype 5", size(5), 20, 0},
      {"type 2 subtype 1", type2(1, {0, 0}), 4, 0},
      {"type 2 subtype 2", type2(2, {0, 0}), 9, 0},
      {"type 2 subtype 3", type2(3, {0, 0}), 3, 0},
      {"type 2 subtype 4", type2(4, {0, 0}), 8, 0},
      {"type 2 subtype 5", type2(5, {0, 0}), 5, 0},
      {"type 2 subtype 6", type2(6, {0, 0}), 10, 0},
      {"type 2 subtype 7", type2(7, {0, 0}), 7, 0},
      {"type 2 subtype 1, modifier 2, switch 0", type2(1, {2, 0}), 7, 4},
      {"type 2 subtype 1, modifier 2, no switch", type2(1, {2}), 7, 4},
      {"type 2 subtype 1, modifier 2, switch 1", type2(1, {2, 1}), 7, 0},
      {"type 2 subtype 1, another modifier", type2(1, {1, 0}), 4, 0},
      {"type 2 subtype 1 without integers", type2(1, {}), 4, 0},
      {"type 2 subtype 2, modifier 2: subtype 1 only", type2(2, {2, 0}), 9, 0},
      {"a free text", [&] { return fx::addFreeText(m(), owner, 0, 1, "NOTE", true); }, 0, 0},
      {"a label set",
       [&] {
         return fx::addLabelSet(m(), owner, 0, 1, 2, {"A", "B"});
       },
       0, 0},
  };
  for (const Case& k : cases) {
    const Id s = k.make();
    // Marked after the record is made, so that what the fixture itself does to the ledger isn't
    // counted against the call under test.
    markLedger();
    ASSERT_EQ(xtz(s), 0) << k.what;
    EXPECT_EQ(err, 0) << k.what;
    EXPECT_EQ(zone, k.zone) << k.what;
    EXPECT_EQ(secondary, k.secondary) << k.what;
    expectBalanced(k.what);
  }
}

TEST_F(ToleranceZones, TypeFourSubtypes9And10ByTheOwnersCodeAlone) {
  struct Case {
    std::int32_t subtype, ownerCode, zone;
  };
  std::int32_t number = 0;
  // Subtype 9 gives 13 for the codes 233 and 253 and 8 for 230. Subtype 10 gives 12 for 233 and 3
  // for 999, a code the table refuses, which shows that these subtypes are answered without it.
  for (const Case& c :
       {Case{9, 233, 13}, Case{9, 253, 13}, Case{9, 230, 8}, Case{10, 233, 12}, Case{10, 999, 3}}) {
    const std::string what =
        "subtype " + std::to_string(c.subtype) + ", code " + std::to_string(c.ownerCode);
    classify(c.ownerCode, 2, 1);
    const Id s = fx::addType4(m(), part.owner, number++, c.subtype, {0, 0, 0}, {0.1});
    markLedger();
    // Without the clearing, a gt3rps entry from an earlier turn of the loop or from the setup
    // could be counted below as if this call had made it.
    log().clear();
    ASSERT_EQ(xtz(s), 0) << what;
    EXPECT_EQ(zone, c.zone) << what;
    EXPECT_EQ(secondary, 0) << what;
    EXPECT_EQ(log().count("gt3rps"), 0) << what << ": no PointedSet read";
    expectBalanced(what.c_str());
  }
}

TEST_F(ToleranceZones, TypeFourFromTheOwnersCodeAndTheTolerancedClass) {
  struct Case {
    const char* what;
    std::int32_t subtype;
    std::vector<std::int32_t> ints;
    std::int32_t ownerCode, faceClass, faceCase, innerClass;  // innerClass: of the face's item 1
    std::int32_t zone, secondary;
  };
  // With face case 3 the class of the inner item decides first: class 2 gives zone 9 and class 3
  // gives 7, both with code 999, which the table would refuse. Inner class 1 falls back to the
  // table, where 120 with class 2 gives 9. Case 30 ignores its inner class 2 and takes 11 from the
  // row of 170. The secondary zone is 4 when the third integer is 0 or absent and the zone isn't 9
  // by a planar inner item; a third integer of 5 makes it 0.
  const Case cases[] = {
      {"the table, no further value", 1, {0, 0, 0}, 131, 3, 1, 0, 7, 4},
      {"the table, a further value", 1, {0, 0, 5}, 131, 3, 1, 0, 7, 0},
      {"the table, fewer than three integers", 1, {0, 0}, 131, 1, 1, 0, 2, 4},
      {"the table, (560, 5) always 10", 2, {0, 0, 5}, 560, 5, 1, 0, 10, 0},
      {"a pair of a planar first feature", 1, {0, 0, 0}, 999, 4, 3, 2, 9, 0},
      {"a pair of a cylindrical first feature", 1, {0, 0, 0}, 999, 4, 3, 3, 7, 4},
      {"a pair of a cylindrical first feature, a further value", 1, {0, 0, 5}, 999, 4, 3, 3, 7, 0},
      {"a pair of another first feature: the table", 1, {0, 0, 0}, 120, 2, 3, 1, 9, 4},
      {"case 30 is no pair", 1, {0, 0, 5}, 170, 1, 30, 2, 11, 0},
  };
  const Id inner = part.bottom;
  std::int32_t number = 0;
  for (const Case& c : cases) {
    classify(c.ownerCode, c.faceClass, c.faceCase);
    // An innerClass of 0 empties the set. It is written on each turn because all cases share one
    // part, and an item left by an earlier case would otherwise still be there.
    ASSERT_TRUE(
        m().setPointedSet(part.top, c.innerClass ? std::vector<Id>{inner} : std::vector<Id>{}));
    m().setClassification(inner, {c.innerClass, 1, 0, 0, 0, 1});
    const Id s = fx::addType4(m(), part.owner, number++, c.subtype, c.ints, {0.1});
    markLedger();
    ASSERT_EQ(xtz(s), 0) << c.what;
    EXPECT_EQ(zone, c.zone) << c.what;
    EXPECT_EQ(secondary, c.secondary) << c.what;
    expectBalanced(c.what);
  }
}

TEST_F(ToleranceZones, APairOutsideTheTableIsRefusedWithTheZonesSetSoFar) {
  // Code 131 has rows for the classes 1 and 3, so class 5 is refused. Face case 1 keeps the pair
  // rule out, which could otherwise give a zone without the table.
  classify(131, 5, 1);
  struct Case {
    const char* what;
    std::int32_t further, secondary;  // record integer 3, and the secondary zone it leaves
  };
  std::int32_t number = 0;
  // The secondary zone is settled by the third integer even though the call fails: 0 leaves 4 and
  // 5 leaves 0, while the zone itself comes back as 0 both times.
  for (const Case& c : {Case{"no further value", 0, 4}, Case{"a further value", 5, 0}}) {
    const Id s = fx::addType4(m(), part.owner, number++, 1, {0, 0, c.further}, {0.1});
    markLedger();
    // The record reader, framed, has written its name over the routine's.
    const int status = xtz(s);
    expectRefused(host(), status, err, nullptr, c.what);
    EXPECT_EQ(zone, 0) << c.what;
    EXPECT_EQ(secondary, c.secondary) << c.what;
    expectBalanced("the PointedSets freed");
  }
}

// --- gt3qzp ------------------------------------------------------------------------------------

class ZoneDirection : public HostTest {};

TEST_F(ZoneDirection, TheRuleOnTypeSubtypeCountAndSwitchInteger) {
  struct Case {
    const char* what;
    std::int32_t type, subtype, nInt, switchInt, cls, answer;
  };
  // Type 4 answers 1 unless the record has more than two integers and the switch is nonzero, and
  // subtype 7 answers 1 even then: counts 2 and 3 with switch 5 give 1 and 0. Type 2 needs at
  // least two integers before a switch of 0 counts. Its subtype 5 gives 1 regardless, subtype 1
  // does so for class 2 and subtype 3 for class 1. The other types listed give 0 even where the
  // switch is 0.
  const Case cases[] = {
      {"type 4, two integers: any switch", 4, 1, 2, 5, 2, 1},
      {"type 4, no integer", 4, 1, 0, 5, 2, 1},
      {"type 4, no further value", 4, 1, 3, 0, 2, 1},
      {"type 4, a further value", 4, 1, 3, 5, 2, 0},
      {"type 4 subtype 7, a further value", 4, 7, 3, 5, 2, 1},
      {"type 4 ignores the class", 4, 3, 4, 5, 1, 0},
      {"type 2, switch 0", 2, 2, 2, 0, 3, 1},
      {"type 2, switch 0 of a longer record", 2, 4, 3, 0, 3, 1},
      {"type 2, switch 1", 2, 2, 2, 1, 3, 0},
      {"type 2, one integer: no switch", 2, 2, 1, 0, 3, 0},
      {"type 2 subtype 5", 2, 5, 1, 1, 3, 1},
      {"type 2 subtype 1 of a planar feature", 2, 1, 2, 1, 2, 1},
      {"type 2 subtype 1 of another class", 2, 1, 2, 1, 1, 0},
      {"type 2 subtype 3 of a spherical feature", 2, 3, 2, 1, 1, 1},
      {"type 2 subtype 3 of another class", 2, 3, 2, 1, 2, 0},
      {"a size tolerance", 3, 1, 2, 0, 2, 0},
      {"a datum", 1, 1, 0, 0, 2, 0},
      {"a free text", 5, 1, 2, 0, 2, 0},
  };
  for (const Case& c : cases) {
    std::int32_t answer = -1, err = -1;
    ASSERT_EQ(
        module().call<exp::GT3QZP>(c.type, c.subtype, c.nInt, c.switchInt, c.cls, answer, err), 0)
        << c.what;
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

// --- gt3xzp ------------------------------------------------------------------------------------

// A part with a cylindrical hole: its SING owner in a tolerancing set whose reference plane is
// the side face, and the outputs of gt3xzp.
class ZoneWidth : public HostTest {
 protected:
  void SetUp() override {
    // The base setup comes first because the fixtures that follow build their part in the host it
    // provides.
    HostTest::SetUp();
    hole = fx::addHolePart(host());
    fx::addToleranceSet(m(), 100, {hole.sideFace}, {hole.holeOwner});
  }
  minihost::model::Model& m() { return host().model(); }
  int xzp(Id s) {
    // Values that no case expects, so that a 0 in the code, the plane, the angle or the direction
    // proves that the call wrote it.
    code = plane = -1;
    angle = -1.0;
    direction = {-1.0, -1.0, -1.0};
    return module().call<exp::GT3XZP>(kModel, s, code, plane, angle, direction.data(), err);
  }
  // The main annotation of tolerance `number` on `owner`, on annotation plane `onPlane`.
  Id mainOn(Id owner, std::int32_t number, Id onPlane) {
    // The annotation is tied to its tolerance by number alone, so callers must pass numberOf with
    // the type and the same count they gave the record. With another number the tolerance would be
    // treated as one without a main annotation.
    const Id main = fx::addMainAnnotation(m(), owner, number);
    m().link(main, rel::kLinkPlain, onPlane);
    return main;
  }
  // Mark 131 with its value on tolerance s.
  void mark131(Id s, std::int32_t value) {
    // The value is the single integer of the mark's record. The mark belongs to the tolerance, so
    // a new tolerance in the next case starts without one.
    m().writeRecord(s, rel::kMarkValued131, DataRecord{{value}, {}, {}, {}});
  }
  // The hole's axis stands on the reference plane.
  void axisOnPlane() { m().setGeometryRelation(hole.holeOwner, hole.sideFace, 5); }
  void expectOutputs(const char* what, std::int32_t c, Id p, double a, std::array<double, 3> d) {
    EXPECT_EQ(err, 0) << what;
    EXPECT_EQ(code, c) << what;
    EXPECT_EQ(plane, p) << what;
    EXPECT_DOUBLE_EQ(angle, a) << what;
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which leaves room for the rounding of
    // a normalised axis.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(direction[i], d[i]) << what << " " << i;
  }

  fx::HolePart hole;
  std::int32_t code = -1, err = -1;
  Id plane = -1;
  double angle = -1.0;
  std::array<double, 3> direction{};
};

TEST_F(ZoneWidth, NoDirectionAndTheInPlaneZones) {
  const Id owner = hole.holeOwner;  // a cylinder: class 3
  // A plane of its own, different from the side face that serves as reference plane, so the plane
  // output shows which of the two the call returned.
  const Id annotationPlane = m().create(minihost::model::type::kPlane, 0);
  struct Case {
    const char* what;
    std::function<Id()> make;
    std::int32_t code;
  };
  // One counter for each record type, since numberOf takes the type as well and equal counts of
  // types 2 and 4 don't collide.
  std::int32_t c2 = 0, c4 = 0;
  const auto type2 = [&](std::int32_t subtype, std::vector<std::int32_t> ints) {
    return [&, subtype, ints] {
      const Id s = fx::addType2(m(), owner, c2, subtype, ints, {0.05});
      // The counter is raised here and not when the record is made, so that the record and its
      // annotation get the same count. Moving the increment up would part them.
      mainOn(owner, numberOf(2, c2++), annotationPlane);
      return s;
    };
  };
  const auto type4 = [&](std::int32_t subtype, std::vector<std::int32_t> ints) {
    return [&, subtype, ints] {
      const Id s = fx::addType4(m(), owner, c4, subtype, ints, {0.1});
      mainOn(owner, numberOf(4, c4++), annotationPlane);
      return s;
    };
  };
  // Code 0 means no direction and code 1 a zone in the annotation plane. Type 2 subtype 2 with
  // switch 1 gives 0, as does type 4 subtype 1 with third integer 5, whereas type 4 subtype 7
  // gives 1 with either third integer.
  const Case cases[] = {
      {"type 2 with its switch set", type2(2, {0, 1}), 0},
      {"type 4 with a further value", type4(1, {0, 0, 5}), 0},
      {"a size tolerance", [&] { return fx::addSize(m(), owner, 0, 1, {2}, 9.9, 10.1); }, 0},
      {"type 2 subtype 5", type2(5, {0, 1}), 1},
      {"type 4 subtype 7, a further value", type4(7, {0, 0, 5}), 1},
      {"type 4 subtype 7, no further value", type4(7, {0, 0, 0}), 1},
  };
  for (const Case& k : cases) {
    const Id s = k.make();
    // This mark, with the axis on the reference plane, turns the angle to 90 for a zone of code 2.
    // It is set here to show that codes 0 and 1 leave the angle at 0.
    mark131(s, 2);
    axisOnPlane();
    markLedger();
    log().clear();
    ASSERT_EQ(xzp(s), 0) << k.what;
    // A zone without direction also reports plane 0, even where its tolerance has an annotation
    // plane.
    expectOutputs(k.what, k.code, k.code == 0 ? 0 : annotationPlane, 0.0, {0, 0, 0});
    EXPECT_EQ(log().count("gytudb"), 0) << k.what << ": no view frame";
    expectBalanced(k.what);
  }
}

TEST_F(ZoneWidth, InPlaneByTheClassOfTheOwner) {
  // Subtype 1 of a planar owner and subtype 3 of a spherical one lie in the plane; of another
  // class they have a direction of their own (code 2) when their switch is 0, else none.
  struct Case {
    const char* what;
    std::int32_t subtype, ownerClass, code;
  };
  const Case cases[] = {
      {"subtype 1, planar", 1, 2, 1},
      {"subtype 1, spherical", 1, 1, 2},
      {"subtype 3, spherical", 3, 1, 1},
      {"subtype 3, planar", 3, 2, 2},
  };
  std::int32_t c = 0;
  for (const Case& k : cases) {
    for (std::int32_t switchInt : {0, 1}) {
      const Id s = fx::addType2(m(), hole.holeOwner, c++, k.subtype, {0, switchInt}, {0.05});
      // The class is rewritten for each case because the fixture's hole owner is a cylinder, class
      // 3, which neither of these two subtypes treats as in-plane.
      m().setClassification(hole.holeOwner, {k.ownerClass, 1, 0, 330, 0, 1});
      ASSERT_EQ(xzp(s), 0) << k.what;
      // An in-plane zone ignores the switch. Subtype 3 of a planar owner, for instance, gives 2
      // with switch 0 and 0 with switch 1, while subtype 3 of a spherical owner gives 1 with both.
      const std::int32_t want = k.code == 1 ? 1 : (switchInt == 0 ? 2 : 0);
      EXPECT_EQ(code, want) << k.what << ", switch " << switchInt;
    }
  }
}

TEST_F(ZoneWidth, WithoutAMainAnnotationNoViewFrameIsAsked) {
  // A directed zone of code 2 whose tolerance shows nothing: mark 131 of value 2 with the axis
  // on the reference plane still turns the angle; the direction stays 0.
  struct Case {
    const char* what;
    bool marked;
    std::int32_t value;
    bool onPlane;
    double angle;
  };
  // The angle needs the mark, its value 2 and the axis on the plane together. The first three
  // cases each lack one of these and stay at 0.
  const Case cases[] = {
      {"no mark", false, 0, true, 0.0},
      {"mark 131 of value 1", true, 1, true, 0.0},
      {"mark 131 of value 2, the axis off the plane", true, 2, false, 0.0},
      {"mark 131 of value 2, the axis on the plane", true, 2, true, 90.0},
  };
  std::int32_t c = 0;
  for (const Case& k : cases) {
    const Id s = fx::addType4(m(), hole.holeOwner, c++, 1, {0, 0, 0}, {0.1});
    if (k.marked) mark131(s, k.value);
    // The relation stays in the model between cases, so it is written both ways. 5 is the value
    // for an axis on the plane and 0 stands for any other position.
    m().setGeometryRelation(hole.holeOwner, hole.sideFace, k.onPlane ? 5 : 0);
    markLedger();
    log().clear();
    ASSERT_EQ(xzp(s), 0) << k.what;
    // Code 2 is still reported without an annotation, but with plane 0 and a zero direction, since
    // there is no view frame to take an axis from.
    expectOutputs(k.what, 2, 0, k.angle, {0, 0, 0});
    EXPECT_EQ(log().count("gytudb"), 0) << k.what;
    expectBalanced(k.what);
  }
}

TEST_F(ZoneWidth, TheDirectionIsAnAxisOfTheViewFrame) {
  // The hole's owner annotated on the side face; a view frame with U = (0, 0, 2), V = (3, 0, 0).
  const Id owner = hole.holeOwner, annotationPlane = hole.sideFace;
  // Read as three rows of three, the axes are columns: entries 1, 4 and 7 give U = (0, 0, 2), and
  // entries 2, 5 and 8 give V = (3, 0, 0). Writing them as rows would give a different frame.
  const std::array<double, 9> longAxes{0, 0, 3, 0, 0, 0, 0, 2, 0};
  struct Case {
    const char* what;
    bool longFrame;
    std::int32_t value;  // of mark 131, 0 = no mark
    bool onPlane;
    double angle;
    std::array<double, 3> direction;
  };
  // Angle 0 picks the first axis and angle 90 the second. In the long frame U = (0, 0, 2) divided
  // by its length 2 gives (0, 0, 1), and V = (3, 0, 0) divided by 3 gives (1, 0, 0).
  const Case cases[] = {
      {"the plain frame: its first axis", false, 0, true, 0.0, {1, 0, 0}},
      {"mark 131 of value 1", false, 1, true, 0.0, {1, 0, 0}},
      {"mark 131 of value 2, the axis off the plane", false, 2, false, 0.0, {1, 0, 0}},
      {"mark 131 of value 2, the axis on the plane: the second axis",
       false,
       2,
       true,
       90.0,
       {0, 1, 0}},
      {"axes not of unit length, normalised: the first", true, 0, true, 0.0, {0, 0, 1}},
      {"axes not of unit length, normalised: the second", true, 2, true, 90.0, {1, 0, 0}},
  };
  std::int32_t c = 0;
  for (const Case& k : cases) {
    const Id s = fx::addType4(m(), owner, c, 1, {0, 0, 0}, {0.1});
    const Id main = mainOn(owner, numberOf(4, c++), annotationPlane);
    // The other cases rely on the frame the model supplies unasked, whose first two axes are
    // expected as (1, 0, 0) and (0, 1, 0).
    if (k.longFrame) {
      ASSERT_TRUE(m().setViewFrame(main, longAxes));
    }
    if (k.value != 0) mark131(s, k.value);
    // The annotation plane is the side face here, which is also the reference plane of the set, so
    // this relation is the one that decides the angle.
    m().setGeometryRelation(owner, annotationPlane, k.onPlane ? 5 : 0);
    markLedger();
    ASSERT_EQ(xzp(s), 0) << k.what;
    expectOutputs(k.what, 2, annotationPlane, k.angle, k.direction);
    expectBalanced(k.what);
  }
}

TEST_F(ZoneWidth, AFrameThatCannotBeSplitFails) {
  const Id s = fx::addType4(m(), hole.holeOwner, 0, 1, {0, 0, 0}, {0.1});
  // A main annotation is needed for the call to reach the view frame at all; without one it would
  // succeed with a zero direction.
  const Id main = mainOn(hole.holeOwner, numberOf(4, 0), hole.sideFace);
  // Another code of the split is no 4722.
  host().faults().failCall("ynqpcm", 1, 4723);
  EXPECT_EQ(xzp(s), 1);
  EXPECT_EQ(err, 18100);
  // The injected fault is removed so that the second failure can come from the frame alone.
  host().faults().clear();
  // A zero first axis: 4722 forgiven, but it has no unit vector.
  ASSERT_TRUE(m().setViewFrame(main, {0, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(xzp(s), 1);
  EXPECT_EQ(err, 18100);
  // Both were -1 before the call, so a failure clears them and the caller doesn't see the code 2
  // or the plane found on the way.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(plane, 0);
}

// --- fault sweeps ------------------------------------------------------------------------------

// Every export on its longest path: a failed call gives the standard selection's code (none of
// their calls passes its code), and the ledger stands where it stood.
TEST_F(ZoneWidth, FaultSweepOverEveryExport) {
  const Id owner = hole.holeOwner;
  // gt3xtz: a type-4 record whose toleranced feature is a pair, read to its inner feature.
  const Id inner = hole.oppositeFace;
  m().setClassification(owner, {3, 1, 0, 330, 0, 1});
  // Case 3 makes the face a pair, which sends the call on to the PointedSet below. The inner item
  // has class 1, neither planar nor cylindrical, so the path then continues to the table, where
  // 330 with class 3 gives zone 7. An inner class of 2 or 3 would end it sooner and leave fewer
  // calls to fail.
  m().setClassification(hole.holeFace, {3, 3, 0, 330, 0, 1});
  ASSERT_TRUE(m().setPointedSet(hole.holeFace, {inner}));
  m().setClassification(inner, {1, 1, 0, 0, 0, 1});
  const Id type4 = fx::addType4(m(), owner, 0, 1, {0, 0, 0}, {0.1});
  const Id type2 = fx::addType2(m(), owner, 0, 1, {2, 0}, {0.05});
  // gt3xzp: code 2 on the main annotation's plane, the mark read, the plane relation asked and
  // a frame of long axes normalised; and without a main annotation.
  mark131(type4, 2);
  // The number matches the type-4 record 0 made above. Record 1 below gets no annotation, which
  // gives the sweep the shorter path as well.
  const Id main = mainOn(owner, numberOf(4, 0), hole.sideFace);
  ASSERT_TRUE(m().setViewFrame(main, {0, 0, 3, 0, 0, 0, 0, 2, 0}));
  m().setGeometryRelation(owner, hole.sideFace, 5);
  const Id unshown = fx::addType4(m(), owner, 1, 1, {0, 0, 0}, {0.1});
  mark131(unshown, 2);
  axisOnPlane();

  // Outputs for the lambdas to write to. They are captured by reference and their values are not
  // checked, since the sweep looks at status and error code.
  std::int32_t zone = 0, secondary = 0, answer = 0;
  struct Case {
    const char* entry;
    std::function<int(std::int32_t&)> call;
    bool afterWork = true;  // each point also failing after its call's work
  };
  const Case cases[] = {
      {"gt3xtz",
       [&](std::int32_t& e) {
         return module().call<exp::GT3XTZ>(kModel, type4, zone, secondary, e);
       }},
      {"gt3xtz",
       [&](std::int32_t& e) {
         return module().call<exp::GT3XTZ>(kModel, type2, zone, secondary, e);
       }},
      {"gt3xt1", [&](std::int32_t& e) { return module().call<exp::GT3XT1>(560, 0, 5, zone, e); }},
      {"gt3qzp",
       [&](std::int32_t& e) { return module().call<exp::GT3QZP>(4, 1, 3, 0, 3, answer, e); }},
      {"gt3xzp",
       [&](std::int32_t& e) {
         return module().call<exp::GT3XZP>(kModel, type4, code, plane, angle, direction.data(), e);
       }},
      {"gt3xzp",
       [&](std::int32_t& e) {
         return module().call<exp::GT3XZP>(kModel, unshown, code, plane, angle, direction.data(),
                                           e);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Two codes are injected because they come out differently: 198 is turned into 36, while 9999
    // ends as the general 18100.
    for (std::int32_t injected : {9999, 198})
      sweepFaults(host(), {.routine = c.entry,
                           .call = c.call,
                           .check =
                               [&](const FaultPoint& p, int status, std::int32_t e) {
                                 EXPECT_EQ(status, 1) << p;
                                 EXPECT_EQ(e, injected == 198 ? 36 : 18100) << p;
                               },
                           .code = injected,
                           .afterWork = c.afterWork});
  }
}

}  // namespace
}  // namespace gdt::test
