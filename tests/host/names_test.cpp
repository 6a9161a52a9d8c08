// The name and name-label writers, called by name through the binder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "minihost/services/services.hpp"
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
    return module().call<exp::GT3WNOA>(kModel, tolerance, 3, TextIn("NAME"),
                                       TextIn("FIRSTTEXTSIXTEEN"), TextIn("SECOND"), 9, e);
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

TEST_F(Names, TheSiblingReadsBackTheNameRecordGt3wnoaWrites) {
  ASSERT_EQ(wnoa(err), 0);
  std::string name(8, '#'), text(16, '#'), font(16, '#');
  std::int32_t count = -1, word = -1;
  ASSERT_EQ(minihost::svc::gt3rnoa(kModel, tolerance, count, {name.data(), 8}, {text.data(), 16},
                                   {font.data(), 16}, word, err),
            0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(name, "NAME    ");
  EXPECT_EQ(text, "FIRSTTEXTSIXTEEN");
  EXPECT_EQ(font, "SECOND          ");
  EXPECT_EQ(word, 9);
}

TEST_F(Names, Gt3wnoaFaultSweep) {
  // Once on a tolerance without a name record, once over an earlier one: a failed run leaves the
  // record and the owner's level as they were.
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier record" : "a new record");
    const auto reset = [&] {
      m().removeRecord(tolerance, rel::kRecordName);
      if (earlier) {
        const std::array<char, 8> name{'O', 'L', 'D', ' ', ' ', ' ', ' ', ' '};
        m().writeRecord(tolerance, rel::kRecordName, {{1, 2}, {}, {}, {name}});
      }
      m().find(part.owner)->sibling().versionLevel = earlier ? 3 : 1;
    };
    reset();
    sweepFaults(host(), {.routine = "gt3wnoa",
                         .call = [&](std::int32_t& e) { return wnoa(e); },
                         .check =
                             [&](const FaultPoint& p, int status, std::int32_t e) {
                               EXPECT_EQ(status, 1) << p;
                               EXPECT_EQ(e, 9999) << p;  // every code passes unchanged
                             },
                         .reset = reset,
                         .writes = true,
                         .afterWork = true});
  }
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

// E tied to an earlier label that also holds a link to another element; GT3TNOA gives E a new
// label, or ties it to the same one again.
TEST_F(Names, Gt3tnoaFaultSweeps) {
  const Id earlier = m().create(minihost::model::type::kAnnotation, 1);
  const Id other = m().create(minihost::model::type::kAnnotation, 1);
  const Id label = m().create(minihost::model::type::kAnnotation, 1);
  m().link(earlier, rel::kLinkNameLabel, other);
  const auto tieEarlier = [&] {
    std::int32_t e = 0;
    ASSERT_EQ(module().call<exp::GT3TNOA>(kModel, tolerance, earlier, 2, 1.5, 2.5, e), 0);
  };
  tieEarlier();
  for (const Id to : {label, earlier}) {
    SCOPED_TRACE(to == label ? "a new label" : "the same label");
    sweepFaults(
        host(),
        {.routine = "gt3tnoa",
         .call =
             [&](std::int32_t& er) {
               return module().call<exp::GT3TNOA>(kModel, tolerance, to, 1, 0.5, 0.5, er);
             },
         .check =
             [&](const FaultPoint& p, int status, std::int32_t er) {
               EXPECT_EQ(status, 1) << p;
               EXPECT_EQ(er, 9999) << p;
             },
         .reset = tieEarlier,
         .writes = true,
         // The earlier label's link back, deleted last: once it went, the new
         // pair stands.
         .stands = [](const FaultPoint& p) { return p.service == "t3gldel" && p.afterWork; },
         .afterWork = true});
    tieEarlier();
  }
  // The first call's model: E tied to the earlier label, both ways.
  EXPECT_EQ(labelLinks(tolerance), std::vector<Id>{earlier});
  EXPECT_EQ(labelLinks(earlier), (std::vector<Id>{other, tolerance}));
  EXPECT_TRUE(labelLinks(label).empty());
  EXPECT_EQ(m().record(tolerance, rel::kRecordNameLabel)->ints, std::vector<std::int32_t>{2});
}

}  // namespace
}  // namespace gdt::test
