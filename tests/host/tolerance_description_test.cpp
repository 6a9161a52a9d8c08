// The tolerance description for the host (GT3XTS, GT3XTS1, GT3XTS2) and the shown elements of a
// set (GT3XTSH), called by name: the element accepted, the feature lists and their kind words,
// the sides of a size tolerance, derived elements, the display list under the drafting standard
// and the option word, solid and thread items rewritten, and fault sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/codes.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "minihost/testing/description_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/geometry_fixtures.hpp"
#include "minihost/testing/set_fixtures.hpp"
#include "support/fixture.hpp"
#include "support/model_names.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using Ids = std::vector<Id>;

// Codes the description leaves in err. refused() checks them together with status 1. The fault
// sweeps also expect kInternal wherever an injected code 9999 comes out of GT3XTS, GT3XTS1 or
// GT3XTS2.
constexpr std::int32_t kWrongElement = 18103;
constexpr std::int32_t kInactive = 18120;
constexpr std::int32_t kInternal = 18100;
// Kind word of a list whose item replaces a temporary face by its counterpart on the solid. It
// stands where type::kSolidFace or type::kCircle would otherwise be.
constexpr std::int32_t kPicked = 155;
// Path word given to setPath to make a face count as bounded on its solid. The fixtures pair it
// with a topology item of kind kComponentKind, which names the face to be listed instead.
constexpr std::int32_t kBoundedFace = -6;
constexpr std::int32_t kComponentKind = 3;  // gircpr: the component of a bounded face

// The entries of the one body.
enum class Entry : std::uint8_t { Full, AsBuilt, Rewritten };
// Loops over this array are how a rule is shown to hold for all three entries. A test that names
// single entries does so because their results differ, as for derived axes or for the display list
// of solid items.
constexpr std::array<Entry, 3> kEntries{Entry::Full, Entry::AsBuilt, Entry::Rewritten};
// The string is more than a trace label. The sweeps pass it as the routine to fault, and
// EachEntryWritesItsOwnName upper-cases it to compare with the error block, so it must stay the
// real routine name.
const char* nameOf(Entry e) {
  return e == Entry::Full ? "gt3xts" : e == Entry::AsBuilt ? "gt3xts1" : "gt3xts2";
}

// What one call gave: the raw outputs, and the items of its lists (read once the call is done).
struct Out {
  // Outputs start at -1 so that a word the entry never wrote differs from one it set to 0.
  // refused() and the tests for "no list" expect 0 and would fail on an untouched word.
  int status = -1;
  std::int32_t err = -1;
  std::int32_t firstCount = -1, firstKind = -1, secondCount = -1, secondKind = -1;
  std::int32_t first = -1, second = -1, display = -1;
  std::int32_t pointsFlag = -1;
  std::array<double, 6> points{};
  // Copies of the list items. The handles above are already freed when describe() or full()
  // returns, so tests compare these and use the handles just to tell 0 from a list.
  Ids firstIds, secondIds, displayIds;
};

// A classification with the words the description reads: FeatureClass, FeatureCase, FeatureCode
// and the count word.
Classification classified(std::int32_t featureClass, std::int32_t featureCode = 0,
                          std::int32_t featureCase = 1, std::int32_t count = 0) {
  // The argument order is class, code, case, count, which differs from the order of the fields
  // below. So classified(3, 222) is class 3 with code 222 and case 1, while classified(2, 0, 4) is
  // class 2 with code 0 and case 4.
  Classification c;
  c.featureClass = featureClass;
  c.featureCase = featureCase;
  c.featureCode = featureCode;
  c.count = count;
  return c;
}

// Base of the fixtures here. call() runs an entry and leaves its lists alive, describe() reads and
// releases them, described() adds the checks of a success, and refused() those of a failure over
// all entries. A test that uses call() directly must release what it gets.
class ToleranceDescription : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }
  // Both pointers are dereferenced unchecked, so the argument must be a live element that carries
  // application data. Annotations are attached to a tolerance through this number and not through
  // its id.
  std::int32_t numberOf(Id satellite) { return m().find(satellite)->application()->number; }

  // One call of an entry, its lists left with the caller.
  Out call(Entry entry, Id element) {
    Out o;
    // The points get the same -1 mark as the other outputs, so a test that finds 0.0 in them knows
    // that the entry wrote the zeros itself.
    o.points.fill(-1.0);
    switch (entry) {
      case Entry::Full:
        o.status = module().call<exp::GT3XTS>(kModel, element, o.firstCount, o.first, o.firstKind,
                                              o.secondCount, o.second, o.secondKind, o.display,
                                              o.pointsFlag, o.points.data(), o.err);
        break;
      case Entry::AsBuilt:
        o.status = module().call<exp::GT3XTS1>(kModel, element, o.firstCount, o.first, o.firstKind,
                                               o.secondCount, o.second, o.secondKind, o.display,
                                               o.pointsFlag, o.points.data(), o.err);
        break;
      case Entry::Rewritten:
        o.status = module().call<exp::GT3XTS2>(kModel, element, o.firstCount, o.first, o.firstKind,
                                               o.secondCount, o.second, o.secondKind, o.display,
                                               o.pointsFlag, o.points.data(), o.err);
        break;
    }
    // This holds after failures too, because the fault sweeps also come through here. A temporary
    // mode left on would affect whatever the host creates next.
    EXPECT_FALSE(host().temporaryMode) << "the temporary mode is off again";
    return o;
  }

  // A call whose lists are read and freed, with the temporaries it handed over deleted; the
  // ledger stands as before.
  Out describe(Id element, Entry entry = Entry::Full) {
    // The ledger is marked before the call and compared after the release, so a list or temporary
    // that the entry neither hands over nor frees makes the test fail.
    markLedger();
    // Elements with a larger id were made during the call. The test further down combines this
    // with temporary(), so that an older temporary face from a fixture is not deleted along with
    // the derived elements.
    const Id last = m().lastId();
    Out o = call(entry, element);
    EXPECT_FALSE(host().temporaryNext) << "no element is left to be made temporary";
    // The items must be copied before the handles are freed below. The deletion of temporaries
    // also works from these copies.
    o.firstIds = stackIds(host(), o.first);
    o.secondIds = stackIds(host(), o.second);
    o.displayIds = stackIds(host(), o.display);
    // A handle of 0 means no list and must not be freed.
    for (std::int32_t h : {o.first, o.second, o.display})
      if (h != 0) host().freeStack(h);
    // Derived elements are looked for in the two feature lists. The display list is not searched,
    // so a new temporary that stood there alone would not be deleted here.
    for (const Ids* list : {&o.firstIds, &o.secondIds})
      for (Id e : *list)
        if (e > last && temporary(e)) m().erase(e);
    expectBalanced("only the lists and the derived elements are handed over");
    return o;
  }
  // A call that must succeed.
  Out described(Id element, Entry entry = Entry::Full) {
    Out o = describe(element, entry);
    EXPECT_EQ(o.status, 0) << nameOf(entry);
    EXPECT_EQ(o.err, 0) << nameOf(entry);
    // The counts are compared with the items actually read. A missing list must therefore come
    // with count 0, since the starting value -1 would not match an empty copy.
    EXPECT_EQ(o.firstCount, static_cast<std::int32_t>(o.firstIds.size()));
    EXPECT_EQ(o.secondCount, static_cast<std::int32_t>(o.secondIds.size()));
    return o;
  }
  // A call that must fail with `code`, nothing handed out.
  void refused(Id element, std::int32_t code, const std::string& message = "") {
    // One call of this helper checks the refusal in all three entries, so the element must still
    // be there and unchanged after each of them.
    for (Entry entry : kEntries) {
      SCOPED_TRACE(nameOf(entry));
      const Out o = describe(element, entry);
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(o.err, code);
      // An empty message skips the text check, for callers that care about the code alone.
      if (!message.empty()) {
        EXPECT_EQ(lastMessage(), message);
      }
      EXPECT_EQ(o.first, 0);
      EXPECT_EQ(o.second, 0);
      EXPECT_EQ(o.display, 0);
      // The sum covers five words that each start at -1, so an entry that returned early without
      // clearing them would give -5.
      EXPECT_EQ(o.firstCount + o.secondCount + o.firstKind + o.secondKind + o.pointsFlag, 0);
    }
  }
};

// --- the element accepted -----------------------------------------------------------------------

// A box part whose SING owner on the top face holds a type-2 tolerance with its main annotation.
class DescriptionAccepts : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    part = fx::addBoxPart(host());
    tolerance = fx::addType2(m(), part.owner, 0, 1, {0, 0}, {0.05});
    // The annotation refers to the tolerance by its number on the owner, so the tolerance has to
    // be created first.
    main = fx::addMainAnnotation(m(), part.owner, numberOf(tolerance));
  }
  fx::BoxPart part;
  Id tolerance = 0, main = 0;
};

// The satellite's own result is the reference, and both kinds of annotation must lead to the same
// owner. The single secondary annotation here is no dimension, so the place rule of
// DescriptionOfDimensions does not come in.
TEST_F(DescriptionAccepts, ASatelliteAndItsAnnotationsAreDescribedAlike) {
  const Id secondary = fx::addSecondaryAnnotation(m(), main);
  const Out bySatellite = described(tolerance);
  EXPECT_EQ(bySatellite.firstIds, Ids{part.owner});
  EXPECT_EQ(bySatellite.firstKind, type::kTolerancing);
  EXPECT_EQ(bySatellite.displayIds, Ids{part.owner});
  EXPECT_EQ(bySatellite.second, 0);
  for (Id annotation : {main, secondary}) {
    const Out o = described(annotation);
    EXPECT_EQ(o.firstIds, bySatellite.firstIds);
    EXPECT_EQ(o.firstKind, bySatellite.firstKind);
    EXPECT_EQ(o.displayIds, bySatellite.displayIds);
  }
}

TEST_F(DescriptionAccepts, OnlyASecondaryAnnotationIsAskedForTheDimensionRecord) {
  const Id secondary = fx::addSecondaryAnnotation(m(), main);
  const auto asked = [&](Id e) {
    // The fixture calls and the previous description may have used the same service, so the log is
    // cleared right before the counted call.
    log().clear();
    (void)described(e);
    return log().count("gmdrdl");
  };
  // The satellite's count is the baseline. Comparing against it shows the extra read for a
  // secondary annotation without fixing how often the rest of the description reads dimension
  // records.
  const std::int32_t bySatellite = asked(tolerance);
  EXPECT_EQ(asked(main), bySatellite);
  EXPECT_EQ(asked(secondary), bySatellite + 1);
}

TEST_F(DescriptionAccepts, ElementsThatAreNoToleranceAreRefused) {
  // Its number 1211 lies above the first satellite number 801, so the application name is the one
  // thing that can get it refused.
  const Id foreign = fx::addForeignBlock(m(), part.owner, "OTHERAPP.SAT", 1211);
  // 800 is the last number below the satellite range. Number801IsASatellite holds the other side
  // of this limit.
  const Id below = fx::addSatellite(m(), part.owner, 800);
  const Id loose = m().create(type::kAnnotation, 1);    // no link at all
  const Id grouped = m().create(type::kAnnotation, 1);  // links that name no tolerance
  // The group links this annotation to another annotation. It therefore has a link to follow, but
  // none that ends at a tolerance, which is a different path from the loose one although the code
  // is the same.
  fx::addApplicationGroup(m(), grouped, main);
  // This element carries the number of a real tolerance. It is still refused as the wrong type,
  // and not taken for an annotation of that tolerance.
  const Id otherDrafting = fx::addDimensionAnnotation(m(), part.owner, numberOf(tolerance));
  struct Case {
    const char* what;
    Id element;
    std::int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"an application element of another name", foreign, kWrongElement, "WRONG TYPE OF ELEMENT"},
      {"a satellite numbered 800", below, kWrongElement, "WRONG TYPE OF ELEMENT"},
      {"a face", part.top, kWrongElement, "WRONG TYPE OF ELEMENT"},
      {"a drafting element of type 98", otherDrafting, kWrongElement, "WRONG TYPE OF ELEMENT"},
      {"an annotation without links", loose, kInternal, "TOLERANCING INTERNAL ERROR"},
      {"an annotation whose links name none", grouped, kInternal, "TOLERANCING INTERNAL ERROR"},
      {"element 0: the host's code passes", 0, minihost::code::kNoElement, "AUCUN"},
  };
  // Two codes are kept apart here. An element that cannot be a tolerance gives 18103, while an
  // annotation that leads nowhere gives the internal error 18100. For element 0 the host's own
  // code and message come through unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refused(c.element, c.code, c.message);
  }
}

// A datum target whose target is gone, or a location tolerance on an owner with an empty
// PointedSet, names element 0: no service is given it, and the call ends with the internal error.
TEST_F(DescriptionAccepts, AnElementTheRecordNoLongerNamesIsAnInternalError) {
  const Id point = m().create(type::kPoint, 1, part.set);
  const Id target = fx::addDatumTarget(m(), part.owner, 111, 1, point, {2.0});
  // The point is erased after the datum target was stored, so the record keeps an id that no
  // longer stands for an element.
  ASSERT_TRUE(m().erase(point));
  const Id empty = fx::addOwner(m(), kind::kSing, {}, part.set);
  const Id location = fx::addType4(m(), empty, 0, 1, {0, 0}, {0.05});
  for (const auto& [what, tolerance] : {std::pair{"a datum target whose target is erased", target},
                                        std::pair{"a location on an empty owner", location}}) {
    SCOPED_TRACE(what);
    // The log must hold the calls of refused() alone, because the loop below inspects every logged
    // call, and the fixture's own work does not belong to it.
    log().clear();
    refused(tolerance, kInternal, "TOLERANCING INTERNAL ERROR");
    // The error code alone would not show whether a service had been handed element 0 and failed
    // on it. Looking for failed calls does, since the entry has to stop before it asks.
    for (const minihost::testing::Call& c : log().calls())
      EXPECT_FALSE(c.failed) << c.service << " was given element 0";
    EXPECT_EQ(log().count("gt3rc1"), 0) << "nothing classified";
  }
}

TEST_F(DescriptionAccepts, Number801IsASatellite) {
  const Id first = fx::addSatellite(m(), part.owner, kFirstSatelliteNumber);
  const Out o = described(first);
  EXPECT_EQ(o.firstIds, Ids{part.owner});
}

TEST_F(DescriptionAccepts, AnInactiveToleranceIsRefusedHoweverItIsGiven) {
  // The mark is set on the owner, not on the tolerance or its annotation. Both ways in must reach
  // the owner and find it inactive.
  m().find(part.owner)->mainMark = 1;
  for (Id e : {tolerance, main}) refused(e, kInactive, "3D TOLERANCE IS INACTIVE");
}

TEST_F(DescriptionAccepts, EachEntryWritesItsOwnName) {
  // The face is refused, so nothing is handed out and call() can be used without a release. The
  // name must be written before the element is rejected.
  for (Entry entry : kEntries) {
    (void)call(entry, part.top);
    std::string want = nameOf(entry);
    for (char& ch : want) ch = static_cast<char>(std::toupper(ch));
    // The name field is eight characters wide and padded with blanks, so "gt3xts" becomes GT3XTS
    // with two blanks and "gt3xts1" becomes GT3XTS1 with one. The comparison reads exactly eight
    // characters and relies on no terminator.
    want.resize(8, ' ');
    EXPECT_EQ(std::string(ec().name, 8), want);
  }
}

// The datum target's record integer 1 is its target element (the reader contract).
TEST_F(DescriptionAccepts, ADatumTargetIsItsTargetElement) {
  for (std::int32_t subtype : {111, 112, 113}) {
    SCOPED_TRACE(subtype);
    // Subtype 112 points at the bottom face, so an answer that gave the top face whatever the
    // record says would fail.
    const Id target = subtype == 112 ? part.bottom : part.top;
    const Id t = fx::addDatumTarget(m(), part.owner, subtype, 1, target, {2.0});
    for (Entry entry : kEntries) {
      const Out o = described(t, entry);
      EXPECT_EQ(o.firstIds, Ids{target});
      EXPECT_EQ(o.firstKind, type::kSolidFace);
      // The target is listed as it is, with the kind of the element itself. The owner that carries
      // the datum target appears in neither list.
      EXPECT_EQ(o.displayIds, Ids{target});
      EXPECT_EQ(o.second, 0);
      EXPECT_EQ(o.secondKind, 0);
      EXPECT_EQ(o.pointsFlag, 0);
    }
  }
}

// --- dimension annotations ----------------------------------------------------------------------

// A size tolerance on the two-hole part's TTRS (FeatureCode 333: no support points) with its main
// annotation.
class DescriptionOfDimensions : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    p = fx::addTwoHolePart(host());
    // FeatureCode 333 keeps support points out of these tests, so they see the choice of sides
    // alone.
    ASSERT_TRUE(m().setClassification(p.ttrs, classified(3, 333)));
    size = fx::addSize(m(), p.ttrs, 0, 1, {1}, 0.1, -0.1);
    fx::addMainAnnotation(m(), p.ttrs, numberOf(size));
  }
  // Each call adds one more dimension annotation to the same size tolerance. The order of the
  // calls decides an annotation's place, which the tests below use as first, second and third.
  Id dimension() { return fx::addSecondaryDimension(m(), p.ttrs, numberOf(size)); }

  fx::TwoHolePart p;
  Id size = 0;
};

TEST_F(DescriptionOfDimensions, OneDimensionAnnotationKeepsTheOwner) {
  // With one dimension annotation there is no side to choose. Both sides come back exactly as for
  // the satellite, in the same order.
  const Id d = dimension();
  const Out bySatellite = described(size);
  ASSERT_EQ(bySatellite.firstIds.size(), 1u);
  ASSERT_EQ(bySatellite.secondIds.size(), 1u);
  log().clear();
  const Out o = described(d);
  EXPECT_EQ(o.firstIds, bySatellite.firstIds);
  EXPECT_EQ(o.secondIds, bySatellite.secondIds);
  EXPECT_EQ(o.display, 0);
  // Counting the service proves that the single annotation takes a shorter path. Equal lists alone
  // would not show whether its record had been read.
  EXPECT_EQ(log().count("t3grvtl"), 0) << "its record is not read";
}

TEST_F(DescriptionOfDimensions, WithTwoTheOwnerIsTheSideAtTheAnnotationsPlace) {
  // Both annotations must exist before the first description, since it is the presence of a second
  // one that turns the place rule on. The first then stands for the owner at place 1 and the
  // second for the one at place 2.
  const Id d1 = dimension();
  const Id d2 = dimension();
  const Out first = described(d1);
  EXPECT_EQ(first.firstIds, Ids{p.holeFaces[0]});
  // The owner is now a single hole instead of the pair, so the second list disappears.
  EXPECT_EQ(first.second, 0);
  const Out second = described(d2);
  EXPECT_EQ(second.firstIds, Ids{p.holeFaces[1]});
  EXPECT_EQ(second.firstKind, type::kSolidFace);
}

TEST_F(DescriptionOfDimensions, APlaceBeyondThePointedSetKeepsTheOwner) {
  const Id d1 = dimension();
  // The annotation itself is not needed, but it must be created so that d3 takes place 3 while the
  // TTRS has only two elements.
  dimension();
  const Id d3 = dimension();
  const Out kept = described(d3);
  // The test asserts the total and not the order of the sides, because the order depends on their
  // classes, which this fixture does not set.
  EXPECT_EQ(kept.firstIds.size() + kept.secondIds.size(), 2u) << "both sides of the TTRS";
  EXPECT_EQ(described(d1).firstIds, Ids{p.holeFaces[0]});
}

TEST_F(DescriptionOfDimensions, OnATtr1TheOwnerIsItsFirstElement) {
  // A TTR1 goes over to its first element with a single dimension annotation already. The TTRS in
  // OneDimensionAnnotationKeepsTheOwner keeps both sides in the same situation.
  const Id ttr1 = fx::addOwner(m(), kind::kTtr1, {p.holeOwners[0], p.holeOwners[1]}, p.set);
  const Id s = fx::addSize(m(), ttr1, 0, 1, {1}, 0.1, -0.1);
  fx::addMainAnnotation(m(), ttr1, numberOf(s));
  const Id d = fx::addSecondaryDimension(m(), ttr1, numberOf(s));
  const Out o = described(d);
  EXPECT_EQ(o.firstIds, Ids{p.holeFaces[0]});
  EXPECT_EQ(o.second, 0);
}

// --- the feature and the applies word ----------------------------------------------------------

// The two-hole part: what a tolerance of another type than 3 lists depends on its feature and on
// whether it applies through the feature's PointedSet. Through it, a SING lists itself (kind
// 130); otherwise the feature service lists the SING's face.
class DescriptionOfFeatures : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    p = fx::addTwoHolePart(host());
    sing = p.holeOwners[0];
    face = p.holeFaces[0];
  }
  // A free text of its own on the SING whose record integers read as [4] or [4, switch].
  Id freeText(std::optional<std::int32_t> switchWord) {
    // The texts of one test all stand on the same SING, so the running argument gives each its
    // own, 0 to 3 for the four made there. The last argument says whether the record has a switch
    // word.
    const Id t = fx::addFreeText(m(), sing, texts++, 0, "NOTE", switchWord.has_value());
    // The stored integers are replaced to put the wanted switch in. The record is found by owner
    // and number, so the text has to be created first.
    if (switchWord) fx::writeStored(m(), sing, numberOf(t), {4, 0, *switchWord}, {}, {"NOTE"});
    return t;
  }
  fx::TwoHolePart p;
  Id sing = 0, face = 0;
  std::int32_t texts = 0;
};

// Both tolerances stand on the same TTRS, so the difference comes from the type alone. Type 4
// steps down to the first hole owner, type 2 stays on the TTRS, and each result is also the
// display list.
TEST_F(DescriptionOfFeatures, ALocationToleranceStandsOnTheFirstElementOfItsOwner) {
  struct Case {
    const char* what;
    Id tolerance;
    Ids want;
  };
  const Case cases[] = {
      {"type 4: the TTRS's first element", fx::addType4(m(), p.ttrs, 0, 1, {0, 0}, {0.05}), {sing}},
      {"type 2: the TTRS itself", fx::addType2(m(), p.ttrs, 0, 1, {0, 0}, {0.05}), {p.ttrs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Out o = described(c.tolerance);
    EXPECT_EQ(o.firstIds, c.want);
    EXPECT_EQ(o.firstKind, type::kTolerancing);
    EXPECT_EQ(o.displayIds, c.want);
  }
}

// The free text's own rule and kind 32 without count word decide, whatever t3gqceg would answer.
TEST_F(DescriptionOfFeatures, TheAppliesWordOfTheOwnRules) {
  const Ids holes{p.holeOwners[0], p.holeOwners[1]};
  // The two owners differ in their count word alone, 0 against 1. That one word decides whether
  // the service's answer is used.
  const Id uncounted = fx::addOwner(m(), 32, holes, p.set);
  const Id counted = fx::addOwner(m(), 32, holes, p.set);
  ASSERT_TRUE(m().setClassification(uncounted, classified(3, 0, 1, 0)));
  ASSERT_TRUE(m().setClassification(counted, classified(3, 0, 1, 1)));
  const auto onKind32 = [&](Id owner) { return fx::addType2(m(), owner, 0, 1, {0, 0}, {0.05}); };
  struct Case {
    const char* what;
    Id tolerance;
    // In the cases decided by the routine's own rules this is the opposite of the expected result.
    // A description that followed the service would list the face for switch 1 and the SING for
    // switch 0, and fail in both. The last case agrees with the service, because there it is
    // really asked.
    std::int32_t answer;  // t3gqceg's
    Ids want;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"free text with switch 1", freeText(1), 0, {sing}, type::kTolerancing},
      {"free text with switch 0", freeText(0), 1, {face}, type::kSolidFace},
      {"free text with switch 2", freeText(2), 1, {face}, type::kSolidFace},
      {"free text without switch", freeText(std::nullopt), 1, {face}, type::kSolidFace},
      {"kind 32 with count word 0", onKind32(uncounted), 1, {face}, type::kSolidFace},
      {"kind 32 with count word 1 asks t3gqceg", onKind32(counted), 1, holes, type::kTolerancing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All tolerances were already created while the table was built, so the answer affects the
    // description of the current case and not its setup.
    host().pointedSetAnswer = c.answer;
    const Out o = described(c.tolerance);
    EXPECT_EQ(o.firstIds, c.want);
    EXPECT_EQ(o.firstKind, c.kind);
  }
}

// --- the sides of a size tolerance --------------------------------------------------------------

// A size tolerance on the hole part's TTRS over the hole owner and the side owner, the classes of
// the two sides set per case.
class DescriptionOfSides : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    part = fx::addHolePart(host());
    ASSERT_TRUE(m().setClassification(part.ttrs, classified(3, 222)));
    size = fx::addSize(m(), part.ttrs, 0, 1, {1}, 0.1, -0.1);
  }
  fx::HolePart part;
  Id size = 0;
};

// The table is the rule. Reversing a pair reverses the outcome: (3, 2) is exchanged and (2, 3) is
// kept, (1, 3) is exchanged and (3, 1) is kept. Equal classes do not behave alike: 1, 3 and 5 are
// exchanged, 2 is not. Other fixtures rely on single rows, such as (2, 3) to keep an order and (3,
// 3) to turn it round.
TEST_F(DescriptionOfSides, TheClassesOfTheSidesOrderThem) {
  struct Case {
    std::int32_t first, second;
    bool exchanged;
  };
  const Case cases[] = {{3, 2, true},  {2, 3, false}, {1, 1, true},  {3, 3, true},
                        {5, 5, true},  {1, 3, true},  {5, 2, true},  {3, 1, false},
                        {2, 2, false}, {1, 2, true},  {4, 6, false}, {5, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    // The same size tolerance is described in every round and only the classes change, so they
    // must be read anew in each call.
    ASSERT_TRUE(m().setClassification(part.holeOwner, classified(c.first)));
    ASSERT_TRUE(m().setClassification(part.sideOwner, classified(c.second)));
    const Out o = described(size);
    const Ids hole{part.holeFace}, side{part.sideFace};
    EXPECT_EQ(o.firstIds, c.exchanged ? side : hole);
    EXPECT_EQ(o.secondIds, c.exchanged ? hole : side);
    EXPECT_EQ(o.firstKind, type::kSolidFace);
    EXPECT_EQ(o.display, 0) << "a size tolerance has no display list";
  }
}

TEST_F(DescriptionOfSides, ASizeToleranceOnOneFeatureHasOneListAndNoDisplayList) {
  // The tolerance stands on the hole owner itself and not on the TTRS, so there is no second side
  // to fill and no order to settle.
  const Id s = fx::addSize(m(), part.holeOwner, 0, 1, {1}, 0.1, -0.1);
  for (Entry entry : kEntries) {
    const Out o = described(s, entry);
    EXPECT_EQ(o.firstIds, Ids{part.holeFace});
    EXPECT_EQ(o.second, 0);
    EXPECT_EQ(o.display, 0);
  }
}

// --- derived elements ---------------------------------------------------------------------------

// A size tolerance on a TTRS (FeatureCode 350) over two associations that have no geometric
// element, whose components are the hole's top and bottom circles.
class DescriptionDerives : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    h = fx::addHoleFeatures(host());
    set = h.part.set;
  }
  // The size tolerance on a TTRS over sides whose components are `a` and `b` (sides of classes 2
  // then 3, kept in order), the TTRS of FeatureCode `code`.
  Id sizeOver(Id a, Id b, std::int32_t code = 350, std::int32_t subtype = 1) {
    // The sides are kept in members, and the next call overwrites them. Earlier tolerances stay
    // usable, since each refers to its own TTRS in the model.
    side1 = fx::addAssociationWithoutGeometry(m(), {a}, set);
    side2 = fx::addAssociationWithoutGeometry(m(), {b}, set);
    return sizeOn(side1, side2, code, subtype);
  }
  // Classes 2 and 3 in this order are a pair that is not exchanged, so s1 gives the first list and
  // s2 the second. The default code 350 and subtype 1 are values with which axes are derived, so a
  // case that must derive nothing changes one of them.
  Id sizeOn(Id s1, Id s2, std::int32_t code = 350, std::int32_t subtype = 1) {
    EXPECT_TRUE(m().setClassification(s1, classified(2)));
    EXPECT_TRUE(m().setClassification(s2, classified(3)));
    ttrs = fx::addOwner(m(), kind::kTtrs, {s1, s2}, set);
    EXPECT_TRUE(m().setClassification(ttrs, classified(3, code)));
    return fx::addSize(m(), ttrs, 0, subtype, {1}, 0.1, -0.1);
  }
  // Mode 0's list: one temporary line along z through `point`, made and marked in the call.
  void expectAxis(const Out& o, bool first, const Triple& point) {
    const Ids& ids = first ? o.firstIds : o.secondIds;
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(first ? o.firstKind : o.secondKind, type::kLine);
    // The set and the records are those of the last full() call, so this check has to follow it
    // before another tolerance is described.
    ASSERT_TRUE(derived.count(ids[0])) << "a temporary element made in the call";
    const std::vector<double>& r = records[ids[0]];
    ASSERT_EQ(r.size(), 8u);
    // The direction is compared by its size, so the line may run up or down the z axis. The point
    // it passes through is read from places 5 to 7 of the record.
    EXPECT_NEAR(std::abs(r[4]), 1.0, 1e-9);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[5 + i], point[i], 1e-9);
  }
  // GT3XTS, noting which temporary elements it handed over (before describe deletes them).
  Out full(Id tolerance) {
    // describe() would delete the derived elements before a test could look at them. This variant
    // reads their records first and then does the same release, so the test can still check the
    // geometry of elements that are gone.
    derived.clear();
    records.clear();
    const Id last = m().lastId();
    markLedger();
    const std::int32_t before = host().ledger().temporaries;
    Out o = call(Entry::Full, tolerance);
    o.firstIds = stackIds(host(), o.first);
    o.secondIds = stackIds(host(), o.second);
    for (const Ids* list : {&o.firstIds, &o.secondIds})
      for (Id e : *list)
        if (e > last && temporary(e)) {
          // A set is used, so an element that stood in both lists is counted and deleted once.
          derived.insert(e);
          records[e] = recordOf(e);
        }
    const auto handed = static_cast<std::int32_t>(derived.size());
    // This must be checked before the deletion below. A helper element that the call made and
    // forgot raises the ledger above the number handed over.
    EXPECT_EQ(host().ledger().temporaries - before, handed) << "only the derived elements stay";
    for (std::int32_t hdl : {o.first, o.second, o.display})
      if (hdl != 0) host().freeStack(hdl);
    for (Id e : derived) m().erase(e);
    expectBalanced();
    EXPECT_EQ(o.status, 0);
    return o;
  }

  fx::HoleFeatures h;
  Id set = 0, side1 = 0, side2 = 0, ttrs = 0;
  std::set<Id> derived;
  std::map<Id, std::vector<double>> records;  // of the derived elements, read before they go
};

TEST_F(DescriptionDerives, ModeZeroHandsOverTheAxesOfTheCircles) {
  const Id s = sizeOver(h.topCircle, h.bottomCircle);
  const Out o = full(s);
  // Both circles lie around (50, 30), the top one at z = 40 and the bottom one at z = 0, so each
  // axis passes through the centre of its own circle.
  expectAxis(o, true, {50, 30, 40});
  expectAxis(o, false, {50, 30, 0});
  EXPECT_EQ(o.display, 0);
}

TEST_F(DescriptionDerives, TheOtherEntriesKeepTheCircles) {
  const Id s = sizeOver(h.topCircle, h.bottomCircle);
  // Only GT3XTS replaces circles by axes. These two entries hand over the model's own circles,
  // with the kind word of a circle, for the very same tolerance.
  for (Entry entry : {Entry::AsBuilt, Entry::Rewritten}) {
    const Out o = described(s, entry);
    EXPECT_EQ(o.firstIds, Ids{h.topCircle});
    EXPECT_EQ(o.firstKind, type::kCircle);
    EXPECT_EQ(o.secondIds, Ids{h.bottomCircle});
    EXPECT_EQ(o.secondKind, type::kCircle);
  }
}

TEST_F(DescriptionDerives, EachSideByWhatItIs) {
  struct Case {
    const char* what;
    // The elements are built by a function and not in the table, because the builders set side1
    // and side2, which the expectations of the same case read later.
    std::function<Id()> tolerance;
    std::function<void(const Out&)> expect;
  };
  const Case cases[] = {
      {"an arc gives its axis", [&] { return sizeOver(h.halfArc, h.part.holeFace); },
       [&](const Out& o) {
         expectAxis(o, true, {50, 30, 40});
         EXPECT_EQ(o.secondIds, Ids{h.part.holeFace});
       }},
      {"a side with a geometric element is handed on whole",
       [&] {
         side1 = fx::addAssociationWithoutGeometry(m(), {h.topCircle}, set);
         // This side is a SING owner and not an association without geometry. It is therefore
         // listed itself, as a tolerancing element, while the first side still gives an axis.
         side2 = fx::addOwner(m(), kind::kSing, {h.bottomCircle}, set);
         return sizeOn(side1, side2);
       },
       [&](const Out& o) {
         expectAxis(o, true, {50, 30, 40});
         EXPECT_EQ(o.secondIds, Ids{side2});
         EXPECT_EQ(o.secondKind, type::kTolerancing);
       }},
      {"a reference stands for its circle, which gives nothing to derive",
       [&] { return sizeOver(fx::addReference(m(), h.topCircle, set), h.bottomCircle); },
       [&](const Out& o) {
         EXPECT_EQ(o.firstKind, type::kCircle);
         EXPECT_EQ(o.firstIds.size(), 1u);
         // The reference is answered with a circle as kind, yet the item is no element made in the
         // call. The other side shows that derivation was active for this tolerance.
         EXPECT_FALSE(derived.count(o.firstIds[0]));
         expectAxis(o, false, {50, 30, 0});
       }},
      {"a reference keeping a circle: the circle made for the call is gone",
       [&] {
         const CircleRecord c = host().geometry().curveRecord(h.topCircle).value.circle;
         return sizeOver(fx::addKeptReference(m(), c, set), h.bottomCircle);
       },
       [&](const Out& o) {
         EXPECT_EQ(o.firstKind, type::kCircle);
         // The kind word and the item disagree on purpose: the word says circle while the item is
         // the reference. A circle that served during the call must not be the one handed over, as
         // it no longer exists.
         EXPECT_EQ(typeOf(o.firstIds.at(0)), type::kReference);
       }},
      {"a FeatureCode outside the list: nothing derived",
       [&] { return sizeOver(h.topCircle, h.bottomCircle, 330); },
       [&](const Out& o) {
         // Sides and classes are the same as in the cases that derive. The FeatureCode alone, 330
         // instead of 350, leaves the circles in the lists.
         EXPECT_EQ(o.firstIds, Ids{h.topCircle});
         EXPECT_EQ(o.secondIds, Ids{h.bottomCircle});
       }},
      {"subtype 2: nothing derived", [&] { return sizeOver(h.topCircle, h.bottomCircle, 350, 2); },
       [&](const Out& o) { EXPECT_EQ(o.firstIds, Ids{h.topCircle}); }},
      {"faces: nothing derived", [&] { return sizeOver(h.top, h.part.holeFace); },
       [&](const Out& o) {
         EXPECT_EQ(o.firstIds, Ids{h.top});
         EXPECT_EQ(o.firstKind, type::kSolidFace);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id s = c.tolerance();
    // full() takes the last id after the tolerance was built, so elements created by the case
    // itself are not mistaken for derived ones.
    c.expect(full(s));
  }
}

// The environment word of this host is 1: the temporary mode goes off after t3gwegr and no
// element is left to be made temporary, also after a reference side's own gictem; nothing asks
// for the next element to be temporary once t3gwegr has run.
TEST_F(DescriptionDerives, NoTemporaryFlagOutlivesTheCall) {
  const Id circles = sizeOver(h.topCircle, h.bottomCircle);
  const CircleRecord c = host().geometry().curveRecord(h.topCircle).value.circle;
  // A second tolerance whose first side is a reference that keeps its circle. Its resolution asks
  // for a temporary element of its own, and that request must not leave a flag set for later.
  const Id kept = sizeOver(fx::addKeptReference(m(), c, set), h.bottomCircle);
  for (Id s : {circles, kept}) {
    log().clear();
    const Out o = full(s);
    EXPECT_FALSE(derived.empty());
    EXPECT_FALSE(host().temporaryNext);
    EXPECT_FALSE(host().temporaryMode);
    const std::vector<std::string> names = log().names();
    // The search starts at the first t3gwegr of the call. A gictem before it is allowed, one after
    // it would leave the next element the host creates temporary.
    const auto derivedFrom = std::find(names.begin(), names.end(), "t3gwegr");
    ASSERT_NE(derivedFrom, names.end());
    EXPECT_EQ(std::find(derivedFrom, names.end(), "gictem"), names.end());
  }
}

// A failure after the derived elements were made deletes them before it frees the lists that
// hold them.
TEST_F(DescriptionDerives, AFailureDeletesTheDerivedElementsBeforeTheLists) {
  const Id s = sizeOver(h.topCircle, h.bottomCircle);
  using minihost::testing::When;
  struct Case {
    const char* service;
    std::int32_t k;
    When when;
  };
  // In both cases the fault comes when two axes exist. The second t3gwegr is failed after it has
  // done its work, so even the element made by the failing call has to be cleaned up.
  const Case cases[] = {{"giitns", 2, When::Instead}, {"t3gwegr", 2, When::AfterWork}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    markLedger();
    // Taken before the call, so the loop at the end can go through every id the failed call used
    // up.
    const Id last = m().lastId();
    log().clear();
    host().faults().clear();
    host().faults().failCall(c.service, c.k, 9999, false, c.when);
    const Out o = call(Entry::Full, s);
    host().faults().clear();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, kInternal);
    EXPECT_EQ(o.first + o.second + o.display, 0);
    std::vector<std::string> frees;
    bool failed = false;
    for (const minihost::testing::Call& call : log().calls()) {
      // The flag stays set once the injected fault is reached. Deletions and frees before it
      // belong to normal work and are not collected.
      failed = failed || (call.failed && call.service == c.service);
      if (failed && (call.service == "gidelt" || call.service == "gusend"))
        frees.push_back(call.service);
    }
    // Two deletions and then two frees. The other order would lose the ids, because the lists are
    // the place where the derived elements are found.
    EXPECT_EQ(frees, (std::vector<std::string>{"gidelt", "gidelt", "gusend", "gusend"}));
    for (Id e = last + 1; e <= m().lastId(); ++e) EXPECT_FALSE(live(e)) << e;
    expectBalanced();
  }
}

TEST_F(DescriptionDerives, ForEveryFeatureCodeOfTheList) {
  // The seven codes for which axes are derived. 330, used in EachSideByWhatItIs and in the thread
  // fixture, is not among them.
  for (std::int32_t code : {150, 250, 232, 352, 350, 552, 550}) {
    SCOPED_TRACE(code);
    const Out o = full(sizeOver(h.topCircle, h.bottomCircle, code));
    expectAxis(o, true, {50, 30, 40});
  }
}

// --- the display list ---------------------------------------------------------------------------

// A type-2 tolerance on the two-hole part's PROF owner, which applies through its PointedSet (the
// two hole owners).
class DescriptionDisplayList : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    p = fx::addTwoHolePart(host());
    // The two hole owners in PointedSet order. A shortened display list consists of all[0].
    all = {p.holeOwners[0], p.holeOwners[1]};
  }
  Ids displayed(std::int32_t subtype, const Classification& c, Id owner = 0) {
    // Owner 0 stands for the profile, so that tables can leave the owner open. The classification
    // is written to the model and stays for later calls, so each call sets its own.
    if (owner == 0) owner = p.profile;
    EXPECT_TRUE(m().setClassification(owner, c));
    const Id t = fx::addType2(m(), owner, 0, subtype, {0, 0}, {0.05});
    const Out o = described(t);
    // The feature list is not what changes here: it keeps the tolerancing kind, and the tests
    // compare the display list alone.
    EXPECT_EQ(o.firstKind, type::kTolerancing);
    return o.displayIds;
  }
  fx::TwoHolePart p;
  Ids all;
};

// True in the last column means the whole PointedSet, false its first item. Under ISO class 3
// shows both holes and class 5 only the first. For class 2 the case word decides: case 4 shows
// both, case 1 one. ANSI and ASME show the first item, also when more text follows the name.
TEST_F(DescriptionDisplayList, AProfileFollowsTheDraftingStandard) {
  struct Case {
    const char* standard;
    Classification c;
    bool whole;
  };
  const Case cases[] = {
      {"ANSI", classified(3), false},       {"ASME", classified(2, 0, 4), false},
      {"ANSI Y14.5", classified(3), false}, {"ISO", classified(3), true},
      {"ISO", classified(2, 0, 4), true},   // t3gxspc: no default presentation
      {"ISO", classified(2, 0, 1), false},  // t3gxspc: the default presentation
      {"ISO", classified(5), false},        {"DIN", classified(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.standard) + ", class " + std::to_string(c.c.featureClass));
    m().setDraftingStandard(c.standard);
    EXPECT_EQ(displayed(1, c.c), c.whole ? all : Ids{all[0]});
  }
}

TEST_F(DescriptionDisplayList, TheOptionWordShowsTheWholeListUnlessItBeginsWithAReference) {
  // Under ANSI the standard leaves just the first item, so a whole list in this test can come from
  // the option word alone.
  m().setDraftingStandard("ANSI");
  const Id reference = fx::addReference(m(), p.axes[0], p.set);
  // The reference must stand first in the PointedSet. The owner has the same kind and number of
  // items as the profile, so this item is what stops the option from widening the list.
  const Id withReference = fx::addOwner(m(), kind::kProf, {reference, p.holeOwners[1]}, p.set);
  struct Case {
    const char* what;
    std::int32_t option, subtype;
    Id owner;
    Ids want;
  };
  const Case cases[] = {
      {"subtype 5, option 1", 1, 5, 0, all},
      {"subtype 6, option 1", 1, 6, 0, all},
      {"subtype 5, option 0", 0, 5, 0, {all[0]}},
      {"subtype 1, option 1", 1, 1, 0, {all[0]}},
      {"a reference first", 1, 5, withReference, {reference}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().optionWord = c.option;
    EXPECT_EQ(displayed(c.subtype, classified(3), c.owner), c.want);
  }
}

// The drafting standard switches the rule off for a datum of subtype 1 only: any other subtype of
// the datum family keeps item 1, as under "ANSI".
TEST_F(DescriptionDisplayList, ADatumOfAnotherSubtypeKeepsItsFirstItem) {
  ASSERT_TRUE(m().setClassification(p.profile, classified(3)));
  struct Case {
    const char* what;
    std::int32_t number;
    const char* label;
    Ids iso, ansi;
  };
  const Case cases[] = {
      {"subtype 1, a labelled datum", kBaseDatum, "A", all, {all[0]}},
      {"subtype 2, a datum without label", 1181, "", {all[0]}, {all[0]}},
      {"subtype 12", 1061, "", {all[0]}, {all[0]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Id d = fx::addDatum(m(), p.profile, c.number, c.label);
    for (const char* standard : {"ISO", "ANSI"}) {
      SCOPED_TRACE(standard);
      m().setDraftingStandard(standard);
      const Out o = described(d);
      // The standard affects the display list and leaves the feature list complete. Without this
      // check a shortened feature list could hide behind a correct display list.
      EXPECT_EQ(o.firstIds, all);
      EXPECT_EQ(o.displayIds, std::string(standard) == "ISO" ? c.iso : c.ansi);
    }
  }
}

// The location pairs (4, 7) and (4, 8) follow the option word as (2, 5) and (2, 6) do; the
// tolerance stands on the profile through an owner whose first element it is.
TEST_F(DescriptionDisplayList, TheOptionWordCountsForTheLocationPairs) {
  m().setDraftingStandard("ANSI");
  ASSERT_TRUE(m().setClassification(p.profile, classified(3)));
  // A type 4 tolerance goes to the first element of its owner. The extra SING makes the profile
  // that first element, so the feature list is the two holes again.
  const Id over = fx::addOwner(m(), kind::kSing, {p.profile}, p.set);
  struct Case {
    std::int32_t subtype, option;
    Ids want;
  };
  // The last two rows show that the option goes by type and subtype together: 5 and 6 widen the
  // list of a type 2 tolerance but not of a type 4 one, where 7 and 8 do.
  const Case cases[] = {
      {7, 1, all},      {8, 1, all},      {7, 0, {all[0]}},
      {8, 0, {all[0]}}, {5, 1, {all[0]}}, {6, 1, {all[0]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("subtype " + std::to_string(c.subtype) + ", option " + std::to_string(c.option));
    host().optionWord = c.option;
    const Out o = described(fx::addType4(m(), over, 0, c.subtype, {0, 0}, {0.05}));
    EXPECT_EQ(o.firstIds, all);
    EXPECT_EQ(o.displayIds, c.want);
  }
}

TEST_F(DescriptionDisplayList, AnAssociationKindWithoutListGivesNoDisplayList) {
  // The owner has the same two elements as the profile, so the missing lists come from its kind.
  // The call still succeeds, with count 0 and the tolerancing kind word set.
  const Id ttr2 = fx::addOwner(m(), kind::kTtr2, all, p.set);
  const Id t = fx::addType2(m(), ttr2, 0, 1, {0, 0}, {0.05});
  const Out o = described(t);
  EXPECT_EQ(o.first, 0);
  EXPECT_EQ(o.display, 0);
  EXPECT_EQ(o.firstKind, type::kTolerancing);
}

TEST_F(DescriptionDisplayList, APatternTakesTheCaseTheSiblingGivesIt) {
  const Id t = fx::addType2(m(), p.pattern, 0, 1, {0, 0}, {0.05});
  minihost::model::Refinement r;
  // The sibling's answer replaces the pattern's own kind for the description. As a SING the
  // pattern is listed whole, not by its elements.
  r.caseOut = kind::kSing;
  ASSERT_TRUE(m().setRefinement(p.pattern, r));
  const Out asSing = described(t);
  EXPECT_EQ(asSing.firstIds, Ids{p.pattern}) << "handed on whole as a SING";
  EXPECT_EQ(asSing.displayIds, Ids{p.pattern});
  r.caseOut = 0;
  ASSERT_TRUE(m().setRefinement(p.pattern, r));
  const Out none = described(t);
  EXPECT_EQ(none.first, 0) << "case 0 is taken too: no list";
  EXPECT_EQ(none.display, 0);
}

// --- solid items --------------------------------------------------------------------------------

// A box part with SING owners over a temporary face standing for the top face and over the bottom
// face bounded on its solid (its component a side face), each with a type-2 tolerance that does
// not apply through the PointedSet.
class DescriptionSolidItems : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    part = fx::addBoxPart(host());
    // With this answer the feature service lists the face under the SING. If the tolerance applied
    // through the PointedSet, the SING itself would be the item and no solid item would be
    // rewritten.
    host().pointedSetAnswer = 0;
    temporaryFace = fx::addTemporaryFace(m(), part.top, part.set);
    component = part.faces[2];
    ASSERT_TRUE(m().setPath(part.bottom, kBoundedFace, 1));
    // The face needs both settings: the path marks it as bounded, the topology item names what to
    // list. The component is another face of the box, so it cannot be confused with the bounded
    // face.
    ASSERT_TRUE(m().setTopologyItems(part.bottom, {{component, kComponentKind}}));
    onTemporary = fx::addOwner(m(), kind::kSing, {temporaryFace}, part.set);
    onBounded = fx::addOwner(m(), kind::kSing, {part.bottom}, part.set);
    picked = fx::addType2(m(), onTemporary, 0, 1, {0, 0}, {0.05});
    bounded = fx::addType2(m(), onBounded, 0, 1, {0, 0}, {0.05});
  }
  fx::BoxPart part;
  Id temporaryFace = 0, component = 0, onTemporary = 0, onBounded = 0, picked = 0, bounded = 0;
};

// All three entries rewrite the feature list alike. They part in the display list: GT3XTS and
// GT3XTS2 show the rewritten item, GT3XTS1 the item as it stood before.
TEST_F(DescriptionSolidItems, ATemporaryFaceIsPickedAndABoundedFaceGivesItsComponent) {
  struct Case {
    Entry entry;
    Id tolerance;
    Id first;
    std::int32_t kind;
    Id display;
  };
  const Case cases[] = {
      {Entry::Full, picked, part.top, kPicked, part.top},
      {Entry::Rewritten, picked, part.top, kPicked, part.top},
      {Entry::AsBuilt, picked, part.top, kPicked, temporaryFace},
      {Entry::Full, bounded, component, type::kSolidFace, component},
      {Entry::Rewritten, bounded, component, type::kSolidFace, component},
      {Entry::AsBuilt, bounded, component, type::kSolidFace, part.bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.entry)) + (c.tolerance == picked ? " picked" : " bounded"));
    const Out o = described(c.tolerance, c.entry);
    EXPECT_EQ(o.firstIds, Ids{c.first});
    EXPECT_EQ(o.firstKind, c.kind);
    EXPECT_EQ(o.displayIds, Ids{c.display});
  }
}

TEST_F(DescriptionSolidItems, AFaceWithoutCounterpartFailsThePick) {
  // The 0 leaves the temporary face without a face to stand for, so the pick has no result and the
  // whole call is refused instead of listing the temporary face.
  const Id alone = fx::addTemporaryFace(m(), 0, part.set);
  const Id owner = fx::addOwner(m(), kind::kSing, {alone}, part.set);
  refused(fx::addType2(m(), owner, 0, 1, {0, 0}, {0.05}), kInternal);
}

// --- thread items -------------------------------------------------------------------------------

// A size tolerance on a TTRS over two associations whose components are the hole's circles, the
// circles carrying thread data.
class DescriptionThreads : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    h = fx::addHoleFeatures(host());
    const Id set = h.part.set;
    side1 = fx::addAssociationWithoutGeometry(m(), {h.topCircle}, set);
    side2 = fx::addAssociationWithoutGeometry(m(), {h.bottomCircle}, set);
    ASSERT_TRUE(m().setClassification(side1, classified(2)));
    ASSERT_TRUE(m().setClassification(side2, classified(3)));
    ttrs = fx::addOwner(m(), kind::kTtrs, {side1, side2}, set);
    // Code 330 is one for which no axes are derived, so the circles remain in the lists for all
    // entries and can be exchanged for thread faces. Classes 2 and 3 keep the top circle first.
    ASSERT_TRUE(m().setClassification(ttrs, classified(3, 330)));
    size = fx::addSize(m(), ttrs, 0, 1, {1}, 0.1, -0.1);
    threadFace = fx::addTemporaryFace(m(), h.top, set);
    // The side face is bounded with the opposite face as its component, so a rewritten item is
    // recognised by an id that appears nowhere else in the setup.
    boundedThread = h.part.sideFace;
    ASSERT_TRUE(m().setPath(boundedThread, kBoundedFace, 1));
    ASSERT_TRUE(m().setTopologyItems(boundedThread, {{h.part.oppositeFace, kComponentKind}}));
  }
  fx::HoleFeatures h;
  Id side1 = 0, side2 = 0, ttrs = 0, size = 0, threadFace = 0, boundedThread = 0;
};

TEST_F(DescriptionThreads, WithoutThreadDataTheCirclesStay) {
  // The base case for the tests below: the circles carry no thread data yet, so a face in a list
  // later on can only come from setThreadData.
  for (Entry entry : kEntries) {
    const Out o = described(size, entry);
    EXPECT_EQ(o.firstIds, Ids{h.topCircle});
    EXPECT_EQ(o.secondIds, Ids{h.bottomCircle});
  }
}

// The thread faces follow the same rewriting as solid items, but the kind words differ. A picked
// face gives kPicked, while a component or an unbounded permanent face leaves the word of the
// circle it replaces. Swapping the threads in the second case shows that each side is treated on
// its own.
TEST_F(DescriptionThreads, AThreadFaceStandsForItsCircle) {
  struct Case {
    const char* what;
    Id thread1, thread2;
    bool clears;
    Ids first, second;
    std::array<std::int32_t, 2> kinds;
  };
  const Id opposite = h.part.oppositeFace;
  const std::array<std::int32_t, 2> circles{type::kCircle, type::kCircle};
  const Case cases[] = {
      {"a temporary face picked, a bounded one's component",
       threadFace,
       boundedThread,
       false,
       {h.top},
       {opposite},
       {kPicked, type::kCircle}},
      {"the other way round",
       boundedThread,
       threadFace,
       false,
       {opposite},
       {h.top},
       {type::kCircle, kPicked}},
      {"a permanent face not bounded on its solid stands for itself",
       h.part.holeFace,
       boundedThread,
       false,
       {h.part.holeFace},
       {opposite},
       circles},
      {"the mark word cleared",
       threadFace,
       boundedThread,
       true,
       {h.topCircle},
       {h.bottomCircle},
       circles},
      {"a thread that is no face of a solid",
       h.axis,
       h.axis,
       false,
       {h.topCircle},
       {h.bottomCircle},
       circles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both circles are set anew in every round, so the data of the previous case does not carry
    // over. thread1 belongs to the first list and thread2 to the second.
    ASSERT_TRUE(fx::setThreadData(m(), h.topCircle, c.thread1, c.clears, {Ids{h.axis}, {}, {}}));
    ASSERT_TRUE(fx::setThreadData(m(), h.bottomCircle, c.thread2, c.clears));
    for (Entry entry : kEntries) {
      const Out o = described(size, entry);
      EXPECT_EQ(o.firstIds, c.first) << nameOf(entry);
      EXPECT_EQ(o.secondIds, c.second) << nameOf(entry);
      EXPECT_EQ(o.firstKind, c.kinds[0]) << nameOf(entry);
      EXPECT_EQ(o.secondKind, c.kinds[1]) << nameOf(entry);
    }
  }
}

TEST_F(DescriptionThreads, ACircleWithoutMark124IsNotAskedForThreads) {
  ASSERT_TRUE(fx::setThreadData(m(), h.topCircle, threadFace, false));
  ASSERT_TRUE(fx::setThreadData(m(), h.bottomCircle, boundedThread, false));
  // The thread data is set first and then loses one record, so the faces are still stored but must
  // not be reached.
  ASSERT_TRUE(m().removeRecord(h.topCircle, rel::kRecordThreadOther));
  ASSERT_TRUE(m().removeRecord(h.bottomCircle, rel::kRecordThreadOther));
  for (Entry entry : kEntries) {
    SCOPED_TRACE(nameOf(entry));
    log().clear();
    const Out o = described(size, entry);
    EXPECT_EQ(o.firstIds, Ids{h.topCircle});
    EXPECT_EQ(o.secondIds, Ids{h.bottomCircle});
    // The unchanged circles could also come from a query that found nothing. The count shows that
    // the query was not made.
    EXPECT_EQ(log().count("gt3qthd"), 0);
  }
}

TEST_F(DescriptionThreads, OnlyASizeToleranceWithTwoListsLooksForThreads) {
  ASSERT_TRUE(fx::setThreadData(m(), h.topCircle, threadFace, false));
  // The same side with the same threaded circle is used three ways: a size tolerance on it alone,
  // a form tolerance on it, and the size tolerance over both sides. The first two keep the circle.
  const Id single = fx::addSize(m(), side1, 0, 1, {1}, 0.1, -0.1);
  const Id form = fx::addType2(m(), side1, 0, 1, {0, 0}, {0.05});
  host().pointedSetAnswer = 0;
  for (Id t : {single, form}) {
    const Out o = described(t);
    EXPECT_EQ(o.firstIds, Ids{h.topCircle});
    EXPECT_EQ(o.firstKind, type::kCircle);
  }
  // The counter-check: with two lists the thread face of the top circle does replace it. Without
  // this line the loop would also pass if the thread data had been stored wrongly.
  EXPECT_EQ(described(size).firstIds, Ids{h.top});
}

// --- support points of a size between two axes --------------------------------------------------

// The size between the two-hole part's axes: a TTRS over SING owners of the two axis lines (x = 30
// and x = 70, nominal size 10; both of class 3, so that the line at x = 70 comes first), of
// FeatureCode 332, and a record of class 2 and count word 2 whose PointedSet holds the TTRS.
class DescriptionSupportPoints : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    p = fx::addTwoHolePart(host());
    for (std::size_t i = 0; i < 2; ++i) {
      ASSERT_TRUE(m().setNominalSize(p.axes[i], 10, 10, 1));
      sides[i] = fx::addOwner(m(), kind::kSing, {p.axes[i]}, p.set);
      // Two sides of class 3 are a pair that is exchanged, so the axis at x = 70, second in the
      // TTRS, comes back in the first list.
      ASSERT_TRUE(m().setClassification(sides[i], classified(3)));
    }
    ttrs = fx::addOwner(m(), kind::kTtrs, {sides[0], sides[1]}, p.set);
    ASSERT_TRUE(m().setClassification(ttrs, classified(3, 332)));
    size = fx::addSize(m(), ttrs, 0, 1, {1}, 0.1, -0.1);
  }
  // Kept out of SetUp because ANonTemporaryFirstSupportGivesNoPoints needs the TTRS without it.
  // The arguments read class 2, code 0, case 2, count 2.
  void addRecord() {
    const Id record = fx::addOwner(m(), kind::kSing, {ttrs}, p.set);
    ASSERT_TRUE(m().setClassification(record, classified(2, 0, 2, 2)));
  }
  fx::TwoHolePart p;
  std::array<Id, 2> sides{};
  Id ttrs = 0, size = 0;
};

// Needs t3gxsg3, which the support geometry builds: enabled once it has landed.
TEST_F(DescriptionSupportPoints, TheOuterEndsOfTheSizeComeBackAsPoints) {
  addRecord();
  for (Entry entry : kEntries) {
    SCOPED_TRACE(nameOf(entry));
    const Out o = described(size, entry);
    EXPECT_EQ(o.firstIds, Ids{p.axes[1]});
    EXPECT_EQ(o.secondIds, Ids{p.axes[0]});
    ASSERT_EQ(o.pointsFlag, 1);
    // Each point lies half the nominal size, 10 / 2 = 5, beyond its axis and away from the other
    // one: 70 + 5 = 75 for the first list and 30 - 5 = 25 for the second. y and z stay at 30 and
    // 20.
    const std::array<double, 6> want{75, 30, 20, 25, 30, 20};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(o.points[i], want[i], 1e-9) << i;
  }
}

// Needs t3gxsg3: without a record pointing at the TTRS its display pair are the lines.
TEST_F(DescriptionSupportPoints, ANonTemporaryFirstSupportGivesNoPoints) {
  const Out o = described(size);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.pointsFlag, 0);
  // call() fills the points with -1, so zeros here mean that the entry cleared them although it
  // has no points to give.
  for (double v : o.points) EXPECT_EQ(v, 0.0);
}

TEST_F(DescriptionSupportPoints, FaultSweep) {
  // The record makes the undisturbed call produce points, so the sweep also reaches the services
  // that build them. A fault there must leave the points flag at 0 and hand out no list.
  addRecord();
  Out o;
  Id last = 0;
  sweepFaults(host(), {.routine = "gt3xts",
                       .call =
                           [&](std::int32_t& e) {
                             last = m().lastId();
                             o = call(Entry::Full, size);
                             e = o.err;
                             return o.status;
                           },
                       .check =
                           [&](const FaultPoint& point, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << point;
                             EXPECT_EQ(e, kInternal) << point;
                             EXPECT_EQ(o.first + o.second + o.display + o.pointsFlag, 0) << point;
                           },
                       .handed =
                           [&] {
                             return Handed{{o.first, o.second, o.display}, {}, {}};
                           }});
}

// --- GT3XTSH ------------------------------------------------------------------------------------

// A tolerancing set of two owners, their tolerances' annotations shown or hidden, and its related
// planes: a shown plane, a hidden one, an element without mark 111 and one with it.
class ShownOfSet : public ToleranceDescription {
 protected:
  void SetUp() override {
    ToleranceDescription::SetUp();
    // The owners need no geometry, since GT3XTSH looks at their satellites and annotations and not
    // at features.
    const Id o1 = fx::addOwner(m(), kind::kSing, {});
    const Id o2 = fx::addOwner(m(), kind::kSing, {});
    const Id t1 = fx::addType2(m(), o1, 0, 1, {0, 0}, {0.05});
    const Id t2 = fx::addType2(m(), o2, 0, 1, {0, 0}, {0.05});
    // A second tolerance on the first owner, created after that of the second owner. It separates
    // the order by owner, a1, a3, a2, from the order in which the annotations were made, a1, a2,
    // a3.
    const Id t3 = fx::addType2(m(), o1, 1, 1, {0, 0}, {0.05});
    a1 = fx::addMainAnnotation(m(), o1, numberOf(t1));
    hidden = fx::addSecondaryDimension(m(), o1, numberOf(t1));
    // One annotation of a tolerance that also has a shown one, so hiding has to be judged by
    // annotation and not by tolerance.
    m().find(hidden)->shown = false;
    a2 = fx::addMainAnnotation(m(), o2, numberOf(t2));
    a3 = fx::addMainAnnotation(m(), o1, numberOf(t3));
    plane = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 0}, {0, 0, 1}));
    const Id hiddenPlane = fx::addPlaneElement(m(), fx::planeFrame({0, 0, 5}, {0, 0, 1}));
    m().find(hiddenPlane)->shown = false;
    unmarked = m().create(type::kPoint, 1);
    const Id marked = m().create(type::kPoint, 1);
    // This point differs from the one above by the mark alone. It is left out of the result, while
    // the unmarked point is listed.
    m().setMark(marked, rel::kMarkRelatedPlane);
    // The owners are given in reverse, so a result that followed the order in the set would begin
    // with a2.
    set = fx::addToleranceSet(m(), 100, {plane, hiddenPlane, unmarked, marked}, {o2, o1});
  }

  struct ShownOut {
    int status = -1;
    std::int32_t err = -1, status_record = -1, list = -1, count = -1;
  };
  ShownOut shownOf(Id s) {
    ShownOut o;
    o.status = module().call<exp::GT3XTSH>(kModel, s, o.status_record, o.list, o.count, o.err);
    return o;
  }

  Id a1 = 0, a2 = 0, a3 = 0, hidden = 0, plane = 0, unmarked = 0;
  fx::ToleranceSet set;
};

TEST_F(ShownOfSet, ShownAnnotationsThenShownPlanesAndUnmarkedElements) {
  markLedger();
  ShownOut o = shownOf(set.set);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, 0);
  EXPECT_EQ(o.status_record, set.status);
  // Three shown annotations, the shown plane and the unmarked point. The hidden dimension, the
  // hidden plane and the marked point are left out.
  EXPECT_EQ(o.count, 5);
  EXPECT_EQ(takeIds(host(), o.list), (Ids{a1, a3, a2, plane, unmarked}))
      << "owners in creation order, each satellite's annotations in turn";
  expectBalanced();
}

TEST_F(ShownOfSet, AnEmptySetGivesAnEmptyList) {
  const fx::ToleranceSet empty = fx::addToleranceSet(m(), 100, {});
  markLedger();
  ShownOut o = shownOf(empty.set);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.count, 0);
  // An empty set still gives a real list that the caller has to free. Here count 0 does not go
  // together with handle 0, unlike the feature lists of GT3XTS.
  EXPECT_NE(o.list, 0);
  EXPECT_EQ(takeIds(host(), o.list), Ids{});
  expectBalanced();
}

TEST_F(ShownOfSet, FaultSweepKeepsTheListAndItsCount) {
  ShownOut o;
  std::size_t items = 0;
  // Both codes must come out as they went in. The three GT3XTS entries behave differently: there
  // 9999 becomes kInternal and 198 becomes 36.
  for (std::int32_t code : {9999, 198}) {
    sweepFaults(host(), {.routine = "gt3xtsh",
                         .call =
                             [&](std::int32_t& e) {
                               o = shownOf(set.set);
                               // Counted inside the call, while the list still exists. The check
                               // compares the number with the count word, which must match even
                               // when the list was filled in part.
                               items = stackIds(host(), o.list).size();
                               e = o.err;
                               return o.status;
                             },
                         .check =
                             [&](const FaultPoint& point, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << point;
                               EXPECT_EQ(e, code) << point << ": passed unchanged";
                               EXPECT_EQ(o.count, static_cast<std::int32_t>(items)) << point;
                               // Except when the service that creates the list is the one that
                               // fails, a failed call still returns the list with what it had
                               // gathered, and the caller must free it.
                               if (point.service != "gusini") {
                                 EXPECT_NE(o.list, 0) << point;
                               }
                             },
                         .code = code,
                         .handed =
                             [&] {
                               // The list is reported after failures as well as after a success,
                               // so the sweep can release it in both situations.
                               return Handed{{o.list}, {}, {}};
                             }});
  }
}

// --- fault sweeps of GT3XTS and its entries -----------------------------------------------------

// The cases swept: each fixture's tolerance, for every entry.
class DescriptionSweeps : public ToleranceDescription {
 protected:
  // Runs the full sweep six times for one element, three entries times two codes. The element must
  // survive all of them, since nothing is built anew between the calls.
  void sweep(const char* what, Id element) {
    SCOPED_TRACE(what);
    for (Entry entry : kEntries)
      for (std::int32_t code : {9999, 198}) {
        SCOPED_TRACE(nameOf(entry));
        Out o;
        Id last = 0;
        std::vector<Id> handedTemporaries;
        sweepFaults(host(),
                    {.routine = nameOf(entry),
                     .call =
                         [&](std::int32_t& e) {
                           last = m().lastId();
                           o = call(entry, element);
                           e = o.err;
                           return o.status;
                         },
                     .check =
                         [&](const FaultPoint& point, int status, std::int32_t e) {
                           EXPECT_FALSE(host().temporaryMode) << point;
                           // The one service whose failure does not end the description. The call
                           // must then succeed and hand over its lists like an undisturbed one.
                           if (point.service == "gt3vcf1") {
                             // The component check of t3gxspc: a failure is its answer.
                             EXPECT_EQ(status, 0) << point;
                             EXPECT_EQ(e, 0) << point;
                             return;
                           }
                           EXPECT_EQ(status, 1) << point;
                           // Code 198 is turned into 36, and 9999 into the internal error 18100. A
                           // service that passed its own code through would fail here.
                           EXPECT_EQ(e, code == 198 ? 36 : kInternal) << point;
                           EXPECT_EQ(o.first, 0) << point << ": no list handed out";
                           EXPECT_EQ(o.second, 0) << point;
                           EXPECT_EQ(o.display, 0) << point;
                           EXPECT_EQ(o.firstCount + o.secondCount + o.firstKind + o.secondKind, 0)
                               << point;
                         },
                     .code = code,
                     .handed =
                         [&] {
                           Handed h{{o.first, o.second, o.display}, {}, {}};
                           // A successful GT3XTS call may hand over derived axes. They are found
                           // by the same test as in describe(), newer than the call and temporary,
                           // and reported so that they can be released with the lists.
                           for (std::int32_t list : {o.first, o.second})
                             for (Id e : stackIds(host(), list))
                               if (e > last && temporary(e)) h.temporaries.push_back(e);
                           return h;
                         }});
      }
  }
};

TEST_F(DescriptionSweeps, SolidItems) {
  const fx::BoxPart part = fx::addBoxPart(host());
  // Without this the PROF owner would list its two faces as they stand for the PointedSet. With it
  // the faces go through the feature service and then through the rewriting of solid items.
  host().pointedSetAnswer = 0;
  const Id face = fx::addTemporaryFace(m(), part.top, part.set);
  ASSERT_TRUE(m().setPath(part.bottom, kBoundedFace, 1));
  ASSERT_TRUE(m().setTopologyItems(part.bottom, {{part.faces[2], kComponentKind}}));
  // One owner holds both a temporary and a bounded face, so a fault can strike after the first
  // item was rewritten and before the second is done.
  const Id owner = fx::addOwner(m(), kind::kProf, {face, part.bottom}, part.set);
  ASSERT_TRUE(m().setClassification(owner, classified(3)));
  sweep("a temporary and a bounded face", fx::addType2(m(), owner, 0, 1, {0, 0}, {0.05}));
}

TEST_F(DescriptionSweeps, DerivedElementsAndThreads) {
  const fx::HoleFeatures h = fx::addHoleFeatures(host());
  const Id set = h.part.set;
  const Id side1 = fx::addAssociationWithoutGeometry(m(), {h.topCircle}, set);
  // The second side reaches its circle through a reference, so faults also hit the steps that
  // resolve it, next to the plain circle on the first side.
  const Id side2 =
      fx::addAssociationWithoutGeometry(m(), {fx::addReference(m(), h.bottomCircle, set)}, set);
  ASSERT_TRUE(m().setClassification(side1, classified(2)));
  ASSERT_TRUE(m().setClassification(side2, classified(3)));
  const Id ttrs = fx::addOwner(m(), kind::kTtrs, {side1, side2}, set);
  // Code 350 and subtype 1 are values that let GT3XTS derive axes. Together with the thread data
  // on the top circle this puts both kinds of rewriting into one sweep.
  ASSERT_TRUE(m().setClassification(ttrs, classified(3, 350)));
  ASSERT_TRUE(fx::setThreadData(m(), h.topCircle, fx::addTemporaryFace(m(), h.top, set), false,
                                {Ids{h.axis}, {}, Ids{h.top}}));
  sweep("derived elements, a reference and a thread", fx::addSize(m(), ttrs, 0, 1, {1}, 0.1, -0.1));
}

TEST_F(DescriptionSweeps, DimensionAnnotation) {
  const fx::TwoHolePart p = fx::addTwoHolePart(host());
  ASSERT_TRUE(m().setClassification(p.ttrs, classified(3, 333)));
  const Id size = fx::addSize(m(), p.ttrs, 0, 1, {1}, 0.1, -0.1);
  fx::addMainAnnotation(m(), p.ttrs, numberOf(size));
  // This first annotation must exist before the swept one. With a single dimension annotation the
  // record is not read, and the faults would miss that path.
  fx::addSecondaryDimension(m(), p.ttrs, numberOf(size));
  sweep("the second of two dimension annotations",
        fx::addSecondaryDimension(m(), p.ttrs, numberOf(size)));
}

TEST_F(DescriptionSweeps, DisplayListAndDatumTarget) {
  const fx::TwoHolePart p = fx::addTwoHolePart(host());
  // Class 2 with case 4 is a combination that shows the whole list under ISO, so the first sweep
  // goes through the question of the default presentation.
  ASSERT_TRUE(m().setClassification(p.profile, classified(2, 0, 4)));
  // Subtype 5 below is one for which the option word counts. It matters in the second sweep, where
  // the standard alone would shorten the list to its first item.
  host().optionWord = 1;
  const Id t = fx::addType2(m(), p.profile, 0, 5, {0, 0}, {0.05});
  sweep("a profile under ISO", t);
  m().setDraftingStandard("ANSI");
  sweep("a profile under ANSI with the option word", t);
  // The datum target is created after the standard was changed and goes through a path of its own,
  // since its target element is listed directly.
  sweep("a datum target", fx::addDatumTarget(m(), p.holeOwners[0], 111, 1, p.holeFaces[0], {1.0}));
}

}  // namespace
}  // namespace gdt::test
