// Calls the host's point, change-flag and LinkArray services directly: what they make or change,
// and that a refused call changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;

// The type given to every LinkArray owner in these tests. Members are made with the fixture's
// defaults.
constexpr std::int32_t kTypeTolerancing = 130;

// Builds owners with members and reads their arrays back through the services, so a test can set
// what a caller sees beside what the model holds. The helpers use EXPECT and not ASSERT, because
// they return values: a failing call is reported and the test goes on.
class PointsAndLinkArrays : public ::testing::Test, public HostFixture {
 protected:
  // An owner with members attached in the order given.
  Id ownerOf(const std::vector<Id>& members) {
    const Id owner = element(kTypeTolerancing);
    // The option is blank padded to eight characters. Attaching a member a second time also
    // returns 0 but adds no entry, so ownerOf({b, a, b}) gives an array of two.
    for (Id e : members) EXPECT_EQ(gmalng(kModel, owner, e, "NOERASE ", 0, err), 0);
    return owner;
  }
  // The whole walk of an owner's LinkArray through gmarng and gmarln, up to `count` entries.
  std::vector<Id> walk(Id owner, std::int32_t count) {
    std::vector<Id> out;
    std::int32_t array = 0;
    EXPECT_EQ(gmarng(kModel, owner, array, err), 0);
    // Entries are numbered from 1, so the loop includes `count`. A count beyond the array makes
    // gmarln fail and is reported with the entry number.
    for (std::int32_t k = 1; k <= count; ++k) {
      Id e = 0;
      EXPECT_EQ(gmarln(kModel, array, k, e, err), 0) << "entry " << k;
      out.push_back(e);
    }
    return out;
  }
  std::int32_t countFor(Id owner, Id member, std::string* option = nullptr) {
    // The -1 and the "#" are values no correct answer has, so an output that the service leaves
    // alone shows up in the checks.
    std::int32_t count = -1;
    gdt::FixedText<254> text("#");
    EXPECT_EQ(gmatlg(kModel, owner, member, count, text, err), 0);
    if (option) *option = std::string(text.trimmed());
    // The option takes at most the first eight of 254 characters, and the 246 left must be blank:
    // the service pads the whole buffer of its caller.
    EXPECT_EQ(text.view().substr(8), std::string(246, ' '));
    return count;
  }
};

TEST(PointAndLinkArrayRegistry, EveryServiceIsLive) {
  for (const char* name :
       {"giwpt", "giucnv", "numflg", "gmalng", "gmatlg", "gmarng", "gmarln", "gmasub", "gmaunl"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- Points -------------------------------------------------------------------------------------

TEST_F(PointsAndLinkArrays, GiwptMakesAPointOnTheKernel) {
  const geometry::Result<geometry::SolidHandle> box =
      host.geometry().makeBox({0, 0, 0}, 10, 10, 10);
  ASSERT_TRUE(box.ok());
  const geometry::Result<geometry::SolidElements> solid =
      host.geometry().addToModel(m, 0, box.value);
  ASSERT_TRUE(solid.ok());

  // x and y lie within the box's 0 to 10 and z is 3 below its face at z = 0, so the nearest
  // distance is 3.
  const double xyz[3] = {5.0, 5.0, -3.0};
  Id point = -1;
  ASSERT_EQ(giwpt(kModel, xyz, point, err), 0);
  // The pointer is checked with ASSERT because the lines below read through it.
  const model::Element* p = m.find(point);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type, 1);
  EXPECT_EQ(p->subtype, 1);
  EXPECT_FALSE(p->temporary());
  EXPECT_EQ(p->set(), 0);
  EXPECT_EQ(p->geometry(), (std::vector<double>{5.0, 5.0, -3.0}));
  // Measuring by the point's identifier shows that the kernel knows the point as geometry, and not
  // just that the model holds an element with the right numbers.
  const geometry::Result<double> d = host.geometry().distance(point, solid.value.solid);
  ASSERT_TRUE(d.ok());
  EXPECT_NEAR(d.value, 3.0, 1e-9);

  // Asked for temporary, the next one is; the one after is not.
  ASSERT_EQ(gictem(err), 0);
  Id temporary = 0, after = 0;
  ASSERT_EQ(giwpt(kModel, xyz, temporary, err), 0);
  ASSERT_EQ(giwpt(kModel, xyz, after, err), 0);
  EXPECT_TRUE(m.find(temporary)->temporary());
  EXPECT_FALSE(m.find(after)->temporary());
  // Three points have been made and one is counted: gictem was used up by the first point after
  // it.
  EXPECT_EQ(host.ledger().temporaries, 1);
  // Erased, the kernel forgets it.
  m.erase(point);
  // The erase went through the model and not through a service, and the kernel must hear of it all
  // the same.
  EXPECT_FALSE(host.geometry().knows(point));
}

TEST_F(PointsAndLinkArrays, GiwptRefusesBadCoordinatesAndMakesNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinite[3] = {0, inf, 0}, notANumber[3] = {nan, 0, 0}, fine[3] = {1, 2, 3};
  // Each case has one thing wrong. The unknown model comes with good coordinates, so the code can
  // only be about the model.
  const struct {
    const char* what;
    std::int32_t model;
    const double* xyz;
    std::int32_t code;
  } cases[] = {{"no coordinates", kModel, nullptr, code::kBadArgument},
               {"an infinite one", kModel, infinite, code::kBadArgument},
               {"not a number", kModel, notANumber, code::kBadArgument},
               {"an unknown model", kNoModel, fine, code::kBadModel}};
  for (const auto& c : cases) {
    const testing::ModelSnapshot before = testing::snapshot(m);
    // Starts at -1, so the 0 expected below must have been written by the refused call.
    Id point = -1;
    std::int32_t e = 0;
    EXPECT_EQ(giwpt(c.model, c.xyz, point, e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_EQ(point, 0) << c.what;
    EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "") << c.what;
  }
}

// --- Change flags -----------------------------------------------------------------------------

TEST_F(PointsAndLinkArrays, NumflgFlagsTheElementBehindItsInternalReference) {
  const Id a = element(), b = element();
  std::int32_t ra = 0, rb = 0;
  ASSERT_EQ(giucnv(a, ra, 0, 0, 0, err), 0);
  // The three words after the output are 7, 8 and 9 here and 0 above; the call succeeds with
  // either.
  ASSERT_EQ(giucnv(b, rb, 7, 8, 9, err), 0);
  // The reference must differ from the identifier, since the second half of the test passes an
  // identifier where a reference belongs.
  EXPECT_NE(ra, a);
  EXPECT_NE(ra, rb);
  numflg(ra, 0);
  numflg(ra, 2);
  // Two calls with the same reference add up on a, in the order given, and leave b without flags.
  EXPECT_EQ(m.changeFlags(a), (std::vector<std::int32_t>{0, 2}));
  EXPECT_TRUE(m.changeFlags(b).empty());

  // An element identifier is no internal reference: it flags nothing, not even that element.
  const testing::ModelSnapshot before = testing::snapshot(m);
  // b is a live element, and 0 and the smallest integer are the edges. numflg has no status or
  // error word, so comparing snapshots is the way to see that nothing happened.
  for (std::int32_t notAReference : {b, 0, std::numeric_limits<std::int32_t>::min()})
    numflg(notAReference, 0);
  EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "");

  // A reference outlives its element but names nothing then; the flags went with the element.
  m.erase(a);
  EXPECT_TRUE(m.changeFlags(a).empty());
  // Taken again after the erase, which itself changed the model; the earlier snapshot would differ
  // for that reason alone.
  const testing::ModelSnapshot afterErase = testing::snapshot(m);
  numflg(ra, 0);
  EXPECT_EQ(testing::firstDifference(afterErase, testing::snapshot(m)), "");
}

TEST_F(PointsAndLinkArrays, GiucnvRefusesAMissingElement) {
  // Zero, an identifier that no element has and one that was erased must all give the same code
  // and set the output to 0.
  for (const Id e : {Id{0}, Id{4711}, erasedElement()}) {
    std::int32_t internal = -1, code = 0;
    EXPECT_EQ(giucnv(e, internal, 0, 0, 0, code), 1) << e;
    EXPECT_EQ(code, code::kNoElement) << e;
    EXPECT_EQ(internal, 0) << e;
  }
}

// --- The LinkArray ----------------------------------------------------------------------------

TEST_F(PointsAndLinkArrays, GmatlgCountsTheArrayOfAMemberAndGivesItsOption) {
  const Id a = element(), b = element(), stranger = element();
  // b is attached twice but keeps its first place, so the array is {b, a} with two entries.
  const Id owner = ownerOf({b, a, b});
  std::string option;
  // The count is the size of the whole array and not how often the member occurs in it: a gives 2,
  // and so does b.
  EXPECT_EQ(countFor(owner, a, &option), 2);
  EXPECT_EQ(option, "NOERASE");
  EXPECT_EQ(countFor(owner, b), 2);
  // A live element that is not in the array is no error: the call succeeds with count 0 and a
  // blank option.
  EXPECT_EQ(countFor(owner, stranger, &option), 0);
  EXPECT_EQ(option, "");
  EXPECT_EQ(countFor(element(kTypeTolerancing), a), 0);  // an owner without entries
  EXPECT_EQ(walk(owner, 2), (std::vector<Id>{b, a}));    // in the order attached
}

TEST_F(PointsAndLinkArrays, EntriesAreReplacedAndRemovedInPlace) {
  const Id a = element(), b = element(), c = element(), d = element();
  const struct {
    const char* what;
    // The owner is a parameter because each case changes its array and so gets a fresh {a, b, c}.
    // Entry numbers in the calls start at 1.
    std::function<int(Id owner)> call;
    std::vector<Id> after;
  } cases[] = {
      {"the middle one replaced", [&](Id o) { return gmasub(kModel, o, 2, d, err); }, {a, d, c}},
      {"replaced by itself", [&](Id o) { return gmasub(kModel, o, 2, b, err); }, {a, b, c}},
      // c is a member already: it keeps its place and the entry of a goes.
      {"replaced by a member: the entry goes",
       [&](Id o) { return gmasub(kModel, o, 1, c, err); },
       {b, c}},
      {"the first removed", [&](Id o) { return gmaunl(kModel, o, 1, err); }, {b, c}},
      {"the last removed", [&](Id o) { return gmaunl(kModel, o, 3, err); }, {a, b}},
  };
  for (const auto& k : cases) {
    const Id owner = ownerOf({a, b, c});
    ASSERT_EQ(k.call(owner), 0) << k.what;
    // The result is checked in the model and then through the services, so the two views have to
    // agree.
    EXPECT_EQ(m.attachedMembers(owner), k.after) << k.what;
    const auto size = static_cast<std::int32_t>(k.after.size());
    EXPECT_EQ(walk(owner, size), k.after) << k.what;
    // All four elements are asked for, also the ones that left. After {a, d, c}, b gives 0 and the
    // others give 3.
    for (Id e : {a, b, c, d}) {
      const bool in = std::find(k.after.begin(), k.after.end(), e) != k.after.end();
      EXPECT_EQ(countFor(owner, e), in ? size : 0) << k.what << ", member " << e;
    }
  }
}

TEST_F(PointsAndLinkArrays, ErasingAMemberOrTheOwnerKeepsTheArraysRight) {
  const Id a = element(), b = element(), c = element();
  const Id first = ownerOf({a, b, c}), second = ownerOf({b});
  // b is in both arrays, so one erase must shorten both: the first from three entries to two, the
  // second from one to none.
  m.erase(b);
  EXPECT_EQ(m.attachedMembers(first), (std::vector<Id>{a, c}));
  EXPECT_EQ(walk(first, 2), (std::vector<Id>{a, c}));
  EXPECT_TRUE(m.attachedMembers(second).empty());
  m.erase(first);
  EXPECT_NE(m.find(a), nullptr);  // "NOERASE ": the members stay
  // The second owner is live with an empty array, so asking it about a succeeds with 0 and is not
  // refused.
  EXPECT_EQ(countFor(second, a), 0);
  // A new owner of the same members starts empty.
  EXPECT_EQ(countFor(ownerOf({c}), c), 1);
}

TEST_F(PointsAndLinkArrays, ARefusedCallChangesNothing) {
  const Id a = element(), b = element();
  const Id owner = ownerOf({a, b});
  const Id gone = erasedElement();
  const Id empty = element(kTypeTolerancing);
  gdt::FixedText<254> option;
  // Shared by the lambdas below, which capture it by reference; it is set again before each case.
  std::int32_t out = 0;
  // The gmarln cases for an entry out of range pass the owner itself as the array. They expect
  // kOutOfRange and not kNoElement, so the owner must be accepted in that place and the entry
  // number be what is refused.
  const struct {
    const char* what;
    std::function<int(std::int32_t& e)> call;
    std::int32_t code;
  } cases[] = {
      {"gmatlg owner 0", [&](std::int32_t& e) { return gmatlg(kModel, 0, a, out, option, e); },
       code::kNoElement},
      {"gmatlg erased member",
       [&](std::int32_t& e) { return gmatlg(kModel, owner, gone, out, option, e); },
       code::kNoElement},
      {"gmatlg unknown model",
       [&](std::int32_t& e) { return gmatlg(kNoModel, owner, a, out, option, e); },
       code::kBadModel},
      {"gmarng unknown owner", [&](std::int32_t& e) { return gmarng(kModel, 4711, out, e); },
       code::kNoElement},
      {"gmarln entry 0", [&](std::int32_t& e) { return gmarln(kModel, owner, 0, out, e); },
       code::kOutOfRange},
      {"gmarln past the last", [&](std::int32_t& e) { return gmarln(kModel, owner, 3, out, e); },
       code::kOutOfRange},
      {"gmarln erased array", [&](std::int32_t& e) { return gmarln(kModel, gone, 1, out, e); },
       code::kNoElement},
      {"gmasub past the last", [&](std::int32_t& e) { return gmasub(kModel, owner, 3, a, e); },
       code::kOutOfRange},
      {"gmasub erased member", [&](std::int32_t& e) { return gmasub(kModel, owner, 1, gone, e); },
       code::kNoElement},
      {"gmasub member 0", [&](std::int32_t& e) { return gmasub(kModel, owner, 1, 0, e); },
       code::kNoElement},
      {"gmaunl entry -1", [&](std::int32_t& e) { return gmaunl(kModel, owner, -1, e); },
       code::kOutOfRange},
      {"gmaunl an empty array", [&](std::int32_t& e) { return gmaunl(kModel, empty, 1, e); },
       code::kOutOfRange},
      {"gmalng another option",
       [&](std::int32_t& e) { return gmalng(kModel, owner, b, "ERASE   ", 0, e); },
       code::kBadArgument},
  };
  for (const auto& c : cases) {
    // Taken for each case, so a change is reported under the call that made it.
    const testing::ModelSnapshot before = testing::snapshot(m);
    out = -1;
    std::int32_t e = 0;
    EXPECT_EQ(c.call(e), 1) << c.what;
    EXPECT_EQ(e, c.code) << c.what;
    EXPECT_LE(out, 0) << c.what;  // an output is 0 or left as it was
    EXPECT_EQ(testing::firstDifference(before, testing::snapshot(m)), "") << c.what;
  }
  // Checks the array itself once more, after every refused call has run against this same owner.
  EXPECT_EQ(m.attachedMembers(owner), (std::vector<Id>{a, b}));
}

}  // namespace
}  // namespace minihost::svc
