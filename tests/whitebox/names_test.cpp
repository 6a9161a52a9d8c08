// gt3wudb: an identifier text under the first free record number.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "definition/definition.hpp"
#include "minihost/model/model.hpp"
#include "support/fixture.hpp"
#include "support/sweep.hpp"

namespace gdt::test {
namespace {

using minihost::model::DataRecord;
using minihost::model::Id;
// Runs gt3wudb on faces prepared with chosen record numbers and checks the number it takes, how it
// cuts the text into pieces, its refusals and its failures. Each test builds an element with
// withRecords, calls the routine, which answers through the fixture's number and err, then reads
// the stored texts back from the model.
constexpr Model kModel = minihost::Host::kModel;

class IdentifierText : public HostTest {
 protected:
  // The records' content is a dummy integer; only their numbers matter to the search.
  Id withRecords(const std::vector<std::int32_t>& numbers) {
    const Id e = host().model().create(minihost::model::type::kFace, 0);
    for (std::int32_t n : numbers) host().model().writeRecord(e, n, DataRecord{{1}, {}, {}, {}});
    return e;
  }
  // Joins the 8-character texts untrimmed, so padding blanks count in the comparisons. The record
  // must exist.
  std::string pieces(Id e, std::int32_t number) {
    std::string out;
    for (const auto& t : host().model().record(e, number)->texts) out.append(t.data(), 8);
    return out;
  }
  std::int32_t number = -1, err = -1;
};

TEST_F(IdentifierText, TheFirstFreeNumberFrom401) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> taken;
    std::int32_t number;
  };
  std::vector<std::int32_t> all;
  // Fills 401 to 15999, the whole range searched, so the last call finds no free number and must
  // give code 4 with number 0.
  for (std::int32_t n = 401; n < 16000; ++n) all.push_back(n);
  // The taken numbers are out of order on purpose: with 404, 401 and 402 the answer is the gap
  // 403, not 405.
  const Case cases[] = {
      {"no records", {}, 401},
      {"401, 402 and 404 taken", {404, 401, 402}, 403},
      {"numbers outside the range do not count", {1, 125, 400, 16000}, 401},
  };
  for (const Case& c : cases) {
    const Id e = withRecords(c.taken);
    markLedger();
    ASSERT_EQ(gt3wudb(kModel, e, 3, "ABC", number, err), 0) << c.what;
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_EQ(pieces(e, c.number), "ABC     ") << c.what;
    expectBalanced(c.what);
  }
  const Id full = withRecords(all);
  markLedger();
  EXPECT_EQ(gt3wudb(kModel, full, 3, "ABC", number, err), 1);
  EXPECT_EQ(err, 4);
  EXPECT_EQ(number, 0);
  expectBalanced("every number taken");
}

TEST_F(IdentifierText, ThePiecesOfTheText) {
  struct Case {
    std::int32_t n;
    std::string stored;
  };
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Length 9 gives two pieces, the second "I" and seven blanks; 8 fills one exactly, with no blank
  // piece after it; 0 still stores one blank piece.
  for (const Case& c : {Case{9, "ABCDEFGHI       "}, Case{0, "        "}, Case{8, "ABCDEFGH"}}) {
    const Id e = withRecords({});
    ASSERT_EQ(gt3wudb(kModel, e, c.n, TextIn{text.data(), 26}, number, err), 0) << c.n;
    EXPECT_EQ(pieces(e, number), c.stored) << c.n;
    EXPECT_TRUE(host().model().record(e, number)->ints.empty());
  }
}

TEST_F(IdentifierText, RefusesALengthBeyondItsFieldAndAnUnseenNumbering) {
  const Id e = withRecords({});
  for (std::int32_t n : {-1, 81}) {
    EXPECT_EQ(gt3wudb(kModel, e, n, "ABC", number, err), 1) << n;
    EXPECT_EQ(err, 18151) << n;
    EXPECT_EQ(host().model().record(e, 401), nullptr) << n;
  }
  // The numbers could not be read: nothing is written over a record never seen.
  host().faults().failCall("gmdrnd", 1, 9999);
  EXPECT_EQ(gt3wudb(kModel, e, 3, "ABC", number, err), 1);
  EXPECT_EQ(err, 9999);
  EXPECT_EQ(host().model().record(e, 401), nullptr);
}

TEST_F(IdentifierText, FaultSweep) {
  // With 401 and 402 taken the routine writes 403, the record the reset removes; change these
  // numbers together.
  const Id e = withRecords({401, 402});
  sweepFaults(host(),
              {.routine = "gt3wudb",
               .call = [&](std::int32_t& er) { return gt3wudb(kModel, e, 3, "ABC", number, er); },
               .check =
                   [&](const FaultPoint& p, int status, std::int32_t er) {
                     EXPECT_EQ(status, 1) << p;
                     EXPECT_EQ(er, 9999) << p;
                     EXPECT_EQ(number, 0) << p;
                   },
               .reset = [&] { host().model().removeRecord(e, 403); },
               .writes = true,
               .afterWork = true});
}

}  // namespace
}  // namespace gdt::test
