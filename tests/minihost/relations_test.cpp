// The numbered relations through the services that hold them: one number space for marks and
// records, renumbering by link state, class reads.
#include <gtest/gtest.h>

#include <string_view>

#include "gdt/calling.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost {
namespace {

using model::Id;
using namespace svc;
namespace fx = testing;

class NumberedRelations : public ::testing::Test, public HostFixture {
 protected:
  // Only the defined word is used; the other four outputs are there because the call needs them.
  bool recordDefined(Id e, std::int32_t n) {
    std::int32_t defined = -1, a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(gmdrdl(kModel, e, n, defined, a, b, c, d, err), 0);
    return defined != 0;
  }
  bool markSet(Id e, std::int32_t n) {
    std::int32_t flag = -1;
    EXPECT_EQ(t3grmk(kModel, e, n, flag, err), 0);
    return flag != 0;
  }
};

TEST_F(NumberedRelations, AMarkAndARecordOfOneNumberAreOneFlag) {
  const Id owner = fx::addOwner(m, gdt::kind::kSing, {});
  const Id satellite = fx::addSize(m, owner, 0, 1, {2}, 0.0, 0.1);
  // Setting just the mark is enough for the record read to find its number defined.
  ASSERT_EQ(t3gwmk(kModel, satellite, gdt::rel::kMarkReusableAt, err), 0);
  EXPECT_TRUE(recordDefined(satellite, gdt::rel::kMarkReusableAt));

  const std::int32_t side = 1;
  const double offsets[2] = {2.5, -1.0};
  // The other direction: a record with one integer and two reals, written without text, must read
  // as a set mark.
  ASSERT_EQ(gmdwri(kModel, owner, gdt::rel::kRecordNameLabel, 1, &side, 0, nullptr, 2, offsets, 0,
                   gdt::TextIn{}, err),
            0);
  EXPECT_TRUE(markSet(owner, gdt::rel::kRecordNameLabel));
  // Setting the mark again keeps the record's values; erasing it removes them.
  ASSERT_EQ(t3gwmk(kModel, owner, gdt::rel::kRecordNameLabel, err), 0);
  EXPECT_EQ(m.record(owner, gdt::rel::kRecordNameLabel)->r8.size(), 2u);
  std::int32_t was = 0;
  // The erase reports the earlier state in was, here 1, and takes the whole record with it.
  ASSERT_EQ(t3gemk(kModel, owner, gdt::rel::kRecordNameLabel, was, err), 0);
  EXPECT_EQ(was, 1);
  EXPECT_FALSE(recordDefined(owner, gdt::rel::kRecordNameLabel));
}

TEST_F(NumberedRelations, RenumberingGivesTheLinksTheirNewClasses) {
  const Id point = m.create(1, 1);
  const Id owner = fx::addOwner(m, gdt::kind::kSing, {});
  fx::addDatumTarget(m, owner, 111, 3, point, {1.0});  // number 1004
  // The main annotation is tied to tolerance 1004 as well, so one tolerance number appears in
  // links of two holders.
  const Id main = fx::addMainAnnotation(m, owner, 1004);
  // Move tolerance 1004 to 1003: -N, +N and N x 1000 take the new number.
  struct Move {
    Id holder;
    std::int32_t from, to;
  };
  // The number takes three forms: negative on the owner, plain on the main annotation, and 1004 x
  // 1000 = 1004000 on the owner again. All three must move, or some links would still refer to
  // 1004.
  for (const Move& mv :
       {Move{owner, -1004, -1003}, Move{main, 1004, 1003}, Move{owner, 1004000, 1003000}}) {
    std::int32_t target = 0, link = 0;
    // The link must be looked up by its old class before the change, since that class no longer
    // finds it afterwards.
    ASSERT_EQ(t3grcsa(kModel, mv.holder, mv.from, 0, 1, &target, &link, err), 0);
    ASSERT_NE(link, 0) << mv.from;
    ASSERT_EQ(t3glmod(kModel, mv.holder, link, gdt::TextIn(gdt::kStateNewClass), mv.to, err), 0);
    std::int32_t cls = 0, t = 0, state = 0;
    // Read by the same link id: the class is new but the target is unchanged, so the link was
    // altered in place.
    ASSERT_EQ(gmlanl(kModel, mv.holder, link, cls, t, state, err), 0);
    EXPECT_EQ(cls, mv.to);
    EXPECT_EQ(t, target);
  }
}

TEST_F(NumberedRelations, AClassReadGivesZeroInEverySlotWithoutALink) {
  const Id holder = m.create(130, 1);
  const Id a = m.create(1, 1);
  m.link(holder, 126, a);
  std::int32_t targets[3] = {-1, -1, -1}, links[3] = {-1, -1, -1};
  // Three slots are asked for and one link exists, so the targets read {a, 0, 0} and the caller
  // needs no separate count.
  ASSERT_EQ(t3grcsa(kModel, holder, 126, 0, 3, targets, links, err), 0);
  EXPECT_EQ(targets[0], a);
  EXPECT_EQ(targets[1], 0);
  EXPECT_EQ(targets[2], 0);
  EXPECT_EQ(links[1], 0);
  // The arrays still hold a and its link from the first read, so zeros here show that old values
  // are overwritten and that finding no link is a success.
  ASSERT_EQ(t3grcsa(kModel, holder, 127, 0, 3, targets, links, err), 0);
  EXPECT_EQ(targets[0], 0);
  EXPECT_EQ(links[0], 0);
}

}  // namespace
}  // namespace minihost
