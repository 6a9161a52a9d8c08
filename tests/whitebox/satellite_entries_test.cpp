// The entry points of the satellite readers that only the module calls.
#include <gtest/gtest.h>

#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/testing/fixtures.hpp"
#include "records/records.hpp"
#include "support/fixture.hpp"
#include "support/walk.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::Id;

// Calls the satellite readers' entry points directly on owners built by the fixtures. gt3rs1 looks
// up one satellite by number and returns it through reference arguments, while the gt3st entries
// are run through walkSatellites, which collects the ids they yield. The last test makes a host
// call fail inside gt3rs1 to see which code and name are reported.
constexpr std::int32_t kModel = minihost::Host::kModel;

class SatelliteEntries : public HostTest {
 protected:
  minihost::model::Model& m() { return host().model(); }

  template <class Fn>
  std::vector<Id> walk(Fn fn, Id element) {
    // The ledger is checked after each walk, so a test that runs several entries learns which of
    // them left something behind.
    const std::vector<Id> out = walkSatellites(fn, element);
    expectBalanced();
    return out;
  }
};

TEST_F(SatelliteEntries, ANumberIsLookedForInItsSlot) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  const Id t1601 = fx::addType4(m(), owner, 0, 1, {0, 555}, {0.1});
  const Id t1621 = fx::addType4(m(), owner, 2, 1, {0, 555}, {0.1});
  const Id target = fx::addDatumTarget(m(), owner, 111, 50, m().create(1, 1), {});  // 1051
  struct Case {
    std::int32_t number;
    Id satellite;
  };
  const Id between = fx::addSatellite(m(), owner, 1055);  // a number below 1602 is taken as it is
  // 1623 finds the satellite numbered 1621, so from 1602 on an exact match is not required.
  // Nothing was added for 1611, and the result is 0 with a successful return.
  for (const Case& c : {Case{1601 + 22, t1621}, Case{1601, t1601}, Case{1055, between},
                        Case{1051, target}, Case{1611, 0}}) {
    // s starts at -1 so that the 0 expected for 1611 has to come from the call.
    Id o = owner, s = -1;
    std::int32_t err = 0;
    ASSERT_EQ(gt3rs1(kModel, o, c.number, s, err), 0);
    EXPECT_EQ(s, c.satellite) << c.number;
    EXPECT_EQ(o, owner);
  }
  // 102: the element is the satellite, and its owner comes back.
  Id o = t1621, s = 0;
  std::int32_t err = 0;
  ASSERT_EQ(gt3rs1(kModel, o, 102, s, err), 0);
  EXPECT_EQ(s, t1621);
  EXPECT_EQ(o, owner);
  expectBalanced();
}

TEST_F(SatelliteEntries, UnfilteredEntriesReturnEverySatellite) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  m().find(owner)->mainMark = 10;
  const Id datum = fx::addDatum(m(), owner, 1001, "A");
  const Id built = fx::addDatum(m(), owner, 1181, "");  // subtype 2
  const Id inactive = fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  m().find(inactive)->mainMark = 1;
  EXPECT_EQ(walk(gt3st3, owner), (std::vector<Id>{datum, built, inactive}));
  // Only this entry leaves out the satellite whose mainMark is 1. The owner's own mark of 10 stops
  // none of the three walks.
  EXPECT_EQ(walk(gt3st4, owner), (std::vector<Id>{datum, built}));
  EXPECT_EQ(walk(gt3st1, owner), (std::vector<Id>{datum, built, inactive}));
}

TEST_F(SatelliteEntries, AFailureInsideAnEntryReportsTheEntrysName) {
  const Id owner = fx::addOwner(m(), kind::kSing, {});
  fx::addType2(m(), owner, 0, 1, {0}, {0.1});
  // The first g7lsnx call fails with code 2, which gt3rs1 replaces with 18100.
  host().faults().failCall("g7lsnx", 1, 2);
  Id o = owner, s = 0;
  std::int32_t err = 0;
  EXPECT_EQ(gt3rs1(kModel, o, 1201, s, err), 1);
  EXPECT_EQ(err, 18100);  // {1, 7}: 2 does not pass
  // The name fills eight characters, padded with blanks, so it is compared by length.
  EXPECT_EQ(std::string(ec().name, 8), "GT3RS1  ");
}

}  // namespace
}  // namespace gdt::test
