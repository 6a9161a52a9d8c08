// The rows of the host's view tables as the module reads them: yuttab's first row position and
// count, each row's two words read from `dynar` through the module's area accessor, and a word
// past the area's extent refused, also the rows of a table that run past it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdt/descriptor.hpp"
#include "host/areas.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/view_fixtures.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

namespace fx = minihost::testing;
using desc::Area;

// The byte of 4-byte word w (counted from 1).
std::int64_t byteOfWord(std::int64_t w) { return 4 * (w - 1); }

class ViewTables : public HostTest {};

TEST_F(ViewTables, EachRowIsReadFromDynarAtTheWordsOfItsRowPosition) {
  const fx::HoleViews v = fx::addHoleViews(host());
  struct Case {
    const char* name;
    std::int32_t table;
    const std::vector<fx::ViewRow>& rows;
  };
  for (const Case& c :
       {Case{"front view", v.frontTable, v.frontRows}, Case{"top view", v.topTable, v.topRows}}) {
    std::int32_t work = 0, b = 0, count = 0, err = 0;
    ASSERT_EQ(minihost::svc::yuttab(c.table, work, b, count, err), 0) << c.name;
    ASSERT_EQ(count, static_cast<std::int32_t>(c.rows.size())) << c.name;
    for (std::int32_t i = 1; i <= count; ++i) {
      std::int32_t a = 0, shown = 0;
      ASSERT_TRUE(host::areaInteger(Area::dynar, byteOfWord(2 * (b + i) - 1), a)) << c.name;
      ASSERT_TRUE(host::areaInteger(Area::dynar, byteOfWord(2 * (b + i)), shown)) << c.name;
      EXPECT_EQ(a, c.rows[static_cast<std::size_t>(i - 1)].viewElement) << c.name << " row " << i;
      EXPECT_EQ(shown, c.rows[static_cast<std::size_t>(i - 1)].shown) << c.name << " row " << i;
    }
  }
}

TEST_F(ViewTables, ARowPastTheLastOneDynarHoldsIsRefused) {
  const auto words = static_cast<std::int64_t>(minihost::CommonAreas::extent(Area::dynar) / 4);
  std::int32_t x = 7;
  EXPECT_TRUE(host::areaInteger(Area::dynar, byteOfWord(words), x));
  x = 7;
  EXPECT_FALSE(host::areaInteger(Area::dynar, byteOfWord(words + 1), x));
  EXPECT_EQ(x, 7);
}

// A table whose rows run past `dynar`: yuttab gives it as made, the accessor reads its rows up
// to the area's end and refuses the ones beyond.
TEST_F(ViewTables, ATableWhoseRowsRunPastDynarHasItsLastRowsRefused) {
  const std::int32_t last = fx::lastRowPosition();
  struct Case {
    const char* name;
    std::int32_t first, count, rowsHeld;
  };
  const Case cases[] = {
      {"its last row the area's last", last - 3, 3, 3},
      {"its last row one past", last - 2, 3, 2},
      {"starting past the area", last, 2, 0},
      {"far past", 1 << 20, 1, 0},
  };
  for (const Case& c : cases) {
    const std::int32_t table = fx::addViewTableAt(host(), c.first, c.count);
    std::int32_t work = 7, b = 0, count = 0, err = 0;
    ASSERT_EQ(minihost::svc::yuttab(table, work, b, count, err), 0) << c.name;
    EXPECT_EQ(b, c.first) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    for (std::int32_t i = 1; i <= count; ++i) {
      std::int32_t a = 7, shown = 7;
      const bool held = i <= c.rowsHeld;
      EXPECT_EQ(host::areaInteger(Area::dynar, byteOfWord(2 * (b + i) - 1), a), held)
          << c.name << " row " << i;
      EXPECT_EQ(host::areaInteger(Area::dynar, byteOfWord(2 * (b + i)), shown), held)
          << c.name << " row " << i;
      if (held) continue;
      EXPECT_EQ(a, 7) << c.name << " row " << i << ": nothing read";
      EXPECT_EQ(shown, 7) << c.name << " row " << i << ": nothing read";
    }
  }
}

}  // namespace
}  // namespace gdt::test
