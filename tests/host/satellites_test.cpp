// The satellite iterators and the record readers, called by name through the binder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"
#include "support/walk.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

constexpr std::int32_t kModel = minihost::Host::kModel;

// Fixture for calling the exported routines through module() on a model built in host().model().
// The helpers walk and rto both finish with expectBalanced(), so a test that uses them gets that
// check with each call, while a test that calls an export directly has to ask for it itself.
// Neither helper stops on a refusal, which lets the same code serve tests that expect errors.
class Satellites : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  // Every satellite an exported iterator gives, from the start to its end flag.
  template <class Export>
  std::vector<Id> walk(Id element) {
    // The Export type alone picks the routine, so GT3STL, GT3ST2 and GT3STS are walked by the same
    // code and their results can be compared as plain vectors.
    const std::vector<Id> out = walkSatellites(module().find<Export>(), element);
    expectBalanced();
    return out;
  }

  // Outputs of one GT3RTO call. The owner, type, subtype and counts start at -1, so a 0 found
  // afterwards must have been written by the reader. The refusal test relies on this when it
  // expects owner 0.
  struct Record {
    int status = 0;
    std::int32_t err = 0;
    Id owner = -1;
    std::int32_t type = -1, subtype = -1, nInt = -1, nReal = -1, nStr = -1;
    std::int32_t ints[kRecordInts]{};
    double reals[kRecordReals]{};
    char texts[8 * kRecordTexts]{};
    // Texts lie end to end in fields of 8 characters without a terminator, so the length is given
    // explicitly and the padding stays: a label "A" comes back as A and seven blanks. The index i
    // must be below kRecordTexts.
    std::string text(int i) const { return std::string(texts + 8 * i, 8); }
  };
  // Returns status and err instead of asserting on them, so callers can check refused reads as
  // well as good ones.
  Record rto(Id satellite) {
    Record r;
    r.status =
        module().call<exp::GT3RTO>(kModel, satellite, r.owner, r.type, r.subtype, r.nInt, r.ints,
                                   r.nReal, r.reals, r.nStr, Text{r.texts, 8}, r.err);
    expectBalanced();
    return r;
  }
};

// An owner with a tolerance of each kind, a foreign block, a satellite numbered 800 and an
// inactive satellite.
struct Mixed {
  Id owner, datum, target, datum12, type2, size, type4, inactive, foreign, low;
};

// The order of creation matters, because the walks are expected to return satellites in this
// order. The inactive one comes after every other tolerance, so tests can tell whether it was
// returned by looking at the last element of the walk.
Mixed addMixed(minihost::model::Model& m) {
  Mixed x{};
  const Id face = m.create(36, 0);
  const Id point = m.create(1, 1);
  x.owner = fx::addOwner(m, kind::kSing, {face});
  x.datum = fx::addDatum(m, x.owner, 1001, "A");
  x.target = fx::addDatumTarget(m, x.owner, 111, 1, point, {2.0});
  x.datum12 = fx::addDatum(m, x.owner, 1061, "B");
  x.foreign = fx::addForeignBlock(m, x.owner, "OTHERAPP", 1201);
  x.type2 = fx::addType2(m, x.owner, 0, 1, {0, 1}, {0.05});
  x.size = fx::addSize(m, x.owner, 0, 1, {2}, -0.1, 0.1);
  x.type4 = fx::addType4(m, x.owner, 0, 4, {0, 555}, {0.2});
  x.inactive = fx::addType2(m, x.owner, 1, 2, {0}, {0.1});
  // Main mark 1 is what makes this satellite inactive. GT3STL leaves it out only when the owner's
  // own mark turns the filter on; GT3ST2 still returns it.
  m.find(x.inactive)->mainMark = 1;
  x.low = fx::addSatellite(m, x.owner, 800);
  return x;
}

TEST_F(Satellites, AnOwnerWithoutSatellitesEndsAtOnce) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  EXPECT_TRUE(walk<exp::GT3STL>(owner).empty());
  EXPECT_TRUE(walk<exp::GT3ST2>(owner).empty());
}

// Both walks pass over the datum numbered 1061, the foreign block and the satellite numbered 800.
// The one difference between them is the inactive satellite, which GT3ST2 keeps.
TEST_F(Satellites, TheFiltersOfTheOwnerWalk) {
  const Mixed x = addMixed(m());
  // Main mark 10: the activity filter applies.
  m().find(x.owner)->mainMark = 10;
  EXPECT_EQ(walk<exp::GT3STL>(x.owner),
            (std::vector<Id>{x.datum, x.target, x.type2, x.size, x.type4}));
  EXPECT_EQ(walk<exp::GT3ST2>(x.owner),
            (std::vector<Id>{x.datum, x.target, x.type2, x.size, x.type4, x.inactive}));
}

TEST_F(Satellites, TheDatumFilterSkipsBuiltDatumsAndTargetFrames) {
  // Under the TargetOwnerCondition, 1001 is subtype 11.
  const Id owner = fx::addOwner(m(), kind::kSing, {}, 0, 6);
  // The subtype depends on the owner as well as on the number: 1001 reads back as 1 on the owner
  // made by addMixed and as 11 on this one.
  const Id d11 = fx::addDatum(m(), owner, 1001, "A");
  const Id d13 = fx::addDatum(m(), owner, 1121, "C");
  const Id d2 = fx::addDatum(m(), owner, 1181, "");
  const Id target = fx::addDatumTarget(m(), owner, 111, 1, m().create(1, 1), {});
  const Id flatness = fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  EXPECT_EQ(walk<exp::GT3STL>(owner), (std::vector<Id>{target, flatness}));
  EXPECT_EQ(walk<exp::GT3ST2>(owner), (std::vector<Id>{target, flatness}));
  // Reading the three skipped datums directly shows that they are well-formed records of subtypes
  // 11, 13 and 2, so their absence from the walks comes from the filter and not from a bad record.
  EXPECT_EQ(rto(d11).subtype, 11);
  EXPECT_EQ(rto(d13).subtype, 13);
  EXPECT_EQ(rto(d2).subtype, 2);
}

TEST_F(Satellites, ActivityFilterFollowsTheOwnersMainMarkAndRecord92) {
  const Mixed x = addMixed(m());
  m().find(x.owner)->mainMark = 5;  // below 10 and no record 92: no filter
  EXPECT_EQ(walk<exp::GT3STL>(x.owner).back(), x.inactive);
  // Only the record changes here; the main mark stays 5. The last satellite returned moves from
  // the inactive one to type4, which shows the filter has come on.
  m().setMark(x.owner, rel::kRecordOwnerFlag92);  // record 92 raises it to 20
  EXPECT_EQ(walk<exp::GT3STL>(x.owner).back(), x.type4);
}

TEST_F(Satellites, AWalkGoesOnFromTheCurrentSatellite) {
  const Mixed x = addMixed(m());
  Id next = 0;
  std::int32_t end = 0, err = 0;
  // The owner argument is 0 and only the current satellite is given. The type2 satellite is
  // followed by size in order of creation, so size is the expected answer.
  ASSERT_EQ(module().call<exp::GT3ST2>(kModel, 0, x.type2, next, end, err), 0);
  EXPECT_EQ(next, x.size);  // the owner comes from the current satellite's header
}

TEST_F(Satellites, AnInvalidCurrentSatelliteIsRefused) {
  const Mixed x = addMixed(m());
  // Three different reasons for refusal: a number of 800, a block of another application although
  // its number is 1201, and an element that is an owner and no satellite.
  for (Id bad : {x.low, x.foreign, x.owner}) {
    // Starting from 7 makes the later check for 0 meaningful, since the routine has to clear next
    // when it refuses.
    Id next = 7;
    std::int32_t end = 7, err = 0;
    EXPECT_EQ(module().call<exp::GT3STL>(kModel, x.owner, bad, next, end, err), 1);
    EXPECT_EQ(err, 18103);
    EXPECT_EQ(next, 0);
    // The logged code is 0 although the caller receives 18103, so the two must not be expected to
    // match.
    EXPECT_EQ(log().last("asilerr")->code, 0);
    expectBalanced();
  }
}

TEST_F(Satellites, RecordOfEachKindReadsBackThroughTheReader) {
  const Mixed x = addMixed(m());
  struct Case {
    Id satellite;
    std::int32_t type, subtype, nInt, nReal, nStr;
  };
  // Columns are type, subtype and the counts of integers, reals and texts. The counts follow from
  // addMixed: type2 was stored with {0, 1} and {0.05}, giving 2, 1 and 0, while size has the
  // single integer 2 and the limits -0.1 and 0.1, giving 1, 2 and 0.
  const Case cases[] = {
      {x.datum, 1, 1, 0, 0, 1}, {x.target, 1, 111, 3, 1, 1}, {x.datum12, 1, 12, 0, 0, 1},
      {x.type2, 2, 1, 2, 1, 0}, {x.size, 3, 1, 1, 2, 0},     {x.type4, 4, 4, 2, 1, 0},
  };
  for (const Case& c : cases) {
    const Record r = rto(c.satellite);
    SCOPED_TRACE(c.satellite);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.owner, x.owner);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.subtype, c.subtype);
    EXPECT_EQ(r.nInt, c.nInt);
    EXPECT_EQ(r.nReal, c.nReal);
    EXPECT_EQ(r.nStr, c.nStr);
  }
  EXPECT_EQ(rto(x.datum).text(0), "A       ");
  const Record t = rto(x.target);
  EXPECT_EQ(t.ints[1], 1);  // one size
  EXPECT_EQ(t.reals[0], 2.0);
  EXPECT_EQ(t.text(0), "A       ");  // the label of its datum
  // The integers were stored as {0, 555}, so index 1 must hold 555 if their order is kept.
  EXPECT_EQ(rto(x.type4).ints[1], 555);
}

TEST_F(Satellites, ReaderRefusesWhatIsNoToleranceSatellite) {
  const Mixed x = addMixed(m());
  for (Id bad : {x.low, x.foreign}) {
    const Record r = rto(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, 18103);
    // A refused read sets the owner to 0 instead of leaving the initial -1, so callers can't
    // mistake an old value for an owner.
    EXPECT_EQ(r.owner, 0);
  }
  const Record none = rto(0);  // element 0: the host's code passes
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, 3);
}

TEST_F(Satellites, AnInvalidPairIsReportedWithItsTypeAndSubtype) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  // Type 3 with subtype 4 is the invalid pair. The record can still be created in the model; it is
  // the reader that rejects it.
  const Id s = fx::addSize(m(), owner, 0, 4, {1}, 0.0, 1.0);
  const Record r = rto(s);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, 18123);
  EXPECT_EQ(r.type, 3);
  EXPECT_EQ(r.subtype, 4);
  // The pair is reported twice, in the output arguments and as the two integers of the error
  // record, with the type first.
  EXPECT_EQ(ec().intCount, 2);
  EXPECT_EQ(ec().ints[0], 3);
  EXPECT_EQ(ec().ints[1], 4);
}

TEST_F(Satellites, ARecordLargerThanTheBuffersIsRefusedAndPassedOn) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id s = fx::addSatellite(m(), owner, 1201);
  // The first integer is the subtype and is returned separately, so the seven after it are what
  // would have to fit into the integer buffer.
  fx::writeStored(m(), owner, 1201, {1, 0, 1, 2, 3, 4, 5, 6}, {0.1}, {});  // 7 after the subtype
  const Record r = rto(s);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, minihost::code::kRecordTooLarge);  // style 2: the reader's code passes
}

TEST_F(Satellites, CountsOnlyLeaveTheValuesAlone) {
  const Mixed x = addMixed(m());
  Id owner = 0;
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0, err = 0;
  ASSERT_EQ(
      module().call<exp::GT3RTL>(kModel, x.type4, owner, type, subtype, nInt, nReal, nStr, err), 0);
  // GT3RTO serves as the reference: both routines must agree on the owner, the type, the subtype
  // and the three counts for the same satellite, here 4, 4, 2, 1 and 0 after the owner.
  const Record r = rto(x.type4);
  EXPECT_EQ(std::vector<std::int32_t>({owner, type, subtype, nInt, nReal, nStr}),
            std::vector<std::int32_t>({r.owner, r.type, r.subtype, r.nInt, r.nReal, r.nStr}));
}

TEST_F(Satellites, SizeToleranceLimitsOrFitText) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id limits = fx::addSize(m(), owner, 0, 1, {2}, -0.1, 0.2);
  const Id fit = fx::addSize(m(), owner, 1, 1, {2}, 0.0, 0.021, "H7");
  const Id other = fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  struct Case {
    Id satellite;
    int status;
    std::int32_t kind, length;
    const char* text;
  };
  // Kind 1 means limits, with length 0 and a blank text; kind 2 means a fit text, here H7 with
  // length 2 and six blanks after it. A satellite that is no size tolerance is refused, and then
  // kind keeps its initial -1 while length and text are still cleared.
  for (const Case& c : {Case{limits, 0, 1, 0, "        "}, Case{fit, 0, 2, 2, "H7      "},
                        Case{other, 1, -1, 0, "        "}}) {
    std::int32_t kind = -1, length = -1, err = 0;
    double values[2] = {9, 9};
    // Left uninitialised on purpose of the check below: the routine has to fill all 8 characters,
    // even in the refused case, for the comparison to hold.
    char text[8];
    EXPECT_EQ(
        module().call<exp::GT3RTD>(kModel, c.satellite, kind, values, Text{text, 8}, length, err),
        c.status);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(std::string(text, 8), c.text);
    if (c.status == 1) {
      EXPECT_EQ(err, 18104);
    }
  }
  expectBalanced();
}

TEST_F(Satellites, AnAnnotationGivesTheSatelliteItShows) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id s = fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  const Id main = fx::addMainAnnotation(m(), owner, 1201);
  const Id secondary = fx::addSecondaryAnnotation(m(), main);
  const Id older = fx::addOlderAnnotation(m(), s);
  // Links of other classes before the tolerance's are passed over.
  const Id grouped = m().create(37, 1);
  m().link(grouped, rel::kLinkGroupBase, main);
  m().link(grouped, rel::kLinkAdditionalText, main);
  // The link's class is the satellite's number and its target is the owner; the two together
  // identify the satellite. Number 1201 on this owner is the one made by addType2 above.
  m().link(grouped, 1201, owner);
  // Four ways to the same answer: a link to the owner, a detour through the main annotation, an
  // older annotation made on the satellite itself, and a tolerance link that comes after two
  // others.
  for (Id a : {main, secondary, older, grouped}) {
    Id satellite = -1, o = -1;
    std::int32_t err = 0;
    ASSERT_EQ(module().call<exp::GT3RST>(kModel, a, satellite, o, err), 0) << a;
    EXPECT_EQ(satellite, s) << a;
    EXPECT_EQ(o, owner) << a;
  }
  expectBalanced();
}

TEST_F(Satellites, ASecondaryAnnotationWithoutItsMainOneShowsNothing) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  const Id lone = m().create(37, 2);
  m().setMark(lone, rel::kMarkSecondary);  // no 115 link
  const Id main = fx::addMainAnnotation(m(), owner, 1201);
  // The secondary annotation has to be made while its main one still exists, because the link is
  // what must be left behind when the main one is erased.
  const Id orphan = fx::addSecondaryAnnotation(m(), main);
  m().erase(main);  // its 115 link stays, with target 0
  for (Id a : {lone, orphan}) {
    Id satellite = -1, o = -1;
    std::int32_t err = 0;
    // Showing nothing counts as success here: status 0 with both outputs 0, unlike an annotation
    // without links, which is refused with 18159.
    EXPECT_EQ(module().call<exp::GT3RST>(kModel, a, satellite, o, err), 0);
    EXPECT_EQ(satellite, 0);
    EXPECT_EQ(o, 0);
  }
  expectBalanced();
}

TEST_F(Satellites, OnlyASatelliteNumberOr102NamesTheTolerance) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id s = fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  const Id a = m().create(37, 1);
  // These three links come before the 1201 link, so a search that took the first link whatever its
  // class would fail to reach the tolerance.
  m().link(a, rel::kLinkRebuild, m().create(4, 0));          // 16001
  m().link(a, rel::kLinkConstructed, m().create(4, 0));      // 46001
  m().link(a, rel::targetGeometry(1002), m().create(1, 1));  // a target class
  m().link(a, 1201, owner);
  Id satellite = -1, o = -1;
  std::int32_t err = 0;
  ASSERT_EQ(module().call<exp::GT3RST>(kModel, a, satellite, o, err), 0);
  EXPECT_EQ(satellite, s);
  EXPECT_EQ(o, owner);
}

TEST_F(Satellites, AnnotationsThatShowNoTolerance) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id plain = m().create(37, 1);  // no link at all
  const Id dangling = fx::addMainAnnotation(m(), owner, 1201);
  m().erase(owner);  // its +N link stays, with target 0
  const Id planeOnly = m().create(37, 1);
  m().link(planeOnly, rel::kLinkPlain, m().create(4, 0));
  struct Case {
    Id annotation;
    int status;
    std::int32_t err;
    std::int32_t asilerr;
  };
  // An annotation with no link and one whose owner was erased both give 18159, but the logged code
  // is 954 for the first and 0 for the second. A plain link alone is success with satellite 0, and
  // an element of class 36 is refused with 18103. The -1 means that the log isn't checked.
  for (const Case& c : {Case{plain, 1, 18159, 954}, Case{dangling, 1, 18159, 0},
                        Case{planeOnly, 0, 0, -1}, Case{m().create(36, 0), 1, 18103, 0}}) {
    Id satellite = -1, o = -1;
    std::int32_t err = 0;
    // Without this, last() could find an entry left by the previous case.
    log().clear();
    EXPECT_EQ(module().call<exp::GT3RST>(kModel, c.annotation, satellite, o, err), c.status);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(satellite, 0);
    if (c.asilerr >= 0) {
      ASSERT_NE(log().last("asilerr"), nullptr);
      EXPECT_EQ(log().last("asilerr")->code, c.asilerr);
    }
    if (c.err == 18159) {
      // The expected text is 33 characters long, so whatever follows it in the message is not
      // compared.
      EXPECT_EQ(log().last("asftier")->message.substr(0, 33), "ELT NOT MANAGING BY VX&R SOFTWARE");
    }
  }
}

// The satellite of `owner` numbered `number`.
Id satelliteNumbered(minihost::model::Model& m, Id owner, std::int32_t number) {
  for (Id a = m.nextApplication(owner, 0); a != 0; a = m.nextApplication(owner, a))
    if (m.find(a)->application()->number == number) return a;
  return 0;
}

TEST_F(Satellites, ATtrsOwnerGivesOneSizeToleranceOfEachRelatedElement) {
  const fx::HolePart p = fx::addHolePart(host());
  // The hole and side tolerances are reached only because the TTRS is made two-sided; the width
  // test shows the same kind of TTRS giving just its own satellite without this step.
  fx::makeTwoSided(host(), p.ttrs);
  const Id own = fx::addSize(m(), p.ttrs, 0, 1, {2}, 9.9, 10.1);
  // The hole's 1411 is made before its 1401: the lowest number is taken, not the first made.
  fx::addSize(m(), p.holeOwner, 1, 1, {2}, 0.0, 0.2);
  const Id hole1401 = fx::addSize(m(), p.holeOwner, 0, 1, {2}, 0.0, 0.1);
  fx::addSize(m(), p.holeOwner, 2, 1, {2}, 0.0, 0.3);
  // The side's 1401 is inactive under the TTRS's filter, whose one value holds for the whole walk.
  fx::addSize(m(), p.sideOwner, 0, 1, {2}, 0.0, 0.1);
  // The side's 1401 is marked inactive below, so the next number, 1411, is the one returned for
  // this element.
  const Id side1411 = fx::addSize(m(), p.sideOwner, 1, 1, {2}, 0.0, 0.2);
  fx::addType2(m(), p.sideOwner, 0, 1, {0}, {0.1});  // not a size tolerance
  // Mark 10 is set on the TTRS alone. The side's owner is left as it was, so skipping its inactive
  // 1401 proves that the filter comes from the element where the walk began.
  m().find(p.ttrs)->mainMark = 10;
  m().find(satelliteNumbered(m(), p.sideOwner, 1401))->mainMark = 1;

  // The TTRS's own satellite comes first, then a single one for each related element. The hole's
  // 1411 and 1421 are not returned after its 1401.
  EXPECT_EQ(walk<exp::GT3STS>(p.ttrs), (std::vector<Id>{own, hole1401, side1411}));
}

// A width (two parallel planes facing apart) is two-sided as the model shows it: its sides'
// size tolerances follow its own.
TEST_F(Satellites, AWidthGivesASizeToleranceOfEachOfItsSides) {
  const fx::HolePart p = fx::addHolePart(host());
  const Id own = fx::addSize(m(), p.width, 0, 1, {2}, 99.9, 100.1);
  const Id side = fx::addSize(m(), p.sideOwner, 0, 1, {2}, 0.0, 0.1);
  const Id opposite = fx::addSize(m(), p.oppositeOwner, 0, 1, {2}, 0.0, 0.2);
  // No override is stored for the width, so its two sides must be recognised from the geometry in
  // the model.
  EXPECT_EQ(m().classificationOverride(p.width), nullptr);
  EXPECT_EQ(walk<exp::GT3STS>(p.width), (std::vector<Id>{own, side, opposite}));
  // The TTRS of the hole and a side is no width: its related elements are the records that
  // point at it, of which there is none.
  const Id pair = fx::addSize(m(), p.ttrs, 0, 1, {2}, 9.9, 10.1);
  EXPECT_EQ(walk<exp::GT3STS>(p.ttrs), (std::vector<Id>{pair}));
}

TEST_F(Satellites, AnErasedRelatedElementIsPassedOver) {
  const fx::HolePart p = fx::addHolePart(host());
  fx::makeTwoSided(host(), p.ttrs);
  const Id side = fx::addSize(m(), p.sideOwner, 0, 1, {2}, 0.0, 0.1);
  m().erase(p.holeOwner);  // the TTRS's PointedSet keeps its place, as 0
  // The place holding 0 must not end the walk: the side that comes after it is still reached.
  EXPECT_EQ(walk<exp::GT3STS>(p.ttrs), (std::vector<Id>{side}));
}

TEST_F(Satellites, ASingOwnerGivesTheSizeToleranceOfTheRecordsPointingAtIt) {
  const fx::HolePart p = fx::addHolePart(host());
  const Id own = fx::addType2(m(), p.holeOwner, 0, 1, {0}, {0.1});
  const Id ttrsSize = fx::addSize(m(), p.ttrs, 0, 1, {2}, 9.9, 10.1);
  // The first phase returns the owner's own satellites whatever their type, here a type 2. The
  // second looks at the records pointing at the owner and takes their size tolerances, so the
  // TTRS's satellite follows.
  EXPECT_EQ(walk<exp::GT3STS>(p.holeOwner), (std::vector<Id>{own, ttrsSize}));
  // A PATT owner has no second phase.
  const Id patt = fx::addOwner(m(), kind::kPatt, {p.holeOwner});
  const Id pattOwn = fx::addType2(m(), patt, 0, 1, {0}, {0.1});
  EXPECT_EQ(walk<exp::GT3STS>(patt), (std::vector<Id>{pattOwn}));
}

// Every status-reporting call on each routine's path, failed in turn.
TEST_F(Satellites, FaultSweepOfEveryReader) {
  const fx::HolePart p = fx::addHolePart(host());
  fx::makeTwoSided(host(), p.ttrs);
  fx::addSize(m(), p.ttrs, 0, 1, {2}, 9.9, 10.1);
  const Id hole = fx::addSize(m(), p.holeOwner, 0, 1, {2}, 0.0, 0.1, "H7");
  fx::addDatum(m(), p.holeOwner, 1061, "B");
  // Mark 10 on both owners turns the activity filter on, so the swept walks include the work it
  // needs.
  m().find(p.ttrs)->mainMark = 10;
  m().find(p.holeOwner)->mainMark = 10;
  const Id main = fx::addMainAnnotation(m(), p.holeOwner, 1401);
  const Id secondary = fx::addSecondaryAnnotation(m(), main);

  // One call to sweep. The closure returns the status and fills err, and its other outputs are
  // locals, so each repetition starts afresh.
  struct Case {
    const char* what;
    const char* entry;
    std::function<int(std::int32_t&)> call;
    bool style1;  // {1, 7}: other codes become 18100
  };
  const Case cases[] = {
      {"TTRS", "gt3sts",
       [&](std::int32_t& err) {
         // The current satellite belongs to the hole and not to the TTRS, so this call resumes
         // among the related elements instead of the TTRS's own satellites.
         Id n = 0;
         std::int32_t e = 0;
         return module().call<exp::GT3STS>(kModel, p.ttrs, hole, n, e, err);
       },
       false},
      {"SING from 0", "gt3sts",
       [&](std::int32_t& err) {
         Id n = 0;
         std::int32_t e = 0;
         return module().call<exp::GT3STS>(kModel, p.holeOwner, 0, n, e, err);
       },
       false},
      {"SING after its own", "gt3sts",
       [&](std::int32_t& err) {
         Id n = 0;
         std::int32_t e = 0;
         return module().call<exp::GT3STS>(kModel, p.holeOwner, hole, n, e, err);
       },
       false},
      {"owner walk", "gt3stl",
       [&](std::int32_t& err) {
         Id n = 0;
         std::int32_t e = 0;
         return module().call<exp::GT3STL>(kModel, p.holeOwner, 0, n, e, err);
       },
       false},
      {"owner from the satellite", "gt3st2",
       [&](std::int32_t& err) {
         Id n = 0;
         std::int32_t e = 0;
         return module().call<exp::GT3ST2>(kModel, 0, hole, n, e, err);
       },
       false},
      {"secondary annotation", "gt3rst",
       [&](std::int32_t& err) {
         Id s = 0, o = 0;
         // The secondary annotation is used because its path also goes through the main one, which
         // puts more calls under the sweep.
         return module().call<exp::GT3RST>(kModel, secondary, s, o, err);
       },
       true},
      {"record", "gt3rto",
       [&](std::int32_t& err) {
         Record r;
         return module().call<exp::GT3RTO>(kModel, hole, r.owner, r.type, r.subtype, r.nInt, r.ints,
                                           r.nReal, r.reals, r.nStr, Text{r.texts, 8}, err);
       },
       false},
      {"counts", "gt3rtl",
       [&](std::int32_t& err) {
         Id o = 0;
         std::int32_t t, s, i, r, n;
         return module().call<exp::GT3RTL>(kModel, hole, o, t, s, i, r, n, err);
       },
       false},
      {"size limits", "gt3rtd",
       [&](std::int32_t& err) {
         std::int32_t k = 0, l = 0;
         double v[2];
         char f[8];
         return module().call<exp::GT3RTD>(kModel, hole, k, v, Text{f, 8}, l, err);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.what);
    for (std::int32_t code : {9999, 198}) {
      // The codes tell the two styles apart. With style1, 198 becomes 36 and 9999 becomes 18100;
      // the other routines hand both back unchanged.
      const std::int32_t want = !c.style1 ? code : (code == 198 ? 36 : 18100);
      // Every fault point must end in status 1 with the wanted code, so a routine that ignored a
      // failed call would be caught at that point.
      sweepFaults(host(), {.routine = c.entry,
                           .call = c.call,
                           .check =
                               [&](const FaultPoint& point, int status, std::int32_t err) {
                                 EXPECT_EQ(status, 1) << point;
                                 EXPECT_EQ(err, want) << point;
                               },
                           .code = code});
    }
  }
  // In gt3rst a 954 of the link walk is the annotation managing no tolerance.
  host().faults().failCall("gmlesc", 1, 954);
  Id s = 0, o = 0;
  std::int32_t err = 0;
  EXPECT_EQ(module().call<exp::GT3RST>(kModel, main, s, o, err), 1);
  EXPECT_EQ(err, 18159);
  EXPECT_EQ(log().last("asilerr")->code, 954);
}

}  // namespace
}  // namespace gdt::test
