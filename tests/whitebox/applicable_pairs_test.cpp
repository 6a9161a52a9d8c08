// Insertion of proposed pairs into a caller's list of applicable pairs, and its 12-pair limit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "records/applicable_tolerances.hpp"

namespace gdt::test {
namespace {

using records::insertPairs;
using records::kMaxApplicablePairs;

// It is not a value the tests insert, so it stands out from real type and subtype words when whole
// arrays are compared.
constexpr std::int32_t kSpare = -5;  // caller's words past the list

// A caller's array of 12 pairs holding `pairs` (type, subtype, ...), spare words after them.
std::array<std::int32_t, 2 * kMaxApplicablePairs> listOf(const std::vector<std::int32_t>& pairs) {
  // The caller passes at most 24 words, since the copy below does not check the size. Filling the
  // tail with kSpare lets a comparison of whole arrays also show a write past the last pair.
  std::array<std::int32_t, 2 * kMaxApplicablePairs> a{};
  a.fill(kSpare);
  for (std::size_t i = 0; i < pairs.size(); ++i) a[i] = pairs[i];
  return a;
}

// `after` counts the pairs that stay in front of the proposal. With after 1, {4, 3} lands in words
// 2 and 3, and {4, 8} and {4, 7} move up to words 4 to 7; after 3 equals n, so nothing moves and
// the proposal is appended.
TEST(ApplicablePairs, AProposalGoesAfterItsPositionAndTheLaterPairsMoveUp) {
  struct Case {
    const char* what;
    std::int32_t after;
    std::vector<std::int32_t> expected;
  };
  const std::vector<std::int32_t> list = {4, 4, 4, 8, 4, 7};
  const Case cases[] = {
      {"after the first pair", 1, {4, 4, 4, 3, 4, 8, 4, 7}},
      {"after the last pair", 3, {4, 4, 4, 8, 4, 7, 4, 3}},
      {"in front", 0, {4, 3, 4, 4, 4, 8, 4, 7}},
  };
  for (const Case& c : cases) {
    // insertPairs changes the array and n in place, so each case starts from a fresh list.
    auto pairs = listOf(list);
    std::int32_t n = 3;
    const std::array<std::int32_t, 2> proposal{4, 3};
    ASSERT_TRUE(insertPairs(pairs.data(), n, c.after, proposal.data(), 1)) << c.what;
    EXPECT_EQ(n, 4) << c.what;
    EXPECT_EQ(pairs, listOf(c.expected)) << c.what;
  }
}

TEST(ApplicablePairs, NoProposalLeavesTheListAsItIs) {
  auto pairs = listOf({4, 4, 4, 8});
  std::int32_t n = 2;
  // With a count of 0 these words must not be copied; one inserted after the first pair would show
  // up in the comparison.
  const std::array<std::int32_t, 2> none{kSpare, kSpare};
  ASSERT_TRUE(insertPairs(pairs.data(), n, 1, none.data(), 0));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(pairs, listOf({4, 4, 4, 8}));
}

TEST(ApplicablePairs, AListOfTwelvePairsTakesNoMore) {
  std::vector<std::int32_t> twelve;
  for (std::int32_t i = 1; i <= kMaxApplicablePairs; ++i) twelve.insert(twelve.end(), {4, i});
  auto pairs = listOf(twelve);
  std::int32_t n = kMaxApplicablePairs;
  const std::array<std::int32_t, 2> proposal{4, 3};
  // Position 4 lies inside the list, so the refusal comes from the full array alone, and both n
  // and the pairs must stay as they were.
  EXPECT_FALSE(insertPairs(pairs.data(), n, 4, proposal.data(), 1));
  EXPECT_EQ(n, kMaxApplicablePairs);
  EXPECT_EQ(pairs, listOf(twelve));

  // Eleven pairs take the twelfth.
  twelve.resize(22);
  pairs = listOf(twelve);
  n = 11;
  // A position equal to n appends: pair 12 goes into words 22 and 23, the last two of the array.
  ASSERT_TRUE(insertPairs(pairs.data(), n, 11, proposal.data(), 1));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(pairs[22], 4);
  EXPECT_EQ(pairs[23], 3);
}

// Valid positions run from 0 to n. With n 2, the values -1 and 3 are the nearest ones outside, and
// the list has room, so only the position can cause the refusal.
TEST(ApplicablePairs, APositionOutsideTheListIsRefused) {
  for (std::int32_t after : {-1, 3}) {
    auto pairs = listOf({4, 4, 4, 8});
    std::int32_t n = 2;
    const std::array<std::int32_t, 2> proposal{4, 3};
    EXPECT_FALSE(insertPairs(pairs.data(), n, after, proposal.data(), 1)) << after;
    EXPECT_EQ(n, 2) << after;
    EXPECT_EQ(pairs, listOf({4, 4, 4, 8})) << after;
  }
}

}  // namespace
}  // namespace gdt::test
