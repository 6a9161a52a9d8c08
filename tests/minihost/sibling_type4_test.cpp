// Calls the sibling's services of the type-4 check directly: the text a datum-family satellite
// is referred to by, and the signed distance of a plane from a reference plane.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/check_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;

// Length that the calls here give for the text. It is also the least one tested as accepted: 79 is
// refused with kBadArgument, even for a label of one character.
constexpr std::int32_t kTextLength = 80;

struct Type4Fixture : HoledBoxFixture {
  Id bottom = 0;  // the box's face facing -z, 40 below the top face

  Type4Fixture() {
    // The last planar face whose normal points down by more than half a unit wins. If none
    // matches, bottom stays 0, the value the tests use for "no element".
    for (Id f : solid.faces) {
      const auto feature = kernel.feature(f).value;
      if (feature.kind == geometry::SurfaceKind::Plane && feature.direction.z < -0.5) bottom = f;
    }
  }

  // A host plane element through `point` with normal `normal` (not made a unit one).
  Id plane(std::array<double, 3> point, std::array<double, 3> normal) {
    // The normal goes in as given, so a test can build a plane with a normal of length 3 or a zero
    // one and see how the service copes.
    return testing::addPlaneElement(m, testing::planeFrame(point, normal));
  }

  // gt3xir's answer: status, error word, length and the whole 80-character text.
  struct Reference {
    int status = 0;
    std::int32_t err = 0, length = -1;
    std::string text;
  };
  // The buffer holds 80 characters whatever textLength says, so a case can claim 79 or 8 without a
  // smaller allocation. The '#' fill and the length of -1 are marks: any position the service
  // leaves unwritten still shows '#', and the comparison with padded() fails.
  Reference referenceOf(Id satellite, std::int32_t textLength = kTextLength) {
    Reference r;
    std::string buffer(kTextLength, '#');
    r.status = gt3xir(mh, satellite, r.length, {buffer.data(), textLength}, r.err);
    r.text = buffer;
    return r;
  }

  // t3gxdi1's answer for (P, L) with the model's tolerances.
  struct Distance {
    int status = 0;
    // word1 carries L into the call, and the tests expect it back unchanged. word2 starts at -1 so
    // that the expected 0 proves the service wrote it.
    std::int32_t err = 0, word1 = 0, word2 = -1;
    // No case expects -99, so a call that leaves the distance unset cannot pass for one that
    // answered 0.
    double d = -99.0;
  };
  Distance distanceOf(Id p, Id l, std::int32_t mode = 2, bool withTolerances = true) {
    Distance r;
    r.word1 = l;
    r.status = t3gxdi1(mh, mode, p, r.word1, withTolerances ? m.tolerances.data() : nullptr,
                       r.word2, r.d, r.err);
    return r;
  }
};

// GoogleTest builds a new object for each test, so the search for the bottom face runs again
// before every test body.
class SiblingType4 : public ::testing::Test, public Type4Fixture {};

// Needs s to be at most 80 characters: the subtraction is unsigned, so a longer one would wrap to
// a huge count and the string constructor would throw. "A" gets 79 blanks, and "" gives 80.
std::string padded(const std::string& s) { return s + std::string(kTextLength - s.size(), ' '); }

TEST(SiblingType4Registry, BothServicesAreLive) {
  for (const char* name : {"gt3xir", "t3gxdi1"}) EXPECT_TRUE(provides(name)) << name;
}

// --- gt3xir ------------------------------------------------------------------------------------

TEST_F(SiblingType4, ADatumFamilySatelliteIsReferredToByItsDatumsLabel) {
  const Id owner = testing::addOwner(m, gdt::kind::kSing, {top});
  const Id other = testing::addOwner(m, gdt::kind::kSing, {bottom});
  const Id point = m.create(model::type::kPoint, 1);
  const Id a = testing::addDatum(m, owner, gdt::kBaseDatum, "A");
  // The same owner also gets the datum "DAT12" below, so the expected "A" shows that the target
  // finds its own datum's label and not just any label on that owner.
  const Id target = testing::addDatumTarget(m, owner, 111, 2, point, {});
  const Id long12 = testing::addDatum(m, owner, gdt::kDatumSubtype12, "DAT12");
  const Id unlabelled = testing::addDatum(m, other, gdt::kBaseDatum, "");
  const Id full = testing::addDatum(m, other, gdt::kDatumSubtype13, "ABCDEFGH");
  struct Case {
    const char* what;
    Id satellite;
    std::string label;
  } const cases[] = {
      {"a labelled datum", a, "A"},
      {"a datum target: its datum's label", target, "A"},
      {"a datum of subtype 12", long12, "DAT12"},
      {"a datum without a label", unlabelled, ""},
      {"a label of the whole 8 characters", full, "ABCDEFGH"},
  };
  // Taken after all elements are made, so a difference at the end can only come from the service
  // calls. The reference text must be read without changing the model or the ledger.
  const testing::ModelSnapshot before = testing::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Reference r = referenceOf(c.satellite);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.length, static_cast<std::int32_t>(c.label.size())) << c.what;
    // Compares all 80 characters, so the blanks after the label count as part of the answer.
    EXPECT_EQ(r.text, padded(c.label)) << c.what;
  }
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
}

TEST_F(SiblingType4, TheReferenceTextRefusesWhatIsNoDatumFamilySatellite) {
  const Id owner = testing::addOwner(m, gdt::kind::kSing, {top});
  const Id datum = testing::addDatum(m, owner, gdt::kBaseDatum, "A");
  const Id type4 = testing::addType4(m, owner, 0, 1, {0, 0, 0}, {0.1});
  const Id type2 = testing::addType2(m, owner, 0, 1, {}, {0.2});
  // Carries the same number as a real base datum but another application's name, so a check of the
  // number alone would wrongly accept it.
  const Id foreign = testing::addForeignBlock(m, owner, "OTHER.APP", gdt::kBaseDatum);
  // Gets an owner of its own on the bottom face, so erasing it leaves the datum "A" of the first
  // owner alone.
  const Id gone =
      testing::addDatum(m, testing::addOwner(m, gdt::kind::kSing, {bottom}), gdt::kBaseDatum, "B");
  ASSERT_TRUE(m.erase(gone));
  struct Case {
    const char* what;
    Id satellite;
    std::int32_t textLength, code;
  } const cases[] = {
      {"element 0", 0, kTextLength, code::kNoElement},
      {"an id never made", 987654, kTextLength, code::kNoElement},
      {"an erased satellite", gone, kTextLength, code::kNoElement},
      {"a face", top, kTextLength, code::kBadArgument},
      {"the owner", owner, kTextLength, code::kBadArgument},
      {"a type-4 satellite", type4, kTextLength, code::kBadArgument},
      {"a type-2 satellite", type2, kTextLength, code::kBadArgument},
      {"another application's block in the datum range", foreign, kTextLength, code::kBadArgument},
      {"a text of 79 characters", datum, kTextLength - 1, code::kBadArgument},
      {"a text of 8 characters", datum, 8, code::kBadArgument},
  };
  const testing::ModelSnapshot before = testing::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Reference r = referenceOf(c.satellite, c.textLength);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
    // A refused call must still set the length to 0; the -1 from referenceOf would show that it
    // had returned too early.
    EXPECT_EQ(r.length, 0) << c.what;
  }
  std::int32_t length = -1, e = 0;
  EXPECT_EQ(gt3xir(mh, datum, length, {nullptr, kTextLength}, e), 1);
  EXPECT_EQ(e, code::kBadArgument);
  std::string buffer(kTextLength, '#');
  EXPECT_EQ(gt3xir(kNoModel, datum, length, {buffer.data(), kTextLength}, e), 1);
  EXPECT_EQ(e, code::kBadModel);
  // Even with no model to read, the text comes back blank, so a caller never finds its old
  // characters there after this refusal.
  EXPECT_EQ(buffer, padded(""));
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
}

TEST_F(SiblingType4, AStoredDatumTooLargeForTheReaderIsRefusedAsTheReaderRefusesIt) {
  const Id owner = testing::addOwner(m, gdt::kind::kSing, {top});
  const Id datum = testing::addSatellite(m, owner, gdt::kBaseDatum);
  // Stores the data by owner and number instead of through addDatum, which lets the test give the
  // record four numbers beside its label.
  testing::writeStored(m, owner, gdt::kBaseDatum, {}, {1, 2, 3, 4}, {"A"});
  const Reference r = referenceOf(datum);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, code::kRecordTooLarge);
  EXPECT_EQ(r.length, 0);
  // The stored label "A" must not appear in the text once the record is refused.
  EXPECT_EQ(r.text, padded(""));
}

// --- t3gxdi1 -----------------------------------------------------------------------------------

TEST_F(SiblingType4, ThePlaneDistanceIsSignedByTheReferencePlanesNormal) {
  const double t1 = m.tolerances[0];
  const Id p = plane({0, 0, 10}, {0, 0, 1});
  const Id tilted = plane({5, 5, 10}, {0, 0, 3});  // the same plane, a normal of length 3
  // d is the offset from P's point to L's point, measured along P's unit normal. For the tilted
  // plane, (0,0,16) minus (5,5,10) dotted with (0,0,3) is 18, and dividing by the length 3 gives
  // 6. L's own normal plays no part, so the opposite and the slanted one change nothing. Both face
  // pairs give -40 because each outward normal points away from the other face. An offset equal to
  // the first tolerance still counts as 0.
  struct Case {
    const char* what;
    Id p, l;
    double d;
  } const cases[] = {
      {"above, on the normal's side", p, plane({7, -2, 15}, {0, 0, 1}), 5.0},
      {"below", p, plane({0, 0, 7}, {0, 0, 1}), -3.0},
      {"above with the opposite normal", p, plane({0, 0, 12}, {0, 0, -1}), 2.0},
      {"on P within the first tolerance, below", p, plane({1, 1, 10 - t1 / 2}, {0, 0, 1}), 0.0},
      {"on P within the first tolerance, above", p, plane({1, 1, 10 + t1}, {0, 0, 1}), 0.0},
      {"just beyond the first tolerance", p, plane({0, 0, 10 - 2 * t1}, {0, 0, 1}), -2 * t1},
      {"P itself", p, p, 0.0},
      {"a normal that is no unit one", tilted, plane({0, 0, 16}, {0, 0, 1}), 6.0},
      {"a plane that is not parallel: its point decides", p, plane({0, 0, 14}, {1, 0, 1}), 4.0},
      {"the bottom face from the top face", top, bottom, -40.0},
      {"the top face from the bottom face", bottom, top, -40.0},
      {"a plane element from a face", top, plane({0, 0, 45}, {0, 0, 1}), 5.0},
  };
  // The cases create their planes while the array is being initialised, so the snapshot has to
  // follow it, or those planes would show up as differences.
  const testing::ModelSnapshot before = testing::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Distance r = distanceOf(c.p, c.l);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_NEAR(r.d, c.d, 1e-9) << c.what;
    EXPECT_EQ(r.word1, c.l) << c.what;
    EXPECT_EQ(r.word2, 0) << c.what;
  }
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
}

TEST_F(SiblingType4, TheFirstToleranceGivenDecidesWhatLiesOnThePlane) {
  const Id p = plane({0, 0, 0}, {0, 0, 1});
  const Id l = plane({0, 0, 0.05}, {0, 0, 1});
  std::int32_t word1 = l, word2 = 0, e = 0;
  double d = -1;
  // The planes lie 0.05 apart. With 0.1 first the distance becomes 0; with 0.01 first it stays
  // 0.05, although the four later values of 1 would each have covered it.
  const double wide[5] = {0.1, 0, 0, 0, 0}, narrow[5] = {0.01, 1, 1, 1, 1};
  ASSERT_EQ(t3gxdi1(mh, 2, p, word1, wide, word2, d, e), 0);
  // Compared exactly: within the tolerance the result is set to zero, not merely small.
  EXPECT_EQ(d, 0.0);
  ASSERT_EQ(t3gxdi1(mh, 2, p, word1, narrow, word2, d, e), 0);
  EXPECT_NEAR(d, 0.05, 1e-12);
}

TEST_F(SiblingType4, AFixturesDistanceIsGivenForItsPairOnly) {
  const Id p = plane({0, 0, 0}, {0, 0, 1});
  const Id l = plane({0, 0, 3}, {0, 0, 1});
  const Id point = m.create(model::type::kPoint, 1);  // no plane: only a given distance serves
  const testing::ModelSnapshot bare = testing::snapshot(m);
  // The geometry would give +3, so reading back -7.5 proves that the given distance was used and
  // not a computed one.
  ASSERT_TRUE(testing::setPlaneDistance(m, p, l, -7.5));
  ASSERT_TRUE(testing::setPlaneDistance(m, p, point, 2.0));
  // Given distances show up in a snapshot, so the unchanged-model checks in these tests would
  // notice one being added.
  EXPECT_NE(testing::firstDifference(bare, testing::snapshot(m)), "");
  EXPECT_NEAR(distanceOf(p, l).d, -7.5, 0);
  EXPECT_NEAR(distanceOf(p, point).d, 2.0, 0);
  // P now lies 3 below the reference plane, hence -3. A lookup that ignored the order of the pair
  // would have returned -7.5.
  const Distance reversed = distanceOf(l, p);  // keyed (P, L): the other way is computed
  ASSERT_EQ(reversed.status, 0);
  EXPECT_NEAR(reversed.d, -3.0, 1e-12);
  // A given distance still needs both elements live and the call well formed.
  EXPECT_EQ(distanceOf(p, l, 1).err, code::kBadArgument);
  EXPECT_EQ(distanceOf(p, l, 2, false).err, code::kBadArgument);
  // The same pair answered 2.0 just above, so the refusal that follows comes from the erasure
  // alone.
  ASSERT_TRUE(m.erase(point));
  EXPECT_EQ(distanceOf(p, point).err, code::kNoElement);

  const Id gone = m.create(model::type::kPoint, 1);
  ASSERT_TRUE(m.erase(gone));
  const testing::ModelSnapshot before = testing::snapshot(m);
  // A distance can be given only between live elements. Each refused call returns false and must
  // leave nothing stored, which the snapshot confirms.
  EXPECT_FALSE(testing::setPlaneDistance(m, gone, l, 1.0));
  EXPECT_FALSE(testing::setPlaneDistance(m, p, gone, 1.0));
  EXPECT_FALSE(testing::setPlaneDistance(m, 0, l, 1.0));
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
}

TEST_F(SiblingType4, ThePlaneDistanceRefusesWhatIsNoPairOfPlanes) {
  const Id p = plane({0, 0, 0}, {0, 0, 1});
  const Id l = plane({0, 0, 1}, {0, 0, 1});
  // A zero normal has no direction to measure along. It gets its own code, kZeroVector, to tell it
  // from an element that is no plane at all.
  const Id flat = plane({0, 0, 0}, {0, 0, 0});
  const Id point = m.create(model::type::kPoint, 1);
  const Id sing = association({top});  // answers for its face
  const Id gone = erasedElement();
  // Each case has a single fault and is otherwise valid, so the code it expects can be put down to
  // that fault.
  struct Case {
    const char* what;
    Id p, l;
    std::int32_t mode;
    bool withTolerances;
    std::int32_t code;
  } const cases[] = {
      {"P element 0", 0, l, 2, true, code::kNoElement},
      {"L element 0", p, 0, 2, true, code::kNoElement},
      {"P erased", gone, l, 2, true, code::kNoElement},
      {"L erased", p, gone, 2, true, code::kNoElement},
      {"mode 1", p, l, 1, true, code::kBadArgument},
      {"mode 0", p, l, 0, true, code::kBadArgument},
      {"no tolerances", p, l, 2, false, code::kBadArgument},
      {"L a point", p, point, 2, true, code::kBadArgument},
      {"L a cylinder", p, cylinder, 2, true, code::kBadArgument},
      {"P a cylinder", cylinder, l, 2, true, code::kBadArgument},
      {"P without a normal", flat, l, 2, true, code::kZeroVector},
  };
  const testing::ModelSnapshot before = testing::snapshot(m);
  const auto ledger = host.ledger();
  for (const Case& c : cases) {
    const Distance r = distanceOf(c.p, c.l, c.mode, c.withTolerances);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.code) << c.what;
    // A refusal sets the distance to 0, which is also the answer for a plane lying on P. Callers
    // must therefore test the status before they use the distance.
    EXPECT_EQ(r.d, 0.0) << c.what;
    EXPECT_EQ(r.word2, 0) << c.what;
  }
  // The counterpart to the refusals: an association over the top face is accepted as L and
  // measured at that face, 40 above P at z = 0.
  const Distance fromSing = distanceOf(p, sing);
  ASSERT_EQ(fromSing.status, 0) << fromSing.err;
  EXPECT_NEAR(fromSing.d, 40.0, 1e-9);
  std::int32_t word1 = l, word2 = 0, e = 0;
  double d = 0;
  EXPECT_EQ(t3gxdi1(kNoModel, 2, p, word1, m.tolerances.data(), word2, d, e), 1);
  EXPECT_EQ(e, code::kBadModel);
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");
  EXPECT_EQ(host.ledger(), ledger);
}

}  // namespace
}  // namespace minihost::svc
