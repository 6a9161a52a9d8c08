// The module descriptor as the host binds it: image layout, tag chain, export and import
// tables, lazy resolution of imports and the shared areas.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/descriptor.hpp"
#include "gdt/exports.hpp"
#include "support/fixture.hpp"

namespace gdt::test {
namespace {

namespace d = gdt::desc;

// The documented export names, in table order.
constexpr std::string_view kExportOrder[] = {
#define GDT_EXPORT_NAME(NAME) #NAME,
#include "frame/export_order.inc"
#undef GDT_EXPORT_NAME
};
// The list's length is checked at compile time, so adding or dropping a documented name without
// changing the capacity constant stops the build.
static_assert(std::size(kExportOrder) == d::kExportCapacity);

// The exports built.
constexpr std::string_view kBuiltExports[] = {
#define GDT_EXPORT(NAME, routine, ret, params) #NAME,
#include "gdt/exports.def"
#undef GDT_EXPORT
};

// Every import with its provider, in import-table order.
enum class Provider { Host, HostUpdate, Sibling };
struct Import {
  std::string_view name;
  Provider provider;
};
constexpr Import kImports[] = {
#define GDT_IMPORT(name, provider) {#name, Provider::provider},
#include "host/import_names.inc"
#undef GDT_IMPORT
};
// An entry's position here serves as the import index for records, cells and resolved flags, so
// the loops below need exactly one entry per import.
static_assert(std::size(kImports) == d::kImportCount);

// Linear search by exact, case-sensitive name. An unknown name yields kImportCount, one past the
// last valid index, so a caller must test the result before indexing with it.
std::uint32_t importIndex(std::string_view name) {
  for (std::uint32_t i = 0; i < d::kImportCount; ++i)
    if (kImports[i].name == name) return i;
  return d::kImportCount;
}

// `s` upper case, blank-padded to `width`.
std::string field(std::string_view s, std::size_t width) {
  // Starting from blanks gives the padding for free: "crcind" at width 8 becomes "CRCIND" and two
  // blanks, while a longer name is cut at the width.
  std::string f(width, ' ');
  for (std::size_t i = 0; i < s.size() && i < width; ++i)
    f[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
  return f;
}

// Whether `t` has the shape of `pattern`: '9' stands for a digit, any other character for itself.
bool shaped(std::string_view t, std::string_view pattern) {
  // Equal lengths are required first, since the loop indexes both texts with the same i.
  if (t.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != pattern[i])
      return false;
  return true;
}

// The decimal number in the n characters from `at`. std::stoi throws when they don't start with a
// number, so callers assert the text's shape first; leading zeros are harmless, "045" giving 45.
int number(std::string_view t, std::size_t at, std::size_t n) {
  return std::stoi(std::string(t.substr(at, n)));
}

// The tests address the bound module's image by byte offset, as the host does. Nothing is cached:
// each helper reads the bytes as they stand, so a word read again after a call shows what that
// call changed.
class DescriptorTest : public HostTest {
 protected:
  const std::uint8_t* image() { return module().descriptor().image.data(); }
  std::uint32_t word(std::uint32_t at) { return d::loadWord(image() + at); }
  // The view points into the image and owns nothing, so it must not outlive the module.
  std::string_view text(std::uint32_t at, std::uint32_t n) {
    return {reinterpret_cast<const char*>(image() + at), n};
  }
  // Whether bytes [from, to) of the image are all zero; names the first that is not.
  ::testing::AssertionResult zeroes(std::uint32_t from, std::uint32_t to) {
    // The range is half open, so an empty one passes; that matters where two records meet without
    // fill. The byte is widened to int because a stream would print it as a character.
    for (std::uint32_t i = from; i < to; ++i)
      if (image()[i] != 0)
        return ::testing::AssertionFailure() << "byte +" << i << " is " << int{image()[i]};
    return ::testing::AssertionSuccess();
  }
};

TEST_F(DescriptorTest, WordsHoldTheirDocumentedValues) {
  struct Case {
    std::uint32_t offset;
    std::uint32_t value;
    const char* meaning;
  };
  const Case cases[] = {
      {32, 36, "address of the BINDER record"},
      {36, 3312, "BINDER next record: TIMSTAMP"},
      {48, 3256, "BINDER value length"},
      {52, 0x20000000, "flag word"},
      {56, 0, "zero word"},
      {60, 0, "zero word"},
      {64, 3300, "address of the import count"},
      {68, 96, "address of the export table"},
      {72, 0, "zero word"},
      {80, 0, "zero word"},
      {84, 0, "zero word"},
      {88, 0, "zero word"},
      {92, 0, "zero cell"},
      {3300, 505, "import count"},
      {3304, 0, "zero word ending the BINDER value"},
      {3308, 0, "zero fill"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(word(c.offset), c.value) << "+" << c.offset << " " << c.meaning;
  EXPECT_EQ(text(40, 8), "BINDER  ");
  // The length counts from the value's first byte, not from the record: 3308 - 3256 = 52, which is
  // 16 bytes past the record at +36. The word at +3308 is therefore outside the value.
  EXPECT_EQ(d::kBinderValue + d::kBinderValueLength, 3308u);
  EXPECT_TRUE(zeroes(0, 12)) << "head cell";
}

TEST_F(DescriptorTest, ResolverCellNamesTheHostsResolverOnceBound) {
  // The cell holds an offset rather than a pointer. It lies at or past the image's end, so it
  // can't coincide with an image byte; the callable pointer is kept apart, in native.resolver.
  EXPECT_EQ(word(d::kResolverCell), d::kResolverSlotOffset);
  EXPECT_GE(d::kResolverSlotOffset, d::kImageSize);
  EXPECT_NE(module().descriptor().native.resolver, nullptr);
}

TEST_F(DescriptorTest, VersionRecordCarriesDateTimeAndByteTwo) {
  const std::string_view date = text(12, 8), time = text(20, 8);
  // An assertion, not an expectation: with a wrong shape the number reads below could throw. The
  // date is a year and a day of the year, so day 366 is accepted whatever the year.
  ASSERT_TRUE(shaped(date, "9999.999")) << date;
  EXPECT_GE(number(date, 5, 3), 1);
  EXPECT_LE(number(date, 5, 3), 366);
  ASSERT_TRUE(shaped(time, "99.99.99")) << time;
  EXPECT_LT(number(time, 0, 2), 24);
  EXPECT_LT(number(time, 3, 2), 60);
  EXPECT_LT(number(time, 6, 2), 60);
  EXPECT_EQ(image()[28], 2);
  EXPECT_TRUE(zeroes(29, 32));
}

TEST_F(DescriptorTest, TagChainRunsThroughItsSixRecordsOnEightByteBoundaries) {
  struct Case {
    std::string_view tag;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t next;
    std::string_view value;  // empty: not a fixed text
  };
  const Case cases[] = {
      {"BINDER  ", 36, 3256, 3312, {}},        {"TIMSTAMP", 3312, 17, 3352, {}},
      {"LOGINAME", 3352, 8, 3376, "GDTCORE1"}, {"MDFNAME ", 3376, 8, 3400, "GDTCORE1"},
      {"LOADNAME", 3400, 8, 3424, "GDTLOAD1"}, {"PRODNAME", 3424, 8, 3448, {}},
      {"COPYRIGH", 3448, 160, 0, {}},
  };
  // The walk starts from the pointer in the head, then follows the table's own next values, so one
  // wrong link is reported and the later records are still checked.
  std::uint32_t at = word(d::kBinderPointer);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag));
    ASSERT_EQ(at, c.offset);
    EXPECT_EQ(at % 8, c.tag == "BINDER  " ? 4u : 0u);  // the BINDER record sits at +36
    EXPECT_EQ(text(at + 4, 8), c.tag);
    EXPECT_EQ(word(at + 12), c.length);
    EXPECT_EQ(word(at), c.next);
    // Records without a fixed text have only their tag, length, link and fill checked here.
    if (!c.value.empty()) {
      EXPECT_EQ(text(at + 16, c.length), c.value);
    }
    // The next record, or the import records after the last, on the next multiple of 8.
    const std::uint32_t end = at + 16 + c.length;
    const std::uint32_t following = c.next != 0 ? c.next : d::kImportRecords;
    // TIMSTAMP ends at 3312 + 16 + 17 = 3345, which rounds up to 3352 and leaves seven zero bytes.
    // LOGINAME ends at 3376, already a multiple of 8, so its fill is empty.
    EXPECT_EQ(following, (end + 7) / 8 * 8);
    EXPECT_TRUE(zeroes(end, following));
    at = c.next;
  }
  EXPECT_EQ(at, 0u);
}

TEST_F(DescriptorTest, TimestampAndRightsNoticeAreTexts) {
  // The 16 bytes skipped are the record's header: next pointer (4), tag (8) and value length (4).
  const std::string_view stamp = text(3312 + 16, 17);
  ASSERT_TRUE(shaped(stamp, "99/99/99 99.99.99")) << stamp;
  EXPECT_GE(number(stamp, 0, 2), 1);
  EXPECT_LE(number(stamp, 0, 2), 31);
  EXPECT_GE(number(stamp, 3, 2), 1);
  EXPECT_LE(number(stamp, 3, 2), 12);
  EXPECT_LT(number(stamp, 9, 2), 24);
  EXPECT_LT(number(stamp, 12, 2), 60);
  EXPECT_LT(number(stamp, 15, 2), 60);

  const std::string_view notice = text(3448 + 16, 160);
  EXPECT_TRUE(std::all_of(notice.begin(), notice.end(), [](char ch) {
    return ch >= ' ' && ch <= '~';
  })) << notice;
  // An all-blank notice would pass the character check above, so a non-blank character is asked
  // for separately.
  EXPECT_NE(notice.find_first_not_of(' '), std::string_view::npos);
}

TEST_F(DescriptorTest, ExportCountIsTheNumberBuilt) {
  EXPECT_EQ(word(d::kExportTable), std::size(kBuiltExports));
  EXPECT_EQ(word(d::kExportTable), module().exportNames().size());
}

TEST_F(DescriptorTest, ExportTableHoldsTheBuiltNamesInDocumentedOrder) {
  const std::set<std::string_view> built(std::begin(kBuiltExports), std::end(kBuiltExports));
  std::vector<std::string_view> expected;
  std::copy_if(std::begin(kExportOrder), std::end(kExportOrder), std::back_inserter(expected),
               [&](std::string_view n) { return built.count(n) != 0; });
  // The filter silently drops a built name that isn't documented, so only the difference in size
  // reveals it.
  ASSERT_EQ(expected.size(), built.size()) << "a built export is not a documented name";

  const std::uint32_t count = word(d::kExportTable);
  ASSERT_EQ(count, expected.size());
  std::set<std::uint32_t> routines;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries follow the table's 4-byte count word. Each holds a blank-padded name, the routine
    // index at +8 and a zero word at +12.
    const std::uint32_t e = d::kExportTable + 4 + i * d::kExportEntrySize;
    SCOPED_TRACE(std::string(expected[i]));
    EXPECT_EQ(text(e, 8), field(expected[i], 8));
    const std::uint32_t routine = word(e + 8);
    // Asserted before the index is used on native.exports. The index needn't equal the entry's
    // position; it must only be in range and belong to one entry.
    ASSERT_LT(routine, d::kExportCapacity);
    EXPECT_TRUE(routines.insert(routine).second) << "routine index " << routine << " twice";
    EXPECT_NE(module().descriptor().native.exports[routine], nullptr);
    EXPECT_EQ(module().exportEntry(expected[i]), module().descriptor().native.exports[routine]);
    EXPECT_EQ(word(e + 12), 0u);
  }
  EXPECT_TRUE(zeroes(d::kExportTable + 4 + count * d::kExportEntrySize, d::kImportCountWord))
      << "entries beyond the count";
}

TEST_F(DescriptorTest, ImportRecordsNameEachImportWithItsProvider) {
  // HostUpdate imports count as host ones, and the two totals add up to the import count: 343 +
  // 162 = 505.
  std::uint32_t host = 0, sibling = 0;
  for (std::uint32_t i = 0; i < d::kImportCount; ++i) {
    const std::uint32_t r = d::importRecordOffset(i);
    SCOPED_TRACE(std::string(kImports[i].name));
    // Holds because no import has been called yet in this test; a resolved record names its own
    // cell instead.
    EXPECT_EQ(word(r + d::kRecCell), d::kZeroCell);
    EXPECT_EQ(word(r + d::kRecKind), 2u);
    EXPECT_EQ(text(r + d::kRecName, 8), field(kImports[i].name, 8));
    const std::string_view providing = text(r + d::kRecModule, 8);
    if (kImports[i].provider == Provider::Sibling) {
      ++sibling;
      EXPECT_EQ(providing, "GDTCORE2");
    } else {
      ++host;
      EXPECT_NE(providing, "GDTCORE2");
      EXPECT_NE(providing, "        ");
    }
    EXPECT_EQ(text(r + 48, 7), "       ");
    EXPECT_EQ(text(r + d::kRecFlag, 1), "A");
    EXPECT_EQ(text(r + 56, 5), "     ");
    EXPECT_TRUE(zeroes(r + 61, r + 64));
  }
  EXPECT_EQ(host, 343u);
  EXPECT_EQ(sibling, 162u);
}

TEST_F(DescriptorTest, FirstCallOfAnImportResolvesItOnceThroughTheResolver) {
  const std::uint32_t crcind = importIndex("crcind");
  ASSERT_LT(crcind, d::kImportCount);
  const std::uint32_t rec = d::importRecordOffset(crcind);
  // The counts below are exact only if nothing has resolved this import beforehand.
  ASSERT_FALSE(module().resolved(crcind));
  ASSERT_EQ(module().resolverCalls(), 0);

  const std::int32_t n = 3, lower = 1, upper = 2;
  const gdt::TextIn ab1{"Ab1"};
  // Preset to -1 so that a call which writes no result can't pass for one that returned 0.
  std::int32_t result = -1, err = -1;
  ASSERT_EQ(module().call<gdt::exp::GT3TSTM>(n, ab1, lower, result, err), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(module().resolverCalls(), 1);
  // Resolving changes two places: the record's word becomes the offset of the import's cell, past
  // the image's end, and native.cells receives the pointer under the same index.
  EXPECT_EQ(word(rec + d::kRecCell), d::cellOffset(crcind));
  EXPECT_GE(d::cellOffset(crcind), d::kImageSize);
  EXPECT_NE(module().descriptor().native.cells[crcind], nullptr);
  EXPECT_TRUE(module().resolved(crcind));
  for (std::uint32_t i = 0; i < d::kImportCount; ++i)
    if (i != crcind) {
      EXPECT_EQ(word(d::importRecordOffset(i)), d::kZeroCell) << kImports[i].name;
    }

  ASSERT_EQ(module().call<gdt::exp::GT3TSTM>(n, ab1, upper, result, err), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(module().resolverCalls(), 1) << "a resolved import is reached directly";

  // Unbinding returns both places to their initial state but leaves the resolver count running,
  // which is why the next call brings it to 2 rather than 1.
  module().unbindImports();
  for (std::uint32_t i = 0; i < d::kImportCount; ++i) {
    EXPECT_EQ(word(d::importRecordOffset(i)), d::kZeroCell) << kImports[i].name;
    EXPECT_EQ(module().descriptor().native.cells[i], nullptr) << kImports[i].name;
  }
  ASSERT_EQ(module().call<gdt::exp::GT3TSTM>(n, ab1, upper, result, err), 0);
  EXPECT_EQ(module().resolverCalls(), 2) << "an unbound import is resolved again";
}

TEST_F(DescriptorTest, SharedAreasAreTheHostsOwn) {
  for (std::uint32_t i = 0; i < d::kAreaCount; ++i) {
    const auto area = static_cast<d::Area>(i);
    EXPECT_NE(module().descriptor().native.areas[i], nullptr) << d::kAreaNames[i];
    // Comparing addresses, not contents, shows that module and host work on the same storage.
    EXPECT_EQ(module().descriptor().native.areas[i], host().areas().area(area)) << d::kAreaNames[i];
  }
}

TEST(ModuleLoad, LoadingCallsNoHostService) {
  minihost::Host host;
  ASSERT_TRUE(host.log().calls().empty());
  std::string error;
  // Declared after the host, so the module is destroyed before it.
  const auto module = minihost::Binder::load(GDT_MODULE_PATH, host, error);
  ASSERT_TRUE(module) << error;
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty log.
  EXPECT_TRUE(host.log().calls().empty()) << host.log().calls().front().service;
  EXPECT_TRUE(host.log().reports().empty());
  EXPECT_EQ(module->resolverCalls(), 0);
}

TEST(ModuleLoad, ResolverCellAndAreasAreEmptyUntilTheHostBinds) {
  // Opened directly rather than through the Binder, to see the descriptor before binding. dlopen
  // returns an already loaded copy with its current data, so the library must not still be held
  // bound elsewhere in the process.
  void* dl = dlopen(GDT_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(dl, nullptr) << dlerror();
  const auto* head = static_cast<const d::Descriptor*>(dlsym(dl, "zorhead"));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(d::loadWord(head->image.data() + d::kResolverCell), 0u);
  EXPECT_EQ(head->native.resolver, nullptr);
  for (void* area : head->native.areas) EXPECT_EQ(area, nullptr);
  // Unlike the resolver cell, import records don't start at zero: they already name the zero cell.
  for (std::uint32_t i = 0; i < d::kImportCount; ++i)
    EXPECT_EQ(d::loadWord(head->image.data() + d::importRecordOffset(i)), d::kZeroCell);
  // Comes last because `head` points into the library's own memory and is invalid once it is
  // unloaded.
  dlclose(dl);
}

}  // namespace
}  // namespace gdt::test
