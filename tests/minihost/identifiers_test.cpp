// Calls the host's identifier services directly: an element's own identifier, the one relative
// to a base, and setting one, unique among the live elements.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "minihost/codes.hpp"
#include "minihost/host.hpp"
#include "minihost/services/services.hpp"
#include "minihost/testing/association_fixtures.hpp"
#include "service_fixtures.hpp"

namespace minihost::svc {
namespace {

using model::Id;

// Declared length that read uses unless a case gives another. A shorter identifier comes back
// filled up with blanks to this length.
constexpr std::int32_t kMarkerText = 72;

// The tests put elements straight into the model with point, then go through the services with
// read and set. What a service did is compared with what the model itself reports, so neither is
// checked only against itself.
class Identifiers : public ::testing::Test, public HostFixture {
 protected:
  // An identifier that another live element holds is not given: the point is still made, but
  // without one.
  Id point(std::string_view identifier = "") { return testing::addPoint(m, 0, identifier); }

  // giride into a text of `declared` characters: the length and the text as written.
  std::pair<std::int32_t, std::string> read(Id e, std::int32_t declared = kMarkerText) {
    // Filled with a character the expected texts do not contain, and the length starts at -1, so
    // anything the service leaves unwritten shows up in the comparison.
    std::string text(static_cast<std::size_t>(declared), '#');
    std::int32_t length = -1;
    EXPECT_EQ(giride(kModel, e, length, gdt::Text(text.data(), declared), err), 0);
    return {length, text};
  }

  // The length is passed apart from the text, so a test can name fewer characters than the text
  // has. Returns the service's status, 0 when done and 1 when refused.
  int set(Id e, std::string_view text, std::int32_t length) {
    return gicide(kModel, e, length, gdt::TextIn(text), err);
  }
};

// What a text of n characters should hold: "P1" with n = 72 gives two characters and 70 blanks,
// and a longer string is cut to n.
std::string padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, n));
  out.resize(n, ' ');
  return out;
}

TEST_F(Identifiers, GirideGivesTheIdentifierCutToTheTextsLength) {
  const Id none = point(), named = point("P1"), long10 = point("ABCDEFGHIJ");
  const struct {
    const char* what;
    Id e;
    std::int32_t declared, length;
    std::string text;
  } cases[] = {{"none", none, 8, 0, padded("", 8)},
               {"short", named, kMarkerText, 2, padded("P1", kMarkerText)},
               {"cut to the text", long10, 4, 4, "ABCD"},
               {"exactly the text", long10, 10, 10, "ABCDEFGHIJ"}};
  for (const auto& c : cases) {
    const auto [length, text] = read(c.e, c.declared);
    // The length counts the characters delivered, not those stored: ten characters read into a
    // text of four give 4.
    EXPECT_EQ(length, c.length) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  std::int32_t length = -1;
  EXPECT_EQ(giride(kModel, named, length, gdt::Text(nullptr, 8), err), 1);
  EXPECT_EQ(err, code::kBadArgument);
  // Even a refused call sets the length, here from -1 to 0.
  EXPECT_EQ(length, 0);
}

TEST_F(Identifiers, GbrideGivesTheIdentifierRelativeToABaseOrNone) {
  const Id base = point(), other = point(), e = point("OWN");
  // The element now has two identifiers, its own and one under base. Under the other base the
  // service must answer none, with length 0 and blanks, and not fall back on "OWN".
  ASSERT_TRUE(m.setRelativeIdentifier(base, e, "FACE_3"));
  const struct {
    const char* what;
    Id base;
    std::int32_t length;
    std::string text;
  } cases[] = {{"under its base", base, 6, padded("FACE_3", 16)},
               {"under another base", other, 0, padded("", 16)}};
  for (const auto& c : cases) {
    char text[16];
    std::memset(text, '#', sizeof text);
    std::int32_t length = -1;
    ASSERT_EQ(gbride(kModel, c.base, e, length, gdt::Text(text, 16), err), 0) << c.what;
    EXPECT_EQ(length, c.length) << c.what;
    EXPECT_EQ(std::string(text, 16), c.text) << c.what;
  }
  EXPECT_EQ(m.relativeIdentifier(base, other), "");
}

TEST_F(Identifiers, GicideSetsTheFirstLengthCharactersWithoutTrailingBlanks) {
  const Id e = point();
  ASSERT_EQ(set(e, "MP_P1_2 and more", 7), 0);
  // The first seven of the sixteen characters passed.
  EXPECT_EQ(m.identifier(e), "MP_P1_2");
  EXPECT_EQ(m.holderOfIdentifier("MP_P1_2"), e);
  // Eight characters are passed, but the three blanks at the end are dropped, which leaves a
  // length of 5.
  ASSERT_EQ(set(e, "MP_P1   ", 8), 0);
  EXPECT_EQ(read(e).first, 5);
  EXPECT_EQ(m.holderOfIdentifier("MP_P1_2"), 0) << "the old identifier is free again";
  // The check for a taken identifier must not count the element that is being set.
  ASSERT_EQ(set(e, "MP_P1", 5), 0) << "its own identifier again";
  // Length 0 clears the identifier and frees it for others.
  ASSERT_EQ(set(e, "", 0), 0);
  EXPECT_EQ(m.identifier(e), "");
  EXPECT_EQ(m.holderOfIdentifier("MP_P1"), 0);
}

// An identifier held by another live element is refused with 1760 and both keep theirs; once
// the holder is erased, the identifier is free.
TEST_F(Identifiers, GicideRefusesAnIdentifierAnotherElementHolds) {
  const Id holder = point("MP_P1"), e = point("MINE");
  EXPECT_EQ(set(e, "MP_P1", 5), 1);
  EXPECT_EQ(err, code::kIdentifierTaken);
  EXPECT_EQ(m.identifier(e), "MINE");
  EXPECT_EQ(m.holderOfIdentifier("MP_P1"), holder);
  const Id third = point("MP_P1");
  EXPECT_EQ(m.identifier(third), "") << "the fixture gives no identifier that is taken";
  m.erase(holder);
  EXPECT_EQ(set(e, "MP_P1", 5), 0);
  EXPECT_EQ(m.holderOfIdentifier("MP_P1"), e);
}

TEST_F(Identifiers, GicideRefusesALengthBeyondTheTextOr80Characters) {
  const Id e = point("KEPT");
  // One string at the limit and one a single character past it.
  const std::string eighty(80, 'X'), more(81, 'Y');
  const struct {
    const char* what;
    std::string_view text;
    std::int32_t length;
  } cases[] = {{"beyond the text", "MP_P1", 6},
               {"beyond 80", more, 81},
               {"negative", "MP_P1", -1},
               {"no characters", {}, 3}};
  for (const auto& c : cases) {
    // The fourth case has a null pointer and size 0, so a length of 3 goes beyond its text too.
    EXPECT_EQ(gicide(kModel, e, c.length,
                     gdt::TextIn(c.text.data(), static_cast<std::int32_t>(c.text.size())), err),
              1)
        << c.what;
    EXPECT_EQ(err, code::kBadArgument) << c.what;
    EXPECT_EQ(m.identifier(e), "KEPT") << c.what;
  }
  // Eighty itself is allowed, so the bound is inclusive.
  ASSERT_EQ(set(e, eighty, 80), 0);
  EXPECT_EQ(m.identifier(e), eighty);
  EXPECT_FALSE(m.setIdentifier(point(), more)) << "the model keeps the same bound";
  EXPECT_FALSE(m.setRelativeIdentifier(e, point(), more));
}

}  // namespace
}  // namespace minihost::svc
