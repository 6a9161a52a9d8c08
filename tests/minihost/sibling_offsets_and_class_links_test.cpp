// Calls the sibling's leader-offset, record-of-element and class-link services directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/snapshot.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;

// A filler that no expected result contains, so any slot the service writes, even with a 0, can be
// told from an untouched one.
constexpr std::int32_t kSentinel = -777;
constexpr std::int32_t kClass = -1201;  // the links from an owner to its annotations of 1201

// Tests of t3grcs2 go through slots(), which adds a guard place to both arrays and checks it on
// every call, refused calls included.
class SiblingOffsetsAndLinks : public ::testing::Test, public HostFixture {
 protected:
  // t3grcs2 into sentinel-filled arrays one place larger than the capacity.
  struct Slots {
    // The service's status and error with both arrays, already cut back to the requested capacity.
    int status = 0;
    std::int32_t err = 0;
    std::vector<std::int32_t> targets, links;
  };
  // Key and value default to the same class, as the service demands; the refusal test passes
  // different ones.
  Slots slots(Id holder, std::int32_t capacity, std::int32_t key = kClass,
              std::int32_t value = kClass) {
    Slots s;
    // A negative capacity counts as 0 here, so even -1 gets one guard place and a valid pointer,
    // while the service still receives the original -1.
    std::vector<std::int32_t> targets(static_cast<std::size_t>(std::max(capacity, 0)) + 1,
                                      kSentinel);
    std::vector<std::int32_t> links(targets.size(), kSentinel);
    s.status = t3grcs2(kModel, holder, key, value, capacity, targets.data(), links.data(), s.err);
    EXPECT_EQ(targets.back(), kSentinel) << "written past the capacity";
    EXPECT_EQ(links.back(), kSentinel) << "written past the capacity";
    // The guard is removed once checked, so callers compare exactly capacity entries: 10 for a
    // capacity of 10, none for 0 or -1.
    targets.pop_back();
    links.pop_back();
    s.targets = targets;
    s.links = links;
    return s;
  }
};

// Looks the services up by name without building the fixture; a failure names the one that is
// absent.
TEST(SiblingOffsetsAndLinksRegistry, EveryServiceIsLive) {
  for (const char* name : {"t3gqvel", "t3grdfe", "t3gxseg", "t3grcs2"})
    EXPECT_TRUE(provides(name)) << name;
}

// --- Leader offset ----------------------------------------------------------------------------

TEST_F(SiblingOffsetsAndLinks, TheLeaderOffsetIsWhatAFixtureSet) {
  // The plain element never gets a flag and must read as 0 with a success status, so having no
  // flag is not an error.
  const Id plain = element(), flagged = element();
  ASSERT_TRUE(m.setLeaderOffsetFlag(flagged, 1));
  std::int32_t flag = -1;
  ASSERT_EQ(t3gqvel(kModel, plain, flag, err), 0);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(t3gqvel(kModel, flagged, flag, err), 0);
  EXPECT_EQ(flag, 1);
  double value = -1.0;
  // The offset value belongs to the model as a whole, so no element is passed. It is 0.0 until
  // set, and 2.5 has an exact binary form, so plain equality is enough.
  ASSERT_EQ(t3grdfe(kModel, value, err), 0);
  EXPECT_EQ(value, 0.0);
  m.leaderOffset = 2.5;
  ASSERT_EQ(t3grdfe(kModel, value, err), 0);
  EXPECT_EQ(value, 2.5);
  // The flag goes with its element.
  m.erase(flagged);
  // Reading the flag of an erased element gives 0, but setting it is refused, so a dead id cannot
  // gain one.
  EXPECT_EQ(m.leaderOffsetFlag(flagged), 0);
  EXPECT_FALSE(m.setLeaderOffsetFlag(flagged, 1));
}

TEST_F(SiblingOffsetsAndLinks, TheLeaderOffsetRefusesAMissingElementOrModel) {
  // Three ways to be missing: the null id, an id the model has not given out, and one whose
  // element was erased. The flag starts at -1 to show that a refusal clears it to 0.
  for (const Id e : {Id{0}, Id{4711}, erasedElement()}) {
    std::int32_t flag = -1, code = 0;
    EXPECT_EQ(t3gqvel(kModel, e, flag, code), 1) << e;
    EXPECT_EQ(code, code::kNoElement) << e;
    EXPECT_EQ(flag, 0) << e;
  }
  double value = -1.0;
  std::int32_t code = 0;
  EXPECT_EQ(t3grdfe(kNoModel, value, code), 1);
  EXPECT_EQ(code, code::kBadModel);
  EXPECT_EQ(value, 0.0);
}

// --- The record of a geometric element --------------------------------------------------------

TEST_F(SiblingOffsetsAndLinks, T3gxsegGivesTheFirstRecordWhosePointedSetHoldsTheElement) {
  const Id plane = element(4), other = element(4), alone = element(4);
  // An annotation pointing at the plane is no tolerancing record.
  const Id annotation = m.create(gdt::type::kAnnotation, 1);
  ASSERT_TRUE(m.setPointedSet(annotation, {plane}));
  // Three records in order of creation: the first holds both elements, the next only the plane,
  // the last only the other. The order matters, since the earliest match is the one expected.
  const Id first = association({other, plane});
  association({plane});
  const Id second = association({other});
  const struct {
    Id element;
    Id record;
  } cases[] = {{plane, first}, {other, first}, {alone, 0}, {first, 0}};
  // The plane is also in the later record, yet the first one wins. An element in no record gives 0
  // with a success status, and so does a record itself, because only elements in a pointed set are
  // matched.
  for (const auto& c : cases) {
    std::int32_t record = -1;
    ASSERT_EQ(t3gxseg(kModel, c.element, record, err), 0) << c.element;
    EXPECT_EQ(record, c.record) << c.element;
  }
  // With the first record gone, the next one counts.
  m.erase(first);
  // The search now has to pass over the middle record, which holds only the plane, and reach the
  // last one.
  std::int32_t record = -1;
  ASSERT_EQ(t3gxseg(kModel, other, record, err), 0);
  EXPECT_EQ(record, second);
  for (const Id e : {Id{0}, erasedElement()}) {
    std::int32_t code = 0;
    record = -1;
    EXPECT_EQ(t3gxseg(kModel, e, record, code), 1) << e;
    EXPECT_EQ(code, code::kNoElement) << e;
    EXPECT_EQ(record, 0) << e;
  }
}

// --- Links of a class -------------------------------------------------------------------------

TEST_F(SiblingOffsetsAndLinks, T3grcs2GivesTheFirstLinksOfTheClassThenZeros) {
  const Id holder = association({});
  std::vector<Id> annotations;
  std::vector<model::LinkId> links;
  // Twelve links exceed the capacity of 10 used below, so the result has to be cut off. The links
  // of class 1201 between them must not take up any slot.
  for (int i = 0; i < 12; ++i) {
    annotations.push_back(element(gdt::type::kAnnotation));
    links.push_back(m.link(holder, kClass, annotations.back()));
    m.link(holder, -kClass, annotations.back());  // another class between them
  }
  // The second link keeps its place and its link id while its target reads 0. A zero target alone
  // therefore does not mark the end of the links; a zero link id does.
  m.erase(annotations[1]);  // its link stays, with target 0
  std::vector<std::int32_t> targets(annotations.begin(), annotations.end());
  targets[1] = 0;

  const auto prefix = [](const std::vector<std::int32_t>& v, std::size_t n) {
    std::vector<std::int32_t> out(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
  };
  Slots s = slots(holder, 10);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.targets, prefix(targets, 10));
  EXPECT_EQ(s.links, prefix(std::vector<std::int32_t>(links.begin(), links.end()), 10));

  // Moved to another class, the first ten are not given again: the rest come, then zeros.
  for (std::size_t i = 0; i < 10; ++i) ASSERT_TRUE(m.setLinkClass(links[i], -1211));
  s = slots(holder, 10);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.targets,
            (std::vector<std::int32_t>{targets[10], targets[11], 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.links, (std::vector<std::int32_t>{links[10], links[11], 0, 0, 0, 0, 0, 0, 0, 0}));

  // An element without links of the class: zeros.
  s = slots(element(), 3);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.targets, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(s.links, (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(SiblingOffsetsAndLinks, T3grcs2RefusesBadArgumentsAndWritesNothing) {
  const Id holder = association({});
  // The holder has a link to report, so a service that wrote before checking its arguments would
  // change a sentinel.
  m.link(holder, kClass, element());
  const struct {
    const char* what;
    Id holder;
    std::int32_t key, value, capacity, code;
  } cases[] = {
      {"key and value differ", holder, kClass, kClass - 10, 10, code::kBadArgument},
      {"capacity 0", holder, kClass, kClass, 0, code::kBadArgument},
      {"capacity -1", holder, kClass, kClass, -1, code::kBadArgument},
      {"capacity beyond the sibling's", holder, kClass, kClass, 1001, code::kBadArgument},
      {"holder 0", 0, kClass, kClass, 10, code::kNoElement},
      {"an erased holder", erasedElement(), kClass, kClass, 10, code::kNoElement},
  };
  // For capacities 0 and -1 the returned arrays are empty and the loops check nothing; there the
  // guard check in slots() shows that nothing was written.
  for (const auto& c : cases) {
    const Slots s = slots(c.holder, c.capacity, c.key, c.value);
    EXPECT_EQ(s.status, 1) << c.what;
    EXPECT_EQ(s.err, c.code) << c.what;
    for (std::int32_t v : s.targets) EXPECT_EQ(v, kSentinel) << c.what;
    for (std::int32_t v : s.links) EXPECT_EQ(v, kSentinel) << c.what;
  }
  std::int32_t code = 0;
  // Every other argument is valid, so the null arrays alone cause the refusal.
  EXPECT_EQ(t3grcs2(kModel, holder, kClass, kClass, 10, nullptr, nullptr, code), 1);
  EXPECT_EQ(code, code::kBadArgument);
}

}  // namespace
}  // namespace minihost::svc
