// The module's reads of the host's shared areas, on the descriptor the binder binds: the extents
// beside the bases, a view's working plane found through `decale` and `data`, and every read that
// reaches past an area's extent (or is made while unbound) refused without a byte copied.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "gdt/descriptor.hpp"
#include "host/areas.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "support/fixture.hpp"

// Checks the bounds of the module's area reads by comparing what they return with frames and
// extents that the mini host supplies. A plane read takes two steps: it fetches the base word b
// from `decale`, adds the view's own word, and copies nine doubles of `data` from there. The tests
// therefore steer it through either number. Outputs are filled with a marker before reads expected
// to fail, so a refusal has to show in both the result and the buffer.
extern "C" gdt::desc::Descriptor zorhead;

namespace gdt::test {
namespace {

namespace d = gdt::desc;
namespace fx = minihost::testing;
using d::Area;
using minihost::CommonAreas;

constexpr double kUntouched = -7.0;

class HostAreas : public HostTest {
 protected:
  host::PlaneFrame untouched() {
    host::PlaneFrame p;
    p.fill(kUntouched);
    return p;
  }
};

TEST_F(HostAreas, TheBinderGivesEachAreasExtentBesideItsBaseAndTakesBothBack) {
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i) {
    EXPECT_EQ(zorhead.native.extents[i], CommonAreas::extent(static_cast<Area>(i)))
        << d::kAreaNames[i];
    // The host may give an area more room than the module's own size for it, but not less.
    EXPECT_GE(zorhead.native.extents[i], d::kAreaSizes[i]) << d::kAreaNames[i];
  }
  // Unbinding must zero the extents, because a zero extent leaves no byte in bounds and the read
  // below then fails.
  module().unbind();
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i)
    EXPECT_EQ(zorhead.native.extents[i], 0u) << d::kAreaNames[i];
  std::int32_t b = 0;
  EXPECT_FALSE(host::areaInteger(Area::decale, host::kDataBaseByte, b));
}

TEST_F(HostAreas, AViewsWorkingPlaneIsReadAtTheWordTheHostGivesIt) {
  const std::int32_t plain = fx::addView(host(), fx::kPlainViewFrame);
  const std::int32_t turned = fx::addView(host(), fx::kTurnedViewFrame);
  // Stop on a zero id, since the loop dereferences what viewOf returns.
  ASSERT_NE(plain, 0);
  ASSERT_NE(turned, 0);
  for (const auto& [view, frame] :
       {std::pair{plain, fx::kPlainViewFrame}, std::pair{turned, fx::kTurnedViewFrame}}) {
    host::PlaneFrame p = untouched();
    ASSERT_TRUE(host::viewWorkingPlane(minihost::model::viewOf(host().model(), view)->word, p));
    EXPECT_EQ(p, frame);
  }
}

TEST_F(HostAreas, AReadReachingPastAnExtentIsRefusedAndCopiesNothing) {
  const auto dataDoubles = static_cast<std::int64_t>(CommonAreas::extent(Area::data) / 8);
  const auto decale = static_cast<std::int64_t>(CommonAreas::extent(Area::decale));
  std::int32_t b = 0;
  ASSERT_TRUE(host::areaInteger(Area::decale, host::kDataBaseByte, b));
  EXPECT_EQ(b, static_cast<std::int32_t>(CommonAreas::kDataHead));
  // The last nine doubles of `data` are the last working plane's place; one further is beyond.
  const std::int32_t lastWord = static_cast<std::int32_t>(dataDoubles) - b - 8;
  host::PlaneFrame p = untouched();
  // Places count from 1: with 100 doubles and b = 10, lastWord is 82, so the plane fills places 92
  // to 100.
  EXPECT_TRUE(host::viewWorkingPlane(lastWord, p));
  struct Case {
    const char* name;
    std::int32_t word;
  };
  // With those numbers, lastWord + 1 would need place 101, and -b starts at place 0. The int32
  // limits check that adding b does not wrap back into range.
  for (const Case& c : {Case{"one double past the end", lastWord + 1},
                        Case{"far past the end", std::numeric_limits<std::int32_t>::max()},
                        Case{"before the area", -b},
                        Case{"far before the area", std::numeric_limits<std::int32_t>::min()}}) {
    p = untouched();
    EXPECT_FALSE(host::viewWorkingPlane(c.word, p)) << c.name;
    EXPECT_EQ(p, untouched()) << c.name;
  }
  std::int32_t word = 7;
  // The last whole integer starts four bytes before the end; starting at decale - 3 would take one
  // byte too many.
  EXPECT_TRUE(host::areaInteger(Area::decale, decale - 4, word));
  EXPECT_FALSE(host::areaInteger(Area::decale, decale - 3, word = 7));
  EXPECT_EQ(word, 7);
  EXPECT_FALSE(host::areaInteger(Area::decale, -1, word));
  double x = kUntouched;
  // Indices start at 1, so index 0 is refused, while a count of zero succeeds and leaves x alone.
  EXPECT_TRUE(host::areaReals(Area::dynar, 1, 0, &x));
  EXPECT_FALSE(host::areaReals(Area::dynar, 0, 1, &x));
  // Scaling this index to bytes would overflow 64 bits, so the bound has to hold without a wrapped
  // product.
  EXPECT_FALSE(host::areaReals(Area::dynar, std::numeric_limits<std::int64_t>::max(), 1, &x));
  EXPECT_FALSE(host::readArea(Area::dynar, 0, nullptr, 1));
  EXPECT_EQ(x, kUntouched);
}

TEST_F(HostAreas, AnAreaIndexPastTheLastAreaIsRefused) {
  for (const std::uint32_t index : {d::kAreaCount, d::kAreaCount + 1, 255u}) {
    double x = kUntouched;
    EXPECT_FALSE(host::readArea(static_cast<Area>(index), 0, &x, sizeof x)) << index;
    EXPECT_EQ(x, kUntouched) << index;
  }
}

TEST_F(HostAreas, AMovedBaseWordLeadsTheReadElsewhereWithinTheExtentOnly) {
  // b is the host's to choose: the reads follow it, still bounded by the extent of `data`.
  const std::int32_t view = fx::addView(host(), fx::kTurnedViewFrame);
  const std::int32_t w = minihost::model::viewOf(host().model(), view)->word;
  std::int32_t b = 0;
  std::memcpy(&b, host().areas().decale + 64, 4);
  const std::int32_t moved = b - 1;
  std::memcpy(host().areas().decale + 64, &moved, 4);
  host::PlaneFrame p = untouched();
  // The sum is unchanged: b = 10 and w = 5 give 15, and so do 9 and 6.
  ASSERT_TRUE(host::viewWorkingPlane(w + 1, p));
  EXPECT_EQ(p, fx::kTurnedViewFrame);
  const std::int32_t far = std::numeric_limits<std::int32_t>::max();
  std::memcpy(host().areas().decale + 64, &far, 4);
  EXPECT_FALSE(host::viewWorkingPlane(w, p = untouched()));
  EXPECT_EQ(p, untouched());
}

}  // namespace
}  // namespace gdt::test
