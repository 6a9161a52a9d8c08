// The name and name-label writers, called by name through the binder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/testing/fixtures.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using minihost::model::DataRecord;
using minihost::model::Id;
constexpr Model kModel = minihost::Host::kModel;

class Names : public BoxPartTest {
 protected:
  std::string texts(Id e, std::int32_t number) {
    std::string out;
    for (const auto& t : m().record(e, number)->texts) out.append(t.data(), 8);
    return out;
  }
  // The targets of the class-126 links that `holder` holds.
  std::vector<Id> labelLinks(Id holder) {
    std::vector<Id> out;
    for (minihost::model::LinkId l : m().linksOfClass(holder, rel::kLinkNameLabel))
      out.push_back(m().findLink(l)->target);
    return out;
  }
  int wnoa(std::int32_t& e) {
    return module().call<exp::GT3WNOA>(kModel, tolerance, 3, TextIn{"NAME"},
                                       TextIn{"FIRSTTEXTSIXTEEN"}, TextIn{"SECOND"}, 9, e);
  }
  std::int32_t err = -1;
};

TEST_F(Names, Gt3wnoaWritesTheNameRecordAndStampsTheOwner) {
  ASSERT_EQ(wnoa(err), 0);
  const DataRecord* r = m().record(tolerance, rel::kRecordName);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ints, (std::vector<std::int32_t>{3, 9}));
  EXPECT_TRUE(r->r4.empty());
  EXPECT_TRUE(r->r8.empty());
  // The 16-character text is split at character 8.
  EXPECT_EQ(texts(tolerance, rel::kRecordName), "NAME    FIRSTTEXTSIXTEENSECOND          ");
  EXPECT_EQ(m().find(part.owner)->sibling().versionLevel, 7);
}

TEST_F(Names, Gt3wnoaFaultSweep) {
  // Each run starts from the owner's level, which the stamp raises.
  const std::int32_t level = m().find(part.owner)->sibling().versionLevel;
  sweepFaults(host(), {.routine = "gt3wnoa",
                       .call = [&](std::int32_t& e) { return wnoa(e); },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(e, 9999) << p;  // every code passes unchanged
                           },
                       .reset = [&] { m().find(part.owner)->sibling().versionLevel = level; },
                       .writes = true,
                       .keepsOnFailure = true});
}

TEST_F(Names, Gt3tnoaTiesTheLabelBothWaysAndReplacesAnEarlierOne) {
  const Id first = m().create(minihost::model::type::kAnnotation, 1);
  const Id second = m().create(minihost::model::type::kAnnotation, 1);
  const Id other = m().create(minihost::model::type::kAnnotation, 1);
  m().link(first, rel::kLinkNameLabel, other);  // the first label's link to another element
  ASSERT_EQ(module().call<exp::GT3TNOA>(kModel, tolerance, first, 2, 1.5, 2.5, err), 0);
  EXPECT_EQ(labelLinks(tolerance), std::vector<Id>{first});
  EXPECT_EQ(labelLinks(first), (std::vector<Id>{other, tolerance}));
  const DataRecord* r = m().record(tolerance, rel::kRecordNameLabel);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ints, std::vector<std::int32_t>{2});
  EXPECT_EQ(r->r8, (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(m().record(first, rel::kRecordNameLabel), nullptr);

  // Twice on one element: the current label only; the first label keeps its other link.
  ASSERT_EQ(module().call<exp::GT3TNOA>(kModel, tolerance, second, 1, 0.5, 0.5, err), 0);
  EXPECT_EQ(labelLinks(tolerance), std::vector<Id>{second});
  EXPECT_EQ(labelLinks(second), std::vector<Id>{tolerance});
  EXPECT_EQ(labelLinks(first), std::vector<Id>{other});
  EXPECT_EQ(m().record(tolerance, rel::kRecordNameLabel)->ints, std::vector<std::int32_t>{1});

  // The name-label query answers with the current label.
  std::int32_t has = 0, side = 0, label = 0;
  double offsets[2];
  ASSERT_EQ(module().call<exp::GT3QNOA>(kModel, tolerance, has, side, offsets, label, err), 0);
  EXPECT_EQ(label, second);
}

TEST_F(Names, Gt3tnoaKeepsWhatItWroteBeforeAFailure) {
  const Id label = m().create(minihost::model::type::kAnnotation, 1);
  host().faults().failCall("t3glecr", 1, 9999);
  EXPECT_EQ(module().call<exp::GT3TNOA>(kModel, tolerance, label, 2, 1.5, 2.5, err), 1);
  EXPECT_EQ(err, 9999);
  EXPECT_NE(m().record(tolerance, rel::kRecordNameLabel), nullptr);  // record 125 stays
  EXPECT_TRUE(labelLinks(tolerance).empty());

  const Id again = m().create(minihost::model::type::kAnnotation, 1);
  sweepFaults(host(), {.routine = "gt3tnoa",
                       .call = [&](std::int32_t& e) {
                         return module().call<exp::GT3TNOA>(kModel, tolerance, again, 2, 1.5, 2.5,
                                                            e);
                       },
                       .check =
                           [&](const FaultPoint& p, int status, std::int32_t e) {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(e, 9999) << p;
                           },
                       .writes = true,
                       .keepsOnFailure = true});
}

}  // namespace
}  // namespace gdt::test
